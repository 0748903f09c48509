// The class composer frame's class commands and batch tools in this process,
// offscreen, over a real SQLite repository with the sample class Point: the
// classes a command applies to (read-only, new and current windows, the
// process-all option and Ctrl), the options sheet or the stored options
// (bypass option, Shift), the progress dialog by the engine's status lines,
// the synchronisation with files edited outside (also when a generated file
// is saved in a kit window of the frame), the capture through a private
// temporary file, a save held in its commit while another process tries to
// lock the class, the program commands, and Next / Previous Class.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/firstrepository.h"
#include "appframe/app/toolbox.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/frame/cwframe.h"
#include "appframe/sheets/optionsheet.h"
#include "codegen/cppengine.h"
#include "codegen/cppoptions.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "composer/textnodes.h"
#include "edit/classreflist.h"
#include "edit/classwindow.h"
#include "edit/composerapp.h"
#include "edit/editorframe.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "kernel/childproc.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/absengine.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "model/database.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "support/composer/test_nodes.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/generated_file.h"
#include "support/kernel/system_fixture.h"
#include "support/model/faulty_repository.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// An engine that writes down what it was given instead of treating classes.
class TRecordingEngine : public TAbsEngine {
public:
    TRecordingEngine(TZorvaneDatabase* database, int lines) : TAbsEngine(database, nullptr, nullptr, 0), lines(lines) {}
    int GetNumStatusLines() override { return lines; }
    int Run(TClassRefList* list) override
    {
        ++runs;
        for (int i = 0; list != nullptr && i < list->Argc(); ++i)
            classes.push_back((*list)[i]);
        dialog = GetStatusDialog();
        // The dialog lives only for the run.
        if (auto* shown = dynamic_cast<TZorvaneStatusDialog*>(dialog))
            dialogTemplate = static_cast<int>(shown->GetTemplateId());
        notifyData = dwNotifyData;
        return failWith != 0 ? Fail(failWith) : 1;
    }
    int ProcessClass() override { return 1; }

    int lines;
    int runs = 0;
    int failWith = 0;
    std::vector<std::string> classes;
    TStatusDialog* dialog = nullptr;
    int dialogTemplate = 0;
    ULONG32 notifyData = 0;
};

// Options whose loading is counted and may fail.
class TRecordingOptions : public TAbsOptions {
public:
    int Load(TProfile* profile) override
    {
        ++loads;
        if (!loadable)
            profile->Fail(ESP_CANT_OPEN_FILE, "options");
        return loadable;
    }
    void Reset() override {}
    int Save(TProfile*) override { return 1; }
    int loads = 0;
    int loadable = 1;
};

// A sheet that answers instead of showing itself.
class TAnsweringSheet : public TAbsOptionsPropertySheet {
public:
    TAnsweringSheet(TSystem* system, TAbsOptions* options)
        : TAbsOptionsPropertySheet(nullptr, system, "Options", options, 0)
    {}
    int DoModal() override
    {
        ++shown;
        return answer;
    }
    int shown = 0;
    int answer = 1;
};

// The frame with its progress dialogs and its synchronisation dialog
// written down; the synchronisation dialog answers from the test.
class TToolFrame : public TEditorFrame {
public:
    using TEditorFrame::TEditorFrame;
    std::vector<int> dialogs;
    std::vector<std::vector<std::string>> offered;
    int syncAnswer = 0;  // 0 Cancel, 1 OK
    int keepFocusSeen = -1;

protected:
    std::unique_ptr<TZorvaneStatusDialog> NewStatusDialog(int templateId) override
    {
        dialogs.push_back(templateId);
        return TEditorFrame::NewStatusDialog(templateId);
    }
    int ChooseClassesToSynchronize(TClassRefList& list) override
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.Argc(); ++i)
            rows.push_back(list[i]);
        offered.push_back(rows);
        return realDialog ? TEditorFrame::ChooseClassesToSynchronize(list) : syncAnswer;
    }

public:
    // The real dialog 272 is shown, answered by a dialog hook of the test.
    int realDialog = 0;
};

// The frame's repository seen through a wrapper that lets a test act
// before each of its operations (support/model/faulty_repository.h).
class TWrappingToolbox : public TStandardToolbox {
public:
    using TStandardToolbox::TStandardToolbox;
    TZorvaneDatabase* GetDatabase(int open) override
    {
        TZorvaneDatabase* real = TStandardToolbox::GetDatabase(open);
        if (real == nullptr)
            return nullptr;
        if (!wrapper || &wrapper->Inner() != real)
            wrapper = std::make_unique<TFaultyDatabase>(*real);
        return wrapper.get();
    }
    std::unique_ptr<TFaultyDatabase> wrapper;
};

// The composer's application; with `wrapRepository` set before the frame
// is made, its toolbox hands out the repository through the wrapper.
class TToolApp : public TClassComposerApp {
public:
    int wrapRepository = 0;
    TFaultyDatabase* Wrapper()
    {
        auto* toolbox = dynamic_cast<TWrappingToolbox*>(GetStandardToolbox());
        return toolbox != nullptr ? toolbox->wrapper.get() : nullptr;
    }

protected:
    TStandardToolbox* CreateStandardToolbox() override
    {
        return wrapRepository ? new TWrappingToolbox(this) : TClassComposerApp::CreateStandardToolbox();
    }
};

class ComposerToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        user = std::string(sys.System().GetCurrentUser());
        // The generated files and anything a run leaves go to a folder of
        // the test's own.
        held = std::filesystem::current_path();
        // Tags that an import makes go to a data file of the test.
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&sys.System()), 1);
        WriteText(sys.At("tags.dat"), "; Zorvane Build Tag Data File\n");
        ASSERT_TRUE(
            sys.System().GetUserProfile(0)->WriteString("Options", "BuildTagData0", sys.At("tags.dat").c_str()));
        app.UseSystem(&sys.System());
        ASSERT_TRUE(sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"));
        frame = new TToolFrame(&app);
        ASSERT_TRUE(frame->CreateFrame()) << (sys.Dialog().Messages().empty() ? "" : sys.Dialog().Messages()[0].text);
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        db = frame->GetDatabase(1);
        ASSERT_NE(db, nullptr);
        ESP failure;
        ASSERT_TRUE(ImportSampleClasses(sys.System(), *db, failure)) << EspFailure(failure);
        AddClass(kLine, "Line");
        sys.Dialog().Clear();
        // The frame took the working folder of the profile; the generated
        // files and anything a run leaves go to a folder of the test's own.
        std::filesystem::create_directories(sys.At("work"));
        std::filesystem::current_path(sys.At("work"));
        // Temporary files go to a folder of the test's own, which no other
        // process writes to.
        const char* tmp = std::getenv("TMP");
        heldTmp = tmp != nullptr ? tmp : "";
        hadTmp = tmp != nullptr;
        std::filesystem::create_directories(sys.At("tmp"));
        ::setenv("TMP", sys.At("tmp").c_str(), 1);
    }
    void TearDown() override
    {
        platform::SetKeyStateHook({});
        SetMessageBoxScript({});
        CheckCtrlHold(Prompt);
        CheckShiftHold(Prompt);
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UseSystem(nullptr);
        std::filesystem::current_path(held);
        if (hadTmp)
            ::setenv("TMP", heldTmp.c_str(), 1);
        else
            ::unsetenv("TMP");
    }

    void AddClass(ULONG32 cid, const char* name)
    {
        TClassRecord* record = db->GetClassRecord();
        record->SetDefaults(cid, name, user.c_str());
        ASSERT_TRUE(db->GetClassTable()->AddRecord()) << EspFailure(*db->GetClassTable());
    }
    // Ctrl and Shift as the keyboard reports them.
    void Keys(bool ctrl, bool shift)
    {
        platform::SetKeyStateHook([ctrl, shift](int key) {
            return (key == platform::VK_CONTROL && ctrl) || (key == platform::VK_SHIFT && shift) ? 1 : 0;
        });
    }
    TComposerServices& Services() { return frame->GetServices(); }
    TClassTreeWindow* Open(const char* reference) { return frame->OpenClassWindow(reference); }
    // A new class window ("Class?"), its property sheet confirmed.
    TClassTreeWindow* OpenNew()
    {
        TScriptedPropertyDialogs dialogs(Services());
        dialogs.Answer(IDOK);
        return Open("@0");
    }
    std::vector<std::string> Collect(int flags, int* qualified = nullptr)
    {
        TClassRefList list;
        const int any = frame->CollectClasses(&list, flags);
        if (qualified != nullptr)
            *qualified = any;
        std::vector<std::string> texts;
        for (int i = 0; i < list.Argc(); ++i)
            texts.push_back(list[i]);
        return texts;
    }
    // "+Name@id" of the window's class as it is now.
    static std::string Reference(TClassTreeWindow* window)
    {
        TClassRecord* record = window->GetRoot()->GetClassRecord(1);
        return "+" + std::string(record->QualifiedName().c_str()) + "@" + std::to_string(record->cid);
    }
    std::vector<int> Shown()
    {
        std::vector<int> statuses;
        for (const auto& message : sys.Dialog().Messages())
            statuses.push_back(message.status);
        return statuses;
    }
    // Opens Point (writable) and generates its files into the working
    // folder with no legal text and no option sheet.
    void OpenAndGeneratePoint(TClassTreeWindow*& point)
    {
        point = Open("Point@1");
        ASSERT_NE(point, nullptr);
        TCppOptions cpp;
        cpp.LegalTemplate = "";
        ASSERT_TRUE(cpp.Save(sys.System().GetUserProfile(0)));
        Services().Options().BypassCommandOptions = 1;
        frame->SendMessage(WM_COMMAND, ID_COMPOSER_GENERATE_CODE, 0);
        ASSERT_TRUE(sys.Dialog().Messages().empty())
            << ::testing::PrintToString(Shown()) << " " << sys.Dialog().Messages()[0].text;
        ASSERT_EQ(WorkFiles(), (std::set<std::string>{"point.cpp", "point.h"}));
    }
    std::set<std::string> WorkFiles()
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sys.At("work")))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> TmpFiles()
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TmpDir()))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string TmpDir()
    {
        for (const char* name : {"TMP", "TMPDIR"}) {
            const char* value = std::getenv(name);
            if (value != nullptr && *value)
                return value;
        }
        return "/tmp";
    }

    // Opens the file in a kit window of the frame, as Edit Source does; its
    // kit window, or null.
    TKitWindow* OpenInKitWindow(const std::string& path)
    {
        if (!frame->OpenKitFile(path.c_str()))
            return nullptr;
        for (TZorvaneMDIChildIter child(frame); !!child; ++child)
            if (auto* kit = dynamic_cast<TCwEditChild*>(static_cast<TZorvaneMDIChild*>(child)))
                if (kit->GetKitWindow()->FileName() == path)
                    return kit->GetKitWindow();
        return nullptr;
    }
    // The kit's Save in the window's buffer, as Ctrl+S runs it.
    static int KitSave(TKitWindow* window)
    {
        TEditKit::Instance().SetCurrent(window);
        return TEditKit::Instance().LibFunctionExec("Save");
    }
    // Runs the messages posted to the frame (and what they start).
    static void RunPostedMessages()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static constexpr ULONG32 kPoint = 1;
    static constexpr ULONG32 kLine = 2;
    TSystemFixture sys{"zrvn-composertools"};
    TUiAssetsModule assets;
    TToolApp app;
    TToolFrame* frame = nullptr;
    TZorvaneDatabase* db = nullptr;
    std::string user;
    std::filesystem::path held;
    std::string heldTmp;
    bool hadTmp = false;
};

