// ASCII character helpers of the kernel.
//
// Texts are bytes and UTF-8 must pass through untouched, so case folding and
// character classes are ASCII only and never depend on the C locale.
#pragma once

inline int SceAsciiLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

inline int SceAsciiIsAlpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline int SceAsciiIsAlnum(int c)
{
    return SceAsciiIsAlpha(c) || (c >= '0' && c <= '9');
}

// The value of a hexadecimal digit, or -1.
inline int SceHexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Compares two texts with ASCII letters folded to lower case, as unsigned
// bytes (the order of strcmp); a null text counts as empty.
inline int SceAsciiCompareNoCase(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        int d = SceAsciiLower(*x) - SceAsciiLower(*y);
        if (d != 0 || *x == 0)
            return d;
    }
}
