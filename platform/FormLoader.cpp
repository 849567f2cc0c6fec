// Form layouts: parsing, stored values, the class registry and the loader.
//
//   ParseLayout        text -> tree of object blocks, with line numbers
//   TLayoutValue       typed readers of one stored value
//   TClassInfo         registry of creatable classes and their properties
//   LoadFormLayout     tree -> components, properties, fields, handlers
#include "platform/FormLoader.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace {
Exception LineError(const AnsiString& source, int line, const AnsiString& what)
{
    return Exception("Layout " + source + ", line " + std::to_string(line) + ": " + what);
}

// ---------------------------------------------------------------------------------------------
// Parsing

AnsiString Trim(const AnsiString& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool IsIdent(const AnsiString& s)
{
    if (s.empty() || !IsIdentStart(s[0]))
        return false;
    for (char c : s)
        if (!IsIdentChar(c))
            return false;
    return true;
}

// A quoted string, '' standing for a quote.
TLayoutValue ParseString(const AnsiString& text)
{
    TLayoutValue v;
    v.Kind = TLayoutValue::vkString;
    size_t i = 1;
    for (;;) {
        if (i >= text.size())
            throw Exception("string not closed");
        if (text[i] == '\'') {
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                v.Text += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        v.Text += text[i++];
    }
    if (i != text.size())
        throw Exception("unexpected text after the string");
    return v;
}

// A set of identifiers in brackets, separated by commas.
TLayoutValue ParseSet(const AnsiString& text)
{
    TLayoutValue v;
    v.Kind = TLayoutValue::vkSet;
    if (text.back() != ']')
        throw Exception("set not closed");
    const AnsiString inner = Trim(text.substr(1, text.size() - 2));
    if (inner.empty())
        return v;
    size_t start = 0;
    for (;;) {
        const size_t comma = inner.find(',', start);
        const AnsiString item = Trim(inner.substr(start, comma - start));
        if (!IsIdent(item))
            throw Exception("bad set member '" + item + "'");
        v.Items.push_back(item);
        if (comma == AnsiString::npos)
            break;
        start = comma + 1;
    }
    return v;
}

// A decimal or ($) hexadecimal integer, perhaps negative.
TLayoutValue ParseInteger(const AnsiString& text)
{
    TLayoutValue v;
    v.Kind = TLayoutValue::vkInteger;
    const bool negative = text[0] == '-';
    AnsiString digits = negative ? text.substr(1) : text;
    int base = 10;
    if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits = digits.substr(1);
    }
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(digits.c_str(), &end, base);
    if (digits.empty() || *end != '\0' || errno != 0 ||
        !(std::isxdigit(static_cast<unsigned char>(digits[0]))))
        throw Exception("bad number '" + text + "'");
    v.Integer = negative ? -n : n;
    return v;
}

// Parses a whole value text; raises Error on anything else.
TLayoutValue ParseValue(const AnsiString& text)
{
    if (text.empty())
        throw Exception("value missing");
    if (text[0] == '\'')
        return ParseString(text);
    if (text[0] == '[')
        return ParseSet(text);
    if (text[0] == '-' || text[0] == '$' || std::isdigit(static_cast<unsigned char>(text[0])))
        return ParseInteger(text);
    if (IsIdent(text)) {
        TLayoutValue v;
        v.Kind = TLayoutValue::vkIdent;
        v.Text = text;
        return v;
    }
    throw Exception("bad value '" + text + "'");
}

// The block that "object Name: TClass" opens; rest is the text after "object ".
TLayoutObject ParseObjectLine(const AnsiString& rest, int lineNo)
{
    const size_t colon = rest.find(':');
    if (colon == AnsiString::npos)
        throw Exception("expected 'object Name: TClass'");
    TLayoutObject object;
    object.Name = Trim(rest.substr(0, colon));
    object.ClassName = Trim(rest.substr(colon + 1));
    object.Line = lineNo;
    if (!IsIdent(object.Name) || !IsIdent(object.ClassName))
        throw Exception("expected 'object Name: TClass'");
    return object;
}

// "Property = value", its = at eq.
TLayoutObject::TProperty ParsePropertyLine(const AnsiString& line, size_t eq, int lineNo)
{
    TLayoutObject::TProperty property;
    property.Name = Trim(line.substr(0, eq));
    if (!IsIdent(property.Name))
        throw Exception("bad property name '" + property.Name + "'");
    property.Value = ParseValue(Trim(line.substr(eq + 1)));
    property.Line = lineNo;
    return property;
}
}

