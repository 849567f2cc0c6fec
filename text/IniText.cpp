// Values and key names as INI files keep them; window-free, tested natively.
#include "text/IniText.h"

namespace {

// What some reader strips from the ends of a value or key.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

bool HasBlankEnd(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasLineBreakOrZero(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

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
