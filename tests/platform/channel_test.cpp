// The channel between programs: frames, the private folder, owning an id's
// socket, requests with and without an answer, and the refusal of callers
// of another user.
#include "platform/channel.h"

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/platform/scratch.h"

using platform::TChannelFrame;
using platform::TChannelFrameReader;
using platform::TChannelResult;
using platform::TChannelServer;

namespace {

std::string Frame(char kind, const std::string& text)
{
    return platform::ChannelEncodeFrame(kind, text);
}

// Builds only a frame's start: the kind byte, then the length in four bytes, highest first. Length
// 0x00010203 gives the bytes 00 01 02 03. No text follows, so a test can claim a length that it
// never sends.
std::string Header(char kind, std::uint32_t length)
{
    std::string bytes(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes;
}

// Each test gets its own `run` folder, closed to group and others, because `TChannelServer::Open`
// refuses a folder that is open to them.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        folder = scratch.At("run");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }

    TScratchDir scratch{"zrvn-channel"};
    std::string folder;
};

}  // namespace

TEST(ChannelFrameTest, ReadsFramesAsTheirBytesArrive)
{
    std::string bytes = Frame('S', "[Open(\"Shape\")]") + Frame('P', "") + Frame('R', "1") + Frame('W', "");
    TChannelFrameReader reader;
    std::vector<TChannelFrame> frames;
    // One byte at a time: a frame is handed out only once it is whole.
    for (char c : bytes) {
        reader.Feed(&c, 1);
        TChannelFrame frame;
        // Drains all that is whole after each byte. The loop also ends on `Bad`, so a refused
        // frame shows up only as a wrong count below.
        while (reader.Next(frame) == TChannelFrameReader::Frame)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].kind, 'S');
    EXPECT_EQ(frames[0].text, "[Open(\"Shape\")]");
    EXPECT_EQ(frames[1].kind, 'P');
    EXPECT_EQ(frames[1].text, "");
    EXPECT_EQ(frames[2].text, "1");
    // Ties the constant to the byte 'W' that was fed in.
    EXPECT_EQ(frames[3].kind, platform::kChannelSwitch);
}

TEST(ChannelFrameTest, RefusesUnknownKindsAndOverlongTexts)
{
    struct Case {
        std::string bytes;
        TChannelFrameReader::Result expected;
    } cases[] = {
        {"X", TChannelFrameReader::Bad},
        {Header('S', platform::kChannelMaxText + 1), TChannelFrameReader::Bad},
        {Header('S', 0xFFFFFFFFu), TChannelFrameReader::Bad},
        {Header('S', platform::kChannelMaxText), TChannelFrameReader::NeedMore},
        {"S\0\0", TChannelFrameReader::NeedMore},
    };
    // The length cases hold a header and no text, so `Bad` must be decided from the stated length
    // alone, before the text arrives. A length of exactly `kChannelMaxText` is still allowed and
    // just waits for more.
    for (const Case& c : cases) {
        TChannelFrameReader reader;
        reader.Feed(c.bytes.data(), c.bytes.size());
        TChannelFrame frame;
        EXPECT_EQ(reader.Next(frame), c.expected) << "kind " << c.bytes[0] << ", " << c.bytes.size() << " bytes";
    }
}

