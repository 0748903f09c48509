// The batch tools of a project window: whether the options sheet shows (the
// quick-start option against Shift), where skipped options come from, the
// Shift and Ctrl latch for the whole run, the status dialog for the engine's
// number of lines, nothing run without a selection, and what each tool's
// flag word makes the windows do with the processed rows.
#include "foundry/projectwindow.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/sheets/cppsheet.h"
#include "codegen/cppoptions.h"
#include "foundry/foundry_fixture.h"
#include "foundry/projectitem.h"
#include "kernel/childproc.h"
#include "kernel/profile.h"
#include "model/absengine.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "platform/window.h"
#include "support/appframe/sheet_driver.h"
#include "ui/dialog.h"

namespace {

using Texts = std::vector<std::string>;

// The keyboard as the tests say it is.
class FakeKeys {
public:
    FakeKeys()
    {
        previous = platform::SetKeyStateHook(
            [this](int key) { return (key == platform::VK_SHIFT && shift) || (key == platform::VK_CONTROL && ctrl); });
    }
    ~FakeKeys()
    {
        platform::SetKeyStateHook(previous);
        CheckShiftHold(Prompt);
        CheckCtrlHold(Prompt);
    }
    bool shift = false;
    bool ctrl = false;

private:
    platform::TKeyStateHook previous;
};

// Options that tell which profile they were loaded from, and may fail.
class TRecordingOptions : public TAbsOptions {
public:
    int Load(TProfile* profile) override
    {
        loadedFrom = profile;
        if (failLoad)
            return profile->Fail(ESP_GENERAL_FAILURE);
        return 1;
    }
    void Reset() override {}
    int Save(TProfile*) override { return 1; }
    TProfile* loadedFrom = nullptr;
    bool failLoad = false;
};

// An engine that records the classes it treats, the status dialog it was
// given, and the key states its own tests read while the keyboard changes.
class TRecordingEngine : public TAbsEngine {
public:
    TRecordingEngine(TZorvaneDatabase* db, int lines) : TAbsEngine(db, nullptr, nullptr, 0) { nNumStatusLines = lines; }

    int ProcessClass() override
    {
        processed.push_back(ClassRecord().cid);
        auto* dialog = dynamic_cast<CDialog*>(GetStatusDialog());
        dialogs.push_back(dialog != nullptr ? static_cast<int>(dialog->GetTemplateId()) : 0);
        if (during)
            during(*this);
        return 1;
    }

    std::vector<ULONG32> processed;
    std::vector<int> dialogs;
    std::function<void(TRecordingEngine&)> during;
};

class ProjectToolsTest : public FoundryTest {
protected:
    void SetUp() override
    {
        FoundryTest::SetUp();
        Store(40, "Square", LOCK_NONE, 400);
        Store(41, "Triangle", LOCK_NONE, 500);
        window = OpenProject(sys.At("p.zpj"));
        ASSERT_NE(window, nullptr);
        window->AddClass("@40");
        window->AddClass("@41");
        window->AddClass("@77");
    }
    void Select(std::initializer_list<int> rows)
    {
        for (int row = 0; row < window->GetList().GetItemCount(); ++row)
            window->GetList().SelectItem(row, 0);
        for (int row : rows)
            window->GetList().SelectItem(row, 1);
    }
    void SetBypass(int on) { frame->GetFoundryOptions()->BypassCommandOptions = on; }
    // Runs a tool with the code generator's sheet, answering it with OK;
    // whether the sheet showed.
    bool RunWithSheet(TAbsOptions& options, TAbsEngine& engine, unsigned flags, bool pressOK = true)
    {
        TCppOptions sheetOptions;
        TCppOptionsPropertySheet sheet(window, &sys.System(), &sheetOptions, 1);
        bool shown = false;
        AfxSetDialogHook(sheet.GetPage(0)->GetTemplateId(), [&](CDialog&) {
            shown = true;
            pressOK ? PressOK(sheet) : PressCancel(sheet);
        });
        window->RunTool(&options, &sheet, &engine, flags);
        AfxSetDialogHook(sheet.GetPage(0)->GetTemplateId(), {});
        return shown;
    }

