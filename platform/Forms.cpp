// Forms: frame styles, placement, display scale, showing, modal runs, layouts.
#include "platform/Forms.h"

#include "platform/ExtCtrls.h"
#include "platform/FormLoader.h"
#include "platform/HighContrast.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {
// Posted to a form that moved: check its window's DPI once the move is over, not from inside a
// SetBounds whose layout work is still to come.
constexpr UINT WM_CHECKDPI = WM_APP + 2;
// A DPI told by another thread is taken once no other has come for this long.
constexpr unsigned DpiQuietMs = 100;

// Windows' display settings scale from 100 % to 500 %, custom scaling included: no display change
// of Windows' carries another DPI, and a layout at 0 or 1 dpi, or at 4800, is no layout at all.
constexpr int LeastDisplayDpi = 96;
constexpr int MostDisplayDpi = 480;

bool IsDisplayDpi(int dpi)
{
    return dpi >= LeastDisplayDpi && dpi <= MostDisplayDpi;
}

// Whether the message in hand was sent by this thread, so that its pointer is this process's.
// Posted ones never come this far (the thread's message hook, WindowHandle.cpp). One sent by
// another thread may come from another process, and nothing tells which: Windows' documentation
// has the system marshal the messages below WM_USER that it sends between processes, while both
// Wines pass these two messages' pointers as they are, the sender's.
bool SentByThisThread()
{
    return InSendMessageEx(nullptr) == ISMEX_NOSEND;
}
}

// ---------------------------------------------------------------------------------------------
// TForm

const TClassInfo& TForm::ClassInfo()
{
    static const TClassInfo info(
        "TForm", [](TComponent* owner) { return new TForm(owner); },
        [](TClassInfo& i) {
            AddControlProperties(i);
            AddTextProperties(i);
            i.Add<TForm>("ClientWidth", [](TForm& f, const TLayoutValue& v) { f.SetClientWidth(v.AsInteger()); });
            i.Add<TForm>("ClientHeight", [](TForm& f, const TLayoutValue& v) { f.SetClientHeight(v.AsInteger()); });
            i.Add<TForm>("BorderStyle", [](TForm& f, const TLayoutValue& v) {
                f.SetBorderStyle(TFormBorderStyle(
                    v.AsEnum({{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}})));
            });
            i.Add<TForm>("BorderIcons", [](TForm& f, const TLayoutValue& v) {
                f.SetBorderIcons(v.AsFlags(
                    {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}}));
            });
            i.Add<TForm>("Position", [](TForm& f, const TLayoutValue& v) {
                f.SetPosition(TPosition(v.AsEnum({{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}})));
            });
            i.Add<TForm>("Icon", [](TForm& f, const TLayoutValue& v) { f.SetIconResource(v.AsIdent()); });
            i.Add<TForm>("OnCreate", [](TForm& f, const TLayoutValue& v) { f.OnCreate = v.AsEvent(); });
            i.Add<TForm>("OnDestroy", [](TForm& f, const TLayoutValue& v) { f.OnDestroy = v.AsEvent(); });
            i.Add<TForm>("OnShow", [](TForm& f, const TLayoutValue& v) { f.OnShow = v.AsEvent(); });
            i.Add<TForm>("OnHide", [](TForm& f, const TLayoutValue& v) { f.OnHide = v.AsEvent(); });
        });
    return info;
}

TForm::TForm(TComponent* Owner) : TWinControl(Owner)
{
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    HandleNeeded();
    FDpi = WindowDpi(GetHandle());
}

TForm::~TForm()
{
    FAccessible.Disconnect();  // a client may hold the object longer
    DestroyComponents();
    Application->FormDestroyed(this);
    DestroyHandle();  // before the icon it shows
}

