// The about box's pictures at the dialog's DPI, pixel for pixel against the art its recipes draw
// for that scale: at load, at whatever DPI the Wine prefix has (this test runs again at 120, 144,
// 168, 192 and 240 dpi), and after each WM_DPICHANGED, up to 350 %.
#include "about/Formaboutzal.h"
#include "support/DrawnArt.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the pictures lie at one scale: the size of ImageZalAnim and the emblem's offset in it,
// and how far the main panel's picture is inset by its two bevels.
struct Scale {
    int Dpi;
    int Picture, Offset, Inset;
};
const Scale Scales[] = {
    {96, 87, -6, 2},    {120, 109, -8, 2},  {144, 131, -9, 4},  {168, 152, -11, 4}, {192, 174, -12, 4},
    {216, 196, -14, 4}, {240, 218, -15, 6}, {288, 261, -18, 6}, {336, 305, -21, 8},
};

const Scale* ScaleFor(int dpi)
{
    for (const Scale& s : Scales)
        if (s.Dpi == dpi)
            return &s;
    return nullptr;
}

std::uint32_t PixelAt(const TBitmap& b, int x, int y)
{
    return b.GetPixels()[y * b.GetWidth() + x];
}

// What a windowed control paints of itself and its graphic children.
std::unique_ptr<TBitmap> Shot(TWinControl& control)
{
    auto shot = std::make_unique<TBitmap>();
    shot->SetSize(control.GetWidth(), control.GetHeight());
    control.PaintContent(shot->GetCanvas().GetHandle());
    return shot;
}

bool Inside(const TControl& c, int x, int y)
{
    return x >= c.GetLeft() && x < c.GetLeft() + c.GetWidth() && y >= c.GetTop() && y < c.GetTop() + c.GetHeight();
}

// The emblem in its sunken frame, the main panel's tiles around the texts, the Finished glyph
// and the emblem's source pictures are the art drawn for s.
void ExpectArtFor(TFormAboutZal& d, const Scale& s)
{
    SCOPED_TRACE(std::to_string(s.Dpi) + " dpi");
    ASSERT_EQ(d.GetDpi(), s.Dpi);

    const auto emblem = DrawnArt("EMBLEM", s.Dpi);
    EXPECT_EQ(PixelsOf(d.ImageZalSrc->GetPicture()), PixelsOf(*emblem));
    EXPECT_EQ(PixelsOf(d.ImageZalSrcAnim->GetPicture()), PixelsOf(*DrawnArt("EMBLEM_STRIP", s.Dpi)));
    EXPECT_EQ(PixelsOf(d.ButtonDone->GetGlyph()), PixelsOf(*DrawnArt("FINISHED_GLYPH", s.Dpi)));
    EXPECT_EQ(PixelsOf(d.IPanelSideBar->GetBitmap()), PixelsOf(*DrawnArt("1002", s.Dpi)));

    ASSERT_EQ(d.ImageZalAnim->GetWidth(), s.Picture);
    ASSERT_EQ(d.ImageZalAnim->GetHeight(), s.Picture);
    const auto frame = Shot(*d.IPanelZalAnim);
    int wrong = 0;
    for (int y = 0; y < s.Picture; ++y)
        for (int x = 0; x < s.Picture; ++x)
            wrong += PixelAt(*frame, d.ImageZalAnim->GetLeft() + x, d.ImageZalAnim->GetTop() + y) !=
                PixelAt(*emblem, x - s.Offset, y - s.Offset);
    EXPECT_EQ(wrong, 0) << "pixels of the painted emblem";

    // The tiles start at the inset corner; the texts, lines and the button lie on top of them.
    const auto tile = DrawnArt("1000", s.Dpi);
    const TControl* onTop[] = {d.LabelTitle,   d.LabelCopyright,    d.LabelBy,    d.LabelNames,      d.BevelSplit1,
                               d.LabelEmail,   d.LabelEmailAddress, d.LabelWeb,   d.LabelWebAddress, d.BevelSplit2a,
                               d.BevelSplit2b, d.LabelMessage,      d.ButtonDone, d.LabelTitleBuild};
    const auto face = Shot(*d.IPanelMain);
    int compared = 0;
    wrong = 0;
    for (int y = s.Inset; y < face->GetHeight() - s.Inset; ++y)
        for (int x = s.Inset; x < face->GetWidth() - s.Inset; ++x) {
            bool covered = false;
            for (const TControl* c : onTop)
                covered = covered || Inside(*c, x, y);
            if (covered)
                continue;
            ++compared;
            wrong += PixelAt(*face, x, y) !=
                PixelAt(*tile, (x - s.Inset) % tile->GetWidth(), (y - s.Inset) % tile->GetHeight());
        }
    EXPECT_GT(compared, face->GetWidth() * face->GetHeight() / 2);
    EXPECT_EQ(wrong, 0) << "pixels of the tiled background, of " << compared;
}

TEST(AboutBoxArt, AtLoadThePicturesAreTheArtForTheDialogsDpi)
{
    TFormAboutZal d(nullptr);
    // The runs at other DPIs name the prefix's DPI here (scripts/with-wine.sh sets it).
    if (const char* prefixDpi = std::getenv("ZENTRIK_LOGPIXELS")) {
        EXPECT_EQ(d.GetDpi(), std::atoi(prefixDpi));
    }
    const Scale* s = ScaleFor(d.GetDpi());
    ASSERT_NE(s, nullptr) << "a prefix at " << d.GetDpi() << " dpi, for which no art is drawn";
    ExpectArtFor(d, *s);
}

// A new picture given at a scale (as the about component gives the main panel its own) takes
// the art for that scale too.
TEST(AboutBoxArt, AfterEachDpiChangeThePicturesAreTheArtForTheNewDpi)
{
    TFormAboutZal d(nullptr);
    for (const int dpi : {192, 96, 240, 144, 336, 120, 216, 168, 288, 192}) {
        RECT suggested;
        GetWindowRect(d.GetHandle(), &suggested);
        SendMessageA(d.GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        ExpectArtFor(d, *ScaleFor(dpi));
    }
    TBitmap background;
    background.LoadFromResourceName("MAIN_ABOUT_BKG");
    d.IPanelMain->SetBitmap(&background);
    EXPECT_EQ(PixelsOf(d.IPanelMain->GetBitmap()), PixelsOf(*DrawnArt("MAIN_ABOUT_BKG", 192)));
}

}  // namespace
