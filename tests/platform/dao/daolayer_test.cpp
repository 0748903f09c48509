// The DAO-like layer over SQLite: files, table definitions, key-ordered
// cursors, edits and their row locks, long text in byte ranges, transactions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dao/netfolder.h"
#include "platform/dao/recordset.h"
#include "platform/dao/rowlocks.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// The first column of the first row of a query, read by SQLite itself.
std::string RawQuery(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string result = "<none>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                result =
                    text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0)) : "<null>";
            }
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// A row of the Item table as a caller binds it: the name's field has room
// for more than the column takes.
struct ItemRow {
    std::uint32_t cid;
    std::uint32_t iid;
    char szName[16];
    std::uint32_t dwFlags;
};
const DAORSETBINDING kItemBindings[] = {
    {0, dbBindI4, offsetof(ItemRow, cid), 4},
    {1, dbBindI4, offsetof(ItemRow, iid), 4},
    {2, dbBindLPSTRING, offsetof(ItemRow, szName), sizeof(ItemRow::szName)},
    {3, dbBindI4, offsetof(ItemRow, dwFlags), 4},
};

// A second handle of the process on a file, with a recordset on its table.
struct OtherHandle {
    explicit OtherHandle(const std::string& file)
        : db(engine.GetWorkspace(0).OpenDatabase(file.c_str())), rs(db.OpenRecordset("Item"))
    {}
    CdbDBEngine engine;
    CdbDatabase db;
    CdbRecordset rs;
};

class DaoLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        file = scratch.At("repo.db");
        db = engine.GetWorkspace(0).CreateDatabase(file.c_str(), ";LANGID=0x0409;CP=1252;COUNTRY=0");
        db.AppendTableDef(ItemTable(db));
    }

    void Add(CdbRecordset& rs, std::uint32_t cid, std::uint32_t iid, const char* name = "", std::uint32_t flags = 0)
    {
        rs.AddNew();
        rs.GetField(0).SetValue(cid);
        rs.GetField(1).SetValue(iid);
        rs.GetField(2).SetValue(name);
        rs.GetField(3).SetValue(flags);
        rs.Update();
    }

    // The keys met walking the cursor with `step` until it throws or leaves.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> Walk(CdbRecordset& rs, bool forward)
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
        if (forward)
            rs.MoveFirst();
        else
            rs.MoveLast();
        while (!(forward ? rs.GetEOF() : rs.GetBOF())) {
            keys.emplace_back(rs.GetField(0).GetValue().GetLong(), rs.GetField(1).GetValue().GetLong());
            if (forward)
                rs.MoveNext();
            else
                rs.MovePrevious();
        }
        return keys;
    }

    TScratchDir scratch{"zrvn-dao"};
    std::string file;
    CdbDBEngine engine;
    CdbDatabase db;
};

TEST_F(DaoLayerTest, TableDefinitionsReadBackAsCreatedAndAsSqliteShowsThem)
{
    CdbTableDef def = db.GetTableDef("Item");
    ASSERT_EQ(def.Fields().size(), 5u);
    const char* names[] = {"cid", "iid", "szName", "dwFlags", "Text"};
    const int types[] = {dbLong, dbLong, dbText, dbLong, dbMemo};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(def.Fields()[i].name, names[i]);
        EXPECT_EQ(def.Fields()[i].type, types[i]);
    }
    EXPECT_EQ(def.Fields()[2].size, 7);
    ASSERT_EQ(def.Indexes().size(), 1u);
    EXPECT_EQ(def.Indexes()[0].GetName(), "Primary");
    EXPECT_TRUE(def.Indexes()[0].GetPrimary());
    EXPECT_TRUE(def.Indexes()[0].GetUnique());
    EXPECT_EQ(def.Indexes()[0].Fields(), (std::vector<std::string>{"cid", "iid"}));

    EXPECT_EQ(RawQuery(file, "SELECT sql FROM sqlite_schema WHERE name='Item'"),
        "CREATE TABLE \"Item\" (\"cid\" INTEGER NOT NULL, \"iid\" INTEGER NOT NULL, \"szName\" VARCHAR(7), "
        "\"dwFlags\" INTEGER, \"Text\" TEXT, CONSTRAINT \"Primary\" PRIMARY KEY (\"cid\",\"iid\"))");
    EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");

    EXPECT_EQ(ErrorOf([&] { db.AppendTableDef(ItemTable(db)); }), DAOERR_TABLE_EXISTS);
    EXPECT_EQ(ErrorOf([&] { db.GetTableDef("Missing"); }), DAOERR_NO_SUCH_TABLE);
    EXPECT_EQ(ErrorOf([&] { db.OpenRecordset("Missing"); }), DAOERR_NO_SUCH_TABLE);
}

TEST_F(DaoLayerTest, CreateNeverReplacesAFileAndOpenNeverMakesOne)
{
    db.Close();
    std::string before = RawQuery(file, "SELECT count(*) FROM sqlite_schema");
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).CreateDatabase(file.c_str(), ""); }), DAOERR_DATABASE_EXISTS);
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM sqlite_schema"), before);

    TScratchDir empty("zrvn-dao-empty");
    std::string missing = empty.At("missing.db");
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(missing.c_str()); }), DAOERR_FILE_NOT_FOUND);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(""); }), DAOERR_INVALID_PATH);

    // A file that is no database fails at the open, not at the first read.
    std::string junk = empty.At("junk.db");
    FILE* f = std::fopen(junk.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a database, only some text of sufficient length to have a header.......", f);
    std::fclose(f);
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(junk.c_str()); }), SQLITE_NOTADB);
}

// A database made aside lies under a temporary name in the folder until it
// is published: then it has its name with what was committed in it, and its
// temporary file and side files are gone. Publishing never replaces a file
// and refuses a database still open; both leave everything as it was.
TEST_F(DaoLayerTest, ADatabaseMadeAsideTakesItsNameOnlyWhenPublished)
{
    db.Close();
    TScratchDir dir("zrvn-dao-aside");
    CdbWorkspace& ws = engine.GetWorkspace(0);
    const std::string name = dir.At("new.db");
    std::string temp;
    CdbDatabase made = ws.CreateDatabaseAside(name.c_str(), "", temp);
    EXPECT_EQ(temp.rfind(dir.Path() + "/", 0), 0u) << temp;
    made.AppendTableDef(ItemTable(made));
    CdbRecordset rs = made.OpenRecordset("Item");
    Add(rs, 1, 1, "first");
    EXPECT_FALSE(access(name.c_str(), F_OK) == 0);
    EXPECT_EQ(ErrorOf([&] { ws.PublishDatabase(temp.c_str(), name.c_str()); }), DAOERR_FILE_IN_USE);
    EXPECT_FALSE(access(name.c_str(), F_OK) == 0);
    rs.Close();
    made.Close();

    // A file that took the name meanwhile stays; the new one waits aside.
    {
        std::ofstream(name) << "someone else's";
    }
    EXPECT_EQ(ErrorOf([&] { ws.PublishDatabase(temp.c_str(), name.c_str()); }), DAOERR_DATABASE_EXISTS);
    std::ifstream in(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's");
    ASSERT_EQ(unlink(name.c_str()), 0);

    // It has the permissions of a new file, not the private ones of a
    // temporary file.
    ws.PublishDatabase(temp.c_str(), name.c_str());
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"new.db"});
    EXPECT_EQ(RawQuery(name, "SELECT szName FROM Item WHERE cid = 1"), "first");
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// One bit flipped in the cell count of a table's leaf page: a scan over it
// could take a smaller key as the next row and never end. The open refuses
// the file with a status that names it, whichever bit it is.
TEST_F(DaoLayerTest, ADamagedFileIsRefusedAtTheOpen)
{
    {
        CdbRecordset rs = db.OpenRecordset("Item");
        for (std::uint32_t cid = 1; cid <= 8; ++cid)
            Add(rs, cid, 0, "n");
    }
    db.Close();
    const long page = std::stol(RawQuery(file, "SELECT rootpage FROM sqlite_schema WHERE name='Item'"));
    const long pageSize = std::stol(RawQuery(file, "PRAGMA page_size"));
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Byte 4 of a leaf page holds the low byte of its cell count.
    const std::size_t cellCount = static_cast<std::size_t>((page - 1) * pageSize + 4);
    ASSERT_LT(cellCount, bytes.size());
    for (int bit = 0; bit < 4; ++bit) {
        SCOPED_TRACE(bit);
        std::string damaged = bytes;
        damaged[cellCount] = static_cast<char>(damaged[cellCount] ^ (1 << bit));
        const std::string copy = scratch.At("damaged" + std::to_string(bit) + ".db");
        std::ofstream(copy, std::ios::binary) << damaged;
        try {
            engine.GetWorkspace(0).OpenDatabase(copy.c_str());
            ADD_FAILURE() << "a damaged file opened";
        } catch (const CdbException& e) {
            EXPECT_EQ(e.Code(), DAOERR_DATABASE_DAMAGED);
            EXPECT_NE(std::string(e.Description()).find(copy), std::string::npos) << e.Description();
        }
    }
    // The file as it was opens.
    db = engine.GetWorkspace(0).OpenDatabase(file.c_str());
    CdbRecordset rs = db.OpenRecordset("Item");
    EXPECT_EQ(Walk(rs, true).size(), 8u);
}

