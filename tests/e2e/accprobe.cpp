// Test client of the program's accessible objects, run in a process of its own as a screen reader
// is, per-monitor DPI aware as the program is. HWND is a window handle in hex; each command prints
// one line per object, fields separated by '|'.
//   accprobe tree HWND            the window's client object, then each child:
//                                 id|role|name|value|state|left,top,width,height|default action
//   accprobe hit X Y [X Y ...]    the object at each screen point: id|name
//   accprobe do HWND NAME         the default action of the child of that name: its HRESULT
//   accprobe events HWND EVENT    prints "hooked", then each name or value change that the window
//                                 raises, as event|id|name|value, until the named event is set
//   accprobe hold HWND EVENT      takes the window's object, prints "held", and once the named
//                                 event is set asks it for its name, child count, a child's state
//                                 and a default action: one HRESULT each
//   accprobe wait HWND NAME VALUE waits up to 20 s until that child's value is VALUE
//   accprobe many HWND COUNT      takes the window's object COUNT times, asks each for its child
//                                 count and lets it go; prints how many were had
//   accprobe batches HWND COUNT ROUNDS EVENT
//                                 ROUNDS times: does as many does, prints "round R: HAD", and waits
//                                 up to a minute for the named event (auto-reset) before the next
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Narrow(BSTR text)
{
    std::string out;
    if (!text)
        return out;
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    out.resize(n > 0 ? n - 1 : 0);
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    SysFreeString(text);
    return out;
}

VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

IAccessible* ClientOf(HWND hwnd)
{
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

std::string Name(IAccessible* acc, long id)
{
    BSTR s = nullptr;
    acc->get_accName(Child(id), &s);
    return Narrow(s);
}

std::string Value(IAccessible* acc, long id)
{
    BSTR s = nullptr;
    acc->get_accValue(Child(id), &s);
    return Narrow(s);
}

void PrintObject(IAccessible* acc, long id)
{
    VARIANT role;
    VariantInit(&role);
    acc->get_accRole(Child(id), &role);
    VARIANT state;
    VariantInit(&state);
    acc->get_accState(Child(id), &state);
    long x = 0, y = 0, w = 0, h = 0;
    acc->accLocation(&x, &y, &w, &h, Child(id));
    BSTR action = nullptr;
    acc->get_accDefaultAction(Child(id), &action);
    std::printf("%ld|%ld|%s|%s|%lx|%ld,%ld,%ld,%ld|%s\n", id, role.vt == VT_I4 ? role.lVal : -1L, Name(acc, id).c_str(),
                Value(acc, id).c_str(), state.vt == VT_I4 ? state.lVal : -1L, x, y, w, h, Narrow(action).c_str());
}

int Tree(HWND hwnd)
{
    IAccessible* acc = ClientOf(hwnd);
    if (!acc)
        return 1;
    long count = 0;
    acc->get_accChildCount(&count);
    VARIANT children[64];
    long got = 0;
    if (count > 64 || FAILED(AccessibleChildren(acc, 0, count, children, &got)))
        return 1;
    PrintObject(acc, CHILDID_SELF);
    for (long i = 0; i < got; ++i)
        if (children[i].vt == VT_I4)
            PrintObject(acc, children[i].lVal);
        else
            std::printf("child %ld is no simple element (vt %d)\n", i, children[i].vt);
    acc->Release();
    return 0;
}

int Hit(long x, long y)
{
    IAccessible* acc = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromPoint(POINT{x, y}, &acc, &child)) || child.vt != VT_I4)
        return 1;
    std::printf("%ld|%s\n", child.lVal, Name(acc, child.lVal).c_str());
    acc->Release();
    return 0;
}

long FindChild(IAccessible* acc, const char* name)
{
    long count = 0;
    acc->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id)
        if (Name(acc, id) == name)
            return id;
    return 0;
}

int Do(HWND hwnd, const char* name)
{
    IAccessible* acc = ClientOf(hwnd);
    if (!acc)
        return 1;
    const long id = FindChild(acc, name);
    if (id == 0) {
        std::printf("no child named %s\n", name);
        return 1;
    }
    const HRESULT hr = acc->accDoDefaultAction(Child(id));
    std::printf("%lx\n", static_cast<unsigned long>(hr));
    acc->Release();
    return SUCCEEDED(hr) ? 0 : 1;
}

HWND Watched = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (hwnd != Watched || object != OBJID_CLIENT)
        return;
    IAccessible* acc = nullptr;
    VARIANT v;
    VariantInit(&v);
    std::string name, value;
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, object, child, &acc, &v)) && acc) {
        name = Name(acc, v.vt == VT_I4 ? v.lVal : CHILDID_SELF);
        value = Value(acc, v.vt == VT_I4 ? v.lVal : CHILDID_SELF);
        acc->Release();
    }
    std::printf("%s|%ld|%s|%s\n", event == EVENT_OBJECT_NAMECHANGE ? "name" : "value", child, name.c_str(),
                value.c_str());
    std::fflush(stdout);
}

