// Shows the class foundry's frame with two project windows side by side, one
// in the details view and one in the large-icons view, for a screenshot: the
// repository is made in a scratch folder with the sample classes and a few
// more in every lock state, and the program prints "ready" once the frame is
// exposed; it closes when its standard input reaches its end
// (scripts/screenshot.sh takes the picture in between).
#include <cstdio>
#include <string>

#include <QApplication>
#include <QWidget>

#include "appframe/app/appmodule.h"
#include "appframe/app/firstrepository.h"
#include "foundry/foundryframe.h"
#include "foundry/projectwindow.h"
#include "kernel/esp.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/qt/show_until_input_ends.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

class TDemoApp : public TZorvaneApp {
public:
    TDemoApp() { m_pszAppName = "Zorvane Class Foundry"; }
    int CreateMainWindow() override { return 1; }
};

struct TDemoClass {
    ULONG32 cid;
    const char* name;
    LOCKSTATE lock;
    const char* keywords;
};

const TDemoClass kClasses[] = {
    {101, "Shape", LOCK_NONE, "geometry;base"},
    {102, "geo::Circle", LOCK_LOCKED, "geometry"},
    {103, "geo::Polygon", LOCK_EXCLUSIVE, "geometry"},
    {104, "ui::Canvas", LOCK_HOLD, "drawing"},
    {105, "ui::Palette", LOCK_NONE, "drawing;colour"},
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TSystemFixture sys("zrvn-foundrydemo");
    TUiAssetsModule assets;
    if (!sys.Ready() || !assets.Module()) {
        std::fprintf(stderr, "foundry_demo: %s\n", sys.Why().c_str());
        return 1;
    }
    TDemoApp app;
    app.UseSystem(&sys.System());
    app.InstallRecentFileList(CreateRecentProjectList());
    if (!sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"))
        return 1;
    auto* frame = new TFoundryFrame(&app);
    if (!frame->CreateFrame())
        return 1;
    app.m_pMainWnd = frame;
    AfxWidgetOf(frame)->resize(1000, 700);
    frame->ShowWindow(SW_SHOW);
    ESP failure;
    TZorvaneDatabase* database = frame->GetDatabase(1);
    if (database == nullptr || !ImportSampleClasses(sys.System(), *database, failure))
        return 1;
    for (const TDemoClass& c : kClasses) {
        TClassBuilder cls(c.cid, c.name);
        cls.Class().Lock(c.lock);
        if (c.lock != LOCK_NONE)
            std::snprintf(cls.Class().szLockOwner, TClassRecord::UserSize, "%s", "ann");
        std::snprintf(cls.Class().szKeywords, sizeof cls.Class().szKeywords, "%s", c.keywords);
        cls.Class().tsModifyTime = 1700000000 + static_cast<LONG32>(c.cid) * 3600;
        if (!cls.Store(*database))
            return 1;
    }
    const std::string details = sys.At("Shapes.zpj");
    const std::string icons = sys.At("Drawing.zpj");
    frame->Open(details.c_str(), nullptr);
    frame->Open(icons.c_str(), nullptr);
    TProjectWindow* first = frame->FindProjectWindow(details.c_str());
    TProjectWindow* second = frame->FindProjectWindow(icons.c_str());
    if (first == nullptr || second == nullptr)
        return 1;
    for (const TDemoClass& c : kClasses) {
        const std::string ref = "@" + std::to_string(c.cid);
        first->AddClass(ref.c_str());
        second->AddClass(ref.c_str());
    }
    first->AddClass("@1");
    first->GetList().SelectItem(0, 1);
    first->GetList().SelectItem(2, 1);
    second->GetList().SetViewMode(LVM_LARGEICONS);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT, 0);
    ShowUntilInputEnds(AfxWidgetOf(frame));
    delete AfxWidgetOf(frame);
    app.FreeStandardToolbox();
    app.UseSystem(nullptr);
    return 0;
}
