// The class foundry's frame with its project windows: untitled projects and
// Save As, opening a project twice or without its extension, Save All,
// closing a read-only project, and the desktop restored at the next start
// only while its option is on; the frame's menu while projects are open and
// after the last one closed; the active project as the system's project
// profile and working directory.
#include "foundry/foundryframe.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "codegen/cppoptions.h"
#include "foundry/foundry_fixture.h"
#include "kernel/profile.h"
#include "model/classref.h"
#include "support/platform/file_text.h"
#include "ui/menu.h"

namespace {

using Texts = std::vector<std::string>;

class FoundryFrameTest : public FoundryTest {
protected:
    int ProjectWindows()
    {
        int count = 0;
        for (TZorvaneMDIChildIter child(frame); !!child; ++child)
            count += dynamic_cast<TProjectWindow*>(static_cast<TZorvaneMDIChild*>(child)) != nullptr;
        return count;
    }
    // The top-level items of menu `id`, and of the frame's menu.
    static int MenuItems(UINT id)
    {
        CMenu menu;
        return menu.LoadMenu(id) ? menu.GetMenuItemCount() : -1;
    }
    int FrameMenuItems() { return frame->GetMenu() ? frame->GetMenu()->GetMenuItemCount() : -1; }
    // A hang guard only, far beyond what the step takes.
    static constexpr int kLimitMs = 60000;
    // The frame's own command, as the menu sends it.
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr); }
};

TEST_F(FoundryFrameTest, AnUntitledProjectSavesThroughSaveAs)
{
    Command(ID_FOUNDRY_NEW_PROJECT);
    TProjectWindow* window = frame->FindProjectWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWindowText(), "<untitled>");
    EXPECT_FALSE(window->IsDirty());
    EXPECT_TRUE(window->Match(nullptr));
    window->AddClass("@77");
    EXPECT_EQ(window->GetWindowText(), "<untitled> *");

    std::string path = sys.At("saved");
    fileAnswers = {path};
    Command(ID_FOUNDRY_SAVE_PROJECT);
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(window->GetWindowText(), "saved.zpj");
    EXPECT_FALSE(window->Match(nullptr));
    EXPECT_TRUE(window->Match((path + ".zpj").c_str()));
    EXPECT_TRUE(std::filesystem::exists(path + ".zpj"));
    EXPECT_EQ(std::string(app.GetRecentFile(0).c_str()), path + ".zpj");
}

TEST_F(FoundryFrameTest, SaveAsRefusesAShownProjectAndAsksBeforeOverwriting)
{
    std::string shown = sys.At("shown.zpj");
    ASSERT_NE(OpenProject(shown), nullptr);
    Command(ID_FOUNDRY_NEW_PROJECT);
    TProjectWindow* window = frame->FindProjectWindow(nullptr);
    ASSERT_NE(window, nullptr);

    sys.Dialog().Clear();
    fileAnswers = {shown};
    EXPECT_EQ(window->SaveAs(), 0);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_OUTPUT_EXISTS);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, shown);

    std::string existing = sys.At("existing.zpj");
    WriteText(existing, "; not a project yet\n");
    for (int answer : {0, 1}) {
        sys.Dialog().Clear();
        sys.Dialog().Answer(answer);
        fileAnswers = {existing};
        EXPECT_EQ(window->SaveAs(), answer);
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_OVERWRITE_FILE);
        EXPECT_EQ(window->Match(existing.c_str()) != 0, answer == 1);
    }
}

TEST_F(FoundryFrameTest, AnOpenProjectIsActivatedAndANameWithoutExtensionGetsZpj)
{
    std::string path = sys.At("p.zpj");
    TProjectWindow* first = OpenProject(sys.At("p"));
    EXPECT_EQ(first, nullptr);  // found under its full name only
    first = frame->FindProjectWindow(path.c_str());
    ASSERT_NE(first, nullptr);
    Command(ID_FOUNDRY_NEW_PROJECT);
    EXPECT_NE(frame->GetActiveZorvaneMDIChild(), first);
    EXPECT_EQ(OpenProject(path), first);
    EXPECT_EQ(ProjectWindows(), 2);
    EXPECT_EQ(frame->GetActiveZorvaneMDIChild(), first);
}

