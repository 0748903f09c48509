// A library with the entries of the editor bridge, the user-name library and
// the version-control library, and a setup entry, for the tests of the entry
// wrappers. Some entries are left out on purpose (EdEditMemory,
// UsrIsValidUser, UsrIsValidOwner, VcsMaintenance) to show a missing entry.
// `TestLastCall` tells the tests what the last entry received.
#include <cstdlib>
#include <cstring>

#include "kernel/ascii.h"
#include "kernel/subsystem.h"
#include "testlib.h"

namespace {

TLastCall last;

void Record(const char* entry, TZorvaneContext* context, const char* first, const char* second, LONG32 number)
{
    std::memset(&last, 0, sizeof last);
    std::strncpy(last.entry, entry, sizeof last.entry - 1);
    last.context = context;
    std::strncpy(last.first, first ? first : "(null)", sizeof last.first - 1);
    std::strncpy(last.second, second ? second : "(null)", sizeof last.second - 1);
    last.number = number;
}

void Copy(char* field, unsigned size, const char* text)
{
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

int TestSetup(TZorvaneContext* context, LONG32 argument)
{
    Record("Setup", context, nullptr, nullptr, argument);
    return argument;  // 0 plays a cancelled dialog
}

}  // namespace

ZRVN_EXPORT const TLastCall* TestLastCall(void)
{
    return &last;
}

ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    Copy(info->name, sizeof info->name, "Test Subsystem");
    Copy(info->description, sizeof info->description, "Entries for tests");
    Copy(info->version, sizeof info->version, "0.9");
    info->setup = TestSetup;
    return SUBSYSTEMINFO_ID;
}

// Editor bridge.
ZRVN_EXPORT int EdEditFile(TZorvaneContext* context, const char* path, int flag)
{
    Record("EdEditFile", context, path, nullptr, flag);
    return path != nullptr && *path != '\0';
}

ZRVN_EXPORT int EdEditMultiFile(TZorvaneContext* context, const char** paths)
{
    int n = 0;
    while (paths[n] != nullptr)
        ++n;
    Record("EdEditMultiFile", context, n > 0 ? paths[0] : nullptr, n > 1 ? paths[n - 1] : nullptr, n);
    return n > 0;
}

ZRVN_EXPORT int EdGetInfo(_EDINFO* info)
{
    Record("EdGetInfo", nullptr, nullptr, nullptr, static_cast<LONG32>(info->size));
    info->maxMultiFiles = 8;
    return 1;
}

// User names: names are the same user when they match ignoring case.
ZRVN_EXPORT int UsrGetCurrentUser(char* buffer)
{
    Copy(buffer, 40, "Tester");
    return 1;
}

ZRVN_EXPORT int UsrNormalizeUser(char* name)
{
    for (char* p = name; *p; ++p)
        *p = static_cast<char>(SceAsciiLower(*p));
    return 1;
}

ZRVN_EXPORT int UsrNormalizeOwner(char* name)
{
    return UsrNormalizeUser(name);
}

ZRVN_EXPORT int UsrIsSameUser(const char* a, const char* b)
{
    Record("UsrIsSameUser", nullptr, a, b, 2);
    return SceAsciiCompareNoCase(a, b) == 0;
}

ZRVN_EXPORT int UsrIsSameOwner(const char* a, const char* b)
{
    Record("UsrIsSameOwner", nullptr, a, b, 2);
    return SceAsciiCompareNoCase(a, b) == 0;
}

ZRVN_EXPORT int UsrIsUserAnOwner(const char* user, const char* owner)
{
    Record("UsrIsUserAnOwner", nullptr, user, owner, 2);
    return std::strcmp(owner, "staff") == 0;
}

ZRVN_EXPORT int UsrGetUserInfo(TUserInfo* info)
{
    Record("UsrGetUserInfo", nullptr, info->userId, nullptr, static_cast<LONG32>(info->size));
    if (info->size != sizeof(TUserInfo))
        return 0;
    Copy(info->userName, sizeof info->userName, "Test User");
    return 1;
}

// Version control: the text of a check-in is the return code to give.
ZRVN_EXPORT int VcsCheckIn(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    Record("VcsCheckIn", context, path, text, static_cast<LONG32>(result->size));
    last.flags = flags;
    result->returnCode = text ? std::atoi(text) : 0;
    return 1;
}

ZRVN_EXPORT int VcsCheckOut(
    TZorvaneContext* context, const char* path, const char* text, unsigned short flags, _VCSRESULT* result)
{
    Record("VcsCheckOut", context, path, text, static_cast<LONG32>(result->size));
    last.flags = flags;
    result->returnCode = 5;  // not looked at: the answer is "no"
    return 0;
}

ZRVN_EXPORT int VcsGetInfo(TZorvaneContext* context, _VCSINFO* info)
{
    Record("VcsGetInfo", context, nullptr, nullptr, static_cast<LONG32>(info->size));
    return 1;
}
