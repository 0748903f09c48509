/*
 * Returns 2 from the inline function, with no link to low.cpp.
 */
#include "low/low.h"
int resValue()
{
    return lowInline();
}
