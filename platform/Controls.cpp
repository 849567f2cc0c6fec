// Controls, windowed controls and graphic controls: bounds, alignment, fonts, flicker-free
// painting and the routing of mouse input to windowless children.
//
//   TControl        bounds, parent, state, font, caption, click from press and release
//   TWinControl     window, children, alignment and anchors; its painting and mouse routing by
//                   TWindowPainter and TMouseRouter
//   TGraphicControl painted and fed by its parent
#include "platform/Controls.h"

#include <algorithm>

namespace {
// Binds a canvas to a DC for one scope.
class CanvasBinding {
public:
    // The destructor sets the handle back to null, so a non-null handle means that painting is
    // under way, which DrawOnWindow tests. Two bindings of one canvas must not nest: the inner one
    // would leave the outer without its DC.
    CanvasBinding(TCanvas& canvas, HDC dc) : FCanvas(canvas) { FCanvas.SetHandle(dc); }
    ~CanvasBinding() { FCanvas.SetHandle(nullptr); }
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;

private:
    TCanvas& FCanvas;
};

// A control's bounds, and its children's, as the window-free alignment (layout/Alignment.h)
// takes them.
Bounds BoundsOf(const TControl& c)
{
    return {c.GetLeft(), c.GetTop(), c.GetWidth(), c.GetHeight()};
}

std::vector<ChildBounds> ChildBoundsOf(const std::vector<TControl*>& controls)
{
    std::vector<ChildBounds> children;
    children.reserve(controls.size());
    // Hidden and windowless children go in too, in list order, so that an index into the result is
    // also an index into controls; Realign relies on that.
    for (const TControl* c : controls)
        children.push_back({c->GetAlign(), c->GetVisible(), BoundsOf(*c)});
    return children;
}

void SetBoundsTo(TControl& c, const Bounds& b)
{
    c.SetBounds(b.Left, b.Top, b.Width, b.Height);
}
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* Owner) : TComponent(Owner)
{
    // A font change from anywhere but TakeParentFont gives the control a font of its own, and it
    // stops following its parent's.
    FFont.OnChange = [this](TObject*) {
        if (!FTakingParentFont)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // The parent's list and mouse router hold plain pointers to this control; both must drop them
    // before its memory goes.
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Clamped before the comparison, so that a width of -5 asked of a control already 0 wide
    // counts as no change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const RECT old = GetBoundsRect();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // During a rescale the bounds come from FDesign; writing them back would replace the design
    // values with rounded ones.
    if (!IsRescaling())
        KeepDesignBounds(old);
    // The control's own window and children follow first; then the parent may realign, which can
    // call SetBounds here again.
    BoundsChanged(old);
    if (FParent)
        FParent->ChildChanged(this);
}

// Converts only the values that changed. A control that is merely moved keeps its design width and
// height exactly, without a round trip through the current DPI.
void TControl::KeepDesignBounds(const RECT& old)
{
    const int dpi = GetDpi();
    if (FLeft != old.left)
        FDesign.Left = ScaleFromDpi(FLeft, dpi);
    if (FTop != old.top)
        FDesign.Top = ScaleFromDpi(FTop, dpi);
    if (FWidth != old.right - old.left)
        FDesign.Width = ScaleFromDpi(FWidth, dpi);
    if (FHeight != old.bottom - old.top)
        FDesign.Height = ScaleFromDpi(FHeight, dpi);
}

int TControl::GetDpi() const
{
    return FParent ? FParent->GetDpi() : DesignDpi;
}

bool TControl::IsRescaling() const
{
    return FParent && FParent->IsRescaling();
}

void TControl::ApplyDpi(int fromDpi)
{
    // Computed from the design bounds, not the current ones, so repeated DPI changes add up no
    // rounding. A font taken from the parent is not scaled here: it arrives when the parent's font
    // changes.
    SetBounds(ScaleValue(FDesign.Left), ScaleValue(FDesign.Top), ScaleValue(FDesign.Width), ScaleValue(FDesign.Height));
    if (!FParentFont || !FParent)
        ScaleFont(fromDpi);
}

void TControl::ScaleFont(int fromDpi)
{
    // The design height is worked out anew only at the first scaling or when the font was set
    // since the last one. Say -12 was scaled by one and a half to -18: finding -18 again, the next
    // scaling starts from -12. Had the font been set to -24 meanwhile, the design height would
    // become -16.
    if (!FFontScaled || FFont.GetHeight() != FScaledFontHeight)
        FDesignFontHeight = ScaleFromDpi(FFont.GetHeight(), fromDpi);
    FFontScaled = true;
    // Stored before SetHeight, so that a GetDesignFontHeight call made from the font's change
    // handler finds the two heights equal.
    FScaledFontHeight = ScaleValue(FDesignFontHeight);
    FFont.SetHeight(FScaledFontHeight);
}

int TControl::GetDesignFontHeight() const
{
    return FFontScaled && FFont.GetHeight() == FScaledFontHeight ? FDesignFontHeight
                                                                 : ScaleFromDpi(FFont.GetHeight(), GetDpi());
}

// Runs neither BoundsChanged nor ChildChanged and leaves FDesign alone; the caller answers for
// whatever must follow from the new bounds.
void TControl::StoreBoundsOnly(const RECT& bounds)
{
    FLeft = bounds.left;
    FTop = bounds.top;
    FWidth = bounds.right - bounds.left;
    FHeight = bounds.bottom - bounds.top;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (FParent) {
        // Must come while FParent is still set: a graphic control invalidates its area through its
        // parent.
        Invalidate();
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
    if (parent) {
        // Set before the calls below, since TakeParentFont and a graphic control's Invalidate do
        // nothing without a parent.
        FParent = parent;
        parent->InsertControl(this);
        if (FParentFont)
            TakeParentFont();
        Invalidate();
        parent->ChildChanged(this);
    }
}

void TControl::SetVisible(bool value)
{
    if (!ChangeValue(FVisible, value))
        return;
    VisibleChanged();
    if (FParent)
        FParent->ChildChanged(this);
}

void TControl::SetEnabled(bool value)
{
    if (ChangeValue(FEnabled, value))
        EnabledChanged();
}

void TControl::SetAlign(TAlign value)
{
    if (ChangeValue(FAlign, value) && FParent)
        FParent->ChildChanged(this);
}

void TControl::SetAutoSize(bool value)
{
    FAutoSize = value;
    RequestAdjustSize();
}

void TControl::SetColor(TColor value)
{
    if (ChangeValue(FColor, value))
        Invalidate();
}

void TControl::SetCaption(const AnsiString& value)
{
    if (!ChangeValue(FCaption, value))
        return;
    TextChanged();
    AccessibleTextChanged(*this);
}

void TControl::AccessibleTextChanged(TControl& control)
{
    if (FParent)
        FParent->AccessibleTextChanged(control);
}

void TControl::SetParentFont(bool value)
{
    FParentFont = value;
    if (value)
        TakeParentFont();
}

void TControl::TakeParentFont()
{
    if (!FParent)
        return;
    // Tells the font's OnChange that this change comes from the parent; without the flag, taking
    // the parent's font would itself clear FParentFont.
    TFlagScope taking(FTakingParentFont);
    FFont.Assign(FParent->GetFont());
}

void TControl::TextChanged()
{
    RequestAdjustSize();
    Invalidate();
}

void TControl::FontChanged()
{
    RequestAdjustSize();
    Invalidate();
}

void TControl::RequestAdjustSize()
{
    // While loading, the request is dropped, and Loaded makes it again. FAdjusting stops the
    // recursion when the SetBounds in AdjustSize leads back here.
    if (!FAutoSize || GetLoading() || FAdjusting)
        return;
    TFlagScope adjusting(FAdjusting);
    AdjustSize();
}

void TControl::Repaint()
{
    Invalidate();
    // Stops at the nearest windowed control, this one included, and has its window paint the
    // invalid area now instead of when the queue runs empty.
    for (TControl* c = this; c; c = c->FParent)
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->HandleAllocated())
                UpdateWindow(w->GetHandle());
            return;
        }
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    RequestAdjustSize();
}

