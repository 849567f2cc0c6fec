// The main window on a long run: up to 999 minutes the time and the laps paint exactly as their
// labels do without a width limit; from 1000 minutes on they narrow into their design boxes,
// stay readable and cover nothing beside them. The clock is a fake one the test moves on.
#include "app/MonotonicClock.h"
#include "app/Unitmain.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::int64_t FakeNowMs = 0;

class LongRun : public testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        FakeNowMs = 5000;
        RealClock = UseClockSource({[] { return FakeNowMs; }, 1000});
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(ProductKey.Path()));
        Form = TComponentPtr<TFormMain>(new TFormMain(nullptr));
        Form->Show();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(Form->IPanel2->GetHandle()) != FALSE; }));
    }
    void TearDown() override
    {
        Form.reset();
        UseClockSource(RealClock);
    }

    // Runs on to that many milliseconds after the start, takes three laps there.
    void RunToAndLap(std::int64_t ms, const char* minutes)
    {
        FakeNowMs = Start + ms;
        ASSERT_TRUE(WaitFor([&] { return Form->LabelMins->GetCaption() == minutes; })) << minutes;
        for (int i = 0; i < 3; ++i)
            Form->ButtonLapClick(nullptr);
    }

    // The top panel as it paints, with one label hidden or none.
    std::vector<std::uint32_t> Printed(TLabel* hidden = nullptr)
    {
        if (hidden)
            hidden->SetVisible(false);
        TBitmap out;
        out.SetSize(Form->IPanel2->GetWidth(), Form->IPanel2->GetHeight());
        SendMessageA(Form->IPanel2->GetHandle(), WM_PRINTCLIENT, WPARAM(out.GetCanvas().GetHandle()), PRF_CLIENT);
        if (hidden)
            hidden->SetVisible(true);
        return {out.GetPixels(), out.GetPixels() + out.GetWidth() * out.GetHeight()};
    }

    std::vector<TLabel*> Fitted() const { return {Form->LabelMins, Form->LabelLap1, Form->LabelLap2, Form->LabelLap3}; }

    OwnedRegistryKey ProductKey{OwnedRegistryKey::ProductKey};
    TComponentPtr<TFormMain> Form;
    TClockSource RealClock;
    const std::int64_t Start = 5000;
};

// Whether a pixel of text stands out from what lies behind it: some channel differs by more than
// a quarter of its range, so the faint edges of smoothed strokes do not join two characters.
bool Stands(std::uint32_t with, std::uint32_t without)
{
    for (int c = 0; c < 3; ++c) {
        const int a = int((with >> (8 * c)) & 0xFF), b = int((without >> (8 * c)) & 0xFF);
        if (std::abs(a - b) > 64)
            return true;
    }
    return false;
}

// Columns of r in which some pixel of text stands out, as runs: {first, last}.
std::vector<std::pair<int, int>> InkRuns(const std::vector<std::uint32_t>& with, const std::vector<std::uint32_t>& without,
                                         int stride, const RECT& r)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = r.left; x < r.right; ++x) {
        bool ink = false;
        for (int y = r.top; y < r.bottom && !ink; ++y)
            ink = Stands(with[y * stride + x], without[y * stride + x]);
        if (ink && !runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else if (ink)
            runs.push_back({x, x});
    }
    return runs;
}

}  // namespace

TEST_F(LongRun, UpTo999MinutesTheTextsPaintAsWithoutALimitAndFrom1000TheyNarrowIntoTheirBoxes)
{
    Form->ButtonStartClick(nullptr);
    RunToAndLap(999 * 60000 + 59990, "999:");
    ASSERT_EQ(Form->LabelLap3->GetCaption(), "999:59.99");
    std::vector<RECT> boxes;
    std::vector<int> limits;
    for (TLabel* l : Fitted()) {
        boxes.push_back(l->GetBoundsRect());
        limits.push_back(l->GetFitWidth());
    }

    const std::vector<std::uint32_t> limited = Printed();
    for (TLabel* l : Fitted())
        l->SetFitWidth(0);
    EXPECT_TRUE(Printed() == limited) << "at 999 minutes every pixel is as without the limit";
    for (std::size_t i = 0; i < boxes.size(); ++i)
        Fitted()[i]->SetFitWidth(limits[i]);

    RunToAndLap(1000 * 60000 + 1230, "1000:");
    ASSERT_EQ(Form->LabelLap3->GetCaption(), "1000:01.23");
    const int stride = Form->IPanel2->GetWidth();
    const std::vector<std::uint32_t> shown = Printed();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        TLabel* l = Fitted()[i];
        const RECT box = boxes[i];
        const std::vector<std::uint32_t> without = Printed(l);
        // Covers nothing: outside its design box the panel is as without the label.
        int outside = 0;
        for (int y = 0; y < Form->IPanel2->GetHeight(); ++y)
            for (int x = 0; x < stride; ++x) {
                const POINT p{x, y};
                outside += !PtInRect(&box, p) && shown[y * stride + x] != without[y * stride + x];
            }
        EXPECT_EQ(outside, 0) << l->Name << ": pixels changed outside its box";

        // Readable: every character keeps its own stroke columns, as the text at its natural
        // width (drawn with the neighbours hidden) has them.
        const std::vector<std::pair<int, int>> narrowed = InkRuns(shown, without, stride, box);
        l->SetFitWidth(0);
        std::vector<TLabel*> others;
        for (TControl* c : Form->IPanel2->GetControls())
            if (c != l && c->GetVisible())
                others.push_back(static_cast<TLabel*>(c));
        for (TLabel* o : others)
            o->SetVisible(false);
        const RECT wide = l->GetBoundsRect();
        const std::vector<std::pair<int, int>> natural = InkRuns(Printed(), Printed(l), stride, wide);
        for (TLabel* o : others)
            o->SetVisible(true);
        l->SetFitWidth(limits[i]);
        EXPECT_GT(wide.right - wide.left, box.right - box.left) << l->Name << " was narrowed";
        EXPECT_EQ(narrowed.size(), natural.size()) << l->Name << ": strokes merged or lost";
    }
}
