// Test helpers: pictures compared pixel for pixel, a window's client area read back from the
// screen, and a control's own painting.
#pragma once

#include "platform/Controls.h"

#include <algorithm>

inline bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
        std::equal(a.GetPixels(), a.GetPixels() + a.GetWidth() * a.GetHeight(), b.GetPixels());
}

// The colours only, for pictures read from the screen: GDI leaves the fourth byte of a 32-bpp
// pixel undefined, and what a copy from the screen puts there varies (under Wine 10 it differed
// in every pixel between two captures of the same picture).
inline bool SameColours(const TBitmap& a, const TBitmap& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
        std::equal(a.GetPixels(), a.GetPixels() + a.GetWidth() * a.GetHeight(), b.GetPixels(),
                   [](std::uint32_t p, std::uint32_t q) { return ((p ^ q) & 0xFFFFFF) == 0; });
}

// The control's client area as it stands on the screen, read back through a window DC.
inline void Capture(TWinControl& control, TBitmap& out)
{
    out.SetSize(control.GetWidth(), control.GetHeight());
    const TWindowDC dc(control.GetHandle());
    BitBlt(out.GetCanvas().GetHandle(), 0, 0, out.GetWidth(), out.GetHeight(), dc.Get(), 0, 0, SRCCOPY);
}

// What a windowed control paints of itself and its graphic children, through WM_PRINTCLIENT,
// with one of them hidden meanwhile, or none.
inline void PrintClient(TWinControl& control, TBitmap& out, TControl* hidden = nullptr)
{
    if (hidden)
        hidden->SetVisible(false);
    out.SetSize(control.GetWidth(), control.GetHeight());
    SendMessageA(control.GetHandle(), WM_PRINTCLIENT, WPARAM(out.GetCanvas().GetHandle()), PRF_CLIENT);
    if (hidden)
        hidden->SetVisible(true);
}
