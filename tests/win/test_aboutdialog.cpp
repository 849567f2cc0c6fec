// The about dialog under Wine: its layout, the emblem animation pixel for pixel, the timer's
// life while shown, the two links through a recording shell hook, and Finished ending ShowModal.
#include "about/Formaboutzal.h"
#include "support/DrawnArt.h"
#include "support/Mouse.h"
#include "support/Pixels.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {
// The pixels lie row by row, so the index is y times the width plus x. Nothing here checks the
// range: a column one past the right edge would read the first pixel of the next row, so callers
// keep x and y inside the picture.
std::uint32_t PixelAt(const TBitmap& b, int x, int y)
{
    return b.GetPixels()[y * b.GetWidth() + x];
}

// Gives the resource under its name as it is stored, to compare with what the dialog holds at 96
// dpi. Art for another scale comes from DrawnArt instead.
std::unique_ptr<TBitmap> Art(const char* name)
{
    auto b = std::make_unique<TBitmap>();
    b->LoadFromResourceName(name);
    return b;
}

// The same for a resource known by number. A plain literal such as 1000 picks this overload, as it
// does not convert to a pointer; a literal 0 would fit both overloads equally and not compile.
std::unique_ptr<TBitmap> Art(UINT id)
{
    auto b = std::make_unique<TBitmap>();
    b->LoadFromResourceID(id);
    return b;
}

// The strip's frames, and where the dialog shows them: at 96 dpi a 77 x 61 block at (6, 3) of
// the 87 x 87 picture, which otherwise shows the 100 x 100 emblem moved up and left by 6.
constexpr int FrameWidth = 77;
// Nine such frames stand side by side in the strip, which makes it 9 * 77 = 693 pixels wide and 61
// high.
constexpr int FrameHeight = 61;

// Where the animation lies at one scale: the art, the picture's size, the emblem's offset in
// it, the frame's size and the block of the picture it is shown in.
struct AnimAt {
    int Dpi;  // the scale whose drawing of the emblem and the strip it shows
    // Offset is negative because the emblem is larger than the picture: with -6, picture pixel (0,
    // 0) shows emblem pixel (6, 6), and pixel (86, 86) shows (92, 92), still inside the 100 x 100
    // art.
    int Picture, Offset, FrameWidth, FrameHeight, BlockLeft, BlockTop;
};
// The animated block covers columns 6 to 82 and rows 3 to 63 of the picture, which are the bounds
// AnimDestRect has to hold at this scale.
constexpr AnimAt At96{96, 87, -6, FrameWidth, FrameHeight, 6, 3};

