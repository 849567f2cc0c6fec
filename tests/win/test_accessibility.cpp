// The forms' accessible objects as a screen reader meets them: from another process (accprobe, a
// small MSAA client built beside the tests, printing in the ANSI code page), while this process runs the program's
// windows. The main window's tree, hit tests, default actions that do what clicks do, the about box's tree and its link
// and Finished, the events raised, and an object held past its form's end.
#include "app/Unitmain.h"
#include "support/DuringAboutBox.h"
#include "support/ProbeProcess.h"
#include "support/ShownMainWindow.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes a window handle as bare hexadecimal digits without 0x, the form in which the tests pass
// windows to accprobe on its command line. A 64-bit value takes at most 16 digits, so 32 bytes are
// enough.
std::string Hex(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// Splits one line of probe output and keeps its empty fields, because callers pick fields by
// position. An empty line gives no parts.
std::vector<std::string> Split(const std::string& line, char by = '|')
{
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, by))
        parts.push_back(part);
    // std::getline gives nothing after a trailing separator, so the last empty field is put back.
    // A tree line for a text without an action ends in "|": without this it would have six fields
    // and Tree would drop it.
    if (!line.empty() && line.back() == by)
        parts.push_back("");
    return parts;
}

// accprobe, the screen reader's side.
class Client : public ProbeProcess {
public:
    explicit Client(const std::string& arguments) : ProbeProcess("accprobe.exe", arguments) {}
};

// Runs the client to its end and gives its lines; an exit code other than 0 fails the test.
std::vector<std::string> Ask(const std::string& arguments)
{
    Client client(arguments);
    EXPECT_TRUE(client.Started());
    // The exit is awaited before Lines() is read, so that the output is whole. EXPECT is used here
    // since gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(client.Finish(), 0) << "accprobe " << arguments;
    return client.Lines();
}

// One accessible object as accprobe's tree prints it: id, role, name, value, state in hexadecimal,
// "left,top,width,height" and default action, separated by "|". Bounds holds edges instead of
// sizes, in screen coordinates.
struct Node {
    long Id = 0;
    long Role = 0;
    std::string Name;
    std::string Value;
    long State = 0;
    RECT Bounds{};
    std::string Action;
};

// Gives the objects in the order printed. A line without exactly seven fields is passed over
// without failing the test, so a lost object shows only as a smaller count; check the size before
// indexing.
std::vector<Node> Tree(HWND hwnd)
{
    std::vector<Node> nodes;
    for (const std::string& line : Ask("tree " + Hex(hwnd))) {
        const std::vector<std::string> f = Split(line);
        if (f.size() != 7)
            continue;
        Node n;
        n.Id = std::stol(f[0]);
        n.Role = std::stol(f[1]);
        n.Name = f[2];
        n.Value = f[3];
        n.State = std::stol(f[4], nullptr, 16);
        const std::vector<std::string> b = Split(f[5], ',');
        // The client prints a size, while a RECT takes its right and bottom edges: "10,20,67,24"
        // becomes 10, 20, 77, 44.
        n.Bounds = RECT{std::stol(b[0]), std::stol(b[1]), std::stol(b[0]) + std::stol(b[2]),
                        std::stol(b[1]) + std::stol(b[3])};
        n.Action = f[6];
        nodes.push_back(n);
    }
    return nodes;
}

// A control's bounds are relative to its parent's client area, while accessible objects report
// screen positions. Mapping to the null window converts them, with the RECT taken as two points.
// The control must have a parent.
RECT OnScreen(const TControl& c)
{
    RECT r = c.GetBoundsRect();
    MapWindowPoints(c.GetParent()->GetHandle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
        std::to_string(r.bottom - r.top);
}

class Accessibility : public ShownMainWindow {
protected:
    std::string Main() const { return Hex(Form->GetHandle()); }
};

// The time is spread over three labels. Joined, they give the text that the tree reports as the
// value of one object, "Elapsed time".
AnsiString TimeShown(const TFormMain& f)
{
    return f.LabelMins->GetCaption() + f.LabelSecs->GetCaption() + f.LabelMilli->GetCaption();
}

}

