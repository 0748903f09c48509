#include "utilities/zrvnvss/vssargs.h"

#include <algorithm>

#include "kernel/ascii.h"

int VssDebugLevel(const char* text)
{
    if (!text)
        return 0;
    while (SceAsciiIsSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int value = 0;
    for (; SceAsciiIsDigit(*text) && value < 100000; ++text)
        value = value * 10 + (*text - '0');
    return negative ? -value : value;
}

std::string VssOption(const std::string& option)
{
    const std::size_t length = option.size();
    if (length < 4 || option[0] != '-' || option[2] != '\'' || option[length - 1] != '\'')
        return option;
    std::string turned = option;
    turned[2] = '"';
    turned[length - 1] = '"';
    return turned;
}

std::string VssFileArgument(const std::string& file)
{
    return !file.empty() && file[0] == '-' ? "./" + file : file;
}

std::vector<std::string> VssToolArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> passed = args;
    if (!passed.empty())
        passed[0] = VssFileArgument(passed[0]);
    return passed;
}

std::vector<std::string> VssToolCommand(
    const std::string& tool, const std::string& command, const std::vector<std::string>& args, const std::string& user)
{
    std::vector<std::string> av = {tool, command};
    av.insert(av.end(), args.begin(), args.begin() + std::min(args.size(), kVssMaxPassedArguments));
    // The tool takes off one pair of double quotes that enclose an option's
    // value: a user name that has them keeps them inside another pair, so
    // that the tool reads the name given (and refuses it) rather than
    // another user's.
    const bool enclosed = user.size() >= 2 && user.front() == '"' && user.back() == '"';
    av.push_back(enclosed ? "-Y\"" + user + "\"" : "-Y" + user);
    return av;
}

std::string VssProjectArgument(const std::string& alias)
{
    return std::string("\"") + kVssProjectRoot + "/" + alias + "\"";
}
