// Component ownership: an owner destroys what it owns, and a component destroyed first leaves its owner.
#include "platform/Classes.h"

#include <gtest/gtest.h>

namespace {
struct Tracked : TComponent {
    Tracked(TComponent* owner, std::vector<AnsiString>& log, AnsiString name)
        : TComponent(owner), Log(log) { Name = std::move(name); }
    ~Tracked() override { Log.push_back(Name); }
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
    EXPECT_EQ(owner->GetComponents().size(), 2u);
    delete owner;
    EXPECT_EQ(log, (std::vector<AnsiString>{"c", "owner", "b", "b1", "a"}));
}
