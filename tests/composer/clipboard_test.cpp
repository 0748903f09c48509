// Copy, cut, paste and delete through the node clipboard: the ten owning
// slots, copies that leave out empty and deleted branches and leave nothing
// behind when they fail, the paste modes with every Shift answer, and the
// questions before delete, replace and reload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/scrapheap.h"
#include "kernel/childproc.h"
#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/composer/tree_fixture.h"
#include "support/kernel/system_fixture.h"

namespace {

// Counts the nodes of this kind alive, so that a test sees every one go.
class TCountedNode : public TTestNode {
public:
    explicit TCountedNode(std::string value) : TTestNode(NODETYPE_MEMBER_FUNCTION, std::move(value)) { ++alive; }
    ~TCountedNode() override { --alive; }
    TAbsClassProperty* Create() const override { return new TCountedNode(""); }
    static int alive;
};
int TCountedNode::alive = 0;

TEST(ScrapHeap, TenOwningSlots)
{
    TScrapHeap heap;
    EXPECT_EQ(heap.GetCurrentSlot(), 0);
    for (int slot : {-1, 0, 9, 10})
        EXPECT_EQ(heap.Get(slot), nullptr) << slot;
    heap.Put(new TCountedNode("first"));
    heap.Set(new TCountedNode("last"), 9);
    EXPECT_EQ(TCountedNode::alive, 2);
    EXPECT_EQ(static_cast<TTestNode*>(heap.GetCurrent())->value, "first");
    heap.Put(new TCountedNode("second"));  // the first is deleted
    EXPECT_EQ(TCountedNode::alive, 2);
    EXPECT_EQ(static_cast<TTestNode*>(heap.Get(0))->value, "second");

    TCountedNode outside("outside");  // not taken over: still the caller's
    heap.Set(&outside, 10);
    heap.Set(&outside, -1);
    EXPECT_EQ(heap.Get(10), nullptr);

    heap.Clear(9);
    EXPECT_EQ(heap.Get(9), nullptr);
    EXPECT_EQ(TCountedNode::alive, 2);
    {
        TScrapHeap other;
        other.Set(new TCountedNode("x"), 3);
        other.Set(new TCountedNode("y"), 4);
    }
    EXPECT_EQ(TCountedNode::alive, 2);
    heap.ClearAll();
    EXPECT_EQ(TCountedNode::alive, 1);
}

// A class open in a window: root, category, and the leaves f() and g(),
// each with a parameter below.
class Clipboard : public TComposerTreeTest {
protected:
    void SetUp() override
    {
        TComposerTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        CheckShiftHold(Prompt);
        category = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "", TAbsClassProperty::LABEL_TYPE));
        f = category->Add(Positional(new TTestNode(NODETYPE_MEMBER_FUNCTION, "f()")));
        g = category->Add(Positional(new TTestNode(NODETYPE_MEMBER_FUNCTION, "g()")));
        f->Add(new TTestNode(1651, "q"));
        g->Add(new TTestNode(1651, "r"));
        root->ShowNode(1, 3);
    }
    void TearDown() override
    {
        CheckShiftHold(Prompt);
        TComposerTreeTest::TearDown();
    }
    static TTestNode* Positional(TTestNode* node)
    {
        node->MakePositional();
        return node;
    }
    TScrapHeap& Heap() { return *host->services.GetScrapHeap(); }
    // Puts a branch "h()" with a parameter "p" into the clipboard.
    TTestNode* PutScrap()
    {
        auto* scrap = Positional(new TTestNode(NODETYPE_MEMBER_FUNCTION, "h()"));
        scrap->SetStatus(NODE_NEW);
        scrap->Add(new TTestNode(1651, "p"), NODE_NEW);
        Heap().Put(scrap);
        return scrap;
    }

    TTestNode* category = nullptr;
    TTestNode* f = nullptr;
    TTestNode* g = nullptr;
};

