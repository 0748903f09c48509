// The fleet intake program's option sheets and its preferences dialog.
//
// `TFIOptionsSheet` edits the capture options (`TFICaptureOptions`) on six
// pages: Preprocessor, Style and Globals for Analyze, then Import, Files and
// Export for Capture; a page set shows all six, the Analyze three or the
// Capture three. `TFIDesktopOptionsSheet` edits the desktop options on one
// page. `TFIPreferencesDialog` (template 501) adds the program's Analyze,
// Capture, Desktop and Editor buttons to the buttons every program shares.
//
// Controls that only mean something under one choice of a radio group are
// enabled only while that choice is checked; on the Import page the "*" of
// the first choice's text is the open project's name, or "new".
#pragma once

#include <string>

#include "appframe/sheets/optionsheet.h"
#include "appframe/sheets/preferences.h"
#include "capture/ficaptureoptions.h"

class CDataExchange;
class TFIDesktopOptions;

// The enumerations of the capture options as radio groups from `id`: the
// value is the index of the checked button.
void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::PROCESSINGSTYLE& value);
void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::INCSTYLE& value);
void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::GUARDSTYLE& value);
void DDX_Radio(CDataExchange* pDX, int id, TFICaptureOptions::GENFILENAMESTYLE& value);

class TFIOptionsSheet : public TAbsOptionsPropertySheet {
public:
    enum PageSet { AllPages = 0, AnalyzePages = 1, CapturePages = 2 };
    // The sheet's own template ids, in page order.
    enum : unsigned {
        PreprocessorPage = 510,
        StylePage = 524,
        GlobalsPage = 523,
        ImportPage = 520,
        FilesPage = 522,
        ExportPage = 521
    };

    TFIOptionsSheet(CWnd* parent, TSystem* system, TFICaptureOptions* options, int pageSet, int flags);

    // The name the Import page puts in place of "*": the project file's name
    // without its folder and extension, or "new" for an empty path. The
    // sheet takes it from the fleet intake frame when there is one.
    void SetProjectPath(const std::string& path);
    const std::string& GetProjectName() const { return projectName; }

private:
    std::string projectName = "new";
};

class TFIDesktopOptionsSheet : public TAbsOptionsPropertySheet {
public:
    enum : unsigned { GeneralPage = 502 };
    TFIDesktopOptionsSheet(CWnd* parent, TSystem* system, TFIDesktopOptions* options, int flags);
};

class TFIPreferencesDialog : public TCommonPreferencesDialog {
public:
    enum { DialogId = 501 };
    // The buttons the program handles itself.
    enum { IdDesktop = 100, IdCapture = 105, IdEditor = 106, IdAnalyze = 114 };

    // `frame` is the fleet intake frame, whose capture options the Analyze
    // and Capture buttons edit.
    TFIPreferencesDialog(CWnd* frame, TSystem* system, TFIDesktopOptions* options);

    // The flags of the option sheets the buttons open: the dialog's own
    // without loading, and for the desktop the user profile even while a
    // project is open.
    int SheetFlags() { return OptionFlags() & ~OPTF_LOAD; }
    int DesktopSheetFlags() { return SheetFlags() | OPTF_NO_PROJECT; }

    void OnAnalyze();
    void OnCapture();
    void OnDesktop();
    void OnEditor();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RunCaptureSheet(int pageSet);

    TFIDesktopOptions* options;
};
