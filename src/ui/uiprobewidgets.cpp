// What the user-interface probe reads from the widgets (ui/qt/probewidgets.h):
// the records of its answers, from the widgets' own state and geometry.
#include "ui/qt/probewidgets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTreeView>
#include <QWindow>
#include <xcb/xcb.h>

#include "ui/qt/ctrlwidget.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/modalloop.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

std::string Utf8(const QString& text)
{
    return ui::ToUtf8(text);
}

// Where the X server has the top-level window of `widget`: the toolkit
// learns a new place only from the window manager's notice, which a loaded
// machine delivers late, so a window just mapped and placed may still be
// thought at its first place. Without an X server, the toolkit's own.
std::optional<QPoint> ServerOrigin(const QWidget* widget)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWidget* top = widget->window();
    if (x11 == nullptr || x11->connection() == nullptr || top->internalWinId() == 0)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(top->internalWinId()), root, 0, 0), nullptr);
    if (reply == nullptr)
        return std::nullopt;
    const QPoint origin(reply->dst_x, reply->dst_y);
    std::free(reply);
    return origin;
}

TProbeRect ScreenRect(const QWidget* surface, const QRect& local)
{
    QPoint at = surface->mapToGlobal(local.topLeft());
    if (const std::optional<QPoint> origin = ServerOrigin(surface))
        at = *origin + surface->mapTo(surface->window(), local.topLeft());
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

// The visible widgets of a top-level, the top-level first, in tree order.
// A child that is a window of its own (an open submenu, a dialog over its
// owner) is that window's, with its own X window, and is left out here.
std::vector<QWidget*> VisibleWidgets(QWidget* top)
{
    std::vector<QWidget*> widgets = {top};
    for (QWidget* child : top->findChildren<QWidget*>())
        if (child->isVisible() && child->window() == top)
            widgets.push_back(child);
    return widgets;
}

// The mark a tool bar shows, in place of the buttons it has no room for.
bool IsOverflowMark(const QWidget* widget)
{
    return widget->objectName() == QLatin1String("qt_toolbar_ext_button");
}

bool IsControl(const QWidget* widget)
{
    return AfxGetControlId(widget) != 0 || !LayerClass(widget).empty() || IsOverflowMark(widget) ||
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

// What a static text, a picture, an edit field or a drop-down list's choice
// needs to show whole beside the room its control gives it, when the widget
// is one of them.
std::optional<std::pair<QSize, QSize>> Measured(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            return std::pair(picture.deviceIndependentSize().toSize(), room.size());
        QString text = label->text();
        if (text.isEmpty() || label->textFormat() == Qt::RichText)
            return std::nullopt;
        // The mnemonic marks of a label with a buddy are not drawn.
        text.replace("&&", QString(QChar(1))).remove('&').replace(QChar(1), '&');
        const QFontMetrics metrics(label->font());
        QSize need;
        if (label->wordWrap()) {
            need = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size();
        } else {
            for (const QString& line : text.split('\n'))
                need.setWidth(std::max(need.width(), metrics.horizontalAdvance(line)));
            need.setHeight(metrics.height() * static_cast<int>(text.count('\n') + 1));
        }
        return std::pair(need, room.size());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A field the person types in scrolls its text; one that only shows
        // a text does not.
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal ||
            (!edit->isReadOnly() && edit->isEnabled()))
            return std::nullopt;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        // The field keeps two pixels beside its text on each side.
        const QRect room = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(margins)
                               .adjusted(2, 0, -2, 0);
        const QFontMetrics metrics(edit->font());
        return std::pair(QSize(metrics.horizontalAdvance(edit->text()), metrics.height()), room.size());
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && !combo->isEditable()) {
        // A drop-down list shows its choice in the field beside the arrow,
        // and nobody can scroll it there. Only a list of a dialog template
        // is laid out by the suite; Qt's own dialogs (a file dialog's long
        // filter) size theirs and can be made wider.
        if (combo->currentText().isEmpty() || AfxGetControlId(widget) == 0)
            return std::nullopt;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.currentText = combo->currentText();
        const QRect room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        return std::pair(QSize(metrics.horizontalAdvance(combo->currentText()), metrics.height()), room.size());
    }
    return std::nullopt;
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
    if (const auto measured = Measured(widget)) {
        record.Rect("need", {0, 0, measured->first.width(), measured->first.height()});
        record.Rect("room", {0, 0, measured->second.width(), measured->second.height()});
    }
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
        if (const UINT id = AfxItemID(action); id != 0 && action->menu() == nullptr)
            record.Number("id", id);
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
            .Flag("expanded", expanded)
            .Number("need", view->sizeHintForIndex(at).width());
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
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            TProbeRecord record =
                ItemRecord(tabs, tabs, "tab", i, Utf8(WithoutMnemonics(tabs->tabText(i))), tabs->tabRect(i));
            record.Flag("current", i == tabs->currentIndex()).Flag("enabled", tabs->isTabEnabled(i));
            out.push_back(std::move(record));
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

}  // namespace

