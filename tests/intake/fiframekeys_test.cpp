// The fleet intake frame's tool bars and keys, offscreen: the four bars in
// their order, one hidden by its View command stays hidden in the next
// frame; keys pressed in the frame and in each window reach the commands of
// the frame's and of that window's accelerator table, and a key of another
// window's table does nothing; the newest recent project opens when a frame
// is made.
#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <QtTest/QTest>

#include <poll.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/frame/recentfiles.h"
#include "appframe/frame/toolbar.h"
#include "editor_double.h"
#include "intake/ficlasseswindow.h"
#include "intake/fifileswindow.h"
#include "intake/filogwindow.h"
#include "intake/fimainframe.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/channel.h"
#include "platform/uiids.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/commdlg.h"
#include "ui/listctrl.h"
#include "ui/msgbox.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/wndqt.h"

namespace {

class TFIKeysApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TFIKeysApp()
    {
        appId = ZRVNAPP_INTAKE;
        m_pszAppName = "Fleet Intake Keys Test";
    }
    int CreateMainWindow() override { return 1; }
};

class FIFrameKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(here.Changed());
        app.UseSystem(&sys.System());
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.emplace_back(text);
            return answer;
        });
        frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        for (TFIMainFrame* made : frames)
            if (AfxWidgetOf(made) != nullptr) {
                std::vector<TZorvaneMDIChild*> children;
                for (TZorvaneMDIChildIter child(made); !!child; ++child)
                    children.push_back(child);
                for (TZorvaneMDIChild* child : children)
                    child->Close();
                delete AfxWidgetOf(made);
            }
        QCoreApplication::processEvents();
        SetMessageBoxScript(nullptr);
        app.UseSystem(nullptr);
    }
    TFIMainFrame* MakeFrame()
    {
        auto* made = new TFIMainFrame(&app);
        if (!made->CreateFrame())
            return nullptr;
        frames.push_back(made);
        made->GetDesktopOptions().BypassCommandOptions = 1;
        AfxWidgetOf(made)->resize(900, 700);
        made->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        return made;
    }
    void Deliver()
    {
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }
    // Presses `key` with `modifiers` in `widget` of the frame.
    void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
        Deliver();
    }
    // A new project in the work folder by Ctrl+N pressed in the frame.
    void NewProjectByKey()
    {
        Press(AfxWidgetOf(frame), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(frame->IsProjectOpen()) << "Ctrl+N did not open a project";
    }
    std::string Touch(const std::string& relative)
    {
        WriteText(work.At(relative), "");
        return work.At(relative);
    }
    QRect Place(int type) const { return AfxSubWindowOf(frame->FindZorvaneMDIChild(type))->geometry(); }
    std::vector<QRect> Places() const
    {
        return {
            Place(TFIFilesWindow::WindowType), Place(TFIClassesWindow::WindowType), Place(TFILogWindow::WindowType)};
    }

    TSystemFixture sys{"zrvn-fi-keys"};
    TUiAssetsModule assets;
    TScratchDir work{"zrvn-fi-keys-work"};
    TCwdOverride here{work.Path()};
    TFIKeysApp app;
    std::vector<TFIMainFrame*> frames;
    TFIMainFrame* frame = nullptr;
    std::vector<std::string> boxes;
    int answer = IDYES;
};

