/*
 * Drives the update engine over a repository of each instantiated kind and checks the rows it
 * leaves. Most tests pass DX text to `Import`, which writes it to a scratch file and runs an
 * import engine that calls the fixture's engine, or one given by the test. The engine writes
 * through `db`, while the checks read through `view`, a second handle on the same repository, so
 * they see what was stored and which rows are locked. Failure tests put a faulty database between
 * an engine and `db`, then compare whole dumps from before and after. `ExpectWhole` checks that a
 * class names exactly the data and text rows it has.
 */
#include "support/model/update_engine_suite.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>

#include "kernel/dbalias.h"
#include "kernel/fileident.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "model/classref.h"
#include "model/dxreader.h"
#include "support/model/faulty_repository.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

// ---------------------------------------------------------------------------
// The fixture

std::string UpdateEngineName(const ::testing::TestParamInfo<TRepositoryFactory*>& info)
{
    return info.param->Name();
}

// A program may link the suite's fixtures for their helpers without running
// the suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UpdateEngine);

int ZrvnListUpdateTestsLinked();

// Also refers to the list update tests, so a program that refers to this function links both
// groups of tests.
int ZrvnUpdateEngineTestsLinked()
{
    return ZrvnListUpdateTestsLinked();
}

void UpdateEngine::SetUp()
{
    // A skip here leaves `db`, `view` and `engine` null. TearDown still runs after it, which is
    // why it tests the two handles before using them.
    if (std::string why = Factory().Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    db = Factory().CreateRepository(&sys.System(), Folder());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->Open(0, 0, nullptr), 1) << db->Status();
    // The second handle is opened after the first has created and opened the repository. Reads
    // through it do not disturb the record buffers the engine is working in.
    view = Factory().OpenSecondUser(&sys.System(), Folder());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Open(0, 0, nullptr), 1) << view->Status();
    engine = std::make_unique<TUpdateEngine>(db.get());
    // The clock only counts and returns at once, so a test can check the number of retries without
    // sleeping. It is installed last, so that waits during the set-up are not counted.
    Factory().InstallLockWaitClock([this](int) { ++lockWaits; });
}

void UpdateEngine::TearDown()
{
    // The engine holds a plain pointer to `db`. It goes first, while the handle is still open,
    // because a test may have left it inside a class.
    engine.reset();
    // The installed clock refers to this fixture and must not be called once the fixture is gone.
    Factory().RemoveLockWaitClock();
    // The second handle is closed before the repository is deleted through the first.
    if (view != nullptr)
        view->ForceClose();
    if (db != nullptr) {
        db->ForceClose();
        db->Delete();
    }
}

// Copies the status and messages out, because the importer that holds them ends with `Import`. A
// null message becomes an empty string, so that tests can compare without a null check.
UpdateEngine::Result UpdateEngine::Outcome(int ok, const ESP& esp)
{
    Result r;
    r.ok = ok;
    r.status = esp.Status();
    r.diagnostic = esp.DiagMsg() ? esp.DiagMsg() : "";
    r.location = esp.LocMsg() ? esp.LocMsg() : "";
    return r;
}

// Runs one DX text through the reader and the import engine. The outcome is the importer's status,
// not the engine's. Each call writes the same scratch file again, and a null `receiver` means the
// fixture's engine.
UpdateEngine::Result UpdateEngine::Import(const std::string& text, TStatusDialog* dialog, TAbsUpdateEngine* receiver)
{
    const std::string path = sys.At("in.dx");
    WriteText(path, text);
    TReader reader(path.c_str(), nullptr);
    EXPECT_EQ(reader.Status(), 0);
    TImportEngine importer(&sys.System(), &reader, receiver ? receiver : engine.get(), dialog, 0);
    const int ok = importer.Run();
    return Outcome(ok, importer);
}

// A seek that finds nothing leaves a status on the table. It is cleared so that a later check
// through `view` does not meet it.
bool UpdateEngine::HasClass(ULONG32 cid)
{
    const int found = view->GetClassTable()->Seek(cid, 0);
    view->GetClassTable()->ClearError();
    return found != 0;
}

// Answers a copy, so a row a test has kept does not change when `view` reads another. If the row
// is not there, the test fails but the copy still holds whatever the buffer had.
TClassRecord UpdateEngine::ClassRow(ULONG32 cid)
{
    TZorvaneDatabaseTable& table = *view->GetClassTable();
    EXPECT_TRUE(table.Seek(cid, 0) && table.GetRecord()) << "class " << cid;
    table.ClearError();
    return *view->GetClassRecord();
}

TMemberRecord UpdateEngine::MemberRow(ULONG32 cid, ULONG32 iid)
{
    TZorvaneDatabaseTable& table = *view->GetMemberTable();
    EXPECT_TRUE(table.Seek(cid, iid) && table.GetRecord()) << "member " << cid << ":" << iid;
    table.ClearError();
    return *view->GetMemberRecord();
}

TDataRecord UpdateEngine::DataRow(ULONG32 cid, ULONG32 iid)
{
    TZorvaneDatabaseTable& table = *view->GetDataTable();
    EXPECT_TRUE(table.Seek(cid, iid) && table.GetRecord()) << "data " << cid << ":" << iid;
    table.ClearError();
    return *view->GetDataRecord();
}

// Scans the whole class table, because two classes can carry one name. The ids come in table
// order, as in {5, 7} for two classes called "Beta".
std::vector<ULONG32> UpdateEngine::ClassIds(const std::string& name)
{
    std::vector<ULONG32> ids;
    TZorvaneDatabaseTable& table = *view->GetClassTable();
    for (int ok = table.MoveFirst(); ok; ok = table.MoveNext())
        if (table.GetRecord() && std::string(view->GetClassRecord()->QualifiedName()) == name)
            ids.push_back(view->GetClassRecord()->cid);
    table.ClearError();
    return ids;
}

// Loads the list that starts at row `head` and answers the names in list order, which need not be
// the order of the ids.
std::vector<std::string> UpdateEngine::ListNames(ULONG32 cid, ULONG32 head)
{
    TDataRecordVector rows;
    EXPECT_EQ(view->LoadDataList(cid, head, rows, 0), 1) << view->Status();
    view->ClearError();
    std::vector<std::string> names;
    for (int i = 0; i < rows.GetSize(); ++i)
        names.push_back(rows[i].szName);
    return names;
}

std::string UpdateEngine::Text(ULONG32 cid, ULONG32 iid)
{
    return ReadTextRow(*view, cid, iid);
}

// Answers the item ids of one class in key order. A table name other than "Data" or "Member"
// selects the text table.
std::vector<ULONG32> UpdateEngine::RowIds(const char* tableName, ULONG32 cid)
{
    TZorvaneDatabaseTable* table = std::string(tableName) == "Data"     ? view->GetDataTable()
                                   : std::string(tableName) == "Member" ? view->GetMemberTable()
                                                                        : view->GetTextTable();
    std::vector<ULONG32> ids;
    for (int ok = table->Seek(cid, 0); ok && !table->IsEof(); ok = table->MoveNext()) {
        // The rows of a class lie next to each other in key order, so the first row of another
        // class ends the walk.
        if (!table->GetRecord() || table->GetClassId() != cid)
            break;
        ids.push_back(table->GetItemId());
    }
    table->ClearError();
    return ids;
}

// Follows each id that the class row and its member rows name, then compares what was reached with
// what is stored. This finds a stored row that nothing names, a named row that is not stored, and
// a row named twice. For a class that does not exist nothing is reached, so any data or text row
// left behind fails the check.
void UpdateEngine::ExpectWhole(ULONG32 cid)
{
    SCOPED_TRACE("rows of class " + std::to_string(cid));
    std::set<ULONG32> data, texts;
    auto text = [&](ULONG32 id) {
        // An id of 0 means that the field names no text.
        if (id != 0) {
            EXPECT_TRUE(texts.insert(id).second) << "text " << id << " named twice";
        }
    };
    // A list and everything below it.
    std::function<void(ULONG32)> list = [&](ULONG32 id) {
        while (id != 0) {
            // The failed assertion leaves the lambda, which is also what ends the walk of a
            // circular list: with 3 -> 4 -> 3, the second 3 is refused by the set.
            ASSERT_TRUE(data.insert(id).second) << "data row " << id << " in two places or in a circle";
            TDataRecord row = DataRow(cid, id);
            // DataRow answers the old buffer when its seek fails, so the id is compared before the
            // row's fields are followed.
            ASSERT_EQ(row.iid, id) << "a list names a missing data row";
            text(row.iidComment);
            text(row.iidExtra);
            // Parameters hang below a row as a list of their own, so the walk goes down before it
            // goes on to the next row.
            list(row.iidParmList);
            id = row.iidNext;
        }
    };
    if (HasClass(cid)) {
        TClassRecord c = ClassRow(cid);
        for (ULONG32 id :
            {c.iidDescription, c.iidHistory, c.iidCustomH0, c.iidCustomH1, c.iidCustomH2, c.iidCustomH3, c.iidCustomS0,
                c.iidCustomS1, c.iidCustomPrivate, c.iidCustomProtected, c.iidCustomPublic, c.iidSampleCode})
            text(id);
        for (ULONG32 head : {c.iidBaseList, c.iidHeaderIncludesList, c.iidSourceIncludesList, c.iidMemberDataList,
                 c.iidGlobalDataList, c.iidFriendList, c.iidAccessSpecList, c.iidTemplateParmList})
            list(head);
        for (ULONG32 iid : RowIds("Member", cid)) {
            TMemberRecord m = MemberRow(cid, iid);
            for (ULONG32 id : {m.iidComment, m.iidCode, m.iidSampleCode, m.iidExtra})
                text(id);
            for (ULONG32 head : {m.iidParmList, m.iidExceptionList, m.iidInitializerOverrideList, m.iidMessageList})
                list(head);
            // The counter must lie above each id in use, or the next new function would be given a
            // taken id.
            EXPECT_LT(iid, c.iidNextMember);
        }
        for (ULONG32 id : data) {
            // A counter of 0xFFFFFFFF has run out. Ids are then searched for from the bottom, so
            // the counter no longer bounds them.
            if (c.iidNextData != 0xFFFFFFFFu) {
                EXPECT_LT(id, c.iidNextData);
            }
        }
        for (ULONG32 id : texts)
            EXPECT_LT(id, c.iidNextText);
    }
    std::vector<ULONG32> dataRows = RowIds("Data", cid), textRows = RowIds("Text", cid);
    // The set is sorted and RowIds answers in key order, so the two can be compared element by
    // element.
    EXPECT_EQ(std::vector<ULONG32>(data.begin(), data.end()), dataRows) << "data rows reachable / stored";
    EXPECT_EQ(std::vector<ULONG32>(texts.begin(), texts.end()), textRows) << "text rows named / stored";
}

// Tries to lock the row as another user would. It succeeds only when the engine's handle holds no
// lock on it. A row that does not exist answers false, so a test cannot mistake a lost class for a
// free one.
bool UpdateEngine::RowIsFree(ULONG32 cid)
{
    TZorvaneDatabaseTable& table = *view->GetClassTable();
    if (!table.Seek(cid, 0)) {
        table.ClearError();
        return false;
    }
    const int locked = table.LockRecord();
    table.ClearError();
    // The trial lock is given back at once, or the next import of this class would wait for it.
    table.UnlockRecord();
    return locked != 0;
}

