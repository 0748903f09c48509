// The standard add-in and wizard over a module built with the tests
// (tests/modules/stdwizard.cpp): the add-in list reads two of its three
// slots with names, categories and icons from the module's own tables, the
// text getters' size convention and defaults, icon index handles, and a run
// against the test host: a wizard that cannot run cancels without a sheet,
// a finished sheet saves its variables before the generator runs, a
// failing generator turns Finish into cancel, and Back on the first page
// returns to the gallery.
#include "wizards/stdaddin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/addins.h"
#include "kernel/keystore.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "platform/icon.h"
#include "platform/uiids.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/propsheet.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

namespace fs = std::filesystem;

using TESTSTDADDINSETPROC = void (*)(LONG32 interval, int canRun);

enum { PageTemplate = 9400, IdName = 100, IdInline = 101 };

class StdWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        module = sys.At("modules/stdwizard.zwz");
        fs::create_directories(sys.At("modules"));
        ::chmod(sys.At("modules").c_str(), 0700);
        fs::copy_file(ZRVN_TEST_MODULE_DIR "/stdwizard.zwz", module);
        ::chmod(module.c_str(), 0700);
        // Held open, so that the settings made here are those of the module
        // that the add-in list loads.
        handle = dlopen(module.c_str(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        set = reinterpret_cast<TESTSTDADDINSETPROC>(dlsym(handle, "TestStdAddInSet"));
        auto get = reinterpret_cast<ZRVNADDINGETINTERFACEPROC>(dlsym(handle, ZRVN_ADDIN_GET_INTERFACE));
        ASSERT_NE(set, nullptr);
        ASSERT_NE(get, nullptr);
        set(-2, 1);
        ASSERT_EQ(get(&addIn), 1);
        ASSERT_NE(addIn, nullptr);
    }
    void TearDown() override
    {
        AfxSetDialogHook(PageTemplate, {});
        if (handle != nullptr)
            dlclose(handle);
    }

    CZrvnWizard* Wizard(int index) { return addIn->GetWizard(index); }
    std::string Name(CZrvnWizard* wizard, int (CZrvnWizard::*getter)(char*, int))
    {
        int size = (wizard->*getter)(nullptr, 0);
        std::string text(static_cast<std::size_t>(size), '\0');
        (wizard->*getter)(text.data(), size);
        text.resize(static_cast<std::size_t>(size - 1));
        return text;
    }
    std::string Saved(const char* value)
    {
        TUserKeyStore store;
        std::string text;
        std::string key = CZWizControlContext::FmtSubKey("stdwizard.zwz", "Empty Class");
        return store.GetValue(key.c_str(), text, value) ? text : "<none>";
    }
    // Runs the first wizard; inside its sheet the name is typed and Finish
    // pressed.
    int RunFinishing(const char* name)
    {
        AfxSetDialogHook(PageTemplate, [&](CDialog& dialog) {
            auto& sheet = static_cast<CPropertySheet&>(dialog);
            sheeted = true;
            AfxSetControlText(AfxWidgetOf(sheet.GetActivePage()->GetDlgItem(IdName)), name);
            sheet.PressButton(PSBTN_FINISH);
        });
        return Wizard(0)->Run(&host);
    }

    TSystemFixture sys{"zrvn-stdwizard"};
    TUiAssetsModule assets;
    TTestAddInHost host{&sys.System()};
    std::string module;
    void* handle = nullptr;
    TESTSTDADDINSETPROC set = nullptr;
    CZrvnAddIn* addIn = nullptr;
    bool sheeted = false;
};

TEST_F(StdWizardTest, TheAddInHasThreeSlotsOneOfThemNull)
{
    EXPECT_EQ(addIn->GetInactiveInterval(), -2);
    EXPECT_EQ(addIn->GetNumWizards(), 3);
    EXPECT_NE(Wizard(0), nullptr);
    EXPECT_EQ(Wizard(1), nullptr);
    EXPECT_NE(Wizard(2), nullptr);
    EXPECT_EQ(Wizard(3), nullptr);
    EXPECT_EQ(Wizard(-1), nullptr);
}

