// The numbers a user types into a dialog's edit control, as data exchange
// reads them (ui/dataexchange.h): plain decimal text with blanks (spaces and
// tabs) around it. Nothing here knows a window, so the readers are tried on
// any text alone.
#pragma once

#include <string>

// A whole number: an optional sign and decimal digits, within [low, high].
// False for anything else (other characters, no digits, out of range, out of
// the range of long long); `value` is then unchanged.
bool ParseTypedInteger(const std::string& text, long long low, long long high, long long& value);

// A finite decimal number: an optional sign, digits with at most one decimal
// point among or after them, and an optional exponent (e or E, an optional
// sign, digits). False for anything else and for a value beyond the range
// of double (too large, or too small to be told from zero); `value` is then
// unchanged. The point is always '.', whatever the locale.
bool ParseTypedNumber(const std::string& text, double& value);
