// Form layouts: the layout resource, stored values, the class registry and the loader.
//
//   ReadLayoutResource the layout text of a form
//   TLayoutValue       the readers of a stored value that need the platform
//   TClassInfo         registry of creatable classes and their properties
//   LoadFormLayout     tree (layout/LayoutTree.h) -> components, properties, fields, handlers
#include "platform/FormLoader.h"

#include <set>

namespace {
Exception LineError(const AnsiString& source, int line, const AnsiString& what)
{
    return Exception("Layout " + source + ", line " + std::to_string(line) + ": " + what);
}
}

AnsiString ReadLayoutResource(const AnsiString& name)
{
    // A null name stands for the executable of the process, so the layouts must be linked into it
    // and not into a DLL.
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    const HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    // A failure at any of the steps above leaves bytes null, so this one test covers them all.
    if (!bytes)
        throw Exception("Layout resource " + name + " not found");
    // Resource data has no terminating zero, so the length has to come from the resource itself.
    return AnsiString(static_cast<const char*>(bytes), SizeofResource(module, info));
}

// ---------------------------------------------------------------------------------------------
// Values

TColor TLayoutValue::AsColor() const
{
    // A number is taken as the colour value itself, without a range check.
    if (Kind == vkInteger)
        return TColor(Integer);
    // These are the only colour names a layout can use; any other ends in the exception below, so
    // a new name needs a row here.
    static const std::pair<const char*, TColor> colours[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clBlue", clBlue},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clWhite", clWhite},
        {"clNone", clNone},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clWindowText", clWindowText},
        {"clBtnText", clBtnText},
        {"clGrayText", clGrayText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
    };
    const AnsiString ident = AsIdent();
    for (const auto& c : colours)
        if (ident == c.first)
            return c.second;
    throw Exception("bad colour '" + ident + "'");
}

// Handlers are found by name while the layout loads, so a misspelled one stops the load instead of
// staying silent until the event fires.
TNotifyEvent TLayoutValue::AsEvent() const
{
    const AnsiString ident = AsIdent();
    if (!Binding)
        throw Exception("no handlers to bind '" + ident + "'");
    const auto it = Binding->GetHandlers().find(ident);
    if (it == Binding->GetHandlers().end())
        throw Exception("unknown handler '" + ident + "'");
    return it->second;
}

void TLayoutValue::LoadPicture(TBitmap& bitmap) const
{
    // Whatever is not a number is read as the name of a resource.
    if (Kind != vkInteger) {
        bitmap.LoadFromResourceName(AsIdent());
        return;
    }
    // A resource number is a 16-bit identifier; 0 would be no resource at all.
    const int id = AsInteger();
    if (id < 1 || id > 0xFFFF)
        throw Exception("bad resource number " + std::to_string(id));
    bitmap.LoadFromResourceID(UINT(id));
}

// ---------------------------------------------------------------------------------------------
// Classes

namespace {
// A static inside a function is built on first use, so classes can be registered at any time, even
// during static initialization. The map holds plain pointers and owns nothing: each TClassInfo
// must outlive its entry, as the statics in the ClassInfo functions do.
std::map<AnsiString, const TClassInfo*>& ClassRegistry()
{
    static std::map<AnsiString, const TClassInfo*> registry;
    return registry;
}
}

TClassInfo::TClassInfo(AnsiString name, std::function<TComponent*(TComponent* owner)> create,
                       const std::function<void(TClassInfo&)>& define)
    : FName(std::move(name)), FCreate(std::move(create))
{
    // Runs in the body, when all members are constructed, so define can already add properties.
    // The class is not yet known to Find; RegisterClasses does that.
    define(*this);
}

// Has to run before a layout that uses these classes is loaded, or Build reports them as unknown.
// A name registered again replaces the earlier entry.
void RegisterClasses(std::initializer_list<const TClassInfo*> classes)
{
    for (const TClassInfo* info : classes)
        ClassRegistry()[info->GetName()] = info;
}

// Returns nullptr for an unknown name and leaves the error to Apply, which knows the line. The
// result points into the property map of this object.
const TPropertySetter* TClassInfo::FindProperty(const AnsiString& name) const
{
    const auto it = FProperties.find(name);
    return it == FProperties.end() ? nullptr : &it->second;
}

