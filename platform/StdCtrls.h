// Labels: text painted by the parent, optionally transparent, auto-sized, word-wrapped.
#pragma once

#include "platform/Controls.h"

enum TTextLayout : unsigned char { tlTop, tlCenter, tlBottom };
enum TAlignment : unsigned char { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void Paint() override;
    // Fits the width and height to the caption's text extent; a word-wrapped label keeps
    // its width and fits its height.
    void AdjustSize() override;

private:
    UINT TextFlags() const;

    bool FTransparent = false;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
    TAlignment FAlignment = taLeftJustify;
};
