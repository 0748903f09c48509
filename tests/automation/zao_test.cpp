// The automation objects: made by ProgID with the suite started once per
// process, driving stand-in programs over the real channel, reading
// identification lines, and dispatching by name and by id from one table.
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "automation/zao_fixture.h"
#include "automation/zaoobjects.h"
#include "kernel/fileident.h"
#include "kernel/system.h"
#include "platform/channel.h"
#include "support/kernel/scripted_dialog.h"
#include "ui/wnd.h"

namespace {

using zaotest::ZaoTest;

// A reference that releases its object.
struct TObject {
    // Stays null until ZaoCreateObject fills it through &p, and a failed creation leaves it null.
    IZaoDispatch* p = nullptr;
    // Gives back the one reference that creation handed over. A test that calls AddRef itself must
    // also call Release itself, or the object outlives the scope and later counts of live objects
    // are off.
    ~TObject()
    {
        if (p != nullptr)
            p->Release();
    }
    // Runs a method by name and hands back its value, leaving the outcome in status so that a call
    // fits inside an expectation. It needs a created object, which is why the tests assert on
    // creation first.
    TZaoValue Call(const char* method, const TZaoArgs& args = {})
    {
        TZaoValue result;
        status = p->Invoke(method, args, result);
        return result;
    }
    // Outcome of the latest Call only: the next Call overwrites it, and calls made directly on p
    // leave it alone.
    TZaoStatus status = TZaoStatus::Ok;
};

TZaoValue N(long n)
{
    return TZaoValue::Number(n);
}
TZaoValue T(const char* t)
{
    return TZaoValue::Text(t);
}

// Whether another process finds a listener on the channel of `id`.
bool ListeningForAnotherProcess(int id)
{
    // Worked out before the fork, so the child has only to connect and exit.
    std::string socket = platform::ChannelSocketPath(platform::ChannelFolder(), id);
    pid_t child = ::fork();
    if (child == 0) {
        // The exit status is the answer: 0 for a connection, 1 for none. _exit skips the exit
        // handlers inherited from the test process, and the descriptor closes with the child.
        int fd = platform::ChannelConnect(socket);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and counts as finding no listener.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits until process `pid` has ended (a bound for a hung process only).
bool Ended(pid_t pid)
{
    // Unlike waitpid, a pidfd also works for a process that is not a child of the caller. It
    // becomes readable when the process ends.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return true;  // gone already
    pollfd p{pidfd, POLLIN, 0};
    // Poll answers 1 as soon as the process ends and 0 after 120000 ms, so only 1 counts as ended.
    int ready = ::poll(&p, 1, 120000);
    ::close(pidfd);
    return ready == 1;
}

TEST_F(ZaoTest, ExecAppStartsTheProgramAndCloseAppEndsIt)
{
    TObject apps;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.AppManager", &apps.p), TZaoStatus::Ok);
    apps.Call("ExecApp", {N(0), N(-1), N(0)});
    ASSERT_EQ(apps.status, TZaoStatus::Ok);
    // Nothing waits between ExecApp and this probe, so ExecApp may return only once the program is
    // listening.
    EXPECT_TRUE(ListeningForAnotherProcess(ZRVNAPP_COMPOSER));
    EXPECT_EQ(apps.Call("IsAppRunning", {N(0)}).number, 1);
    // Taken while the program still runs, because the check after CloseApp needs a process to
    // watch.
    pid_t pid = WaitReady("0");
    ASSERT_NE(pid, 0);
    apps.Call("ShowApp", {N(0), N(SW_SHOWMAXIMIZED)});
    apps.Call("CloseApp", {N(0)});
    EXPECT_EQ(apps.status, TZaoStatus::Ok);
    EXPECT_TRUE(Ended(pid));
    EXPECT_EQ(apps.Call("IsAppRunning", {N(0)}).number, 0);
    std::vector<std::string> received = Received();
    // The first line precedes the commands and is skipped. The rest shows that SW_SHOWMAXIMIZED
    // travels as [Maximize] and CloseApp as [Quit], in the order of the calls.
    EXPECT_EQ(std::vector<std::string>(received.begin() + 1, received.end()),
        (std::vector<std::string>{"0 [Maximize]", "0 [Quit]"}));
}

TEST_F(ZaoTest, WindowOperationsOnAStoppedProgramSucceedAndDoNothing)
{
    TObject apps;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.AppManager.1", &apps.p), TZaoStatus::Ok);
    EXPECT_EQ(apps.Call("IsAppRunning", {N(4)}).number, 0);
    // SwitchToApp must not start the program either: IsAppRunning still answers 0 at the end and
    // nothing was received.
    for (const char* method : {"CloseApp", "SwitchToApp"}) {
        apps.Call(method, {N(4)});
        EXPECT_EQ(apps.status, TZaoStatus::Ok) << method;
    }
    apps.Call("ShowApp", {N(4), N(SW_SHOWNORMAL)});
    EXPECT_EQ(apps.status, TZaoStatus::Ok);
    EXPECT_EQ(apps.Call("IsAppRunning", {N(4)}).number, 0);
    EXPECT_TRUE(Received().empty());
}

TEST_F(ZaoTest, TheSuiteStartsWithTheFirstObjectAndGoesWithTheLast)
{
    // The count runs on for the whole process, so the test compares with its value here instead of
    // with fixed numbers.
    int starts = ZaoStartCount();
    {
        TObject first, second;
        ASSERT_EQ(ZaoCreateObject("ZrvnZAO.FileIdentInfo", &first.p), TZaoStatus::Ok);
        ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &second.p), TZaoStatus::Ok);
        // Two objects of different classes share one start: the second joins the suite that the
        // first brought up.
        EXPECT_EQ(ZaoStartCount(), starts + 1);
        EXPECT_EQ(ZaoLiveObjects(), 2);
        ASSERT_NE(ZaoModule(), nullptr);
        EXPECT_EQ(ZaoModule()->GetAppId(), ZRVNAPP_AUTOMATION);
        EXPECT_NE(ZaoModule()->GetSystem(), nullptr);
        // Both calls return the new count. The pair leaves the single reference that the
        // destructor gives back.
        EXPECT_EQ(first.p->AddRef(), 2);
        EXPECT_EQ(first.p->Release(), 1);
    }
    // Both objects were released at the end of the block, and the module went with the last one.
    EXPECT_EQ(ZaoLiveObjects(), 0);
    EXPECT_EQ(ZaoModule(), nullptr);
    TObject again;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.AppManager", &again.p), TZaoStatus::Ok);
    // An object made after the suite has gone starts it afresh, hence the second start.
    EXPECT_EQ(ZaoStartCount(), starts + 2);
}

TEST_F(ZaoTest, AnUnknownProgIdMakesNothing)
{
    TObject none;
    EXPECT_EQ(ZaoCreateObject("ZrvnZAO.Nope", &none.p), TZaoStatus::UnknownProgId);
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(ZaoLiveObjects(), 0);
}

TEST_F(ZaoTest, FileIdentInfoReadsAGeneratedFileAndRefusesAHandWrittenOne)
{
    const std::string generated = scratch.At("point.h");
    {
        // The block closes the stream, so the whole file is on disk before Open reads it.
        std::ofstream out(generated);
        out << SceFormatIdentLine("Header", 77, "Geometry::TPoint", 0x1a2b3c4d, 0).c_str() << "\nclass TPoint {};\n";
    }
    const std::string hand = scratch.At("hand.h");
    std::ofstream(hand) << "// written by hand\n";

    TObject info;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.FileIdentInfo", &info.p), TZaoStatus::Ok);
    EXPECT_EQ(info.Call("Open", {T(generated.c_str())}).number, 1);
    EXPECT_EQ(info.Call("IsInfoValid").number, 1);
    EXPECT_EQ(info.Call("GetClassId").number, 77);
    EXPECT_EQ(info.Call("GetClassName").text, "Geometry::TPoint");
    EXPECT_EQ(info.Call("GetType").number, TFileIdentInfo::kHeader);
    EXPECT_EQ(info.Call("GetTimestamp").number, 0x1a2b3c4d);
    EXPECT_EQ(info.Call("IsModified").number, 1);

    // The order matters: this Open follows a successful one, so the 0 from IsInfoValid shows that
    // a failed Open drops the information read before.
    EXPECT_EQ(info.Call("Open", {T(hand.c_str())}).number, 0);
    EXPECT_EQ(info.Call("IsInfoValid").number, 0);
    EXPECT_EQ(info.Call("Open", {T(scratch.At("missing.h").c_str())}).number, 0);
    EXPECT_EQ(info.Call("IsInfoValid").number, 0);
}

TEST_F(ZaoTest, ToolboxCommandsReachTheirProgramsExactly)
{
    TObject box;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &box.p), TZaoStatus::Ok);
    // With both numbers 1 the import travels as an AppWizard command with the character 4 before
    // the path. With both 0, as in the clients' test, it is a plain [Import("a.dx")].
    EXPECT_EQ(box.Call("Import", {T("a.dx"), N(1), N(1)}).number, 1);
    // Class 77 with 0 becomes [Open("+@77")]; a second argument of 1 puts a minus sign in place of
    // the plus.
    EXPECT_EQ(box.Call("EditClass", {N(77), N(0)}).number, 1);
    EXPECT_EQ(box.Call("SendAppDdeCommand", {N(1), T("[Quit]")}).number, 1);
    EXPECT_EQ(box.Call("SendAppDdeCommand", {N(0), T("[Quit]")}).number, 1);
    std::vector<std::string> commands;
    // Lines that announce a started program are dropped, which leaves the commands of both
    // programs in the order of the calls.
    for (const std::string& line : Received())
        if (line.find(" ready ") == std::string::npos)
            commands.push_back(line);
    // The literal is split after \x04 because a hex escape takes every hex digit that follows, and
    // the "a" of a.dx is one.
    EXPECT_EQ(commands, (std::vector<std::string>{"1 [AppWizard(\"\x04"
                                                  "a.dx\")]",
                            "0 [Open(\"+@77\")]", "1 [Quit]", "0 [Quit]"}));
}

