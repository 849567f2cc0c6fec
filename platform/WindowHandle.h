// The one window class and window procedure of the program, which forwards each message to the
// object behind the window, the creation of its windows, the thread's windows, a window's DPI
// and its icons.
#pragma once

#include "platform/Handles.h"
#include "platform/SystemLibrary.h"
#include "system/System.h"

#include <windows.h>

#include <exception>
#include <vector>

// Receives the messages of the windows created for it.
class TMessageTarget {
public:
    virtual LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~TMessageTarget() = default;
};

// Receives an exception that a window's message handler let escape: it must not unwind through
// Windows' own frames. The application object installs the one that shows it; with none
// installed the exception is dropped. Either way the message counts as handled.
using TWindowExceptionHandler = void (*)(const std::exception& e);
void SetWindowExceptionHandler(TWindowExceptionHandler handler);

struct TWindowParams {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND Parent = nullptr;  // parent of a child window, owner of a top-level one, or HWND_MESSAGE
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    const char* Text = "";
};

// Creates a window of the program's window class whose messages go to target; raises Exception
// on failure.
TWindowHandle CreateWindowFor(TMessageTarget& target, const TWindowParams& params);

// The thread's visible top-level windows, but one.
std::vector<HWND> VisibleThreadWindows(HWND except);

// A function of user32 that older Windows lack, or nullptr there.
template <class F>
F User32Function(const char* name)
{
    return SystemLibraryFunction<F>(L"user32.dll", name);
}

// A window's DPI: GetDpiForWindow where Windows has it, else the screen's LOGPIXELSX.
int WindowDpi(HWND hwnd);

// A window's big and small icon (WM_SETICON) from an ICON resource of the program, each the
// image of the size the system asks for at the window's DPI (SM_CXICON and SM_CXSMICON,
// through GetSystemMetricsForDpi where Windows has it). The icons are this object's own and
// are not shared (no LR_SHARED); a window is given its new icons before the old ones are
// destroyed, and must let go of them (be destroyed) before this object is.
class TWindowIcons {
public:
    // Gives the window the resource's icons for dpi; false, leaving everything as it was, when
    // the program has no such icon resource.
    bool Set(HWND window, const AnsiString& name, int dpi);
    // Gives the window the same resource's icons for a new DPI; nothing without a resource.
    void MatchDpi(HWND window, int dpi);

private:
    AnsiString FName;
    int FDpi = 0;
    TIconHandle FBig;
    TIconHandle FSmall;
};