void TForm::BeforeDestruction()
{
    if (FDestroyFired || !OnDestroy)
        return;
    FDestroyFired = true;
    try {
        OnDestroy(this);
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
}

void TForm::CreateParams(TWindowParams& params)
{
    params.Parent = Application->GetHandle();  // owned by the application window
    params.ExStyle = 0;
    DWORD style = WS_CLIPCHILDREN;
    switch (FBorderStyle) {
    case bsNone: style |= WS_POPUP; break;
    case bsSingle: style |= WS_CAPTION; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    if (FBorderStyle != bsNone && (FBorderIcons & biSystemMenu)) {
        style |= WS_SYSMENU;
        if (FBorderIcons & biMinimize)
            style |= WS_MINIMIZEBOX;
        if (FBorderIcons & biMaximize)
            style |= WS_MAXIMIZEBOX;
    }
    params.Style = style | (GetVisible() ? WS_VISIBLE : 0);
    params.X = GetLeft();
    params.Y = GetTop();
    params.Width = GetWidth();
    params.Height = GetHeight();
    params.Text = "";
}

RECT TForm::FrameOf(int clientWidth, int clientHeight, int dpi) const
{
    static const auto adjustForDpi =
        User32Function<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    TWindowParams params;
    const_cast<TForm*>(this)->CreateParams(params);
    RECT r{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&r, params.Style, FALSE, params.ExStyle, UINT(dpi))) {
        r = RECT{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
    }
    return r;
}

void TForm::KeepDesignBounds(const RECT& old)
{
    if (GetWidth() == old.right - old.left && GetHeight() == old.bottom - old.top)
        return;
    const RECT client = GetClientRect();
    FDesign.Width = ScaleFromDpi(client.right, FDpi);
    FDesign.Height = ScaleFromDpi(client.bottom, FDpi);
}

void TForm::ApplyDpi(int fromDpi)
{
    const RECT frame = FrameOf(ScaleValue(FDesign.Width), ScaleValue(FDesign.Height));
    SetBounds(GetLeft(), GetTop(), frame.right - frame.left, frame.bottom - frame.top);
    ScaleFont(fromDpi);
}

void TForm::RescaleTo(int dpi)
{
    const std::vector<TComponent*> components = GetComponents();
    std::vector<TControl*> controls;  // creation order: every parent before its children
    for (TComponent* c : components)
        if (auto* control = dynamic_cast<TControl*>(c); control && !dynamic_cast<TForm*>(c))
            controls.push_back(control);
    if (dpi != FDpi) {
        const int from = FDpi;
        TFlagScope rescaling(FRescaling);
        FDpi = dpi;
        FIcons.MatchDpi(GetHandle(), dpi);
        ApplyDpi(from);
        for (TControl* c : controls)
            c->ApplyDpi(from);
        // Alignment and auto-size once more on the final bounds and fonts: containers from the
        // form down, contents from the innermost up.
        Realign();
        for (TControl* c : controls)
            if (auto* w = dynamic_cast<TWinControl*>(c))
                w->Realign();
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
            (*it)->RequestAdjustSize();
    }
    for (TControl* c : controls)
        c->DpiChanged();
    DpiChanged();
}

void TForm::ChangeDpi(int dpi, const RECT& suggested)
{
    // Told the DPI: neither the moves below nor those before need a check of it.
    TFlagScope changing(FChangingDpi);
    FDpiCheckPosted = false;
    FDpiToTake = 0;  // a DPI told before this change is not taken after it
    const HWND hwnd = GetHandle();
    const bool shown = IsWindowVisible(hwnd) != FALSE;
    // With redrawing off the window and its children paint nothing until the new layout stands.
    if (shown)
        SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
    RescaleTo(dpi);
    // The size is the scaled design size, which is the suggested one when Windows asked for it
    // with WM_GETDPISCALEDSIZE.
    SetBounds(suggested.left, suggested.top, GetWidth(), GetHeight());
    if (shown) {
        SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void TForm::TakeDpiLater(int dpi)
{
    FDpiToTake = dpi;
    if (!FDpiTimer) {
        FDpiTimer.reset(new TTimer(nullptr));
        FDpiTimer->SetInterval(DpiQuietMs);
        FDpiTimer->OnTimer = [this](TObject*) {
            FDpiTimer->SetEnabled(false);
            if (const int told = std::exchange(FDpiToTake, 0))
                ChangeDpi(told, RECT{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()});
        };
    }
    FDpiTimer->SetEnabled(false);  // again from now
    FDpiTimer->SetEnabled(true);
}

void TForm::CheckDpi()
{
    if (FRescaling || FChangingDpi || !HandleAllocated())
        return;
    const int dpi = WindowDpi(GetHandle());
    if (dpi != FDpi)
        ChangeDpi(dpi, RECT{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()});
}

RECT TForm::GetClientRect() const
{
    const RECT frame = FrameOf(0, 0);
    return {0, 0, std::max(0, GetWidth() - int(frame.right - frame.left)),
            std::max(0, GetHeight() - int(frame.bottom - frame.top))};
}

void TForm::SetClientWidth(int value)
{
    const RECT frame = FrameOf(value, GetClientHeight());
    SetBounds(GetLeft(), GetTop(), frame.right - frame.left, GetHeight());
}

void TForm::SetClientHeight(int value)
{
    const RECT frame = FrameOf(GetClientWidth(), value);
    SetBounds(GetLeft(), GetTop(), GetWidth(), frame.bottom - frame.top);
}

void TForm::SetFrameStyle(TFormBorderStyle style, TBorderIcons icons)
{
    const RECT client = GetClientRect();
    FBorderStyle = style;
    FBorderIcons = icons;
    RecreateStyle();
    const RECT frame = FrameOf(client.right, client.bottom);
    SetBounds(GetLeft(), GetTop(), frame.right - frame.left, frame.bottom - frame.top);
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    SetFrameStyle(value, FBorderIcons);
}

void TForm::SetBorderIcons(TBorderIcons value)
{
    SetFrameStyle(FBorderStyle, value);
}

void TForm::SetIconResource(const AnsiString& name)
{
    if (!FIcons.Set(GetHandle(), name, FDpi))
        throw Exception("Icon resource " + name + " not found");
}

void TForm::KeepReachable()
{
    std::vector<RECT> areas;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoA(monitor, &info))
                reinterpret_cast<std::vector<RECT>*>(param)->push_back(info.rcWork);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    KeepReachable(areas);
}

void TForm::KeepReachable(const std::vector<RECT>& workAreas)
{
    const RECT window{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
    // The title bar lies between the frame's sides, from its top edge to the client area.
    const RECT frame = FrameOf(0, 0);
    RECT bar{window.left - frame.left, window.top + frame.bottom, window.right - frame.right, window.top - frame.top};
    int grab = std::min(ScaleValue(MinimumGrabWidth), int(bar.right - bar.left));
    if (bar.bottom <= bar.top) {  // no title bar to drag it by: it must lie wholly inside
        bar = window;
        grab = GetWidth();
    }
    for (const RECT& area : workAreas) {
        RECT common;
        if (IntersectRect(&common, &bar, &area) && common.bottom - common.top == bar.bottom - bar.top &&
            common.right - common.left >= grab)
            return;
    }
    if (workAreas.empty())
        return;
    // The work area that holds most of the window, or when none meets it the nearest one.
    const auto distance = [&](const RECT& a) {
        const long long dx = std::max({0L, a.left - window.right, window.left - a.right});
        const long long dy = std::max({0L, a.top - window.bottom, window.top - a.bottom});
        return dx * dx + dy * dy;
    };
    const RECT& work = *std::min_element(workAreas.begin(), workAreas.end(),
                                         [&](const RECT& a, const RECT& b) { return distance(a) < distance(b); });
    // A window larger than the work area keeps its top-left corner inside it.
    const int left = std::max(int(work.left), std::min(GetLeft(), int(work.right) - GetWidth()));
    const int top = std::max(int(work.top), std::min(GetTop(), int(work.bottom) - GetHeight()));
    SetBounds(left, top, GetWidth(), GetHeight());
}

void TForm::TextChanged()
{
    if (HandleAllocated())
        SetWindowTextA(GetHandle(), GetCaption().c_str());
}

void TForm::ApplyPosition()
{
    if (FPosition != poScreenCenter)
        return;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetBounds((screenWidth - GetWidth()) / 2, (screenHeight - GetHeight()) / 2, GetWidth(), GetHeight());
}

void TForm::VisibleChanged()
{
    if (GetVisible()) {
        if (OnShow)
            OnShow(this);
        ApplyPosition();
        HandleNeeded();
        CheckDpi();
        ShowWindow(GetHandle(), SW_SHOW);
    } else {
        if (HandleAllocated())
            ShowWindow(GetHandle(), SW_HIDE);
        if (OnHide)
            OnHide(this);
    }
}

void TForm::Show()
{
    Application->ShowForm(this);
}

void TForm::Hide()
{
    SetVisible(false);
}

void TForm::Close()
{
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    Hide();
    if (Application->IsMainForm(this))
        Application->Terminate();
}

namespace {
// The windows a modal run disables: the thread's visible, enabled top-level windows but the modal
// form itself. Enable gives them back, once; the destructor does it if the run ends early.
class DisabledWindows {
public:
    explicit DisabledWindows(HWND modal)
    {
        for (HWND hwnd : VisibleThreadWindows(modal))
            if (IsWindowEnabled(hwnd)) {
                FWindows.push_back(hwnd);
                EnableWindow(hwnd, FALSE);
            }
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;
    ~DisabledWindows() { Enable(); }

    void Enable()
    {
        for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
            if (IsWindow(*it))
                EnableWindow(*it, TRUE);
        FWindows.clear();
    }

private:
    std::vector<HWND> FWindows;
};
}

TModalResult TForm::ShowModal()
{
    // A form hidden during its own modal run is not visible but still modal.
    if (FModal || GetVisible())
        throw Exception("Cannot make a visible or modal window modal");
    HandleNeeded();

    const HWND activeBefore = GetActiveWindow();
    DisabledWindows disabled(GetHandle());
    TFlagScope modal(FModal);
    FModalResult = mrNone;
    Show();
    // A program that ends meanwhile (WM_QUIT) ends the run too; Run's pump then stops as well.
    Application->PumpUntil([this] { return FModalResult != mrNone; });
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    // The window that was active before is active again, activated before this form hides: left to
    // Windows, the activation would go to the owner, the application window, which shows nothing.
    disabled.Enable();
    if (activeBefore && IsWindow(activeBefore) && IsWindowVisible(activeBefore) && IsWindowEnabled(activeBefore))
        SetActiveWindow(activeBefore);
    Hide();
    return FModalResult;
}

LRESULT TForm::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<LRESULT> handled = FAccessible.Message(msg, wParam, lParam))
        return *handled;
    switch (msg) {
    case WM_CLOSE: Close(); return 0;
    case WM_SYSCOMMAND: {
        const WPARAM command = wParam & 0xFFF0;
        // Whoever asks (a window manager, a tool): a window without a maximize box is not
        // maximized, one without a sizing frame not sized (Wine 8 runs its keyboard sizing loop).
        const auto style = DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE));
        if ((command == SC_MAXIMIZE && !(style & WS_MAXIMIZEBOX)) || (command == SC_SIZE && !(style & WS_THICKFRAME)))
            return 0;
        if (command == SC_MINIMIZE && Application->IsMainForm(this)) {
            Application->Minimize();
            return 0;
        }
        break;
    }
    case WM_WINDOWPOSCHANGING: {
        // A window without a sizing frame keeps the form's size, set through SetBounds alone:
        // ShowWindow(SW_MAXIMIZE) and other programs' SetWindowPos leave it as it is. Maximizing
        // it changes nothing, not even its state, unless it has a maximize box.
        const auto style = DWORD(GetWindowLongPtrA(hwnd, GWL_STYLE));
        if (style & (WS_THICKFRAME | WS_MINIMIZE))
            break;
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if ((style & WS_MAXIMIZE) && !(style & WS_MAXIMIZEBOX)) {
            SetWindowLongPtrA(hwnd, GWL_STYLE, LONG_PTR(style & ~DWORD(WS_MAXIMIZE)));
            pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
        }
        if (!(pos->flags & SWP_NOSIZE)) {
            pos->cx = GetWidth();
            pos->cy = GetHeight();
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            Application->FormActivated(hwnd);
        break;
    case WM_GETDPISCALEDSIZE: {
        // Told nothing, Windows scales the size itself: the form takes its own at WM_DPICHANGED.
        const int dpi = int(wParam);
        if (!IsDisplayDpi(dpi) || !lParam || !SentByThisThread())
            return FALSE;
        const RECT frame = FrameOf(ScaleToDpi(FDesign.Width, dpi), ScaleToDpi(FDesign.Height, dpi), dpi);
        auto* size = reinterpret_cast<SIZE*>(lParam);
        size->cx = frame.right - frame.left;
        size->cy = frame.bottom - frame.top;
        return TRUE;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        // The system's colours may have changed, or high contrast, which decides whether they
        // replace the pictures: every window of the form paints anew at once. Each form reads the
        // mode, since each is told.
        ReadHighContrast();
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        break;
    case WM_DPICHANGED: {
        // Both axes have one DPI for every Windows program.
        const int dpi = LOWORD(wParam);
        if (HIWORD(wParam) != dpi || !IsDisplayDpi(dpi))
            return 0;
        // From another thread, or during a change, the DPI is taken later and alone, where the
        // form stands: a storm of changes costs one layout, at the last DPI, once it is over, and
        // no layout starts inside another.
        if (!SentByThisThread() || !lParam || FChangingDpi || FRescaling) {
            TakeDpiLater(dpi);
            return 0;
        }
        ChangeDpi(dpi, *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        if (!IsIconic(hwnd)) {
            RECT r;
            GetWindowRect(hwnd, &r);
            StoreBoundsOnly(r);
            if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE) && !FChangingDpi && !FDpiCheckPosted)
                FDpiCheckPosted = PostMessageA(hwnd, WM_CHECKDPI, 0, 0) != FALSE;
        }
        break;
    case WM_CHECKDPI:
        if (std::exchange(FDpiCheckPosted, false))
            CheckDpi();
        return 0;
    default: break;
    }
    return TWinControl::WndProc(hwnd, msg, wParam, lParam);
}

void TForm::LoadLayout(const TFormBinding& binding)
{
    AnsiString name = binding.GetFormClassName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    LoadLayout(binding, ReadLayoutResource(name), name);
}

void TForm::LoadLayout(const TFormBinding& binding, const AnsiString& text, const AnsiString& sourceName)
{
    // The layout's values are design values: the form takes them at DesignDpi, then scales.
    const int dpi = FDpi;
    FDpi = DesignDpi;
    try {
        LoadFormLayout(*this, ClassInfo(), binding, text, sourceName);
    } catch (...) {
        FDpi = dpi;
        throw;
    }
    RescaleTo(dpi);
    if (OnCreate)
        OnCreate(this);
}
