// Area-mean scaling of small pictures, checked against means worked out by hand: down and up,
// in two dimensions, each colour channel on its own, rounding, and strips frame by frame.
#include "layout/AreaMean.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// One grey level a pixel.
std::vector<std::uint32_t> Greys(std::initializer_list<int> levels)
{
    std::vector<std::uint32_t> pixels;
    for (int v : levels)
        pixels.push_back(Rgb(v, v, v));
    return pixels;
}

// A pixel that failures show as its four bytes.
struct Shown {
    std::uint32_t Value;
    bool operator==(const Shown& other) const { return Value == other.Value; }
};
void PrintTo(const Shown& p, std::ostream* out)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(p.Value));
    *out << text;
}
std::vector<Shown> Show(const std::vector<std::uint32_t>& pixels)
{
    std::vector<Shown> shown;
    for (std::uint32_t p : pixels)
        shown.push_back({p});
    return shown;
}

std::vector<Shown> Scale(const std::vector<std::uint32_t>& source, int width, int height, int frames, int frameWidth,
                         int frameHeight, std::uint32_t key = NoKeyColour)
{
    std::vector<std::uint32_t> dest(std::size_t(frames * frameWidth * frameHeight), 0xFF000000u);
    AreaMeanScale(source.data(), width, height, frames, dest.data(), frameWidth, frameHeight, key);
    return Show(dest);
}

// A picture scaled to another size, and what it should give.
struct Case {
    const char* What;
    std::vector<std::uint32_t> Source;
    int Width, Height;
    int ToWidth, ToHeight;
    std::vector<std::uint32_t> Expected;
};

}  // namespace

TEST(AreaMeanScale, GivesEachPixelTheMeanOfTheAreaItCovers)
{
    const Case cases[] = {
        {"2 x 2 to 1: the mean of four, each channel on its own",
         {Rgb(0, 255, 10), Rgb(40, 255, 20), Rgb(80, 0, 30), Rgb(120, 0, 40)},
         2,
         2,
         1,
         1,
         {Rgb(60, 128, 25)}},  // 127.5 rounds up
        {"3 to 2 across: a whole pixel and half of the middle one, over 1.5", Greys({0, 90, 180}), 3, 1, 2, 1,
         Greys({30, 150})},
        {"3 to 2 down", Greys({0, 90, 180}), 1, 3, 1, 2, Greys({30, 150})},
        {"4 to 3: thirds of the inner pixels", Greys({0, 100, 200, 40}), 4, 1, 3, 1,
         Greys({25, 150, 80})},  // (0 + 100 / 3) * 3 / 4, (200 / 3 + 400 / 3) * 3 / 4, (200 / 3 + 40) * 3 / 4
        {"1 / 3 rounds down, 170 1 / 3 too", Greys({0, 1, 255}), 3, 1, 2, 1, Greys({0, 170})},
        {"3 x 3 to 2 x 2 in both directions", Greys({0, 30, 60, 90, 120, 150, 180, 210, 240}), 3, 3, 2, 2,
         Greys({40, 80, 160, 200})},  // 30 (x + 3 y) at the means x, y of 1/3 and 5/3
        {"2 to 3: the middle one half of each, 15.5 rounding up", Greys({10, 21}), 2, 1, 3, 1, Greys({10, 16, 21})},
        {"1 to 3 repeats the pixel, all four bytes but the fourth",
         {0xFF123456u},
         1,
         1,
         3,
         1,
         {0x123456u, 0x123456u, 0x123456u}},
        {"the same size copies", Greys({7, 8, 9, 10}), 2, 2, 2, 2, Greys({7, 8, 9, 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Scale(c.Source, c.Width, c.Height, 1, c.ToWidth, c.ToHeight), Show(c.Expected));
    }
}

TEST(AreaMeanScale, ScalesAStripFrameByFrame)
{
    // Two frames of 3 x 1 and one unused column: each frame's mean is its own, the last column
    // is left out, and each scaled frame starts at k times the scaled frame width.
    const auto strip = Greys({0, 30, 60, 200, 230, 254, 99});
    EXPECT_EQ(Scale(strip, 7, 1, 2, 1, 1), Show(Greys({30, 228})));
    EXPECT_EQ(Scale(strip, 7, 1, 2, 2, 1), Show(Greys({10, 50, 210, 246})));  // (2a + b) / 3, (b + 2c) / 3
    // Three frames of 1 x 2 grown to 2 x 2: every frame keeps its own colour in both rows, none
    // takes any from a neighbour.
    const std::vector<std::uint32_t> tall = {Rgb(10, 0, 0), Rgb(0, 20, 0), Rgb(0, 0, 30),
                                             Rgb(30, 0, 0), Rgb(0, 40, 0), Rgb(0, 0, 50)};
    EXPECT_EQ(Scale(tall, 3, 2, 3, 2, 2),
              Show({Rgb(10, 0, 0), Rgb(10, 0, 0), Rgb(0, 20, 0), Rgb(0, 20, 0), Rgb(0, 0, 30), Rgb(0, 0, 30),
                    Rgb(30, 0, 0), Rgb(30, 0, 0), Rgb(0, 40, 0), Rgb(0, 40, 0), Rgb(0, 0, 50), Rgb(0, 0, 50)}));
}

// A picture with a transparent colour: the key's pixels give no colour to the means, a pixel
// covering less than half opaque area is exactly the key, and no visible pixel is the key.
TEST(AreaMeanScale, LeavesAKeyColourOutOfTheMeans)
{
    constexpr std::uint32_t K = Rgb(128, 128, 0);
    const std::uint32_t A = Rgb(20, 40, 200), B = Rgb(220, 240, 100);
    const Case cases[] = {
        {"4 to 2: all key stays the key; half key, half opaque is the opaque colour", {K, K, K, A}, 4, 1, 2, 1, {K, A}},
        {"3 to 2: two thirds opaque is its opaque pixel's colour, unmixed", {A, K, B}, 3, 1, 2, 1, {A, B}},
        {"2 x 2 to 1, half opaque: the mean of the opaque two", {K, A, B, K}, 2, 2, 1, 1, {Rgb(120, 140, 150)}},
        {"4 to 1, a quarter opaque: the key", {K, K, A, K}, 4, 1, 1, 1, {K}},
        {"2 to 3 grows: the key and the colour each keep their side, the middle half and half is opaque",
         {K, A},
         2,
         1,
         3,
         1,
         {K, A, A}},
        {"a mean of the key's colour is set one step off it",
         {Rgb(100, 128, 0), Rgb(156, 128, 0)},
         2,
         1,
         1,
         1,
         {Rgb(128, 128, 1)}},
        {"the fourth byte is not part of the colour", {K | 0xFF000000u, A}, 2, 1, 1, 1, {A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Scale(c.Source, c.Width, c.Height, 1, c.ToWidth, c.ToHeight, K), Show(c.Expected));
    }
    // Without the key the same picture mixes it in.
    EXPECT_EQ(Scale({K, A}, 2, 1, 1, 1, 1), Show({Rgb(74, 84, 100)}));
}
