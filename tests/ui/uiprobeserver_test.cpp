// The user-interface probe inside a program of the layer (ui_probehelper),
// offscreen: the requests of one connection answered in order, a line too
// long refused, the socket's folder and path checked at the start, a socket
// left by a program that died replaced, another user's connection closed
// unread. What it tells of the windows on a real screen, and its waits for
// input, are tested under Xvfb (uiprobescreen_test.cpp).

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channel.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/platform/uiprobe_client.h"

namespace {

const std::string kHelper = ZRVN_TEST_BIN_DIR "/ui_probehelper";

// Sends `text` on a connection of its own, says it sends no more, and reads
// what comes back until the probe closes the connection.
std::string Converse(const std::string& socketPath, const std::string& text)
{
    const int fd = platform::ChannelConnect(socketPath);
    if (fd < 0)
        return "(no connection)";
    std::string answer;
    if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()) &&
        ::shutdown(fd, SHUT_WR) == 0) {
        for (;;) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, TUiProbeClient::kLimitMs) <= 0)
                break;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}

// The kinds of the records of each answer, an answer's records joined by
// spaces, one string per answer.
std::vector<std::string> AnswerKinds(const std::string& text)
{
    std::vector<std::string> answers(1);
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type feed = text.find('\n', start);
        const std::string line = text.substr(start, feed - start);
        start = feed == std::string::npos ? text.size() : feed + 1;
        if (line.empty()) {
            answers.emplace_back();
            continue;
        }
        TProbeRecord record;
        std::string& kinds = answers.back();
        kinds += (kinds.empty() ? "" : " ") + (ParseProbeRecord(line, record) ? record.kind : "(bad)");
    }
    answers.pop_back();
    return answers;
}

class ProbeServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.Ready()); }

    // Starts the helper and connects to its probe.
    void StartHelper()
    {
        ASSERT_TRUE(helper.Start(kHelper, {}));
        ASSERT_TRUE(probe.Connect(helper.Pid())) << probe.Error();
    }

    TEnvOverride platformName{"QT_QPA_PLATFORM", "offscreen"};
    TUiProbeClient probe;
    TProgramRun helper;
};

TEST_F(ProbeServer, RequestsOnOneConnectionAreAnsweredInOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartHelper());
    std::optional<TProbeWindow> frame = probe.WaitWindow("^Probe Helper$");
    ASSERT_TRUE(frame) << probe.Error();
    EXPECT_EQ(frame->className, "QMainWindow");
    EXPECT_TRUE(frame->exposed);
    EXPECT_FALSE(frame->popup);

    const std::string answer = Converse(probe.SocketPath(),
        "input\nwindows\ncontrols " + std::to_string(frame->xid) + "\nbogus\nwait-input 0\ncontrols 999999\nfocus\n");
    const std::vector<std::string> expected = {"input", "window",
        "control control control control control control control", "error", "input", "error", "focus"};
    EXPECT_EQ(AnswerKinds(answer), expected) << answer;
    EXPECT_NE(answer.find("error\ttext=unknown request\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("error\ttext=no visible top-level window 999999\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("input\tcount=0\n"), std::string::npos) << answer;

    // The typed client reads the same answers; the helper took no input.
    const std::optional<std::uint64_t> count = probe.InputCount();
    ASSERT_TRUE(count) << probe.Error();
    EXPECT_EQ(*count, 0u);
    EXPECT_TRUE(probe.WaitInput(0)) << probe.Error();
    EXPECT_FALSE(probe.Items(999999)) << "no window 999999";
    EXPECT_NE(probe.Error().find("no visible top-level window 999999"), std::string::npos) << probe.Error();
    std::optional<std::vector<TProbeEntry>> colours = probe.Items(frame->xid, "1006");
    ASSERT_TRUE(colours) << probe.Error();
    ASSERT_EQ(colours->size(), 3u);
    EXPECT_EQ((*colours)[0].text, "Red");
    EXPECT_TRUE((*colours)[0].current);
    EXPECT_EQ((*colours)[2].text, "Blue");
    EXPECT_FALSE((*colours)[2].shown) << "a closed combo box shows no entry";

    // A tab bar's tabs, shown without their mnemonic marks.
    std::optional<std::vector<TProbeEntry>> entries = probe.Items(frame->xid);
    ASSERT_TRUE(entries) << probe.Error();
    std::vector<std::string> tabs;
    for (const TProbeEntry& entry : *entries)
        if (entry.kind == "tab")
            tabs.push_back(entry.text + (entry.current ? " (current)" : "") + (entry.shown ? "" : " (hidden)"));
    EXPECT_EQ(tabs, (std::vector<std::string>{"Colours (current)", "Shapes"}));
}

