// The MDI frame and its children in this process: titles and close
// questions, the close of all children, the saved desktop, the status panes,
// the custom help entries, the tool bars and the learning center.
#include "appframe/frame/mdiframe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/frame/learningcenter.h"
#include "appframe/frame/mdichild.h"
#include "appframe/frame/recentfiles.h"
#include "codegen/helpconfig.h"
#include "codegen/newengine.h"
#include "kernel/espoptions.h"
#include "kernel/help.h"
#include "kernel/helpfile.h"
#include "kernel/history.h"
#include "kernel/inifile.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/dictionary.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/propsheet.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The position in the frame's menu of the pop-up that holds an item with
// this id, or -1.
int PopupIndexWith(TZorvaneMDIFrame& frame, UINT id)
{
    // The search goes one level deep: pop-ups nested inside a pop-up are not entered, and a bar
    // entry without a pop-up is passed over but still counted in the position. The first pop-up
    // that holds the id wins.
    CMenu* menu = frame.GetMenu();
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (CMenu* popup = menu->GetSubMenu(i))
            for (int j = 0; j < popup->GetMenuItemCount(); ++j)
                if (popup->GetMenuItemID(j) == id)
                    return i;
    // The callers do not test for -1; they pass the result to GetSubMenu and assert that the
    // pop-up they get back is not null.
    return -1;
}

// The application of the tests makes no main window of its own: CreateMainWindow just reports
// success, and each test builds its frame through the fixture.
class TTestApp : public TZorvaneApp {
public:
    // This name shows up in the profile: the tool bar test expects the bars to be saved in a
    // section that begins with it, "Demo Composer Control Bar".
    TTestApp() { m_pszAppName = "Demo Composer"; }
    int CreateMainWindow() override { return 1; }
};

// A child whose answers to the frame are plain public fields, so a test can set what it holds,
// whether its save works and whether its mark stays, without a real document behind it.
class TDemoChild : public TZorvaneMDIChild {
public:
    // Inside the body "name" is the parameter, which hides the member of the same name; both hold
    // the same text at that point.
    TDemoChild(TZorvaneMDIFrame* frame, const std::string& name) : TZorvaneMDIChild(frame), name(name)
    {
        SetTitle(name.c_str());
        contextMenuId = IDM_INTAKE;
    }
    // The restore name is the plain name and not the title, so the " *" of a modified child does
    // not get into the saved desktop.
    String GetRestoreName() override { return String(name.c_str()); }
    // The return value tells whether there is a selection to report at all; with reports at 0 the
    // selection pane is expected to be disabled.
    int GetSelectionStatus(int& selected, int& total) override
    {
        selected = selectedRows;
        total = totalRows;
        return reports;
    }
    void RefreshTitle() override
    {
        // Counts before it calls the base, so a test can tell a skipped refresh from one that left
        // the title unchanged.
        ++titleRefreshes;
        TZorvaneMDIChild::RefreshTitle();
    }
    int Save() override
    {
        // A failing save returns before Dirty(0), so the child keeps its mark and the close that
        // asked for the save must not go on.
        if (!saves)
            return FALSE;
        // Clearing the flag also takes the mark off the title, because a change of the flag
        // refreshes it.
        Dirty(0);
        return TRUE;
    }
    // A window whose mark follows what it shows (a class's tree) keeps it
    // after a No.
    int IsDirty() override { return sticky || TZorvaneMDIChild::IsDirty(); }

    std::string name;
    int saves = 1;
    // With 1, IsDirty stays true even after Dirty(0), so neither a No nor a successful save
    // removes the mark.
    int sticky = 0;
    int selectedRows = 0;
    int totalRows = 10;
    int reports = 1;
    int titleRefreshes = 0;
};

// A frame with four status panes and three tool bars that opens demo children and keeps a log of
// what it was asked to open. The tests use that log to check the restored desktop and the recent
// files command.
class TDemoFrame : public TZorvaneMDIFrame {
public:
    explicit TDemoFrame(TZorvaneApp* app) : TZorvaneMDIFrame(app)
    {
        menuId = IDM_COMPOSER_TEXT;
        openRepository = 0;
        placementKey = "Demo Frame";
    }
    int Open(const char* item, TAppWindowInfo* placement) override
    {
        // The request is logged before the child is made, so one whose window fails is in the log
        // too. A null item is logged as "(null)", while its child is named "Untitled".
        opened.push_back(item ? item : "(null)");
        auto* child = new TDemoChild(this, item ? item : "Untitled");
        if (!child->CreateChild())
            return 0;
        // The placement may be null: tests that open a child by hand pass none. It is applied
        // after CreateChild, when there is a window to place.
        child->SetAppWindowInfo(placement);
        return 1;
    }
    int CreateStatusBar() override
    {
        // The tests read the panes by position, so the order matters: 1 is the selection, 2 the
        // modified mark and 3 the project. A new pane has to go at the end, or those positions
        // shift.
        static const UINT panes[] = {0, IdPaneSelection, IdPaneModified, IdPaneProject};
        return statusBar.Create(this) && statusBar.SetIndicators(panes, 4);
    }
    int CreateToolBars() override
    {
        // The bars take consecutive ids from IDT_COMPOSER_STANDARD, and the tool bar test relies
        // on it: it expects IDT_COMPOSER_EDIT to be bar 1. The first bar that fails stops the
        // frame's creation.
        for (int i = 0; i < 3; ++i)
            if (!toolBars[static_cast<std::size_t>(i)].Init(this, IDT_COMPOSER_STANDARD + i))
                return 0;
        return 1;
    }
    // The index is not checked; CreateToolBars sets up bars 0 to 2.
    TZorvaneToolBar& Bar(int i) { return toolBars[static_cast<std::size_t>(i)]; }
    using TZorvaneMDIFrame::GetBarSection;

    std::vector<std::string> opened;
};

