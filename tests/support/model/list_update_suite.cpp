// The list update tool's tests, part of the update engine's suite.
#include "kernel/status.h"
#include "model/listupdate.h"
#include "support/model/repository_rows.h"
#include "support/model/update_engine_suite.h"

int ZrvnListUpdateTestsLinked()
{
    return 1;
}

namespace {

TParameterRecord Parm(const char* name)
{
    TParameterRecord row;
    row.Name(name);
    return row;
}

}  // namespace

TEST_P(UpdateEngine, ListToolBuildsAListFromNothing)
{
    ASSERT_EQ(AddClassRow(*view, 1, "L"), 1);
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    ULONG32& head = engine->ClassRecord().iidTemplateParmList;
    TListUpdateTool tool(engine.get());
    ASSERT_EQ(tool.BeginListUpdate(head), 1);
    EXPECT_TRUE(tool.IsEmpty());
    EXPECT_FALSE(tool.AtRecord());

    TParameterRecord first = Parm("class T");
    ASSERT_EQ(tool.InsertRecord(first, 0), 1);
    EXPECT_EQ(head, first.iid);
    EXPECT_EQ(first.cid, 1u);
    EXPECT_TRUE(tool.AtBegin());
    EXPECT_FALSE(tool.IsEmpty());
    ASSERT_EQ(tool.Next(), 1);
    EXPECT_TRUE(tool.AtEnd());
    TDataRecord got;
    ASSERT_EQ(tool.GetRecord(got), 1);
    EXPECT_STREQ(got.szName, "class T");

    // Inserting after the last row and moving onto it.
    TParameterRecord second = Parm("int N");
    ASSERT_EQ(tool.InsertRecord(second, 1), 1);
    EXPECT_TRUE(tool.AtEnd());
    ASSERT_EQ(tool.EndListUpdate(), 1);
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    EXPECT_EQ(ListNames(1, ClassRow(1).iidTemplateParmList), (std::vector<std::string>{"class T", "int N"}));
    ExpectWhole(1);
}

// The id counter of a class read before another user added a row names
// that row: the insert fails and the row stays.
TEST_P(UpdateEngine, ListToolNeverInsertsOverATakenId)
{
    ASSERT_EQ(AddClassRow(*view, 1, "L"), 1);
    ASSERT_EQ(AddDataRow(*view, 1, ClassRow(1).iidNextData, "theirs"), 1);
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    TListUpdateTool tool(engine.get());
    ASSERT_EQ(tool.BeginListUpdate(engine->ClassRecord().iidFriendList), 1);
    TParameterRecord mine = Parm("mine");
    EXPECT_EQ(tool.InsertRecord(mine, 0), 0);
    EXPECT_EQ(tool.Status(), ESP_KEY_VIOLATION);
    EXPECT_STREQ(DataRow(1, mine.iid).szName, "theirs");
}

// An append whose new row cannot be added (its id taken by another user's
// row) leaves the list's last row unlinked, as it was.
TEST_P(UpdateEngine, AFailedAppendLeavesTheListsLastRowAsItWas)
{
    ASSERT_EQ(AddClassRow(*view, 1, "L"), 1);
    ASSERT_EQ(AddDataRow(*view, 1, ClassRow(1).iidNextData + 1, "theirs"), 1);
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    ASSERT_EQ(engine->TemplateParm("a", nullptr, nullptr), 1);
    const ULONG32 first = engine->ClassRecord().iidTemplateParmList;
    EXPECT_EQ(engine->TemplateParm("b", nullptr, nullptr), 0);
    EXPECT_EQ(engine->Status(), ESP_KEY_VIOLATION);
    ASSERT_EQ(engine->LoadData(first), 1);
    EXPECT_EQ(engine->DataRecord().iidNext, 0u);
    EXPECT_STREQ(engine->DataRecord().szName, "a");
}

