// Form layouts: the registry of component classes with their stored properties, the typed
// readers of stored values that need the platform (colours, handlers, bitmaps), and the loader
// that builds a form from a layout. The text and its parser: layout/LayoutTree.h.
#pragma once

#include "layout/LayoutTree.h"
#include "platform/Controls.h"

#include <functional>
#include <initializer_list>
#include <map>

class TFormBinding;

// One stored value with the form it is loaded for: the plain readers of LayoutValue, which
// raise LayoutError, and the readers that need the platform, which raise Exception.
class TLayoutValue : public LayoutValue {
public:
    TLayoutValue(const LayoutValue& value, const TFormBinding* binding) : LayoutValue(value), Binding(binding) {}

    const TFormBinding* Binding;  // the form's, whose handlers AsEvent finds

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
// ClassInfo(); layouts find it by name once it is registered (RegisterClasses).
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
        FProperties[name] = [set](TComponent& c, const TLayoutValue& v) { set(static_cast<T&>(c), v); };
    }

    // The registered class of that name, or nullptr.
    static const TClassInfo* Find(const AnsiString& name);

private:
    AnsiString FName;
    std::function<TComponent*(TComponent*)> FCreate;
    std::map<AnsiString, TPropertySetter> FProperties;
};

// Makes classes known to layouts by name. A form registers every class its layout names before
// it loads it, by this call: no class is registered by being linked (a static object in a static
// library the linker may leave out), and a layout naming a class not registered fails naming it.
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);

// The stored properties shared by the control classes.
void AddControlProperties(TClassInfo& info);  // Left Top Width Height Align Anchors AutoSize
                                              // Visible Enabled Cursor OnClick AccessibleName
void AddTextProperties(TClassInfo& info);  // Caption Color ParentFont Font.*

// What a form class tells the loader: its class name, its fields by component name and its
// handlers by name.
class TFormBinding {
public:
    explicit TFormBinding(AnsiString className) : FClassName(std::move(className)) {}

    template <class T>
    TFormBinding& Field(const AnsiString& name, T*& field)
    {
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

// The text of an RCDATA resource of the program; raises Exception when it is missing.
AnsiString ReadLayoutResource(const AnsiString& name);
// Builds form's components from layout text: the root block's properties go to the form (of the
// class formClass), each inner block makes a component owned by the form and parented by the
// enclosing control;
// properties are applied through their setters in stored order, fields and handlers bound by
// name. Raises Exception naming sourceName and the line for an unknown class, property or
// handler, a bad value or a field without its component.
void LoadFormLayout(TWinControl& form, const TClassInfo& formClass, const TFormBinding& binding, const AnsiString& text,
                    const AnsiString& sourceName);
