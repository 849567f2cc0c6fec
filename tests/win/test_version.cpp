// The program's version resource as linked into this executable, and the about component's reading
// of it: the texts it yields, a second reading, and the resource's stored layout.
#include "about/Aboutzal.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

TEST(GetVersionInfo, OwnResourceYieldsTitleVersionBuildAndCopyright)
{
    TAboutZal about(nullptr);
    EXPECT_EQ(about.GetTitle(), "Zentrik");
    EXPECT_EQ(about.GetVersion(), "2.00");
    EXPECT_EQ(about.GetBuild(), "20");
    EXPECT_EQ(about.GetCopyright(), "\xA9 2001 Halvercot");  // the copyright sign of code page 1252
}

TEST(GetVersionInfo, SecondReadingReplacesTextsSetInBetween)
{
    TAboutZal about(nullptr);
    about.SetTitle("Other");
    about.SetVersion("9.99");
    about.SetBuild("999");
    about.SetCopyright("none");
    // Shows that a setter really took effect. Without this, the checks after the second reading
    // would also pass if the setters did nothing.
    EXPECT_EQ(about.GetTitle(), "Other");
    about.GetVersionInfo();
    EXPECT_EQ(about.GetTitle(), "Zentrik");
    EXPECT_EQ(about.GetVersion(), "2.00");
    EXPECT_EQ(about.GetBuild(), "20");
    EXPECT_EQ(about.GetCopyright(), "\xA9 2001 Halvercot");
}

namespace {

// One node of a VS_VERSIONINFO block: length, value length, type, key, value, children, each
// aligned to 32 bits from the start of the block.
struct VerNode {
    std::wstring Key;
    // Points into the parsed block and is not a copy, so the block must outlive the node.
    const BYTE* Value = nullptr;
    // Counted in bytes for text and binary values alike; ParseNode converts the stored length.
    size_t ValueBytes = 0;
    WORD Type = 0;
    std::vector<VerNode> Children;
};

size_t Align4(size_t offset)
{
    // Rounds up to the next multiple of 4 by adding 3 and clearing the two low bits: 38 becomes
    // 40, and 40 stays 40.
    return (offset + 3) & ~size_t(3);
}

// Reads the node at offset and, by recursion, its children. Offsets count from the start of the
// block at every depth, because the alignment does too. At least 6 bytes must be readable at
// offset; the loop over the children checks this before each call.
VerNode ParseNode(const BYTE* block, size_t offset, size_t limit)
{
    VerNode node;
    WORD length, valueLength;
    memcpy(&length, block + offset, 2);
    memcpy(&valueLength, block + offset + 2, 2);
    memcpy(&node.Type, block + offset + 4, 2);
    // A child that claims more than its parent holds is cut off at the parent's end.
    const size_t end = std::min(offset + length, limit);
    size_t pos = offset + 6;
    while (pos + 1 < end) {
        wchar_t c;
        memcpy(&c, block + pos, 2);
        pos += 2;
        if (c == 0)
            break;
        node.Key += c;
    }
    // The key "VS_VERSION_INFO" takes 32 bytes with its terminator, so it runs from 6 to 38 and
    // the value starts at 40.
    pos = Align4(pos);
    node.Value = block + pos;
    // Text values (type 1) store their length in 16-bit characters, others in bytes: a stored 8
    // means 16 bytes of text.
    node.ValueBytes = node.Type == 1 ? valueLength * 2u : valueLength;
    pos = Align4(pos + node.ValueBytes);
    while (pos + 6 <= end) {
        WORD childLength;
        memcpy(&childLength, block + pos, 2);
        // A zero length would leave pos where it is and the loop would never end.
        if (childLength == 0)
            break;
        node.Children.push_back(ParseNode(block, pos, end));
        // The stored length leaves out the padding behind a child, so the next one is found by
        // aligning again.
        pos = Align4(pos + childLength);
    }
    return node;
}

std::wstring ValueText(const VerNode& n)
{
    std::wstring s(reinterpret_cast<const wchar_t*>(n.Value), n.ValueBytes / 2);
    // Drops the terminator and whatever follows it. Without a terminator find gives npos and the
    // whole value is kept.
    return s.substr(0, s.find(L'\0'));
}

}  // namespace

TEST(VersionResource, StoresTheFixedFieldsOneUkStringTableAndItsTranslation)
{
    // The null module stands for the running executable. The language id is 0x0809, which is the
    // 2057 of the message below.
    HRSRC res = FindResourceExA(nullptr, MAKEINTRESOURCEA(16) /* RT_VERSION */, MAKEINTRESOURCEA(1),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));
    ASSERT_NE(res, nullptr) << "no version resource 1 in language 2057";
    const BYTE* block = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
    const size_t size = SizeofResource(nullptr, res);
    ASSERT_NE(block, nullptr);
    const VerNode root = ParseNode(block, 0, size);
    EXPECT_EQ(root.Key, L"VS_VERSION_INFO");
    // Fatal on mismatch, since the memcpy below takes exactly this many bytes from the value.
    ASSERT_EQ(root.ValueBytes, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, root.Value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
    // Each half packs two 16-bit numbers, the higher one first: 0x00020000 is 2.0 and 0x00000014
    // is 0.20, together 2.0.0.20.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00000014u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00000014u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 4u);
    EXPECT_EQ(fixed.dwFileType, 1u);
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(fixed.dwFileDateMS, 0u);
    EXPECT_EQ(fixed.dwFileDateLS, 0u);

    ASSERT_EQ(root.Children.size(), 2u);
    const VerNode& strings = root.Children[0];
    EXPECT_EQ(strings.Key, L"StringFileInfo");
    ASSERT_EQ(strings.Children.size(), 1u);
    const VerNode& table = strings.Children[0];
    // Language 0x0809 followed by code page 0x04E4, which is 1252: the same pair that the
    // Translation value holds at the end of this test.
    EXPECT_EQ(table.Key, L"080904E4");
    // Compared by index, so the order of the entries is checked as well as their texts.
    const std::pair<std::wstring, std::wstring> expected[] = {
        {L"CompanyName", L"Halvercot"},
        {L"FileDescription", L"Zentrik"},
        {L"FileVersion", L"2.0.0.20"},
        {L"InternalName", L""},
        {L"LegalCopyright", L"\u00A9 2001 Halvercot"},
        {L"LegalTrademarks", L""},
        {L"OriginalFilename", L""},
        {L"ProductName", L"Zentrik"},
        {L"ProductVersion", L"2.0.0.0"},
        {L"Comments", L""},
    };
    ASSERT_EQ(table.Children.size(), std::size(expected));
    for (size_t i = 0; i < table.Children.size(); ++i) {
        EXPECT_EQ(table.Children[i].Key, expected[i].first) << "key " << i;
        EXPECT_EQ(ValueText(table.Children[i]), expected[i].second) << "key " << i;
    }

    const VerNode& vars = root.Children[1];
    EXPECT_EQ(vars.Key, L"VarFileInfo");
    ASSERT_EQ(vars.Children.size(), 1u);
    EXPECT_EQ(vars.Children[0].Key, L"Translation");
    ASSERT_EQ(vars.Children[0].ValueBytes, 4u);
    WORD pair[2];
    memcpy(pair, vars.Children[0].Value, 4);
    EXPECT_EQ(pair[0], 0x0809);
    EXPECT_EQ(pair[1], 1252);
}
