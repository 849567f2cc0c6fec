// Texts at the display's DPI keep the relations of their 96-dpi design, scaled: the gaps around
// the big time's colon and full stop, the laps inside their boxes and apart, the about box's gaps
// and aligned colons, the links' underlines. Each window is measured at the display's DPI, then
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

// The gap, in free columns, between the ink of one text and the next (or of two runs).
int Gap(int leftLast, int rightFirst)
{
    return rightFirst - leftLast - 1;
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

// "000:" "00." "00" read as one time: the free columns before and after its colon and its full
// stop are the design's scaled, within a pixel (the colon stood 11 columns from the seconds at
// 168 dpi, for 8.75).
TEST_F(TextScale, TheBigTimeKeepsTheDesignsGapsAroundItsColonAndFullStop)
{
    TFormMain& form = ShowMain();
    const AtBothScales m = MeasureBoth(form, TimeLabels);
    const auto runs = [](const Measured& at) {
        InkRunList all;
        for (const char* name : TimeLabels)
            for (const auto& run : at.Ink.at(name).Runs)
                all.push_back(run);
        return all;
    };
    const InkRunList now = runs(m.Now), design = runs(m.Design);
    ASSERT_EQ(design.size(), 9u) << "000:00.00 at 96 dpi in columns" << Columns(design);
    ASSERT_EQ(now.size(), 9u) << "000:00.00 at " << m.Dpi << " dpi in columns" << Columns(now);
    const struct {
        const char* What;
        std::size_t Before;  // the run the gap follows
    } gaps[] = {
        {"before the colon", 2}, {"after the colon", 3}, {"before the full stop", 5}, {"after the full stop", 6}};
    for (const auto& g : gaps) {
        const int designGap = Gap(design[g.Before].second, design[g.Before + 1].first);
        EXPECT_NEAR(Gap(now[g.Before].second, now[g.Before + 1].first), m.Scaled(designGap), 1.0)
            << g.What << " at " << m.Dpi << " dpi; design" << Columns(design) << "; now" << Columns(now);
    }
}

// Each lap's ink lies inside its design box scaled, its nine characters apart (under Wine 10 the
// font's own setting joins its digits at 96 dpi), and the gaps between the laps are the design's
// scaled, within a pixel.
TEST_F(TextScale, EveryLapStaysInsideItsScaledBoxApartWithTheDesignsGapsBetween)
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
    for (std::size_t i = 0; i + 1 < LapLabels.size(); ++i) {
        const char *left = LapLabels[i], *right = LapLabels[i + 1];
        const int designGap = Gap(m.Design.Ink.at(left).Last, m.Design.Ink.at(right).First);
        EXPECT_NEAR(Gap(m.Now.Ink.at(left).Last, m.Now.Ink.at(right).First), m.Scaled(designGap), 1.0)
            << left << " to " << right << " at " << m.Dpi << " dpi";
    }
}

// "Written by :-" keeps its gap to the names; the colons of "Group Email:" and "Web Address:"
// stand as the design's do, and each keeps its space to its address; every text begins and ends
// where the design's does, scaled, within a pixel: one wider at the scale than its box there is
// set closer, not run on; a link's underline runs no further beyond its text than the design's.
TEST_F(TextScale, TheAboutBoxKeepsTheDesignsGapsColonsAndUnderlines)
{
    TComponentPtr<TFormAboutZal> about(new TFormAboutZal(nullptr));
    about->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(about->IPanelMain->GetHandle()) != FALSE; }));
    const AtBothScales m = MeasureBoth(*about, AboutLabels);
    const auto last = [](const Measured& at, const char* name) { return at.Ink.at(name).Last; };
    const auto first = [](const Measured& at, const char* name) { return at.Ink.at(name).First; };
    const struct {
        const char *Left, *Right;
    } gaps[] = {{"LabelBy", "LabelNames"}, {"LabelEmail", "LabelEmailAddress"}, {"LabelWeb", "LabelWebAddress"}};
    for (const auto& g : gaps)
        EXPECT_NEAR(Gap(last(m.Now, g.Left), first(m.Now, g.Right)),
                    m.Scaled(Gap(last(m.Design, g.Left), first(m.Design, g.Right))), 1.0)
            << g.Left << " to " << g.Right << " at " << m.Dpi << " dpi";
    EXPECT_NEAR(last(m.Now, "LabelWeb") - last(m.Now, "LabelEmail"),
                m.Scaled(last(m.Design, "LabelWeb") - last(m.Design, "LabelEmail")), 1.0)
        << "the two colons at " << m.Dpi << " dpi";
    for (const char* name : AboutLabels) {
        const auto where = [&] {
            const TextInk &now = m.Now.Ink.at(name), &design = m.Design.Ink.at(name);
            return std::string(name) + " at " + std::to_string(m.Dpi) + " dpi in columns" + Columns(now.Runs) +
                " underline " + std::to_string(now.UnderlineFirst) + "-" + std::to_string(now.UnderlineLast) +
                "; design" + Columns(design.Runs) + " underline " + std::to_string(design.UnderlineFirst) + "-" +
                std::to_string(design.UnderlineLast);
        };
        EXPECT_NEAR(first(m.Now, name), m.Scaled(first(m.Design, name)), 1.0) << where();
        EXPECT_NEAR(last(m.Now, name) + 1, m.Scaled(last(m.Design, name) + 1), 1.0) << where();
    }
    for (const char* name : {"LabelEmailAddress", "LabelWebAddress"}) {
        const TextInk& now = m.Now.Ink.at(name);
        const TextInk& design = m.Design.Ink.at(name);
        ASSERT_LE(design.UnderlineFirst, design.UnderlineLast) << name << ": no underline at 96 dpi";
        ASSERT_LE(now.UnderlineFirst, now.UnderlineLast) << name << ": no underline at " << m.Dpi << " dpi";
        EXPECT_LE(now.First - now.UnderlineFirst, m.Scaled(design.First - design.UnderlineFirst) + 1.0)
            << name << " at " << m.Dpi << " dpi: the underline begins before the text";
        EXPECT_LE(now.UnderlineLast - now.Last, m.Scaled(design.UnderlineLast - design.Last) + 1.0)
            << name << " at " << m.Dpi << " dpi: the underline runs on past the text";
    }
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
