// Test helper: where a control's text shows ink, read from its parent's painting with the control
// and without it, so that whatever lies behind the text (a tiled picture) drops out.
#pragma once

#include "platform/Controls.h"
#include "support/Pixels.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Whether a pixel of text stands out from what lies behind it: some channel differs by more than
// a quarter of its range, so the faint edges of smoothed strokes do not join two characters.
inline bool Stands(std::uint32_t with, std::uint32_t without)
{
    for (int c = 0; c < 3; ++c) {
        const int a = int((with >> (8 * c)) & 0xFF), b = int((without >> (8 * c)) & 0xFF);
        if (std::abs(a - b) > 64)
            return true;
    }
    return false;
}

// Whether a pixel of dark text counts as ink as the form library measures it (TCanvas::InkWidths):
// some channel at most three quarters of what lies behind.
inline bool Darkens(std::uint32_t with, std::uint32_t without)
{
    for (int c = 0; c < 3; ++c)
        if (int((with >> (8 * c)) & 0xFF) * 4 < int((without >> (8 * c)) & 0xFF) * 3)
            return true;
    return false;
}

using InkTest = bool (*)(std::uint32_t with, std::uint32_t without);

// A windowed control's painting (WM_PRINTCLIENT) as pixels, with one control on it hidden or none.
inline std::vector<std::uint32_t> Printed(TWinControl& panel, TControl* hidden = nullptr)
{
    TBitmap out;
    PrintClient(panel, out, hidden);
    return {out.GetPixels(), out.GetPixels() + out.GetWidth() * out.GetHeight()};
}

using InkRunList = std::vector<std::pair<int, int>>;  // columns {first, last}, left to right

// Columns of r in which some pixel of text is ink (by default: stands out), as runs, leaving out
// rows for which skipRow holds.
template <class SkipRow>
InkRunList InkRuns(const std::vector<std::uint32_t>& with, const std::vector<std::uint32_t>& without, int stride,
                   const RECT& r, SkipRow skipRow, InkTest isInk = Stands)
{
    InkRunList runs;
    for (int x = r.left; x < r.right; ++x) {
        bool ink = false;
        for (int y = r.top; y < r.bottom && !ink; ++y)
            ink = !skipRow(y) && isInk(with[y * stride + x], without[y * stride + x]);
        if (ink && !runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else if (ink)
            runs.push_back({x, x});
    }
    return runs;
}

inline InkRunList InkRuns(const std::vector<std::uint32_t>& with, const std::vector<std::uint32_t>& without, int stride,
                          const RECT& r, InkTest isInk = Stands)
{
    return InkRuns(
        with, without, stride, r, [](int) { return false; }, isInk);
}

inline std::string Columns(const InkRunList& runs)
{
    std::string text;
    for (const auto& r : runs)
        text += " " + std::to_string(r.first) + "-" + std::to_string(r.second);
    return text;
}
