// Accessible objects: the form's IAccessible, its children in reading order, their default
// actions and the events that tell clients what changed.
#include "platform/AccessibleObject.h"

#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/SystemLibrary.h"
#include "system/WideText.h"

#include <oleacc.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
// Posted to the form: run the default action of this child. WM_APP + 1 and + 2 are the
// application window's and the form's own.
constexpr UINT WM_ACCESSIBLEACTION = WM_APP + 3;
constexpr ULONGLONG ValueChangeInterval = 1000;

// The thread's COM apartment, which marshals the objects to clients in other processes; made
// with the first object and ended when the program ends.
class ComApartment {
public:
    ComApartment() : FInitialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment()
    {
        if (FInitialized)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool FInitialized;
};

// One child of the form's object: a control, or the labels of one joined text.
struct Item {
    std::vector<TControl*> Controls;  // not owned
    long Role = 0;
    AnsiString Name;
    AnsiString Value;
    bool HasValue = false;
    const wchar_t* Action = nullptr;  // the default action's name, or none
    RECT Bounds{};  // on the screen
};

bool EnabledInForm(const TControl& c)
{
    for (const TControl* p = &c; p; p = p->GetParent())
        if (!p->GetEnabled())
            return false;
    return true;
}

// The control's bounds in the client area of its form, whose own origin is offset.
RECT BoundsInForm(const TControl& c, POINT offset)
{
    RECT r = c.GetBoundsRect();
    for (const TControl* p = c.GetParent(); p && p->GetParent(); p = p->GetParent())
        OffsetRect(&r, p->GetLeft(), p->GetTop());
    OffsetRect(&r, offset.x, offset.y);
    return r;
}

std::optional<Item> Describe(TControl& c, POINT origin)
{
    Item item;
    item.Controls = {&c};
    const AnsiString& own = c.GetAccessibleName();
    const AnsiString name = own.empty() ? c.GetCaption() : own;
    if (dynamic_cast<TSpeedButton*>(&c)) {
        item.Role = ROLE_SYSTEM_PUSHBUTTON;
        item.Name = name;
        item.Action = L"Press";
    } else if (auto* label = dynamic_cast<TLabel*>(&c)) {
        if (label->OnClick) {
            item.Role = ROLE_SYSTEM_LINK;
            item.Name = name;
            item.Action = L"Jump";
        } else {
            if (own.empty() && c.GetCaption().empty())
                return std::nullopt;  // an empty text says nothing
            item.Role = ROLE_SYSTEM_STATICTEXT;
            item.Name = name;
            item.HasValue = !own.empty();
            if (item.HasValue)
                item.Value = c.GetCaption();
        }
    } else {
        return std::nullopt;
    }
    item.Bounds = BoundsInForm(c, origin);
    return item;
}

void Collect(const TWinControl& container, POINT origin, std::vector<Item>& items)
{
    for (TControl* c : container.GetControls()) {
        if (!c->GetVisible())
            continue;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            Collect(*w, origin, items);
        else if (std::optional<Item> item = Describe(*c, origin))
            items.push_back(std::move(*item));
    }
}

// The form's client area's top-left corner on the screen.
POINT ClientOrigin(const TWinControl& form)
{
    POINT origin{0, 0};
    ClientToScreen(form.GetHandle(), &origin);
    return origin;
}

// The form's children: top to bottom, then left to right, texts of one name joined.
std::vector<Item> Items(const TWinControl& form)
{
    std::vector<Item> items;
    if (!form.HandleAllocated())
        return items;
    const POINT origin = ClientOrigin(form);
    Collect(form, origin, items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.Bounds.top != b.Bounds.top ? a.Bounds.top < b.Bounds.top : a.Bounds.left < b.Bounds.left;
    });
    std::vector<Item> joined;
    for (Item& item : items) {
        if (!joined.empty() && item.HasValue && joined.back().HasValue && item.Name == joined.back().Name) {
            Item& text = joined.back();
            text.Value += item.Value;
            text.Controls.push_back(item.Controls.front());
            UnionRect(&text.Bounds, &text.Bounds, &item.Bounds);
        } else {
            joined.push_back(std::move(item));
        }
    }
    return joined;
}

