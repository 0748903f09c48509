// The fleet intake frame offscreen: New Project by its own message and its
// numbering, the three windows, paths dropped on the frame (folders with the
// recursion question, files of other types, Developer Studio projects), the
// project file written and read back, and Remove's question.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/progressdialog.h"
#include "appframe/views/imagelists.h"
#include "capture/ficaptureoptions.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editor_double.h"
#include "intake/fianalysis.h"
#include "intake/ficlasseswindow.h"
#include "intake/fifileswindow.h"
#include "intake/filogwindow.h"
#include "intake/fimainframe.h"
#include "intake/fioptions.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/commdlg.h"
#include "ui/msgbox.h"
#include "ui/propsheet.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

class TFITestApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TFITestApp()
    {
        appId = ZRVNAPP_INTAKE;
        m_pszAppName = "Fleet Intake Test";
    }
    int CreateMainWindow() override { return 1; }
};

// A box the frame showed: its text and buttons.
struct TBox {
    std::string text;
    UINT type;
};

class FIMainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        SetMessageBoxScript([this](const char* text, const char*, UINT type) {
            boxes.push_back({text, type});
            return answer;
        });
        frame = new TFIMainFrame(&app);
        // A new project's first save asks for its name: the user takes the
        // one offered. Saving makes the project's folder the current one.
        startedIn = std::filesystem::current_path();
        AfxSetFileDialogScript([this](const CFileDialog& dialog) -> std::optional<TFileChoice> {
            if (std::string(dialog.m_ofn.lpstrTitle) != "Save Project As...")
                return std::nullopt;
            return TFileChoice(frame->GetProjectPath());
        });
        ASSERT_TRUE(frame->CreateFrame());
        // The analyses here run without their option sheet, as with the
        // bypass set and Shift up; the sheet's own test turns it off.
        frame->GetDesktopOptions().BypassCommandOptions = 1;
        AfxWidgetOf(frame)->resize(900, 600);
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr) {
            std::vector<TZorvaneMDIChild*> children;
            for (TZorvaneMDIChildIter child(frame); !!child; ++child)
                children.push_back(child);
            for (TZorvaneMDIChild* child : children)
                child->Close();
            delete AfxWidgetOf(frame);
        }
        QCoreApplication::processEvents();
        SetMessageBoxScript(nullptr);
        AfxSetFileDialogScript(nullptr);
        std::filesystem::current_path(startedIn);
        app.UseSystem(nullptr);
    }
    std::filesystem::path startedIn;
    std::string Touch(const std::string& relative)
    {
        WriteText(work.At(relative), "");
        return work.At(relative);
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        TFIFilesWindow* files = frame->GetFilesWindow();
        for (int i = 0; files != nullptr && i < files->GetList().GetItemCount(); ++i)
            rows.push_back(files->GetItemPath(i));
        return rows;
    }
    // Opens a new project in the work folder by the frame's own message.
    void NewProject()
    {
        TCwdOverride here(work.Path());
        ASSERT_TRUE(here.Changed());
        frame->OnCmdMsg(ID_INTAKE_NEW_PROJECT, CN_COMMAND, nullptr);
        // The message is posted: nothing happens until it is delivered.
        ASSERT_FALSE(frame->IsProjectOpen());
        for (int round = 0; round < 1000 && !frame->IsProjectOpen(); ++round)
            QCoreApplication::processEvents();
        ASSERT_TRUE(frame->IsProjectOpen());
    }

    TSystemFixture sys{"zrvn-fi-frame"};
    TUiAssetsModule assets;
    TScratchDir work{"zrvn-fi-work"};
    TFITestApp app;
    TFIMainFrame* frame = nullptr;
    std::vector<TBox> boxes;
    int answer = IDYES;
};

TEST_F(FIMainFrameTest, NewProjectSkipsANumberWhoseLogExistsAndMakesThreeWindows)
{
    WriteText(work.At("Project1.log"), "");
    NewProject();
    EXPECT_EQ(frame->GetProjectPath(), work.At("Project2.zcp"));
    for (int type :
        {int(TFIFilesWindow::WindowType), int(TFIMainFrame::ClassesWindowType), int(TFIMainFrame::LogWindowType)})
        EXPECT_NE(frame->FindZorvaneMDIChild(type), nullptr) << type;
    // The engines' per-class notification is no New Project.
    frame->CloseAll();
    frame->SendMessage(WM_USER + 100, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->IsProjectOpen());
}

TEST_F(FIMainFrameTest, AFolderTreeAsksOnceAndNoAddsOnlyItsOwnFiles)
{
    for (const char* name : {"tree/b.cpp", "tree/a.h", "tree/.hidden.h", "tree/notes.txt", "tree/Makefile",
             "tree/sub/c.h", "tree/sub/deeper/d.c", "tree/sub/README"})
        Touch(name);
    NewProject();
    answer = IDNO;
    ASSERT_EQ(frame->ProcessDropFile(work.At("tree").c_str()), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & 0xF, UINT(MB_YESNOCANCEL));
    EXPECT_EQ(boxes[0].text, "Do you want to recursively add files from\n\n   \"" + work.At("tree") +
                                 "\"\n\nand all of its sub-directories?\n\n    Click Yes to recursively process "
                                 "all sub-directories.\n    Click No to add files from this directory only.\n    "
                                 "Click Cancel to abort.");
    EXPECT_EQ(Rows(), (std::vector<std::string>{work.At("tree/a.h"), work.At("tree/b.cpp")}));

    boxes.clear();
    answer = IDYES;
    ASSERT_EQ(frame->ProcessDropFile(work.At("tree").c_str()), 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{work.At("tree/a.h"), work.At("tree/b.cpp"), work.At("tree/sub/c.h"),
                          work.At("tree/sub/deeper/d.c")}));
}

