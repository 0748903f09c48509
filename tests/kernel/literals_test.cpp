/*
 * Checks the literal helpers by running them on fixed texts and comparing the result, the output
 * and the place where the cursor stops. The number and string tables feed parameterized tests, so
 * a failing row is reported under its own name, and the cursor is checked after failures as well
 * as successes. Escapes are tested from both sides: the reader alone, then quoted text read back
 * through the string parser. The CRC is compared with known check values and with a separately
 * written bitwise computation. Buffers are filled with a marker character beforehand, so that a
 * write outside the stated size shows up.
 */
#include "kernel/literals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernel/ascii.h"

namespace {

// ---------------------------------------------------------------- numbers

enum Width { U32, U16, I32, I16 };

// Gives the name used both in test listings and in the trace of a failing row.
const char* WidthName(Width w)
{
    switch (w) {
    case U32:
        return "ULONG32";
    case U16:
        return "unsigned short";
    case I32:
        return "LONG32";
    case I16:
        return "short";
    }
    // Reached just for a value outside the enumeration; it keeps the function from ending without
    // a return.
    return "?";
}

// One parse and its expected outcome. The width is a run-time value here and is turned into a C++
// type by the switch in the test body.
struct NumberCase {
    Width width;
    const char* text;
    bool ok;
    long long value;  // when ok
    int consumed;     // cursor offset after the call, success or failure
};

// Names the case in test listings instead of a dump of its bytes.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << WidthName(c.width) << " \"" << c.text << "\"";
}

// A number ends at the first character that is no digit of its radix: "0B102" reads binary 10,
// gives 2 and stops at offset 4, and "0o18" gives 1 at offset 3. A leading zero without a letter
// stays decimal, so "08" is 8. The signed ranges are symmetric: "-2147483647" is accepted, while
// "-2147483648" fails with the cursor at 1, just past the sign. A plus may follow a minus ("-+5"
// is -5), but a minus in second place fails with both signs consumed. Unsigned widths refuse a
// minus even before 0.
const NumberCase kNumberCases[] = {
    // Radix prefixes, signs and where the number ends.
    {I32, "42", true, 42, 2},
    {I32, "-0x1F", true, -31, 5},
    {I32, "0X1f", true, 31, 4},
    {I32, "0b101", true, 5, 5},
    {I32, "0B102", true, 2, 4},
    {I32, "0o17", true, 15, 4},
    {I32, "0o18", true, 1, 3},
    {I32, "0d09", true, 9, 4},
    {I32, "08", true, 8, 2},
    {I32, "0", true, 0, 1},
    {I32, "12abc", true, 12, 2},
    {I32, "9f", true, 9, 1},
    {I32, "0x1G", true, 1, 3},
    {I32, "+17 ", true, 17, 3},
    {I32, "-+5", true, -5, 3},
    {I32, "2147483647", true, 2147483647, 10},
    {I32, "-2147483647", true, -2147483647, 11},
    // Failures: the cursor stays, except after a sign already read.
    {I32, "0x", false, 0, 0},
    {I32, "0b", false, 0, 0},
    {I32, "", false, 0, 0},
    {I32, " 5", false, 0, 0},
    {I32, "-x", false, 0, 1},
    {I32, "+", false, 0, 1},
    {I32, "+-5", false, 0, 2},
    {I32, "--5", false, 0, 2},
    {I32, "2147483648", false, 0, 0},
    {I32, "-2147483648", false, 0, 1},
    {I32, "0x80000000", false, 0, 0},
    {I32, "4294967296", false, 0, 0},
    {I32, "99999999999999999999", false, 0, 0},
    {U32, "4294967295", true, 4294967295LL, 10},
    {U32, "0xFFFFFFFF", true, 4294967295LL, 10},
    {U32, "+0o37777777777", true, 4294967295LL, 14},
    {U32, "4294967296", false, 0, 0},
    {U32, "0x100000000", false, 0, 0},
    {U32, "-7", false, 0, 1},
    {U32, "-0", false, 0, 1},
    {U16, "65535", true, 65535, 5},
    {U16, "0xffff)", true, 65535, 6},
    {U16, "65536", false, 0, 0},
    {U16, "+65536", false, 0, 1},
    {U16, "4294967296", false, 0, 0},
    {U16, "-7", false, 0, 1},
    {I16, "32767", true, 32767, 5},
    {I16, "-32767", true, -32767, 6},
    {I16, "32768", false, 0, 0},
    {I16, "70000", false, 0, 0},
    {I16, "-70000", false, 0, 1},
    {I16, "4294967296", false, 0, 0},
};

