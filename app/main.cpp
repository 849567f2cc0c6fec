// Entry point: the application object, its title, the main window and the message loop.
#include "app/Unitmain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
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
