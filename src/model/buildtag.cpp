/*
 * Edits the 16-byte tag field in place, zeroing the text's room before each copy so that the text
 * stays NUL-terminated and padded.
 */
#include "model/buildtag.h"

#include <cstring>

void TBuildTag::Clear()
{
    std::memset(field, 0, sizeof field);
}

int TBuildTag::IsSet(const char* field)
{
    return field != nullptr && field[0] >= '0' && field[0] <= '7' && field[1] != '\0' ? 1 : 0;
}

void TBuildTag::Set(const char* raw)
{
    Clear();
    if (raw == nullptr)
        return;
    // At most 15 characters, so the last byte always terminates the field.
    for (int i = 0; i < FieldSize - 1 && raw[i] != '\0'; ++i)
        field[i] = raw[i];
}

void TBuildTag::Set(char style, const char* text)
{
    Clear();
    field[0] = style;
    SetValue(text);
    // SetValue turns a style outside "0" to "7" into "0"; storing it again keeps the caller's
    // style, even NUL.
    field[0] = style;
}

void TBuildTag::SetValue(const char* text)
{
    std::memset(field + 1, 0, FieldSize - 1);
    for (int i = 0; text != nullptr && i < FieldSize - 2 && text[i] != '\0'; ++i)
        field[1 + i] = text[i];
    if (!(field[0] >= '0' && field[0] <= '7'))
        field[0] = '0';
}

void TBuildTag::SetBit(int bit, int on)
{
    // A style that is no digit counts as 0; clearing bit 1 of "5" leaves "4".
    int bits = field[0] >= '0' && field[0] <= '7' ? field[0] - '0' : 0;
    bits = on ? (bits | bit) : (bits & ~bit);
    field[0] = static_cast<char>('0' + bits);
}
