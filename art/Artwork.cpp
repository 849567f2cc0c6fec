// The recipes of Zentrik's pictures. Pixel centres sit at +0.5: a shape centred at (50.5, 39.5)
// is centred on pixel (50, 39) at 100 %.
#include "art/Artwork.h"

#include "art/ArtNoise.h"
#include "art/ArtPalette.h"
#include "layout/DisplayScale.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {

TRgbF C(double r, double g, double b)
{
    return {r, g, b};
}

// One display scale: lengths of the design in pixels, and the factor shapes are drawn at.
struct TScale {
    explicit TScale(int dpi) : Dpi(dpi), S(dpi / double(DesignDpi)) {}
    int Px(int v) const { return ScaleToDpi(v, Dpi); }
    int Dpi;
    double S;
};

TArtPicture Rgb24(int w, int h, std::vector<TRgb8> pixels)
{
    return {w, h, 24, {}, std::move(pixels)};
}

TArtPicture Indexed(int w, int h, int bits, std::vector<TRgb8> palette, const std::vector<TRgb8>& image)
{
    TQuantiser q(palette);
    TArtPicture p{w, h, bits, std::move(palette), {}};
    p.Pixels.reserve(image.size());
    for (TRgb8 c : image)
        p.Pixels.push_back(std::uint32_t(q.Index(c)));
    return p;
}

// Levels as palette indices.
TArtPicture Levelled(int w, int h, std::vector<TRgb8> palette, const std::vector<int>& levels)
{
    TArtPicture p{w, h, 4, std::move(palette), {}};
    p.Pixels.assign(levels.begin(), levels.end());
    return p;
}

// ------------------------------------------------------------------ pixel letters
const char* const Font5x7[][7] = {
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
};
// The lit (column, row) cells of ZENTRIK, one blank column between letters, in order.
std::set<std::pair<int, int>> NameCells()
{
    std::set<std::pair<int, int>> cells;
    for (int n = 0; n < 7; ++n)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (Font5x7[n][row][col] == '#')
                    cells.insert({n * 6 + col, row});
    return cells;
}
constexpr int NameWidth = 7 * 6 - 1;

// Bezel metal lit from the top-left.
TRgbF Metal(double x, double y, double cx, double cy, const TRgbF& lo, const TRgbF& hi)
{
    const double a = std::atan2(y - cy, x - cx);
    const double t = 0.5 + 0.5 * std::cos(a + Radians(135));
    return Lerp(lo, hi, t);
}

// ------------------------------------------------------------------ textures
// Periodic brushed-metal detail with unit spread: long streaks, fine grain and row banding, a
// row at a time, top first.
class TBrushedMetal {
public:
    TBrushedMetal(int width, int height, std::uint32_t seed, int streak, int grain, int band)
        : FStreaks(width, height, seed, streak), FFine(width, height, seed + 1, grain),
          FBanding(BlurWrap(NoiseColumn(height, seed + 2), band))
    {
    }
    // Row y, the row after the last one asked for.
    const std::vector<double>& Row(int y)
    {
        const std::vector<double>& streaks = FStreaks.Next();
        const std::vector<double>& fine = FFine.Next();
        FRow.resize(streaks.size());
        for (std::size_t x = 0; x < streaks.size(); ++x)
            FRow[x] = 0.55 * streaks[x] + 0.35 * fine[x] + 0.45 * FBanding[std::size_t(y)];
        return FRow;
    }

private:
    TNormalisedRows FStreaks, FFine;
    std::vector<double> FBanding, FRow;
};

// Light brushed silver behind the big digits; every term is periodic, so it tiles.
TArtPicture MainTop(const TScale& sc)
{
    const int w = sc.Px(400), h = sc.Px(150);
    TBrushedMetal metal(w, h, 11, sc.Px(30), sc.Px(3), sc.Px(1));
    std::vector<TRgb8> image;
    image.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const double light = 4.5 * PeriodicRamp(y, h, sc.Px(64));
        const std::vector<double>& detail = metal.Row(y);
        for (int x = 0; x < w; ++x) {
            const double sheen = 3.5 * std::cos(2 * Pi * (x / double(w) - y / double(h)));
            const double v = 226 + light + sheen + 3.2 * detail[std::size_t(x)];
            image.push_back(Rgb8({v * 1.0, v * 1.0, v * 1.012}));
        }
    }
    // The texture has a few dozen colours: above 100 % an exact palette of them keeps every pixel
    // in a third of the bytes.
    std::vector<TRgb8> palette = ExactPalette(image);
    if (sc.Dpi == DesignDpi || palette.size() > 256)
        return Rgb24(w, h, std::move(image));
    return Indexed(w, h, 8, std::move(palette), image);
}

