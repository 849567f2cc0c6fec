// Test helper: a test takes a key under HKEY_CURRENT_USER over for its life. Whatever the key held
// is moved aside into a backup key first and put back at the end, so the test may create, fill,
// delete or break the key freely, and the user's own values survive it.
#pragma once

#include "system/Registry.h"

#include <windows.h>

#include <string>

class OwnedRegistryKey {
public:
    // The product key of the program's version resource, software\Halvercot\Zentrik.
    static constexpr const char* ProductKey = "software\\Halvercot\\Zentrik";

    explicit OwnedRegistryKey(std::string path) : FPath(std::move(path)), FBackup(BackupOf(FPath))
    {
        DeleteKey(FBackup);
        HKEY raw = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, FPath.c_str(), 0, KEY_READ, &raw) == ERROR_SUCCESS) {
            const TRegKey existing(raw);
            const TRegKey backup = CreateKey(FBackup);
            FExisted = backup && RegCopyTreeA(existing.Get(), nullptr, backup.Get()) == ERROR_SUCCESS;
        }
        DeleteKey(FPath);
    }
    OwnedRegistryKey(const OwnedRegistryKey&) = delete;
    OwnedRegistryKey& operator=(const OwnedRegistryKey&) = delete;

    ~OwnedRegistryKey()
    {
        DeleteKey(FPath);
        if (FExisted) {
            HKEY raw = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, FBackup.c_str(), 0, KEY_READ, &raw) == ERROR_SUCCESS) {
                const TRegKey backup(raw);
                const TRegKey restored = CreateKey(FPath);
                if (restored)
                    RegCopyTreeA(backup.Get(), nullptr, restored.Get());
            }
        }
        DeleteKey(FBackup);
        RegDeleteKeyA(HKEY_CURRENT_USER, "software\\ZentrikTestBackup");  // only when empty
    }

    const std::string& Path() const { return FPath; }

    // The key and everything below it go; a missing key is fine.
    static void DeleteKey(const std::string& path)
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
    }

    // Opens the key for full access, creating it (non-volatile) when missing; empty on failure.
    static TRegKey CreateKey(const std::string& path)
    {
        HKEY raw = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &raw, nullptr) != ERROR_SUCCESS)
            return TRegKey();
        return TRegKey(raw);
    }

private:
    // One backup key per process and path, so that two owned keys never share one.
    static std::string BackupOf(std::string path)
    {
        for (char& c : path)
            if (c == '\\')
                c = '_';
        return "software\\ZentrikTestBackup\\" + std::to_string(GetCurrentProcessId()) + "_" + path;
    }

    std::string FPath;
    std::string FBackup;
    bool FExisted = false;
};
