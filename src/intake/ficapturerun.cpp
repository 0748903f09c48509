// The fleet intake's capture and web runs over a selection of classes.
#include "intake/ficapturerun.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "capture/csrrecords.h"
#include "capture/ficaptureoptions.h"
#include "capture/fiexport.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/statusdlg.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classref.h"

namespace {

constexpr char kCapturingLabel[] = "\n-------- Capturing ------------------------------------------------";
constexpr char kWebLabel[] = "\n-------- Generating Web Site --------------------------------------";

// A user-interface string as a status dialog takes it: its id in place of
// the text.
const char* UIString(ULONG32 id)
{
    // The pointer carries a number and points to no text, so nothing on this side may read it as a
    // string. Going through uintptr_t widens the 32-bit id to the width of a pointer before the
    // cast.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}

enum { TitleLine = 0, ClassLabel = -1, MemberLabel = -2 };

}  // namespace

TFICaptureRun::TFICaptureRun(TSystem* system, TCaptureSymbolTable& table, TCaptureLogfile& log, TStatusDialog* dialog)
    : system(system), table(table), log(log), dialog(dialog)
{}

// Sorting is left to the name list, and the row number travels inside the sorted text so that the
// record can be found again. With row 2 "Zeta" and row 5 "Alpha" the list holds "Alpha@5" and
// "Zeta@2"; reading back the ids 5 and 2 gives Alpha's record, then Zeta's.
std::vector<CsrClass*> TFICaptureRun::ClassOrder(const std::vector<std::pair<int, CsrClass*>>& selected)
{
    TSortedArgv names;
    std::map<int, CsrClass*> byRow;
    for (const auto& [row, record] : selected) {
        if (record == nullptr || record->name == nullptr)
            continue;
        // Records that are null or nameless were skipped above, so a record found through this map
        // is never null. A row number given twice keeps the later record.
        byRow[row] = record;
        const std::string text = std::string(record->name) + "@" + std::to_string(row);
        names.Add(const_cast<char*>(text.c_str()), 1);
    }
    std::vector<CsrClass*> order;
    for (int i = 0; i < names.Argc(); ++i) {
        TClassRef reference;
        // A text that does not read back names no row.
        if (!reference.Parse(names[i]))
            continue;
        const auto found = byRow.find(static_cast<int>(reference.cid));
        if (found != byRow.end())
            order.push_back(found->second);
    }
    return order;
}

std::string TFICaptureRun::DxPathOf(const std::string& projectPath)
{
    TPathname dx(projectPath.c_str());
    dx.Ext(".dx");
    return static_cast<const char*>(dx.Path());
}

void TFICaptureRun::WebOptions(TFICaptureOptions& options, const std::string& projectPath)
{
    // The reset comes first, so that options not named below hold their defaults and nothing the
    // caller had set before.
    options.Reset();
    options.ExistAction = EXIST_UPDATE;
    options.NoExistAction = NOEXIST_CREATE;
    options.PreserveClassIds = 1;
    options.LookForClass = 1;
    options.HeaderNameStyle = TFICaptureOptions::NAME_CAPTURED;
    options.SourceNameStyle = TFICaptureOptions::NAME_CAPTURED;
    options.Keywords = "";
    // The owner is the project file's name without its directory and extension.
    TPathname name(projectPath.c_str());
    name.Ext(nullptr);
    options.Owner = static_cast<const char*>(name.File());
    options.ExportSkeletons = 0;
}

TFICaptureRun::ImportRequest TFICaptureRun::ImportAfter(
    const TFICaptureOptions& options, const TCaptureLogfile::LOG_STATS& logged)
{
    // The request starts out as "send nothing". One logged error returns it unchanged, while
    // warnings do not hold the import back.
    ImportRequest request;
    if (logged.errors > 0)
        return request;
    switch (options.ProcessingStyle) {
    case TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT:
        request.send = true;
        request.appWizard = 1;
        request.marked = options.DeleteDxFile ? 1 : 0;
        break;
    // As an example, this style with DeleteDxFile set gives send true, appWizard 0 and marked 1;
    // the star project style differs in appWizard alone.
    case TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT:
        request.send = true;
        request.marked = options.DeleteDxFile ? 1 : 0;
        break;
    case TFICaptureOptions::PROCESS_DX_ONLY:
        break;
    }
    return request;
}

std::string TFICaptureRun::CountLine(Kind kind, int exported)
{
    char text[80];
    std::snprintf(
        text, sizeof text, kind == Capture ? "\nCaptured:  %d objects" : "\nDocumented:  %d objects", exported);
    return text;
}

std::string TFICaptureRun::LoggedLine(Kind kind, const TCaptureLogfile::LOG_STATS& stats)
{
    char text[160];
    // The padding puts the first number in the same column as in CountLine: both labels take 11
    // characters for a capture and 13 for a web run. Three numbers of at most 11 characters and
    // the text stay below the 160 bytes.
    std::snprintf(text, sizeof text,
        kind == Capture ? "Logged:    %d errors, %d warnings, %d informational messages"
                        : "Logged:      %d errors, %d warnings, %d informational messages",
        stats.errors, stats.warnings, stats.infos);
    return text;
}

void TFICaptureRun::BeginDialog()
{
    if (dialog == nullptr)
        return;
    dialog->Begin(1);
    dialog->Status(UIString(IDS_EXPORTING), TitleLine);
    dialog->Status(UIString(IDS_CLASS_LABEL), ClassLabel);
    dialog->Status(UIString(IDS_MEMBER_LABEL), MemberLabel);
}

// Opens the log and the DX file, exports the classes one by one, then closes both and returns the
// counts in `summary`. A class that fails does not make the result 0; opening and closing do, so
// callers must look at `summary` as well.
int TFICaptureRun::Run(Kind kind, const std::string& dxPath, TFICaptureOptions& options,
    const std::vector<CsrClass*>& classes, Summary& summary)
{
    summary = Summary{};
    TOutputFile dx(dxPath.c_str());
    // The capture opens its log first, the web run its DX file first.
    auto openDx = [&]() {
        const int opened = system != nullptr ? dx.Open(*system, Prompt, Prompt) : dx.Open(nullptr, Prompt, Prompt);
        if (opened)
            return 1;
        // A cancelled open is no failure: 0 is returned with no error held, and the callers tell
        // the two apart by asking Error() before they show a message.
        if (dx.Status() == ESP_CANCELED) {
            summary.cancelled = true;
            return 0;
        }
        return TheFailure(dx);
    };
    if (kind == Capture) {
        if (!log.Open())
            return TheFailure(log);
        if (!openDx()) {
            // The log is already open on this path and would otherwise stay open after the return.
            log.Close();
            return 0;
        }
    } else {
        if (!openDx())
            return 0;
        if (!log.Open()) {
            dx.Close(1);
            return TheFailure(log);
        }
    }
    // The dialog begins once both files are open, so the early returns above have no End to make
    // up for.
    BeginDialog();
    TFIExportEngine engine(&table, &options, &log, dx.out, dialog);
    engine.SetScoutlineCapture(kind == WebSite ? 1 : 0);
    log.LogLabel(kind == Capture ? kCapturingLabel : kWebLabel);
    for (CsrClass* record : classes) {
        if (engine.ExportClass(record)) {
            ++summary.exported;
            continue;
        }
        // Logging takes the failure out of the engine: read it first.
        const int status = engine.Status();
        // The engine may have logged its failure itself; the check keeps one failure from being
        // counted twice in the statistics.
        if (!engine.FailureLogged())
            log.LogItem(TCaptureLogfile::SEV_ERROR, engine);
        // Without this the next class would start with the failure of this one still held.
        engine.ClearError();
        if (status == ESP_CANCELED) {
            summary.cancelled = true;
            break;
        }
    }
    if (dialog != nullptr)
        dialog->End();
    int ok = 1;
    // A failed close does not return at once: the closing lines still go into the log, the
    // statistics still reach the caller, and the log is still closed.
    if (!dx.Close(0))
        ok = TheFailure(dx);
    log.LogLabel(CountLine(kind, summary.exported).c_str());
    // The statistics are taken after the last class and before the log closes, because the line
    // below prints them and the callers decide by them whether to import or generate.
    log.GetStats(&summary.logged);
    log.LogLabel(LoggedLine(kind, summary.logged).c_str());
    // Close stands first in the condition, so the log is closed in any case. Its failure is taken
    // over just when the DX file closed well, which keeps the first failure as the one reported.
    if (!log.Close() && ok)
        ok = TheFailure(log);
    return ok;
}