// Gives each test its own system, a scripted message box and an application, and takes the frame
// down afterwards. The frame itself is made by the test through MakeFrame, since some tests must
// write the profile first.
class MdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        // Replaces the message box with a script, so no question waits for a user. Each text is
        // logged in questions, and the answers are used up from the front: with {IDNO, IDCANCEL}
        // the first question gets No and the second Cancel.
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) -> int {
            questions.push_back(text);
            // A question the test did not plan for gets Cancel, which keeps the window open, and
            // it still lands in the log where a count of questions finds it.
            if (answers.empty())
                return IDCANCEL;
            int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        // The bar style is shared by all tool bars and decided once, so without this reset a test
        // would inherit the style that an earlier test settled on.
        TZorvaneToolBar::ResetBarStyle();
    }
    void TearDown() override
    {
        // Deleting the widget deletes the frame with it, so the frame is not deleted a second
        // time. Both checks are needed: a test may have made no frame, or its frame may have no
        // window. This comes first, while the script and the system are still in place for
        // anything the frame does on its way out.
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        SetMessageBoxScript(previousScript);
        app.UseSystem(nullptr);
    }

    // May be called again in one test to play the next program start, but the earlier frame must
    // be gone by then: the pointer is simply overwritten.
    TDemoFrame* MakeFrame()
    {
        // The member is set before CreateFrame, so after a failure it still points to the frame
        // although the caller gets null.
        frame = new TDemoFrame(&app);
        if (!frame->CreateFrame())
            return nullptr;
        // A fixed size keeps the layout of the children the same whatever the desktop would have
        // chosen.
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
    // Looks the child up by its own name and not by its title, so it is found with or without the
    // mark. Null means that no such child is in the frame, which is how the tests see that one has
    // closed.
    TDemoChild* Child(const std::string& name)
    {
        for (CMDIChildWnd* child : frame->GetChildren())
            if (auto* demo = dynamic_cast<TDemoChild*>(child); demo && demo->name == name)
                return demo;
        return nullptr;
    }
    void ProcessPosted()
    {
        QCoreApplication::processEvents();
        // processEvents does not by itself deliver deferred deletes posted at this loop level, so
        // they are sent by hand. Without this a closed window could still exist when the test
        // looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the system declared here outlives the application
    // that uses it.
    TSystemFixture sys{"zrvn-mdiframe"};
    TUiAssetsModule assets;
    TTestApp app;
    // Not an owner: the frame goes with its window. A test that destroys the frame has to set this
    // to null, or TearDown would use a dead pointer.
    TDemoFrame* frame = nullptr;
    std::vector<int> answers;
    std::vector<std::string> questions;
    TMessageBoxScript previousScript;
};

TEST_F(MdiFrameTest, RefreshTitleAddsAndRemovesTheMark)
{
    ASSERT_NE(MakeFrame(), nullptr);
    struct Case {
        const char* title;
        int modified;
        const char* expected;
    } cases[] = {
        {"Shape", 1, "Shape *"},
        {"Shape *", 0, "Shape"},
        {"Shape *", 1, "Shape *"},
        {"Shape", 0, "Shape"},
        {"a *", 0, "a"},  // three characters ending in '*'
        {"*", 1, "* *"},  // a lone asterisk is too short to be the mark
        {"ab", 1, "ab *"},
    };
    // One child serves all the cases, so each case also starts from whatever title and flag the
    // one before it left.
    ASSERT_TRUE(frame->Open("T", nullptr));
    TDemoChild* child = Child("T");
    for (const Case& c : cases) {
        child->Dirty(c.modified);
        // The text is set after Dirty because a change of the flag refreshes the title itself.
        // This way the explicit refresh works on exactly the title in the table: "Shape *" with
        // the flag at 0 loses its last two characters and becomes "Shape".
        child->SetWindowText(c.title);
        child->RefreshTitle();
        EXPECT_EQ(child->GetWindowText(), c.expected) << c.title << " " << c.modified;
    }
}

TEST_F(MdiFrameTest, DirtyRefreshesTheTitleOnlyWhenTheFlagChanges)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("Shape", nullptr));
    TDemoChild* child = Child("Shape");
    // Both values mean modified: 5 changes the flag from 0 and refreshes once, and 1 then changes
    // nothing. IsDirty gives 1 and not 5, so the flag is stored as a plain yes or no.
    child->Dirty(5);
    child->Dirty(1);
    EXPECT_EQ(child->titleRefreshes, 1);
    EXPECT_EQ(child->IsDirty(), 1);
    EXPECT_EQ(child->GetWindowText(), "Shape *");
    // The description leaves the mark out, while Match compares with the whole window text: "Shape
    // *" fits and "Shape" does not. A null name matches.
    EXPECT_EQ(std::string(child->GetWindowDescription().c_str()), "Shape");
    EXPECT_TRUE(child->Match(nullptr));
    EXPECT_TRUE(child->Match("Shape *"));
    EXPECT_FALSE(child->Match("Shape"));
}

TEST_F(MdiFrameTest, AnsweringNoClearsTheMarkAndLetsTheChildClose)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("Shape", nullptr));
    TDemoChild* child = Child("Shape");
    child->Dirty(1);
    answers = {IDNO};
    // CanClose only asks and settles the flag; the child is still there afterwards, which is why
    // its title can be checked below.
    EXPECT_TRUE(child->CanClose());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Shape has changed.  Save changes?");
    EXPECT_EQ(child->IsDirty(), 0);
    EXPECT_EQ(child->GetWindowText(), "Shape");
}

// The application holds its command handler by pointer: a frame that goes
// takes itself off, so that a string served later reaches nothing.
TEST_F(MdiFrameTest, AFrameThatGoesIsNoLongerTheCommandHandler)
{
    ASSERT_NE(MakeFrame(), nullptr);
    app.SetCommandHandler(frame);
    delete AfxWidgetOf(frame);  // the frame deletes itself with its window
    // Keeps TearDown from asking a deleted frame for its widget.
    frame = nullptr;
    EXPECT_EQ(app.GetCommandHandler(), nullptr);
    // Without a handler the command string still returns 1, the same call that would have reached
    // the frame before.
    EXPECT_EQ(app.ProcessCmdLine("[Show]"), 1);
}

// A command served inside the question's loop closes the child (as "[Close]"
// from another program does): whatever the answer, nothing of the child is
// touched after the box, and the close is not agreed to twice.
TEST_F(MdiFrameTest, AChildClosedWhileItsCloseQuestionIsUpIsNotTouchedAfterIt)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("Shape", nullptr));
    TDemoChild* child = Child("Shape");
    child->Dirty(1);
    // This script takes the place of the fixture's for one question; the call returns the
    // fixture's script, which is put back right after. It closes the child first and then answers
    // Yes, so a CanClose that went on to save would work on a child that is gone.
    TMessageBoxScript asking = SetMessageBoxScript([child](const char*, const char*, UINT) {
        child->Close();
        return IDYES;
    });
    // The result is false in spite of the Yes: the close has already happened and must not be
    // carried out again by the caller. From here on the child pointer is dead, so the check below
    // goes by name.
    EXPECT_FALSE(child->CanClose());
    SetMessageBoxScript(asking);
    EXPECT_EQ(Child("Shape"), nullptr);
}

