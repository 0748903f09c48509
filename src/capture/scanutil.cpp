// Small text helpers of the capture scanner.
#include "capture/scanutil.h"

#include <algorithm>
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

std::string CompressWhiteSpace(const std::string& text)
{
    std::string result;
    int pendingBlank = 0;
    for (char c : text) {
        if (IsSpace(c)) {
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank)
            result += ' ';
        pendingBlank = 0;
        result += c;
    }
    return result;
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
