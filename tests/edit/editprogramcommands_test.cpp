// The composer's program commands sent by a second process (this test) over
// the channel to the program zrvnedit running as a real process: a command
// without the quoted parameter it needs fails with 2402 naming the command;
// SetActiveProject with no project or the active one asks nothing and makes
// the project's folder the program's working folder; OpenAndCapture on a
// class open read-only captures nothing. Under a virtual X server (Xvfb,
// started by the test, which learns its display on a pipe) SetActiveProject
// with another project active asks its question, answered with xdotool: No
// keeps the project, Yes changes it; OpenFromFile with '?' on a plain file
// asks before the program editor, and No opens nothing; the questions are
// written to pictures for review (build/tests/composer_project_question.png,
// build/tests/composer_open_plain_file_question.png); a header edited while
// the composer was inactive is offered for capture once the keyboard comes
// back to it. The whole road, from the tree to the capture, is the last
// test.
//
// The program reports failures quietly into a log file (its message options
// in the user's profile), so that nothing waits for a person; a question it
// asked would hold the request, which the hang guard of the hand-over turns
// into a failure. Every hand-over is a synchronous request that returns once
// the program has run the command.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "platform/spawn.h"
#include "support/appframe/program_user.h"
#include "support/kernel/generated_file.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/step_checks.h"
#include "support/platform/xdesktop.h"
#include "support/platform/xinput.h"
#include "support/platform/xwindows.h"

namespace {

std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

class EditProgramCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.Ready());
        for (const char* folder : {"one", "two"})
            ASSERT_EQ(::mkdir(user.At(folder).c_str(), 0700), 0) << folder;
        // Messages are written to the log, never shown.
        const std::string profile = ReadText(user.ConfigFile());
        WriteText(user.ConfigFile(), profile + "[ESP Options]\nQuietMode=Yes\nLogToFile=Yes\nLogFile=" + Log() + "\n");
    }
    ::testing::AssertionResult Start()
    {
        program = user.StartAndWait();
        if (program == 0)
            return ::testing::AssertionFailure() << "zrvnedit ended or did not serve the channel";
        return ::testing::AssertionSuccess();
    }

    std::string Log() const { return user.At("esp.log"); }
    std::vector<std::string> Logged() const { return Lines(ReadText(Log())); }
    std::string Repository() const { return user.RepositoryFolder() + "/Zorvane.db"; }
    // The program's working folder.
    std::string WorkingFolder() const
    {
        char buffer[PATH_MAX] = "";
        const std::string link = "/proc/" + std::to_string(program) + "/cwd";
        const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
        return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    }

    // The program's private temporary files go to the user's folder "tmp".
    TProgramUser user{"zrvnedit", ZRVNAPP_COMPOSER};
    TEnvOverride tmp{"TMPDIR", user.At("tmp")};
    pid_t program = 0;
};

const char kQuestionPicture[] = ZRVN_TEST_BIN_DIR "/composer_project_question.png";
// A hang guard only: the number of looks for a window that should appear.
constexpr int kLooks = 20000;
// A hang guard only: the number of pictures of the screen taken while
// waiting for it to change.
constexpr int kShots = 2000;