namespace {

// A class with something in every list and text, as a DX file holds it.
std::string RichClass(const char* actions = "Replace,Create")
{
    // `actions` holds the exist action and, after a comma, the no-exist action. Several tests rely
    // on the content: function 1 is the constructor '*', function 2 is 'Draw', and there are 14
    // data rows and 10 texts. Adding an item here changes those numbers.
    return std::string("+Class:'Shapes::CShape',") + actions + "\n" +
           "+Name:'Shapes::CShape'\n"
           "+HeaderFile:'shape.h'\n"
           "+SourceFile:'shape.cpp'\n"
           "+Stage:Dev\n"
           "+Description\n"
           " A shape.\n"
           "+History\n"
           " v1\n"
           "+Custom:H0\n"
           " // h0\n"
           "+Include:'afx.h',Sys,None\n"
           "+ItemDescription\n"
           " The MFC header.\n"
           "+SourceInclude:'shape.h'\n"
           "+BaseClass:'CObject',Public\n"
           "+InitializerParm:'1'\n"
           "+Friend:'class CPal'\n"
           "+TemplateParm:'class T'\n"
           "+Data\n"
           "+Name:'int $m_nCount'\n"
           "+Static\n"
           "+StaticInitializer\n"
           " = 0\n"
           "+Description\n"
           " The count.\n"
           "+InitializerParm:'5'\n"
           "+EndData\n"
           "+GlobalData\n"
           "+Name:'int $g_n'\n"
           "+EndData\n"
           "+Function\n"
           "+Name:'*'\n"
           "+Parm:'int $n'\n"
           "+ItemDescription\n"
           " The n.\n"
           "+InitializerOverride:'m_nCount'\n"
           "+InitializerParm:'n'\n"
           "+Exception:'CMemoryException*'\n"
           "+Message:'WM_PAINT'\n"
           "+Code\n"
           " m_nCount = n;\n"
           "+Description\n"
           " Makes one.\n"
           "+EndFunction\n"
           "+Function\n"
           "+Name:'Draw'\n"
           "+ReturnType:'int'\n"
           "+Code\n"
           " return 0;\n"
           "+EndFunction\n"
           "+EndClass\n";
}

// A window that records the notifications it is sent.
class TRecordingWindow : public TWindowTarget {
public:
    // Registering the object yields the handle by which the engine reaches it. The destructor
    // takes the registration back, so that the handle does not outlive the window.
    TRecordingWindow() : handle(platform::RegisterWindow(this)) {}
    ~TRecordingWindow() override { platform::UnregisterWindow(handle); }
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam carries the action and lParam the class id. Other messages are answered in the
        // same way but not recorded.
        if (message == ZRVN_NOTIFY_CLASS_STORED)
            stored.push_back({static_cast<int>(wParam), static_cast<ULONG32>(lParam)});
        return 0;
    }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }

    HWND handle;
    std::vector<std::pair<int, ULONG32>> stored;  // (action, class id)
};

// An engine whose protected operations the tests reach.
class TOpenEngine : public TUpdateEngine {
public:
    using TUpdateEngine::DeleteDataItemFromList;
    using TUpdateEngine::DeleteTextItem;
    using TUpdateEngine::NextDataID;
    using TUpdateEngine::ProcessOldClass;
    using TUpdateEngine::TUpdateEngine;
};

// A status dialog that plays the user who presses Cancel when a text shows.
class TCancellingDialog : public TStatusDialog {
public:
    explicit TCancellingDialog(std::string when) : when(std::move(when)) {}
    int Begin(int) override { return ++openCount; }
    void End() override { --openCount; }
    void Status(const char* text, int) override
    {
        // The text can be a string id in place of a pointer, so null and ids are ruled out before
        // the comparison reads the characters.
        if (text != nullptr && !IsStringId(text) && when == text)
            CancelRequested();
    }

private:
    std::string when;
};

}  // namespace

// ---------------------------------------------------------------------------
// Class ids

TEST_P(UpdateEngine, NewClassIdsFollowTheHighest)
{
    // An id of 0 asks for a new class. In an empty repository it gets id 1, and without a name it
    // is called after its id, "Class1".
    Result r = Import("+Class:0\n+EndClass\n");
    ASSERT_EQ(r.ok, 1) << r.status << " " << r.diagnostic;
    ASSERT_TRUE(HasClass(1));
    TClassRecord first = ClassRow(1);
    EXPECT_STREQ(first.szName, "Class1");
    EXPECT_STREQ(first.szCreator, sys.System().GetCurrentUser().c_str());
    EXPECT_STREQ(first.szOwner, first.szCreator);
    EXPECT_EQ(first.iidNextMember, 1u);

    // The row at 40 leaves the ids 2 to 39 unused. The next new class gets 40 + 1 = 41, so gaps
    // are not filled.
    ASSERT_EQ(AddClassRow(*view, 40, "Far"), 1);
    ASSERT_EQ(Import("+Class:0\n+Name:'Next'\n+EndClass\n").ok, 1);
    EXPECT_EQ(ClassIds("Next"), std::vector<ULONG32>{41});

    // The last id that can be given, then none.
    ASSERT_EQ(AddClassRow(*view, 0xFFFFFFFEu, "Last"), 1);
    const std::string before = DumpRows(*view);
    // With 0xFFFFFFFE in use no higher id is left, and the class is refused although many lower
    // ids are free. The call is made directly, so the status is read from the engine itself.
    EXPECT_EQ(engine->Class(0, EXIST_REPLACE, NOEXIST_CREATE, nullptr), 0);
    EXPECT_EQ(engine->Status(), ESP_TOO_MANY_CLASSES);
    EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);
    engine->ClearError();
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_EQ(lockWaits, 0);
}

// The hook runs before the engine's own add and stores another class under the id the engine has
// chosen. The engine must then go on to the next id without losing the row it was about to add.
TEST_P(UpdateEngine, ATakenCandidateIsPassedOver)
{
    // Another writer takes the candidate between reading the last id and
    // adding the row.
    ASSERT_EQ(AddClassRow(*view, 3, "Three"), 1);
    TFaultyDatabase faulty(*db);
    int adds = 0;
    faulty.SetHook([&](const std::string& table, const std::string& op) {
        // Only the first add is disturbed. The add inside the hook goes straight to `db` and so
        // does not call the hook again.
        if (table == "Class" && op == "AddRecord" && ++adds == 1) {
            // The engine's unsaved row lies in this very buffer. It is set aside while the other
            // row is added and put back afterwards, or the engine would store "Taken" a second
            // time.
            TClassRecord mine = *db->GetClassRecord();
            db->GetClassRecord()->SetDefaults(mine.cid, "Taken", "bob");
            EXPECT_EQ(db->GetClassTable()->AddRecord(), 1);
            *db->GetClassRecord() = mine;
        }
        return 1;
    });
    TUpdateEngine over(&faulty);
    ASSERT_EQ(Import("+Class:0\n+Name:'Mine'\n+EndClass\n", nullptr, &over).ok, 1);
    // The highest id was 3, so the engine tried 4, found it taken by the hook's row and stored its
    // own class as 5.
    EXPECT_EQ(ClassIds("Taken"), std::vector<ULONG32>{4});
    EXPECT_EQ(ClassIds("Mine"), std::vector<ULONG32>{5});
}

TEST_P(UpdateEngine, AnExplicitIdOfAMissingClassIsThatId)
{
    ASSERT_EQ(AddClassRow(*view, 9, "Nine"), 1);
    // The id in the text is used as it stands: 42, not the 10 that would follow the highest id.
    // Without a no-exist action in the text, the class is created.
    ASSERT_EQ(Import("+Class:42\n+EndClass\n").ok, 1);
    EXPECT_STREQ(ClassRow(42).szName, "Class42");
    EXPECT_FALSE(HasClass(10));

    // A failed add tries nothing else and leaves nothing behind.
    TFaultyDatabase faulty(*db);
    // Sets the status that a refused operation reports. The hook below answers 0 for the add of a
    // class row, which makes that operation fail, and 1 for the rest, which lets them through.
    faulty.FailWith(ESP_KEY_VIOLATION);
    faulty.SetHook(
        [](const std::string& table, const std::string& op) { return !(table == "Class" && op == "AddRecord"); });
    TUpdateEngine over(&faulty);
    const std::string before = DumpRows(*view);
    // Unlike a new class with id 0, an explicit id has no next candidate, so the key violation
    // ends the attempt.
    EXPECT_EQ(over.Class(43, EXIST_REPLACE, NOEXIST_CREATE, nullptr), 0);
    EXPECT_EQ(over.Status(), ESP_KEY_VIOLATION);
    EXPECT_EQ(over.GetState(), TAbsUpdateEngine::StateIdle);
    EXPECT_EQ(DumpRows(*view), before);
}

TEST_P(UpdateEngine, ANameThatDiffersFromTheIdsRowIsAskedAbout)
{
    ASSERT_EQ(AddClassRow(*view, 5, "Alpha"), 1);
    const std::string before = DumpRows(*view);

    // Declined: nothing changes and the row is free.
    Result r = Import("+Class:'Beta@5'\n+Modifier:'changed'\n+EndClass\n");
    // No answer was set for the dialog, so it declines the question and the import ends with the
    // status of that question.
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_DX_NAME_MISMATCH);
    // The diagnostic reads stored name, arrow, name given.
    EXPECT_EQ(r.diagnostic, "Alpha<-Beta");
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_TRUE(RowIsFree(5));
    EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);

    // Accepted: the class is treated; the name given is only compared.
    sys.Dialog().Answer(1);
    ASSERT_EQ(Import("+Class:'Beta@5',Update\n+Modifier:'changed'\n+EndClass\n").ok, 1);
    EXPECT_STREQ(ClassRow(5).szModifier, "changed");
    EXPECT_STREQ(ClassRow(5).szName, "Alpha");

    // A name too long for the field is compared as it would be stored.
    const std::string longName = "Outer::" + std::string(70, 'L');
    // The highest id is 5, so this class becomes 6, the id that the reference below puts after the
    // name.
    ASSERT_EQ(Import("+Class:0\n+Name:'" + longName + "'\n+EndClass\n").ok, 1);
    sys.Dialog().Clear();
    ASSERT_EQ(Import("+Class:'" + longName + "@6',Update\n+Modifier:'long'\n+EndClass\n").ok, 1);
    // The stored name is shorter than the one in the text. Comparing them in full would raise the
    // mismatch question here.
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_STREQ(ClassRow(6).szModifier, "long");
}

// A class taken by id under the name of another class (a rename that would
// give two classes one name, as an import by id of a renamed class does) is
// asked about before anything is written, naming the other class; declined,
// nothing changes.
TEST_P(UpdateEngine, ARenameByIdToAnotherClasssNameSaysSo)
{
    ASSERT_EQ(AddClassRow(*view, 5, "Alpha"), 1);
    ASSERT_EQ(AddClassRow(*view, 7, "Beta"), 1);
    const std::string before = DumpRows(*view);
    // The reference says class 5, which is called "Alpha", and the +Name line would give it the
    // name that class 7 already has.
    const std::string text = "+Class:'Beta@5'\n+Name:'Beta'\n+Modifier:'renamed'\n+EndClass\n";

    Result r = Import(text);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_DX_NAME_MISMATCH);
    EXPECT_EQ(r.diagnostic, "Alpha<-Beta, also the name of class 7");
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_TRUE(RowIsFree(5));

    sys.Dialog().Answer(1);
    ASSERT_EQ(Import(text).ok, 1);
    // Once accepted, two classes share the name. The ids show that both rows are still there, and
    // the modifiers below show that only class 5 was written.
    EXPECT_EQ(ClassIds("Beta"), (std::vector<ULONG32>{5, 7}));
    EXPECT_STREQ(ClassRow(5).szModifier, "renamed");
    EXPECT_STREQ(ClassRow(7).szModifier, "");
}

