// Unit Aboutzal: the about component. It holds the about box's texts, pictures and colours, reads
// the texts from the program's version resource, composes the main window's caption, runs the about
// dialog modally (keeping it between runs), and carries a small typed settings store kept in an INI
// file beside the executable and/or in the product's registry key under the current user.
#pragma once

#include "system/Classes.h"
#include "platform/Graphics.h"
#include "system/System.h"

#include <memory>
#include <string>

class TClassInfo;
class TFormAboutZal;
class TIniFile;
class TRegistry;

// Which stores one read or write of a setting uses.
enum IniRegUse { irBoth = 0, irIniOnly = 1, irRegOnly = 2 };

class TAboutZal : public TComponent {
public:
    // Reads the version resource and loads the default pictures (bitmap resources 1000 and 1002);
    // opens no store. Resets FormAboutZal to none.
    explicit TAboutZal(TComponent* Owner);
    // Destroys the dialog (clearing FormAboutZal), then the pictures, then closes the store.
    ~TAboutZal() override;
    // Layouts store BitmapBkgMain, BitmapSideBar, the nine colours, Message and TavoFirst.
    static const TClassInfo& ClassInfo();

    // ---- Texts of the version resource
    AnsiString GetTitle() const { return FTitle; }
    AnsiString GetVersion() const { return FVersion; }
    AnsiString GetBuild() const { return FBuild; }
    AnsiString GetCopyright() const { return FCopyright; }
    void SetTitle(AnsiString Value);
    void SetVersion(AnsiString Value);
    void SetBuild(AnsiString Value);
    void SetCopyright(AnsiString Value);

    // Sets title, copyright, version and build from string table 080904E4 of the running program's
    // version resource, each only when its key is there.
    void GetVersionInfo();
    // Puts title, version and build into the about dialog when it exists; the build note follows
    // the title 4 pixels to its right.
    void SetAboutTitleString();
    // Reads the version resource again and returns title, " v", version, a blank and copyright.
    AnsiString MakeFormCaption();
    // Shows the about dialog modally, creating and filling it on the first run, and returns its
    // modal result; mrNone (0) when the dialog cannot be created.
    int Execute();

    // How Execute makes the dialog, with its owner. Tests put a failing factory here.
    using TDialogFactory = TFormAboutZal* (*)(TComponent* Owner);
    static TDialogFactory DialogFactory;

    // ---- Published properties. A picture may be absent (nullptr) when no memory could be had.
    TBitmap* GetBitmapBkgMain() const { return FBitmapBkgMain.get(); }
    TBitmap* GetBitmapSideBar() const { return FBitmapSideBar.get(); }
    TColor GetColor1Title() const { return FColor1Title; }
    TColor GetColor1Copy() const { return FColor1Copy; }
    TColor GetColor2By() const { return FColor2By; }
    TColor GetColor2Names() const { return FColor2Names; }
    TColor GetColor2WebEmail() const { return FColor2WebEmail; }
    TColor GetColorMessage() const { return FColorMessage; }
    TColor GetColorLinkN() const { return FColorLinkN; }
    TColor GetColorLinkV() const { return FColorLinkV; }
    TColor GetColorMainButtons() const { return FColorMainButtons; }
    // Message's reader; windows.h makes GetMessage a macro.
    AnsiString GetMessageText() const { return FMessage; }
    bool GetTavoFirst() const { return FTavoFirst; }

    // Each stores its value and, when the dialog exists, applies it there at once.
    // Copies Value into the background picture; nullptr keeps the picture as it is.
    void SetBitmapBkgMain(const TBitmap* Value);
    // Copies Value into the side-bar picture; nullptr empties it.
    void SetBitmapSideBar(const TBitmap* Value);
    void SetColor1Title(TColor Value);
    void SetColor1Copy(TColor Value);
    void SetColor2By(TColor Value);
    void SetColor2Names(TColor Value);
    void SetColor2WebEmail(TColor Value);
    void SetColorMessage(TColor Value);
    void SetColorLinkN(TColor Value);
    void SetColorLinkV(TColor Value);
    void SetColorMainButtons(TColor Value);
    // "0" is the no-value text: it keeps the stored message (and shows it again). A form file can
    // store only texts, so this one text stands for "no message given" and cannot be a message.
    void SetMessage(AnsiString Value);
    // True: "Tavo Mirell and Orlan Vesk"; false: "Orlan Vesk and Tavo Mirell".
    void SetTavoFirst(bool Value);

    // ---- Settings store. Failures never raise: every result is a bool.
    // Open("0", "0"). Result: whether the registry store is open.
    bool Open();
    // iniName "0": the INI file FAppPath + FTitle + ".ini" (none for an empty title); any other text
    // is the INI file's path, a relative one taken from FAppPath (the profile functions would look
    // it up in the Windows directory). "0" is the component's no-value text, as for SetMessage: it
    // lets one two-text member serve callers that name no file, at the cost of a file named "0". An
    // INI path that the profile functions cannot use, or that names a device (NUL, CON, COM1, ...),
    // leaves the INI store closed. regKey is not used: the key is FRegBase + FTitle. A key that the
    // user may only read (as a policy may set it) is opened for reading: it is found (FFirstRun
    // stays as it is), its values are read, and writes to it return false.
    bool Open(AnsiString iniName, AnsiString regKey);
    void Close();
    void CloseIni();
    void CloseReg();
    // Clears the read-only attribute of an existing file, a relative path taken from FAppPath as
    // Open takes it; "0" and the empty text name none.
    void MakeWrite(AnsiString fileName);

