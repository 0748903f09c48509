// Command strings, as another program may send them.
//
// Promises checked: reading ends (every command read moves on); a command
// read has a name of letters and digits and a parameter of the promised
// shape (a sign or digit then digits; or a text without a double quote);
// the suite's command value is one of the table's or -1, -3 (-2 only after
// a syntax error); and the commands read, written again, read back the same.
// Points the seeds reach: a command with a number, one with a text, a syntax
// error.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "appframe/app/ddecommand.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint numberRead("a command with a number is read");
TFuzzPoint textRead("a command with a text is read");
TFuzzPoint syntaxError("a syntax error stops the reading");

struct TRead {
    std::string name;
    std::string parm;
    int numeric = 0;
    int value = 0;
};

std::vector<TRead> ReadAll(const std::string& text, bool& error)
{
    std::vector<TRead> commands;
    TZorvaneDdeCommand command(text.c_str());
    while (command.NextCmd()) {
        FUZZ_CHECK(commands.size() <= text.size(), "every command moves on");
        TRead read{
            command.GetCmd().c_str(), command.GetParm().c_str(), command.HasNumericParm(), command.GetZorvaneCmd()};
        for (char c : read.name)
            FUZZ_CHECK(std::isalnum(static_cast<unsigned char>(c)), "a name of letters and digits");
        FUZZ_CHECK(read.value >= -3 && read.value <= 18 && read.value != -2, "a value of the table");
        FUZZ_CHECK((read.value == -3) == read.name.empty(), "no name gives -3");
        if (read.numeric) {
            for (std::size_t i = 1; i < read.parm.size(); ++i)
                FUZZ_CHECK(std::isdigit(static_cast<unsigned char>(read.parm[i])), "digits after the first");
        } else {
            FUZZ_CHECK(read.parm.find('"') == std::string::npos, "a text holds no double quote");
        }
        commands.push_back(read);
    }
    error = command.Error() != 0;
    if (error) {
        FUZZ_CHECK(command.GetZorvaneCmd() == -2, "a syntax error gives -2");
        FUZZ_CHECK(command.GetCmd().Length() == 0 && command.GetParm().Length() == 0, "nothing after an error");
    }
    return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const std::string text = in.Rest();
    bool error = false;
    std::vector<TRead> commands = ReadAll(text, error);
    syntaxError.ReachIf(error);
    for (const TRead& c : commands)
        (c.numeric ? numberRead : textRead).ReachIf(!c.parm.empty());

    std::string again;
    for (const TRead& c : commands) {
        again += "[" + c.name;
        if (!c.parm.empty())
            again += c.numeric ? "(" + c.parm + ")" : "(\"" + c.parm + "\")";
        again += "]";
    }
    bool againError = false;
    std::vector<TRead> reread = ReadAll(again, againError);
    FUZZ_CHECK(!againError, "commands written again read without error");
    FUZZ_CHECK(reread.size() == commands.size(), "the same number of commands");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        FUZZ_CHECK(reread[i].name == commands[i].name && reread[i].parm == commands[i].parm, "the same commands");
        FUZZ_CHECK(reread[i].value == commands[i].value, "the same values");
    }
    return 0;
}