TEST_F(FoundryFrameTest, SaveAllSavesTheModifiedProjectsOnly)
{
    std::string a = sys.At("a.zpj");
    std::string b = sys.At("b.zpj");
    TProjectWindow* first = OpenProject(a);
    TProjectWindow* second = OpenProject(b);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->Save(), 1);
    ASSERT_EQ(second->Save(), 1);
    second->AddClass("@5");
    ASSERT_EQ(::unlink(a.c_str()), 0);
    Command(ID_FOUNDRY_SAVE_ALL);
    EXPECT_FALSE(std::filesystem::exists(a));  // unmodified: not written again
    EXPECT_FALSE(second->IsDirty());
}

TEST_F(FoundryFrameTest, AReadOnlyProjectClosesWithoutTheQuestion)
{
    std::string path = sys.At("ro.zpj");
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    window->Save();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    window->AddClass("@5");
    boxes.clear();
    EXPECT_TRUE(window->CanClose());
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    boxAnswers = {IDCANCEL};
    EXPECT_FALSE(window->CanClose());
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FoundryFrameTest, TheDesktopComesBackOnlyWhileItsOptionIsOn)
{
    std::string path = sys.At("desk.zpj");
    TProjectWindow* window = OpenProject(path);
    ASSERT_NE(window, nullptr);
    window->Save();
    for (int restore : {1, 0}) {
        TClassFoundryOptions* options = frame->GetFoundryOptions();
        options->RestoreDesktop = restore;
        ASSERT_TRUE(options->Save(sys.System().GetUserProfile(0)));
        frame->BeforeClose();
        EXPECT_EQ(ProjectWindows(), 0);
        delete AfxWidgetOf(frame);
        frame = new TFoundryFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        EXPECT_EQ(frame->FindProjectWindow(path.c_str()) != nullptr, restore == 1) << "restore " << restore;
        if (restore)
            OpenProject(path);
    }
}

TEST_F(FoundryFrameTest, TheProjectMenuShowsWhileAProjectIsOpenAndTheFrameMenuAfterTheLastCloses)
{
    const int frameItems = MenuItems(IDM_FOUNDRY);
    const int projectItems = MenuItems(IDM_FOUNDRY_PROJECT);
    ASSERT_GT(frameItems, 0);
    ASSERT_NE(frameItems, projectItems);
    EXPECT_EQ(FrameMenuItems(), frameItems);
    TProjectWindow* first = OpenProject(sys.At("a.zpj"));
    TProjectWindow* second = OpenProject(sys.At("b.zpj"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FrameMenuItems(), projectItems);

    // One project is left open: the menu stays.
    first->Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FrameMenuItems(), projectItems);
    // The last one (new, so modified) closes as Close Project closes the
    // active one, its changes not saved.
    boxAnswers = {IDNO};
    second->SendMessage(WM_CLOSE);
    EXPECT_EQ(ProjectWindows(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameMenuItems() == frameItems; }, kLimitMs)) << FrameMenuItems();
}

// The current directory, put back when the test ends.
class TKeptDirectory {
public:
    TKeptDirectory() : dir(std::filesystem::current_path()) {}
    ~TKeptDirectory() { std::filesystem::current_path(dir); }

private:
    std::filesystem::path dir;
};

TEST_F(FoundryFrameTest, TheActiveProjectIsTheSystemsProjectProfileAndItsFolderTheCurrentOne)
{
    TKeptDirectory kept;
    std::filesystem::create_directories(sys.At("a"));
    std::filesystem::create_directories(sys.At("b"));
    TProjectWindow* a = OpenProject(sys.At("a/first.zpj"));
    TProjectWindow* b = OpenProject(sys.At("b/second.zpj"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    TSystem& system = sys.System();
    const auto canonical = [](const std::string& path) { return std::filesystem::canonical(path); };

    struct Step {
        TProjectWindow* activate;
        TProjectWindow* expected;
        const char* folder;
    };
    for (const Step& step : {Step{a, a, "a"}, Step{b, b, "b"}, Step{a, a, "a"}}) {
        SCOPED_TRACE(step.folder);
        step.activate->MDIActivate();
        EXPECT_EQ(system.GetProjectProfile(), &step.expected->GetProjectFile().Profile());
        EXPECT_EQ(std::filesystem::current_path(), canonical(sys.At(step.folder)));
    }
    // The project's own settings are read through it, the user profile's
    // behind them.
    EXPECT_EQ(system.GetProjectProfile()->DefIniFile(), system.GetUserProfile(0));

    // The active window going leaves its place to the next; the last one
    // going leaves no project profile.
    a->Close();
    ASSERT_EQ(frame->MDIGetActive(), b);
    EXPECT_EQ(system.GetProjectProfile(), &b->GetProjectFile().Profile());
    b->Close();
    EXPECT_EQ(system.GetProjectProfile(), nullptr);
}

}  // namespace
