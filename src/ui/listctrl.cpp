#include "ui/listctrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>

#include "ui/imagelist.h"
#include "ui/qt/anchoredview.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/imagelistqt.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr int VK_MENU = 0x12;
// The cell of the icon grid: large icons, then small icons and list.
constexpr int kLargeCellX = 75, kLargeCellY = 70, kSmallCellX = 150, kSmallCellY = 18;

// The large icons' labels: at most two lines under the icon, the whole text
// for the focused item; the margin around the icon and the label.
constexpr int kLabelLines = 2, kCellMargin = 2;

// The cell of the icon grid: the large icons' one is wide enough for about
// eighteen characters of the list's font and high enough for the icon and two
// lines under it.
QSize GridCell(const QTreeWidget* tree, bool small)
{
    if (small)
        return QSize(kSmallCellX, kSmallCellY);
    const QFontMetrics metrics = tree != nullptr ? tree->fontMetrics() : QFontMetrics(QApplication::font());
    const int icon = tree != nullptr ? std::max(32, tree->iconSize().height()) : 32;
    return QSize(std::max(kLargeCellX, 18 * metrics.averageCharWidth()),
        std::max(kLargeCellY, icon + kLabelLines * metrics.lineSpacing() + 6 * kCellMargin));
}

// The lines of `text` wrapped at `width` in `font`; with `most` above 0, at
// most that many, the last one cut short with an ellipsis when the text
// goes on.
QStringList WrappedLines(const QString& text, const QFont& font, int width, int most)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (most > 0 && lines.size() == most - 1) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The modifiers of the key event being dispatched; null between events.
const Qt::KeyboardModifiers* currentModifiers = nullptr;

UINT KeyFlagsOf(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0) | ((buttons & Qt::RightButton) ? MK_RBUTTON : 0);
}

}  // namespace

BOOL AfxIsKeyDown(int virtualKey)
{
    Qt::KeyboardModifiers modifiers = currentModifiers != nullptr ? *currentModifiers : AfxInputModifiers();
    switch (virtualKey) {
    case platform::VK_CONTROL:
        return (modifiers & Qt::ControlModifier) ? TRUE : FALSE;
    case platform::VK_SHIFT:
        return (modifiers & Qt::ShiftModifier) ? TRUE : FALSE;
    case VK_MENU:
        return (modifiers & Qt::AltModifier) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// One row: texts (or the callback mark) per column, item data, image, the
// state-image bits, the icon position and the selection last reported.
class TListRow : public QTreeWidgetItem {
public:
    explicit TListRow(CListCtrl* list) : list(list) {}

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole && column >= 0)
            return QString::fromStdString(list != nullptr ? list->DisplayText(this, column) : Text(column));
        return QTreeWidgetItem::data(column, role);
    }

    std::string Text(int column) const
    {
        return column < static_cast<int>(texts.size()) ? texts[column] : std::string();
    }
    void Changed() { emitDataChanged(); }
    bool IsCallback(int column) const { return column < static_cast<int>(callback.size()) && callback[column]; }
    void SetText(int column, const char* text)
    {
        if (column >= static_cast<int>(texts.size())) {
            texts.resize(column + 1);
            callback.resize(column + 1);
        }
        callback[column] = text == LPSTR_TEXTCALLBACK;
        texts[column] = (text == nullptr || text == LPSTR_TEXTCALLBACK) ? "" : text;
    }

    CListCtrl* list;  // null once the list is gone
    std::vector<std::string> texts;
    std::vector<bool> callback;
    LPARAM data_ = 0;
    int image = 0;
    UINT stateBits = 0;  // LVIS_STATEIMAGEMASK bits
    CPoint position;
    bool placed = false;    // the position was given or handed out
    bool selected = false;  // as last reported
};

// Hands key presses and double clicks to the list's virtual handlers. It is
// also the context of the list's connections to the tree's signals, so that
// they end with it when the list goes (`~CListCtrl`).
class TListEventFilter : public QObject {
public:
    TListEventFilter(QTreeWidget* tree, CListCtrl* list) : QObject(tree), list(list), viewport(tree->viewport())
    {
        setObjectName(kName);
    }

    static constexpr const char* kName = "zrvnListEventFilter";

    // The filter of the list whose window is `tree`, or null.
    static TListEventFilter* Of(QTreeWidget* tree)
    {
        return static_cast<TListEventFilter*>(tree->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport && MouseEvent(event))
            return true;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            Qt::KeyboardModifiers modifiers = key->modifiers();
            const Qt::KeyboardModifiers* before = currentModifiers;
            currentModifiers = &modifiers;
            BOOL consumed = list->KeyDown(VirtualKeyOf(key), key->isAutoRepeat() ? 2 : 1, 0);
            currentModifiers = before;
            return consumed != FALSE;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            UINT message = mouse->button() == Qt::RightButton    ? WM_RBUTTONDBLCLK
                           : mouse->button() == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                                                 : WM_LBUTTONDBLCLK;
            QPoint at = mouse->position().toPoint();
            // The owner tells a double click with Shift or Ctrl apart.
            const Qt::KeyboardModifiers keys = mouse->modifiers();
            const UINT flags = KeyFlagsOf(mouse->buttons()) | ((keys & Qt::ShiftModifier) ? MK_SHIFT : 0) |
                               ((keys & Qt::ControlModifier) ? MK_CONTROL : 0);
            return list->DoubleClick(message, flags, CPoint{at.x(), at.y()}) != FALSE;
        }
        return false;
    }

