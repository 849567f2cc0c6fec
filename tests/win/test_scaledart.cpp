// The pictures at any display scale, drawn for it (this test runs again at 120, 168 and 240 dpi): the speed buttons'
// glyphs without a fringe of their transparent colour, the Finished caption's outline a round ring that leaves the
// letters' counters open, and each window's big and small icons at the sizes the system asks for at its DPI.
#include "about/Formaboutzal.h"
#include "platform/HandleCount.h"
#include "support/DrawnArt.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::uint32_t Rgb(COLORREF c)
{
    return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

int Channel(std::uint32_t p, int c)
{
    return int((p >> (8 * c)) & 0xFF);
}

// Pixels as rows of 0x00RRGGBB, with their size.
struct Picture {
    int W = 0, H = 0;
    std::vector<std::uint32_t> Px;
    std::uint32_t At(int x, int y) const { return Px[std::size_t(y) * std::size_t(W) + std::size_t(x)]; }
};

Picture PictureOf(const TBitmap& b)
{
    Picture p{b.GetWidth(), b.GetHeight(), {}};
    for (int i = 0; i < p.W * p.H; ++i)
        p.Px.push_back(b.GetPixels()[i] & 0xFFFFFF);
    return p;
}

// The first of a glyph strip's two frames, as its recipe draws it for dpi.
Picture FirstFrame(const std::string& resource, int dpi)
{
    const Picture strip = PictureOf(*DrawnArt(resource, dpi));
    Picture frame{strip.W / 2, strip.H, {}};
    for (int y = 0; y < frame.H; ++y)
        for (int x = 0; x < frame.W; ++x)
            frame.Px.push_back(strip.At(x, y));
    return frame;
}

// The glyph's opaque pixels that border its transparent ones or its edge: the colours a
// resize that mixed in the key would blend it with.
std::vector<std::uint32_t> EdgeColours(const Picture& art, std::uint32_t key)
{
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < art.H; ++y)
        for (int x = 0; x < art.W; ++x) {
            const std::uint32_t p = art.At(x, y);
            if (p == key)
                continue;
            bool edge = false;
            for (const POINT d : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}}) {
                const int u = x + d.x, v = y + d.y;
                edge = edge || u < 0 || v < 0 || u >= art.W || v >= art.H || art.At(u, v) == key;
            }
            if (edge && std::find(colours.begin(), colours.end(), p) == colours.end())
                colours.push_back(p);
        }
    return colours;
}

// Whether p lies on the way from the key to one of the colours, more than a tenth from both ends
// and within 4 levels of the straight line: a blend of the two.
bool BetweenKeyAndEdge(std::uint32_t p, std::uint32_t key, const std::vector<std::uint32_t>& edges)
{
    for (std::uint32_t e : edges) {
        double along = 0, length = 0;
        for (int c = 0; c < 3; ++c) {
            along += double(Channel(p, c) - Channel(key, c)) * (Channel(e, c) - Channel(key, c));
            length += double(Channel(e, c) - Channel(key, c)) * (Channel(e, c) - Channel(key, c));
        }
        const double t = length > 0 ? along / length : 0;
        if (t < 0.1 || t > 0.9)
            continue;
        double off = 0;
        for (int c = 0; c < 3; ++c) {
            const double d = Channel(p, c) - (Channel(key, c) + t * (Channel(e, c) - Channel(key, c)));
            off += d * d;
        }
        if (std::sqrt(off) <= 4)
            return true;
    }
    return false;
}

// The main panel as it paints, with one of its controls hidden or none.
Picture Printed(TFormAboutZal& d, TControl* hidden = nullptr)
{
    TBitmap out;
    PrintClient(*d.IPanelMain, out, hidden);
    return PictureOf(out);
}

bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(Channel(a, c) - Channel(b, c)) > 1)
            return false;
    return true;
}

// Where a glyph's expected pixels lie in a button's painting (shown, over what lies behind it):
// the place inside the button where the most of them are there, and how many are not.
struct Found {
    POINT At{-1, -1};
    int Wrong = 1 << 30;
};
Found Locate(const Picture& shown, const Picture& behind, const RECT& button, const Picture& glyph, std::uint32_t key)
{
    Found best;
    for (int oy = button.top; oy + glyph.H <= button.bottom; ++oy)
        for (int ox = button.left; ox + glyph.W <= button.right; ++ox) {
            int wrong = 0;
            for (int y = 0; y < glyph.H && wrong < best.Wrong; ++y)
                for (int x = 0; x < glyph.W; ++x) {
                    const std::uint32_t e = glyph.At(x, y), p = shown.At(ox + x, oy + y);
                    wrong += e == key ? p != behind.At(ox + x, oy + y) : !Near(p, e);
                }
            if (wrong < best.Wrong)
                best = Found{POINT{ox, oy}, wrong};
        }
    return best;
}

