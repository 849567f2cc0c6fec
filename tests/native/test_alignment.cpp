// Alignment, anchors and auto-size on plain rectangles: every Align value alone and together,
// hidden and unaligned children, a space too small; every anchor combination growing and
// shrinking; the size that fits a container's children.
#include "layout/Alignment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

void PrintTo(const Bounds& b, std::ostream* out)
{
    *out << "(" << b.Left << ", " << b.Top << ") " << b.Width << " x " << b.Height;
}

namespace {

// The space of a 100 x 80 client area with an inset of 2.
const Bounds Space{2, 2, 96, 76};

struct Placed {
    std::size_t Index;
    Bounds Box;
};

void ExpectPlacements(const std::vector<ChildBounds>& children, const std::vector<Placed>& expected,
                      const Bounds& space = Space)
{
    const std::vector<Placement> placed = AlignChildren(space, children);
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE("placement " + std::to_string(i));
        EXPECT_EQ(placed[i].Index, expected[i].Index);
        EXPECT_EQ(placed[i].Box, expected[i].Box);
    }
}

}  // namespace

TEST(AlignChildren, PlacesEachAlignValueAloneAtItsSide)
{
    const Bounds own{10, 20, 30, 15};  // the child's bounds before: only its size counts
    struct Case {
        TAlign Align;
        Bounds Expected;
    };
    const Case cases[] = {
        {alTop, {2, 2, 96, 15}},  // across the space at its own height
        {alBottom, {2, 63, 96, 15}},  // 2 + 76 - 15
        {alLeft, {2, 2, 30, 76}},  // down the space at its own width
        {alRight, {68, 2, 30, 76}},  // 2 + 96 - 30
        {alClient, {2, 2, 96, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Align));
        ExpectPlacements({{c.Align, true, own}}, {{0, c.Expected}});
    }
    ExpectPlacements({{alNone, true, own}}, {});
}

TEST(AlignChildren, PlacesTopThenBottomThenLeftThenRightThenClientEachInWhatIsLeft)
{
    // Stored in an order unlike the placing order; two of a kind stack in stored order.
    const std::vector<ChildBounds> children = {
        {alClient, true, {0, 0, 1, 1}},  // 0
        {alRight, true, {0, 0, 12, 5}},  // 1
        {alLeft, true, {0, 0, 10, 5}},  // 2
        {alBottom, true, {0, 0, 5, 6}},  // 3
        {alTop, true, {0, 0, 5, 8}},  // 4
        {alNone, true, {50, 50, 7, 7}},  // 5: not placed
        {alTop, false, {0, 0, 5, 30}},  // 6: hidden, takes no space
        {alTop, true, {0, 0, 5, 4}},  // 7
        {alLeft, true, {0, 0, 11, 5}},  // 8
        {alClient, true, {0, 0, 1, 1}},  // 9: a second client one gets the same rest
    };
    ExpectPlacements(children,
                     {
                         {4, {2, 2, 96, 8}},
                         {7, {2, 10, 96, 4}},
                         {3, {2, 72, 96, 6}},  // bottom 78 - 6
                         {2, {2, 14, 10, 58}},  // the height between 14 and 72
                         {8, {12, 14, 11, 58}},
                         {1, {86, 14, 12, 58}},  // right 98 - 12
                         {0, {23, 14, 63, 58}},
                         {9, {23, 14, 63, 58}},
                     });
}

TEST(AlignChildren, LetsTheSpaceRunOutWithoutClampingIt)
{
    // Two top children taller than the space: the second starts below it, and what is left for
    // the client child has a negative height (the control clamps its own size at 0).
    ExpectPlacements({{alTop, true, {0, 0, 5, 50}}, {alTop, true, {0, 0, 5, 40}}, {alClient, true, {}}},
                     {{0, {0, 0, 20, 50}}, {1, {0, 50, 20, 40}}, {2, {0, 90, 20, -60}}}, Bounds{0, 0, 20, 30});
}

TEST(FollowAnchors, KeepsEachAnchoredDistanceForEveryCombination)
{
    const Bounds b{10, 20, 30, 40};
    struct Case {
        TAnchors Anchors;
        Bounds Grown;  // by dx 12, dy 8
        Bounds Shrunk;  // by dx -7, dy -5: a half rounds toward zero
    };
    const Case cases[] = {
        {0, {16, 24, 30, 40}, {7, 18, 30, 40}},
        {akLeft, {10, 24, 30, 40}, {10, 18, 30, 40}},
        {akTop, {16, 20, 30, 40}, {7, 20, 30, 40}},
        {akLeft | akTop, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {akRight, {22, 24, 30, 40}, {3, 18, 30, 40}},
        {akLeft | akRight, {10, 24, 42, 40}, {10, 18, 23, 40}},
        {akTop | akRight, {22, 20, 30, 40}, {3, 20, 30, 40}},
        {akLeft | akTop | akRight, {10, 20, 42, 40}, {10, 20, 23, 40}},
        {akBottom, {16, 28, 30, 40}, {7, 15, 30, 40}},
        {akLeft | akBottom, {10, 28, 30, 40}, {10, 15, 30, 40}},
        {akTop | akBottom, {16, 20, 30, 48}, {7, 20, 30, 35}},
        {akLeft | akTop | akBottom, {10, 20, 30, 48}, {10, 20, 30, 35}},
        {akRight | akBottom, {22, 28, 30, 40}, {3, 15, 30, 40}},
        {akLeft | akRight | akBottom, {10, 28, 42, 40}, {10, 15, 23, 40}},
        {akTop | akRight | akBottom, {22, 20, 30, 48}, {3, 20, 30, 35}},
        {akLeft | akTop | akRight | akBottom, {10, 20, 42, 48}, {10, 20, 23, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("anchors " + std::to_string(c.Anchors));
        EXPECT_EQ(FollowAnchors(b, c.Anchors, 12, 8), c.Grown);
        EXPECT_EQ(FollowAnchors(b, c.Anchors, -7, -5), c.Shrunk);
        EXPECT_EQ(FollowAnchors(b, c.Anchors, 0, 0), b);
    }
}

TEST(FitChildren, FitsTheFurthestVisibleUnalignedChildPlusInsetAndFrame)
{
    const Size frame{4, 6};
    const std::vector<ChildBounds> children = {
        {alNone, true, {10, 5, 30, 20}},  // right 40, bottom 25
        {alNone, true, {-5, 30, 20, 12}},  // right 15, bottom 42
        {alNone, false, {0, 0, 500, 500}},  // hidden
        {alClient, true, {0, 0, 900, 900}},  // aligned
    };
    const std::optional<Size> fit = FitChildren(children, 3, frame);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->Width, 4 + 40 + 3);
    EXPECT_EQ(fit->Height, 6 + 42 + 3);

    // Children all left of and above the corner count as reaching 0.
    const std::optional<Size> corner = FitChildren({{alNone, true, {-30, -20, 10, 10}}}, 2, frame);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->Width, 4 + 0 + 2);
    EXPECT_EQ(corner->Height, 6 + 0 + 2);

    EXPECT_FALSE(FitChildren({children[2], children[3]}, 3, frame));
    EXPECT_FALSE(FitChildren({}, 3, frame));
}
