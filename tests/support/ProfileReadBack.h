// Test helper, window-free: what a profile reader gives back for a value an INI file holds.
#pragma once

#include <string>

// Blanks stripped at both ends (Windows strips spaces, tabs and vertical tabs; Wine also form feeds
// and ^Z), then one matching pair of enclosing double or single quotes.
inline std::string ProfileReadBack(std::string v)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; };
    while (!v.empty() && blank(v.front()))
        v.erase(0, 1);
    while (!v.empty() && blank(v.back()))
        v.pop_back();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}
