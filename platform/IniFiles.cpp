// INI files over WritePrivateProfileStringW and GetPrivateProfileStringW. What may be written, and
// the texts of numbers and dates, are window-free rules (text/); this unit applies them.
#include "platform/IniFiles.h"

#include "platform/Handles.h"
#include "platform/Regional.h"
#include "platform/RunningModule.h"
#include "platform/WideText.h"
#include "text/IniText.h"
#include "text/NumberText.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace {

bool UsablePath(const std::wstring& path)
{
    return !path.empty() && path.size() < MAX_PATH && path.find_first_of(L"?*") == std::wstring::npos &&
        !NamesDevice(path);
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
// Wine 8 and Wine 10 also read a file anew once its time has changed (the full-disk test passes
// without this call there).
void DropCachedCopy(const std::wstring& path)
{
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

// A list that a profile function fills as texts ending in zeros, the list's end marked by one more;
// a buffer too small makes the function return its size less 2.
template <class Fill>
std::vector<std::wstring> ProfileList(Fill fill)
{
    std::vector<wchar_t> buf(4096);
    DWORD n = 0;
    while ((n = fill(buf.data(), static_cast<DWORD>(buf.size()))) + 2 >= buf.size())
        buf.resize(buf.size() * 2);
    std::vector<std::wstring> texts;
    for (size_t at = 0; at < n; at += texts.back().size() + 1)
        texts.emplace_back(buf.data() + at);
    return texts;
}

// Every section of the file with its entries, as the profile functions read them from the file.
std::vector<IniSectionView> ProfileView(const std::wstring& path)
{
    DropCachedCopy(path);
    std::vector<IniSectionView> view;
    auto section = [&](const std::wstring& name) {
        view.push_back(IniSectionView{name, ProfileList([&](wchar_t* b, DWORD size) {
                                          return GetPrivateProfileSectionW(name.c_str(), b, size, path.c_str());
                                      })});
    };
    section(L"");  // the entries before the first section line, which the list of names leaves out
    for (const std::wstring& name :
         ProfileList([&](wchar_t*b, DWORD size) { return GetPrivateProfileSectionNamesW(b, size, path.c_str()); }))
        section(name);
    return view;
}

// The file's bytes, or none when there is no such file. Raises when it is there but cannot be
// read, since a write could then not be undone.
std::optional<std::string> FileBytes(const std::wstring& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        throw Exception("Unable to read the INI file");
    }
    const TKernelHandle file(h);
    std::string bytes;
    char buf[16384];
    DWORD n = 0;
    do {
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr))
            throw Exception("Unable to read the INI file");
        bytes.append(buf, n);
    } while (n > 0);
    return bytes;
}

// Gives the file the bytes it had (none: no file), over its own blocks, so that a full disk has
// room for them.
void PutBack(const std::wstring& path, const std::optional<std::string>& bytes)
{
    if (!bytes) {
        DeleteFileW(path.c_str());
        return;
    }
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const TKernelHandle file(h);
    DWORD written = 0;
    WriteFile(h, bytes->data(), static_cast<DWORD>(bytes->size()), &written, nullptr);
    SetEndOfFile(h);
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
    AnsiString text;
    if (!ReadEntry(Section, Ident, text))
        return false;
    WriteEntry(Section, Ident, nullptr, nullptr);
    return true;
}

void TIniFile::WriteEntry(const AnsiString& Section, const AnsiString& Ident, const wchar_t* value,
                          const AnsiString* readBack)
{
    const std::optional<std::string> bytes = FileBytes(FFileName);
    const std::vector<IniSectionView> before = ProfileView(FFileName);
    // The callers took the names: they are exact in the code page.
    const bool written =
        WritePrivateProfileStringW(AnsiToWide(Section).c_str(), AnsiToWide(Ident).c_str(), value, FFileName.c_str());
    const std::vector<IniSectionView> after = ProfileView(FFileName);
    AnsiString text;
    const bool found = ReadEntry(Section, Ident, text);
    if (written && ChangesOneEntryAtMost(before, after) && (readBack ? found && text == *readBack : !found))
        return;
    if (FileBytes(FFileName) != bytes)
        PutBack(FFileName, bytes);
    DropCachedCopy(FFileName);
    throw Exception(written ? "The INI file could not hold the entry; it was put back as it was"
                            : "Unable to write to the INI file");
}

bool TIniFile::ReadEntry(const AnsiString& Section, const AnsiString& Ident, AnsiString& text) const
{
    std::wstring section, ident;
    if (!FPathUsable || !IsIniSectionName(Section) || !IsIniKeyName(Ident) || !WideExactly(Section, section) ||
        !WideExactly(Ident, ident))
        return false;
    // GetPrivateProfileStringW hands back the default for a missing key. Two different one-character
    // defaults tell a missing key from an entry that holds one of them. The buffer takes the longest
    // value that a write lets into the file, and its terminating zero, with room to spare.
    static const wchar_t* const probes[] = {L"\x01", L"\x02"};
    std::vector<wchar_t> buf(MaxIniValueLength + 2);
    for (const wchar_t* probe : probes) {
        const DWORD n = GetPrivateProfileStringW(section.c_str(), ident.c_str(), probe, buf.data(),
                                                 static_cast<DWORD>(buf.size()), FFileName.c_str());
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
