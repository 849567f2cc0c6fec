// Seeded noise, wrapping blurs and ranks for the artwork's textures.
#include "art/ArtNoise.h"

#include "art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

TArtRandom::TArtRandom(std::uint32_t seed)
{
    constexpr int N = 624;
    std::uint32_t* mt = FState;
    mt[0] = 19650218u;
    for (int i = 1; i < N; ++i)
        mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + std::uint32_t(i);
    // init_by_array with the one key word
    int i = 1;
    for (int k = N; k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + seed;
        if (++i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    for (int k = N - 1; k; --k) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - std::uint32_t(i);
        if (++i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000u;
}

std::uint32_t TArtRandom::Word()
{
    constexpr int N = 624, M = 397;
    constexpr std::uint32_t Upper = 0x80000000u, Lower = 0x7fffffffu, MatrixA = 0x9908b0dfu;
    std::uint32_t* mt = FState;
    if (FIndex >= N) {
        // The state renewed in two runs, so that no index wraps inside one, and its last word: the
        // same words as one loop over k with (k + 1) % N and (k + M) % N.
        int k = 0;
        for (; k < N - M; ++k) {
            const std::uint32_t y = (mt[k] & Upper) | (mt[k + 1] & Lower);
            mt[k] = mt[k + M] ^ (y >> 1) ^ ((0u - (y & 1u)) & MatrixA);
        }
        for (; k < N - 1; ++k) {
            const std::uint32_t y = (mt[k] & Upper) | (mt[k + 1] & Lower);
            mt[k] = mt[k + M - N] ^ (y >> 1) ^ ((0u - (y & 1u)) & MatrixA);
        }
        const std::uint32_t y = (mt[N - 1] & Upper) | (mt[0] & Lower);
        mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ ((0u - (y & 1u)) & MatrixA);
        FIndex = 0;
    }
    std::uint32_t y = mt[FIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

double TArtRandom::Next()
{
    const std::uint32_t a = Word() >> 5, b = Word() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

TField NoiseField(int width, int height, std::uint32_t seed)
{
    return {width, height, NoiseColumn(width * height, seed)};
}

std::vector<double> NoiseColumn(int length, std::uint32_t seed)
{
    TArtRandom random(seed);
    std::vector<double> values(std::size_t(length), 0.0);
    for (double& v : values)
        v = random.Uniform(-1.0, 1.0);
    return values;
}

namespace {
// Blurs n values lying stride apart from in into out, the same way apart.
void Blur(const double* in, int n, std::size_t stride, int radius, double* out)
{
    auto at = [&](int i) { return in[std::size_t(((i % n) + n) % n) * stride]; };
    double acc = 0;
    for (int i = -radius; i <= radius; ++i)
        acc += at(i);
    // Where the window lies inside the values, they are read without wrapping; the same values in
    // the same order, so the same sums.
    const int inside = std::min(n, n - radius - 1);
    int i = 0;
    for (; i < n && i < radius; ++i) {
        out[std::size_t(i) * stride] = acc / (2 * radius + 1);
        acc += at(i + radius + 1) - at(i - radius);
    }
    for (; i < inside; ++i) {
        out[std::size_t(i) * stride] = acc / (2 * radius + 1);
        acc += in[std::size_t(i + radius + 1) * stride] - in[std::size_t(i - radius) * stride];
    }
    for (; i < n; ++i) {
        out[std::size_t(i) * stride] = acc / (2 * radius + 1);
        acc += at(i + radius + 1) - at(i - radius);
    }
}
}

std::vector<double> BlurWrap(const std::vector<double>& values, int radius)
{
    if (radius <= 0)
        return values;
    std::vector<double> out(values.size(), 0.0);
    Blur(values.data(), int(values.size()), 1, radius, out.data());
    return out;
}

TField BlurField(TField field, int rx, int ry, int passes)
{
    if (ry <= 0) {
        // Rows only: each row blurred on its own, in a scratch row.
        const std::size_t w = std::size_t(field.Width);
        std::vector<double> scratch(w, 0.0);
        for (int y = 0; y < field.Height && rx > 0; ++y) {
            double* row = &field.Values[std::size_t(y) * w];
            for (int p = 0; p < passes; ++p) {
                Blur(row, field.Width, 1, rx, scratch.data());
                std::copy(scratch.begin(), scratch.end(), row);
            }
        }
        return field;
    }
    const std::size_t w = std::size_t(field.Width);
    std::vector<double> scratch(field.Values.size(), 0.0);
    for (int p = 0; p < passes; ++p) {
        if (rx > 0) {
            for (int y = 0; y < field.Height; ++y)
                Blur(&field.Values[std::size_t(y) * w], field.Width, 1, rx, &scratch[std::size_t(y) * w]);
            field.Values.swap(scratch);
        }
        if (ry > 0) {
            for (std::size_t x = 0; x < w; ++x)
                Blur(&field.Values[x], field.Height, w, ry, &scratch[x]);
            field.Values.swap(scratch);
        }
    }
    return field;
}

TField Normalised(TField field)
{
    double sum = 0;
    for (double v : field.Values)
        sum += v;
    const double n = double(field.Values.size());
    const double mean = sum / n;
    double squares = 0;
    for (double v : field.Values)
        squares += (v - mean) * (v - mean);
    double dev = std::sqrt(squares / n);
    if (dev == 0)
        dev = 1.0;
    for (double& v : field.Values)
        v = (v - mean) / dev;
    return field;
}

TNormalisedRows::TNormalisedRows(int width, int height, std::uint32_t seed, int radius, int passes)
    : FWidth(width), FRadius(radius), FPasses(passes), FSeed(seed), FRandom(seed), FRow(std::size_t(width), 0.0),
      FScratch(std::size_t(width), 0.0)
{
    // The sums in the order Normalised takes them: row by row.
    TArtRandom sums(seed);
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        Blurred(sums);
        for (double v : FRow)
            sum += v;
    }
    const double n = double(width) * double(height);
    FMean = sum / n;
    TArtRandom spread(seed);
    double squares = 0;
    for (int y = 0; y < height; ++y) {
        Blurred(spread);
        for (double v : FRow)
            squares += (v - FMean) * (v - FMean);
    }
    FDev = std::sqrt(squares / n);
    if (FDev == 0)
        FDev = 1.0;
}

void TNormalisedRows::Blurred(TArtRandom& random)
{
    for (double& v : FRow)
        v = random.Uniform(-1.0, 1.0);
    for (int p = 0; p < FPasses && FRadius > 0; ++p) {
        Blur(FRow.data(), FWidth, 1, FRadius, FScratch.data());
        std::copy(FScratch.begin(), FScratch.end(), FRow.begin());
    }
}

const std::vector<double>& TNormalisedRows::Next()
{
    Blurred(FRandom);
    for (double& v : FRow)
        v = (v - FMean) / FDev;
    return FRow;
}

double PeriodicRamp(int pos, int period, int fall)
{
    pos = ((pos % period) + period) % period;
    if (pos < fall)
        return std::cos(Pi * pos / fall);
    return std::cos(Pi * (period - pos) / (period - fall));
}

std::vector<int> LevelsByRank(const std::vector<double>& values, const std::vector<int>& shares)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] != values[b] ? values[a] < values[b] : a < b; });
    const double total = double(std::accumulate(shares.begin(), shares.end(), 0));
    std::vector<double> bounds;
    int acc = 0;
    for (int s : shares) {
        acc += s;
        bounds.push_back(acc / total * double(values.size()));
    }
    std::vector<int> out(values.size());
    std::size_t level = 0;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        while (double(rank) >= bounds[level])
            ++level;
        out[order[rank]] = int(level);
    }
    return out;
}
