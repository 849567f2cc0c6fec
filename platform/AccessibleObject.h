// Accessible objects: what a screen reader finds in a form through Microsoft Active
// Accessibility. A form answers WM_GETOBJECT for its client area with an IAccessible of its own
// whose children are the form's controls, windowed panels looked through, in reading order.
//
//   control                      role          name                       value    default action
//   speed button                 push button   AccessibleName or caption  -        "Press"
//   label with an OnClick        link          AccessibleName or caption  -        "Jump"
//   label                        static text   caption                    -        -
//                                                (none while it is empty)
//   label with AccessibleName    static text   AccessibleName             caption  -
//   the form itself              client        caption, or its first text
//
// Labels that follow one another in reading order under the same AccessibleName read as one text,
// their captions joined (the three parts of one time). Images and bevels are decoration and have
// no object; a panel only groups its children. A default action runs the control's Click, the
// very handler a mouse click runs, from the form's message loop: it is posted, so that a client's
// call never waits in a modal run that the click may start.
//
// Clients may hold the object longer than the form lives: once the form is gone every call
// answers CO_E_OBJNOTCONNECTED, and a child that no longer exists is E_INVALIDARG.
//
// An answer to WM_GETOBJECT holds a resource of the session until the client takes it: under both
// Wines a global atom, of which the session has 16,384 for every program. A client takes its
// answer as soon as its SendMessage returns; any program can send the request and take nothing.
// So at most MostAnswersUntaken answers wait, for AnswerLifetime at most: the form takes back
// one that waits longer or that the newest ones push out (ObjectFromLresult, as the client would,
// then lets the object go). Windows' documentation has the system release the references an answer
// holds once they are no longer needed; an answer that is no global atom is left to it.
#pragma once

#include "platform/Controls.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TAccessibleObject;
class TTimer;

// A form's side of its accessible object: answers the requests for it, runs the default actions
// posted to the form and raises the events that tell clients what changed.
class TAccessibleServer {
public:
    // A handful of clients at once (a screen reader, a magnifier, a bridge to UI Automation),
    // each of which takes its answer within milliseconds.
    static constexpr std::size_t MostAnswersUntaken = 8;
    static constexpr ULONGLONG AnswerLifetime = 2000;

    explicit TAccessibleServer(TWinControl& form);
    ~TAccessibleServer();
    TAccessibleServer(const TAccessibleServer&) = delete;
    TAccessibleServer& operator=(const TAccessibleServer&) = delete;

    // Handles WM_GETOBJECT and the default actions posted to the form; nothing for any other
    // message.
    std::optional<LRESULT> Message(UINT msg, WPARAM wParam, LPARAM lParam);
    // The control's caption changed: a name change, or a value change for a text that is a value.
    // Value changes of one object are raised at most once a second; a change within the second
    // after one is raised by a timer of a second's period, made at the first such change, once
    // that second is over: the last value reaches clients within two seconds.
    void TextChanged(TControl& control);
    // Lets go of the object: it answers CO_E_OBJNOTCONNECTED from now on.
    void Disconnect();

private:
    void Raise(DWORD event, long child);
    // Raises the value change of the child, the text of those controls, and times it.
    void TellValue(const std::vector<TControl*>& controls, long child, ULONGLONG now);
    void RaiseHeldBack();
    // Tracks an answer given for the form's object.
    void Given(LRESULT answer, WPARAM flags);
    // Drops the answers that clients took, and takes back those that waited too long or beyond
    // the newest MostAnswersUntaken; all of them with takeAll.
    void TakeBackAnswers(bool takeAll);

    struct TAnswer {
        LRESULT Value;
        WPARAM Flags;  // the request's wParam
        std::wstring Atom;  // the name of the global atom it holds: this process's own
        ULONGLONG Given;
    };

    TWinControl& FForm;
    TAccessibleObject* FObject = nullptr;  // owned: one reference, while the form lives
    // Not owned, never followed: the controls of the texts whose values were told, with the tick
    // of the telling, and those that changed within the second after.
    std::map<const TControl*, ULONGLONG> FValueTold;
    std::set<const TControl*> FHeldBack;
    TComponentPtr<TTimer> FHeldBackTimer;
    std::vector<TAnswer> FAnswers;  // given and maybe not yet taken, oldest first
    TComponentPtr<TTimer> FAnswerTimer;  // runs while any answer waits
};
