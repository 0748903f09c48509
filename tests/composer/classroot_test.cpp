// The class root over a repository on SQLite: opening a class with its edit
// lock (the lock table: free, on hold, own, another user's, exclusive, with
// and without a read-only fallback, as an administrator), closing with and
// without keeping the lock, a new class that touches no repository until it
// is saved, the string and text properties of General Information and
// Custom Code, and saves that fail part-way and leave everything as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "composer/classroot.h"
#include "composer/fixedcategories.h"
#include "composer/stringnodes.h"
#include "composer/textnodes.h"
#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/shape_class.h"
#include "support/composer/test_nodes.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/model/faulty_repository.h"
#include "support/model/repository_rows.h"

namespace {

// Id of the one class row that SetUp adds for every test. Tests that need other classes use ids of
// their own: 0 asks for a new class, and the fixture set is numbered from 100.
constexpr ULONG32 kCid = 7;

// Fixture with one stored class that belongs to the current user. Tests open it through Open, look
// at its nodes through Child and General, and read the row back through Stored, past the composer,
// to see what really reached the repository.
class ClassRoot : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        // A failed ASSERT in the base SetUp ends that function only, so without this check the
        // lines below would go on with a fixture that isn't ready.
        if (HasFatalFailure())
            return;
        user = std::string(sys.System().GetCurrentUser());
        ASSERT_FALSE(user.empty());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str())) << EspFailure(*db->GetClassTable());
    }
    void TearDown() override
    {
        // Destroying the root writes the lock columns of the class, so it has to happen while the
        // base fixture still has its database open.
        root.reset();
        TRepoFixture::TearDown();
    }

    // Writes the lock columns of the stored class, as another user's program
    // would have left them.
    void SetLock(LOCKSTATE state, const std::string& owner)
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        // GetRecord fills the shared record with the whole row before two columns are changed in
        // it. UpdateRecord then writes the row back with its other columns as they were stored.
        ASSERT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->Lock(state);
        db->GetClassRecord()->LockOwner(owner.c_str());
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
    }
    // Answers a copy, so a caller can keep one state and compare it with a later one although both
    // reads go through the table's single record. It uses EXPECT because ASSERT can't be used in a
    // function that returns a value.
    TClassRecord Stored()
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        return *db->GetClassRecord();
    }
    // Puts the current user into the Administrator setting. Call it before Open, since the lock is
    // decided in Load.
    void MakeAdministrator() { sys.OverrideSystemSettings("[System]\nAdministrator=" + user + "\n"); }

    // Builds a new root and loads it, answering Load's result. A null readOnly means the caller
    // accepts no read-only fallback. A test may pass a wrapper as repository, and must then reset
    // the root before that wrapper goes out of scope.
    int Open(int* readOnly, TZorvaneDatabase* repository = nullptr, ULONG32 cid = kCid)
    {
        // The new root is constructed before the assignment destroys the previous one, and Load
        // runs after both. A root left over from an earlier Open has therefore closed its class by
        // the time the lock is looked at.
        root = std::make_unique<TClassRootPropNode>(
            nullptr, repository ? repository : db.get(), cid, "CShape", readOnly, nullptr);
        return root->Load();
    }
    // Fills the children of the parent, then answers the first one with the type id. Null means
    // either that there is no such child or that it isn't a Node, so tests also use a null answer
    // to show that a property is absent.
    template <class Node> Node* Child(TAbsClassProperty* parent, int typeId)
    {
        parent->FillChildren(0);
        for (TAbsClassProperty* child : parent->Children())
            if (child->GetTypeId() == typeId)
                return dynamic_cast<Node*>(child);
        return nullptr;
    }
    TGeneralCategoryPropNode* General() { return Child<TGeneralCategoryPropNode>(root.get(), 1601); }

    std::string user;
    std::unique_ptr<TClassRootPropNode> root;
};

// ----------------------------------------------------------------- locks

struct TLockCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    LOCKSTATE state;
    // Chooses the owner written with the lock: the current user, or "bob". It has no effect with
    // LOCK_NONE, where the test leaves the row as SetUp stored it.
    bool own;
    bool administrator;
    bool fallback;  // the window may fall back to read-only
    int answer;     // the answer to the warning, -1 none expected
    int warning;    // the warning asked, 0 none
    int loads;      // Load's answer
    int status;     // the root's status after it
    LOCKSTATE after;
    // Whether Load is expected to set the caller's read-only flag.
    bool readOnly;
};

