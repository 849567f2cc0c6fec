// Test helper: mouse input sent to a window as the mouse would.
#pragma once

#include <windows.h>

// Clicks at a point of a window's client area: a press and a release there.
inline void ClickAt(HWND window, int x, int y)
{
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
