// The about component under Wine with its real dialog: defaults, setters before and after the
// dialog exists, the one push at the first run, the title and build note, the caption from the
// version resource, the message's no-value text, pictures, name order, reuse of the dialog, its
// destruction with the component, and runs whose dialog cannot be created.
#include "about/Aboutzal.h"
#include "about/Formaboutzal.h"
#include "platform/FormLoader.h"
#include "support/DuringAboutBox.h"
#include "support/Pixels.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

// The whole test program's allocations: one can be made to fail, as when no memory can be had:
// the next one, or one of a given size (the one after Skip others of that size).
// The library's operator delete frees with free(), which matches the malloc() here.
namespace {
bool FailNextAllocation = false;
struct {
    std::size_t Size;
    int Skip;
} FailOfSize = {0, 0};
}  // namespace

// Kept out of line: the compiler would otherwise see malloc() paired with operator delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (FailNextAllocation || (size == FailOfSize.Size && FailOfSize.Skip-- == 0)) {
        FailNextAllocation = false;
        FailOfSize.Size = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

namespace {

const char Copyright[] = "\xA9 2001 Halvercot";  // LegalCopyright of the version resource

std::unique_ptr<TBitmap> Resource(UINT id)
{
    auto b = std::make_unique<TBitmap>();
    b->LoadFromResourceID(id);
    return b;
}

// A picture of its own size with one colour, so that copies can be told apart.
std::unique_ptr<TBitmap> Plain(int width, int height, TColor colour)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(width, height);
    b->GetCanvas().Brush.Color = colour;
    b->GetCanvas().FillRect(RECT{0, 0, width, height});
    return b;
}

// Each colour property with the dialog members it colours, in the order the setter writes them.
struct ColourProperty {
    const char* Name;
    void (TAboutZal::*Set)(TColor);
    TColor (TAboutZal::*Get)() const;
    TColor Default;
    std::function<std::vector<TColor>(const TFormAboutZal&)> Shown;
};

std::vector<TColor> FontColours(std::initializer_list<const TControl*> controls)
{
    std::vector<TColor> colours;
    for (const TControl* c : controls)
        colours.push_back(c->GetFont().GetColor());
    return colours;
}

const ColourProperty Colours[] = {
    {"Color1Title", &TAboutZal::SetColor1Title, &TAboutZal::GetColor1Title, clBlack,
     [](const TFormAboutZal& d) {
         return FontColours({d.LabelTitle, d.LabelTitleBuild});
     }},
    {"Color1Copy", &TAboutZal::SetColor1Copy, &TAboutZal::GetColor1Copy, clBlack,
     [](const TFormAboutZal& d) { return FontColours({d.LabelCopyright}); }},
    {"Color2By", &TAboutZal::SetColor2By, &TAboutZal::GetColor2By, clBlack,
     [](const TFormAboutZal& d) { return FontColours({d.LabelBy}); }},
    {"Color2Names", &TAboutZal::SetColor2Names, &TAboutZal::GetColor2Names, clBlack,
     [](const TFormAboutZal& d) { return FontColours({d.LabelNames}); }},
    {"Color2WebEmail", &TAboutZal::SetColor2WebEmail, &TAboutZal::GetColor2WebEmail, clBlack,
     [](const TFormAboutZal& d) {
         return FontColours({d.LabelWeb, d.LabelEmail});
     }},
    {"ColorMessage", &TAboutZal::SetColorMessage, &TAboutZal::GetColorMessage, clMaroon,
     [](const TFormAboutZal& d) { return FontColours({d.LabelMessage}); }},
    {"ColorLinkN", &TAboutZal::SetColorLinkN, &TAboutZal::GetColorLinkN, clBlue,
     [](const TFormAboutZal& d) {
         return FontColours({d.LabelEmailAddress, d.LabelWebAddress});
     }},
    {"ColorLinkV", &TAboutZal::SetColorLinkV, &TAboutZal::GetColorLinkV, clMaroon,
     [](const TFormAboutZal& d) { return std::vector<TColor>{d.LinkVisitedColor}; }},
    {"ColorMainButtons", &TAboutZal::SetColorMainButtons, &TAboutZal::GetColorMainButtons, clWhite,
     [](const TFormAboutZal& d) { return FontColours({d.ButtonDone}); }},
};

// A colour of its own for each property, different from every default and from the others.
TColor Distinct(size_t index, int round)
{
    return TColor(0x102030 + 0x010101 * int(index) + 0x200000 * round);
}

