/*
 * Builds a window and its controls from a dialog template, then runs it either in a nested event
 * loop or as a plain shown window. Keys and closing reach the dialog as WM_COMMAND, which
 * OnCommand offers to the message map before it falls back on OnOK or OnCancel; both of those end
 * in EndDialog. The `controls` list is the shared state: creation fills it in template order, and
 * lookups, focus and data exchange read it. `modal` is set only while DoModal has a dialog to end.
 * Teardown destroys the window first and clears the list second.
 */
#include "ui/dialog.h"

#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "ui/dataexchange.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/modalloop.h"
#include "ui/qt/wndqt.h"
#include "ui/statictext.h"
#include "ui/winapp.h"

namespace {

std::map<UINT, TDialogHook>& Hooks()
{
    // Constructed at the first call, so a hook can be registered even while other static objects
    // are still being initialized.
    static std::map<UINT, TDialogHook> hooks;
    return hooks;
}

// Clears a parent pointer whose window (`handle`) is gone, so that no later
// call of the dialog reaches it.
void ForgetGoneParent(CWnd*& parent, HWND handle)
{
    // The handle is tested, not the object: by now the CWnd may be deleted, so its pointer must
    // not be followed. The caller has to take the handle while the parent still lives.
    if (parent != nullptr && handle != nullptr && !platform::IsWindow(handle))
        parent = nullptr;
}

UINT KindOf(const TResDialogItem* item)
{
    // Controls that came in through AddControl have no template item and yield 0.
    return item ? item->kind & RESDLG_KINDMASK : 0;
}

// The top-level window of a dialog: Esc, closing and Enter become the
// dialog's commands.
class TDialogWidget : public QDialog {
public:
    explicit TDialogWidget(CWnd* owner) : QDialog(nullptr, AfxDialogWindowFlags()), owner(owner) {}

    // QDialog::reject is not called, so nothing hides the window here. An OnCancel override that
    // does not call EndDialog therefore keeps the dialog open.
    void reject() override { owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An accepted close event would let Qt close the window on its own, past OnCancel and with
        // the modal loop still running.
        event->ignore();
        reject();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier && !HasDefaultButton()) {
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    bool HasDefaultButton() const
    {
        // The search is recursive, so push buttons inside nested child widgets count too. A
        // focused button counts as well, since Enter then belongs to it rather than to IDOK.
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() && (button->isDefault() || button->hasFocus()))
                return true;
        return false;
    }

    CWnd* owner;
};

}  // namespace

// The nested loop of `DoModal`, on its stack while it runs.
struct TDialogData {
    QEventLoop loop;
};

TDialogHook AfxSetDialogHook(UINT templateId, TDialogHook hook)
{
    // Indexing inserts an empty entry for an unknown id; the branches below either fill it or
    // erase it. The map thus holds no empty hook, which lets RunHook call what it finds without a
    // test.
    TDialogHook previous = Hooks()[templateId];
    if (hook)
        Hooks()[templateId] = std::move(hook);
    else
        Hooks().erase(templateId);
    return previous;
}

CDialog::CDialog(UINT id, CWnd* parent) : m_pParentWnd(parent), templateId(id) {}

CDialog::~CDialog()
{
    // With the window gone first, self-deleting controls have normally gone along with it, and
    // DestroyControls recognizes them by their dead handles.
    DestroyWindow();
    DestroyControls();
}

BOOL CDialog::InitModalIndirect(const TResDialog* resource, CWnd* parent)
{
    dialogTemplate = resource;
    templateId = resource ? resource->id : 0;
    m_pParentWnd = parent;
    return resource != nullptr;
}

BOOL CDialog::FindTemplate()
{
    // A template once found is kept for the next run of the same dialog. Create resets the pointer
    // to force a new lookup.
    if (dialogTemplate == nullptr)
        dialogTemplate = platform::FindDialog(nullptr, templateId);
    if (dialogTemplate == nullptr)
        createError = "There is no dialog template " + std::to_string(templateId) + ".";
    return dialogTemplate != nullptr;
}

BOOL CDialog::CreateDialogWindow(CWnd* host)
{
    createError.clear();
    if (!FindTemplate())
        return FALSE;
    if (host != nullptr)
        AfxAttachWidget(this, new QWidget(AfxWidgetOf(host)), host);
    else
        CreateTopLevelWindow();
    QWidget* widget = AfxWidgetOf(this);
    if (dialogTemplate->caption)
        widget->setWindowTitle(QString::fromUtf8(dialogTemplate->caption));
    // A failure midway leaves the controls made so far in the list, so both the window and the
    // list are cleared before returning.
    if (!CreateControls()) {
        DestroyWindow();
        DestroyControls();
        return FALSE;
    }
    // Dialog units depend on the font, so they are measured on the widget that now exists. The
    // fixed size keeps the user from resizing the dialog.
    TDialogUnits units = DialogUnitsOf(widget->font());
    widget->setFixedSize(units.MapX(dialogTemplate->cx), units.MapY(dialogTemplate->cy));
    return TRUE;
}