// Runs a program found on the path; its output without the last line feed.
std::string Tool(
    const char* name, const std::vector<std::string>& args, int* exitCode = nullptr, std::string* errors = nullptr)
{
    TProgramResult r = RunProgramOnPath(name, args);
    if (exitCode != nullptr)
        *exitCode = r.exitCode;
    if (errors != nullptr)
        *errors = r.errors;
    std::string out = r.output;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The visible windows titled exactly as the program.
std::set<std::string> ProgramWindows(const char* title = "^Zorvane Class Composer$")
{
    const std::vector<std::string> ids = VisibleWindows(title);
    return {ids.begin(), ids.end()};
}

class EditProgramCommandsXTest : public EditProgramCommandsTest {
protected:
    // Every test here needs Xvfb, xdotool and scrot; without them it skips.
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        EditProgramCommandsTest::SetUp();
    }
    ::testing::AssertionResult StartVirtualServer()
    {
        std::string why;
        if (!server.Start(why, TProgramUser::kLimitMs))
            return ::testing::AssertionFailure() << why;
        return ::testing::AssertionSuccess();
    }
    // Starts the program under a new X server with the command options
    // taken as stored (no sheet before a command runs), makes `one/one.zpj`
    // the active project and opens Point, each from a second process.
    ::testing::AssertionResult StartOnPointInProjectOne()
    {
        const std::string profile = ReadText(user.ConfigFile());
        WriteText(user.ConfigFile(), profile + "[Class Composer Options]\nBypassCommandOptions=Yes\n");
        if (::testing::AssertionResult started = StartVirtualServer(); !started)
            return started;
        if (::testing::AssertionResult started = Start(); !started)
            return started;
        const std::string project = user.At("one/one.zpj");
        WriteText(project, "[Project]\n");
        if (!user.Send("[SetActiveProject(\"" + project + "\")]") || !user.Send("[Open(\"Point@1\")]"))
            return ::testing::AssertionFailure() << "a command did not come back";
        return ::testing::AssertionSuccess();
    }
    // Waits until Point's header and source are in `one`. The files are
    // written whole under their names (a rename), so their presence says the
    // run wrote them; the bound only guards against a hang.
    ::testing::AssertionResult PointsFilesWritten()
    {
        std::set<std::string> written;
        for (int look = 0; look < kLooks; ++look) {
            written = Listing(user.At("one"));
            if (written.count("point.h") != 0 && written.count("point.cpp") != 0)
                return ::testing::AssertionSuccess();
            // The request returns once the program has served what came before.
            if (!user.Send(""))
                return ::testing::AssertionFailure() << "the program did not answer";
        }
        return ::testing::AssertionFailure() << "written: " << ::testing::PrintToString(written);
    }
    // StartOnPointInProjectOne, then the composer's frame (its window id in
    // `frame`) takes the keyboard.
    ::testing::AssertionResult StartOnPointWithTheFrameFocused(std::string& frame)
    {
        if (::testing::AssertionResult started = StartOnPointInProjectOne(); !started)
            return started;
        frame = WaitForWindow("^Zorvane Class Composer");
        if (frame.empty())
            return ::testing::AssertionFailure() << "no composer window";
        if (!XdoTool({"windowfocus", "--sync", frame}))
            return ::testing::AssertionFailure() << "the frame did not take the keyboard";
        return ::testing::AssertionSuccess();
    }
    // Sends `command`, which asks a question; answers it with `key` once its
    // window is shown (a picture is taken first when `picture` is given) and
    // gives back whether the request came back.
    ::testing::AssertionResult AnswerQuestion(const std::string& command, const char* key, const char* picture,
        const char* title = "^Zorvane Class Composer$")
    {
        const std::set<std::string> before = ProgramWindows(title);
        bool sent = false;
        std::thread sender([this, &command, &sent] { sent = user.Send(command); });
        ::testing::AssertionResult answered = AnswerNewWindow(before, key, picture, title);
        sender.join();
        if (!answered)
            return answered;
        if (!sent)
            return ::testing::AssertionFailure() << "the request did not come back";
        return ::testing::AssertionSuccess();
    }
    // Waits for a window titled as `title` that is not among `before` and
    // answers it with `key` (a picture is taken first when `picture` is
    // given), once it is seen as every step of a person sees a box: on top
    // of the screen, the program asleep in it.
    ::testing::AssertionResult AnswerNewWindow(
        const std::set<std::string>& before, const char* key, const char* picture, const char* title)
    {
        std::string question;
        for (int look = 0; look < kLooks && question.empty(); ++look) {
            for (const std::string& id : ProgramWindows(title))
                if (before.count(id) == 0)
                    question = id;
        }
        if (question.empty())
            return ::testing::AssertionFailure() << "no window titled " << title << " shown";
        std::string why;
        TXWindows screen;
        TXInput hands;
        if (!screen.Open(why) || !hands.Open(why) ||
            !ModalWindowWaitsOnTop(screen, hands, static_cast<std::uint32_t>(std::stoul(question)), program, why))
            return ::testing::AssertionFailure() << why;
        if (picture != nullptr)
            ShootScreen(picture);
        XdoTool({"windowfocus", "--sync", question});
        XdoTool({"key", "--clearmodifiers", key});
        return ::testing::AssertionSuccess();
    }

    TXDesktop server;
};