TEST_F(ZaoTest, ADxPathWithAQuoteIsRefusedAndNothingIsSent)
{
    TObject box;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &box.p), TZaoStatus::Ok);
    // The path travels between quotes inside the command, where a quote of its own would end it
    // early.
    EXPECT_EQ(box.Call("Import", {T("a\".dx"), N(0), N(0)}).number, 0);
    EXPECT_EQ(box.status, TZaoStatus::Refused);
    EXPECT_TRUE(Received().empty());
}

// A missing class: the class information answers 1 (its sheet tells the
// failure), the quick documentation, which has no document to show, 0; the
// suite tells the failure itself either way.
TEST_F(ZaoTest, AMissingClassIsToldAndTheQuickDocAnswersZero)
{
    const struct {
        const char* method;
        long answer;
    } cases[] = {{"ShowClassInfo", 1}, {"ShowQuickDoc", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        TObject box;
        ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &box.p), TZaoStatus::Ok);
        TScriptedDialog dialog;
        ZaoModule()->GetSystem()->SetESPDialog(&dialog);
        EXPECT_EQ(box.Call(c.method, {N(987654)}).number, c.answer);
        EXPECT_EQ(box.status, TZaoStatus::Ok);
        EXPECT_GT(dialog.Count(), 0);
        // The dialog is declared after the box and so is destroyed first. Without this reset the
        // system would hold a dangling pointer while the box releases the suite.
        ZaoModule()->GetSystem()->SetESPDialog(nullptr);
    }
}