// ------------------------------------------------------------ CollectClasses

// Windows, the current one first: a new class, read-only Line, Point.
TEST_F(ComposerToolsTest, CollectClassesListsWhatTheFlagsLetThroughFromTheCurrentWindowOn)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("-Line@2"), nullptr);
    ASSERT_NE(OpenNew(), nullptr);
    struct Row {
        int flags;
        int option;  // process all open classes (14173)
        bool ctrl;
        std::vector<std::string> listed;
    };
    const Row rows[] = {
        // Without the all-classes bit only the current (new) class is looked
        // at, and it does not qualify without bit 0x8.
        {0x0, 0, false, {}},
        {0x1, 0, false, {"+Point@1"}},
        {0x1 | 0x4, 0, false, {"-Line@2", "+Point@1"}},
        {0x2 | 0x4, 0, false, {}},
        {0x2 | 0x4, 0, true, {"-Line@2", "+Point@1"}},
        {0x2 | 0x4, 1, false, {"-Line@2", "+Point@1"}},
        {0x2 | 0x4, 1, true, {}},
        {0x1 | 0x8, 0, false, {"+Class?", "+Point@1"}},
    };
    for (const Row& row : rows) {
        Services().Options().ProcessAllOpenClasses = row.option;
        Keys(row.ctrl, false);
        EXPECT_EQ(Collect(row.flags), row.listed)
            << "flags " << row.flags << " option " << row.option << " ctrl " << row.ctrl;
    }
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(ComposerToolsTest, WithoutTheAllBitAReadOnlyCurrentClassStopsTheVisit)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("-Line@2"), nullptr);
    int qualified = -1;
    EXPECT_TRUE(Collect(0x0, &qualified).empty());
    EXPECT_EQ(qualified, 0) << "Point, behind the current class, is not looked at";
    EXPECT_EQ(Collect(0x4), std::vector<std::string>{"-Line@2"});
}

TEST_F(ComposerToolsTest, TestOnlyAnswersWithoutListingOrSaving)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    point->GetRoot()->SetStatus(NODE_CHANGED);
    point->RefreshTitle();
    ASSERT_TRUE(point->IsDirty());
    int qualified = 0;
    EXPECT_TRUE(Collect(0x10 | 0x20, &qualified).empty());
    EXPECT_EQ(qualified, 1);
    EXPECT_TRUE(point->IsDirty()) << "nothing saved";
    EXPECT_EQ(frame->CollectClasses(nullptr, 0x20 | 0x1), 1);
    EXPECT_EQ(frame->CollectClasses(nullptr, 0x20 | 0x1 | 0x4), 1);
}

TEST_F(ComposerToolsTest, GenerateCodesFlagsSaveANewClassFirstAndListItsNewId)
{
    TClassTreeWindow* fresh = OpenNew();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->GetClassId(), 0u);
    const std::vector<std::string> listed = Collect(TEditorFrame::FlagsGenerateCode);
    ASSERT_EQ(listed.size(), 1u) << ::testing::PrintToString(Shown());
    ASSERT_NE(fresh->GetClassId(), 0u) << "saved";
    EXPECT_EQ(listed[0], Reference(fresh)) << "listed under its new id";
    EXPECT_FALSE(fresh->IsDirty());
    EXPECT_EQ(Sqlite3Says(sys.At("repo/Zorvane.db"),
                  "select count(*) from Class where cid = " + std::to_string(fresh->GetClassId())),
        "1");
}

// Edit Source saves a never-saved class too, so that the editor engine is
// given a class id.
TEST_F(ComposerToolsTest, EditSourceSavesANewClassFirst)
{
    TClassTreeWindow* fresh = OpenNew();
    ASSERT_NE(fresh, nullptr);
    TRecordingEngine engine(db, 0);
    frame->RunEngine(engine, TEditorFrame::FlagsEditSource, 0, nullptr);
    ASSERT_EQ(engine.classes.size(), 1u);
    EXPECT_NE(fresh->GetClassId(), 0u);
    EXPECT_EQ(engine.classes[0], Reference(fresh));
}

// ------------------------------------------------------------ RunTool and RunEngine

