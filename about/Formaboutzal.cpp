// The about dialog's layout binding, its emblem animation, its links and its Finished button.
#include "about/Formaboutzal.h"

#include "platform/FormLoader.h"

#include <shellapi.h>

TFormAboutZal* FormAboutZal = nullptr;
std::int32_t AnimFrame = 0;

TFormAboutZal::TShellExecute TFormAboutZal::ShellOpen = &ShellExecuteA;

namespace {
// At 96 dpi: the emblem picture is square; the strip holds FrameCount frames side by side, each
// showing the emblem's block from column FrameLeft and row FrameTop in one state of the
// animation. The art for other scales has each of these lengths scaled on its own, as
// ScaleToDpi rounds (tools/artgen draws it so).
constexpr int FrameCount = 9;
constexpr int EmblemSize = 100;
constexpr int FrameWidth = 77;
constexpr int FrameHeight = 61;
constexpr int FrameLeft = 12;
constexpr int FrameTop = 9;
// The build note starts this many pixels (at 96 dpi) after the title's right edge.
constexpr int BuildNoteGap = 4;
}

TFormAboutZal::TFormAboutZal(TComponent* Owner) : TForm(Owner)
{
    RegisterClasses({&TIPanel::ClassInfo(), &TLabel::ClassInfo(), &TBevel::ClassInfo(), &TSpeedButton::ClassInfo(),
                     &TImage::ClassInfo(), &TTimer::ClassInfo()});
    TFormBinding binding("TFormAboutZal");
    binding.Field("IPanelMain", IPanelMain)
        .Field("IPanelSideBar", IPanelSideBar)
        .Field("LabelTitle", LabelTitle)
        .Field("LabelCopyright", LabelCopyright)
        .Field("LabelBy", LabelBy)
        .Field("LabelNames", LabelNames)
        .Field("BevelSplit1", BevelSplit1)
        .Field("LabelEmail", LabelEmail)
        .Field("LabelEmailAddress", LabelEmailAddress)
        .Field("LabelWeb", LabelWeb)
        .Field("LabelWebAddress", LabelWebAddress)
        .Field("BevelSplit2a", BevelSplit2a)
        .Field("BevelSplit2b", BevelSplit2b)
        .Field("LabelMessage", LabelMessage)
        .Field("ButtonDone", ButtonDone)
        .Field("IPanelZalAnim", IPanelZalAnim)
        .Field("ImageZalAnim", ImageZalAnim)
        .Field("ImageZalSrc", ImageZalSrc)
        .Field("ImageZalSrcAnim", ImageZalSrcAnim)
        .Field("Timer", Timer)
        .Field("LabelTitleBuild", LabelTitleBuild)
        .Handler("FormCreate", this, &TFormAboutZal::FormCreate)
        .Handler("FormDestroy", this, &TFormAboutZal::FormDestroy)
        .Handler("FormShow", this, &TFormAboutZal::FormShow)
        .Handler("FormHide", this, &TFormAboutZal::FormHide)
        .Handler("TimerTimer", this, &TFormAboutZal::TimerTimer)
        .Handler("LabelEmailAddressClick", this, &TFormAboutZal::LabelEmailAddressClick)
        .Handler("LabelWebAddressClick", this, &TFormAboutZal::LabelWebAddressClick)
        .Handler("ButtonDoneClick", this, &TFormAboutZal::ButtonDoneClick);
    LoadLayout(binding);
}

void TFormAboutZal::DpiChanged()
{
    PrepareAnimation(GetDpi());
    if (FTitleBuildPlaced)
        PlaceTitleBuild();
}

void TFormAboutZal::PlaceTitleBuild()
{
    LabelTitleBuild->SetLeft(LabelTitle->GetLeft() + LabelTitle->GetWidth() + LabelTitle->ScaleValue(BuildNoteGap));
    FTitleBuildPlaced = true;
}

