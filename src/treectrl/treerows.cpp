/*
 * Keeps the open rows of a tree, or the items of a flat list, in one vector in display order, with
 * no child lists: a row's descendants are the deeper-level rows that directly follow it.
 * Insertions check their arguments, work out a place and meet in InsertRun. Partial deletions meet
 * in DeleteRows, while DeleteAll empties everything at once. After each change the nodes' row
 * numbers, the sibling bits, the line masks and the stored indexes must agree again, because
 * lookups, navigation and selection rely on them.
 */
#include "treectrl/treerows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The level must stay below 32, since a wider shift of a 32-bit value is undefined.
// LevelBit(level) - 1 gives the bits of all shallower levels: for level 3 that is 0b111.
constexpr std::uint32_t LevelBit(int level)
{
    return std::uint32_t{1} << level;
}

// The length of a text argument: a negative length (high bit set) marks the
// caller's buffer; the length never runs past the text's terminator.
int TextLength(const char* text, int length)
{
    if (text == nullptr || length == 0)
        return 0;
    // Clearing the high bit turns 0x80000005 into a bound of 5, and -1 into 0x7FFFFFFF, which in
    // effect means up to the terminator. With strnlen the text needs no terminator if it fills the
    // bound.
    auto bound = static_cast<std::size_t>(length < 0 ? (length & 0x7FFFFFFF) : length);
    return static_cast<int>(strnlen(text, bound));
}

}  // namespace

// A null argument selects the built-in `headless` object, so `services` is never null and its
// calls need no check.
TTreeRows::TTreeRows(bool flatList, TTreeRowServices* s) : services(s ? s : &headless), flat(flatList) {}

// Frees the nodes without calling NodeDeleted. An owner that needs the callback must run DeleteAll
// first.
TTreeRows::~TTreeRows()
{
    for (TreeRowTag& row : rows)
        FreeNode(row.node);
}

void TTreeRows::SetServices(TTreeRowServices* s)
{
    services = s ? s : &headless;
}

// Gives null for an index out of range, unlike Row, which doesn't check.
TreeNodeTag* TTreeRows::Node(int index) const
{
    return index >= 0 && index < Count() ? Row(index).node : nullptr;
}

int TTreeRows::SubtreeEnd(int index) const
{
    int level = Level(index);
    // With levels 0 1 2 1 0, the subtree of row 0 ends at 4 and that of row 1 at 3. A row without
    // descendants gives index + 1.
    int end = index + 1;
    while (end < Count() && Level(end) > level)
        ++end;
    return end;
}

int TTreeRows::Blocks() const
{
    // Rounds up: with 512 rows to a block, 0 rows take 0 blocks, 512 take 1 and 513 take 2.
    return (Count() + kTreeRowsPerBlock - 1) / kTreeRowsPerBlock;
}

bool TTreeRows::Contains(const TreeNodeTag* node) const
{
    // Reads node->row, so the pointer must still lead to a live node. Comparing the row's node
    // with the argument turns away a node that belongs to another control but has a row number in
    // range here.
    return node != nullptr && node->row >= 0 && node->row < Count() && Row(node->row).node == node;
}

// --- text and columns of a node ---

void TTreeRows::FreeText(TreeNodeTag& node)
{
    // A caller's buffer is only forgotten here; text is freed only when the node owns it.
    if ((node.flags & NODE_OWNTEXT) != 0)
        std::free(node.text);
    node.text = nullptr;
    node.textLength = 0;
    node.flags &= ~(NODE_OWNTEXT | NODE_HASTAB | NODE_MULTILINE);
}

