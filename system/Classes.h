// Components with owners: an owner destroys the components it owns when it is destroyed.
#pragma once

#include "system/System.h"

#include <functional>
#include <memory>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Sets a flag for one scope: true from construction, false again on leaving.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

// Stores a property's new value; false when the field held it already, and the setter has
// nothing more to do.
template <class T>
bool ChangeValue(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// An event handler: a bound member function or any callable, given the object that fired it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    // Destroys the owned components, the newest first, then leaves the owner's list.
    ~TComponent() override;

    TComponent* GetOwner() const { return FOwner; }
    const std::vector<TComponent*>& GetComponents() const { return FComponents; }
    // Destroys the owned components now, the newest first. A derived destructor calls it when its
    // components must go before its own resources do (a form before its window).
    void DestroyComponents();
    // Runs just before the owner or Free deletes the component, while the object is still whole:
    // the place for work that needs the derived class (a form fires OnDestroy here).
    virtual void BeforeDestruction() {}
    // Destroys a component as its owner does: BeforeDestruction, then delete. Accepts nullptr.
    static void Free(TComponent* component);
    // The owned component of that name, or nullptr.
    TComponent* FindComponent(const AnsiString& name) const;

    // Set while a form loader applies the stored properties; Loaded() ends it, once every
    // component of the form has its properties.
    bool GetLoading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }

    AnsiString Name;

private:
    bool FLoading = false;
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};

// A component without an owner, held the way an owner would hold it.
struct TComponentFree {
    void operator()(TComponent* component) const { TComponent::Free(component); }
};
template <class T>
using TComponentPtr = std::unique_ptr<T, TComponentFree>;
