// The command lines of the suite's programs: the split of a line into its
// arguments and the sorting of each argument into an option or a file.
//
// A program's own command line and the line a second start forwards over the
// channel are both one text quoted by `TArgv::Unparse` (blanks between
// arguments, quotes and C escapes where needed); `SplitCommandLine` reads it
// back with the same reader as `TArgv::Parse`, without its limit on the
// length of one argument, so a forwarded line comes back whole at any
// length. A line that begins with '[' is a command string and is not split
// here. These know no window: the application object dispatches with them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The arguments of `text`.
std::vector<std::string> SplitCommandLine(const char* text);

// "-x" is an option; so is "/x", unless another '/' follows: that word is an
// absolute path, as a file named to a second start arrives. An empty word is
// a file.
bool IsOptionWord(const std::string& word);

// Makes each file word of `arguments` a full path from the current
// directory, for a program whose file arguments are paths: a relative name is
// then found from the folder the program was started in, after the start-up
// has changed the current directory, and in a running copy that a second
// start hands the line to. A line that is a command string ('[' first) and
// the empty word stay as they are.
void AnchorFileWords(std::vector<std::string>& arguments);

// Hands each argument of `text` in turn to `option` (without its leading
// '-' or '/') or to `open`.
void DispatchCommandLine(
    const char* text, const std::function<void(const char*)>& option, const std::function<void(const char*)>& open);