bool TTreeRows::SetText(TreeNodeTag& node, const char* text, int length, bool callerBuffer)
{
    // The old text goes first, so `text` must not point into the node's own copy, and a failed
    // allocation leaves the node without text.
    FreeText(node);
    callerBuffer = callerBuffer || length < 0;
    int size = TextLength(text, length);
    // Empty or null text counts as success and leaves node.text null, so readers must be ready for
    // a null pointer.
    if (size == 0)
        return true;
    if (callerBuffer) {
        node.text = const_cast<char*>(text);
    } else {
        auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
        if (copy == nullptr)
            return false;
        std::memcpy(copy, text, static_cast<std::size_t>(size));
        copy[size] = '\0';
        node.text = copy;
        node.flags |= NODE_OWNTEXT;
    }
    // A caller's buffer may run on past this length, so the node's text must be read by textLength
    // and not up to a terminator. The searches below are bounded in the same way.
    node.textLength = size;
    if (std::memchr(node.text, '\t', static_cast<std::size_t>(size)) != nullptr)
        node.flags |= NODE_HASTAB;
    if (std::memchr(node.text, '\n', static_cast<std::size_t>(size)) != nullptr)
        node.flags |= NODE_MULTILINE;
    return true;
}

void TTreeRows::FreeColumns(ColumnDefTag*& layout)
{
    // The layout owns its edge array, so the array must go before the struct that points to it.
    if (layout != nullptr)
        delete[] layout->rightEdges;
    delete layout;
    layout = nullptr;
}

ColumnDefTag* TTreeRows::MakeColumns(int count, int separator, const int* edges, int gap, DWORD reserved)
{
    if (count < 1 || count > kTreeMaxColumns || edges == nullptr)
        return nullptr;
    // Right edges may repeat but not fall: {50, 50, 120} passes, {50, 40} is refused.
    for (int i = 1; i < count; ++i)
        if (edges[i] < edges[i - 1])
            return nullptr;
    auto* layout = new (std::nothrow) ColumnDefTag;
    int* copy = new (std::nothrow) int[static_cast<std::size_t>(count)];
    // Either allocation may have failed alone. Deleting a null pointer does nothing, so one path
    // cleans up both cases.
    if (layout == nullptr || copy == nullptr) {
        delete layout;
        delete[] copy;
        return nullptr;
    }
    std::memcpy(copy, edges, sizeof(int) * static_cast<std::size_t>(count));
    *layout = ColumnDefTag{count, separator, copy, gap, 0, reserved};
    return layout;
}

// Frees the node with whatever it owns, but leaves the row, `widestNode` and the insertion cache
// alone; the callers must see that none of them is used afterwards.
void TTreeRows::FreeNode(TreeNodeTag* node)
{
    if (node == nullptr)
        return;
    FreeText(*node);
    FreeColumns(node->columns);
    if ((node->flags & NODE_OWNUSERDATA) != 0)
        std::free(node->userData);
    delete node;
}

// --- insertion ---

int TTreeRows::CheckInsertion(int count, const TreeNodeDefTag* defs) const
{
    if (defs == nullptr || count <= 0)
        return NDE_BADARG;
    // A run that doesn't fit is refused whole, before any row is touched. Reaching exactly
    // kTreeMaxRows is allowed.
    if (Count() + count > kTreeMaxRows)
        return NDE_TOOMANYROWS;
    return 0;
}

TTreeRows::TPlace TTreeRows::ChildPlace(TreeNodeTag* parent)
{
    // Repeated appends under one parent take this path and skip the subtree scan. A null
    // `cacheParent` is a valid key that stands for the roots, so only a negative `cacheRow` means
    // the cache is empty.
    if (cacheRow >= 0 && cacheParent == parent)
        return TPlace{cacheRow, cacheLevel, parent, cacheMask};
    ++insertionScans;
    if (parent == nullptr)
        return TPlace{Count(), 0, nullptr, 0};
    const TreeRowTag& row = Row(parent->row);
    // New children go after the parent's last descendant. For a parent at row 4 with level 1 whose
    // subtree ends at 7, the place is row 7, level 2, with the parent's line mask.
    return TPlace{SubtreeEnd(parent->row), RowLevel(row) + 1, parent, row.lineMask};
}