namespace ui {

std::vector<QWidget*> ProbeTopLevels()
{
    std::vector<QWidget*> tops;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->internalWinId() != 0)
            tops.push_back(widget);
    return tops;
}

QWidget* ProbeTopLevel(std::uint32_t xid)
{
    for (QWidget* widget : ProbeTopLevels())
        if (WindowId(widget) == xid)
            return widget;
    return nullptr;
}

QWidget* ProbeWindowTitled(const QRegularExpression& title)
{
    for (QWidget* top : ProbeTopLevels())
        if (Exposed(top) && title.match(top->windowTitle()).hasMatch())
            return top;
    return nullptr;
}

// The innermost modal window, shown or still on its way to the screen. The
// layer's dialogs run modally in loops of their own, with their owners
// disabled, as on Windows; a toolkit dialog run outside the layer is on the
// toolkit's modal stack.
static QWidget* InnermostModal()
{
    QWidget* top = AfxInnermostModalWindow();
    if (top == nullptr)
        top = QApplication::activeModalWidget();
    return top != nullptr ? top->window() : nullptr;
}

QWidget* ProbeModalOver(std::uint32_t xid)
{
    QWidget* top = InnermostModal();
    return top != nullptr && Exposed(top) && WindowId(top) != xid ? top : nullptr;
}

TProbeRecord ProbeWindowRecord(QWidget* top)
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

std::vector<TProbeRecord> ProbeControlRecords(QWidget* top)
{
    std::vector<TProbeRecord> records;
    for (QWidget* widget : VisibleWidgets(top))
        if (widget != top && IsControl(widget))
            records.push_back(ControlRecord(widget));
    return records;
}

std::vector<TProbeRecord> ProbeItemRecords(QWidget* top, const std::string& owner)
{
    std::vector<TProbeRecord> records;
    for (QWidget* widget : VisibleWidgets(top))
        if (IsOwner(widget, owner))
            AddItems(records, widget);
    return records;
}

TProbeRecord ProbeFocusRecord()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* active = QApplication::activeWindow();
    QWidget* popup = QApplication::activePopupWidget();
    // The modal window keys belong to, shown or still on its way to the
    // screen: until the window manager has moved the focus to it, keys reach
    // its owner.
    QWidget* modal = InnermostModal();
    TProbeRecord record("focus");
    record.Number("xid", focus != nullptr ? WindowId(focus) : 0)
        .Text("ref", focus != nullptr ? Ref(focus) : std::string())
        .Number("id", AfxGetControlId(focus))
        .Text("class", focus != nullptr ? focus->metaObject()->className() : "")
        .Text("text", focus != nullptr ? Utf8(ui::WidgetText(focus)) : std::string())
        .Number("active", active != nullptr ? WindowId(active) : 0)
        .Number("popup", popup != nullptr ? WindowId(popup) : 0)
        .Number("modal", modal != nullptr ? WindowId(modal) : 0);
    return record;
}

}  // namespace ui
