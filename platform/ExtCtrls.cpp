// Timers, bevels, images and the panel base.
#include "platform/ExtCtrls.h"

#include "platform/FormLoader.h"
#include "platform/HandleCount.h"

namespace {
// Nothing reads these three references. Initialising them calls each ClassInfo() during static
// initialisation, so the class descriptions are built at program start.
[[maybe_unused]] const TClassInfo& RegisteredTimer = TTimer::ClassInfo();
[[maybe_unused]] const TClassInfo& RegisteredBevel = TBevel::ClassInfo();
[[maybe_unused]] const TClassInfo& RegisteredImage = TImage::ClassInfo();

constexpr UINT_PTR TimerId = 1;
}

// ---------------------------------------------------------------------------------------------
// TTimer

const TClassInfo& TTimer::ClassInfo()
{
    // A function-local static is built on the first call, whichever caller comes first, so the
    // order in which source files initialise their globals doesn't matter.
    static const TClassInfo info(
        "TTimer", [](TComponent* owner) { return new TTimer(owner); },
        [](TClassInfo& i) {
            i.Add<TTimer>("Enabled", [](TTimer& t, const TLayoutValue& v) { t.SetEnabled(v.AsBoolean()); });
            i.Add<TTimer>("Interval", [](TTimer& t, const TLayoutValue& v) { t.SetInterval(unsigned(v.AsInteger())); });
            i.Add<TTimer>("OnTimer", [](TTimer& t, const TLayoutValue& v) { t.OnTimer = v.AsEvent(); });
        });
    return info;
}

TTimer::TTimer(TComponent* Owner) : TComponent(Owner)
{
    TWindowParams params;
    // A message-only window is never shown and gets no broadcasts, but WM_TIMER still reaches it.
    params.Parent = HWND_MESSAGE;
    FWindow = CreateWindowFor(*this, params);
    UpdateTimer();
}

TTimer::~TTimer()
{
    // The body runs while FWindow still exists, which KillTimer needs to find the timer and so
    // keep the handle count balanced.
    StopTimer();
}

// Does nothing when no timer runs, so it can be called at any time. The count drops only if
// KillTimer succeeded, but FRunning is cleared either way.
void TTimer::StopTimer()
{
    if (!FRunning)
        return;
    if (KillTimer(FWindow.Get(), TimerId))
        CountHandleFreed(hkTimer);
    FRunning = false;
}

// Brings the system timer in line with FEnabled and FInterval by stopping the old one and starting
// anew, which also restarts the current interval. An interval of 0 means no timer.
void TTimer::UpdateTimer()
{
    StopTimer();
    if (FEnabled && FInterval > 0) {
        // On failure the exception leaves FRunning false and nothing counted, so a later StopTimer
        // has nothing to undo.
        if (!SetTimer(FWindow.Get(), TimerId, FInterval, nullptr))
            throw Exception("Cannot start a timer");
        CountHandleMade(hkTimer);
        FRunning = true;
    }
}

LRESULT TTimer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == TimerId) {
        // KillTimer doesn't remove a WM_TIMER already in the queue, so a tick can still arrive
        // after the timer is disabled; the FEnabled test drops it.
        if (FEnabled && OnTimer)
            OnTimer(this);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// TBevel

const TClassInfo& TBevel::ClassInfo()
{
    static const TClassInfo info(
        "TBevel", [](TComponent* owner) { return new TBevel(owner); },
        [](TClassInfo& i) {
            AddControlProperties(i);
            i.Add<TBevel>("Shape", [](TBevel& b, const TLayoutValue& v) {
                b.SetShape(TBevelShape(v.AsEnum({{"bsBox", bsBox},
                                                 {"bsFrame", bsFrame},
                                                 {"bsTopLine", bsTopLine},
                                                 {"bsBottomLine", bsBottomLine},
                                                 {"bsLeftLine", bsLeftLine},
                                                 {"bsRightLine", bsRightLine},
                                                 {"bsSpacer", bsSpacer}})));
            });
            i.Add<TBevel>("Style", [](TBevel& b, const TLayoutValue& v) {
                b.SetStyle(TBevelStyle(v.AsEnum({{"bsLowered", bsLowered}, {"bsRaised", bsRaised}})));
            });
        });
    return info;
}

TBevel::TBevel(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 50, 50);
}

