// Drawing: colours, fonts, pens and brushes, a canvas over a device context, and bitmaps.
// Every GDI object here is owned by exactly one C++ object and freed by it; a canvas undoes
// its selections into the device context before it lets go of it.
#pragma once

#include "layout/DisplayScale.h"
#include "system/Classes.h"
#include "platform/Handles.h"
#include "platform/ResourceArt.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Colours: an RGB value laid out as 0x00BBGGRR, or a system colour (0x80000000 | COLOR_xxx).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor SystemColor(int index)
{
    return TColor(0x80000000u | unsigned(index));
}
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);  // 15
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);  // 16
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);  // 8
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);  // 18
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);  // 17
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);  // 20
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);  // 21
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);  // 22
constexpr TColor clHotLight = SystemColor(COLOR_HOTLIGHT);  // 26, links

// The RGB value a colour stands for now (system colours are looked up with GetSysColor).
COLORREF ColorToRGB(TColor color);

// ---------------------------------------------------------------------------------------------
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

// A logical font. The GDI font is made on first use and remade after any change.
class TFont {
public:
    TFont();

    // Copies every attribute; when they all match already, nothing changes and OnChange stays quiet.
    void Assign(const TFont& source);
    HFONT GetHandle() const;  // owned by the font; valid until the next change

    AnsiString GetName() const { return FName; }
    void SetName(const AnsiString& name);
    int GetHeight() const { return FHeight; }  // pixels; negative = character height
    void SetHeight(int height);
    int GetWidth() const { return FWidth; }  // average character width in pixels; 0 = the face's own
    void SetWidth(int width);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);  // does not change the GDI font
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles style);
    int GetCharset() const { return FCharset; }
    void SetCharset(int charset);  // DEFAULT_CHARSET, ANSI_CHARSET, ...
    // Smoothed (the default) is antialiased; unsmoothed draws every ink pixel solid in the colour.
    bool GetSmoothed() const { return FSmoothed; }
    void SetSmoothed(bool smoothed);

    // Called after every change, so that the control using the font can repaint.
    TNotifyEvent OnChange;

private:
    void Changed();

    AnsiString FName = "MS Sans Serif";
    int FHeight = -11;
    int FWidth = 0;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    int FCharset = DEFAULT_CHARSET;
    bool FSmoothed = true;
    mutable TGdiHandle<HFONT> FHandle;
};

// Solid pen of width 1 unless told otherwise.
class TPen {
public:
    TColor Color = clBlack;
    int Width = 1;
};

// Solid brush, or none (bsClear) for transparent text and hollow shapes.
enum TBrushStyle { bsSolid, bsClear };
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// How dark a pixel of text must be to count as its ink: any shade, a quarter, or half (what a
// reader sees).
enum TInkLevel { ilFaint, ilQuarter, ilSeen };

// ---------------------------------------------------------------------------------------------
class TBitmap;

// Draws on a device context it is given (a window's paint DC, a back buffer, a bitmap's DC).
// The pen, brush and font are applied to the DC at each drawing call; every object selected
// into the DC is selected out again before the call returns, so the DC is left as it was found.
class TCanvas {
public:
    explicit TCanvas(HDC dc = nullptr) : FHandle(dc) {}

    HDC GetHandle() const { return FHandle; }  // not owned
    void SetHandle(HDC dc) { FHandle = dc; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // GDI rule: covers the start, not the end point
    void FillRect(const RECT& r);  // with Brush.Color
    void FrameRect(const RECT& r);  // 1-pixel frame with Brush.Color
    void Rectangle(int l, int t, int r, int b);  // Pen outline, Brush inside
    void StretchDraw(const RECT& r, const TBitmap& bitmap);  // scales into r, colour-on-colour
    void Draw(int x, int y, const TBitmap& bitmap);  // unscaled copy at (x, y)
    // Copies the block src of bitmap to (x, y), leaving out pixels of the colour transparent.
    void DrawTransparent(int x, int y, const TBitmap& bitmap, const RECT& src, TColor transparent);
    void CopyRect(const RECT& dest, const TCanvas& source, const RECT& src);  // block copy
    void TextOut(int x, int y, const AnsiString& text);  // Font; background by Brush.Style
    // The same with each character's advance given (advances[i] pixels from its start to the
    // next's), clipped to clip.
    void TextOut(int x, int y, const AnsiString& text, const std::vector<int>& advances, const RECT& clip);
    // Draws text inside r with DrawText flags (DT_WORDBREAK, DT_CENTER, DT_CALCRECT, ...);
    // returns the text height, and with DT_CALCRECT adjusts r without drawing.
    int TextRect(RECT& r, const AnsiString& text, UINT flags);
    SIZE TextExtent(const AnsiString& text);
    // Where the visible ink of each character of text, drawn on one line from 0 in Font, ends
    // (the column after its last; as InkWidths tells ink). Read from the pixels of each beginning of
    // text drawn: Wine 8 sets characters a pixel or more from where GetTextExtentExPoint and the
    // single characters' widths put them.
    std::vector<int> InkEnds(const AnsiString& text);
    TEXTMETRICA TextMetrics();  // of Font
    // Where each character of text in Font, drawn alone, puts its visible ink (columns with a
    // pixel at least a quarter dark), as ABC widths: A from the pen to the ink, B the ink's
    // columns, C from there to the next pen. A character without ink has all of its advance as A.
    // An underline or strike-out is not ink of the characters.
    // Other levels: any shade is ink (ilFaint), or only what a reader sees, half dark (ilSeen).
    std::vector<ABC> InkWidths(const AnsiString& text, TInkLevel level = ilQuarter);
    // The rows an underline of Font covers, from the top of its text (top and bottom, exclusive),
    // read from the pixels of an underlined space as GDI draws it.
    RECT UnderlineRows();
    RECT GetClipRect() const;  // bounds of what drawing can reach now
    TColor GetPixel(int x, int y) const;  // as RGB
    void SetPixel(int x, int y, TColor color);

private:
    HDC FHandle;
};

// DrawEdge's 3-D border (BDR_... or EDGE_... with BF_RECT) inside r, each of its one-pixel lines
// lineWidth pixels wide: the outer lines' band first, then the inner lines' band inside it.
void DrawEdgeLines(TCanvas& canvas, RECT r, UINT edge, int lineWidth);

// A canvas for measuring text, on a memory DC of its own that lives as long as the program.
TCanvas& MeasuringCanvas();

// ---------------------------------------------------------------------------------------------
// A bitmap: a 32-bit top-down DIB section with a memory DC of its own, or empty.
// A picture loaded from a resource with a colour table (4 or 8 bits) is held at that depth (a DIB
// section of it: an 8-bit picture takes a quarter of the memory) for as long as it is only drawn
// from; asked for its pixels or its canvas it becomes a 32-bit picture of the same look.
//
// A picture loaded from a bitmap resource remembers that resource (TResourceArt), so that it can
// be given the art drawn for another display scale (MatchDpi).
class TBitmap {
public:
    TBitmap() = default;
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }

