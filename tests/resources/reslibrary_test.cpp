// The help map that both resource libraries are made with, over small tables
// of the same shape as theirs.
#include <gtest/gtest.h>

#include "platform/uiids.h"
#include "resources/common/reslibrary.h"

namespace {

using Context = THelpfileStaticImp::ContextTableEntry;
using Type = THelpfileStaticImp::TypeTableEntry;

const Context kCommands[] = {
    {ID_APP_EXIT, 101}, {ID_RUN_CONFIG, 0}, {ID_DEFINE_GENERAL_INFORMATION, 300}, {ID_DEFINE_BASE_CLASS, 300}, {0, 0}};
const Context kDialogs[] = {{103, 0}, {116, 202}, {0, 0}};
const Context kEmpty[] = {{0, 0}};
// Listed in an order of its own; messages (3) without a table.
const Type kMap[] = {{1, kCommands}, {2, kDialogs}, {3, nullptr}, {6, kEmpty}, {0, nullptr}};

const ULONG32 kNoTopic = 0xFFFFFFFF;
// clang-format off
ULONG32 whatsThis[] = {
    116, 0,  900, 7,  ID_HELP, 8,  1001, 501,  0, 0,
    119, 0,  900, 7,  ID_HELP, 8,  1200, kNoTopic,  1201, 502,  0, 0,
    502, 0,  0, 0,  // a dialog without pairs of its own
    0,
};
// clang-format on

class TTablesHelpfile : public THelpfileStaticImp {
public:
    TTablesHelpfile() : THelpfileStaticImp("Tables.hlp") {}

private:
    const TypeTableEntry* GetMap() override { return kMap; }
    ULONG32* GetWhatsThisMapTable() override { return whatsThis; }
};

class TPlainHelpfile : public THelpfileStaticImp {
public:
    TPlainHelpfile() : THelpfileStaticImp("Plain.hlp") {}

private:
    const TypeTableEntry* GetMap() override { return kMap; }
};

TEST(HelpfileStaticImp, MapContext)
{
    TTablesHelpfile map;
    const struct {
        int type;
        int id;
        ULONG32 topic;
    } cases[] = {
        {1, ID_APP_EXIT, 101}, {1, ID_DEFINE_BASE_CLASS, 300},  // ids may share a topic
        {2, 116, 202}, {2, 103, 0},                             // listed with no topic
        {2, 999, 0},                                            // not listed
        {1, 116, 0},                                            // listed under another type only
        {3, 1020, 0},                                           // a type listed without a table
        {6, 1, 0},                                              // an empty table
        {4, 10, 0},                                             // a type not listed
        {0, ID_APP_EXIT, 0},                                    // the terminator is no type
        {1, 0, 0},                                              // nor is id 0 an id
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.MapContext(c.type, c.id), c.topic) << "type " << c.type << " id " << c.id;
    EXPECT_STREQ(map.GetHelpfileName(), "Tables.hlp");
}

TEST(HelpfileStaticImp, WhatsThisGroups)
{
    TTablesHelpfile map;
    EXPECT_EQ(map.GetWhatsThisMap(0), nullptr);

    ULONG32* pairs = map.GetWhatsThisMap(116);
    ASSERT_EQ(pairs, whatsThis + 2);
    EXPECT_EQ(pairs[4], 1001u);
    EXPECT_EQ(pairs[6], 0u);  // three pairs, then (0, 0)
    EXPECT_EQ(pairs[7], 0u);

    pairs = map.GetWhatsThisMap(119);
    ASSERT_EQ(pairs, whatsThis + 12);
    EXPECT_EQ(pairs[5], kNoTopic);
    EXPECT_EQ(map.GetWhatsThisMap(502), whatsThis + 24);

    // A dialog without a group is looked for to the end of the table.
    EXPECT_EQ(map.GetWhatsThisMap(110), nullptr);
    EXPECT_EQ(map.GetWhatsThisMap(0xFFFFFFFF), nullptr);

    // A library without a What's-This table has none for any dialog.
    TPlainHelpfile plain;
    EXPECT_EQ(plain.GetWhatsThisMap(116), nullptr);
    EXPECT_EQ(plain.MapContext(1, ID_APP_EXIT), 101u);
}

}  // namespace