class AboutComponent : public ::testing::Test {
protected:
    void SetUp() override { About = std::make_unique<TAboutZal>(nullptr); }
    void TearDown() override
    {
        About.reset();
        TAboutZal::DialogFactory = RealFactory;
    }

    // One run of the about box; step runs while it is on screen, then Finished is clicked.
    int RunShown(std::function<void()> step = {})
    {
        DuringAboutBox driver(std::move(step));
        const int result = About->Execute();
        EXPECT_EQ(driver.Showings(), 1);
        return result;
    }

    std::unique_ptr<TAboutZal> About;
    const TAboutZal::TDialogFactory RealFactory = TAboutZal::DialogFactory;
};

}  // namespace

TEST_F(AboutComponent, StartsWithTheResourceTextsDefaultPicturesColoursAndNoDialog)
{
    EXPECT_EQ(FormAboutZal, nullptr);
    EXPECT_EQ(About->GetTitle(), "Zentrik");
    EXPECT_EQ(About->GetVersion(), "2.00");
    EXPECT_EQ(About->GetBuild(), "20");
    EXPECT_EQ(About->GetCopyright(), Copyright);
    ASSERT_NE(About->GetBitmapBkgMain(), nullptr);
    ASSERT_NE(About->GetBitmapSideBar(), nullptr);
    EXPECT_TRUE(SamePixels(*About->GetBitmapBkgMain(), *Resource(1000)));
    EXPECT_EQ(About->GetBitmapBkgMain()->GetWidth(), 94);
    EXPECT_TRUE(SamePixels(*About->GetBitmapSideBar(), *Resource(1002)));
    EXPECT_EQ(About->GetBitmapSideBar()->GetHeight(), 200);
    for (const ColourProperty& c : Colours)
        EXPECT_EQ(((*About).*c.Get)(), c.Default) << c.Name;
    EXPECT_EQ(About->GetMessageText(), "");
    EXPECT_FALSE(About->GetTavoFirst());
}

TEST_F(AboutComponent, SettersBeforeTheFirstRunOnlyStoreAndTheFirstRunPushesEveryValue)
{
    for (size_t i = 0; i < std::size(Colours); ++i)
        ((*About).*Colours[i].Set)(Distinct(i, 0));
    const auto side = Plain(5, 7, clRed);
    const auto bkg = Plain(3, 4, clGreen);
    About->SetBitmapSideBar(side.get());
    About->SetBitmapBkgMain(bkg.get());
    About->SetMessage("Use at your own risk.");
    About->SetTavoFirst(true);
    About->SetTitle("Stopwatch");
    About->SetVersion("9.10");
    About->SetBuild("77");
    About->SetCopyright("(c) Someone");
    EXPECT_EQ(FormAboutZal, nullptr);  // nothing to apply them to, and nothing failed
    for (size_t i = 0; i < std::size(Colours); ++i)
        EXPECT_EQ(((*About).*Colours[i].Get)(), Distinct(i, 0)) << Colours[i].Name;
    EXPECT_TRUE(SamePixels(*About->GetBitmapSideBar(), *side));

    EXPECT_EQ(RunShown([&] {
                  const TFormAboutZal& d = *FormAboutZal;
                  for (size_t i = 0; i < std::size(Colours); ++i)
                      for (TColor shown : Colours[i].Shown(d))
                          EXPECT_EQ(shown, Distinct(i, 0)) << Colours[i].Name;
                  EXPECT_TRUE(SamePixels(d.IPanelSideBar->GetBitmap(), *side));
                  EXPECT_TRUE(SamePixels(d.IPanelMain->GetBitmap(), *bkg));
                  EXPECT_EQ(d.LabelMessage->GetCaption(), "Use at your own risk.");
                  EXPECT_EQ(d.LabelNames->GetCaption(), "Tavo Mirell and Orlan Vesk");
                  EXPECT_EQ(d.LabelTitle->GetCaption(), "Stopwatch v9.10");
                  EXPECT_EQ(d.LabelTitleBuild->GetCaption(), "(Build 77)");
                  EXPECT_EQ(d.LabelCopyright->GetCaption(), "(c) Someone");
              }),
              mrOk);
}