// A cancelled warning gives loads 0 with status 0: the user's refusal is not an error. An
// exclusive lock fails although the fallback is allowed, and without a question. An administrator
// is offered the lock itself instead of a read-only window.
const TLockCase kLockCases[] = {
    {"Free", LOCK_NONE, false, false, true, -1, 0, 1, 0, LOCK_LOCKED, false},
    {"OwnOnHold", LOCK_HOLD, true, false, true, -1, 0, 1, 0, LOCK_LOCKED, false},
    {"OwnLockedOk", LOCK_LOCKED, true, false, true, 1, ESP_ALREADY_LOCKED_BY_YOU, 1, 0, LOCK_LOCKED, false},
    {"OwnLockedCancel", LOCK_LOCKED, true, false, true, 0, ESP_ALREADY_LOCKED_BY_YOU, 0, 0, LOCK_LOCKED, false},
    {"OtherFallsBack", LOCK_LOCKED, false, false, true, 1, ESP_READ_ONLY_LOCKED, 1, 0, LOCK_LOCKED, true},
    {"OtherNoFallback", LOCK_LOCKED, false, false, false, -1, 0, 0, ESP_CLASS_LOCKED, LOCK_LOCKED, false},
    {"AdministratorOk", LOCK_LOCKED, false, true, true, 1, ESP_ADMINISTRATOR_TAKES_LOCK, 1, 0, LOCK_LOCKED, false},
    {"AdministratorCancel", LOCK_LOCKED, false, true, true, 0, ESP_ADMINISTRATOR_TAKES_LOCK, 0, 0, LOCK_LOCKED, false},
    {"Exclusive", LOCK_EXCLUSIVE, false, false, true, -1, 0, 0, ESP_CLASS_LOCKED_EXCLUSIVELY, LOCK_EXCLUSIVE, false},
};

// Adds the parameter through WithParamInterface because ClassRoot already derives from the gtest
// base class; TestWithParam would bring in that base a second time.
class LockTable : public ClassRoot, public ::testing::WithParamInterface<TLockCase> {};

TEST_P(LockTable, OpeningDecidesTheLock)
{
    const TLockCase& c = GetParam();
    const std::string owner = c.own ? user : std::string("bob");
    if (c.state != LOCK_NONE)
        SetLock(c.state, owner);
    if (c.administrator)
        MakeAdministrator();
    // Read after the lock columns are prepared, so that only the opening lies between this copy
    // and the one taken later.
    const TClassRecord before = Stored();
    // The answer must be queued before Open, because the warning is asked inside Load. With -1
    // nothing is queued, and the count below shows that nothing was asked.
    if (c.answer >= 0)
        sys.Dialog().Answer(c.answer);
    int readOnly = 0;
    EXPECT_EQ(Open(c.fallback ? &readOnly : nullptr), c.loads) << EspFailure(*root);
    EXPECT_EQ(root->Status(), c.status);
    if (c.status != 0) {
        EXPECT_EQ(std::string(root->DiagMsg()), "Lock owner=" + owner);
    }
    // ASSERT, since Last() is meaningful only when a warning was recorded.
    ASSERT_EQ(sys.Dialog().Count(), c.warning ? 1 : 0);
    if (c.warning) {
        EXPECT_EQ(sys.Dialog().Last().status, c.warning);
    }
    EXPECT_EQ(readOnly != 0, c.readOnly);
    const TClassRecord after = Stored();
    EXPECT_EQ(after.Lock(), c.after);
    const bool taken = c.loads && !c.readOnly;
    // The owner changes only when the lock is taken. For OtherFallsBack, loads is 1 but readOnly
    // is true, so taken is false and "bob" stays; for AdministratorOk, taken is true and the owner
    // goes from "bob" to the current user.
    EXPECT_EQ(std::string(after.szLockOwner), taken || c.state == LOCK_NONE ? user : owner);
    EXPECT_EQ(root->HoldsLock(), taken ? 1 : 0);
    // Taking a lock changes the lock columns alone.
    EXPECT_EQ(after.tsModifyTime, before.tsModifyTime);
    // The edit lock lives in the row's columns, so the table's own lock must not outlast the
    // opening, even when LOCK_LOCKED is stored.
    EXPECT_FALSE(db->GetClassTable()->IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Cases, LockTable, ::testing::ValuesIn(kLockCases),
    [](const ::testing::TestParamInfo<TLockCase>& info) { return std::string(info.param.name); });

// The first pass leaves the class free, so the second opens it again without a question; the
// second ends with the lock on hold.
TEST_F(ClassRoot, ClosingReleasesTheLockOrHoldsIt)
{
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        int readOnly = 0;
        ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
        EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
        // The choice takes effect when the root is destroyed, so it has to be set before the
        // reset.
        root->SetKeepLock(keep);
        root.reset();
        EXPECT_EQ(Stored().Lock(), keep ? LOCK_HOLD : LOCK_NONE);
        EXPECT_EQ(sys.Dialog().Count(), 0);
    }
}

