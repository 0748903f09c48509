// A stand-in for a program of the suite, which the automation tests start
// through the objects: its application id is the digit its file name ends
// with (the tests link "standin-0", "standin-1", "standin-4" to it), and it
// appends every command string it runs to the file that ZRVN_STANDIN_LOG
// names, one line each ("<id> <text>"), before it answers; "[Quit]" ends it.
// Once it listens it tells "<id> ready <pid>" there. On a command equal to
// the text that ZRVN_STANDIN_FAIL_ON names it ends without answering, as a
// program that fails while carrying the command out: the sender learns of
// no answer, only of the broken request.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "appframe/app/appmodule.h"
#include "support/qt/helper_program.h"
#include "ui/winapp.h"

namespace {

ZRVNAPPID IdOfName()
{
    const char* name = program_invocation_name;
    size_t length = std::strlen(name);
    return static_cast<ZRVNAPPID>(length > 0 ? name[length - 1] - '0' : 0);
}

void Log(const std::string& line)
{
    const char* file = std::getenv("ZRVN_STANDIN_LOG");
    if (file == nullptr)
        return;
    int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const std::string whole = line + "\n";
    (void)!::write(fd, whole.data(), whole.size());
    ::close(fd);
}

class TStandInApp : public TZorvaneApp {
public:
    TStandInApp()
    {
        appId = IdOfName();
        m_pszAppName = "Stand-in";
    }

    int CreateMainWindow() override
    {
        Log(std::to_string(static_cast<int>(appId)) + " ready " + std::to_string(::getpid()));
        return 1;
    }

    int OnDDECommand(char* text) override
    {
        const std::string received = text != nullptr ? text : "";
        Log(std::to_string(static_cast<int>(appId)) + " " + received);
        if (received == "[Quit]")
            AfxPostQuitMessage(0);
        const char* failOn = std::getenv("ZRVN_STANDIN_FAIL_ON");
        if (failOn != nullptr && received == failOn)
            ::_exit(3);
        return 1;
    }
};

TStandInApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return helperprogram::Run(argc, argv);
}
