// Setting a line of text evenly, over plain widths.
#include "layout/TextSetting.h"

#include "layout/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Indices of the glyphs with ink.
std::vector<std::size_t> Inked(const std::vector<TGlyphSpan>& glyphs)
{
    std::vector<std::size_t> inked;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].B > 0)
            inked.push_back(i);
    return inked;
}

}  // namespace

int TrackingBefore(std::size_t i, std::size_t count, int tracking)
{
    if (count < 2)
        return 0;
    const long long whole = (long long)i * tracking, steps = (long long)count - 1;
    // Division truncates toward zero, so a negative product is rounded down by hand: four glyphs
    // at tracking -2 get 0, -1, -2 and -2 before them.
    return int(whole >= 0 ? whole / steps : -((-whole + steps - 1) / steps));
}

TInkSpan InkSpanOf(const std::vector<TGlyphSpan>& glyphs, int tracking)
{
    const std::vector<std::size_t> inked = Inked(glyphs);
    // Without this return, front() and back() below would read an empty vector.
    if (inked.empty())
        return {};
    TInkSpan span;
    int pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // TrackingBefore is already a running total, so pen sums the bare advances only; adding
        // tracking to it as well would count it twice.
        const int at = pen + TrackingBefore(i, glyphs.size(), tracking);
        if (i == inked.front())
            span.First = at + glyphs[i].A;
        if (i == inked.back())
            span.End = at + glyphs[i].A + glyphs[i].B;
        pen += glyphs[i].Advance();
    }
    return span;
}

std::vector<int> InkSpaces(const std::vector<TGlyphSpan>& glyphs, int tracking)
{
    const std::vector<std::size_t> inked = Inked(glyphs);
    std::vector<int> spaces;
    for (std::size_t k = 1; k < inked.size(); ++k) {
        const std::size_t p = inked[k - 1], q = inked[k];
        // The difference of the two totals is the tracking of all steps from p to q, including
        // those around inkless glyphs between them, whose whole advances are added below.
        int space = glyphs[p].C + glyphs[q].A + TrackingBefore(q, glyphs.size(), tracking) -
            TrackingBefore(p, glyphs.size(), tracking);
        for (std::size_t i = p + 1; i < q; ++i)
            space += glyphs[i].Advance();
        spaces.push_back(space);
    }
    return spaces;
}

TEvenSetting SetEvenly(const std::vector<TGlyphSpan>& glyphs, const std::vector<int>& seen,
                       const std::vector<double>& wanted, int least, int limit, bool apart)
{
    const std::vector<int> spaces = InkSpaces(glyphs, 0);
    const int steps = glyphs.size() < 2 ? 0 : int(glyphs.size()) - 1;
    TEvenSetting setting;
    if (!wanted.empty() && wanted.size() == seen.size() && steps > 0) {
        double lacks = 0;
        for (std::size_t i = 0; i < seen.size(); ++i)
            lacks += wanted[i] - seen[i];
        // The mean lack is per space but tracking covers the whole text, so it is multiplied by
        // the steps: lacks of 1 and 2 among five glyphs give 1.5 * 4 = 6.
        setting.Tracking = int(std::lround(lacks / double(seen.size()) * steps));
    }
    const int wantedTracking = setting.Tracking;
    // The least tracking: every space of glyphs at least least (apart), or none narrowed by more.
    int lowest = setting.Tracking;
    if (!spaces.empty()) {
        const int narrowest = *std::min_element(spaces.begin(), spaces.end());
        // Not apart, a space the font keeps open stays open.
        const int narrowing = std::max(0, std::min(least, narrowest - 1));
        // With 4 steps, least 2 and a narrowest space of 1, apart gives a floor of 4, which may
        // raise the tracking. Otherwise narrowing is 0 and so is the floor, unless the wanted
        // tracking is already lower; a narrowest space of 3 would allow -8.
        lowest = apart ? (least - narrowest) * steps : std::min(setting.Tracking, -narrowing * steps);
        if (apart)
            setting.Tracking = std::max(setting.Tracking, lowest);
    }
    // The ink's end is measured again for each pixel, since rounding decides which steps lose one.
    // At the floor the loop stops even when the text is still too wide, and Fits becomes false.
    while (setting.Tracking > lowest && InkSpanOf(glyphs, setting.Tracking).End > limit)
        --setting.Tracking;
    setting.Fits = InkSpanOf(glyphs, setting.Tracking).End <= limit;
    setting.Narrowed = !wanted.empty() && setting.Tracking < wantedTracking;
    return setting;
}

std::vector<int> TrackedAdvances(const std::vector<TGlyphSpan>& glyphs, int tracking)
{
    std::vector<int> advances;
    // The last glyph gets a step too, though no glyph follows: three glyphs at tracking 4 each
    // grow by 2.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        advances.push_back(glyphs[i].Advance() + TrackingBefore(i + 1, glyphs.size(), tracking) -
                           TrackingBefore(i, glyphs.size(), tracking));
    return advances;
}

int OpenJoined(const std::vector<TGlyphSpan>& glyphs, std::vector<int>& advances, int least)
{
    const std::size_t n = std::min(glyphs.size(), advances.size());
    const auto neighbours = [&](std::size_t i) { return i + 1 < n && glyphs[i].B > 0 && glyphs[i + 1].B > 0; };
    // Reads glyph i + 1, so neighbours(i) must be checked first.
    const auto space = [&](std::size_t i) { return advances[i] - glyphs[i].A - glyphs[i].B + glyphs[i + 1].A; };
    std::vector<bool> opened(n, false);
    int added = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!neighbours(i) || space(i) >= least)
            continue;
        opened[i] = true;
        // With least 2, spaces of 0, 5 and 3 become 2, 3 and 3 and the text keeps its width. A
        // giver must be wider than least, so giving a pixel never makes it too narrow.
        for (int lack = least - space(i); lack > 0; --lack) {
            ++advances[i];
            // Taken back from the widest other space that keeps more than least, the nearest
            // before first; else the text grows.
            std::size_t from = n;
            for (std::size_t k = 0; k < n; ++k)
                if (neighbours(k) && !opened[k] && space(k) > least &&
                    (from == n || space(k) > space(from) ||
                     (space(k) == space(from) && (k < i) && (from > i || k > from))))
                    from = k;
            if (from < n)
                --advances[from];
            else
                ++added;
        }
    }
    return added;
}

int ReadingOnPen(int previousEnd, int designGap, int dpi, int firstInk)
{
    // The pen stands firstInk before the ink: an end at 50, a gap of 4 at 144 dpi and firstInk 1
    // give 50 + 6 - 1 = 55.
    return previousEnd + ScaleToDpi(designGap, dpi) - firstInk;
}
