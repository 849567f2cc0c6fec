// Forms and layouts: malformed layouts name their line, the main window's loaded geometry,
// anchors and auto-size, exceptions in handlers, modal runs that keep timers ticking.
#include "app/Unitmain.h"
#include "platform/FormLoader.h"
#include "support/Mouse.h"
#include "support/OwnedRegistryKey.h"
#include "support/TitledForm.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

// Checks the form library through forms built from layout text, and the program's main window as
// it is built. The layout tests hand a text to a small test form, which binds one field and one
// handler before loading it, and expect either a working form or an error giving source, line and
// cause. The application tests replace the message box with a hook, so that errors thrown in
// handlers are recorded instead of stopping the run. The form tests drive modal runs from timer
// ticks and posted messages, because ShowModal does not return until the run ends. The hook
// belongs to the one Application object, so a test that sets it must clear it before its locals
// go.
inline bool operator==(const RECT& a, const RECT& b)
{
    // RECT has no comparison of its own. EXPECT_EQ finds this one by looking in RECT's namespace,
    // the global one, so it would not be found inside the unnamed namespace below.
    return EqualRect(&a, &b) != FALSE;
}

namespace {
// A form built from layout text given to it, with one label field and one handler.
class TTestForm : public TForm {
public:
    // An error in the layout leaves this constructor as an exception, so a caller gets either a
    // fully bound form or none.
    TTestForm(TComponent* Owner, const AnsiString& text) : TForm(Owner)
    {
        // Must come before LoadLayout, which refuses a class that is not registered. Each form
        // built registers the same four again.
        RegisterClasses({&TLabel::ClassInfo(), &TIPanel::ClassInfo(), &TImage::ClassInfo(), &TBevel::ClassInfo()});
        TFormBinding binding("TTestForm");
        // A bound field makes its component compulsory. A layout without a Label1 is refused,
        // which is why even the smallest layouts meant to load contain one.
        binding.Field("Label1", Label1).Handler("LabelClick", this, &TTestForm::LabelClick);
        LoadLayout(binding, text, "TESTFORM");
    }
    void LabelClick(TObject*)
    {
        // Counted before the throw, so a click whose handler fails still shows in Clicks.
        ++Clicks;
        if (Throw)
            throw Exception("Label handler failed");
    }

    // The initial null is set before the constructor's body runs, so it does not overwrite what
    // LoadLayout binds.
    TLabel* Label1 = nullptr;
    int Clicks = 0;
    bool Throw = false;
};

// The panel fills the client area, so widening the form widens the panel and moves the label
// anchored to its right edge.
const char GoodLayout[] = R"(object TestForm: TTestForm
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object Panel: TIPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    Align = alClient
    object Label1: TLabel
      Left = 150
      Top = 10
      Caption = 'Click'
      Anchors = [akTop, akRight]
      OnClick = LabelClick
    end
  end
end
)";

// Captures what ShowException would put in its message box.
struct ExceptionCapture {
    std::vector<AnsiString> Messages;
    ExceptionCapture()
    {
        // The hook keeps a pointer to this object, so the capture must stay where it was made. The
        // second argument is dropped.
        Application->MessageBoxHook = [this](const AnsiString& text, const AnsiString&) { Messages.push_back(text); };
    }
    // Clears the hook rather than putting back an earlier one, so captures must not be nested.
    ~ExceptionCapture() { Application->MessageBoxHook = nullptr; }
};
}

// One faulty layout and the error expected for it. What only labels a failure; Detail is a piece
// of text the message must contain.
struct BadLayout {
    const char* What;
    const char* Text;
    int Line;
    const char* Detail;
};

class MalformedLayout : public testing::TestWithParam<BadLayout> {};

