// The settings store's INI half as other processes meet it, under Wine: several store processes
// writing one file at once, a writer killed at any moment, a disk that another process keeps
// full, a file that another program holds open, irBoth on a full disk; and the bytes a write
// leaves, against WritePrivateProfileStringW's own on a corpus of files, with what it costs.
#include "about/Aboutzal.h"
#include "system/IniFiles.h"
#include "system/WideText.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string EnvText(const char* name)
{
    char buf[1024];
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// A seed from the clock, or ZENTRIK_RANDOM_SEED's to repeat a run; printed either way.
unsigned TestSeed()
{
    const std::string given = EnvText("ZENTRIK_RANDOM_SEED");
    const unsigned seed = given.empty() ? static_cast<unsigned>(GetTickCount64() ^ GetCurrentProcessId())
                                        : static_cast<unsigned>(std::stoul(given));
    std::printf("seed %u (set ZENTRIK_RANDOM_SEED to repeat it)\n", seed);
    return seed;
}

std::string FileText(const std::string& path)
{
    std::string bytes;
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

void WriteText(const std::string& path, const std::string& bytes)
{
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
    CloseHandle(h);
}

// The file's names, "." and ".." left out.
std::set<std::string> DirectoryNames(const std::string& dir)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    const HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::string(fd.cFileName) != "." && std::string(fd.cFileName) != "..")
            names.insert(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

void RemoveTree(const std::string& dir)
{
    for (const std::string& name : DirectoryNames(dir)) {
        const std::string path = dir + "\\" + name;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(path);
        else
            DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(dir.c_str());
}

// An entry as the profile functions read it from the file itself (their cached copy dropped),
// or nullopt when the key is missing.
std::optional<std::string> Entry(const std::string& file, const std::string& section, const std::string& key,
                                 bool fresh = true)
{
    if (fresh)
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
    std::vector<char> buf(70000);
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01", buf.data(),
                                             static_cast<DWORD>(buf.size()), file.c_str());
    if (n == 1 && buf[0] == '\x01')
        return std::nullopt;
    return std::string(buf.data(), n);
}

// The sections of one of these tests' files and their entries (the first of a name), read from
// its bytes: lines "[name]" and "key=value" as the profile functions write them.
std::map<std::string, std::map<std::string, std::string>> Sections(const std::string& text)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string section;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (line.find('=') != std::string::npos)
            sections[section].emplace(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
    return sections;
}

LONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A file of entries "k<i>=..." in the empty section, and a last section [Tail] that any cut in
// the file would lose first.
struct Corpus {
    std::map<std::string, std::string> Top, Tail;

    static Corpus Make(int count, size_t valueLength)
    {
        Corpus c;
        for (int i = 0; i < count; ++i)
            c.Top["k" + std::to_string(i)] =
                std::to_string(i) + std::string(valueLength, static_cast<char>('a' + i % 26));
        for (int i = 0; i < 5; ++i)
            c.Tail["t" + std::to_string(i)] = "tail" + std::to_string(i);
        return c;
    }
    std::string Text() const
    {
        std::string text;
        for (const auto& e : Top)
            text += e.first + "=" + e.second + "\r\n";
        text += "[Tail]\r\n";
        for (const auto& e : Tail)
            text += e.first + "=" + e.second + "\r\n";
        return text;
    }
    // Every entry the file was given, as it was given: empty when so, else what differs.
    std::string Differences(const std::string& file) const
    {
        std::string diff;
        auto sections = Sections(FileText(file));
        for (const auto* section : {&Top, &Tail}) {
            const auto& found = sections[section == &Top ? "" : "Tail"];
            for (const auto& e : *section) {
                const auto v = found.find(e.first);
                if (v == found.end() || v->second != e.second)
                    diff += e.first + (v != found.end() ? " is " + v->second.substr(0, 20) : " is missing") + "; ";
            }
        }
        return diff.empty() ? diff : diff + std::to_string(FileText(file).size()) + " bytes";
    }
};

// store_client, beside this executable, started with its output in a file.
class Client {
public:
    Client(const std::string& args, const std::string& outFile) : OutFile(outFile)
    {
        char exe[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
        std::string path(exe, n);
        path = path.substr(0, path.find_last_of('\\') + 1) + "store_client.exe";
        std::string cmd = "\"" + path + "\" " + args;
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        const HANDLE out = CreateFileA(outFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                       CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = out;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        Started = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &Info);
        CloseHandle(out);
    }
    ~Client()
    {
        if (!Started)
            return;
        if (WaitForSingleObject(Info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(Info.hProcess, 1);
        WaitForSingleObject(Info.hProcess, 10000);
        CloseHandle(Info.hThread);
        CloseHandle(Info.hProcess);
    }
    // Its whole lines so far.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const std::string text = FileText(OutFile);
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
    // Waits, with a deadline, until it has printed at least count lines.
    bool WaitForLines(size_t count, DWORD deadlineMs = 30000) const
    {
        const ULONGLONG end = GetTickCount64() + deadlineMs;
        while (Lines().size() < count) {
            if (GetTickCount64() > end || WaitForSingleObject(Info.hProcess, 1) == WAIT_OBJECT_0)
                return Lines().size() >= count;
        }
        return true;
    }
    bool WaitForExit(DWORD deadlineMs = 60000) const
    {
        return WaitForSingleObject(Info.hProcess, deadlineMs) == WAIT_OBJECT_0;
    }
    void Kill() const
    {
        TerminateProcess(Info.hProcess, 9);
        WaitForSingleObject(Info.hProcess, 10000);
    }

    bool Started = false;
    PROCESS_INFORMATION Info{};
    std::string OutFile;
};

// A manual-reset event the clients open by name.
struct Event {
    explicit Event(const std::string& name) : Name(name), Handle(CreateEventA(nullptr, TRUE, FALSE, name.c_str())) {}
    ~Event() { CloseHandle(Handle); }
    void Set() const { SetEvent(Handle); }
    std::string Name;
    HANDLE Handle;
};

// Each test has a scratch directory, an INI file in a directory of its own there, and a title
// (so a registry key) of its own, all removed afterwards.
class IniStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Name = std::string(info->name()) + "_" + std::to_string(GetCurrentProcessId());
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        Scratch = std::string(temp) + "zentrik_" + Name;
        RemoveTree(Scratch);
        ASSERT_TRUE(CreateDirectoryA(Scratch.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Scratch + "\\ini").c_str(), nullptr));
        Ini = Scratch + "\\ini\\store.ini";
        Title = "ZentrikTest_" + std::string(info->name());
        RegDeleteTreeA(HKEY_CURRENT_USER, ("software\\Halvercot\\" + Title).c_str());
        About.SetTitle(Title);
    }
    void TearDown() override
    {
        About.Close();
        RegDeleteTreeA(HKEY_CURRENT_USER, ("software\\Halvercot\\" + Title).c_str());
        RemoveTree(Scratch);
        for (const std::string& path : Cleanup)
            DeleteFileA(path.c_str());
    }
    std::string Out(const std::string& leaf) const { return Scratch + "\\" + leaf; }
    std::string EventName(const std::string& what) const { return "zentrik_" + Name + "_" + what; }

    std::string Name, Scratch, Ini, Title;
    std::vector<std::string> Cleanup;
    TAboutZal About{nullptr};
};

// ---- Several processes

// Each client's writes as it reported them: the last value reported true for each key, and how
// many it reported.
struct Reported {
    std::map<std::string, std::string> LastTrue;
    std::set<std::string> Keys;
    int True = 0, False = 0;
};

Reported ParseReports(const std::vector<std::string>& lines)
{
    Reported r;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string result, key, value;
        if (!(in >> result >> key >> value) || (result != "ok" && result != "no"))
            continue;
        r.Keys.insert(key);
        if (result == "ok") {
            r.LastTrue[key] = value;
            ++r.True;
        } else {
            ++r.False;
        }
    }
    return r;
}

TEST_F(IniStore, ConcurrentStoreWritersLoseNoAcknowledgedWriteAndChangeNoOtherEntry)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const Corpus corpus = Corpus::Make(200, 30);
    for (int processes : {2, 4}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::to_string(processes) + " processes, round " + std::to_string(round));
            WriteText(Ini, corpus.Text());
            const Event gate(EventName("gate" + std::to_string(processes) + "_" + std::to_string(round)));
            std::vector<std::unique_ptr<Client>> clients;
            for (int p = 0; p < processes; ++p) {
                clients.push_back(std::make_unique<Client>("write \"" + Ini + "\" " + std::to_string(p) + " 40 " +
                                                               std::to_string(rng()) + " " + gate.Name,
                                                           Out("client" + std::to_string(p) + ".txt")));
                ASSERT_TRUE(clients.back()->Started);
            }
            for (const auto& c : clients)
                ASSERT_TRUE(c->WaitForLines(1)) << "a client did not start";
            gate.Set();
            std::string diff;
            int acknowledged = 0, refused = 0;
            // Read only once all are done: a read outside the store's lock holds the file open,
            // which makes a write's replacement of it fail.
            for (const auto& c : clients)
                ASSERT_TRUE(c->WaitForExit()) << "a client did not finish";
            for (const auto& c : clients) {
                const Reported r = ParseReports(c->Lines());
                EXPECT_EQ(r.True + r.False, 40);
                acknowledged += r.True;
                refused += r.False;
                for (const std::string& key : r.Keys) {
                    const auto last = r.LastTrue.find(key);
                    const std::optional<std::string> v = Entry(Ini, "", key);
                    const std::optional<std::string> want =
                        last == r.LastTrue.end() ? std::nullopt : std::optional<std::string>(last->second);
                    if (v != want)
                        diff += key + (v ? " is " + *v : " is missing") + "; ";
                }
            }
            EXPECT_EQ(diff, "") << "acknowledged writes lost";
            EXPECT_EQ(corpus.Differences(Ini), "") << "entries nobody wrote changed";
            std::printf("%d processes, round %d: %d writes reported true, %d false\n", processes, round, acknowledged,
                        refused);
        }
    }
}