TEST_F(MdiFrameTest, CancelStopsCloseAllAndVetoesTheFrameClose)
{
    ASSERT_NE(MakeFrame(), nullptr);
    for (const char* name : {"One", "Two", "Three"}) {
        ASSERT_TRUE(frame->Open(name, nullptr));
        Child(name)->Dirty(1);
    }
    // The active child (the last made) is asked first: it may go; the next
    // one asked refuses, and it and the rest stay.
    answers = {IDNO, IDCANCEL};
    // Three takes the No and closes, the next child takes the Cancel, and the last is not asked:
    // two questions for three modified children. Which of One and Two gets the Cancel does not
    // matter to the checks.
    EXPECT_EQ(frame->CloseAll(), 0);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Three has changed.  Save changes?");
    EXPECT_EQ(Child("Three"), nullptr);
    ASSERT_NE(Child("One"), nullptr);
    ASSERT_NE(Child("Two"), nullptr);
    // Neither the refused child nor the one that was not asked may lose its mark.
    EXPECT_TRUE(Child("One")->IsDirty() && Child("Two")->IsDirty());

    answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    // Runs what the close may have posted, so a frame that had wrongly scheduled its own deletion
    // would be gone before the next check.
    ProcessPosted();
    ASSERT_NE(AfxWidgetOf(frame), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetChildren().size(), 2u);
}

// Within one close each window is asked once, though its mark outlives a
// No; a save that fails keeps its window; a round that did not close every
// window forgets its answers, so the next close asks again.
TEST_F(MdiFrameTest, EachWindowIsAskedOncePerCloseAndAFailedSaveKeepsIt)
{
    ASSERT_NE(MakeFrame(), nullptr);
    for (const char* name : {"One", "Two", "Three"}) {
        ASSERT_TRUE(frame->Open(name, nullptr));
        Child(name)->Dirty(1);
        // With the mark kept after a No, IsDirty alone would cause the same question again; the
        // frame has to remember within the round that the window has been asked.
        Child(name)->sticky = 1;
    }
    Child("One")->saves = 0;
    // One is answered Yes (its save fails), the others No; One, refusing,
    // ends the close wherever it comes in the order.
    std::map<std::string, int> answerOf = {{"One has changed.  Save changes?", IDYES}};
    // Despite its name, byName holds the script that was set before this one. The new script
    // answers by the text of the question, because the order in which the windows are asked is not
    // fixed here; a text not in the map gets No.
    TMessageBoxScript byName = SetMessageBoxScript([&](const char* text, const char*, UINT) {
        questions.push_back(text);
        return answerOf.count(text) ? answerOf[text] : IDNO;
    });
    EXPECT_EQ(frame->CloseAll(), 0);
    // Asked at most once each in a round: questions without a repeat.
    auto askedOnce = [](std::vector<std::string> asked) {
        // Sorting brings equal questions side by side, so adjacent_find reaches the end just when
        // there is no repeat. The list is passed by value, and the log keeps its order.
        std::sort(asked.begin(), asked.end());
        return std::adjacent_find(asked.begin(), asked.end()) == asked.end();
    };
    EXPECT_TRUE(askedOnce(questions)) << ::testing::PrintToString(questions);
    ASSERT_NE(Child("One"), nullptr) << "its save failed";

    // Asked in a round that did not close it, a window's answer is
    // forgotten: the next close asks it again, and One's save now works.
    answerOf["One has changed.  Save changes?"] = IDCANCEL;
    {
        // The block is one close round: CanClose asks but closes no window, and the round ends
        // with the brace while windows are still open. That is the case in which the answers must
        // be forgotten.
        TZorvaneMDIFrame::TCloseRound round(*frame);
        EXPECT_EQ(frame->CanClose(), 0);
    }
    // Starts the log afresh, so that the count below covers the last round alone.
    questions.clear();
    Child("One")->saves = 1;
    answerOf["One has changed.  Save changes?"] = IDYES;
    // Read at run time because it depends on the order: windows that were asked before One in the
    // first round have already closed.
    const std::size_t left = frame->GetChildren().size();
    // One's save now succeeds, yet its sticky mark stays; the round must accept the Yes as settled
    // and close it without a second question.
    EXPECT_EQ(frame->CloseAll(), 1);
    EXPECT_TRUE(askedOnce(questions)) << ::testing::PrintToString(questions);
    EXPECT_EQ(questions.size(), left) << "every window left asked again: " << ::testing::PrintToString(questions);
    EXPECT_TRUE(frame->GetChildren().empty());
    // The script refers to the local answerOf, so it must be taken off before the test returns;
    // TearDown still destroys the frame's window with a script in place.
    SetMessageBoxScript(byName);
}

