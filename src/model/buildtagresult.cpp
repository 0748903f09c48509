/*
 * Evaluates operators on values held as text, with a flag telling whether the text reads as a
 * number. The binary operators test whether both operands are numbers, then work on parsed
 * integers, first-character codes or whole texts, or give the empty string. Integer results return
 * through the constructor to decimal text, which Set parses again to derive the flag, so no
 * operator sets the flag itself.
 */
#include "model/buildtagresult.h"

#include <cstring>

#include "kernel/literals.h"
#include "kernel/types.h"

namespace {

// Signed arithmetic wraps in unsigned 32 bits: overflow is never undefined.
ULONG32 Word(int value)
{
    return static_cast<ULONG32>(value);
}

int Signed(ULONG32 word)
{
    return static_cast<int>(word);
}

int Quotient(int a, int b)
{
    // b must not be 0; operator/ tests that before calling. INT_MIN / -1 is undefined in C++, so
    // -1 takes the unsigned path: 7 gives -7.
    return b == -1 ? Signed(0u - Word(a)) : a / b;  // INT_MIN / -1 wraps
}

int Remainder(int a, int b)
{
    // Nothing is left over when dividing by -1, and INT_MIN % -1 is undefined, so it is not
    // evaluated. b must not be 0.
    return b == -1 ? 0 : a % b;
}

TBuildTagResult EmptyString()
{
    return TBuildTagResult(String());
}

}  // namespace

void TBuildTagResult::Set(const String& value)
{
    text = value;
    // Must follow the assignment, because the flag is derived from the stored text.
    isString = !IsNumber(text);
}

bool TBuildTagResult::IsNumber(const String& text)
{
    const char* cursor = text.c_str();
    LONG32 value = 0;
    return SceParseNumber(cursor, value) != 0;
}

int TBuildTagResult::GetInt() const
{
    const char* cursor = text.c_str();
    LONG32 value = 0;
    return SceParseNumber(cursor, value) ? value : 0;
}

int TBuildTagResult::FirstChar() const
{
    // The cast fixes the sign where plain char is unsigned: byte 0xE9 gives -23, not 233. An empty
    // text yields its terminator, 0.
    return static_cast<signed char>(text.c_str()[0]);
}

TBuildTagResult::Operands TBuildTagResult::Integers(const TBuildTagResult& a, const TBuildTagResult& b)
{
    if (a.BothNumbers(b))
        return {a.GetInt(), b.GetInt()};
    // One string operand switches both sides to codes: 12 with abc gives 49 and 97.
    return {a.FirstChar(), b.FirstChar()};
}

