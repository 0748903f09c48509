/*
 * Wraps highValue() inline, so several sources may include this header.
 */
#pragma once
#include "high/high.h"
inline int upwardValue()
{
    return highValue();
}
