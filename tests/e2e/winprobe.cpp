// Test probe run under Wine beside the program: lists the top-level windows with their class,
// visibility, window rectangle, client rectangle (in screen coordinates) and title, or asks one
// of them to close.
//   winprobe list
//   winprobe close TITLE-PREFIX
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

BOOL CALLBACK PrintWindow(HWND hwnd, LPARAM)
{
    char title[512] = "";
    char cls[256] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    GetClassNameA(hwnd, cls, sizeof cls);
    RECT r{};
    GetWindowRect(hwnd, &r);
    RECT c{};
    GetClientRect(hwnd, &c);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    std::printf("%p|%s|%d|%ld,%ld,%ld,%ld|%ld,%ld,%ld,%ld|%s\n", static_cast<void*>(hwnd), cls,
                IsWindowVisible(hwnd) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top, origin.x,
                origin.y, c.right, c.bottom, title);
    return TRUE;
}

struct CloseRequest {
    const char* prefix;
    int closed;
};

BOOL CALLBACK CloseWindowByTitle(HWND hwnd, LPARAM param)
{
    auto* request = reinterpret_cast<CloseRequest*>(param);
    char title[512] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    if (IsWindowVisible(hwnd) && std::strncmp(title, request->prefix, std::strlen(request->prefix)) == 0) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        ++request->closed;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        CloseRequest request{argv[2], 0};
        EnumWindows(CloseWindowByTitle, reinterpret_cast<LPARAM>(&request));
        return request.closed > 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: winprobe list | winprobe close TITLE-PREFIX\n");
    return 2;
}
