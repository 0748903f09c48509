// The rows and nodes of the tree control without a window: random sequences
// of insertions, deletions, selection and focus moves checked after every
// step against a naive reference tree; the status codes; the delete callback;
// the insertion cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "treectrl/treerows.h"

namespace {

// A zeroed array of definitions with texts.
std::vector<TreeNodeDefTag> Defs(int count, const char* text = "node")
{
    // Value-initialised, so `node` is null until an insertion fills it in; a refused insertion can
    // be recognised by that.
    std::vector<TreeNodeDefTag> defs(static_cast<std::size_t>(count), TreeNodeDefTag{});
    for (auto& def : defs) {
        // All definitions share the one text; the cast is needed because the field is not const.
        def.text = const_cast<char*>(text);
        def.textLength = static_cast<int>(std::char_traits<char>::length(text));
    }
    return defs;
}

// The reference: an explicit tree of nodes with child lists, laid out in
// display order on demand; every index is derived from it.
struct TRefNode {
    // The node the tested rows made for this one; comparing handles is how the two trees are
    // matched.
    TreeNodeTag* handle = nullptr;
    // Null for a root.
    TRefNode* parent = nullptr;
    std::vector<TRefNode*> children;
    bool selected = false;
};

// Focus, anchor, range end and top are kept as nodes and not as row numbers, so an insertion or
// deletion elsewhere needs no correction here, whereas the tested rows have to shift their
// indexes.
class TReference {
public:
    // Owns the nodes, also those unlinked by a deletion, until the whole reference is replaced.
    // Since each is allocated separately, pointers to them stay valid as the vector grows.
    std::vector<std::unique_ptr<TRefNode>> store;
    std::vector<TRefNode*> roots;
    TRefNode* focus = nullptr;
    // Where a shift range started; null while there is none.
    TRefNode* anchor = nullptr;
    // The row the range last reached. Null with an anchor still set means that the node there was
    // deleted.
    TRefNode* rangeEnd = nullptr;
    // The anchor's selection when the range began, which is the state the range gives to its rows.
    bool anchorSelected = false;
    TRefNode* top = nullptr;  // null: row 0

    std::vector<TRefNode*> Order() const
    {
        std::vector<TRefNode*> out;
        for (TRefNode* root : roots)
            Walk(root, out);
        return out;
    }
    // A node comes before its children and a subtree before the next sibling, which is display
    // order: A, A1, A1a, A2, B.
    static void Walk(TRefNode* node, std::vector<TRefNode*>& out)
    {
        out.push_back(node);
        for (TRefNode* child : node->children)
            Walk(child, out);
    }
    // Null gives -1, the value the tested rows hold for no focus or no anchor. A node no longer
    // linked into the tree would give the row count, so pointers to deleted nodes must be cleared
    // first.
    int Index(const TRefNode* node) const
    {
        if (node == nullptr)
            return -1;
        auto order = Order();
        return static_cast<int>(std::find(order.begin(), order.end(), node) - order.begin());
    }
    TRefNode* Find(const TreeNodeTag* handle) const
    {
        for (auto& node : store)
            if (node->handle == handle)
                return node.get();
        return nullptr;
    }
    // Returns the list itself, not a copy, so inserting or erasing through it changes the tree.
    std::vector<TRefNode*>& Siblings(TRefNode* node) { return node->parent ? node->parent->children : roots; }
    // Counts the ancestors: a root has level 0.
    static int Level(const TRefNode* node)
    {
        int level = 0;
        for (const TRefNode* up = node->parent; up != nullptr; up = up->parent)
            ++level;
        return level;
    }
    bool HasNext(TRefNode* node) { return Siblings(node).back() != node; }
    bool HasPrev(TRefNode* node) { return Siblings(node).front() != node; }
    // Bit k is set when the node's ancestor at level k, or the node itself at its own level, has a
    // following sibling. With A followed by B and A1 by A2, A1 has bits 0 and 1, mask 3, and A2
    // only bit 0, mask 1.
    std::uint32_t Mask(TRefNode* node)
    {
        std::uint32_t mask = 0;
        for (TRefNode* up = node; up != nullptr; up = up->parent)
            if (HasNext(up))
                mask |= 1u << Level(up);
        return mask;
    }
    // Does not link the node into its sibling list; the caller does that at the right place.
    TRefNode* Make(TreeNodeTag* handle, TRefNode* parent)
    {
        store.push_back(std::make_unique<TRefNode>());
        store.back()->handle = handle;
        store.back()->parent = parent;
        return store.back().get();
    }
    // Removes the subtree; returns true when `probe` was in it.
    static bool InSubtree(const TRefNode* root, const TRefNode* probe)
    {
        // Climbs from the probe, so the subtree's own root counts as inside and a null probe does
        // not.
        for (const TRefNode* up = probe; up != nullptr; up = up->parent)
            if (up == root)
                return true;
        return false;
    }
};

// Each operation below picks a node, applies the change to the tested rows and repeats it in plain
// form on the reference. Check then compares the two in full, so an operation must leave both
// sides updated before it returns.
class RowsRandom : public ::testing::Test {
protected:
    TTreeRows rows;
    TReference ref;
    // The fixed seed repeats the same sequence in each run, so a failing step can be reached
    // again.
    std::mt19937 random{12345};

