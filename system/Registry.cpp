// The registry object over RegOpenKeyExA, RegCreateKeyExA, RegSetValueExA and RegQueryValueExA.
#include "system/Registry.h"

#include <cstring>
#include <vector>

namespace {

// The longest value name the registry takes, in characters.
constexpr size_t MaxValueName = 16383;

// A name the ANSI functions pass whole: they end it at its first zero byte.
bool WholeName(const AnsiString& name)
{
    return name.find('\0') == AnsiString::npos;
}

}  // namespace

HKEY TRegistry::BaseFor(const AnsiString& Key, AnsiString& subKey) const
{
    subKey = Key;
    const bool absolute = !subKey.empty() && subKey.front() == '\\';
    if (absolute)
        subKey.erase(0, 1);
    if (!subKey.empty() && subKey.back() == '\\')
        subKey.pop_back();
    return absolute || !FCurrentKey ? FRootKey : FCurrentKey.Get();
}

bool TRegistry::OpenExisting(const AnsiString& Key, REGSAM access, HKEY& key) const
{
    AnsiString sub;
    const HKEY base = BaseFor(Key, sub);
    return RegOpenKeyExA(base, sub.c_str(), 0, access, &key) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const AnsiString& Key) const
{
    HKEY key = nullptr;
    if (!OpenExisting(Key, KEY_ALL_ACCESS, key) && !OpenExisting(Key, KEY_READ, key))
        return false;
    TRegKey probe(key);
    return true;
}

bool TRegistry::OpenKey(const AnsiString& Key, bool CanCreate)
{
    HKEY key = nullptr;
    if (CanCreate) {
        AnsiString sub;
        const HKEY base = BaseFor(Key, sub);
        if (RegCreateKeyExA(base, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
    } else if (!OpenExisting(Key, KEY_ALL_ACCESS, key)) {
        return false;
    }
    FCurrentKey = TRegKey(key);
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& Key)
{
    HKEY key = nullptr;
    if (!OpenExisting(Key, KEY_READ, key))
        return false;
    FCurrentKey = TRegKey(key);
    FReadOnly = true;
    return true;
}

bool TRegistry::ValueExists(const AnsiString& Name) const
{
    return FCurrentKey && WholeName(Name) &&
        RegQueryValueExA(FCurrentKey.Get(), Name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

HKEY TRegistry::Current() const
{
    if (!FCurrentKey)
        throw Exception("No registry key is open");
    return FCurrentKey.Get();
}

bool TRegistry::WriteData(const AnsiString& Name, DWORD type, const void* data, DWORD size)
{
    const HKEY key = Current();
    if (FReadOnly || !WholeName(Name) || Name.size() > MaxValueName)
        return false;
    if (RegSetValueExA(key, Name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        throw Exception("Failed to set data for '" + Name + "'");
    return true;
}

void TRegistry::ReadExact(const AnsiString& Name, DWORD type, void* data, DWORD size) const
{
    if (!WholeName(Name))
        throw Exception("Invalid value name");
    DWORD actualType = 0, actualSize = size;
    const LONG rc =
        RegQueryValueExA(Current(), Name.c_str(), nullptr, &actualType, static_cast<BYTE*>(data), &actualSize);
    if (rc != ERROR_SUCCESS || actualType != type || actualSize != size)
        throw Exception("Invalid data type for '" + Name + "'");
}

bool TRegistry::WriteBool(const AnsiString& Name, bool Value)
{
    return WriteInteger(Name, Value ? 1 : 0);
}

bool TRegistry::WriteInteger(const AnsiString& Name, int Value)
{
    const DWORD data = static_cast<DWORD>(Value);
    return WriteData(Name, REG_DWORD, &data, sizeof data);
}

bool TRegistry::WriteFloat(const AnsiString& Name, double Value)
{
    // x86-64 keeps doubles least significant byte first, the form the value is stored in.
    return WriteData(Name, REG_BINARY, &Value, sizeof Value);
}

bool TRegistry::WriteString(const AnsiString& Name, const AnsiString& Value)
{
    // A reader ends the text at its first zero byte, so a text holding one would come back cut.
    if (Value.find('\0') != AnsiString::npos)
        return false;
    return WriteData(Name, REG_SZ, Value.c_str(), static_cast<DWORD>(Value.size() + 1));
}

bool TRegistry::WriteDateTime(const AnsiString& Name, TDateTime Value)
{
    return WriteFloat(Name, Value.Val);
}
bool TRegistry::WriteDate(const AnsiString& Name, TDateTime Value)
{
    return WriteFloat(Name, Value.Val);
}
bool TRegistry::WriteTime(const AnsiString& Name, TDateTime Value)
{
    return WriteFloat(Name, Value.Val);
}

bool TRegistry::ReadBool(const AnsiString& Name) const
{
    return ReadInteger(Name) != 0;
}

int TRegistry::ReadInteger(const AnsiString& Name) const
{
    DWORD data = 0;
    ReadExact(Name, REG_DWORD, &data, sizeof data);
    return static_cast<int>(data);
}

double TRegistry::ReadFloat(const AnsiString& Name) const
{
    double data = 0;
    ReadExact(Name, REG_BINARY, &data, sizeof data);
    return data;
}

AnsiString TRegistry::ReadString(const AnsiString& Name) const
{
    const HKEY key = Current();
    if (!WholeName(Name))
        throw Exception("Invalid value name");
    std::vector<char> buf(256);
    for (;;) {
        DWORD type = 0, size = static_cast<DWORD>(buf.size());
        const LONG rc = RegQueryValueExA(key, Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
        if (rc == ERROR_MORE_DATA) {
            buf.resize(size > buf.size() ? size : buf.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            throw Exception("Invalid data type for '" + Name + "'");
        return AnsiString(buf.data(), strnlen(buf.data(), size));
    }
}

TDateTime TRegistry::ReadDateTime(const AnsiString& Name) const
{
    return TDateTime(ReadFloat(Name));
}
TDateTime TRegistry::ReadDate(const AnsiString& Name) const
{
    return TDateTime(ReadFloat(Name));
}
TDateTime TRegistry::ReadTime(const AnsiString& Name) const
{
    return TDateTime(ReadFloat(Name));
}
