// The quick-capture map: look-ups by name and global flag, used flags,
// constructors and destructors, repeated ids.
#include <string>

#include <gtest/gtest.h>

#include "capture/quickcapturemap.h"
#include "model/itemrecords.h"

namespace {

// Checks the quick-capture map on records built by hand, all in class 1, with no repository behind
// them. The tests add records, look up an id by name and global flag, where 0 means not found, and
// mark items as used by id. Functions and data live in separate maps, which the tests also read
// directly to see what was stored.
TMemberRecord Function(ULONG32 iid, const char* name, int global = 0)
{
    TMemberRecord record;
    record.SetDefaults(1, iid, name);
    record.Global(global);
    return record;
}

// The `$` in the declaration marks where the name starts: "int $count" is found as "count". A
// function carries its global flag in the record, while for data the flag is passed to AddData.
TMemberDataRecord Data(ULONG32 iid, const char* decl)
{
    TMemberDataRecord record;
    record.cid = 1;
    record.iid = iid;
    record.Name(decl);
    return record;
}

// The higher id is added first, so the answer 4 can't come from insertion order. Marking 4 as used
// doesn't make the next look-up move on to 9. The last two look-ups show that letter case and the
// global flag must match.
TEST(QuickCaptureMap, OverloadsGetTheLowestIdAndTheOtherStaysUnused)
{
    TQuickCaptureMap map;
    TMemberRecord draw9 = Function(9, "Draw");
    TMemberRecord draw4 = Function(4, "Draw");
    map.AddFunction(&draw9);
    map.AddFunction(&draw4);
    EXPECT_EQ(map.LookUpFnItemID("Draw", 0), 4u);
    map.UseFunctionItem(4);
    EXPECT_EQ(map.LookUpFnItemID("Draw", 0), 4u);
    EXPECT_EQ(map.functionMap.at(4).used, 1);
    EXPECT_EQ(map.functionMap.at(9).used, 0);
    EXPECT_EQ(map.LookUpFnItemID("draw", 0), 0u);
    EXPECT_EQ(map.LookUpFnItemID("Draw", 1), 0u);
}

TEST(QuickCaptureMap, ConstructorsAndDestructorsAreFoundByTheirFirstCharacter)
{
    TQuickCaptureMap map;
    TMemberRecord constructor = Function(3, "*TShape(int)");
    TMemberRecord destructor = Function(5, "~TShape");
    map.AddFunction(&constructor);
    map.AddFunction(&destructor);
    EXPECT_EQ(map.LookUpFnItemID("*", 0), 3u);
    EXPECT_EQ(map.LookUpFnItemID("~", 0), 5u);
    EXPECT_STREQ(map.functionMap.at(3).name, "*");
}

TEST(QuickCaptureMap, GlobalAndMemberDataOfOneNameAreToldApart)
{
    TQuickCaptureMap map;
    TMemberDataRecord member = Data(20, "int $count");
    TMemberDataRecord global = Data(11, "long $count");
    map.AddData(&member, 0);
    map.AddData(&global, 1);
    EXPECT_EQ(map.LookUpDataItemID("count", 0), 20u);
    EXPECT_EQ(map.LookUpDataItemID("count", 1), 11u);
    // Any non-zero flag asks for the global item, so 7 finds the same id as 1.
    EXPECT_EQ(map.LookUpDataItemID("count", 7), 11u);
    EXPECT_EQ(map.LookUpDataItemID("$count", 0), 0u);
}

TEST(QuickCaptureMap, AnIdEnteredTwiceKeepsTheFirstEntry)
{
    TQuickCaptureMap map;
    TMemberRecord first = Function(7, "Area");
    // Differs from the first in name and flag, so a partial overwrite of entry 7 would show up in
    // the checks below.
    TMemberRecord second = Function(7, "Perimeter", 1);
    map.AddFunction(&first);
    map.AddFunction(&second);
    ASSERT_EQ(map.functionMap.size(), 1u);
    EXPECT_STREQ(map.functionMap.at(7).name, "Area");
    EXPECT_EQ(map.functionMap.at(7).global, 0);
    EXPECT_EQ(map.LookUpFnItemID("Perimeter", 1), 0u);
}

TEST(QuickCaptureMap, UnknownIdsChangeNothing)
{
    TQuickCaptureMap map;
    TMemberDataRecord data = Data(2, "int $x");
    map.AddData(&data, 0);
    map.UseDataItem(0);
    map.UseDataItem(3);
    // Id 2 exists as data only; marking it as a function must neither touch that data entry nor
    // create a function entry.
    map.UseFunctionItem(2);
    EXPECT_EQ(map.dataMap.size(), 1u);
    EXPECT_EQ(map.dataMap.at(2).used, 0);
    EXPECT_TRUE(map.functionMap.empty());
}

TEST(QuickCaptureMap, IdsAbove65535AndFlushKeepingTheClassName)
{
    TQuickCaptureMap map;
    map.className = "TShape";
    // 70000 doesn't fit in 16 bits and would be cut to 4464 (70000 - 65536); 65535 is the largest
    // id that does fit.
    TMemberRecord big = Function(70000, "Big");
    TMemberRecord small = Function(65535, "Small");
    map.AddFunction(&big);
    map.AddFunction(&small);
    EXPECT_EQ(map.LookUpFnItemID("Big", 0), 70000u);
    map.UseFunctionItem(70000);
    EXPECT_EQ(map.functionMap.at(70000).used, 1);
    EXPECT_EQ(map.functionMap.at(65535).used, 0);
    // Ascending item id, as the export walks it.
    EXPECT_EQ(map.functionMap.begin()->first, 65535u);

    map.Flush();
    EXPECT_TRUE(map.functionMap.empty());
    EXPECT_STREQ(map.className, "TShape");
}

}  // namespace
