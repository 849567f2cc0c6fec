// Image panel: bevel rings, picture placement by style, empty pictures, owner drawing and the
// repaint rules of the setters, read back as pixels from real bitmaps.
#include "controls/IPanel.h"
#include "platform/Forms.h"
#include "platform/HandleCount.h"
#include "platform/Handles.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <vector>

inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

namespace {
// A pixel of a rendered bitmap as a COLORREF (0x00BBGGRR).
COLORREF Pixel(const TBitmap& b, int x, int y)
{
    const std::uint32_t v = b.GetPixels()[y * b.GetWidth() + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// A picture whose every pixel tells where it came from: red = column, green = row.
void MakeCodedPicture(TBitmap& picture, int width, int height)
{
    picture.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.GetPixels()[y * width + x] = (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8) | 0x55;
}

COLORREF Coded(int x, int y)
{
    return RGB(x, y, 0x55);
}

const COLORREF Face = ColorToRGB(clBtnFace);
const COLORREF Light = ColorToRGB(clBtnHighlight);
const COLORREF Dark = ColorToRGB(cl3DDkShadow);
const COLORREF Marker = RGB(255, 0, 255);

// Makes out a w x h picture filled with Marker.
void FillWithMarker(TBitmap& out, int w, int h)
{
    out.SetSize(w, h);
    out.GetCanvas().Brush.Color = TColor(Marker);
    out.GetCanvas().FillRect(RECT{0, 0, w, h});
}

// Paints the panel on a bitmap of its size, first filled with Marker.
void Render(TIPanel& panel, TBitmap& out)
{
    FillWithMarker(out, panel.GetWidth(), panel.GetHeight());
    panel.PaintSelf(out.GetCanvas().GetHandle());
}

// Shows a borderless w x h form filled by one panel; returns the panel once its window is shown.
TIPanel* ShowPanel(TForm& form, int w, int h)
{
    form.SetBorderStyle(bsNone);
    form.SetClientWidth(w);
    form.SetClientHeight(h);
    auto* panel = new TIPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alClient);
    form.Show();
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(panel->GetHandle()) != FALSE; }));
    return panel;
}

// A w x h panel, raised outside and lowered inside, tiled with a coded picture of tw x th.
void MakeTiledPanel(TIPanel& panel, TBitmap& picture, int w, int h, int tw, int th)
{
    panel.SetBounds(0, 0, w, h);
    panel.SetOuterBorderStyle(tipRaised);
    panel.SetInnerBorderStyle(tipLowered);
    MakeCodedPicture(picture, tw, th);
    panel.SetBitmap(&picture);
    panel.SetImageStyle(ipTile);
}
}

TEST(IPanel, StartsAt100By36WithNothingSetAndAlignsChildrenOnePixelIn)
{
    TIPanel panel(nullptr);
    EXPECT_EQ(panel.GetWidth(), 100);
    EXPECT_EQ(panel.GetHeight(), 36);
    EXPECT_EQ(panel.GetImageStyle(), ipSingle);
    EXPECT_EQ(panel.GetInnerBorderStyle(), tipNone);
    EXPECT_EQ(panel.GetOuterBorderStyle(), tipNone);
    EXPECT_TRUE(panel.GetBitmap().Empty());

    auto* top = new TIPanel(&panel);
    top->SetHeight(10);
    top->SetAlign(alTop);
    top->SetParent(&panel);
    auto* rest = new TIPanel(&panel);
    rest->SetAlign(alClient);
    rest->SetParent(&panel);
    EXPECT_EQ(top->GetBoundsRect(), (RECT{1, 1, 99, 11}));
    EXPECT_EQ(rest->GetBoundsRect(), (RECT{1, 11, 99, 35}));
}

struct BevelCase {
    TIPBevelStyle Outer;
    TIPBevelStyle Inner;
    COLORREF OuterFirst, OuterSecond;  // left/top, right/bottom of the ring at the edge
    COLORREF InnerFirst, InnerSecond;  // of the ring 1 pixel in (the picture area without inner)
};

class IPanelBevels : public testing::TestWithParam<BevelCase> {};

