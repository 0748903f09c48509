/*
 * Keeps a fixed number of file names, newest first, stores them in a profile section and turns
 * them into numbered menu labels. Free slots hold empty strings, so the vector keeps its size.
 * Reading and writing both pass through InListProfile, which picks the caller's profile or the
 * list's own. Add and Remove change only the list in memory, so WriteList has to follow for a
 * change to last.
 */
#include "appframe/frame/recentfiles.h"

#include <cstdio>
#include <string>

#include "kernel/profile.h"

TRecentFileList::TRecentFileList(
    const char* section, const char* entryFormat, int size, int maxDisplayLength, const char* ownProfile)
    : section(section), entryFormat(entryFormat), ownProfile(ownProfile != nullptr ? ownProfile : ""),
      maxDisplayLength(maxDisplayLength), entries(static_cast<std::size_t>(size > 0 ? size : 0))
{}

void TRecentFileList::Add(const char* name)
{
    if (name == nullptr || *name == '\0' || entries.empty())
        return;
    // With a, b, c in three slots, adding b gives b, a, c, while adding d gives d, a, b. The
    // comparison is exact, so case counts.
    std::size_t at = entries.size() - 1;  // the last one falls off unless found
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::string(entries[i].c_str()) == name) {
            at = i;
            break;
        }
    for (std::size_t i = at; i > 0; --i)
        entries[i] = entries[i - 1];
    entries[0] = name;
}

void TRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    for (std::size_t i = static_cast<std::size_t>(index); i + 1 < entries.size(); ++i)
        entries[i] = entries[i + 1];
    entries.back() = "";
}

String TRecentFileList::EntryKey(int index) const
{
    char key[64];
    // Keys count from 1: a format of "File%d" gives "File1" for index 0. The format must take
    // exactly one int.
    std::snprintf(key, sizeof key, entryFormat.c_str(), index + 1);
    return String(key);
}

int TRecentFileList::ReadList(TProfile* profile)
{
    return InListProfile(profile, &TRecentFileList::ReadFrom);
}

int TRecentFileList::WriteList(TProfile* profile)
{
    return InListProfile(profile, &TRecentFileList::WriteTo);
}

int TRecentFileList::InListProfile(TProfile* profile, int (TRecentFileList::*act)(TProfile&))
{
    if (profile == nullptr)
        return 0;
    if (ownProfile.Length() == 0)
        return (this->*act)(*profile);
    TProfile own(ownProfile.c_str());
    if ((this->*act)(own))
        return 1;
    // The list's own profile is gone after the return, so its error is handed to the one the
    // caller can ask.
    profile->TheFailure(own);
    return 0;
}

int TRecentFileList::ReadFrom(TProfile& profile)
{
    for (int i = 0; i < GetSize(); ++i) {
        char value[4096];
        // A missing key comes back as the empty default, so reading also clears slots filled
        // before.
        profile.GetString(section.c_str(), EntryKey(i).c_str(), value, sizeof value, "");
        (*this)[i] = value;
    }
    return profile.Error() ? 0 : 1;
}

int TRecentFileList::WriteTo(TProfile& profile)
{
    // The section is written anew, so that an entry removed in this run does
    // not come back from the last.
    if (!profile.WriteString(section.c_str(), nullptr, nullptr))
        return 0;
    for (int i = 0; i < GetSize(); ++i)
        if ((*this)[i].Length() > 0 && !profile.WriteString(section.c_str(), EntryKey(i).c_str(), (*this)[i].c_str()))
            return 0;
    return 1;
}

TRecentFileList::TMenuEntries TRecentFileList::MenuEntries(UINT firstId) const
{
    TMenuEntries items;
    // Stops at the first empty slot, so names behind a gap are not shown.
    for (int i = 0; i < GetSize() && (*this)[i].Length() > 0; ++i) {
        const String name = GetDisplayName(i);
        std::string label = "&" + std::to_string(i + 1) + " ";
        for (const char* c = name.c_str(); *c != '\0'; ++c)
            label += *c == '&' ? std::string("&&") : std::string(1, *c);
        items.emplace_back(std::move(label), firstId + static_cast<UINT>(i));
    }
    return items;
}

String TRecentFileList::GetDisplayName(int index) const
{
    const std::string name = (*this)[index].c_str();
    const std::size_t max = static_cast<std::size_t>(maxDisplayLength);
    if (max == 0 || name.size() <= max)
        return String(name.c_str());
    const std::size_t slash = name.rfind('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t rootEnd = name.find('/', 1);
    const std::string root = rootEnd == std::string::npos ? std::string() : name.substr(0, rootEnd + 1);
    if (slash == std::string::npos || root.size() + 4 + file.size() > max)
        return String(file.c_str());
    // The last parts that fit behind the root and "...".
    std::size_t from = slash;
    // With max 24, "/home/dev/proj/src/main.cpp" has the root "/home/". Adding "/src" makes 6 + 3
    // + 13 = 22, which fits; "/proj" would make 27. The result is "/home/.../src/main.cpp".
    while (true) {
        const std::size_t previous = from == 0 ? std::string::npos : name.rfind('/', from - 1);
        if (previous == std::string::npos || previous <= rootEnd || root.size() + 3 + (name.size() - previous) > max)
            break;
        from = previous;
    }
    return String((root + "..." + name.substr(from)).c_str());
}
