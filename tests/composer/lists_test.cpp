// The list categories over a repository on SQLite: base classes and friends
// filled from their chains, saved back with every list exactly as the tree
// holds it (a deleted item's row removed, a changed one rewritten, a new one
// inserted where it stands, rows the tree no longer holds deleted), and a
// damaged chain loaded up to the bad row with a warning, the class then
// read-only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "composer/classroot.h"
#include "composer/functionnodes.h"
#include "composer/listnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"

namespace {

constexpr ULONG32 kCid = 7;

class Lists : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str()));
        AddData(kCid, 1, "CBase", 2);
        AddData(kCid, 2, "CView", 3);
        AddData(kCid, 3, "CObject", 0);
        AddData(kCid, 4, "CFriend", 5);
        AddData(kCid, 5, "CLast", 0);
        SetHeads(1, 4);
    }
    void TearDown() override
    {
        root.reset();
        TRepoFixture::TearDown();
    }
    void SetHeads(ULONG32 bases, ULONG32 friends)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->iidBaseList = bases;
        db->GetClassRecord()->iidFriendList = friends;
        db->GetClassRecord()->iidNextData = 6;  // after the rows above
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    void Open()
    {
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        root->FillChildren(0);
    }
    TListBasePropNode* List(int typeId)
    {
        for (TAbsClassProperty* child : root->Children())
            if (child->GetTypeId() == typeId) {
                child->FillChildren(0);
                return dynamic_cast<TListBasePropNode*>(child);
            }
        return nullptr;
    }
    static std::vector<std::string> Names(TAbsClassProperty* list)
    {
        std::vector<std::string> names;
        for (TAbsClassProperty* child : list->Children())
            if (child->GetOwnStatus() != NODE_DELETED)
                names.push_back(child->GetValue().c_str());
        return names;
    }
    // The stored chain from the class's head field, by name.
    std::vector<std::string> StoredChain(int bases)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        TClassRecord* r = db->GetClassRecord();
        std::vector<std::string> names;
        EXPECT_TRUE(db->WalkDataList(kCid, bases ? r->iidBaseList : r->iidFriendList, [&](const TDataRecord& row) {
            names.push_back(row.szName);
            return 1;
        })) << EspFailure(*db);
        return names;
    }
    int DataRows() { return std::stoi(Sqlite3Says(File(), "SELECT COUNT(*) FROM Data;")); }
    // A member function whose parameter list starts at `parameters`.
    void AddFunction(ULONG32 iid, const char* name, ULONG32 parameters)
    {
        ASSERT_TRUE(AddMemberRow(*db, kCid, iid, name)) << EspFailure(*db->GetMemberTable());
        TZorvaneDatabaseTable* table = db->GetMemberTable();
        ASSERT_TRUE(table->Seek(kCid, iid) && table->GetRecord()) << EspFailure(*table);
        db->GetMemberRecord()->iidParmList = parameters;
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    // Three member functions, two of them with parameters.
    void AddFunctions()
    {
        AddFunction(10, "Move", 11);
        AddData(kCid, 11, "int x", 12);
        AddData(kCid, 12, "int y = 0", 0);
        AddFunction(13, "Area", 14);
        AddData(kCid, 14, "double s", 0);
        AddFunction(15, "Move", 0);
    }
    TAbsClassProperty* Category(int typeId)
    {
        for (TAbsClassProperty* child : root->Children())
            if (child->GetTypeId() == typeId)
                return child;
        return nullptr;
    }

    int readOnly = 0;
    std::unique_ptr<TClassRootPropNode> root;
};

TEST_F(Lists, AListShowsItsChainInOrder)
{
    Open();
    TListBasePropNode* bases = List(NODETYPE_BASE_CLASSES);
    TListBasePropNode* friends = List(NODETYPE_FRIENDS);
    ASSERT_NE(bases, nullptr);
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(Names(bases), (std::vector<std::string>{"CBase", "CView", "CObject"})) << "positional: the chain's order";
    EXPECT_EQ(Names(friends), (std::vector<std::string>{"CFriend", "CLast"}));
    for (TAbsClassProperty* child : bases->Children())
        EXPECT_EQ(child->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_EQ(bases->GetOwnStatus(), NODE_UNCHANGED);
    EXPECT_FALSE(bases->IsDamaged());
}

// Delete the second base, insert a new one after the first, rename the
// last, delete the last friend: the chains read back as the tree shows them
// and no row is left outside a chain.
TEST_F(Lists, ASaveWritesEveryListAsTheTreeHoldsIt)
{
    Open();
    TListBasePropNode* bases = List(NODETYPE_BASE_CLASSES);
    TListBasePropNode* friends = List(NODETYPE_FRIENDS);
    ASSERT_TRUE(bases && friends);
    std::vector<TAbsClassProperty*> items = bases->Children();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[1]->DoDelete(0));
    auto* added = new TBaseClassPropNode(0, nullptr);
    added->record.Name("CNew");
    ASSERT_TRUE(bases->InsertChildNode(added, items[1], 1, 1)) << EspFailure(*bases);
    EXPECT_EQ(added->GetOwnStatus(), NODE_NEW);
    auto* last = dynamic_cast<TAbsDataPropNode*>(items[2]);
    last->record.Name("CObject2");
    last->SetStatus(NODE_CHANGED);
    ASSERT_TRUE(friends->Children().back()->DoDelete(0));

    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(StoredChain(1), (std::vector<std::string>{"CBase", "CNew", "CObject2"}));
    EXPECT_EQ(StoredChain(0), (std::vector<std::string>{"CFriend"}));
    EXPECT_EQ(DataRows(), 4) << "the deleted rows are gone, the new one added";
    EXPECT_NE(added->record.iid, 0u) << "the new row's id came back";
    EXPECT_EQ(bases->Children().size(), 3u) << "the deleted item left the tree";

    root.reset();
    Open();
    EXPECT_EQ(Names(List(NODETYPE_BASE_CLASSES)), (std::vector<std::string>{"CBase", "CNew", "CObject2"}));
    EXPECT_EQ(Names(List(NODETYPE_FRIENDS)), (std::vector<std::string>{"CFriend"}));
}

