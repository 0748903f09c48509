// A wizard's output merged into a real class window of the composer's frame,
// offscreen, over a real SQLite repository holding the sample class Point:
// the host context runs a template that adds a member function; the new
// node is new in the tree, the window carries the modified mark and the
// merged function is selected, the repository is unchanged until the
// window is saved. A class open read-only is refused and left as it was.
// The frame's Wizard Gallery and New Class commands run the test add-in
// module from the gallery's own dialog: its wizard inserts a member function
// into the class window through the frame's host context; under New Class it
// may not insert.
#include <dlfcn.h>
#include <sys/stat.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "appframe/views/wizgallery.h"
#include "composer/addincontext.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/pageids.h"
#include "daorepo/daodatabase.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "edit/editormergehost.h"
#include "kernel/addins.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "support/appframe/sheet_driver.h"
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

// The gallery's commands with the test add-in module as the only wizards:
// "Alpha" on the "Members" tab, its Run setting Fn and running area.dxt.
class GalleryCommandTest : public EditorMergeHostTest {
protected:
    using AnswersProc = int (*)(int canRun, int run);
    using GenerateProc = void (*)(const char* dxTemplate, const char* name, const char* value);
    using CanUpdateProc = int (*)();

    void SetUp() override
    {
        EditorMergeHostTest::SetUp();
        if (HasFatalFailure())
            return;
        TPathname user;
        ASSERT_TRUE(SceGetUserDir(user, 1));
        module = std::string(user.Path()) + "/good.zwz";
        std::filesystem::copy_file(ZRVN_TEST_MODULE_DIR "/good.zwz", module);
        ::chmod(module.c_str(), 0700);
        // Held open, so that what is set here is set in the module that the
        // add-in list loads.
        handle = dlopen(module.c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        answers = reinterpret_cast<AnswersProc>(dlsym(handle, "TestAddInAnswers"));
        generate = reinterpret_cast<GenerateProc>(dlsym(handle, "TestAddInGenerate"));
        canUpdate = reinterpret_cast<CanUpdateProc>(dlsym(handle, "TestAddInCanUpdate"));
        ASSERT_TRUE(answers != nullptr && generate != nullptr && canUpdate != nullptr);
        answers(1, 1);
        generate("area.dxt", "Fn", "Area");
        TZrvnAddInList* list = sys.System().GetAddInList(1);
        ASSERT_NE(list, nullptr) << sys.System().Status();
        list->Flush();
        for (const char* category : {"Objects", "Members", "Patterns"})
            list->AddCategoryName(category);
        ASSERT_EQ(list->LoadAddIn(module.c_str(), 1), 1) << list->Status();
        // In the gallery: the "Members" tab, its first wizard, OK.
        // The gallery runs the hook of its pages' dialog from its own loop.
        AfxSetDialogHook(700, [this](CDialog& dialog) {
            auto* gallery = dynamic_cast<TZrvnAddInGallery*>(&dialog);
            if (gallery == nullptr || galleries > 0)
                return;
            ++galleries;
            auto* page = dynamic_cast<TZrvnGalleryPage*>(gallery->GetActivePage());
            if (page == nullptr)
                return;
            caption = page->GetCaption();
            page->GetList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            wizard = page->GetList().GetItemText(0, 0);
            gallery->PressButton(PSBTN_OK);
        });
    }
    void TearDown() override
    {
        AfxSetDialogHook(700, {});
        EditorMergeHostTest::TearDown();
        sys.System().UnloadAddInList();
        if (handle != nullptr)
            dlclose(handle);
    }
    // The runs so far (what the wizards answer is set back to run and OK).
    int Runs() const { return answers(1, 1); }

    std::string module;
    void* handle = nullptr;
    AnswersProc answers = nullptr;
    GenerateProc generate = nullptr;
    CanUpdateProc canUpdate = nullptr;
    int galleries = 0;
    std::string caption;
    std::string wizard;
};

TEST_F(GalleryCommandTest, WizardGalleryInsertsAMemberFunctionIntoTheClassWindow)
{
    TClassTreeWindow* window = frame->OpenClassWindow("Point@1");
    ASSERT_NE(window, nullptr);
    const std::string before = Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member;");

    frame->SendMessage(WM_COMMAND, ID_VIEW_WIZARD_GALLERY, 0);

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(caption, "Members");
    EXPECT_EQ(wizard, "Alpha");
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(canUpdate(), 1) << "the Wizard Gallery may insert into the writable class";
    ASSERT_EQ(frame->GetClassWindows().size(), 1u) << "no new class window";
    TAbsClassProperty* area = AreaNode(window);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOwnStatus(), NODE_NEW);
    EXPECT_EQ(window->GetFocusedNode(), area);
    const std::string title = window->GetWindowText();
    EXPECT_EQ(title.substr(title.size() - 2), " *");
    EXPECT_EQ(AreaRows(), "0");
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Member;"), before) << "nothing stored before Save";
    EXPECT_EQ(sys.Dialog().Count(), 0);

    ASSERT_TRUE(window->Save()) << EspFailure(*window->GetRoot());
    EXPECT_EQ(AreaRows(), "1");
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT szReturnType FROM Member WHERE cid=1 AND szName='Area';"), "double");
}

TEST_F(GalleryCommandTest, UnderNewClassNoWizardMayInsertIntoTheCurrentClass)
{
    TClassTreeWindow* point = frame->OpenClassWindow("Point@1");
    ASSERT_NE(point, nullptr);
    generate(nullptr, nullptr, nullptr);

    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_CLASS, 0);

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(canUpdate(), 0) << "under New Class the current class takes no insert";
    EXPECT_EQ(AreaNode(point), nullptr);
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED);
}

// A wizard that answers 0 leaves the user a new, empty class: its window
// opens with the class's property sheet over it, as File New Class does
// without a wizard. The sheet is modal, so it is answered here: OK with a
// name keeps the window, a new class with no member and no row stored.
TEST_F(GalleryCommandTest, AWizardAnsweringZeroUnderNewClassGetsANewEmptyClassWindow)
{
    TClassTreeWindow* point = frame->OpenClassWindow("Point@1");
    ASSERT_NE(point, nullptr);
    generate(nullptr, nullptr, nullptr);
    answers(1, 0);
    const std::string classes = Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Class;");
    int sheets = 0;
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        ++sheets;
        Type(*sheet.GetActivePage(), 100, "Circle");
        PressOK(sheet);
        if (sheet.IsWindowVisible())
            PressCancel(sheet);
    });

    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_CLASS, 0);
    AfxSetDialogHook(IDD_PAGE_CLASS_GENERAL, {});

    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(sheets, 1) << "the new class's properties are asked for once";
    ASSERT_EQ(frame->GetClassWindows().size(), 2u) << "a new class window beside Point";
    TClassTreeWindow* created = frame->GetClassWindows().front();
    ASSERT_NE(created, point);
    EXPECT_FALSE(created->IsReadOnly());
    EXPECT_NE(std::string(created->GetWindowText().c_str()).find("Circle"), std::string::npos);
    EXPECT_EQ(created->GetClassId(), 0u) << "a class never saved";
    for (TAbsClassProperty* category : created->GetRoot()->Children()) {
        const auto type = category->GetTypeId();
        const bool members = type == NODETYPE_MEMBER_FUNCTIONS || type == NODETYPE_MEMBER_DATA_ITEMS;
        EXPECT_TRUE(!members || category->Children().empty()) << "the new class has no member";
    }
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED);
    EXPECT_EQ(Sqlite3Says(Repository(), "SELECT COUNT(*) FROM Class;"), classes) << "nothing stored before Save";
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

}  // namespace
