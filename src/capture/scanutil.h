// Small text helpers of the capture scanner: character classes of its rules,
// line ends, trimming and compressing white space, and operator names.
#pragma once

#include <cstddef>
#include <string>

#include "kernel/ascii.h"

inline int IsBlank(char c)
{
    return SceAsciiIsBlank(static_cast<unsigned char>(c));
}

inline int IsSpace(char c)
{
    return SceAsciiIsSpace(static_cast<unsigned char>(c));
}

// Names of the scanner begin with a letter, '_' or '$' and go on with those
// and digits.
inline int IsIdentifierStart(char c)
{
    return SceAsciiIsIdentStart(static_cast<unsigned char>(c)) || c == '$';
}

inline int IsIdentifierChar(char c)
{
    return SceAsciiIsIdentChar(static_cast<unsigned char>(c)) || c == '$';
}

// The helpers below are the scanner's own and hidden from the library's
// exports: exported under such generic names, their calls could be taken by
// a function of the same name and parameters in the program or in a library
// loaded before this one.

// The first occurrence of `needle` in [begin, end), or null.
[[gnu::visibility("hidden")]] const char* FindText(const char* begin, const char* end, const char* needle);
// The position of the newline that ends the line holding `at` (`length` when
// the text ends first).
[[gnu::visibility("hidden")]] size_t LineEnd(const char* text, size_t length, size_t at);
// The newlines in [begin, end).
[[gnu::visibility("hidden")]] size_t CountLineEnds(const char* begin, const char* end);
[[gnu::visibility("hidden")]] std::string Trim(const std::string& text);
[[gnu::visibility("hidden")]] int IsBlankText(const std::string& text);
// Every run of white space becomes one blank; none at either end. The inside
// of a string or character literal is kept as it stands, and the white space
// after a line comment becomes its line end, so that the comment never
// swallows what follows it (a text that ends in a line comment ends with
// that line end).
[[gnu::visibility("hidden")]] std::string CompressWhiteSpace(const std::string& text);
// Whether `CompressWhiteSpace` would give the text back as it stands: no
// white space but single blanks between other characters, and no comment
// (a quote is passed like any other character, so a literal with white
// space of its own answers 0 too). A 0 only means "compress to be sure".
[[gnu::visibility("hidden")]] int IsCompressed(const char* text);
// A preprocessor line's text with each backslash and the line end after it
// (the line continued on the next, as the C preprocessor reads it) made one
// blank.
[[gnu::visibility("hidden")]] std::string JoinContinuedLines(const std::string& text);
// The start of the line after the `#endif` that closes the conditional whose
// `#if` line begins at `directive` (nested conditionals counted, comments
// skipped); null when the text ends first.
[[gnu::visibility("hidden")]] const char* ConditionalEnd(const char* directive, const char* end);
// Whether [begin, end) holds nothing but white space, comments and at most
// `endifs` `#endif` lines.
[[gnu::visibility("hidden")]] int OnlyCommentsAndEndifs(const char* begin, const char* end, int endifs);
// The length of the operator name at the start of [text, text + size) (the
// longest of "new", "delete", "+=", "->*", "()", ...), 0 when none.
[[gnu::visibility("hidden")]] size_t OperatorNameLength(const char* text, size_t size);
