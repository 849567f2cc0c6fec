// The main window's use of its about component under Wine, against the real registry: the first
// start's about box before the window, the position kept across starts (both, one or none of the
// values, off the screen), a product key that cannot be opened, what the window saves on exit, and
// the About button while the stopwatch runs. The tests own software\Halvercot for their run.
#include "app/Unitmain.h"
#include "support/DuringAboutBox.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const char BaseKey[] = "software\\Halvercot";
const char Copyright[] = "\xA9 2001 Halvercot";

std::optional<DWORD> StoredDword(const char* name)
{
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, OwnedRegistryKey::ProductKey, name, RRF_RT_ANY, &type, &value, &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

void StoreDword(const char* name, int value)
{
    const TRegKey key = OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey);
    ASSERT_TRUE(key);
    const DWORD data = DWORD(value);
    ASSERT_EQ(RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
              ERROR_SUCCESS);
}

bool ProductKeyExists()
{
    HKEY raw = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OwnedRegistryKey::ProductKey, 0, KEY_READ, &raw) != ERROR_SUCCESS)
        return false;
    TRegKey key(raw);
    return true;
}

// The program's top-level windows on screen, the about dialog left out.
int OtherVisibleWindows()
{
    struct Count {
        HWND Dialog;
        int N;
    } count{FormAboutZal ? FormAboutZal->GetHandle() : nullptr, 0};
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM p) -> BOOL {
        auto* c = reinterpret_cast<Count*>(p);
        c->N += w != c->Dialog && IsWindowVisible(w) ? 1 : 0;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    return count.N;
}

RECT ScreenRect(const TForm& form)
{
    RECT r{};
    GetWindowRect(form.GetHandle(), &r);
    return r;
}

class MainWindowAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        Application->SetTitle(StartupTitle);
    }

    // Creates the main window as the program does, notes any about box shown meanwhile and what
    // else was on screen then, and shows the window.
    TComponentPtr<TFormMain> Start()
    {
        AboutBoxes = 0;
        OthersShownWithTheBox = -1;
        TComponentPtr<TFormMain> form;
        {
            DuringAboutBox driver([&] { OthersShownWithTheBox = OtherVisibleWindows(); });
            form = TComponentPtr<TFormMain>(new TFormMain(nullptr));
            AboutBoxes = driver.Showings();
        }
        EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
        form->Show();
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(form->IPanel3->GetHandle()) != FALSE; }));
        return form;
    }

    static void ExpectCentred(const TForm& form)
    {
        const RECT r = ScreenRect(form);
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
        EXPECT_EQ(form.GetPosition(), poScreenCenter);
    }

    OwnedRegistryKey Base{BaseKey};
    int AboutBoxes = 0;
    int OthersShownWithTheBox = -1;
};

}  // namespace

TEST_F(MainWindowAbout, FirstStartShowsTheAboutBoxFirstThenTheNextStartOpensWhereTheWindowWasClosed)
{
    auto form = Start();
    EXPECT_EQ(AboutBoxes, 1);
    EXPECT_EQ(OthersShownWithTheBox, 0);  // the main window came only after the box
    EXPECT_TRUE(form->AboutZal->FFirstRun);
    ExpectCentred(*form);
    EXPECT_EQ(form->GetCaption(), AnsiString("Zentrik v2.00 ") + Copyright);
    EXPECT_EQ(Application->GetTitle(), "Zentrik");
    EXPECT_TRUE(ProductKeyExists());  // made by the first start, still without values
    EXPECT_FALSE(StoredDword("FormMainTop"));
    EXPECT_FALSE(StoredDword("FormMainLeft"));

    form->SetBounds(321, 234, form->GetWidth(), form->GetHeight());
    form.reset();
    EXPECT_EQ(StoredDword("FormMainTop"), DWORD(234));
    EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(321));

    form = Start();
    EXPECT_EQ(AboutBoxes, 0);
    EXPECT_FALSE(form->AboutZal->FFirstRun);
    EXPECT_EQ(form->GetPosition(), poDesigned);
    const RECT r = ScreenRect(*form);
    EXPECT_EQ(r.left, 321);
    EXPECT_EQ(r.top, 234);
    form.reset();  // written again, unchanged, on every exit
    EXPECT_EQ(StoredDword("FormMainTop"), DWORD(234));
    EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(321));
}

