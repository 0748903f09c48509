// The wizard gallery over the test add-in (two wizards in "Gadgets", one in
// "Members"): no tabs without a runnable wizard, the categories as tabs, the
// description and OK following the focused wizard, the view mode shared by
// every tab and the next gallery, a wizard's Back keeping the gallery open
// where it was, and a canceled wizard's failure shown. One test writes the
// gallery to build/tests/wizgallery.png for a person to look at.
#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "appframe/views/wizgallery.h"
#include "kernel/addins.h"
#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

using TESTADDINANSWERSPROC = int (*)(int canRun, int run);

class WizGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        TPathname user;
        ASSERT_TRUE(SceGetUserDir(user, 1));
        ::chmod(user.Path(), 0700);
        module = std::string(user.Path()) + "/good.zwz";
        std::filesystem::copy_file(ZRVN_TEST_MODULE_DIR "/good.zwz", module);
        ::chmod(module.c_str(), 0700);
        // Held open, so that the answers set here are those of the module
        // that the add-in list loads.
        handle = dlopen(module.c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        answers = reinterpret_cast<TESTADDINANSWERSPROC>(dlsym(handle, "TestAddInAnswers"));
        ASSERT_NE(answers, nullptr);
        answers(1, 1);
        SelectTestModule();
    }
    // The galleries show the test module's wizards alone: the list that the
    // system loaded (with the modules of the system directory, the standard
    // wizards among them) is emptied and given the test module, after the
    // standard categories in their order.
    void SelectTestModule()
    {
        TZrvnAddInList* list = sys.System().GetAddInList(1);
        ASSERT_NE(list, nullptr) << sys.System().Status();
        list->Flush();
        for (const char* category : {"Objects", "Members", "Patterns"})
            list->AddCategoryName(category);
        ASSERT_EQ(list->LoadAddIn(module.c_str(), 1), 1) << list->Status();
    }
    void TearDown() override
    {
        AfxSetDialogHook(700, {});
        TZrvnAddInGallery::SetViewMode(LVM_LARGEICONS);
        sys.System().UnloadAddInList();
        if (handle != nullptr)
            dlclose(handle);
    }
    // Runs a gallery with `inside` acting from inside its loop.
    int Run(std::function<void(TZrvnAddInGallery&)> inside)
    {
        TZrvnAddInGallery gallery(nullptr, &sys.System(), &context);
        AfxSetDialogHook(700, [&](CDialog&) { inside(gallery); });
        return gallery.DoModal();
    }
    static TZrvnGalleryPage& Page(TZrvnAddInGallery& gallery)
    {
        return *dynamic_cast<TZrvnGalleryPage*>(gallery.GetActivePage());
    }
    static void Focus(TZrvnGalleryPage& page, int item)
    {
        page.GetList().SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static bool OKEnabled(TZrvnAddInGallery& gallery) { return gallery.GetDlgItem(IDOK)->IsWindowEnabled(); }

    TSystemFixture sys{"zrvn-wizgallery"};
    TUiAssetsModule assets;
    TTestAddInHost context{&sys.System()};
    std::string module;
    void* handle = nullptr;
    TESTADDINANSWERSPROC answers = nullptr;
};

TEST_F(WizGalleryTest, OnlyCategoriesWithARunnableWizardGetATab)
{
    answers(0, 1);
    {
        TZrvnAddInGallery gallery(nullptr, &sys.System(), &context);
        EXPECT_EQ(gallery.GetPageCount(), 0);
    }
    answers(1, 1);
    TZrvnAddInGallery gallery(nullptr, &sys.System(), &context);
    std::vector<std::string> tabs;
    for (int i = 0; i < gallery.GetPageCount(); ++i)
        tabs.push_back(gallery.GetPage(i)->GetCaption());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Members", "Gadgets"}));
}

