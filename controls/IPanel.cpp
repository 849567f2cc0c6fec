// Image panel: bevel rings, picture placement and the repaint rules of its setters.
#include "controls/IPanel.h"

#include "platform/FormLoader.h"
#include "platform/HighContrast.h"

#include <algorithm>
#include <utility>

namespace {

// Left-and-top colour, then right-and-bottom colour, of a ring of that style.
std::pair<TColor, TColor> RingColours(TIPBevelStyle style)
{
    switch (style) {
    case tipRaised: return {clBtnHighlight, cl3DDkShadow};
    case tipLowered: return {cl3DDkShadow, clBtnHighlight};
    default: return {clBtnFace, clBtnFace};
    }
}

// A ring of that style, inset pixels inside the w x h panel: width one-pixel rings side by side.
void DrawRing(TCanvas& canvas, int inset, int width, int w, int h, TIPBevelStyle style)
{
    const auto colours = RingColours(style);
    // A repaint of a child's box inside the ring (the running digits) need not draw it.
    const RECT clip = canvas.GetClipRect();
    const int innermost = inset + width - 1;
    if (clip.left > innermost && clip.top > innermost && clip.right <= w - 1 - innermost &&
        clip.bottom <= h - 1 - innermost)
        return;
    for (int k = inset; k <= innermost; ++k) {
        const int l = k, t = k, r = w - 1 - k, b = h - 1 - k;
        canvas.MoveTo(l, b);
        canvas.Pen.Color = colours.first;
        canvas.LineTo(l, t);
        canvas.LineTo(r, t);
        canvas.Pen.Color = colours.second;
        canvas.LineTo(r, b);
        canvas.LineTo(l, b);
    }
}

TIPBevelStyle BevelValue(const TLayoutValue& v)
{
    return TIPBevelStyle(v.AsEnum({{"tipNone", tipNone}, {"tipRaised", tipRaised}, {"tipLowered", tipLowered}}));
}

}

const TClassInfo& TIPanel::ClassInfo()
{
    static const TClassInfo info(
        "TIPanel", [](TComponent* owner) { return new TIPanel(owner); },
        [](TClassInfo& i) {
            AddControlProperties(i);
            i.Add<TIPanel>("Bitmap", [](TIPanel& p, const TLayoutValue& v) {
                TBitmap picture;
                v.LoadPicture(picture);
                p.SetBitmap(&picture);
            });
            i.Add<TIPanel>("DrawingStyle", [](TIPanel& p, const TLayoutValue& v) {
                p.SetImageStyle(
                    TImageDrawStyle(v.AsEnum({{"ipSingle", ipSingle}, {"ipStretch", ipStretch}, {"ipTile", ipTile}})));
            });
            i.Add<TIPanel>("XPosition", [](TIPanel& p, const TLayoutValue& v) { p.SetXPos(v.AsInteger()); });
            i.Add<TIPanel>("YPosition", [](TIPanel& p, const TLayoutValue& v) { p.SetYPos(v.AsInteger()); });
            i.Add<TIPanel>("OwnerDrawOnly", [](TIPanel& p, const TLayoutValue& v) { p.OwnerDrawOnly = v.AsBoolean(); });
            i.Add<TIPanel>("BevelInner",
                           [](TIPanel& p, const TLayoutValue& v) { p.SetInnerBorderStyle(BevelValue(v)); });
            i.Add<TIPanel>("BevelOuter",
                           [](TIPanel& p, const TLayoutValue& v) { p.SetOuterBorderStyle(BevelValue(v)); });
            i.Add<TIPanel>("OnPaint", [](TIPanel& p, const TLayoutValue& v) { p.OnPaint = v.AsEvent(); });
        });
    return info;
}

TIPanel::TIPanel(TComponent* Owner) : TCustomPanel(Owner)
{
    SetWidth(100);
    SetHeight(36);
}

void TIPanel::SetBitmap(const TBitmap* value)
{
    FBitmap.Assign(value);
    FBitmap.MatchDpi(GetDpi());
    Repaint();
}

void TIPanel::DpiChanged()
{
    FBitmap.MatchDpi(GetDpi());
    Invalidate();
}

void TIPanel::Paint()
{
    if (!OwnerDrawOnly)
        PaintIt();
    if (OnPaint)
        OnPaint(this);
}

void TIPanel::PaintIt()
{
    DrawOnWindow([this] { DrawBevelsAndPicture(); });
}

void TIPanel::DrawBevelsAndPicture()
{
    TCanvas& canvas = GetCanvas();
    const int w = GetWidth();
    const int h = GetHeight();
    const int line = GetLineWidth();
    RECT r{0, 0, w, h};
    canvas.Pen.Width = 1;

    // An inner ring always has an outer one around it, in the face colour when it has no style.
    if (FBevelOuter != tipNone || FBevelInner != tipNone) {
        DrawRing(canvas, 0, line, w, h, FBevelOuter);
        InflateRect(&r, -line, -line);
    }
    if (FBevelInner != tipNone) {
        DrawRing(canvas, line, line, w, h, FBevelInner);
        InflateRect(&r, -line, -line);
    }

    auto fillFace = [&canvas, &r] {
        canvas.Brush.Color = clBtnFace;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(r);
    };
    // Empty() also covers a picture of zero width or height, which could never be tiled. In high
    // contrast the face colour takes the picture's place, so that texts stand on the user's colour.
    if (FBitmap.Empty() || HighContrastOn()) {
        fillFace();
        return;
    }

    // Blocks are copied straight from the picture: painting never changes it, and a copy of it
    // per paint would cost more than the rest of the paint together. Each is a BitBlt with
    // SRCCOPY (DrawTransparent with clNone), which leaves the picture at the depth it is held in.
    auto copyBlock = [&canvas, this](int x, int y, int w, int h) {
        canvas.DrawTransparent(x, y, FBitmap, RECT{0, 0, w, h}, clNone);
    };
    const int bw = FBitmap.GetWidth();
    const int bh = FBitmap.GetHeight();
    switch (FDrawingStyle) {
    case ipSingle: {
        fillFace();
        const int x = r.left + FXPosition;
        const int y = r.top + FYPosition;
        const int cw = std::min(bw, int(r.right) - x);
        const int ch = std::min(bh, int(r.bottom) - y);
        if (cw > 0 && ch > 0)
            copyBlock(x, y, cw, ch);
        break;
    }
    case ipStretch: canvas.StretchDraw(r, FBitmap); break;
    case ipTile:
        for (int y = r.top; y < r.bottom; y += bh)
            for (int x = r.left; x < r.right; x += bw) {
                const int tw = x < r.right - bw ? bw : r.right - x;
                const int th = y < r.bottom - bh ? bh : r.bottom - y;
                copyBlock(x, y, tw, th);
            }
        break;
    }
}
