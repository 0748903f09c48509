// What zrvnvss reads from its caller and hands on to the archive tool: the
// debug level of its environment, and the tool's command lines made from its
// own arguments and the version-control engine's variables. The program
// itself is zrvnvss.cpp; these are apart so that they can be checked
// against the tool's own reading of its command line.
#pragma once

#include <string>
#include <vector>

// The most arguments after the command that are passed on to the tool.
inline constexpr std::size_t kVssMaxPassedArguments = 30;
// The project of every alias's archive lies below this one.
inline constexpr char kVssProjectRoot[] = "$/Zorvane Databases";

// ZRVNVSS_DEBUG's value (null: not set) read as the C runtime's atoi would:
// leading blanks, a sign, the digits up to the first other character;
// anything else is level 0. The digits stop growing the value past 100000.
int VssDebugLevel(const char* text);

// An option as the tool wants it: the single quotes that enclose an
// option's value, as in -C'a comment', become double quotes, which group
// words for the tool; quotes inside the value are left alone.
std::string VssOption(const std::string& option);

// The file as the tool must see it: a name beginning with '-' would be read
// as an option, so it is given as "./" and the name.
std::string VssFileArgument(const std::string& file);

// The arguments after the command as passed on: the first (the file) as a
// file, then the options.
std::vector<std::string> VssToolArguments(const std::vector<std::string>& args);

// The tool's command line: the tool, the command, at most
// `kVssMaxPassedArguments` of `args` and the user option "-Y<user>" last
// (a user in double quotes inside a second pair, which the tool takes off).
std::vector<std::string> VssToolCommand(
    const std::string& tool, const std::string& command, const std::vector<std::string>& args, const std::string& user);

// The argument of the tool's "cp" for the alias's project: the path in
// double quotes, as the tool's command line wants a path with blanks quoted;
// it travels as one argument all the same.
std::string VssProjectArgument(const std::string& alias);
