// The property node base over the real tree control, offscreen: statuses and
// their propagation to every ancestor (effective status, changed-children
// count, status images), the rows the nodes draw (text, images, font,
// expander, the build tag after the label, the way back from bold) and only
// while they have one, sorted and positional insertion,
// the focus when a row goes, one owner per node whatever deletes the rows,
// and the frame's shared services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/composerservices.h"
#include "composer/scrapheap.h"
#include "kernel/status.h"
#include "model/buildtagdb.h"
#include "model/dbuser.h"
#include "platform/gdi.h"
#include "support/composer/test_nodes.h"
#include "support/composer/tree_fixture.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"

namespace {

class PropNode : public TComposerTreeTest {
protected:
    void SetUp() override
    {
        TComposerTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        category = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "", TAbsClassProperty::LABEL_TYPE));
        leaf = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "f()"));
        other = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "g()"));
    }
    void ShowAll() { root->ShowNode(1, 3); }
    HBITMAP StatusImageOf(TAbsClassProperty* node)
    {
        const TTestTreeHost::TRow* row = host->RowOf(node);
        return row ? row->statusImage : nullptr;
    }

    TTestNode* category = nullptr;
    TTestNode* leaf = nullptr;
    TTestNode* other = nullptr;
};

// The whole tree shows as rows: texts by label style, levels, node and
// status images, the expander of nodes with children.
TEST_F(PropNode, ShownNodesDrawTheirRows)
{
    ShowAll();
    EXPECT_EQ(host->Texts(), (std::vector<std::string>{"CShape", " Member Functions", "  f()", "  g()"}));
    std::vector<TTestTreeHost::TRow> rows = host->Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].node, root.get());
    EXPECT_EQ(rows[2].node, leaf);
    for (const TTestTreeHost::TRow& row : rows)
        EXPECT_EQ(row.statusImage, host->Image(STATUSIMAGE_UNCHANGED)) << row.text;
    EXPECT_EQ(rows[0].nodeImage, host->Image(1));
    EXPECT_EQ(rows[1].micro, TComposerServices::MICRO_OPEN);
    EXPECT_EQ(rows[2].micro, -1);
    EXPECT_EQ(rows[2].font, -1);
    EXPECT_TRUE(category->IsOpen());
}

// A grandchild's status reaches every ancestor at once: an unchanged node
// with changed children reports changed; the count and the status images
// follow, and all comes back with the grandchild.
TEST_F(PropNode, AGrandchildsStatusReachesEveryAncestor)
{
    struct Row {
        int set;
        int leafEffective;
        int leafImage;  // -1: no row
        int ancestorEffective;
        int changedChildren;
        int ancestorImage;
    };
    const Row rows[] = {
        {NODE_CHANGED, NODE_CHANGED, STATUSIMAGE_CHANGED - 1, NODE_CHANGED, 1, STATUSIMAGE_CHANGED - 1},
        {NODE_NEW, NODE_NEW, STATUSIMAGE_NEW - 1, NODE_CHANGED, 1, STATUSIMAGE_CHANGED - 1},
        {NODE_DELETED, NODE_DELETED, -1, NODE_CHANGED, 1, STATUSIMAGE_CHANGED - 1},
        {NODE_UNCHANGED, NODE_UNCHANGED, -1, NODE_UNCHANGED, 0, STATUSIMAGE_UNCHANGED},
    };
    ShowAll();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        leaf->SetStatus(row.set);
        EXPECT_EQ(leaf->GetStatus(0), row.leafEffective);
        if (row.leafImage < 0)
            EXPECT_EQ(host->RowOf(leaf), nullptr);
        else
            EXPECT_EQ(StatusImageOf(leaf), host->Image(row.leafImage));
        for (TAbsClassProperty* ancestor :
            {static_cast<TAbsClassProperty*>(category), static_cast<TAbsClassProperty*>(root.get())}) {
            EXPECT_EQ(ancestor->GetOwnStatus(), NODE_UNCHANGED);
            EXPECT_EQ(ancestor->GetStatus(0), row.ancestorEffective);
            EXPECT_EQ(ancestor->GetChangedChildren(), row.changedChildren);
            EXPECT_EQ(StatusImageOf(ancestor), host->Image(row.ancestorImage));
        }
    }
    // Marking a node deleted had the window check its text windows once.
    EXPECT_EQ(host->textWindowChecks, 1);
}

