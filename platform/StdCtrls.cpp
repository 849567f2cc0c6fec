// Labels.
#include "platform/StdCtrls.h"

#include "platform/FormLoader.h"
#include "platform/HighContrast.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace {

int Advance(const ABC& c)
{
    return c.abcA + int(c.abcB) + c.abcC;
}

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
                                             : Advance(c));
    }
    return advances;
}

// Whether the font keeps every character's ink apart from the next one's.
bool InkApart(const std::vector<ABC>& chars)
{
    bool inked = false;
    int space = 0;  // from the last ink seen
    for (const ABC& c : chars) {
        if (c.abcB == 0) {
            space += Advance(c);
            continue;
        }
        if (inked && space + c.abcA < 1)
            return false;
        inked = true;
        space = c.abcC;
    }
    return true;
}

// Gives room (more or, below 0, less) to the gaps: more shared evenly among those that may give,
// or all where none may; less taken from those first and then from all, a pixel from each in
// turn, none below its least. Returns what could not be taken (0 or less).
int Spread(std::vector<int>& gaps, const std::vector<int>& least, const std::vector<bool>& gives, int room)
{
    std::vector<std::size_t> giving;
    for (std::size_t k = 0; k < gaps.size(); ++k)
        if (gives[k])
            giving.push_back(k);
    std::vector<std::size_t> all(gaps.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = k;
    if (room > 0) {
        const std::vector<std::size_t>& to = giving.empty() ? all : giving;
        for (std::size_t i = 0; i < to.size(); ++i)
            gaps[to[i]] += int(room * long(i + 1) / long(to.size()) - room * long(i) / long(to.size()));
        return 0;
    }
    for (const std::vector<std::size_t>* from : {&giving, &all}) {
        bool took = true;
        while (room < 0 && took) {
            took = false;
            for (std::size_t k : *from)
                if (room < 0 && gaps[k] > least[k]) {
                    --gaps[k];
                    ++room;
                    took = true;
                }
        }
    }
    return room;
}

// Where font sets each character's ink in text, drawn from 0 on one line: from and to
// (exclusive; equal for a character without ink). As GDI sets it, or, with apart where that joins
// two characters, as fitted into its own width. Kept for the texts last asked for: a label at
// another scale asks at every paint for the design's setting of its caption.
struct TDesignInk {
    std::vector<int> From, To;
};
template <class TFit>
const TDesignInk& DesignInkIn(const TFont& font, const AnsiString& text, bool apart, TFit fit)
{
    using TKey = std::tuple<AnsiString, int, TFontStyles, int, bool, AnsiString>;
    static std::map<TKey, TDesignInk> known;
    const TKey key(font.GetName(), font.GetHeight(), font.GetStyle(), font.GetCharset(), apart, text);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    if (known.size() >= 1024)
        known.clear();
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(font);
    std::vector<ABC> inks = canvas.InkWidths(text);
    TDesignInk ink;
    if (apart && !InkApart(inks)) {
        const std::vector<int> advances = fit(canvas, int(canvas.TextExtent(text).cx));
        inks = canvas.InkWidths(text);  // in the fitted font
        for (std::size_t i = 0, pen = 0; i < text.size(); pen += advances[i], ++i) {
            ink.From.push_back(int(pen) + (inks[i].abcB > 0 ? inks[i].abcA : 0));
            ink.To.push_back(ink.From.back() + int(inks[i].abcB));
        }
    } else {
        const std::vector<int> ends = canvas.InkEnds(text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            ink.To.push_back(inks[i].abcB > 0 ? ends[i] : 0);
            ink.From.push_back(ink.To.back() - int(inks[i].abcB));
        }
    }
    return known.emplace(key, std::move(ink)).first->second;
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

void TLabel::Click()
{
    if (OnClick)
        FVisited = true;
    TGraphicControl::Click();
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

int TLabel::FitWidthFor(const AnsiString& text) const
{
    const int width = TextWidth(text);
    if (GetDpi() == DesignDpi)
        return width;
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const int gap = FitGap(canvas);
    canvas.Font.SetHeight(GetDesignFontHeight());
    const int designWidth = MeasureText(canvas, text).right;
    const int box = ScaleValue(FDesign.Left + designWidth) - ScaleValue(FDesign.Left);
    return std::min(width, box + gap);
}

int TLabel::FitGap(TCanvas& canvas)
{
    return std::max(1, int(canvas.TextMetrics().tmAveCharWidth) / 8);
}

// A label set character by character at another scale grows to hold its ink.
void TLabel::AdjustSize()
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const RECT r = MeasureCaption(canvas);
    int width = FWordWrap ? GetWidth() : int(r.right);
    if (!FWordWrap && GetDpi() != DesignDpi)
        width = std::max(width, Setting(canvas).InkEnd);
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
    // In high contrast a label's text is the system's text on a face, a link the link colour.
    if (HighContrastOn())
        canvas.Font.SetColor(OnClick ? clHotLight : clBtnText);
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
    const TSetting setting = FWordWrap ? TSetting{} : Setting(canvas);
    // A single line's underline is drawn apart, under its ink only: GDI's spans the advances, from
    // before the first letter to past the last.
    const bool underlined = !FWordWrap && (canvas.Font.GetStyle() & fsUnderline) != 0;
    if (underlined)
        canvas.Font.SetStyle(canvas.Font.GetStyle() & ~TFontStyles(fsUnderline));
    if (setting.ByCharacter)
        canvas.TextOut(r.left + setting.X, r.top + setting.Y, GetCaption(), setting.Advances, r);
    else
        canvas.TextRect(r, GetCaption(), TextFlags());
    if (!underlined || GetCaption().empty())
        return;
    const std::vector<ABC> inks = canvas.InkWidths(GetCaption());
    std::size_t first = 0;
    while (first + 1 < inks.size() && inks[first].abcB == 0)
        ++first;
    int from = inks[first].abcA, to = 0;
    if (setting.ByCharacter) {
        for (std::size_t i = 0; i < first; ++i)
            from += setting.Advances[i];
        from += setting.X;
        to = setting.InkEnd;
    } else {
        for (std::size_t i = 0; i < first; ++i)
            from += Advance(inks[i]);
        const std::vector<int> ends = canvas.InkEnds(GetCaption());
        to = *std::max_element(ends.begin(), ends.end());
    }
    canvas.Font.SetStyle(canvas.Font.GetStyle() | fsUnderline);
    const RECT rows = canvas.UnderlineRows();
    RECT line{r.left + from, r.top + setting.Y + rows.top, r.left + to, r.top + setting.Y + rows.bottom};
    IntersectRect(&line, &line, &r);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = canvas.Font.GetColor();
    canvas.FillRect(line);
}

TLabel::TSetting TLabel::Setting(TCanvas& canvas) const
{
    const bool scaled = GetDpi() != DesignDpi;
    if (FFitWidth <= 0)
        return scaled ? ScaledCondensed(canvas, false) : TSetting{};
    if (scaled) {
        TSetting setting = ScaledCondensed(canvas, true);
        if (setting.InkEnd <= FFitWidth)
            return setting;
    } else if (MeasureCaption(canvas).right <= FFitWidth && InkApart(canvas.InkWidths(GetCaption()))) {
        return {};
    }
    return Fitted(canvas, GetCaption(), FFitWidth);
}

TLabel::TSetting TLabel::ScaledCondensed(TCanvas& canvas, bool apart) const
{
    TSetting setting = ScaledSetting(canvas, apart);
    const int average = canvas.TextMetrics().tmAveCharWidth;
    for (int width = average - 1; !setting.Fits && width >= std::max(1, (average * 3 + 4) / 5); --width) {
        canvas.Font.SetWidth(width);
        setting = ScaledSetting(canvas, apart);
    }
    return setting;
}

// The design's setting is the font's own at 96 dpi. Labels side by side keep the gaps between
// them, since every ink's place is scaled in the parent, from the same origin.
TLabel::TSetting TLabel::ScaledSetting(TCanvas& canvas, bool apart) const
{
    const AnsiString& text = GetCaption();
    const int n = int(text.size());
    const std::vector<ABC> inks = canvas.InkWidths(text);
    const int floor = FitGap(canvas);
    TFont own;
    own.Assign(canvas.Font);
    TFont font;
    font.Assign(own);
    font.SetHeight(GetDesignFontHeight());
    font.SetWidth(0);
    const TDesignInk& design = DesignInkIn(
        font, text, apart, [&](TCanvas& measuring, int width) { return Fitted(measuring, text, width).Advances; });
    canvas.Font.Assign(own);  // the canvas may be the measuring one

    // Where the design puts each character's ink in the parent, and which characters show ink.
    std::vector<int> from(n), to(n);
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
        from[i] = FDesign.Left + design.From[i];
        to[i] = FDesign.Left + design.To[i];
        if (to[i] > from[i] && inks[i].abcB > 0)
            shown.push_back(i);
    }
    TSetting setting;
    setting.ByCharacter = true;
    if (shown.empty()) {
        for (const ABC& c : inks)
            setting.Advances.push_back(Advance(c));
        return setting;
    }
    const int origin = ScaleValue(FDesign.Left);
    int start = ScaleValue(from[shown.front()]) - origin;
    int room = ScaleValue(to[shown.back()]) - origin - start;
    const std::size_t gapCount = shown.size() - 1;
    std::vector<int> gaps(gapCount), least(gapCount);
    std::vector<bool> gives(gapCount);
    for (std::size_t k = 0; k < gapCount; ++k) {
        const int p = shown[k], q = shown[k + 1];
        const int wanted = ScaleValue(from[q] - to[p]);
        int natural = inks[p].abcC + inks[q].abcA;  // as the font sets the two at this size
        for (int i = p + 1; i < q; ++i)
            natural += Advance(inks[i]);
        least[k] = apart ? floor : std::min(floor, std::max(wanted, natural));
        gaps[k] = std::max(wanted, least[k]);
        gives[k] = q == p + 1 && std::isalnum(static_cast<unsigned char>(text[p])) &&
            std::isalnum(static_cast<unsigned char>(text[q]));
        room -= gaps[k];
    }
    for (int i : shown)
        room -= int(inks[i].abcB);
    if (gapCount == 0)
        start += room / 2;  // one character: centred on the design's place
    else
        room = Spread(gaps, least, gives, room);
    setting.Fits = room >= 0;

    std::vector<int> pens(n);
    int ink = start;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        pens[shown[k]] = ink - inks[shown[k]].abcA;
        ink += int(inks[shown[k]].abcB) + (k < gapCount ? gaps[k] : 0);
    }
    for (int i = shown.front() - 1; i >= 0; --i)
        pens[i] = pens[i + 1] - Advance(inks[i]);
    for (int i = shown.front() + 1; i < n; ++i)
        if (inks[i].abcB == 0 || design.To[i] == design.From[i])
            pens[i] = pens[i - 1] + Advance(inks[i - 1]);
    setting.X = pens[0];
    for (int i = 0; i + 1 < n; ++i)
        setting.Advances.push_back(pens[i + 1] - pens[i]);
    // The pen ends at the last ink: an underline runs no further than the text.
    setting.Advances.push_back(shown.back() == n - 1 ? inks[n - 1].abcA + int(inks[n - 1].abcB) : Advance(inks[n - 1]));
    setting.InkEnd = ink;
    return setting;
}

