// The one window class and window procedure of the program, which forwards each message to the
// object behind the window, the creation of its windows, the thread's windows and window icons.
#pragma once

#include "platform/Handles.h"
#include "platform/System.h"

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

// An ICON resource of the program at the default icon size, or none when it is missing. Not
// shared (no LR_SHARED): the icon is the caller's, destroyed by its TIconHandle.
TIconHandle LoadIconResource(const AnsiString& name);
