/*
 * Turns formatting calls and running text into RTF, collected in a fixed buffer and written to the
 * stream in lines. Statements go through EmitStatement, which notes in `pendingBlanks` that a
 * separator is owed; EmitPlain pays it before the next plain character, and a brace cancels it.
 * EmitWrappedText is the entry for running text: it interprets control codes, escapes special
 * characters and encodes UTF-8 as Unicode statements. BeginGroup and EndGroup keep the braces
 * balanced through `groupDepth`. The destructor flushes the rest, so the stream must outlive the
 * object.
 */
#include "docgen/rtfwriter.h"

#include <cstring>
#include <string>

#include "kernel/ascii.h"

namespace {

// Control codes of running text.
constexpr unsigned char kLineCode = 4;
constexpr unsigned char kTabCode = 9;
constexpr unsigned char kParCode = 20;
// Text between these two codes is passed on as RTF, without escaping or interpreting its
// characters.
constexpr unsigned char kRawBegin = 17;
constexpr unsigned char kRawEnd = 16;

// WinHelp shows at most this many characters of a topic title.
constexpr size_t kTitleLimit = 128;

// The code point of the UTF-8 sequence at `p` and its length; 0 when the
// bytes there are no well-formed UTF-8 (overlong forms, surrogates and values
// beyond U+10FFFF included).
int DecodeUtf8(const unsigned char* p, const unsigned char* end, unsigned long& cp)
{
    int length = 0;
    unsigned long min = 0;
    // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2.
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
        cp = p[0] & 0x1Fu;
        min = 0x80;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
        cp = p[0] & 0x0Fu;
        min = 0x800;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
        cp = p[0] & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, as a sequence cut off at the end of the text
    // would lead past it.
    if (end - p < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// The value of `\uN`: a signed 16-bit number.
int SignedUnit(unsigned long unit)
{
    // 0x20AC stays 8364, while the surrogate 0xD83D becomes 55357 - 65536 = -10179.
    return unit < 0x8000 ? static_cast<int>(unit) : static_cast<int>(unit) - 0x10000;
}

}  // namespace

TRTFGeneratorBase::TRTFGeneratorBase(std::ostream* stream) : out(stream) {}

TRTFGeneratorBase::~TRTFGeneratorBase()
{
    FlushBuffer();
}

void TRTFGeneratorBase::Emit(char c)
{
    if (count == BufferSize)
        FlushBuffer();
    // Without a stream a full buffer stays full: the character is dropped.
    if (count < BufferSize)
        buffer[count++] = c;
}

void TRTFGeneratorBase::Emit(const char* text)
{
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        Emit(*p);
}

// Writes the buffer followed by a line end, which RTF readers skip between tokens. A backslash
// directly before a line end would be read as a paragraph mark, so an unfinished one is held back
// and starts the next line. Without a stream the buffer is left as it is.
void TRTFGeneratorBase::FlushBuffer()
{
    if (count == 0 || out == nullptr)
        return;
    int backslashes = 0;
    while (backslashes < count && buffer[count - 1 - backslashes] == '\\')
        ++backslashes;
    // Backslashes in pairs are complete escapes; an odd one out begins a control word or symbol.
    // Of three at the end, two are written and one is carried.
    const bool carry = (backslashes % 2) != 0;
    if (carry)
        --count;
    if (count > 0) {
        out->write(buffer, count);
        count = 0;
        *out << std::endl;
    }
    if (carry)
        buffer[count++] = '\\';
}

void TRTFGeneratorBase::EmitStatement(const char* word)
{
    // Flushes early when the backslash and word do not fit, because the line end written by a
    // flush would cut the control word in two.
    if (count + static_cast<int>(std::strlen(word)) + 1 > BufferSize)
        FlushBuffer();
    Emit('\\');
    Emit(word);
    // Assigned, not added: a run of statements owes a single blank, which RTF takes as the
    // delimiter of the last control word and does not show.
    pendingBlanks = 1;
}

void TRTFGeneratorBase::EmitStatement(const char* word, int n)
{
    EmitStatement((std::string(word) + std::to_string(n)).c_str());
}

// The text is emitted as it stands, so special characters in it must already be escaped.
void TRTFGeneratorBase::EmitStatement(const char* word, const char* text)
{
    EmitStatement(word);
    Emit(' ');
    Emit(text);
}

void TRTFGeneratorBase::line()
{
    EmitStatement("line");
    atLineStart = 1;
}

void TRTFGeneratorBase::page()
{
    EmitStatement("page");
    atLineStart = 1;
}

void TRTFGeneratorBase::par()
{
    EmitStatement("par");
    atLineStart = 1;
}

int TRTFGeneratorBase::BeginGroup()
{
    Emit('{');
    // The brace itself ends a preceding control word; a blank paid after it would show up in the
    // text.
    pendingBlanks = 0;
    return ++groupDepth;
}

int TRTFGeneratorBase::EndGroup()
{
    // A surplus call writes nothing, so there are never more closing braces than opening ones.
    if (groupDepth > 0) {
        Emit('}');
        pendingBlanks = 0;
        --groupDepth;
    }
    return groupDepth;
}

void TRTFGeneratorBase::colortbl(const unsigned long* colours, int n)
{
    BeginGroup();
    EmitStatement("colortbl");
    // The lone semicolon makes entry 0 the default colour, so colours[k] gets index k + 1, as
    // SetDocFont expects. The low byte is red: 0xC00000 gives red 0, green 0, blue 192.
    Emit(';');
    for (int k = 0; k < n; ++k) {
        EmitStatement("red", static_cast<int>(colours[k] & 0xFF));
        EmitStatement("green", static_cast<int>((colours[k] >> 8) & 0xFF));
        EmitStatement("blue", static_cast<int>((colours[k] >> 16) & 0xFF));
        Emit(';');
    }
    EndGroup();
}

// The array ends with a null pointer. Each name is written as a statement, so it must begin with a
// font family word, as in "fmodern Courier"; its position becomes the font number.
void TRTFGeneratorBase::fonttbl(const char* const* names)
{
    BeginGroup();
    EmitStatement("fonttbl");
    for (int k = 0; names != nullptr && names[k] != nullptr; ++k) {
        BeginGroup();
        EmitStatement("f", k);
        EmitStatement(names[k]);
        Emit(';');
        EndGroup();
    }
    EndGroup();
}

void TRTFGeneratorBase::footnote(char mark, const char* text)
{
    std::string body = text != nullptr ? text : "";
    // The help compiler needs a blank before a keyword that begins with K, so "Kind" is written as
    // " Kind".
    if (mark == 'K' && !body.empty() && body[0] == 'K')
        body.insert(body.begin(), ' ');
    if (mark == '$' && body.size() > kTitleLimit)
        body.resize(WholeCharacters(body.data(), kTitleLimit));
    Emit(mark);
    BeginGroup();
    EmitStatement("footnote");
    Emit(' ');
    // A footnote text may hold a declaration: its braces and backslashes
    // are escaped like running text, so that they cannot end the group.
    EmitEncoded(body.data(), body.size(), 1);
    EndGroup();
}

// Shortens a length so that it does not end inside a UTF-8 character, by looking back at most four
// bytes for the last lead byte. With length 128 and the final bytes E2 82, the lead needs three
// bytes but has two, so the result is 126. Without a lead byte in reach the length stays.
size_t TRTFGeneratorBase::WholeCharacters(const char* text, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t back = 1; back <= 4 && back <= length; ++back) {
        const unsigned char c = p[length - back];
        if ((c & 0xC0u) == 0x80u)
            continue;  // a continuation byte: the lead byte lies further back
        const size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? length - back : length;
    }
    return length;
}

// Unlike EmitWrappedText, this leaves control codes uninterpreted. With `escapeSpecials` 0, ASCII
// text that already holds RTF, such as a result of FormatBitmap, passes unchanged.
void TRTFGeneratorBase::EmitEncoded(const char* text, size_t length, int escapeSpecials)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    while (p < end) {
        if (*p >= 0x80) {
            p += EmitCharacter(p, end);
            continue;
        }
        if (escapeSpecials && (*p == '\\' || *p == '{' || *p == '}'))
            Emit('\\');
        Emit(static_cast<char>(*p++));
    }
}

