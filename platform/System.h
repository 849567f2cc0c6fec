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