    // Gives 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    TRefNode* RandomNode()
    {
        auto order = ref.Order();
        return order.empty() ? nullptr : order[static_cast<std::size_t>(Pick(static_cast<int>(order.size())))];
    }

    void AddChildren()
    {
        // One time in four a root, and also whenever the tree is empty, as RandomNode then gives
        // null.
        TRefNode* parent = Pick(4) == 0 ? nullptr : RandomNode();
        // Parents of level 4 are the deepest accepted, so nodes reach level 5 at most.
        if (parent != nullptr && TReference::Level(parent) >= 5)
            return;
        int count = 1 + Pick(3);
        auto defs = Defs(count);
        ASSERT_EQ(rows.AddChildren(parent ? parent->handle : nullptr, count, defs.data()), 0);
        int top = rows.top;
        for (auto& def : defs) {
            // The new handles are found in the definitions, in the order in which they were
            // inserted.
            TRefNode* node = ref.Make(def.node, parent);
            (parent ? parent->children : ref.roots).push_back(node);
        }
        KeepTop(top);
    }
    void InsertSiblings()
    {
        TRefNode* at = RandomNode();
        if (at == nullptr)
            return;
        int before = Pick(2);
        int count = 1 + Pick(3);
        auto defs = Defs(count);
        ASSERT_EQ(rows.InsertSiblings(at->handle, before, count, defs.data()), 0);
        auto& siblings = ref.Siblings(at);
        // Inserting at an element puts the new ones before it, so "after" needs the next position.
        // For siblings X, Y and the node X, that is position 1, between the two.
        auto place = std::find(siblings.begin(), siblings.end(), at) + (before ? 0 : 1);
        std::vector<TRefNode*> made;
        // The nodes are made first and inserted together, which keeps their order and uses `place`
        // only once, before the insertion invalidates it.
        for (auto& def : defs)
            made.push_back(ref.Make(def.node, at->parent));
        siblings.insert(place, made.begin(), made.end());
        KeepTop(rows.top);
    }
    // The reference keeps the top row's node in view, except a top of 0.
    void KeepTop(int) { ref.top = rows.top == 0 ? nullptr : ref.top; }