// The copy leaves out empty and deleted nodes with their branches; every
// node of the copy is new, made by Create and CopyFrom, and has no row.
TEST_F(Clipboard, CopySkipsEmptyAndDeletedBranches)
{
    auto* empty = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "e()"), NODE_EMPTY);
    empty->Add(new TTestNode(1651, "under empty"));
    g->SetStatus(NODE_DELETED);
    f->SetStatus(NODE_CHANGED);
    ASSERT_TRUE(category->Do(ID_EDIT_COPY)) << category->Status();
    TAbsClassProperty* copy = Heap().GetCurrent();
    ASSERT_NE(copy, nullptr);
    // Without a window the copy has no type names to show.
    EXPECT_EQ(Outline(copy), (std::vector<std::string>{"(3)", " f()(3)", "  q(3)"}));
    EXPECT_EQ(copy->GetTreeItem(), nullptr);
    EXPECT_EQ(copy->GetClassTreeWindow(), nullptr);
    EXPECT_EQ(static_cast<TTestNode*>(copy->GetFirstChild())->copyFromCalls, 1);
    // The original is untouched.
    EXPECT_EQ(f->GetOwnStatus(), NODE_CHANGED);
    // Rows: root, category, f() and q; g() went when it was marked, e() is empty.
    EXPECT_EQ(host->Texts().size(), 4u);
}

// A copy that fails half-way leaves no copy anywhere (the slot keeps what it
// held) and its reason in the node the copy started at.
TEST_F(Clipboard, AFailedCopyLeavesNothing)
{
    TTestNode* before = PutScrap();
    // Copied in order f(), g(), k(): k() is copied when its child fails.
    auto* third = category->Add(new TCountedNode("k()"));
    TTestNode* failing = third->Add(new TTestNode(1651, "k1"));
    int alive = TCountedNode::alive;
    failing->failCreate = ESP_OUT_OF_MEMORY;
    EXPECT_FALSE(category->Do(ID_EDIT_COPY));
    EXPECT_EQ(category->Status(), ESP_OUT_OF_MEMORY);
    EXPECT_STREQ(category->LocMsg(), "TTestNode::Create()");
    EXPECT_EQ(Heap().GetCurrent(), before);
    EXPECT_EQ(TCountedNode::alive, alive);  // the partial copy of k() went
    EXPECT_FALSE(failing->Error());
}

TEST_F(Clipboard, CopyWithoutAClipboardFails)
{
    TTestRoot detached(nullptr, nullptr, "detached");
    detached.SetStatus(NODE_UNCHANGED);
    auto* node = detached.Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "f()"));
    EXPECT_FALSE(node->Do(ID_EDIT_COPY));
    EXPECT_EQ(node->Status(), ESP_INTERNAL_ERROR);
    EXPECT_STREQ(node->LocMsg(), "No scrap heap!");
}