// Darker, cooler brushed steel behind the buttons, quantised to a 133-colour palette.
TArtPicture MainButtons(const TScale& sc)
{
    const int w = sc.Px(200), h = sc.Px(50);
    TBrushedMetal metal(w, h, 23, sc.Px(14), sc.Px(2), sc.Px(1));
    // drifts between cooler and warmer steel
    const TField hue = Normalised(BlurField(NoiseField(w, h, 24), sc.Px(20), sc.Px(2)));
    std::vector<TRgb8> image;
    image.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const double light = 5.0 * PeriodicRamp(y, h, sc.Px(34));
        const std::vector<double>& detail = metal.Row(y);
        for (int x = 0; x < w; ++x) {
            const double sheen = 2.5 * std::cos(2 * Pi * (2 * x / double(w) + y / double(h)));
            const double v = 196 + light + sheen + 3.6 * detail[std::size_t(x)];
            const double cool = 0.025 + 0.008 * hue(x, y);
            image.push_back(Rgb8({v * (1 - cool), v * (1 - cool / 2.5), v * (1 + cool)}));
        }
    }
    return Indexed(w, h, 8, MedianCut(image, 133), image);
}

// Pale cream linen for the about dialog: crossing threads in nine close tones.
TArtPicture AboutBkg(const TScale& sc)
{
    const int w = sc.Px(94), h = sc.Px(63);
    const int thread = sc.Px(1) - 1;  // one pixel wide at 100 %: wider ones blur over their neighbours
    const std::vector<double> warp = BlurWrap(NoiseColumn(w, 31), thread);
    const std::vector<double> weft = BlurWrap(NoiseColumn(h, 32), thread);
    const TField grain = BlurField(NoiseField(w, h, 33), sc.Px(1), sc.Px(1), 1);
    std::vector<double> values;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            values.push_back(0.55 * warp[x] + 0.55 * weft[y] + grain(x, y));
    std::vector<TRgb8> palette;
    for (int k = 0; k < 9; ++k)
        palette.push_back(Rgb8(Gradient({{0.0, C(228, 223, 208)}, {1.0, C(249, 246, 238)}}, k / 8.0)));
    palette.resize(16, 0);
    return Levelled(w, h, std::move(palette), LevelsByRank(values, {3, 6, 10, 15, 18, 17, 14, 10, 7}));
}

// Soft pale-steel clouding in five tones, behind the about box's texts.
TArtPicture MainAboutBkg(const TScale& sc)
{
    const int w = sc.Px(66), h = sc.Px(66);
    const TField clouds = Normalised(BlurField(NoiseField(w, h, 41), sc.Px(4), sc.Px(4), 3));
    const TField grain = BlurField(NoiseField(w, h, 42), sc.Px(1), 0, 1);
    std::vector<double> values;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            values.push_back(clouds(x, y) + 0.35 * grain(x, y));
    std::vector<TRgb8> palette = {0xE2E6EC, 0xE8EBF0, 0xEDF0F4, 0xF2F4F7, 0xF7F8FA};
    palette.resize(16, 0);
    return Levelled(w, h, std::move(palette), LevelsByRank(values, {8, 24, 36, 24, 8}));
}