// An open skips the check of a file that has not changed since a check that
// passed; a file damaged in place since, even with its old modification time
// put back, is checked again and refused.
TEST_F(DaoLayerTest, AFileDamagedInPlaceAfterACheckIsCheckedAgain)
{
    {
        CdbRecordset rs = db.OpenRecordset("Item");
        for (std::uint32_t cid = 1; cid <= 8; ++cid)
            Add(rs, cid, 0, "n");
    }
    db.Close();
    const auto note = [this] {
        std::ifstream locks(file + ".locks", std::ios::binary);
        std::string text;
        std::getline(locks, text, '\0');
        return text;
    };
    // A file changed a moment ago is checked at every open and leaves no
    // note; one left alone long enough leaves one (here every file counts as
    // left alone).
    db = engine.GetWorkspace(0).OpenDatabase(file.c_str());
    db.Close();
    EXPECT_EQ(note(), "");
    struct EveryFileSettled {
        EveryFileSettled() { CdbDBEngine::SetSettleSeconds(-1); }
        ~EveryFileSettled() { CdbDBEngine::SetSettleSeconds(2); }
    } settled;
    db = engine.GetWorkspace(0).OpenDatabase(file.c_str());
    db.Close();
    ASSERT_EQ(note().rfind("checked ", 0), 0u) << note();
    const long page = std::stol(RawQuery(file, "SELECT rootpage FROM sqlite_schema WHERE name='Item'"));
    const long pageSize = std::stol(RawQuery(file, "PRAGMA page_size"));
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    {
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        io.seekg((page - 1) * pageSize + 4);
        const char count = static_cast<char>(io.get());
        io.seekp((page - 1) * pageSize + 4);
        io.put(static_cast<char>(count ^ 1));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    try {
        engine.GetWorkspace(0).OpenDatabase(file.c_str());
        ADD_FAILURE() << "a file damaged since its check opened";
    } catch (const CdbException& e) {
        EXPECT_EQ(e.Code(), DAOERR_DATABASE_DAMAGED);
    }
}

TEST_F(DaoLayerTest, CursorRunsInUnsignedKeyOrderWhateverTheInsertOrder)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    EXPECT_TRUE(rs.GetBOF());
    EXPECT_TRUE(rs.GetEOF());
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), DAOERR_NO_CURRENT_RECORD);
    EXPECT_EQ(ErrorOf([&] { rs.MoveLast(); }), DAOERR_NO_CURRENT_RECORD);

    const std::uint32_t big = 0x80000001u;  // negative as a signed 32-bit value
    Add(rs, big, 1);
    Add(rs, 3, 1);
    Add(rs, 1, 2);
    Add(rs, 2, 0);
    Add(rs, 1, 1);
    using Keys = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    Keys ascending = {{1, 1}, {1, 2}, {2, 0}, {3, 1}, {big, 1}};
    EXPECT_EQ(Walk(rs, true), ascending);
    Keys descending(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(Walk(rs, false), descending);

    // At either end the move away from the rows throws; the move back returns.
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.GetEOF());
    EXPECT_FALSE(rs.GetBOF());
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), DAOERR_NO_CURRENT_RECORD);
    rs.MovePrevious();
    EXPECT_EQ(rs.GetField(0).GetValue().GetLong(), big);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.GetBOF());
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), DAOERR_NO_CURRENT_RECORD);
    rs.MoveNext();
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 1u);

    EXPECT_EQ(RawQuery(file, "SELECT cid FROM Item ORDER BY cid DESC LIMIT 1"), "2147483649");
}

TEST_F(DaoLayerTest, SeekFindsWholeKeysAndTheFirstRowOfAClass)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 5, 9);
    Add(rs, 5, 4);
    Add(rs, 7, 1);

    rs.Seek("=", 2, 5, 9);
    ASSERT_FALSE(rs.GetNoMatch());
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 9u);

    rs.Seek(">=", 2, 5, 0);
    ASSERT_FALSE(rs.GetNoMatch());
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 4u);

    rs.Seek(">=", 2, 6, 0);  // no row of class 6: the next class's first row
    ASSERT_FALSE(rs.GetNoMatch());
    EXPECT_EQ(rs.GetField(0).GetValue().GetLong(), 7u);

    rs.Seek("<", 2, 7, 1);
    ASSERT_FALSE(rs.GetNoMatch());
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 9u);

    rs.Seek("=", 2, 5, 5);
    EXPECT_TRUE(rs.GetNoMatch());
    EXPECT_FALSE(rs.GetBOF());
    EXPECT_FALSE(rs.GetEOF());
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), DAOERR_NO_CURRENT_RECORD);
    DAORSETBINDING bind = {1, dbBindI4, 0, 4};
    std::uint32_t iid = 0;
    EXPECT_EQ(rs.GetRowsEx(&iid, 4, &bind, 1, nullptr, 0, 1), 0);
    rs.Seek(">=", 2, 8, 0);
    EXPECT_TRUE(rs.GetNoMatch());

    EXPECT_EQ(ErrorOf([&] { rs.Seek("=", 1, 5); }), DAOERR_INVALID_ARGUMENT);
    EXPECT_EQ(ErrorOf([&] { rs.SetIndex("Other"); }), DAOERR_ITEM_NOT_FOUND);
    rs.SetIndex("Primary");
}