TEST_F(EditProgramCommandsTest, OpenFromFileWithoutAQuotedParameterFailsWith2402NamingIt)
{
    ASSERT_TRUE(Start());
    const char* commands[] = {"[OpenFromFile]", "[OpenFromFile(12)]", "[SetActiveProject(7)]"};
    for (const char* command : commands)
        ASSERT_TRUE(user.Send(command)) << command;
    // A failure answers its sender before the program reports it: the next
    // request is served once the reports are written.
    ASSERT_TRUE(user.Send(""));
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 3u) << ReadText(Log());
    const char* named[] = {"OpenFromFile", "OpenFromFile", "SetActiveProject"};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_NE(logged[i].find("#2402"), std::string::npos) << logged[i];
        EXPECT_NE(logged[i].find(named[i]), std::string::npos) << logged[i];
    }
    // The program still serves what follows.
    EXPECT_TRUE(user.Send("[Open(\"Point@1\")]"));
    EXPECT_EQ(Logged().size(), 3u) << ReadText(Log());
}

TEST_F(EditProgramCommandsTest, SetActiveProjectWithoutAProjectOrWithTheActiveOneAsksNothing)
{
    ASSERT_TRUE(Start());
    const std::string one = user.At("one/one.zpj");
    WriteText(one, "[Project]\n");
    // No project is active: no question, the project's folder becomes the
    // working folder.
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + one + "\")]"));
    EXPECT_EQ(WorkingFolder(), user.At("one"));
    // The active project again: no question either.
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + one + "\")]"));
    EXPECT_EQ(WorkingFolder(), user.At("one"));
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}

// A project file that is not there is refused with its name, and nothing
// changes; a project named by another path to the active project's file is
// the active project, so nothing is asked. A class id that names no class
// is named in the failure.
TEST_F(EditProgramCommandsTest, SetActiveProjectRefusesAMissingFileAndKnowsTheActiveOneByAnyPath)
{
    ASSERT_TRUE(Start());
    const std::string folder = WorkingFolder();
    const std::string missing = user.At("two/none.zpj");
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + missing + "\")]"));
    ASSERT_TRUE(user.Send(""));
    std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 1u) << ReadText(Log());
    EXPECT_NE(logged[0].find("#52"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(missing), std::string::npos) << logged[0];
    EXPECT_EQ(WorkingFolder(), folder);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string one = user.At("one/one.zpj");
    WriteText(one, "[Project]\n");
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + one + "\")]"));
    EXPECT_EQ(WorkingFolder(), user.At("one"));
    // Another path to the same file: were it another project, the question
    // would wait for an answer and the request would not come back.
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + user.At("one/../one/./one.zpj") + "\")]"));
    EXPECT_EQ(WorkingFolder(), user.At("one"));
    EXPECT_EQ(Logged().size(), 1u) << ReadText(Log());

    ASSERT_TRUE(user.Send("[OpenAndCapture(999)]"));
    ASSERT_TRUE(user.Send(""));
    logged = Logged();
    ASSERT_EQ(logged.size(), 2u) << ReadText(Log());
    EXPECT_NE(logged[1].find("class id 999"), std::string::npos) << logged[1];
    EXPECT_EQ(logged[1].find("Lock owner="), std::string::npos) << logged[1];
}

