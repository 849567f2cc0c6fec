// Speed buttons: press, hover and click from the parent's mouse routing; frame, glyph and caption.
#include "platform/Buttons.h"

#include "platform/FormLoader.h"

#include <algorithm>

namespace {
// Keeps the state of a speed button in three flags, held, inside and hovered, which the mouse
// methods set and Paint reads. The parent calls the mouse methods, and each change invalidates the
// button, so the new look comes with the next paint. The click itself is left to the base class,
// which gets every press and release too. The glyph is matched again whenever the picture, the
// image count or the DPI changes. Properties stored in a form arrive through the class table and
// go through the same setters as values set in code.
[[maybe_unused]] const TClassInfo& Registered = TSpeedButton::ClassInfo();

// Room between the glyph and the caption, and how far a press pushes them, at the design DPI.
constexpr int GlyphSpacing = 4;
constexpr int PressedOffset = 1;
}

// The table is built on the first call and the same object is returned afterwards, so references
// to it stay valid.
const TClassInfo& TSpeedButton::ClassInfo()
{
    static const TClassInfo info(
        "TSpeedButton", [](TComponent* owner) { return new TSpeedButton(owner); },
        [](TClassInfo& i) {
            AddControlProperties(i);
            AddTextProperties(i);
            i.Add<TSpeedButton>("Flat", [](TSpeedButton& b, const TLayoutValue& v) { b.SetFlat(v.AsBoolean()); });
            i.Add<TSpeedButton>("Glyph", [](TSpeedButton& b, const TLayoutValue& v) {
                TBitmap glyph;
                v.LoadPicture(glyph);
                b.SetGlyph(&glyph);
            });
            i.Add<TSpeedButton>("NumGlyphs",
                                [](TSpeedButton& b, const TLayoutValue& v) { b.SetNumGlyphs(v.AsInteger()); });
            i.Add<TSpeedButton>("CaptionOutline",
                                [](TSpeedButton& b, const TLayoutValue& v) { b.SetCaptionOutline(v.AsColor()); });
        });
    return info;
}

