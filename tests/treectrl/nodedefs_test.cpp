// Definition blocks of the C interface against the insert and delete calls:
// blocks aligned for their definitions, and a random stream of operations
// (a fixed seed, the kinds drawn from a table) on a tree and a flat list, in
// which a block the library did not make is refused (-9) untouched, a count
// beyond a block's end is refused (-7) without a definition written, and
// every accepted insertion and deletion leaves the row count a model keeps.
// Built with the sanitizers, the stream finds a read or write past a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/qt/recording_window.h"
#include "treectrl/nodectrlapi.h"

namespace {

TEST(NodeDefs, BlocksAreAlignedForTheirDefinitions)
{
    std::vector<TreeNodeDefTag*> blocks;
    for (int count = 1; count <= 64; ++count) {
        TreeNodeDefTag* defs = NDC_NodeDefAlloc(nullptr, count);
        ASSERT_NE(defs, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(defs) % alignof(std::max_align_t), 0u) << count;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(defs) % alignof(TreeNodeDefTag), 0u) << count;
        blocks.push_back(defs);
    }
    for (TreeNodeDefTag* defs : blocks)
        EXPECT_EQ(NDC_NodeDefFree(nullptr, defs), 0);
}

enum class TOp {
    AddRoots,       // roots from a library block
    AddChildren,    // children of a random node
    InsertSibling,  // siblings before or after a random node
    AddItems,       // items appended to the flat list
    InsertItems,    // items before a random item of the flat list
    DeleteNode,     // a random node with its descendants
    DeleteItems,    // a run of items of the flat list
    Foreign,        // a block the library did not make, to a random insert call
    Oversized,      // a count beyond the block's end, to a random insert call
};

// The operations and how often each is drawn.
const std::vector<std::pair<TOp, int>> kOperations = {
    {TOp::AddRoots, 3},
    {TOp::AddChildren, 4},
    {TOp::InsertSibling, 3},
    {TOp::AddItems, 3},
    {TOp::InsertItems, 3},
    {TOp::DeleteNode, 3},
    {TOp::DeleteItems, 2},
    {TOp::Foreign, 2},
    {TOp::Oversized, 2},
};

// The expected tree: each node's parent (null for a root).
class TTreeModel {
public:
    void Added(TreeNodeDefTag* defs, int count, TreeNodeTag* parent)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_NE(defs[i].node, nullptr);
            parents[defs[i].node] = parent;
        }
    }
    // Forgets the node and its descendants.
    void Deleted(TreeNodeTag* node)
    {
        std::vector<TreeNodeTag*> gone;
        for (const auto& [each, parent] : parents)
            if (Within(each, node))
                gone.push_back(each);
        for (TreeNodeTag* each : gone)
            parents.erase(each);
    }
    int Count() const { return static_cast<int>(parents.size()); }
    TreeNodeTag* Pick(std::mt19937& random) const
    {
        if (parents.empty())
            return nullptr;
        auto at = parents.begin();
        std::advance(at, std::uniform_int_distribution<int>(0, Count() - 1)(random));
        return at->first;
    }
    TreeNodeTag* ParentOf(TreeNodeTag* node) const { return parents.at(node); }

private:
    bool Within(TreeNodeTag* node, TreeNodeTag* ancestor) const
    {
        for (; node != nullptr; node = parents.at(node))
            if (node == ancestor)
                return true;
        return false;
    }
    std::map<TreeNodeTag*, TreeNodeTag*> parents;
};

class NodeDefStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, 200, 150, 0, 0, 1);
        list = NDL_CreateList(nullptr, parent.m_hWnd, 0, 0, 200, 150, NDS_FLATLIST, 0, 2);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(list, nullptr);
    }

    // A block of `count` definitions named "<step>.<i>".
    TreeNodeDefTag* Block(int count, int step)
    {
        TreeNodeDefTag* defs = NDC_NodeDefAlloc(tree, count);
        EXPECT_NE(defs, nullptr);
        for (int i = 0; defs != nullptr && i < count; ++i) {
            std::string text = std::to_string(step) + "." + std::to_string(i);
            EXPECT_EQ(NDC_NodeDefSetText(tree, defs, i, static_cast<int>(text.size()), text.c_str(), 0), 0);
        }
        return defs;
    }

    // One of the insert calls on `defs`, chosen by `which`.
    int Insert(int which, int count, TreeNodeDefTag* defs)
    {
        TreeNodeTag* node = model.Pick(random);
        switch (which % 4) {
        case 0:
            return NDT_AddChildren(tree, nullptr, count, defs);
        case 1:
            return node ? NDT_InsertSiblings(tree, node, 1, count, defs) : NDT_AddChildren(tree, nullptr, count, defs);
        case 2:
            return NDL_AddListItems(list, count, defs);
        default:
            return NDL_InsertListItems(list, 0, count, defs);
        }
    }

    void Step(TOp op, int step);

    TRecordingWindow parent{300, 200};
    HWND tree = nullptr;
    HWND list = nullptr;
    TTreeModel model;
    int items = 0;
    std::mt19937 random{20261216};
};

