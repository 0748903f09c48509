// Painting of the tree control: only the rows of the update region, with one
// painter for the whole paint; lines first, then each row in its look
// (plain, selected, focused, or framed in an unfocused control).
#include "treectrl/treepaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "treectrl/treewidget.h"
#include "ui/qt/dcqt.h"
#include "ui/qt/gdiqt.h"

namespace {

QColor Q(COLORREF colour)
{
    return QColorFromRef(colour);
}

}  // namespace

TTreePainter::TTreePainter(TTreeCtrl& control, QPainter& painter) : c(control), p(painter) {}

// Works top to bottom in three layers: the window colour over the whole update area, then each
// row's lines, then its contents. Unselected rows paint no background of their own, so they rely
// on the first fill.
void TTreePainter::Paint(const QRect& update)
{
    p.fillRect(update, Q(c.Colour(TTreeCtrl::kWindow)));
    // A QRect's bottom() is its last pixel, while the layout takes an exclusive end, hence the +
    // 1: an update 36 pixels high from 0 has bottom() 35 and passes 36.
    auto [first, end] = c.layout.RowsToPaint(update.top(), update.bottom() + 1);
    p.setFont(c.qfont);
    for (int row = first; row < end; ++row) {
        int y = c.layout.RowTop(row);
        // Lines go first, so a selection fill or a bitmap that overlaps them ends up on top.
        if (c.m.showLines && !c.flatList)
            Lines(row, y);
        Row(row, y);
    }
}

// --- lines ---

QBrush TTreePainter::LineBrush(int level) const
{
    // The dot pattern wins over the disabled gray, and that over the level colours. By default Qt
    // anchors brush tiles to the painter's origin and not to each rectangle, so dotted pieces of
    // adjoining rows stay in step whatever the row height.
    if (!c.dotPattern.isNull())
        return QBrush(c.dotPattern);
    if (c.disabled)
        return QBrush(Q(c.Colour(TTreeCtrl::kGrayText)));
    // Three colours repeat by level, so level 4 uses entry 1. One equal to the window colour would
    // vanish; it becomes black on white and white on any other window.
    COLORREF colour = c.lineColours[level % 3];
    COLORREF window = c.Colour(TTreeCtrl::kWindow);
    if (colour == window)
        colour = window == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
    return QBrush(Q(colour));
}

QImage TTreePainter::DotPattern(COLORREF window)
{
    // Pixel (0, 7), the first one a bitmap stores, is a background pixel.
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : Q(window).rgb());
    return pattern;
}

// Bit k of the row's line mask decides level k: set, the line crosses the row; clear at the row's
// own level, it stops at the middle; clear at an outer level, nothing is drawn. With rows of 18
// pixels and y = 36, a crossing line fills 36 to 53, an ending one 36 to 44, with the horizontal
// stub at 45. Levels stay below 32, so the mask has a bit for each.
void TTreePainter::Lines(int row, int y)
{
    const TreeRowTag& r = c.rows.Row(row);
    int level = RowLevel(r);
    int rh = c.m.rowHeight;
    int mid = y + rh / 2;
    // A single root has no sibling to be joined to, so at level 0 it gets the horizontal stub
    // alone.
    bool vertical = level > 0 || c.rows.RootCount() > 1;
    for (int k = c.layout.FirstLineLevel(); k <= level; ++k) {
        QBrush colour = LineBrush(k);
        int x = c.layout.LineX(k);
        bool through = (r.lineMask & (1u << k)) != 0;
        if (through && vertical) {
            // Nothing lies above the first row, so its line starts at the middle.
            int from = row == 0 ? mid : y;
            p.fillRect(x, from, 1, y + rh - from, colour);
        } else if (!through && k == level && vertical) {
            if (row == 0)
                p.fillRect(x, mid, 1, rh, colour);
            else
                p.fillRect(x, y, 1, mid - y, colour);
        }
        if (k == level)
            p.fillRect(x, mid, c.m.indent / 2, 1, colour);
    }
}

