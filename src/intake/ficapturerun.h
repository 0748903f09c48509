// The two end products of the fleet intake program over a selection of the
// classes that the analyses found: Capture writes them as DX text into the
// project's DX file for the class foundry to import, Generate Web Site
// writes the same kind of file for the class web.
//
// The classes are exported in the order of their names, not of the rows:
// each selected row becomes "name@row" in a sorted list, and each text read
// back as a class reference names its row by the id. A class whose export
// fails is logged as an error and the run goes on; a cancel in the status
// dialog (1024) ends the loop, and since it is logged as an error too, a
// cancelled capture is never imported. The DX file (the project file's name
// with ".dx") is rewritten by each run and stays written whatever the log
// says.
//
// The web run exports with options of its own, fixed whatever the saved
// options say (`WebOptions`).
//
// One thread; `Run` opens and closes the log, the DX file and one level of
// the status dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kernel/capturelog.h"
#include "kernel/esp.h"

class TCaptureSymbolTable;
class TFICaptureOptions;
class TStatusDialog;
class TSystem;
struct CsrClass;

class TFICaptureRun : public virtual ESP {
public:
    enum Kind { Capture = 0, WebSite = 1 };

    struct Summary {
        int exported = 0;        // classes written; a refused or cancelled one is not
        bool cancelled = false;  // the user cancelled (the dialog or a question)
        TCaptureLogfile::LOG_STATS logged{};
    };

    // What the capture asks of the class foundry once it ended.
    struct ImportRequest {
        bool send = false;
        int appWizard = 0;  // import into the project named like this one
        int marked = 0;     // delete the DX file after the import
    };

    TFICaptureRun(TSystem* system, TCaptureSymbolTable& table, TCaptureLogfile& log, TStatusDialog* dialog);

    // The selected rows (row index, class record) in the order the runs take
    // them: by class name, rows with equal names by index.
    static std::vector<CsrClass*> ClassOrder(const std::vector<std::pair<int, CsrClass*>>& selected);

    // The DX file of a project file: its path with ".dx".
    static std::string DxPathOf(const std::string& projectPath);

    // The export options of a web run for the project file `projectPath`.
    static void WebOptions(TFICaptureOptions& options, const std::string& projectPath);

    // The request that a capture's end makes, by the options' processing
    // style; nothing when the log counted an error.
    static ImportRequest ImportAfter(const TFICaptureOptions& options, const TCaptureLogfile::LOG_STATS& logged);

    // Exports `classes` into `dxPath`. 0 when the log or the DX file could
    // not be opened or closed (the failure is held; a cancelled open holds
    // none and sets `summary.cancelled`).
    int Run(Kind kind, const std::string& dxPath, TFICaptureOptions& options, const std::vector<CsrClass*>& classes,
        Summary& summary);

    // The log's lines at the end of a run, exactly as written.
    static std::string CountLine(Kind kind, int exported);
    static std::string LoggedLine(Kind kind, const TCaptureLogfile::LOG_STATS& stats);

private:
    void BeginDialog();

    TSystem* system;
    TCaptureSymbolTable& table;
    TCaptureLogfile& log;
    TStatusDialog* dialog;
};
