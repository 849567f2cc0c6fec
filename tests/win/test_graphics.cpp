// Drawing, read back from real bitmaps: colours, lines, fills, block copies, stretching,
// transparency, text, fonts, bitmaps loaded from this executable's resources and from files,
// the art a resource has for each display scale,
// the DC left as found after every call, and no GDI handle or memory kept over a long run.
#include "platform/Graphics.h"

#include "platform/HandleCount.h"
#include "support/DrawnArt.h"
#include "support/LeakCheck.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Letters for the colours the tests draw with; any other colour reads as '?'.
const struct {
    // Letter searches this table by colour and FromGrid searches it by letter, so both columns
    // must stay free of duplicates. A letter listed twice would make FromGrid write two pixels for
    // one character.
    char letter;
    TColor color;
} Key[] = {
    {'.', clWhite}, {'r', clRed},   {'b', clBlue}, {'g', clGreen},
    {'k', clBlack}, {'o', clOlive}, {'n', clNavy}, {'m', clMaroon},
};

// A colour as a bitmap stores it: 0x00RRGGBB.
std::uint32_t Stored(TColor color)
{
    // A COLORREF keeps red in its low byte while a bitmap pixel keeps blue there, so red and blue
    // change places: navy comes back as 0x800000 and is stored as 0x000080.
    const COLORREF v = ColorToRGB(color);
    return std::uint32_t(GetRValue(v)) << 16 | std::uint32_t(GetGValue(v)) << 8 | GetBValue(v);
}

// Rows follow one another without padding because a pixel is 32 bits wide. In a picture 5 wide,
// pixel (4, 2) is at index 2 * 5 + 4 = 14. There is no bounds check, so x and y must lie inside
// the picture.
std::uint32_t At(const TBitmap& b, int x, int y)
{
    return b.GetPixels()[y * b.GetWidth() + x];
}

char Letter(std::uint32_t stored)
{
    // The whole 32-bit value is compared, and Stored leaves the top byte zero. A pixel with
    // anything in its top byte therefore reads as '?', even if its colour is in the table.
    for (const auto& k : Key)
        if (Stored(k.color) == stored)
            return k.letter;
    return '?';
}

// The picture as text, one line per row, one letter per pixel.
std::string Grid(const TBitmap& b)
{
    std::string s;
    for (int y = 0; y < b.GetHeight(); ++y) {
        for (int x = 0; x < b.GetWidth(); ++x)
            s += Letter(At(b, x, y));
        // The last row gets its newline too. Rows ends its rows in the same way, so the two
        // strings can be compared directly.
        s += '\n';
    }
    return s;
}

std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows)
        s += std::string(r) + '\n';
    return s;
}

// Makes b the picture the rows spell, writing its pixels directly.
void FromGrid(TBitmap& b, std::initializer_list<const char*> rows)
{
    // The size comes first because it makes the pixels that GetPixels then points to. The width is
    // that of the first row, so the list must not be empty and the rows must be equally long. The
    // pointer simply runs on, so a short row or a letter missing from Key would shift the pixels
    // after it.
    b.SetSize(int(std::strlen(*rows.begin())), int(rows.size()));
    std::uint32_t* p = b.GetPixels();
    for (const char* r : rows)
        for (; *r; ++r)
            for (const auto& k : Key)
                if (k.letter == *r)
                    *p++ = Stored(k.color);
}

void Fill(TBitmap& b, int w, int h, TColor color)
{
    b.SetSize(w, h);
    // The pixels are written straight into memory and not through the canvas, so the background of
    // a test does not depend on the drawing code being tested.
    std::fill_n(b.GetPixels(), w * h, Stored(color));
}

int Count(const TBitmap& b, const RECT& r, TColor color)
{
    // Right and bottom are exclusive, as in GDI: {5, 0, 6, 5} counts rows 0 to 4 of column 5. The
    // rectangle is not clipped, so it must lie inside the bitmap.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += At(b, x, y) == Stored(color);
    return n;
}

