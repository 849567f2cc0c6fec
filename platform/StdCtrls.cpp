// Labels.
#include "platform/StdCtrls.h"

#include "layout/TextSetting.h"
#include "platform/FormLoader.h"
#include "platform/HighContrast.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Unlimited = 1 << 20;

// The glyphs of text in the canvas's font as its ink is drawn (TCanvas::InkWidths).
std::vector<TGlyphSpan> GlyphsOf(TCanvas& canvas, const AnsiString& text, TInkLevel level = ilQuarter)
{
    std::vector<TGlyphSpan> glyphs;
    for (const ABC& c : canvas.InkWidths(text, level))
        glyphs.push_back(TGlyphSpan{c.abcA, int(c.abcB), c.abcC});
    return glyphs;
}

// The label's font set at height (0: its own), width (0: the face's) and, for a smaller font, solid:
// bold and unsmoothed, as thin antialiased strokes of a small font come out grey.
void SetFontAs(TFont& font, int height, int width, bool solid)
{
    if (height)
        font.SetHeight(height);
    font.SetWidth(width);
    if (solid) {
        font.SetStyle(font.GetStyle() | fsBold);
        font.SetSmoothed(false);
    }
}

// Whether the characters of text in the canvas's font, as the font sets them, keep their ink apart.
bool ApartAsSet(TCanvas& canvas, const AnsiString& text)
{
    const std::vector<int> spaces = InkSpaces(GlyphsOf(canvas, text), 0);
    return std::all_of(spaces.begin(), spaces.end(), [](int space) { return space >= 1; });
}

// The caption with its digits as 0s: captions of one form (a time, a lap) are set alike, as the
// font's digits share one advance.
AnsiString FormOf(const AnsiString& text)
{
    AnsiString form = text;
    for (char& c : form)
        if (std::isdigit(static_cast<unsigned char>(c)))
            c = '0';
    return form;
}

// The form's glyphs with each digit as one that leaves least room beside it (the least A and C of
// any digit, the widest advance): what keeps every caption of the form apart and inside its limit.
std::vector<TGlyphSpan> NarrowestSpaces(TCanvas& canvas, const AnsiString& form, TInkLevel level)
{
    std::vector<TGlyphSpan> glyphs = GlyphsOf(canvas, form, level);
    const std::vector<TGlyphSpan> digits = GlyphsOf(canvas, "0123456789", level);
    TGlyphSpan widest = digits[0];
    int advance = 0;
    for (const TGlyphSpan& d : digits) {
        advance = std::max(advance, d.Advance());
        if (d.B > 0) {
            widest.A = std::min(widest.A, d.A);
            widest.C = std::min(widest.C, d.C);
        }
    }
    widest.B = advance - widest.A - widest.C;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == '0')
            glyphs[i] = widest;
    return glyphs;
}

}  // namespace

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

TLabel::~TLabel()
{
    if (FReadsOnFrom)
        FReadsOnFrom->FReadOnBy = nullptr;
    if (FReadOnBy)
        FReadOnBy->FReadsOnFrom = nullptr;
}

void TLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    FSettingKept = false;
    RequestAdjustSize();
    Invalidate();
}

void TLabel::SetFitWidth(int value)
{
    FFitWidth = value;
    FSettingKept = FFormKept = false;
    ForgetReading();
    RequestAdjustSize();
    Invalidate();
}

void TLabel::SetFitText(const AnsiString& text)
{
    FFitText = text;
    SetFitWidth(FitWidthFor(text));
}

void TLabel::SetReadsOnFrom(TLabel* previous)
{
    if (FReadsOnFrom)
        FReadsOnFrom->FReadOnBy = nullptr;
    FReadsOnFrom = previous;
    if (previous)
        previous->FReadOnBy = this;
    FSettingKept = false;
    ForgetReading();
    Invalidate();
}

void TLabel::ForgetReading() const
{
    const TLabel* head = this;
    while (head->FReadsOnFrom)
        head = head->FReadsOnFrom;
    head->FReadingKept = false;
}

void TLabel::TextChanged()
{
    FSettingKept = false;
    TGraphicControl::TextChanged();
}

void TLabel::FontChanged()
{
    FSettingKept = FFormKept = false;
    ForgetReading();
    TGraphicControl::FontChanged();
}

