// libFuzzer target: DeriveVersionTexts on arbitrary bytes, each input in a buffer of exactly its size,
// so AddressSanitizer reports any read past the value; both texts must stay within 10 characters.
#include "about/VersionText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VersionTexts texts = DeriveVersionTexts(std::string_view(reinterpret_cast<const char*>(data), size));
    if (texts.Version.size() > 10 || texts.Build.size() > 10)
        std::abort();
    return 0;
}
