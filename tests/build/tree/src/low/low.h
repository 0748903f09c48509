/*
 * Offers one function that needs low.cpp linked and one that is inline.
 */
#pragma once
int lowValue();
inline int lowInline()
{
    return 2;
}