TEST_F(Accessibility, TheMainWindowIsATreeOfNamedTextsAndButtonsWhereTheControlsAre)
{
    TFormMain& f = *Form;
    const std::vector<Node> tree = Tree(f.GetHandle());
    // The window itself and seven children. The assertion ends the test before a shorter tree is
    // indexed.
    ASSERT_EQ(tree.size(), 8u);
    EXPECT_EQ(tree[0].Role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(tree[0].Name, f.GetCaption());
    RECT client;
    GetClientRect(f.GetHandle(), &client);
    MapWindowPoints(f.GetHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(SameRect(tree[0].Bounds, client)) << Rect(tree[0].Bounds);

    RECT time;
    const RECT mins = OnScreen(*f.LabelMins), milli = OnScreen(*f.LabelMilli);
    // The minutes and milli labels are the two ends of the time, so the union of their rectangles
    // is what the single time object must report.
    UnionRect(&time, &mins, &milli);
    struct Expected {
        long Role;
        const char* Name;
        const char* Value;
        RECT Bounds;
        const char* Action;
    };
    const Expected expected[] = {
        {ROLE_SYSTEM_STATICTEXT, "Elapsed time", "000:00.00", time, ""},
        {ROLE_SYSTEM_STATICTEXT, "Lap 1", "000:00.00", OnScreen(*f.LabelLap1), ""},
        {ROLE_SYSTEM_STATICTEXT, "Lap 2", "000:00.00", OnScreen(*f.LabelLap2), ""},
        {ROLE_SYSTEM_STATICTEXT, "Lap 3", "000:00.00", OnScreen(*f.LabelLap3), ""},
        {ROLE_SYSTEM_PUSHBUTTON, "Start", "", OnScreen(*f.ButtonStart), "Press"},
        {ROLE_SYSTEM_PUSHBUTTON, "Clear", "", OnScreen(*f.ButtonLap), "Press"},
        {ROLE_SYSTEM_PUSHBUTTON, "About", "", OnScreen(*f.ButtonAbout), "Press"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        // The window takes place 0, so the expected row i is node i + 1, and the child's id is
        // that same number: Start, in row 4, is node 5 with id 5.
        const Node& n = tree[i + 1];
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(n.Id, long(i + 1));
        EXPECT_EQ(n.Role, e.Role);
        EXPECT_EQ(n.Name, e.Name);
        EXPECT_EQ(n.Value, e.Value);
        EXPECT_TRUE(SameRect(n.Bounds, e.Bounds)) << Rect(n.Bounds) << " against " << Rect(e.Bounds);
        EXPECT_EQ(n.Action, e.Action);
        EXPECT_EQ(n.State & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE), 0);
    }
    // The buttons have their design sizes at the window's scale.
    const int dpi = f.GetDpi();
    for (const Node* n : {&tree[5], &tree[6]}) {
        EXPECT_EQ(n->Bounds.right - n->Bounds.left, ScaleToDpi(67, dpi)) << n->Name;
        EXPECT_EQ(n->Bounds.bottom - n->Bounds.top, ScaleToDpi(24, dpi)) << n->Name;
    }
    EXPECT_EQ(tree[7].Bounds.right - tree[7].Bounds.left, ScaleToDpi(24, dpi));
}

TEST_F(Accessibility, AHitTestFindsTheControlUnderThePoint)
{
    TFormMain& f = *Form;
    struct Case {
        const TControl* Control;
        const char* Name;
    };
    const Case cases[] = {{f.LabelMins, "Elapsed time"}, {f.LabelMilli, "Elapsed time"}, {f.LabelLap1, "Lap 1"},
                          {f.LabelLap3, "Lap 3"},        {f.ButtonStart, "Start"},       {f.ButtonLap, "Clear"},
                          {f.ButtonAbout, "About"}};
    std::string points;
    for (const Case& c : cases) {
        const RECT r = OnScreen(*c.Control);
        // Takes the middle of each control: edges 10 and 77 give 43. The points go to one client
        // as one argument string, and it answers with a line for each in the same order.
        points += " " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
    }
    // A point on the panel between the buttons and the laps: the window's client itself.
    const RECT panel = OnScreen(*f.IPanel2);
    points += " " + std::to_string(panel.left + 2) + " " + std::to_string(panel.top + 2);
    const std::vector<std::string> hits = Ask("hit" + points);
    ASSERT_EQ(hits.size(), std::size(cases) + 1);
    // A hit reads "id|name", so field 1 is the name. The minutes and milli labels must both lead
    // to the one time object.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Split(hits[i])[1], cases[i].Name) << hits[i];
    // Id 0 stands for the window itself, where no child lies under the point.
    EXPECT_EQ(hits.back(), "0|" + f.GetCaption());
}

TEST_F(Accessibility, DefaultActionsDoWhatClicksDo)
{
    TFormMain& f = *Form;
    // Kept from before the first start, to show at the end that a reset leaves the zero time in
    // the title and does not bring this text back.
    const AnsiString product = Application->GetTitle();
    Ask("do " + Main() + " Start");
    // The caption is waited for, so the test does not depend on the click having run by the time
    // the client ended.
    ASSERT_TRUE(WaitFor([&] { return f.ButtonStart->GetCaption() == "Stop"; }));
    EXPECT_EQ(f.ButtonLap->GetCaption(), "Lap");
    // Lets a whole second pass before the lap is taken. A lap at zero would read "000:00.00" like
    // an empty slot, and the wait for Lap 3 below could not tell them apart.
    ASSERT_TRUE(WaitFor([&] { return Application->GetTitle() == AnsiString("000:01.00") + TitleSuffix; }));

    // The client finds a button by its present name, which follows the caption: the second button
    // is "Clear" at first, "Lap" while running and "Reset" once stopped.
    Ask("do " + Main() + " Lap");
    ASSERT_TRUE(WaitFor([&] { return f.LabelLap3->GetCaption() != "000:00.00"; }));
    const std::vector<Node> running = Tree(f.GetHandle());
    ASSERT_EQ(running.size(), 8u);
    EXPECT_EQ(running[4].Value, f.LabelLap3->GetCaption());
    EXPECT_EQ(running[5].Name, "Stop");
    EXPECT_EQ(running[6].Name, "Lap");

    Ask("do " + Main() + " Stop");
    ASSERT_TRUE(WaitFor([&] { return f.ButtonStart->GetCaption() == "Start"; }));
    EXPECT_EQ(f.ButtonLap->GetCaption(), "Reset");
    EXPECT_FALSE(MainStopwatch.GetRunning());
    // Read only after the stop has been seen, as the labels go on changing until then. Title and
    // tree must both agree with this final time.
    const AnsiString stopped = TimeShown(f);
    EXPECT_EQ(Application->GetTitle(), stopped + TitleSuffix);
    EXPECT_EQ(Tree(f.GetHandle())[1].Value, stopped);

    Ask("do " + Main() + " Reset");
    ASSERT_TRUE(WaitFor([&] { return TimeShown(f) == "000:00.00"; }));
    EXPECT_EQ(f.LabelLap3->GetCaption(), "000:00.00");
    EXPECT_EQ(Application->GetTitle(), AnsiString("000:00.00") + TitleSuffix);
    EXPECT_NE(product, Application->GetTitle());
}

TEST_F(Accessibility, TheAboutBoxNamesEverythingItsLinkJumpsAndFinishedClosesIt)
{
    struct ShellCall {
        std::string Operation, Target;
    };
    // ShellOpen takes a plain function, so the lambda below can capture nothing and needs a static
    // to record into. A static outlives the test, hence the clear() for repeated runs.
    static std::vector<ShellCall> calls;
    calls.clear();
    // Records the call instead of opening a browser. ShellExecute reports success with a value
    // above 32, so 33 reads as success.
    TFormAboutZal::ShellOpen = [](HWND, LPCSTR operation, LPCSTR target, LPCSTR, LPCSTR, INT) {
        calls.push_back({operation, target});
        return reinterpret_cast<HINSTANCE>(INT_PTR(33));
    };
    std::vector<Node> tree;
    bool finished = false;
    // Set up before the About action, because this body has to run while the box is open. A failed
    // ASSERT in here leaves only the lambda; finished then stays false and is reported after the
    // box has closed.
    DuringAboutBox during([&] {
        TFormAboutZal& d = *FormAboutZal;
        const std::string box = Hex(d.GetHandle());
        tree = Tree(d.GetHandle());
        // The main window is disabled behind the modal box: its buttons are unavailable, as to a click.
        const std::vector<Node> behind = Tree(Form->GetHandle());
        ASSERT_EQ(behind.size(), 8u);
        EXPECT_NE(behind[5].State & STATE_SYSTEM_UNAVAILABLE, 0);
        // Start must be refused here, so the client is run directly: Ask would fail the test on
        // the exit code that is wanted.
        Client refused("do " + Main() + " Start");
        EXPECT_NE(refused.Finish(), 0);

        const AnsiString web = d.LabelWebAddress->GetCaption();
        Ask("do " + box + " " + web);
        ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
        EXPECT_EQ(calls[0].Operation, "open");
        EXPECT_EQ(calls[0].Target, web);
        // The tree is read again because the first copy was taken before the jump; only now does
        // the link count as visited.
        const std::vector<Node> after = Tree(d.GetHandle());
        const auto link = std::find_if(after.begin(), after.end(), [&](const Node& n) { return n.Name == web; });
        ASSERT_NE(link, after.end());
        EXPECT_NE(link->State & STATE_SYSTEM_TRAVERSED, 0);

        Ask("do " + box + " Finished");
        finished = WaitFor([&] { return d.GetModalResult() == mrOk; });
    });
    Ask("do " + Main() + " About");
    ASSERT_TRUE(WaitFor([&] { return during.Showings() == 1 && !AboutBoxShown(); }));
    // ShellOpen is static and would keep the recording function after this test, so the real one
    // is put back.
    TFormAboutZal::ShellOpen = &ShellExecuteA;
    EXPECT_TRUE(finished) << "Finished's default action ends the modal run";
    EXPECT_EQ(calls.size(), 1u);

    // The main window's about box has no message: an empty text has no object.
    TFormAboutZal& d = *FormAboutZal;
    ASSERT_EQ(d.LabelMessage->GetCaption(), "");
    // The box, nine texts and links, and Finished make 11; an object for the empty message would
    // make 12.
    ASSERT_EQ(tree.size(), 11u);
    EXPECT_EQ(tree[0].Name, d.LabelTitle->GetCaption());
    const struct {
        long Role;
        const TLabel* Label;
    } texts[] = {{ROLE_SYSTEM_STATICTEXT, d.LabelTitle},     {ROLE_SYSTEM_STATICTEXT, d.LabelTitleBuild},
                 {ROLE_SYSTEM_STATICTEXT, d.LabelCopyright}, {ROLE_SYSTEM_STATICTEXT, d.LabelBy},
                 {ROLE_SYSTEM_STATICTEXT, d.LabelNames},     {ROLE_SYSTEM_STATICTEXT, d.LabelEmail},
                 {ROLE_SYSTEM_LINK, d.LabelEmailAddress},    {ROLE_SYSTEM_STATICTEXT, d.LabelWeb},
                 {ROLE_SYSTEM_LINK, d.LabelWebAddress}};
    // The table is in tree order, one place behind it because the box itself is node 0.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i].Label->Name);
        EXPECT_EQ(tree[i + 1].Role, texts[i].Role);
        EXPECT_EQ(tree[i + 1].Name, texts[i].Label->GetCaption());
        EXPECT_EQ(tree[i + 1].Action, texts[i].Role == ROLE_SYSTEM_LINK ? "Jump" : "");
    }
    EXPECT_EQ(tree[10].Role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(tree[10].Name, "Finished");
    EXPECT_EQ(tree[10].Action, "Press");
}

TEST_F(Accessibility, AnObjectHeldPastItsControlOrItsFormAnswersWithAnError)
{
    TComponentPtr<TForm> form(new TForm(nullptr));
    form->SetCaption("Held");
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetCaption("gone soon");
    form->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(form->GetHandle()) != FALSE; }));
    const std::string hwnd = Hex(form->GetHandle());

    // The label goes: the form answers for itself, and its old child is no more.
    Client control("hold " + hwnd + " ZentrikHeldControl");
    // The label may go only once the client holds the object; freed earlier, it would never have
    // been held.
    ASSERT_TRUE(WaitFor([&] { return control.Printed("held"); }, std::chrono::seconds(30)));
    TComponent::Free(label);
    // CreateEvent opens the event if the client has already made it. It is a manual-reset event,
    // so it stays set even if the client starts to wait later. The handle is closed only after the
    // client's end, which keeps the event alive until then.
    const HANDLE controlGone = CreateEventA(nullptr, TRUE, FALSE, "ZentrikHeldControl");
    SetEvent(controlGone);
    EXPECT_EQ(control.Finish(), 0);
    CloseHandle(controlGone);
    // The first two calls, to the form itself, succeed with 0; the two about the lost child give
    // E_INVALIDARG.
    EXPECT_EQ(control.Lines().back(), "0|0|80070057|80070057");

    // The form goes: every call is refused, none reaches freed memory.
    Client whole("hold " + hwnd + " ZentrikHeldForm");
    ASSERT_TRUE(WaitFor([&] { return whole.Printed("held"); }, std::chrono::seconds(30)));
    form.reset();
    const HANDLE formGone = CreateEventA(nullptr, TRUE, FALSE, "ZentrikHeldForm");
    SetEvent(formGone);
    EXPECT_EQ(whole.Finish(), 0);
    CloseHandle(formGone);
    // CO_E_OBJNOTCONNECTED four times: with its form gone, the object is cut off from the client,
    // the form's own answers included.
    EXPECT_EQ(whole.Lines().back(), "800401fd|800401fd|800401fd|800401fd");
}