TEST_F(ClassRoot, AReadOnlyWindowNeverWritesNorSaves)
{
    SetLock(LOCK_LOCKED, "bob");
    // Taken once bob's lock is in place. The comparison at the end comes after the root is
    // destroyed, so it covers the opening, the refused save and the closing, which must leave
    // bob's lock alone.
    const std::string before = DumpRows(*db);
    sys.Dialog().Answer(1);
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    ASSERT_EQ(readOnly, 1);
    auto* owner = Child<TStringPropNode>(General(), NODETYPE_OWNER);
    ASSERT_NE(owner, nullptr);
    owner->Edit("carol");
    EXPECT_FALSE(root->SaveBranch());
    EXPECT_EQ(root->Status(), ESP_READ_ONLY_LOCKED);
    root.reset();
    EXPECT_EQ(DumpRows(*db), before);
}

// ------------------------------------------------------------- new class

TEST_F(ClassRoot, ANewClassTouchesNoRepositoryUntilItIsSaved)
{
    TFaultyDatabase faulty(*db);
    int calls = 0;
    // Counts each call and answers 0, which makes the call fail. A repository access during Load
    // would thus show up both in the count and as a failure.
    faulty.SetHook([&](const std::string&, const std::string&) { return ++calls, 0; });
    // Id 0 asks for a new class; the name and the creator are passed in, as there is no row to
    // read them from.
    root = std::make_unique<TClassRootPropNode>(nullptr, &faulty, 0, "CNew", nullptr, user.c_str());
    ASSERT_TRUE(root->Load());
    EXPECT_EQ(root->GetOwnStatus(), NODE_NEW);
    TGeneralCategoryPropNode* general = General();
    ASSERT_NE(general, nullptr);
    EXPECT_NE(general->FindChild(NODETYPE_OWNER), nullptr);
    EXPECT_EQ(calls, 0);

    // Without a hook the calls go through to the real database, so the save can store the class
    // and give it an id.
    faulty.SetHook(nullptr);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_NE(root->Record().cid, 0u);
    EXPECT_EQ(root->GetStatus(0), NODE_UNCHANGED);
    EXPECT_NE(DumpRows(*db, root->Record().cid).find("CNew"), std::string::npos);
    // The wrapper is a local that dies before TearDown runs, and the root still needs it for
    // closing.
    root.reset();
}

// ------------------------------------------------------------- strings

struct TStringCase {
    int typeId;
    // Size of the field buffer in bytes, with the terminating zero counted in.
    int width;
};

class StringWidths : public ::testing::TestWithParam<TStringCase> {};

// For type 1663 the width is 40: a string of 39 characters is kept whole, and the same string with
// "yz" added, 41 characters, is cut back to the first 39.
TEST_P(StringWidths, KeepWidthMinusOneCharacters)
{
    const TStringCase& c = GetParam();
    const TStringPropNode::TKind& kind = TStringPropNode::KindOf(c.typeId);
    // Makes sure the lookup found the kind asked for; otherwise the width of another kind would be
    // checked.
    ASSERT_EQ(kind.typeId, c.typeId);
    TStringPropNode node(kind, 1, NODE_NEW);
    EXPECT_EQ(node.GetFieldBuffer()->GetFieldSize(), c.width);
    const std::string exact(static_cast<std::size_t>(c.width - 1), 'x');
    node.GetFieldBuffer()->SetString(exact.c_str());
    EXPECT_EQ(std::string(node.GetValue()), exact);
    node.GetFieldBuffer()->SetString((exact + "yz").c_str());
    EXPECT_EQ(std::string(node.GetValue()), exact);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StringWidths,
    ::testing::Values(TStringCase{1660, 128}, TStringCase{1661, 128}, TStringCase{1662, 128}, TStringCase{1663, 40},
        TStringCase{1664, 512}, TStringCase{1665, 512}, TStringCase{1666, 512}));

