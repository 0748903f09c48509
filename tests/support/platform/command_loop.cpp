/*
 * Splits each input line at its first word, looks that word up in the caller's table and hands the
 * handler the same stream, so the handler reads on from its first argument.
 */
#include "support/platform/command_loop.h"

#include <exception>
#include <iostream>

namespace {

std::string Answer(const TCommandTable& commands, const std::string& name, std::istringstream& words)
{
    const auto found = commands.find(name);
    if (found == commands.end())
        return "error unknown";
    try {
        return found->second(words);
    } catch (const std::exception&) {
        return "error exception";
    }
}

}  // namespace

int RunCommandLoop(const TCommandTable& commands)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string name;
        // A blank line leaves the name empty, so it is answered "error unknown" unless the table
        // has an empty key.
        words >> name;
        if (name == "exit")
            break;
        const std::string answer = Answer(commands, name, words);
        if (!answer.empty())
            std::cout << answer << std::endl;
    }
    return 0;
}

std::string OkOrError(bool ok, int status)
{
    return ok ? "ok" : "error " + std::to_string(status);
}
