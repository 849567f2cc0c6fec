// The art of bitmap resources for each display scale: loaded at 100 %, drawn by its recipe at
// any other scale.
#include "platform/ResourceArt.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// A bitmap loaded with LoadImageA as a DIB section, or none when it is missing or unreadable.
TGdiHandle<HBITMAP> TryLoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags)
{
    return TGdiHandle<HBITMAP>(HBITMAP(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION)));
}

// The program's bitmap resources that a recipe draws.
struct TRecipe {
    UINT Id;
    const char* Name;
    TArtwork Art;
};
const TRecipe Recipes[] = {
    {1000, "", TArtwork::AboutBkg},
    {1002, "", TArtwork::AboutSidebar},
    {0, "MAIN_TOP", TArtwork::MainTop},
    {0, "MAIN_BUTTONS", TArtwork::MainButtons},
    {0, "MAIN_ABOUT_GLYPH", TArtwork::AboutGlyph},
    {0, "MAIN_ABOUT_BKG", TArtwork::MainAboutBkg},
    {0, "EMBLEM", TArtwork::Emblem},
    {0, "EMBLEM_STRIP", TArtwork::EmblemStrip},
    {0, "FINISHED_GLYPH", TArtwork::FinishedGlyph},
};

// A DIB section of the picture, at its depth with its palette and bottom-up, as LoadImage makes
// one of a resource (what copies a picture at its depth expects); a 24-bit picture at 32 bits.
TGdiHandle<HBITMAP> MakeDib(const TArtPicture& p)
{
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colours[256];
    } info{};
    const int bits = p.Bits == 24 ? 32 : p.Bits;
    info.Header.biSize = sizeof info.Header;
    info.Header.biWidth = p.Width;
    info.Header.biHeight = p.Height;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = WORD(bits);
    info.Header.biCompression = BI_RGB;
    info.Header.biClrUsed = DWORD(p.Palette.size());
    for (std::size_t k = 0; k < p.Palette.size() && k < 256; ++k)
        info.Colours[k] = RGBQUAD{BYTE(p.Palette[k]), BYTE(p.Palette[k] >> 8), BYTE(p.Palette[k] >> 16), 0};
    void* pixels = nullptr;
    TGdiHandle<HBITMAP> dib(
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!dib)
        throw Exception("Cannot make a bitmap of " + std::to_string(p.Width) + " x " + std::to_string(p.Height));
    const std::size_t stride = std::size_t((p.Width * bits + 31) / 32 * 4);
    auto* out = static_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < p.Height; ++y) {
        std::uint8_t* row = out + std::size_t(p.Height - 1 - y) * stride;
        std::memset(row, 0, stride);
        const std::uint32_t* in = &p.Pixels[std::size_t(y) * std::size_t(p.Width)];
        for (int x = 0; x < p.Width; ++x) {
            if (bits == 32)
                std::memcpy(row + 4 * x, &in[x], 4);
            else if (bits == 8)
                row[x] = std::uint8_t(in[x]);
            else
                row[x / 2] = std::uint8_t(row[x / 2] | (x % 2 ? in[x] : in[x] << 4));
        }
    }
    GdiFlush();
    return dib;
}

// The emblem and its strip come of one drawing: the one not asked for yet is kept for the next
// call, which at the same DPI takes it.
struct TEmblemDrawing {
    int Dpi = 0;
    bool HasEmblem = false, HasStrip = false;
    TArtPicture Emblem, Strip;
};

TArtPicture DrawEmblemPart(TArtwork art, int dpi)
{
    static TEmblemDrawing kept;
    const bool emblem = art == TArtwork::Emblem;
    if (kept.Dpi != dpi || !(emblem ? kept.HasEmblem : kept.HasStrip)) {
        kept.Dpi = dpi;
        DrawEmblemAndStrip(dpi, kept.Emblem, kept.Strip);
        kept.HasEmblem = kept.HasStrip = true;
    }
    TArtPicture taken = std::move(emblem ? kept.Emblem : kept.Strip);
    (emblem ? kept.HasEmblem : kept.HasStrip) = false;
    if (!kept.HasEmblem && !kept.HasStrip)
        kept = TEmblemDrawing();
    return taken;
}
}

TResourceArt::TResourceArt(UINT id, const AnsiString& name, int width, int height)
    : FId(id), FName(id ? AnsiString() : name), FWidth(width), FHeight(height)
{
    for (const TRecipe& r : Recipes)
        if (id ? r.Id == id : (!r.Id && FName == r.Name))
            FRecipe = int(r.Art);
}

TGdiHandle<HBITMAP> LoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags, const AnsiString& what)
{
    TGdiHandle<HBITMAP> loaded = TryLoadBitmapImage(module, name, flags);
    if (!loaded)
        throw Exception("Cannot load " + what + ": it is missing or not a readable bitmap");
    return loaded;
}

TGdiHandle<HBITMAP> TResourceArt::Load(UINT id, const AnsiString& name)
{
    if (id)
        return LoadBitmapImage(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), 0,
                               "bitmap resource " + std::to_string(id));
    return LoadBitmapImage(GetModuleHandleA(nullptr), name.c_str(), 0, "bitmap resource \"" + name + "\"");
}

TGdiHandle<HBITMAP> TResourceArt::LoadFor(int dpi, const TArtInk& ink, bool& asDrawn) const
{
    if (!Drawn() || (dpi == DesignDpi && !ink.On)) {
        asDrawn = dpi == DesignDpi;
        return Load(FId, FName);
    }
    asDrawn = true;
    const TArtwork art = TArtwork(FRecipe);
    if (art == TArtwork::Emblem || art == TArtwork::EmblemStrip)
        return MakeDib(DrawEmblemPart(art, dpi));
    return MakeDib(DrawArtwork(art, dpi, ink.On ? &ink.Ink : nullptr));
}
