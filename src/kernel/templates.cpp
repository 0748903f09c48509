/*
 * Fills a list of templates from a profile section and answers queries from that list. Load finds
 * the section's name, walks its keys and has ReadTemplateInfo split each value into path and
 * pattern. The two queries look only at the loaded list, so a changed profile shows up only after
 * another Load.
 */
#include "kernel/templates.h"

#include <cstring>

#include "kernel/ascii.h"

int TTemplateCache::GetTemplateSection(String& section)
{
    char buffer[256];
    if (profile == nullptr)
        return Fail(ESP_TEMPLATE_NOT_DEFINED, "(no profile)");
    if (!profile->LookupSection(TemplateSection, buffer, sizeof buffer))
        return TheFailure(*profile);
    section = buffer;
    return 1;
}

int TTemplateCache::Load()
{
    String section;
    if (!GetTemplateSection(section))
        return 0;
    TArgv keys;
    // The profile needs no null check here, since GetTemplateSection fails without one.
    profile->GetSectionKeywords(section, keys);
    for (int i = 0; i < keys.Argc(); ++i) {
        TTemplateInfo info(keys[i]);
        if (!ReadTemplateInfo(section, keys[i], &info.path, &info.filePattern))
            return 0;
        templates.push_back(info);
    }
    return 1;
}

int TTemplateCache::ReadTemplateInfo(const char* section, const char* key, TPathname* path, String* filePattern)
{
    std::string text;
    if (profile != nullptr)
        profile->GetString(section, key, text);
    if (text.empty()) {
        if (profile)
            profile->ClearError();
        return Fail(ESP_TEMPLATE_NOT_DEFINED, key);
    }
    const char* p = text.c_str();
    while (SceAsciiIsSpace(*p))
        ++p;
    const char* comma = std::strchr(p, ',');
    // Only the first comma splits: "a.h, *.h, *.c" gives the file "a.h" and the pattern "*.h,
    // *.c".
    String file = comma ? String(p, static_cast<unsigned>(comma - p)) : String(p);
    String pattern;
    if (comma) {
        const char* q = comma + 1;
        while (SceAsciiIsSpace(*q))
            ++q;
        pattern = q;
    }
    // When the path is refused, filePattern is left untouched.
    if (path && !path->Path(file))
        return TheFailure(*path);
    if (filePattern)
        *filePattern = pattern;
    return 1;
}

int TTemplateCache::GetTemplateInfo(TTemplateInfo& info)
{
    for (const TTemplateInfo& entry : templates) {
        if (std::strcmp(entry.name, info.name) == 0) {
            info = entry;
            return 1;
        }
    }
    return Fail(ESP_TEMPLATE_NOT_DEFINED, info.name);
}

int TTemplateCache::GetTemplateNames(TArgv& names, const char* fileName)
{
    TPathname file(fileName, 1);
    const int copy = names.OwnsObjects();
    for (TTemplateInfo& entry : templates) {
        char* name = const_cast<char*>(static_cast<const char*>(entry.name));
        if (file.Len() == 0) {
            names.Add(name, copy);
            continue;
        }
        // A template without a pattern is listed only when no file name is given.
        if (entry.filePattern.Len() == 0)
            continue;
        if (file.Match(entry.filePattern)) {
            names.Add(name, copy);
            continue;
        }
        // A mismatch is left as a status on file, so it is cleared before the next entry; any
        // other status ends the listing, and names already added stay.
        if (file.Status() == ESP_REGEX_NO_MATCH) {
            file.ClearError();
            continue;
        }
        return TheFailure(file);
    }
    return 1;
}
