// The one loader of DLLs by name: LoadLibraryExW restricted to the system folder.
#include "platform/SystemLibrary.h"

void LoadLibrariesFromSystemFolderOnly()
{
    // Windows 8 on, and Windows 7 with update KB2533623, which also brought the search flag the
    // loader below uses: where the flag is unknown kernel32 cannot be loaded so either.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    if (const auto set = SystemLibraryFunction<SetDirectories>(L"kernel32.dll", "SetDefaultDllDirectories"))
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const wchar_t* library)
{
    return LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* SystemLibraryFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadSystemLibrary(library);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}
