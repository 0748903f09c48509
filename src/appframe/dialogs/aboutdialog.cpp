#include "appframe/dialogs/aboutdialog.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "kernel/system.h"
#include "kernel/versioninfo.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr int kAboutDialog = 105;
constexpr const char* kAboutSound = "IDSND_AboutBox";

// "first second", or the one that is not empty.
String JoinValues(const char* first, const char* second)
{
    String line = first;
    if (*first != '\0' && *second != '\0')
        line << " ";
    line << second;
    return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(TAboutDialog, TZorvaneDialog)
ON_COMMAND(TAboutDialog::IdSysInfo, OnCmdAboutSystem)
ON_MESSAGE(TAboutDialog::MsgStartSound, OnMsgStartSournd)
END_MESSAGE_MAP()

TAboutDialog::TAboutDialog(CWnd* parent, TSystem* system, int tabs, HICON icon)
    : TZorvaneDialog(parent, system, kAboutDialog), versionTabs(tabs != 0 ? tabs : VERTAB_ABOUT), icon(icon)
{}

BOOL TAboutDialog::OnInitDialog()
{
    TZorvaneDialog::OnInitDialog();
    PostMessage(MsgStartSound);
    TVersionInfo info;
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
    CWnd* control = GetDlgItem(IdIcon);
    auto* label = control != nullptr ? qobject_cast<QLabel*>(AfxWidgetOf(control)) : nullptr;
    if (label == nullptr)
        return;
    QPixmap picture = icon != nullptr && !icon->argb.empty()
                          ? QPixmap::fromImage(ImageFromIcon(*icon))
                          : QApplication::windowIcon().pixmap(label->size().boundedTo(QSize(32, 32)));
    label->setPixmap(picture);
}

LRESULT TAboutDialog::OnMsgStartSournd(WPARAM, LPARAM)
{
    // The chime waits a moment so that the box is on the screen first; the
    // wait runs on the event loop, not in it.
    QPointer<QWidget> window = AfxWidgetOf(this);
    QTimer::singleShot(kSoundDelay, AfxWidgetOf(this), [this, window] {
        if (!window.isNull())
            sound.Play(nullptr, kAboutSound);
    });
    return 0;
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
