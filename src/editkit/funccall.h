// The texts by which the editor kit's functions are called by name.
//
// A call is a function name, optionally followed by an argument list in
// parentheses: `Name`, `Name()`, `Name(12, -3, "text")`. A name is a letter
// or '_' followed by letters, digits and '_'. An argument is a number (an
// optional sign, then decimal digits or "0x" and hexadecimal digits, within
// 32 bits) or a double-quoted string in which only \" and \\ are escapes.
// Blanks and tabs may stand between the parts. Nothing is evaluated: a text
// that is not exactly this shape is refused as a whole, and no function runs.
//
// Texts are bytes; a string may hold any byte but a line break, NUL, or an
// unescaped '"' or '\'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TKitArg {
    enum Kind { Number, Text };
    Kind kind = Number;
    std::int32_t number = 0;
    std::string text;

    static TKitArg Num(std::int32_t value) { return TKitArg{Number, value, {}}; }
    static TKitArg Str(std::string value) { return TKitArg{Text, 0, std::move(value)}; }
    bool operator==(const TKitArg&) const = default;
};

struct TKitCall {
    std::string name;
    std::vector<TKitArg> args;
};

// Reads one call; false for a malformed text, with `error` (when given) saying
// what was wrong and where.
bool KitParseCall(std::string_view text, TKitCall& call, std::string* error = nullptr);

// True for a text that is a function name alone.
bool KitIsFunctionName(std::string_view name);

// The text of a call that reads back as `call` (strings quoted and escaped).
std::string KitFormatCall(const TKitCall& call);
