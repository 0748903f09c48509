// The class foundry's DX import road: a DX file imported into a project
// window (its Import command, a file dropped on it), and a DX file imported
// into its own project (dropped on the frame or named on the command line),
// and the program commands Import and AppWizard that other programs send.
// The update engine's notification after each class comes straight to the
// importing window, which adds the classes it does not list yet.
#include <memory>

#include "appframe/dialogs/filedialogs.h"
#include "appframe/dialogs/progressdialog.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/dropfiles.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "platform/ascii.h"
#include "ui/cursor.h"

namespace {

// The status dialog of an import: two status lines.
constexpr int kImportStatusDialog = 109;

bool HasExtension(const char* path, const char* ext)
{
    TPathname name(path);
    return SceAsciiCompareNoCase(name.Ext(), ext) == 0;
}

// Files dropped on a project window: a project opens, a DX file is imported
// into the window, any other file is passed over.
class TProjectDropFilesHandler : public TAbsDropFilesHandler {
public:
    TProjectDropFilesHandler(TProjectWindow* window, TFoundryFrame* frame) : window(window), frame(frame) {}

protected:
    int ProcessFile(String& fileName) override
    {
        if (HasExtension(fileName.c_str(), ".zpj"))
            frame->Open(fileName.c_str(), nullptr);
        else if (HasExtension(fileName.c_str(), ".dx"))
            window->ImportFile(fileName.c_str(), 0);
        return 1;
    }

private:
    TProjectWindow* window;
    TFoundryFrame* frame;
};

}  // namespace

void TProjectWindow::ImportFile(const char* path, int deleteAfter)
{
    TSystem* system = GetSystem();
    if (path == nullptr) {
        TFileBrowseDialog dialog(this, nullptr, static_cast<int>(IDS_SELECT_FILE_TO_IMPORT),
            static_cast<int>(IDS_OBJECT_DATA_EXCHANGE_FILES_DX), static_cast<int>(IDS_DX_EXTENSION), nullptr, 1);
        if (dialog.DoModal() == IDOK)
            ImportFile(dialog.GetNormalizedPath().c_str(), 0);
        return;
    }
    TReader reader(path, nullptr);
    if (reader.Error()) {
        system->ErrorMsg(reader);
        return;
    }
    addImportedClasses = 1;
    batchImportedRows = 1;
    TUpdateEngine updater(GetDatabase());
    updater.SetNotifyWnd(m_hWnd);
    TZorvaneStatusDialog status(this, system, kImportStatusDialog);
    int imported = 0;
    {
        TImportEngine importer(system, &reader, &updater, &status, 0);
        imported = importer.Run();
        // Classes stored before a failure stay: each class is its own
        // transaction. The file stays too, for a second try.
        if (!imported)
            system->ErrorMsg(importer);
    }
    AddPendingImports();
    batchImportedRows = 0;
    addImportedClasses = 0;
    if (!imported)
        return;
    reader.Close();
    TPathname file(path);
    if (deleteAfter && !file.Delete())
        system->ErrorMsg(file);
}

void TProjectWindow::OnImport()
{
    ImportFile(nullptr, 0);
}

LRESULT TProjectWindow::OnDropFiles(WPARAM drop, LPARAM)
{
    SetForegroundWindow();
    MDIActivate();
    CWaitCursor wait;
    TProjectDropFilesHandler handler(this, foundry);
    handler.ProcessDrop(reinterpret_cast<HDROP>(drop), 1);
    return 0;
}

int TFoundryFrame::ImportIntoProject(const char* path, int deleteAfter)
{
    TPathname file(path);
    if (!file.Fullpath())
        return TheFailure(file);
    TPathname folder(file.Path());
    folder.File(nullptr);
    if (!folder.ChangeDir())
        return TheFailure(folder);
    if (TSystem* system = GetSystem())
        if (TArgv* history = system->GetHistory(workingDirHistory.c_str()))
            history->Add(folder.Path());
    TPathname project(file.Path());
    project.Ext(".zpj");
    Open(project.Path(), nullptr);
    // Only the file's own project takes it. When the user would not open
    // that project on this database, nothing is imported and the file stays:
    // the window that happens to be active is another project's.
    if (TProjectWindow* window = FindProjectWindow(project.Path()))
        window->ImportFile(file.Path(), deleteAfter);
    return 1;
}

int TFoundryFrame::StripDeleteMark(String& parameter)
{
    if (parameter.IsNull() || parameter.Char(0) != '\x04')
        return 0;
    parameter = String(parameter.c_str() + 1);
    return 1;
}

int TFoundryFrame::ExecZorvaneDdeCommand()
{
    switch (command.GetZorvaneCmd()) {
    case TZorvaneDdeCommand::Import: {
        if (command.HasNumericParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        auto* target = dynamic_cast<TProjectWindow*>(MDIGetActive());
        if (target == nullptr) {
            Open(nullptr, nullptr);
            target = dynamic_cast<TProjectWindow*>(MDIGetActive());
        }
        if (target == nullptr)
            return 1;
        if (!command.HasStringParm()) {
            target->ImportFile(nullptr, 0);
            return 1;
        }
        String parameter = command.GetParm();
        int deleteAfter = StripDeleteMark(parameter);
        target->ImportFile(parameter.c_str(), deleteAfter);
        return 1;
    }
    case TZorvaneDdeCommand::AppWizard: {
        if (!command.HasStringParm())
            return Fail(ESP_BAD_COMMAND_PARAMETER, command.GetCmd().c_str());
        String parameter = command.GetParm();
        int deleteAfter = StripDeleteMark(parameter);
        return ImportIntoProject(parameter.c_str(), deleteAfter) ? 1 : 0;
    }
    default:
        return TZorvaneMDIFrame::ExecZorvaneDdeCommand();
    }
}
