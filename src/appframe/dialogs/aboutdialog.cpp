/*
 * Fills the box from the running program's version block while it opens and leaves the chime for
 * later. The chime travels through the message loop: opening posts a private message, its handler
 * starts a timer, and the first tick plays the sound. A missing system, module or icon control
 * costs the box only the part that depends on it.
 */
#include "appframe/dialogs/aboutdialog.h"

#include "appframe/app/appmodule.h"
#include "kernel/system.h"
#include "kernel/versioninfo.h"
#include "ui/statictext.h"

namespace {

constexpr int kAboutDialog = 105;
constexpr const char* kAboutSound = "IDSND_AboutBox";

// "first second", or the one that is not empty.
String JoinValues(const char* first, const char* second)
{
    String line = first;
    // The blank goes in only between two values: "Editor" and "" give "Editor", with no blank at
    // its end.
    if (*first != '\0' && *second != '\0')
        line << " ";
    line << second;
    return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(TAboutDialog, TZorvaneDialog)
ON_COMMAND(TAboutDialog::IdSysInfo, OnCmdAboutSystem)
ON_MESSAGE(TAboutDialog::MsgStartSound, OnMsgStartSournd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TAboutDialog::TAboutDialog(CWnd* parent, TSystem* system, int tabs, HICON icon)
    : TZorvaneDialog(parent, system, kAboutDialog), versionTabs(tabs != 0 ? tabs : VERTAB_ABOUT), icon(icon)
{}

BOOL TAboutDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    // Posted rather than sent, so the handler runs from the message loop after this method has
    // returned.
    PostMessage(MsgStartSound);
    TVersionInfo info;
    // A version block that cannot be read is reported, but the box opens all the same.
    if (!info.Open(RunningProgramFile().c_str()) && GetSystem() != nullptr)
        GetSystem()->InfoMsg(info);
    ShowIcon();
    SetDlgItemText(IdProduct, JoinValues(info.GetString("ProductName"), info.GetString("ProductVersion")).c_str());
    SetDlgItemText(IdFile, JoinValues(info.GetString("FileDescription"), info.GetString("FileVersion")).c_str());
    SetDlgItemText(IdCopyright, info.GetString("LegalCopyright"));
    SetDlgItemText(IdTrademarks, info.GetString("LegalTrademarks"));
    SetDlgItemText(IdUser, GetSystem() != nullptr ? GetSystem()->GetCurrentUser().c_str() : "");
    return TRUE;
}

void TAboutDialog::ShowIcon()
{
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IdIcon));
    if (picture == nullptr)
        return;
    HICON shown = icon;
    // An icon without pixels counts as none, and the module's icon takes its place.
    if (shown == nullptr || shown->argb.empty()) {
        TZorvaneModule* module = TZorvaneModule::GetZorvaneApp();
        shown = module != nullptr ? module->GetAppIcon() : nullptr;
    }
    picture->SetIcon(shown);
}

LRESULT TAboutDialog::OnMsgStartSournd(WPARAM, LPARAM)
{
    // The chime waits a moment so that the box is on the screen first; the
    // wait runs on the event loop, not in it, and ends with the box.
    SetTimer(SoundTimer, kSoundDelay);
    return 0;
}

void TAboutDialog::OnTimer(UINT id)
{
    if (id != SoundTimer) {
        TZorvaneDialog::OnTimer(id);
        return;
    }
    // A timer repeats until it is killed, and the chime is to play once.
    KillTimer(SoundTimer);
    sound.Play(nullptr, kAboutSound);
}

void TAboutDialog::OnCmdAboutSystem()
{
    TVersionInfoPropertySheet sheet(this, GetSystem(), versionTabs);
    sheet.DoModal();
}

void TAboutDialog::BeforeDestroy()
{
    sound.Stop();
    TZorvaneDialog::BeforeDestroy();
}