// The dispatch ids, names and argument counts of the three interfaces.
struct TEntry {
    // The name without the "ZrvnZAO." prefix; ZaoCreateObject takes this short form too.
    const char* object;
    int dispId;
    const char* name;
    // The exact number of arguments: one more or one fewer is refused.
    size_t parameters;
};
// Ids count from 1 within each object, and 0 is what GetIdOfName answers for an unknown name.
// Clients call by these ids, so renumbering a method would break them.
const TEntry kEntries[] = {
    {"AppManager", 1, "ExecApp", 3},
    {"AppManager", 2, "IsAppRunning", 1},
    {"AppManager", 3, "CloseApp", 1},
    {"AppManager", 4, "ShowApp", 2},
    {"AppManager", 5, "SwitchToApp", 1},
    {"FileIdentInfo", 1, "GetClassId", 0},
    {"FileIdentInfo", 2, "GetClassName", 0},
    {"FileIdentInfo", 3, "GetModTime", 0},
    {"FileIdentInfo", 4, "GetTimestamp", 0},
    {"FileIdentInfo", 5, "GetType", 0},
    {"FileIdentInfo", 6, "IsModified", 0},
    {"FileIdentInfo", 7, "Open", 1},
    {"FileIdentInfo", 8, "IsInfoValid", 0},
    {"StandardToolbox", 1, "Edit", 1},
    {"StandardToolbox", 2, "EditClass", 2},
    {"StandardToolbox", 3, "Import", 3},
    {"StandardToolbox", 4, "ShowClassInfo", 1},
    {"StandardToolbox", 5, "ShowQuickDoc", 1},
    {"StandardToolbox", 6, "ShowSource", 3},
    {"StandardToolbox", 7, "SendAppDdeCommand", 2},
};