TEST_F(MdiFrameTest, CloseBoxOfAModifiedChildAsksBeforeItCloses)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("Shape", nullptr));
    Child("Shape")->Dirty(1);
    answers = {IDCANCEL};
    // Closes the Qt sub-window directly, the way its close box does, instead of calling the
    // child's Close. The question must therefore come from the window's close event.
    AfxSubWindowOf(Child("Shape"))->close();
    ProcessPosted();
    ASSERT_NE(Child("Shape"), nullptr);
    // Yes leads to Save, which works by default and clears the flag, so the second close goes
    // through. Two closes, two questions.
    answers = {IDYES};
    AfxSubWindowOf(Child("Shape"))->close();
    ProcessPosted();
    EXPECT_EQ(Child("Shape"), nullptr);
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(MdiFrameTest, DesktopIsOneKeyPerChildAndRestoresFromTheLastKey)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("Alpha", nullptr));
    ASSERT_TRUE(frame->Open("Beta", nullptr));
    ASSERT_TRUE(frame->Open("Gamma", nullptr));
    // The geometries are set while all three are in their normal state, so Beta has a normal
    // rectangle to remember when it is minimized below.
    AfxSubWindowOf(Child("Alpha"))->setGeometry(10, 20, 300, 200);
    AfxSubWindowOf(Child("Beta"))->setGeometry(40, 50, 320, 210);
    AfxSubWindowOf(Child("Gamma"))->setGeometry(70, 80, 330, 220);
    Child("Beta")->ShowWindow(SW_SHOWMINIMIZED);
    ProcessPosted();

    std::string path = sys.At("desktop.ini");
    TIniFile ini(path.c_str());
    ASSERT_TRUE(frame->SaveDesktop(&ini, "Demo Desktop"));

    // Python's reader agrees: one key per child, its placement as the value.
    std::string script = "import configparser,sys\n"
                         "c=configparser.ConfigParser(interpolation=None)\nc.optionxform=str\n"
                         "c.read(sys.argv[1])\n"
                         "for k,v in c['Demo Desktop'].items(): print(k+'='+v)\n";
    // By default configparser lowers the case of keys and gives '%' a meaning in values; the
    // script turns both off so that keys and values print as they are in the file.
    TProgramResult python = RunProgram("/usr/bin/env", {"python3", "-c", script, path});
    ASSERT_EQ(python.exitCode, 0) << python.errors;
    std::vector<std::string> lines = TextLines(python.output);
    ASSERT_EQ(lines.size(), 3u) << python.output;
    // The order in the file is checked further down with the restore; here the lines are sorted so
    // that each can be compared by place.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0], "Alpha=10,20,300,200");  // the normal show state is left out
    // The number before the semicolon is the show state, 2 being SW_SHOWMINIMIZED. The rectangle
    // is the normal one and not that of the minimized icon, so the child can be restored to its
    // size later.
    EXPECT_EQ(lines[1], "Beta=2;40,50,320,210");
    EXPECT_EQ(lines[2], "Gamma=70,80,330,220");

    for (CMDIChildWnd* child : frame->GetChildren())
        static_cast<TZorvaneMDIChild*>(child)->Close();
    // Drops the entries of the first three opens, so the log holds just what RestoreDesktop asks
    // for.
    frame->opened.clear();
    ASSERT_TRUE(frame->RestoreDesktop(&ini, "Demo Desktop"));
    TArgv keys;
    ini.GetSectionKeywords("Demo Desktop", keys);
    ASSERT_EQ(keys.Argc(), 3);
    // The last key is opened first: for keys k0, k1, k2 the frame must open k2, k1, k0. The order
    // is taken from the file, so the test does not depend on how SaveDesktop lists the children.
    std::vector<std::string> expected = {keys[2], keys[1], keys[0]};
    EXPECT_EQ(frame->opened, expected);

    TDemoChild* beta = Child("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_TRUE(AfxSubWindowOf(beta)->isMinimized());
    TAppWindowInfo info;
    // Even while minimized, the child must report the normal rectangle; otherwise the next save
    // would lose it.
    beta->GetAppWindowInfo(&info);
    EXPECT_EQ(info.showState, SW_SHOWMINIMIZED);
    EXPECT_EQ(info.x, 40);
    EXPECT_EQ(info.y, 50);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 210);
}

// A restore name that an INI key cannot hold as it is (an '=' in a file's
// path, a leading mark or blank, a '%' first) is stored in a form that holds
// it, and comes back whole; a plain name is stored as it is.
TEST_F(MdiFrameTest, DesktopKeepsNamesThatAKeyCannotHold)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // "a=b%3D=c" already holds text that looks like an escaped '='. It must come back with the
    // "%3D" untouched, so a '%' in a name that needs the special form has to be stored so that it
    // cannot be mistaken for an escape.
    const std::vector<std::string> names = {
        "/work/tabs=4/shape.h", "a=b%3D=c", "%odd", " lead", "#mark", "[open", "plain"};
    for (const std::string& name : names)
        ASSERT_TRUE(frame->Open(name.c_str(), nullptr)) << name;
    std::string path = sys.At("desktop.ini");
    TIniFile ini(path.c_str());
    ASSERT_TRUE(frame->SaveDesktop(&ini, "Demo Desktop"));
    TArgv keys;
    ini.GetSectionKeywords("Demo Desktop", keys);
    // As many keys as names: no two names may end up under the same key, and none may be lost as a
    // comment or a section line.
    ASSERT_EQ(keys.Argc(), static_cast<int>(names.size()));
    std::vector<std::string> stored;
    for (int i = 0; i < keys.Argc(); ++i)
        stored.push_back(keys[i]);
    EXPECT_NE(std::find(stored.begin(), stored.end(), "plain"), stored.end()) << "a plain name is its own key";

    for (CMDIChildWnd* child : frame->GetChildren())
        static_cast<TZorvaneMDIChild*>(child)->Close();
    frame->opened.clear();
    ASSERT_TRUE(frame->RestoreDesktop(&ini, "Demo Desktop"));
    std::vector<std::string> restored = frame->opened;
    std::vector<std::string> expected = names;
    // The restore runs from the last key to the first, so both lists are sorted and only the names
    // are compared.
    std::sort(restored.begin(), restored.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(restored, expected);
}

TEST_F(MdiFrameTest, StatusPanesShowProjectAndSelection)
{
    ASSERT_NE(MakeFrame(), nullptr);
    TESPOptions* options = sys.System().GetESPOptions(0);
    ASSERT_NE(options, nullptr);
    options->QuietMode = 1;
    // Quiet mode is written to the user profile as well as set in the options; the project pane is
    // expected to show it after "<None>", with a blank at the end.
    ASSERT_TRUE(options->Save(sys.System().GetUserProfile(0)));
    ASSERT_TRUE(frame->Open("List", nullptr));
    Child("List")->selectedRows = 3;
    // Called by hand in place of the idle loop, which does not run here; it brings the texts of
    // the panes up to date.
    frame->OnIdleUpdateCmdUI();
    CStatusBar& bar = frame->GetStatusBar();
    std::string project = bar.GetPaneText(3);
    std::string selection = bar.GetPaneText(1);
    EXPECT_EQ(selection, "3 of 10 items selected.");
    EXPECT_EQ(project, "<None> -- Quiet Mode ");
    EXPECT_EQ(std::string(frame->GetPaneTip(TZorvaneMDIFrame::IdPaneSelection).c_str()), "Selection Status");

    // No idle update follows: the tip has to take the directory from the profile at the moment it
    // is asked for.
    SetProjectWorkingDir(sys.System().GetUserProfile(0), "/tmp/work");
    EXPECT_EQ(std::string(frame->GetPaneTip(TZorvaneMDIFrame::IdPaneProject).c_str()),
        "Active Project (Current Dir=/tmp/work)");

    // A child that reports no selection status disables the pane.
    Child("List")->reports = 0;
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(AfxStatusPaneOf(&bar, 1)->isEnabled());
}