TEST_F(FIFrameKeysTest, FourToolBarsDockInOrderAndOneHiddenStaysHiddenInTheNextFrame)
{
    const UINT order[] = {IDT_INTAKE_STANDARD, IDT_INTAKE_TOOLS, IDT_INTAKE_PROJECT, IDT_INTAKE_SELECTION};
    // The buttons of each bar, separators left out.
    const std::vector<std::vector<UINT>> buttons = {
        {ID_INTAKE_NEW_PROJECT, ID_INTAKE_OPEN_PROJECT, ID_INTAKE_SAVE_PROJECT, ID_APP_EXIT, ID_HELP_FINDER,
            ID_HELP_SEARCH},
        {ID_RUN_COMPOSER, ID_RUN_FOUNDRY, ID_RUN_AFG, ID_INTAKE_EDIT_SOURCE},
        {ID_INTAKE_ADD_FILES, ID_INTAKE_REMOVE_FILES, ID_INTAKE_ANALYZE, ID_INTAKE_GENERATE_WEB, ID_INTAKE_CAPTURE,
            ID_INTAKE_RESET},
        {ID_SELECT_ALL, ID_DESELECT_ALL, ID_INVERT_SELECTION, ID_INTAKE_SELECT_GENERATED},
    };
    int left = -1;
    int top = -1;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        TZorvaneToolBar* bar = frame->FindToolBar(static_cast<int>(order[i]));
        ASSERT_NE(bar, nullptr) << order[i];
        EXPECT_TRUE(bar->IsWindowVisible()) << order[i];
        std::vector<UINT> commands;
        for (int b = 0; b < bar->GetCount(); ++b)
            if (bar->GetItemID(b) != ID_SEPARATOR)
                commands.push_back(bar->GetItemID(b));
        EXPECT_EQ(commands, buttons[i]) << order[i];
        // One row at the top, each bar right of the one before.
        const QRect place = AfxWidgetOf(bar)->geometry();
        EXPECT_GT(place.left(), left) << order[i];
        if (top >= 0) {
            EXPECT_EQ(place.top(), top) << order[i];
        }
        left = place.left();
        top = place.top();
    }

    // The View menu's Project item hides its bar; the frame keeps that.
    ASSERT_TRUE(frame->OnCmdMsg(IDT_INTAKE_PROJECT, CN_COMMAND, nullptr));
    EXPECT_FALSE(frame->FindToolBar(IDT_INTAKE_PROJECT)->IsWindowVisible());
    frame->SendMessage(WM_CLOSE);
    Deliver();
    TFIMainFrame* next = MakeFrame();
    ASSERT_NE(next, nullptr);
    for (UINT id : order)
        EXPECT_EQ(next->FindToolBar(static_cast<int>(id))->IsWindowVisible() != FALSE, id != IDT_INTAKE_PROJECT) << id;
}

TEST_F(FIFrameKeysTest, KeysReachTheCommandsOfTheFrameAndOfTheActiveWindowsTable)
{
    // Ctrl+N of the frame's own table, with no window open.
    ASSERT_NO_FATAL_FAILURE(NewProjectByKey());
    EXPECT_EQ(frame->GetProjectPath(), work.At("Project1.zcp"));
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_NE(files, nullptr);
    files->MDIActivate();
    QWidget* list = AfxWidgetOf(&files->GetList());

    // The window commands: F7 one above the other, F6 side by side, F5
    // cascaded.
    Press(list, Qt::Key_F7);
    std::vector<QRect> wide = Places();
    EXPECT_EQ(wide[0].left(), wide[1].left());
    EXPECT_EQ(wide[0].width(), wide[1].width());
    EXPECT_LT(wide[0].top(), wide[1].top());
    EXPECT_LT(wide[1].top(), wide[2].top());
    Press(list, Qt::Key_F6);
    std::vector<QRect> tall = Places();
    EXPECT_EQ(tall[0].top(), tall[1].top());
    EXPECT_EQ(tall[0].height(), tall[1].height());
    EXPECT_NE(tall[0].left(), tall[1].left());
    EXPECT_NE(tall[1].left(), tall[2].left());
    Press(list, Qt::Key_F5);
    std::vector<QRect> cascaded = Places();
    EXPECT_NE(cascaded[0].topLeft(), cascaded[1].topLeft());
    EXPECT_NE(cascaded, tall);
    // F8 lines a minimised window up at the bottom.
    QMdiSubWindow* classes = AfxSubWindowOf(frame->FindZorvaneMDIChild(TFIClassesWindow::WindowType));
    classes->showMinimized();
    classes->move(0, 0);
    files->MDIActivate();
    Press(list, Qt::Key_F8);
    EXPECT_GT(classes->geometry().top(), 0) << "F8 did not arrange the minimised window";
    classes->showNormal();

    // Ins and Del of the Files window: Del removes the selected file after
    // its question.
    files->MDIActivate();
    ASSERT_EQ(files->AddPath(Touch("a.h").c_str(), 0), 1);
    ASSERT_EQ(files->AddPath(Touch("b.cpp").c_str(), 0), 1);
    files->GetList().SelectItem(0, 1);
    boxes.clear();
    Press(list, Qt::Key_Delete);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(files->GetList().GetItemCount(), 1);
    EXPECT_EQ(files->GetItemPath(0), work.At("b.cpp"));
}

