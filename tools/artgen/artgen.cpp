// Writes Zentrik's 100 % pictures and its icon into resources/ from the recipes the program
// draws its other scales with (art/Artwork.h), so the resources and the drawing are one source.
// The output is byte for byte the same on every run. Built natively (cmake/Native.cmake).
// Usage: zentrik_artgen RESOURCES_DIR
#include "art/Artwork.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The icon's sizes: the small and large icons at 100 % to 200 % (16 and 32 pixels at 100 %), and
// 256 for Explorer's largest views.
const int IconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes, bool bigEndian = false)
{
    for (int k = 0; k < bytes; ++k)
        out.push_back(std::uint8_t(v >> (8 * (bigEndian ? bytes - 1 - k : k))));
}

// An 8-bit RGBA PNG of no filter, as an icon holds its 256-pixel image.
std::vector<std::uint8_t> Png(int size, const std::vector<std::uint32_t>& rgba)
{
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            const std::uint32_t v = rgba[std::size_t(y * size + x)];
            for (int shift : {16, 8, 0, 24})
                raw.push_back(std::uint8_t(v >> shift));
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot compress the icon's PNG");
    packed.resize(packedSize);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* kind, const std::vector<std::uint8_t>& data) {
        Put(out, std::uint32_t(data.size()), 4, true);
        std::vector<std::uint8_t> body(kind, kind + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        Put(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))), 4, true);
    };
    std::vector<std::uint8_t> header;
    Put(header, std::uint32_t(size), 4, true);
    Put(header, std::uint32_t(size), 4, true);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// A 32 bpp icon image: BGRA bottom-up, then the AND mask (1: transparent).
std::vector<std::uint8_t> IconDib(int size, const std::vector<std::uint32_t>& rgba)
{
    const int maskStride = (size + 31) / 32 * 4;
    std::vector<std::uint8_t> xorBits, andBits;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> mask(std::size_t(maskStride), 0);
        for (int x = 0; x < size; ++x) {
            const std::uint32_t v = rgba[std::size_t(y * size + x)];
            Put(xorBits, v, 4);
            if (!(v >> 24))
                mask[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
        }
        andBits.insert(andBits.end(), mask.begin(), mask.end());
    }
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {40u, std::uint32_t(size), std::uint32_t(2 * size)})
        Put(out, v, 4);
    Put(out, 1, 2);
    Put(out, 32, 2);
    Put(out, 0, 4);
    Put(out, std::uint32_t(xorBits.size() + andBits.size()), 4);
    for (int k = 0; k < 4; ++k)
        Put(out, 0, 4);
    out.insert(out.end(), xorBits.begin(), xorBits.end());
    out.insert(out.end(), andBits.begin(), andBits.end());
    return out;
}

std::vector<std::uint8_t> Icon()
{
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : IconSizes)
        images.push_back(size >= 256 ? Png(size, DrawMainIcon(size)) : IconDib(size, DrawMainIcon(size)));
    std::vector<std::uint8_t> out;
    Put(out, 0, 2);
    Put(out, 1, 2);
    Put(out, std::uint32_t(images.size()), 2);
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        out.push_back(std::uint8_t(IconSizes[k] % 256));
        out.push_back(std::uint8_t(IconSizes[k] % 256));
        out.push_back(0);
        out.push_back(0);
        Put(out, 1, 2);
        Put(out, 32, 2);
        Put(out, std::uint32_t(images[k].size()), 4);
        Put(out, offset, 4);
        offset += std::uint32_t(images[k].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrik_artgen RESOURCES_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        const std::pair<TArtwork, const char*> files[] = {{TArtwork::MainTop, "main_top"},
                                                          {TArtwork::MainButtons, "main_buttons"},
                                                          {TArtwork::AboutGlyph, "about_glyph"},
                                                          {TArtwork::AboutBkg, "about_bkg"},
                                                          {TArtwork::AboutSidebar, "about_sidebar"},
                                                          {TArtwork::MainAboutBkg, "main_about_bkg"},
                                                          {TArtwork::FinishedGlyph, "finished_glyph"}};
        for (const auto& [art, name] : files)
            Write(dir + name + ".bmp", BmpFileBytes(DrawArtwork(art, 96)));
        TArtPicture emblem, strip;
        DrawEmblemAndStrip(96, emblem, strip);
        Write(dir + "emblem.bmp", BmpFileBytes(emblem));
        Write(dir + "emblem_strip.bmp", BmpFileBytes(strip));
        Write(dir + "mainicon.ico", Icon());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zentrik_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