// The values a client with this seed writes, in order, as store_client makes them.
std::vector<std::string> ClientValues(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(rng() % 1000000);  // the draws in store_client's order
        values.push_back("v" + number + std::string(rng() % 40, 'x'));
    }
    return values;
}

TEST_F(IniStore, AWriterKilledAtAnyMomentLeavesTheFileWholeWithTheOldValueOrTheNew)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Many sections, so that a rewrite of the file takes many writes.
    Corpus corpus = Corpus::Make(150, 20);
    std::string text = corpus.Text();
    for (int s = 0; s < 2000; ++s)
        text += "[s" + std::to_string(s) + "]\r\na=" + std::to_string(s) + "\r\n";
    WriteText(Ini, text);
    const LONGLONG whole = FileSize(Ini);
    const Event gate(EventName("gate"));
    gate.Set();
    std::map<std::string, std::string> lastTrue;
    int seenShort = 0;
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const unsigned clientSeed = rng();
        const Client client("write \"" + Ini + "\" 0 100000 " + std::to_string(clientSeed) + " " + gate.Name,
                            Out("killed.txt"));
        ASSERT_TRUE(client.Started);
        // After a random number of writes, the next one at an unknown point; at once where the
        // file is seen short (a writer that rewrites it in place).
        const size_t lines = 2 + rng() % 6;
        const ULONGLONG deadline = GetTickCount64() + 30000;
        bool isShort = false;
        while (client.Lines().size() < lines && GetTickCount64() < deadline && !(isShort = FileSize(Ini) < whole / 2)) {
        }
        ASSERT_TRUE(isShort || client.Lines().size() >= lines) << "the client wrote nothing";
        client.Kill();
        seenShort += isShort;
        const std::vector<std::string> reports = client.Lines();
        const int reported = std::max(0, static_cast<int>(reports.size()) - 1);  // after "ready"
        const std::string underWay = ClientValues(clientSeed, reported + 1)[reported];
        const std::string underWayKey = "p0_" + std::to_string(reported % 25);
        for (const auto& e : ParseReports(reports).LastTrue)
            lastTrue[e.first] = e.second;
        EXPECT_EQ(corpus.Differences(Ini), "");
        auto sections = Sections(FileText(Ini));
        int sectionsWhole = 0;
        for (int s = 0; s < 2000; ++s)
            sectionsWhole += sections["s" + std::to_string(s)]["a"] == std::to_string(s);
        EXPECT_EQ(sectionsWhole, 2000);
        // Each key of the client holds the value of its last write reported true, or of the write
        // under way when it was killed.
        for (int k = 0; k < 25; ++k) {
            const std::string key = "p0_" + std::to_string(k);
            const auto v = sections[""].find(key);
            const std::optional<std::string> value =
                v == sections[""].end() ? std::nullopt : std::optional<std::string>(v->second);
            const auto last = lastTrue.find(key);
            if (key == underWayKey && value == underWay) {
                lastTrue[key] = underWay;
                continue;
            }
            EXPECT_EQ(value, last == lastTrue.end() ? std::nullopt : std::optional<std::string>(last->second))
                << key << " (the write under way: " << underWayKey << "=" << underWay << ")";
        }
        // Whatever the killed writer left beside the file, the next writer removes.
        ASSERT_TRUE(About.Open(Ini, "0"));
        ASSERT_TRUE(About.Write("after", std::to_string(kill), irIniOnly));
        EXPECT_EQ(DirectoryNames(Scratch + "\\ini"), std::set<std::string>{"store.ini"});
        corpus.Top["after"] = std::to_string(kill);
        About.Close();
    }
    std::printf("12 kills, %d of them at a moment the file was seen short\n", seenShort);
}

