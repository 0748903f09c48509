// The command line of zrvnaddin, words separated by line feeds, as an IDE's
// external tool hands them over (the file and line are the IDE's).
//
// Promises checked: a failure gives a reason, which repeats no control
// character of the words and stays short whatever their length (it is
// written to a terminal); a command read is one of the four by its exact
// name, with the file its second word (never empty) and the line the
// decimal number of its third; an installation is read only from
// "--install" and one of the two IDEs' names.
// Points the seeds reach: a command with a file and a line, an
// installation, a refusal.
#include <cstdint>
#include <string>
#include <vector>

#include "automation/ide/addincommandline.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint commandRead("a command with a file and a line is read");
TFuzzPoint installRead("an installation is read");
TFuzzPoint refused("a command line is refused");

void CheckRead(const std::vector<std::string>& words, const TAddInCommandLine& line)
{
    if (line.action == TAddInCommandLine::Action::Install) {
        FUZZ_CHECK(words.size() == 2 && words[0] == "--install" && (words[1] == "qtcreator" || words[1] == "kate"),
            "an installation only from its option and an IDE");
        installRead.Reach();
        return;
    }
    TAddInCommand named = TAddInCommand::EditClass;
    FUZZ_CHECK(!words.empty() && words.size() <= 3 && AddInCommandOfName(words[0], named) && named == line.command,
        "one of the four commands by its name");
    FUZZ_CHECK(words.size() < 2 ? line.file.empty() : line.file == words[1] && !line.file.empty(),
        "the file is the second word");
    if (words.size() == 3) {
        FUZZ_CHECK(words[2].find_first_not_of("0123456789") == std::string::npos && std::stol(words[2]) == line.line,
            "the line is the decimal number of the third word");
        commandRead.Reach();
    } else {
        FUZZ_CHECK(line.line == 0, "no line without its word");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    std::vector<std::string> words = FuzzWords("zrvnaddin", in.Rest(), '\n');
    words.erase(words.begin());
    TAddInCommandLine line;
    std::string error;
    if (!AddInReadCommandLine(words, line, error)) {
        FuzzCheckReason(error, 400);
        refused.Reach();
        return 0;
    }
    CheckRead(words, line);
    return 0;
}
