// The art of a bitmap resource at each display scale: the 100 % resource, or the picture its
// recipe (art/Artwork.h) draws for the DPI, and the size the art takes there.
#pragma once

#include "art/Artwork.h"
#include "layout/AreaMean.h"
#include "layout/DisplayScale.h"
#include "platform/Handles.h"
#include "system/System.h"

#include <windows.h>

// Loads a bitmap with LoadImageA as a DIB section; what names it in the message raised when it
// is missing or unreadable.
TGdiHandle<HBITMAP> LoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags, const AnsiString& what);

// The colours a picture drawn for high contrast is drawn in; Off for its own colours.
struct TArtInk {
    bool On = false;
    TGlyphInk Ink{};
    bool operator==(const TArtInk& o) const
    {
        return On == o.On &&
            (!On || (Ink.Ink == o.Ink.Ink && Ink.Paper == o.Ink.Paper && Ink.Disabled == o.Ink.Disabled));
    }
    bool operator!=(const TArtInk& o) const { return !(*this == o); }
};

// Where a picture loaded from a BITMAP resource of the running module came from (the resource's
// number, or else its name, and its 100 % size), and the DPI, the number of frames, the key
// colour and the colours of the art the picture has now. The program's own pictures have a
// recipe that draws them for any DPI; any other resource has its 100 % art alone.
class TResourceArt {
public:
    TResourceArt() = default;  // none: a picture of the caller's own
    // The resource by number, or by name when id is 0, whose 100 % art is width x height.
    TResourceArt(UINT id, const AnsiString& name, int width, int height);

    // Loads the 100 % art of the resource by number, or by name when id is 0; raises Exception
    // when it is missing or unreadable.
    static TGdiHandle<HBITMAP> Load(UINT id, const AnsiString& name);

    bool Known() const { return FId != 0 || !FName.empty(); }
    // Whether a recipe draws the picture, and whether it has a form in the system's colours.
    bool Drawn() const { return FRecipe >= 0; }
    bool HasHighContrastForm() const { return Drawn() && ::HasHighContrastForm(TArtwork(FRecipe)); }
    // The DPI the picture's art is for: 96 unless Matched gave it another.
    int GetDpi() const { return FDpi; }
    // Whether the art for dpi in that many frames, in those colours, is still to be put in (a
    // resource without a recipe: scaled without the pixels of the key colour, AreaMeanScale's
    // key, NoKeyColour for none).
    bool Wants(int dpi, int frames, std::uint32_t key, const TArtInk& ink) const
    {
        return Known() && dpi > 0 && (dpi != FDpi || frames != FFrames || ink != FInk || (!Drawn() && key != FKey));
    }
    // The art for dpi: the recipe's drawing where it has one (and the 100 % resource is not that
    // drawing), else the 100 % resource; asDrawn tells whether it is the art for dpi itself, else
    // it is to be scaled to FrameWidthAt x HeightAt a frame. Raises Exception when it cannot be
    // read or made.
    TGdiHandle<HBITMAP> LoadFor(int dpi, const TArtInk& ink, bool& asDrawn) const;
    // The 100 % size of a frame (one of frames side by side) at dpi, rounded as MulDiv rounds.
    int FrameWidthAt(int dpi, int frames) const { return ScaleToDpi(FWidth / frames, dpi); }
    int HeightAt(int dpi) const { return ScaleToDpi(FHeight, dpi); }
    // The picture now has the art for dpi in that many frames, for that key, in those colours.
    void Matched(int dpi, int frames, std::uint32_t key, const TArtInk& ink)
    {
        FDpi = dpi;
        FFrames = frames;
        FKey = key;
        FInk = ink;
    }

private:
    UINT FId = 0;
    AnsiString FName;
    int FRecipe = -1;  // the TArtwork that draws it, or -1
    int FWidth = 0;
    int FHeight = 0;
    int FDpi = DesignDpi;
    int FFrames = 1;
    std::uint32_t FKey = NoKeyColour;
    TArtInk FInk;
};
