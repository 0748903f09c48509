/*
 * Moves the fields of options objects to and from an INI file, where sections, keys and enumerated
 * values are names but the code knows only numbers. `LoadItems` and `SaveItems` walk a list of
 * items in order, make a profile id of each key and call the profile, which asks its map for the
 * section and key names before it goes to `TIniFile`. The map reads its names from a string table
 * on each call. A failure travels the other way: the map records it, the profile takes it over,
 * and the loops over the items look at the profile's status to tell a failed read from a missing
 * item. An id can be resolved only after `SetMap` has supplied a map.
 */
#include "kernel/profile.h"

#include "kernel/ascii.h"


#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/dxtoken.h"
#include "kernel/vectors.h"
#include "platform/textcopy.h"

namespace {

// Every name and list text is read into 256 characters.
constexpr int kNameSize = 256;

}  // namespace

// ---- TProfileMapSubSystem

// The entries of one enumeration list; entry i names value i.
class TProfileMapSubSystem::TEnumList : public TArgv {};

TProfileMapSubSystem::TProfileMapSubSystem(
    int keyRange, int sectionRange, int enumRange, const char* libraryPath, const char* subsystemName)
    : TProfileMap(keyRange, sectionRange, enumRange), TResourceSubSystem(libraryPath, subsystemName)
{}

// The string table is one run of ids: the keys first, the section names from `keyRange`, the
// enumeration lists from `keyRange + sectionRange`. With ranges of 500 each, section 26 is string
// 526 and list 4 is string 1004. The callers check their index, as an id alone does not show which
// part it belongs to.
int TProfileMapSubSystem::LoadName(unsigned int id, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    // An empty string counts as no name, just like a missing one.
    return LoadStringA(id, buffer, size) > 0 ? 1 : 0;
}

int TProfileMapSubSystem::LookupKey(int keyIndex, char* buffer, int size)
{
    // A negative id gives a negative index; it must not wrap to a string of
    // another range.
    if (keyIndex < 0 || keyIndex >= keyRange)
        return 0;
    return LoadName(static_cast<unsigned>(keyIndex), buffer, size);
}

int TProfileMapSubSystem::LookupSection(int sectionIndex, char* buffer, int size)
{
    // An index beyond the section names would read an enumeration list.
    if (sectionIndex < 0 || sectionIndex >= sectionRange)
        return 0;
    return LoadName(static_cast<unsigned>(keyRange + sectionIndex), buffer, size);
}

// Fills `entries` so that the position of a name is its value. A missing list and a text that
// cannot be split record different statuses.
int TProfileMapSubSystem::LoadEnumList(int list, TEnumList& entries)
{
    char text[kNameSize];
    if (list < 0 || !LoadName(static_cast<unsigned>(keyRange + sectionRange + list), text, sizeof text)) {
        Fail(ESP_UNKNOWN_ENUM_INDEX);
        DiagMsg(std::to_string(list).c_str());
        return 0;
    }
    // Semicolons separate the names and a blank inside a name is kept as an
    // underscore, so that the argument parser splits at the semicolons only.
    bool underscores = false;
    // The text "Never;Only_if needed;Always" becomes "Never Only_if_needed Always" here, which the
    // parser splits into three entries.
    for (char* p = text; *p; ++p) {
        if (*p == ';') {
            *p = ' ';
        } else if (*p == ' ') {
            *p = '_';
            underscores = true;
        } else if (*p == '_') {
            underscores = true;
        }
    }
    if (!entries.Parse(text))
        return Fail(ESP_BAD_ENUM_MAP_STRING);
    // Blanks can come back only after the split; restored earlier, they would cut "Only if needed"
    // into three entries. Each replacement keeps the length, so the entries are changed in place.
    if (underscores) {
        for (int i = 0; i < entries.Argc(); ++i)
            for (char* p = entries[i]; *p; ++p)
                if (*p == '_')
                    *p = ' ';
    }
    return 1;
}

// A value is valid from 0 to one less than the number of entries. `list` serves only the
// diagnostic text.
int TProfileMapSubSystem::NameOf(int list, const TEnumList& entries, int value, char* buffer, int size)
{
    if (value < 0 || value >= entries.Argc()) {
        Fail(ESP_INVALID_ENUM_VALUE);
        DiagMsg(("nEnumIndex=" + std::to_string(list) + "; nEnumValue=" + std::to_string(value)).c_str());
        return 0;
    }
    SceCopyCut(buffer, size, entries[value]);
    return 1;
}

