// The frame of the editor kit in this process: the kit's one-time start
// with the bridge of the system directory, the desired keymap, the kit's
// messages in the status bar, its menu commands, the in-kit state, the keys
// that the application hands the kit, and files opened through the bridge.
#include "appframe/frame/cwframe.h"

#include <QApplication>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
#include "kernel/help.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

// A command of the kit's range that no line of the menu file maps.
constexpr UINT kUnmappedKitCommand = ID_KIT_MENU_FIRST + 4;

// Stands in for the program's application object. It mixes in TCwAppMixIn so that the tests can
// call CwBegin, CwEnd and PreTranslateCwMessage on it directly. CreateMainWindow only reports
// success, because the fixture makes the frames itself.
class TCwTestApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TCwTestApp() { m_pszAppName = "Demo Composer"; }
    int CreateMainWindow() override { return 1; }
};

class TCwTestFrame : public TZorvaneMDICwFrame {
public:
    explicit TCwTestFrame(TZorvaneApp* app, const char* bridge = nullptr) : TZorvaneMDICwFrame(app)
    {
        menuId = IDM_COMPOSER_TEXT;
        openRepository = 0;
        // A null bridge leaves the file name that the base class set, so most tests load the real
        // bridge; only a given name replaces it.
        if (bridge != nullptr)
            bridgeFileName = bridge;
    }
    // Items opened through the frame take the same path as the fixture's OpenFile, so the bridge
    // test also ends in a kit window.
    int Open(const char* item, TAppWindowInfo*) override { return OpenKitFile(item); }
    int CreateStatusBar() override
    {
        static const UINT panes[] = {0, IdPaneModified};
        // The indicators are set only once the bar exists. Pane 0 is the one that the tests read
        // back for the kit's messages.
        return statusBar.Create(this) && statusBar.SetIndicators(panes, 2);
    }
    using TZorvaneMDICwFrame::OnUpdCw;
};

// A plain child, not an editor window.
class TPlainChild : public TZorvaneMDIChild {
public:
    explicit TPlainChild(TZorvaneMDIFrame* frame) : TZorvaneMDIChild(frame) { SetTitle("Plain"); }
};

// Stands for an open inspector menu. SetUp installs the function below as the application's query
// and clears the flag, so a test that sets it to 1 does not affect the next one.
int inspectorMenuOpen = 0;
int InspectorMenuOpen()
{
    return inspectorMenuOpen;
}

class CwFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        TCwAppMixIn::SetInspectorMenuActiveQuery(InspectorMenuOpen);
        inspectorMenuOpen = 0;
    }
    // The order matters: the frames go while the application still has its system, and only then
    // are the query and the system unhooked. processEvents alone does not deliver deferred
    // deletes, so these are sent explicitly.
    void TearDown() override
    {
        // The loop variable is a copy of the pointer, so Destroy clears the copy and not the
        // vector's entry. Entries that a test has already destroyed through the vector are null
        // and are skipped.
        for (TCwTestFrame* frame : frames)
            Destroy(frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TCwAppMixIn::SetInspectorMenuActiveQuery(nullptr);
        app.UseSystem(nullptr);
    }
    // The frame is recorded before it is created, so frames keeps the order of the calls and
    // frames.back() is the latest one. The result is null when CreateFrame fails.
    TCwTestFrame* MakeFrame(const char* bridge = nullptr)
    {
        auto* frame = new TCwTestFrame(&app, bridge);
        frames.push_back(frame);
        if (!frame->CreateFrame())
            return nullptr;
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
    // Deletes the frame's widget, not the frame object directly, and clears the caller's pointer.
    // Because the pointer is taken by reference, destroying frames[0] in a test makes the later
    // pass in TearDown harmless for that entry.
    void Destroy(TCwTestFrame*& frame)
    {
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr)
            delete AfxWidgetOf(frame);
        frame = nullptr;
    }
    // A plain file name, as the profile functions resolve it: in the per-user folder.
    static std::string SettingsFile()
    {
        TPathname dir;
        SceGetUserDir(dir);
        return std::string(dir.Path()) + "/ZrvnCw.ini";
    }
    // Writes the text to a file in the fixture's directory and opens it through the frame. The
    // window returned is whichever one the kit holds as current afterwards, so this relies on
    // opening a file making its window current. A failed open gives null.
    TKitWindow* OpenFile(TCwTestFrame* frame, const std::string& name, const std::string& text)
    {
        WriteText(sys.At(name), text);
        if (!frame->OpenKitFile(sys.At(name).c_str()))
            return nullptr;
        return TEditKit::Instance().WinQHCurrent();
    }
    // Asks for the command's state as a menu would, through the frame's update routing. The TRUE
    // has a command without a handler disabled, as in MFC, so an unhandled command reads as off.
    int Enabled(TCwTestFrame* frame, UINT id)
    {
        CTestCmdUI state(id);
        state.DoUpdate(frame, TRUE);
        return state.m_bEnabled;
    }

    // Declared first and therefore destroyed last: the application below holds a pointer to this
    // fixture's system until TearDown clears it.
    TSystemFixture sys{"zrvn-cwframe"};
    TUiAssetsModule assets;
    TCwTestApp app;
    std::vector<TCwTestFrame*> frames;
};