TEST_F(ComposerToolsTest, RunToolShowsTheSheetOrLoadsTheStoredOptions)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    struct Row {
        int flags;
        int bypass;  // bypass command options (14172)
        bool shift;
        bool sheet;
    };
    const Row rows[] = {
        {0x0, 0, false, true},
        {0x0, 1, false, true},
        {0x0, 1, true, true},
        {0x8000, 0, false, true},
        {0x8000, 0, true, false},
        {0x8000, 1, false, false},
        {0x8000, 1, true, true},
    };
    for (const Row& row : rows) {
        Services().Options().BypassCommandOptions = row.bypass;
        Keys(false, row.shift);
        TRecordingOptions options;
        TAnsweringSheet sheet(&sys.System(), &options);
        TRecordingEngine engine(db, 0);
        frame->RunTool(options, sheet, engine, row.flags);
        const std::string label = "flags " + std::to_string(row.flags) + " bypass " + std::to_string(row.bypass) +
                                  " shift " + std::to_string(row.shift);
        EXPECT_EQ(sheet.shown, row.sheet ? 1 : 0) << label;
        EXPECT_EQ(options.loads, row.sheet ? 0 : 1) << label;
        EXPECT_EQ(engine.runs, 1) << label;
        EXPECT_EQ(engine.classes, std::vector<std::string>{"+Point@1"}) << label;
        EXPECT_EQ(engine.notifyData, static_cast<ULONG32>(row.flags)) << label;
    }
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

TEST_F(ComposerToolsTest, ACancelledSheetOrUnreadableOptionsRunNothing)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    TRecordingOptions options;
    TAnsweringSheet sheet(&sys.System(), &options);
    sheet.answer = 2;
    TRecordingEngine engine(db, 0);
    EXPECT_EQ(frame->RunTool(options, sheet, engine, 0), 0);
    EXPECT_EQ(engine.runs, 0);

    Services().Options().BypassCommandOptions = 1;
    options.loadable = 0;
    EXPECT_EQ(frame->RunTool(options, sheet, engine, 0x8000), 0);
    EXPECT_EQ(engine.runs, 0);
    EXPECT_EQ(Shown(), std::vector<int>{ESP_CANT_OPEN_FILE}) << "the profile's failure is shown";
}

TEST_F(ComposerToolsTest, RunToolFreezesTheKeysForTheRunAndAsksTheKeyboardAfterwards)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    Keys(true, false);
    TRecordingOptions options;
    TAnsweringSheet sheet(&sys.System(), &options);
    TRecordingEngine engine(db, 0);
    int ctrlDuring = -1;
    // The sheet runs with the keys frozen: a key let go meanwhile still
    // counts as held.
    struct TLookingSheet : TAnsweringSheet {
        using TAnsweringSheet::TAnsweringSheet;
        int DoModal() override
        {
            platform::SetKeyStateHook([](int) { return 0; });
            *seen = CheckCtrlKey();
            return 1;
        }
        int* seen = nullptr;
    } looking(&sys.System(), &options);
    looking.seen = &ctrlDuring;
    frame->RunTool(options, looking, engine, 0);
    EXPECT_EQ(ctrlDuring, 1);
    EXPECT_EQ(CheckCtrlKey(), 0) << "the mode asks the keyboard again";
    (void)sheet;
}

TEST_F(ComposerToolsTest, TheEnginesStatusLinesChooseTheProgressDialog)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    struct Row {
        int lines;
        int dialog;  // 0: none
    };
    const Row rows[] = {{0, 0}, {1, 108}, {2, 109}, {3, 110}, {5, 110}};
    for (const Row& row : rows) {
        frame->dialogs.clear();
        TRecordingEngine engine(db, row.lines);
        frame->RunEngine(engine, 0, 0, nullptr);
        EXPECT_EQ(engine.runs, 1) << row.lines;
        if (row.dialog == 0) {
            EXPECT_TRUE(frame->dialogs.empty()) << row.lines;
            EXPECT_EQ(engine.dialog, nullptr) << row.lines;
        } else {
            EXPECT_EQ(frame->dialogs, std::vector<int>{row.dialog}) << row.lines;
            EXPECT_EQ(engine.dialogTemplate, row.dialog) << "the engine reports to it";
        }
        EXPECT_EQ(engine.GetStatusDialog(), nullptr) << "the dialog is gone after the run";
    }
}

TEST_F(ComposerToolsTest, AFailedRunIsShownAndNothingQualifyingRunsNothing)
{
    TRecordingEngine idle(db, 0);
    frame->RunEngine(idle, 0x1, 0, nullptr);
    EXPECT_EQ(idle.runs, 0) << "no class open";
    EXPECT_TRUE(sys.Dialog().Messages().empty());

    ASSERT_NE(Open("Point@1"), nullptr);
    for (int status : {ESP_CANCELED, ESP_TOOL_RUNNING}) {
        sys.Dialog().Clear();
        TRecordingEngine engine(db, 0);
        engine.failWith = status;
        frame->RunEngine(engine, 0, 0, nullptr);
        EXPECT_EQ(Shown(), std::vector<int>{status});
    }
}

TEST_F(ComposerToolsTest, TheReloadSwitchHoldsOnlyForARunThatAsksForIt)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    struct TLookingEngine : TRecordingEngine {
        using TRecordingEngine::TRecordingEngine;
        int Run(TClassRefList* list) override
        {
            during = frame->GetReloadStored();
            return TRecordingEngine::Run(list);
        }
        TEditorFrame* frame = nullptr;
        int during = -1;
    };
    for (int flags : {0x0, 0x1000}) {
        TLookingEngine engine(db, 0);
        engine.frame = frame;
        frame->RunEngine(engine, flags, 0, nullptr);
        EXPECT_EQ(engine.during, flags ? 1 : 0);
        EXPECT_EQ(frame->GetReloadStored(), 0);
    }
}

// ------------------------------------------------------------ the whole road in the process