// The first matching entry wins when a list holds a name twice. `value` is written only on a
// match, so callers keep their old value on failure.
int TProfileMapSubSystem::ValueOf(const TEnumList& entries, const char* name, int& value)
{
    for (int i = 0; i < entries.Argc(); ++i) {
        if (SceAsciiCompareNoCase(entries[i], name) == 0) {
            value = i;
            return 1;
        }
    }
    Fail(ESP_INVALID_PROFILE_VALUE);
    DiagMsg(name);
    return 0;
}

int TProfileMapSubSystem::MapEnum(int list, int value, char* buffer, int size)
{
    TEnumList entries;
    if (!LoadEnumList(list, entries))
        return 0;
    return NameOf(list, entries, value, buffer, size);
}

int TProfileMapSubSystem::MapEnum(int list, const char* name, int& value)
{
    TEnumList entries;
    if (LoadEnumList(list, entries))
        ValueOf(entries, name ? name : "", value);
    // Both steps record a status when they fail, so the status alone gives the answer.
    return Error() ? 0 : 1;
}

// With the list "Never;Always", the values 1 and 0 give "Always,Never". The names are collected
// first, so one invalid value fails the call before `buffer` is touched.
int TProfileMapSubSystem::MapEnum(int list, int* values, int count, char* buffer, int size)
{
    TEnumList entries;
    if (!LoadEnumList(list, entries))
        return 0;
    std::string joined;
    for (int i = 0; i < count; ++i) {
        char name[kNameSize];
        if (!NameOf(list, entries, values[i], name, sizeof name))
            return 0;
        if (i > 0)
            joined += ',';
        joined += name;
    }
    SceCopyCut(buffer, size, joined.data(), joined.size());
    return 1;
}

int TProfileMapSubSystem::MapEnum(int list, const char* text, int* values, int& count)
{
    // `count` carries the room in and the number stored out. It is cleared before anything can
    // fail, so a list that cannot be loaded reports no values.
    const int room = count;
    count = 0;
    TEnumList entries;
    if (!LoadEnumList(list, entries))
        return 0;
    // The set is read with the token rules of the DX format. Words are never
    // taken as DX keywords here: a list may well name a value "None" or "Yes".
    TDXDirective directive(text);
    TDXToken token;
    // When the room is used up the rest of the text is not read, and that is still success.
    while (count < room) {
        switch (directive.GetToken(token, 0)) {
        case tokEOL:
            return 1;
        case tokComma:
            break;
        case tokNumber:
            // The DX tokens read 32-bit ids; the numbers of a set stay
            // within the 16 bits they always had.
            if (token.Number() > USHRT_MAX) {
                Fail(ESP_INVALID_PROFILE_VALUE);
                DiagMsg(text ? text : "");
                return 0;
            }
            // A number is stored as it stands, without a check against the list, so the caller
            // must check its range. A failure further on leaves the values stored so far counted
            // in `count`.
            values[count++] = static_cast<int>(token.Number());
            break;
        case tokString: {
            int value = 0;
            if (!ValueOf(entries, token.Str(), value))
                return 0;
            values[count++] = value;
            break;
        }
        default:
            Fail(ESP_INVALID_PROFILE_VALUE);
            DiagMsg(text ? text : "");
            return 0;
        }
    }
    return 1;
}

// ---- TProfile

int TProfile::MapFailure()
{
    // The failure is taken over first and the location set afterwards, so that the location is
    // this profile's path and not the library's file name.
    TheFailure(*map);
    LocMsg(Path());
    return 0;
}

// The map divides the id by its key range: with 500 keys, 13064 gives section 26 and key 64. The
// id -1 gives section 0 but key -1, which the key look-up refuses. Without a map the answer is 0
// and no status is recorded.
int TProfile::MapId(int id, Names& names)
{
    if (map == nullptr)
        return 0;
    if (!map->MapSection(id, names.section, sizeof names.section) || !map->MapKey(id, names.key, sizeof names.key))
        return MapFailure();
    return 1;
}