// The emblem is centred on the image, so its outer rows and columns fall outside. The frame
// counter is left as it is: the next tick goes on with the sequence.
void TFormAboutZal::PrepareAnimation(int dpi)
{
    TBitmap& still = ImageZalSrc->GetPicture();
    TBitmap& strip = ImageZalSrcAnim->GetPicture();
    still.MatchDpi(dpi);
    strip.MatchDpi(dpi, FrameCount);
    const int frameWidth = ScaleToDpi(FrameWidth, dpi);
    const int frameHeight = ScaleToDpi(FrameHeight, dpi);
    const RECT block{ScaleToDpi(FrameLeft, dpi), ScaleToDpi(FrameTop, dpi), ScaleToDpi(FrameLeft, dpi) + frameWidth,
                     ScaleToDpi(FrameTop, dpi) + frameHeight};
    // The offset is the 96-dpi one scaled, so the same rows and columns of the emblem show at
    // every scale (centring the scaled sizes would hide one more row of the crown at 200 %).
    AnimOffsetX = ScaleToDpi((ScaleFromDpi(ImageZalAnim->GetWidth(), dpi) - EmblemSize) / 2, dpi);
    AnimOffsetY = ScaleToDpi((ScaleFromDpi(ImageZalAnim->GetHeight(), dpi) - EmblemSize) / 2, dpi);

    TBitmap& picture = ImageZalAnim->GetPicture();
    if (picture.GetWidth() != ImageZalAnim->GetWidth() || picture.GetHeight() != ImageZalAnim->GetHeight())
        picture.SetSize(ImageZalAnim->GetWidth(), ImageZalAnim->GetHeight());
    TCanvas& canvas = ImageZalAnim->GetPictureCanvas();
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(RECT{0, 0, picture.GetWidth(), picture.GetHeight()});
    canvas.Draw(AnimOffsetX, AnimOffsetY, still);
    AnimSrcRect.top = 0;
    AnimSrcRect.bottom = frameHeight;
    AnimDestRect =
        RECT{AnimOffsetX + block.left, AnimOffsetY + block.top, AnimOffsetX + block.right, AnimOffsetY + block.bottom};
    ImageZalAnim->Invalidate();
}

// The layout wires OnCreate and OnDestroy to these two, and the dialog has nothing to do then:
// the animation is prepared by the constructor and the about component owns everything else.
void TFormAboutZal::FormCreate(TObject*)
{
}

void TFormAboutZal::FormDestroy(TObject*)
{
}

void TFormAboutZal::FormShow(TObject*)
{
    Timer->SetEnabled(true);
}

void TFormAboutZal::FormHide(TObject*)
{
    Timer->SetEnabled(false);
}

void TFormAboutZal::TimerTimer(TObject*)
{
    const int frameWidth = AnimDestRect.right - AnimDestRect.left;
    AnimFrame = (AnimFrame + 1) % FrameCount;
    AnimSrcRect.left = frameWidth * AnimFrame;
    AnimSrcRect.right = AnimSrcRect.left + frameWidth;
    ImageZalAnim->GetPictureCanvas().CopyRect(AnimDestRect, ImageZalSrcAnim->GetPicture().GetCanvas(), AnimSrcRect);
    ImageZalAnim->Invalidate();
}

// The label turns to the visited colour first, so it shows while the shell starts its program.
void TFormAboutZal::LabelEmailAddressClick(TObject*)
{
    LabelEmailAddress->GetFont().SetColor(LinkVisitedColor);
    OpenLink("mailto:" + LabelEmailAddress->GetCaption());
}

void TFormAboutZal::LabelWebAddressClick(TObject*)
{
    LabelWebAddress->GetFont().SetColor(LinkVisitedColor);
    OpenLink(LabelWebAddress->GetCaption());
}

void TFormAboutZal::ButtonDoneClick(TObject*)
{
    SetModalResult(mrOk);
}

// The shell's answer is not looked at: a link it cannot open just does nothing.
void TFormAboutZal::OpenLink(const AnsiString& target)
{
    ShellOpen(GetHandle(), "open", target.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}
