// The base of every dialog of the suite, and the variant whose template comes
// from a subsystem library.
//
// `TZorvaneDialog` is a `CDialog` bound to the process's `TSystem` that is
// also the dialog's help-context object (type 2, the absolute dialog id):
//   - the Help button (ID_HELP) shows only when the system's help map has a
//     topic for the dialog, and reads "Overview" unless a derived class clears
//     the overview flag; it opens that topic through the system's help engine;
//   - F1, a right click or the What's-This mode on a control open the
//     control's topic from the help file's What's-This table; the caption's
//     question-mark button is there exactly when the table has the dialog;
//   - a dialog made without a parent is top-level: it becomes the window that
//     help is shown over while it is open, unless another one already is;
//     a dialog with a parent centres itself over the parent instead;
//   - a cursor of the caller's choice (a standard cursor id of ui/cursor.h,
//     the arrow by default) is the application's cursor while `DoModal` runs.
//
// `TSubSystemDialog` makes a library the current resource module from its
// construction to its destruction, so that its template and every resource
// it loads come from there.
#pragma once

#include "kernel/help.h"
#include "ui/cursor.h"
#include "ui/dialog.h"
#include "ui/propsheet.h"

class TSystem;
class TZorvaneContext;

// The small control operations that dialogs and property pages share:
// showing (a ShowWindow command) or enabling a control by id, and a button's
// check state. A missing control is ignored; its check state reads 0.
void DlgShowChild(CDialog& dialog, int id, int command);
void DlgEnableChild(CDialog& dialog, int id, int enable);
int DlgGetCheck(const CDialog& dialog, int id);
void DlgSetCheck(CDialog& dialog, int id, int check);

// Opens the What's-This topic of control `controlId` from `map` (pairs of
// control id and topic, ended by a zero id) in `helpFile` through the
// system's help engine. 0 when the control has no topic or nothing shows it.
int DlgShowControlHelp(TSystem* system, const ULONG32* map, int controlId, const char* helpFile);

class TZorvaneDialog : public CDialog, public THelpContextObject {
public:
    // `parent` null makes the dialog top-level; `dialogId` may be negative
    // (the template id is used unchanged); `captionId` 0 keeps the template's
    // caption.
    TZorvaneDialog(CWnd* parent, TSystem* system, int dialogId, int captionId = 0);
    ~TZorvaneDialog() override;

    int DoModal() override;
    BOOL OnInitDialog() override;

    // The help of the dialog: its topic, or the topic of one control.
    void OnCmdHelp();
    // F1 or a What's-This click on a control: the control's topic from the
    // table, or without a table the dialog's topic. Always taken.
    BOOL OnHelpInfo(HELPINFO* info);
    // A right click on a control (`window`): its topic from the table; a
    // dialog without a table leaves the click to the control.
    void OnContextMenu(CWnd* window, CPoint screen);
    void HelpToOverview();

    void ShowChild(int id, int command) { DlgShowChild(*this, id, command); }
    void EnableChild(int id, int enable) { DlgEnableChild(*this, id, enable); }
    int GetDlgItemCheck(int id) const { return DlgGetCheck(*this, id); }
    void SetDlgItemCheck(int id, int check) { DlgSetCheck(*this, id, check); }

    // THelpContextObject.
    ULONG32 GetHelpContextId() override { return helpContextId; }
    int GetHelpContextType() override { return 2; }
    THelpfile* GetHelpfile() const override;
    ULONG32 GetWhatsThisContextId() const override { return whatsThisContextId; }

    TSystem* GetSystem() const { return system; }
    int GetDialogId() const { return dialogId; }
    int IsTopLevel() const { return topLevel; }
    int HasWhatsThis() const { return whatsThis; }

    int cursor = static_cast<int>(IDC_ARROW);
    int centre = 1;
    int overview = 1;

protected:
    // Runs while the window is destroyed: a top-level dialog stops being the
    // help owner. A derived class that overrides it calls this one.
    virtual void BeforeDestroy();
    BOOL CreateDialogWindow(CWnd* host) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void RegisterHelpOwner();

    int whatsThis = 0;
    ULONG32 helpContextId;
    ULONG32 whatsThisContextId;
    int topLevel;
    TSystem* system;
    int dialogId;
    int captionId;
    // The window registered as the help engine's owner, or null.
    HWND helpOwner = nullptr;
};

class TSubSystemDialog : public TZorvaneDialog {
public:
    // With a module, the module is the current resource module until the
    // dialog is destroyed.
    TSubSystemDialog(CWnd* parent, TZorvaneContext* context, int dialogId, HINSTANCE module, int captionId = 0);
    ~TSubSystemDialog() override;

    BOOL OnInitDialog() override;
    TZorvaneContext* GetContext() const { return context; }

private:
    TZorvaneContext* context;
    int switched = 0;
};
