// zrvnvss: the SourceSafe command utility. Performs one version-control
// command on one file of a repository alias's archive by running the
// SourceSafe-style tool, for the version-control library.
//
//   zrvnvss <command> <argument> [<argument> ...]
//
// The commands are the exact (case-sensitive) words "add", "checkin",
// "checkout" and "destroy". Before each, the alias's project
// "$/Zorvane Databases/<alias>" is selected with the tool's "cp"; then the
// tool runs "add", "checkout" then "checkin", "get" or "destroy" with the
// arguments after the command (at most 30) and the user option "-Y<user>".
//
// Environment: ZRVNVCS_DBALIAS and ZRVNVCS_USER (set by the version-control
// engine; missing or empty is an error), ZRVNVSS_EXE (the tool; by default
// `zrvnss` from the system directory, a name without "/" is looked for there
// and then on PATH) and ZRVNVSS_DEBUG (the debug level, a decimal number).
//
// The first argument after the command is the file and is passed on exactly
// as given (a name beginning with '-' as "./" and the name, so that the tool
// takes it for a file, not an option). In the arguments after it (the
// options) the single quotes that enclose an option's value, as in
// -C'a comment', become double quotes, which group words for the tool; quotes
// inside the value are left alone.
//
// Exit code: the tool's return code of the last command run, 99 after an
// error of the utility itself, 98 whenever the debug level is above 2. All
// output goes to standard output. The key waits read one byte of standard
// input (one key press on a terminal) and end at once when the input is at
// its end or closed, so that an unattended run never hangs.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "kernel/ascii.h"
#include "kernel/childproc.h"
#include "kernel/string.h"
#include "platform/atomicfile.h"
#include "utilities/zrvnvss/vssargs.h"

