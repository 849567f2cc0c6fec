// Values and key names as INI files keep them, and the paths that name them; window-free, tested
// natively.
#include "text/IniText.h"

namespace {

// What some reader strips from the ends of a value or key.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

bool HasBlankEnd(std::string_view s)
{
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool HasLineBreakOrZero(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

}  // namespace

// Measured under Wine 8: values of up to 32,766 characters read back whole, longer ones as empty.
const size_t MaxIniValueLength = 32766;

bool IniValueText(std::string_view text, std::string& stored)
{
    if (HasLineBreakOrZero(text))
        return false;
    // Quoting is only needed where a reader would change the text; every other text stays as it
    // is, so files read by older readers look the same.
    const bool enclosed = text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
    const bool quote = enclosed || HasBlankEnd(text);
    const size_t length = text.size() + (quote ? 2 : 0);
    if (length > MaxIniValueLength)
        return false;
    stored.assign(quote ? "\"" : "");
    stored.append(text);
    if (quote)
        stored += '"';
    return true;
}

bool IsIniKeyName(std::string_view name)
{
    return !name.empty() && name.find('=') == name.npos && !HasLineBreakOrZero(name) && name.front() != '[' &&
        name.front() != ';' && !HasBlankEnd(name);
}

bool IsIniSectionName(std::string_view name)
{
    return name.empty() || (name.find(']') == name.npos && !HasLineBreakOrZero(name) && !HasBlankEnd(name));
}

bool IsRelativePath(std::wstring_view path)
{
    const bool rooted = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
    const bool drive = path.size() >= 2 && path[1] == L':';
    return !rooted && !drive;
}

bool NamesDevice(std::wstring_view path)
{
    std::wstring_view name = path.substr(path.find_last_of(L"\\/") + 1);  // npos + 1 is 0
    name = name.substr(0, name.find_first_of(L".:"));
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);
    std::wstring upper;
    for (const wchar_t c : name)
        upper += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices)
        if (upper == device)
            return true;
    // COM and LPT with a digit 1 to 9, or a superscript one, two or three.
    return upper.size() == 4 && (upper.compare(0, 3, L"COM") == 0 || upper.compare(0, 3, L"LPT") == 0) &&
        ((upper[3] >= L'1' && upper[3] <= L'9') || upper[3] == L'\u00B9' || upper[3] == L'\u00B2' ||
         upper[3] == L'\u00B3');
}