    TProjectWindow* window = nullptr;
};

TEST_F(ProjectToolsTest, QuickStartSkipsTheSheetWhenExactlyOneOfOptionAndShiftSaysSo)
{
    struct Case {
        unsigned flags;
        int bypass;
        bool shift;
        bool sheetShown;
    };
    const Case cases[] = {
        {0x800f, 0, false, true},
        {0x800f, 0, true, false},
        {0x800f, 1, false, false},
        {0x800f, 1, true, true},
        // Check In, Check Out and Turnover allow no quick start.
        {0x000f, 1, false, true},
        {0x000f, 0, true, true},
        {0x020f, 1, true, true},
    };
    Select({0, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " bypass " << c.bypass << " shift " << c.shift);
        FakeKeys keys;
        keys.shift = c.shift;
        SetBypass(c.bypass);
        TRecordingOptions options;
        TRecordingEngine engine(database, 0);
        EXPECT_EQ(RunWithSheet(options, engine, c.flags), c.sheetShown);
        EXPECT_EQ(options.loadedFrom != nullptr, !c.sheetShown) << "skipped, the options are loaded";
        EXPECT_EQ(engine.processed, (std::vector<ULONG32>{40, 77})) << "the selected rows run either way";
    }
}

TEST_F(ProjectToolsTest, SkippedOptionsComeFromTheProjectFileElseTheUserProfile)
{
    Select({0});
    SetBypass(1);
    TRecordingOptions fromProject;
    TRecordingEngine first(database, 0);
    RunWithSheet(fromProject, first, 0x800f);
    EXPECT_EQ(fromProject.loadedFrom, &window->GetProjectFile().Profile());

    sys.System().SetProjectProfile(nullptr);
    TRecordingOptions fromUser;
    TRecordingEngine second(database, 0);
    RunWithSheet(fromUser, second, 0x800f);
    EXPECT_EQ(fromUser.loadedFrom, sys.System().GetUserProfile(0));
    EXPECT_EQ(second.processed, (std::vector<ULONG32>{40}));
}

TEST_F(ProjectToolsTest, AFailedLoadOrACancelledSheetRunsNothingAndReleasesTheKeys)
{
    Select({0});
    FakeKeys keys;
    keys.shift = true;
    keys.ctrl = true;

    SetBypass(1);  // Shift held: the sheet shows, and is cancelled.
    TRecordingOptions unused;
    TRecordingEngine cancelled(database, 0);
    EXPECT_TRUE(RunWithSheet(unused, cancelled, 0x800f, false));
    EXPECT_TRUE(cancelled.processed.empty());
    EXPECT_TRUE(CheckShiftKey() && CheckCtrlKey()) << "both modes ask the keyboard again";
    keys.shift = keys.ctrl = false;
    EXPECT_FALSE(CheckShiftKey() || CheckCtrlKey());

    keys.shift = true;
    SetBypass(0);  // Shift held: the sheet is skipped, and the load fails.
    const int shown = sys.Dialog().Count();
    TRecordingOptions failing;
    failing.failLoad = true;
    TRecordingEngine notRun(database, 0);
    EXPECT_FALSE(RunWithSheet(failing, notRun, 0x800f));
    EXPECT_TRUE(notRun.processed.empty());
    ASSERT_EQ(sys.Dialog().Count(), shown + 1) << "the profile's failure is shown";
    EXPECT_EQ(sys.Dialog().Last().status, ESP_GENERAL_FAILURE);
    keys.shift = false;
    EXPECT_FALSE(CheckShiftKey());
}

TEST_F(ProjectToolsTest, TheKeysAnswerTheirStateAtTheCommandsStartThroughoutTheRun)
{
    Select({0, 1, 2});
    SetBypass(1);
    FakeKeys keys;
    keys.ctrl = true;
    std::vector<int> shiftSeen, ctrlSeen;
    TRecordingOptions options;
    TRecordingEngine engine(database, 0);
    engine.during = [&](TRecordingEngine&) {
        shiftSeen.push_back(CheckShiftKey());
        ctrlSeen.push_back(CheckCtrlKey());
        // The user lets go of Ctrl and presses Shift in the middle of the run.
        keys.ctrl = false;
        keys.shift = true;
    };
    EXPECT_FALSE(RunWithSheet(options, engine, 0x800f));
    EXPECT_EQ(shiftSeen, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ctrlSeen, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(CheckShiftKey()) << "after the run the keyboard is asked again";
    EXPECT_FALSE(CheckCtrlKey());
}

TEST_F(ProjectToolsTest, TheEnginesNumberOfStatusLinesChoosesTheDialog)
{
    const struct {
        int lines;
        int dialog;
    } cases[] = {{0, 0}, {1, 108}, {2, 109}, {4, 110}};
    Select({1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(TProjectWindow::StatusDialogFor(c.lines), c.dialog);
        TRecordingEngine engine(database, c.lines);
        window->RunEngine(&engine, 0x000f, 0);
        EXPECT_EQ(engine.dialogs, (std::vector<int>{c.dialog}));
        EXPECT_EQ(engine.GetStatusDialog(), nullptr) << "the dialog lives for the run only";
    }
}

TEST_F(ProjectToolsTest, WithNothingSelectedNothingRunsAndNothingIsShown)
{
    Select({});
    SetBypass(1);
    const int shown = sys.Dialog().Count();
    TRecordingOptions options;
    TRecordingEngine engine(database, 2);
    RunWithSheet(options, engine, 0x800f);
    window->RunEngine(&engine, 0x000f, 0);
    EXPECT_TRUE(engine.processed.empty());
    EXPECT_TRUE(engine.dialogs.empty());
    EXPECT_EQ(sys.Dialog().Count(), shown);
    EXPECT_TRUE(boxes.empty());
}

// The flag words of Capture, Turnover and Destroy (with and without
// "Delete class from Zorvane database"), reaching this window and a second
// one through the frame. The engine stamps each class with a new modify time,
// so a refreshed row shows it.
TEST_F(ProjectToolsTest, FlagWordsTellTheWindowsToRefreshMarkOrRemoveRows)
{
    TProjectWindow* other = OpenProject(sys.At("q.zpj"));
    ASSERT_NE(other, nullptr);
    other->AddClass("@40");
    struct Case {
        const char* tool;
        unsigned flags;
        bool marked;
        Texts rows;
    };
    const Case cases[] = {
        {"capture", 0x860f, true, {"Square", "Triangle", "Shape"}},
        {"turnover", 0x020f, false, {"Square", "Triangle", "Shape"}},
        {"destroy", 0x000f, false, {"Square", "Triangle", "Shape"}},
        {"destroy and delete", 0x0c0f, true, {"Triangle", "Shape"}},
    };
    LONG32 stamp = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        window->MDIActivate();
        // A change of selection marks the window: select before saving.
        Select({0});
        ASSERT_TRUE(window->Save());
        ASSERT_TRUE(other->Save());
        ++stamp;
        TRecordingEngine engine(database, 0);
        engine.during = [stamp](TRecordingEngine& e) {
            e.ClassRecord().tsModifyTime = stamp;
            e.ClassTable().UpdateRecord();
        };
        window->RunEngine(&engine, c.flags, 0);
        EXPECT_EQ(Names(window), c.rows);
        EXPECT_EQ(window->IsDirty() != 0, c.marked);
        EXPECT_EQ(other->IsDirty() != 0, c.marked) << "the other window follows the same flags";
        int row = window->FindItem(40);
        if (row >= 0) {
            EXPECT_EQ(window->GetItem(row)->modifyTime, stamp) << "the row was refreshed";
        }
        EXPECT_EQ(other->FindItem(40) >= 0, row >= 0);
    }
}

TEST_F(ProjectToolsTest, ToolCommandsNeedASelectionButGenerateDocumentation)
{
    struct Probe : CCmdUI {
        explicit Probe(UINT id) : CCmdUI(id) {}
        void Enable(BOOL on) override { enabled = on != FALSE; }
        bool enabled = false;
    };
    auto enabled = [this](UINT id) {
        Probe probe(id);
        probe.DoUpdate(window, TRUE);
        return probe.enabled;
    };
    const struct {
        UINT id;
        bool withoutSelection;
    } cases[] = {
        {ID_FOUNDRY_GENERATE_CODE, false},
        {ID_FOUNDRY_GENERATE_DOCS, true},
        {ID_FOUNDRY_GENERATE_WEB, false},
        {ID_FOUNDRY_CAPTURE, false},
        {ID_FOUNDRY_EDIT_SOURCE, false},
        {ID_FOUNDRY_EXPORT, false},
        {ID_FOUNDRY_GENERATE_FILE_LIST, false},
        {ID_FOUNDRY_CHECK_IN, false},
        {ID_FOUNDRY_CHECK_OUT, false},
        {ID_FOUNDRY_TURNOVER, false},
        {ID_FOUNDRY_DESTROY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Select({});
        EXPECT_EQ(enabled(c.id), c.withoutSelection);
        Select({0});
        EXPECT_TRUE(enabled(c.id));
    }
}

}  // namespace
