// High contrast under Wine, whose SPI_SETHIGHCONTRAST fails: the mode is given through the form
// library's source of it, Windows' High Contrast Black and White colours are set with
// SetSysColors (and put back). Both windows then paint the system's colours in place of their
// pictures, every text in the system's colour for its place with at least 4.5:1 against what lies
// behind it, and a form follows WM_SETTINGCHANGE at once, both ways.
#include "about/Formaboutzal.h"
#include "app/Unitmain.h"
#include "support/HighContrastSchemes.h"
#include "support/OwnedRegistryKey.h"
#include "support/Pixels.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One text's look in its panel, against the panel painted without it: how many of the pixels it
// changes take the colour it is to be drawn in, the worst contrast of that colour with what lies
// behind those pixels, and how many pixels behind the text are not the face colour.
struct TextLook {
    int Drawn = 0;
    double Worst = 99;
    int NotFace = 0;
};

TextLook LookOf(TWinControl& panel, TControl& text, TColor colour)
{
    const std::vector<std::uint32_t> shown = PrintedPixels(panel);
    const std::vector<std::uint32_t> behind = PrintedPixels(panel, &text);
    const std::uint32_t ink = PixelOf(colour);
    const int w = panel.GetWidth();
    const RECT b = text.GetBoundsRect();
    TextLook look;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const std::uint32_t under = behind[y * w + x];
            look.NotFace += under != PixelOf(clBtnFace) ? 1 : 0;
            if (shown[y * w + x] != under && shown[y * w + x] == ink) {
                ++look.Drawn;
                look.Worst = std::min(look.Worst, Contrast(ink, under));
            }
        }
    return look;
}

using HighContrast = HighContrastTest;

}

// Windows sets HCF_AVAILABLE for every user who can have the mode, on or off; only
// HCF_HIGHCONTRASTON turns it on. Wine sets neither, so the flags are given here.
TEST(HighContrastFlags, OnlyHighContrastOnTurnsTheModeOn)
{
    static unsigned long flags = 0;
    const THighContrastFlags original = HighContrastFlags;
    HighContrastFlags = [] { return flags; };
    const struct {
        unsigned long Flags;
        bool On;
    } cases[] = {
        {0, false},
        {HCF_AVAILABLE, false},
        {HCF_AVAILABLE | HCF_HOTKEYACTIVE | HCF_CONFIRMHOTKEY | HCF_HOTKEYSOUND | HCF_INDICATOR, false},
        {HCF_HIGHCONTRASTON, true},
        {HCF_AVAILABLE | HCF_HIGHCONTRASTON | HCF_HOTKEYACTIVE, true},
    };
    for (const auto& c : cases) {
        flags = c.Flags;
        ReadHighContrast();
        EXPECT_EQ(HighContrastOn(), c.On) << "flags " << std::hex << c.Flags;
    }
    HighContrastFlags = original;
    ReadHighContrast();
}

TEST_F(HighContrast, TheMainWindowPaintsTheSystemsColoursWithItsTextsStandingOut)
{
    const OwnedRegistryKey key(OwnedRegistryKey::ProductKey);
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(key.Path()));
    TComponentPtr<TFormMain> form(new TFormMain(Application));
    TFormMain& f = *form;
    for (const THighContrastScheme& scheme : HighContrastSchemes) {
        SCOPED_TRACE(scheme.Name);
        TurnOn(scheme, f);
        for (TLabel* label : {f.LabelMins, f.LabelSecs, f.LabelMilli, f.LabelLap1, f.LabelLap2, f.LabelLap3}) {
            const TextLook look = LookOf(*f.IPanel2, *label, clBtnText);
            EXPECT_GT(look.Drawn, 20) << label->Name;
            EXPECT_GE(look.Worst, 4.5) << label->Name;
            EXPECT_EQ(look.NotFace, 0) << label->Name << ": the panel's picture shows behind it";
        }
        for (TSpeedButton* button : {f.ButtonStart, f.ButtonLap}) {
            const TextLook look = LookOf(*f.IPanel3, *button, clBtnText);
            EXPECT_GT(look.Drawn, 20) << button->Name;
            EXPECT_GE(look.Worst, 4.5) << button->Name;
            EXPECT_EQ(look.NotFace, 0) << button->Name << ": the panel's picture shows behind it";
        }
    }
}

