// The records of one class of the HTML class web: the order of data items
// and functions in their lists, which list receives an item, and the reset
// that empties the class record for the next class.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/webrecords.h"

namespace {

// Builds a record with just the fields that decide its place. Kind 1 is a constructor, 2 a
// destructor and 0 another function; access 2 is public, 1 protected, and other values count as
// private.
std::unique_ptr<TFunctionContainer> Function(const char* name, int kind, int access, int global = 0)
{
    auto f = std::make_unique<TFunctionContainer>();
    f->name = name;
    f->kind = kind;
    f->access = access;
    f->global = global;
    return f;
}

// Data has no kind, so access and the global flag alone choose its list. The access numbers mean
// the same as for functions.
std::unique_ptr<TDataContainer> Data(const char* name, int access, int global = 0)
{
    auto d = std::make_unique<TDataContainer>();
    d->name = name;
    d->access = access;
    d->global = global;
    return d;
}

// Copies the names out in list order, so a comparison checks the order and the number of items
// together.
template <class T> std::vector<std::string> Names(const TOwnedList<T>& list)
{
    std::vector<std::string> names;
    for (const auto& item : list)
        names.emplace_back(item->name.c_str());
    return names;
}

// Several first values are not zero, such as stage 5 and externC 1. A Reset that merely cleared
// everything to zero would therefore be wrong, and the reset tests below look for these same
// numbers.
TEST(WebRecords, FreshRecordsHoldTheirFirstValues)
{
    TClassContainer cls;
    EXPECT_EQ(cls.externC, 1);
    EXPECT_EQ(cls.stage, 5);
    EXPECT_EQ(cls.classType, 0);
    TDataContainer data;
    EXPECT_EQ(data.isStatic, 1);
    TFunctionContainer function;
    EXPECT_EQ(function.declare, 1);
    EXPECT_EQ(function.define, 1);
    EXPECT_EQ(function.kind, 0);
    EXPECT_EQ(function.fnType, 0);
}

TEST(WebRecords, NamesStandInByteOrderAndALaterOverloadStandsFirst)
{
    TClassContainer cls;
    auto first = Function("Draw", 0, 2);
    // The two Draw records have equal names, so the id is the only way to tell which one comes
    // first.
    first->itemId = 1;
    cls.PlaceFunction(std::move(first));
    cls.PlaceFunction(Function("foo", 0, 2));
    cls.PlaceFunction(Function("Foo", 0, 2));
    cls.PlaceFunction(Function("Area", 0, 2));
    auto second = Function("Draw", 0, 2);
    second->itemId = 2;
    cls.PlaceFunction(std::move(second));
    cls.PlaceFunction(Function("\xc3\xa9t\xc3\xa9", 0, 2));  // bytes above 127 sort last
    // Capitals come before small letters, so Foo precedes foo. The last name begins with byte
    // 0xC3, which must be compared as unsigned: as a signed char it would be negative and sort to
    // the front.
    EXPECT_EQ(Names(cls.publicFunctions),
        (std::vector<std::string>{"Area", "Draw", "Draw", "Foo", "foo", "\xc3\xa9t\xc3\xa9"}));
    // The Draw placed later, id 2, stands ahead of id 1: a new record goes in front of those with
    // an equal name, not behind them.
    EXPECT_EQ(cls.publicFunctions[1]->itemId, 2u);
    EXPECT_EQ(cls.publicFunctions[2]->itemId, 1u);

    // Placed in reverse order, so the result shows sorting and not the order of arrival.
    cls.PlaceData(Data("m_b", 0));
    cls.PlaceData(Data("m_a", 0));
    EXPECT_EQ(Names(cls.privateData), (std::vector<std::string>{"m_a", "m_b"}));
}

TEST(WebRecords, EachItemGoesToTheListOfItsPlace)
{
    TClassContainer cls;
    struct DataCase {
        int access, global;
        // Lists are compared by address. All of them are empty during the loops, so comparing
        // contents could not tell a wrong list from the right one.
        TOwnedList<TDataContainer>* list;
    };
    // Access 7 and -1 show that unknown values fall back to private rather than being refused. The
    // last two rows show that the global flag outranks access.
    const DataCase data[] = {
        {2, 0, &cls.publicData},
        {1, 0, &cls.protectedData},
        {0, 0, &cls.privateData},
        {7, 0, &cls.privateData},
        {-1, 0, &cls.privateData},
        {2, 1, &cls.globalData},
        {0, 1, &cls.globalData},
    };
    for (const DataCase& c : data) {
        auto item = Data("d", c.access, c.global);
        EXPECT_EQ(&cls.DataListFor(*item), c.list) << c.access << " " << c.global;
    }

    struct FunctionCase {
        int kind, access, global;
        TOwnedList<TFunctionContainer>* list;
    };
    // The global flag is decided before the kind: the last row is a private constructor by its
    // numbers, yet it belongs to globalFunctions. Within each kind, unexpected access values such
    // as 3, 9 and -4 again end up private.
    const FunctionCase functions[] = {
        {1, 2, 0, &cls.publicConstructors},
        {1, 1, 0, &cls.protectedConstructors},
        {1, 0, 0, &cls.privateConstructors},
        {1, 3, 0, &cls.privateConstructors},
        {2, 2, 0, &cls.publicDestructors},
        {2, 1, 0, &cls.protectedDestructors},
        {2, 9, 0, &cls.privateDestructors},
        {0, 2, 0, &cls.publicFunctions},
        {0, 1, 0, &cls.protectedFunctions},
        {0, -4, 0, &cls.privateFunctions},
        {0, 2, 1, &cls.globalFunctions},
        {1, 0, 1, &cls.globalFunctions},
    };
    for (const FunctionCase& c : functions) {
        auto item = Function("f", c.kind, c.access, c.global);
        EXPECT_EQ(&cls.FunctionListFor(*item), c.list) << c.kind << " " << c.access << " " << c.global;
    }

    // Placing moves the record into that list.
    cls.PlaceData(Data("g", 1, 1));
    cls.PlaceFunction(Function("~C", 2, 1));
    // A size of exactly 1 also proves that the queries in the loops placed nothing, although two
    // of them asked about global data.
    ASSERT_EQ(cls.globalData.size(), 1u);
    EXPECT_EQ(cls.protectedDestructors.size(), 1u);
    // Item g had access 1, so it would be here if the global flag had not taken precedence.
    EXPECT_TRUE(cls.protectedData.empty());
}

TEST(WebRecords, ResetEmptiesTheClassForTheNext)
{
    // Gives the record values that differ from its first ones, so that leftovers from one class
    // would be noticed before they reached the next.
    TClassContainer cls;
    cls.name = "C";
    cls.classId = 4;
    cls.access = 2;
    cls.externC = 0;
    cls.global = 1;
    cls.anchor = "C4";
    cls.buildTag = "WIN32";
    cls.stage = 2;
    cls.classType = 3;
    cls.owlGiven = cls.mfcGiven = cls.mfcStdAfx = cls.owlUsesTable = cls.mfcMessageMap = 1;
    cls.owlArgStyle = cls.mfcKind = 2;
    cls.modifyTime = cls.createTime = 99;
    cls.headerFile = "c.h";
    cls.sourceFile = "c.cpp";
    cls.creator = cls.keywords = cls.modifier = cls.owner = "x";
    cls.pageDir = TPathname("/web/Objects/C");
    cls.description.AddLine("text");
    cls.history.AddLine("text");
    cls.customPrivate.AddLine("text");
    cls.entries.push_back(std::make_unique<TEntryContainer>());
    auto base = std::make_unique<TBaseClassContainer>();
    // Nests an owned entry inside the base, so emptying the base list has to release records two
    // levels deep.
    base->initializerParms.push_back(std::make_unique<TEntryContainer>());
    cls.bases.push_back(std::move(base));
    // Uses the placing methods instead of filling lists directly, so the items sit where a real
    // run would put them: public data, public constructors and global functions.
    cls.PlaceData(Data("d", 2));
    cls.PlaceFunction(Function("C", 1, 2));
    cls.PlaceFunction(Function("f", 0, 0, 1));
    cls.friends.push_back(std::make_unique<TEntryContainer>());
    cls.templateParms.push_back(std::make_unique<TEntryContainer>());
    cls.headerIncludes.push_back(std::make_unique<TEntryContainer>());

    EXPECT_EQ(cls.Reset(), 1);

    // The fields with a nonzero first value, stage here and externC below, must return to that
    // value and not to 0.
    EXPECT_EQ(cls.stage, 5);
    EXPECT_EQ(cls.classType, 0);
    EXPECT_EQ(cls.owlGiven, 0);
    EXPECT_EQ(cls.mfcGiven, 0);
    // Each of these was set to a positive number above, so a single one left behind makes the sum
    // nonzero. The sums below work the same way.
    EXPECT_EQ(cls.mfcStdAfx + cls.owlUsesTable + cls.mfcMessageMap + cls.owlArgStyle + cls.mfcKind, 0);
    EXPECT_EQ(cls.modifyTime + cls.createTime, 0);
    EXPECT_EQ(cls.access, 0);
    EXPECT_EQ(cls.externC, 1);
    EXPECT_EQ(cls.global, 0);
    EXPECT_EQ(cls.classId, 0u);
    for (const String* text : {&cls.name, &cls.anchor, &cls.buildTag, &cls.headerFile, &cls.sourceFile, &cls.creator,
             &cls.keywords, &cls.modifier, &cls.owner})
        EXPECT_STREQ(text->c_str(), "");
    EXPECT_STREQ(cls.pageDir.Path(), "");
    EXPECT_EQ(cls.description.Length() + cls.history.Length() + cls.customPrivate.Length(), 0);
    EXPECT_TRUE(cls.entries.empty());
    EXPECT_TRUE(cls.bases.empty());
    for (const auto* list : {&cls.privateData, &cls.protectedData, &cls.globalData, &cls.publicData})
        EXPECT_TRUE(list->empty());
    // The lists are checked in separate loops by element type, because one braced list of pointers
    // needs a common type. A new list in the class needs an entry in the matching loop.
    for (const auto* list : {&cls.publicConstructors, &cls.privateConstructors, &cls.protectedConstructors,
             &cls.publicDestructors, &cls.privateDestructors, &cls.protectedDestructors, &cls.globalFunctions,
             &cls.privateFunctions, &cls.protectedFunctions, &cls.publicFunctions})
        EXPECT_TRUE(list->empty());
    for (const auto* list : {&cls.friends, &cls.sourceIncludes, &cls.headerIncludes, &cls.templateParms})
        EXPECT_TRUE(list->empty());
}

// Function records have their own Reset, which must restore externC to 1 while clearing the id,
// the texts and the owned entries.
TEST(WebRecords, AnItemResetGivesTheFirstValuesBack)
{
    TFunctionContainer f;
    f.access = 2;
    f.externC = 0;
    f.global = 1;
    f.itemId = 3;
    f.name = "f";
    f.anchor = "f3";
    f.sampleCode.AddLine("x");
    f.entries.push_back(std::make_unique<TEntryContainer>());
    EXPECT_EQ(f.Reset(), 1);
    EXPECT_EQ(f.access, 0);
    EXPECT_EQ(f.externC, 1);
    EXPECT_EQ(f.global, 0);
    EXPECT_EQ(f.itemId, 0u);
    EXPECT_STREQ(f.name.c_str(), "");
    EXPECT_STREQ(f.anchor.c_str(), "");
    EXPECT_EQ(f.sampleCode.Length(), 0);
    EXPECT_TRUE(f.entries.empty());
}

}  // namespace
