/*
 * Turns the Qt events of a tree control's window into work for its TTreeCtrl: scroll bars and
 * wheel become Windows-style messages, left-button and key events become direct calls, and right
 * clicks go to the parent window. The control owns the state and decides what to do, while the
 * widget supplies the viewport and the events. `control` is a plain pointer that may be null, so
 * the code that uses it checks it first, and it must be cleared if the control goes away before
 * the widget. ProbeItems stands apart and describes the rows in view as plain records.
 */
#include "treectrl/treewidget.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include "treectrl/treepaint.h"
#include "treectrl/treewindow.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/qt/wndqt.h"

namespace {

// Puts x in the low 16 bits and y in the next 16. The masks keep a negative x from spilling into
// y: (-1, 2) gives 0x2FFFF. The receiver must read each half as a signed 16-bit value.
LPARAM PointParam(const QPoint& point)
{
    return static_cast<LPARAM>((point.x() & 0xFFFF) | ((point.y() & 0xFFFF) << 16));
}

// The key flags of a mouse message: the buttons held and Shift and Ctrl.
WPARAM KeyFlags(const QMouseEvent* event)
{
    WPARAM flags = 0;
    // Qt gives the state after the event, so a button just pressed is included and one just
    // released is not.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace

TTreeWidget::TTreeWidget(TTreeCtrl* c, QWidget* parent) : QAbstractScrollArea(parent), control(c)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt no longer clears the background before painting, so the painter must fill the whole
    // exposed area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held.
    viewport()->setMouseTracking(false);
    // A dragged slider reports its value only when it is let go, so the handlers below get one
    // final position per drag.
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // `syncingBars` keeps a bar change made by the control itself from coming back as a scroll
        // request and taking the focus.
        if (control != nullptr && !control->syncingBars) {
            control->WindowProc(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<UINT>(value)), 0);
            setFocus(Qt::OtherFocusReason);
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (control != nullptr && !control->syncingBars) {
            control->WindowProc(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<UINT>(value)), 0);
            setFocus(Qt::OtherFocusReason);
        }
    });
}

TTreeWidget::~TTreeWidget()
{
    // The window is destroyed: every node goes, with the delete callback,
    // while the handle still names the window.
    if (control != nullptr) {
        // DeleteAll is needed for the callbacks, since the destructor of TTreeRows frees nodes
        // without them.
        control->rows.DeleteAll();
        control->widget = nullptr;
    }
}

void TTreeWidget::paintEvent(QPaintEvent* event)
{
    if (control == nullptr)
        return;
    QPainter painter(viewport());
    TTreePainter(*control, painter).Paint(event->rect());
}

std::vector<TProbeItem> TTreeWidget::ProbeItems() const
{
    std::vector<TProbeItem> items;
    if (control == nullptr)
        return items;
    const TTreeRows& rows = control->rows;
    // The layout counts from the viewport's corner and the items from the widget's, so this offset
    // is added to each rectangle.
    const QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
    // Starts at the first row in view and includes a last row that is only partly visible.
    for (int row = rows.top; row < rows.Count() && control->layout.RowTop(row) < control->m.clientHeight; ++row) {
        const TreeNodeTag& node = *rows.Node(row);
        TProbeItem item;
        if (node.text != nullptr)
            item.text.assign(node.text, static_cast<std::size_t>(node.textLength));
        // A row is laid out by its parent's columns, or by the control's own if it is a root.
        const ColumnDefTag* columns = node.parent ? node.parent->columns : control->columns;
        if ((node.flags & NODE_COLUMNS) != 0 && columns != nullptr)
            std::replace(item.text.begin(), item.text.end(), static_cast<char>(columns->separator), '\t');
        const int level = rows.Level(row);
        int left = control->layout.TextStart(node, level);
        int width = control->layout.TextWidth(node, row);
        // A row without text width is reported with the extent of the whole row, so it still has
        // an area to point at.
        if (width <= 0) {
            const auto [start, end] = control->layout.RowExtent(row);
            left = start;
            width = end - start;
        }
        item.rect = {origin.x() + left, origin.y() + control->layout.RowTop(row), width, control->m.rowHeight};
        item.level = level;
        item.selected = rows.IsSelected(row);
        item.focused = row == rows.focus;
        item.expanded = (node.flags & NODE_OPENED) != 0;
        items.push_back(std::move(item));
    }
    return items;
}

void TTreeWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (control == nullptr)
        return;
    // The size comes from the viewport and not the widget, as visible scroll bars take up part of
    // the widget.
    control->m.clientWidth = viewport()->width();
    control->m.clientHeight = viewport()->height();
    control->UpdateScrollBars();
}

