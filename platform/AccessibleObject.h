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
#pragma once

#include "platform/Controls.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

class TAccessibleObject;
class TTimer;

// A form's side of its accessible object: answers the requests for it, runs the default actions
// posted to the form and raises the events that tell clients what changed.
class TAccessibleServer {
public:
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

    TWinControl& FForm;
    TAccessibleObject* FObject = nullptr;  // owned: one reference, while the form lives
    // Not owned, never followed: the controls of the texts whose values were told, with the tick
    // of the telling, and those that changed within the second after.
    std::map<const TControl*, ULONGLONG> FValueTold;
    std::set<const TControl*> FHeldBack;
    TComponentPtr<TTimer> FHeldBackTimer;
};
