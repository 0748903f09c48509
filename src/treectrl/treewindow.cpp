/*
 * Sets up the control over its Qt scroll area and keeps measures, scroll position and screen in
 * step. Measures flow one way: the font gives the unit and text height, these give the row height
 * and node widths, and the widths give the content width, so a change has to be followed through
 * in that order and end with UpdateScrollBars. Scroll messages and direct calls both end in SetTop
 * or SetHorizontal, which clamp the position, shift the viewport's pixels and then copy the
 * position to the bars. Events share the one record `notif`, filled before Notify passes it to the
 * callback or, without one, to the parent.
 */
#include "treectrl/treewindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "treectrl/treepaint.h"
#include "treectrl/treewidget.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

TTreeCtrl::TTreeCtrl(const TTreeCreate& create)
    : rows((create.style & NDS_FLATLIST) != 0), style(create.style), id(create.id),
      flatList((create.style & NDS_FLATLIST) != 0), dragEnabled((create.style & NDS_DRAGDROP) != 0)
{
    // The rows call back into this object for measuring and for checks of ids, so it must be set
    // before a node can be added.
    rows.SetServices(this);
    rows.SetMultipleSelection((style & NDS_MULTISEL) != 0);
    // This has to come before the style is copied to the metrics, or a flat list would still have
    // its tree lines on.
    if (flatList)
        style |= NDS_NOLINES;
    m.style = style;
    m.showLines = (style & NDS_NOLINES) == 0;
    m.hilightTextOnly = (style & NDS_HILIGHTTEXTONLY) != 0;
    disabled = (style & kTreeWsDisabled) != 0;
    notif.windowId = id;
    CWnd* parent = CWnd::FromHandle(create.parent);
    widget = new TTreeWidget(this, parent ? AfxWidgetOf(parent) : nullptr);
    widget->setGeometry(create.x, create.y, create.width, create.height);
    AfxAttachWidget(this, widget, parent);
    qfont = widget->font();
    MeasureControlFont();
    // These defaults come from MeasureControlFont just above: one average character across, one
    // line of text down.
    m.spaceAfter = m.unit;
    dragDistX = m.unit;
    dragDistY = m.textHeight;
    dragStartTimer.setSingleShot(true);
    // Naming the widget as context ends the connection when the widget is destroyed, so a late
    // timeout cannot reach a control that has lost it.
    QObject::connect(&dragStartTimer, &QTimer::timeout, widget, [this] { BeginDrag(); });
    QObject::connect(&scrollTimer, &QTimer::timeout, widget, [this] { AutoScrollTick(); });
    if (disabled)
        widget->setEnabled(false);
    // A control with a parent is shown whatever its style says; the style bit decides only for one
    // without a parent.
    widget->setVisible((create.style & 0x10000000) != 0 || parent != nullptr);
    m.clientWidth = widget->viewport()->width();
    m.clientHeight = widget->viewport()->height();
    SysColorChange();
    UpdateScrollBars();
}

TTreeCtrl::~TTreeCtrl()
{
    // When the window is destroyed first, PostNcDestroy has already set the pointer to null and
    // the widget is left alone.
    if (widget != nullptr)
        widget->control = nullptr;
    // The rows go while the control is still whole, because NodeDeleted needs its handle and
    // callbacks.
    rows.DeleteAll();
    TTreeRows::FreeColumns(columns);
    if (ownsFont)
        platform::DeleteObject(font);
}

TTreeCtrl* TTreeCtrl::From(HWND window)
{
    // The cast also gives null for a handle that belongs to another kind of window.
    return dynamic_cast<TTreeCtrl*>(CWnd::FromHandle(window));
}

QWidget* TTreeCtrl::Viewport() const
{
    return widget ? widget->viewport() : nullptr;
}

