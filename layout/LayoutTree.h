// Form layouts as text: the parser and the tree of object blocks and stored values it gives.
// No window code: the platform layer builds components from the tree.
//
// A layout reads like this (one item a line; `//` starts a comment line):
//
//   object FormMain: TFormMain
//     Caption = 'Zentrik'           strings in single quotes, '' for a quote
//     ClientWidth = 172             integers (also negative, or hexadecimal as $FF)
//     BorderIcons = [biSystemMenu]  sets of identifiers
//     Position = poScreenCenter     identifiers: enumerations, colours, True/False,
//     OnDestroy = FormDestroy       handlers the form names, bitmap resource names
//     Bitmap = 1002                 (a bitmap may also be named by its resource number)
//     object Panel: TIPanel         children, in this order
//       Font.Height = -11
//     end
//   end
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A layout that does not parse, or a value that is not what its reader takes. Line is the
// layout's line, counted from 1; 0 from a value reader, which knows no line.
class LayoutError : public std::runtime_error {
public:
    LayoutError(int line, const std::string& what) : std::runtime_error(what), Line(line) {}

    int Line;
};

// One stored value. The As... readers raise LayoutError when the value is not of their kind.
class LayoutValue {
public:
    enum ValueKind { vkInteger, vkString, vkIdent, vkSet };

    ValueKind Kind = vkInteger;
    long long Integer = 0;
    std::string Text;  // string contents, or the identifier
    std::vector<std::string> Items;  // set members

    // The integer, when it fits 32 bits.
    int AsInteger() const;
    std::string AsString() const;
    std::string AsIdent() const;
    bool AsBoolean() const;  // False or True
    // An identifier among names, as its value.
    int AsEnum(std::initializer_list<std::pair<const char*, int>> names) const;
    // A set of identifiers among names, as the or of their bits.
    unsigned AsFlags(std::initializer_list<std::pair<const char*, unsigned>> names) const;
};

// One object block of a parsed layout: "object Name: ClassName", its properties and its inner
// blocks in stored order, each with the line it is on.
struct LayoutObject {
    struct Property {
        std::string Name;
        LayoutValue Value;
        int Line = 0;
    };
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<Property> Properties;
    std::vector<LayoutObject> Children;
};

// Parses layout text into its root block; raises LayoutError with the line on a syntax error.
LayoutObject ParseLayout(const std::string& text);