void NodeDefStream::Step(TOp op, int step)
{
    int count = std::uniform_int_distribution<int>(1, 6)(random);
    TreeNodeTag* node = model.Pick(random);
    switch (op) {
    case TOp::AddRoots:
    case TOp::AddChildren:
    case TOp::InsertSibling: {
        TreeNodeDefTag* defs = Block(count, step);
        TreeNodeTag* under = op == TOp::AddChildren ? node : nullptr;
        int status = op == TOp::InsertSibling && node != nullptr ? NDT_InsertSiblings(tree, node, step % 2, count, defs)
                                                                 : NDT_AddChildren(tree, under, count, defs);
        ASSERT_EQ(status, 0);
        model.Added(defs, count, op == TOp::InsertSibling && node != nullptr ? model.ParentOf(node) : under);
        NDC_NodeDefFree(tree, defs);
        break;
    }
    case TOp::AddItems:
    case TOp::InsertItems: {
        TreeNodeDefTag* defs = Block(count, step);
        int index = op == TOp::AddItems ? -1 : std::uniform_int_distribution<int>(0, items)(random);
        ASSERT_EQ(NDL_InsertListItems(list, index, count, defs), 0);
        items += count;
        NDC_NodeDefFree(tree, defs);
        break;
    }
    case TOp::DeleteNode:
        if (node != nullptr) {
            ASSERT_EQ(NDC_DeleteNode(tree, node), 0);
            model.Deleted(node);
        }
        break;
    case TOp::DeleteItems:
        if (items > 0) {
            int first = std::uniform_int_distribution<int>(0, items - 1)(random);
            int run = std::min(count, items - first);
            ASSERT_EQ(NDC_DeleteItems(list, first, run), 0);
            items -= run;
        }
        break;
    case TOp::Foreign: {
        // Marked fields show that nothing of the block was written.
        std::vector<TreeNodeDefTag> foreign(static_cast<std::size_t>(count));
        auto* mark = reinterpret_cast<TreeNodeTag*>(&foreign);
        for (TreeNodeDefTag& def : foreign)
            def.node = mark;
        EXPECT_EQ(Insert(step, count, foreign.data()), NDE_BADARG);
        for (const TreeNodeDefTag& def : foreign)
            EXPECT_EQ(def.node, mark);
        break;
    }
    case TOp::Oversized: {
        TreeNodeDefTag* defs = Block(count, step);
        int over = count + std::uniform_int_distribution<int>(1, 40)(random);
        EXPECT_EQ(Insert(step, over, defs), NDE_BADINDEX) << over << " of " << count;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(defs[i].node, nullptr);
        EXPECT_EQ(Insert(step, 0, defs), NDE_BADARG) << "no definitions";
        EXPECT_EQ(Insert(step, count, nullptr), NDE_BADARG) << "no block";
        NDC_NodeDefFree(tree, defs);
        break;
    }
    }
}

TEST_F(NodeDefStream, ARandomStreamKeepsTheRowCountsAndRefusesBadBlocks)
{
    std::vector<TOp> drawn;
    for (const auto& [op, weight] : kOperations)
        drawn.insert(drawn.end(), static_cast<std::size_t>(weight), op);
    for (int step = 0; step < 600; ++step) {
        TOp op = drawn[std::uniform_int_distribution<std::size_t>(0, drawn.size() - 1)(random)];
        SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(static_cast<int>(op)));
        ASSERT_NO_FATAL_FAILURE(Step(op, step));
        ASSERT_EQ(NDC_GetCount(tree), model.Count());
        ASSERT_EQ(NDC_GetCount(list), items);
    }
    EXPECT_GT(model.Count() + items, 0) << "the stream inserted something";
}

}  // namespace