TEST_F(FIMainFrameTest, ADroppedTextFileIsRefusedWithItsTypeAndPath)
{
    const std::string text = Touch("notes.txt");
    NewProject();
    answer = IDOK;
    EXPECT_EQ(frame->ProcessDropFile(text.c_str()), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].text, "The file type \".txt\" is not a compatible file type.\nCan not process \"" + text + "\".");
    EXPECT_TRUE(Rows().empty());
    // A path a project entry cannot carry is refused with the path named.
    boxes.clear();
    const std::string odd = Touch("v;1.h");
    EXPECT_EQ(frame->ProcessDropFile(odd.c_str()), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.find(odd), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FIMainFrameTest, ADroppedDevStudioProjectOpensItsProjectFileAndAddsItsSources)
{
    Touch("proj/src/a.cpp");
    Touch("proj/inc/b.h");
    WriteText(work.At("proj/app.dsp"), "CPP=cl.exe\r\nSOURCE=.\\src\\a.cpp\r\nSOURCE=$(InputPath)\r\n"
                                       "SOURCE=.\\inc\\b.h\r\nSOURCE=.\\res\\app.rc\r\nSOURCE=gone.h\r\n");
    ASSERT_EQ(frame->ProcessDropFile(work.At("proj/app.dsp").c_str()), 1);
    EXPECT_EQ(frame->GetProjectPath(), work.At("proj/app.zcp"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{work.At("proj/inc/b.h"), work.At("proj/src/a.cpp")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to locate (and could not add to project) \"gone.h\".");
}

// Names that cannot be added are told once in all: a name whose macro no
// one defines as one information message, three missing files as a count.
TEST_F(FIMainFrameTest, ADevStudioProjectTellsAnUndefinedMacroOnceAndCountsTheMissingFiles)
{
    TEnvOverride unset("UNDEFINED_ZRVN_FI_MACRO", nullptr);
    Touch("proj/src/a.cpp");
    WriteText(work.At("proj/app.dsp"), "SOURCE=.\\src\\a.cpp\r\nSOURCE=$(UNDEFINED_ZRVN_FI_MACRO)\\x.h\r\n"
                                       "SOURCE=gone1.h\r\nSOURCE=.\\gone2.cpp\r\nSOURCE=\"gone3.c\"\r\n");
    const int shown = sys.Dialog().Count();
    ASSERT_EQ(frame->ProcessDropFile(work.At("proj/app.dsp").c_str()), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{work.At("proj/src/a.cpp")}));
    ASSERT_EQ(sys.Dialog().Count(), shown + 1) << "one message for the macro";
    EXPECT_EQ(sys.Dialog().Last().status, ESP_VARIABLE_NOT_DEFINED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to locate (and could not add to project) 3 items.");
}

TEST_F(FIMainFrameTest, TheSavedProjectReopensWithEachFileOnce)
{
    const std::string header = Touch("a.h");
    const std::string source = Touch("b.cpp");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(header.c_str(), 0), 1);
    ASSERT_EQ(files->AddPath(source.c_str(), 0), 1);
    ASSERT_EQ(files->AddPath(header.c_str(), 0), 1);
    ASSERT_EQ(frame->Save(), 1);
    const std::string saved = ReadText(frame->GetProjectPath());
    EXPECT_NE(saved.find("=+" + header + "@0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("=+" + source + "@1\n"), std::string::npos) << saved;

    const std::string path = frame->GetProjectPath();
    ASSERT_TRUE(frame->CloseAll());
    ASSERT_EQ(frame->Open(path.c_str(), nullptr), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{header, source}));
    EXPECT_FALSE(frame->GetProject().IsDirty());
}

// A header changed while another program had the desktop: the program's
// activation (WM_ACTIVATEAPP, from the toolkit's application state) has the
// Files window show the file's new size; an activation of a program started
// for commands only, or while it is hidden, does not.
TEST_F(FIMainFrameTest, TheWindowsAreRefreshedWhenTheProgramIsActivated)
{
    const std::string header = Touch("a.h");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(header.c_str(), 0), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(files->GetList().GetItemText(0, 2), "0");
    WriteText(header, "class A {};\n");
    // As the program's start leaves it: its first update done.
    frame->SetStateFlags(frame->GetStateFlags() | TZorvaneMDIFrame::StateFirstUpdateDone);
    frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
    for (int round = 0; round < 100; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(files->GetList().GetItemText(0, 2), "12");
}

TEST_F(FIMainFrameTest, RemoveAsksAboutTheNameOfOneRowOrTheCount)
{
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    for (const char* name : {"a.h", "b.h", "c.cpp"})
        ASSERT_EQ(files->AddPath(Touch(name).c_str(), 0), 1);
    TListCtrl& list = files->GetList();
    list.SelectItem(0, 1);
    answer = IDNO;
    files->RemoveFiles();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Are you sure you want to remove \"a.h\" from this project?");
    EXPECT_EQ(Rows().size(), 3u);

    files->SelectAll(1);
    answer = IDYES;
    files->RemoveFiles();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Are you sure you want to remove 3 items from this project?");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(frame->GetProject().Count(), 0);
}

// Without the bypass, Analyze first shows the Analyze Options sheet over the
// frame's capture options: Cancel analyses nothing, OK analyses with the
// options as confirmed.
TEST_F(FIMainFrameTest, AnalyzeShowsItsOptionSheetUnlessBypassed)
{
    WriteText(work.At("a.h"), "class A {\npublic:\n    int F();\n};\n");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(work.At("a.h").c_str(), 0), 1);
    frame->GetDesktopOptions().BypassCommandOptions = 0;
    for (const bool confirm : {false, true}) {
        std::vector<unsigned> pages;
        // A sheet's hook is its first page's template id.
        AfxSetDialogHook(TFIOptionsSheet::PreprocessorPage, [&](CDialog& dialog) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                pages.push_back(sheet->GetPage(i)->GetTemplateId());
            if (confirm) {
                sheet->SetActivePage(1);
                sheet->GetActivePage()->SetDlgItemText(190, "2");
            }
            sheet->PressButton(confirm ? PSBTN_OK : PSBTN_CANCEL);
        });
        files->SelectAll(1);
        files->Analyze();
        AfxSetDialogHook(TFIOptionsSheet::PreprocessorPage, {});
        EXPECT_EQ(pages, (std::vector<unsigned>{510, 524, 523})) << confirm;
        EXPECT_EQ(std::filesystem::exists(work.At("Project1.log")), confirm) << confirm;
    }
    EXPECT_EQ(frame->GetCaptureOptions().IndentSize, 2);
}

