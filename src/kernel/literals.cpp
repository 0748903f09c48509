#include "kernel/literals.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "kernel/ascii.h"
#include "platform/textcopy.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The radix that the prefix letter after a "0" selects, or 0.
unsigned PrefixRadix(char c)
{
    switch (c) {
    case 'b':
    case 'B':
        return 2;
    case 'd':
    case 'D':
        return 10;
    case 'o':
    case 'O':
        return 8;
    case 'x':
    case 'X':
        return 16;
    default:
        return 0;
    }
}

// Reads radix prefix and digits at `p`; on success stores the value and
// moves `p` past the last digit. Fails (p untouched) without a digit or when
// the value does not fit in 32 bits.
bool ParseDigits(const char*& p, std::uint32_t& value)
{
    const char* s = p;
    unsigned radix = 10;
    if (s[0] == '0' && PrefixRadix(s[1]) != 0) {
        radix = PrefixRadix(s[1]);
        s += 2;
    }
    std::uint64_t v = 0;
    bool any = false;
    for (int d; (d = SceHexValue(*s)) >= 0 && static_cast<unsigned>(d) < radix; ++s) {
        v = v * radix + static_cast<unsigned>(d);
        if (v > UINT32_MAX) {
            return false;
        }
        any = true;
    }
    if (!any) {
        return false;
    }
    value = static_cast<std::uint32_t>(v);
    p = s;
    return true;
}

// Consumes a "+" or a "-"; false after a "-", which no unsigned form takes.
bool ConsumeSign(const char*& text)
{
    if (*text == '+') {
        ++text;
        return true;
    }
    if (*text == '-') {
        ++text;
        return false;
    }
    return true;
}

// The unsigned core, checked against `max`. On failure `text` stays after
// the sign it consumed.
bool ParseUnsigned(const char*& text, std::uint32_t max, std::uint32_t& value)
{
    if (!ConsumeSign(text)) {
        return false;
    }
    const char* p = text;
    std::uint32_t v = 0;
    if (!ParseDigits(p, v) || v > max) {
        return false;
    }
    text = p;
    value = v;
    return true;
}

// The signed forms: one optional sign, then the core (which takes a second
// "+" but fails on a second "-"), checked against `maxMagnitude`.
bool ParseSigned(const char*& text, std::uint32_t maxMagnitude, std::int32_t& value)
{
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = (*text == '-');
        ++text;
    }
    std::uint32_t magnitude = 0;
    if (!ParseUnsigned(text, maxMagnitude, magnitude)) {
        return false;
    }
    value = negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

// ---- String tokens

// Collects the characters of one token into the buffer, remembering whether
// any had to be left out.
class TokenSink {
public:
    TokenSink(char* buffer, int size) : buffer(buffer), room(size - 1) {}
    void Add(char c)
    {
        if (count < room) {
            buffer[count++] = c;
        } else {
            overflow = true;
        }
    }
    bool Overflow() const { return overflow; }
    void Finish(bool pad)
    {
        if (pad) {
            while (count < room)
                buffer[count++] = ' ';
        }
        buffer[count] = '\0';
    }

private:
    char* buffer;
    int room;
    int count = 0;
    bool overflow = false;
};

// A quoted token at `p` (on its opening quote); moves `p` past the closing
// quote.
bool ReadQuoted(const char*& p, TokenSink& sink, bool escapes)
{
    const char quote = *p++;
    while (*p != quote) {
        if (*p == '\0') {
            return false;  // no closing quote
        }
        char c = *p;
        if (escapes && c == '\\') {
            ++p;
            if (!SceReadEscape(p, c))
                return false;
        } else {
            ++p;
        }
        sink.Add(c);
    }
    ++p;
    return true;
}

// A bare token at `p`; stops before its ending character.
void ReadBare(const char*& p, TokenSink& sink, bool blanksInside, const char* delimiters)
{
    for (; *p != '\0'; ++p) {
        if (!blanksInside && SceAsciiIsSpace(*p))
            break;
        if (delimiters != nullptr && std::strchr(delimiters, *p) != nullptr)
            break;
        sink.Add(*p);
    }
}

// ---- CRC

constexpr std::array<std::uint16_t, 256> MakeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        }
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

// The tables of four bytes at a time: entry b of table k is the CRC of byte
// b followed by k zero bytes (table 0 is kCrcTable).
constexpr std::array<std::array<std::uint16_t, 256>, 4> MakeCrcSlices()
{
    std::array<std::array<std::uint16_t, 256>, 4> slices{};
    slices[0] = kCrcTable;
    for (size_t k = 1; k < slices.size(); ++k)
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned before = slices[k - 1][b];
            slices[k][b] = static_cast<std::uint16_t>((before >> 8) ^ kCrcTable[before & 0xFF]);
        }
    return slices;
}

constexpr std::array<std::array<std::uint16_t, 256>, 4> kCrcSlices = MakeCrcSlices();

}  // namespace

int SceParseNumber(const char*& text, ULONG32& value)
{
    std::uint32_t v = 0;
    if (text == nullptr || !ParseUnsigned(text, UINT32_MAX, v))
        return 0;
    value = v;
    return 1;
}

int SceParseNumber(const char*& text, unsigned short& value)
{
    std::uint32_t v = 0;
    if (text == nullptr || !ParseUnsigned(text, 65535u, v))
        return 0;
    value = static_cast<unsigned short>(v);
    return 1;
}

