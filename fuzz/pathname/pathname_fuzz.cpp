// Path texts: normalising, the parts, building and making absolute.
//
// Promises, for any text stored with or without normalising: a text too long is refused
// with the old text kept; `Normalize` leaves no `\` and no blanks at the ends
// and changes nothing a second time; the file and extension parts rebuild
// the text; `IsRelative` and `Fullpath` read the normalised text, and
// `Fullpath` gives the text that resolving `.`, `..` and doubled separators
// of that normalised text gives (checked against a resolution written out
// here), absolute and unchanged by a second call. A name added to a folder
// resolves as the folder, a separator and the name would. Points the seeds
// reach: a text refused as too long, a relative text made absolute, a name
// added to a folder.
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint tooLong("a text too long is refused");
TFuzzPoint madeAbsolute("a relative text is made absolute");
TFuzzPoint nameAdded("a name is added to a folder");

bool Blank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Normal(std::string s)
{
    for (char& c : s)
        if (c == '\\')
            c = '/';
    std::size_t b = 0, e = s.size();
    while (b < e && Blank(s[b]))
        ++b;
    while (e > b && Blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string Resolved(const std::string& text, const std::string& cwd)
{
    const std::string n = Normal(text);
    const std::string abs = (!n.empty() && n[0] == '/') ? n : cwd + "/" + n;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < abs.size()) {
        while (i < abs.size() && abs[i] == '/')
            ++i;
        std::size_t start = i;
        while (i < abs.size() && abs[i] != '/')
            ++i;
        std::string part = abs.substr(start, i - start);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    if (out.empty())
        return "/";
    if (!n.empty() && n.back() == '/')
        out += "/";
    return out;
}

std::string Cwd()
{
    std::vector<char> buffer(SCE_MAX_PATH + 1);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

void CheckFullpath(const std::string& text, int normalize)
{
    TPathname path(text.c_str(), normalize);
    const std::string stored = path.Path();
    FUZZ_CHECK(path.IsRelative(0) == (Normal(stored).empty() || Normal(stored)[0] != '/'),
        "IsRelative reads the normalised text");
    const std::string expected = Resolved(stored, Cwd());
    if (!path.Fullpath()) {
        FUZZ_CHECK(path.Status() == ESP_NO_FULL_PATH, "Fullpath fails with status 51");
        FUZZ_CHECK(expected.size() > static_cast<std::size_t>(SCE_MAX_PATH), "Fullpath fails only on a long result");
        FUZZ_CHECK(stored == path.Path(), "a failed Fullpath keeps the text");
        return;
    }
    FUZZ_CHECK(expected == path.Path(), "Fullpath resolves the normalised text");
    madeAbsolute.ReachIf(Normal(stored).empty() || Normal(stored)[0] != '/');
    FUZZ_CHECK(path.IsRelative(0) == 0, "a full path is absolute");
    // Resolving can leave a last component that ends in a blank, which
    // normalising then trims: only a normal full path is a fixed point.
    if (Normal(path.Path()) == path.Path()) {
        TPathname again(path.Path(), 0);
        FUZZ_CHECK(again.Fullpath() && std::strcmp(again.Path(), path.Path()) == 0, "a full path stays as it is");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::uint8_t flags = in.Byte();
    const std::string text = in.Text('\n');
    const std::string name = in.Text('\n');
    const std::string ext = in.Rest();
    const int normalize = flags & 1;

    // Storing: too long is refused and the old text stays.
    TPathname path("/old", normalize);
    const int stored = path.Path(text.c_str());
    if (text.size() > static_cast<std::size_t>(SCE_MAX_PATH)) {
        FUZZ_CHECK(!stored && path.Status() == ESP_PATH_TOO_LONG && std::strcmp(path, "/old") == 0,
            "a text too long is refused");
        tooLong.Reach();
        return 0;
    }
    FUZZ_CHECK(stored, "a text that fits is stored");
    FUZZ_CHECK((normalize ? Normal(text) : text) == path.Path(), "the text is stored as asked");

    // Normalising, once and twice.
    TPathname normal(text.c_str(), 0);
    normal.Normalize();
    FUZZ_CHECK(Normal(text) == normal.Path(), "Normalize turns \\ into / and trims");
    const std::string once = normal.Path();
    normal.Normalize();
    FUZZ_CHECK(once == normal.Path(), "Normalize changes nothing a second time");

    // The parts rebuild the text.
    const std::string whole = path.Path();
    const char* file = path.File();
    const char* dot = path.Ext();
    FUZZ_CHECK(file >= path.Path() && dot >= file && dot <= file + std::strlen(file), "the parts lie in the text");
    FUZZ_CHECK(!std::strchr(file, '/') && !std::strchr(file, '\\'), "the file part holds no separator");
    FUZZ_CHECK(*dot == '\0' || (*dot == '.' && !std::strchr(dot + 1, '.')), "the extension is from the last dot");

    CheckFullpath(text, normalize);

    // Replacing the parts.
    TPathname withFile(whole.c_str(), 0);
    const std::string folder = whole.substr(0, static_cast<std::size_t>(file - path.Path()));
    if (withFile.File(name.c_str())) {
        FUZZ_CHECK(folder + name == withFile.Path(), "File replaces the file part only");
    } else {
        FUZZ_CHECK(withFile.Status() == ESP_PATH_TOO_LONG, "File fails only on length");
        FUZZ_CHECK(folder == withFile.Path(), "a failed File has cut the old part off");
    }
    TPathname withExt(whole.c_str(), 0);
    if (withExt.Ext(ext.c_str()))
        FUZZ_CHECK(whole.substr(0, whole.size() - std::strlen(dot)) + ext == withExt.Path(),
            "Ext replaces the extension only");

    // A name added to a folder resolves as folder, separator and name would.
    if (!whole.empty() && !name.empty()) {
        TPathname added(whole.c_str(), 0);
        if (added.AddFile(name.c_str())) {
            std::string joined = whole;
            if (joined.size() > 1 && (joined.back() == '/' || joined.back() == '\\'))
                joined.pop_back();
            if (joined.back() != '/' && joined.back() != '\\')
                joined += '/';
            joined += name;
            FUZZ_CHECK(joined == added.Path(), "AddFile joins with one separator");
            nameAdded.Reach();
            CheckFullpath(added.Path(), 0);
        }
    }

    // Matching never fails but by its statuses.
    if (!path.Match(name.c_str()))
        FUZZ_CHECK(path.Status() == ESP_REGEX_NO_MATCH || path.Status() == ESP_REGEX_SYNTAX,
            "a failed match is status 60 or 70");
    return 0;
}
