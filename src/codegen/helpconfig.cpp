/*
 * Keeps the entries as "description=file" texts in one array and moves them to and from a profile
 * section. Entries are found through `FindDesc`, which compares the part before the first "=", so
 * `AddHelpfile` can replace in place and `Save` can tell stale keys from live ones. `Load` starts
 * with `Reset`, so a failed load leaves an empty list, not the previous one.
 */
#include "codegen/helpconfig.h"

#include <cstring>

THelpConfigOptions::THelpConfigOptions()
{
    section = Section;
}

THelpConfigOptions::THelpConfigOptions(const THelpConfigOptions& other) : TAbsOptions(other)
{
    for (int i = 0; i < other.helpfiles.Argc(); ++i)
        helpfiles.Add(other.helpfiles[i]);
}

THelpConfigOptions& THelpConfigOptions::operator=(const THelpConfigOptions& other)
{
    // Must come before the flush below, which would otherwise empty the source of the copy as
    // well.
    if (this == &other)
        return *this;
    TAbsOptions::operator=(other);
    helpfiles.Flush(TObjectOwner::DeleteIfOwner);
    for (int i = 0; i < other.helpfiles.Argc(); ++i)
        helpfiles.Add(other.helpfiles[i]);
    return *this;
}

THelpConfigOptions::~THelpConfigOptions() = default;

void THelpConfigOptions::Reset()
{
    saveSettings = 1;
    helpfiles.Flush(TObjectOwner::DeleteIfOwner);
}

int THelpConfigOptions::GetSection(TProfile* profile, char* buffer, int size) const
{
    // Without a profile the answer is the same 0 as for a section that cannot be found, so `Load`
    // and `Save` need no null test.
    return profile != nullptr && profile->LookupSection(section, buffer, size);
}

int THelpConfigOptions::Load(TProfile* profile)
{
    Reset();
    char name[256];
    if (!GetSection(profile, name, sizeof name))
        return 0;
    TArgv keys;
    profile->GetSectionKeywords(name, keys);
    std::string file;
    // A key with an empty value gets no entry, so a later `Save` sees it as gone and removes it
    // from the section.
    for (int i = 0; i < keys.Argc(); ++i)
        if (profile->GetString(name, keys[i], file) && !file.empty())
            AddHelpfile(keys[i], file.c_str());
    return 1;
}

int THelpConfigOptions::Save(TProfile* profile)
{
    char name[256];
    if (!GetSection(profile, name, sizeof name))
        return 0;
    // Only the entries that are gone are removed: the others are written in
    // place, so that the section keeps its place and order in the file.
    TArgv stored;
    profile->GetSectionKeywords(name, stored);
    for (int i = 0; i < stored.Argc(); ++i)
        if (FindDesc(stored[i]) < 0 && !profile->WriteString(name, stored[i], nullptr))
            return 0;
    for (int i = 0; i < helpfiles.Argc(); ++i)
        if (!profile->WriteString(name, GetDescription(i), GetFile(i)))
            return 0;
    return 1;
}

void THelpConfigOptions::AddHelpfile(const char* description, const char* file)
{
    String entry(description);
    entry << "=" << file;
    int i = FindDesc(description);
    // An index equal to the count puts the entry at the end.
    helpfiles.AddAt(const_cast<char*>(entry.c_str()), i >= 0 ? i : helpfiles.Argc(), 1);
}

int THelpConfigOptions::RemoveHelpfile(int i)
{
    if (i < 0 || i >= helpfiles.Argc())
        return 0;
    return helpfiles.DeleteAt(i, TObjectOwner::DeleteIfOwner);
}

int THelpConfigOptions::FindDesc(const char* description) const
{
    description = String::NullConvert(description);
    for (int i = 0; i < helpfiles.Argc(); ++i)
        if (GetDescription(i) == description)
            return i;
    return -1;
}

String THelpConfigOptions::GetDescription(int i) const
{
    const char* entry = helpfiles[i];
    if (entry == nullptr)
        return String();
    // The first "=" separates, so a file name may contain more of them: "Guide=a=b.hlp" gives
    // "Guide" here and "a=b.hlp" in `GetFile`.
    const char* equals = std::strchr(entry, '=');
    return equals != nullptr ? String(entry, static_cast<unsigned>(equals - entry)) : String(entry);
}

String THelpConfigOptions::GetFile(int i) const
{
    const char* entry = helpfiles[i];
    const char* equals = entry != nullptr ? std::strchr(entry, '=') : nullptr;
    return equals != nullptr ? String(equals + 1) : String();
}