// ---------------------------------------------------------------------------
// Finding classes by name

TEST_P(UpdateEngine, AClassWhoseNameIsLongerThanItsFieldIsFoundAgain)
{
    // The same text is imported twice. The second import must find the class by its shortened
    // name; otherwise the Create action would add a class 2.
    const std::string longName = "Deeply::Nested::Namespace::" + std::string(250, 'W');
    const std::string text = "+Class:'" + longName + "',Replace,Create\n+Name:'" + longName + "'\n+EndClass\n";
    ASSERT_EQ(Import(text).ok, 1);
    ASSERT_EQ(Import(text).ok, 1);
    TClassRecord stored = ClassRow(1);
    // One place of the field is kept for the terminating zero, so the stored name has NameSize - 1
    // characters.
    EXPECT_EQ(std::string(stored.szName).size(), static_cast<size_t>(TClassRecord::NameSize - 1));
    EXPECT_FALSE(HasClass(2));
}

// The writer names a class by "name@id" (or by its name alone): a name that
// would not read back from that is refused with the name, and nothing is
// stored. A '@' or ';' that no digit follows stays part of a name.
TEST_P(UpdateEngine, AClassNameThatNoReferenceCarriesIsRefused)
{
    // The two columns differ where reading changes the name: an escaped tab becomes a real one,
    // and a '?' becomes the id of the new class.
    const struct {
        const char* name;  // as the DX text quotes it
        const char* stored;
    } refused[] = {
        {"A99999@99999", "A99999@99999"},
        {"Tab\\t1", "Tab\t1"},
        {"Spot;1,2", "Spot;1,2"},
        {"+Marked", "+Marked"},
        {" Blank", " Blank"},
        {"Ns::Inner@7", "Ns::Inner@7"},
        // A '?' is stored as the class's id: here 1, after a ';'.
        {"Spot;?", "Spot;1"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.stored);
        Result r = Import(std::string("+Class:0\n+Name:\"") + c.name + "\"\n+EndClass\n");
        EXPECT_EQ(r.ok, 0);
        EXPECT_EQ(r.status, ESP_CLASS_REF_SYNTAX);
        EXPECT_EQ(r.diagnostic, c.stored);
        // Since nothing was stored, each round starts from an empty repository. That is why the
        // '?' in the last row of the table becomes 1.
        EXPECT_FALSE(HasClass(1));
        EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);
    }
    // Created by its reference: the name as stored ('%' dropped) is checked.
    Result r = Import("+Class:'Per@%7',Replace,Create\n+EndClass\n");
    // The '%' keeps "@7" from being read as an id, so this is a reference by name alone. Stored
    // without the '%', the name would read back as "Per" with id 7, so it is refused.
    EXPECT_EQ(r.status, ESP_CLASS_REF_SYNTAX);
    EXPECT_EQ(r.diagnostic, "Per@7");
    EXPECT_FALSE(HasClass(1));
    r = Import("+Class:'Per;?',Replace,Create\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_CLASS_REF_SYNTAX);
    EXPECT_EQ(r.diagnostic, "Per;1");
    EXPECT_FALSE(HasClass(1));

    // The '@' and ';' here are followed by a letter or by the end of the name, so no part of it
    // can be read as an id.
    ASSERT_EQ(Import("+Class:0\n+Name:'Mail@Box;x@'\n+EndClass\n").ok, 1);
    EXPECT_STREQ(ClassRow(1).szName, "Mail@Box;x@");
}

