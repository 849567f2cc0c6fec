// One Win32 window owned by one object, and the one window procedure of the program, which
// forwards each message to the object behind the window.
#pragma once

#include <windows.h>

#include <exception>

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

// Owns one window and destroys it. Movable, never copied.
class TWindowHandle {
public:
    TWindowHandle() = default;
    // Creates a window whose messages go to target; raises Exception on failure.
    TWindowHandle(TMessageTarget& target, const TWindowParams& params);
    TWindowHandle(TWindowHandle&& other) noexcept : FHandle(other.Release()) {}
    TWindowHandle& operator=(TWindowHandle&& other) noexcept;
    TWindowHandle(const TWindowHandle&) = delete;
    TWindowHandle& operator=(const TWindowHandle&) = delete;
    ~TWindowHandle() { Reset(); }

    HWND Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }
    // Forgets the window without destroying it (Windows has destroyed it already).
    HWND Release();
    // Destroys the window. Its last messages go to the default procedure, not to the target,
    // which may be half destroyed by then.
    void Reset();

private:
    HWND FHandle = nullptr;
};
