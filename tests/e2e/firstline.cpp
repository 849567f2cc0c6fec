// Test program: imports what zentrik.exe imports and ends at its first line, so that any DLL
// loaded while it runs was loaded by the system before the program could do anything.
//   firstline
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Referenced, never called: each is an import from one of the program's DLLs.
    static void* volatile imports[] = {
        reinterpret_cast<void*>(&GetDC),       reinterpret_cast<void*>(&BitBlt),
        reinterpret_cast<void*>(&RegCloseKey), reinterpret_cast<void*>(&ShellExecuteW),
        reinterpret_cast<void*>(&std::printf),
    };
    for (void* f : imports)
        if (!f)
            return 1;
    return 0;
}
