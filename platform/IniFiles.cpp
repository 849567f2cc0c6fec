// INI files over WritePrivateProfileStringW and GetPrivateProfileStringW. What may be written, and
// the texts of numbers and dates, are window-free rules (text/); this unit applies them.
#include "platform/IniFiles.h"

#include "platform/Regional.h"
#include "platform/RunningModule.h"
#include "platform/WideText.h"
#include "text/IniText.h"
#include "text/NumberText.h"

#include <windows.h>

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
    if (!WritePrivateProfileStringW(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
        throw Exception("Unable to write to the INI file");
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
    // ReadEntry took the names: they are exact in the code page.
    if (!WritePrivateProfileStringW(AnsiToWide(Section).c_str(), AnsiToWide(Ident).c_str(), nullptr,
                                    FFileName.c_str()))
        throw Exception("Unable to write to the INI file");
    return true;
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