int SceParseNumber(const char*& text, LONG32& value)
{
    std::int32_t v = 0;
    if (text == nullptr || !ParseSigned(text, 2147483647u, v))
        return 0;
    value = v;
    return 1;
}

int SceParseNumber(const char*& text, short& value)
{
    std::int32_t v = 0;
    if (text == nullptr || !ParseSigned(text, 32767u, v))
        return 0;
    value = static_cast<short>(v);
    return 1;
}

int SceParseString(const char*& text, char* buffer, int size, short flags, const char* delimiters)
{
    if (buffer == nullptr || size < 1) {
        return 0;
    }
    const char* p = text != nullptr ? text : "";
    if (flags & SCE_PS_SKIPSPACE) {
        while (SceAsciiIsSpace(*p))
            ++p;
    }
    TokenSink sink(buffer, size);
    if (*p == '"' || *p == '\'') {
        if (!ReadQuoted(p, sink, (flags & SCE_PS_ESCAPES) != 0)) {
            sink.Finish(false);
            return 0;
        }
    } else {
        ReadBare(p, sink, (flags & SCE_PS_BLANKS) != 0, delimiters);
    }
    const bool ok = !sink.Overflow() || (flags & SCE_PS_TRUNCATE);
    sink.Finish(ok && (flags & SCE_PS_PAD));
    if (!ok) {
        return 0;
    }
    if (text != nullptr) {
        text = p;
    }
    return 1;
}

int SceParseString(const char*& text, char* buffer, int size)
{
    return SceParseString(text, buffer, size, 0, nullptr);
}

int SceReadEscape(const char*& p, char& out)
{
    // The letters that name one control character, each followed by it.
    static const char kNamed[] = "a\a"
                                 "b\b"
                                 "d\x7f"
                                 "e\x1b"
                                 "f\f"
                                 "n\n"
                                 "r\r"
                                 "t\t";
    const char c = *p;
    if (c == '\0')
        return 0;  // a backslash at the end of the text
    for (const char* named = kNamed; *named; named += 2) {
        if (*named == c) {
            out = named[1];
            ++p;
            return 1;
        }
    }
    if (c == 'x') {
        const int h = SceHexValue(p[1]);
        const int l = h >= 0 ? SceHexValue(p[2]) : -1;
        if (l < 0)
            return 0;
        out = static_cast<char>(h * 16 + l);
        p += 3;
        return 1;
    }
    if (SceAsciiIsOctal(c)) {
        if (!SceAsciiIsOctal(p[1]) || !SceAsciiIsOctal(p[2]))
            return 0;
        // Cut to 8 bits: "\777" gives 0xFF.
        out = static_cast<char>(((c - '0') * 64 + (p[1] - '0') * 8 + (p[2] - '0')) & 0xFF);
        p += 3;
        return 1;
    }
    out = c;  // any other character stands for itself
    ++p;
    return 1;
}

std::string SceQuoteString(std::string_view text)
{
    std::string out;
    SceAppendQuoted(out, text);
    return out;
}

void SceAppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    // The bytes between two escapes go in as one run: most texts have no
    // escape at all, and a DX export quotes tens of thousands of them.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '"' && c != '\\' && !SceAsciiIsControl(c))
            continue;
        out.append(text.data() + runStart, i - runStart);
        if (c == '"' || c == '\\') {
            const char escape[2] = {'\\', text[i]};
            out.append(escape, 2);
        } else {
            const char escape[4] = {'\\', 'x', kHexDigits[c >> 4], kHexDigits[c & 15]};
            out.append(escape, 4);
        }
        runStart = i + 1;
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

std::string SceQuoteString(const char* text)
{
    return SceQuoteString(std::string_view(text ? text : ""));
}

std::string SceEscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (SceAsciiIsControl(c))
            out += "\\x" + SceFormatHex8(c).substr(6);
        else
            out += byte;
    }
    return out;
}

std::string SceFormatHex8(ULONG32 value)
{
    std::string digits(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        digits[static_cast<std::size_t>(i)] = kHexDigits[value & 15];
    return digits;
}

int SceUpdateCRC16(int byte, int crc)
{
    return kCrcTable[static_cast<unsigned>(crc ^ byte) & 0xFF] ^ ((static_cast<unsigned>(crc) >> 8) & 0xFF);
}

int SceBlockCRC16(const char* data, int length, int crc)
{
    if (data == nullptr) {
        return crc;
    }
    if (length < 1)
        return crc;
    // Four bytes a step through the sliced tables, the rest one by one with
    // the step of SceUpdateCRC16 in place (a call per byte would cost more
    // than the step). Only the low 16 bits of `crc` reach the result.
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    unsigned value = static_cast<unsigned>(crc) & 0xFFFF;
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        const unsigned x = value ^ (p[i] | (static_cast<unsigned>(p[i + 1]) << 8));
        value = static_cast<unsigned>(kCrcSlices[3][x & 0xFF]) ^ kCrcSlices[2][x >> 8] ^ kCrcSlices[1][p[i + 2]] ^
                kCrcSlices[0][p[i + 3]];
    }
    for (; i < length; ++i)
        value = static_cast<unsigned>(kCrcTable[(value ^ p[i]) & 0xFF]) ^ ((value >> 8) & 0xFF);
    return static_cast<int>(value);
}

void StrBufCopy(char* buffer, const char* text, int size)
{
    if (buffer == nullptr || size < 1) {
        return;
    }
    // The text, then zeros to the end of the buffer.
    const int n = SceCopyCut(buffer, size, text);
    std::memset(buffer + n, 0, static_cast<std::size_t>(size - n));
}
