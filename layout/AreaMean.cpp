// Area-mean scaling: the weights of each destination pixel along one axis, then rows first and
// columns second, for each frame of a strip.
#include "layout/AreaMean.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// How much of each source pixel one destination pixel takes when `from` pixels become `to`:
// the destination pixel covers the source span [i * from / to, (i + 1) * from / to).
struct Tap {
    int Index;
    double Weight;
};
std::vector<std::vector<Tap>> AreaTaps(int from, int to)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double span = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double lo = i * span;
        const double hi = (i + 1) * span;
        for (int s = int(std::floor(lo)); s < from && s < hi; ++s) {
            const double cover = std::min(hi, s + 1.0) - std::max(lo, double(s));
            if (cover > 0)
                taps[std::size_t(i)].push_back({s, cover / span});
        }
    }
    return taps;
}

// Scales the block (sx, sy, sw x sh) of a picture with rows of `sstride` pixels into the block
// (dx, dy, dw x dh) of another; rows first, then columns.
void ResampleBlock(const std::uint32_t* src, int sstride, int sx, int sy, int sw, int sh, std::uint32_t* dst,
                   int dstride, int dx, int dy, int dw, int dh)
{
    const auto across = AreaTaps(sw, dw);
    const auto down = AreaTaps(sh, dh);
    std::vector<double> rows(std::size_t(sh) * std::size_t(dw) * 3);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* in = src + std::size_t(sy + y) * std::size_t(sstride) + sx;
        for (int x = 0; x < dw; ++x) {
            double* out = &rows[(std::size_t(y) * std::size_t(dw) + std::size_t(x)) * 3];
            for (const Tap& t : across[std::size_t(x)])
                for (int c = 0; c < 3; ++c)
                    out[c] += t.Weight * double((in[t.Index] >> (8 * c)) & 0xFF);
        }
    }
    for (int y = 0; y < dh; ++y) {
        std::uint32_t* out = dst + std::size_t(dy + y) * std::size_t(dstride) + dx;
        for (int x = 0; x < dw; ++x) {
            double sum[3] = {0, 0, 0};
            for (const Tap& t : down[std::size_t(y)])
                for (int c = 0; c < 3; ++c)
                    sum[c] +=
                        t.Weight * rows[(std::size_t(t.Index) * std::size_t(dw) + std::size_t(x)) * 3 + std::size_t(c)];
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c)
                pixel |= std::uint32_t(std::clamp(int(sum[c] + 0.5), 0, 255)) << (8 * c);
            out[x] = pixel;
        }
    }
}

}  // namespace

void AreaMeanScale(const std::uint32_t* source, int width, int height, int frames, std::uint32_t* dest, int frameWidth,
                   int frameHeight)
{
    if (frames < 1 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const int sourceFrameWidth = width / frames;
    for (int k = 0; k < frames; ++k)
        ResampleBlock(source, width, k * sourceFrameWidth, 0, sourceFrameWidth, height, dest, frames * frameWidth,
                      k * frameWidth, 0, frameWidth, frameHeight);
}
