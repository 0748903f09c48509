// The list of database aliases of the private and the shared profile, as the
// repository configuration program shows and edits it.
//
// `TDbAliasFileList` holds the aliases of one INI file (the section
// "Database Alias" of that file alone, never of its fallback chain) in the
// file's order; every change is written to the file at once, and the list
// changes only after the file did. `TDbAliasList` joins the list of the
// private profile (the project profile when one is set, else the user
// profile) and that of the shared system profile into one index space: the
// private aliases first, then the shared ones. A private alias is shown with
// "*" before its name.
//
// Failures follow the ESP protocol: a write that fails leaves the list and
// the file as they were and records the file's status on the list object.
#pragma once

#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/inifile.h"
#include "kernel/vectors.h"

class TSystem;

// Whether the configuration program may write the profile `path`: false when
// the file exists without a write bit (also for root, who would pass an
// access check), when its folder has no write bit, or when no file can be
// created exclusively in the folder (the temporary file of the atomic
// rewrite); a missing file in a writable folder is writable, and so is one
// in a missing folder whose nearest existing folder is writable (the first
// alias makes the folders). The profile itself is never opened for writing:
// its bytes and time stamp stay.
bool IsIniWritable(const char* path);

// Whether `name` may name an alias: every character, with letters taken
// without regard to case, one of " abcdefghijklmnopqrstuvwxyz0123456789_()@.-"
// (so no character of the INI syntax and no path separator). The empty name
// passes here; being required is the dialog's rule.
bool IsDbAliasName(const char* name);

class TDbAliasFileList : public virtual ESP {
public:
    // The list of the file `path`, empty until Load.
    explicit TDbAliasFileList(const char* path);
    TDbAliasFileList(const TDbAliasFileList&) = delete;
    TDbAliasFileList& operator=(const TDbAliasFileList&) = delete;

    // Reads the aliases of the file afresh, in the file's order (values of at
    // most 255 characters). A missing file reads as no aliases.
    void Load();

    int Count() const { return entries.Argc(); }
    // Alias i; 0 for an index outside the list.
    int Get(int i, TDbAlias& alias) const;
    // Writes the alias into the file (making its missing folders first),
    // then inserts it before index i (at the end when i is past it). The
    // index, or -1 when the folder could not be made or the write failed.
    int Insert(int i, const TDbAlias& alias);
    int Add(const TDbAlias& alias) { return Insert(Count(), alias); }
    // Removes the alias's key from the file, then entry i. 0 when i is
    // outside the list or the file could not be rewritten.
    int Delete(int i);
    // Writes `alias` in place of entry i: the edited alias is written first,
    // and only then the old key is removed (unless the name stays the same
    // apart from letter case, which the write has already replaced), so a
    // failed write leaves the old alias in the file and in the list. The
    // alias moves to the end of the list; the answer is its new index, or -1.
    int Replace(int i, const TDbAlias& alias);

    const TIniFile& File() const { return ini; }

private:
    // The entry of an alias: its name, a tab, its stored value.
    static String Entry(const TDbAlias& alias);
    int WriteFailed();

    TArgv entries;
    TIniFile ini;
};

class TDbAliasList : public virtual ESP {
public:
    // Change notifications of the alias list dialog: (code, a, b).
    enum Change {
        ChangeAdded = 0,    // a = -1, b = the new index
        ChangeChanged = 1,  // a = the old index, b = the new index
        ChangeDeleted = 2   // a = the index, b = -1
    };

    // The lists of the two files, loaded, with their writable flags.
    TDbAliasList(const char* privatePath, const char* sharedPath);
    // The private profile of the system (its project profile when set, else
    // its user profile) and its system profile.
    explicit TDbAliasList(TSystem* system);
    TDbAliasList(const TDbAliasList&) = delete;
    TDbAliasList& operator=(const TDbAliasList&) = delete;

    int Count() const { return privateList.Count() + sharedList.Count(); }
    bool IsValid(int i) const { return i >= 0 && i < Count(); }
    bool IsShared(int i) const { return IsValid(i) && i >= privateList.Count(); }
    bool IsWritable(int i) const { return IsValid(i) && (IsShared(i) ? sharedWritable : privateWritable); }
    bool IsPrivateWritable() const { return privateWritable; }
    bool IsSharedWritable() const { return sharedWritable; }

    int Get(int i, TDbAlias& alias) const;
    // The alias name, with "*" in front for a private alias; empty when i is
    // not valid.
    String DisplayName(int i) const;
    // The first index whose display name equals `text` exactly, else -1.
    int FindDisplayName(const char* text) const;
    // The first index from `start` whose name equals `name` ignoring letter
    // case, else -1.
    int FindName(const char* name, int start = 0) const;

    // Appends the alias to the shared or the private list; its index, or -1
    // when the file could not be written (the status is recorded here).
    int Add(const TDbAlias& alias, bool shared);
    // Removes alias i from its file and the list; 0 on failure.
    int Delete(int i);
    // Replaces alias i by `alias` in the same profile (see
    // TDbAliasFileList::Replace); the new index, or -1 with alias i kept.
    int Modify(int i, const TDbAlias& alias);

    // The shown index after the change notification (code, a, b): an alias
    // added at or before it moves it down, the shown alias changed moves it
    // with the alias, the shown alias deleted clears it (-1), one deleted
    // before it moves it up. -1 stays -1.
    static int FollowChange(int shown, int code, int a, int b);

    const TDbAliasFileList& PrivateList() const { return privateList; }
    const TDbAliasFileList& SharedList() const { return sharedList; }

private:
    TDbAliasFileList& ListOf(int i, int& local);
    const TDbAliasFileList& ListOf(int i, int& local) const;
    int GlobalIndex(bool shared, int local) const
    {
        return local < 0 ? -1 : (shared ? privateList.Count() : 0) + local;
    }

    TDbAliasFileList privateList;
    TDbAliasFileList sharedList;
    bool privateWritable;
    bool sharedWritable;
};