private:
    // The mouse events of the client area; TRUE consumes the event.
    BOOL MouseEvent(QEvent* event);

    CListCtrl* list;
    QObject* viewport;  // the client area, whose mouse events the list sees
};

// The toolkit's tree widget that shows a list's rows: the selection that the
// user moves in it is reported once it has handled the event
// (ui::TChangeReports), with the rows' focus moved as well. In the large
// icons mode it shows the rows as icons in cells, each label wrapped under
// its icon (`grid`), at the rows' places (in the order of the rows when the
// list arranges itself).
class TListTree : public ui::TAnchoredView<QTreeWidget> {
public:
    using TAnchoredView::TAnchoredView;

    ui::TChangeReports reports;
    CListCtrl* list = nullptr;  // null once the list is gone

    // The index of a row of the list. The model keeps each row's last index
    // as a guess, so a row asked for again costs no search of the list (a
    // search per text shown made filling a long list grow as its square).
    int RowOf(const QTreeWidgetItem* row) const { return indexFromItem(row).row(); }

    void SetGrid(bool on)
    {
        if (on == grid)
            return;
        grid = on;
        setVerticalScrollMode(on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
        doItemsLayout();
        viewport()->update();
    }

    // Row `row`'s cell in the list's coordinates, and where its icon and its
    // label lines go; the label is whole when `whole`.
    struct TCell {
        QRect icon, label, hit;
        QStringList lines;
    };
    // Row `row`'s whole cell, in the list's coordinates: its icon and its
    // label lie inside, but for the whole label of the focused row.
    QRect CellRect(int row) const
    {
        const QSize cell = GridCell(this, false);
        CPoint at{0, 0};
        if (list->GetStyle() & LVS_AUTOARRANGE) {
            const int across = std::max(1, viewport()->width() / cell.width());
            at = CPoint{row % across * cell.width(), row / across * cell.height()};
        } else {
            list->GetItemPosition(row, &at);
        }
        return QRect(QPoint(at.x, at.y), cell);
    }
    TCell Cell(int row, bool whole) const
    {
        const QRect place = CellRect(row);
        const QSize cell = place.size();
        const CPoint at{place.x(), place.y()};
        TCell c;
        const QSize icon = iconSize();
        c.icon = QRect(at.x + (cell.width() - icon.width()) / 2, at.y + kCellMargin, icon.width(), icon.height());
        const QTreeWidgetItem* item = topLevelItem(row);
        const int width = cell.width() - 2 * kCellMargin;
        c.lines = WrappedLines(item != nullptr ? item->text(0) : QString(), font(), width, whole ? 0 : kLabelLines);
        int widest = 0;
        for (const QString& line : c.lines)
            widest = std::max(widest, fontMetrics().horizontalAdvance(line));
        widest = std::min(widest + 2 * kCellMargin, cell.width());
        c.label = QRect(at.x + (cell.width() - widest) / 2, c.icon.bottom() + 1 + kCellMargin, widest,
            static_cast<int>(c.lines.size()) * fontMetrics().lineSpacing() + kCellMargin);
        c.hit = c.icon.united(c.label);
        return c;
    }
    // Whether row `row` shows its whole label: the focused row, while the
    // list has the focus or the row is selected.
    bool Whole(int row) const
    {
        const QModelIndex current = currentIndex();
        if (!current.isValid() || current.row() != row)
            return false;
        return hasFocus() || selectionModel()->isSelected(current);
    }
    QRect Shown(int row) const { return Cell(row, Whole(row)).hit.translated(-Offset()); }
    QPoint Offset() const { return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()); }

    QRect visualRect(const QModelIndex& index) const override
    {
        if (!grid || list == nullptr)
            return QTreeWidget::visualRect(index);
        if (!index.isValid() || index.parent().isValid() || index.column() != 0)
            return QRect();
        return Shown(index.row());
    }
    // The focused row lies over the others, as it is drawn last.
    QModelIndex indexAt(const QPoint& point) const override
    {
        if (!grid || list == nullptr)
            return QTreeWidget::indexAt(point);
        const QModelIndex current = currentIndex();
        if (current.isValid() && Shown(current.row()).contains(point))
            return model()->index(current.row(), 0);
        const QPoint at = point + Offset();
        for (int row = topLevelItemCount() - 1; row >= 0; --row)
            if (CellRect(row).contains(at) && Shown(row).contains(point))
                return model()->index(row, 0);
        return QModelIndex();
    }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        if (!grid || list == nullptr) {
            QTreeWidget::scrollTo(index, hint);
            return;
        }
        if (!index.isValid())
            return;
        const QRect rect = Cell(index.row(), false).hit;
        const int top = verticalScrollBar()->value(), height = viewport()->height();
        if (rect.top() < top)
            verticalScrollBar()->setValue(rect.top());
        else if (rect.bottom() >= top + height)
            verticalScrollBar()->setValue(rect.bottom() + 1 - height);
    }

