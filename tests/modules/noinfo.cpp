// A library without the identification entry, by name or by ordinal.
#include "testlib.h"

ZRVN_EXPORT int NotTheHandshake(void)
{
    return 1;
}
