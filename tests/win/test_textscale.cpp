// Texts at the display's DPI, each set as its font sets it there: the big time's gaps, inside its
// labels and between them, the design's scaled; laps inside their boxes, apart and set alike; the
// about box's word spaces open; every text inside its box; links underlined under their ink only.
// Each window is measured at the display's DPI, then
// laid out at 96 dpi (WM_DPICHANGED) and measured again as the design; this executable also runs
// in prefixes at 120, 144, 168, 192 and 240 dpi.
#include "about/Formaboutzal.h"
#include "app/Unitmain.h"
#include "support/ChangeDpi.h"
#include "support/Ink.h"
#include "support/OwnedRegistryKey.h"
#include "support/Reading.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Where a label's text shows ink on its parent, ink as the form library tells it (a quarter dark):
// every run of columns, the text's first and last column, and for an underlined label the
// underline's, all in the parent's coordinates.
struct TextInk {
    InkRunList Runs;
    int First = 0, Last = -1;
    int UnderlineFirst = 0, UnderlineLast = -1;
};

TextInk InkOf(TLabel& label)
{
    TWinControl& parent = *label.GetParent();
    // Given room beyond its right edge, so that ink it would clip there shows (the design's
    // italic copyright loses a column at 96 dpi).
    label.SetAutoSize(false);
    label.SetWidth(label.GetWidth() + label.GetHeight());
    const std::vector<std::uint32_t> with = Printed(parent), without = Printed(parent, &label);
    label.SetAutoSize(true);
    const int stride = parent.GetWidth();
    const RECT rows{0, label.GetTop(), stride, label.GetTop() + label.GetHeight()};
    // An underline's rows are those whose ink spans most of the text; the text's ink is read
    // without them.
    const InkRunList all = InkRuns(with, without, stride, rows, Darkens);
    const int span = all.empty() ? 0 : all.back().second - all.front().first + 1;
    std::vector<bool> underline(rows.bottom, false);
    TextInk ink;
    for (int y = rows.top; y < rows.bottom; ++y) {
        const RECT row{0, y, stride, y + 1};
        int count = 0;
        for (const auto& run : InkRuns(with, without, stride, row, Darkens))
            count += run.second - run.first + 1;
        if (span > 0 && count * 10 >= span * 8) {
            underline[y] = true;
            const InkRunList runs = InkRuns(with, without, stride, row, Darkens);
            ink.UnderlineFirst = runs.front().first;
            ink.UnderlineLast = runs.back().second;
        }
    }
    ink.Runs = InkRuns(
        with, without, stride, rows, [&](int y) { return underline[y]; }, Darkens);
    if (!ink.Runs.empty()) {
        ink.First = ink.Runs.front().first;
        ink.Last = ink.Runs.back().second;
    }
    return ink;
}

// The measures of one window: the ink of each named label, and where each label stands.
struct Measured {
    std::map<std::string, TextInk> Ink;
    std::map<std::string, RECT> Bounds;
};

Measured Measure(TForm& form, const std::vector<const char*>& names)
{
    Measured m;
    for (const char* name : names) {
        auto* label = dynamic_cast<TLabel*>(form.FindComponent(name));
        if (!label)
            throw Exception(std::string("no label ") + name);
        m.Ink[name] = InkOf(*label);
        m.Bounds[name] = label->GetBoundsRect();
    }
    return m;
}

// The form measured at the display's DPI and, laid out at 96 dpi, as the design.
struct AtBothScales {
    int Dpi = 0;
    Measured Now, Design;
    double Scaled(int designLength) const { return designLength * double(Dpi) / DesignDpi; }
};

AtBothScales MeasureBoth(TForm& form, const std::vector<const char*>& names)
{
    AtBothScales m;
    m.Dpi = form.GetDpi();
    m.Now = Measure(form, names);
    ChangeDpi(form, DesignDpi, POINT{0, 0});
    EXPECT_EQ(form.GetDpi(), DesignDpi);
    m.Design = Measure(form, names);
    return m;
}

class TextScale : public testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(ProductKey.Path()));  // no first start
    }
    TFormMain& ShowMain()
    {
        Main = TComponentPtr<TFormMain>(new TFormMain(nullptr));
        Main->Show();
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(Main->IPanel2->GetHandle()) != FALSE; }));
        return *Main;
    }
    OwnedRegistryKey ProductKey{OwnedRegistryKey::ProductKey};
    TComponentPtr<TFormMain> Main;
};

const std::vector<const char*> TimeLabels{"LabelMins", "LabelSecs", "LabelMilli"};
const std::vector<const char*> LapLabels{"LabelLap1", "LabelLap2", "LabelLap3"};
const std::vector<const char*> AboutLabels{"LabelTitle",        "LabelTitleBuild", "LabelCopyright",
                                           "LabelBy",           "LabelNames",      "LabelEmail",
                                           "LabelEmailAddress", "LabelWeb",        "LabelWebAddress"};

}  // namespace

