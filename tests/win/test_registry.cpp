// The registry object's current key: CloseKey leaves none open, so that reads and writes raise
// and relative paths start at the root key again.
#include "system/Registry.h"
#include "support/OwnedRegistryKey.h"

#include <gtest/gtest.h>

TEST(TRegistry, CloseKeyLeavesNoKeyOpenAndPathsStartAtTheRootKeyAgain)
{
    const OwnedRegistryKey owned("software\\ZentrikTestRegistry");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(owned.Path(), true));
    ASSERT_TRUE(registry.WriteInteger("Value", 7));

    registry.CloseKey();
    EXPECT_FALSE(registry.ValueExists("Value"));
    EXPECT_THROW(registry.ReadInteger("Value"), Exception);
    EXPECT_THROW(registry.WriteInteger("Value", 8), Exception);
    // With the key still open, this path would name a key below it, which does not exist.
    ASSERT_TRUE(registry.OpenKey(owned.Path(), false));
    EXPECT_EQ(registry.ReadInteger("Value"), 7);

    // Closing a registry with no key open changes nothing.
    registry.CloseKey();
    registry.CloseKey();
    EXPECT_THROW(registry.ReadInteger("Value"), Exception);
}
