// The program's window class and procedure, the creation of its windows, the thread's windows,
// a window's DPI and its icons.
#include "platform/WindowHandle.h"

#include "layout/DisplayScale.h"
#include "platform/HandleCount.h"
#include "system/System.h"

#include <utility>

namespace {
const char WindowClassName[] = "ZentrikWindow";
TWindowExceptionHandler ExceptionHandler = nullptr;

LRESULT CALLBACK ForwardingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Every window of the class gets WM_NCCREATE first and WM_NCDESTROY last, also when its
    // creation fails and when Windows destroys it with its parent or owner.
    if (msg == WM_NCCREATE) {
        CountHandleMade(hkWindow);
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_NCDESTROY) {
        CountHandleFreed(hkWindow);
    }
    auto* target = reinterpret_cast<TMessageTarget*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!target)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    try {
        return target->WndProc(hwnd, msg, wParam, lParam);
    } catch (const std::exception& e) {
        if (ExceptionHandler)
            ExceptionHandler(e);
        return 0;
    }
}

// Windows sends WM_DPICHANGED and WM_GETDPISCALEDSIZE, and their lParam points at a rectangle or
// a size of the sender's. Posted, by anyone, they carry whatever lParam the poster chose: each one
// that any message loop of the thread takes from the queue (menus', moves' and message boxes'
// loops too) becomes WM_NULL before it is dispatched.
LRESULT CALLBACK DropPostedDpiMessages(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->message == WM_DPICHANGED || msg->message == WM_GETDPISCALEDSIZE)
            msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void RegisterWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        // Every control repaints fully when its size changes.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ForwardingWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = nullptr;  // nothing is erased: every window paints all of itself
        wc.lpszClassName = WindowClassName;
        if (!RegisterClassExA(&wc))
            throw Exception("Cannot register the window class");
        // Without it the forms still work; only a posted pointer would reach them.
        static const THookHandle dropPosted(
            SetWindowsHookExA(WH_GETMESSAGE, DropPostedDpiMessages, nullptr, GetCurrentThreadId()));
        return true;
    }();
    (void)registered;
}
}

void SetWindowExceptionHandler(TWindowExceptionHandler handler)
{
    ExceptionHandler = handler;
}

TWindowHandle CreateWindowFor(TMessageTarget& target, const TWindowParams& params)
{
    RegisterWindowClass();
    TWindowHandle window(CreateWindowExA(params.ExStyle, WindowClassName, params.Text, params.Style, params.X, params.Y,
                                         params.Width, params.Height, params.Parent, nullptr, GetModuleHandleA(nullptr),
                                         &target));
    if (!window)
        throw Exception("Cannot create a window");
    return window;
}

std::vector<HWND> VisibleThreadWindows(HWND except)
{
    struct Collect {
        HWND Except;
        std::vector<HWND> Windows;
    } collect{except, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* c = reinterpret_cast<Collect*>(param);
            if (hwnd != c->Except && IsWindowVisible(hwnd))
                c->Windows.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&collect));
    return std::move(collect.Windows);
}

int WindowDpi(HWND hwnd)
{
    static const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow && hwnd)
        if (const UINT dpi = getDpiForWindow(hwnd))
            return int(dpi);
    const TWindowDC screen(nullptr);
    const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : DesignDpi;
}

namespace {
// A system metric at dpi; without GetSystemMetricsForDpi, the system's own DPI's.
int MetricForDpi(int index, int dpi)
{
    static const auto forDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, UINT(dpi)) : GetSystemMetrics(index);
}

// The image of the icon resource nearest to size x size pixels, scaled to it when none is.
TIconHandle LoadIconImage(const AnsiString& name, int size)
{
    return TIconHandle(
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_ICON, size, size, 0)));
}
}  // namespace

bool TWindowIcons::Set(HWND window, const AnsiString& name, int dpi)
{
    TIconHandle big = LoadIconImage(name, MetricForDpi(SM_CXICON, dpi));
    TIconHandle small = LoadIconImage(name, MetricForDpi(SM_CXSMICON, dpi));
    if (!big || !small)
        return false;
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    FBig = std::move(big);
    FSmall = std::move(small);
    FName = name;
    FDpi = dpi;
    return true;
}

void TWindowIcons::MatchDpi(HWND window, int dpi)
{
    if (!FName.empty() && dpi != FDpi)
        Set(window, FName, dpi);
}
