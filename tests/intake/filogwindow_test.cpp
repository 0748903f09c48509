// The fleet intake Log window offscreen: the colours of a log read back from
// the kit per character, the headline grep, the jumps to a source (in a kit
// window, or through an outside program's argument vector), the dictionary
// commands, a bad macro, FindFile, and Refresh and Purge over the log file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/frame/framedialogs.h"
#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitwindowqt.h"
#include "intake/fifileswindow.h"
#include "intake/filogwindow.h"
#include "intake/fimainframe.h"
#include "kernel/capturelog.h"
#include "kernel/help.h"
#include "kernel/helpfile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "resources/editorbridge/editorbridge.h"
#include "support/docgen/help_tools.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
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

// The log of the tests; the same lines are a seed of the log reader's fuzz
// target. The first file's folder holds a blank.
std::string FixtureLog(const std::string& dir)
{
    return "File: " + dir +
           "/a b.h\n"  // 1
           "Error 4101: " +
           dir +
           "/a b.h(12): unexpected token\n"  // 2
           " more about it\n"                // 3
           "\tdetail line\n"                 // 4
           "Warning 3038: " +
           dir +
           "/a b.h(20): comment ignored\n"                // 5
           " // the comment\n"                            // 6
           "Info 3055: already analyzed\n"                // 7
           "\n"                                           // 8
           "-------- Analyzing ----\n"                    // 9
           "File: /t/src/a+b.h\n"                         // 10
           "Info 3030: /t/src/a+b.h(3): declared here\n"  // 11
           "plain text\n";                                // 12
}

class FILogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        dir = work.At("dir with blank");
        std::string header;
        for (int line = 1; line <= 30; ++line)
            header += "// line " + std::to_string(line) + "\n";
        WriteText(dir + "/a b.h", header);
        WriteText(work.At("p.log"), FixtureLog(dir));
        frame = new TFIMainFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        AfxWidgetOf(frame)->resize(900, 600);
        frame->ShowWindow(SW_SHOW);
        TKitDisplays displays;
        displays.message = [this](const char* text) { kitMessages.push_back(text); };
        TEditKit::Instance().SetDisplays(displays);
        ASSERT_TRUE(frame->Open(work.At("p.zcp").c_str(), nullptr));
        log = frame->GetLogWindow();
        ASSERT_NE(log, nullptr);
        kit = log->GetKitWindow();
        ASSERT_NE(kit, nullptr);
    }
    void TearDown() override
    {
        FrameDialogs().captureDict = savedDict;
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr) {
            std::vector<TZorvaneMDIChild*> children;
            for (TZorvaneMDIChildIter child(frame); !!child; ++child)
                children.push_back(child);
            for (TZorvaneMDIChild* child : children)
                child->Close();
            delete AfxWidgetOf(frame);
        }
        QCoreApplication::processEvents();
        TEditKit::Instance().SetDisplays({});
        SetMessageBoxScript(nullptr);
        app.UseSystem(nullptr);
    }

    TSystemFixture sys{"zrvn-fi-log"};
    TUiAssetsModule assets;
    TScratchDir work{"zrvn-fi-log-work"};
    TFITestApp app;
    TFIMainFrame* frame = nullptr;
    TFILogWindow* log = nullptr;
    TKitWindow* kit = nullptr;
    std::string dir;
    std::vector<std::string> boxes;
    std::vector<std::string> kitMessages;
    decltype(FrameDialogs().captureDict) savedDict = FrameDialogs().captureDict;
};

TEST_F(FILogWindowTest, EntriesAreColouredPerCharacter)
{
    ASSERT_TRUE(kit->IsReadOnly());
    const int none = -1;
    const int text = static_cast<int>(TKitColour::Text);
    const int alt5 = static_cast<int>(TKitColour::Alternate5);
    const int alt6 = static_cast<int>(TKitColour::Alternate6);
    const int alt9 = static_cast<int>(TKitColour::Alternate9);
    const int comments = static_cast<int>(TKitColour::Comments);
    const struct {
        int line;
        int column;
        int colour;
    } cases[] = {
        {1, 1, alt9},
        {1, 10, alt9},  // a "File:" line, whole
        {2, 1, alt5},
        {2, 6, alt5},
        {2, 7, none},  // "Error " only
        {3, 2, text},  // continues an ordinary message
        {4, 2, text},  // detail
        {5, 8, alt6},
        {5, 9, none},      // "Warning "
        {6, 3, comments},  // continues an ignored comment
        {7, 5, text},
        {7, 6, none},  // "Info "
        {9, 1, none},  // no entry: keeps its colour
        {12, 1, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit->ColourAt(c.line, c.column), c.colour) << "line " << c.line << " column " << c.column;
}

// The program's kit reads its own menu file, which the system directory
// holds.
TEST_F(FILogWindowTest, TheKitReadsTheProgramsOwnMenuFile)
{
    EXPECT_EQ(TEditKit::Instance().MappedName("cwright.mnu"), "ZrvnFICw.mnu");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZRVN_SYSTEM_DIR) + "/ZrvnFICw.mnu"));
}