TEST_P(UpdateEngine, ListToolWalksRewritesAndDeletes)
{
    ASSERT_EQ(Import("+Class:'L'\n+TemplateParm:'a'\n+ItemDescription\n the a\n+TemplateParm:'b'\n+TemplateParm:'c'\n"
                     "+ItemDescription\n the c\n+EndClass\n")
                  .ok,
        1);
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    ULONG32& head = engine->ClassRecord().iidTemplateParmList;
    const ULONG32 firstId = head;
    TListUpdateTool tool(engine.get());
    ASSERT_EQ(tool.BeginListUpdate(head), 1);
    EXPECT_TRUE(tool.AtBegin());
    std::vector<int> positions;
    while (!tool.AtEnd()) {
        ASSERT_EQ(tool.Next(), 1);
        positions.push_back(tool.AtMiddle() ? 2 : tool.AtEnd() ? 4 : 0);
    }
    EXPECT_EQ(positions, (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(tool.Next(), 0);
    EXPECT_EQ(tool.Status(), ESP_INTERNAL_ERROR);
    EXPECT_STREQ(tool.DiagMsg(), "TListUpdateTool::Next()");
    tool.ClearError();
    // A second start without an end.
    EXPECT_EQ(tool.BeginListUpdate(head), 0);
    EXPECT_STREQ(tool.DiagMsg(), "TListUpdateTool::BeginListUpdate()");
    tool.ClearError();
    ASSERT_EQ(tool.EndListUpdate(), 1);

    // Rewrite the first row (its key and place stay whatever the argument
    // says; the description it no longer names goes), delete the second.
    ASSERT_EQ(tool.BeginListUpdate(head), 1);
    ASSERT_EQ(tool.Next(), 1);
    TParameterRecord renamed = Parm("A");
    renamed.cid = 77;
    renamed.iid = 99;
    renamed.iidNext = 0;
    ASSERT_EQ(tool.SetRecord(renamed), 1);
    EXPECT_EQ(renamed.cid, 1u);
    EXPECT_EQ(renamed.iid, firstId);
    EXPECT_NE(renamed.iidNext, 0u);
    ASSERT_EQ(tool.DeleteNextRecord(), 1);  // b
    EXPECT_TRUE(tool.AtMiddle());
    ASSERT_EQ(tool.EndListUpdate(), 1);
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    EXPECT_EQ(ListNames(1, ClassRow(1).iidTemplateParmList), (std::vector<std::string>{"A", "c"}));
    EXPECT_EQ(RowIds("Text", 1).size(), 1u);  // the description of c
    ExpectWhole(1);

    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    TListUpdateTool again(engine.get());
    ULONG32& list = engine->ClassRecord().iidTemplateParmList;
    ASSERT_EQ(again.BeginListUpdate(list), 1);
    ASSERT_EQ(again.DeleteNextRecord(), 1);  // the head
    EXPECT_TRUE(again.AtBegin());
    EXPECT_FALSE(again.IsEmpty());
    ASSERT_EQ(again.DeleteNextRecord(), 1);  // the only row left, with its description
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_EQ(list, 0u);
    EXPECT_EQ(again.DeleteNextRecord(), 0);
    EXPECT_STREQ(again.DiagMsg(), "TListUpdateTool::DeleteNextRecord()");
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    EXPECT_EQ(ClassRow(1).iidTemplateParmList, 0u);
    EXPECT_TRUE(RowIds("Data", 1).empty());
    EXPECT_TRUE(RowIds("Text", 1).empty());
    ExpectWhole(1);
}

TEST_P(UpdateEngine, ListToolRefusesCallsOutOfOrder)
{
    ASSERT_TRUE(AddClassRow(*view, 1, "L") && AddClassRow(*view, 2, "M"));
    TDataRecord row = Parm("x");
    ULONG32 head = 0;

    // An engine that is idle has no class to insert into.
    TListUpdateTool idle(engine.get());
    ASSERT_EQ(idle.BeginListUpdate(head), 1);
    EXPECT_EQ(idle.InsertRecord(row, 0), 0);
    EXPECT_STREQ(idle.DiagMsg(), "TListUpdateTool::InsertRecord()");
    EXPECT_EQ(idle.GetRecord(row), 0);
    EXPECT_STREQ(idle.DiagMsg(), "TListUpdateTool::GetRecord()");
    EXPECT_EQ(idle.SetRecord(row), 0);
    EXPECT_STREQ(idle.DiagMsg(), "TListUpdateTool::SetRecord()");

    // A tool made for one class does not write into another.
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    TListUpdateTool forOne(engine.get());
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    ASSERT_EQ(engine->Class(2, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    ASSERT_EQ(forOne.BeginListUpdate(engine->ClassRecord().iidFriendList), 1);
    EXPECT_EQ(forOne.InsertRecord(row, 0), 0);
    EXPECT_EQ(forOne.Status(), ESP_INTERNAL_ERROR);
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    EXPECT_TRUE(RowIds("Data", 1).empty());
    EXPECT_TRUE(RowIds("Data", 2).empty());
}
