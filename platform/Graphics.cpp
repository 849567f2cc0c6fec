// Drawing: colour lookup, fonts, the canvas's drawing calls and DIB-section bitmaps (32-bit, or at
// the depth of a resource's colour table).
//   - TFont, TCanvas, TBitmap
// Each drawing call selects and sets what it needs through the DC scope guards of
// platform/Handles.h, which undo it on return.
#include "platform/Graphics.h"

#include "layout/AreaMean.h"
#include "platform/HighContrast.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

COLORREF ColorToRGB(TColor color)
{
    const auto value = std::uint32_t(color);
    if (value & 0x80000000u)
        return GetSysColor(int(value & 0xFF));
    if (color == clNone)
        return RGB(0, 0, 0);  // "no colour" has no pixel value; drawing with it gives black
    return value & 0x00FFFFFF;
}

namespace {

// The canvas font, its colour and the text background, for one text call.
TTextScope CanvasText(HDC dc, const TFont& font, const TBrush& brush)
{
    return TTextScope(dc, font.GetHandle(), ColorToRGB(font.GetColor()), brush.Style == bsClear,
                      ColorToRGB(brush.Color));
}

// A colour as the pixels of a 32-bit top-down DIB hold it: 0x00RRGGBB.
std::uint32_t PixelOf(COLORREF rgb)
{
    return std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row in memory is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A copy of a DIB section of BI_RGB pixels of up to 8 bits at its own depth, colour table
// included; dc is a DC the DIB is selected into (the colour table is read through it).
TGdiHandle<HBITMAP> CopyDib(HDC dc, HBITMAP dib)
{
    DIBSECTION ds{};
    if (GetObjectA(dib, sizeof ds, &ds) != sizeof ds)
        throw Exception("Cannot read a bitmap");
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } info{};
    info.Header = ds.dsBmih;
    info.Header.biClrUsed = GetDIBColorTable(dc, 0, 256, info.Colors);
    void* bits = nullptr;
    TGdiHandle<HBITMAP> copy(
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy)
        throw Exception("Cannot make a bitmap of " + std::to_string(ds.dsBm.bmWidth) + " x " +
                        std::to_string(ds.dsBm.bmHeight));
    GdiFlush();
    std::memcpy(bits, ds.dsBm.bmBits, std::size_t(ds.dsBm.bmWidthBytes) * std::size_t(ds.dsBm.bmHeight));
    return copy;
}

// The face GDI is asked for. "MS Sans Serif" is a raster font on Windows (and under Wine 10),
// drawn only at a few fixed sizes: asked for other heights it gives a smaller size or blocky
// glyphs. Windows ships the same design as the outline font "Microsoft Sans Serif" (since
// Windows 2000), which draws at every height, so that face is asked for in its place.
const char* OutlineFace(const AnsiString& name)
{
    return lstrcmpiA(name.c_str(), "MS Sans Serif") == 0 ? "Microsoft Sans Serif" : name.c_str();
}

// A pixel of black text drawn on white that counts as its ink at level: any shade, at least a
// quarter dark or at least half.
bool IsInk(std::uint32_t pixel, TInkLevel level = ilQuarter)
{
    const std::uint32_t light = level == ilFaint ? 255 : level == ilSeen ? 128 : 192;
    return (pixel & 0xFF) < light || ((pixel >> 8) & 0xFF) < light || ((pixel >> 16) & 0xFF) < light;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
TFont::TFont() = default;

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    const bool sameLook = FName == source.FName && FHeight == source.FHeight && FWidth == source.FWidth &&
        FStyle == source.FStyle && FCharset == source.FCharset && FSmoothed == source.FSmoothed;
    if (sameLook && FColor == source.FColor)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FWidth = source.FWidth;
    FColor = source.FColor;
    FStyle = source.FStyle;
    FCharset = source.FCharset;
    FSmoothed = source.FSmoothed;
    if (!sameLook)
        FHandle.Reset();
    if (OnChange)
        OnChange(nullptr);
}

HFONT TFont::GetHandle() const
{
    if (!FHandle)
        FHandle.Reset(CreateFontA(FHeight, FWidth, 0, 0, (FStyle & fsBold) ? FW_BOLD : FW_NORMAL,
                                  (FStyle & fsItalic) != 0, (FStyle & fsUnderline) != 0, (FStyle & fsStrikeOut) != 0,
                                  DWORD(FCharset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  FSmoothed ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  OutlineFace(FName)));
    return FHandle.Get();
}

void TFont::SetName(const AnsiString& name)
{
    if (ChangeValue(FName, name))
        Changed();
}

void TFont::SetHeight(int height)
{
    if (ChangeValue(FHeight, height))
        Changed();
}

void TFont::SetWidth(int width)
{
    if (ChangeValue(FWidth, width))
        Changed();
}

void TFont::SetColor(TColor color)
{
    // The colour is the DC's text colour, not part of the GDI font: no new font is made.
    if (ChangeValue(FColor, color) && OnChange)
        OnChange(nullptr);
}

void TFont::SetStyle(TFontStyles style)
{
    if (ChangeValue(FStyle, style))
        Changed();
}

void TFont::SetCharset(int charset)
{
    if (ChangeValue(FCharset, charset))
        Changed();
}

void TFont::SetSmoothed(bool smoothed)
{
    if (ChangeValue(FSmoothed, smoothed))
        Changed();
}

// The font is not a TObject, so its events have no sender to pass.
void TFont::Changed()
{
    FHandle.Reset();
    if (OnChange)
        OnChange(nullptr);
}

// ---------------------------------------------------------------------------------------------
void TCanvas::MoveTo(int x, int y)
{
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    TPenScope pen(FHandle, ColorToRGB(Pen.Color), Pen.Width);
    ::LineTo(FHandle, x, y);
}

// FillRect and FrameRect select the brush they are given and select the old one back themselves.
void TCanvas::FillRect(const RECT& r)
{
    if (Brush.Style == bsClear)
        return;
    TSettingScope<COLORREF> color(FHandle, SetDCBrushColor, ColorToRGB(Brush.Color));
    ::FillRect(FHandle, &r, HBRUSH(GetStockObject(DC_BRUSH)));
}

void TCanvas::FrameRect(const RECT& r)
{
    if (Brush.Style == bsClear)
        return;
    TSettingScope<COLORREF> color(FHandle, SetDCBrushColor, ColorToRGB(Brush.Color));
    ::FrameRect(FHandle, &r, HBRUSH(GetStockObject(DC_BRUSH)));
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    TPenScope pen(FHandle, ColorToRGB(Pen.Color), Pen.Width);
    TBrushScope brush(FHandle, ColorToRGB(Brush.Color), Brush.Style == bsClear);
    ::Rectangle(FHandle, l, t, r, b);
}

void TCanvas::StretchDraw(const RECT& r, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    TStretchScope stretch(FHandle);
    StretchBlt(FHandle, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap.FDC.Get(), 0, 0, bitmap.GetWidth(),
               bitmap.GetHeight(), SRCCOPY);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    BitBlt(FHandle, x, y, bitmap.GetWidth(), bitmap.GetHeight(), bitmap.FDC.Get(), 0, 0, SRCCOPY);
}

// The block is first cut to the bitmap, because GdiTransparentBlt fails as a whole on Windows when
// its source reaches outside the bitmap. It is gdi32's own (TransparentBlt of msimg32, which is no
// known DLL and would be looked for beside the executable first, calls it). clNone as the colour copies every pixel.
void TCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, const RECT& src, TColor transparent)
{
    const RECT whole{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
    RECT block;
    if (!IntersectRect(&block, &src, &whole))
        return;
    x += block.left - src.left;
    y += block.top - src.top;
    const int w = block.right - block.left;
    const int h = block.bottom - block.top;
    if (transparent == clNone)
        BitBlt(FHandle, x, y, w, h, bitmap.FDC.Get(), block.left, block.top, SRCCOPY);
    else
        GdiTransparentBlt(FHandle, x, y, w, h, bitmap.FDC.Get(), block.left, block.top, w, h, ColorToRGB(transparent));
}

void TCanvas::CopyRect(const RECT& dest, const TCanvas& source, const RECT& src)
{
    TStretchScope stretch(FHandle);
    StretchBlt(FHandle, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.FHandle, src.left,
               src.top, src.right - src.left, src.bottom - src.top, SRCCOPY);
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    const TTextScope scope = CanvasText(FHandle, Font, Brush);
    ::TextOutA(FHandle, x, y, text.c_str(), int(text.size()));
}

void TCanvas::TextOut(int x, int y, const AnsiString& text, const std::vector<int>& advances, const RECT& clip)
{
    if (advances.size() < text.size())
        throw Exception("TextOut: fewer advances than characters");
    const TTextScope scope = CanvasText(FHandle, Font, Brush);
    ExtTextOutA(FHandle, x, y, ETO_CLIPPED, &clip, text.c_str(), UINT(text.size()), advances.data());
}

// DT_MODIFYSTRING is dropped: the text is the caller's and is never written to.
int TCanvas::TextRect(RECT& r, const AnsiString& text, UINT flags)
{
    const TTextScope scope = CanvasText(FHandle, Font, Brush);
    return DrawTextA(FHandle, text.c_str(), int(text.size()), &r, flags & ~UINT(DT_MODIFYSTRING));
}

SIZE TCanvas::TextExtent(const AnsiString& text)
{
    TSelectionScope font(FHandle, Font.GetHandle());
    SIZE size{0, 0};
    GetTextExtentPoint32A(FHandle, text.c_str(), int(text.size()), &size);
    return size;
}

TEXTMETRICA TCanvas::TextMetrics()
{
    TSelectionScope font(FHandle, Font.GetHandle());
    TEXTMETRICA metrics{};
    GetTextMetricsA(FHandle, &metrics);
    return metrics;
}

// Read from the pixels, as GDI draws them: its ABC widths, and the glyph bitmaps of
// GetGlyphOutline, lie a pixel or two outside the ink that it draws at small sizes (Wine 8).
// What was read is kept by font and character, up to a bound (the fitting tries many sizes and
// widths, at every DPI a window meets): labels set character by character ask for the same few
// characters at every tick.
std::vector<ABC> TCanvas::InkWidths(const AnsiString& text, TInkLevel level)
{
    using TKey = std::tuple<AnsiString, int, int, TFontStyles, int, bool, TInkLevel, unsigned char>;
    static std::map<TKey, ABC> read;
    const auto key = [&](unsigned char c) {
        return TKey(Font.GetName(), Font.GetHeight(), Font.GetWidth(), Font.GetStyle(), Font.GetCharset(),
                    Font.GetSmoothed(), level, c);
    };
    std::vector<ABC> widths;
    for (unsigned char c : text) {
        const auto found = read.find(key(c));
        if (found == read.end())
            break;
        widths.push_back(found->second);
    }
    if (widths.size() == text.size())
        return widths;
    widths.clear();

    const TEXTMETRICA metrics = TextMetrics();
    const int margin = metrics.tmMaxCharWidth + metrics.tmOverhang;  // room for ink beyond the advance
    TBitmap scratch;
    scratch.SetSize(metrics.tmMaxCharWidth + 2 * margin, metrics.tmHeight);
    TCanvas& canvas = scratch.GetCanvas();
    canvas.Font.Assign(Font);
    canvas.Font.SetColor(clBlack);
    canvas.Font.SetStyle(Font.GetStyle() & ~(fsUnderline | fsStrikeOut));  // lines that span the advance
    for (unsigned char c : text) {
        const auto found = read.find(key(c));
        if (found != read.end()) {
            widths.push_back(found->second);
            continue;
        }
        const AnsiString one(1, char(c));
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWhite;
        canvas.FillRect(RECT{0, 0, scratch.GetWidth(), scratch.GetHeight()});
        canvas.Brush.Style = bsClear;
        canvas.TextOut(margin, 0, one);
        int first = -1, last = -1;
        for (int x = 0; x < scratch.GetWidth(); ++x)
            for (int y = 0; y < scratch.GetHeight(); ++y) {
                const std::uint32_t v = scratch.GetPixels()[y * scratch.GetWidth() + x];
                if (IsInk(v, level)) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        const int advance = canvas.TextExtent(one).cx;
        const ABC ink =
            last < 0 ? ABC{advance, 0, 0} : ABC{first - margin, UINT(last - first + 1), margin + advance - last - 1};
        if (read.size() >= 32768)  // every DPI's sizes, widths and levels a fitting tries
            read.clear();
        read.emplace(key(c), ink);
        widths.push_back(ink);
    }
    return widths;
}

std::vector<int> TCanvas::InkEnds(const AnsiString& text)
{
    const TEXTMETRICA metrics = TextMetrics();
    const int margin = metrics.tmMaxCharWidth + metrics.tmOverhang;
    TBitmap scratch;
    scratch.SetSize(int(TextExtent(text).cx) + 2 * margin, metrics.tmHeight);
    TCanvas& canvas = scratch.GetCanvas();
    canvas.Font.Assign(Font);
    canvas.Font.SetColor(clBlack);
    canvas.Font.SetStyle(Font.GetStyle() & ~(fsUnderline | fsStrikeOut));
    std::vector<int> ends;
    for (std::size_t k = 1; k <= text.size(); ++k) {
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWhite;
        canvas.FillRect(RECT{0, 0, scratch.GetWidth(), scratch.GetHeight()});
        canvas.Brush.Style = bsClear;
        canvas.TextOut(margin, 0, text.substr(0, k));
        int last = -1;
        for (int x = scratch.GetWidth() - 1; x >= 0 && last < 0; --x)
            for (int y = 0; y < scratch.GetHeight(); ++y)
                if (IsInk(scratch.GetPixels()[y * scratch.GetWidth() + x])) {
                    last = x;
                    break;
                }
        ends.push_back(last - margin + 1);
    }
    return ends;
}

RECT TCanvas::UnderlineRows()
{
    using TKey = std::tuple<AnsiString, int, int, TFontStyles, int, bool>;
    static std::map<TKey, RECT> read;
    const TKey key(Font.GetName(), Font.GetHeight(), Font.GetWidth(), Font.GetStyle(), Font.GetCharset(),
                   Font.GetSmoothed());
    const auto found = read.find(key);
    if (found != read.end())
        return found->second;
    const TEXTMETRICA metrics = TextMetrics();
    TBitmap scratch;
    scratch.SetSize(metrics.tmMaxCharWidth * 2 + 2, metrics.tmHeight + 4);
    TCanvas& canvas = scratch.GetCanvas();
    canvas.Font.Assign(Font);
    canvas.Font.SetColor(clBlack);
    canvas.Font.SetStyle(Font.GetStyle() | fsUnderline);
    canvas.Brush.Style = bsClear;
    canvas.TextOut(1, 0, "  ");
    RECT rows{0, 0, 0, 0};
    bool any = false;
    for (int y = 0; y < scratch.GetHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < scratch.GetWidth() && !ink; ++x)
            ink = IsInk(scratch.GetPixels()[y * scratch.GetWidth() + x]);
        if (ink && !any) {
            rows.top = y;
            any = true;
        }
        if (ink)
            rows.bottom = y + 1;
    }
    if (read.size() >= 1024)
        read.clear();
    read.emplace(key, rows);
    return rows;
}

RECT TCanvas::GetClipRect() const
{
    RECT r{0, 0, 0, 0};
    GetClipBox(FHandle, &r);
    return r;
}

// A point outside the DC's surface gives CLR_INVALID, which reads as -1.
TColor TCanvas::GetPixel(int x, int y) const
{
    return TColor(::GetPixel(FHandle, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    SetPixelV(FHandle, x, y, ColorToRGB(color));
}

void DrawEdgeLines(TCanvas& canvas, RECT r, UINT edge, int lineWidth)
{
    const HDC dc = canvas.GetHandle();
    if (lineWidth <= 1) {
        DrawEdge(dc, &r, edge, BF_RECT);
        return;
    }
    for (const UINT part : {edge & UINT(BDR_OUTER), edge & UINT(BDR_INNER)}) {
        if (!part)
            continue;
        for (int k = 0; k < lineWidth; ++k) {
            DrawEdge(dc, &r, part, BF_RECT);
            InflateRect(&r, -1, -1);
        }
    }
}

// The DC keeps the 1 x 1 monochrome bitmap it is made with: text measures the same as on any
// screen-compatible DC, and fonts select into it far more cheaply than into a colour DIB.
TCanvas& MeasuringCanvas()
{
    static const TMemoryDCHandle dc(CreateCompatibleDC(nullptr));
    static TCanvas canvas(dc.Get());
    return canvas;
}

// ---------------------------------------------------------------------------------------------
TBitmap::~TBitmap()
{
    MakePicture(0, 0);
}

void TBitmap::SetSize(int width, int height)
{
    MakePicture(width, height);
    FArt = TResourceArt();
}

void TBitmap::MakePicture(int width, int height)
{
    TGdiHandle<HBITMAP> bitmap;
    void* bits = nullptr;
    if (width > 0 && height > 0) {
        const BITMAPINFO info = TopDown32(width, height);
        bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap)
            throw Exception("Cannot make a bitmap of " + std::to_string(width) + " x " + std::to_string(height));
        std::fill_n(static_cast<std::uint32_t*>(bits), std::size_t(width) * std::size_t(height), 0x00FFFFFFu);
    }
    Install(std::move(bitmap), static_cast<std::uint32_t*>(bits));
}

// The new picture gets its DC completely before the old one is freed, so a failure leaves the
// bitmap as it was.
void TBitmap::Install(TGdiHandle<HBITMAP> bitmap, std::uint32_t* pixels)
{
    TMemoryDCHandle dc;
    HGDIOBJ oldBitmap = nullptr;
    BITMAP header{};
    if (bitmap) {
        if (!GetObjectA(bitmap.Get(), sizeof header, &header))
            throw Exception("Cannot read a bitmap");
        dc.Reset(CreateCompatibleDC(nullptr));
        if (!dc || !(oldBitmap = SelectObject(dc.Get(), bitmap.Get())))
            throw Exception("Cannot make a device context for a bitmap");
    }

    if (FDC)
        SelectObject(FDC.Get(), FOldBitmap);
    FDC = std::move(dc);
    FOldBitmap = oldBitmap;
    FBitmap = std::move(bitmap);
    FPixels = FBitmap ? pixels : nullptr;
    FWidth = int(header.bmWidth);
    FHeight = std::abs(int(header.bmHeight));
    if (FCanvas)
        FCanvas->SetHandle(FDC.Get());
}

// Only pictures of a colour table are kept at their depth: an 8-bit one takes a quarter of the
// memory. A deeper one saves little, and each blit from it costs the most to convert (under Wine 8
// a clipped block of the top-panel art from 24 bits took 11.6 us, from 8 bits 9.7, from 32 bits
// 1.6).
void TBitmap::Keep(TGdiHandle<HBITMAP> picture)
{
    DIBSECTION ds{};
    if (GetObjectA(picture.Get(), sizeof ds, &ds) != sizeof ds || ds.dsBmih.biCompression != BI_RGB ||
        ds.dsBmih.biBitCount > 8) {
        Adopt(picture.Get());
        return;
    }
    Install(std::move(picture), nullptr);
}

void TBitmap::Widen()
{
    if (FPixels || !FBitmap)
        return;
    // GetDIBits reads a bitmap that is selected into no DC.
    SelectObject(FDC.Get(), FOldBitmap);
    try {
        Adopt(FBitmap.Get());
    } catch (...) {
        SelectObject(FDC.Get(), FBitmap.Get());
        throw;
    }
}

// Widening changes the form the picture is held in, not its look.
std::uint32_t* TBitmap::GetPixels() const
{
    const_cast<TBitmap*>(this)->Widen();
    GdiFlush();
    return FPixels;
}

void TBitmap::Assign(const TBitmap* source)
{
    if (source == this)
        return;
    if (!source || source->Empty()) {
        SetSize(0, 0);
        return;
    }
    CopyPixels(*source);
    FArt = source->FArt;
}

// A picture held at its stored depth is copied at that depth.
void TBitmap::CopyPixels(const TBitmap& source)
{
    if (!source.FPixels && source.FBitmap) {
        Install(CopyDib(source.FDC.Get(), source.FBitmap.Get()), nullptr);
        return;
    }
    MakePicture(source.GetWidth(), source.GetHeight());
    std::memcpy(FPixels, source.GetPixels(), std::size_t(FWidth) * std::size_t(FHeight) * sizeof *FPixels);
}

// GetDIBits converts any depth (with its colour table) to 32 bits. The conversion goes into a
// bitmap of its own first, so a failure leaves this one as it was.
void TBitmap::Adopt(HBITMAP source)
{
    BITMAP header{};
    if (!GetObjectA(source, sizeof header, &header))
        throw Exception("Cannot read a bitmap");
    TBitmap fresh;
    fresh.MakePicture(header.bmWidth, std::abs(header.bmHeight));
    BITMAPINFO info = TopDown32(fresh.GetWidth(), fresh.GetHeight());
    if (fresh.Empty() ||
        GetDIBits(fresh.FDC.Get(), source, 0, UINT(fresh.GetHeight()), fresh.FPixels, &info, DIB_RGB_COLORS) !=
            fresh.GetHeight())
        throw Exception("Cannot read the pixels of a bitmap");
    CopyPixels(fresh);
}

void TBitmap::LoadFromResourceID(UINT id)
{
    LoadResource(id, AnsiString());
}

void TBitmap::LoadFromResourceName(const AnsiString& name)
{
    LoadResource(0, name);
}

void TBitmap::LoadResource(UINT id, const AnsiString& name)
{
    Keep(TResourceArt::Load(id, name));
    FArt = TResourceArt(id, name, FWidth, FHeight);
}

void TBitmap::LoadFromFile(const AnsiString& path)
{
    const TGdiHandle<HBITMAP> loaded =
        LoadBitmapImage(nullptr, path.c_str(), LR_LOADFROMFILE, "bitmap file \"" + path + "\"");
    Adopt(loaded.Get());
    FArt = TResourceArt();
}

void TBitmap::ScaleFrom(const TBitmap& source, int width, int height)
{
    TBitmap scaled;
    scaled.MakePicture(width, height);
    if (!source.Empty())
        AreaMeanScale(source.GetPixels(), source.GetWidth(), source.GetHeight(), 1, scaled.FPixels, width, height);
    CopyPixels(scaled);
    FArt = TResourceArt();
}

void TBitmap::MatchDpi(int dpi, int frames, TColor transparent)
{
    frames = std::max(frames, 1);
    const std::uint32_t key = transparent == clNone ? NoKeyColour : PixelOf(ColorToRGB(transparent));
    // A picture with a form in the system's colours wears it while high contrast is on.
    TArtInk ink;
    if (FArt.HasHighContrastForm() && HighContrastOn())
        ink = TArtInk{true,
                      TGlyphInk{PixelOf(GetSysColor(COLOR_BTNTEXT)), PixelOf(GetSysColor(COLOR_BTNFACE)),
                                PixelOf(GetSysColor(COLOR_GRAYTEXT))}};
    if (!FArt.Wants(dpi, frames, key, ink))
        return;
    bool asDrawn = false;
    TGdiHandle<HBITMAP> loaded = FArt.LoadFor(dpi, ink, asDrawn);
    if (asDrawn) {
        Keep(std::move(loaded));
    } else {
        TBitmap art;
        art.Keep(std::move(loaded));
        const int frameWidth = FArt.FrameWidthAt(dpi, frames);
        const int height = FArt.HeightAt(dpi);
        TBitmap scaled;
        scaled.MakePicture(frames * frameWidth, height);
        AreaMeanScale(art.GetPixels(), art.GetWidth(), art.GetHeight(), frames, scaled.FPixels, frameWidth, height,
                      key);
        CopyPixels(scaled);
    }
    FArt.Matched(dpi, frames, key, ink);
}

// One canvas per bitmap, made on first use; each new picture rebinds it to its memory DC, so a
// reference to it stays valid and keeps its pen, brush and font.
TCanvas& TBitmap::GetCanvas()
{
    if (Empty())
        throw Exception("Cannot draw on an empty bitmap");
    Widen();
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(FDC.Get());
    return *FCanvas;
}
