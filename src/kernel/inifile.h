// INI files: the suite's access to one settings file.
//
// A `TIniFile` is the path of one INI file (a `TPathname`) and an optional
// parent, the fallback file: a key missing from this file is read from the
// parent, and so on up the chain (the system object chains the project, user,
// system and defaults files this way). A key present with an empty value is
// not missing: it hides the parent's value. Writes always go to this file.
//
// Nothing is kept in memory: every call reads or rewrites the file through the
// private-profile layer (platform/profileapi.h), so names match without regard
// to case, values are trimmed and lose one pair of enclosing quotes, and every
// write replaces the file atomically (or, while a `TProfileBatch` of that
// layer holds the file, changes the held text). A name without a directory names a file
// in the per-user folder (`SceGetUserDir`), which a write creates when needed.
//
// Failures follow the ESP protocol: number reads that cannot be parsed record
// status ESP_INVALID_PROFILE_VALUE with the value text, writes that fail record
// status ESP_WRITE_ERROR with the file's path; both return 0. Reads of strings,
// histories and key names never fail: a missing file or section reads as empty
// (or the default).
//
// The design's `long`/`unsigned long` number forms are 32 bits wide, the same
// types as `int`/`unsigned` here (LONG32/ULONG32), so they have one overload.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kernel/pathname.h"
#include "kernel/types.h"
#include "kernel/vectors.h"

class TIniFile : public TPathname {
public:
    // An empty text: the default of number reads.
    static const char szNull[];

    // The file `name`, or "win.ini" when null; no parent.
    TIniFile(const char* name = nullptr, int autoNormalize = 1);
    // The parent is not touched.
    virtual ~TIniFile();

    // The parent (fallback) file; not owned, may be null.
    void DefIniFile(TIniFile* parentFile) { parent = parentFile; }
    TIniFile* DefIniFile() const { return parent; }

    // The path that the profile layer reads and writes: a bare name is placed
    // in the per-user folder, any other path is used as it is.
    String ProfilePath(int createFolder = 0) const;

    // The value of the key from this file or, when missing here, from the
    // parent chain; `def` (null: empty) when no file of the chain has it. At
    // most size - 1 characters and a NUL are stored; the result is the count.
    // With a null section or key, the section names or the key names of this
    // file as a NUL-separated list ended by a further NUL.
    int GetString(const char* section, const char* key, char* buffer, int size, const char* def = nullptr);
    // The same for one key, the value stored whole in `value`; 1 when a file
    // of the chain has the key, else 0 with `value` the default.
    int GetString(const char* section, const char* key, std::string& value, const char* def = nullptr);

    // Reads a number (optional sign; 0b, 0o, 0d, 0x prefixes; text after the
    // number ignored). An empty or missing value stores `def` and succeeds;
    // text that is no number in the type's range records status
    // ESP_INVALID_PROFILE_VALUE and leaves `value` unchanged.
    int GetNumber(const char* section, const char* key, short& value, short def);
    int GetNumber(const char* section, const char* key, unsigned short& value, unsigned short def);
    int GetNumber(const char* section, const char* key, LONG32& value, LONG32 def);
    int GetNumber(const char* section, const char* key, ULONG32& value, ULONG32 def);

    // Appends the history list `name` (section "@name", keys "0", "1", ...)
    // to `list` in stored order, up to the first missing or empty entry.
    int GetHistory(const char* name, TArgv& list);

    // Offers the key names of `section` from this file and then each parent to
    // the list's `Add`; unless `allowDuplicates`, a name equal (ignoring case)
    // to an entry already in the list is skipped. 0 for a null list.
    int GetSectionKeywords(const char* section, TArgv* list, int allowDuplicates = 0);
    int GetSectionKeywords(const char* section, TArgv& list) { return GetSectionKeywords(section, &list, 0); }

    // Writes the value (trimmed; a value that begins with a quote is enclosed
    // in double quotes so that it reads back unchanged). A null value removes
    // the key, a null key the whole section; all three null has nothing to
    // flush. 1 on success; a failed write or removal records status
    // ESP_WRITE_ERROR.
    int WriteString(const char* section, const char* key, const char* value);

    // Replaces the keys of the section with `entries` (key and value pairs,
    // each value stored as WriteString stores it) in one write, however many
    // they are. 1 on success; a failed write records ESP_WRITE_ERROR.
    int WriteSection(const char* section, const std::vector<std::pair<std::string, std::string>>& entries);

    // WriteString of the decimal text of the value.
    int WriteNumber(const char* section, const char* key, short value);
    int WriteNumber(const char* section, const char* key, unsigned short value);
    int WriteNumber(const char* section, const char* key, LONG32 value);
    int WriteNumber(const char* section, const char* key, ULONG32 value);

    // Replaces the history list `name` with the entries of `list`.
    int WriteHistory(const char* name, TArgv& list);

private:
    int FailWrite(const String& path);
    template <class T> int ReadNumber(const char* section, const char* key, T& value, T def);

    TIniFile* parent = nullptr;
};
