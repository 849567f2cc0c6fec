// Forms: top-level windows built from layout resources, their frames, placement and display
// scale, and modal runs. The application object that owns them: platform/Application.h.
#pragma once

#include "platform/AccessibleObject.h"
#include "platform/Application.h"
#include "platform/Controls.h"

#include <functional>
#include <vector>

class TFormBinding;
class TTimer;

enum TFormBorderStyle : unsigned char { bsNone, bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;  // a set of TBorderIcon bits
enum TPosition : unsigned char { poDesigned, poScreenCenter };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;

// A top-level window. A derived form calls LoadLayout in its constructor to build its
// components from the layout resource named after its class. The window is created hidden;
// only Show, ShowModal or the application's Run show it.
//
// A form is at the DPI of its window. Its layout is given at DesignDpi; loading it scales every
// bound and font height to the form's DPI, and WM_DPICHANGED lays it out again at the new one,
// each time from the design values.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* Owner);
    // Destroys the components, then the window. OnDestroy has fired by then if the form went
    // through its owner or TComponent::Free; a form deleted directly skips it, as its derived
    // part is gone before this destructor runs.
    ~TForm() override;
    // Fires OnDestroy, once, while the derived form is whole.
    void BeforeDestruction() override;
    static const TClassInfo& ClassInfo();

    // The window's DPI: GetDpiForWindow where Windows has it, else the screen's LOGPIXELSX.
    int GetDpi() const override { return FDpi; }

    // Left, Top, Width and Height are the window's outer rectangle on the screen, in pixels at
    // any DPI.
    RECT GetClientRect() const override;
    int GetClientWidth() const { return GetClientRect().right; }
    int GetClientHeight() const { return GetClientRect().bottom; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    void SetBorderIcons(TBorderIcons value);
    TPosition GetPosition() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    static constexpr int MinimumGrabWidth = 40;
    // Leaves a window that can be dragged where it is: inside one monitor's work area lies a part
    // of its title bar of the bar's full height and MinimumGrabWidth pixels wide at 96 dpi (a window
    // without a title bar lies wholly inside). Any other moves to the nearest place wholly inside
    // the work area of the nearest monitor, or with its top-left corner there when it is larger.
    void KeepReachable();
    // The same against these work areas rather than the monitors'.
    void KeepReachable(const std::vector<RECT>& workAreas);
    // Applies Position now: a form centred on the screen moves there. Showing the form does it
    // too; done before, it gives a form that is never shown its real place.
    void ApplyPosition();
    // The window's big and small icons, from an ICON resource of the program, at the sizes the
    // system asks for at the form's DPI, and again at each new DPI.
    void SetIconResource(const AnsiString& name);

    // Shows the form, and with it the task-bar button of the program, in the foreground.
    void Show();
    void Hide();
    // Closes the form: a modal form ends its run with mrCancel, the main form ends the program,
    // any other form hides. A close request to the application window closes the main form, or
    // ends the program when the main form is still being made.
    void Close();
    // Shows the form while the program's other windows are disabled, and delivers all messages
    // (timers go on ticking behind it) until ModalResult is set; hides the form and returns it.
    TModalResult ShowModal();
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    // Builds the components from the layout resource named after the form's class (in capitals),
    // binds fields and handlers, and fires OnCreate.
    void LoadLayout(const TFormBinding& binding);
    // The same from layout text; sourceName names it in error messages.
    void LoadLayout(const TFormBinding& binding, const AnsiString& text, const AnsiString& sourceName);

    void CreateParams(TWindowParams& params) override;
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void VisibleChanged() override;
    void TextChanged() override;
    // Tells the form's accessible object.
    void AccessibleTextChanged(TControl& control) override { FAccessible.TextChanged(control); }
    bool IsRescaling() const override { return FRescaling; }
    // The design client size, scaled, and the font.
    void ApplyDpi(int fromDpi) override;
    // A form's design size is its client size.
    void KeepDesignBounds(const RECT& old) override;

private:
    // The outer rectangle around a client area of that size at the form's DPI, or at dpi.
    RECT FrameOf(int clientWidth, int clientHeight) const { return FrameOf(clientWidth, clientHeight, FDpi); }
    RECT FrameOf(int clientWidth, int clientHeight, int dpi) const;
    void SetFrameStyle(TFormBorderStyle style, TBorderIcons icons);
    // Lays the form and its controls out at dpi from their design values, then calls DpiChanged
    // on each control and on the form.
    void RescaleTo(int dpi);
    // WM_DPICHANGED: lays out at dpi without showing anything in between, moves to the suggested
    // place and paints once.
    void ChangeDpi(int dpi, const RECT& suggested);
    // Lays the form out at dpi where it stands once no other DPI has been given so for a while;
    // only the last one is taken.
    void TakeDpiLater(int dpi);
    // Lays the form out again, where it stands, when its window's DPI is not the form's: Windows
    // does not always send WM_DPICHANGED (a window moved to another monitor while hidden).
    void CheckDpi();

    int FDpi = DesignDpi;
    bool FRescaling = false;
    bool FChangingDpi = false;
    bool FDpiCheckPosted = false;  // a move posted a check that is still to come
    int FDpiToTake = 0;  // to take later, or 0
    TComponentPtr<TTimer> FDpiTimer;  // made at the first DPI to take later
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = poDesigned;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FDestroyFired = false;
    TWindowIcons FIcons;
    TAccessibleServer FAccessible{*this};
};
