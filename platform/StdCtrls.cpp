// Labels.
#include "platform/StdCtrls.h"

#include "platform/FormLoader.h"

#include <algorithm>
#include <vector>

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

void TLabel::SetFitWidth(int value)
{
    FFitWidth = value;
    RequestAdjustSize();
    Invalidate();
}

UINT TLabel::TextFlags() const
{
    return DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : 0);
}

RECT TLabel::MeasureCaption(TCanvas& canvas) const
{
    // An empty caption still takes one line's height.
    const AnsiString text = GetCaption().empty() ? AnsiString(" ") : GetCaption();
    RECT r{0, 0, FWordWrap ? GetWidth() : 0, 0};
    canvas.TextRect(r, text, TextFlags() | DT_CALCRECT);
    return r;
}

void TLabel::AdjustSize()
{
    TCanvas& canvas = MeasuringCanvas();
    canvas.Font.Assign(GetFont());
    const RECT r = MeasureCaption(canvas);
    int width = FWordWrap ? GetWidth() : int(r.right);
    if (!FWordWrap && FFitWidth > 0)
        width = std::min(width, FFitWidth);
    SetBounds(GetLeft(), GetTop(), width, r.bottom);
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
    if (!FWordWrap && FFitWidth > 0) {
        const int natural = MeasureCaption(canvas).right;
        if (natural > r.right - r.left) {
            DrawNarrowed(canvas, r, natural);
            return;
        }
    }
    canvas.TextRect(r, GetCaption(), TextFlags());
}

namespace {
// Which columns of a text mask (black text on white) to keep so that it gets as near width as
// it can while every character keeps its shape: first blank columns go, from the widest blank
// runs, a run between two characters keeping a third of its columns (at least one) so they stay
// apart; then one of each pair of equal columns inside a character (the flat middle of a 0),
// from the widest such runs.
std::vector<bool> ColumnsToKeep(const TBitmap& mask, int width)
{
    const int w = mask.Width();
    const int h = mask.Height();
    const std::uint32_t* px = mask.Pixels();
    auto blank = [&](int x) {
        for (int y = 0; y < h; ++y)
            if ((px[y * w + x] & 0xFFFFFF) != 0xFFFFFF)
                return false;
        return true;
    };
    auto same = [&](int a, int b) {
        for (int y = 0; y < h; ++y)
            if ((px[y * w + a] & 0xFFFFFF) != (px[y * w + b] & 0xFFFFFF))
                return false;
        return true;
    };
    struct Run {
        int First, Length, Keep;  // Keep: the fewest columns the run must keep
        bool Blank;
        int Left;  // columns it keeps so far
    };
    std::vector<Run> runs;
    for (int x = 0; x < w;) {
        int end = x + 1;
        while (end < w && same(end, x))
            ++end;
        const bool isBlank = blank(x);
        const bool inside = x > 0 && end < w;
        runs.push_back({x, end - x, isBlank ? (inside ? std::max(1, (end - x) / 3) : 0) : 1, isBlank, end - x});
        x = end;
    }
    int excess = w - width;
    for (const bool blankFirst : {true, false})
        for (; excess > 0; --excess) {
            Run* widest = nullptr;
            for (Run& run : runs)
                if (run.Blank == blankFirst && run.Left > run.Keep && (!widest || run.Left > widest->Left))
                    widest = &run;
            if (!widest)
                break;
            --widest->Left;
        }
    std::vector<bool> keep(w, true);
    for (const Run& run : runs)
        for (int x = run.First + run.Left; x < run.First + run.Length; ++x)
            keep[x] = false;
    return keep;
}

// How much of each output pixel the text covers, 0 to 255 a channel: the kept columns of the
// mask, resampled to width by averaging the columns each output column spans.
std::vector<std::uint32_t> Coverage(const TBitmap& mask, const std::vector<bool>& keep, int width)
{
    std::vector<int> columns;
    for (int x = 0; x < mask.Width(); ++x)
        if (keep[x])
            columns.push_back(x);
    const int h = mask.Height();
    const std::uint32_t* px = mask.Pixels();
    const double step = double(columns.size()) / width;
    std::vector<std::uint32_t> out(std::size_t(width) * h);
    for (int j = 0; j < width; ++j) {
        const double from = j * step;
        const double to = std::min(double(columns.size()), from + step);
        for (int y = 0; y < h; ++y) {
            double sum[3] = {0, 0, 0};
            for (int k = int(from); k < to; ++k) {
                const double part = std::min(to, k + 1.0) - std::max(from, double(k));
                const std::uint32_t v = px[y * mask.Width() + columns[k]];
                for (int c = 0; c < 3; ++c)
                    sum[c] += part * (255 - ((v >> (8 * c)) & 0xFF));
            }
            std::uint32_t covered = 0;
            for (int c = 0; c < 3; ++c)
                covered |= std::uint32_t(std::min(255.0, sum[c] / (to - from) + 0.5)) << (8 * c);
            out[std::size_t(y) * width + j] = covered;
        }
    }
    return out;
}
}  // namespace

// The caption is drawn at its natural width as a mask, black on white. Columns that carry no
// shape go first; what remains is resampled to the width, and the text colour is laid
// over what lies behind (read back from the canvas) by how much of each pixel the text covers.
void TLabel::DrawNarrowed(TCanvas& canvas, const RECT& r, int naturalWidth)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return;
    TBitmap mask;
    mask.SetSize(naturalWidth, height);
    mask.Canvas().Font.Assign(canvas.Font);
    mask.Canvas().Font.SetColor(clBlack);
    mask.Canvas().Brush.Style = bsClear;
    RECT text{0, 0, naturalWidth, height};
    mask.Canvas().TextRect(text, GetCaption(), TextFlags());
    const std::vector<std::uint32_t> covered = Coverage(mask, ColumnsToKeep(mask, width), width);

    TBitmap block;
    block.SetSize(width, height);
    BitBlt(block.Canvas().GetHandle(), 0, 0, width, height, canvas.GetHandle(), r.left, r.top, SRCCOPY);
    const COLORREF ink = ColorToRGB(canvas.Font.GetColor());
    const std::uint32_t inkRgb = (std::uint32_t(GetRValue(ink)) << 16) | (std::uint32_t(GetGValue(ink)) << 8) | GetBValue(ink);
    std::uint32_t* pixels = block.Pixels();
    for (std::size_t i = 0; i < covered.size(); ++i) {
        std::uint32_t mixed = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t a = (covered[i] >> (8 * c)) & 0xFF;
            const std::uint32_t under = (pixels[i] >> (8 * c)) & 0xFF;
            const std::uint32_t over = (inkRgb >> (8 * c)) & 0xFF;
            mixed |= ((under * (255 - a) + over * a + 127) / 255) << (8 * c);
        }
        pixels[i] = mixed;
    }
    BitBlt(canvas.GetHandle(), r.left, r.top, width, height, block.Canvas().GetHandle(), 0, 0, SRCCOPY);
}
