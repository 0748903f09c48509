// The services of `CWnd` (ui/wnd.h) that top-level windows need from the
// desktop: finding one by its title, bringing one to the front, files
// dropped on it, its close box, and its destruction once the events before
// it are handled. The z-order and placement are in wndplace.cpp.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "platform/dropfiles.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// Widget properties: the window takes dropped files; its widget is going.
constexpr const char* kAcceptFilesProperty = "zrvnAcceptFiles";
constexpr const char* kDestroyPendingProperty = "zrvnDestroyPending";

}  // namespace

std::vector<std::string> AfxDroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (data == nullptr)
        return files;
    for (const QUrl& url : data->urls()) {
        // A file of another host ("file://host/...", a path "//host/..."
        // here) or without a full path ("file:a.h") is no file of this
        // machine that the drop could name.
        if (!url.isLocalFile() || (!url.host().isEmpty() && url.host() != QLatin1String("localhost")))
            continue;
        // The toolkit makes "file://localhost/a" the path of a share,
        // "//localhost/a"; it is this machine's "/a".
        std::string file = (url.host().isEmpty() ? url.toLocalFile() : url.path(QUrl::FullyDecoded)).toStdString();
        if (!file.empty() && file[0] == '/' && file.compare(0, 2, "//") != 0 && file.find('\0') == std::string::npos)
            files.push_back(std::move(file));
    }
    return files;
}

CWnd* CWnd::FindWindow(const char*, const char* windowName)
{
    const QString title = QString::fromUtf8(windowName != nullptr ? windowName : "");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        CWnd* window = AfxWndOfWidget(widget);
        if (window != nullptr && AfxWidgetOf(window) == widget && widget->windowTitle() == title)
            return window;
    }
    return nullptr;
}

BOOL CWnd::SetForegroundWindow()
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return FALSE;
    widget->raise();
    widget->activateWindow();
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    if (QWidget* widget = AfxWidgetOf(this)) {
        widget->setProperty(kAcceptFilesProperty, accept != FALSE);
        widget->setAcceptDrops(accept != FALSE);
    }
}

BOOL CWnd::DestroyWindowLater()
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return FALSE;
    widget->setProperty(kDestroyPendingProperty, true);
    widget->deleteLater();
    return TRUE;
}

bool AfxWindowCloseEvent(CWnd* window, QEvent* event)
{
    QWidget* widget = AfxWidgetOf(window);
    if (widget == nullptr || !widget->isWindow() || widget->property(kDestroyPendingProperty).toBool() ||
        !window->HandlesMessage(WM_CLOSE))
        return false;
    event->ignore();
    window->PostMessage(WM_CLOSE);
    return true;
}

bool AfxWindowDropEvent(CWnd* window, QEvent* event)
{
    QWidget* widget = AfxWidgetOf(window);
    if (widget == nullptr || !widget->property(kAcceptFilesProperty).toBool())
        return false;
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!AfxDroppedFiles(drag->mimeData()).empty())
            drag->acceptProposedAction();
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> files = AfxDroppedFiles(drop->mimeData());
    if (files.empty())
        return false;
    drop->acceptProposedAction();
    // The point is the client area's, as for every mouse message; a drop on
    // a frame's bars lies outside it.
    QWidget* client = AfxClientWidgetOf(window);
    QPoint at = client->mapFrom(widget, drop->position().toPoint());
    HDROP handle = platform::CreateDrop(std::move(files), POINT{at.x(), at.y()}, client->rect().contains(at));
    // The handler finishes the drop; without one it is finished here.
    if (!window->HandlesMessage(WM_DROPFILES)) {
        platform::DragFinish(handle);
        return true;
    }
    window->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(handle));
    return true;
}
