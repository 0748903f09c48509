// The tree commands of a node: the enable test and the action of every
// command id, the aliases mapped to define commands (by the base and by a
// node kind of its own), the commands a deleted or empty node still allows,
// the read-only window, the failure texts of commands that reach a node
// that cannot take them, and the child a category learns a Define came from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/categorybase.h"
#include "kernel/system.h"
#include "platform/resmodule.h"
#include "platform/uiids.h"
#include "support/composer/test_nodes.h"
#include "support/composer/tree_fixture.h"
#include "support/kernel/system_fixture.h"
#include "ui/cmdtarget.h"
#include "ui/menu.h"

namespace {

const int kTreeCommands[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_TREE_PROPERTIES, ID_TREE_DELETE,
    ID_TREE_EXPAND, ID_TREE_EXPAND_BRANCH, ID_TREE_EXPAND_ALL, ID_TREE_COLLAPSE, ID_TREE_NODE_HELP, ID_TREE_INSERT,
    ID_TREE_SAVE_BRANCH, ID_TREE_UNDO_RELOAD, ID_DEFINE_MEMBER_FUNCTION, ID_DEFINE_FRIEND, ID_ALIAS_CODE,
    ID_ALIAS_DESCRIPTION, ID_ALIAS_HISTORY, ID_ALIAS_PARAMETER, ID_ALIAS_SAMPLE_CODE};

// A data item maps two aliases its own way: the parameter alias to an
// initializer parameter, the code alias to a static initializer.
class TDataItemNode : public TTestNode {
public:
    TDataItemNode() : TTestNode(NODETYPE_MEMBER_DATA, "m_x") {}
    void MapCommand(int& command) override
    {
        if (command == static_cast<int>(ID_ALIAS_PARAMETER))
            command = ID_DEFINE_INITIALIZER_PARAMETER;
        else if (command == static_cast<int>(ID_ALIAS_CODE))
            command = ID_DEFINE_STATIC_INITIALIZER;
        else
            TTestNode::MapCommand(command);
    }
};

// A category that writes down, for each Define command it carries out, the
// child the command came from.
class TAnchorCategory : public TCategoryBasePropNode {
public:
    TAnchorCategory() : TCategoryBasePropNode(NODETYPE_BASE_CLASSES, 14) {}
    TAbsClassProperty* Create() const override { return new TAnchorCategory; }
    int DoDefine(int command) override
    {
        if (command != static_cast<int>(ID_DEFINE_BASE_CLASS))
            return TCategoryBasePropNode::DoDefine(command);
        anchors.push_back(GetDefineAnchor());
        return 1;
    }
    std::vector<TAbsClassProperty*> anchors;
};

class Commands : public TComposerTreeTest {
protected:
    void SetUp() override
    {
        TComposerTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        root->defines = {ID_DEFINE_MEMBER_FUNCTION, ID_DEFINE_FUNCTION_BODY, ID_DEFINE_DESCRIPTION, ID_DEFINE_HISTORY,
            ID_DEFINE_PARAMETER, ID_DEFINE_SAMPLE_CODE, ID_DEFINE_INITIALIZER_PARAMETER, ID_DEFINE_STATIC_INITIALIZER};
        category = root->Add(new TTestNode(NODETYPE_MEMBER_FUNCTIONS, "Functions"));
        category->insertCommand = ID_DEFINE_MEMBER_FUNCTION;
        leaf = category->Add(new TTestNode(NODETYPE_MEMBER_FUNCTION, "f()"));
        root->ShowNode(1, 3);
        category->DoClose();
        leaf->ShowNode(1, 0);  // shown, closed
    }

