/*
 * Runs several dialog pages inside one window, either behind tabs or as a wizard.
 * CreateDialogWindow builds the frame, the page stack and the buttons, and OnInitDialog then
 * activates the start page; a page's own window is made when it is first activated. Tabs, wizard
 * steps and messages all change pages through SetActivePage, which asks the old page to let go and
 * the new one to accept. `active` is the index of the shown page, -1 while there is none, and has
 * to agree with the stack and the tab bar.
 */
#include "ui/propsheet.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include "platform/resmodule.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

// The sheet's windows: the tab bar (none in a wizard) and the stack that
// shows one page at a time; both belong to the sheet's widget.
struct TSheetData {
    // Null in a wizard and while the sheet has no window, so users test it first.
    QTabBar* tabs = nullptr;
    QStackedWidget* stack = nullptr;
};

// --- pages -------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), captionId(captionId) {}

std::string CPropertyPage::GetCaption() const
{
    // A caption string that cannot be found falls through to the template's caption, and failing
    // that to an empty text.
    if (captionId != 0)
        if (const char* text = platform::FindString(nullptr, captionId))
            return text;
    const TResDialog* resource = platform::FindDialog(nullptr, GetTemplateId());
    return resource && resource->caption ? resource->caption : "";
}

BOOL CPropertyPage::CreatePage(CWnd* host)
{
    // The same page object may be shown again in a later run of the sheet, so the marks and
    // controls of its last window are cleared before a new one is made.
    firstSetActive = TRUE;
    modified = FALSE;
    DestroyControls();
    if (!CreateDialogWindow(host))
        return FALSE;
    OnInitDialog();
    return TRUE;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which filled the controls.
    if (firstSetActive)
        firstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Takes the controls' data into the page; when that fails the result is FALSE, and
    // SetActivePage, ApplyPages and the Finish button all stop there.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::SetModified(BOOL changed)
{
    modified = changed;
    // A page has no sheet before AddPage and after RemovePage; the mark is kept all the same.
    if (sheet != nullptr)
        sheet->UpdateApplyButton();
}

void CPropertyPage::CancelToClose()
{
    if (sheet != nullptr)
        sheet->CancelToClose();
}

// --- the sheet ---------------------------------------------------------------

CPropertySheet::CPropertySheet(const char* text, CWnd* parent, UINT startPage)
    : caption(text ? text : ""), parts(std::make_unique<TSheetData>())
{
    m_pParentWnd = parent;
    m_psh.nStartPage = startPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT startPage)
    : CPropertySheet(platform::FindString(nullptr, captionId), parent, startPage)
{}

CPropertySheet::~CPropertySheet()
{
    // The widgets go while the sheet's windows are still known.
    DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // The sheet keeps a plain pointer and does not delete the page, so the page must outlive its
    // time in the sheet. Tabs are made in CreateDialogWindow, so pages belong here before the
    // window is built.
    page->sheet = this;
    pages.push_back(page);
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    auto found = std::find(pages.begin(), pages.end(), page);
    if (found == pages.end())
        return;
    page->DestroyWindow();
    page->sheet = nullptr;
    pages.erase(found);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Any index out of range gives null, which lets GetActivePage work while `active` is -1.
    return index >= 0 && index < GetPageCount() ? pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto found = std::find(pages.begin(), pages.end(), page);
    return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(active);
}

int CPropertySheet::IndexOfTemplate(UINT templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages[i]->GetTemplateId() == templateId)
            return i;
    return -1;
}

UINT CPropertySheet::GetHookId() const
{
    return pages.empty() ? 0 : pages.front()->GetTemplateId();
}

void CPropertySheet::SetTitle(const char* text)
{
    caption = text ? text : "";
    SetWindowText(caption.c_str());
}

CWnd* CPropertySheet::AddButton(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), AfxWidgetOf(this));
    // The button is also the connection's context, so the connection ends with it. The click goes
    // out as a BN_CLICKED notification, the kind OnCommand acts on.
    QObject::connect(button, &QPushButton::clicked, button, [button] { AfxNotifyParent(button, BN_CLICKED); });
    auto* control = new CDlgControl(button, this);
    AddControl(id, control);
    return control;
}

void CPropertySheet::BuildButtons()
{
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right end of the row.
    row->addStretch(1);
    auto add = [this, row](int id, const char* text) { row->addWidget(AfxWidgetOf(AddButton(id, text))); };
    if (IsWizard()) {
        add(ID_WIZBACK, "< &Back");
        add(ID_WIZNEXT, "&Next >");
        add(ID_WIZFINISH, "Finish");
        add(IDCANCEL, "Cancel");
    } else {
        add(IDOK, "OK");
        add(IDCANCEL, "Cancel");
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
            add(ID_APPLY_NOW, "&Apply");
    }
    if (m_psh.dwFlags & PSH_HASHELP)
        add(IDHELP, "Help");
    // Needs the box layout that CreateDialogWindow puts on the widget, so the buttons are built
    // after it.
    static_cast<QBoxLayout*>(AfxWidgetOf(this)->layout())->addLayout(row);
    if (auto* ok = qobject_cast<QPushButton*>(
            AfxWidgetOf(GetDlgItem(IsWizard() ? static_cast<int>(ID_WIZNEXT) : static_cast<int>(IDOK)))))
        ok->setDefault(true);
}

