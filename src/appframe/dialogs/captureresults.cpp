/*
 * Turns the totals of a capture run into texts and the user's button into an answer for the
 * capture library. The controls' own texts serve as formats: on opening, each is read, filled with
 * its values and written back. `ShowResults` is the way in; it finds the toolbox through the
 * running module, and the dialog later uses that toolbox to open the log.
 */
#include "appframe/dialogs/captureresults.h"

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/dialogs/dialogfonts.h"
#include "kernel/system.h"
#include "ui/msgbox.h"

namespace {

constexpr int kDialogId = 137;

}  // namespace

BEGIN_MESSAGE_MAP(TCaptureAnalysisResultsDialog, TZorvaneDialog)
ON_BN_CLICKED(119, OnViewLog)
END_MESSAGE_MAP()

TCaptureAnalysisResultsDialog::TCaptureAnalysisResultsDialog(CWnd* parent, TStandardToolbox* toolbox, int lines,
    int files, int errors, int warnings, int informational, const char* logFile)
    : TZorvaneDialog(parent, toolbox->GetSystem(), kDialogId), toolbox(toolbox), lines(lines), files(files),
      errors(errors), warnings(warnings), informational(informational), logFile(logFile != nullptr ? logFile : "")
{}

std::string TCaptureAnalysisResultsDialog::FormatText(const std::string& format, const std::vector<std::string>& values)
{
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        char c = format[at];
        // A "%" at the very end has no kind and is copied as it stands.
        char kind = at + 1 < format.size() ? format[at + 1] : '\0';
        if (c == '%' && kind == '%') {
            text += '%';
            ++at;
        } else if (c == '%' && (kind == 'd' || kind == 's') && next < values.size()) {
            // The values are already text, so "%d" and "%s" are treated alike: "%d lines, %d
            // files" with "120" and "3" gives "120 lines, 3 files".
            text += values[next++];
            ++at;
        } else {
            text += c;
        }
    }
    return text;
}

void TCaptureAnalysisResultsDialog::ShowCount(int id, const std::vector<std::string>& values, int bold)
{
    CWnd* control = GetDlgItem(id);
    if (control == nullptr)
        return;
    // The filled text replaces the format in the control, so this works once for each opening of
    // the dialog.
    SetDlgItemText(id, FormatText(GetDlgItemText(id), values).c_str());
    if (bold)
        ShowInBold(control, boldFont);
}

BOOL TCaptureAnalysisResultsDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    // The order matters: the first conversion in the template takes the lines, the second the
    // files.
    ShowCount(114, {std::to_string(lines), std::to_string(files)}, 0);
    ShowCount(115, {std::to_string(errors)}, errors > 0);
    ShowCount(116, {std::to_string(warnings)}, warnings > 0);
    ShowCount(117, {std::to_string(informational)}, informational > 0);
    ShowCount(118, {logFile}, 0);
    return TRUE;
}

void TCaptureAnalysisResultsDialog::OnViewLog()
{
    if (!toolbox->Edit(logFile.c_str())) {
        GetSystem()->ErrorMsg(*toolbox);
        // The failure has been shown, so it is cleared and does not linger in the shared toolbox.
        toolbox->ClearError();
    }
}

int TCaptureUIWithDialogs::AskYesNoCancel(const char* text)
{
    return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
}

int TCaptureUIWithDialogs::ShowResults(const TCaptureResults& results)
{
    TZorvaneModule* module = TZorvaneModule::GetZorvaneApp();
    TStandardToolbox* toolbox = module != nullptr ? module->GetStandardToolbox() : nullptr;
    // The dialog's constructor reads the system from the toolbox, so a null one must be caught
    // before it.
    if (toolbox == nullptr)
        return AnswerOk;
    TCaptureAnalysisResultsDialog dialog(nullptr, toolbox, results.lines, results.files, results.errors,
        results.warnings, results.informational, results.logPath.c_str());
    return dialog.DoModal() == IDOK ? AnswerOk : AnswerCancel;
}
