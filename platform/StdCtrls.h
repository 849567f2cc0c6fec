// Labels: text painted by the parent, optionally transparent, auto-sized, word-wrapped, and
// narrowed to fit a width it may not outgrow.
#pragma once

#include "platform/Controls.h"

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
    // The widest an auto-sized, single-line label grows (0: no limit). A caption that fits is drawn
    // as without the limit. One wider is drawn with its characters closer together, down to a gap
    // that keeps each apart, and where that is not enough in a condensed version of the font, down
    // to 60 % of its width; what does not fit even so is cut off at the right.
    int GetFitWidth() const { return FFitWidth; }
    void SetFitWidth(int value);
    // The width that text takes in the label's font, measured as the caption is.
    int TextWidth(const AnsiString& text) const;

protected:
    void Paint() override;
    // Fits the width and height to the caption's text extent; a word-wrapped label keeps
    // its width and fits its height.
    void AdjustSize() override;

private:
    UINT TextFlags() const;
    // The extent of text, or of the caption, on one line or as wrapped to the label's width.
    RECT MeasureText(TCanvas& canvas, const AnsiString& text) const;
    RECT MeasureCaption(TCanvas& canvas) const;
    // Draws a caption wider than the fit width into r as told at SetFitWidth.
    void DrawFitted(TCanvas& canvas, const RECT& r) const;

    bool FTransparent = false;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    int FFitWidth = 0;
};