TEST_F(AboutComponent, AfterTheFirstRunSettersChangeTheHiddenDialogAtOnceAndTheNextRunShowsIt)
{
    ASSERT_EQ(RunShown(), mrOk);
    TFormAboutZal* dialog = FormAboutZal;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));  // kept, hidden, for the next run

    for (size_t i = 0; i < std::size(Colours); ++i) {
        ((*About).*Colours[i].Set)(Distinct(i, 1));
        for (TColor shown : Colours[i].Shown(*dialog))
            EXPECT_EQ(shown, Distinct(i, 1)) << Colours[i].Name;
    }
    const auto side = Plain(6, 2, clNavy);
    About->SetBitmapSideBar(side.get());
    EXPECT_TRUE(SamePixels(dialog->IPanelSideBar->GetBitmap(), *side));
    About->SetMessage("Changed while hidden");
    EXPECT_EQ(dialog->LabelMessage->GetCaption(), "Changed while hidden");
    About->SetCopyright("(c) Later");
    EXPECT_EQ(dialog->LabelCopyright->GetCaption(), "(c) Later");
    About->SetTavoFirst(true);
    EXPECT_EQ(dialog->LabelNames->GetCaption(), "Tavo Mirell and Orlan Vesk");
    // The next run does not push again: a caption changed behind the component's back stays.
    dialog->LabelBy->SetCaption("Untouched");
    dialog->LabelTitle->SetCaption("Untouched too");

    EXPECT_EQ(RunShown([&] {
                  EXPECT_EQ(FormAboutZal, dialog);  // the same dialog, not a new one
                  EXPECT_EQ(dialog->LabelMessage->GetCaption(), "Changed while hidden");
                  EXPECT_EQ(dialog->LabelCopyright->GetCaption(), "(c) Later");
                  EXPECT_EQ(dialog->LabelNames->GetCaption(), "Tavo Mirell and Orlan Vesk");
                  EXPECT_EQ(dialog->LinkVisitedColor, Distinct(7, 1));
                  EXPECT_EQ(dialog->LabelBy->GetCaption(), "Untouched");
                  EXPECT_EQ(dialog->LabelTitle->GetCaption(), "Untouched too");
              }),
              mrOk);
    EXPECT_EQ(FormAboutZal, dialog);
}

TEST_F(AboutComponent, TheBuildNoteFollowsTheTitleFourPixelsToItsRight)
{
    ASSERT_EQ(RunShown(), mrOk);
    TLabel* title = FormAboutZal->LabelTitle;
    TLabel* build = FormAboutZal->LabelTitleBuild;
    EXPECT_EQ(title->GetCaption(), "Zentrik v2.00");
    EXPECT_EQ(build->GetCaption(), "(Build 20)");
    EXPECT_EQ(build->GetLeft(), title->GetLeft() + title->GetWidth() + 4);

    int width = title->GetWidth();
    for (const char* text : {"A much longer product title than before", "Z"}) {
        About->SetTitle(text);
        EXPECT_EQ(title->GetCaption(), AnsiString(text) + " v2.00");
        EXPECT_NE(title->GetWidth(), width) << text;  // sized to the new caption
        EXPECT_EQ(build->GetLeft(), title->GetLeft() + title->GetWidth() + 4) << text;
        width = title->GetWidth();
    }
    About->SetVersion("10.25");
    EXPECT_EQ(title->GetCaption(), "Z v10.25");
    EXPECT_EQ(build->GetLeft(), title->GetLeft() + title->GetWidth() + 4);
    About->SetBuild("123");
    EXPECT_EQ(build->GetCaption(), "(Build 123)");
}

TEST_F(AboutComponent, MakeFormCaptionReadsTheResourceAgain)
{
    About->SetTitle("Set by hand");
    About->SetCopyright("(c) By hand");
    About->SetVersion("0.1");
    EXPECT_EQ(About->MakeFormCaption(), AnsiString("Zentrik v2.00 ") + Copyright);
    EXPECT_EQ(About->GetTitle(), "Zentrik");

    // With the dialog there, the texts read anew reach it through the setters.
    ASSERT_EQ(RunShown(), mrOk);
    About->SetTitle("Set by hand");
    About->SetCopyright("(c) By hand");
    EXPECT_EQ(About->MakeFormCaption(), AnsiString("Zentrik v2.00 ") + Copyright);
    EXPECT_EQ(FormAboutZal->LabelTitle->GetCaption(), "Zentrik v2.00");
    EXPECT_EQ(FormAboutZal->LabelCopyright->GetCaption(), Copyright);
}