// Generates Point's files, edits a function body in the source outside,
// synchronises (OK) and finds the edit in the repository and the tree; the
// capture file was a private temporary one, gone afterwards, and the
// working folder holds only the generated files.
TEST_F(ComposerToolsTest, GenerateEditOutsideSynchroniseAndCaptureBringsTheEditBack)
{
    TClassTreeWindow* point = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAndGeneratePoint(point));
    const std::set<std::string> tmpBefore = TmpFiles();

    // Nothing edited yet: an activation's synchronisation offers nothing.
    frame->SynchronizeChanges();
    EXPECT_TRUE(frame->offered.empty());

    std::string source = ReadText(sys.At("work/point.cpp"));
    const std::string from = "m_y += dy;";
    const auto at = source.find(from);
    ASSERT_NE(at, std::string::npos) << source;
    source.replace(at, from.size(), "m_y += dy;\n    m_x += 0; // moved outside");
    WriteText(sys.At("work/point.cpp"), source);
    // The file's time must be past the stamp by more than two seconds.
    const std::time_t later = std::time(nullptr) + 60;
    struct timespec times[2] = {{later, 0}, {later, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, sys.At("work/point.cpp").c_str(), times, 0), 0);

    frame->syncAnswer = 0;
    frame->SynchronizeChanges();
    ASSERT_EQ(frame->offered.size(), 1u);
    EXPECT_EQ(frame->offered[0], std::vector<std::string>{"+Point@1"});
    EXPECT_EQ(
        Sqlite3Says(sys.At("repo/Zorvane.db"), "select count(*) from Text where Text like '%moved outside%'"), "0")
        << "Cancel changes nothing";

    frame->syncAnswer = 1;
    frame->SynchronizeChanges();
    ASSERT_EQ(frame->offered.size(), 2u);
    EXPECT_TRUE(sys.Dialog().Messages().empty())
        << ::testing::PrintToString(Shown()) << " " << sys.Dialog().Messages()[0].text;
    EXPECT_NE(
        Sqlite3Says(sys.At("repo/Zorvane.db"), "select count(*) from Text where Text like '%moved outside%'"), "0");
    EXPECT_EQ(WorkFiles(), (std::set<std::string>{"point.cpp", "point.h"})) << "no capture file in the working folder";
    EXPECT_EQ(TmpFiles(), tmpBefore) << "the temporary capture file is gone";
    ASSERT_EQ(frame->FindClassWindow(kPoint), point);
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED) << "the tree was reloaded";
    EXPECT_FALSE(frame->GetReloadStored());
}

// A generated file opened in a kit window of the frame and saved there
// offers its class for capture at once, through the same message and the
// same synchronisation as an activation of the program: dialog 272 lists
// that class alone (Line, open too, has no generated file); Cancel changes
// nothing, OK captures the saved edit into the repository and reloads the
// tree. A plain file saved there offers nothing, nor does the file of a
// class open read-only.
TEST_F(ComposerToolsTest, AGeneratedFileSavedInAKitWindowOfTheFrameOffersItsClassAtOnce)
{
    ASSERT_NE(Open("Line@2"), nullptr);
    TClassTreeWindow* point = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAndGeneratePoint(point));
    const std::string source = sys.At("work/point.cpp");
    // Generated an hour ago, so that the save below is a later change.
    ASSERT_TRUE(BackDateGeneratedFile(source, 3600));
    ASSERT_TRUE(BackDateGeneratedFile(sys.At("work/point.h"), 3600));
    frame->SynchronizeChanges();
    ASSERT_TRUE(frame->offered.empty()) << "nothing edited yet";
    const std::set<std::string> tmpBefore = TmpFiles();

    // A plain file saved in a kit window of the frame: nothing offered.
    const std::string notes = sys.At("notes.txt");
    WriteText(notes, "plain\n");
    TKitWindow* plain = OpenInKitWindow(notes);
    ASSERT_NE(plain, nullptr);
    plain->SetText("plain, edited\n");
    ASSERT_EQ(KitSave(plain), 1);
    RunPostedMessages();
    EXPECT_EQ(ReadText(notes), "plain, edited\n");
    EXPECT_TRUE(frame->offered.empty());

    TKitWindow* kit = OpenInKitWindow(source);
    ASSERT_NE(kit, nullptr);
    std::string text = kit->Text();
    const std::string from = "m_y += dy;";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "m_y += dy;\n    m_x += 0; // saved in the kit");
    kit->SetText(text);
    const std::string captured = "select count(*) from Text where Text like '%saved in the kit%'";

    frame->realDialog = 1;
    struct Answer {
        const char* what;
        bool ok;
        const char* stored;  // the count of Text rows with the edit afterwards
    };
    const Answer answers[] = {{"Cancel", false, "0"}, {"OK", true, "1"}};
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.what);
        std::string caption;
        std::vector<std::string> rows;
        int selected = -1;
        AfxSetDialogHook(TClassRefListDialog::IdSynchronize, [&](CDialog& dialog) {
            auto& choice = dynamic_cast<TClassRefListDialog&>(dialog);
            caption = choice.GetWindowText().c_str();
            for (int i = 0; i < choice.GetList().GetItemCount(); ++i)
                rows.push_back(choice.GetList().GetItemText(i, 0));
            selected = static_cast<int>(choice.GetList().GetSelectedCount());
            answer.ok ? choice.OnOK() : choice.EndDialog(IDCANCEL);
        });
        const std::size_t before = frame->offered.size();
        ASSERT_EQ(KitSave(kit), 1);
        EXPECT_TRUE(frame->offered.size() == before) << "offered while the kit window was saving";
        RunPostedMessages();
        AfxSetDialogHook(TClassRefListDialog::IdSynchronize, {});
        ASSERT_EQ(frame->offered.size(), before + 1);
        EXPECT_EQ(frame->offered.back(), std::vector<std::string>{"+Point@1"});
        EXPECT_EQ(caption, "Synchronize Changes");
        EXPECT_EQ(rows, std::vector<std::string>{"Point"});
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(Sqlite3Says(sys.At("repo/Zorvane.db"), captured), answer.stored);
        EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
    }
    ASSERT_EQ(frame->FindClassWindow(kPoint), point);
    EXPECT_EQ(point->GetRoot()->GetStatus(), NODE_UNCHANGED) << "the tree was reloaded";
    EXPECT_EQ(WorkFiles(), (std::set<std::string>{"point.cpp", "point.h"})) << "no capture file in the working folder";
    EXPECT_EQ(TmpFiles(), tmpBefore) << "the temporary capture file is gone";

    // The same class open read-only: its saved file offers nothing.
    point->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    ASSERT_NE(Open("-Point@1"), nullptr);
    const std::size_t offeredBefore = frame->offered.size();
    kit->SetText(kit->Text() + "// once more\n");
    ASSERT_EQ(KitSave(kit), 1);
    RunPostedMessages();
    EXPECT_EQ(frame->offered.size(), offeredBefore) << "a read-only class is never offered";
}

