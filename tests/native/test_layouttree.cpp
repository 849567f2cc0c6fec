// The layout parser: a table of good texts with the tree each gives, a table of malformed ones
// with the line and the fault each is reported with, and the plain readers of stored values.
#include "layout/LayoutTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A tree as one line: Name:Class@line{Prop@line=value;...;child...}; a value as i<n>, s'<text>',
// d<ident> or [a,b].
std::string Dump(const LayoutValue& v)
{
    // The switch has no default: each kind returns from its own case, and the question mark at the
    // end is reached only by a value outside the kinds listed here.
    switch (v.Kind) {
    case LayoutValue::vkInteger: return "i" + std::to_string(v.Integer);
    case LayoutValue::vkString: return "s'" + v.Text + "'";
    case LayoutValue::vkIdent: return "d" + v.Text;
    case LayoutValue::vkSet: {
        // The text starts with the bracket, so a size above 1 means that a member is already there
        // and a comma is due.
        std::string s = "[";
        for (const std::string& item : v.Items)
            s += (s.size() > 1 ? "," : "") + item;
        return s + "]";
    }
    }
    return "?";
}

// Writes the properties before the children, whatever their order in the text, because the tree
// keeps them in two lists. A property that follows a child in the text therefore comes first here,
// and its line number shows where it stood.
std::string Dump(const LayoutObject& o)
{
    std::string s = o.Name + ":" + o.ClassName + "@" + std::to_string(o.Line) + "{";
    for (const auto& p : o.Properties)
        s += p.Name + "@" + std::to_string(p.Line) + "=" + Dump(p.Value) + ";";
    for (const auto& c : o.Children)
        s += Dump(c);
    return s + "}";
}

// depth blocks, each inside the one before, each line "object Bn: T"; with ends when closed.
std::string Nested(int depth, bool closed)
{
    // Block Bn opens on line n, so a block's number, its depth and its line are the same; the
    // nesting test uses this. Nested(2, true) gives the two object lines for B1 and B2 and then
    // two end lines.
    std::string text;
    for (int i = 1; i <= depth; ++i)
        text += "object B" + std::to_string(i) + ": T\n";
    if (closed)
        for (int i = 0; i < depth; ++i)
            text += "end\n";
    return text;
}

LayoutValue ValueOf(const std::string& valueText)
{
    // Wraps the value in the smallest complete layout, since a value cannot be parsed alone. If
    // the parser gave no property, at(0) would throw and the test would fail there.
    return ParseLayout("object F: T\n  V = " + valueText + "\nend\n").Properties.at(0).Value;
}

}  // namespace

TEST(ParseLayout, GivesTheTreeOfEachGoodText)
{
    struct Case {
        const char* What;
        const char* Text;
        const char* Tree;
    };
    // Line numbers start at 1 and count comments and blank lines, so the block after a comment and
    // a blank line is at 3. In a string, two quotes stand for one: the four quotes of D are an
    // opening quote, one doubled quote and a closing quote. The minus goes before the dollar, so
    // -$10 is -16. The integers reach 9223372036854775807 on both sides of zero; one further down
    // is refused in the malformed table.
    const Case cases[] = {
        {"one empty block, no final line break", "object F: TF\nend", "F:TF@1{}"},
        {"strings: a doubled quote is one, blanks inside are kept, empty",
         "object F: TF\n  A = 'it''s'\n  B = '  two  words '\n  C = ''\n  D = ''''\nend\n",
         "F:TF@1{A@2=s'it's';B@3=s'  two  words ';C@4=s'';D@5=s''';}"},
        {"integers: decimal, negative, hexadecimal either case, negative hexadecimal, 64 bits",
         "object F: TF\n A = 0\n B = -11\n C = $FF\n D = $ff\n E = -$10\n G = 9223372036854775807\n"
         " H = -9223372036854775807\n I = $7FFFFFFFFFFFFFFF\nend\n",
         "F:TF@1{A@2=i0;B@3=i-11;C@4=i255;D@5=i255;E@6=i-16;G@7=i9223372036854775807;"
         "H@8=i-9223372036854775807;I@9=i9223372036854775807;}"},
        {"identifiers with dots and underscores, dotted property names",
         "object F: TF\n  Font.Name = clBtn_Face.x\n  _a = True\nend\n",
         "F:TF@1{Font.Name@2=dclBtn_Face.x;_a@3=dTrue;}"},
        {"sets: empty, blank, one, several with blanks around the members",
         "object F: TF\n  A = []\n  B = [ ]\n  C = [akLeft]\n  D = [ akLeft ,akTop,  akRight ]\nend\n",
         "F:TF@1{A@2=[];B@3=[];C@4=[akLeft];D@5=[akLeft,akTop,akRight];}"},
        {"comments, blank lines, CR LF line ends, indentation and blanks around = and :",
         "// a layout\r\n\r\nobject   F  :  TF  \r\n\t// note\r\n   Caption=  'x'  \r\n  \r\nend\r\n\r\n",
         "F:TF@3{Caption@5=s'x';}"},
        {"children in order, nested, each property in its own block",
         "object F: TF\n  A = 1\n  object P: TP\n    B = 2\n    object L: TL\n    end\n  end\n"
         "  object Q: TQ\n  end\n  C = 3\nend\n",
         "F:TF@1{A@2=i1;C@10=i3;P:TP@3{B@4=i2;L:TL@5{}}Q:TQ@8{}}"},
        {"a comment may follow the end", "object F: TF\nend\n// done\n", "F:TF@1{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Dump(ParseLayout(c.Text)), c.Tree);
    }
}

TEST(ParseLayout, TakesDeepNestingAndReportsTheInnermostOpenBlock)
{
    const int depth = 2000;
    const LayoutObject root = ParseLayout(Nested(depth, true));
    // Walks down with a pointer into root, which must stay alive meanwhile. Dump is not used here:
    // it would build a very long text and would not show at which depth the nesting breaks.
    const LayoutObject* o = &root;
    for (int i = 1; i < depth; ++i) {
        // An ASSERT, because the next line reads the first child and would be undefined on an
        // empty list.
        ASSERT_EQ(o->Children.size(), 1u) << "at depth " << i;
        o = &o->Children[0];
    }
    EXPECT_EQ(o->Name, "B" + std::to_string(depth));
    // The innermost block opened on the line that equals its depth.
    EXPECT_EQ(o->Line, depth);
    EXPECT_TRUE(o->Children.empty());

    try {
        ParseLayout(Nested(depth, false));
        // FAIL returns from the test and throws nothing by default, so the handler below does not
        // take it for a parser error.
        FAIL() << "an unclosed nesting parsed";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.Line, depth);
        EXPECT_STREQ(e.what(), "'end' missing for 'B2000'");
    }
}