    // Each stores the value in the stores that use names and that are open. A failed INI write
    // closes the INI store, a failed registry write the registry store.
    //
    // A store also refuses a value it could not give back as it was, writing nothing and staying
    // open for the rest of the batch, since that is bad input and not a broken store. The INI file
    // refuses:
    // - names that are no key found again (empty, holding "=", CR or LF, starting with "[" or ";",
    //   or with blanks at either end), since a reader would find another key or none;
    // - texts holding CR, LF or a zero byte, or too long to read back whole, since the file is
    //   line-based and its readers cut long values (texts with blanks or quotes at their ends are
    //   kept inside a pair of double quotes, which readers strip);
    // - floating-point values that are not finite, since no number text reads back as them;
    // - dates outside the years 1 to 9999 or not finite, since the date text has four-digit years,
    //   and dates that the user's date and time formats cannot give back.
    // The registry refuses names with a zero byte or longer than 16,383 characters, and texts with
    // a zero byte, since the registry would store another name or a cut text; and every value when
    // the product key's access list lets the user only read it (see Open).
    //
    // When the INI file refuses or cannot write a value that the registry takes (irBoth), the INI
    // file's older entry of that name is removed, so that no later read with irIniOnly finds a value
    // older than the last write that succeeded. Where it cannot be removed either (a full disk has
    // no room for the smaller file's copy), the result is false.
    //
    // Result: with the registry taking part, whether it took the value (with irBoth, and no older
    // INI entry is left in its place); with the INI file alone, whether the INI file took it; false
    // when neither store that the call names is open.
    bool Write(AnsiString Name, const bool& Value, IniRegUse Use);
    bool Write(AnsiString Name, const char& Value, IniRegUse Use);
    bool Write(AnsiString Name, const signed char& Value, IniRegUse Use);
    bool Write(AnsiString Name, const unsigned char& Value, IniRegUse Use);
    bool Write(AnsiString Name, const int& Value, IniRegUse Use);
    bool Write(AnsiString Name, const unsigned int& Value, IniRegUse Use);
    bool Write(AnsiString Name, const float& Value, IniRegUse Use);
    bool Write(AnsiString Name, const double& Value, IniRegUse Use);
    bool Write(AnsiString Name, const long double& Value, IniRegUse Use);
    bool Write(AnsiString Name, const AnsiString& Value, IniRegUse Use);
    // A TDateTime's INI text is the user's date and time formats, which hold whole seconds: the INI
    // file keeps the value to the second (its part of a second cut), the registry keeps it exactly.
    // The text has no fraction added, since other readers of the file parse it by those formats.
    bool Write(AnsiString Name, const TDateTime& Value, IniRegUse Use);
    // A string literal would otherwise pick the bool member.
    bool Write(AnsiString Name, const char* Value, IniRegUse Use) = delete;
    // As Write of a TDateTime; the INI file gets the date only, or the time only.
    bool WriteDate(AnsiString Name, const TDateTime& Value, IniRegUse Use);
    bool WriteTime(AnsiString Name, const TDateTime& Value, IniRegUse Use);

    // Each reads into the variable, whose value on entry is the default, first from the INI file and
    // then from the registry. A missing or unconvertible INI entry, or one whose value the variable's
    // type cannot hold (a float beyond the float range), leaves the variable. False when none of the
    // stores that the call names is open, or when the registry read failed (missing value, wrong
    // type or size, a value beyond the variable's range); the variable then keeps what it held
    // before the registry read.
    bool Read(AnsiString Name, bool& Value, IniRegUse Use);
    bool Read(AnsiString Name, char& Value, IniRegUse Use);
    bool Read(AnsiString Name, signed char& Value, IniRegUse Use);
    bool Read(AnsiString Name, unsigned char& Value, IniRegUse Use);
    bool Read(AnsiString Name, short& Value, IniRegUse Use);
    bool Read(AnsiString Name, unsigned short& Value, IniRegUse Use);
    bool Read(AnsiString Name, int& Value, IniRegUse Use);
    bool Read(AnsiString Name, unsigned int& Value, IniRegUse Use);
    bool Read(AnsiString Name, float& Value, IniRegUse Use);
    bool Read(AnsiString Name, double& Value, IniRegUse Use);
    bool Read(AnsiString Name, long double& Value, IniRegUse Use);
    bool Read(AnsiString Name, AnsiString& Value, IniRegUse Use);
    bool Read(AnsiString Name, TDateTime& Value, IniRegUse Use);
    // As Read of a TDateTime; from the INI file only the date, or only the time, is read.
    bool ReadDate(AnsiString Name, TDateTime& Value, IniRegUse Use);
    bool ReadTime(AnsiString Name, TDateTime& Value, IniRegUse Use);

private:
    AnsiString FTitle;
    AnsiString FVersion;
    AnsiString FBuild;
    AnsiString FCopyright;
    std::unique_ptr<TBitmap> FBitmapBkgMain;
    std::unique_ptr<TBitmap> FBitmapSideBar;
    TColor FColor1Title = clBlack;
    TColor FColor1Copy = clBlack;
    TColor FColor2By = clBlack;
    TColor FColor2Names = clBlack;
    TColor FColor2WebEmail = clBlack;
    TColor FColorMessage = clMaroon;
    TColor FColorLinkN = clBlue;
    TColor FColorLinkV = clMaroon;
    TColor FColorMainButtons = clWhite;
    AnsiString FMessage;
    bool FTavoFirst = false;

    std::unique_ptr<TIniFile> FIniFile;
    std::unique_ptr<TRegistry> FRegistry;
    // UTF-16, so that a directory whose name the ANSI code page cannot hold still names the INI file.
    std::wstring FAppPath;
    AnsiString FRegBase;

public:
    // True once an Open has found no registry key for the product; the owner reads it directly.
    bool FFirstRun = false;
};