TEST_F(ComposerToolsTest, SynchronisationSkipsReadOnlyClassesAndWaitsWhileTheFrameIsBusy)
{
    TClassTreeWindow* point = Open("-Point@1");
    ASSERT_NE(point, nullptr);
    {
        TCppOptions cpp;
        cpp.LegalTemplate = "";
        ASSERT_TRUE(cpp.Save(sys.System().GetUserProfile(0)));
        // A header with an identification line whose stamp is long past.
        WriteText(sys.At("work/point.h"),
            SceFormatIdentLine("Header", kPoint, "Point", 1000, 0).c_str() + std::string("\nclass Point {};\n"));
    }
    frame->SynchronizeChanges();
    EXPECT_TRUE(frame->offered.empty()) << "a read-only class is never offered";
    frame->SynchronizeClass("-Point@1");
    EXPECT_TRUE(frame->offered.empty());

    point->Close();
    ASSERT_NE(Open("Point@1"), nullptr);
    frame->SetStateFlags(frame->GetStateFlags() | TZorvaneMDIFrame::StateModalDialog);
    frame->SynchronizeChanges();
    EXPECT_TRUE(frame->offered.empty()) << "busy";
    frame->SetStateFlags(frame->GetStateFlags() & ~TZorvaneMDIFrame::StateModalDialog);
    frame->SynchronizeChanges();
    ASSERT_EQ(frame->offered.size(), 1u);
    EXPECT_EQ(frame->offered[0], std::vector<std::string>{"+Point@1"}) << "the header alone names its class";
    EXPECT_EQ(frame->GetStateFlags() & TZorvaneMDIFrame::StateModalDialog, 0);

    Services().Options().SyncExternalEdits = 0;
    frame->SynchronizeChanges();
    EXPECT_EQ(frame->offered.size(), 1u) << "the option is off";
}

// The real dialog 272: one row per listed open class, all selected; OK
// gives back the chosen classes by id, and with no row chosen an empty list.
// The dialog is written to build/tests/composer_sync_<platform>.png for a
// person to look at.
TEST_F(ComposerToolsTest, TheSynchronisationDialogOffersTheListedClassesAllSelected)
{
    ASSERT_NE(Open("Point@1"), nullptr);
    ASSERT_NE(Open("Line@2"), nullptr);
    TClassRefList list;
    list.Add("+Point@1");
    list.Add("+Line@2");
    std::vector<std::string> rows;
    int selected = -1;
    AfxSetDialogHook(TClassRefListDialog::IdSynchronize, [&](CDialog& dialog) {
        auto& choice = dynamic_cast<TClassRefListDialog&>(dialog);
        for (int i = 0; i < choice.GetList().GetItemCount(); ++i)
            rows.push_back(choice.GetList().GetItemText(i, 0));
        selected = static_cast<int>(choice.GetList().GetSelectedCount());
        QWidget* shown = AfxWidgetOf(&choice)->window();
        QImage shot = shown->grab().toImage();
        const QString file = QString(ZRVN_TEST_BIN_DIR) + "/composer_sync_" + QGuiApplication::platformName() + ".png";
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
        choice.OnOK();
    });
    TClassRefListDialog dialog(frame, &list);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"Point", "Line"}));
    EXPECT_EQ(selected, 2);
    ASSERT_EQ(list.Argc(), 2);
    EXPECT_STREQ(list[0], "+Point@1");
    EXPECT_STREQ(list[1], "+Line@2");

    AfxSetDialogHook(TClassRefListDialog::IdSynchronize, [](CDialog& dialog) {
        auto& choice = dynamic_cast<TClassRefListDialog&>(dialog);
        choice.SetSelection(0, 1);
        choice.OnOK();
    });
    TClassRefListDialog none(frame, &list);
    none.DoModal();
    AfxSetDialogHook(TClassRefListDialog::IdSynchronize, {});
    EXPECT_EQ(list.Argc(), 0) << "no row chosen, no class";
}

// ------------------------------------------------------------ the save's commit

