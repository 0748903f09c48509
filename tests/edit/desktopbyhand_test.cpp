// The class composer's desktop from one start to the next, used by hand on a
// desktop of its own (Xvfb with openbox): real clicks and keys where the
// program's probe says its windows and menu items are drawn.
//
// - Ctrl+G on the sample class, started in a folder of the test's with no
//   working folder set, writes Point's files into that folder and none into
//   the configuration folder; Ctrl+E opens them in the program editor's
//   windows. After the exit, the next start brings back the class and both
//   editor windows where they were; Point's header edited outside in between
//   makes that start offer "Synchronize Changes" with Point.
// - With three classes open, Next Class and Previous Class (the Window menu
//   and Ctrl+Shift+N / Ctrl+Shift+P) reach every class window in turn.
// - Ctrl+W is shown by the Wizard Gallery item alone, and opens the gallery.
// - A new user's frame opens at three quarters of the 1600x1000 screen with
//   every tool bar whole (no overflow mark); the size and place the window
//   manager gave it are those of the next start.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/appframe/person.h"
#include "support/kernel/generated_file.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/xserver.h"

namespace {

constexpr char kFrame[] = "^Zorvane Class Composer$";
constexpr char kSync[] = "^Synchronize Changes$";

// The current folder for the life of the object.
class TInFolder {
public:
    explicit TInFolder(const std::string& folder) : before(std::filesystem::current_path())
    {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~TInFolder() { std::filesystem::current_path(before); }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;

private:
    std::filesystem::path before;
};

class DesktopByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        // The tools run at once with their stored options.
        WriteText(person.User().ConfigFile(),
            ReadText(person.User().ConfigFile()) + "[Class Composer Options]\nBypassCommandOptions=Yes\n");
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        ASSERT_TRUE(FindFrame());
    }

    bool FindFrame()
    {
        std::optional<TProbeWindow> found = person.Window(kFrame);
        EXPECT_TRUE(found) << person.Why();
        if (found)
            frame = *found;
        return found.has_value();
    }
    TProbeEntry Row(const std::string& text) { return ExpectItem(person, frame, text); }
    TProbeEntry MenuItem(const std::string& text) { return ExpectMenuItem(person, text); }
    // The frame's class and editor windows: title to placement.
    std::map<std::string, TProbeRect> ChildWindows()
    {
        std::map<std::string, TProbeRect> children;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            for (const TProbeControl& control : *controls)
                if (control.className == "QMdiSubWindow")
                    children[control.text] = control.rect;
        return children;
    }
    static std::vector<std::string> Titles(const std::map<std::string, TProbeRect>& children)
    {
        std::vector<std::string> titles;
        for (const auto& [title, rect] : children)
            titles.push_back(title);
        return titles;
    }
    // The entries of the open menu.
    std::vector<TProbeEntry> OpenMenu()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.menu) {
                    std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(window.xid);
                    EXPECT_TRUE(entries) << person.Probe().Error();
                    return entries ? *entries : std::vector<TProbeEntry>();
                }
        ADD_FAILURE() << "no menu open";
        return {};
    }
    // The active class window as the Window menu shows it (its checked
    // entry, without the number before it); the menu is closed again.
    std::string ActiveByWindowMenu()
    {
        EXPECT_TRUE(person.Click(Row("Window"))) << person.Why();
        std::string active = "(none)";
        for (const TProbeEntry& entry : OpenMenu())
            if (entry.checked)
                active = entry.text.substr(entry.text.find(' ') + 1);
        EXPECT_TRUE(person.Press("Escape")) << person.Why();
        return active;
    }
    // The frame as the probe sees it now.
    TProbeWindow FrameNow()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.xid == frame.xid)
                    return window;
        return frame;
    }
    // Asks until `done` holds; each round is one request the program serves,
    // after the input before it, and the bound only guards against a hang.
    template <typename T> bool Becomes(T done)
    {
        for (int round = 0; round < 2000; ++round) {
            if (done())
                return true;
            if (!person.User().Send(""))
                return false;
        }
        return false;
    }
    // Ctrl+G on Point writes its files into `folder` (where the program
    // started), Ctrl+E opens them in the program editor's windows; their
    // titles, the class window's last.
    std::vector<std::string> GenerateAndEditPoint(const std::string& folder)
    {
        const std::string header = folder + "/point.h";
        const std::string source = folder + "/point.cpp";
        EXPECT_TRUE(person.Click(Row("Point Class")) && person.Press("ctrl+g")) << person.Why();
        EXPECT_TRUE(Becomes([&] { return std::filesystem::exists(header) && std::filesystem::exists(source); }));
        EXPECT_TRUE(person.Click(Row("Point Class")) && person.Press("ctrl+e")) << person.Why();
        EXPECT_TRUE(Becomes([&] { return ChildWindows().size() == 3; }))
            << ::testing::PrintToString(Titles(ChildWindows()));
        return {source, header, "Point Class"};
    }
    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    void Quit()
    {
        ASSERT_TRUE(person.User().Send("[Quit]"));
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    }
    void Shoot(const std::string& name) { EXPECT_TRUE(person.Shoot(name)) << person.Why(); }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    // The program starts in this folder; no working folder is set.
    std::string startFolder = person.User().At("start");
    TInFolder inStart{startFolder};
    TProbeWindow frame;
};

