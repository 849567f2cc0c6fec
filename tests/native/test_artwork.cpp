// The artwork's recipes: at 100 % they are the program's bitmap resources byte for byte, at 125 %
// to 200 % the pictures the program carried for those scales before it drew them (tests/art); at
// every scale up to 400 % each picture has its size and depth, the glyphs key their background
// with no colour between the key and the drawing, and the emblem's frames join the still emblem.
// The small icons are drawn for their size, the About glyph in the system's colours alone.
#include "art/Artwork.h"
#include "layout/DisplayScale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Piece {
    TArtwork Art;
    const char* File;
    int Width, Height, Frames, Bits, PaletteSize;  // at 100 %; bits above 100 % in ScaledBits
    int ScaledBits;
};
const Piece Pieces[] = {
    {TArtwork::MainTop, "main_top", 400, 150, 1, 24, 0, 8},
    {TArtwork::MainButtons, "main_buttons", 200, 50, 1, 8, 133, 8},
    {TArtwork::AboutGlyph, "about_glyph", 32, 16, 2, 24, 0, 24},
    {TArtwork::FinishedGlyph, "finished_glyph", 32, 16, 2, 24, 0, 24},
    {TArtwork::AboutBkg, "about_bkg", 94, 63, 1, 4, 16, 4},
    {TArtwork::MainAboutBkg, "main_about_bkg", 66, 66, 1, 4, 16, 4},
    {TArtwork::AboutSidebar, "about_sidebar", 70, 200, 1, 8, 256, 8},
    {TArtwork::Emblem, "emblem", 100, 100, 1, 8, 200, 8},
    {TArtwork::EmblemStrip, "emblem_strip", 693, 61, 9, 8, 200, 8},
};

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(std::uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

std::string Source(const std::string& name)
{
    return std::string(ZENTRIK_SOURCE_DIR) + "/" + name;
}

int Distance(TRgb8 a, TRgb8 b)
{
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return d;
}

}

TEST(Artwork, AtOneHundredPercentTheRecipesDrawTheResourcesByteForByte)
{
    for (const Piece& p : Pieces) {
        const std::vector<std::uint8_t> file = ReadFile(Source("resources/" + std::string(p.File) + ".bmp"));
        ASSERT_FALSE(file.empty()) << p.File;
        EXPECT_TRUE(BmpFileBytes(DrawArtwork(p.Art, DesignDpi)) == file) << p.File;
    }
}

// The pictures the program carried for 125 % to 200 % were drawn by the same recipes: the drawing
// at run time is each of them pixel for pixel, palette and all.
TEST(Artwork, AtTheScalesOnceCarriedTheDrawingIsThePictureCarried)
{
    for (const int percent : {125, 150, 175, 200})
        for (const Piece& p : Pieces) {
            const std::string name = std::string(p.File) + "_" + std::to_string(percent) + ".bmp";
            const std::vector<std::uint8_t> file = ReadFile(Source("tests/art/" + name));
            ASSERT_FALSE(file.empty()) << name;
            EXPECT_TRUE(BmpFileBytes(DrawArtwork(p.Art, DesignDpi * percent / 100)) == file) << name;
        }
}

TEST(Artwork, AtEveryScaleEachPictureHasItsSizeAndDepth)
{
    for (const int dpi : {96, 108, 216, 240, 288, 336}) {
        TArtPicture emblem, strip;
        DrawEmblemAndStrip(dpi, emblem, strip);
        for (const Piece& p : Pieces) {
            SCOPED_TRACE(std::string(p.File) + " at " + std::to_string(dpi));
            const TArtPicture a = p.Art == TArtwork::Emblem ? emblem
                : p.Art == TArtwork::EmblemStrip            ? strip
                                                            : DrawArtwork(p.Art, dpi);
            EXPECT_EQ(a.Width, p.Frames * ScaleToDpi(p.Width / p.Frames, dpi));
            EXPECT_EQ(a.Height, ScaleToDpi(p.Height, dpi));
            EXPECT_EQ(a.Bits, dpi == DesignDpi ? p.Bits : p.ScaledBits);
            if (a.Bits == 24) {
                EXPECT_TRUE(a.Palette.empty());
            } else if (p.PaletteSize) {
                EXPECT_EQ(int(a.Palette.size()), p.PaletteSize);
            } else {
                EXPECT_GT(a.Palette.size(), 0u);
                EXPECT_LE(a.Palette.size(), 256u);
            }
            EXPECT_EQ(a.Pixels.size(), std::size_t(a.Width) * std::size_t(a.Height));
        }
    }
}

// A glyph's pixels are the key (its bottom-left pixel) or the drawing's own: none lies between,
// which a transparent copy would leave as a fringe of the key's olive around it.
TEST(Artwork, AtEveryScaleTheGlyphsKeyTheirBackgroundWithNoFringe)
{
    for (const int dpi : {96, 120, 144, 192, 216, 240, 288, 336, 384})
        for (const TArtwork art : {TArtwork::AboutGlyph, TArtwork::FinishedGlyph}) {
            SCOPED_TRACE(dpi);
            const TArtPicture g = DrawArtwork(art, dpi);
            const int n = g.Height;
            ASSERT_EQ(g.Width, 2 * n);
            EXPECT_EQ(g.At(0, n - 1), GlyphKey);
            EXPECT_EQ(g.At(n, n - 1), GlyphKey);
            const double area = (dpi / 96.0) * (dpi / 96.0);
            for (const int half : {0, n}) {
                int drawn = 0, near = 0;
                for (int y = 0; y < n; ++y)
                    for (int x = half; x < half + n; ++x) {
                        const TRgb8 c = g.At(x, y);
                        drawn += c != GlyphKey;
                        near += c != GlyphKey && Distance(c, GlyphKey) < 48;
                    }
                EXPECT_GT(drawn, 20 * area);
                EXPECT_LT(drawn, (16 * 16 - 40) * area);
                EXPECT_EQ(near, 0) << "pixels near the key colour";
            }
        }
}

