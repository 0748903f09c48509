// A subsystem library for the tests of the system object. One source, built
// once per kind: PROBE_TAG names the build and PROBE_NAME is the subsystem
// name it answers the handshake with. When the library is unloaded it appends
// its tag as one line to the file named by $ZRVN_PROBE_LOG, so a test can see
// the order in which libraries are freed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/helpfile.h"
#include "kernel/subsystem.h"
#include "kernel/uistrings.h"
#include "platform/export.h"
#include "platform/resmodule.h"
#include "platform/textcopy.h"


namespace {

const TResStringEntry strings[] = {
    {IDS_SUBSYSTEM_NAME, PROBE_NAME},
    {IDS_SUBSYSTEM_DESCRIPTION, "Probe library " PROBE_TAG},
    {IDS_SUBSYSTEM_NOTICE, "Built for the test suite only"},
    {IDS_SUBSYSTEM_VERSION, "1.0"},
    // Message texts, as the message library holds them.
    {10, "Can't load library file"},
    {1002, "Subsystem error; wrong subsystem name"},
    {1020, "Can't find file"},
    {1039, "Active database not specified correctly"},
    // Strings of the user-interface library.
    {5, "Probe string five"},
    {IDS_HELP_EXTENSION, ".hlp"},
    {600, "0123456789012345678901234567890123456789012345678901234567890123456789"
          "0123456789012345678901234567890123456789012345678901234567890123456789"
          "0123456789012345678901234567890123456789012345678901234567890123456789"
          "0123456789012345678901234567890123456789012345678901234567890123456789"},
    {0, nullptr},
};

class TProbeHelpfile : public THelpfile {
public:
    const char* GetHelpfileName() override { return "probe.hlp"; }
    ULONG32* GetWhatsThisMap(ULONG32) override { return nullptr; }
    ULONG32 MapContext(int type, int id) override { return type == 1 && id == 42 ? 4200 : 0; }
};

TProbeHelpfile helpfile;

__attribute__((destructor)) void LogUnload()
{
    const char* log = std::getenv("ZRVN_PROBE_LOG");
    if (log == nullptr || *log == '\0')
        return;
    if (FILE* f = std::fopen(log, "a")) {
        std::fputs(PROBE_TAG "\n", f);
        std::fclose(f);
    }
}

}  // namespace

ZRVN_STRING_TABLE(strings)

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    return SceFillSubSystemInfo(strings, info, &helpfile);
}

// The user-name entries: the current user is $ZRVN_PROBE_USER (none when
// unset), normalised by trimming blanks.
ZRVN_EXPORT int UsrGetCurrentUser(char* buffer)
{
    const char* user = std::getenv("ZRVN_PROBE_USER");
    if (user == nullptr)
        return 0;
    SceCopyCut(buffer, 40, user);  // the caller's buffer holds 40 bytes
    return 1;
}

ZRVN_EXPORT int UsrNormalizeUser(char* name)
{
    char* start = name;
    while (*start == ' ')
        ++start;
    std::memmove(name, start, std::strlen(start) + 1);
    for (std::size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n)
        name[n - 1] = '\0';
    return 1;
}
