// Component ownership.
#include "system/Classes.h"

#include <algorithm>

// Components join their owner's list when constructed and leave it when destroyed, so
// DestroyComponents can run until the list is empty.
TComponent::TComponent(TComponent* Owner) : FOwner(Owner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
        Free(FComponents.back());  // the child's destructor removes it from the list
}

void TComponent::Free(TComponent* component)
{
    if (!component)
        return;
    // Comes before delete because a virtual call from the base destructor no longer reaches
    // derived overrides.
    component->BeforeDestruction();
    delete component;
}

// Searches direct children only; among equal names the oldest wins.
TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    for (TComponent* c : FComponents)
        if (c->Name == name)
            return c;
    return nullptr;
}