// The program's own buttons of the preferences dialog: each opens its sheet
// (found by its first page) with the dialog's option flags less loading, the
// desktop sheet also on the user profile while a project is open; the box
// "&Update system profile instead of user profile" adds the system profile.
TEST_F(FIMainFrameTest, ThePreferencesButtonsOpenTheirSheetsWithTheDialogsFlagsLessLoading)
{
    struct TCase {
        int button;
        UINT firstPage;
        bool systemProfile;
        int flags;
        const char* caption;
    };
    const TCase cases[] = {
        {TFIPreferencesDialog::IdAnalyze, TFIOptionsSheet::PreprocessorPage, false, OPTF_PREFERENCES,
            "Preferences for Analyze Options"},
        {TFIPreferencesDialog::IdCapture, TFIOptionsSheet::ImportPage, false, OPTF_PREFERENCES,
            "Preferences for Capture Options"},
        {TFIPreferencesDialog::IdDesktop, TFIDesktopOptionsSheet::GeneralPage, false,
            OPTF_PREFERENCES | OPTF_NO_PROJECT, "Preferences for Fleet Intake Desktop Options"},
        {TFIPreferencesDialog::IdAnalyze, TFIOptionsSheet::PreprocessorPage, true, OPTF_PREFERENCES | OPTF_SYSTEM,
            "Preferences for Analyze Options"},
        {TFIPreferencesDialog::IdCapture, TFIOptionsSheet::ImportPage, true, OPTF_PREFERENCES | OPTF_SYSTEM,
            "Preferences for Capture Options"},
        {TFIPreferencesDialog::IdDesktop, TFIDesktopOptionsSheet::GeneralPage, true,
            OPTF_PREFERENCES | OPTF_SYSTEM | OPTF_NO_PROJECT, "Preferences for Fleet Intake Desktop Options"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.systemProfile ? " system" : " user"));
        bool opened = false;
        AfxSetDialogHook(c.firstPage, [&](CDialog& d) {
            auto& sheet = static_cast<TAbsOptionsPropertySheet&>(d);
            opened = true;
            EXPECT_EQ(AfxWidgetOf(&d)->windowTitle().toStdString(), c.caption);
            EXPECT_EQ(sheet.Flags() & ~OPTF_BOX_DISABLED, c.flags);
            PressCancel(sheet);
        });
        TFIPreferencesDialog hub(frame, &sys.System(), &frame->GetDesktopOptions());
        AfxSetDialogHook(TFIPreferencesDialog::DialogId, [&hub, &c](CDialog&) {
            if (c.systemProfile)
                hub.CheckDlgButton(112, BST_CHECKED);
            Click(hub, c.button);
            hub.EndDialog(IDCANCEL);
        });
        hub.DoModal();
        AfxSetDialogHook(TFIPreferencesDialog::DialogId, {});
        AfxSetDialogHook(c.firstPage, {});
        EXPECT_TRUE(opened);
    }
}

// The analysis dialog open on the file line `path`, or null.
TZorvaneStatusDialog* AnalysisDialogAt(const std::string& path)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<TZorvaneStatusDialog*>(AfxWndOfWidget(widget));
        if (dialog != nullptr && widget->isVisible() && dialog->GetWindowText() == "Analyzing" &&
            dialog->GetDlgItemText(101) == path)
            return dialog;
    }
    return nullptr;
}

TEST_F(FIMainFrameTest, CancelInTheAnalysisDialogDuringTheHeadersParsesNoSource)
{
    WriteText(work.At("a.cpp"), "#include \"a.h\"\nint A::F() { return 1; }\n");
    WriteText(work.At("a.h"), "class A {\npublic:\n    int F();\n};\n");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(work.At("a.cpp").c_str(), 0), 1);
    ASSERT_EQ(files->AddPath(work.At("a.h").c_str(), 0), 1);
    files->SelectAll(1);
    // The parser lets window messages through when it asks about a cancel:
    // the watcher then finds the dialog on the header and clicks Cancel.
    QTimer watcher;
    std::vector<std::string> labels;
    bool clicked = false;
    QObject::connect(&watcher, &QTimer::timeout, [&]() {
        TZorvaneStatusDialog* dialog = AnalysisDialogAt(work.At("a.h"));
        if (dialog == nullptr || clicked)
            return;
        for (int label : {99, 98, 97})
            labels.push_back(dialog->GetDlgItemText(label));
        clicked = true;
        QTest::mouseClick(AfxWidgetOf(dialog->GetDlgItem(IDCANCEL)), Qt::LeftButton);
    });
    watcher.start(0);
    files->Analyze();
    watcher.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(labels, (std::vector<std::string>{"File:", "Class:", "Member:"}));
    EXPECT_EQ(files->GetList().GetItemStatus(1), UINT(TFIAnalysis::AnalyzedWithErrors));
    EXPECT_EQ(files->GetList().GetItemStatus(0), UINT(TFIAnalysis::NotAnalyzed)) << "no source parsed";
    const std::string log = ReadText(work.At("Project1.log"));
    EXPECT_EQ(log.find("File: " + work.At("a.cpp")), std::string::npos) << log;
    EXPECT_NE(log.find("\nAnalyzed:  "), std::string::npos) << log;
    EXPECT_EQ(AnalysisDialogAt(work.At("a.h")), nullptr) << "the dialog closed with the analysis";
}

// The Classes window lists each class the analysis adds, as it is added,
// with its scope and the header it was declared in; a reset empties it.
TEST_F(FIMainFrameTest, TheClassesWindowListsTheClassesOfTheAnalysisAsTheyAreFound)
{
    WriteText(work.At("z.h"), "namespace N {\nclass Zeta {\n    int z;\n};\n}\nstruct Alpha {\n    int a;\n};\n");
    NewProject();
    TFIClassesWindow* classes = frame->GetClassesWindow();
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(frame->FindZorvaneMDIChild(TFIClassesWindow::WindowType), classes);
    EXPECT_EQ(classes->GetList().GetItemCount(), 0);
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(work.At("z.h").c_str(), 0), 1);
    files->SelectAll(1);
    files->Analyze();
    TListCtrl& list = classes->GetList();
    ASSERT_EQ(list.GetItemCount(), 2) << ReadText(work.At("Project1.log"));
    const struct {
        const char* name;
        CLASSTYPE type;
    } rows[] = {{"N::Zeta", CLASSTYPE_CLASS}, {"Alpha", CLASSTYPE_STRUCT}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.GetItemText(i, TFIClassesWindow::ColumnName), rows[i].name);
        EXPECT_EQ(list.GetItemText(i, TFIClassesWindow::ColumnDeclaredIn), work.At("z.h")) << i;
        EXPECT_EQ(list.GetItemImage(i), TClassTypeImageList::GetImageIndex(rows[i].type)) << i;
        ASSERT_NE(classes->GetClassRecord(i), nullptr);
    }
    // A window made over a table that already holds classes lists them.
    classes->RemoveAll();
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, TFIClassesWindow::ColumnName), "Alpha");
    ASSERT_EQ(frame->ResetAnalysis(1, 0), 1);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(FIMainFrameTest, CaptureWritesTheSelectedClassesByNameAndCtrlDoubleClickOnlyBeeps)
{
    WriteText(work.At("z.h"), "class Zeta {\n    int z;\n};\nstruct Alpha {\n    int a;\n};\n");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(work.At("z.h").c_str(), 0), 1);
    files->SelectAll(1);
    files->Analyze();
    TFIClassesWindow* classes = frame->GetClassesWindow();
    ASSERT_EQ(classes->GetList().GetItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        classes->GetList().SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    frame->GetCaptureOptions().ProcessingStyle = TFICaptureOptions::PROCESS_DX_ONLY;
    boxes.clear();
    ASSERT_EQ(classes->Capture(), 1);
    const std::string dx = work.At("Project1.dx");
    const std::string text = ReadText(dx);
    ASSERT_NE(text.find("Alpha"), std::string::npos) << text;
    EXPECT_LT(text.find("Alpha"), text.find("Zeta")) << "Zeta is row 0, Alpha row 1";
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;

    std::filesystem::remove(dx);
    std::vector<UINT> beeps;
    SetMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    TListCtrl::DoubleClickInfo click{classes->GetList().GetSafeHwnd(), MK_CONTROL, 5, 5};
    classes->SendMessage(TListCtrl::NotifyDoubleClick, 0x203, reinterpret_cast<LPARAM>(&click));
    SetMessageBeepHook(nullptr);
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONHAND});
    EXPECT_FALSE(std::filesystem::exists(dx));
}

