/*
 * Drives the page writer and the web toolbox for tests, either step by step through TWebGeneration
 * or as one complete run over DX text. Both ways build their options with the same helper.
 */
#include "support/docgen/web_generation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "docgen/webtoolbox.h"
#include "support/platform/file_text.h"

namespace {

THTMLOptions Options(const std::string& webDirectory, int updateWeb)
{
    THTMLOptions options;
    options.webDirectory = webDirectory.c_str();
    options.updateWeb = updateWeb;
    return options;
}

}  // namespace

// Members are initialised in the header's order, so the options and the engine exist before the
// writer is handed their addresses.
TWebGeneration::TWebGeneration(TSystem& system, const std::string& webDirectory, int updateWeb)
    : options(Options(webDirectory, updateWeb)), engine(&system, nullptr), writer(&system, &engine, &options)
{}

// The first class that is refused ends the run, so the class list is written only after all of
// them are registered.
bool TWebGeneration::Run(std::initializer_list<std::pair<const char*, int>> classes)
{
    if (!writer.SetUpWeb())
        return false;
    for (const auto& [name, classType] : classes)
        if (!writer.RegisterClass(name, classType))
            return false;
    return writer.WriteClassList() != 0;
}

int RunWebOverDx(TSystem& system, const std::string& file, const std::string& dx, const std::string& webDirectory,
    int updateWeb, TStatusDialog* progress, int* status, std::string* failure)
{
    WriteText(file, dx);
    THTMLOptions options = Options(webDirectory, updateWeb);
    TDocgenWebToolbox toolbox(&system);
    const int result = toolbox.GenHTML(file.c_str(), &options, 1, progress, 0);
    if (status != nullptr)
        *status = toolbox.Status();
    // The text reads "<status> <diagnostic> @ <location>", with a null part left empty. It is
    // filled after a successful run too.
    if (failure != nullptr) {
        const char* diagnostic = toolbox.DiagMsg();
        const char* location = toolbox.LocMsg();
        *failure = std::to_string(toolbox.Status()) + " " + (diagnostic != nullptr ? diagnostic : "") + " @ " +
                   (location != nullptr ? location : "");
    }
    AwaitRemovalAside(webDirectory);
    return result;
}

// An exclusive lock is not granted while another process holds a shared one, so obtaining it is
// the wait itself. Closing the descriptor gives it up again. A folder that cannot be opened ends
// the call at once.
void AwaitRemovalAside(const std::string& webDirectory)
{
    const int fd = ::open(webDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Only an interrupted call is repeated; another error ends the wait.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
    ::close(fd);
}
