// The user-name library (libzrvnuser.so): who the current user is, and
// whether two names denote the same user or owner. The kernel loads it as the
// "Username Subsystem" (profile item 505) and calls its entries by name.
//
// Users are the accounts of the password database. The current user is the
// login of the effective uid (getpwuid_r(geteuid())), never an environment
// variable such as USER or LOGNAME, which any process can set. The normal form
// of a user or owner name is the name with white space trimmed at both ends;
// login names are case-sensitive on this platform, so case is kept. An owner
// is a user or a group: a user belongs to an owner that is the same user or a
// group the user is a member of (primary or supplementary).
//
// Every entry answers non-zero for "yes"/success and 0 for "no"/failure. Name
// buffers hold 40 bytes; a name that does not fit is a failure, never cut.
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/subsystem.h"
#include "platform/export.h"
#include "platform/textcopy.h"

namespace {

constexpr int kNameSize = 40;

std::string Trim(const char* text)
{
    if (text == nullptr)
        return {};
    std::string s(text);
    const char* blanks = " \t\r\n\f\v";
    std::string::size_type b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Copies `text` into a buffer of `size` bytes; 0 when it does not fit.
int Store(const std::string& text, char* buffer, std::size_t size)
{
    if (buffer == nullptr || text.size() + 1 > size)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// The password entry of a login name or a uid, with its string storage.
struct TPasswd {
    passwd entry{};
    std::vector<char> storage;

    bool ByName(const std::string& name)
    {
        return Lookup([&](passwd* result) {
            return getpwnam_r(name.c_str(), &entry, storage.data(), storage.size(), &result) == 0 && result;
        });
    }
    bool ByUid(uid_t uid)
    {
        return Lookup([&](passwd* result) {
            return getpwuid_r(uid, &entry, storage.data(), storage.size(), &result) == 0 && result;
        });
    }

private:
    template <class F> bool Lookup(F call)
    {
        long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
        storage.assign(hint > 0 ? static_cast<std::size_t>(hint) : 16384, '\0');
        for (int attempt = 0; attempt < 4; ++attempt) {
            errno = 0;
            if (call(nullptr))
                return true;
            if (errno != ERANGE)
                return false;
            storage.assign(storage.size() * 4, '\0');
        }
        return false;
    }
};

// The group entry of a group name.
bool GroupByName(const std::string& name, group& entry, std::vector<char>& storage)
{
    long hint = sysconf(_SC_GETGR_R_SIZE_MAX);
    storage.assign(hint > 0 ? static_cast<std::size_t>(hint) : 16384, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        group* result = nullptr;
        int rc = getgrnam_r(name.c_str(), &entry, storage.data(), storage.size(), &result);
        if (rc == 0)
            return result != nullptr;
        if (rc != ERANGE)
            return false;
        storage.assign(storage.size() * 4, '\0');
    }
    return false;
}

bool IsUser(const std::string& name)
{
    TPasswd pw;
    return !name.empty() && pw.ByName(name);
}

bool IsGroup(const std::string& name)
{
    group entry{};
    std::vector<char> storage;
    return !name.empty() && GroupByName(name, entry, storage);
}

bool UserInGroup(const std::string& user, const std::string& groupName)
{
    TPasswd pw;
    group entry{};
    std::vector<char> storage;
    if (!pw.ByName(user) || !GroupByName(groupName, entry, storage))
        return false;
    if (pw.entry.pw_gid == entry.gr_gid)
        return true;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (user == *member)
            return true;
    return false;
}

// Field `n` (0-based) of the comma-separated GECOS text.
std::string GecosField(const char* gecos, int n)
{
    std::string text = gecos ? gecos : "";
    std::string::size_type start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find(',', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return Trim(text.substr(start, text.find(',', start) - start).c_str());
}

// Copies as much of `text` as fits (the descriptive fields may be cut).
void StoreCut(const std::string& text, char* buffer, std::size_t size)
{
    SceCopyCut(buffer, static_cast<int>(size), text.data(), text.size());
}

}  // namespace


ZRVN_EXPORT LONG32 SubSystemInfo(_SUBSYSTEMINFO* info)
{
    if (info == nullptr)
        return 0;
    StoreCut(SUBSYSTEM_NAME_USERNAME, info->name, sizeof info->name);
    StoreCut("Zorvane user names from the password database", info->description, sizeof info->description);
    StoreCut("Zorvane suite library", info->notice, sizeof info->notice);
    StoreCut("1.0", info->version, sizeof info->version);
    return SUBSYSTEMINFO_ID;
}

ZRVN_EXPORT int UsrGetCurrentUser(char* buffer)
{
    TPasswd pw;
    if (!pw.ByUid(geteuid()))
        return 0;
    return Store(pw.entry.pw_name, buffer, kNameSize);
}

ZRVN_EXPORT int UsrGetUserInfo(TUserInfo* info)
{
    if (info == nullptr)
        return 0;
    TPasswd pw;
    std::string id = Trim(std::string(info->userId, strnlen(info->userId, sizeof info->userId)).c_str());
    if (!pw.ByName(id))
        return 0;
    // GECOS: full name, room, work phone, home phone, other.
    StoreCut(GecosField(pw.entry.pw_gecos, 0), info->userName, sizeof info->userName);
    StoreCut(GecosField(pw.entry.pw_gecos, 2), info->userPhone, sizeof info->userPhone);
    StoreCut(GecosField(pw.entry.pw_gecos, 4), info->userOther, sizeof info->userOther);
    return 1;
}

ZRVN_EXPORT int UsrNormalizeUser(char* name)
{
    if (name == nullptr)
        return 0;
    std::string trimmed = Trim(std::string(name, strnlen(name, kNameSize)).c_str());
    return !trimmed.empty() && Store(trimmed, name, kNameSize);
}

ZRVN_EXPORT int UsrNormalizeOwner(char* name)
{
    return UsrNormalizeUser(name);
}

ZRVN_EXPORT int UsrIsSameUser(const char* a, const char* b)
{
    std::string x = Trim(a), y = Trim(b);
    return !x.empty() && x == y;
}

ZRVN_EXPORT int UsrIsSameOwner(const char* a, const char* b)
{
    return UsrIsSameUser(a, b);
}

ZRVN_EXPORT int UsrIsValidUser(const char* name)
{
    return IsUser(Trim(name)) ? 1 : 0;
}

ZRVN_EXPORT int UsrIsValidOwner(const char* name)
{
    std::string owner = Trim(name);
    return (IsUser(owner) || IsGroup(owner)) ? 1 : 0;
}

ZRVN_EXPORT int UsrIsUserAnOwner(const char* user, const char* owner)
{
    std::string u = Trim(user), o = Trim(owner);
    if (u.empty() || o.empty())
        return 0;
    if (u == o)
        return 1;
    return UserInGroup(u, o) ? 1 : 0;
}