TEST_F(EditProgramCommandsTest, OpenAndCaptureOnAClassOpenReadOnlyCapturesNothing)
{
    ASSERT_TRUE(Start());
    const std::string lock = "select dwFlags & 3 from Class where szName = 'Point'";
    const std::string rows = "select count(*) from Member where cid = 1";
    ASSERT_TRUE(user.Send("[Close]"));
    ASSERT_TRUE(user.Send("[Open(\"-Point@1\")]"));
    EXPECT_EQ(Sqlite3Says(Repository(), lock), "0") << "open read-only, without the lock";
    const std::string membersBefore = Sqlite3Says(Repository(), rows);
    const std::string classBefore = Sqlite3Says(Repository(), "select * from Class where cid = 1");
    const std::set<std::string> tmpBefore = Listing(user.At("tmp"));
    const std::string folder = WorkingFolder();
    const std::set<std::string> workBefore = Listing(folder);

    ASSERT_TRUE(user.Send("[OpenAndCapture(1)]"));
    EXPECT_EQ(Sqlite3Says(Repository(), lock), "0");
    EXPECT_EQ(Sqlite3Says(Repository(), rows), membersBefore);
    EXPECT_EQ(Sqlite3Says(Repository(), "select * from Class where cid = 1"), classBefore);
    EXPECT_EQ(Listing(user.At("tmp")), tmpBefore) << "no temporary DX file";
    EXPECT_EQ(WorkingFolder(), folder);
    EXPECT_EQ(Listing(folder), workBefore);
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}

TEST_F(EditProgramCommandsXTest, SetActiveProjectWithAnotherProjectAsksAndNoKeepsTheProject)
{
    ASSERT_TRUE(StartVirtualServer());
    ASSERT_TRUE(Start());
    const std::string one = user.At("one/one.zpj");
    const std::string two = user.At("two/two.zpj");
    WriteText(one, "[Project]\n");
    WriteText(two, "[Project]\n");
    ASSERT_TRUE(user.Send("[SetActiveProject(\"" + one + "\")]"));
    ASSERT_EQ(WorkingFolder(), user.At("one"));

    ASSERT_TRUE(AnswerQuestion("[SetActiveProject(\"" + two + "\")]", "Escape", kQuestionPicture));
    EXPECT_EQ(WorkingFolder(), user.At("one")) << "No keeps the project";
    ASSERT_TRUE(AnswerQuestion("[SetActiveProject(\"" + two + "\")]", "Return", nullptr));
    EXPECT_EQ(WorkingFolder(), user.At("two")) << "Yes changes it";
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}

// The start of the whole road under Xvfb: a second process opens Point over
// the channel and makes a project folder the working folder; Ctrl+G typed
// into the frame generates Point's header and source there (the options
// are taken as stored, without their sheet), and g++ accepts them.
TEST_F(EditProgramCommandsXTest, CtrlGTypedIntoTheFrameGeneratesFilesThatCompile)
{
    ASSERT_TRUE(StartOnPointInProjectOne());
    ASSERT_EQ(WorkingFolder(), user.At("one"));

    const std::string frame = WaitForWindow("^Zorvane Class Composer");
    ASSERT_FALSE(frame.empty());
    XdoTool({"windowfocus", "--sync", frame});
    XdoTool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(PointsFilesWritten());
    ShootScreen(ZRVN_TEST_BIN_DIR "/composer_generated.png");
    int compiled = -1;
    std::string errors;
    Tool("g++", {"-fsyntax-only", "-I", user.At("one"), user.At("one/point.cpp")}, &compiled, &errors);
    EXPECT_EQ(compiled, 0) << errors << ReadText(user.At("one/point.cpp"));
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}

