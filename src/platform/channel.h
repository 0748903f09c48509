// The channel between the suite's programs: one Unix-domain socket per
// program id in a per-user folder, through which one program hands another a
// command text and, when asked, waits until the receiver has run it.
//
// The folder is $XDG_RUNTIME_DIR/zorvane, else /tmp/zorvane-<uid>. It must be
// a real folder (not a link) owned by the effective user with no group or
// other bits; any other folder is refused, so no other user can plant or
// reach a socket. The receiver also asks every caller's uid (SO_PEERCRED)
// right after accepting it and closes the connection unread when it is not
// its own.
//
// A program owns its id's socket for as long as it runs (`TChannelServer`).
// Taking it is decided under a lock file of the id, so two programs started
// at once never both own it; a socket left behind by a program that died
// answers no connection and is replaced. The socket appears under its final
// name only once it listens (it is bound under a temporary name and renamed),
// so a caller that sees it can connect.
//
// A request is one connection carrying one frame: a kind byte, the length of
// the text in four bytes (most significant first) and the text, whole. A
// post ('P') is not answered; a send ('S') is answered, after the receiver's
// handler returned, by a reply frame ('R') holding the handler's result in
// decimal. A sender that waits for a reply keeps serving the requests that
// reach its own socket meanwhile, so two programs that send to each other at
// once both finish; the wait gives up at its time limit.
//
// Nothing here records a status: the results say what happened, errno-free.
// All calls are meant for one thread of a program (its user-interface thread).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// What a channel operation came to.
enum class TChannelResult {
    Ok = 0,
    FolderRefused,  // the folder is not the user's own with mode 0700, or cannot be made
    NotRunning,     // no program listens on the id's socket
    Running,        // another program already owns the id's socket
    Failed,         // the socket could not be made, or the text not sent whole
    TimedOut,       // no reply within the time limit
    Refused,        // the receiver closed the connection without answering
};

// A short English reason, for diagnostics.
const char* ChannelResultText(TChannelResult result);

// The kinds of frame. A switch is a post that asks the receiving program to
// come to the front (its text is empty); a second start of a program and a
// start from another program's menu send it.
enum : char { kChannelPost = 'P', kChannelSend = 'S', kChannelReply = 'R', kChannelSwitch = 'W' };

// The longest text a frame may carry; a longer announced length is refused
// before anything is allocated.
inline constexpr std::uint32_t kChannelMaxText = 16u << 20;

// One frame read whole.
struct TChannelFrame {
    char kind = 0;
    std::string text;
};

// Reads frames from bytes as they come. `Feed` appends what was received;
// `Next` takes the next whole frame.
class TChannelFrameReader {
public:
    enum Result { NeedMore = 0, Frame = 1, Bad = -1 };

    void Feed(const char* data, std::size_t size) { buffer.append(data, size); }
    // Frame with `frame` filled; NeedMore until a frame is whole; Bad for an
    // unknown kind or a length above kChannelMaxText (the reader then stays
    // bad).
    Result Next(TChannelFrame& frame);
    bool IsBad() const { return bad; }

private:
    std::string buffer;
    bool bad = false;
};

// The bytes of one frame.
std::string ChannelEncodeFrame(char kind, const std::string& text);

// The channel folder for this user, made when missing and checked; empty
// with the reason in `why` when refused.
std::string ChannelFolder(std::string* why = nullptr);
// Checks an existing folder: a folder (not a link), owned by the effective
// user, without group or other bits. The reason goes to `why`.
bool ChannelFolderIsPrivate(const std::string& folder, std::string* why = nullptr);
// The socket of program `id` in `folder`.
std::string ChannelSocketPath(const std::string& folder, int id);

// Connects to a socket; -1 when nothing listens there.
int ChannelConnect(const std::string& socketPath);

// What a receiver does with one request: runs `text` and answers its result
// (a post's result goes nowhere).
using TChannelHandler = std::function<int(char kind, const std::string& text)>;

// The receiving end of one program id.
class TChannelServer {
public:
    TChannelServer() = default;
    ~TChannelServer();
    TChannelServer(const TChannelServer&) = delete;
    TChannelServer& operator=(const TChannelServer&) = delete;

    // Takes the socket of `id` in `folder` (empty: `ChannelFolder()`): Ok,
    // Running when another program listens there, FolderRefused or Failed.
    TChannelResult Open(int id, const std::string& folder = std::string());
    // Gives the socket up (removing it) and closes.
    void Close();
    bool IsOpen() const { return listener >= 0; }
    // The listening descriptor, for an event loop to watch for reading.
    int Descriptor() const { return listener; }
    const std::string& SocketPath() const { return path; }

    void SetHandler(TChannelHandler h) { handler = std::move(h); }
    // Time limit for reading a caller's frame, in milliseconds.
    void SetReadLimit(int ms) { readLimitMs = ms; }

    // Serves every caller waiting on the socket: a caller of another user is
    // closed before a byte is read; the others get their frame read and run.
    // Returns the number of requests run.
    int Serve();
    // Callers refused because of their uid, since Open.
    int RefusedCount() const { return refused; }
    // Answers the send being served now with `result` before its handler
    // returns, so that its sender goes on while the handler still works (a
    // failure told to the sender at once, before the receiver's own message
    // waits for its user); the handler's own result then goes nowhere. False
    // when no send is being served or it was answered already.
    bool AnswerNow(int result);

private:
    bool ServeOne(int connection);

    int listener = -1;
    std::string path;
    TChannelHandler handler;
    int readLimitMs = 5000;
    int refused = 0;
    // The send being served (-1: none) and whether it was answered.
    int replyTo = -1;
    bool answered = false;
};

// Sends `text` as one frame of `kind` (post or send) to the socket at
// `socketPath`. A send waits at most `timeoutMs` for the reply, whose
// handler result goes to `answer`, and serves the requests of `serving`
// (null: none) meanwhile.
TChannelResult ChannelRequest(const std::string& socketPath, char kind, const std::string& text, int timeoutMs,
    TChannelServer* serving, int* answer = nullptr);

// Waits until a program listens on `socketPath` (true), or until the process
// behind `pidfd` (-1: none) ends or `timeoutMs` passed (false). Woken by the
// socket's appearance in its folder, never by polling.
bool ChannelWaitForListener(const std::string& socketPath, int pidfd, int timeoutMs);

}  // namespace platform
