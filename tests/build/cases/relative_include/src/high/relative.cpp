/*
 * Returns lowValue(), reaching its header relative to this source's folder.
 */
#include "../low/low.h"
int relativeValue()
{
    return lowValue();
}
