// Setting a line of text evenly: ink spans and spaces of glyphs worked out by hand, the tracking
// that brings the font's spaces to the design's scaled and narrows to fit, and the pen of a text
// that reads on from another.
#include "layout/TextSetting.h"

#include <gtest/gtest.h>

namespace {
// "0" 30 columns of ink in a 36-pixel advance (a 64-pixel sans digit), ":" 6 in 15, " " none.
const TGlyphSpan Zero{3, 30, 3}, Colon{5, 6, 4}, Space{10, 0, 0};
}  // namespace

TEST(TextSetting, InkSpansAndSpacesFollowTheGlyphsAndTheTracking)
{
    const struct {
        std::vector<TGlyphSpan> Glyphs;
        int Tracking;
        TInkSpan Span;
        std::vector<int> Spaces;
    } rows[] = {
        {{}, 0, {0, 0}, {}},
        {{Space, Space}, 2, {0, 0}, {}},
        {{Zero}, 5, {3, 33}, {}},
        {{Zero, Zero, Zero, Colon}, 0, {3, 119}, {6, 6, 8}},
        {{Zero, Zero, Zero, Colon}, 6, {3, 125}, {8, 8, 10}},
        {{Zero, Zero, Zero, Colon}, -3, {3, 116}, {5, 5, 7}},
        // Spread over the steps: 0, 1, 1 of 2.
        {{Zero, Zero, Zero, Colon}, 2, {3, 121}, {6, 7, 9}},
        // A glyph without ink adds its advance and its steps' tracking to the space it lies in.
        {{Zero, Space, Zero}, 2, {3, 81}, {18}},
        {{Space, Zero}, 1, {14, 44}, {}},
    };
    for (const auto& row : rows) {
        const TInkSpan span = InkSpanOf(row.Glyphs, row.Tracking);
        EXPECT_EQ(span.First, row.Span.First) << row.Glyphs.size() << " glyphs, tracking " << row.Tracking;
        EXPECT_EQ(span.End, row.Span.End) << row.Glyphs.size() << " glyphs, tracking " << row.Tracking;
        EXPECT_EQ(InkSpaces(row.Glyphs, row.Tracking), row.Spaces) << row.Glyphs.size() << " glyphs";
    }
    EXPECT_EQ(TrackedAdvances({Zero, Colon}, 2), (std::vector<int>{38, 17}));
}

// "000:" whose font sets its digits 6 apart where the design's scaled wants 8, 8 and the colon 10.
TEST(TextSetting, TheTrackingBringsTheSpacesToTheDesignsAndNarrowsToFit)
{
    const std::vector<TGlyphSpan> text{Zero, Zero, Zero, Colon};
    const std::vector<double> wanted{8, 8, 10};
    const struct {
        const char* What;
        std::vector<double> Wanted;
        int Least, Limit;
        bool Apart;
        TEvenSetting Set;
    } rows[] = {
        {"the design's spaces, room enough", wanted, 2, 200, false, {6, true}},  // lacks 2, 2, 2
        {"the font's own spaces", {}, 2, 200, false, {0, true}},
        {"wanted of another length: the font's own", {8}, 2, 200, false, {0, true}},
        {"narrowed to end at the limit", wanted, 2, 122, false, {3, true}},
        {"narrowed to the least it may", wanted, 2, 100, false, {-6, false}},
        {"apart: the narrowest space kept at least least", {}, 2, 100, true, {-12, false}},
        {"apart: widened where the font joins", {}, 8, 200, true, {6, true}},
        {"apart within the limit", {}, 2, 113, true, {-6, true}},
    };
    // Digits the font sets a pixel apart are not joined to fit: not narrowed at all.
    const TGlyphSpan close{1, 34, 0};
    EXPECT_EQ(SetEvenly({close, close, close}, {}, {}, 2, 100, false).Tracking, 0);
    EXPECT_FALSE(SetEvenly({close, close, close}, {}, {}, 2, 100, false).Fits);
    // Spaces seen otherwise than the glyphs tell them: the tracking follows what is seen.
    EXPECT_EQ(SetEvenly(text, {5, 5, 7}, wanted, 2, 200, false).Tracking, 9);
    for (const auto& row : rows) {
        const TEvenSetting set = SetEvenly(text, InkSpaces(text, 0), row.Wanted, row.Least, row.Limit, row.Apart);
        EXPECT_EQ(set.Tracking, row.Set.Tracking) << row.What;
        EXPECT_EQ(set.Fits, row.Set.Fits) << row.What;
        EXPECT_EQ(set.Narrowed, !row.Wanted.empty() && row.Wanted.size() == 3 && set.Tracking < 6) << row.What;
    }
}

// "1" whose ink ends at its advance, joined to the "2" after it: opened by the pixel it lacks,
// taken back from the space before the "." while that keeps more than least; a space without ink
// is not one to take from.
TEST(TextSetting, JoinedNeighboursAreOpenedByWhatTheyLack)
{
    const TGlyphSpan One{1, 5, 0}, Two{0, 5, 1}, Dot{1, 1, 1};
    const std::vector<TGlyphSpan> text{One, Two, Dot, Space, One, Two};
    std::vector<int> advances = TrackedAdvances(text, 0);
    EXPECT_EQ(OpenJoined(text, advances, 1), 1);
    EXPECT_EQ(advances, (std::vector<int>{7, 5, 3, 10, 7, 6}));
    std::vector<int> tracked = TrackedAdvances(text, 5);  // a pixel more before each glyph
    EXPECT_EQ(OpenJoined(text, tracked, 1), 0);
    EXPECT_EQ(tracked, (std::vector<int>{7, 7, 4, 11, 7, 7}));
    EXPECT_EQ(OpenJoined(text, tracked, 2), 1);
    EXPECT_EQ(tracked, (std::vector<int>{8, 6, 4, 11, 8, 7}));
    // The nearest before: "0" "0" "1" "2" with the two spaces before the "1" alike.
    const TGlyphSpan Zero6{1, 4, 1};
    std::vector<int> digits = TrackedAdvances({Zero6, Zero6, One, Two}, 0);
    EXPECT_EQ(OpenJoined({Zero6, Zero6, One, Two}, digits, 1), 0);
    EXPECT_EQ(digits, (std::vector<int>{6, 5, 7, 6}));
}

TEST(TextSetting, AReadingGoesOnTheDesignsGapScaledAfterThePreviousInk)
{
    EXPECT_EQ(ReadingOnPen(140, 6, 96, 2), 144);
    EXPECT_EQ(ReadingOnPen(140, 6, 192, 3), 149);
    EXPECT_EQ(ReadingOnPen(140, 5, 120, 2), 144);  // 6.25
    EXPECT_EQ(ReadingOnPen(140, 5, 168, 0), 149);  // 8.75
}