TEST_P(UpdateEngine, FindingByNameWaitsOnlyForTheClassItTakes)
{
    ASSERT_TRUE(AddClassRow(*view, 1, "Busy") && AddClassRow(*view, 2, "Target"));
    // Another user holds the first row, the one the search reads first.
    TZorvaneDatabaseTable& theirs = *view->GetClassTable();
    ASSERT_EQ(theirs.Seek(1, 0), 1);
    // The lock is held through `view`, so to the engine it belongs to another user.
    ASSERT_EQ(theirs.LockRecord(), 1);

    // The search has to read past the held row to reach "Target". It must do so without asking for
    // a lock.
    ASSERT_EQ(Import("+Class:'Target',Update\n+Modifier:'found'\n+EndClass\n").ok, 1);
    ASSERT_EQ(Import("+Class:'Fresh'\n+EndClass\n").ok, 1);  // a new class after the held one
    // No wait so far shows that the searches read the held row without trying to lock it, even the
    // one for "Fresh", which found no class of that name.
    EXPECT_EQ(lockWaits, 0);
    EXPECT_TRUE(theirs.IsLocked());

    // The held class itself is waited for, five times, and not taken.
    Result r = Import("+Class:'Busy',Update\n+Modifier:'mine'\n+EndClass\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_LOCKING_VIOLATION);
    EXPECT_EQ(lockWaits, 5);
    ASSERT_EQ(theirs.UnlockRecord(), 1);
    // The class found earlier kept its change, and the held one was not written in spite of the
    // Modifier line.
    EXPECT_STREQ(ClassRow(2).szModifier, "found");
    EXPECT_STREQ(ClassRow(1).szModifier, "");
    EXPECT_EQ(ClassIds("Fresh"), std::vector<ULONG32>{3});
}

TEST_P(UpdateEngine, AClassHeldByAnotherUserFailsAfterFiveRetries)
{
    ASSERT_EQ(AddClassRow(*view, 7, "Held"), 1);
    ASSERT_EQ(view->GetClassTable()->Seek(7, 0), 1);
    ASSERT_EQ(view->GetClassTable()->LockRecord(), 1);
    // The class is asked for by id, so there is no search and the waits come from taking the row
    // itself.
    EXPECT_EQ(engine->Class(7, EXIST_UPDATE, NOEXIST_CREATE, nullptr), 0);
    EXPECT_EQ(engine->Status(), ESP_LOCKING_VIOLATION);
    EXPECT_EQ(lockWaits, 5);
    // Back in the idle state, the engine can enter another class after the refusal.
    EXPECT_EQ(engine->GetState(), TAbsUpdateEngine::StateIdle);
}

// ---------------------------------------------------------------------------
// Exist and no-exist actions

TEST_P(UpdateEngine, ARichClassIsStoredWhole)
{
    Result r = Import(RichClass());
    ASSERT_EQ(r.ok, 1) << r.status << " " << r.diagnostic << " " << r.location;
    TClassRecord c = ClassRow(1);
    EXPECT_EQ(std::string(c.QualifiedName()), "Shapes::CShape");
    EXPECT_EQ(ListNames(1, c.iidHeaderIncludesList), std::vector<std::string>{"afx.h"});
    EXPECT_EQ(ListNames(1, c.iidBaseList), std::vector<std::string>{"CObject"});
    // The parameters of a base class hang below the base's own row, not below the class.
    EXPECT_EQ(ListNames(1, DataRow(1, c.iidBaseList).iidParmList), std::vector<std::string>{"1"});
    EXPECT_EQ(ListNames(1, c.iidMemberDataList), std::vector<std::string>{"int $m_nCount"});
    TDataRecord count = DataRow(1, c.iidMemberDataList);
    // A data item uses two text fields: iidExtra for the static initializer and iidComment for the
    // description. The blank that starts each body line in the DX text is not stored.
    EXPECT_EQ(Text(1, count.iidExtra), "= 0\n");
    EXPECT_EQ(Text(1, count.iidComment), "The count.\n");
    EXPECT_EQ(ListNames(1, count.iidParmList), std::vector<std::string>{"5"});
    EXPECT_EQ(Text(1, DataRow(1, c.iidHeaderIncludesList).iidComment), "The MFC header.\n");
    EXPECT_EQ(Text(1, c.iidDescription), "A shape.\n");
    EXPECT_EQ(RowIds("Member", 1), (std::vector<ULONG32>{1, 2}));
    TMemberRecord ctor = MemberRow(1, 1);
    EXPECT_EQ(ListNames(1, ctor.iidParmList), std::vector<std::string>{"int $n"});
    EXPECT_EQ(ListNames(1, DataRow(1, ctor.iidInitializerOverrideList).iidParmList), std::vector<std::string>{"n"});
    EXPECT_EQ(Text(1, ctor.iidCode), "m_nCount = n;\n");
    EXPECT_STREQ(MemberRow(1, 2).szReturnType, "int");
    // Two includes, a base class and its parameter, a friend, a template parameter, the data item
    // and its parameter, the global item, and five rows of the constructor: parameter, override
    // and its parameter, exception, message. 9 + 5 = 14.
    EXPECT_EQ(RowIds("Data", 1).size(), 14u);
    // Description, history and custom text of the class make 3; the include's description 1; the
    // data item's initializer and description 2; the constructor's parameter description, code and
    // description 3; the code of 'Draw' 1. Together 10.
    EXPECT_EQ(RowIds("Text", 1).size(), 10u);
    ExpectWhole(1);
}

// The actions run one after another on the same class, so each step starts from what the one
// before it left. Delete comes last because nothing can follow it.
TEST_P(UpdateEngine, ExistActionsOnAStoredClass)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const TClassRecord before = ClassRow(1);
    TRecordingWindow window;
    // The window is set after the first import, so the creation of the class is not among the
    // notifications counted at the end.
    engine->SetNotifyWnd(window.handle);

    // Update: only what arrives changes.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Modifier:'exported'\n+EndClass\n").ok, 1);
    TClassRecord updated = ClassRow(1);
    EXPECT_STREQ(updated.szModifier, "exported");
    EXPECT_EQ(updated.iidBaseList, before.iidBaseList);
    EXPECT_EQ(updated.iidNextData, before.iidNextData);
    // Two imports can fall on the same clock value, so an equal time is accepted here.
    EXPECT_GE(updated.tsModifyTime, before.tsModifyTime);
    EXPECT_EQ(RowIds("Data", 1).size(), 14u);
    ExpectWhole(1);

    // Ignore: nothing is touched, not even the time.
    const std::string ignored = DumpRows(*view);
    ASSERT_EQ(
        Import("+Class:'Shapes::CShape',Ignore\n+Modifier:'no'\n+Function\n+Name:'X'\n+EndFunction\n+EndClass\n").ok,
        1);
    EXPECT_EQ(DumpRows(*view), ignored);

    // Error: refused, the row free and the engine idle.
    Result r = Import("+Class:'Shapes::CShape',Error\n+EndClass\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_UNEXPECTED_CLASS);
    // The diagnostic names the class in the form of a reference, the name followed by '@' and the
    // id.
    EXPECT_EQ(r.diagnostic, "Shapes::CShape@1");
    EXPECT_EQ(DumpRows(*view), ignored);
    EXPECT_TRUE(RowIsFree(1));

    // Replace: every row goes and the ids start again.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Replace\n+Function\n+Name:'Only'\n+EndFunction\n+EndClass\n").ok, 1);
    TClassRecord replaced = ClassRow(1);
    EXPECT_EQ(replaced.iidBaseList, 0u);
    EXPECT_EQ(replaced.iidDescription, 0u);
    // The one new function took member id 1, so the counter stands at 2. No data or text arrived,
    // so those two counters are back at 1.
    EXPECT_EQ(replaced.iidNextMember, 2u);
    EXPECT_EQ(replaced.iidNextData, 1u);
    EXPECT_EQ(replaced.iidNextText, 1u);
    EXPECT_EQ(RowIds("Member", 1), std::vector<ULONG32>{1});
    EXPECT_STREQ(MemberRow(1, 1).szName, "Only");
    EXPECT_TRUE(RowIds("Data", 1).empty());
    EXPECT_TRUE(RowIds("Text", 1).empty());
    EXPECT_STREQ(replaced.szCreator, before.szCreator);  // the class row itself stays
    ExpectWhole(1);

    // Delete: the class and all of its rows.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Delete\n+Modifier:'skipped'\n+EndClass\n").ok, 1);
    EXPECT_FALSE(HasClass(1));
    // Member rows need a check of their own, because ExpectWhole compares only data and text rows
    // when the class is gone.
    EXPECT_TRUE(RowIds("Member", 1).empty());
    ExpectWhole(1);

    // One notification per class: the action (3 for ignored and deleted)
    // and the class id; none for the refused one.
    std::vector<std::pair<int, ULONG32>> expected = {{1, 1}, {3, 1}, {0, 1}, {3, 1}};
    // In order: Update 1, Ignore 3, Replace 0 and Delete 3, each for class 1. The refused import
    // lay between Ignore and Replace and added no entry.
    EXPECT_EQ(window.stored, expected);
}

TEST_P(UpdateEngine, NoExistActionsOnAMissingClass)
{
    TRecordingWindow window;
    engine->SetNotifyWnd(window.handle);

    // Ignore: nothing is written; the end still notifies.
    ASSERT_EQ(Import("+Class:'Ghost',Replace,Ignore\n+Modifier:'x'\n+Function\n+Name:'F'\n+EndFunction\n+EndClass\n"
                     "+Class:17,Update,Ignore\n+EndClass\n")
                  .ok,
        1);
    EXPECT_EQ(DumpRows(*view), "");
    // A class looked for by name has no id when it is not found, so 0 is sent. One looked for by
    // id is reported with that id, here 17.
    EXPECT_EQ(window.stored, (std::vector<std::pair<int, ULONG32>>{{3, 0}, {3, 17}}));

    // Error: refused with the name and id that were looked for.
    Result r = Import("+Class:'Ghost',Replace,Error\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_CLASS_NOT_FOUND);
    // The number in brackets is the id that was asked for, 0 for a search by name. A class asked
    // for by id has no name yet, so one is made from the id, as in "Class12 (12)" below.
    EXPECT_EQ(r.diagnostic, "Ghost (0)");
    r = Import("+Class:12,Update,Error\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_CLASS_NOT_FOUND);
    EXPECT_EQ(r.diagnostic, "Class12 (12)");
    EXPECT_EQ(DumpRows(*view), "");

    // Create by name: the class gets the name.
    ASSERT_EQ(Import("+Class:'Ns::Made',Update,Create\n+EndClass\n").ok, 1);
    // The name in the reference is taken with its scope, so the class is found again under the
    // whole name.
    EXPECT_EQ(ClassIds("Ns::Made"), std::vector<ULONG32>{1});
}

TEST_P(UpdateEngine, OverwriteWarningsAskBeforeReplacingAndDeleting)
{
    ASSERT_TRUE(AddClassRow(*view, 1, "Plain") && AddClassRow(*view, 2, "Versioned"));
    ASSERT_EQ(view->GetClassTable()->Seek(2, 0), 1);
    // The update writes the whole record buffer, so the row is loaded before its one flag is
    // changed.
    ASSERT_EQ(view->GetClassTable()->GetRecord(), 1);
    view->GetClassRecord()->Versioned(1);
    ASSERT_EQ(view->GetClassTable()->UpdateRecord(), 1);

    // The cases share one repository and depend on their order. "Plain" is replaced in the third
    // case and deleted in the fourth, so the cases that need it come first. The first case
    // replaces "Versioned" without a question because the row is marked as versioned.
    struct Case {
        const char* text;
        ULONG32 cid;
        int requested;
        int asked;  // 0 none, else the status
    } cases[] = {
        {"+Class:'Versioned',Replace\n+ArchiveStatus:Current\n+EndClass\n", 2, 1, 0},
        {"+Class:'Plain',Replace\n+EndClass\n", 1, 1, ESP_WILL_OVERWRITE_UNVERSIONED},
        {"+Class:'Plain',Replace\n+EndClass\n", 1, 0, 0},
        {"+Class:'Plain',Delete\n+EndClass\n", 1, 0, 0},
        {"+Class:'Versioned',Delete\n+EndClass\n", 2, 1, ESP_WILL_DESTROY_CLASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sys.Dialog().Clear();
        // This switch decides whether the engine asks at all: with 0, the third and fourth cases
        // replace and delete without a question.
        engine->OverwriteWarningRequested(c.requested);
        const std::string before = DumpRows(*view);
        Result r = Import(c.text);  // every question is declined
        if (c.asked != 0) {
            ASSERT_EQ(sys.Dialog().Count(), 1);
            EXPECT_EQ(sys.Dialog().Last().status, c.asked);
            EXPECT_EQ(r.ok, 0);
            EXPECT_EQ(DumpRows(*view), before);
            // A declined question must also give back the lock that was taken on the row.
            EXPECT_TRUE(RowIsFree(c.cid));
        } else {
            EXPECT_EQ(sys.Dialog().Count(), 0);
            EXPECT_EQ(r.ok, 1);
        }
    }
    EXPECT_FALSE(HasClass(1));  // deleted without a question
    EXPECT_TRUE(HasClass(2));
}

// Runs the same three questions twice, once with a dialog that clears the failure it showed and
// once with one that leaves it. In both rounds an accepted question must not end the import.
TEST_P(UpdateEngine, AcceptedWarningsGoOnWithTheClass)
{
    // The engine goes on whether or not the dialog clears the failure it
    // showed.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "the dialog leaves the failure" : "the dialog clears the failure");
        sys.Dialog().LeaveFailureOnAccept(leave);
        // The rounds use separate classes: ids 1 to 3 with the suffix "A", then 11 to 13 with "B".
        // The names searched for in the second round therefore cannot match what the first one
        // left.
        const ULONG32 base = leave ? 10 : 0;
        const std::string suffix = leave ? "B" : "A";
        ASSERT_TRUE(AddClassRow(*view, base + 1, ("Plain" + suffix).c_str()) &&
                    AddClassRow(*view, base + 2, ("Doomed" + suffix).c_str()) &&
                    AddClassRow(*view, base + 3, ("Alpha" + suffix).c_str()));

        // 1117 under Replace: the class is replaced.
        engine->OverwriteWarningRequested(1);
        // Empties the dialog's record, so that the count after the import covers this import
        // alone.
        sys.Dialog().Clear();
        sys.Dialog().Answer(1);
        Result r = Import("+Class:'Plain" + suffix +
                          "',Replace\n+Modifier:'replaced'\n+Function\n+Name:'F'\n"
                          "+EndFunction\n+EndClass\n");
        EXPECT_EQ(r.ok, 1) << r.status;
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_OVERWRITE_UNVERSIONED);
        EXPECT_STREQ(ClassRow(base + 1).szModifier, "replaced");
        EXPECT_EQ(RowIds("Member", base + 1), std::vector<ULONG32>{1});
        EXPECT_TRUE(RowIsFree(base + 1));
        ExpectWhole(base + 1);

        // 1118 under Delete: the class goes.
        sys.Dialog().Clear();
        sys.Dialog().Answer(1);
        r = Import("+Class:'Doomed" + suffix + "',Delete\n+EndClass\n");
        EXPECT_EQ(r.ok, 1) << r.status;
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_WILL_DESTROY_CLASS);
        EXPECT_FALSE(HasClass(base + 2));

        // 1202 under Replace, then a new name: the class takes it.
        engine->OverwriteWarningRequested(0);
        // The overwrite warning was switched off just above. With it on, replacing this
        // unversioned class would raise a second question beside the name mismatch.
        sys.Dialog().Clear();
        sys.Dialog().Answer(1);
        r = Import("+Class:'Beta@" + std::to_string(base + 3) + "',Replace\n+Name:'Gamma" + suffix + "'\n+EndClass\n");
        EXPECT_EQ(r.ok, 1) << r.status;
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_DX_NAME_MISMATCH);
        EXPECT_STREQ(ClassRow(base + 3).szName, ("Gamma" + suffix).c_str());
        EXPECT_TRUE(RowIsFree(base + 3));
    }
}

// An entry of the list is the name, a tab and the id. The entry for class 9 has no row in the
// repository; it is there to show that entries of other classes stay untouched.
TEST_P(UpdateEngine, TheClassReferenceListFollowsTheClassesWritten)
{
    TClassRefList list;
    list.Add("Old\t1");
    list.Add("Other\t9");
    engine->SetClassRefList(&list);
    ASSERT_EQ(AddClassRow(*view, 1, "Old"), 1);
    ASSERT_EQ(Import("+Class:1,Update\n+Name:'Renamed'\n+EndClass\n+Class:0\n+Name:'Added'\n+EndClass\n").ok, 1);
    // "Old" was the first entry and "Renamed" is the second: the old entry is taken out and the
    // new one added at the end. The added class got id 2, since only class 1 was stored.
    ASSERT_EQ(list.Argc(), 3);
    EXPECT_STREQ(list[0], "Other\t9");
    EXPECT_STREQ(list[1], "Renamed\t1");
    EXPECT_STREQ(list[2], "Added\t2");
    ASSERT_EQ(Import("+Class:'Renamed',Delete\n+EndClass\n").ok, 1);
    ASSERT_EQ(list.Argc(), 2);
    EXPECT_EQ(list.Find(ULONG32(1)), -1);

    // A class that is not stored leaves the list as it was.
    Result r = Import("+Class:0\n+Name:'Dropped'\n+Function:5,Update,Error\n+EndFunction\n+EndClass\n");
    // The name "Dropped" had already arrived when the function failed, so the list may follow a
    // class only once that class is stored.
    EXPECT_EQ(r.status, ESP_FUNCTION_NOT_FOUND);
    ASSERT_EQ(list.Argc(), 2);
    EXPECT_STREQ(list[1], "Added\t2");
}

// ---------------------------------------------------------------------------
// Class-level settings

