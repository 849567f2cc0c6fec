// Texts between the system's ANSI code page and UTF-16, for the wide-character Windows functions.
#pragma once

#include "system/System.h"

#include <string>
#include <string_view>

std::wstring AnsiToWide(std::string_view text);
// The text in the ANSI code page; characters it cannot hold become the code page's default one.
AnsiString WideToAnsi(std::wstring_view text);
// False, leaving ansi alone, when the code page cannot hold the text exactly.
bool WideToAnsiExactly(std::wstring_view text, AnsiString& ansi);
