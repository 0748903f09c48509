/*
 * Passes on highValue() from a source in the res folder.
 */
#include "high/high.h"
int resUpward()
{
    return highValue();
}
