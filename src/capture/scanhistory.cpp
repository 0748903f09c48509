// The capture scanner's token history: the last tokens read, kept for the
// diagnosis of syntax errors and logged one source line per detail line.
#include <algorithm>
#include <string>

#include "capture/scanner.h"
#include "kernel/ascii.h"
#include "kernel/status.h"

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
    historyUsed = std::min(historyUsed + 1, HistorySize);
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
    // Each entry's text keeps its buffer for the tokens of the next file.
    // Entries are filled from the first on after a clear: only those
    // recorded since are cleared.
    for (int i = 0; i < historyUsed; ++i) {
        THistoryEntry& entry = history[static_cast<size_t>(i)];
        entry.line = -1;
        entry.startCondition = SC_INITIAL;
        entry.code = 0;
        entry.text.clear();
    }
    historyNext = 0;
    historyUsed = 0;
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

void TCaptureScanner::ReportError(const char* text)
{
    LogError(ESP_PARSING_ERROR, text);
}

namespace {

const char* const kStatementKeywords[] = {"asm", "delete", "register", "auto", "do", "return", "break", "else",
    "sizeof", "case", "for", "switch", "catch", "goto", "this", "continue", "if", "try", "default", "new", "while"};

int IsStatementKeyword(const std::string& word)
{
    for (const char* keyword : kStatementKeywords)
        if (word == keyword)
            return 1;
    return 0;
}

// The hint the history's shape gives, or 0 when it gives none.
int HintOf(const std::vector<TCaptureScanner::THistoryEntry>& entries, const std::vector<std::string>& identifiers)
{
    const size_t n = entries.size();
    if (n == 2 && entries[0].code == TK_POUND_ELSE && entries[1].code == '{')
        return ESP_HINT_MULTIPLE_BODIES;
    if (n > 2) {
        const int before = entries[n - 2].code;
        const int last = entries[n - 1].code;
        if ((before == TK_POUND_ENDIF && last == '{') || (before == TK_POUND_ELSE && last != '{'))
            return ESP_HINT_MULTIPLE_DECLARATIONS;
    }
    for (const std::string& identifier : identifiers)
        if (IsStatementKeyword(identifier))
            return ESP_HINT_MISMATCHED_BRACES;
    if (n >= 3) {
        int call = 0;
        for (size_t i = 0; i + 2 < n; ++i)
            if (entries[i].code == TK_IDENTIFIER && entries[i + 1].code == '(')
                call = 1;
        if (entries[n - 1].code != ')' && call)
            return ESP_HINT_IMPLIED_INT;
        if (entries[n - 3].code == TK_IDENTIFIER && entries[n - 2].code == TK_QUALIFIER &&
            entries[n - 1].code == TK_OPERATOR)
            return ESP_HINT_IMPLIED_INT;
    }
    return 0;
}

// Words of the C++ of 2011 and later that the grammar does not know: a
// declaration that holds one ends the file's capture.
const char* const kNewerWords[] = {"constexpr", "consteval", "constinit", "noexcept", "override", "final",
    "static_assert", "decltype", "alignas", "thread_local"};

// The construct of the C++ of 2011 and later (or of templates beyond the
// grammar's: a member template) that the history's last two lines hold,
// nearest the error first; empty when they hold none. `inClass`: the error
// is inside a class's declaration.
std::string NewerConstructOf(const std::vector<TCaptureScanner::THistoryEntry>& entries, bool inClass)
{
    if (entries.empty())
        return {};
    const int fromLine = entries.back().line - 1;
    size_t first = entries.size();
    while (first > 0 && entries[first - 1].line >= fromLine)
        --first;
    for (size_t i = entries.size(); i-- > first;) {
        const TCaptureScanner::THistoryEntry& entry = entries[i];
        const int next = i + 1 < entries.size() ? entries[i + 1].code : 0;
        const int before = i > 0 ? entries[i - 1].code : 0;
        if (entry.code == TK_IDENTIFIER)
            for (const char* word : kNewerWords)
                if (entry.text == word)
                    return word;
        if (entry.code == TK_ENUM && (next == TK_CLASS || next == TK_STRUCT || next == TK_NESTED_CLASS))
            return "enum class";
        // An attribute's bracket opens a declaration; an array's follows a
        // name or a bound.
        if (entry.code == '[' && before != TK_IDENTIFIER && before != ']' && before != ')')
            return "[[...]] attribute";
        if (entry.code == TK_TEMPLATE && inClass)
            return "member template in a class body";
    }
    return {};
}

}  // namespace

void TCaptureScanner::DiagnoseSyntaxError()
{
    const std::vector<THistoryEntry> entries = History();
    std::vector<std::string> identifiers;
    for (const THistoryEntry& entry : entries)
        if (entry.code == TK_IDENTIFIER)
            identifiers.push_back(entry.text);

    if (const int hint = HintOf(entries, identifiers)) {
        owner.Log(TCaptureScannerOwner::SevError, hint, nullptr, LineAt(tokenStart));
    } else {
        std::sort(identifiers.begin(), identifiers.end(), [](const std::string& a, const std::string& b) {
            const int noCase = SceAsciiCompareNoCase(a.c_str(), b.c_str());
            return noCase != 0 ? noCase < 0 : a < b;
        });
        identifiers.erase(std::unique(identifiers.begin(), identifiers.end()), identifiers.end());
        std::string diagnostic = identifiers.empty() ? "" : "project may require new dictionary entry ";
        diagnostic += "(right-click for message help)";
        LogError(ESP_PARSING_ERROR, diagnostic.c_str());
        for (const std::string& identifier : identifiers) {
            const std::string line =
                "Unrecognized identifier: " + identifier + "  (right-click on identifier to add to capture dictionary)";
            owner.LogDetail(line.c_str());
        }
    }
    if (const std::string construct = NewerConstructOf(entries, owner.CurrentClassName() != nullptr);
        !construct.empty())
        owner.LogDetail(("Construct not read by the capture: " + construct).c_str());
    LogTokenHistory("(at time of error)", 0);
}