void TControl::MouseDown(int, int)
{
    FPressed = true;
}

void TControl::MouseMove(int, int)
{
}

void TControl::MouseUp(int x, int y)
{
    // Cleared before Click, which comes last: a handler that runs a message loop of its own meets
    // a control that is no longer pressed.
    const bool pressed = FPressed;
    FPressed = false;
    const RECT client = GetClientRect();
    // PtInRect leaves out the right and bottom edges: in a client area 23 wide, a release at x =
    // 22 clicks and one at 23 does not.
    if (pressed && FEnabled && PtInRect(&client, POINT{x, y}))
        Click();
}

void TControl::MouseCancel()
{
    FPressed = false;
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner)
{
}

TWinControl::~TWinControl()
{
    // Children go with their parent, whoever owns them. It has to happen here, while FControls and
    // FMouse still exist, because each child's destructor calls RemoveControl.
    while (!FControls.empty())
        TComponent::Free(FControls.back());  // a child's destructor leaves FControls and its owner
    DestroyHandle();
}

void TWinControl::CreateParams(TWindowParams& params)
{
    // Visibility and enabling set before there was a window reach it through these flags, as
    // VisibleChanged and EnabledChanged change no window until one exists.
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (GetVisible() ? WS_VISIBLE : 0) |
        (GetEnabled() ? 0 : WS_DISABLED);
    params.Parent = GetParent() ? GetParent()->GetHandle() : nullptr;
    params.X = GetLeft();
    params.Y = GetTop();
    params.Width = GetWidth();
    params.Height = GetHeight();
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    if (GetParent())
        GetParent()->HandleNeeded();  // creates this window among the parent's children
    // A parent that has just made its window has made this one too, through CreateChildHandles; a
    // parent that already had one has not.
    if (!FHandle)
        CreateHandle();
}

