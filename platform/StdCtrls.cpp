// Labels.
#include "platform/StdCtrls.h"

#include "platform/FormLoader.h"

#include <algorithm>

namespace {
[[maybe_unused]] const TClassInfo& Registered = TLabel::ClassInfo();
}

const TClassInfo& TLabel::ClassInfo()
{
    static const TClassInfo info("TLabel", [](TComponent* owner) { return new TLabel(owner); },
                                 [](TClassInfo& i) {
        AddControlProperties(i);
        AddTextProperties(i);
        i.Add<TLabel>("Transparent", [](TLabel& l, const TLayoutValue& v) { l.SetTransparent(v.AsBoolean()); });
        i.Add<TLabel>("WordWrap", [](TLabel& l, const TLayoutValue& v) { l.SetWordWrap(v.AsBoolean()); });
        i.Add<TLabel>("Layout", [](TLabel& l, const TLayoutValue& v) {
            l.SetLayout(TTextLayout(v.AsEnum({{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}})));
        });
    });
    return info;
}

TLabel::TLabel(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    RequestAdjustSize();
    Invalidate();
}

void TLabel::SetFitWidth(int value)
{
    FFitWidth = value;
    RequestAdjustSize();
    Invalidate();
}

int TLabel::TextWidth(const AnsiString& text) const
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    return MeasureText(canvas, text).right;
}

UINT TLabel::TextFlags() const
{
    return DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : 0);
}

RECT TLabel::MeasureText(TCanvas& canvas, const AnsiString& text) const
{
    // An empty caption still takes one line's height.
    RECT r{0, 0, FWordWrap ? GetWidth() : 0, 0};
    canvas.TextRect(r, text.empty() ? AnsiString(" ") : text, TextFlags() | DT_CALCRECT);
    return r;
}

RECT TLabel::MeasureCaption(TCanvas& canvas) const
{
    return MeasureText(canvas, GetCaption());
}

void TLabel::AdjustSize()
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const RECT r = MeasureCaption(canvas);
    int width = FWordWrap ? GetWidth() : int(r.right);
    if (!FWordWrap && FFitWidth > 0)
        width = std::min(width, FFitWidth);
    SetBounds(GetLeft(), GetTop(), width, r.bottom);
}

void TLabel::Paint()
{
    TCanvas& canvas = GetCanvas();
    const RECT client = GetClientRect();
    if (!FTransparent) {
        canvas.Brush.Color = GetColor();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(client);
    }
    canvas.Font.Assign(GetFont());
    if (!GetEnabled())
        canvas.Font.SetColor(clGrayText);
    canvas.Brush.Style = bsClear;
    RECT r = client;
    if (FLayout != tlTop) {
        RECT measured = client;
        canvas.TextRect(measured, GetCaption(), TextFlags() | DT_CALCRECT);
        const int free = (client.bottom - client.top) - (measured.bottom - measured.top);
        r.top += FLayout == tlCenter ? free / 2 : free;
    }
    if (!FWordWrap && FFitWidth > 0)
        Condense(canvas);
    canvas.TextRect(r, GetCaption(), TextFlags());
}

// The font's average character width is cut by the ratio of the widths as a first guess (GDI
// scales the glyphs of an outline font to it), then stepped down while the text is still too wide.
void TLabel::Condense(TCanvas& canvas) const
{
    const int natural = MeasureCaption(canvas).right;
    if (natural <= FFitWidth)
        return;
    int average = std::max(1, int(canvas.TextMetrics().tmAveCharWidth * FFitWidth / natural));
    canvas.Font.SetWidth(average);
    while (average > 1 && MeasureCaption(canvas).right > FFitWidth)
        canvas.Font.SetWidth(--average);
}