TEST_F(StdWizardTest, TextsComeFromTheModulesOwnTableByTheSizeConvention)
{
    CZrvnWizard* empty = Wizard(0);
    EXPECT_EQ(empty->GetName(nullptr, 0), 12);
    char buffer[5] = "xxxx";
    EXPECT_EQ(empty->GetName(buffer, 5), 12);
    EXPECT_STREQ(buffer, "Empt");
    EXPECT_EQ(Name(empty, &CZrvnWizard::GetName), "Empty Class");
    EXPECT_EQ(Name(empty, &CZrvnWizard::GetCategory), "Objects");
    EXPECT_EQ(Name(empty, &CZrvnWizard::GetDescription), "Makes a new, empty class.");
    EXPECT_STREQ(empty->GetDXTemplate(), "empty.dx");

    CZrvnWizard* custom = Wizard(2);
    EXPECT_EQ(Name(custom, &CZrvnWizard::GetName), "Custom Zorvane Wizard");
    EXPECT_EQ(Name(custom, &CZrvnWizard::GetCategory), "Custom");
    EXPECT_EQ(Name(custom, &CZrvnWizard::GetDescription),
        "Custom (user-defined) Zorvane Wizard.  No specific description provided.");
    EXPECT_STREQ(custom->GetDXTemplate(), "");
    EXPECT_EQ(custom->GetImageIcon(1), nullptr);
    EXPECT_EQ(custom->GetSplashBitmap(), nullptr);
}

TEST_F(StdWizardTest, IconIndexHandlesRoundTrip)
{
    CZrvnWizard* empty = Wizard(0);
    HICON handle = empty->MakeIconIndexHandle(145);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(handle), 0x80000091u);
    EXPECT_TRUE(empty->IsIconIndexHandle(handle));
    EXPECT_EQ(empty->GetIconIndex(handle), 145u);
    EXPECT_EQ(empty->GetImageIcon(1), handle);
    EXPECT_EQ(empty->GetImageIcon(0), nullptr);
    EXPECT_FALSE(empty->IsIconIndexHandle(reinterpret_cast<HICON>(std::uintptr_t{145})));
    EXPECT_FALSE(empty->IsIconIndexHandle(reinterpret_cast<HICON>(std::uintptr_t{0x80010091u})));
}

TEST_F(StdWizardTest, TheListShowsTwoWizardsWithTheirIconFromTheModule)
{
    TZrvnAddInList list;
    ASSERT_TRUE(list.AllowDirectory(sys.At("modules").c_str()));
    ASSERT_EQ(list.LoadAddIn(module.c_str(), 0), 1) << list.Status() << " " << list.DiagMsg();
    ASSERT_EQ(list.GetNumWizards(), 2);
    EXPECT_STREQ(list.GetWizardInfo(0)->GetName(), "Empty Class");
    EXPECT_STREQ(list.GetCategoryName(list.GetWizardInfo(0)->GetCategoryIndex()), "Objects");
    EXPECT_STREQ(list.GetWizardInfo(1)->GetName(), "Custom Zorvane Wizard");
    EXPECT_STREQ(list.GetCategoryName(list.GetWizardInfo(1)->GetCategoryIndex()), "Custom");
    // Icon 145 of the module serves as both images, copied by the host.
    int image = list.GetWizardInfo(0)->GetImageIndex();
    for (int large : {1, 0}) {
        HICON icon = list.GetImageIcon(image, large);
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->argb.empty());
        EXPECT_EQ(icon->argb[0], 145u);
    }
    list.Flush();
}

