// INI files over WritePrivateProfileStringW and GetPrivateProfileStringW. What may be written, and
// the texts of numbers and dates, are window-free rules (text/); this unit applies them.
#include "system/IniFiles.h"

#include "system/Handle.h"
#include "system/Regional.h"
#include "system/RunningModule.h"
#include "system/WideText.h"
#include "text/IniText.h"
#include "text/NumberText.h"

#include <windows.h>

#include <aclapi.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// A write is taken only when the disk has this much room left after it (see CutShortByAFullDisk).
constexpr unsigned long long RoomAfterAWrite = 4096;
// How long a write or read waits for another process's write to the same file.
constexpr DWORD LockWait = 10000;
// How long a write tries again to replace a file that another program holds open.
constexpr ULONGLONG MoveRetryTime = 100;
// The copy a write makes beside the file, named after it.
const wchar_t CopySuffix[] = L".~tmp";

bool UsablePath(const std::wstring& path)
{
    return !path.empty() && path.size() + std::size(CopySuffix) - 1 < MAX_PATH &&
        path.find_first_of(L"?*") == std::wstring::npos && !NamesDevice(path);
}

// The ANSI text as the profile functions will see it, when the code page gives it back unchanged.
bool WideExactly(const AnsiString& text, std::wstring& wide)
{
    wide = AnsiToWide(text);
    AnsiString back;
    return WideToAnsiExactly(wide, back) && back == text;
}

// Drops any copy of the file that the profile functions keep, so that the next call reads the file
// itself: a write with no section, key and value is Windows' documented flush (it returns FALSE).
// Wine reads a file anew once its time stamp has changed; a file that another process replaced
// may keep the stamp it had, within the stamp's resolution.
void DropCachedCopy(const std::wstring& path)
{
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

// The profile functions report success for a write that a full disk cut short: Wine writes the
// whole file anew, section by section, and keeps going when a write fails. Such a write leaves
// the disk full and, under Wine, the error behind it; the copy is taken only when neither holds.
bool CutShortByAFullDisk(const std::wstring& path, DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return true;
    const std::wstring dir = path.substr(0, path.find_last_of(L'\\') + 1);
    ULARGE_INTEGER available;
    return !GetDiskFreeSpaceExW(dir.c_str(), &available, nullptr, nullptr) || available.QuadPart < RoomAfterAWrite;
}

// The lock every user of this class takes for one INI file, in every process: a mutex named
// after the file's full path in capitals (file names do not differ by case), hashed to fit a
// name. Another spelling of the same file (a short 8.3 name, a link) has another lock.
TKernelHandle FileLock(const std::wstring& path)
{
    std::wstring full(MAX_PATH * 2, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr));
    std::wstring upper(full.size(), L'\0');
    if (!full.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.c_str(), static_cast<int>(full.size()), &upper[0],
                      static_cast<int>(upper.size()), nullptr, nullptr, 0);
    unsigned long long hash = 14695981039346656037ull;  // FNV-1a
    for (const wchar_t c : upper)
        hash = (hash ^ static_cast<unsigned>(c)) * 1099511628211ull;
    wchar_t name[64];
    swprintf(name, 64, L"Local\\Zentrik.IniFile.%016llx", hash);
    return TKernelHandle(CreateMutexW(nullptr, FALSE, name));
}

// Holds a file's lock for its lifetime. A mutex whose holder died is taken as it is: the file is
// whole whenever a writer dies, since it is only ever replaced whole. Raises when the lock is
// not had within LockWait.
class TLockScope {
public:
    explicit TLockScope(const TKernelHandle& lock) : FLock(lock.Get())
    {
        const DWORD got = FLock ? WaitForSingleObject(FLock, LockWait) : WAIT_FAILED;
        if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED)
            throw Exception("The INI file's lock could not be had");
    }
    ~TLockScope() { ReleaseMutex(FLock); }
    TLockScope(const TLockScope&) = delete;
    TLockScope& operator=(const TLockScope&) = delete;

private:
    HANDLE FLock;
};

// The file, opened as the profile functions open it for writing; none when it does not exist.
// Raises when it is there but cannot be opened so: the profile functions would fail on it too.
std::optional<TKernelHandle> OpenForWriting(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        return TKernelHandle(h);
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    throw Exception("Unable to write to the INI file");
}

// Whether the profile functions read the file as text: a UTF-16 file with its byte-order mark
// (FF FE), or one with no zero byte. They take what lies beyond a zero byte on a line for nothing
// (a UTF-16 file without the mark, binary data), and their write of such a file would keep only
// what they read. False also when the file cannot be read.
bool ReadAsText(HANDLE file)
{
    char buf[65536];
    DWORD n = 0;
    bool first = true;
    do {
        if (!ReadFile(file, buf, sizeof buf, &n, nullptr))
            return false;
        if (first && n >= 2 && buf[0] == '\xFF' && buf[1] == '\xFE')
            return true;
        first = false;
        if (std::memchr(buf, 0, n))
            return false;
    } while (n > 0);
    return true;
}

