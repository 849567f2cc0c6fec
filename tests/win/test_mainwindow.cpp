// The main window at work: clicks on its buttons drive the captions and the application title,
// the timer moves the digits (inside the system's modal loops too), painting never shows the
// background without the text, and each tick puts on the screen at once what a whole paint shows.
#include "app/Unitmain.h"
#include "support/FakeClock.h"
#include "support/Pixels.h"
#include "support/ShownMainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Adds two helpers to the shown main window: one drives it by mouse messages, the other reads the
// digits back as one string. The stopwatch and the application title live outside the form, so the
// tests look at those through the globals MainStopwatch and Application.
class MainWindow : public ShownMainWindow {
protected:
    // Presses and releases the mouse over the button, through its panel's window.
    void Click(TSpeedButton* button)
    {
        // A button's bounds are relative to its panel's client area, which is also what mouse
        // messages carry, so the centre needs no conversion.
        const HWND panel = button->GetParent()->GetHandle();
        const LPARAM at =
            MAKELPARAM(button->GetLeft() + button->GetWidth() / 2, button->GetTop() + button->GetHeight() / 2);
        // SendMessage returns after the window procedure has handled the message, so the pressed
        // state can be read on the next line, and callers can check the effects of the click as
        // soon as Click returns.
        SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_TRUE(button->IsPressed());
        SendMessageA(panel, WM_LBUTTONUP, 0, at);
        EXPECT_FALSE(button->IsPressed());
    }

    // The captions carry their own separators, as in "01." for the seconds, so joining them gives
    // the whole time, such as "000:01.23".
    AnsiString TimeShown() const
    {
        return Form->LabelMins->GetCaption() + Form->LabelSecs->GetCaption() + Form->LabelMilli->GetCaption();
    }
};
}

TEST_F(MainWindow, StartLapStopResetDriveTheCaptionsAndTheTitle)
{
    // The time stands still until a test changes FakeNowMs, which makes exact captions
    // predictable.
    const FakeClock clock;
    EXPECT_EQ(Form->ButtonStart->GetCaption(), "Start");
    EXPECT_EQ(Form->ButtonLap->GetCaption(), "Clear");

    Click(Form->ButtonStart);
    EXPECT_EQ(Form->ButtonStart->GetCaption(), "Stop");
    EXPECT_EQ(Form->ButtonLap->GetCaption(), "Lap");
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:00.00") + TitleSuffix);
    char title[128] = "";
    GetWindowTextA(Application->GetHandle(), title, sizeof title);
    EXPECT_EQ(AnsiString(title), Application->GetTitle());  // the task-bar text

    // The timer moves the digits; the title follows the whole seconds.
    FakeNowMs = 450;
    // 450 ms is 45 hundredths. The caption changes on a timer tick, not on the assignment, so the
    // test has to wait for it.
    ASSERT_TRUE(WaitFor([&] { return Form->LabelMilli->GetCaption() == "45"; }));
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:00.00") + TitleSuffix);
    // 1230 ms shows as "01." and "23", while the title becomes 000:01.00: during a run its
    // hundredths stay at zero.
    FakeNowMs = 1230;
    ASSERT_TRUE(WaitFor([&] { return Form->LabelSecs->GetCaption() == "01."; }));
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:01.00") + TitleSuffix);

    Click(Form->ButtonLap);
    // The newest lap enters at LabelLap3, and the next lap moves it up to LabelLap2. The clock
    // does not move between the two clicks, so both laps read 000:01.23.
    const AnsiString lap = Form->LabelLap3->GetCaption();
    EXPECT_EQ(lap, "000:01.23");
    EXPECT_EQ(Form->LabelLap1->GetCaption(), "000:00.00");
    EXPECT_EQ(Form->LabelLap2->GetCaption(), "000:00.00");
    Click(Form->ButtonLap);
    EXPECT_EQ(Form->LabelLap2->GetCaption(), lap);

    Click(Form->ButtonStart);
    EXPECT_EQ(Form->ButtonStart->GetCaption(), "Start");
    EXPECT_EQ(Form->ButtonLap->GetCaption(), "Reset");
    // Stopping puts the full time in the title, hundredths included: 000:01.23 here, where the
    // running title said 000:01.00.
    const AnsiString stopped = TimeShown();
    EXPECT_EQ(Application->GetTitle(), stopped + TitleSuffix);

    Click(Form->ButtonLap);
    EXPECT_EQ(TimeShown(), "000:00.00");
    for (TLabel* l : {Form->LabelLap1, Form->LabelLap2, Form->LabelLap3})
        EXPECT_EQ(l->GetCaption(), "000:00.00");
    // The button began as "Clear", but once the stopwatch has run, a reset leaves it as "Reset".
    EXPECT_EQ(Form->ButtonLap->GetCaption(), "Reset");
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:00.00") + TitleSuffix);
}