TEST_P(UpdateEngine, SettingsOfTheStreamOverwriteTheDefaults)
{
    ASSERT_EQ(Import("+Class:0\n+Name:'*Helpers'\n+Creator:'zed'\n+Owner:'yan'\n+CreateTime:'10'\n+ModifyTime:'20'\n"
                     "+Stage:Test\n+LockStatus:Hold\n+LockOwner:'zed'\n+Keywords:'b a'\n+Modifier:'extern'\n"
                     "+ArchiveStatus:Current\n+MFC:Serial,Message,StdAfx,ClassWiz\n+EndClass\n")
                  .ok,
        1);
    TClassRecord c = ClassRow(1);
    // The '*' in front of the name marks a function group and is not part of the name that comes
    // back.
    EXPECT_EQ(c.ClassType(), CLASSTYPE_FNGROUP);
    EXPECT_EQ(std::string(c.QualifiedName()), "Helpers");
    EXPECT_STREQ(c.szCreator, "zed");
    EXPECT_STREQ(c.szOwner, "yan");
    // The times in a DX text are hexadecimal, so '10' is 16.
    EXPECT_EQ(c.tsCreateTime, 0x10);
    EXPECT_EQ(c.tsModifyTime, 0x20);
    EXPECT_EQ(c.Stage(), STAGE_TEST);
    EXPECT_EQ(c.Lock(), LOCK_HOLD);
    EXPECT_STREQ(c.szModifier, "extern");
    // The single setting +ArchiveStatus:Current turns on both flags, the one for the archive and
    // the one for a versioned class.
    EXPECT_EQ(c.HasArchive(), 1);
    EXPECT_EQ(c.Versioned(), 1);
    EXPECT_EQ(c.MfcType(), MFC_SERIAL);
    // Three options that answer 1 each: a sum of 3 means that all of them arrived.
    EXPECT_EQ(c.MfcUsesMessageMap() + c.MfcUsesStdAfx() + c.MfcClassWiz(), 3);

    // Entering a class for a change stamps it now and marks it unversioned.
    ASSERT_EQ(AddClassRow(*view, 2, "Plain"), 1);
    // Kept from before the update. The new stamp may be equal when both fall on the same clock
    // value, hence the comparison with GE.
    const LONG32 before = ClassRow(2).tsModifyTime;
    ASSERT_EQ(Import("+Class:'Plain',Update\n+OWL:ResponseTable,2\n+EndClass\n").ok, 1);
    TClassRecord plain = ClassRow(2);
    EXPECT_GE(plain.tsModifyTime, before);
    EXPECT_EQ(plain.Versioned(), 0);
    EXPECT_EQ(plain.OwlUsesResponseTable(), 1);
    EXPECT_EQ(plain.OwlResponseArgs(), 2);
}

// The same DX line can belong to a class, a function or a data item, and the item that is open
// decides where it goes. +MFC, for one, sets a message-map function here and a DDX data item
// below.
TEST_P(UpdateEngine, ItemSettingsGoWhereTheyBelong)
{
    ASSERT_EQ(Import("+Class:'K'\n+Function\n+Name:'OnPaint'\n+MFC:MsgMap\n+Access:Public\n+FnType:Virtual\n+Const\n"
                     "+CallType:'__stdcall'\n+Explicit\n+Global\n+ExternC\n+Declare:No\n+Define:No\n+EndFunction\n"
                     "+Data\n+Name:'int $m'\n+MFC:DDX\n+Access:Protected\n+ExternC\n+Comment:'line'\n+EndData\n"
                     "+EndClass\n")
                  .ok,
        1);
    TMemberRecord f = MemberRow(1, 1);
    EXPECT_EQ(f.MfcType(), MFCMEMBER_MSGMAP);
    EXPECT_EQ(f.Access(), ACCESS_PUBLIC);
    EXPECT_EQ(f.FnType(), FN_VIRTUAL);
    EXPECT_EQ(f.Const() && f.Explicit() && f.Global() && f.ExternC(), 1);
    // A sum of 0 means that both the declaration and the definition were switched off.
    EXPECT_EQ(f.Declare() + f.Define(), 0);
    EXPECT_STREQ(f.szCallType, "__stdcall");
    TMemberDataRecord d;
    // DataRow answers the plain record. Copying it into the member-data type gives access to the
    // settings of that kind of row.
    static_cast<TDataRecord&>(d) = DataRow(1, ClassRow(1).iidMemberDataList);
    EXPECT_EQ(d.MfcType(), MFCDATA_DDX);
    EXPECT_EQ(d.Access(), ACCESS_PROTECTED);
    EXPECT_EQ(d.ExternC(), 1);
    EXPECT_STREQ(d.szLineComment, "line");

    // What belongs to a function or data item is refused in the class, and
    // the ClassWizard option belongs to the class alone.
    const std::vector<std::string> refused = {"+Class:'K',Update\n+Access:Public\n+EndClass\n",
        "+Class:'K',Update\n+ExternC\n+EndClass\n",
        "+Class:'K',Update\n+Function:1,Update\n+MFC:ClassWiz\n+EndFunction\n+EndClass\n",
        "+Class:'K',Update\n+Data\n+Inline\n+EndData\n+EndClass\n"};
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        // The third text opens function 1, which the first import stored, so it is the ClassWizard
        // option that is refused there and not the function.
        EXPECT_EQ(Import(text).status, ESP_WRONG_UPDATE_STATE);
    }
    ExpectWhole(1);
}

// Help files are named after the class id in four hexadecimal digits, so class 0x1b, which is 27,
// has "_001b.hlp". Entering a class by Update is enough to drop its files.
TEST_P(UpdateEngine, EnteringAClassDropsItsQuickDoc)
{
    TDbAlias alias = Factory().AliasFor(Folder());
    TProfile* user = sys.System().GetUserProfile(0);
    ASSERT_TRUE(alias.Save(user));
    ASSERT_TRUE(user->WriteString(TSystem::ItemActiveAlias, alias.strName));
    // A class's Quick Doc lies in the working folder, where the files the
    // tools write go.
    const std::string work = Folder() + "/work/";
    ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
    TCwdOverride cwd{work};
    // If the folder had not changed, the files checked below would lie somewhere other than where
    // the test expects them.
    ASSERT_TRUE(cwd.Changed());
    // Every class of a run loses its help files and their companions; the
    // help file of a class not in the run stays.
    for (const char* file : {"_0001.hlp", "_0001.fts", "_0002.hlp", "_001b.hlp", "_001b.gid"})
        std::ofstream(work + file) << "old";
    ASSERT_EQ(AddClassRow(*view, 1, "Doc"), 1);
    ASSERT_EQ(AddClassRow(*view, 0x1b, "More"), 1);
    // The second class receives no settings at all; it loses its help files merely by being
    // entered.
    ASSERT_EQ(Import("+Class:'Doc',Update\n+Modifier:'new'\n+EndClass\n+Class:'More',Update\n+EndClass\n").ok, 1);
    for (const char* gone : {"_0001.hlp", "_0001.fts", "_001b.hlp", "_001b.gid"})
        EXPECT_FALSE(TPathname((work + gone).c_str()).Exists()) << gone;
    EXPECT_TRUE(TPathname((work + "_0002.hlp").c_str()).Exists());
    // Neither class has every companion file here: class 1 has no .gid and class 0x1b no .fts.
    // Files that are not there must not leave an error on the system object.
    EXPECT_FALSE(sys.System().Error());
}

// ---------------------------------------------------------------------------
// Member functions and data items

TEST_P(UpdateEngine, UnderReplaceEveryItemIsNew)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    // Functions 1 and 2 and the data rows were stored, but Replace empties the class before the
    // items arrive. Update therefore finds neither function 2 nor data item 1 and makes new ones.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Replace\n+Function:2,Update\n+Name:'Again'\n+EndFunction\n"
                     "+Data:1,Update\n+Name:'int $again'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    // The new function gets id 1, not the 2 that the text asked for, because the counter starts
    // again under Replace.
    EXPECT_EQ(RowIds("Member", 1), std::vector<ULONG32>{1});
    EXPECT_STREQ(MemberRow(1, 1).szName, "Again");
    EXPECT_EQ(ListNames(1, ClassRow(1).iidMemberDataList), std::vector<std::string>{"int $again"});

    // Function 1 is stored at this point, yet the class counts as empty under Replace, so the
    // no-exist action Error applies.
    Result r = Import("+Class:'Shapes::CShape',Replace\n+Function:1,Update,Error\n+EndFunction\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_FUNCTION_NOT_FOUND);
    r = Import("+Class:'Shapes::CShape',Replace\n+Data:1,Update,Error\n+EndData\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_DATA_NOT_FOUND);
    // The part after "::" is the item: it has no name yet, and its id is 0.
    EXPECT_EQ(r.diagnostic, "Shapes::CShape@1::@0");
    ExpectWhole(1);
}

// Each step changes the functions the step before it left: first 1 and 2, then only 2, then a new
// function under the id 2.
TEST_P(UpdateEngine, FunctionActionsUnderUpdate)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const TMemberRecord ctor = MemberRow(1, 1);

    // Update changes only what arrives.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Function:1,Update\n+Inline\n+EndFunction\n+EndClass\n").ok, 1);
    TMemberRecord updated = MemberRow(1, 1);
    EXPECT_TRUE(updated.Inline());
    // An Update that brings no parameters or code must keep the stored ids, not start empty lists.
    EXPECT_EQ(updated.iidParmList, ctor.iidParmList);
    EXPECT_EQ(updated.iidCode, ctor.iidCode);
    EXPECT_STREQ(updated.szName, "*");

    // Replace empties the function before what arrives refills it.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Function:1,Replace\n+Name:'*'\n+Parm:'long $l'\n+EndFunction\n"
                     "+EndClass\n")
                  .ok,
        1);
    TMemberRecord replaced = MemberRow(1, 1);
    EXPECT_FALSE(replaced.Inline());
    // Only the name and one parameter arrived, so the code and the initializer overrides are gone.
    // ExpectWhole below shows that their rows went too and were not merely unlinked.
    EXPECT_EQ(replaced.iidCode, 0u);
    EXPECT_EQ(replaced.iidInitializerOverrideList, 0u);
    EXPECT_EQ(ListNames(1, replaced.iidParmList), std::vector<std::string>{"long $l"});
    ExpectWhole(1);

    // Delete takes the row with its texts and lists; the rest of the
    // function is passed over.
    ASSERT_EQ(
        Import("+Class:'Shapes::CShape',Update\n+Function:1,Delete\n+Name:'gone'\n+Code\n x\n+EndFunction\n+EndClass\n")
            .ok,
        1);
    EXPECT_EQ(RowIds("Member", 1), std::vector<ULONG32>{2});
    ExpectWhole(1);

    // The highest member id is given back.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Function:2,Delete\n+EndFunction\n+Function\n+Name:'New'\n"
                     "+EndFunction\n+EndClass\n")
                  .ok,
        1);
    // Deleting function 2, the highest, moved the counter from 3 back to 2, so the new function
    // takes 2 and the counter ends at 3. Id 1, deleted in the step before, stays unused.
    EXPECT_EQ(RowIds("Member", 1), std::vector<ULONG32>{2});
    EXPECT_STREQ(MemberRow(1, 2).szName, "New");
    EXPECT_EQ(ClassRow(1).iidNextMember, 3u);

    // Error on an existing function.
    Result r = Import("+Class:'Shapes::CShape',Update\n+Function:2,Error\n+EndFunction\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_UNEXPECTED_FUNCTION);
    EXPECT_EQ(r.diagnostic, "Shapes::CShape@1::New@2");
    ExpectWhole(1);
}