// Each one-pixel line of the design is n pixels wide at the control's DPI: n lines side by side.
void TBevel::Paint()
{
    TCanvas& canvas = GetCanvas();
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = GetWidth();
    const int h = GetHeight();
    const int n = GetLineWidth();
    auto line = [&canvas](TColor colour, int x1, int y1, int x2, int y2) {
        canvas.Pen.Color = colour;
        // The pen stays one pixel wide and thickness comes from repeated lines, so each band
        // covers exactly the rows or columns computed below.
        canvas.Pen.Width = 1;
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // A ring of one-pixel lines round the box from (l, t) to (r, b), ends included.
    auto ring = [&line](TColor topLeft, TColor bottomRight, int l, int t, int r, int b) {
        line(topLeft, l, b, l, t);
        line(topLeft, l, t, r, t);
        line(bottomRight, r, t, r, b);
        // LineTo leaves out its end point, so the line runs to l - 1 to include the corner (l, b).
        // Drawn last, it gives that corner the bottomRight colour.
        line(bottomRight, r, b, l - 1, b);
    };
    if (FShape == bsFrame) {
        // The second ring lies over the first where they cross, as one line of each would.
        for (int k = 0; k < n; ++k)
            ring(first, first, k, k, w - 1 - n - k, h - 1 - n - k);
        // This needs a loop of its own: in a shared loop, an inner ring of the first colour would
        // cut across outer rings of the second. With w = 50 and n = 2, the first band's rings span
        // columns 0 to 47 and 1 to 46, the second's 2 to 49 and 3 to 48.
        for (int k = 0; k < n; ++k)
            ring(second, second, n + k, n + k, w - 1 - k, h - 1 - k);
        return;
    }
    for (int k = 0; k < n; ++k)
        switch (FShape) {
        case bsBox: ring(first, second, k, k, w - 1 - k, h - 1 - k); break;
        case bsFrame: break;
        case bsTopLine:
            line(first, 0, k, w, k);
            line(second, 0, n + k, w, n + k);
            break;
        case bsBottomLine:
            // With h = 50 and n = 2, the first colour takes rows 46 and 47 and the second 48 and
            // 49, ending on the control's last row.
            line(first, 0, h - 2 * n + k, w, h - 2 * n + k);
            line(second, 0, h - n + k, w, h - n + k);
            break;
        case bsLeftLine:
            line(first, k, 0, k, h);
            line(second, n + k, 0, n + k, h);
            break;
        case bsRightLine:
            line(first, w - 2 * n + k, 0, w - 2 * n + k, h);
            line(second, w - n + k, 0, w - n + k, h);
            break;
        case bsSpacer: break;
        }
}

// ---------------------------------------------------------------------------------------------
// TImage

const TClassInfo& TImage::ClassInfo()
{
    static const TClassInfo info(
        "TImage", [](TComponent* owner) { return new TImage(owner); },
        [](TClassInfo& i) {
            AddControlProperties(i);
            i.Add<TImage>("Picture", [](TImage& image, const TLayoutValue& v) {
                TBitmap picture;
                v.LoadPicture(picture);
                // The bitmap lives only for this call; SetPicture takes its content through Assign
                // and keeps no pointer to it.
                image.SetPicture(&picture);
            });
        });
    return info;
}

TImage::TImage(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 105, 105);
}

void TImage::SetPicture(const TBitmap* value)
{
    FPicture.Assign(value);
    // Matches the DPI known now; if the form's DPI is settled or changes later, DpiChanged matches
    // the picture again.
    FPicture.MatchDpi(GetDpi());
    Invalidate();
}

void TImage::DpiChanged()
{
    FPicture.MatchDpi(GetDpi());
    Invalidate();
}

// An empty picture first gets the control's current size, so there is something to draw on; an
// existing one keeps its size. This call requests no repaint.
TCanvas& TImage::GetPictureCanvas()
{
    if (FPicture.Empty())
        FPicture.SetSize(GetWidth(), GetHeight());
    return FPicture.GetCanvas();
}

void TImage::Paint()
{
    // Drawn unstretched from the top-left corner; the parent clips what exceeds the bounds.
    // Without a picture, the parent's face stays visible.
    if (!FPicture.Empty())
        GetCanvas().Draw(0, 0, FPicture);
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* Owner) : TWinControl(Owner)
{
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = GetCanvas();
    RECT r = GetClientRect();
    canvas.Brush.Color = GetColor();
    canvas.Brush.Style = bsSolid;
    // The fill covers the whole client area, so the edge lines must come after it.
    canvas.FillRect(r);
    DrawEdgeLines(canvas, r, BDR_RAISEDINNER, GetLineWidth());
}

int TCustomPanel::GetAlignInset() const
{
    // Scales with the DPI as the painted edge does. Aligned children start this far inside the
    // client area, and auto-sizing adds the same inset.
    return BevelWidth * GetLineWidth();
}