BOOL CPropertySheet::CreateDialogWindow(CWnd*)
{
    DestroyControls();
    active = -1;
    CreateTopLevelWindow();
    QWidget* widget = AfxWidgetOf(this);
    widget->setWindowTitle(QString::fromStdString(caption));
    auto* column = new QVBoxLayout(widget);
    // The window follows the layout's size hint and cannot be resized by the user.
    column->setSizeConstraint(QLayout::SetFixedSize);
    if (!IsWizard()) {
        parts->tabs = new QTabBar(widget);
        parts->tabs->setDrawBase(false);
        for (CPropertyPage* page : pages)
            parts->tabs->addTab(QString::fromStdString(page->GetCaption()));
        // Connected after the tabs are added: the first tab of an empty bar already emits
        // currentChanged, at a time when there is no stack to show a page in.
        QObject::connect(
            parts->tabs, &QTabBar::currentChanged, parts->tabs, [this](int index) { OnTabSelected(index); });
        AddControl(AFX_IDC_TAB_CONTROL, new CDlgControl(parts->tabs, this));
        column->addWidget(parts->tabs);
    }
    parts->stack = new QStackedWidget(widget);
    parts->stack->setFrameShape(IsWizard() ? QFrame::NoFrame : QFrame::StyledPanel);
    TDialogUnits units = DialogUnitsOf(widget->font());
    QSize largest;
    // Pages have no windows yet, so the room is measured from their templates. Width and height
    // grow separately: 200 by 100 and 150 by 180 give 200 by 180.
    for (CPropertyPage* page : pages)
        if (const TResDialog* resource = platform::FindDialog(nullptr, page->GetTemplateId()))
            largest = largest.expandedTo(QSize(units.MapX(resource->cx), units.MapY(resource->cy)));
    parts->stack->setMinimumSize(largest);
    column->addWidget(parts->stack);
    if (IsWizard()) {
        auto* line = new QFrame(widget);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);
    }
    BuildButtons();
    // A starting state that a page can change from its OnSetActive, which runs later.
    if (IsWizard())
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    UpdateApplyButton();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    int start = static_cast<int>(m_psh.nStartPage);
    // A start page past the end falls back to the first: with 3 pages, 5 opens page 0.
    if (!SetActivePage(start < GetPageCount() ? start : 0))
        return TRUE;
    return TRUE;
}