void TLabel::BoundsChanged(const RECT& oldBounds)
{
    if (GetLeft() != oldBounds.left) {
        FSettingKept = FFormKept = false;
        ForgetReading();
    }
    TGraphicControl::BoundsChanged(oldBounds);
}

void TLabel::DpiChanged()
{
    FSettingKept = FFormKept = false;
    ForgetReading();
    if (!FFitText.empty())
        SetFitWidth(FitWidthFor(FFitText));
    TGraphicControl::DpiChanged();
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

// A label set at another scale, or read on from another, grows to hold its ink.
void TLabel::AdjustSize()
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const RECT r = MeasureCaption(canvas);
    int width = FWordWrap ? GetWidth() : int(r.right);
    if (!FWordWrap) {
        const TSetting& setting = CurrentSetting();
        if (!setting.Own)
            width = std::max(width, setting.InkEnd);
    }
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
    if (FWordWrap) {
        canvas.TextRect(r, GetCaption(), TextFlags());
        return;
    }
    const TSetting& setting = CurrentSetting();
    // The underline is drawn apart, under the ink only: GDI's spans the advances.
    const TFontStyles style = canvas.Font.GetStyle();
    canvas.Font.SetStyle(style & ~TFontStyles(fsUnderline));
    if (setting.Own) {
        canvas.TextRect(r, GetCaption(), TextFlags());
    } else {
        SetFontAs(canvas.Font, setting.Height, setting.Width, setting.Solid);
        canvas.TextOut(r.left + setting.X, r.top + setting.Y, GetCaption(), setting.Advances, r);
    }
    if (setting.UnderlineBottom > setting.UnderlineTop) {
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = canvas.Font.GetColor();
        RECT line{r.left + setting.InkFirst, r.top + setting.UnderlineTop, r.left + setting.InkEnd,
                  r.top + setting.UnderlineBottom};
        IntersectRect(&line, &line, &r);
        canvas.FillRect(line);
    }
}

// A reading at another scale is condensed as one: the widest font width (the same for each of its
// labels) at which each label's ink, tracked toward the design's spaces scaled and set on from
// the one before, stays inside its box. Found by its first label.
void TLabel::SetReading() const
{
    if (FReadsOnFrom || !FReadOnBy || FReadingKept || FSearchingReading)
        return;
    FReadingKept = true;
    std::vector<const TLabel*> reading;
    for (const TLabel* l = this; l; l = l->FReadOnBy)
        reading.push_back(l);
    for (const TLabel* l : reading) {
        l->FReadingWidth = 0;
        l->FReadingTracking = 0;
    }
    if (GetDpi() == DesignDpi)
        return;
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const int average = canvas.TextMetrics().tmAveCharWidth;
    const AnsiString caption = GetCaption();
    for (int width = average; width >= std::max(1, (average * 3 + 4) / 5); --width) {
        bool inside = true;
        for (const TLabel* l : reading) {
            TFlagScope searching(l->FSearchingReading);
            l->FReadingWidth = width == average ? 0 : width;
            l->FSettingKept = l->FFormKept = false;
            const TSetting& setting = l->CurrentSetting();
            // Whether it is inside follows from the caption's form, as the setting does.
            canvas.Font.Assign(l->GetFont());
            SetFontAs(canvas.Font, setting.Height, setting.Width, setting.Solid);
            const TInkSpan ink = InkSpanOf(GlyphsOf(canvas, FormOf(l->GetCaption())), l->FFormSetting.Tracking);
            canvas.Font.Assign(l->GetFont());
            canvas.Font.SetHeight(l->GetDesignFontHeight());
            const int extent = l->MeasureText(canvas, l->FFitText.empty() ? l->GetCaption() : l->FFitText).right;
            const int box = l->ScaleValue(l->FDesign.Left + extent) - l->ScaleValue(l->FDesign.Left);
            inside = inside && setting.X + ink.First >= 0 && setting.X + ink.End <= box;
            l->FReadingTracking = l == this ? l->FFormSetting.Tracking : 0;
        }
        if (inside)
            break;
    }
    for (const TLabel* l : reading)
        l->FSettingKept = l->FFormKept = false;
}

const TLabel::TSetting& TLabel::CurrentSetting() const
{
    for (const TLabel* head = this; head; head = head->FReadsOnFrom)
        head->SetReading();
    if (FSettingKept && FReadsOnFrom && FReadsOnFrom->InkEndInParent() != FSetting.PreviousEnd)
        FSettingKept = false;
    if (!FSettingKept) {
        FSetting = MakeSetting();
        FSettingKept = true;
    }
    return FSetting;
}

