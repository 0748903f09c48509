// The user's list of extra help files.
//
// Each entry is a description and a file name, kept as one text
// "description=file" in a `TArgv`. Descriptions are unique (compared byte for
// byte): adding one that exists replaces its file. The list is stored as the
// keys of one INI section (profile section 15): key = description, value =
// file. The save flag of the base is kept (default 1) but not stored.
#pragma once

#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

class THelpConfigOptions : public TAbsOptions {
public:
    enum { Section = 15 };

    THelpConfigOptions();
    THelpConfigOptions(const THelpConfigOptions& other);
    THelpConfigOptions& operator=(const THelpConfigOptions& other);
    ~THelpConfigOptions() override;

    // Resets, then adds every key of the section whose value is not empty.
    // 0 when the profile map names no such section (the profile's failure).
    int Load(TProfile* profile) override;
    // Empties the list; the save flag becomes 1.
    void Reset() override;
    // Writes one key per entry and removes the keys of entries that are gone
    // (the section keeps its place in the file); the first failed write
    // answers 0.
    int Save(TProfile* profile) override;

    // Replaces the entry of `description` or appends one.
    void AddHelpfile(const char* description, const char* file);
    // Removes entry `i`; 0 when there is none.
    int RemoveHelpfile(int i);
    // The index of the first entry with that description; -1 when none.
    int FindDesc(const char* description) const;
    int GetNumHelpfiles() const { return helpfiles.Argc(); }
    // Entry i up to its first "=" and after it; empty for an index outside
    // the list.
    String GetDescription(int i) const;
    String GetFile(int i) const;

private:
    int GetSection(TProfile* profile, char* buffer, int size) const;

    TArgv helpfiles{10, 5};
};
