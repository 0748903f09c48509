// The rows and nodes of a tree control, as plain bookkeeping without a
// window.
//
// The control holds only the rows it shows, in display order: a node is
// opened when its owner adds children under it and closed when they are
// deleted. Each row carries its node, its level with the sibling, selection,
// mark and drop-target bits, and a line mask telling which vertical tree
// lines pass through it. `TTreeRows` keeps these and every index that points
// into them (focus, first selected, anchor, range end, drop target, top) right
// across insertions and deletions, and owns the nodes.
//
// What needs more than the rows (measuring a text, resolving a bitmap handle
// to a definition, the owner's delete callback) is asked through
// `TTreeRowServices`, which the control implements; the headless default
// measures nothing and keeps bitmap values as given.
#pragma once

#include <vector>

#include "treectrl/treerecords.h"

class TTreeRowServices {
public:
    virtual ~TTreeRowServices() = default;
    // Sets the node's text widths (normal and focus font).
    virtual void MeasureText(TreeNodeTag&) {}
    // The value stored for bitmap space `space` of a new node.
    virtual int BitmapValue(const TreeNodeDefTag& def, int space) { return def.bitmaps[space]; }
    // 1 when a 1-based micro or font id from a definition names a table entry.
    virtual int HasMicro(int) { return 1; }
    virtual int HasFont(int) { return 1; }
    // Called once for each node just before it is freed.
    virtual void NodeDeleted(TreeNodeTag&) {}
};

class TTreeRows {
public:
    explicit TTreeRows(bool flatList = false, TTreeRowServices* services = nullptr);
    ~TTreeRows();
    TTreeRows(const TTreeRows&) = delete;
    TTreeRows& operator=(const TTreeRows&) = delete;

    void SetServices(TTreeRowServices* services);
    bool FlatList() const { return flat; }
    void SetMultipleSelection(bool on) { multiSelect = on; }
    bool MultipleSelection() const { return multiSelect; }

    // Insertion from definitions; 0 or a negative status.
    int AddChildren(TreeNodeTag* parent, int count, TreeNodeDefTag* defs);
    int InsertSiblings(TreeNodeTag* reference, int before, int count, TreeNodeDefTag* defs);
    int InsertListItems(int index, int count, TreeNodeDefTag* defs);

    // Deletion; each deleted node goes to the services before it is freed.
    void DeleteChildren(TreeNodeTag* node);
    void DeleteNodes(TreeNodeTag* node, int count);
    void DeleteAll();

    // Rows.
    int Count() const { return static_cast<int>(rows.size()); }
    const TreeRowTag& Row(int index) const { return rows[static_cast<std::size_t>(index)]; }
    TreeNodeTag* Node(int index) const;
    int Level(int index) const { return RowLevel(Row(index)); }
    // The row after the last descendant of the row.
    int SubtreeEnd(int index) const;
    int RootCount() const { return roots; }
    // Row blocks the rows take (512 rows each).
    int Blocks() const;
    bool Contains(const TreeNodeTag* node) const;

    // Navigation.
    TreeNodeTag* FirstChild(const TreeNodeTag* node) const;
    TreeNodeTag* NextSibling(const TreeNodeTag* node) const;
    TreeNodeTag* PreviousSibling(const TreeNodeTag* node) const;
    TreeNodeTag* Root(int n) const;
    bool IsDescendant(const TreeNodeTag* node, const TreeNodeTag* candidate) const;

    // Selection. `Select` changes one row and keeps count and first selected.
    bool IsSelected(int index) const { return (Row(index).state & ROW_SELECTED) != 0; }
    void Select(int index, bool on);
    void SelectAll(bool on);
    int SelectionCount() const { return selected; }
    int FirstSelected() const { return firstSelected; }
    int NextSelected(int index) const;

    // Focus, anchor, range end, drop target and top row (-1: none).
    int focus = -1;
    int anchor = -1;
    int rangeEnd = -1;
    int dropTarget = -1;
    int top = 0;
    bool anchorSelected = false;
    TreeNodeTag* FocusNode() const { return focus >= 0 ? Node(focus) : nullptr; }
    void SetDropTarget(int index);

    // A keyboard move of the focus to `index`: with multiple selection and
    // Shift the range from the anchor takes the anchor's state; in add mode
    // without Shift only the focus moves; otherwise the row becomes the
    // only selected one.
    void MoveFocus(int index, bool shift, bool addMode);
    // Marks exactly the rows between anchor and `end` for a drag selection
    // (the mark shows the anchor's state until committed); returns the rows
    // whose look changed.
    std::vector<int> MarkRange(int end);
    // Gives every marked row the anchor's state and clears the marks.
    void CommitMarks();

    // Bookkeeping counters the tests read: insertions that searched the rows
    // for their place (the insertion cache missed).
    int insertionScans = 0;
    // The node whose row is widest; cleared when it is deleted.
    TreeNodeTag* widestNode = nullptr;

    // Whether roots are shown in the control's own column layout.
    bool rootColumns = false;

    // Sets the last-used-space bits of the node from its bitmap values.
    static void RecomputeLastSpace(TreeNodeTag& node);
    // Frees and replaces a node's text or column layout.
    static void FreeText(TreeNodeTag& node);
    static void FreeColumns(ColumnDefTag*& layout);
    // A new layout from count, separator and right edges; null for bad ones.
    static ColumnDefTag* MakeColumns(int count, int separator, const int* edges, int gap, DWORD reserved);
    // Sets the node's text (copied unless `callerBuffer`); false without memory.
    static bool SetText(TreeNodeTag& node, const char* text, int length, bool callerBuffer);

private:
    struct TPlace {
        int row;
        int level;
        TreeNodeTag* parent;
        std::uint32_t parentMask;
    };
    int CheckInsertion(int count, const TreeNodeDefTag* defs) const;
    TPlace ChildPlace(TreeNodeTag* parent);
    int InsertRun(const TPlace& place, int count, TreeNodeDefTag* defs, bool columns, bool listLevels, int* made);
    TreeNodeTag* MakeNode(TreeNodeDefTag& def, TreeNodeTag* parent, bool columns);
    void SetBitmaps(TreeNodeTag& node, const TreeNodeDefTag& def);
    void FixSiblingsAround(int first, int last);
    void ShiftIndexes(int row, int count);
    void DeleteRows(int first, int end, int focusTarget);
    void FixSiblingsAfterDeletion(int first, int level, TreeNodeTag* parent);
    void AdjustIndexesAfterDeletion(int first, int end, int focusTarget);
    void FreeNode(TreeNodeTag* node);
    void Renumber(int from);
    void RecountFirstSelected(int from);

    std::vector<TreeRowTag> rows;
    TTreeRowServices* services;
    TTreeRowServices headless;
    bool flat;
    bool multiSelect = false;
    int roots = 0;
    int selected = 0;
    int firstSelected = -1;
    // The insertion cache: the next row for children of `cacheParent`.
    int cacheRow = -1;
    TreeNodeTag* cacheParent = nullptr;
    int cacheLevel = 0;
    std::uint32_t cacheMask = 0;
};
