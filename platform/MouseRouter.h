// The mouse routing of a windowed control: its window's mouse messages turned into calls on its
// graphic children and itself, with the capture, the hover, the cursor and the pointer's leaving.
#pragma once

#include <windows.h>
#include <windowsx.h>

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHandPoint = -21;

// Routes the mouse messages of a windowed control's window: a press goes to the topmost visible,
// enabled graphic child under the pointer (or to the windowed control itself), which keeps the
// mouse (capture) until the release; moves go to that control, else to the child under the
// pointer, which also gets MouseEnter and MouseLeave when it shows hover. The release is delivered
// after the capture is let go, so that a dialog opened by a click gets the mouse; a lost capture
// is a MouseCancel.
//
// Generic over the controls' classes (TWinControl, TControl), so that it stands below their unit:
// Window gives GetHandle, GetClientRect, GetCursor and ControlAtPos; a Control takes the mouse
// calls and gives GetLeft, GetTop, GetCursor and ShowsHover.
template <class Window, class Control>
class TMouseRouter {
public:
    explicit TMouseRouter(Window& window) : FWindow(window) {}
    TMouseRouter(const TMouseRouter&) = delete;
    TMouseRouter& operator=(const TMouseRouter&) = delete;

    // WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED and WM_MOUSELEAVE.
    LRESULT Message(UINT msg, LPARAM lParam);
    // Sets the cursor of the control at p (a client point), or else the window's own; false when
    // that is crDefault, the window class's.
    bool SetCursorFor(POINT p);
    // The control leaves the window: no mouse input goes to it any more.
    void Forget(const Control* control)
    {
        if (FMouseControl == control)
            FMouseControl = nullptr;
        if (FHoverControl == control)
            FHoverControl = nullptr;
    }
    // The window is gone, and with it the capture and the request for its leaving.
    void Reset()
    {
        FMouseControl = nullptr;
        FHoverControl = nullptr;
        FTrackingLeave = false;
    }

private:
    POINT ToChild(Control* c, POINT p) const  // p in c's coordinates
    {
        return c == &FWindow ? p : POINT{p.x - c->GetLeft(), p.y - c->GetTop()};
    }
    void Pressed(POINT p);
    void Moved(POINT p);
    void Released(POINT p);
    void SetHover(Control* control);
    // The control hovered with the pointer over c (a graphic child, or none): c if it shows hover.
    static Control* HoverTarget(Control* c) { return c && c->ShowsHover() ? c : nullptr; }
    // Asks for WM_MOUSELEAVE while a control is hovered, and cancels it while none is.
    void FollowPointerLeaving();

    Window& FWindow;
    Control* FMouseControl = nullptr;  // the control a press went to, until its release
    Control* FHoverControl = nullptr;  // the graphic child under the pointer
    bool FTrackingLeave = false;
};

template <class Window, class Control>
LRESULT TMouseRouter<Window, Control>::Message(UINT msg, LPARAM lParam)
{
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_LBUTTONDOWN: Pressed(p); return 0;
    case WM_MOUSEMOVE: Moved(p); return 0;
    case WM_LBUTTONUP: Released(p); return 0;
    case WM_CAPTURECHANGED:
        if (Control* c = FMouseControl) {
            FMouseControl = nullptr;
            c->MouseCancel();
        }
        return 0;
    case WM_MOUSELEAVE:
        FTrackingLeave = false;
        if (!FMouseControl)
            SetHover(nullptr);
        return 0;
    default: return 0;
    }
}

template <class Window, class Control>
bool TMouseRouter<Window, Control>::SetCursorFor(POINT p)
{
    Control* c = FWindow.ControlAtPos(p);
    TCursor cursor = c ? c->GetCursor() : crDefault;
    if (cursor == crDefault)
        cursor = FWindow.GetCursor();
    LPCSTR shape = nullptr;
    switch (cursor) {
    case crHandPoint: shape = IDC_HAND; break;
    case crArrow: shape = IDC_ARROW; break;
    default: return false;
    }
    ::SetCursor(LoadCursorA(nullptr, shape));  // a shared system cursor: nothing to free
    return true;
}

template <class Window, class Control>
void TMouseRouter<Window, Control>::Pressed(POINT p)
{
    Control* c = FWindow.ControlAtPos(p);
    if (!c)
        c = &FWindow;
    FMouseControl = c;
    SetCapture(FWindow.GetHandle());
    const POINT l = ToChild(c, p);
    c->MouseDown(l.x, l.y);
}

template <class Window, class Control>
void TMouseRouter<Window, Control>::Moved(POINT p)
{
    Control* c = FMouseControl;
    if (!c) {
        c = FWindow.ControlAtPos(p);
        SetHover(HoverTarget(c));
        if (!c)
            c = &FWindow;
    }
    FollowPointerLeaving();
    const POINT l = ToChild(c, p);
    c->MouseMove(l.x, l.y);
}

template <class Window, class Control>
void TMouseRouter<Window, Control>::Released(POINT p)
{
    Control* c = FMouseControl;
    if (!c)
        return;
    // Released before the handler runs, so that a dialog it opens gets the mouse.
    FMouseControl = nullptr;
    ReleaseCapture();
    const POINT l = ToChild(c, p);
    const RECT client = FWindow.GetClientRect();
    SetHover(PtInRect(&client, p) ? HoverTarget(FWindow.ControlAtPos(p)) : nullptr);
    FollowPointerLeaving();
    c->MouseUp(l.x, l.y);
}

template <class Window, class Control>
void TMouseRouter<Window, Control>::SetHover(Control* control)
{
    if (control == FHoverControl)
        return;
    Control* old = FHoverControl;
    FHoverControl = control;
    if (old)
        old->MouseLeave();
    if (control)
        control->MouseEnter();
}

// Under Wine a request for WM_MOUSELEAVE polls the pointer with a system timer, several server
// requests every hover time (400 ms), as long as it stands: about a tenth more requests than the
// 20 ms timer of the main window makes. So it stands only while a control shows hover.
template <class Window, class Control>
void TMouseRouter<Window, Control>::FollowPointerLeaving()
{
    const bool wanted = FHoverControl != nullptr;
    if (wanted == FTrackingLeave)
        return;
    TRACKMOUSEEVENT track{sizeof track, wanted ? DWORD(TME_LEAVE) : DWORD(TME_LEAVE | TME_CANCEL), FWindow.GetHandle(),
                          0};
    if (TrackMouseEvent(&track))
        FTrackingLeave = wanted;
}