TEST_F(ClassRoot, EmptiedKeywordsAreDeletedAndTheColumnEmptied)
{
    ASSERT_TRUE(db->GetClassTable()->Seek(kCid, 0) && db->GetClassTable()->GetRecord());
    // Stored through the table before the class is opened, so that the keywords node comes from
    // the repository and its removal has a filled column to empty.
    db->GetClassRecord()->Keywords("shape geometry");
    ASSERT_TRUE(db->GetClassTable()->UpdateRecord());
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* keywords = Child<TStringPropNode>(General(), NODETYPE_KEYWORDS);
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(std::string(keywords->GetValue()), "shape geometry");
    keywords->Edit("");
    keywords->Notify(nullptr, NOTIFY_CHANGED);
    EXPECT_EQ(keywords->GetOwnStatus(), NODE_DELETED);
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    EXPECT_EQ(std::string(Stored().szKeywords), "");
    // The saved root fills its category again and offers no keywords node, since the property is
    // now empty.
    EXPECT_EQ(Child<TStringPropNode>(General(), NODETYPE_KEYWORDS), nullptr);
}

// --------------------------------------------------------------- texts

std::string LongDescription()
{
    // Holds a tab, a two-byte and a three-byte UTF-8 character, which a conversion or a split on
    // the way would damage.
    std::string text = "First line\twith a tab, and UTF-8: \xc3\xa4\xe2\x82\xac\n";
    // One line of 40000 characters, more than twice 0x4000, so the text can't be cut into pieces
    // of that size at line ends alone.
    text += std::string(40000, 'L') + "\n";
    // Many short lines of 10 to 12 bytes, each with a two-byte character. They add 2290 bytes and
    // bring the whole text to 42331.
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\t\xce\xbb\n";
    return text;
}

std::string Joined(TTextBlock& block)
{
    std::istream& in = block.GetInputStream();
    // Stream buffer iterators copy the bytes as they are; reading with >> would skip the white
    // space that the tests compare.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ClassRoot, ALongDescriptionComesBackByteForByte)
{
    const std::string text = LongDescription();
    ASSERT_GT(text.size(), 0x4000u);
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* description = new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION);
    ASSERT_TRUE(General()->AddChildNode(description));
    EXPECT_EQ(description->GetOwnStatus(), NODE_NEW);
    ASSERT_TRUE(description->SetText(text));
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    ASSERT_NE(root->Record().iidDescription, 0u);
    // Drops the nodes that have the text in memory, so the second root can get it only from the
    // repository.
    root.reset();

    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* again = Child<TDescriptionPropNode>(General(), NODETYPE_DESCRIPTION);
    ASSERT_NE(again, nullptr);
    // Filling the category creates the node without its text; GetTextBlock fetches it, and that is
    // where a read error would appear.
    EXPECT_FALSE(again->IsTextLoaded());
    TTextBlock* block = again->GetTextBlock();
    ASSERT_NE(block, nullptr) << EspFailure(*again);
    EXPECT_EQ(Joined(*block), text);
}

TEST_F(ClassRoot, ACustomCodeBlockOfAnUnknownTypeFailsItsSave)
{
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* category = new TCustomCodeCategoryPropNode;
    ASSERT_TRUE(root->AddChildNode(category));
    // The constructor, AddChildNode and SetText all accept the unknown type 1639; the error comes
    // only when the node is saved.
    auto* block = new TCustomCodePropNode(1639);
    ASSERT_TRUE(category->AddChildNode(block));
    ASSERT_TRUE(block->SetText("int x;\n"));
    EXPECT_FALSE(root->SaveBranch());
    EXPECT_EQ(root->Status(), ESP_INTERNAL_ERROR);
    // The location must name the node's own save method, which shows that the block's error was
    // handed up to the root unchanged. Renaming that method means changing this string.
    EXPECT_STREQ(root->LocMsg(), "TCustomCodePropNode::MyNodeSave") << block->Status() << " " << root->DiagMsg();
    EXPECT_EQ(block->GetOwnStatus(), NODE_NEW);
}

TEST_F(ClassRoot, CustomCodeBlocksComeBackInTheirCategory)
{
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* category = new TCustomCodeCategoryPropNode;
    ASSERT_TRUE(root->AddChildNode(category));
    // Added with the higher type id first, while the loaded category is expected to list 1630
    // before 1636: the order comes from the type, not from the insertion.
    for (int typeId : {1636, 1630}) {
        auto* block = new TCustomCodePropNode(typeId);
        ASSERT_TRUE(category->AddChildNode(block));
        ASSERT_TRUE(block->SetText("// block " + std::to_string(typeId) + "\n"));
    }
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    root.reset();
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* loaded = Child<TCustomCodeCategoryPropNode>(root.get(), NODETYPE_CUSTOM_CODE);
    ASSERT_NE(loaded, nullptr);
    loaded->FillChildren(0);
    std::vector<int> types;
    for (TAbsClassProperty* child : loaded->Children())
        types.push_back(child->GetTypeId());
    EXPECT_EQ(types, (std::vector<int>{1630, 1636}));
    auto* pub = Child<TCustomCodePropNode>(loaded, 1636);
    ASSERT_NE(pub, nullptr);
    EXPECT_EQ(Joined(*pub->GetTextBlock()), "// block 1636\n");
}