    // Makes a new picture of that size, filled with white; a size of 0 empties it. The picture
    // is the caller's own from then on: it has no resource.
    void SetSize(int width, int height);
    // Copies the picture of source (a deep copy) and the resource it came from; source nullptr
    // or empty makes this empty.
    void Assign(const TBitmap* source);
    // Loads a BITMAP resource of the running module by number or by name, the art for 96 dpi;
    // raises Exception when the resource is missing or unreadable, and then leaves the bitmap
    // as it was.
    void LoadFromResourceID(UINT id);
    void LoadFromResourceName(const AnsiString& name);
    // Loads a .bmp file, a picture of no resource; raises Exception on failure.
    void LoadFromFile(const AnsiString& path);

    // Gives a picture loaded from a resource that resource's art for dpi: the 100 % resource at
    // 96 dpi, and at any other DPI the picture its recipe draws for it (art/Artwork.h); one whose
    // recipe has a form in the system's colours (the About glyph) takes that form while high
    // contrast is on, at 96 dpi too. A resource with no recipe has its 100 % art scaled (each
    // pixel the mean of the area it covers) to the 100 % size times dpi / 96, rounded as MulDiv
    // rounds; a picture of `frames` equal frames side by side scales frame by frame, so frame k
    // starts at k times the scaled frame width, and one drawn with a transparent colour scales
    // without it: its scaled pixels are the means of the opaque pixels only, or exactly that
    // colour where they cover less than half opaque area (AreaMeanScale). A picture of no
    // resource is left as it is, and so is one that already has the art for dpi in that many
    // frames and those colours. Raises Exception when the art cannot be read or made, and then
    // leaves the bitmap as it was.
    void MatchDpi(int dpi, int frames = 1, TColor transparent = clNone);
    // The DPI the picture's art is for: 96 unless MatchDpi gave it another.
    int GetDpi() const { return FArt.GetDpi(); }
    // Makes the picture source's picture scaled to width x height, each pixel the mean of the
    // area it covers (as MatchDpi scales art); a picture of no resource.
    void ScaleFrom(const TBitmap& source, int width, int height);

    // The canvas draws into the bitmap's own memory DC. Raises Exception when the bitmap is empty.
    TCanvas& GetCanvas();
    HBITMAP GetHandle() const { return FBitmap.Get(); }
    // Direct pixel access: GetHeight() rows of GetWidth() 0x00RRGGBB values, top row first.
    // GDI may batch drawing calls; they are flushed first, so the values are current.
    std::uint32_t* GetPixels() const;

private:
    friend class TCanvas;  // blits from the memory DC of a bitmap it is given

    void MakePicture(int width, int height);  // a new 32-bit picture, filled with white
    // The one place that puts in and frees pictures: bitmap (none: empty) with a DC of its own;
    // pixels are its 32-bit pixels, or nullptr for a picture at its stored depth.
    void Install(TGdiHandle<HBITMAP> bitmap, std::uint32_t* pixels);
    void CopyPixels(const TBitmap& source);  // the picture only, not where it came from
    void Adopt(HBITMAP source);  // copies a GDI bitmap into a fresh DIB section
    // Takes a DIB section as the picture: as it is when it has a colour table, else as 32 bits.
    void Keep(TGdiHandle<HBITMAP> picture);
    // Makes a picture held at its stored depth a 32-bit one.
    void Widen();
    void LoadResource(UINT id, const AnsiString& name);

    TResourceArt FArt;  // the resource the picture came from, and its art's DPI
    int FWidth = 0;
    int FHeight = 0;
    TGdiHandle<HBITMAP> FBitmap;
    std::uint32_t* FPixels = nullptr;  // nullptr while the picture is held at its stored depth
    TMemoryDCHandle FDC;  // FBitmap is selected into it while both exist
    HGDIOBJ FOldBitmap = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
};