// The braces are escaped because WinHelp expects them as visible characters, and backslashes in
// the path are doubled: kind 'c' and pics\a.bmp give \{bmc pics\\a.bmp\}. EmitBitmap sends the
// result through Emit, since running text would be escaped a second time.
String TRTFGeneratorBase::FormatBitmap(char kind, const char* path)
{
    std::string text = "\\{bm";
    text += kind;
    text += ' ';
    for (const char* p = path != nullptr ? path : ""; *p != '\0'; ++p) {
        text += *p;
        if (*p == '\\')
            text += '\\';
    }
    text += "\\}";
    return String(text.c_str());
}

void TRTFGeneratorBase::EmitBitmap(char kind, const char* path)
{
    Emit(FormatBitmap(kind, path).c_str());
}

// WinHelp recognizes a link by its underline, double for a jump and single for a popup, with the
// context string as hidden text right behind it. Nothing may be written between the two groups.
void TRTFGeneratorBase::EmitLink(const char* text, const char* target, int popup)
{
    BeginGroup();
    EmitStatement(popup ? "ul" : "uldb");
    Emit(' ');
    const char* shown = text != nullptr ? text : "";
    EmitEncoded(shown, std::strlen(shown), 0);
    EndGroup();
    BeginGroup();
    v(target);
    EndGroup();
}