// Each lap's ink lies inside its design box scaled and its nine characters apart (under Wine 10 the
// font's own setting joins its digits at 96 dpi).
TEST_F(TextScale, EveryLapStaysInsideItsScaledBoxApart)
{
    TFormMain& form = ShowMain();
    const AtBothScales m = MeasureBoth(form, LapLabels);
    for (const char* name : LapLabels) {
        const TextInk& ink = m.Now.Ink.at(name);
        const TextInk& design = m.Design.Ink.at(name);
        EXPECT_EQ(ink.Runs.size(), 9u) << name << " at " << m.Dpi << " dpi in columns" << Columns(ink.Runs);
        EXPECT_EQ(design.Runs.size(), 9u) << name << " at 96 dpi in columns" << Columns(design.Runs);
        const RECT box = m.Design.Bounds.at(name);
        EXPECT_GE(ink.First, ScaleToDpi(box.left, m.Dpi)) << name << " at " << m.Dpi << Columns(ink.Runs);
        EXPECT_LT(ink.Last, ScaleToDpi(box.right, m.Dpi)) << name << " at " << m.Dpi << Columns(ink.Runs);
    }
}

// ---------------------------------------------------------------------------------------------
// As a reader sees them on the screen (support/Reading.h): each text as its font sets it at the
// display's scale, whole inside its box; what reads as one keeps the design's gaps scaled.

namespace {

struct SeenAtBothScales {
    int Dpi = 0;
    std::map<std::string, SeenText> Now, Design;
    std::map<std::string, RECT> DesignBox;
    double Scaled(double designLength) const { return designLength * Dpi / DesignDpi; }
};

SeenAtBothScales SeeBoth(TForm& form, const std::vector<const char*>& names)
{
    const auto label = [&](const char* name) {
        auto* l = dynamic_cast<TLabel*>(form.FindComponent(name));
        if (!l)
            throw Exception(std::string("no label ") + name);
        return l;
    };
    SeenAtBothScales m;
    m.Dpi = form.GetDpi();
    for (const char* name : names)
        m.Now[name] = Seen(*label(name));
    ChangeDpi(form, DesignDpi, POINT{0, 0});
    for (const char* name : names) {
        m.Design[name] = Seen(*label(name));
        m.DesignBox[name] = label(name)->GetBoundsRect();
    }
    return m;
}

std::string Where(const SeenAtBothScales& m, const std::string& name)
{
    return name + " at " + std::to_string(m.Dpi) + " dpi in columns" + Columns(m.Now.at(name).Runs) + "; at 96" +
        Columns(m.Design.at(name).Runs);
}

// The count widest gaps, left to right.
std::vector<int> WidestGaps(const InkRunList& runs, std::size_t count)
{
    std::vector<int> gaps = GapsBetween(runs);
    std::vector<std::size_t> order(gaps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return gaps[a] > gaps[b]; });
    order.resize(std::min(count, order.size()));
    std::sort(order.begin(), order.end());
    std::vector<int> widest;
    for (std::size_t i : order)
        widest.push_back(gaps[i]);
    return widest;
}

}  // namespace

// At zero every gap between the big time's glyphs, inside a label and between two, is the
// design's scaled, within 1.5 pixels or a tenth (at 192 dpi the digits stood 6 and 7 pixels apart
// for 8, and the colon 11 from the seconds for 12).
TEST_F(TextScale, TheBigTimeAtZeroKeepsEveryGapOfTheDesignScaled)
{
    TFormMain& form = ShowMain();
    const SeenAtBothScales m = SeeBoth(form, TimeLabels);
    const auto runs = [](const std::map<std::string, SeenText>& at) {
        InkRunList all;
        for (const char* name : TimeLabels)
            for (const auto& run : at.at(name).Runs)
                all.push_back(run);
        return all;
    };
    const InkRunList now = runs(m.Now), design = runs(m.Design);
    ASSERT_EQ(design.size(), 9u) << "000:00.00 at 96 dpi in columns" << Columns(design);
    ASSERT_EQ(now.size(), 9u) << "000:00.00 at " << m.Dpi << " dpi in columns" << Columns(now);
    const std::vector<int> gapsNow = GapsBetween(now), gapsDesign = GapsBetween(design);
    for (std::size_t i = 0; i < gapsNow.size(); ++i) {
        const double due = m.Scaled(gapsDesign[i]);
        EXPECT_NEAR(gapsNow[i], due, std::max(1.5, due / 10))
            << "gap " << i << " at " << m.Dpi << " dpi; design" << Columns(design) << "; now" << Columns(now);
    }
}

