// The main window: three image panels with the time, the lap slots and three flat buttons,
// wired to the stopwatch and a 20 ms timer; its about component remembers the window's position,
// gives it its caption and shows the about box.
#pragma once

#include "about/Aboutzal.h"
#include "controls/IPanel.h"
#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TimerResolution.h"
#include "stopwatch/Stopwatch.h"

// The application title from start-up until the window is created.
inline constexpr const char* StartupTitle = "Zentrik v2.00 (c) 2001 Halvercot";

class TFormMain : public TForm {
public:
    // Loads the layout, restores the position kept in the registry, takes the caption and the
    // application title from the version resource, and on the product's first start for this
    // user shows the about box before the window is first shown.
    explicit TFormMain(TComponent* Owner);

    TIPanel* IPanel1 = nullptr;
    TIPanel* IPanel2 = nullptr;
    TLabel* LabelLap1 = nullptr;
    TLabel* LabelLap2 = nullptr;
    TLabel* LabelLap3 = nullptr;
    TIPanel* IPanel3 = nullptr;
    TSpeedButton* ButtonStart = nullptr;
    TSpeedButton* ButtonLap = nullptr;
    TSpeedButton* ButtonAbout = nullptr;
    TLabel* LabelMins = nullptr;
    TLabel* LabelSecs = nullptr;
    TLabel* LabelMilli = nullptr;
    TTimer* Timer = nullptr;
    TAboutZal* AboutZal = nullptr;

    void ButtonStartClick(TObject* Sender);
    void ButtonLapClick(TObject* Sender);
    void TimerTimer(TObject* Sender);
    void ButtonAboutClick(TObject* Sender);
    // Saves the window's Top and Left in the registry.
    void FormDestroy(TObject* Sender);

protected:
    // Follows the window's showing, hiding and minimizing with the timer resolution request.
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Copies each text the operation wrote to its control or to the application title, and
    // paints the changed controls at once.
    void ShowChanges(const TextChanges& changes);
    // Holds the finer timer resolution while the stopwatch runs and its window is shown, not
    // minimized; gives it back otherwise.
    void UpdateTimerResolution();

    // 1 ms: a USER timer is checked at each tick of the system's clock, so it comes up to one
    // tick late; at 1 ms the 20 ms timer comes every 20 to 21 ms, 50 times a second.
    TTimerResolution FTimerResolution{1};
    bool FEnded = false;  // FormDestroy ran: the program is ending
};

extern TFormMain* FormMain;
// The stopwatch state, one per process, beside the window.
extern Stopwatch MainStopwatch;
