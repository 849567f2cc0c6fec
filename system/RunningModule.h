// The running program's own file: its full path, and the string values of its version resource
// read from the loaded module, so that neither depends on a path the ANSI code page can hold.
#pragma once

#include "system/System.h"

#include <string>

// The full path of the running executable, of any length.
std::wstring RunningModulePath();
// The directory part of RunningModulePath, up to and including its last backslash.
std::wstring RunningModuleDirectory();

// The value stored under key in string table 080904E4 of the running program's version resource,
// in the ANSI code page; false, leaving value alone, when there is no such resource, table or key.
// Table keys are matched without regard to letter case, as the version functions match them.
bool ReadVersionString(const char* key, AnsiString& value);
