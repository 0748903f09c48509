/*
 * Exits with 0 while lowValue() is still 1, and with 1 otherwise.
 */
#include "low/low.h"
int main()
{
    return lowValue() == 1 ? 0 : 1;
}
