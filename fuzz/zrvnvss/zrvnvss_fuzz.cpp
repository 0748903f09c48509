// zrvnvss's arguments and environment (utilities/zrvnvss/vssargs.h): the
// debug level, and the archive tool's command lines made from the
// arguments, the alias and the user, read back by the tool's own reader of
// its command line (utilities/zrvnss/sscommand.h).
//
// The input is split at bytes 0x01 into the alias, the user, the debug
// level's text and the arguments after the command (the file first); its
// length modulo 4 picks the command (add, checkout's get, destroy, checkin).
//
// Promises: the debug level is what atoi gives for a value in its bound;
// the tool's command line holds the tool, the command, at most 30 of the
// arguments and the user option last, with the file never read as an
// option; an option's enclosing single quotes become double quotes and
// nothing else changes; whenever the tool takes a command line, its user
// is the user, its files are the files as given ("./" before a leading
// '-'), and the project of its cp is the alias's project exactly. Points the
// seeds reach: a cp taken, a file that begins with '-', an option turned, a
// command line refused by the tool.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/fuzzsupport.h"
#include "utilities/zrvnss/sscommand.h"
#include "utilities/zrvnss/ssexit.h"
#include "utilities/zrvnvss/vssargs.h"

namespace {

TFuzzPoint cpTaken("the tool takes the project");
TFuzzPoint dashFile("a file that begins with '-'");
TFuzzPoint optionTurned("an option's quotes are turned");
TFuzzPoint toolRefused("the tool refuses a command line");

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '\x01')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The tool's reading of `av`; false when it refuses it.
bool ToolReads(const std::vector<std::string>& av, TSsCommandLine& line)
{
    std::vector<const char*> argv;
    for (const std::string& word : av)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return line.Parse(static_cast<int>(av.size()), argv.data()) == SS_EXIT_OK;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The tool's refusals go to its standard error; the fuzzer's output
    // keeps to the fuzzer's own lines.
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string::npos)
        return 0;
    std::vector<std::string> parts = Split(input);
    while (parts.size() < 4)
        parts.emplace_back();
    const std::string alias = parts[0], user = parts[1], debug = parts[2];
    std::vector<std::string> args(parts.begin() + 3, parts.end());

    const long atoiLevel = std::atol(debug.c_str());
    const int level = VssDebugLevel(debug.c_str());
    if (atoiLevel > -100000 && atoiLevel < 100000)
        FUZZ_CHECK(level == atoiLevel, "the debug level is atoi's");

    std::vector<std::string> options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string turned = VssOption(args[i]);
        const bool enclosed = args[i].size() >= 4 && args[i][0] == '-' && args[i][2] == '\'' && args[i].back() == '\'';
        FUZZ_CHECK(turned.size() == args[i].size(), "an option keeps its length");
        for (std::size_t k = 0; k < turned.size(); ++k) {
            const bool quote = enclosed && (k == 2 || k + 1 == turned.size());
            FUZZ_CHECK(quote ? turned[k] == '"' : turned[k] == args[i][k], "only enclosing quotes are turned");
        }
        optionTurned.ReachIf(enclosed);
        args[i] = turned;
    }

    static const char* const kCommands[] = {"add", "get", "destroy", "checkin"};
    const std::string command = kCommands[size % 4];
    const std::vector<std::string> passed = VssToolArguments(args);
    const std::vector<std::string> av = VssToolCommand("zrvnss", command, passed, user);
    const std::size_t kept = std::min(passed.size(), kVssMaxPassedArguments);
    FUZZ_CHECK(av.size() == kept + 3 && av[0] == "zrvnss" && av[1] == command && av.back().compare(0, 2, "-Y") == 0,
        "the tool, the command, the arguments and the user last");
    FUZZ_CHECK(av[2].empty() || av[2][0] != '-', "the file is never an option");
    dashFile.ReachIf(!args[0].empty() && args[0][0] == '-');

    TSsCommandLine line;
    if (ToolReads(av, line)) {
        FUZZ_CHECK(line.user == user, "the tool's user is the user");
        FUZZ_CHECK(!line.arguments.empty() && line.arguments[0] == av[2], "the tool's file is the file");
    } else {
        toolRefused.Reach();
    }

    TSsCommandLine cp;
    if (ToolReads(VssToolCommand("zrvnss", "cp", {VssProjectArgument(alias)}, user), cp)) {
        FUZZ_CHECK(cp.arguments.size() == 1 && cp.arguments[0] == std::string(kVssProjectRoot) + "/" + alias,
            "the project is the alias's");
        cpTaken.Reach();
    }
    return 0;
}