TEST_F(DaoLayerTest, RowsTravelAsBytesIntoBoundRecords)
{
    using Row = ItemRow;
    const DAORSETBINDING* bindings = kItemBindings;
    CdbRecordset rs = db.OpenRecordset("Item");
    // Seven bytes fill the column, whatever characters they make: "é" twice
    // in UTF-8, a byte that is no UTF-8 at all, and two more.
    const char name[] = "\xC3\xA9\xC3\xA9\xE9zz";
    Add(rs, 1, 1, name, 0xFFFFFFFFu);
    Add(rs, 1, 2, "", 7);
    EXPECT_EQ(ErrorOf([&] { Add(rs, 1, 3, "eightchr"); }), DAOERR_FIELD_TOO_SMALL);
    rs.CancelUpdate();

    rs.Seek("=", 2, 1, 1);
    Row row = {};
    ASSERT_EQ(rs.GetRowsEx(&row, sizeof row, bindings, 4, nullptr, 0, 1), 1);
    EXPECT_EQ(row.cid, 1u);
    EXPECT_EQ(row.iid, 1u);
    EXPECT_STREQ(row.szName, name);
    EXPECT_EQ(row.dwFlags, 0xFFFFFFFFu);

    // The empty text is stored as no value, which leaves the field alone.
    rs.Seek("=", 2, 1, 2);
    std::memset(&row, 0, sizeof row);
    std::strcpy(row.szName, "keep");
    ASSERT_EQ(rs.GetRowsEx(&row, sizeof row, bindings, 4, nullptr, 0, 1), 1);
    EXPECT_STREQ(row.szName, "keep");
    EXPECT_EQ(RawQuery(file, "SELECT typeof(szName) FROM Item WHERE iid=2"), "null");
    EXPECT_EQ(RawQuery(file, "SELECT length(CAST(szName AS BLOB)) FROM Item WHERE iid=1"), "7");

    const DAORSETBINDING tooFar = {3, dbBindI4, sizeof row - 2, 4};
    EXPECT_EQ(ErrorOf([&] { rs.GetRowsEx(&row, sizeof row, &tooFar, 1, nullptr, 0, 1); }), DAOERR_INVALID_ARGUMENT);
}

// A row buffer sets the bound columns of an edit at once, each as SetValue
// would set it, and an edit never takes a value from the edit before it.
TEST_F(DaoLayerTest, AnEditTakesItsBoundColumnsFromARowBuffer)
{
    using Row = ItemRow;
    const DAORSETBINDING* bindings = kItemBindings;
    CdbRecordset rs = db.OpenRecordset("Item");
    Row row = {1, 1, "abc", 5};
    rs.AddNew();
    rs.SetFieldsFrom(&row, sizeof row, bindings, 4);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT szName || ':' || dwFlags FROM Item WHERE iid=1"), "abc:5");

    // The keys alone: the name and flags of the add before are not taken
    // over. An empty text is no value.
    row = {1, 2, "", 0};
    rs.AddNew();
    rs.SetFieldsFrom(&row, sizeof row, bindings, 2);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT typeof(szName) || ':' || typeof(dwFlags) FROM Item WHERE iid=2"), "null:null");
    row = {1, 3, "", 9};
    rs.AddNew();
    rs.SetFieldsFrom(&row, sizeof row, bindings, 4);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT typeof(szName) || ':' || dwFlags FROM Item WHERE iid=3"), "null:9");

    // An edit of a row sets only the columns bound.
    rs.Seek("=", 2, 1, 1);
    rs.Edit();
    row.dwFlags = 6;
    rs.SetFieldsFrom(&row, sizeof row, &bindings[3], 1);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT szName || ':' || dwFlags FROM Item WHERE iid=1"), "abc:6");

    // The checks of SetValue, and a binding outside the buffer.
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldsFrom(&row, sizeof row, bindings, 4); }), DAOERR_UPDATE_WITHOUT_EDIT);
    rs.AddNew();
    std::strcpy(row.szName, "eightchr");
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldsFrom(&row, sizeof row, bindings, 4); }), DAOERR_FIELD_TOO_SMALL);
    const DAORSETBINDING textIntoLong = {0, dbBindLPSTRING, offsetof(Row, szName), 16};
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldsFrom(&row, sizeof row, &textIntoLong, 1); }), DAOERR_TYPE_CONVERSION);
    const DAORSETBINDING longIntoText = {2, dbBindI4, offsetof(Row, dwFlags), 4};
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldsFrom(&row, sizeof row, &longIntoText, 1); }), DAOERR_TYPE_CONVERSION);
    const DAORSETBINDING tooFar = {3, dbBindI4, sizeof row - 2, 4};
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldsFrom(&row, sizeof row, &tooFar, 1); }), DAOERR_INVALID_ARGUMENT);
    rs.CancelUpdate();
}

TEST_F(DaoLayerTest, RowsOfOneFirstKeyAreReadInOneStatementInKeyOrder)
{
    struct Row {
        std::uint32_t iid;
        char szName[8];
    };
    const DAORSETBINDING bindings[] = {
        {1, dbBindI4, offsetof(Row, iid), 4},
        {2, dbBindLPSTRING, offsetof(Row, szName), 8},
    };
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 2, 9, "nine");
    Add(rs, 1, 5, "other");
    Add(rs, 2, 3, "three");
    Add(rs, 2, 4, "");
    Add(rs, 3, 1, "after");
    rs.Seek("=", 2, 1, 5);

    std::vector<std::pair<std::uint32_t, std::string>> read;
    Row row = {};
    auto take = [&] {
        read.push_back({row.iid, row.szName});
        std::memset(&row, 0, sizeof row);
        return true;
    };
    EXPECT_EQ(rs.GetRowsOf(2, &row, sizeof row, bindings, 2, take), 3);
    // A row without a name leaves the field as the caller left it.
    EXPECT_EQ(read, (std::vector<std::pair<std::uint32_t, std::string>>{{3, "three"}, {4, ""}, {9, "nine"}}));
    // The cursor stays where it was.
    ASSERT_EQ(rs.GetRowsEx(&row, sizeof row, bindings, 2, nullptr, 0, 1), 1);
    EXPECT_EQ(row.iid, 5u);

    read.clear();
    EXPECT_EQ(rs.GetRowsOf(2, &row, sizeof row, bindings, 2,
                  [&] {
                      read.push_back({row.iid, row.szName});
                      return false;
                  }),
        1);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(rs.GetRowsOf(7, &row, sizeof row, bindings, 2, take), 0);
    const DAORSETBINDING wrongType = {2, dbBindI4, 0, 4};
    EXPECT_EQ(ErrorOf([&] { rs.GetRowsOf(2, &row, sizeof row, &wrongType, 1, take); }), DAOERR_INVALID_ARGUMENT);
}

TEST_F(DaoLayerTest, AnAddFromARowBufferStoresWhatTheThreeStepAddStores)
{
    // The same rows, each added by AddNew, SetFieldsFrom, AppendChunk (when
    // a long text is given) and Update into iid n and by AddFrom into iid
    // n + 10: every column reads back the same (an empty text as NULL, the
    // binding list shortened to the keys).
    struct Case {
        ItemRow row;
        int bound;
        const char* memo;  // null: the Memo column is not set
    };
    const Case cases[] = {{{1, 1, "abc", 5}, 4, nullptr}, {{1, 2, "", 0}, 4, ""}, {{1, 3, "seven", 9}, 2, nullptr},
        {{1, 4, "x", 7}, 3, "a long text\nof two lines"}, {{1, 5, "", 3}, 2, "only the text"}};
    CdbRecordset rs = db.OpenRecordset("Item");
    for (const Case& c : cases) {
        ItemRow row = c.row;
        rs.AddNew();
        rs.SetFieldsFrom(&row, sizeof row, kItemBindings, c.bound);
        if (c.memo)
            rs.GetField(4).AppendChunk(c.memo);
        rs.Update();
        row.iid += 10;
        if (c.memo)
            rs.AddFrom(&row, sizeof row, kItemBindings, c.bound, 4, c.memo);
        else
            rs.AddFrom(&row, sizeof row, kItemBindings, c.bound);
        // The added row is the current one, and the one written last.
        EXPECT_EQ(rs.GetBookmark().key[1], row.iid);
        EXPECT_EQ(rs.GetLastModified().key[1], row.iid);
        EXPECT_EQ(rs.GetField(0).GetValue().GetLong(), 1u);
    }
    const char* column = "quote(szName) || ':' || quote(dwFlags) || ':' || quote(Text)";
    for (const Case& c : cases) {
        const std::string where = " FROM Item WHERE iid=";
        EXPECT_EQ(RawQuery(file, std::string("SELECT ") + column + where + std::to_string(c.row.iid + 10)),
            RawQuery(file, std::string("SELECT ") + column + where + std::to_string(c.row.iid)))
            << "iid " << c.row.iid;
    }
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "10");

    // The refusals of the three steps: a key taken, a text too long for its
    // column, a text bound to a number; none leaves a row, and the next add
    // with the same bindings goes through.
    ItemRow taken = {1, 11, "again", 1};
    EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&taken, sizeof taken, kItemBindings, 4); }), DAOERR_DUPLICATE_KEY);
    ItemRow tooLong = {1, 30, "eightchr", 1};
    EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&tooLong, sizeof tooLong, kItemBindings, 4); }), DAOERR_FIELD_TOO_SMALL);
    const DAORSETBINDING textIntoLong[] = {{0, dbBindLPSTRING, offsetof(ItemRow, szName), 16}};
    EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&tooLong, sizeof tooLong, textIntoLong, 1); }), DAOERR_TYPE_CONVERSION);
    // A long text only into a Memo column, and not into one bound already.
    EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&tooLong, sizeof tooLong, kItemBindings, 4, 2, "x"); }), DAOERR_NOT_SUPPORTED);
    const DAORSETBINDING memoBound[] = {{4, dbBindLPSTRING, offsetof(ItemRow, szName), 16}};
    EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&tooLong, sizeof tooLong, memoBound, 1, 4, "x"); }), DAOERR_INVALID_ARGUMENT);
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "10");
    ItemRow next = {1, 31, "ok", 2};
    rs.AddFrom(&next, sizeof next, kItemBindings, 4);
    EXPECT_EQ(RawQuery(file, "SELECT szName || ':' || dwFlags FROM Item WHERE iid=31"), "ok:2");
}