// Paste modes 0-5 with the Shift answer 0, 1 and 2 (2 through the key
// mode): where the copy goes, the statuses, and whether the target took the
// copy's attributes.
TEST_F(Clipboard, PasteModesAndShiftAnswers)
{
    const std::vector<std::string> added = {
        "Member Functions(1)", " f()(1)", "  q(1)", " g()(1)", "  r(1)", " h()(3)", "  p(3)"};
    const std::vector<std::string> first = {
        "Member Functions(1)", " h()(3)", "  p(3)", " f()(1)", "  q(1)", " g()(1)", "  r(1)"};
    const std::vector<std::string> sibling = {
        "Member Functions(1)", " f()(1)", "  q(1)", " h()(3)", "  p(3)", " g()(1)", "  r(1)"};
    const std::vector<std::string> kept = {"Member Functions(1)", " f()(1)", "  q(1)", " g()(1)", "  r(1)"};
    const std::vector<std::string> replaced = {
        "Member Functions(1)", " h()(2)", "  p(3)", "  q(4)", " g()(1)", "  r(1)"};
    struct Row {
        int mode;
        int shift;
        NYP hold;
        bool atCategory;
        const std::vector<std::string>* outline;
        int targetCopyFrom;
    };
    const Row rows[] = {
        {0, 0, Prompt, true, &added, 0},
        {0, 1, Prompt, true, &added, 0},
        {0, 2, Yes, true, &added, 0},
        {1, 0, Prompt, true, &first, 0},
        {1, 1, Prompt, true, &first, 0},
        {1, 2, No, true, &first, 0},
        {2, 0, Prompt, false, &sibling, 0},
        {2, 1, Prompt, false, &sibling, 0},
        {2, 2, Yes, false, &sibling, 0},
        {3, 0, Prompt, true, &kept, 0},
        {3, 1, Prompt, true, &replaced, 1},
        {3, 2, Yes, true, &replaced, 1},
        {3, 2, No, true, &kept, 0},
        {4, 0, Prompt, false, &kept, 0},
        {4, 1, Prompt, false, &replaced, 1},
        {4, 2, Yes, false, &replaced, 1},
        {5, 0, Prompt, false, &sibling, 0},
        {5, 1, Prompt, false, &replaced, 1},
        {5, 2, Yes, false, &replaced, 1},
        {5, 2, No, false, &sibling, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "mode " << row.mode << " shift " << row.shift << " hold " << row.hold);
        TearDown();
        SetUp();
        TTestNode* scrap = PutScrap();
        CheckShiftHold(row.hold);
        TTestNode* target = row.atCategory ? category : f;
        ASSERT_TRUE(target->Paste(nullptr, row.mode, 0, row.shift)) << target->Status();
        EXPECT_EQ(Outline(category), *row.outline);
        EXPECT_EQ(f->copyFromCalls, row.targetCopyFrom);
        EXPECT_EQ(Heap().GetCurrent(), scrap);
        EXPECT_EQ(Outline(scrap), (std::vector<std::string>{"h()(3)", " p(3)"}));
        EXPECT_EQ(receiver.Calls().size(), 0u);
    }
}

// The clipboard keeps its branch: pasting twice inserts twice, and the
// pasted copy is shown and selected.
TEST_F(Clipboard, PastingTwiceInsertsTwice)
{
    PutScrap();
    ASSERT_TRUE(category->Paste(nullptr, PASTE_CHILD, 0, 0));
    ASSERT_TRUE(category->Paste(nullptr, PASTE_CHILD, 0, 0));
    std::vector<std::string> values;
    for (TAbsClassProperty* child : category->Children())
        values.push_back(static_cast<TTestNode*>(child)->value);
    EXPECT_EQ(values, (std::vector<std::string>{"f()", "g()", "h()", "h()"}));
    TAbsClassProperty* last = category->Children().back();
    ASSERT_NE(last->GetTreeItem(), nullptr);
    EXPECT_EQ(host->tree.GetFocusNode(), last->GetTreeItem());
    EXPECT_EQ(category->GetChangedChildren(), 2);
}

// A paste needs a scrap and a node that takes one.
TEST_F(Clipboard, PasteWithoutScrapFails)
{
    EXPECT_FALSE(category->Paste(nullptr, PASTE_CHILD, 0, 0));
    EXPECT_STREQ(category->LocMsg(), "TAbsClassProperty::FindScrap()");
    category->ClearError();
    PutScrap();
    host->readOnly = 1;
    EXPECT_FALSE(category->Paste(nullptr, PASTE_CHILD, 0, 0));
    EXPECT_EQ(category->Status(), ESP_INTERNAL_ERROR);
    host->readOnly = 0;
    f->ClearError();
    EXPECT_FALSE(f->Do(ID_EDIT_PASTE));  // the base takes no pastes
    EXPECT_STREQ(f->LocMsg(), "TAbsClassProperty::DoPaste()");
}