// ---------------------------------------------------------------------------------------------
TEST(ColorToRGB, PassesRgbThroughAndLooksUpSystemColours)
{
    // The expected values are in COLORREF order, with red in the low byte. A plain colour loses
    // its top byte, so 0x7F123456 gives 0x123456, and clNone comes out as 0, the same value as
    // black. The system colours are compared with what GetSysColor answers now, so the test holds
    // under any colour scheme.
    const struct {
        TColor color;
        COLORREF rgb;
    } cases[] = {
        {clRed, 0x0000FF},
        {clNavy, 0x800000},
        {TColor(0x7F123456), 0x123456},
        {clNone, 0x000000},
        {clBtnFace, GetSysColor(COLOR_BTNFACE)},
        {clBtnHighlight, GetSysColor(COLOR_BTNHIGHLIGHT)},
        {cl3DDkShadow, GetSysColor(COLOR_3DDKSHADOW)},
        {clBtnShadow, GetSysColor(COLOR_BTNSHADOW)},
        {clWindowText, GetSysColor(COLOR_WINDOWTEXT)},
        {SystemColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

struct CanvasTest : ::testing::Test {
    TBitmap Bmp;
    // This stays null until Make is called, because an empty bitmap has no canvas to give and
    // GetCanvas would throw.
    TCanvas* C = nullptr;
    void Make(int w, int h, TColor background = clWhite)
    {
        // Making a new picture keeps the same canvas object. A test that calls Make in a loop
        // therefore still has the pen, brush and font its previous case set, and must reset what
        // matters to it.
        Fill(Bmp, w, h, background);
        C = &Bmp.GetCanvas();
    }
};

TEST_F(CanvasTest, SystemColoursDrawAsTheirCurrentValues)
{
    // With these two colours equal, the line could not be told from the fill behind it and the
    // checks below would prove nothing.
    ASSERT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_3DDKSHADOW));
    Make(6, 4);
    C->Brush.Color = clBtnFace;
    C->FillRect({0, 0, 6, 4});
    C->Pen.Color = cl3DDkShadow;
    C->MoveTo(0, 1);
    C->LineTo(6, 1);
    EXPECT_EQ(At(Bmp, 3, 0), Stored(TColor(GetSysColor(COLOR_BTNFACE))));
    EXPECT_EQ(At(Bmp, 3, 1), Stored(TColor(GetSysColor(COLOR_3DDKSHADOW))));
    // GetPixel answers in TColor order, so it is compared with the system colour directly, while
    // At gives the stored order and needs Stored on the other side.
    EXPECT_EQ(C->GetPixel(3, 1), TColor(GetSysColor(COLOR_3DDKSHADOW)));
}

// The bevel ring: each line covers its start point and not its end point, and a new pen
// colour applies from the next line on.
TEST_F(CanvasTest, LinesCoverTheirStartButNotTheirEndPoint)
{
    Make(8, 6);
    C->MoveTo(0, 5);
    C->Pen.Color = clRed;
    // The first line covers (0, 5) up to (0, 1) and leaves (0, 0) to the next one, which stops at
    // (6, 0). Blue then takes the corner (7, 0), and the last line ends at (1, 5), so the corner
    // (0, 5) keeps its first red.
    C->LineTo(0, 0);
    C->LineTo(7, 0);
    C->Pen.Color = clBlue;
    C->LineTo(7, 5);
    C->LineTo(0, 5);
    EXPECT_EQ(Grid(Bmp),
              Rows({
                  "rrrrrrrb",
                  "r......b",
                  "r......b",
                  "r......b",
                  "r......b",
                  "rbbbbbbb",
              }));
}

TEST_F(CanvasTest, PenWidthAppliesToEachLine)
{
    Make(10, 9);
    C->Pen.Color = clRed;
    // A pen 3 wide is centred on its line, so a line at y = 2 covers rows 1 to 3. Column 5 is well
    // away from both ends, where the shape of the line's caps could change the count.
    C->Pen.Width = 3;
    C->MoveTo(1, 2);
    C->LineTo(9, 2);
    C->Pen.Width = 1;
    C->MoveTo(1, 6);
    C->LineTo(9, 6);
    EXPECT_EQ(Count(Bmp, {5, 0, 6, 5}, clRed), 3);  // rows 1 to 3 of column 5
    EXPECT_EQ(Count(Bmp, {5, 5, 6, 9}, clRed), 1);
    EXPECT_EQ(At(Bmp, 5, 6), Stored(clRed));
}

TEST_F(CanvasTest, FillsFramesAndRectanglesCoverExactlyTheirPixels)
{
    // Right and bottom are exclusive for all of these calls: (2, 1, 6, 4) covers columns 2 to 5
    // and rows 1 to 3. The brush is blue and the pen red, so the letters show which of them drew a
    // pixel: FrameRect draws its border with the brush, Rectangle with the pen.
    const struct {
        const char* name;
        std::function<void(TCanvas&)> draw;
        std::string grid;
    } cases[] = {
        {"FillRect",
         [](TCanvas& c) {
             c.FillRect({2, 1, 6, 4});
         },
         Rows({"........", "..bbbb..", "..bbbb..", "..bbbb..", "........"})},
        {"FrameRect",
         [](TCanvas& c) {
             c.FrameRect({2, 1, 6, 4});
         },
         Rows({"........", "..bbbb..", "..b..b..", "..bbbb..", "........"})},
        {"Rectangle", [](TCanvas& c) { c.Rectangle(2, 1, 6, 4); },
         Rows({"........", "..rrrr..", "..rbbr..", "..rrrr..", "........"})},
        {"hollow Rectangle",
         [](TCanvas& c) {
             c.Brush.Style = bsClear;
             c.Rectangle(2, 1, 6, 4);
         },
         Rows({"........", "..rrrr..", "..r..r..", "..rrrr..", "........"})},
        {"hollow FillRect",
         [](TCanvas& c) {
             // A clear brush makes FillRect draw nothing at all, so the picture stays white.
             c.Brush.Style = bsClear;
             c.FillRect({2, 1, 6, 4});
         },
         Rows({"........", "........", "........", "........", "........"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(8, 5);
        // The hollow cases leave bsClear on the canvas, which outlives the case. The whole brush
        // is therefore replaced first and its colour set afterwards, so that no case depends on
        // the one before it.
        C->Brush = TBrush{};
        C->Brush.Color = clBlue;
        C->Pen.Color = clRed;
        c.draw(*C);
        EXPECT_EQ(Grid(Bmp), c.grid);
    }
}

TEST_F(CanvasTest, StretchDrawFillsExactlyTheTargetRect)
{
    TBitmap quad;
    FromGrid(quad,
             {
                 "rb",
                 "gk",
             });
    // Olive is not among the four source colours, so a pixel the stretch missed or wrongly touched
    // shows up. The target is 6 x 4 for a 2 x 2 source, which turns one source pixel into a block
    // 3 wide and 2 high.
    Make(11, 8, clOlive);
    C->StretchDraw({3, 2, 9, 6}, quad);
    EXPECT_EQ(Grid(Bmp),
              Rows({
                  "ooooooooooo",
                  "ooooooooooo",
                  "ooorrrbbboo",
                  "ooorrrbbboo",
                  "ooogggkkkoo",
                  "ooogggkkkoo",
                  "ooooooooooo",
                  "ooooooooooo",
              }));
}

// Shrinking in the memory DC's default mode would AND neighbouring pixels together (red and
// blue give black); colour-on-colour keeps one of them.
TEST_F(CanvasTest, StretchDrawShrinksWithoutMixingColours)
{
    TBitmap stripes;
    FromGrid(stripes,
             {
                 "rbrbrbrb",
                 "rbrbrbrb",
             });
    // One target pixel stands for two columns and two rows of the source, thus for a red and a
    // blue column. The test accepts either colour, as it does not matter which column is kept, but
    // black or a blend fails.
    Make(4, 1, clOlive);
    C->StretchDraw({0, 0, 4, 1}, stripes);
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(At(Bmp, x, 0) == Stored(clRed) || At(Bmp, x, 0) == Stored(clBlue)) << x;
}

TEST_F(CanvasTest, DrawAndCopyRectCopyBlocksClippedAtTheEdges)
{
    TBitmap src;
    FromGrid(src,
             {
                 "rbg",
                 "kgr",
             });
    const struct {
        const char* name;
        std::function<void(TCanvas&)> draw;
        std::string grid;
    } cases[] = {
        {"Draw inside", [&](TCanvas& c) { c.Draw(2, 1, src); },
         Rows({"oooooooo", "oorbgooo", "ookgrooo", "oooooooo", "oooooooo"})},
        {"Draw over the right and bottom edges", [&](TCanvas& c) { c.Draw(6, 4, src); },
         Rows({"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooorb"})},
        {"Draw over the left and top edges", [&](TCanvas& c) { c.Draw(-1, -1, src); },
         Rows({"groooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"})},
        {"CopyRect of a part",
         [&](TCanvas& c) {
             // Source and target rectangles have the same size here, 2 x 2, so the pixels are
             // copied one to one.
             c.CopyRect({4, 2, 6, 4}, src.GetCanvas(), {1, 0, 3, 2});
         },
         Rows({"oooooooo", "oooooooo", "oooobgoo", "oooogroo", "oooooooo"})},
        {"CopyRect over the edge",
         [&](TCanvas& c) {
             // Columns 7 and 8 and rows 3 and 4 are asked for, but column 8 lies outside. Only the
             // source's first column, r over k, arrives.
             c.CopyRect({7, 3, 9, 5}, src.GetCanvas(), {0, 0, 2, 2});
         },
         Rows({"oooooooo", "oooooooo", "oooooooo", "ooooooor", "oooooook"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(8, 5, clOlive);
        c.draw(*C);
        EXPECT_EQ(Grid(Bmp), c.grid);
    }
    // The source is drawn from in every case above and must come out unchanged.
    EXPECT_EQ(Grid(src), Rows({"rbg", "kgr"}));
}

TEST_F(CanvasTest, DrawTransparentLeavesOutTheKeyColour)
{
    TBitmap src;
    FromGrid(src,
             {
                 "rgb",
                 "ggk",
             });
    const struct {
        const char* name;
        RECT part;
        int x, y;
        TColor key;
        std::string grid;
    } cases[] = {
        {"whole", {0, 0, 3, 2}, 1, 0, clGreen, Rows({"oroboo", "oookoo", "oooooo"})},
        {"part", {1, 0, 3, 2}, 4, 1, clGreen, Rows({"oooooo", "ooooob", "oooook"})},
        {"part reaching outside", {-1, 0, 2, 1}, 0, 2, clGreen, Rows({"oooooo", "oooooo", "oroooo"})},
        {"other key", {0, 0, 3, 2}, 1, 0, clRed, Rows({"oogboo", "oggkoo", "oooooo"})},
        {"no key", {0, 0, 3, 2}, 1, 0, clNone, Rows({"orgboo", "oggkoo", "oooooo"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(6, 3, clOlive);
        C->DrawTransparent(c.x, c.y, src, c.part, c.key);
        EXPECT_EQ(Grid(Bmp), c.grid);
    }
}

TEST_F(CanvasTest, TextOutDrawsInTheFontColourOnTheBrushOrOnNothing)
{
    const struct {
        // With a clear brush the olive background must show between the strokes; with a solid one
        // the cell must be filled with the brush's blue.
        TBrushStyle style;
        TColor inCell;
    } cases[] = {{bsClear, clOlive}, {bsSolid, clBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style == bsClear ? "transparent" : "opaque");
        Make(60, 30, clOlive);
        C->Font.SetColor(clRed);
        C->Font.SetHeight(-16);
        C->Brush.Style = c.style;
        C->Brush.Color = clBlue;
        C->TextOut(5, 4, "Hg");
        const SIZE ext = C->TextExtent("Hg");
        ASSERT_GT(ext.cx, 4);
        ASSERT_GT(ext.cy, 8);
        // The text cell starts at the point given to TextOut and has the size TextExtent measured.
        // The two asserts before it keep the counts below from passing on an empty or tiny cell.
        const RECT cell{5, 4, 5 + ext.cx, 4 + ext.cy};
        const int cellArea = ext.cx * ext.cy;
        const int red = Count(Bmp, cell, clRed);
        EXPECT_GT(red, 10);
        // The two counts together must give the whole cell. Smoothed glyph edges, which blend the
        // font colour with the background, would be neither colour and would fail here.
        EXPECT_EQ(red + Count(Bmp, cell, c.inCell), cellArea);  // glyph or background, nothing else
        // Olive pixels in the whole picture less those in the cell are the olive pixels outside
        // it. They must be all 60 * 30 - cellArea of them, whether or not the cell itself still
        // shows olive.
        EXPECT_EQ(Count(Bmp, {0, 0, 60, 30}, clOlive) - Count(Bmp, cell, clOlive), 60 * 30 - cellArea)
            << "pixels outside the text cell changed";
    }
}

TEST_F(CanvasTest, TextRectMeasuresWithoutDrawingAndDrawsInsideItsRect)
{
    Make(80, 40, clOlive);
    C->Font.SetColor(clRed);
    C->Brush.Style = bsClear;
    const SIZE word = C->TextExtent("Hello");

    // DT_CALCRECT makes the call write the measured size into the rectangle and return the height,
    // without drawing. The 1000 leaves ample room, so the right edge coming back must be the width
    // of the word.
    RECT line{0, 0, 1000, 0};
    const int lineHeight = C->TextRect(line, "Hello", DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(lineHeight, word.cy);
    EXPECT_EQ(line.right, word.cx);
    // Two pixels more than one word is too little for "Hello Hello", so the text must break at the
    // space and come out two lines high.
    RECT narrow{0, 0, word.cx + 2, 0};
    EXPECT_EQ(C->TextRect(narrow, "Hello Hello", DT_CALCRECT | DT_WORDBREAK), 2 * lineHeight);
    EXPECT_EQ(Count(Bmp, {0, 0, 80, 40}, clOlive), 80 * 40) << "measuring drew";

    RECT box{20, 10, 60, 30};
    C->TextRect(box, "Hi", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int red = Count(Bmp, box, clRed);
    EXPECT_GT(red, 5);
    EXPECT_EQ(red + Count(Bmp, box, clOlive), 40 * 20) << "glyph or background inside";
    // Text drawn anywhere outside the box would lower the olive count of the whole picture without
    // adding to red, which was counted inside the box only.
    EXPECT_EQ(Count(Bmp, {0, 0, 80, 40}, clOlive), 80 * 40 - red) << "drew outside its rect";
}

// ---------------------------------------------------------------------------------------------
LOGFONTA Described(const TFont& f)
{
    // For a font handle GetObject answers with the logical font that was asked for, not with the
    // face GDI finally picked. The results therefore do not depend on the fonts installed. The
    // returned size shows that the whole structure was filled.
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(f.GetHandle(), sizeof lf, &lf), int(sizeof lf));
    return lf;
}

// "MS Sans Serif" is a raster face on Windows with a few sizes only; its outline twin draws the
// same design at every height. The font keeps the name it was given.
TEST(TFont, AsksGdiForTheOutlineFaceOfTheRasterOnlyMsSansSerif)
{
    // Name is what the font is given and Face what GDI must be asked for. The second row shows
    // that upper and lower case do not matter to the match; the last three show that other names,
    // even the similar "MS Serif", pass through as they are.
    const struct {
        const char* Name;
        const char* Face;
    } cases[] = {{"MS Sans Serif", "Microsoft Sans Serif"},
                 {"ms sans serif", "Microsoft Sans Serif"},
                 {"Microsoft Sans Serif", "Microsoft Sans Serif"},
                 {"MS Serif", "MS Serif"},
                 {"Times New Roman", "Times New Roman"}};
    for (const auto& c : cases) {
        TFont f;
        f.SetName(c.Name);
        EXPECT_STREQ(Described(f).lfFaceName, c.Face) << c.Name;
        // The replacement must stay internal: GetName answers with the name exactly as it was set,
        // "ms sans serif" in small letters included.
        EXPECT_EQ(f.GetName(), c.Name);
    }
}

TEST(TFont, MakesTheGdiFontFromItsAttributes)
{
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-17);
    f.SetWidth(5);
    f.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
    f.SetCharset(ANSI_CHARSET);
    LOGFONTA lf = Described(f);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -17);
    EXPECT_EQ(lf.lfWidth, 5);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);

    // Setting a style replaces the old one and does not add to it, so bold, italic and strike-out
    // must all be gone while underline stays.
    f.SetStyle(fsUnderline);
    lf = Described(f);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_FALSE(lf.lfItalic || lf.lfStrikeOut);
    EXPECT_TRUE(lf.lfUnderline);
}

// Every real change is announced once; only the colour keeps the GDI font, the rest remake it.
TEST(TFont, AnnouncesEachChangeAndRemakesTheFontWhenItsLookChanges)
{
    const struct {
        const char* name;
        // The value set must differ from that of a new TFont, or the call would be no change and
        // OnChange would not run.
        std::function<void(TFont&)> change;
        bool remakes;
    } cases[] = {
        {"name", [](TFont& f) { f.SetName("Arial"); }, true},
        {"height", [](TFont& f) { f.SetHeight(-20); }, true},
        {"width", [](TFont& f) { f.SetWidth(4); }, true},
        {"style", [](TFont& f) { f.SetStyle(fsBold); }, true},
        {"charset", [](TFont& f) { f.SetCharset(ANSI_CHARSET); }, true},
        {"colour", [](TFont& f) { f.SetColor(clRed); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFont f;
        int calls = 0;
        f.OnChange = [&](TObject*) { ++calls; };
        // Asking for the handle makes sure that a GDI font exists before the change, so there is
        // something to delete or to keep.
        const HFONT before = f.GetHandle();
        c.change(f);
        EXPECT_EQ(calls, 1);
        c.change(f);  // the same value again
        EXPECT_EQ(calls, 1);
        if (c.remakes) {
            // GetObjectType answers 0 for a handle that no longer exists. The old handle is
            // checked before GetHandle is called again, because a newly made font may be given the
            // same handle value; for that reason the new handle is not compared with the old one
            // either.
            EXPECT_EQ(GetObjectType(before), 0u) << "old font not deleted";
            EXPECT_NE(f.GetHandle(), nullptr);
        } else {
            EXPECT_EQ(f.GetHandle(), before);
        }
    }
}

TEST(TFont, AssignCopiesEveryAttributeAndAnnouncesOnce)
{
    TFont source;
    source.SetName("Arial");
    source.SetHeight(-13);
    source.SetWidth(6);
    source.SetColor(clNavy);
    source.SetStyle(fsItalic);
    source.SetCharset(ANSI_CHARSET);
    TFont f;
    int calls = 0;
    f.OnChange = [&](TObject*) { ++calls; };
    f.Assign(source);
    // Six attributes are copied but OnChange runs once, so a listener does not see a font that is
    // half old and half new.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.GetName(), "Arial");
    EXPECT_EQ(f.GetHeight(), -13);
    EXPECT_EQ(f.GetColor(), clNavy);
    EXPECT_EQ(f.GetStyle(), TFontStyles(fsItalic));
    EXPECT_EQ(f.GetCharset(), ANSI_CHARSET);
    EXPECT_TRUE(Described(f).lfItalic);
    f.Assign(source);
    // Assigning equal attributes is no change, so the count stays at 1.
    EXPECT_EQ(calls, 1);
    // A font narrowed since gets its width back, and a GDI font of that width.
    f.SetWidth(3);
    // SetWidth(3) was the second announcement and this Assign is the third. Width alone differs
    // from the source here, so Assign would miss the change if it left width out of its
    // comparison.
    f.Assign(source);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f.GetWidth(), 6);
    EXPECT_EQ(Described(f).lfWidth, 6);
}

// ---------------------------------------------------------------------------------------------
TEST(TBitmap, SetSizeMakesAWhiteTopDownPictureOrEmptiesIt)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    // An empty bitmap has nothing to draw on, so asking for its canvas raises instead of handing
    // out one without a picture.
    EXPECT_THROW(b.GetCanvas(), Exception);
    b.SetSize(5, 3);
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(Grid(b), Rows({".....", ".....", "....."}));
    // The reference is kept across the next SetSize on purpose: the canvas must remain the same
    // object and draw on the new picture.
    TCanvas& canvas = b.GetCanvas();
    canvas.SetPixel(0, 0, clRed);
    canvas.SetPixel(4, 2, clBlue);
    EXPECT_EQ(b.GetPixels()[0], 0xFF0000u);  // 0x00RRGGBB, top row first
    EXPECT_EQ(b.GetPixels()[2 * 5 + 4], 0x0000FFu);

    b.SetSize(2, 2);  // a new picture, drawn on through the same canvas
    EXPECT_EQ(&b.GetCanvas(), &canvas);
    EXPECT_EQ(Grid(b), Rows({"..", ".."}));
    canvas.SetPixel(1, 1, clGreen);
    EXPECT_EQ(Grid(b), Rows({"..", ".g"}));

    for (const auto size : {SIZE{0, 4}, SIZE{4, 0}}) {
        // The bitmap is filled again first, so that both sizes, the one without width and the one
        // without height, have a picture to empty.
        b.SetSize(3, 3);
        b.SetSize(size.cx, size.cy);
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(b.GetWidth(), 0);
        EXPECT_EQ(b.GetHandle(), nullptr);
        EXPECT_EQ(b.GetPixels(), nullptr);
        EXPECT_THROW(b.GetCanvas(), Exception);
    }
}

TEST(TBitmap, AssignMakesADeepCopyAndEmptiesFromNothing)
{
    TBitmap a, b, empty;
    FromGrid(a, {"rb", "gk", "no"});
    b.Assign(&a);
    EXPECT_NE(b.GetHandle(), a.GetHandle());
    // The source is changed after the copy. If the two shared their pixels, the first pixel of b
    // would turn white as well.
    a.GetCanvas().SetPixel(0, 0, clWhite);
    EXPECT_EQ(Grid(b), Rows({"rb", "gk", "no"}));
    // Assigning a bitmap to itself must not give up the old picture before it has been copied.
    b.Assign(&b);
    EXPECT_EQ(Grid(b), Rows({"rb", "gk", "no"}));

    b.Assign(&empty);
    EXPECT_TRUE(b.Empty());
    // The bitmap gets a picture again, so that assigning nullptr is tested on one that has
    // something to lose.
    b.Assign(&a);
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.GetHandle(), nullptr);
}

// The bytes of a BITMAP resource of this executable: a BITMAPINFOHEADER, its colour table, rows.
struct RawBitmap {
    // This points into the loaded executable, so it needs no freeing and stays valid while the
    // program runs. It is null if the resource was not found, and Header may not be called then.
    const BYTE* data = nullptr;
    DWORD size = 0;
    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(data); }
};

RawBitmap Resource(LPCSTR name)
{
    // A null module means the executable itself. The type is spelled with MAKEINTRESOURCEA, so it
    // fits FindResourceA whether or not UNICODE is defined.
    HRSRC info = FindResourceA(nullptr, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
    if (!info)
        return {};
    return {static_cast<const BYTE*>(LockResource(LoadResource(nullptr, info))), SizeofResource(nullptr, info)};
}

// Decodes an uncompressed 4-, 8- or 24-bit picture here, independently of GDI: 0x00RRGGBB, top row first.
std::vector<std::uint32_t> Decode(const RawBitmap& raw)
{
    const BITMAPINFOHEADER& h = raw.Header();
    const int w = h.biWidth, rows = std::abs(h.biHeight), bpp = h.biBitCount;
    // Other formats give an empty list. A caller that compares it with real pixels then fails
    // instead of passing by accident.
    if (h.biCompression != BI_RGB || (bpp != 4 && bpp != 8 && bpp != 24))
        return {};
    // A biClrUsed of 0 means the full table, 16 colours for 4 bits and 256 for 8. The pixel rows
    // begin right after the table, so a wrong count here would shift the whole picture.
    const int colours = bpp == 24 ? 0 : (h.biClrUsed ? int(h.biClrUsed) : 1 << bpp);
    const auto* table = reinterpret_cast<const RGBQUAD*>(raw.data + h.biSize);
    const BYTE* bits = reinterpret_cast<const BYTE*>(table + colours);
    // Stored rows are padded to a multiple of 4 bytes. A 4-bit picture 94 wide needs 376 bits, or
    // 47 bytes: (376 + 31) / 32 * 4 gives 48.
    const int stride = (w * bpp + 31) / 32 * 4;
    std::vector<std::uint32_t> px;
    for (int y = 0; y < rows; ++y) {
        // A positive biHeight means that the bottom row is stored first, so y = 0 reads the last
        // stored row. With a negative height the rows are already in top-down order.
        const BYTE* row = bits + std::size_t(h.biHeight > 0 ? rows - 1 - y : y) * stride;
        for (int x = 0; x < w; ++x) {
            if (bpp == 24) {
                // The three bytes of a pixel are stored as blue, green, red, so red is the third
                // one.
                px.push_back(std::uint32_t(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x]);
                continue;
            }
            // Two 4-bit pixels share a byte and the left one is in the high half. For x = 3 this
            // takes row[1] without a shift, and the & 15 cuts off the neighbour.
            const int index = bpp == 8 ? row[x] : (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            const RGBQUAD q = table[index];
            px.push_back(std::uint32_t(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue);
        }
    }
    return px;
}

// A file in the temporary folder, deleted again at the end of the test.
struct TempFile {
    std::string Path;
    // The two blocks are written one after the other, which lets a caller put a file header in
    // front of a resource's bytes without joining them in memory first.
    TempFile(const void* data, std::size_t size, const void* more = nullptr, std::size_t moreSize = 0)
    {
        char dir[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        // With 0 as its number, GetTempFileName picks an unused name and creates the file at once.
        // CREATE_ALWAYS below then opens that empty file for writing.
        GetTempFileNameA(dir, "zgf", 0, name);
        Path = name;
        HANDLE f = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(f, data, DWORD(size), &written, nullptr);
        if (more)
            WriteFile(f, more, DWORD(moreSize), &written, nullptr);
        // The file was opened without sharing, so it must be closed here before a test can load it
        // and before the destructor can delete it.
        CloseHandle(f);
    }
    ~TempFile() { DeleteFileA(Path.c_str()); }
};

// The file header that makes a .bmp file of the resource's bytes.
BITMAPFILEHEADER FileHeaderFor(const RawBitmap& raw)
{
    const BITMAPINFOHEADER& h = raw.Header();
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;  // "BM"
    fh.bfSize = DWORD(sizeof fh + raw.size);
    // The pixels start after both headers and the colour table. For a 4-bit picture with a 40-byte
    // header and a full table that is 14 + 40 + 16 * 4 = 118. The picture must have a colour
    // table, as a biClrUsed of 0 is read as 1 << biBitCount colours.
    fh.bfOffBits = DWORD(sizeof fh + h.biSize + (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) * sizeof(RGBQUAD));
    return fh;
}

TEST(TBitmap, ResourcesLoadWithTheirSizeAndLook)
{
    const struct {
        const char* name;
        // An id of 0 marks a resource that is looked up by its name. The four pictures between
        // them cover all the depths Decode can read: 4, 8 and 24 bits.
        UINT id;
        int w, h, bpp;
    } cases[] = {
        {"1000", 1000, 94, 63, 4},
        {"1002", 1002, 70, 200, 8},
        {"MAIN_TOP", 0, 400, 150, 24},
        {"MAIN_BUTTONS", 0, 200, 50, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawBitmap raw = Resource(c.id ? MAKEINTRESOURCEA(c.id) : c.name);
        ASSERT_NE(raw.data, nullptr);
        // The stored depth is checked first, so that art saved again at another depth is reported
        // as that and not as a pixel difference.
        ASSERT_EQ(raw.Header().biBitCount, c.bpp);
        TBitmap b;
        if (c.id)
            b.LoadFromResourceID(c.id);
        else
            b.LoadFromResourceName(c.name);
        EXPECT_EQ(b.GetWidth(), c.w);
        EXPECT_EQ(b.GetHeight(), c.h);
        EXPECT_EQ(PixelsOf(b), Decode(raw));
    }
}

TEST(TBitmap, LoadFromFileReadsABmpFile)
{
    const RawBitmap raw = Resource(MAKEINTRESOURCEA(1000));
    ASSERT_NE(raw.data, nullptr);
    const BITMAPFILEHEADER fh = FileHeaderFor(raw);
    // File header and resource bytes together make a complete .bmp file, so the picture loaded
    // from it can be compared with the same decoded resource.
    const TempFile file(&fh, sizeof fh, raw.data, raw.size);
    TBitmap b;
    b.LoadFromFile(file.Path);
    EXPECT_EQ(b.GetWidth(), 94);
    EXPECT_EQ(b.GetHeight(), 63);
    EXPECT_EQ(PixelsOf(b), Decode(raw));
}

TEST(TBitmap, AFailedLoadRaisesNamingItAndLeavesThePictureAsItWas)
{
    const char notABitmap[] = "this is not a picture";
    const TempFile junk(notABitmap, sizeof notABitmap);
    const struct {
        const char* name;
        std::function<void(TBitmap&)> load;
        // The text that the exception's message must contain, so that whoever reads it can tell
        // which picture failed.
        std::string named;
    } cases[] = {
        {"number", [](TBitmap& b) { b.LoadFromResourceID(4242); }, "4242"},
        {"name", [](TBitmap& b) { b.LoadFromResourceName("NO_SUCH_ART"); }, "NO_SUCH_ART"},
        {"icon, not a bitmap", [](TBitmap& b) { b.LoadFromResourceName("MAINICON"); }, "MAINICON"},
        {"missing file", [](TBitmap& b) { b.LoadFromFile("C:\\no\\such\\folder\\art.bmp"); }, "art.bmp"},
        {"file of junk", [&](TBitmap& b) { b.LoadFromFile(junk.Path); }, junk.Path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        FromGrid(b, {"rb", "gk"});
        // The handle must be the same after the failure, so a load has to finish its new picture
        // before it gives up the old one. Equal pixels alone would not show that.
        const HBITMAP before = b.GetHandle();
        try {
            c.load(b);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find(c.named), std::string::npos) << e.Message;
        }
        EXPECT_EQ(b.GetHandle(), before);
        EXPECT_EQ(Grid(b), Rows({"rb", "gk"}));
        // Drawing once more shows that the canvas's DC still has the old bitmap selected after the
        // failed load.
        b.GetCanvas().SetPixel(0, 0, clOlive);
        EXPECT_EQ(Grid(b), Rows({"ob", "gk"})) << "the canvas no longer draws on the picture";
    }
}

// ---------------------------------------------------------------------------------------------
// The art for a display scale. The program carries each picture as drawn for 96 dpi and draws it
// for any other DPI by its recipe (art/Artwork.h); a resource that no recipe draws is its 100 %
// art scaled.

// A picture decoded from a resource, with its size.
struct Art {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
};

// A name of digits only is a resource number.
bool IsResourceNumber(const std::string& name)
{
    return name.find_first_not_of("0123456789") == std::string::npos;
}

RawBitmap ResourceNamed(const std::string& name)
{
    return Resource(IsResourceNumber(name) ? MAKEINTRESOURCEA(std::atoi(name.c_str())) : name.c_str());
}

Art ArtOf(const std::string& name)
{
    const RawBitmap raw = ResourceNamed(name);
    if (!raw.data)
        return {};
    return {int(raw.Header().biWidth), std::abs(int(raw.Header().biHeight)), Decode(raw)};
}

// What shrinking (or growing) `frames` equal frames of src, one by one, to frames of fw x fh
// gives when each new pixel is the mean of the source area it covers; worked out pixel by
// pixel over that area, apart from the separable way the platform does it.
Art AreaMean(const Art& src, int frames, int fw, int fh)
{
    Art out{frames * fw, fh, std::vector<std::uint32_t>(std::size_t(frames * fw * fh))};
    // The width must be a multiple of the number of frames. The scale factors are then taken from
    // one frame, not from the whole strip.
    const int sfw = src.w / frames;
    // These are source pixels per new pixel. A frame 600 wide shrunk to 500 gives sx = 1.2, so new
    // pixel 1 covers the source from 1.2 to 2.4: 0.8 of pixel 1 and 0.4 of pixel 2.
    const double sx = double(sfw) / fw, sy = double(src.h) / fh;
    for (int k = 0; k < frames; ++k)
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                double sum[3] = {0, 0, 0};
                // The loops start at the source pixel in which the area begins. The tests against
                // src.h and sfw stop a rounding error in the doubles from reaching one pixel
                // beyond the frame.
                for (int v = int(y * sy); v < src.h && v < (y + 1) * sy; ++v)
                    for (int u = int(x * sx); u < sfw && u < (x + 1) * sx; ++u) {
                        // The weight is the part of the source pixel inside the area, overlap in x
                        // times overlap in y. Over a whole area the weights add up to sx * sy, by
                        // which the sum is divided below.
                        const double cover = (std::min((x + 1) * sx, u + 1.0) - std::max(x * sx, double(u))) *
                            (std::min((y + 1) * sy, v + 1.0) - std::max(y * sy, double(v)));
                        // The column is counted from the start of frame k and u stays below sfw,
                        // so no colour from a neighbouring frame gets mixed in.
                        const std::uint32_t p = src.px[std::size_t(v) * src.w + k * sfw + u];
                        for (int c = 0; c < 3; ++c)
                            sum[c] += cover * ((p >> (8 * c)) & 0xFF);
                    }
                std::uint32_t p = 0;
                for (int c = 0; c < 3; ++c)
                    p |= std::uint32_t(int(sum[c] / (sx * sy) + 0.5)) << (8 * c);
                out.px[std::size_t(y) * out.w + k * fw + x] = p;
            }
    return out;
}

// How many pixels differ by more than 1 in some channel (rounding may differ by 1).
int Mismatches(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int((a[i] >> (8 * c)) & 0xFF) - int((b[i] >> (8 * c)) & 0xFF)) > 1) {
                ++n;
                // One channel that is off is enough. Leaving the channel loop here counts a pixel
                // once, however many of its channels differ.
                break;
            }
    return n;
}

void LoadArt(TBitmap& b, const char* name)
{
    if (IsResourceNumber(name))
        b.LoadFromResourceID(UINT(std::atoi(name)));
    else
        b.LoadFromResourceName(name);
}

// Every call of the canvas and the bitmap, round after round, each round making a new font, a new
// DIB section and a new memory DC: the platform's live handles of every kind are as before (every
// GDI object is made in a counting owner, see tests/check_handle_owners.py, so one kept in any
// round shows), and the process's private memory does not grow with the rounds (see the soak
// test: a 16-byte allocation left in each round shows as 48 bytes a round).
// These rounds run before the pictures drawn at up to 336 dpi below: after those, Wine 10 grows
// the heap by 128 KB once, spread over a thousand rounds and flat for the 7,000 after, which the
// trend would read as a leak of 14 bytes a round.
TEST(GdiHandles, RoundsOfEveryCallHoldNoMoreHandlesAndGrowNoMemory)
{
    constexpr int WarmUp = 1000, Rounds = 10000, RoundsAReading = 250;
    TBitmap target, src, scratch;
    Fill(target, 64, 48, clOlive);
    FromGrid(src, {"rgb", "gkb"});
    TCanvas& c = target.GetCanvas();
    c.Font.SetColor(clRed);
    THandleCounts before{};
    TMemoryTrend memory;
    // The first rounds warm up: the heaps and GDI's caches take what the rounds use.
    for (int i = 0; i < WarmUp + Rounds; ++i) {
        if (i == WarmUp)
            before = LiveHandleCounts();
        if (i >= WarmUp && (i - WarmUp) % RoundsAReading == 0)
            memory.Read(i - WarmUp);
        c.Pen.Width = 1 + i % 2;
        c.Font.SetHeight(-10 - i % 2);  // a new GDI font every round
        c.Brush.Style = i % 3 ? bsSolid : bsClear;
        c.MoveTo(0, 0);
        c.LineTo(30, 20);
        c.FillRect({1, 1, 9, 9});
        c.FrameRect({1, 1, 9, 9});
        c.Rectangle(2, 2, 12, 12);
        c.TextOut(3, 3, "12:34");
        RECT r{0, 20, 40, 40};
        c.TextRect(r, "Lap 1", DT_CENTER);
        c.TextExtent("00");
        c.StretchDraw({10, 10, 30, 20}, src);
        c.Draw(40, 40, src);
        c.DrawTransparent(44, 40, src, {0, 0, 3, 2}, clGreen);
        c.CopyRect({50, 0, 56, 4}, src.GetCanvas(), {0, 0, 3, 2});
        c.SetPixel(63, 47, clBlue);
        scratch.Assign(&src);  // a new DIB section and memory DC every round
        if (i % 10 == 0) {
            scratch.LoadFromResourceID(1000);
            EXPECT_THROW(scratch.LoadFromResourceID(4242), Exception);
        }
    }
    memory.Read(Rounds);
    ExpectSameHandles("after the rounds", before, LiveHandleCounts());
    memory.ExpectFlat("over the rounds");

    TGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    TGdiHandle<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
    EXPECT_TRUE(pen);
    EXPECT_TRUE(brush);

    TBitmap last;
    last.SetSize(4, 3);
    TCanvas& lc = last.GetCanvas();
    lc.Brush.Color = clNavy;
    lc.FillRect({1, 0, 3, 3});
    lc.Pen.Color = clRed;
    lc.MoveTo(0, 2);
    lc.LineTo(4, 2);
    EXPECT_EQ(Grid(last), Rows({".nn.", ".nn.", "rrrr"}));
    Fill(target, 64, 48, clOlive);
    c.Brush.Style = bsClear;
    c.TextOut(3, 3, "12:34");
    EXPECT_GT(Count(target, {0, 0, 64, 48}, clRed), 10);
}

TEST(TBitmapDpi, AtEveryScaleThePictureIsWhatItsRecipeDrawsThere)
{
    const char* const names[] = {"1000",           "1002",   "MAIN_TOP",     "MAIN_BUTTONS",  "MAIN_ABOUT_GLYPH",
                                 "MAIN_ABOUT_BKG", "EMBLEM", "EMBLEM_STRIP", "FINISHED_GLYPH"};
    // Up, further up, and back down to where it started, on the same bitmap.
    const int dpis[] = {144, 240, 96, 168, 336, 108, 192};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TBitmap b;
        LoadArt(b, name);
        for (const int dpi : dpis) {
            SCOPED_TRACE(dpi);
            const auto art = DrawnArt(name, dpi);
            b.MatchDpi(dpi);
            EXPECT_EQ(b.GetDpi(), dpi);
            ASSERT_EQ(b.GetWidth(), art->GetWidth());
            ASSERT_EQ(b.GetHeight(), art->GetHeight());
            EXPECT_EQ(PixelsOf(b), PixelsOf(*art));
        }
    }
}

// The bits per pixel of the picture a bitmap holds now.
int DepthOf(const TBitmap& b)
{
    DIBSECTION ds{};
    // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section. For another
    // kind, or for no bitmap at all, it returns a different size and the depth is given as 0.
    return GetObjectA(b.GetHandle(), sizeof ds, &ds) == sizeof ds ? ds.dsBmih.biBitCount : 0;
}

// Colours only: GDI leaves the fourth byte of a 32-bpp pixel a blit writes undefined.
std::vector<std::uint32_t> Colours(std::vector<std::uint32_t> px)
{
    for (std::uint32_t& p : px)
        p &= 0xFFFFFF;
    return px;
}

// Pictures of a colour table stay at their depth while they are only drawn from; a 24-bit one is
// held at 32 bits from the start.
TEST(TBitmapDpi, APictureOfAResourceIsHeldAtItsStoredDepthUntilItsPixelsAreAskedFor)
{
    const struct {
        const char* name;
        int dpi;
        int depth;
    } cases[] = {{"1000", 96, 4}, {"MAIN_TOP", 192, 8}, {"MAIN_TOP", 96, 32}, {"1002", 240, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.dpi));
        const std::vector<std::uint32_t> art = PixelsOf(*DrawnArt(c.name, c.dpi));
        const int depth = c.depth;
        TBitmap loaded, copy, drawn;
        LoadArt(loaded, c.name);
        loaded.MatchDpi(c.dpi);
        EXPECT_EQ(DepthOf(loaded), depth);
        copy.Assign(&loaded);
        EXPECT_EQ(DepthOf(copy), depth) << "a copy";
        drawn.SetSize(copy.GetWidth(), copy.GetHeight());
        drawn.GetCanvas().Draw(0, 0, copy);
        EXPECT_EQ(DepthOf(copy), depth) << "drawn from";
        EXPECT_EQ(Colours(PixelsOf(drawn)), art) << "what it draws";
        EXPECT_EQ(PixelsOf(copy), art) << "its pixels";
        EXPECT_EQ(DepthOf(copy), 32) << "once its pixels are asked for";
    }
}

// A resource that no recipe draws (here the numbered ones by the "#1000" form of their number,
// which no recipe goes by) is its 100 % art scaled, by area means, to the 100 % size times dpi / 96.
TEST(TBitmapDpi, AResourceNoRecipeDrawsIsItsArtScaledByAreaMeans)
{
    const struct {
        const char* name;
        int dpi;
        const char* from;
        int w, h;
    } cases[] = {{"#1000", 132, "1000", 129, 87}, {"#1002", 72, "1002", 53, 150}, {"#1002", 240, "1002", 175, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.dpi));
        TBitmap b;
        b.LoadFromResourceName(c.name);
        b.MatchDpi(c.dpi);
        EXPECT_EQ(b.GetDpi(), c.dpi);
        ASSERT_EQ(b.GetWidth(), c.w);
        ASSERT_EQ(b.GetHeight(), c.h);
        const Art from = ArtOf(c.from);
        ASSERT_FALSE(from.px.empty());
        EXPECT_EQ(Mismatches(PixelsOf(b), AreaMean(from, 1, c.w, c.h).px), 0);
    }
}

// A holder that knows nothing of frames may give the strip its art first; asked again in frames
// at the same DPI it is the same drawing, whole frames of the scaled frame size (9 x 87 = 783
// at 108 dpi, not 693 x 1.125 = 780).
TEST(TBitmapDpi, AskingAgainInFramesAtTheSameDpiGivesTheDrawnStrip)
{
    TBitmap b;
    b.LoadFromResourceName("EMBLEM_STRIP");
    b.MatchDpi(108);
    const auto art = DrawnArt("EMBLEM_STRIP", 108);
    EXPECT_EQ(PixelsOf(b), PixelsOf(*art));
    b.MatchDpi(108, 9);
    ASSERT_EQ(b.GetWidth(), 9 * 87);
    EXPECT_EQ(PixelsOf(b), PixelsOf(*art));
}

TEST(TBitmapDpi, AssignCarriesTheResourceAndItsScaleAlong)
{
    TBitmap loaded;
    loaded.LoadFromResourceName("MAIN_TOP");
    TBitmap copy;
    copy.Assign(&loaded);
    copy.MatchDpi(144);
    EXPECT_EQ(PixelsOf(copy), PixelsOf(*DrawnArt("MAIN_TOP", 144)));

    TBitmap second;
    second.Assign(&copy);
    EXPECT_EQ(second.GetDpi(), 144);
    second.MatchDpi(96);
    EXPECT_EQ(PixelsOf(second), ArtOf("MAIN_TOP").px);

    TBitmap numbered;
    numbered.LoadFromResourceID(1002);
    second.Assign(&numbered);
    second.MatchDpi(192);
    EXPECT_EQ(PixelsOf(second), PixelsOf(*DrawnArt("1002", 192)));
}

// A picture of the caller's own, or one made anew over a loaded one, has no art to change to.
TEST(TBitmapDpi, APictureOfNoResourceIsLeftAsItIs)
{
    const RawBitmap raw = Resource(MAKEINTRESOURCEA(1000));
    ASSERT_NE(raw.data, nullptr);
    const BITMAPFILEHEADER fh = FileHeaderFor(raw);
    const TempFile file(&fh, sizeof fh, raw.data, raw.size);

    const struct {
        const char* name;
        std::function<void(TBitmap&)> make;
    } cases[] = {
        {"drawn by the caller",
         [](TBitmap& b) {
             FromGrid(b, {"rb", "gk"});
         }},
        {"made anew over a resource",
         [](TBitmap& b) {
             b.LoadFromResourceID(1000);
             FromGrid(b, {"rb", "gk"});
         }},
        {"assigned a caller's picture",
         [](TBitmap& b) {
             TBitmap own;
             FromGrid(own, {"rb", "gk"});
             b.LoadFromResourceName("EMBLEM");
             b.Assign(&own);
         }},
        {"loaded from a file", [&](TBitmap& b) { b.LoadFromFile(file.Path); }},
        {"loaded from a file over a resource",
         [&](TBitmap& b) {
             b.LoadFromResourceID(1000);
             b.LoadFromFile(file.Path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        c.make(b);
        // The pixels are read before the handle is noted. Asking for them can replace a picture of
        // a colour table with a 32-bit one, and the handle would then change for a reason that has
        // nothing to do with MatchDpi.
        const std::vector<std::uint32_t> before = PixelsOf(b);
        const HBITMAP handle = b.GetHandle();
        b.MatchDpi(192);
        EXPECT_EQ(b.GetHandle(), handle);
        EXPECT_EQ(PixelsOf(b), before);
        // With no art to change to, the picture still counts as drawn for 96 dpi, although 192 was
        // asked for.
        EXPECT_EQ(b.GetDpi(), 96);
    }
}

TEST(TBitmapDpi, ChangingScaleOverAndOverHoldsNoMoreHandles)
{
    TBitmap b;
    b.LoadFromResourceName("EMBLEM_STRIP");
    b.MatchDpi(144, 9);  // any handle made once and kept is made by now
    const THandleKind kinds[] = {hkBitmap, hkMemoryDC, hkGdiObject};
    int before[3];
    for (int k = 0; k < 3; ++k)
        before[k] = LiveHandles(kinds[k]);
    const int dpis[] = {96, 120, 144, 168, 192, 240};
    for (int round = 0; round < 20; ++round)
        for (const int dpi : dpis)
            b.MatchDpi(dpi, 9);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(LiveHandles(kinds[k]), before[k]) << "kind " << kinds[k];
    EXPECT_EQ(b.GetWidth(), 9 * 193);  // 77 x 2.5 = 192.5 per frame at 240 dpi
}

// ---------------------------------------------------------------------------------------------
// Everything a drawing call could leave changed in a DC.
struct DcState {
    // These handles are kept for comparison and are not owned. The current position is not among
    // the fields, so a line may move it without failing the test.
    HGDIOBJ pen, brush, font, bitmap;
    COLORREF text, back, dcPen, dcBrush;
    int bkMode, stretch, rop2;
    UINT align;
};

DcState StateOf(HDC dc)
{
    // Everything here is only asked for and nothing is selected or set, so taking the state does
    // not disturb the DC that is being checked.
    return {GetCurrentObject(dc, OBJ_PEN),
            GetCurrentObject(dc, OBJ_BRUSH),
            GetCurrentObject(dc, OBJ_FONT),
            GetCurrentObject(dc, OBJ_BITMAP),
            GetTextColor(dc),
            GetBkColor(dc),
            GetDCPenColor(dc),
            GetDCBrushColor(dc),
            GetBkMode(dc),
            GetStretchBltMode(dc),
            GetROP2(dc),
            GetTextAlign(dc)};
}

void ExpectSame(const DcState& a, const DcState& b)
{
    // The fields are compared one by one, so a failure names the setting that was left changed.
    EXPECT_EQ(a.pen, b.pen);
    EXPECT_EQ(a.brush, b.brush);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.bitmap, b.bitmap);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.back, b.back);
    EXPECT_EQ(a.dcPen, b.dcPen);
    EXPECT_EQ(a.dcBrush, b.dcBrush);
    EXPECT_EQ(a.bkMode, b.bkMode);
    EXPECT_EQ(a.stretch, b.stretch);
    EXPECT_EQ(a.rop2, b.rop2);
    EXPECT_EQ(a.align, b.align);
}

// The DC starts with objects and settings of the test's own, none of them what a call would set.
struct DcLeftAsFound : ::testing::Test {
    TBitmap Bmp, Src;
    // The colours of the pen, brush and settings are odd ones that no drawing call in the test
    // uses. A call that put back a default or its own value, and not what it found, would be
    // noticed.
    TGdiHandle<HPEN> OwnPen{CreatePen(PS_DOT, 1, RGB(1, 2, 3))};
    TGdiHandle<HBRUSH> OwnBrush{CreateSolidBrush(RGB(4, 5, 6))};
    TGdiHandle<HFONT> OwnFont{CreateFontA(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial")};
    // This DC belongs to the canvas of Bmp and is not released here.
    HDC Dc = nullptr;
    HGDIOBJ OldPen = nullptr, OldBrush = nullptr, OldFont = nullptr;

    void SetUp() override
    {
        Fill(Bmp, 40, 30, clOlive);
        FromGrid(Src, {"rg", "bk"});
        // The bitmap already has its picture at this point. An empty one would raise when asked
        // for its canvas.
        Dc = Bmp.GetCanvas().GetHandle();
        OldPen = SelectObject(Dc, OwnPen.Get());
        OldBrush = SelectObject(Dc, OwnBrush.Get());
        OldFont = SelectObject(Dc, OwnFont.Get());
        SetTextColor(Dc, RGB(7, 8, 9));
        SetBkColor(Dc, RGB(10, 11, 12));
        SetBkMode(Dc, OPAQUE);
        // HALFTONE is not a DC's default mode, so a stretching call that sets its own mode must
        // restore this one and not simply the default.
        SetStretchBltMode(Dc, HALFTONE);
        SetDCPenColor(Dc, RGB(13, 14, 15));
        SetDCBrushColor(Dc, RGB(16, 17, 18));
    }
    void TearDown() override
    {
        // The old objects go back in before the members are destroyed, because a pen, brush or
        // font must not be deleted while it is selected into a DC.
        SelectObject(Dc, OldPen);
        SelectObject(Dc, OldBrush);
        SelectObject(Dc, OldFont);
    }
};

TEST_F(DcLeftAsFound, AfterEveryDrawingCall)
{
    TCanvas& c = Bmp.GetCanvas();
    c.Font.SetColor(clRed);
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"LineTo",
         [&] {
             // The calls run in this order on one canvas and share its pen and brush. A call that
             // changes the brush style puts bsSolid back, so that the calls after it really fill.
             c.Pen.Width = 1;
             c.LineTo(10, 10);
         }},
        {"wide LineTo",
         [&] {
             c.Pen.Width = 3;
             c.LineTo(20, 5);
         }},
        {"FillRect",
         [&] {
             c.FillRect({1, 1, 5, 5});
         }},
        {"FrameRect",
         [&] {
             c.FrameRect({1, 1, 5, 5});
         }},
        {"Rectangle", [&] { c.Rectangle(2, 2, 9, 9); }},
        {"hollow Rectangle",
         [&] {
             c.Brush.Style = bsClear;
             c.Rectangle(2, 2, 9, 9);
             c.Brush.Style = bsSolid;
         }},
        {"StretchDraw",
         [&] {
             c.StretchDraw({0, 0, 9, 7}, Src);
         }},
        {"Draw", [&] { c.Draw(3, 3, Src); }},
        {"DrawTransparent",
         [&] {
             c.DrawTransparent(3, 3, Src, {0, 0, 2, 2}, clGreen);
         }},
        {"CopyRect",
         [&] {
             c.CopyRect({0, 0, 8, 8}, Src.GetCanvas(), {0, 0, 2, 2});
         }},
        {"opaque TextOut", [&] { c.TextOut(1, 1, "Ab"); }},
        {"transparent TextOut",
         [&] {
             c.Brush.Style = bsClear;
             c.TextOut(1, 1, "Ab");
             c.Brush.Style = bsSolid;
         }},
        {"TextRect",
         [&] {
             RECT r{0, 0, 30, 20};
             c.TextRect(r, "Ab cd", DT_WORDBREAK);
         }},
        {"TextExtent", [&] { c.TextExtent("Ab"); }},
        {"SetPixel", [&] { c.SetPixel(1, 1, clBlue); }},
        {"GetPixel", [&] { c.GetPixel(1, 1); }},
        {"ClipRect", [&] { c.GetClipRect(); }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        const DcState before = StateOf(Dc);
        // The bottom right pixel lies outside everything the calls draw, so a change there means
        // that a call drew where it should not.
        const std::uint32_t corner = At(Bmp, 39, 29);
        call.call();
        ExpectSame(StateOf(Dc), before);
        EXPECT_EQ(At(Bmp, 39, 29), corner);
    }
    // Calls that did nothing would also leave the DC as found, so the picture must show that some
    // of them drew.
    EXPECT_NE(Count(Bmp, {0, 0, 40, 30}, clOlive), 40 * 30) << "nothing was drawn";
}

}  // namespace