TEST_F(ZaoTest, EveryDispatchIdNamesTheMethodOfItsTable)
{
    for (const char* object : {"AppManager", "FileIdentInfo", "StandardToolbox"}) {
        // Comparing the counts catches a method that the library has and the table lacks; the loop
        // over the entries below catches the opposite.
        std::vector<TZaoMethodName> names = ZaoMethodNames(object);
        size_t expected = 0;
        for (const TEntry& e : kEntries)
            expected += std::string(e.object) == object;
        EXPECT_EQ(names.size(), expected) << object;
    }
    for (const TEntry& e : kEntries) {
        TObject o;
        ASSERT_EQ(ZaoCreateObject(e.object, &o.p), TZaoStatus::Ok);
        EXPECT_EQ(o.p->GetIdOfName(e.name), e.dispId) << e.object << "." << e.name;
        // One argument too many fails alike by id and by name, and runs nothing.
        TZaoArgs tooMany(e.parameters + 1, N(0));
        TZaoValue byName, byId;
        EXPECT_EQ(o.p->Invoke(e.name, tooMany, byName), TZaoStatus::BadArgumentCount) << e.name;
        EXPECT_EQ(o.p->InvokeById(e.dispId, tooMany, byId), TZaoStatus::BadArgumentCount) << e.name;
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(ZaoTest, ByIdAndByNameRunTheSameMethod)
{
    const std::string generated = scratch.At("shape.cpp");
    std::ofstream(generated) << SceFormatIdentLine("Source", 12, "TShape", 4242, 0).c_str() << "\n";
    TObject info;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.FileIdentInfo", &info.p), TZaoStatus::Ok);
    TZaoValue opened;
    // Id 7 is Open. The file must be open before the getters are compared, so that they have real
    // values to return.
    ASSERT_EQ(info.p->InvokeById(7, {T(generated.c_str())}, opened), TZaoStatus::Ok);
    EXPECT_EQ(opened.number, 1);
    for (const TEntry& e : kEntries) {
        // Leaves the seven getters: they take no arguments and can be called twice without
        // changing the answer.
        if (std::string(e.object) != "FileIdentInfo" || e.parameters != 0)
            continue;
        TZaoValue byName, byId;
        ASSERT_EQ(info.p->Invoke(e.name, {}, byName), TZaoStatus::Ok);
        ASSERT_EQ(info.p->InvokeById(e.dispId, {}, byId), TZaoStatus::Ok);
        EXPECT_EQ(byName.kind, byId.kind) << e.name;
        EXPECT_EQ(byName.number, byId.number) << e.name;
        EXPECT_EQ(byName.text, byId.text) << e.name;
    }
    TZaoValue running;
    TObject apps;
    ASSERT_EQ(ZaoCreateObject("AppManager", &apps.p), TZaoStatus::Ok);
    ASSERT_EQ(apps.p->InvokeById(2, {N(1)}, running), TZaoStatus::Ok);
    EXPECT_EQ(running.kind, TZaoValue::Kind::Number);
}

TEST_F(ZaoTest, UnknownNamesAndWrongArgumentsRunNothing)
{
    TObject box;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &box.p), TZaoStatus::Ok);
    // Shared by all the refused calls, so the final check for None shows that none of them wrote a
    // result.
    TZaoValue result;
    EXPECT_EQ(box.p->Invoke("Nope", {}, result), TZaoStatus::UnknownMethod);
    // The toolbox's ids run from 1 to 7, so 8 and 0 are the nearest misses on either side.
    EXPECT_EQ(box.p->InvokeById(8, {}, result), TZaoStatus::UnknownMethod);
    EXPECT_EQ(box.p->InvokeById(0, {}, result), TZaoStatus::UnknownMethod);
    EXPECT_EQ(box.p->GetIdOfName("Nope"), 0);
    // The count is right here, so the text in place of a number is what gets refused.
    EXPECT_EQ(box.p->Invoke("EditClass", {T("x"), N(0)}, result), TZaoStatus::BadArgumentKind);
    EXPECT_EQ(box.p->Invoke("Import", {N(1), N(1), N(1)}, result), TZaoStatus::BadArgumentKind);
    EXPECT_EQ(box.p->Invoke("EditClass", {N(77)}, result), TZaoStatus::BadArgumentCount);
    EXPECT_EQ(result.kind, TZaoValue::Kind::None);
    EXPECT_TRUE(Received().empty());
}