protected:
    bool event(QEvent* event) override
    {
        return reports.During([&] { return QTreeWidget::event(event); });
    }
    // The clicks, which come to the viewport.
    bool viewportEvent(QEvent* event) override
    {
        return reports.During([&] { return QTreeWidget::viewportEvent(event); });
    }

    // The large icons, row after row, the focused one last.
    void paintEvent(QPaintEvent* event) override
    {
        if (!grid || list == nullptr) {
            QTreeWidget::paintEvent(event);
            return;
        }
        QPainter painter(viewport());
        const int current = currentIndex().isValid() ? currentIndex().row() : -1;
        for (int row = 0; row < topLevelItemCount(); ++row)
            if (row != current)
                PaintCell(painter, row, event->rect());
        if (current >= 0)
            PaintCell(painter, current, event->rect());
    }
    void PaintCell(QPainter& painter, int row, const QRect& area)
    {
        const bool whole = Whole(row);
        if (!whole && !CellRect(row).translated(-Offset()).intersects(area))
            return;
        TCell c = Cell(row, whole);
        const QPoint offset = Offset();
        c.icon.translate(-offset);
        c.label.translate(-offset);
        if (!c.icon.united(c.label).intersects(area))
            return;
        const QTreeWidgetItem* item = topLevelItem(row);
        const bool selected = item->isSelected();
        const bool focused = hasFocus();
        const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
        item->icon(0).paint(&painter, c.icon, Qt::AlignCenter, selected && focused ? QIcon::Selected : QIcon::Normal);
        if (selected)
            painter.fillRect(c.label, palette().color(group, QPalette::Highlight));
        else if (whole)
            // The whole label lies over the cells below it.
            painter.fillRect(c.label, palette().color(group, QPalette::Base));
        painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter.setFont(font());
        const int line = fontMetrics().lineSpacing();
        for (int i = 0; i < c.lines.size(); ++i)
            painter.drawText(QRect(c.label.left(), c.label.top() + kCellMargin / 2 + i * line, c.label.width(), line),
                Qt::AlignHCenter | Qt::AlignTop, c.lines[i]);
        if (focused && currentIndex().isValid() && currentIndex().row() == row) {
            QPen pen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.drawRect(c.label.adjusted(0, 0, -1, -1));
        }
    }

    // The arrows go to the next cell that way, in the order of the rows.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (!grid || list == nullptr)
            return QTreeWidget::moveCursor(action, modifiers);
        const int count = topLevelItemCount();
        if (count == 0)
            return QModelIndex();
        const QSize cell = GridCell(this, false);
        const int across = std::max(1, viewport()->width() / cell.width());
        const int page = across * std::max(1, viewport()->height() / cell.height());
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        int next = row;
        switch (action) {
        case MoveLeft:
        case MovePrevious:
            next = row - 1;
            break;
        case MoveRight:
        case MoveNext:
            next = row + 1;
            break;
        case MoveUp:
            next = row - across >= 0 ? row - across : row;
            break;
        case MoveDown:
            next = row + across < count ? row + across : row;
            break;
        case MovePageUp:
            next = row - page;
            break;
        case MovePageDown:
            next = row + page;
            break;
        case MoveHome:
            next = 0;
            break;
        case MoveEnd:
            next = count - 1;
            break;
        }
        return model()->index(std::clamp(next, 0, count - 1), 0);
    }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override
    {
        if (!grid || list == nullptr) {
            QTreeWidget::setSelection(rect, flags);
            return;
        }
        QItemSelection selection;
        const QRect area = rect.normalized();
        const int last = std::max(0, columnCount() - 1);
        const int current = currentIndex().isValid() ? currentIndex().row() : -1;
        for (int row = 0; row < topLevelItemCount(); ++row)
            if ((row == current || CellRect(row).translated(-Offset()).intersects(area)) && Shown(row).intersects(area))
                selection.select(model()->index(row, 0), model()->index(row, last));
        selectionModel()->select(selection, flags);
    }
    QRegion visualRegionForSelection(const QItemSelection& selection) const override
    {
        if (!grid || list == nullptr)
            return QTreeWidget::visualRegionForSelection(selection);
        return QRegion(viewport()->rect());
    }
    int horizontalOffset() const override
    {
        return grid ? horizontalScrollBar()->value() : QTreeWidget::horizontalOffset();
    }
    int verticalOffset() const override { return grid ? verticalScrollBar()->value() : QTreeWidget::verticalOffset(); }
    void updateGeometries() override
    {
        if (!grid || list == nullptr) {
            QTreeWidget::updateGeometries();
            return;
        }
        QAbstractItemView::updateGeometries();
        QRect extent;
        for (int row = 0; row < topLevelItemCount(); ++row)
            extent = extent.united(CellRect(row));
        const QSize shown = viewport()->size();
        verticalScrollBar()->setRange(0, std::max(0, extent.bottom() + 1 + kCellMargin - shown.height()));
        verticalScrollBar()->setPageStep(shown.height());
        verticalScrollBar()->setSingleStep(GridCell(this, false).height() / 4);
        horizontalScrollBar()->setRange(0, std::max(0, extent.right() + 1 + kCellMargin - shown.width()));
        horizontalScrollBar()->setPageStep(shown.width());
        horizontalScrollBar()->setSingleStep(GridCell(this, false).width() / 4);
    }
    void scrollContentsBy(int dx, int dy) override
    {
        if (!grid || list == nullptr) {
            QTreeWidget::scrollContentsBy(dx, dy);
            return;
        }
        viewport()->scroll(dx, dy);
    }
    // The tree's own handling of the mouse and the keys goes by rows.
    void mousePressEvent(QMouseEvent* event) override
    {
        grid ? QAbstractItemView::mousePressEvent(event) : QTreeWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        grid ? QAbstractItemView::mouseMoveEvent(event) : QTreeWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        grid ? QAbstractItemView::mouseReleaseEvent(event) : QTreeWidget::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        grid ? QAbstractItemView::mouseDoubleClickEvent(event) : QTreeWidget::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        grid ? QAbstractItemView::keyPressEvent(event) : QTreeWidget::keyPressEvent(event);
    }
    // The whole label follows the focus: the cells it covered or will cover
    // are drawn again.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTreeWidget::currentChanged(current, previous);
        if (grid)
            viewport()->update();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusInEvent(event);
        if (grid)
            viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusOutEvent(event);
        if (grid)
            viewport()->update();
    }

