// The main window's layout binding, its handlers, and its use of the about component: position
// memory, caption and title, the about box.
#include "app/Unitmain.h"

#include "app/MonotonicClock.h"
#include "platform/FormLoader.h"

TFormMain* FormMain = nullptr;
Stopwatch MainStopwatch;

namespace {
// Holds the product's named mutex for one scope, so that the two position values of one instance
// are read or written as one pair, never interleaved with another instance's: the last instance
// closed wins. A mutex held too long (a hung instance) is waited for ten seconds at most.
class PositionLock {
public:
    explicit PositionLock(const AnsiString& product)
        : FMutex(CreateMutexA(nullptr, FALSE, ("Local\\Halvercot " + product + " position").c_str()))
    {
        if (FMutex) {
            const DWORD got = WaitForSingleObject(FMutex.Get(), 10000);
            FOwned = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        }
    }
    PositionLock(const PositionLock&) = delete;
    PositionLock& operator=(const PositionLock&) = delete;
    ~PositionLock()
    {
        if (FOwned)
            ReleaseMutex(FMutex.Get());
    }

private:
    TKernelHandle FMutex;
    bool FOwned = false;
};
}

TFormMain::TFormMain(TComponent* Owner) : TForm(Owner)
{
    RegisterClasses({&TIPanel::ClassInfo(), &TLabel::ClassInfo(), &TSpeedButton::ClassInfo(), &TTimer::ClassInfo(),
                     &TAboutZal::ClassInfo()});
    TFormBinding binding("TFormMain");
    binding.Field("IPanel1", IPanel1)
        .Field("IPanel2", IPanel2)
        .Field("LabelLap1", LabelLap1)
        .Field("LabelLap2", LabelLap2)
        .Field("LabelLap3", LabelLap3)
        .Field("IPanel3", IPanel3)
        .Field("ButtonStart", ButtonStart)
        .Field("ButtonLap", ButtonLap)
        .Field("ButtonAbout", ButtonAbout)
        .Field("LabelMins", LabelMins)
        .Field("LabelSecs", LabelSecs)
        .Field("LabelMilli", LabelMilli)
        .Field("Timer", Timer)
        .Field("AboutZal", AboutZal)
        .Handler("ButtonStartClick", this, &TFormMain::ButtonStartClick)
        .Handler("ButtonLapClick", this, &TFormMain::ButtonLapClick)
        .Handler("TimerTimer", this, &TFormMain::TimerTimer)
        .Handler("ButtonAboutClick", this, &TFormMain::ButtonAboutClick)
        .Handler("FormDestroy", this, &TFormMain::FormDestroy);
    // The loader has bound every field, AboutZal among them, or it has raised.
    LoadLayout(binding);
    // From 1000 minutes on, the minutes and the laps are wider than the boxes their design texts
    // fill; they narrow to fit those boxes instead of covering their neighbours. The three parts of
    // the time read as one.
    LabelMins->SetFitText("000:");
    for (TLabel* label : {LabelLap1, LabelLap2, LabelLap3})
        label->SetFitText("000:00.00");
    LabelSecs->SetReadsOnFrom(LabelMins);
    LabelMilli->SetReadsOnFrom(LabelSecs);

    // A coordinate that cannot be read keeps the layout's rule (centred while poScreenCenter);
    // a restored one is applied as it stands, unless that would leave no part of the title bar
    // to drag the window by on any monitor (a monitor since unplugged, a lower resolution).
    int top = 0;
    int left = 0;
    {
        const PositionLock lock(AboutZal->GetTitle());
        AboutZal->Open();
        if (AboutZal->Read("FormMainTop", top, irRegOnly)) {
            SetTop(top);
            SetPosition(poDesigned);
        }
        if (AboutZal->Read("FormMainLeft", left, irRegOnly)) {
            SetLeft(left);
            SetPosition(poDesigned);
        }
        AboutZal->Close();
    }
    if (GetPosition() == poDesigned)
        KeepReachable();
    else
        ApplyPosition();  // centred now: a program closed before the window shows stores that place
    SetCaption(AboutZal->MakeFormCaption());
    Application->SetTitle(AboutZal->GetTitle());
    // The application window, unowned, has every broadcast WM_TIMECHANGE, also while minimized.
    Application->OnTimeChange = [](TObject*) { AnnounceTimeChange(); };
    // Forms show only from Run, Show or ShowModal, so on the first start the modal about box
    // comes up and goes before the main window is first shown.
    if (AboutZal->FFirstRun)
        AboutZal->Execute();
}

// The changed controls are painted as soon as their texts stand, not in a later WM_PAINT: 50 times
// a second that round trip would cost more than the painting itself.
void TFormMain::ShowChanges(const TextChanges& changes)
{
    PaintChangesAtOnce([&] {
        for (DisplayText text : changes) {
            const AnsiString& value = MainStopwatch.Text(text);
            switch (text) {
            case DisplayText::LabelMins: LabelMins->SetCaption(value); break;
            case DisplayText::LabelSecs: LabelSecs->SetCaption(value); break;
            case DisplayText::LabelMilli: LabelMilli->SetCaption(value); break;
            case DisplayText::LabelLap1: LabelLap1->SetCaption(value); break;
            case DisplayText::LabelLap2: LabelLap2->SetCaption(value); break;
            case DisplayText::LabelLap3: LabelLap3->SetCaption(value); break;
            case DisplayText::ButtonStart: ButtonStart->SetCaption(value); break;
            case DisplayText::ButtonLap: ButtonLap->SetCaption(value); break;
            case DisplayText::Title: Application->SetTitle(value); break;
            case DisplayText::Count: break;
            }
        }
    });
}

void TFormMain::ButtonStartClick(TObject*)
{
    // A stop takes no reading: the run ends at its last tick.
    ShowChanges(MainStopwatch.StartStop(MainStopwatch.GetRunning() ? ClockReading{} : ReadMonotonicClockForStart()));
    UpdateTimerResolution();
}

void TFormMain::UpdateTimerResolution()
{
    const bool shown = HandleAllocated() && IsWindowVisible(GetHandle()) && !IsIconic(GetHandle());
    FTimerResolution.Request(!FEnded && MainStopwatch.GetRunning() && shown);
}

LRESULT TFormMain::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TForm::WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_WINDOWPOSCHANGED)  // after every show, hide, minimize and restore
        UpdateTimerResolution();
    return result;
}

void TFormMain::ButtonLapClick(TObject*)
{
    ShowChanges(MainStopwatch.LapReset());
}

void TFormMain::TimerTimer(TObject*)
{
    if (MainStopwatch.GetRunning())
        ShowChanges(MainStopwatch.Tick(ReadMonotonicClock()));
}

void TFormMain::ButtonAboutClick(TObject*)
{
    AboutZal->Execute();
}

// Runs on every exit, whether or not the position was restored at creation, while the window and
// its about component are whole (a form whose layout failed to load never fires it).
void TFormMain::FormDestroy(TObject*)
{
    // The end of the session comes here too, and then the process ends with no window destroyed.
    FEnded = true;
    UpdateTimerResolution();
    const PositionLock lock(AboutZal->GetTitle());
    AboutZal->Open();
    AboutZal->Write("FormMainTop", GetTop(), irRegOnly);
    AboutZal->Write("FormMainLeft", GetLeft(), irRegOnly);
    AboutZal->Close();
}
