// The main window on a long run: up to 999 minutes the time and the laps paint exactly as their
// labels do without a width limit (where the font keeps their characters apart); from 1000 minutes
// on they narrow into their design boxes, and further on are set smaller, readable up to ten
// years, covering nothing beside them. The clock is a fake one the test moves on.
#include "app/MonotonicClock.h"
#include "app/Unitmain.h"
#include "support/Ink.h"
#include "support/Reading.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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
    std::vector<std::uint32_t> Printed(TLabel* hidden = nullptr) { return ::Printed(*Form->IPanel2, hidden); }

    std::vector<TLabel*> Fitted() const { return {Form->LabelMins, Form->LabelLap1, Form->LabelLap2, Form->LabelLap3}; }

    OwnedRegistryKey ProductKey{OwnedRegistryKey::ProductKey};
    TComponentPtr<TFormMain> Form;
    TClockSource RealClock;
    const std::int64_t Start = 5000;
};

// Whether the label's font, at the design's scale (96 dpi), keeps the characters of its caption
// apart, as Wine 8's does; Wine 10's 8 pt digits touch, and a label with a limit sets them apart.
bool DesignKeepsApart(const TLabel& label, int dpi)
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(label.GetFont());
    canvas.Font.SetHeight(ScaleFromDpi(label.GetFont().GetHeight(), dpi));
    const std::vector<ABC> inks = canvas.InkWidths(label.GetCaption());
    for (std::size_t i = 0; i + 1 < inks.size(); ++i)
        if (inks[i].abcC + inks[i + 1].abcA < 1)
            return false;
    return true;
}

}  // namespace