// The synchronisation on activation with the keyboard focus really moved:
// Point's files generated with Ctrl+G, then its header edited outside
// (Y's inline body); the keyboard goes to the screen's root window, and
// the composer shows that it is no longer active (its window is drawn
// otherwise: the pictures of the screen differ from the one taken while it
// was active); the keyboard comes back to the composer, which offers Point
// alone for capture ("Synchronize Changes"). Cancel (Escape) captures
// nothing. The pictures are kept for review: build/tests/composer_active.png
// and composer_inactive.png, and the dialog in composer_activation_sync.png.
TEST_F(EditProgramCommandsXTest, AHeaderEditedWhileTheComposerWasInactiveIsOfferedWhenItIsActivatedAgain)
{
    std::string frame;
    ASSERT_TRUE(StartOnPointWithTheFrameFocused(frame));
    ASSERT_TRUE(XdoTool({"key", "--clearmodifiers", "ctrl+g"}));
    ASSERT_TRUE(PointsFilesWritten());

    // The composer active, with the keyboard, and drawn as such: two
    // pictures of the screen in a row alike.
    ASSERT_TRUE(XdoTool({"windowfocus", "--sync", frame}));
    ASSERT_TRUE(user.Send(""));
    const std::string shot = user.At("screen.png");
    QImage active;
    for (int look = 0; look < kShots; ++look) {
        ASSERT_TRUE(ShootScreen(shot));
        QImage now(QString::fromStdString(shot));
        ASSERT_FALSE(now.isNull());
        if (now == active)
            break;
        active = now;
        ASSERT_TRUE(user.Send(""));
    }

    // Y's inline body edited outside; the header stamped an hour back, as
    // if generated then (the file keeps its new time).
    const std::string headerPath = user.At("one/point.h");
    std::string header = ReadText(headerPath);
    const std::string from = "return m_y;";
    const auto at = header.find(from);
    ASSERT_NE(at, std::string::npos) << header;
    const std::string edit = "changed while the composer was inactive";
    header.replace(at, from.size(), from + " // " + edit);
    WriteText(headerPath, header);
    ASSERT_TRUE(BackDateGeneratedFile(headerPath, 3600, TBackDatedTime::AsBefore));
    const std::string edited = ReadText(headerPath);

    // The person turns to another program; the composer's window drawn as
    // inactive says that the program has noticed.
    TProgramRun other;
    ASSERT_TRUE(other.Start(ZRVN_TEST_BIN_DIR "/ui_probehelper", {}));
    const std::string otherWindow = WaitForWindow("^Probe Helper$");
    ASSERT_FALSE(otherWindow.empty());
    ASSERT_TRUE(XdoTool({"windowactivate", "--sync", otherWindow}));
    QImage inactive;
    for (int look = 0; look < kShots && (inactive.isNull() || inactive == active); ++look) {
        ASSERT_TRUE(ShootScreen(shot));
        inactive = QImage(QString::fromStdString(shot));
    }
    ASSERT_NE(inactive, active) << "the composer was never drawn as inactive";
    active.save(ZRVN_TEST_BIN_DIR "/composer_active.png");
    inactive.save(ZRVN_TEST_BIN_DIR "/composer_inactive.png");
    EXPECT_TRUE(ProgramWindows("^Synchronize Changes$").empty()) << "offered while inactive";

    // Back to the composer: it offers Point; Escape cancels.
    const std::set<std::string> before = ProgramWindows("^Synchronize Changes$");
    ASSERT_TRUE(XdoTool({"windowactivate", "--sync", frame}));
    ASSERT_TRUE(
        AnswerNewWindow(before, "Escape", ZRVN_TEST_BIN_DIR "/composer_activation_sync.png", "^Synchronize Changes$"));
    ASSERT_TRUE(user.Send(""));
    EXPECT_EQ(
        Sqlite3Says(Repository(), "select count(*) from Text where instr(cast(Text as text), '" + edit + "') > 0"), "0")
        << "Cancel captured the header";
    EXPECT_EQ(ReadText(headerPath), edited) << "Cancel touched the header";
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}

}  // namespace