TEST_F(ProbeServer, ALineTooLongIsRefusedAndItsConnectionClosed)
{
    ASSERT_NO_FATAL_FAILURE(StartHelper());
    const std::string longest(kProbeMaxLine, 'x');
    const std::string answer = Converse(probe.SocketPath(), "input\n" + longest + "x\nwindows\n");
    EXPECT_EQ(answer, "input\tcount=0\n\nerror\ttext=the line is too long\n\n");
    // A line of the longest length is read, and refused as a request only.
    EXPECT_EQ(Converse(probe.SocketPath(), longest + "\ninput\n"), "error\ttext=unknown request\n\ninput\tcount=0\n\n");
    // The probe still serves the connection it had.
    EXPECT_TRUE(probe.InputCount()) << probe.Error();
}

TEST_F(ProbeServer, ItStaysInertWhenTheSocketsFolderIsNotPrivate)
{
    const std::string folder = probe.SocketPath().substr(0, probe.SocketPath().rfind('/'));
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_TRUE(helper.Start(kHelper, {"--quit"}));
    const TProgramResult result = helper.Wait();
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find("ui probe: not started at " + probe.SocketPath()), std::string::npos) << result.errors;
    struct stat status {};
    EXPECT_NE(::lstat(probe.SocketPath().c_str(), &status), 0) << "no socket is made";
}

// A program started while another one serves the probe's path (as a
// program starts another of the suite) listens at a path of its own; the
// client finds each program by its process.
TEST_F(ProbeServer, ASecondProgramListensAtAPathOfItsOwnAndTheFirstKeepsIts)
{
    ASSERT_NO_FATAL_FAILURE(StartHelper());
    ASSERT_TRUE(probe.WaitWindow("^Probe Helper$")) << probe.Error();
    TProgramRun second;
    ASSERT_TRUE(second.Start(kHelper, {}));
    ASSERT_TRUE(probe.Connect(second.Pid())) << probe.Error();
    EXPECT_TRUE(probe.WaitWindow("^Probe Helper$")) << probe.Error();
    struct stat status {};
    EXPECT_EQ(::lstat((probe.SocketPath() + "-" + std::to_string(second.Pid())).c_str(), &status), 0)
        << "the second program listens at a path of its own";
    ASSERT_TRUE(probe.Connect(helper.Pid())) << probe.Error();
    EXPECT_TRUE(probe.WaitWindow("^Probe Helper$")) << probe.Error();
    second.Kill();
}

TEST_F(ProbeServer, ASocketLeftByAProgramThatDiedIsReplacedAndGoesWithTheProgramThatTookIt)
{
    // A socket bound and never listened on answers no connection, as one
    // left by a program that was killed.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    probe.SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left);

    ASSERT_NO_FATAL_FAILURE(StartHelper());
    EXPECT_TRUE(probe.WaitWindow("^Probe Helper$")) << probe.Error();
    probe.Disconnect();
    helper.Kill();
    // Killed, the helper leaves its socket too; the next one takes it over
    // and, ending as programs do, removes it.
    TProgramRun next;
    ASSERT_TRUE(next.Start(kHelper, {"--quit"}));
    const TProgramResult result = next.Wait();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors.find("ui probe"), std::string::npos) << result.errors;
    struct stat status {};
    EXPECT_NE(::lstat(probe.SocketPath().c_str(), &status), 0) << "the socket is left behind";
}

TEST_F(ProbeServer, AnotherUsersConnectionIsClosedUnread)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can connect as another user";
    ASSERT_NO_FATAL_FAILURE(StartHelper());
    // The folder and the socket are opened to others only after the probe
    // listens, which it would refuse otherwise.
    const std::string folder = probe.SocketPath().substr(0, probe.SocketPath().rfind('/'));
    ASSERT_EQ(::chmod(folder.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(probe.SocketPath().c_str(), 0777), 0);
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(said[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const std::string answer = Converse(probe.SocketPath(), "windows\n");
        const char verdict = answer.empty() ? 'c' : answer == "(no connection)" ? 'n' : 'a';
        (void)!::write(said[1], &verdict, 1);
        ::_exit(0);
    }
    ::close(said[1]);
    char verdict = 0;
    EXPECT_EQ(::read(said[0], &verdict, 1), 1);
    ::close(said[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(verdict, 'c') << "'a': the other user got an answer; 'n': it could not connect";
    EXPECT_TRUE(probe.InputCount()) << probe.Error();
}

}  // namespace