// The selection pane takes its whole text at every count: a wx project's
// "1696 of 1696 items selected." and more.
TEST_F(MdiFrameTest, TheSelectionPaneIsAsWideAsItsText)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("List", nullptr));
    CStatusBar& bar = frame->GetStatusBar();
    for (int rows : {3, 1696, 123456}) {
        SCOPED_TRACE(rows);
        // Sets both numbers at once, so that the text grows at both ends: "3 of 3" up to "123456
        // of 123456". The same pane has to widen from one round to the next.
        Child("List")->selectedRows = Child("List")->totalRows = rows;
        frame->OnIdleUpdateCmdUI();
        const std::string text = bar.GetPaneText(1);
        EXPECT_EQ(text, std::to_string(rows) + " of " + std::to_string(rows) + " items selected.");
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        bar.GetPaneInfo(1, id, style, width);
        // The text is measured by the bar itself, and a wider pane is allowed; what must not
        // happen is a text that is cut off.
        EXPECT_GE(width, bar.GetPaneTextExtent(1, text.c_str()).cx);
    }
}

TEST_F(MdiFrameTest, TenCustomHelpFilesGiveNineSortedItems)
{
    THelpConfigOptions config;
    const char* descriptions[] = {"Zeta", "alpha", "R&D", "Beta", "gamma", "Delta", "eta", "Kappa", "iota", "Aardvark"};
    // The index i decides the command: the file added as number i gets ID_HELP_CUSTOM_FIRST + i,
    // whatever its place in the sorted menu.
    for (int i = 0; i < 10; ++i)
        config.AddHelpfile(descriptions[i], ("/help/" + std::to_string(i) + ".html").c_str());
    ASSERT_TRUE(config.Save(sys.System().GetUserProfile(0)));
    ASSERT_NE(MakeFrame(), nullptr);

    int helpIndex = PopupIndexWith(*frame, ID_HELP_LEARNING_CENTER);
    CMenu* help = frame->GetMenu()->GetSubMenu(helpIndex);
    ASSERT_NE(help, nullptr);
    // Sends the frame what it gets when the pop-up is about to open; the custom entries are filled
    // in at that point.
    frame->OnInitMenuPopup(help, helpIndex, FALSE);
    std::vector<std::pair<std::string, UINT>> items;
    for (QAction* item : AfxQMenuOf(help)->actions())
        if (UINT id = AfxItemID(item); id >= ID_HELP_CUSTOM_FIRST && id <= ID_HELP_CUSTOM_LAST)
            items.emplace_back(item->text().toStdString(), id);
    // The tenth in the configuration ("Aardvark") is not shown at all.
    const UINT first = ID_HELP_CUSTOM_FIRST;
    // The order ignores case, and the digit is the place in the menu while the id keeps the place
    // in the configuration: "Zeta", added first, is shown as &9 but has the first id. "iota" has
    // index 8 and so the last id. The '&' in "R&D" is doubled, or it would be taken as a shortcut
    // mark.
    std::vector<std::pair<std::string, UINT>> expected = {{"&1 alpha", first + 1}, {"&2 Beta", first + 3},
        {"&3 Delta", first + 5}, {"&4 eta", first + 6}, {"&5 gamma", first + 4}, {"&6 iota", ID_HELP_CUSTOM_LAST},
        {"&7 Kappa", first + 7}, {"&8 R&&D", first + 2}, {"&9 Zeta", first}};
    EXPECT_EQ(items, expected);
}

// Help -> Custom Help... opens the custom help sheet on the frame's custom
// help configuration, with its two pages.
TEST_F(MdiFrameTest, CustomHelpCommandOpensTheCustomHelpSheet)
{
    ASSERT_NE(MakeFrame(), nullptr);
    std::string caption;
    // Starts at -1, so a sheet that did not open is told apart from one without pages.
    int pages = -1;
    // The sheet is modal, so SendMessage does not return while it is up. The hook reads it from
    // inside and then presses Cancel, which ends it.
    AfxSetDialogHook(132, [&](CDialog& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d);
        caption = sheet.GetWindowText();
        pages = sheet.GetPageCount();
        sheet.PressButton(PSBTN_CANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_HELP_CUSTOM);
    // An empty hook takes the test's own off; it refers to locals that die with the test.
    AfxSetDialogHook(132, {});
    EXPECT_NE(caption.find("Custom Help"), std::string::npos) << caption;
    EXPECT_EQ(pages, 2);
}

// The pop-up shown by the next context menu: its first item and where it
// opened, read from inside its loop, which is then closed.
struct TShownPopup {
    std::string firstItem;
    QPoint at;
};

TShownPopup CatchPopup(const std::function<void()>& open)
{
    TShownPopup shown;
    // The timer has to be set before open() is called, because open() blocks in the menu's own
    // event loop. That loop fires the timer, and the pop-up is then on the screen and can be read.
    QTimer::singleShot(0, [&shown]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr)
            return;
        // The position is read before the pop-up is closed.
        shown.at = popup->pos();
        if (!popup->actions().isEmpty())
            shown.firstItem = popup->actions().front()->text().toStdString();
        // Ends the menu's loop, so that open() returns and the result can be handed back.
        popup->close();
    });
    open();
    return shown;
}

TEST_F(MdiFrameTest, MenuKeyOpensTheContextMenuAtThreeThree)
{
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_TRUE(frame->Open("List", nullptr));
    TDemoChild* child = Child("List");
    QWidget* content = AfxClientWidgetOf(child);
    // The point is taken from the client widget and turned into screen coordinates, since a
    // pop-up's own position is in those.
    QPoint expected = content->mapToGlobal(QPoint(3, 3));

    child->selectedRows = 2;
    // A point of -1, -1 means that the menu was asked for from the keyboard and there is no mouse
    // position to open it at.
    TShownPopup selection = CatchPopup([&]() { child->OnContextMenu(CPoint{-1, -1}); });
    EXPECT_EQ(selection.firstItem, "&New Project\tCtrl+N");
    EXPECT_EQ(selection.at, expected);

    // Without a selected row another pop-up is shown, with the help topics first instead of the
    // project commands.
    child->selectedRows = 0;
    TShownPopup window = CatchPopup([&]() { child->OnContextMenu(CPoint{-1, -1}); });
    EXPECT_EQ(window.firstItem, "&Fleet Intake Help Topics");
}

