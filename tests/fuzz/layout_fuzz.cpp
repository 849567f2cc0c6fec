// libFuzzer target: the layout parser on arbitrary bytes. A text either parses or raises
// LayoutError with a line of the text; what parses, written out again one item a line, parses to
// the same tree; the value readers take any value without a fault but LayoutError.
// Run by tests/fuzz/run_fuzz.sh.
#include "layout/LayoutTree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Write(const LayoutValue& v)
{
    switch (v.Kind) {
    case LayoutValue::vkInteger: return std::to_string(v.Integer);
    case LayoutValue::vkIdent: return v.Text;
    case LayoutValue::vkString: {
        std::string s = "'";
        for (char c : v.Text)
            s += c == '\'' ? std::string("''") : std::string(1, c);
        return s + "'";
    }
    case LayoutValue::vkSet: {
        std::string s = "[";
        for (const std::string& item : v.Items)
            s += (s.size() > 1 ? ", " : "") + item;
        return s + "]";
    }
    }
    std::abort();
}

void Write(const LayoutObject& o, std::string& text)
{
    text += "object " + o.Name + ": " + o.ClassName + "\n";
    for (const auto& p : o.Properties)
        text += p.Name + "=" + Write(p.Value) + "\n";  // "object = 1" would open a block
    for (const auto& c : o.Children)
        Write(c, text);
    text += "end\n";
}

bool Same(const LayoutValue& a, const LayoutValue& b)
{
    return a.Kind == b.Kind && a.Integer == b.Integer && a.Text == b.Text && a.Items == b.Items;
}

bool Same(const LayoutObject& a, const LayoutObject& b)
{
    if (a.Name != b.Name || a.ClassName != b.ClassName || a.Properties.size() != b.Properties.size() ||
        a.Children.size() != b.Children.size())
        return false;
    for (size_t i = 0; i < a.Properties.size(); ++i)
        if (a.Properties[i].Name != b.Properties[i].Name || !Same(a.Properties[i].Value, b.Properties[i].Value))
            return false;
    for (size_t i = 0; i < a.Children.size(); ++i)
        if (!Same(a.Children[i], b.Children[i]))
            return false;
    return true;
}

// Every line a block or property is at lies in the text, after its block's own line.
void CheckLines(const LayoutObject& o, int after, int lines)
{
    if (o.Line <= after || o.Line > lines)
        std::abort();
    for (const auto& p : o.Properties)
        if (p.Line <= o.Line || p.Line > lines)
            std::abort();
    for (const auto& c : o.Children)
        CheckLines(c, o.Line, lines);
}

template <class Read>
void TryReader(Read read)
{
    try {
        read();
    } catch (const LayoutError& e) {
        if (e.Line != 0)
            std::abort();
    }
}

void ReadAll(const LayoutObject& o)
{
    for (const auto& p : o.Properties) {
        const LayoutValue& v = p.Value;
        TryReader([&] { v.AsInteger(); });
        TryReader([&] { v.AsString(); });
        TryReader([&] { v.AsBoolean(); });
        TryReader([&] { v.AsEnum({{"alNone", 0}, {"alTop", 1}}); });
        TryReader([&] { v.AsFlags({{"akLeft", 1}, {"akTop", 2}}); });
    }
    for (const auto& c : o.Children)
        ReadAll(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    LayoutObject tree;
    try {
        tree = ParseLayout(text);
    } catch (const LayoutError& e) {
        if (e.Line < 0 || e.Line > lines)
            std::abort();
        return 0;
    }
    CheckLines(tree, 0, lines);
    ReadAll(tree);
    std::string again;
    Write(tree, again);
    if (!Same(ParseLayout(again), tree))
        std::abort();
    return 0;
}