private:
    bool grid = false;
};

// The window of a label's edit: the view owns its widget.
class TLabelEdit : public CWnd {
public:
    TLabelEdit(QWidget* edit, CWnd* list) { AfxAttachWidget(this, edit, list); }
};

// The editor of the first column: the list's label edit, announced and
// finished by the list's notifications.
class TLabelDelegate : public QStyledItemDelegate {
public:
    TLabelDelegate(CListCtrl* list, QObject* parent) : QStyledItemDelegate(parent), list(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() != 0 || !list->BeginLabelEdit(index.row()))
            return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        list->editControl = std::make_unique<TLabelEdit>(edit, list);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(QString::fromStdString(list->GetItemText(index.row(), 0)));
    }
    // Enter and leaving the edit hand the text over; the list decides.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        list->EndLabelEdit(static_cast<QLineEdit*>(editor)->text().toStdString().c_str());
    }
    // Closing without handing the text over (Esc) cancels.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        list->EndLabelEdit(nullptr);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    CListCtrl* list;
};

// The tree widget goes only after this part of the list (with the window,
// in ~CWnd), and a derived list's handlers are gone already: from here on no
// event, signal or row of the tree may reach the list. Nothing here sends the
// tree an event before the rows and the filter have let go of the list.
CListCtrl::~CListCtrl()
{
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    if (tree == nullptr)
        return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        static_cast<TListRow*>(tree->topLevelItem(i))->list = nullptr;
    static_cast<TListTree*>(tree)->list = nullptr;
    if (TListEventFilter* filter = TListEventFilter::Of(tree)) {
        tree->removeEventFilter(filter);
        tree->viewport()->removeEventFilter(filter);
        delete filter;  // and with it the connections to the tree's signals
    }
}

QTreeWidget* AfxTreeWidgetOf(const CListCtrl* list)
{
    return static_cast<QTreeWidget*>(AfxWidgetOf(list));
}

BOOL CListCtrl::Create(DWORD newStyle, const CRect& rect, CWnd* parent, UINT newId)
{
    if (AfxWidgetOf(this) != nullptr)
        return FALSE;
    auto* tree = new TListTree(AfxClientWidgetOf(parent));
    tree->list = this;
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // The toolkit heads a new tree "1" and keeps that text after its column
    // goes, showing it again wherever a first section is asked for: a list
    // starts without columns and without headings.
    tree->headerItem()->setText(0, QString());
    tree->setColumnCount(0);
    tree->header()->setSectionsClickable(true);
    tree->header()->setStretchLastSection(false);
    tree->setGeometry(ToQRect(rect));
    tree->setItemDelegate(new TLabelDelegate(this, tree));
    AfxAttachWidget(this, tree, parent);
    SetDlgCtrlID(static_cast<int>(newId));
    style = newStyle;
    auto* filter = new TListEventFilter(tree, this);
    tree->installEventFilter(filter);
    tree->viewport()->installEventFilter(filter);
    // The filter goes with the list: a report that waits past the list is dropped.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, filter, [this, tree, filter] {
        tree->reports.Raise(0, [this, guard = QPointer<QObject>(filter)] {
            if (guard != nullptr)
                NoteSelection();
        });
    });
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, filter, [this](int section) {
        NMLISTVIEW info;
        info.hdr.code = LVN_COLUMNCLICK;
        info.iSubItem = section;
        Notify(info.hdr);
    });
    // A width the user drags is the column's width; a hidden column keeps its own.
    QObject::connect(tree->header(), &QHeaderView::sectionResized, filter, [this](int section, int, int size) {
        if (size > 0 && section < static_cast<int>(widths.size()))
            widths[static_cast<size_t>(section)] = size;
    });
    ApplyStyle();
    if (style & WS_VISIBLE)
        tree->show();
    return TRUE;
}

void CListCtrl::ModifyStyle(DWORD remove, DWORD add)
{
    style = (style & ~remove) | add;
    if (AfxWidgetOf(this) != nullptr)
        ApplyStyle();
}

