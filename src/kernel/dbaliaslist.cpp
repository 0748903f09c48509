/*
 * Reads, shows and edits alias entries held in two INI files, a private and a shared one. Each
 * file has its own list, whose entries are single strings of name, tab and stored value; they are
 * built when the file is loaded or an alias is added, and parsed back on reading. An edit goes to
 * the INI file first and reaches the entries only after that write succeeded. The joint list turns
 * one running index into a list and a local index, passes the call on and turns the answer back. A
 * failure climbs the same way, from INI object to file list to joint list.
 */
#include "kernel/dbaliaslist.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "kernel/ascii.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/atomicfile.h"

namespace {

// One bit of the three is enough: mode 0644 leaves 0200 and counts as writable, 0444 leaves 0 and
// does not.
const unsigned kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// The file that a write of `path` replaces: the file a link names, since the
// atomic writer writes through links.
std::string WrittenFile(const char* path)
{
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given.
    if (::realpath(path, resolved))
        return resolved;
    return path;
}

bool HasWriteBit(const std::string& path)
{
    struct stat st;
    // An empty folder, as for a bare file name, means the current one.
    return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && (st.st_mode & kAnyWriteBit) != 0;
}

// Whether a file can be created exclusively in `folder`, as the atomic
// rewrite creates its temporary file; the probe file is removed at once.
bool CanCreateFileIn(const std::string& folder)
{
    // Really creating a file also catches what mode bits do not show, such as a read-only mount.
    std::string probe;
    int fd = SceCreateTempFile(folder, nullptr, probe);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The nearest folder of `folder` that exists: a missing folder is made
// when the first alias is written, in that one.
std::string ExistingFolder(std::string folder)
{
    struct stat st;
    // Climbs only while the error is "no such entry"; another error stops here and leaves the
    // verdict to the caller's checks. With only /home/u present, /home/u/a/b becomes /home/u.
    while (!folder.empty() && folder != "/" && ::stat(folder.c_str(), &st) != 0 && errno == ENOENT)
        folder = SceFolderOf(folder);
    return folder;
}

}  // namespace

bool IsIniWritable(const char* path)
{
    if (!path || !*path)
        return false;
    std::string file = WrittenFile(path);
    struct stat st;
    if (::stat(file.c_str(), &st) == 0) {
        if ((st.st_mode & kAnyWriteBit) == 0)
            return false;
    } else if (errno != ENOENT) {
        // Only a missing file may go on to the folder checks; a file that cannot be examined
        // counts as not writable.
        return false;
    }
    std::string folder = ExistingFolder(SceFolderOf(file));
    // The bit test comes first because root could create the probe file even in a folder without
    // write bits.
    return HasWriteBit(folder) && CanCreateFileIn(folder);
}

bool IsDbAliasName(const char* name)
{
    static const char allowed[] = " abcdefghijklmnopqrstuvwxyz0123456789_()@.-";
    for (const char* c = name; c && *c; ++c) {
        char lower = static_cast<char>(SceAsciiLower(static_cast<unsigned char>(*c)));
        // The length leaves out the array's closing null. A null name, like an empty one, skips
        // the loop and passes.
        if (lower == '\0' || !std::char_traits<char>::find(allowed, sizeof allowed - 1, lower))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TDbAliasFileList

TDbAliasFileList::TDbAliasFileList(const char* path) : ini(path) {}

void TDbAliasFileList::Load()
{
    entries.Flush(TObjectOwner::DeleteIfOwner);
    TArgv names;
    ini.GetSectionKeywords(TDbAlias::GetAliasSection(), names);
    for (int i = 0; i < names.Argc(); ++i) {
        std::string value;
        ini.GetString(TDbAlias::GetAliasSection(), names[i], value, "");
        String entry(names[i]);
        entry += '\t';
        entry += value.c_str();
        entries.Add(entry.c_str());
    }
}

String TDbAliasFileList::Entry(const TDbAlias& alias)
{
    String entry(alias.strName);
    entry += '\t';
    entry += alias.FormatProperties();
    return entry;
}

int TDbAliasFileList::WriteFailed()
{
    TheFailure(ini);
    return -1;
}

int TDbAliasFileList::Get(int i, TDbAlias& alias) const
{
    const char* entry = entries[i];
    if (!entry)
        return 0;
    // The first tab ends the name: "Main", tab, "/db,work" gives the name Main and the properties
    // "/db,work". Without a tab the whole entry is the name and the properties are parsed from an
    // empty text. A malformed comment does not make the result 0.
    const char* tab = entry;
    while (*tab && *tab != '\t')
        ++tab;
    alias.strName = String(entry, static_cast<unsigned>(tab - entry));
    alias.ParseProperties(*tab ? tab + 1 : tab);
    return 1;
}

int TDbAliasFileList::Insert(int i, const TDbAlias& alias)
{
    // A new user's configuration folder is made with the first alias.
    const std::string folder = SceFolderOf(ini.ProfilePath().c_str());
    struct stat st;
    // The folder must exist before Save, since the rewrite creates its temporary file there.
    if (!folder.empty() && ::stat(folder.c_str(), &st) != 0 && !SceRecursiveMakeDir(folder.c_str())) {
        Fail(ESP_CANT_CREATE_DIRECTORY, folder.c_str());
        return -1;
    }
    // Save is not a const method, so it runs on a copy.
    TDbAlias written(alias);
    if (!written.Save(&ini))
        return WriteFailed();
    // A negative index also means the end; the clamped index is the one returned.
    if (i < 0 || i > Count())
        i = Count();
    String entry = Entry(alias);
    entries.InsertAt(const_cast<char*>(entry.c_str()), i, 1);
    return i;
}

int TDbAliasFileList::Delete(int i)
{
    TDbAlias alias;
    // The file knows aliases by name, not by index, so the name is taken from the entry before the
    // key can be removed.
    if (!Get(i, alias))
        return 0;
    if (!alias.Delete(&ini)) {
        WriteFailed();
        return 0;
    }
    entries.DeleteAt(i, TObjectOwner::DeleteIfOwner);
    return 1;
}

int TDbAliasFileList::Replace(int i, const TDbAlias& alias)
{
    TDbAlias old;
    if (!Get(i, old))
        return -1;
    TDbAlias edited(alias);
    if (!edited.Save(&ini))
        return WriteFailed();
    String entry = Entry(alias);
    // A name that differs only in letter case is the same key: the write has
    // replaced its value and possibly its spelling already.
    bool sameKey = SceAsciiCompareNoCase(old.strName, alias.strName) == 0;
    // With the same key this delete would remove the value just written. If it fails, the old
    // entry stays at i and the list has grown by one, although the result is -1.
    if (!sameKey && !old.Delete(&ini)) {
        // Both keys are in the file now; the list says so too.
        entries.Add(const_cast<char*>(entry.c_str()), 1);
        return WriteFailed();
    }
    entries.DeleteAt(i, TObjectOwner::DeleteIfOwner);
    entries.Add(const_cast<char*>(entry.c_str()), 1);
    // One entry went and one came, so the count is unchanged: replacing entry 0 of 3 gives index
    // 2.
    return Count() - 1;
}

// ---------------------------------------------------------------------------
// TDbAliasList

TDbAliasList::TDbAliasList(const char* privatePath, const char* sharedPath)
    : privateList(privatePath), sharedList(sharedPath), privateWritable(IsIniWritable(privatePath)),
      sharedWritable(IsIniWritable(sharedPath))
{
    // The writable flags are already set by now, once for the life of this object. Add, Delete and
    // Modify do not consult them.
    privateList.Load();
    sharedList.Load();
}

TDbAliasList::TDbAliasList(TSystem* system)
    : TDbAliasList(system->GetUserProfile(1)->ProfilePath(), system->GetSystemProfile()->ProfilePath())
{}

TDbAliasFileList& TDbAliasList::ListOf(int i, int& local)
{
    const TDbAliasList& self = *this;
    // The cast is sound because this overload runs only on a non-const object, whose lists are not
    // const either.
    return const_cast<TDbAliasFileList&>(self.ListOf(i, local));
}

const TDbAliasFileList& TDbAliasList::ListOf(int i, int& local) const
{
    // With 2 private aliases, index 1 is private 1 and index 3 is shared 1. The index is not
    // checked here, so callers test IsValid first.
    if (i >= privateList.Count()) {
        local = i - privateList.Count();
        return sharedList;
    }
    local = i;
    return privateList;
}

int TDbAliasList::Get(int i, TDbAlias& alias) const
{
    if (!IsValid(i))
        return 0;
    int local = 0;
    return ListOf(i, local).Get(local, alias);
}

String TDbAliasList::DisplayName(int i) const
{
    TDbAlias alias;
    if (!Get(i, alias))
        return String("");
    if (IsShared(i))
        return alias.strName;
    String shown("*");
    shown += alias.strName;
    return shown;
}

int TDbAliasList::FindDisplayName(const char* text) const
{
    for (int i = 0; text && i < Count(); ++i)
        if (DisplayName(i) == String(text))
            return i;
    return -1;
}

int TDbAliasList::FindName(const char* name, int start) const
{
    TDbAlias alias;
    // A negative start searches from 0; a null name or a start past the end gives -1. Passing the
    // last hit plus one finds the next alias of that name.
    for (int i = start < 0 ? 0 : start; name && i < Count(); ++i)
        if (Get(i, alias) && SceAsciiCompareNoCase(alias.strName, name) == 0)
            return i;
    return -1;
}

int TDbAliasList::Add(const TDbAlias& alias, bool shared)
{
    TDbAliasFileList& list = shared ? sharedList : privateList;
    int local = list.Add(alias);
    if (local < 0)
        TheFailure(list);
    // Shared indexes follow the private count: with 2 private aliases, shared entry 3 is index 5.
    // A new private alias therefore moves every shared index up by one.
    return GlobalIndex(shared, local);
}

int TDbAliasList::Delete(int i)
{
    if (!IsValid(i))
        return 0;
    int local = 0;
    TDbAliasFileList& list = ListOf(i, local);
    return list.Delete(local) ? 1 : TheFailure(list);
}

int TDbAliasList::Modify(int i, const TDbAlias& alias)
{
    if (!IsValid(i))
        return -1;
    bool shared = IsShared(i);
    int local = 0;
    TDbAliasFileList& list = ListOf(i, local);
    local = list.Replace(local, alias);
    if (local < 0)
        TheFailure(list);
    // The alias goes to the end of its own profile, not of the joint list: of 3 private aliases,
    // index 0 becomes 2 and the shared ones keep their indexes.
    return GlobalIndex(shared, local);
}

int TDbAliasList::FollowChange(int shown, int code, int a, int b)
{
    if (shown < 0)
        return shown;
    switch (code) {
    case ChangeAdded:
        return shown >= b ? shown + 1 : shown;
    case ChangeDeleted:
        return shown == a ? -1 : (a < shown ? shown - 1 : shown);
    case ChangeChanged:
        // The changed alias left index a and came back at b; the others
        // move as for a delete at a followed by an add at b.
        if (shown == a)
            return b;
        // With a = 1 and b = 3, a shown 2 becomes 1 and stays there, while a shown 4 drops to 3
        // and returns to 4. The second test must use the index already lowered, because b counts
        // positions after the removal.
        shown = a < shown ? shown - 1 : shown;
        return shown >= b ? shown + 1 : shown;
    }
    return shown;
}