// Building the form is the whole action: the constructor must throw, and reaching the line after
// it is the failure.
TEST_P(MalformedLayout, RaisesNamingTheSourceAndLine)
{
    const BadLayout c = GetParam();
    try {
        TTestForm form(nullptr, c.Text);
        FAIL() << c.What << " was accepted";
    } catch (const Exception& e) {
        const AnsiString expected = "Layout TESTFORM, line " + std::to_string(c.Line) + ":";
        EXPECT_NE(e.Message.find(expected), AnsiString::npos) << e.Message;
        EXPECT_NE(e.Message.find(c.Detail), AnsiString::npos) << e.Message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLayout,
    testing::Values(
        BadLayout{"unknown class", "object TestForm: TTestForm\n  object Label1: TLable\n  end\nend\n", 2, "TLable"},
        BadLayout{"unknown property",
                  "object TestForm: TTestForm\n  object Label1: TLabel\n    Colour = clRed\n  end\nend\n", 3, "Colour"},
        BadLayout{"bad enumeration value",
                  "object TestForm: TTestForm\n  object Label1: TLabel\n\n    Align = alMiddle\n  end\nend\n", 4,
                  "alMiddle"},
        BadLayout{"number where a string belongs",
                  "object TestForm: TTestForm\n  object Label1: TLabel\n    Caption = 12\n  end\nend\n", 3, "Caption"},
        BadLayout{"unknown handler",
                  "object TestForm: TTestForm\n  object Label1: TLabel\n    OnClick = LabelClicked\n  end\nend\n", 3,
                  "LabelClicked"},
        BadLayout{"missing bitmap resource",
                  "object TestForm: TTestForm\n  object Label1: TLabel\n  end\n  object P: TIPanel\n    Bitmap = "
                  "NO_SUCH_BITMAP\n  end\nend\n",
                  5, "Bitmap"},
        BadLayout{"line without '='", "object TestForm: TTestForm\n  Caption 'x'\nend\n", 2, "Property = value"},
        BadLayout{"string not closed", "object TestForm: TTestForm\n  Caption = 'x\nend\n", 2, "string"},
        BadLayout{"missing end", "object TestForm: TTestForm\n  object Label1: TLabel\n  end\n", 3, "end"},
        BadLayout{"wrong root class", "object TestForm: TOtherForm\nend\n", 1, "TOtherForm"},
        BadLayout{"field without its component", "object TestForm: TTestForm\nend\n", 1, "Label1"},
        BadLayout{
            "children in a label",
            "object TestForm: TTestForm\n  object Label1: TLabel\n    object Inner: TLabel\n    end\n  end\nend\n", 3,
            "Label1"}));

namespace {
// A class of the test's own, which no form registers.
class TUnregistered : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // The description is made on the first call and lives until the program ends, so its address
    // can be handed to RegisterClasses. Making it does not register the class.
    static const TClassInfo& ClassInfo()
    {
        static const TClassInfo info(
            "TUnregistered", [](TComponent* owner) { return new TUnregistered(owner); },
            [](TClassInfo& i) { AddControlProperties(i); });
        return info;
    }
};
}

TEST(Layout, KnowsAClassOnlyOnceItIsRegistered)
{
    const char text[] = "object TestForm: TTestForm\n  object Label1: TLabel\n  end\n"
                        "  object Extra: TUnregistered\n  end\nend\n";
    TUnregistered::ClassInfo();  // made and linked, not registered
    try {
        TTestForm form(nullptr, text);
        FAIL() << "a layout made a class that is not registered";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("line 4: unknown class 'TUnregistered'"), AnsiString::npos) << e.Message;
    }
    // The same text is loaded again, so registration is the one thing that differs between the two
    // halves. It is not undone here, so the refusal has to be checked first.
    RegisterClasses({&TUnregistered::ClassInfo()});
    TTestForm form(nullptr, text);
    EXPECT_NE(dynamic_cast<TUnregistered*>(form.FindComponent("Extra")), nullptr);
}

TEST(Layout, BindsFieldsAndHandlersAndKeepsRightAnchorsAtTheirDistance)
{
    TTestForm form(nullptr, GoodLayout);
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->GetCaption(), "Click");
    EXPECT_EQ(form.GetClientWidth(), 200);
    // The client area grows by 30, from 200 to 230, and the label keeps its distance from the
    // right edge: 150 + 30 = 180.
    form.SetClientWidth(230);
    EXPECT_EQ(form.Label1->GetLeft(), 180);
    // Calls the control directly, with no mouse message, so this checks the handler's binding
    // alone.
    form.Label1->Click();
    EXPECT_EQ(form.Clicks, 1);
}