TEST_F(ZaoTest, AnotherThreadIsRefusedAndChangesNothing)
{
    TObject box;
    ASSERT_EQ(ZaoCreateObject("ZrvnZAO.StandardToolbox", &box.p), TZaoStatus::Ok);
    // The starting values differ from the expected ones, so a call that never ran in the thread
    // cannot pass.
    TZaoStatus called = TZaoStatus::Ok, created = TZaoStatus::Ok;
    long released = -1, added = -1;
    IZaoDispatch* other = nullptr;
    // Joined at once, so the results can be read below without a lock.
    std::thread([&] {
        TZaoValue result;
        called = box.p->Invoke("EditClass", {N(77), N(0)}, result);
        created = ZaoCreateObject("ZrvnZAO.AppManager", &other);
        added = box.p->AddRef();
        released = box.p->Release();
    }).join();
    EXPECT_EQ(called, TZaoStatus::WrongThread);
    EXPECT_EQ(created, TZaoStatus::WrongThread);
    EXPECT_EQ(other, nullptr);
    // A real count would be at least 1, so 0 marks the refusal.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(ZaoLiveObjects(), 1);
    // Answering 2 proves that the count was still 1: neither call from the other thread touched
    // it.
    EXPECT_EQ(box.p->AddRef(), 2);
    EXPECT_EQ(box.p->Release(), 1);
    EXPECT_TRUE(Received().empty());
}

}  // namespace
