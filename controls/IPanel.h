// Image panel: a container that paints a bitmap (once at an offset, stretched or tiled) behind
// its children inside optional one-pixel outer and inner bevels, or leaves painting to OnPaint.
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
    // Copies the picture (nullptr empties it) and repaints fully.
    void SetBitmap(const TBitmap* value);
    TImageDrawStyle GetImageStyle() const { return FDrawingStyle; }
    void SetImageStyle(TImageDrawStyle value);
    int GetXPos() const { return FXPosition; }
    void SetXPos(int value);
    int GetYPos() const { return FYPosition; }
    void SetYPos(int value);
    TIPBevelStyle GetInnerBorderStyle() const { return FBevelInner; }
    void SetInnerBorderStyle(TIPBevelStyle value);
    TIPBevelStyle GetOuterBorderStyle() const { return FBevelOuter; }
    void SetOuterBorderStyle(TIPBevelStyle value);

    // When true the panel draws nothing itself; OnPaint still runs.
    bool OwnerDrawOnly = false;
    // Called after the panel's own painting, with the panel's canvas bound.
    TNotifyEvent OnPaint;

    // Draws the bevels and the picture on the panel's canvas: during a paint on the paint's DC,
    // at any other time straight on the panel's window (when it has one).
    void PaintIt();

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
