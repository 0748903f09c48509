/*
 * Passes on highValue() from a module outside the src folder.
 */
#include "high/high.h"
int moduleUpward()
{
    return highValue();
}
