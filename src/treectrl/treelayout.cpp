/*
 * Turns rows and levels into pixel positions and pixel positions back into rows and elements. A
 * row is laid out as indent, bitmap spaces, gap and text; painting extents, hit test and content
 * width all build on the same start positions. Text widths are stored in the nodes by Measure, so
 * a node must be measured before its extent or hit test is right. The scroll position comes from
 * `rows.top` vertically and `m.hpos` horizontally. The scrolling limits at the end work on row
 * counts and the measured content width.
 */
#include "treectrl/treelayout.h"

#include <algorithm>

namespace {

// The right-of-text probe: steps of 20 pixels up to this bound.
constexpr int kProbeStep = 20;
// Ends the search if the text reaches further than this.
constexpr int kProbeLimit = 4096;

// Values are stored plus one: 3 means element 2, 0 means none. A value beyond the table also gives
// null.
const BitmapDefTag* Definition(const std::vector<BitmapDefTag>* table, int value)
{
    if (table == nullptr || value <= 0 || value > static_cast<int>(table->size()))
        return nullptr;
    return &(*table)[static_cast<std::size_t>(value - 1)];
}

}  // namespace

void TTreeLayout::Measure(TreeNodeTag& node, TTextMeasure& measure, bool focusFont)
{
    if (node.text == nullptr) {
        node.textWidth = node.focusTextWidth = 0;
        return;
    }
    node.textWidth = measure.TextWidth(node.text, node.textLength, node.font, false);
    // Without a focus font the second width is 0, so it does not count in the maximum that
    // RowWidth takes.
    node.focusTextWidth = focusFont ? measure.TextWidth(node.text, node.textLength, node.font, true) : 0;
}

int TTreeLayout::FirstLineLevel() const
{
    if ((m.style & NDS_ROOTLINES) != 0 || ((m.style & NDS_ROOTLINES2) != 0 && m.showLines))
        return 0;
    return 1;
}

int TTreeLayout::NodeStart(int level) const
{
    // hpos counts scroll units, not pixels. With level 2, indent 20, hpos 3 and unit 8 the node
    // starts at 40 - 24 = 16, or at 36 if roots are indented.
    return level * m.indent - m.hpos * m.unit + (RootsIndented() ? m.indent : 0);
}

int TTreeLayout::SpacesWidth(const TreeNodeTag& node) const
{
    // The flag bits hold the index of the last used space, and `end` is the distance from the
    // node's start. An index of 4 or more means no spaces.
    std::uint32_t last = node.flags & NODE_LASTSPACE;
    return last < 4 ? m.spaces[last].end : 0;
}

int TTreeLayout::TextStart(const TreeNodeTag& node, int level) const
{
    return NodeStart(level) + SpacesWidth(node) + m.spaceBefore;
}

int TTreeLayout::TextWidth(const TreeNodeTag& node, int row) const
{
    return m.focusFont && row == rows.focus ? node.focusTextWidth : node.textWidth;
}

std::pair<int, int> TTreeLayout::RowExtent(int row) const
{
    const TreeNodeTag& node = *rows.Node(row);
    int level = rows.Level(row);
    int textStart = TextStart(node, level);
    int left = m.hilightTextOnly ? textStart - m.spaceBefore : NodeStart(level);
    return {left, textStart + TextWidth(node, row) + m.spaceAfter};
}

int TTreeLayout::LineX(int level) const
{
    // The middle of the level's indent column: with indent 20 and no scrolling, the first line
    // level lies at 10 and the next at 30.
    return m.indent / 2 - m.hpos * m.unit + (level - FirstLineLevel()) * m.indent;
}

int TTreeLayout::RowWidth(const TreeNodeTag& node, int level) const
{
    // Leaves out the scroll position and takes the wider of both fonts, so the content width does
    // not change when the focus moves.
    return level * m.indent + SpacesWidth(node) + m.spaceBefore + std::max(node.textWidth, node.focusTextWidth) +
           m.spaceAfter + (RootsIndented() ? m.indent : 0);
}

