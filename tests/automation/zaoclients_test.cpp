// The foundation library's automation clients over the registered library:
// one object per client, switching to stopped and running programs, the
// failure shown when the ProgIDs are not registered, and calls by dispatch
// id reaching the objects' methods.
#include <fstream>

#include "automation/zao_fixture.h"
#include "automation/zaoobjects.h"
#include "kernel/fileident.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "support/platform/program_run.h"
#include "wizards/zaoclients.h"

namespace {

// Registers the library for the user before each test, since the clients find their objects
// through that registration.
class ZaoClientsTest : public zaotest::ZaoTest {
protected:
    void SetUp() override
    {
        ZaoTest::SetUp();
        TUserKeyStore store;
        // Without this entry CreateZaoInterface answers 0 and shows a message, as the case with
        // nothing registered demonstrates.
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
    }
};

TEST_F(ZaoClientsTest, CreatingTwiceMakesOneObject)
{
    CZrvnAppManager apps;
    EXPECT_FALSE(apps.HasZaoInterface());
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    // The second call answers 1 as well but keeps the object it has, so one Destroy below is
    // enough to bring the live count to 0.
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    EXPECT_TRUE(apps.HasZaoInterface());
    EXPECT_EQ(ZaoLiveObjects(), 1);
    apps.DestroyZaoInterface();
    EXPECT_FALSE(apps.HasZaoInterface());
    EXPECT_EQ(ZaoLiveObjects(), 0);
    // Collects the messages shown to the user; empty means that no failure was reported.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ZaoClientsTest, DestroyingAClientThatNeverCreatedDoesNothing)
{
    // An unchanged count shows that neither the explicit Destroy nor the destructor brought the
    // suite up.
    int starts = ZaoStartCount();
    {
        CZrvnStandardToolbox box;
        box.DestroyZaoInterface();
    }
    EXPECT_EQ(ZaoStartCount(), starts);
    EXPECT_EQ(ZaoLiveObjects(), 0);
}

TEST_F(ZaoClientsTest, SwitchToAStoppedProgramStartsItOnlyWhenAsked)
{
    CZrvnAppManager apps;
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    // The second argument decides about a stopped program: 0 leaves it stopped and answers 0,
    // while 1 starts it. For a running program 0 is enough to answer 1.
    EXPECT_EQ(apps.SwitchToApp(4, 0), 0);
    EXPECT_EQ(apps.IsAppRunning(4), 0);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(apps.SwitchToApp(4, 1), 1);
    EXPECT_EQ(apps.IsAppRunning(4), 1);
    EXPECT_EQ(apps.SwitchToApp(4, 0), 1);
    EXPECT_EQ(apps.CloseApp(4), 1);
    std::vector<std::string> received = Received();
    // One line from the start and one for the quit: the switches themselves add no line.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "4 [Quit]");
}

// An object that cannot be made says why and what to run; running the
// command it names, as the user would, lets the next attempt make it.
TEST_F(ZaoClientsTest, AnObjectThatCannotBeMadeSaysWhatToRunAndTheCommandMendsIt)
{
    struct TCase {
        const char* title;
        std::string library;  // registered instead; empty: nothing registered
        const char* why;
    } cases[] = {
        {"not registered", "", "The Zorvane automation library is not registered for this user."},
        {"library gone", scratch.At("moved/libZrvnZAO.so"), "could not be loaded"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.title);
        TUserKeyStore store;
        // The command run at the end of one case registers the library again, so each case must
        // clear that first.
        ASSERT_TRUE(ZaoUnregisterServer(store));
        if (!c.library.empty()) {
            ASSERT_TRUE(ZaoRegisterServer(store, c.library.c_str()));
        }
        // Drops the previous case's message, so the size of 1 below counts this attempt alone.
        boxes.clear();
        CZrvnStandardToolbox box;
        EXPECT_EQ(box.CreateZaoInterface(), 0);
        EXPECT_FALSE(box.HasZaoInterface());
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& told = boxes[0];
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(told.rfind("Failed to create ZAO object: ZrvnZAO.StandardToolbox\n\n", 0), 0u) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        // The command is the last quoted text: the program and its option.
        const std::size_t close = told.rfind('"');
        // Starts just before the closing quote to find its partner; the text between the two is
        // the command without its quotes.
        const std::size_t open = told.rfind('"', close - 1);
        ASSERT_TRUE(close != std::string::npos && open != std::string::npos) << told;
        const std::string command = told.substr(open + 1, close - open - 1);
        EXPECT_EQ(command, SystemProgram("zrvnzao") + " --register");
        // Splitting at the last blank keeps a program path that contains blanks whole and leaves
        // "--register" as the only argument.
        const std::size_t blank = command.rfind(' ');
        TProgramResult ran = RunProgram(command.substr(0, blank), {command.substr(blank + 1)});
        EXPECT_EQ(ran.exitCode, 0) << ran.errors;
        // The same client succeeds after its failure, so a failed attempt must not be remembered,
        // and the registration written by the other process must be seen.
        EXPECT_EQ(box.CreateZaoInterface(), 1);
    }
}

TEST_F(ZaoClientsTest, ClientsCallTheObjectsByDispatchId)
{
    const std::string generated = scratch.At("point.h");
    std::ofstream(generated) << SceFormatIdentLine("Header", 77, "TPoint", 4242, 0).c_str() << "\n";
    CZrvnFileIdentInfo info;
    ASSERT_EQ(info.CreateZaoInterface(), 1);
    EXPECT_EQ(info.Open(generated.c_str()), 1);
    EXPECT_EQ(info.GetClassId(), 77u);
    EXPECT_STREQ(info.GetClassName().c_str(), "TPoint");
    EXPECT_EQ(info.GetTimestamp(), 4242);
    EXPECT_EQ(info.GetType(), TFileIdentInfo::kHeader);
    EXPECT_EQ(info.IsInfoValid(), 1);
    EXPECT_EQ(info.IsModified(), 1);
    // The time depends on when the test runs, so only its presence is checked.
    EXPECT_NE(info.GetModTime(), 0);

    CZrvnStandardToolbox box;
    ASSERT_EQ(box.CreateZaoInterface(), 1);
    EXPECT_EQ(box.Import("a.dx", 0, 0), 1);
    // The 1 gives [Open("-@12")], where a 0 would give a plus sign.
    EXPECT_EQ(box.EditClass(12, 1), 1);
    EXPECT_EQ(box.SendAppDdeCommand(1, "[Quit]"), 1);
    EXPECT_EQ(box.SendAppDdeCommand(0, "[Quit]"), 1);
    std::vector<std::string> commands;
    for (const std::string& line : Received())
        if (line.find(" ready ") == std::string::npos)
            commands.push_back(line);
    EXPECT_EQ(
        commands, (std::vector<std::string>{"1 [Import(\"a.dx\")]", "0 [Open(\"-@12\")]", "1 [Quit]", "0 [Quit]"}));
}

}  // namespace
