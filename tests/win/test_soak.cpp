// Soak: the main window through 10,000 timer ticks with a full repaint each, and the about box
// through 200 showings, leave the platform's live handles as they were and the process's memory
// as it was, and GDI still works afterwards.
//
// Wine has no per-process handle count (GetGuiResources answers 0), so the platform counts what
// it holds (LiveHandles), and every GDI or USER object the program makes is made in a counting
// owner (the host test handles_made_only_by_owners): one handle kept at any tick changes a count,
// whatever the number of ticks. What a count cannot see, memory, is read every 250 ticks: under
// Wine a leaked 16-byte allocation costs 48 bytes of private memory, and an uncounted pen about
// 130 bytes (measured), so a leak of either at each tick makes the readings climb by 48 bytes a
// tick or more, while without one they lie flat after the warm-up (+0 bytes over 30,000 ticks, and
// +16 KB, once, over 200,000). Each tick with its full repaint of the window takes about 1.4 ms
// under Wine here, a showing of the about box about 0.1 s: ctest runs the two tests side by side,
// each in a process of its own (test_soak, test_soak_about).
#include "about/Formaboutzal.h"
#include "app/Unitmain.h"
#include "support/DuringAboutBox.h"
#include "support/LeakCheck.h"
#include "support/Pixels.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Memory growth allowed over the about box's showings, which read +0 bytes without a leak: a leak
// at each showing goes past it from about 5 KB a showing on.
constexpr long long ShowingsMemoryBound = 1 << 20;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Soak : public testing::Test {
protected:
    void SetUp() override
    {
        // With the product's registry key in place the main window opens no about box by itself.
        {
            TAboutZal store(nullptr);
            ASSERT_TRUE(store.Open());
            store.Close();
        }
        Application->MessageBoxHook = [this](const AnsiString& text, const AnsiString&) { Errors.push_back(text); };
        MainStopwatch = Stopwatch();
        Form = TComponentPtr<TFormMain>(new TFormMain(nullptr));
        ASSERT_NE(Form->AboutZal, nullptr);
        Form->Show();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(Form->IPanel3->GetHandle()) != FALSE; }));
    }

    void TearDown() override
    {
        Form.reset();
        Application->MessageBoxHook = nullptr;
    }

    // One tick of the window's timer through its bound handler, then a repaint of the whole
    // window and its panels, done before RedrawWindow returns.
    void TickAndPaint()
    {
        Form->Timer->OnTimer(Form->Timer);
        RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    AnsiString Shown() const
    {
        return Form->LabelMins->GetCaption() + Form->LabelSecs->GetCaption() + Form->LabelMilli->GetCaption();
    }

    // The digits panel painted at once, as it shows on the screen.
    void PaintedDigits(TBitmap& out)
    {
        RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Capture(*Form->IPanel2, out);
    }

    TComponentPtr<TFormMain> Form;
    std::vector<AnsiString> Errors;  // exceptions the application object would have shown
};
}

