// Profiles: option files addressed by numeric item ids, and the base of every
// options class.
//
// The suite never names an option by its INI section and key in code. An
// option is a profile item id, section * 500 + key with the key in 0..499
// (item 13064 is key 64 of section 26). A `TProfile` is an INI file
// (`TIniFile`, with its chain of fallback files) that turns each id into a
// section name and a key name through a `TProfileMap`, and stores an
// enumerated option as the name of its value and a set of flags as the names
// of its members joined by commas.
//
// The one map of the process is a `TProfileMapSubSystem` over the string table
// of the profile-map library (liboptnames.so in the system directory): string
// k (0..499) names key k, string 500 + s names section s, and string 1000 + n
// holds enumeration list n, the names of values 0, 1, 2, ... separated by
// semicolons ("Never;Only_if needed;Always": inside a name a blank and an
// underscore both stand for a blank). The system object creates the map,
// hands it to every profile it opens (`SetMap`) and deletes it after them;
// profiles never own it.
//
// Failures follow the ESP protocol. The map records ESP_UNKNOWN_ENUM_INDEX (no
// such enumeration list), ESP_BAD_ENUM_MAP_STRING (a list text that cannot be
// read), ESP_INVALID_ENUM_VALUE (a value beyond the list) and
// ESP_INVALID_PROFILE_VALUE (a name the list does not hold) in its own status. A profile
// operation that fails in the map takes the map's failure over (so the map is
// clear again), sets its own path as the location and returns 0. An id whose
// section or key has no name fails without a status: the result is 0 and the
// profile is left with a clear status whose location is its path.
#pragma once

#include <type_traits>
#include <vector>

#include "kernel/inifile.h"
#include "kernel/string.h"
#include "kernel/subsystem.h"
#include "kernel/types.h"

// The numbering of the profile items: each section holds this many keys.
constexpr int kProfileKeysPerSection = 500;

// The profile item id of key `key` (0..499) of section `section`.
constexpr int SceProfileItem(int section, int key)
{
    return section * kProfileKeysPerSection + key;
}

// The names of a numbering of profile items. Every operation returns 1 on
// success and 0 on failure (with a status recorded, except for a missing
// section or key name).
class TProfileMap : public virtual ESP {
public:
    TProfileMap(int keyRange, int sectionRange, int enumRange)
        : keyRange(keyRange), sectionRange(sectionRange), enumRange(enumRange)
    {}
    TProfileMap(const TProfileMap&) = default;
    TProfileMap& operator=(const TProfileMap&) = default;

    // Names or numbers of a set, separated by commas, to values. `count`
    // holds the room of `values` on entry and the number stored on return.
    virtual int MapEnum(int list, const char* text, int* values, int& count) = 0;
    // One name (compared without regard to case) to its value.
    virtual int MapEnum(int list, const char* name, int& value) = 0;
    // Values of a set to their names joined by commas (no blanks).
    virtual int MapEnum(int list, int* values, int count, char* buffer, int size) = 0;
    // One value to its name.
    virtual int MapEnum(int list, int value, char* buffer, int size) = 0;

    // The key name of item `id` (key index id % keyRange).
    int MapKey(int id, char* buffer, int size) { return LookupKey(id % keyRange, buffer, size); }
    // The section name of item `id` (section index id / keyRange).
    int MapSection(int id, char* buffer, int size) { return LookupSection(id / keyRange, buffer, size); }

    int KeyRange() const { return keyRange; }
    int SectionRange() const { return sectionRange; }
    int EnumRange() const { return enumRange; }

protected:
    friend class TProfile;

    // The name of key `keyIndex` / section `sectionIndex`; 0, recording
    // nothing, when it has none.
    virtual int LookupKey(int keyIndex, char* buffer, int size) = 0;
    virtual int LookupSection(int sectionIndex, char* buffer, int size) = 0;

    int keyRange;
    int sectionRange;
    int enumRange;  // kept for the numbering; the look-ups do not use it
};

