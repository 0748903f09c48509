// The probe's server (ui/uiprobe.h): its socket and connections, the answers
// read from the widgets, and the count of input events taken from the X
// server. The protocol's text is in uiprobetext.cpp.
//
// Why a wait's answer follows the handling of the input it waited for: Qt's
// xcb dispatcher converts a batch of X events (this filter sees each one
// there) and then hands the converted events to the widgets, before it runs
// any posted event. The answer is posted with the lowest priority, so it
// also runs after the events that the handlers posted meanwhile.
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
#include <cxxabi.h>
#include <limits>
#include <map>
#include <memory>
#include <typeinfo>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>
#include <QWindow>

#include "platform/channel.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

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
        // The four are device events, which share one layout. Qt selects
        // them from the master devices and from their slave devices as well,
        // so one press comes twice: once from the slave (its own source) and
        // once from the master, whose copy is the one counted.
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

std::string Utf8(const QString& text)
{
    return ui::ToUtf8(text);
}

TProbeRect ScreenRect(const QWidget* surface, const QRect& local)
{
    const QPoint at = surface->mapToGlobal(local.topLeft());
    return {at.x(), at.y(), local.width(), local.height()};
}

std::uint32_t WindowId(const QWidget* widget)
{
    return static_cast<std::uint32_t>(widget->window()->internalWinId());
}

std::string Ref(const QWidget* widget)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(widget)));
    return text;
}

bool Exposed(const QWidget* widget)
{
    return widget->windowHandle() != nullptr && widget->windowHandle()->isExposed();
}

// The class of the layer window whose own widget this is; empty for none.
std::string LayerClass(const QWidget* widget)
{
    CWnd* window = AfxWndOfWidget(widget);
    if (window == nullptr || AfxWidgetOf(window) != widget)
        return {};
    const char* mangled = typeid(*window).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : mangled;
    std::free(name);
    return text;
}

QString WithoutMnemonics(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::vector<QWidget*> VisibleTopLevels()
{
    std::vector<QWidget*> tops;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->internalWinId() != 0)
            tops.push_back(widget);
    return tops;
}

QWidget* TopLevel(std::uint32_t xid)
{
    for (QWidget* widget : VisibleTopLevels())
        if (WindowId(widget) == xid)
            return widget;
    return nullptr;
}

// The visible widgets of a top-level, the top-level first, in tree order.
std::vector<QWidget*> VisibleWidgets(QWidget* top)
{
    std::vector<QWidget*> widgets = {top};
    for (QWidget* child : top->findChildren<QWidget*>())
        if (child->isVisible())
            widgets.push_back(child);
    return widgets;
}

TProbeRecord WindowRecord(QWidget* top)
{
    TProbeRecord record("window");
    record.Number("xid", WindowId(top))
        .Text("title", Utf8(top->windowTitle()))
        .Text("class", top->metaObject()->className())
        .Flag("popup", top->windowType() == Qt::Popup)
        .Flag("menu", qobject_cast<QMenu*>(top) != nullptr)
        .Flag("modal", top->isModal())
        .Flag("active", top->isActiveWindow())
        .Flag("exposed", Exposed(top))
        .Rect("rect", ScreenRect(top, top->rect()));
    return record;
}

bool IsControl(const QWidget* widget)
{
    return AfxGetControlId(widget) != 0 || !LayerClass(widget).empty() ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
           dynamic_cast<const IProbeItems*>(widget) != nullptr || !ui::WidgetText(widget).isEmpty();
}

// Where a click reaches the widget: a check box or a radio button takes
// clicks on its box and its label only, which may be far narrower than the
// widget a layout stretched.
QRect HitRect(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    const bool box = qobject_cast<QCheckBox*>(widget) != nullptr;
    if (button == nullptr || (!box && qobject_cast<QRadioButton*>(widget) == nullptr))
        return widget->rect();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QStyle::SubElement element = box ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect;
    return button->style()->subElementRect(element, &option, button) & widget->rect();
}

TProbeRecord ControlRecord(QWidget* widget)
{
    TProbeRecord record("control");
    record.Number("xid", WindowId(widget))
        .Text("ref", Ref(widget))
        .Number("id", AfxGetControlId(widget))
        .Text("class", widget->metaObject()->className())
        .Text("layer", LayerClass(widget))
        .Text("text", Utf8(ui::WidgetText(widget)))
        .Rect("rect", ScreenRect(widget, widget->rect()))
        .Rect("hit", ScreenRect(widget, HitRect(widget)))
        .Flag("enabled", widget->isEnabled())
        .Flag("focus", widget->hasFocus());
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        record.Number("checked", box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && button->isCheckable())
        record.Number("checked", button->isChecked() ? 1 : 0);
    return record;
}

