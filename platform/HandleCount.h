// Counts of the GDI and USER handles the platform layer holds right now, one counter per kind,
// kept by the wrappers that own the handles. Tests compare them before and after long runs:
// Wine has no per-process count of its own (GetGuiResources answers 0).
#pragma once

enum THandleKind : unsigned char {
    hkWindow,  // windows of the program's window class, from WM_NCCREATE to WM_NCDESTROY
    hkTimer,  // SetTimer in force for a timer component
    hkIcon,  // icons loaded from the program's resources
    hkWindowDC,  // window DCs from GetDC or BeginPaint, not yet given back
    hkMemoryDC,  // memory DCs of bitmaps
    hkBitmap,  // GDI objects held through TGdiHandle, by type
    hkFont,
    hkPen,
    hkBrush,
    hkGdiObject,  // any other GDI object held through TGdiHandle
};
constexpr int HandleKindCount = hkGdiObject + 1;

// How many handles of that kind the platform layer holds now.
int LiveHandles(THandleKind kind);

// Called by the owning wrappers only: right after a handle of that kind was made, and right after
// one was freed successfully (a handle that could not be freed still counts).
void CountHandleMade(THandleKind kind);
void CountHandleFreed(THandleKind kind);
