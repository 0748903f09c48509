// The data items of a class tree over a repository on SQLite: include
// files in their two lists, member and global data with their line comments
// and initializer parameters, the conversions a paste makes (member data to
// an initializer override, a parameter to an initializer parameter, member
// data to global data), and the parameter lists' joined text and its split.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/classroot.h"
#include "composer/fixedcategories.h"
#include "composer/listnodes.h"
#include "composer/paramnodes.h"
#include "composer/stringnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"

namespace {

// The one class that the fixture adds rows to, opens as a tree and reads back from.
constexpr ULONG32 kCid = 7;

// SetUp writes the rows of one class straight through the database tables, Open builds the node
// tree over them, and a test changes nodes and calls SaveBranch. Chain, StoredClass and StoredRow
// then read the repository again, so those checks see what was stored and not what the nodes hold.
// Rows added or edited by hand have to be in place before Open, because the tree loads from them.
class DataNodes : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would go on with a fixture that is half set up.
        if (HasFatalFailure())
            return;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str()));
        // The third argument links a row to the next one of its list and 0 ends the list. The
        // seven rows form five chains: 1, 2, 3 to 4, 5 to 6, and 7.
        AddRow(1, "vector", 0, TIncludeFileRecord::BitSystem);  // header includes
        AddRow(2, "shape.h", 0);                                // source includes
        AddRow(3, "int $m_count", 4, 0, "how many");            // member data
        AddRow(4, "CString $m_name", 0);
        AddRow(5, "x", 6);  // initializer parameters of m_count
        AddRow(6, "0", 0);
        AddRow(7, "int $g_total", 0);  // global data
        // AddRow has no argument for a parameter list, so row 3 is read again and given 5 as its
        // head. Its initializer parameters are then rows 5 and 6, "x" and "0".
        ASSERT_TRUE(table()->Seek(kCid, 3) && table()->GetRecord());
        db->GetDataRecord()->iidParmList = 5;
        ASSERT_TRUE(table()->UpdateRecord()) << EspFailure(*table());
        // Each list of the class is reached from the id of its first row. iidNextData stays one
        // above the highest id in use, here 7, so a test that adds another row by hand has to move
        // it on.
        SetClass([](TClassRecord& r) {
            r.iidHeaderIncludesList = 1;
            r.iidSourceIncludesList = 2;
            r.iidMemberDataList = 3;
            r.iidGlobalDataList = 7;
            r.iidNextData = 8;
        });
    }
    void TearDown() override
    {
        // The tree works on a raw pointer to the database, so it has to go before the base fixture
        // tears down.
        root.reset();
        TRepoFixture::TearDown();
    }
    TZorvaneDatabaseTable* table() { return db->GetDataTable(); }
    // Stores the row in two steps: AddData writes its id, name and link, then the row is read back
    // to set the flags and the comment. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    void AddRow(ULONG32 iid, const char* name, ULONG32 next, ULONG32 flags = 0, const char* comment = "")
    {
        AddData(kCid, iid, name, next);
        ASSERT_TRUE(table()->Seek(kCid, iid) && table()->GetRecord());
        db->GetDataRecord()->dwFlags = flags;
        db->GetDataRecord()->LineComment(comment);
        ASSERT_TRUE(table()->UpdateRecord()) << EspFailure(*table());
    }
    // Reads the class row, lets the callable change the record in place and writes it back. The
    // callable has to take the record by reference, or its changes are lost.
    template <class Edit> void SetClass(Edit edit)
    {
        TZorvaneDatabaseTable* classes = db->GetClassTable();
        ASSERT_TRUE(classes->Seek(kCid, 0) && classes->GetRecord()) << EspFailure(*classes);
        edit(*db->GetClassRecord());
        ASSERT_TRUE(classes->UpdateRecord()) << EspFailure(*classes);
    }
    // Loads the class and fills the first level only; Child, Labels and Types fill deeper levels
    // as they reach them.
    void Open()
    {
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        root->FillChildren(0);
    }
    // Returns the first child of the type, or null when there is none. The node itself must not be
    // null, so in nested calls the inner child has to exist. Tests call it again on nodes that
    // hold unsaved items and rely on a repeated fill keeping them.
    static TAbsClassProperty* Child(TAbsClassProperty* node, int typeId)
    {
        node->FillChildren(0);
        for (TAbsClassProperty* child : node->Children())
            if (child->GetTypeId() == typeId)
                return child;
        return nullptr;
    }
    // A null node gives an empty list, so a missing category shows up as a failed comparison and
    // not as a crash. Children marked deleted stay in the tree until the save and are left out
    // here.
    static std::vector<std::string> Labels(TAbsClassProperty* node)
    {
        std::vector<std::string> labels;
        if (node == nullptr)
            return labels;
        node->FillChildren(0);
        for (TAbsClassProperty* child : node->Children())
            if (child->GetOwnStatus() != NODE_DELETED)
                labels.push_back(child->GetText().c_str());
        return labels;
    }
    // The children's types in tree order (a tree without window shows no
    // type names).
    static std::vector<int> Types(TAbsClassProperty* node)
    {
        // Unlike Labels, this counts children marked deleted and does not accept a null node.
        std::vector<int> types;
        node->FillChildren(0);
        for (TAbsClassProperty* child : node->Children())
            types.push_back(child->GetTypeId());
        return types;
    }
    // The names along a stored chain.
    std::vector<std::string> Chain(ULONG32 head)
    {
        std::vector<std::string> names;
        // Returning 1 keeps the walk going to the next row. The check is an EXPECT because ASSERT
        // macros need a function that returns void.
        EXPECT_TRUE(db->WalkDataList(kCid, head, [&](const TDataRecord& row) {
            names.push_back(row.szName);
            return 1;
        })) << EspFailure(*db);
        return names;
    }
    // Returns a copy of the record, so a caller can keep it while further rows are read.
    TClassRecord StoredClass()
    {
        TZorvaneDatabaseTable* classes = db->GetClassTable();
        EXPECT_TRUE(classes->Seek(kCid, 0) && classes->GetRecord());
        return *db->GetClassRecord();
    }
    // A row that is not found fails the test but still returns whatever the record holds, so read
    // the first failure before any mismatch after it.
    TDataRecord StoredRow(ULONG32 iid)
    {
        EXPECT_TRUE(table()->Seek(kCid, iid) && table()->GetRecord());
        return *db->GetDataRecord();
    }

    int readOnly = 0;
    std::unique_ptr<TClassRootPropNode> root;
};

