/*
 * Runs the add-in list, and a single add-in without a list, against real module files copied into
 * private folders. The fixture allows its folder, replaces the clock with a number and pushes a
 * resource module for the default icons; a test then loads modules and reads back add-ins,
 * wizards, categories, images and errors. Loading with a second argument of 1 unloads a module
 * once its wizards are read, so a later request for a wizard's interface loads the file again, and
 * some tests change the file or its folder in between. IsMapped asks the dynamic loader itself,
 * independently of what the list reports.
 */
#include "kernel/addins.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/resmodule.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuilt = ZRVN_TEST_MODULE_DIR;

// A private folder (mode 0700) to arrange modules in, removed afterwards.
class AddInFolder : public TScratchDir {
public:
    AddInFolder() : TScratchDir("zrvn-addins") {}
    // Copies a built module in under `name`.
    std::string Add(const char* module, const std::string& name, const std::string& sub = "")
    {
        std::string target = Path() + (sub.empty() ? "" : "/" + sub) + "/" + name;
        // Overwriting lets a test put another module under a path the list already knows.
        fs::copy_file(kBuilt + "/" + module, target, fs::copy_options::overwrite_existing);
        // copy_file also copies the mode, and a module with mode 0666 is refused at load, so the
        // copy gets a mode without write access for group and others.
        chmod(target.c_str(), 0755);
        return target;
    }
};

// True while the module file is mapped in the process.
bool IsMapped(const std::string& file)
{
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    // A successful probe adds a reference to the module; without this close the probe itself would
    // keep the module mapped, and later checks would still find it.
    dlclose(handle);
    return true;
}

// The first pixel identifies an icon, such as 60 for resource icon 60. A null or empty icon gives
// 0, a value no test expects.
std::uint32_t Pixel(HICON icon)
{
    return icon && !icon->argb.empty() ? icon->argb[0] : 0;
}

class AddInListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.Path().empty());
        list.SetClock([this] { return now; });
        ASSERT_TRUE(list.AllowDirectory(folder.Path().c_str()));
        // The default wizard icons come from the process's resource module.
        icons = platform::LoadLibrary((kBuilt + "/uiicons.so").c_str());
        ASSERT_NE(icons, nullptr);
        platform::PushResourceModule(icons);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the list gives up its add-ins before the resource module behind
        // the default icons is popped and freed.
        list.Flush();
        platform::PopResourceModule();
        platform::FreeLibrary(icons);
    }

    // Declared before the list, so that the list is destroyed first and the folder is removed only
    // after it.
    AddInFolder folder;
    TZrvnAddInList list;
    // In seconds. Starting above 0 keeps a release time of 1000 apart from the 0 that an add-in
    // reports while it is in use.
    LONG32 now = 1000;
    HINSTANCE icons = nullptr;
};

TEST_F(AddInListTest, NewListHasTheThreeCategoriesAndFlushLeavesNone)
{
    ASSERT_EQ(list.GetNumCategories(), 3);
    EXPECT_STREQ(list.GetCategoryName(0), "Objects");
    EXPECT_STREQ(list.GetCategoryName(1), "Members");
    EXPECT_STREQ(list.GetCategoryName(2), "Patterns");
    EXPECT_EQ(list.GetCategoryName(3), nullptr);
    EXPECT_EQ(list.AddCategoryName("members"), 3);  // case matters
    EXPECT_EQ(list.AddCategoryName("Members"), 1);
    list.Flush();
    EXPECT_EQ(list.GetNumCategories(), 0);
}

TEST_F(AddInListTest, FolderWithoutModulesLoadsNothing)
{
    EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);
    EXPECT_EQ(list.LoadAddInDir((folder.Path() + "/missing").c_str(), 1), 1);
    EXPECT_EQ(list.GetNumAddIns(), 0);
    EXPECT_FALSE(list.Error());
}

