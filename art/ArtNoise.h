// The noise of the artwork's textures: a seeded Mersenne Twister (the generator and seeding that
// the first art generator's noise came from, so the textures keep their look), fields of it,
// and box blurs that wrap around, so that a texture stays periodic and tiles.
#pragma once

#include <cstdint>
#include <vector>

// MT19937 seeded from one 32-bit key word (init_by_array), giving doubles in [0, 1) of 53 bits.
class TArtRandom {
public:
    explicit TArtRandom(std::uint32_t seed);
    double Next();
    // lo + (hi - lo) * Next().
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t Word();
    std::uint32_t FState[624];
    int FIndex = 624;
};

// height rows of width values, top row first.
struct TField {
    int Width = 0, Height = 0;
    std::vector<double> Values;
    double operator()(int x, int y) const { return Values[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};
// Values uniform in [-1, 1], row by row.
TField NoiseField(int width, int height, std::uint32_t seed);
// One column of noise: the values of a width-1 field.
std::vector<double> NoiseColumn(int length, std::uint32_t seed);
// Box blur of radius r along a sequence that wraps around; r <= 0 leaves it.
std::vector<double> BlurWrap(const std::vector<double>& values, int radius);
// Wrapping box blur of a field, rx along rows and ry along columns, passes times.
TField BlurField(TField field, int rx, int ry, int passes = 2);
// The field shifted and scaled to mean 0 and spread 1.
TField Normalised(TField field);
// The rows of Normalised(BlurField(NoiseField(width, height, seed), radius, 0, passes)), the same
// values, one at a time, top first, in the memory of two rows: the noise is drawn again for each
// of three passes (its sum, its spread, its values), which costs less than the field's fresh pages.
class TNormalisedRows {
public:
    TNormalisedRows(int width, int height, std::uint32_t seed, int radius, int passes = 2);
    // The next row.
    const std::vector<double>& Next();

private:
    void Blurred(TArtRandom& random);
    int FWidth, FRadius, FPasses;
    std::uint32_t FSeed;
    double FMean = 0, FDev = 1;
    TArtRandom FRandom;
    std::vector<double> FRow, FScratch;
};

// 1 at pos 0, easing down to -1 at pos fall, back up to 1 at pos period.
double PeriodicRamp(int pos, int period, int fall);
// A level 0..shares.size()-1 for each value by rank, level k taking about shares[k] of them.
std::vector<int> LevelsByRank(const std::vector<double>& values, const std::vector<int>& shares);
