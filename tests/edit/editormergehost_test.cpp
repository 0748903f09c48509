// A wizard's output merged into a real class window of the composer's frame,
// offscreen, over a real SQLite repository holding the sample class Point:
// the host context runs a template that adds a member function; the new
// node is new in the tree, the window carries the modified mark and the
// merged function is selected, the repository is unchanged until the
// window is saved. A class open read-only is refused and left as it was.
#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "composer/addincontext.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "daorepo/daodatabase.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "edit/editormergehost.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

class EditorMergeHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TEditorFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        frame->ShowWindow(SW_SHOW);
        TZorvaneDatabase* db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        sys.Dialog().Clear();
        std::filesystem::create_directories(sys.At("templates"));
        std::filesystem::create_directories(sys.At("tmp"));
        wizardPath.Set(sys.At("templates"));
        tmp.Set(sys.At("tmp"));
        std::ofstream(sys.At("templates") + "/area.dxt")
            << "+Class:\"*\",Update,Create\n+Function:0\n+Access:Public\n+ReturnType:\"double\"\n"
               "+Name:\"$(Fn)\"\n+Const:Yes\n+EndFunction\n+EndClass\n";
    }
    void TearDown() override
    {
        context.reset();
        host.reset();
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
    }
    void MakeContext()
    {
        host = std::make_unique<TEditorFrameMergeHost>(frame);
        context = std::make_unique<TEditorAddInContext>(host.get(), frame, &sys.System());
        context->AddValue("Fn", "Area");
    }
    std::string Repository() const { return sys.At("repo") + "/Zorvane.db"; }
    std::string AreaRows() const
    {
        return Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member WHERE cid=1 AND szName='Area';");
    }
    TAbsClassProperty* AreaNode(TClassTreeWindow* window)
    {
        for (TAbsClassProperty* category : window->GetRoot()->Children())
            if (category->GetTypeId() == NODETYPE_MEMBER_FUNCTIONS)
                for (TAbsClassProperty* function : category->Children())
                    if (std::string(function->GetValue().c_str()).find("Area(") == 0)
                        return function;
        return nullptr;
    }

    TSystemFixture sys{"zrvn-mergehost"};
    TUiAssetsModule assets;
    TClassComposerApp app;
    TEditorFrame* frame = nullptr;
    TEnvOverride wizardPath{"ZRVNWIZ"};
    TEnvOverride tmp{"TMP"};
    std::unique_ptr<TEditorFrameMergeHost> host;
    std::unique_ptr<TEditorAddInContext> context;
};

TEST_F(EditorMergeHostTest, AMergedFunctionIsNewAndStoredOnlyBySave)
{
    TClassTreeWindow* window = frame->OpenClassWindow("Point@1");
    ASSERT_NE(window, nullptr);
    MakeContext();
    EXPECT_EQ(context->CanUpdateClass(), 1);
    ASSERT_TRUE(context->RunGenerator("area.dxt", nullptr)) << EspFailure(*context);

    TAbsClassProperty* area = AreaNode(window);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOwnStatus(), NODE_NEW);
    EXPECT_EQ(window->GetFocusedNode(), area) << "the merged function is selected";
    const std::string title = window->GetWindowText();
    EXPECT_EQ(title.substr(title.size() - 2), " *");
    EXPECT_EQ(AreaRows(), "0") << "the repository waits for the save";
    EXPECT_TRUE(std::filesystem::is_empty(sys.At("tmp")));

    ASSERT_TRUE(window->Save()) << EspFailure(*window->GetRoot());
    EXPECT_EQ(AreaRows(), "1");
}

TEST_F(EditorMergeHostTest, AReadOnlyWindowRefusesTheMerge)
{
    TClassTreeWindow* window = frame->OpenClassWindow("-Point@1");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsReadOnly());
    MakeContext();
    EXPECT_EQ(context->CanUpdateClass(), 0);
    EXPECT_FALSE(context->RunGenerator("area.dxt", nullptr));
    EXPECT_EQ(context->Status(), ESP_READ_ONLY_LOCKED);
    EXPECT_EQ(AreaNode(window), nullptr);
    EXPECT_EQ(window->GetRoot()->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(AreaRows(), "0");
}

}  // namespace