TEST_F(AddInListTest, LoadsGoodModulesSkippingHiddenFilesAndFolders)
{
    std::string good = folder.Add("good.zwz", "a_good.zwz");
    std::string never = folder.Add("never.zwz", "b_never.ZWZ");
    // Three entries that must not be listed: a name that starts with a dot, a folder that has the
    // module extension, and a good module under another extension.
    folder.Add("good.zwz", ".hidden.zwz");
    fs::create_directory(folder.Path() + "/sub.zwz");
    folder.Add("good.zwz", "notes.txt");

    ASSERT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1) << list.Status() << " " << list.DiagMsg();
    ASSERT_EQ(list.GetNumAddIns(), 2);
    EXPECT_EQ(std::string(list.GetAddIn(0)->GetName()), good);
    EXPECT_EQ(std::string(list.GetAddIn(1)->GetName()), never);
    EXPECT_EQ(list.GetAddIn(0)->GetInactiveInterval(), 5);  // -2 gives the default
    EXPECT_EQ(list.GetAddIn(1)->GetInactiveInterval(), -1);
    // freeLibrary: both were unloaded once their wizards were read.
    EXPECT_FALSE(list.GetAddIn(0)->IsLoaded());
    EXPECT_FALSE(IsMapped(good));

    // Wizards in load order; the null slot of the good module is skipped.
    ASSERT_EQ(list.GetNumWizards(), 4);
    const char* names[] = {"Alpha", "Beta", "Gamma", "Alpha"};
    // These are positions within the module, not within the list: Gamma is the list's wizard 2 but
    // the module's wizard 3, because the null slot 2 keeps its number. The count starts again at 0
    // for the second module.
    const int indices[] = {0, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        TZrvnWizardInfo* info = list.GetWizardInfo(i);
        EXPECT_STREQ(info->GetName(), names[i]);
        EXPECT_EQ(info->GetWizardIndex(), indices[i]);
    }
    EXPECT_EQ(list.GetWizardInfo(4), nullptr);
    EXPECT_EQ(list.GetWizardInfo(3)->GetAddIn(), list.GetAddIn(1));

    // "Members" is a default category; "Gadgets" is appended once and shared.
    ASSERT_EQ(list.GetNumCategories(), 4);
    EXPECT_STREQ(list.GetCategoryName(3), "Gadgets");
    EXPECT_EQ(list.GetWizardInfo(0)->GetCategoryIndex(), 1);
    EXPECT_EQ(list.GetWizardInfo(1)->GetCategoryIndex(), 3);
    EXPECT_EQ(list.GetWizardInfo(2)->GetCategoryIndex(), 3);
    EXPECT_EQ(list.GetWizardInfo(3)->GetCategoryIndex(), 3);
}

TEST_F(AddInListTest, IconsAreCopiedWithTheirFallbacks)
{
    std::string good = folder.Add("good.zwz", "good.zwz");
    ASSERT_EQ(list.LoadAddIn(good.c_str(), 1), 1);
    ASSERT_EQ(list.GetNumWizards(), 3);
    ASSERT_EQ(list.GetNumImages(), 3);

    // Index handles: icon resources 7 and 8 of the module itself, copied, so
    // they stay usable after the module was unloaded.
    int alpha = list.GetWizardInfo(0)->GetImageIndex();
    EXPECT_FALSE(IsMapped(good));
    EXPECT_EQ(Pixel(list.GetImageIcon(alpha, 1)), 7u);
    EXPECT_EQ(list.GetImageIcon(alpha, 1)->width, 2);
    EXPECT_EQ(Pixel(list.GetImageIcon(alpha, 0)), 8u);

    // No icons: the resource module's icons 60 (large) and 61 (small).
    int beta = list.GetWizardInfo(1)->GetImageIndex();
    EXPECT_EQ(Pixel(list.GetImageIcon(beta, 1)), 60u);
    EXPECT_EQ(Pixel(list.GetImageIcon(beta, 0)), 61u);

    // Only a small icon: it serves for both.
    int gamma = list.GetWizardInfo(2)->GetImageIndex();
    EXPECT_EQ(list.GetImageIcon(gamma, 1), list.GetImageIcon(gamma, 0));
    EXPECT_EQ(Pixel(list.GetImageIcon(gamma, 1)), 99u);

    EXPECT_EQ(list.GetImageIcon(3, 1), nullptr);
    EXPECT_EQ(list.GetImageIcon(-1, 0), nullptr);
}

