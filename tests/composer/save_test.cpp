// Saving a branch through the update protocol, with the recording receiver
// standing for the repository: one Begin and End per level in order, the
// statuses after a save, a failure that changes nothing and can be saved
// again; reload; define and properties through the property-dialog seam.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/composer/tree_fixture.h"
#include "support/kernel/system_fixture.h"
#include "ui/msgbox.h"

namespace {

class Save : public TComposerTreeTest {
protected:
    // A new leaf under a new category under the unchanged root.
    void NewLeafUnderNewCategory()
    {
        category = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"), NODE_NEW);
        leaf = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "f()"), NODE_NEW);
        root->ShowNode(1, 3);
    }

    TTestNode* category = nullptr;
    TTestNode* leaf = nullptr;
};

const std::vector<std::string> kNewLeafCalls = {
    "Class(42,1,2,null)",
    "Comment(\"Begin Functions\")",
    "Name(\"Functions\")",
    "Comment(\"Begin f()\")",
    "Name(\"f()\")",
    "Comment(\"End f()\")",
    "Comment(\"End Functions\")",
    "EndClass(null)",
    "EndOfUpdate()",
};

// The save starts at the topmost new ancestor; the root is begun and ended
// around it without saving its own part; each level begins and ends once.
TEST_F(Save, ANewLeafUnderANewCategory)
{
    NewLeafUnderNewCategory();
    ASSERT_TRUE(leaf->Do(ID_TREE_SAVE_BRANCH)) << leaf->Status();
    EXPECT_EQ(receiver.Calls(), kNewLeafCalls);
    EXPECT_EQ(receiver.EndOfUpdateCount(), 1);
    for (TAbsClassProperty* node : {static_cast<TAbsClassProperty*>(root.get()),
             static_cast<TAbsClassProperty*>(category), static_cast<TAbsClassProperty*>(leaf)}) {
        EXPECT_EQ(node->GetStatus(0), NODE_UNCHANGED);
        EXPECT_FALSE(node->IsUpdating());
        EXPECT_EQ(host->RowOf(node)->statusImage, host->Image(STATUSIMAGE_UNCHANGED));
    }
    EXPECT_EQ(root->GetChangedChildren(), 0);
}

// A failure at the leaf: the failed levels get no End, no status changes,
// the failure reaches the node saved, and a second save sends the same calls.
TEST_F(Save, AFailureAtTheLeafChangesNothing)
{
    NewLeafUnderNewCategory();
    receiver.FailAt("Name", ESP_WRONG_UPDATE_STATE, 2);
    receiver.FailAt("Name", ESP_WRONG_UPDATE_STATE, 4);
    const std::vector<std::string> failed = {
        "Class(42,1,2,null)",
        "Comment(\"Begin Functions\")",
        "Name(\"Functions\")",
        "Comment(\"Begin f()\")",
        "Name(\"f()\")",
        "EndOfUpdate()",
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        receiver.Clear();
        EXPECT_FALSE(leaf->Do(ID_TREE_SAVE_BRANCH));
        EXPECT_EQ(receiver.Calls(), failed);
        EXPECT_EQ(leaf->Status(), ESP_WRONG_UPDATE_STATE);
        EXPECT_EQ(category->GetOwnStatus(), NODE_NEW);
        EXPECT_EQ(leaf->GetOwnStatus(), NODE_NEW);
        EXPECT_EQ(root->GetStatus(0), NODE_CHANGED);
        for (TAbsClassProperty* node : {static_cast<TAbsClassProperty*>(root.get()),
                 static_cast<TAbsClassProperty*>(category), static_cast<TAbsClassProperty*>(leaf)})
            EXPECT_FALSE(node->IsUpdating());
        leaf->ClearError();
    }
    receiver.Clear();
    ASSERT_TRUE(leaf->Do(ID_TREE_SAVE_BRANCH)) << leaf->Status();
    EXPECT_EQ(receiver.Calls(), kNewLeafCalls);
}