// Counts the pixels of ImageZalAnim's picture that differ from the still emblem with frame
// `frame` of the strip in its block (frame -1: the still emblem alone), and names the first.
::testing::AssertionResult ShowsFrame(const TBitmap& picture, int frame, const AnimAt& at = At96)
{
    // The reference is put together from the art drawn for the scale, not from the dialog's own
    // source pictures, so a dialog that holds art for the wrong scale is found out too.
    const auto emblem = DrawnArt("EMBLEM", at.Dpi);
    const auto strip = DrawnArt("EMBLEM_STRIP", at.Dpi);
    // The size is settled before any pixel is read, since the loops below run to at.Picture and
    // would index outside a smaller picture.
    if (picture.GetWidth() != at.Picture || picture.GetHeight() != at.Picture)
        return ::testing::AssertionFailure() << "picture is " << picture.GetWidth() << " x " << picture.GetHeight();
    int wrong = 0;
    std::string first;
    for (int y = 0; y < at.Picture; ++y)
        for (int x = 0; x < at.Picture; ++x) {
            // Frame -1 makes this false everywhere, so that the whole picture is compared with the
            // emblem.
            const bool inBlock = frame >= 0 && x >= at.BlockLeft && x < at.BlockLeft + at.FrameWidth &&
                y >= at.BlockTop && y < at.BlockTop + at.FrameHeight;
            // Inside the block the strip is read from the frame's own left edge. For frame 2 at 96
            // dpi, picture pixel (10, 5) is compared with strip pixel (77 * 2 + 10 - 6, 5 - 3),
            // that is (158, 2).
            const std::uint32_t want = inBlock
                ? PixelAt(*strip, at.FrameWidth * frame + x - at.BlockLeft, y - at.BlockTop)
                : PixelAt(*emblem, x - at.Offset, y - at.Offset);
            // The count rises at each differing pixel, but its old value is 0 just once, so the
            // text names the topmost differing pixel, the leftmost one in its row.
            if (PixelAt(picture, x, y) != want && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ from frame " << frame << ", first at " << first;
}

// What the links asked the shell for, with both link colours at the moment of the call.
struct ShellCall {
    HWND Window;
    std::string Operation;
    std::string Target;
    // Kept as a flag for a null pointer, which an empty text would not satisfy.
    bool NoParameters;
    bool NoDirectory;
    int Show;
    // Both colours are copied during the call. Read after the click, they could not tell whether
    // the link was recoloured before or after the shell was asked.
    TColor EmailColour;
    TColor WebColour;
};
// The hook is a plain function with no argument for a context, so the calls and the dialog it
// reads are kept at file level. SetUp renews both for each test.
std::vector<ShellCall> ShellCalls;
TFormAboutZal* ShellDialog = nullptr;

// Stands in for ShellExecuteA with the same signature, so that a click on a link opens neither a
// mail program nor a browser.
HINSTANCE WINAPI RecordShell(HWND window, LPCSTR operation, LPCSTR target, LPCSTR parameters, LPCSTR directory,
                             INT show)
{
    // ShellDialog is read without a check, so it must be set while this hook is installed. Null
    // texts are recorded as "(none)", because building a std::string from a null pointer is
    // undefined.
    ShellCalls.push_back({window, operation ? operation : "(none)", target ? target : "(none)", parameters == nullptr,
                          directory == nullptr, show, ShellDialog->LabelEmailAddress->GetFont().GetColor(),
                          ShellDialog->LabelWebAddress->GetFont().GetColor()});
    // ShellExecute reports success by a value above 32, and 33 is the smallest of these.
    return reinterpret_cast<HINSTANCE>(INT_PTR(33));  // what the shell answers on success
}

// The point is in the coordinates of the control's parent, so a click made with it has to go to
// the parent's window. The Finished button at (389, 184), 89 x 29 in size, gives (433, 198) on the
// main panel.
POINT CentreOf(const TControl& c)
{
    return {c.GetLeft() + c.GetWidth() / 2, c.GetTop() + c.GetHeight() / 2};
}

// Gives each test a fresh dialog that is built but not shown, with the shell replaced by the
// recorder. AnimFrame is not part of this: it outlives the dialog, so a test either sets it or
// starts from the value it finds.
class AboutDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialog = std::make_unique<TFormAboutZal>(nullptr);
        ShellCalls.clear();
        ShellDialog = Dialog.get();
        TFormAboutZal::ShellOpen = &RecordShell;
    }
    void TearDown() override
    {
        // The hook belongs to the class and not to one dialog, so it would otherwise stay in place
        // after the test, with ShellDialog null.
        TFormAboutZal::ShellOpen = &ShellExecuteA;
        ShellDialog = nullptr;
        Dialog.reset();
    }

    std::unique_ptr<TFormAboutZal> Dialog;
};
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(AboutDialog, WindowIsBorderlessCentredAndDesignSized)
{
    TFormAboutZal& d = *Dialog;
    EXPECT_EQ(d.GetBorderStyle(), bsNone);
    EXPECT_EQ(d.GetPosition(), poScreenCenter);
    // This is the design position, read before the first showing. The centring is checked further
    // down, after Show.
    EXPECT_EQ(d.GetLeft(), 417);
    EXPECT_EQ(d.GetTop(), 120);
    EXPECT_EQ(d.GetColor(), clBtnFace);
    EXPECT_EQ(d.GetFont().GetName(), "MS Sans Serif");
    EXPECT_EQ(d.GetFont().GetHeight(), -11);
    EXPECT_EQ(d.GetFont().GetCharset(), DEFAULT_CHARSET);
    EXPECT_EQ(d.GetFont().GetColor(), clWindowText);

    const LONG style = GetWindowLongA(d.GetHandle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // Fails if even one of these bits is set, so each kind of frame is ruled out.
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME | WS_SYSMENU));
    RECT client, window;
    GetClientRect(d.GetHandle(), &client);
    GetWindowRect(d.GetHandle(), &window);
    // Client area and window have the same size, which shows that no frame takes up room around
    // the content.
    EXPECT_EQ(client.right, 485);
    EXPECT_EQ(client.bottom, 220);
    EXPECT_EQ(window.right - window.left, 485);
    EXPECT_EQ(window.bottom - window.top, 220);

    d.Show();
    GetWindowRect(d.GetHandle(), &window);
    // Halves are cut off: on a screen 1024 wide the left edge is (1024 - 485) / 2 = 269.
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 485) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 220) / 2);
    d.Hide();
}