TEST_F(DesktopByHand, GeneratedFilesAndEditorWindowsComeBackAndAnOutsideEditIsOfferedAtTheNextStart)
{
    const std::string header = startFolder + "/point.h";
    const std::vector<std::string> titles = GenerateAndEditPoint(startFolder);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(person.User().At("config")))
        EXPECT_EQ(entry.path().extension().string().find(".h"), std::string::npos) << entry.path();
    const std::map<std::string, TProbeRect> before = ChildWindows();
    EXPECT_EQ(Titles(before), titles);
    Shoot("desktop_by_hand_saved_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());

    // Y's inline body edited outside; the file stamped an hour back, as if
    // generated then.
    std::string text = ReadText(header);
    const std::string from = "return m_y;";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), from + " // edited outside");
    WriteText(header, text);
    ASSERT_TRUE(BackDateGeneratedFile(header, 3600, TBackDatedTime::AsBefore));

    ASSERT_TRUE(person.StartAgain()) << person.Why();
    std::optional<TProbeWindow> sync = person.Window(kSync);
    ASSERT_TRUE(sync) << person.Why();
    EXPECT_EQ(person.Texts(*sync, "view"), (std::vector<std::string>{"Point"}));
    Shoot("desktop_by_hand_offered_at_start_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(FindFrame());
    const std::map<std::string, TProbeRect> after = ChildWindows();
    ASSERT_EQ(Titles(after), Titles(before));
    for (const auto& [title, rect] : before) {
        SCOPED_TRACE(title);
        const TProbeRect& now = after.at(title);
        EXPECT_EQ(std::vector<int>({now.x, now.y, now.width, now.height}),
            std::vector<int>({rect.x, rect.y, rect.width, rect.height}));
    }
    EXPECT_EQ(Says("select count(*) from Text where instr(cast(Text as text), 'edited outside') > 0"), "0")
        << "Cancel captured the header";
    Shoot("desktop_by_hand_restored_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The program started in a folder whose path holds an '=': Point's files,
// generated there and opened in the editor's windows, come back at the next
// start with the class, though an INI key cannot hold an '='.
class DesktopInAFolderWithAnEqualsSign : public DesktopByHand {
protected:
    std::string folder = person.User().At("start/tabs=4");
    TInFolder inFolder{folder};
};

TEST_F(DesktopInAFolderWithAnEqualsSign, EditorWindowsOfFilesThereComeBack)
{
    const std::vector<std::string> titles = GenerateAndEditPoint(folder);
    EXPECT_EQ(Titles(ChildWindows()), titles);
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_EQ(ReadText(person.User().ConfigFile()).find("tabs=4"), std::string::npos)
        << "no key is cut at the path's '='";

    ASSERT_TRUE(person.StartAgain()) << person.Why();
    ASSERT_TRUE(FindFrame());
    EXPECT_EQ(Titles(ChildWindows()), titles);
    Shoot("desktop_by_hand_equals_sign_restored_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(DesktopByHand, NextAndPreviousClassReachEveryClassWindowInTurn)
{
    ASSERT_NO_FATAL_FAILURE(Quit());
    // Two more classes, copies of the sample under other names.
    Says("create temp table c as select * from Class where szName = 'Point';"
         "update c set cid = 101, szName = 'Line', dwFlags = dwFlags & ~3, szLockOwner = '';"
         "insert into Class select * from c;"
         "update c set cid = 102, szName = 'Rect';"
         "insert into Class select * from c;");
    ASSERT_EQ(Says("select group_concat(szName, ' ') from (select szName from Class order by cid)"), "Point Line Rect");
    ASSERT_TRUE(person.StartAgain()) << person.Why();
    ASSERT_TRUE(FindFrame());
    ASSERT_TRUE(person.User().Send("[Open(\"Line@101\")]"));
    ASSERT_TRUE(person.User().Send("[Open(\"Rect@102\")]"));
    ASSERT_EQ(ActiveByWindowMenu(), "Rect Class");

    // Next by the menu, then by its key, round the ring and back.
    ASSERT_TRUE(person.Click(Row("Window"))) << person.Why();
    const TProbeEntry next = MenuItem("Next Class");
    EXPECT_EQ(next.shortcut, "Ctrl+Shift+N");
    ASSERT_TRUE(person.Click(next)) << person.Why();
    std::vector<std::string> reached = {ActiveByWindowMenu()};
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(person.Press("ctrl+shift+n")) << person.Why();
        reached.push_back(ActiveByWindowMenu());
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"Line Class", "Point Class", "Rect Class", "Line Class"}));

    ASSERT_TRUE(person.Click(Row("Window"))) << person.Why();
    const TProbeEntry previous = MenuItem("Previous Class");
    EXPECT_EQ(previous.shortcut, "Ctrl+Shift+P");
    ASSERT_TRUE(person.Click(previous)) << person.Why();
    reached = {ActiveByWindowMenu()};
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(person.Press("ctrl+shift+p")) << person.Why();
        reached.push_back(ActiveByWindowMenu());
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"Rect Class", "Point Class", "Line Class", "Rect Class"}));
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(DesktopByHand, CtrlWIsShownByTheWizardGalleryAloneAndOpensIt)
{
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    EXPECT_EQ(MenuItem("New Class...").shortcut, "");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(person.Click(Row("View"))) << person.Why();
    EXPECT_EQ(MenuItem("Wizard Gallery").shortcut, "Ctrl+W");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();

    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+w")) << person.Why();
    std::optional<TProbeWindow> gallery = person.Window("^Zorvane Wizard Gallery$");
    ASSERT_TRUE(gallery) << person.Why();
    Shoot("desktop_by_hand_ctrl_w_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(DesktopByHand, FrameOpensAtThreeQuartersOfTheScreenWithWholeToolBarsAndKeepsItsPlace)
{
    EXPECT_GE(frame.rect.width, 1000);
    EXPECT_GE(frame.rect.height, 700);
    EXPECT_LE(frame.rect.x + frame.rect.width, 1600);
    EXPECT_LE(frame.rect.y + frame.rect.height, 1000);
    std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
    ASSERT_TRUE(controls) << person.Probe().Error();
    int bars = 0;
    for (const TProbeControl& control : *controls) {
        bars += control.layer.find("ToolBar") != std::string::npos;
        // The mark a tool bar shows for the buttons it has no room for.
        EXPECT_NE(control.className, "QToolBarExtension")
            << "a tool bar overflows at " << control.rect.x << "," << control.rect.y;
    }
    EXPECT_GT(bars, 0);
    Shoot("desktop_by_hand_first_frame_xcb");

    // Resized and moved through the window manager, as its border and title
    // bar would.
    const int width = frame.rect.width - 97, height = frame.rect.height - 61;
    ASSERT_TRUE(XdoTool({"windowsize", std::to_string(frame.xid), std::to_string(width), std::to_string(height)}));
    ASSERT_TRUE(Becomes([&] { return FrameNow().rect.width == width && FrameNow().rect.height == height; }))
        << FrameNow().rect.width << "x" << FrameNow().rect.height;
    const TProbeRect placed = FrameNow().rect;
    ASSERT_TRUE(XdoTool({"windowmove", std::to_string(frame.xid), "60", "80"}));
    ASSERT_TRUE(Becomes([&] { return FrameNow().rect.x != placed.x && FrameNow().rect.y != placed.y; }));
    const TProbeRect moved = FrameNow().rect;
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_TRUE(person.StartAgain()) << person.Why();
    ASSERT_TRUE(FindFrame());
    EXPECT_EQ(std::vector<int>({frame.rect.x, frame.rect.y, frame.rect.width, frame.rect.height}),
        std::vector<int>({moved.x, moved.y, width, height}));
    ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace
