// Controls: bounds, parent, visibility, alignment, anchors, font and caption (TControl);
// controls with a window of their own that hold children and paint through a back buffer
// (TWinControl); controls without a window that their parent paints and feeds with mouse
// input (TGraphicControl).
#pragma once

#include "layout/Alignment.h"
#include "system/Classes.h"
#include "platform/Graphics.h"
#include "platform/MouseRouter.h"
#include "platform/WindowHandle.h"
#include "platform/WindowPainter.h"

#include <vector>

class TClassInfo;
class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* Owner);
    // Leaves the parent, which then forgets any mouse state it kept for this control.
    ~TControl() override;

    int GetLeft() const { return FLeft; }
    int GetTop() const { return FTop; }
    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    // Position within the parent's client area (a form: on the screen) and outer size.
    virtual void SetBounds(int left, int top, int width, int height);
    RECT GetBoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    // The area inside the control, from (0, 0).
    virtual RECT GetClientRect() const { return {0, 0, FWidth, FHeight}; }

    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    bool GetVisible() const { return FVisible; }
    virtual void SetVisible(bool value);
    bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors value) { FAnchors = value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // What a screen reader calls the control where its caption does not say it (a button with
    // only a picture, a text that is a value): platform/AccessibleObject.h.
    const AnsiString& GetAccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const AnsiString& value) { FAccessibleName = value; }

    // The control's font. Changing it makes the control stop following its parent's font.
    TFont& GetFont() { return FFont; }
    const TFont& GetFont() const { return FFont; }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    TNotifyEvent OnClick;

    // The dots per inch of the form the control is on (DesignDpi when on none): its bounds and
    // font are pixels at that scale, laid out from their design values at DesignDpi.
    virtual int GetDpi() const;
    // A design length in pixels at the control's DPI.
    int ScaleValue(int designValue) const { return ScaleToDpi(designValue, GetDpi()); }
    // The width in pixels of the control's one-pixel lines at its DPI.
    int GetLineWidth() const { return LineWidthForDpi(GetDpi()); }
    // Called on every control of a form, and last on the form itself, once the form's layout is
    // loaded and scaled for its DPI and after every change of that DPI, with the new layout in
    // place and before anything of it is painted. A picture holder takes the art for GetDpi() here.
    virtual void DpiChanged() {}

    // Asks for the control to be painted again with the next paint.
    virtual void Invalidate() = 0;
    // Invalidates the control and paints it at once.
    void Repaint();
    // Fires OnClick.
    virtual void Click();
    void Loaded() override;

    // Mouse input in the control's own coordinates. A windowed control gets it from its window,
    // a graphic control from its parent's window, which captures the mouse from a press to its
    // release. MouseCancel ends a press without a release (the capture was taken away).
    virtual void MouseDown(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseCancel();
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Whether the control shows that the pointer is over it. Only such a control is hovered (gets
    // MouseEnter and MouseLeave), and a window follows the pointer's leaving only while one is.
    virtual bool ShowsHover() const { return false; }

    // What a form does to each of its controls when it lays itself out for a new DPI. Sets the
    // bounds, the font height and every other design length for GetDpi() from their design
    // values; fromDpi is the DPI they are at until now.
    virtual void ApplyDpi(int fromDpi);
    // Fits the control to its content (AdjustSize) while AutoSize is on.
    void RequestAdjustSize();

protected:
    // The setter of a property that changes only the control's look: stores it and repaints.
    template <class T>
    void SetLook(T& field, T value)
    {
        field = value;
        Invalidate();
    }
    // The control's window (its own or its parent's) has changed under it.
    virtual void BoundsChanged(const RECT& oldBounds) = 0;
    virtual void VisibleChanged() = 0;
    virtual void EnabledChanged() { Invalidate(); }
    virtual void TextChanged();
    // The caption of control (this one or a child's) changed, which screen readers may hold: the
    // parent passes it on to its form.
    virtual void AccessibleTextChanged(TControl& control);
    virtual void FontChanged();
    // Fits the control to its content; called while AutoSize is on and the content changes.
    virtual void AdjustSize() {}
    // Takes bounds that the window already has (moved or sized by the user or by Windows) and
    // only stores them: the window is not moved again, the children are not realigned, no design
    // value changes and the parent is not told.
    void StoreBoundsOnly(const RECT& bounds);
    // Copies the parent's font while ParentFont is on.
    void TakeParentFont();

    // True while the form re-lays itself out for a new DPI: bounds set meanwhile follow from the
    // design values and are no new design values themselves.
    virtual bool IsRescaling() const;
    // Takes the bounds that changed since old (pixels at GetDpi()) as new design values.
    virtual void KeepDesignBounds(const RECT& old);
    // Sets the font height for GetDpi() from its design value. A height that the program set since
    // the last scaling becomes the new design value first.
    void ScaleFont(int fromDpi);
    // The font height of the design (at DesignDpi) that the font's present height stands for.
    int GetDesignFontHeight() const;

    // The bounds at DesignDpi (a form: its client size), of which the bounds are scaled.
    struct TDesignBounds {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    } FDesign;

private:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TWinControl* FParent = nullptr;  // not owned; a parent destroyed first frees this control
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors = akLeft | akTop;
    bool FAutoSize = false;
    bool FAdjusting = false;
    TCursor FCursor = crDefault;
    TColor FColor = clBtnFace;
    AnsiString FCaption;
    AnsiString FAccessibleName;
    TFont FFont;
    bool FParentFont = true;
    bool FTakingParentFont = false;
    bool FPressed = false;  // pressed inside and not yet released
    int FDesignFontHeight = 0;
    int FScaledFontHeight = 0;  // the height the last scaling set
    bool FFontScaled = false;
};

// A control with a window of its own and the children inside it. Its window paints flicker-free:
// WM_ERASEBKGND draws nothing and WM_PAINT paints the control and then its graphic children into
// a back buffer of the client size, which goes to the window in one block copy (its painter,
// TWindowPainter); its mouse messages go to the child under the pointer (its TMouseRouter).
class TWinControl : public TControl, protected TMessageTarget {
public:
    explicit TWinControl(TComponent* Owner);
    // Frees the child controls it still has, topmost first and as an owner does (BeforeDestruction,
    // then delete), then destroys the window.
    ~TWinControl() override;

    HWND GetHandle() const { return FHandle.Get(); }
    bool HandleAllocated() const { return bool(FHandle); }
    // Creates the window now if it has none (its parent's window first).
    void HandleNeeded();

    // The child controls, in the order they were added (the accessible objects walk them).
    const std::vector<TControl*>& GetControls() const { return FControls; }
    void SetParent(TWinControl* parent) override;
    void Invalidate() override;
    // Marks a part of the client area to be painted again: with the next WM_PAINT, or, during
    // a PaintChangesAtOnce run of its top-level control, at the end of that run.
    void InvalidateArea(const RECT& area);
    // Runs change, then paints at once what it invalidated of graphic controls anywhere in the
    // top-level control (the form) this control is on: each area into its windowed control's
    // back buffer and from there straight onto the window, without a round trip through
    // WM_PAINT. A window that is hidden or minimized is drawn on by nothing; its areas are left
    // to WM_PAINT. A run inside a run paints with the outer one, at its end.
    void PaintChangesAtOnce(const std::function<void()>& change);

    // Places the aligned children and moves the anchored ones.
    void Realign();

    TCanvas& GetCanvas() { return FCanvas; }
    // Paints the control's own face on dc, without its graphic children: binds the canvas to dc
    // and calls Paint.
    void PaintSelf(HDC dc);
    // Paints the control and its graphic children on dc, as WM_PAINT and WM_PRINTCLIENT do.
    void PaintContent(HDC dc);
    // The graphic child (topmost first) at a client point that is visible and enabled, or nullptr.
    TControl* ControlAtPos(POINT p) const;

    void Loaded() override;

protected:
    virtual void CreateParams(TWindowParams& params);
    void RecreateStyle();
    // Draws the control on its canvas; by default a fill with Color.
    virtual void Paint();
    // Paints on the window at once, outside a paint request, when the window is shown;
    // otherwise the next paint does it.
    void PaintNow();
    // Runs draw with the canvas bound: as it is during a paint, otherwise to a DC of the window
    // itself for the call. Without a window nothing is drawn.
    void DrawOnWindow(const std::function<void()>& draw);
    // How far inside the client area the children are aligned.
    virtual int GetAlignInset() const { return 0; }

    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void BoundsChanged(const RECT& oldBounds) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void FontChanged() override;
    // Auto-size of a container: fits its children plus the alignment inset.
    void AdjustSize() override;
    // A child's bounds or alignment changed.
    void ChildChanged(TControl* child);

    friend class TControl;

    // Destroys the window and those of the windowed children.
    void DestroyHandle();

private:
    void CreateHandle();
    void CreateChildHandles();
    void InsertControl(TControl* child);
    void RemoveControl(TControl* child);
    void ClientResized(int dx, int dy);
    void PaintControls(HDC dc);
    TWinControl& TopLevel();
    // Paints the areas collected during PaintChangesAtOnce, here and in the windowed children.
    void PaintPendingAreas();

    TWindowHandle FHandle;
    std::vector<TControl*> FControls;  // z-order, bottom first; freed by the destructor
    TCanvas FCanvas;
    bool FAligning = false;
    TWindowPainter<TWinControl> FPainter{*this};
    TMouseRouter<TWinControl, TControl> FMouse{*this};
};

// A control without a window: bounds inside its parent and a paint method. The parent paints
// it after itself, clipped to its bounds and with the origin at its top-left corner.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* Owner);
    void Invalidate() override;
    TCanvas& GetCanvas() { return FCanvas; }
    // Paints the control on dc, whose origin is the control's top-left corner.
    void PaintOn(HDC dc);

protected:
    virtual void Paint() {}
    void BoundsChanged(const RECT& oldBounds) override;
    void VisibleChanged() override { Invalidate(); }

private:
    TCanvas FCanvas;
};