// The whole road under Xvfb, from a second process and the keyboard, with
// no click: Point opened over the channel; Offset's body typed into its
// text window, opened from the tree; the body's Ctrl+S while another
// process holds the class row is refused with the locking status and
// stores nothing; back in the tree (Class Tree, Ctrl+Shift+T), Y's Const
// box unticked in its property sheet; once the other process lets go,
// Ctrl+S stores the body and the flags; Ctrl+G generates the files, which
// g++ accepts, the body inside Offset; Ctrl+E opens them in kit windows,
// where a line typed into Offset and saved to point.cpp offers Point alone
// for capture at once (the "Synchronize Changes" dialog); OK brings the
// line into the repository, leaving no capture file in the temporary or
// the working folder. The steps are written to pictures for review
// (build/tests/composer_road_*.png).
class EditWholeRoadTest : public EditProgramCommandsXTest {
protected:
    // Presses keys in the window that has the focus; the request after
    // them returns once the program has taken them.
    ::testing::AssertionResult Keys(const std::vector<std::string>& keys)
    {
        std::vector<std::string> args = {"key", "--clearmodifiers"};
        args.insert(args.end(), keys.begin(), keys.end());
        std::string errors;
        if (!XdoTool(args, nullptr, &errors))
            return ::testing::AssertionFailure() << "xdotool key: " << errors;
        if (!user.Send(""))
            return ::testing::AssertionFailure() << "the program no longer serves the channel";
        return ::testing::AssertionSuccess();
    }
    void Shoot(const std::string& step) { ShootScreen(ZRVN_TEST_BIN_DIR "/composer_road_" + step + ".png"); }
    std::string Says(const std::string& sql) const { return Sqlite3Says(Repository(), sql); }
    // Asks until `sql` says `expected`; each round is one request that the
    // program serves, and the bound only guards against a hang.
    bool Becomes(const std::string& sql, const std::string& expected)
    {
        for (int round = 0; round < 500; ++round) {
            if (Says(sql) == expected)
                return true;
            if (!user.Send(""))
                return false;
        }
        return false;
    }
};

