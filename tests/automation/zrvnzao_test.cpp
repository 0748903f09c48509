// zrvnzao as a real process: its command reaches a stand-in program over the
// channel, its exit statuses, its refusals that send nothing, and the
// registration that lets a client create an object by ProgID.
#include <string>

#include "automation/zao_fixture.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "platform/channel.h"
#include "support/platform/program_run.h"

namespace {

using zaotest::ZaoTest;

// A failure tells what each process said and whether a hang guard ended it,
// so that a run that fails once under load keeps its cause.
std::string Told(const char* who, const TProgramResult& r)
{
    return std::string(who) + ": exit " + std::to_string(r.exitCode) +
           (r.timedOut ? " (ended by the hang guard)" : "") + ", output \"" + r.output + "\", errors \"" + r.errors +
           "\"\n";
}

class ZrvnzaoTest : public ZaoTest {
protected:
    TProgramResult Zao(const std::vector<std::string>& args) { return RunProgram(SystemProgram("zrvnzao"), args); }
    // Starts the stand-in of `id` and waits until it listens; a stand-in
    // that does not is told with what it said.
    ::testing::AssertionResult StartStandIn(const char* id)
    {
        if (!standIn.StartInteractive(zaotest::StandInDir() + "/standin-" + id, {}))
            return ::testing::AssertionFailure() << "the stand-in did not start";
        // The bound is a hang guard only.
        if (platform::ChannelWaitForListener(
                platform::ChannelSocketPath(platform::ChannelFolder(), std::stoi(id)), -1, 120000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Told("stand-in", standIn.Wait());
    }
    TProgramRun standIn;
};

TEST_F(ZrvnzaoTest, EditClassReachesTheComposer)
{
    ASSERT_TRUE(StartStandIn("0"));
    TProgramResult r = Zao({"StandardToolbox", "EditClass", "77", "0"});
    EXPECT_EQ(r.exitCode, 0) << Told("EditClass", r);
    EXPECT_EQ(r.output, "1\n") << Told("EditClass", r);
    TProgramResult quit = Zao({"AppManager", "CloseApp", "0"});
    EXPECT_EQ(quit.exitCode, 0) << Told("CloseApp", quit);
    TProgramResult ended = standIn.Wait();
    EXPECT_EQ(ended.exitCode, 0) << Told("CloseApp", quit) << Told("stand-in", ended);
    std::vector<std::string> received = Received();
    std::string lines;
    for (const std::string& line : received)
        lines += line + "\n";
    ASSERT_EQ(received.size(), 3u) << lines << Told("EditClass", r) << Told("CloseApp", quit)
                                   << Told("stand-in", ended);
    EXPECT_EQ(received[1], "0 [Open(\"+@77\")]");
    EXPECT_EQ(received[2], "0 [Quit]");
}

TEST_F(ZrvnzaoTest, AStoppedProgramPrintsZeroAndExitsOne)
{
    TProgramResult r = Zao({"AppManager", "IsAppRunning", "4"});
    EXPECT_EQ(r.output, "0\n");
    EXPECT_EQ(r.exitCode, 1) << r.errors;
}

// -1 names any program of the suite: IsAppRunning answers 0 while none
// runs and 1 while one does, and CloseApp closes the one that runs.
TEST_F(ZrvnzaoTest, MinusOneNamesAnyProgramOfTheSuite)
{
    TProgramResult none = Zao({"AppManager", "IsAppRunning", "-1"});
    EXPECT_EQ(none.output, "0\n") << Told("IsAppRunning", none);
    ASSERT_TRUE(StartStandIn("4"));
    TProgramResult one = Zao({"AppManager", "IsAppRunning", "-1"});
    EXPECT_EQ(one.output, "1\n") << Told("IsAppRunning", one);
    EXPECT_EQ(one.exitCode, 0) << Told("IsAppRunning", one);
    TProgramResult quit = Zao({"AppManager", "CloseApp", "-1"});
    EXPECT_EQ(quit.exitCode, 0) << Told("CloseApp", quit);
    TProgramResult ended = standIn.Wait();
    EXPECT_EQ(ended.exitCode, 0) << Told("CloseApp", quit) << Told("stand-in", ended);
    std::vector<std::string> received = Received();
    ASSERT_EQ(received.size(), 2u) << Told("CloseApp", quit);
    EXPECT_EQ(received[1], "4 [Quit]");
    EXPECT_EQ(Zao({"AppManager", "IsAppRunning", "-1"}).output, "0\n");
}

struct TRefusal {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(ZrvnzaoTest, UsageErrorsExitTwoWithAMessageAndSendNothing)
{
    ASSERT_TRUE(StartStandIn("1"));
    const TRefusal refusals[] = {
        {{"Nope", "X"}, "unknown object"},
        {{"StandardToolbox", "EditClass", "x"}, "takes 2 arguments"},
        {{"StandardToolbox", "EditClass", "x", "0"}, "not a number"},
        // Wider than the objects' numbers: wrapped it would name the
        // running foundry (1) or any program (-1).
        {{"AppManager", "CloseApp", "4294967297"}, "not a number from -2147483648 to 2147483647: 4294967297"},
        {{"AppManager", "CloseApp", "-4294967297"}, "not a number from"},
        {{"AppManager", "CloseApp", "2147483648"}, "not a number from"},
        {{"StandardToolbox", "Nope"}, "unknown method"},
        {{"StandardToolbox", "Import", "a\".dx", "1", "1"}, "refused"},
        {{}, "usage"},
    };
    for (const TRefusal& refusal : refusals) {
        TProgramResult r = Zao(refusal.args);
        EXPECT_EQ(r.exitCode, 2) << refusal.message;
        EXPECT_NE(r.errors.find(refusal.message), std::string::npos) << r.errors;
    }
    EXPECT_EQ(Zao({"AppManager", "CloseApp", "1"}).exitCode, 0);
    EXPECT_EQ(standIn.Wait().exitCode, 0);
    std::vector<std::string> received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "1 [Quit]");
}

TEST_F(ZrvnzaoTest, RegistrationResolvesEachProgIdAndUnregistrationForgetsIt)
{
    ASSERT_EQ(Zao({"--register"}).exitCode, 0);
    TUserKeyStore store;
    for (const TZaoClassName& c : kZaoClasses) {
        EXPECT_NE(ZaoRegisteredLibrary(store, c.progId).find("libZrvnZAO.so"), std::string::npos) << c.progId;
        EXPECT_EQ(ZaoRegisteredLibrary(store, c.versionedProgId), ZaoRegisteredLibrary(store, c.progId));
    }
    IZaoDispatch* object = nullptr;
    ASSERT_EQ(ZaoCreateByProgId(store, "ZrvnZAO.AppManager", &object), TZaoStatus::Ok);
    TZaoValue running;
    EXPECT_EQ(object->Invoke("IsAppRunning", {TZaoValue::Number(4)}, running), TZaoStatus::Ok);
    EXPECT_EQ(running.number, 0);
    object->Release();

    ASSERT_EQ(Zao({"--unregister"}).exitCode, 0);
    TUserKeyStore after;
    EXPECT_EQ(ZaoCreateByProgId(after, "ZrvnZAO.StandardToolbox", &object), TZaoStatus::NotRegistered);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
