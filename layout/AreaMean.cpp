// Area-mean scaling: the weights of each destination pixel along one axis, then rows first and
// columns second, for each frame of a strip, leaving a key colour's pixels out of the means.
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
// (dx, dy, dw x dh) of another; rows first, then columns. Beside the three colour sums each pass
// carries the weight of the opaque pixels summed, all of the weight where there is no key.
void ResampleBlock(const std::uint32_t* src, int sstride, int sx, int sy, int sw, int sh, std::uint32_t* dst,
                   int dstride, int dx, int dy, int dw, int dh, std::uint32_t key)
{
    const auto across = AreaTaps(sw, dw);
    const auto down = AreaTaps(sh, dh);
    std::vector<double> rows(std::size_t(sh) * std::size_t(dw) * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* in = src + std::size_t(sy + y) * std::size_t(sstride) + sx;
        for (int x = 0; x < dw; ++x) {
            double* out = &rows[(std::size_t(y) * std::size_t(dw) + std::size_t(x)) * 4];
            for (const Tap& t : across[std::size_t(x)]) {
                const std::uint32_t pixel = in[t.Index] & 0xFFFFFF;
                if (pixel == key)
                    continue;
                for (int c = 0; c < 3; ++c)
                    out[c] += t.Weight * double((pixel >> (8 * c)) & 0xFF);
                out[3] += t.Weight;
            }
        }
    }
    for (int y = 0; y < dh; ++y) {
        std::uint32_t* out = dst + std::size_t(dy + y) * std::size_t(dstride) + dx;
        for (int x = 0; x < dw; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (const Tap& t : down[std::size_t(y)])
                for (int c = 0; c < 4; ++c)
                    sum[c] +=
                        t.Weight * rows[(std::size_t(t.Index) * std::size_t(dw) + std::size_t(x)) * 4 + std::size_t(c)];
            if (key != NoKeyColour && sum[3] < 0.5 - 1e-9) {  // less than half, beyond the weights' rounding
                out[x] = key;
                continue;
            }
            // Without a key the weights sum to 1 but for rounding: the sums are the means as they are.
            const double opaque = key == NoKeyColour ? 1.0 : sum[3];
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c)
                pixel |= std::uint32_t(std::clamp(int(sum[c] / opaque + 0.5), 0, 255)) << (8 * c);
            if (pixel == key)  // a visible pixel that happens to be the key's colour: one step off it
                pixel ^= 1;
            out[x] = pixel;
        }
    }
}

}  // namespace

void AreaMeanScale(const std::uint32_t* source, int width, int height, int frames, std::uint32_t* dest, int frameWidth,
                   int frameHeight, std::uint32_t key)
{
    if (frames < 1 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const int sourceFrameWidth = width / frames;
    for (int k = 0; k < frames; ++k)
        ResampleBlock(source, width, k * sourceFrameWidth, 0, sourceFrameWidth, height, dest, frames * frameWidth,
                      k * frameWidth, 0, frameWidth, frameHeight, key);
}
