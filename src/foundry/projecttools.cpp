// The project window's batch tools: each command builds its options, sheet
// and engine on its own stack and hands them to the shared runner, which
// decides whether the sheet shows, latches the Shift and Ctrl keys for the
// whole run, collects the class references of the rows and runs the engine
// with a status dialog of as many lines as the engine asks for.
#include <memory>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/sheets/cppsheet.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/sheets/toolsheets.h"
#include "capture/captureengine.h"
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "codegen/editorengine.h"
#include "codegen/filelistengine.h"
#include "codegen/tooloptions.h"
#include "docgen/htmlengine.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfengine.h"
#include "docgen/rtfoptions.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/childproc.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "model/dxwriter.h"
#include "model/turnover.h"
#include "model/vcsengine.h"
#include "platform/window.h"

namespace {

// Sheets load their options from the current profile; the destroy sheet
// also leaves out its "Save settings" box.
constexpr int kSheetLoadsOptions = 1;
constexpr int kSheetNoSaveBox = 32;

// The flag words of the tools.
constexpr unsigned kToolPlain = 0x000f;
constexpr unsigned kToolQuick = 0x800f;
constexpr unsigned kToolQuickKeepFocus = 0xa00f;
constexpr unsigned kToolCapture = 0x860f;
constexpr unsigned kToolTurnover = 0x020f;
constexpr unsigned kToolDestroyRows = 0x0c0f;

}  // namespace

int TProjectWindow::StatusDialogFor(int lines)
{
    if (lines <= 0)
        return 0;
    if (lines == 1)
        return 108;
    if (lines == 2)
        return 109;
    return 110;
}

// Shift held skips a tool's options (or shows them when they are bypassed)
// and Ctrl held asks for the tool's other way; a tool run by its key (Ctrl+G,
// Ctrl+Shift+C) runs as chosen from the menu: the key's own Ctrl and Shift
// do not count as held.
void TProjectWindow::LatchKeys()
{
    const bool byKey = foundry != nullptr && foundry->CommandByKey();
    CheckShiftHold(!byKey && platform::IsKeyDown(platform::VK_SHIFT) ? Yes : No);
    CheckCtrlHold(!byKey && platform::IsKeyDown(platform::VK_CONTROL) ? Yes : No);
}

void TProjectWindow::ReleaseKeys()
{
    CheckShiftHold(Prompt);
    CheckCtrlHold(Prompt);
}

void TProjectWindow::RunTool(TAbsOptions* options, TAbsOptionsPropertySheet* sheet, TAbsEngine* engine, unsigned flags)
{
    LatchKeys();
    TSystem* system = GetSystem();
    const int bypass = foundry->GetFoundryOptions()->BypassCommandOptions != 0;
    const int skipSheet = (flags & ToolQuickStart) && (bypass != (CheckShiftKey() != 0));
    int run = 0;
    if (skipSheet) {
        TProfile* profile = system->GetProjectProfile();
        if (profile == nullptr)
            profile = system->GetUserProfile(0);
        if (profile != nullptr && options->Load(profile)) {
            run = 1;
        } else if (profile != nullptr) {
            // Shown from a copy: showing reads the message options, which
            // may read this very profile and clear its status first.
            TheFailure(*profile);
            profile->ClearError();
            system->ErrorMsg(*this);
            ClearError();
        }
    } else {
        run = sheet->DoModal() == IDOK;
    }
    if (run)
        RunEngine(engine, flags, 0);
    ReleaseKeys();
}

void TProjectWindow::RunEngine(TAbsEngine* engine, unsigned flags, int statusDialogId)
{
    if (statusDialogId == 0)
        statusDialogId = StatusDialogFor(engine->GetNumStatusLines());
    std::unique_ptr<TZorvaneStatusDialog> status;
    if (statusDialogId != 0) {
        status = std::make_unique<TZorvaneStatusDialog>(this, GetSystem(), statusDialogId);
        if (flags & ToolKeepFocus)
            status->restoreFocus = 0;
    }
    engine->SetStatusDialog(status.get(), 0);
    TClassRefList classes;
    if (CollectClassRefs(&classes, flags)) {
        engine->SetNotifyWnd(frameWindow);
        engine->SetNotifyData(flags);
        if (!engine->Run(&classes)) {
            GetSystem()->ErrorMsg(*engine);
            engine->ClearError();
        }
    }
    // The dialog goes before the engine could reach it again.
    engine->SetStatusDialog(nullptr, 0);
}

// --- The tools ---------------------------------------------------------------

void TProjectWindow::OnGenerateCode()
{
    TCppOptions options;
    TCppOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TCppEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolQuick);
}

void TProjectWindow::OnGenerateDocs()
{
    TRTFOptions options;
    TRTFOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TRTFEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolQuick);
}

void TProjectWindow::OnGenerateWeb()
{
    THTMLOptions options;
    THTMLOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TStandardToolbox toolbox(GetApp());
    THTMLEngine engine(&toolbox, GetDatabase(), &options);
    RunTool(&options, &sheet, &engine, kToolQuickKeepFocus);
}

void TProjectWindow::OnCapture()
{
    TCaptureOptions options;
    TCaptureOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TCaptureEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolCapture);
}

void TProjectWindow::OnEditSource()
{
    TEditorOptions options;
    TEditorOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TEditorEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolQuickKeepFocus);
}

void TProjectWindow::OnExport()
{
    TExportOptions options;
    TExportOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TExportEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolQuick);
}

void TProjectWindow::OnGenerateFileList()
{
    TFileListOptions options;
    TFileListOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TFileListEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolQuick);
}

void TProjectWindow::OnCheckIn()
{
    TCheckInOptions options;
    TCheckInOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TVCSEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolPlain);
}

void TProjectWindow::OnCheckOut()
{
    TCheckOutOptions options;
    TCheckOutOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TVCSEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolPlain);
}

void TProjectWindow::OnTurnover()
{
    TTurnoverOptions options;
    TTurnoverOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions);
    TTurnoverEngine engine(GetDatabase(), &options, nullptr, 0);
    RunTool(&options, &sheet, &engine, kToolTurnover);
}

// Destroy asks every time (no quick start, no key latch); the rows of the
// destroyed classes go only when the classes leave the repository too.
void TProjectWindow::OnDestroy()
{
    TDestroyOptions options;
    TDestroyOptionsPropertySheet sheet(this, GetSystem(), &options, kSheetLoadsOptions | kSheetNoSaveBox);
    if (sheet.DoModal() != IDOK)
        return;
    TVCSEngine engine(GetDatabase(), &options, nullptr, 0);
    RunEngine(&engine, options.DeleteClass ? kToolDestroyRows : kToolPlain, 0);
}

void TProjectWindow::OnUpdSelectionTool(CCmdUI* ui)
{
    OnUpd_IfHaveSelection(ui);
}

void TProjectWindow::OnUpdAlwaysTool(CCmdUI* ui)
{
    ui->Enable(TRUE);
}