// --- rows ---

bool TTreePainter::LooksSelected(int row) const
{
    // Frame asks about the rows before and after its own, so -1 and the row count both arrive here
    // and must count as unselected.
    if (row < 0 || row >= c.rows.Count())
        return false;
    std::uint32_t state = c.rows.Row(row).state;
    if ((state & ROW_DROPTARGET) != 0)
        return true;
    // A marked row follows the anchor's state even when its own selected bit says otherwise; a
    // drop target has already won over both.
    if ((state & ROW_MARKED) != 0)
        return c.rows.anchorSelected;
    return (state & ROW_SELECTED) != 0;
}

void TTreePainter::Row(int row, int y)
{
    bool selected = LooksSelected(row);
    // Without the input focus, the focus row is drawn like any other row unless it also looks
    // selected.
    bool focusRow = row == c.rows.focus && c.hasFocus;
    if (selected || focusRow) {
        Selection(row, y, selected);
        return;
    }
    const TreeNodeTag& node = *c.rows.Node(row);
    QColor text = (node.flags & NODE_OWNCOLOUR) != 0 ? Q(node.textColour) : Q(c.Colour(TTreeCtrl::kText));
    Contents(row, y, text, false);
}

void TTreePainter::Selection(int row, int y, bool selected)
{
    auto [left, right] = c.layout.RowExtent(row);
    int rh = c.m.rowHeight;
    const TreeNodeTag& node = *c.rows.Node(row);
    QColor normal = (node.flags & NODE_OWNCOLOUR) != 0 ? Q(node.textColour) : Q(c.Colour(TTreeCtrl::kText));
    // The strip is cleared before the fill, so the highlight can still cover the part inside the
    // row's extent.
    ClearFocusFontStrip(row, y);
    if (c.hasFocus) {
        p.fillRect(left, y, right - left, rh, Q(c.Colour(selected ? TTreeCtrl::kHilight : TTreeCtrl::kWindow)));
        Contents(row, y, selected ? Q(c.Colour(TTreeCtrl::kHilightText)) : normal, selected);
        if (row == c.rows.focus) {
            int textStart = c.layout.TextStart(node, c.rows.Level(row));
            // In text-only mode the focus rectangle leaves out the bitmaps, though the fill above
            // uses the extent as the layout gives it.
            int from = c.m.hilightTextOnly ? textStart : left;
            QPen pen(selected ? Q(c.Colour(TTreeCtrl::kHilightText)) : normal, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // An outline drawn with a one-pixel pen covers one pixel more than its width and
            // height, so both are reduced by 1: from 10 to an exclusive right of 50, the width 39
            // touches pixels 10 to 49.
            p.drawRect(from, y, right - from - 1, rh - 1);
        }
        return;
    }
    p.fillRect(left, y, right - left, rh, Q(c.Colour(TTreeCtrl::kWindow)));
    // Passing false keeps the highlight bitmaps out: in an unfocused control a selected row has
    // window colour behind it and only a frame around it.
    Contents(row, y, normal, false);
    if (selected)
        Frame(row, y, left, right);
}

// The focus font may be wider or narrower than the node's own: the part of
// the row between the two text ends shows the window until the text covers it.
void TTreePainter::ClearFocusFontStrip(int row, int y)
{
    if (c.focusFont == 0)
        return;
    const TreeNodeTag& node = *c.rows.Node(row);
    int textStart = c.layout.TextStart(node, c.rows.Level(row));
    // With the text at 40 and widths of 60 and 72, the strip is 100 to 111, whichever of the two
    // fonts is the wider.
    int normalEnd = textStart + node.textWidth, focusEnd = textStart + node.focusTextWidth;
    p.fillRect(std::min(normalEnd, focusEnd), y, std::abs(focusEnd - normalEnd), c.m.rowHeight,
        Q(c.Colour(TTreeCtrl::kWindow)));
}

// A one-pixel frame; edges shared with a selected neighbour are left out, so
// a group of selected rows shows one outline.
void TTreePainter::Frame(int row, int y, int left, int right)
{
    QColor hilight = Q(c.Colour(TTreeCtrl::kHilight));
    QColor window = Q(c.Colour(TTreeCtrl::kWindow));
    int rh = c.m.rowHeight;
    p.fillRect(left, y, 1, rh, hilight);
    p.fillRect(right - 1, y, 1, rh, hilight);
    // Draws one horizontal edge, leaving open the stretch shared with a selected neighbour. For a
    // row from 20 to 100 and a neighbour from 40 to 80, it draws 20 to 39 and 80 to 99. Clearing
    // covers 41 to 78 only, which spares a pixel at each end for the vertical sides.
    auto edge = [&](int edgeY, int neighbour, bool clearOverlap) {
        if (!LooksSelected(neighbour)) {
            p.fillRect(left, edgeY, right - left, 1, hilight);
            return;
        }
        // Reached only for a neighbour that looks selected, hence an existing row, so its extent
        // can be asked for.
        auto [nLeft, nRight] = c.layout.RowExtent(neighbour);
        int overlapLeft = std::max(left, nLeft), overlapRight = std::min(right, nRight);
        if (overlapLeft < overlapRight) {
            if (clearOverlap)
                p.fillRect(overlapLeft + 1, edgeY, overlapRight - overlapLeft - 2, 1, window);
            p.fillRect(left, edgeY, overlapLeft - left, 1, hilight);
            p.fillRect(overlapRight, edgeY, right - overlapRight, 1, hilight);
        } else {
            p.fillRect(left, edgeY, right - left, 1, hilight);
        }
    };
    edge(y, row - 1, false);
    edge(y + rh - 1, row + 1, true);
}

// --- node contents ---

const QImage& TTreePainter::Image(const void* handle, bool icon, bool transparent)
{
    // A screen of twice the density draws the bitmap's picture of twice the
    // size where it has one.
    bool dense = p.device() != nullptr && p.device()->devicePixelRatio() > 1;
    // One handle can be converted in several ways, so density, icon and transparency are part of
    // the key beside the address. The cache belongs to the control and outlasts this painter.
    auto key = std::make_pair(handle, (dense ? 4 : 0) | (icon ? 2 : 0) | (transparent ? 1 : 0));
    auto found = c.images.find(key);
    if (found != c.images.end())
        return found->second;
    QImage image;
    if (icon) {
        image = ImageFromIcon(*static_cast<const TIcon*>(handle));
    } else {
        const auto& bitmap = *static_cast<const TBitmap*>(handle);
        image = ImageFromBitmap(bitmap, transparent ? platform::BackgroundIndex(bitmap) : -1, dense ? 2 : 1);
    }
    return c.images.emplace(key, std::move(image)).first->second;
}

void TTreePainter::Picture(const BitmapDefTag& def, const TLook& look, const QRect& box, bool centre)
{
    const void* handle = nullptr;
    bool icon = false;
    if ((def.kind & BDK_ICON) != 0) {
        handle = look.gray && def.grayIcon ? def.grayIcon : def.icon;
        icon = true;
    } else if ((def.kind & BDK_PUSH) != 0) {
        // Gray comes before pressed, and a missing gray or pressed picture falls back to the
        // released one.
        if (look.gray && def.pushGray)
            handle = def.pushGray;
        else
            handle = look.pressed && def.pushPressed ? def.pushPressed : def.pushReleased;
    } else {
        // Sources come in pairs, opened at 0 and 1, closed at 2 and 3, the gray one second. A
        // definition with a single bitmap has it at 2, so an opened node with an empty source 0
        // uses the closed pair. A missing gray picture falls back to the normal one of its pair.
        int base = look.opened && def.source[0] ? 0 : 2;
        handle = look.gray && def.source[base + 1] ? def.source[base + 1] : def.source[base];
        if (look.hilight && def.highlight != nullptr && !look.gray)
            handle = def.highlight;
    }
    if (handle == nullptr)
        return;
    const QImage& image = Image(handle, icon, (def.kind & BDK_TRANSPARENT) != 0);
    // Sizes are in logical pixels, and a picture too large for its box is cropped at the right and
    // bottom, not scaled. A 32 x 32 image of ratio 2 measures 16 x 16; in a box 12 wide, 24 of its
    // own pixels are drawn across.
    QSize size = image.deviceIndependentSize().toSize();
    int w = std::min(size.width(), box.width());
    int h = std::min(size.height(), box.height());
    // The + 1 puts an odd spare pixel on the left: 13 in a box of 16 leaves 2 before and 1 after.
    int x = centre ? box.left() + (box.width() - w + 1) / 2 : box.left();
    int y = box.top() + (box.height() - h) / 2;
    qreal scale = image.devicePixelRatio();
    p.drawImage(QRectF(x, y, w, h), image, QRectF(0, 0, w * scale, h * scale));
}

void TTreePainter::Contents(int row, int y, const QColor& textColour, bool selected)
{
    TreeNodeTag& node = *c.rows.Node(row);
    int level = c.rows.Level(row);
    int x0 = c.layout.NodeStart(level);
    int rh = c.m.rowHeight;
    bool opened = (node.flags & NODE_OPENED) != 0;
    bool grayed = (node.flags & NODE_GRAYED) != 0 || c.disabled;
    // Micro-bitmap numbers count from 1; 0 or a number past the table draws nothing.
    if (node.micro > 0 && node.micro <= static_cast<int>(c.micros.size())) {
        TLook look;
        look.opened = opened;
        look.gray = grayed || (node.flags & NODE_MICROGRAYED) != 0;
        // A negative push space stands for the micro-bitmap slot; Spaces compares the same field
        // with its space index.
        look.pressed = c.pushDrawnPressed && row == c.pushRow && c.pushSpace < 0;
        QRect slot(x0 - c.m.indent, y, c.m.indent, rh);
        Picture(c.micros[static_cast<std::size_t>(node.micro - 1)], look, slot, true);
    }
    Spaces(node, row, x0, y, grayed, selected);
    // The callback gets the node itself and may supply the text during the paint, so the pointer
    // is tested again afterwards. The text start is taken only then.
    if (node.text == nullptr && c.callbacks.delay != nullptr && (c.callbacks.delayFlags & 1) != 0)
        c.callbacks.delay(c.m_hWnd, &node, c.callbacks.delayFlags, c.callbacks.delayUser);
    if (node.text == nullptr)
        return;
    int x = c.layout.TextStart(node, level);
    if (!grayed && (node.flags & NODE_TEXTGRAYED) == 0)
        Text(node, row, x, y, textColour);
    else if (c.grayTextUsable)
        Text(node, row, x, y, Q(c.Colour(TTreeCtrl::kGrayText)));
    else
        GrayedText(node, row, x, y);
}

void TTreePainter::Spaces(TreeNodeTag& node, int row, int x0, int y, bool grayed, bool selected)
{
    std::uint32_t last = node.flags & NODE_LASTSPACE;
    // NODE_NOSPACE, 0xFF, also ends here, so a node without spaces draws none.
    if (last > 3)
        return;
    int rh = c.m.rowHeight;
    for (std::uint32_t i = 0; i <= last; ++i) {
        const TBitmapSpace& space = c.m.spaces[i];
        int value = node.bitmaps[i];
        if (value == 0 || space.width <= 0)
            continue;
        // `end` is a running total, so subtracting the width gives the space's left side: widths
        // 16 and 20 have ends 16 and 36, and the second space starts at x0 + 16.
        int left = x0 + space.end - space.width;
        QRect box(left, y + (rh - space.height) / 2, space.width, space.height);
        // With an owner-draw callback the value is passed on as it is and never looked up in the
        // bitmap table, so the range check comes after this branch. A nonzero result ends the
        // spaces, but Contents still draws the text.
        if (c.callbacks.ownerDraw != nullptr) {
            TreeRectTag rect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
            CPainterDC dc(p, p.viewport());
            if (c.callbacks.ownerDraw(c.m_hWnd, &dc, nullptr, &node, static_cast<int>(i), &rect, value, rh, 0,
                    c.callbacks.ownerDrawUser) != 0)
                return;
            continue;
        }
        if (value > static_cast<int>(c.bitmaps.size()))
            continue;
        TLook look;
        look.opened = (node.flags & NODE_OPENED) != 0;
        look.gray = grayed || (node.grayBitmaps & (1u << i)) != 0;
        look.hilight = selected && !c.m.hilightTextOnly;
        look.pressed = c.pushDrawnPressed && row == c.pushRow && c.pushSpace == static_cast<int>(i);
        Picture(c.bitmaps[static_cast<std::size_t>(value - 1)], look, box, space.centre != 0);
    }
}

QFont TTreePainter::NodeFont(const TreeNodeTag& node, int row) const
{
    // The focus font goes with the focus row even while the control lacks the input focus. A font
    // number outside the table, or an entry without a font, gives the control's font.
    int chosen = c.focusFont != 0 && row == c.rows.focus ? c.focusFont : node.font;
    if (chosen > 0 && chosen <= static_cast<int>(c.fonts.size()) && c.fonts[static_cast<std::size_t>(chosen - 1)].font)
        return FontFromRecord(*c.fonts[static_cast<std::size_t>(chosen - 1)].font);
    return c.qfont;
}

void TTreePainter::Text(const TreeNodeTag& node, int row, int x, int y, const QColor& colour)
{
    TextOut(p, node, row, x, y, colour, Q(c.Colour(TTreeCtrl::kGrayText)));
}

// Grayed text where no gray colour stands out: white on a row that shows the
// highlight, black elsewhere, thinned.
void TTreePainter::GrayedText(const TreeNodeTag& node, int row, int x, int y)
{
    std::uint32_t state = c.rows.Row(row).state;
    bool onHilight =
        (c.hasFocus && (state & ROW_SELECTED) != 0) || ((state & ROW_MARKED) != 0 && c.rows.anchorSelected);
    QColor brush = onHilight ? QColor(Qt::white) : QColor(Qt::black);
    // The width is at least 1 because GrayString makes an image of this size, and Qt cannot paint
    // on an empty one.
    QRect box(0, y, std::max(1, c.m.clientWidth), c.m.rowHeight);
    // The same colour goes in for normal and grayed columns, since the thinning already grays the
    // whole text.
    GrayString(p, box, brush, [&](QPainter& out) { TextOut(out, node, row, x, y, brush, brush); });
}

void TTreePainter::GrayString(
    QPainter& out, const QRect& box, const QColor& brush, const std::function<void(QPainter&)>& draw)
{
    // The text is drawn on a transparent image of its own, so that thinning it cannot touch the
    // row's background.
    QImage text(box.size(), QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    {
        QPainter q(&text);
        // A new painter starts with a default font; the shift below lets `draw` keep using the
        // coordinates of `out`.
        q.setFont(out.font());
        q.translate(-box.left(), -box.top());
        draw(q);
        q.resetTransform();
        // DestinationIn keeps the text's pixels only where the pattern is opaque. The origin
        // follows the box's parity, so a box starting at 19 has the pattern in the same phase on
        // screen as one starting at 18.
        q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        q.setBrushOrigin(box.left() % 2, box.top() % 2);
        q.fillRect(text.rect(), QBrush(brush, Qt::Dense4Pattern));
    }
    out.drawImage(box.topLeft(), text);
}

void TTreePainter::TextOut(
    QPainter& out, const TreeNodeTag& node, int row, int x, int y, const QColor& colour, const QColor& grayColour)
{
    QFont font = NodeFont(node, row);
    QFont before = out.font();
    bool ownFont = font != c.qfont;
    out.setFont(font);
    out.setPen(colour);
    QFontMetrics metrics(font);
    int height = metrics.height();
    // Text in a font other than the control's is centred by its own height: 14 in a row of 18
    // starts 2 pixels down. The control's font uses the offset from the metrics.
    int top = ownFont ? y + (c.m.rowHeight - height) / 2 : y + c.m.textOffset;
    QString text = QString::fromUtf8(node.text, node.textLength);
    // Siblings share the column layout kept by their parent; roots use the control's. A node
    // flagged for columns without such a layout is drawn by one of the branches below.
    const ColumnDefTag* layout = node.parent ? node.parent->columns : c.columns;
    if ((node.flags & NODE_COLUMNS) != 0 && layout != nullptr)
        Columns(out, node, *layout, text, x, top, height, colour, grayColour);
    else if ((node.flags & NODE_MULTILINE) != 0)
        Lines(out, text, x, y, height);
    else if ((node.flags & NODE_HASTAB) != 0)
        out.drawText(QRect(x, top, 1 << 15, height), Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop, text);
    else
        out.drawText(QPoint(x, top + metrics.ascent()), text);
    out.setFont(before);
}

void TTreePainter::Lines(QPainter& out, const QString& text, int x, int y, int height)
{
    QStringList lines = text.split('\n');
    int block = height * static_cast<int>(lines.size());
    // A block that fills or exceeds the row starts one pixel down, so what does not fit is lost at
    // the bottom and the first line stays visible.
    int top = block >= c.m.rowHeight ? y + 1 : y + (c.m.rowHeight - block) / 2;
    for (const QString& line : lines) {
        out.drawText(QRect(x, top, 1 << 15, height), Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop, line);
        top += height;
    }
}

void TTreePainter::Columns(QPainter& out, const TreeNodeTag& node, const ColumnDefTag& layout, const QString& text,
    int x, int top, int height, const QColor& colour, const QColor& grayColour)
{
    QStringList pieces = text.split(QChar(layout.separator));
    for (int i = 0; i < layout.count && i < pieces.size(); ++i) {
        int left = i == 0 ? x : x + layout.rightEdges[i - 1];
        // Equal edges make a column of no width. Its piece is used up undrawn, so later pieces
        // keep their columns.
        if (i > 0 && layout.rightEdges[i] == layout.rightEdges[i - 1])
            continue;
        // Edges count from the text start. With x = 20, edges 100 and 180 and a gap of 4, the
        // second column runs from 120 to 195.
        int right = x + layout.rightEdges[i] - layout.gap - 1;
        // The right-align bit wins when the centre bit is set too.
        int align = (layout.alignMask & (1u << i)) != 0          ? Qt::AlignRight
                    : (layout.alignMask & (1u << (16 + i))) != 0 ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
        out.setPen((node.grayColumns & (1u << i)) != 0 ? grayColour : colour);
        QRect box(left, top, std::max(0, right - left), height);
        // Saving and restoring confines the clip to this column; otherwise it would cut off the
        // next one.
        out.save();
        out.setClipRect(box);
        out.drawText(box, align | Qt::AlignTop | Qt::TextSingleLine, pieces[static_cast<int>(i)]);
        out.restore();
    }
    if (pieces.size() > layout.count) {
        // The last column may have left the gray pen set. Pieces beyond the layout are joined
        // again with their separators and run on to the client's right edge.
        out.setPen(colour);
        QString rest = pieces.mid(layout.count).join(QChar(layout.separator));
        int left = x + layout.rightEdges[layout.count - 1];
        out.drawText(QRect(left, top, std::max(0, c.m.clientWidth - left), height), Qt::AlignLeft | Qt::AlignTop, rest);
    }
}