    void Delete(bool childrenOnly)
    {
        TRefNode* at = RandomNode();
        if (at == nullptr)
            return;
        std::vector<TRefNode*> gone;
        // Taken before anything is removed, since the rows to fall back on are found by this
        // position.
        int firstRow = ref.Index(at);
        int focusRow = firstRow;
        if (childrenOnly) {
            // A copy, because ForgetSubtrees erases from the very list these come from.
            gone = at->children;
            rows.DeleteChildren(at->handle);
            // The children start in the row below the node. A lost focus goes to the node itself,
            // though, so focusRow stays as it was.
            ++firstRow;
        } else {
            int count = 1 + Pick(3);
            auto& siblings = ref.Siblings(at);
            auto first = std::find(siblings.begin(), siblings.end(), at);
            // The count is cut at the last sibling: 3 asked for with 2 left removes 2. The tested
            // rows get the uncut count and have to do the same.
            auto last = first + std::min<long>(count, siblings.end() - first);
            gone.assign(first, last);
            rows.DeleteNodes(at->handle, count);
        }
        ForgetSubtrees(gone, firstRow, childrenOnly ? focusRow : firstRow);
    }
    // `gone` holds the tops of the removed subtrees. `firstRow` is where the removed rows began
    // and `focusRow` where a deleted focus goes.
    void ForgetSubtrees(const std::vector<TRefNode*>& gone, int firstRow, int focusRow)
    {
        auto hit = [&](TRefNode* probe) {
            return probe != nullptr &&
                   std::any_of(gone.begin(), gone.end(), [&](TRefNode* g) { return TReference::InSubtree(g, probe); });
        };
        bool focusGone = hit(ref.focus), topGone = hit(ref.top);
        // Losing the anchor ends the range altogether; losing only its end keeps the anchor for
        // the next shift move.
        if (hit(ref.anchor))
            ref.anchor = ref.rangeEnd = nullptr;
        if (hit(ref.rangeEnd))
            ref.rangeEnd = nullptr;
        // Unlinking the top of a subtree is enough, as its descendants are reached only through
        // it.
        for (TRefNode* g : gone) {
            auto& siblings = ref.Siblings(g);
            siblings.erase(std::find(siblings.begin(), siblings.end(), g));
        }
        auto order = ref.Order();
        // The row that moved up into the given position, or the last one if nothing follows: with
        // 5 rows left, row 5 becomes row 4.
        auto at = [&](int row) {
            row = std::min(row, static_cast<int>(order.size()) - 1);
            return row >= 0 ? order[static_cast<std::size_t>(row)] : nullptr;
        };
        if (order.empty()) {
            ref.focus = ref.anchor = ref.rangeEnd = ref.top = nullptr;
            return;
        }
        // A focus that survived stays on its node, even though its row number may have changed.
        if (focusGone)
            ref.focus = at(focusRow);
        if (topGone)
            ref.top = at(firstRow);
    }

    void SelectOne()
    {
        TRefNode* node = RandomNode();
        if (node == nullptr)
            return;
        bool on = Pick(2) == 0;
        // Only this row's selection changes; focus and anchor are left alone, which Check
        // confirms.
        rows.Select(node->handle->row, on);
        node->selected = on;
    }
    void MoveFocus()
    {
        TRefNode* node = RandomNode();
        if (node == nullptr)
            return;
        bool shift = Pick(3) == 0;
        auto order = ref.Order();
        rows.MoveFocus(node->handle->row, shift, false);
        if (shift) {
            // The first shift move anchors the range at the old focus, or at the node itself when
            // there was no focus. An existing anchor is kept, so further moves stretch or shrink
            // the same range.
            if (ref.anchor == nullptr) {
                ref.anchor = ref.focus ? ref.focus : node;
                ref.anchorSelected = ref.anchor->selected;
            }
            int a = ref.Index(ref.anchor);
            // Without an earlier end the old range is the anchor alone, and nothing has to be
            // deselected.
            int oldEnd = ref.rangeEnd ? ref.Index(ref.rangeEnd) : a;
            int end = ref.Index(node);
            for (int r = 0; r < static_cast<int>(order.size()); ++r) {
                // The product is zero or negative exactly when r lies between the two rows,
                // whichever is higher up. For an anchor of 5 and an end of 2, row 3 gives -2 * 1
                // and is inside, while row 6 gives 1 * 4 and is outside.
                bool inNew = (r - a) * (r - end) <= 0, inOld = (r - a) * (r - oldEnd) <= 0;
                // The anchor keeps its own selection.
                if (r == a)
                    continue;
                // The new range goes first, since a row may be in both. With the anchor at 2 and
                // the end moving from 6 to 4, rows 3 and 4 take the anchor's state and rows 5 and
                // 6 are deselected.
                if (inNew)
                    order[static_cast<std::size_t>(r)]->selected = ref.anchorSelected;
                else if (inOld)
                    order[static_cast<std::size_t>(r)]->selected = false;
            }
            ref.rangeEnd = node;
        } else {
            // A move without shift leaves the node as the only selected row and ends the range.
            for (TRefNode* other : order)
                other->selected = other == node;
            ref.anchor = ref.rangeEnd = nullptr;
        }
        ref.focus = node;
    }