class ScaledArt : public testing::Test {
protected:
    void SetUp() override
    {
        Dialog = std::make_unique<TFormAboutZal>(nullptr);
        Dpi = Dialog->GetDpi();
        if (const char* prefixDpi = std::getenv("ZENTRIK_LOGPIXELS")) {
            ASSERT_EQ(Dpi, std::atoi(prefixDpi));
        }
    }

    // A flat speed button like the main window's About button, on the dialog's main panel.
    TSpeedButton& AboutButton()
    {
        auto* b = new TSpeedButton(Dialog.get());
        b->SetParent(Dialog->IPanelMain);
        b->SetFlat(true);
        b->SetBounds(ScaleToDpi(20, Dpi), ScaleToDpi(160, Dpi), ScaleToDpi(24, Dpi), ScaleToDpi(24, Dpi));
        b->SetNumGlyphs(2);
        TBitmap glyph;
        glyph.LoadFromResourceName("MAIN_ABOUT_GLYPH");
        b->SetGlyph(&glyph);
        return *b;
    }

    std::unique_ptr<TFormAboutZal> Dialog;
    int Dpi = DesignDpi;
};

}  // namespace

// Each glyph as painted: where the art drawn for the scale is transparent the button shows what
// lies behind it, elsewhere the art's own pixels; no painted pixel is a blend of the key colour
// (olive) with the glyph's edge colours.
TEST_F(ScaledArt, TheGlyphsArePaintedWithoutAFringeOfTheirTransparentColour)
{
    TSpeedButton& about = AboutButton();
    const struct {
        const char* Name;
        TSpeedButton* Button;
        const char* Resource;
    } glyphs[] = {{"the About button", &about, "MAIN_ABOUT_GLYPH"},
                  {"the Finished button", Dialog->ButtonDone, "FINISHED_GLYPH"}};
    for (const auto& g : glyphs) {
        SCOPED_TRACE(g.Name);
        const Picture art = FirstFrame(g.Resource, Dpi);
        const std::uint32_t key = art.At(0, art.H - 1);
        const Picture& expected = art;
        ASSERT_EQ(art.W, ScaleToDpi(16, Dpi));
        const std::vector<std::uint32_t> edges = EdgeColours(art, key);
        ASSERT_FALSE(edges.empty());

        const Picture shown = Printed(*Dialog), behind = Printed(*Dialog, g.Button);
        const RECT button = g.Button->GetBoundsRect();
        const Found found = Locate(shown, behind, button, expected, key);
        ASSERT_GE(found.At.x, 0) << "the button is smaller than its glyph";
        EXPECT_EQ(found.Wrong, 0) << "pixels unlike the drawn art where it fits best, at " << found.At.x << ", "
                                  << found.At.y;
        int blends = 0, opaque = 0;
        for (int y = 0; y < expected.H; ++y)
            for (int x = 0; x < expected.W; ++x) {
                const std::uint32_t p = shown.At(found.At.x + x, found.At.y + y);
                opaque += expected.At(x, y) != key;
                if (p != behind.At(found.At.x + x, found.At.y + y))
                    blends += BetweenKeyAndEdge(p, key, edges);
            }
        EXPECT_GT(opaque, expected.W * expected.H / 4);
        EXPECT_EQ(blends, 0) << "painted pixels between the key colour and the glyph's edge colours";
    }
}