TProbeRecord ItemRecord(const QWidget* owner, const QWidget* surface, const char* kind, int index,
    const std::string& text, const QRect& local)
{
    TProbeRecord record("item");
    record.Text("owner", Ref(owner))
        .Number("ownerid", AfxGetControlId(owner))
        .Text("kind", kind)
        .Number("index", index)
        .Text("text", text)
        .Rect("rect", ScreenRect(surface, local))
        .Flag("shown", local.isValid() && surface->isVisible() && surface->rect().intersects(local));
    return record;
}

template <typename TMenuWidget> void AddMenuItems(std::vector<TProbeRecord>& out, TMenuWidget* menu)
{
    int index = 0;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        QString text = action->text();
        QString keys = action->shortcut().toString(QKeySequence::PortableText);
        if (const qsizetype tab = text.indexOf('\t'); tab >= 0) {
            keys = text.mid(tab + 1);
            text.truncate(tab);
        }
        TProbeRecord record =
            ItemRecord(menu, menu, "menu", index++, Utf8(WithoutMnemonics(text)), menu->actionGeometry(action));
        record.Flag("enabled", action->isEnabled())
            .Flag("separator", action->isSeparator())
            .Flag("submenu", action->menu() != nullptr);
        if (action->isCheckable())
            record.Flag("checked", action->isChecked());
        if (!keys.isEmpty())
            record.Text("shortcut", Utf8(keys));
        out.push_back(std::move(record));
    }
}

void AddViewRows(
    std::vector<TProbeRecord>& out, QAbstractItemView* view, const QModelIndex& parent, int level, int& index)
{
    QAbstractItemModel* model = view->model();
    auto* tree = qobject_cast<QTreeView*>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (tree != nullptr && tree->isRowHidden(row, parent))
            continue;
        const QModelIndex at = model->index(row, 0, parent);
        const bool expanded = tree != nullptr && tree->isExpanded(at);
        TProbeRecord record =
            ItemRecord(view, view->viewport(), "view", index++, Utf8(at.data().toString()), view->visualRect(at));
        record.Flag("selected", view->selectionModel() != nullptr && view->selectionModel()->isSelected(at))
            .Flag("current", view->currentIndex() == at)
            .Number("level", level)
            .Flag("expanded", expanded);
        if (model->columnCount(parent) > 1) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(parent); ++column)
                cells << model->index(row, column, parent).data().toString();
            record.Text("cells", Utf8(cells.join('\t')));
        }
        out.push_back(std::move(record));
        if (expanded)
            AddViewRows(out, view, at, level + 1, index);
    }
}

void AddItems(std::vector<TProbeRecord>& out, QWidget* widget)
{
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        AddMenuItems(out, menu);
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        AddMenuItems(out, bar);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            TProbeRecord record = ItemRecord(combo, combo, "combo", i, Utf8(combo->itemText(i)), QRect());
            out.push_back(std::move(record.Flag("current", i == combo->currentIndex())));
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view != nullptr && view->model() != nullptr) {
        int index = 0;
        AddViewRows(out, view, view->rootIndex(), 0, index);
    } else if (auto* drawn = dynamic_cast<const IProbeItems*>(widget)) {
        int index = 0;
        for (const TProbeItem& item : drawn->ProbeItems()) {
            const QRect box(item.rect.x, item.rect.y, item.rect.width, item.rect.height);
            TProbeRecord record = ItemRecord(widget, widget, "drawn", index++, item.text, box);
            record.Flag("selected", item.selected)
                .Flag("current", item.focused)
                .Number("level", item.level)
                .Flag("expanded", item.expanded);
            out.push_back(std::move(record));
        }
    }
}

bool IsOwner(const QWidget* widget, const std::string& owner)
{
    if (owner.empty())
        return true;
    if (owner.compare(0, 2, "0x") == 0)
        return Ref(widget) == owner;
    return AfxGetControlId(widget) == std::atoi(owner.c_str());
}

