// The command line of Inifuse, the INI merge program.
//
//   Inifuse <UpdateWith.ini> <Existing.ini> [flag]
//
// Every argument is read into words: it is trimmed of white space, and when
// it begins with a double-quote character the word runs to the next one (the
// quotes are not part of it) and what follows that starts the next word. An
// argument arrives whole, with its blanks, so a path with blanks is one word
// whether the caller's shell or the caller itself put it in double quotes.
// Blank or empty words are dropped. Words that begin with "-" are flags, all
// others file names: the first name is UpdateWith (the file written), the
// second Existing (the file whose settings win); the first flag selects the
// sections (inimerger.h). Further names and flags are ignored.
#pragma once

#include <string>
#include <vector>

struct TInifuseCommand {
    std::vector<std::string> files;
    std::vector<std::string> flags;

    // Reads the words of argv[1] .. argv[argc - 1].
    void Read(int argc, const char* const* argv);
    // Whether UpdateWith and Existing are both named.
    bool Complete() const { return files.size() >= 2; }
    // The flag that selects the sections; empty when none was given.
    const char* Flag() const { return flags.empty() ? "" : flags.front().c_str(); }
};

// The text shown for a command line without two file names.
extern const char kInifuseUsage[];
