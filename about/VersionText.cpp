// Version and build texts from a dotted file version; window-free, tested natively.
#include "about/VersionText.h"

namespace {

constexpr size_t MaxTextLength = 10;

// The part that starts at pos and ends before the next "." or at the end; pos moves past that ".".
std::string_view NextPart(std::string_view value, size_t& pos)
{
    const size_t start = pos;
    while (pos < value.size() && value[pos] != '.')
        ++pos;
    const std::string_view part = value.substr(start, pos - start);
    if (pos < value.size())
        ++pos;
    return part;
}

}  // namespace

VersionTexts DeriveVersionTexts(std::string_view fileVersion)
{
    size_t pos = 0;
    const std::string_view major = NextPart(fileVersion, pos);
    const std::string_view minor = NextPart(fileVersion, pos);
    NextPart(fileVersion, pos);  // the release part never shows
    const std::string_view build = fileVersion.substr(pos);

    VersionTexts texts;
    texts.Version.append(major.substr(0, MaxTextLength));
    texts.Version += '.';
    if (minor.size() == 1)
        texts.Version += '0';
    texts.Version.append(minor.substr(0, MaxTextLength));
    if (texts.Version.size() > MaxTextLength)
        texts.Version.resize(MaxTextLength);
    texts.Build.assign(build.substr(0, MaxTextLength));
    return texts;
}
