// Speed buttons: windowless push buttons that take no focus, optionally flat, with a glyph.
#pragma once

#include "platform/Controls.h"

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value) { SetLook(FFlat, value); }
    // The glyph images side by side, of equal width: normal, then disabled. The bottom-left
    // pixel's colour is transparent. A glyph from a resource takes its art for the button's
    // DPI, image by image, resampled without its transparent colour.
    TBitmap& GetGlyph() { return FGlyph; }
    void SetGlyph(const TBitmap* value);
    int GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    // A colour for a one-line outline around the caption's strokes, so that it reads on any
    // background; clNone (the default) draws none. A disabled caption has no outline.
    TColor GetCaptionOutline() const { return FCaptionOutline; }
    void SetCaptionOutline(TColor value) { SetLook(FCaptionOutline, value); }

    // Pressed while the mouse button is held over it; hovered while the pointer is over it.
    bool IsPressed() const { return FHeld && FInside; }
    bool IsHovered() const { return FHovered; }

    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseCancel() override;
    void MouseEnter() override;
    void MouseLeave() override;
    bool ShowsHover() const override { return true; }

    // The glyph takes its art for the new DPI.
    void DpiChanged() override;

protected:
    void Paint() override;

private:
    void PaintFace(TCanvas& canvas, bool down);
    void PaintGlyphAndCaption(TCanvas& canvas, bool down);
    void PaintCaption(TCanvas& canvas, const AnsiString& caption, int x, int y);
    void PaintOutline(TCanvas& canvas, const AnsiString& caption, int x, int y);
    // Gives the glyph its art for the button's DPI, scaled without its transparent colour.
    void MatchGlyphToDpi();
    TColor TransparentColor();  // the glyph's bottom-left pixel

    bool FFlat = false;
    TBitmap FGlyph;
    int FNumGlyphs = 1;
    TColor FCaptionOutline = clNone;
    bool FHeld = false;
    bool FInside = false;
    bool FHovered = false;
};
