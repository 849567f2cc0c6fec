// Every owned Win32 handle and DC scope of the program, in one place. Each handle belongs to
// exactly one owner, is moved and never copied, and is released in the owner's destructor.
// The live-handle counts (HandleCount.h) are kept here, by the owners; only windows, which die
// with their parents, are counted by the window procedure, and timers by the timer component.
//
//   THandle<Traits>    the owner; a traits struct says how to free a handle and how it counts
//   TGdiHandle<H>      pens, brushes, fonts, bitmaps, regions (DeleteObject)
//   TMemoryDCHandle    a memory DC (DeleteDC)
//   TIconHandle        an icon loaded from the program's resources (DestroyIcon)
//   TRegKey            an open registry key (RegCloseKey), not counted
//   TKernelHandle      a kernel object such as a mutex (CloseHandle), not counted
//   TWindowHandle      a window of the program's window class (DestroyWindow)
//   TWindowDC          GetDC ... ReleaseDC for one scope
//   TPaintDC           BeginPaint ... EndPaint for one scope
#pragma once

#include "platform/HandleCount.h"

#include <windows.h>

#include <type_traits>
#include <utility>

// Owns one handle of Traits::Type and frees it with Traits::Free, which answers whether it
// succeeded. With Traits::Counted, every handle held counts in LiveHandles(Traits::Kind).
template <class Traits>
class THandle {
public:
    using Type = typename Traits::Type;

    THandle() = default;
    explicit THandle(Type h) : FHandle(h) { Made(h); }
    THandle(THandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
    THandle& operator=(THandle&& other) noexcept
    {
        if (this != &other) {
            Free();
            FHandle = std::exchange(other.FHandle, nullptr);
        }
        return *this;
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Free(); }

    Type Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }
    // Hands the handle to the caller, who frees it (or Windows has already); it no longer
    // counts as held here.
    Type Release()
    {
        if (FHandle)
            Freed();
        return std::exchange(FHandle, nullptr);
    }
    void Reset(Type h = nullptr)
    {
        Free();
        FHandle = h;
        Made(h);
    }

private:
    // Forgets the handle before freeing it: code run while it is freed sees no handle.
    void Free()
    {
        const Type h = std::exchange(FHandle, nullptr);
        if (h && Traits::Free(h))
            Freed();
    }
    static void Made(Type h)
    {
        if constexpr (Traits::Counted)
            if (h)
                CountHandleMade(Traits::Kind);
    }
    static void Freed()
    {
        if constexpr (Traits::Counted)
            CountHandleFreed(Traits::Kind);
    }

    Type FHandle = nullptr;
};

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

template <class H>
struct TGdiObjectTraits {
    using Type = H;
    static constexpr bool Counted = true;
    static constexpr THandleKind Kind = GdiHandleKind<H>();
    static bool Free(H h) { return DeleteObject(h); }
};

struct TMemoryDCTraits {
    using Type = HDC;
    static constexpr bool Counted = true;
    static constexpr THandleKind Kind = hkMemoryDC;
    static bool Free(HDC dc) { return DeleteDC(dc); }
};

struct TIconTraits {
    using Type = HICON;
    static constexpr bool Counted = true;
    static constexpr THandleKind Kind = hkIcon;
    static bool Free(HICON icon) { return DestroyIcon(icon); }
};

struct TRegKeyTraits {
    using Type = HKEY;
    static constexpr bool Counted = false;
    static bool Free(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};

struct TKernelObjectTraits {
    using Type = HANDLE;
    static constexpr bool Counted = false;
    static bool Free(HANDLE h) { return CloseHandle(h); }
};

// The window's last messages go to the default procedure, not to its object, which may be half
// destroyed by then.
struct TWindowTraits {
    using Type = HWND;
    static constexpr bool Counted = false;  // counted from WM_NCCREATE to WM_NCDESTROY instead
    static bool Free(HWND hwnd)
    {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return DestroyWindow(hwnd);
    }
};

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <class H>
using TGdiHandle = THandle<TGdiObjectTraits<H>>;
using TMemoryDCHandle = THandle<TMemoryDCTraits>;
using TIconHandle = THandle<TIconTraits>;
using TRegKey = THandle<TRegKeyTraits>;
using TKernelHandle = THandle<TKernelObjectTraits>;  // not for INVALID_HANDLE_VALUE results
using TWindowHandle = THandle<TWindowTraits>;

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
