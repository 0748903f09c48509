#include "utilities/inifuse/inimerger.h"

#include <cerrno>
#include <map>
#include <utility>

#include "kernel/ascii.h"
#include "kernel/vectors.h"
#include "platform/profileapi.h"

namespace {

using TPairs = std::map<std::string, std::string>;

bool Holds(const std::vector<std::string>& list, const std::string& name)
{
    for (const std::string& entry : list)
        if (SceAsciiCompareNoCase(entry.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

bool HasBlankEnd(const char* value)
{
    const std::size_t length = std::char_traits<char>::length(value);
    return length > 0 && (SceAsciiIsSpace(value[0]) || SceAsciiIsSpace(value[length - 1]));
}

bool Selected(const std::string& section, const std::string& flag)
{
    if (flag == "-x")
        return section[0] == '@';
    if (flag == "-a")
        return SceAsciiCompareNoCase(section.c_str(), CIniMerger::kCaptureDictionary) != 0;
    return false;
}

std::string Trimmed(const char* begin, const char* end)
{
    SceAsciiTrim(begin, end);
    return std::string(begin, end);
}

// The value of the key, empty when it is missing. Read whole: no buffer cuts
// a long value short.
std::string ReadValue(TIniFile& file, const char* section, const char* key)
{
    std::string value;
    ProfileReadValue(file.ProfilePath(), section, key, value);
    return value;
}

// Adds the pairs of the file's capture dictionary that `pairs` does not hold
// yet: the first part before the value's first comma, the second part from
// the comma on, each trimmed.
void ReadPairs(TIniFile& file, TPairs& pairs)
{
    TArgv keys;
    file.GetSectionKeywords(CIniMerger::kCaptureDictionary, keys);
    for (int i = 0; i < keys.Argc(); ++i) {
        const std::string value = ReadValue(file, CIniMerger::kCaptureDictionary, keys[i]);
        const std::size_t comma = value.find(',');
        const char* text = value.c_str();
        const char* split = comma == std::string::npos ? text + value.size() : text + comma;
        pairs.emplace(Trimmed(text, split), Trimmed(split, text + value.size()));
    }
}

// Whether the key is the decimal text of a number below `count`, as the
// merge writes it: digits only, no leading zero.
bool IsNumberBelow(const char* key, int count)
{
    if (!SceAsciiIsDigit(key[0]) || (key[0] == '0' && key[1] != '\0'))
        return false;
    long long number = 0;
    for (const char* p = key; *p; ++p) {
        if (!SceAsciiIsDigit(*p))
            return false;
        number = number * 10 + (*p - '0');
        if (number >= count)
            return false;
    }
    return true;
}

}  // namespace

const char* const CIniMerger::kPredefinedSections[29] = {"Aux File Generator", "C++ Options", "Capture Options",
    "HTML Options", "Class Composer Options", "Class Foundry Options", "Fleet Intake Options", "Database Alias",
    "DefaultKeymap", "ESP Options", "Export Options", "External Editor Options", "Extension", "File List Options",
    "FileOpen", "Helpfiles", "LibPreload", "KmapAssign", "Open Filter", "Options", "Recent Classes",
    "Recent Project Files", "RTF Options", "Subsystems", "System", "Templates", "Template Variables",
    "Turnover Options", "VCS Options"};

const char CIniMerger::kCaptureDictionary[] = "CaptureDictionary";

std::vector<std::string> CIniMerger::SectionList(TIniFile& existing, const char* flag)
{
    std::vector<std::string> list;
    const std::string selector = flag ? flag : "";
    if (selector == "-x" || selector == "-a") {
        std::vector<std::string> names;
        ProfileSectionNames(existing.ProfilePath(), names);
        for (const std::string& name : names)
            if (Selected(name, selector) && !Holds(list, name))
                list.push_back(name);
    }
    // A predefined section that the flag took already is merged again, to
    // the same result.
    list.insert(list.end(), std::begin(kPredefinedSections), std::end(kPredefinedSections));
    return list;
}

bool CIniMerger::Merge(TIniFile& updateWith, TIniFile& existing, const char* flag)
{
    for (const std::string& section : SectionList(existing, flag))
        if (!MergeSection(updateWith, existing, section))
            return false;
    return MergeCaptureDictionary(updateWith, existing);
}

bool CIniMerger::MergeSection(TIniFile& updateWith, TIniFile& existing, const std::string& section)
{
    TArgv keys;
    existing.GetSectionKeywords(section.c_str(), keys);
    for (int i = 0; i < keys.Argc(); ++i) {
        const std::string value = ReadValue(existing, section.c_str(), keys[i]);
        if (!Write(updateWith, section.c_str(), keys[i], value.c_str()))
            return false;
    }
    return true;
}

bool CIniMerger::MergeCaptureDictionary(TIniFile& updateWith, TIniFile& existing)
{
    TPairs pairs;
    ReadPairs(existing, pairs);
    ReadPairs(updateWith, pairs);

    // The map walks the first parts in ascending byte order.
    int count = 0;
    for (const auto& [first, second] : pairs) {
        if (first.empty() || second.empty())
            continue;
        if (!Write(updateWith, kCaptureDictionary, std::to_string(count).c_str(), (first + second).c_str()))
            return false;
        ++count;
    }

    // Every other key goes: an old key above the new count would bring back
    // a pair that the merge dropped, or hold one twice.
    TArgv keys;
    updateWith.GetSectionKeywords(kCaptureDictionary, keys);
    for (int i = 0; i < keys.Argc(); ++i)
        if (!IsNumberBelow(keys[i], count) && !Write(updateWith, kCaptureDictionary, keys[i], nullptr))
            return false;
    return true;
}

bool CIniMerger::Write(TIniFile& file, const char* section, const char* key, const char* value)
{
    errno = 0;
    if (value && HasBlankEnd(value)) {
        // Such a value stood in quotes in Existing. TIniFile trims what it
        // writes, which would change the setting, so it is written with a
        // pair of quotes of its own and reads back the same.
        const std::string quoted = "\"" + std::string(value) + "\"";
        const String path = file.ProfilePath(1);
        if (path.Len() && ProfileWriteString(section, key, quoted.c_str(), path))
            return true;
    } else if (file.WriteString(section, key, value)) {
        return true;
    }
    failedErrno = errno;
    failedSection = section;
    failedKey = key;
    file.ClearError();
    return false;
}