TEST_F(DaoLayerTest, UpdateWritesOnlyTheColumnsSetAndRefusesDuplicateKeys)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "one", 10);
    Add(rs, 1, 2, "two", 20);
    EXPECT_EQ(ErrorOf([&] { Add(rs, 1, 1, "dup"); }), DAOERR_DUPLICATE_KEY);
    EXPECT_EQ(rs.GetEditMode(), 2);
    rs.CancelUpdate();
    EXPECT_EQ(rs.GetLastModified().key[1], 2u);

    rs.Seek("=", 2, 1, 1);
    rs.Edit();
    rs.GetField(3).SetValue(11u);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT szName || ':' || dwFlags FROM Item WHERE iid=1"), "one:11");
    EXPECT_EQ(rs.GetEditMode(), 0);

    // A move ends an edit without writing.
    rs.Edit();
    rs.GetField(2).SetValue("lost");
    rs.MoveNext();
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), DAOERR_UPDATE_WITHOUT_EDIT);
    EXPECT_EQ(RawQuery(file, "SELECT szName FROM Item WHERE iid=1"), "one");

    EXPECT_EQ(ErrorOf([&] { rs.GetField(2).SetValue("x"); }), DAOERR_UPDATE_WITHOUT_EDIT);
    rs.Edit();
    EXPECT_EQ(ErrorOf([&] { rs.GetField(2).SetValue(5u); }), DAOERR_TYPE_CONVERSION);
    EXPECT_EQ(ErrorOf([&] { rs.GetField(0).SetValue("x"); }), DAOERR_TYPE_CONVERSION);
    EXPECT_EQ(ErrorOf([&] { rs.GetField(2).AppendChunk("x"); }), DAOERR_NOT_SUPPORTED);
    rs.CancelUpdate();
}

// Key columns set during an edit: to the values the row has, the row is
// written in place; to new ones, the row moves to its new key, which must
// be free.
TEST_F(DaoLayerTest, AnEditWritesKeyColumnsOnlyWhenTheyChange)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "one");
    Add(rs, 1, 2, "two");

    rs.EditKey(2, 1, 2);
    rs.GetField(0).SetValue(1u);
    rs.GetField(1).SetValue(2u);
    rs.GetField(2).SetValue("TWO");
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(iid || szName) FROM Item"), "1one,2TWO");

    rs.Seek("=", 2, 1, 2);
    rs.Edit();
    rs.GetField(1).SetValue(5u);
    rs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(iid || szName) FROM Item"), "1one,5TWO");
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 5u);

    rs.Seek("=", 2, 1, 5);
    rs.Edit();
    rs.GetField(1).SetValue(1u);
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), DAOERR_DUPLICATE_KEY);
    rs.CancelUpdate();

    // Only the key set, to what it is: the row must still be there.
    rs.EditKey(2, 1, 9);
    rs.GetField(0).SetValue(1u);
    rs.GetField(1).SetValue(9u);
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), DAOERR_RECORD_DELETED);
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(iid || szName) FROM Item"), "1one,5TWO");
}

TEST_F(DaoLayerTest, DeletingLeavesTheCursorBetweenItsNeighbours)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1);
    Add(rs, 1, 2);
    Add(rs, 1, 3);
    rs.Seek("=", 2, 1, 2);
    rs.Delete();
    DAORSETBINDING bind = {1, dbBindI4, 0, 4};
    std::uint32_t iid = 0;
    EXPECT_EQ(rs.GetRowsEx(&iid, 4, &bind, 1, nullptr, 0, 1), 0);
    EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), DAOERR_RECORD_DELETED);
    rs.MovePrevious();
    rs.MoveNext();
    EXPECT_EQ(rs.GetField(1).GetValue().GetLong(), 3u);

    // The last row: the table is empty, both ends at once.
    rs.Delete();
    rs.MoveFirst();
    rs.Delete();
    rs.MovePrevious();
    EXPECT_TRUE(rs.GetBOF());
    EXPECT_TRUE(rs.GetEOF());
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "0");
}

TEST_F(DaoLayerTest, LongTextIsReadInByteRangesAndWrittenByAppending)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1);
    rs.Seek("=", 2, 1, 1);
    EXPECT_EQ(rs.GetField(4).FieldSize(), 0);
    EXPECT_EQ(rs.GetField(4).GetChunk(0, 10), "");
    std::int64_t none = -1;
    EXPECT_EQ(rs.GetField(4).GetHead(10, none), "");
    EXPECT_EQ(none, 0);

    // "ä" and "€" are 2 and 3 bytes: ranges are counted in bytes and may
    // split a character, and the pieces join to the same bytes.
    const std::string text = "a\xC3\xA4"
                             "b\xE2\x82\xAC"
                             "c\n";
    rs.Edit();
    rs.GetField(4).AppendChunk("old text that the first append replaces");
    rs.Update();
    rs.Edit();
    rs.GetField(4).AppendChunk(text.substr(0, 4));
    rs.GetField(4).AppendChunk(text.substr(4));
    rs.Update();
    EXPECT_EQ(rs.GetField(4).FieldSize(), 9);
    EXPECT_EQ(rs.GetField(4).GetChunk(0, 2), "a\xC3");
    EXPECT_EQ(rs.GetField(4).GetChunk(2, 3), "\xA4"
                                             "b\xE2");
    EXPECT_EQ(rs.GetField(4).GetChunk(5, 100), "\x82\xAC"
                                               "c\n");
    EXPECT_EQ(rs.GetField(4).GetChunk(9, 5), "");
    std::int64_t size = -1;
    EXPECT_EQ(rs.GetField(4).GetHead(2, size), "a\xC3");
    EXPECT_EQ(size, 9);
    EXPECT_EQ(rs.GetField(4).GetHead(100, size), text);
    std::string joined;
    for (int at = 0; at < 9; at += 3)
        joined += rs.GetField(4).GetChunk(at, 3);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(RawQuery(file, "SELECT length(CAST(Text AS BLOB)) FROM Item"), "9");

    // Writing other columns leaves the text alone.
    rs.Edit();
    rs.GetField(3).SetValue(1u);
    rs.Update();
    EXPECT_EQ(rs.GetField(4).GetChunk(0, 100), text);
}