void TTreeWidget::scrollContentsBy(int, int)
{
    // The control scrolls the viewport itself when its position changes.
}

void TTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (control == nullptr)
        return;
    // The control is not told of a right press; only the parent window gets it, with viewport
    // coordinates.
    if (event->button() == Qt::RightButton) {
        platform::SendMessage(
            platform::GetParent(control->m_hWnd), WM_RBUTTONDOWN, KeyFlags(event), PointParam(event->pos()));
        return;
    }
    if (event->button() == Qt::LeftButton)
        control->OnPress(event, false);
}

// Qt sends this event in place of the second press, so for other buttons it is handled as a normal
// press, or every second quick right click would be lost.
void TTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (control != nullptr && event->button() == Qt::LeftButton)
        control->OnPress(event, true);
    else
        mousePressEvent(event);
}

void TTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (control != nullptr)
        control->OnMove(event);
}

void TTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (control == nullptr)
        return;
    if (event->button() == Qt::RightButton) {
        // SendMessage returns only after the parent has handled the message, so the control
        // finishes its own part first.
        control->EndRightButton();
        platform::SendMessage(
            platform::GetParent(control->m_hWnd), WM_RBUTTONUP, KeyFlags(event), PointParam(event->pos()));
        return;
    }
    if (event->button() == Qt::LeftButton)
        control->OnRelease(event);
}

// Tells whether a key belongs to the dialog around the control. It is false when the parent is not
// a CDialog, or when the control claims the key.
bool TTreeWidget::DialogTakes(unsigned key) const
{
    if (control == nullptr || dynamic_cast<CDialog*>(CWnd::FromHandle(platform::GetParent(control->m_hWnd))) == nullptr)
        return false;
    // The key travels with the WM_GETDLGCODE query, so the answer can differ from key to key.
    TreeKeyMsgTag message{WM_KEYDOWN, key, 0};
    LRESULT code = platform::SendMessage(control->m_hWnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&message));
    return (code & DLGC_WANTALLKEYS) == 0;
}

bool TTreeWidget::focusNextPrevChild(bool next)
{
    // When this is false Qt doesn't move the focus and delivers Tab to keyPressEvent, where the
    // control gets it. VK_TAB is asked about in both directions.
    return DialogTakes(VK_TAB) && QAbstractScrollArea::focusNextPrevChild(next);
}

void TTreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (control == nullptr)
        return;
    if (event->key() == Qt::Key_Escape && DialogTakes(VK_ESCAPE) && !control->inDragStart) {
        // An ignored event goes on to the parent widget, which lets the dialog act on Escape.
        // While `inDragStart` is set the control gets the key instead.
        event->ignore();
        return;
    }
    control->OnKey(event);
}

void TTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Qt also sends releases while a held key repeats. Dropping them means OnKeyUp runs only when
    // the key is really let go.
    if (control != nullptr && !event->isAutoRepeat())
        control->OnKeyUp(event);
}

void TTreeWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (control != nullptr)
        control->OnFocus(true);
}

void TTreeWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (control != nullptr)
        control->OnFocus(false);
}

void TTreeWidget::wheelEvent(QWheelEvent* event)
{
    if (control == nullptr)
        return;
    // Going through 16 bits keeps the sign readable in the high word: a delta of -120 becomes
    // 0xFF88. Without this step the sign bits would fill the whole UINT.
    auto delta = static_cast<UINT>(static_cast<std::uint16_t>(static_cast<short>(event->angleDelta().y())));
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages above.
    QPoint global = event->globalPosition().toPoint();
    control->WindowProc(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), PointParam(global));
    event->accept();
}

void TTreeWidget::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (control == nullptr)
        return;
    // Qt also sends this when a parent widget is enabled or disabled, so the flag follows the
    // effective state and not only direct calls on this widget.
    if (event->type() == QEvent::EnabledChange) {
        control->disabled = !isEnabled();
        control->InvalidateAll();
    } else if (event->type() == QEvent::PaletteChange) {
        platform::SendMessage(control->m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    }
}

void TTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt sends no drop event, so drags without URLs end at this point.
    if (control != nullptr && control->dropFiles && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TTreeWidget::dropEvent(QDropEvent* event)
{
    // `dropFiles` is tested again because it may have been switched off since the drag entered.
    if (control == nullptr || !control->dropFiles)
        return;
    std::vector<std::string> files = AfxDroppedFiles(event->mimeData());
    QPoint at = event->position().toPoint();
    HDROP drop = platform::CreateDrop(std::move(files), POINT{at.x(), at.y()});
    control->Notify(2, reinterpret_cast<WPARAM>(drop), 0);
    event->acceptProposedAction();
}
