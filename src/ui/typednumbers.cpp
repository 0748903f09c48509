#include "ui/typednumbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The text without the blanks around it.
std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips decimal digits from `at`; how many there were.
std::size_t SkipDigits(const std::string& text, std::size_t& at)
{
    std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at - start;
}

void SkipSign(const std::string& text, std::size_t& at)
{
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
}

// Whether the whole text has the form of a typed decimal number; the C
// readers would also take what no user means (leading line breaks, "inf",
// "nan", hexadecimal), so the form is checked first. "-+5" and "+-5" are
// refused here too, since a sign is taken once.
bool IsDecimal(const std::string& text, bool fraction)
{
    std::size_t at = 0;
    SkipSign(text, at);
    std::size_t digits = SkipDigits(text, at);
    if (fraction && at < text.size() && text[at] == '.') {
        ++at;
        digits += SkipDigits(text, at);
    }
    if (digits == 0)
        return false;
    if (fraction && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        SkipSign(text, at);
        if (SkipDigits(text, at) == 0)
            return false;
    }
    return at == text.size();
}

}  // namespace

// Reads the whole of a text of decimal form into `parsed`; from_chars knows
// no locale and reports a value out of range, but takes no '+'.
template <class Number> bool ReadWhole(const std::string& text, Number& parsed)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, last, parsed);
    return read.ec == std::errc() && read.ptr == last;
}

bool ParseTypedInteger(const std::string& text, long long low, long long high, long long& value)
{
    const std::string digits = Trimmed(text);
    long long parsed = 0;
    if (!IsDecimal(digits, false) || !ReadWhole(digits, parsed) || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseTypedNumber(const std::string& text, double& value)
{
    const std::string number = Trimmed(text);
    double parsed = 0;
    if (!IsDecimal(number, true) || !ReadWhole(number, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
