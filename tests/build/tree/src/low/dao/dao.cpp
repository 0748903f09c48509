/*
 * Builds on lowValue(), so daoValue() returns 1 + 1 = 2.
 */
#include "low/dao/dao.h"
#include "low/low.h"
int daoValue()
{
    return lowValue() + 1;
}