// The composer over its repository seen through the wrapper, with another
// process (daorepo_helper) on the same repository, driven over its pipes.
class ComposerCommitTest : public ComposerToolsTest {
protected:
    void SetUp() override
    {
        app.wrapRepository = 1;
        ComposerToolsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(app.Wrapper(), nullptr);
        ASSERT_TRUE(holder.StartInteractive(ZRVN_TEST_BIN_DIR "/daorepo_helper", {}));
        ASSERT_TRUE(holder.Ask("repo " + sys.At("repo"), "ok", kAnswerMs)) << holder.LastAnswer();
    }
    void TearDown() override
    {
        if (app.Wrapper() != nullptr)
            app.Wrapper()->SetHook({});
        holder.Ask("exit", "", kAnswerMs);
        ComposerToolsTest::TearDown();
    }
    // The first node below `from` of the type whose parent's value starts
    // with `parentValue`; the branch is read first.
    static TAbsClassProperty* Find(TAbsClassProperty* from, int typeId, const std::string& parentValue)
    {
        if (!from->IsFilled())
            from->FillChildren(0);
        for (TAbsClassProperty* child : from->Children()) {
            if (child->GetTypeId() == typeId && std::string(from->GetValue().c_str()).rfind(parentValue, 0) == 0)
                return child;
            if (TAbsClassProperty* found = Find(child, typeId, parentValue))
                return found;
        }
        return nullptr;
    }

    // A hang guard only: the helper answers each line at once.
    static constexpr int kAnswerMs = 120000;
    TProgramRun holder;
};

// Ctrl+S on Point with two function bodies changed, held where the frame's
// repository commits the save (its outermost transaction ends): meanwhile
// the other process cannot lock Point's class row (2303 at once: row locks
// are tried, never waited for) and the sqlite3 tool reads neither body, so
// nothing is half-stored. Once the commit is let go, the other process
// locks the row and both bodies are there.
TEST_F(ComposerCommitTest, AnotherProcessCannotLockTheClassWhileTheSaveIsInItsCommit)
{
    TClassTreeWindow* point = Open("Point@1");
    ASSERT_NE(point, nullptr);
    // Two bodies changed: two Text rows that the one commit stores.
    const std::string repository = sys.At("repo/Zorvane.db");
    const std::string bodiesStored = "select count(*) from Text where cid = 1 and Text like '%held in the commit%'";
    for (const char* function : {"Offset", "Y"}) {
        auto* body = dynamic_cast<TTextPropNode*>(Find(point->GetRoot(), NODETYPE_FUNCTION_BODY, function));
        ASSERT_NE(body, nullptr) << function;
        ASSERT_TRUE(body->SetText(std::string("// ") + function + " held in the commit\n"));
    }
    point->RefreshTitle();
    ASSERT_TRUE(point->IsDirty());
    ASSERT_EQ(Sqlite3Says(repository, bodiesStored), "0");

    int depth = 0;
    int held = 0;
    std::string lockAnswer;
    std::string storedWhileHeld;
    app.Wrapper()->SetHook([&](const std::string& table, const std::string& operation) {
        if (table != "Database")
            return 1;
        if (operation == "BeginTrans") {
            ++depth;
        } else if (operation == "Rollback") {
            --depth;
        } else if (operation == "CommitTrans" && --depth == 0 && !held) {
            held = 1;
            holder.Ask("repo-lock 1", "error " + std::to_string(ESP_LOCKING_VIOLATION), kAnswerMs);
            lockAnswer = holder.LastAnswer();
            storedWhileHeld = Sqlite3Says(repository, bodiesStored);
        }
        return 1;
    });
    Keys(false, false);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_CLASS, 0);
    app.Wrapper()->SetHook({});

    ASSERT_EQ(held, 1) << "the save never committed";
    EXPECT_EQ(lockAnswer, "error " + std::to_string(ESP_LOCKING_VIOLATION)) << "the row was free during the commit";
    EXPECT_EQ(storedWhileHeld, "0") << "a body was readable before the commit ended";
    EXPECT_FALSE(point->IsDirty());
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Sqlite3Says(repository, bodiesStored), "2") << "both bodies, in one commit";
    EXPECT_TRUE(holder.Ask("repo-lock 1", "ok", kAnswerMs)) << holder.LastAnswer();
    EXPECT_TRUE(holder.Ask("repo-unlock", "ok", kAnswerMs)) << holder.LastAnswer();
}

// ------------------------------------------------------------ program commands

TEST_F(ComposerToolsTest, ProgramCommandsWithoutAQuotedParameterFailWith2402)
{
    const char* commands[] = {
        "[OpenFromFile]", "[OpenFromFile(12)]", "[SetActiveProject(\"\")]", "[SetActiveProject(-3)]"};
    for (const char* text : commands) {
        std::string copy = text;
        frame->ClearError();
        EXPECT_EQ(frame->ExecDdeCommand(copy.data()), 0) << text;
        EXPECT_EQ(frame->Status(), ESP_BAD_COMMAND_PARAMETER) << text;
        const std::string diagnostic = frame->DiagMsg() != nullptr ? frame->DiagMsg() : "";
        EXPECT_NE(diagnostic.find(text[5] == 'F' ? "OpenFromFile" : "SetActiveProject"), std::string::npos)
            << text << ": " << diagnostic;
    }
}

