// Test probe: another program's messages to one of the program's windows, as a hostile or careless
// program sends them, run in a process of its own and per-monitor DPI aware as the program is.
// HWND is a window handle in hex; numbers may be given in hex (0x...) or decimal, negative too.
//   msgprobe send|post|notify HWND MSG WPARAM LPARAM [COUNT]
//                          the message COUNT times (1 by default): sent (waiting up to 10 s for
//                          each answer), posted, or sent without waiting (SendNotifyMessage);
//                          prints how many went and the last answer of a send
//   msgprobe storm send|notify HWND COUNT FROM TO STEP
//                          COUNT display changes as fast as they go, the DPI running from FROM
//                          to TO in steps of STEP and again: each WM_GETDPISCALEDSIZE with a
//                          size of this process, then WM_DPICHANGED with a rectangle of this
//                          process, as Windows sends them to a window moved to another monitor;
//                          prints the last DPI
//   msgprobe atoms         how many more global atoms the session's table takes (up to 20,000):
//                          adds atoms of names of its own until one fails, prints their number,
//                          and deletes them
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long Number(const char* text)
{
    return std::strtoll(text, nullptr, 0);
}

HWND HandleArg(const char* text)
{
    return reinterpret_cast<HWND>(std::strtoull(text, nullptr, 16));
}

// One message the way named; false when it did not go.
bool Deliver(const char* how, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR& answer)
{
    if (std::strcmp(how, "post") == 0)
        return PostMessageA(hwnd, msg, wParam, lParam) != FALSE;
    if (std::strcmp(how, "notify") == 0)
        return SendNotifyMessageA(hwnd, msg, wParam, lParam) != FALSE;
    return SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_NORMAL, 10000, &answer) != 0;
}

int Messages(const char* how, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, long count)
{
    long went = 0;
    DWORD_PTR answer = 0;
    for (long i = 0; i < count; ++i)
        if (Deliver(how, hwnd, msg, wParam, lParam, answer))
            ++went;
    std::printf("%ld|%llx\n", went, static_cast<unsigned long long>(answer));
    return went == count ? 0 : 1;
}

int Storm(const char* how, HWND hwnd, long count, int from, int to, int step)
{
    SIZE size{0, 0};
    RECT suggested{};
    int dpi = from;
    int last = 0;
    DWORD_PTR answer = 0;
    for (long i = 0; i < count; ++i) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        size = SIZE{MulDiv(r.right - r.left, dpi, 96), MulDiv(r.bottom - r.top, dpi, 96)};
        if (!Deliver(how, hwnd, WM_GETDPISCALEDSIZE, WPARAM(dpi), LPARAM(&size), answer))
            return 1;
        suggested = RECT{r.left, r.top, r.left + size.cx, r.top + size.cy};
        if (!Deliver(how, hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested), answer))
            return 1;
        last = dpi;
        dpi = dpi + step > to ? from : dpi + step;
    }
    std::printf("%d\n", last);
    return 0;
}

int Atoms()
{
    static ATOM added[20000];
    int count = 0;
    char name[64];
    while (count < int(sizeof added / sizeof added[0])) {
        std::snprintf(name, sizeof name, "msgprobe %lu %d", GetCurrentProcessId(), count);
        if (!(added[count] = GlobalAddAtomA(name)))
            break;
        ++count;
    }
    for (int i = 0; i < count; ++i)
        GlobalDeleteAtom(added[i]);
    std::printf("%d\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's windows in physical pixels, as the program sees them (see winprobe.cpp).
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_UNAWARE) {
        std::fprintf(stderr, "msgprobe: cannot become per-monitor DPI aware (%lu)\n", GetLastError());
        return 2;
    }
    int rc = 2;
    if ((argc == 6 || argc == 7) &&
        (!std::strcmp(argv[1], "send") || !std::strcmp(argv[1], "post") || !std::strcmp(argv[1], "notify")))
        rc = Messages(argv[1], HandleArg(argv[2]), UINT(Number(argv[3])), WPARAM(Number(argv[4])),
                      LPARAM(Number(argv[5])), argc == 7 ? long(Number(argv[6])) : 1);
    else if (argc == 8 && std::strcmp(argv[1], "storm") == 0)
        rc = Storm(argv[2], HandleArg(argv[3]), long(Number(argv[4])), int(Number(argv[5])), int(Number(argv[6])),
                   int(Number(argv[7])));
    else if (argc == 2 && std::strcmp(argv[1], "atoms") == 0)
        rc = Atoms();
    else
        std::fprintf(stderr, "usage: see the top of msgprobe.cpp\n");
    std::fflush(stdout);
    return rc;
}