TEST_P(IPanelBevels, RingsTakeTheirColoursAtTheirPixelsAroundAFaceFill)
{
    const BevelCase c = GetParam();
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 12, 9);
    panel.SetOuterBorderStyle(c.Outer);
    panel.SetInnerBorderStyle(c.Inner);
    TBitmap out;
    Render(panel, out);
    const int w = 12, h = 9;

    // Left column and top row (but its last pixel) take the first colour; right column and
    // bottom row (but its first pixel) the second.
    EXPECT_EQ(Pixel(out, 0, 0), c.OuterFirst);
    EXPECT_EQ(Pixel(out, 0, h - 1), c.OuterFirst);
    EXPECT_EQ(Pixel(out, w - 2, 0), c.OuterFirst);
    EXPECT_EQ(Pixel(out, w - 1, 0), c.OuterSecond);
    EXPECT_EQ(Pixel(out, w - 1, h - 1), c.OuterSecond);
    EXPECT_EQ(Pixel(out, 1, h - 1), c.OuterSecond);

    EXPECT_EQ(Pixel(out, 1, 1), c.InnerFirst);
    EXPECT_EQ(Pixel(out, 1, h - 2), c.InnerFirst);
    EXPECT_EQ(Pixel(out, w - 3, 1), c.InnerFirst);
    EXPECT_EQ(Pixel(out, w - 2, 1), c.InnerSecond);
    EXPECT_EQ(Pixel(out, w - 2, h - 2), c.InnerSecond);
    EXPECT_EQ(Pixel(out, 2, h - 2), c.InnerSecond);

    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            ASSERT_EQ(Pixel(out, x, y), Face) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(StylePairs, IPanelBevels,
                         testing::Values(BevelCase{tipNone, tipNone, Face, Face, Face, Face},
                                         BevelCase{tipRaised, tipNone, Light, Dark, Face, Face},
                                         BevelCase{tipLowered, tipNone, Dark, Light, Face, Face},
                                         BevelCase{tipNone, tipRaised, Face, Face, Light, Dark},
                                         BevelCase{tipNone, tipLowered, Face, Face, Dark, Light},
                                         BevelCase{tipRaised, tipLowered, Light, Dark, Dark, Light},
                                         BevelCase{tipLowered, tipRaised, Dark, Light, Light, Dark}));

// A paint clipped to part of the panel (as for a repaint of one child's box) gives there
// exactly the pixels of a full paint, rings included wherever the clip reaches them.
TEST(IPanel, APaintClippedToAnyPartMatchesTheFullPaintThere)
{
    TIPanel panel(nullptr);
    TBitmap picture;
    MakeTiledPanel(panel, picture, 20, 12, 7, 5);
    TBitmap full;
    Render(panel, full);

    const RECT clips[] = {
        {19, 0, 20, 12},  // the outer ring's right column
        {0, 11, 20, 12},  // its bottom row
        {0, 0, 1, 1},  // its top-left corner
        {18, 1, 19, 11},  // the inner ring's right column
        {1, 1, 5, 5},  // its top-left corner and a little inside
        {15, 7, 19, 11},  // its bottom-right corner and a little inside
        {1, 1, 19, 11},  // the inner ring and everything inside it
        {2, 10, 18, 11},  // the inner ring's bottom row
        {2, 2, 18, 10},  // only the picture area
        {5, 3, 9, 7},  // a small box inside it
    };
    for (const RECT& clip : clips) {
        SCOPED_TRACE(testing::Message() << clip.left << "," << clip.top << " - " << clip.right << "," << clip.bottom);
        TBitmap out;
        FillWithMarker(out, 20, 12);
        const HDC dc = out.GetCanvas().GetHandle();
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        panel.PaintSelf(dc);
        SelectClipRgn(dc, nullptr);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                const POINT p{x, y};
                ASSERT_EQ(Pixel(out, x, y), PtInRect(&clip, p) ? Pixel(full, x, y) : Marker) << x << "," << y;
            }
    }
}

namespace {
// A child that fills far beyond its own box with one colour.
class TFiller : public TGraphicControl {
public:
    TFiller(TComponent* owner, COLORREF colour) : TGraphicControl(owner), FColour(colour) {}

protected:
    void Paint() override
    {
        GetCanvas().Brush.Color = TColor(FColour);
        GetCanvas().FillRect(RECT{-100, -100, 100, 100});
    }

private:
    COLORREF FColour;
};
}

