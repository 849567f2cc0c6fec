// Zentrik's artwork, drawn for any DPI from one set of recipes: the program draws its pictures
// for the display's scale with them, and tools/artgen writes the 100 % resources and the icon
// with them. Lengths of the 96-dpi design scale as MulDiv(v, dpi, 96) rounds; shapes are
// geometry drawn at the scale, noise textures the same recipe at the scaled size, so they tile.
#pragma once

#include "art/ArtCanvas.h"

#include <cstdint>
#include <vector>

// The pictures, each of a bitmap resource.
enum class TArtwork {
    MainTop,  // the main window's top panel: 400 x 150, 24 bits (8 bits of its exact colours above 100 %)
    MainButtons,  // its button panel: 200 x 50, 8 bits, 133 colours
    AboutGlyph,  // the About button's glyph: two 16 x 16 images, 24 bits, keyed olive
    FinishedGlyph,  // the Finished button's glyph, the same
    AboutBkg,  // the about box's background: 94 x 63, 4 bits, 9 colours
    MainAboutBkg,  // the texture behind its texts: 66 x 66, 4 bits, 5 colours
    AboutSidebar,  // its side bar: 70 x 200, 8 bits
    Emblem,  // its emblem: 100 x 100, 8 bits, 200 colours
    EmblemStrip,  // the emblem's nine frames of 77 x 61 side by side, the emblem's palette
};

// A picture as a bitmap holds it: palette indices (4 or 8 bits) or 0x00RRGGBB (24 bits), top
// row first.
struct TArtPicture {
    int Width = 0;
    int Height = 0;
    int Bits = 24;
    std::vector<TRgb8> Palette;
    std::vector<std::uint32_t> Pixels;
    bool operator==(const TArtPicture& o) const
    {
        return Width == o.Width && Height == o.Height && Bits == o.Bits && Palette == o.Palette && Pixels == o.Pixels;
    }
    // The colour of pixel (x, y).
    TRgb8 At(int x, int y) const;
};

// The colours of a glyph drawn for high contrast, the system's: its shape in Ink (Disabled for the
// disabled image) and its inner marks in Paper, the button's face, every pixel one of them or the key.
struct TGlyphInk {
    TRgb8 Ink, Paper, Disabled;
};

// The olive that keys the glyphs' background, and the one a glyph drawn in the system's colours
// takes where olive is one of them.
constexpr TRgb8 GlyphKey = 0x808000;
constexpr TRgb8 GlyphKeyAside = 0x800080;

// The picture drawn for dpi. The emblem and its strip share a palette of the nine frames, so
// either costs the drawing of both: DrawEmblemAndStrip gives the two at once. ink, for the About
// glyph only, draws it in those colours alone.
TArtPicture DrawArtwork(TArtwork art, int dpi, const TGlyphInk* ink = nullptr);
void DrawEmblemAndStrip(int dpi, TArtPicture& emblem, TArtPicture& strip);
// Whether the picture has a form drawn in the system's colours for high contrast.
inline bool HasHighContrastForm(TArtwork art)
{
    return art == TArtwork::AboutGlyph;
}

// The 100 % design sizes of the emblem's strip block: the emblem's first column and row that each
// frame shows, a frame's size, and the number of frames.
constexpr int EmblemFrameLeft = 12, EmblemFrameTop = 9, EmblemFrameWidth = 77, EmblemFrameHeight = 61;
constexpr int EmblemFrames = 9;

// The program's icon at size x size pixels: 0xAARRGGBB, alpha the share of the pixel drawn, top
// row first. Up to 24 pixels it is drawn for its size (a one-pixel dark outline, four ticks and a
// hand of whole pixels); from 32 on it is the 32-pixel design at that scale.
std::vector<std::uint32_t> DrawMainIcon(int size);

// A picture as a .bmp file: an uncompressed bottom-up DIB with its palette.
std::vector<std::uint8_t> BmpFileBytes(const TArtPicture& picture);
