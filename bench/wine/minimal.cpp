// Baseline for the Wine benchmark: the least a stopwatch can do. One 172 x 90 window (at 96 dpi;
// its size follows the screen's DPI) with a 20 ms timer that does nothing until a click in the
// window starts it; from then on each tick redraws one "000:00.00" text with the elapsed time in
// the system font, and the title reads "Minimal stopwatch running".
#include <windows.h>

#include <cstdio>

namespace {

DWORD startTicks;
bool running = false;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_TIMER:
        if (running)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        if (!running) {
            running = true;
            startTicks = GetTickCount();
            SetWindowTextA(hwnd, "Minimal stopwatch running");
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const DWORD ms = running ? GetTickCount() - startTicks : 0;
        char text[32];
        std::snprintf(text, sizeof text, "%03lu:%02lu.%02lu", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        TextOutA(dc, 12, 4, text, lstrlenA(text));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ZentrikBenchMinimal";
    RegisterClassA(&wc);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT r{0, 0, MulDiv(172, dpi, 96), MulDiv(90, dpi, 96)};
    AdjustWindowRect(&r, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE);
    HWND hwnd = CreateWindowA(wc.lpszClassName, "Minimal stopwatch", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 400, 100,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    SetTimer(hwnd, 1, 20, nullptr);
    ShowWindow(hwnd, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
