// ANSI and UTF-16 texts through MultiByteToWideChar and WideCharToMultiByte.
#include "system/WideText.h"

#include <windows.h>

namespace {

// lossy, when given, tells whether a character had no form in the code page.
AnsiString Narrowed(std::wstring_view text, bool* lossy)
{
    if (text.empty())
        return AnsiString();
    const int size = static_cast<int>(text.size());
    // A UTF-8 code page takes no default-character flag; it holds every text anyway.
    BOOL usedDefault = FALSE;
    BOOL* const flag = lossy && GetACP() != CP_UTF8 ? &usedDefault : nullptr;
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, flag);
    AnsiString out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, &out[0], n, nullptr, nullptr);
    if (lossy)
        *lossy = n <= 0 || usedDefault;
    return out;
}

}  // namespace

std::wstring AnsiToWide(std::string_view text)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], n);
    return wide;
}

AnsiString WideToAnsi(std::wstring_view text)
{
    return Narrowed(text, nullptr);
}

bool WideToAnsiExactly(std::wstring_view text, AnsiString& ansi)
{
    bool lossy = false;
    AnsiString out = Narrowed(text, &lossy);
    if (lossy)
        return false;
    ansi = std::move(out);
    return true;
}
