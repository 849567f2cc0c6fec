// INI files through the Windows profile functions, with the values and names every reader finds
// again and the number, date and time texts of the user's regional settings.
#pragma once

#include "system/Classes.h"
#include "system/Handle.h"
#include "system/System.h"
#include "text/DateText.h"

#include <string>

// One INI file, named by its path; a relative path names a file in the running executable's
// directory (IniFilePath). Every call goes to the file through the wide-character profile
// functions, so that a path the ANSI code page cannot hold still names its file; the object keeps
// nothing but the path.
//
// Writes return true when the entry is written, and false, writing nothing, when the file could not
// give the value back under that section and key (text/IniText.h, text/NumberText.h,
// text/DateText.h): such a refusal is about the value, not the file. They raise Exception, the
// file as it was, when it cannot be written, when it cannot hold the entry (a full disk), when
// another program holds it open, or when the profile functions cannot use the path at all.
//
// A write is all or nothing, for every process that writes the file through this class: under a
// lock that all of them take for that file, it copies the file beside it, lets the profile
// function make the change in the copy, checks the copy, flushes it and moves it over the file in
// one step. A writer that dies leaves the file as it was or as it is after the write, never cut;
// the copy it leaves is removed by the next writer. What other programs do to the file with the
// profile functions, outside the lock, this class cannot order.
//
// Reads take the same lock, so they see the file before or after a write. They replace Value and
// return true when the key is there and its text converts; otherwise they leave Value as it is
// (the default) and return false.
class TIniFile : public TObject {
public:
    // A path in the ANSI code page.
    explicit TIniFile(const AnsiString& FileName);
    // A path as the file system names it.
    explicit TIniFile(std::wstring FileName);

    // False for paths the profile functions cannot use: empty, of MAX_PATH (260) characters or more
    // with the write's copy's suffix (".~tmp") added (Windows then fails, and Wine 8 writes to a
    // file of another name in the current directory),
    // holding wildcard characters, or naming a device (NUL, CON, COM1, ..., text/IniText.h), where
    // a write reports success and keeps nothing.
    bool GetPathUsable() const { return FPathUsable; }

    bool WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
    bool WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
    bool WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);
    // Not for values that are not finite: no text of them reads back. A double's text gives back its
    // very bits; a float's has the digits a float needs (text/NumberText.h).
    bool WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value);
    bool WriteFloat(const AnsiString& Section, const AnsiString& Ident, float Value);
    // Dates of the years 1 to 9999 only, with four-digit years.
    bool WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    bool WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    bool WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);

    // Removes the entry. False, leaving the file as it is, when there is none or the names cannot be
    // a section and key of the file; raises Exception as the writes do, and when the lock is not had.
    bool DeleteKey(const AnsiString& Section, const AnsiString& Ident);

    // The entry's whole text; an empty value gives the empty text.
    bool ReadString(const AnsiString& Section, const AnsiString& Ident, AnsiString& Value) const;
    // Integer text (text/NumberText.h); an empty text does not convert.
    bool ReadInteger(const AnsiString& Section, const AnsiString& Ident, int& Value) const;
    // Any integer text; true when it is not zero.
    bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool& Value) const;
    bool ReadFloat(const AnsiString& Section, const AnsiString& Ident, double& Value) const;
    bool ReadDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const;
    // The date alone: the time of day of the result is 00:00:00.
    bool ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const;
    // The time alone: the result lies on day 0.
    bool ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value) const;

private:
    // The entry's text as the file gives it back (blanks and one pair of quotes stripped), under the
    // file's lock; false when the key is missing, the names cannot be a section and key of the
    // file, or the lock was not had.
    bool ReadEntry(const AnsiString& Section, const AnsiString& Ident, AnsiString& text) const;
    // The same from the file at path, without the lock.
    static bool ReadEntryIn(const std::wstring& path, const AnsiString& Section, const AnsiString& Ident,
                            AnsiString& text);
    // Writes one entry (value nullptr: removes it) into a copy of the file and checks what the copy
    // then holds, by the profile functions' own reading of it: the other entries of that section,
    // those before the first section and the names of the sections as they were, the entry as a
    // reader must give it back (readBack nullptr: none), and no sign of a full disk. Only then does
    // the copy replace the file. Raises Exception otherwise, leaving the file as it was.
    void WriteEntry(const AnsiString& Section, const AnsiString& Ident, const wchar_t* value,
                    const AnsiString* readBack);
    bool WriteDateText(const AnsiString& Section, const AnsiString& Ident, TDateTime Value, DateTextKind kind);
    bool ReadDateText(const AnsiString& Section, const AnsiString& Ident, TDateTime& Value, DateTextKind kind) const;

    std::wstring FFileName;
    bool FPathUsable = false;
    TKernelHandle FLock;  // the file's lock, a named mutex; none for an unusable path
};

// The file an INI path names: a relative path is taken from the running executable's directory,
// where the program's own INI file lies, since the profile functions would look it up in the
// Windows directory. Other paths, and the empty one, stay as they are.
std::wstring IniFilePath(std::wstring path);

// Clears the read-only attribute of an existing file, keeping its other attributes; does nothing
// when the file's attributes cannot be read.
void ClearReadOnlyAttribute(const std::wstring& path);