// A stored row that the tree no longer holds at all (its node is gone, not
// marked) is deleted from the chain when the list is saved.
TEST_F(Lists, RowsAfterTheLastItemTheTreeHoldsAreDeleted)
{
    Open();
    TListBasePropNode* bases = List(NODETYPE_BASE_CLASSES);
    ASSERT_NE(bases, nullptr);
    delete bases->Children().back();
    auto* first = dynamic_cast<TAbsDataPropNode*>(bases->GetFirstChild());
    first->record.Name("CBase2");
    first->SetStatus(NODE_CHANGED);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(StoredChain(1), (std::vector<std::string>{"CBase2", "CView"}));
    EXPECT_EQ(DataRows(), 4);
}

// A chain that loops back loads up to the row it returns to, with a warning
// naming the list; the class turns read-only, gives its lock back, and no
// save writes a row, so the rows after the damage stay stored.
TEST_F(Lists, ADamagedChainLoadsUpToTheBadRowAndTheClassTurnsReadOnly)
{
    TZorvaneDatabaseTable* table = db->GetDataTable();
    ASSERT_TRUE(table->Seek(kCid, 2) && table->GetRecord()) << EspFailure(*table);
    db->GetDataRecord()->iidNext = 1;
    ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);

    Open();
    ASSERT_TRUE(root->HoldsLock());
    ASSERT_EQ(readOnly, 0);
    TListBasePropNode* bases = List(NODETYPE_BASE_CLASSES);
    ASSERT_NE(bases, nullptr);
    EXPECT_EQ(Names(bases), (std::vector<std::string>{"CBase", "CView"}));
    EXPECT_TRUE(bases->IsDamaged());
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Base Classes");
    EXPECT_EQ(readOnly, 1) << "the window's flag is set";
    EXPECT_FALSE(root->HoldsLock());
    TZorvaneDatabaseTable* classes = db->GetClassTable();
    ASSERT_TRUE(classes->Seek(kCid, 0) && classes->GetRecord()) << EspFailure(*classes);
    EXPECT_EQ(db->GetClassRecord()->Lock(), LOCK_NONE) << "the lock went back";

    const std::string before = DumpRows(*db);
    bases->GetFirstChild()->DoDelete(0);
    TListBasePropNode* friends = List(NODETYPE_FRIENDS);
    ASSERT_NE(friends, nullptr);
    friends->GetFirstChild()->DoDelete(0);
    EXPECT_FALSE(root->SaveBranch());
    EXPECT_NE(root->Status(), 0);
    EXPECT_EQ(DumpRows(*db), before) << "no list, damaged or not, was written";

    root.reset();
    EXPECT_EQ(DumpRows(*db), before) << "closing writes nothing either";
}

// A function's label shows its parameters. Opening the class reads them
// for the labels alone: the functions stand in their places with none of
// their children made, and a function keeps its label when it opens.
TEST_F(Lists, FunctionsShowTheirParametersBeforeTheirChildrenAreMade)
{
    AddFunctions();
    Open();
    TAbsClassProperty* functions = Category(NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_NE(functions, nullptr);
    const std::vector<std::string> labels{"Area(double s)", "Move()", "Move(int x, int y = 0)"};
    EXPECT_EQ(Names(functions), labels);
    for (TAbsClassProperty* fn : functions->Children())
        EXPECT_FALSE(fn->IsFilled()) << fn->GetValue().c_str();
    EXPECT_EQ(sys.Dialog().Count(), 0);

    for (TAbsClassProperty* fn : functions->Children())
        fn->FillChildren(0);
    EXPECT_EQ(Names(functions), labels);
    auto* move = dynamic_cast<TFunctionBasePropNode*>(functions->Children().back());
    ASSERT_NE(move, nullptr);
    auto* parameters = dynamic_cast<TListBasePropNode*>(move->FindChild(NODETYPE_PARAMETERS));
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(Names(parameters), (std::vector<std::string>{"int x", "int y = 0"}));
    EXPECT_EQ(root->GetStatus(0), NODE_UNCHANGED);
}

// A function's parameter list that loops is made as its child when the
// label needs it, which warns about it and turns the class read-only, as
// any damaged list does.
TEST_F(Lists, AFunctionWhoseParametersLoopWarnsWhenTheClassOpens)
{
    AddFunctions();
    TZorvaneDatabaseTable* table = db->GetDataTable();
    ASSERT_TRUE(table->Seek(kCid, 12) && table->GetRecord()) << EspFailure(*table);
    db->GetDataRecord()->iidNext = 11;
    ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);

    Open();
    TAbsClassProperty* functions = Category(NODETYPE_MEMBER_FUNCTIONS);
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(Names(functions), (std::vector<std::string>{"Area(double s)", "Move()", "Move(int x, int y = 0)"}));
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "Parameters");
    EXPECT_EQ(readOnly, 1);
    EXPECT_TRUE(functions->Children().back()->IsFilled()) << "the damaged list is a child";
}

}  // namespace
