// Test probe run under Wine beside the program, per-monitor DPI aware as the program is: lists the top-level windows
// with their class, visibility, window rectangle, client rectangle (in screen coordinates) and title, names the
// foreground window, sends the program's windows the requests a user or the shell would, and
// holds the program's position mutex for as long as a test wants.
//   winprobe list
//   winprobe close TITLE-PREFIX        WM_CLOSE to each visible window whose title starts so
//   winprobe foreground                the foreground window, as one line of the list
//   winprobe app minimize|restore|close|activate|show
//                                      SC_MINIMIZE, SC_RESTORE, SC_CLOSE, an activation or a
//                                      restore by the shell (as Alt-Tab does) for each
//                                      application window of the program
//   winprobe main minimize             SC_MINIMIZE to each visible main window of the program
//   winprobe move HWND X Y             moves a window of the list
//   winprobe hold MUTEX EVENT          owns the mutex, prints "held", and lets it go when the
//                                      event is set (by winprobe set EVENT) or after 60 s
//   winprobe set EVENT
//   winprobe timechange FILE TEXT      writes TEXT into FILE (a test's stand-in for the system
//                                      time, see timechange_e2e.sh), then broadcasts WM_TIMECHANGE
//                                      as Windows does when a program sets the time
//   winprobe stray FILE TEXT SECONDS   writes TEXT into FILE (a suspend of SECONDS, unannounced),
//                                      waits up to 1 s for the running time in the program's
//                                      title to show it, then broadcasts a stray WM_TIMECHANGE
//   winprobe stored NAME...            the REG_DWORD values NAME... of the product's key, signed,
//                                      joined by commas (one missing left empty, and status 1)
//   winprobe store NAME VALUE          a REG_DWORD value in the product's key
//   winprobe serve                     runs the commands above but hold, one a line of standard
//                                      input with its arguments split by tabs, each answered by
//                                      its output and a line "winprobe-done STATUS": one start of
//                                      Wine for a test's many looks, each of which costs seconds
//                                      on a loaded machine
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WriteText(const char* path, const char* text)
{
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const DWORD length = DWORD(std::strlen(text));
    const bool ok =
        file != INVALID_HANDLE_VALUE && WriteFile(file, text, length, &written, nullptr) && written == length;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return ok;
}

void BroadcastTimeChange()
{
    SendMessageTimeoutA(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}

// The running time in whole seconds from a title "MMM:SS.00 ...", or -1.
BOOL CALLBACK FindRunningTime(HWND hwnd, LPARAM found)
{
    char title[512] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    unsigned minutes = 0, seconds = 0;
    char dot = 0;
    if (std::sscanf(title, "%u:%2u%c", &minutes, &seconds, &dot) == 3 && dot == '.') {
        *reinterpret_cast<long long*>(found) = minutes * 60LL + seconds;
        return FALSE;
    }
    return TRUE;
}

long long RunningTime()
{
    long long found = -1;
    EnumWindows(FindRunningTime, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A suspend, then within 1 s a broadcast that announces no change: as soon as the title shows
// the suspend counted, or after 1 s, whichever comes first.
int StrayTimeChange(const char* path, const char* text, long long seconds)
{
    const long long before = RunningTime();
    if (before < 0 || !WriteText(path, text))
        return 1;
    const ULONGLONG start = GetTickCount64();
    bool shown = false;
    while (!(shown = RunningTime() >= before + seconds) && GetTickCount64() - start < 1000)
        Sleep(2);
    BroadcastTimeChange();
    std::printf("%s after %llu ms\n", shown ? "shown" : "not shown", GetTickCount64() - start);
    return 0;
}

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
                IsWindowVisible(hwnd) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top, origin.x, origin.y,
                c.right, c.bottom, title);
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

const char ProgramClass[] = "ZentrikWindow";
const char MainTitle[] = "Zentrik v2.00";

// The program's windows: its unowned application windows (app) or its visible main windows.
struct Target {
    bool App;
    void (*Act)(HWND hwnd);
    int Count;
};

BOOL CALLBACK ActOnProgramWindow(HWND hwnd, LPARAM param)
{
    auto* target = reinterpret_cast<Target*>(param);
    char cls[256] = "";
    char title[512] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, title, sizeof title);
    if (std::strcmp(cls, ProgramClass) != 0)
        return TRUE;
    const bool app = GetWindow(hwnd, GW_OWNER) == nullptr;
    const bool main = !app && IsWindowVisible(hwnd) && std::strncmp(title, MainTitle, std::strlen(MainTitle)) == 0;
    if (target->App ? app : main) {
        target->Act(hwnd);
        ++target->Count;
    }
    return TRUE;
}

int ActOn(bool app, const char* what)
{
    const struct {
        const char* Name;
        void (*Act)(HWND);
    } acts[] = {
        {"minimize", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"restore", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"close", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"activate", [](HWND h) { SetForegroundWindow(h); }},
        {"show", [](HWND h) { ShowWindowAsync(h, SW_RESTORE); }},
    };
    for (const auto& a : acts)
        if (std::strcmp(a.Name, what) == 0) {
            Target target{app, a.Act, 0};
            EnumWindows(ActOnProgramWindow, reinterpret_cast<LPARAM>(&target));
            return target.Count > 0 ? 0 : 1;
        }
    return 2;
}

int Hold(const char* mutexName, const char* eventName)
{
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, eventName);
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName);
    if (!event || !mutex || WaitForSingleObject(mutex, 10000) != WAIT_OBJECT_0)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    WaitForSingleObject(event, 60000);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    CloseHandle(event);
    return 0;
}