// Cut is copy then delete: a stored node stays marked, a new one goes.
TEST_F(Clipboard, CutIsCopyThenDelete)
{
    ASSERT_TRUE(g->Do(ID_EDIT_CUT)) << g->Status();
    EXPECT_EQ(g->GetOwnStatus(), NODE_DELETED);
    EXPECT_EQ(g->GetTreeItem(), nullptr);
    EXPECT_EQ(Outline(Heap().GetCurrent()), (std::vector<std::string>{"g()(3)", " r(3)"}));

    auto* fresh = category->Add(new TCountedNode("n()"), NODE_NEW);
    int alive = TCountedNode::alive;
    ASSERT_TRUE(fresh->Do(ID_EDIT_CUT));    // not asked about: it is new
    EXPECT_EQ(TCountedNode::alive, alive);  // the node went, its copy came
    EXPECT_EQ(static_cast<TTestNode*>(Heap().GetCurrent())->value, "n()");
    EXPECT_EQ(category->Children().size(), 2u);
    EXPECT_EQ(questions.size(), 1u);
}

// Delete, replace and reload ask the question alone, naming the node's
// type; Cancel leaves the tree, its rows and the receiver untouched and
// fails with 1024, and no warning shows.
TEST_F(Clipboard, QuestionsBeforeDeleteReplaceAndReload)
{
    struct Row {
        const char* question;
        int answer;
        int (*run)(TTestNode* node);
        int statusAfterYes;
    };
    const Row rows[] = {
        {"Okay to delete Member Function?", 0, [](TTestNode* n) { return n->DoDelete(1); }, NODE_DELETED},
        {"Okay to delete Member Function?", 1, [](TTestNode* n) { return n->DoDelete(1); }, NODE_DELETED},
        {"Okay to replace Member Function?", 0, [](TTestNode* n) { return n->Paste(nullptr, PASTE_REPLACE, 1, 0); },
            NODE_UNCHANGED},
        {"Okay to replace Member Function?", 1, [](TTestNode* n) { return n->Paste(nullptr, PASTE_REPLACE, 1, 0); },
            NODE_UNCHANGED},
        {"Okay to reload Member Function?", 0, [](TTestNode* n) { return n->DoReload(1); }, NODE_UNCHANGED},
        {"Okay to reload Member Function?", 1, [](TTestNode* n) { return n->DoReload(1); }, NODE_UNCHANGED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.question << " " << row.answer);
        TearDown();
        SetUp();
        PutScrap();
        std::vector<std::string> outline = Outline(root.get());
        std::vector<std::string> texts = host->Texts();
        sys.Dialog().Clear();
        questionAnswer = row.answer ? IDOK : IDCANCEL;
        int ok = row.run(f);
        EXPECT_EQ(questions, std::vector<std::string>{row.question});
        EXPECT_EQ(sys.Dialog().Count(), 0);
        EXPECT_EQ(receiver.Calls().size(), 0u);
        if (row.answer == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(f->Status(), ESP_CANCELED);
            EXPECT_EQ(Outline(root.get()), outline);
            EXPECT_EQ(host->Texts(), texts);
        } else {
            EXPECT_TRUE(ok) << f->Status();
            EXPECT_EQ(f->GetOwnStatus(), row.statusAfterYes);
        }
    }
}

// A node never saved goes at once with its row; a stored one stays marked.
TEST_F(Clipboard, DeletingNewAndStoredNodes)
{
    auto* fresh = category->Add(new TCountedNode("n()"), NODE_NEW);
    category->ShowNode(1, 1);
    ASSERT_NE(fresh->GetTreeItem(), nullptr);
    int alive = TCountedNode::alive;
    ASSERT_TRUE(fresh->Do(ID_TREE_DELETE));
    EXPECT_EQ(TCountedNode::alive, alive - 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(category->GetChangedChildren(), 0);

    ASSERT_TRUE(g->Do(ID_TREE_DELETE));
    EXPECT_EQ(g->GetOwnStatus(), NODE_DELETED);
    EXPECT_EQ(g->GetTreeItem(), nullptr);
    EXPECT_EQ(category->GetChangedChildren(), 1);
    EXPECT_EQ(host->Texts(), (std::vector<std::string>{"CShape", " Member Functions", "  f()", "   q"}));
}

}  // namespace