namespace {
// The pixels of a box that a control's painting changes, as a mask.
std::vector<bool> Changed(const Picture& shown, const Picture& behind, const RECT& box)
{
    std::vector<bool> mask;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            mask.push_back(shown.At(x, y) != behind.At(x, y));
    return mask;
}

// The groups of unchanged pixels (4-connected) that do not reach the box's border: the
// counters the caption's ink and outline enclose.
int EnclosedHoles(const std::vector<bool>& changed, int w, int h)
{
    std::vector<int> seen(changed.size(), 0);
    int holes = 0;
    for (int start = 0; start < int(changed.size()); ++start) {
        if (changed[std::size_t(start)] || seen[std::size_t(start)])
            continue;
        bool open = false;
        std::vector<int> todo{start};
        seen[std::size_t(start)] = 1;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int x = i % w, y = i / w;
            open = open || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (const POINT d : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}}) {
                const int u = x + d.x, v = y + d.y;
                if (u < 0 || v < 0 || u >= w || v >= h)
                    continue;
                const int j = v * w + u;
                if (!changed[std::size_t(j)] && !seen[std::size_t(j)]) {
                    seen[std::size_t(j)] = 1;
                    todo.push_back(j);
                }
            }
        }
        holes += !open;
    }
    return holes;
}
}  // namespace

// "Finished" has two counters, in its "e" and its "d": the outline around the strokes, a ring
// one scaled line wide, leaves both open, and no outline pixel lies farther from the letters'
// ink than that ring reaches (n + 1/2 for a line of n pixels), as a square of offsets would at
// its corners.
TEST_F(ScaledArt, TheFinishedCaptionsOutlineIsOneRoundLineAroundItsStrokesAndLeavesTheCountersOpen)
{
    TSpeedButton& done = *Dialog->ButtonDone;
    const Picture shown = Printed(*Dialog), behind = Printed(*Dialog, &done);
    const std::uint32_t ink = Rgb(ColorToRGB(done.GetFont().GetColor()));
    const std::uint32_t outline = Rgb(ColorToRGB(done.GetCaptionOutline()));
    ASSERT_NE(done.GetCaptionOutline(), clNone);

    // The caption lies right of the glyph, which is centred with it.
    const RECT button = done.GetBoundsRect();
    const int glyph = done.GetGlyph().GetWidth() / done.GetNumGlyphs();
    const SIZE text = [&] {
        TCanvas& c = MeasuringCanvas();
        c.Font.Assign(done.GetFont());
        return c.TextExtent(done.GetCaption());
    }();
    const int textLeft =
        button.left + (done.GetWidth() - (glyph + ScaleToDpi(4, Dpi) + text.cx)) / 2 + glyph + ScaleToDpi(4, Dpi);
    const int n = LineWidthForDpi(Dpi);
    const RECT box{textLeft - n - 1, button.top + 1, std::min<LONG>(button.right - 1, textLeft + text.cx + n + 1),
                   button.bottom - 1};
    const int w = box.right - box.left, h = box.bottom - box.top;
    const std::vector<bool> changed = Changed(shown, behind, box);
    EXPECT_GE(EnclosedHoles(changed, w, h), 1) << "open counters";

    // The letters' ink: the pixels painted in neither the outline's colour nor left as they were,
    // the font's colour and its smoothed edges over the outline.
    std::vector<POINT> inked;
    int outlined = 0, white = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = shown.At(x, y);
            if (p != outline && p != behind.At(x, y))
                inked.push_back(POINT{x, y});
            outlined += p == outline;
            white += p == ink;
        }
    ASSERT_GT(white, 20);
    EXPECT_GT(outlined, white);
    int beyond = 0;
    const double reach = (n + 0.5) * (n + 0.5);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (shown.At(x, y) != outline)
                continue;
            double nearest = 1e9;
            for (const POINT& p : inked)
                nearest = std::min(nearest, double(p.x - x) * (p.x - x) + double(p.y - y) * (p.y - y));
            beyond += nearest > reach;
        }
    EXPECT_EQ(beyond, 0) << "outline pixels beyond a round line of " << n << " around the ink";
}

