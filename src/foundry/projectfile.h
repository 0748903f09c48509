// The project file of the class foundry (".zpj"): an INI file read and
// written through a `TProfile` whose map is the one every program shares and
// whose fallback is the user profile.
//
// The file holds the class list (item 5073 counts the entries of the class
// list section, one class reference text per key "0", "1", ...), the
// identity of the database the project belongs to (item 4638) and the layout
// of the project window's list (items 4642 to 4646, written by the list view
// itself). `TProjectFile` owns the profile and knows those items; the rules
// that decide what a project window does with what it reads (the identity
// check, the count of classes that could not be loaded) are plain functions
// here so that they are tested without a window.
//
// Failures follow the ESP protocol: a failed read or write leaves its status
// in the profile (`Profile()`), with the project path as location.
#pragma once

#include <functional>

#include "kernel/profile.h"
#include "kernel/string.h"

class TClassRefList;
class TDbAlias;
class TSystem;

class TProjectFile {
public:
    // The items of the file (section * 500 + key).
    enum {
        ItemClassCount = 5073,
        ItemCompatibleDatabase = 4638,
        ItemColumnWidths = 4643,
        ViewSection = 9,
        IdentityRoom = 256,
        ColumnWidthsRoom = 256,
    };

    TProjectFile() = default;
    TProjectFile(const TProjectFile&) = delete;
    TProjectFile& operator=(const TProjectFile&) = delete;

    // Points the profile at `path` (null or empty: an untitled project), with
    // the system's profile map and its user profile as the fallback.
    void Attach(TSystem* system, const char* path);
    // Changes the path only (Save As).
    void SetPath(const char* path);
    const char* GetPath() const { return path.c_str(); }
    int HasPath() const { return !path.IsNull(); }
    TProfile& Profile() { return profile; }

    // The class list as stored; a missing count is an empty list. 0 on a
    // failure (in the profile), the entries read so far staying in `list`.
    int ReadClassList(TClassRefList& list);
    // The stored identity of the project's database; empty when none.
    int ReadCompatibleDatabase(String& identity);
    // The number of stored column widths (fields of item 4643); 0 when none.
    int StoredColumnCount();
    // Writes the class list, then the identity, then flushes the file; stops
    // at the first failure (left in the profile).
    int WriteClassList(TClassRefList& list);
    int WriteCompatibleDatabase(const char* identity);
    int Flush();
    // One save of the project: the class list, what `view` writes (the list
    // layout; may be empty) and the identity go into the file's text held in
    // memory, which then replaces the file at once. A crash at any moment
    // leaves the old file or the new one; a failure leaves the old one, with
    // its status in the profile.
    int Save(TClassRefList& list, const char* identity, const std::function<int(TProfile&)>& view);
    // 1 when the file exists and may not be written.
    int IsReadOnly() const;

private:
    TProfile profile;
    String path;
};

// The identity of a database alias as projects store it: the alias name,
// then "(" directory ")" when the alias has a database directory.
String ProjectDatabaseIdentity(const TDbAlias& alias);

// What opening a project does about the database it was stored with.
enum class TIdentityCheck {
    Same,          // the stored identity is the active one (letter case aside)
    Incompatible,  // another one is stored: warn before going on
    TakeOver,      // none is stored: the project silently takes the active one
};
TIdentityCheck CheckProjectIdentity(const char* stored, const char* active);

// The diagnostic of the incompatibility warning (both identities), from the
// system's user-interface string (null: the built-in text).
String IncompatibleDatabaseText(TSystem* system, const char* stored, const char* active);

// The information shown after loading when `failed` classes of the list could
// not be read from the repository.
String FailedItemsText(int failed);

// The file name of a project path without its folder, as window titles and
// questions show it.
String ProjectFileTitle(const char* path);

// Gives `path` the project extension ".zpj" when it has none.
String WithProjectExtension(TSystem* system, const char* path);