// Delivers messages (the hook's calls among them) until the event is set.
void PumpUntilSet(HANDLE stop)
{
    for (;;) {
        const DWORD got = MsgWaitForMultipleObjects(1, &stop, FALSE, 60000, QS_ALLINPUT);
        if (got != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
}

int Events(HWND hwnd, const char* stopName)
{
    const HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, stopName);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    Watched = hwnd;
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, pid,
                                               0, WINEVENT_OUTOFCONTEXT);
    if (!stop || !hook)
        return 1;
    std::printf("hooked\n");
    std::fflush(stdout);
    PumpUntilSet(stop);
    UnhookWinEvent(hook);
    CloseHandle(stop);
    return 0;
}

int Hold(HWND hwnd, const char* eventName)
{
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, eventName);
    IAccessible* acc = ClientOf(hwnd);
    if (!event || !acc)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    PumpUntilSet(event);
    BSTR name = nullptr;
    long count = 0;
    VARIANT state;
    VariantInit(&state);
    std::printf("%lx|%lx|%lx|%lx\n", static_cast<unsigned long>(acc->get_accName(Child(CHILDID_SELF), &name)),
                static_cast<unsigned long>(acc->get_accChildCount(&count)),
                static_cast<unsigned long>(acc->get_accState(Child(1), &state)),
                static_cast<unsigned long>(acc->accDoDefaultAction(Child(1))));
    SysFreeString(name);
    acc->Release();
    CloseHandle(event);
    return 0;
}

int Wait(HWND hwnd, const char* name, const char* value)
{
    IAccessible* acc = ClientOf(hwnd);
    if (!acc)
        return 1;
    const long id = FindChild(acc, name);
    for (int i = 0; i < 200 && id != 0; ++i) {
        if (Value(acc, id) == value)
            return 0;
        Sleep(100);
    }
    return 1;
}

// Takes the window's object count times, asks each for its child count and lets it go; how many
// were had with children.
long Requests(HWND hwnd, long count)
{
    long had = 0;
    for (long i = 0; i < count; ++i)
        if (IAccessible* acc = ClientOf(hwnd)) {
            long children = 0;
            if (SUCCEEDED(acc->get_accChildCount(&children)) && children > 0)
                ++had;
            acc->Release();
        }
    return had;
}

int Many(HWND hwnd, long count)
{
    const long had = Requests(hwnd, count);
    std::printf("%ld\n", had);
    return had == count ? 0 : 1;
}

int Batches(HWND hwnd, long count, long rounds, const char* eventName)
{
    const HANDLE next = CreateEventA(nullptr, FALSE, FALSE, eventName);
    if (!next)
        return 2;
    int rc = 0;
    for (long round = 1; round <= rounds; ++round) {
        const long had = Requests(hwnd, count);
        std::printf("round %ld: %ld\n", round, had);
        std::fflush(stdout);
        if (had != count)
            rc = 1;
        if (round < rounds && WaitForSingleObject(next, 60000) != WAIT_OBJECT_0) {
            rc = 1;
            break;
        }
    }
    CloseHandle(next);
    return rc;
}

HWND HandleArg(const char* text)
{
    return reinterpret_cast<HWND>(std::strtoull(text, nullptr, 16));
}

}  // namespace

int main(int argc, char** argv)
{
    // Locations in physical pixels, as the program gives them (see winprobe.cpp).
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) == DPI_AWARENESS_UNAWARE) {
        std::fprintf(stderr, "accprobe: cannot become per-monitor DPI aware (%lu)\n", GetLastError());
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int rc = 2;
    if (argc == 3 && std::strcmp(argv[1], "tree") == 0)
        rc = Tree(HandleArg(argv[2]));
    else if (argc >= 4 && argc % 2 == 0 && std::strcmp(argv[1], "hit") == 0) {
        rc = 0;
        for (int i = 2; i < argc && rc == 0; i += 2)
            rc = Hit(std::atol(argv[i]), std::atol(argv[i + 1]));
    } else if (argc == 4 && std::strcmp(argv[1], "do") == 0)
        rc = Do(HandleArg(argv[2]), argv[3]);
    else if (argc == 4 && std::strcmp(argv[1], "events") == 0)
        rc = Events(HandleArg(argv[2]), argv[3]);
    else if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        rc = Hold(HandleArg(argv[2]), argv[3]);
    else if (argc == 5 && std::strcmp(argv[1], "wait") == 0)
        rc = Wait(HandleArg(argv[2]), argv[3], argv[4]);
    else if (argc == 4 && std::strcmp(argv[1], "many") == 0)
        rc = Many(HandleArg(argv[2]), std::atol(argv[3]));
    else if (argc == 6 && std::strcmp(argv[1], "batches") == 0)
        rc = Batches(HandleArg(argv[2]), std::atol(argv[3]), std::atol(argv[4]), argv[5]);
    else
        std::fprintf(stderr, "usage: see the top of accprobe.cpp\n");
    std::fflush(stdout);
    CoUninitialize();
    return rc;
}
