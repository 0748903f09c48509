// The file list of a fleet intake project, without any window: which header
// and source files the project holds, in which order, where their icons sit,
// and how the list is kept in the project file (".zcp").
//
// Every entry is a full, normalised path of an existing header or source
// file (`capture/sourcetypes.h`), listed once; paths compare byte for byte,
// as the file system does. The project file keeps the list in profile
// section 33: the count at item 16573 (key 73), the entries under the keys
// "0", "1", ... as class-reference texts "+<full path>@<type>", with
// ";<x>,<y>" after them only when icon positions are kept. Reading ignores
// the mark and the type (the type comes from the extension again) and keeps
// a position only when both numbers are given.
//
// A path that such an entry cannot carry is refused when added: one holding
// '@', TAB or ';' before a digit (it would read back as a type or a
// position), beginning with a blank, or longer than an entry may be.
//
// Failures follow the ESP protocol. One thread.
#pragma once

#include <string>
#include <vector>

#include "capture/sourcetypes.h"
#include "kernel/esp.h"

class TProfile;

struct TFIProjectEntry {
    std::string path;  // full and normalised
    TFISourceType type = TFISourceType::Header;
    int posX = -1;  // -1: no icon position
    int posY = -1;
};

class TFIProject : public virtual ESP {
public:
    // Where the list lives in the project file.
    enum { FileListSection = 33, FileCountKey = 73 };

    // What `Add` did with a path.
    enum class AddResult {
        Added,
        Listed,     // the path was listed already: nothing changed
        Refused,    // an entry cannot carry the path
        WrongType,  // neither a header nor a source
        Missing,    // no such file
        Failed,     // no full path could be formed: the failure is held
    };

    // Adds `path` (made full; relative to the current directory) at the
    // end, with an icon position when both numbers are given.
    AddResult Add(const char* path, int posX = -1, int posY = -1);
    // The index of the entry of `path` (made full), or -1.
    int Find(const char* path) const;
    void Remove(int index);
    // Moves an entry's icon.
    void SetPosition(int index, int posX, int posY);
    void Clear();

    int Count() const { return static_cast<int>(entries.size()); }
    const TFIProjectEntry& Entry(int index) const { return entries[static_cast<size_t>(index)]; }

    // Set by every change, cleared by `Save`, `Load` and `MarkClean`.
    bool IsDirty() const { return dirty; }
    void MarkDirty() { dirty = true; }
    void MarkClean() { dirty = false; }

    // Replaces the stored list with this one (icon positions only with
    // `withPositions`). 0 with the profile's failure.
    int Save(TProfile& profile, bool withPositions);
    // Adds the entries stored in the profile to this list; those that could
    // not be added are counted in `notAdded`, the first one's text kept in
    // `firstNotAdded`. 0 only when the list could not be read at all.
    int Load(TProfile& profile, int& notAdded, std::string& firstNotAdded);

    // 1 when the full path `path` reads back whole from a stored entry.
    static int EntryCarries(const char* path);
    // The stored text of an entry: "+<path>@<type>" and ";<x>,<y>".
    static std::string EntryText(const TFIProjectEntry& entry, bool withPositions);

private:
    // `path` made full and normalised into `full`; false with the failure.
    bool FullPath(const char* path, std::string& full);

    std::vector<TFIProjectEntry> entries;
    bool dirty = false;
};

// The name of a new project in `folder`: "Project<N>.zcp" with the smallest
// N from 1 such that neither "Project<N>.zcp" nor "Project<N>.log" exists
// there (the log of an older project keeps its number taken).
std::string FINewProjectPath(const std::string& folder);
