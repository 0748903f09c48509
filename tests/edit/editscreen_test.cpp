// The program zrvnedit on a virtual X server, as a new user sees it and as
// a person types into it with xdotool: the first start makes the standard
// repository with the sample class and shows the class, a second start
// while it runs hands its command line over, the next start reopens the
// class from the desktop; a function's inspector menu opens on the menu
// key, and a function body typed into its text window is stored by Ctrl+S.
// The pictures go to build/tests/ for a person to look at.
//
// Each test starts its own X server (Xvfb), which tells its display number
// on a pipe (-displayfd); the tests skip, with the reason, when Xvfb,
// xdotool or scrot is missing. Nothing waits on a clock: xdotool's --sync
// waits for the window it searches, keys are followed by a request that
// the program serves, and a look at the repository is repeated after such
// requests a bounded number of times only so that a program that never
// stores fails instead of hanging.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/fileident.h"
#include "platform/spawn.h"
#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/missing_program.h"
#include "support/platform/program_run.h"
#include "support/platform/xdesktop.h"

namespace {

class EditOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing = MissingDesktopProgram();
        if (missing.empty())
            missing = MissingProgram({"python3"});
        if (!missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(user.Ready());
        std::string why;
        ASSERT_TRUE(server.Start(why, TProgramUser::kLimitMs)) << why;
    }

    std::string Repository() const { return user.RepositoryFolder() + "/Zorvane.db"; }
    std::string Says(const std::string& sql) const { return Sqlite3Says(Repository(), sql); }

    // Runs xdotool with `args`; its output without the last line feed.
    std::string Xdotool(const std::vector<std::string>& args)
    {
        std::string out;
        std::string errors;
        EXPECT_TRUE(XdoTool(args, &out, &errors)) << "xdotool " << args.front() << ": " << errors;
        return out;
    }
    // The first visible window whose name matches `pattern`, waited for.
    std::string WindowNamed(const std::string& pattern) { return WaitForWindow(pattern); }
    // Presses keys (xdotool's key names) in the window that has the focus.
    void Keys(const std::vector<std::string>& keys)
    {
        std::vector<std::string> args = {"key", "--clearmodifiers"};
        args.insert(args.end(), keys.begin(), keys.end());
        Xdotool(args);
        // The keys reached the program before this request did.
        ASSERT_TRUE(user.Send(""));
    }
    // The screen written to build/tests/<name>.png.
    void Shoot(const std::string& name)
    {
        ASSERT_TRUE(user.Send(""));
        EXPECT_EQ(ShootTestScreen(name), "");
    }
    // Asks until `sql` says `expected`: each round is one request the
    // program serves; the bound only keeps a program that never gets there
    // from hanging the test.
    bool Becomes(const std::string& sql, const std::string& expected)
    {
        for (int round = 0; round < 2000; ++round) {
            if (Says(sql) == expected)
                return true;
            if (!user.Send(""))
                return false;
        }
        return false;
    }

    // The program goes before its X server does.
    TXDesktop server;
    TProgramUser user{"zrvnedit", ZRVNAPP_COMPOSER};
};

TEST_F(EditOnScreen, AFirstStartShowsTheSampleClassAndTheNextReopensItFromTheDesktop)
{
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0) << "zrvnedit ended or did not serve the channel";
    EXPECT_EQ(
        Says("select group_concat(name, ' ') from (select name from sqlite_master where type='table' order by name)"),
        "Class Data Member Text");
    EXPECT_EQ(Says("select count(*) || ' ' || group_concat(szName) from Class"), "1 Point");
    // The profile, as another program reads it.
    TProgramResult profile =
        RunProgramOnPath("python3", {"-c",
                                        "import configparser, sys\n"
                                        "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                                        "c.optionxform = str\n"
                                        "c.read(sys.argv[1])\n"
                                        "print(c['Options']['ActiveAlias'])\n",
                                        user.ConfigFile()});
    EXPECT_EQ(profile.output, "Standard Zorvane Database\n") << profile.errors;
    const std::string frame = WindowNamed("Zorvane Class Composer");
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(Says("select dwFlags & 3 from Class where szName = 'Point'"), "1") << "the sample class is open";
    Shoot("edit_first_start_xcb");

    // A second start hands the class over and ends.
    ASSERT_TRUE(user.Send("[Close]"));
    EXPECT_EQ(Says("select dwFlags & 3 from Class where szName = 'Point'"), "0");
    pid_t second = user.Start({"[Open(\"Point@1\")]"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);
    ASSERT_TRUE(user.Send(""));
    EXPECT_EQ(Says("select dwFlags & 3 from Class where szName = 'Point'"), "1");

    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(first), 0);
    ASSERT_NE(user.StartAndWait(), 0);
    EXPECT_EQ(Says("select count(*) from Class"), "1") << "no second sample";
    EXPECT_EQ(Says("select dwFlags & 3 from Class where szName = 'Point'"), "1") << "reopened from the desktop";
    ASSERT_FALSE(WindowNamed("Zorvane Class Composer").empty());
    Shoot("edit_second_start_xcb");
}

TEST_F(EditOnScreen, AFunctionBodyTypedIntoItsWindowIsStoredByCtrlS)
{
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0);
    const std::string frame = WindowNamed("Zorvane Class Composer");
    ASSERT_FALSE(frame.empty());
    Xdotool({"windowfocus", "--sync", frame});
    // From the class to its first member function (Offset): the class and
    // the category opened with the plus key, the category by type-ahead.
    ASSERT_NO_FATAL_FAILURE(Keys({"KP_Add", "Down", "m", "m", "KP_Add", "Down"}));
    // Its inspector menu, on the menu key; the channel is served while the
    // menu is open.
    ASSERT_NO_FATAL_FAILURE(Keys({"Menu"}));
    Shoot("edit_inspector_menu_xcb");
    ASSERT_NO_FATAL_FAILURE(Keys({"Escape"}));

    // Its body (Ctrl+F), typed into and stored with Ctrl+S.
    const std::string typed = "typed by xdotool";
    const std::string stored = "select count(*) from Text where instr(cast(Text as text), '" + typed + "') > 0";
    ASSERT_EQ(Says(stored), "0");
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+f"}));
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+Home"}));
    Xdotool({"type", "--clearmodifiers", "// " + typed});
    ASSERT_NO_FATAL_FAILURE(Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+s"}));
    EXPECT_TRUE(Becomes(stored, "1")) << "the typed body is not in the Text table";

    // The smart-insert menu of the body, for a person to look at.
    ASSERT_NO_FATAL_FAILURE(Keys({"ctrl+t"}));
    Shoot("edit_smart_insert_xcb");
    ASSERT_NO_FATAL_FAILURE(Keys({"Escape"}));
    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(first), 0);
}

}  // namespace