int TTreeRows::AddChildren(TreeNodeTag* parent, int count, TreeNodeDefTag* defs)
{
    if (defs == nullptr || count <= 0 || (parent != nullptr && !Contains(parent)))
        return NDE_BADARG;
    if (parent != nullptr && flat)
        return NDE_FLATLIST;
    if (int status = CheckInsertion(count, defs))
        return status;
    TPlace place = ChildPlace(parent);
    if (place.level >= kTreeMaxLevels)
        return NDE_TOODEEP;
    bool columns = parent ? (parent->flags & NODE_OWNSLAYOUT) != 0 : rootColumns;
    int made = 0;
    int status = InsertRun(place, count, defs, columns, flat, &made);
    // A run that stopped early for lack of memory still opens the parent if it made at least one
    // child.
    if (parent != nullptr && made > 0)
        parent->flags = (parent->flags & ~NODE_CLOSED) | NODE_OPENED;
    cacheParent = parent;
    // The next child of this parent belongs right after the run: 3 children placed at row 7 leave
    // 10 in the cache. After a failure the place is searched for again.
    cacheRow = status == 0 ? place.row + count : -1;
    cacheLevel = place.level;
    cacheMask = place.parentMask;
    return status;
}

int TTreeRows::InsertSiblings(TreeNodeTag* reference, int before, int count, TreeNodeDefTag* defs)
{
    if (defs == nullptr || count <= 0 || !Contains(reference))
        return NDE_BADARG;
    if (int status = CheckInsertion(count, defs))
        return status;
    // The rows are about to move, so a remembered place could point into the wrong subtree.
    cacheRow = -1;
    int row = reference->row;
    // In a flat list a zero `before` appends at the end of the list, wherever the reference
    // stands.
    if (flat)
        return InsertRun(TPlace{before ? row : Count(), 0, nullptr, 0}, count, defs, rootColumns, true, nullptr);
    const TreeRowTag& ref = Row(row);
    int level = RowLevel(ref);
    // Placing after the reference means after its whole subtree, or the new row would split it
    // from its descendants. Only mask bits of shallower levels carry over: at level 2 the mask
    // 0b11 keeps the bits of levels 0 and 1.
    TPlace place{before ? row : SubtreeEnd(row), level, reference->parent, ref.lineMask & (LevelBit(level) - 1)};
    return InsertRun(place, count, defs, (reference->flags & NODE_COLUMNS) != 0, false, nullptr);
}

int TTreeRows::InsertListItems(int index, int count, TreeNodeDefTag* defs)
{
    // Both -1 and Count() append; other values name the row to insert before.
    if (index < -1 || index > Count())
        return NDE_BADINDEX;
    if (int status = CheckInsertion(count, defs))
        return status;
    cacheRow = -1;
    return InsertRun(TPlace{index < 0 ? Count() : index, 0, nullptr, 0}, count, defs, rootColumns, true, nullptr);
}

int TTreeRows::InsertRun(
    const TPlace& place, int count, TreeNodeDefTag* defs, bool columns, bool listLevels, int* madeOut)
{
    // Opens the gap for the whole run at once, so the later rows move only once. Until the loop
    // fills them these rows are empty, so a service called from MakeNode must not rely on the rows
    // or on the new node's row number.
    rows.insert(rows.begin() + place.row, static_cast<std::size_t>(count), TreeRowTag{});
    int made = 0;
    for (; made < count; ++made) {
        TreeNodeDefTag& def = defs[made];
        TreeNodeTag* node = MakeNode(def, place.parent, columns);
        if (node == nullptr)
            break;
        int level = listLevels ? std::clamp(def.level, 0, kTreeMaxLevels - 1) : place.level;
        // The row takes the parent's lines for shallower levels and adds its own: parent mask
        // 0b001 at level 2 gives 0b101, with no line at level 1. Both sibling bits start set,
        // which is right inside the run; FixSiblingsAround then corrects the ends.
        std::uint32_t mask = (place.parentMask & (LevelBit(level) - 1)) | LevelBit(level);
        rows[static_cast<std::size_t>(place.row + made)] =
            TreeRowTag{node, static_cast<std::uint32_t>(level) | ROW_HASPREV | ROW_HASNEXT, mask};
        // With `listLevels` each row counts as a root whatever its level.
        if (listLevels || level == 0)
            ++roots;
    }
    // The unfilled rows must go before Renumber, which writes through the node of each row. Nodes
    // already made stay in place.
    if (made < count)
        rows.erase(rows.begin() + place.row + made, rows.begin() + place.row + count);
    Renumber(place.row);
    if (madeOut != nullptr)
        *madeOut = made;
    if (made > 0) {
        FixSiblingsAround(place.row, place.row + made - 1);
        ShiftIndexes(place.row, made);
    }
    return made < count ? NDE_NOMEMORY : 0;
}

