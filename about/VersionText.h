// The version text and build text that the about box shows, derived from a dotted file version.
#pragma once

#include <string>
#include <string_view>

struct VersionTexts {
    std::string Version;  // major, ".", minor padded to two digits: "2.00"; at most 10 characters
    std::string Build;  // the fourth part: "20"; at most 10 characters
};

// From a FileVersion value A.B.C.D: Version is A "." B with a single-character B given a leading "0",
// Build is D (everything after the third ".") cut to 10 characters; C never shows. A value of
// another form reads each missing part as empty ("7" gives "7." and no build). Reads no character
// outside fileVersion.
VersionTexts DeriveVersionTexts(std::string_view fileVersion);