// Analyses a header and a source through the Files window, then resets.
class FIAnalyzedFrameTest : public FIMainFrameTest {
protected:
    void SetUp() override
    {
        FIMainFrameTest::SetUp();
        WriteText(work.At("a.cpp"), "#include \"a.h\"\nint A::F() { return 1; }\n");
        WriteText(work.At("a.h"), "class A {\npublic:\n    int F();\n};\n");
        NewProject();
        files = frame->GetFilesWindow();
        ASSERT_EQ(files->AddPath(work.At("a.cpp").c_str(), 0), 1);
        ASSERT_EQ(files->AddPath(work.At("a.h").c_str(), 0), 1);
        files->SelectAll(1);
        files->Analyze();
    }
    std::vector<UINT> Statuses()
    {
        std::vector<UINT> statuses;
        for (int i = 0; i < files->GetList().GetItemCount(); ++i)
            statuses.push_back(files->GetList().GetItemStatus(i));
        return statuses;
    }
    std::string LogPath() { return work.At("Project1.log"); }

    TFIFilesWindow* files = nullptr;
};

TEST_F(FIAnalyzedFrameTest, AnalyzeMarksTheRowsAndWritesTheLogBesideTheProject)
{
    EXPECT_EQ(Statuses(), (std::vector<UINT>{1, 1}));
    const std::string log = ReadText(LogPath());
    EXPECT_NE(log.find("\nAnalyzed:  "), std::string::npos) << log;
    EXPECT_LT(log.find("File: " + work.At("a.h")), log.find("File: " + work.At("a.cpp"))) << log;
    // The project was saved before the analysis.
    EXPECT_NE(ReadText(work.At("Project1.zcp")).find("=+" + work.At("a.h") + "@0"), std::string::npos);
    files->Analyze();
    EXPECT_NE(ReadText(LogPath()).find("Skipped:   2 previously analyzed files"), std::string::npos);
}

TEST_F(FIAnalyzedFrameTest, RowsShowTheirTypeAndOutcomeAndTheViewComesBackWithTheProject)
{
    TListCtrl& list = files->GetList();
    EXPECT_EQ(list.GetImageList(LVSIL_STATE), TStatusTypeImageList::GetSmallImageList());
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), TFileTypeImageList::GetSmallImageList());
    EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), TFileTypeImageList::GetLargeImageList());
    // a.cpp then a.h: the source's picture, then the header's.
    EXPECT_EQ(list.GetItemImage(0), TFileTypeImageList::GetImageIndex(GENFILE_SOURCE));
    EXPECT_EQ(list.GetItemImage(1), TFileTypeImageList::GetImageIndex(GENFILE_HEADER));
    EXPECT_EQ(Statuses(), (std::vector<UINT>{TFIAnalysis::Analyzed, TFIAnalysis::Analyzed}));

    list.SetViewMode(LVM_SMALLICONS);
    list.SetAutoArrange(0);
    ASSERT_TRUE(list.SetItemPosition(1, CPoint(200, 120)));
    files->SetSortColumn(TFIFilesWindow::ColumnSize);
    ASSERT_EQ(frame->Save(), 1);
    const std::string path = frame->GetProjectPath();
    // Icon views keep each file's position in its entry.
    EXPECT_NE(ReadText(path).find("=+" + work.At("a.h") + "@0;200,120\n"), std::string::npos) << ReadText(path);
    ASSERT_TRUE(frame->CloseAll());
    ASSERT_EQ(frame->Open(path.c_str(), nullptr), 1);
    files = frame->GetFilesWindow();
    EXPECT_EQ(files->GetList().GetViewMode(), LVM_SMALLICONS);
    EXPECT_EQ(files->GetSortColumn(), int(TFIFilesWindow::ColumnSize));
    CPoint at;
    ASSERT_TRUE(files->GetList().GetItemPosition(files->FindItem(work.At("a.h").c_str()), &at));
    EXPECT_EQ(at, CPoint(200, 120));
    // The outcome is not kept: reopened, every file counts as not analysed.
    EXPECT_EQ(Statuses(), (std::vector<UINT>{TFIAnalysis::NotAnalyzed, TFIAnalysis::NotAnalyzed}));
}

TEST_F(FIMainFrameTest, ANewProjectListsInDetailsWithItsIconsArrangedAutomatically)
{
    NewProject();
    EXPECT_EQ(frame->GetFilesWindow()->GetList().GetViewMode(), LVM_REPORT);
    EXPECT_TRUE(frame->GetFilesWindow()->GetList().IsAutoArrange());
}

TEST_F(FIAnalyzedFrameTest, SaveAsMovesTheProjectWithItsLogAndAsksBeforeOverwriting)
{
    WriteText(work.At("copy/taken.zcp"), "[Intake Files]\nCount=0\n");
    TCwdOverride here(work.Path());
    std::vector<std::string> chosen = {"", work.At("copy/taken"), work.At("copy/other")};
    std::vector<std::string> titles;
    AfxSetFileDialogScript([&](const CFileDialog& dialog) -> std::optional<TFileChoice> {
        titles.push_back(dialog.m_ofn.lpstrTitle);
        const std::string next = chosen.front();
        chosen.erase(chosen.begin());
        if (next.empty())
            return std::nullopt;
        return TFileChoice(next);
    });
    const std::string before = frame->GetProjectPath();
    EXPECT_EQ(frame->SaveAs(), 0) << "cancelled";
    EXPECT_EQ(frame->GetProjectPath(), before);

    sys.Dialog().Clear();
    sys.Dialog().Answer(0);
    EXPECT_EQ(frame->SaveAs(), 0) << "an existing project file kept";
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_OVERWRITE_FILE);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, work.At("copy/taken.zcp"));
    EXPECT_EQ(frame->GetProjectPath(), before);
    EXPECT_EQ(ReadText(work.At("copy/taken.zcp")), "[Intake Files]\nCount=0\n");

    ASSERT_EQ(frame->SaveAs(), 1);
    AfxSetFileDialogScript(nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>(3, "Save Project As...")));
    EXPECT_EQ(frame->GetProjectPath(), work.At("copy/other.zcp"));
    EXPECT_NE(ReadText(work.At("copy/other.zcp")).find("=+" + work.At("a.h") + "@0"), std::string::npos);
    EXPECT_EQ(ReadText(work.At("copy/other.log")), ReadText(LogPath())) << "the log goes with the project";
    EXPECT_EQ(std::string(frame->GetLog().GetName()), work.At("copy/other.log"));
    TPathname current;
    current.GetDir();
    EXPECT_EQ(std::string(current.Path()), work.At("copy"));
    EXPECT_EQ(frame->GetWindowText(), "Zorvane Fleet Intake - other");
}