TreeNodeTag* TTreeRows::MakeNode(TreeNodeDefTag& def, TreeNodeTag* parent, bool columns)
{
    auto* node = new (std::nothrow) TreeNodeTag;
    if (node == nullptr)
        return nullptr;
    node->flags = NODE_CLOSED;
    node->userData = def.userData;
    // With a positive size the node owns a copy of the data. Otherwise it keeps the pointer as
    // given and never frees it.
    if (def.userDataSize > 0 && def.userData != nullptr) {
        node->userData = std::malloc(static_cast<std::size_t>(def.userDataSize));
        if (node->userData == nullptr) {
            delete node;
            return nullptr;
        }
        std::memcpy(node->userData, def.userData, static_cast<std::size_t>(def.userDataSize));
        node->flags |= NODE_OWNUSERDATA;
    }
    node->parent = parent;
    if (columns)
        node->flags |= NODE_COLUMNS;
    node->grayColumns = def.grayColumns;
    // An id that the services don't know is stored as 0, so later code need not check it against
    // the table again.
    node->micro = services->HasMicro(def.micro) ? def.micro : 0;
    node->font = services->HasFont(def.font) ? def.font : 0;
    SetBitmaps(*node, def);
    if ((def.flags & NDEF_TEXTCOLOUR) != 0) {
        node->flags |= NODE_OWNCOLOUR;
        node->textColour = def.textColour;
    }
    node->grayBitmaps = def.grayBitmaps & 0xF;
    if ((def.flags & NDEF_GRAYNODE) != 0)
        node->flags |= NODE_GRAYED;
    if ((def.flags & NDEF_GRAYTEXT) != 0)
        node->flags |= NODE_TEXTGRAYED;
    if ((def.flags & NDEF_GRAYMICRO) != 0)
        node->flags |= NODE_MICROGRAYED;
    if (def.columnCount > 0 && def.rightEdges != nullptr) {
        node->columns = MakeColumns(def.columnCount, def.separator, def.rightEdges, def.gap, 0);
        // A refused layout doesn't fail the node; it is just made without a layout of its own.
        if (node->columns != nullptr)
            node->flags |= NODE_OWNSLAYOUT;
    }
    if (!SetText(*node, def.text, def.textLength, (def.flags & NDEF_CALLERTEXT) != 0)) {
        // From here on the node may own user data and columns, so a plain delete would leak them.
        FreeNode(node);
        return nullptr;
    }
    // Measuring comes after the font and text are set, since the widths depend on both.
    services->MeasureText(*node);
    // Hands the new node back through the definition. When a run stops early, the definitions from
    // the failing one on are not given a node.
    def.node = node;
    return node;
}

void TTreeRows::SetBitmaps(TreeNodeTag& node, const TreeNodeDefTag& def)
{
    for (int i = 0; i < 4; ++i)
        node.bitmaps[i] = services->BitmapValue(def, i);
    RecomputeLastSpace(node);
}

