// Test helper: a probe built beside the tests (accprobe, msgprobe) run in a process of its own, its
// output going to a file; messages keep flowing here while the test waits for it, since what it asks
// comes in through them.
#pragma once

#include "support/WaitFor.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

class ProbeProcess {
public:
    ProbeProcess(const std::string& exeName, const std::string& arguments)
    {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string exe = path;
        exe = exe.substr(0, exe.find_last_of('\\') + 1) + exeName;
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        char file[MAX_PATH];
        GetTempFileNameA(dir, "prb", 0, file);
        FOutput = file;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE out =
            CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out;
        si.hStdError = out;
        std::string command = "\"" + exe + "\" " + arguments;
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            FProcess = pi.hProcess;
            CloseHandle(pi.hThread);
        }
        CloseHandle(out);
    }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    ~ProbeProcess()
    {
        if (FProcess) {
            if (!Ended())
                TerminateProcess(FProcess, 1);
            CloseHandle(FProcess);
        }
        DeleteFileA(FOutput.c_str());
    }

    bool Started() const { return FProcess != nullptr; }
    bool Ended() const { return FProcess && WaitForSingleObject(FProcess, 0) == WAIT_OBJECT_0; }
    // Waits for the probe to end; its exit code, or -1 when it did not end in time.
    int Finish(std::chrono::milliseconds deadline = std::chrono::seconds(60))
    {
        if (!FProcess || !WaitFor([&] { return Ended(); }, deadline))
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(FProcess, &code);
        return int(code);
    }
    std::vector<std::string> Lines() const
    {
        std::ifstream in(FOutput);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    bool Printed(const std::string& line) const
    {
        const std::vector<std::string> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

private:
    HANDLE FProcess = nullptr;
    std::string FOutput;
};