TEST_F(AboutDialog, ControlsSitAtTheirDesignedPlaces)
{
    TFormAboutZal& d = *Dialog;
    // The extent of such a label depends on the font the system supplies, so the test asks for no
    // exact number, just for auto-sizing and a size above zero.
    constexpr int Auto = -1;  // sized to the caption
    constexpr TAnchors TopLeft = akLeft | akTop;
    struct Case {
        TControl* Control;
        TWinControl* Parent;
        int Left, Top, Width, Height;
        TAnchors Anchors;
    };
    // Places are relative to the parent given in the row. The sunken frame is 89 x 89 because it
    // holds the 87 x 87 picture at (1, 1) with one pixel of border around it.
    const Case cases[] = {
        {d.ImageZalSrc, &d, 30, 74, 100, 100, TopLeft},
        {d.ImageZalSrcAnim, &d, 108, 112, 65, 17, TopLeft},
        {d.IPanelMain, &d, 0, 0, 485, 220, TopLeft},
        {d.LabelTitle, d.IPanelMain, 92, 8, Auto, Auto, TopLeft},
        {d.LabelCopyright, d.IPanelMain, 148, 34, Auto, Auto, akTop | akRight},
        {d.LabelBy, d.IPanelMain, 112, 62, Auto, Auto, TopLeft},
        {d.LabelNames, d.IPanelMain, 188, 62, Auto, Auto, TopLeft},
        {d.BevelSplit1, d.IPanelMain, 156, 88, 161, 9, akLeft | akTop | akRight},
        {d.LabelEmail, d.IPanelMain, 96, 96, Auto, Auto, TopLeft},
        {d.LabelEmailAddress, d.IPanelMain, 180, 96, Auto, Auto, TopLeft},
        {d.LabelWeb, d.IPanelMain, 88, 113, Auto, Auto, TopLeft},
        {d.LabelWebAddress, d.IPanelMain, 180, 113, Auto, Auto, TopLeft},
        {d.BevelSplit2a, d.IPanelMain, 156, 141, 38, 9, TopLeft},
        {d.BevelSplit2b, d.IPanelMain, 280, 141, 38, 9, akTop | akRight},
        {d.LabelMessage, d.IPanelMain, 88, 152, 297, 58, TopLeft},
        {d.ButtonDone, d.IPanelMain, 389, 184, 89, 29, akTop | akRight},
        {d.LabelTitleBuild, d.IPanelMain, 288, 14, Auto, Auto, TopLeft},
        {d.IPanelSideBar, d.IPanelMain, 8, 8, 74, 204, TopLeft},
        {d.IPanelZalAnim, d.IPanelMain, 388, 8, 89, 89, akTop | akRight},
        {d.ImageZalAnim, d.IPanelZalAnim, 1, 1, 87, 87, TopLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control->Name);
        EXPECT_EQ(c.Control->GetParent(), c.Parent);
        EXPECT_EQ(c.Control->GetLeft(), c.Left);
        EXPECT_EQ(c.Control->GetTop(), c.Top);
        // The size alone is treated differently here; place, parent and anchors are compared for
        // auto-sized labels as well.
        if (c.Width != Auto) {
            EXPECT_EQ(c.Control->GetWidth(), c.Width);
            EXPECT_EQ(c.Control->GetHeight(), c.Height);
        } else {
            EXPECT_TRUE(c.Control->GetAutoSize());
            EXPECT_GT(c.Control->GetWidth(), 0);
            EXPECT_GT(c.Control->GetHeight(), 0);
        }
        EXPECT_EQ(c.Control->GetAnchors(), c.Anchors);
    }
    EXPECT_EQ(d.IPanelMain->GetAlign(), alClient);
    EXPECT_TRUE(d.IPanelZalAnim->GetAutoSize());
    for (TBevel* b : {d.BevelSplit1, d.BevelSplit2a, d.BevelSplit2b})
        EXPECT_EQ(b->GetShape(), bsTopLine) << b->Name;
    // The build note follows the design title on the same line, the links follow their names.
    EXPECT_LT(d.LabelTitle->GetLeft() + d.LabelTitle->GetWidth(), d.LabelTitleBuild->GetLeft());
    // The labels' widths come from the font, so fixed left edges alone would not show that a name
    // stops short of the link beside it.
    EXPECT_LT(d.LabelEmail->GetLeft() + d.LabelEmail->GetWidth(), d.LabelEmailAddress->GetLeft());
    EXPECT_LT(d.LabelWeb->GetLeft() + d.LabelWeb->GetWidth(), d.LabelWebAddress->GetLeft());
}

TEST_F(AboutDialog, LabelsAreTransparentWithFontsOfTheirOwn)
{
    TFormAboutZal& d = *Dialog;
    struct Case {
        TLabel* Label;
        const char* Caption;
        // A negative font height gives the character height in pixels, without the leading above
        // it. At 96 dpi, 8 points are 8 * 96 / 72 = 10.67, hence -11; in the same way 10 points
        // give -13 and 14 points -19.
        int Charset;
        TColor Colour;
        int Height;
        const char* FontName;
        TFontStyles Style;
    };
    const Case cases[] = {
        {d.LabelTitle, "Zentrik v2.00", DEFAULT_CHARSET, clWindowText, -19, "MS Sans Serif", 0},
        {d.LabelCopyright, nullptr, ANSI_CHARSET, clWindowText, -15, "Times New Roman", fsItalic},
        {d.LabelBy, "Written by :-", DEFAULT_CHARSET, clWindowText, -13, "MS Sans Serif", 0},
        {d.LabelNames, "Orlan Vesk and Tavo Mirell", ANSI_CHARSET, clWindowText, -13, "MS Sans Serif", 0},
        {d.LabelEmail, "Group Email:", DEFAULT_CHARSET, clWindowText, -13, "MS Sans Serif", 0},
        {d.LabelEmailAddress, "zentrik@halvercot.example", DEFAULT_CHARSET, clBlue, -13, "MS Sans Serif", fsUnderline},
        {d.LabelWeb, "Web Address:", DEFAULT_CHARSET, clWindowText, -13, "MS Sans Serif", 0},
        {d.LabelWebAddress, "http://www.halvercot.example/zentrik", DEFAULT_CHARSET, clBlue, -13, "MS Sans Serif",
         fsUnderline},
        {d.LabelMessage, "", DEFAULT_CHARSET, clMaroon, -11, "MS Sans Serif", 0},
        {d.LabelTitleBuild, "(Build 40)", ANSI_CHARSET, clWindowText, -11, "MS Sans Serif", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label->Name);
        if (c.Caption) {
            EXPECT_EQ(c.Label->GetCaption(), c.Caption);
        }
        EXPECT_TRUE(c.Label->GetTransparent());
        EXPECT_FALSE(c.Label->GetParentFont());
        // The message label keeps its fixed box of 297 x 58, in which its text wraps and is
        // centred vertically; the other labels here follow their captions.
        EXPECT_EQ(c.Label->GetAutoSize(), c.Label != d.LabelMessage);
        EXPECT_EQ(c.Label->GetFont().GetCharset(), c.Charset);
        EXPECT_EQ(c.Label->GetFont().GetColor(), c.Colour);
        EXPECT_EQ(c.Label->GetFont().GetHeight(), c.Height);
        EXPECT_EQ(c.Label->GetFont().GetName(), c.FontName);
        EXPECT_EQ(c.Label->GetFont().GetStyle(), c.Style);
        // The hand cursor and the click handler go together: the two links must have both, and the
        // remaining labels must have neither.
        const bool link = c.Label == d.LabelEmailAddress || c.Label == d.LabelWebAddress;
        EXPECT_EQ(c.Label->GetCursor(), link ? crHandPoint : crDefault);
        EXPECT_EQ(bool(c.Label->OnClick), link);
    }
    EXPECT_FALSE(d.LabelCopyright->GetCaption().empty());
    EXPECT_TRUE(d.LabelMessage->GetWordWrap());
    EXPECT_EQ(d.LabelMessage->GetLayout(), tlCenter);
}

