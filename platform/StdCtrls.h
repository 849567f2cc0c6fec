// Labels: text painted by the parent, optionally transparent, auto-sized, word-wrapped, and
// narrowed to fit a width it may not outgrow.
#pragma once

#include "platform/Controls.h"

#include <vector>

enum TTextLayout : unsigned char { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* Owner);
    ~TLabel() override;
    static const TClassInfo& ClassInfo();

    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetLook(FTransparent, value); }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value) { SetLook(FLayout, value); }
    // The widest an auto-sized, single-line label grows (0: no limit). A caption that fits, its
    // characters' ink apart, is set as without the limit. One wider, or whose font joins two
    // characters, is set with its characters evenly closer together, down to a gap that keeps each
    // apart, and where that is not enough in a condensed version of the font, down to 60 % of its
    // width, then in a smaller, bolder font; what does not fit even so is cut off at the right.
    int GetFitWidth() const { return FFitWidth; }
    void SetFitWidth(int value);
    // The fit width that keeps captions inside the box of text (FitWidthFor), measured anew at
    // each DPI; a label another reads on from keeps a fitted caption's last ink where text's ends.
    void SetFitText(const AnsiString& text);
    // The width that text takes in the label's font, measured as the caption is.
    int TextWidth(const AnsiString& text) const;
    // The fit width that keeps a caption inside the box of text: its width at the label's DPI, but
    // at another DPI than the design's no wider than its box there scaled, so that the gap kept
    // free at the right lies inside that box.
    int FitWidthFor(const AnsiString& text) const;
    // Labels side by side that read as one text: this one's first ink stands the design's gap,
    // scaled, after previous's last ink (at DesignDpi each is where its bounds put it).
    void SetReadsOnFrom(TLabel* previous);
    // A label with an OnClick is a link; clicked once, it counts as visited from then on.
    bool GetVisited() const { return FVisited; }
    void Click() override;

protected:
    void Paint() override;
    // Fits the width and height to the caption's text extent; a word-wrapped label keeps
    // its width and fits its height.
    void AdjustSize() override;
    void TextChanged() override;
    void FontChanged() override;
    void BoundsChanged(const RECT& oldBounds) override;
    void DpiChanged() override;

private:
    // How a single-line caption is set, computed when the caption, the font, the DPI or the fit
    // width changes and kept for every paint: as the font sets it (Own), or in the label's font at
    // Height, Width and, for a smaller font, Solid (bold, unsmoothed), from the pen at X, Y with each character's
    // advance; the first and last ink columns from the label's left; the rows of an underline from the top.
    struct TSetting {
        bool Own = true;
        int Height = 0;
        int Width = 0;
        bool Solid = false;
        int X = 0;
        int Y = 0;
        std::vector<int> Advances;
        int InkFirst = 0;
        int InkEnd = 0;
        int SeenEnd = 0;  // where the ink ends as a reader sees it (at least half dark)
        int UnderlineTop = 0;
        int UnderlineBottom = 0;  // equal to the top: none
        int PreviousEnd = 0;  // where the label read on from ended, as this was set
        bool OwnSeenKnown = false;  // a setting of the font's own: where its ink ends as seen, once read
        int OwnSeenEnd = 0;
    };
    // What a caption's setting takes from its form (the caption with its digits as 0s), kept while
    // the form, the font, the DPI and the fit width stay: the font and the tracking.
    struct TFormSetting {
        AnsiString Form;
        bool Own = true;
        int Height = 0;
        int Width = 0;
        bool Solid = false;
        int Tracking = 0;
        int Y = 0;
        int InkLimit = 0;  // with a fit width: where a caption's ink, any joined characters opened, may end
    };

    UINT TextFlags() const;
    // The extent of text, or of the caption, on one line or as wrapped to the label's width.
    RECT MeasureText(TCanvas& canvas, const AnsiString& text) const;
    RECT MeasureCaption(TCanvas& canvas) const;
    // The kept setting, made anew where something it follows from has changed.
    const TSetting& CurrentSetting() const;
    TSetting MakeSetting() const;
    // The font and tracking for the caption's form: its font's own where that fits (at another DPI
    // than the design's, tracked evenly toward the design's spaces scaled), else condensed, then
    // smaller; in canvas, whose font is the label's and is left as chosen.
    TFormSetting SetForm(TCanvas& canvas, const AnsiString& form, int fitWidth) const;
    // Where the ink of a caption set in the canvas's font ends, from a pen at 0, the design's text
    // at DesignDpi as the font sets it: for the gap a label that reads on from this one keeps.
    int DesignInkEnd() const;
    // Where the last ink of this label stands in its parent now.
    int InkEndInParent() const;
    // The font width a reading of labels at another scale shares (SetReading), found by its first
    // label when something it follows from has changed (ForgetReading).
    void SetReading() const;
    void ForgetReading() const;
    // The gap kept between two characters' ink in the canvas's font: 1/8 of its average width.
    static int FitGap(TCanvas& canvas);

    bool FTransparent = false;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    int FFitWidth = 0;
    AnsiString FFitText;
    bool FVisited = false;
    TLabel* FReadsOnFrom = nullptr;  // not owned; each of the two forgets the other when destroyed
    TLabel* FReadOnBy = nullptr;
    mutable TSetting FSetting;
    mutable bool FSettingKept = false;
    mutable TFormSetting FFormSetting;
    mutable bool FFormKept = false;
    mutable int FReadingWidth = 0;  // 0: the font's own
    mutable int FReadingTracking = 0;  // the first label's, as the reading is set
    mutable bool FReadingKept = false;
    mutable bool FSearchingReading = false;
};