TEST_F(DaoLayerTest, LongValuesOfOneFirstKeyAreReadInOneStatementInKeyOrder)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    const std::string zero("one\0two\n", 8);
    auto addText = [&](std::uint32_t cid, std::uint32_t iid, const std::string& text) {
        Add(rs, cid, iid);
        rs.Seek("=", 2, cid, iid);
        rs.Edit();
        rs.GetField(4).AppendChunk(text);
        rs.Update();
    };
    addText(2, 9, "nine\n");
    addText(1, 5, "other");
    addText(2, 3, zero);
    Add(rs, 2, 4);  // no text: no bytes
    addText(3, 1, "after");
    rs.Seek("=", 2, 1, 5);

    std::vector<std::pair<std::uint32_t, std::string>> read;
    auto take = [&](std::uint32_t iid, std::string& text) {
        read.push_back({iid, std::move(text)});
        return true;
    };
    EXPECT_EQ(rs.GetLongValuesOf(2, 4, take), 3);
    EXPECT_EQ(read, (std::vector<std::pair<std::uint32_t, std::string>>{{3, zero}, {4, ""}, {9, "nine\n"}}));
    // The cursor stays where it was.
    EXPECT_EQ(rs.GetField(4).GetChunk(0, 100), "other");

    read.clear();
    EXPECT_EQ(
        rs.GetLongValuesOf(2, 4, [&](std::uint32_t iid, std::string& text) { return take(iid, text) && false; }), 1);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(rs.GetLongValuesOf(7, 4, take), 0);
    EXPECT_EQ(ErrorOf([&] { rs.GetLongValuesOf(2, 2, take); }), DAOERR_NOT_SUPPORTED);
}

TEST_F(DaoLayerTest, TransactionsRollBackAndNest)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    db.BeginTrans();
    Add(rs, 1, 1);
    db.BeginTrans();
    Add(rs, 1, 2);
    db.Rollback();
    Add(rs, 1, 3);
    db.CommitTrans();
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(iid) FROM Item"), "1,3");

    db.BeginTrans();
    Add(rs, 2, 1);
    db.Rollback();
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item WHERE cid=2"), "0");
    EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }), DAOERR_NO_TRANSACTION);
    EXPECT_EQ(ErrorOf([&] { db.Rollback(); }), DAOERR_NO_TRANSACTION);
}

// A read snapshot sees one state while another handle commits; a write of
// its own handle, or a transaction, ends it first and is committed at once.
TEST_F(DaoLayerTest, AReadSnapshotSeesOneStateAndEndsBeforeAWrite)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "one");
    CdbDBEngine otherEngine;
    CdbDatabase other = otherEngine.GetWorkspace(0).OpenDatabase(file.c_str());
    CdbRecordset theirs = other.OpenRecordset("Item");

    db.BeginRead();
    rs.Seek("=", 2, 1, 1);
    Add(theirs, 1, 2, "two");  // others' writes go on
    rs.MoveNext();
    EXPECT_TRUE(rs.GetEOF());
    db.EndRead();
    rs.Seek("=", 2, 1, 1);
    rs.MoveNext();
    EXPECT_FALSE(rs.GetEOF());

    db.BeginRead();
    rs.MoveFirst();
    Add(rs, 1, 3, "three");
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "3");
    db.BeginRead();
    db.BeginTrans();
    Add(rs, 1, 4, "four");
    db.CommitTrans();
    db.EndRead();
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "4");
}

// A row locked inside a snapshot is read as the file holds it under the
// lock: the snapshot moves on to the state after another handle's commit,
// and goes on from there for the reads after the lock.
TEST_F(DaoLayerTest, ARowLockedInsideASnapshotIsReadAsTheFileHoldsItThen)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "one", 10);
    Add(rs, 1, 2, "two", 20);
    CdbDBEngine otherEngine;
    CdbDatabase other = otherEngine.GetWorkspace(0).OpenDatabase(file.c_str());
    CdbRecordset theirs = other.OpenRecordset("Item");
    const auto flagsOf = [](CdbRecordset& at) { return at.GetField(3).GetValue().GetLong(); };

    db.BeginRead();
    ASSERT_TRUE(rs.SeekEdit(2, 1, 1));  // the first lock of the snapshot
    EXPECT_EQ(flagsOf(rs), 10u);
    rs.CancelUpdate();
    ASSERT_TRUE(theirs.SeekEdit(2, 1, 2));
    theirs.GetField(3).SetValue(21u);
    theirs.Update();
    ASSERT_TRUE(rs.SeekEdit(2, 1, 2));
    EXPECT_EQ(flagsOf(rs), 21u);
    rs.CancelUpdate();
    // Reads without a lock stay in the state of the last lock.
    Add(theirs, 1, 3, "three", 30);
    EXPECT_EQ(Walk(rs, true).size(), 2u);
    // A lock with no commit since leaves the state as it is; one after a
    // commit moves it on.
    ASSERT_TRUE(rs.SeekEdit(2, 1, 1));
    rs.CancelUpdate();
    EXPECT_EQ(Walk(rs, true).size(), 3u);
    ASSERT_TRUE(rs.SeekEdit(2, 1, 2));
    rs.CancelUpdate();
    EXPECT_EQ(Walk(rs, true).size(), 3u);
    db.EndRead();
}

// Moves inside a snapshot or a transaction go on from one running query:
// they still meet every row once, the handle's own writes and rollbacks, and
// a second recordset walking the same table.
TEST_F(DaoLayerTest, MovesInsideASnapshotOrATransactionMeetEveryRowAndTheHandlesWrites)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    for (std::uint32_t iid = 1; iid <= 4; ++iid)
        Add(rs, 1, iid);
    using Keys = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    const Keys four = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};

    db.BeginRead();
    CdbRecordset second = db.OpenRecordset("Item");
    rs.MoveFirst();
    second.MoveFirst();
    Keys mine, theirs;
    while (!rs.GetEOF() || !second.GetEOF()) {
        for (CdbRecordset* walker : {&rs, &second}) {
            if (walker->GetEOF())
                continue;
            (walker == &rs ? mine : theirs)
                .emplace_back(walker->GetField(0).GetValue().GetLong(), walker->GetField(1).GetValue().GetLong());
            walker->MoveNext();
        }
    }
    EXPECT_EQ(mine, four);
    EXPECT_EQ(theirs, four);
    EXPECT_EQ(Walk(rs, true), four);
    db.EndRead();

    db.BeginTrans();
    rs.MoveFirst();
    rs.MoveNext();
    Add(second, 1, 9);  // a row ahead of the walk, added by the handle
    db.BeginTrans();
    Add(second, 1, 5);
    db.Rollback();
    Keys rest;
    while (!rs.GetEOF()) {
        rest.emplace_back(rs.GetField(0).GetValue().GetLong(), rs.GetField(1).GetValue().GetLong());
        rs.MoveNext();
    }
    db.CommitTrans();
    EXPECT_EQ(rest, (Keys{{1, 2}, {1, 3}, {1, 4}, {1, 9}}));
}

// An edit by key writes the row without reading it first; the write finds a
// missing row, and a row that another handle holds.
TEST_F(DaoLayerTest, AnEditByKeyWritesTheRowItNamesOrFails)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "one");
    Add(rs, 1, 2, "two");
    rs.EditKey(2, 1, 2);
    rs.GetField(2).SetValue("TWO");
    rs.Update();
    EXPECT_EQ(rs.GetField(2).GetValue().GetText(), "TWO");
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(szName) FROM Item"), "one,TWO");

    rs.EditKey(2, 1, 7);
    rs.GetField(2).SetValue("seven");
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), DAOERR_RECORD_DELETED);
    EXPECT_EQ(rs.GetEditMode(), 0);
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), DAOERR_NO_CURRENT_RECORD);
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "2");
    EXPECT_EQ(ErrorOf([&] { rs.EditKey(1, 1); }), DAOERR_INVALID_ARGUMENT);

    CdbDBEngine otherEngine;
    CdbDatabase other = otherEngine.GetWorkspace(0).OpenDatabase(file.c_str());
    CdbRecordset theirs = other.OpenRecordset("Item");
    theirs.Seek("=", 2, 1, 1);
    theirs.Edit();
    rs.EditKey(2, 1, 1);
    rs.GetField(2).SetValue("ONE");
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(RawQuery(file, "SELECT szName FROM Item WHERE iid=1"), "one");
}