// --------------------------------------------------------------- saving

// Every class of the generator's fixture set and the shape class, opened
// and saved whole with nothing edited (the class fields and every string
// property sent again): the rows stay as they were but for the
// modification time.
TEST_F(ClassRoot, OpenAndSaveWithoutAnEditKeepsTheRows)
{
    MakeAdministrator();  // the fixture classes are other users' new classes
    ASSERT_NE(shape::AddShapeClass(*db, 1000).cid, 0u);
    std::vector<ULONG32> ids = {shape::kClassId};
    for (const TClassBuilder& b : cppfixture::MakeSet(100)) {
        ASSERT_TRUE(b.Store(*db));
    }
    // Relies on the fixture set numbering its classes without gaps from the 100 given to MakeSet.
    for (ULONG32 cid = 100; cid < 100 + cppfixture::kClasses; ++cid)
        ids.push_back(cid);
    for (ULONG32 cid : ids) {
        SCOPED_TRACE(cid);
        int readOnly = 0;
        root = std::make_unique<TClassRootPropNode>(nullptr, db.get(), cid, nullptr, &readOnly, nullptr);
        ASSERT_TRUE(root->Load()) << EspFailure(*root);
        // Dumped after Load, so the lock taken by the opening is in both dumps. For the same
        // reason the second dump is made before the root is reset, which would change the lock
        // columns again.
        const std::string opened = WithoutUpdateMarks(DumpRows(*db, cid));
        // Marking the nodes as changed makes the save send values it would otherwise have no
        // reason to write.
        root->SetStatus(NODE_CHANGED);
        if (TGeneralCategoryPropNode* general = General()) {
            general->FillChildren(0);
            for (TAbsClassProperty* child : general->Children())
                if (dynamic_cast<TStringPropNode*>(child))
                    child->SetStatus(NODE_CHANGED);
        }
        ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
        EXPECT_EQ(WithoutUpdateMarks(DumpRows(*db, cid)), opened);
        root.reset();
    }
}

// A write failing at the third row: the failure is the root's, no status
// changed, the repository as it was; the next save writes each row once.
TEST_F(ClassRoot, AFailedSaveChangesNothingAndTheNextStoresOnce)
{
    TFaultyDatabase faulty(*db);
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly, &faulty)) << EspFailure(*root);
    TGeneralCategoryPropNode* general = General();
    auto* description = new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION);
    auto* history = new THistoryPropNode;
    auto* sample = new TSampleCodePropNode(ITEM_CLASS_SAMPLECODE);
    for (TTextPropNode* node : {static_cast<TTextPropNode*>(description), static_cast<TTextPropNode*>(history),
             static_cast<TTextPropNode*>(sample)}) {
        ASSERT_TRUE(general->AddChildNode(node));
        ASSERT_TRUE(node->SetText("text of " + std::to_string(node->GetTypeId()) + "\n"));
    }
    // Taken after the opening, so that the lock it wrote isn't counted as a change made by the
    // failed save.
    const std::string before = DumpRows(*db);
    int writes = 0;
    faulty.SetHook([&](const std::string& table, const std::string& op) {
        // A zero answer fails the call. Thanks to the short circuit, writes counts only AddRecord
        // calls on Text: the first two pass, and the third gives !(true), which is 0. Two rows are
        // then already written and must be rolled back.
        return !(table == "Text" && op == "AddRecord" && ++writes == 3);
    });
    EXPECT_FALSE(root->SaveBranch());
    EXPECT_EQ(root->Status(), ESP_DATABASE_ERROR);
    EXPECT_EQ(DumpRows(*db), before);
    for (TTextPropNode* node : {static_cast<TTextPropNode*>(description), static_cast<TTextPropNode*>(history),
             static_cast<TTextPropNode*>(sample)})
        EXPECT_EQ(node->GetOwnStatus(), NODE_NEW) << node->GetTypeName();

    faulty.SetHook(nullptr);
    // Removes the error of the first attempt, so that the result and status seen next belong to
    // the second save.
    root->ClearError();
    ASSERT_TRUE(root->SaveBranch()) << EspFailure(*root);
    const std::string after = DumpRows(*db);
    int textRows = 0;
    // The newline ties the match to the start of a dumped line. The class had no texts before, so
    // three rows mean that the failed attempt left none behind and that no node was stored twice.
    for (std::size_t at = after.find("\ntext "); at != std::string::npos; at = after.find("\ntext ", at + 1))
        ++textRows;
    EXPECT_EQ(textRows, 3) << after;
    EXPECT_EQ(description->GetOwnStatus(), NODE_UNCHANGED);
    root.reset();  // before the wrapper it writes through
}

