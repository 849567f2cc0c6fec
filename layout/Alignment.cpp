// Alignment, anchors and auto-size of a container's children on plain rectangles.
#include "layout/Alignment.h"

#include <algorithm>

// The four edges close in as children are placed. In a 100 x 50 space at 0,0, a top child 10 high
// gets {0, 0, 100, 10}, a left child 20 wide then gets {0, 10, 20, 40}, and a client child {20,
// 10, 80, 40}.
std::vector<Placement> AlignChildren(const Bounds& space, const std::vector<ChildBounds>& children)
{
    // The space as its edges: left and top inside, right and bottom just outside.
    int left = space.Left, top = space.Top;
    int right = space.Left + space.Width, bottom = space.Top + space.Height;
    std::vector<Placement> placed;
    // One pass over the children for each side, so the side decides before the children's own
    // order does. alNone is not in the list, so unaligned children never match.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ChildBounds& c = children[i];
            if (c.Align != align || !c.Visible)
                continue;
            const int w = c.Box.Width;
            const int h = c.Box.Height;
            switch (align) {
            case alTop:
                placed.push_back({i, {left, top, right - left, h}});
                top += h;
                break;
            case alBottom:
                placed.push_back({i, {left, bottom - h, right - left, h}});
                bottom -= h;
                break;
            case alLeft:
                placed.push_back({i, {left, top, w, bottom - top}});
                left += w;
                break;
            case alRight:
                placed.push_back({i, {right - w, top, w, bottom - top}});
                right -= w;
                break;
            // alClient takes nothing off the edges, so several client children get the same box.
            default: placed.push_back({i, {left, top, right - left, bottom - top}}); break;
            }
        }
    return placed;
}

namespace {
// One axis of FollowAnchors.
void Follow(int& pos, int& size, int delta, bool nearSide, bool farSide)
{
    if (farSide) {
        if (nearSide)
            size += delta;
        else
            pos += delta;
    } else if (!nearSide) {
        // Division truncates, so 5 moves it by 2 and -5 by -2. Two separate changes of 1 move it
        // by nothing, one change of 2 by 1.
        pos += delta / 2;
    }
}
}  // namespace

Bounds FollowAnchors(const Bounds& bounds, TAnchors anchors, int dx, int dy)
{
    Bounds b = bounds;
    Follow(b.Left, b.Width, dx, (anchors & akLeft) != 0, (anchors & akRight) != 0);
    Follow(b.Top, b.Height, dy, (anchors & akTop) != 0, (anchors & akBottom) != 0);
    return b;
}

std::optional<Size> FitChildren(const std::vector<ChildBounds>& children, int inset, const Size& frame)
{
    int right = 0, bottom = 0;
    bool any = false;
    for (const ChildBounds& c : children)
        if (c.Visible && c.Align == alNone) {
            right = std::max(right, c.Box.Left + c.Box.Width);
            bottom = std::max(bottom, c.Box.Top + c.Box.Height);
            any = true;
        }
    // Tells no counted child from children whose edges all lie at 0 or less, which still give a
    // size.
    if (!any)
        return std::nullopt;
    // A child at Left 10, 50 wide, with inset 2 and a frame 8 wide gives 8 + 60 + 2 = 70.
    return Size{frame.Width + right + inset, frame.Height + bottom + inset};
}
