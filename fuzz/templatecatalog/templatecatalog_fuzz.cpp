// The template catalogue of the template generator: one section of a user's
// INI file, one key per template, each value "path[, pattern]".
//
// The input is a file name on the first line, then the INI file. What must
// hold: `Load` answers 1 with one template per key of the section, or 0 with
// its failure recorded and fewer templates, the ones before the failing key;
// a template's path is normalised (no backslash) and its pattern starts with
// no blank; every template is found by its name (the first of that name);
// the templates offered for no file are all of them, in order, and those
// offered for a file are some of those with a pattern, in order, unless the
// offer fails with a failure recorded (a bad pattern fails every offer); a pattern of letters, digits, dots
// and underscores is offered for the file of that name in any case, and "*"
// for every file. Points the seeds reach: a catalogue loaded, a load that
// fails, templates offered for a file, a literal pattern offered.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/templates.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

TFuzzPoint loaded("a catalogue loads");
TFuzzPoint loadFailed("a load fails with its failure recorded");
TFuzzPoint offered("templates are offered for a file");
TFuzzPoint literalOffered("a literal pattern is offered for its file");

bool IsLiteral(const std::string& pattern)
{
    if (pattern.empty())
        return false;
    for (char c : pattern)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return false;
    return true;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Names(TArgv& names)
{
    std::vector<std::string> list;
    for (int i = 0; i < names.Argc(); ++i)
        list.emplace_back(names[i]);
    return list;
}

// The names the cache offers for `file`, or false when the offer failed.
bool Offered(TTemplateCache& cache, const char* file, std::vector<std::string>& names)
{
    TArgv list;
    if (!cache.GetTemplateNames(list, file)) {
        FUZZ_CHECK(cache.Error(), "a failed offer records its failure");
        cache.ClearError();
        return false;
    }
    names = Names(list);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string file = in.Text('\n');
    const std::string text = in.Rest('_');
    TProfileMap* map = TFuzzSystem::Get().GetUserProfile(0)->GetMap();
    TProfile profile(TFuzzScratch::Write("user.ini", text).c_str());
    profile.SetMap(map);

    char section[256];
    FUZZ_CHECK(profile.LookupSection(TTemplateCache::TemplateSection, section, sizeof section), "the section is named");
    TArgv keys;
    profile.GetSectionKeywords(section, keys);

    TTemplateCache cache(&profile);
    const int result = cache.Load();
    const int count = cache.GetNumTemplates();
    if (!result) {
        FUZZ_CHECK(cache.Error(), "a failed load records its failure");
        FUZZ_CHECK(count < keys.Argc(), "a failed load stops before the failing key");
        loadFailed.Reach();
        cache.ClearError();
    } else {
        FUZZ_CHECK(count == keys.Argc(), "one template per key");
        loaded.Reach();
    }

    // What each template read, by the names the keys gave.
    std::vector<TTemplateInfo> entries;
    for (int i = 0; i < count; ++i) {
        TTemplateInfo info(keys[i]);
        FUZZ_CHECK(cache.GetTemplateInfo(info) == 1, "a template is found by its name");
        FUZZ_CHECK(std::strchr(info.path, '\\') == nullptr, "a template's path is normalised");
        const char* pattern = info.filePattern;
        FUZZ_CHECK(*pattern != ' ' && *pattern != '\t', "a pattern starts with no blank");
        entries.push_back(info);
    }
    TTemplateInfo missing("");
    FUZZ_CHECK(keys.Argc() > 0 || cache.GetTemplateInfo(missing) == 0, "an empty catalogue finds nothing");
    cache.ClearError();

    std::vector<std::string> all;
    FUZZ_CHECK(Offered(cache, "", all), "every template is offered for no file");
    FUZZ_CHECK(static_cast<int>(all.size()) == count, "every template is offered for no file");
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(all[static_cast<std::size_t>(i)] == static_cast<const char*>(keys[i]), "in the catalogue's order");

    std::vector<std::string> names;
    // A name the path reader makes nothing of (blanks) is no file.
    const bool named = TPathname(file.c_str(), 1).Len() != 0;
    if (named && Offered(cache, file.c_str(), names)) {
        // A subsequence of the templates with a pattern.
        std::size_t at = 0;
        for (const std::string& name : names) {
            while (at < entries.size() &&
                   (name != static_cast<const char*>(entries[at].name) || entries[at].filePattern.Len() == 0))
                ++at;
            FUZZ_CHECK(at < entries.size(), "only templates with a pattern are offered, in order");
            ++at;
        }
        offered.Reach();
    }

    // Each literal pattern and "*" against the file of that name.
    for (const TTemplateInfo& entry : entries) {
        const std::string pattern = static_cast<const char*>(entry.filePattern);
        const bool literal = IsLiteral(pattern);
        if (!literal && pattern != "*")
            continue;
        for (const std::string& name : {literal ? pattern : file, literal ? Upper(pattern) : Upper(file)}) {
            if (TPathname(name.c_str(), 1).Len() == 0 || name.find('/') != std::string::npos ||
                name.find('\\') != std::string::npos)
                continue;
            // An offer fails whole at another template's bad pattern.
            std::vector<std::string> forName;
            if (!Offered(cache, name.c_str(), forName))
                continue;
            bool found = false;
            for (const std::string& n : forName)
                found = found || n == static_cast<const char*>(entry.name);
            FUZZ_CHECK(found, "a literal pattern or \"*\" is offered for its file");
            literalOffered.ReachIf(literal);
        }
    }
    return 0;
}