// Condensing the glyphs themselves makes them harder to read than narrowing the space between
// them, so that goes first, and a smaller font last. The gap kept between two characters' ink
// grows with the font: 1 pixel at 8 pt and 96 dpi, 2 at 24 pt; as much is kept free at the right,
// before whatever follows the label. GDI narrows the glyphs of an outline font to the average
// character width asked for. A smaller font keeps the baseline.
TLabel::TSetting TLabel::Fitted(TCanvas& canvas, const AnsiString& text, int fitWidth)
{
    const int height = canvas.Font.GetHeight();
    const int ascent = canvas.TextMetrics().tmAscent;
    TSetting setting;
    setting.ByCharacter = true;
    const int gap = FitGap(canvas);  // kept in a smaller font: faint edges a pixel apart would join
    bool fits = false;
    const int smallest = std::max(1, std::abs(height) / 3);
    for (int size = std::abs(height); size >= smallest && !fits; size -= std::max(1, size / 10)) {
        canvas.Font.SetWidth(0);
        canvas.Font.SetHeight(height < 0 ? -size : size);
        const int average = canvas.TextMetrics().tmAveCharWidth;
        const int narrowest = std::max(1, (average * 3 + 4) / 5);
        int chosen = narrowest;
        for (int width = average; width > narrowest; --width) {
            canvas.Font.SetWidth(width == average ? 0 : width);
            bool wide = false;
            FitAdvances(canvas.InkWidths(text), gap, fitWidth - gap, wide);
            if (wide) {
                chosen = width;
                break;
            }
        }
        canvas.Font.SetWidth(chosen == average ? 0 : chosen);
        setting.Advances = FitAdvances(canvas.InkWidths(text), gap, fitWidth - gap, fits);
    }
    // Too long to fit readably at a third of the size, it is set closest there, cut off at the right.
    setting.Y = ascent - canvas.TextMetrics().tmAscent;
    const std::vector<ABC> inks = canvas.InkWidths(text);
    for (std::size_t i = 0; i + 1 < inks.size(); ++i)
        setting.InkEnd += setting.Advances[i];
    if (!inks.empty())
        setting.InkEnd += inks.back().abcA + int(inks.back().abcB);
    return setting;
}