// The map over the string table of a resource library (the profile-map
// library). Nothing is cached: every call reads the strings anew. Failures of
// `Fail(int)` carry the library's file name as location.
class TProfileMapSubSystem : public TProfileMap, public TResourceSubSystem {
public:
    // Loads `libraryPath` as a subsystem library; `subsystemName` null skips
    // the name check (the handshake still runs). A failure stays recorded.
    TProfileMapSubSystem(
        int keyRange, int sectionRange, int enumRange, const char* libraryPath, const char* subsystemName);
    TProfileMapSubSystem(const TProfileMapSubSystem&) = delete;
    TProfileMapSubSystem& operator=(const TProfileMapSubSystem&) = delete;

    using TSubSystem::Fail;

    int MapEnum(int list, const char* text, int* values, int& count) override;
    int MapEnum(int list, const char* name, int& value) override;
    int MapEnum(int list, int* values, int count, char* buffer, int size) override;
    int MapEnum(int list, int value, char* buffer, int size) override;

protected:
    int LookupKey(int keyIndex, char* buffer, int size) override;
    int LookupSection(int sectionIndex, char* buffer, int size) override;

private:
    class TEnumList;
    int LoadEnumList(int list, TEnumList& entries);
    int NameOf(int list, const TEnumList& entries, int value, char* buffer, int size);
    int ValueOf(const TEnumList& entries, const char* name, int& value);
    int LoadName(unsigned int id, char* buffer, int size) const;
};

// An INI file whose options are addressed by item id through a map.
class TProfile : public TIniFile {
public:
    TProfile(const char* name = nullptr, int autoNormalize = 1) : TIniFile(name, autoNormalize) {}
    ~TProfile() override = default;

    // Sets the map (not owned) and returns the previous one.
    TProfileMap* SetMap(TProfileMap* newMap)
    {
        TProfileMap* old = map;
        map = newMap;
        return old;
    }
    TProfileMap* GetMap() const { return map; }

    // The access by section and key names stays available.
    using TIniFile::GetNumber;
    using TIniFile::GetString;
    using TIniFile::WriteNumber;
    using TIniFile::WriteString;

    // The item's value (with the fallback to the parent files); 0 when the id
    // has no names.
    int GetString(int id, char* buffer, int size, const char* def = nullptr);
    // The same, the value whole (a path of any length); the result is its
    // length.
    int GetString(int id, std::string& value, const char* def = nullptr);
    template <class T> int GetNumber(int id, T& value, std::type_identity_t<T> def)
    {
        Names names;
        if (!MapId(id, names))
            return 0;
        return TIniFile::GetNumber(names.section, names.key, value, def);
    }
    int WriteString(int id, const char* value);
    template <class T> int WriteNumber(int id, T value)
    {
        Names names;
        if (!MapId(id, names))
            return 0;
        return TIniFile::WriteNumber(names.section, names.key, value);
    }

    // Reads the item's text and maps it to its value in enumeration list
    // `list`. An empty or missing text returns 0 and leaves `value` as it was.
    int GetENUMString(int id, int list, int& value);
    // Writes the name of `value` in list `list` as the item's text.
    int WriteENUMString(int id, int list, int value);

    // The map's operations; a failure is taken over. 0 without a map.
    int MapEnum(int list, const char* text, int* values, int& count);
    int MapEnum(int list, const char* name, int& value);
    int MapEnum(int list, int* values, int count, char* buffer, int size);
    int MapEnum(int list, int value, char* buffer, int size);
    // The INI name of profile section `sectionIndex`.
    int LookupSection(int sectionIndex, char* buffer, int size);

private:
    // The section and key names of an id, each at most 255 characters.
    struct Names {
        char section[256];
        char key[256];
    };
    int MapId(int id, Names& names);
    // Takes the map's failure (possibly none) over and sets the path as
    // location; returns 0.
    int MapFailure();

    TProfileMap* map = nullptr;
};