TEST_F(FIMainFrameTest, SelectZorvaneGeneratedSelectsOnlyFilesWithAValidIdentificationLine)
{
    WriteText(work.At("gen.h"), "//:Header:42, \"TPoint\", 1a2b3c4d\nclass TPoint {};\n");
    WriteText(work.At("nil.h"), "//:Header:0, \"TNone\", 1a2b3c4d\n");
    WriteText(work.At("broken.cpp"), "//:Source:7\n");
    WriteText(work.At("plain.cpp"), "int x;\n");
    WriteText(work.At("kept.cpp"), "int y;\n");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    for (const char* name : {"gen.h", "nil.h", "broken.cpp", "plain.cpp", "kept.cpp"})
        ASSERT_EQ(files->AddPath(work.At(name).c_str(), 0), 1) << name;
    TListCtrl& list = files->GetList();
    list.SelectItem(4, 1);
    frame->MDIActivate(files);
    files->OnCmdMsg(ID_INTAKE_SELECT_GENERATED, CN_COMMAND, nullptr);
    std::vector<int> selected;
    for (int i = 0; i < list.GetItemCount(); ++i)
        selected.push_back(list.IsSelected(i));
    // Only the one with a class id is added; the row selected before stays.
    EXPECT_EQ(selected, (std::vector<int>{1, 0, 0, 0, 1}));
}

TEST_F(FIMainFrameTest, AddFilesTakesEachChosenFileByItsType)
{
    const std::string header = Touch("add/a.h");
    const std::string text = Touch("add/notes.txt");
    Touch("other/b.cpp");
    WriteText(work.At("other/list.zcp"), "[Intake Files]\nCount=1\n0=+" + work.At("other/b.cpp") + "@1\n");
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    std::vector<std::string> titles;
    AfxSetFileDialogScript([&](const CFileDialog& dialog) -> std::optional<TFileChoice> {
        titles.push_back(dialog.m_ofn.lpstrTitle);
        return TFileChoice(std::vector<std::string>{header, text, work.At("other/list.zcp")});
    });
    answer = IDNO;
    files->OnCmdMsg(ID_INTAKE_ADD_FILES, CN_COMMAND, nullptr);
    EXPECT_EQ(titles, std::vector<std::string>{"Add Files"});
    EXPECT_EQ(Rows(), std::vector<std::string>{header});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The file type \".txt\" is not a recognized C/C++ header or source file type.\n"
                             "Can not reengineer \"" +
                                 text + "\".");
    EXPECT_EQ(boxes[1].text, "Do you want to add files from this Zorvane project file\n\n   \"" +
                                 work.At("other/list.zcp") +
                                 "\"\n\ninto the currently open project?\n\n    Click Yes to add to current "
                                 "project.\n    Click No to skip this file.");
    // Yes adds the project file's list.
    answer = IDYES;
    files->OnCmdMsg(ID_INTAKE_ADD_FILES, CN_COMMAND, nullptr);
    AfxSetFileDialogScript(nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::string>{header, work.At("other/b.cpp")}));
}

TEST_F(FIMainFrameTest, EditSourceOpensTheSelectedFilesInNameOrderAtOnceOrOneByOne)
{
    TEditorDouble editor(sys.System());
    ASSERT_TRUE(editor.Ready());
    const auto setup = editor.setup;
    const auto log = editor.log;
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    for (const char* name : {"c.cpp", "a.h", "b.h"})
        ASSERT_EQ(files->AddPath(Touch(name).c_str(), 0), 1);
    files->GetList().SelectItem(0, 1);
    files->GetList().SelectItem(1, 1);
    const std::string a = work.At("a.h"), c = work.At("c.cpp");
    const struct {
        LONG32 limit;
        int failingCall;
        int result;
        std::string calls;
    } cases[] = {
        {8, 0, 1, "EdGetInfo 12\nEdEditMultiFile " + a + "|" + c + "\n"},
        {1, 0, 1, "EdGetInfo 12\nEdEditFile " + a + " 0\nEdEditFile " + c + " 0\n"},
        {1, 1, 0, "EdGetInfo 12\nEdEditFile " + a + " 0\n"},  // stops at the first failure
    };
    for (const auto& c : cases) {
        setup(c.limit, c.failingCall);
        sys.Dialog().Clear();
        EXPECT_EQ(files->EditSource(), c.result) << c.limit;
        EXPECT_EQ(std::string(log()), c.calls);
        EXPECT_EQ(sys.Dialog().Count(), c.result ? 0 : 1) << "a failure is shown";
        EXPECT_EQ(sys.System().GetEditorSubSystem(0), nullptr) << "unloaded again";
    }
}

// Records the text and state an update handler set.
class TToggleUI : public CCmdUI {
public:
    explicit TToggleUI(UINT id) : CCmdUI(id) {}
    void Enable(BOOL on) override { enabled = on; }
    void SetText(const char* value) override { text = value; }
    BOOL enabled = FALSE;
    std::string text;
};

