/*
 * Walks a generated site from a start page and sorts its links by whether their targets exist on
 * disk. Crawl keeps a stack of normalised paths still to visit, and Read scans one page's text
 * with a regular expression and pushes the pages it finds onto that stack. The page set and both
 * link lists persist between calls, so several start pages add to one result. The GIF check at the
 * end shares no state with the crawl.
 */
#include "support/docgen/site_crawl.h"

#include <gd.h>

#include <cstdio>
#include <regex>
#include <sys/stat.h>

#include "support/platform/file_text.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The extension is lowered by hand for ASCII letters, so the locale plays no part and "Index.HTM"
// counts as a page.
bool IsPage(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".htm" || ext == ".html";
}

// "web/a.htm" gives "web" and a bare "a.htm" gives ".". "/a.htm" gives an empty text, which
// becomes the root again once Read appends its "/".
std::string Folder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A value that names a file of the site: no scheme, not only a fragment.
bool NamesAFile(const std::string& value)
{
    if (value.empty() || value[0] == '#')
        return false;
    // The scheme must start the value, and its characters exclude "/", so "a/b:c.htm" still names
    // a file.
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return !std::regex_search(value, scheme);
}

}  // namespace

// Works on the text alone, one component at a time: "a/./b//../c" keeps a and b, drops b at the
// "..", then adds c, giving "a/c". An empty path, or one that cancels out completely, becomes ".".
std::string NormalPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = path.find('/', at);
        const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (part == "..") {
            // A ".." removes the last kept name. With nothing left to remove, a relative path
            // keeps it ("../x" stays as it is), while an absolute one drops it, since the root has
            // no parent ("/../x" becomes "/x").
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (path[0] != '/')
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    std::string out = path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
}

void TSiteCrawl::Crawl(const std::string& page)
{
    std::vector<std::string> next{NormalPath(page)};
    while (!next.empty()) {
        const std::string current = next.back();
        next.pop_back();
        // A page can be on the stack more than once. The insert succeeds only the first time,
        // which is what ends the crawl when pages link to each other.
        if (pages.insert(current).second)
            Read(current, next);
    }
}

void TSiteCrawl::Read(const std::string& page, std::vector<std::string>& next)
{
    // Groups 1, 2 and 3 hold a double-quoted, a single-quoted and a bare value. The name must
    // follow white space, "<" or a line start, so "data-src" does not match.
    static const std::regex attribute(
        R"re((?:^|[\s<])(?:HREF|SRC)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re", std::regex::icase);
    const std::string text = ReadText(page);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Whether a group matched decides, not whether it is empty: HREF="" yields an empty value,
        // which NamesAFile then turns away.
        const std::string value = m[1].matched ? m[1].str() : m[2].matched ? m[2].str() : m[3].str();
        if (!NamesAFile(value))
            continue;
        // "b.htm#top" is looked up as "b.htm", while the link keeps the full value. In the page
        // "web/sub/a.htm", "../b.htm" resolves to "web/b.htm".
        const std::string file = value.substr(0, value.find_first_of("#?"));
        TSiteLink link{page, value, NormalPath(file[0] == '/' ? file : Folder(page) + "/" + file)};
        if (!Exists(link.target)) {
            broken.push_back(link);
            continue;
        }
        if (IsPage(link.target))
            next.push_back(link.target);
        resolved.push_back(link);
    }
}

bool IsGifImage(const std::string& path)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    unsigned char signature[6] = {};
    // The four-byte prefix admits both GIF87a and GIF89a, and a file shorter than six bytes fails
    // before libgd sees it.
    const bool gif =
        std::fread(signature, 1, 6, in) == 6 && std::string(signature, signature + 6).rfind("GIF8", 0) == 0;
    // The decoder needs the signature too, so reading starts over.
    std::rewind(in);
    gdImagePtr image = gif ? gdImageCreateFromGif(in) : nullptr;
    std::fclose(in);
    if (image == nullptr)
        return false;
    const bool sized = gdImageSX(image) > 0 && gdImageSY(image) > 0;
    gdImageDestroy(image);
    return sized;
}
