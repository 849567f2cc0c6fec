// Test helper: the picture a resource's recipe draws for a DPI (art/Artwork.h), as a 32-bit
// bitmap, which is what the program's picture of that resource is to show at that DPI.
#pragma once

#include "art/Artwork.h"
#include "platform/Graphics.h"

#include <memory>
#include <stdexcept>
#include <string>

// By the resource's name or number ("EMBLEM", "1000").
inline TArtwork ArtworkNamed(const std::string& name)
{
    const std::pair<const char*, TArtwork> names[] = {{"1000", TArtwork::AboutBkg},
                                                      {"1002", TArtwork::AboutSidebar},
                                                      {"MAIN_TOP", TArtwork::MainTop},
                                                      {"MAIN_BUTTONS", TArtwork::MainButtons},
                                                      {"MAIN_ABOUT_GLYPH", TArtwork::AboutGlyph},
                                                      {"MAIN_ABOUT_BKG", TArtwork::MainAboutBkg},
                                                      {"EMBLEM", TArtwork::Emblem},
                                                      {"EMBLEM_STRIP", TArtwork::EmblemStrip},
                                                      {"FINISHED_GLYPH", TArtwork::FinishedGlyph}};
    for (const auto& [n, art] : names)
        if (name == n)
            return art;
    throw std::invalid_argument("no recipe draws " + name);
}

inline std::unique_ptr<TBitmap> DrawnArt(const std::string& name, int dpi, const TGlyphInk* ink = nullptr)
{
    const TArtPicture p = DrawArtwork(ArtworkNamed(name), dpi, ink);
    auto b = std::make_unique<TBitmap>();
    b->SetSize(p.Width, p.Height);
    std::uint32_t* pixels = b->GetPixels();
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            pixels[y * p.Width + x] = p.At(x, y);
    return b;
}