TEST_F(AddInListTest, WizardsWithoutIconsShareOneDefaultPair)
{
    // Beta of the first module and Alpha of the second both have no icons:
    // one pair of the resource icons 60 and 61 serves both.
    ASSERT_EQ(list.LoadAddIn(folder.Add("good.zwz", "good.zwz").c_str(), 1), 1);
    ASSERT_EQ(list.LoadAddIn(folder.Add("never.zwz", "never.zwz").c_str(), 1), 1);
    ASSERT_EQ(list.GetNumWizards(), 4);
    EXPECT_EQ(list.GetNumImages(), 3);
    int beta = list.GetWizardInfo(1)->GetImageIndex();
    EXPECT_EQ(list.GetWizardInfo(3)->GetImageIndex(), beta);
    EXPECT_EQ(Pixel(list.GetImageIcon(beta, 1)), 60u);
    EXPECT_EQ(Pixel(list.GetImageIcon(beta, 0)), 61u);

    // After a flush the default pair is loaded afresh.
    list.Flush();
    ASSERT_EQ(list.LoadAddIn(folder.Add("never.zwz", "never2.zwz").c_str(), 1), 1);
    ASSERT_EQ(list.GetNumImages(), 1);
    EXPECT_EQ(Pixel(list.GetImageIcon(0, 1)), 60u);
    EXPECT_EQ(Pixel(list.GetImageIcon(0, 0)), 61u);
}

TEST_F(AddInListTest, AFailingModuleCostsOnlyItsOwnWizards)
{
    std::string good = folder.Add("good.zwz", "a_good.zwz");
    std::string deny = folder.Add("deny.zwz", "b_deny.zwz");
    std::string never = folder.Add("never.zwz", "c_never.zwz");

    // The result is 0 as soon as one module fails, although the two others are loaded and stay in
    // the list; a caller must not read 0 as nothing loaded.
    EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 0);
    ASSERT_EQ(list.GetNumAddIns(), 2);
    EXPECT_EQ(std::string(list.GetAddIn(0)->GetName()), good);
    EXPECT_EQ(std::string(list.GetAddIn(1)->GetName()), never) << "the module after the failing one is loaded";
    // With a single failure the error stays the module's own: the diagnostic is the entry's name
    // and the location is the module's path. With several, as in the next test, the location is
    // the folder and the diagnostic lists the modules.
    EXPECT_EQ(list.Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(list.DiagMsg(), "ZrvnAddInGetInterface");
    EXPECT_EQ(std::string(list.LocMsg()), deny);
    EXPECT_FALSE(IsMapped(deny));  // the failed add-in was deleted and freed
}

// Modules that throw from a call of the load, or hand out a null slot, are
// refused one by one: the list keeps the good module and the modules whose
// trouble only a later call shows, names every refused module once, and no
// refused module stays mapped.
TEST_F(AddInListTest, ModulesThatThrowOrHaveANullSlotAreRefusedAndNamedOnce)
{
    // The names select the module files, bad_GetName.zwz for example. These nine fail in a call
    // made while loading, or have the null slot, so they must not be listed.
    const char* const refusedAtLoad[] = {"ZrvnAddInGetInterface", "ZrvnAddInReleaseInterface", "GetInactiveInterval",
        "GetNumWizards", "GetWizard", "GetName", "GetCategory", "GetImageIcon", "nullslot"};
    const char* const laterCalls[] = {"CanRun", "GetDescription", "Run"};
    std::string good = folder.Add("good.zwz", "a_good.zwz");
    std::vector<std::string> refused;
    for (const char* call : refusedAtLoad)
        refused.push_back(folder.Add(("bad_" + std::string(call) + ".zwz").c_str(), "b_" + std::string(call) + ".zwz"));
    for (const char* call : laterCalls)
        folder.Add(("bad_" + std::string(call) + ".zwz").c_str(), "c_" + std::string(call) + ".zwz");

    EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 0);
    EXPECT_EQ(list.Status(), ESP_SUBSYSTEM_DENIED);
    const std::string diagnostic = list.DiagMsg() != nullptr ? list.DiagMsg() : "";
    for (const std::string& module : refused) {
        SCOPED_TRACE(module);
        const std::size_t at = diagnostic.find(module + ": ");
        EXPECT_NE(at, std::string::npos) << diagnostic;
        // Searching from one past the first hit finds a second mention if there is one. When the
        // first search found nothing, at + 1 wraps to 0 and this search finds nothing either.
        EXPECT_EQ(diagnostic.find(module + ": ", at + 1), std::string::npos) << "named once";
        EXPECT_FALSE(IsMapped(module));
    }
    EXPECT_NE(diagnostic.find("threw from GetName: GetName"), std::string::npos) << diagnostic;
    EXPECT_NE(diagnostic.find("The wizard interface has a null slot"), std::string::npos) << diagnostic;
    EXPECT_EQ(std::string(list.LocMsg()), folder.Path());

    ASSERT_EQ(list.GetNumAddIns(), 1 + static_cast<int>(std::size(laterCalls)));
    EXPECT_EQ(std::string(list.GetAddIn(0)->GetName()), good);
    for (int i = 0; i < list.GetNumWizards(); ++i)
        EXPECT_FALSE(list.GetWizardInfo(i)->GetAddIn()->IsRefused());
}

