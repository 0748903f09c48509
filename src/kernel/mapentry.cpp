/*
 * Splits a macro call such as ON_COMMAND(ID_FILE_OPEN, OnFileOpen) into words and joins them back
 * into text. Parse pulls tokens from Lex, each a range into the caller's text, and add stores the
 * trimmed words. The name must be stored first, since IsOwl reads word 0 to decide which argument
 * lists are valid.
 */
#include "kernel/mapentry.h"

#include <cstring>

#include "kernel/ascii.h"

TMapEntryArgv::~TMapEntryArgv()
{
    Flush(DeleteIfOwner);
}

TMapEntryArgv::TOKEN TMapEntryArgv::Lex(const char*& cursor, TTextRange& range)
{
    const char* p = cursor;
    while (SceAsciiIsSpace(*p))
        ++p;
    const char* start = p;
    TOKEN token;
    switch (*p) {
    case '\0':
        token = TokEnd;
        break;
    case '(':
        token = TokOpen;
        ++p;
        break;
    case ')':
        token = TokClose;
        ++p;
        break;
    case ',':
        token = TokComma;
        ++p;
        break;
    case '"':
        // Stays an error unless the loop meets the closing quote before the terminator.
        token = TokError;
        for (++p; *p; ++p) {
            if (*p == '"') {
                ++p;
                token = TokString;
                break;
            }
            // An escaped character is taken along unexamined, so an escaped
            // quote does not close the string.
            if (*p == '\\' && p[1] != '\0')
                ++p;
        }
        break;
    default:
        token = TokWord;
        // Blanks before a delimiter stay in the range: "a b , c" yields "a b ", which add trims.
        while (*p && *p != '(' && *p != ')' && *p != ',' && *p != '"')
            ++p;
        break;
    }
    range = TTextRange(start, p);
    cursor = p;
    return token;
}

void TMapEntryArgv::add(const TTextRange& range)
{
    String text(range);
    text.Trim(TrimBoth, 0);
    TArgv::Add(const_cast<char*>(static_cast<const char*>(text)), 1);
}

int TMapEntryArgv::Parse(const char* text, int withArgs)
{
    Flush(DeleteIfOwner);
    if (text == nullptr)
        return 1;
    const char* cursor = text;
    TTextRange range;
    if (Lex(cursor, range) != TokWord)
        return 0;
    add(range);
    // Text after the name is not examined here, so "ON_X(" passes.
    if (!withArgs)
        return 1;

    TOKEN token = Lex(cursor, range);
    if (token == TokEnd)
        return IsOwl();  // 'EV_WM_PAINT' may stand without parentheses
    if (token != TokOpen)
        return 0;

    // Set by a comma and cleared by an argument, so "(a,,b)" and "(a,)" fail.
    bool afterComma = false;
    int args = 0;
    for (;;) {
        token = Lex(cursor, range);
        if (token == TokWord || token == TokString) {
            add(range);
            ++args;
            afterComma = false;
        } else if (token == TokComma) {
            if (afterComma)
                return 0;
            afterComma = true;
        } else if (token == TokClose) {
            // Empty parentheses suit only other names: "ON_X()" passes, "EV_X()" fails.
            if (afterComma || (IsOwl() && args == 0))
                return 0;
            break;
        } else {
            return 0;
        }
    }
    // Trailing text fails the parse, but the words already added stay.
    return Lex(cursor, range) == TokEnd ? 1 : 0;
}

String TMapEntryArgv::Format()
{
    int n = Argc();
    String text;
    if (n == 0)
        return text;
    text.SetSize(static_cast<unsigned>(20 * n));
    text += (*this)[0];
    // Mirrors Parse, which rejects "EV_X()" but needs the parentheses in "ON_X()".
    if (n == 1 && IsOwl())
        return text.Minimize();
    text += "(";
    for (int i = 1; i < n; ++i) {
        if (i > 1)
            text += ", ";
        text += (*this)[i];
    }
    text += ")";
    return text.Minimize();
}

int TMapEntryArgv::IsMfc() const
{
    const char* name = (*this)[0];
    return name != nullptr && std::strncmp(name, "ON_", 3) == 0;
}

int TMapEntryArgv::IsOwl() const
{
    const char* name = (*this)[0];
    return name != nullptr && std::strncmp(name, "EV_", 3) == 0;
}