TEST_F(MainWindowAbout, OpensAtWhatTheStoreHoldsAndKeepsTheDesignForWhatItLacks)
{
    const struct {
        const char* What;
        std::optional<int> Top, Left;
        int WantTop, WantLeft;
    } cases[] = {
        {"only the top", 400, std::nullopt, 400, 273},
        {"only the left", std::nullopt, 500, 109, 500},
        {"both, off the screen", -3000, 9000, -3000, 9000},
        {"both, beyond the bottom left", 5000, -700, 5000, -700},
    };
    for (const auto& c : cases) {
        OwnedRegistryKey::DeleteKey(OwnedRegistryKey::ProductKey);
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey)) << c.What;
        if (c.Top)
            StoreDword("FormMainTop", *c.Top);
        if (c.Left)
            StoreDword("FormMainLeft", *c.Left);
        auto form = Start();
        EXPECT_EQ(AboutBoxes, 0) << c.What;
        EXPECT_EQ(form->GetPosition(), poDesigned) << c.What;
        const RECT r = ScreenRect(*form);
        EXPECT_EQ(r.top, c.WantTop) << c.What;
        EXPECT_EQ(r.left, c.WantLeft) << c.What;
        form.reset();
        EXPECT_EQ(StoredDword("FormMainTop"), DWORD(c.WantTop)) << c.What;
        EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(c.WantLeft)) << c.What;
    }
}

TEST_F(MainWindowAbout, AProductKeyThatCannotBeOpenedCentresTheWindowAndShowsTheBoxAtEveryStart)
{
    // Under a volatile key no lasting key can be made: the store's creation of the product key fails.
    HKEY raw = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, BaseKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &raw, nullptr),
              ERROR_SUCCESS);
    const TRegKey base(raw);
    ASSERT_FALSE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));

    for (int start = 0; start < 2; ++start) {
        auto form = Start();
        EXPECT_EQ(AboutBoxes, 1) << "start " << start;
        EXPECT_EQ(OthersShownWithTheBox, 0) << "start " << start;
        ExpectCentred(*form);
        EXPECT_EQ(form->GetCaption(), AnsiString("Zentrik v2.00 ") + Copyright);
        form.reset();
        EXPECT_FALSE(ProductKeyExists()) << "start " << start;
    }
}

TEST_F(MainWindowAbout, TheAboutButtonShowsTheBoxWhileTheStopwatchGoesOnCountingBehindIt)
{
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));
    auto form = Start();
    ASSERT_EQ(AboutBoxes, 0);
    ClickButton(*form->ButtonStart);
    ASSERT_EQ(form->ButtonStart->GetCaption(), "Stop");

    bool disabledMeanwhile = false;
    bool digitsMoved = false;
    bool titleMoved = false;
    {
        DuringAboutBox driver([&] {
            disabledMeanwhile = !IsWindowEnabled(form->GetHandle());
            const AnsiString milli = form->LabelMilli->GetCaption();
            const AnsiString title = Application->GetTitle();
            digitsMoved = WaitFor([&] { return form->LabelMilli->GetCaption() != milli; });
            titleMoved = WaitFor([&] { return Application->GetTitle() != title; }, std::chrono::seconds(3));
        });
        ClickButton(*form->ButtonAbout);
        EXPECT_EQ(driver.Showings(), 1);
    }
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(digitsMoved);
    EXPECT_TRUE(titleMoved);
    EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));
    EXPECT_FALSE(AboutBoxShown());
    EXPECT_TRUE(MainStopwatch.GetRunning());

    // A second click shows the same dialog again.
    TFormAboutZal* dialog = FormAboutZal;
    DuringAboutBox again([&] { EXPECT_EQ(FormAboutZal, dialog); });
    ClickButton(*form->ButtonAbout);
    EXPECT_EQ(again.Showings(), 1);
}
