// The folders in which the class composer looks for a wizard's template
// (composer/templatefolders.h), from the environment variables ZRVNWIZ and
// ZORVANE, the system directory and the per-user folder, each given by the
// input, and a template looked up along them by the kernel's search.
//
// The input is split at bytes 0x01 into ZRVNWIZ, ZORVANE, the system
// directory, the per-user folder and the template's name; byte 0x03 stands
// for the scratch folder, which holds "found.zdx" and "sub/found.zdx". The
// search runs in a current folder of its own that holds "found.zdx" too.
//
// Promises: every folder is one the input names (a variable's element, the
// system directory, its AddIns folder or the per-user folder), as the
// kernel reads a path, in that order, none empty, none beginning with '?' and none holding ';' or ':';
// a template found (by a name without ".." that does not begin with "./")
// lies in one of the folders,
// never in the current folder unless a folder names it. Points the seeds reach: a template found along
// the folders, a folder left out, a template not found.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "composer/templatefolders.h"
#include "kernel/pathname.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint templateFound("a template is found along the folders");
TFuzzPoint folderLeftOut("a folder is left out");
TFuzzPoint templateMissed("a template is not found");

std::vector<std::string> Split(const std::string& text, char mark)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == mark)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string Placed(std::string text, const std::string& scratch)
{
    std::string out;
    for (char c : text)
        out += c == '\x03' ? scratch : std::string(1, c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string scratch = TFuzzScratch::Dir();
    std::filesystem::create_directories(scratch + "/sub");
    std::filesystem::create_directories(scratch + "/cwd");
    TFuzzScratch::Write("found.zdx", "x");
    TFuzzScratch::Write("sub/found.zdx", "x");
    TFuzzScratch::Write("cwd/found.zdx", "x");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos)
        return 0;
    const std::string scratch = TFuzzScratch::Dir();
    std::vector<std::string> parts = Split(Placed(input, scratch), '\x01');
    while (parts.size() < 5)
        parts.emplace_back();
    const std::vector<std::string> folders =
        ZrvnTemplateFolders(parts[0].c_str(), parts[1].c_str(), parts[2], parts[3]);

    // The folders the input names, in order.
    std::vector<std::string> named;
    for (int v = 0; v < 2; ++v)
        for (const std::string& element : Split(parts[v], ';'))
            for (const std::string& piece : Split(element, ':'))
                named.push_back(piece);
    if (!parts[2].empty()) {
        named.push_back(parts[2]);
        named.push_back((std::filesystem::path(parts[2]) / "AddIns").string());
    }
    named.push_back(parts[3]);
    std::size_t at = 0;
    for (const std::string& folder : folders) {
        FUZZ_CHECK(!folder.empty() && folder[0] != '?' && folder.find_first_of(";:") == std::string::npos,
            "a folder the search takes as it is");
        while (at < named.size() && TPathname(named[at].c_str()).Path() != folder)
            ++at;
        FUZZ_CHECK(at < named.size(), "a folder the input names, in order");
        ++at;
    }
    std::size_t usable = 0;
    for (const std::string& folder : named)
        usable += TPathname(folder.c_str()).Path()[0] != '\0';
    folderLeftOut.ReachIf(folders.size() < usable);

    std::vector<const char*> table;
    for (const std::string& folder : folders)
        table.push_back(folder.c_str());
    table.push_back(nullptr);
    // The search runs in a current folder of its own; the fuzzer's own (where
    // its corpus is named from) is the current one again after it.
    TPathname path(parts[4].c_str());
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FUZZ_CHECK(back >= 0 && ::chdir((scratch + "/cwd").c_str()) == 0, "the search's current folder");
    const bool searched = !path.Error() && path.Search(table.data(), 0);
    FUZZ_CHECK(::fchdir(back) == 0, "the fuzzer's current folder again");
    ::close(back);
    if (!searched) {
        templateMissed.Reach();
        return 0;
    }
    // An absolute name is only tested for existence; a name is a wizard
    // module's own, and one that climbs out with ".." or names the current
    // folder ("./") is not a folder's.
    const std::string name = TPathname(parts[4].c_str()).Path();
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos || name == "." ||
        name.compare(0, 2, "./") == 0)
        return 0;
    const std::string found = std::filesystem::weakly_canonical(path.Path()).string();
    bool inFolder = false;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // The folder as the kernel reads a path (trimmed, '\\' as '/').
        const std::filesystem::path base = std::filesystem::weakly_canonical(TPathname(folder.c_str()).Path(), ec);
        const std::string prefix = base.string() + "/";
        inFolder = inFolder || (!ec && found.compare(0, prefix.size(), prefix) == 0);
    }
    FUZZ_CHECK(inFolder, "a template found lies in one of the folders");
    templateFound.Reach();
    return 0;
}