// Up to 999 minutes the texts paint as without the limit where the font keeps their characters
// apart, and with their characters apart where it does not; from 1000 minutes on, up to ten years
// (5,256,000 minutes), each stays inside its design box, leaving its last column free, and every
// character of it shows whole, its strokes apart from its neighbours'.
TEST_F(LongRun, EveryCharacterShowsWholeInsideItsBoxUpToTenYears)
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
        {100000 * 60000LL + 1300, "100000:", "100000:01.30"},
        {1000000 * 60000LL + 59990, "1000000:", "1000000:59.99"},
        {5256000 * 60000LL + 1230, "5256000:", "5256000:01.23"},  // ten years
    };
    Form->ButtonStartClick(nullptr);
    const int stride = Form->IPanel2->GetWidth();
    for (const auto& c : cases) {
        RunToAndLap(c.Ms, c.Minutes);
        ASSERT_EQ(Form->LabelLap3->GetCaption(), c.Lap);
        const std::vector<std::uint32_t> shown = Printed();
        const bool shortRun = c.Ms < 1000 * 60000LL;
        if (shortRun) {
            std::vector<int> limits;
            for (TLabel* l : Fitted()) {
                limits.push_back(l->GetFitWidth());
                l->SetFitWidth(0);
            }
            const std::vector<std::uint32_t> unlimited = Printed();
            for (std::size_t i = 0; i < limits.size(); ++i)
                Fitted()[i]->SetFitWidth(limits[i]);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                int differ = 0;
                for (int y = boxes[i].top; y < boxes[i].bottom; ++y)
                    for (int x = boxes[i].left; x < boxes[i].right; ++x)
                        differ += shown[y * stride + x] != unlimited[y * stride + x];
                if (DesignKeepsApart(*Fitted()[i], Form->GetDpi())) {
                    EXPECT_EQ(differ, 0) << c.Minutes << " " << Fitted()[i]->Name
                                         << ": pixels not as without the limit";
                }
            }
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
            if (shortRun && DesignKeepsApart(*l, Form->GetDpi()))
                continue;  // as the font sets it
            // Readable: each character's strokes are one run of columns, apart from the next.
            const InkRunList runs = InkRuns(shown, without, stride, box);
            EXPECT_EQ(runs.size(), l->GetCaption().size())
                << c.Minutes << " " << l->Name << " shows " << l->GetCaption() << " in columns" << Columns(runs);
            // Set character by character, it leaves the box's last column free, before what follows.
            int lastColumn = 0;
            for (int y = box.top; y < box.bottom; ++y)
                lastColumn += shown[y * stride + box.right - 1] != without[y * stride + box.right - 1];
            EXPECT_EQ(lastColumn, 0) << c.Minutes << " " << l->Name << ": ink in its box's last column";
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

namespace {

// One glyph of a label as the screen shows it: its columns, and the coverage of its pixels.
struct SeenGlyph {
    int First = 0, Last = 0;
    std::vector<std::vector<bool>> Ink;  // rows of the label, columns First to Last: at least half
    int Solid = 0, Inked = 0;  // pixels at least 0.9 and at least 0.5 of the colour
    double Darkest = 0;
};

std::vector<SeenGlyph> GlyphsSeen(TLabel& label)
{
    const SeenText seen = Seen(label);
    std::vector<SeenGlyph> glyphs;
    for (const auto& run : seen.Runs) {
        SeenGlyph g;
        g.First = run.first;
        g.Last = run.second;
        for (int y = seen.Rows.top; y < seen.Rows.bottom; ++y) {
            std::vector<bool> row;
            for (int x = run.first; x <= run.second; ++x) {
                const double c = seen.Cover[y * seen.Stride + x];
                row.push_back(c >= 0.5);
                g.Inked += c >= 0.5;
                g.Solid += c >= 0.9;
                g.Darkest = std::max(g.Darkest, c);
            }
            g.Ink.push_back(row);
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

double SolidShare(const SeenGlyph& g)
{
    return g.Inked ? double(g.Solid) / g.Inked : 0;
}

// Where each row's ink begins, for the rows with ink, top to bottom.
std::vector<int> RowStarts(const SeenGlyph& g)
{
    std::vector<int> starts;
    for (const auto& row : g.Ink) {
        const auto first = std::find(row.begin(), row.end(), true);
        if (first != row.end())
            starts.push_back(int(first - row.begin()));
    }
    return starts;
}

}  // namespace

// From 100,000 minutes the minutes are set smaller: every glyph stays as dark as the seconds' digits (their solid
// pixels' share of the ink, the colon's darkest pixel) and distinct: each character its own run of ink, equal digits
// alike and different ones not, a 1 with its flag left of its stem.
TEST_F(LongRun, LongRunsStaySolidAndDistinct)
{
    const struct {
        std::int64_t Ms;
        const char* Minutes;
    } cases[] = {
        {100000 * 60000LL + 1230, "100000:"},
        {1000000 * 60000LL + 14560, "1000000:"},
        {5256000 * 60000LL + 17890, "5256000:"},
    };
    Form->ButtonStartClick(nullptr);
    for (const auto& c : cases) {
        RunToAndLap(c.Ms, c.Minutes);
        const std::vector<SeenGlyph> secs = GlyphsSeen(*Form->LabelSecs);
        ASSERT_EQ(secs.size(), 3u);
        const double secsShare = (SolidShare(secs[0]) + SolidShare(secs[1])) / 2;
        for (TLabel* label : {Form->LabelMins}) {
            const std::vector<SeenGlyph> glyphs = GlyphsSeen(*label);
            const AnsiString caption = label->GetCaption();
            const std::string where = std::string(c.Minutes) + " " + label->Name + " \"" + caption + "\" at " +
                std::to_string(Form->GetDpi()) + " dpi";
            ASSERT_EQ(glyphs.size(), caption.size()) << where << " in columns" << Columns(Seen(*label).Runs);
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const std::string what = where + ", its " + caption[i] + " at " + std::to_string(i);
                EXPECT_GE(glyphs[i].Darkest, 0.9) << what;
                if (label == Form->LabelMins && caption[i] != ':') {
                    EXPECT_GE(SolidShare(glyphs[i]), secsShare - 0.1) << what;
                }
                if (caption[i] == '1') {
                    // Its flag reaches left of its stem in its top third.
                    const std::vector<int> starts = RowStarts(glyphs[i]);
                    ASSERT_GE(starts.size(), 3u) << what;
                    EXPECT_LT(*std::min_element(starts.begin(), starts.begin() + starts.size() / 3),
                              starts[starts.size() / 2])
                        << what << ": no flag, an L";
                }
                for (std::size_t j = 0; j < i; ++j)
                    if (std::isdigit(static_cast<unsigned char>(caption[i])) &&
                        std::isdigit(static_cast<unsigned char>(caption[j]))) {
                        EXPECT_EQ(glyphs[i].Ink == glyphs[j].Ink, caption[i] == caption[j])
                            << what << " and its " << caption[j] << " at " << j;
                    }
            }
        }
    }
}