// The stored names carry no delimiters. The label adds them from the flags: "vector" with
// BitSystem shows as <vector>, while "shape.h" with no flags shows in quotes.
TEST_F(DataNodes, IncludeFilesShowTheirTwoListsWithTheirDelimiters)
{
    Open();
    TAbsClassProperty* includes = Child(root.get(), NODETYPE_INCLUDE_FILES);
    ASSERT_NE(includes, nullptr);
    EXPECT_EQ(Types(includes), (std::vector<int>{NODETYPE_HEADER_INCLUDES, NODETYPE_SOURCE_INCLUDES}));
    EXPECT_EQ(Labels(Child(includes, NODETYPE_HEADER_INCLUDES)), (std::vector<std::string>{"<vector>"}));
    EXPECT_EQ(Labels(Child(includes, NODETYPE_SOURCE_INCLUDES)), (std::vector<std::string>{"\"shape.h\""}));
}

// A header include defined from the category lands in the header list; a
// class without source includes gets its list when one is defined there.
TEST_F(DataNodes, DefinedIncludesLandInTheirListAndSave)
{
    // A head of 0 means the class has no such list, and the category then shows no node for it.
    SetClass([](TClassRecord& r) { r.iidSourceIncludesList = 0; });
    Open();
    auto* includes = dynamic_cast<TIncludeFileCategoryPropNode*>(Child(root.get(), NODETYPE_INCLUDE_FILES));
    ASSERT_NE(includes, nullptr);
    ASSERT_EQ(Child(includes, NODETYPE_SOURCE_INCLUDES), nullptr);
    // The two calls serve one list each: the header list grows from one item to two, and the
    // source list is made with its first item.
    ASSERT_TRUE(includes->DefineInclude(0)) << EspFailure(*includes);
    ASSERT_TRUE(includes->DefineInclude(1)) << EspFailure(*includes);
    auto* source = dynamic_cast<TListBasePropNode*>(Child(includes, NODETYPE_SOURCE_INCLUDES));
    auto* header = dynamic_cast<TListBasePropNode*>(Child(includes, NODETYPE_HEADER_INCLUDES));
    ASSERT_TRUE(source && header);
    ASSERT_EQ(source->Children().size(), 1u);
    ASSERT_EQ(header->Children().size(), 2u);
    // A defined item joins the end of its list, so the new header include is the last child and is
    // stored after "vector".
    dynamic_cast<TAbsDataPropNode*>(source->GetFirstChild())->record.Name("circle.h");
    dynamic_cast<TAbsDataPropNode*>(header->Children().back())->record.Name("string");
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);

    // The source list had no head before the save, so the heads are taken from the class row as it
    // is now stored.
    TClassRecord stored = StoredClass();
    EXPECT_EQ(Chain(stored.iidSourceIncludesList), (std::vector<std::string>{"circle.h"}));
    EXPECT_EQ(Chain(stored.iidHeaderIncludesList), (std::vector<std::string>{"vector", "string"}));
}

