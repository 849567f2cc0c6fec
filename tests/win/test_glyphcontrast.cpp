// The About button's glyph is its only label: under high contrast (given through the form
// library's source of the mode, with Windows' High Contrast Black and White colours set by
// SetSysColors) it is drawn in the system's colours alone, a disc in the button text's colour
// with the "i" in the face's, at least 3:1 against the face; with the mode off it is its own
// art again. This test runs again at 240 dpi.
#include "app/Unitmain.h"
#include "support/DrawnArt.h"
#include "support/HighContrastSchemes.h"
#include "support/OwnedRegistryKey.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using GlyphContrast = HighContrastTest;

// The glyph's square inside the button as painted on its panel: how many pixels the ink covers,
// how many of the face's colour lie between ink on their left and on their right (the "i"), how
// many are neither, and the worst contrast of a pixel the button changes against the face.
struct GlyphLook {
    int Ink = 0, Letter = 0, Other = 0;
    double Worst = 99;
};

GlyphLook LookOf(TFormMain& f)
{
    const std::vector<std::uint32_t> shown = PrintedPixels(*f.IPanel3);
    const std::vector<std::uint32_t> behind = PrintedPixels(*f.IPanel3, f.ButtonAbout);
    const std::uint32_t ink = PixelOf(clBtnText), face = PixelOf(clBtnFace);
    const int w = f.IPanel3->GetWidth();
    const RECT b = f.ButtonAbout->GetBoundsRect();
    GlyphLook look;
    for (int y = b.top; y < b.bottom; ++y) {
        int firstInk = -1, lastInk = -1;
        for (int x = b.left; x < b.right; ++x)
            if (shown[std::size_t(y * w + x)] == ink) {
                firstInk = firstInk < 0 ? x : firstInk;
                lastInk = x;
            }
        for (int x = b.left; x < b.right; ++x) {
            const std::uint32_t p = shown[std::size_t(y * w + x)];
            look.Ink += p == ink;
            look.Letter += p == face && x > firstInk && x < lastInk;
            look.Other += p != ink && p != face;
            if (p != behind[std::size_t(y * w + x)])
                look.Worst = std::min(look.Worst, Contrast(p, face));
        }
    }
    return look;
}

}

TEST_F(GlyphContrast, TheAboutGlyphIsDrawnInTheSystemsColoursUnderHighContrast)
{
    const OwnedRegistryKey key(OwnedRegistryKey::ProductKey);
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(key.Path()));
    TComponentPtr<TFormMain> form(new TFormMain(Application));
    TFormMain& f = *form;
    const int dpi = f.GetDpi();
    const double area = (dpi / 96.0) * (dpi / 96.0);
    for (const THighContrastScheme& scheme : HighContrastSchemes) {
        SCOPED_TRACE(scheme.Name);
        TurnOn(scheme, f);
        const GlyphLook look = LookOf(f);
        EXPECT_GT(look.Ink, 100 * area) << "the disc";
        EXPECT_GT(look.Letter, 12 * area) << "the i";
        EXPECT_EQ(look.Other, 0) << "pixels in neither system colour";
        EXPECT_GE(look.Worst, 3.0);
    }
    TurnOff(f);
    PrintedPixels(*f.IPanel3);  // a paint matches the glyph to the mode
    EXPECT_EQ(PixelsOf(f.ButtonAbout->GetGlyph()), PixelsOf(*DrawnArt("MAIN_ABOUT_GLYPH", dpi)))
        << "the glyph's own art once the mode is off";
}
