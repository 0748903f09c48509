// The probe's server (ui/uiprobe.h): its socket and connections, its waits,
// and the count of input events taken from the X server. What it reads from
// the widgets is in uiprobewidgets.cpp, the protocol's text in
// uiprobetext.cpp.
//
// Why a wait's answer follows the handling of the input it waited for: Qt's
// xcb dispatcher converts a batch of X events (this filter sees each one
// there) and then hands the converted events to the widgets, before it runs
// any posted event. A call is posted with the lowest priority, so it runs
// after the events that the handlers posted meanwhile; the answer then goes
// out when the thread is about to wait for more events. A handler that
// works on while it pumps the events itself (a progress dialog of a long
// import) runs that call in its pump, but never waits there: the answer
// follows the end of its work.
#include "ui/uiprobe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QRegularExpression>
#include <QSocketNotifier>

#include "platform/channel.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/probewidgets.h"

namespace {

// While a connection waits, the lines that come meanwhile are kept, up to
// this much.
constexpr std::size_t kMaxPending = 16 * kProbeMaxLine;

QEvent::Type EventType(int& registered)
{
    if (registered == 0)
        registered = QEvent::registerEventType();
    return static_cast<QEvent::Type>(registered);
}
int answerInputType = 0;
int checkWindowsType = 0;

// Asks the connection `serial` to answer its wait for input.
class TAnswerInput : public QEvent {
public:
    explicit TAnswerInput(int serial) : QEvent(EventType(answerInputType)), serial(serial) {}
    int serial;
};

bool IsInputEvent(const xcb_generic_event_t& event, std::uint8_t xinput)
{
    switch (event.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        return true;
    case XCB_GE_GENERIC: {
        // The four are device events, which share one layout. Each press
        // reaches Qt's connection twice (so it does under Xvfb with XTest):
        // once from the slave device, which is its own source, and once from
        // the master, whose copy is the one counted.
        const auto& device = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
        if (xinput == 0 || device.extension != xinput || device.deviceid == device.sourceid)
            return false;
        return device.event_type == XCB_INPUT_KEY_PRESS || device.event_type == XCB_INPUT_KEY_RELEASE ||
               device.event_type == XCB_INPUT_BUTTON_PRESS || device.event_type == XCB_INPUT_BUTTON_RELEASE;
    }
    default:
        return false;
    }
}

TProbeRecord ErrorRecord(const std::string& text)
{
    return TProbeRecord("error").Text("text", text);
}

class TProbeServer : public QObject, public QAbstractNativeEventFilter {
public:
    ~TProbeServer() override;
    bool Listen(const std::string& socketPath, std::string& why);
    void WatchInput();
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    void NoteCommand(unsigned id, const QWidget* frame);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TWait { None, Input, Window };
    struct TConnection {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> reader;
        std::unique_ptr<QSocketNotifier> writer;
        std::string in;
        std::string out;
        TWait wait = TWait::None;
        std::uint64_t inputWanted = 0;
        bool answerPosted = false;
        bool answerReady = false;  // handled: it goes when the thread would wait
        QRegularExpression title;
        std::uint32_t modalOver = 0;  // a wait for the modal window over it
        bool modal = false;
        bool peerDone = false;  // the peer sends no more
        bool broken = false;    // a line too long: closed once the error is out
    };

    void Accept();
    void Read(int serial);
    void Serve(int serial);
    void Answer(TConnection& connection, const TProbeRequest& request);
    void Flush(int serial);
    void Close(int serial);
    void PostInputAnswers();
    void AnswerReadyInputs();
    void WatchBlocking();
    void CheckWindowWaits();
    static QWidget* WaitedWindow(const TConnection& connection);
    bool WaitsFor(TWait wait) const;