void CListCtrl::ApplyStyle()
{
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    bool report = (style & LVS_TYPEMASK) == LVS_REPORT;
    tree->setHeaderHidden(!report || (style & LVS_NOCOLUMNHEADER) != 0);
    for (int column = 1; column < tree->columnCount(); ++column)
        tree->setColumnHidden(column, !report);
    static_cast<TListTree*>(tree)->SetGrid((style & LVS_TYPEMASK) == LVS_ICON);
    tree->setSelectionMode(
        (style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers((style & LVS_EDITLABELS)
                              ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    ShowImages();
}

CImageList* CListCtrl::SetImageList(CImageList* images, int kind)
{
    CImageList*& slot = kind == LVSIL_NORMAL ? normalImages : kind == LVSIL_STATE ? stateImages : smallImages;
    CImageList* previous = slot;
    slot = images;
    if (AfxWidgetOf(this) != nullptr)
        ShowImages();
    return previous;
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    return kind == LVSIL_NORMAL ? normalImages : kind == LVSIL_STATE ? stateImages : smallImages;
}

CImageList* CListCtrl::ModeImages() const
{
    return (style & LVS_TYPEMASK) == LVS_ICON ? normalImages : smallImages;
}

// Each row shows the image of its index from the list of the current mode,
// after the space of a state image while there is a state list.
void CListCtrl::ShowImages()
{
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    CImageList* images = ModeImages();
    QSize size = images != nullptr ? ToQSize(images->GetImageSize()) : QSize(0, 0);
    if (stateImages != nullptr) {
        const QSize state = ToQSize(stateImages->GetImageSize());
        size = QSize(size.width() + state.width(), std::max(size.height(), state.height()));
    }
    if (!size.isEmpty())
        tree->setIconSize(size);
    for (int i = 0; i < GetItemCount(); ++i)
        ShowRowImage(Row(i));
}

void CListCtrl::ShowRowImage(TListRow* row) const
{
    CImageList* images = ModeImages();
    if (stateImages == nullptr) {
        row->setIcon(0, images != nullptr ? AfxIconOf(*images, row->image) : QIcon());
        return;
    }
    const QSize stateSize = ToQSize(stateImages->GetImageSize());
    const QSize itemSize = images != nullptr ? ToQSize(images->GetImageSize()) : QSize(0, 0);
    const int stateIndex = static_cast<int>(row->stateBits >> 12) - 1;
    // The state image, then the item's picture, at `scale` times their size
    // from the pictures of that scale.
    auto picture = [](const CImageList& list, int index, bool dense) {
        const QImage image = dense ? AfxDenseImageOf(list, index) : QImage();
        return image.isNull() ? AfxImageOf(list, index) : image;
    };
    auto both = [&](int scale) {
        const bool dense = scale > 1;
        const QImage item = images != nullptr ? picture(*images, row->image, dense) : QImage();
        const QImage state = stateIndex >= 0 ? picture(*stateImages, stateIndex, dense) : QImage();
        QImage joined(scale * (stateSize.width() + itemSize.width()),
            scale * std::max(stateSize.height(), itemSize.height()), QImage::Format_ARGB32_Premultiplied);
        if (joined.isNull())
            return joined;
        joined.fill(Qt::transparent);
        QPainter painter(&joined);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!state.isNull())
            painter.drawImage(QRect(0, 0, scale * stateSize.width(), scale * stateSize.height()), state);
        if (!item.isNull())
            painter.drawImage(
                QRect(scale * stateSize.width(), 0, scale * itemSize.width(), scale * itemSize.height()), item);
        painter.end();
        joined.setDevicePixelRatio(scale);
        return joined;
    };
    const QImage plain = both(1);
    if (plain.isNull()) {
        // Lists not made yet (no picture size): nothing to show.
        row->setIcon(0, QIcon());
        return;
    }
    QIcon icon(QPixmap::fromImage(plain));
    // The dense picture where either list has one; the other's part of it
    // drawn from its own pictures, scaled.
    const bool denseItem = images != nullptr && !AfxDenseImageOf(*images, row->image).isNull();
    const bool denseState = stateIndex >= 0 && !AfxDenseImageOf(*stateImages, stateIndex).isNull();
    if (denseItem || denseState)
        icon.addPixmap(QPixmap::fromImage(both(2)));
    row->setIcon(0, icon);
}

int CListCtrl::InsertColumn(int column, const char* heading, int, int width, int)
{
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    int count = tree->columnCount();
    column = std::clamp(column, 0, count);
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << tree->headerItem()->text(i);
    labels.insert(column, QString::fromUtf8(heading ? heading : ""));
    tree->setColumnCount(count + 1);
    tree->setHeaderLabels(labels);
    widths.insert(widths.begin() + column, width >= 0 ? width : tree->header()->defaultSectionSize());
    tree->setColumnWidth(column, widths[static_cast<size_t>(column)]);
    ApplyStyle();
    return column;
}

int CListCtrl::GetColumnCount() const
{
    return AfxWidgetOf(this) != nullptr ? AfxTreeWidgetOf(this)->columnCount() : 0;
}

int CListCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return widths[static_cast<size_t>(column)];
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // Every row, not only those the toolkit's own fitting looks at (the
        // first thousand around the shown ones).
        QTreeWidget* tree = AfxTreeWidgetOf(this);
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? tree->header()->sectionSizeHint(column) : 0;
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            widest = std::max(widest, tree->sizeHintForIndex(tree->model()->index(row, column)).width());
        width = widest;
    }
    widths[static_cast<size_t>(column)] = width;
    AfxTreeWidgetOf(this)->header()->resizeSection(column, width);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    return AfxWidgetOf(this) != nullptr ? AfxTreeWidgetOf(this)->topLevelItemCount() : 0;
}

TListRow* CListCtrl::Row(int index) const
{
    if (AfxWidgetOf(this) == nullptr || index < 0 || index >= GetItemCount())
        return nullptr;
    return static_cast<TListRow*>(AfxTreeWidgetOf(this)->topLevelItem(index));
}

int CListCtrl::InsertItem(const LVITEM& item)
{
    if (AfxWidgetOf(this) == nullptr)
        return -1;
    auto* row = new TListRow(this);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    if (item.mask & LVIF_TEXT)
        row->SetText(0, item.pszText);
    if (item.mask & LVIF_IMAGE)
        row->image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row->data_ = item.lParam;
    if (item.mask & LVIF_STATE)
        row->stateBits = item.state & item.stateMask & LVIS_STATEIMAGEMASK;
    int index = std::clamp(item.iItem, 0, GetItemCount());
    ShowRowImage(row);
    ++changing;
    AfxTreeWidgetOf(this)->insertTopLevelItem(index, row);
    --changing;
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_SELECTED))
        SetItemState(index, item.state, item.stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
    return index;
}

int CListCtrl::InsertItem(int index, const char* text)
{
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    return InsertItem(item);
}

