// The fleet intake analysis: two passes of the capture parser over a
// project's selected files.
#include "intake/fianalysis.h"

#include <cstdint>
#include <cstdio>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/uistrings.h"

namespace {

constexpr char kAnalyzingLabel[] = "\n-------- Analyzing ------------------------------------------------";

// Formats that use fewer than three numbers ignore the rest, as `printf` allows. Text beyond 159
// characters would be cut off, not overrun the buffer.
std::string Formatted(const char* format, int a, int b = 0, int c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A user-interface string as a status dialog takes it: its id in place of
// the text.
const char* UIString(ULONG32 id)
{
    // The result is a number in a pointer's clothing and must not be read as text.
    // `LoadDictionary` passes real strings to the same `Status` call.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}

// The lines of the two dialogs: the title, the first status line and labels.
enum { TitleLine = 0, FileLine = 1, FileLabel = -1, ClassLabel = -2, MemberLabel = -3 };

// The pass of each type of row: headers first.
const TFISourceType kPasses[] = {TFISourceType::Header, TFISourceType::Source};

}  // namespace

TFIAnalysis::TFIAnalysis(TSystem* system, TCaptureSymbolTable& table, TCaptureLogfile& log, TFICaptureOptions& options,
    TStatusDialog* dialog, GoOnQuestion goOn)
    : system(system), table(table), log(log), options(options), dialog(dialog), goOn(std::move(goOn))
{}

// The leading newline sets the closing counts apart from the file sections. For 1200 lines in 3
// files the text reads "Analyzed:  1200 lines of code in 3 files".
std::string TFIAnalysis::AnalyzedLine(int lines, int files)
{
    return Formatted("\nAnalyzed:  %d lines of code in %d files", lines, files);
}

std::string TFIAnalysis::SkippedLine(int skipped)
{
    return Formatted("Skipped:   %d previously analyzed files", skipped);
}

std::string TFIAnalysis::LoggedLine(const TCaptureLogfile::LOG_STATS& stats)
{
    return Formatted(
        "Logged:    %d errors, %d warnings, %d informational messages", stats.errors, stats.warnings, stats.infos);
}

int TFIAnalysis::Run(std::vector<Row>& rows, Summary& summary)
{
    summary = Summary{};
    // Nothing has begun yet when the log fails to open, so there is no dialog to end here.
    if (!log.Open())
        return TheFailure(log);
    TCaptureDict dictionary(system, nullptr, nullptr);
    LoadDictionary(dictionary);
    BeginAnalysisDialog();
    table.SetIndentSize(options.IndentSize);
    table.SetTabSize(options.TabSize);
    // One parser serves both passes, so its line count can be read once at the end. It is declared
    // after `dictionary` and so destroyed before it, which keeps the pointer it holds valid.
    TCaptureParser parser(&options, &table, given != nullptr ? given : &dictionary, &log, dialog);
    log.LogLabel(kAnalyzingLabel);
    // Rows keep their order within a pass: source A, header B, source C are analysed as B, A, C.
    for (TFISourceType pass : kPasses) {
        for (Row& row : rows) {
            // This leaves only the inner loop. The second pass still starts, but stops here at its
            // first row.
            if (summary.ended)
                break;
            if (row.selected && row.type == pass)
                summary.ended = !AnalyzeRow(row, parser, summary);
        }
    }
    if (dialog != nullptr)
        dialog->End();
    summary.lines = parser.GetLineCount(0);
    log.LogLabel(AnalyzedLine(summary.lines, summary.files).c_str());
    if (summary.skipped > 0)
        log.LogLabel(SkippedLine(summary.skipped).c_str());
    log.GetStats(&summary.logged);
    log.LogLabel(LoggedLine(summary.logged).c_str());
    // The rows' statuses and the summary are already filled in when closing fails, although the
    // answer is then 0.
    if (!log.Close())
        return TheFailure(log);
    return 1;
}

void TFIAnalysis::LoadDictionary(TCaptureDict& dictionary)
{
    if (setup != nullptr) {
        setup->Begin(0);
        setup->Status("Setting up for Analysis...", TitleLine);
        setup->Status("Loading:", FileLabel);
        setup->Status("Capture Dictionary", FileLine);
    }
    // A table without its file is empty: the analysis goes on without it.
    dictionary.Load(nullptr, nullptr);
    if (setup != nullptr)
        setup->End();
}

void TFIAnalysis::BeginAnalysisDialog()
{
    if (dialog == nullptr)
        return;
    dialog->Begin(1);
    dialog->Status(UIString(IDS_ANALYZING), TitleLine);
    dialog->Status(UIString(IDS_FILE_LABEL), FileLabel);
    dialog->Status(UIString(IDS_CLASS_LABEL), ClassLabel);
    dialog->Status(UIString(IDS_MEMBER_LABEL), MemberLabel);
}

// False ends the whole analysis; a file that was skipped, or that failed to parse without a
// cancel, answers true.
bool TFIAnalysis::AnalyzeRow(Row& row, TCaptureParser& parser, Summary& summary)
{
    if (dialog != nullptr)
        dialog->Status(row.path.c_str(), FileLine);
    log.BeginFileSection(row.path.c_str());
    // A row that ended `AnalyzedWithErrors` is skipped here too; it is parsed again only if its
    // status is set back to `NotAnalyzed`.
    if (row.status != NotAnalyzed) {
        log.LogItem(TCaptureLogfile::SEV_INFO, ESP_ALREADY_ANALYZED, nullptr, nullptr);
        ++summary.skipped;
        return true;
    }
    if (!table.OpenFile(row.path.c_str(), row.type == TFISourceType::Header, 0)) {
        ESP failure;
        failure.Fail(ESP_CANT_OPEN_INPUT, row.path.c_str());
        table.ClearError();
        // The row stays `NotAnalyzed` and is not counted in `files`, so a later run tries it
        // again. Without a question to ask, the analysis ends.
        return goOn && goOn(failure);
    }
    TCaptureLogfile::LOG_STATS before{};
    // The log's counts run across files, so only the difference belongs to this one: 4 errors
    // before and 5 after make it `AnalyzedWithErrors` even if `Parse` succeeded.
    log.GetStats(&before);
    const int parsed = parser.Parse();
    // Closed before the outcome is judged, so both the success and the failure path leave the
    // table without an open file.
    table.CloseFile();
    TCaptureLogfile::LOG_STATS after{};
    log.GetStats(&after);
    ++summary.files;
    row.status = parsed && after.errors == before.errors ? Analyzed : AnalyzedWithErrors;
    if (parsed) {
        parser.ClearError();
        return true;
    }
    // Taken before the error is cleared below, because the return value still depends on it.
    const int status = parser.Status();
    if (parser.Error() && status != ESP_ANALYSIS_ABORTED)
        log.LogItem(TCaptureLogfile::SEV_INFO, parser);
    parser.ClearError();
    // Only a cancel stops the run. An aborted file is left unlogged here, other errors are logged,
    // and both go on to the next row.
    return status != ESP_CANCELED;
}
