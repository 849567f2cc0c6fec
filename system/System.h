// Basic types shared by the whole program: 8-bit text and the exception base class.
#pragma once

#include <exception>
#include <string>

// Text in the system's ANSI code page, passed by value.
using AnsiString = std::string;

// The base of every exception the program raises itself; carries a message for the user.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// A date and time: whole days since 30 December 1899, the fraction the time of day.
// A type of its own (not a plain double), so that overloads can tell the two apart.
struct TDateTime {
    TDateTime() = default;
    constexpr explicit TDateTime(double value) : Val(value) {}
    bool operator==(const TDateTime& other) const { return Val == other.Val; }
    bool operator!=(const TDateTime& other) const { return Val != other.Val; }

    double Val = 0.0;
};