bool CPropertySheet::FocusFirstControl()
{
    // The active page gets the focus first; the sheet's own controls serve when it takes none.
    CPropertyPage* page = GetActivePage();
    if (page != nullptr && page->IsCreated() && page->FocusFirstControl())
        return true;
    return CDialog::FocusFirstControl();
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (page == nullptr || parts->stack == nullptr)
        return FALSE;
    // Choosing the shown page again succeeds without asking it to validate.
    if (index == active)
        return TRUE;
    CPropertyPage* current = GetActivePage();
    // Asked before anything changes, so a refusal leaves page, stack and tab as they were.
    if (current != nullptr && current->IsCreated() && !current->OnKillActive())
        return FALSE;
    // Made on first use and then kept in the stack, so a page that was never visited has no
    // window, and applying or cancelling passes it by.
    if (!page->IsCreated()) {
        if (!page->CreatePage(this))
            return FALSE;
        parts->stack->addWidget(AfxWidgetOf(page));
    }
    int previous = active;
    // Set before OnSetActive runs, so that a page may call SetActivePage from there; a changed
    // `active` afterwards shows that it moved on.
    active = index;
    parts->stack->setCurrentWidget(AfxWidgetOf(page));
    if (parts->tabs != nullptr) {
        // Keeps the bar from reporting this change to OnTabSelected as if the user had made it.
        QSignalBlocker quiet(parts->tabs);
        parts->tabs->setCurrentIndex(index);
    }
    // The first page shown has no page before it to return to, so it stays even when it refuses.
    if (!page->OnSetActive() && active == index && previous >= 0) {
        // The page refused and did not move on by itself: back to the last.
        active = previous;
        parts->stack->setCurrentWidget(AfxWidgetOf(GetActivePage()));
        if (parts->tabs != nullptr) {
            QSignalBlocker quiet(parts->tabs);
            parts->tabs->setCurrentIndex(previous);
        }
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::OnTabSelected(int index)
{
    // The bar has already moved to the new tab when its signal arrives, so a refusal has to move
    // it back.
    if (SetActivePage(index))
        return;
    // The current page keeps its tab.
    QSignalBlocker quiet(parts->tabs);
    parts->tabs->setCurrentIndex(active);
}

void CPropertySheet::SetWizardButtons(std::uint32_t flags)
{
    CWnd* back = GetDlgItem(ID_WIZBACK);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    // A tabbed sheet has none of these buttons, and the call does nothing there.
    if (back == nullptr || next == nullptr || finish == nullptr)
        return;
    // Next and Finish take turns in being visible. Back with PSWIZB_FINISH hides Next and shows
    // Finish as the default button; PSWIZB_DISABLEDFINISH shows Finish greyed.
    bool finishing = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    back->EnableWindow((flags & PSWIZB_BACK) != 0);
    next->EnableWindow((flags & PSWIZB_NEXT) != 0);
    finish->EnableWindow((flags & PSWIZB_FINISH) != 0);
    AfxWidgetOf(next)->setVisible(!finishing);
    AfxWidgetOf(finish)->setVisible(finishing);
    if (auto* button = qobject_cast<QPushButton*>(AfxWidgetOf((finishing ? finish : next))))
        button->setDefault(true);
}

void CPropertySheet::PressButton(int button)
{
    // The place in this table is the number that PSM_PRESSBUTTON passes, so the order must stay: 0
    // is Back, 3 is OK, 6 is Help.
    static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (button < 0 || button >= static_cast<int>(std::size(ids)))
        return;
    CWnd* control = GetDlgItem(ids[button]);
    // A button this sheet lacks is passed over, and Qt ignores a click on a disabled one.
    if (auto* push = control ? qobject_cast<QPushButton*>(AfxWidgetOf(control)) : nullptr)
        push->click();
}

void CPropertySheet::UpdateApplyButton()
{
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    // Absent in a wizard, with PSH_NOAPPLYNOW, and while the sheet has no window.
    if (apply == nullptr)
        return;
    bool changed = std::any_of(pages.begin(), pages.end(), [](const CPropertyPage* page) { return page->modified; });
    apply->EnableWindow(changed);
}

void CPropertySheet::CancelToClose()
{
    // Only the label changes; the button keeps its id and its command.
    SetDlgItemText(IDCANCEL, "Close");
}

BOOL CPropertySheet::EndCurrentPage()
{
    CPropertyPage* current = GetActivePage();
    return current == nullptr || !current->IsCreated() || current->OnKillActive();
}

BOOL CPropertySheet::ApplyPages()
{
    // The other visited pages handed over their data when they were left; only the current one
    // still has to.
    if (!EndCurrentPage())
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = pages[i];
        if (!page->IsCreated())
            continue;
        // A page that refuses is brought to the front and ends the round. Pages before it stay
        // applied: when page 2 refuses, 0 and 1 have already run OnApply and lost their modified
        // mark.
        if (!page->OnApply()) {
            SetActivePage(i);
            return FALSE;
        }
        page->modified = FALSE;
    }
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    ApplyPages();
}

void CPropertySheet::OnCancel()
{
    CPropertyPage* current = GetActivePage();
    // Only the shown page can object to the cancel, but after that each page with a window is
    // reset.
    if (current != nullptr && current->IsCreated() && !current->OnQueryCancel())
        return;
    for (CPropertyPage* page : pages)
        if (page->IsCreated())
            page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnWizardStep(bool forward)
{
    CPropertyPage* current = GetActivePage();
    if (current == nullptr)
        return;
    // The page's answer picks the target: -1 stays, 0 goes to the neighbour, anything else names a
    // page by its template id.
    LRESULT target = forward ? current->OnWizardNext() : current->OnWizardBack();
    if (target == -1)
        return;
    // From page 1, 0 leads forward to 2 and back to 0. A step past either end or an unknown
    // template gives an index that SetActivePage refuses, so the wizard stays where it is.
    int index = target == 0 ? active + (forward ? 1 : -1) : IndexOfTemplate(static_cast<UINT>(target));
    SetActivePage(index);
}

void CPropertySheet::OnWizardFinishButton()
{
    CPropertyPage* current = GetActivePage();
    // The order matters: OnKillActive takes in the page's data before OnWizardFinish uses it, and
    // either can keep the wizard open.
    if (current == nullptr || !current->OnKillActive() || !current->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    // Command handlers come first, so a handler for one of the ids below replaces the built-in
    // action.
    if (OnCmdMsg(id, static_cast<int>(HIWORD(wParam)), nullptr))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (id) {
    case ID_APPLY_NOW:
        OnApplyNow();
        return TRUE;
    case ID_WIZBACK:
    case ID_WIZNEXT:
        OnWizardStep(id == ID_WIZNEXT);
        return TRUE;
    case ID_WIZFINISH:
        OnWizardFinishButton();
        return TRUE;
    case IDHELP:
        // Help is passed to the shown page as its own ID_HELP command, so each page can answer for
        // itself.
        if (CPropertyPage* page = GetActivePage())
            page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PSM_SETWIZBUTTONS:
        SetWizardButtons(static_cast<std::uint32_t>(lParam));
        return 0;
    case PSM_CANCELTOCLOSE:
        CancelToClose();
        return 0;
    case PSM_PRESSBUTTON:
        PressButton(static_cast<int>(wParam));
        return 0;
    case PSM_SETCURSEL:
        return SetActivePage(static_cast<int>(wParam));
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CPropertySheet::PostNcDestroy()
{
    // The widgets belong to the sheet's widget and go with it. Clearing the pointers makes
    // SetActivePage refuse until the window is built again.
    parts->tabs = nullptr;
    parts->stack = nullptr;
    active = -1;
}