int TProfile::GetString(int id, char* buffer, int size, const char* def)
{
    Names names;
    if (!MapId(id, names)) {
        // The caller's buffer never keeps stale text.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return TIniFile::GetString(names.section, names.key, buffer, size, def);
}

int TProfile::GetString(int id, std::string& value, const char* def)
{
    Names names;
    // Cleared before the names are looked up, so an id without names leaves an empty text and no
    // stale one.
    value.clear();
    if (!MapId(id, names))
        return 0;
    TIniFile::GetString(names.section, names.key, value, def);
    return static_cast<int>(value.size());
}

int TProfile::WriteString(int id, const char* value)
{
    Names names;
    if (!MapId(id, names))
        return 0;
    return TIniFile::WriteString(names.section, names.key, value);
}

// The answer 0 covers a missing text as well as an unknown name; the caller tells them apart by
// the profile's status.
int TProfile::GetENUMString(int id, int list, int& value)
{
    char text[kNameSize];
    if (GetString(id, text, sizeof text) == 0)
        return 0;
    return MapEnum(list, text, value);
}

// The name is looked up before anything is written, so a value outside the list leaves the stored
// text alone.
int TProfile::WriteENUMString(int id, int list, int value)
{
    char name[kNameSize];
    if (!MapEnum(list, value, name, sizeof name))
        return 0;
    return WriteString(id, name);
}

int TProfile::MapEnum(int list, const char* text, int* values, int& count)
{
    if (map == nullptr)
        return 0;
    return map->MapEnum(list, text, values, count) ? 1 : MapFailure();
}

int TProfile::MapEnum(int list, const char* name, int& value)
{
    if (map == nullptr)
        return 0;
    return map->MapEnum(list, name, value) ? 1 : MapFailure();
}

int TProfile::MapEnum(int list, int* values, int count, char* buffer, int size)
{
    if (map == nullptr)
        return 0;
    return map->MapEnum(list, values, count, buffer, size) ? 1 : MapFailure();
}

int TProfile::MapEnum(int list, int value, char* buffer, int size)
{
    if (map == nullptr)
        return 0;
    return map->MapEnum(list, value, buffer, size) ? 1 : MapFailure();
}

int TProfile::LookupSection(int sectionIndex, char* buffer, int size)
{
    if (map == nullptr)
        return 0;
    return map->LookupSection(sectionIndex, buffer, size) ? 1 : MapFailure();
}

// ---- TAbsOptions

namespace {

// Reads one item into its field: 1 when the field was set or the item is
// missing without a failure, 0 otherwise.
int LoadItem(TAbsOptions& options, TProfile* profile, int id, const TOptionItem& item)
{
    switch (item.GetKind()) {
    case TOptionItem::Enum: {
        // The field is set only after a successful read. A missing item answers 0 without a
        // status, which `LoadItems` takes as "keep the value".
        int value = item.GetValue();
        int read = profile->GetENUMString(id, item.List(), value);
        if (read)
            item.SetValue(value);
        return read;
    }
    case TOptionItem::Text: {
        char text[kNameSize];
        // The field's own text is the default, so a missing item writes the same text back unless
        // the rule asks for an empty one.
        const char* def = item.Has(TOptionItem::AbsentIsEmpty) ? "" : static_cast<const char*>(item.TextField());
        // An empty value reads as a count of 0, like a missing one.
        int read = profile->GetString(id, text, sizeof text, def) > 0 || !profile->Error();
        if (read) {
            // The word must match exactly, case included.
            if (item.EmptyWord() != nullptr && std::strcmp(text, item.EmptyWord()) == 0)
                text[0] = '\0';
            item.TextField() = text;
        }
        return read;
    }
    case TOptionItem::Number: {
        LONG32 value = item.GetValue();
        int read = profile->GetNumber(id, value, value);
        if (read)
            item.SetValue(value);
        return read;
    }
    case TOptionItem::Set:
        return options.LoadEnumSet(profile, id, item.List(), item.SetField(), item.SetCount());
    case TOptionItem::Chars: {
        char text[kNameSize];
        char* field = item.CharsField();
        const int room = item.CharsSize();
        if (item.IsTerminated()) {
            String def(item.Has(TOptionItem::AbsentIsEmpty) ? "" : field);
            int count = profile->GetString(id, text, sizeof text, def);
            if (count == 0 && profile->Error())
                return 0;
            SceCopyCut(field, room, text);
            return 1;
        }
        int count = profile->GetString(id, text, sizeof text);
        if (count == 0)
            return !profile->Error();
        // No terminator is written. With room for 4 characters, "abcdef" stores "abcd", while "ab"
        // replaces the first two and leaves the other two.
        std::memcpy(field, text, static_cast<std::size_t>(count < room ? count : room));
        return 1;
    }
    }
    return 0;
}

int SaveItem(TAbsOptions& options, TProfile* profile, int id, const TOptionItem& item)
{
    switch (item.GetKind()) {
    case TOptionItem::Enum:
        return profile->WriteENUMString(id, item.List(), item.GetValue());
    case TOptionItem::Text: {
        const String& text = item.TextField();
        // Writes the word that `LoadItem` turns back into the empty text.
        if (text.IsNull() && item.EmptyWord() != nullptr)
            return profile->WriteString(id, item.EmptyWord());
        return profile->WriteString(id, text);
    }
    case TOptionItem::Number:
        return profile->WriteNumber(id, item.GetValue());
    case TOptionItem::Set:
        return options.SaveEnumSet(profile, id, item.List(), item.SetField(), item.SetCount());
    case TOptionItem::Chars:
        // The field may have no terminator, so its room is passed as the limit of the text.
        return profile->WriteString(id, String(item.CharsField(), static_cast<unsigned>(item.CharsSize())));
    }
    return 0;
}

}  // namespace

int TAbsOptions::LoadItems(TProfile* profile, const std::vector<TOptionItem>& items)
{
    if (profile == nullptr)
        return 0;
    int result = 1;
    for (const TOptionItem& item : items) {
        // Remembered so that only a failure raised by this item is cleared below; one recorded
        // earlier stays.
        const int hadFailure = profile->Error();
        const int read = LoadItem(*this, profile, MakePI(item.Key()), item);
        if (item.Has(TOptionItem::IgnoreResult)) {
            // A failure of an item whose result does not count must not make
            // the next missing item look like a failed one.
            if (!read && !hadFailure)
                profile->ClearError();
            continue;
        }
        // A read of 0 with a clear status is a missing item, and the load goes on.
        if (!read && profile->Error())
            return 0;
        // Each counted item overwrites the result, so a number that answered 0 matters only when
        // no counted item follows it.
        result = item.GetKind() == TOptionItem::Number ? read : 1;
    }
    return result;
}

int TAbsOptions::SaveItems(TProfile* profile, const std::vector<TOptionItem>& items)
{
    if (profile == nullptr)
        return 0;
    for (const TOptionItem& item : items) {
        if (item.Has(TOptionItem::LoadOnly))
            continue;
        // Items already written stay written when a later one fails. While `section` is still -1
        // the ids are negative, such as -436 for key 64, and the map refuses them.
        if (!SaveItem(*this, profile, MakePI(item.Key()), item) && !item.Has(TOptionItem::IgnoreResult))
            return 0;
    }
    return 1;
}

int TItemOptions::Load(TProfile* profile)
{
    // Must come before the read, because the values set here are what missing items keep. It also
    // runs when `profile` is null.
    Reset();
    return LoadItems(profile, Items());
}

int TItemOptions::Save(TProfile* profile)
{
    return SaveItems(profile, Items());
}

// The flags 1, 0, 1 become the values 1 and 3, stored as the names of those entries. Entry 0 of
// the list is the name for "no flag set".
int TAbsOptions::SaveEnumSet(TProfile* profile, int id, int list, int* flags, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        if (flags[i])
            values.push_back(i + 1);
    // An empty text would read back as a missing item and leave the flags as they were; the name
    // of value 0 makes `LoadEnumSet` clear them.
    if (values.empty())
        values.push_back(0);
    char text[kNameSize];
    if (!profile->MapEnum(list, values.data(), static_cast<int>(values.size()), text, sizeof text))
        return 0;
    return profile->WriteString(id, text);
}

int TAbsOptions::LoadEnumSet(TProfile* profile, int id, int list, int* flags, int count)
{
    char text[kNameSize];
    if (profile->GetString(id, text, sizeof text) == 0)
        return profile->Error() ? 0 : 1;
    std::vector<int> values(count > 0 ? count : 0);
    // Room for one value per flag; a text with more entries than that is read only up to this
    // number.
    int stored = count > 0 ? count : 0;
    if (!profile->MapEnum(list, text, values.data(), stored))
        return 0;
    // The flags are cleared only after the whole text has been mapped, so a bad name leaves them
    // untouched.
    if (stored > 0) {
        for (int i = 0; i < count; ++i)
            flags[i] = 0;
        // Value 0 sets nothing, which is how a stored empty set ends with all flags clear. Numbers
        // in the text are not checked against the list, so the range test keeps a 9 from writing
        // beyond three flags.
        for (int i = 0; i < stored; ++i)
            if (values[i] >= 1 && values[i] <= count)
                flags[values[i] - 1] = 1;
    }
    return 1;
}
