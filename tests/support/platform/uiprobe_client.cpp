/*
 * Asks the probe inside a running program about its windows, controls and input over a local
 * socket. Connect must succeed first: it waits until the wanted process listens, then opens the
 * one connection that later requests share. A query builds a request, Ask sends it as one line,
 * ReadAnswer collects records up to an empty line, and the helpers at the top turn those records
 * into plain structs. The socket, the bytes not yet split into lines and the last failure reason
 * are kept between calls, so requests must follow one another.
 */
#include "support/platform/uiprobe_client.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "platform/channel.h"

namespace {

using TClock = std::chrono::steady_clock;

// A deadline already past gives 0, because poll takes a negative timeout as no limit at all. Less
// than a whole millisecond is cut to 0 as well.
int MillisecondsLeft(TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::uint32_t WindowIdOf(const TProbeRecord& record, const char* name)
{
    return static_cast<std::uint32_t>(record.NumberOf(name));
}

std::string TextOf(const TProbeRecord& record, const char* name)
{
    const std::string* text = record.Find(name);
    return text != nullptr ? *text : std::string();
}

TProbeWindow WindowOf(const TProbeRecord& record)
{
    TProbeWindow window;
    window.xid = WindowIdOf(record, "xid");
    window.title = TextOf(record, "title");
    window.className = TextOf(record, "class");
    window.popup = record.FlagOf("popup");
    window.menu = record.FlagOf("menu");
    window.modal = record.FlagOf("modal");
    window.active = record.FlagOf("active");
    window.exposed = record.FlagOf("exposed");
    window.rect = record.RectOf("rect");
    return window;
}

TProbeControl ControlOf(const TProbeRecord& record)
{
    TProbeControl control;
    control.xid = WindowIdOf(record, "xid");
    control.ref = TextOf(record, "ref");
    control.id = static_cast<int>(record.NumberOf("id"));
    control.className = TextOf(record, "class");
    control.layer = TextOf(record, "layer");
    control.text = TextOf(record, "text");
    control.rect = record.RectOf("rect");
    control.hit = record.RectOf("hit");
    control.enabled = record.FlagOf("enabled");
    control.focus = record.FlagOf("focus");
    // The fallback of -1 keeps a control whose record has no checked field apart from one that
    // reports 0.
    control.checked = static_cast<int>(record.NumberOf("checked", -1));
    // Tells a record without the field from one that carries an empty rectangle, which `need`
    // alone could not show.
    control.measured = record.Find("need") != nullptr;
    control.need = record.RectOf("need");
    control.room = record.RectOf("room");
    return control;
}

// Splits at each tab and keeps empty cells, so that positions still match the columns: a, tab,
// tab, b gives three cells with an empty one in the middle. An empty text gives one empty cell,
// not an empty list.
std::vector<std::string> Cells(const std::string& joined)
{
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = joined.find('\t', start);
        cells.push_back(joined.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

TProbeEntry EntryOf(const TProbeRecord& record)
{
    TProbeEntry entry;
    entry.owner = TextOf(record, "owner");
    entry.ownerId = static_cast<int>(record.NumberOf("ownerid"));
    entry.kind = TextOf(record, "kind");
    entry.index = static_cast<int>(record.NumberOf("index"));
    entry.text = TextOf(record, "text");
    entry.rect = record.RectOf("rect");
    entry.shown = record.FlagOf("shown");
    entry.selected = record.FlagOf("selected");
    entry.current = record.FlagOf("current");
    entry.level = static_cast<int>(record.NumberOf("level"));
    entry.expanded = record.FlagOf("expanded");
    entry.need = static_cast<int>(record.NumberOf("need"));
    // The fallback is true here, so an entry whose record does not mention the flag counts as
    // enabled.
    entry.enabled = record.FlagOf("enabled", true);
    entry.checked = record.FlagOf("checked");
    entry.separator = record.FlagOf("separator");
    entry.submenu = record.FlagOf("submenu");
    entry.shortcut = TextOf(record, "shortcut");
    entry.id = static_cast<unsigned>(record.NumberOf("id"));
    // An absent field leaves the list empty, while a field with an empty text gives a single empty
    // cell.
    if (const std::string* cells = record.Find("cells"))
        entry.cells = Cells(*cells);
    return entry;
}

TProbeFocus FocusOf(const TProbeRecord& record)
{
    TProbeFocus focus;
    focus.xid = WindowIdOf(record, "xid");
    focus.ref = TextOf(record, "ref");
    focus.id = static_cast<int>(record.NumberOf("id"));
    focus.className = TextOf(record, "class");
    focus.text = TextOf(record, "text");
    focus.active = WindowIdOf(record, "active");
    focus.popup = WindowIdOf(record, "popup");
    focus.modal = WindowIdOf(record, "modal");
    return focus;
}

TProbeRequest RequestOf(TProbeVerb verb)
{
    TProbeRequest request;
    request.verb = verb;
    return request;
}

// Waits until program `pid` (`pidfd`) listens at `path`, or at the path of
// its own that it takes while another program listens at `path`; answers
// the path, or nothing when the program ends first or the hang guard
// passes. Each socket appears by a rename or a creation in the folder.
std::optional<std::string> WaitForProbeOf(const std::string& path, pid_t pid, int pidfd, int limitMs)
{
    // For the path /tmp/a/probe.sock and the process 4711 this is /tmp/a/probe.sock-4711. Both
    // names lie in the same folder, so one watch covers them.
    const std::string own = path + "-" + std::to_string(pid);
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // The watch is set up before the first look at the paths. A socket that appears between a look
    // and the poll then leaves an event behind, and the poll returns at once instead of sleeping
    // through it.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CREATE) < 0) {
        if (watch >= 0)
            ::close(watch);
        return std::nullopt;
    }
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(limitMs);
    std::optional<std::string> found;
    for (;;) {
        // The process id is compared because another program may hold the shared path. ListenerAt
        // answers 0 when it reaches nobody, which matches no started program.
        if (ListenerAt(own) == pid) {
            found = own;
            break;
        }
        if (ListenerAt(path) == pid) {
            found = path;
            break;
        }
        pollfd ready[2] = {{watch, POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Without a pidfd only the watch is polled. The second entry then keeps its zero revents,
        // and the end of the program goes unnoticed until the deadline passes.
        const int count = ::poll(ready, pidfd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
        if (count < 0 && errno == EINTR)
            continue;
        // Ends the wait on a timeout, on a poll error or when the pidfd becomes readable, which
        // means that the process has ended.
        if (count <= 0 || (ready[1].revents & POLLIN) != 0)
            break;
        char events[4096];
        // The names in the events do not matter, since both paths are tried again on the next
        // pass. Reading until the non-blocking descriptor is empty keeps old events from waking
        // the next poll.
        while (::read(watch, events, sizeof events) > 0) {}
    }
    ::close(watch);
    return found;
}

}  // namespace

TScreenPoint Centre(const TProbeRect& rect)
{
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Members are initialised in the order the class declares them, so `scratch` must stand before
// `path`, and `path` before `variable`. When the folder could not be made, the null value unsets
// the variable, so no socket path from outside is passed on.
TUiProbeClient::TUiProbeClient()
    : path(scratch.Path().empty() ? std::string() : scratch.At("probe.sock")),
      variable(kProbeSocketVariable, path.empty() ? nullptr : path.c_str())
{}

TUiProbeClient::~TUiProbeClient()
{
    Disconnect();
}

// Answers false so that a caller can note the reason and leave in one statement. A later reason
// replaces the earlier one.
bool TUiProbeClient::Fail(const std::string& why)
{
    error = why;
    return false;
}

bool TUiProbeClient::Connect(pid_t pid)
{
    Disconnect();
    // A pidfd lets the wait notice the end of the program. If the call fails, the -1 is passed on
    // and the wait relies on the folder watch and the time limit.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const std::optional<std::string> at = WaitForProbeOf(path, pid, pidfd, kLimitMs);
    if (pidfd >= 0)
        ::close(pidfd);
    if (!at)
        return Fail("the program's probe does not listen at " + path);
    // This is a new connection; the one ListenerAt made to learn the process id is already closed.
    socket = platform::ChannelConnect(*at);
    return socket >= 0 || Fail("the program's probe takes no connection");
}

// Drops the buffered bytes together with the socket, because the rest of an old answer would
// otherwise be read as the start of the next one. The -1 lets it be called again without closing a
// descriptor twice.
void TUiProbeClient::Disconnect()
{
    if (socket >= 0)
        ::close(socket);
    socket = -1;
    pending.clear();
}

// Reads the whole answer before it returns, so the next request starts on a fresh answer. A first
// record of kind error turns into a failure with its text, and `records` still holds it then.
bool TUiProbeClient::Ask(const TProbeRequest& request, std::vector<TProbeRecord>& records)
{
    records.clear();
    if (socket < 0)
        return Fail("not connected to a probe");
    const std::string line = FormatProbeRequest(request) + "\n";
    for (std::size_t at = 0; at < line.size();) {
        // The socket may take only part of the line, so the loop goes on from `at`. MSG_NOSIGNAL
        // makes a closed peer an error result instead of a SIGPIPE that could end the test
        // program.
        const ssize_t sent = ::send(socket, line.data() + at, line.size() - at, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return Fail("the probe went away");
        at += static_cast<std::size_t>(sent);
    }
    if (!ReadAnswer(records))
        return false;
    if (!records.empty() && records.front().kind == "error")
        return Fail("the probe says: " + TextOf(records.front(), "text"));
    return true;
}

// Answer lines have no length limit of their own (a control's text may be
// long), so they are split here rather than by the probe's request reader.
bool TUiProbeClient::ReadAnswer(std::vector<TProbeRecord>& records)
{
    // One deadline covers the whole answer, so records that trickle in do not extend it.
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(kLimitMs);
    for (;;) {
        std::string::size_type feed;
        // Takes whole lines off the front and leaves an unfinished one for the next recv. If A,
        // line feed, B arrives first and C with two line feeds follows, the records are A and BC,
        // and the empty line ends the answer.
        while ((feed = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, feed);
            pending.erase(0, feed + 1);
            if (line.empty())
                return true;
            TProbeRecord record;
            if (!ParseProbeRecord(line, record))
                return Fail("the probe answered a line that is no record: " + line);
            records.push_back(std::move(record));
        }
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            // An answer that comes later must not be taken for the next one.
            Disconnect();
            return Fail("no answer from the probe within the hang guard");
        }
        char buffer[65536];
        // Poll also returns on a hang-up, and revents is not looked at; recv tells the cases
        // apart, with 0 for a closed connection.
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Fail("the probe closed the connection");
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

// An empty list is a valid answer; only a failed request gives nullopt, with the reason in
// `error`.
std::optional<std::vector<TProbeWindow>> TUiProbeClient::Windows()
{
    std::vector<TProbeRecord> records;
    if (!Ask(RequestOf(TProbeVerb::Windows), records))
        return std::nullopt;
    std::vector<TProbeWindow> windows;
    for (const TProbeRecord& record : records)
        windows.push_back(WindowOf(record));
    return windows;
}

std::optional<std::vector<TProbeControl>> TUiProbeClient::Controls(std::uint32_t window)
{
    TProbeRequest request = RequestOf(TProbeVerb::Controls);
    request.window = window;
    std::vector<TProbeRecord> records;
    if (!Ask(request, records))
        return std::nullopt;
    std::vector<TProbeControl> controls;
    for (const TProbeRecord& record : records)
        controls.push_back(ControlOf(record));
    return controls;
}

std::optional<std::vector<TProbeEntry>> TUiProbeClient::Items(std::uint32_t window, const std::string& owner)
{
    TProbeRequest request = RequestOf(TProbeVerb::Items);
    request.window = window;
    request.owner = owner;
    std::vector<TProbeRecord> records;
    if (!Ask(request, records))
        return std::nullopt;
    std::vector<TProbeEntry> entries;
    for (const TProbeRecord& record : records) {
        entries.push_back(EntryOf(record));
        // EntryOf does not fill in the window, so the id that was asked for is set here.
        entries.back().xid = window;
    }
    return entries;
}

std::optional<TProbeFocus> TUiProbeClient::Focus()
{
    std::vector<TProbeRecord> records;
    if (!Ask(RequestOf(TProbeVerb::Focus), records))
        return std::nullopt;
    // The count is checked before front() is used, which is undefined on an empty list.
    if (records.size() != 1) {
        Fail("the probe did not answer one focus record");
        return std::nullopt;
    }
    return FocusOf(records.front());
}

std::optional<std::uint64_t> TUiProbeClient::InputCount()
{
    std::vector<TProbeRecord> records;
    if (!Ask(RequestOf(TProbeVerb::Input), records))
        return std::nullopt;
    // A record without the field must not pass for a count of zero.
    if (records.size() != 1 || records.front().Find("count") == nullptr) {
        Fail("the probe did not answer a count");
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(records.front().NumberOf("count"));
}

std::optional<TProbeCommands> TUiProbeClient::Commands()
{
    std::vector<TProbeRecord> records;
    if (!Ask(RequestOf(TProbeVerb::Commands), records))
        return std::nullopt;
    if (records.size() != 1 || records.front().kind != "commands" || records.front().Find("count") == nullptr) {
        Fail("the probe did not answer one commands record");
        return std::nullopt;
    }
    const TProbeRecord& record = records.front();
    return TProbeCommands{static_cast<std::uint64_t>(record.NumberOf("count")),
        static_cast<unsigned>(record.NumberOf("id")), static_cast<std::uint32_t>(record.NumberOf("xid"))};
}

// Sends a single request and leaves the waiting to the read of its answer, which kLimitMs bounds.
// After a timeout the connection is closed, so Connect is needed before anything else can be
// asked.
bool TUiProbeClient::WaitInput(std::uint64_t count)
{
    TProbeRequest request = RequestOf(TProbeVerb::WaitInput);
    request.count = count;
    std::vector<TProbeRecord> records;
    if (!Ask(request, records))
        return Fail(error + " (waiting for " + std::to_string(count) + " input events)");
    return true;
}

std::optional<TProbeWindow> TUiProbeClient::WaitWindow(const std::string& pattern)
{
    TProbeRequest request = RequestOf(TProbeVerb::WaitWindow);
    request.pattern = pattern;
    return WaitFor(request, "a window titled " + pattern);
}

std::optional<TProbeWindow> TUiProbeClient::WaitModalOver(std::uint32_t owner)
{
    TProbeRequest request = RequestOf(TProbeVerb::WaitModal);
    request.window = owner;
    return WaitFor(request, "a modal window over " + std::to_string(owner));
}

std::optional<TProbeWindow> TUiProbeClient::WaitFor(const TProbeRequest& request, const std::string& what)
{
    std::vector<TProbeRecord> records;
    if (!Ask(request, records)) {
        // Ask has already stored its reason, so the new text is built from it and keeps the cause
        // beside what was awaited.
        Fail(error + " (waiting for " + what + ")");
        return std::nullopt;
    }
    if (records.size() != 1) {
        Fail("the probe did not answer one window");
        return std::nullopt;
    }
    return WindowOf(records.front());
}

// Connects for real and hangs up again, which the listener sees as a client that sends nothing.
// SO_PEERCRED names the process behind the listening socket, so a socket file left by an ended
// program does not count: the connection fails and the answer is 0.
pid_t ListenerAt(const std::string& path)
{
    const int fd = platform::ChannelConnect(path);
    if (fd < 0)
        return 0;
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    ::close(fd);
    return known ? peer.pid : 0;
}