long ItemState(const TWinControl& form, const Item& item)
{
    long state = 0;
    const HWND hwnd = form.GetHandle();
    if (!IsWindowVisible(hwnd))
        state |= STATE_SYSTEM_INVISIBLE;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (const TControl* c : item.Controls)
        enabled = enabled && EnabledInForm(*c);
    if (!enabled)
        state |= STATE_SYSTEM_UNAVAILABLE;
    const TControl* c = item.Controls.front();
    if (auto* button = dynamic_cast<const TSpeedButton*>(c)) {
        if (button->IsPressed())
            state |= STATE_SYSTEM_PRESSED;
        if (button->IsHovered())
            state |= STATE_SYSTEM_HOTTRACKED;
    } else if (item.Role == ROLE_SYSTEM_LINK) {
        state |= STATE_SYSTEM_LINKED;
        if (static_cast<const TLabel*>(c)->GetVisited())
            state |= STATE_SYSTEM_TRAVERSED;
    } else {
        state |= STATE_SYSTEM_READONLY;
    }
    return state;
}

// Whether a control (compared, not followed) is among the items'.
bool ChildOfAny(const std::vector<Item>& items, const TControl* control)
{
    return std::any_of(items.begin(), items.end(), [&](const Item& item) {
        return std::find(item.Controls.begin(), item.Controls.end(), control) != item.Controls.end();
    });
}

// The item a control belongs to, as a child id, or 0.
long ChildOf(const std::vector<Item>& items, const TControl& control)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        for (const TControl* c : items[i].Controls)
            if (c == &control)
                return long(i + 1);
    return 0;
}

BSTR ToBstr(const AnsiString& text)
{
    const std::wstring wide = AnsiToWide(text);
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

void SetChild(VARIANT* v, long child)
{
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = child;
}

HRESULT SetNone(VARIANT* v)
{
    VariantInit(v);
    return S_FALSE;
}
}

// ---------------------------------------------------------------------------------------------
// TAccessibleObject

// The form's client object. Its children are simple elements, known by their child ids 1 to n.
class TAccessibleObject final : public IAccessible, public IOleWindow {
public:
    explicit TAccessibleObject(TWinControl& form) : FForm(&form) {}
    TAccessibleObject(const TAccessibleObject&) = delete;
    TAccessibleObject& operator=(const TAccessibleObject&) = delete;

