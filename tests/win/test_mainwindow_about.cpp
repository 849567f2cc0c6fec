// The main window's use of its about component under Wine, against the real registry: the first
// start's about box before the window, the position kept across starts (both, one or none of the
// values, off the screen), a product key that cannot be opened, what the window saves on exit, and
// the About button while the stopwatch runs. The tests own software\Halvercot for their run.
#include "app/Unitmain.h"
#include "system/RunningModule.h"
#include "support/DuringAboutBox.h"
#include "support/FakeClock.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The parent of the product key. The fixture holds this whole branch, so a test can also make the
// parent itself, as the one with the volatile key does.
const char BaseKey[] = "software\\Halvercot";
// The space after \xA9 ends the escape; a digit directly behind it would be read as part of the
// character code.
const char Copyright[] = "\xA9 2001 Halvercot";

// Gives nothing if the key or the value is missing, and also if the value has another type or
// size. Any type is let through by RRF_RT_ANY, so the type is compared here; data longer than four
// bytes makes the call itself fail.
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
    // A negative position is stored as its two's complement: -100 becomes 0xFFFFFF9C. The
    // expectations convert with DWORD() in the same way, so the two compare equal.
    const DWORD data = DWORD(value);
    ASSERT_EQ(RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
              ERROR_SUCCESS);
}

bool ProductKeyExists()
{
    HKEY raw = nullptr;
    // The key is opened and not created, so asking whether it exists cannot bring it into being.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OwnedRegistryKey::ProductKey, 0, KEY_READ, &raw) != ERROR_SUCCESS)
        return false;
    TRegKey key(raw);
    return true;
}

// The program's top-level windows on screen, the about dialog and the task-bar button left out.
int OtherVisibleWindows()
{
    // The callback is a plain function without captures, so the dialog's handle and the counter
    // travel through the LPARAM. If there is no about form yet, Dialog is null and excludes no
    // window.
    struct Count {
        HWND Dialog;
        int N;
    } count{FormAboutZal ? FormAboutZal->GetHandle() : nullptr, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* c = reinterpret_cast<Count*>(p);
            c->N += w != c->Dialog && w != Application->GetHandle() && IsWindowVisible(w) ? 1 : 0;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.N;
}

// The application window is a task-bar button and an Alt-Tab entry: visible, unowned, no tool window.
bool TaskBarButtonShown()
{
    const HWND app = Application->GetHandle();
    return IsWindowVisible(app) && !GetWindow(app, GW_OWNER) &&
        !(GetWindowLongPtrA(app, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// The work area of the one monitor of the test display, and the main window's outer size.
RECT WorkArea()
{
    MONITORINFO info{};
    // GetMonitorInfoA fails unless cbSize is set beforehand. The work area leaves out space taken
    // by task bars, so it can be smaller than the screen size that ExpectCentred uses.
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

SIZE MainWindowSize()
{
    // Starts from the client size of 172 by 90 and adds the caption and the borders that these
    // styles bring. The result can have a negative left and top, so the size is taken as a
    // difference.
    RECT r{0, 0, 172, 90};
    AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT ScreenRect(const TForm& form)
{
    RECT r{};
    GetWindowRect(form.GetHandle(), &r);
    return r;
}

// Unlike a fixture that opens the window in SetUp, this one leaves that to Start, because each
// test must first put the registry into the state that a start should find. Destroying the
// returned form plays the program's exit and saves the position, which StoredDword then reads
// back; calling Start again plays the next run.
class MainWindowAbout : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        // The title belongs to the global application object, so a time left there by an earlier
        // test has to be replaced.
        Application->SetTitle(StartupTitle);
    }

    // Creates the main window as the program does, notes any about box shown meanwhile and what
    // else was on screen then, and shows the window.
    TComponentPtr<TFormMain> Start()
    {
        AboutBoxes = 0;
        // -1 stands for "no box was shown", which keeps it apart from 0, a box with no other
        // window beside it. All three notes are set anew because a test may call Start more than
        // once.
        OthersShownWithTheBox = -1;
        TaskBarButtonWithTheBox = false;
        TComponentPtr<TFormMain> form;
        {
            // The driver has to be in place before the form is created: on a first start the box
            // comes up during CreateForm, which does not return until the box is closed. The inner
            // scope ends the driver before the window is shown.
            DuringAboutBox driver([&] {
                OthersShownWithTheBox = OtherVisibleWindows();
                TaskBarButtonWithTheBox = TaskBarButtonShown();
            });
            Application->CreateForm(FormMain);  // the main form, as the program makes it
            form.reset(FormMain);
            AboutBoxes = driver.Showings();
        }
        // Creating the form must not show it; only the call to Show below does.
        EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
        form->Show();
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(form->IPanel3->GetHandle()) != FALSE; }));
        return form;
    }

    static void ExpectCentred(const TForm& form)
    {
        const RECT r = ScreenRect(form);
        // Half of the space left over goes on each side: a window 180 wide on a screen 800 wide
        // would start at 310. The whole screen counts here, not the work area.
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
        EXPECT_EQ(form.GetPosition(), poScreenCenter);
    }

    OwnedRegistryKey Base{BaseKey};
    int AboutBoxes = 0;
    int OthersShownWithTheBox = -1;
    bool TaskBarButtonWithTheBox = false;
};

}  // namespace