TEST_F(ComposerToolsTest, OpenFromFileAsksAboutAPlainFileWithItsControlCharactersShown)
{
    const std::string path = sys.At("work/notes\x1b[2Jwiped\n.txt");
    WriteText(path, "plain text\n");
    std::vector<std::string> asked;
    SetMessageBoxScript([&asked](const char* text, const char*, UINT) {
        asked.push_back(text);
        return IDNO;
    });
    std::string command = "[OpenFromFile(\"?" + path + "\")]";
    EXPECT_EQ(frame->ExecDdeCommand(command.data()), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], sys.At("work/notes\\x1b[2Jwiped\\x0a.txt") + TEditorFrame::kNotGeneratedQuestion);
    EXPECT_TRUE(frame->GetClassWindows().empty());
    EXPECT_EQ(frame->GetZorvaneMDIChild(), nullptr) << "No opens nothing";
}

TEST_F(ComposerToolsTest, SetActiveProjectAsksOnlyWhenAnotherProjectIsActive)
{
    WriteText(sys.At("work/one.zpj"), "[Project]\n");
    WriteText(sys.At("work/two.zpj"), "[Project]\n");
    std::vector<std::string> asked;
    int answer = IDNO;
    SetMessageBoxScript([&asked, &answer](const char* text, const char*, UINT) {
        asked.push_back(text);
        return answer;
    });
    auto run = [this](const std::string& path) {
        std::string command = "[SetActiveProject(\"" + path + "\")]";
        return frame->ExecDdeCommand(command.data());
    };
    auto active = [this]() {
        TProfile* project = sys.System().GetProjectProfile();
        return project != nullptr ? std::string(project->Path()) : std::string();
    };
    EXPECT_EQ(run(sys.At("work/one.zpj")), 1);
    EXPECT_TRUE(asked.empty()) << "no project was active";
    EXPECT_EQ(active(), sys.At("work/one.zpj"));

    EXPECT_EQ(run(sys.At("work/one.zpj")), 1);
    EXPECT_TRUE(asked.empty()) << "the active project itself";

    EXPECT_EQ(run(sys.At("work/two.zpj")), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
        "You have opened classes from project \"two\" in the Class Foundry.\nThis is not the currrent project in the "
        "Class Composer.\n\nWould you like to change projects?");
    EXPECT_EQ(active(), sys.At("work/one.zpj")) << "No keeps the project";

    answer = IDYES;
    EXPECT_EQ(run(sys.At("work/two.zpj")), 1);
    EXPECT_EQ(active(), sys.At("work/two.zpj"));

    frame->SendMessage(WM_COMMAND, ID_FILE_NO_PROJECT, 0);
    EXPECT_EQ(active(), "");
}

TEST_F(ComposerToolsTest, OpenAndCaptureOnAReadOnlyClassCapturesNothing)
{
    ASSERT_NE(Open("-Point@1"), nullptr);
    const std::set<std::string> tmpBefore = TmpFiles();
    std::string command = "[OpenAndCapture(1)]";
    EXPECT_EQ(frame->ExecDdeCommand(command.data()), 1);
    ASSERT_NE(frame->FindClassWindow(kPoint), nullptr);
    EXPECT_TRUE(frame->FindClassWindow(kPoint)->IsReadOnly());
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(TmpFiles(), tmpBefore);

    std::string none = "[OpenAndCapture(0)]";
    EXPECT_EQ(frame->ExecDdeCommand(none.data()), 0);
}

// ------------------------------------------------------------ class commands

TEST_F(ComposerToolsTest, NextAndPreviousClassCycleTheWindows)
{
    TClassTreeWindow* point = Open("Point@1");
    TClassTreeWindow* line = Open("Line@2");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(line, nullptr);
    AddClass(3, "Circle");
    TClassTreeWindow* circle = Open("Circle@3");
    ASSERT_NE(circle, nullptr);
    using Order = std::vector<TClassTreeWindow*>;
    ASSERT_EQ(frame->GetClassWindows(), (Order{circle, line, point}));
    struct Row {
        UINT command;
        Order after;
    };
    const Row rows[] = {
        // Next goes round the ring: every window in turn, the current one
        // last; Previous goes back the same way.
        {ID_WINDOW_NEXT_CLASS, {line, point, circle}},
        {ID_WINDOW_NEXT_CLASS, {point, circle, line}},
        {ID_WINDOW_NEXT_CLASS, {circle, line, point}},
        {ID_WINDOW_PREV_CLASS, {point, circle, line}},
        {ID_WINDOW_PREV_CLASS, {line, point, circle}},
        {ID_WINDOW_NEXT_CLASS, {point, circle, line}},
    };
    for (const Row& row : rows) {
        frame->SendMessage(WM_COMMAND, row.command, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->GetClassWindows(), row.after) << row.command;
        EXPECT_TRUE(row.after.front()->IsActive()) << row.command;
    }
}

TEST_F(ComposerToolsTest, SaveWithCtrlSavesEveryChangedClassAndWithoutItTheCurrentOne)
{
    TClassTreeWindow* point = Open("Point@1");
    TClassTreeWindow* line = Open("Line@2");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(line, nullptr);
    auto change = [](TClassTreeWindow* window) {
        window->GetRoot()->SetStatus(NODE_CHANGED);
        window->RefreshTitle();
    };
    change(point);
    change(line);
    Keys(false, false);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_CLASS, 0);
    EXPECT_FALSE(line->IsDirty()) << "the current class";
    EXPECT_TRUE(point->IsDirty());
    change(line);
    Keys(true, false);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_CLASS, 0);
    EXPECT_FALSE(line->IsDirty());
    EXPECT_FALSE(point->IsDirty());
    EXPECT_TRUE(sys.Dialog().Messages().empty()) << ::testing::PrintToString(Shown());
}

}  // namespace
