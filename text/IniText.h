// How values and key names are kept in INI (profile) files so that every reader finds them again.
//
// Readers of a profile value strip blanks at both ends (Windows: spaces, tabs and vertical tabs;
// Wine also form feeds and ^Z), then one pair of enclosing double or single quotes; key names are
// matched with blanks at both ends stripped, and a line is a key only up to its first "=".
#pragma once

#include <string>
#include <string_view>

// The longest value the file may hold: Windows' profile functions give longer ones back cut
// (their length wraps at 65,536), and Wine 8 gives longer ones than this back empty.
extern const size_t MaxIniValueLength;

// The value as the file keeps it: the text itself, or the text inside one pair of double quotes
// when it starts or ends with a blank or is enclosed in a pair of quotes (a reader strips such a pair and keeps what lies
// inside it). False when no reader can give the text back: it holds a CR, LF or zero byte (the
// file is line-based, and the functions take zero-terminated texts), or it is too long.
bool IniValueText(std::string_view text, std::string& stored);
// A key that can be written and found again: not empty, no "=", CR, LF or zero byte, not starting
// with "[" (a section line) or ";" (a comment), no blank at either end.
bool IsIniKeyName(std::string_view name);
// A section name that reads back: the empty text, or one with no "]", CR, LF or zero byte and no
// blank at either end.
bool IsIniSectionName(std::string_view name);
