/*
 * Exits with 0 when highValue() is exactly 11, and with 1 otherwise.
 */
#include "high/high.h"
int main()
{
    return highValue() == 11 ? 0 : 1;
}