void RemoveFile(const std::wstring& path)
{
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// Gives the copy the file's attributes and access list, which the move does not keep: the
// moved file is the copy, with its own. False when they could not be given.
bool TakeOverAttributesAndAccess(const std::wstring& file, const std::wstring& copy)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              &sd) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    const SECURITY_INFORMATION which = DACL_SECURITY_INFORMATION |
        (control & SE_DACL_PROTECTED ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    std::wstring name = copy;
    const bool given =
        SetNamedSecurityInfoW(&name[0], SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(sd);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return given && attributes != INVALID_FILE_ATTRIBUTES && SetFileAttributesW(copy.c_str(), attributes);
}

// Replaces the file with the copy in one step. A file that another program has open cannot be
// replaced (Windows: unless it shares deleting; Wine: not at all); one that only reads it with the
// profile functions holds it for a moment, so the move is tried again for a while.
bool MoveOver(const std::wstring& copy, const std::wstring& file)
{
    const ULONGLONG end = GetTickCount64() + MoveRetryTime;
    for (;;) {
        if (MoveFileExW(copy.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || GetTickCount64() > end)
            return false;
        Sleep(1);
    }
}

bool FlushToDisk(const std::wstring& path)
{
    const HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const TKernelHandle file(h);
    return FlushFileBuffers(h);
}

}  // namespace

TIniFile::TIniFile(const AnsiString& FileName) : TIniFile(AnsiToWide(FileName))
{
    std::wstring exact;
    FPathUsable = FPathUsable && WideExactly(FileName, exact);
}

TIniFile::TIniFile(std::wstring FileName)
    : FFileName(IniFilePath(std::move(FileName))), FPathUsable(UsablePath(FFileName))
{
    if (FPathUsable)
        FLock = FileLock(FFileName);
}

bool TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    if (!FPathUsable)
        throw Exception("The profile functions cannot use this INI path");
    std::string stored;
    std::wstring section, ident, value;
    if (!IsIniSectionName(Section) || !IsIniKeyName(Ident) || !IniValueText(Value, stored) ||
        !WideExactly(Section, section) || !WideExactly(Ident, ident) || !WideExactly(stored, value))
        return false;
    WriteEntry(Section, Ident, value.c_str(), &Value);
    return true;
}

bool TIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value)
{
    return WriteString(Section, Ident, std::to_string(Value));
}

bool TIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value)
{
    return WriteString(Section, Ident, Value ? "1" : "0");
}

bool TIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value)
{
    std::string text;
    return StoredFloatText(Value, UserDecimalSeparator(), text) && WriteString(Section, Ident, text);
}

bool TIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, float Value)
{
    std::string text;
    return StoredSingleText(Value, UserDecimalSeparator(), text) && WriteString(Section, Ident, text);
}

bool TIniFile::WriteDateText(const AnsiString& Section, const AnsiString& Ident, TDateTime Value, DateTextKind kind)
{
    std::string text;
    return StoredDateText(Value.Val, kind, UserRegionalSettings(), text) && WriteString(Section, Ident, text);
}

bool TIniFile::WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    return WriteDateText(Section, Ident, Value, DateTextKind::DateTime);
}

bool TIniFile::WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    return WriteDateText(Section, Ident, Value, DateTextKind::Date);
}

bool TIniFile::WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    return WriteDateText(Section, Ident, Value, DateTextKind::Time);
}

bool TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    if (!FPathUsable)
        throw Exception("The profile functions cannot use this INI path");
    // One lock for the look and the removal (the mutex is taken again by the same thread).
    const TLockScope locked(FLock);
    AnsiString text;
    DropCachedCopy(FFileName);
    if (!ReadEntryIn(FFileName, Section, Ident, text))
        return false;
    WriteEntry(Section, Ident, nullptr, nullptr);
    return true;
}