COLORREF TTreeCtrl::Colour(TColour which) const
{
    // The order must match TColour, whose values index this table as well as `custom` and
    // `customSet`.
    static const int system[kColours] = {
        COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_WINDOWTEXT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    return customSet[which] ? custom[which] : GetSysColor(system[which]);
}

void TTreeCtrl::SysColorChange()
{
    COLORREF gray = Colour(kGrayText);
    grayTextUsable = gray != Colour(kText) && gray != Colour(kWindow);
    if ((style & NDS_DOTTEDLINES) != 0)
        dotPattern = TTreePainter::DotPattern(Colour(kWindow));
    ClearImages();
    InvalidateAll();
}

COLORREF TTreeCtrl::NearestColour(COLORREF colour, int depth)
{
    // From 24 bits up the colour stays as it is, apart from its top byte, which is cleared. Every
    // other depth but 16 is treated as 5 bits per channel.
    if (depth >= 24)
        return colour & 0xFFFFFF;
    // Fewer bits: 5 per channel, 6 for green at 16 bits; each channel
    // rounded to its nearest level and widened back to 8 bits.
    auto channel = [](std::uint32_t value, int bits) {
        std::uint32_t levels = (1u << bits) - 1;
        // Adding half the divisor rounds to the nearest level. For 128 at 5 bits: (128 * 31 + 127)
        // / 255 is level 16, widened to (16 * 255 + 15) / 31 = 132. At 6 bits the level is 32 and
        // the result 130, so a middle gray at 16 bits becomes 132, 130, 132.
        std::uint32_t level = (value * levels + 127) / 255;
        return (level * 255 + levels / 2) / levels;
    };
    std::uint32_t red = channel(colour & 0xFF, 5);
    std::uint32_t green = channel((colour >> 8) & 0xFF, depth == 16 ? 6 : 5);
    std::uint32_t blue = channel((colour >> 16) & 0xFF, 5);
    return red | (green << 8) | (blue << 16);
}

COLORREF TTreeCtrl::NearestDisplayColour(COLORREF colour) const
{
    QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    // With no screen at all a depth of 32 is assumed, which leaves the colour unchanged.
    return NearestColour(colour, screen != nullptr ? screen->depth() : 32);
}

// --- fonts and measures ---

void TTreeCtrl::MeasureControlFont()
{
    QFontMetrics metrics(qfont);
    // Horizontal scrolling counts in this unit, so it is kept at 1 or more; at 0 a scroll step
    // would move no pixels.
    m.unit = std::max(1, metrics.averageCharWidth());
    // An indent set explicitly survives a change of font; otherwise it follows the new unit.
    if (!indentSet)
        m.indent = 2 * m.unit;
    m.textHeight = metrics.height() + std::max(0, metrics.leading());
    RecomputeRowHeight();
}

void TTreeCtrl::RecomputeRowHeight()
{
    // The tallest of text plus 2, bitmaps and font definitions wins. Text 13 high with nothing
    // taller gives 15, made 16 with dotted lines, and the text then starts (16 - 13) / 2 = 1 pixel
    // down.
    int height = std::max({m.textHeight + 2, m.bitmapHeight, fontRowHeight});
    if ((style & NDS_DOTTEDLINES) != 0 && height % 2 != 0)
        ++height;
    m.rowHeight = height;
    m.textOffset = (height - m.textHeight) / 2;
}

void TTreeCtrl::SetFont(HFONT newFont, bool own)
{
    // Setting the same handle again must not delete it, as it stays in use. Ownership then follows
    // the latest call, and a null font is not owned.
    if (ownsFont && font != newFont)
        platform::DeleteObject(font);
    font = newFont;
    ownsFont = own && newFont != nullptr;
    qfont = newFont ? FontFromRecord(*newFont) : (widget ? widget->font() : QApplication::font());
    MeasureControlFont();
    RemeasureAll();
    // SetHorizontal reports only a real move, so the call after it makes sure the callback hears
    // of position 0 even if the control was already there.
    SetHorizontal(0);
    ReportHorizontal();
    if (rows.focus >= 0)
        ShowRow(rows.focus);
    UpdateScrollBars();
    InvalidateAll();
}

int TTreeCtrl::TextWidth(const char* text, int length, int fontId, bool focus)
{
    QFont used = qfont;
    // Font ids count from 1. Id 0, an id past the table or a definition without a font falls back
    // to the control's font. For the focus row, the focus font replaces the node's own.
    int chosen = focus ? focusFont : fontId;
    if (chosen > 0 && chosen <= static_cast<int>(fonts.size()) && fonts[static_cast<std::size_t>(chosen - 1)].font)
        used = FontFromRecord(*fonts[static_cast<std::size_t>(chosen - 1)].font);
    QFontMetrics metrics(used);
    int widest = 0;
    // The width of a text is that of its widest line. Lines with tabs go through boundingRect,
    // because horizontalAdvance does not expand tabs to their stops.
    for (const QString& line : QString::fromUtf8(text, length).split('\n')) {
        int width = line.contains('\t') ? metrics.boundingRect(QRect(), Qt::TextExpandTabs, line).width()
                                        : metrics.horizontalAdvance(line);
        widest = std::max(widest, width);
    }
    return widest;
}

void TTreeCtrl::MeasureText(TreeNodeTag& node)
{
    // A node without text gives the delay callback the chance to supply it first, if bit 0 of its
    // flags asks for that, so that the new text is what gets measured.
    if (node.text == nullptr && callbacks.delay != nullptr && (callbacks.delayFlags & 1) != 0)
        callbacks.delay(m_hWnd, &node, callbacks.delayFlags, callbacks.delayUser);
    TTreeLayout::Measure(node, *this, focusFont != 0);
}

void TTreeCtrl::Remeasure(TreeNodeTag& node)
{
    // The old width has to be taken first, since MeasureText overwrites the measures it comes
    // from.
    int before = layout.RowWidth(node, rows.Level(node.row));
    MeasureText(node);
    // Only the widest node getting narrower can shrink the content width, and then all rows are
    // searched again. If the widest goes from 300 to 180, another row may now lead; a node growing
    // from 100 to 120 needs only the cheap comparison.
    if (&node == rows.widestNode && layout.RowWidth(node, rows.Level(node.row)) < before)
        layout.RecomputeContentWidth(rows);
    else
        layout.GrowContentWidth(rows, node);
    InvalidateRow(node.row);
    UpdateScrollBars();
}

void TTreeCtrl::RemeasureAll()
{
    m.focusFont = focusFont != 0;
    // This measures directly and not through MeasureText, so the delay callback is not asked for
    // the text of every row.
    for (int r = 0; r < rows.Count(); ++r)
        TTreeLayout::Measure(*rows.Node(r), *this, focusFont != 0);
    layout.RecomputeContentWidth(rows);
}

// --- row services ---

int TTreeCtrl::BitmapValue(const TreeNodeDefTag& def, int space)
{
    // With an owner-draw callback the number is passed through unchecked and need not be an index
    // into the table.
    if (callbacks.ownerDraw != nullptr)
        return def.bitmaps[space];
    if (handleMode) {
        const TreeImageHandle& handle = def.handles[space];
        if (handle.bitmap == nullptr)
            return 0;
        // Bit `space` of the mask tells an icon from a bitmap: space 2 tests the value 4. Only one
        // of the two handles is passed on, and DefinitionForHandle tells the kind by which one is
        // null.
        bool icon = (def.iconMask & (1u << space)) != 0;
        return DefinitionForHandle(icon ? nullptr : handle.bitmap, def.highlight[space], icon ? handle.icon : nullptr);
    }
    int value = def.bitmaps[space];
    // Ids count from 1, and one outside the table becomes 0.
    return value > 0 && value <= static_cast<int>(bitmaps.size()) ? value : 0;
}

int TTreeCtrl::HasMicro(int microId)
{
    // Id 0 passes as well: with three definitions, 0 to 3 are accepted and 4 is refused.
    return microId >= 0 && microId <= static_cast<int>(micros.size());
}

int TTreeCtrl::HasFont(int fontId)
{
    return fontId >= 0 && fontId <= static_cast<int>(fonts.size());
}

void TTreeCtrl::NodeDeleted(TreeNodeTag& node)
{
    if (callbacks.remove != nullptr)
        callbacks.remove(m_hWnd, &node, callbacks.removeUser);
}

int TTreeCtrl::DefinitionForHandle(HBITMAP bitmap, HBITMAP hilight, HICON icon)
{
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const BitmapDefTag& def = bitmaps[i];
        // A handle already in the table gives back its definition, so nodes sharing a picture
        // share one entry. The highlight is not compared; the one stored first stays.
        if ((icon != nullptr && def.icon == icon) || (bitmap != nullptr && def.source[2] == bitmap))
            return static_cast<int>(i) + 1;
    }
    // A full table yields 0, the same value as for a slot without a picture.
    if (bitmaps.size() >= kTreeMaxDefinitions)
        return 0;
    BitmapDefTag def;
    def.kind = icon ? BDK_ICON : BDK_BITMAP;
    def.icon = icon;
    def.source[2] = bitmap;
    def.highlight = hilight;
    // The stored id counts from 0 but the returned one from 1: the first definition holds id 0 and
    // the call returns 1.
    def.id = static_cast<int>(bitmaps.size());
    bitmaps.push_back(def);
    return static_cast<int>(bitmaps.size());
}

