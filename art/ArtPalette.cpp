// Median-cut palettes and nearest-colour quantisation.
#include "art/ArtPalette.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_set>

namespace {

int Channel(TRgb8 c, int k)
{
    return int(c >> (16 - 8 * k) & 0xFF);
}

double LumaOf(TRgb8 c)
{
    return Luma(FromRgb8(c));
}

// Darkest first, then by red, green, blue.
bool Darker(TRgb8 a, TRgb8 b)
{
    const double la = LumaOf(a), lb = LumaOf(b);
    return la != lb ? la < lb : a < b;
}

using TBoxEntries = std::vector<std::pair<TRgb8, long>>;

// How well a box splits: its widest channel's range times the square root of its weight, and
// that channel (the first of equal ranges).
std::pair<double, int> SplitScore(const TBoxEntries& box)
{
    int bestRange = -1, bestChannel = 0;
    for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (const auto& e : box) {
            lo = std::min(lo, Channel(e.first, k));
            hi = std::max(hi, Channel(e.first, k));
        }
        if (hi - lo > bestRange) {
            bestRange = hi - lo;
            bestChannel = k;
        }
    }
    long weight = 0;
    for (const auto& e : box)
        weight += e.second;
    return {bestRange * std::sqrt(double(weight)), bestChannel};
}

TRgb8 MakeRgb(int r, int g, int b)
{
    return TRgb8(r) << 16 | TRgb8(g) << 8 | TRgb8(b);
}

// c itself, or the nearest colour to it not yet taken.
TRgb8 UnusedNear(TRgb8 c, const std::vector<TRgb8>& taken)
{
    static const int Steps[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int step = 0;; ++step)
        for (const auto& d : Steps) {
            int v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = std::max(0, std::min(255, Channel(c, k) + d[k] * step));
            const TRgb8 cand = MakeRgb(v[0], v[1], v[2]);
            if (std::find(taken.begin(), taken.end(), cand) == taken.end())
                return cand;
        }
}
}

std::vector<TRgb8> MedianCut(const std::vector<TRgb8>& colours, int n)
{
    std::map<TRgb8, long> counts;
    for (TRgb8 c : colours)
        ++counts[c];
    std::vector<TBoxEntries> boxes{TBoxEntries(counts.begin(), counts.end())};
    std::vector<std::pair<double, int>> scores{SplitScore(boxes[0])};
    while (int(boxes.size()) < n) {
        // The best score, then the higher channel, then the later box.
        int best = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[std::size_t(i)].size() <= 1)
                continue;
            if (best < 0 || scores[std::size_t(i)] >= scores[std::size_t(best)])
                best = i;
        }
        if (best < 0)
            break;
        const int ch = scores[std::size_t(best)].second;
        TBoxEntries box = std::move(boxes[std::size_t(best)]);
        boxes.erase(boxes.begin() + best);
        scores.erase(scores.begin() + best);
        std::sort(box.begin(), box.end(), [ch](const auto& a, const auto& b) {
            const int ca = Channel(a.first, ch), cb = Channel(b.first, ch);
            return ca != cb ? ca < cb : a.first < b.first;
        });
        long total = 0;
        for (const auto& e : box)
            total += e.second;
        const double half = total / 2.0;
        long acc = 0;
        std::size_t cut = 1;
        for (std::size_t j = 0; j + 1 < box.size(); ++j) {
            acc += box[j].second;
            cut = j + 1;
            if (double(acc) >= half)
                break;
        }
        TBoxEntries low(box.begin(), box.begin() + long(cut)), high(box.begin() + long(cut), box.end());
        const auto lowScore = SplitScore(low), highScore = SplitScore(high);
        boxes.insert(boxes.begin() + best, {std::move(low), std::move(high)});
        scores.insert(scores.begin() + best, {lowScore, highScore});
    }

    std::vector<TRgb8> palette;
    for (const TBoxEntries& box : boxes) {
        long weight = 0, sums[3] = {0, 0, 0};
        for (const auto& e : box) {
            weight += e.second;
            for (int k = 0; k < 3; ++k)
                sums[k] += Channel(e.first, k) * e.second;
        }
        const TRgb8 mean = MakeRgb(Clamp8(double(sums[0]) / double(weight)), Clamp8(double(sums[1]) / double(weight)),
                                   Clamp8(double(sums[2]) / double(weight)));
        palette.push_back(UnusedNear(mean, palette));
    }
    while (int(palette.size()) < n)
        palette.push_back(UnusedNear(palette.empty() ? 0 : palette.back(), palette));
    std::sort(palette.begin(), palette.end(), Darker);
    return palette;
}

std::vector<TRgb8> ExactPalette(const std::vector<TRgb8>& colours)
{
    const std::unordered_set<TRgb8> distinct(colours.begin(), colours.end());
    std::vector<TRgb8> palette(distinct.begin(), distinct.end());
    std::sort(palette.begin(), palette.end(), Darker);
    return palette;
}

int TQuantiser::Index(TRgb8 c)
{
    const auto found = FCache.find(c);
    if (found != FCache.end())
        return found->second;
    int best = 0;
    long bestDistance = -1;
    for (std::size_t k = 0; k < FPalette.size(); ++k) {
        long d = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const long diff = Channel(c, ch) - Channel(FPalette[k], ch);
            d += diff * diff;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(k);
        }
    }
    FCache.emplace(c, best);
    return best;
}