TEST_F(MainWindowAbout, FirstStartShowsTheAboutBoxFirstThenTheNextStartOpensWhereTheWindowWasClosed)
{
    auto form = Start();
    EXPECT_EQ(AboutBoxes, 1);
    EXPECT_EQ(OthersShownWithTheBox, 0);  // the main window came only after the box
    EXPECT_TRUE(TaskBarButtonWithTheBox);  // the box can be found from the task bar and Alt-Tab
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
    EXPECT_TRUE(form->AboutZal->FFirstRun);
    ExpectCentred(*form);
    EXPECT_EQ(form->GetCaption(), AnsiString("Zentrik v2.00 ") + Copyright);
    EXPECT_EQ(Application->GetTitle(), "Zentrik");
    EXPECT_TRUE(ProductKeyExists());  // made by the first start, still without values
    EXPECT_FALSE(StoredDword("FormMainTop"));
    EXPECT_FALSE(StoredDword("FormMainLeft"));

    // SetBounds takes the left edge first, so 321 is the left and 234 the top. The numbers differ
    // so that swapped values would be noticed.
    form->SetBounds(321, 234, form->GetWidth(), form->GetHeight());
    form.reset();
    EXPECT_EQ(StoredDword("FormMainTop"), DWORD(234));
    EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(321));

    form = Start();
    EXPECT_EQ(AboutBoxes, 0);
    EXPECT_FALSE(form->AboutZal->FFirstRun);
    // With a stored position the form is no longer centred by its Position setting; it opens at
    // the coordinates it was given.
    EXPECT_EQ(form->GetPosition(), poDesigned);
    const RECT r = ScreenRect(*form);
    EXPECT_EQ(r.left, 321);
    EXPECT_EQ(r.top, 234);
    form.reset();  // written again, unchanged, on every exit
    EXPECT_EQ(StoredDword("FormMainTop"), DWORD(234));
    EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(321));
}

TEST_F(MainWindowAbout, OpensAtWhatTheStoreHoldsWhereReachableAndKeepsTheDesignForWhatItLacks)
{
    const RECT work = WorkArea();
    const SIZE size = MainWindowSize();
    const struct {
        const char* What;
        // An empty entry means that the value is not written at all; the form then keeps its
        // designed 109 for the top or 273 for the left.
        std::optional<int> Top, Left;
        // A position is kept while the title bar can be reached, even if part of the window is off
        // the screen. Otherwise both coordinates are moved into the work area: a left of -100
        // stays with a top of 300, but becomes work.left with a top of -20.
        int WantTop, WantLeft;
    } cases[] = {
        {"only the top", 400, std::nullopt, 400, 273},
        {"only the left", std::nullopt, 500, 109, 500},
        {"partly off the left, the title bar reachable", 300, -100, 300, -100},
        {"partly below the bottom, the title bar reachable", work.bottom - 40, 400, work.bottom - 40, 400},
        {"the title bar partly above the top", -20, -100, work.top, work.left},
        {"no more than the title bar's top above the bottom", work.bottom - 10, 400, work.bottom - size.cy, 400},
        {"wholly above and to the right", -3000, 9000, work.top, work.right - size.cx},
        {"wholly beyond the bottom left", 5000, -700, work.bottom - size.cy, work.left},
        {"only the top, wholly below", 5000, std::nullopt, work.bottom - size.cy, 273},
    };
    for (const auto& c : cases) {
        // The previous case saved both values on exit, so the key is deleted to give the "only"
        // cases a store that really lacks one. It is made again at once, since a missing key would
        // count as a first start.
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
        EXPECT_EQ(r.right - r.left, size.cx) << c.What;  // the size the expectations assume
        form.reset();
        // The exit saves where the window actually stood, so a corrected position replaces the
        // stored one, and a value that was missing is now written.
        EXPECT_EQ(StoredDword("FormMainTop"), DWORD(c.WantTop)) << c.What;
        EXPECT_EQ(StoredDword("FormMainLeft"), DWORD(c.WantLeft)) << c.What;
    }
}