TEST_F(MainWindow, StoppedAndAfterAResetTheTimerGoesOnTickingAndChangesNothing)
{
    int ticks = 0;
    const TNotifyEvent timerTimer = Form->Timer->OnTimer;
    // Wraps the form's own handler rather than replacing it: the original must go on running, or
    // texts that stay the same would prove nothing about it.
    Form->Timer->OnTimer = [&](TObject* sender) {
        ++ticks;
        timerTimer(sender);
    };
    // Gathers the title and the eight captions a tick or a click could change, so that one
    // comparison covers them together.
    const auto texts = [&] {
        std::vector<AnsiString> all{Application->GetTitle()};
        for (const TControl* c : std::initializer_list<const TControl*>{
                 Form->LabelMins, Form->LabelSecs, Form->LabelMilli, Form->LabelLap1, Form->LabelLap2, Form->LabelLap3,
                 Form->ButtonStart, Form->ButtonLap})
            all.push_back(c->GetCaption());
        return all;
    };
    const FakeClock clock;
    Click(Form->ButtonStart);
    FakeNowMs = 500;
    ASSERT_TRUE(WaitFor([&] { return Form->LabelMilli->GetCaption() == "50"; }));
    // Takes a lap at 500 ms and stops at 700 ms, so the stopped stopwatch holds a time and a lap
    // that differ from zero, and a stray update or a late reset would show.
    Click(Form->ButtonLap);
    FakeNowMs = 700;
    Click(Form->ButtonStart);
    FakeNowMs = 1900;  // the clock goes on: a stopped stopwatch does not follow it
    // The passes build on each other: the first watches the stopped time, the second resets that
    // same stopwatch and then watches the zeros.
    for (const char* when : {"stopped", "after a reset"}) {
        if (std::string(when) == "after a reset")
            Click(Form->ButtonLap);
        // Read after the reset click, so that the click's own changes are not taken for those of a
        // tick.
        const std::vector<AnsiString> before = texts();
        const int from = ticks;
        // Counting from the present number makes sure ten further ticks have run since the
        // snapshot.
        EXPECT_TRUE(WaitFor([&] { return ticks >= from + 10; })) << when;
        EXPECT_EQ(texts(), before) << when;
    }
}

TEST_F(MainWindow, AReleaseOutsideTheButtonDoesNotClick)
{
    const HWND panel = Form->IPanel3->GetHandle();
    const TSpeedButton* b = Form->ButtonStart;
    // The press lands 3 pixels inside the button's corner, and the move and the release 3 pixels
    // to the left of it, still on the same panel.
    SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b->GetLeft() + 3, b->GetTop() + 3));
    SendMessageA(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b->GetLeft() - 3, b->GetTop() + 3));
    // Leaving the button with the mouse held already lifts it, before the release comes.
    EXPECT_FALSE(b->IsPressed());
    SendMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(b->GetLeft() - 3, b->GetTop() + 3));
    EXPECT_EQ(b->GetCaption(), "Start");
    EXPECT_FALSE(MainStopwatch.GetRunning());
}