// Each child paints at its own origin inside its own box, whatever the child before it did, and
// the DC's clip region and origin are as they were when the paint began.
TEST(IPanel, ChildrenPaintInTheirOwnBoxesAndLeaveTheDcsClipAndOriginAsFound)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 20);
    auto* first = new TFiller(&panel, RGB(255, 0, 0));
    first->SetParent(&panel);
    first->SetBounds(2, 2, 10, 5);
    auto* second = new TFiller(&panel, RGB(0, 0, 255));
    second->SetParent(&panel);
    second->SetBounds(20, 8, 6, 6);

    TBitmap out;
    FillWithMarker(out, 40, 20);
    const HDC dc = out.GetCanvas().GetHandle();
    IntersectClipRect(dc, 0, 0, 39, 20);  // a clip of the caller's own: all but the last column
    panel.PaintContent(dc);

    TGdiHandle<HRGN> clip(CreateRectRgn(0, 0, 0, 0));
    ASSERT_EQ(GetClipRgn(dc, clip.Get()), 1);
    RECT box;
    GetRgnBox(clip.Get(), &box);
    EXPECT_EQ(box, (RECT{0, 0, 39, 20}));
    POINT origin{-1, -1};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    SelectClipRgn(dc, nullptr);

    const RECT firstBox{2, 2, 12, 7}, secondBox{20, 8, 26, 14};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const POINT p{x, y};
            const COLORREF expected = x == 39 ? Marker
                : PtInRect(&firstBox, p)      ? RGB(255, 0, 0)
                : PtInRect(&secondBox, p)     ? RGB(0, 0, 255)
                                              : Face;
            ASSERT_EQ(Pixel(out, x, y), expected) << x << "," << y;
        }
}

TEST(IPanel, SingleClipsAtTheRightAndBottomOnlyAndNegativeOffsetsCoverTheBevel)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 30);
    panel.SetOuterBorderStyle(tipRaised);
    TBitmap picture;
    MakeCodedPicture(picture, 60, 50);
    panel.SetBitmap(&picture);
    TBitmap out;

    Render(panel, out);
    EXPECT_EQ(Pixel(out, 1, 1), Coded(0, 0));
    EXPECT_EQ(Pixel(out, 38, 28), Coded(37, 27));
    for (int y = 0; y < 30; ++y)
        ASSERT_EQ(Pixel(out, 39, y), Dark) << y;  // the right bevel stays
    for (int x = 1; x < 40; ++x)
        ASSERT_EQ(Pixel(out, x, 29), Dark) << x;  // so does the bottom one
    EXPECT_EQ(Pixel(out, 0, 0), Light);

    panel.SetXPos(-3);
    panel.SetYPos(-2);
    Render(panel, out);
    EXPECT_EQ(Pixel(out, 0, 0), Coded(2, 1));  // covers the left and top bevel lines
    EXPECT_EQ(Pixel(out, 0, 28), Coded(2, 29));
    EXPECT_EQ(Pixel(out, 38, 28), Coded(40, 29));
    EXPECT_EQ(Pixel(out, 39, 10), Dark);
    EXPECT_EQ(Pixel(out, 10, 29), Dark);
}

TEST(IPanel, SingleFillsAroundASmallPictureAndDrawsNothingPastTheEdges)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 20, 12);
    panel.SetOuterBorderStyle(tipRaised);
    TBitmap picture;
    MakeCodedPicture(picture, 5, 4);
    panel.SetBitmap(&picture);
    panel.SetXPos(3);
    panel.SetYPos(2);
    TBitmap out;
    Render(panel, out);
    EXPECT_EQ(Pixel(out, 4, 3), Coded(0, 0));
    EXPECT_EQ(Pixel(out, 8, 6), Coded(4, 3));
    EXPECT_EQ(Pixel(out, 3, 3), Face);
    EXPECT_EQ(Pixel(out, 9, 3), Face);
    EXPECT_EQ(Pixel(out, 4, 7), Face);

    for (const POINT offset : {POINT{18, 0}, POINT{0, 10}, POINT{500, 500}}) {
        panel.SetXPos(offset.x);
        panel.SetYPos(offset.y);
        Render(panel, out);
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 19; ++x)
                ASSERT_EQ(Pixel(out, x, y), Face) << offset.x << "," << offset.y;
    }
}