// The status image by effective status, one less while the node can be
// saved; a node that cannot be saved shows the plain images, and under a new
// ancestor a node counts as new.
TEST_F(PropNode, StatusImagesFollowTheEffectiveStatus)
{
    struct Row {
        int status;
        int saveable;
        int image;
    };
    const Row rows[] = {
        {NODE_EMPTY, 1, STATUSIMAGE_EMPTY},
        {NODE_UNCHANGED, 1, STATUSIMAGE_UNCHANGED},
        {NODE_CHANGED, 1, 86},
        {NODE_NEW, 1, 88},
        {NODE_DELETED, 1, 90},
        {NODE_CHANGED, 0, 87},
        {NODE_NEW, 0, 89},
        {NODE_DELETED, 0, 91},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.status << "/" << row.saveable);
        leaf->saveable = row.saveable;
        leaf->SetStatus(row.status);
        EXPECT_EQ(leaf->GetBitmap(1), row.image);
    }
    leaf->SetStatus(NODE_UNCHANGED);
    category->SetStatus(NODE_NEW);
    EXPECT_EQ(leaf->GetStatus(1), NODE_NEW);
    EXPECT_EQ(leaf->GetStatus(0), NODE_UNCHANGED);
    EXPECT_EQ(leaf->GetBitmap(1), 89);
}

// A node draws only while it has a row: changes to nodes that are not shown
// leave the tree alone, and a root made as a copy has no window at all.
TEST_F(PropNode, NodesWithoutRowsDrawNothing)
{
    root->ShowNode(1, 0);
    ASSERT_EQ(host->Rows().size(), 1u);
    leaf->SetStatus(NODE_CHANGED);
    leaf->UpdateDisplay();
    other->SetStatus(NODE_NEW);
    EXPECT_EQ(host->Rows().size(), 1u);
    EXPECT_EQ(leaf->GetTreeItem(), nullptr);
    EXPECT_EQ(StatusImageOf(root.get()), host->Image(86));

    TTestRoot copy(nullptr, nullptr, "copy");
    copy.SetStatus(NODE_NEW);
    auto* child = copy.Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "h()"), NODE_NEW);
    copy.ShowNode(1, 3);
    child->SetStatus(NODE_CHANGED);
    EXPECT_EQ(copy.GetTreeItem(), nullptr);
    EXPECT_EQ(child->GetTreeItem(), nullptr);
    EXPECT_EQ(host->Rows().size(), 1u);
}

// The text is set through the control only when it changed; a node's font
// is its font definition.
TEST_F(PropNode, TextAndFontFollowTheNode)
{
    ShowAll();
    leaf->value = "f(int)";
    leaf->font = NODEFONT_BOLD;
    leaf->UpdateDisplay();
    const TTestTreeHost::TRow* row = host->RowOf(leaf);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, "f(int)");
    EXPECT_EQ(row->font, NODEFONT_BOLD);
}

// A bold row goes back to the tree's own font when its node asks for the
// normal one again.
TEST_F(PropNode, ABoldRowGoesBackToTheNormalFont)
{
    ShowAll();
    leaf->font = NODEFONT_BOLD;
    leaf->UpdateDisplay();
    ASSERT_EQ(host->RowOf(leaf)->font, NODEFONT_BOLD);
    leaf->font = NODEFONT_NORMAL;
    leaf->UpdateDisplay();
    EXPECT_EQ(host->RowOf(leaf)->font, NODEFONT_NORMAL);
    EXPECT_EQ(host->RowOf(other)->font, NODEFONT_NORMAL);
}

class TRepositoryUser : public TDatabaseUser {};

// A set build tag follows the label as the condition the generator writes:
// a symbol, a definition of the build-tag database, an inverted one; a tag
// without text or without a repository shows nothing; a definition the
// database lacks leaves the plain label and is shown as information.
class BuildTagSuffix : public PropNode {
protected:
    void SetUp() override
    {
        PropNode::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(repository.AttachToName("suffix"));
        user.SetDatabase(&repository);
        root->databaseUser = &user;
        ASSERT_TRUE(tags.AddBuildTag("%Unix", "defined(__unix__) && !defined(__APPLE__)", 1)) << tags.Status();
        TBuildTagDatabase::SetInstance(&tags, 0);
    }
    void TearDown() override
    {
        TBuildTagDatabase::SetInstance(nullptr, 0);
        PropNode::TearDown();
    }
    std::string RowOf(const std::string& field)
    {
        leaf->buildTag = field;
        leaf->UpdateDisplay();
        return host->RowOf(leaf)->text;
    }

    TMemoryDatabase repository{&sys.System()};
    TRepositoryUser user;
    TBuildTagDatabase tags{&sys.System()};
};