TEST_F(Soak, TicksWithARepaintEachHoldNoMoreHandlesAndGrowNoMemory)
{
    constexpr int Ticks = 10000;
    constexpr int TicksAReading = 250;
    TBitmap reference;
    PaintedDigits(reference);
    const RECT digits = Form->LabelMilli->GetBoundsRect();
    ASSERT_GT(DarkPixels(reference, digits), 20) << "the zero display shows no digits";

    Form->ButtonStart->Click();
    ASSERT_TRUE(MainStopwatch.GetRunning());
    // Warm-up: the back buffers, the fonts and the measuring surface exist from here on.
    for (int i = 0; i < 2000; ++i)
        TickAndPaint();
    Application->ProcessMessages();
    const THandleCounts before = LiveHandleCounts();
    TMemoryTrend memory;
    memory.Read(0);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= Ticks; ++i) {
        TickAndPaint();
        // A lap while running moves the lap slots; the run ends on ticks, as the warm-up does (a
        // lap's new setting lets the measuring font go until the next paint takes it again).
        if (i % 2000 == 1000)
            Form->ButtonLap->Click();
        if (i % 256 == 0)
            Application->ProcessMessages();
        if (i % TicksAReading == 0)
            memory.Read(i);
        if (i % 1000 == 0) {
            ASSERT_TRUE(Errors.empty()) << "tick " << i << ": " << Errors.front();
        }
    }
    const double seconds = SecondsSince(start);
    Application->ProcessMessages();
    const AnsiString shown = Shown();
    std::printf("[   soak   ] %d ticks with a repaint each in %.1f s (%.0f us each); the display reads %s\n", Ticks,
                seconds, seconds * 1e6 / Ticks, shown.c_str());
    EXPECT_NE(shown, "000:00.00");
    EXPECT_NE(Form->LabelLap3->GetCaption(), "000:00.00");
    ExpectSameHandles("after the ticks", before, LiveHandleCounts());
    memory.ExpectFlat("over the ticks");
    EXPECT_TRUE(Errors.empty());

    // GDI still has room: new objects can be made, and the reset display paints as it did before.
    const TGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(1, 2, 3)));
    EXPECT_TRUE(pen);
    const HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
    Form->ButtonStart->Click();  // stop
    Form->ButtonLap->Click();  // reset
    EXPECT_EQ(Form->LabelMilli->GetCaption(), "00");
    TBitmap last;
    PaintedDigits(last);
    EXPECT_TRUE(SameColours(last, reference)) << "the zero display paints differently after the run";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Soak, TwoHundredShowingsOfTheAboutBoxLeakNothing)
{
    constexpr int Showings = 200;
    // At each showing, as a user would: once the emblem has moved on a frame, a click on Finished.
    bool emblemMoved = false;
    DuringAboutBox user([&] {
        const int frame = AnimFrame;
        emblemMoved = WaitFor([&] { return AnimFrame != frame; }, 5s);
    });
    // The main window's timer goes on ticking behind the box.
    Form->ButtonStart->Click();
    // Warm-up: the first run creates the dialog, which stays, hidden, for the next ones.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Form->AboutZal->Execute(), mrOk);
    ASSERT_NE(FormAboutZal, nullptr);
    TFormAboutZal* const dialog = FormAboutZal;
    Application->ProcessMessages();
    const AnsiString shownBefore = Shown();
    const THandleCounts before = LiveHandleCounts();
    const long long memoryBefore = PrivateBytes();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= Showings; ++i) {
        emblemMoved = false;
        ASSERT_EQ(Form->AboutZal->Execute(), mrOk) << "showing " << i;
        ASSERT_TRUE(emblemMoved) << "showing " << i;
        ASSERT_FALSE(IsWindowVisible(dialog->GetHandle())) << "showing " << i;
        ASSERT_TRUE(Errors.empty()) << "showing " << i << ": " << Errors.front();
    }
    const double seconds = SecondsSince(start);
    Application->ProcessMessages();
    std::printf("[   soak   ] %d showings of the about box in %.1f s (%.0f ms each)\n", Showings, seconds,
                seconds * 1e3 / Showings);
    EXPECT_EQ(user.Showings(), Showings + 2);
    EXPECT_EQ(FormAboutZal, dialog) << "the box was made again";
    EXPECT_NE(Shown(), shownBefore) << "the main window's timer stood still behind the box";
    ExpectSameHandles("after 200 showings", before, LiveHandleCounts());
    const long long memoryAfter = PrivateBytes();
    std::printf("             private memory %lld -> %lld bytes (%+lld)\n", memoryBefore, memoryAfter,
                memoryAfter - memoryBefore);
    EXPECT_GT(memoryBefore, 0) << "no memory reading";
    EXPECT_LT(memoryAfter - memoryBefore, ShowingsMemoryBound) << "private memory growth, after 200 showings";
    EXPECT_TRUE(Errors.empty());
}