TEST_F(StdWizardTest, AWizardThatCannotRunCancelsWithoutASheet)
{
    set(-2, 0);
    AfxSetDialogHook(PageTemplate, [&](CDialog& dialog) {
        sheeted = true;
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Wizard(0)->Run(&host), IDCANCEL);
    EXPECT_FALSE(sheeted);
    EXPECT_TRUE(host.generatorRuns.empty());
}

TEST_F(StdWizardTest, FinishSavesTheVariablesAndAFailingGeneratorCancels)
{
    host.failGenerator = 1;
    EXPECT_EQ(RunFinishing("Shape"), IDCANCEL);
    EXPECT_TRUE(sheeted);
    EXPECT_EQ(host.generatorRuns, std::vector<std::string>{"empty.dx"});
    EXPECT_EQ(Saved("Name"), "Shape");
    EXPECT_EQ(Saved("Inline"), "1");
    EXPECT_TRUE(host.Status().Error());
}

TEST_F(StdWizardTest, FinishRunsTheGeneratorWithTheTemplate)
{
    std::string path = sys.At("empty.dx");
    std::ofstream(path) << "class $(Name) inline=$(Inline)\n";
    ASSERT_TRUE(sys.System().GetUserProfile(0)->WriteString("Templates", "empty.dx", path.c_str()));
    sys.System().UnloadTemplateCache();
    EXPECT_EQ(RunFinishing("Circle"), static_cast<int>(ID_WIZFINISH)) << host.Status().DiagMsg();
    EXPECT_EQ(host.lastGenerated, "class Circle inline=1\n");

    // The next run starts with the saved name.
    sheeted = false;
    std::string shown;
    AfxSetDialogHook(PageTemplate, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        shown = sheet.GetActivePage()->GetDlgItemText(IdName);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(Wizard(0)->Run(&host), IDCANCEL);
    EXPECT_EQ(shown, "Circle");
}

// Back on the first page returns to the gallery: the sheet ends with
// ID_WIZBACK without checking the blank required name, nothing is saved and
// nothing generated.
TEST_F(StdWizardTest, BackOnTheFirstPageEndsWithoutValidatingOrSaving)
{
    AfxSetDialogHook(PageTemplate, [&](CDialog& dialog) {
        auto& sheet = static_cast<CPropertySheet&>(dialog);
        sheeted = true;
        AfxSetControlText(AfxWidgetOf(sheet.GetActivePage()->GetDlgItem(IdName)), "");
        sheet.PressButton(PSBTN_BACK);
    });
    EXPECT_EQ(Wizard(0)->Run(&host), static_cast<int>(ID_WIZBACK));
    EXPECT_TRUE(sheeted);
    EXPECT_TRUE(host.generatorRuns.empty());
    EXPECT_EQ(Saved("Name"), "<none>");
    EXPECT_FALSE(host.Status().Error());
}

struct TUnloadCase {
    LONG32 interval;  // what the add-in answers
    LONG32 idle;      // seconds after the release that still keep it; -1: never unloaded
};

TEST_F(StdWizardTest, AnIdleModuleUnloadsAfterItsIntervalAndNeverForZeroOrMinusOne)
{
    const TUnloadCase cases[] = {{-2, 5}, {3, 3}, {0, -1}, {-1, -1}};
    for (const TUnloadCase& c : cases) {
        set(c.interval, 1);
        LONG32 now = 1000;
        TZrvnAddInList list;
        list.SetClock([&now] { return now; });
        ASSERT_TRUE(list.AllowDirectory(sys.At("modules").c_str()));
        ASSERT_EQ(list.LoadAddIn(module.c_str(), 1), 1) << list.DiagMsg();
        TZrvnAddIn* loaded = list.GetAddIn(0);
        ASSERT_NE(list.GetWizardInterface(0), nullptr);
        ASSERT_EQ(list.ReleaseWizardInterface(0), 1);
        ASSERT_TRUE(loaded->IsLoaded()) << c.interval;
        // Each add-in is checked on its own here: the list's own checks run
        // at most every 5 seconds.
        now += c.idle < 0 ? 1000000 : c.idle;
        loaded->OnIdleTime();
        EXPECT_TRUE(loaded->IsLoaded()) << c.interval;
        now += 1;
        loaded->OnIdleTime();
        EXPECT_EQ(loaded->IsLoaded(), c.idle < 0 ? 1 : 0) << c.interval;
        list.Flush();
    }
}

}  // namespace
