// The command line of `zrvnzao`: "--register", "--unregister", or
// "<object> <method> [arguments]", each argument read as the method's table
// wants it (a decimal number, or a text taken as it is).
#pragma once

#include <string>
#include <vector>

#include "kernel/zaodispatch.h"

struct TZaoCommandLine {
    enum class Action { Call, Register, Unregister };
    Action action = Action::Call;
    std::string object;  // "AppManager", ...
    std::string method;
    TZaoArgs args;
};

// Reads `args` (the arguments after the program's name). On failure answers
// false with the reason in `error`, and `line` is left incomplete.
bool ZaoReadCommandLine(const std::vector<std::string>& args, TZaoCommandLine& line, std::string& error);