void TTreeCtrl::ClearImages()
{
    images.clear();
}

THitContext TTreeCtrl::HitContext() const
{
    THitContext context;
    context.shift = shiftNow;
    context.ctrl = ctrlNow;
    context.addMode = addMode;
    context.ownerDraw = callbacks.ownerDraw != nullptr;
    // The context points at the live tables, so it should be used before they change.
    context.bitmaps = &bitmaps;
    context.micros = &micros;
    context.rootColumns = columns;
    return context;
}

// --- repaint and scrolling ---

void TTreeCtrl::InvalidateRow(int row)
{
    // Rows above the top are not on screen. This also drops -1, so callers can pass an absent
    // focus row or the neighbour above row 0 without a check.
    if (widget == nullptr || row < rows.top || m.rowHeight <= 0)
        return;
    int top = layout.RowTop(row);
    if (top < m.clientHeight)
        widget->viewport()->update(0, top, m.clientWidth, m.rowHeight);
}

void TTreeCtrl::InvalidateFrom(int row)
{
    if (widget == nullptr)
        return;
    // A row above the view counts as the first one shown, so the repaint runs from there to the
    // bottom of the client area.
    int top = std::max(0, layout.RowTop(std::max(row, rows.top)));
    widget->viewport()->update(0, top, m.clientWidth, std::max(0, m.clientHeight - top));
}