TEST_F(AboutDialog, FinishedButtonPanelsAndPictureHolders)
{
    TFormAboutZal& d = *Dialog;
    EXPECT_EQ(d.ButtonDone->GetCaption(), "Finished");
    EXPECT_TRUE(d.ButtonDone->GetFlat());
    EXPECT_EQ(d.ButtonDone->GetNumGlyphs(), 2);
    EXPECT_TRUE(SamePixels(d.ButtonDone->GetGlyph(), *Art("FINISHED_GLYPH")));
    // With two glyphs in one picture, 32 pixels of width leave 16 for each.
    EXPECT_EQ(d.ButtonDone->GetGlyph().GetWidth(), 32);
    EXPECT_EQ(d.ButtonDone->GetFont().GetColor(), clWhite);
    EXPECT_EQ(d.ButtonDone->GetFont().GetHeight(), -11);
    EXPECT_EQ(d.ButtonDone->GetFont().GetName(), "MS Sans Serif");
    EXPECT_FALSE(d.ButtonDone->GetParentFont());
    EXPECT_TRUE(bool(d.ButtonDone->OnClick));

    EXPECT_EQ(d.IPanelMain->GetImageStyle(), ipTile);
    EXPECT_EQ(d.IPanelMain->GetInnerBorderStyle(), tipRaised);
    EXPECT_EQ(d.IPanelMain->GetOuterBorderStyle(), tipRaised);
    EXPECT_EQ(d.IPanelMain->GetBitmap().GetWidth(), 94);
    EXPECT_EQ(d.IPanelMain->GetBitmap().GetHeight(), 63);
    EXPECT_TRUE(SamePixels(d.IPanelMain->GetBitmap(), *Art(1000)));

    EXPECT_EQ(d.IPanelSideBar->GetImageStyle(), ipStretch);
    EXPECT_EQ(d.IPanelSideBar->GetInnerBorderStyle(), tipNone);
    EXPECT_EQ(d.IPanelSideBar->GetOuterBorderStyle(), tipNone);
    EXPECT_TRUE(SamePixels(d.IPanelSideBar->GetBitmap(), *Art(1002)));

    EXPECT_EQ(d.IPanelZalAnim->GetInnerBorderStyle(), tipNone);
    EXPECT_EQ(d.IPanelZalAnim->GetOuterBorderStyle(), tipLowered);
    // The frame has no picture of its own; what is seen in it is ImageZalAnim, its child.
    EXPECT_TRUE(d.IPanelZalAnim->GetBitmap().Empty());

    // The emblem and the strip are held by hidden controls, as sources for the picture that
    // ImageZalAnim shows.
    EXPECT_FALSE(d.ImageZalSrc->GetVisible());
    EXPECT_EQ(d.ImageZalSrc->GetPicture().GetWidth(), 100);
    EXPECT_EQ(d.ImageZalSrc->GetPicture().GetHeight(), 100);
    EXPECT_TRUE(SamePixels(d.ImageZalSrc->GetPicture(), *Art("EMBLEM")));
    EXPECT_FALSE(d.ImageZalSrcAnim->GetVisible());
    // The picture is far wider than its holder, which is 65 x 17. The strip's frames are found by
    // multiples of 77, so its full width of 693 matters.
    EXPECT_EQ(d.ImageZalSrcAnim->GetPicture().GetWidth(), 693);
    EXPECT_EQ(d.ImageZalSrcAnim->GetPicture().GetHeight(), 61);
    EXPECT_TRUE(SamePixels(d.ImageZalSrcAnim->GetPicture(), *Art("EMBLEM_STRIP")));

    EXPECT_FALSE(d.Timer->GetEnabled());
    // At 100 ms a tick, a turn of nine frames takes about 0.9 seconds.
    EXPECT_EQ(d.Timer->GetInterval(), 100u);
    EXPECT_TRUE(bool(d.Timer->OnTimer));
}

// ---------------------------------------------------------------------------------------------
// Animation