void TTreeLayout::RecomputeContentWidth(TTreeRows& mutableRows)
{
    m.contentWidth = 0;
    // Without a widest node the first row is accepted whatever its width.
    mutableRows.widestNode = nullptr;
    for (int r = 0; r < rows.Count(); ++r)
        GrowContentWidth(mutableRows, *rows.Node(r));
}

void TTreeLayout::GrowContentWidth(TTreeRows& mutableRows, TreeNodeTag& node)
{
    // This can raise the width but not lower it; after the widest row shrinks or goes,
    // RecomputeContentWidth is needed. node.row must be up to date, as the level is read through
    // it.
    int width = RowWidth(node, rows.Level(node.row));
    if (width > m.contentWidth || mutableRows.widestNode == nullptr) {
        m.contentWidth = std::max(width, m.contentWidth);
        mutableRows.widestNode = &node;
    }
}

int TTreeLayout::RowAt(int y) const
{
    if (y < 0 || m.rowHeight <= 0)
        return -1;
    // With row height 20 and top 7, y 45 is row 2 + 7 = 9.
    int row = y / m.rowHeight + rows.top;
    return row < rows.Count() ? row : -1;
}

// --- hit test ---

bool TTreeLayout::HitTest(int x, int y, SelectNotifTag& record, const THitContext& context) const
{
    // The caller must pass a y on an existing row and have a row height above 0; neither is
    // checked here.
    int row = y / m.rowHeight + rows.top;
    TreeNodeTag& node = *rows.Node(row);
    int level = rows.Level(row);
    record.space = record.bitmapId = record.definition = record.column = record.elementLeft = -1;
    record.key = 0;
    record.node = &node;
    std::uint32_t flags = 0;
    bool push = false;
    int x0 = NodeStart(level);
    int spaces = SpacesWidth(node);
    int textStart = x0 + spaces + m.spaceBefore;
    bool grayed = (node.flags & NODE_GRAYED) != 0;
    if (x < x0) {
        flags |= NOTIF_INDENT;
        // A micro sits in the one indent column directly before the node's start.
        if (node.micro != 0 && x >= x0 - m.indent) {
            flags |= NOTIF_MICRO;
            record.definition = node.micro - 1;
            record.elementLeft = x0 - m.indent;
            const BitmapDefTag* def = Definition(context.micros, node.micro);
            push = def != nullptr && (def->kind & BDK_PUSH) != 0 && !grayed && (node.flags & NODE_MICROGRAYED) == 0;
        }
    } else if (x < x0 + spaces) {
        int i = 0;
        // Finds the first space that ends behind x and stops at the last one. With ends at 16 and
        // 32, an x 20 pixels into the spaces gives space 1.
        while (i < 3 && x >= x0 + m.spaces[i].end)
            ++i;
        flags |= NOTIF_SPACE | NOTIF_INSPACES;
        record.space = i;
        record.elementLeft = x0 + m.spaces[i].end - m.spaces[i].width;
        int value = node.bitmaps[i];
        // Owner-draw values are reported as they are, 0 as none, and do not count as push buttons.
        if (context.ownerDraw) {
            record.bitmapId = value != 0 ? value : -1;
        } else if (const BitmapDefTag* def = Definition(context.bitmaps, value)) {
            record.bitmapId = def->id;
            record.definition = value - 1;
            push = (def->kind & BDK_PUSH) != 0 && (node.grayBitmaps & (1u << i)) == 0 && !grayed;
        }
    } else if (x > textStart + TextWidth(node, row) + m.spaceAfter) {
        flags |= NOTIF_RIGHTOFTEXT;
    } else {
        flags |= NOTIF_TEXT;
        record.elementLeft = textStart;
        const ColumnDefTag* layout = node.parent ? node.parent->columns : context.rootColumns;
        if ((node.flags & NODE_COLUMNS) != 0 && layout != nullptr) {
            int column = 0;
            // Edges count from the text start, and an x on an edge belongs to the next column.
            // With edges 50 and 120, offset 50 is column 1 and offset 130 is column 2, equal to
            // the count.
            while (column < layout->count && textStart + layout->rightEdges[column] <= x)
                ++column;
            record.column = column;
            flags |= NOTIF_COLUMN;
        }
    }
    flags |= (node.flags & NODE_OPENED) != 0 ? NOTIF_OPENED : NOTIF_CLOSED;
    if (grayed)
        flags |= NOTIF_NODEGRAYED;
    if ((node.flags & NODE_TEXTGRAYED) != 0)
        flags |= NOTIF_TEXTGRAYED;
    if (rows.IsSelected(row))
        flags |= NOTIF_SELECTED;
    if (rows.SelectionCount() > 1)
        flags |= NOTIF_MULTISEL;
    flags |=
        (context.ctrl ? NOTIF_CTRL : 0) | (context.shift ? NOTIF_SHIFT : 0) | (context.addMode ? NOTIF_ADDMODE : 0);
    record.flags = flags;
    record.topIndex = rows.top;
    return push;
}