TEST_F(WizGalleryTest, TheFocusedWizardIsDescribedAndEnablesOK)
{
    std::vector<std::string> names;
    std::string before, after;
    bool okBefore = true, okAfter = false;
    Run([&](TZrvnAddInGallery& gallery) {
        gallery.SetActivePage(1);
        TZrvnGalleryPage& page = Page(gallery);
        for (int i = 0; i < page.GetList().GetItemCount(); ++i)
            names.push_back(page.GetList().GetItemText(i, 0));
        before = page.GetDlgItemText(TZrvnGalleryPage::IdDescription);
        okBefore = OKEnabled(gallery);
        Focus(page, 1);
        after = page.GetDlgItemText(TZrvnGalleryPage::IdDescription);
        okAfter = OKEnabled(gallery);
        gallery.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(before, "");
    EXPECT_FALSE(okBefore);
    EXPECT_EQ(after, "A test wizard.");
    EXPECT_TRUE(okAfter);
}

TEST_F(WizGalleryTest, TheViewModeOfOneTabHoldsForEveryTabAndTheNextGallery)
{
    LISTVIEWMODE first = LVM_LARGEICONS, other = LVM_LARGEICONS, next = LVM_LARGEICONS;
    bool checked = false;
    QPixmap shot;
    Run([&](TZrvnAddInGallery& gallery) {
        first = Page(gallery).GetList().GetViewMode();
        ASSERT_TRUE(Page(gallery).GetViewBar().PressButton(ID_VIEW_DETAILS));
        gallery.SetActivePage(1);
        other = Page(gallery).GetList().GetViewMode();
        checked = Page(gallery).GetViewBar().IsButtonChecked(ID_VIEW_DETAILS);
        Focus(Page(gallery), 0);
        shot = AfxWidgetOf(&gallery)->window()->grab();
        gallery.PressButton(PSBTN_CANCEL);
    });
    Run([&](TZrvnAddInGallery& gallery) {
        next = Page(gallery).GetList().GetViewMode();
        gallery.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(first, LVM_LARGEICONS);
    EXPECT_EQ(other, LVM_REPORT);
    EXPECT_TRUE(checked);
    EXPECT_EQ(next, LVM_REPORT);
    EXPECT_TRUE(shot.save(QString(ZRVN_TEST_BIN_DIR) + "/wizgallery.png"));
}

TEST_F(WizGalleryTest, AWizardsBackLeavesTheGalleryOpenWhereItWas)
{
    answers(1, ID_WIZBACK);
    bool openAfterBack = false;
    QPoint placeAfterBack;
    int runs = 0;
    int result = Run([&](TZrvnAddInGallery& gallery) {
        QWidget* window = AfxWidgetOf(&gallery)->window();
        window->move(50, 60);
        Focus(Page(gallery), 0);
        gallery.PressButton(PSBTN_OK);
        openAfterBack = gallery.IsModalRunning();
        placeAfterBack = window->pos();
        runs = answers(1, 7);
        gallery.PressButton(PSBTN_OK);
    });
    EXPECT_TRUE(openAfterBack);
    EXPECT_EQ(placeAfterBack, QPoint(50, 60));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(sys.Dialog().Count(), 0);
}

TEST_F(WizGalleryTest, ACanceledWizardsFailureIsShown)
{
    answers(1, IDCANCEL);
    context.Status().Fail(ESP_FILE_NOT_FOUND, "wizard.dx");
    int result = Run([&](TZrvnAddInGallery& gallery) {
        Focus(Page(gallery), 0);
        gallery.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Messages()[0].kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_FILE_NOT_FOUND);
}

// Modules whose wizards throw from CanRun, GetDescription and Run beside the
// good one: each is named once, when it throws, and its wizard leaves the
// gallery, which stays open and runs the good wizard; the next gallery
// leaves them out without a word.
TEST_F(WizGalleryTest, AModuleThatThrowsIsNamedOnceAndLeftOutWhileTheGalleryRunsOn)
{
    TPathname user;
    ASSERT_TRUE(SceGetUserDir(user, 0));
    TZrvnAddInList* list = sys.System().GetAddInList(0);
    // The module whose CanRun throws comes first, so that the gallery asks
    // it before it finds the good wizard of the category.
    list->Flush();
    for (const char* category : {"Objects", "Members", "Patterns"})
        list->AddCategoryName(category);
    std::map<std::string, std::string> modules;
    for (const char* call : {"CanRun", "", "GetDescription", "Run"}) {
        if (*call == '\0') {
            ASSERT_EQ(list->LoadAddIn(module.c_str(), 1), 1) << list->Status();
            continue;
        }
        modules[call] = std::string(user.Path()) + "/bad_" + call + ".zwz";
        std::filesystem::copy_file(std::string(ZRVN_TEST_MODULE_DIR) + "/bad_" + call + ".zwz", modules[call]);
        ::chmod(modules[call].c_str(), 0700);
        ASSERT_EQ(list->LoadAddIn(modules[call].c_str(), 1), 1) << list->Status();
    }
    auto names = [](TZrvnGalleryPage& page) {
        std::vector<std::string> items;
        for (int i = 0; i < page.GetList().GetItemCount(); ++i)
            items.push_back(std::string(page.GetList().GetItemText(i, 0)) + "@" +
                            std::filesystem::path(page.GetList().GetItemText(i, 1)).filename().string());
        return items;
    };
    auto focusOn = [](TZrvnGalleryPage& page, const std::string& module) {
        for (int i = 0; i < page.GetList().GetItemCount(); ++i)
            if (std::string(page.GetList().GetItemText(i, 1)) == module) {
                Focus(page, i);
                return true;
            }
        return false;
    };
    std::vector<std::string> first, afterDescription, afterRun;
    bool openAfterRun = false;
    int result = Run([&](TZrvnAddInGallery& gallery) {
        TZrvnGalleryPage& page = Page(gallery);
        first = names(page);
        ASSERT_TRUE(focusOn(page, modules["GetDescription"]));
        afterDescription = names(page);
        ASSERT_TRUE(focusOn(page, modules["Run"]));
        gallery.PressButton(PSBTN_OK);
        openAfterRun = gallery.IsModalRunning();
        afterRun = names(page);
        Focus(page, 0);
        gallery.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(first, (std::vector<std::string>{"Alpha@good.zwz", "Bad@bad_GetDescription.zwz", "Bad@bad_Run.zwz"}))
        << "the module whose CanRun threw has no wizard in the gallery";
    EXPECT_EQ(afterDescription, (std::vector<std::string>{"Alpha@good.zwz", "Bad@bad_Run.zwz"}));
    EXPECT_TRUE(openAfterRun);
    EXPECT_EQ(afterRun, (std::vector<std::string>{"Alpha@good.zwz"}));
    EXPECT_EQ(result, 1) << "the good wizard ran";
    ASSERT_EQ(sys.Dialog().Count(), 3);
    const char* const order[] = {"CanRun", "GetDescription", "Run"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        const auto& message = sys.Dialog().Messages()[static_cast<std::size_t>(i)];
        EXPECT_EQ(message.kind, TScriptedDialog::Error);
        EXPECT_EQ(message.status, ESP_SUBSYSTEM_DENIED);
        EXPECT_EQ(message.location, modules[order[i]]);
        EXPECT_EQ(message.diagnostic, std::string("The add-in module threw from ") + order[i] + ": " + order[i]);
    }

    sys.Dialog().Clear();
    std::vector<std::string> next;
    Run([&](TZrvnAddInGallery& gallery) {
        next = names(Page(gallery));
        gallery.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(next, (std::vector<std::string>{"Alpha@good.zwz"}));
    EXPECT_EQ(sys.Dialog().Count(), 0) << "a refused module is named once";
}

}  // namespace