TEST_F(AboutDialog, ShowsTheStillEmblemRightAfterConstruction)
{
    TFormAboutZal& d = *Dialog;
    EXPECT_EQ(d.AnimOffsetX, -6);
    EXPECT_EQ(d.AnimOffsetY, -6);
    EXPECT_EQ(d.AnimSrcRect.top, 0);
    EXPECT_EQ(d.AnimSrcRect.bottom, 61);
    EXPECT_EQ(d.AnimDestRect.left, 6);
    EXPECT_EQ(d.AnimDestRect.top, 3);
    // The right and bottom edges are exclusive, as is usual for a RECT: 6 + 77 = 83 and 3 + 61 =
    // 64.
    EXPECT_EQ(d.AnimDestRect.right, 83);
    EXPECT_EQ(d.AnimDestRect.bottom, 64);
    EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), -1));

    // What the sunken frame paints: the lowered ring, and the picture unscaled at (1, 1).
    TBitmap shot;
    shot.SetSize(89, 89);
    d.IPanelZalAnim->PaintContent(shot.GetCanvas().GetHandle());
    // Dark at the top left and light at the bottom right is what makes the ring look sunken; a
    // raised one would have them the other way round.
    EXPECT_EQ(PixelAt(shot, 0, 0), PixelOf(cl3DDkShadow));
    EXPECT_EQ(PixelAt(shot, 88, 88), PixelOf(clBtnHighlight));
    int wrong = 0;
    for (int y = 0; y < 87; ++y)
        for (int x = 0; x < 87; ++x)
            wrong += PixelAt(shot, x + 1, y + 1) != PixelAt(d.ImageZalAnim->GetPicture(), x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(AboutDialog, TenTicksShowFramesOneToEightThenZeroThenOne)
{
    const auto strip = Art("EMBLEM_STRIP");
    // The frames must differ from their neighbours, or a wrong frame could pass unseen.
    for (int k = 0; k < 9; ++k) {
        // The last frame is compared with frame 0, as the sequence wraps there.
        const int next = (k + 1) % 9;
        bool differ = false;
        for (int y = 0; y < FrameHeight && !differ; ++y)
            for (int x = 0; x < FrameWidth && !differ; ++x)
                differ = PixelAt(*strip, FrameWidth * k + x, y) != PixelAt(*strip, FrameWidth * next + x, y);
        ASSERT_TRUE(differ) << "frames " << k << " and " << next << " are alike";
    }

    // Other tests in the same process may have left another value here. A tick moves on before it
    // draws, so the first one shows frame 1, not 0.
    AnimFrame = 0;  // as at program start
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 1};
    for (int frame : expected) {
        // The handler is called directly, so the test waits for no real timer and knows exactly
        // how many ticks there were.
        Dialog->TimerTimer(Dialog->Timer);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(AnimFrame, frame);
        EXPECT_EQ(Dialog->AnimSrcRect.left, 77 * frame);
        // For frame 8 the source runs from 616 to 693, which is the strip's right end.
        EXPECT_EQ(Dialog->AnimSrcRect.right, 77 * frame + 77);
        EXPECT_TRUE(ShowsFrame(Dialog->ImageZalAnim->GetPicture(), frame));
    }
}

// The scale helper sizes the controls for the dialog's DPI, then prepares the animation anew:
// the emblem and the strip drawn for that scale, the frames at the scaled places, and back at
// 96 dpi everything as it was built.
TEST_F(AboutDialog, TheAnimationIsPreparedAnewForEachScaleWithItsOwnArt)
{
    TFormAboutZal& d = *Dialog;
    TBitmap built;
    // Taken before the first change of scale, to show at the end that a return to 96 dpi leaves
    // nothing behind.
    built.Assign(&d.ImageZalAnim->GetPicture());
    // The numbers are the 96 dpi ones times dpi / 96, with halves rounded away from zero: at 144
    // dpi the picture is 87 * 1.5 = 130.5, so 131, and the block's top 3 * 1.5 = 4.5, so 5. The
    // last row goes back to the design scale after the larger ones.
    const struct {
        int dpi;
        AnimAt at;
    } cases[] = {
        {144, {144, 131, -9, 116, 92, 9, 5}},
        {192, {192, 174, -12, 154, 122, 12, 6}},
        {240, {240, 218, -15, 193, 153, 15, 8}},
        {96, At96},
    };
    AnimFrame = 0;
    // Follows the sequence on its own, and is not reset per scale: a new preparation shows the
    // still emblem but does not start the frames again. The ticks give 1, 2, 3 at 144 dpi, 4, 5, 6
    // at 192, 7, 8, 0 at 240 and 1, 2, 3 at 96.
    int frame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        d.ImageZalAnim->SetBounds(1, 1, c.at.Picture, c.at.Picture);
        d.PrepareAnimation(c.dpi);
        EXPECT_EQ(d.AnimOffsetX, c.at.Offset);
        EXPECT_EQ(d.AnimOffsetY, c.at.Offset);
        EXPECT_EQ(d.AnimSrcRect.top, 0);
        EXPECT_EQ(d.AnimSrcRect.bottom, c.at.FrameHeight);
        EXPECT_EQ(d.AnimDestRect.left, c.at.BlockLeft);
        EXPECT_EQ(d.AnimDestRect.top, c.at.BlockTop);
        EXPECT_EQ(d.AnimDestRect.right, c.at.BlockLeft + c.at.FrameWidth);
        EXPECT_EQ(d.AnimDestRect.bottom, c.at.BlockTop + c.at.FrameHeight);
        EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), -1, c.at));
        for (int tick = 0; tick < 3; ++tick) {
            d.TimerTimer(d.Timer);
            frame = (frame + 1) % 9;
            EXPECT_EQ(d.AnimSrcRect.left, c.at.FrameWidth * frame);
            EXPECT_EQ(d.AnimSrcRect.right, c.at.FrameWidth * (frame + 1));
            EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), frame, c.at)) << "tick " << tick;
        }
    }
    // The last tick left frame 3 in the picture, so the animation is prepared once more to get the
    // still emblem back for the comparison.
    d.PrepareAnimation(96);
    EXPECT_TRUE(SamePixels(d.ImageZalAnim->GetPicture(), built));
}