TEST_F(ChannelTest, FolderMustBeTheUsersOwnAndClosed)
{
    EXPECT_TRUE(platform::ChannelFolderIsPrivate(folder));
    std::string open = scratch.At("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // Group access, a lone search bit for others, and everything open: one stray bit is enough for
    // a refusal. `chmod` sets the mode exactly, while the mode given to `mkdir` is cut by the
    // umask.
    for (mode_t mode : {0750, 0701, 0777}) {
        ASSERT_EQ(::chmod(open.c_str(), mode), 0);
        std::string why;
        EXPECT_FALSE(platform::ChannelFolderIsPrivate(open, &why)) << std::oct << mode;
        EXPECT_NE(why.find("group or to others"), std::string::npos) << why;
        TChannelServer server;
        // `Open` has to make the same check itself, so a caller that skips
        // `ChannelFolderIsPrivate` is still refused.
        EXPECT_EQ(server.Open(0, open), TChannelResult::FolderRefused);
    }
    std::string link = scratch.At("link");
    ASSERT_EQ(::symlink(folder.c_str(), link.c_str()), 0);
    // The link's target passed the check above, so the refusal is due to the link itself.
    EXPECT_FALSE(platform::ChannelFolderIsPrivate(link));
}

TEST_F(ChannelTest, FolderOfAnotherOwnerIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another owner needs root";
    passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The mode stays 0700, which leaves the owner as the only ground for refusal.
    ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    std::string why;
    EXPECT_FALSE(platform::ChannelFolderIsPrivate(folder, &why));
    EXPECT_NE(why.find("another user"), std::string::npos) << why;
    TChannelServer server;
    EXPECT_EQ(server.Open(0, folder), TChannelResult::FolderRefused);
}

TEST_F(ChannelTest, DefaultFolderIsMadePrivateUnderTheRuntimeFolder)
{
    // The scratch folder holds no `zorvane` yet, so `ChannelFolder` has to create it and not
    // merely name it.
    TEnvOverride runtime("XDG_RUNTIME_DIR", scratch.Path().c_str());
    std::string made = platform::ChannelFolder();
    EXPECT_EQ(made, scratch.At("zorvane"));
    struct stat st;
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ChannelTest, OneOwnerPerIdAndASocketLeftBehindIsReplaced)
{
    TChannelServer first;
    ASSERT_EQ(first.Open(3, folder), TChannelResult::Ok);
    TChannelServer second;
    EXPECT_EQ(second.Open(3, folder), TChannelResult::Running);
    // Ownership goes by id and not by folder, and an object whose `Open` was refused can be used
    // for another id.
    EXPECT_EQ(second.Open(4, folder), TChannelResult::Ok);

    // A program killed while it listened leaves its socket file behind.
    int ready[2];
    // The child reports through this pipe once `Open` has returned, so the parent cannot kill it
    // before the socket file exists.
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TChannelServer dying;
        char ok = dying.Open(5, folder) == TChannelResult::Ok ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    // The parent has closed its own write end, so a child that dies early makes this read return 0
    // instead of blocking for ever.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');
    ::kill(child, SIGKILL);
    // SIGKILL runs no destructor, so the file stays. Waiting here makes sure the old owner is gone
    // before the id is opened again.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // Without a leftover file the `Open` below would prove nothing about replacing one.
    ASSERT_TRUE(std::filesystem::exists(platform::ChannelSocketPath(folder, 5)));

    TChannelServer next;
    EXPECT_EQ(next.Open(5, folder), TChannelResult::Ok);
    // The new owner serves its own request here, with no handler set, which shows that the
    // replaced socket really takes connections.
    EXPECT_EQ(
        platform::ChannelRequest(next.SocketPath(), platform::kChannelSend, "x", 10000, &next), TChannelResult::Ok);
}

TEST_F(ChannelTest, SendReturnsAfterTheReceiverRanTheText)
{
    TChannelServer server;
    ASSERT_EQ(server.Open(0, folder), TChannelResult::Ok);
    std::string marker;
    server.SetHandler([&](char kind, const std::string& text) {
        marker = std::string(1, kind) + text;
        return 42;
    });
    // With the tail added below the text has 100022 bytes, 0x000186B6, so the length needs more
    // than its two low bytes.
    std::string text(100000, 'x');
    text += "\"quoted\" [and] \n lines";
    // Starts at a value other than the handler's 42, so the answer must have come back through the
    // channel.
    int answer = 0;
    // The sender serves its own socket while it waits: here it is the receiver.
    EXPECT_EQ(platform::ChannelRequest(server.SocketPath(), platform::kChannelSend, text, 10000, &server, &answer),
        TChannelResult::Ok);
    EXPECT_EQ(marker, "S" + text);
    EXPECT_EQ(answer, 42);
}

TEST_F(ChannelTest, PostIsServedWhenTheReceiverLooks)
{
    TChannelServer server;
    ASSERT_EQ(server.Open(0, folder), TChannelResult::Ok);
    std::string got;
    server.SetHandler([&](char, const std::string& text) {
        got = text;
        return 1;
    });
    // No server is passed to serve meanwhile, so `Ok` here means the post was handed over, not
    // that it ran. The empty `got` below confirms that.
    EXPECT_EQ(platform::ChannelRequest(server.SocketPath(), platform::kChannelPost, "[Quit]", 10000, nullptr),
        TChannelResult::Ok);
    EXPECT_EQ(got, "");
    EXPECT_EQ(server.Serve(), 1);
    EXPECT_EQ(got, "[Quit]");
}

TEST_F(ChannelTest, NothingListeningAndAHungReceiver)
{
    EXPECT_EQ(
        platform::ChannelRequest(platform::ChannelSocketPath(folder, 1), platform::kChannelSend, "x", 10000, nullptr),
        TChannelResult::NotRunning);
    // A receiver that never serves: the connection is queued, no answer comes.
    TChannelServer hung;
    ASSERT_EQ(hung.Open(1, folder), TChannelResult::Ok);
    // Nobody calls `Serve` on `hung` and none is passed in, so only the short limit can end this
    // wait.
    EXPECT_EQ(platform::ChannelRequest(hung.SocketPath(), platform::kChannelSend, "x", 200, nullptr),
        TChannelResult::TimedOut);
}

TEST_F(ChannelTest, WaitForListenerEndsWithTheSocketOrWithTheProcess)
{
    std::string path = platform::ChannelSocketPath(folder, 2);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opens the socket when told 'o', else ends without it.
        char c = 0;
        (void)!::read(go[0], &c, 1);
        TChannelServer server;
        if (c == 'o' && server.Open(2, folder) == TChannelResult::Ok)
            ::pause();
        ::_exit(0);
    }
    ::close(go[0]);
    // Opened while the child still waits for its byte, so the process is certain to exist and the
    // descriptor refers to it even after it ends.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(pidfd, 0);
    ASSERT_EQ(::write(go[1], "o", 1), 1);
    EXPECT_TRUE(platform::ChannelWaitForListener(path, pidfd, 60000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(go[1]);
    ::close(pidfd);

    // A program that ends without listening ends the wait too, long before
    // its limit.
    ::unlink(path.c_str());
    // The killed child left its socket file behind. It is unlinked first, so that this second wait
    // cannot take it for a listener.
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // The child may have ended already, but until `waitpid` reaps it its id stays valid and can
    // still be opened.
    pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(pidfd, 0);
    EXPECT_FALSE(platform::ChannelWaitForListener(path, pidfd, 3600000));
    ::waitpid(child, nullptr, 0);
    ::close(pidfd);
}

// Run as root, a receiver dropped to `nobody` refuses the root caller before
// it reads a byte: the frame stays unread, so closing resets the caller.
TEST_F(ChannelTest, CallerOfAnotherUserIsRefusedBeforeAByteIsRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a receiver of another user needs root to start it";
    passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // One pipe brings the socket path and later the report; the other tells the child when to
    // serve.
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(2);
        // `mkdtemp` fills in this array and makes the folder with mode 0700, owned by `nobody`, so
        // the folder check in `Open` passes. It must therefore run before `Open` in the condition
        // below.
        char dir[] = "/tmp/zrvn-nobody-XXXXXX";
        TChannelServer server;
        int run = 0;
        server.SetHandler([&](char, const std::string&) { return ++run; });
        if (::mkdtemp(dir) == nullptr || server.Open(0, dir) != TChannelResult::Ok)
            ::_exit(3);
        std::string path = server.SocketPath() + "\n";
        (void)!::write(toParent[1], path.data(), path.size());
        char go;
        (void)!::read(toChild[0], &go, 1);
        server.Serve();
        std::string report = std::to_string(server.RefusedCount()) + " " + std::to_string(run) + "\n";
        (void)!::write(toParent[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    std::string received;
    char c;
    // Reads byte by byte so that nothing beyond the newline is taken. If the child exits early,
    // the pipe closes and `received` stays empty.
    while (::read(toParent[0], &c, 1) == 1 && c != '\n')
        received += c;
    ASSERT_FALSE(received.empty()) << "the receiver did not start";
    std::string socketPath = received;

    int fd = platform::ChannelConnect(socketPath);
    ASSERT_GE(fd, 0);
    std::string frame = Frame('S', "[Quit]");
    // The connection is still waiting to be served, so the whole frame lies queued before the
    // child looks at it. Only then is the go byte sent.
    ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    char reply[16];
    // Blocks until the child closes its end. Closing a Unix socket with unread data gives the peer
    // ECONNRESET; had the frame been read, this would be a reply or a plain end of stream.
    ssize_t n = ::recv(fd, reply, sizeof reply, 0);
    // Saved at once, because the checks below may change `errno`.
    int error = errno;
    EXPECT_EQ(n, -1);
    EXPECT_EQ(error, ECONNRESET);
    ::close(fd);

    std::string report;
    while (::read(toParent[0], &c, 1) == 1 && c != '\n')
        report += c;
    EXPECT_EQ(report, "1 0");  // one caller refused, nothing run
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(toParent[0]);
    ::close(toChild[1]);
    // The child left through `_exit`, so its folder is still there. The error code keeps a failed
    // removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(socketPath).parent_path(), ignored);
}