void TIniFile::WriteEntry(const AnsiString& Section, const AnsiString& Ident, const wchar_t* value,
                          const AnsiString* readBack)
{
    const TLockScope locked(FLock);
    const std::wstring copy = FFileName + CopySuffix;
    RemoveFile(copy);  // one a writer left when it was killed
    // The callers took the names: they are exact in the code page.
    const std::wstring section = AnsiToWide(Section);
    const std::wstring ident = AnsiToWide(Ident);
    bool exists = false;
    if (const std::optional<TKernelHandle> file = OpenForWriting(FFileName)) {
        exists = true;
        if (!ReadAsText(file->Get()))
            throw Exception("The profile functions cannot read the INI file; it is as it was");
    }
    // Copied once that handle is closed: where CopyFileW opens its source sharing no write access,
    // as Windows may (Wine's shares it), the copy would fail while a handle for writing is open.
    if (exists && !CopyFileW(FFileName.c_str(), copy.c_str(), FALSE)) {
        RemoveFile(copy);
        throw Exception("Unable to copy the INI file");
    }
    bool taken = false;
    try {
        SetLastError(ERROR_SUCCESS);
        const bool written = WritePrivateProfileStringW(section.c_str(), ident.c_str(), value, copy.c_str());
        const DWORD error = GetLastError();
        DropCachedCopy(copy);
        AnsiString text;
        const bool found = ReadEntryIn(copy, Section, Ident, text);
        taken = written && !CutShortByAFullDisk(copy, error) && (readBack ? found && text == *readBack : !found);
        // Removing a key from a file that does not exist makes no file.
        const bool made = GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (taken && made)
            taken = (!exists || TakeOverAttributesAndAccess(FFileName, copy)) && FlushToDisk(copy) &&
                MoveOver(copy, FFileName);
    } catch (...) {
        RemoveFile(copy);
        DropCachedCopy(copy);
        throw;
    }
    RemoveFile(copy);
    DropCachedCopy(copy);
    if (!taken)
        throw Exception("Unable to write to the INI file; it is as it was");
}

bool TIniFile::ReadEntry(const AnsiString& Section, const AnsiString& Ident, AnsiString& text) const
{
    if (!FPathUsable || !IsIniSectionName(Section) || !IsIniKeyName(Ident))
        return false;
    try {
        const TLockScope locked(FLock);
        // Another process may have replaced the file within the time stamp's resolution.
        DropCachedCopy(FFileName);
        return ReadEntryIn(FFileName, Section, Ident, text);
    } catch (const Exception&) {
        return false;  // the lock was not had: read as missing
    }
}

bool TIniFile::ReadEntryIn(const std::wstring& path, const AnsiString& Section, const AnsiString& Ident,
                           AnsiString& text)
{
    std::wstring section, ident;
    if (!IsIniSectionName(Section) || !IsIniKeyName(Ident) || !WideExactly(Section, section) ||
        !WideExactly(Ident, ident))
        return false;
    // GetPrivateProfileStringW hands back the default for a missing key. Two different one-character
    // defaults tell a missing key from an entry that holds one of them. The buffer takes the longest
    // value that a write lets into the file, and its terminating zero, with room to spare.
    static const wchar_t* const probes[] = {L"\x01", L"\x02"};
    std::vector<wchar_t> buf(MaxIniValueLength + 2);
    for (const wchar_t* probe : probes) {
        const DWORD n = GetPrivateProfileStringW(section.c_str(), ident.c_str(), probe, buf.data(),
                                                 static_cast<DWORD>(buf.size()), path.c_str());
        if (n != 1 || buf[0] != probe[0]) {
            // A character the code page cannot hold (in a Unicode file another program wrote) gives
            // its nearest form, as the ANSI profile functions would.
            text = WideToAnsi(std::wstring_view(buf.data(), n));
            return true;
        }
    }
    return false;
}

bool TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, AnsiString& Value) const
{
    return ReadEntry(Section, Ident, Value);
}

bool TIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int& Value) const
{
    AnsiString text;
    return ReadEntry(Section, Ident, text) && ParseIntegerText(text, Value);
}

bool TIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool& Value) const
{
    int number = 0;
    if (!ReadInteger(Section, Ident, number))
        return false;
    Value = number != 0;
    return true;
}

bool TIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident, double& Value) const
{
    AnsiString text;
    return ReadEntry(Section, Ident, text) && ParseFloatText(text, UserDecimalSeparator(), Value);
}

bool TIniFile::ReadDateText(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value,
                            DateTextKind kind) const
{
    AnsiString text;
    return ReadEntry(Section, Ident, text) && ParseDateText(text, kind, UserRegionalSettings(), Value.Val);
}

bool TIniFile::ReadDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const
{
    return ReadDateText(Section, Ident, Value, DateTextKind::DateTime);
}

bool TIniFile::ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const
{
    return ReadDateText(Section, Ident, Value, DateTextKind::Date);
}

bool TIniFile::ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const
{
    return ReadDateText(Section, Ident, Value, DateTextKind::Time);
}

std::wstring IniFilePath(std::wstring path)
{
    return !path.empty() && IsRelativePath(path) ? RunningModuleDirectory() + path : path;
}

void ClearReadOnlyAttribute(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}
