// Build tags: the tag field of a repository row and the process-wide
// database of named tag expressions.
//
// A `TBuildTag` is the 16-byte `szBuildTag` field: character 0 is the style,
// the digit "0" plus the bits 1 (lookup: the text names a definition of the
// database), 2 (ifdef: the text is a symbol) and 4 (invert); characters 1 to
// 15 hold the text, at most 14 characters, NUL-terminated and NUL-padded. A
// NUL style means no tag. A tag is set when its style is a digit "0" to "7"
// and its text is not empty.
//
// `TBuildTagDatabase` holds name = expression definitions read from the
// build-tag data files; the first definition of a name stays. There is one
// database per process, reached through `GetSafeInstance` (which creates and
// loads it on first use) and replaced or cleared through `SetInstance`; the
// system object clears it when it is destroyed. This unit holds the field,
// the singleton and the loading of the data files; the compilation of tag
// expressions belongs to the C++ generator.
#pragma once

#include <map>
#include <string>

#include "kernel/esp.h"
#include "kernel/string.h"

class TArgv;
class TPathname;
class TSystem;

class TBuildTag {
public:
    enum { StyleLookup = 1, StyleIfdef = 2, StyleInvert = 4 };
    enum { FieldSize = 16 };

    TBuildTag() { Clear(); }
    // A copy of a raw field (null: no tag).
    TBuildTag(const char* field) { Set(field); }
    TBuildTag(const TBuildTag& other) = default;
    TBuildTag& operator=(const TBuildTag& other) = default;

    operator const char*() const { return field; }

    void Clear();
    int IsClear() const { return field[0] == '\0'; }
    int IsSet() const { return IsSet(field); }
    // 1 when `field` is not null, its style is a digit "0" to "7" and its
    // text is not empty.
    static int IsSet(const char* field);

    char GetStyle() const { return field[0]; }
    void SetStyle(char style) { field[0] = style; }
    // The text after the style character.
    const char* GetValue() const { return field + 1; }
    // The room of the text, its terminator included.
    static int GetValueSize() { return FieldSize - 1; }

    // Copies at most 15 characters of a raw field and pads with NULs.
    void Set(const char* field);
    // The style and at most 14 characters of text.
    void Set(char style, const char* text);
    // The text, keeping the style bits and making the style a digit.
    void SetValue(const char* text);

    int IsLookup() const { return Bit(StyleLookup); }
    int IsIfdef() const { return Bit(StyleIfdef); }
    int IsInvert() const { return Bit(StyleInvert); }
    void SetLookup(int on) { SetBit(StyleLookup, on); }
    void SetIfdef(int on) { SetBit(StyleIfdef, on); }
    void SetInvert(int on) { SetBit(StyleInvert, on); }
    void ToggleInvert() { SetInvert(!IsInvert()); }

private:
    static int IsValidStyle(char style) { return style == '\0' || (style >= '0' && style <= '7'); }
    int Bit(int bit) const { return IsValidStyle(field[0]) && field[0] != '\0' && ((field[0] - '0') & bit) ? 1 : 0; }
    void SetBit(int bit, int on);

    char field[FieldSize];
};

class TBuildTagDatabase : public virtual ESP {
public:
    // Status codes.
    enum { StatusBadData = 3034, StatusLookupFailed = 3036 };

    // Empty definitions over `system` (not owned; may be null).
    explicit TBuildTagDatabase(TSystem* system);
    TBuildTagDatabase(const TBuildTagDatabase&) = default;
    TBuildTagDatabase& operator=(const TBuildTagDatabase&) = default;
    ~TBuildTagDatabase() override;

    // The current instance, or null.
    static TBuildTagDatabase* GetInstance();
    // Deletes the current instance when it is owned, then installs `database`
    // (may be null) with its ownership flag.
    static void SetInstance(TBuildTagDatabase* database, int owned);
    // The current instance; on first use a new one, owned, which is loaded
    // from the tag data files when `system` is given (a file that fails is
    // shown as information through `system`; with `reportAndContinue` 0 the
    // loading stops there).
    static TBuildTagDatabase* GetSafeInstance(TSystem* system, int reportAndContinue);

    // Loads the files of `GetBuildTagFileList` in order. A failing file is
    // shown as information and skipped with `reportAndContinue`; else the
    // failure is kept and the answer is 0.
    int LoadBuildTagData(int reportAndContinue);
    // The expression of the definition `name`, or null.
    const char* Lookup(const char* name) const;
    // Calls `callback` for each definition in name order until it answers 0.
    void EnumBuildTags(int (*callback)(const char* name, const char* expression, void* data), void* data) const;
    int GetNumBuildTags() const { return static_cast<int>(definitions.size()); }

protected:
    // The files named by the keys "BuildTagData0" .. "BuildTagData9" of the
    // section "Options" (project profile, else user profile) found along the
    // search path, then "ZrvnTags.dat" of the common directory. A listed file
    // that is not found is shown as information (status 52) and skipped.
    int GetBuildTagFileList(TArgv& list);
    // Searches `file` along the search path: $ZORVANE, the system directory,
    // the common directory, the per-user folder, $PATH and the current
    // directory. The failure stays in `file`.
    int SearchFile(TPathname& file);
    // Adds a definition unless the name exists; 1.
    int Add(const char* name, const char* expression);

private:
    int LoadFile(const char* file);

    // Ordered by plain byte comparison of the names.
    std::map<std::string, std::string> definitions;
    TSystem* system;
};
