// The value of an evaluated build-tag expression.
//
// A `TBuildTagResult` is a text that is either a number or a string. A text is
// a number when the suite's number parser takes it (kernel/literals.h: an
// optional sign, an optional radix prefix, at least one digit; the rest of the
// text is ignored, so "12abc" is the number 12) with a magnitude of at most
// 2147483647; anything else, the empty text and "-2147483648" included, is a
// string. The flag is derived from the text whenever the text changes.
//
// The C operators work on 32-bit integers with two's-complement wrap-around
// when every operand is a number. With a string operand they fall into three
// groups: / % & | ^ << >> and the unary - + ~ work on the first characters
// (as signed 8-bit codes, 0 for an empty text); the comparisons compare the
// texts as unsigned bytes; binary - and *, && and || and the unary ! give the
// empty string. Binary + joins the texts.
//
// A division whose divisor is 0 has no value: `/` of two numbers by 0 divides
// their first characters (so 7 / 0 is 55 / 48 = 1), and wherever a divisor's
// code is 0 after that, and for `%` by the number 0, the result is the empty
// string, which is not a number. No operation traps or overflows: every
// result wraps as the 32-bit machine word would.
#pragma once

#include "kernel/string.h"

class TBuildTagResult {
public:
    TBuildTagResult(const String& text) { Set(text); }
    // The decimal text of the value.
    TBuildTagResult(const int& value) { Set(String(value)); }
    TBuildTagResult(const TBuildTagResult& other) = default;
    TBuildTagResult& operator=(const TBuildTagResult& other) = default;
    TBuildTagResult& operator=(const String& text)
    {
        Set(text);
        return *this;
    }
    TBuildTagResult& operator=(const int& value)
    {
        Set(String(value));
        return *this;
    }

    bool IsNumber() const { return !isString; }
    static bool IsNumber(const String& text);
    // The value of a number; 0 for a string (callers test IsNumber first).
    int GetInt() const;
    const String& GetString() const { return text; }

    friend TBuildTagResult operator+(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator-(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator*(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator/(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator%(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator&(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator|(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator^(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator<<(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator>>(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator==(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator!=(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator<(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator<=(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator>(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator>=(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator&&(const TBuildTagResult& a, const TBuildTagResult& b);
    friend TBuildTagResult operator||(const TBuildTagResult& a, const TBuildTagResult& b);
    TBuildTagResult operator-() const;
    TBuildTagResult operator+() const;
    TBuildTagResult operator~() const;
    TBuildTagResult operator!() const;

private:
    struct Operands {
        int a;
        int b;
    };
    // The integers a binary operator works on: the values when both operands
    // are numbers, else the codes of the first characters.
    static Operands Integers(const TBuildTagResult& a, const TBuildTagResult& b);
    // -1, 0 or 1 as the integers (both numbers) or the texts compare.
    static int Compare(const TBuildTagResult& a, const TBuildTagResult& b);
    void Set(const String& value);
    // The code of the first character as a signed 8-bit value.
    int FirstChar() const;
    bool BothNumbers(const TBuildTagResult& other) const { return !isString && !other.isString; }

    String text;
    bool isString = true;
};
