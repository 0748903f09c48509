// The recent-file list of an MDI program: the names most recently opened,
// newest first, shown in the File menu in place of the item
// ID_FILE_MRU_FIRST (the commands ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST) and
// kept from one run to the next in one section of the user profile, one key
// per entry ("File1", "File2", ... as the entry format says; empty entries
// are not written).
//
// The program makes its list in `CreateMainWindow` and installs it in the
// module (`TZorvaneModule::InstallRecentFileList`), which reads it; the
// module writes it back when the program ends. A program whose entries are
// not file names (the class composer keeps class references) derives its own
// list and overrides `Add` and `MenuEntries`. Two programs whose lists have
// the same section (the foundry's and the fleet intake's projects) would
// share one list in the user profile, and each would open the other's
// projects: one of them names a profile file of its own, as a Windows
// program keeps its recent files in its own profile.
#pragma once


#include <string>
#include <utility>
#include <vector>

#include "kernel/string.h"
#include "platform/window.h"

class TProfile;

class TRecentFileList {
public:
    // `entryFormat` holds one "%d", the entry's number from 1; `size`
    // entries at most; a name longer than `maxDisplayLength` is shortened in
    // the menu (0: never).
    // `ownProfile`, when given, is the file that keeps the list (a bare name
    // lies in the per-user folder) in place of the profile handed to
    // `ReadList` and `WriteList`.
    TRecentFileList(const char* section, const char* entryFormat, int size, int maxDisplayLength = 0,
        const char* ownProfile = nullptr);
    virtual ~TRecentFileList() = default;
    TRecentFileList(const TRecentFileList&) = delete;
    TRecentFileList& operator=(const TRecentFileList&) = delete;

    // Puts `name` first; an entry with the same name moves up, else the last
    // one falls off. An empty name is not recorded.
    virtual void Add(const char* name);
    void Remove(int index);
    // The number of places (not of the entries in use).
    int GetSize() const { return static_cast<int>(entries.size()); }
    const String& operator[](int index) const { return entries[static_cast<std::size_t>(index)]; }
    String& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }

    // Reads or writes the list in `profile` (or in the list's own file); 0
    // with the failure in `profile`.
    int ReadList(TProfile* profile);
    int WriteList(TProfile* profile);

    // The menu items of the entries up to the first empty one: the label
    // "&<n> <name>" ('&' doubled in the name) and command firstId + index.
    using TMenuEntries = std::vector<std::pair<std::string, UINT>>;
    virtual TMenuEntries MenuEntries(UINT firstId) const;

protected:
    // The name as the menu shows it: whole when it fits, else its root, "..."
    // and as many of its last parts as fit (at least the file name).
    virtual String GetDisplayName(int index) const;

private:
    String EntryKey(int index) const;

    // Runs `act` on the list's own file, or else on `profile`.
    int InListProfile(TProfile* profile, int (TRecentFileList::*act)(TProfile&));
    int ReadFrom(TProfile& profile);
    int WriteTo(TProfile& profile);

    String section;
    String entryFormat;
    String ownProfile;
    int maxDisplayLength;
    std::vector<String> entries;
};
