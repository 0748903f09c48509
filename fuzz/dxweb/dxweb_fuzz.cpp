// A DX file read into the class web: the web toolbox's GenHTML over any file.
//
// The first byte of the input sets the scene, the rest is the DX file:
//   bit 0  the web is updated (else replaced; replacing an existing web asks
//          a question that nobody answers, so it is declined);
//   bit 1  the browser is asked for when the web is complete;
//   bit 2  the class pages are written by two worker processes (a class per
//          worker is enough), else the run has none.
// The web lies in the scratch folder (or in the folder ZRVN_FUZZ_OUT names,
// where it stays for a test to look at) and grows from run to run. The web's
// set-up copies the site resources of the system directory (Images drawn by
// the build, Controls, the templates); before the first run a web of one
// class is written into a folder of its own, and the target stops when that
// fails.
//
// Promises: GenHTML answers 1 exactly when the toolbox holds no failure; no
// worker ends without putting its pages in place (a worker that crashed); the
// DX file is removed whatever happened; the browser is asked for at most
// once, only when asked to, and only for the start page of a web that has
// its class list (a read that fails between classes still completes the web
// of the classes read so far, browser and all, and then reports the
// failure). Points the seeds reach: a web
// written, a class page ("Main.htm" of a class) written, a chart (a class's
// "Hierarchy.htm") written, the browser asked for.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
#include "docgen/webworkers.h"
#include "support/fuzzsupport.h"
#include "support/fuzzsystem.h"

namespace {

class TFuzzToolbox : public TDocgenWebToolbox {
public:
    TFuzzToolbox() : TDocgenWebToolbox(&TFuzzSystem::Get()) {}
    int GotoURL(const char* url, int) override
    {
        urls.push_back(url);
        return 1;
    }
    std::vector<std::string> urls;
};

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TFuzzPoint webWritten("a web is written");
TFuzzPoint classPageWritten("a class page is written");
TFuzzPoint chartWritten("a chart is written");
TFuzzPoint browserAsked("the browser is asked for the start page");

// The pages of classes and charts in a web, each with what changes when it
// is written again (a page is written into a new file that replaces it).
using TPageStamps = std::map<std::string, std::pair<ino_t, std::int64_t>>;

TPageStamps PageStamps(const std::string& web)
{
    TPageStamps stamps;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(web, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        struct stat st;
        if ((name == "Main.htm" || name == "Hierarchy.htm") && ::stat(it->path().c_str(), &st) == 0)
            stamps[it->path().string()] = {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return stamps;
}

// Reaches the points of the class pages and charts written since `before`.
void ReachWrittenPages(const TPageStamps& before, const TPageStamps& after)
{
    for (const auto& [path, stamp] : after) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == stamp)
            continue;
        (path.ends_with("/Main.htm") ? classPageWritten : chartWritten).Reach();
    }
}

// Writes a web of one class with a base into `web`: 1 when its class page
// is there.
int WriteFirstWeb(const std::string& web, TDocgenWebToolbox& toolbox)
{
    ::mkdir(web.c_str(), 0700);
    const std::string dx = TFuzzScratch::Write("setup.dx",
        "+Class:\"TBase\",Replace,Create\n+Name:\"TBase\"\n+EndClass\n"
        "+Class:\"TDerived\",Replace,Create\n+Name:\"TDerived\"\n+BaseClass:\"TBase\",Public,\"\"\n+EndClass\n");
    THTMLOptions options;
    options.webDirectory = web.c_str();
    return toolbox.GenHTML(dx.c_str(), &options, 1, nullptr, 0) && Exists(web + "/Objects/TDerived/Main.htm");
}

}  // namespace

// The web's set-up works: the site resources are there and a web is written.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TFuzzToolbox toolbox;
    if (!WriteFirstWeb(TFuzzScratch::Dir() + "/setup", toolbox)) {
        std::fprintf(stderr, "fuzz: the web of one class: status %d %s %s\n", toolbox.Status(),
            toolbox.DiagMsg() ? toolbox.DiagMsg() : "", toolbox.LocMsg() ? toolbox.LocMsg() : "");
        FuzzSetUp(false, "a web of one class is written (Images, Controls and the web's templates "
                         "in the system directory)");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string web = TFuzzScratch::Output("web");
    const std::string dx =
        TFuzzScratch::Write("input.dx", std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    THTMLOptions options;
    options.webDirectory = web.c_str();
    options.updateWeb = data[0] & 1;
    options.invokeBrowser = (data[0] >> 1) & 1;
    const bool workers = (data[0] >> 2) & 1;
    TWebWorkers::SetPolicy(workers ? 1 : 1 << 30, 2);
    TFuzzToolbox toolbox;
    const TPageStamps before = PageStamps(web);
    const int result = toolbox.GenHTML(dx.c_str(), &options, 1, nullptr, 0);

    FUZZ_CHECK((result != 0) == (toolbox.Error() == 0), "the result tells the failure");
    const char* why = toolbox.DiagMsg();
    FUZZ_CHECK(!workers || why == nullptr || std::string(why).find("web worker") == std::string::npos,
        "every worker puts its pages in place");
    FUZZ_CHECK(!Exists(dx), "the DX file is removed");
    FUZZ_CHECK(toolbox.urls.size() <= 1, "the browser is asked for at most once");
    if (!toolbox.urls.empty()) {
        FUZZ_CHECK(options.invokeBrowser, "only when asked");
        FUZZ_CHECK(toolbox.urls[0] == web + "/default.htm", "the start page");
        FUZZ_CHECK(Exists(web + "/Objects/List.htm"), "the web has its class list");
        browserAsked.Reach();
    }
    if (result) {
        webWritten.Reach();
        ReachWrittenPages(before, PageStamps(web));
    }
    return 0;
}