    int listener = -1;
    std::string path;
    std::unique_ptr<QSocketNotifier> accepting;
    std::map<int, TConnection> connections;
    int nextSerial = 1;
    std::uint64_t inputCount = 0;
    std::uint64_t commandCount = 0;
    unsigned lastCommand = 0;
    std::uint32_t lastCommandWindow = 0;
    std::uint8_t xinputOpcode = 0;
    bool windowCheckPosted = false;
    bool blockingWatched = false;
};

TProbeServer::~TProbeServer()
{
    while (!connections.empty())
        Close(connections.begin()->first);
    if (listener >= 0) {
        ::close(listener);
        ::unlink(path.c_str());
    }
}

bool TProbeServer::Listen(const std::string& socketPath, std::string& why)
{
    const std::string::size_type slash = socketPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : socketPath.substr(0, slash);
    if (!platform::ChannelFolderIsPrivate(folder, &why))
        return false;
    const std::string temporary = socketPath + "." + std::to_string(::getpid());
    sockaddr_un address{};
    if (temporary.size() >= sizeof address.sun_path) {
        why = "the socket path is too long";
        return false;
    }
    // The path of another program that still listens there (the program
    // that started this one, say) stays its; this one listens at the path
    // followed by "-" and its process id.
    std::string target = socketPath;
    struct stat status {};
    if (::lstat(socketPath.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            why = "the path is taken";
            return false;
        }
        const int other = platform::ChannelConnect(socketPath);
        if (other >= 0) {
            ::close(other);
            target = socketPath + "-" + std::to_string(::getpid());
            if (target.size() >= sizeof address.sun_path) {
                why = "the socket path is too long";
                return false;
            }
        }
        // A socket left by a program that died, under either name.
        ::unlink(target.c_str());
    }
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    address.sun_family = AF_UNIX;
    temporary.copy(address.sun_path, temporary.size());
    ::unlink(temporary.c_str());
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        why = std::string("the socket cannot be made: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    path = target;
    accepting = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
    QObject::connect(accepting.get(), &QSocketNotifier::activated, this, [this]() { Accept(); });
    return true;
}

void TProbeServer::WatchInput()
{
    QCoreApplication::instance()->installEventFilter(this);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    if (reply != nullptr && reply->present)
        xinputOpcode = reply->major_opcode;
    std::free(reply);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void TProbeServer::NoteCommand(unsigned id, const QWidget* frame)
{
    ++commandCount;
    lastCommand = id;
    lastCommandWindow = frame != nullptr ? static_cast<std::uint32_t>(frame->window()->internalWinId()) : 0;
}

bool TProbeServer::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    if (IsInputEvent(*static_cast<const xcb_generic_event_t*>(message), xinputOpcode)) {
        ++inputCount;
        PostInputAnswers();
    }
    // A window shows, is exposed or is named by the X events that the
    // toolkit hands on right after this batch.
    if (!windowCheckPosted && WaitsFor(TWait::Window)) {
        windowCheckPosted = true;
        QCoreApplication::postEvent(this, new QEvent(EventType(checkWindowsType)));
    }
    return false;
}

// The toolkit learns that a window is exposed from an X event, but may
// deliver the exposure only after the check that the X event posted has
// run; with no X event after it, a wait for that window would never be
// answered. So the exposure itself, a window shown and a new title check
// the waits again.
bool TProbeServer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Expose || type == QEvent::Show || type == QEvent::WindowTitleChange) && !windowCheckPosted &&
        WaitsFor(TWait::Window)) {
        windowCheckPosted = true;
        QCoreApplication::postEvent(this, new QEvent(EventType(checkWindowsType)));
    }
    return QObject::eventFilter(watched, event);
}

bool TProbeServer::event(QEvent* event)
{
    if (event->type() == EventType(answerInputType)) {
        const int serial = static_cast<TAnswerInput*>(event)->serial;
        auto found = connections.find(serial);
        if (found != connections.end() && found->second.wait == TWait::Input)
            found->second.answerReady = true;
        WatchBlocking();
        if (!blockingWatched)
            AnswerReadyInputs();
        return true;
    }
    if (event->type() == EventType(checkWindowsType)) {
        windowCheckPosted = false;
        CheckWindowWaits();
        return true;
    }
    return QObject::event(event);
}

