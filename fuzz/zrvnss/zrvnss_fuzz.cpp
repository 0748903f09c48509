// The command line of zrvnss and its comment, from the option, a file or the
// input.
//
// The input is split at its first byte 0x01 into the command line and the
// text that the file "comment.txt" of the current folder (the scratch
// folder) and the standard input hold; the command line's words are
// separated by byte 0x02 (zeros become blanks). A word may name the comment
// file ("-C@comment.txt") or any other path.
//
// Promises: a parse answers 0 or the failure code 100, and after a
// successful one the user is valid and a command has its arguments (one for
// cp and history); resolving the comment answers 0 or 100, and a comment read
// from a file holds no NUL byte and at most 64 KiB. Points the seeds reach: a
// command line refused, a command read, a comment read from a file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/fuzzsupport.h"
#include "utilities/zrvnss/sscommand.h"
#include "utilities/zrvnss/ssexit.h"

namespace {

TFuzzPoint refused("a command line is refused");
TFuzzPoint commandRead("a command is read");
TFuzzPoint commentFile("a comment is read from a file");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const std::string line = input.Text('\x01');
    const std::string text(reinterpret_cast<const char*>(data) + (size - input.Left()), input.Left());
    TFuzzScratch::Write("comment.txt", text);

    const std::vector<std::string> words = FuzzWords("zrvnss", line, '\x02');
    const std::vector<const char*> argv = FuzzArgv(words);
    TSsCommandLine command;
    const int parsed = command.Parse(static_cast<int>(argv.size()), argv.data());
    FUZZ_CHECK(parsed == SS_EXIT_OK || parsed == SS_EXIT_FAILED, "a parse answers success or failure");
    if (refused.ReachIf(parsed != SS_EXIT_OK))
        return 0;
    commandRead.Reach();
    FUZZ_CHECK(SsIsValidUserName(command.user), "the user is valid");
    FUZZ_CHECK(!command.arguments.empty(), "a command has arguments");
    if (command.command == ESsCommand::SelectProject || command.command == ESsCommand::History)
        FUZZ_CHECK(command.arguments.size() == 1, "cp and history take one");

    const std::string given = command.comment;
    std::istringstream in(text);
    std::ostringstream out;
    // Relative paths name files of the scratch folder while the comment is
    // read; libFuzzer's own paths are relative to where it started.
    const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FUZZ_CHECK(home >= 0 && ::chdir(TFuzzScratch::Dir().c_str()) == 0, "the scratch folder is the current folder");
    const int resolved = command.ResolveComment(in, out);
    FUZZ_CHECK(::fchdir(home) == 0 && ::close(home) == 0, "back where it started");
    FUZZ_CHECK(resolved == SS_EXIT_OK || resolved == SS_EXIT_FAILED, "resolving answers success or failure");
    if (resolved == SS_EXIT_OK && command.comment != given && command.comment != text.substr(0, text.find('\n'))) {
        // Read from a file.
        FUZZ_CHECK(command.comment.find('\0') == std::string::npos, "a comment file holds no NUL");
        FUZZ_CHECK(command.comment.size() <= 64 * 1024, "a comment file is bounded");
        commentFile.Reach();
    }
    return 0;
}