TEST_F(CwFrameTest, TheKitStartsOncePerProcess)
{
    TCwTestFrame* first = MakeFrame();
    ASSERT_NE(first, nullptr) << sys.System().Status();
    EXPECT_EQ(TZorvaneMDICwFrame::IsCwInitialised(), 1);
    TPathname dictionary;
    ASSERT_TRUE(SceGetUserDir(dictionary));
    EXPECT_EQ(TEditKit::Instance().UserDictionary(), std::string(dictionary.Path()) + "/ZrvnDict.u");

    TCwTestFrame* second = MakeFrame();
    ASSERT_NE(second, nullptr);
    // With one of two frames gone the kit must still be running; only the end of the last frame
    // brings the state back to 0. A frame that shut the kit down whenever it closed would fail the
    // next check.
    Destroy(frames[1]);
    EXPECT_EQ(TZorvaneMDICwFrame::IsCwInitialised(), 1);
    Destroy(frames[0]);
    EXPECT_EQ(TZorvaneMDICwFrame::IsCwInitialised(), 0);
}

TEST_F(CwFrameTest, AMissingBridgeIsReportedAndEndsTheProgramWithAFailure)
{
    EXPECT_EQ(MakeFrame("libnosuchbridge.so"), nullptr);
    EXPECT_EQ(TZorvaneMDICwFrame::IsCwInitialised(), 0);
    // The diagnostic must be the full path that was tried: the system directory with the bridge's
    // name added.
    TPathname expected;
    ASSERT_TRUE(sys.System().GetSystemDir(expected));
    expected.AddFile("libnosuchbridge.so");
    ASSERT_FALSE(sys.Dialog().Messages().empty());
    EXPECT_EQ(sys.Dialog().Messages().back().status, ESP_CANT_FIND_FILE);
    EXPECT_EQ(sys.Dialog().Messages().back().diagnostic, expected.Path());
    // The qualified call goes straight to the base class and passes by any override, so it reads
    // the exit code that the failed start left behind. Pending events are run before that code is
    // cleared.
    EXPECT_NE(app.CWinApp::ExitInstance(), 0);
    QCoreApplication::processEvents();
    app.m_nQuitCode = 0;
}