// Frame 0 is the still emblem's block, every frame's edge is frame 0's, and each frame moves.
TEST(Artwork, AtEveryScaleTheEmblemsFramesJoinTheStillEmblem)
{
    for (const int dpi : {96, 108, 216, 240, 336}) {
        SCOPED_TRACE(dpi);
        TArtPicture emblem, strip;
        DrawEmblemAndStrip(dpi, emblem, strip);
        EXPECT_EQ(emblem.Palette, strip.Palette);
        const int x0 = ScaleToDpi(EmblemFrameLeft, dpi), y0 = ScaleToDpi(EmblemFrameTop, dpi);
        const int fw = ScaleToDpi(EmblemFrameWidth, dpi), fh = ScaleToDpi(EmblemFrameHeight, dpi);
        ASSERT_EQ(strip.Width, EmblemFrames * fw);
        auto frame = [&](int k, int x, int y) { return strip.Pixels[std::size_t(y * strip.Width + k * fw + x)]; };
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                ASSERT_EQ(frame(0, x, y), emblem.Pixels[std::size_t((y0 + y) * emblem.Width + x0 + x)])
                    << x << "," << y;
        for (int k = 1; k < EmblemFrames; ++k) {
            int edgeDiffers = 0, moved = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    const bool edge = x == 0 || y == 0 || x == fw - 1 || y == fh - 1;
                    const bool same = frame(k, x, y) == frame(0, x, y);
                    edgeDiffers += edge && !same;
                    moved += !same;
                }
            EXPECT_EQ(edgeDiffers, 0) << "frame " << k;
            EXPECT_GT(moved, 0) << "frame " << k;
        }
    }
}

// Drawn for high contrast, the About glyph has the ink, the face's colour and the key alone: a
// disc in the ink with the "i" in the face colour, the disabled image in its own ink. Where the
// key would be one of the system's colours, it gives way.
TEST(Artwork, TheAboutGlyphForHighContrastIsTheSystemsColoursAlone)
{
    const TGlyphInk schemes[] = {
        {0xFFFFFF, 0x000000, 0x3FF23F}, {0x000000, 0xFFFFFF, 0x600000}, {0x808000, 0xFFFFFF, 0x808080}};
    for (const TGlyphInk& ink : schemes)
        for (const int dpi : {96, 144, 240}) {
            SCOPED_TRACE(dpi);
            const TArtPicture g = DrawArtwork(TArtwork::AboutGlyph, dpi, &ink);
            const int n = g.Height;
            const TRgb8 key = g.At(0, n - 1);
            EXPECT_TRUE(key != ink.Ink && key != ink.Paper && key != ink.Disabled);
            int counts[2][3] = {};
            for (int half = 0; half < 2; ++half)
                for (int y = 0; y < n; ++y)
                    for (int x = half * n; x < half * n + n; ++x) {
                        const TRgb8 c = g.At(x, y);
                        const TRgb8 shape = half ? ink.Disabled : ink.Ink;
                        ASSERT_TRUE(c == key || c == shape || c == ink.Paper) << x << "," << y;
                        ++counts[half][c == key ? 0 : c == shape ? 1 : 2];
                    }
            const double area = (dpi / 96.0) * (dpi / 96.0);
            for (int half = 0; half < 2; ++half) {
                EXPECT_GT(counts[half][1], 100 * area) << "the disc";
                EXPECT_GT(counts[half][2], 16 * area) << "the i";
            }
        }
}

// The small icons are drawn on their own pixel grid: a one-pixel dark outline all round the dial,
// a white face that is white, black and the hand's red alone but for the edges of the round
// shapes, four dark ticks and a red hand of several whole pixels.
TEST(Artwork, TheSmallIconsAreDrawnForTheirSize)
{
    for (const int size : {16, 20, 24}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = DrawMainIcon(size);
        auto at = [&](int x, int y) { return icon[std::size_t(y * size + x)]; };
        auto rgb = [](std::uint32_t v) { return v & 0xFFFFFF; };
        auto alpha = [](std::uint32_t v) { return int(v >> 24); };
        // Along the middle row, from either side, the first opaque pixel is dark.
        const int mid = size / 2 + 1;
        for (const int dir : {1, -1}) {
            int x = dir > 0 ? 0 : size - 1;
            while (alpha(at(x, mid)) < 128)
                x += dir;
            EXPECT_LT(Distance(rgb(at(x, mid)), 0), 64) << "the outline at column " << x;
        }
        int red = 0, dark = 0, white = 0, partial = 0, opaque = 0;
        for (const std::uint32_t v : icon) {
            if (alpha(v) == 0)
                continue;
            partial += alpha(v) < 255;
            opaque += alpha(v) == 255;
            const TRgb8 c = rgb(v);
            red += (c >> 16 & 0xFF) > 160 && (c >> 8 & 0xFF) < 60 && (c & 0xFF) < 60;
            dark += Distance(c, 0) < 40 && alpha(v) == 255;
            white += c == 0xFFFFFF && alpha(v) == 255;
        }
        // A downscale of the 32-pixel design has 1 or 2 such red pixels, 0 to 7 dark ones and a
        // fifth fewer white ones.
        EXPECT_GE(red, size / 3) << "the hand";
        EXPECT_GE(white, size * size / 7) << "the face";
        EXPECT_GE(dark, size * 3 / 2) << "the outline and ticks";
        EXPECT_LT(partial, opaque / 3) << "half-covered pixels";
    }
}