TEST_F(Accessibility, ClientsHearOfEachChangeAndOfTheRunningTimeOnceASecond)
{
    TFormMain& f = *Form;
    Client events("events " + Main() + " ZentrikEventsSeen");
    // Events raised before the client has hooked them would be missed and the counts below would
    // fall short, so nothing is started until then.
    ASSERT_TRUE(WaitFor([&] { return events.Printed("hooked"); }, std::chrono::seconds(30)));
    const ULONGLONG started = GetTickCount64();
    Ask("do " + Main() + " Start");
    // Three full seconds of running give the time at least the three reports demanded below.
    ASSERT_TRUE(WaitFor([&] { return Application->GetTitle() == AnsiString("000:03.00") + TitleSuffix; }));
    Ask("do " + Main() + " Lap");
    ASSERT_TRUE(WaitFor([&] { return f.LabelLap3->GetCaption() != "000:00.00"; }));
    const AnsiString lap = f.LabelLap3->GetCaption();
    Ask("do " + Main() + " Stop");
    ASSERT_TRUE(WaitFor([&] { return f.ButtonStart->GetCaption() == "Start"; }));
    const double seconds = double(GetTickCount64() - started) / 1000;
    const AnsiString stopped = TimeShown(f);
    // The stopped time reaches the client within two seconds of the last value it was told.
    EXPECT_TRUE(WaitFor([&] { return events.Printed("value|1|Elapsed time|" + stopped); }));
    EXPECT_TRUE(WaitFor([&] { return events.Printed("name|6|Reset|"); }));
    // Tells the client to stop listening, and only after both late events were seen; its lines are
    // then complete for counting.
    const HANDLE seen = CreateEventA(nullptr, TRUE, FALSE, "ZentrikEventsSeen");
    SetEvent(seen);
    EXPECT_EQ(events.Finish(), 0);
    CloseHandle(seen);

    const std::vector<std::string> lines = events.Lines();
    // Counts the lines that begin with the prefix. The closing "|" keeps id 5 from matching an id
    // such as 50.
    const auto count = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    };
    EXPECT_EQ(count("name|5|"), 2) << "Start's caption: Stop, then Start";
    EXPECT_EQ(count("name|6|"), 2) << "Clear's caption: Lap, then Reset";
    EXPECT_EQ(count("value|4|"), 1) << "the lap taken";
    EXPECT_TRUE(events.Printed("value|4|Lap 3|" + lap));
    EXPECT_EQ(count("value|2|") + count("value|3|"), 0) << "the older slots held the zero they showed";
    // About 50 ticks a second changed the time; a client hears of it once a second at most.
    const auto time = count("value|1|");
    EXPECT_GE(time, 3);
    // Whole seconds plus two leave room for a report at the start and one for the stopped time:
    // 3.4 s allows up to 5.
    EXPECT_LE(time, long(seconds) + 2) << seconds << " s running";
    // The title that follows the time is Application's; the window, id 0, and About, id 7, keep
    // their names and must raise nothing.
    EXPECT_EQ(count("name|0|") + count("name|7|"), 0);
}