BOOL CDialog::CreateControls()
{
    TDialogUnits units = DialogUnitsOf(AfxWidgetOf(this)->font());
    for (std::uint32_t i = 0; i < dialogTemplate->count; ++i) {
        const TResDialogItem& item = dialogTemplate->items[i];
        TControlFactory factory = AfxFindControlClass(item.className);
        CWnd* control = factory ? factory(item, this) : nullptr;
        // An unknown class and a factory that made no widget are treated alike. The object is not
        // in the list yet, so it has to be deleted here.
        if (control == nullptr || AfxWidgetOf(control) == nullptr) {
            delete control;
            createError = "Dialog " + std::to_string(dialogTemplate->id) + ": the control class \"" +
                          (item.className ? item.className : "") + "\" of control " + std::to_string(item.id) +
                          " is unknown.";
            return FALSE;
        }
        QWidget* widget = AfxWidgetOf(control);
        AfxSetControlId(widget, item.id);
        // The layer's own controls are placed as they are made (a spin
        // button then moves beside its buddy).
        if (dynamic_cast<TControlWnd*>(control) == nullptr)
            widget->setGeometry(ToQRect(units.MapDialogRect(item.x, item.y, item.cx, item.cy)));
        // From here the list owns the control. The handle is stored separately because it must
        // still answer whether the window lives after the object has deleted itself.
        controls.push_back({&item, item.id, std::unique_ptr<CWnd>(control),
            AfxControlClassDeletesItself(item.className) != FALSE, control->m_hWnd});
    }
    // Both passes look at neighbouring controls, so they need the complete list.
    GroupRadioButtons();
    SetMnemonicBuddies();
    // Group boxes frame the controls, whatever their place in the template.
    for (TControl& control : controls)
        if (KindOf(control.item) == RESDLG_GROUPBOX)
            AfxWidgetOf(control.window.get())->lower();
    return TRUE;
}

void CDialog::GroupRadioButtons()
{
    QWidget* dialogWidget = AfxWidgetOf(this);
    QButtonGroup* group = nullptr;
    for (TControl& control : controls) {
        if (KindOf(control.item) != RESDLG_RADIOBUTTON) {
            group = nullptr;
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(AfxWidgetOf(control.window.get()));
        if (button == nullptr)
            continue;
        // A group runs until the next RESDLG_GROUP flag or the next control of another kind. For
        // radio A (flagged), B, C (flagged), D, a label, then E, the groups are A-B, C-D and E
        // alone. Each group is a child of the dialog's widget and is freed with it.
        if (group == nullptr || (control.item->kind & RESDLG_GROUP)) {
            group = new QButtonGroup(dialogWidget);
            group->setExclusive(true);
        }
        group->addButton(button);
    }
}

void CDialog::SetMnemonicBuddies()
{
    // A label's mnemonic moves the focus to the control after it. Every text
    // label of the template reads '&' as a mnemonic mark ("&&" shows one
    // '&'), whether its text comes from the template or is set later by the
    // dialog's code, unless its style has SS_NOPREFIX; a label knows this
    // only while it has a buddy. A label with no control after it that can
    // take the focus is its own buddy: its mnemonic is shown and moves
    // nothing.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        CWnd* window = controls[i].window.get();
        auto* label = qobject_cast<QLabel*>(AfxWidgetOf(window));
        if (label == nullptr)
            continue;
        const TResDialogItem* item = controls[i].item;
        const bool textLabel = KindOf(item) == RESDLG_LTEXT && (item->kind & RESDLG_CARRIER) == 0 &&
                               (window->GetStyle() & SS_NOPREFIX) == 0;
        if (!textLabel && !label->text().contains('&'))
            continue;
        QWidget* buddy = label;
        // The nearest later control that accepts focus wins: with a label, a second label without
        // focus and then an edit, the first label's buddy is the edit.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* next = AfxWidgetOf(controls[j].window.get());
            if (next->focusPolicy() != Qt::NoFocus) {
                buddy = next;
                break;
            }
        }
        label->setBuddy(buddy);
    }
}

void CDialog::DestroyControls()
{
    // Released objects may already be deleted, so their pointer is used only while the handle is
    // alive. Releasing also keeps clear() from deleting them a second time; the remaining objects
    // are deleted by clear().
    for (TControl& control : controls) {
        if (!control.deletesItself)
            continue;
        // A window still there takes its widget along.
        CWnd* window = control.window.release();
        if (control.Alive())
            window->DestroyWindow();
    }
    controls.clear();
}

