// Test helpers: pictures compared pixel for pixel and read, a window's client area read back from
// the screen, and a control's own painting.
#pragma once

#include "platform/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A colour as GetPixels() stores it: 0x00RRGGBB.
inline std::uint32_t PixelOf(TColor colour)
{
    const COLORREF c = ColorToRGB(colour);
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The contrast ratio of two pixels, from 1 to 21, by their relative luminance (sRGB, as WCAG
// measures it).
inline double Contrast(std::uint32_t a, std::uint32_t b)
{
    const auto luminance = [](std::uint32_t p) {
        const auto linear = [](std::uint32_t v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((p >> 16) & 0xFF) + 0.7152 * linear((p >> 8) & 0xFF) + 0.0722 * linear(p & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a picture, top row first.
inline std::vector<std::uint32_t> PixelsOf(const TBitmap& b)
{
    return {b.GetPixels(), b.GetPixels() + std::size_t(b.GetWidth()) * std::size_t(b.GetHeight())};
}

// Near-black pixels (the digits' colour) inside r.
inline int DarkPixels(const TBitmap& b, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t v = b.GetPixels()[y * b.GetWidth() + x];
            n += ((v >> 16) & 0xFF) < 0x40 && ((v >> 8) & 0xFF) < 0x40 && (v & 0xFF) < 0x40;
        }
    return n;
}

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

// The same, as its pixels.
inline std::vector<std::uint32_t> PrintedPixels(TWinControl& control, TControl* hidden = nullptr)
{
    TBitmap out;
    PrintClient(control, out, hidden);
    return PixelsOf(out);
}

// The colour a picture is filled with before something is painted onto it, which nothing of the
// program paints.
inline constexpr TColor Marker = TColor(RGB(255, 0, 255));

// A windowed control's own painting (not its child windows) through WM_PRINTCLIENT, onto a bitmap
// of its size filled with Marker.
inline void Print(TWinControl& control, TBitmap& out)
{
    out.SetSize(control.GetWidth(), control.GetHeight());
    out.GetCanvas().Brush.Color = Marker;
    out.GetCanvas().FillRect(RECT{0, 0, out.GetWidth(), out.GetHeight()});
    SendMessageA(control.GetHandle(), WM_PRINTCLIENT, WPARAM(out.GetCanvas().GetHandle()), PRF_CLIENT);
}