TEST_F(AboutComponent, MessageZeroKeepsTheMessageAndShowsItAgainTheEmptyTextEmptiesIt)
{
    About->SetMessage("First");
    About->SetMessage("0");
    EXPECT_EQ(About->GetMessageText(), "First");

    ASSERT_EQ(RunShown(), mrOk);
    TLabel* label = FormAboutZal->LabelMessage;
    EXPECT_EQ(label->GetCaption(), "First");
    label->SetCaption("stale");
    About->SetMessage("0");
    EXPECT_EQ(About->GetMessageText(), "First");
    EXPECT_EQ(label->GetCaption(), "First");
    About->SetMessage("");
    EXPECT_EQ(About->GetMessageText(), "");
    EXPECT_EQ(label->GetCaption(), "");
    About->SetMessage("00");  // only the one-character text is the no-value text
    EXPECT_EQ(label->GetCaption(), "00");
}

TEST_F(AboutComponent, NoSideBarEmptiesItNoBackgroundKeepsItAndPicturesAreCopies)
{
    auto mine = Plain(4, 4, clRed);
    About->SetBitmapSideBar(mine.get());
    mine->GetCanvas().Brush.Color = clBlue;
    mine->GetCanvas().FillRect(RECT{0, 0, 4, 4});
    EXPECT_TRUE(SamePixels(*About->GetBitmapSideBar(), *Plain(4, 4, clRed)));  // not the caller's

    ASSERT_EQ(RunShown(), mrOk);
    About->SetBitmapSideBar(nullptr);
    EXPECT_TRUE(About->GetBitmapSideBar()->Empty());
    EXPECT_TRUE(FormAboutZal->IPanelSideBar->GetBitmap().Empty());
    About->SetBitmapBkgMain(nullptr);
    EXPECT_TRUE(SamePixels(*About->GetBitmapBkgMain(), *Resource(1000)));
    EXPECT_TRUE(SamePixels(FormAboutZal->IPanelMain->GetBitmap(), *Resource(1000)));
}

TEST_F(AboutComponent, APictureThatCannotBeMadeStaysAbsentAndEmptiesItsPanel)
{
    // The constructor makes the background picture, then the side bar's.
    const struct {
        const char* Which;
        int Skip;  // pictures made before it
        TBitmap* (TAboutZal::*Picture)() const;
        void (TAboutZal::*SetPicture)(const TBitmap*);
        TIPanel* TFormAboutZal::*Panel;
        TIPanel* TFormAboutZal::*OtherPanel;
    } cases[] = {
        {"background", 0, &TAboutZal::GetBitmapBkgMain, &TAboutZal::SetBitmapBkgMain, &TFormAboutZal::IPanelMain,
         &TFormAboutZal::IPanelSideBar},
        {"side bar", 1, &TAboutZal::GetBitmapSideBar, &TAboutZal::SetBitmapSideBar, &TFormAboutZal::IPanelSideBar,
         &TFormAboutZal::IPanelMain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Which);
        About.reset();
        FailOfSize = {sizeof(TBitmap), c.Skip};
        About = std::make_unique<TAboutZal>(nullptr);
        FailOfSize = {0, 0};
        ASSERT_EQ(((*About).*c.Picture)(), nullptr);  // no memory was had for that picture
        // Its panel had the layout's picture; the first run passes it no picture, which empties it.
        EXPECT_EQ(RunShown([&] {
                      EXPECT_TRUE((FormAboutZal->*c.Panel)->GetBitmap().Empty());
                      EXPECT_FALSE((FormAboutZal->*c.OtherPanel)->GetBitmap().Empty());
                  }),
                  mrOk);
        // Giving it a picture later stores nothing and empties the panel again.
        auto mine = Plain(4, 4, clRed);
        (FormAboutZal->*c.Panel)->SetBitmap(mine.get());
        ((*About).*c.SetPicture)(mine.get());
        EXPECT_EQ(((*About).*c.Picture)(), nullptr);
        EXPECT_TRUE((FormAboutZal->*c.Panel)->GetBitmap().Empty());
    }
}

TEST_F(AboutComponent, TheFirstRunShowsTheCopyrightOverTheDesignCaption)
{
    EXPECT_EQ(RunShown([&] {
                  EXPECT_EQ(FormAboutZal->LabelCopyright->GetCaption(), Copyright);
                  EXPECT_EQ(FormAboutZal->LabelTitle->GetCaption(), "Zentrik v2.00");
                  EXPECT_EQ(FormAboutZal->LabelTitleBuild->GetCaption(), "(Build 20)");
                  EXPECT_EQ(FormAboutZal->LabelNames->GetCaption(), "Orlan Vesk and Tavo Mirell");
              }),
              mrOk);
}

