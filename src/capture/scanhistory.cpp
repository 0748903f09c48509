// The capture scanner's token history: the last tokens read, kept for the
// diagnosis of syntax errors and logged one source line per detail line.
#include <string>

#include "capture/scanner.h"

namespace {

// An entry as the log shows it: the token's name and its text, or for
// characters and the end-of-input events the text alone (a single character
// in quotes).
std::string Show(const TCaptureScanner::THistoryEntry& entry)
{
    const int isCharacter = entry.code > 0 && entry.code < kFirstCaptureToken;
    if (entry.code == TCaptureScanner::HistoryEvent || isCharacter) {
        if (entry.text.size() == 1)
            return "'" + entry.text + "'";
        return entry.text;
    }
    const char* name = CaptureTokenName(entry.code);
    std::string shown = name != nullptr ? name : "<Unknown-Token>";
    if (!entry.text.empty())
        shown += " " + entry.text;
    return shown;
}

}  // namespace

void TCaptureScanner::Record(int code, const std::string& tokenText, int line)
{
    THistoryEntry& entry = history[historyNext];
    entry.line = line;
    entry.startCondition = condition;
    entry.code = code;
    entry.text = tokenText;
    historyNext = (historyNext + 1) % HistorySize;
}

std::vector<TCaptureScanner::THistoryEntry> TCaptureScanner::History() const
{
    std::vector<THistoryEntry> entries;
    for (int i = 0; i < HistorySize; ++i) {
        const THistoryEntry& entry = history[(historyNext + i) % HistorySize];
        if (entry.line != -1)
            entries.push_back(entry);
    }
    return entries;
}

void TCaptureScanner::ClearHistory()
{
    for (THistoryEntry& entry : history)
        entry = THistoryEntry();
    historyNext = 0;
}

void TCaptureScanner::LogTokenHistory(const char* title, int force)
{
    if (!force && !owner.TracingEnabled())
        return;
    std::string heading = "\nToken History:";
    if (title != nullptr)
        heading += std::string(" ") + title;
    owner.LogDetail(heading.c_str());
    std::string line;
    int lineNumber = 0;
    for (const THistoryEntry& entry : History()) {
        if (line.empty() || entry.line > lineNumber) {
            if (!line.empty())
                owner.LogDetail(line.c_str());
            lineNumber = entry.line;
            line = "Line " + std::to_string(lineNumber) + ": ";
        } else {
            line += ", ";
        }
        line += Show(entry);
    }
    if (!line.empty())
        owner.LogDetail(line.c_str());
}
