// The about component's settings store against the real registry and real INI files under Wine:
// stored forms, conversions on reading, registry types, store choice and ordering, the first-start
// flag, faults made by real means, and the user's regional settings (in child processes).
#include "about/Aboutzal.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <shlobj.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <cstring>
#include <cmath>
#include <fstream>
#include <optional>
#include <random>
#include <type_traits>
#include <sstream>
#include <vector>

namespace {

const char BaseKey[] = "software\\Halvercot";

AnsiString ExeDirectory()
{
    char buf[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    AnsiString path(buf, n);
    return path.substr(0, path.find_last_of('\\') + 1);
}

void RemoveTree(const AnsiString& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const AnsiString name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            const AnsiString path = dir + "\\" + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

AnsiString FileText(const AnsiString& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RawValue {
    LONG Status = ERROR_FILE_NOT_FOUND;
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
};

std::vector<BYTE> Bytes(const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

std::vector<BYTE> DwordBytes(DWORD v)
{
    return Bytes(&v, sizeof v);
}
std::vector<BYTE> DoubleBytes(double v)
{
    return Bytes(&v, sizeof v);
}
std::vector<BYTE> TextBytes(const AnsiString& s)
{
    return Bytes(s.c_str(), s.size() + 1);
}

AnsiString ProductKey(const AnsiString& title)
{
    return AnsiString(BaseKey) + "\\" + title;
}

RawValue QueryRaw(const AnsiString& keyPath, const AnsiString& name)
{
    RawValue v;
    HKEY key;
    v.Status = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key);
    if (v.Status != ERROR_SUCCESS)
        return v;
    DWORD size = 0;
    v.Status = RegQueryValueExA(key, name.c_str(), nullptr, &v.Type, nullptr, &size);
    if (v.Status == ERROR_SUCCESS) {
        v.Data.resize(size);
        v.Status = RegQueryValueExA(key, name.c_str(), nullptr, &v.Type, v.Data.data(), &size);
        v.Data.resize(size);
    }
    RegCloseKey(key);
    return v;
}

void SetRaw(const AnsiString& keyPath, const AnsiString& name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

bool KeyExists(const AnsiString& keyPath)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The entry's text as the profile functions give it, or "<missing>".
AnsiString RawIni(const AnsiString& file, const AnsiString& name)
{
    char buf[4096];
    const DWORD n = GetPrivateProfileStringA("", name.c_str(), "<missing>", buf, sizeof buf, file.c_str());
    return AnsiString(buf, n);
}

// Each test has a product title of its own (so its own key and default INI file) and a scratch
// directory, and removes all of it afterwards.
class Store : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Title = AnsiString("ZentrikTest_") + info->name();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        Scratch = AnsiString(temp) + "zentrik_" + info->name() + "_" + std::to_string(GetCurrentProcessId());
        RemoveTree(Scratch);
        ASSERT_TRUE(CreateDirectoryA(Scratch.c_str(), nullptr));
        RegDeleteTreeA(HKEY_CURRENT_USER, ProductKey(Title).c_str());
        DefaultIni = ExeDirectory() + Title + ".ini";
        DeleteFileA(DefaultIni.c_str());
        About.SetTitle(Title);
    }

    void TearDown() override
    {
        About.Close();
        RegDeleteTreeA(HKEY_CURRENT_USER, ProductKey(Title).c_str());
        SetFileAttributesA(DefaultIni.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(DefaultIni.c_str());
        RemoveTree(Scratch);
    }

    AnsiString Ini(const char* leaf) const { return Scratch + "\\" + leaf; }
    RawValue Raw(const AnsiString& name) const { return QueryRaw(ProductKey(Title), name); }

    AnsiString Title, Scratch, DefaultIni;
    TAboutZal About{nullptr};
};

// Writes value with irBoth, checks both stored forms through the raw API, and reads it back from each
// store alone into a variable that starts elsewhere. iniText nullptr: not checked here (regional).
template <class T>
void ExpectRoundTrip(TAboutZal& about, const AnsiString& iniFile, const AnsiString& key, const AnsiString& name,
                     const T& value, const T& start, const char* iniText, DWORD regType,
                     const std::vector<BYTE>& regData)
{
    SCOPED_TRACE("setting " + name);
    ASSERT_TRUE(about.Write(name, value, irBoth));
    if (iniText) {
        EXPECT_EQ(RawIni(iniFile, name), iniText);
    }
    const RawValue raw = QueryRaw(key, name);
    EXPECT_EQ(raw.Status, ERROR_SUCCESS);
    EXPECT_EQ(raw.Type, regType);
    EXPECT_EQ(raw.Data, regData);
    T fromIni = start, fromReg = start;
    EXPECT_TRUE(about.Read(name, fromIni, irIniOnly));
    EXPECT_TRUE(fromIni == value);
    EXPECT_TRUE(about.Read(name, fromReg, irRegOnly));
    EXPECT_TRUE(fromReg == value);
}

}  // namespace

TEST_F(Store, EveryMemberRoundTripsThroughEachStoreInItsStoredForm)
{
    const AnsiString ini = Ini("all.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    const AnsiString key = ProductKey(Title);
    const char c200 = static_cast<char>(200);
    const float f01 = 0.1f;

    ExpectRoundTrip(About, ini, key, "boolTrue", true, false, "1", REG_DWORD, DwordBytes(1));
    ExpectRoundTrip(About, ini, key, "boolFalse", false, true, "0", REG_DWORD, DwordBytes(0));
    ExpectRoundTrip(About, ini, key, "char200", c200, 'x', "-56", REG_DWORD, DwordBytes(0xFFFFFFC8));
    ExpectRoundTrip<signed char>(About, ini, key, "scharMin", -128, 1, "-128", REG_DWORD, DwordBytes(0xFFFFFF80));
    ExpectRoundTrip<unsigned char>(About, ini, key, "uchar255", 255, 1, "255", REG_DWORD, DwordBytes(255));
    ExpectRoundTrip(About, ini, key, "int640", 640, 0, "640", REG_DWORD, DwordBytes(640));
    ExpectRoundTrip(About, ini, key, "intMin", INT_MIN, 0, "-2147483648", REG_DWORD, DwordBytes(0x80000000));
    ExpectRoundTrip(About, ini, key, "uintMax", 4294967295u, 0u, "-1", REG_DWORD, DwordBytes(0xFFFFFFFF));
    ExpectRoundTrip(About, ini, key, "float01", f01, 0.0f, nullptr, REG_BINARY, DoubleBytes(double(f01)));
    ExpectRoundTrip(About, ini, key, "double", -2.5e-7, 0.0, nullptr, REG_BINARY, DoubleBytes(-2.5e-7));
    ExpectRoundTrip(About, ini, key, "longDouble", 1234.5L, 0.0L, nullptr, REG_BINARY, DoubleBytes(1234.5));
    ExpectRoundTrip<AnsiString>(About, ini, key, "text", "Halvercot \xA9 Zentrik", "x", "Halvercot \xA9 Zentrik",
                                REG_SZ, TextBytes("Halvercot \xA9 Zentrik"));
    ExpectRoundTrip<AnsiString>(About, ini, key, "emptyText", "", "x", "", REG_SZ, std::vector<BYTE>{0});
    ExpectRoundTrip(About, ini, key, "dateTime", TDateTime(45000.75), TDateTime(1), nullptr, REG_BINARY,
                    DoubleBytes(45000.75));
    ExpectRoundTrip(About, ini, key, "midnight", TDateTime(45000.0), TDateTime(1), nullptr, REG_BINARY,
                    DoubleBytes(45000.0));

    // The stored text is really in the file, in the section without a name.
    const AnsiString file = FileText(ini);
    EXPECT_NE(file.find("char200=-56"), AnsiString::npos) << file;
    EXPECT_EQ(file.find('['), AnsiString::npos) << file;

    // Cross-type reads of what was written: the low bits, widened by the target's signedness.
    unsigned char asUnsigned = 0;
    EXPECT_TRUE(About.Read("char200", asUnsigned, irIniOnly));
    EXPECT_EQ(asUnsigned, 200);
    asUnsigned = 0;
    EXPECT_TRUE(About.Read("char200", asUnsigned, irRegOnly));
    EXPECT_EQ(asUnsigned, 200);
    ASSERT_TRUE(About.Write("int70000", 70000, irBoth));
    for (IniRegUse use : {irIniOnly, irRegOnly}) {
        short s = 0;
        unsigned short us = 0;
        EXPECT_TRUE(About.Read("int70000", s, use));
        EXPECT_EQ(s, 4464);  // 70000 - 65536
        EXPECT_TRUE(About.Read("intMin", us, use));
        EXPECT_EQ(us, 0);
        EXPECT_TRUE(About.Read("uintMax", us, use));
        EXPECT_EQ(us, 65535);
        EXPECT_TRUE(About.Read("uintMax", s, use));
        EXPECT_EQ(s, -1);
    }

    // A double keeps all of its bits in both stores: the INI text has 15 significant digits where
    // they give the value back, and the fewest that do where they do not.
    const struct {
        const char* Name;
        double Value;
        const char* Text;
    } doubles[] = {
        {"sum", 0.1 + 0.2, "0.30000000000000004"},
        {"third", 1.0 / 3.0, "0.3333333333333333"},
        {"pi", 3.141592653589793, "3.141592653589793"},
        {"smallest", 2.2250738585072014e-308, "2.2250738585072014E-308"},
        {"largest", DBL_MAX, "1.7976931348623157E+308"},
        {"tenth", 0.1, "0.1"},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(About.Write(c.Name, c.Value, irBoth));
        EXPECT_EQ(RawIni(ini, c.Name), c.Text);
        double fromIni = 0, fromReg = 0;
        EXPECT_TRUE(About.Read(c.Name, fromIni, irIniOnly));
        EXPECT_TRUE(About.Read(c.Name, fromReg, irRegOnly));
        EXPECT_EQ(fromIni, c.Value);
        EXPECT_EQ(fromReg, c.Value);
    }

    // Date only and time only: the INI file loses the other half, the registry keeps the whole value.
    const TDateTime stamp(45000.75);  // 15 March 2023, 18:00:00
    ASSERT_TRUE(About.WriteDate("dateOnly", stamp, irBoth));
    ASSERT_TRUE(About.WriteTime("timeOnly", stamp, irBoth));
    EXPECT_EQ(Raw("dateOnly").Data, DoubleBytes(45000.75));
    EXPECT_EQ(Raw("timeOnly").Data, DoubleBytes(45000.75));
    TDateTime d(1), t(1);
    EXPECT_TRUE(About.ReadDate("dateOnly", d, irIniOnly));
    EXPECT_TRUE(About.ReadTime("timeOnly", t, irIniOnly));
    EXPECT_EQ(d.Val, 45000.0);
    EXPECT_EQ(t.Val, 0.75);
    EXPECT_TRUE(About.ReadDate("dateOnly", d, irRegOnly));
    EXPECT_TRUE(About.ReadTime("timeOnly", t, irRegOnly));
    EXPECT_EQ(d.Val, 45000.75);
    EXPECT_EQ(t.Val, 45000.75);

    // A date-time keeps whole seconds in the INI file, its part of a second cut (the user's time
    // format has none, and other readers parse the text by it), and its exact value in the registry.
    const struct {
        double Value, FromIni;
    } stamps[] = {
        {45000.5 + 0.4 / 86400, 45000.5},
        {45000.5 + 0.6 / 86400, 45000.5},
        {45000.123456789, 45000 + (2 * 3600 + 57 * 60 + 46) / 86400.0},  // 02:57:46.666
    };
    for (const auto& c : stamps) {
        SCOPED_TRACE(c.Value);
        ASSERT_TRUE(About.Write("stamp", TDateTime(c.Value), irBoth));
        TDateTime fromIni(1), fromReg(1);
        EXPECT_TRUE(About.Read("stamp", fromIni, irIniOnly));
        EXPECT_TRUE(About.Read("stamp", fromReg, irRegOnly));
        EXPECT_DOUBLE_EQ(fromIni.Val, c.FromIni);
        EXPECT_EQ(fromReg.Val, c.Value);
    }
}

TEST_F(Store, IniTextsConvertOrLeaveTheVariable)
{
    const AnsiString ini = Ini("texts.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    struct Case {
        const char* Text;  // nullptr: no entry at all
        int Start;
        int Int;  // after reading into an int
        unsigned char UChar;
        short Short;
        bool Bool;  // after reading into a bool that starts true
    };
    const Case cases[] = {
        {"300", 7, 300, 44, 300, true},
        {"2", 7, 2, 2, 2, true},
        {"0", 7, 0, 0, 0, false},
        {"-1", 7, -1, 255, -1, true},
        {"0x1F", 7, 31, 31, 31, true},
        {"0X1f", 7, 31, 31, 31, true},
        {"0xFFFFFFFF", 7, -1, 255, -1, true},
        {"+12", 7, 12, 12, 12, true},
        {"-0xFFFFFFFF", 7, 7, 7, 7, true},  // a signed hexadecimal is no integer text
        {"-0x10", 7, 7, 7, 7, true},
        {"-2147483648", 7, INT_MIN, 0, 0, true},
        {"2147483648", 7, 7, 7, 7, true},  // does not fit 32 bits: unchanged
        {"0x100000000", 7, 7, 7, 7, true},
        {"abc", 7, 7, 7, 7, true},
        {"12abc", 7, 7, 7, 7, true},
        {"1.5", 7, 7, 7, 7, true},
        {"0x", 7, 7, 7, 7, true},
        {"", 7, 7, 7, 7, true},
        {nullptr, 7, 7, 7, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "<missing>");
        WritePrivateProfileStringA("", "n", c.Text, ini.c_str());  // nullptr deletes the entry
        int i = c.Start;
        unsigned char uc = static_cast<unsigned char>(c.Start);
        short s = static_cast<short>(c.Start);
        bool b = true;
        EXPECT_TRUE(About.Read("n", i, irIniOnly));
        EXPECT_TRUE(About.Read("n", uc, irIniOnly));
        EXPECT_TRUE(About.Read("n", s, irIniOnly));
        EXPECT_TRUE(About.Read("n", b, irIniOnly));
        EXPECT_EQ(i, c.Int);
        EXPECT_EQ(uc, c.UChar);
        EXPECT_EQ(s, c.Short);
        EXPECT_EQ(b, c.Bool);
    }
    // A bool that starts false stays false for text that does not convert.
    WritePrivateProfileStringA("", "n", "yes", ini.c_str());
    bool b = false;
    EXPECT_TRUE(About.Read("n", b, irIniOnly));
    EXPECT_FALSE(b);

    // Text: an empty entry gives the empty text, a missing one leaves the variable, and a long text
    // comes back whole from both stores.
    WritePrivateProfileStringA("", "empty", "", ini.c_str());
    AnsiString text = "default";
    EXPECT_TRUE(About.Read("empty", text, irIniOnly));
    EXPECT_EQ(text, "");
    text = "default";
    EXPECT_TRUE(About.Read("absent", text, irIniOnly));
    EXPECT_EQ(text, "default");
    AnsiString longText;
    for (int i = 0; i < 3000; ++i)
        longText += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(About.Write("long", longText, irBoth));
    EXPECT_TRUE(About.Read("long", text, irIniOnly));
    EXPECT_EQ(text, longText);
    EXPECT_TRUE(About.Read("long", text, irRegOnly));
    EXPECT_EQ(text, longText);
    // An entry holding one of the characters the reader probes with is still found.
    WritePrivateProfileStringA("", "probe", "\x01", ini.c_str());
    text = "default";
    EXPECT_TRUE(About.Read("probe", text, irIniOnly));
    EXPECT_EQ(text, "\x01");
}

TEST_F(Store, RegistryReadsTakeOnlyTheirTypeAndSize)
{
    ASSERT_TRUE(About.Open(Ini("unused.ini"), "0"));
    const AnsiString key = ProductKey(Title);
    SetRaw(key, "sz", REG_SZ, TextBytes("12"));
    SetRaw(key, "dword", REG_DWORD, DwordBytes(7));
    SetRaw(key, "bin4", REG_BINARY, DwordBytes(1));
    SetRaw(key, "bin8", REG_BINARY, DoubleBytes(2.5));
    SetRaw(key, "qword", REG_QWORD, DoubleBytes(2.5));
    SetRaw(key, "expand", REG_EXPAND_SZ, TextBytes("%WINDIR%\\x"));
    SetRaw(key, "embedded", REG_SZ, Bytes("ab\0cd", 6));

    int i = 5;
    EXPECT_FALSE(About.Read("sz", i, irRegOnly));
    EXPECT_FALSE(About.Read("bin4", i, irRegOnly));
    EXPECT_FALSE(About.Read("bin8", i, irRegOnly));
    EXPECT_FALSE(About.Read("missing", i, irRegOnly));
    EXPECT_EQ(i, 5);
    double d = 1;
    EXPECT_FALSE(About.Read("dword", d, irRegOnly));
    EXPECT_FALSE(About.Read("bin4", d, irRegOnly));
    EXPECT_FALSE(About.Read("qword", d, irRegOnly));
    EXPECT_EQ(d, 1);
    TDateTime dt(3);
    EXPECT_FALSE(About.Read("sz", dt, irRegOnly));
    EXPECT_EQ(dt.Val, 3);
    AnsiString s = "keep";
    EXPECT_FALSE(About.Read("dword", s, irRegOnly));
    EXPECT_FALSE(About.Read("bin8", s, irRegOnly));
    EXPECT_FALSE(About.Read("missing", s, irRegOnly));
    EXPECT_EQ(s, "keep");

    EXPECT_TRUE(About.Read("expand", s, irRegOnly));
    EXPECT_EQ(s, "%WINDIR%\\x");  // not expanded
    EXPECT_TRUE(About.Read("embedded", s, irRegOnly));
    EXPECT_EQ(s, "ab");
    bool b = false;
    EXPECT_TRUE(About.Read("dword", b, irRegOnly));
    EXPECT_TRUE(b);
    EXPECT_TRUE(About.Read("bin8", d, irRegOnly));
    EXPECT_EQ(d, 2.5);

    // Failed reads closed nothing.
    EXPECT_TRUE(About.Write("after", 1, irRegOnly));
    EXPECT_EQ(Raw("after").Data, DwordBytes(1));
}

TEST_F(Store, BothStoresReadTheIniFileFirstAndTheRegistryDecides)
{
    const AnsiString ini = Ini("both.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    const AnsiString key = ProductKey(Title);
    WritePrivateProfileStringA("", "inBoth", "1", ini.c_str());
    SetRaw(key, "inBoth", REG_DWORD, DwordBytes(2));
    WritePrivateProfileStringA("", "iniOnly", "3", ini.c_str());
    WritePrivateProfileStringA("", "wrongType", "4", ini.c_str());
    SetRaw(key, "wrongType", REG_SZ, TextBytes("5"));
    SetRaw(key, "regOnly", REG_DWORD, DwordBytes(6));

    struct Case {
        const char* Name;
        bool Result;
        int Value;
    };
    const Case cases[] = {
        {"inBoth", true, 2},  // the registry's value wins
        {"iniOnly", false, 3},  // keeps the INI file's value, reports the registry's failure
        {"wrongType", false, 4}, {"regOnly", true, 6}, {"nowhere", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int v = 9;
        EXPECT_EQ(About.Read(c.Name, v, irBoth), c.Result);
        EXPECT_EQ(v, c.Value);
    }
    AnsiString s = "start";
    WritePrivateProfileStringA("", "textIni", "fromIni", ini.c_str());
    EXPECT_FALSE(About.Read("textIni", s, irBoth));
    EXPECT_EQ(s, "fromIni");

    // A write with irBoth reaches both stores.
    ASSERT_TRUE(About.Write("written", 11, irBoth));
    EXPECT_EQ(RawIni(ini, "written"), "11");
    EXPECT_EQ(Raw("written").Data, DwordBytes(11));
}

TEST_F(Store, FirstRunIsSetByAMissingKeyAndStaysSet)
{
    EXPECT_FALSE(About.FFirstRun);
    ASSERT_FALSE(KeyExists(ProductKey(Title)));
    EXPECT_TRUE(About.Open());
    EXPECT_TRUE(About.FFirstRun);
    // The key now exists, with no values.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ProductKey(Title).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 99;
    EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 0u);
    RegCloseKey(key);
    About.Close();
    EXPECT_TRUE(About.Open());  // finds the key now
    EXPECT_TRUE(About.FFirstRun);

    TAboutZal later(nullptr);
    later.SetTitle(Title);
    EXPECT_TRUE(later.Open());
    EXPECT_FALSE(later.FFirstRun);
}

TEST_F(Store, DefaultIniFileLiesBesideTheExecutableAndTheNamedFileReplacesIt)
{
    ASSERT_TRUE(About.Open());
    ASSERT_TRUE(About.Write("where", 1, irIniOnly));
    EXPECT_EQ(RawIni(DefaultIni, "where"), "1");
    About.Close();

    // The two-text Open: the named file is the store whatever the title; the second text does nothing.
    const AnsiString named = Ini("named.ini");
    ASSERT_TRUE(About.Open(named, "software\\Elsewhere"));
    ASSERT_TRUE(About.Write("where", 2, irBoth));
    EXPECT_EQ(RawIni(named, "where"), "2");
    EXPECT_EQ(RawIni(DefaultIni, "where"), "1");
    EXPECT_EQ(Raw("where").Data, DwordBytes(2));
    EXPECT_FALSE(KeyExists("software\\Elsewhere"));
}

TEST_F(Store, RelativeIniNameLiesBesideTheExecutable)
{
    // Not in the Windows directory, where the profile functions look a relative name up, nor in
    // the current directory.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    ASSERT_TRUE(SetCurrentDirectoryA(Scratch.c_str()));
    const AnsiString sub = Title + "_sub";
    ASSERT_TRUE(CreateDirectoryA((ExeDirectory() + sub).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((Scratch + "\\" + sub).c_str(), nullptr));
    for (const AnsiString& name : {Title + "-relative.ini", sub + "\\in-sub.ini"}) {
        SCOPED_TRACE(name);
        const AnsiString beside = ExeDirectory() + name;
        const AnsiString inCurrent = Scratch + "\\" + name;  // a file of that name in the current directory
        for (const AnsiString& file : {beside, inCurrent})
            std::ofstream(file.c_str()) << "old=1\r\n";
        // Open clears the read-only mark of that file, not of one elsewhere. The mark itself is
        // looked at: the tests run as root, who may write a read-only file under Wine.
        ASSERT_TRUE(SetFileAttributesA(beside.c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(SetFileAttributesA(inCurrent.c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(About.Open(name, "0"));
        EXPECT_EQ(GetFileAttributesA(beside.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_NE(GetFileAttributesA(inCurrent.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_TRUE(About.Write("where", 3, irIniOnly));
        int v = 0;
        EXPECT_TRUE(About.Read("old", v, irIniOnly));
        EXPECT_EQ(v, 1);
        About.Close();
        EXPECT_EQ(RawIni(beside, "where"), "3");
        EXPECT_EQ(GetFileAttributesA((AnsiString(windows) + "\\" + name).c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(RawIni(inCurrent, "where"), "<missing>");
        SetFileAttributesA(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(beside.c_str());
        DeleteFileA((AnsiString(windows) + "\\" + name).c_str());
    }
    RemoveTree(ExeDirectory() + sub);
    SetCurrentDirectoryA(cwd);
}

TEST_F(Store, EmptyTitleUsesTheBaseKeyAndNoIniFile)
{
    const bool baseExisted = KeyExists(BaseKey);
    About.SetTitle("");
    ASSERT_TRUE(About.Open());
    EXPECT_EQ(About.FFirstRun, !baseExisted);  // the store's key is the base key itself
    const AnsiString name = "ZentrikEmptyTitleProbe" + std::to_string(GetCurrentProcessId());
    EXPECT_FALSE(About.Write(name, 1, irIniOnly));  // no INI store is open
    EXPECT_TRUE(About.Write(name, 5, irRegOnly));
    EXPECT_EQ(QueryRaw(BaseKey, name).Data, DwordBytes(5));
    EXPECT_EQ(GetFileAttributesA((ExeDirectory() + ".ini").c_str()), INVALID_FILE_ATTRIBUTES);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, BaseKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

TEST_F(Store, OpenClearsTheReadOnlyMarkOfTheIniFile)
{
    {
        std::ofstream(DefaultIni.c_str()) << "old=1\r\n";
    }
    ASSERT_TRUE(SetFileAttributesA(DefaultIni.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(About.Open());
    const DWORD attributes = GetFileAttributesA(DefaultIni.c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_ARCHIVE, 0u);  // the other attributes stay
    EXPECT_TRUE(About.Write("new", 2, irIniOnly));
    EXPECT_EQ(RawIni(DefaultIni, "new"), "2");
    EXPECT_EQ(RawIni(DefaultIni, "old"), "1");
}

TEST_F(Store, IniFileThatCannotBeWrittenClosesOnlyTheIniHalf)
{
    const AnsiString dir = Ini("dir.ini");
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    ASSERT_TRUE(About.Open(dir, "0"));
    EXPECT_TRUE(About.Write("v", 8, irBoth));  // the registry took it
    EXPECT_EQ(Raw("v").Data, DwordBytes(8));
    int v = 1;
    EXPECT_FALSE(About.Read("v", v, irIniOnly));  // the INI half is closed now
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(About.Write("v", 9, irIniOnly));
    EXPECT_TRUE(About.Read("v", v, irBoth));
    EXPECT_EQ(v, 8);

    // A write that only the unwritable INI file was to take reports false.
    ASSERT_TRUE(About.Open(dir, "0"));
    EXPECT_FALSE(About.Write("w", 1, irIniOnly));
    EXPECT_FALSE(About.Write("w", 1, irIniOnly));
    EXPECT_TRUE(About.Write("w", 1, irRegOnly));
}

TEST_F(Store, ProductKeyThatCannotBeCreatedLeavesTheRegistryClosed)
{
    About.SetTitle(Title + AnsiString(300, 'k'));  // longer than a key name may be
    const AnsiString ini = Ini("longkey.ini");
    EXPECT_FALSE(About.Open(ini, "0"));
    EXPECT_TRUE(About.FFirstRun);
    int v = 3;
    EXPECT_FALSE(About.Write("v", 1, irRegOnly));
    EXPECT_FALSE(About.Read("v", v, irRegOnly));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(About.Write("v", 4, irBoth));  // the INI half works on its own
    EXPECT_EQ(RawIni(ini, "v"), "4");
    EXPECT_TRUE(About.Read("v", v, irBoth));
    EXPECT_EQ(v, 4);
}

namespace {

// Sets the key's access list, or with nullptr none at all (everyone may do everything).
void SetAccessList(const AnsiString& keyPath, PACL acl)
{
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
    SECURITY_DESCRIPTOR sd;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd), ERROR_SUCCESS);
    RegCloseKey(key);
}

// For its lifetime the current user may only read the key, as a policy may set it; Wine enforces
// an access list for the rest of the wineserver's session. The owner may always change the list.
struct ReadOnlyKey {
    explicit ReadOnlyKey(AnsiString keyPath) : Path(std::move(keyPath))
    {
        EXPLICIT_ACCESSA entry{};
        entry.grfAccessPermissions = KEY_READ;
        entry.grfAccessMode = SET_ACCESS;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        entry.Trustee.ptstrName = const_cast<char*>("CURRENT_USER");
        PACL acl = nullptr;
        EXPECT_EQ(SetEntriesInAclA(1, &entry, nullptr, &acl), static_cast<DWORD>(ERROR_SUCCESS));
        SetAccessList(Path, acl);
        LocalFree(acl);
    }
    ~ReadOnlyKey() { SetAccessList(Path, nullptr); }
    AnsiString Path;
};

}  // namespace

TEST_F(Store, ProductKeyTheUserMayOnlyReadIsReadAndRefusesWrites)
{
    const AnsiString key = ProductKey(Title);
    SetRaw(key, "FormMainTop", REG_DWORD, DwordBytes(300));
    const ReadOnlyKey readOnly(key);
    HKEY probe;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &probe), ERROR_ACCESS_DENIED);

    EXPECT_TRUE(About.Open(Ini("readonly.ini"), "0"));
    EXPECT_FALSE(About.FFirstRun);  // the key is there: no first start
    int top = 0;
    EXPECT_TRUE(About.Read("FormMainTop", top, irRegOnly));
    EXPECT_EQ(top, 300);
    EXPECT_FALSE(About.Write("FormMainTop", 5, irRegOnly));
    EXPECT_FALSE(About.Write("FormMainLeft", 5, irBoth));
    EXPECT_EQ(RawIni(Ini("readonly.ini"), "FormMainLeft"), "5");  // the INI half took it
    // The refusals closed nothing: the key is still read.
    top = 0;
    EXPECT_TRUE(About.Read("FormMainTop", top, irRegOnly));
    EXPECT_EQ(top, 300);
    About.Close();
    EXPECT_EQ(Raw("FormMainTop").Data, DwordBytes(300));
    EXPECT_EQ(Raw("FormMainLeft").Status, ERROR_FILE_NOT_FOUND);
}

TEST_F(Store, FailedRegistryWriteClosesTheRegistryHalf)
{
    const AnsiString ini = Ini("regfail.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    // The key goes away under the open store: the next registry write fails.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, ProductKey(Title).c_str()), ERROR_SUCCESS);
    RegDeleteKeyA(HKEY_CURRENT_USER, ProductKey(Title).c_str());
    EXPECT_FALSE(About.Write("v", 1, irBoth));
    EXPECT_EQ(RawIni(ini, "v"), "1");  // the INI file came first and got it
    EXPECT_FALSE(About.Write("v", 2, irRegOnly));
    EXPECT_TRUE(About.Write("v", 3, irBoth));  // only the INI half is left, and it takes it
    int v = 0;
    EXPECT_FALSE(About.Read("v", v, irRegOnly));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(About.Read("v", v, irBoth));
    EXPECT_EQ(v, 3);

    // Title "0": the registry object is there with no key, so its first write fails and closes it.
    About.SetTitle("0");
    EXPECT_TRUE(About.Open(ini, "0"));
    EXPECT_FALSE(About.Write("v", 5, irRegOnly));
    EXPECT_FALSE(About.Read("v", v, irRegOnly));
}

TEST_F(Store, ClosedStoreReadsAndWritesNothingAndReportsFalse)
{
    auto expectNothing = [&](const char* state) {
        SCOPED_TRACE(state);
        for (IniRegUse use : {irBoth, irIniOnly, irRegOnly}) {
            int i = 7;
            AnsiString s = "keep";
            TDateTime t(2);
            EXPECT_FALSE(About.Write("v", 1, use));
            EXPECT_FALSE(About.Write("s", AnsiString("x"), use));
            EXPECT_FALSE(About.WriteDate("t", TDateTime(1), use));
            EXPECT_FALSE(About.Read("v", i, use));
            EXPECT_FALSE(About.Read("s", s, use));
            EXPECT_FALSE(About.ReadTime("t", t, use));
            EXPECT_EQ(i, 7);
            EXPECT_EQ(s, "keep");
            EXPECT_EQ(t.Val, 2);
        }
    };
    expectNothing("never opened");
    EXPECT_FALSE(KeyExists(ProductKey(Title)));
    EXPECT_EQ(GetFileAttributesA(DefaultIni.c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(About.Open());
    ASSERT_TRUE(About.Write("v", 1, irBoth));
    About.Close();
    expectNothing("closed");
    About.Close();  // closing twice does nothing
    EXPECT_EQ(RawIni(DefaultIni, "v"), "1");
    EXPECT_EQ(Raw("v").Data, DwordBytes(1));
}

namespace {

// The file's bytes, for checking that a refused write left it exactly as it was.
struct FileSnapshot {
    explicit FileSnapshot(const AnsiString& path) : Path(path), Bytes(FileText(path)) {}
    bool Unchanged() const { return FileText(Path) == Bytes; }
    AnsiString Path, Bytes;
};

// The line the file holds for a key, or "<none>".
AnsiString IniLine(const AnsiString& file, const AnsiString& key)
{
    const AnsiString text = "\r\n" + FileText(file);
    const size_t at = text.find("\r\n" + key + "=");
    if (at == AnsiString::npos)
        return "<none>";
    const size_t end = text.find("\r\n", at + 2);
    return text.substr(at + 2, end == AnsiString::npos ? AnsiString::npos : end - at - 2);
}

std::vector<BYTE> ValueBytesOf(double v)
{
    return DoubleBytes(v);
}

}  // namespace

TEST_F(Store, HostileAndOrdinaryTextsThroughBothStores)
{
    const AnsiString ini = Ini("texts.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    ASSERT_TRUE(About.Write("first", AnsiString("kept"), irIniOnly));  // the file exists from here on
    const AnsiString longest(32766, 'L');
    struct Case {
        const char* Name;
        AnsiString Value;
        bool IniTakes;
        const char* Line;  // the INI file's line, when checked
        bool RegistryTakes;
    };
    const Case cases[] = {
        {"plain", "plain text", true, "plain=plain text", true},
        {"empty", "", true, "empty=", true},
        {"inner", "a = b ; [c]", true, "inner=a = b ; [c]", true},
        {"padded", "  padded  ", true, "padded=\"  padded  \"", true},
        {"tab", "\tx\t", true, "tab=\"\tx\t\"", true},
        {"quoted", "\"quoted\"", true, "quoted=\"\"quoted\"\"", true},
        {"single", "'single'", true, "single=\"'single'\"", true},
        {"halfQuote", "\"half", true, "halfQuote=\"half", true},
        {"ansi", "\xA9\x81\xFF", true, "ansi=\xA9\x81\xFF", true},
        {"long", AnsiString(3000, 'x'), true, nullptr, true},
        {"longest", longest, true, nullptr, true},
        {"tooLong", longest + "L", false, nullptr, true},
        {"forge", "x\r\nb=evil", false, nullptr, true},
        {"lf", "line\n", false, nullptr, true},
        {"zero", AnsiString("a\0b", 3), false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool iniTakes = c.IniTakes;
        const FileSnapshot before(ini);
        EXPECT_EQ(About.Write(c.Name, c.Value, irIniOnly), iniTakes);
        if (c.Line) {
            EXPECT_EQ(IniLine(ini, c.Name), c.Line);
        }
        if (!iniTakes) {
            EXPECT_TRUE(before.Unchanged());
        }
        EXPECT_EQ(About.Write(c.Name, c.Value, irBoth), c.RegistryTakes);  // the result follows the registry
        if (!iniTakes) {
            EXPECT_TRUE(before.Unchanged());
        }
        const RawValue raw = Raw(c.Name);
        if (c.RegistryTakes) {
            EXPECT_EQ(raw.Type, REG_SZ);
            EXPECT_EQ(raw.Data, TextBytes(c.Value));
        } else {
            EXPECT_EQ(raw.Status, ERROR_FILE_NOT_FOUND);
        }
        AnsiString fromIni = "default", fromReg = "default";
        EXPECT_TRUE(About.Read(c.Name, fromIni, irIniOnly));
        EXPECT_EQ(fromIni, iniTakes ? c.Value : AnsiString("default"));
        EXPECT_EQ(About.Read(c.Name, fromReg, irRegOnly), c.RegistryTakes);
        EXPECT_EQ(fromReg, c.RegistryTakes ? c.Value : AnsiString("default"));
    }
    // The refused line break forged nothing, and the refusals left the INI half open.
    EXPECT_EQ(RawIni(ini, "b"), "<missing>");
    EXPECT_TRUE(About.Write("after", 1, irIniOnly));
    EXPECT_EQ(RawIni(ini, "first"), "kept");
}

TEST_F(Store, AValueTheIniFileRefusesAndTheRegistryTakesRemovesTheOlderIniEntry)
{
    const AnsiString ini = Ini("refused.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    ASSERT_TRUE(About.Write("first", 1, irIniOnly));
    struct Case {
        const char* Name;
        AnsiString Value;  // the INI file refuses each
        IniRegUse Use;
        bool Result;
        const char* Line;  // the INI file's line afterwards
    };
    const Case cases[] = {
        {"both", "new\r\ntext", irBoth, true, "<none>"},  // no read finds the older text
        {"iniOnly", "new\r\ntext", irIniOnly, false, "iniOnly=old text"},  // the false result says it
        {"zero", AnsiString("a\0b", 3), irBoth, false, "zero=old text"},  // neither store took it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(About.Write(c.Name, AnsiString("old text"), irBoth));
        EXPECT_EQ(About.Write(c.Name, c.Value, c.Use), c.Result);
        EXPECT_EQ(IniLine(ini, c.Name), c.Line);
    }
    AnsiString text = "default";
    EXPECT_TRUE(About.Read("both", text, irIniOnly));
    EXPECT_EQ(text, "default");
    EXPECT_TRUE(About.Read("both", text, irBoth));
    EXPECT_EQ(text, "new\r\ntext");
    // A number without a text likewise; only that entry goes, and the INI half stays open.
    ASSERT_TRUE(About.Write("d", 2.5, irBoth));
    EXPECT_TRUE(About.Write("d", std::numeric_limits<double>::infinity(), irBoth));
    EXPECT_EQ(IniLine(ini, "d"), "<none>");
    EXPECT_EQ(RawIni(ini, "first"), "1");
    EXPECT_TRUE(About.Write("after", 2, irIniOnly));
}

TEST_F(Store, NamesThatAreNoIniKeyGoToTheRegistryOnly)
{
    const AnsiString ini = Ini("names.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    ASSERT_TRUE(About.Write("first", 1, irIniOnly));
    struct Case {
        AnsiString Name;
        bool IniTakes;
        bool RegistryTakes;
    };
    const Case cases[] = {
        {"ordinary name", true, true},
        {"#hash", true, true},
        {"x]y", true, true},
        {"k=v", false, true},
        {"[sec]", false, true},
        {";comment", false, true},
        {" sp ", false, true},
        {"sp ", false, true},
        {"\ttab", false, true},
        {"", false, true},  // the registry key's default value
        {"a\r\nb", false, true},
        {AnsiString(16383, 'n'), true, true},
        {AnsiString(16384, 'n'), true, false},  // longer than a registry value name may be
        {AnsiString("a\0b", 3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.Name.substr(0, 20) + "\" of " + std::to_string(c.Name.size()));
        const FileSnapshot before(ini);
        const RawValue firstBefore = Raw("first");
        EXPECT_EQ(About.Write(c.Name, 42, irIniOnly), c.IniTakes);
        if (!c.IniTakes) {
            EXPECT_TRUE(before.Unchanged()) << FileText(ini);
        }
        EXPECT_EQ(About.Write(c.Name, 43, irRegOnly), c.RegistryTakes);
        int fromIni = 7, fromReg = 7;
        EXPECT_TRUE(About.Read(c.Name, fromIni, irIniOnly));
        EXPECT_EQ(fromIni, c.IniTakes ? 42 : 7);
        EXPECT_EQ(About.Read(c.Name, fromReg, irRegOnly), c.RegistryTakes);
        EXPECT_EQ(fromReg, c.RegistryTakes ? 43 : 7);
        if (c.RegistryTakes) {
            EXPECT_EQ(Raw(c.Name).Data, DwordBytes(43));
        }
        EXPECT_EQ(Raw("first").Status, firstBefore.Status);  // nothing else in the key changed
    }
    // " sp " and "sp" stay two settings: the INI file only knows the second.
    ASSERT_TRUE(About.Write("sp", 5, irBoth));
    int v = 0;
    EXPECT_TRUE(About.Read(" sp ", v, irRegOnly));
    EXPECT_EQ(v, 43);
    EXPECT_EQ(FileText(ini).find('['), AnsiString::npos);
    EXPECT_EQ(RawIni(ini, "k"), "<missing>");
}

TEST_F(Store, ValuesWithoutAnIniTextGoToTheRegistryOnly)
{
    const AnsiString ini = Ini("numbers.ini");
    ASSERT_TRUE(About.Open(ini, "0"));
    ASSERT_TRUE(About.Write("first", 1, irIniOnly));
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double d : {nan, inf, -inf}) {
        SCOPED_TRACE(d);
        const FileSnapshot before(ini);
        EXPECT_FALSE(About.Write("d", d, irIniOnly));
        EXPECT_TRUE(About.Write("d", d, irBoth));
        EXPECT_TRUE(before.Unchanged());
        EXPECT_EQ(Raw("d").Data, ValueBytesOf(d));
        double back = 0;
        EXPECT_TRUE(About.Read("d", back, irRegOnly));
        EXPECT_EQ(DoubleBytes(back), ValueBytesOf(d));
        EXPECT_FALSE(About.Write("f", static_cast<float>(d), irIniOnly));
        const long double ld = d;
        EXPECT_FALSE(About.Write("ld", ld, irIniOnly));
    }
    struct DateCase {
        double Value;
        bool IniTakes;
    };
    const DateCase dates[] = {
        {-693593.5, true}, {2958465.5, true}, {-693594.0, false}, {2958466.0, false}, {1e300, false}, {nan, false},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.Value);
        const FileSnapshot before(ini);
        EXPECT_EQ(About.Write("date", TDateTime(c.Value), irIniOnly), c.IniTakes);
        EXPECT_EQ(About.WriteDate("dateOnly", TDateTime(c.Value), irIniOnly), c.IniTakes);
        EXPECT_EQ(About.WriteTime("timeOnly", TDateTime(c.Value), irIniOnly), c.IniTakes);
        if (!c.IniTakes) {
            EXPECT_TRUE(before.Unchanged());
        }
        EXPECT_TRUE(About.Write("date", TDateTime(c.Value), irRegOnly));
        TDateTime back(7);
        EXPECT_TRUE(About.Read("date", back, irRegOnly));
        EXPECT_EQ(DoubleBytes(back.Val), ValueBytesOf(c.Value));
    }

    // A text beyond the float range gives a float the default; so does such a registry value.
    WritePrivateProfileStringA("", "huge", "1e300", ini.c_str());
    SetRaw(ProductKey(Title), "huge", REG_BINARY, DoubleBytes(1e300));
    float f = 2.5f;
    EXPECT_TRUE(About.Read("huge", f, irIniOnly));
    EXPECT_EQ(f, 2.5f);
    EXPECT_FALSE(About.Read("huge", f, irRegOnly));
    EXPECT_EQ(f, 2.5f);
    double d = 0;
    EXPECT_TRUE(About.Read("huge", d, irIniOnly));
    EXPECT_EQ(d, 1e300);

    // A missing entry leaves a long double exactly as it was, not rounded to a double.
    long double ld = 0.1L;
    ASSERT_NE(static_cast<long double>(static_cast<double>(ld)), ld);
    EXPECT_TRUE(About.Read("absent", ld, irIniOnly));
    EXPECT_EQ(ld, 0.1L);
    EXPECT_TRUE(About.Write("after", 1, irIniOnly));  // the refusals left the INI half open
}

TEST_F(Store, IniPathThatNamesNoFileRefusesAndWritesNowhere)
{
    // Under the scratch directory, so that a stray write would land where the test looks.
    AnsiString deep = Scratch;
    while (deep.size() < 250)
        deep += "\\dddddddddddddddddddd";
    deep.resize(250);
    ASSERT_TRUE(SHCreateDirectoryExA(nullptr, deep.c_str(), nullptr) == ERROR_SUCCESS);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    ASSERT_TRUE(SetCurrentDirectoryA(Scratch.c_str()));
    const AnsiString tooLong = deep + "\\settings.ini";  // 263 characters
    // Device names, with or without a directory and an extension, name no file: what is written
    // there is gone, though the profile functions report it written.
    const AnsiString paths[] = {
        tooLong, Scratch + "\\wild?.ini", AnsiString(), "NUL", "nul.ini", Scratch + "\\NUL.ini", Scratch + "\\aux .txt",
        "Con",   Scratch + "\\nul:",      "com1.ini"};
    for (const AnsiString& path : paths) {
        SCOPED_TRACE(path.substr(0, 40) + " of " + std::to_string(path.size()));
        EXPECT_TRUE(About.Open(path, "0"));  // the registry half is open
        EXPECT_FALSE(About.Write("v", 1, irIniOnly));
        EXPECT_TRUE(About.Write("v", 2, irBoth));
        int v = 7;
        EXPECT_FALSE(About.Read("v", v, irIniOnly));
        EXPECT_EQ(v, 7);
        About.Close();
    }
    SetCurrentDirectoryA(cwd);
    // Nothing was written anywhere under the scratch directory but the registry.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((Scratch + "\\*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<AnsiString> names;
    do {
        names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    EXPECT_EQ(names.size(), 3u) << "., .. and the deep directory only";
    EXPECT_EQ(Raw("v").Data, DwordBytes(2));
}

// ---- Regional settings
//
// Wine reads a user's regional settings from HKCU\Control Panel\International once per process and
// does not see later changes made to the registry directly (SetLocaleInfoA does update them). So the
// test plants the settings in the registry and runs its checks in a child process started afterwards,
// as a user's change reaches a program started after it. Two children with different settings share
// one INI file, so texts written under one are read under the other.

namespace {

const char ChildPhaseVar[] = "ZENTRIK_REGIONAL_PHASE";
const char ChildIniVar[] = "ZENTRIK_REGIONAL_INI";
const char ChildTitleVar[] = "ZENTRIK_REGIONAL_TITLE";
const char International[] = "Control Panel\\International";

AnsiString EnvText(const char* name)
{
    char buf[1024];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? AnsiString(buf, n) : AnsiString();
}

AnsiString LocaleNow(LCTYPE type)
{
    char buf[128];
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf) > 0 ? AnsiString(buf) : AnsiString();
}

struct ChildFixture {
    ChildFixture() : Ini(EnvText(ChildIniVar))
    {
        About.SetTitle(EnvText(ChildTitleVar));
        Opened = About.Open(Ini, "0");
    }
    AnsiString Ini;
    TAboutZal About{nullptr};
    bool Opened = false;
};

}  // namespace

// ---- A random round trip through both stores, run by each child under its settings: many values
// of every write type under random names from a hostile alphabet. Each write is checked against
// what the store's conversion gives back, and a refused one against the reasons a store refuses.

namespace {

const char HostileAlphabet[] = " \t\v\f\x1a\"'=;[]#\\\r\naZ09\xA9\x81\xFF";

AnsiString RandomText(std::mt19937_64& rng, size_t maxLength)
{
    AnsiString s(rng() % (maxLength + 1), ' ');
    for (char& c : s)
        c = HostileAlphabet[rng() % (sizeof HostileAlphabet - 1)];
    if (rng() % 50 == 0)
        s.insert(s.begin() + static_cast<long>(rng() % (s.size() + 1)), '\0');
    return s;
}

bool IsBlankChar(char c)
{
    return c != 0 && std::strchr(" \t\v\f\x1a", c) != nullptr;
}

bool HasAny(const AnsiString& s, const char* chars, size_t n)
{
    return s.find_first_of(AnsiString(chars, n)) != AnsiString::npos;
}

// Why the INI half would refuse a name: it could not be a key found again.
bool IniRefusesName(const AnsiString& n)
{
    return n.empty() || HasAny(n, "=\r\n\0", 4) || n[0] == '[' || n[0] == ';' || IsBlankChar(n.front()) ||
        IsBlankChar(n.back());
}

// The moment a date-time value names, in seconds: its day, then its fraction's time of day.
double MomentOf(double v)
{
    return std::trunc(v) * 86400 + std::fabs(v - std::trunc(v)) * 86400;
}

bool InDateRange(double v)
{
    return v > -693594.0 && v < 2958466.0;
}

template <class T>
T RandomBits(std::mt19937_64& rng)
{
    const uint64_t bits = rng();
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Writes value to each store alone and reads it back from each; iniBack is what the INI file must
// give back when it takes the value (nullopt: it must refuse).
template <class T, class Eq>
void CheckRoundTrip(TAboutZal& a, const AnsiString& ini, const AnsiString& name, const T& value,
                    std::optional<T> iniBack, bool regTakes, const T& start, Eq same)
{
    const AnsiString before = FileText(ini);
    ASSERT_EQ(a.Write(name, value, irIniOnly), iniBack.has_value());
    if (!iniBack) {
        ASSERT_EQ(FileText(ini), before) << "a refused write changed the file";
    }
    T fromIni = start;
    ASSERT_TRUE(a.Read(name, fromIni, irIniOnly));
    ASSERT_TRUE(same(fromIni, iniBack ? *iniBack : start))
        << ::testing::PrintToString(name) << ": " << ::testing::PrintToString(value) << " came back as "
        << ::testing::PrintToString(fromIni) << ", file line " << ::testing::PrintToString(IniLine(ini, name));
    ASSERT_EQ(a.Write(name, value, irRegOnly), regTakes);
    T fromReg = start;
    ASSERT_EQ(a.Read(name, fromReg, irRegOnly), regTakes);
    ASSERT_TRUE(same(fromReg, regTakes ? value : start));
}

template <class T>
bool SameBits(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
    else
        return a == b;
}

void RandomRoundTrip(TAboutZal& a, const AnsiString& ini)
{
    // ZENTRIK_RANDOM_SEED repeats a run whose seed a failure printed.
    const AnsiString given = EnvText("ZENTRIK_RANDOM_SEED");
    const unsigned seed = given.empty() ? std::random_device{}() : static_cast<unsigned>(std::stoul(given));
    SCOPED_TRACE("random round trip, seed " + std::to_string(seed) + " (set ZENTRIK_RANDOM_SEED to repeat it)");
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 400; ++i) {
        // The child's phase and the index in the middle, in brackets the alphabet does not hold,
        // keep names apart (also without regard to case, and from the other children's, which use
        // the same file with seeds of their own) without taming their ends.
        AnsiString name =
            RandomText(rng, 4) + "<" + EnvText(ChildPhaseVar) + std::to_string(i) + ">" + RandomText(rng, 4);
        SCOPED_TRACE("setting " + std::to_string(i));
        const bool nameOk = !IniRefusesName(name);
        const bool regName = name.find('\0') == AnsiString::npos;
        auto same = [](const auto& x, const auto& y) { return SameBits(x, y); };
        switch (rng() % 9) {
        case 0: {
            const bool v = rng() % 2;
            CheckRoundTrip(a, ini, name, v, nameOk ? std::optional<bool>(v) : std::nullopt, regName, !v, same);
            break;
        }
        case 1: {
            const char v = RandomBits<char>(rng);
            CheckRoundTrip(a, ini, name, v, nameOk ? std::optional<char>(v) : std::nullopt, regName, char(v + 1), same);
            break;
        }
        case 2: {
            const unsigned char v = RandomBits<unsigned char>(rng);
            CheckRoundTrip(a, ini, name, v, nameOk ? std::optional<unsigned char>(v) : std::nullopt, regName,
                           static_cast<unsigned char>(v + 1), same);
            break;
        }
        case 3: {
            const int v = RandomBits<int>(rng);
            CheckRoundTrip(a, ini, name, v, nameOk ? std::optional<int>(v) : std::nullopt, regName, ~v, same);
            break;
        }
        case 4: {
            const unsigned v = RandomBits<unsigned>(rng);
            CheckRoundTrip(a, ini, name, v, nameOk ? std::optional<unsigned>(v) : std::nullopt, regName, ~v, same);
            break;
        }
        case 5: {
            const float v = RandomBits<float>(rng);
            const bool iniOk = nameOk && std::isfinite(v);
            CheckRoundTrip(a, ini, name, v, iniOk ? std::optional<float>(v) : std::nullopt, regName, 0.5f, same);
            break;
        }
        case 6: {
            const double v =
                rng() % 2 ? RandomBits<double>(rng) : std::ldexp(double(rng() % 1000000), int(rng() % 40) - 20);
            const bool iniOk = nameOk && std::isfinite(v);
            CheckRoundTrip(a, ini, name, v, iniOk ? std::optional<double>(v) : std::nullopt, regName, 0.5, same);
            const AnsiString ldName = name + "L";
            const bool ldOk = !IniRefusesName(ldName) && std::isfinite(v);
            CheckRoundTrip(a, ini, ldName, static_cast<long double>(v),
                           ldOk ? std::optional<long double>(v) : std::nullopt, regName, 0.5L, same);
            break;
        }
        case 7: {
            AnsiString v = rng() % 20 == 0 ? AnsiString(32760 + rng() % 12, 'x') : RandomText(rng, 12);
            const bool textOk = !HasAny(v, "\r\n\0", 3) && v.size() <= 32766;
            const bool quoted = textOk && !v.empty() &&
                (IsBlankChar(v.front()) || IsBlankChar(v.back()) ||
                 (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]));
            const bool iniOk = nameOk && textOk && (!quoted || v.size() <= 32764);
            CheckRoundTrip(a, ini, name, v, iniOk ? std::optional<AnsiString>(v) : std::nullopt,
                           regName && v.find('\0') == AnsiString::npos, AnsiString("start"), same);
            break;
        }
        case 8: {
            const double raw = rng() % 10 == 0 ? RandomBits<double>(rng)
                                               : std::uniform_real_distribution<double>(-693593.999, 2958465.999)(rng);
            const TDateTime v(raw);
            // The date-only and time-only settings take a letter at the end, so a name of its own.
            const bool partsOk = !IniRefusesName(name + "D") && InDateRange(raw);
            const bool iniOk = nameOk && InDateRange(raw);
            const AnsiString before = FileText(ini);
            ASSERT_EQ(a.Write(name, v, irIniOnly), iniOk) << raw;
            ASSERT_EQ(a.WriteDate(name + "D", v, irIniOnly), partsOk) << raw;
            ASSERT_EQ(a.WriteTime(name + "T", v, irIniOnly), partsOk) << raw;
            if (!iniOk && !partsOk) {
                ASSERT_EQ(FileText(ini), before);
            }
            TDateTime back(7), date(7), time(7);
            ASSERT_TRUE(a.Read(name, back, irIniOnly));
            if (iniOk) {
                // To the second of the text, never later than the value.
                ASSERT_LT(MomentOf(raw) - MomentOf(back.Val), 1.0) << raw;
                ASSERT_GT(MomentOf(raw) - MomentOf(back.Val), -0.001) << raw;
            } else {
                ASSERT_EQ(back.Val, 7);
            }
            if (partsOk) {
                ASSERT_TRUE(a.ReadDate(name + "D", date, irIniOnly));
                ASSERT_EQ(date.Val, std::trunc(raw) + 0.0) << raw;
                ASSERT_TRUE(a.ReadTime(name + "T", time, irIniOnly));
                ASSERT_NEAR(time.Val * 86400, MomentOf(raw) - std::trunc(raw) * 86400, 1.0) << raw;
            }
            ASSERT_EQ(a.Write(name, v, irRegOnly), regName);
            back = TDateTime(7);
            ASSERT_EQ(a.Read(name, back, irRegOnly), regName);
            ASSERT_TRUE(SameBits(back.Val, regName ? raw : 7.0));
            break;
        }
        }
    }
}

}  // namespace

// The child halves: run only by the parent below, with the settings it planted.
TEST(DISABLED_RegionalChild, FullStopDayMonthYear24Hour)
{
    ASSERT_EQ(EnvText(ChildPhaseVar), "A");
    EXPECT_EQ(LocaleNow(LOCALE_SDECIMAL), ".");
    EXPECT_EQ(LocaleNow(LOCALE_SSHORTDATE), "dd/MM/yyyy");
    EXPECT_EQ(LocaleNow(LOCALE_STIMEFORMAT), "HH:mm:ss");
    ChildFixture f;
    ASSERT_TRUE(f.Opened);
    TAboutZal& a = f.About;
    const TDateTime stamp(45000.75);  // 15 March 2023 18:00:00
    ASSERT_TRUE(a.Write("float", 0.1f, irIniOnly));
    ASSERT_TRUE(a.Write("double", -2.5, irIniOnly));
    ASSERT_TRUE(a.Write("big", 1e300, irIniOnly));
    ASSERT_TRUE(a.Write("stamp", stamp, irIniOnly));
    ASSERT_TRUE(a.Write("midnight", TDateTime(45000), irIniOnly));
    ASSERT_TRUE(a.WriteDate("date", stamp, irIniOnly));
    ASSERT_TRUE(a.WriteTime("time", stamp, irIniOnly));
    ASSERT_TRUE(a.Write("early", TDateTime(2.0 + 5.0 / 86400), irIniOnly));  // 1 January 1900 00:00:05
    EXPECT_EQ(RawIni(f.Ini, "float"), "0.100000001490116");
    EXPECT_EQ(RawIni(f.Ini, "double"), "-2.5");
    EXPECT_EQ(RawIni(f.Ini, "stamp"), "15/03/2023 18:00:00");
    EXPECT_EQ(RawIni(f.Ini, "midnight"), "15/03/2023");
    EXPECT_EQ(RawIni(f.Ini, "date"), "15/03/2023");
    EXPECT_EQ(RawIni(f.Ini, "time"), "18:00:00");
    EXPECT_EQ(RawIni(f.Ini, "early"), "01/01/1900 00:00:05");
    EXPECT_EQ(RawIni(f.Ini, "big"), "1E+300");

    float fl = 0;
    double d = 0, big = 0;
    TDateTime t, date, time, early;
    EXPECT_TRUE(a.Read("float", fl, irIniOnly));
    EXPECT_EQ(fl, 0.1f);
    EXPECT_TRUE(a.Read("double", d, irIniOnly));
    EXPECT_EQ(d, -2.5);
    EXPECT_TRUE(a.Read("big", big, irIniOnly));
    EXPECT_EQ(big, 1e300);
    EXPECT_TRUE(a.Read("stamp", t, irIniOnly));
    EXPECT_EQ(t.Val, 45000.75);
    EXPECT_TRUE(a.ReadDate("date", date, irIniOnly));
    EXPECT_EQ(date.Val, 45000);
    EXPECT_TRUE(a.ReadTime("time", time, irIniOnly));
    EXPECT_EQ(time.Val, 0.75);
    EXPECT_TRUE(a.Read("early", early, irIniOnly));
    EXPECT_NEAR(early.Val, 2.0 + 5.0 / 86400, 1e-12);

    // Texts that do not fit this format leave the variable.
    WritePrivateProfileStringA("", "bad", "31/02/2023", f.Ini.c_str());
    date = TDateTime(9);
    EXPECT_TRUE(a.ReadDate("bad", date, irIniOnly));
    EXPECT_EQ(date.Val, 9);
    WritePrivateProfileStringA("", "bad", "1,5", f.Ini.c_str());
    d = 9;
    EXPECT_TRUE(a.Read("bad", d, irIniOnly));
    EXPECT_EQ(d, 9);

    // Each call reads the settings anew.
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ";"));
    ASSERT_TRUE(a.Write("semicolon", 2.5, irIniOnly));
    EXPECT_EQ(RawIni(f.Ini, "semicolon"), "2;5");
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, "."));

    RandomRoundTrip(a, f.Ini);
}

TEST(DISABLED_RegionalChild, DecimalCommaYearFirst12Hour)
{
    ASSERT_EQ(EnvText(ChildPhaseVar), "B");
    EXPECT_EQ(LocaleNow(LOCALE_SDECIMAL), ",");
    EXPECT_EQ(LocaleNow(LOCALE_SSHORTDATE), "yyyy-MM-dd");
    EXPECT_EQ(LocaleNow(LOCALE_STIMEFORMAT), "h:mm:ss tt");
    ChildFixture f;
    ASSERT_TRUE(f.Opened);
    TAboutZal& a = f.About;

    // What the first child wrote does not convert here: every variable keeps its value.
    float fl = 7;
    double d = 7, big = 7;
    TDateTime t(7), date(7), time(7);
    EXPECT_TRUE(a.Read("float", fl, irIniOnly));
    EXPECT_TRUE(a.Read("double", d, irIniOnly));
    EXPECT_TRUE(a.Read("big", big, irIniOnly));
    EXPECT_TRUE(a.Read("stamp", t, irIniOnly));
    EXPECT_TRUE(a.ReadDate("date", date, irIniOnly));
    EXPECT_TRUE(a.ReadTime("time", time, irIniOnly));
    EXPECT_EQ(fl, 7);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(big, 1e300);  // "1E+300" has no separator: it converts under either setting
    EXPECT_EQ(t.Val, 7);
    EXPECT_EQ(date.Val, 7);
    EXPECT_EQ(time.Val, 7);

    const TDateTime stamp(45000.75);
    ASSERT_TRUE(a.Write("float", 0.1f, irIniOnly));
    ASSERT_TRUE(a.Write("stamp", stamp, irIniOnly));
    ASSERT_TRUE(a.WriteTime("morning", TDateTime(0.25), irIniOnly));
    EXPECT_EQ(RawIni(f.Ini, "float"), "0,100000001490116");
    EXPECT_EQ(RawIni(f.Ini, "stamp"), "2023-03-15 6:00:00 " + LocaleNow(LOCALE_S2359));
    EXPECT_EQ(RawIni(f.Ini, "morning"), "6:00:00 " + LocaleNow(LOCALE_S1159));
    EXPECT_TRUE(a.Read("float", fl, irIniOnly));
    EXPECT_EQ(fl, 0.1f);
    EXPECT_TRUE(a.Read("stamp", t, irIniOnly));
    EXPECT_EQ(t.Val, 45000.75);
    EXPECT_TRUE(a.ReadTime("morning", time, irIniOnly));
    EXPECT_EQ(time.Val, 0.25);

    // From 12:00 to 12:59 the 12-hour clock says PM: noon reads back as noon, not as midnight.
    ASSERT_TRUE(a.WriteTime("noon", TDateTime(0.5 + 30.0 / 1440), irIniOnly));
    EXPECT_EQ(RawIni(f.Ini, "noon"), "12:30:00 " + LocaleNow(LOCALE_S2359));
    EXPECT_TRUE(a.ReadTime("noon", time, irIniOnly));
    EXPECT_EQ(time.Val, 0.5 + 30.0 / 1440);

    RandomRoundTrip(a, f.Ini);
}

TEST(DISABLED_RegionalChild, TwoDigitYearsOwnDesignatorsAndWindow)
{
    ASSERT_EQ(EnvText(ChildPhaseVar), "C");
    EXPECT_EQ(LocaleNow(LOCALE_SSHORTDATE), "dd/MM/yy");
    EXPECT_EQ(LocaleNow(LOCALE_STIMEFORMAT), "hh:mm:ss tt");
    EXPECT_EQ(LocaleNow(LOCALE_S2359), "nachm.");
    ChildFixture f;
    ASSERT_TRUE(f.Opened);
    TAboutZal& a = f.About;

    // Years are written with four digits; two-digit years read in the user's window, 1930 to 2029.
    ASSERT_TRUE(a.WriteDate("d1950", TDateTime(18264), irIniOnly));  // 1 January 1950
    EXPECT_EQ(RawIni(f.Ini, "d1950"), "01/01/1950");
    TDateTime d(7);
    EXPECT_TRUE(a.ReadDate("d1950", d, irIniOnly));
    EXPECT_EQ(d.Val, 18264);
    struct Case {
        const char* Text;
        double Day;
    };
    const Case cases[] = {{"01/01/29", 47119}, {"01/01/30", 10959}, {"01/01/50", 18264}};
    for (const Case& c : cases) {
        WritePrivateProfileStringA("", "yy", c.Text, f.Ini.c_str());
        d = TDateTime(7);
        EXPECT_TRUE(a.ReadDate("yy", d, irIniOnly));
        EXPECT_EQ(d.Val, c.Day) << c.Text;
    }
    ASSERT_TRUE(a.Write("evening", TDateTime(45000.75), irIniOnly));
    EXPECT_EQ(RawIni(f.Ini, "evening"), "15/03/2023 06:00:00 nachm.");

    RandomRoundTrip(a, f.Ini);
}

namespace {

struct SavedValue {
    AnsiString Name;
    bool Existed = false;
    AnsiString Text;
};

void SetInternational(const char* name, const char* text)
{
    SetRaw(International, name, REG_SZ, TextBytes(text));
}

// Runs this executable's child test for one phase; returns its exit code and, in output, what it printed.
DWORD RunChild(const char* filter, const char* phase, const AnsiString& outFile, AnsiString& output)
{
    SetEnvironmentVariableA(ChildPhaseVar, phase);
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    AnsiString cmd = AnsiString("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    DWORD code = 0xDEAD;
    if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else
            TerminateProcess(pi.hProcess, 0xDEAD);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(out);
    output = FileText(outFile);
    SetEnvironmentVariableA(ChildPhaseVar, nullptr);
    return code;
}

}  // namespace

TEST_F(Store, RegionalSettingsShapeTheIniTextsAndTextsDoNotCrossFormats)
{
    std::vector<SavedValue> saved;
    for (const char* name : {"sDecimal", "sShortDate", "sTimeFormat", "s1159", "s2359"}) {
        const RawValue raw = QueryRaw(International, name);
        SavedValue v{name, raw.Status == ERROR_SUCCESS, {}};
        if (v.Existed)
            v.Text.assign(reinterpret_cast<const char*>(raw.Data.data()),
                          strnlen(reinterpret_cast<const char*>(raw.Data.data()), raw.Data.size()));
        saved.push_back(v);
    }
    SetEnvironmentVariableA(ChildIniVar, Ini("regional.ini").c_str());
    SetEnvironmentVariableA(ChildTitleVar, Title.c_str());

    AnsiString output;
    SetInternational("sDecimal", ".");
    SetInternational("sShortDate", "dd/MM/yyyy");
    SetInternational("sTimeFormat", "HH:mm:ss");
    const DWORD codeA = RunChild("DISABLED_RegionalChild.FullStopDayMonthYear24Hour", "A", Ini("a.txt"), output);
    EXPECT_EQ(codeA, 0u) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), AnsiString::npos) << output;

    SetInternational("sDecimal", ",");
    SetInternational("sShortDate", "yyyy-MM-dd");
    SetInternational("sTimeFormat", "h:mm:ss tt");
    const DWORD codeB = RunChild("DISABLED_RegionalChild.DecimalCommaYearFirst12Hour", "B", Ini("b.txt"), output);
    EXPECT_EQ(codeB, 0u) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), AnsiString::npos) << output;

    // The user's two-digit-year window lies under the Gregorian calendar's number.
    const AnsiString windowKey = AnsiString(International) + "\\Calendars\\TwoDigitYearMax";
    const RawValue savedWindow = QueryRaw(windowKey, "1");
    SetInternational("sDecimal", ".");
    SetInternational("sShortDate", "dd/MM/yy");
    SetInternational("sTimeFormat", "hh:mm:ss tt");
    SetInternational("s1159", "vorm.");
    SetInternational("s2359", "nachm.");
    SetRaw(windowKey, "1", REG_SZ, TextBytes("2029"));
    const DWORD codeC =
        RunChild("DISABLED_RegionalChild.TwoDigitYearsOwnDesignatorsAndWindow", "C", Ini("c.txt"), output);
    EXPECT_EQ(codeC, 0u) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), AnsiString::npos) << output;
    if (savedWindow.Status == ERROR_SUCCESS)
        SetRaw(windowKey, "1", savedWindow.Type, savedWindow.Data);
    else
        RegDeleteKeyValueA(HKEY_CURRENT_USER, windowKey.c_str(), "1");

    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, International, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    for (const SavedValue& v : saved) {
        if (v.Existed)
            RegSetValueExA(key, v.Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.Text.c_str()),
                           static_cast<DWORD>(v.Text.size() + 1));
        else
            RegDeleteValueA(key, v.Name.c_str());
    }
    RegCloseKey(key);
    SetEnvironmentVariableA(ChildIniVar, nullptr);
    SetEnvironmentVariableA(ChildTitleVar, nullptr);
}

// ---- A full disk
//
// The test fills the small disk (tests/support/SmallDisk.h) and writes an entry the file has no
// room for.

TEST_F(Store, AWriteAFullDiskCannotHoldLeavesTheFileAsItWasAndReportsFalse)
{
    const AnsiString disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "no small disk is mounted (tests/support/small_disk.sh needs root): a full disk is not tried";
    const AnsiString ini = disk + "\\full.ini", filler = disk + "\\filler";
    DeleteFileA(filler.c_str());
    DeleteFileA(ini.c_str());
    auto key = [](int i) { return "key" + std::to_string(100 + i); };
    auto value = [](int i) { return AnsiString(200, static_cast<char>('a' + i % 26)); };
    ASSERT_TRUE(About.Open(ini, "0"));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(About.Write(key(i), value(i), irIniOnly));
    const FileSnapshot before(ini);  // 41,800 bytes
    FillDisk(filler);

    // An entry in the middle, after which the profile functions write every later entry anew, and
    // a new one at the end.
    const AnsiString big(20000, 'B');
    for (const AnsiString& name : {key(119), AnsiString("new")}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(About.Open(ini, "0"));
        EXPECT_FALSE(About.Write(name, big, irIniOnly));
        EXPECT_TRUE(before.Unchanged()) << FileText(ini).size() << " bytes";
        EXPECT_FALSE(About.Write(key(0), value(1), irIniOnly));  // the INI half closed
    }
    ASSERT_TRUE(About.Open(ini, "0"));
    AnsiString last;
    EXPECT_TRUE(About.Read(key(199), last, irIniOnly));
    EXPECT_EQ(last, value(199));

    // With room again, the same write is made and checked, and reports true.
    DeleteFileA(filler.c_str());
    EXPECT_TRUE(About.Write(key(119), big, irIniOnly));
    About.Close();
    EXPECT_EQ(IniLine(ini, key(119)), key(119) + "=" + big);
    EXPECT_EQ(IniLine(ini, key(199)), key(199) + "=" + value(199));
    DeleteFileA(ini.c_str());
}
