// The inspector menus of the node types, resources of the program's own
// module read through TInspectorResource: every menu reads to its end
// record, and every command in it has a label in the user-interface library
// (its own label string, or the command's id + 11008).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appframe/views/inspector.h"
#include "composer/composerids.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/uiids.h"
#include "support/kernel/system_fixture.h"

namespace {

// Checks the inspector menus at three depths: the raw record layout, the label of every command,
// and the exact items of some menus. The first two tests walk this list of ids, while the third
// compares menus with expected rows through Items(). Each resource must be loaded before it is
// walked. FindFirstItem and FindNextItem then move a position held in the resource object, and a
// null result ends the walk.
const int kMenus[] = {1600, 1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1613, 1615, 1616,
    1620, 1621, 1622, 1623, 1624, 1625, 1626, 1627, 1629, 1630, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638, 1640,
    1641, 1642, 1645, 1646, 1650, 1651, 1652, 1653, 1654, 1655, 1656, 1657, 1658, 1659, 1660, 1661, 1662, 1663, 1664,
    1665, 1666, 1670, 1671, 1680, 1690, 1700, NODEMENU_PROPERTIES, NODEMENU_TREE, NODEMENU_PROPERTIES_ONLY,
    NODEMENU_TREE_EXTENDED, NODEMENU_EDIT_TEXT, NODEMENU_EDIT_CODE};

// The menu's items as "command" or "command/label", "-" for separators.
std::vector<std::string> Items(int id)
{
    std::vector<std::string> items;
    TInspectorResource resource;
    // A menu that fails to load gives "missing", which keeps it apart from an empty menu such as
    // 1630, whose list has no items.
    if (!resource.Load(id, nullptr))
        return {"missing"};
    for (const INSPECTORITEM* item = resource.FindFirstItem(); item != nullptr; item = resource.FindNextItem()) {
        if (item->GetType() == IMIT_SEPARATOR) {
            items.push_back("-");
            continue;
        }
        std::string text = std::to_string(item->GetCommand());
        // A label of 0 means the item has none of its own, so just the command is written. A
        // command 5 with label 7 would read "5/7".
        if (item->GetLabel() != 0)
            text += "/" + std::to_string(item->GetLabel());
        items.push_back(text);
    }
    return items;
}

TEST(NodeMenus, EveryMenuReadsToItsEndRecord)
{
    for (int id : kMenus) {
        SCOPED_TRACE(id);
        TInspectorResource resource;
        ASSERT_TRUE(resource.Load(id, nullptr));
        // Counts the records from the raw size, the end record included, as a figure independent
        // of the walk below.
        unsigned long records = resource.GetResourceSize() / sizeof(INSPECTORITEM);
        ASSERT_EQ(resource.GetResourceSize() % sizeof(INSPECTORITEM), 0u);
        // With no records, the unsigned records - 1 would wrap around and the pointer below would
        // lie before the resource.
        ASSERT_GE(records, 1u);
        // Looks at the last record directly in the resource's memory, since the walk does not hand
        // out the end record.
        const auto* last = static_cast<const INSPECTORITEM*>(resource.GetResourcePtr()) + records - 1;
        EXPECT_TRUE(last->IsEnd());
        unsigned long read = 0;
        for (const INSPECTORITEM* item = resource.FindFirstItem(); item != nullptr; item = resource.FindNextItem()) {
            EXPECT_FALSE(item->IsEnd());
            ++read;
        }
        // The walk must deliver everything except the end record: a resource of three records
        // gives two items. An end record in the middle would stop the walk early and make the
        // counts differ.
        EXPECT_EQ(read, records - 1);
    }
    TInspectorResource none;
    // 1614 is the gap in the list above; loading an id without a menu must fail instead of giving
    // an empty one.
    EXPECT_FALSE(none.Load(1614, nullptr));
}

TEST(NodeMenus, EveryCommandHasALabel)
{
    // The label strings come from the user-interface library, so this test needs a running system,
    // unlike the two that read just the menu resources.
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    for (int id : kMenus) {
        TInspectorResource resource;
        ASSERT_TRUE(resource.Load(id, nullptr));
        for (const INSPECTORITEM* item = resource.FindFirstItem(); item != nullptr; item = resource.FindNextItem()) {
            if (item->GetType() == IMIT_SEPARATOR)
                continue;
            // An item's own label wins; otherwise the string id is derived from the command by a
            // fixed offset. A new command therefore needs a string at that id or a label in its
            // menu item.
            int label = item->GetLabel() != 0 ? item->GetLabel() : item->GetCommand() + kCommandLabelOffset;
            // The fallback is the empty string, so a missing string and an empty one both fail
            // here.
            EXPECT_STRNE(sys.System().UIStringOr(label, "").c_str(), "") << id << ": " << item->GetCommand();
            EXPECT_TRUE(item->IsEnabled()) << id << ": " << item->GetCommand();
        }
    }
}

// Some menus item by item: the class, a constructor, a data item and the
// shared ones.
TEST(NodeMenus, ItemsOfSomeMenus)
{
    // Writes a command or label id as Items() does, so that the expected rows can use the symbolic
    // names.
    auto id = [](std::uint32_t command) { return std::to_string(command); };
    // One menu and its expected items in the notation of Items(); order and separators count as
    // well.
    struct Row {
        int menu;
        std::vector<std::string> items;
    };
    const Row rows[] = {
        {NODETYPE_CLASS, {id(ID_DEFINE_GENERAL_INFORMATION), id(ID_DEFINE_INCLUDE_FILE), id(ID_DEFINE_BASE_CLASS),
                             id(ID_DEFINE_MEMBER_DATA), id(ID_DEFINE_CONSTRUCTOR), id(ID_DEFINE_DESTRUCTOR),
                             id(ID_DEFINE_MEMBER_FUNCTION), id(ID_DEFINE_OPERATOR), id(ID_DEFINE_FRIEND),
                             id(ID_DEFINE_CUSTOM_CODE), "-", id(ID_DEFINE_GLOBAL_DATA), id(ID_DEFINE_GLOBAL_FUNCTION),
                             id(ID_DEFINE_GLOBAL_OPERATOR), "-", id(ID_DEFINE_TEMPLATE_ARGUMENT)}},
        {1622, {id(ID_DEFINE_DESCRIPTION), id(ID_DEFINE_PARAMETER), id(ID_DEFINE_FUNCTION_BODY),
                   id(ID_DEFINE_INITIALIZER_OVERRIDE), id(ID_DEFINE_CALL_TYPE), id(ID_DEFINE_EXCEPTION),
                   id(ID_DEFINE_SAMPLE_CODE), "-", id(ID_DEFINE_CONSTRUCTOR) + "/" + id(IDS_NEW_CONSTRUCTOR)}},
        {NODETYPE_MEMBER_DATA,
            {id(ID_DEFINE_LINE_COMMENT), id(ID_DEFINE_DESCRIPTION), id(ID_DEFINE_INITIALIZER_PARAMETER),
                id(ID_DEFINE_STATIC_INITIALIZER), "-", id(ID_DEFINE_MEMBER_DATA) + "/" + id(IDS_NEW_MEMBER_DATA)}},
        {1602, {id(ID_DEFINE_HEADER_INCLUDE_FILE), id(ID_DEFINE_SOURCE_INCLUDE_FILE)}},
        {1630, {}},
        {NODEMENU_PROPERTIES, {id(ID_TREE_PROPERTIES)}},
        {NODEMENU_TREE,
            {id(ID_TREE_SAVE_BRANCH), id(ID_TREE_UNDO_RELOAD), id(ID_TREE_DELETE), "-", id(ID_TREE_NODE_HELP)}},
        {NODEMENU_TREE_EXTENDED,
            {id(ID_TREE_SAVE_BRANCH), id(ID_TREE_UNDO_RELOAD), id(ID_TREE_DELETE), "-", id(ID_TREE_NODE_HELP), "-",
                id(ID_TREE_EXPAND), id(ID_TREE_EXPAND_BRANCH), id(ID_TREE_EXPAND_ALL), id(ID_TREE_COLLAPSE)}},
        {NODEMENU_EDIT_TEXT, {id(ID_TREE_PROPERTIES) + "/" + id(IDS_EDIT_TEXT)}},
        {NODEMENU_EDIT_CODE, {id(ID_TREE_PROPERTIES) + "/" + id(IDS_EDIT_CODE)}},
    };
    // EXPECT lets the remaining menus be compared after a mismatch, and the menu id in the message
    // tells which one differed.
    for (const Row& row : rows)
        EXPECT_EQ(Items(row.menu), row.items) << row.menu;
}

}  // namespace
