// The RTF token writer: Rich Text Format written to a classic output stream.
//
// `TRTFGeneratorBase` knows nothing of classes or help projects. It offers one
// method per RTF control word that the documentation engine writes, brace
// groups, the colour and font tables, WinHelp footnotes, bitmap references
// and hidden-text links, and the escaping of running text.
//
// All output passes through a 256-byte buffer; each flush writes the buffer
// as one line, so no RTF line is longer than 256 characters. A control word
// and its backslash always land in the same flush, and a line never ends in
// an unpaired backslash (a reader would take backslash + line end for a
// paragraph mark): an odd backslash at the end is carried over to the next
// line.
//
// Running text (`EmitWrappedText`) is escaped: braces and backslashes get a
// backslash, a UTF-8 character becomes `\uN` followed by a one-character
// fallback (`\'xx` for the Latin-1 range, '?' beyond), and any other byte of
// 128 or more, which is not UTF-8, stays the code-page byte `\'xx`. The
// control codes 4, 9 and 20 write `\line`, `\tab` and `\par`; the bytes 17
// and 16 open and close a raw passage whose markup passes unescaped.
// Consecutive pieces of text are joined by one blank, or two after a full
// stop.
//
// The writer reports nothing: stream errors are left to the output file that
// owns the stream. While no stream is bound nothing is written and the
// buffer is kept; characters beyond a full buffer are then dropped.
#pragma once

#include <cstddef>
#include <ostream>

#include "kernel/string.h"

class TRTFGeneratorBase {
public:
    enum { BufferSize = 256 };

    explicit TRTFGeneratorBase(std::ostream* stream = nullptr);
    TRTFGeneratorBase(const TRTFGeneratorBase&) = delete;
    TRTFGeneratorBase& operator=(const TRTFGeneratorBase&) = delete;
    // Flushes what is left in the buffer.
    virtual ~TRTFGeneratorBase();

    // Binds another stream (null unbinds); the buffer is kept.
    void SetOutputStream(std::ostream* stream) { out = stream; }
    std::ostream* GetOutputStream() const { return out; }

    // Writes "{" and answers the new depth.
    int BeginGroup();
    // Writes "}" when a group is open; answers the depth after it.
    int EndGroup();
    int GroupDepth() const { return groupDepth; }

    // `{\colortbl;` then `\redR\greenG\blueB;` for each Windows colour value
    // (red in the low byte), then `}`. Colour i is RTF colour index i + 1.
    void colortbl(const unsigned long* colours, int count);
    // `{\fonttbl`, `{\fI\NAME;}` for each name of the null-ended array, `}`.
    // A name starts with its family word: "fswiss MS Sans Serif".
    void fonttbl(const char* const* names);
    // The mark, then `{\footnote TEXT}`; a "K" text starting with K gets a
    // blank in front, a "$" text is cut to 128 bytes (never inside a
    // character). Braces and backslashes are escaped and characters of 128
    // or more written as running text writes them.
    void footnote(char mark, const char* text);

    // The length of `text` (of `length` bytes) without a UTF-8 character
    // cut short at its end: a cut must never split a character.
    static size_t WholeCharacters(const char* text, size_t length);

    void rtf(int n) { EmitStatement("rtf", n); }
    void ansi() { EmitStatement("ansi"); }
    void deff(int n) { EmitStatement("deff", n); }
    void f(int n) { EmitStatement("f", n); }
    void fs(int halfPoints) { EmitStatement("fs", halfPoints); }
    void cf(int n) { EmitStatement("cf", n); }
    void fi(int twips) { EmitStatement("fi", twips); }
    void li(int twips) { EmitStatement("li", twips); }
    void ri(int twips) { EmitStatement("ri", twips); }
    void sa(int twips) { EmitStatement("sa", twips); }
    void sb(int twips) { EmitStatement("sb", twips); }
    void tx(int twips) { EmitStatement("tx", twips); }
    void v(const char* text) { EmitStatement("v", text); }
    void b() { EmitStatement("b"); }
    void b0() { EmitStatement("b0"); }
    void i() { EmitStatement("i"); }
    void i0() { EmitStatement("i0"); }
    void box() { EmitStatement("box"); }
    void brdrs() { EmitStatement("brdrs"); }
    void keep() { EmitStatement("keep"); }
    void pard() { EmitStatement("pard"); }
    void strike() { EmitStatement("strike"); }
    void tab() { EmitStatement("tab"); }
    void ul() { EmitStatement("ul"); }
    void uldb() { EmitStatement("uldb"); }
    void windows() { EmitStatement("windows"); }
    void line();
    void page();
    void par();

    // Bitmap references centred as a character, left and right.
    void bmc(const char* path) { EmitBitmap('c', path); }
    void bml(const char* path) { EmitBitmap('l', path); }
    void bmr(const char* path) { EmitBitmap('r', path); }

protected:
    void Emit(char c);
    // Verbatim: no escaping, no pending blanks.
    void Emit(const char* text);
    void FlushBuffer();
    // A backslash and the word; the next running text is separated by a blank.
    void EmitStatement(const char* word);
    // The word with the decimal value (`\fi-2520`).
    void EmitStatement(const char* word, int n);
    // The word, one blank and the text verbatim.
    void EmitStatement(const char* word, const char* text);
    // Running text, escaped (see above); with `trim` white space at both ends
    // is removed. An empty text writes `\par`.
    void EmitWrappedText(const char* text, int trim);
    // `\{bmK PATH\}` with each backslash of the path doubled.
    static String FormatBitmap(char kind, const char* path);
    void EmitBitmap(char kind, const char* path);
    // `{\uldb TEXT}{\v TARGET}`, or `{\ul TEXT}{\v TARGET}` for a popup;
    // text and target are written as they stand, but for characters of 128
    // or more in the text, written as running text writes them (the text
    // may hold a bitmap reference, whose escapes must stay).
    void EmitLink(const char* text, const char* target, int popup);

    // 1 right after `\par`, `\line` or `\page`.
    int AtLineStart() const { return atLineStart; }

private:
    // The escape of a byte of 128 or more at `text`: a UTF-8 character as
    // `\uN` and its fallback, any other byte as `\'xx`. Answers the number of
    // bytes taken.
    int EmitHighByte(const unsigned char* text, const unsigned char* end);
    // The same escape outside running text (no blank pending is touched).
    int EmitCharacter(const unsigned char* text, const unsigned char* end);
    // `text` with each byte of 128 or more escaped by `EmitCharacter` and,
    // with `escapeSpecials`, a backslash before each brace and backslash.
    void EmitEncoded(const char* text, size_t length, int escapeSpecials);
    void EmitHex(unsigned char byte);
    void EmitPlain(char c);
    // One character of running text outside or inside a raw passage.
    void EmitTextChar(unsigned char c);

    int groupDepth = 0;
    int pendingBlanks = 0;
    int rawPassage = 0;
    std::ostream* out;
    char buffer[BufferSize];
    int count = 0;
    int atLineStart = 1;
};