// ---- A full disk (tests/support/SmallDisk.h) and a holder

#define REQUIRE_SMALL_DISK(disk)                                                                                       \
    const std::string disk = SmallDisk();                                                                              \
    if (disk.empty())                                                                                                  \
    GTEST_SKIP() << "no small disk is mounted (tests/support/small_disk.sh needs root): a full disk is not tried"

TEST_F(IniStore, ADiskAnotherProcessKeepsFullLeavesTheFileWholeAndEveryTrueWriteOnIt)
{
    REQUIRE_SMALL_DISK(disk);
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string ini = disk + "\\filled.ini", filler = disk + "\\filler";
    Cleanup = {ini, filler};
    DeleteFileA(filler.c_str());
    Corpus corpus = Corpus::Make(200, 200);  // about 42 kB
    WriteText(ini, corpus.Text());
    const Event stop(EventName("stop"));
    int acknowledged = 0, refused = 0;
    {
        const Client fillerProcess("fill \"" + filler + "\" " + stop.Name, Out("filler.txt"));
        ASSERT_TRUE(fillerProcess.Started);
        ASSERT_TRUE(fillerProcess.WaitForLines(1));
        ASSERT_TRUE(About.Open(ini, "0"));
        // Until the disk has been full for ten writes in a row.
        for (int i = 0, fullFor = 0; fullFor < 10 && i < 1000; ++i) {
            SCOPED_TRACE("write " + std::to_string(i));
            const std::string key = "k" + std::to_string(rng() % 200);
            const std::string value = std::to_string(i) + std::string(500 + rng() % 3000, 'A' + i % 26);
            if (About.Write(key, value, irIniOnly)) {
                corpus.Top[key] = value;
                ++acknowledged;
                fullFor = 0;
            } else {
                ++refused;
                ++fullFor;
                ASSERT_TRUE(About.Open(ini, "0"));
            }
            ASSERT_EQ(corpus.Differences(ini), "");
        }
        // Both while the disk filled and once it was full.
        EXPECT_GT(acknowledged, 0);
        EXPECT_GE(refused, 10);
        stop.Set();
        EXPECT_TRUE(fillerProcess.WaitForExit());
    }
    DeleteFileA(filler.c_str());
    std::printf("%d writes reported true while the disk filled, %d false\n", acknowledged, refused);
    EXPECT_EQ(corpus.Differences(ini), "");
}

