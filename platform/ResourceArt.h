// The art of a bitmap resource at each display scale: which resource holds the art for a DPI,
// and the size the art takes there.
#pragma once

#include "layout/AreaMean.h"
#include "layout/DisplayScale.h"
#include "platform/Handles.h"
#include "system/System.h"

#include <windows.h>

// Loads a bitmap with LoadImageA as a DIB section; what names it in the message raised when it
// is missing or unreadable.
TGdiHandle<HBITMAP> LoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags, const AnsiString& what);

// Where a picture loaded from a BITMAP resource of the running module came from (the resource's
// number, or else its name, and its 100 % size), and the DPI, the number of frames and the key
// colour of the art the picture has now. The art for another drawn scale (DrawnScales) is the
// resource named after the 100 % one with that scale's prefix before it: "125_MAIN_TOP", and for a
// resource number the number as text, "200_1000".
class TResourceArt {
public:
    TResourceArt() = default;  // none: a picture of the caller's own
    // The resource by number, or by name when id is 0, whose 100 % art is width x height.
    TResourceArt(UINT id, const AnsiString& name, int width, int height)
        : FId(id), FName(id ? AnsiString() : name), FWidth(width), FHeight(height)
    {
    }

    // Loads the 100 % art of the resource by number, or by name when id is 0; raises Exception
    // when it is missing or unreadable.
    static TGdiHandle<HBITMAP> Load(UINT id, const AnsiString& name);

    bool Known() const { return FId != 0 || !FName.empty(); }
    // The DPI the picture's art is for: 96 unless Matched gave it another.
    int GetDpi() const { return FDpi; }
    // Whether the art for dpi in that many frames, scaled without the pixels of the key colour
    // (AreaMeanScale's key, NoKeyColour for none), is still to be put in: the picture is a
    // resource's and has the art for another DPI, in another number of frames or for another key.
    bool Wants(int dpi, int frames, std::uint32_t key) const
    {
        return Known() && dpi > 0 && (dpi != FDpi || frames != FFrames || key != FKey);
    }
    // Loads the art drawn for the nearest scale at or above dpi / 96, or the 100 % art where the
    // resource has none for that scale; asDrawn tells whether it is drawn for dpi itself, else
    // it is to be scaled to FrameWidthAt x HeightAt a frame. Raises Exception when it cannot be
    // read.
    TGdiHandle<HBITMAP> LoadFor(int dpi, bool& asDrawn) const;
    // The 100 % size of a frame (one of frames side by side) at dpi, rounded as MulDiv rounds.
    int FrameWidthAt(int dpi, int frames) const { return ScaleToDpi(FWidth / frames, dpi); }
    int HeightAt(int dpi) const { return ScaleToDpi(FHeight, dpi); }
    // The picture now has the art for dpi in that many frames, for that key.
    void Matched(int dpi, int frames, std::uint32_t key)
    {
        FDpi = dpi;
        FFrames = frames;
        FKey = key;
    }

private:
    UINT FId = 0;
    AnsiString FName;
    int FWidth = 0;
    int FHeight = 0;
    int FDpi = DesignDpi;
    int FFrames = 1;
    std::uint32_t FKey = NoKeyColour;
};
