// The DX tokenizer.
//
// One directive line is read token by token until its end or an error token.
// Promises: every token but those two consumes text, so the walk ends. A number's
// value is the reading of its text, a keyword's text is its keyword, and ":"
// and "," are themselves. The tokens, written out again (strings quoted with
// escapes, numbers in decimal), must read back as the same tokens. Points the
// seeds reach: a keyword, a number and a string read back, an error token.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/dxtoken.h"
#include "kernel/literals.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint keywordRead("a keyword reads back");
TFuzzPoint numberRead("a number reads back");
TFuzzPoint stringRead("a string reads back");
TFuzzPoint errorToken("a line ends in an error token");

struct Token {
    TOKENTYPE type;
    std::string text;
    // Copied from every token but compared only for number tokens; the other types are compared by
    // text.
    ULONG32 number;
};

// Collects the tokens of one line, checking each as it comes. The result is never empty and its
// last element is the only tokEOL or tokError in it, which the caller relies on to find where the
// real tokens stop.
std::vector<Token> ReadAll(const char* line, int lookup)
{
    TDXDirective directive(line);
    const char* held = directive.Str();
    // Only the first plus goes: "++A" is held as "+A". An empty line has '\0' here and takes the
    // other branch.
    if (line[0] == '+')
        FUZZ_CHECK(std::strcmp(held, line + 1) == 0, "one leading + is dropped");
    else
        FUZZ_CHECK(std::strcmp(held, line) == 0, "the line is held as given");

    std::vector<Token> tokens;
    // If each token before the last takes at least one character, there are no more of them than
    // characters held; the 2 is slack. For ":," the limit is 4 and the check sees sizes 1 and 2. A
    // tokenizer that stands still fails the check instead of looping forever.
    const std::size_t limit = std::strlen(held) + 2;
    for (;;) {
        TDXToken token;
        const TOKENTYPE type = directive.GetToken(token, lookup);
        FUZZ_CHECK(type == token.Type(), "the token carries the type returned");
        tokens.push_back({type, token.Str(), token.Number()});
        if (type == tokEOL || type == tokError)
            break;
        FUZZ_CHECK(tokens.size() <= limit, "every token consumes text");
        switch (type) {
        case tokColon:
            FUZZ_CHECK(std::strcmp(token.Str(), ":") == 0, "a colon is itself");
            break;
        case tokComma:
            FUZZ_CHECK(std::strcmp(token.Str(), ",") == 0, "a comma is itself");
            break;
        case tokNumber: {
            // The parse moves the cursor, so the test for '\0' after it proves that the whole text
            // was the number, with nothing left over.
            const char* cursor = token.Str();
            ULONG32 value = 0;
            FUZZ_CHECK(SceParseNumber(cursor, value) && *cursor == '\0' && value == token.Number(),
                "a number's value is the reading of its text");
            break;
        }
        // Nothing to compare with here; a string's text is tested by the caller's round trip.
        case tokString:
            break;
        default:
            FUZZ_CHECK(lookup, "no keyword without lookup");
            FUZZ_CHECK(type >= tokFirstKeyword && type <= tokLastKeyword, "a keyword id is in range");
            FUZZ_CHECK(std::strcmp(token.Str(), TDXDirective::MapToken(type)) == 0, "a keyword's text is its keyword");
        }
    }
    // An empty line, or the end reached, reads as the end again.
    if (tokens.back().type == tokEOL) {
        TDXToken again;
        FUZZ_CHECK(directive.GetToken(again, lookup) == tokEOL, "the end of the line stays the end");
    }
    return tokens;
}

// Escapes the quote, the backslash and every byte outside printable ASCII, always with two hex
// digits: a tab (9) becomes \x09, a quote (34) becomes \x22. The loop variable is unsigned so that
// bytes from 128 up give a table index of 8 to 15, not a negative one.
std::string Quote(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"' || c < 32 || c >= 127) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initializer, so the keyword table is checked once per process, on the first input.
    static const bool keywordsChecked = [] {
        for (int id = tokFirstKeyword; id <= tokLastKeyword; ++id) {
            const char* word = TDXDirective::MapToken(static_cast<TOKENTYPE>(id));
            FUZZ_CHECK(word && TDXDirective::LookupKeyword(word) == id, "every keyword maps both ways");
        }
        FUZZ_CHECK(!TDXDirective::MapToken(tokString) && !TDXDirective::MapToken(static_cast<TOKENTYPE>(118)),
            "no text for what is no keyword");
        return true;
    }();
    (void)keywordsChecked;

    TFuzzInput in(data, size);
    const int lookup = in.Byte() & 1;
    // The line is passed on as a C string, so it ends at its first zero byte.
    const std::string line = in.Rest();
    const std::vector<Token> tokens = ReadAll(line.c_str(), lookup);

    std::string written;
    for (const Token& t : tokens) {
        if (t.type == tokEOL || t.type == tokError)
            break;
        if (t.type == tokString)
            written += Quote(t.text);
        else if (t.type == tokNumber)
            written += std::to_string(t.number);
        else
            written += t.text;
        // The blank keeps neighbours apart: the numbers 1 and 2 would otherwise read back as 12.
        written += ' ';
    }
    // The same lookup setting is needed, since it decides whether keywords are recognized.
    const std::vector<Token> again = ReadAll(written.c_str(), lookup);
    std::size_t n = 0;
    for (; n < tokens.size() && tokens[n].type != tokEOL && tokens[n].type != tokError; ++n) {
        FUZZ_CHECK(n < again.size() && again[n].type == tokens[n].type, "the tokens read back");
        // Numbers are written in decimal whatever their spelling was, so the value is compared and
        // not the text.
        if (tokens[n].type == tokNumber)
            FUZZ_CHECK(again[n].number == tokens[n].number, "a number reads back");
        else
            FUZZ_CHECK(again[n].text == tokens[n].text, "a token's text reads back");
    }
    // The ending token was never written, so this second reading must end in tokEOL even where the
    // first ended in tokError. For ":," the text is ": , ", and n is 2.
    FUZZ_CHECK(n < again.size() && again[n].type == tokEOL, "the written tokens end with the line");
    // The points count only after every check has passed.
    for (std::size_t i = 0; i < n; ++i) {
        if (tokens[i].type == tokNumber)
            numberRead.Reach();
        else if (tokens[i].type == tokString)
            stringRead.Reach();
        else if (tokens[i].type >= tokFirstKeyword && tokens[i].type <= tokLastKeyword)
            keywordRead.Reach();
    }
    errorToken.ReachIf(n < tokens.size() && tokens[n].type == tokError);
    return 0;
}
