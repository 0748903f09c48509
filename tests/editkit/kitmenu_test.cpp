// The reader of the editor kit's menu file: the commands it maps, their help,
// and the files it refuses as a whole.
#include "editkit/kitmenu.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Feeds menu text to KitReadMenu and checks the map it fills, keyed by command id, with a call
// text and a help number in each entry. The first test covers accepted text; the second holds one
// refused text per row and compares only the start of the error. Both rest on one contract: after
// a call the map holds this text's commands or nothing.
TEST(KitMenu, ReadsCommandsHelpAndCallTexts)
{
    TKitMenu menu;
    std::string error;
    ASSERT_TRUE(KitReadMenu("; the kit's menu\r\n"
                            "\n"
                            "  10690\t-  UpperCase  \r\n"
                            "# help contents\n"
                            "10639 0 CWHelp(0, 3)\n"
                            "10496 65535 Insert(\"; a \\\"b\\\"\")\n"
                            "10704 12 GotoLine(3)",
        menu, &error))
        << error;
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[ID_KIT_UPPER_CASE].call, "UpperCase");
    // A help field of "-" stands for the command's own id, so 10690 is both key and help here.
    EXPECT_EQ(menu[ID_KIT_UPPER_CASE].help, static_cast<std::int32_t>(ID_KIT_UPPER_CASE));
    EXPECT_EQ(menu[ID_KIT_HELP_CONTENTS].call, "CWHelp(0, 3)");
    EXPECT_EQ(menu[ID_KIT_HELP_CONTENTS].help, kKitHelpContents);
    // Inside quotes the semicolon is part of the argument; outside them, as in "Undo; Redo" below,
    // it spoils the call text.
    EXPECT_EQ(menu[ID_KIT_MENU_FIRST].call, "Insert(\"; a \\\"b\\\"\")");
    EXPECT_EQ(menu[ID_KIT_MENU_FIRST].help, kKitHelpOnHelp);
    EXPECT_EQ(menu[ID_KIT_MENU_LAST].help, 12);
    // The map still holds four entries here: empty text is accepted and must clear them.
    EXPECT_TRUE(KitReadMenu("", menu));
    EXPECT_TRUE(menu.empty());
}

TEST(KitMenu, RefusesAFileWithAMalformedLineAsAWhole)
{
    struct Case {
        const char* text;
        const char* error;  // the start of the error
    } cases[] = {
        {"10690 - UpperCase\n10495 - Undo\n", "line 2: no command id"},
        {"10705 - Undo\n", "line 1: no command id"},
        {"x10690 - Undo\n", "line 1: no command id"},
        {"-10690 - Undo\n", "line 1: no command id"},
        {"10690 - Undo\n\n10690 - Redo\n", "line 3: command 10690 given twice"},
        {"10690 x Undo\n", "line 1: no help"},
        {"10690 -1 Undo\n", "line 1: no help"},
        {"10690 2147483648 Undo\n", "line 1: no help"},
        {"10690 -\n", "line 1: no call text"},
        {"10690 - Undo(\n", "line 1: no call text"},
        {"10690 - Undo; Redo\n", "line 1: no call text"},
        {"10690 - Insert(\"a\")\r\r\n", "line 1: no call text"},
        {"10690\n", "line 1: no help"},
    };
    for (const Case& c : cases) {
        TKitMenu menu;
        std::string error;
        EXPECT_FALSE(KitReadMenu(c.text, menu, &error)) << c.text;
        EXPECT_TRUE(menu.empty()) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
