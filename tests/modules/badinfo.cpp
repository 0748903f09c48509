// A library whose identification entry gives the wrong answer (-1).
#include "kernel/subsystem.h"
#include "testlib.h"

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    const char name[] = "ESP Subsystem";
    for (unsigned i = 0; i < sizeof name; ++i)
        info->name[i] = name[i];
    return -1;
}
