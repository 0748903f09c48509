/*
 * Checks for each user whether the automation library and the link handler are in place and
 * registers what is missing. RegisterSuiteForUser builds both paths from the system directory and
 * hands the library to RegisterAutomationForUser first; a failure there leaves out the link
 * handler.
 */
#include "appframe/filetypes/userregistration.h"

#include <unistd.h>

#include <string>

#include "appframe/filetypes/regstore.h"
#include "kernel/keystore.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/zaoregistry.h"

namespace {

bool IsFile(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

int RegisterAutomationForUser(TUserKeyStore& store, const char* library, ESP& status)
{
    bool registered = true;
    // Both names of each class must lead to a readable library; a single gap makes the whole
    // server register again.
    for (const TZaoClassName& c : kZaoClasses)
        registered = registered && IsFile(ZaoRegisteredLibrary(store, c.progId)) &&
                     IsFile(ZaoRegisteredLibrary(store, c.versionedProgId));
    if (registered)
        return 1;
    return ZaoRegisterServer(store, library) ? 1 : status.TheFailure(store);
}

int RegisterSuiteForUser(TSystem& system, ESP& status, const char* dataHome)
{
    TPathname dir;
    if (!system.GetSystemDir(dir))
        return status.TheFailure(system);
    std::string systemDir = dir.Path();
    // A root directory of "/" is kept.
    while (systemDir.size() > 1 && systemDir.back() == '/')
        systemDir.pop_back();
    int ok = 1;
    const std::string library = systemDir + "/libZrvnZAO.so";
    if (IsFile(library)) {
        TUserKeyStore store;
        ok = RegisterAutomationForUser(store, library.c_str(), status);
    }
    const std::string bar = systemDir + "/zrvnbar";
    // The handler is started as a program, so execute permission is tested, not readability.
    if (ok && ::access(bar.c_str(), X_OK) == 0) {
        const TSchemeHandler links{"zorvane", kZorvaneLinkEntry, "Zorvane Class Links",
            "Opens the classes that the Zorvane class web links in the running suite", bar};
        ok = RegisterSchemeHandler(links, status, dataHome);
    }
    return ok;
}