TEST(Layout, AutoSizedPanelFitsItsImageAndImagePictureIsMadeAtTheControlsSize)
{
    const char text[] = R"(object TestForm: TTestForm
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object Label1: TLabel
    Left = 10
    Top = 10
    Width = 100
    Height = 58
    AutoSize = False
    WordWrap = True
    Layout = tlCenter
    Caption = 'A message long enough to wrap onto more than one line of the label'
  end
  object Frame: TIPanel
    Left = 100
    Top = 8
    Width = 89
    Height = 89
    AutoSize = True
    BevelOuter = tipLowered
    object Anim: TImage
      Left = 1
      Top = 1
      Width = 87
      Height = 87
    end
  end
  object Line: TBevel
    Left = 0
    Top = 120
    Width = 50
    Height = 9
    Shape = bsTopLine
  end
end
)";
    TTestForm form(nullptr, text);
    auto* frame = dynamic_cast<TIPanel*>(form.FindComponent("Frame"));
    auto* anim = dynamic_cast<TImage*>(form.FindComponent("Anim"));
    ASSERT_TRUE(frame && anim);
    // The image's 87 pixels plus one pixel of bevel on each side make 89.
    EXPECT_EQ(frame->GetWidth(), 89);
    EXPECT_EQ(frame->GetHeight(), 89);
    // The panel must follow its child at once: 97 + 2 = 99.
    anim->SetWidth(97);
    EXPECT_EQ(frame->GetWidth(), 99);
    // Back to 87, because the picture made below takes the image's size at that moment.
    anim->SetWidth(87);

    EXPECT_TRUE(anim->GetPicture().Empty());
    // Asking for the canvas is what creates the picture. The colour set here is of no account.
    anim->GetPictureCanvas().Brush.Color = clBlack;
    EXPECT_EQ(anim->GetPicture().GetWidth(), 87);
    EXPECT_EQ(anim->GetPicture().GetHeight(), 87);

    EXPECT_EQ(form.Label1->GetWidth(), 100);  // no auto-size: the box stays
    EXPECT_EQ(form.Label1->GetHeight(), 58);
}