TEST_F(IniStore, AFileAnotherProgramHoldsOpenStaysWholeAndTheWriteReportsFalse)
{
    const std::string disk = SmallDisk();
    for (const bool full : {false, true}) {
        if (full && disk.empty()) {
            std::printf(
                "no small disk is mounted (tests/support/small_disk.sh needs root): the full disk is not tried\n");
            continue;
        }
        SCOPED_TRACE(full ? "on a full disk" : "with room");
        const std::string ini = full ? disk + "\\held.ini" : Ini, filler = disk + "\\filler";
        Cleanup = {ini, filler};
        const Corpus corpus = Corpus::Make(200, 200);
        WriteText(ini, corpus.Text());
        if (full)
            FillDisk(filler);
        const Event stop(EventName(full ? "stopfull" : "stop"));
        {
            const Client holder("hold \"" + ini + "\" " + stop.Name, Out("holder.txt"));
            ASSERT_TRUE(holder.Started);
            ASSERT_TRUE(holder.WaitForLines(1));
            ASSERT_TRUE(About.Open(ini, "0"));
            EXPECT_FALSE(About.Write("k119", std::string(20000, 'B'), irIniOnly));
            EXPECT_EQ(FileText(ini), corpus.Text());
            stop.Set();
            EXPECT_TRUE(holder.WaitForExit());
        }
        DeleteFileA(filler.c_str());
        ASSERT_TRUE(About.Open(ini, "0"));
        EXPECT_TRUE(About.Write("k119", std::string(20000, 'B'), irIniOnly));
        EXPECT_EQ(Entry(ini, "", "k119"), std::string(20000, 'B'));
        DeleteFileA(ini.c_str());
    }
}