    // Walks both trees in display order and compares each row's links, level, flags and line mask,
    // then the totals and the special rows.
    void Check(int step)
    {
        auto order = ref.Order();
        // Fatal, because the loop below uses the same index for both sides.
        ASSERT_EQ(rows.Count(), static_cast<int>(order.size())) << "step " << step;
        int roots = 0, selected = 0, first = -1;
        for (int r = 0; r < rows.Count(); ++r) {
            TRefNode* node = order[static_cast<std::size_t>(r)];
            const TreeRowTag& row = rows.Row(r);
            SCOPED_TRACE("step " + std::to_string(step) + " row " + std::to_string(r));
            ASSERT_EQ(row.node, node->handle);
            EXPECT_EQ(row.node->row, r);
            EXPECT_EQ(row.node->parent, node->parent ? node->parent->handle : nullptr);
            EXPECT_EQ(RowLevel(row), TReference::Level(node));
            EXPECT_EQ((row.state & ROW_HASNEXT) != 0, ref.HasNext(node));
            EXPECT_EQ((row.state & ROW_HASPREV) != 0, ref.HasPrev(node));
            EXPECT_EQ(row.lineMask, ref.Mask(node));
            EXPECT_EQ((row.state & ROW_SELECTED) != 0, node->selected);
            // A node with children must be marked opened and one without closed, so both flags are
            // checked in each row.
            EXPECT_EQ((row.node->flags & NODE_OPENED) != 0, !node->children.empty());
            EXPECT_EQ((row.node->flags & NODE_CLOSED) != 0, node->children.empty());
            roots += node->parent == nullptr;
            // The count is 0 only at the first selected row, which is the one kept; with none
            // selected `first` stays -1.
            if (node->selected && selected++ == 0)
                first = r;
        }
        EXPECT_EQ(rows.RootCount(), roots) << "step " << step;
        EXPECT_EQ(rows.SelectionCount(), selected) << "step " << step;
        EXPECT_EQ(rows.FirstSelected(), first) << "step " << step;
        EXPECT_EQ(rows.focus, ref.Index(ref.focus)) << "step " << step;
        EXPECT_EQ(rows.anchor, ref.Index(ref.anchor)) << "step " << step;
        // A null top stands for row 0, unlike a null focus or anchor, which stands for -1.
        EXPECT_EQ(rows.top, ref.top ? ref.Index(ref.top) : 0) << "step " << step;
    }
};

TEST_F(RowsRandom, EveryIndexAgreesWithTheReferenceAfterEveryStep)
{
    // Shift moves select several rows, which the reference assumes throughout.
    rows.SetMultipleSelection(true);
    int largest = 0, mostSelected = 0, deepest = 0;
    for (int step = 0; step < 3000; ++step) {
        // Out of ten draws, three add children, one inserts siblings, one deletes nodes, one
        // deletes children, two select and two move the focus. Below four rows children are added
        // whatever the draw, so the other operations have something to work on.
        int op = Pick(10);
        int before = rows.Count();
        if (op < 3 || before < 4)
            AddChildren();
        else if (op < 4)
            InsertSiblings();
        else if (op < 5)
            Delete(false);
        else if (op < 6)
            Delete(true);
        else if (op < 8)
            SelectOne();
        else
            MoveFocus();
        // About every twentieth step scrolls to a random row, on both sides alike, so that later
        // changes above or at the top row are put to the test.
        if (Pick(20) == 0 && rows.Count() > 0) {
            rows.top = Pick(rows.Count());
            ref.top = rows.top == 0 ? nullptr : ref.Order()[static_cast<std::size_t>(rows.top)];
        }
        Check(step);
        // A fatal failure only leaves the called function, so it is looked for here; once the two
        // sides differ, later steps would fail for the same reason.
        if (HasFatalFailure() || HasFailure())
            return;
        largest = std::max(largest, rows.Count());
        mostSelected = std::max(mostSelected, rows.SelectionCount());
        for (int r = 0; r < rows.Count(); ++r)
            deepest = std::max(deepest, rows.Level(r));
        // Both sides start again from empty, which also clears focus, anchor and top and takes the
        // sequence through small trees repeatedly.
        if (rows.Count() > 200) {
            rows.DeleteAll();
            ref = TReference();
        }
    }
    // These three show that the draws really led to large, selected and nested trees; without them
    // a sequence that did little would pass.
    EXPECT_GT(largest, 150) << "the sequence grew the tree";
    EXPECT_GT(mostSelected, 5) << "the sequence selected ranges";
    EXPECT_GE(deepest, 4) << "the sequence nested nodes";
}

// --- status codes ---

TEST(RowsStatus, CodesOfBadInsertions)
{
    TTreeRows tree;
    auto one = Defs(1);
    EXPECT_EQ(tree.AddChildren(nullptr, 0, one.data()), NDE_BADARG);
    EXPECT_EQ(tree.AddChildren(nullptr, 1, nullptr), NDE_BADARG);
    ASSERT_EQ(tree.AddChildren(nullptr, 1, one.data()), 0);
    TreeNodeTag* deep = one[0].node;
    // With the root at level 0 this builds levels 1 to 31. That makes 32 levels, one for each bit
    // of a 32-bit line mask, and the next one is refused.
    for (int level = 1; level < 32; ++level) {
        auto child = Defs(1);
        ASSERT_EQ(tree.AddChildren(deep, 1, child.data()), 0) << level;
        deep = child[0].node;
    }
    EXPECT_EQ(tree.Level(deep->row), 31);
    auto tooDeep = Defs(1);
    EXPECT_EQ(tree.AddChildren(deep, 1, tooDeep.data()), NDE_TOODEEP);
    // A refused insertion leaves the definition as it was.
    EXPECT_EQ(tooDeep[0].node, nullptr);

    // The chain already takes 32 rows, so this batch fills the tree exactly to its limit, which is
    // still accepted; one more row is not.
    auto many = Defs(kTreeMaxRows - tree.Count());
    EXPECT_EQ(tree.AddChildren(nullptr, static_cast<int>(many.size()), many.data()), 0);
    EXPECT_EQ(tree.Count(), kTreeMaxRows);
    auto extra = Defs(1);
    EXPECT_EQ(tree.AddChildren(nullptr, 1, extra.data()), NDE_TOOMANYROWS);
    EXPECT_EQ(tree.Blocks(), 64);

    TTreeRows list(true);
    auto items = Defs(3);
    // Index -1 appends.
    ASSERT_EQ(list.InsertListItems(-1, 3, items.data()), 0);
    auto child = Defs(1);
    EXPECT_EQ(list.AddChildren(items[0].node, 1, child.data()), NDE_FLATLIST);
    auto atEnd = Defs(1, "end");
    EXPECT_EQ(list.InsertListItems(3, 1, atEnd.data()), 0);
    EXPECT_EQ(list.Node(3), atEnd[0].node) << "the index equal to the count appends";
    auto beyond = Defs(1);
    // The list has 4 rows by now, so 4 would still append and 5 is the first index refused.
    EXPECT_EQ(list.InsertListItems(5, 1, beyond.data()), NDE_BADINDEX);
    auto front = Defs(1, "front");
    EXPECT_EQ(list.InsertListItems(0, 1, front.data()), 0);
    EXPECT_EQ(list.Node(0), front[0].node);
    // The rows pushed down must have their own row numbers corrected too.
    EXPECT_EQ(list.Node(1)->row, 1);
}

// Keeps the address and a copy of the text of each node reported as deleted. The text has to be
// copied in the callback, since the node is freed after it; the addresses serve only for
// comparison.
class TRecordingServices : public TTreeRowServices {
public:
    explicit TRecordingServices(const TTreeRows*& rows) : rows(rows) {}
    void NodeDeleted(TreeNodeTag& node) override
    {
        deleted.push_back(&node);
        textAtCallback.emplace_back(node.text ? node.text : "");
    }
    const TTreeRows*& rows;
    std::vector<TreeNodeTag*> deleted;
    std::vector<std::string> textAtCallback;
};

TEST(RowsDeletion, TheCallbackSeesEveryNodeOnceBeforeItIsFreed)
{
    const TTreeRows* self = nullptr;
    TRecordingServices services(self);
    TTreeRows tree(false, &services);
    auto roots = Defs(2, "root");
    ASSERT_EQ(tree.AddChildren(nullptr, 2, roots.data()), 0);
    auto kids = Defs(3, "kid");
    ASSERT_EQ(tree.AddChildren(roots[0].node, 3, kids.data()), 0);
    auto grand = Defs(2, "grand");
    ASSERT_EQ(tree.AddChildren(kids[1].node, 2, grand.data()), 0);

    // The rows are root, kid, kid, grand, grand, kid, root. From the second kid on only two
    // siblings are left, so they go with the two grandchildren: four nodes, and the count of 5
    // does not reach into the next root.
    tree.DeleteNodes(kids[1].node, 5);  // more than the following siblings
    std::set<TreeNodeTag*> expected{kids[1].node, kids[2].node, grand[0].node, grand[1].node};
    EXPECT_EQ(std::set<TreeNodeTag*>(services.deleted.begin(), services.deleted.end()), expected);
    // The set above hides repeats; with the size also 4, no node was reported twice.
    EXPECT_EQ(services.deleted.size(), 4u);
    EXPECT_EQ(services.textAtCallback[0], "kid") << "the node is whole when the callback runs";
    // Of seven rows, the two roots and the first kid remain.
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.Row(1).state & ROW_HASNEXT, 0u) << "the first kid is the last one now";

