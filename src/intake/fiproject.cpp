// The fleet intake project's file list and its entries in the project file.
#include "intake/fiproject.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "model/classref.h"

namespace {

// The longest entry text the class-reference list reads back (its buffer
// holds 255 characters), less the room of the widest type and position.
constexpr size_t kLongestEntry = 255;
// The sample has 27 characters, so a path may have at most 228. It allows one digit for the type;
// a type value of 10 or more would need a longer sample.
constexpr size_t kEntryExtra = sizeof "+@1;-2147483648,-2147483648" - 1;

// `stat` follows links, so a link to a regular file counts, while a directory or a path that
// cannot be examined does not.
bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

// Room for a position is demanded even when none is kept, so an accepted path still fits if the
// list is later saved with positions.
int TFIProject::EntryCarries(const char* path)
{
    return path != nullptr && std::strlen(path) + kEntryExtra <= kLongestEntry && TClassRef::CarriesName(path);
}

std::string TFIProject::EntryText(const TFIProjectEntry& entry, bool withPositions)
{
    std::string text = "+" + entry.path + "@" + std::to_string(static_cast<int>(entry.type));
    // A -1 in either number drops both: an icon at (10, -1) is stored without a position.
    if (withPositions && entry.posX != -1 && entry.posY != -1)
        text += ";" + std::to_string(entry.posX) + "," + std::to_string(entry.posY);
    return text;
}

bool TFIProject::FullPath(const char* path, std::string& full)
{
    TPathname name(path);
    if (name.Len() == 0 || !name.Fullpath()) {
        TheFailure(name);
        return false;
    }
    full = name.Path();
    return true;
}

TFIProject::AddResult TFIProject::Add(const char* path, int posX, int posY)
{
    std::string full;
    if (!FullPath(path, full))
        return AddResult::Failed;
    // This test comes before the file is looked for, so a listed path answers `Listed` even when
    // its file is gone. The position passed in is then ignored.
    if (Find(full.c_str()) != -1)
        return AddResult::Listed;
    const TFISourceType type = FISourceTypeOf(full.c_str());
    if (!FIIsHeaderOrSource(type))
        return AddResult::WrongType;
    if (!EntryCarries(full.c_str()))
        return AddResult::Refused;
    if (!IsRegularFile(full))
        return AddResult::Missing;
    entries.push_back({full, type, posX, posY});
    dirty = true;
    return AddResult::Added;
}

int TFIProject::Find(const char* path) const
{
    TPathname name(path);
    if (name.Len() == 0 || !name.Fullpath())
        return -1;
    const std::string full = name.Path();
    const auto found = std::find_if(
        entries.begin(), entries.end(), [&full](const TFIProjectEntry& entry) { return entry.path == full; });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// Later entries move down by one, so indexes held by a caller go stale. An index out of range
// changes nothing.
void TFIProject::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    entries.erase(entries.begin() + index);
    dirty = true;
}

void TFIProject::SetPosition(int index, int posX, int posY)
{
    if (index < 0 || index >= Count())
        return;
    entries[static_cast<size_t>(index)].posX = posX;
    entries[static_cast<size_t>(index)].posY = posY;
    dirty = true;
}

void TFIProject::Clear()
{
    // This must be worked out before the list is emptied; clearing an empty project does not mark
    // it as changed.
    dirty = dirty || !entries.empty();
    entries.clear();
}

int TFIProject::Save(TProfile& profile, bool withPositions)
{
    TClassRefList list;
    list.nSection = FileListSection;
    list.nCountItem = FileCountKey;
    for (const TFIProjectEntry& entry : entries)
        list.Add(EntryText(entry, withPositions).c_str());
    // A profile that reports no error of its own yields a general failure with its path. `dirty`
    // stays set either way.
    if (!list.Save(&profile))
        return profile.Error() ? TheFailure(profile) : Fail(ESP_GENERAL_FAILURE, profile.Path());
    dirty = false;
    return 1;
}

int TFIProject::Load(TProfile& profile, int& notAdded, std::string& firstNotAdded)
{
    notAdded = 0;
    firstNotAdded.clear();
    TClassRefList list;
    list.nSection = FileListSection;
    list.nCountItem = FileCountKey;
    if (!list.Load(&profile))
        return profile.Error() ? TheFailure(profile) : Fail(ESP_GENERAL_FAILURE, profile.Path());
    // `Add` sets the flag for each new entry, so the earlier state is kept here; changes not yet
    // saved stay marked.
    const bool wasDirty = dirty;
    for (int i = 0; i < list.Argc(); ++i) {
        TClassRef reference;
        reference.Parse(list[i]);
        const char* path = reference.strClassName;
        const AddResult result = Add(path, reference.nPosX, reference.nPosY);
        // A path that cannot be made full leaves its failure in the project. One bad entry is
        // reported through the count and must not look like a failed load.
        ClearError();
        if (result == AddResult::Added || result == AddResult::Listed)
            continue;
        if (notAdded++ == 0)
            firstNotAdded = list[i];
    }
    // What the project file held is no change of the project.
    dirty = wasDirty;
    return 1;
}

std::string FINewProjectPath(const std::string& folder)
{
    for (int n = 1;; ++n) {
        const std::string stem = folder + "/Project" + std::to_string(n);
        struct stat status;
        // `lstat` does not follow links, so even a dangling link keeps its number taken. With
        // "Project1.zcp" and "Project2.log" present the result is "Project3.zcp".
        if (::lstat((stem + ".zcp").c_str(), &status) != 0 && ::lstat((stem + ".log").c_str(), &status) != 0)
            return stem + ".zcp";
    }
}
