// A second program for the INI-file tests: it uses the settings store (or the file) as another
// process would, while the test watches from its own.
//   store_client write INI ID COUNT SEED GATE: waits for the manual-reset event GATE, then writes
//     COUNT values through the store (irIniOnly) to the keys p<ID>_0 .. p<ID>_24 in turn, printing
//     "ok KEY VALUE" or "no KEY VALUE" for each write's result; a write that fails opens the store
//     again, since a failed INI write closes its half.
//   store_client fill FILE STOP: keeps writing into FILE, a block at a time, until the disk is
//     full and then whatever it frees, until the event STOP is set.
//   store_client hold FILE STOP: holds FILE open for reading (sharing reads and writes, as the
//     profile functions open it) until the event STOP is set.
// Prints "ready" once it holds or has begun to fill; exits with 2 on wrong arguments.
#include "about/Aboutzal.h"

#include <windows.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

HANDLE NamedEvent(const char* name)
{
    return OpenEventA(SYNCHRONIZE, FALSE, name);
}

int Write(const char* ini, const char* id, int count, unsigned seed, const char* gate)
{
    const HANDLE start = NamedEvent(gate);
    if (!start)
        return 2;
    std::mt19937 rng(seed);
    TAboutZal about(nullptr);
    about.Open(ini, "0");
    std::printf("ready\n");
    std::fflush(stdout);
    WaitForSingleObject(start, 60000);
    for (int i = 0; i < count; ++i) {
        const AnsiString key = "p" + std::string(id) + "_" + std::to_string(i % 25);
        const std::string number = std::to_string(rng() % 1000000);  // the draws in this order
        const AnsiString value = "v" + number + std::string(rng() % 40, 'x');
        const bool ok = about.Write(key, value, irIniOnly);
        std::printf("%s %s %s\n", ok ? "ok" : "no", key.c_str(), value.c_str());
        std::fflush(stdout);
        if (!ok)
            about.Open(ini, "0");
    }
    return 0;
}

int Fill(const char* file, const char* stop)
{
    const HANDLE done = NamedEvent(stop);
    const HANDLE h = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (!done || h == INVALID_HANDLE_VALUE)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    // A block a millisecond, so that the disk fills while the test writes, and then every byte
    // that is freed, as soon as it is.
    static const char block[4096] = {};
    while (WaitForSingleObject(done, 1) == WAIT_TIMEOUT) {
        DWORD written = 0;
        for (DWORD size = sizeof block; size > 0; size /= 2)
            if (WriteFile(h, block, size, &written, nullptr) && written == size)
                break;
    }
    CloseHandle(h);
    return 0;
}

int Hold(const char* file, const char* stop)
{
    const HANDLE done = NamedEvent(stop);
    const HANDLE h =
        CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!done || h == INVALID_HANDLE_VALUE)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    WaitForSingleObject(done, 120000);
    CloseHandle(h);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 7)
        return Write(argv[2], argv[3], std::stoi(argv[4]), static_cast<unsigned>(std::stoul(argv[5])), argv[6]);
    if (mode == "fill" && argc == 4)
        return Fill(argv[2], argv[3]);
    if (mode == "hold" && argc == 4)
        return Hold(argv[2], argv[3]);
    std::fprintf(stderr, "usage: store_client write INI ID COUNT SEED GATE | fill FILE STOP | hold FILE STOP\n");
    return 2;
}
