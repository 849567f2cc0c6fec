// The main window's layout binding and its handlers.
#include "app/Unitmain.h"

#include "app/MonotonicClock.h"
#include "platform/FormLoader.h"

TFormMain* FormMain = nullptr;
Stopwatch MainStopwatch;

TFormMain::TFormMain(TComponent* Owner) : TForm(Owner)
{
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
        .Handler("ButtonStartClick", this, &TFormMain::ButtonStartClick)
        .Handler("ButtonLapClick", this, &TFormMain::ButtonLapClick)
        .Handler("TimerTimer", this, &TFormMain::TimerTimer)
        .Handler("ButtonAboutClick", this, &TFormMain::ButtonAboutClick)
        .Handler("FormDestroy", this, &TFormMain::FormDestroy);
    LoadLayout(binding);
}

void TFormMain::ShowChanges(const TextChanges& changes)
{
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
}

void TFormMain::ButtonStartClick(TObject*)
{
    ShowChanges(MainStopwatch.StartStop(ReadMonotonicClock()));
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
    // The about box comes with the about component.
}

void TFormMain::FormDestroy(TObject*)
{
    // The position memory comes with the about component.
}