TLayoutObject ParseLayout(const AnsiString& text, const AnsiString& sourceName)
{
    TLayoutObject root;
    std::vector<TLayoutObject*> open;  // the blocks not yet ended, outermost first
    bool rootDone = false;
    int lineNo = 0;
    int lastLine = 0;  // the last line with text, where an unfinished layout is reported
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == AnsiString::npos)
            eol = text.size();
        const AnsiString line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        lastLine = lineNo;
        try {
            if (rootDone)
                throw Exception("text after the end of the layout");
            if (line.compare(0, 7, "object ") == 0) {
                TLayoutObject object = ParseObjectLine(line.substr(7), lineNo);
                if (open.empty()) {
                    if (!root.ClassName.empty())
                        throw Exception("a second root object");
                    root = std::move(object);
                    open.push_back(&root);
                } else {
                    open.back()->Children.push_back(std::move(object));
                    open.push_back(&open.back()->Children.back());
                }
            } else if (line == "end") {
                if (open.empty())
                    throw Exception("'end' without 'object'");
                open.pop_back();
                if (open.empty())
                    rootDone = true;
            } else {
                const size_t eq = line.find('=');
                if (eq == AnsiString::npos)
                    throw Exception("expected 'Property = value'");
                if (open.empty())
                    throw Exception("property outside an object");
                open.back()->Properties.push_back(ParsePropertyLine(line, eq, lineNo));
            }
        } catch (const Exception& e) {
            throw LineError(sourceName, lineNo, e.Message);
        }
    }
    if (!open.empty())
        throw LineError(sourceName, lastLine, "'end' missing for '" + open.back()->Name + "'");
    if (root.ClassName.empty())
        throw LineError(sourceName, lastLine, "no object in the layout");
    return root;
}

AnsiString ReadLayoutResource(const AnsiString& name)
{
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    const HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        throw Exception("Layout resource " + name + " not found");
    return AnsiString(static_cast<const char*>(bytes), SizeofResource(module, info));
}

// ---------------------------------------------------------------------------------------------
// Values

int TLayoutValue::AsInteger() const
{
    if (Kind != vkInteger)
        throw Exception("a number expected");
    if (Integer < INT32_MIN || Integer > INT32_MAX)
        throw Exception("number out of range");
    return int(Integer);
}

AnsiString TLayoutValue::AsString() const
{
    if (Kind != vkString)
        throw Exception("a string expected");
    return Text;
}

AnsiString TLayoutValue::AsIdent() const
{
    if (Kind != vkIdent)
        throw Exception("an identifier expected");
    return Text;
}

bool TLayoutValue::AsBoolean() const
{
    return AsEnum({{"False", 0}, {"True", 1}}) != 0;
}

int TLayoutValue::AsEnum(std::initializer_list<std::pair<const char*, int>> names) const
{
    const AnsiString ident = AsIdent();
    for (const auto& n : names)
        if (ident == n.first)
            return n.second;
    throw Exception("bad value '" + ident + "'");
}

unsigned TLayoutValue::AsFlags(std::initializer_list<std::pair<const char*, unsigned>> names) const
{
    if (Kind != vkSet)
        throw Exception("a set expected");
    unsigned bits = 0;
    for (const AnsiString& item : Items) {
        bool found = false;
        for (const auto& n : names)
            if (item == n.first) {
                bits |= n.second;
                found = true;
            }
        if (!found)
            throw Exception("bad set member '" + item + "'");
    }
    return bits;
}

TColor TLayoutValue::AsColor() const
{
    if (Kind == vkInteger)
        return TColor(Integer);
    static const std::pair<const char*, TColor> colours[] = {
        {"clBlack", clBlack},         {"clMaroon", clMaroon},
        {"clGreen", clGreen},         {"clOlive", clOlive},
        {"clNavy", clNavy},           {"clBlue", clBlue},
        {"clGray", clGray},           {"clSilver", clSilver},
        {"clRed", clRed},             {"clWhite", clWhite},
        {"clNone", clNone},           {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow}, {"clWindowText", clWindowText},
        {"clBtnText", clBtnText},     {"clGrayText", clGrayText},
        {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
    };
    const AnsiString ident = AsIdent();
    for (const auto& c : colours)
        if (ident == c.first)
            return c.second;
    throw Exception("bad colour '" + ident + "'");
}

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
    define(*this);
    ClassRegistry()[FName] = this;
}

const TPropertySetter* TClassInfo::FindProperty(const AnsiString& name) const
{
    const auto it = FProperties.find(name);
    return it == FProperties.end() ? nullptr : &it->second;
}

