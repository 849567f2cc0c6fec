// The program's window class and procedure, the creation of its windows, the thread's windows
// and window icons.
#include "platform/WindowHandle.h"

#include "platform/HandleCount.h"
#include "platform/System.h"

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

TIconHandle LoadIconResource(const AnsiString& name)
{
    return TIconHandle(
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}
