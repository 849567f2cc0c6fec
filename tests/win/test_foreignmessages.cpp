// Messages from other programs that Windows itself would not send, while the stopwatch runs: display
// changes posted where Windows sends them, pointers into nowhere, DPIs no display has, storms of DPI
// changes, and requests for the accessible object that nobody takes or that come by the thousand.
// They come from probes in processes of their own (msgprobe, accprobe), as another program's do;
// after each the stopwatch still counts.
#include "app/Unitmain.h"
#include "support/LeakCheck.h"
#include "support/ProbeProcess.h"
#include "support/ShownMainWindow.h"
#include "system/Handle.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// Runs a probe to its end; its lines, and a failure of the test when it did not end with 0.
std::vector<std::string> RunProbe(const char* exe, const std::string& arguments)
{
    ProbeProcess probe(exe, arguments);
    EXPECT_TRUE(probe.Started()) << exe;
    EXPECT_EQ(probe.Finish(std::chrono::minutes(3)), 0) << exe << " " << arguments;
    return probe.Lines();
}

class ForeignMessages : public ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        Form->ButtonStart->Click();
        ASSERT_EQ(Form->ButtonStart->GetCaption(), "Stop");
    }

    std::string Main() const { return Hex(Form->GetHandle()); }
    AnsiString TimeShown() const
    {
        return Form->LabelMins->GetCaption() + Form->LabelSecs->GetCaption() + Form->LabelMilli->GetCaption();
    }
    // The running time shown goes on changing.
    void ExpectCounting(const std::string& what)
    {
        const AnsiString before = TimeShown();
        EXPECT_TRUE(WaitFor([&] { return TimeShown() != before; })) << "the stopwatch stopped counting after " << what;
        EXPECT_EQ(Form->ButtonStart->GetCaption(), "Stop") << what;
    }
};

}

// Posted, either message carries whatever the poster chose; sent from another process, its pointer
// is the sender's (neither Wine marshals these two). Each of them, once, ended the program.
TEST_F(ForeignMessages, DpiMessagesPostedOrSentWithPointersOfAnotherProcessAreNotFollowed)
{
    const int dpi = Form->GetDpi();
    const int other = dpi == 144 ? 192 : 144;
    const std::string dpis = std::to_string(other * 0x10001);  // MAKEWPARAM(other, other)
    const struct {
        const char* How;
        UINT Message;
        std::string WParam;
        const char* LParam;
    } cases[] = {
        {"post", WM_DPICHANGED, dpis, "0"},
        {"post", WM_DPICHANGED, dpis, "0x10"},
        {"post", WM_DPICHANGED, dpis, "0x7ff000000000"},
        {"post", WM_GETDPISCALEDSIZE, std::to_string(other), "0x10"},
        {"post", WM_GETDPISCALEDSIZE, std::to_string(other), "0"},
        {"send", WM_GETDPISCALEDSIZE, std::to_string(other), "0x10"},
        {"send", WM_GETDPISCALEDSIZE, std::to_string(other), "0"},
        {"notify", WM_GETDPISCALEDSIZE, std::to_string(other), "0x7ff000000000"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.How) + " " + std::to_string(c.Message) + " " + c.WParam + " " + c.LParam;
        RunProbe("msgprobe.exe",
                 std::string(c.How) + " " + Main() + " " + std::to_string(c.Message) + " " + c.WParam + " " + c.LParam +
                     " 50");
        ExpectCounting(what);
        EXPECT_EQ(Form->GetDpi(), dpi) << what;
    }
    // Sent, the change is taken from its DPI alone, without a look at the rectangle: the window lays
    // itself out at that DPI where it stands.
    for (const char* rect : {"0", "0x10"}) {
        const RECT before{Form->GetLeft(), Form->GetTop(), 0, 0};
        for (const int to : {other, dpi}) {
            RunProbe("msgprobe.exe",
                     "send " + Main() + " " + std::to_string(WM_DPICHANGED) + " " + std::to_string(to * 0x10001) + " " +
                         rect);
            EXPECT_TRUE(WaitFor([&] { return Form->GetDpi() == to; })) << "sent to " << to << " dpi, rect " << rect;
            ExpectCounting("a sent change to " + std::to_string(to) + " dpi");
        }
        EXPECT_EQ(Form->GetLeft(), before.left) << rect;
        EXPECT_EQ(Form->GetTop(), before.top) << rect;
    }
}

// Windows' display settings scale from 100 % to 500 %: the form takes no other DPI from either
// message, nor one whose two axes differ. At 0 or 1 it read address 0; at 960 it froze for 22 s and
// grew by 34 MB, at 4800 for over 10 minutes.
TEST_F(ForeignMessages, OnlyDpisOfWindowsDisplaySettingsAreTakenInProcessToo)
{
    const int dpi = Form->GetDpi();
    const RECT bounds{Form->GetLeft(), Form->GetTop(), Form->GetLeft() + Form->GetWidth(),
                      Form->GetTop() + Form->GetHeight()};
    // X and Y: the two axes of WM_DPICHANGED; WM_GETDPISCALEDSIZE carries X alone.
    const struct {
        int X, Y;
        bool Sized, Taken;
    } cases[] = {
        {0, 0, false, false},     {1, 1, false, false},       {95, 95, false, false},       {481, 481, false, false},
        {960, 960, false, false}, {4800, 4800, false, false}, {65535, 65535, false, false}, {144, 192, true, false},
        {480, 480, true, true},   {96, 96, true, true},       {dpi, dpi, true, true},
    };
    for (const auto& c : cases) {
        SIZE size{7, 7};
        const LRESULT sized = SendMessageA(Form->GetHandle(), WM_GETDPISCALEDSIZE, WPARAM(c.X), LPARAM(&size));
        EXPECT_EQ(sized != 0, c.Sized) << c.X << " dpi";
        EXPECT_EQ(size.cx == 7, !c.Sized) << c.X << " dpi";
        RECT suggested{bounds.left, bounds.top, bounds.left + (c.Sized ? size.cx : 100),
                       bounds.top + (c.Sized ? size.cy : 100)};
        SendMessageA(Form->GetHandle(), WM_DPICHANGED, MAKEWPARAM(c.X, c.Y), LPARAM(&suggested));
        if (c.Taken) {
            EXPECT_EQ(Form->GetDpi(), c.X);
        } else {
            EXPECT_EQ(Form->GetDpi(), dpi) << c.X << "x" << c.Y << " dpi";
            EXPECT_EQ(Form->GetWidth(), bounds.right - bounds.left) << c.X << "x" << c.Y << " dpi";
        }
    }
    ExpectCounting("the DPIs");
}