TEST_F(FIMainFrameTest, WindowTogglesHideAndShowTheWindowsAndSaySo)
{
    const struct {
        UINT command;
        int type;
        const char* hide;
        const char* show;
    } toggles[] = {
        {ID_INTAKE_FILES_WINDOW, TFIFilesWindow::WindowType, "Hide &Files Window", "Show &Files Window"},
        {ID_INTAKE_CLASSES_WINDOW, TFIMainFrame::ClassesWindowType, "Hide Cl&asses Window", "Show Cl&asses Window"},
        {ID_INTAKE_LOG_WINDOW, TFIMainFrame::LogWindowType, "Hide &Log Window", "Show &Log Window"},
    };
    TToggleUI closed(ID_INTAKE_FILES_WINDOW);
    closed.DoUpdate(frame, TRUE);
    EXPECT_FALSE(closed.enabled) << "no project, no windows";
    NewProject();
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.type);
        TZorvaneMDIChild* window = frame->FindZorvaneMDIChild(toggle.type);
        ASSERT_NE(window, nullptr);
        frame->MDIActivate(window);
        TToggleUI shown(toggle.command);
        shown.DoUpdate(frame, TRUE);
        EXPECT_TRUE(shown.enabled);
        EXPECT_EQ(shown.text, toggle.hide);

        frame->OnCmdMsg(toggle.command, CN_COMMAND, nullptr);
        EXPECT_FALSE(window->IsWindowVisible());
        EXPECT_NE(frame->MDIGetActive(), window) << "the next window is active";
        TToggleUI hidden(toggle.command);
        hidden.DoUpdate(frame, TRUE);
        EXPECT_EQ(hidden.text, toggle.show);

        frame->OnCmdMsg(toggle.command, CN_COMMAND, nullptr);
        EXPECT_TRUE(window->IsWindowVisible());
        EXPECT_EQ(frame->MDIGetActive(), window);
    }
}

TEST_F(FIAnalyzedFrameTest, ResetAnalysisAsksUnlessShiftAndPurgesWithCtrl)
{
    const struct {
        int noQuestion;
        int purge;
        int answer;
        bool asked;
        bool logKept;
        int result;
    } rows[] = {
        {1, 1, IDYES, false, false, 1},   // Shift+Ctrl: purged without a question
        {1, 0, IDYES, false, true, 1},    // Shift alone: the log stays
        {0, 0, IDYES, true, false, 1},    // asked, Yes purges
        {0, 1, IDNO, true, true, 1},      // asked, No keeps it
        {0, 0, IDCANCEL, true, true, 0},  // asked, Cancel resets nothing
    };
    for (const auto& row : rows) {
        files->SelectAll(1);
        files->Analyze();
        boxes.clear();
        answer = row.answer;
        EXPECT_EQ(frame->ResetAnalysis(row.noQuestion, row.purge), row.result);
        EXPECT_EQ(boxes.size(), row.asked ? 1u : 0u);
        if (row.asked) {
            EXPECT_EQ(boxes[0].text, "Purge Logfile?");
        }
        EXPECT_EQ(TPathname(LogPath().c_str()).Exists() != 0, row.logKept) << row.noQuestion << row.purge;
        EXPECT_EQ(Statuses(), row.result ? (std::vector<UINT>{0, 0}) : (std::vector<UINT>{1, 1}));
        frame->ResetAnalysis(1, 0);
    }
}

}  // namespace

namespace {

// A capture option whose value names nothing in its list: Analyze tells the
// user which value of which profile is wrong, then analyses with the default.
TEST_F(FIMainFrameTest, ABadCaptureOptionValueIsToldWithTheValueBeforeTheAnalysis)
{
    WriteText(work.At("a.h"), "class A {\npublic:\n    int F();\n};\n");
    NewProject();
    // The profile the options are read from while the project is open.
    TProfile* profile = frame->GetUserProfile(1);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(
        profile->WriteString(SceProfileItem(TFICaptureOptions::Section, TFICaptureOptions::KeyGuardStyle), "Sideways"));
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(work.At("a.h").c_str(), 0), 1);
    files->SelectAll(1);
    files->Analyze();
    const auto& shown = sys.Dialog().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, TScriptedDialog::Info);
    EXPECT_EQ(shown[0].status, ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(shown[0].diagnostic, "Sideways");
    EXPECT_EQ(shown[0].location, static_cast<const char*>(profile->Path()));
    EXPECT_NE(shown[0].text.find("Invalid profile keyword value"), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("Sideways"), std::string::npos) << shown[0].text;
    EXPECT_FALSE(profile->Error());
    EXPECT_EQ(frame->GetCaptureOptions().GuardStyle, TFICaptureOptions().GuardStyle);
    EXPECT_NE(ReadText(work.At("Project1.log")).find("\nAnalyzed:  "), std::string::npos);
}

// While a project is open its file is the system's project profile: the
// options are read from and written to it, with the user profile behind it;
// closing the project ends it.
TEST_F(FIMainFrameTest, TheOpenProjectsFileIsTheProfileOfItsOptions)
{
    ASSERT_EQ(sys.System().GetProjectProfile(), nullptr);
    ASSERT_EQ(frame->Open(work.At("p.zcp").c_str(), nullptr), 1);
    TProfile* project = sys.System().GetProjectProfile();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(frame->GetUserProfile(1), project);
    EXPECT_EQ(std::string(project->Path()), work.At("p.zcp"));
    const auto guardStyle = SceProfileItem(TFICaptureOptions::Section, TFICaptureOptions::KeyGuardStyle);
    ASSERT_TRUE(project->WriteString(guardStyle, "Sideways"));
    EXPECT_NE(ReadText(work.At("p.zcp")).find("Sideways"), std::string::npos);
    TProfile* user = sys.System().GetUserProfile();
    EXPECT_EQ(ReadText(user->Path()).find("Sideways"), std::string::npos);
    // The status bar's second pane names the active project.
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "p ");

    ASSERT_EQ(frame->CloseAll(), 1);
    EXPECT_EQ(sys.System().GetProjectProfile(), nullptr);
    EXPECT_EQ(frame->GetUserProfile(1), user);
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "<None> ");
}

// A pop-up menu as it opened: its items (separators and sub-menus left out
// of the enabled states, which their own update gives) and where it opened.
struct TShownPopup {
    bool shown = false;
    QPoint at;
    std::vector<std::string> items;
    std::vector<std::string> enabled;
};

// Reads a pop-up menu as soon as it shows, from inside its loop, and
// closes it, after choosing the item `choose` when one is named.
class TPopupCatcher : public QObject {
public:
    TPopupCatcher(TShownPopup& popup, const std::string& choose) : popup(popup), choose(choose)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (event->type() == QEvent::Show && menu != nullptr && !popup.shown) {
            popup.shown = true;
            QTimer::singleShot(0, this, [this, menu]() { Read(menu); });
        }
        return false;
    }

private:
    void Read(QMenu* menu)
    {
        popup.at = menu->pos();
        QAction* chosen = nullptr;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const std::string text = item->text().toStdString();
            popup.items.push_back(text);
            if (item->menu() == nullptr && item->isEnabled())
                popup.enabled.push_back(text);
            if (text == choose)
                chosen = item;
        }
        menu->close();
        if (chosen != nullptr)
            chosen->trigger();
    }

    TShownPopup& popup;
    std::string choose;
};