TEST_F(DaoLayerTest, TwoHandlesOfOneProcessConflictOverARowLock)
{
    CdbRecordset mine = db.OpenRecordset("Item");
    Add(mine, 1, 1, "one");
    Add(mine, 1, 2, "two");
    OtherHandle other(file);
    CdbRecordset& theirs = other.rs;

    mine.Seek("=", 2, 1, 1);
    mine.Edit();
    theirs.Seek("=", 2, 1, 1);
    EXPECT_EQ(ErrorOf([&] { theirs.Edit(); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(ErrorOf([&] { theirs.Delete(); }), DAOERR_RECORD_LOCKED);
    // A second recordset of the same handle conflicts as well.
    CdbRecordset second = db.OpenRecordset("Item");
    second.Seek("=", 2, 1, 1);
    EXPECT_EQ(ErrorOf([&] { second.Edit(); }), DAOERR_RECORD_LOCKED);

    // The lock is no transaction: other rows are written and committed,
    // by the layer and by SQLite itself, while it is held.
    theirs.Seek("=", 2, 1, 2);
    theirs.Edit();
    theirs.GetField(2).SetValue("TWO");
    theirs.Update();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 2000);
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE Item SET dwFlags=9 WHERE iid=2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    mine.GetField(2).SetValue("ONE");
    mine.Update();
    theirs.Seek("=", 2, 1, 1);
    theirs.Edit();
    EXPECT_EQ(theirs.GetField(2).GetValue().GetText(), "ONE");
    EXPECT_EQ(ErrorOf([&] { mine.Edit(); }), DAOERR_RECORD_LOCKED);

    // Closing a handle releases its locks.
    other.db.Close();
    EXPECT_EQ(ErrorOf([&] { theirs.MoveFirst(); }), DAOERR_OBJECT_CLOSED);
    mine.Seek("=", 2, 1, 1);
    mine.Edit();
    mine.CancelUpdate();
}

// The key of a row that a transaction is about to add (LockKey) is held for
// the handle, not in the lock file, until the transaction ends: a key that
// another holds fails it at once, an edit that outlives the commit holds the
// key's lock afterwards (and a commit whose kept key another holds then is
// refused, the transaction going on), one ended by the row's insert leaves
// nothing locked. The stray lock stands for
// a handle that kept one on a key whose row went.
TEST_F(DaoLayerTest, AKeyLockedForANewRowIsHeldForTheHandleThroughItsTransaction)
{
    CdbRecordset mine = db.OpenRecordset("Item");
    Add(mine, 1, 1, "one");
    OtherHandle other(file);
    CdbLockFile stray;
    ASSERT_TRUE(stray.Open(file, false));
    auto byte = [](std::uint32_t iid) { return CdbLockFile::RowOffset("Item", 1, iid); };

    db.BeginTrans();
    ASSERT_TRUE(stray.TryLock(byte(5)));
    EXPECT_EQ(ErrorOf([&] { mine.LockKey(2, 1, 5); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(mine.GetEditMode(), 0);
    stray.Unlock(byte(5));

    // Kept past the commit: locked in the file then.
    mine.LockKey(2, 1, 5);
    EXPECT_EQ(mine.GetEditMode(), 1);
    db.CommitTrans();
    EXPECT_FALSE(stray.TryLock(byte(5)));
    mine.CancelUpdate();
    EXPECT_TRUE(stray.TryLock(byte(5)));
    stray.Unlock(byte(5));

    // Another takes the kept key before the commit: the commit is refused
    // and the transaction stays open until the key is free.
    db.BeginTrans();
    mine.LockKey(2, 1, 6);
    ASSERT_TRUE(stray.TryLock(byte(6)));
    EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }), DAOERR_RECORD_LOCKED);
    EXPECT_TRUE(mine.InTransaction());
    stray.Unlock(byte(6));
    db.CommitTrans();
    EXPECT_FALSE(mine.InTransaction());
    EXPECT_FALSE(stray.TryLock(byte(6)));
    mine.CancelUpdate();

    // Ended by the insert: the row is there, its key free for others once
    // the transaction ends, and another handle reads and locks it.
    db.BeginTrans();
    mine.LockKey(2, 1, 7);
    ItemRow row = {1, 7, "seven", 7};
    mine.AddFrom(&row, sizeof row, kItemBindings, 4);
    EXPECT_EQ(mine.GetEditMode(), 0);
    db.CommitTrans();
    ASSERT_TRUE(other.rs.SeekEdit(2, 1, 7));
    EXPECT_EQ(other.rs.GetField(2).GetValue().GetText(), "seven");
    EXPECT_EQ(ErrorOf([&] { mine.LockKey(2, 1, 7); }), DAOERR_RECORD_LOCKED);
    other.rs.CancelUpdate();

    // Kept past a rollback: the key stays locked for the edit.
    db.BeginTrans();
    mine.LockKey(2, 1, 8);
    db.Rollback();
    EXPECT_FALSE(stray.TryLock(byte(8)));
    mine.CancelUpdate();
    EXPECT_TRUE(stray.TryLock(byte(8)));
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(iid) FROM Item"), "1,7");
}

// Rows added one after another through one binding list, by two recordsets
// of the table in turn, with values that repeat and change, texts that go
// empty and come back, and failed adds between them (a key taken, a text
// too long): every row holds the values of its own buffer.
TEST_F(DaoLayerTest, RowsAddedInARunHoldTheValuesOfTheirOwnBuffers)
{
    CdbRecordset first = db.OpenRecordset("Item");
    CdbRecordset second = db.OpenRecordset("Item");
    struct Step {
        int recordset;
        ItemRow row;
        int error;
    };
    const Step steps[] = {
        {0, {1, 1, "a", 5}, 0},
        {0, {1, 2, "a", 5}, 0},
        {1, {1, 3, "", 6}, 0},
        {0, {1, 4, "", 5}, 0},
        {1, {1, 5, "b", 6}, 0},
        {0, {1, 4, "dup", 9}, DAOERR_DUPLICATE_KEY},
        {0, {1, 6, "", 9}, 0},
        {1, {1, 7, "eightchr", 6}, DAOERR_FIELD_TOO_SMALL},
        {1, {1, 8, "", 6}, 0},
        {1, {1, 9, "c", 6}, 0},
        {0, {2, 1, "c", 9}, 0},
    };
    db.BeginTrans();
    std::string expected;
    for (const Step& step : steps) {
        CdbRecordset& rs = step.recordset == 0 ? first : second;
        ItemRow row = step.row;
        EXPECT_EQ(ErrorOf([&] { rs.AddFrom(&row, sizeof row, kItemBindings, 4); }), step.error)
            << row.cid << "/" << row.iid;
        // The buffer is the caller's again at once.
        std::memset(&row, 0x7F, sizeof row);
        if (step.error == 0) {
            expected += (expected.empty() ? "" : " ") + std::to_string(step.row.cid) + "/" +
                        std::to_string(step.row.iid) + ":" + (step.row.szName[0] ? step.row.szName : "NULL") + ":" +
                        std::to_string(step.row.dwFlags);
        }
    }
    db.CommitTrans();
    EXPECT_EQ(
        RawQuery(file, "SELECT group_concat(cid || '/' || iid || ':' || ifnull(szName, 'NULL') || ':' || dwFlags, ' ') "
                       "FROM (SELECT * FROM Item ORDER BY cid, iid)"),
        expected);
}

// A row deleted by another handle between the seek and the edit: the edit
// fails and leaves no lock behind, so that the row added again under the
// same key is free to edit.
TEST_F(DaoLayerTest, AnEditOfARowDeletedSinceTheSeekFailsAndKeepsNoLock)
{
    CdbRecordset mine = db.OpenRecordset("Item");
    Add(mine, 1, 1, "one");
    CdbDBEngine otherEngine;
    CdbDatabase other = otherEngine.GetWorkspace(0).OpenDatabase(file.c_str());
    CdbRecordset theirs = other.OpenRecordset("Item");

    mine.Seek("=", 2, 1, 1);
    theirs.Seek("=", 2, 1, 1);
    theirs.Delete();
    EXPECT_EQ(ErrorOf([&] { mine.Edit(); }), DAOERR_RECORD_DELETED);
    EXPECT_EQ(mine.GetEditMode(), 0);

    Add(theirs, 1, 1, "again");
    theirs.Seek("=", 2, 1, 1);
    theirs.Edit();
    theirs.GetField(2).SetValue("AGAIN");
    theirs.Update();
    EXPECT_EQ(RawQuery(file, "SELECT szName FROM Item"), "AGAIN");
}

// An edit started by its key takes the lock and reads the row once; a
// key without a row, or a row another handle holds, leaves no lock.
TEST_F(DaoLayerTest, ASeekEditLocksTheRowByItsKeyAndReadsItOnce)
{
    CdbRecordset mine = db.OpenRecordset("Item");
    Add(mine, 1, 1, "one");
    Add(mine, 1, 2, "two");
    OtherHandle other(file);
    CdbRecordset& theirs = other.rs;
    DAORSETBINDING bind = {2, dbBindLPSTRING, 0, 8};
    char name[8] = "";

    ASSERT_TRUE(mine.SeekEdit(2, 1, 2));
    EXPECT_FALSE(mine.GetNoMatch());
    EXPECT_EQ(mine.GetEditMode(), 1);
    ASSERT_EQ(mine.GetRowsEx(name, sizeof name, &bind, 1, nullptr, 0, 1), 1);
    EXPECT_STREQ(name, "two");
    theirs.Seek("=", 2, 1, 2);
    EXPECT_EQ(ErrorOf([&] { theirs.Edit(); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(ErrorOf([&] { theirs.SeekEdit(2, 1, 2); }), DAOERR_RECORD_LOCKED);
    EXPECT_EQ(theirs.GetEditMode(), 0);
    mine.GetField(2).SetValue("TWO");
    mine.Update();
    EXPECT_EQ(RawQuery(file, "SELECT szName FROM Item WHERE iid=2"), "TWO");

    // No row under the key: no current row and no lock on the key.
    EXPECT_FALSE(mine.SeekEdit(2, 1, 7));
    EXPECT_TRUE(mine.GetNoMatch());
    EXPECT_EQ(mine.GetEditMode(), 0);
    EXPECT_EQ(mine.GetRowsEx(name, sizeof name, &bind, 1, nullptr, 0, 1), 0);
    Add(theirs, 1, 7, "seven");
    ASSERT_TRUE(theirs.SeekEdit(2, 1, 7));
    theirs.CancelUpdate();

    // A wrong key length is refused.
    EXPECT_EQ(ErrorOf([&] { mine.SeekEdit(1, 1); }), DAOERR_INVALID_ARGUMENT);
}

TEST_F(DaoLayerTest, AReadAfterALockOrAWriteSeesTheRowAsItIsThen)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "first");
    DAORSETBINDING bind = {2, dbBindLPSTRING, 0, 8};
    char name[8] = "";
    auto rename = [](CdbDatabase& on, const char* to) {
        CdbRecordset other = on.OpenRecordset("Item");
        other.Seek("=", 2, 1, 1);
        other.Edit();
        other.GetField(2).SetValue(to);
        other.Update();
    };

    // Written by another handle between the seek and the lock: the row read
    // under the lock is the written one.
    CdbDBEngine otherEngine;
    CdbDatabase other = otherEngine.GetWorkspace(0).OpenDatabase(file.c_str());
    rs.Seek("=", 2, 1, 1);
    rename(other, "second");
    rs.Edit();
    ASSERT_EQ(rs.GetRowsEx(name, sizeof name, &bind, 1, nullptr, 0, 1), 1);
    EXPECT_STREQ(name, "second");
    rs.CancelUpdate();

    // Written through the same handle between the seek and the read.
    rs.Seek("=", 2, 1, 1);
    rename(db, "third");
    ASSERT_EQ(rs.GetRowsEx(name, sizeof name, &bind, 1, nullptr, 0, 1), 1);
    EXPECT_STREQ(name, "third");
    EXPECT_EQ(rs.GetField(2).GetValue().GetText(), "third");
}

TEST_F(DaoLayerTest, DeleteRefusesAnOpenDatabaseAndRemovesEverySideFile)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1);
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"repo.db", "repo.db-shm", "repo.db-wal", "repo.db.locks"}));
    CdbWorkspace& ws = engine.GetWorkspace(0);
    EXPECT_EQ(ErrorOf([&] { ws.DeleteDatabase(file.c_str()); }), DAOERR_FILE_IN_USE);
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "1");

    rs.Close();
    db.Close();
    CdbDatabase exclusive = ws.OpenDatabase(file.c_str(), true);
    EXPECT_EQ(ErrorOf([&] { ws.OpenDatabase(file.c_str()); }), DAOERR_FILE_OPEN_EXCLUSIVELY);
    exclusive.Close();

    ws.DeleteDatabase(file.c_str());
    EXPECT_TRUE(scratch.IsEmpty());
    ws.DeleteDatabase(file.c_str());  // a missing file counts as deleted
}