// At any scale the frames join the still emblem: along the edge of the animated block every
// frame shows what the still picture shows, and a whole turn of the sequence gives back the
// still picture exactly.
TEST_F(AboutDialog, AtEveryScaleEveryFrameJoinsTheStillEmblemExactly)
{
    TFormAboutZal& d = *Dialog;
    for (int dpi : {120, 168, 216, 336}) {
        SCOPED_TRACE(dpi);
        // MulDiv rounds to the nearest: 87 * 120 / 96 = 108.75 gives 109, and 87 * 168 / 96 =
        // 152.25 gives 152.
        const int side = MulDiv(87, dpi, 96);
        d.ImageZalAnim->SetBounds(1, 1, side, side);
        AnimFrame = 0;
        d.PrepareAnimation(dpi);
        // A reference, so that it shows the picture after each tick, while the copy below keeps
        // the still one to compare with.
        const TBitmap& picture = d.ImageZalAnim->GetPicture();
        TBitmap still;
        still.Assign(&picture);
        const RECT block = d.AnimDestRect;
        auto edgeDiffers = [&] {
            int differing = 0;
            // The block is cut to the picture, because PixelAt would read outside it for a block
            // that reaches over an edge.
            for (int y = std::max(0, int(block.top)); y < std::min(side, int(block.bottom)); ++y)
                for (int x = std::max(0, int(block.left)); x < std::min(side, int(block.right)); ++x) {
                    // Just the outermost rows and columns of the block count. There the frame
                    // meets the still emblem, and a difference would show as a seam; further in,
                    // the frames are meant to differ.
                    const bool edge =
                        y == block.top || y == block.bottom - 1 || x == block.left || x == block.right - 1;
                    differing += edge && PixelAt(picture, x, y) != PixelAt(still, x, y);
                }
            return differing;
        };
        // Without this, a sequence that never changes the picture would pass both the edge check
        // and the check of the whole turn.
        bool moved = false;
        // Nine ticks from frame 0 pass through 1 to 8 and end at 0, whose picture must equal the
        // still emblem.
        for (int tick = 1; tick <= 9; ++tick) {
            d.TimerTimer(d.Timer);
            EXPECT_EQ(edgeDiffers(), 0) << "frame " << AnimFrame;
            moved = moved || !SamePixels(picture, still);
        }
        EXPECT_EQ(AnimFrame, 0);
        EXPECT_TRUE(SamePixels(picture, still)) << "a whole turn does not give the still picture back";
        EXPECT_TRUE(moved) << "the hand does not move";
    }
    d.ImageZalAnim->SetBounds(1, 1, 87, 87);
    d.PrepareAnimation(96);
}

TEST_F(AboutDialog, TimerRunsOnlyWhileShownAndTheSequenceGoesOn)
{
    TFormAboutZal& d = *Dialog;
    // The test takes whatever frame earlier tests left and counts from there, modulo 9: from 7,
    // three ticks on is frame 1.
    const int start = AnimFrame;
    // HoldsWithinTicks also returns true when it had no working witness timer, so a run in which
    // nothing could be observed fails here and does not count as silence.
    ASSERT_FALSE(HoldsWithinTicks([&] { return AnimFrame != start; }, d.Timer->GetInterval()))
        << "ticks before the first showing";

    d.Show();
    EXPECT_TRUE(d.Timer->GetEnabled());
    ASSERT_TRUE(WaitFor([&] { return AnimFrame != start; }));
    // WaitFor returns at the first change it sees, so a dialog that skips a frame on being shown
    // is caught here.
    EXPECT_EQ(AnimFrame, (start + 1) % 9);
    EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), AnimFrame));
    ASSERT_TRUE(WaitFor([&] { return AnimFrame == (start + 3) % 9; }));

    d.Hide();
    EXPECT_FALSE(d.Timer->GetEnabled());
    const int stopped = AnimFrame;
    TBitmap before;
    // A copy of the picture, because a redraw while hidden could leave AnimFrame unchanged and
    // would go unseen by the wait below.
    before.Assign(&d.ImageZalAnim->GetPicture());
    EXPECT_FALSE(HoldsWithinTicks([&] { return AnimFrame != stopped; }, d.Timer->GetInterval()))
        << "a tick while hidden";
    EXPECT_TRUE(SamePixels(before, d.ImageZalAnim->GetPicture()));

    d.Show();
    ASSERT_TRUE(WaitFor([&] { return AnimFrame != stopped; }));
    // The frame after the one it stopped at: showing the dialog again continues the sequence and
    // does not restart it.
    EXPECT_EQ(AnimFrame, (stopped + 1) % 9);
    EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), AnimFrame));
    d.Hide();
}

// ---------------------------------------------------------------------------------------------
// Finished and the modal run

namespace {
// Watches a modal run from a thread timer: records the frames it sees and, once the dialog is
// visible and has animated twice, clicks Finished with the mouse. After 10 s it gives up and
// ends the run with mrAbort, so that a dialog that does not close fails the test.
struct ModalDriver {
    TFormAboutZal* Dialog = nullptr;
    std::vector<int> Frames;
    bool SawVisible = false;
    bool Clicked = false;
    DWORD Started = 0;

    // A timer procedure is given no pointer of the caller's, so Tick finds its driver here. It is
    // set during Run alone, which means one run at a time.
    static ModalDriver* Current;

