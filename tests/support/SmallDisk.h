// Test helper: the small disk that ctest mounts for the full-disk tests (tests/support/small_disk.sh,
// as root), as Wine names it through drive Z:, the Unix root, and filling it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

// The disk's directory, or the empty text where none is mounted (ZENTRIK_SMALL_DISK unset, or a
// directory larger than 1 MiB).
inline std::string SmallDisk()
{
    char buf[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("ZENTRIK_SMALL_DISK", buf, sizeof buf);
    if (n == 0 || n >= sizeof buf)
        return std::string();
    std::string dir = "Z:" + std::string(buf, n);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    ULARGE_INTEGER available, total;
    if (!GetDiskFreeSpaceExA(dir.c_str(), &available, &total, nullptr) || total.QuadPart > 1024 * 1024)
        return std::string();
    return dir;
}

// Writes into the file until the disk takes no more (blocks of 4096 bytes, then ever smaller
// ones), then frees room bytes of it again.
inline void FillDisk(const std::string& file, LONGLONG room = 0)
{
    const HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    static const char block[4096] = {};
    for (DWORD size = sizeof block; size > 0;) {
        DWORD written = 0;
        if (!WriteFile(h, block, size, &written, nullptr) || written < size)
            size /= 2;
    }
    LARGE_INTEGER end;
    GetFileSizeEx(h, &end);
    end.QuadPart = std::max<LONGLONG>(0, end.QuadPart - room);
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
}