TSpeedButton::TSpeedButton(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetGlyph(const TBitmap* value)
{
    FGlyph.Assign(value);
    // Matching needs the image count. A count that arrives after the picture is still honoured,
    // because SetNumGlyphs matches again.
    FGlyph.MatchDpi(GetDpi(), FNumGlyphs);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // The lower bound keeps the division by FNumGlyphs in painting from meeting zero: 0 becomes 1,
    // and 7 becomes 4.
    FNumGlyphs = std::clamp(value, 1, 4);
    FGlyph.MatchDpi(GetDpi(), FNumGlyphs);
    Invalidate();
}

void TSpeedButton::DpiChanged()
{
    FGlyph.MatchDpi(GetDpi(), FNumGlyphs);
    Invalidate();
}

void TSpeedButton::MouseDown(int x, int y)
{
    TGraphicControl::MouseDown(x, y);
    FHeld = true;
    FInside = true;
    Invalidate();
}

// A held button pops up when the pointer leaves it and sinks again when it returns. Only a
// crossing of the edge repaints.
void TSpeedButton::MouseMove(int x, int y)
{
    if (!FHeld)
        return;
    const RECT client = GetClientRect();
    const bool inside = PtInRect(&client, POINT{x, y}) != FALSE;
    if (inside != FInside) {
        FInside = inside;
        Invalidate();
    }
}

// The flags are cleared before the base call because that may run the click handler: the button is
// then already up while a dialog stands open.
void TSpeedButton::MouseUp(int x, int y)
{
    FHeld = false;
    FInside = false;
    Invalidate();
    TGraphicControl::MouseUp(x, y);  // clicks when released inside
}

void TSpeedButton::MouseCancel()
{
    TGraphicControl::MouseCancel();
    FHeld = false;
    FInside = false;
    Invalidate();
}

void TSpeedButton::MouseEnter()
{
    FHovered = true;
    Invalidate();
}

void TSpeedButton::MouseLeave()
{
    FHovered = false;
    Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas& canvas = GetCanvas();
    const bool down = IsPressed();
    PaintFace(canvas, down);
    PaintGlyphAndCaption(canvas, down);
}

// A flat button fills nothing, so the parent's background shows through; it gets a frame only
// while pressed, or hovered and enabled.
void TSpeedButton::PaintFace(TCanvas& canvas, bool down)
{
    RECT r = GetClientRect();
    if (!FFlat) {
        canvas.Brush.Color = GetColor();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(r);
        DrawEdgeLines(canvas, r, down ? EDGE_SUNKEN : EDGE_RAISED, GetLineWidth());
    } else if (down) {
        DrawEdgeLines(canvas, r, BDR_SUNKENOUTER, GetLineWidth());
    } else if (FHovered && GetEnabled()) {
        DrawEdgeLines(canvas, r, BDR_RAISEDINNER, GetLineWidth());
    }
}

// Glyph and caption side by side, centred together; pushed down-right when pressed.
void TSpeedButton::PaintGlyphAndCaption(TCanvas& canvas, bool down)
{
    const int glyphWidth = FGlyph.Empty() ? 0 : FGlyph.GetWidth() / FNumGlyphs;
    const int glyphHeight = FGlyph.Empty() ? 0 : FGlyph.GetHeight();
    canvas.Font.Assign(GetFont());
    const AnsiString caption = GetCaption();
    const SIZE text = caption.empty() ? SIZE{0, 0} : canvas.TextExtent(caption);
    const int spacing = glyphWidth > 0 && text.cx > 0 ? ScaleValue(GlyphSpacing) : 0;
    const int offset = down ? ScaleValue(PressedOffset) : 0;
    // A 16-pixel glyph, spacing 4 and a 40-pixel caption take 60; on a button 100 wide they start
    // at 20, or at 21 when pressed by 1.
    int x = (GetWidth() - (glyphWidth + spacing + text.cx)) / 2 + offset;
    if (glyphWidth > 0) {
        // A disabled button uses the second image if there is one, otherwise the first. With
        // images 16 wide, index 1 covers 16 to 32.
        const int index = GetEnabled() || FNumGlyphs < 2 ? 0 : 1;
        const RECT src{index * glyphWidth, 0, (index + 1) * glyphWidth, glyphHeight};
        const TColor transparent = FGlyph.GetCanvas().GetPixel(0, glyphHeight - 1);
        canvas.DrawTransparent(x, (GetHeight() - glyphHeight) / 2 + offset, FGlyph, src, transparent);
        x += glyphWidth + spacing;
    }
    if (text.cx > 0)
        PaintCaption(canvas, caption, x, (GetHeight() - text.cy) / 2 + offset);
}

// Disabled, the caption is embossed; enabled, it is drawn over its outline when it has one.
void TSpeedButton::PaintCaption(TCanvas& canvas, const AnsiString& caption, int x, int y)
{
    canvas.Brush.Style = bsClear;
    // The highlight copy lies one line width down and right; the last TextOut then puts the
    // shadow-coloured text over it.
    if (!GetEnabled()) {
        canvas.Font.SetColor(clBtnHighlight);
        canvas.TextOut(x + GetLineWidth(), y + GetLineWidth(), caption);
        canvas.Font.SetColor(clBtnShadow);
    } else if (FCaptionOutline != clNone) {
        const TColor colour = canvas.Font.GetColor();
        canvas.Font.SetColor(FCaptionOutline);
        const int n = GetLineWidth();
        // The caption is drawn at each offset around its place: 8 copies for a line width of 1, 24
        // for 2. The font's own colour must be back before the final TextOut.
        for (int dy = -n; dy <= n; ++dy)
            for (int dx = -n; dx <= n; ++dx)
                if (dx != 0 || dy != 0)
                    canvas.TextOut(x + dx, y + dy, caption);
        canvas.Font.SetColor(colour);
    }
    canvas.TextOut(x, y, caption);
}