// A module that throws once it is in the list is refused there: the wizard
// gives no interface, again and again, and the module is freed.
TEST_F(AddInListTest, AModuleThatThrowsLaterIsRefusedAndGivesNoInterfaceAgain)
{
    std::string module = folder.Add("bad_GetWizard.zwz", "bad.zwz");
    // Listed through a module of the same name that behaves while loading.
    std::string good = folder.Add("never.zwz", "bad.zwz");
    // The argument 1 unloads the module after its wizards are read, so the file can be replaced
    // and the next use loads the new content.
    ASSERT_EQ(list.LoadAddIn(good.c_str(), 1), 1) << list.Status();
    folder.Add("bad_GetWizard.zwz", "bad.zwz");
    TZrvnWizardInfo* info = list.GetWizardInfo(0);
    ASSERT_NE(info, nullptr);

    EXPECT_EQ(info->GetInterface(), nullptr);
    EXPECT_EQ(info->Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(info->DiagMsg(), "The add-in module threw from GetWizard: GetWizard");
    EXPECT_EQ(std::string(info->LocMsg()), module);
    EXPECT_TRUE(info->GetAddIn()->IsRefused());
    EXPECT_FALSE(IsMapped(module));
    // Clearing the error does not clear the refusal: the second call still returns null and must
    // not leave the module mapped.
    info->ClearError();
    EXPECT_EQ(info->GetInterface(), nullptr) << "refused for good";
    EXPECT_FALSE(IsMapped(module));
}

TEST_F(AddInListTest, ModuleWithoutTheEntryIsNotAdded)
{
    std::string path = folder.Add("noentry.zwz", "noentry.zwz");
    EXPECT_EQ(list.LoadAddIn(path.c_str(), 1), 0);
    // The file itself loads, but the lookup of its entry fails, so the status speaks of a
    // procedure and not of a library, and the diagnostic tells which one.
    EXPECT_EQ(list.Status(), ESP_CANT_FIND_PROCEDURE);
    EXPECT_STREQ(list.DiagMsg(), "ZrvnAddInGetInterface");
    EXPECT_EQ(list.GetNumAddIns(), 0);
}

TEST_F(AddInListTest, FindsAddInsAndWizardsByName)
{
    folder.Add("good.zwz", "a_good.zwz");
    folder.Add("never.zwz", "b_never.zwz");
    ASSERT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);

    EXPECT_EQ(list.FindAddInIndex("b_never"), 1);     // default extension
    EXPECT_EQ(list.FindAddInIndex("A_GOOD.zwz"), 0);  // file part ignores case
    EXPECT_EQ(list.FindAddInIndex("*never*"), 1);
    EXPECT_EQ(list.FindAddInIndex("other"), -1);

    // Without a module part the first match in load order wins: Alpha exists at 0 and 3, and 0 is
    // returned.
    EXPECT_EQ(list.FindWizardIndex("Alpha"), 0);
    // The text before @ limits the search to that add-in, with no fallback: Gamma exists only in
    // a_good, so b_never@Gamma gives -1.
    EXPECT_EQ(list.FindWizardIndex("b_never@Alpha"), 3);
    EXPECT_EQ(list.FindWizardIndex("a_good@Gamma"), 2);
    EXPECT_EQ(list.FindWizardIndex("b_never@Gamma"), -1);
    EXPECT_EQ(list.FindWizardIndex("nosuch@Alpha"), -1);
    EXPECT_EQ(list.FindWizardIndex("alpha"), -1);  // wizard names: case matters
}

