// Test helper: acts from inside the about dialog's modal run. While armed, a thread timer polls
// for the dialog on screen; at each showing it runs the test's step once, inside the modal loop
// (the step may wait with WaitFor), then clicks Finished unless the step already ended the run.
#pragma once

#include "about/Formaboutzal.h"

#include <windows.h>

#include <functional>

// Presses and releases the left button over a speed button, through its parent's window.
inline void ClickButton(const TSpeedButton& button)
{
    const HWND parent = button.GetParent()->GetHandle();
    const LPARAM at = MAKELPARAM(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
    SendMessageA(parent, WM_MOUSEMOVE, 0, at);
    SendMessageA(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(parent, WM_LBUTTONUP, 0, at);
}

inline bool AboutBoxShown()
{
    return FormAboutZal && FormAboutZal->HandleAllocated() && IsWindowVisible(FormAboutZal->GetHandle());
}

class DuringAboutBox {
public:
    explicit DuringAboutBox(std::function<void()> step = {}) : FStep(std::move(step))
    {
        Active = this;
        FTimer = SetTimer(nullptr, 0, 10, &DuringAboutBox::Poll);
    }
    DuringAboutBox(const DuringAboutBox&) = delete;
    DuringAboutBox& operator=(const DuringAboutBox&) = delete;
    ~DuringAboutBox()
    {
        KillTimer(nullptr, FTimer);
        Active = nullptr;
    }

    // How many showings of the dialog the step has run in.
    int Showings() const { return FShowings; }

private:
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
    {
        DuringAboutBox* self = Active;
        if (!self || self->FInside)
            return;
        if (!AboutBoxShown())
            return;
        self->FInside = true;  // the step's own waiting delivers this timer again
        ++self->FShowings;
        if (self->FStep)
            self->FStep();
        if (AboutBoxShown() && FormAboutZal->GetModalResult() == mrNone)
            ClickButton(*FormAboutZal->ButtonDone);
        self->FInside = false;
    }

    static inline DuringAboutBox* Active = nullptr;
    std::function<void()> FStep;
    UINT_PTR FTimer = 0;
    int FShowings = 0;
    bool FInside = false;
};
