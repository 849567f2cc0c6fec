// The art of bitmap resources for each display scale.
#include "platform/ResourceArt.h"

#include <string>

namespace {
// A bitmap loaded with LoadImageA as a DIB section, or none when it is missing or unreadable.
TGdiHandle<HBITMAP> TryLoadBitmapImage(HINSTANCE module, LPCSTR name, UINT flags)
{
    return TGdiHandle<HBITMAP>(HBITMAP(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, flags | LR_CREATEDIBSECTION)));
}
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

TGdiHandle<HBITMAP> TResourceArt::LoadFor(int dpi, bool& asDrawn) const
{
    const DrawnScale* drawn = &DrawnScaleFor(dpi);
    // The art drawn for that scale; a resource without it has only its 100 % art to scale.
    TGdiHandle<HBITMAP> loaded;
    if (drawn->Dpi != DesignDpi) {
        const AnsiString name = drawn->Prefix + (FId ? AnsiString(std::to_string(FId)) : FName);
        loaded = TryLoadBitmapImage(GetModuleHandleA(nullptr), name.c_str(), 0);
        if (!loaded)
            drawn = &DrawnScales[0];
    }
    if (!loaded)
        loaded = Load(FId, FName);
    asDrawn = drawn->Dpi == dpi;
    return loaded;
}
