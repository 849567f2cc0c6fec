// Labels.
#include "platform/StdCtrls.h"

#include "platform/FormLoader.h"

#include <algorithm>
#include <vector>

namespace {
[[maybe_unused]] const TClassInfo& Registered = TLabel::ClassInfo();

// The advances that set characters of these ink widths side by side, the first from 0, with the space
// between one's ink and the next's narrowed evenly from what the font gives until the last ink
// ends by limit, but never below gap. fits tells whether it does; where not, they are the closest.
std::vector<int> FitAdvances(const std::vector<ABC>& chars, int gap, int limit, bool& fits)
{
    std::vector<int> spaces;  // from one character's ink to the next's, as the font sets them
    int ink = chars.empty() ? 0 : chars[0].abcA + int(chars[0].abcB);
    int widest = 0;
    for (std::size_t i = 1; i < chars.size(); ++i) {
        spaces.push_back(chars[i - 1].abcC + chars[i].abcA);
        widest = std::max(widest, spaces.back());
        ink += int(chars[i].abcB);
    }
    int cut = 0;
    const auto width = [&] {
        int w = ink;
        for (int space : spaces)
            w += std::max(gap, space - cut);
        return w;
    };
    while (width() > limit && cut < widest - gap)
        ++cut;
    fits = width() <= limit;
    std::vector<int> advances;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const ABC& c = chars[i];
        advances.push_back(i < spaces.size() ? c.abcA + int(c.abcB) + std::max(gap, spaces[i] - cut) - chars[i + 1].abcA
                                             : c.abcA + int(c.abcB) + c.abcC);
    }
    return advances;
}
}

const TClassInfo& TLabel::ClassInfo()
{
    static const TClassInfo info(
        "TLabel", [](TComponent* owner) { return new TLabel(owner); },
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
    if (!FWordWrap && FFitWidth > 0 && MeasureCaption(canvas).right > FFitWidth)
        DrawFitted(canvas, r);
    else
        canvas.TextRect(r, GetCaption(), TextFlags());
}

// Condensing the glyphs themselves makes them harder to read than narrowing the space between
// them, so that goes first. The gap kept between two characters' ink grows with the font: 1
// pixel at 8 pt and 96 dpi, 2 at 24 pt; as much is kept free at the right, before whatever
// follows the label. GDI narrows the glyphs of an outline font to the average character width
// asked for.
void TLabel::DrawFitted(TCanvas& canvas, const RECT& r) const
{
    const AnsiString& text = GetCaption();
    const int average = canvas.TextMetrics().tmAveCharWidth;
    const int gap = std::max(1, average / 8);
    const int narrowest = std::max(1, (average * 3 + 4) / 5);
    // Too long to fit readably, it ends in the narrowest font, set closest, cut off at the right.
    std::vector<int> advances;
    bool fits = false;
    for (int width = average; width >= narrowest && !fits; --width) {
        canvas.Font.SetWidth(width == average ? 0 : width);
        advances = FitAdvances(canvas.InkWidths(text), gap, FFitWidth - gap, fits);
    }
    canvas.TextOut(r.left, r.top, text, advances, r);
}