void TTreeCtrl::InvalidateAll()
{
    if (widget != nullptr)
        widget->viewport()->update();
}

void TTreeCtrl::UpdateScrollBars()
{
    if (widget == nullptr)
        return;
    // After rows or sizes change the old position may lie past the new end. It is pulled back here
    // without a repaint or a report; the caller repaints, and the top-index callback hears of it
    // at the next Notify or vertical scroll.
    rows.top = std::clamp(rows.top, 0, layout.TopMaximum());
    m.hpos = std::clamp(m.hpos, 0, layout.HorizontalMaximum());
    // Setting a bar's range or value can make Qt call scrollContentsBy, so the flag marks these
    // changes as the control's own and not the user's.
    syncingBars = true;
    auto apply = [&](QScrollBar* bar, bool wanted, int maximum, int value, bool vertical) {
        bool keep = (style & NDS_DISABLEBARS) != 0;
        Qt::ScrollBarPolicy policy = wanted ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        // With NDS_DISABLEBARS a bar with nothing to scroll stays visible but disabled; without
        // that style it is hidden.
        bar->setEnabled(maximum > 0);
        if (keep && wanted)
            policy = Qt::ScrollBarAlwaysOn;
        bar->setRange(0, std::max(0, maximum));
        // The page of 8 units is the same as the one OnHScroll uses.
        bar->setPageStep(vertical ? std::max(1, layout.PageRows()) : 8);
        bar->setValue(value);
        if (vertical)
            widget->setVerticalScrollBarPolicy(policy);
        else
            widget->setHorizontalScrollBarPolicy(policy);
    };
    bool keep = (style & NDS_DISABLEBARS) != 0;
    // A flat list, or a style without this bar, leaves the vertical bar untouched.
    if (!flatList && (style & NDS_NOVSCROLL) == 0)
        apply(widget->verticalScrollBar(), keep || layout.TopMaximum() > 0, layout.TopMaximum(), rows.top, true);
    if ((style & NDS_NOHSCROLL) == 0)
        apply(widget->horizontalScrollBar(), keep || layout.HorizontalMaximum() > 0, layout.HorizontalMaximum(), m.hpos,
            false);
    syncingBars = false;
}

void TTreeCtrl::SyncScrollBars()
{
    if (widget == nullptr)
        return;
    syncingBars = true;
    // Only the values are copied; a move leaves the ranges as UpdateScrollBars set them.
    widget->verticalScrollBar()->setValue(rows.top);
    widget->horizontalScrollBar()->setValue(m.hpos);
    syncingBars = false;
}

void TTreeCtrl::SetTop(int top)
{
    top = std::clamp(top, 0, layout.TopMaximum());
    if (top == rows.top)
        return;
    // Going from top 10 to 12 gives -2, so with rows 16 high the pixels move up by 32 and Qt
    // repaints only the strip that appears. A move of a whole client height or more keeps nothing
    // on screen, so everything is repainted.
    int delta = rows.top - top;
    rows.top = top;
    if (widget != nullptr) {
        if (std::abs(delta) * m.rowHeight < m.clientHeight)
            widget->viewport()->scroll(0, delta * m.rowHeight);
        else
            InvalidateAll();
    }
    SyncScrollBars();
}