BOOL CListCtrl::DeleteItem(int index)
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return FALSE;
    ++changing;
    delete row;
    --changing;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    if (AfxWidgetOf(this) == nullptr)
        return FALSE;
    ++changing;
    AfxTreeWidgetOf(this)->clear();
    --changing;
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    TListRow* row = item != nullptr ? Row(item->iItem) : nullptr;
    if (row == nullptr || item->iSubItem < 0)
        return FALSE;
    const UINT before = StateOf(row);
    if (item->mask & LVIF_TEXT)
        row->SetText(item->iSubItem, item->pszText);
    // The row's picture is made again only for another image: the lists'
    // pictures change only through SetImageList, which shows every row anew.
    if ((item->mask & LVIF_IMAGE) && item->iSubItem == 0 && row->image != item->iImage) {
        row->image = item->iImage;
        ShowRowImage(row);
    }
    if (item->mask & LVIF_PARAM)
        row->data_ = item->lParam;
    row->Changed();
    NotifyItemChanged(item->iItem, item->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM), before, StateOf(row));
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text)
{
    TListRow* row = Row(index);
    if (row == nullptr || subItem < 0)
        return FALSE;
    row->SetText(subItem, text);
    row->Changed();
    NotifyItemChanged(index, LVIF_TEXT, StateOf(row), StateOf(row));
    return TRUE;
}

std::string CListCtrl::GetItemText(int index, int subItem) const
{
    TListRow* row = Row(index);
    return row != nullptr ? DisplayText(row, subItem) : std::string();
}

std::string CListCtrl::DisplayText(const TListRow* row, int subItem) const
{
    if (!row->IsCallback(subItem))
        return row->Text(subItem);
    // Room for a path as long as the system allows (4095 bytes): the lists
    // that fill their texts on demand show file names.
    char buffer[4096] = "";
    NMLVDISPINFO info;
    info.hdr.code = LVN_GETDISPINFO;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = static_cast<const TListTree*>(AfxTreeWidgetOf(this))->RowOf(row);
    info.item.iSubItem = subItem;
    info.item.lParam = row->data_;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof buffer;
    const_cast<CListCtrl*>(this)->Notify(info.hdr);
    return info.item.pszText != nullptr ? info.item.pszText : "";
}

LPARAM CListCtrl::GetItemData(int index) const
{
    TListRow* row = Row(index);
    return row != nullptr ? row->data_ : 0;
}

BOOL CListCtrl::SetItemData(int index, LPARAM data)
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return FALSE;
    row->data_ = data;
    return TRUE;
}

int CListCtrl::GetItemImage(int index) const
{
    TListRow* row = Row(index);
    return row != nullptr ? row->image : -1;
}

UINT CListCtrl::StateOf(const TListRow* row) const
{
    UINT state = row->stateBits;
    if (row->isSelected())
        state |= LVIS_SELECTED;
    if (AfxTreeWidgetOf(this)->currentItem() == row)
        state |= LVIS_FOCUSED;
    return state;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    TListRow* row = Row(index);
    return row != nullptr ? StateOf(row) & mask : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    if (index == -1 && AfxWidgetOf(this) != nullptr) {
        QTreeWidget* tree = AfxTreeWidgetOf(this);
        const int count = tree->topLevelItemCount();
        if (const UINT rest = mask & ~static_cast<UINT>(LVIS_SELECTED))
            for (int i = 0; i < count; ++i)
                SetItemState(i, state, rest);
        if (!(mask & LVIS_SELECTED))
            return TRUE;
        // A selection made row by row holds a range per row, which the
        // view's header walks whenever it paints.
        std::vector<UINT> before(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            before[static_cast<size_t>(i)] = StateOf(Row(i));
        ++changing;
        if (!(state & LVIS_SELECTED))
            tree->clearSelection();
        else if (count > 0)
            tree->selectionModel()->select(
                QItemSelection(tree->model()->index(0, 0), tree->model()->index(count - 1, tree->columnCount() - 1)),
                QItemSelectionModel::Select);
        --changing;
        for (int i = 0; i < count; ++i) {
            TListRow* row = Row(i);
            row->selected = row->isSelected();
            const UINT after = StateOf(row);
            if (after != before[static_cast<size_t>(i)])
                NotifyItemChanged(i, LVIF_STATE, before[static_cast<size_t>(i)], after);
        }
        return TRUE;
    }
    TListRow* row = Row(index);
    if (row == nullptr)
        return FALSE;
    UINT before = StateOf(row);
    ++changing;
    if (mask & LVIS_STATEIMAGEMASK) {
        row->stateBits = (row->stateBits & ~(mask & LVIS_STATEIMAGEMASK)) | (state & mask & LVIS_STATEIMAGEMASK);
        ShowRowImage(row);
    }
    if (mask & LVIS_FOCUSED) {
        QTreeWidget* tree = AfxTreeWidgetOf(this);
        if (state & LVIS_FOCUSED)
            static_cast<TListTree*>(tree)->MoveCurrent(tree->model()->index(index, 0));
        else if (tree->currentItem() == row)
            tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_SELECTED)
        row->setSelected((state & LVIS_SELECTED) != 0);
    --changing;
    row->selected = row->isSelected();
    UINT after = StateOf(row);
    if (after != before)
        NotifyItemChanged(index, LVIF_STATE, before, after);
    return TRUE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    for (int index = std::max(start + 1, 0); index < GetItemCount(); ++index) {
        UINT state = GetItemState(index, LVIS_SELECTED | LVIS_FOCUSED);
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return index;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    UINT count = 0;
    for (int index = 0; index < GetItemCount(); ++index)
        count += Row(index)->isSelected() ? 1 : 0;
    return count;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL)
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return FALSE;
    AfxTreeWidgetOf(this)->scrollToItem(row);
    return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, LPARAM data)
{
    if (AfxWidgetOf(this) == nullptr || compare == nullptr)
        return FALSE;
    // Each row's data beside its index: the comparisons touch no row.
    struct TSorted {
        LPARAM data;
        int index;
    };
    const std::vector<LPARAM> all = GetAllItemData();
    std::vector<TSorted> rows;
    rows.reserve(all.size());
    for (std::size_t index = 0; index < all.size(); ++index)
        rows.push_back({all[index], static_cast<int>(index)});
    std::stable_sort(rows.begin(), rows.end(),
        [&](const TSorted& a, const TSorted& b) { return compare(a.data, b.data, data) < 0; });
    std::vector<int> order;
    order.reserve(rows.size());
    for (const TSorted& entry : rows)
        order.push_back(entry.index);
    return ReorderItems(order);
}

std::vector<LPARAM> CListCtrl::GetAllItemData() const
{
    std::vector<LPARAM> data;
    if (AfxWidgetOf(this) == nullptr)
        return data;
    const QTreeWidget* tree = AfxTreeWidgetOf(this);
    const int count = tree->topLevelItemCount();
    data.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        data.push_back(static_cast<const TListRow*>(tree->topLevelItem(index))->data_);
    return data;
}

BOOL CListCtrl::ReorderItems(const std::vector<int>& order)
{
    if (AfxWidgetOf(this) == nullptr)
        return FALSE;
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    const int count = tree->topLevelItemCount();
    if (order.size() != static_cast<std::size_t>(count))
        return FALSE;
    std::vector<char> placed(static_cast<std::size_t>(count), 0);
    for (int index : order) {
        if (index < 0 || index >= count || placed[static_cast<std::size_t>(index)])
            return FALSE;
        placed[static_cast<std::size_t>(index)] = 1;
    }
    QTreeWidgetItem* current = tree->currentItem();
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(count);
    std::vector<char> selected;
    selected.reserve(static_cast<std::size_t>(count));
    for (int index : order) {
        QTreeWidgetItem* row = tree->topLevelItem(index);
        sorted.append(row);
        selected.push_back(row->isSelected() ? 1 : 0);
    }
    ++changing;
    // Every row out and back in at once: taking and adding them one by one
    // moves the rest of the list each time.
    tree->invisibleRootItem()->takeChildren();
    tree->addTopLevelItems(sorted);
    // The selection comes back as runs of rows, one change of the
    // selection for the whole list.
    QItemSelection selection;
    for (int index = 0; index < count;) {
        if (!selected[static_cast<std::size_t>(index)]) {
            ++index;
            continue;
        }
        const int first = index;
        while (index < count && selected[static_cast<std::size_t>(index)])
            ++index;
        selection.select(tree->model()->index(first, 0), tree->model()->index(index - 1, 0));
    }
    if (!selection.isEmpty())
        tree->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current != nullptr)
        tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    --changing;
    return TRUE;
}