TEST_F(MdiFrameTest, ToolBarsAreNamedShownHiddenAndRestored)
{
    ASSERT_NE(MakeFrame(), nullptr);
    TZorvaneToolBar& standard = frame->Bar(0);
    EXPECT_EQ(std::string(standard.GetName().c_str()), "Standard");
    EXPECT_EQ(AfxToolBarOf(&standard)->windowTitle().toStdString(), "Standard");
    // Looking up 0 gives the first bar, a tool bar id gives the bar with that id, and an id the
    // frame has no bar for gives null.
    EXPECT_EQ(frame->FindToolBar(0), &standard);
    EXPECT_EQ(frame->FindToolBar(IDT_COMPOSER_EDIT), &frame->Bar(1));
    EXPECT_EQ(frame->FindToolBar(IDT_INTAKE_PROJECT), nullptr);

    CTestCmdUI state(IDT_COMPOSER_EDIT);
    state.DoUpdate(frame, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
    // The bar's id is also the command that toggles it: the first call hides the bar, the second
    // shows it again.
    frame->OnCommand(MAKEWPARAM(IDT_COMPOSER_EDIT, 0), 0);
    EXPECT_FALSE(frame->Bar(1).IsWindowVisible());
    frame->OnCommand(MAKEWPARAM(IDT_COMPOSER_EDIT, 0), 0);
    EXPECT_TRUE(frame->Bar(1).IsWindowVisible());
    // The command of a bar that is not in this frame must be disabled, not left on with nothing to
    // act on.
    CTestCmdUI missing(IDT_INTAKE_PROJECT);
    missing.DoUpdate(frame, TRUE);
    EXPECT_FALSE(missing.m_bEnabled);

    // The tool-tip command flips every bar to the opposite of the first.
    frame->OnCommand(MAKEWPARAM(ID_VIEW_TOOLTIPS, 0), 0);
    EXPECT_FALSE(standard.HasToolTips());
    EXPECT_FALSE(frame->Bar(2).HasToolTips());

    // Hidden and moved to the left, then saved with the close ...
    frame->Bar(2).Dock(AFX_IDW_DOCKBAR_LEFT, nullptr);
    // The changes are made to bars 1 and 2, while bar 0 stays as it was; after the restart it
    // serves to show that only the changed ones moved.
    frame->Bar(1).Show(0);
    std::string section = frame->GetBarSection().c_str();
    EXPECT_EQ(section, "Demo Composer Control Bar");
    frame->SendMessage(WM_CLOSE);
    ProcessPosted();
    // The close has destroyed the frame together with its window, and the posted events have been
    // run, so the old pointer must not be used again.
    frame = nullptr;

    // ... and so at the next start.
    ASSERT_NE(MakeFrame(), nullptr);
    ProcessPosted();
    // isVisibleTo asks whether the bar itself is hidden inside the frame, and does not depend on
    // whether the frame is on the screen.
    EXPECT_FALSE(AfxToolBarOf(&frame->Bar(1))->isVisibleTo(AfxWidgetOf(frame)));
    EXPECT_EQ(AfxMainWindowOf(frame)->toolBarArea(AfxToolBarOf(&frame->Bar(2))), Qt::LeftToolBarArea);
    EXPECT_EQ(AfxMainWindowOf(frame)->toolBarArea(AfxToolBarOf(&frame->Bar(0))), Qt::TopToolBarArea);
}

TEST_F(MdiFrameTest, FlatToolBarsZeroIsDecidedOnce)
{
    // Written before the frame is made, because the style is settled when the first bars are
    // created.
    sys.System().GetUserProfile(0)->WriteString("Options", "FlatToolBars", "0");
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_EQ(TZorvaneToolBar::GetBarStyle(), TZorvaneToolBar::StylePlain);
    EXPECT_FALSE(frame->Bar(0).IsFlat());
    delete AfxWidgetOf(frame);
    // The profile now asks for flat bars, but the second frame must still get plain ones: the
    // style decided for the first frame holds until ResetBarStyle.
    sys.System().GetUserProfile(0)->WriteString("Options", "FlatToolBars", "1");
    ASSERT_NE(MakeFrame(), nullptr);
    EXPECT_FALSE(frame->Bar(2).IsFlat());
}

// The items of the pop-up with ids first..last: label, id, enabled.
std::vector<std::tuple<std::string, UINT, bool>> ItemsIn(CMenu* popup, UINT first, UINT last)
{
    // The items are read in menu order, so a comparison with an expected list also checks the
    // order. Items with ids outside the range, such as the other commands of the menu, are left
    // out.
    std::vector<std::tuple<std::string, UINT, bool>> items;
    for (QAction* item : AfxQMenuOf(popup)->actions())
        if (UINT id = AfxItemID(item); id >= first && id <= last)
            items.emplace_back(item->text().toStdString(), id, item->isEnabled());
    return items;
}

TEST_F(MdiFrameTest, RecentFilesFillTheMenuOpenAndAreWrittenBack)
{
    ASSERT_NE(MakeFrame(), nullptr);
    int fileIndex = PopupIndexWith(*frame, ID_FILE_MRU_FIRST);
    CMenu* file = frame->GetMenu()->GetSubMenu(fileIndex);
    ASSERT_NE(file, nullptr);
    // Without a list the placeholder stays, disabled.
    frame->OnInitMenuPopup(file, fileIndex, FALSE);
    auto items = ItemsIn(file, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(std::get<2>(items[0]));
    const std::string placeholder = std::get<0>(items[0]);

    TProfile* user = sys.System().GetUserProfile(0);
    // The keys follow the pattern "Project%d" given to the list below, counting from 1. They must
    // be in the profile before the list is installed, which reads them.
    ASSERT_TRUE(user->WriteString("Recent Project Files", "Project1", "/w/one.zcp"));
    ASSERT_TRUE(user->WriteString("Recent Project Files", "Project2", "/home/me/R&D/projects/zorvane/two.zcp"));
    ASSERT_TRUE(
        app.InstallRecentFileList(std::make_unique<TRecentFileList>("Recent Project Files", "Project%d", 9, 30)));
    frame->OnInitMenuPopup(file, fileIndex, FALSE);
    using Item = std::tuple<std::string, UINT, bool>;
    const UINT first = ID_FILE_MRU_FIRST;
    // The first path fits and is shown whole. The second has 37 characters and is shortened in the
    // middle to "/home/.../zorvane/two.zcp", 25 characters, which keeps the start, the last
    // directory and the file name. The placeholder is gone.
    EXPECT_EQ(ItemsIn(file, first, ID_FILE_MRU_LAST),
        (std::vector<Item>{{"&1 /w/one.zcp", first, true}, {"&2 /home/.../zorvane/two.zcp", first + 1, true}}));

    // The id less the first id is the index in the list, here 1. What gets opened must be the full
    // path and not the shortened label.
    frame->OnCommand(MAKEWPARAM(first + 1, 0), 0);
    ASSERT_FALSE(frame->opened.empty());
    EXPECT_EQ(frame->opened.back(), "/home/me/R&D/projects/zorvane/two.zcp");
    frame->OnCommand(MAKEWPARAM(first + 3, 0), 0);  // no such entry: nothing opens
    EXPECT_EQ(frame->opened.size(), 1u);

    // The entry opened again moves first; a name with '&' shows it.
    app.AddToRecentFileList("/home/me/R&D/projects/zorvane/two.zcp");
    app.AddToRecentFileList("/w/R&D.zcp");
    frame->OnInitMenuPopup(file, fileIndex, FALSE);
    EXPECT_EQ(ItemsIn(file, first, ID_FILE_MRU_LAST),
        (std::vector<Item>{{"&1 /w/R&&D.zcp", first, true}, {"&2 /home/.../zorvane/two.zcp", first + 1, true},
            {"&3 /w/one.zcp", first + 2, true}}));

    // The module writes the list back when it frees the system.
    app.FreeZorvane();
    EXPECT_EQ(app.GetRecentFileList(), nullptr);
    EXPECT_FALSE(app.HaveRecentFile(0));
    // A new reader on the same file shows what has really been written, and not what the profile
    // object may still hold in memory.
    TIniFile ini(user->ProfilePath().c_str());
    TArgv keys;
    ini.GetSectionKeywords("Recent Project Files", keys);
    ASSERT_EQ(keys.Argc(), 3);
    char value[256];
    ini.GetString("Recent Project Files", "Project1", value, sizeof value);
    // The file holds the full name with a single '&'; the doubling belongs to the menu label.
    EXPECT_STREQ(value, "/w/R&D.zcp");
    ini.GetString("Recent Project Files", "Project3", value, sizeof value);
    EXPECT_STREQ(value, "/w/one.zcp");
    // The application gets its system back, as SetUp had given it, before TearDown runs.
    app.UseSystem(&sys.System());
    EXPECT_FALSE(placeholder.empty());
}

TEST(RecentFileList, TheLastFallsOffAndRemoveCloses)
{
    // The list holds three entries. After a, b, c, d it is d, c, b with a dropped, and the empty
    // name is not added, so "d" is still in front.
    TRecentFileList list("Recent", "File%d", 3);
    for (const char* name : {"a", "b", "c", "d", ""})
        list.Add(name);
    EXPECT_STREQ(list[0].c_str(), "d");
    EXPECT_STREQ(list[2].c_str(), "b");
    // An entry that is already there moves to the front without pushing another out: d, c, b
    // becomes b, d, c.
    list.Add("b");
    EXPECT_STREQ(list[0].c_str(), "b");
    EXPECT_STREQ(list[1].c_str(), "d");
    EXPECT_STREQ(list[2].c_str(), "c");
    list.Remove(0);
    EXPECT_STREQ(list[0].c_str(), "d");
    // After the removal two entries are left, d and c; reading the free third place gives an empty
    // string, and the menu gets no entry for it.
    EXPECT_STREQ(list[2].c_str(), "");
    EXPECT_EQ(list.MenuEntries(ID_FILE_MRU_FIRST).size(), 2u);
}

// The generator engine of the frame: the template library's definitions are
// in its dictionary once it is made; a missing library is shown, and the
// engine is made all the same.
TEST_F(MdiFrameTest, GeneratorEngineLoadsTheTemplateLibraryOnce)
{
    ASSERT_NE(MakeFrame(), nullptr);
    // No template library has been set up yet. The one message must carry a status other than 0,
    // but the engine is still returned.
    TNewEngine* missing = frame->GetAFGEngine();
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(sys.Dialog().Messages().size(), 1u);
    EXPECT_NE(sys.Dialog().Messages()[0].status, 0);
    // The frame keeps its engine, so the next request would return the same one; freeing it makes
    // that request build a new engine that loads the library.
    frame->FreeAFGEngine();

    const std::string library = sys.At("afglib.inc");
    // The first line defines a variable, which is looked up below. The second is ordinary text
    // that a template would normally put out; loading the library is for its definitions.
    WriteText(library, "%var libvar \"from the library\"\nnot written anywhere\n");
    TProfile* user = sys.System().GetUserProfile(0);
    ASSERT_TRUE(user->WriteString("Templates", "afglib.inc", library.c_str()));
    // The template cache is emptied so that the next engine looks the library up again through the
    // path just written to the profile.
    sys.System().UnloadTemplateCache();
    TNewEngine* engine = frame->GetAFGEngine();
    ASSERT_NE(engine, nullptr);
    String value;
    EXPECT_EQ(engine->GetGenDictionary()->Lookup("libvar", value), 1);
    EXPECT_STREQ(value.c_str(), "from the library");
    EXPECT_EQ(frame->GetAFGEngine(), engine);
    // Still the one message of the first engine: neither loading the library nor the second
    // request has added another.
    EXPECT_EQ(sys.Dialog().Messages().size(), 1u);
}

// Replaces the help viewer with one that logs its calls, so the learning center can be tested
// without any page being opened.
class LearningCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        previous = TWinHelp::SetViewer([this](HWND, const char* file, unsigned command, std::uintptr_t data) {
            // Each call becomes one line, "file command data", with a null file written as an
            // empty text.
            shown.push_back(std::string(file ? file : "") + " " + std::to_string(command) + " " + std::to_string(data));
            return viewerAnswer;
        });
    }
    void TearDown() override { TWinHelp::SetViewer(previous); }
    // Reads the profile file from the disk at each call, so a test sees what has been written so
    // far.
    std::string Record() { return ReadText(sys.At("config/zorvane/Zorvane.ini")); }

    TSystemFixture sys{"zrvn-learning"};
    TWinHelp::TViewer previous;
    std::vector<std::string> shown;
    int viewerAnswer = 1;  // what the viewer answers: 0 as when no page opens
};

