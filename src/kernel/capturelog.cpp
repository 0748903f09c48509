// The capture log: writing entries, labels, details and trace lines, and
// reading single lines back.
#include "kernel/capturelog.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/ascii.h"
#include "kernel/textrange.h"

namespace {

constexpr int kTraceBufferSize = 4096;
constexpr const char* kNoMessageLibrary = "<message text not available - unable to load error message subsystem!>";

// Built on the first call, so a printer can be installed even from another file's static
// initialiser. It starts empty, which LogItem has to check before calling it.
TCaptureLogfile::StatusPrinter& Printer()
{
    static TCaptureLogfile::StatusPrinter printer;
    return printer;
}

void TrimBothEnds(std::string& s)
{
    const char* begin = s.data();
    const char* end = begin + s.size();
    // Narrows the two pointers, which still point into the buffer of `s`; the trimmed text is
    // therefore built as a separate string before it replaces `s`.
    SceAsciiTrim(begin, end);
    s = std::string(begin, end);
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The decimal digits at the start of s, removed from it, into `value` (0 when
// there are none). False for a number beyond an int: such a line is no entry
// that was written, and a wrapped number would name another status or line.
bool TakeNumber(std::string& s, int& value)
{
    std::string::size_type n = 0;
    long long v = 0;
    while (n < s.size() && SceAsciiIsDigit(s[n])) {
        v = v * 10 + (s[n] - '0');
        // Checked after each digit, so `v` never comes near the limit of long long however long
        // the digit run is: 2147483647 passes, 2147483648 fails at its last digit. On failure `s`
        // is still whole, as the digits are erased only below.
        if (v > INT_MAX)
            return false;
        ++n;
    }
    s.erase(0, n);
    value = static_cast<int>(v);
    return true;
}

// Removes a leading `c` and the white space around what follows.
void DropLeading(std::string& s, char c)
{
    if (!s.empty() && s[0] == c)
        s.erase(0, 1);
    TrimBothEnds(s);
}

// The rest of an entry line after its severity name: number, file, line,
// text. False when a number is out of range.
bool ParseEntryRest(std::string rest, TCaptureLogfile::LOG_ENTRY_ATTR& attr)
{
    // For "4101: /src/a.cpp(12): bad" the number is 4101 and dropping the colon leaves
    // "/src/a.cpp(12): bad". The parenthesis splits that into the file "/src/a.cpp" and "12):
    // bad"; then 12 is taken as the line, and dropping ")" and ":" leaves the text "bad".
    TrimBothEnds(rest);
    if (!TakeNumber(rest, attr.number))
        return false;
    TrimBothEnds(rest);
    DropLeading(rest, ':');

    std::string::size_type paren = rest.find('(');
    std::string::size_type blankColon = rest.find(" :");
    std::string file;
    if (paren != std::string::npos) {
        file = rest.substr(0, paren);
        rest.erase(0, paren + 1);
    } else if (blankColon != std::string::npos) {
        // A location without a line number: "a.cpp : bad" gives the file "a.cpp" and leaves "
        // bad". No digit follows, so the line becomes 0, not -1, and the text is "bad".
        file = rest.substr(0, blankColon);
        rest.erase(0, blankColon + 2);
    } else {
        // No location: the whole message is taken for the file name; the
        // intake program relies on exactly this reading.
        file = rest;
        TrimBothEnds(file);
        rest.clear();
    }
    attr.file = file.c_str();
    // By now `attr` already holds the number and the file, so a false return leaves it half
    // filled; ParseLogEntry passes a local entry for that reason.
    if (!TakeNumber(rest, attr.line))
        return false;
    DropLeading(rest, ')');
    DropLeading(rest, ':');
    attr.text = rest.c_str();
    return true;
}

}  // namespace

TCaptureLogfile::StatusPrinter TCaptureLogfile::SetStatusPrinter(StatusPrinter printer)
{
    // A moved-from std::function has an unspecified value, so the slot must be assigned again at
    // once, as the next line does.
    StatusPrinter previous = std::move(Printer());
    Printer() = std::move(printer);
    return previous;
}

const char* TCaptureLogfile::SeverityName(int severity)
{
    switch (severity) {
    case SEV_ERROR:
        return "Error";
    case SEV_WARNING:
        return "Warning";
    case SEV_INFO:
        return "Info";
    case SEV_TRACE:
        return "Trace";
    default:
        return "<Unknown severity>";
    }
}

TCaptureLogfile::TCaptureLogfile(TSystem* sys)
    : system(sys), isOpen(0), traceEnabled(1), stats{0, 0, 0, 0}, labelWidth(25), indentWidth(4)
{}

TCaptureLogfile::~TCaptureLogfile() = default;

void TCaptureLogfile::SetName(const char* path)
{
    // A path that is too long leaves the old name; Open then reports it.
    if (!name.Path(path))
        name.ClearError();
}

int TCaptureLogfile::Open()
{
    // An ofstream that is already open refuses a second open, so it is closed first. With isOpen
    // at 0 beforehand, a failed open leaves the log marked closed.
    if (isOpen) {
        isOpen = 0;
        stream.close();
    }
    stream.open(name.Path(), std::ios::out | std::ios::app);
    if (!stream.is_open())
        return Fail(ESP_CANT_OPEN_OUTPUT, name.Path());
    isOpen = 1;
    ResetStats();
    return 1;
}

int TCaptureLogfile::Close()
{
    if (!isOpen)
        return 1;
    isOpen = 0;
    stream.close();
    // The writing methods don't look at the stream state, but its error bits stay set, so a write
    // that failed earlier shows up here. They are cleared after that, so this failure is reported
    // once.
    if (stream.fail()) {
        stream.clear();
        return Fail(ESP_CLOSE_ERROR, name.Path());
    }
    return 1;
}

int TCaptureLogfile::Delete()
{
    if (isOpen) {
        isOpen = 0;
        stream.close();
        // An error from this close is dropped, since the file is about to be removed anyway.
        stream.clear();
    }
    if (!name.Delete())
        return TheFailure(name);
    ResetStats();
    return 1;
}

void TCaptureLogfile::GetStats(LOG_STATS* out) const
{
    if (out)
        *out = stats;
}

void TCaptureLogfile::ResetStats()
{
    stats = LOG_STATS{0, 0, 0, 0};
}

void TCaptureLogfile::LogItem(SEVERITY_CODE severity, ESP& status)
{
    // With the log closed the failure stays in `status`, and neither the counters nor the column
    // label change.
    if (!isOpen)
        return;
    stream << SeverityName(severity) << ' ' << status.Status() << ": ";
    const StatusPrinter& printer = Printer();
    // Calling an empty std::function would throw, so that case is tested first. The printer needs
    // the failure intact, which is why ClearError comes only after the line is written.
    if (!printer || !printer(system, stream, status))
        stream << kNoMessageLibrary;
    stream << '\n';
    status.ClearError();
    // Only the four known severities have a counter.
    switch (severity) {
    case SEV_ERROR:
        ++stats.errors;
        break;
    case SEV_WARNING:
        ++stats.warnings;
        break;
    case SEV_INFO:
        ++stats.infos;
        break;
    case SEV_TRACE:
        ++stats.traces;
        break;
    }
    columnLabel = "";
}

void TCaptureLogfile::LogItem(SEVERITY_CODE severity, int number, const char* diagnostic, const char* location)
{
    if (!isOpen)
        return;
    // Wraps the arguments in a temporary status, so the other overload does the writing and
    // counting for both forms.
    ESP status;
    status.Fail(number, diagnostic, location);
    LogItem(severity, status);
}

void TCaptureLogfile::WriteLines(const char* prefix, const char* text, const char* end)
{
    const char* p = text;
    // "a\nb" and "a\nb\n" both give two lines, because a final line feed starts no further piece;
    // "a\n\nb" gives three, the middle one just the prefix. Empty text writes nothing. The length
    // bounds the search, so text from a TTextRange needs no terminating null.
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = lf ? lf : end;
        stream << prefix;
        stream.write(p, stop - p);
        stream << '\n';
        p = lf ? lf + 1 : end;
    }
}

void TCaptureLogfile::BeginFileSection(const char* file)
{
    String label("File: ");
    label += file;
    LogLabel(label);
}

void TCaptureLogfile::LogLabel(const char* text)
{
    if (!isOpen || !text)
        return;
    WriteLines("", text, text + std::strlen(text));
    // Forgetting the label makes the next LogDetailColumn call show its label again, even if it is
    // the same one as before.
    columnLabel = "";
}

void TCaptureLogfile::LogDetail(const char* text)
{
    if (!isOpen || !text)
        return;
    WriteLines(" ", text, text + std::strlen(text));
}

void TCaptureLogfile::LogDetail(const TTextRange& text)
{
    if (!isOpen || text.IsNull())
        return;
    WriteLines(" ", text.begin(), text.end());
}

void TCaptureLogfile::LogDetailColumn(const char* text, const char* label, int showLabel)
{
    if (!isOpen || !text || !*text)
        return;
    int shown = showLabel;
    // A null label keeps the current one, and a changed label is shown even when showLabel is 0.
    // With the label "Members" and the width 25, the first call writes "Members:" and 17 blanks
    // before the text; the next call with that label writes 25 blanks, so both texts line up.
    if (label && columnLabel != label) {
        columnLabel = label;
        shown = 1;
    }
    String column(shown ? static_cast<const char*>(columnLabel) : "");
    column.Trim(TrimBoth);
    // The colon is added only to a label that is there, so a blank column stays all blanks.
    if (column.Len() > 0)
        column += ':';
    stream << ' ' << static_cast<const char*>(column);
    // The padding counts the colon but not the leading blank. A column already as wide as
    // labelWidth is neither cut nor padded, and the text follows it directly.
    for (int n = column.Len(); n < labelWidth; ++n)
        stream << ' ';
    stream << text << '\n';
}

void TCaptureLogfile::ResetDetailColumns(const char* label, int indent, int width)
{
    columnLabel = label;  // null makes it empty
    if (indent != -1)
        indentWidth = indent;
    if (width != -1)
        labelWidth = width;
}

void TCaptureLogfile::TraceDivider()
{
    if (traceEnabled)
        stream << std::string(77, '-') << '\n';
}

void TCaptureLogfile::TraceItem(const char* itemName, const char* text)
{
    if (traceEnabled)
        stream << ' ' << String::NullConvert(itemName) << ": " << (text ? text : "<null-pointer>") << '\n';
}

void TCaptureLogfile::TraceItem(const char* itemName, int value)
{
    if (traceEnabled)
        stream << ' ' << String::NullConvert(itemName) << ": " << value << '\n';
}

void TCaptureLogfile::TraceItem(const char* itemName, const TTextRange& text)
{
    if (!traceEnabled)
        return;
    stream << ' ' << String::NullConvert(itemName) << ": ";
    // A null range leaves the value empty, unlike the char pointer overload, which writes
    // "<null-pointer>".
    if (!text.IsNull())
        stream.write(text.begin(), text.size());
    stream << '\n';
}

void TCaptureLogfile::TraceMsg(const char* text)
{
    if (traceEnabled && text)
        stream << "-Trace: " << text << '\n';
}

void TCaptureLogfile::TraceMsgf(const char* format, ...)
{
    if (!traceEnabled || !format)
        return;
    // A longer text is cut to what the buffer holds, never written past it.
    char buffer[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    stream << buffer;
}

int TCaptureLogfile::ParseLogEntry(const char* line, LOG_ENTRY_ATTR& attr)
{
    std::string s = String::NullConvert(line);
    // Filled apart from `attr` and copied at the end, so a line that is not recognised, or whose
    // numbers are out of range, leaves the caller's values alone.
    LOG_ENTRY_ATTR entry;
    if (StartsWith(s, " ")) {
        entry.isDetail = 1;
        // Drops just the one prefix character; further blanks stay, which keeps the column
        // alignment of detail lines.
        entry.text = s.c_str() + 1;
    } else if (StartsWith(s, "\t")) {
        entry.isContinued = 1;
        entry.text = s.c_str() + 1;
    } else if (StartsWith(s, "File: ")) {
        entry.isFile = 1;
        std::string file = s.substr(6);
        TrimBothEnds(file);
        entry.file = file.c_str();
    } else {
        // The blank belongs to each prefix, so a line such as "Errors found" is not taken for an
        // entry.
        static const struct {
            const char* prefix;
            SEVERITY_CODE severity;
        } kItems[] = {{"Error ", SEV_ERROR}, {"Warning ", SEV_WARNING}, {"Info ", SEV_INFO}};
        // Stays false both when no prefix fits and when ParseEntryRest rejects a number; either
        // way the function returns before `attr` is touched.
        bool matched = false;
        for (const auto& item : kItems) {
            if (StartsWith(s, item.prefix)) {
                entry.isItem = 1;
                entry.hasSeverity = 1;
                entry.severity = item.severity;
                matched = ParseEntryRest(s.substr(std::strlen(item.prefix)), entry);
                break;
            }
        }
        if (!matched)
            return 1;
    }
    attr = entry;
    return 1;
}
