// The fleet intake's Log window over a capture log handed to it (a project
// comes with its log): the colours of its lines, the walk up from the cursor
// to an entry's file and line and to its message number, the outside
// editor's arguments and the line of a file's section.
//
// The input is a byte for the first line coloured, a byte for the cursor's
// line, a byte for the length of a long directory, the editor's command
// line, a path, each on a line of its own, and then the log. What must hold:
// the runs of a colouring are one per line at most, in order, within the
// lines asked for, and a coloured severity word lies within its line; a
// colouring from a later line has the same runs from there; a file found
// from the cursor is the one of the nearest "File:" line above it, with no
// empty line between, and its line number is positive; a message number is
// one that a line above carries; the editor's arguments are the command's
// words, a word without '%' as it is and a word "%f" as the file, whatever
// it holds; the line of a file's section is the first that begins "File: "
// and ends with a slash and the file's name, and a "File:" line of any
// length, added after the log, is found when none before it is. Points the
// seeds reach: a file found from the cursor, a message number found, a file's
// line found in the log, a file's line found after a directory longer than
// any path.
#include <cstdint>
#include <string>
#include <vector>

#include "intake/filogmodel.h"
#include "kernel/capturelog.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint sourceFound("a file is found from the cursor");
TFuzzPoint messageFound("a message number is found");
TFuzzPoint fileLineFound("a file's line is found in the log");
TFuzzPoint longLineFound("a file's line longer than any path is found");

TCaptureLogfile::LOG_ENTRY_ATTR Parsed(const std::string& line)
{
    TCaptureLogfile::LOG_ENTRY_ATTR entry;
    TCaptureLogfile::ParseLogEntry(line.c_str(), entry);
    return entry;
}

bool IsFileLineOf(const std::string& line, const std::string& name)
{
    const std::string prefix = "File: ";
    const std::string end = "/" + name;
    return line.size() >= prefix.size() + end.size() && line.compare(0, prefix.size(), prefix) == 0 &&
           line.compare(line.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> Words(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : command + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput in(data, size);
    const int firstByte = in.Byte();
    const int cursorByte = in.Byte();
    const std::size_t longDir = std::size_t{in.Byte()} * 1024;
    const std::string command = in.Text('\n');
    const std::string path = in.Text('\n');
    std::vector<std::string> log;
    while (in.Left() > 0)
        log.push_back(in.Text('\n'));
    const int count = static_cast<int>(log.size());
    const auto lineOf = [&log](int line) {
        return line >= 1 && line <= static_cast<int>(log.size()) ? log[static_cast<std::size_t>(line - 1)]
                                                                 : std::string();
    };

    // Colours.
    const std::vector<TLogColourRun> runs = FILog::ColourLines(lineOf, 1, count);
    int previous = 0;
    for (const TLogColourRun& run : runs) {
        FUZZ_CHECK(run.line > previous && run.line <= count, "one run per line at most, in order, within the lines");
        previous = run.line;
        FUZZ_CHECK(run.length == -1 || (run.length > 0 && static_cast<std::size_t>(run.length) <=
                                                              log[static_cast<std::size_t>(run.line - 1)].size()),
            "a coloured severity word lies within its line");
    }
    const int first = count > 0 ? 1 + firstByte % count : 1;
    const std::vector<TLogColourRun> later = FILog::ColourLines(lineOf, first, count);
    std::size_t at = 0;
    while (at < runs.size() && runs[at].line < first)
        ++at;
    FUZZ_CHECK(later.size() == runs.size() - at, "a later colouring has the same runs from there");
    for (const TLogColourRun& run : later) {
        FUZZ_CHECK(run.line == runs[at].line && run.length == runs[at].length, "a later colouring has the same runs");
        ++at;
    }

    // The walk up from the cursor.
    const int cursor = count > 0 ? 1 + cursorByte % count : 1;
    const FILog::SourcePlace place = FILog::FindSource(lineOf, cursor);
    if (place.found) {
        FUZZ_CHECK(place.line >= 1, "a source line is positive");
        int label = cursor;
        while (label >= 1 && !Parsed(lineOf(label)).isFile) {
            FUZZ_CHECK(!lineOf(label).empty(), "no empty line lies between the cursor and its file");
            --label;
        }
        FUZZ_CHECK(label >= 1 && place.file == static_cast<const char*>(Parsed(lineOf(label)).file),
            "the file is the nearest one above the cursor");
        sourceFound.Reach();
    }
    const int number = FILog::FindMessageNumber(lineOf, cursor);
    FUZZ_CHECK(number >= 0, "a message number is not negative");
    if (number > 0) {
        bool carried = false;
        for (int line = cursor; line >= 1 && !carried; --line)
            carried = Parsed(lineOf(line)).number == number;
        FUZZ_CHECK(carried, "a message number is carried by a line above");
        messageFound.Reach();
    }

    // The outside editor's arguments.
    const std::vector<std::string> words = Words(command);
    const std::vector<std::string> arguments = FILog::EditCommand(command, path, cursor);
    FUZZ_CHECK(arguments.size() == words.size(), "one argument per word of the command");
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].find('%') == std::string::npos)
            FUZZ_CHECK(arguments[i] == words[i], "a word without '%' is passed as it is");
        if (words[i] == "%f")
            FUZZ_CHECK(arguments[i] == path, "a word \"%f\" is the file, whatever it holds");
    }

    // The line of a file's section.
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    int expected = 0;
    for (int line = 1; line <= count && expected == 0; ++line)
        if (IsFileLineOf(log[static_cast<std::size_t>(line - 1)], name))
            expected = line;
    FUZZ_CHECK(FILog::FindFileLine(lineOf, count, path) == expected, "the first line of the file's section is found");
    fileLineFound.ReachIf(expected != 0);
    if (expected == 0) {
        log.push_back("File: /" + std::string(longDir, 'd') + "/" + name);
        FUZZ_CHECK(FILog::FindFileLine(lineOf, count + 1, path) == count + 1, "a file's line of any length is found");
        longLineFound.ReachIf(longDir > 4096);
    }
    return 0;
}
