// Reading a version resource that lacks keys of string table 080904E4: built three times, with a
// resource whose only table is 040904B0 (ZENTRIK_FOREIGN_TABLE), with no version resource, and with
// the table but without its FileVersion key (ZENTRIK_NO_FILE_VERSION).
#include "about/Aboutzal.h"
#include "platform/SystemLibrary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

AnsiString ExePath()
{
    char buf[MAX_PATH];
    return AnsiString(buf, GetModuleFileNameA(nullptr, buf, sizeof buf));
}

// The title and the copyright notice the resource holds; none where it holds no table 080904E4.
#ifdef ZENTRIK_NO_FILE_VERSION
const char* const ResourceTitle = "Partial";
const char* const ResourceCopyright = "Partial copyright";
#else
const char* const ResourceTitle = nullptr;
const char* const ResourceCopyright = nullptr;
#endif

// version.dll is no known DLL: loaded from the system folder, as the program loads such DLLs.
const auto VersionInfoSize =
    SystemLibraryFunction<DWORD(WINAPI*)(LPCSTR, LPDWORD)>(L"version.dll", "GetFileVersionInfoSizeA");

}  // namespace

#if defined(ZENTRIK_FOREIGN_TABLE) || defined(ZENTRIK_NO_FILE_VERSION)
namespace {

const auto VersionInfo =
    SystemLibraryFunction<BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID)>(L"version.dll", "GetFileVersionInfoA");
const auto QueryValue =
    SystemLibraryFunction<BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT)>(L"version.dll", "VerQueryValueA");

// The string value under a query path of the executable's version resource, or none.
const char* VersionValue(const char* path)
{
    static std::vector<char> block;
    DWORD handle = 0;
    EXPECT_TRUE(VersionInfoSize && VersionInfo && QueryValue) << "version.dll from the system folder";
    if (!VersionInfoSize || !VersionInfo || !QueryValue)
        return nullptr;
    block.resize(VersionInfoSize(ExePath().c_str(), &handle));
    if (block.empty() || !VersionInfo(ExePath().c_str(), 0, static_cast<DWORD>(block.size()), block.data()))
        return nullptr;
    void* value = nullptr;
    UINT length = 0;
    return QueryValue(block.data(), path, &value, &length) ? static_cast<const char*>(value) : nullptr;
}

}  // namespace
#endif

#if defined(ZENTRIK_FOREIGN_TABLE)
TEST(VersionResource, HoldsTheKeysUnderAnotherTableOnly)
{
    ASSERT_NE(VersionValue("\\StringFileInfo\\040904B0\\FileDescription"), nullptr);
    EXPECT_STREQ(VersionValue("\\StringFileInfo\\040904B0\\FileDescription"), "Foreign");
    EXPECT_EQ(VersionValue("\\StringFileInfo\\080904E4\\FileDescription"), nullptr);
}
#elif defined(ZENTRIK_NO_FILE_VERSION)
TEST(VersionResource, HoldsTheTableWithoutFileVersion)
{
    EXPECT_NE(VersionValue("\\StringFileInfo\\080904E4\\FileDescription"), nullptr);
    EXPECT_EQ(VersionValue("\\StringFileInfo\\080904E4\\FileVersion"), nullptr);
}
#else
TEST(VersionResource, IsAbsent)
{
    ASSERT_NE(VersionInfoSize, nullptr) << "version.dll from the system folder";
    DWORD handle = 0;
    EXPECT_EQ(VersionInfoSize(ExePath().c_str(), &handle), 0u);
}
#endif

TEST(GetVersionInfo, LeavesTheTextsOfTheMissingKeysAsTheyWere)
{
    TAboutZal about(nullptr);
    EXPECT_EQ(about.GetTitle(), ResourceTitle ? ResourceTitle : "");
    EXPECT_EQ(about.GetVersion(), "");
    EXPECT_EQ(about.GetBuild(), "");
    EXPECT_EQ(about.GetCopyright(), ResourceCopyright ? ResourceCopyright : "");
    about.SetTitle("T");
    about.SetVersion("V");
    about.SetBuild("B");
    about.SetCopyright("C");
    about.GetVersionInfo();
    EXPECT_EQ(about.GetTitle(), ResourceTitle ? ResourceTitle : "T");
    EXPECT_EQ(about.GetVersion(), "V");
    EXPECT_EQ(about.GetBuild(), "B");
    EXPECT_EQ(about.GetCopyright(), ResourceCopyright ? ResourceCopyright : "C");
}

TEST(MakeFormCaption, JoinsTheStoredTextsWhereTheResourceHasNoneOfItsOwn)
{
    TAboutZal about(nullptr);
    EXPECT_EQ(about.MakeFormCaption(), ResourceTitle ? "Partial v Partial copyright" : " v ");
    about.SetTitle("T");
    about.SetVersion("1.05");
    about.SetCopyright("C");
    EXPECT_EQ(about.MakeFormCaption(), ResourceTitle ? "Partial v1.05 Partial copyright" : "T v1.05 C");
}
