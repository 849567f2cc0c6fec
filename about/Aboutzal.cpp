// Unit Aboutzal: the about component's texts, pictures and colours, its about dialog, its reading
// of the version resource, and its settings store.
//
// Sections: helpers, class registration, construction and texts, properties, the dialog, version
// resource, store open/close, the read and write drivers, the typed members.
#include "about/Aboutzal.h"

#include "about/Formaboutzal.h"
#include "about/VersionText.h"
#include "platform/FormLoader.h"
#include "platform/Forms.h"
#include "system/IniFiles.h"
#include "system/Registry.h"
#include "system/RunningModule.h"
#include "system/WideText.h"
#include "text/NumberText.h"

#include <windows.h>

#include <new>
#include <type_traits>

namespace {

// The no-value text: Open and MakeWrite take it as "no name given", SetMessage as "no message".
// Deliberate: the component's texts come from form files and callers that have no other way to
// say "none", so one unlikely text is set aside for it.
const char NoValue[] = "0";

// Every setting lies in the INI section whose name is the empty text.
const AnsiString IniSection;

// The default pictures: bitmap resources of the program, by number.
constexpr UINT BkgMainResource = 1000;
constexpr UINT SideBarResource = 1002;

const char NamesOrlanFirst[] = "Orlan Vesk and Tavo Mirell";
const char NamesTavoFirst[] = "Tavo Mirell and Orlan Vesk";

// A new empty picture, or none when no memory can be had for it.
std::unique_ptr<TBitmap> NewPicture()
{
    try {
        return std::make_unique<TBitmap>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Loads a bitmap resource into an existing picture; a failed load leaves it empty, unreported.
void LoadDefaultPicture(TBitmap* picture, UINT id)
{
    if (!picture)
        return;
    try {
        picture->LoadFromResourceID(id);
    } catch (...) {
    }
}

TFormAboutZal* NewDialog(TComponent* Owner)
{
    return new TFormAboutZal(Owner);
}

}  // namespace

// ---- Class registration

const TClassInfo& TAboutZal::ClassInfo()
{
    static const TClassInfo info(
        "TAboutZal", [](TComponent* owner) { return new TAboutZal(owner); },
        [](TClassInfo& i) {
            // The stored pictures are read straight into the component's own picture objects.
            i.Add<TAboutZal>("BitmapBkgMain", [](TAboutZal& a, const TLayoutValue& v) {
                if (a.FBitmapBkgMain)
                    v.LoadPicture(*a.FBitmapBkgMain);
            });
            i.Add<TAboutZal>("BitmapSideBar", [](TAboutZal& a, const TLayoutValue& v) {
                if (a.FBitmapSideBar)
                    v.LoadPicture(*a.FBitmapSideBar);
            });
            using TColorSetter = void (TAboutZal::*)(TColor);
            static const std::pair<const char*, TColorSetter> colours[] = {
                {"Color1Title", &TAboutZal::SetColor1Title},
                {"Color1Copy", &TAboutZal::SetColor1Copy},
                {"Color2By", &TAboutZal::SetColor2By},
                {"Color2Names", &TAboutZal::SetColor2Names},
                {"Color2WebEmail", &TAboutZal::SetColor2WebEmail},
                {"ColorMessage", &TAboutZal::SetColorMessage},
                {"ColorLinkN", &TAboutZal::SetColorLinkN},
                {"ColorLinkV", &TAboutZal::SetColorLinkV},
                {"ColorMainButtons", &TAboutZal::SetColorMainButtons},
            };
            for (const auto& colour : colours) {
                const TColorSetter set = colour.second;
                i.Add<TAboutZal>(colour.first, [set](TAboutZal& a, const TLayoutValue& v) { (a.*set)(v.AsColor()); });
            }
            i.Add<TAboutZal>("Message", [](TAboutZal& a, const TLayoutValue& v) { a.SetMessage(v.AsString()); });
            i.Add<TAboutZal>("TavoFirst", [](TAboutZal& a, const TLayoutValue& v) { a.SetTavoFirst(v.AsBoolean()); });
        });
    return info;
}

TAboutZal::TDialogFactory TAboutZal::DialogFactory = &NewDialog;

// ---- Construction and texts

TAboutZal::TAboutZal(TComponent* Owner) : TComponent(Owner)
{
    FormAboutZal = nullptr;
    // The four texts and the message start empty; the version resource fills the texts. The
    // colours, TavoFirst and FFirstRun start at their declared defaults, and no store is open.
    GetVersionInfo();
    FBitmapBkgMain = NewPicture();
    FBitmapSideBar = NewPicture();
    LoadDefaultPicture(FBitmapBkgMain.get(), BkgMainResource);
    LoadDefaultPicture(FBitmapSideBar.get(), SideBarResource);
    FAppPath = RunningModuleDirectory();
    FRegBase = "\\software\\Halvercot\\";
}

// The dialog is also one of this component's owned components; it goes first, explicitly, so that
// FormAboutZal never names a destroyed dialog.
TAboutZal::~TAboutZal()
{
    if (FormAboutZal) {
        TComponent::Free(FormAboutZal);
        FormAboutZal = nullptr;
    }
    FBitmapBkgMain.reset();
    FBitmapSideBar.reset();
    Close();
}

void TAboutZal::SetTitle(AnsiString Value)
{
    FTitle = std::move(Value);
    SetAboutTitleString();
}

void TAboutZal::SetVersion(AnsiString Value)
{
    FVersion = std::move(Value);
    SetAboutTitleString();
}

void TAboutZal::SetBuild(AnsiString Value)
{
    FBuild = std::move(Value);
    SetAboutTitleString();
}

void TAboutZal::SetCopyright(AnsiString Value)
{
    FCopyright = std::move(Value);
    if (FormAboutZal)
        FormAboutZal->LabelCopyright->SetCaption(FCopyright);
}

void TAboutZal::SetAboutTitleString()
{
    if (!FormAboutZal)
        return;
    // The label sizes itself to the new caption.
    FormAboutZal->LabelTitle->SetCaption(FTitle + " v" + FVersion);
    FormAboutZal->LabelTitleBuild->SetCaption("(Build " + FBuild + ")");
    FormAboutZal->PlaceTitleBuild();
}

AnsiString TAboutZal::MakeFormCaption()
{
    GetVersionInfo();
    return FTitle + " v" + FVersion + " " + FCopyright;
}

// ---- Properties

void TAboutZal::SetBitmapBkgMain(const TBitmap* Value)
{
    if (FBitmapBkgMain && Value)
        FBitmapBkgMain->Assign(Value);
    if (FormAboutZal)
        FormAboutZal->IPanelMain->SetBitmap(FBitmapBkgMain.get());
}

void TAboutZal::SetBitmapSideBar(const TBitmap* Value)
{
    if (FBitmapSideBar)
        FBitmapSideBar->Assign(Value);
    if (FormAboutZal)
        FormAboutZal->IPanelSideBar->SetBitmap(FBitmapSideBar.get());
}

void TAboutZal::SetColor1Title(TColor Value)
{
    FColor1Title = Value;
    if (FormAboutZal) {
        FormAboutZal->LabelTitle->GetFont().SetColor(Value);
        FormAboutZal->LabelTitleBuild->GetFont().SetColor(Value);
    }
}

void TAboutZal::SetColor1Copy(TColor Value)
{
    FColor1Copy = Value;
    if (FormAboutZal)
        FormAboutZal->LabelCopyright->GetFont().SetColor(Value);
}

void TAboutZal::SetColor2By(TColor Value)
{
    FColor2By = Value;
    if (FormAboutZal)
        FormAboutZal->LabelBy->GetFont().SetColor(Value);
}

void TAboutZal::SetColor2Names(TColor Value)
{
    FColor2Names = Value;
    if (FormAboutZal)
        FormAboutZal->LabelNames->GetFont().SetColor(Value);
}

void TAboutZal::SetColor2WebEmail(TColor Value)
{
    FColor2WebEmail = Value;
    if (FormAboutZal) {
        FormAboutZal->LabelWeb->GetFont().SetColor(Value);
        FormAboutZal->LabelEmail->GetFont().SetColor(Value);
    }
}

void TAboutZal::SetColorMessage(TColor Value)
{
    FColorMessage = Value;
    if (FormAboutZal)
        FormAboutZal->LabelMessage->GetFont().SetColor(Value);
}

void TAboutZal::SetColorLinkN(TColor Value)
{
    FColorLinkN = Value;
    if (FormAboutZal) {
        FormAboutZal->LabelEmailAddress->GetFont().SetColor(Value);
        FormAboutZal->LabelWebAddress->GetFont().SetColor(Value);
    }
}

void TAboutZal::SetColorLinkV(TColor Value)
{
    FColorLinkV = Value;
    if (FormAboutZal)
        FormAboutZal->LinkVisitedColor = Value;  // shows at the next click on a link
}

void TAboutZal::SetColorMainButtons(TColor Value)
{
    FColorMainButtons = Value;
    if (FormAboutZal)
        FormAboutZal->ButtonDone->GetFont().SetColor(Value);
}

void TAboutZal::SetMessage(AnsiString Value)
{
    if (Value != NoValue)
        FMessage = std::move(Value);
    if (FormAboutZal)
        FormAboutZal->LabelMessage->SetCaption(FMessage);
}

void TAboutZal::SetTavoFirst(bool Value)
{
    FTavoFirst = Value;
    if (FormAboutZal)
        FormAboutZal->LabelNames->SetCaption(Value ? NamesTavoFirst : NamesOrlanFirst);
}

// ---- The dialog

int TAboutZal::Execute()
{
    if (!FormAboutZal) {
        try {
            FormAboutZal = DialogFactory(this);
        } catch (const std::bad_alloc&) {
            FormAboutZal = nullptr;
        } catch (const Exception&) {
            FormAboutZal = nullptr;
        }
        if (!FormAboutZal)
            return mrNone;
        // Each setter with the stored value: copying a picture onto itself leaves it as it is.
        SetBitmapBkgMain(FBitmapBkgMain.get());
        SetBitmapSideBar(FBitmapSideBar.get());
        SetColor1Title(FColor1Title);
        SetColor1Copy(FColor1Copy);
        SetColor2By(FColor2By);
        SetColor2Names(FColor2Names);
        SetColor2WebEmail(FColor2WebEmail);
        SetColorMessage(FColorMessage);
        SetColorLinkN(FColorLinkN);
        SetColorLinkV(FColorLinkV);
        SetColorMainButtons(FColorMainButtons);
        SetMessage(FMessage);
        SetTavoFirst(FTavoFirst);
        SetAboutTitleString();
        FormAboutZal->LabelCopyright->SetCaption(FCopyright);
    }
    // The dialog stays, hidden, for the next run; every later setter reaches it directly.
    return FormAboutZal->ShowModal();
}

// ---- Version resource

// From the loaded module, not through the file's path: a path that the ANSI code page cannot hold,
// or one longer than MAX_PATH, would find no file.
void TAboutZal::GetVersionInfo()
{
    AnsiString value;
    if (ReadVersionString("FileDescription", value))
        SetTitle(value);
    if (ReadVersionString("LegalCopyright", value))
        SetCopyright(value);
    if (ReadVersionString("FileVersion", value)) {
        VersionTexts texts = DeriveVersionTexts(value);
        SetVersion(std::move(texts.Version));
        SetBuild(std::move(texts.Build));
    }
}

// ---- Store: open and close

bool TAboutZal::Open()
{
    return Open(NoValue, NoValue);
}

bool TAboutZal::Open(AnsiString iniName, AnsiString /*regKey*/)
{
    Close();

    try {
        if (iniName != NoValue) {
            MakeWrite(iniName);
            FIniFile = std::make_unique<TIniFile>(iniName);
        } else if (!FTitle.empty()) {
            const std::wstring path = FAppPath + AnsiToWide(FTitle) + L".ini";
            ClearReadOnlyAttribute(path);
            FIniFile = std::make_unique<TIniFile>(path);
        }
        // Such a path would make the profile functions fail, or under Wine write to another file.
        if (FIniFile && !FIniFile->GetPathUsable())
            FIniFile.reset();
    } catch (...) {
        FIniFile.reset();
    }

    try {
        FRegistry = std::make_unique<TRegistry>();
        if (FTitle != NoValue) {
            const AnsiString key = FRegBase + FTitle;
            if (!FRegistry->KeyExists(key))
                FFirstRun = true;
            // A key the user may only read is read, and refuses writes.
            if (!FRegistry->OpenKey(key, true) && !FRegistry->OpenKeyReadOnly(key))
                FRegistry.reset();
        }
    } catch (...) {
        FRegistry.reset();
    }
    return FRegistry != nullptr;
}

void TAboutZal::Close()
{
    CloseIni();
    CloseReg();
}

void TAboutZal::CloseIni()
{
    FIniFile.reset();
}

// Destroying the registry object closes its key.
void TAboutZal::CloseReg()
{
    FRegistry.reset();
}

void TAboutZal::MakeWrite(AnsiString fileName)
{
    if (fileName.empty() || fileName == NoValue)
        return;
    ClearReadOnlyAttribute(IniFilePath(AnsiToWide(fileName)));
}

// ---- Store: the read and write drivers
//
// Each typed member names the operations of its form on both stores and converts between its own
// type and the form the stores keep; the drivers hold the rules common to all of them.

namespace {

// The operations of one member on both stores, on the form the stores keep (Stored; the INI file
// is given IniWritten, so that a float's text has a float's digits). The writes return false for a
// value they refuse; the INI reads return false when the entry is missing or does not convert,
// leaving the stored form alone.
template <class T>
using ArgOf = std::conditional_t<std::is_same_v<T, AnsiString>, const AnsiString&, T>;

template <class Stored, class IniWritten = Stored>
struct StoreOps {
    bool (TIniFile::*IniWrite)(const AnsiString&, const AnsiString&, ArgOf<IniWritten>);
    bool (TIniFile::*IniRead)(const AnsiString&, const AnsiString&, Stored&) const;
    bool (TRegistry::*RegWrite)(const AnsiString&, ArgOf<Stored>);
    Stored (TRegistry::*RegRead)(const AnsiString&) const;
    bool RegCheckValueExists;  // the text member asks ValueExists before its registry read
};

constexpr StoreOps<bool> BoolOps{&TIniFile::WriteBool, &TIniFile::ReadBool, &TRegistry::WriteBool, &TRegistry::ReadBool,
                                 false};
constexpr StoreOps<int> IntegerOps{&TIniFile::WriteInteger, &TIniFile::ReadInteger, &TRegistry::WriteInteger,
                                   &TRegistry::ReadInteger, false};
constexpr StoreOps<double> FloatOps{&TIniFile::WriteFloat, &TIniFile::ReadFloat, &TRegistry::WriteFloat,
                                    &TRegistry::ReadFloat, false};
constexpr StoreOps<double, float> SingleOps{&TIniFile::WriteFloat, &TIniFile::ReadFloat, &TRegistry::WriteFloat,
                                            &TRegistry::ReadFloat, false};
constexpr StoreOps<AnsiString> StringOps{&TIniFile::WriteString, &TIniFile::ReadString, &TRegistry::WriteString,
                                         &TRegistry::ReadString, true};
constexpr StoreOps<TDateTime> DateTimeOps{&TIniFile::WriteDateTime, &TIniFile::ReadDateTime, &TRegistry::WriteDateTime,
                                          &TRegistry::ReadDateTime, false};
constexpr StoreOps<TDateTime> DateOps{&TIniFile::WriteDate, &TIniFile::ReadDate, &TRegistry::WriteDate,
                                      &TRegistry::ReadDate, false};
constexpr StoreOps<TDateTime> TimeOps{&TIniFile::WriteTime, &TIniFile::ReadTime, &TRegistry::WriteTime,
                                      &TRegistry::ReadTime, false};

// Caller's type to stored form: integers widen with their own signedness (char always with its sign),
// unsigned int passes its 32 bits as signed, float widens exactly, long double rounds to double.
template <class Stored, class T>
Stored ToStored(const T& value)
{
    if constexpr (std::is_same_v<T, char>)
        return static_cast<signed char>(value);
    else
        return static_cast<Stored>(value);
}

// Stored form to caller's type: integers keep their low bits, double widens exactly to long double
// and rounds to the nearest float. False for a double that no float holds: converting it would be
// undefined behaviour.
template <class T, class Stored>
bool FromStored(const Stored& stored, T& value)
{
    if constexpr (std::is_same_v<T, float>)
        if (!FitsFloat(stored))
            return false;
    value = static_cast<T>(stored);
    return true;
}

// The stores that take part in one call: those that use names and that are open.
struct Taking {
    bool Ini, Reg;
    bool None() const { return !Ini && !Reg; }
};

Taking StoresTaking(IniRegUse use, bool iniOpen, bool regOpen)
{
    return Taking{iniOpen && use != irRegOnly, regOpen && use != irIniOnly};
}

template <class Stored, class IniWritten, class T>
bool WriteSetting(std::unique_ptr<TIniFile>& ini, std::unique_ptr<TRegistry>& reg,
                  const StoreOps<Stored, IniWritten>& ops, const AnsiString& Name, const T& Value, IniRegUse Use)
{
    const Taking stores = StoresTaking(Use, ini != nullptr, reg != nullptr);
    if (stores.None())
        return false;  // nothing could be written
    bool iniTook = false, iniFailed = false;
    if (stores.Ini) {
        try {
            iniTook = (ini.get()->*ops.IniWrite)(IniSection, Name, ToStored<IniWritten>(Value));
        } catch (...) {
            iniFailed = true;  // the INI half closes once its older entry is seen to
        }
    }
    if (!stores.Reg) {
        if (iniFailed)
            ini.reset();  // CloseIni
        return iniTook;
    }
    bool regTook = false;
    try {
        regTook = (reg.get()->*ops.RegWrite)(Name, ToStored<Stored>(Value));
    } catch (...) {
        reg.reset();  // CloseReg: destroying the object closes its key
        if (iniFailed)
            ini.reset();
        return false;
    }
    // The INI file did not take a value that the registry took, and the result would say the write
    // was done: its older entry of that name goes, so that no read finds a value older than the
    // last write. Where even that cannot be written (a full disk has no room for the smaller
    // copy), the result is false: the INI file still holds the older value.
    if (regTook && !iniTook && stores.Ini) {
        try {
            ini->DeleteKey(IniSection, Name);
        } catch (...) {
            regTook = false;
            iniFailed = true;
        }
    }
    if (iniFailed)
        ini.reset();  // CloseIni
    return regTook;
}

template <class Stored, class IniWritten, class T>
bool ReadSetting(TIniFile* ini, TRegistry* reg, const StoreOps<Stored, IniWritten>& ops, const AnsiString& Name,
                 T& Value, IniRegUse Use)
{
    const Taking stores = StoresTaking(Use, ini != nullptr, reg != nullptr);
    if (stores.None())
        return false;  // nothing could be read
    if (stores.Ini) {
        try {
            // The variable changes only when the entry converts: a missing one must not even round it.
            Stored stored = ToStored<Stored>(Value);
            if ((ini->*ops.IniRead)(IniSection, Name, stored))
                FromStored(stored, Value);
        } catch (...) {
            // the INI store stays open; the variable keeps its value
        }
    }
    if (stores.Reg) {
        try {
            if (ops.RegCheckValueExists && !reg->ValueExists(Name))
                return false;
            return FromStored((reg->*ops.RegRead)(Name), Value);
        } catch (...) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Store: the typed members

bool TAboutZal::Write(AnsiString Name, const bool& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, BoolOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const char& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, IntegerOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const signed char& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, IntegerOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const unsigned char& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, IntegerOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const int& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, IntegerOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const unsigned int& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, IntegerOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const float& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, SingleOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const double& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, FloatOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const long double& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, FloatOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const AnsiString& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, StringOps, Name, Value, Use);
}

bool TAboutZal::Write(AnsiString Name, const TDateTime& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, DateTimeOps, Name, Value, Use);
}

bool TAboutZal::WriteDate(AnsiString Name, const TDateTime& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, DateOps, Name, Value, Use);
}

bool TAboutZal::WriteTime(AnsiString Name, const TDateTime& Value, IniRegUse Use)
{
    return WriteSetting(FIniFile, FRegistry, TimeOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, bool& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), BoolOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, char& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, signed char& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, unsigned char& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, short& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, unsigned short& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, int& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, unsigned int& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), IntegerOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, float& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), SingleOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, double& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), FloatOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, long double& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), FloatOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, AnsiString& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), StringOps, Name, Value, Use);
}

bool TAboutZal::Read(AnsiString Name, TDateTime& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), DateTimeOps, Name, Value, Use);
}

bool TAboutZal::ReadDate(AnsiString Name, TDateTime& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), DateOps, Name, Value, Use);
}

bool TAboutZal::ReadTime(AnsiString Name, TDateTime& Value, IniRegUse Use)
{
    return ReadSetting(FIniFile.get(), FRegistry.get(), TimeOps, Name, Value, Use);
}