// A row that was never placed gets the cell of its index on the grid of the
// icon mode in force (large icons outside the icon modes), row by row across
// the list's width, when its position is first asked for; from then on it
// keeps it until it is moved.
BOOL CListCtrl::GetItemPosition(int index, CPoint* point) const
{
    TListRow* row = Row(index);
    if (row == nullptr || point == nullptr)
        return FALSE;
    // Arranged automatically, a row is shown in the cell of its index,
    // wherever it was put: that cell is its place, as stored and as shown.
    if (style & LVS_AUTOARRANGE) {
        const QTreeWidget* tree = AfxTreeWidgetOf(this);
        const QSize cell = GridCell(tree, (style & LVS_TYPEMASK) == LVS_SMALLICON);
        const int width = tree != nullptr ? tree->viewport()->width() : 0;
        const int across = std::max(1, width / cell.width());
        *point = CPoint{index % across * cell.width(), index / across * cell.height()};
        return TRUE;
    }
    if (!row->placed) {
        const QTreeWidget* tree = AfxTreeWidgetOf(this);
        const QSize cell = GridCell(tree, (style & LVS_TYPEMASK) == LVS_SMALLICON);
        const int cellX = cell.width(), cellY = cell.height();
        const int width = tree != nullptr ? tree->viewport()->width() : 0;
        const int across = std::max(1, width / cellX);
        row->position = CPoint{index % across * cellX, index / across * cellY};
        row->placed = true;
    }
    *point = row->position;
    return TRUE;
}

BOOL CListCtrl::SetItemPosition(int index, CPoint point)
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return FALSE;
    row->position = point;
    row->placed = true;
    return TRUE;
}

BOOL CListCtrl::GetOrigin(CPoint* point) const
{
    if (point == nullptr || AfxWidgetOf(this) == nullptr)
        return FALSE;
    const QTreeWidget* tree = AfxTreeWidgetOf(this);
    *point = CPoint{tree->horizontalScrollBar() ? tree->horizontalScrollBar()->value() : 0,
        tree->verticalScrollBar() ? tree->verticalScrollBar()->value() : 0};
    return TRUE;
}

BOOL CListCtrl::Arrange(UINT)
{
    DWORD mode = style & LVS_TYPEMASK;
    if (mode != LVS_ICON && mode != LVS_SMALLICON)
        return FALSE;
    const QSize cell = GridCell(AfxTreeWidgetOf(this), mode == LVS_SMALLICON);
    const int cellX = cell.width(), cellY = cell.height();
    for (int index = 0; index < GetItemCount(); ++index) {
        CPoint placed;
        GetItemPosition(index, &placed);
        CPoint& at = Row(index)->position;
        at.x = (at.x + cellX / 2) / cellX * cellX;
        at.y = (at.y + cellY / 2) / cellY * cellY;
    }
    return TRUE;
}