TEST_F(IniStore, IrBothOnAFullDiskLeavesNoOlderIniEntryToBeRead)
{
    REQUIRE_SMALL_DISK(disk);
    const std::string ini = disk + "\\both.ini", filler = disk + "\\filler";
    Cleanup = {ini, filler};
    const Corpus corpus = Corpus::Make(200, 200);
    const std::string big(20000, 'B');
    struct Case {
        const char* What;
        LONGLONG Room;  // free bytes left on the disk
        bool Result;  // the write's result
        bool OlderStays;  // whether the INI file keeps the older entry
    };
    // A copy of the 42 kB file without the entry fits in 13 pages, one with the value does not.
    const Case cases[] = {{"no byte free", 0, false, true}, {"room for a smaller file", 13 * 4096, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DeleteFileA(filler.c_str());
        WriteText(ini, corpus.Text());
        ASSERT_TRUE(About.Open(ini, "0"));
        ASSERT_TRUE(About.Write("shared", std::string("older"), irBoth));
        FillDisk(filler, c.Room);
        EXPECT_EQ(About.Write("shared", big, irBoth), c.Result);
        ASSERT_TRUE(About.Open(ini, "0"));
        std::string fromIni = "unread";
        EXPECT_TRUE(About.Read("shared", fromIni, irIniOnly));
        EXPECT_EQ(fromIni, c.OlderStays ? "older" : "unread");
        std::string fromBoth;
        EXPECT_TRUE(About.Read("shared", fromBoth, irBoth));
        EXPECT_EQ(fromBoth, big);
        EXPECT_EQ(corpus.Differences(ini), "");
        About.Close();
    }
    DeleteFileA(filler.c_str());
    DeleteFileA(ini.c_str());
}

}  // namespace

