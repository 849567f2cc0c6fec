// Timers, bevels, images and the panel base.
#pragma once

#include "platform/Controls.h"

// Calls OnTimer every Interval milliseconds while enabled, from a message window of its own.
class TTimer : public TComponent, private TMessageTarget {
public:
    explicit TTimer(TComponent* Owner);
    ~TTimer() override;
    static const TClassInfo& ClassInfo();

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value)
    {
        FEnabled = value;
        UpdateTimer();
    }
    unsigned GetInterval() const { return FInterval; }
    void SetInterval(unsigned value)
    {
        FInterval = value;
        UpdateTimer();
    }

    TNotifyEvent OnTimer;

private:
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateTimer();
    void StopTimer();

    bool FEnabled = true;
    unsigned FInterval = 1000;
    TWindowHandle FWindow;
    bool FRunning = false;  // SetTimer is in force on FWindow
};

// The one shape of bevel the layouts draw.
enum TBevelShape : unsigned char { bsTopLine };

// An etched horizontal line along the control's top edge: a shadow line over a highlight line.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape value) { SetLook(FShape, value); }

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsTopLine;
};

// Shows its picture unscaled from its top-left corner. Drawing on the canvas of an empty
// picture first makes it a bitmap of the control's size. The picture is not watched: after
// drawing on it, Invalidate (or Repaint) the image.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    // A picture from a resource takes its art for the image's DPI.
    TBitmap& GetPicture() { return FPicture; }
    void SetPicture(const TBitmap* value);
    // The picture's canvas; an empty picture is made the control's size first.
    TCanvas& GetPictureCanvas();

    // The picture takes its art for the new DPI.
    void DpiChanged() override;

protected:
    void Paint() override;

private:
    TBitmap FPicture;
};

// A windowed container with a face of its own: 185 x 41, clBtnFace, a raised bevel of width 1
// round its edge, inside which its children are aligned.
class TCustomPanel : public TWinControl {
public:
    explicit TCustomPanel(TComponent* Owner);

protected:
    void Paint() override;
    int GetAlignInset() const override;

private:
    static constexpr int BevelWidth = 1;
};