void TTreeRows::RecomputeLastSpace(TreeNodeTag& node)
{
    // Starts from "no bitmap", then each non-zero bitmap overwrites the index, so the last one
    // wins: {5, 0, 7, 0} stores 0 and then 2.
    node.flags = (node.flags & ~NODE_LASTSPACE) | NODE_NOSPACE;
    for (int i = 0; i < 4; ++i)
        if (node.bitmaps[i] != 0)
            node.flags = (node.flags & ~NODE_LASTSPACE) | static_cast<std::uint32_t>(i);
}

// The rows first..last are new siblings at one level: they learn whether a
// sibling precedes or follows them, and the neighbours learn of them.
void TTreeRows::FixSiblingsAround(int first, int last)
{
    // In a flat list the bits follow from position alone. One row on each side is redone too: when
    // row 5 is appended to five rows, row 4 must learn that something follows it.
    if (flat) {
        for (int r = std::max(0, first - 1); r <= std::min(Count() - 1, last + 1); ++r) {
            TreeRowTag& row = rows[static_cast<std::size_t>(r)];
            row.state &= ~(ROW_HASPREV | ROW_HASNEXT);
            row.state |= (r > 0 ? ROW_HASPREV : 0) | (r + 1 < Count() ? ROW_HASNEXT : 0);
            row.lineMask = 0;
        }
        return;
    }
    int level = Level(first);
    int prev = first - 1;
    // Skips the deeper rows of the previous sibling's subtree. The walk stops at a sibling, at a
    // shallower row, which is the parent, or before row 0.
    while (prev >= 0 && Level(prev) > level)
        --prev;
    if (prev >= 0 && Level(prev) == level) {
        // The line at this level must now run past the previous sibling's descendants down to the
        // new row. If row 1 has level 1, row 2 level 2 and the new row 3 level 1, rows 1 and 2
        // gain the bit of level 1.
        for (int r = prev; r < first; ++r)
            rows[static_cast<std::size_t>(r)].lineMask |= LevelBit(level);
        rows[static_cast<std::size_t>(prev)].state |= ROW_HASNEXT;
    } else {
        rows[static_cast<std::size_t>(first)].state &= ~ROW_HASPREV;
    }
    // New rows have no descendants yet, so a following sibling can only be the very next row.
    int next = last + 1;
    if (next < Count() && Level(next) == level) {
        rows[static_cast<std::size_t>(next)].state |= ROW_HASPREV;
    } else {
        rows[static_cast<std::size_t>(last)].state &= ~ROW_HASNEXT;
        rows[static_cast<std::size_t>(last)].lineMask &= ~LevelBit(level);
    }
}

void TTreeRows::ShiftIndexes(int row, int count)
{
    for (int* index : {&focus, &firstSelected, &anchor, &rangeEnd, &dropTarget})
        if (*index >= row)
            *index += count;
    // A view at the very start stays there, so rows inserted at row 0 come into sight instead of
    // pushing the view down.
    if (top > 0 && top >= row)
        top += count;
}

// Contains, and the navigation built on it, trusts node->row, so this must follow each change of
// positions before a node is looked up.
void TTreeRows::Renumber(int from)
{
    for (int r = from; r < Count(); ++r)
        rows[static_cast<std::size_t>(r)].node->row = r;
}

// --- deletion ---

void TTreeRows::DeleteChildren(TreeNodeTag* node)
{
    if (!Contains(node))
        return;
    int first = node->row + 1;
    int end = SubtreeEnd(node->row);
    // If the focus is on a deleted child, it moves to the parent's row.
    if (end > first)
        DeleteRows(first, end, node->row);
    node->flags = (node->flags & ~NODE_OPENED) | NODE_CLOSED;
}