// What creations and copies that died half-way left beside a database goes:
// a temporary file alone, with its side files, or its side files alone. The
// database and its side files stay, and so does a temporary file that a
// handle has open (a creation going on) or that SQLite holds locked in
// another process (a copy being written).
TEST_F(DaoLayerTest, TheTemporariesOfDeadCreationsGoAndLiveOnesStay)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "kept");
    CdbWorkspace& ws = engine.GetWorkspace(0);
    for (const char* name : {"0a1bc001._$$", "0a1bc002._$$", "0a1bc002._$$-journal", "0a1bc002._$$.locks",
             "0a1bc003._$$-wal", "0a1bc003._$$-shm", "0a1bc004._$$.locks"})
        std::ofstream(scratch.At(name)) << "left";
    std::string creating;
    CdbDatabase made = ws.CreateDatabaseAside(file.c_str(), "", creating);
    const std::string creatingName = creating.substr(creating.rfind('/') + 1);

    // A copy's snapshot in another process, held by SQLite's write lock
    // until the parent lets it go.
    const std::string copying = scratch.At("0a1bc005._$$");
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* raw = nullptr;
        char byte = 0;
        const bool locked =
            sqlite3_open(copying.c_str(), &raw) == SQLITE_OK &&
            sqlite3_exec(raw, "BEGIN EXCLUSIVE; CREATE TABLE t(x);", nullptr, nullptr, nullptr) == SQLITE_OK;
        byte = locked ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) < 0)
            _exit(2);
        _exit(0);
    }
    char locked = 0;
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 1);

    ws.RemoveAbandoned(file.c_str());
    std::vector<std::string> expected = {"repo.db", "repo.db-shm", "repo.db-wal", "repo.db.locks", creatingName,
        creatingName + "-shm", creatingName + "-wal", creatingName + ".locks", "0a1bc005._$$", "0a1bc005._$$-journal"};
    std::vector<std::string> files = scratch.Files();
    std::sort(expected.begin(), expected.end());
    std::sort(files.begin(), files.end());
    // SQLite names the journal of the snapshot as it likes ("-journal" here);
    // whatever it made stays with the live file.
    EXPECT_EQ(files, expected);
    EXPECT_EQ(RawQuery(file, "SELECT szName FROM Item WHERE cid = 1"), "kept");

    // Once both are gone too, only the database is left.
    const char byte = 0;
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    made.Close();
    rs.Close();
    db.Close();
    ws.RemoveAbandoned(file.c_str());
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"repo.db", "repo.db.locks"}));
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

