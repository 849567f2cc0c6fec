// A DLL planted beside the program under the name of a system DLL (msimg32, oleacc, winmm,
// uxtheme, dwmapi, version): when any process loads it, it writes NAME.dll.loaded beside itself, holding
// the path of the process's executable.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t marker[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameW(self, marker, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return TRUE;
    // Named as the loader spelled it ("MSIMG32.dll" for an import): the marker is in lower case.
    CharLowerW(marker);
    lstrcatW(marker, L".loaded");
    char exe[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, exe, length, &written, nullptr);
        CloseHandle(file);
    }
    return TRUE;
}
