// The registry object: one current key under a root key.
#pragma once

#include "system/Classes.h"
#include "system/Handle.h"
#include "system/System.h"

#include <windows.h>

// Key paths that start with a backslash start at the root key; others at the current key when one is
// open, else at the root key. Writes return true when the value is set, and false, changing nothing,
// when it could not be read back as it was: a name with a zero byte or longer than a value name may
// be (16,383 characters), or a text with a zero byte; and on a key opened for reading only, which is
// no fault of the store but the key's access list. Writes and reads raise Exception when they
// fail, when no key is open, and (reads) when the value is missing or of another type or size than
// its form allows:
// integers and booleans REG_DWORD; floats and date-times REG_BINARY of exactly 8 bytes, the IEEE 754
// double least significant byte first; texts REG_SZ, read also from REG_EXPAND_SZ without expansion.
class TRegistry : public TObject {
public:
    TRegistry() = default;  // HKEY_CURRENT_USER, no key open

    // True when the key can be opened, for full access or for reading; nothing stays open.
    bool KeyExists(const AnsiString& Key) const;
    // Opens the key for full access, creating it and missing keys above it when CanCreate;
    // it becomes the current key. False when it could not be opened.
    bool OpenKey(const AnsiString& Key, bool CanCreate);
    // Opens an existing key for reading only (a key whose access list lets the user read it and no
    // more); it becomes the current key, and writes to it return false. False when it could not be
    // opened.
    bool OpenKeyReadOnly(const AnsiString& Key);
    // Closes the current key; the registry is not forced to disk.
    void CloseKey()
    {
        FCurrentKey.Reset();
        FReadOnly = false;
    }
    bool ValueExists(const AnsiString& Name) const;

    bool WriteBool(const AnsiString& Name, bool Value);
    bool WriteInteger(const AnsiString& Name, int Value);
    bool WriteFloat(const AnsiString& Name, double Value);
    bool WriteString(const AnsiString& Name, const AnsiString& Value);
    bool WriteDateTime(const AnsiString& Name, TDateTime Value);
    bool WriteDate(const AnsiString& Name, TDateTime Value);
    bool WriteTime(const AnsiString& Name, TDateTime Value);

    bool ReadBool(const AnsiString& Name) const;
    int ReadInteger(const AnsiString& Name) const;
    double ReadFloat(const AnsiString& Name) const;
    // The text up to its first zero byte.
    AnsiString ReadString(const AnsiString& Name) const;
    TDateTime ReadDateTime(const AnsiString& Name) const;
    TDateTime ReadDate(const AnsiString& Name) const;
    TDateTime ReadTime(const AnsiString& Name) const;

private:
    // The key a path starts from, and the path below it.
    HKEY BaseFor(const AnsiString& Key, AnsiString& subKey) const;
    bool OpenExisting(const AnsiString& Key, REGSAM access, HKEY& key) const;
    HKEY Current() const;  // raises when no key is open
    bool WriteData(const AnsiString& Name, DWORD type, const void* data, DWORD size);
    void ReadExact(const AnsiString& Name, DWORD type, void* data, DWORD size) const;

    HKEY FRootKey = HKEY_CURRENT_USER;  // a predefined key: never closed
    TRegKey FCurrentKey;
    bool FReadOnly = false;  // the current key was opened for reading only
};
