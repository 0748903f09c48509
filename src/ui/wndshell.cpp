// The services of `CWnd` (ui/wnd.h) that top-level windows need from the
// desktop: its siblings in z-order, finding one by its title, bringing one to the front, its show
// state with its normal position, files dropped on it, its close box, and
// its destruction once the events before it are handled.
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

// The local files of a drag, in its order; none for any other data.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (data != nullptr)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
    return files;
}

// The windows whose widgets are children of `widget`'s parent, the topmost
// first (the toolkit keeps its children from the bottom up).
QList<CWnd*> SiblingsOf(const QWidget* widget)
{
    QList<CWnd*> siblings;
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr)
        return siblings;
    const QObjectList& children = parent->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* sibling = qobject_cast<QWidget*>(*child);
        CWnd* window = sibling != nullptr ? AfxWndOfWidget(sibling) : nullptr;
        if (window != nullptr && AfxWidgetOf(window) == sibling)
            siblings.append(window);
    }
    return siblings;
}

}  // namespace

CWnd* CWnd::GetWindow(UINT command) const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    QList<CWnd*> siblings = SiblingsOf(widget);
    const qsizetype at = siblings.indexOf(const_cast<CWnd*>(this));
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.isEmpty() ? nullptr : siblings.first();
    case GW_HWNDLAST:
        return siblings.isEmpty() ? nullptr : siblings.last();
    case GW_HWNDNEXT:
        return at >= 0 && at + 1 < siblings.size() ? siblings[at + 1] : nullptr;
    case GW_HWNDPREV:
        return at > 0 ? siblings[at - 1] : nullptr;
    default:
        return nullptr;
    }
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

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || placement == nullptr)
        return FALSE;
    *placement = WINDOWPLACEMENT{};
    const bool minimised = widget->isMinimized();
    const bool maximised = widget->isMaximized();
    placement->showCmd = minimised ? SW_SHOWMINIMIZED : maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->rcNormalPosition = ToCRect(minimised || maximised ? widget->normalGeometry() : widget->geometry());
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || placement == nullptr)
        return FALSE;
    if (widget->isMinimized() || widget->isMaximized())
        widget->showNormal();
    widget->setGeometry(ToQRect(placement->rcNormalPosition));
    ShowWindow(static_cast<int>(placement->showCmd));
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
        if (!LocalFiles(drag->mimeData()).empty())
            drag->acceptProposedAction();
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> files = LocalFiles(drop->mimeData());
    if (files.empty())
        return false;
    drop->acceptProposedAction();
    QPoint at = AfxClientWidgetOf(window)->mapFrom(widget, drop->position().toPoint());
    HDROP handle = platform::CreateDrop(std::move(files), POINT{at.x(), at.y()});
    // The handler finishes the drop; without one it is finished here.
    if (!window->HandlesMessage(WM_DROPFILES)) {
        platform::DragFinish(handle);
        return true;
    }
    window->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(handle));
    return true;
}
