// Reading the version resource of an executable that has none in string table 080904E4: built twice,
// with a resource whose only table is 040904B0 (ZENTRIK_FOREIGN_TABLE) and with no version resource.
#include "about/Aboutzal.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

AnsiString ExePath()
{
    char buf[MAX_PATH];
    return AnsiString(buf, GetModuleFileNameA(nullptr, buf, sizeof buf));
}

}  // namespace

#ifdef ZENTRIK_FOREIGN_TABLE
TEST(VersionResource, HoldsTheKeysUnderAnotherTableOnly)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(ExePath().c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(ExePath().c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\FileDescription", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "Foreign");
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\080904E4\\FileDescription", &value, &length));
}
#else
TEST(VersionResource, IsAbsent)
{
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeA(ExePath().c_str(), &handle), 0u);
}
#endif

TEST(GetVersionInfo, LeavesAllFourTextsAsTheyWere)
{
    TAboutZal about(nullptr);
    EXPECT_EQ(about.GetTitle(), "");
    EXPECT_EQ(about.GetVersion(), "");
    EXPECT_EQ(about.GetBuild(), "");
    EXPECT_EQ(about.GetCopyright(), "");
    about.SetTitle("T");
    about.SetVersion("V");
    about.SetBuild("B");
    about.SetCopyright("C");
    about.GetVersionInfo();
    EXPECT_EQ(about.GetTitle(), "T");
    EXPECT_EQ(about.GetVersion(), "V");
    EXPECT_EQ(about.GetBuild(), "B");
    EXPECT_EQ(about.GetCopyright(), "C");
}