// ------------------------------------------------------------------ glyphs
// A normal and a disabled image side by side (16 x 16 each at 100 %) from a drawing on a 16 x 16
// design canvas. A pixel is the drawing's where it covers at least half of it, else the key; the
// disabled image is grey with a white relief down and right.
template <typename Draw>
TArtPicture GlyphPair(const TScale& sc, Draw draw)
{
    const int n = sc.Px(16);
    TArtCanvas cv(n, n, 6, sc.S);
    draw(cv);
    const std::vector<TCell> cells = cv.Resolve();
    const int d = sc.Px(1);  // how far down and right the disabled image's relief lies
    TArtPicture p{2 * n, n, 24, {}, {}};
    p.Pixels.resize(std::size_t(2 * n) * std::size_t(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const TCell& c = cells[std::size_t(y * n + x)];
            const bool drawn = c.Cover >= 0.5;
            p.Pixels[std::size_t(y * 2 * n + x)] = drawn ? Rgb8(c.Colour) : GlyphKey;
            TRgb8 off = GlyphKey;
            if (drawn) {
                const double g = 118 + 0.5 * Luma(c.Colour);
                off = Rgb8({g, g, g});
            } else if (y >= d && x >= d && cells[std::size_t((y - d) * n + x - d)].Cover >= 0.5) {
                off = 0xFFFFFF;
            }
            p.Pixels[std::size_t(y * 2 * n + n + x)] = off;
        }
    return p;
}

// The About glyph's shapes: a round "i" info emblem.
const double InfoCx = 8.0, InfoCy = 7.6;
TShapePtr InfoLetter()
{
    return Union({Disc(8.0, 4.0, 1.25), Union({Rect(7, 6.5, 9, 11.5), Rect(6, 6.5, 7, 7.5), Rect(6, 11, 10, 12.2)})});
}

TArtPicture AboutGlyph(const TScale& sc)
{
    return GlyphPair(sc, [](TArtCanvas& cv) {
        cv.Draw(Disc(InfoCx, InfoCy, 7.4), C(16, 36, 104));
        cv.Draw(Disc(InfoCx, InfoCy, 6.4), TPaint([](double x, double y) {
                    return Gradient({{0.0, C(150, 196, 255)}, {0.45, C(58, 118, 222)}, {1.0, C(20, 62, 170)}},
                                    ((x - 3) + (y - 3)) / 12.0);
                }));
        cv.Draw(Disc(6.2, 5.0, 2.2), C(255, 255, 255), 0.25);
        cv.Draw(Disc(8.0, 4.0, 1.25), C(255, 255, 255));
        cv.Draw(Union({Rect(7, 6.5, 9, 11.5), Rect(6, 6.5, 7, 7.5), Rect(6, 11, 10, 12.2)}), C(255, 255, 255));
    });
}

// The About glyph in the system's colours: the disc in the ink, the "i" in the face colour, each
// pixel the colour of the greater part of it, so no colour of its own lies between them.
TArtPicture AboutGlyphInk(const TScale& sc, const TGlyphInk& ink)
{
    const int n = sc.Px(16);
    TArtCanvas cv(n, n, 6, sc.S);
    cv.Draw(Disc(InfoCx, InfoCy, 7.4), C(0, 0, 0));
    cv.Draw(InfoLetter(), C(255, 255, 255));
    const std::vector<TCell> cells = cv.Resolve();
    TRgb8 key = GlyphKey;
    if (key == ink.Ink || key == ink.Paper || key == ink.Disabled)
        key = GlyphKeyAside;
    TArtPicture p{2 * n, n, 24, {}, std::vector<std::uint32_t>(std::size_t(2 * n) * std::size_t(n), key)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const TCell& c = cells[std::size_t(y * n + x)];
            if (c.Cover < 0.5)
                continue;
            const bool paper = c.Colour.R >= 127.5;
            p.Pixels[std::size_t(y * 2 * n + x)] = paper ? ink.Paper : ink.Ink;
            p.Pixels[std::size_t(y * 2 * n + n + x)] = paper ? ink.Paper : ink.Disabled;
        }
    return p;
}

// A green check mark with a dark outline.
TArtPicture FinishedGlyph(const TScale& sc)
{
    const std::vector<std::pair<double, double>> pts = {{3.0, 8.6}, {6.4, 12.0}, {13.0, 4.0}};
    return GlyphPair(sc, [&](TArtCanvas& cv) {
        cv.Draw(Polyline(pts, 4.4), C(12, 70, 20));
        cv.Draw(Polyline(pts, 2.6), TPaint([](double, double y) {
                    return Gradient({{0.0, C(150, 236, 120)}, {1.0, C(30, 150, 40)}}, (y - 4) / 9.0);
                }));
    });
}

// ------------------------------------------------------------------ side bar
// Deep blue side bar: a small steel dial at the top and ZENTRIK reading upwards.
TArtPicture AboutSidebar(const TScale& sc)
{
    const double w = 70, h = 200;  // design size
    TArtCanvas cv(sc.Px(70), sc.Px(200), 3, sc.S);
    cv.Fill(TPaint([h](double x, double y) {
        const double q = (x - 35) / 35.0;
        return Lerp(Gradient({{0.0, C(46, 78, 150)}, {0.55, C(22, 40, 98)}, {1.0, C(8, 14, 40)}}, y / h), C(0, 0, 0),
                    0.35 * (q * q));
    }));
    const double cx = 35.0, cy = 33.0;
    cv.Draw(Disc(cx, cy, 19), C(255, 255, 255), 0.06);
    cv.Draw(Ring(cx, cy, 14.5, 17.0),
            TPaint([=](double x, double y) { return Metal(x, y, cx, cy, C(90, 104, 140), C(226, 232, 246)); }));
    cv.Draw(Rect(32.5, 11.0, 37.5, 16.5), C(170, 182, 210));
    cv.Draw(RoundRect(30.0, 7.5, 40.0, 11.5, 1.2),
            TPaint([](double, double y) { return Lerp(C(230, 236, 248), C(120, 134, 170), (y - 7.5) / 4); }));
    for (int k = 0; k < 12; ++k) {
        const double a = Radians(k * 30);
        const double r0 = k % 3 == 0 ? 9.5 : 11.2;
        cv.Draw(Stroke(cx + r0 * std::sin(a), cy - r0 * std::cos(a), cx + 13 * std::sin(a), cy - 13 * std::cos(a),
                       k % 3 == 0 ? 1.4 : 0.9),
                C(200, 212, 236));
    }
    cv.Draw(Stroke(cx, cy + 2.5, cx, cy - 11, 1.6, 0.9), C(236, 92, 70));
    cv.Draw(Disc(cx, cy, 1.8), C(200, 212, 236));

    // ZENTRIK turned a quarter left, one cell = 3 x 3 pixels, read from the bottom up.
    const int cell = 3;
    const double left = 35 - 7 * cell / 2.0, bottom = 190.0;
    auto cellRect = [&](int col, int row, double dx, double dy) {
        const double x = left + row * cell + dx;
        const double y = bottom - (col + 1) * cell + dy;
        return Rect(x, y, x + cell, y + cell);
    };
    const auto cells = NameCells();
    for (const auto& [col, row] : cells)
        cv.Draw(cellRect(col, row, 1.0, 1.0), C(0, 0, 10), 0.6);
    for (const auto& [col, row] : cells)
        cv.Draw(cellRect(col, row, 0.0, 0.0), TPaint([=](double x, double) {
                    return Lerp(C(255, 255, 255), C(168, 186, 224), (x - left) / (7 * cell));
                }));
    cv.Draw(Rect(w - 1, 0, w, h), C(110, 140, 200), 0.5);
    cv.Draw(Rect(0, 0, 1, h), C(0, 0, 0), 0.4);
    const std::vector<TRgb8> image = cv.Image();
    return Indexed(cv.Width(), cv.Height(), 8, MedianCut(image, 256), image);
}

// ------------------------------------------------------------------ emblem
// The emblem's hand turns about the centre of the block that the strip repeats: (50.5, 39.5).
constexpr int EmblemSize = 100;
constexpr int HandStep = 40;  // degrees a frame
constexpr double EmblemCx = EmblemFrameLeft + EmblemFrameWidth / 2.0;
constexpr double EmblemCy = EmblemFrameTop + EmblemFrameHeight / 2.0;

// The block each frame shows at the scale: first column, first row, last column, last row, each
// number scaled on its own as the program scales them.
struct TBlock {
    int X0, Y0, X1, Y1;
};
TBlock StripBlock(const TScale& sc)
{
    const int left = sc.Px(EmblemFrameLeft), top = sc.Px(EmblemFrameTop);
    return {left, top, left + sc.Px(EmblemFrameWidth) - 1, top + sc.Px(EmblemFrameHeight) - 1};
}

// The emblem without its hand: a white dial in a steel case, crown, pushers and the name. The
// design pivot lands on the centre of the scaled block, so the hand turns about the middle of the
// frames however the block's numbers rounded.
TArtCanvas EmblemBase(const TScale& sc)
{
    const TBlock b = StripBlock(sc);
    const double ox = (b.X0 + b.X1 + 1) / 2.0 - EmblemCx * sc.S;
    const double oy = (b.Y0 + b.Y1 + 1) / 2.0 - EmblemCy * sc.S;
    const int size = sc.Px(EmblemSize);
    TArtCanvas cv(size, size, 4, sc.S, ox, oy);
    const double cx = EmblemCx, cy = EmblemCy;
    cv.Fill(TPaint([=](double x, double y) {
        return Gradient({{0.0, C(40, 50, 74)}, {0.6, C(14, 18, 30)}, {1.0, C(6, 7, 12)}},
                        std::hypot(x - cx, y - cy) / 62.0);
    }));
    const TRgbF steelLo = C(84, 90, 104), steelHi = C(242, 244, 248);
    const TRgbF dark = C(20, 22, 28);
    const double kase = 26.0;  // outer radius of the case; the crown's top stays below row 6, the dialog's first
    for (const double angle : {-42.0, 42.0}) {
        cv.Draw(Rotated(RoundRect(cx - 3.2, cy - kase - 4.5, cx + 3.2, cy - kase + 2, 1.4), cx, cy, angle), dark);
        cv.Draw(Rotated(RoundRect(cx - 2.3, cy - kase - 3.7, cx + 2.3, cy - kase + 2, 0.9), cx, cy, angle),
                TPaint([=](double x, double y) { return Metal(x, y, cx, cy - 40, steelLo, steelHi); }));
    }
    cv.Draw(Rect(cx - 3.5, cy - kase - 3, cx + 3.5, cy - kase + 2), dark);
    cv.Draw(Rect(cx - 2.5, cy - kase - 3, cx + 2.5, cy - kase + 2), TPaint([=](double x, double) {
                return Lerp(C(150, 156, 170), C(230, 234, 240), 1 - std::abs(x - cx + 0.8) / 2.5);
            }));
    const double top = cy - kase - 7.5;
    cv.Draw(RoundRect(cx - 7.5, top, cx + 7.5, top + 6.0, 2.0), dark);
    cv.Draw(RoundRect(cx - 6.5, top + 0.8, cx + 6.5, top + 5.2, 1.5), TPaint([=](double, double y) {
                return Gradient({{0.0, C(250, 250, 252)}, {0.5, C(186, 192, 204)}, {1.0, C(110, 116, 130)}},
                                (y - top - 0.8) / 4.4);
            }));
    for (int k = -5; k <= 5; ++k)
        cv.Draw(Rect(cx + k * 1.2 - 0.2, top + 1.2, cx + k * 1.2 + 0.2, top + 4.8), C(90, 96, 110), 0.5);
    cv.Draw(Disc(cx + 1.0, cy + 1.5, kase + 0.5), C(0, 0, 0), 0.5);
    cv.Draw(Disc(cx, cy, kase), dark);
    cv.Draw(Disc(cx, cy, kase - 0.8),
            TPaint([=](double x, double y) { return Metal(x, y, cx, cy, steelLo, steelHi); }));
    cv.Draw(Disc(cx, cy, kase - 3.8),
            TPaint([=](double x, double y) { return Metal(x, y, cx, cy, steelHi, steelLo); }));
    const double face = kase - 5.8;
    cv.Draw(Disc(cx, cy, face + 0.6), dark);
    cv.Draw(Disc(cx, cy, face), TPaint([=](double x, double y) {
                return Gradient({{0.0, C(255, 255, 252)}, {0.7, C(244, 243, 236)}, {1.0, C(214, 214, 210)}},
                                std::hypot(x - cx + 5, y - cy + 6) / (face + 4));
            }));
    for (int k = 0; k < 60; ++k) {
        const double a = Radians(k * 6);
        const bool major = k % 5 == 0, quarter = k % 15 == 0;
        const double r0 = quarter ? face - 6.0 : major ? face - 4.2 : face - 2.3;
        const double width = quarter ? 2.0 : major ? 1.3 : 0.6;
        cv.Draw(Stroke(cx + r0 * std::sin(a), cy - r0 * std::cos(a), cx + (face - 1) * std::sin(a),
                       cy - (face - 1) * std::cos(a), width),
                major ? C(24, 26, 34) : C(120, 124, 134));
    }
    cv.Draw(Ring(cx, cy, 6.0, 6.6), C(190, 190, 196));
    for (const auto& [col, row] : NameCells()) {
        const double x = cx - NameWidth / 2.0 + col;
        const double y = 75 + row;
        cv.Draw(Rect(x + 1, y + 1, x + 2, y + 2), C(0, 0, 0), 0.7);
        cv.Draw(Rect(x, y, x + 1, y + 1), Gradient({{0.0, C(250, 250, 255)}, {1.0, C(150, 160, 184)}}, row / 6.0));
    }
    return cv;
}

// The sweep hand (shadow, hand, cap) at the given clockwise angle from 12 o'clock; the boxes
// of its shapes.
std::vector<TBox> DrawHand(TArtCanvas& cv, int degrees)
{
    const double cx = EmblemCx, cy = EmblemCy;
    const double a = Radians(degrees);
    const double sx = std::sin(a), sy = -std::cos(a);
    const TShapePtr hand = Stroke(cx - 5 * sx, cy - 5 * sy, cx + 18 * sx, cy + 18 * sy, 2.3, 0.9);
    const TShapePtr shapes[] = {Offset(hand, 0.8, 1.0), hand, Disc(cx, cy, 2.6), Disc(cx - 0.6, cy - 0.6, 1.0)};
    cv.Draw(shapes[0], C(0, 0, 0), 0.35);
    cv.Draw(shapes[1], C(214, 30, 24), 1.0);
    cv.Draw(shapes[2], C(150, 16, 14), 1.0);
    cv.Draw(shapes[3], C(255, 140, 130), 0.8);
    std::vector<TBox> boxes;
    for (const TShapePtr& s : shapes)
        boxes.push_back(s->Box);
    return boxes;
}
}