TEST_F(MainWindowAbout, TheEndOfTheSessionSavesThePositionAlsoWhileTheAboutBoxIsUp)
{
    const struct {
        const char* When;
        bool AboutBoxUp;
    } cases[] = {{"with the main window up", false}, {"with the about box up", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));
        StoreDword("FormMainTop", 300);
        StoreDword("FormMainLeft", 300);
        auto form = Start();
        // The window moves away from the stored 300 and 300, so the old values cannot pass for
        // newly saved ones.
        form->SetBounds(110, 55, form->GetWidth(), form->GetHeight());
        // What Windows sends at logoff; then it ends the process, with no window destroyed.
        std::optional<DWORD> top, left;
        auto endSession = [&] {
            const HWND app = Application->GetHandle();
            // A nonzero answer agrees to the end of the session; only then does WM_ENDSESSION
            // follow with TRUE.
            EXPECT_NE(SendMessageA(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0) << c.When;
            SendMessageA(app, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            // The values are read here, while the form still exists. Later its destruction saves
            // them too, and would hide that the session's end had not.
            top = StoredDword("FormMainTop");
            left = StoredDword("FormMainLeft");
        };
        if (c.AboutBoxUp) {
            // The callback runs while the box is open, so the messages arrive inside its modal
            // loop. ClickButton returns after the box has closed.
            DuringAboutBox driver(endSession);
            ClickButton(*form->ButtonAbout);
            EXPECT_EQ(driver.Showings(), 1) << c.When;
        } else {
            endSession();
        }
        EXPECT_EQ(top, DWORD(55)) << c.When;
        EXPECT_EQ(left, DWORD(110)) << c.When;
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
    // Checks the premise of the test: if the product key could be made, the starts below would
    // prove nothing.
    ASSERT_FALSE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));

    // The second start is the telling one: the first could not leave a key behind, so the program
    // again takes itself to be on its first run.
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
    const FakeClock clock;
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
            FakeNowMs += 10;
            digitsMoved = WaitFor([&] { return form->LabelMilli->GetCaption() != milli; });
            FakeNowMs += 1000;
            titleMoved = WaitFor([&] { return Application->GetTitle() != title; });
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

TEST_F(MainWindowAbout, TheProductTitleStaysThroughIdleTicksAndTheAboutBoxUntilAResetReplacesIt)
{
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));
    auto form = Start();
    int ticks = 0;
    const TNotifyEvent timerTimer = form->Timer->OnTimer;
    // Counts the ticks and passes them on to the form's own handler, so that the waits below prove
    // the timer ran and still left the title alone.
    form->Timer->OnTimer = [&](TObject* sender) {
        ++ticks;
        timerTimer(sender);
    };
    EXPECT_TRUE(WaitFor([&] { return ticks >= 10; }));
    EXPECT_EQ(Application->GetTitle(), "Zentrik");
    {
        DuringAboutBox driver([&] {
            // The count starts anew inside the box, so ticks from before it was opened do not
            // satisfy the wait.
            const int from = ticks;
            EXPECT_TRUE(WaitFor([&] { return ticks >= from + 10; }));
        });
        ClickButton(*form->ButtonAbout);
        EXPECT_EQ(driver.Showings(), 1);
    }
    EXPECT_EQ(Application->GetTitle(), "Zentrik");
    ClickButton(*form->ButtonLap);  // "Clear": a reset before the first start
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:00.00") + TitleSuffix);
}

