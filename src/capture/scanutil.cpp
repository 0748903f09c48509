// Small text helpers of the capture scanner.
#include "capture/scanutil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const char* const kOperatorNames[] = {"new", "delete", "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=", "<<", ">>",
    "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", ",", "->*", "->", "()", "[]", "+", "-", "*", "/", "%",
    "^", "&", "|", "~", "!", "=", "<", ">"};

}  // namespace

const char* FindText(const char* begin, const char* end, const char* needle)
{
    const size_t n = std::strlen(needle);
    const char* found = std::search(begin, end, needle, needle + n);
    return found == end ? nullptr : found;
}

size_t LineEnd(const char* text, size_t length, size_t at)
{
    if (at >= length)
        return length;
    const void* newline = std::memchr(text + at, '\n', length - at);
    return newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text) : length;
}

std::string Trim(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

int IsBlankText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return IsSpace(c); });
}

namespace {

// The end of the literal that opens at `at`: the position after its closing
// quote, or the line end when the line ends first (a lone apostrophe, as a
// digit separator is, closes nothing); a backslash escapes the character
// after it.
size_t LiteralEnd(const std::string& text, size_t at)
{
    const char quote = text[at];
    size_t p = at + 1;
    for (; p < text.size() && text[p] != '\n'; ++p) {
        if (text[p] == quote)
            return p + 1;
        if (text[p] == '\\' && p + 1 < text.size() && text[p + 1] != '\n')
            ++p;
    }
    return p;
}

bool StartsWith(const std::string& text, size_t at, const char* two)
{
    return at + 1 < text.size() && text[at] == two[0] && text[at + 1] == two[1];
}

}  // namespace

size_t CountLineEnds(const char* begin, const char* end)
{
    // Eight bytes at a time: each byte of `x` is zero where a newline was,
    // and `zero` gets its top bit set for exactly those bytes.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    size_t count = 0;
    while (end - begin >= 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, sizeof word);
        const std::uint64_t x = word ^ (kOnes * '\n');
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        // One bit a byte, summed into the top byte by the multiplication.
        count += static_cast<size_t>(((zero >> 7) * kOnes) >> 56);
        begin += 8;
    }
    for (; begin < end; ++begin)
        count += *begin == '\n' ? 1 : 0;
    return count;
}

std::string CompressWhiteSpace(const std::string& text)
{
    std::string result;
    // What the white space before the next character becomes: nothing at
    // the start, a blank, or after a line comment its line end (joined to
    // the next line, the comment would swallow it).
    char pending = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (IsSpace(text[at])) {
            if (pending != '\n' && !result.empty())
                pending = ' ';
            ++at;
            continue;
        }
        if (pending != 0)
            result += pending;
        pending = 0;
        size_t end = at + 1;
        if (text[at] == '"' || text[at] == '\'') {
            end = LiteralEnd(text, at);
        } else if (StartsWith(text, at, "/*")) {
            // A block comment is compressed like code, but "//" in it
            // starts no line comment.
            const size_t close = text.find("*/", at + 2);
            end = close == std::string::npos ? text.size() : close + 2;
            const std::string inside = text.substr(at + 2, end - at - 2);
            result += "/*";
            for (size_t i = 0; i < inside.size(); ++i) {
                if (!IsSpace(inside[i]))
                    result += inside[i];
                else if (i + 1 < inside.size() && !IsSpace(inside[i + 1]))
                    result += ' ';
            }
            at = end;
            continue;
        } else if (StartsWith(text, at, "//")) {
            end = LineEnd(text.data(), text.size(), at);
            while (IsSpace(text[end - 1]))
                --end;
            pending = '\n';
        }
        result.append(text, at, end - at);
        at = end;
    }
    // A text that ends in a line comment keeps the comment's line end.
    if (pending == '\n')
        result += '\n';
    return result;
}

int IsCompressed(const char* text)
{
    if (text == nullptr || IsSpace(text[0]))
        return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsSpace(*p) && (*p != ' ' || p[1] == '\0' || IsSpace(p[1])))
            return 0;
        if (*p == '/' && (p[1] == '/' || p[1] == '*'))
            return 0;
    }
    return 1;
}

std::string JoinContinuedLines(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p) {
        const size_t rest = text.size() - p;
        if (text[p] == '\\' && rest > 1 && text[p + 1] == '\n')
            ++p;
        else if (text[p] == '\\' && rest > 2 && text[p + 1] == '\r' && text[p + 2] == '\n')
            p += 2;
        else {
            result += text[p];
            continue;
        }
        result += ' ';
    }
    return result;
}

namespace {

// One logical line from `p`: the word of its directive when it is a
// preprocessor line ("if", "endif", ...; empty otherwise) and whether it
// holds anything but white space and comments. A block comment still open
// at the line's end is carried in `inComment`. Answers the start of the next
// line.
const char* ReadLogicalLine(const char* p, const char* end, int& inComment, std::string& directive, int& code)
{
    directive.clear();
    code = 0;
    while (p < end) {
        const char c = *p;
        const char next = p + 1 < end ? p[1] : '\0';
        if (inComment) {
            if (c == '*' && next == '/') {
                inComment = 0;
                p += 2;
            } else {
                ++p;
                if (c == '\n')
                    return p;
            }
            continue;
        }
        if (c == '\\' && (next == '\n' || (next == '\r' && p + 2 < end && p[2] == '\n'))) {
            p += next == '\n' ? 2 : 3;
        } else if (c == '\n') {
            return p + 1;
        } else if (c == '/' && next == '*') {
            inComment = 1;
            p += 2;
        } else if (c == '/' && next == '/') {
            const void* newline = std::memchr(p, '\n', static_cast<size_t>(end - p));
            return newline != nullptr ? static_cast<const char*>(newline) + 1 : end;
        } else if (IsSpace(c)) {
            ++p;
        } else if (c == '#' && !code) {
            code = 1;
            for (++p; p < end && IsBlank(*p); ++p) {}
            for (; p < end && IsIdentifierChar(*p); ++p)
                directive += *p;
        } else {
            code = 1;
            if (c == '"' || c == '\'') {
                for (++p; p < end && *p != c && *p != '\n'; ++p)
                    if (*p == '\\' && p + 1 < end && p[1] != '\n')
                        ++p;
            }
            if (p < end && *p != '\n')
                ++p;
        }
    }
    return end;
}

bool OpensConditional(const std::string& directive)
{
    return directive == "if" || directive == "ifdef" || directive == "ifndef";
}

}  // namespace

const char* ConditionalEnd(const char* directive, const char* end)
{
    int inComment = 0;
    int depth = 0;
    std::string word;
    int code = 0;
    for (const char* p = directive; p < end;) {
        p = ReadLogicalLine(p, end, inComment, word, code);
        if (OpensConditional(word))
            ++depth;
        else if (word == "endif" && --depth == 0)
            return p;
    }
    return nullptr;
}

int OnlyCommentsAndEndifs(const char* begin, const char* end, int endifs)
{
    int inComment = 0;
    std::string word;
    int code = 0;
    for (const char* p = begin; p < end;) {
        p = ReadLogicalLine(p, end, inComment, word, code);
        if (word == "endif" && endifs-- > 0)
            continue;
        if (code)
            return 0;
    }
    return 1;
}

size_t OperatorNameLength(const char* text, size_t size)
{
    size_t longest = 0;
    for (const char* name : kOperatorNames) {
        const size_t n = std::strlen(name);
        if (n <= size && n > longest && std::memcmp(text, name, n) == 0)
            longest = n;
    }
    return longest;
}