// The enumeration lists of the profile map (string 1000 + n of the
// profile-map library): what the names of each list stand for.
enum TEnumListId {
    ENUMLIST_FLAG = 0,
    ENUMLIST_NYP = 1,
    ENUMLIST_INCDELIM = 2,
    ENUMLIST_CONDSTYLE = 3,
    ENUMLIST_PATHFORMAT = 4,
    ENUMLIST_COMMENTKINDS = 5,   // a set
    ENUMLIST_DOCFILTERS = 6,     // a set
    ENUMLIST_STAGES = 7,         // a set
    ENUMLIST_VERSIONSTATUS = 8,  // a set
    ENUMLIST_EXISTACTION = 9,
    ENUMLIST_NOEXISTACTION = 10,
    ENUMLIST_STAGE = 11,
    ENUMLIST_COMMENTMODE = 12,
    ENUMLIST_REVISIONMODE = 13,
    ENUMLIST_ACCESS = 14,
    ENUMLIST_FNTYPE = 15,
    ENUMLIST_INCDELIMSTYLE = 16,
    ENUMLIST_ERRORLEVEL = 17,
    ENUMLIST_INFOLEVEL = 18,
    ENUMLIST_WARNINGLEVEL = 19,
    ENUMLIST_LISTVIEWMODE = 20,
    ENUMLIST_INCSTYLE = 21,
    ENUMLIST_GUARDSTYLE = 22,
    ENUMLIST_PROCESSINGSTYLE = 23,
    ENUMLIST_GENFILENAMESTYLE = 24,
    ENUMLIST_NODESIZE = 25
};

// One stored field of an options class, as `TAbsOptions::LoadItems` and
// `SaveItems` read and write it: the item key in the class's section, how the
// field is stored, and the field itself. An enumerated field (a flag, a
// No/Yes/Prompt setting, a level) is stored as one word of enumeration list
// `list`; a text as the profile string as it is; a number in decimal; a set
// of flags as the words of list `list` of the flags that are set
// (`SaveEnumSet`/`LoadEnumSet`); a character field as a text cut to its room.
//
// Most classes follow the general pattern: a missing item keeps the field's
// value. The few items that differ say so with rules:
//     TOptionItem::TextItem(35, StdInclude).EmptyAs("*none")
//     TOptionItem::CharsItem(20, HeaderExt, sizeof HeaderExt).With(TOptionItem::IgnoreResult)
class TOptionItem {
public:
    enum Kind { Enum, Text, Number, Set, Chars };

    // Rules by which an item departs from the general pattern.
    enum Rule : unsigned {
        // A text missing from the whole profile chain (or empty) reads as the
        // empty text instead of keeping the field's value.
        AbsentIsEmpty = 1,
        // The results of reading and writing the item are not looked at.
        IgnoreResult = 2,
        // The item is read but never written.
        LoadOnly = 4
    };

    // A field of any integer or enumeration type.
    template <class T> static TOptionItem EnumItem(int key, int list, T& field)
    {
        return TOptionItem(key, Enum, list, &field, &GetAs<T>, &SetAs<T>);
    }
    template <class T> static TOptionItem NumberItem(int key, T& field)
    {
        return TOptionItem(key, Number, -1, &field, &GetAs<T>, &SetAs<T>);
    }
    static TOptionItem TextItem(int key, String& field) { return TOptionItem(key, Text, -1, &field, nullptr, nullptr); }
    // `count` flags (each 0 or 1) stored as a set of words of list `list`.
    static TOptionItem SetItem(int key, int list, LONG32* flags, int count)
    {
        TOptionItem item(key, Set, list, flags, nullptr, nullptr);
        item.size = count;
        return item;
    }
    // A NUL-terminated text in a buffer of `size` bytes (at most size - 1
    // characters); a missing item reads as empty.
    static TOptionItem CharsItem(int key, char* buffer, int size)
    {
        TOptionItem item(key, Chars, -1, buffer, nullptr, nullptr);
        item.size = size;
        item.rules = AbsentIsEmpty;
        return item;
    }
    // `size` characters without a terminator: a read copies the characters
    // of the text (cut to `size`) over the first positions and leaves the
    // rest as it was; a missing or empty item changes nothing.
    static TOptionItem FixedCharsItem(int key, char* field, int size)
    {
        TOptionItem item(key, Chars, -1, field, nullptr, nullptr);
        item.size = -size;
        return item;
    }

    // The item with further rules.
    TOptionItem With(unsigned moreRules) const
    {
        TOptionItem item(*this);
        item.rules |= moreRules;
        return item;
    }
    // A text item that is stored as `word` when it is empty, and reads `word`
    // back as the empty text.
    TOptionItem EmptyAs(const char* word) const
    {
        TOptionItem item(*this);
        item.emptyWord = word;
        return item;
    }

