// INI files through the Windows profile functions, and the regional text forms of numbers, dates and times.
#pragma once

#include "platform/Classes.h"
#include "platform/System.h"

// Text forms by the user's regional settings, as Windows reports them at the moment of each call
// (decimal separator, short date format, long time format).
AnsiString FloatToStr(double value);
AnsiString DateToStr(TDateTime value);
AnsiString TimeToStr(TDateTime value);
// The date text, then a blank and the time text when the time of day has a non-zero hour, minute or second.
AnsiString DateTimeToStr(TDateTime value);
// Each returns false, leaving value alone, when the text does not convert.
bool TryStrToInt(const AnsiString& text, int& value);
bool TryStrToFloat(const AnsiString& text, double& value);
bool TryStrToDate(const AnsiString& text, TDateTime& value);
bool TryStrToTime(const AnsiString& text, TDateTime& value);
bool TryStrToDateTime(const AnsiString& text, TDateTime& value);

// One INI file, named by its path. Every call goes to the file through the profile functions;
// the object keeps nothing but the path. Writes raise Exception when the file cannot be written.
class TIniFile : public TObject {
public:
    explicit TIniFile(AnsiString FileName) : FFileName(std::move(FileName)) {}

    const AnsiString& GetFileName() const { return FFileName; }

    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
    void WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
    void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);
    void WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value);
    void WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    void WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    void WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);

    // The entry's text (at most 2047 characters; an empty value gives the empty text), or Default
    // when the key is missing.
    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) const;
    // The entry converted, or Default when the key is missing, its text is empty or does not convert.
    int ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) const;
    bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const;
    double ReadFloat(const AnsiString& Section, const AnsiString& Ident, double Default) const;
    TDateTime ReadDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const;
    // The date alone: the time of day of the result is 00:00:00.
    TDateTime ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const;
    // The time alone: the result lies on day 0.
    TDateTime ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const;

private:
    // False when the key is missing.
    bool ReadEntry(const AnsiString& Section, const AnsiString& Ident, AnsiString& text) const;
    template <class T>
    T ReadConverted(const AnsiString& Section, const AnsiString& Ident, T Default,
                    bool (*convert)(const AnsiString&, T&)) const;

    AnsiString FFileName;
};
