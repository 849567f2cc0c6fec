// Version and build texts from a file version: the table of well-formed values, malformed values,
// and a long randomized run over exactly-sized heap buffers, so the sanitizers catch any over-read.
#include "about/VersionText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace {

// A copy of the text in a heap block of exactly its length, with no terminating zero.
struct ExactBuffer {
    explicit ExactBuffer(std::string_view text) : Size(text.size()), Data(new char[text.size() ? text.size() : 1])
    {
        std::memcpy(Data.get(), text.data(), text.size());
    }
    std::string_view View() const { return std::string_view(Data.get(), Size); }
    size_t Size;
    std::unique_ptr<char[]> Data;
};

struct Case {
    const char* Value;
    const char* Version;
    const char* Build;
};

void ExpectDerived(const Case& c)
{
    const ExactBuffer buf(c.Value);
    const VersionTexts texts = DeriveVersionTexts(buf.View());
    EXPECT_EQ(texts.Version, c.Version) << "value \"" << c.Value << "\"";
    EXPECT_EQ(texts.Build, c.Build) << "value \"" << c.Value << "\"";
}

}  // namespace

TEST(DeriveVersionTexts, WellFormedValues)
{
    const Case cases[] = {
        {"2.0.0.20", "2.00", "20"},
        {"1.5.3.7", "1.05", "7"},
        {"3.12.0.1", "3.12", "1"},
        {"10.1.0.4", "10.01", "4"},
        {"2.0.9.20", "2.00", "20"},  // the release part never shows
        {"1.123.0.0", "1.123", "0"},  // a longer minor part is taken unchanged
        {"1.0.0.12345678901", "1.00", "1234567890"},  // build cut to its first 10 characters
        {"1.0.0.1234567890", "1.00", "1234567890"},
        {"1.2.3.4.5", "1.02", "4.5"},  // the build part runs to the end of the value
    };
    for (const Case& c : cases)
        ExpectDerived(c);
}

TEST(DeriveVersionTexts, MalformedValuesReadEachMissingPartAsEmpty)
{
    const Case cases[] = {
        {"", ".", ""},
        {"7", "7.", ""},
        {"7.", "7.", ""},
        {"7.3", "7.03", ""},
        {"7.3.", "7.03", ""},
        {"7.3.1", "7.03", ""},
        {"7.3.1.", "7.03", ""},
        {"....", ".", "."},
        {".", ".", ""},
        {"..", ".", ""},
        {"...", ".", ""},
        {"1..2.3", "1.", "3"},
        {"123456789012.1.0.1", "1234567890", "1"},  // the version text stays within 10 characters
        {"12345678.12.0.1", "12345678.1", "1"},
        {"1.123456789012345.0.1", "1.12345678", "1"},
    };
    for (const Case& c : cases)
        ExpectDerived(c);
}

TEST(DeriveVersionTexts, NeverReadsPastTheValue)
{
    // A value that stops in the middle of a part, inside a longer block: what follows must not show.
    const std::string block = "2.0.0.2099999";
    const VersionTexts texts = DeriveVersionTexts(std::string_view(block).substr(0, 7));
    EXPECT_EQ(texts.Version, "2.00");
    EXPECT_EQ(texts.Build, "2");
}

TEST(DeriveVersionTexts, RandomValuesStayInBoundsAndWithinTenCharacters)
{
    std::mt19937 rng(20010);
    const std::string alphabet = "0123456789.";
    std::uniform_int_distribution<int> lengthDist(0, 40);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < 300000; ++i) {
        const int length = i % 1000 == 0 ? 5000 : lengthDist(rng);  // now and then a very long part
        std::string value(static_cast<size_t>(length), '\0');
        for (char& c : value)
            c = static_cast<char>(percent(rng) < 90 ? alphabet[pick(rng)] : anyByte(rng));
        const ExactBuffer buf(value);
        const VersionTexts texts = DeriveVersionTexts(buf.View());
        ASSERT_LE(texts.Version.size(), 10u) << value;
        ASSERT_LE(texts.Build.size(), 10u) << value;
        // The build text is the start of what follows the third dot, when there is one.
        size_t pos = 0;
        for (int dots = 0; dots < 3 && pos != std::string::npos; ++dots) {
            pos = value.find('.', pos);
            if (pos != std::string::npos)
                ++pos;
        }
        const std::string expectedBuild = pos == std::string::npos ? "" : value.substr(pos, 10);
        ASSERT_EQ(texts.Build, expectedBuild) << value;
        // The version text starts with the major part.
        const std::string major = value.substr(0, value.find('.'));
        ASSERT_EQ(texts.Version.substr(0, std::min<size_t>(major.size(), 10)), major.substr(0, 10)) << value;
    }
}