// Under Wine a window that asks for WM_MOUSELEAVE polls the pointer every 400 ms for it, so a
// window asks only while the pointer is over a button, the one control that shows hover.
TEST_F(MainWindow, AWindowFollowsThePointersLeavingOnlyWhileAButtonShowsHover)
{
    // The real pointer is put where the move is reported: TrackMouseEvent asks where it is.
    auto moveTo = [](const TControl& c, int x, int y) {
        // x and y count from the control's corner. Adding its position gives the panel's client
        // coordinates for the message, and a copy is converted to screen coordinates for the
        // pointer.
        const HWND window = c.GetParent()->GetHandle();
        POINT p{c.GetLeft() + x, c.GetTop() + y};
        POINT screen = p;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        return window;
    };
    auto followed = [](HWND window) {
        // TME_QUERY starts no tracking; it fills the structure with the request now in force. The
        // window must match too, since another panel may be the one being tracked.
        TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
        return TrackMouseEvent(&query) && (query.dwFlags & TME_LEAVE) && query.hwndTrack == window;
    };
    TSpeedButton* button = Form->ButtonStart;
    // Each step starts from the hover state the step before it left. The third shows that tracking
    // is asked for again after it was dropped, and the last moves to a different panel.
    const struct {
        const char* where;
        const TControl* control;
        int x, y;
        bool hovered;
    } steps[] = {
        {"over the Start button", button, button->GetWidth() / 2, button->GetHeight() / 2, true},
        {"beside the button, on its panel", button, -3, 3, false},
        {"back over the button", button, 3, 3, true},
        {"over the digits", Form->LabelMilli, Form->LabelMilli->GetWidth() / 2, 2, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.where);
        const HWND window = moveTo(*step.control, step.x, step.y);
        EXPECT_EQ(followed(window), step.hovered);
        // On the step to the digits the button's own panel is sent no move, so its hover ends when
        // the system reports the leaving, which takes some time.
        EXPECT_TRUE(WaitFor([&] { return button->IsHovered() == step.hovered; }));
    }
    moveTo(*button, 3, 3);
    ASSERT_TRUE(button->IsHovered());
    // The pointer moves without a WM_MOUSEMOVE sent by the test, so the panel has to learn of it
    // through the tracking it asked for.
    SetCursorPos(0, 0);
    EXPECT_TRUE(WaitFor([&] { return !button->IsHovered(); })) << "the pointer left the window from the button";
}

TEST_F(MainWindow, PaintingNeverShowsTheBackgroundWithoutTheDigits)
{
    TBitmap out;
    // Erasing draws nothing: the marker stays everywhere.
    out.SetSize(Form->IPanel2->GetWidth(), Form->IPanel2->GetHeight());
    // The marker's red and blue are equal, so it reads as 0xFF00FF whichever of the two comes
    // first, in a TColor or in the bitmap's pixels.
    out.GetCanvas().Brush.Color = TColor(Marker);
    out.GetCanvas().FillRect(RECT{0, 0, out.GetWidth(), out.GetHeight()});
    // WM_ERASEBKGND brings the device context to erase in wParam. A result other than zero tells
    // Windows that the background needs no more erasing.
    EXPECT_NE(SendMessageA(Form->IPanel2->GetHandle(), WM_ERASEBKGND, WPARAM(out.GetCanvas().GetHandle()), 0), 0);
    EXPECT_EQ(DarkPixels(out, RECT{0, 0, out.GetWidth(), out.GetHeight()}), 0);
    for (int y = 0; y < out.GetHeight(); ++y)
        for (int x = 0; x < out.GetWidth(); ++x)
            ASSERT_EQ(out.GetPixels()[y * out.GetWidth() + x], 0xFF00FFu);

    const FakeClock clock;
    Click(Form->ButtonStart);
    // The label's bounds are relative to the panel, and the bitmap has the panel's size, so they
    // serve as bitmap coordinates unchanged.
    const RECT digits = Form->LabelMilli->GetBoundsRect();
    for (int frame = 0; frame < 20; ++frame) {
        const AnsiString before = Form->LabelMilli->GetCaption();
        // Ten milliseconds is one hundredth, the smallest step that changes LabelMilli. Over the
        // 20 frames it goes from "01" to "20".
        FakeNowMs += 10;
        ASSERT_TRUE(WaitFor([&] { return Form->LabelMilli->GetCaption() != before; }));
        Print(*Form->IPanel2, out);
        int unpainted = 0;
        for (int i = 0; i < out.GetWidth() * out.GetHeight(); ++i)
            unpainted += out.GetPixels()[i] == 0xFF00FFu;
        EXPECT_EQ(unpainted, 0) << "frame " << frame;
        // A fully painted frame could still be bare background, so the label's area must hold dark
        // pixels of the digits as well.
        EXPECT_GT(DarkPixels(out, digits), 20) << "frame " << frame;
    }
}

