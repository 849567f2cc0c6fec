// Palettes for the artwork's 4- and 8-bit pictures: a median cut of the colours a picture uses
// and the nearest palette entry of a colour.
#pragma once

#include "art/ArtCanvas.h"

#include <unordered_map>
#include <vector>

// A palette of exactly n distinct colours for the given ones (a colour used more weighs more),
// darkest first.
std::vector<TRgb8> MedianCut(const std::vector<TRgb8>& colours, int n);
// The distinct colours, darkest first: an exact palette where they are few.
std::vector<TRgb8> ExactPalette(const std::vector<TRgb8>& colours);

// The nearest entry of a fixed palette (squared distance; the first of equals).
class TQuantiser {
public:
    explicit TQuantiser(std::vector<TRgb8> palette) : FPalette(std::move(palette)) {}
    int Index(TRgb8 colour);

private:
    std::vector<TRgb8> FPalette;
    std::unordered_map<TRgb8, int> FCache;
};