    TTestNode* category = nullptr;
    TTestNode* leaf = nullptr;
};

// A Define command given at a child, or below it, reaches the category with
// that child as its anchor, and only for the length of the call; given at
// the category itself it has none.
TEST_F(Commands, ACategoryKnowsWhichChildADefineCameFrom)
{
    auto* bases = new TAnchorCategory;
    ASSERT_TRUE(root->InsertChildNode(bases, nullptr, 1, 1)) << root->Status();
    ASSERT_EQ(bases->GetOwnStatus(), NODE_UNCHANGED);
    auto* first = new TTestNode(NODETYPE_MEMBER_DATA, "CBase");
    auto* second = new TTestNode(NODETYPE_MEMBER_DATA, "CView");
    ASSERT_TRUE(bases->AddChildNode(first));
    ASSERT_TRUE(bases->AddChildNode(second));
    TTestNode* below = second->Add(new TTestNode(NODETYPE_LINE_COMMENT, "// the view"));

    EXPECT_TRUE(first->DoDefine(ID_DEFINE_BASE_CLASS));
    EXPECT_TRUE(below->DoDefine(ID_DEFINE_BASE_CLASS));
    EXPECT_TRUE(bases->DoDefine(ID_DEFINE_BASE_CLASS));
    EXPECT_EQ(bases->anchors, (std::vector<TAbsClassProperty*>{first, second, nullptr}));
    EXPECT_EQ(bases->GetDefineAnchor(), nullptr);

    // A command the category passes on fails above it and leaves no anchor.
    EXPECT_FALSE(first->DoDefine(ID_DEFINE_FRIEND));
    EXPECT_EQ(bases->GetDefineAnchor(), nullptr);
}

// Can per command at an unchanged leaf, and with the window read-only.
TEST_F(Commands, EnableTestsOfAnUnchangedLeaf)
{
    struct Row {
        int command;
        int can;
        int readOnly;
    };
    const Row rows[] = {
        {ID_EDIT_CUT, 1, 0},
        {ID_EDIT_COPY, 1, 1},
        {ID_EDIT_PASTE, 0, 0},       // the leaf takes no pastes
        {ID_TREE_PROPERTIES, 0, 0},  // nor has it a property dialog
        {ID_TREE_DELETE, 1, 0},
        {ID_TREE_EXPAND, 1, 1},
        {ID_TREE_EXPAND_BRANCH, 1, 1},
        {ID_TREE_EXPAND_ALL, 0, 0},   // no node of the tree takes it
        {ID_TREE_COLLAPSE, 0, 0},     // it is closed
        {ID_TREE_INSERT, 1, 0},       // the category's insert command, taken by the root
        {ID_TREE_SAVE_BRANCH, 0, 0},  // nothing to save
        {ID_TREE_UNDO_RELOAD, 1, 1},
        {ID_DEFINE_MEMBER_FUNCTION, 1, 0},
        {ID_DEFINE_FRIEND, 0, 0},
        {ID_ALIAS_CODE, 1, 0},
        {ID_ALIAS_DESCRIPTION, 1, 0},
        {ID_ALIAS_HISTORY, 1, 0},
        {ID_ALIAS_PARAMETER, 1, 0},
        {ID_ALIAS_SAMPLE_CODE, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        host->readOnly = 0;
        EXPECT_EQ(leaf->Can(row.command), row.can);
        host->readOnly = 1;
        EXPECT_EQ(leaf->Can(row.command), row.readOnly);
    }
    host->readOnly = 0;
    EXPECT_EQ(leaf->Can(ID_TREE_NODE_HELP), leaf->GetHelpContext() != 0);
}

// A deleted node allows only Save Branch and Undo/Reload; an empty one
// nothing.
TEST_F(Commands, DeletedAndEmptyNodes)
{
    leaf->SetStatus(NODE_DELETED);
    for (int command : kTreeCommands)
        EXPECT_EQ(leaf->Can(command) != 0,
            command == static_cast<int>(ID_TREE_SAVE_BRANCH) || command == static_cast<int>(ID_TREE_UNDO_RELOAD))
            << command;
    leaf->SetStatus(NODE_EMPTY);
    for (int command : kTreeCommands)
        EXPECT_FALSE(leaf->Can(command)) << command;
}

// The aliases behave as the define commands they stand for: the base maps
// them one way, a node kind may map some of them its own way.
TEST_F(Commands, AliasesReachTheirDefineCommands)
{
    auto* data = static_cast<TDataItemNode*>(category->Add(new TDataItemNode()));
    struct Row {
        TTestNode* node;
        int alias;
        int command;
    };
    const Row rows[] = {
        {leaf, ID_ALIAS_CODE, ID_DEFINE_FUNCTION_BODY},
        {leaf, ID_ALIAS_DESCRIPTION, ID_DEFINE_DESCRIPTION},
        {leaf, ID_ALIAS_HISTORY, ID_DEFINE_HISTORY},
        {leaf, ID_ALIAS_PARAMETER, ID_DEFINE_PARAMETER},
        {leaf, ID_ALIAS_SAMPLE_CODE, ID_DEFINE_SAMPLE_CODE},
        {data, ID_ALIAS_PARAMETER, ID_DEFINE_INITIALIZER_PARAMETER},
        {data, ID_ALIAS_CODE, ID_DEFINE_STATIC_INITIALIZER},
        {data, ID_ALIAS_HISTORY, ID_DEFINE_HISTORY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.node->value << " " << row.alias);
        root->definedCommands.clear();
        ASSERT_TRUE(row.node->Can(row.alias));
        ASSERT_TRUE(row.node->Do(row.alias)) << row.node->Status();
        EXPECT_EQ(root->definedCommands, (std::vector<int>{row.command}));
    }
}

// Do per command at the unchanged leaf: what it did, or how it failed.
TEST_F(Commands, ActionsOfAnUnchangedLeaf)
{
    ASSERT_TRUE(leaf->Do(ID_TREE_EXPAND));
    EXPECT_TRUE(leaf->IsOpen());
    ASSERT_TRUE(leaf->Do(ID_TREE_COLLAPSE));
    EXPECT_FALSE(leaf->IsOpen());
    ASSERT_TRUE(leaf->Do(ID_TREE_SAVE_BRANCH));
    EXPECT_EQ(receiver.Calls(), (std::vector<std::string>{"EndOfUpdate()"}));
    ASSERT_TRUE(leaf->Do(ID_TREE_INSERT));
    EXPECT_EQ(root->definedCommands, (std::vector<int>{static_cast<int>(ID_DEFINE_MEMBER_FUNCTION)}));
    ASSERT_TRUE(leaf->Do(ID_TREE_UNDO_RELOAD));
    EXPECT_EQ(leaf->loads, 1);
    ASSERT_TRUE(leaf->Do(ID_EDIT_COPY));
    ASSERT_TRUE(leaf->Do(ID_TREE_DELETE));
    EXPECT_EQ(leaf->GetOwnStatus(), NODE_DELETED);
}

// Commands that reach a node that cannot take them fail with 666 and the
// location of the operation; an undefined define names its label and id.
TEST_F(Commands, FailureTexts)
{
    struct Row {
        int command;
        std::string location;
    };
    const Row rows[] = {
        {ID_TREE_EXPAND_ALL, "TAbsClassProperty::Do()"},
        {ID_EDIT_PASTE, "TAbsClassProperty::DoPaste()"},
        {ID_DEFINE_FRIEND, "Define command out of context: Friend...(" + std::to_string(ID_DEFINE_FRIEND) + ")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        leaf->ClearError();
        EXPECT_FALSE(leaf->Do(row.command));
        EXPECT_EQ(leaf->Status(), ESP_INTERNAL_ERROR);
        EXPECT_EQ(std::string(leaf->LocMsg() ? leaf->LocMsg() : ""), row.location);
        EXPECT_FALSE(root->Error());  // moved down to the node asked
    }
}

// The inspector menu of a node: the properties menu, the node type's own and
// the tree menu, separated, each item enabled as Can says; a chosen item
// goes to the class tree window as its command.
TEST_F(Commands, InspectorMenuFollowsCan)
{
    // The menu's labels come from the current resource module, which a
    // program makes the user-interface library.
    platform::PushResourceModule(sys.System().GetUIResourceInstance());
    TInspectorMenu* menu = TInspectorMenu::CreateInstance({0, 0}, leaf, &sys.System(), 0);
    ASSERT_NE(menu, nullptr);
    // Init fills the pop-up through the node: 1710 Properties; 1625 eight
    // defines and New Member Function; 1711 four commands.
    ASSERT_TRUE(menu->Init());
    CMenu& popup = menu->GetMenu();
    std::vector<std::string> entries;
    for (int position = 0; position < popup.GetMenuItemCount(); ++position) {
        std::string text;
        popup.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        if (popup.GetMenuItemID(position) == 0) {
            entries.push_back("-");
            continue;
        }
        UINT state = popup.EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_GRAYED);
        entries.push_back(((state & MF_GRAYED) ? "(" + text + ")" : text));
    }
    auto label = [&](int command) {
        return std::string(sys.System().UIStringOr(command + kCommandLabelOffset, "?").c_str());
    };
    auto grayed = [&](int command) { return "(" + label(command) + ")"; };
    const std::vector<std::string> expected = {grayed(ID_TREE_PROPERTIES), "-", label(ID_DEFINE_DESCRIPTION),
        grayed(ID_DEFINE_RETURN_TYPE), label(ID_DEFINE_PARAMETER), label(ID_DEFINE_FUNCTION_BODY),
        grayed(ID_DEFINE_CALL_TYPE), grayed(ID_DEFINE_MESSAGE), grayed(ID_DEFINE_EXCEPTION),
        label(ID_DEFINE_SAMPLE_CODE), "-", "New Member Function...", "-", grayed(ID_TREE_SAVE_BRANCH),
        label(ID_TREE_UNDO_RELOAD), label(ID_TREE_DELETE), "-",
        leaf->CanHelp() ? label(ID_TREE_NODE_HELP) : grayed(ID_TREE_NODE_HELP)};
    EXPECT_EQ(entries, expected);
    menu->DestroyWindow();
    platform::PopResourceModule();

    TInspectorMenuItem chosen(IMIT_COMMAND, ID_TREE_DELETE, 0, 0, 0, 0);
    host->window.messages.clear();
    leaf->InspectorCommand(&chosen);
    ASSERT_EQ(host->window.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(host->window.Of(WM_COMMAND)[0].wParam, static_cast<WPARAM>(ID_TREE_DELETE));
}

}  // namespace
