// The owned GDI and USER handles and DC scopes of the form library, in one place. Each handle
// belongs to exactly one owner (THandle, system/Handle.h, where the owners of registry keys and
// kernel objects are), is moved and never copied, and is released in the owner's destructor.
// The live-handle counts (HandleCount.h) are kept here, by the owners; only windows, which die
// with their parents, are counted by the window procedure, and timers by the timer component.
//
//   TGdiHandle<H>      pens, brushes, fonts, bitmaps, regions (DeleteObject)
//   TMemoryDCHandle    a memory DC (DeleteDC)
//   TIconHandle        an icon loaded from the program's resources (DestroyIcon)
//   TWindowHandle      a window of the program's window class (DestroyWindow)
//   THookHandle        a hook of the GUI thread (UnhookWindowsHookEx)
//   TWindowDC          GetDC ... ReleaseDC for one scope
//   TPaintDC           BeginPaint ... EndPaint for one scope
//
// and every guard of a DC's state, each of which puts back what it changed on leaving its scope:
//
//   TSelectionScope    an object selected into the DC
//   TSettingScope<T>   one setting with a setter that returns the old value
//   TPenScope          a solid pen; TBrushScope a solid or hollow brush
//   TTextScope         a font, its colour and the text background
//   TStretchScope      colour-on-colour stretching
//   TClipScope         a clip rectangle, and the origin at its corner
#pragma once

#include "platform/HandleCount.h"
#include "system/Handle.h"

#include <windows.h>

#include <type_traits>

// ---------------------------------------------------------------------------------------------
// The handle-count kind of a GDI object type.
template <class H>
constexpr THandleKind GdiHandleKind()
{
    if constexpr (std::is_same_v<H, HBITMAP>)
        return hkBitmap;
    else if constexpr (std::is_same_v<H, HFONT>)
        return hkFont;
    else if constexpr (std::is_same_v<H, HPEN>)
        return hkPen;
    else if constexpr (std::is_same_v<H, HBRUSH>)
        return hkBrush;
    else
        return hkGdiObject;
}

// Traits of a kind of handle that counts in LiveHandles(Kind).
template <THandleKind Kind>
struct TCountedHandle {
    static void Made() { CountHandleMade(Kind); }
    static void Freed() { CountHandleFreed(Kind); }
};

template <class H>
struct TGdiObjectTraits : TCountedHandle<GdiHandleKind<H>()> {
    using Type = H;
    static bool Free(H h) { return DeleteObject(h); }
};

struct TMemoryDCTraits : TCountedHandle<hkMemoryDC> {
    using Type = HDC;
    static bool Free(HDC dc) { return DeleteDC(dc); }
};

struct TIconTraits : TCountedHandle<hkIcon> {
    using Type = HICON;
    static bool Free(HICON icon) { return DestroyIcon(icon); }
};

// The window's last messages go to the default procedure, not to its object, which may be half
// destroyed by then. Windows are counted from WM_NCCREATE to WM_NCDESTROY instead.
struct TWindowTraits : TUncountedHandle {
    using Type = HWND;
    static bool Free(HWND hwnd)
    {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return DestroyWindow(hwnd);
    }
};

// One hook, set once for the GUI thread and kept for the program's life, as the window class is:
// nothing counts it.
struct THookTraits : TUncountedHandle {
    using Type = HHOOK;
    static bool Free(HHOOK hook) { return UnhookWindowsHookEx(hook); }
};

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <class H>
using TGdiHandle = THandle<TGdiObjectTraits<H>>;
using TMemoryDCHandle = THandle<TMemoryDCTraits>;
using TIconHandle = THandle<TIconTraits>;
using TWindowHandle = THandle<TWindowTraits>;
using THookHandle = THandle<THookTraits>;

