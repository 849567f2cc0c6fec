// Both windows at the display's DPI (this executable also runs in prefixes at 144 and 192 dpi):
// client sizes, chosen controls' bounds, font heights, the width of bevel lines, a speed
// button's hit area, the title bar's grabbable width, and a change of DPI there and back that
// paints once and leaks nothing.
#include "about/Formaboutzal.h"
#include "app/Unitmain.h"
#include "platform/HandleCount.h"
#include "support/ChangeDpi.h"
#include "support/DuringAboutBox.h"
#include "support/OwnedRegistryKey.h"
#include "support/Pixels.h"
#include "support/TitledForm.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {
struct Box {
    int Left, Top, Width, Height;
};

// The DPIs the expectations below are worked out for, by hand from the 96-dpi layouts: every
// length times dpi / 96, halves rounded up; aligned children 1 line in from their panel's edges
// (a line is 1 pixel at 96 dpi, 2 at 144 and 192); auto-sized containers round their children.
constexpr std::array<int, 3> Dpis{96, 144, 192};

int Column(int dpi)
{
    for (size_t i = 0; i < Dpis.size(); ++i)
        if (Dpis[i] == dpi)
            return int(i);
    ADD_FAILURE() << "no expectations for " << dpi << " dpi";
    return 0;
}

int SystemDpi()
{
    return int(GetDpiForSystem());
}

struct BoundsRow {
    const char* Name;
    bool PositionOnly;  // auto-sized by its text: the size follows from the font
    std::array<Box, 3> At;
};

const BoundsRow MainBounds[] = {
    {"IPanel1", false, {{{0, 0, 172, 90}, {0, 0, 258, 135}, {0, 0, 344, 180}}}},
    {"IPanel2", false, {{{1, 1, 170, 56}, {2, 2, 254, 84}, {2, 2, 340, 112}}}},
    {"IPanel3", false, {{{1, 57, 170, 32}, {2, 86, 254, 47}, {2, 114, 340, 64}}}},
    {"ButtonStart", false, {{{5, 4, 67, 24}, {8, 6, 101, 36}, {10, 8, 134, 48}}}},
    {"ButtonLap", false, {{{73, 4, 67, 24}, {110, 6, 101, 36}, {146, 8, 134, 48}}}},
    {"ButtonAbout", false, {{{141, 4, 24, 24}, {212, 6, 36, 36}, {282, 8, 48, 48}}}},
    {"LabelMins", true, {{{12, 4, 0, 0}, {18, 6, 0, 0}, {24, 8, 0, 0}}}},
    {"LabelLap3", true, {{{116, 40, 0, 0}, {174, 60, 0, 0}, {232, 80, 0, 0}}}},
};

const BoundsRow AboutBounds[] = {
    {"IPanelMain", false, {{{0, 0, 485, 220}, {0, 0, 728, 330}, {0, 0, 970, 440}}}},
    {"IPanelSideBar", false, {{{8, 8, 74, 204}, {12, 12, 111, 306}, {16, 16, 148, 408}}}},
    {"ButtonDone", false, {{{389, 184, 89, 29}, {584, 276, 134, 44}, {778, 368, 178, 58}}}},
    {"BevelSplit1", false, {{{156, 88, 161, 9}, {234, 132, 242, 14}, {312, 176, 322, 18}}}},
    {"LabelMessage", false, {{{88, 152, 297, 58}, {132, 228, 446, 87}, {176, 304, 594, 116}}}},
    {"IPanelZalAnim", false, {{{388, 8, 89, 89}, {582, 12, 135, 135}, {776, 16, 178, 178}}}},
    {"ImageZalAnim", false, {{{1, 1, 87, 87}, {2, 2, 131, 131}, {2, 2, 174, 174}}}},
    {"LabelCopyright", true, {{{148, 34, 0, 0}, {222, 51, 0, 0}, {296, 68, 0, 0}}}},
};

struct FontRow {
    const char* Name;  // nullptr: the form's own font
    std::array<int, 3> Height;
};

const FontRow MainFonts[] = {
    {nullptr, {{-11, -17, -22}}},       {"LabelMins", {{-32, -48, -64}}},   {"LabelLap1", {{-11, -17, -22}}},
    {"ButtonStart", {{-13, -20, -26}}}, {"ButtonAbout", {{-11, -17, -22}}},  // the form's font
};

const FontRow AboutFonts[] = {
    {"LabelTitle", {{-19, -29, -38}}},
    {"LabelCopyright", {{-15, -23, -30}}},
    {"LabelBy", {{-13, -20, -26}}},
    {"ButtonDone", {{-11, -17, -22}}},
};

