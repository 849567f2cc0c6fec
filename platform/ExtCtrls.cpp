// Timers, bevels, images and the panel base.
#include "platform/ExtCtrls.h"

#include "platform/FormLoader.h"
#include "platform/HandleCount.h"

namespace {

// A timer id only has to be unique within its window, and every TTimer makes a window of its own,
// so all of them can share this number.
constexpr UINT_PTR TimerId = 1;
}

// ---------------------------------------------------------------------------------------------
// TTimer

const TClassInfo& TTimer::ClassInfo()
{
    // Built once, on the first call. The second lambda runs inside the constructor and adds the
    // properties through the reference it is handed.
    static const TClassInfo info(
        "TTimer", [](TComponent* owner) { return new TTimer(owner); },
        [](TClassInfo& i) {
            i.Add<TTimer>("Enabled", [](TTimer& t, const TLayoutValue& v) { t.SetEnabled(v.AsBoolean()); });
            i.Add<TTimer>("Interval", [](TTimer& t, const TLayoutValue& v) { t.SetInterval(unsigned(v.AsInteger())); });
            i.Add<TTimer>("OnTimer", [](TTimer& t, const TLayoutValue& v) { t.OnTimer = v.AsEvent(); });
        });
    return info;
}

// FEnabled starts true and FInterval at 1000, so the timer runs from construction on. Ticks do
// nothing until OnTimer is set, and a layout that sets Enabled to false stops it again.
TTimer::TTimer(TComponent* Owner) : TComponent(Owner)
{
    TWindowParams params;
    params.Parent = HWND_MESSAGE;
    FWindow = CreateWindowFor(*this, params);
    UpdateTimer();
}

TTimer::~TTimer()
{
    // KillTimer needs the window handle, and FWindow is destroyed only after this body has run.
    StopTimer();
}

void TTimer::StopTimer()
{
    // Makes a second stop harmless: one successful SetTimer is taken off the handle count at most
    // once.
    if (!FRunning)
        return;
    if (KillTimer(FWindow.Get(), TimerId))
        CountHandleFreed(hkTimer);
    FRunning = false;
}

void TTimer::UpdateTimer()
{
    // Stopping first makes every change begin a full new period, even when Enabled is set to the
    // value it already has. An interval of 0 leaves the timer stopped.
    StopTimer();
    if (FEnabled && FInterval > 0) {
        if (!SetTimer(FWindow.Get(), TimerId, FInterval, nullptr))
            throw Exception("Cannot start a timer");
        CountHandleMade(hkTimer);
        FRunning = true;
    }
}

LRESULT TTimer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == TimerId) {
        // KillTimer does not remove a WM_TIMER that is already queued, so one can still arrive
        // after Enabled went false; it is swallowed here.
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
                b.SetShape(TBevelShape(v.AsEnum({{"bsTopLine", bsTopLine}})));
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
    const int w = GetWidth();
    const int n = GetLineWidth();
    auto line = [&canvas, w](TColor colour, int y) {
        canvas.Pen.Color = colour;
        canvas.Pen.Width = 1;
        canvas.MoveTo(0, y);
        canvas.LineTo(w, y);
    };
    // The etching is 2n pixels high. With n = 2 the shadow takes rows 0 and 1 and the highlight
    // rows 2 and 3.
    for (int k = 0; k < n; ++k) {
        line(clBtnShadow, k);
        line(clBtnHighlight, n + k);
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
    // Has to follow Assign, since it is the picture just taken over that must fit this image's
    // DPI.
    FPicture.MatchDpi(GetDpi());
    Invalidate();
}

void TImage::DpiChanged()
{
    FPicture.MatchDpi(GetDpi());
    Invalidate();
}

TCanvas& TImage::GetPictureCanvas()
{
    // Only an empty picture is sized, from the bounds at the time of this call; resizing the
    // control later does not resize the picture here.
    if (FPicture.Empty())
        FPicture.SetSize(GetWidth(), GetHeight());
    return FPicture.GetCanvas();
}

void TImage::Paint()
{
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
    canvas.FillRect(r);
    // Drawn after the fill, which covers the whole client area and would wipe out the edge.
    DrawEdgeLines(canvas, r, BDR_RAISEDINNER, GetLineWidth());
}

int TCustomPanel::GetAlignInset() const
{
    return BevelWidth * GetLineWidth();
}
