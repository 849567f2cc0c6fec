// Form layouts: a readable text of nested component blocks, the registry of component classes
// with their stored properties, and the loader that builds a form from a layout.
//
// A layout reads like this (one item a line; `//` starts a comment line):
//
//   object FormMain: TFormMain
//     Caption = 'Zentrik'           strings in single quotes, '' for a quote
//     ClientWidth = 172             integers (also negative, or hexadecimal as $FF)
//     BorderIcons = [biSystemMenu]  sets of identifiers
//     Position = poScreenCenter     identifiers: enumerations, colours, True/False,
//     OnDestroy = FormDestroy       handlers the form names, bitmap resource names
//     Bitmap = 1002                 (a bitmap may also be named by its resource number)
//     object Panel: TIPanel         children, created in this order and owned by the form
//       Font.Height = -11
//     end
//   end
#pragma once

#include "platform/Controls.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class TFormBinding;

// One stored value. The As... readers raise Exception when the value is not of their kind.
class TLayoutValue {
public:
    enum TKind { vkInteger, vkString, vkIdent, vkSet };

    TKind Kind = vkInteger;
    long long Integer = 0;
    AnsiString Text;                 // string contents, or the identifier
    std::vector<AnsiString> Items;   // set members
    const TFormBinding* Binding = nullptr;  // the form's, whose handlers AsEvent finds

    int AsInteger() const;
    AnsiString AsString() const;
    AnsiString AsIdent() const;
    bool AsBoolean() const;
    // An identifier among names, as its value.
    int AsEnum(std::initializer_list<std::pair<const char*, int>> names) const;
    // A set of identifiers among names, as the or of their bits.
    unsigned AsFlags(std::initializer_list<std::pair<const char*, unsigned>> names) const;
    // A colour name (clBlack, clBtnFace, ...) or a number.
    TColor AsColor() const;
    // The form's handler of that name.
    TNotifyEvent AsEvent() const;
    // A bitmap resource of the program: by name for an identifier, by number for an integer.
    void LoadPicture(TBitmap& bitmap) const;
};

using TPropertySetter = std::function<void(TComponent& target, const TLayoutValue& value)>;

// A component class that layouts can create: its name, how to make one, and its stored
// properties with their write paths. Each class makes its one instance in its static
// ClassInfo(); making it registers the class by name.
class TClassInfo {
public:
    TClassInfo(AnsiString name, std::function<TComponent*(TComponent* owner)> create,
               const std::function<void(TClassInfo&)>& define);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const AnsiString& GetName() const { return FName; }
    TComponent* Create(TComponent* owner) const { return FCreate(owner); }
    const TPropertySetter* FindProperty(const AnsiString& name) const;

    // Adds a stored property of components of class T (this class or a base of it).
    template <class T, class F>
    void Add(const AnsiString& name, F set)
    {
        FProperties[name] = [set](TComponent& c, const TLayoutValue& v) {
            set(static_cast<T&>(c), v);
        };
    }

    static const TClassInfo* Find(const AnsiString& name);

private:
    AnsiString FName;
    std::function<TComponent*(TComponent*)> FCreate;
    std::map<AnsiString, TPropertySetter> FProperties;
};

// The stored properties shared by the control classes.
void AddControlProperties(TClassInfo& info);  // Left Top Width Height Align Anchors AutoSize
                                              // Visible Enabled Cursor OnClick
void AddTextProperties(TClassInfo& info);     // Caption Color ParentFont Font.*

// What a form class tells the loader: its class name, its fields by component name and its
// handlers by name.
class TFormBinding {
public:
    explicit TFormBinding(AnsiString className) : FClassName(std::move(className)) {}

    template <class T>
    TFormBinding& Field(const AnsiString& name, T*& field)
    {
        T::ClassInfo();  // registers the field's class (and links its unit)
        FFields[name] = [&field](TComponent* c) {
            field = dynamic_cast<T*>(c);
            return field != nullptr;
        };
        return *this;
    }

    template <class F>
    TFormBinding& Handler(const AnsiString& name, F* form, void (F::*method)(TObject* Sender))
    {
        FHandlers[name] = [form, method](TObject* sender) { (form->*method)(sender); };
        return *this;
    }

    const AnsiString& GetFormClassName() const { return FClassName; }
    // Each field's binder stores a component in the field; false when it is of another class.
    const std::map<AnsiString, std::function<bool(TComponent*)>>& GetFields() const { return FFields; }
    const std::map<AnsiString, TNotifyEvent>& GetHandlers() const { return FHandlers; }

private:
    AnsiString FClassName;
    std::map<AnsiString, std::function<bool(TComponent*)>> FFields;
    std::map<AnsiString, TNotifyEvent> FHandlers;
};

// One object block of a parsed layout.
struct TLayoutObject {
    struct TProperty {
        AnsiString Name;
        TLayoutValue Value;
        int Line = 0;
    };
    AnsiString Name;
    AnsiString ClassName;
    int Line = 0;
    std::vector<TProperty> Properties;
    std::vector<TLayoutObject> Children;
};

// Parses layout text; raises Exception naming sourceName and the line on a syntax error.
TLayoutObject ParseLayout(const AnsiString& text, const AnsiString& sourceName);
// The text of an RCDATA resource of the program; raises Exception when it is missing.
AnsiString ReadLayoutResource(const AnsiString& name);
// Builds form's components from layout text: the root block's properties go to the form (of the
// class formClass), each inner block makes a component owned by the form and parented by the
// enclosing control;
// properties are applied through their setters in stored order, fields and handlers bound by
// name. Raises Exception naming sourceName and the line for an unknown class, property or
// handler, a bad value or a field without its component.
void LoadFormLayout(TWinControl& form, const TClassInfo& formClass, const TFormBinding& binding,
                    const AnsiString& text, const AnsiString& sourceName);
