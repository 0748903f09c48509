// The literal readers: numbers of the four widths and string tokens.
//
// Promises: numbers are checked against a reading of the rules written out here (sign,
// radix prefix, digits, range): the result, the value and the cursor must
// agree, a failure leaves the value alone, and a value read reads back from
// its decimal text. String tokens must stay inside their buffer (the bytes
// past it untouched), be terminated, leave the cursor alone on failure, read
// a bare token as the text it consumed, and read back every byte text that is
// written as a quoted literal with escapes. Points the seeds reach: a number
// read, a number refused, a string token read, a quoted text read back.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/literals.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint numberRead("a number is read and reads back");
TFuzzPoint numberRefused("a number is refused");
TFuzzPoint tokenRead("a string token is read");
TFuzzPoint quotedRead("a quoted text reads back");

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The rules: the result, the value read and how many bytes the cursor moves.
struct Expected {
    bool ok = false;
    std::int64_t value = 0;
    std::size_t consumed = 0;
};

Expected Reference(const char* text, bool isSigned, std::uint32_t maxMagnitude)
{
    Expected e;
    std::size_t p = 0;
    bool negative = false;
    // The signed forms take one sign of their own before the common core,
    // whose own "+" is accepted and whose "-" fails.
    if (isSigned && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (text[p] == '+' || text[p] == '-') {
        const bool minus = text[p] == '-';
        ++p;
        if (minus) {
            e.consumed = p;
            return e;
        }
    }
    const std::size_t signs = p;
    unsigned radix = 10;
    if (text[p] == '0' && text[p + 1] != '\0' && std::strchr("bBdDoOxX", text[p + 1])) {
        const char r = static_cast<char>(text[p + 1] | 0x20);
        radix = r == 'b' ? 2 : r == 'd' ? 10 : r == 'o' ? 8 : 16;
        p += 2;
    }
    std::uint64_t v = 0;
    bool any = false, tooBig = false;
    for (int d; (d = Digit(text[p])) >= 0 && static_cast<unsigned>(d) < radix; ++p) {
        any = true;
        v = v * radix + static_cast<unsigned>(d);
        if (v > maxMagnitude) {
            tooBig = true;
            break;
        }
    }
    if (!any || tooBig) {
        e.consumed = signs;
        return e;
    }
    e.ok = true;
    e.value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    e.consumed = p;
    return e;
}

template <class T> void CheckNumber(const char* text, bool isSigned, std::uint32_t maxMagnitude)
{
    const T sentinel = static_cast<T>(0x5A5A5A5A);
    T value = sentinel;
    const char* cursor = text;
    const int ok = SceParseNumber(cursor, value);
    const Expected e = Reference(text, isSigned, maxMagnitude);
    FUZZ_CHECK((ok != 0) == e.ok, "the number is read as the rules say");
    FUZZ_CHECK(static_cast<std::size_t>(cursor - text) == e.consumed, "the cursor moves past what was read");
    if (!ok) {
        FUZZ_CHECK(value == sentinel, "a failed read leaves the value alone");
        numberRefused.Reach();
        return;
    }
    FUZZ_CHECK(static_cast<std::int64_t>(value) == e.value, "the value read is the value written");
    // The decimal text of the value reads back as the same value, whole.
    const std::string decimal = std::to_string(static_cast<std::int64_t>(value));
    const char* again = decimal.c_str();
    T back = 0;
    FUZZ_CHECK(SceParseNumber(again, back) && back == value && *again == '\0', "a value reads back from its text");
    numberRead.Reach();
}

// Calls the string reader with the buffer in the middle of a guarded area.
struct Guarded {
    static constexpr int kGuard = 16;
    std::vector<char> area;
    explicit Guarded(int size) : area(static_cast<std::size_t>(size + 2 * kGuard), '\x7e') {}
    char* Buffer() { return area.data() + kGuard; }
    void CheckGuards(int size) const
    {
        for (int i = 0; i < kGuard; ++i) {
            FUZZ_CHECK(area[static_cast<std::size_t>(i)] == '\x7e', "nothing is written before the buffer");
            FUZZ_CHECK(
                area[static_cast<std::size_t>(kGuard + size + i)] == '\x7e', "nothing is written after the buffer");
        }
    }
};

void CheckString(const std::string& input, int size, short flags, const char* delimiters)
{
    Guarded guard(size);
    char* buffer = guard.Buffer();
    const char* text = input.c_str();
    const char* cursor = text;
    const int ok = SceParseString(cursor, buffer, size, flags, delimiters);
    guard.CheckGuards(size);
    FUZZ_CHECK(std::memchr(buffer, '\0', static_cast<std::size_t>(size)) != nullptr, "the buffer is terminated");
    if (!ok) {
        FUZZ_CHECK(cursor == text, "a failed read leaves the cursor alone");
        return;
    }
    FUZZ_CHECK(cursor >= text && cursor <= text + input.size(), "the cursor stays inside the text");
    tokenRead.Reach();
    // A padded token fills the buffer ("\000" may put a zero inside it).
    if (flags & SCE_PS_PAD) {
        FUZZ_CHECK(buffer[size - 1] == '\0', "a padded token is terminated at the end of the buffer");
        if (!(flags & SCE_PS_ESCAPES))
            FUZZ_CHECK(std::strlen(buffer) == static_cast<std::size_t>(size - 1), "a padded token fills the buffer");
    }
    const char* start = text;
    if (flags & SCE_PS_SKIPSPACE)
        while (*start && std::strchr(" \t\n\v\f\r", *start))
            ++start;
    if (*start == '"' || *start == '\'')
        return;
    // A bare token is the text it consumed (cut to the buffer when allowed).
    const std::string consumed(start, static_cast<std::size_t>(cursor - start));
    std::string stored(buffer);
    if (flags & SCE_PS_PAD)
        while (!stored.empty() && stored.back() == ' ' && stored.size() > consumed.size())
            stored.pop_back();
    if (flags & SCE_PS_TRUNCATE)
        FUZZ_CHECK(consumed.compare(0, stored.size(), stored) == 0, "a cut bare token is the start of its text");
    else
        FUZZ_CHECK(stored == consumed, "a bare token is the text it consumed");
    for (char c : consumed) {
        FUZZ_CHECK((flags & SCE_PS_BLANKS) || !std::strchr(" \t\n\v\f\r", c), "white space ends a bare token");
        FUZZ_CHECK(!delimiters || !std::strchr(delimiters, c), "a delimiter ends a bare token");
    }
}

// Any bytes, written as a quoted literal with escapes, read back unchanged.
void CheckQuotedRoundTrip(const std::string& bytes, char quote)
{
    std::string literal(1, quote);
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (i % 3) {
        case 0:
            literal += "\\x";
            literal += kHex[c >> 4];
            literal += kHex[c & 15];
            break;
        case 1:
            literal += '\\';
            literal += static_cast<char>('0' + (c >> 6));
            literal += static_cast<char>('0' + ((c >> 3) & 7));
            literal += static_cast<char>('0' + (c & 7));
            break;
        default:
            if (c == '\\' || c == static_cast<unsigned char>(quote) || c < 32 || c >= 127 ||
                std::strchr("abefnrtdx01234567", c)) {
                literal += "\\x";
                literal += kHex[c >> 4];
                literal += kHex[c & 15];
            } else {
                literal += static_cast<char>(c);
            }
        }
    }
    literal += quote;
    literal += ",rest";
    std::vector<char> buffer(bytes.size() + 1, '\x7e');
    const char* cursor = literal.c_str();
    FUZZ_CHECK(SceParseString(cursor, buffer.data(), static_cast<int>(buffer.size()), SCE_PS_ESCAPES, ","),
        "a quoted literal is read");
    FUZZ_CHECK(std::strcmp(cursor, ",rest") == 0, "the cursor stops after the closing quote");
    FUZZ_CHECK(std::memcmp(buffer.data(), bytes.data(), bytes.size()) == 0 && buffer[bytes.size()] == '\0',
        "the bytes read back unchanged");
    quotedRead.ReachIf(!bytes.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::uint8_t sizeByte = in.Byte();
    const std::string text = in.Rest();

    CheckNumber<ULONG32>(text.c_str(), false, UINT32_MAX);
    CheckNumber<unsigned short>(text.c_str(), false, 65535u);
    CheckNumber<LONG32>(text.c_str(), true, 2147483647u);
    CheckNumber<short>(text.c_str(), true, 32767u);

    const int bufferSize = 1 + sizeByte % 40;
    const short flags = static_cast<short>(mode & 31);
    const char* delimiters = (mode & 32) ? ",;:=" : nullptr;
    CheckString(text, bufferSize, flags, delimiters);

    // Bytes without a zero, so that they fit a C string.
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            bytes += static_cast<char>(data[i]);
    CheckQuotedRoundTrip(bytes, (mode & 64) ? '\'' : '"');

    // A fixed field is zero-filled after the text and never overruns.
    Guarded field(bufferSize);
    StrBufCopy(field.Buffer(), text.c_str(), bufferSize);
    field.CheckGuards(bufferSize);
    const std::size_t copied = std::strlen(field.Buffer());
    FUZZ_CHECK(copied < static_cast<std::size_t>(bufferSize), "the field is terminated");
    FUZZ_CHECK(text.compare(0, copied, field.Buffer()) == 0, "the field holds the start of the text");
    for (int i = static_cast<int>(copied); i < bufferSize; ++i)
        FUZZ_CHECK(field.Buffer()[i] == '\0', "the rest of the field is zero");

    // The CRC of a text is the CRC of its two halves chained.
    const int half = static_cast<int>(text.size() / 2);
    const int whole = SceBlockCRC16(text.data(), static_cast<int>(text.size()), 0);
    const int chained =
        SceBlockCRC16(text.data() + half, static_cast<int>(text.size()) - half, SceBlockCRC16(text.data(), half, 0));
    FUZZ_CHECK(whole == chained, "the CRC chains");
    return 0;
}