void TTreeRows::DeleteNodes(TreeNodeTag* node, int count)
{
    if (!Contains(node))
        return;
    int first = node->row;
    int level = Level(first);
    int end = SubtreeEnd(first);
    // Takes up to `count` siblings with their subtrees and stops where the parent's children end;
    // a count below 1 acts as 1. With levels 0 1 2 1 1 0, row 1 and count 2, `end` goes from 3 to
    // 4.
    for (int n = 1; n < std::max(count, 1) && end < Count() && Level(end) == level; ++n)
        end = SubtreeEnd(end);
    if (first == 0 && end == Count()) {
        DeleteAll();
        return;
    }
    // Must be read now, since DeleteRows frees the node.
    TreeNodeTag* parent = node->parent;
    DeleteRows(first, end, first);
    if (!flat)
        FixSiblingsAfterDeletion(first, level, parent);
    else if (Count() > 0)
        FixSiblingsAround(std::min(first, Count() - 1), std::min(first, Count() - 1));
}

void TTreeRows::DeleteAll()
{
    std::vector<TreeRowTag> gone;
    // The rows are taken out first, so a callback that looks at this object finds no rows. All
    // callbacks run before the first node is freed, so they can still follow a node's parent
    // pointer.
    gone.swap(rows);
    for (TreeRowTag& row : gone)
        services->NodeDeleted(*row.node);
    for (TreeRowTag& row : gone)
        FreeNode(row.node);
    roots = selected = 0;
    firstSelected = focus = anchor = rangeEnd = dropTarget = cacheRow = -1;
    top = 0;
    widestNode = nullptr;
}

void TTreeRows::DeleteRows(int first, int end, int focusTarget)
{
    // All callbacks come before any freeing, with the rows still in place, so each can still read
    // its neighbours. A callback must not insert or delete rows, as `first` and `end` would no
    // longer fit.
    for (int r = first; r < end; ++r)
        services->NodeDeleted(*Row(r).node);
    for (int r = first; r < end; ++r) {
        const TreeRowTag& row = Row(r);
        if ((row.state & ROW_SELECTED) != 0)
            --selected;
        if (flat || RowLevel(row) == 0)
            --roots;
        if (row.node == widestNode)
            widestNode = nullptr;
        FreeNode(row.node);
    }
    // Until this erase the rows hold pointers to freed nodes, so nothing may look into them before
    // it.
    rows.erase(rows.begin() + first, rows.begin() + end);
    Renumber(first);
    cacheRow = -1;
    AdjustIndexesAfterDeletion(first, end, focusTarget);
}

void TTreeRows::FixSiblingsAfterDeletion(int first, int level, TreeNodeTag* parent)
{
    int prev = first - 1;
    while (prev >= 0 && Level(prev) > level)
        --prev;
    bool hasPrev = prev >= 0 && Level(prev) == level;
    // The rows are already erased, so `first` is now the row after the gap. If siblings remain on
    // both sides, their bits and lines are still right and nothing changes.
    bool hasNext = first < Count() && Level(first) == level;
    if (hasNext && !hasPrev)
        rows[static_cast<std::size_t>(first)].state &= ~ROW_HASPREV;
    if (hasPrev && !hasNext) {
        rows[static_cast<std::size_t>(prev)].state &= ~ROW_HASNEXT;
        // The previous sibling is now the last one, so the line at this level must stop at it and
        // not run on through its descendants.
        for (int r = prev; r < first; ++r)
            rows[static_cast<std::size_t>(r)].lineMask &= ~LevelBit(level);
    }
    if (!hasPrev && !hasNext && parent != nullptr)
        parent->flags = (parent->flags & ~NODE_OPENED) | NODE_CLOSED;
}

void TTreeRows::AdjustIndexesAfterDeletion(int first, int end, int focusTarget)
{
    int gone = end - first;
    // With rows 3 to 5 deleted, `first` is 3 and `end` 6: index 8 becomes 5, index 4 takes the
    // value of `inside`, and index 2 stays.
    auto adjust = [&](int& index, int inside) {
        if (index >= end)
            index -= gone;
        else if (index >= first)
            index = inside;
    };
    int last = Count() - 1;
    adjust(focus, std::min(focusTarget, last));
    adjust(anchor, -1);
    adjust(rangeEnd, -1);
    if (anchor < 0)
        rangeEnd = -1;
    adjust(dropTarget, -1);
    // Unlike the other indexes, `top` never becomes -1; with no rows left it is 0.
    adjust(top, std::min(first, std::max(last, 0)));
    // Nothing before the old first selected row was selected, so the search can start at the gap.
    if (firstSelected >= first)
        RecountFirstSelected(first);
}

