// The application object: the hidden application window that carries the task-bar title, the
// forms it owns, the one message pump, and the report of exceptions.
#pragma once

#include "system/Classes.h"
#include "platform/WindowHandle.h"

#include <functional>
#include <vector>

class TWinControl;

// The application object: owns the hidden application window, whose text is the title of the
// program's task-bar button, and the forms; runs the message loop.
class TApplication : public TComponent, private TMessageTarget {
public:
    TApplication();
    ~TApplication() override;

    // Creates the application window.
    void Initialize();
    HWND GetHandle();

    AnsiString GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& value);

    // Creates a form owned by the application and stores it in ref; the first becomes the
    // main form, which Run shows and whose closing ends the program.
    template <class T>
    void CreateForm(T*& ref)
    {
        T* form = new T(this);
        ref = form;
        if (!FMainForm)
            FMainForm = form;
    }

    // Shows the main form and delivers messages until the program ends; then destroys the forms.
    void Run();
    // Delivers the messages waiting now.
    void ProcessMessages();
    // The one message pump, under Run, modal runs, ProcessMessages and the tests' waits: delivers
    // this thread's messages until done() holds or the program ends (WM_QUIT or Terminate), and
    // asks done() before each message. With no message waiting it sleeps: for at most pollMs
    // before asking done() again, or, with pollMs INFINITE, in GetMessage until a message is
    // posted (messages sent by other threads meanwhile are delivered, and done() is asked after
    // the next posted one). Returns done().
    bool PumpUntil(const std::function<bool()>& done, DWORD pollMs = INFINITE);
    // Ends the message loop.
    void Terminate();
    // Takes the program's windows off the screen; the application window stays as the minimized
    // task-bar button, and the forms' timers go on.
    void Minimize();
    // Shows the windows that Minimize took away, where they were, and activates the one that was
    // active then. The task-bar button, SC_RESTORE, Alt-Tab and any activation of the application
    // window come here.
    void Restore();

    // Shows the exception's message in a message box; exceptions that escape event and message
    // handlers come here too, and the program goes on. While that box is up (its message loop
    // goes on delivering timers), further exceptions are only counted; when it closes, one more box
    // shows the last of them with their number.
    void ShowException(const std::exception& e);
    // Fired when the system time was set (WM_TIMECHANGE, which Windows broadcasts to every
    // top-level window, this unowned one among them even while hidden).
    TNotifyEvent OnTimeChange;

    // Replaces the message box of ShowException (tests); an empty hook restores it.
    std::function<void(const AnsiString& text, const AnsiString& caption)> MessageBoxHook;

    // What forms tell the application object. Shows a form in the foreground, and with it the
    // application window, the program's task-bar button.
    void ShowForm(TWinControl* form);
    bool IsMainForm(const TWinControl* form) const { return form == FMainForm; }
    // A form that goes: the program has no main form after its main form.
    void FormDestroyed(const TWinControl* form)
    {
        if (form == FMainForm)
            FMainForm = nullptr;
    }
    // A form's window was activated: restoring the program activates it again.
    void FormActivated(HWND hwnd) { FActiveWindow = hwnd; }

private:
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Shows the application window, the program's task-bar button, when a form is first shown.
    void ShowButton();
    // Passes an activation of the application window on to the program's active form.
    void ActivateForm();
    void ShowErrorBox(const AnsiString& text);

    TWindowHandle FHandle;
    TWindowIcons FIcons;
    AnsiString FTitle;
    TWinControl* FMainForm = nullptr;  // a form
    bool FTerminated = false;
    std::vector<HWND> FMinimizedWindows;  // not owned: forms' windows that Minimize hid
    HWND FActiveWindow = nullptr;  // not owned: the form that was active last
    bool FMinimizing = false;
    bool FShowingException = false;
    int FHiddenExceptions = 0;  // came while the box was up
    AnsiString FLastHiddenException;
};

extern TApplication* Application;