TEST_F(AboutComponent, TavoFirstChoosesTheOrderOfTheNames)
{
    const struct {
        bool TavoFirst;
        const char* Names;
    } cases[] = {{true, "Tavo Mirell and Orlan Vesk"},
                 {false, "Orlan Vesk and Tavo Mirell"},
                 {true, "Tavo Mirell and Orlan Vesk"}};
    About->SetTavoFirst(true);
    ASSERT_EQ(RunShown([&] { EXPECT_EQ(FormAboutZal->LabelNames->GetCaption(), cases[0].Names); }), mrOk);
    for (const auto& c : cases) {
        About->SetTavoFirst(c.TavoFirst);
        EXPECT_EQ(About->GetTavoFirst(), c.TavoFirst);
        EXPECT_EQ(FormAboutZal->LabelNames->GetCaption(), c.Names);
    }
}

TEST_F(AboutComponent, DestroyingTheComponentDestroysTheDialogFirstAndANewOneStartsWithoutIt)
{
    ASSERT_EQ(RunShown(), mrOk);
    TFormAboutZal* dialog = FormAboutZal;
    const HWND window = dialog->GetHandle();
    TAboutZal* component = About.get();
    ASSERT_EQ(dialog->GetOwner(), component);
    bool picturesAliveAtDialogDeath = false;
    bool pointerNamedItAtDeath = false;
    dialog->OnDestroy = [&](TObject*) {
        picturesAliveAtDialogDeath = component->GetBitmapBkgMain() && component->GetBitmapSideBar();
        pointerNamedItAtDeath = FormAboutZal == dialog;
    };
    About.reset();
    EXPECT_TRUE(picturesAliveAtDialogDeath);
    EXPECT_TRUE(pointerNamedItAtDeath);
    EXPECT_EQ(FormAboutZal, nullptr);
    EXPECT_FALSE(IsWindow(window));

    // A component made while another's dialog exists starts with none and makes its own.
    About = std::make_unique<TAboutZal>(nullptr);
    ASSERT_EQ(RunShown(), mrOk);
    TFormAboutZal* first = FormAboutZal;
    TAboutZal later(nullptr);
    EXPECT_EQ(FormAboutZal, nullptr);
    DuringAboutBox driver;
    EXPECT_EQ(later.Execute(), mrOk);
    EXPECT_NE(FormAboutZal, nullptr);
    EXPECT_EQ(FormAboutZal->GetOwner(), &later);
    EXPECT_EQ(first->GetOwner(), About.get());  // still owned, and freed, by the first component
}

TEST_F(AboutComponent, ARunWhoseDialogCannotBeMadeShowsNothingAndReturnsNone)
{
    auto visibleWindows = [] {
        int n = 0;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                *reinterpret_cast<int*>(p) += IsWindowVisible(w) ? 1 : 0;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&n));
        return n;
    };
    const int visibleBefore = visibleWindows();
    const struct {
        const char* How;
        std::function<void()> Arrange;
    } failures[] = {
        {"no memory for the dialog", [] { FailNextAllocation = true; }},
        {"its layout raises",
         [] {
             TAboutZal::DialogFactory = [](TComponent* owner) -> TFormAboutZal* {
                 // The real loader on a layout it cannot build, in a form of the same owner.
                 TForm form(owner);
                 LoadFormLayout(form, TForm::ClassInfo(), TFormBinding("TFormAboutZal"),
                                "object FormAboutZal: TFormAboutZal\n  NoSuchProperty = 1\nend\n", "TFORMABOUTZAL");
                 return nullptr;
             };
         }},
    };
    for (const auto& f : failures) {
        DuringAboutBox driver;
        f.Arrange();
        const int result = About->Execute();
        EXPECT_EQ(result, mrNone) << f.How;
        FailNextAllocation = false;
        TAboutZal::DialogFactory = RealFactory;
        EXPECT_EQ(driver.Showings(), 0) << f.How;
        EXPECT_EQ(FormAboutZal, nullptr) << f.How;
        EXPECT_TRUE(About->GetComponents().empty()) << f.How;  // no half-made dialog left behind
        EXPECT_EQ(visibleWindows(), visibleBefore) << f.How;
        About->SetMessage("still fine");  // setters go on storing
        About->SetColor1Title(clRed);
    }
    // A later run makes the dialog after all, with what was stored meanwhile.
    EXPECT_EQ(RunShown([&] { EXPECT_EQ(FormAboutZal->LabelMessage->GetCaption(), "still fine"); }), mrOk);
}