// The row's parts are its children: the line comment and the initializer
// parameters; a rewritten row keeps its parameter list.
TEST_F(DataNodes, MemberDataShowsItsPartsAndKeepsThemWhenRewritten)
{
    Open();
    TAbsClassProperty* data = Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Labels(data), (std::vector<std::string>{"int $m_count", "CString $m_name"}));
    auto* count = dynamic_cast<TMemberDataPropNode*>(data->GetFirstChild());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(Types(count), (std::vector<int>{NODETYPE_LINE_COMMENT, NODETYPE_INITIALIZER_PARAMETERS}));
    EXPECT_EQ(std::string(Child(count, NODETYPE_LINE_COMMENT)->GetText()), "how many");
    auto* parms = dynamic_cast<TParameterListPropNode*>(Child(count, NODETYPE_INITIALIZER_PARAMETERS));
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(std::string(parms->GetJoinedText()), "x, 0");
    EXPECT_FALSE(parms->CanSave()) << "written with the row that owns it";

    auto* comment = dynamic_cast<TLineCommentPropNode*>(Child(count, NODETYPE_LINE_COMMENT));
    ASSERT_NE(comment, nullptr);
    comment->Edit("the count");
    // The text is split into items again, so a list of two becomes one of three: "x" stays, "0"
    // gives way to "1", and "y" is added.
    ASSERT_TRUE(parms->SetParameterText("x, 1, y"));
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);

    // The member keeps its row id 3, but the parameter chain is followed from the head found in
    // the row, so the test does not depend on which ids the rewritten parameters have.
    TDataRecord row = StoredRow(3);
    EXPECT_STREQ(row.szLineComment, "the count");
    EXPECT_EQ(Chain(row.iidParmList), (std::vector<std::string>{"x", "1", "y"}));
    EXPECT_EQ(Chain(StoredClass().iidMemberDataList), (std::vector<std::string>{"int $m_count", "CString $m_name"}));
}

TEST_F(DataNodes, NewMemberDataIsPrivateInAClassAndPublicInAStruct)
{
    // No repository is needed here, as the node takes its access from the owner record handed to
    // its constructor. The owner therefore gets its class type before each node is made.
    TClassRecord owner;
    owner.SetDefaults(1, "C", "");
    owner.ClassType(CLASSTYPE_CLASS);
    TMemberDataPropNode inClass(0, 0, nullptr, &owner);
    EXPECT_TRUE(static_cast<TMemberDataRecord&>(inClass.record).IsPrivate());
    owner.ClassType(CLASSTYPE_STRUCT);
    TMemberDataPropNode inStruct(0, 0, nullptr, &owner);
    EXPECT_TRUE(static_cast<TMemberDataRecord&>(inStruct.record).IsPublic());
}

// Member data pasted onto initializer overrides: an override named by the
// member's name (no type) with its line comment and its parameters.
TEST_F(DataNodes, MemberDataConvertsToAnInitializerOverride)
{
    // PrepareDrop takes the pointer by reference and puts the converted node in its place. From
    // then on the test uses and deletes only that node, no longer the member it built.
    auto* member = new TMemberDataPropNode(0, 0, nullptr, nullptr);
    member->record.Name("const char* $m_title");
    member->record.LineComment("shown on top");
    member->SetStatus(NODE_NEW);
    auto* parms = new TParameterListPropNode(ITEM_DATA_PARMLIST, NODETYPE_INITIALIZER_PARAMETERS, 0);
    member->InsertChildNode(parms, nullptr, 0, 1);
    parms->SetStatus(NODE_NEW);
    auto* parm = new TParameterPropNode(0, nullptr, NODETYPE_INITIALIZER_PARAMETER, 0);
    parm->record.Name("title");
    parms->InsertChildNode(parm, nullptr, 0, 1);
    parm->SetStatus(NODE_NEW);

    TAbsClassProperty* copy = member;
    TInitializerOverrideListPropNode list;
    ASSERT_TRUE(list.PrepareDrop(copy, PASTE_CHILD, 0, 0));
    auto* made = dynamic_cast<TInitializerOverridePropNode*>(copy);
    ASSERT_NE(made, nullptr);
    // The $ marks where the name starts in a declaration, so "const char* $m_title" gives
    // "m_title" and the type is dropped.
    EXPECT_STREQ(made->record.szName, "m_title");
    EXPECT_STREQ(made->record.szLineComment, "shown on top");
    EXPECT_EQ(made->GetStatus(0), NODE_NEW);
    ASSERT_NE(Child(made, NODETYPE_INITIALIZER_PARAMETERS), nullptr) << "the parameters moved along";
    EXPECT_EQ(Labels(Child(made, NODETYPE_INITIALIZER_PARAMETERS)), (std::vector<std::string>{"title"}));
    delete made;
}

// A parameter pasted onto a base class makes its "Initializer Parameters"
// and becomes an initializer parameter named by the parameter's name.
TEST_F(DataNodes, AParameterPastedOnABaseClassBecomesAnInitializerParameter)
{
    // Row 8 uses the id that was next to be given out, so iidNextData moves to 9 to keep a new row
    // from getting the same one.
    AddRow(8, "CBase", 0);
    SetClass([](TClassRecord& r) {
        r.iidBaseList = 8;
        r.iidNextData = 9;
    });
    Open();
    TAbsClassProperty* base = Child(Child(root.get(), NODETYPE_BASE_CLASSES), NODETYPE_BASE_CLASS);
    ASSERT_NE(base, nullptr);
    // The scrap lives on the stack, so the paste has to work on a copy and must not take ownership
    // of it.
    TParameterPropNode scrap(0, nullptr, NODETYPE_PARAMETER, 0);
    // The default value holds a comma inside quotes, and only "title" may remain of the whole
    // declaration, without type or default.
    scrap.record.Name("const char* title = \"a, b\"");
    scrap.SetStatus(NODE_NEW);
    ASSERT_TRUE(base->CanPaste(&scrap));
    ASSERT_TRUE(base->DoPaste(&scrap)) << EspFailure(*base);
    TAbsClassProperty* parms = Child(base, NODETYPE_INITIALIZER_PARAMETERS);
    ASSERT_NE(parms, nullptr);
    ASSERT_EQ(parms->Children().size(), 1u);
    EXPECT_EQ(parms->GetFirstChild()->GetTypeId(), NODETYPE_INITIALIZER_PARAMETER);
    EXPECT_EQ(std::string(parms->GetFirstChild()->GetValue()), "title");

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Chain(StoredRow(8).iidParmList), (std::vector<std::string>{"title"}));
}

