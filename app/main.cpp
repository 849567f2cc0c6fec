// Entry point: the application object, its title, the main window and the message loop.
#include "app/Unitmain.h"
#include "platform/SystemLibrary.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything can load a DLL: no DLL is ever taken from the program's own folder.
    LoadLibrariesFromSystemFolderOnly();
    try {
        Application->Initialize();
        Application->SetTitle(StartupTitle);
        Application->CreateForm(FormMain);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
