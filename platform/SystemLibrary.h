// DLLs loaded by name from the system folder alone. A DLL that is not one of Windows' known DLLs
// is otherwise looked for in the program's own folder first, so that a file of that name placed
// beside the executable (a downloads folder) would run its code inside the program.
#pragma once

#include <windows.h>

// Makes the system folder the only place every later load of a DLL by name searches, the loads
// that Windows' own DLLs make for the program included (SetDefaultDllDirectories). Called first
// thing at start-up; does nothing where the system lacks the call.
void LoadLibrariesFromSystemFolderOnly();

// The system DLL of that name ("winmm.dll"), loaded from the system folder and never from
// anywhere else (LoadLibraryExW with LOAD_LIBRARY_SEARCH_SYSTEM32); nullptr where it cannot be
// loaded so. It stays loaded for the life of the process, so what is found in it stays valid.
HMODULE LoadSystemLibrary(const wchar_t* library);

// The function of that name exported by the system DLL loaded as LoadSystemLibrary loads it;
// nullptr where the DLL or the function is missing, so that the caller goes on without it.
void* SystemLibraryFunction(const wchar_t* library, const char* name);

template <class F>
F SystemLibraryFunction(const wchar_t* library, const char* name)
{
    return reinterpret_cast<F>(SystemLibraryFunction(library, name));
}
