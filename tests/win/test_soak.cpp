// Soak: the main window through 200,000 timer ticks with a full repaint each, and the about box
// through 200 showings, leave the platform's live handles and the process's memory as they were,
// and GDI still works afterwards.
//
// Wine has no per-process handle count (GetGuiResources answers 0), so the platform counts what
// it holds (LiveHandles). Independently of those counters: Wine's GDI handle space ends at about
// 65,480 handles, so a leak of one GDI object per tick, counted or not, would make the paints fail
// from about tick 65,000 on, and making a pen, a DC or a picture would fail at the end. (Each tick
// with its full repaint of the window takes 1.4 to 1.8 ms under Wine here, by the machine's load:
// 200,000 ticks take between four and seven minutes.)
#include "about/Formaboutzal.h"
#include "app/Unitmain.h"
#include "platform/HandleCount.h"
#include "support/DuringAboutBox.h"
#include "support/Pixels.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
const char* const KindNames[HandleKindCount] = {"window", "timer", "icon", "window DC", "memory DC",
                                                "bitmap", "font",  "pen",  "brush",     "other GDI"};

// Memory growth allowed over a whole run. Under Wine one leaked 24-byte allocation costs 48 bytes
// of private memory and one leaked pen about 130 bytes (measured), so a leak of one allocation or
// one GDI object per tick grows the process by 8 MiB or more over 200,000 ticks; what stays below
// is the heaps' own slack after the warm-up. A leaked window costs the process only about 300
// bytes (Wine keeps windows in its server): windows and timers are caught by the counts instead.
constexpr long long MemoryBound = 1 << 20;

struct TSnapshot {
    int Handles[HandleKindCount];
    // The process's private memory: the commit charge on Windows; under Wine, which answers 0 for
    // PrivateUsage, its anonymous resident memory plus swap, its Windows and Unix sides alike.
    SIZE_T Private;
    SIZE_T WorkingSet;
};

TSnapshot Take()
{
    TSnapshot s{};
    for (int k = 0; k < HandleKindCount; ++k)
        s.Handles[k] = LiveHandles(THandleKind(k));
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m)) {
        s.Private = m.PagefileUsage;
        s.WorkingSet = m.WorkingSetSize;
    }
    return s;
}

std::string Counts(const TSnapshot& s)
{
    std::string text;
    for (int k = 0; k < HandleKindCount; ++k)
        text += std::string(k ? ", " : "") + KindNames[k] + " " + std::to_string(s.Handles[k]);
    return text;
}

// Equal live counts of every kind, and memory grown by less than the bound; prints both.
void ExpectSameAsBefore(const char* what, const TSnapshot& before, const TSnapshot& after)
{
    std::printf("[   soak   ] %s\n             handles before: %s\n             handles after:  %s\n", what,
                Counts(before).c_str(), Counts(after).c_str());
    const long long grown = (long long)after.Private - (long long)before.Private;
    std::printf("             private memory %llu -> %llu bytes (%+lld), working set %llu -> %llu bytes\n",
                (unsigned long long)before.Private, (unsigned long long)after.Private, grown,
                (unsigned long long)before.WorkingSet, (unsigned long long)after.WorkingSet);
    for (int k = 0; k < HandleKindCount; ++k)
        EXPECT_EQ(after.Handles[k], before.Handles[k]) << KindNames[k] << " handles, " << what;
    EXPECT_GT(before.Private, SIZE_T(0)) << "no memory reading";
    EXPECT_LT(grown, MemoryBound) << "private memory growth, " << what;
}

// Near-black pixels (the digits' colour) inside r.
int DarkPixels(const TBitmap& b, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t v = b.GetPixels()[y * b.GetWidth() + x];
            n += ((v >> 16) & 0xFF) < 0x40 && ((v >> 8) & 0xFF) < 0x40 && (v & 0xFF) < 0x40;
        }
    return n;
}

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

TEST_F(Soak, TwoHundredThousandTicksWithARepaintEachLeakNothing)
{
    constexpr int Ticks = 200000;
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
    const TSnapshot before = Take();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= Ticks; ++i) {
        TickAndPaint();
        if (i % 20000 == 0)
            Form->ButtonLap->Click();  // a lap while running moves the lap slots
        if (i % 256 == 0)
            Application->ProcessMessages();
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
    ExpectSameAsBefore("after the ticks", before, Take());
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
    const TSnapshot before = Take();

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
    ExpectSameAsBefore("after 200 showings", before, Take());
    EXPECT_TRUE(Errors.empty());
}
