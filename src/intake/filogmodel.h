// What the fleet intake's Log window reads out of the capture log, apart
// from the editor that shows it: the colour of each line, where an entry's
// source is, which message an entry carries, the macro calls the editor's
// menus and keys send, the command line of an outside editor and the
// search pattern of a file's section.
//
// Lines are those of the log without line ends, numbered from 1. A line
// "parses" when `TCaptureLogfile::ParseLogEntry` reads it as a file label,
// an entry, a line beginning with a blank (it continues the entry above) or
// one beginning with a tab (a detail); any other line is no entry.
//
// Headless and stateless: the window hands lines in and applies the answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The kit colours a log line is shown in; `Keep` leaves the line as it is.
enum class TLogColour { Keep, Text, Comments, Alternate5, Alternate6, Alternate9 };

// One coloured run of a line: from column 0 over `length` characters (-1:
// the whole line).
struct TLogColourRun {
    int line = 0;
    int length = -1;
    TLogColour colour = TLogColour::Keep;
};

// The line `n` of the log (1-based); empty before line 1 and past the end.
using TLogLineSource = std::function<std::string(int line)>;

namespace FILog {

// The runs of lines `first` to `last`. The continuation colour starts as
// the text colour at `first` and follows each entry on the way: the
// comments colour below the ignored-comment messages (3037 to 3040), else
// the text colour.
std::vector<TLogColourRun> ColourLines(const TLogLineSource& lineOf, int first, int last);

// Where the entry at `line` comes from: the file of the nearest "File:"
// line above it (or on it) and the first line number found on the way up,
// 1 when none. The walk ends, finding nothing, at an empty line or one that
// does not parse.
struct SourcePlace {
    bool found = false;
    std::string file;
    int line = 1;
};
SourcePlace FindSource(const TLogLineSource& lineOf, int line);

// The message number of the entry at `line`: the first line on the way up
// that does not begin with a blank and carries a number. 0 at a "File:"
// line, an empty line or one that does not parse.
int FindMessageNumber(const TLogLineSource& lineOf, int line);

// A macro argument: the name, and the parameter after the first ':'.
struct MacroCall {
    std::string name;
    std::string parameter;
    bool hasParameter = false;
};
MacroCall ParseMacro(const std::string& argument);

// The dictionary that an AddToDictionary parameter names.
enum class Dictionary { None, Project, System, User };
Dictionary DictionaryOf(const MacroCall& call);

// The argument vector of an outside editor: `command` split into words at
// blanks, then "%f" and "%n" replaced by the file and the line inside each
// word, so a path with blanks or shell characters stays one argument.
std::vector<std::string> EditCommand(const std::string& command, const std::string& file, int line);

// The first of lines 1 to `count` that is the "File:" line of `path`'s
// section: it begins "File: " and ends with "/" and the path's file name;
// 0 when there is none.
int FindFileLine(const TLogLineSource& lineOf, int count, const std::string& path);

}  // namespace FILog