    TModalResult Run(TFormAboutZal& dialog)
    {
        Dialog = &dialog;
        // Starting with the present frame keeps back() valid in Tick, and makes three entries mean
        // two changes.
        Frames = {AnimFrame};
        SawVisible = false;
        Clicked = false;
        Started = GetTickCount();
        Current = this;
        // The timer has to be set before ShowModal, which does not return until the dialog ends;
        // its ticks are delivered by the messages pumped during the modal run. At 10 ms it looks
        // about ten times per animation frame.
        const UINT_PTR id = SetTimer(nullptr, 0, 10, &ModalDriver::Tick);
        const TModalResult result = dialog.ShowModal();
        KillTimer(nullptr, id);
        Current = nullptr;
        return result;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalDriver* self = Current;
        if (!self)
            return;
        // Records changes and not ticks, so a frame seen on several looks is entered once.
        if (AnimFrame != self->Frames.back())
            self->Frames.push_back(AnimFrame);
        // Once true it stays true, so the result can still be read after the dialog has closed.
        self->SawVisible |= IsWindowVisible(self->Dialog->GetHandle()) != FALSE;
        // The difference of two unsigned counts stays right even if GetTickCount wraps to 0 during
        // the run.
        if (GetTickCount() - self->Started > 10000) {
            self->Dialog->SetModalResult(mrAbort);
        } else if (self->SawVisible && self->Frames.size() >= 3 && !self->Clicked) {
            // Marked before the click goes out, so that a later tick does not click a second time
            // while the dialog is closing.
            self->Clicked = true;
            const POINT p = CentreOf(*self->Dialog->ButtonDone);
            // The click goes to the panel's window, since the point is in the panel's coordinates.
            ClickAt(self->Dialog->IPanelMain->GetHandle(), p.x, p.y);
        }
    }
};
ModalDriver* ModalDriver::Current = nullptr;

// Each frame seen follows the one before it.
::testing::AssertionResult Consecutive(const std::vector<int>& frames)
{
    // Frame 0 after 8 passes, 1 after 8 does not. A list with fewer than two frames passes, having
    // no pair to compare.
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i] != (frames[i - 1] + 1) % 9)
            return ::testing::AssertionFailure() << "frame " << frames[i] << " after " << frames[i - 1];
    return ::testing::AssertionSuccess();
}
}

TEST_F(AboutDialog, FinishedEndsEachModalRunWithOkAndStopsTheAnimation)
{
    TFormAboutZal& d = *Dialog;
    ModalDriver driver;
    std::vector<int> seen;
    // The second run shows that the same dialog can be run again: a modal result or a timer state
    // left over from the first would show here.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // If the driver gives up, the result is mrAbort, so a Finished button that does not work
        // fails at this line.
        EXPECT_EQ(driver.Run(d), mrOk);
        EXPECT_TRUE(driver.SawVisible);
        EXPECT_TRUE(driver.Clicked);
        EXPECT_FALSE(IsWindowVisible(d.GetHandle()));
        EXPECT_FALSE(d.Timer->GetEnabled());
        EXPECT_TRUE(Consecutive(driver.Frames));
        EXPECT_TRUE(ShowsFrame(d.ImageZalAnim->GetPicture(), AnimFrame));
        // The second run starts where the first stopped.
        if (!seen.empty()) {
            EXPECT_EQ(driver.Frames.front(), seen.back());
        }
        // A later run begins with the frame the earlier one ended on, so its first entry is left
        // out; a repeated frame would fail Consecutive. Runs of 0, 1, 2 and 2, 3, 4 join to 0, 1,
        // 2, 3, 4.
        seen.insert(seen.end(), driver.Frames.begin() + (seen.empty() ? 0 : 1), driver.Frames.end());

        const int stopped = AnimFrame;
        TBitmap before;
        before.Assign(&d.ImageZalAnim->GetPicture());
        EXPECT_FALSE(HoldsWithinTicks([&] { return AnimFrame != stopped; }, d.Timer->GetInterval()))
            << "a tick after Finished";
        EXPECT_TRUE(SamePixels(before, d.ImageZalAnim->GetPicture()));
    }
    EXPECT_TRUE(Consecutive(seen));
}

// ---------------------------------------------------------------------------------------------
// Links