void TTreeCtrl::SetHorizontal(int units)
{
    units = std::clamp(units, 0, layout.HorizontalMaximum());
    if (units == m.hpos)
        return;
    // Moving from 0 to 3 units of 6 pixels shifts the picture by -18, which is to the left.
    int delta = (m.hpos - units) * m.unit;
    m.hpos = units;
    if (widget != nullptr)
        widget->viewport()->scroll(delta, 0);
    SyncScrollBars();
    ReportHorizontal();
}

void TTreeCtrl::ReportHorizontal()
{
    if (callbacks.hscroll != nullptr)
        callbacks.hscroll(m_hWnd, m.hpos * m.unit, callbacks.hscrollUser);
}

void TTreeCtrl::ShowRow(int row)
{
    if (row >= 0 && row < rows.Count())
        SetTop(layout.TopToShow(row));
}

void TTreeCtrl::OnVScroll(int request, int position)
{
    // At least one row, so that paging still moves in a window lower than a row.
    int page = std::max(1, layout.PageRows());
    int top = rows.top;
    switch (request) {
    case SB_LINEUP:
        top -= 1;
        break;
    case SB_LINEDOWN:
        top += 1;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_THUMBPOSITION:
        top = position;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = layout.TopMaximum();
        break;
    default:
        // Other requests change nothing and report nothing.
        return;
    }
    SetTop(top);
    // Painting happens at once and not at the next event loop turn, so the new rows are on screen
    // before the callback runs.
    if (widget != nullptr)
        widget->viewport()->repaint();
    if (callbacks.topIndex != nullptr && rows.top != callbacks.lastTopReported) {
        // Stored before the call, so that a notification sent from within the callback does not
        // report the same top again. Notify shares this value, and each change is told once.
        callbacks.lastTopReported = rows.top;
        callbacks.topIndex(m_hWnd, rows.top, callbacks.topIndexUser);
    }
}

void TTreeCtrl::OnHScroll(int request, int position)
{
    int pos = m.hpos;
    switch (request) {
    case SB_LINEUP:
        pos -= 1;
        break;
    case SB_LINEDOWN:
        pos += 1;
        break;
    case SB_PAGEUP:
        pos -= 8;
        break;
    case SB_PAGEDOWN:
        pos += 8;
        break;
    case SB_THUMBPOSITION:
        pos = position;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = layout.HorizontalMaximum();
        break;
    default:
        return;
    }
    SetHorizontal(pos);
}

// --- focus, selection and notifications ---

void TTreeCtrl::SelectRow(int row, bool on)
{
    // A row already in the wanted state causes no repaint.
    if (row < 0 || row >= rows.Count() || rows.IsSelected(row) == on)
        return;
    rows.Select(row, on);
    InvalidateRow(row);
    // An unfocused control frames a selected group: the neighbours' edges change.
    InvalidateRow(row - 1);
    InvalidateRow(row + 1);
}

void TTreeCtrl::FillKeyRecord(unsigned key, bool keyboard)
{
    int row = rows.focus;
    TreeNodeTag* node = rows.Node(row);
    // These events have no mouse position, so the fields that describe a hit element are all set
    // to -1.
    notif.space = notif.bitmapId = notif.definition = notif.column = notif.elementLeft = -1;
    notif.node = node;
    notif.key = key;
    // A keyboard event reports a grayed node, a programmatic one a grayed text. Without a focus
    // node only the keyboard, multiple-selection, modifier and add-mode flags can be set. Ctrl
    // with a key on an open, selected node gives keyboard, opened, selected and Ctrl.
    std::uint32_t flags = keyboard ? NOTIF_KEYBOARD : 0;
    if (node != nullptr) {
        flags |= (node->flags & NODE_OPENED) != 0 ? NOTIF_OPENED : NOTIF_CLOSED;
        if (keyboard && (node->flags & NODE_GRAYED) != 0)
            flags |= NOTIF_NODEGRAYED;
        if (!keyboard && (node->flags & NODE_TEXTGRAYED) != 0)
            flags |= NOTIF_TEXTGRAYED;
        if (rows.IsSelected(row))
            flags |= NOTIF_SELECTED;
    }
    if (rows.SelectionCount() > 1)
        flags |= NOTIF_MULTISEL;
    flags |= (ctrlNow ? NOTIF_CTRL : 0) | (shiftNow ? NOTIF_SHIFT : 0) | (addMode ? NOTIF_ADDMODE : 0);
    notif.flags = flags;
}

