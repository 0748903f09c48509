// Literal readers, CRC-16 and the fixed-field copy that every kernel reader
// and writer shares.
//
// The `Sce...` parsers read at a text cursor (a `const char*` passed by
// reference) and advance it past what they consumed. They report failure only
// by their result (1 success, 0 failure), record no status and never throw. A
// null cursor counts as the empty text.
#pragma once

#include <string>
#include <string_view>

#include "kernel/types.h"

// ---- Numbers
//
// A number is an optional "+" (a "-" fails for the unsigned forms), an
// optional radix prefix "0b", "0d", "0o" or "0x" (either case; otherwise
// decimal, and a leading zero does not mean octal: "08" is eight), then at
// least one digit of the radix. The first other character ends the number and
// is not consumed. A value outside the type's range fails. On failure the
// value is untouched and the cursor stays where it was, except that a sign
// already read stays consumed.
//
// The design's `unsigned long` and `long` overloads are 32 bits wide and so
// are the `ULONG32` (unsigned int) and `LONG32` (int) overloads below.

// 0 to 4294967295.
int SceParseNumber(const char*& text, ULONG32& value);
// 0 to 65535.
int SceParseNumber(const char*& text, unsigned short& value);
// Optional sign, magnitude 0 to 2147483647.
int SceParseNumber(const char*& text, LONG32& value);
// Optional sign, magnitude 0 to 32767.
int SceParseNumber(const char*& text, short& value);

// ---- String tokens

// Flags of SceParseString.
enum : short {
    SCE_PS_ESCAPES = 1,     // backslash escapes are processed inside quotes
    SCE_PS_BLANKS = 2,      // white space does not end a bare token
    SCE_PS_TRUNCATE = 4,    // a token longer than the buffer is cut, not a failure
    SCE_PS_PAD = 8,         // the result is padded with blanks to size - 1
    SCE_PS_SKIPSPACE = 16,  // white space before the token is skipped
};

// Reads one token into `buffer` (at most `size` - 1 characters and a zero;
// `size` below 1 or a null buffer fails). A token in double or single quotes
// ends at the same quote (which is consumed, not stored); with
// SCE_PS_ESCAPES "\a \b \e \f \n \r \t \d", three octal digits "\101", two
// hex digits "\x41" and "\<other>" are understood. Any other token is bare:
// it runs to the end of the text, to white space (unless SCE_PS_BLANKS) or to
// a character of `delimiters` (may be null), which is not consumed; it may be
// empty. No text left is an empty token and a success.
int SceParseString(const char*& text, char* buffer, int size, short flags, const char* delimiters);
int SceParseString(const char*& text, char* buffer, int size);

// ---- C escapes: the one reader and its writer

// Reads the escape after a backslash (`text` points past the backslash) as
// SceParseString understands it, stores the character in `out` and moves
// `text` past the escape. 0, with `text` untouched, at the end of the text or
// on a bad octal or hexadecimal digit.
int SceReadEscape(const char*& text, char& out);
// The text in double quotes, with a backslash before every double quote and
// backslash and every control character (a NUL byte too) written as \x and
// two lower-case hex digits, so that the quoted text stays on one line and
// SceParseString with SCE_PS_ESCAPES reads every byte back unchanged. This is
// the one writer of quoted texts: the DX writer, string lists and database
// aliases all quote through it. A null text quotes as "".
std::string SceQuoteString(std::string_view text);
std::string SceQuoteString(const char* text);
// The same quoted text appended to `out`, for writers that build a long text
// of many quoted fields.
void SceAppendQuoted(std::string& out, std::string_view text);
// The text with every control character written as \x and two lower-case
// hex digits, unquoted: for paths and tags shown in comment, label and log
// lines, where a line feed in a file name must not end the line.
std::string SceEscapeControls(std::string_view text);

// ---- Hexadecimal stamps

// The eight lower-case hexadecimal digits of a 32-bit value, leading zeros
// kept: the form of the time stamps in identification lines, in DX files and
// in the generator's variables, and of a long class id in a file prefix.
std::string SceFormatHex8(ULONG32 value);

// ---- CRC-16/ARC (polynomial 0x8005 reflected, no final xor; the check
// value of "123456789" from 0 is 0xBB3D). Bytes are the low 8 bits.

// The CRC after one more byte.
int SceUpdateCRC16(int byte, int crc);
// The CRC after `length` bytes of `data` from `crc`; `length` below 1 (or a
// null `data`) returns `crc` unchanged.
int SceBlockCRC16(const char* data, int length, int crc);

// ---- Fixed fields

// Copies at most `size` - 1 characters of `text` (null copies nothing) and
// zeroes the rest of the `size` bytes of `buffer`, so the field is always
// terminated. A null buffer or a size below 1 does nothing.
void StrBufCopy(char* buffer, const char* text, int size);