// Runs `open`, which is to show a pop-up menu; reads the menu from inside
// its loop and closes it, after choosing the item `choose` when one is named.
TShownPopup CatchPopup(const std::function<void()>& open, const std::string& choose = {})
{
    TShownPopup popup;
    TPopupCatcher catcher(popup, choose);
    open();
    // The command of a chosen item comes after its menu is over.
    QCoreApplication::processEvents();
    return popup;
}

// The middle of row `row` of a list window, in its list's client area.
QPoint RowCentre(TZorvaneMDIListView* window, int row)
{
    QTreeWidget* tree = AfxTreeWidgetOf(&window->GetList());
    return tree->visualItemRect(tree->topLevelItem(row)).center();
}

// Tiles the windows, so that each shows its rows, and makes `window` the
// active one.
void TileAndActivate(TFIMainFrame* frame, CMDIChildWnd* window)
{
    frame->OnCmdMsg(ID_WINDOW_TILE_HORZ, CN_COMMAND, nullptr);
    frame->MDIActivate(window);
    QCoreApplication::processEvents();
}

// A right click at `at` of a list's rows as the windowing system gives it:
// the button goes down (which selects the row under it), the toolkit asks
// for the context menu, the button goes up; the menu opens once the loop
// has handled the release.
void RightClick(QWidget* rows, QPoint at)
{
    QTest::mousePress(rows, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &ask);
    QTest::mouseRelease(rows, Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::sendPostedEvents();
}

// The line of the log that starts the section of `path`, or 0.
int SectionLine(TKitWindow* kit, const std::string& path)
{
    for (int line = 1; line <= kit->LineCount(); ++line)
        if (kit->LineText(line) == "File: " + path)
            return line;
    return 0;
}

// The Files window's context menu: a right click on a row selects it and
// opens the row commands, a right click with nothing selected the window
// commands, and the menu key opens it at the window's top left corner.
// Each command is enabled as its rule says.
TEST_F(FIAnalyzedFrameTest, TheFilesWindowsContextMenuOpensByMouseAndMenuKeyWithItsCommandsEnabled)
{
    TileAndActivate(frame, files);
    files->SelectAll(0);
    QWidget* rows = AfxTreeWidgetOf(&files->GetList())->viewport();
    const int header = files->FindItem(work.At("a.h").c_str());
    const QPoint onRow = RowCentre(files, header);
    const TShownPopup selection = CatchPopup([&]() { RightClick(rows, onRow); });
    ASSERT_TRUE(selection.shown);
    EXPECT_EQ(selection.at, rows->mapToGlobal(onRow));
    EXPECT_EQ(selection.items,
        (std::vector<std::string>{"Arrange &Icons", "&Analyze...", "Edit &Source...", "Find in &Log", "Re&move"}));
    EXPECT_EQ(
        selection.enabled, (std::vector<std::string>{"&Analyze...", "Edit &Source...", "Find in &Log", "Re&move"}));
    EXPECT_TRUE(files->GetList().IsSelected(header));
    EXPECT_EQ(files->GetList().GetSelectedCount(), 1u);

    // Nothing selected: the window's own commands; the project dictionary
    // is the frame's to enable.
    files->SelectAll(0);
    const QPoint belowRows(5, rows->height() - 3);
    ASSERT_EQ(files->GetList().HitTest(CPoint{belowRows.x(), belowRows.y()}), -1);
    const TShownPopup window = CatchPopup([&]() { RightClick(rows, belowRows); });
    ASSERT_TRUE(window.shown);
    EXPECT_EQ(window.items, (std::vector<std::string>{"&View", "Arrange &Icons", "&Line up Icons",
                                "&Edit Project Dictionary...", "Re&fresh", "&Reset Analysis"}));
    std::vector<std::string> enabled = {"Re&fresh", "&Reset Analysis"};
    CTestCmdUI dictionary(ID_PROJECT_DICTIONARY);
    dictionary.DoUpdate(frame, TRUE);
    if (dictionary.m_bEnabled)
        enabled.insert(enabled.begin(), "&Edit Project Dictionary...");
    // Lining up is for the icon views; the list shows details.
    EXPECT_EQ(window.enabled, enabled);

    // The menu key, on the list that has the keyboard: the windowing system
    // asks the focus widget for its menu, without a point.
    files->GetList().SelectItem(0, 1);
    QWidget* focus = AfxTreeWidgetOf(&files->GetList());
    const TShownPopup key = CatchPopup([&]() {
        QContextMenuEvent ask(QContextMenuEvent::Keyboard, QPoint(), focus->mapToGlobal(QPoint()));
        QApplication::sendEvent(focus, &ask);
    });
    ASSERT_TRUE(key.shown);
    EXPECT_EQ(key.at, AfxClientWidgetOf(files)->mapToGlobal(QPoint(3, 3)));
    EXPECT_EQ(key.items.front(), "Arrange &Icons");
}

// The Classes window's context menu: Capture and Generate Web Site for the
// selected classes, the window's commands without a selection.
TEST_F(FIAnalyzedFrameTest, TheClassesWindowsContextMenuOffersTheRunsForASelection)
{
    TFIClassesWindow* classes = frame->GetClassesWindow();
    TileAndActivate(frame, classes);
    ASSERT_GE(classes->GetList().GetItemCount(), 1);
    QWidget* rows = AfxTreeWidgetOf(&classes->GetList())->viewport();
    const TShownPopup selection = CatchPopup([&]() { RightClick(rows, RowCentre(classes, 0)); });
    ASSERT_TRUE(selection.shown);
    EXPECT_EQ(selection.items,
        (std::vector<std::string>{"Arrange &Icons", "&Capture...", "Generate &Web Site...", "&Reset Analysis"}));
    EXPECT_EQ(selection.enabled, (std::vector<std::string>{"&Capture...", "Generate &Web Site...", "&Reset Analysis"}));

    classes->SelectAll(0);
    const TShownPopup window = CatchPopup([&]() { classes->OnContextMenu(CPoint{-1, -1}); });
    ASSERT_TRUE(window.shown);
    EXPECT_EQ(window.at, AfxClientWidgetOf(classes)->mapToGlobal(QPoint(3, 3)));
    EXPECT_EQ(window.items, (std::vector<std::string>{"&View", "Arrange &Icons", "Lin&e up Icons", "&Reset Analysis"}));
    EXPECT_EQ(window.enabled, (std::vector<std::string>{"&Reset Analysis"}));
}

// Find in Log, from the context menu or by a double click with Shift: the
// Log window becomes the active one with its cursor on the file's section.
// A plain double click edits the file; with Ctrl it only beeps.
TEST_F(FIAnalyzedFrameTest, FindInLogShowsTheLogAtTheFocusedFilesSection)
{
    TKitWindow* kit = frame->GetLogWindow()->GetKitWindow();
    const std::string header = work.At("a.h"), source = work.At("a.cpp");
    ASSERT_NE(SectionLine(kit, header), 0);
    ASSERT_NE(SectionLine(kit, source), 0);
    kit->MoveCursor(1, 1);

    TileAndActivate(frame, files);
    files->SelectAll(0);
    QWidget* rows = AfxTreeWidgetOf(&files->GetList())->viewport();
    const int headerRow = files->FindItem(header.c_str());
    CatchPopup([&]() { RightClick(rows, RowCentre(files, headerRow)); }, "Find in &Log");
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->MDIGetActive(), frame->GetLogWindow());
    EXPECT_EQ(kit->CursorLine(), SectionLine(kit, header));

    // Shift and a double click on the other row, selected and focused.
    frame->MDIActivate(files);
    QCoreApplication::processEvents();
    const int sourceRow = files->FindItem(source.c_str());
    const QPoint at = RowCentre(files, sourceRow);
    ASSERT_EQ(files->GetList().HitTest(CPoint{at.x(), at.y()}), sourceRow);
    files->SelectAll(0);
    files->GetList().SelectItem(sourceRow, 1);
    files->GetList().SetItemState(sourceRow, LVIS_FOCUSED, LVIS_FOCUSED);
    QTest::mouseDClick(rows, Qt::LeftButton, Qt::ShiftModifier, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->MDIGetActive(), frame->GetLogWindow());
    EXPECT_EQ(kit->CursorLine(), SectionLine(kit, source));

    // Without Shift the file opens in the editor; with Ctrl nothing runs.
    TEditorDouble editor(sys.System());
    ASSERT_TRUE(editor.Ready());
    const auto setup = editor.setup;
    const auto edited = editor.log;
    setup(8, 0);
    frame->MDIActivate(files);
    QCoreApplication::processEvents();
    std::vector<UINT> beeps;
    SetMessageBeepHook([&](UINT type) { beeps.push_back(type); });
    QTest::mouseDClick(rows, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, at);
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONHAND});
    EXPECT_EQ(std::string(edited()), "");
    EXPECT_EQ(frame->MDIGetActive(), files);
    QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, at);
    SetMessageBeepHook(nullptr);
    EXPECT_EQ(beeps.size(), 1u);
    EXPECT_EQ(std::string(edited()), "EdGetInfo 12\nEdEditMultiFile " + source + "\n");
    EXPECT_EQ(frame->MDIGetActive(), files);
}