// A window's expectations: its client size at each DPI, chosen controls' bounds and fonts.
struct Layout {
    std::array<SIZE, 3> Client;
    const BoundsRow* Bounds;
    size_t BoundsCount;
    const FontRow* Fonts;
    size_t FontCount;
};

const Layout MainLayout{
    {{{172, 90}, {258, 135}, {344, 180}}}, MainBounds, std::size(MainBounds), MainFonts, std::size(MainFonts)};
const Layout AboutLayout{
    {{{485, 220}, {728, 330}, {970, 440}}}, AboutBounds, std::size(AboutBounds), AboutFonts, std::size(AboutFonts)};

TControl& Find(TForm& form, const char* name)
{
    auto* c = dynamic_cast<TControl*>(name ? form.FindComponent(name) : &form);
    if (!c)
        throw Exception(std::string("no control ") + name);
    return *c;
}

// Each row's control has the row's bounds at dpi.
void ExpectBounds(TForm& form, const BoundsRow* rows, size_t count, int dpi)
{
    const int col = Column(dpi);
    for (size_t i = 0; i < count; ++i) {
        const BoundsRow& row = rows[i];
        const TControl& c = Find(form, row.Name);
        const Box& e = row.At[col];
        EXPECT_EQ(c.GetLeft(), e.Left) << row.Name << " at " << dpi;
        EXPECT_EQ(c.GetTop(), e.Top) << row.Name << " at " << dpi;
        if (!row.PositionOnly) {
            EXPECT_EQ(c.GetWidth(), e.Width) << row.Name << " at " << dpi;
            EXPECT_EQ(c.GetHeight(), e.Height) << row.Name << " at " << dpi;
        }
    }
}

// Each row's control draws with a GDI font of the row's height at dpi, and the font made has
// that character height, give or take the pixel that the substituted faces round by.
void ExpectFonts(TForm& form, const FontRow* rows, size_t count, int dpi)
{
    const int col = Column(dpi);
    for (size_t i = 0; i < count; ++i) {
        const FontRow& row = rows[i];
        const char* name = row.Name ? row.Name : "the form";
        const TFont& font = Find(form, row.Name).GetFont();
        LOGFONTA logical{};
        ASSERT_TRUE(GetObjectA(font.GetHandle(), sizeof logical, &logical)) << name;
        EXPECT_EQ(logical.lfHeight, row.Height[col]) << name << " at " << dpi;
        TCanvas& canvas = MeasuringCanvas();
        canvas.Font.Assign(font);
        const TEXTMETRICA metrics = canvas.TextMetrics();
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -row.Height[col], 1) << name << " at " << dpi;
    }
}

// The form has the layout's client size (its window's, or as the form computes it while Wine's
// frame stays at the display's DPI), bounds and fonts at dpi.
void ExpectLayout(TForm& form, const Layout& layout, int dpi, bool windowClient = true)
{
    SIZE client{form.GetClientWidth(), form.GetClientHeight()};
    if (windowClient) {
        RECT r;
        GetClientRect(form.GetHandle(), &r);
        client = SIZE{r.right, r.bottom};
    }
    EXPECT_EQ(client.cx, layout.Client[Column(dpi)].cx) << "at " << dpi;
    EXPECT_EQ(client.cy, layout.Client[Column(dpi)].cy) << "at " << dpi;
    ExpectBounds(form, layout.Bounds, layout.BoundsCount, dpi);
    ExpectFonts(form, layout.Fonts, layout.FontCount, dpi);
}

std::uint32_t PixelOf(TColor colour)
{
    const COLORREF c = ColorToRGB(colour);
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// How many pixels in a row from (x, y), stepping by (dx, dy), have the colour.
int RunOf(const TBitmap& b, int x, int y, int dx, int dy, TColor colour)
{
    int n = 0;
    while (x >= 0 && y >= 0 && x < b.GetWidth() && y < b.GetHeight() &&
           b.GetPixels()[y * b.GetWidth() + x] == PixelOf(colour)) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// The width of a design one-pixel line at each of the DPIs.
constexpr std::array<int, 3> LineWidth{1, 2, 2};

class Scaling : public testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(ProductKey.Path()));  // no first start
    }

    void ShowMain()
    {
        Application->CreateForm(FormMain);
        Main.reset(FormMain);
        Main->Show();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(Main->IPanel3->GetHandle()) != FALSE; }));
    }

    OwnedRegistryKey ProductKey{OwnedRegistryKey::ProductKey};
    TComponentPtr<TFormMain> Main;
};
}