int CListCtrl::HitTest(CPoint point) const
{
    if (AfxWidgetOf(this) == nullptr)
        return -1;
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    QTreeWidgetItem* item = tree->itemAt(point.x, point.y);
    return item != nullptr ? static_cast<const TListTree*>(tree)->RowOf(item) : -1;
}

CImageList* CListCtrl::CreateDragImage(int index, CPoint* topLeft) const
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return nullptr;
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    QRect shown = tree->visualItemRect(row).intersected(tree->viewport()->rect());
    if (shown.isEmpty())
        return nullptr;
    auto* images = new CImageList;
    images->Create(shown.width(), shown.height(), ILC_COLOR32 | ILC_MASK, 1, 0);
    AfxAddImage(*images, tree->viewport()->grab(shown).toImage());
    if (topLeft != nullptr)
        *topLeft = CPoint{shown.x(), shown.y()};
    return images;
}

CWnd* CListCtrl::EditLabel(int index)
{
    TListRow* row = Row(index);
    if (row == nullptr)
        return nullptr;
    QTreeWidget* tree = AfxTreeWidgetOf(this);
    tree->setFocus(Qt::OtherFocusReason);
    tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    tree->editItem(row, 0);
    return GetEditControl();
}

CWnd* CListCtrl::GetEditControl() const
{
    bool editing = editItem >= 0 && editControl != nullptr && editControl->m_hWnd != nullptr;
    return editing ? editControl.get() : nullptr;
}

BOOL CListCtrl::BeginLabelEdit(int index)
{
    if (editItem >= 0)
        return FALSE;
    std::string text = GetItemText(index, 0);
    NMLVDISPINFO info;
    info.hdr.code = LVN_BEGINLABELEDIT;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = index;
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = GetItemData(index);
    if (Notify(info.hdr) != 0)
        return FALSE;
    editItem = index;
    return TRUE;
}

void CListCtrl::EndLabelEdit(const char* text)
{
    int index = editItem;
    if (index < 0)
        return;
    editItem = -1;
    std::string edited = text != nullptr ? text : "";
    NMLVDISPINFO info;
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = index;
    info.item.pszText = text != nullptr ? edited.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(edited.size()) + 1;
    info.item.lParam = GetItemData(index);
    if (Notify(info.hdr) != 0 && text != nullptr)
        SetItemText(index, 0, edited.c_str());
}

BOOL TListEventFilter::MouseEvent(QEvent* event)
{
    QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return FALSE;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint at = mouse->position().toPoint();
    CPoint point{at.x(), at.y()};
    if (type == QEvent::MouseButtonPress) {
        list->pressItem = mouse->button() == Qt::LeftButton ? list->HitTest(point) : -1;
        list->pressPoint = point;
        return FALSE;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::LeftButton)
            list->pressItem = -1;
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
            list->ButtonUp(
                mouse->button() == Qt::LeftButton ? WM_LBUTTONUP : WM_RBUTTONUP, KeyFlagsOf(mouse->buttons()), point);
        return FALSE;
    }
    if (list->MouseMove(KeyFlagsOf(mouse->buttons()), point))
        return TRUE;
    if (list->pressItem < 0 || !(mouse->buttons() & Qt::LeftButton))
        return FALSE;
    QPoint moved(point.x - list->pressPoint.x, point.y - list->pressPoint.y);
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return FALSE;
    NMLISTVIEW info;
    info.hdr.code = LVN_BEGINDRAG;
    info.iItem = list->pressItem;
    info.ptAction = list->pressPoint;
    info.lParam = list->GetItemData(list->pressItem);
    list->pressItem = -1;
    list->Notify(info.hdr);
    return TRUE;
}

BOOL CListCtrl::MouseMove(UINT, CPoint)
{
    return FALSE;
}

void CListCtrl::ButtonUp(UINT, UINT, CPoint) {}

BOOL CListCtrl::KeyDown(UINT, UINT, UINT)
{
    return FALSE;
}

BOOL CListCtrl::DoubleClick(UINT, UINT, CPoint point)
{
    NMLISTVIEW info;
    info.hdr.code = NM_DBLCLK;
    info.iItem = HitTest(point);
    info.ptAction = point;
    info.lParam = info.iItem >= 0 ? GetItemData(info.iItem) : 0;
    Notify(info.hdr);
    return FALSE;
}

LRESULT CListCtrl::Notify(NMHDR& header)
{
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT>(GetDlgCtrlID());
    CWnd* owner = notifyOwner != nullptr ? notifyOwner : GetParent();
    if (owner == nullptr)
        return 0;
    return owner->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CListCtrl::NotifyItemChanged(int index, UINT changed, UINT oldState, UINT newState)
{
    NMLISTVIEW info;
    info.hdr.code = LVN_ITEMCHANGED;
    info.iItem = index;
    info.uChanged = changed;
    info.uOldState = oldState;
    info.uNewState = newState;
    info.lParam = GetItemData(index);
    Notify(info.hdr);
}

void CListCtrl::NoteSelection()
{
    if (changing > 0)
        return;
    for (int index = 0; index < GetItemCount(); ++index) {
        TListRow* row = Row(index);
        if (row->selected == row->isSelected())
            continue;
        row->selected = row->isSelected();
        UINT after = StateOf(row);
        UINT before = row->selected ? after & ~LVIS_SELECTED : after | LVIS_SELECTED;
        NotifyItemChanged(index, LVIF_STATE, before, after);
    }
}
