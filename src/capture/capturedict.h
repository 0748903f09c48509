// Capture dictionaries: what a name that is not a C++ keyword stands for.
//
// The scanner asks a dictionary for the kind of each such name: a type, a
// modifier, a macro to extract or to ignore, a framework macro, a scope
// macro... The kinds are token codes of capture/tokens.h, stored in the INI
// files under their 38 names ("TypeMacro", "Ignore", ...).
//
// - `TAbsCaptureDict`: the interface, and the conversion between kind names
//   and token codes.
// - `TCaptureDictTable`: the words of one INI section ("CaptureDictionary"
//   unless another is named), one key per word ("0=Foo,TypeMacro", keys
//   numbered from 0).
// - `TCaptureDict`: the system, user and project tables together; the project
//   answers before the user and the user before the system.
//
// Reading a section never fails (a missing file or section reads as empty);
// a failed write leaves its ESP status in the INI file object. One thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class TIniFile;
class TSystem;

class TAbsCaptureDict {
public:
    TAbsCaptureDict() = default;
    TAbsCaptureDict(const TAbsCaptureDict&) = default;
    TAbsCaptureDict& operator=(const TAbsCaptureDict&) = default;
    virtual ~TAbsCaptureDict() = default;

    virtual void Add(const char* word, int kind);
    // 1 in the base.
    virtual int Delete(const char* word);
    // 0 in the base.
    virtual int Load(TIniFile* file, const char* section);
    // The token kind of the word, 0 when unknown.
    virtual int Lookup(const char* word) = 0;
    virtual int Save(TIniFile* file, const char* section);
    // Forgets every word.
    virtual void Flush();
    // Iteration over the words; null after the last (and in the base).
    virtual const char* GetFirst();
    virtual const char* GetNext();

    // The token code of a kind name (exact spelling), -1 when unknown.
    static int CnvToken(const char* name);
    // The kind name of a token code, null when the code is no kind.
    static const char* CnvToken(int kind);
    // 38.
    static int GetNumTokens();
    // The kind name at `index`, null out of range.
    static const char* GetTokenByInd(int index);
};

class TCaptureDictTable : public TAbsCaptureDict {
public:
    // The section read and written when none is named.
    static constexpr const char* DefaultSection = "CaptureDictionary";

    // A table over `section` (the default when null) of `file`, loaded at
    // once when a file is given. The file is borrowed. With `fallbacks` the
    // section's keys are read from the file and every file behind it (the
    // system table sees the installed defaults behind the site's profile).
    explicit TCaptureDictTable(TIniFile* file = nullptr, const char* section = nullptr, int fallbacks = 0);
    TCaptureDictTable(const TCaptureDictTable&) = default;
    TCaptureDictTable& operator=(const TCaptureDictTable&) = default;
    ~TCaptureDictTable() override;

    // Enters the word, or gives a present word the new kind.
    void Add(const char* word, int kind) override;
    // 1 when the word was there.
    int Delete(const char* word) override;
    // Replaces the words with those of the section. A given file or section
    // replaces the remembered one; 0 when no file is known. A value is a
    // word, a comma and a kind name; one that does not split at the comma
    // into exactly two parts is skipped.
    int Load(TIniFile* file, const char* section) override;
    // Case-sensitive.
    int Lookup(const char* word) override;
    // Rewrites the section: one key per word of a known kind, in the table's
    // order. A given file or section replaces the remembered one; 0 when no
    // file is known or a write fails.
    int Save(TIniFile* file, const char* section) override;
    void Flush() override;
    const char* GetFirst() override;
    const char* GetNext() override;

    int Count() const { return static_cast<int>(words.size()); }
    TIniFile* File() const { return file; }
    const char* Section() const { return section.c_str(); }

private:
    void Remember(TIniFile* newFile, const char* newSection);

    TIniFile* file = nullptr;
    std::string section;
    int fallbacks = 0;
    // The words in the order they were entered, and each word's place.
    std::vector<std::pair<std::string, int>> words;
    std::map<std::string, size_t> places;
    size_t cursor = 0;
};

class TCaptureDict : public TAbsCaptureDict {
public:
    // With a system object: the system table over the system profile and the
    // user table over the user profile (both in the default section), the
    // project table over `projectFile`, else the system's project profile,
    // in `section`. Without one: system and user tables over no file, the
    // project table over `projectFile` and `section`.
    TCaptureDict(TSystem* system, TIniFile* projectFile, const char* section);
    TCaptureDict(const TCaptureDict& other);
    TCaptureDict& operator=(const TCaptureDict& other);
    ~TCaptureDict() override;

    TAbsCaptureDict* GetSystemDict() { return systemDict.get(); }
    TAbsCaptureDict* GetUserDict() { return userDict.get(); }
    TAbsCaptureDict* GetProjectDict() { return projectDict.get(); }

    // The first non-zero answer of the project, user and system tables.
    int Lookup(const char* name) override;
    // Loads every table (system and user from their own file and section,
    // the project from the given ones); 1 only when every table succeeded.
    int Load(TIniFile* file, const char* section) override;
    // The same pattern with `Save`.
    int Save(TIniFile* file, const char* section) override;

private:
    std::vector<TCaptureDictTable*> Tables() const;

    std::unique_ptr<TCaptureDictTable> systemDict;
    std::unique_ptr<TCaptureDictTable> userDict;
    std::unique_ptr<TCaptureDictTable> projectDict;
};
