// The About box of every program: its icon, the product and file lines of the
// running program's version block, the two legal notices, the current user,
// and "Sys Info..." for the version information sheet. A short chime plays a
// moment after it opens (through an outside player, appframe/app/sound.h) and
// stops when it closes.
#pragma once

#include "appframe/app/sound.h"
#include "appframe/dialogs/dialogbase.h"
#include "appframe/sheets/versionsheet.h"
#include "platform/icon.h"

class TAboutDialog : public TZorvaneDialog {
public:
    enum {
        IdIcon = 100,
        IdProduct = 101,
        IdFile = 102,
        IdCopyright = 103,
        IdTrademarks = 104,
        IdSysInfo = 106,
        IdUser = 107
    };
    // The private message that starts the chime, and the timer it waits on.
    enum : UINT { MsgStartSound = WM_USER + 10 };
    enum : UINT { SoundTimer = 1 };
    // How long after opening the chime starts, in milliseconds.
    static constexpr int kSoundDelay = 250;

    // `tabs` 0 gives VERTAB_ABOUT; a null icon shows the application's.
    TAboutDialog(CWnd* parent, TSystem* system, int tabs = 0, HICON icon = nullptr);

    BOOL OnInitDialog() override;
    int GetVersionTabs() const { return versionTabs; }
    TSoundPlayer& GetSoundPlayer() { return sound; }

protected:
    void OnCmdAboutSystem();
    LRESULT OnMsgStartSournd(WPARAM, LPARAM);
    void OnTimer(UINT id);
    void BeforeDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowIcon();

    int versionTabs;
    HICON icon;
    TSoundPlayer sound;
};
