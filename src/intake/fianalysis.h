// The analysis of a fleet intake project: the selected files parsed by the
// capture parser into the project's one capture symbol table, headers first,
// each file's outcome kept, with a section per file in the capture log.
//
// Two passes go over the rows in their order: the selected headers, then the
// selected sources. A row analysed before (status not `NotAnalyzed`) is not
// parsed again; its section says so (item 3055) and it counts as skipped. A
// parse that succeeds while the log's error count grew counts as failed. A
// cancel in the status dialog, or a file that cannot be opened whose warning
// the user declines, ends the whole analysis: the second pass does not run
// after a cancel in the first. The log ends with the counts of lines, files,
// skipped files and logged entries.
//
// Two status dialogs may watch it: the set-up dialog while the capture
// dictionary loads (no Cancel), then the analysis dialog with its Cancel
// button, its title "Analyzing" and the labels of the file, class and member
// lines; the parser shows the class and member it is at.
//
// One thread; the caller opens nothing: `Run` opens and closes the log and
// begins and ends both dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "capture/sourcetypes.h"
#include "kernel/capturelog.h"
#include "kernel/esp.h"

class TCaptureSymbolTable;
class TFICaptureOptions;
class TStatusDialog;
class TSystem;

class TFIAnalysis : public virtual ESP {
public:
    // A row's outcome.
    enum RowStatus { NotAnalyzed = 0, Analyzed = 1, AnalyzedWithErrors = 2 };

    struct Row {
        std::string path;
        TFISourceType type = TFISourceType::Header;
        bool selected = false;
        RowStatus status = NotAnalyzed;
    };

    struct Summary {
        int files = 0;       // files parsed
        int skipped = 0;     // files analysed before
        int lines = 0;       // lines the parser read
        bool ended = false;  // a cancel or a declined warning ended it
        TCaptureLogfile::LOG_STATS logged{};
    };

    // Asked with the failure of a file that cannot be opened (status 22 and
    // its path): true to go on with the next file.
    using GoOnQuestion = std::function<bool(ESP& failure)>;

    TFIAnalysis(TSystem* system, TCaptureSymbolTable& table, TCaptureLogfile& log, TFICaptureOptions& options,
        TStatusDialog* dialog, GoOnQuestion goOn);

    // The dialog shown while the capture dictionary loads (not owned; null
    // for none).
    void UseSetupDialog(TStatusDialog* setupDialog) { setup = setupDialog; }

    // Parses with `dictionary` (not owned) instead of the capture dictionary
    // of the system's and the user's settings; null goes back to that.
    void UseDictionary(class TAbsCaptureDict* dictionary) { given = dictionary; }

    // Analyses the selected rows, setting their status. 0 when the log could
    // not be opened or closed (the failure is held).
    int Run(std::vector<Row>& rows, Summary& summary);

    // The log's lines after the analysis, exactly as written.
    static std::string AnalyzedLine(int lines, int files);
    static std::string SkippedLine(int skipped);
    static std::string LoggedLine(const TCaptureLogfile::LOG_STATS& stats);

private:
    // One row of a pass; false when the analysis ends.
    bool AnalyzeRow(Row& row, class TCaptureParser& parser, Summary& summary);
    // Loads the capture dictionary of the system's and the user's settings
    // while the set-up dialog says so.
    void LoadDictionary(class TCaptureDict& dictionary);
    // Opens the analysis dialog with its title and line labels.
    void BeginAnalysisDialog();

    TSystem* system;
    TCaptureSymbolTable& table;
    TCaptureLogfile& log;
    TFICaptureOptions& options;
    TStatusDialog* dialog;
    TStatusDialog* setup = nullptr;
    GoOnQuestion goOn;
    TAbsCaptureDict* given = nullptr;
};