// The caller must know that no row before `from` is selected, and must have updated `selected`
// first, since a zero count skips the search.
void TTreeRows::RecountFirstSelected(int from)
{
    firstSelected = -1;
    if (selected == 0)
        return;
    for (int r = std::max(from, 0); r < Count(); ++r)
        if (IsSelected(r)) {
            firstSelected = r;
            return;
        }
}

// --- navigation ---

TreeNodeTag* TTreeRows::FirstChild(const TreeNodeTag* node) const
{
    // A null node stands for the invisible parent of the roots, so its first child is row 0.
    if (node == nullptr)
        return Node(0);
    if (!Contains(node) || node->row + 1 >= Count())
        return nullptr;
    return Level(node->row + 1) == Level(node->row) + 1 ? Node(node->row + 1) : nullptr;
}

TreeNodeTag* TTreeRows::NextSibling(const TreeNodeTag* node) const
{
    if (!Contains(node) || (Row(node->row).state & ROW_HASNEXT) == 0)
        return nullptr;
    int next = SubtreeEnd(node->row);
    // The level is checked even with the bit set, since flat-list items have the bit by position
    // and may differ in level.
    return next < Count() && Level(next) == Level(node->row) ? Node(next) : nullptr;
}

TreeNodeTag* TTreeRows::PreviousSibling(const TreeNodeTag* node) const
{
    if (!Contains(node) || (Row(node->row).state & ROW_HASPREV) == 0)
        return nullptr;
    int level = Level(node->row);
    int prev = node->row - 1;
    while (prev >= 0 && Level(prev) > level)
        --prev;
    return prev >= 0 && Level(prev) == level ? Node(prev) : nullptr;
}

TreeNodeTag* TTreeRows::Root(int n) const
{
    if (n < 0)
        return nullptr;
    // `n` drops only at level-0 rows, because the level test comes first: with levels 0 1 0,
    // Root(1) is row 2.
    for (int r = 0; r < Count(); ++r)
        if (Level(r) == 0 && n-- == 0)
            return Node(r);
    return nullptr;
}

bool TTreeRows::IsDescendant(const TreeNodeTag* node, const TreeNodeTag* candidate) const
{
    if (!Contains(candidate))
        return false;
    // Each contained node counts as a descendant of null. A node is not its own descendant, since
    // the climb starts at the parent.
    if (node == nullptr)
        return true;
    for (const TreeNodeTag* up = candidate->parent; up != nullptr; up = up->parent)
        if (up == node)
            return true;
    return false;
}

// --- selection and focus ---

void TTreeRows::Select(int index, bool on)
{
    TreeRowTag& row = rows[static_cast<std::size_t>(index)];
    // Without this return, selecting a row twice would count it twice in `selected`.
    if (((row.state & ROW_SELECTED) != 0) == on)
        return;
    if (on) {
        row.state |= ROW_SELECTED;
        ++selected;
        if (firstSelected < 0 || index < firstSelected)
            firstSelected = index;
    } else {
        row.state &= ~ROW_SELECTED;
        --selected;
        if (index == firstSelected)
            RecountFirstSelected(index + 1);
    }
}

void TTreeRows::SelectAll(bool on)
{
    for (TreeRowTag& row : rows)
        row.state = on ? (row.state | ROW_SELECTED) : (row.state & ~ROW_SELECTED);
    selected = on ? Count() : 0;
    // Sets the count and the first index directly instead of calling Select for each row; an empty
    // control gets -1.
    firstSelected = selected > 0 ? 0 : -1;
}