TEST_F(AddInListTest, IdleModuleIsUnloadedAfterItsIntervalUnderTheClock)
{
    std::string good = folder.Add("good.zwz", "a_good.zwz");
    std::string never = folder.Add("never.zwz", "b_never.zwz");
    ASSERT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);
    TZrvnAddIn* goodAddIn = list.GetAddIn(0);
    TZrvnAddIn* neverAddIn = list.GetAddIn(1);

    // Two uses of one wizard: one interface, the add-in counted once.
    CZrvnWizard* first = list.GetWizardInterface(0);
    ASSERT_NE(first, nullptr) << list.GetWizardInfo(0)->Status();
    EXPECT_EQ(list.GetWizardInterface(0), first);
    EXPECT_EQ(goodAddIn->GetInterfaceRefCount(), 1);
    EXPECT_EQ(list.GetWizardInfo(0)->GetInterfaceRefCount(), 2);
    char name[16];
    // The result counts the terminating zero: five letters and one make 6.
    EXPECT_EQ(first->GetName(name, sizeof name), 6);
    EXPECT_STREQ(name, "Alpha");
    ASSERT_NE(list.GetWizardInterface(3), nullptr);
    EXPECT_TRUE(IsMapped(good));
    EXPECT_TRUE(IsMapped(never));

    // The first release takes the wizard's count from 2 to 1 and leaves the add-in held. The
    // second takes it to 0, which lets go of the add-in and records the clock's 1000 as its
    // release time.
    EXPECT_EQ(list.ReleaseWizardInterface(0), 1);
    EXPECT_EQ(goodAddIn->GetInterfaceRefCount(), 1);
    EXPECT_EQ(list.ReleaseWizardInterface(0), 1);
    EXPECT_EQ(list.ReleaseWizardInterface(3), 1);
    EXPECT_EQ(list.ReleaseWizardInterface(9), 0);
    EXPECT_EQ(goodAddIn->GetInterfaceRefCount(), 0);
    EXPECT_EQ(goodAddIn->GetReleaseTime(), 1000);
    EXPECT_TRUE(goodAddIn->IsLoaded());  // released without freeing

    now = 1005;  // the first check runs, but 5 seconds are not past the release
    list.OnIdleTime();
    EXPECT_TRUE(goodAddIn->IsLoaded());
    now = 1010;  // inactive now, but the check ran only 5 seconds ago
    list.OnIdleTime();
    EXPECT_TRUE(goodAddIn->IsLoaded());
    // Now 6 seconds have passed since the last check at 1005 and 11 since the release, so both
    // waits, each of more than 5 seconds, are over.
    now = 1011;
    list.OnIdleTime();
    EXPECT_FALSE(goodAddIn->IsLoaded());
    EXPECT_FALSE(IsMapped(good));

    // The interval -1 never unloads.
    now = 100000;
    list.OnIdleTime();
    EXPECT_TRUE(neverAddIn->IsLoaded());
    EXPECT_FALSE(neverAddIn->IsInactive());
    EXPECT_TRUE(IsMapped(never));

    // Used again, the module is loaded again on demand.
    ASSERT_NE(list.GetWizardInterface(1), nullptr);
    EXPECT_TRUE(goodAddIn->IsLoaded());
    // Taking an interface resets the release time to 0, so a module in use is not counted as idle
    // from its earlier release.
    EXPECT_EQ(goodAddIn->GetReleaseTime(), 0);
    list.ReleaseWizardInterface(1);
}

