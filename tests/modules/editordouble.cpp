// A stand-in for the editor bridge that records every call, for the tests of
// the engines that open files in the editor. Loaded as the "Editor Subsystem".
//
// `TestEdLog` answers the calls so far, one line each:
//     EdGetInfo 12                 the record size the caller set
//     EdEditMultiFile a|b|c        the paths of one call
//     EdEditFile a 0               the path and the flag
// `TestEdSetup` sets the limit that EdGetInfo reports and the number of the
// open call (1 for the first) that fails, 0 for none; it also clears the log.
// A test keeps the library loaded while it runs, so that the log survives the
// engine's unloading of the subsystem.
#include <string>

#include "kernel/subsystem.h"
#include "platform/textcopy.h"
#include "testlib.h"

namespace {

std::string log;
LONG32 maxMultiFiles = 8;
int failAt = 0;
int openCalls = 0;

int Opened()
{
    return ++openCalls != failAt;
}

}  // namespace

ZRVN_EXPORT void TestEdSetup(LONG32 limit, int failingCall)
{
    log.clear();
    maxMultiFiles = limit;
    failAt = failingCall;
    openCalls = 0;
}

ZRVN_EXPORT const char* TestEdLog(void)
{
    return log.c_str();
}

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    SceCopyCut(info->name, sizeof info->name, SUBSYSTEM_NAME_EDITOR);
    SceCopyCut(info->version, sizeof info->version, "test");
    return SUBSYSTEMINFO_ID;
}

ZRVN_EXPORT int EdGetInfo(_EDINFO* info)
{
    log += "EdGetInfo " + std::to_string(info->size) + "\n";
    info->maxMultiFiles = maxMultiFiles;
    return 1;
}

ZRVN_EXPORT int EdEditMultiFile(TZorvaneContext*, const char** paths)
{
    log += "EdEditMultiFile ";
    for (int i = 0; paths[i] != nullptr; ++i)
        log += std::string(i > 0 ? "|" : "") + paths[i];
    log += "\n";
    return Opened();
}

ZRVN_EXPORT int EdEditFile(TZorvaneContext*, const char* path, int flag)
{
    log += "EdEditFile " + std::string(path ? path : "(null)") + " " + std::to_string(flag) + "\n";
    return Opened();
}
