// The application object: application window and title, message loop, minimizing and
// restoring the program's windows, exception reports.
#include "platform/Application.h"

#include "platform/Controls.h"

#include <utility>

namespace {
TApplication TheApplication;
}

TApplication* Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr)
{
    SetWindowExceptionHandler([](const std::exception& e) { Application->ShowException(e); });
}

TApplication::~TApplication()
{
    DestroyComponents();
    FHandle.Reset();  // before the icon it shows
    SetWindowExceptionHandler(nullptr);
}

void TApplication::Initialize()
{
    if (FHandle)
        return;
    TWindowParams params;
    // A zero-sized window that is never seen: its text is the task-bar button's, and the
    // forms it owns get no buttons of their own.
    params.Style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    params.X = GetSystemMetrics(SM_CXSCREEN) / 2;
    params.Y = GetSystemMetrics(SM_CYSCREEN) / 2;
    params.Text = FTitle.c_str();
    FHandle = CreateWindowFor(*this, params);
    FIcons.Set(FHandle.Get(), "MAINICON", WindowDpi(FHandle.Get()));
}

HWND TApplication::GetHandle()
{
    Initialize();
    return FHandle.Get();
}

void TApplication::SetTitle(const AnsiString& value)
{
    FTitle = value;
    if (FHandle)
        SetWindowTextA(FHandle.Get(), FTitle.c_str());
}

void TApplication::Run()
{
    if (FMainForm && !FTerminated) {
        ShowForm(FMainForm);
        PumpUntil([] { return false; });
    }
    FTerminated = true;
    // The forms go while the program still stands, so that their OnDestroy handlers can run.
    DestroyComponents();
}

void TApplication::ProcessMessages()
{
    PumpUntil(
        [] {
            MSG msg;
            return !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        },
        0);
}

bool TApplication::PumpUntil(const std::function<bool()>& done, DWORD pollMs)
{
    for (;;) {
        if (done())
            return true;
        if (FTerminated)
            return false;
        MSG msg;
        if (pollMs == INFINITE) {
            // Nothing but a message can make done() hold: GetMessage sleeps until one is posted,
            // without an empty PeekMessage first, which under Wine costs a server request and a
            // yield at every wake-up. It returns 0 for WM_QUIT (and -1 only for a bad window).
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                FTerminated = true;
                continue;
            }
        } else if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjectsEx(0, nullptr, pollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        } else if (msg.message == WM_QUIT) {
            FTerminated = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TApplication::Terminate()
{
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::ShowForm(TWinControl* form)
{
    ShowButton();
    form->SetVisible(true);
    SetForegroundWindow(form->GetHandle());
}

void TApplication::ShowButton()
{
    const HWND app = GetHandle();
    if (!IsWindowVisible(app))
        ShowWindow(app, SW_SHOWNOACTIVATE);
}

void TApplication::Minimize()
{
    const HWND app = GetHandle();
    if (IsIconic(app))
        return;
    // Windows hides an owner's windows when it minimizes only where a shell manages them; under
    // Wine without a window manager they would stay. Hidden here, they stay hidden everywhere.
    FMinimizedWindows = VisibleThreadWindows(app);
    // Hiding the active form hands the activation to its owner, the application window: that is
    // no request to restore.
    TFlagScope minimizing(FMinimizing);
    for (HWND hwnd : FMinimizedWindows)
        ShowWindow(hwnd, SW_HIDE);
    ShowWindow(app, SW_MINIMIZE);
}

void TApplication::Restore()
{
    std::vector<HWND> windows;
    windows.swap(FMinimizedWindows);  // taken first: restoring the window below comes back here
    const HWND app = GetHandle();
    if (IsIconic(app))
        ShowWindow(app, SW_RESTORE);
    for (HWND hwnd : windows)
        if (IsWindow(hwnd))
            ShowWindow(hwnd, SW_SHOWNA);
    ActivateForm();
}

void TApplication::ActivateForm()
{
    auto usable = [](HWND hwnd) { return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); };
    HWND target = FActiveWindow;
    if (!usable(target))
        target = FMainForm && FMainForm->HandleAllocated() ? FMainForm->GetHandle() : nullptr;
    if (usable(target))
        SetForegroundWindow(target);
}

void TApplication::ShowException(const std::exception& e)
{
    // A handler on a repeating timer that fails would otherwise open a box on every tick, each
    // over the last, from the message loop of the box before.
    if (FShowingException) {
        ++FHiddenExceptions;
        FLastHiddenException = e.what();
        return;
    }
    TFlagScope showing(FShowingException);
    ShowErrorBox(e.what());
    while (FHiddenExceptions > 0) {
        const int hidden = std::exchange(FHiddenExceptions, 0);
        ShowErrorBox(FLastHiddenException + "\n\n" +
                     (hidden == 1 ? AnsiString("(It came while the previous message was shown.)")
                                  : "(The last of " + std::to_string(hidden) +
                              " errors that came while the previous message was shown.)"));
    }
}

void TApplication::ShowErrorBox(const AnsiString& text)
{
    if (MessageBoxHook)
        MessageBoxHook(text, FTitle);
    else
        MessageBoxA(GetActiveWindow(), text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

namespace {
// Posted to the application window: activate the form once the activation of the application
// window itself is over.
constexpr UINT WM_ACTIVATEFORM = WM_APP + 1;
}

LRESULT TApplication::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        // The main form closes as its window is asked to. Before the main form exists (a modal box
        // shown while it is made), the program ends as soon as that box's run is over.
        if (FMainForm)
            SendMessageA(FMainForm->GetHandle(), WM_CLOSE, 0, 0);
        else
            Terminate();
        return 0;
    case WM_DPICHANGED: FIcons.MatchDpi(hwnd, LOWORD(wParam)); return 0;
    case WM_ENDSESSION:
        // Windows ends the process after this without destroying its windows: the OnDestroy
        // handlers of the forms this object owns (the main window saves its position there) run
        // now, each once.
        if (wParam) {
            const std::vector<TComponent*> components = GetComponents();
            for (TComponent* c : components)
                c->BeforeDestruction();
        }
        return 0;
    case WM_TIMECHANGE:
        if (OnTimeChange)
            OnTimeChange(this);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: Minimize(); return 0;
        case SC_RESTORE: Restore(); return 0;
        default: break;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // A minimized window that no shell hides is drawn by Wine as a small bar at the foot of
        // the screen; the task-bar button is all that should show. Where Windows hides minimized
        // windows, this is its own place for them.
        if (IsIconic(hwnd)) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            pos->x = -32000;
            pos->y = -32000;
            pos->flags &= ~UINT(SWP_NOMOVE);
        }
        break;
    case WM_SIZE:
        // Restored by other means than SC_RESTORE (ShowWindow from the shell or Alt-Tab).
        if (wParam == SIZE_RESTORED && !FMinimizedWindows.empty())
            Restore();
        break;
    case WM_ACTIVATE:
        // Alt-Tab and the task-bar button activate the application window, which shows nothing.
        if (LOWORD(wParam) != WA_INACTIVE && !FMinimizing)
            PostMessageA(hwnd, WM_ACTIVATEFORM, 0, 0);
        break;
    case WM_ACTIVATEFORM:
        if (GetActiveWindow() == hwnd)
            Restore();
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