    services.deleted.clear();
    tree.DeleteChildren(roots[1].node);  // no children: nothing changes
    EXPECT_TRUE(services.deleted.empty());
    EXPECT_NE(roots[1].node->flags & NODE_CLOSED, 0u);
    tree.DeleteChildren(roots[0].node);
    // The first kid was the only child left, and removing it turns its parent from opened to
    // closed.
    EXPECT_EQ(services.deleted.size(), 1u);
    EXPECT_NE(roots[0].node->flags & NODE_CLOSED, 0u);
    EXPECT_EQ(roots[0].node->flags & NODE_OPENED, 0u);
    services.deleted.clear();
    tree.DeleteNodes(roots[0].node, 2);  // the last rows: delete all
    EXPECT_EQ(services.deleted.size(), 2u);
    EXPECT_EQ(tree.Count(), 0);
}

TEST(RowsInsertionCache, ChildrenOfOneParentAppendWithoutASearch)
{
    TTreeRows tree;
    auto roots = Defs(2);
    ASSERT_EQ(tree.AddChildren(nullptr, 2, roots.data()), 0);
    auto first = Defs(2, "a");
    ASSERT_EQ(tree.AddChildren(roots[0].node, 2, first.data()), 0);
    // Read after the first batch, whose insertion leaves the place for the next child in the
    // cache.
    int scans = tree.insertionScans;
    auto second = Defs(2, "b");
    ASSERT_EQ(tree.AddChildren(roots[0].node, 2, second.data()), 0);
    EXPECT_EQ(tree.insertionScans, scans) << "the second batch took the cached row";
    // The rows are now root 0, the "a" nodes 1 and 2, the "b" nodes 3 and 4, and the second root
    // 5, so the batch landed behind its siblings and pushed the root down.
    EXPECT_EQ(second[0].node->row, 3);
    EXPECT_EQ(second[1].node->row, 4);
    EXPECT_EQ(roots[1].node->row, 5);

    tree.DeleteNodes(first[0].node, 1);
    auto third = Defs(1, "c");
    ASSERT_EQ(tree.AddChildren(roots[0].node, 1, third.data()), 0);
    EXPECT_EQ(tree.insertionScans, scans + 1) << "a deletion invalidates the cache";
    // The deletion moved the "b" nodes up to rows 2 and 3, so the new child belongs in row 4; a
    // stale cached row would put it one too far down.
    EXPECT_EQ(third[0].node->row, 4);
    EXPECT_EQ(tree.NextSibling(second[1].node), third[0].node);
}

}  // namespace

