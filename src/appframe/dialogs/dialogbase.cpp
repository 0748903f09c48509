/*
 * Ties a dialog to the help engine and, for the subsystem variant, to the module its resources
 * come from. The constructors look up the What's-This table and switch the module; the window then
 * gets its style in `CreateDialogWindow` and its caption, Help button and position in
 * `OnInitDialog`. F1 and right clicks in a dialog with a table both end in `DlgShowControlHelp`.
 * On the way out `OnDestroy` gives up help ownership through `BeforeDestroy`, and only after that
 * does the subsystem dialog's destructor drop its module.
 */
#include "appframe/dialogs/dialogbase.h"

#include <cstdlib>

#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/resmodule.h"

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
    // With the pairs 100, 5001 and 111, 0 before the closing 0, control 100 opens topic 5001,
    // control 111 matches but has no topic, and control 112 runs to the end; the last two return
    // 0.
    for (const ULONG32* pair = map; pair[0] != 0; pair += 2) {
        if (pair[0] != static_cast<ULONG32>(controlId))
            continue;
        if (pair[1] == 0 || pair[1] == kNoTopic)
            return 0;
        // The engine keeps its own help file for everything else.
        String saved = engine->HelpFile();
        if (helpFile != nullptr)
            engine->HelpFile(helpFile);
        // The result is kept while the old file name is put back, so a failed call restores it
        // too.
        int shown = engine->Context(pair[1]);
        engine->HelpFile(saved);
        return shown;
    }
    return 0;
}

// --- TZorvaneDialog -----------------------------------------------------------

BEGIN_MESSAGE_MAP(TZorvaneDialog, CDialog)
ON_BN_CLICKED(ID_HELP, OnCmdHelp)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TZorvaneDialog::TZorvaneDialog(CWnd* parent, TSystem* system, int dialogId, int captionId)
    : CDialog(static_cast<UINT>(dialogId), parent), helpContextId(static_cast<ULONG32>(std::abs(dialogId))),
      whatsThisContextId(static_cast<ULONG32>(std::abs(dialogId))), topLevel(parent == nullptr ? 1 : 0), system(system),
      dialogId(dialogId), captionId(captionId)
{
    // A virtual call made in a constructor reaches no further than this class, so an override in a
    // derived class has no say in `whatsThis`.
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
    // `ModifyStyleEx` takes the bits to remove and then the bits to add, so a template that asks
    // for the question-mark button loses it when there is no table. A dialog made inside a host
    // keeps its style.
    if (!CDialog::CreateDialogWindow(host))
        return FALSE;
    // The caption's question-mark button only for a dialog with a table.
    if (host == nullptr)
        ModifyStyleEx(whatsThis ? 0 : WS_EX_CONTEXTHELP, whatsThis ? WS_EX_CONTEXTHELP : 0);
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
    return TRUE;
}

void TZorvaneDialog::RegisterHelpOwner()
{
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    // The first owner wins. A top-level dialog opened over another one leaves here with
    // `helpOwner` null, and so its `BeforeDestroy` does not touch the outer dialog's registration.
    if (engine == nullptr || engine->Owner() != nullptr)
        return;
    helpOwner = GetSafeHwnd();
    engine->Owner(helpOwner);
}

void TZorvaneDialog::BeforeDestroy()
{
    if (!topLevel || helpOwner == nullptr)
        return;
    TWinHelp* engine = system != nullptr ? system->HelpGetEngine() : nullptr;
    // Ownership is given back only if it is still this window's; an owner set in the meantime
    // stays.
    if (engine != nullptr && engine->Owner() == helpOwner)
        engine->Owner(nullptr);
    helpOwner = nullptr;
}

void TZorvaneDialog::OnDestroy()
{
    BeforeDestroy();
    CDialog::OnDestroy();
}

void TZorvaneDialog::OnCmdHelp()
{
    if (system != nullptr)
        system->HelpDisplay(this);
}

BOOL TZorvaneDialog::OnHelpInfo(HELPINFO* info)
{
    ULONG32* map = GetWhatsThisMap();
    if (map == nullptr) {
        // Without a table F1 asks for the dialog's own topic.
        OnCmdHelp();
        return TRUE;
    }
    DlgShowControlHelp(system, map, info != nullptr ? info->iCtrlId : 0, GetHelpfileName());
    return TRUE;
}

void TZorvaneDialog::OnContextMenu(CWnd* window, CPoint screen)
{
    ULONG32* map = GetWhatsThisMap();
    if (map == nullptr) {
        // The control's own menu, if it has one.
        CDialog::OnContextMenu(window, screen);
        return;
    }
    DlgShowControlHelp(system, map, window != nullptr ? window->GetDlgCtrlID() : 0, GetHelpfileName());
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
        // The pop in the destructor names no module, so nested subsystem dialogs must be destroyed
        // in the reverse order of their construction.
        platform::PushResourceModule(module);
        switched = 1;
    }
}

TSubSystemDialog::~TSubSystemDialog()
{
    // The window goes first, so that whatever its destruction still loads comes from the module
    // popped below.
    DestroyWindow();
    if (switched)
        platform::PopResourceModule();
}

BOOL TSubSystemDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    // The base class centres only dialogs with a parent; this covers the top-level ones.
    if (IsTopLevel() && centre)
        CenterWindow();
    return TRUE;
}
