// The command line of zrvnss, the SourceSafe-style archive tool.
//
//   zrvnss <command> <argument>... <option>...
//
// Commands (words and option letters case-insensitive, as SourceSafe's are):
//   cp <project>          select the user's current project ("$/a/b")
//   add <file>...         put new files into the current project
//   get <file>...         write a version of each file (read-only copy)
//   checkout <file>...    mark each file as the user's and write the newest
//                         version (writable copy)
//   checkin <file>...     store the user's checked-out files and release them
//   destroy <file>...     remove files from the project
//   history <file>        list the versions of a file, newest first
// A <file> is a local path; its last component names the file in the
// project. Options, anywhere on the line:
//   -Y<user>              the user; every command needs it
//   -C<comment>           the comment of add and checkin; "-C-" none,
//                         "-C@<path>" the text of a file (a regular file
//                         of at most 64 KiB without NUL bytes, else the
//                         command fails with 100); a quoted value
//                         ("-C\"@...\"", "-C\"-\"") is always the comment
//                         itself. Without -C the
//                         user is asked on standard input (one line; none at
//                         the end of the input)
//   -I-                   ask nothing (also "-I-Y", "-I-N")
//   -V<n>, -VL<label>     get: version n of the file (1 is the first), or
//                         the version that the Git tag <label> holds
// A file is taken exactly as given: quotes, blanks and backslashes are part
// of its name. A name beginning with '-' is given as a path ("./-x.dx").
// The command word, the project of cp and the value of an option may be
// enclosed in one pair of double quotes, which is removed: on the command
// lines of the platform the tool was made for, such quotes only group words
// (a project path or a comment with blanks); quotes inside are text.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

enum class ESsCommand { SelectProject, Add, Get, CheckOut, CheckIn, Destroy, History };

// Which version a get writes.
struct TSsVersion {
    enum Kind { Newest, Number, Label };
    Kind kind = Newest;
    int number = 0;     // Number: 1 is the first version
    std::string label;  // Label: a Git tag of the project's repository
};

class TSsCommandLine {
public:
    // Parses the program's arguments (argv[0] is the program). SS_EXIT_OK, or
    // the failure reported and SS_EXIT_FAILED.
    int Parse(int argc, const char* const* argv);
    // Makes the comment final: the text of a "-C@" file, or for add and
    // checkin without -C (and without -I-) one line asked on `in`.
    int ResolveComment(std::istream& in, std::ostream& out);

    ESsCommand command = ESsCommand::SelectProject;
    std::vector<std::string> arguments;  // the project of cp, else the files
    std::string user;
    std::string comment;
    TSsVersion version;

private:
    int ParseOption(const std::string& option);
    int CheckArguments(const std::string& word) const;

    bool commentGiven = false;
    bool commentFromFile = false;  // `comment` holds the path of the file
    bool interactive = true;
    bool versionGiven = false;
};

// A user name: letters, digits, bytes above 127 and "_-.@$ ", not beginning
// or ending with a blank or a dot. It becomes a file name and Git's author.
bool SsIsValidUserName(const std::string& name);