int TLabel::InkEndInParent() const
{
    const TSetting& setting = CurrentSetting();
    if (!setting.Own)
        return GetLeft() + setting.SeenEnd;
    // Read once for the kept setting: a label that reads on from this one asks at each of its paints.
    if (!FSetting.OwnSeenKnown) {
        TCanvas& canvas = MeasuringCanvas();
        canvas.Font.Assign(GetFont());
        FSetting.OwnSeenEnd = InkSpanOf(GlyphsOf(canvas, GetCaption(), ilSeen), 0).End;
        FSetting.OwnSeenKnown = true;
    }
    return GetLeft() + FSetting.OwnSeenEnd;
}

int TLabel::DesignInkEnd() const
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    canvas.Font.SetHeight(GetDesignFontHeight());
    canvas.Font.SetWidth(0);
    return InkSpanOf(GlyphsOf(canvas, FormOf(FFitText.empty() ? GetCaption() : FFitText), ilSeen), 0).End;
}

TLabel::TSetting TLabel::MakeSetting() const
{
    TSetting setting;
    const AnsiString& caption = GetCaption();
    const bool underlined = (GetFont().GetStyle() & fsUnderline) != 0;
    const bool scaled = GetDpi() != DesignDpi;
    if (FWordWrap)
        return setting;
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const AnsiString form = FormOf(caption);
    if (!scaled && FFitWidth <= 0) {
        // The design: as the font sets it; the ink's ends only for an underline.
        if (underlined) {
            const std::vector<TGlyphSpan> glyphs = GlyphsOf(canvas, caption);
            const std::vector<int> ends = canvas.InkEnds(caption);
            setting.InkFirst = InkSpanOf(glyphs, 0).First;
            setting.InkEnd = ends.empty() ? 0 : *std::max_element(ends.begin(), ends.end());
        }
    } else {
        // At the design's scale whether the font's own setting holds depends on the caption itself.
        const AnsiString key = scaled ? form : caption;
        if (!FFormKept || FFormSetting.Form != key) {
            FFormSetting = SetForm(canvas, form, FFitWidth);
            FFormSetting.Form = key;
            FFormKept = true;
        }
        const TFormSetting& chosen = FFormSetting;
        setting.Own = chosen.Own;
        setting.Height = chosen.Height;
        setting.Width = chosen.Width;
        setting.Solid = chosen.Solid;
        setting.Y = chosen.Y;
        canvas.Font.Assign(GetFont());
        SetFontAs(canvas.Font, chosen.Height, chosen.Width, chosen.Solid);
        const std::vector<TGlyphSpan> glyphs = GlyphsOf(canvas, caption);
        const TInkSpan span = InkSpanOf(glyphs, chosen.Tracking);
        setting.Advances = TrackedAdvances(glyphs, chosen.Tracking);
        // A label with a limit opens any characters the font joins, where its ink then still ends
        // by the limit.
        int opened = 0;
        if (FFitWidth > 0 && !chosen.Own) {
            std::vector<int> advances = setting.Advances;
            opened = OpenJoined(glyphs, advances, 1);
            if (span.End + opened <= chosen.InkLimit)
                setting.Advances = advances;
            else
                opened = 0;
        }
        // Where a reading places it, and what reads on from it, follows from its form.
        const TInkSpan seen = InkSpanOf(GlyphsOf(canvas, form, ilSeen), chosen.Tracking);
        setting.InkFirst = span.First;
        setting.InkEnd = span.End + opened;
        setting.SeenEnd = seen.End + opened;
        if (FReadOnBy && !chosen.Own && !FFitText.empty() &&
            (chosen.Height || chosen.Width != FReadingWidth || chosen.Tracking < FReadingTracking)) {
            // A caption narrowed to fit, which another reads on from, ends where the fit text's ink does.
            TCanvas& design = MeasuringCanvas();
            design.Font.Assign(GetFont());
            design.Font.SetWidth(FReadingWidth);
            const int end = InkSpanOf(GlyphsOf(design, FormOf(FFitText)), FReadingTracking).End;
            setting.X = std::max(-span.First, end - span.End);
            canvas.Font.Assign(GetFont());
        }
        if (FReadsOnFrom && scaled) {
            TCanvas& design = MeasuringCanvas();
            design.Font.Assign(GetFont());
            design.Font.SetHeight(GetDesignFontHeight());
            const int designFirst = InkSpanOf(GlyphsOf(design, form, ilSeen), 0).First;
            const int designGap =
                (FDesign.Left + designFirst) - (FReadsOnFrom->FDesign.Left + FReadsOnFrom->DesignInkEnd());
            setting.PreviousEnd = FReadsOnFrom->InkEndInParent();
            setting.X = ReadingOnPen(setting.PreviousEnd, designGap, GetDpi(), seen.First) - GetLeft();
        } else if (FReadsOnFrom) {
            setting.PreviousEnd = FReadsOnFrom->InkEndInParent();
        }
        setting.InkFirst += setting.X;
        setting.InkEnd += setting.X;
        setting.SeenEnd += setting.X;
        if (setting.Own) {
            // Set as the font sets it: the advances only tell where its ink lies.
            setting.Advances.clear();
            setting.X = 0;
        }
    }
    if (underlined) {
        canvas.Font.Assign(GetFont());
        SetFontAs(canvas.Font, setting.Height, setting.Width, setting.Solid);
        const RECT rows = canvas.UnderlineRows();
        setting.UnderlineTop = setting.Y + rows.top;
        setting.UnderlineBottom = setting.Y + rows.bottom;
    }
    return setting;
}

