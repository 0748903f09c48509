// The command loop of the helper programs that tests start as a second
// process and drive line by line (TProgramRun::StartInteractive).
//
// Each line of standard input is one command: its first word names it, the
// rest are its arguments. The handler of the command answers the line that
// goes to standard output (flushed, so the test reads it at once); an empty
// answer prints nothing, for a handler that wrote its own lines. "exit" or
// the end of the input ends the loop; an unknown command is answered
// "error unknown", and an exception that a handler lets out
// "error exception".
//
//     TCommandTable commands;
//     commands["open"] = [&](std::istringstream& words) { ...; return "ok"; };
//     return RunCommandLoop(commands);
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>

using TCommandHandler = std::function<std::string(std::istringstream& words)>;
using TCommandTable = std::map<std::string, TCommandHandler>;

// Reads and answers commands until "exit" or the end of the input; 0.
int RunCommandLoop(const TCommandTable& commands);

// The answer of a step that succeeds or records a status: "ok" or
// "error <status>".
std::string OkOrError(bool ok, int status);