const TClassInfo* TClassInfo::Find(const AnsiString& name)
{
    const auto& registry = ClassRegistry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void AddControlProperties(TClassInfo& info)
{
    info.Add<TControl>("Left", [](TControl& c, const TLayoutValue& v) { c.SetLeft(v.AsInteger()); });
    info.Add<TControl>("Top", [](TControl& c, const TLayoutValue& v) { c.SetTop(v.AsInteger()); });
    info.Add<TControl>("Width", [](TControl& c, const TLayoutValue& v) { c.SetWidth(v.AsInteger()); });
    info.Add<TControl>("Height", [](TControl& c, const TLayoutValue& v) { c.SetHeight(v.AsInteger()); });
    info.Add<TControl>("Align", [](TControl& c, const TLayoutValue& v) {
        c.SetAlign(TAlign(v.AsEnum({{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
                                    {"alLeft", alLeft}, {"alRight", alRight},
                                    {"alClient", alClient}})));
    });
    info.Add<TControl>("Anchors", [](TControl& c, const TLayoutValue& v) {
        c.SetAnchors(v.AsFlags({{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight},
                                {"akBottom", akBottom}}));
    });
    info.Add<TControl>("AutoSize", [](TControl& c, const TLayoutValue& v) { c.SetAutoSize(v.AsBoolean()); });
    info.Add<TControl>("Visible", [](TControl& c, const TLayoutValue& v) { c.SetVisible(v.AsBoolean()); });
    info.Add<TControl>("Enabled", [](TControl& c, const TLayoutValue& v) { c.SetEnabled(v.AsBoolean()); });
    info.Add<TControl>("Cursor", [](TControl& c, const TLayoutValue& v) {
        c.SetCursor(v.AsEnum({{"crDefault", crDefault}, {"crArrow", crArrow},
                              {"crHandPoint", crHandPoint}}));
    });
    info.Add<TControl>("OnClick", [](TControl& c, const TLayoutValue& v) { c.OnClick = v.AsEvent(); });
}

void AddTextProperties(TClassInfo& info)
{
    info.Add<TControl>("Caption", [](TControl& c, const TLayoutValue& v) { c.SetCaption(v.AsString()); });
    info.Add<TControl>("Color", [](TControl& c, const TLayoutValue& v) { c.SetColor(v.AsColor()); });
    info.Add<TControl>("ParentFont", [](TControl& c, const TLayoutValue& v) { c.SetParentFont(v.AsBoolean()); });
    info.Add<TControl>("Font.Charset", [](TControl& c, const TLayoutValue& v) {
        c.GetFont().SetCharset(v.Kind == TLayoutValue::vkInteger
                                   ? v.AsInteger()
                                   : v.AsEnum({{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                               {"ANSI_CHARSET", ANSI_CHARSET},
                                               {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                               {"OEM_CHARSET", OEM_CHARSET}}));
    });
    info.Add<TControl>("Font.Color", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetColor(v.AsColor()); });
    info.Add<TControl>("Font.Height", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetHeight(v.AsInteger()); });
    info.Add<TControl>("Font.Name", [](TControl& c, const TLayoutValue& v) { c.GetFont().SetName(v.AsString()); });
    info.Add<TControl>("Font.Style", [](TControl& c, const TLayoutValue& v) {
        c.GetFont().SetStyle(v.AsFlags({{"fsBold", fsBold}, {"fsItalic", fsItalic},
                                        {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}));
    });
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {
struct Loader {
    TWinControl& Form;
    const TFormBinding& Binding;
    const AnsiString& Source;
    std::vector<TComponent*> Created;  // the form first, in creation order
    std::set<AnsiString> Bound;

    void Apply(TComponent& target, const TClassInfo& info, const TLayoutObject& object)
    {
        for (const auto& p : object.Properties) {
            const TPropertySetter* set = info.FindProperty(p.Name);
            if (!set)
                throw LineError(Source, p.Line, "unknown property '" + p.Name + "' of " + info.GetName());
            TLayoutValue value = p.Value;
            value.Binding = &Binding;
            try {
                (*set)(target, value);
            } catch (const std::exception& e) {
                throw LineError(Source, p.Line, p.Name + ": " + e.what());
            }
        }
    }

    void Build(const TLayoutObject& object, TWinControl* parent)
    {
        const TClassInfo* info = TClassInfo::Find(object.ClassName);
        if (!info)
            throw LineError(Source, object.Line, "unknown class '" + object.ClassName + "'");
        if (Form.FindComponent(object.Name) || object.Name == Form.Name)
            throw LineError(Source, object.Line, "a second component named '" + object.Name + "'");
        TComponent* component = info->Create(&Form);
        component->Name = object.Name;
        component->BeginLoading();
        Created.push_back(component);
        auto* control = dynamic_cast<TControl*>(component);
        if (control && parent)
            control->SetParent(parent);
        Apply(*component, *info, object);

        const auto field = Binding.GetFields().find(object.Name);
        if (field != Binding.GetFields().end()) {
            if (!field->second(component))
                throw LineError(Source, object.Line, "field '" + object.Name + "' is not of class " + object.ClassName);
            Bound.insert(object.Name);
        }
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

void LoadFormLayout(TWinControl& form, const TClassInfo& formClass, const TFormBinding& binding,
                    const AnsiString& text, const AnsiString& sourceName)
{
    const TLayoutObject root = ParseLayout(text, sourceName);
    if (root.ClassName != binding.GetFormClassName())
        throw LineError(sourceName, root.Line, "the root object is a " + root.ClassName + ", not a " + binding.GetFormClassName());
    Loader loader{form, binding, sourceName, {}, {}};
    form.Name = root.Name;
    form.BeginLoading();
    loader.Created.push_back(&form);
    loader.Apply(form, formClass, root);
    for (const auto& child : root.Children)
        loader.Build(child, &form);
    for (const auto& field : binding.GetFields())
        if (!loader.Bound.count(field.first))
            throw LineError(sourceName, root.Line, "no component for the field '" + field.first + "'");
    // Parents before children: a container aligns its children once they all have their bounds.
    for (TComponent* c : loader.Created)
        c->Loaded();
}
