// What the programs show of a capture run: the totals in dialog 137 ("Code
// Analysis Results"), and the capture library's questions.
//
// `TCaptureAnalysisResultsDialog` shows the lines and files analysed, the
// numbers of serious errors, warnings and informational messages (each
// count above 0 in bold) and the log file; "&View Log..." opens the log in
// the source editor through the toolbox, "&Capture" answers IDOK and Cancel
// IDCANCEL. The texts of the template are the formats: each "%d" takes the
// next number, "%s" the log file's name.
//
// `TCaptureUIWithDialogs` is the `TCaptureUI` that start-up installs, so that
// a capture run inside a program asks its question in a message box and
// shows its totals in this dialog, over the running module's toolbox.
#pragma once

#include <string>
#include <vector>

#include "appframe/dialogs/dialogbase.h"
#include "capture/captureui.h"
#include "ui/gdiobjects.h"

class TStandardToolbox;

class TCaptureAnalysisResultsDialog : public TZorvaneDialog {
public:
    TCaptureAnalysisResultsDialog(CWnd* parent, TStandardToolbox* toolbox, int lines, int files, int errors,
        int warnings, int informational, const char* logFile);

    BOOL OnInitDialog() override;

    // `format` with each "%d" or "%s" replaced by the next of `values` in
    // turn ("%%" is one '%'); a conversion without a value stays as it is.
    static std::string FormatText(const std::string& format, const std::vector<std::string>& values);

protected:
    void OnViewLog();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCount(int id, const std::vector<std::string>& values, int bold);

    TStandardToolbox* toolbox;
    int lines;
    int files;
    int errors;
    int warnings;
    int informational;
    std::string logFile;
    // The font of the counts that are not zero.
    CFont boldFont;
};

class TCaptureUIWithDialogs : public TCaptureUI {
public:
    int AskYesNoCancel(const char* text) override;
    // Without a running module (or its toolbox) the results are accepted.
    int ShowResults(const TCaptureResults& results) override;
};