TEST_F(CwFrameTest, TheDesiredKeymapIsTriedOnceAndRecordedWhenAccepted)
{
    // The name holds quotes, parentheses and a space. It would fall apart if it were pasted
    // unescaped into a command string, so the last case shows that it reaches the kit whole.
    TEditKit::Instance().RegisterKeymap("k\")(\" x", {});
    const std::string longName(63, 'L');
    // An attempt removes the DesiredKeymap line whether or not the kit accepts the name, but
    // DefaultKeymap changes only on acceptance: "Brief" replaces CUA, while "Nope" leaves it. An
    // absent entry, "None" and the 63-character name count as no attempt, and the file stays the
    // same byte for byte.
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // empty: the file as it was
    } cases[] = {
        {"absent", "[Other]\nA = 1\n", ""},
        {"none", "[DefaultKeymap]\nDesiredKeymap = None\nDefaultKeymap = CUA\n", ""},
        {"accepted", "[DefaultKeymap]\nDesiredKeymap=Brief\nDefaultKeymap=CUA\n",
            "[DefaultKeymap]\nDefaultKeymap=Brief\n"},
        {"rejected", "[DefaultKeymap]\nDesiredKeymap=Nope\nDefaultKeymap=CUA\n",
            "[DefaultKeymap]\nDefaultKeymap=CUA\n"},
        {"full buffer", "[DefaultKeymap]\nDesiredKeymap=" + longName + "\n",
            "[DefaultKeymap]\nDesiredKeymap=" + longName + "\n"},
        {"quotes and parenthesis", "[DefaultKeymap]\nDesiredKeymap=k\")(\" x\n",
            "[DefaultKeymap]\nDefaultKeymap=k\")(\" x\n"},
    };
    // The settings must be written before the frame is made, since the keymap is tried at the
    // kit's start. Destroying the frame ends the kit, so each case gets a fresh start.
    for (const Case& c : cases) {
        WriteText(SettingsFile(), c.before);
        TCwTestFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(ReadText(SettingsFile()), c.after.empty() ? c.before : c.after) << c.name;
        Destroy(frames.back());
        frames.pop_back();
    }
}

TEST_F(CwFrameTest, KitMessagesReachPaneZeroTrimmedAndWithoutFileMessages)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TEditKit::Instance().DisplayMessage("  hi  ");
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(0), "hi");
    // The pane must still show the earlier text: a file message is dropped and does not blank the
    // pane.
    TEditKit::Instance().DisplayMessage("File: x");
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(0), "hi");
}

TEST_F(CwFrameTest, KitCommandsAreEnabledOnlyInAKitWindowThatMapsThem)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Enabled(frame, ID_KIT_UPPER_CASE));

    auto* plain = new TPlainChild(frame);
    ASSERT_TRUE(plain->CreateChild());
    EXPECT_FALSE(Enabled(frame, ID_KIT_UPPER_CASE));

    TKitWindow* window = OpenFile(frame, "up.cpp", "int shape;\n");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(frame->GetActiveZorvaneMDIChild()->GetType(), 11);
    EXPECT_TRUE(Enabled(frame, ID_KIT_UPPER_CASE));
    EXPECT_FALSE(Enabled(frame, kUnmappedKitCommand));  // not a kit function
    KitEditorOf(window)->setSelection(0, 4, 0, 9);
    frame->OnCommand(MAKEWPARAM(ID_KIT_UPPER_CASE, 0), 0);
    EXPECT_EQ(window->Text(), "int SHAPE;\n");
    EXPECT_TRUE(frame->GetActiveZorvaneMDIChild()->IsDirty());

    // The kit window still exists here but is no longer the active child, so the command's state
    // follows the active window and not the mere presence of a kit window.
    plain->ActivateFrame(-1);
    EXPECT_FALSE(Enabled(frame, ID_KIT_UPPER_CASE));
}