TEST_F(EditWholeRoadTest, ABodyTypedSavedGeneratedEditedAndCapturedComesBackIntoTheRepository)
{
    std::string frame;
    ASSERT_TRUE(StartOnPointWithTheFrameFocused(frame));

    // Offset, the first member function: the class and the category opened
    // with the plus key, the category found by type-ahead.
    const std::vector<std::string> toOffset = {"KP_Add", "Down", "m", "m", "KP_Add", "Down"};
    ASSERT_TRUE(Keys(toOffset));
    Shoot("1_tree");
    // Its body window (Ctrl+F), a line typed at its top.
    const std::string typedBody = "typed through the tree";
    const std::string bodyStored =
        "select count(*) from Text where cid = 1 and instr(cast(Text as text), '" + typedBody + "') > 0";
    ASSERT_EQ(Says(bodyStored), "0");
    ASSERT_TRUE(Keys({"ctrl+f"}));
    ASSERT_TRUE(Keys({"ctrl+Home"}));
    ASSERT_TRUE(XdoTool({"type", "--clearmodifiers", "// " + typedBody}));
    ASSERT_TRUE(Keys({"Return"}));
    Shoot("2_body");

    // Ctrl+S in the body while another process holds the class row: the
    // save is refused with the locking status and stores nothing.
    TProgramRun holder;
    ASSERT_TRUE(holder.StartInteractive(ZRVN_TEST_BIN_DIR "/daorepo_helper", {}));
    ASSERT_TRUE(holder.Ask("repo " + user.RepositoryFolder(), "ok")) << holder.LastAnswer();
    ASSERT_TRUE(holder.Ask("repo-lock 1", "ok")) << holder.LastAnswer();
    ASSERT_TRUE(XdoTool({"key", "--clearmodifiers", "ctrl+s"}));
    Shoot("3_held");
    ASSERT_TRUE(user.Send(""));
    for (int round = 0; round < kLooks && Logged().empty() && Says(bodyStored) == "0"; ++round)
        ASSERT_TRUE(user.Send(""));
    EXPECT_EQ(Says(bodyStored), "0") << "stored while another process held the class row";
    ASSERT_EQ(Logged().size(), 1u) << ReadText(Log());
    EXPECT_NE(Logged()[0].find("#2303"), std::string::npos) << Logged()[0];

    // Back in the tree by its command (Class Tree), which gives the tree
    // the keyboard: from the top to Offset again, then Y by type-ahead, and
    // Y's Const box unticked in its property sheet (Alt+Enter).
    const std::string yFlags = "select dwFlags from Member where cid = 1 and szName = 'Y'";
    const std::string flagsBefore = Says(yFlags);
    ASSERT_TRUE(Keys({"ctrl+shift+t"}));
    ASSERT_TRUE(Keys({"Home"}));
    ASSERT_TRUE(Keys(toOffset));
    ASSERT_TRUE(Keys({"y"}));
    ASSERT_TRUE(Keys({"alt+Return"}));
    ASSERT_TRUE(Keys({"alt+c"}));
    Shoot("4_const");
    ASSERT_TRUE(Keys({"Return"}));
    // Without a window manager no window takes the keyboard when the sheet
    // goes: the frame is given it, as a window manager would.
    ASSERT_TRUE(XdoTool({"windowfocus", "--sync", frame}));
    // Once the other process lets go, Ctrl+S (the frame's, which Ctrl makes
    // Save All) saves the whole class: the body and Y's flags.
    ASSERT_TRUE(holder.Ask("repo-unlock", "ok")) << holder.LastAnswer();
    ASSERT_TRUE(Keys({"ctrl+s"}));
    EXPECT_TRUE(Becomes(bodyStored, "1")) << "the typed body is not in the Text table";
    EXPECT_NE(Says(yFlags), flagsBefore) << "Y's Const box";
    Shoot("5_saved");

    // Ctrl+G: the header and the source, which g++ accepts, Y no longer
    // const, the typed line in Offset's body.
    ASSERT_TRUE(Keys({"ctrl+g"}));
    std::set<std::string> written;
    for (int look = 0; look < kLooks; ++look) {
        written = Listing(user.At("one"));
        if (written.count("point.h") != 0 && written.count("point.cpp") != 0)
            break;
        ASSERT_TRUE(user.Send(""));
    }
    ASSERT_EQ(written, (std::set<std::string>{".", "..", "one.zpj", "point.h", "point.cpp"}));
    const std::string header = ReadText(user.At("one/point.h"));
    EXPECT_NE(header.find("int Y()"), std::string::npos) << header;
    EXPECT_EQ(header.find("int Y() const"), std::string::npos) << header;
    int compiled = -1;
    std::string errors;
    Tool("g++", {"-fsyntax-only", "-I", user.At("one"), user.At("one/point.cpp")}, &compiled, &errors);
    EXPECT_EQ(compiled, 0) << errors;
    const std::string source = ReadText(user.At("one/point.cpp"));
    const std::size_t offset = source.find("::Offset(");
    ASSERT_NE(offset, std::string::npos) << source;
    const std::size_t typedAt = source.find(typedBody);
    EXPECT_TRUE(typedAt != std::string::npos && typedAt > offset && source.find("::", offset + 2) > typedAt)
        << "the typed line is not in Offset's body: " << source;
    Shoot("6_generated");
    // Stamped an hour back, so that the save in the kit window below counts
    // as a change however soon it comes; the files keep their times, newer
    // than the class's save, which Edit Source checks.
    ASSERT_TRUE(BackDateGeneratedFile(user.At("one/point.h"), 3600, TBackDatedTime::AsBefore));
    ASSERT_TRUE(BackDateGeneratedFile(user.At("one/point.cpp"), 3600, TBackDatedTime::AsBefore));

    // Ctrl+E: the class's files in kit windows; point.cpp brought to the
    // front over the channel, a line typed into Offset's body and saved.
    ASSERT_TRUE(Keys({"ctrl+e"}));
    Shoot("7_edit_source");
    ASSERT_TRUE(user.Send("[Edit(\"" + user.At("one/point.cpp") + "\")]"));
    const std::size_t brace = source.find('{', offset);
    ASSERT_NE(brace, std::string::npos) << source;
    const auto lineOfBrace = std::count(source.begin(), source.begin() + static_cast<long>(brace), '\n');
    ASSERT_TRUE(Keys({"ctrl+Home"}));
    ASSERT_TRUE(Keys({"--repeat", std::to_string(lineOfBrace + 1), "Down"}));
    ASSERT_TRUE(Keys({"Home"}));
    const std::string typedSource = "typed in the kit window";
    ASSERT_TRUE(XdoTool({"type", "--clearmodifiers", "// " + typedSource}));
    ASSERT_TRUE(Keys({"Return"}));
    Shoot("8_typed");

    // Ctrl+S in the kit window writes the file and offers Point alone for
    // capture at once (the "Synchronize Changes" dialog); OK captures it.
    const std::set<std::string> tmpBefore = Listing(user.At("tmp"));
    const std::set<std::string> before = ProgramWindows("^Synchronize Changes$");
    ASSERT_TRUE(before.empty()) << "offered before the save";
    ASSERT_TRUE(Keys({"ctrl+s"}));
    const std::string edited = ReadText(user.At("one/point.cpp"));
    ASSERT_NE(edited.find(typedSource), std::string::npos) << edited;
    ASSERT_TRUE(AnswerNewWindow(
        before, "Return", ZRVN_TEST_BIN_DIR "/composer_road_9_synchronize.png", "^Synchronize Changes$"));
    const std::string captured =
        "select count(*) from Text where cid = 1 and instr(cast(Text as text), '" + typedSource + "') > 0";
    EXPECT_TRUE(Becomes(captured, "1")) << "the line typed in the kit window is not in the repository";
    Shoot("10_captured");
    EXPECT_EQ(Listing(user.At("tmp")), tmpBefore) << "the temporary capture file is gone";
    EXPECT_EQ(Listing(user.At("one")), (std::set<std::string>{".", "..", "one.zpj", "point.h", "point.cpp"}))
        << "nothing left in the working folder";
    EXPECT_EQ(WorkingFolder(), user.At("one"));
    EXPECT_EQ(Logged().size(), 1u) << "only the refused save: " << ReadText(Log());
}

