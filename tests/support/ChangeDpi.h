// Test helper: what Windows sends a window that moves to a monitor of another DPI.
#pragma once

#include "platform/Forms.h"

#include <gtest/gtest.h>
#include <windows.h>

// The size the window asks for at dpi (WM_GETDPISCALEDSIZE), then WM_DPICHANGED with the rect
// at that size at the place at; returns the rect suggested.
inline RECT ChangeDpi(TForm& form, int dpi, POINT at)
{
    SIZE size{0, 0};
    EXPECT_TRUE(SendMessageA(form.GetHandle(), WM_GETDPISCALEDSIZE, WPARAM(dpi), LPARAM(&size)));
    RECT suggested{at.x, at.y, at.x + size.cx, at.y + size.cy};
    SendMessageA(form.GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
    return suggested;
}