TEST(ParseLayout, RaisesTheLineAndTheFaultOfEachMalformedText)
{
    struct Case {
        const char* What;
        const char* Text;
        int Line;
        const char* Error;
    };
    const Case cases[] = {
        {"unterminated string", "object F: T\n  Caption = 'abc\nend\n", 2, "string not closed"},
        {"string ending in a doubled quote", "object F: T\n  Caption = 'it''\nend\n", 2, "string not closed"},
        {"string over two lines", "object F: T\n  Caption = 'a\nb'\nend\n", 2, "string not closed"},
        {"text after a string", "object F: T\n  Caption = 'a' 'b'\nend\n", 2, "unexpected text after the string"},
        {"integer beyond 64 bits", "object F: T\n  Width = 9223372036854775808\nend\n", 2,
         "bad number '9223372036854775808'"},
        {"negative integer beyond 64 bits", "object F: T\n  Width = -9223372036854775808\nend\n", 2,
         "bad number '-9223372036854775808'"},
        {"hexadecimal beyond 64 bits", "object F: T\n  Width = $10000000000000000\nend\n", 2,
         "bad number '$10000000000000000'"},
        {"lone minus", "object F: T\n  Width = -\nend\n", 2, "bad number '-'"},
        {"lone dollar", "object F: T\n  Width = $\nend\n", 2, "bad number '$'"},
        {"digits then letters", "object F: T\n  Width = 12px\nend\n", 2, "bad number '12px'"},
        {"hexadecimal digit that is none", "object F: T\n  Width = $FG\nend\n", 2, "bad number '$FG'"},
        {"sign after the dollar", "object F: T\n  Width = $-1\nend\n", 2, "bad number '$-1'"},
        {"two minus signs", "object F: T\n  Width = --1\nend\n", 2, "bad number '--1'"},
        {"blank inside a number", "object F: T\n  Width = - 1\nend\n", 2, "bad number '- 1'"},
        {"set not closed", "object F: T\n  Anchors = [akLeft, akTop\nend\n", 2, "set not closed"},
        {"lone bracket", "object F: T\n  Anchors = [\nend\n", 2, "set not closed"},
        {"empty set member", "object F: T\n  Anchors = [akLeft,,akTop]\nend\n", 2, "bad set member ''"},
        {"trailing comma", "object F: T\n  Anchors = [akLeft,]\nend\n", 2, "bad set member ''"},
        {"number in a set", "object F: T\n  Anchors = [1]\nend\n", 2, "bad set member '1'"},
        {"members without a comma", "object F: T\n  Anchors = [akLeft akTop]\nend\n", 2,
         "bad set member 'akLeft akTop'"},
        {"nested set", "object F: T\n  Anchors = [[a]]\nend\n", 2, "bad set member '[a]'"},
        {"value missing", "object F: T\n  Caption =\nend\n", 2, "value missing"},
        {"value of no kind", "object F: T\n  Caption = @x\nend\n", 2, "bad value '@x'"},
        {"identifier with a blank", "object F: T\n  Caption = a b\nend\n", 2, "bad value 'a b'"},
        {"property name missing", "object F: T\n  = 5\nend\n", 2, "bad property name ''"},
        {"property name of a digit", "object F: T\n  1x = 5\nend\n", 2, "bad property name '1x'"},
        {"line without =", "object F: T\n  Caption 'x'\nend\n", 2, "expected 'Property = value'"},
        {"object without a class", "object F\nend\n", 1, "expected 'object Name: TClass'"},
        {"object with an empty class", "object F:\nend\n", 1, "expected 'object Name: TClass'"},
        {"object without a name", "object : T\nend\n", 1, "expected 'object Name: TClass'"},
        {"class that is no identifier", "object F: T X\nend\n", 1, "expected 'object Name: TClass'"},
        {"end without object", "end\n", 1, "'end' without 'object'"},
        {"property outside an object", "Caption = 'x'\nobject F: T\nend\n", 1, "property outside an object"},
        {"second root object", "object F: T\nend\nobject G: T\nend\n", 3, "text after the end of the layout"},
        {"text after the end", "object F: T\nend\n  Caption = 'x'\n", 3, "text after the end of the layout"},
        {"end missing, reported at the last line with text", "object F: T\n  object L: T\n  end\n\n// x\n", 3,
         "'end' missing for 'F'"},
        {"empty text", "", 0, "no object in the layout"},
        {"only comments and blanks", "// a\n\n   \n// b\n", 0, "no object in the layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            const LayoutObject tree = ParseLayout(c.Text);
            // Unlike FAIL, ADD_FAILURE lets the loop go on, so one text that is wrongly accepted
            // does not hide the rows after it. The dump shows what the parser made of it.
            ADD_FAILURE() << "parsed as " << Dump(tree);
        } catch (const LayoutError& e) {
            // Another exception type is not caught here: it leaves the test, and the rows after it
            // are not run.
            EXPECT_EQ(e.Line, c.Line);
            EXPECT_STREQ(e.what(), c.Error);
        }
    }
}