TEST_F(LearningCenterTest, FirstStartShowsTheTourOnceAndRecordsIt)
{
    TZorvaneLearningCenter center;
    EXPECT_TRUE(center.IsFirstTime(ZRVNAPP_COMPOSER));
    // With 1 the tour is shown just on a first start, which is why the same call further down
    // opens nothing.
    center.ShowQuickTour(ZRVNAPP_COMPOSER, 1);
    ASSERT_EQ(shown.size(), 1u);
    // The data stands last in the logged line after a blank, so this finds the tour's context
    // number.
    EXPECT_NE(shown[0].find(" 1027"), std::string::npos) << shown[0];
    EXPECT_NE(Record().find("QuickTour0=1"), std::string::npos) << Record();
    center.ShowQuickTour(ZRVNAPP_COMPOSER, 1);
    EXPECT_EQ(shown.size(), 1u);
    // The Help menu still opens it.
    center.ShowContents();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LearningCenterTest, ATourWhosePageDidNotOpenIsOfferedAgain)
{
    TZorvaneLearningCenter center;
    viewerAnswer = 0;
    center.ShowQuickTour(ZRVNAPP_FOUNDRY, 1);
    EXPECT_EQ(shown.size(), 1u);
    // The viewer was called but answered 0, so the first start must not be recorded; otherwise the
    // user would not be offered the tour again.
    EXPECT_TRUE(center.IsFirstTime(ZRVNAPP_FOUNDRY));
    viewerAnswer = 1;
    center.ShowQuickTour(ZRVNAPP_FOUNDRY, 1);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(center.IsFirstTime(ZRVNAPP_FOUNDRY));
}