TEST_F(BuildTagSuffix, ASetTagFollowsTheLabel)
{
    ShowAll();
    struct TCase {
        std::string field;
        std::string row;
    } const cases[] = {
        {"", "f()"},
        {std::string("2"), "f()"},
        {"2DEBUG", "f() -- [#if defined(DEBUG)]"},
        {"6DEBUG", "f() -- [#if !defined(DEBUG)]"},
        {"0VERSION > 3", "f() -- [#if VERSION > 3]"},
        {"1%Unix", "f() -- [#if defined(__unix__) && !defined(__APPLE__)]"},
    };
    for (const TCase& each : cases)
        EXPECT_EQ(RowOf(each.field), each.row) << "field " << each.field;
    EXPECT_EQ(sys.Dialog().Count(), 0);

    EXPECT_EQ(RowOf("1%Nowhere"), "f()");
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Info);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_TAG_LOOKUP_FAILED);
    EXPECT_FALSE(tags.Error()) << "the failure was shown";

    root->databaseUser = nullptr;
    EXPECT_EQ(RowOf("2DEBUG"), "f()") << "no repository, no build-tag database";
}

// Children sort by their text (lower case, unsigned bytes) unless the
// parent lists their types; a positional child without place goes after
// the other positional ones, before the first sorted one.
TEST_F(PropNode, InsertionKeepsTheOrder)
{
    category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "B()"));
    category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"));
    auto* first = new TTestNode(NODETYPE_MEMBER_FUNCTION, "z1");
    first->MakePositional();
    category->Add(first);
    auto* second = new TTestNode(NODETYPE_MEMBER_FUNCTION, "z2");
    second->MakePositional();
    category->Add(second);
    std::vector<std::string> values;
    for (TAbsClassProperty* child : category->Children())
        values.push_back(static_cast<TTestNode*>(child)->value);
    EXPECT_EQ(values, (std::vector<std::string>{"z1", "z2", "a()", "B()", "f()", "g()"}));
}

class TTypedParent : public TTestNode {
public:
    TTypedParent() : TTestNode(NODETYPE_CLASS, "typed") {}
    const std::vector<int>* GetChildTypes() override { return &types; }
    std::vector<int> types = {1603, 1601, 1607};
};

TEST_F(PropNode, ListedChildTypesDecideTheOrder)
{
    TTypedParent parent;
    parent.Add(new TTestNode(1607, "a"));
    parent.Add(new TTestNode(1699, "b"));
    parent.Add(new TTestNode(1601, "c"));
    parent.Add(new TTestNode(1603, "d"));
    std::vector<int> types;
    for (TAbsClassProperty* child : parent.Children())
        types.push_back(child->GetTypeId());
    EXPECT_EQ(types, (std::vector<int>{1603, 1601, 1607, 1699}));
}

// A child of status 0 is loaded while linked; a failed load leaves the
// failure in the parent and deletes the child when asked.
TEST_F(PropNode, InsertingLoadsEmptyChildren)
{
    auto* loaded = new TTestNode(NODETYPE_MEMBER_FUNCTION, "h()");
    ASSERT_TRUE(category->AddChildNode(loaded));
    EXPECT_EQ(loaded->loads, 1);
    EXPECT_EQ(loaded->GetOwnStatus(), NODE_UNCHANGED);

    auto* failing = new TTestNode(NODETYPE_MEMBER_FUNCTION, "x()");
    failing->failLoad = ESP_FILE_NOT_FOUND;
    EXPECT_FALSE(category->AddChildNode(failing));  // deleted: ASan would see a use
    EXPECT_EQ(category->Status(), ESP_FILE_NOT_FOUND);
    EXPECT_EQ(category->Children().size(), 3u);
    EXPECT_EQ(category->GetChangedChildren(), 0);
}

// Removing the focused row moves the focus to the next sibling, else the
// previous one, else the parent.
TEST_F(PropNode, TheFocusLeavesARemovedRow)
{
    auto* third = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "h()"));
    ShowAll();
    struct Row {
        TAbsClassProperty* removed;
        TAbsClassProperty* focus;
    };
    const Row rows[] = {{leaf, other}, {third, other}, {other, category}};
    for (const Row& row : rows) {
        row.removed->SelectNode();
        ASSERT_EQ(host->tree.GetFocusNode(), row.removed->GetTreeItem());
        row.removed->ShowNode(0, 0);
        EXPECT_EQ(host->tree.GetFocusNode(), row.focus->GetTreeItem());
    }
}

// One owner per node: rows that the control deletes by itself only let go
// of their nodes, which their parents still own and delete once.
TEST_F(PropNode, RowsDeletedByTheControlLetGoOfTheirNodes)
{
    ShowAll();
    host->tree.Delete(category->GetTreeItem());
    EXPECT_EQ(category->GetTreeItem(), nullptr);
    EXPECT_EQ(leaf->GetTreeItem(), nullptr);
    EXPECT_FALSE(category->IsOpen());
    EXPECT_EQ(host->Rows().size(), 1u);
    category->ShowNode(1, 3);
    EXPECT_EQ(host->Rows().size(), 4u);
    host->tree.DeleteAll();
    EXPECT_EQ(root->GetTreeItem(), nullptr);
    EXPECT_EQ(other->GetTreeItem(), nullptr);
    root.reset();  // deletes every node once, after their rows went
}