TEST(LayoutValue, ReadersTakeTheirOwnKindAndRaiseOnOthers)
{
    // The first pair spells out its type and the others follow from it. The numbers have a gap, so
    // a reader that returned the position in the list would give 2 for alClient and not 5.
    const auto names = {std::pair<const char*, int>{"alNone", 0}, {"alTop", 1}, {"alClient", 5}};
    // Each name has a bit of its own and a set is their OR: akRight and akLeft give 4 | 1 = 5, and
    // naming akLeft twice still gives 1.
    const auto bits = {std::pair<const char*, unsigned>{"akLeft", 1}, {"akTop", 2}, {"akRight", 4}};
    struct Case {
        const char* Value;
        const char* Reader;
        const char* Result;  // the value read, or the fault
    };
    // The parser keeps 64 bits and the range of an int is checked on reading, so 2147483648 parses
    // but AsInteger refuses it. $FFFFFFFF counts as 4294967295 and does not wrap to -1. The names
    // are matched with their case, so true and akleft are refused. A value of the wrong kind is
    // reported as such and not converted: '5' is no number.
    const Case cases[] = {
        {"2147483647", "integer", "2147483647"},
        {"-2147483648", "integer", "-2147483648"},
        {"2147483648", "integer", "number out of range"},
        {"-2147483649", "integer", "number out of range"},
        {"$FFFFFFFF", "integer", "number out of range"},
        {"'5'", "integer", "a number expected"},
        {"'x'", "string", "x"},
        {"x", "string", "a string expected"},
        {"alTop", "ident", "alTop"},
        {"'alTop'", "ident", "an identifier expected"},
        {"True", "boolean", "1"},
        {"False", "boolean", "0"},
        {"true", "boolean", "bad value 'true'"},
        {"1", "boolean", "an identifier expected"},
        {"alClient", "enum", "5"},
        {"alNone", "enum", "0"},
        {"alMiddle", "enum", "bad value 'alMiddle'"},
        {"[]", "flags", "0"},
        {"[akRight, akLeft]", "flags", "5"},
        {"[akLeft, akLeft]", "flags", "1"},
        {"[akLeft, akBottom]", "flags", "bad set member 'akBottom'"},
        {"[akleft]", "flags", "bad set member 'akleft'"},
        {"akLeft", "flags", "a set expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Reader) + " of " + c.Value);
        // Stands outside the try block so that a value the parser refuses ends the test and is not
        // mistaken for a fault raised by the reader.
        const LayoutValue v = ValueOf(c.Value);
        const std::string reader = c.Reader;
        std::string result;
        try {
            // The last branch takes whatever is left, so a reader name that is misspelled in the
            // table is run as flags.
            if (reader == "integer")
                result = std::to_string(v.AsInteger());
            else if (reader == "string")
                result = v.AsString();
            else if (reader == "ident")
                result = v.AsIdent();
            else if (reader == "boolean")
                result = std::to_string(v.AsBoolean());
            else if (reader == "enum")
                result = std::to_string(v.AsEnum(names));
            else
                result = std::to_string(v.AsFlags(bits));
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.Line, 0);
            result = e.what();
        }
        // Values and faults share one string, so a reader that raises where a value is due, or the
        // other way round, shows up as a plain difference.
        EXPECT_EQ(result, c.Result);
    }
}
