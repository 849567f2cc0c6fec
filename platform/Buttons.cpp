// Speed buttons: press, hover and click from the parent's mouse routing; frame, glyph and caption.
#include "platform/Buttons.h"

#include "platform/FormLoader.h"
#include "platform/HighContrast.h"

#include <algorithm>

namespace {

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
    MatchGlyphToDpi();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    FNumGlyphs = std::clamp(value, 1, 4);
    MatchGlyphToDpi();
}

void TSpeedButton::DpiChanged()
{
    MatchGlyphToDpi();
}

// The art of every scale keys its background with the same colour, so the key read from the
// picture held now is the key of the art it scales from.
void TSpeedButton::MatchGlyphToDpi()
{
    if (!FGlyph.Empty())
        FGlyph.MatchDpi(GetDpi(), FNumGlyphs, TransparentColor());
    Invalidate();
}

TColor TSpeedButton::TransparentColor()
{
    return FGlyph.GetCanvas().GetPixel(0, FGlyph.GetHeight() - 1);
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
    // High contrast, read anew at each change of the setting, may call for the glyph's form in
    // the system's colours, or for its own back: matching is a comparison when nothing changed.
    if (!FGlyph.Empty())
        FGlyph.MatchDpi(GetDpi(), FNumGlyphs, TransparentColor());
    const int glyphWidth = FGlyph.Empty() ? 0 : FGlyph.GetWidth() / FNumGlyphs;
    const int glyphHeight = FGlyph.Empty() ? 0 : FGlyph.GetHeight();
    canvas.Font.Assign(GetFont());
    if (HighContrastOn())
        canvas.Font.SetColor(clBtnText);
    const AnsiString caption = GetCaption();
    const SIZE text = caption.empty() ? SIZE{0, 0} : canvas.TextExtent(caption);
    const int spacing = glyphWidth > 0 && text.cx > 0 ? ScaleValue(GlyphSpacing) : 0;
    const int offset = down ? ScaleValue(PressedOffset) : 0;
    int x = (GetWidth() - (glyphWidth + spacing + text.cx)) / 2 + offset;
    if (glyphWidth > 0) {
        const int index = GetEnabled() || FNumGlyphs < 2 ? 0 : 1;
        const RECT src{index * glyphWidth, 0, (index + 1) * glyphWidth, glyphHeight};
        canvas.DrawTransparent(x, (GetHeight() - glyphHeight) / 2 + offset, FGlyph, src, TransparentColor());
        x += glyphWidth + spacing;
    }
    if (text.cx > 0)
        PaintCaption(canvas, caption, x, (GetHeight() - text.cy) / 2 + offset);
}

// Disabled, the caption is embossed; enabled, it is drawn over its outline when it has one, but
// for high contrast, where it stands in the system's colours alone.
void TSpeedButton::PaintCaption(TCanvas& canvas, const AnsiString& caption, int x, int y)
{
    canvas.Brush.Style = bsClear;
    if (!GetEnabled()) {
        canvas.Font.SetColor(clBtnHighlight);
        canvas.TextOut(x + GetLineWidth(), y + GetLineWidth(), caption);
        canvas.Font.SetColor(clBtnShadow);
    } else if (FCaptionOutline != clNone && !HighContrastOn()) {
        PaintOutline(canvas, caption, x, y);
    }
    canvas.TextOut(x, y, caption);
}

// The outline is every pixel within a round pen one line wide (n + 1/2 pixels for a line of n)
// of a pixel the caption covers at least half: at one pixel the 3 x 3 ring of the strokes, and
// wider a band as round as the pen, solid, with no square corners and no half-tone fringe of
// its own to fill the letters' counters.
void TSpeedButton::PaintOutline(TCanvas& canvas, const AnsiString& caption, int x, int y)
{
    const int n = GetLineWidth();
    const SIZE size = canvas.TextExtent(caption);
    const TEXTMETRICA metrics = canvas.TextMetrics();
    const int w = size.cx + metrics.tmOverhang + 2 * n, h = size.cy + 2 * n;
    TBitmap strokes;
    strokes.SetSize(w, h);
    TCanvas& scratch = strokes.GetCanvas();
    scratch.Font.Assign(canvas.Font);
    scratch.Font.SetColor(clBlack);
    scratch.Brush.Style = bsClear;
    scratch.TextOut(n, n, caption);
    const std::uint32_t* pixels = strokes.GetPixels();
    std::vector<bool> covered(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < covered.size(); ++i)
        covered[i] = (pixels[i] >> 8 & 0xFF) < 128;  // white lightened by less than half

    auto inOutline = [&](int px, int py) {
        for (int dy = -n; dy <= n; ++dy)
            for (int dx = -n; dx <= n; ++dx) {
                const int u = px + dx, v = py + dy;
                if (dx * dx + dy * dy <= n * n + n && u >= 0 && v >= 0 && u < w && v < h &&
                    covered[std::size_t(v) * std::size_t(w) + std::size_t(u)])
                    return true;
            }
        return false;
    };
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FCaptionOutline;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w;) {
            if (!inOutline(px, py)) {
                ++px;
                continue;
            }
            const int start = px;
            while (px < w && inOutline(px, py))
                ++px;
            canvas.FillRect(RECT{x - n + start, y - n + py, x - n + px, y - n + py + 1});
        }
    canvas.Brush.Style = bsClear;
}