// The kit's help is its own help file in the system directory, whose pages
// the build writes from the menu file.
TEST_F(CwFrameTest, KitHelpShowsTheKitsHelpFile)
{
    struct TShown {
        std::string file;
        unsigned command;
        std::uintptr_t data;
    };
    std::vector<TShown> shown;
    // The viewer records each request instead of showing help. It holds a reference to the local
    // vector, so the previous viewer is put back before the records are checked.
    TWinHelp::TViewer previous =
        TWinHelp::SetViewer([&shown](HWND, const char* file, unsigned command, std::uintptr_t data) {
            shown.push_back({file ? file : "", command, data});
            return 1;
        });
    TWinHelp engine;
    sys.System().HelpSetEngine(&engine);
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    engine.Owner(frame->GetSafeHwnd());
    TPathname help;
    ASSERT_TRUE(sys.System().GetSystemDir(help));
    help.AddFile("ZrvnCw.hlp");

    EXPECT_EQ(frame->HelpOnCommand(ID_KIT_HELP_CONTENTS), 1);
    EXPECT_EQ(frame->HelpOnCommand(ID_KIT_UPPER_CASE), 1);
    ASSERT_TRUE(OpenFile(frame, "help.cpp", "x\n"));
    frame->OnCommand(MAKEWPARAM(ID_KIT_HELP_CONTENTS, 0), 0);
    EXPECT_EQ(TZorvaneMDICwFrame::CWHelp(0, 4), 1);
    // This request is turned down and reaches no viewer, which is why four records are expected
    // from five calls.
    EXPECT_EQ(TZorvaneMDICwFrame::CWHelp(0, 2), 0);
    sys.System().HelpSetEngine(nullptr);
    TWinHelp::SetViewer(previous);

    ASSERT_EQ(shown.size(), 4u);
    const unsigned commands[] = {
        TWinHelp::HELP_CONTENTS, TWinHelp::HELP_CONTEXT, TWinHelp::HELP_CONTENTS, TWinHelp::HELP_HELPONHELP};
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].command, commands[i]) << i;
    // The fourth record is the help on using help, so only the first three are compared with the
    // kit's file and must lead to a page that exists on disk.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].file, help.Path()) << i;
        const String page = TWinHelp::HtmlPage(shown[i].file.c_str(), shown[i].command, shown[i].data);
        EXPECT_TRUE(std::filesystem::is_regular_file(page.c_str())) << page.c_str();
    }
    EXPECT_EQ(shown[1].data, ID_KIT_UPPER_CASE);
}

// The user's menu file comes before the shipped one; a refused one leaves
// the kit without menu commands and says so on the status bar.
TEST_F(CwFrameTest, TheKitReadsTheUsersMenuFileFirst)
{
    TPathname dir;
    ASSERT_TRUE(SceGetUserDir(dir));
    const std::string menu = std::string(dir.Path()) + "/ZrvnCw.mnu";
    // The mapping is crossed on purpose: 10691 is the lower-case command, yet it runs UpperCase.
    // "shape" turning into "SHAPE" therefore proves that this file was read, and the upper-case
    // command being off shows that the shipped file is not merged in.
    WriteText(menu, "10691 - UpperCase\n");
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TKitWindow* window = OpenFile(frame, "menu.cpp", "int shape;\n");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Enabled(frame, ID_KIT_LOWER_CASE));
    EXPECT_FALSE(Enabled(frame, ID_KIT_UPPER_CASE));
    KitEditorOf(window)->setSelection(0, 4, 0, 9);
    frame->OnCommand(MAKEWPARAM(ID_KIT_LOWER_CASE, 0), 0);
    EXPECT_EQ(window->Text(), "int SHAPE;\n");
    // The kit has to end before the next menu file can take effect, because the file is read when
    // the kit starts.
    Destroy(frames.back());
    frames.pop_back();

    WriteText(menu, "10691 - UpperCase\n10690 - UpperCase\n10690 - LowerCase\n");
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(OpenFile(frame, "menu.cpp", "int shape;\n"), nullptr);
    EXPECT_FALSE(Enabled(frame, ID_KIT_LOWER_CASE));
    EXPECT_EQ(
        frame->GetStatusBar().GetPaneText(0), "Menu file " + menu + " refused, line 3: command 10690 given twice");
    std::filesystem::remove(menu);
}