// Runs one parse into the width's type; the value starts as a sentinel so a
// failure that writes the output shows.
template <typename T> void Check(const NumberCase& c)
{
    // 77 fits all four widths, so the cast loses nothing and the comparison after a failure is
    // exact.
    const T sentinel = static_cast<T>(77);
    T value = sentinel;
    const char* cursor = c.text;
    // The type of value decides which width is parsed and therefore which range limit applies. The
    // cursor is the parser's second output and is moved in place.
    const int result = SceParseNumber(cursor, value);
    EXPECT_EQ(result, c.ok ? 1 : 0);
    // Checked on both outcomes, because a caller that tries another reading after a failure
    // depends on where the cursor was left.
    EXPECT_EQ(cursor - c.text, c.consumed);
    if (c.ok) {
        // Widened to long long so that 4294967295 from the unsigned 32-bit width compares as that
        // number and not as -1.
        EXPECT_EQ(static_cast<long long>(value), c.value);
    } else {
        EXPECT_EQ(value, sentinel);
    }
}

// Holds no state of its own; it exists to turn table rows into separate tests.
class ParseNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTable, ValueAndCursor)
{
    const NumberCase& c = GetParam();
    SCOPED_TRACE(std::string(WidthName(c.width)) + " \"" + c.text + "\"");
    // Maps the run-time width to the template argument. A new Width needs a case here, otherwise
    // its rows would run no check and still pass.
    switch (c.width) {
    case U32:
        Check<ULONG32>(c);
        break;
    case U16:
        Check<unsigned short>(c);
        break;
    case I32:
        Check<LONG32>(c);
        break;
    case I16:
        Check<short>(c);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberTable, ::testing::ValuesIn(kNumberCases));

// A null cursor is a failure for numbers and leaves both arguments alone, whereas the string
// parser treats it as an empty text and succeeds.
TEST(ParseNumberTest, NullCursorFails)
{
    const char* cursor = nullptr;
    LONG32 value = 5;
    EXPECT_EQ(SceParseNumber(cursor, value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(cursor, nullptr);
}

// The parser stops on the separator and does not consume it, so the caller steps over it. Here the
// first call stops at offset 2, the increment moves to 3, and "0x20" is then read as 32.
TEST(ParseNumberTest, ReadsSuccessiveNumbersOfAList)
{
    const char* cursor = "10,0x20,-3";
    LONG32 a = 0, b = 0, c = 0;
    ASSERT_EQ(SceParseNumber(cursor, a), 1);
    // An assertion that ends the test, since the following parse has no meaning if the cursor is
    // not on the comma.
    ASSERT_EQ(*cursor++, ',');
    ASSERT_EQ(SceParseNumber(cursor, b), 1);
    ASSERT_EQ(*cursor++, ',');
    ASSERT_EQ(SceParseNumber(cursor, c), 1);
    EXPECT_EQ(*cursor, '\0');
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 32);
    EXPECT_EQ(c, -3);
}

// ---------------------------------------------------------------- strings

struct StringCase {
    // Turned into the test's name, so it must stay unique after its blanks have become
    // underscores.
    const char* name;
    const char* text;
    // A sum of bits, as the rows use them: 1 decodes backslash escapes in quoted text, 2 keeps
    // blanks inside a bare token, 4 cuts a token that is too long, 8 pads with blanks, 16 skips
    // leading blanks. The value 12 therefore cuts and pads.
    short flags;
    // Characters that end a bare token, besides blanks; null means there are none. Inside quotes
    // they are ordinary text.
    const char* delimiters;
    // Counts the terminator, so a size of 4 leaves room for three characters.
    int size;
    bool ok;
    std::string token;  // when ok (may hold any byte)
    const char* rest;   // the text at the cursor after the call
};

// Octal escapes take exactly three digits: "\1012" is 'A' (octal 101 is 65) followed by an
// ordinary '2', and '\777' is 511, cut to 255. A doubled quote is no escape, so 'it''s' ends after
// "it". With bit 4 the buffer receives just what fits, yet the cursor passes the entire token:
// "abcdef,g" in size 4 stores "abc" and leaves ",g". Padding stops before the terminator, so "a"
// in size 4 becomes "a" and two blanks. Failing rows expect the cursor back at the start, even
// where blanks or a quote had been passed.
const StringCase kStringCases[] = {
    {"escapes tab octal hex", "\"\\t\\101\\x41\" next", 1, nullptr, 32, true, "\tAA", " next"},
    {"named escapes", "\"\\a\\b\\e\\f\\n\\r\\t\\d\"", 1, nullptr, 32, true, "\a\b\x1b\f\n\r\t\x7f", ""},
    {"octal cut to 8 bits", "'\\777'", 1, nullptr, 32, true, "\xff", ""},
    {"other escapes stand for themselves", "\"a\\\"b\\\\c\\q\\9\"", 1, nullptr, 32, true, "a\"b\\cq9", ""},
    {"octal with three digits only", "\"\\1012\"", 1, nullptr, 32, true, "A2", ""},
    {"octal with two digits fails", "\"\\10\" x", 1, nullptr, 32, false, "", "\"\\10\" x"},
    {"octal with bad digit fails", "\"\\108\"", 1, nullptr, 32, false, "", "\"\\108\""},
    {"hex with one digit fails", "\"\\x4\"", 1, nullptr, 32, false, "", "\"\\x4\""},
    {"hex with bad digit fails", "\"\\x4G\"", 1, nullptr, 32, false, "", "\"\\x4G\""},
    {"backslash at end fails", "\"ab\\", 1, nullptr, 32, false, "", "\"ab\\"},
    {"unterminated quote fails", "\"abc", 0, nullptr, 32, false, "", "\"abc"},
    {"backslash plain without bit 1", "\"a\\tb\"", 0, nullptr, 32, true, "a\\tb", ""},
    {"quote ends token without bit 1", "\"a\\\"b\"", 0, nullptr, 32, true, "a\\", "b\""},
    {"single quotes", "'it''s'", 0, nullptr, 32, true, "it", "'s'"},
    {"other quote inside", "'say \"hi\"' x", 0, nullptr, 32, true, "say \"hi\"", " x"},
    {"quoted keeps blanks and delimiters", "\"a b,c\",d", 0, ",", 32, true, "a b,c", ",d"},
    {"bare stops at comma", "abc,def)", 0, ",)", 32, true, "abc", ",def)"},
    {"bare stops at parenthesis", "abc)def,", 0, ",)", 32, true, "abc", ")def,"},
    {"bare stops at blank", "ab cd,ef", 0, ",", 32, true, "ab", " cd,ef"},
    {"bare keeps blanks with bit 2", "ab cd,ef", 2, ",", 32, true, "ab cd", ",ef"},
    {"bare keeps blanks to end with bit 2", "ab\tcd ", 2, nullptr, 32, true, "ab\tcd ", ""},
    {"bare no escapes", "a\\tb", 1, nullptr, 32, true, "a\\tb", ""},
    {"bare quote later is ordinary", "ab\"c", 0, nullptr, 32, true, "ab\"c", ""},
    {"bare empty before delimiter", ",x", 0, ",", 32, true, "", ",x"},
    {"bare empty before blank", "  tok", 0, nullptr, 32, true, "", "  tok"},
    {"skip blanks with bit 16", " \t tok rest", 16, nullptr, 32, true, "tok", " rest"},
    {"skip blanks before quote", "  'q r' s", 16, nullptr, 32, true, "q r", " s"},
    {"empty text", "", 0, nullptr, 32, true, "", ""},
    {"blanks only with bit 16", "   ", 16, nullptr, 32, true, "", ""},
    {"too long fails", "abcdef", 0, nullptr, 4, false, "", "abcdef"},
    {"too long cut with bit 4", "abcdef,g", 4, ",", 4, true, "abc", ",g"},
    {"quoted too long cut with bit 4", "\"abcdef\" x", 4, nullptr, 4, true, "abc", " x"},
    {"quoted too long fails", "\"abcdef\" x", 0, nullptr, 4, false, "", "\"abcdef\" x"},
    {"exactly fits", "abc", 0, nullptr, 4, true, "abc", ""},
    {"padded with bit 8", "a", 8, nullptr, 4, true, "a  ", ""},
    {"padded empty with bit 8", "", 8, nullptr, 4, true, "   ", ""},
    {"cut and padded", "ab", 12, nullptr, 4, true, "ab ", ""},
    {"size one holds empty", "", 0, nullptr, 1, true, "", ""},
    {"size one cannot hold a", "a", 0, nullptr, 1, false, "", "a"},
    {"size one cuts with bit 4", "a b", 4, nullptr, 1, true, "", " b"},
};

// Stateless like the number fixture; buffer and cursor are created afresh for each row.
class ParseStringTable : public ::testing::TestWithParam<StringCase> {};

TEST_P(ParseStringTable, TokenAndCursor)
{
    const StringCase& c = GetParam();
    // A guard after the buffer catches a write past `size`.
    std::vector<char> buffer(c.size + 1, '#');
    const char* cursor = c.text;
    const int result = SceParseString(cursor, buffer.data(), c.size, c.flags, c.delimiters);
    EXPECT_EQ(result, c.ok ? 1 : 0);
    EXPECT_STREQ(cursor, c.rest);
    // The byte just behind the stated size must still hold its marker, on failure as well as on
    // success.
    EXPECT_EQ(buffer[c.size], '#');
    if (c.ok) {
        EXPECT_EQ(std::string(buffer.data()), c.token);
    }
}

// The last argument builds the test name from the row. GoogleTest does not accept blanks in such
// names, so "single quotes" becomes "single_quotes".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseStringTable, ::testing::ValuesIn(kStringCases), [](const ::testing::TestParamInfo<StringCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast keeps a byte above 127 from arriving as a negative number where char is
            // signed.
            if (!SceAsciiIsAlnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return n;
    });

// The form with three arguments behaves like flags 0 without delimiters: blanks are not skipped
// and escapes are not decoded.
TEST(ParseStringTest, ShortFormTakesNoFlags)
{
    const char* cursor = "  \"a\\tb\" c";
    char buffer[16];
    ASSERT_EQ(SceParseString(cursor, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");  // no skip of blanks: empty bare token
    // Steps over the two blanks by hand. This relies on the call before it having succeeded with
    // an empty token without moving the cursor.
    cursor += 2;
    ASSERT_EQ(SceParseString(cursor, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "a\\tb");
    EXPECT_STREQ(cursor, " c");
}

// Bit 4 is set to show that cutting does not rescue a size of zero or less: there is no room even
// for the terminator, so the call has to fail.
TEST(ParseStringTest, BadBufferFailsWithoutWriting)
{
    const char* text = "abc";
    const char* cursor = text;
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SceParseString(cursor, buffer, 0, 4, nullptr), 0);
    EXPECT_EQ(SceParseString(cursor, buffer, -3, 4, nullptr), 0);
    EXPECT_EQ(SceParseString(cursor, nullptr, 4, 4, nullptr), 0);
    EXPECT_EQ(cursor, text);
    EXPECT_EQ(std::memcmp(buffer, "xxxx", 4), 0);
}

// Null reads as an empty text, and bit 8 still applies: size 4 gives three blanks and the
// terminator, while the cursor stays null.
TEST(ParseStringTest, NullCursorIsAnEmptyToken)
{
    const char* cursor = nullptr;
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SceParseString(cursor, buffer, 4, 8, nullptr), 1);
    EXPECT_STREQ(buffer, "   ");
    EXPECT_EQ(cursor, nullptr);
}

// ---------------------------------------------------------------- C escapes

TEST(EscapeTest, ReaderTable)
{
    // The reader starts behind the backslash and moves the cursor on success alone. "x4A!"
    // consumes three characters and gives 0x4A, which is 'J'; "18" consumes nothing although the 1
    // by itself is a valid octal digit; "12" fails because the third digit is missing.
    struct {
        const char* text;  // after the backslash
        int ok;
        char value;
        int consumed;
    } cases[] = {
        {"n!", 1, '\n', 1},
        {"t", 1, '\t', 1},
        {"d", 1, '\x7f', 1},
        {"e", 1, '\x1b', 1},
        {"a", 1, '\a', 1},
        {"x4A!", 1, 'J', 3},
        {"101", 1, 'A', 3},
        {"777", 1, '\xff', 3},  // octal cut to 8 bits
        {"\"", 1, '"', 1},
        {"\\", 1, '\\', 1},
        {"q", 1, 'q', 1},  // any other character is itself
        {"", 0, 0, 0},
        {"x4", 0, 0, 0},
        {"xg1", 0, 0, 0},
        {"18", 0, 0, 0},
        {"12", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        char out = '?';
        EXPECT_EQ(SceReadEscape(cursor, out), c.ok);
        EXPECT_EQ(cursor - c.text, c.consumed);
        if (c.ok) {
            EXPECT_EQ(out, c.value);
        }
    }
}

// Quotes `text` and reads it back with the reader of quoted texts; the bytes
// read, NULs included, must be exactly the text and must be the whole quote.
void ExpectRoundTrip(const std::string& text)
{
    // A string_view carries its length, so a NUL inside the text is quoted instead of ending it.
    const std::string quoted = SceQuoteString(std::string_view(text));
    // The explicit length of 3 puts the NUL into the searched set. None of these bytes may appear
    // raw, so that the quoted text stays on one line and is usable as a C string.
    EXPECT_EQ(quoted.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    const char* cursor = quoted.c_str();
    // Exactly the text plus its terminator: if reading back produced one byte more, the parse
    // would fail, as cutting is not requested.
    std::vector<char> buffer(text.size() + 1, '?');
    ASSERT_EQ(SceParseString(cursor, buffer.data(), static_cast<int>(buffer.size()), SCE_PS_ESCAPES, nullptr), 1);
    // Built with the known length, because the bytes read back may contain NULs.
    EXPECT_EQ(std::string(buffer.data(), text.size()), text);
    EXPECT_EQ(buffer[text.size()], '\0');
    EXPECT_EQ(*cursor, '\0');
}

TEST(EscapeTest, QuotedTextReadsBackByteForByte)
{
    EXPECT_EQ(SceQuoteString(nullptr), "\"\"");
    // Quote and backslash get a backslash, control characters become two-digit hex escapes (tab is
    // \x09), and the apostrophe stays as it is because the enclosing quotes are double.
    EXPECT_EQ(SceQuoteString("a\"b\\c\td\x7f'"), "\"a\\\"b\\\\c\\x09d\\x7f'\"");
    EXPECT_EQ(SceQuoteString(std::string_view("a\0b", 3)), "\"a\\x00b\"");
    // Every byte value alone, in a run of three, and between letters, so that
    // an escape never swallows its neighbour; UTF-8 and the other high bytes
    // pass as they are.
    std::string all;
    // An int counter, since an eight-bit one could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        SCOPED_TRACE(c);
        ExpectRoundTrip(std::string(1, byte));
        ExpectRoundTrip(std::string(3, byte));
        // The 7 is itself a hex and an octal digit. For byte 0 the quote holds \x00 followed by 7,
        // which must read back as two characters and not as one longer escape.
        ExpectRoundTrip(std::string("a") + byte + "7");
        all += byte;
    }
    ExpectRoundTrip(all);
    // Doubling the text also puts byte 255 directly before byte 0, a pair the single run does not
    // contain.
    ExpectRoundTrip(all + all);
}

// Appending must give the same quote as the function that returns one, placed behind the existing
// content, which is not cleared or escaped.
TEST(EscapeTest, AppendedQuoteKeepsWhatWasThere)
{
    const char* texts[] = {"", "plain", "a\"b\\c\td\x7f'", "line\r\nend"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string out = "+Name:";
        SceAppendQuoted(out, text);
        EXPECT_EQ(out, "+Name:" + SceQuoteString(text));
    }
    std::string out;
    SceAppendQuoted(out, std::string_view("a\0b", 3));
    EXPECT_EQ(out, "\"a\\x00b\"");
}

// The result has a fixed width with leading zeros, so 0x1a gives "0000001a". Converting -2 to the
// unsigned type wraps around to 0xfffffffe.
TEST(HexStampTest, EightLowerCaseDigits)
{
    const struct {
        ULONG32 value;
        const char* digits;
    } cases[] = {{0, "00000000"}, {0x1a, "0000001a"}, {0x35a4b2c1, "35a4b2c1"}, {0xffffffffu, "ffffffff"},
        {static_cast<ULONG32>(-2), "fffffffe"}};
    for (const auto& c : cases)
        EXPECT_EQ(SceFormatHex8(c.value), c.digits);
}

// ---------------------------------------------------------------- CRC-16

std::uint16_t Reflect(std::uint16_t v, int bits)
{
    // Bit i moves to position bits - 1 - i, so with 8 bits 0x01 becomes 0x80 and 0x31 becomes
    // 0x8C. Bits at or above the given width are dropped.
    std::uint16_t r = 0;
    for (int i = 0; i < bits; ++i) {
        if (v & (1u << i))
            r |= static_cast<std::uint16_t>(1u << (bits - 1 - i));
    }
    return r;
}

// CRC-16/ARC computed the other way round: most significant bit first with
// the plain polynomial 0x8005, reflecting each input byte, the start value
// and the result explicitly, bit by bit without a table.
int ReferenceCrc16(const std::vector<unsigned char>& data, int start)
{
    // This register is the mirror image of the one the tested function works on, so the start
    // value is mirrored going in and the result coming out. Without data the two cancel: 0x1234
    // becomes 0x2C48 and then 0x1234 again.
    std::uint16_t crc = Reflect(static_cast<std::uint16_t>(start), 16);
    for (unsigned char byte : data) {
        // Bits leave the register at the top in this direction, so the mirrored byte is mixed into
        // the upper eight bits.
        crc ^= static_cast<std::uint16_t>(Reflect(byte, 8) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            // The top bit is tested before the shift pushes it out, and the cast drops it from the
            // wider intermediate: 0x8000 gives 0x10000 ^ 0x8005, which is cut to 0x8005.
            crc =
                (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x8005) : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return Reflect(crc, 16);
}

// 0xBB3D is the published check value of CRC-16/ARC for the digits 1 to 9. A zero or negative
// length or a null block returns the start value unchanged, which lets callers chain blocks
// without a special case for empty ones.
TEST(Crc16Test, CheckValueAndEmptyBlocks)
{
    EXPECT_EQ(SceBlockCRC16("123456789", 9, 0), 0xBB3D);
    EXPECT_EQ(SceBlockCRC16("123456789", 0, 0x1234), 0x1234);
    EXPECT_EQ(SceBlockCRC16("123456789", -4, 0x4321), 0x4321);
    EXPECT_EQ(SceBlockCRC16(nullptr, 5, 0x55), 0x55);
    // A known value from a start that is not zero.
    const std::vector<unsigned char> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Compares with the reference first; the fixed value on the next line then also confirms the
    // reference, so the two cannot be wrong in the same way unnoticed.
    EXPECT_EQ(SceBlockCRC16("123456789", 9, 0xFFFF), ReferenceCrc16(digits, 0xFFFF));
    EXPECT_EQ(SceBlockCRC16("123456789", 9, 0xFFFF), 0x4B37);  // CRC-16/MODBUS check value
}

TEST(Crc16Test, AgreesWithBitwiseReferenceOverRandomBuffers)
{
    // The fixed seed makes the generator repeat its sequence, so a failing round can be run again.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lengthOf(0, 700);
    std::uniform_int_distribution<int> byteOf(0, 255);
    std::uniform_int_distribution<int> startOf(0, 0xFFFF);
    for (int round = 0; round < 600; ++round) {
        // The first eight rounds use lengths 0 to 7, so the shortest blocks are covered whatever
        // the random lengths turn out to be.
        std::vector<unsigned char> data(round < 8 ? round : lengthOf(random));
        for (unsigned char& b : data)
            b = static_cast<unsigned char>(byteOf(random));
        // Rounds divisible by three start from zero, the usual start of a fresh checksum; the
        // others start as if continuing an earlier one.
        const int start = round % 3 == 0 ? 0 : startOf(random);
        const char* bytes = reinterpret_cast<const char*>(data.data());
        const int length = static_cast<int>(data.size());

        const int block = SceBlockCRC16(bytes, length, start);
        ASSERT_EQ(block, ReferenceCrc16(data, start)) << "round " << round << " length " << length;

        // The same in two blocks, and byte by byte.
        const int split = length / 3;
        // The result of one block is the start value of the next, so the cut must not matter. A
        // length of 10 is split into 3 and 7, and lengths below 3 give an empty first block.
        ASSERT_EQ(SceBlockCRC16(bytes + split, length - split, SceBlockCRC16(bytes, split, start)), block);
        int crc = start;
        for (unsigned char b : data)
            crc = SceUpdateCRC16(b, crc);
        ASSERT_EQ(crc, block);
    }
}

// The byte arrives as an int and its upper bits must not reach the checksum: 0x1A5 counts as 0xA5
// and -1 as 0xFF.
TEST(Crc16Test, UpdateTakesTheLowEightBitsOfTheByte)
{
    EXPECT_EQ(SceUpdateCRC16(0x1A5, 0x1234), SceUpdateCRC16(0xA5, 0x1234));
    EXPECT_EQ(SceUpdateCRC16(-1, 0), SceUpdateCRC16(0xFF, 0));
    // Negative where char is signed, so the block function has to treat it as 0xE9 and not as a
    // sign-extended number.
    const char high = static_cast<char>(0xE9);
    EXPECT_EQ(SceBlockCRC16(&high, 1, 0), SceUpdateCRC16(0xE9, 0));
}

// ---------------------------------------------------------------- StrBufCopy

TEST(StrBufCopyTest, CutsTerminatesAndZeroesTheField)
{
    // Larger than the sizes passed below, so the markers behind the stated size reveal a write too
    // far.
    char field[8];
    std::memset(field, '#', sizeof field);
    StrBufCopy(field, "abcdefghij", 5);
    // Size 5 leaves four characters and the terminator. memcmp is needed because a string
    // comparison would stop at the NUL and miss the bytes behind it.
    EXPECT_EQ(std::memcmp(field, "abcd\0###", 8), 0);

    std::memset(field, '#', sizeof field);
    StrBufCopy(field, "ab", 7);
    // The rest of the field is zeroed, not just terminated: two letters in size 7 are followed by
    // five zeros, and the eighth byte keeps its marker.
    EXPECT_EQ(std::memcmp(field, "ab\0\0\0\0\0#", 8), 0);

    std::memset(field, '#', sizeof field);
    StrBufCopy(field, nullptr, 4);
    EXPECT_EQ(std::memcmp(field, "\0\0\0\0####", 8), 0);

    std::memset(field, '#', sizeof field);
    StrBufCopy(field, "abc", 1);
    EXPECT_EQ(std::memcmp(field, "\0#######", 8), 0);

    // A field given its own text keeps it.
    std::memcpy(field, "abc\0####", 8);
    // Source and destination are the same memory, so clearing the field before copying would lose
    // the text. The tail up to size 6 is still zeroed.
    StrBufCopy(field, field, 6);
    EXPECT_EQ(std::memcmp(field, "abc\0\0\0##", 8), 0);
}

// With no room for a terminator, or with no field at all, the call must return without writing.
TEST(StrBufCopyTest, EmptyOrNegativeSizeTouchesNothing)
{
    char field[4] = {'#', '#', '#', '#'};
    StrBufCopy(field, "abc", 0);
    StrBufCopy(field, "abc", -2);
    StrBufCopy(nullptr, "abc", 4);
    EXPECT_EQ(std::memcmp(field, "####", 4), 0);
}

}  // namespace