namespace {

// A length beyond the text's terminator, or the caller's buffer marked by a
// negative length, never reads past the terminator.
TEST(RowsText, LengthsStopAtTheTerminator)
{
    // The same node goes through all the calls, so each also shows that the text, length and flags
    // of the one before are replaced.
    TreeNodeTag node;
    const char text[] = "short";
    // The terminator ends the text after 5 characters, well before the 400 given, and the node
    // gets its own copy, marked by NODE_OWNTEXT.
    ASSERT_TRUE(TTreeRows::SetText(node, text, 400, false));
    EXPECT_EQ(node.textLength, 5);
    EXPECT_STREQ(node.text, "short");
    EXPECT_NE(node.flags & NODE_OWNTEXT, 0u);
    ASSERT_TRUE(TTreeRows::SetText(node, text, -1, false));
    // The pointers are compared, not the characters: the node now refers to the caller's array,
    // which must live as long as the node uses it.
    EXPECT_EQ(node.text, text) << "a negative length keeps the caller's buffer";
    EXPECT_EQ(node.textLength, 5);
    EXPECT_EQ(node.flags & NODE_OWNTEXT, 0u);
    // The flags come from scanning the text: the tab sets one, the line break the other.
    ASSERT_TRUE(TTreeRows::SetText(node, "a\tb\nc", 5, false));
    EXPECT_EQ(node.flags & (NODE_HASTAB | NODE_MULTILINE), NODE_HASTAB | NODE_MULTILINE);
    // A null text wins over the length, which becomes 0.
    ASSERT_TRUE(TTreeRows::SetText(node, nullptr, 3, false));
    EXPECT_EQ(node.text, nullptr);
    EXPECT_EQ(node.textLength, 0);
}

}  // namespace
