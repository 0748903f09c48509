// A library that answers the handshake only under ordinal 100, with a name
// but no description (the setup message falls back to the name).
#include "kernel/subsystem.h"
#include "testlib.h"

ZRVN_EXPORT LONG32 ZrvnOrdinal100(_SUBSYSTEMINFO* info)
{
    const char name[] = "Ordinal Subsystem";
    const char version[] = "2.5";
    for (unsigned i = 0; i < sizeof name; ++i)
        info->name[i] = name[i];
    for (unsigned i = 0; i < sizeof version; ++i)
        info->version[i] = version[i];
    return SUBSYSTEMINFO_ID;
}