TEST_P(UpdateEngine, DataItemActionsUnderUpdate)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const TClassRecord c = ClassRow(1);
    // The head of the list is the id of its first row, here the data item m_nCount.
    const ULONG32 count = c.iidMemberDataList;

    // Replace: the parameters and texts go, the row itself is stored anew.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Data:" + std::to_string(count) +
                     ",Replace\n+Name:'long $m_l'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    TDataRecord replaced = DataRow(1, count);
    EXPECT_STREQ(replaced.szName, "long $m_l");
    // The item keeps its id and its place in the list, while the parameter and the two texts it
    // had are deleted.
    EXPECT_EQ(replaced.iidParmList, 0u);
    EXPECT_EQ(replaced.iidComment, 0u);
    EXPECT_EQ(replaced.iidExtra, 0u);
    EXPECT_FALSE(static_cast<TMemberDataRecord&>(replaced).Static());
    ExpectWhole(1);

    // New items go at the end of the lists as they are.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Data\n+Name:'int $b'\n+EndData\n+Data\n+Name:'int $c'\n"
                     "+EndData\n+GlobalData\n+Name:'int $g2'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    // The replaced item still comes first, which shows that its link to the rows after it is kept
    // up.
    EXPECT_EQ(ListNames(1, ClassRow(1).iidMemberDataList), (std::vector<std::string>{"long $m_l", "int $b", "int $c"}));
    EXPECT_EQ(ListNames(1, ClassRow(1).iidGlobalDataList), (std::vector<std::string>{"int $g_n", "int $g2"}));

    // Delete unlinks the row from its list.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+Data:" + std::to_string(count) +
                     ",Delete\n+EndData\n+Data\n+Name:'int $d'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    // The deleted row was the head, so the class row itself had to be pointed at "int $b". The
    // item added in the same import is appended to the shortened list.
    EXPECT_EQ(ListNames(1, ClassRow(1).iidMemberDataList), (std::vector<std::string>{"int $b", "int $c", "int $d"}));
    ExpectWhole(1);

    // A global item looked for in the member-data list is not there.
    const ULONG32 global = ClassRow(1).iidGlobalDataList;
    Result r =
        Import("+Class:'Shapes::CShape',Update\n+Data:" + std::to_string(global) + ",Delete\n+EndData\n+EndClass\n");
    // The row exists, so it is found by its id, but +Data looks for it in the member-data list
    // only. The import fails rather than delete a row that another list still names.
    EXPECT_EQ(r.status, ESP_INTERNAL_ERROR);
    EXPECT_EQ(r.diagnostic, "TUpdateEngine::DeleteDataItemFromList()");
    ExpectWhole(1);
}

