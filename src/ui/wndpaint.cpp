// Windows that paint themselves: the picture a window keeps of its client
// area, the paint event that runs WM_ERASEBKGND and WM_PAINT into it and
// shows it, the paint and client contexts on it, and `CWnd::Create`.
#include <QPaintEvent>
#include <QWidget>

#include "ui/controls.h"
#include "ui/dc.h"
#include "ui/qt/dcqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"
#include "ui/wndclass.h"

namespace {

QWidget* WidgetOf(const CWnd* window)
{
    return window ? AfxWidgetOf(window) : nullptr;
}

QColor BackgroundOf(const QWidget* widget)
{
    return widget->palette().color(widget->backgroundRole());
}

}  // namespace

// --- the picture of a window ---

TWndSurface::TWndSurface(QWidget* widget, CWnd* window) : QObject(widget), widget(widget), window(window)
{
    widget->installEventFilter(this);
}

CWnd* TWndSurface::Window() const
{
    // The window forgets its widget before it goes; a widget whose window is
    // gone answers its parent's window here, or none.
    return AfxWndOfWidget(widget) == window ? window : nullptr;
}

QImage& TWndSurface::Picture()
{
    if (picture.size() != widget->size()) {
        QImage resized(widget->size(), QImage::Format_RGB32);
        // A window with no area yet (made, not yet laid out) has an empty
        // picture; a painter cannot open on it.
        if (!resized.isNull()) {
            resized.fill(BackgroundOf(widget));
            if (!picture.isNull()) {
                QPainter copy(&resized);
                copy.drawImage(0, 0, picture);
            }
        }
        picture = resized;
    }
    return picture;
}

std::optional<QRegion> TWndSurface::TakeUpdate()
{
    if (!update)
        return std::nullopt;
    // A second paint context in the same paint finds nothing left to paint.
    return std::exchange(*update, QRegion());
}

void TWndSurface::ShowDrawn(const QRegion& drawn)
{
    drawnOnly += drawn;
    widget->update(drawn);
}

bool TWndSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget || event->type() != QEvent::Paint)
        return false;
    CWnd* owner = Window();
    if (owner == nullptr || !owner->HandlesMessage(WM_PAINT))
        return false;
    Paint(static_cast<QPaintEvent*>(event)->region());
    return true;
}

void TWndSurface::Paint(const QRegion& region)
{
    Picture();
    QRegion due = region - drawnOnly;
    drawnOnly = QRegion();
    if (!due.isEmpty()) {
        QPointer<TWndSurface> alive(this);
        update = due;
        eraseDue = true;
        window->SendMessage(WM_PAINT, 0, 0);
        if (alive.isNull())
            return;
        update.reset();
        eraseDue = false;
    }
    QPainter show(widget);
    show.drawImage(0, 0, picture);
}

void AfxHookPaint(CWnd* window, QWidget* widget)
{
    new TWndSurface(widget, window);
}

TWndSurface* AfxSurfaceOf(CWnd* window)
{
    // Found by its type: without moc, qobject_cast would take any child.
    QWidget* widget = WidgetOf(window);
    if (widget != nullptr)
        for (QObject* child : widget->children())
            if (auto* surface = dynamic_cast<TWndSurface*>(child))
                return surface;
    return nullptr;
}

BOOL AfxEraseBackground(CWnd* window, CDC* dc)
{
    QWidget* widget = WidgetOf(window);
    CRect reach;
    if (widget == nullptr || dc == nullptr || dc->GetClipBox(&reach) == RGN_ERROR)
        return FALSE;
    CBrush background(RefFromQColor(BackgroundOf(widget)));
    dc->FillRect(reach, &background);
    return TRUE;
}

// --- paint and client contexts ---

CPaintDC::CPaintDC(CWnd* window)
{
    TWndSurface* surface = AfxSurfaceOf(window);
    if (surface == nullptr)
        return;
    std::optional<QRegion> update = surface->TakeUpdate();
    QRegion part = update.value_or(QRegion());
    d->BeginOnImage(&surface->Picture(), part);
    if (!part.isEmpty()) {
        QRect bounds = part.boundingRect();
        m_ps.rcPaint =
            CRect(bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height());
    }
    if (update && surface->EraseDue()) {
        surface->Erased();
        BOOL erased =
            window->HandlesMessage(WM_ERASEBKGND)
                ? window->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0) != 0
                : AfxEraseBackground(window, this);
        m_ps.fErase = !erased;
    }
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* window)
{
    TWndSurface* surface = AfxSurfaceOf(window);
    if (surface == nullptr)
        return;
    d->BeginOnImage(&surface->Picture(), std::nullopt);
    d->tracking = true;
    d->surface = surface;
}

CClientDC::~CClientDC()
{
    d->End();
    if (d->surface && !d->touched.isEmpty())
        d->surface->ShowDrawn(d->touched);
}

// --- CWnd: creation and the default paint handlers ---

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (m_hWnd != nullptr || (className != nullptr && ui::FindWndClass(className) != nullptr))
        return FALSE;
    QWidget* parentWidget = WidgetOf(parent);
    bool child = (style & WS_CHILD) != 0;
    if (child && parentWidget == nullptr)
        return FALSE;
    Qt::WindowFlags flags = child ? Qt::Widget : Qt::Window;
    if (!child && (style & WS_POPUP))
        flags |= Qt::FramelessWindowHint;
    auto* made = new QWidget(parentWidget, flags);
    made->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    made->setWindowTitle(QString::fromUtf8(windowName ? windowName : ""));
    // A window that paints itself covers every pixel from its picture.
    if (HandlesMessage(WM_PAINT))
        made->setAttribute(Qt::WA_OpaquePaintEvent);
    if (child)
        AfxSetControlId(made, static_cast<int>(id));
    AfxAttachWidget(this, made, parent);
    if (style & WS_VISIBLE)
        made->show();
    return TRUE;
}

void CWnd::OnPaint()
{
    CPaintDC validate(this);
}

BOOL CWnd::OnEraseBkgnd(CDC* dc)
{
    return AfxEraseBackground(this, dc);
}