TEST_F(CwFrameTest, SetInCwEntersTheKitOnce)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TKitWindow* window = OpenFile(frame, "caret.cpp", "x\n");
    ASSERT_NE(window, nullptr);
    frame->SetInCw(0);
    EXPECT_FALSE(window->IsCaretShown());
    // Any nonzero value means inside: 5 is passed, and the kit reports 1.
    frame->SetInCw(5);
    EXPECT_TRUE(window->IsCaretShown());
    EXPECT_EQ(TEditKit::Instance().IsInCWWindow(), 1);
    // The caret is hidden by hand so that a second entry would show. Since the state is already
    // inside, the repeated call does nothing and the caret stays hidden.
    window->SetCaretShown(false);
    frame->SetInCw(5);
    EXPECT_FALSE(window->IsCaretShown());
    frame->SetInCw(0);
    EXPECT_EQ(TEditKit::Instance().IsInCWWindow(), 0);
}

TEST_F(CwFrameTest, TheKitTakesKeysOnlyInsideTheBracketAndWithoutAnInspectorMenu)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TKitWindow* window = OpenFile(frame, "keys.cpp", "");
    ASSERT_NE(window, nullptr);
    TEditKit& kit = TEditKit::Instance();
    ASSERT_EQ(kit.SelectKeymap("CUA"), 1);
    frame->SetInCw(1);

    // Outside the bracket nothing is consumed and the queue stays.
    QKeyEvent queued(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // Puts "q" into the kit's own queue, past the application. The key offered next is refused
    // outside the bracket, and the count of 1 shows that the queue was not drained either.
    ASSERT_EQ(KitProcessMessage(KitEditorOf(window), &queued), 1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(app.PreTranslateCwMessage(window, KitKeyPressOf(&key)), 0);
    EXPECT_EQ(kit.KeyQPressed(), 1);

    app.CwBegin();
    EXPECT_EQ(app.IsCwActive(), 1);
    // Taking the key also drains the queue, and the older key goes first: the waiting "q" and then
    // "a" give "qa".
    EXPECT_EQ(app.PreTranslateCwMessage(window, KitKeyPressOf(&key)), 1);
    EXPECT_EQ(kit.KeyQPressed(), 0);
    EXPECT_EQ(window->Text(), "qa");

    // Typed through the application: plain keys reach the buffer, a key of
    // the key map runs its function.
    int marks = 0;
    kit.RegisterFunction("TestMark", {}, [&marks](TKitWindow*, const std::vector<TKitArg>&) { return ++marks; });
    kit.RegisterKeymap("CwTest", {{KitKey(Qt::ControlModifier, Qt::Key_T), "TestMark"}});
    ASSERT_EQ(kit.SelectKeymap("CwTest"), 1);
    KitEditorOf(window)->setFocus();
    QTest::keyClicks(KitEditorOf(window), "bc");
    QTest::keyClick(KitEditorOf(window), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->Text(), "qabc");
    EXPECT_EQ(marks, 1);

    // With the menu open the application passes on both a plain key and one that the keymap binds.
    // The mark count and the empty queue show that neither was run or stored for later.
    inspectorMenuOpen = 1;
    EXPECT_EQ(app.PreTranslateCwMessage(window, KitKeyPressOf(&key)), 0);
    QKeyEvent mark(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(app.PreTranslateCwMessage(window, KitKeyPressOf(&mark)), 0);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(kit.KeyQPressed(), 0);
    inspectorMenuOpen = 0;
    app.CwEnd();
    // The kit is a single instance for the process, so the test's keymap is not left selected.
    kit.SelectKeymap("CUA");
    EXPECT_EQ(app.IsCwActive(), 0);
}

// Alt+W is the mnemonic of the frame's "&Window" menu. Where the keymap
// binds it, the key is the kit's; where it does not, the menu keeps it.
TEST_F(CwFrameTest, AKeyThatTheKeymapBindsGoesToTheKitBeforeTheMenuMnemonic)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TKitWindow* window = OpenFile(frame, "mnemonic.cpp", "");
    ASSERT_NE(window, nullptr);
    TEditKit& kit = TEditKit::Instance();
    int marks = 0;
    kit.RegisterFunction("TestMark", {}, [&marks](TKitWindow*, const std::vector<TKitArg>&) { return ++marks; });
    kit.RegisterKeymap("CwMnemonic", {{KitKey(Qt::AltModifier, Qt::Key_W), "TestMark"}});
    ASSERT_EQ(kit.SelectKeymap("CwMnemonic"), 1);
    frame->SetInCw(1);
    app.CwBegin();
    AfxWidgetOf(frame)->activateWindow();
    KitEditorOf(window)->setFocus();

    // Qt sends this event before it matches shortcuts, and accepting it makes the key arrive as an
    // ordinary key press instead of firing the mnemonic. Key events start out accepted, so the
    // flag is cleared first to make the check mean something.
    QKeyEvent bound(QEvent::ShortcutOverride, Qt::Key_W, Qt::AltModifier, "w");
    bound.ignore();
    QCoreApplication::sendEvent(KitEditorOf(window), &bound);
    EXPECT_TRUE(bound.isAccepted());
    QTest::keyClick(KitEditorOf(window), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(marks, 1);

    // Alt+V is no key of this keymap: the kit claims nothing.
    QKeyEvent free(QEvent::ShortcutOverride, Qt::Key_V, Qt::AltModifier, "v");
    free.ignore();
    QCoreApplication::sendEvent(KitEditorOf(window), &free);
    EXPECT_FALSE(free.isAccepted());

    app.CwEnd();
    frame->SetInCw(0);
    kit.SelectKeymap("CUA");
}

TEST_F(CwFrameTest, TheBridgeOpensFilesInKitWindows)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    WriteText(sys.At("f.cpp"), "class F;\n");
    TEditorSubSystem* editor = sys.System().GetEditorSubSystem(1);
    ASSERT_NE(editor, nullptr);
    TZorvaneContext context{nullptr};
    // Goes through the editor subsystem rather than the frame, so it covers the bridge's own route
    // to a kit window. A file that does not exist gives 0, as the last check shows.
    ASSERT_EQ(editor->EditFile(&context, sys.At("f.cpp").c_str(), 0), 1);
    TZorvaneMDIChild* child = frame->GetActiveZorvaneMDIChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetType(), 11);
    auto* kitChild = dynamic_cast<TCwEditChild*>(child);
    ASSERT_NE(kitChild, nullptr);
    EXPECT_EQ(kitChild->GetKitWindow()->Text(), "class F;\n");
    EXPECT_TRUE(kitChild->GetKitWindow()->IsColoured());
    EXPECT_EQ(editor->EditFile(&context, sys.At("missing.cpp").c_str(), 0), 0);
}