namespace {

constexpr int kUtilityError = 99;
constexpr int kDebugExitCode = 98;
// The end of the name of a check-in's temporary file (beside the file).
constexpr char kTmpSuffix[] = "~ZrvnVSS.dx.tmp";
constexpr char kDefaultTool[] = "zrvnss";

int debugLevel = 0;

// Waits for one key press. A terminal is read without line buffering or
// echo, so that any key counts; any other input gives up one byte. At the end
// of the input, or without one, there is nothing to wait for.
void WaitForKey()
{
    std::cout.flush();
    termios saved;
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {}
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void HitAnyKey()
{
    std::cout << "Hit any key to continue..." << std::endl;
    WaitForKey();
}

void PrintError(const std::string& text)
{
    std::cout << "Error: " << text << std::endl;
}

// An error that ends the program at once, after a key press.
[[noreturn]] void Fatal(const std::string& text)
{
    PrintError(text);
    HitAnyKey();
    std::exit(kUtilityError);
}

// The value of a variable the version-control engine sets. Empty counts as
// not set: the engine clears a variable by setting it empty, which removed it
// on the platform the utility was made for.
std::string RequireEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        Fatal(std::string(name) + " not set!");
    return value;
}

std::string ToolName()
{
    const char* tool = std::getenv("ZRVNVSS_EXE");
    return tool && *tool ? tool : kDefaultTool;
}

// Runs the tool with `command`, at most 30 of `args` and the user option, and
// answers its return code.
int RunTool(const char* command, const std::vector<std::string>& args)
{
    const std::vector<std::string> av = VssToolCommand(ToolName(), command, args, RequireEnv("ZRVNVCS_USER"));

    if (debugLevel > 1) {
        std::cout << "About to execute command:\n";
        for (std::size_t i = 0; i < av.size(); ++i)
            std::cout << "   av[" << i << "] = " << av[i] << '\n';
        HitAnyKey();
    }

    String path(av[0].c_str());
    std::vector<const char*> argv;
    for (const std::string& arg : av)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    pid_t pid = 0;
    std::cout.flush();
    if (!TChildProc::ZrvnFindFile(path) || SceSpawnProcess(path, argv.data(), nullptr, TSpawnStdio(), pid) != 0) {
        PrintError("Can't execute " + av[0]);
        return kUtilityError;
    }
    int rc = SceWaitProcess(pid);
    if (rc < 0)
        rc = kUtilityError;
    if (debugLevel > 1)
        std::cout << "Return code = " << rc << std::endl;
    return rc;
}

// Selects the alias's project.
int SelectProject()
{
    return RunTool("cp", {VssProjectArgument(RequireEnv("ZRVNVCS_DBALIAS"))});
}

int SelectAndRun(const char* command, const std::vector<std::string>& args)
{
    const int rc = SelectProject();
    return rc != 0 ? rc : RunTool(command, args);
}

// Moves the file's new content to a temporary file of this check-in's own,
// created exclusively beside it: no other check-in in the folder uses that
// name, so nothing can replace the content there. Answers the temporary's
// path, empty when the content could not be moved (and is still in place).
std::string MoveToTemporary(const std::string& file)
{
    std::string tmp;
    const int fd = SceCreateTempFile(SceFolderOf(file), kTmpSuffix, tmp);
    if (fd < 0) {
        PrintError("Can't create a temporary file beside " + file);
        return std::string();
    }
    ::close(fd);
    // The rename replaces only the empty file just made.
    if (::rename(file.c_str(), tmp.c_str()) != 0) {
        // The temporary's made-up name alone would not tell the person that
        // the file is missing or cannot be moved.
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        PrintError("Can't rename file to " + tmp + " (" + file + ": " + why + ")");
        return std::string();
    }
    return tmp;
}

// Checks the file in: the tool's "checkout" of the file marks it for this
// user and fetches the archived version, so the new content waits under a
// temporary name meanwhile and then replaces what the checkout fetched.
int CheckIn(const std::vector<std::string>& args)
{
    const std::string& file = args[0];
    SelectProject();  // a failure here does not stop a check-in

    const std::string tmp = MoveToTemporary(file);
    if (tmp.empty())
        return kUtilityError;
    const int rc = RunTool("checkout", {VssFileArgument(file)});
    // On a failed checkout the new content goes back under the file's own
    // name; after a successful one it replaces what the checkout fetched.
    // Until the rename has succeeded the temporary keeps the new content.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        PrintError("Can't rename " + tmp);
        return kUtilityError;
    }
    return rc != 0 ? rc : RunTool("checkin", VssToolArguments(args));
}

}  // namespace

int main(int argc, char** argv)
{
    debugLevel = VssDebugLevel(std::getenv("ZRVNVSS_DEBUG"));
    std::cout << "Zorvane/MS-Visual SourceSafe Integration Utility\n"
              << "Part of the Zorvane suite; runs the SourceSafe-style archive tool.\n\n";
    if (debugLevel > 0)
        std::cout << "\nCommand-line parameters:\n";
    std::vector<std::string> words(argv, argv + argc);
    for (int i = 0; i < argc; ++i) {
        if (i > 2)
            words[i] = VssOption(words[i]);
        if (debugLevel > 0)
            std::cout << "    argv[" << i << "] = " << words[i] << '\n';
    }
    if (argc < 3)
        Fatal("Insufficient command line arguments!");

    const std::string command = words[1];
    const std::vector<std::string> args(words.begin() + 2, words.end());
    int result;
    if (command == "add")
        result = SelectAndRun("add", VssToolArguments(args));
    else if (command == "checkin")
        result = CheckIn(args);
    else if (command == "checkout")
        result = SelectAndRun("get", VssToolArguments(args));
    else if (command == "destroy")
        result = SelectAndRun("destroy", VssToolArguments(args));
    else
        Fatal("Unknown command");

    if (debugLevel > 2)
        result = kDebugExitCode;
    if (debugLevel > 1 || result != 0)
        HitAnyKey();
    return result;
}
