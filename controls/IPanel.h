// Image panel: a container that paints a bitmap (once at an offset, stretched or tiled) behind
// its children inside optional outer and inner bevels of one line each, or leaves painting to OnPaint.
#pragma once

#include "platform/ExtCtrls.h"

#include <cstdint>

enum TImageDrawStyle : std::uint8_t { ipSingle = 0, ipStretch = 1, ipTile = 2 };
enum TIPBevelStyle : std::uint8_t { tipNone = 0, tipRaised = 1, tipLowered = 2 };

class TIPanel : public TCustomPanel {
public:
    explicit TIPanel(TComponent* Owner);
    static const TClassInfo& ClassInfo();

    TBitmap& GetBitmap() { return FBitmap; }
    // Copies the picture (nullptr empties it) and repaints fully. A picture from a resource
    // takes its art for the panel's DPI.
    void SetBitmap(const TBitmap* value);
    TImageDrawStyle GetImageStyle() const { return FDrawingStyle; }
    // The three style setters paint the panel alone, at once and without invalidating, so its
    // children stay hidden under the new face until the next full paint. That is the
    // component's published rule for them (the picture setters repaint fully instead), kept on
    // purpose.
    void SetImageStyle(TImageDrawStyle value)
    {
        FDrawingStyle = value;
        PaintNow();
    }
    int GetXPos() const { return FXPosition; }
    void SetXPos(int value)
    {
        FXPosition = value;
        Repaint();
    }
    int GetYPos() const { return FYPosition; }
    void SetYPos(int value)
    {
        FYPosition = value;
        Repaint();
    }
    TIPBevelStyle GetInnerBorderStyle() const { return FBevelInner; }
    void SetInnerBorderStyle(TIPBevelStyle value)
    {
        FBevelInner = value;
        PaintNow();
    }
    TIPBevelStyle GetOuterBorderStyle() const { return FBevelOuter; }
    void SetOuterBorderStyle(TIPBevelStyle value)
    {
        FBevelOuter = value;
        PaintNow();
    }

    // When true the panel draws nothing itself; OnPaint still runs.
    bool OwnerDrawOnly = false;
    // Called after the panel's own painting, with the panel's canvas bound.
    TNotifyEvent OnPaint;

    // Draws the bevels and the picture on the panel's canvas: during a paint on the paint's DC,
    // at any other time straight on the panel's window (when it has one).
    void PaintIt();

    // The picture takes its art for the new DPI.
    void DpiChanged() override;

protected:
    void Paint() override;

private:
    void DrawBevelsAndPicture();

    TBitmap FBitmap;
    TIPBevelStyle FBevelInner = tipNone;
    TIPBevelStyle FBevelOuter = tipNone;
    int FXPosition = 0;
    int FYPosition = 0;
    TImageDrawStyle FDrawingStyle = ipSingle;
};