// ---------------------------------------------------------------------------------------------
// A window's DC from GetDC, released on leaving the scope.
class TWindowDC {
public:
    explicit TWindowDC(HWND hwnd) : FWindow(hwnd), FDC(GetDC(hwnd))
    {
        if (FDC)
            CountHandleMade(hkWindowDC);
    }
    ~TWindowDC()
    {
        if (FDC && ReleaseDC(FWindow, FDC))
            CountHandleFreed(hkWindowDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};

// The DC of a WM_PAINT, from BeginPaint, ended on leaving the scope.
class TPaintDC {
public:
    explicit TPaintDC(HWND hwnd) : FWindow(hwnd)
    {
        if (BeginPaint(hwnd, &FPaint))
            CountHandleMade(hkWindowDC);
    }
    ~TPaintDC()
    {
        EndPaint(FWindow, &FPaint);  // also after a failed BeginPaint, as Windows asks
        if (FPaint.hdc)
            CountHandleFreed(hkWindowDC);
    }
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    HDC Get() const { return FPaint.hdc; }
    const RECT& GetArea() const { return FPaint.rcPaint; }  // what needs painting

private:
    HWND FWindow;
    PAINTSTRUCT FPaint{};
};

// ---------------------------------------------------------------------------------------------
// DC state for one scope. Each guard changes what it names in a DC it is given (and does not
// own) and puts the old state back when it goes out of scope, so the DC is left as it was found.

// Selects a GDI object into a DC and selects the previous one back. A null object (a font or pen
// that could not be made) selects nothing and leaves the DC's own.
class TSelectionScope {
public:
    TSelectionScope(HDC dc, HGDIOBJ object) : FDC(dc), FOld(object ? SelectObject(dc, object) : nullptr) {}
    ~TSelectionScope()
    {
        if (FOld)
            SelectObject(FDC, FOld);
    }
    TSelectionScope(const TSelectionScope&) = delete;
    TSelectionScope& operator=(const TSelectionScope&) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};

// Changes one DC setting that has a setter returning the old value (text colour, background
// mode, stretch mode, DC pen colour, ...) and sets the old value back.
template <class T>
class TSettingScope {
public:
    using Setter = T(WINAPI*)(HDC, T);
    TSettingScope(HDC dc, Setter set, T value) : FDC(dc), FSet(set), FOld(set(dc, value)) {}
    ~TSettingScope() { FSet(FDC, FOld); }
    TSettingScope(const TSettingScope&) = delete;
    TSettingScope& operator=(const TSettingScope&) = delete;

private:
    HDC FDC;
    Setter FSet;
    T FOld;
};

// A solid pen of a colour and width. The stock DC pen, recoloured, serves width 1 and costs no
// handle; it is always 1 pixel wide, so a wider pen is made here and deleted afterwards.
class TPenScope {
public:
    TPenScope(HDC dc, COLORREF color, int width)
        : FOwn(width > 1 ? CreatePen(PS_SOLID, width, color) : nullptr), FColor(dc, SetDCPenColor, color),
          FSelect(dc, FOwn ? HGDIOBJ(FOwn.Get()) : GetStockObject(DC_PEN))
    {
    }

private:
    TGdiHandle<HPEN> FOwn;  // declared first, so it is deleted after being selected out
    TSettingScope<COLORREF> FColor;
    TSelectionScope FSelect;
};

// A solid brush of a colour, the recoloured stock DC brush, or the hollow stock brush. Neither
// is a handle of ours.
class TBrushScope {
public:
    TBrushScope(HDC dc, COLORREF color, bool hollow)
        : FColor(dc, SetDCBrushColor, color), FSelect(dc, GetStockObject(hollow ? NULL_BRUSH : DC_BRUSH))
    {
    }

private:
    TSettingScope<COLORREF> FColor;
    TSelectionScope FSelect;
};

// A font, its colour and the text background: transparent, or opaque in the colour back.
class TTextScope {
public:
    TTextScope(HDC dc, HFONT font, COLORREF color, bool transparent, COLORREF back)
        : FFont(dc, font), FColor(dc, SetTextColor, color), FMode(dc, SetBkMode, transparent ? TRANSPARENT : OPAQUE),
          FBack(dc, SetBkColor, back)
    {
    }

private:
    TSelectionScope FFont;
    TSettingScope<COLORREF> FColor;
    TSettingScope<int> FMode;
    TSettingScope<COLORREF> FBack;
};

// Colour-on-colour stretching drops rows and columns instead of blending them, which keeps the
// look of pixel art and is the classic GDI behaviour.
class TStretchScope {
public:
    explicit TStretchScope(HDC dc) : FMode(dc, SetStretchBltMode, COLORONCOLOR) {}

private:
    TSettingScope<int> FMode;
};

// Narrows a DC's clip region to a rectangle and, when asked, moves its origin to the rectangle's
// top-left corner; puts both back. Selections are left alone (the canvas undoes its own), which
// spares the reselection of the DC's font that RestoreDC makes: under Wine each font selection
// into a colour DC looks up X resources on disk.
class TClipScope {
public:
    TClipScope(HDC dc, const RECT& r, bool moveOrigin) : FDC(dc), FSaved(CreateRectRgn(0, 0, 0, 0))
    {
        FHadClip = FSaved && GetClipRgn(dc, FSaved.Get()) == 1;
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        FMoved = moveOrigin && OffsetViewportOrgEx(dc, r.left, r.top, &FOrigin);
    }
    ~TClipScope()
    {
        if (FMoved)
            SetViewportOrgEx(FDC, FOrigin.x, FOrigin.y, nullptr);
        SelectClipRgn(FDC, FHadClip ? FSaved.Get() : nullptr);
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    HDC FDC;
    TGdiHandle<HRGN> FSaved;
    bool FHadClip = false;
    bool FMoved = false;
    POINT FOrigin{0, 0};
};
