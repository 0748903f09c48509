// Characters of comment texts: which ones decorate (frames, rules,
// dividers) and which ones are text.
//
// Comments are framed with ASCII rule characters, with box-drawing and
// block characters in UTF-8 files, or with line-drawing bytes of an old
// 8-bit code page. A byte sequence that forms a valid UTF-8 character is
// text (so "Größe" or "café" keep every byte), except the box-drawing and
// block characters U+2500 to U+259F, which decorate like the ASCII ones;
// a byte of 0x80 and above that is not part of a valid UTF-8 character is
// taken as a code-page line-drawing byte and decorates too.
#pragma once

namespace commenttext {

// The ASCII characters that frame comment lines.
inline constexpr const char* kDecoration = "*+-|=#";
// The ASCII characters of divider comments.
inline constexpr const char* kDivider = "/*-+|=#%_";

// The length of the valid UTF-8 character at p (before end), 0 when the
// bytes there do not form one; `code` receives its code point.
int Utf8CharAt(const char* p, const char* end, unsigned& code);
// The number of bytes of the decorating character at p: one of `ascii`, a
// box-drawing or block character, or a byte that is no UTF-8; 0 for text,
// white space and at the end.
int DecorationAt(const char* p, const char* end, const char* ascii);
// The same for the character that ends just before `end`.
int DecorationBefore(const char* begin, const char* end, const char* ascii);
// The number of bytes of the character at p that is text: a letter, a
// digit or a valid UTF-8 character that does not decorate; 0 otherwise.
int TextCharAt(const char* p, const char* end);
// The length in bytes of the character at p (1 for bytes that are no UTF-8).
int CharLength(const char* p, const char* end);

}  // namespace commenttext