void CDialog::CreateTopLevelWindow()
{
    AfxAttachWidget(this, new TDialogWidget(this), m_pParentWnd);
}

void CDialog::AddControl(int id, CWnd* control)
{
    // The control must already have its widget. The dialog takes ownership, and the null item
    // makes GetControlItem answer null for it.
    AfxSetControlId(AfxWidgetOf(control), id);
    controls.push_back({nullptr, id, std::unique_ptr<CWnd>(control), false, control->m_hWnd});
}

CWnd* CDialog::TControl::Window() const
{
    if (standIn != nullptr && platform::IsWindow(standIn))
        if (CWnd* stand = CWnd::FromHandle(standIn))
            return stand;
    CWnd* holder = CWnd::FromHandle(handle);
    return holder != nullptr ? holder : window.get();
}

BOOL CDialog::Create(UINT id, CWnd* parent)
{
    templateId = id;
    // The null template makes FindTemplate search for the new id. Passing null on also skips
    // InitModalIndirect, which would set the id to 0.
    dialogTemplate = nullptr;
    return CreateIndirect(nullptr, parent);
}

BOOL CDialog::CreateIndirect(const TResDialog* resource, CWnd* parent)
{
    if (resource != nullptr)
        InitModalIndirect(resource, parent);
    m_pParentWnd = parent;
    if (!CreateDialogWindow(nullptr))
        return FALSE;
    // A FALSE answer means OnInitDialog has placed the focus itself, and it must not be moved.
    if (OnInitDialog())
        FocusFirstControl();
    AfxPlaceOverOwner(AfxWidgetOf(this), m_pParentWnd);
    ShowWindow(SW_SHOW);
    RunHook();
    return TRUE;
}

int CDialog::DoModal()
{
    // Nobody could answer the dialog of a run without a display.
    if (AfxWindowsRefused()) {
        createError = "no display";
        return -1;
    }
    if (!CreateDialogWindow(nullptr))
        return -1;
    TModalOwner owner(m_pParentWnd, this);
    // Taken now, while the parent is alive, for the ForgetGoneParent calls below.
    HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
    modalResult = -1;
    TDialogData running;
    QEventLoop& modalLoop = running.loop;
    // Set before OnInitDialog so that an EndDialog there is noticed: EndDialog(5) stores 5 and
    // clears `modal`, the block below is skipped, and DoModal returns 5 without showing the
    // window.
    modal = &running;
    // OnInitDialog may end the dialog already.
    if (OnInitDialog())
        FocusFirstControl();
    if (modal != nullptr) {
        owner.Disable();
        // A dialog whose owner is destroyed under it (a command served inside
        // this loop closed the window) ends unanswered, as Cancel.
        owner.WhenGone(&modalLoop, [this, parent] {
            ForgetGoneParent(m_pParentWnd, parent);
            if (IsModalRunning())
                EndDialog(IDCANCEL);
        });
        AfxPlaceOverOwner(AfxWidgetOf(this), m_pParentWnd);
        AfxCancelMouseModes();
        TModalActivation activation(AfxWidgetOf(this), AfxOwnerWidget(m_pParentWnd));
        ShowWindow(SW_SHOW);
        AfxActivateWindow(AfxWidgetOf(this));
        // Queued, so the hook runs once the loop below processes events, when EndDialog can really
        // stop it.
        QMetaObject::invokeMethod(
            AfxWidgetOf(this), [this] { RunHook(); }, Qt::QueuedConnection);
        // This `running` hides the outer one; `modal` still points to the outer.
        TModalWindowScope running(AfxWidgetOf(this));
        modalLoop.exec(QEventLoop::DialogExec);
        // The owner is enabled before activation returns to it, because a disabled window cannot
        // take input, and before the dialog's window is destroyed.
        owner.Enable();
        activation.Return();
    }
    // The loop can also end without EndDialog, and `modal` must not outlive the local it points
    // to.
    modal = nullptr;
    ForgetGoneParent(m_pParentWnd, parent);
    // From here GetDlgItem finds nothing, so callers read the user's input from what
    // DoDataExchange stored.
    DestroyWindow();
    DestroyControls();
    return modalResult;
}

void CDialog::RunHook()
{
    auto found = Hooks().find(GetHookId());
    if (found == Hooks().end())
        return;
    // A copy, because the hook may replace or erase its own entry while it runs.
    TDialogHook hook = found->second;
    hook(*this);
    if (modal != nullptr)
        EndDialog(-1);
}