TEST_F(MainWindow, TheFixedWindowRefusesToBeMaximizedOrSizedFromAnySource)
{
    const HWND main = Form->GetHandle();
    // A known position away from the screen's corner lets the outer rectangle reveal a move as
    // well as a change of size.
    Form->SetBounds(210, 170, Form->GetWidth(), Form->GetHeight());
    RECT before;
    GetWindowRect(main, &before);
    const struct {
        const char* Way;
        void (*Ask)(HWND main);
    } ways[] = {
        {"a posted SC_MAXIMIZE", [](HWND m) { PostMessageA(m, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"ShowWindow SW_MAXIMIZE", [](HWND m) { ShowWindow(m, SW_MAXIMIZE); }},
        // The keyboard's way of sizing: arrows move an edge, Enter ends the sizing.
        {"a posted SC_SIZE, then arrow keys",
         [](HWND m) {
             // The keys are queued in advance: if SC_SIZE were accepted, its modal loop would run
             // inside ProcessMessages and the test could send nothing until it ended.
             PostMessageA(m, WM_SYSCOMMAND, SC_SIZE, 0);
             for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN})
                 PostMessageA(m, WM_KEYDOWN, key, 0);
         }},
        {"another program's SetWindowPos",
         [](HWND m) { SetWindowPos(m, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
    };
    // Whether a sizing loop ran, even one that ended without a change.
    static int sizingLoops;
    // The hook sees messages sent to windows of this thread before their procedures do. Its
    // callback has to be a plain function pointer, so the lambda captures nothing and the counter
    // is static.
    const HHOOK hook = SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM w, LPARAM l) -> LRESULT {
            sizingLoops += reinterpret_cast<const CWPSTRUCT*>(l)->message == WM_ENTERSIZEMOVE;
            return CallNextHookEx(nullptr, code, w, l);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const auto& w : ways) {
        sizingLoops = 0;
        ShowWindow(main, SW_SHOWNORMAL);
        // Puts back the place but not the size, after SW_SHOWNORMAL has undone any maximizing, so
        // each way starts from the same state.
        SetWindowPos(main, nullptr, before.left, before.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        w.Ask(main);
        // Delivers what the posting ways left in the queue; without it the checks would run before
        // the window had been asked.
        Application->ProcessMessages();
        RECT after, client;
        GetWindowRect(main, &after);
        GetClientRect(main, &client);
        EXPECT_FALSE(IsZoomed(main)) << w.Way;
        EXPECT_TRUE(EqualRect(&before, &after))
            << w.Way << ": " << after.left << "," << after.top << " to " << after.right << "," << after.bottom;
        EXPECT_EQ(client.right, 172) << w.Way;
        EXPECT_EQ(client.bottom, 90) << w.Way;
        EXPECT_EQ(Form->IPanel1->GetWidth(), 172) << w.Way;
        EXPECT_EQ(sizingLoops, 0) << w.Way;
    }
    UnhookWindowsHookEx(hook);
}

namespace {
// The injected press carries no position and lands wherever the pointer is, so the pointer has to
// be placed first.
void PressLeftButton(bool down)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}
}

// The system's own modal loops deliver the timer's ticks too: the digits go on counting while the
// window is dragged by its title bar and while its system menu is open.
TEST_F(MainWindow, TheDigitsCountOnInsideTheSystemsModalLoops)
{
    const HWND main = Form->GetHandle();
    RECT frame;
    GetWindowRect(main, &frame);
    POINT client{0, 0};
    ClientToScreen(main, &client);
    // Aims halfway between the top of the frame and the top of the client area: with the frame at
    // 100 and the client area at 126, y is 113. The middle of the width keeps clear of the icon
    // and the buttons at the ends.
    const POINT caption{(frame.left + frame.right) / 2, (frame.top + client.y) / 2};
    // Confirms that the point drags the window; WM_NCHITTEST takes screen coordinates, as computed
    // above.
    ASSERT_EQ(SendMessageA(main, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);

    const struct {
        const char* Loop;
        void (*Begin)(HWND main, POINT caption);  // from the test
        void (*End)(HWND main);  // from inside the loop
    } loops[] = {
        {"dragging the window by its title bar",
         [](HWND, POINT at) {
             // Both ways to begin return at once, with the input or the message merely queued. The
             // loop itself starts later, while WaitFor delivers messages.
             SetCursorPos(at.x, at.y);
             PressLeftButton(true);
         },
         [](HWND) { PressLeftButton(false); }},
        {"the system menu", [](HWND m, POINT) { PostMessageA(m, WM_SYSCOMMAND, SC_KEYMENU, ' '); },
         [](HWND m) { PostMessageA(m, WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    // Which loop runs, as the window is told; a witness thread timer, which any loop delivers as
    // it delivers every USER timer, samples the digits inside it and then ends it.
    static bool inside;
    // Static because the hook, the timer callback and the functions that end a loop are plain
    // function pointers without captures. They are therefore set anew for each loop.
    static int samples, ended;
    static std::vector<AnsiString> seen;
    static TFormMain* form;
    static void (*end)(HWND);
    form = Form.get();
    const HHOOK hook = SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM w, LPARAM l) -> LRESULT {
            switch (reinterpret_cast<const CWPSTRUCT*>(l)->message) {
            case WM_ENTERSIZEMOVE:
            case WM_ENTERMENULOOP: inside = true; break;
            case WM_EXITSIZEMOVE:
            case WM_EXITMENULOOP: inside = false, ++ended; break;
            }
            return CallNextHookEx(nullptr, code, w, l);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    // No FakeClock here: the stopwatch runs on real time, because the test's own code cannot
    // advance a clock while a modal loop holds the thread.
    Click(Form->ButtonStart);
    for (const auto& l : loops) {
        inside = false;
        samples = ended = 0;
        seen.clear();
        end = l.End;
        // A timer without a window gets its identifier from the system, and KillTimer needs that
        // value later.
        const UINT_PTR witness = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
            if (!inside)
                return;
            const AnsiString now =
                form->LabelMins->GetCaption() + form->LabelSecs->GetCaption() + form->LabelMilli->GetCaption();
            // Repeated readings are dropped, so the size of the list tells how often the digits
            // changed.
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
            // Asks the loop to end at the 25th sample, about half a second in, and again at the
            // 50th and so on in case it is still running.
            if (++samples % 25 == 0)
                end(form->GetHandle());
        });
        ASSERT_NE(witness, 0u);
        l.Begin(main, caption);
        EXPECT_TRUE(WaitFor([] { return ended > 0; })) << l.Loop << ": the loop did not begin and end";
        KillTimer(nullptr, witness);
        EXPECT_GE(samples, 25) << l.Loop;
        EXPECT_GE(seen.size(), 5u) << l.Loop << ": the digits stood still inside the loop";
    }
    UnhookWindowsHookEx(hook);
    // Stops the run, since MainStopwatch is global and outlives this form.
    Click(Form->ButtonStart);
}

TEST_F(MainWindow, MinimizeTakesTheWindowAwayWhileTheTitleCountsAndEachWayBackRestoresIt)
{
    const HWND app = Application->GetHandle();
    const HWND main = Form->GetHandle();
    const struct {
        const char* Way;
        void (*Restore)(HWND app);
    } ways[] = {
        {"the task-bar button (SC_RESTORE)", [](HWND a) { SendMessageA(a, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"the shell restoring the window (Alt-Tab)", [](HWND a) { ShowWindow(a, SW_RESTORE); }},
    };
    const FakeClock clock;
    Click(Form->ButtonStart);
    ASSERT_TRUE(MainStopwatch.GetRunning());
    Form->SetBounds(210, 170, Form->GetWidth(), Form->GetHeight());
    RECT before;
    GetWindowRect(main, &before);
    for (const auto& w : ways) {
        SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // Minimizing involves two windows: the main window is hidden, while the application window
        // becomes the iconic one.
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main) && IsIconic(app); })) << w.Way;
        // No bar of the minimized application window on the screen: only the task-bar button.
        RECT bar, screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, common;
        GetWindowRect(app, &bar);
        EXPECT_FALSE(IntersectRect(&common, &bar, &screen)) << w.Way;
        const AnsiString title = Application->GetTitle();
        // The running title changes with the whole seconds, so a smaller step might leave it as it
        // was.
        FakeNowMs += 1000;
        EXPECT_TRUE(WaitFor([&] { return Application->GetTitle() != title; })) << w.Way;

        w.Restore(app);
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(app) && GetActiveWindow() == main; }))
            << w.Way;
        RECT after;
        GetWindowRect(main, &after);
        EXPECT_TRUE(EqualRect(&before, &after)) << w.Way;
        const AnsiString milli = Form->LabelMilli->GetCaption();
        // One more hundredth shows that ticks still reach the digits after the restore.
        FakeNowMs += 10;
        EXPECT_TRUE(WaitFor([&] { return Form->LabelMilli->GetCaption() != milli; })) << w.Way;
    }
    // Alt-Tab to the program activates the application window, which passes it on.
    SetForegroundWindow(app);
    EXPECT_TRUE(WaitFor([&] { return GetActiveWindow() == main; }));
}

