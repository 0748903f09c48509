// Decoration and text characters of comments, by UTF-8 character.
#include "capture/commenttext.h"

#include <cstring>

#include "kernel/ascii.h"
#include "platform/utf8.h"

namespace commenttext {

namespace {

constexpr unsigned kBoxFirst = 0x2500;  // box drawing ...
constexpr unsigned kBoxLast = 0x259F;   // ... and block elements

int IsContinuation(unsigned char c)
{
    // UTF-8 continuation bytes have the top bits 10, so the test holds for 0x80 to 0xBF.
    return (c & 0xC0) == 0x80;
}

}  // namespace

int Utf8CharAt(const char* p, const char* end, unsigned& code)
{
    return SceUtf8CharAt(p, end, code);
}

int CharLength(const char* p, const char* end)
{
    unsigned code = 0;
    const int length = Utf8CharAt(p, end, code);
    // Never 0, so a loop that steps by this length moves on even over invalid bytes.
    return length > 0 ? length : 1;
}

int DecorationAt(const char* p, const char* end, const char* ascii)
{
    if (p >= end)
        return 0;
    const auto c = static_cast<unsigned char>(*p);
    // strchr also matches the terminator of its text, so a zero byte has to be ruled out first.
    if (c < 0x80)
        return c != '\0' && std::strchr(ascii, c) != nullptr ? 1 : 0;
    unsigned code = 0;
    const int length = Utf8CharAt(p, end, code);
    if (length == 0)
        return 1;
    return code >= kBoxFirst && code <= kBoxLast ? length : 0;
}

int DecorationBefore(const char* begin, const char* end, const char* ascii)
{
    if (end <= begin)
        return 0;
    if (static_cast<unsigned char>(end[-1]) < 0x80)
        return DecorationAt(end - 1, end, ascii);
    // The start of the character that ends at `end`, when it is one.
    const char* start = end - 1;
    // Steps back over at most three continuation bytes, as a UTF-8 character has at most four. For
    // E2 94 80 (U+2500) the start moves from 80 to E2.
    while (start > begin && end - start < 4 && IsContinuation(static_cast<unsigned char>(*start)))
        --start;
    unsigned code = 0;
    // The decoded character must fill the whole span; a shorter one or none leaves the last byte a
    // stray, which decorates alone.
    if (Utf8CharAt(start, end, code) == end - start)
        return DecorationAt(start, end, ascii);
    return 1;
}

int TextCharAt(const char* p, const char* end)
{
    if (p >= end)
        return 0;
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80)
        return SceAsciiIsAlnum(c) ? 1 : 0;
    unsigned code = 0;
    const int length = Utf8CharAt(p, end, code);
    if (length == 0 || (code >= kBoxFirst && code <= kBoxLast))
        return 0;
    return length;
}

}  // namespace commenttext
