// Menus, accelerators, tool bars and bitmaps of a module: look-up by id in a
// module and through the resource-module stack, and the bitmap records made
// from bitmap resources.
#include "platform/restables.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "support/platform/loaded_library.h"

namespace {

// Holds two modules that both have a menu 107 and a tool bar 200 with different contents, so a
// result tells which module answered. The assets serve as the process's module, and the tables are
// pushed or named by the tests.
class ResourceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(tables.module, nullptr);
        ASSERT_NE(assets.module, nullptr);
        previous = platform::SetResourceModule(assets.module);
    }
    // Runs before the members are destroyed, so the process's module is switched back while both
    // libraries are still held.
    void TearDown() override { platform::SetResourceModule(previous); }

    TLoaded tables{std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_uitables.so"};
    TLoaded assets{std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so"};
    // If an assertion stops SetUp, the test body is skipped but TearDown still runs, and it then
    // sets this null.
    HINSTANCE previous = nullptr;
};

TEST_F(ResourceTables, LookUpGoesToTheTopOfTheModuleStack)
{
    // The process's resource module answers until another is pushed.
    ASSERT_NE(platform::FindMenu(nullptr, 107), nullptr);
    // The assertion above guards this dereference, and "&File" marks the menu as the one from the
    // assets.
    EXPECT_STREQ(platform::FindMenu(nullptr, 107)->items[0].text, "&File");
    EXPECT_EQ(platform::FindToolBar(nullptr, 200)->count, 10u);
    {
        TResourceModuleScope scope(tables.module);
        EXPECT_STREQ(platform::FindMenu(nullptr, 107)->items[0].text, "&Test");
        EXPECT_EQ(platform::FindToolBar(nullptr, 200)->count, 3u);
        EXPECT_EQ(platform::FindAccelerators(nullptr, 5)->count, 2u);
        EXPECT_EQ(platform::FindBitmap(nullptr, 200)->width, 8);
        // Only the top answers: what it lacks is missing, never taken from below.
        EXPECT_EQ(platform::FindMenu(nullptr, 100), nullptr);
        EXPECT_EQ(platform::FindAccelerators(nullptr, 20), nullptr);
    }
    EXPECT_STREQ(platform::FindMenu(nullptr, 107)->items[0].text, "&File");
    // A module named explicitly answers whatever is on the stack.
    EXPECT_STREQ(platform::FindMenu(tables.module, 107)->items[0].text, "&Test");
}

TEST_F(ResourceTables, MissingTablesAndIdsGiveNull)
{
    TLoaded noTables(std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_msgtexts.so");
    ASSERT_NE(noTables.module, nullptr);
    EXPECT_EQ(platform::FindMenu(noTables.module, 107), nullptr);
    EXPECT_EQ(platform::FindBitmap(noTables.module, 200), nullptr);
    EXPECT_EQ(platform::FindMenu(tables.module, 0), nullptr) << "0 is the terminator's id, never a resource";
    // Id 201 exists in this module as a bitmap, so the null shows that each kind of resource has
    // its own ids.
    EXPECT_EQ(platform::FindToolBar(tables.module, 201), nullptr);
    EXPECT_EQ(platform::LoadBitmap(tables.module, 999), nullptr);
    // The fixture's module is dropped only for the last check; TearDown restores the earlier one
    // regardless.
    platform::SetResourceModule(nullptr);
    EXPECT_EQ(platform::FindMenu(nullptr, 107), nullptr) << "no resource module at all";
}

TEST_F(ResourceTables, MenuLevelsEndAtTheirEndItem)
{
    const TResMenuItem* items = platform::FindMenu(tables.module, 107)->items;
    // The items lie in one flat array and a length includes nested levels. The 7 records are the
    // pop-up at index 0, the 4 that start at index 1, and two more.
    EXPECT_EQ(platform::MenuLevelLength(items), 7) << "the whole menu";
    EXPECT_EQ(platform::MenuLevelLength(items + 1), 4) << "the first pop-up's items, with the nested pop-up";
    // Index 4 is the last of the 4 records counted from index 1, so just one is left.
    EXPECT_EQ(platform::MenuLevelLength(items + 4), 1);
}

TEST_F(ResourceTables, FourBitBitmapsAreReadBottomUpAndKeepTheirColours)
{
    HBITMAP bitmap = platform::LoadBitmap(tables.module, 200);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 8);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->bitCount, 4);
    EXPECT_EQ(bitmap->colours.size(), 16u);
    // The indexes are stored top row first, eight to a row: 0 to 6 and 15, then four 7s and four
    // 9s. The background is the element at 8 * (2 - 1) = 8, which is 7.
    const std::vector<std::uint8_t> expected = {0, 1, 2, 3, 4, 5, 6, 15, 7, 7, 7, 7, 9, 9, 9, 9};
    EXPECT_EQ(bitmap->indexes, expected);
    EXPECT_EQ(platform::BackgroundIndex(*bitmap), 7) << "the first pixel of the data: bottom-left";
    EXPECT_EQ(platform::DeleteObject(bitmap), 1);
    // DeleteObject is overloaded for bitmaps and fonts, so a bare nullptr would be ambiguous.
    EXPECT_EQ(platform::DeleteObject(static_cast<HBITMAP>(nullptr)), 0);
}

TEST_F(ResourceTables, EightBitRowsArePaddedToFourBytes)
{
    HBITMAP bitmap = platform::LoadBitmap(tables.module, 201);
    ASSERT_NE(bitmap, nullptr);
    // Each row has three one-byte pixels and one byte of padding. The data starts with the bottom
    // row, 12 13 14; if its padding were not skipped, the top row would be read one byte off.
    const std::vector<std::uint8_t> expected = {1, 2, 3, 12, 13, 14};
    EXPECT_EQ(bitmap->indexes, expected);
    EXPECT_EQ(platform::BackgroundIndex(*bitmap), 12);
    platform::DeleteObject(bitmap);
}

TEST(FontRecords, AreCopiedAndFreed)
{
    TFont font;
    font.faceName = "DejaVu Sans";
    font.height = 13;
    font.italic = true;
    HFONT handle = platform::CreateFontIndirect(font);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->faceName, "DejaVu Sans");
    EXPECT_EQ(handle->height, 13);
    EXPECT_TRUE(handle->italic);
    // The caller owns the record behind the handle and frees it here; the local font is a separate
    // object.
    EXPECT_EQ(platform::DeleteObject(handle), 1);
    EXPECT_EQ(platform::DeleteObject(static_cast<HFONT>(nullptr)), 0);
}

}  // namespace