TEST_F(LearningCenterTest, ConfigurationUtilityAndGeneratorNeverTour)
{
    TZorvaneLearningCenter center;
    center.ShowQuickTour(ZRVNAPP_CONFIG, 1);
    // The generator is asked with 0, so it is not the record of a first start that holds its tour
    // back.
    center.ShowQuickTour(ZRVNAPP_AFG, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(TZorvaneLearningCenter::QuickTourContext(ZRVNAPP_ANY), 2016u);
    EXPECT_EQ(TZorvaneLearningCenter::QuickTourContext(ZRVNAPP_FOUNDRY), 510u);
    EXPECT_EQ(TZorvaneLearningCenter::QuickTourContext(ZRVNAPP_INTAKE), 15u);
}

// The help set that Help > Learning Center and the first-start tours open
// exists: the contents page, and the page of every program's tour, titled
// and linked from the contents.
TEST_F(LearningCenterTest, TheContentsAndEveryTourOpenAPageOfTheHelpSet)
{
    struct Opened {
        std::string file;
        unsigned command;
        std::uintptr_t data;
    };
    std::vector<Opened> opened;
    // Takes the place of the viewer set in SetUp and keeps the three values apart, so they can be
    // passed to HtmlPage. TearDown puts back the viewer from before SetUp.
    TWinHelp::SetViewer([&](HWND, const char* file, unsigned command, std::uintptr_t data) {
        opened.push_back({file ? file : "", command, data});
        return 1;
    });
    TZorvaneLearningCenter center;
    center.ShowContents();
    std::vector<ULONG32> tours;
    // The contexts are collected in the order of the calls, so entry i of opened belongs to
    // tours[i - 1]; entry 0 is the contents page. One contents call and four tours make the five
    // expected below.
    for (ZRVNAPPID id : {ZRVNAPP_ANY, ZRVNAPP_COMPOSER, ZRVNAPP_FOUNDRY, ZRVNAPP_INTAKE}) {
        center.ShowQuickTour(id, 0);
        tours.push_back(TZorvaneLearningCenter::QuickTourContext(id));
    }
    ASSERT_EQ(opened.size(), 5u);
    // HtmlPage turns the values of a viewer call into the path of a page, which is then read as a
    // file. A page that is absent from the help set would fail the search for its heading.
    const std::string contents = std::string(TWinHelp::HtmlPage(opened[0].file.c_str(), opened[0].command, 0));
    EXPECT_EQ(opened[0].command, static_cast<unsigned>(TWinHelp::HELP_CONTENTS));
    const std::string contentsText = ReadText(contents);
    EXPECT_NE(contentsText.find("<h1>Zorvane Learning Center</h1>"), std::string::npos) << contents;
    for (std::size_t i = 1; i < opened.size(); ++i) {
        SCOPED_TRACE(opened[i].data);
        EXPECT_EQ(opened[i].command, static_cast<unsigned>(TWinHelp::HELP_CONTEXT));
        EXPECT_EQ(opened[i].data, tours[i - 1]);
        const std::string page(TWinHelp::HtmlPage(opened[i].file.c_str(), opened[i].command, opened[i].data));
        EXPECT_NE(ReadText(page).find("<h1>A quick tour of "), std::string::npos) << page;
        // The contents page must link to the same page name that the context number gives, so a
        // renumbered tour breaks this check.
        EXPECT_NE(contentsText.find("href=\"" + SceHelpContextPage(tours[i - 1]) + "\""), std::string::npos);
    }
}

TEST_F(LearningCenterTest, OpenLearningCenterSuppressesTheTourAndLeavesTheRecordUnset)
{
    CWnd open;
    // The learning center is recognized by its window title, so a bare window with that caption is
    // enough to stand for an open one.
    ASSERT_TRUE(open.Create(nullptr, "Zorvane Learning Center", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    TZorvaneLearningCenter center;
    EXPECT_EQ(TZorvaneLearningCenter::FindLearningCenterWindow(), &open);
    center.ShowQuickTour(ZRVNAPP_FOUNDRY, 1);
    EXPECT_TRUE(shown.empty());
    // The tour was held back and not shown, so the first start is still open and the tour can be
    // offered next time.
    EXPECT_TRUE(center.IsFirstTime(ZRVNAPP_FOUNDRY));
}

}  // namespace