// A file under a database's name that holds no table (empty, or a database
// with an empty schema) is removed with its side files, unless a handle has
// it open; one that holds a table, or is no database, stays as it is.
TEST_F(DaoLayerTest, AFileWithoutTablesGoesUnlessItIsOpenAndOneWithATableStays)
{
    CdbWorkspace& ws = engine.GetWorkspace(0);
    TScratchDir folder("zrvn-dao-remove-empty");
    struct Case {
        const char* name;
        std::string bytes;  // written as they are
        const char* sql;    // then run on the file, when set
        bool removed;
    } cases[] = {
        {"empty.db", "", nullptr, true},
        {"noschema.db", "", "PRAGMA user_version = 7", true},
        {"table.db", "", "CREATE TABLE t(x)", false},
        {"junk.db", std::string(600, 'j'), nullptr, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.At(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        if (c.sql != nullptr) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
            sqlite3_close(raw);
        }
        std::ofstream(path + ".locks") << "";
        const std::string before = ReadText(path);
        EXPECT_EQ(ws.RemoveEmpty(path.c_str()), c.removed) << c.name;
        EXPECT_EQ(access(path.c_str(), F_OK) == 0, !c.removed) << c.name;
        EXPECT_EQ(access((path + ".locks").c_str(), F_OK) == 0, !c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(ReadText(path), before) << c.name;
        }
    }
    EXPECT_FALSE(ws.RemoveEmpty(folder.At("missing.db").c_str()));
    EXPECT_EQ(access(folder.At("missing.db").c_str(), F_OK), -1) << "nothing is made";

    // Open in this process: it stays.
    const std::string open = folder.At("open.db");
    std::ofstream(open) << "";
    CdbDatabase held = ws.OpenDatabase(open.c_str());
    EXPECT_FALSE(ws.RemoveEmpty(open.c_str()));
    EXPECT_EQ(access(open.c_str(), F_OK), 0);
    held.Close();
    EXPECT_TRUE(ws.RemoveEmpty(open.c_str()));
}

TEST_F(DaoLayerTest, TheLockFileTakesThePermissionsOfTheDatabase)
{
    db.Close();
    std::string locks = file + ".locks";
    ASSERT_EQ(unlink(locks.c_str()), 0);
    ASSERT_EQ(chmod(file.c_str(), 0660), 0);
    // Whatever the umask: a team that may write the database may lock rows.
    mode_t old = umask(077);
    db = engine.GetWorkspace(0).OpenDatabase(file.c_str());
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(locks.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST_F(DaoLayerTest, CopyReplacesTheTargetWithTheCommittedStateOnly)
{
    CdbRecordset rs = db.OpenRecordset("Item");
    Add(rs, 1, 1, "kept");
    std::string target = scratch.At("copy.db");
    CdbWorkspace& ws = engine.GetWorkspace(0);

    // An older database of the target's name, with a stale log beside it.
    CdbDatabase old = ws.CreateDatabase(target.c_str(), "");
    old.AppendTableDef(ItemTable(old, "Old"));
    old.Close();
    FILE* stale = std::fopen((target + "-journal").c_str(), "w");
    ASSERT_NE(stale, nullptr);
    std::fputs("stale", stale);
    std::fclose(stale);

    db.BeginTrans();
    Add(rs, 1, 2, "pending");
    ws.CopyDatabase(file.c_str(), target.c_str());
    db.Rollback();

    EXPECT_EQ(RawQuery(target, "SELECT group_concat(szName) FROM Item"), "kept");
    EXPECT_EQ(RawQuery(target, "SELECT count(*) FROM sqlite_schema WHERE name='Old'"), "0");
    EXPECT_EQ(RawQuery(target, "PRAGMA integrity_check"), "ok");
    // No snapshot is left beside the target, nor its side files.
    for (const std::string& name : scratch.Files()) {
        EXPECT_TRUE(name.rfind("copy.db.", 0) != 0 || name == "copy.db.locks") << name;
        EXPECT_EQ(name.find("._$$"), std::string::npos) << name;
    }
    EXPECT_EQ(access((target + "-journal").c_str(), F_OK), -1);

    // A target in use is left alone.
    CdbDatabase user = ws.OpenDatabase(target.c_str());
    EXPECT_EQ(ErrorOf([&] { ws.CopyDatabase(file.c_str(), target.c_str()); }), DAOERR_FILE_IN_USE);
    user.Close();
    // A copy onto itself changes nothing.
    ws.CopyDatabase(file.c_str(), file.c_str());
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM Item"), "1");
}

}  // namespace

// A database file in a folder on a network file system is neither made nor
// opened (so never in write-ahead-log mode there), with a message that names
// the server form; the file-system types are those that `statfs` reports
// for each kind of folder.
TEST_F(DaoLayerTest, AFolderOnANetworkFileSystemIsRefusedNamingTheServerForm)
{
    const struct {
        long type;
        const char* network;
    } kTypes[] = {
        {0x6969, "nfs"}, {0xFF534D42, "cifs"}, {0xFE534D42, "smb2"}, {0x517B, "smb"},
        {0x65735546, "fuse"},  // sshfs, and every FUSE file system
        {0x01021997, "9p"}, {0x00C36400, "ceph"}, {static_cast<long>(0xEF53), nullptr},  // ext4
        {0x58465342, nullptr},                                                           // xfs
        {0x01021994, nullptr},                                                           // tmpfs
        {0x794C7630, nullptr},                                                           // overlayfs
        {static_cast<long>(0x9123683E), nullptr},                                        // btrfs
    };
    for (const auto& fs : kTypes) {
        SCOPED_TRACE(fs.type);
        const char* name = dao::NetworkFileSystemName(fs.type);
        EXPECT_STREQ(name, fs.network);
    }

    db.Close();
    long type = 0x6969;
    std::vector<std::string> asked;
    dao::SetFileSystemTypeProbe([&](const std::string& folder, long& answer) {
        asked.push_back(folder);
        answer = type;
        return true;
    });
    TScratchDir share("zrvn-dao-nfs");
    const std::string made = share.At("new.db");
    std::string message;
    try {
        engine.GetWorkspace(0).CreateDatabase(made.c_str(), "");
    } catch (const CdbException& e) {
        EXPECT_EQ(e.Code(), DAOERR_NOT_SUPPORTED);
        message = e.Description();
    }
    EXPECT_NE(message.find("network file system (nfs)"), std::string::npos) << message;
    EXPECT_NE(message.find("PostgreSQL server"), std::string::npos) << message;
    EXPECT_NE(message.find("service=zorvane-team"), std::string::npos) << message;
    std::string temp;
    EXPECT_EQ(
        ErrorOf([&] { engine.GetWorkspace(0).CreateDatabaseAside(made.c_str(), "", temp); }), DAOERR_NOT_SUPPORTED);
    EXPECT_TRUE(share.IsEmpty());  // nothing made there, no log, no lock file

    // An existing file (made while the folder was local) is not opened
    // either, read-write or read-only.
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(file.c_str()); }), DAOERR_NOT_SUPPORTED);
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(file.c_str(), false, true); }), DAOERR_NOT_SUPPORTED);
    EXPECT_EQ(asked.back(), scratch.Path());

    // Once the folder is local again the file opens as before.
    type = 0xEF53;
    EXPECT_EQ(ErrorOf([&] { engine.GetWorkspace(0).OpenDatabase(file.c_str()).Close(); }), 0);
    dao::SetFileSystemTypeProbe(nullptr);
}
