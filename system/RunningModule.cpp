// The running module's path through GetModuleFileNameW, and its version resource walked from
// FindResourceW and LockResource: a VS_VERSIONINFO block of nodes (length, value length, type,
// zero-terminated UTF-16 key, value, children), each aligned to 32 bits from the block's start.
#include "system/RunningModule.h"

#include "system/WideText.h"

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <string_view>

namespace {

// One node of the block; every field lies inside the bytes it was read from.
struct VersionNode {
    std::wstring Key;
    size_t ValueStart = 0, ValueBytes = 0;  // offsets into the block
    bool Text = false;
    size_t ChildrenStart = 0, End = 0;
};

size_t Align4(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

WORD WordAt(const BYTE* block, size_t offset)
{
    WORD w;
    std::memcpy(&w, block + offset, sizeof w);
    return w;
}

// The node at offset, within limit; false when its header or key does not fit.
bool ReadNode(const BYTE* block, size_t offset, size_t limit, VersionNode& node)
{
    if (offset + 6 > limit)
        return false;
    const size_t length = WordAt(block, offset);
    const size_t valueLength = WordAt(block, offset + 2);
    node.Text = WordAt(block, offset + 4) == 1;
    if (length < 6 || offset + length > limit)
        return false;
    node.End = offset + length;
    node.Key.clear();
    size_t pos = offset + 6;
    for (;; pos += 2) {
        if (pos + 2 > node.End)
            return false;
        const wchar_t c = static_cast<wchar_t>(WordAt(block, pos));
        if (c == 0)
            break;
        node.Key += c;
    }
    node.ValueStart = Align4(pos + 2);
    // Text values count their characters, binary ones their bytes.
    node.ValueBytes = node.Text ? valueLength * 2 : valueLength;
    if (node.ValueStart > node.End || node.ValueBytes > node.End - node.ValueStart)
        node.ValueBytes = node.ValueStart > node.End ? 0 : node.End - node.ValueStart;
    node.ChildrenStart = Align4(node.ValueStart + node.ValueBytes);
    return true;
}

bool SameKey(const std::wstring& a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

// The child of parent whose key matches.
bool FindChild(const BYTE* block, const VersionNode& parent, std::wstring_view key, VersionNode& child)
{
    for (size_t pos = parent.ChildrenStart; pos < parent.End;) {
        VersionNode node;
        if (!ReadNode(block, pos, parent.End, node))
            return false;
        if (SameKey(node.Key, key)) {
            child = node;
            return true;
        }
        pos = Align4(node.End);
    }
    return false;
}

}  // namespace

std::wstring RunningModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);  // cut short: try again with more room
    }
}

std::wstring RunningModuleDirectory()
{
    const std::wstring path = RunningModulePath();
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool ReadVersionString(const char* key, AnsiString& value)
{
    const HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */);
    const HGLOBAL loaded = res ? LoadResource(nullptr, res) : nullptr;
    const BYTE* block = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!block)
        return false;
    const size_t size = SizeofResource(nullptr, res);
    VersionNode root, strings, table, entry;
    if (!ReadNode(block, 0, size, root) || !FindChild(block, root, L"StringFileInfo", strings) ||
        !FindChild(block, strings, L"080904e4", table) || !FindChild(block, table, AnsiToWide(key), entry))
        return false;
    // The value up to its zero character, never past its node.
    std::wstring_view text(reinterpret_cast<const wchar_t*>(block + entry.ValueStart), entry.ValueBytes / 2);
    text = text.substr(0, text.find(L'\0'));
    value = WideToAnsi(text);
    return true;
}