TEST_F(FILogWindowTest, GrepListsTheLinesBeginningWithNeitherBlankNorTab)
{
    EXPECT_EQ(log->GetHeadlines(), (std::vector<int>{1, 2, 5, 7, 9, 10, 11, 12}));
    ASSERT_EQ(log->ExecMacro("Grep:^File"), 1);
    EXPECT_EQ(log->GetHeadlines(), (std::vector<int>{1, 10}));
}

// A pattern of a user's own menu file over a log line of a megabyte: the
// kit's grep finds it without taking the program down (a backtracking
// matcher ran out of stack on such a line).
TEST_F(FILogWindowTest, GrepOverALineLongerThanAnyPathListsIt)
{
    WriteText(work.At("p.log"), "File: /t/a.h\n" + std::string(1 << 20, 'a') + "c\n  indented\n");
    log->Refresh();
    ASSERT_EQ(kit->LineCount(), 4);
    ASSERT_EQ(log->ExecMacro("Grep:^a*c"), 1);
    EXPECT_EQ(log->GetHeadlines(), (std::vector<int>{2}));
    EXPECT_EQ(log->ExecMacro("Grep:(a"), 0) << "a malformed pattern is refused";
}

TEST_F(FILogWindowTest, EditSourceOpensTheFileAtTheEntrysLine)
{
    kit->MoveCursor(3, 1);
    ASSERT_EQ(log->ExecMacro("EditSource"), 1);
    TKitWindow* opened = TEditKit::Instance().WinQHCurrent();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->FileName(), dir + "/a b.h");
    EXPECT_EQ(opened->CursorLine(), 12);
    EXPECT_EQ(opened->LineText(12), "// line 12");
    // No entry on the way: nothing opens.
    kit->MoveCursor(9, 1);
    EXPECT_EQ(log->ExecMacro("EditSource"), 0);
}

TEST_F(FILogWindowTest, EditSourceHandsAnOutsideProgramOneWordPerArgument)
{
    const std::string fifo = work.At("args.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string rec = work.At("rec");
    WriteText(rec, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" + fifo + "'\n");
    ASSERT_EQ(::chmod(rec.c_str(), 0700), 0);
    kit->MoveCursor(3, 1);
    ASSERT_EQ(log->ExecMacro("EditSource:" + rec + " %f +%n"), 1);
    // The recording program hands its words over through the pipe.
    std::ifstream in(fifo);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string>{rec, dir + "/a b.h", "+12"}));
}

// Message help goes to the browser: a recording "xdg-open" first on PATH
// hands over the page it was given. A "File:" line has no message.
TEST_F(FILogWindowTest, MessageHelpAndF1HandThePageOfTheEntrysNumberToTheBrowser)
{
    const std::string bin = work.At("bin");
    std::filesystem::create_directories(bin);
    TRecordingWordProcessor opener(bin, false, "xdg-open");
    const char* path = std::getenv("PATH");
    TEnvOverride pathVar("PATH", bin + ":" + (path != nullptr ? path : ""));
    TWinHelp engine(frame->m_hWnd, "Zorvane.hlp");
    sys.System().HelpSetEngine(&engine);
    TESPSubSystem* texts = sys.System().GetESPSubSystem(1);
    ASSERT_NE(texts, nullptr);
    THelpfile* map = texts->GetHelpfile();
    ASSERT_NE(map, nullptr);
    const auto pageOf = [map](int number) {
        return std::string(TWinHelp::BrowserUrl(
            map->GetHelpfileName(), TWinHelp::HELP_CONTEXT, map->MapContext(HELPMAP_MESSAGE, number)));
    };

    // Each row: the cursor's line, and the number whose page opens (0:
    // nothing opens, so the next row's page is the next one handed over).
    const struct {
        int line;
        int number;
    } cases[] = {{1, 0}, {6, 3038}, {10, 0}, {7, 3055}};
    for (const auto& c : cases) {
        kit->MoveCursor(c.line, 1);
        EXPECT_EQ(log->ExecMacro("MessageHelp"), c.number != 0 ? 1 : 0) << "line " << c.line;
        if (c.number != 0) {
            EXPECT_EQ(opener.NextArgs(), std::vector<std::string>{pageOf(c.number)}) << "line " << c.line;
        }
    }

    // F1 in the active Log window asks the same.
    log->MDIActivate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(log->IsActiveLog());
    kit->MoveCursor(11, 1);
    ASSERT_EQ(TEditKit::Instance().KeyPress(KitKeys::F1, 0), 1);
    EXPECT_EQ(opener.NextArgs(), std::vector<std::string>{pageOf(3030)});
    sys.System().HelpSetEngine(nullptr);
}