const char ProductKey[] = "software\\Halvercot\\Zentrik";

int Stored(int count, char** names)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        DWORD value = 0;
        DWORD size = sizeof value;
        const LONG error =
            RegGetValueA(HKEY_CURRENT_USER, ProductKey, names[i], RRF_RT_REG_DWORD, nullptr, &value, &size);
        if (i > 0)
            std::printf(",");
        if (error == ERROR_SUCCESS)
            std::printf("%ld", long(LONG(value)));
        else {
            std::fprintf(stderr, "winprobe: no REG_DWORD %s in HKCU\\%s (error %ld)\n", names[i], ProductKey, error);
            status = 1;
        }
    }
    std::printf("\n");
    return status;
}

int Store(const char* name, const char* text)
{
    const auto value = DWORD(std::strtol(text, nullptr, 10));
    const LONG error = RegSetKeyValueA(HKEY_CURRENT_USER, ProductKey, name, REG_DWORD, &value, sizeof value);
    if (error != ERROR_SUCCESS)
        std::fprintf(stderr, "winprobe: cannot store %s = %s in HKCU\\%s (error %ld)\n", name, text, ProductKey, error);
    return error == ERROR_SUCCESS ? 0 : 1;
}

// One command, argv[1] its name; its exit status.
int Command(int argc, char** argv)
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
    if (argc == 2 && std::strcmp(argv[1], "foreground") == 0) {
        const HWND hwnd = GetForegroundWindow();
        return hwnd && PrintWindow(hwnd, 0) ? 0 : 1;
    }
    if (argc == 3 && (std::strcmp(argv[1], "app") == 0 || std::strcmp(argv[1], "main") == 0))
        return ActOn(std::strcmp(argv[1], "app") == 0, argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "move") == 0) {
        const auto hwnd = reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 16));
        return SetWindowPos(hwnd, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
            ? 0
            : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        return Hold(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "set") == 0) {
        const HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
        const bool set = event && SetEvent(event);
        if (event)
            CloseHandle(event);
        return set ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "timechange") == 0) {
        if (!WriteText(argv[2], argv[3]))
            return 1;
        BroadcastTimeChange();
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "stored") == 0)
        return Stored(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "store") == 0)
        return Store(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "stray") == 0)
        return StrayTimeChange(argv[2], argv[3], std::atoll(argv[4]));
    std::fprintf(stderr, "usage: see the top of winprobe.cpp\n");
    return 2;
}

// Commands read from standard input until it ends.
int Serve()
{
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = 0;
        char* args[8] = {const_cast<char*>("winprobe")};
        int count = 1;
        for (char* arg = line; arg && count < 8; ++count) {
            args[count] = arg;
            if ((arg = std::strchr(arg, '\t')))
                *arg++ = 0;
        }
        const int status = std::strcmp(args[1], "hold") == 0 ? 2 : Command(count, args);
        std::printf("winprobe-done %d\n", status);
        std::fflush(stdout);
        std::fflush(stderr);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Sizes and places in physical pixels, as the program sees them: to a DPI-unaware process
    // Windows (and Wine 10) report a per-monitor-aware program's windows scaled to 96 dpi.
    // Wine 8 refuses the call and keeps every process aware of the DPI already.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_UNAWARE) {
        std::fprintf(stderr, "winprobe: cannot become per-monitor DPI aware (%lu)\n", GetLastError());
        return 2;
    }
    return argc == 2 && std::strcmp(argv[1], "serve") == 0 ? Serve() : Command(argc, argv);
}