void TWinControl::CreateHandle()
{
    if (FHandle)
        return;
    TWindowParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.Parent)
        throw Exception("Control '" + Name + "' has no parent window");
    // Stored before the children's windows are made, since their CreateParams asks for this handle
    // as their parent.
    FHandle = CreateWindowFor(*this, params);
    CreateChildHandles();
}

void TWinControl::CreateChildHandles()
{
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreateHandle();
}

void TWinControl::DestroyHandle()
{
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->DestroyHandle();
    FHandle.Reset();
    FMouse.Reset();
}

void TWinControl::RecreateStyle()
{
    if (!FHandle)
        return;
    TWindowParams params;
    CreateParams(params);
    // These bits are the window's present state and are kept from it; the rest come from
    // CreateParams. A window hidden now stays hidden even if params.Style holds WS_VISIBLE.
    const DWORD keep = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
    const auto style = DWORD(GetWindowLongPtrA(GetHandle(), GWL_STYLE));
    SetWindowLongPtrA(GetHandle(), GWL_STYLE, LONG_PTR((params.Style & ~keep) | (style & keep)));
    SetWindowLongPtrA(GetHandle(), GWL_EXSTYLE, LONG_PTR(params.ExStyle));
    // Windows caches the frame; SWP_FRAMECHANGED makes it apply the new styles.
    SetWindowPos(GetHandle(), nullptr, GetLeft(), GetTop(), GetWidth(), GetHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == GetParent())
        return;
    // The window is destroyed and made again under the new parent, not moved. If that parent has
    // no window yet, this one waits until the parent's is created.
    DestroyHandle();
    TControl::SetParent(parent);
    if (parent && parent->HandleAllocated())
        CreateHandle();
}

