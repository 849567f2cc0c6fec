// Labels.
#include "platform/StdCtrls.h"

#include "platform/FormLoader.h"

namespace {
[[maybe_unused]] const TClassInfo& Registered = TLabel::ClassInfo();
}

const TClassInfo& TLabel::ClassInfo()
{
    static const TClassInfo info("TLabel", [](TComponent* owner) { return new TLabel(owner); },
                                 [](TClassInfo& i) {
        AddControlProperties(i);
        AddTextProperties(i);
        i.Add<TLabel>("Transparent", [](TLabel& l, const TLayoutValue& v) { l.SetTransparent(v.AsBoolean()); });
        i.Add<TLabel>("WordWrap", [](TLabel& l, const TLayoutValue& v) { l.SetWordWrap(v.AsBoolean()); });
        i.Add<TLabel>("Layout", [](TLabel& l, const TLayoutValue& v) {
            l.SetLayout(TTextLayout(v.AsEnum({{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}})));
        });
        i.Add<TLabel>("Alignment", [](TLabel& l, const TLayoutValue& v) {
            l.SetAlignment(TAlignment(v.AsEnum({{"taLeftJustify", taLeftJustify},
                                                {"taRightJustify", taRightJustify}, {"taCenter", taCenter}})));
        });
    });
    return info;
}

TLabel::TLabel(TComponent* Owner) : TGraphicControl(Owner)
{
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TLabel::SetTransparent(bool value)
{
    FTransparent = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    RequestAdjustSize();
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value)
{
    FLayout = value;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Invalidate();
}

UINT TLabel::TextFlags() const
{
    UINT flags = DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : 0);
    if (FAlignment == taCenter)
        flags |= DT_CENTER;
    else if (FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    return flags;
}

void TLabel::AdjustSize()
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    // An empty caption still takes one line's height.
    const AnsiString text = GetCaption().empty() ? AnsiString(" ") : GetCaption();
    RECT r{0, 0, FWordWrap ? GetWidth() : 0, 0};
    canvas.TextRect(r, text, TextFlags() | DT_CALCRECT);
    SetBounds(GetLeft(), GetTop(), FWordWrap ? GetWidth() : int(r.right), r.bottom);
}

void TLabel::Paint()
{
    TCanvas& canvas = GetCanvas();
    const RECT client = GetClientRect();
    if (!FTransparent) {
        canvas.Brush.Color = GetColor();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(client);
    }
    canvas.Font.Assign(GetFont());
    if (!GetEnabled())
        canvas.Font.SetColor(clGrayText);
    canvas.Brush.Style = bsClear;
    RECT r = client;
    if (FLayout != tlTop) {
        RECT measured = client;
        canvas.TextRect(measured, GetCaption(), TextFlags() | DT_CALCRECT);
        const int free = (client.bottom - client.top) - (measured.bottom - measured.top);
        r.top += FLayout == tlCenter ? free / 2 : free;
    }
    canvas.TextRect(r, GetCaption(), TextFlags());
}