// A storm of display changes from another process, sent as fast as they go, waiting for each answer
// and without waiting, with the size and rectangle of the sender's: each time the window ends at
// the last DPI, and memory lies flat. Under Wine 8 such a storm ended the program within a few
// messages.
TEST_F(ForeignMessages, AStormOfDpiChangesFromAnotherProcessEndsAtTheLastDpiWithMemoryFlat)
{
    const int dpi = Form->GetDpi();
    TMemoryTrend memory;
    for (int round = 0; round < 6; ++round) {
        const char* how = round % 2 == 0 ? "send" : "notify";
        const std::vector<std::string> lines =
            RunProbe("msgprobe.exe", std::string("storm ") + how + " " + Main() + " 500 96 288 24");
        ASSERT_EQ(lines.size(), 1u) << how;
        const int last = std::stoi(lines[0]);
        EXPECT_TRUE(WaitFor([&] { return Form->GetDpi() == last; })) << how << ": at " << Form->GetDpi() << " dpi";
        ExpectCounting(std::string("a storm (") + how + ")");
        if (round >= 2)  // the first rounds lay the form out at each DPI once, and keep what that learns
            memory.Read(round * 500);
    }
    memory.ExpectFlat("storms of DPI changes", 64);
    SendMessageA(Form->GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
}

// Each answer to WM_GETOBJECT holds a global atom under both Wines until a client takes it: 16,384
// answers nobody took filled the session's table, and from then on no program's
// AccessibleObjectFromWindow worked, not even after this one's end. Now a few answers wait, for a
// few seconds, and the atoms are the session's again.
TEST_F(ForeignMessages, ObjectRequestsNobodyTakesHoldAFewOfTheSessionsAtomsForAFewSeconds)
{
    const auto freeAtoms = [] {
        const std::vector<std::string> lines = RunProbe("msgprobe.exe", "atoms");
        return lines.size() == 1 ? std::stoi(lines[0]) : -1;
    };
    const int before = freeAtoms();
    ASSERT_GT(before, 2000);
    const std::vector<std::string> sent =
        RunProbe("msgprobe.exe", "send " + Main() + " " + std::to_string(WM_GETOBJECT) + " 0xffffffff -4 2000");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 5), "2000|");
    EXPECT_GE(freeAtoms(), before - int(TAccessibleServer::MostAnswersUntaken));
    EXPECT_TRUE(WaitFor([&] { return freeAtoms() >= before; }, std::chrono::seconds(20)))
        << "the answers nobody took still hold atoms";
    EXPECT_EQ(RunProbe("accprobe.exe", "many " + Main() + " 5"), std::vector<std::string>{"5"});
    ExpectCounting("2,000 requests nobody took");
}

// Requests that a client takes and lets go, by the hundred: memory lies flat. Before the form kept
// its object's stub manager, each one left 2 KB behind on the heap under Wine 8 and 0.3 KB under
// Wine 10. Read on the heaps, to the byte, not in private memory's pages, which also grow with a
// busy machine's RPC threads. One client makes every request, as a screen reader does, and waits
// for each reading: what Wine's COM takes once for a client (some 100 KB under Wine 10) is taken
// in its first round, which is not read.
TEST_F(ForeignMessages, ObjectsTakenAndLetGoByTheThousandLeaveMemoryFlat)
{
    const int batch = 50, rounds = 10;
    const TKernelHandle next(CreateEventA(nullptr, FALSE, FALSE, "ZentrikNextBatch"));
    ASSERT_TRUE(next);
    ProbeProcess probe("accprobe.exe",
                       "batches " + Main() + " " + std::to_string(batch) + " " + std::to_string(rounds) +
                           " ZentrikNextBatch");
    ASSERT_TRUE(probe.Started());
    TMemoryTrend memory(HeapBytesInUse);
    for (int round = 1; round <= rounds; ++round) {
        const std::string line = "round " + std::to_string(round) + ": " + std::to_string(batch);
        ASSERT_TRUE(WaitFor([&] { return probe.Printed(line) || probe.Ended(); }, std::chrono::minutes(3)) &&
                    probe.Printed(line))
            << "no \"" << line << "\"";
        if (round >= 2)
            memory.Read(round * batch);
        SetEvent(next.Get());
    }
    EXPECT_EQ(probe.Finish(), 0);
    memory.ExpectFlat("objects taken and let go", 256);
    ExpectCounting("the requests");
}
