/*
 * Builds the process's table of replaceable dialog functions and fills it with defaults that open
 * a dialog over the given owner. The table is made on the first `FrameDialogs` call and handed out
 * by reference, so assigning to a member changes that dialog for later callers. Defaults that need
 * the system look it up at each call, so the table may be built before the module exists.
 */
#include "appframe/frame/framedialogs.h"

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/aboutdialog.h"
#include "appframe/dialogs/dictedit.h"
#include "appframe/dialogs/filedialogs.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/sheets/optionsheet.h"
#include "appframe/views/classinfo.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

TSystem* ModuleSystem()
{
    // Null before there is a module; the defaults pass that on as it is.
    TZorvaneModule* module = TZorvaneModule::GetZorvaneApp();
    return module != nullptr ? module->GetSystem() : nullptr;
}

TFrameDialogs StandIns()
{
    TFrameDialogs dialogs;
    dialogs.about = [](CWnd* owner, int tabMask) {
        TAboutDialog about(owner, ModuleSystem(), tabMask);
        about.DoModal();
    };
    // The custom help files are the user's own (read from the user profile),
    // so the sheet saves them there even while a project is open.
    dialogs.customHelp = [](CWnd* owner, THelpConfigOptions* options) {
        TCustomHelpOptionsPropertySheet sheet(owner, ModuleSystem(), options, OPTF_NO_PROJECT);
        return static_cast<int>(sheet.DoModal());
    };
    dialogs.selectDir = [](CWnd* owner, String& dir, int helpContext, const char* historyName, ESP& result) {
        TSystem* system = ModuleSystem();
        // Without a system or a history name the chooser gets no history list.
        TArgv* history = system != nullptr && historyName != nullptr ? system->GetHistory(historyName) : nullptr;
        TSelectDir chooser(dir.Length() > 0 ? dir.c_str() : nullptr);
        if (!chooser.Choose(
                owner, system, static_cast<unsigned long>(helpContext), 0, history ? history->Argv() : nullptr))
            return result.TheFailure(chooser), 0;
        dir = chooser.Path();
        return 1;
    };
    dialogs.captureDict = [](CWnd* owner, TProfile* profile, int captionId, const char* symbol) {
        TZorvaneModule* module = TZorvaneModule::GetZorvaneApp();
        return EditCaptureDict(owner, module ? module->GetSystem() : nullptr, profile, captionId, symbol);
    };
    dialogs.classInfo = [](CWnd* owner, TZorvaneDatabase* database, unsigned long classId) {
        TClassInfoPropertySheet sheet(owner, database, classId);
        sheet.DoModal();
    };
    return dialogs;
}

}  // namespace

TFrameDialogs& FrameDialogs()
{
    static TFrameDialogs dialogs = StandIns();
    return dialogs;
}