TEST(LineWidth, IsTheScaleRoundedToWholePixelsAndNeverLessThanOne)
{
    const struct {
        int Dpi, Width;
    } cases[] = {{72, 1}, {96, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2}, {239, 2}, {240, 3}, {288, 3}, {336, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(LineWidthForDpi(c.Dpi), c.Width) << c.Dpi;
}

// Wine treats every program as DPI aware, so only the text shows what Windows will be asked for.
TEST(Manifest, AsksForPerMonitorV2AwarenessWithTheOlderFallbacksAndNoGdiScaling)
{
    const HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(info, nullptr);
    const HGLOBAL data = LoadResource(nullptr, info);
    ASSERT_NE(data, nullptr);
    const std::string text(static_cast<const char*>(LockResource(data)), SizeofResource(nullptr, info));
    for (const char* element :
         {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, "
          "PerMonitor</dpiAwareness>",
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"})
        EXPECT_NE(text.find(element), std::string::npos) << element;
    EXPECT_EQ(text.find("gdiScaling"), std::string::npos);
    EXPECT_LT(text.find("<windowsSettings>"), text.find("<dpiAware "));
    EXPECT_LT(text.find("<dpiAwareness "), text.find("</windowsSettings>"));
}

TEST_F(Scaling, TheMainWindowsClientChildrenAndFontsFollowTheDisplaysDpi)
{
    ShowMain();
    const int dpi = SystemDpi();
    EXPECT_EQ(Main->GetDpi(), dpi);
    ExpectLayout(*Main, MainLayout, dpi);
}

TEST_F(Scaling, TheAboutBoxsClientChildrenAndFontsFollowTheDisplaysDpi)
{
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    EXPECT_EQ(about->GetDpi(), SystemDpi());
    ExpectLayout(*about, AboutLayout, SystemDpi());
}

// The big digits "000:00.00" as the top panel paints them: their ink, the pixels that change
// when the three time labels are hidden, spans the design font's size at the display's scale
// (22 x 140 pixels at 96 dpi, within a tenth). A raster face put in at a size it does not have
// draws them far smaller: 12 pixels high at every scale under Wine 10.
TEST_F(Scaling, TheBigDigitsAreDrawnAtTheirDesignSizeScaled)
{
    ShowMain();
    const int dpi = SystemDpi();
    TBitmap shown, hidden;
    Print(*Main->IPanel2, shown);
    for (TLabel* l : {Main->LabelMins, Main->LabelSecs, Main->LabelMilli})
        l->SetVisible(false);
    Print(*Main->IPanel2, hidden);
    ASSERT_EQ(shown.GetWidth(), hidden.GetWidth());
    ASSERT_EQ(shown.GetHeight(), hidden.GetHeight());
    RECT ink{shown.GetWidth(), shown.GetHeight(), -1, -1};
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x)
            if (shown.GetPixels()[y * shown.GetWidth() + x] != hidden.GetPixels()[y * shown.GetWidth() + x]) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ASSERT_LT(ink.left, ink.right) << "no ink";
    const double height = 22.0 * dpi / 96, width = 140.0 * dpi / 96;
    EXPECT_NEAR(ink.bottom - ink.top, height, height / 10) << "at " << dpi;
    EXPECT_NEAR(ink.right - ink.left, width, width / 10) << "at " << dpi;
}

TEST_F(Scaling, BevelLinesAreWholePixelsWideForTheScale)
{
    ShowMain();
    const int n = LineWidth[Column(SystemDpi())];
    TBitmap out;
    // The outer panel: lowered, no picture, so its face starts right inside the line.
    Print(*Main->IPanel1, out);
    const int mid = out.GetHeight() / 2;
    EXPECT_EQ(RunOf(out, 0, mid, 1, 0, cl3DDkShadow), n);
    EXPECT_EQ(RunOf(out, n, mid, 1, 0, clBtnFace), out.GetWidth() - 2 * n);
    EXPECT_EQ(RunOf(out, out.GetWidth() - 1, mid, -1, 0, clBtnHighlight), n);
    EXPECT_EQ(RunOf(out, out.GetWidth() / 2, 0, 0, 1, cl3DDkShadow), n);
    // The top panel: a raised outer ring round a lowered inner one, then its picture.
    Print(*Main->IPanel2, out);
    EXPECT_EQ(RunOf(out, 0, out.GetHeight() / 2, 1, 0, clBtnHighlight), n);
    EXPECT_GE(RunOf(out, n, out.GetHeight() / 2, 1, 0, cl3DDkShadow), n);
    EXPECT_EQ(RunOf(out, out.GetWidth() - 1, out.GetHeight() / 2, -1, 0, cl3DDkShadow), n);
    EXPECT_EQ(RunOf(out, out.GetWidth() - 1 - n, out.GetHeight() / 2, -1, 0, clBtnHighlight), n);

    // The about box's etched split line: a shadow line over a highlight line.
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    TBevel& bevel = *about->BevelSplit1;
    out.SetSize(bevel.GetWidth(), bevel.GetHeight());
    out.GetCanvas().Brush.Color = Marker;
    out.GetCanvas().FillRect(RECT{0, 0, out.GetWidth(), out.GetHeight()});
    bevel.PaintOn(out.GetCanvas().GetHandle());
    for (int x : {0, out.GetWidth() / 2, out.GetWidth() - 1}) {
        EXPECT_EQ(RunOf(out, x, 0, 0, 1, clBtnShadow), n) << x;
        EXPECT_EQ(RunOf(out, x, n, 0, 1, clBtnHighlight), n) << x;
        EXPECT_EQ(RunOf(out, x, 2 * n, 0, 1, Marker), out.GetHeight() - 2 * n) << x;
    }
}

TEST_F(Scaling, ASpeedButtonTakesClicksJustInsideItsScaledBoundsAndNotJustOutside)
{
    ShowMain();
    const Box b = MainBounds[3].At[Column(SystemDpi())];  // ButtonStart
    ASSERT_STREQ(MainBounds[3].Name, "ButtonStart");
    const HWND panel = Main->IPanel3->GetHandle();
    auto click = [panel](int x, int y) {
        SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    const POINT outside[] = {{b.Left + b.Width, b.Top + b.Height / 2},
                             {b.Left + b.Width / 2, b.Top + b.Height},
                             {b.Left - 1, b.Top + b.Height / 2},
                             {b.Left + b.Width / 2, b.Top - 1}};
    for (const POINT& p : outside) {
        click(p.x, p.y);
        EXPECT_FALSE(MainStopwatch.GetRunning()) << p.x << ", " << p.y;
    }
    click(b.Left + b.Width - 1, b.Top + b.Height - 1);
    EXPECT_TRUE(MainStopwatch.GetRunning());
    click(b.Left, b.Top);
    EXPECT_FALSE(MainStopwatch.GetRunning());
}

// The part of the title bar that must lie on a screen for the window to stay where it is: 40
// pixels at 96 dpi, scaled with the rest.
TEST(KeepReachable, TheTitleBarsGrabbableWidthFollowsTheDisplaysDpi)
{
    TitledForm titled(344, 180);
    TForm& form = titled.Form;
    ASSERT_EQ(form.GetDpi(), SystemDpi());
    const int w = form.GetWidth(), h = form.GetHeight(), side = titled.Side;
    const int grab = std::array<int, 3>{40, 60, 80}[Column(SystemDpi())];
    const std::vector<RECT> screen{{0, 0, 2560, 2048}};
    const struct {
        const char* What;
        int Left, WantLeft;
    } cases[] = {
        {"one pixel too few at the right", 2560 - (grab - 1) - side, 2560 - w},
        {"just enough at the right", 2560 - grab - side, 2560 - grab - side},
        {"one pixel too few at the left", grab - 1 + side - w, 0},
        {"just enough at the left", grab + side - w, grab + side - w},
    };
    for (const auto& c : cases) {
        form.SetBounds(c.Left, 500, w, h);
        form.KeepReachable(screen);
        EXPECT_EQ(form.GetLeft(), c.WantLeft) << c.What << " at " << SystemDpi();
        EXPECT_EQ(form.GetTop(), 500) << c.What;
    }
}

namespace {
// The main window's three panels as painted, one after the other.
std::vector<std::uint32_t> PaintedPanels(TFormMain& form)
{
    std::vector<std::uint32_t> pixels;
    TBitmap out;
    for (TIPanel* p : {form.IPanel1, form.IPanel2, form.IPanel3}) {
        Print(*p, out);
        pixels.insert(pixels.end(), out.GetPixels(), out.GetPixels() + out.GetWidth() * out.GetHeight());
    }
    return pixels;
}

std::array<int, HandleKindCount> Handles()
{
    std::array<int, HandleKindCount> counts{};
    for (int k = 0; k < HandleKindCount; ++k)
        counts[k] = LiveHandles(THandleKind(k));
    return counts;
}

// The DPI that a test changes to and back from. Not below the display's 192: Wine keeps a
// window with a caption at least as wide as the display's DPI needs for its caption buttons.
int OtherDpi(int dpi)
{
    return dpi == 192 ? 144 : 192;
}

}

TEST_F(Scaling, TheAboutComponentPutsTheBuildNoteAScaledGapAfterTheTitle)
{
    TAboutZal about(nullptr);
    {
        DuringAboutBox driver;
        ASSERT_EQ(about.Execute(), mrOk);
    }
    ASSERT_NE(FormAboutZal, nullptr);
    const TLabel& title = *FormAboutZal->LabelTitle;
    const std::array<int, 3> gap{4, 6, 8};
    EXPECT_EQ(FormAboutZal->LabelTitleBuild->GetLeft() - (title.GetLeft() + title.GetWidth()),
              gap[Column(SystemDpi())]);
    // The title's width does not scale in proportion with its font: after a DPI change the note
    // is placed behind the title anew.
    for (int dpi : {OtherDpi(SystemDpi()), 144, SystemDpi()}) {
        ChangeDpi(*FormAboutZal, dpi, POINT{30, 30});
        EXPECT_EQ(FormAboutZal->LabelTitleBuild->GetLeft() - (title.GetLeft() + title.GetWidth()), gap[Column(dpi)])
            << "after the change to " << dpi << " dpi";
    }
}

TEST_F(Scaling, ADpiChangeLaysTheMainWindowOutAgainAndBackLeavesItAsItWas)
{
    ShowMain();
    const int dpi = SystemDpi();
    const int other = OtherDpi(dpi);
    ASSERT_TRUE(WaitFor([&] { return !GetUpdateRect(Main->IPanel2->GetHandle(), nullptr, FALSE); }));
    ExpectFonts(*Main, MainFonts, std::size(MainFonts), dpi);  // makes every font the check reads
    const std::vector<std::uint32_t> pixels = PaintedPanels(*Main);
    // Counted after the first round trip, which may give a window its first paint and so its back
    // buffer: the form, which its panels cover but for the strip that Wine's frame, still at the
    // display's DPI, leaves uncovered at another one.
    std::array<int, HandleKindCount> handles{};

    RECT back{};
    for (int round = 0; round < 10; ++round) {
        const RECT away = ChangeDpi(*Main, other, POINT{40 + round, 30});
        EXPECT_EQ(Main->GetDpi(), other);
        RECT window;
        GetWindowRect(Main->GetHandle(), &window);
        EXPECT_TRUE(EqualRect(&window, &away)) << "round " << round;
        ExpectLayout(*Main, MainLayout, other, false);

        back = ChangeDpi(*Main, dpi, POINT{60, 50 + round});
        ExpectLayout(*Main, MainLayout, dpi, false);
        EXPECT_TRUE(PaintedPanels(*Main) == pixels) << "round " << round;
        const auto now = Handles();
        if (round == 0)
            handles = now;
        for (int k = 0; k < HandleKindCount; ++k)
            EXPECT_EQ(now[k], handles[k]) << "handle kind " << k << ", round " << round;
        if (HasFailure())
            break;
    }
    // The position is the window's place on the screen, in pixels: the last suggested one.
    EXPECT_EQ(Main->GetLeft(), back.left);
    EXPECT_EQ(Main->GetTop(), back.top);
}

// The labels that narrow from 1000 minutes on fit the box of their design text at each DPI: still
// showing the design text, each is as wide as a label without a limit would be.
TEST_F(Scaling, TheLongRunLabelsFitTheWidthOfTheirDesignTextAtEachDpi)
{
    ShowMain();
    const int dpi = SystemDpi();
    auto expectFitting = [&](int at) {
        for (TLabel* l : {Main->LabelMins, Main->LabelLap1, Main->LabelLap2, Main->LabelLap3}) {
            TLabel free(nullptr);
            free.GetFont().Assign(l->GetFont());
            free.SetCaption(l->GetCaption());
            EXPECT_EQ(l->GetFitWidth(), free.GetWidth()) << l->Name << " at " << at;
            EXPECT_EQ(l->GetWidth(), free.GetWidth()) << l->Name << " at " << at;
        }
    };
    expectFitting(dpi);
    for (int target : {OtherDpi(dpi), 144, dpi}) {
        ChangeDpi(*Main, target, POINT{20, 20});
        expectFitting(target);
    }
}

TEST_F(Scaling, ADpiChangeLaysTheAboutBoxOutAgainAndBack)
{
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    const int dpi = SystemDpi();
    const int other = OtherDpi(dpi);
    for (int target : {other, dpi}) {
        ChangeDpi(*about, target, POINT{10, 10});
        ExpectLayout(*about, AboutLayout, target);  // borderless: the window is all client
    }
}

// Windows does not always send WM_DPICHANGED when a window comes to a monitor of another scale
// (one moved while hidden): a form laid out at a DPI its window does not have (here by a
// WM_DPICHANGED that no move stands behind) takes its window's DPI again once moved or shown.
TEST_F(Scaling, AFormAtAnotherDpiThanItsWindowsTakesTheWindowsOnceMovedOrShown)
{
    const int dpi = SystemDpi();
    const struct {
        const char* What;
        void (*Do)(TForm& form);
    } cases[] = {
        {"moved by another program",
         [](TForm& f) {
             SetWindowPos(f.GetHandle(), nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"moved by itself", [](TForm& f) { f.SetBounds(60, 45, f.GetWidth(), f.GetHeight()); }},
        {"shown where it stands",
         [](TForm& f) {
             f.SetPosition(poDesigned);
             f.Show();
         }},
    };
    for (const auto& c : cases) {
        TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
        ChangeDpi(*about, OtherDpi(dpi), POINT{10, 10});
        ASSERT_EQ(about->GetDpi(), OtherDpi(dpi)) << c.What;
        c.Do(*about);
        EXPECT_TRUE(WaitFor([&] { return about->GetDpi() == dpi; })) << c.What;
        ExpectLayout(*about, AboutLayout, dpi);
    }
}

namespace {
// The main window whose top panel repaints itself when the DPI changes, as a picture holder does
// when it takes the art for the new scale.
class RepaintingMain : public TFormMain {
public:
    using TFormMain::TFormMain;
    void DpiChanged() override
    {
        TFormMain::DpiChanged();
        if (IPanel2)
            IPanel2->Repaint();
    }
};

// Counts the WM_PAINTs of some windows and notes, at each, whether the form already stood at
// its new place and size.
struct PaintLog {
    struct Paint {
        HWND Window;
        bool Final;
    };
    std::vector<Paint> Paints;
    RECT FinalWindow{};
    HWND Form = nullptr;
    std::map<HWND, WNDPROC> Procs;
};
PaintLog* Log = nullptr;

LRESULT CALLBACK Counting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        RECT window;
        GetWindowRect(Log->Form, &window);
        Log->Paints.push_back({hwnd, EqualRect(&window, &Log->FinalWindow) != FALSE});
    }
    return CallWindowProcA(Log->Procs[hwnd], hwnd, msg, wParam, lParam);
}
}

TEST_F(Scaling, ADpiChangePaintsEachWindowOnceAndOnlyInItsNewPlace)
{
    RepaintingMain* form = nullptr;
    Application->CreateForm(form);
    Main.reset(form);
    FormMain = form;
    form->Show();
    const HWND windows[] = {form->GetHandle(), form->IPanel1->GetHandle(), form->IPanel2->GetHandle(),
                            form->IPanel3->GetHandle()};
    ASSERT_TRUE(WaitFor([&] {
        for (HWND w : windows)
            if (GetUpdateRect(w, nullptr, FALSE))
                return false;
        return true;
    }));

    PaintLog log;
    Log = &log;
    log.Form = form->GetHandle();
    for (HWND w : windows)
        log.Procs[w] = WNDPROC(SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(&Counting)));
    const int other = OtherDpi(SystemDpi());
    SIZE size{0, 0};
    SendMessageA(form->GetHandle(), WM_GETDPISCALEDSIZE, WPARAM(other), LPARAM(&size));
    log.FinalWindow = RECT{70, 60, 70 + size.cx, 60 + size.cy};
    ChangeDpi(*form, other, POINT{70, 60});
    Application->ProcessMessages();
    for (HWND w : windows)
        SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(log.Procs[w]));
    Log = nullptr;

    for (HWND w : windows) {
        int paints = 0;
        for (const auto& p : log.Paints)
            if (p.Window == w) {
                ++paints;
                EXPECT_TRUE(p.Final) << "a paint before the window stood at its new place";
            }
        EXPECT_EQ(paints, 1) << "window " << (&w - windows);
    }
}
