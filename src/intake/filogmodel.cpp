// The fleet intake's capture log as its Log window reads it.
#include "intake/filogmodel.h"

#include <cstring>
#include <string_view>

#include "kernel/capturelog.h"

namespace {

using Entry = TCaptureLogfile::LOG_ENTRY_ATTR;

// The ignored-comment messages, whose continuation lines are comments.
constexpr int kFirstCommentMessage = 3037;
// Inclusive, as the range test in `ColourLines` uses it: 3037 and 3040 both count.
constexpr int kLastCommentMessage = 3040;

// False for a line that is no entry of the log.
bool Parse(const std::string& text, Entry& entry)
{
    // Cleared first, so that a caller never sees flags or numbers left from an earlier line when
    // the parser leaves a field alone.
    entry = Entry{};
    TCaptureLogfile::ParseLogEntry(text.c_str(), entry);
    return entry.isFile || entry.isItem || entry.isDetail || entry.isContinued;
}

// The length of the severity word and its blank at the start of an entry.
int SeverityLength(TCaptureLogfile::SEVERITY_CODE severity)
{
    // The blank is counted in: "Error" is five letters, so its run is 6 long.
    switch (severity) {
    case TCaptureLogfile::SEV_ERROR:
        return 6;
    case TCaptureLogfile::SEV_WARNING:
        return 8;
    default:
        return 5;
    }
}

TLogColour SeverityColour(TCaptureLogfile::SEVERITY_CODE severity)
{
    switch (severity) {
    case TCaptureLogfile::SEV_ERROR:
        return TLogColour::Alternate5;
    case TCaptureLogfile::SEV_WARNING:
        return TLogColour::Alternate6;
    default:
        return TLogColour::Text;
    }
}

}  // namespace

namespace FILog {

// Walks the lines from `first` to `last`, both included and counted from 1, and gives at most one
// run per line, in line order. A line that is no log entry gets none.
std::vector<TLogColourRun> ColourLines(const TLogLineSource& lineOf, int first, int last)
{
    std::vector<TLogColourRun> runs;
    // Carried from each item to the detail lines below it. A range that begins inside an entry has
    // not seen its item, so those first detail lines get the text colour.
    TLogColour continuation = TLogColour::Text;
    for (int line = first < 1 ? 1 : first; line <= last; ++line) {
        Entry entry;
        if (!Parse(lineOf(line), entry))
            continue;
        // The kernel's reader calls a blank-led line a detail and a tab-led
        // one continued; here the blank-led line continues the entry above.
        if (entry.isFile)
            runs.push_back({line, -1, TLogColour::Alternate9});
        else if (entry.isDetail)
            runs.push_back({line, -1, continuation});
        else if (entry.isContinued)
            runs.push_back({line, -1, TLogColour::Text});
        else if (entry.isItem) {
            runs.push_back({line, SeverityLength(entry.severity), SeverityColour(entry.severity)});
            // An item numbered 3038 turns the detail lines after it into comments, until the next
            // item sets the colour anew.
            continuation = entry.number >= kFirstCommentMessage && entry.number <= kLastCommentMessage
                               ? TLogColour::Comments
                               : TLogColour::Text;
        }
    }
    return runs;
}

// Walks up from `line` to the nearest file entry. An empty or unparsable line, or the top of the
// log, ends the walk with `found` not set here.
SourcePlace FindSource(const TLogLineSource& lineOf, int line)
{
    SourcePlace place;
    int number = -1;
    for (int at = line; at >= 1; --at) {
        const std::string text = lineOf(at);
        Entry entry;
        if (text.empty() || !Parse(text, entry))
            break;
        if (number < 0 && entry.line > 0)
            number = entry.line;
        if (entry.isFile) {
            place.found = true;
            place.file = static_cast<const char*>(entry.file);
            place.line = number > 0 ? number : 1;
            break;
        }
    }
    return place;
}

int FindMessageNumber(const TLogLineSource& lineOf, int line)
{
    for (int at = line; at >= 1; --at) {
        const std::string text = lineOf(at);
        Entry entry;
        // A file entry ends the search, so a number is never taken from another file's section.
        if (text.empty() || !Parse(text, entry) || entry.isFile)
            return 0;
        if (!entry.isDetail && entry.number > 0)
            return entry.number;
    }
    return 0;
}

MacroCall ParseMacro(const std::string& argument)
{
    MacroCall call;
    // Only the first colon splits: "A:b:c" gives "A" and "b:c", and "A:" has a parameter that is
    // empty.
    const size_t colon = argument.find(':');
    call.name = argument.substr(0, colon);
    if (colon != std::string::npos) {
        call.parameter = argument.substr(colon + 1);
        call.hasParameter = true;
    }
    return call;
}

Dictionary DictionaryOf(const MacroCall& call)
{
    // No parameter means the project dictionary, but an empty one matches no name and gives
    // `None`. Case counts.
    if (!call.hasParameter || call.parameter == "Project")
        return Dictionary::Project;
    if (call.parameter == "System")
        return Dictionary::System;
    if (call.parameter == "User")
        return Dictionary::User;
    return Dictionary::None;
}

std::vector<std::string> EditCommand(const std::string& command, const std::string& file, int line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < command.size()) {
        const size_t begin = command.find_first_not_of(" \t", at);
        if (begin == std::string::npos)
            break;
        size_t end = command.find_first_of(" \t", begin);
        if (end == std::string::npos)
            end = command.size();
        std::string word = command.substr(begin, end - begin);
        std::string expanded;
        for (size_t i = 0; i < word.size(); ++i) {
            // Any other "%", also one at the end of a word, is kept as it stands.
            if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 'f' || word[i + 1] == 'n')) {
                expanded += word[i + 1] == 'f' ? file : std::to_string(line);
                ++i;
            } else
                expanded += word[i];
        }
        words.push_back(expanded);
        at = end;
    }
    return words;
}

int FindFileLine(const TLogLineSource& lineOf, int count, const std::string& path)
{
    // Compared as text: a regular expression's ".*" is matched by recursion
    // as deep as the line is long, which a long line of a log that came with
    // a project overflows.
    const size_t slash = path.rfind('/');
    // The leading slash makes the whole name match: "/list.h" does not fit "mylist.h". Folders are
    // not compared, so the first entry with that file name is the result.
    const std::string end = "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
    constexpr std::string_view kLabel = "File: ";
    for (int line = 1; line <= count; ++line) {
        const std::string text = lineOf(line);
        // The size test comes first because the subtraction below would wrap on a shorter line.
        if (text.size() >= kLabel.size() + end.size() && text.compare(0, kLabel.size(), kLabel) == 0 &&
            text.compare(text.size() - end.size(), end.size(), end) == 0)
            return line;
    }
    return 0;
}

}  // namespace FILog