void TRTFGeneratorBase::EmitHex(unsigned char byte)
{
    static const char kDigits[] = "0123456789abcdef";
    const char word[] = {'\'', kDigits[byte >> 4], kDigits[byte & 0xF], '\0'};
    EmitStatement(word);
}

int TRTFGeneratorBase::EmitHighByte(const unsigned char* text, const unsigned char* end)
{
    const int length = EmitCharacter(text, end);
    // The encoded character ends in a fallback or two hex digits and needs no delimiter; a blank
    // left owing would appear within the word.
    pendingBlanks = 0;
    return length;
}

// Returns the number of bytes consumed, at least 1, so that the callers' loops advance. A byte
// that starts no well-formed sequence is written as a hex escape by itself, and decoding resumes
// at the next byte.
int TRTFGeneratorBase::EmitCharacter(const unsigned char* text, const unsigned char* end)
{
    unsigned long cp = 0;
    const int length = DecodeUtf8(text, end, cp);
    if (length == 0) {
        EmitHex(text[0]);
    } else if (cp > 0xFFFF) {
        // RTF takes 16-bit units, so a larger code point becomes a surrogate pair: U+1F600 gives
        // -10179 and -8704. Each unit is followed by the one fallback character that readers skip
        // by default.
        const unsigned long v = cp - 0x10000;
        EmitStatement("u", SignedUnit(0xD800 + (v >> 10)));
        Emit('?');
        EmitStatement("u", SignedUnit(0xDC00 + (v & 0x3FF)));
        Emit('?');
    } else {
        EmitStatement("u", SignedUnit(cp));
        // The fallback for readers without Unicode: the Latin-1 byte where
        // the code page has it.
        if (cp >= 0xA0 && cp <= 0xFF)
            EmitHex(static_cast<unsigned char>(cp));
        else
            Emit('?');
    }
    return length == 0 ? 1 : length;
}

void TRTFGeneratorBase::EmitPlain(char c)
{
    for (; pendingBlanks > 0; --pendingBlanks)
        Emit(' ');
    Emit(c);
    atLineStart = 0;
}

void TRTFGeneratorBase::EmitTextChar(unsigned char c)
{
    // The flag outlasts a single call, so a raw passage may extend over several texts until its
    // end code arrives.
    if (rawPassage) {
        if (c == kRawEnd)
            rawPassage = 0;
        else
            EmitPlain(static_cast<char>(c));
        return;
    }
    switch (c) {
    case kLineCode:
        line();
        break;
    case kTabCode:
        tab();
        break;
    case kParCode:
        par();
        break;
    case kRawBegin:
        FlushBuffer();
        rawPassage = 1;
        break;
    case '\\':
    case '{':
    case '}': {
        const char word[] = {static_cast<char>(c), '\0'};
        EmitStatement(word);
        // An escaped brace or backslash is a control symbol, which takes no delimiter; a blank
        // after it would be shown.
        pendingBlanks = 0;
        break;
    }
    default:
        EmitPlain(static_cast<char>(c));
        break;
    }
}

void TRTFGeneratorBase::EmitWrappedText(const char* text, int trim)
{
    std::string copy = text != nullptr ? text : "";
    if (trim) {
        const char* begin = copy.c_str();
        const char* end = begin + copy.size();
        SceAsciiTrim(begin, end);
        copy = std::string(begin, end);
    }
    // An empty text stands for a paragraph break, so callers that want no output must test for
    // emptiness themselves.
    if (copy.empty()) {
        pendingBlanks = 0;
        par();
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(copy.data());
    const auto* end = p + copy.size();
    while (p < end) {
        if (*p >= 0x80)
            p += EmitHighByte(p, end);
        else
            EmitTextChar(*p++);
    }
    // Leaves a word space owing, two after a full stop, so that "Done." followed by "Next" does
    // not run together. It is written only if more plain text follows, which avoids trailing
    // blanks; a blank already owed by a statement is kept.
    if (pendingBlanks == 0)
        pendingBlanks = copy.back() == '.' ? 2 : 1;
}