TEST_F(HighContrast, TheAboutBoxsTextsAndLinksTakeTheirSystemColours)
{
    TFormAboutZal d(nullptr);
    d.LabelMessage->SetCaption("This program is given as it is, with no warranty of any kind.");
    for (const THighContrastScheme& scheme : HighContrastSchemes) {
        SCOPED_TRACE(scheme.Name);
        TurnOn(scheme, d);
        const struct {
            TLabel* Label;
            TColor Colour;
        } texts[] = {{d.LabelTitle, clBtnText},         {d.LabelTitleBuild, clBtnText},
                     {d.LabelCopyright, clBtnText},     {d.LabelBy, clBtnText},
                     {d.LabelNames, clBtnText},         {d.LabelEmail, clBtnText},
                     {d.LabelEmailAddress, clHotLight}, {d.LabelWeb, clBtnText},
                     {d.LabelWebAddress, clHotLight},   {d.LabelMessage, clBtnText}};
        for (const auto& t : texts) {
            const TextLook look = LookOf(*d.IPanelMain, *t.Label, t.Colour);
            EXPECT_GT(look.Drawn, 20) << t.Label->Name;
            EXPECT_GE(look.Worst, 4.5) << t.Label->Name;
            EXPECT_EQ(look.NotFace, 0) << t.Label->Name << ": the tiled picture shows behind it";
        }
        const TextLook finished = LookOf(*d.IPanelMain, *d.ButtonDone, clBtnText);
        EXPECT_GT(finished.Drawn, 20);
        EXPECT_GE(finished.Worst, 4.5);
        // The stretched side bar gives way to the face colour too.
        const std::vector<std::uint32_t> bar = PrintedPixels(*d.IPanelSideBar);
        EXPECT_EQ(std::count(bar.begin(), bar.end(), PixelOf(clBtnFace)), std::ptrdiff_t(bar.size()));
    }
}

// The Finished caption's dark ring keeps its white text readable on the picture; in high
// contrast the caption stands in the system's colours alone, as if it had no outline.
TEST_F(HighContrast, TheFinishedCaptionDropsItsOutline)
{
    TFormAboutZal d(nullptr);
    TSpeedButton& done = *d.ButtonDone;
    const TColor outline = done.GetCaptionOutline();
    ASSERT_NE(outline, clNone) << "the design's Finished caption has an outline";
    const RECT b = done.GetBoundsRect();
    const int w = d.IPanelMain->GetWidth();
    // The pixels of the button that its outline changes, and how many of them take its colour.
    const auto outlineShows = [&](int& ofItsColour) {
        const std::vector<std::uint32_t> with = PrintedPixels(*d.IPanelMain);
        done.SetCaptionOutline(clNone);
        const std::vector<std::uint32_t> without = PrintedPixels(*d.IPanelMain);
        done.SetCaptionOutline(outline);
        int changed = 0;
        ofItsColour = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (with[y * w + x] != without[y * w + x]) {
                    ++changed;
                    ofItsColour += with[y * w + x] == PixelOf(outline) ? 1 : 0;
                }
        return changed;
    };
    int ofItsColour = 0;
    EXPECT_GT(outlineShows(ofItsColour), 40) << "outside high contrast";
    EXPECT_GT(ofItsColour, 40) << "outside high contrast";
    for (const THighContrastScheme& scheme : HighContrastSchemes) {
        SCOPED_TRACE(scheme.Name);
        TurnOn(scheme, d);
        EXPECT_EQ(outlineShows(ofItsColour), 0) << ofItsColour << " of its colour";
    }
}

TEST_F(HighContrast, AFormFollowsTheSettingAtOnceBothWays)
{
    const OwnedRegistryKey key(OwnedRegistryKey::ProductKey);
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(key.Path()));
    TComponentPtr<TFormMain> form(new TFormMain(Application));
    TIPanel& panel = *form->IPanel2;
    ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE);
    form->Show();
    const auto faceShare = [](const TBitmap& b) {
        const int n = b.GetWidth() * b.GetHeight();
        return double(std::count_if(b.GetPixels(), b.GetPixels() + n,
                                    [](std::uint32_t p) { return (p & 0xFFFFFF) == PixelOf(clBtnFace); })) /
            n;
    };
    // What the screen shows, and whether it is what the panel paints.
    const auto shows = [&](TBitmap& shot) {
        Capture(panel, shot);
        const std::vector<std::uint32_t> painted = PrintedPixels(panel);
        return std::equal(painted.begin(), painted.end(), shot.GetPixels(),
                          [](std::uint32_t p, std::uint32_t q) { return ((p ^ q) & 0xFFFFFF) == 0; });
    };
    TBitmap before;
    ASSERT_TRUE(WaitFor([&] { return shows(before); }));
    ASSERT_LT(faceShare(before), 0.5) << "the picture shows outside high contrast";

    // Nothing is pumped between the message and the reading of the screen: at once.
    TurnOn(HighContrastSchemes[1], *form);
    TBitmap on;
    EXPECT_TRUE(shows(on));
    EXPECT_GT(faceShare(on), 0.7) << "the face colour, white here, in the picture's place";

    TurnOff(*form);
    PutBackColours();
    SendMessageA(form->GetHandle(), WM_SYSCOLORCHANGE, 0, 0);
    TBitmap off;
    Capture(panel, off);
    EXPECT_TRUE(SameColours(off, before));
    form.reset();
    ShowWindow(Application->GetHandle(), SW_HIDE);
}
