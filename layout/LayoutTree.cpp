// Form layouts as text: the line parser, the value parsers and the plain value readers.
#include "layout/LayoutTree.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// A fault of one line; the parser adds the line.
LayoutError Bad(const std::string& what)
{
    return LayoutError(0, what);
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be. A
    // carriage return counts as space, so lines ending in CR LF parse too.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    // The dot makes a path such as Font.Height one identifier. IsIdentStart leaves it out, so a
    // name cannot begin with one.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool IsIdent(const std::string& s)
{
    if (s.empty() || !IsIdentStart(s[0]))
        return false;
    for (char c : s)
        if (!IsIdentChar(c))
            return false;
    return true;
}

// A quoted string, '' standing for a quote.
LayoutValue ParseString(const std::string& text)
{
    LayoutValue v;
    v.Kind = LayoutValue::vkString;
    // Starts past the opening quote, which ParseValue has already seen.
    size_t i = 1;
    for (;;) {
        if (i >= text.size())
            throw Bad("string not closed");
        if (text[i] == '\'') {
            // A doubled quote is tested before a closing one, so 'it''s' gives it's rather than
            // ending after it.
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                v.Text += '\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        v.Text += text[i++];
    }
    if (i != text.size())
        throw Bad("unexpected text after the string");
    return v;
}

// A set of identifiers in brackets, separated by commas.
LayoutValue ParseSet(const std::string& text)
{
    LayoutValue v;
    v.Kind = LayoutValue::vkSet;
    // ParseValue passes only text that starts with '[', so back() has a character to read. A lone
    // '[' fails here, which keeps size() - 2 below from wrapping around.
    if (text.back() != ']')
        throw Bad("set not closed");
    const std::string inner = Trim(text.substr(1, text.size() - 2));
    if (inner.empty())
        return v;
    size_t start = 0;
    for (;;) {
        const size_t comma = inner.find(',', start);
        // For the last item comma is npos, and the huge count is cut to the end of the string by
        // substr.
        const std::string item = Trim(inner.substr(start, comma - start));
        // An empty item is no identifier, so [a,] and [a,,b] are refused, while [] has already
        // returned as an empty set.
        if (!IsIdent(item))
            throw Bad("bad set member '" + item + "'");
        v.Items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return v;
}

// A decimal or ($) hexadecimal integer, perhaps negative.
LayoutValue ParseInteger(const std::string& text)
{
    LayoutValue v;
    v.Kind = LayoutValue::vkInteger;
    // The sign comes off before the '$' is looked for, so -$FF reads as -255.
    const bool negative = text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    int base = 10;
    if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits = digits.substr(1);
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would fail
    // a good number.
    errno = 0;
    const long long n = std::strtoll(digits.c_str(), &end, base);
    // strtoll would itself skip spaces and take a second sign; the test of the first digit refuses
    // such text, for example --5. The end test refuses trailing text such as 12px.
    if (digits.empty() || *end != '\0' || errno != 0 || !(std::isxdigit(static_cast<unsigned char>(digits[0]))))
        throw Bad("bad number '" + text + "'");
    // digits carries no sign here, so n is at least 0 and negating it cannot overflow.
    v.Integer = negative ? -n : n;
    return v;
}

// Parses a whole value text.
LayoutValue ParseValue(const std::string& text)
{
    if (text.empty())
        throw Bad("value missing");
    if (text[0] == '\'')
        return ParseString(text);
    if (text[0] == '[')
        return ParseSet(text);
    if (text[0] == '-' || text[0] == '$' || std::isdigit(static_cast<unsigned char>(text[0])))
        return ParseInteger(text);
    if (IsIdent(text)) {
        LayoutValue v;
        v.Kind = LayoutValue::vkIdent;
        v.Text = text;
        return v;
    }
    throw Bad("bad value '" + text + "'");
}

// The block that "object Name: TClass" opens; rest is the text after "object ".
LayoutObject ParseObjectLine(const std::string& rest, int lineNo)
{
    // Splits at the first colon; a second one would stay in the class name and fail IsIdent.
    const size_t colon = rest.find(':');
    if (colon == std::string::npos)
        throw Bad("expected 'object Name: TClass'");
    LayoutObject object;
    object.Name = Trim(rest.substr(0, colon));
    object.ClassName = Trim(rest.substr(colon + 1));
    object.Line = lineNo;
    if (!IsIdent(object.Name) || !IsIdent(object.ClassName))
        throw Bad("expected 'object Name: TClass'");
    return object;
}

// "Property = value", its = at eq.
LayoutObject::Property ParsePropertyLine(const std::string& line, size_t eq, int lineNo)
{
    LayoutObject::Property property;
    property.Name = Trim(line.substr(0, eq));
    if (!IsIdent(property.Name))
        throw Bad("bad property name '" + property.Name + "'");
    // eq is the first '=' of the line, so the value may hold others, as in Caption = 'a=b'.
    property.Value = ParseValue(Trim(line.substr(eq + 1)));
    property.Line = lineNo;
    return property;
}

}  // namespace

// Reads the text in one pass, with a stack of open blocks: an object line pushes, end pops, and a
// property goes to the block on top. The layout is complete when the stack empties again, and just
// one root block is accepted.
LayoutObject ParseLayout(const std::string& text)
{
    LayoutObject root;
    std::vector<LayoutObject*> open;  // the blocks not yet ended, outermost first
    bool rootDone = false;
    int lineNo = 0;
    int lastLine = 0;  // the last line with text, where an unfinished layout is reported
    size_t pos = 0;
    // With <= a last line without a newline is read like the others, and empty text still takes
    // one pass. After the final line pos is size() + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;
        // Skipped before the rootDone test, so blank and comment lines may follow the final end. A
        // // after a value is not a comment but part of the value's text.
        if (line.empty() || line.compare(0, 2, "//") == 0)
            continue;
        lastLine = lineNo;
        try {
            if (rootDone)
                throw Bad("text after the end of the layout");
            if (line.compare(0, 7, "object ") == 0) {
                LayoutObject object = ParseObjectLine(line.substr(7), lineNo);
                if (open.empty()) {
                    // Moved into its final place before its address goes on the stack, since the
                    // local object dies with this block.
                    root = std::move(object);
                    open.push_back(&root);
                } else {
                    // Only the last child of an open block is open, so the pointers in `open`
                    // outlive this push.
                    open.back()->Children.push_back(std::move(object));
                    // The address is taken after the push, which may have moved the earlier
                    // children to new storage.
                    open.push_back(&open.back()->Children.back());
                }
            } else if (line == "end") {
                if (open.empty())
                    throw Bad("'end' without 'object'");
                open.pop_back();
                if (open.empty())
                    rootDone = true;
            } else {
                const size_t eq = line.find('=');
                if (eq == std::string::npos)
                    throw Bad("expected 'Property = value'");
                if (open.empty())
                    throw Bad("property outside an object");
                open.back()->Properties.push_back(ParsePropertyLine(line, eq, lineNo));
            }
        } catch (const LayoutError& e) {
            throw LayoutError(lineNo, e.what());
        }
    }
    // Names the innermost block still open.
    if (!open.empty())
        throw LayoutError(lastLine, "'end' missing for '" + open.back()->Name + "'");
    // ParseObjectLine refuses an empty class name, so an empty one here means that no object line
    // was read.
    if (root.ClassName.empty())
        throw LayoutError(lastLine, "no object in the layout");
    return root;
}

// ---------------------------------------------------------------------------------------------
// Values

int LayoutValue::AsInteger() const
{
    if (Kind != vkInteger)
        throw Bad("a number expected");
    // The parser keeps 64 bits, so $FFFFFFFF parses as 4294967295 and is refused only here.
    if (Integer < INT32_MIN || Integer > INT32_MAX)
        throw Bad("number out of range");
    return int(Integer);
}

std::string LayoutValue::AsString() const
{
    if (Kind != vkString)
        throw Bad("a string expected");
    return Text;
}

std::string LayoutValue::AsIdent() const
{
    if (Kind != vkIdent)
        throw Bad("an identifier expected");
    return Text;
}

bool LayoutValue::AsBoolean() const
{
    // The match is exact and takes identifiers only: true in lower case, the number 1 and the
    // string 'True' all raise an error.
    return AsEnum({{"False", 0}, {"True", 1}}) != 0;
}

int LayoutValue::AsEnum(std::initializer_list<std::pair<const char*, int>> names) const
{
    const std::string ident = AsIdent();
    for (const auto& n : names)
        if (ident == n.first)
            return n.second;
    throw Bad("bad value '" + ident + "'");
}

unsigned LayoutValue::AsFlags(std::initializer_list<std::pair<const char*, unsigned>> names) const
{
    if (Kind != vkSet)
        throw Bad("a set expected");
    // An empty set gives 0, and a member listed twice sets the same bits again without harm.
    unsigned bits = 0;
    for (const std::string& item : Items) {
        bool found = false;
        for (const auto& n : names)
            if (item == n.first) {
                bits |= n.second;
                found = true;
            }
        if (!found)
            throw Bad("bad set member '" + item + "'");
    }
    return bits;
}