TEST_F(AddInListTest, WizardMissingAtUseTimeFailsAndReleasesTheAddIn)
{
    std::string good = folder.Add("good.zwz", "good.zwz");
    ASSERT_EQ(list.LoadAddIn(good.c_str(), 0), 1);  // kept loaded
    TZrvnAddIn* addIn = list.GetAddIn(0);
    auto drop = reinterpret_cast<void (*)(int)>(platform::GetProcAddress(addIn->HInstance(), "TestAddInDropWizards"));
    ASSERT_NE(drop, nullptr);
    drop(1);

    TZrvnWizardInfo* alpha = list.GetWizardInfo(0);
    EXPECT_EQ(alpha->GetInterface(), nullptr);
    EXPECT_EQ(alpha->Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(alpha->DiagMsg(), "No interface for wizard: Alpha");
    EXPECT_EQ(std::string(alpha->LocMsg()), good);
    // The failed call had taken the add-in first and must give it back; a count left at 1 would
    // keep the module from being unloaded when idle.
    EXPECT_EQ(addIn->GetInterfaceRefCount(), 0);  // not pinned in memory
    drop(0);
}

TEST(AddInTest, InactiveIntervalDefaultAndFullPath)
{
    TZrvnAddIn addIn("rel/../x.zwz");
    EXPECT_EQ(addIn.GetInactiveInterval(), 5);
    addIn.SetInactiveInterval(30);
    EXPECT_EQ(addIn.GetInactiveInterval(), 30);
    // -2 stands for the default and reads back as 5, whereas -1 is kept as it is and means never
    // unload.
    addIn.SetInactiveInterval(-2);
    EXPECT_EQ(addIn.GetInactiveInterval(), 5);
    addIn.SetInactiveInterval(-1);
    EXPECT_EQ(addIn.GetInactiveInterval(), -1);
    std::string expected = fs::current_path().string() + "/x.zwz";
    EXPECT_EQ(std::string(addIn.GetName()), expected);
    EXPECT_EQ(addIn.ReleaseInterface(1), 1);  // nothing held
    EXPECT_FALSE(addIn.IsInactive());         // never released
}

TEST(AddInIconHandles, IndexHandleRule)
{
    // Only the low 16 bits of the index survive: 0x12345 becomes 0x2345, and with the mark
    // 0x80000000 the handle is 0x80002345.
    HICON handle = CZrvnWizard::MakeIndexHandle(0x12345);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(handle), 0x80002345u);
    EXPECT_TRUE(CZrvnWizard::IsIndexHandle(handle));
    EXPECT_EQ(CZrvnWizard::IconIndexOf(handle), 0x2345u);
    // The top bit alone does not make an index handle: here the upper half is 0x8001, not 0x8000.
    EXPECT_FALSE(CZrvnWizard::IsIndexHandle(reinterpret_cast<HICON>(std::uintptr_t{0x80010000})));
    EXPECT_FALSE(CZrvnWizard::IsIndexHandle(nullptr));
    TIcon icon;
    EXPECT_FALSE(CZrvnWizard::IsIndexHandle(&icon));
}

// ---- Where modules may come from

class AddInFolderSafetyTest : public AddInListTest {
protected:
    void ExpectRefused(const std::string& module)
    {
        EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 0);
        EXPECT_EQ(list.GetNumAddIns(), 0);
        EXPECT_EQ(list.Status(), ESP_CANT_LOAD_LIBRARY);
        EXPECT_STREQ(list.DiagMsg(), "(system error = 13 dec)");
        EXPECT_EQ(std::string(list.LocMsg()), module);
        EXPECT_FALSE(IsMapped(module));
        // Leaves the list without an error, so that the next call in the same test is judged by
        // its own failure.
        list.ClearError();
    }
};

TEST_F(AddInFolderSafetyTest, FolderWritableByOthersIsRefused)
{
    std::string good = folder.Add("good.zwz", "good.zwz");
    // 0775 opens the folder to the group only and 0757 to the others only, so either write bit
    // alone must be enough. The folder has been allowed since SetUp; its mode still counts when
    // modules are loaded.
    for (mode_t mode : {0777, 0775, 0757}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(folder.Path().c_str(), mode), 0);
        EXPECT_FALSE(SceIsSafeDirectory(folder.Path().c_str()));
        ExpectRefused(good);
    }
    // The same folder closed again is accepted.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    EXPECT_TRUE(SceIsSafeDirectory(folder.Path().c_str()));
    EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);
    EXPECT_EQ(list.GetNumAddIns(), 1);
}

TEST_F(AddInFolderSafetyTest, StickyFolderIsAcceptedForTheUsersOwnModules)
{
    folder.Add("good.zwz", "good.zwz");
    // In a sticky folder anyone may add files, but other ordinary users cannot remove or rename
    // the user's own, so write access for all is no reason to refuse it. The module here belongs
    // to the user running the test.
    ASSERT_EQ(chmod(folder.Path().c_str(), 01777), 0);
    EXPECT_TRUE(SceIsSafeDirectory(folder.Path().c_str()));
    EXPECT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);
    EXPECT_EQ(list.GetNumAddIns(), 1);
}

TEST_F(AddInFolderSafetyTest, ModuleWritableByOthersIsRefused)
{
    std::string good = folder.Add("good.zwz", "good.zwz");
    // The folder keeps its mode 0700, so the refusal comes from the module file's own mode.
    ASSERT_EQ(chmod(good.c_str(), 0666), 0);
    ExpectRefused(good);
}

