/*
 * Supplies the linked constant 1, which dao.cpp adds to and small.cpp checks.
 */
#include "low/low.h"
int lowValue()
{
    return 1;
}