void TProbeServer::Accept()
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        const int serial = nextSerial++;
        TConnection& connection = connections[serial];
        connection.fd = fd;
        connection.reader = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connection.writer = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        connection.writer->setEnabled(false);
        QObject::connect(
            connection.reader.get(), &QSocketNotifier::activated, this, [this, serial]() { Read(serial); });
        QObject::connect(
            connection.writer.get(), &QSocketNotifier::activated, this, [this, serial]() { Flush(serial); });
    }
}

void TProbeServer::Read(int serial)
{
    char buffer[4096];
    for (;;) {
        auto found = connections.find(serial);
        if (found == connections.end())
            return;
        TConnection& connection = found->second;
        const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            connection.peerDone = true;
            connection.reader->setEnabled(false);
            Serve(serial);
            return;
        }
        connection.in.append(buffer, static_cast<std::size_t>(got));
        if (connection.in.size() > kMaxPending) {
            Close(serial);
            return;
        }
        Serve(serial);
    }
}

void TProbeServer::Serve(int serial)
{
    auto found = connections.find(serial);
    if (found == connections.end())
        return;
    TConnection& connection = found->second;
    std::string line;
    while (connection.wait == TWait::None && !connection.broken) {
        const TProbeLineResult taken = ProbeTakeLine(connection.in, line);
        if (taken == TProbeLineResult::NeedMore)
            break;
        if (taken == TProbeLineResult::TooLong) {
            connection.out += FormatProbeRecord(ErrorRecord("the line is too long")) + "\n";
            connection.broken = true;
            break;
        }
        TProbeRequest request;
        std::string why;
        if (ParseProbeRequest(line, request, why))
            Answer(connection, request);
        else
            connection.out += FormatProbeRecord(ErrorRecord(why)) + "\n";
    }
    Flush(serial);
}

void TProbeServer::Answer(TConnection& connection, const TProbeRequest& request)
{
    std::vector<TProbeRecord> records;
    switch (request.verb) {
    case TProbeVerb::Windows:
        for (QWidget* top : ui::ProbeTopLevels())
            records.push_back(ui::ProbeWindowRecord(top));
        break;
    case TProbeVerb::Controls:
    case TProbeVerb::Items:
        if (QWidget* top = ui::ProbeTopLevel(request.window))
            records = request.verb == TProbeVerb::Items ? ui::ProbeItemRecords(top, request.owner)
                                                        : ui::ProbeControlRecords(top);
        else
            records.push_back(ErrorRecord("no visible top-level window " + std::to_string(request.window)));
        break;
    case TProbeVerb::Focus:
        records.push_back(ui::ProbeFocusRecord());
        break;
    case TProbeVerb::Input:
        records.push_back(TProbeRecord("input").Number("count", static_cast<long long>(inputCount)));
        break;
    case TProbeVerb::Commands:
        records.push_back(TProbeRecord("commands")
                              .Number("count", static_cast<long long>(commandCount))
                              .Number("id", lastCommand)
                              .Number("xid", lastCommandWindow));
        break;
    case TProbeVerb::WaitInput:
        connection.wait = TWait::Input;
        connection.inputWanted = request.count;
        connection.answerPosted = false;
        connection.answerReady = false;
        PostInputAnswers();
        return;
    case TProbeVerb::WaitWindow:
    case TProbeVerb::WaitModal:
        connection.modal = request.verb == TProbeVerb::WaitModal;
        connection.modalOver = request.window;
        connection.title = QRegularExpression(QString::fromUtf8(request.pattern));
        if (!connection.title.isValid()) {
            records.push_back(ErrorRecord("a bad pattern: " + ui::ToUtf8(connection.title.errorString())));
        } else if (QWidget* top = WaitedWindow(connection)) {
            records.push_back(ui::ProbeWindowRecord(top));
        } else {
            connection.wait = TWait::Window;
            return;
        }
        break;
    }
    for (const TProbeRecord& record : records)
        connection.out += FormatProbeRecord(record);
    connection.out += "\n";
}