int ChildCount(TCwTestFrame* frame)
{
    int count = 0;
    for (TZorvaneMDIChildIter child(frame); !!child; ++child)
        ++count;
    return count;
}

// A keymap module that deletes a kit window closes its child with it, even
// a modified one, without asking again.
TEST_F(CwFrameTest, AWindowDeletedByTheKitClosesItsChild)
{
    TCwTestFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    TKitWindow* first = OpenFile(frame, "a.cpp", "a\n");
    TKitWindow* second = OpenFile(frame, "b.cpp", "b\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(ChildCount(frame), 2);
    TEditKit& kit = TEditKit::Instance();
    // WinDelete acts on the current window, so the second one is made current and then modified to
    // give the child unsaved changes.
    kit.SetCurrent(second);
    kit.BufInsertStr("changed");
    ASSERT_EQ(kit.WinDelete(), 1);
    QCoreApplication::processEvents();
    // The child's removal may be a deferred delete, which has to be delivered before the children
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ChildCount(frame), 1);
    EXPECT_EQ(kit.WinQCount(), 1);
    EXPECT_EQ(kit.WinQHCurrent(), first);
    auto* left = dynamic_cast<TCwEditChild*>(frame->GetActiveZorvaneMDIChild());
    // The first window must remain on both sides: as the kit's current window and as the one held
    // by the active child.
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetKitWindow(), first);
}

}  // namespace
