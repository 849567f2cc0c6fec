// The painting of a windowed control's window: through the back buffer of its form, and at once,
// without a round trip through WM_PAINT, during a paint-at-once run of its form.
#pragma once

#include "platform/Graphics.h"
#include "system/Classes.h"

#include <windows.h>

#include <algorithm>
#include <functional>

// Paints one window. The painter of a form (a top-level windowed control) also holds the back
// buffer of all the form's windows and the state of its paint-at-once runs; every call that needs
// them is given that painter as form.
//
// Generic over the windowed control's class (TWinControl), so that it stands below its unit:
// Window gives GetHandle, HandleAllocated, GetClientRect and PaintContent (the control and its
// graphic children on a DC).
template <class Window>
class TWindowPainter {
public:
    explicit TWindowPainter(Window& window) : FWindow(window) {}
    TWindowPainter(const TWindowPainter&) = delete;
    TWindowPainter& operator=(const TWindowPainter&) = delete;

    // Paints the area into the form's back buffer and copies it onto dc, as WM_PAINT does.
    void PaintBuffered(HDC dc, const RECT& area, TWindowPainter& form);
    // Marks an area of the client to be painted again: with the next WM_PAINT, or, during a
    // paint-at-once run of the form, at the end of that run.
    void InvalidateArea(const RECT& area, const TWindowPainter& form);
    // On the form's painter: runs change, then paintCollected(), which is to call PaintPending on
    // the painter of each of the form's windows, also when change raises. A run inside a run
    // paints with the outer one, at its end.
    template <class PaintCollected>
    void PaintChangesAtOnce(const std::function<void()>& change, PaintCollected paintCollected);
    // Paints what was invalidated of the window during the run at once: into the form's back
    // buffer and from there onto the window. A window that is hidden or minimized is drawn on by
    // nothing; its area is left to WM_PAINT.
    void PaintPending(TWindowPainter& form);

private:
    void PaintThrough(TBitmap& back, HDC dc, const RECT& area);

    Window& FWindow;
    TBitmap FBackBuffer;  // a form's: the back buffer of all its windows
    bool FBackBufferInUse = false;  // a paint into FBackBuffer goes on
    bool FPaintingAtOnce = false;  // a paint-at-once run of this form goes on
    RECT FPendingArea{};  // invalidated meanwhile, painted at the run's end
};

template <class Window>
void TWindowPainter<Window>::InvalidateArea(const RECT& area, const TWindowPainter& form)
{
    if (!FWindow.HandleAllocated())
        return;
    if (form.FPaintingAtOnce)
        UnionRect(&FPendingArea, &FPendingArea, &area);
    else
        InvalidateRect(FWindow.GetHandle(), &area, FALSE);
}

template <class Window>
template <class PaintCollected>
void TWindowPainter<Window>::PaintChangesAtOnce(const std::function<void()>& change, PaintCollected paintCollected)
{
    if (FPaintingAtOnce) {
        change();  // the outer run paints
        return;
    }
    try {
        TFlagScope painting(FPaintingAtOnce);
        change();
    } catch (...) {
        paintCollected();
        throw;
    }
    paintCollected();
}

template <class Window>
void TWindowPainter<Window>::PaintPending(TWindowPainter& form)
{
    const RECT area = FPendingArea;
    FPendingArea = RECT{};
    if (!FWindow.HandleAllocated() || IsRectEmpty(&area))
        return;
    const HWND hwnd = FWindow.GetHandle();
    bool painted = false;
    // IsWindowVisible is false while the window or one of its parents is hidden (a minimized
    // program hides its forms) or has its redrawing turned off.
    if (IsWindowVisible(hwnd) && !IsIconic(GetAncestor(hwnd, GA_ROOT))) {
        const TWindowDC dc(hwnd);
        painted = dc.Get() != nullptr;
        if (painted)
            PaintBuffered(dc.Get(), area, form);
    }
    if (!painted)
        InvalidateRect(hwnd, &area, FALSE);
}

// One back buffer, the form's, serves all the windows of a form: a paint fills its own area of
// it before copying that area out, so what other windows left there does not matter. It has the
// form's client size, or grows for a window that does not fit; a paint that comes while another
// one uses it (a repaint asked for from a paint) takes a buffer of its own.
template <class Window>
void TWindowPainter<Window>::PaintBuffered(HDC dc, const RECT& area, TWindowPainter& form)
{
    const RECT client = FWindow.GetClientRect();
    if (client.right <= 0 || client.bottom <= 0 || IsRectEmpty(&area))
        return;
    if (form.FBackBufferInUse) {
        TBitmap own;
        own.SetSize(client.right, client.bottom);
        PaintThrough(own, dc, area);
        return;
    }
    TBitmap& back = form.FBackBuffer;
    if (this == &form) {
        if (back.GetWidth() != client.right || back.GetHeight() != client.bottom)
            back.SetSize(client.right, client.bottom);
    } else if (back.GetWidth() < client.right || back.GetHeight() < client.bottom) {
        back.SetSize(std::max(back.GetWidth(), int(client.right)), std::max(back.GetHeight(), int(client.bottom)));
    }
    TFlagScope inUse(form.FBackBufferInUse);
    PaintThrough(back, dc, area);
}

template <class Window>
void TWindowPainter<Window>::PaintThrough(TBitmap& back, HDC dc, const RECT& area)
{
    const HDC buffer = back.GetCanvas().GetHandle();
    {
        TClipScope clip(buffer, area, false);
        FWindow.PaintContent(buffer);
    }
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer, area.left, area.top,
           SRCCOPY);
}