// Three laps with different digits are set alike: as wide, within a pixel, and as far apart.
TEST_F(TextScale, LapsWithDifferentDigitsAreSetAlike)
{
    TFormMain& form = ShowMain();
    const struct {
        const char* Laps[3];
    } cases[] = {{{"000:07.12", "000:13.45", "000:38.90"}}, {{"1000:07.12", "1000:13.45", "1001:38.90"}}};
    for (const auto& c : cases) {
        TLabel* laps[] = {form.LabelLap1, form.LabelLap2, form.LabelLap3};
        for (int i = 0; i < 3; ++i)
            laps[i]->SetCaption(c.Laps[i]);
        std::vector<SeenText> seen;
        for (TLabel* lap : laps)
            seen.push_back(Seen(*lap));
        const std::string where = std::string(c.Laps[0]) + " at " + std::to_string(form.GetDpi()) + " dpi in" +
            Columns(seen[0].Runs) + " /" + Columns(seen[1].Runs) + " /" + Columns(seen[2].Runs);
        for (int i = 1; i < 3; ++i)
            EXPECT_NEAR(seen[i].Last - seen[i].First, seen[0].Last - seen[0].First, 1) << where;
        EXPECT_NEAR(seen[2].First - seen[1].Last, seen[1].First - seen[0].Last, 1) << where;
    }
}

// Every word space of the about box is at least three quarters of the design's scaled (the
// copyright read "©2001Halvercot" at 144 dpi).
TEST_F(TextScale, WordSpacesStayOpen)
{
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    about->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(about->IPanelMain->GetHandle()) != FALSE; }));
    const SeenAtBothScales m = SeeBoth(*about, AboutLabels);
    for (const char* name : AboutLabels) {
        const AnsiString caption = dynamic_cast<TLabel*>(about->FindComponent(name))->GetCaption();
        const std::size_t spaces = std::count(caption.begin(), caption.end(), ' ');
        if (spaces == 0)
            continue;
        const std::vector<int> now = WidestGaps(m.Now.at(name).Runs, spaces),
                               design = WidestGaps(m.Design.at(name).Runs, spaces);
        ASSERT_EQ(design.size(), spaces) << Where(m, name);
        ASSERT_EQ(now.size(), spaces) << Where(m, name);
        for (std::size_t i = 0; i < spaces; ++i)
            EXPECT_GE(now[i], 0.75 * m.Scaled(design[i])) << "space " << i << " of " << Where(m, name);
    }
}

// Every text of both windows shows whole inside its design box scaled, leaving out no more than
// the design's own ink beyond its box (the italic copyright's last column), scaled.
TEST_F(TextScale, AllInkStaysInsideItsBox)
{
    const auto check = [](const SeenAtBothScales& m, const std::vector<const char*>& names) {
        for (const char* name : names) {
            const RECT box = m.DesignBox.at(name);
            const SeenText &now = m.Now.at(name), &design = m.Design.at(name);
            const int before = std::max(0, int(box.left) - design.First),
                      after = std::max(0, design.Last + 1 - int(box.right));
            EXPECT_GE(now.First, ScaleToDpi(box.left, m.Dpi) - std::ceil(m.Scaled(before))) << Where(m, name);
            EXPECT_LE(now.Last + 1, ScaleToDpi(box.right, m.Dpi) + std::ceil(m.Scaled(after))) << Where(m, name);
        }
    };
    {
        TFormMain& form = ShowMain();
        std::vector<const char*> names = TimeLabels;
        names.insert(names.end(), LapLabels.begin(), LapLabels.end());
        check(SeeBoth(form, names), names);
    }
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    about->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(about->IPanelMain->GetHandle()) != FALSE; }));
    check(SeeBoth(*about, AboutLabels), AboutLabels);
}

// A link's underline spans its text's ink, within a pixel at either end, at every scale (at 96 dpi
// the e-mail address's ran 3 pixels past its last letter).
TEST_F(TextScale, LinkUnderlinesSpanTheirText)
{
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    about->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(about->IPanelMain->GetHandle()) != FALSE; }));
    for (TLabel* link : {about->LabelEmailAddress, about->LabelWebAddress}) {
        const SeenText seen = Seen(*link);
        const std::string where = link->Name + " at " + std::to_string(about->GetDpi()) + " dpi: text " +
            std::to_string(seen.First) + "-" + std::to_string(seen.Last) + ", underline " +
            std::to_string(seen.UnderlineFirst) + "-" + std::to_string(seen.UnderlineLast);
        ASSERT_LE(seen.UnderlineFirst, seen.UnderlineLast) << where;
        EXPECT_NEAR(seen.UnderlineFirst, seen.First, 1) << where;
        EXPECT_NEAR(seen.UnderlineLast, seen.Last, 1) << where;
    }
}
