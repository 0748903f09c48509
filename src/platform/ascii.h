// ASCII character classes and case mapping.
//
// Texts are bytes and UTF-8 must pass through untouched, so case folding and
// character classes are ASCII only and never depend on the C locale. Every
// parser of the suite uses these instead of <cctype>: a byte above 127 is
// never a letter, digit or blank. They live in the lowest layer so that the
// platform's own readers (the INI files) share them with the kernel.
// `SceAsciiCompareNoCaseN` is the one case-insensitive compare: whole texts,
// prefixes and names of a known length all go through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline int SceAsciiIsUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}

inline int SceAsciiIsLower(int c)
{
    return c >= 'a' && c <= 'z';
}

inline int SceAsciiLower(int c)
{
    return SceAsciiIsUpper(c) ? c - 'A' + 'a' : c;
}

inline int SceAsciiUpper(int c)
{
    return SceAsciiIsLower(c) ? c - 'a' + 'A' : c;
}

inline int SceAsciiIsAlpha(int c)
{
    return SceAsciiIsUpper(c) || SceAsciiIsLower(c);
}

inline int SceAsciiIsDigit(int c)
{
    return c >= '0' && c <= '9';
}

inline int SceAsciiIsOctal(int c)
{
    return c >= '0' && c <= '7';
}

inline int SceAsciiIsAlnum(int c)
{
    return SceAsciiIsAlpha(c) || SceAsciiIsDigit(c);
}

// Blank, tab, line feed, vertical tab, form feed and carriage return: the
// white space of the C locale.
inline int SceAsciiIsSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The control characters 0-31 and 127 (DEL).
inline int SceAsciiIsControl(int c)
{
    return (c >= 0 && c < 32) || c == 127;
}

// Blank or tab: the separators within a line.
inline int SceAsciiIsBlank(int c)
{
    return c == ' ' || c == '\t';
}

// Narrows [begin, end) to its text without white space (SceAsciiIsSpace) at
// either end.
inline void SceAsciiTrim(const char*& begin, const char*& end)
{
    while (begin < end && SceAsciiIsSpace(*begin))
        ++begin;
    while (end > begin && SceAsciiIsSpace(end[-1]))
        --end;
}

// `text` without blanks and tabs (SceAsciiIsBlank) at either end.
inline std::string_view SceAsciiTrimBlanks(std::string_view text)
{
    while (!text.empty() && SceAsciiIsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && SceAsciiIsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first character of a C identifier, and any later one.
inline int SceAsciiIsIdentStart(int c)
{
    return SceAsciiIsAlpha(c) || c == '_';
}

inline int SceAsciiIsIdentChar(int c)
{
    return SceAsciiIsAlnum(c) || c == '_';
}

// The value of a hexadecimal digit, or -1.
inline int SceHexValue(int c)
{
    if (SceAsciiIsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Compares at most `n` bytes of two texts with ASCII letters folded to lower
// case, as unsigned bytes (the order of strncmp); the end of either text ends
// the compare. A null text counts as empty.
inline int SceAsciiCompareNoCaseN(const char* a, const char* b, std::size_t n)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (; n > 0; --n, ++x, ++y) {
        int d = SceAsciiLower(*x) - SceAsciiLower(*y);
        if (d != 0 || *x == 0)
            return d;
    }
    return 0;
}

// The same for whole texts (the order of strcmp).
inline int SceAsciiCompareNoCase(const char* a, const char* b)
{
    return SceAsciiCompareNoCaseN(a, b, static_cast<std::size_t>(-1));
}

// The one order of every sorted name list of the suite (string vectors,
// record vectors, class lists, tree items): ASCII letters folded first; on a
// tie the unsigned bytes decide, so upper case sorts before lower case ("ABC"
// before "abc", 'a' before 'B' before 'b'). A null text counts as empty.
// Answers -1, 0 or 1.
inline int SceCompareNames(const char* a, const char* b)
{
    if (int folded = SceAsciiCompareNoCase(a, b))
        return folded < 0 ? -1 : 1;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (; *x != 0 && *x == *y; ++x, ++y) {}
    return *x == *y ? 0 : (*x < *y ? -1 : 1);
}

// The name with its ASCII letters folded to lower case. Names sorted by it
// (as unsigned bytes), then by their own bytes, are in the order of
// `SceCompareNames`: a long list is sorted with each name folded once, not
// at every comparison. A null name counts as empty.
inline std::string SceNameSortKey(const char* name)
{
    std::string key(name ? name : "");
    for (char& c : key)
        c = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(c)));
    return key;
}