TEST(MainWindowLayout, HasTheDesignedGeometryFontsAndFrame)
{
    // An empty product key: no first-start about box and no remembered position.
    OwnedRegistryKey productKey(OwnedRegistryKey::ProductKey);  // outlives the window, which saves into it
    ASSERT_TRUE(OwnedRegistryKey::CreateKey(productKey.Path()));
    // The key must exist before this line, since the form looks for its settings while it is being
    // built.
    auto form = TComponentPtr<TFormMain>(new TFormMain(nullptr));
    RECT client;
    GetClientRect(form->GetHandle(), &client);
    EXPECT_EQ(client, (RECT{0, 0, 172, 90}));
    // The outer panel covers the client area, and the two inner ones stack inside its one-pixel
    // bevel: heights of 56 and 32 plus 2 give 90.
    EXPECT_EQ(form->IPanel1->GetBoundsRect(), (RECT{0, 0, 172, 90}));
    EXPECT_EQ(form->IPanel2->GetBoundsRect(), (RECT{1, 1, 171, 57}));
    EXPECT_EQ(form->IPanel3->GetBoundsRect(), (RECT{1, 57, 171, 89}));
    EXPECT_EQ(form->ButtonStart->GetBoundsRect(), (RECT{5, 4, 72, 28}));
    EXPECT_EQ(form->ButtonLap->GetBoundsRect(), (RECT{73, 4, 140, 28}));
    EXPECT_EQ(form->ButtonAbout->GetBoundsRect(), (RECT{141, 4, 165, 28}));
    // The bitmap holds two glyphs side by side, so each is 16 pixels wide.
    EXPECT_EQ(form->ButtonAbout->GetGlyph().GetWidth(), 32);
    EXPECT_EQ(form->ButtonAbout->GetNumGlyphs(), 2);
    EXPECT_EQ(form->IPanel2->GetBitmap().GetWidth(), 400);
    EXPECT_EQ(form->IPanel3->GetBitmap().GetWidth(), 200);
    EXPECT_EQ(form->IPanel2->GetImageStyle(), ipTile);
    EXPECT_EQ(form->IPanel1->GetOuterBorderStyle(), tipLowered);

    const struct {
        TLabel* Label;
        // A negative height asks GDI for the height of the characters, without the internal
        // leading that a positive one includes.
        int Left, Top, FontHeight;
        const char* Caption;
    } labels[] = {
        {form->LabelLap1, 4, 40, -11, "000:00.00"},   {form->LabelLap2, 60, 40, -11, "000:00.00"},
        {form->LabelLap3, 116, 40, -11, "000:00.00"}, {form->LabelMins, 12, 4, -32, "000:"},
        {form->LabelSecs, 76, 4, -32, "00."},         {form->LabelMilli, 120, 4, -32, "00"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(l.Label->GetParent(), form->IPanel2) << l.Caption;
        EXPECT_EQ(l.Label->GetLeft(), l.Left) << l.Caption;
        EXPECT_EQ(l.Label->GetTop(), l.Top) << l.Caption;
        EXPECT_EQ(l.Label->GetFont().GetHeight(), l.FontHeight) << l.Caption;
        EXPECT_EQ(l.Label->GetFont().GetColor(), clBlack) << l.Caption;
        // The labels lie on a panel tiled with a bitmap, which an opaque label would cover with a
        // plain box.
        EXPECT_TRUE(l.Label->GetTransparent());
        EXPECT_EQ(l.Label->GetCaption(), l.Caption);
        EXPECT_GT(l.Label->GetWidth(), 0);
    }
    // Compares the whole set of styles, so bold together with another style would fail.
    EXPECT_EQ(form->ButtonStart->GetFont().GetStyle(), TFontStyles(fsBold));
    EXPECT_EQ(form->ButtonStart->GetFont().GetHeight(), -13);
    EXPECT_EQ(form->ButtonStart->GetCaption(), "Start");
    EXPECT_EQ(form->ButtonLap->GetCaption(), "Clear");
    EXPECT_TRUE(form->Timer->GetEnabled());
    EXPECT_EQ(form->Timer->GetInterval(), 20u);

    const auto style = DWORD(GetWindowLongPtrA(form->GetHandle(), GWL_STYLE));
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(IsWindowVisible(form->GetHandle()));  // only Show or Run shows it
    EXPECT_EQ(GetWindow(form->GetHandle(), GW_OWNER), Application->GetHandle());
    EXPECT_EQ(form->GetPosition(), poScreenCenter);
    EXPECT_NE(SendMessageA(form->GetHandle(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST(Application, ExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    // Has to be in place before the first click, or the error would open a real message box and
    // the test would wait on it. Declared first, it also outlives the form.
    ExceptionCapture shown;
    TTestForm form(nullptr, GoodLayout);
    form.Throw = true;
    form.Show();
    // The click goes to the panel's window at a point over the label. The label's position is
    // relative to the panel, so it serves as the panel's coordinates.
    const HWND panel = dynamic_cast<TWinControl*>(form.FindComponent("Panel"))->GetHandle();
    const int x = form.Label1->GetLeft() + 2;
    const int y = form.Label1->GetTop() + 2;
    ClickAt(panel, x, y);
    // The second click shows that the first failure did not stop input from reaching the handler.
    ClickAt(panel, x, y);
    EXPECT_EQ(form.Clicks, 2);
    EXPECT_EQ(shown.Messages, (std::vector<AnsiString>{"Label handler failed", "Label handler failed"}));

    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 1)
            throw Exception("Tick failed");
    };
    // Only the first tick throws, so reaching three proves that the timer goes on after a failure.
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(shown.Messages.back(), "Tick failed");
}

// The hook plays a message box with its own message loop: while the first box is up, the timer's
// handler goes on failing inside it. Those errors must not open boxes on top, but be summed up in
// a single box after it.
TEST(Application, AHandlerThatKeepsFailingOpensOneBoxAtATimeAndTheCountAfterIt)
{
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        throw Exception("Tick failed");
    };
    // A box that stays up while ten more ticks fail, its message loop delivering them.
    std::vector<AnsiString> boxes;
    int open = 0, mostOpen = 0;
    int failedMeanwhile = 0;
    Application->MessageBoxHook = [&](const AnsiString& text, const AnsiString&) {
        boxes.push_back(text);
        // Counts the boxes open at this moment. A box opened from inside another would raise the
        // peak to 2.
        mostOpen = std::max(mostOpen, ++open);
        if (boxes.size() == 1) {
            const int before = ticks;
            // This wait delivers the timer's messages from inside the hook, so the failing handler
            // is entered again while the first box counts as open.
            EXPECT_TRUE(WaitFor([&] { return ticks >= before + 10; }));
            // Stopped before the count is taken, so that no later tick can make the number in the
            // second box differ from it.
            timer.SetEnabled(false);
            // Measured rather than taken as ten, because more ticks may arrive before the wait
            // ends.
            failedMeanwhile = ticks - before;
        }
        --open;
    };
    // Waiting for open to return to 0 as well keeps the checks from running while a box is still
    // up.
    const bool closed = WaitFor([&] { return boxes.size() >= 2 && open == 0; });
    // Cleared before the assertion, which may leave the test early: the hook refers to locals of
    // this function.
    Application->MessageBoxHook = nullptr;
    ASSERT_TRUE(closed);
    EXPECT_EQ(mostOpen, 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Tick failed");
    EXPECT_EQ(boxes[1],
              "Tick failed\n\n(The last of " + std::to_string(failedMeanwhile) +
                  " errors that came while the previous message was shown.)");
}

TEST(Application, ErrorsThatComeWhileTheCountBoxIsUpAreShownWithTheirNumberAfterIt)
{
    // Each box's message loop may deliver failing handlers: one fails under the first box, two
    // under the count box that follows it, none under the last.
    std::vector<AnsiString> boxes;
    Application->MessageBoxHook = [&](const AnsiString& text, const AnsiString&) {
        boxes.push_back(text);
        // Raised from within the box, the error is held back and this call returns without opening
        // another. The hook sees it once the first box has closed.
        if (boxes.size() == 1)
            Application->ShowException(Exception("Second"));
        if (boxes.size() == 2) {
            Application->ShowException(Exception("Third"));
            Application->ShowException(Exception("Fourth"));
        }
    };
    Application->ShowException(Exception("First"));
    Application->MessageBoxHook = nullptr;
    // Three boxes for four errors. Second came alone, so its note has no number. Third and Fourth
    // came under the second box, so just the later text appears, with a count of 2.
    const std::vector<AnsiString> expected = {
        "First", "Second\n\n(It came while the previous message was shown.)",
        "Fourth\n\n(The last of 2 errors that came while the previous message was shown.)"};
    EXPECT_EQ(boxes, expected);
}

// Three runs of the same dialog, each ended from a timer's handler: by a result, by closing the
// window, and after a refused second run. That the handler runs at all shows that timers tick
// during a modal run.
TEST(Form, ShowModalDisablesTheOthersKeepsTimersTickingAndReturnsTheResult)
{
    TTestForm owner(nullptr, GoodLayout);
    owner.Show();
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsNone);
    int shows = 0, hides = 0;
    dialog.OnShow = [&](TObject*) { ++shows; };
    dialog.OnHide = [&](TObject*) { ++hides; };

    TTimer behind(nullptr);
    behind.SetInterval(10);
    int ticks = 0;
    bool ownerEnabledDuringRun = true;
    behind.OnTimer = [&](TObject*) {
        // Ticks that come while the dialog is hidden are not counted, so ticks measures the run
        // itself.
        if (!dialog.GetVisible())
            return;
        // Noted from inside the run, because by the time ShowModal returns the owner is enabled
        // again.
        ownerEnabledDuringRun = IsWindowEnabled(owner.GetHandle()) != FALSE;
        if (++ticks == 5)
            dialog.SetModalResult(mrOk);
    };
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    // Exactly 5: once the result is set, the run ends before another tick is counted.
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);

    ticks = 0;
    behind.OnTimer = [&](TObject*) {
        // The count moves only while the dialog is visible. Closing the window without setting a
        // result must give mrCancel.
        if (dialog.GetVisible() && ++ticks == 2)
            SendMessageA(dialog.GetHandle(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);

    // Hidden during its run, the form is still modal: a second run of it is refused.
    bool refused = false;
    behind.OnTimer = [&](TObject*) {
        if (!dialog.GetVisible())
            return;
        // Hiding also makes later ticks return at the top of this handler, so the attempt is made
        // once.
        dialog.Hide();
        try {
            dialog.ShowModal();
        } catch (const Exception&) {
            refused = true;
        }
        // The refused call must leave the outer run intact, so that this result still ends it with
        // mrOk.
        dialog.SetModalResult(mrOk);
    };
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(refused);
}

TEST(Form, KeepsAPlaceWhereItsTitleBarCanBeGrabbedAndMovesItInsideTheNearestWorkAreaElse)
{
    // The main window's frame and client size.
    TitledForm titled(172, 90);
    TForm& form = titled.Form;
    const int w = form.GetWidth(), h = form.GetHeight();
    const int side = titled.Side, barBottom = titled.BarBottom;
    // What is left of the height below the title bar and the client area is the bottom frame,
    // taken to be as thick as the top one.
    const int border = h - barBottom - form.GetClientHeight();  // the frame above the title bar
    // Makes sure the form really has a title bar before positions are worked out from its size.
    ASSERT_GT(barBottom - border, 10);

    const std::vector<RECT> one{{0, 0, 1280, 1024}};
    // The second work area lies to the left of the first, so its x coordinates are negative.
    const std::vector<RECT> two{{0, 0, 1280, 1024}, {-1280, 0, 0, 1024}};
    const struct {
        const char* What;
        // A reference, so both lists must outlive the table.
        const std::vector<RECT>& Areas;
        // A place is kept when the title bar's full height and at least 40 pixels of its width are
        // visible. Starting at 1280 - 40 - side, the bar begins at 1240 and shows 40, so the form
        // stays; one pixel further right it shows 39 and the form moves to 1280 - w. Widths on
        // adjoining monitors add up, so 30 on one and the rest on the other will do. A form that
        // must move goes just far enough to lie inside the nearest area.
        int Left, Top, WantLeft, WantTop;
    } cases[] = {
        {"a corner pixel showing", one, 1279, 1023, 1280 - w, 1024 - h},
        {"a corner of 10 x 14 showing", one, 1270, 1010, 1280 - w, 1024 - h},
        {"the opposite corner pixel showing", one, -177, -114, 0, 0},
        {"the title bar above the screen", one, 300, -60, 300, 0},
        {"the title bar one pixel above", one, 300, -border - 1, 300, 0},
        {"the title bar's top at the screen's", one, 300, -border, 300, -border},
        {"the title bar one pixel below the foot", one, 300, 1025 - barBottom, 300, 1024 - h},
        {"the title bar's foot at the screen's", one, 300, 1024 - barBottom, 300, 1024 - barBottom},
        {"39 pixels of the title bar at the right", one, 1280 - 39 - side, 500, 1280 - w, 500},
        {"40 pixels of the title bar at the right", one, 1280 - 40 - side, 500, 1280 - 40 - side, 500},
        {"39 pixels of the title bar at the left", one, 39 + side - w, 500, 0, 500},
        {"40 pixels of the title bar at the left", one, 40 + side - w, 500, 40 + side - w, 500},
        {"wholly visible", one, 500, 400, 500, 400},
        {"wholly visible in the corner", one, 1280 - w, 1024 - h, 1280 - w, 1024 - h},
        {"on a second monitor to the left", two, -900, 200, -900, 200},
        {"30 pixels of the title bar on one monitor, the rest on the other", two, 30 + side - w, 200, 30 + side - w,
         200},
        {"wholly beyond both monitors", two, -3000, 5000, -1280, 1024 - h},
    };
    for (const auto& c : cases) {
        form.SetBounds(c.Left, c.Top, w, h);
        form.KeepReachable(c.Areas);
        EXPECT_EQ(form.GetLeft(), c.WantLeft) << c.What;
        EXPECT_EQ(form.GetTop(), c.WantTop) << c.What;
        // KeepReachable may move the form but not resize it.
        EXPECT_EQ(form.GetWidth(), w) << c.What;
    }
}

// Destroys a form in three ways. The event must come exactly once, and before the most derived
// destructor has run, while the handler can still use the derived part.
TEST(Form, OnDestroyFiresOnceWhileTheDerivedFormIsWhole)
{
    // A derived form that notes when its own destructor has run.
    struct TNotingForm : TTestForm {
        TNotingForm(TComponent* owner, bool& gone) : TTestForm(owner, GoodLayout), Gone(gone) {}
        // The most derived destructor runs first, so an event sent from a base class's destructor
        // would already find Gone set.
        ~TNotingForm() override { Gone = true; }
        // Refers to a flag outside the form, so that it can be read after the form is destroyed.
        bool& Gone;
    };
    const struct {
        const char* How;
        void (*Destroy)(TComponent* owner, TNotingForm* form);
    } cases[] = {
        {"by its owner", [](TComponent* owner, TNotingForm*) { owner->DestroyComponents(); }},
        {"by Free", [](TComponent*, TNotingForm* form) { TComponent::Free(form); }},
        {"twice prepared",
         [](TComponent*, TNotingForm* form) {
             // Prepares the form by hand ahead of Free. The event must not fire a second time.
             form->BeforeDestruction();
             TComponent::Free(form);
         }},
    };
    for (const auto& c : cases) {
        TComponent owner(nullptr);
        bool gone = false;
        std::vector<bool> goneAtEvent;
        auto* form = new TNotingForm(&owner, gone);
        form->OnDestroy = [&](TObject*) { goneAtEvent.push_back(gone); };
        c.Destroy(&owner, form);
        EXPECT_TRUE(gone) << c.How;
        // One comparison checks both rules: a single element means one event, and its value false
        // means that the derived destructor had not run.
        EXPECT_EQ(goneAtEvent, std::vector<bool>{false}) << c.How;
    }
}

// The program's forms are owned by the application window, which is shown as the task-bar button
// while the program runs: it is what Windows activates when an owned window hides.
struct ApplicationWindowShown {
    // Shown without being activated, so it does not take the focus from the forms under test.
    ApplicationWindowShown() { ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE); }
    ~ApplicationWindowShown() { ShowWindow(Application->GetHandle(), SW_HIDE); }
};

TEST(Form, AfterAModalRunTheWindowActiveBeforeIsActiveAgainAndADisabledOneStaysDisabled)
{
    // Declared first so that it goes last: the window stays shown until the forms below are
    // destroyed.
    ApplicationWindowShown taskBarButton;
    TTestForm owner(nullptr, GoodLayout);
    TTestForm disabledBefore(nullptr, GoodLayout);
    disabledBefore.Show();
    // Disabled before the run, so a ShowModal that enabled every window at its end would be caught
    // by the last check.
    EnableWindow(disabledBefore.GetHandle(), FALSE);
    owner.Show();
    // The active window must be settled before the dialog opens, since that is the one to be
    // restored.
    ASSERT_TRUE(WaitFor([&] { return GetActiveWindow() == owner.GetHandle(); }));

    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsNone);
    // Posted, not sent: the message waits in the queue until the modal run's loop takes it, so the
    // dialog is fully shown before it closes.
    dialog.OnShow = [&](TObject*) { PostMessageA(dialog.GetHandle(), WM_CLOSE, 0, 0); };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(GetActiveWindow(), owner.GetHandle());
    // The active window belongs to this thread, the foreground window to the whole desktop. Both
    // are checked, as another program could take the foreground when the dialog hides.
    EXPECT_EQ(GetForegroundWindow(), owner.GetHandle());
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(disabledBefore.GetHandle()));
}
