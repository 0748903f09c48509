// Shows the configuration dialog of zrvncfg (argument 303) or its alias list
// (argument 300) over scratch profiles with one private and one shared
// alias, for a screenshot: prints "ready" once the dialog is shown and
// exposed, and closes it when its standard input reaches its end
// (scripts/screenshot.sh takes the picture in between).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include "cfg/aliasdialogs.h"
#include "cfg/dbconfigdlg.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/show_until_input_ends.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// Announces the dialog once its window is exposed, then keeps it open
// until standard input ends.
void ShowUntilInputEnds(CDialog& dialog)
{
    ::ShowUntilInputEnds(AfxWidgetOf(&dialog));
    dialog.EndDialog(IDCANCEL);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CWinApp app("Zorvane Database Configuration Utility");
    bool list = argc > 1 && std::strcmp(argv[1], "300") == 0;
    TSystemFixture sys("zrvn-cfgdemo");
    TUiAssetsModule assets;
    if (!sys.Ready() || !assets.Module()) {
        std::fprintf(stderr, "cfg_demo: %s\n", sys.Why().c_str());
        return 1;
    }
    std::string privateFile = sys.System().GetUserProfile(0)->ProfilePath(1).c_str();
    std::string sharedFile = sys.At("shared/zrvnsys.ini");
    TIniFile(privateFile.c_str()).WriteString("Database Alias", "Main", "/srv/zorvane/main,work,\"My classes\"");
    WriteText(sharedFile, "[Database Alias]\nTeam=/srv/zorvane/team,/srv/zorvane/vcs,\"The team's classes\"\n");
    TProfile user(privateFile.c_str());
    user.SetMap(sys.System().GetProfileMap());
    user.WriteString(TSystem::ItemActiveAlias, "Team");

    TDbConfigDialog dialog(
        nullptr, &sys.System(), std::make_unique<TDbAliasList>(privateFile.c_str(), sharedFile.c_str()));
    AfxSetDialogHook(TDbConfigDialog::IDD, [list, &dialog](CDialog&) {
        if (!list)
            return ShowUntilInputEnds(dialog);
        AfxSetDialogHook(TDbAliasListDialog::IDD, [](CDialog& aliases) {
            auto& shown = static_cast<TDbAliasListDialog&>(aliases);
            ShowUntilInputEnds(shown);
        });
        dialog.SendMessage(WM_COMMAND, TDbConfigDialog::IdDatabases);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    return 0;
}
