#include "kernel/inifile.h"

#include "kernel/ascii.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/literals.h"
#include "platform/profileapi.h"
#include "platform/textcopy.h"

namespace {

// A chain longer than this is taken to loop back on itself.
constexpr int kMaxChain = 64;


String HistorySection(const char* name)
{
    String section("@");
    section += name;
    return section;
}

}  // namespace

const char TIniFile::szNull[] = "";

TIniFile::TIniFile(const char* name, int autoNormalize) : TPathname(name ? name : "win.ini", autoNormalize) {}

TIniFile::~TIniFile() = default;

String TIniFile::ProfilePath(int createFolder) const
{
    const char* path = Path();
    bool bare = *path != '\0';
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            bare = false;
    if (!bare)
        return String(path);
    // A bare name lives in the per-user folder that stands for the Windows
    // directory. When that folder cannot be had the path is empty, so reads
    // find nothing and writes fail rather than landing in the current folder.
    TPathname folder;
    if (!SceGetUserDir(folder, createFolder) || !folder.AddFile(path))
        return String();
    return String(folder.Path());
}

int TIniFile::GetString(const char* section, const char* key, char* buffer, int size, const char* def)
{
    if (!buffer || size < 1)
        return 0;
    if (!section || !key)
        return ProfileGetString(section, key, def, buffer, size, ProfilePath());

    std::string value;
    GetString(section, key, value, def);
    return SceCopyCut(buffer, size, value.data(), value.size());
}

int TIniFile::GetString(const char* section, const char* key, std::string& value, const char* def)
{
    // Presence is asked for directly, so that a stored value is never taken
    // for a default text: a key is missing only when no line holds it.
    value.clear();
    bool found = false;
    int depth = 0;
    if (section && key)
        for (const TIniFile* file = this; file && !found && depth < kMaxChain; file = file->parent, ++depth)
            found = ProfileReadValue(file->ProfilePath(), section, key, value);
    if (!found)
        value = def ? def : "";
    return found ? 1 : 0;
}

template <class T> int TIniFile::ReadNumber(const char* section, const char* key, T& value, T def)
{
    char text[1025];
    if (GetString(section, key, text, sizeof text, szNull) == 0) {
        value = def;
        return 1;
    }
    const char* cursor = text;
    T number;
    if (!SceParseNumber(cursor, number))
        return Fail(ESP_INVALID_PROFILE_VALUE, text);
    value = number;
    return 1;
}

int TIniFile::GetNumber(const char* section, const char* key, short& value, short def)
{
    return ReadNumber(section, key, value, def);
}

int TIniFile::GetNumber(const char* section, const char* key, unsigned short& value, unsigned short def)
{
    return ReadNumber(section, key, value, def);
}

int TIniFile::GetNumber(const char* section, const char* key, LONG32& value, LONG32 def)
{
    return ReadNumber(section, key, value, def);
}

int TIniFile::GetNumber(const char* section, const char* key, ULONG32& value, ULONG32 def)
{
    return ReadNumber(section, key, value, def);
}

int TIniFile::GetHistory(const char* name, TArgv& list)
{
    String section = HistorySection(name);
    const int limit = list.GetExpand() != 0 ? 32767 : list.GetSize() - 1;
    // Entries are read whole: a list of recent files holds paths.
    std::string entry;
    for (int i = 0; i < limit; ++i) {
        GetString(section, String(i), entry, szNull);
        if (entry.empty())
            break;
        // The plain append keeps the stored order even in a list whose own
        // Add reorders (a most-recently-used list puts each new entry first).
        if (!list.TArgv::Add(entry.data(), 1))
            break;
    }
    return 1;
}

int TIniFile::GetSectionKeywords(const char* section, TArgv* list, int allowDuplicates)
{
    if (!list)
        return 0;
    std::vector<std::string> names;
    // The names the list holds, folded as the comparison without case folds
    // them: a section of many keys is listed in time linear in its size.
    std::unordered_set<std::string> held;
    if (!allowDuplicates)
        for (int i = 0; i < list->Argc(); ++i)
            held.insert(SceNameSortKey((*list)[i]));
    int depth = 0;
    for (const TIniFile* file = this; file && depth < kMaxChain; file = file->parent, ++depth) {
        ProfileKeyNames(file->ProfilePath(), section, names);
        for (const std::string& name : names) {
            if (allowDuplicates) {
                list->Add(const_cast<char*>(name.c_str()), 1);
                continue;
            }
            std::string key = SceNameSortKey(name.c_str());
            if (held.count(key) == 0 && list->Add(const_cast<char*>(name.c_str()), 1))
                held.insert(std::move(key));
        }
    }
    return 1;
}

namespace {

// A value as the file stores it: trimmed, and a value that begins with a
// quote enclosed in a pair of its own (the reader strips one pair).
std::string StoredValue(const char* value)
{
    const char* begin = value;
    const char* end = value + std::char_traits<char>::length(value);
    SceAsciiTrim(begin, end);
    std::string text(begin, end);
    if (!text.empty() && (text[0] == '"' || text[0] == '\''))
        text = "\"" + text + "\"";
    return text;
}

}  // namespace

// The failure of a write to `path`: a read-only file is said to be one.
int TIniFile::FailWrite(const String& path)
{
    const char* file = path.Len() ? static_cast<const char*>(path) : Path();
    if (ProfileIsReadOnly(file))
        return Fail(ESP_WRITE_ERROR, (std::string(file) + " (the file is read-only)").c_str());
    return Fail(ESP_WRITE_ERROR, file);
}

int TIniFile::WriteString(const char* section, const char* key, const char* value)
{
    if (!section && !key && !value)
        return 1;  // every change is on disk already: nothing to flush

    const std::string text = value ? StoredValue(value) : std::string();
    String path = ProfilePath(value != nullptr);
    if (!ProfileWriteString(section, key, value ? text.c_str() : nullptr, path))
        return FailWrite(path);
    return 1;
}

int TIniFile::WriteSection(const char* section, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<std::pair<std::string, std::string>> stored;
    stored.reserve(entries.size());
    for (const auto& [key, value] : entries)
        stored.emplace_back(key, StoredValue(value.c_str()));
    String path = ProfilePath(1);
    if (!ProfileWriteSection(section, stored, path))
        return FailWrite(path);
    return 1;
}

int TIniFile::WriteNumber(const char* section, const char* key, short value)
{
    return WriteString(section, key, String(value));
}

int TIniFile::WriteNumber(const char* section, const char* key, unsigned short value)
{
    return WriteString(section, key, String(value));
}

int TIniFile::WriteNumber(const char* section, const char* key, LONG32 value)
{
    return WriteString(section, key, String(value));
}

int TIniFile::WriteNumber(const char* section, const char* key, ULONG32 value)
{
    return WriteString(section, key, String(value));
}

int TIniFile::WriteHistory(const char* name, TArgv& list)
{
    String section = HistorySection(name);
    if (!WriteString(section, nullptr, nullptr))
        return 0;
    for (int i = 0; i < list.Argc(); ++i)
        if (!WriteString(section, String(i), list[i]))
            return 0;
    return 1;
}