TEST_F(AboutDialog, LinksTurnVisitedBeforeTheShellOpensThem)
{
    TFormAboutZal& d = *Dialog;
    const TColor visited = clGreen;  // not the default, so that the dialog must use the member
    d.LinkVisitedColor = visited;
    struct Case {
        TLabel* Link;
        const char* Caption;  // nullptr: the design caption
        const char* Target;
    };
    // The order matters: a caption once set stays for the following rows, so the rows that use the
    // design caption come first. An emptied link still asks the shell, the mail one with a bare
    // "mailto:".
    const Case cases[] = {
        {d.LabelEmailAddress, nullptr, "mailto:zentrik@halvercot.example"},
        {d.LabelWebAddress, nullptr, "http://www.halvercot.example/zentrik"},
        {d.LabelEmailAddress, "", "mailto:"},
        {d.LabelWebAddress, "", ""},
        {d.LabelEmailAddress, "someone@elsewhere.example", "mailto:someone@elsewhere.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        // Both links are set back to blue, as the row before left one of them in the visited
        // colour.
        d.LabelEmailAddress->GetFont().SetColor(clBlue);
        d.LabelWebAddress->GetFont().SetColor(clBlue);
        if (c.Caption)
            c.Link->SetCaption(c.Caption);
        ShellCalls.clear();
        c.Link->Click();
        // Stops the test on a wrong count, since the next line takes the first entry.
        ASSERT_EQ(ShellCalls.size(), 1u);
        const ShellCall& call = ShellCalls[0];
        EXPECT_EQ(call.Window, d.GetHandle());
        EXPECT_EQ(call.Operation, "open");
        EXPECT_EQ(call.Target, c.Target);
        EXPECT_TRUE(call.NoParameters);
        EXPECT_TRUE(call.NoDirectory);
        EXPECT_EQ(call.Show, SW_SHOWDEFAULT);
        const bool email = c.Link == d.LabelEmailAddress;
        // The clicked link must already have the visited colour inside the call, and the other one
        // must still be blue.
        EXPECT_EQ(call.EmailColour, email ? visited : clBlue);
        EXPECT_EQ(call.WebColour, email ? clBlue : visited);
    }
}

TEST_F(AboutDialog, AClickedLinkStaysVisitedAcrossShowings)
{
    TFormAboutZal& d = *Dialog;
    d.Show();
    // Here the link is clicked with the mouse through the panel's window, where the test above
    // calls Click directly.
    const POINT p = CentreOf(*d.LabelEmailAddress);
    ClickAt(d.IPanelMain->GetHandle(), p.x, p.y);
    ASSERT_EQ(ShellCalls.size(), 1u);
    EXPECT_EQ(ShellCalls[0].Target, "mailto:zentrik@halvercot.example");
    d.Hide();
    d.Show();
    // This test leaves LinkVisitedColor alone, so maroon is the colour the dialog brings itself.
    EXPECT_EQ(d.LabelEmailAddress->GetFont().GetColor(), clMaroon);
    EXPECT_EQ(d.LabelWebAddress->GetFont().GetColor(), clBlue);
    d.Hide();
}

// ---------------------------------------------------------------------------------------------
// Legibility

namespace {
// The main panel as it paints, with one of its controls hidden or none.
std::vector<std::uint32_t> PrintedPanel(TFormAboutZal& d, TControl* hidden = nullptr)
{
    return PrintedPixels(*d.IPanelMain, hidden);
}
}  // namespace

// Every text against what lies behind it, with the default colours, on both tiles the product
// ships: the design tile and the one the main window's about component puts in its place. A
// label's ink is measured against the tile under it; the Finished caption's strokes against the
// pixels that border them.
TEST_F(AboutDialog, EveryTextStandsOutThreeToOneFromWhatLiesBehindIt)
{
    TFormAboutZal& d = *Dialog;
    // The message is empty by design and would leave no ink to measure, failing the count of drawn
    // pixels below.
    d.LabelMessage->SetCaption("This program is given as it is, with no warranty of any kind.");
    const std::vector<TLabel*> labels = {d.LabelTitle,      d.LabelTitleBuild, d.LabelCopyright,    d.LabelBy,
                                         d.LabelNames,      d.LabelEmail,      d.LabelEmailAddress, d.LabelWeb,
                                         d.LabelWebAddress, d.LabelMessage};
    const int w = d.IPanelMain->GetWidth();
    for (const char* tile : {"#1000", "MAIN_ABOUT_BKG"}) {
        SCOPED_TRACE(tile);
        // The leading '#' selects the tile that is loaded by number. The loaded picture is a
        // temporary that ends with this statement, so SetBitmap must be done with the pointer by
        // then.
        d.IPanelMain->SetBitmap(tile[0] == '#' ? Art(1000).get() : Art(tile).get());
        const std::vector<std::uint32_t> shown = PrintedPanel(d);

        for (TLabel* label : labels) {
            const std::uint32_t ink = PixelOf(label->GetFont().GetColor());
            // The same panel painted without this one label. Where it differs from the full
            // painting lies the label's ink, and its own pixels there are the background.
            const std::vector<std::uint32_t> behind = PrintedPanel(d, label);
            const RECT b = label->GetBoundsRect();
            int drawn = 0;
            // Starts well above the 3.0 asked for, so a label that draws nothing would pass the
            // contrast check; the count of drawn pixels prevents that.
            double worst = 99;
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    if (shown[y * w + x] != behind[y * w + x]) {
                        ++drawn;
                        // The label's full colour is measured, not the painted pixel, as a
                        // smoothed edge is a blend with the background and would give a low
                        // contrast for any text.
                        worst = std::min(worst, Contrast(ink, behind[y * w + x]));
                    }
            EXPECT_GT(drawn, 20) << label->Name;
            EXPECT_GE(worst, 3.0) << label->Name;
        }

        // The caption is not a control that can be hidden apart from its button, so its strokes
        // are found by their exact colour in the finished painting.
        const std::uint32_t ink = PixelOf(d.ButtonDone->GetFont().GetColor());
        const RECT b = d.ButtonDone->GetBoundsRect();
        int strokes = 0;
        double worst = 99;
        // One pixel is left out at each side, so that the neighbours read below stay within the
        // button.
        for (int y = b.top + 1; y < b.bottom - 1; ++y)
            for (int x = b.left + 1; x < b.right - 1; ++x) {
                if (shown[y * w + x] != ink)
                    continue;
                ++strokes;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // All eight neighbours are looked at, the diagonal ones included. The
                        // pixel itself comes up too, but has the ink's colour and is passed over.
                        const std::uint32_t next = shown[(y + dy) * w + x + dx];
                        if (next != ink)
                            worst = std::min(worst, Contrast(ink, next));
                    }
            }
        EXPECT_GT(strokes, 20) << "the Finished caption";
        EXPECT_GE(worst, 3.0) << "the Finished caption";
    }
}