void TTreeCtrl::SetFocusRow(int row, bool scroll)
{
    int old = rows.focus;
    // Any row out of range removes the focus, not just -1, and sends no notification.
    if (row < 0 || row >= rows.Count()) {
        rows.focus = -1;
        InvalidateRow(old);
        return;
    }
    rows.focus = row;
    InvalidateRow(old);
    InvalidateRow(row);
    // Scrolling comes before the notification, so the record carries the new top row.
    if (scroll)
        ShowRow(row);
    FillKeyRecord(0, false);
    Notify(0);
}

void TTreeCtrl::Notify(int event, WPARAM drop, LPARAM second)
{
    // A top row changed since the last report is told first, before the event itself.
    if (callbacks.topIndex != nullptr && rows.top != callbacks.lastTopReported) {
        callbacks.lastTopReported = rows.top;
        callbacks.topIndex(m_hWnd, rows.top, callbacks.topIndexUser);
    }
    notif.topIndex = rows.top;
    // Codes lie 10 apart: event 3 gives NDN_SINGLECLICK + 30. For dropped files the two parameters
    // are the caller's own; otherwise they are the window and the record.
    UINT code = NDN_SINGLECLICK + 10 * static_cast<UINT>(event);
    bool files = code == NDN_DROPFILES;
    WPARAM first = files ? drop : reinterpret_cast<WPARAM>(m_hWnd);
    LPARAM record = files ? second : reinterpret_cast<LPARAM>(&notif);
    if (callbacks.notify != nullptr) {
        callbacks.notify(m_hWnd, code, first, record, callbacks.notifyUser);
        return;
    }
    HWND parent = platform::GetParent(m_hWnd);
    // Setting the first message to WM_COMMAND switches all events to that form. The parent then
    // gets the id in the low word and the code in the high word, 190 for event 3, with the window
    // but without the record.
    if (messages[0] == WM_COMMAND) {
        WPARAM command = MAKEWPARAM(static_cast<UINT>(id), 160 + 10 * static_cast<UINT>(event));
        platform::SendMessage(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(m_hWnd));
        return;
    }
    platform::SendMessage(parent, messages[event], first, record);
}

// --- messages sent to the window ---

LRESULT TTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A handler that returns true ends the message here with its own result, even for the cases
    // below.
    if (subclass && subclass(message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_VSCROLL:
        OnVScroll(static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        OnHScroll(static_cast<int>(LOWORD(wParam)), static_cast<int>(HIWORD(wParam)));
        return 0;
    case WM_SETFONT:
        // The font stays the sender's: it is not deleted with the control.
        SetFont(reinterpret_cast<HFONT>(wParam), false);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SYSCOLORCHANGE:
        SysColorChange();
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(lParam);
    case WM_LBUTTONDOWN: {
        // A press handed over by the parent: a right press that may begin a
        // drag is taken as a left one, so the moves that follow start it.
        const QPointF at(static_cast<qint16>(LOWORD(lParam)), static_cast<qint16>(HIWORD(lParam)));
        Qt::KeyboardModifiers modifiers;
        if (wParam & MK_SHIFT)
            modifiers |= Qt::ShiftModifier;
        if (wParam & MK_CONTROL)
            modifiers |= Qt::ControlModifier;
        const QPointF global = widget != nullptr ? QPointF(widget->viewport()->mapToGlobal(at.toPoint())) : at;
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        // The built event takes the same path as a real single press, so focus, selection and drag
        // start behave alike.
        OnPress(&press, false);
        return 0;
    }
    case WM_RBUTTONUP:
        // The right button that pressed as a left one is up: no drag starts.
        EndRightButton();
        return 0;
    case WM_CANCELMODE:
        // A menu or a modal window took the release of a press: what the
        // press began ends, and the parent, which hears of right presses,
        // hears of this too.
        CancelPress();
        CWnd::WindowProc(message, wParam, lParam);
        if (HWND parent = platform::GetParent(m_hWnd))
            platform::SendMessage(parent, WM_CANCELMODE, 0, 0);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Every key is the control's but Esc and Tab, which a dialog keeps for
// cancelling and for moving between its controls.
LRESULT TTreeCtrl::DialogCode(LPARAM lParam) const
{
    const auto* key = reinterpret_cast<const TreeKeyMsgTag*>(lParam);
    // A query without a message is answered as for any other key: the control wants them all.
    if (key != nullptr && key->message == WM_KEYDOWN && (key->wParam == VK_ESCAPE || key->wParam == VK_TAB))
        return 0;
    return DLGC_WANTALLKEYS;
}