void TProbeServer::Flush(int serial)
{
    auto found = connections.find(serial);
    if (found == connections.end())
        return;
    TConnection& connection = found->second;
    while (!connection.out.empty()) {
        const ssize_t sent =
            ::send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            connection.out.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            connection.writer->setEnabled(true);
            return;
        } else if (!(sent < 0 && errno == EINTR)) {
            Close(serial);
            return;
        }
    }
    connection.writer->setEnabled(false);
    const bool linesLeft = connection.in.find('\n') != std::string::npos;
    if (connection.broken || (connection.peerDone && connection.wait == TWait::None && !linesLeft))
        Close(serial);
}

void TProbeServer::Close(int serial)
{
    auto found = connections.find(serial);
    if (found == connections.end())
        return;
    TConnection& connection = found->second;
    // The notifiers may be the ones whose signal runs now.
    for (std::unique_ptr<QSocketNotifier>* notifier : {&connection.reader, &connection.writer}) {
        (*notifier)->setEnabled(false);
        notifier->release()->deleteLater();
    }
    ::close(connection.fd);
    connections.erase(found);
}

bool TProbeServer::WaitsFor(TWait wait) const
{
    for (const auto& [serial, connection] : connections)
        if (connection.wait == wait)
            return true;
    return false;
}

void TProbeServer::PostInputAnswers()
{
    for (auto& [serial, connection] : connections) {
        if (connection.wait != TWait::Input || connection.answerPosted || inputCount < connection.inputWanted)
            continue;
        connection.answerPosted = true;
        QCoreApplication::postEvent(this, new TAnswerInput(serial), std::numeric_limits<int>::min());
    }
}

void TProbeServer::AnswerReadyInputs()
{
    std::vector<int> ready;
    for (auto& [serial, connection] : connections)
        if (connection.wait == TWait::Input && connection.answerReady)
            ready.push_back(serial);
    for (int serial : ready) {
        auto found = connections.find(serial);
        if (found == connections.end())
            continue;
        found->second.wait = TWait::None;
        found->second.answerReady = false;
        found->second.out +=
            FormatProbeRecord(TProbeRecord("input").Number("count", static_cast<long long>(inputCount))) + "\n";
        Serve(serial);
    }
}

// The thread's dispatcher is there once the application has its loop's
// machinery; without one the answers go out as soon as they are handled.
void TProbeServer::WatchBlocking()
{
    if (blockingWatched)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this]() { AnswerReadyInputs(); });
    blockingWatched = true;
}

QWidget* TProbeServer::WaitedWindow(const TConnection& connection)
{
    return connection.modal ? ui::ProbeModalOver(connection.modalOver) : ui::ProbeWindowTitled(connection.title);
}

void TProbeServer::CheckWindowWaits()
{
    std::vector<int> answered;
    for (auto& [serial, connection] : connections) {
        if (connection.wait != TWait::Window)
            continue;
        if (QWidget* top = WaitedWindow(connection)) {
            connection.out += FormatProbeRecord(ui::ProbeWindowRecord(top)) + "\n";
            connection.wait = TWait::None;
            answered.push_back(serial);
        }
    }
    for (int serial : answered)
        Serve(serial);
}

TProbeServer* theProbe = nullptr;

void StartProbe()
{
    const char* socketPath = std::getenv(kProbeSocketVariable);
    if (theProbe != nullptr || socketPath == nullptr || *socketPath == '\0' ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    auto probe = std::make_unique<TProbeServer>();
    std::string why;
    if (!probe->Listen(socketPath, why)) {
        std::fprintf(stderr, "ui probe: not started at %s: %s\n", socketPath, why.c_str());
        return;
    }
    probe->WatchInput();
    theProbe = probe.release();
    // Before the application's event dispatcher goes, which the socket
    // notifiers and the event filter are registered with.
    qAddPostRoutine([]() {
        delete theProbe;
        theProbe = nullptr;
    });
}

}  // namespace

void ui::ProbeNoteFrameCommand(unsigned id, const QWidget* frame)
{
    if (theProbe != nullptr)
        theProbe->NoteCommand(id, frame);
}

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