namespace {

// ---- The bytes a write leaves, against the profile function's own

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// One change: a value written, or (nullptr) a key removed.
struct Change {
    const char* Section;
    const char* Key;
    const char* Value;
};

// Applies the change through the store's INI class; false when it refused or raised.
bool StoreChange(TIniFile& ini, const Change& c)
{
    try {
        return c.Value ? ini.WriteString(c.Section, c.Key, c.Value) : ini.DeleteKey(c.Section, c.Key);
    } catch (const Exception&) {
        return false;
    }
}

void DirectChange(const std::string& file, const Change& c)
{
    const std::wstring value = c.Value ? AnsiToWide(c.Value) : std::wstring();
    WritePrivateProfileStringW(AnsiToWide(c.Section).c_str(), AnsiToWide(c.Key).c_str(),
                               c.Value ? value.c_str() : nullptr, AnsiToWide(file).c_str());
}

}  // namespace

TEST_F(IniStore, AWriteLeavesTheBytesTheProfileFunctionWrites)
{
    std::string big;
    for (int s = 0; big.size() < 10 * 1024 * 1024; ++s)
        big += "[Section" + std::to_string(s) + "]\r\nkey=" + std::string(480, 'v') + "\r\nother=" + std::to_string(s) +
            "\r\n";
    const std::string body = "top=1\r\n[Main]\r\nName=Caf\xE9\r\nkey=1\r\n";
    struct File {
        const char* What;
        std::string Bytes;
    };
    const File files[] = {
        {"ANSI", body},
        {"UTF-8", "top=1\r\n[Main]\r\nName=Caf\xC3\xA9\r\nkey=1\r\n"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "top=1\r\n[Main]\r\nkey=1\r\n"},
        {"UTF-16 with a byte-order mark", "\xFF\xFE" + Utf16Bytes(L"top=1\r\n[Main]\r\nName=Caf\u00E9\r\nkey=1\r\n")},
        {"CR-only lines", "top=1\r[Main]\rkey=1\rother=2\r"},
        {"LF-only lines", "top=1\n[Main]\nkey=1\nother=2\n"},
        {"duplicate sections and keys", "[Main]\r\nkey=1\r\nkey=2\r\n[Other]\r\nx=1\r\n[Main]\r\nkey=3\r\n"},
        {"comments, blanks, empty values",
         "; a comment\r\n\r\n[Main]\r\n# another\r\nkey=\r\n\r\n  spaced  =  v  \r\nnovalue\r\n\r\n"},
        {"names differing in case", "[main]\r\nKEY=1\r\n[MAIN]\r\nkey=2\r\n"},
        {"no final line break", "[Main]\r\nkey=1\r\nlast=2"},
        {"10 MB", big},
    };
    const Change changes[] = {
        {"", "top", "new"},      {"Main", "key", "changed"},  {"main", "KEY", "case"},    {"Main", "added", "v"},
        {"Brand", "fresh", "n"}, {"Main", "Name", "Caf\xE9"}, {"Main", "added", nullptr}, {"", "top", ""},
    };
    const std::string direct = Scratch + "\\direct.ini", stored = Ini;
    for (const File& f : files) {
        SCOPED_TRACE(f.What);
        WriteText(direct, f.Bytes);
        WriteText(stored, f.Bytes);
        TIniFile ini(stored);
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
            DirectChange(direct, c);
            EXPECT_TRUE(StoreChange(ini, c));
            const std::string a = FileText(direct), b = FileText(stored);
            EXPECT_TRUE(a == b) << a.size() << " bytes direct, " << b.size()
                                << " through the store: " << (a.size() < 300 ? a + " | " + b : "");
        }
    }

    // Files the profile functions do not read as text (a UTF-16 file without a byte-order mark,
    // binary data with zero bytes), whose entries their write would lose: refused, as they were.
    std::string binary;
    for (int i = 0; i < 600; ++i)
        binary += static_cast<char>(i % 9 == 0 ? 0 : (i * 37 + 11) & 255);
    const File refused[] = {
        {"UTF-16 without a byte-order mark", Utf16Bytes(L"top=1\r\n[Main]\r\nkey=1\r\n")},
        {"binary data", binary},
    };
    for (const File& f : refused) {
        SCOPED_TRACE(f.What);
        WriteText(stored, f.Bytes);
        TIniFile ini(stored);
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
            EXPECT_FALSE(StoreChange(ini, c));
            EXPECT_TRUE(FileText(stored) == f.Bytes);
        }
    }
}