// An id from a DX file names a data item only when the row is one; a new
// row never takes the place of a row that is there.
TEST_P(UpdateEngine, NewDataRowsNeverOverwriteARow)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const TClassRecord c = ClassRow(1);
    const ULONG32 parameter = c.iidTemplateParmList;
    // Makes sure the id is that of the template parameter before it is misused as the id of a data
    // item.
    ASSERT_EQ(ListNames(1, parameter), std::vector<std::string>{"class T"});

    // The parameter's id under +Data is no data item: a new one is made.
    Result r = Import("+Class:'Shapes::CShape',Update\n+Data:" + std::to_string(parameter) +
                      ",Update\n+Name:'int $m_new'\n+EndData\n+EndClass\n");
    ASSERT_EQ(r.ok, 1) << r.status << " " << r.diagnostic;
    EXPECT_EQ(ListNames(1, ClassRow(1).iidTemplateParmList), std::vector<std::string>{"class T"});
    // Update with an id that names no data item falls back to creating one, and the new row goes
    // to the end of the list.
    EXPECT_EQ(ListNames(1, ClassRow(1).iidMemberDataList), (std::vector<std::string>{"int $m_nCount", "int $m_new"}));
    ExpectWhole(1);

    // A stale id counter (another user added rows since it was read) names
    // a taken id: the new row fails the class instead of replacing that row.
    ASSERT_EQ(view->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(view->GetClassTable()->GetRecord(), 1);
    // Sets the counter back to the id of m_nCount, so the next new data row will be given a taken
    // id.
    view->GetClassRecord()->iidNextData = c.iidMemberDataList;
    ASSERT_EQ(view->GetClassTable()->UpdateRecord(), 1);
    const TClassRecord stale = ClassRow(1);
    r = Import("+Class:'Shapes::CShape',Update\n+Data\n+Name:'int $m_late'\n+EndData\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_KEY_VIOLATION);
    EXPECT_STREQ(DataRow(1, c.iidMemberDataList).szName, "int $m_nCount");
    // The new item had been meant for the end of the member list. After the failure neither the
    // head nor any link has changed.
    EXPECT_EQ(ClassRow(1).iidMemberDataList, stale.iidMemberDataList);
    EXPECT_EQ(ListNames(1, ClassRow(1).iidMemberDataList), (std::vector<std::string>{"int $m_nCount", "int $m_new"}));
}

// A base-class row is linked to its first initializer parameter before the
// parameter's row is added; when that add fails (its id taken by a row the
// counter does not know), the class fails and stays as it was.
TEST_P(UpdateEngine, AFailedFirstInitializerParmLeavesTheClassAsItWas)
{
    ASSERT_EQ(Import("+Class:'T'\n+BaseClass:'A',Public\n+InitializerParm:'1'\n+EndClass\n").ok, 1);
    const TClassRecord before = ClassRow(1);
    // The rows from before, so that the check after the failure can tell that the base class "B"
    // left nothing behind.
    const std::vector<ULONG32> data = RowIds("Data", 1);
    // A row at the counter's id + 1, unknown to the counter.
    TDataRecord stray;
    // The first import used ids 1 and 2, so the counter stands at 3. The next base class takes 3
    // and its parameter 4, and 4 is where this row is put.
    stray.cid = 1;
    stray.iid = before.iidNextData + 1;
    *view->GetDataRecord() = stray;
    ASSERT_EQ(view->GetDataTable()->AddRecord(), 1);

    const Result r = Import("+Class:'T',Update\n+BaseClass:'B',Public\n+InitializerParm:'2'\n+EndClass\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_KEY_VIOLATION);
    EXPECT_EQ(ClassRow(1).iidBaseList, before.iidBaseList);
    EXPECT_EQ(ListNames(1, ClassRow(1).iidBaseList), std::vector<std::string>{"A"});
    EXPECT_EQ(ListNames(1, DataRow(1, before.iidBaseList).iidParmList), std::vector<std::string>{"1"});
    std::vector<ULONG32> withStray = data;
    withStray.push_back(stray.iid);
    // Rows 1, 2 and the stray 4 remain. Row 3, the base class that had been added before its
    // parameter failed, must be gone.
    EXPECT_EQ(RowIds("Data", 1), withStray);

    // With the stray row gone the base class and its parameter are added.
    ASSERT_EQ(view->GetDataTable()->Seek(1, stray.iid), 1);
    ASSERT_EQ(view->GetDataTable()->DeleteRecord(), 1);
    ASSERT_EQ(Import("+Class:'T',Update\n+BaseClass:'B',Public\n+InitializerParm:'2'\n+EndClass\n").ok, 1);
    const TClassRecord after = ClassRow(1);
    // A stream that brings base classes replaces the stored list, so "A" is gone. In the failed
    // import before, that removal had to be undone.
    EXPECT_EQ(ListNames(1, after.iidBaseList), std::vector<std::string>{"B"});
    EXPECT_EQ(ListNames(1, DataRow(1, after.iidBaseList).iidParmList), std::vector<std::string>{"2"});
    ExpectWhole(1);
}

// A new function's row is added once, whole, when the function ends: a
// stale member id counter fails the class there, and nothing of the
// function (its parameters, its code) stays.
TEST_P(UpdateEngine, NewFunctionRowsNeverOverwriteARow)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const TMemberRecord first = MemberRow(1, 1);
    const std::vector<ULONG32> members = RowIds("Member", 1), data = RowIds("Data", 1), texts = RowIds("Text", 1);
    ASSERT_EQ(view->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(view->GetClassTable()->GetRecord(), 1);
    // Id 1 belongs to the constructor, so the next new function collides with it.
    view->GetClassRecord()->iidNextMember = 1;
    ASSERT_EQ(view->GetClassTable()->UpdateRecord(), 1);
    const TClassRecord stale = ClassRow(1);

    Result r = Import("+Class:'Shapes::CShape',Update\n+Function\n+Name:'Late'\n+Parm:'int $n'\n+Code\n return;\n"
                      "+EndFunction\n+EndClass\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_KEY_VIOLATION);
    EXPECT_STREQ(MemberRow(1, 1).szName, first.szName);
    EXPECT_EQ(MemberRow(1, 1).iidParmList, first.iidParmList);
    EXPECT_EQ(RowIds("Member", 1), members);
    // The parameter and the code of "Late" were received before the function's row was refused.
    // Equal ids show that neither stayed.
    EXPECT_EQ(RowIds("Data", 1), data);
    EXPECT_EQ(RowIds("Text", 1), texts);
    EXPECT_EQ(ClassRow(1).iidNextMember, stale.iidNextMember);

    // With the counter past the taken ids the function is added whole.
    ASSERT_EQ(view->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(view->GetClassTable()->GetRecord(), 1);
    // The last member id is 2, so the counter is set to 3, which is the id the function gets
    // below.
    view->GetClassRecord()->iidNextMember = members.back() + 1;
    ASSERT_EQ(view->GetClassTable()->UpdateRecord(), 1);
    r = Import("+Class:'Shapes::CShape',Update\n+Function\n+Name:'Late'\n+Parm:'int $n'\n+Code\n return;\n"
               "+EndFunction\n+EndClass\n");
    ASSERT_EQ(r.ok, 1) << r.status << " " << r.diagnostic;
    const TMemberRecord late = MemberRow(1, members.back() + 1);
    EXPECT_STREQ(late.szName, "Late");
    EXPECT_EQ(ListNames(1, late.iidParmList), std::vector<std::string>{"int $n"});
    EXPECT_EQ(Text(1, late.iidCode), "return;\n");
    ExpectWhole(1);
}

// A list's last row, changed after it was appended (its parameters, its
// description, what arrived for a data item), keeps those changes when the
// next row is linked after it.
TEST_P(UpdateEngine, ATailChangedAfterItWasAppendedIsLinkedAsItIsNow)
{
    // Linking a row means writing the row before it once more, with the new id in iidNext. If the
    // engine wrote an old copy, the parameter of "A", the description of "a.h" and the comment of
    // "$x" would be lost.
    ASSERT_EQ(Import("+Class:'T'\n+BaseClass:'A',Public\n+InitializerParm:'1'\n+BaseClass:'B',Public\n"
                     "+Include:'a.h'\n+ItemDescription\n The a header.\n+Include:'b.h'\n"
                     "+Data\n+Name:'int $x'\n+Comment:'the x'\n+InitializerParm:'0'\n+EndData\n"
                     "+Data\n+Name:'int $y'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    const TClassRecord c = ClassRow(1);
    EXPECT_EQ(ListNames(1, c.iidBaseList), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ListNames(1, DataRow(1, c.iidBaseList).iidParmList), std::vector<std::string>{"1"});
    EXPECT_EQ(ListNames(1, c.iidHeaderIncludesList), (std::vector<std::string>{"a.h", "b.h"}));
    EXPECT_EQ(Text(1, DataRow(1, c.iidHeaderIncludesList).iidComment), "The a header.\n");
    EXPECT_EQ(ListNames(1, c.iidMemberDataList), (std::vector<std::string>{"int $x", "int $y"}));
    const TDataRecord x = DataRow(1, c.iidMemberDataList);
    EXPECT_STREQ(x.szLineComment, "the x");
    EXPECT_EQ(ListNames(1, x.iidParmList), std::vector<std::string>{"0"});
    ExpectWhole(1);
}

// The engine links a new row from the list's last row as it wrote it, and
// keeps only the last few rows it wrote: a list whose last row was written
// many rows ago is linked from the row as stored.
TEST_P(UpdateEngine, AListWhoseLastRowWasWrittenLongAgoIsLinkedAsStored)
{
    std::string stream = "+Class:'T'\n+BaseClass:'A',Public\n+Include:'a.h'\n";
    std::vector<std::string> data;
    for (int i = 0; i < 12; ++i) {
        // Each round adds a data item and a parameter, so at least 24 rows are written between the
        // first include or base class and the second.
        data.push_back("int $m" + std::to_string(i));
        stream += "+Data\n+Name:'" + data.back() + "'\n+InitializerParm:'" + std::to_string(i) + "'\n+EndData\n";
    }
    stream += "+Include:'b.h'\n+BaseClass:'B',Public\n+EndClass\n";
    ASSERT_EQ(Import(stream).ok, 1);
    const TClassRecord c = ClassRow(1);
    // "B" was linked to "A" after all those rows. A lost or wrong link would leave only one name
    // here.
    EXPECT_EQ(ListNames(1, c.iidBaseList), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ListNames(1, c.iidHeaderIncludesList), (std::vector<std::string>{"a.h", "b.h"}));
    EXPECT_EQ(ListNames(1, c.iidMemberDataList), data);
    ExpectWhole(1);
}

TEST_P(UpdateEngine, ListsAreRebuiltInArrivalOrder)
{
    ASSERT_EQ(Import(RichClass()).ok, 1);
    // The first base class or include of an update starts that list anew; those after it are
    // appended. A bare +Friend starts the list and adds nothing, which empties it.
    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+BaseClass:'CSecond',Protected\n+BaseClass:'CFirst',Public\n"
                     "+Friend\n+Include:'b.h'\n+Include:'a.h'\n+EndClass\n")
                  .ok,
        1);
    TClassRecord c = ClassRow(1);
    // "CObject" and "afx.h" from the first import are gone, and the order is that of the stream,
    // not of the alphabet.
    EXPECT_EQ(ListNames(1, c.iidBaseList), (std::vector<std::string>{"CSecond", "CFirst"}));
    EXPECT_EQ(ListNames(1, c.iidHeaderIncludesList), (std::vector<std::string>{"b.h", "a.h"}));
    EXPECT_EQ(c.iidFriendList, 0u);
    EXPECT_EQ(ListNames(1, c.iidTemplateParmList), std::vector<std::string>{"class T"});  // not in the stream: kept
    TBaseClassRecord second;
    static_cast<TDataRecord&>(second) = DataRow(1, c.iidBaseList);
    // The access setting of a base class lies in its own record type, so the plain row is copied
    // into one first.
    EXPECT_EQ(second.Access(), ACCESS_PROTECTED);
    ExpectWhole(1);

    ASSERT_EQ(Import("+Class:'Shapes::CShape',Update\n+BaseClass\n+EndClass\n").ok, 1);
    EXPECT_EQ(ClassRow(1).iidBaseList, 0u);
    ExpectWhole(1);
}

// +InitializerParm names no owner. It goes to the base class added last, or to the data item that
// is open, so the order of the lines in the stream carries the meaning.
TEST_P(UpdateEngine, InitializersBelongToTheRowAddedLast)
{
    ASSERT_EQ(Import("+Class:'C'\n+BaseClass:'A',Public\n+InitializerParm:'1'\n+InitializerParm:'2'\n"
                     "+BaseClass:'B',Public\n+InitializerParm:'3'\n"
                     "+Data\n+Name:'int $x'\n+InitializerParm:'4'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    TClassRecord c = ClassRow(1);
    TDataRecord a = DataRow(1, c.iidBaseList);
    // A second parameter for the same base class is appended to the first, not put in its place.
    EXPECT_EQ(ListNames(1, a.iidParmList), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ListNames(1, DataRow(1, a.iidNext).iidParmList), std::vector<std::string>{"3"});
    TDataRecord x = DataRow(1, c.iidMemberDataList);
    EXPECT_STREQ(x.szName, "int $x");  // what arrived before the parameter is kept
    EXPECT_EQ(ListNames(1, x.iidParmList), std::vector<std::string>{"4"});
    ExpectWhole(1);

    Result r = Import("+Class:'D'\n+InitializerParm:'1'\n+EndClass\n");
    // No base class has arrived in this class, so the parameter has no row to belong to.
    EXPECT_EQ(r.status, ESP_NO_BASE_FOR_INITIALIZER_PARM);
    r = Import("+Class:'D'\n+Function\n+Name:'Draw'\n+InitializerOverride:'m_x'\n+EndFunction\n+EndClass\n");
    // Initializer overrides are for constructors, which are written as '*'. "Draw" is an ordinary
    // function.
    EXPECT_EQ(r.status, ESP_OVERRIDE_ON_NON_CONSTRUCTOR);
    EXPECT_EQ(r.diagnostic, "Draw");
    EXPECT_EQ(ClassIds("D"), std::vector<ULONG32>{});
}

// Uses the engine directly, because the ids it would give and its class record cannot be seen
// through an import.
TEST_P(UpdateEngine, DataIdsAreSearchedWhenTheCounterRunsOut)
{
    ASSERT_EQ(AddClassRow(*view, 1, "Full"), 1);
    ASSERT_EQ(view->GetClassTable()->Seek(1, 0), 1);
    ASSERT_EQ(view->GetClassTable()->GetRecord(), 1);
    // 0xFFFFFFFF is the value at which the counter gives no more ids.
    view->GetClassRecord()->iidNextData = 0xFFFFFFFFu;
    ASSERT_EQ(view->GetClassTable()->UpdateRecord(), 1);
    for (ULONG32 iid : {1u, 2u, 4u})
        ASSERT_EQ(AddDataRow(*view, 1, iid, "stray"), 1);

    TOpenEngine open(db.get());
    ASSERT_EQ(open.Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    // Rows 1, 2 and 4 are taken, so 3 is the first free id. Asking does not use it up: the include
    // below still gets 3.
    EXPECT_EQ(open.NextDataID(), 3u);
    ASSERT_EQ(open.Include("a.h", 0, 0, COND_NONE, nullptr, nullptr), 1);  // takes 3
    // With 3 taken by the include, the search passes over 4 as well and answers 5.
    EXPECT_EQ(open.NextDataID(), 5u);
    EXPECT_EQ(open.ClassRecord().iidNextData, 0xFFFFFFFFu);
    // The include belongs to the class only from here on; the checks through `view` follow this
    // call.
    ASSERT_EQ(open.EndClass(nullptr), 1);
    EXPECT_EQ(ListNames(1, ClassRow(1).iidHeaderIncludesList), std::vector<std::string>{"a.h"});
    EXPECT_EQ(DataRow(1, 3).iid, 3u);
}

// ---------------------------------------------------------------------------
// Text items

TEST_P(UpdateEngine, TextsAreWrittenReplacedAndDeletedInTheirRows)
{
    ASSERT_EQ(Import("+Class:'T'\n+Description\n First.\n+EndClass\n").ok, 1);
    TClassRecord c = ClassRow(1);
    // The first text of a class gets id 1, and the counter then names 2.
    ASSERT_EQ(c.iidDescription, 1u);
    EXPECT_EQ(c.iidNextText, 2u);
    EXPECT_EQ(Text(1, 1), "First.\n");
    ASSERT_EQ(view->GetTextTable()->Seek(1, 1), 1);
    ASSERT_EQ(view->GetTextTable()->GetRecord(), 1);
    EXPECT_EQ(view->GetTextRecord()->Structured(), 1);

    // A second description for the class replaces the first in its row.
    ASSERT_EQ(Import("+Class:'T',Update\n+Description\n Second,\n longer.\n+Custom:H1\n h1\n+EndClass\n").ok, 1);
    // The description keeps its id, so the custom text that arrived in the same import takes the
    // next one, 2.
    EXPECT_EQ(ClassRow(1).iidDescription, 1u);
    EXPECT_EQ(Text(1, 1), "Second,\nlonger.\n");
    EXPECT_EQ(RowIds("Text", 1), (std::vector<ULONG32>{1, 2}));

    // An empty one deletes the row; for a class without one it changes
    // nothing.
    ASSERT_EQ(Import("+Class:'T',Update\n+Description\n+History\n+EndClass\n").ok, 1);
    // Deleting the row is not enough: the class must stop naming it, or ExpectWhole would find an
    // id without a row.
    EXPECT_EQ(ClassRow(1).iidDescription, 0u);
    EXPECT_EQ(ClassRow(1).iidHistory, 0u);
    EXPECT_EQ(RowIds("Text", 1), std::vector<ULONG32>{2});
    ExpectWhole(1);

    // A text row that is already gone counts as deleted.
    TOpenEngine open(db.get());
    ASSERT_EQ(open.Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    // 77 stands for a text row that does not exist. Deleting it succeeds and still sets the field
    // to 0, so no id without a row is left behind.
    ULONG32 field = 77;
    EXPECT_EQ(open.DeleteTextItem(field), 1);
    EXPECT_EQ(field, 0u);
    ASSERT_EQ(open.EndClass(nullptr), 1);
}

// Code belongs to a function and a static initializer to a data item. With only a class open both
// are refused, and an empty block, which would mean a deletion, is refused in the same way.
TEST_P(UpdateEngine, TextsArriveOnlyWhereTheyBelong)
{
    ASSERT_EQ(AddClassRow(*view, 1, "T"), 1);
    TTextBlock text;
    text.AddLine("body");
    TTextBlock empty;
    ASSERT_EQ(engine->Class(1, EXIST_UPDATE, NOEXIST_ERROR, nullptr), 1);
    for (TTextBlock* block : {&text, &empty}) {
        EXPECT_EQ(engine->Code(*block), 0);
        EXPECT_EQ(engine->Status(), ESP_WRONG_UPDATE_STATE);
        // Cleared each time, so that the next status checked comes from the next call.
        engine->ClearError();
    }
    EXPECT_EQ(engine->StaticInitializer(text), 0);
    engine->ClearError();
    ULONG32 field = 0;
    ASSERT_EQ(engine->EndClass(nullptr), 1);
    // After EndClass there is no class to write to, so even the general call for texts is refused.
    EXPECT_EQ(engine->UpdateText(field, 0, text), 0);  // idle
    EXPECT_EQ(engine->Status(), ESP_WRONG_UPDATE_STATE);
    engine->ClearError();

    // An ignored class or item takes every text and changes nothing.
    const std::string before = DumpRows(*view);
    ASSERT_EQ(Import("+Class:'T',Ignore\n+Description\n x\n+Description\n+Custom:S0\n s\n+EndClass\n").ok, 1);
    EXPECT_EQ(DumpRows(*view), before);
    ASSERT_EQ(Import("+Class:'T',Update\n+Function:9,Update,Ignore\n+Code\n x\n+Description\n y\n+EndFunction\n"
                     "+EndClass\n")
                  .ok,
        1);
    // Function 9 does not exist and its no-exist action is Ignore, so its code and description
    // were accepted and dropped, and no function was made.
    EXPECT_EQ(RowIds("Text", 1), std::vector<ULONG32>{});
    EXPECT_EQ(RowIds("Member", 1), std::vector<ULONG32>{});
}

// +ItemDescription names no row either. It describes the row that arrived last: an include of the
// class, a parameter of a function, or the data item that is open.
TEST_P(UpdateEngine, ItemDescriptionsDescribeTheRowAddedLast)
{
    ASSERT_EQ(Import("+Class:'I'\n+Include:'a.h'\n+ItemDescription\n The a header.\n"
                     "+Function\n+Name:'F'\n+Parm:'int $n'\n+ItemDescription\n The n.\n+EndFunction\n"
                     "+Data\n+Name:'int $x'\n+ItemDescription\n The x.\n+Comment:'kept'\n+EndData\n+EndClass\n")
                  .ok,
        1);
    TClassRecord c = ClassRow(1);
    EXPECT_EQ(Text(1, DataRow(1, c.iidHeaderIncludesList).iidComment), "The a header.\n");
    EXPECT_EQ(Text(1, DataRow(1, MemberRow(1, 1).iidParmList).iidComment), "The n.\n");
    // The data item received describes itself, and keeps what arrived
    // around the description.
    TDataRecord x = DataRow(1, c.iidMemberDataList);
    EXPECT_EQ(Text(1, x.iidComment), "The x.\n");
    // The comment came after the description and the name before it. Writing the description must
    // not store or reload the open item in a way that loses either.
    EXPECT_STREQ(x.szLineComment, "kept");
    EXPECT_STREQ(x.szName, "int $x");
    ExpectWhole(1);

    Result r = Import("+Class:'J'\n+ItemDescription\n nothing yet\n+EndClass\n");
    EXPECT_EQ(r.status, ESP_NO_DATA_FOR_ITEM_DESCRIPTION);
    // A row of an earlier class is no row of this one.
    r = Import("+Class:'I',Update\n+ItemDescription\n stale\n+EndClass\n");
    // Class "I" has data rows, but none of them arrived in this import, so there is nothing to
    // describe.
    EXPECT_EQ(r.status, ESP_NO_DATA_FOR_ITEM_DESCRIPTION);
    ExpectWhole(1);
}

// ---------------------------------------------------------------------------
// A class is stored whole or not at all

TEST_P(UpdateEngine, AFailureInTheMiddleOfAClassLeavesItAsItWas)
{
    // Every import stamps the class with a time of its own: a stamp of a
    // failed import that reached the repository would show in the rows.
    engine->SetClock(TickingClock());
    // Stores the class that the later imports replace. Its dump, times included, is what must come
    // back after each failure.
    ASSERT_EQ(Import(RichClass()).ok, 1);
    std::string before = DumpRows(*view);
    const TClassRecord old = ClassRow(1);

    // The repository fails at the n-th write of a Data row, for every n up to
    // the last write of the class.
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE("failing write " + std::to_string(failAt));
        // A new wrapper and a new count for each round, so that the n-th write means the same
        // write each time.
        TFaultyDatabase faulty(*db);
        int writes = 0;
        faulty.SetHook([&](const std::string& table, const std::string& op) {
            // The count goes up only for writes of data rows, because the tests before it in the
            // chain must hold first. The answer is 0 for exactly one write, the one numbered
            // failAt.
            return !(table == "Data" && (op == "AddRecord" || op == "UpdateRecord") && ++writes == failAt);
        });
        TUpdateEngine over(&faulty);
        over.SetClock(TickingClock());
        Result r = Import(RichClass("Replace"), nullptr, &over);
        // The import succeeds once failAt is higher than the number of data writes in the class,
        // and that ends the loop.
        if (r.ok == 1) {
            // Guards against a loop that stops early because the hook saw too few writes: at least
            // 20 different writes must have been failed by now.
            ASSERT_GT(failAt, 20);  // every write of the class was failed once
            break;
        }
        EXPECT_EQ(r.status, ESP_DATABASE_ERROR);
        // The whole repository is compared, so a changed time, a leftover row or a moved counter
        // would show here.
        EXPECT_EQ(DumpRows(*view), before);
        EXPECT_TRUE(RowIsFree(1));
    }
    ExpectWhole(1);

    // The import that no failure stopped stored the class: the same rows,
    // with the time of that import.
    const TClassRecord stored = ClassRow(1);
    EXPECT_GT(stored.tsModifyTime, old.tsModifyTime);
    // Builds the piece of the class line that holds both times, worded as DumpClass writes it, so
    // that it can be found and exchanged in the dump.
    const auto times = [](const TClassRecord& c) {
        return " times " + std::to_string(c.tsCreateTime) + " " + std::to_string(c.tsModifyTime) + " ";
    };
    const std::size_t at = before.find(times(old));
    ASSERT_NE(at, std::string::npos);
    // Only the times may differ after a successful Replace with the same content; with them
    // exchanged the two dumps must be equal.
    before.replace(at, times(old).size(), times(stored));
    EXPECT_EQ(DumpRows(*view), before);

    // A new class that fails is not there at all.
    TFaultyDatabase faulty(*db);
    // Fails the update of a text row. By then the class has a name and an include, so there is
    // something to take back.
    faulty.SetHook(
        [](const std::string& table, const std::string& op) { return !(table == "Text" && op == "UpdateRecord"); });
    TUpdateEngine over(&faulty);
    over.SetClock(TickingClock());
    Result r = Import("+Class:0\n+Name:'Half'\n+Include:'a.h'\n+Description\n text\n+EndClass\n", nullptr, &over);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(ClassIds("Half"), std::vector<ULONG32>{});
    EXPECT_EQ(DumpRows(*view), before);
}

TEST_P(UpdateEngine, ACancelOrAnEndInsideAClassStoresNothingOfIt)
{
    // Each class entered gets a time of its own, which must not outlive it.
    engine->SetClock(TickingClock());
    ASSERT_EQ(Import(RichClass()).ok, 1);
    const std::string before = DumpRows(*view);

    // Cancels when the name of the second function is shown, after the constructor with its lists
    // and texts has been received.
    TCancellingDialog cancel("Draw");
    Result r = Import(RichClass("Replace"), &cancel);
    EXPECT_EQ(r.status, ESP_CANCELED);
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_TRUE(RowIsFree(1));

    // The stream ends inside a function.
    std::string cut = RichClass("Update");
    // Cuts the text just after the second "+Function" line, so the stream ends with a function
    // open.
    cut = cut.substr(0, cut.find("+Name:'Draw'"));
    r = Import(cut);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.status, ESP_UNEXPECTED_END_OF_UPDATE);
    EXPECT_EQ(r.diagnostic, "inside +Function");
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_TRUE(RowIsFree(1));

    // Driven directly: the end inside a data item, and an engine destroyed
    // inside a class.
    ASSERT_EQ(engine->Class("Shapes::CShape", EXIST_REPLACE, NOEXIST_CREATE), 1);
    ASSERT_EQ(engine->Data(0, 0, EXIST_REPLACE, NOEXIST_CREATE), 1);
    EXPECT_EQ(engine->EndOfUpdate(), 0);
    EXPECT_EQ(engine->Status(), ESP_UNEXPECTED_END_OF_UPDATE);
    EXPECT_STREQ(engine->DiagMsg(), "inside +Data");
    // The diagnostic says which item was open, and the location names the class around it.
    EXPECT_STREQ(engine->LocMsg(), "Shapes::CShape");
    engine->ClearError();
    EXPECT_EQ(engine->EndOfUpdate(), 1);  // idle: harmless
    {
        // The inner scope destroys this engine with its class still open. No EndClass or
        // EndOfUpdate is called, so taking the class back is left to the destructor.
        TUpdateEngine doomed(db.get());
        doomed.SetClock(TickingClock());
        ASSERT_EQ(doomed.Class(0, EXIST_REPLACE, NOEXIST_CREATE, nullptr), 1);
        ASSERT_EQ(doomed.Name("Doomed"), 1);
    }
    EXPECT_EQ(DumpRows(*view), before);
    EXPECT_TRUE(RowIsFree(1));
}

// A derived engine can enter a class through LoadClass and ProcessOldClass and go on to the next
// one without EndClass. The class left open must then be dropped and its row unlocked.
TEST_P(UpdateEngine, ADerivedEngineThatLeavesAClassOpenStoresNothingOfIt)
{
    ASSERT_TRUE(AddClassRow(*view, 1, "Left") && AddClassRow(*view, 2, "Next"));
    const std::string left = DumpRows(*view, 1);
    TOpenEngine derived(db.get());
    // Class 1 is loaded and entered as an existing class, and an include is added to it that must
    // not be stored.
    ASSERT_EQ(derived.LoadClass(1, 1), 1);
    ASSERT_EQ(derived.ProcessOldClass(EXIST_UPDATE, 0), 1);
    ASSERT_EQ(derived.Include("a.h", 0, 0, COND_NONE, nullptr, nullptr), 1);
    // The next class is entered without an end of the first.
    ASSERT_EQ(derived.LoadClass(2, 1), 1);
    ASSERT_EQ(derived.ProcessOldClass(EXIST_UPDATE, 0), 1);
    ASSERT_EQ(derived.Include("b.h", 0, 0, COND_NONE, nullptr, nullptr), 1);
    ASSERT_EQ(derived.EndClass(nullptr), 1);
    // The include had been added to class 1, and its dump is still the one from before, times and
    // counters included.
    EXPECT_EQ(DumpRows(*view, 1), left);
    EXPECT_EQ(ListNames(2, ClassRow(2).iidHeaderIncludesList), std::vector<std::string>{"b.h"});
    // The lock on class 1 has to go although its end was never reached.
    EXPECT_TRUE(RowIsFree(1));
    EXPECT_TRUE(RowIsFree(2));
    ExpectWhole(1);
    ExpectWhole(2);
}

// ---------------------------------------------------------------------------
// Generated files named for a time-stamp update

TEST_P(UpdateEngine, FilesThatCannotBeRefreshedAreReportedAndTheClassIsStored)
{
    const std::string plain = sys.At("plain.h");
    std::ofstream(plain) << "// nothing generated here\n";
    const std::string missing = sys.At("missing.h");
    const std::string other = sys.At("other.h");
    // This line names class 99, while the class imported below gets id 1 in the empty repository.
    // The next file carries 1 and is the only one of the four that can be refreshed.
    std::ofstream(other) << "//:Header:99, \"Other\", 00000010\n";
    const std::string own = sys.At("own.h");
    std::ofstream(own) << "//:Header:1, \"Stamped\", 00000010\n";
    Result r =
        Import("+Class:'Stamped'\n+UpdateTimestamp:'" + plain + "'\n+UpdateTimestamp:'" + missing +
               "'\n+UpdateTimestamp:'" + other + "'\n+UpdateTimestamp:'" + own + "'\n+Modifier:'stored'\n+EndClass\n");
    // A file that cannot be refreshed is reported but does not fail the class.
    ASSERT_EQ(r.ok, 1) << r.status;
    EXPECT_STREQ(ClassRow(1).szModifier, "stored");
    // One message for each of the first three files, in the order of the stream. The fourth raises
    // none.
    ASSERT_EQ(sys.Dialog().Count(), 3);
    EXPECT_EQ(sys.Dialog().Messages()[0].kind, TScriptedDialog::Info);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_NOT_GENERATED_FILE);
    EXPECT_EQ(sys.Dialog().Messages()[0].diagnostic, plain);
    EXPECT_EQ(sys.Dialog().Messages()[1].status, ESP_CANT_OPEN_FILE);
    EXPECT_EQ(sys.Dialog().Messages()[2].status, ESP_WRONG_CLASS_FOR_TIMESTAMP);
    EXPECT_EQ(sys.Dialog().Messages()[2].diagnostic, other);
    TFileIdentInfo refreshed(own.c_str());
    // The file was written with the time 00000010, so any other value shows that the refresh
    // reached it.
    EXPECT_NE(refreshed.GetTimestamp(), 0x10);
    // Writing the new time must not make the file count as modified.
    EXPECT_EQ(refreshed.IsModified(), 0);
}
