// Component ownership: an owner destroys what it owns, and a component destroyed first leaves its
// owner; a parent frees the child controls it still has as an owner does.
#include "system/Classes.h"
#include "platform/Controls.h"

#include <gtest/gtest.h>

namespace {
// Writes its name to the log as it dies. The log is held by reference and must outlive the
// component.
struct Tracked : TComponent {
    Tracked(TComponent* owner, std::vector<AnsiString>& log, AnsiString name) : TComponent(owner), Log(log)
    {
        Name = std::move(name);
    }
    // Runs before the base destructor, which destroys the owned components, so an owner is logged
    // ahead of them.
    ~Tracked() override { Log.push_back(Name); }
    std::vector<AnsiString>& Log;
};

struct TrackedControl : TGraphicControl {
    TrackedControl(TComponent* owner, std::vector<AnsiString>& log, AnsiString name) : TGraphicControl(owner), Log(log)
    {
        Name = std::move(name);
    }
    ~TrackedControl() override { Log.push_back(Name + " deleted"); }
    // Logged apart from the destructor, to show that each control gets this call first.
    void BeforeDestruction() override { Log.push_back(Name + " before destruction"); }
    std::vector<AnsiString>& Log;
};
}

TEST(TComponent, OwnerDestroysOwnedNewestFirstAndForgetsEarlyDeaths)
{
    std::vector<AnsiString> log;
    auto* owner = new Tracked(nullptr, log, "owner");
    new Tracked(owner, log, "a");
    auto* b = new Tracked(owner, log, "b");
    new Tracked(b, log, "b1");
    auto* c = new Tracked(owner, log, "c");
    EXPECT_EQ(owner->FindComponent("b"), b);
    EXPECT_EQ(owner->FindComponent("b1"), nullptr);  // only direct children

    delete c;
    // The deleted c has left the list, so the owner will not destroy it again.
    EXPECT_EQ(owner->GetComponents().size(), 2u);
    delete owner;
    // c went by hand; then the owner logs itself and takes b, which takes b1, and last a.
    EXPECT_EQ(log, (std::vector<AnsiString>{"c", "owner", "b", "b1", "a"}));
}

TEST(TWinControl, FreesTheChildControlsItStillHasAsAnOwnerDoesTopmostFirst)
{
    std::vector<AnsiString> log;
    TComponent keeper(nullptr);
    auto* parent = new TWinControl(nullptr);
    (new TrackedControl(nullptr, log, "unowned"))->SetParent(parent);
    (new TrackedControl(&keeper, log, "kept"))->SetParent(parent);
    TComponent::Free(parent);
    EXPECT_EQ(log,
              (std::vector<AnsiString>{"kept before destruction", "kept deleted", "unowned before destruction",
                                       "unowned deleted"}));
    // The parent freed "kept", which keeper owns; still listed, it would be deleted again with
    // keeper.
    EXPECT_TRUE(keeper.GetComponents().empty());
}
