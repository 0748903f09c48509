// The typed numbers of data exchange: the whole numbers and the decimal
// numbers that a user types into a dialog's edit controls.
//
// Promises checked: a refused text leaves the value as it was; a whole
// number taken lies in the range asked for and is the text's own digits (it
// reads back from its decimal form, and the text without its blanks holds
// only a sign and digits); a decimal number taken is finite and reads back
// from its shortest exact form; a text that holds a character outside
// blanks, signs, digits, a point and an exponent mark is never taken.
// Points the seeds reach: a whole number taken, a whole number refused, a
// decimal number taken, a decimal number refused.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/fuzzsupport.h"
#include "ui/typednumbers.h"

namespace {

TFuzzPoint integerTaken("a whole number is taken");
TFuzzPoint integerRefused("a whole number is refused");
TFuzzPoint numberTaken("a decimal number is taken");
TFuzzPoint numberRefused("a decimal number is refused");

bool OnlyNumberCharacters(const std::string& text)
{
    return text.find_first_not_of(" \t+-0123456789.eE") == std::string::npos;
}

// The bounds chosen by the input: none, an int's, an unsigned's or a small one.
void Bounds(std::uint8_t choice, long long& low, long long& high)
{
    switch (choice % 4) {
    case 0:
        low = LLONG_MIN, high = LLONG_MAX;
        break;
    case 1:
        low = INT_MIN, high = INT_MAX;
        break;
    case 2:
        low = 0, high = UINT_MAX;
        break;
    default:
        low = -100, high = 100;
        break;
    }
}

void CheckInteger(const std::string& text, std::uint8_t choice)
{
    long long low = 0, high = 0;
    Bounds(choice, low, high);
    long long value = 12345;
    if (!ParseTypedInteger(text, low, high, value)) {
        FUZZ_CHECK(value == 12345, "a refused whole number leaves the value");
        integerRefused.Reach();
        return;
    }
    FUZZ_CHECK(low <= value && value <= high, "a whole number lies in its range");
    FUZZ_CHECK(OnlyNumberCharacters(text) && text.find_first_of(".eE") == std::string::npos,
        "a whole number is a sign and digits among blanks");
    long long again = 0;
    FUZZ_CHECK(ParseTypedInteger(std::to_string(value), low, high, again) && again == value,
        "a whole number reads back from its decimal form");
    integerTaken.Reach();
}

void CheckNumber(const std::string& text)
{
    double value = 0.5;
    if (!ParseTypedNumber(text, value)) {
        FUZZ_CHECK(value == 0.5, "a refused number leaves the value");
        numberRefused.Reach();
        return;
    }
    FUZZ_CHECK(std::isfinite(value), "a number taken is finite");
    FUZZ_CHECK(OnlyNumberCharacters(text), "a number is made of number characters");
    char shortest[64];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value);
    FUZZ_CHECK(written.ec == std::errc(), "a number has a shortest form");
    double again = 0;
    FUZZ_CHECK(ParseTypedNumber(std::string(shortest, written.ptr), again) && again == value,
        "a number reads back from its shortest form");
    numberTaken.Reach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    CheckInteger(text, choice);
    CheckNumber(text);
    return 0;
}
