// Where a container places its children, on plain rectangles: alignment to its sides, anchors
// that follow a change of its size, and the size that fits its children (auto-size).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The side of its parent's client area a control is aligned to, or the whole of what is left.
// The form library's own names, which its controls and layouts take.
enum TAlign : unsigned char { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The sides of its parent a control keeps its distance to when the parent's size changes.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;  // a set of TAnchorKind bits

// A control's place in its parent's client area: its top-left corner and its size.
struct Bounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Bounds& other) const
    {
        return Left == other.Left && Top == other.Top && Width == other.Width && Height == other.Height;
    }
};

// A child as its container's alignment and auto-size see it.
struct ChildBounds {
    TAlign Align = alNone;
    bool Visible = true;
    Bounds Box;
};

// Where one aligned child goes: its index among the children and its new bounds.
struct Placement {
    std::size_t Index;
    Bounds Box;
};

// Places the visible aligned children in space, the part of the client area they share: first
// the top ones in the children's order, each across the space at its own height, from the top
// down; then the bottom ones upwards, the left ones across from the left, the right ones from the
// right, each down the height that is left; then every client one over all that is left. Each
// takes its part off the space, which may become empty or less. Gives the placements in that
// order; children that are hidden or not aligned keep their bounds and are not among them.
std::vector<Placement> AlignChildren(const Bounds& space, const std::vector<ChildBounds>& children);

// The bounds of a child with those anchors after its parent's client area grew by dx, dy (or
// shrank, for negative ones). On each axis: anchored at both sides it stretches, at the far
// side only it moves, at the near side only it stays, at neither it moves by half the change
// (rounded toward zero), keeping its place in the middle.
Bounds FollowAnchors(const Bounds& bounds, TAnchors anchors, int dx, int dy);

// The outer size of a container that fits its children: the right and bottom edges furthest
// out of its visible children that are not aligned (at least 0), plus the alignment inset and
// the container's frame (its outer size less its client size). None when no child counts.
struct Size {
    int Width = 0;
    int Height = 0;
};
std::optional<Size> FitChildren(const std::vector<ChildBounds>& children, int inset, const Size& frame);
