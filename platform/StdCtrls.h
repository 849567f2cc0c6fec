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
    // The widest an auto-sized, single-line label grows (0: no limit). A caption wider than
    // that is drawn in a condensed version of the font that fits it; one that fits is drawn as without the limit.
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
    // Narrows the canvas font until the caption fits the fit width, when it does not already.
    void Condense(TCanvas& canvas) const;

    bool FTransparent = false;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    int FFitWidth = 0;
};