// OpenFromFile with '?' on a plain file, from a second process: the
// composer asks before the program editor. No opens nothing: keys typed
// afterwards and Ctrl+S leave the file as it was. Yes opens it in a kit
// window that takes the keys, and Ctrl+S writes them into the file.
TEST_F(EditProgramCommandsXTest, OpenFromFileAsksAboutAPlainFileAndNoOpensNothing)
{
    ASSERT_TRUE(StartVirtualServer());
    ASSERT_TRUE(Start());
    const std::string notes = user.At("one/notes.txt");
    WriteText(notes, "plain\n");
    const std::string frame = WaitForWindow("^Zorvane Class Composer");
    ASSERT_FALSE(frame.empty());
    const std::string command = "[OpenFromFile(\"?" + notes + "\")]";
    auto typeAndSave = [this, &frame] {
        ASSERT_TRUE(XdoTool({"windowfocus", "--sync", frame}));
        ASSERT_TRUE(XdoTool({"type", "--clearmodifiers", "typed"}));
        ASSERT_TRUE(XdoTool({"key", "--clearmodifiers", "ctrl+s"}));
        ASSERT_TRUE(user.Send(""));
    };

    ASSERT_TRUE(AnswerQuestion(command, "Escape", ZRVN_TEST_BIN_DIR "/composer_open_plain_file_question.png"));
    ASSERT_NO_FATAL_FAILURE(typeAndSave());
    EXPECT_EQ(ReadText(notes), "plain\n") << "No opened the file";

    ASSERT_TRUE(AnswerQuestion(command, "Return", nullptr));
    ASSERT_NO_FATAL_FAILURE(typeAndSave());
    EXPECT_NE(ReadText(notes).find("typed"), std::string::npos) << "Yes did not open the file in a kit window";
    EXPECT_TRUE(Logged().empty()) << ReadText(Log());
}