int TBuildTagResult::Compare(const TBuildTagResult& a, const TBuildTagResult& b)
{
    if (a.BothNumbers(b)) {
        int x = a.GetInt();
        int y = b.GetInt();
        // Compared, not subtracted, since x - y could overflow. As numbers 9 is below 10; as texts
        // it would sort after it.
        return x < y ? -1 : x > y ? 1 : 0;
    }
    int d = std::strcmp(a.text.c_str(), b.text.c_str());  // unsigned bytes
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

TBuildTagResult operator+(const TBuildTagResult& a, const TBuildTagResult& b)
{
    if (a.BothNumbers(b))
        return TBuildTagResult(Signed(Word(a.GetInt()) + Word(b.GetInt())));
    // The constructor classifies the joined text afresh, whatever the operands were.
    return TBuildTagResult(a.text + b.text);
}

TBuildTagResult operator-(const TBuildTagResult& a, const TBuildTagResult& b)
{
    if (a.BothNumbers(b))
        return TBuildTagResult(Signed(Word(a.GetInt()) - Word(b.GetInt())));
    return EmptyString();
}

TBuildTagResult operator*(const TBuildTagResult& a, const TBuildTagResult& b)
{
    if (a.BothNumbers(b))
        return TBuildTagResult(Signed(Word(a.GetInt()) * Word(b.GetInt())));
    return EmptyString();
}

TBuildTagResult operator/(const TBuildTagResult& a, const TBuildTagResult& b)
{
    // Two numbers by 0 divide their first characters too.
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    // For -5 / 0 the operands become 45 ('-') and 48 ('0'), and the quotient is 0.
    if (a.BothNumbers(b) && x.b == 0)
        x = {a.FirstChar(), b.FirstChar()};
    // Still reached with 0 when the divisor is an empty text.
    if (x.b == 0)
        return EmptyString();
    return TBuildTagResult(Quotient(x.a, x.b));
}

TBuildTagResult operator%(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    // Unlike division there is no second try with characters: 7 % 0 is empty, while x % 0 is 120 %
    // 48 = 24.
    if (x.b == 0)
        return EmptyString();
    return TBuildTagResult(Remainder(x.a, x.b));
}

TBuildTagResult operator&(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    // With a string operand a digit counts by its code: a & 1 is 97 & 49 = 33.
    return TBuildTagResult(x.a & x.b);
}

TBuildTagResult operator|(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    return TBuildTagResult(x.a | x.b);
}

TBuildTagResult operator^(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    return TBuildTagResult(x.a ^ x.b);
}

TBuildTagResult operator<<(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    // The mask keeps the count within 0 to 31, as larger or negative counts are undefined: 1 << 33
    // gives 2, and a count of -1 shifts by 31.
    return TBuildTagResult(Signed(Word(x.a) << (Word(x.b) & 31u)));
}

TBuildTagResult operator>>(const TBuildTagResult& a, const TBuildTagResult& b)
{
    TBuildTagResult::Operands x = TBuildTagResult::Integers(a, b);
    // The left operand stays signed so that the sign is kept: -8 >> 1 is -4.
    return TBuildTagResult(x.a >> (Word(x.b) & 31u));  // arithmetic shift
}

TBuildTagResult operator==(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) == 0 ? 1 : 0);
}

TBuildTagResult operator!=(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) != 0 ? 1 : 0);
}

TBuildTagResult operator<(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) < 0 ? 1 : 0);
}

TBuildTagResult operator<=(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) <= 0 ? 1 : 0);
}

TBuildTagResult operator>(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) > 0 ? 1 : 0);
}

TBuildTagResult operator>=(const TBuildTagResult& a, const TBuildTagResult& b)
{
    return TBuildTagResult(TBuildTagResult::Compare(a, b) >= 0 ? 1 : 0);
}

TBuildTagResult operator&&(const TBuildTagResult& a, const TBuildTagResult& b)
{
    // An overloaded && evaluates both operands before the call, so there is no short circuit.
    if (a.BothNumbers(b))
        return TBuildTagResult(a.GetInt() != 0 && b.GetInt() != 0 ? 1 : 0);
    return EmptyString();
}

TBuildTagResult operator||(const TBuildTagResult& a, const TBuildTagResult& b)
{
    // A string on either side decides the result, even when the other side is a nonzero number.
    if (a.BothNumbers(b))
        return TBuildTagResult(a.GetInt() != 0 || b.GetInt() != 0 ? 1 : 0);
    return EmptyString();
}

TBuildTagResult TBuildTagResult::operator-() const
{
    return TBuildTagResult(Signed(0u - Word(isString ? FirstChar() : GetInt())));
}

TBuildTagResult TBuildTagResult::operator+() const
{
    // A number keeps its spelling, since the object is copied and not rebuilt from its integer;
    // the string a becomes 97.
    return isString ? TBuildTagResult(FirstChar()) : *this;
}

TBuildTagResult TBuildTagResult::operator~() const
{
    return TBuildTagResult(~(isString ? FirstChar() : GetInt()));
}

TBuildTagResult TBuildTagResult::operator!() const
{
    if (isString)
        return EmptyString();
    return TBuildTagResult(GetInt() == 0 ? 1 : 0);
}