// --- inspector position ---

int TTreeLayout::InspectorPos(POINT& point, const std::function<void(int)>& show) const
{
    int focus = rows.focus;
    if (focus < 0 || m.rowHeight <= 0)
        return 0;
    auto outside = [&] { return focus < rows.top || focus > rows.top + m.clientHeight / m.rowHeight; };
    // `show` may fail to bring the row into view, so the position is tested again before it is
    // used.
    if (outside()) {
        show(focus);
        if (outside())
            return 0;
    }
    int y = RowTop(focus);
    SelectNotifTag record;
    THitContext context;
    auto rightOfText = [&](int x) {
        HitTest(x, y, record, context);
        return (record.flags & NOTIF_RIGHTOFTEXT) != 0;
    };
    int x = kProbeStep;
    bool found = false;
    // Goes right in coarse steps, then back pixel by pixel. If the text area ends at 133, the
    // probe stops at 140 and returns to 134, giving point.x 138 unless the window is narrower.
    for (; x < kProbeLimit && !found; x += found ? 0 : kProbeStep)
        found = rightOfText(x);
    while (found && x > 0 && rightOfText(x - 1))
        --x;
    point.x = std::min(x + 4, m.clientWidth);
    point.y = y;
    return 1;
}

// --- scrolling limits ---

int TTreeLayout::FullRows() const
{
    return m.rowHeight > 0 ? m.clientHeight / m.rowHeight : 0;
}

int TTreeLayout::TopMaximum() const
{
    // Counts at least one row per page, so the last row can still be the top one in a very low
    // window.
    return std::max(0, rows.Count() - std::max(1, FullRows()));
}

int TTreeLayout::HorizontalMaximum() const
{
    int over = std::max(0, m.contentWidth - m.clientWidth);
    // Rounds up so the last pixels can be reached: 50 pixels too many at unit 8 need 7 steps.
    return m.unit > 0 ? (over + m.unit - 1) / m.unit : 0;
}

int TTreeLayout::PageRows() const
{
    // One row stays in view as overlap. The result can be 0 or -1, which callers must handle.
    return FullRows() - 1;
}

int TTreeLayout::TopToShow(int row) const
{
    int top = rows.top;
    int visible = m.rowHeight > 0 ? (m.clientHeight + m.rowHeight - 1) / m.rowHeight : 0;
    if (row < top || row >= top + visible)
        return std::min(row, TopMaximum());
    int lastFull = top + FullRows() - 1;
    int hidden = rows.SubtreeEnd(row) - 1 - lastFull;
    // Scrolls until the subtree is visible, but never past its own row. With top 10, 10 full rows,
    // row 17 and a subtree ending at row 23, 4 rows are hidden and the top becomes 14.
    if (hidden > 0)
        top += std::min(hidden, row - top);
    return top;
}

std::pair<int, int> TTreeLayout::RowsToPaint(int updateTop, int updateBottom) const
{
    if (m.rowHeight <= 0)
        return {0, 0};
    // One row more on top, and an exclusive end clipped to the row count. With height 20, top 5
    // and an update from 40 to 100, rows 6 to 10 are painted.
    int first = std::max(0, updateTop / m.rowHeight + rows.top - 1);
    int end = std::min(rows.Count(), rows.top + updateBottom / m.rowHeight + 1);
    return {first, end};
}