// Ctrl+Shift+E belongs to the Files window's table: there it opens the
// selected files in the editor; in the Classes and Log windows it does
// nothing, while F7 of their tables still tiles.
TEST_F(FIFrameKeysTest, CtrlShiftEEditsTheSelectedSourcesOnlyInTheFilesWindow)
{
    TEditorDouble editor(sys.System());
    ASSERT_TRUE(editor.Ready());
    const auto setup = editor.setup;
    const auto log = editor.log;
    ASSERT_NO_FATAL_FAILURE(NewProjectByKey());
    TFIFilesWindow* files = frame->GetFilesWindow();
    ASSERT_EQ(files->AddPath(Touch("a.h").c_str(), 0), 1);
    files->GetList().SelectItem(0, 1);

    for (int type : {int(TFIClassesWindow::WindowType), int(TFILogWindow::WindowType)}) {
        setup(8, 0);
        TZorvaneMDIChild* window = frame->FindZorvaneMDIChild(type);
        window->MDIActivate();
        Press(AfxSubWindowOf(window)->widget(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(std::string(log()), "") << "window type " << type;
        Press(AfxSubWindowOf(window)->widget(), Qt::Key_F7);
        std::vector<QRect> wide = Places();
        EXPECT_EQ(wide[0].left(), wide[2].left()) << "F7 in window type " << type;
        EXPECT_LT(wide[0].top(), wide[2].top()) << "F7 in window type " << type;
        Press(AfxSubWindowOf(window)->widget(), Qt::Key_F6);
    }

    setup(8, 0);
    files->MDIActivate();
    Press(AfxWidgetOf(&files->GetList()), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(std::string(log()), "EdGetInfo 12\nEdEditMultiFile " + work.At("a.h") + "\n");
}

// F9, Shift+F9 and F10 of the frame's table start the class composer, the
// class foundry and the file generator, or bring a running one to the
// front: here a stand-in listens on the program's channel in a thread and
// hears the request to come to the front.
TEST_F(FIFrameKeysTest, F9ShiftF9AndF10BringTheirProgramToTheFront)
{
    TScratchDir run{"zrvn-fi-keys-run"};
    TEnvOverride runtime("XDG_RUNTIME_DIR", run.Path());
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int program;
    } cases[] = {
        {Qt::NoModifier, Qt::Key_F9, ZRVNAPP_COMPOSER},
        {Qt::ShiftModifier, Qt::Key_F9, ZRVNAPP_FOUNDRY},
        {Qt::NoModifier, Qt::Key_F10, ZRVNAPP_AFG},
    };
    for (const auto& c : cases) {
        platform::TChannelServer standIn;
        ASSERT_EQ(standIn.Open(c.program), platform::TChannelResult::Ok) << c.program;
        std::atomic<int> switches{0};
        standIn.SetHandler([&switches](char kind, const std::string&) {
            if (kind == platform::kChannelSwitch)
                ++switches;
            return 1;
        });
        // Serves until the request came; the poll's bound only guards
        // against a key that never arrives.
        std::thread server([&standIn, &switches]() {
            for (int round = 0; round < 100 && switches == 0; ++round) {
                pollfd ready{standIn.Descriptor(), POLLIN, 0};
                if (::poll(&ready, 1, 60000) <= 0)
                    return;
                standIn.Serve();
            }
        });
        Press(AfxWidgetOf(frame), c.key, c.modifiers);
        server.join();
        EXPECT_EQ(switches, 1) << "program " << c.program;
    }
}

// A project file dropped while a project is open: Yes adds its files, No
// closes the open project and opens it, Cancel changes nothing.
TEST_F(FIFrameKeysTest, AProjectFileDroppedOnAnOpenProjectAsksToAddOrReplace)
{
    const std::string first = Touch("a.h");
    const std::string second = Touch("b.h");
    WriteText(work.At("p.zcp"), "[Intake Files]\nCount=1\n0=+" + first + "@0\n");
    WriteText(work.At("q.zcp"), "[Intake Files]\nCount=1\n0=+" + second + "@0\n");
    const struct {
        int answer;
        int result;
        const char* project;
        std::vector<std::string> rows;
    } cases[] = {
        {IDCANCEL, 0, "p.zcp", {first}},
        {IDYES, 1, "p.zcp", {first, second}},
        {IDNO, 1, "q.zcp", {second}},
    };
    for (const auto& c : cases) {
        if (frame->IsProjectOpen()) {
            ASSERT_TRUE(frame->CloseAll());
        }
        ASSERT_EQ(frame->ProcessDropFile(work.At("p.zcp").c_str()), 1);
        boxes.clear();
        answer = c.answer;
        EXPECT_EQ(frame->ProcessDropFile(work.At("q.zcp").c_str()), c.result) << c.answer;
        ASSERT_EQ(boxes.size(), 1u) << c.answer;
        EXPECT_EQ(boxes[0], "Do you want to add files from this Zorvane project file:\n\n   \"" + work.At("q.zcp") +
                                "\"\n\ninto the current project?\n\n    Click Yes to add to current project.\n"
                                "    Click No to close the current project and open the above project.\n"
                                "    Click Cancel to abort.");
        EXPECT_EQ(frame->GetProjectPath(), work.At(c.project)) << c.answer;
        std::vector<std::string> rows;
        for (int i = 0; i < frame->GetFilesWindow()->GetList().GetItemCount(); ++i)
            rows.push_back(frame->GetFilesWindow()->GetItemPath(i));
        EXPECT_EQ(rows, c.rows) << c.answer;
    }
}

// Ctrl+O asks for a project file; the one chosen opens in place of the
// open project and its folder becomes the current one. Cancel keeps the
// open project.
TEST_F(FIFrameKeysTest, CtrlOOpensTheChosenProjectAndMakesItsFolderCurrent)
{
    const std::string header = Touch("src/a.h");
    std::filesystem::create_directories(work.At("projects"));
    WriteText(work.At("projects/p.zcp"), "[Intake Files]\nCount=1\n0=+" + header + "@0\n");
    ASSERT_NO_FATAL_FAILURE(NewProjectByKey());
    std::vector<std::string> titles;
    std::optional<TFileChoice> choice;
    AfxSetFileDialogScript([&](const CFileDialog& dialog) -> std::optional<TFileChoice> {
        titles.push_back(dialog.m_ofn.lpstrTitle);
        return choice;
    });
    Press(AfxWidgetOf(frame), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(titles, std::vector<std::string>{"Open Project"});
    EXPECT_EQ(frame->GetProjectPath(), work.At("Project1.zcp")) << "Cancel changed the project";

    choice = TFileChoice(std::vector<std::string>{work.At("projects/p.zcp")});
    Press(AfxWidgetOf(frame), Qt::Key_O, Qt::ControlModifier);
    AfxSetFileDialogScript(nullptr);
    EXPECT_EQ(frame->GetProjectPath(), work.At("projects/p.zcp"));
    ASSERT_EQ(frame->GetFilesWindow()->GetList().GetItemCount(), 1);
    EXPECT_EQ(frame->GetFilesWindow()->GetItemPath(0), header);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(work.At("projects")));
}

// A project opened is the newest recent project; the next frame opens it
// again with its files. Opening another closes the first.
TEST_F(FIFrameKeysTest, TheNewestRecentProjectOpensWhenTheFrameIsMade)
{
    ASSERT_TRUE(
        app.InstallRecentFileList(std::make_unique<TRecentFileList>("Recent Project Files", "Project%d", 9, 30)));
    const std::string header = Touch("src/a.h");
    WriteText(work.At("p.zcp"), "[Intake Files]\nCount=1\n0=+" + header + "@0\n");
    WriteText(work.At("q.zcp"), "");
    ASSERT_EQ(frame->ProcessDropFile(work.At("p.zcp").c_str()), 1);
    ASSERT_TRUE(app.HaveRecentFile(0));
    EXPECT_EQ(std::string(app.GetRecentFile(0).c_str()), work.At("p.zcp"));

    TFIMainFrame* next = MakeFrame();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsProjectOpen());
    EXPECT_EQ(next->GetProjectPath(), work.At("p.zcp"));
    ASSERT_NE(next->GetFilesWindow(), nullptr);
    ASSERT_EQ(next->GetFilesWindow()->GetList().GetItemCount(), 1);
    EXPECT_EQ(next->GetFilesWindow()->GetItemPath(0), header);

    // The recent-file command opens q in place of p.
    ASSERT_TRUE(next->Open(work.At("q.zcp").c_str(), nullptr));
    EXPECT_EQ(next->GetProjectPath(), work.At("q.zcp"));
    EXPECT_EQ(next->GetFilesWindow()->GetList().GetItemCount(), 0);
    EXPECT_EQ(std::string(app.GetRecentFile(0).c_str()), work.At("q.zcp"));
    EXPECT_EQ(std::string(app.GetRecentFile(1).c_str()), work.At("p.zcp"));
}

}  // namespace
