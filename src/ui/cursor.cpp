/*
 * Keeps one cursor for the application and one for each widget that asks for it. `SetCursor` and
 * `CCursorScope` change the shared `TAppCursor` and then call its `Show`, which pushes, replaces
 * or pops a single entry on Qt's override stack. `AfxSetCursor` leaves that state alone: it sets
 * the cursor on the widget and remembers the handle in a property of the widget.
 */
#include "ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The Qt shape of each standard cursor.
Qt::CursorShape StandardShape(std::uint32_t id)
{
    static const struct {
        std::uint32_t id;
        Qt::CursorShape shape;
    } kShapes[] = {
        {IDC_ARROW, Qt::ArrowCursor},
        {IDC_IBEAM, Qt::IBeamCursor},
        {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},
        {IDC_UPARROW, Qt::UpArrowCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor},
        {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor},
        {IDC_SIZENS, Qt::SizeVerCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_NO, Qt::ForbiddenCursor},
        {IDC_HAND, Qt::PointingHandCursor},
        {IDC_APPSTARTING, Qt::BusyCursor},
        {IDC_HELP, Qt::WhatsThisCursor},
    };
    for (const auto& entry : kShapes)
        if (entry.id == id)
            return entry.shape;
    return Qt::ArrowCursor;
}

QCursor QtCursor(HCURSOR cursor)
{
    if (platform::IsStandardCursor(cursor))
        return QCursor(StandardShape(cursor->id));
    return QCursor(QPixmap::fromImage(ImageFromCursor(*cursor)), cursor->hotX, cursor->hotY);
}

// The application's cursor: what SetCursor set, the scopes alive in the order
// they began, and what the one entry of the layer on Qt's stack of override
// cursors shows (null: the layer has none there).
struct TAppCursor {
    HCURSOR set = nullptr;
    std::vector<const CCursorScope*> scopes;
    HCURSOR shown = nullptr;

    HCURSOR Wanted() const { return scopes.empty() ? set : scopes.back()->Cursor(); }

    // Brings the layer's entry in line with the cursor wanted.
    void Show()
    {
        HCURSOR wanted = Wanted();
        // Without a `QGuiApplication` `shown` keeps its value, so a later call still sees the
        // difference and catches up.
        if (wanted == shown || qGuiApp == nullptr)
            return;
        // One entry serves all changes: `SetCursor(A)` pushes, a scope with B replaces, its end
        // replaces again with A, and `SetCursor(nullptr)` pops.
        if (wanted == nullptr)
            QGuiApplication::restoreOverrideCursor();
        else if (shown == nullptr)
            QGuiApplication::setOverrideCursor(QtCursor(wanted));
        else
            QGuiApplication::changeOverrideCursor(QtCursor(wanted));
        shown = wanted;
    }
};

TAppCursor& AppCursor()
{
    static TAppCursor state;
    return state;
}

constexpr const char* kWindowCursorProperty = "zrvnCursor";

}  // namespace

HCURSOR SetCursor(HCURSOR cursor)
{
    TAppCursor& state = AppCursor();
    HCURSOR previous = state.set;
    state.set = cursor;
    state.Show();
    return previous;
}

HCURSOR GetCursor()
{
    return AppCursor().set;
}

HCURSOR AfxSetCursor(CWnd* window, HCURSOR cursor)
{
    QWidget* widget = window != nullptr ? AfxWidgetOf(window) : nullptr;
    if (widget == nullptr)
        return nullptr;
    // A property that was never set reads as 0, so the first call returns null.
    auto previous = reinterpret_cast<HCURSOR>(widget->property(kWindowCursorProperty).value<quintptr>());
    widget->setProperty(kWindowCursorProperty, QVariant::fromValue(reinterpret_cast<quintptr>(cursor)));
    if (cursor != nullptr)
        widget->setCursor(QtCursor(cursor));
    else
        widget->unsetCursor();
    return previous;
}

CCursorScope::CCursorScope(HCURSOR cursor) : cursor(cursor)
{
    // The destructor makes the same test: a scope that was not entered in the list must not be
    // erased from it.
    if (cursor == nullptr)
        return;
    TAppCursor& state = AppCursor();
    state.scopes.push_back(this);
    state.Show();
}

CCursorScope::~CCursorScope()
{
    if (cursor == nullptr)
        return;
    TAppCursor& state = AppCursor();
    // Found by address and not popped from the back, so scopes may end in any order; ending a
    // covered one leaves the shown cursor as it is.
    state.scopes.erase(std::find(state.scopes.begin(), state.scopes.end(), this));
    state.Show();
}

int GetCursorPos(CPoint* point)
{
    if (point == nullptr)
        return 0;
    const QPoint at = QCursor::pos();
    *point = CPoint(at.x(), at.y());
    return 1;
}
