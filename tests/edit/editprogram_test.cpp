// The program zrvnedit as a real process, for a new user whose folders are
// empty: the first start defines the standard alias and makes its repository
// with the sample class Point, which it opens; a second start while it runs hands its command
// line over and ends with 0, and the first opens the class a generated header
// or an Open command of that line names; an exit holds the lock, keeps the
// class on the desktop and in the recent list, and the next start reopens
// it; another program finds it by its id 0; and a start after the first
// imports nothing more.
//
// Each hand-over goes through the channel: a synchronous request returns only
// once the program's start-up is over and its loop serves requests.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/filetypes/regstore.h"
#include "kernel/fileident.h"
#include "support/appframe/desktop_files.h"
#include "support/appframe/program_found.h"
#include "support/appframe/program_user.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

class EditProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(user.Ready()); }

    std::string Repository() const { return user.RepositoryFolder() + "/Zorvane.db"; }
    std::string Classes() const
    {
        return Sqlite3Says(Repository(), "select count(*) || ' ' || group_concat(szName, ' ') from Class");
    }

    TProgramUser user{"zrvnedit", ZRVNAPP_COMPOSER};
};

TEST_F(EditProgramTest, AFirstStartMakesTheStandardRepositoryWithTheSampleClassAndALaterOneNoMore)
{
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0) << "zrvnedit ended or did not serve the channel";
    EXPECT_EQ(Sqlite3Says(Repository(), "select group_concat(name, ' ') from (select name from sqlite_master "
                                        "where type='table' order by name)"),
        "Class Data Member Text");
    EXPECT_EQ(Classes(), "1 Point");
    // The sample class is open: its window holds the edit lock.
    EXPECT_EQ(Sqlite3Says(Repository(), "select dwFlags & 3 from Class where szName = 'Point'"), "1");
    std::string profile = ReadText(user.ConfigFile());
    EXPECT_NE(profile.find("ActiveAlias=Standard Zorvane Database"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Standard Zorvane Database=" + user.RepositoryFolder()), std::string::npos) << profile;
    user.Stop(first);

    ASSERT_NE(user.StartAndWait(), 0);
    EXPECT_EQ(Classes(), "1 Point");
}

TEST_F(EditProgramTest, ASecondStartHandsItsCommandLineOverAndEnds)
{
    ASSERT_NE(user.StartAndWait(), 0);
    pid_t second = user.Start({"Point@1"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);
    EXPECT_TRUE(user.Send(""));
}

TEST_F(EditProgramTest, AGeneratedHeaderOrAnOpenCommandOnASecondStartOpensTheClassInTheFirst)
{
    pid_t first = user.StartAndWait();
    ASSERT_NE(first, 0);
    const std::string lock = "select dwFlags & 3 from Class where szName = 'Point'";
    const std::string header = user.At("Point.h");
    WriteText(header, std::string(SceFormatIdentLine("Header", 1, "Point", 0, 0).c_str()) + "\nclass Point {};\n");
    const std::vector<std::vector<std::string>> starts = {{header}, {"[Open(\"Point@1\")]"}};
    for (const auto& arguments : starts) {
        SCOPED_TRACE(arguments.front());
        ASSERT_TRUE(user.Send("[Close]"));
        EXPECT_EQ(Sqlite3Says(Repository(), lock), "0");
        pid_t second = user.Start(arguments);
        ASSERT_NE(second, 0);
        EXPECT_EQ(platform::WaitProcess(second), 0);
        // Served after the hand-over that reached the program before it.
        ASSERT_TRUE(user.Send(""));
        EXPECT_EQ(Sqlite3Says(Repository(), lock), "1");
    }
    // An ordinary exit holds the lock, keeps the class on the desktop and
    // writes the recent list.
    ASSERT_TRUE(user.Send("[Quit]"));
    EXPECT_EQ(user.WaitForEnd(first), 0);
    EXPECT_EQ(Sqlite3Says(Repository(), lock), "2") << "the stored bits of a lock on hold";
    const std::string profile = ReadText(user.ConfigFile());
    EXPECT_NE(profile.find("[Recent Classes]\nClass1=+Point@1\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("+Point@1="), std::string::npos) << profile;

    ASSERT_NE(user.StartAndWait(), 0);
    EXPECT_EQ(Sqlite3Says(Repository(), lock), "1") << "reopened from the desktop without a question";
    EXPECT_EQ(Classes(), "1 Point");
}

TEST_F(EditProgramTest, OthersFindItByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnedit", ZRVNAPP_COMPOSER);
}

// A file type of the user's classes store whose name and program hold line
// feeds, list and key marks and markup: the start exports it as one desktop
// entry with the export's keys only, the name kept on its line, and the
// MIME package stays well-formed with the name as the type's comment.
TEST_F(EditProgramTest, AStartExportsAHostileFileTypeAsOneEntryWithNoAddedKey)
{
    {
        TZorvaneClassesStore store(user.At("config/zorvane/ZrvnClasses.ini").c_str());
        ASSERT_TRUE(
            store.SetValue("Zorvane.Evil", "Evil\nExec=/bin/sh -c pwn\n[Desktop Entry];a=b <x/> &amp; & \"q\""));
        ASSERT_TRUE(store.SetValue(
            "Zorvane.Evil\\shell\\open\\command", "/bin/prog \"%1\" a;b=c <x>&y Exec=z \"[Desktop Action x]\""));
        ASSERT_TRUE(store.SetValue(".evl", "Zorvane.Evil"));
        ASSERT_TRUE(store.SetValue(".evl\\Zorvane", "Zorvane", "Owner"));
    }
    pid_t pid = user.StartAndWait();
    ASSERT_NE(pid, 0) << "zrvnedit ended or did not serve the channel";
    user.Stop(pid);

    const std::string desktop = user.At("data/applications/zorvane-Zorvane.Evil.desktop");
    const std::string text = ReadText(desktop);
    EXPECT_EQ(
        DesktopGroups(text), (TDesktopGroups{{"[Desktop Entry]", {"Type", "Name", "Exec", "MimeType", "NoDisplay"}}}))
        << text;
    EXPECT_NE(
        text.find("\nName=Evil\\nExec=/bin/sh -c pwn\\n[Desktop Entry];a=b <x/> &amp; & \"q\"\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nExec=/bin/prog %f \"a;b=c\" \"<x>&y\" Exec=z \"[Desktop Action x]\"\n"), std::string::npos)
        << text;
    TProgramResult r = RunProgram("/usr/bin/desktop-file-validate", {desktop});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;

    const std::string package = user.At("data/mime/packages/zorvane.xml");
    r = RunProgram("/usr/bin/xmllint",
        {"--xpath", "string(//*[@type='application/x-zorvane-zorvane.evil']/*[local-name()='comment'])", package});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "Evil\nExec=/bin/sh -c pwn\n[Desktop Entry];a=b <x/> &amp; & \"q\"\n");
    const std::string list = ReadText(user.At("data/applications/mimeapps.list"));
    EXPECT_NE(list.find("\napplication/x-zorvane-zorvane.evil=zorvane-Zorvane.Evil.desktop;\n"), std::string::npos)
        << list;
    EXPECT_EQ(DesktopGroups(list).size(), 1u) << list;
}

}  // namespace
