// The about dialog: a borderless window with the title, the authors, e-mail and web links, a
// message, a side-bar picture, an animated emblem and a Finished button that ends its modal run.
#pragma once

#include "controls/IPanel.h"
#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <cstdint>

class TFormAboutZal : public TForm {
public:
    // Loads the layout, which prepares the animation for the dialog's DPI (DpiChanged).
    explicit TFormAboutZal(TComponent* Owner);

    // Gives the emblem and its strip the art drawn for dpi (between the drawn scales, frames
    // composed into the emblem at the next larger one and scaled with it), sizes the frame
    // geometry by dpi and draws the still emblem into ImageZalAnim, a picture of the image's own
    // size.
    void PrepareAnimation(int dpi);
    // Puts the build note a small gap (scaled for the dialog's DPI) behind the title, which sizes
    // itself to its caption; until then the note stands where the layout puts it.
    void PlaceTitleBuild();
    // Once the layout stands at the dialog's DPI, at load and after every change of it: the
    // animation is prepared for that DPI, and a placed build note is placed again behind the
    // title's new width (text does not scale in proportion with its font).
    void DpiChanged() override;

    TIPanel* IPanelMain = nullptr;
    TIPanel* IPanelSideBar = nullptr;
    TLabel* LabelTitle = nullptr;
    TLabel* LabelCopyright = nullptr;
    TLabel* LabelBy = nullptr;
    TLabel* LabelNames = nullptr;
    TBevel* BevelSplit1 = nullptr;
    TLabel* LabelEmail = nullptr;
    TLabel* LabelEmailAddress = nullptr;
    TLabel* LabelWeb = nullptr;
    TLabel* LabelWebAddress = nullptr;
    TBevel* BevelSplit2a = nullptr;
    TBevel* BevelSplit2b = nullptr;
    TLabel* LabelMessage = nullptr;
    TSpeedButton* ButtonDone = nullptr;
    TIPanel* IPanelZalAnim = nullptr;
    TImage* ImageZalAnim = nullptr;
    TImage* ImageZalSrc = nullptr;
    TImage* ImageZalSrcAnim = nullptr;
    TTimer* Timer = nullptr;
    TLabel* LabelTitleBuild = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void TimerTimer(TObject* Sender);
    void LabelEmailAddressClick(TObject* Sender);
    void LabelWebAddressClick(TObject* Sender);
    void ButtonDoneClick(TObject* Sender);

    // Where the emblem sits inside ImageZalAnim (negative: it overhangs the picture).
    std::int32_t AnimOffsetX = 0;
    std::int32_t AnimOffsetY = 0;
    // The strip's block of the current frame, and the block of ImageZalAnim it is copied to;
    // right and bottom are exclusive, as everywhere in GDI.
    RECT AnimSrcRect{};
    RECT AnimDestRect{};
    // The colour a link label takes once clicked; the about component sets it.
    TColor LinkVisitedColor = clMaroon;

    // The shell call behind the links, with ShellExecuteA's arguments. Tests put a recorder here.
    using TShellExecute = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    static TShellExecute ShellOpen;

private:
    void OpenLink(const AnsiString& target);

    bool FTitleBuildPlaced = false;  // PlaceTitleBuild has run: the note follows the title
};

// The one dialog, created, kept and destroyed by the about component; none until its first run.
extern TFormAboutZal* FormAboutZal;
// The animation's frame counter, shared by every dialog and never reset: 0 to 8 between ticks.
extern std::int32_t AnimFrame;