TEST_F(IniStore, TheFileKeepsItsAttributesAndAccessListThroughAWrite)
{
    WriteText(Ini, "a=1\r\n");
    ASSERT_TRUE(
        SetFileAttributesA(Ini.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
    // The owner alone may use it, not inherited from the directory. Under both Wines a file's
    // access list is made from its Unix mode, which this does not change: there the comparison
    // below holds whatever the write does, and it tells only on Windows.
    PSECURITY_DESCRIPTOR given = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;FA;;;OW)", SDDL_REVISION_1, &given, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(given, &present, &dacl, &defaulted);
    ASSERT_EQ(SetNamedSecurityInfoA(&Ini[0], SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    dacl, nullptr),
              ERROR_SUCCESS);
    LocalFree(given);
    auto accessList = [&] {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (GetNamedSecurityInfoA(Ini.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                  nullptr, &sd) != ERROR_SUCCESS)
            return std::string("<unreadable>");
        char* text = nullptr;
        ConvertSecurityDescriptorToStringSecurityDescriptorA(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                             nullptr);
        const std::string result = text ? text : "<none>";
        LocalFree(text);
        LocalFree(sd);
        return result;
    };
    const std::string before = accessList();
    const DWORD attributes = GetFileAttributesA(Ini.c_str());
    ASSERT_TRUE(About.Open(Ini, "0"));
    ASSERT_TRUE(About.Write("a", 2, irIniOnly));
    EXPECT_EQ(Entry(Ini, "", "a"), "2");
    EXPECT_EQ(GetFileAttributesA(Ini.c_str()), attributes);
    EXPECT_EQ(accessList(), before);
    std::printf("access list %s kept\n", before.c_str());
    SetFileAttributesA(Ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(IniStore, AWriteIntoAFileOfFiveThousandSectionsCostsAtMostThreeProfileWrites)
{
    std::string text;
    for (int s = 0; s < 5000; ++s)
        text += "[Section" + std::to_string(s) + "]\r\nkey=" + std::to_string(s) + "\r\nother=" + std::string(40, 'o') +
            "\r\n";
    const std::string direct = Scratch + "\\direct.ini";
    WriteText(direct, text);
    WriteText(Ini, text);
    TIniFile ini(Ini);
    // Turn about, so that both see the same load of the machine; medians of each.
    std::vector<double> directMs, storeMs;
    auto time = [](const std::function<void()>& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 7; ++i) {
        const std::wstring value = std::to_wstring(i);
        directMs.push_back(time(
            [&] { WritePrivateProfileStringW(L"Section2500", L"key", value.c_str(), AnsiToWide(direct).c_str()); }));
        storeMs.push_back(time([&] { EXPECT_TRUE(ini.WriteString("Section2500", "key", std::to_string(i))); }));
    }
    std::sort(directMs.begin(), directMs.end());
    std::sort(storeMs.begin(), storeMs.end());
    std::printf("a write into %zu bytes of 5,000 sections: the profile function %.1f ms, the store %.1f ms (medians "
                "of 7)\n",
                text.size(), directMs[3], storeMs[3]);
    EXPECT_LE(storeMs[3], 3 * directMs[3]);
    EXPECT_TRUE(FileText(direct) == FileText(Ini));
}