// Condensing the glyphs makes them harder to read than narrowing the space between them, so that
// goes first, and a smaller font last. The gap kept between two characters' ink grows with the
// font: 1 pixel at 8 pt and 96 dpi, 2 at 24 pt; as much is kept free at the right, before whatever
// follows the label. GDI narrows the glyphs of an outline font to the average character width
// asked for. A smaller font keeps the baseline and is bold: thin strokes of a small font come out
// grey and a condensed 1 loses its flag.
TLabel::TFormSetting TLabel::SetForm(TCanvas& canvas, const AnsiString& form, int fitWidth) const
{
    TFormSetting chosen;
    chosen.Form = form;
    const int dpi = GetDpi();
    const bool scaled = dpi != DesignDpi;
    const bool apart = fitWidth > 0;
    const int height = canvas.Font.GetHeight();
    const int ascent = canvas.TextMetrics().tmAscent;
    const int gap = FitGap(canvas);
    if (fitWidth > 0) {
        // What fits as it is set without the limit is set so, any characters the font joins opened
        // by a pixel where there is room (MakeSetting): at the design's scale the caption as the
        // font sets it, else the form's setting, where every caption of the form then keeps even
        // its faintest ink inside the limit.
        if (!scaled) {
            const std::vector<TGlyphSpan> glyphs = GlyphsOf(canvas, GetCaption());
            std::vector<int> advances = TrackedAdvances(glyphs, 0);
            const int opened = OpenJoined(glyphs, advances, 1);
            // Where the font joins the form's 0s, every caption of the form is fitted alike.
            const bool formApart = ApartAsSet(canvas, form);
            chosen.Own = formApart && ApartAsSet(canvas, GetCaption());
            chosen.InkLimit = fitWidth - gap;
            if (MeasureCaption(canvas).right <= fitWidth && formApart &&
                (chosen.Own || InkSpanOf(glyphs, 0).End + opened <= chosen.InkLimit))
                return chosen;
        } else {
            // A form the font joins at the design's scale is set apart at every scale, its last
            // column kept free.
            canvas.Font.SetHeight(GetDesignFontHeight());
            const bool designApart = ApartAsSet(canvas, form);
            canvas.Font.Assign(GetFont());
            TFormSetting free = SetForm(canvas, form, 0);
            free.InkLimit = designApart ? fitWidth : fitWidth - gap;
            SetFontAs(canvas.Font, free.Height, free.Width, free.Solid);
            const std::vector<TGlyphSpan> narrowest = NarrowestSpaces(canvas, form, ilQuarter);
            std::vector<int> advances = TrackedAdvances(narrowest, free.Tracking);
            const int opened = OpenJoined(narrowest, advances, 1);
            const TInkSpan span = InkSpanOf(NarrowestSpaces(canvas, form, ilFaint), free.Tracking);
            canvas.Font.Assign(GetFont());
            if (span.First >= 0 && span.End + opened <= free.InkLimit)
                return free;
        }
    }
    // The design's spaces scaled, and the box the design's text fills, scaled.
    std::vector<double> wanted;
    int limit = apart ? fitWidth - gap : Unlimited;
    if (scaled) {
        TFont own;
        own.Assign(canvas.Font);
        canvas.Font.SetHeight(GetDesignFontHeight());
        for (int space : InkSpaces(GlyphsOf(canvas, form, ilSeen), 0))
            wanted.push_back(space * double(dpi) / DesignDpi);
        const int extent = MeasureText(canvas, GetCaption()).right;
        const int overhang = std::max(0, InkSpanOf(GlyphsOf(canvas, GetCaption()), 0).End - extent);
        if (!apart && !FSearchingReading)
            limit = ScaleValue(FDesign.Left + extent + overhang) - ScaleValue(FDesign.Left);
        canvas.Font.Assign(own);
    }
    const auto glyphsAt = [&] { return apart ? NarrowestSpaces(canvas, form, ilQuarter) : GlyphsOf(canvas, form); };
    // Fitted, even the faintest ink of every caption of the form ends by the limit: the limit for
    // its ink less what the faint edge of its last glyph adds.
    const auto limitAt = [&] {
        if (!apart || form.empty())
            return limit;
        const TGlyphSpan quarter = NarrowestSpaces(canvas, form, ilQuarter).back(),
                         faint = NarrowestSpaces(canvas, form, ilFaint).back();
        return limit - std::max(0, (faint.A + faint.B) - (quarter.A + quarter.B));
    };
    const int smallest = apart ? std::max(1, std::abs(height) / 3) : std::abs(height);
    // The widest font that fits with the spaces wanted, else the widest that fits at all; a label
    // fitted alone narrows its spaces first.
    const bool keepSpaces = !apart || FReadOnBy || FReadsOnFrom;
    TEvenSetting set;
    bool found = false;
    for (int size = std::abs(height); size >= smallest && !found; size -= std::max(1, size / 10)) {
        const int sized = size == std::abs(height) ? 0 : (height < 0 ? -size : size);
        canvas.Font.SetWidth(0);
        canvas.Font.SetHeight(height < 0 ? -size : size);
        if (sized)
            SetFontAs(canvas.Font, 0, 0, true);
        const int average = canvas.TextMetrics().tmAveCharWidth;
        const int narrowest = std::max(1, (average * 3 + 4) / 5);
        const int widest = FReadingWidth > 0 && !sized ? FReadingWidth : average;
        TFormSetting fitting = chosen;
        TEvenSetting fits;
        bool fitted = false;
        for (int width = widest; width >= narrowest; --width) {
            canvas.Font.SetWidth(width == average ? 0 : width);
            const std::vector<int> seen = InkSpaces(GlyphsOf(canvas, form, ilSeen), 0);
            // A text that reads as one with another is tracked to the design's spaces; one alone
            // only where its font sets them closer than the design's.
            double lacks = 0;
            for (std::size_t i = 0; i < seen.size() && i < wanted.size(); ++i)
                lacks += wanted[i] - seen[i];
            const bool reading = FReadOnBy || FReadsOnFrom;
            const TEvenSetting tried = SetEvenly(
                glyphsAt(), seen, reading || lacks > 0 ? wanted : std::vector<double>{}, gap, limitAt(), apart);
            if (!tried.Fits)
                continue;
            if (!fitted) {
                fitted = true;
                fits = tried;
                fitting.Height = sized;
                fitting.Solid = sized != 0;
                fitting.Width = width == average ? 0 : width;
            }
            if (!tried.Narrowed || !keepSpaces) {
                set = tried;
                chosen.Height = sized;
                chosen.Solid = sized != 0;
                chosen.Width = width == average ? 0 : width;
                found = true;
                break;
            }
        }
        if (!found && fitted) {
            set = fits;
            chosen = fitting;
            found = true;
        }
        if (!found) {
            // Too long to fit readably at a third of the size, it is set closest there, cut off at
            // the right.
            set = SetEvenly(glyphsAt(), {}, {}, gap, limitAt(), apart);
            chosen.Height = sized;
            chosen.Solid = sized != 0;
            chosen.Width = narrowest;
        }
    }
    canvas.Font.Assign(GetFont());
    SetFontAs(canvas.Font, chosen.Height, chosen.Width, chosen.Solid);
    chosen.Tracking = set.Tracking;
    chosen.Y = ascent - canvas.TextMetrics().tmAscent;
    chosen.Own = false;
    chosen.InkLimit = fitWidth - gap;
    return chosen;
}