// Saving the root saves its own part and every changed branch: 2 and 3
// become 1, 4 becomes 0 and the node goes when its parent's save ends;
// unchanged branches send nothing.
TEST_F(Save, StatusesAfterASave)
{
    auto* functions = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
    auto* changed = functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"), NODE_CHANGED);
    auto* added = functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "b()"), NODE_NEW);
    functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "c()"), NODE_DELETED);
    auto* quiet = root->Add(new TTestNode(NODETYPE_CUSTOM_CODE, "Quiet"));
    quiet->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "d()"));
    root->ShowNode(1, 3);
    ASSERT_TRUE(root->Do(ID_TREE_SAVE_BRANCH)) << root->Status();
    EXPECT_EQ(receiver.Calls(), (std::vector<std::string>{
                                    "Class(42,1,2,null)",
                                    "Name(\"CShape\")",
                                    "Comment(\"Begin Functions\")",
                                    "Name(\"Functions\")",
                                    "Comment(\"Begin a()\")",
                                    "Name(\"a()\")",
                                    "Comment(\"End a()\")",
                                    "Comment(\"Begin b()\")",
                                    "Name(\"b()\")",
                                    "Comment(\"End b()\")",
                                    "Comment(\"Begin c()\")",
                                    "Name(\"c()\")",
                                    "Comment(\"End c()\")",
                                    "Comment(\"End Functions\")",
                                    "EndClass(null)",
                                    "EndOfUpdate()",
                                }));
    EXPECT_EQ(Outline(root.get()),
        (std::vector<std::string>{"CShape(1)", " Functions(1)", "  a()(1)", "  b()(1)", " Quiet(1)", "  d()(1)"}));
    EXPECT_EQ(changed->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_EQ(added->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_EQ(root->GetChangedChildren(), 0);
    EXPECT_EQ(host->Texts(), (std::vector<std::string>{"CShape", " Functions", "  a()", "  b()", " Quiet", "  d()"}));
}

// Saving a node marked deleted removes it once the save has returned.
TEST_F(Save, SavingADeletedNodeRemovesIt)
{
    auto* functions = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
    auto* gone = functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"), NODE_DELETED);
    ASSERT_TRUE(gone->Can(ID_TREE_SAVE_BRANCH));
    ASSERT_TRUE(gone->Do(ID_TREE_SAVE_BRANCH));
    EXPECT_TRUE(functions->Children().empty());
    EXPECT_EQ(functions->GetChangedChildren(), 0);
    EXPECT_EQ(root->GetStatus(0), NODE_UNCHANGED);
}

// Reload reads the node again and keeps an open branch open.
TEST_F(Save, ReloadReadsTheNodeAgain)
{
    auto* functions = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
    functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"));
    root->ShowNode(1, 3);
    functions->value = "Edited";
    functions->SetStatus(NODE_CHANGED);
    ASSERT_TRUE(functions->IsOpen());
    ASSERT_TRUE(functions->DoReload(1));
    EXPECT_EQ(functions->loads, 1);
    EXPECT_EQ(functions->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_TRUE(functions->IsOpen());
    EXPECT_EQ(questions, std::vector<std::string>{"Okay to reload Member Functions?"});
    EXPECT_TRUE(receiver.Calls().empty());
}

// Define goes up to the node that takes the command; the new leaf runs its
// property dialog: OK keeps it (new, shown, selected), Cancel takes it away
// and fails with 1024.
TEST_F(Save, DefineThroughThePropertyDialog)
{
    TScriptedPropertyDialogs dialogs(host->services);
    auto* functions = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
    functions->defines = {static_cast<int>(ID_DEFINE_MEMBER_FUNCTION)};
    auto* existing = functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"));
    root->ShowNode(1, 3);

    dialogs.Answer(IDCANCEL);
    EXPECT_FALSE(existing->Do(ID_DEFINE_MEMBER_FUNCTION));
    EXPECT_EQ(existing->Status(), ESP_CANCELED);
    EXPECT_EQ(functions->Children().size(), 1u);
    existing->ClearError();

    dialogs.Answer(IDOK);
    ASSERT_TRUE(existing->Do(ID_DEFINE_MEMBER_FUNCTION)) << existing->Status();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"new", "new"}));
    ASSERT_EQ(functions->Children().size(), 2u);
    TAbsClassProperty* defined = functions->Children().back();
    EXPECT_EQ(defined->GetOwnStatus(), NODE_NEW);
    ASSERT_NE(defined->GetTreeItem(), nullptr);
    EXPECT_EQ(host->tree.GetFocusNode(), defined->GetTreeItem());
    EXPECT_EQ(defined->GetFlags() & TAbsClassProperty::FLAG_DEFINING, 0u);
}

// Properties: OK marks an unchanged node changed; Cancel fails with 1024.
TEST_F(Save, PropertiesThroughThePropertyDialog)
{
    TScriptedPropertyDialogs dialogs(host->services);
    auto* functions = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
    auto* leafNode = functions->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "a()"));
    leafNode->editable = 1;
    root->ShowNode(1, 3);
    ASSERT_TRUE(leafNode->Can(ID_TREE_PROPERTIES));
    dialogs.Answer(IDCANCEL);
    EXPECT_FALSE(leafNode->Do(ID_TREE_PROPERTIES));
    EXPECT_EQ(leafNode->Status(), ESP_CANCELED);
    EXPECT_EQ(leafNode->GetOwnStatus(), NODE_UNCHANGED);
    leafNode->ClearError();
    dialogs.Answer(IDOK);
    ASSERT_TRUE(leafNode->Do(ID_TREE_PROPERTIES));
    EXPECT_EQ(leafNode->GetOwnStatus(), NODE_CHANGED);
    EXPECT_EQ(host->RowOf(leafNode)->statusImage, host->Image(86));
    EXPECT_EQ(host->tree.GetFocusNode(), leafNode->GetTreeItem());
}

}  // namespace
