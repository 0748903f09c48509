#include "appframe/dialogs/dialogbase.h"

#include <cstdlib>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/resmodule.h"
#include "ui/qt/wndqt.h"

// --- shared control operations ----------------------------------------------

void DlgShowChild(CDialog& dialog, int id, int command)
{
    if (CWnd* child = dialog.GetDlgItem(id))
        child->ShowWindow(command);
}

void DlgEnableChild(CDialog& dialog, int id, int enable)
{
    if (CWnd* child = dialog.GetDlgItem(id))
        child->EnableWindow(enable ? TRUE : FALSE);
}

int DlgGetCheck(const CDialog& dialog, int id)
{
    return dialog.GetDlgItem(id) != nullptr ? static_cast<int>(dialog.IsDlgButtonChecked(id)) : 0;
}

void DlgSetCheck(CDialog& dialog, int id, int check)
{
    if (dialog.GetDlgItem(id) != nullptr)
        dialog.CheckDlgButton(id, static_cast<UINT>(check));
}

int DlgShowControlHelp(TSystem* system, const ULONG32* map, int controlId, const char* helpFile)
{
    constexpr ULONG32 kNoTopic = 0xFFFFFFFF;
    if (system == nullptr || map == nullptr || controlId == 0)
        return 0;
    TWinHelp* engine = system->HelpGetEngine();
    if (engine == nullptr)
        return 0;
    for (const ULONG32* pair = map; pair[0] != 0; pair += 2) {
        if (pair[0] != static_cast<ULONG32>(controlId))
            continue;
        if (pair[1] == 0 || pair[1] == kNoTopic)
            return 0;
        // The engine keeps its own help file for everything else.
        String saved = engine->HelpFile();
        if (helpFile != nullptr)
            engine->HelpFile(helpFile);
        int shown = engine->Context(pair[1]);
        engine->HelpFile(saved);
        return shown;
    }
    return 0;
}

// --- help requests from the dialog's widgets ---------------------------------

namespace {

// The control id of `widget` or of its nearest ancestor that is a control.
int ControlIdOf(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (int id = AfxGetControlId(widget))
            return id;
        if (widget->isWindow())
            break;
    }
    return 0;
}

// Turns F1, a right click and a What's-This click on a control of the dialog
// into the dialog's help requests, as WM_HELP and WM_CONTEXTMENU do.
class THelpRequestFilter : public QObject {
public:
    THelpRequestFilter(TZorvaneDialog* dialog, QObject* parent) : QObject(parent), dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
                return false;
            dialog->OnHelpInfo(ControlIdOf(widget));
            return true;
        case QEvent::ContextMenu:
            return dialog->OnContextMenu(ControlIdOf(widget)) != 0;
        case QEvent::QueryWhatsThis:
            event->setAccepted(dialog->HasWhatsThis() != 0);
            return true;
        case QEvent::WhatsThis:
            dialog->OnHelpInfo(ControlIdOf(widget));
            return true;
        default:
            return false;
        }
    }

private:
    TZorvaneDialog* dialog;
};

}  // namespace

// --- TZorvaneDialog -----------------------------------------------------------

BEGIN_MESSAGE_MAP(TZorvaneDialog, CDialog)
ON_BN_CLICKED(ID_HELP, OnCmdHelp)
END_MESSAGE_MAP()

TZorvaneDialog::TZorvaneDialog(CWnd* parent, TSystem* system, int dialogId, int captionId)
    : CDialog(static_cast<UINT>(dialogId), parent), helpContextId(static_cast<ULONG32>(std::abs(dialogId))),
      whatsThisContextId(static_cast<ULONG32>(std::abs(dialogId))), topLevel(parent == nullptr ? 1 : 0), system(system),
      dialogId(dialogId), captionId(captionId)
{
    whatsThis = GetWhatsThisMap() != nullptr ? 1 : 0;
}

TZorvaneDialog::~TZorvaneDialog()
{
    // While this part still exists, so that BeforeDestroy runs.
    DestroyWindow();
}

THelpfile* TZorvaneDialog::GetHelpfile() const
{
    return system != nullptr ? system->GetHelpfile() : nullptr;
}