void TWinControl::InsertControl(TControl* child)
{
    FControls.push_back(child);
}

void TWinControl::RemoveControl(TControl* child)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), child), FControls.end());
    // The router may still refer to the child, and a later mouse message must not reach it.
    FMouse.Forget(child);
}

void TWinControl::Invalidate()
{
    if (FHandle)
        InvalidateRect(GetHandle(), nullptr, FALSE);
}

TWinControl& TWinControl::TopLevel()
{
    TWinControl* top = this;
    while (top->GetParent())
        top = top->GetParent();
    return *top;
}

void TWinControl::InvalidateArea(const RECT& area)
{
    // The top-level control's painter goes along because PaintChangesAtOnce runs on that one, for
    // the whole tree of windows.
    FPainter.InvalidateArea(area, TopLevel().FPainter);
}

void TWinControl::PaintChangesAtOnce(const std::function<void()>& change)
{
    TWinControl& top = TopLevel();
    top.FPainter.PaintChangesAtOnce(change, [&top] { top.PaintPendingAreas(); });
}

void TWinControl::PaintPendingAreas()
{
    FPainter.PaintPending(TopLevel().FPainter);
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->PaintPendingAreas();
}

void TWinControl::Realign()
{
    // Placing a child calls its SetBounds, which reports back through ChildChanged; FAligning
    // keeps that from starting another alignment inside this one.
    if (GetLoading() || FAligning)
        return;
    TFlagScope aligning(FAligning);
    RECT r = GetClientRect();
    const int inset = GetAlignInset();
    InflateRect(&r, -inset, -inset);
    const Bounds space{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // A copy, so that p.Index keeps its meaning if a child's reaction to its new bounds changes
    // FControls.
    const std::vector<TControl*> controls(FControls);
    for (const Placement& p : AlignChildren(space, ChildBoundsOf(controls)))
        SetBoundsTo(*controls[p.Index], p.Box);
}

void TWinControl::ClientResized(int dx, int dy)
{
    // Unaligned children follow their anchors by the change in size; Realign then places the
    // aligned ones in the new client area.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->GetAlign() == alNone)
            SetBoundsTo(*c, FollowAnchors(BoundsOf(*c), c->GetAnchors(), dx, dy));
    Realign();
}

void TWinControl::ChildChanged(TControl* child)
{
    if (FAligning)
        return;
    // An unaligned child takes no space from the others, so only the automatic size can depend on
    // it.
    if (child->GetAlign() != alNone)
        Realign();
    RequestAdjustSize();
}

void TWinControl::AdjustSize()
{
    const RECT client = GetClientRect();
    // What the window's frame adds around the client area: 200 wide outside and 196 inside gives
    // 4. When FitChildren returns no size, the bounds stay.
    const Size frame{GetWidth() - client.right, GetHeight() - client.bottom};
    if (const std::optional<Size> size = FitChildren(ChildBoundsOf(FControls), GetAlignInset(), frame))
        SetBounds(GetLeft(), GetTop(), size->Width, size->Height);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    Realign();
}

void TWinControl::BoundsChanged(const RECT& oldBounds)
{
    if (FHandle)
        SetWindowPos(GetHandle(), nullptr, GetLeft(), GetTop(), GetWidth(), GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    // A mere move gives 0 and 0 and leaves the children alone, as their positions are relative to
    // this control. Growing from 100 to 130 wide gives dx = 30.
    const int dx = GetWidth() - (oldBounds.right - oldBounds.left);
    const int dy = GetHeight() - (oldBounds.bottom - oldBounds.top);
    if (dx || dy)
        ClientResized(dx, dy);
}

void TWinControl::VisibleChanged()
{
    if (FHandle)
        ShowWindow(GetHandle(), GetVisible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::EnabledChanged()
{
    if (FHandle)
        EnableWindow(GetHandle(), GetEnabled());
    Invalidate();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // A child that takes the new font runs its own FontChanged, which carries it further down;
    // children with fonts of their own are passed over.
    for (TControl* c : FControls)
        if (c->GetParentFont())
            c->SetParentFont(true);  // takes the new font
}

void TWinControl::Paint()
{
    FCanvas.Brush.Color = GetColor();
    FCanvas.Brush.Style = bsSolid;
    FCanvas.FillRect(GetClientRect());
}

void TWinControl::PaintSelf(HDC dc)
{
    CanvasBinding bound(FCanvas, dc);
    Paint();
}

void TWinControl::PaintNow()
{
    // Draws straight to the window without waiting for WM_PAINT, and only what Paint draws:
    // graphic children are not repainted over it.
    if (FHandle && IsWindowVisible(GetHandle())) {
        TWindowDC dc(GetHandle());
        PaintSelf(dc.Get());
    } else {
        Invalidate();
    }
}

void TWinControl::DrawOnWindow(const std::function<void()>& draw)
{
    // Inside Paint or an outer DrawOnWindow the canvas already has its DC, and drawing goes there.
    // With neither a DC nor a window, draw is not called.
    if (FCanvas.GetHandle()) {
        draw();
    } else if (FHandle) {
        TWindowDC dc(GetHandle());
        CanvasBinding bound(FCanvas, dc.Get());
        draw();
    }
}

void TWinControl::PaintContent(HDC dc)
{
    PaintSelf(dc);
    PaintControls(dc);
}

void TWinControl::PaintControls(HDC dc)
{
    // Later children are drawn over earlier ones, and ControlAtPos searches backwards to match.
    // Windowed children are skipped, as they paint on their own WM_PAINT.
    for (TControl* c : FControls) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->GetVisible())
            continue;
        const RECT b = g->GetBoundsRect();
        if (!RectVisible(dc, &b))
            continue;
        TClipScope clip(dc, b, true);
        g->PaintOn(dc);
    }
}

TControl* TWinControl::ControlAtPos(POINT p) const
{
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        // A hidden or disabled control is passed over, so the mouse reaches an enabled one beneath
        // it.
        if (!dynamic_cast<TGraphicControl*>(c) || !c->GetVisible() || !c->GetEnabled())
            continue;
        const RECT b = c->GetBoundsRect();
        if (PtInRect(&b, p))
            return c;
    }
    return nullptr;
}

LRESULT TWinControl::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Claims the background as erased: Paint fills it, and a separate erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        TPaintDC dc(hwnd);
        if (dc.Get())
            FPainter.PaintBuffered(dc.Get(), dc.GetArea(), TopLevel().FPainter);
        return 0;
    }
    case WM_PRINTCLIENT: PaintContent(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED: return FMouse.Message(msg, lParam);
    case WM_SETCURSOR:
        // Child windows pass this message up to their parent, so wParam is checked: only the
        // cursor over this window's own client area is chosen here.
        if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            if (FMouse.SetCursorFor(p))
                return TRUE;
        }
        break;
    case WM_GETOBJECT:
        // A panel has no accessible object of its own: its form's object holds its controls.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT && GetParent())
            return SendMessageA(GetAncestor(hwnd, GA_ROOT), msg, wParam, lParam);
        break;
    case WM_NCDESTROY:
        // Lets go of the handle without destroying the window a second time.
        FHandle.Release();  // destroyed by Windows with its parent
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* Owner) : TControl(Owner)
{
}

void TGraphicControl::Invalidate()
{
    if (GetParent())
        GetParent()->InvalidateArea(GetBoundsRect());
}

void TGraphicControl::BoundsChanged(const RECT& oldBounds)
{
    if (GetParent()) {
        // Both places need painting: the old one, to show what the control uncovers, and the new
        // one.
        GetParent()->InvalidateArea(oldBounds);
        Invalidate();
    }
}

void TGraphicControl::PaintOn(HDC dc)
{
    CanvasBinding bound(FCanvas, dc);
    Paint();
}