TRgb8 TArtPicture::At(int x, int y) const
{
    const std::uint32_t v = Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
    return Bits <= 8 ? Palette[v] : v;
}

// The emblem (hand at 12) and the strip of nine hand positions. Only the pixels a hand reaches
// are drawn again for each frame; the rest are the emblem's without its hand.
void DrawEmblemAndStrip(int dpi, TArtPicture& emblem, TArtPicture& strip)
{
    const TScale sc(dpi);
    const TArtCanvas base = EmblemBase(sc);
    const std::vector<TCell> under = base.Resolve();
    const int size = base.Width();
    const TBlock b = StripBlock(sc);
    const int fw = b.X1 - b.X0 + 1, fh = b.Y1 - b.Y0 + 1;
    std::vector<std::vector<TRgb8>> frames;  // frame 0 whole, the others their block
    for (int k = 0; k < EmblemFrames; ++k) {
        TArtCanvas cv = base;
        const std::size_t first = cv.Operations();
        for (const TBox& box : DrawHand(cv, k * HandStep)) {
            // The hand stays strictly inside the block, so the frames join the still emblem.
            const TBox p = cv.ToPixels(box);
            if (!(b.X0 + 1 <= p.X0 && p.X1 <= b.X1 && b.Y0 + 1 <= p.Y0 && p.Y1 <= b.Y1))
                throw std::logic_error("the emblem's hand leaves its frame");
        }
        const int x0 = k ? b.X0 : 0, y0 = k ? b.Y0 : 0, x1 = k ? b.X1 : size - 1, y1 = k ? b.Y1 : size - 1;
        std::vector<TRgb8> frame;
        frame.reserve(std::size_t((x1 - x0 + 1) * (y1 - y0 + 1)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                bool reached = false;
                for (std::size_t op = first; op < cv.Operations() && !reached; ++op)
                    reached = cv.Reaches(op, x, y);
                const TCell cell = reached ? cv.ResolvePixel(x, y) : under[std::size_t(y * size + x)];
                frame.push_back(Rgb8(cell.Colour));
            }
        frames.push_back(std::move(frame));
    }
    std::vector<TRgb8> sample = frames[0];
    for (int k = 1; k < EmblemFrames; ++k)
        sample.insert(sample.end(), frames[std::size_t(k)].begin(), frames[std::size_t(k)].end());
    std::vector<TRgb8> palette = MedianCut(sample, 200);
    emblem = Indexed(size, size, 8, palette, frames[0]);
    std::vector<TRgb8> strips;
    strips.reserve(std::size_t(EmblemFrames * fw * fh));
    for (int y = 0; y < fh; ++y)
        for (int k = 0; k < EmblemFrames; ++k)
            for (int x = 0; x < fw; ++x)
                strips.push_back(k ? frames[std::size_t(k)][std::size_t(y * fw + x)]
                                   : frames[0][std::size_t((b.Y0 + y) * size + b.X0 + x)]);
    strip = Indexed(EmblemFrames * fw, fh, 8, std::move(palette), strips);
}

TArtPicture DrawArtwork(TArtwork art, int dpi, const TGlyphInk* ink)
{
    const TScale sc(dpi);
    switch (art) {
    case TArtwork::MainTop: return MainTop(sc);
    case TArtwork::MainButtons: return MainButtons(sc);
    case TArtwork::AboutGlyph: return ink ? AboutGlyphInk(sc, *ink) : AboutGlyph(sc);
    case TArtwork::FinishedGlyph: return FinishedGlyph(sc);
    case TArtwork::AboutBkg: return AboutBkg(sc);
    case TArtwork::MainAboutBkg: return MainAboutBkg(sc);
    case TArtwork::AboutSidebar: return AboutSidebar(sc);
    case TArtwork::Emblem:
    case TArtwork::EmblemStrip: {
        TArtPicture emblem, strip;
        DrawEmblemAndStrip(dpi, emblem, strip);
        return art == TArtwork::Emblem ? emblem : strip;
    }
    }
    throw std::invalid_argument("no such picture");
}

// ------------------------------------------------------------------ icon
namespace {

std::vector<std::uint32_t> IconPixels(const TArtCanvas& cv)
{
    std::vector<std::uint32_t> rgba;
    for (const TCell& c : cv.Resolve())
        rgba.push_back(c.Cover > 0 ? std::uint32_t(Clamp8(255 * c.Cover)) << 24 | Rgb8(c.Colour) : 0u);
    return rgba;
}

// The 32-pixel design: a white dial in a steel bezel, crown on top, red hand.
std::vector<std::uint32_t> LargeIcon(int size)
{
    const double cx = 16.0, cy = 18.5;
    TArtCanvas cv(size, size, size <= 64 ? 4 : 2, size / 32.0);
    const TRgbF black = C(0, 0, 0);
    cv.Draw(Rotated(RoundRect(14.5, 2.6, 17.5, 8, 0.8), cx, cy, 42), black);
    cv.Draw(Rotated(RoundRect(15.2, 3.4, 16.8, 8, 0.5), cx, cy, 42), C(128, 128, 128));
    cv.Draw(RoundRect(12.5, 0.5, 19.5, 4.5, 1.2), black);
    cv.Draw(RoundRect(13.5, 1.5, 18.5, 3.6, 0.8),
            TPaint([](double, double y) { return y < 2.4 ? C(255, 255, 255) : C(192, 192, 192); }));
    cv.Draw(Rect(14.5, 4, 17.5, 7), black);
    cv.Draw(Rect(15.5, 4, 16.5, 7), C(192, 192, 192));
    cv.Draw(Disc(cx, cy, 13.5), black);
    cv.Draw(Disc(cx, cy, 12.5),
            TPaint([=](double x, double y) { return Metal(x, y, cx, cy, C(110, 110, 110), C(250, 250, 250)); }));
    cv.Draw(Disc(cx, cy, 10.2), black);
    cv.Draw(Disc(cx, cy, 9.4), C(255, 255, 255));
    for (int k = 0; k < 12; ++k) {
        const double a = Radians(k * 30);
        const double r0 = k % 3 == 0 ? 6.6 : 7.8;
        cv.Draw(Stroke(cx + r0 * std::sin(a), cy - r0 * std::cos(a), cx + 8.6 * std::sin(a), cy - 8.6 * std::cos(a),
                       k % 3 == 0 ? 1.3 : 0.9),
                k % 3 == 0 ? black : C(128, 128, 128));
    }
    const double a = Radians(60);
    cv.Draw(Stroke(cx - 2.2 * std::sin(a), cy + 2.2 * std::cos(a), cx + 7.8 * std::sin(a), cy - 7.8 * std::cos(a), 1.6,
                   1.1),
            C(255, 0, 0));
    cv.Draw(Disc(cx, cy, 1.6), C(128, 0, 0));
    return IconPixels(cv);
}

// The small icons, in whole pixels of their own size: a crown, a dial whose one-pixel dark
// outline parts it from any task bar, four ticks and a hand two pixels wide, so that nothing
// thinner than a pixel is left to blur.
std::vector<std::uint32_t> SmallIcon(int size)
{
    const int crown = size >= 24 ? 4 : 2;  // the crown's rows; the dial's centre falls on a pixel corner
    const double cx = size / 2.0;
    const double r = (size - crown) / 2.0;  // the outline's outer radius
    const double cy = crown + r;
    TArtCanvas cv(size, size, 4, 1.0);
    const TRgbF black = C(0, 0, 0), steel = C(176, 176, 176);
    const int cw = size >= 20 ? 3 : 2;  // half the crown's width
    cv.Draw(Rect(cx - cw, 0, cx + cw, crown), black);
    cv.Draw(Rect(cx - cw + 1, 1, cx + cw - 1, crown > 2 ? crown - 1 : crown), steel);
    cv.Draw(Disc(cx, cy, r), black);
    double face = r - 1;
    if (size >= 20) {
        cv.Draw(Disc(cx, cy, r - 1),
                TPaint([=](double x, double y) { return Metal(x, y, cx, cy, C(120, 120, 120), C(240, 240, 240)); }));
        cv.Draw(Disc(cx, cy, r - 2), black);
        face = r - 2.6;
    }
    cv.Draw(Disc(cx, cy, face), C(255, 255, 255));
    // Four ticks, each two pixels wide, on the pixel grid.
    const double len = size >= 24 ? 3 : 2;
    const double t = 1.0;  // half a tick's width
    const double in = std::floor(face) - 0.0;
    cv.Draw(Rect(cx - t, cy - in, cx + t, cy - in + len), black);
    cv.Draw(Rect(cx - t, cy + in - len, cx + t, cy + in), black);
    cv.Draw(Rect(cx - in, cy - t, cx - in + len, cy + t), black);
    cv.Draw(Rect(cx + in - len, cy - t, cx + in, cy + t), black);
    // The hand towards half past one, two pixels wide, and its cap.
    const double reach = face - 1.5;
    cv.Draw(Stroke(cx, cy, cx + reach * 0.7071, cy - reach * 0.7071, size >= 24 ? 2.6 : 2.0), C(224, 0, 0));
    cv.Draw(Disc(cx, cy, 1.5), C(128, 0, 0));
    return IconPixels(cv);
}
}

std::vector<std::uint32_t> DrawMainIcon(int size)
{
    return size <= 24 ? SmallIcon(size) : LargeIcon(size);
}

// ------------------------------------------------------------------ files
namespace {
void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}

std::vector<std::uint8_t> BmpFileBytes(const TArtPicture& p)
{
    const int stride = (p.Width * p.Bits + 31) / 32 * 4;
    std::vector<std::uint8_t> pixels;
    for (int y = p.Height - 1; y >= 0; --y) {
        const std::size_t start = pixels.size();
        for (int x = 0; x < p.Width; ++x) {
            const std::uint32_t v = p.Pixels[std::size_t(y) * std::size_t(p.Width) + std::size_t(x)];
            if (p.Bits == 24) {
                pixels.push_back(std::uint8_t(v));
                pixels.push_back(std::uint8_t(v >> 8));
                pixels.push_back(std::uint8_t(v >> 16));
            } else if (p.Bits == 8) {
                pixels.push_back(std::uint8_t(v));
            } else if (x % 2 == 0) {
                pixels.push_back(std::uint8_t(v << 4));
            } else {
                pixels.back() = std::uint8_t(pixels.back() | v);
            }
        }
        pixels.resize(start + std::size_t(stride), 0);
    }
    const std::uint32_t colours = std::uint32_t(p.Palette.size());
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, offset + std::uint32_t(pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, std::uint32_t(p.Width));
    Put32(out, std::uint32_t(p.Height));
    Put16(out, 1);
    Put16(out, unsigned(p.Bits));
    Put32(out, 0);
    Put32(out, std::uint32_t(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    for (TRgb8 c : p.Palette)
        Put32(out, c);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