TEST(IPanel, TileCutsTheLastColumnAndRowAndIgnoresTheOffsets)
{
    TIPanel panel(nullptr);
    TBitmap picture;
    MakeTiledPanel(panel, picture, 29, 21, 10, 6);  // inner area 2..26 x 2..18: 25 x 17 for 10 x 6 tiles
    panel.SetXPos(4);
    panel.SetYPos(3);
    TBitmap out;
    Render(panel, out);
    for (int y = 2; y < 19; ++y)
        for (int x = 2; x < 27; ++x)
            ASSERT_EQ(Pixel(out, x, y), Coded((x - 2) % 10, (y - 2) % 6)) << x << "," << y;
    EXPECT_EQ(Pixel(out, 27, 18), Light);  // the cut tiles stop at the inner ring
    EXPECT_EQ(Pixel(out, 26, 19), Light);
    EXPECT_EQ(Pixel(out, 28, 20), Dark);
}

TEST(IPanel, TileTallerThanWideIsCutAtTheBottomInsideTheBevels)
{
    TIPanel panel(nullptr);
    TBitmap picture;
    MakeTiledPanel(panel, picture, 29, 17, 4, 7);  // inner rows 2..14: tiles at rows 2 and 9, the second cut to 6
    TBitmap out;
    Render(panel, out);
    EXPECT_EQ(Pixel(out, 5, 14), Coded(3, 5));
    EXPECT_EQ(Pixel(out, 5, 15), Light);  // the inner ring's bottom row
}

TEST(IPanel, StretchScalesThePictureOverTheDrawingRectangle)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 24, 14);  // drawing rectangle 1..22 x 1..12: 22 x 12
    panel.SetOuterBorderStyle(tipLowered);
    TBitmap picture;
    MakeCodedPicture(picture, 2, 2);
    panel.SetBitmap(&picture);
    panel.SetImageStyle(ipStretch);
    panel.SetXPos(7);
    TBitmap out;
    Render(panel, out);
    EXPECT_EQ(Pixel(out, 1, 1), Coded(0, 0));
    EXPECT_EQ(Pixel(out, 11, 6), Coded(0, 0));
    EXPECT_EQ(Pixel(out, 12, 6), Coded(1, 0));
    EXPECT_EQ(Pixel(out, 11, 7), Coded(0, 1));
    EXPECT_EQ(Pixel(out, 22, 12), Coded(1, 1));
    EXPECT_EQ(Pixel(out, 23, 13), Light);
    EXPECT_EQ(Pixel(out, 0, 0), Dark);
}

TEST(IPanel, EmptyZeroSizedAndClearedPicturesShowTheFace)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 16, 10);
    panel.SetImageStyle(ipTile);
    TBitmap picture;
    MakeCodedPicture(picture, 4, 4);
    TBitmap flat;
    flat.SetSize(7, 0);
    TBitmap out;

    auto allFace = [&] {
        Render(panel, out);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 16; ++x)
                if (Pixel(out, x, y) != Face)
                    return false;
        return true;
    };
    EXPECT_TRUE(allFace());
    panel.SetBitmap(&flat);
    EXPECT_TRUE(allFace());
    panel.SetBitmap(&picture);
    EXPECT_FALSE(allFace());
    panel.SetBitmap(nullptr);
    EXPECT_TRUE(panel.GetBitmap().Empty());
    EXPECT_TRUE(allFace());
    // The panel keeps a copy: the caller's picture is its own.
    EXPECT_EQ(picture.GetWidth(), 4);
}

TEST(IPanel, OnPaintRunsAfterThePanelsOwnPaintingOrAloneWhenOwnerDrawOnly)
{
    TIPanel panel(nullptr);
    panel.SetBounds(0, 0, 10, 8);
    panel.SetOuterBorderStyle(tipRaised);
    std::vector<COLORREF> seenAtCorner;
    panel.OnPaint = [&](TObject* sender) {
        ASSERT_EQ(sender, &panel);
        TCanvas& canvas = panel.GetCanvas();
        seenAtCorner.push_back(ColorToRGB(canvas.GetPixel(0, 0)));
        canvas.SetPixel(5, 5, clRed);
    };
    TBitmap out;
    Render(panel, out);
    ASSERT_EQ(seenAtCorner.size(), 1u);
    EXPECT_EQ(seenAtCorner[0], Light);  // the bevel was there when the handler ran
    EXPECT_EQ(Pixel(out, 5, 5), ColorToRGB(clRed));

    panel.OwnerDrawOnly = true;
    Render(panel, out);
    ASSERT_EQ(seenAtCorner.size(), 2u);
    EXPECT_EQ(seenAtCorner[1], Marker);
    EXPECT_EQ(Pixel(out, 5, 5), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(out, 0, 0), Marker);
    EXPECT_EQ(Pixel(out, 4, 4), Marker);

    panel.OnPaint = nullptr;
    Render(panel, out);
    EXPECT_EQ(Pixel(out, 5, 5), Marker);  // nothing drawn at all
}

