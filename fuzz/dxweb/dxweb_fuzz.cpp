// A DX file read into the class web: the web toolbox's GenHTML over any file.
//
// The first byte of the input sets the scene, the rest is the DX file:
//   bit 0  the web is updated (else replaced; replacing an existing web asks
//          a question that nobody answers, so it is declined);
//   bit 1  the browser is asked for when the web is complete.
// The web lies in the scratch folder and grows from run to run.
//
// Promises: GenHTML answers 1 exactly when the toolbox holds no failure; the
// DX file is removed whatever happened; the browser is asked for at most
// once, only when asked to and only by a successful run, and only for the
// start page of a web that has its class list.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "docgen/htmloptions.h"
#include "docgen/webtoolbox.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string web = TFuzzScratch::Dir() + "/web";
    ::mkdir(web.c_str(), 0700);
    const std::string dx =
        TFuzzScratch::Write("input.dx", std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    THTMLOptions options;
    options.webDirectory = web.c_str();
    options.updateWeb = data[0] & 1;
    options.invokeBrowser = (data[0] >> 1) & 1;
    TFuzzToolbox toolbox;
    const int result = toolbox.GenHTML(dx.c_str(), &options, 1, nullptr, 0);

    FUZZ_CHECK((result != 0) == (toolbox.Error() == 0), "the result tells the failure");
    FUZZ_CHECK(!Exists(dx), "the DX file is removed");
    FUZZ_CHECK(toolbox.urls.size() <= 1, "the browser is asked for at most once");
    if (!toolbox.urls.empty()) {
        FUZZ_CHECK(options.invokeBrowser && result, "only when asked, after a successful run");
        FUZZ_CHECK(toolbox.urls[0] == web + "/default.htm", "the start page");
        FUZZ_CHECK(Exists(web + "/Objects/List.htm"), "the web has its class list");
    }
    return 0;
}