    void Disconnect() { FForm = nullptr; }
    // Runs act(children, id) once child is an id of the form (0) or of one of its children.
    template <class Act>
    HRESULT OnChild(const VARIANT& child, Act act) const
    {
        if (!FForm)
            return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        return Guarded([&] {
            const std::vector<Item> items = Items(*FForm);
            const long id = child.lVal;
            return id >= 0 && std::size_t(id) <= items.size() ? act(items, id) : E_INVALIDARG;
        });
    }
    // No exception may unwind into the caller's COM frames: the only one the calls raise is a
    // failed allocation.
    template <class F>
    static HRESULT Guarded(F f)
    {
        try {
            return f();
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (riid == __uuidof(IOleWindow))
            *out = static_cast<IOleWindow*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --FReferences;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: clients of accessible objects call the methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override
    {
        if (!hwnd)
            return E_POINTER;
        *hwnd = nullptr;
        if (!FForm)
            return CO_E_OBJNOTCONNECTED;
        *hwnd = FForm->GetHandle();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!FForm)
            return CO_E_OBJNOTCONNECTED;
        using Create = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
        static const auto create = SystemLibraryFunction<Create>(L"oleacc.dll", "CreateStdAccessibleObject");
        if (!create)
            return S_FALSE;
        return create(FForm->GetHandle(), OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!FForm)
            return CO_E_OBJNOTCONNECTED;
        return Guarded([&] {
            *count = long(Items(*FForm).size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return OnChild(child, [](const std::vector<Item>&, long id) {
            return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;  // a simple element has no object
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return Text(child, name, [this](const std::vector<Item>& items, long id, AnsiString& text) {
            if (id != CHILDID_SELF) {
                text = items[id - 1].Name;
                return true;
            }
            // A form without a caption (a box without a title bar) is named by its first text.
            text = FForm->GetCaption();
            for (const Item& item : items)
                if (text.empty() && item.Role == ROLE_SYSTEM_STATICTEXT)
                    text = item.Name;
            return true;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return Text(child, value, [](const std::vector<Item>& items, long id, AnsiString& text) {
            if (id == CHILDID_SELF || !items[id - 1].HasValue)
                return false;
            text = items[id - 1].Value;
            return true;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return NoText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return NoText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return NoText(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (!action)
            return E_POINTER;
        *action = nullptr;
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            if (id == CHILDID_SELF || !items[id - 1].Action)
                return S_FALSE;
            *action = SysAllocString(items[id - 1].Action);
            return *action ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        VariantInit(role);
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            role->vt = VT_I4;
            role->lVal = id == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : items[id - 1].Role;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        VariantInit(state);
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            state->vt = VT_I4;
            if (id != CHILDID_SELF) {
                state->lVal = ItemState(*FForm, items[id - 1]);
            } else {
                const HWND hwnd = FForm->GetHandle();
                state->lVal = (IsWindowVisible(hwnd) ? 0 : STATE_SYSTEM_INVISIBLE) |
                    (IsWindowEnabled(hwnd) ? 0 : STATE_SYSTEM_UNAVAILABLE);
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        if (topic)
            *topic = 0;
        return NoText(child, file);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return Nothing(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return Nothing(selection); }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT child) override
    {
        // Nothing takes the focus or a selection.
        return OnChild(child, [](const std::vector<Item>&, long) { return DISP_E_MEMBERNOTFOUND; });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            const RECT r = id == CHILDID_SELF ? ClientOnScreen() : items[id - 1].Bounds;
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (!end)
            return E_POINTER;
        VariantInit(end);
        return OnChild(start, [&](const std::vector<Item>& items, long id) -> HRESULT {
            const long count = long(items.size());
            long to = 0;
            switch (direction) {
            case NAVDIR_FIRSTCHILD: to = id == CHILDID_SELF && count > 0 ? 1 : 0; break;
            case NAVDIR_LASTCHILD: to = id == CHILDID_SELF ? count : 0; break;
            case NAVDIR_NEXT: to = id != CHILDID_SELF && id < count ? id + 1 : 0; break;
            case NAVDIR_PREVIOUS: to = id > 1 ? id - 1 : 0; break;
            case NAVDIR_UP:
            case NAVDIR_DOWN:
            case NAVDIR_LEFT:
            case NAVDIR_RIGHT: to = id != CHILDID_SELF ? Nearest(items, id, direction) : 0; break;
            default: return E_INVALIDARG;
            }
            if (to == 0)
                return SetNone(end);
            SetChild(end, to);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override
    {
        if (!hit)
            return E_POINTER;
        VariantInit(hit);
        if (!FForm)
            return CO_E_OBJNOTCONNECTED;
        const POINT p{x, y};
        const RECT client = ClientOnScreen();
        if (!IsWindowVisible(FForm->GetHandle()) || !PtInRect(&client, p))
            return SetNone(hit);
        return Guarded([&] {
            const std::vector<Item> items = Items(*FForm);
            const POINT origin = ClientOrigin(*FForm);
            long found = CHILDID_SELF;
            for (std::size_t i = 0; i < items.size() && found == CHILDID_SELF; ++i)
                for (const TControl* c : items[i].Controls) {
                    const RECT r = BoundsInForm(*c, origin);
                    if (PtInRect(&r, p))
                        found = long(i + 1);
                }
            SetChild(hit, found);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            if (id == CHILDID_SELF || !items[id - 1].Action)
                return DISP_E_MEMBERNOTFOUND;
            // A click on a control that is unavailable does nothing either.
            if (ItemState(*FForm, items[id - 1]) & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE))
                return E_FAIL;
            // The control goes with its place: a place may belong to another control by the time the
            // message comes (a text hidden or emptied meanwhile).
            return PostMessageA(FForm->GetHandle(), WM_ACCESSIBLEACTION, WPARAM(id),
                                LPARAM(items[id - 1].Controls.front()))
                ? S_OK
                : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TAccessibleObject() = default;

    RECT ClientOnScreen() const
    {
        RECT r{};
        GetClientRect(FForm->GetHandle(), &r);
        MapWindowPoints(FForm->GetHandle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // A text of the form or a child; S_FALSE and none where get gives none.
    template <class Get>
    HRESULT Text(const VARIANT& child, BSTR* out, Get get) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return OnChild(child, [&](const std::vector<Item>& items, long id) -> HRESULT {
            AnsiString text;
            if (!get(items, id, text))
                return S_FALSE;
            *out = ToBstr(text);
            return *out ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT NoText(const VARIANT& child, BSTR* out) const
    {
        return Text(child, out, [](const std::vector<Item>&, long, AnsiString&) { return false; });
    }
    HRESULT Nothing(VARIANT* out) const
    {
        if (!out)
            return E_POINTER;
        VariantInit(out);
        return FForm ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }

    // The child nearest to child id in that direction whose bounds lie wholly beyond its bounds.
    static long Nearest(const std::vector<Item>& items, long id, long direction)
    {
        const RECT& from = items[id - 1].Bounds;
        long best = 0;
        long long bestDistance = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RECT& r = items[i].Bounds;
            const bool beyond = (direction == NAVDIR_UP && r.bottom <= from.top) ||
                (direction == NAVDIR_DOWN && r.top >= from.bottom) ||
                (direction == NAVDIR_LEFT && r.right <= from.left) ||
                (direction == NAVDIR_RIGHT && r.left >= from.right);
            if (!beyond)
                continue;
            const long long dx = (r.left + r.right) - (from.left + from.right);
            const long long dy = (r.top + r.bottom) - (from.top + from.bottom);
            const long long distance = dx * dx + dy * dy;
            if (best == 0 || distance < bestDistance) {
                best = long(i + 1);
                bestDistance = distance;
            }
        }
        return best;
    }

    TWinControl* FForm;  // not owned; none once the form is gone
    ULONG FReferences = 1;
};

// ---------------------------------------------------------------------------------------------
// TAccessibleServer

std::optional<LRESULT> TAccessibleServer::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETOBJECT: {
        if (static_cast<LONG>(lParam) != OBJID_CLIENT)
            return std::nullopt;
        using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
        static const auto fromObject = SystemLibraryFunction<FromObject>(L"oleacc.dll", "LresultFromObject");
        if (!fromObject)
            return std::nullopt;
        static const ComApartment apartment;
        if (!FObject) {
            FObject = new TAccessibleObject(FForm);
            // A strong lock of our own keeps the object's stub manager for the form's life: without
            // it each answer that a client takes and lets go makes and frees one, which under Wine
            // leaves about 2 KB (Wine 8) or 0.3 KB (Wine 10) behind each time.
            CoLockObjectExternal(static_cast<IAccessible*>(FObject), TRUE, FALSE);
        }
        TakeBackAnswers(false);
        const LRESULT answer = fromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(FObject));
        if (answer > 0)
            Given(answer, wParam);
        return answer;
    }
    case WM_ACCESSIBLEACTION: {
        // Checked again: the form may have changed since the action was asked for. The control is
        // only compared, never followed, until it is found at its place.
        const std::vector<Item> items = Items(FForm);
        const long id = long(wParam);
        if (id >= 1 && std::size_t(id) <= items.size() && items[id - 1].Action &&
            LPARAM(items[id - 1].Controls.front()) == lParam &&
            !(ItemState(FForm, items[id - 1]) & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE)))
            items[id - 1].Controls.front()->Click();
        return 0;
    }
    default: return std::nullopt;
    }
}

void TAccessibleServer::TextChanged(TControl& control)
{
    // Where no client listens, nothing is looked up: Windows knows, for each event apart (Wine 8 and
    // 10 answer yes even with no hook set).
    if (!FForm.HandleAllocated() ||
        (!IsWinEventHookInstalled(EVENT_OBJECT_NAMECHANGE) && !IsWinEventHookInstalled(EVENT_OBJECT_VALUECHANGE)))
        return;
    if (&control == &FForm) {
        Raise(EVENT_OBJECT_NAMECHANGE, CHILDID_SELF);
        return;
    }
    // A text whose value was told within the second waits, without a look at the form: the
    // running time changes 50 times a second.
    const ULONGLONG now = GetTickCount64();
    const auto last = FValueTold.find(&control);
    if (last != FValueTold.end() && now - last->second < ValueChangeInterval) {
        FHeldBack.insert(&control);
        // One timer, made at the first change held back, goes on for the form's life: one that
        // came and went with each held-back change would count as a timer more at any moment
        // one waits, and a form that changes a value within the second again and again (the
        // running time) would set a new one every second.
        if (!FHeldBackTimer) {
            FHeldBackTimer.reset(new TTimer(nullptr));
            FHeldBackTimer->OnTimer = [this](TObject*) { RaiseHeldBack(); };
            FHeldBackTimer->SetInterval(unsigned(ValueChangeInterval));
        }
        return;
    }
    const std::vector<Item> items = Items(FForm);
    const long child = ChildOf(items, control);
    if (child == 0)
        return;
    if (items[child - 1].HasValue)
        TellValue(items[child - 1].Controls, child, now);
    else
        Raise(EVENT_OBJECT_NAMECHANGE, child);
}

void TAccessibleServer::TellValue(const std::vector<TControl*>& controls, long child, ULONGLONG now)
{
    for (const TControl* c : controls)
        FValueTold[c] = now;
    Raise(EVENT_OBJECT_VALUECHANGE, child);
}

// The controls held back are only compared with the form's, never used: one may be gone.
// Those whose second is not over yet wait for the next tick.
void TAccessibleServer::RaiseHeldBack()
{
    if (FHeldBack.empty())
        return;
    const ULONGLONG now = GetTickCount64();
    const auto due = [&](const TControl* c) {
        const auto told = FValueTold.find(c);
        return FHeldBack.count(c) != 0 && (told == FValueTold.end() || now - told->second >= ValueChangeInterval);
    };
    const std::vector<Item> items = Items(FForm);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::any_of(items[i].Controls.begin(), items[i].Controls.end(), due)) {
            for (const TControl* c : items[i].Controls)
                FHeldBack.erase(c);
            TellValue(items[i].Controls, long(i + 1), now);
        }
    // What is held back of a control no longer on the form is dropped.
    for (auto it = FHeldBack.begin(); it != FHeldBack.end();)
        it = ChildOfAny(items, *it) ? std::next(it) : FHeldBack.erase(it);
}

namespace {
// The name of the global atom an answer is, or none.
std::wstring AtomName(LRESULT answer)
{
    if (answer < MAXINTATOM || answer > 0xFFFF)  // a string atom's range
        return {};
    wchar_t name[256];
    const UINT length = GlobalGetAtomNameW(ATOM(answer), name, UINT(std::size(name)));
    return std::wstring(name, length);
}
}

void TAccessibleServer::Given(LRESULT answer, WPARAM flags)
{
    std::wstring atom = AtomName(answer);
    if (atom.empty())
        return;
    // An answer given again was taken: no two waiting answers are the same.
    FAnswers.erase(
        std::remove_if(FAnswers.begin(), FAnswers.end(), [&](const TAnswer& a) { return a.Value == answer; }),
        FAnswers.end());
    FAnswers.push_back({answer, flags, std::move(atom), GetTickCount64()});
    if (!FAnswerTimer) {
        FAnswerTimer.reset(new TTimer(nullptr));
        FAnswerTimer->OnTimer = [this](TObject*) { TakeBackAnswers(false); };
        FAnswerTimer->SetInterval(unsigned(AnswerLifetime / 2));
    }
    FAnswerTimer->SetEnabled(true);
}

void TAccessibleServer::TakeBackAnswers(bool takeAll)
{
    using FromLresult = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
    static const auto fromLresult = SystemLibraryFunction<FromLresult>(L"oleacc.dll", "ObjectFromLresult");
    const ULONGLONG now = GetTickCount64();
    // Room for the one about to be given.
    const std::size_t keep = MostAnswersUntaken - 1;
    for (std::size_t i = 0; i < FAnswers.size();) {
        const TAnswer& a = FAnswers[i];
        // A client that took it deleted the atom; one that another program's answer holds since
        // bears that program's name.
        const bool waiting = AtomName(a.Value) == a.Atom;
        const bool due = takeAll || now - a.Given >= AnswerLifetime || FAnswers.size() - i > keep;
        if (waiting && !due) {
            ++i;
            continue;
        }
        if (waiting && fromLresult) {
            IUnknown* object = nullptr;
            if (SUCCEEDED(fromLresult(a.Value, __uuidof(IAccessible), a.Flags, reinterpret_cast<void**>(&object))) &&
                object)
                object->Release();
        }
        FAnswers.erase(FAnswers.begin() + std::ptrdiff_t(i));
    }
    if (FAnswers.empty() && FAnswerTimer)
        FAnswerTimer->SetEnabled(false);
}

void TAccessibleServer::Raise(DWORD event, long child)
{
    NotifyWinEvent(event, FForm.GetHandle(), OBJID_CLIENT, child);
}

TAccessibleServer::TAccessibleServer(TWinControl& form) : FForm(form)
{
}

TAccessibleServer::~TAccessibleServer()
{
    Disconnect();
}

void TAccessibleServer::Disconnect()
{
    TakeBackAnswers(true);
    FAnswerTimer.reset();
    FHeldBackTimer.reset();
    FHeldBack.clear();
    if (FObject) {
        FObject->Disconnect();
        CoLockObjectExternal(static_cast<IAccessible*>(FObject), FALSE, TRUE);
        FObject->Release();
        FObject = nullptr;
    }
}