const TClassInfo* TClassInfo::Find(const AnsiString& name)
{
    const auto& registry = ClassRegistry();
    // Uses find and not the index operator, which would add a null entry for each unknown name.
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

// Each setter works on TControl, so any control class can take the whole set. The four bounds
// properties are separate SetBounds calls that keep the other three values: Left = 8 on a new 50 x
// 50 bevel gives (8, 0, 50, 50).
void AddControlProperties(TClassInfo& info)
{
    info.Add<TControl>("Left", [](TControl& c, const TLayoutValue& v) { c.SetLeft(v.AsInteger()); });
    info.Add<TControl>("Top", [](TControl& c, const TLayoutValue& v) { c.SetTop(v.AsInteger()); });
    info.Add<TControl>("Width", [](TControl& c, const TLayoutValue& v) { c.SetWidth(v.AsInteger()); });
    info.Add<TControl>("Height", [](TControl& c, const TLayoutValue& v) { c.SetHeight(v.AsInteger()); });
    info.Add<TControl>("Align", [](TControl& c, const TLayoutValue& v) {
        c.SetAlign(TAlign(v.AsEnum({{"alNone", alNone},
                                    {"alTop", alTop},
                                    {"alBottom", alBottom},
                                    {"alLeft", alLeft},
                                    {"alRight", alRight},
                                    {"alClient", alClient}})));
    });
    info.Add<TControl>("Anchors", [](TControl& c, const TLayoutValue& v) {
        // Replaces the whole set: a value with akRight alone drops the default akLeft and akTop.
        c.SetAnchors(v.AsFlags({{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}));
    });
    info.Add<TControl>("AutoSize", [](TControl& c, const TLayoutValue& v) { c.SetAutoSize(v.AsBoolean()); });
    info.Add<TControl>("Visible", [](TControl& c, const TLayoutValue& v) { c.SetVisible(v.AsBoolean()); });
    info.Add<TControl>("Enabled", [](TControl& c, const TLayoutValue& v) { c.SetEnabled(v.AsBoolean()); });
    info.Add<TControl>("Cursor", [](TControl& c, const TLayoutValue& v) {
        c.SetCursor(v.AsEnum({{"crDefault", crDefault}, {"crArrow", crArrow}, {"crHandPoint", crHandPoint}}));
    });
    info.Add<TControl>("OnClick", [](TControl& c, const TLayoutValue& v) { c.OnClick = v.AsEvent(); });
    info.Add<TControl>("AccessibleName", [](TControl& c, const TLayoutValue& v) { c.SetAccessibleName(v.AsString()); });
}

// Kept apart from AddControlProperties so that a class can leave them out: TBevel and TImage do,
// and a Caption in their layout is an unknown property. A dotted name such as Font.Height is one
// key, looked up whole.
void AddTextProperties(TClassInfo& info)
{
    info.Add<TControl>("Caption", [](TControl& c, const TLayoutValue& v) { c.SetCaption(v.AsString()); });
    info.Add<TControl>("Color", [](TControl& c, const TLayoutValue& v) { c.SetColor(v.AsColor()); });
    info.Add<TControl>("ParentFont", [](TControl& c, const TLayoutValue& v) { c.SetParentFont(v.AsBoolean()); });
    info.Add<TControl>("Font.Charset", [](TControl& c, const TLayoutValue& v) {
        // The charset may be given as a number, which also reaches charsets that have no name in
        // this list.
        c.GetFont().SetCharset(v.Kind == TLayoutValue::vkInteger ? v.AsInteger()
                                                                 : v.AsEnum({{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                                             {"ANSI_CHARSET", ANSI_CHARSET},
                                                                             {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                                                             {"OEM_CHARSET", OEM_CHARSET}}));
    });
    info.Add<TControl>("Font.Color", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetColor(v.AsColor()); });
    info.Add<TControl>("Font.Height", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetHeight(v.AsInteger()); });
    info.Add<TControl>("Font.Name", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetName(v.AsString()); });
    info.Add<TControl>("Font.Style", [](TControl& c, const TLayoutValue& v) {
        c.GetFont().SetStyle(v.AsFlags(
            {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}));
    });
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {
// The state of one LoadFormLayout call. Build makes a component, has Apply set its properties and
// then calls itself for the children, so Created lists every parent before its children. The
// references are to the caller's arguments, so a Loader must not outlive that call.
struct Loader {
    TWinControl& Form;
    const TFormBinding& Binding;
    const AnsiString& Source;
    std::vector<TComponent*> Created;  // the form first, in creation order
    // Names of the binding's fields that have received their component; LoadFormLayout looks here
    // for those left out.
    std::set<AnsiString> Bound;

    void Apply(TComponent& target, const TClassInfo& info, const LayoutObject& object)
    {
        // Properties are set in the order of the layout text, and the first bad one ends the load.
        for (const auto& p : object.Properties) {
            const TPropertySetter* set = info.FindProperty(p.Name);
            if (!set)
                throw LineError(Source, p.Line, "unknown property '" + p.Name + "' of " + info.GetName());
            const TLayoutValue value(p.Value, &Binding);
            try {
                (*set)(target, value);
            } catch (const std::exception& e) {
                throw LineError(Source, p.Line, p.Name + ": " + e.what());
            }
        }
    }

    void Build(const LayoutObject& object, TWinControl* parent)
    {
        const TClassInfo* info = TClassInfo::Find(object.ClassName);
        if (!info)
            throw LineError(Source, object.Line,
                            "unknown class '" + object.ClassName + "': no class of that name is registered");
        // Names must be unique in the whole form, not just within one parent, because fields are
        // bound by name. The test comes before the component is created and named, so it cannot
        // find itself.
        if (Form.FindComponent(object.Name) || object.Name == Form.Name)
            throw LineError(Source, object.Line, "a second component named '" + object.Name + "'");
        // The form owns every component at whatever depth; the parent set below only decides where
        // a control is shown.
        TComponent* component = info->Create(&Form);
        component->Name = object.Name;
        // Comes before any property is set; the matching Loaded call follows at the end of
        // LoadFormLayout, when the whole tree stands.
        component->BeginLoading();
        Created.push_back(component);
        auto* control = dynamic_cast<TControl*>(component);
        // The parent is set before the properties, so their setters already find the control in
        // its place. A component that is no control, such as TTimer, gets no parent.
        if (control && parent)
            control->SetParent(parent);
        Apply(*component, *info, object);

        // A component without a field of its name is fine; the reverse, a field without a
        // component, is an error that LoadFormLayout raises.
        const auto field = Binding.GetFields().find(object.Name);
        if (field != Binding.GetFields().end()) {
            // The binder returns false when the component is not of the field's type.
            if (!field->second(component))
                throw LineError(Source, object.Line, "field '" + object.Name + "' is not of class " + object.ClassName);
            Bound.insert(object.Name);
        }
        // Leaves before the cast, since a component without children need not be a TWinControl.
        if (object.Children.empty())
            return;
        auto* container = dynamic_cast<TWinControl*>(component);
        if (!container)
            throw LineError(Source, object.Children.front().Line, "'" + object.Name + "' cannot hold controls");
        for (const auto& child : object.Children)
            Build(child, container);
    }
};
}

// Parses and checks the text, sets up the form, builds the tree, checks the fields and only then
// calls Loaded, so no component sees Loaded unless the whole layout was accepted. The form's class
// comes as an argument and needs no registration.
void LoadFormLayout(TWinControl& form, const TClassInfo& formClass, const TFormBinding& binding, const AnsiString& text,
                    const AnsiString& sourceName)
{
    LayoutObject root;
    try {
        root = ParseLayout(text);
    } catch (const LayoutError& e) {
        // The parser knows the line but not the source, which is added here.
        throw LineError(sourceName, e.Line, e.what());
    }
    // Tested before the form is touched, so a layout meant for another form leaves this one as it
    // was.
    if (root.ClassName != binding.GetFormClassName())
        throw LineError(sourceName, root.Line,
                        "the root object is a " + root.ClassName + ", not a " + binding.GetFormClassName());
    Loader loader{form, binding, sourceName, {}, {}};
    // Must be set before the children are built: Build compares each name with it.
    form.Name = root.Name;
    form.BeginLoading();
    loader.Created.push_back(&form);
    loader.Apply(form, formClass, root);
    for (const auto& child : root.Children)
        loader.Build(child, &form);
    // Makes sure that every field of the binding was given a component, so a renamed or removed
    // one shows up at load time.
    for (const auto& field : binding.GetFields())
        if (!loader.Bound.count(field.first))
            throw LineError(sourceName, root.Line, "no component for the field '" + field.first + "'");
    // Parents before children: a container aligns its children once they all have their bounds.
    for (TComponent* c : loader.Created)
        c->Loaded();
}