TEST_F(MainWindow, EachTickPutsOnTheScreenAtOnceWhatAWholePaintShows)
{
    const FakeClock clock;
    TIPanel& panel = *Form->IPanel2;
    const HWND main = Form->GetHandle();
    // With a null rectangle GetUpdateRect just tells whether anything awaits painting, and FALSE
    // keeps it from erasing.
    auto nothingLeftToPaint = [&] { return !GetUpdateRect(panel.GetHandle(), nullptr, FALSE); };
    int paints = 0;
    panel.OnPaint = [&](TObject*) { ++paints; };
    Form->ButtonStartClick(nullptr);
    // Lets the paints caused by the start finish, so that an update region found later comes from
    // a step.
    ASSERT_TRUE(WaitFor(nothingLeftToPaint));

    // Each step changes other labels; no message is delivered between a step and the reading.
    const struct {
        std::int64_t Ms;  // 0: a lap instead of a tick
        const char* Shown;
    } steps[] = {{10, "000:00.01"},    {990, "000:00.99"},   {1000, "000:01.00"}, {0, "000:01.00"},
                 {59995, "000:59.99"}, {60015, "001:00.01"}, {0, "001:00.01"},    {61234, "001:01.23"}};
    TBitmap screen, whole;
    for (const auto& step : steps) {
        if (step.Ms) {
            FakeNowMs = step.Ms;
            // Calls the handler directly instead of waiting for a tick, so no WM_PAINT can slip in
            // and do the drawing for it.
            Form->TimerTimer(nullptr);
        } else {
            Form->ButtonLapClick(nullptr);
        }
        // Hundredths are cut, not rounded: 59995 ms shows 000:59.99. The next tick, at 60015 ms,
        // changes minutes, seconds and hundredths at once.
        ASSERT_EQ(TimeShown(), step.Shown);
        EXPECT_TRUE(nothingLeftToPaint()) << step.Shown << ": left to WM_PAINT";
        // Compares what is on the screen now with a fresh drawing of the whole panel; a label the
        // tick failed to redraw would make them differ.
        Capture(panel, screen);
        Print(panel, whole);
        EXPECT_TRUE(SameColours(screen, whole)) << step.Shown;
    }

    // Minimized, the ticks draw nothing; restored, WM_PAINT paints the whole window anew. So too
    // for the window minimized from outside, which stays visible, and iconic.
    const struct {
        const char* Way;
        void (*Minimize)(HWND main);
        bool (*Minimized)(HWND main);
        void (*Restore)(HWND main);
        const char* Shown;
    } ways[] = {
        {"the program minimized", [](HWND) { Application->Minimize(); }, [](HWND m) { return !IsWindowVisible(m); },
         [](HWND) { Application->Restore(); }, "001:02.98"},
        {"the window minimized from outside", [](HWND m) { ShowWindow(m, SW_MINIMIZE); },
         [](HWND m) { return IsIconic(m) && IsWindowVisible(m); }, [](HWND m) { ShowWindow(m, SW_RESTORE); },
         "001:03.98"},
    };
    // Carried over from one way to the next. Fifty ticks from 62000 end at 62980, shown as
    // 001:02.98, and the second way runs from 63000 to 63980, shown as 001:03.98.
    std::int64_t ms = 62000;
    for (const auto& w : ways) {
        w.Minimize(main);
        ASSERT_TRUE(WaitFor([&] { return w.Minimized(main); })) << w.Way;
        // Delivers the messages left over from minimizing before the count is cleared, so that
        // their paints are not blamed on the ticks.
        Application->ProcessMessages();
        paints = 0;
        for (const std::int64_t end = ms + 1000; ms < end; ms += 20) {
            FakeNowMs = ms;
            Form->TimerTimer(nullptr);
        }
        // The captions keep up with the time even though nothing is drawn, so the restored window
        // has the right text to paint.
        EXPECT_EQ(TimeShown(), w.Shown);
        EXPECT_EQ(paints, 0) << "drawn while " << w.Way;
        w.Restore(main);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main) && nothingLeftToPaint(); })) << w.Way;
        Capture(panel, screen);
        Print(panel, whole);
        EXPECT_TRUE(SameColours(screen, whole)) << "after the restore of " << w.Way;
    }
}
