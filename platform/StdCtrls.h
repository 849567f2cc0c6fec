// Labels: text painted by the parent, optionally transparent, auto-sized, word-wrapped, and
// narrowed to fit a width it may not outgrow.
#pragma once

#include "platform/Controls.h"

#include <vector>

enum TTextLayout : unsigned char { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetLook(FTransparent, value); }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value) { SetLook(FLayout, value); }
    // The widest an auto-sized, single-line label grows (0: no limit). A caption that fits, its
    // characters' ink apart, is drawn as without the limit. One wider, or whose font joins two
    // characters, is drawn with its characters closer together, down to a gap that keeps each
    // apart, and where that is not enough in a condensed version of the font, down to 60 % of its
    // width, then in a smaller font; what does not fit even so is cut off at the right.
    int GetFitWidth() const { return FFitWidth; }
    void SetFitWidth(int value);
    // The width that text takes in the label's font, measured as the caption is.
    int TextWidth(const AnsiString& text) const;
    // The fit width that keeps a caption inside the box of text: its width at the label's DPI, but
    // at another DPI than the design's no wider than its box there scaled, so that the gap kept
    // free at the right lies inside that box.
    int FitWidthFor(const AnsiString& text) const;
    // A label with an OnClick is a link; clicked once, it counts as visited from then on.
    bool GetVisited() const { return FVisited; }
    void Click() override;

protected:
    void Paint() override;
    // Fits the width and height to the caption's text extent; a word-wrapped label keeps
    // its width and fits its height.
    void AdjustSize() override;

private:
    // A caption set character by character: the pen's start and offset from the label's top, each
    // character's advance (ExtTextOut's), and where the last ink ends.
    struct TSetting {
        bool ByCharacter = false;  // false: as the font sets it
        int X = 0;
        int Y = 0;
        std::vector<int> Advances;
        int InkEnd = 0;
        bool Fits = true;  // within what it was set to fill
    };

    UINT TextFlags() const;
    // The extent of text, or of the caption, on one line or as wrapped to the label's width.
    RECT MeasureText(TCanvas& canvas, const AnsiString& text) const;
    RECT MeasureCaption(TCanvas& canvas) const;
    // How a single-line caption is set in the canvas's font, the label's own: at another DPI than
    // the design's, each character where the design puts it, scaled (ScaledSetting); with a fit
    // width, fitted where it does not fit (Fitted). May narrow or shrink the canvas's font.
    TSetting Setting(TCanvas& canvas) const;
    // The caption set so that its ink begins and ends where the design's (96 dpi) does, scaled,
    // the space next to a space or a sign as the design's scaled, and the difference taken up by
    // the space between letters and digits first. No gap falls below the fit gap where the design
    // or the font at this size keeps the two that far apart, or with apart at all; what is then
    // too wide runs on at the right (Fits false). The design's font is the canvas's at its design
    // height and own width; with apart, a design that joins two characters is the fitted one.
    TSetting ScaledSetting(TCanvas& canvas, bool apart) const;
    // The scaled setting, in a condensed version of the canvas's font (down to 60 % of its width)
    // where the font's own is wider than the design's place.
    TSetting ScaledCondensed(TCanvas& canvas, bool apart) const;
    // text fitted into fitWidth as told at SetFitWidth, in the canvas's font.
    static TSetting Fitted(TCanvas& canvas, const AnsiString& text, int fitWidth);
    // The gap kept between two characters' ink in the canvas's font: 1/8 of its average width.
    static int FitGap(TCanvas& canvas);

    bool FTransparent = false;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    int FFitWidth = 0;
    bool FVisited = false;
};
