// What a function node tells the update engine when its branch is saved,
// by its status: the exist and no-exist actions of its Function directive.
#include <gtest/gtest.h>

#include <string>

#include "composer/functionnodes.h"
#include "support/composer/tree_fixture.h"

namespace {

class FunctionSave : public TComposerTreeTest {};

TEST_F(FunctionSave, TheDirectiveFollowsTheStatus)
{
    struct Case {
        int status;
        const char* directive;  // Function(item id, exist, no-exist)
    };
    const Case cases[] = {
        {NODE_UNCHANGED, "Function(41,3,2)"},  // ignore a stored one, a missing one is an error
        {NODE_CHANGED, "Function(41,1,2)"},    // update
        {NODE_NEW, "Function(41,4,0)"},        // create, a stored one is an error
        {NODE_DELETED, "Function(41,2,2)"},    // delete
    };
    for (const Case& c : cases) {
        TMemberRecord row;
        row.SetDefaults(7, 41, "Area");
        auto* fn = new TFunctionBasePropNode(NODETYPE_MEMBER_FUNCTION, &row, nullptr);
        ASSERT_TRUE(root->AddChildNode(fn));
        fn->SetStatus(c.status);
        receiver.Clear();
        EXPECT_TRUE(fn->UpdNodeBegin()) << c.status << ": " << fn->Status();
        ASSERT_FALSE(receiver.Calls().empty()) << c.status;
        EXPECT_EQ(receiver.Calls().back(), c.directive) << c.status;
        delete fn;
    }
}

TEST_F(FunctionSave, AnEmptyFunctionNamesTheOperationThatRefusedIt)
{
    auto* fn = new TFunctionBasePropNode(NODETYPE_MEMBER_FUNCTION, nullptr, nullptr);
    ASSERT_TRUE(root->AddChildNode(fn));
    fn->SetStatus(NODE_EMPTY);
    receiver.Clear();
    EXPECT_FALSE(fn->UpdNodeBegin());
    EXPECT_EQ(fn->Status(), ESP_INTERNAL_ERROR);
    EXPECT_STREQ(fn->LocMsg(), "TFunctionBasePropNode::UpdNodeBegin()");
    EXPECT_TRUE(receiver.Calls().empty());
    delete fn;
}

}  // namespace
