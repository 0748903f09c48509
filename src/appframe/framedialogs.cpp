#include "appframe/framedialogs.h"

#include "appframe/appmodule.h"
#include "appframe/classinfo.h"
#include "appframe/dictedit.h"
#include "kernel/status.h"
#include "ui/msgbox.h"
#include "ui/winapp.h"

namespace {

TFrameDialogs StandIns()
{
    TFrameDialogs dialogs;
    dialogs.about = [](CWnd* owner, int) {
        CWinApp* app = AfxGetApp();
        AfxMessageBox(app ? app->m_pszAppName.c_str() : "", MB_OK | MB_ICONINFORMATION, owner);
    };
    // Shows nothing and answers as if the user had cancelled; the directory chooser below does the
    // same, leaving ESP_CANCELED in `result` and returning 0.
    dialogs.customHelp = [](CWnd*, THelpConfigOptions*) { return IDCANCEL; };
    dialogs.selectDir = [](CWnd*, String&, int, const char*, ESP& result) { return result.Fail(ESP_CANCELED), 0; };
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