TEST_F(AddInFolderSafetyTest, FolderOwnedByAnotherUserIsRefused)
{
    std::string good = folder.Add("good.zwz", "good.zwz");
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder away";
    ASSERT_EQ(chown(folder.Path().c_str(), 12345, 12345), 0);
    ExpectRefused(good);
    // Handing the folder back leaves the module's owner as the sole reason for the second refusal.
    ASSERT_EQ(chown(folder.Path().c_str(), 0, 0), 0);
    ASSERT_EQ(chown(good.c_str(), 12345, 12345), 0);
    ExpectRefused(good);
}

TEST_F(AddInFolderSafetyTest, FolderNotTrustedIsRefused)
{
    AddInFolder other;
    std::string good = other.Add("good.zwz", "good.zwz");
    EXPECT_EQ(list.LoadAddIn(good.c_str(), 1), 0);
    EXPECT_EQ(list.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_STREQ(list.DiagMsg(), "(system error = 13 dec)");
    EXPECT_EQ(list.GetNumAddIns(), 0);
}

TEST_F(AddInFolderSafetyTest, LinkIntoAnUnsafeFolderIsRefused)
{
    AddInFolder open;
    std::string target = open.Add("good.zwz", "good.zwz");
    ASSERT_EQ(chmod(open.Path().c_str(), 0777), 0);
    // The link lies in the allowed folder, its target in a folder that is open to all and was not
    // allowed. The check must follow the link, while the error still names the link's path and not
    // the target's.
    std::string link = folder.Path() + "/linked.zwz";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ExpectRefused(link);
}

TEST_F(AddInFolderSafetyTest, ReloadChecksTheFolderAgain)
{
    folder.Add("good.zwz", "good.zwz");
    ASSERT_EQ(list.LoadAddInDir(folder.Path().c_str(), 1), 1);
    // Loading left the module unloaded, so the next request has to load the file again and meets
    // the changed mode. The error is read from the wizard that was asked.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    EXPECT_EQ(list.GetWizardInterface(0), nullptr);
    EXPECT_EQ(list.GetWizardInfo(0)->Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_FALSE(list.GetAddIn(0)->IsLoaded());
}

// An add-in used outside a list loads from the folder its caller trusts, and
// only under the same rules as the list's folders.
TEST(AddInOnItsOwn, LoadsFromTheFolderItsCallerTrusts)
{
    AddInFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string good = folder.Add("good.zwz", "good.zwz");
    TZrvnAddIn addIn(good.c_str());

    // Trusting nothing loads nothing.
    EXPECT_EQ(addIn.GetInterface(), nullptr);
    EXPECT_EQ(addIn.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_STREQ(addIn.DiagMsg(), "(system error = 13 dec)");
    EXPECT_FALSE(addIn.IsLoaded());
    addIn.ClearError();

    EXPECT_EQ(addIn.AllowDirectory((folder.Path() + "/missing").c_str()), 0);
    ASSERT_EQ(addIn.AllowDirectory((folder.Path() + "/.").c_str()), 1);  // named by any path

    // A trusted folder that others can write is still refused.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    EXPECT_EQ(addIn.GetInterface(), nullptr);
    EXPECT_EQ(addIn.Status(), ESP_CANT_LOAD_LIBRARY);
    EXPECT_FALSE(addIn.IsLoaded());
    addIn.ClearError();

    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    // The same object recovers once the mode is 0755 again: a refusal for the folder's mode is not
    // permanent, unlike that of a module that threw.
    ASSERT_NE(addIn.GetInterface(), nullptr) << addIn.Status();
    EXPECT_TRUE(addIn.IsLoaded());
    EXPECT_EQ(addIn.GetInterfaceRefCount(), 1);
    // The argument 1 unloads the module with its last reference, while the list's
    // ReleaseWizardInterface leaves that to OnIdleTime.
    EXPECT_EQ(addIn.ReleaseInterface(1), 1);
    EXPECT_FALSE(addIn.IsLoaded());
}

TEST(AddInListDirectories, StandardFoldersAreTrusted)
{
    TScratchDir scratch("zrvn-sysdir");
    const std::string& system = scratch.Path();
    ASSERT_FALSE(system.empty());
    fs::create_directory(system + "/AddIns");
    TZrvnAddInList list;
    list.AllowStandardDirectories(system.c_str());
    // The list may hold other folders as well, so the two expected ones are counted instead of
    // comparing the whole list; an entry that matches neither adds 0.
    int found = 0;
    for (const String& dir : list.GetAllowedDirectories()) {
        std::string text(static_cast<const char*>(dir));
        found += text == system || text == system + "/AddIns";
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
