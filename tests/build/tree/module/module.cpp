/*
 * Returns 2 through the inline function, so low.cpp need not be linked.
 */
#include "low/low.h"
int moduleValue()
{
    return lowInline();
}