// Deleting a shown node takes its rows and its children with it; the
// parent recounts and hears of it.
TEST_F(PropNode, DeletingANodeTakesItsBranchAndRows)
{
    ShowAll();
    leaf->SetStatus(NODE_CHANGED);
    ASSERT_EQ(root->GetChangedChildren(), 1);
    delete category;
    EXPECT_EQ(host->Texts(), (std::vector<std::string>{"CShape"}));
    EXPECT_EQ(root->GetChangedChildren(), 0);
    EXPECT_EQ(root->GetStatus(0), NODE_UNCHANGED);
    EXPECT_EQ(StatusImageOf(root.get()), host->Image(STATUSIMAGE_UNCHANGED));
}

// Compacting an unchanged branch drops its children; a changed one stays.
TEST_F(PropNode, CompactDropsOnlyUnchangedBranches)
{
    leaf->SetStatus(NODE_CHANGED);
    EXPECT_FALSE(category->Compact());
    leaf->SetStatus(NODE_UNCHANGED);
    EXPECT_TRUE(category->Compact());
    EXPECT_TRUE(category->Children().empty());
    EXPECT_FALSE(category->IsFilled());
}

// The frame's services: the 94-entry bitmap table over the user-interface
// library's bitmaps, the clipboard made once, the two fonts.
TEST(ComposerServices, HoldTheSharedPieces)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TComposerServices services(&sys.System());
    EXPECT_EQ(services.Bitmaps().GetMaxBitmaps(), 94);
    const int* table = TComposerServices::BitmapTable();
    struct Row {
        int index;
        int id;
        int colour;
    };
    // The node types and statuses name their pictures by these indexes: the
    // status of an unchanged node (85) is bitmap 301, a class's closed
    // image (5) bitmap 309, a protected member's access image (81) 425.
    const Row rows[] = {{0, 500, COLOR_MENU}, {3, 503, COLOR_MENU}, {4, 308, COLOR_WINDOW}, {5, 309, COLOR_WINDOW},
        {11, 315, COLOR_WINDOW}, {12, 320, COLOR_WINDOW}, {40, 348, COLOR_WINDOW}, {41, 350, COLOR_WINDOW},
        {58, 384, COLOR_WINDOW}, {59, 386, -1}, {60, 388, COLOR_WINDOW}, {76, 420, COLOR_WINDOW},
        {77, 421, COLOR_WINDOW}, {81, 425, COLOR_WINDOW}, {83, 427, COLOR_WINDOW},
        {STATUSIMAGE_EMPTY, 300, COLOR_WINDOW}, {STATUSIMAGE_UNCHANGED, 301, COLOR_WINDOW},
        {STATUSIMAGE_CHANGED, 303, COLOR_WINDOW}, {STATUSIMAGE_NEW, 305, COLOR_WINDOW},
        {STATUSIMAGE_DELETED, 307, COLOR_WINDOW}, {92, 610, -1}, {93, 611, -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(table[2 * row.index], row.id) << row.index;
        EXPECT_EQ(table[2 * row.index + 1], row.colour) << row.index;
        EXPECT_NE(services.Bitmaps().GetBitmapHandle(row.index), nullptr) << row.index;
    }
    // Each status image has the status bitmaps' size.
    for (int index = STATUSIMAGE_EMPTY; index <= STATUSIMAGE_DELETED; ++index) {
        int width = 0;
        int height = 0;
        services.Bitmaps().GetBitmapSize(index, width, height);
        EXPECT_EQ(width, 9) << index;
        EXPECT_EQ(height, 11) << index;
    }
    for (int index :
        std::vector<int>{STATUSIMAGE_UNCHANGED, 86, STATUSIMAGE_CHANGED, STATUSIMAGE_NEW, STATUSIMAGE_DELETED, 92})
        EXPECT_NE(services.Bitmaps().GetBitmapHandle(index), nullptr) << index;
    TScrapHeap* heap = services.GetScrapHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(services.GetScrapHeap(), heap);
    ASSERT_NE(services.GetBoldFont(), nullptr);
    EXPECT_GT(services.GetBoldFont()->weight, services.GetNormalFont()->weight);
    EXPECT_EQ(services.GetBoldFont(), services.GetBoldFont());
}

}  // namespace
