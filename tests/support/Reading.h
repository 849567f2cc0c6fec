// Test helper: a label's text as a reader sees it on the screen. The window's pixels are read
// back from the screen with the label shown and hidden; a pixel belongs to the text where its
// lightness has moved at least halfway from what lies behind it toward the text's colour (the
// faint fringe of smoothed edges, which joins nothing for a reader, is not the text's).
#pragma once

#include "platform/StdCtrls.h"
#include "support/Ink.h"
#include "support/Pixels.h"

#include <cstdint>
#include <vector>

// Lightness of a pixel as stored (0x00RRGGBB), 0 to 255, from its gamma-encoded channels.
inline double Lightness(std::uint32_t p)
{
    return 0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * (p & 0xFF);
}

// How far a pixel of text has moved from what lies behind it toward the text's full colour:
// 0 untouched, 1 the colour itself (or further). A colour of the same lightness as what lies
// behind counts by its largest channel's change instead.
inline double Coverage(std::uint32_t with, std::uint32_t without, std::uint32_t colour)
{
    const double behind = Lightness(without), full = Lightness(colour);
    if (behind - full > 32 || full - behind > 32)
        return (behind - Lightness(with)) / (behind - full);
    double moved = 0;
    for (int c = 0; c < 3; ++c) {
        const int a = int((with >> (8 * c)) & 0xFF), b = int((without >> (8 * c)) & 0xFF),
                  t = int((colour >> (8 * c)) & 0xFF);
        if (t != b)
            moved = std::max(moved, double(b - a) / double(b - t));
    }
    return moved;
}

// The screen's pixels of a windowed control, read back after it has painted, with one control on
// it hidden or none.
inline std::vector<std::uint32_t> OnScreen(TWinControl& control, TControl* hidden = nullptr)
{
    if (hidden)
        hidden->SetVisible(false);
    UpdateWindow(control.GetHandle());
    TBitmap shot;
    Capture(control, shot);
    if (hidden) {
        hidden->SetVisible(true);
        UpdateWindow(control.GetHandle());
    }
    return PixelsOf(shot);
}

// A label's text on its parent as the screen shows it: the columns of its ink as runs, with the
// underline's rows left out (rows inked over most of the text's span), the underline's columns,
// and the coverage of each pixel, all in the parent's coordinates.
struct SeenText {
    InkRunList Runs;
    int First = 0, Last = -1;  // columns of the first and last ink
    int UnderlineFirst = 0, UnderlineLast = -1;
    int Stride = 0;
    RECT Rows{};
    std::vector<double> Cover;  // per pixel of the parent, 0 outside Rows
};

// The label is given room at its right while it is read (as much as its height), so that ink
// its bounds would clip there shows.
inline SeenText Seen(TLabel& label)
{
    TWinControl& parent = *label.GetParent();
    const bool autoSize = label.GetAutoSize();
    label.SetAutoSize(false);
    const int width = label.GetWidth();
    label.SetWidth(width + label.GetHeight());
    const std::vector<std::uint32_t> with = OnScreen(parent), without = OnScreen(parent, &label);
    label.SetWidth(width);
    label.SetAutoSize(autoSize);
    SeenText seen;
    seen.Stride = parent.GetWidth();
    seen.Rows = RECT{0, label.GetTop(), seen.Stride, std::min(parent.GetHeight(), label.GetTop() + label.GetHeight())};
    seen.Cover.assign(with.size(), 0.0);
    const std::uint32_t colour = PixelOf(label.GetFont().GetColor());
    for (int y = seen.Rows.top; y < seen.Rows.bottom; ++y)
        for (int x = 0; x < seen.Stride; ++x)
            seen.Cover[y * seen.Stride + x] = Coverage(with[y * seen.Stride + x], without[y * seen.Stride + x], colour);
    const auto ink = [&](int x, int y) { return seen.Cover[y * seen.Stride + x] >= 0.5; };
    const auto runsOf = [&](int top, int bottom, const std::vector<bool>& skip) {
        InkRunList runs;
        for (int x = 0; x < seen.Stride; ++x) {
            bool any = false;
            for (int y = top; y < bottom && !any; ++y)
                any = !skip[y] && ink(x, y);
            if (any && !runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else if (any)
                runs.push_back({x, x});
        }
        return runs;
    };
    std::vector<bool> none(seen.Rows.bottom + 1, false), underline = none;
    const InkRunList all = runsOf(seen.Rows.top, seen.Rows.bottom, none);
    const int span = all.empty() ? 0 : all.back().second - all.front().first + 1;
    for (int y = seen.Rows.top; y < seen.Rows.bottom && span > 0; ++y) {
        int count = 0, first = -1, last = -1;
        for (int x = 0; x < seen.Stride; ++x)
            if (ink(x, y)) {
                ++count;
                first = first < 0 ? x : first;
                last = x;
            }
        if (count * 10 >= span * 8) {
            underline[y] = true;
            seen.UnderlineFirst = first;
            seen.UnderlineLast = last;
        }
    }
    seen.Runs = runsOf(seen.Rows.top, seen.Rows.bottom, underline);
    if (!seen.Runs.empty()) {
        seen.First = seen.Runs.front().first;
        seen.Last = seen.Runs.back().second;
    }
    return seen;
}

// The free columns between one run of ink and the next.
inline std::vector<int> GapsBetween(const InkRunList& runs)
{
    std::vector<int> gaps;
    for (std::size_t i = 1; i < runs.size(); ++i)
        gaps.push_back(runs[i].first - runs[i - 1].second - 1);
    return gaps;
}