TEST_F(ClassRoot, AClassDeletedMeanwhileIsNotCreatedAgain)
{
    int readOnly = 0;
    ASSERT_TRUE(Open(&readOnly)) << EspFailure(*root);
    auto* owner = Child<TStringPropNode>(General(), NODETYPE_OWNER);
    ASSERT_NE(owner, nullptr);
    owner->Edit("carol");
    TZorvaneDatabaseTable* table = db->GetClassTable();
    // Deletes the row directly through the table, behind the open root, which still has its record
    // and an edited owner.
    ASSERT_TRUE(table->Seek(kCid, 0) && table->DeleteRecord()) << EspFailure(*table);
    EXPECT_FALSE(root->SaveBranch());
    EXPECT_NE(root->Status(), 0);
    // The edit stays pending, because a failed save must not mark a node as stored.
    EXPECT_EQ(owner->GetOwnStatus(), NODE_CHANGED);
    EXPECT_FALSE(table->Seek(kCid, 0));
    root->ClearError();
}

}  // namespace

// ------------------------------------------------------------ data items

namespace {

// An engine that writes down the item texts it is given instead of storing
// them.
class TItemTextEngine : public TUpdateEngine {
public:
    using TUpdateEngine::TUpdateEngine;
    // Stores nothing and answers 1 for success. The address of the field tells the test which
    // column of the record was meant, and the text is copied out while the block is at hand.
    int UpdateText(ULONG32& field, int structured, TTextBlock& text) override
    {
        sent.push_back({&field, structured, Joined(text)});
        return 1;
    }
    struct TSent {
        ULONG32* field;
        int structured;
        std::string text;
    };
    std::vector<TSent> sent;
};

// A data item standing for the owner of the texts: it answers its record.
class TDataItem : public TTestNode {
public:
    TDataItem() : TTestNode(NODETYPE_MEMBER_DATA, "m_x") {}
    // Answers the same record whatever the argument, so that the texts below the item have a fixed
    // place for their ids.
    TDataRecord* GetDataRecord(int) override { return &record; }
    TDataRecord record;
};

}  // namespace

TEST_F(ClassRoot, ADataItemsDescriptionIsStructuredAndItsInitializerPlain)
{
    TItemTextEngine engine(db.get());
    TTestRoot owner(nullptr, &engine);
    // The root and the item are only scaffolding; the two text nodes are saved by direct calls
    // below, so the order of those calls decides the order of the engine's entries.
    owner.SetStatus(NODE_UNCHANGED);
    auto* item = owner.Add(new TDataItem);
    auto* description = new TDescriptionPropNode(ITEM_DATA_COMMENT);
    auto* initializer = new TStaticInitializerPropNode;
    ASSERT_TRUE(item->AddChildNode(description));
    ASSERT_TRUE(item->AddChildNode(initializer));
    ASSERT_TRUE(description->SetText("The x coordinate.\n"));
    ASSERT_TRUE(initializer->SetText("= 0\n"));
    ASSERT_TRUE(description->UpdNodeSave());
    ASSERT_TRUE(initializer->UpdNodeSave());
    // The addresses of this record's fields are what the engine wrote down. They can be compared
    // only while the item is alive.
    auto* record = &static_cast<TDataItem*>(item)->record;
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(engine.sent.size(), 2u);
    EXPECT_EQ(engine.sent[0].field, &record->iidComment);
    EXPECT_EQ(engine.sent[0].structured, 1);
    EXPECT_EQ(engine.sent[0].text, "The x coordinate.\n");
    EXPECT_EQ(engine.sent[1].field, &record->iidExtra);
    EXPECT_EQ(engine.sent[1].structured, 0);
    EXPECT_EQ(engine.sent[1].text, "= 0\n");
}