TEST_F(MainWindowAbout, ThePositionNeverGoesToTheIniFile)
{
    const std::wstring ini = RunningModuleDirectory() + L"Zentrik.ini";
    // A file left by an earlier run could already hold these names, so it is removed before the
    // window has a chance to write.
    DeleteFileW(ini.c_str());
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));
    auto form = Start();
    form->SetBounds(150, 120, form->GetWidth(), form->GetHeight());
    form.reset();
    // Shows that a save did take place; otherwise the absence from the file would mean little.
    EXPECT_EQ(StoredDword("FormMainTop"), DWORD(120));
    for (const wchar_t* name : {L"FormMainTop", L"FormMainLeft"}) {
        wchar_t value[32] = L"";
        // The default "none" comes back when the file or the entry does not exist, so any other
        // text would be a position written there.
        GetPrivateProfileStringW(L"", name, L"none", value, 32, ini.c_str());
        EXPECT_STREQ(value, L"none") << name;
    }
    DeleteFileW(ini.c_str());
}

namespace {
// Stands in for winmm's pair of timer resolution calls, counting them, for one scope.
class CountedPeriodRequests {
public:
    CountedPeriodRequests() : FReal(UseTimerPeriodFunctions({&Begin, &End})) { Begun = Ended = 0; }
    CountedPeriodRequests(const CountedPeriodRequests&) = delete;
    CountedPeriodRequests& operator=(const CountedPeriodRequests&) = delete;
    ~CountedPeriodRequests() { UseTimerPeriodFunctions(FReal); }

    static inline int Begun = 0;
    static inline int Ended = 0;

private:
    static UINT WINAPI Begin(UINT period)
    {
        ++Begun;
        Period = period;
        return 0;
    }
    static UINT WINAPI End(UINT period)
    {
        ++Ended;
        EXPECT_EQ(period, Period) << "each end names the period its begin asked for";
        return 0;
    }

    static inline UINT Period = 0;
    TTimerPeriodFunctions FReal;
};
}  // namespace

TEST_F(MainWindowAbout, TheFinerTimerResolutionIsHeldWhileRunningShownAndGivenBackOnEveryOtherPath)
{
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(OwnedRegistryKey::ProductKey));
    const CountedPeriodRequests requests;
    // held: begun and not yet ended; begun: all begun so far.
    auto expect = [](const char* when, int held, int begun) {
        EXPECT_EQ(CountedPeriodRequests::Begun - CountedPeriodRequests::Ended, held) << when;
        EXPECT_EQ(CountedPeriodRequests::Begun, begun) << when;
    };
    {
        auto form = Start();
        expect("shown, stopped", 0, 0);
        ClickButton(*form->ButtonStart);
        expect("started", 1, 1);
        ClickButton(*form->ButtonStart);
        expect("stopped", 0, 1);
        ClickButton(*form->ButtonStart);
        expect("started again", 1, 2);
        Application->Minimize();
        expect("minimized", 0, 2);
        Application->Restore();
        expect("restored", 1, 3);
        ShowWindow(form->GetHandle(), SW_MINIMIZE);  // as another program may
        expect("the window itself minimized", 0, 3);
        ShowWindow(form->GetHandle(), SW_RESTORE);
        expect("the window itself restored", 1, 4);
        {
            DuringAboutBox driver([&] { expect("the about box up, the stopwatch running behind it", 1, 4); });
            ClickButton(*form->ButtonAbout);
            EXPECT_EQ(driver.Showings(), 1);
        }
        expect("the about box gone", 1, 4);
        // A move while held asks for nothing more, so that the stop ends all that was asked.
        form->SetBounds(form->GetLeft() + 10, form->GetTop() + 10, form->GetWidth(), form->GetHeight());
        expect("moved while running", 1, 4);
        ClickButton(*form->ButtonStart);
        expect("stopped after the move", 0, 4);
        ClickButton(*form->ButtonStart);
        expect("started after the move", 1, 5);
        // What Windows sends at logoff; then it ends the process, with no window destroyed.
        const HWND app = Application->GetHandle();
        SendMessageA(app, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageA(app, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        expect("the end of the session", 0, 5);
        form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
        expect("a move after the end of the session", 0, 5);
    }
    MainStopwatch = Stopwatch();  // the first window's run is over with its session
    {
        auto form = Start();
        ClickButton(*form->ButtonStart);
        expect("running in a window made again", 1, 6);
    }
    expect("the window destroyed while running", 0, 6);
}