TEST_F(FILogWindowTest, AddToDictionaryOpensTheNamedDictionaryOnTheWord)
{
    std::vector<std::pair<int, std::string>> opened;
    FrameDialogs().captureDict = [&](CWnd*, TProfile*, int caption, const char* symbol) {
        opened.emplace_back(caption, symbol != nullptr ? symbol : "");
        return IDOK;
    };
    kit->MoveCursor(2, static_cast<int>(kit->LineText(2).find("unexpected")) + 3);
    const struct {
        const char* macro;
        int caption;  // 0: nothing opens
    } cases[] = {{"AddToDictionary", 600}, {"AddToDictionary:Project", 600}, {"AddToDictionary:User", 601},
        {"AddToDictionary:System", 602}, {"AddToDictionary:Other", 0}};
    for (const auto& c : cases) {
        opened.clear();
        log->ExecMacro(c.macro);
        if (c.caption == 0) {
            EXPECT_TRUE(opened.empty()) << c.macro;
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << c.macro;
        EXPECT_EQ(opened[0].first, c.caption) << c.macro;
        EXPECT_EQ(opened[0].second, "unexpected") << c.macro;
    }
    // No word at the cursor: nothing opens.
    opened.clear();
    kit->MoveCursor(8, 1);
    log->ExecMacro("AddToDictionary:User");
    EXPECT_TRUE(opened.empty());
}

TEST_F(FILogWindowTest, AnUnknownMacroIsToldWithItsWholeArgument)
{
    EXPECT_EQ(log->ExecMacro("X:y"), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Bad parameter for ZcwExecMacro():  X:y"}));
}

TEST_F(FILogWindowTest, FindFileMovesToTheSectionOrSaysNotFound)
{
    ASSERT_EQ(log->FindFile("/t/src/a+b.h"), 1);
    EXPECT_EQ(kit->CursorLine(), 10);
    kit->MoveCursor(3, 1);
    EXPECT_EQ(log->FindFile("/t/src/ab.h"), 0) << "the '+' is no quantifier";
    EXPECT_EQ(log->FindFile("/t/src/missing.h"), 0);
    EXPECT_EQ(kit->CursorLine(), 3);
    // The kit shows its message on its own display, or through the editor
    // bridge in the frame's status bar when the bridge is loaded.
    const std::string shown = kitMessages.empty() ? frame->GetStatusBar().GetPaneText(0) : kitMessages.back();
    EXPECT_EQ(shown, "File not found.");
}

TEST_F(FILogWindowTest, RefreshReloadsOnlyAChangedFileAndPurgeEmptiesIt)
{
    kit->MoveCursor(3, 1);
    log->Refresh();
    EXPECT_EQ(kit->CursorLine(), 3) << "unchanged: the buffer stays as it was";

    WriteText(work.At("p.log"), FixtureLog(dir) + "Info 3055: again\n");
    log->Refresh();
    EXPECT_EQ(kit->LineText(13), "Info 3055: again");
    EXPECT_EQ(kit->CursorLine(), kit->LineCount()) << "reloaded with the cursor at the end";

    log->Purge();
    EXPECT_FALSE(TPathname(work.At("p.log").c_str()).Exists());
    EXPECT_EQ(kit->LineCount(), 1);
    EXPECT_EQ(kit->LineText(1), "");

    // A log that went away gives an empty buffer.
    WriteText(work.At("p.log"), FixtureLog(dir));
    log->Refresh();
    ASSERT_EQ(kit->LineText(1), "File: " + dir + "/a b.h");
    std::filesystem::remove(work.At("p.log"));
    log->Refresh();
    EXPECT_EQ(kit->LineCount(), 1);
    EXPECT_EQ(kit->LineText(1), "");
}

// The brace and paragraph commands are enabled exactly as the editor
// bridge answers for them, and run through it on the log's kit window.
TEST_F(FILogWindowTest, TheKitCommandsAreEnabledAsTheBridgeAnswers)
{
    auto get = reinterpret_cast<ZCWGETAPICOMMANDPROC>(TEditKit::Instance().LibProcAddress("ZcwGetApiCommand"));
    if (get == nullptr)
        GTEST_SKIP() << "the editor bridge is not loaded";
    log->MDIActivate();
    QCoreApplication::processEvents();
    // With the log's kit window current the bridge knows all four.
    EXPECT_NE(get(static_cast<int>(ID_KIT_JUMP_TO_BRACE), nullptr, 0), 0);
    for (UINT id : {ID_KIT_MARK_BRACE, ID_KIT_JUMP_TO_BRACE, ID_KIT_PEEK_AT_BRACE, ID_KIT_WRAP_PARAGRAPH}) {
        CTestCmdUI state(id);
        state.DoUpdate(log, TRUE);
        EXPECT_EQ(state.m_bEnabled != 0, get(static_cast<int>(id), nullptr, 0) != 0) << id;
    }
    // Jump to Brace on a log line without braces leaves the cursor.
    kit->MoveCursor(3, 2);
    log->SendMessage(WM_COMMAND, ID_KIT_JUMP_TO_BRACE, 0);
    EXPECT_EQ(kit->CursorLine(), 3);
    EXPECT_EQ(kit->LineText(3), " more about it") << "the buffer stays read-only";
}

}  // namespace

namespace {

TEST_F(FILogWindowTest, KitMacroCallsReachOnlyTheActiveLogWindow)
{
    log->MDIActivate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(log->IsActiveLog());
    TEditKit::Instance().LibFunctionExec("ZcwExecMacro(\"X:y\")");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Bad parameter for ZcwExecMacro():  X:y"}));
    EXPECT_EQ(TEditKit::Instance().KeyFunction(KitKeys::F1), "ZcwExecMacro(\"MessageHelp\")");

    // The editor bridge's macro call reaches the same window.
    boxes.clear();
    const bool bridged = TEditKit::Instance().LibProcAddress("ZcwExecMacro") != nullptr;
    if (bridged) {
        TEditKit::Instance().LibFunctionExec("ZrvnExecMacro(\"X:z\")");
        EXPECT_EQ(boxes, (std::vector<std::string>{"Bad parameter for ZcwExecMacro():  X:z"}));
    }

    boxes.clear();
    frame->GetFilesWindow()->MDIActivate();
    QCoreApplication::processEvents();
    EXPECT_FALSE(log->IsActiveLog());
    TEditKit::Instance().LibFunctionExec("ZcwExecMacro(\"X:y\")");
    if (bridged)
        TEditKit::Instance().LibFunctionExec("ZrvnExecMacro(\"X:z\")");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {

// The texts of the actions of the open pop-up menu; empty when none is open.
std::vector<std::string> OpenMenu()
{
    std::vector<std::string> texts;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().toStdString());
    return texts;
}

// The window's context menu, asked for by the mouse (at a point) or by the
// menu key (at -1, -1, opened at the cursor), holds the commands on the log's
// lines; the mouse's moves the cursor to the point first.
TEST_F(FILogWindowTest, TheContextMenuHoldsTheLogCommandsForTheMouseAndTheMenuKey)
{
    log->MDIActivate();
    QCoreApplication::processEvents();
    const auto point = [](int x, int y) {
        return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
    };
    const QPoint text = KitEditorOf(kit)->viewport()->mapToGlobal(QPoint(40, 3));
    for (const LPARAM at : {point(text.x(), text.y()), point(-1, -1)}) {
        std::vector<std::string> texts;
        // Read once the menu's own loop runs, then closed.
        QTimer::singleShot(0, [&texts] {
            texts = OpenMenu();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        log->SendMessage(WM_CONTEXTMENU, 0, at);
        QCoreApplication::processEvents();
        for (const char* item : {"&Message Help\tF1", "Edit &Source\tCtrl+E", "&Add to Dictionary...\tCtrl+D",
                 "&Headlines...\tCtrl+H", "&Copy\tCtrl+C", "Pr&int Log\tCtrl+P"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), item), texts.end()) << item << " at " << at;
    }
}

}  // namespace
