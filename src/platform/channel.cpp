/*
 * Passes framed requests over Unix-domain sockets, from taking a program id's socket to sending a
 * text and reading the reply. `ChannelRequest` connects, sends one frame and, for a send, waits
 * for the reply; on the other side `Serve` accepts callers, checks their uid and hands each frame
 * to the handler through `ServeOne`. Both sides collect bytes in a `TChannelFrameReader`, and
 * waits are measured against one deadline instead of a fresh limit per call. `Open` must succeed
 * before `Serve` finds callers, and the handler may itself send requests, so the state of the
 * reply being served is saved and restored around it.
 */
#include "platform/channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/fileio.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, at least 0.
int Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline must not come out negative, because `poll` takes a negative time limit as
    // waiting forever.
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point DeadlineIn(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Closes a descriptor at the end of a scope.
struct TFd {
    int fd = -1;
    explicit TFd(int f = -1) : fd(f) {}
    ~TFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    // Hands the descriptor to the caller; the destructor then finds -1 and closes nothing.
    int Release()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool FillAddress(const std::string& socketPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, so with a `sun_path` of 108 bytes the longest accepted
    // path has 107.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    return true;
}

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Reads one frame from a connection within the deadline; false on a bad
// frame, the end of the stream or the time limit.
bool ReadFrame(int fd, TChannelFrame& frame, Clock::time_point deadline)
{
    TChannelFrameReader reader;
    char chunk[4096];
    for (;;) {
        // The reader is asked before each wait; the first pass finds it empty, and later passes
        // see whether the last chunk completed the frame.
        TChannelFrameReader::Result r = reader.Next(frame);
        if (r != TChannelFrameReader::NeedMore)
            return r == TChannelFrameReader::Frame;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        reader.Feed(chunk, static_cast<std::size_t>(n));
    }
}

// The peer's uid is the effective user's own.
bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is ignored, since the folder would then depend on the program's current
    // directory.
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/zorvane";
    return "/tmp/zorvane-" + std::to_string(::geteuid());
}

// Sends all of `bytes`, serving `serving` while the receiver does not read.
bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline, TChannelServer* serving)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_DONTWAIT moves all waiting into the `poll` below, where our own callers are watched
        // too. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
        // would end the program.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // `poll` skips an entry whose descriptor is negative and reports no events for it, so a
        // null or closed server needs no separate case.
        pollfd p[2] = {{fd, POLLOUT, 0}, {serving ? serving->Descriptor() : -1, POLLIN, 0}};
        int ready = ::poll(p, 2, Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (p[1].revents & POLLIN)
            serving->Serve();
    }
    return true;
}