void CDialog::EndDialog(int result)
{
    modalResult = result;
    if (modal != nullptr) {
        // exit only asks the loop to stop; the caller's code continues, with window and controls
        // intact until DoModal unwinds. A second EndDialog in that time leaves the loop alone but
        // still replaces the result.
        modal->loop.exit(result);
        modal = nullptr;
    }
    if (AfxWidgetOf(this) != nullptr)
        AfxWidgetOf(this)->hide();
}

bool CDialog::FocusFirstControl()
{
    for (TControl& control : controls) {
        QWidget* widget = control.Alive() ? AfxWidgetOf(control.Window()) : nullptr;
        // isHidden is tested rather than isVisible because the dialog is not shown yet, and no
        // child of an unshown window is visible.
        if (widget == nullptr || !widget->isEnabled() || widget->isHidden() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // The tab stop of a group of radio buttons is its checked button.
        if (auto* radio = qobject_cast<QAbstractButton*>(widget); radio && radio->group() != nullptr)
            if (QAbstractButton* checked = radio->group()->checkedButton(); checked && checked->isEnabled())
                widget = checked;
        widget->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

CWnd* CDialog::GetDlgItem(int id) const
{
    int index = FindControlIndex(id);
    return index < 0 ? nullptr : controls[index].Window();
}

int CDialog::FindControlIndex(int id) const
{
    // With duplicate ids the first living control wins; one whose window is destroyed is passed
    // over.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].id == id && controls[i].Alive())
            return static_cast<int>(i);
    return -1;
}

CWnd* CDialog::GetControl(int index) const
{
    // The count includes destroyed controls, so an index within range can still give null.
    return index >= 0 && index < GetControlCount() && controls[index].Alive() ? controls[index].Window() : nullptr;
}

const TResDialogItem* CDialog::GetControlItem(int index) const
{
    return index >= 0 && index < GetControlCount() ? controls[index].item : nullptr;
}

void CDialog::SetDlgItemText(int id, const char* text)
{
    if (CWnd* control = GetDlgItem(id))
        AfxSetControlText(AfxWidgetOf(control), text);
}

std::string CDialog::GetDlgItemText(int id) const
{
    CWnd* control = GetDlgItem(id);
    return control ? control->GetWindowText() : std::string();
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* control = GetDlgItem(id);
    return control ? control->SendMessage(message, wParam, lParam) : 0;
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    // A missing control answers 0, the same as BST_UNCHECKED.
    return static_cast<UINT>(const_cast<CDialog*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

void CDialog::CheckRadioButton(int first, int last, int id)
{
    // The range goes by id, not by position: (10, 13, 12) clears 10, 11 and 13, then checks 12.
    for (TControl& control : controls)
        if (control.id >= first && control.id <= last && control.id != id)
            CheckDlgButton(control.id, BST_UNCHECKED);
    CheckDlgButton(id, BST_CHECKED);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    QWidget* widget = control ? AfxWidgetOf(control) : nullptr;
    if (widget == nullptr)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // As the dialog manager of Windows does, the text of an edit (also a
    // combo box's) comes selected.
    if (auto* edit = dynamic_cast<CEdit*>(control))
        edit->SetSel(0, -1);
    else if (auto* combo = dynamic_cast<CComboBox*>(control))
        combo->SetEditSel(0, -1);
}

void CDialog::ReplaceDlgItem(int id, CWnd* control)
{
    const int index = FindControlIndex(id);
    QWidget* widget = control != nullptr ? AfxWidgetOf(control) : nullptr;
    if (index < 0 || widget == nullptr || !AfxWidgetOf(this)->isAncestorOf(widget))
        return;
    TControl& place = controls[static_cast<std::size_t>(index)];
    QWidget* replaced = AfxWidgetOf(place.Window());
    if (replaced == nullptr || replaced == widget)
        return;
    replaced->hide();
    // The toolkit's Tab order is the order the widgets were made in; a
    // hidden widget keeps its place in it and is passed over.
    QWidget::setTabOrder(replaced, widget);
    place.standIn = control->GetSafeHwnd();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CUserException&) {
        // The exchange records the control it handled last, which is the one that failed. Other
        // exception types pass through to the caller.
        GotoDlgCtrl(GetDlgItem(exchange.m_idLastControl));
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    UINT id = LOWORD(wParam);
    int code = static_cast<int>(HIWORD(wParam));
    // The message map comes first, so a handler for IDOK or IDCANCEL takes the place of OnOK or
    // OnCancel. A wParam of 2 splits into id 2 (IDCANCEL) and code 0 (BN_CLICKED).
    if (OnCmdMsg(id, code, nullptr))
        return TRUE;
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}