// Find in Log needs a focused row; a file the log has no section of leaves
// the cursor where it was and says so in the kit.
TEST_F(FIMainFrameTest, FindInLogNeedsAFocusedRowAndTellsAFileWithoutASection)
{
    NewProject();
    TFIFilesWindow* files = frame->GetFilesWindow();
    CTestCmdUI none(ID_INTAKE_FIND_IN_LOG);
    none.DoUpdate(files, TRUE);
    EXPECT_FALSE(none.m_bEnabled);
    EXPECT_EQ(files->FindInLog(), 0);

    ASSERT_EQ(files->AddPath(Touch("b.h").c_str(), 0), 1);
    files->GetList().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    CTestCmdUI focused(ID_INTAKE_FIND_IN_LOG);
    focused.DoUpdate(files, TRUE);
    EXPECT_TRUE(focused.m_bEnabled);
    std::vector<std::string> told;
    TKitDisplays displays;
    displays.message = [&told](const char* text) { told.push_back(text); };
    TEditKit::Instance().SetDisplays(displays);
    EXPECT_EQ(files->FindInLog(), 0);
    TEditKit::Instance().SetDisplays({});
    // The kit shows its message on its own display, or through the editor
    // bridge in the frame's status bar when the bridge is loaded.
    EXPECT_EQ(told.empty() ? std::string(frame->GetStatusBar().GetPaneText(0)) : told.back(), "File not found.");
    EXPECT_EQ(frame->MDIGetActive(), frame->GetLogWindow());
}

// The texts of the menu bar's pop-ups, in order.
std::vector<std::string> MenuBar(TFIMainFrame* frame)
{
    std::vector<std::string> names;
    CMenu* menu = frame->GetMenu();
    for (int i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i) {
        std::string text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        names.push_back(text);
    }
    return names;
}

// Each window shows its own menu bar while it is active; the bar changes
// once the posted message is delivered, so that a command of the old bar
// that activated the window has returned before its menu goes. Without a
// project the frame's own bar stands.
TEST_F(FIMainFrameTest, EachWindowShowsItsOwnMenuBarWhileActive)
{
    const std::vector<std::string> own = {"&File", "&Help"};
    EXPECT_EQ(MenuBar(frame), own);
    NewProject();
    const struct {
        int type;
        UINT menu;
        const char* third;  // the pop-up after File and View
    } windows[] = {
        {TFIFilesWindow::WindowType, IDM_INTAKE_FILES, "&Project"},
        {TFIMainFrame::ClassesWindowType, IDM_INTAKE_CLASSES, "&Classes"},
        {TFIMainFrame::LogWindowType, IDM_INTAKE_LOG, "&Log"},
        {TFIFilesWindow::WindowType, IDM_INTAKE_FILES, "&Project"},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.type);
        TZorvaneMDIChild* child = frame->FindZorvaneMDIChild(window.type);
        ASSERT_NE(child, nullptr);
        frame->MDIActivate(child);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->GetShownMenu(), window.menu);
        const std::vector<std::string> bar = MenuBar(frame);
        ASSERT_GE(bar.size(), 3u);
        EXPECT_EQ(bar[2], window.third);
    }
    // A window hidden by its toggle in the Window menu activates the next
    // one, whose bar follows.
    frame->MDIActivate(frame->FindZorvaneMDIChild(TFIMainFrame::LogWindowType));
    QCoreApplication::processEvents();
    frame->OnCmdMsg(ID_INTAKE_LOG_WINDOW, CN_COMMAND, nullptr);
    QCoreApplication::processEvents();
    auto* active = dynamic_cast<TZorvaneMDIChild*>(frame->MDIGetActive());
    ASSERT_NE(active, nullptr);
    EXPECT_NE(active->GetType(), int(TFIMainFrame::LogWindowType));
    EXPECT_NE(frame->GetShownMenu(), IDM_INTAKE_LOG);

    frame->CloseAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(MenuBar(frame), own);
}

}  // namespace