int TZorvaneDialog::DoModal()
{
    // A cursor that does not load leaves the current one in place.
    CCursorScope shown(cursor != 0 ? platform::LoadCursor(nullptr, static_cast<std::uint32_t>(cursor)) : nullptr);
    return CDialog::DoModal();
}

BOOL TZorvaneDialog::CreateDialogWindow(CWnd* host)
{
    if (!CDialog::CreateDialogWindow(host))
        return FALSE;
    QWidget* widget = AfxWidgetOf(this);
    // The caption's question-mark button only for a dialog with a table.
    if (host == nullptr)
        widget->setWindowFlag(Qt::WindowContextHelpButtonHint, whatsThis != 0);
    QObject::connect(widget, &QObject::destroyed, [this] { BeforeDestroy(); });
    return TRUE;
}

BOOL TZorvaneDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (topLevel)
        RegisterHelpOwner();
    else if (centre)
        CenterWindow(m_pParentWnd);
    if (captionId != 0)
        SetWindowText(TResString(captionId, system));
    if (CWnd* help = GetDlgItem(ID_HELP)) {
        bool hasTopic = system != nullptr && system->HelpMapContext(this) > 0;
        help->ShowWindow(hasTopic ? SW_SHOW : SW_HIDE);
        if (overview)
            HelpToOverview();
    }
    WatchControls();
    return TRUE;
}

void TZorvaneDialog::RegisterHelpOwner()
{
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    if (engine == nullptr || engine->Owner() != nullptr)
        return;
    helpOwner = GetSafeHwnd();
    engine->Owner(helpOwner);
}

void TZorvaneDialog::WatchControls()
{
    QWidget* widget = AfxWidgetOf(this);
    auto* filter = new THelpRequestFilter(this, widget);
    widget->installEventFilter(filter);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

void TZorvaneDialog::BeforeDestroy()
{
    if (!topLevel || helpOwner == nullptr)
        return;
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    if (engine != nullptr && engine->Owner() == helpOwner)
        engine->Owner(nullptr);
    helpOwner = nullptr;
}

void TZorvaneDialog::CenterWindow(CWnd* over)
{
    QWidget* widget = AfxWidgetOf(this);
    QRect area;
    if (over != nullptr && AfxWidgetOf(over) != nullptr)
        area = AfxWidgetOf(over)->window()->frameGeometry();
    else if (QScreen* screen = widget->screen())
        area = screen->availableGeometry();
    else
        return;
    QRect frame = widget->frameGeometry();
    frame.moveCenter(area.center());
    widget->move(frame.topLeft());
}

void TZorvaneDialog::OnCmdHelp()
{
    if (system != nullptr)
        system->HelpDisplay(this);
}

int TZorvaneDialog::OnHelpInfo(int controlId)
{
    ULONG32* map = GetWhatsThisMap();
    if (map == nullptr) {
        // Without a table F1 asks for the dialog's own topic.
        OnCmdHelp();
        return 1;
    }
    DlgShowControlHelp(system, map, controlId, GetHelpfileName());
    return 1;
}

int TZorvaneDialog::OnContextMenu(int controlId)
{
    ULONG32* map = GetWhatsThisMap();
    if (map == nullptr)
        return 0;
    DlgShowControlHelp(system, map, controlId, GetHelpfileName());
    return 1;
}

void TZorvaneDialog::HelpToOverview()
{
    SetDlgItemText(ID_HELP, "Overview");
}

// --- TSubSystemDialog ---------------------------------------------------------

TSubSystemDialog::TSubSystemDialog(
    CWnd* parent, TZorvaneContext* context, int dialogId, HINSTANCE module, int captionId)
    : TZorvaneDialog(parent, context->GetSystem(), dialogId, captionId), context(context)
{
    // The template is looked up when the window is made, after this.
    if (module != nullptr) {
        platform::PushResourceModule(module);
        switched = 1;
    }
}

TSubSystemDialog::~TSubSystemDialog()
{
    DestroyWindow();
    if (switched)
        platform::PopResourceModule();
}

BOOL TSubSystemDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    if (IsTopLevel() && centre)
        CenterWindow();
    return TRUE;
}