TEST_F(DataNodes, DataPastedIntoTheOtherCategoryTakesItsKind)
{
    Open();
    auto* global = dynamic_cast<TMemberDataCategoryPropNode*>(Child(root.get(), NODETYPE_GLOBAL_DATA_ITEMS));
    ASSERT_NE(global, nullptr);
    auto* members = dynamic_cast<TListBasePropNode*>(Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS));
    ASSERT_NE(members, nullptr);
    members->FillChildren(0);
    TAbsClassProperty* member = members->GetFirstChild();
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(global->CanPaste(member));
    ASSERT_TRUE(global->DoPaste(member)) << EspFailure(*global);
    // The pasted copy goes in front of the stored item, so the saved chain has to start with it
    // and no longer with the row of g_total.
    std::vector<TAbsClassProperty*> items = global->Children();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.front()->GetTypeId(), NODETYPE_GLOBAL_DATA) << "pasted first";
    EXPECT_STREQ(dynamic_cast<TAbsDataPropNode*>(items.front())->record.szName, "int $m_count");
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(Chain(StoredClass().iidGlobalDataList), (std::vector<std::string>{"int $m_count", "int $g_total"}));
}

// Deleting a category marks its stored items and drops its new ones; the
// save then removes the rows and no Data row is left outside a chain.
TEST_F(DataNodes, DeletingACategoryDeletesItsRows)
{
    Open();
    auto* data = dynamic_cast<TListBasePropNode*>(Child(root.get(), NODETYPE_MEMBER_DATA_ITEMS));
    ASSERT_NE(data, nullptr);
    // Adds a third, unsaved item beside the two stored ones, so that the deletion meets both
    // kinds.
    ASSERT_NE(data->DefineItem(nullptr), nullptr);
    ASSERT_TRUE(data->DoDelete(0));
    // The two stored items stay as nodes marked for deletion, since the save still needs them to
    // remove their rows.
    EXPECT_EQ(data->Children().size(), 2u) << "the new item went at once";
    EXPECT_EQ(data->GetOwnStatus(), NODE_UNCHANGED);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(StoredClass().iidMemberDataList, 0u);
    // Counts in the database file itself, because a row left outside every chain could not be
    // found by walking one. Rows 3 and 4 are the members, 5 and 6 the parameters of the first.
    EXPECT_EQ(Sqlite3Says(File(), "SELECT COUNT(*) FROM Data WHERE iid BETWEEN 3 AND 6;"), "0")
        << "the members and their parameter rows are gone";
}

// The joined text of a list and its split read back the same, whatever
// the defaults hold.
TEST(ParameterText, SplitReadsBackTheJoinedDeclarations)
{
    // A comma splits only between declarations, not inside brackets, quotes or template arguments.
    // The hard part is telling "<" as a comparison from "<" as a bracket: "bool lt = a<b, int z =
    // c>d" could pass for one item with the template arguments "b, int z = c", yet it has to give
    // two, while "std::map<int, int> m" must stay whole. The empty case has to come back as no
    // items and not as one empty item.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"int x"},
        {"int x", "int y"},
        {"int n = max(1, 2)", "char c = ','"},
        {"const char* s = \"a, b = c\"", "bool e = (x == y)"},
        {"bool lt = a < b", "int z = 0"},
        {"bool gt = a > b", "int w = c >= d"},
        {"std::map<int, int> m = std::map<int, int>()", "T t = f<int, 2>(3)"},
        {"bool lt = a<b", "int z = c>d"},
        {"std::vector<std::pair<int, int>> v = {}", "int (*fn)(int, int) = nullptr"},
        {"int a[2] = {1, 2}", "char q = '\\''", "int last"},
    };
    for (const auto& declarations : cases) {
        std::vector<String> items;
        for (const std::string& d : declarations)
            items.emplace_back(d.c_str());
        String joined = JoinParameterText(items);
        std::vector<String> back = SplitParameterText(joined);
        // Copied into standard strings so that the result can be compared with the declarations
        // and printed when they differ.
        std::vector<std::string> got;
        for (const String& piece : back)
            got.emplace_back(piece.c_str());
        EXPECT_EQ(got, declarations) << "joined: " << joined.c_str();
    }
}

}  // namespace
