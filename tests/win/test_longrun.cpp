// The main window on a long run: up to 999 minutes the time and the laps paint exactly as their
// labels do without a width limit; from 1000 minutes on they narrow into their design boxes,
// stay readable up to 99,999 minutes and cover nothing beside them. The clock is a fake one the
// test moves on.
#include "app/MonotonicClock.h"
#include "app/Unitmain.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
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
std::vector<std::pair<int, int>> InkRuns(const std::vector<std::uint32_t>& with,
                                         const std::vector<std::uint32_t>& without, int stride, const RECT& r)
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

std::string Columns(const std::vector<std::pair<int, int>>& runs)
{
    std::string text;
    for (const auto& r : runs)
        text += " " + std::to_string(r.first) + "-" + std::to_string(r.second);
    return text;
}

}  // namespace

// Up to 999 minutes the texts paint as without the limit; from 1000 minutes on, up to 99,999 (69
// days), each stays inside its design box and every character of it shows whole, its strokes
// apart from its neighbours'.
TEST_F(LongRun, EveryCharacterShowsWholeInsideItsBoxUpTo99999Minutes)
{
    std::vector<RECT> boxes;
    for (TLabel* l : Fitted())
        boxes.push_back(RECT{l->GetLeft(), l->GetTop(), l->GetLeft() + l->GetFitWidth(), l->GetTop() + l->GetHeight()});
    const struct {
        std::int64_t Ms;
        const char* Minutes;
        const char* Lap;
    } cases[] = {
        {999 * 60000LL + 59990, "999:", "999:59.99"},
        {1000 * 60000LL + 1230, "1000:", "1000:01.23"},
        {10000 * 60000LL + 1300, "10000:", "10000:01.30"},
        {99999 * 60000LL + 59990, "99999:", "99999:59.99"},
    };
    Form->ButtonStartClick(nullptr);
    const int stride = Form->IPanel2->GetWidth();
    for (const auto& c : cases) {
        RunToAndLap(c.Ms, c.Minutes);
        ASSERT_EQ(Form->LabelLap3->GetCaption(), c.Lap);
        const std::vector<std::uint32_t> shown = Printed();
        if (c.Ms < 1000 * 60000LL) {
            std::vector<int> limits;
            for (TLabel* l : Fitted()) {
                limits.push_back(l->GetFitWidth());
                l->SetFitWidth(0);
            }
            EXPECT_TRUE(Printed() == shown) << c.Minutes << " every pixel is as without the limit";
            for (std::size_t i = 0; i < limits.size(); ++i)
                Fitted()[i]->SetFitWidth(limits[i]);
        }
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
            EXPECT_EQ(outside, 0) << c.Minutes << " " << l->Name << ": pixels changed outside its box";
            if (c.Ms < 1000 * 60000LL)
                continue;  // as the font sets it, which may join two characters
            // Readable: each character's strokes are one run of columns, apart from the next.
            const std::vector<std::pair<int, int>> runs = InkRuns(shown, without, stride, box);
            EXPECT_EQ(runs.size(), l->GetCaption().size())
                << c.Minutes << " " << l->Name << " shows " << l->GetCaption() << " in columns" << Columns(runs);
            // Whole: given room beyond its box, the label puts no ink there.
            const RECT beyond{box.right, box.top, box.right + 12, box.bottom};
            l->SetAutoSize(false);
            l->SetWidth(l->GetWidth() + 12);
            const std::vector<std::uint32_t> roomy = Printed();
            l->SetAutoSize(true);
            EXPECT_EQ(InkRuns(roomy, without, stride, beyond).size(), 0u)
                << c.Minutes << " " << l->Name << ": cut off at its box's edge";
        }
    }
}