int TTreeRows::NextSelected(int index) const
{
    for (int r = std::max(index + 1, 0); r < Count(); ++r)
        if (IsSelected(r))
            return r;
    return -1;
}

void TTreeRows::SetDropTarget(int index)
{
    if (dropTarget >= 0 && dropTarget < Count())
        rows[static_cast<std::size_t>(dropTarget)].state &= ~ROW_DROPTARGET;
    dropTarget = index >= 0 && index < Count() ? index : -1;
    if (dropTarget >= 0)
        rows[static_cast<std::size_t>(dropTarget)].state |= ROW_DROPTARGET;
    // Setting or clearing a drop target also ends a range in progress.
    anchor = rangeEnd = -1;
}

void TTreeRows::MoveFocus(int index, bool shift, bool addMode)
{
    if (index < 0 || index >= Count())
        return;
    if (multiSelect && shift) {
        if (anchor < 0) {
            anchor = focus >= 0 ? focus : index;
            // The anchor's state is captured once, when the range begins, and is then given to
            // each row the range reaches.
            anchorSelected = IsSelected(anchor);
        }
        int oldEnd = rangeEnd >= 0 ? rangeEnd : anchor;
        // The product is zero or negative just when r lies between the two ends, in either order:
        // with anchor 5 and end 2, row 3 gives -2 and row 6 gives 4.
        auto inRange = [&](int r, int end) { return (r - anchor) * (r - end) <= 0; };
        // Rows that the range no longer covers lose their selection: with anchor 5 and the end
        // moving from 8 to 6, rows 7 and 8 are cleared.
        for (int r = std::min(oldEnd, anchor); r <= std::max(oldEnd, anchor); ++r)
            if (r != anchor && !inRange(r, index))
                Select(r, false);
        for (int r = std::min(index, anchor); r <= std::max(index, anchor); ++r)
            if (r != anchor)
                Select(r, anchorSelected);
        rangeEnd = index;
    } else if (!(multiSelect && addMode)) {
        for (int r = FirstSelected(); r >= 0; r = NextSelected(r))
            if (r != index)
                Select(r, false);
        Select(index, true);
        // Dropping the anchor makes the next Shift move start a new range from the focus.
        anchor = rangeEnd = -1;
    }
    focus = index;
}

std::vector<int> TTreeRows::MarkRange(int end)
{
    std::vector<int> changed;
    if (anchor < 0 || end < 0 || end >= Count())
        return changed;
    // The span covers the old range and the new one, so rows that fell out lose their mark: anchor
    // 4, old end 9 and new end 6 visit rows 4 to 9 and unmark 7 to 9.
    int low = std::min({anchor, end, rangeEnd >= 0 ? rangeEnd : anchor});
    int high = std::max({anchor, end, rangeEnd >= 0 ? rangeEnd : anchor});
    for (int r = low; r <= high; ++r) {
        if (r == anchor)
            continue;
        TreeRowTag& row = rows[static_cast<std::size_t>(r)];
        bool mark = (r - anchor) * (r - end) <= 0;
        if (mark == ((row.state & ROW_MARKED) != 0))
            continue;
        // A marked row gives up its selection bit until CommitMarks settles it. Unmarking doesn't
        // bring the selection back.
        if (mark)
            Select(r, false);
        row.state = mark ? (row.state | ROW_MARKED) : (row.state & ~ROW_MARKED);
        changed.push_back(r);
    }
    rangeEnd = end;
    return changed;
}

void TTreeRows::CommitMarks()
{
    // Goes through all rows instead of the range, so marks are found wherever the anchor and range
    // end now point.
    for (int r = 0; r < Count(); ++r) {
        TreeRowTag& row = rows[static_cast<std::size_t>(r)];
        if ((row.state & ROW_MARKED) == 0)
            continue;
        row.state &= ~ROW_MARKED;
        Select(r, anchorSelected);
    }
}
