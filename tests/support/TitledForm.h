// Test helper: a form with the main window's frame, a title bar with a system menu and a minimize
// box, and the measures of that frame as the system draws it.
#pragma once

#include "platform/Forms.h"

struct TitledForm {
    TitledForm(int clientWidth, int clientHeight)
    {
        Form.SetBorderStyle(bsSingle);
        Form.SetBorderIcons(biSystemMenu | biMinimize);
        Form.SetClientWidth(clientWidth);
        Form.SetClientHeight(clientHeight);
        RECT outer;
        GetWindowRect(Form.GetHandle(), &outer);
        POINT client{0, 0};
        ClientToScreen(Form.GetHandle(), &client);
        Side = client.x - outer.left;
        BarBottom = client.y - outer.top;
    }

    TForm Form{nullptr};
    int Side = 0;  // the frame's width at each side
    int BarBottom = 0;  // the title bar's foot, from the window's top
};
