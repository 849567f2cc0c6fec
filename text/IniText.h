// How values and key names are kept in INI (profile) files so that every reader finds them again,
// and which paths name an INI file.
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
// when it starts or ends with a blank or is enclosed in a pair of quotes (a reader strips such a pair and keeps what
// lies inside it). False when no reader can give the text back: it holds a CR, LF or zero byte (the file is line-based,
// and the functions take zero-terminated texts), or it is too long.
bool IniValueText(std::string_view text, std::string& stored);
// A key that can be written and found again: not empty, no "=", CR, LF or zero byte, not starting
// with "[" (a section line) or ";" (a comment), no blank at either end.
bool IsIniKeyName(std::string_view name);
// A section name that reads back: the empty text, or one with no "]", CR, LF or zero byte and no
// blank at either end.
bool IsIniSectionName(std::string_view name);

// A path that names neither a drive nor a root ("settings.ini", "sub\\settings.ini"). The profile
// functions look such a name up in the Windows directory (Windows' documentation; Wine 8 does so
// for a name without a backslash), where a standard user cannot write and no one looks.
bool IsRelativePath(std::wstring_view path);
// A path whose last part is the name of a device, which Windows finds in every directory and
// whatever extension follows: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 and the forms with the
// superscript digits 1 to 3, CONIN$, CONOUT$; letter case, blanks before the extension and a colon
// after the name do not matter. A profile write there reports success and keeps nothing.
bool NamesDevice(std::wstring_view path);