// Waits for the reply frame, serving `serving` meanwhile.
TChannelResult AwaitReply(int fd, Clock::time_point deadline, TChannelServer* serving, int* answer)
{
    TChannelFrameReader reader;
    TChannelFrame frame;
    char chunk[256];
    for (;;) {
        TChannelFrameReader::Result r = reader.Next(frame);
        if (r == TChannelFrameReader::Bad)
            return TChannelResult::Refused;
        if (r == TChannelFrameReader::Frame) {
            if (frame.kind != kChannelReply)
                return TChannelResult::Refused;
            if (answer != nullptr)
                *answer = std::atoi(frame.text.c_str());
            return TChannelResult::Ok;
        }
        // After the deadline the limit is 0, but `poll` still looks once, so a reply that arrived
        // while `Serve` ran is taken and not reported as timed out.
        pollfd p[2] = {{fd, POLLIN, 0}, {serving ? serving->Descriptor() : -1, POLLIN, 0}};
        int ready = ::poll(p, 2, Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return TChannelResult::TimedOut;
        if (ready < 0)
            return TChannelResult::Failed;
        if (p[1].revents & POLLIN)
            serving->Serve();
        // A hang-up can come with the reply still unread, so `recv` is called for it as well; it
        // yields the remaining bytes first and the end of the stream after them.
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return TChannelResult::Refused;
            reader.Feed(chunk, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace

const char* ChannelResultText(TChannelResult result)
{
    switch (result) {
    case TChannelResult::Ok:
        return "ok";
    case TChannelResult::FolderRefused:
        return "the channel folder is not the user's own private folder";
    case TChannelResult::NotRunning:
        return "the program is not running";
    case TChannelResult::Running:
        return "the program is already running";
    case TChannelResult::Failed:
        return "the channel failed";
    case TChannelResult::TimedOut:
        return "the program did not answer in time";
    case TChannelResult::Refused:
        return "the program closed the connection without an answer";
    }
    return "unknown";
}

TChannelFrameReader::Result TChannelFrameReader::Next(TChannelFrame& frame)
{
    if (bad)
        return Bad;
    if (buffer.empty())
        return NeedMore;
    char kind = buffer[0];
    // The kind is judged from the first byte alone, so a stream that is no frame is refused
    // without waiting for its length.
    if (kind != kChannelPost && kind != kChannelSend && kind != kChannelReply && kind != kChannelSwitch) {
        bad = true;
        return Bad;
    }
    if (buffer.size() < 5)
        return NeedMore;
    std::uint32_t length = 0;
    // The bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258. Without the cast to unsigned char, a byte of
    // 0x80 or more could be sign-extended and set the upper bits.
    for (int i = 1; i <= 4; ++i)
        length = (length << 8) | static_cast<unsigned char>(buffer[i]);
    if (length > kChannelMaxText) {
        bad = true;
        return Bad;
    }
    // The size is at least 5 here, so the subtraction cannot wrap.
    if (buffer.size() - 5 < length)
        return NeedMore;
    frame.kind = kind;
    frame.text.assign(buffer, 5, length);
    // Bytes past this frame stay in the buffer as the start of the next one.
    buffer.erase(0, 5 + static_cast<std::size_t>(length));
    return Frame;
}

std::string ChannelEncodeFrame(char kind, const std::string& text)
{
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    std::string bytes(1, kind);
    // Shifts of 24, 16, 8 and 0 put the highest byte first: a length of 258 becomes 0, 0, 1, 2, as
    // `Next` reads it.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + text;
}

bool ChannelFolderIsPrivate(const std::string& folder, std::string* why)
{
    // `lstat` looks at a link itself and not at its target, so a link fails the folder test. The
    // first test that fails gives the reason, and an empty reason means the folder passed.
    struct stat st;
    std::string reason;
    if (::lstat(folder.c_str(), &st) != 0)
        reason = folder + ": " + std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        reason = folder + " is not a folder";
    else if (st.st_uid != ::geteuid())
        reason = folder + " belongs to another user";
    else if ((st.st_mode & 077) != 0)
        reason = folder + " is open to the group or to others";
    if (why != nullptr)
        *why = reason;
    return reason.empty();
}

std::string ChannelFolder(std::string* why)
{
    std::string folder = DefaultFolder();
    // An existing entry is no failure here, because the check below decides whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why != nullptr)
            *why = folder + ": " + std::strerror(errno);
        return std::string();
    }
    return ChannelFolderIsPrivate(folder, why) ? folder : std::string();
}

std::string ChannelSocketPath(const std::string& folder, int id)
{
    return folder + "/app" + std::to_string(id) + ".sock";
}

int ChannelConnect(const std::string& socketPath)
{
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return -1;
    TFd fd(NewSocket());
    if (fd.fd < 0)
        return -1;
    int rc;
    while ((rc = ::connect(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) != 0 && errno == EINTR) {}
    return rc == 0 ? fd.Release() : -1;
}

TChannelServer::~TChannelServer()
{
    Close();
}

TChannelResult TChannelServer::Open(int id, const std::string& folderName)
{
    // A socket this object still holds would answer the probe below and make it report Running
    // against itself.
    Close();
    std::string folder = folderName.empty() ? ChannelFolder() : folderName;
    if (folder.empty() || !ChannelFolderIsPrivate(folder))
        return TChannelResult::FolderRefused;
    std::string finalPath = ChannelSocketPath(folder, id);
    // Whoever holds the lock decides alone whether the socket is live.
    TFd lock(::open(
        (folder + "/app" + std::to_string(id) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.fd < 0)
        return TChannelResult::Failed;
    // The lock is held only while `Open` runs: every return closes `lock`, which releases it.
    // Afterwards the listening socket itself shows that the id is taken.
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return TChannelResult::Failed;
    {
        // The kernel completes the connection from the listen queue, so the owner need not be in
        // `Serve` to be found. The probe closes without sending, which the owner's `ReadFrame`
        // sees as an end of stream and runs nothing.
        TFd probe(ChannelConnect(finalPath));
        if (probe.fd >= 0)
            return TChannelResult::Running;
    }
    // Nothing answers: a socket left there belongs to a program that died.
    ::unlink(finalPath.c_str());
    // For id 7 and process 4242 this is app7.4242.new, a name no other live program in the same
    // process namespace uses.
    std::string temporary = folder + "/app" + std::to_string(id) + "." + std::to_string(::getpid()) + ".new";
    ::unlink(temporary.c_str());
    sockaddr_un address;
    sockaddr_un finalAddress;
    TFd fd(NewSocket());
    // The final path is checked too, although `bind` uses the temporary one: callers must fit it
    // into an address to connect.
    if (fd.fd < 0 || !FillAddress(finalPath, finalAddress) || !FillAddress(temporary, address))
        return TChannelResult::Failed;
    if (::bind(fd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return TChannelResult::Failed;
    if (::listen(fd.fd, 64) != 0 || ::rename(temporary.c_str(), finalPath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return TChannelResult::Failed;
    }
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) | O_NONBLOCK);
    // Ownership starts here; on the earlier returns `listener` stays -1, so `Close` cannot remove
    // another program's socket.
    listener = fd.Release();
    path = finalPath;
    refused = 0;
    return TChannelResult::Ok;
}

void TChannelServer::Close()
{
    if (listener < 0)
        return;
    // While this program lives nobody else can take the id, so the socket
    // under the name is still ours.
    ::unlink(path.c_str());
    ::close(listener);
    listener = -1;
    path.clear();
}

int TChannelServer::Serve()
{
    int run = 0;
    // `listener` is read again on each pass, so a handler that calls `Close` ends the loop.
    while (listener >= 0) {
        // The listener is non-blocking, so an empty queue fails with EAGAIN and leaves the loop.
        // On Linux the accepted connection does not inherit that flag.
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        TFd guard(connection);
        if (!PeerIsSameUser(connection)) {
            ++refused;
            continue;
        }
        if (ServeOne(connection))
            ++run;
    }
    return run;
}

bool TChannelServer::ServeOne(int connection)
{
    TChannelFrame frame;
    if (!ReadFrame(connection, frame, DeadlineIn(readLimitMs)) || frame.kind == kChannelReply)
        return false;
    // A request served inside the handler's loop has its own answer.
    const int outerReplyTo = replyTo;
    const bool outerAnswered = answered;
    replyTo = frame.kind == kChannelSend ? connection : -1;
    answered = false;
    int result = handler ? handler(frame.kind, frame.text) : 0;
    // Does nothing for a post, or when the handler already answered through `AnswerNow`.
    AnswerNow(result);
    replyTo = outerReplyTo;
    answered = outerAnswered;
    return true;
}

bool TChannelServer::AnswerNow(int result)
{
    if (replyTo < 0 || answered)
        return false;
    answered = true;
    // A result of 42 is sent as 'R', the length bytes 0, 0, 0, 2 and the text "42".
    std::string reply = ChannelEncodeFrame(kChannelReply, std::to_string(result));
    ::send(replyTo, reply.data(), reply.size(), MSG_NOSIGNAL);
    return true;
}

TChannelResult ChannelRequest(const std::string& socketPath, char kind, const std::string& text, int timeoutMs,
    TChannelServer* serving, int* answer)
{
    if (text.size() > kChannelMaxText)
        return TChannelResult::Failed;
    TFd fd(ChannelConnect(socketPath));
    if (fd.fd < 0)
        return TChannelResult::NotRunning;
    // One deadline covers both sending and waiting, so a slow send leaves less time for the reply.
    Clock::time_point deadline = DeadlineIn(timeoutMs);
    // `SendAll` returns false for a time limit and for an error alike; the time left tells them
    // apart.
    if (!SendAll(fd.fd, ChannelEncodeFrame(kind, text), deadline, serving))
        return Remaining(deadline) == 0 ? TChannelResult::TimedOut : TChannelResult::Failed;
    // For a post, Ok means the bytes were handed to the kernel, not that the handler ran.
    if (kind != kChannelSend)
        return TChannelResult::Ok;
    return AwaitReply(fd.fd, deadline, serving, answer);
}

bool ChannelWaitForListener(const std::string& socketPath, int pidfd, int timeoutMs)
{
    std::string::size_type slash = socketPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : socketPath.substr(0, slash);
    TFd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    // The watch is set before the first probe, so a socket that appears between the probe and
    // `poll` leaves an event queued and is not missed. IN_MOVED_TO catches the rename that `Open`
    // does.
    if (watch.fd < 0 || ::inotify_add_watch(watch.fd, folder.c_str(), IN_MOVED_TO | IN_CREATE) < 0)
        return false;
    Clock::time_point deadline = DeadlineIn(timeoutMs);
    for (;;) {
        {
            // An event only says that something in the folder changed, perhaps a lock file, so
            // each wake-up tries a real connection.
            TFd probe(ChannelConnect(socketPath));
            if (probe.fd >= 0)
                return true;
        }
        // A pidfd becomes readable when its process ends; -1 is skipped by `poll`.
        pollfd p[2] = {{watch.fd, POLLIN, 0}, {pidfd, POLLIN, 0}};
        int ready = ::poll(p, 2, Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (p[1].revents & POLLIN))
            return false;
        char events[4096];
        // Empties the queue so that the next `poll` sleeps until something new happens; the
        // non-blocking read ends the loop.
        while (::read(watch.fd, events, sizeof events) > 0) {}
    }
}

}  // namespace platform
