// Dialogs made from the dialog templates of the resource module.
//
// `CDialog(id)` finds template `id` and makes one control window per
// control of the template, in template order, keyed by id (`GetDlgItem`),
// at the template's rectangle in dialog units of the dialog's font. A
// control class the layer does not know fails the creation: `DoModal`
// returns -1 and `Create` FALSE, and `GetCreateError` names the class.
//
// Modal: `DoModal` makes the window, runs `OnInitDialog` (which fills the
// controls through `UpdateData(FALSE)`), disables the owner (the parent
// given, else the main window) and runs a nested event loop until
// `EndDialog(n)`; it then enables the owner, destroys the window and returns
// n. In a run without a display (`AfxRunWithoutDisplay`, ui/winapp.h) it
// answers -1 at once, `GetCreateError` "no display". OK runs `OnOK` (`UpdateData(TRUE)`, and `EndDialog(IDOK)` when that
// succeeded), Cancel and Esc run `OnCancel` (`EndDialog(IDCANCEL)`), Enter
// clicks the default button (OK when there is none). Modeless: `Create`
// makes and shows the window, which lives until `DestroyWindow`.
//
// The loop keeps its owner by handle: when the owner's window is destroyed
// while the dialog runs (a command served inside the loop closed it), the
// dialog ends with IDCANCEL and forgets that parent; the caller checks its
// own window before it touches it again.
//
// A click or change in a control reaches the message map as WM_COMMAND with
// the control's id and notification code: ON_COMMAND and ON_BN_CLICKED
// entries take clicks, ON_EN_CHANGE, ON_CBN_SELCHANGE ... the others
// (ui/ctrlnotify.h). `GetDlgItem` answers the control's window object: the
// one of its class that the dialog made (`static_cast<CEdit*>` is valid),
// or the object that took it over since (`DDX_Control`).
//
// Tests drive a modal dialog from inside its loop: `AfxSetDialogHook`
// registers a function for a template id that runs once the loop is running;
// a dialog its hook left open ends with -1, so a failing test cannot hang.
// The hook of a modeless dialog runs once `Create` has shown it, before
// `Create` returns, and leaves it open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/msgbox.h"

class CDataExchange;
// The state of a running modal loop, kept by `DoModal` while it runs.
struct TDialogData;

// The Help button of dialogs and sheets.
inline constexpr int IDHELP = 9;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Uses `dialogTemplate` (which must outlive the dialog) instead of a
    // template of the resource module.
    BOOL InitModalIndirect(const TResDialog* dialogTemplate, CWnd* parent = nullptr);

    virtual int DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const TResDialog* dialogTemplate, CWnd* parent = nullptr);
    // Ends a modal dialog's loop with `result`; hides a modeless dialog.
    virtual void EndDialog(int result);
    // TRUE while the modal loop runs.
    BOOL IsModalRunning() const { return modal != nullptr; }

    UINT GetTemplateId() const { return templateId; }
    const std::string& GetCreateError() const { return createError; }

    // The first control with `id`, or null.
    CWnd* GetDlgItem(int id) const;
    // The controls in template order.
    int GetControlCount() const { return static_cast<int>(controls.size()); }
    CWnd* GetControl(int index) const;
    const TResDialogItem* GetControlItem(int index) const;
    int FindControlIndex(int id) const;

    void SetDlgItemText(int id, const char* text);
    std::string GetDlgItemText(int id) const;
    // Sends a message to control `id`; 0 when there is none.
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    // Checks `id` and clears the other radio buttons from `first` to `last`.
    void CheckRadioButton(int first, int last, int id);
    // Moves the focus to a control.
    void GotoDlgCtrl(CWnd* control);
    // Puts `control`, a child window that the dialog's own code made, in
    // the place of the template's control `id`, which it hides, as a window
    // that takes a template control over does: the first focus and the Tab
    // key reach it where they reached that control, and `GetDlgItem(id)`
    // answers it for as long as it lives. The caller keeps owning it.
    void ReplaceDlgItem(int id, CWnd* control);

    // Runs `DoDataExchange`: TRUE when every exchange passed; after a
    // failure the focus is on the failing control and FALSE returns.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Makes the window: a top-level one, or with `host` a child window of
    // that window (a property page of its sheet). FALSE with
    // `GetCreateError` set on failure.
    virtual BOOL CreateDialogWindow(CWnd* host);
    // The key of the test hook that drives this dialog's modal loop.
    virtual UINT GetHookId() const { return templateId; }
    // Adds a control window made elsewhere (the sheet's buttons).
    void AddControl(int id, CWnd* control);
    // Makes this dialog's window a top-level one whose Esc, Enter and
    // closing are this dialog's, below `m_pParentWnd`.
    void CreateTopLevelWindow();
    void DestroyControls();
    // Gives the focus to the first control that takes it (of a group of
    // radio buttons, the checked one), as a dialog that opens does when its
    // `OnInitDialog` did not place the focus itself; false when no control
    // takes it.
    virtual bool FocusFirstControl();

    CWnd* m_pParentWnd = nullptr;

private:
    struct TControl {
        const TResDialogItem* item;  // null for a control not from the template
        int id;
        std::unique_ptr<CWnd> window;
        // A window of a class registered by name deletes itself with its
        // widget: the dialog then only lets go of it, and knows by the
        // handle whether it is still there.
        bool deletesItself = false;
        HWND handle = nullptr;
        // The window that took the control's place (`ReplaceDlgItem`).
        HWND standIn = nullptr;
        bool Alive() const { return platform::IsWindow(handle) != 0; }
        // The object that holds the widget now: the one made, or one that
        // took the window over; a stand-in while it lives.
        CWnd* Window() const;
    };

    BOOL FindTemplate();
    BOOL CreateControls();
    void GroupRadioButtons();
    void SetMnemonicBuddies();
    void RunHook();

    UINT templateId = 0;
    const TResDialog* dialogTemplate = nullptr;
    std::vector<TControl> controls;
    std::string createError;
    TDialogData* modal = nullptr;
    int modalResult = -1;
};

// Drives the modal loop of the dialogs whose template (for a sheet: its first
// page's template) is `templateId`; an empty hook removes it. Returns the
// previous hook.
using TDialogHook = std::function<void(CDialog& dialog)>;
TDialogHook AfxSetDialogHook(UINT templateId, TDialogHook hook);