TEST(IPanel, StyleSettersPaintAtOnceAndPictureSettersRepaintFullyOnAShownPanel)
{
    TForm form(nullptr);
    TIPanel* panel = ShowPanel(form, 60, 40);
    ASSERT_TRUE(WaitFor([&] { return !GetUpdateRect(panel->GetHandle(), nullptr, FALSE); }));

    int paints = 0;
    panel->OnPaint = [&](TObject*) { ++paints; };
    TBitmap picture;
    MakeCodedPicture(picture, 3, 3);
    struct Step {
        const char* Name;
        std::function<void()> Set;
    };
    const Step steps[] = {
        {"SetImageStyle", [&] { panel->SetImageStyle(ipTile); }},
        {"SetInnerBorderStyle", [&] { panel->SetInnerBorderStyle(tipRaised); }},
        {"SetOuterBorderStyle", [&] { panel->SetOuterBorderStyle(tipLowered); }},
        {"SetBitmap", [&] { panel->SetBitmap(&picture); }},
        {"SetXPos", [&] { panel->SetXPos(0); }},
        {"SetYPos", [&] { panel->SetYPos(0); }},
    };
    for (const Step& step : steps) {
        const int before = paints;
        step.Set();
        EXPECT_EQ(paints, before + 1) << step.Name << " paints once, before returning";
        EXPECT_FALSE(GetUpdateRect(panel->GetHandle(), nullptr, FALSE)) << step.Name;
    }
}

TEST(IPanel, PaintItCalledOutsideAPaintDrawsOnThePanelsWindow)
{
    TForm form(nullptr);
    TIPanel* panel = ShowPanel(form, 29, 21);
    TBitmap picture;
    MakeTiledPanel(*panel, picture, 29, 21, 10, 6);
    ASSERT_TRUE(WaitFor([&] { return !GetUpdateRect(panel->GetHandle(), nullptr, FALSE); }));

    TBitmap expected;
    Render(*panel, expected);
    TBitmap seen;
    FillWithMarker(seen, 29, 21);
    const TWindowDC window(panel->GetHandle());
    ASSERT_NE(window.Get(), nullptr);
    BitBlt(window.Get(), 0, 0, 29, 21, seen.GetCanvas().GetHandle(), 0, 0, SRCCOPY);

    panel->PaintIt();
    BitBlt(seen.GetCanvas().GetHandle(), 0, 0, 29, 21, window.Get(), 0, 0, SRCCOPY);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 29; ++x)
            ASSERT_EQ(Pixel(seen, x, y), Pixel(expected, x, y)) << x << "," << y;
}

TEST(IPanel, TheWindowsOfAFormPaintThroughOneBackBuffer)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetClientWidth(60);
    form.SetClientHeight(40);
    TWinControl* parent = &form;
    for (const RECT& r : {RECT{0, 0, 60, 40}, RECT{4, 4, 52, 32}, RECT{4, 4, 40, 20}}) {
        auto* panel = new TIPanel(&form);
        panel->SetParent(parent);
        panel->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
        panel->SetOuterBorderStyle(tipRaised);
        parent = panel;
    }
    const int bitmaps = LiveHandles(hkBitmap);
    form.Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(parent->GetHandle()) != FALSE; }));
    RedrawWindow(form.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    EXPECT_EQ(LiveHandles(hkBitmap), bitmaps + 1);
    TBitmap seen, expected;
    seen.SetSize(36, 16);
    const TWindowDC window(parent->GetHandle());
    BitBlt(seen.GetCanvas().GetHandle(), 0, 0, 36, 16, window.Get(), 0, 0, SRCCOPY);
    Render(*static_cast<TIPanel*>(parent), expected);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 36; ++x)
            ASSERT_EQ(Pixel(seen, x, y), Pixel(expected, x, y)) << x << "," << y;
}