    int Key() const { return key; }
    Kind GetKind() const { return kind; }
    int List() const { return list; }
    int Has(Rule rule) const { return (rules & rule) != 0; }
    const char* EmptyWord() const { return emptyWord; }
    LONG32 GetValue() const { return get(field); }
    void SetValue(LONG32 value) const { set(field, value); }
    String& TextField() const { return *static_cast<String*>(field); }
    LONG32* SetField() const { return static_cast<LONG32*>(field); }
    int SetCount() const { return size; }
    char* CharsField() const { return static_cast<char*>(field); }
    // The room of a character field; `IsTerminated` tells whether it keeps
    // a terminator in that room.
    int CharsSize() const { return size < 0 ? -size : size; }
    int IsTerminated() const { return size > 0; }

private:
    using Getter = LONG32 (*)(const void*);
    using Setter = void (*)(void*, LONG32);
    TOptionItem(int key, Kind kind, int list, void* field, Getter get, Setter set)
        : key(key), kind(kind), list(list), field(field), get(get), set(set)
    {}
    template <class T> static LONG32 GetAs(const void* field)
    {
        return static_cast<LONG32>(*static_cast<const T*>(field));
    }
    template <class T> static void SetAs(void* field, LONG32 value) { *static_cast<T*>(field) = static_cast<T>(value); }

    int key;
    Kind kind;
    int list;
    void* field;
    Getter get;
    Setter set;
    int size = 0;  // flags of a set; room of a character field (negative: no terminator)
    unsigned rules = 0;
    const char* emptyWord = nullptr;
};

// The base of every options class: an options object resets itself to its
// defaults, loads itself from a profile and saves itself to one, by item id.
class TAbsOptions {
public:
    TAbsOptions() = default;
    TAbsOptions(const TAbsOptions&) = default;
    TAbsOptions& operator=(const TAbsOptions&) = default;
    virtual ~TAbsOptions() = default;

    virtual int Load(TProfile* profile) = 0;
    virtual void Reset() = 0;
    virtual int Save(TProfile* profile) = 0;

    // The item id of key `item` in the options' section.
    int MakePI(int item) const { return SceProfileItem(section, item); }

    // Writes `count` flags as a set: the values i + 1 of the flags that are
    // set (0 when none is), by their names in list `list`.
    int SaveEnumSet(TProfile* profile, int id, int list, int* flags, int count);
    // Reads such a set back; a missing or empty item leaves the flags as they
    // were.
    int LoadEnumSet(TProfile* profile, int id, int list, int* flags, int count);

    // Reads the items in the order given (the caller resets first). An item
    // that is found sets its field; a missing one keeps the field's value
    // (unless its rules say otherwise), and a number is read with that value
    // as its default. A read that leaves a failure in the profile answers 0
    // at once, the following fields keeping their values (an item with
    // `IgnoreResult` never stops the load). A text is read into 256 bytes, so
    // at most 255 characters. Answers the result of the last read when the
    // last item is a number (0 when its id has no names), else 1.
    int LoadItems(TProfile* profile, const std::vector<TOptionItem>& items);
    // Writes the items in the order given, leaving out `LoadOnly` items; the
    // first failed write of an item without `IgnoreResult` answers 0 and
    // leaves the following items unwritten.
    int SaveItems(TProfile* profile, const std::vector<TOptionItem>& items);

    // The item key under which every options class keeps `saveSettings`.
    static constexpr int SaveSettingsKey = 64;

    // Non-zero when confirming the options' sheet saves them (the sheet's
    // save-settings box, stored as item MakePI(SaveSettingsKey)).
    int saveSettings = 1;
    // The options' profile section; -1 until the derived class sets it.
    int section = -1;
};

// The base of an options class whose stored fields are all named by its
// items: `Load` resets, then reads the items (`LoadItems`, with what it
// answers); `Save` writes them (`SaveItems`).
class TItemOptions : public TAbsOptions {
public:
    int Load(TProfile* profile) override;
    int Save(TProfile* profile) override;

protected:
    // The stored items, in the order they are read and written.
    virtual std::vector<TOptionItem> Items() = 0;
};