namespace {
// The size the system asks for of a big or small icon at dpi.
int IconMetric(int index, int dpi)
{
    static const auto forDpi = reinterpret_cast<int(WINAPI*)(int, UINT)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(index, UINT(dpi)) : GetSystemMetrics(index);
}

// An icon's colour and alpha as 0xAARRGGBB, top row first, with its size.
Picture IconPixels(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {};
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    Picture p{int(bm.bmWidth), int(bm.bmHeight), std::vector<std::uint32_t>(std::size_t(bm.bmWidth * bm.bmHeight))};
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p.W, -p.H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, UINT(p.H), p.Px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return p;
}

// The image of MAINICON drawn at size x size pixels, as 0xAARRGGBB top row first; empty when
// the resource has no image of that size (or only a PNG one).
Picture DrawnIcon(int size)
{
#pragma pack(push, 2)
    struct Entry {
        BYTE Width, Height, Colours, Reserved;
        WORD Planes, BitCount;
        DWORD Bytes;
        WORD Id;
    };
#pragma pack(pop)
    const HRSRC group = FindResourceA(nullptr, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (!group)
        return {};
    const auto* dir = static_cast<const WORD*>(LockResource(LoadResource(nullptr, group)));
    const auto* entries = reinterpret_cast<const Entry*>(dir + 3);
    for (int k = 0; k < dir[2]; ++k) {
        if (entries[k].Width != size % 256 || size >= 256)
            continue;
        const HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(entries[k].Id), MAKEINTRESOURCEA(3));  // RT_ICON
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
        if (!header || header->biBitCount != 32)
            return {};
        const auto* bgra = reinterpret_cast<const std::uint32_t*>(header + 1);  // bottom-up
        Picture p{size, size, {}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                p.Px.push_back(bgra[std::size_t(size - 1 - y) * std::size_t(size) + std::size_t(x)]);
        return p;
    }
    return {};
}

HICON WindowIcon(HWND window, WPARAM which)
{
    return HICON(SendMessageA(window, WM_GETICON, which, 0));
}

// The window's big and small icons are of the sizes the system asks for at dpi, and where the
// icon resource has an image of that size drawn, its pixels are that image's.
void ExpectIconsFor(HWND window, int dpi, const char* what)
{
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(dpi) + " dpi");
    const struct {
        WPARAM Which;
        int Metric;
    } kinds[] = {{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}};
    for (const auto& k : kinds) {
        const int size = IconMetric(k.Metric, dpi);
        const Picture got = IconPixels(WindowIcon(window, k.Which));
        EXPECT_EQ(got.W, size) << (k.Which == ICON_BIG ? "big" : "small");
        EXPECT_EQ(got.H, size) << (k.Which == ICON_BIG ? "big" : "small");
        const Picture drawn = DrawnIcon(size);
        if (!drawn.Px.empty() && got.W == size) {
            EXPECT_TRUE(got.Px == drawn.Px) << (k.Which == ICON_BIG ? "big" : "small") << " icon of " << size
                                            << " pixels is not the image drawn at that size";
        }
    }
}

std::vector<int> IconSizesDrawn()
{
    std::vector<int> sizes;
    for (int size = 1; size < 256; ++size)
        if (!DrawnIcon(size).Px.empty())
            sizes.push_back(size);
    return sizes;
}
}  // namespace

TEST(Icons, TheIconResourceHasEachSizeAScaleFrom100To200PercentAsks)
{
    EXPECT_EQ(IconSizesDrawn(), (std::vector<int>{16, 20, 24, 32, 40, 48, 64}));
    const HRSRC group = FindResourceA(nullptr, "MAINICON", MAKEINTRESOURCEA(14));
    ASSERT_NE(group, nullptr);
    // The 256-pixel image loads (it is stored as PNG) at its own size.
    const TIconHandle big(HICON(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 256, 256, 0)));
    const Picture large = IconPixels(big.Get());
    EXPECT_EQ(large.W, 256);
    EXPECT_EQ(large.Px.empty() ? 0u : large.Px[0] >> 24, 0u) << "a transparent corner";
    EXPECT_EQ(large.Px.empty() ? 0u : large.Px[128 * 256 + 128] >> 24, 255u) << "an opaque middle";
}

// Every window the program shows sets both icons for its DPI, and again after each change of
// DPI; the icons it let go of are destroyed, none is left behind.
TEST_F(ScaledArt, EachWindowHasItsBigAndSmallIconsForItsDpiAndAgainAfterADpiChange)
{
    ExpectIconsFor(Application->GetHandle(), Dpi, "the application window");
    TComponentPtr<TForm> form(new TForm(nullptr));
    form->SetIconResource("MAINICON");
    ExpectIconsFor(form->GetHandle(), Dpi, "a form");

    const int live = LiveHandles(hkIcon);
    for (const int dpi : {96, 120, 144, 168, 192, 240, Dpi}) {
        RECT suggested;
        GetWindowRect(form->GetHandle(), &suggested);
        SendMessageA(form->GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        SendMessageA(Application->GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        ExpectIconsFor(form->GetHandle(), dpi, "a form");
        ExpectIconsFor(Application->GetHandle(), dpi, "the application window");
        EXPECT_EQ(LiveHandles(hkIcon), live) << "after the change to " << dpi;
    }
}