TProbeRecord FocusRecord()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* active = QApplication::activeWindow();
    QWidget* popup = QApplication::activePopupWidget();
    TProbeRecord record("focus");
    record.Number("xid", focus != nullptr ? WindowId(focus) : 0)
        .Text("ref", focus != nullptr ? Ref(focus) : std::string())
        .Number("id", AfxGetControlId(focus))
        .Text("class", focus != nullptr ? focus->metaObject()->className() : "")
        .Text("text", focus != nullptr ? Utf8(ui::WidgetText(focus)) : std::string())
        .Number("active", active != nullptr ? WindowId(active) : 0)
        .Number("popup", popup != nullptr ? WindowId(popup) : 0);
    return record;
}

// The first visible, exposed top-level whose title matches; null for none.
QWidget* WindowTitled(const QRegularExpression& title)
{
    for (QWidget* top : VisibleTopLevels())
        if (Exposed(top) && title.match(top->windowTitle()).hasMatch())
            return top;
    return nullptr;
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

protected:
    bool event(QEvent* event) override;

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
        QRegularExpression title;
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
    void CheckWindowWaits();
    bool WaitsFor(TWait wait) const;

    int listener = -1;
    std::string path;
    std::unique_ptr<QSocketNotifier> accepting;
    std::map<int, TConnection> connections;
    int nextSerial = 1;
    std::uint64_t inputCount = 0;
    std::uint8_t xinputOpcode = 0;
    bool windowCheckPosted = false;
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
    struct stat status {};
    if (::lstat(socketPath.c_str(), &status) == 0) {
        const int other = platform::ChannelConnect(socketPath);
        if (other >= 0 || !S_ISSOCK(status.st_mode)) {
            if (other >= 0)
                ::close(other);
            why = "the path is taken";
            return false;
        }
        ::unlink(socketPath.c_str());
    }
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    address.sun_family = AF_UNIX;
    temporary.copy(address.sun_path, temporary.size());
    ::unlink(temporary.c_str());
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, socketPath.c_str(), RENAME_NOREPLACE) != 0) {
        why = std::string("the socket cannot be made: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    path = socketPath;
    accepting = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
    QObject::connect(accepting.get(), &QSocketNotifier::activated, this, [this]() { Accept(); });
    return true;
}

void TProbeServer::WatchInput()
{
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

bool TProbeServer::event(QEvent* event)
{
    if (event->type() == EventType(answerInputType)) {
        const int serial = static_cast<TAnswerInput*>(event)->serial;
        auto found = connections.find(serial);
        if (found != connections.end() && found->second.wait == TWait::Input) {
            found->second.wait = TWait::None;
            found->second.out +=
                FormatProbeRecord(TProbeRecord("input").Number("count", static_cast<long long>(inputCount))) + "\n";
            Serve(serial);
        }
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
        for (QWidget* top : VisibleTopLevels())
            records.push_back(WindowRecord(top));
        break;
    case TProbeVerb::Controls:
    case TProbeVerb::Items: {
        QWidget* top = TopLevel(request.window);
        if (top == nullptr) {
            records.push_back(ErrorRecord("no visible top-level window " + std::to_string(request.window)));
            break;
        }
        for (QWidget* widget : VisibleWidgets(top)) {
            if (request.verb == TProbeVerb::Items && IsOwner(widget, request.owner))
                AddItems(records, widget);
            else if (request.verb == TProbeVerb::Controls && widget != top && IsControl(widget))
                records.push_back(ControlRecord(widget));
        }
        break;
    }
    case TProbeVerb::Focus:
        records.push_back(FocusRecord());
        break;
    case TProbeVerb::Input:
        records.push_back(TProbeRecord("input").Number("count", static_cast<long long>(inputCount)));
        break;
    case TProbeVerb::WaitInput:
        connection.wait = TWait::Input;
        connection.inputWanted = request.count;
        connection.answerPosted = false;
        PostInputAnswers();
        return;
    case TProbeVerb::WaitWindow:
        connection.title = QRegularExpression(QString::fromUtf8(request.pattern));
        if (!connection.title.isValid()) {
            records.push_back(ErrorRecord("a bad pattern: " + Utf8(connection.title.errorString())));
            break;
        }
        if (QWidget* top = WindowTitled(connection.title))
            records.push_back(WindowRecord(top));
        else
            connection.wait = TWait::Window;
        if (connection.wait == TWait::Window)
            return;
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

void TProbeServer::CheckWindowWaits()
{
    std::vector<int> answered;
    for (auto& [serial, connection] : connections) {
        if (connection.wait != TWait::Window)
            continue;
        if (QWidget* top = WindowTitled(connection.title)) {
            connection.out += FormatProbeRecord(WindowRecord(top)) + "\n";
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

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
