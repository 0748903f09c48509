// The repository's schema as every SQLite tool sees it: the four tables in
// their order, their columns with names, types and sizes, the primary index;
// and the records, which are these rows byte for byte.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/daorepo/repo_fixture.h"

namespace {

// The rows of a query, each row's columns joined by '|'.
std::vector<std::string> Query(const std::string& file, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            rows.push_back(row);
        }
    } else {
        rows.push_back(std::string("<error> ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The result code of one statement on the file.
int RawExec(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// "name type pk" of each column, as the schema gives them.
const std::vector<std::string> kClassColumns = {"cid|INTEGER|1", "szBuildTag|VARCHAR(15)|0", "szName|VARCHAR(255)|0",
    "szModifier|VARCHAR(63)|0", "szSourceFile|VARCHAR(127)|0", "szHeaderFile|VARCHAR(127)|0",
    "szKeywords|VARCHAR(127)|0", "szCreator|VARCHAR(39)|0", "szOwner|VARCHAR(39)|0", "szLockOwner|VARCHAR(39)|0",
    "tsCreateTime|INTEGER|0", "tsModifyTime|INTEGER|0", "iidDescription|INTEGER|0", "iidHistory|INTEGER|0",
    "iidBaseList|INTEGER|0", "iidHeaderIncludesList|INTEGER|0", "iidSourceIncludesList|INTEGER|0",
    "iidMemberDataList|INTEGER|0", "iidGlobalDataList|INTEGER|0", "iidFriendList|INTEGER|0",
    "iidAccessSpecList|INTEGER|0", "iidTemplateParmList|INTEGER|0", "iidCustomH0|INTEGER|0", "iidCustomH1|INTEGER|0",
    "iidCustomH2|INTEGER|0", "iidCustomH3|INTEGER|0", "iidCustomS0|INTEGER|0", "iidCustomS1|INTEGER|0",
    "iidCustomPrivate|INTEGER|0", "iidCustomProtected|INTEGER|0", "iidCustomPublic|INTEGER|0",
    "iidSampleCode|INTEGER|0", "iidNextMember|INTEGER|0", "iidNextData|INTEGER|0", "iidNextText|INTEGER|0",
    "dwFlags|INTEGER|0"};
const std::vector<std::string> kDataColumns = {"cid|INTEGER|1", "iid|INTEGER|2", "szBuildTag|VARCHAR(15)|0",
    "dwFlags|INTEGER|0", "szName|VARCHAR(511)|0", "szLineComment|VARCHAR(511)|0", "iidNext|INTEGER|0",
    "iidComment|INTEGER|0", "iidParmList|INTEGER|0", "iidExtra|INTEGER|0"};
const std::vector<std::string> kMemberColumns = {"cid|INTEGER|1", "iid|INTEGER|2", "szBuildTag|VARCHAR(15)|0",
    "szName|VARCHAR(255)|0", "szReturnType|VARCHAR(511)|0", "szCallType|VARCHAR(511)|0", "dwFlags|INTEGER|0",
    "iidComment|INTEGER|0", "iidCode|INTEGER|0", "iidSampleCode|INTEGER|0", "iidParmList|INTEGER|0",
    "iidExceptionList|INTEGER|0", "iidInitializerOverrideList|INTEGER|0", "iidMessageList|INTEGER|0",
    "iidExtra|INTEGER|0"};
const std::vector<std::string> kTextColumns = {"cid|INTEGER|1", "iid|INTEGER|2", "dwFlags|INTEGER|0", "Text|TEXT|0"};

using SchemaTest = TRepoFixture;

TEST_F(SchemaTest, FourTablesWithTheirColumnsInOrderAndAPrimaryIndex)
{
    db->Close();
    // A fresh database: its tables are empty.
    EXPECT_EQ(Query(File(), "SELECT (SELECT count(*) FROM Class) + (SELECT count(*) FROM Data) + "
                            "(SELECT count(*) FROM Member) + (SELECT count(*) FROM Text)"),
        (std::vector<std::string>{"0"}));
    EXPECT_EQ(Query(File(), "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY rowid"),
        (std::vector<std::string>{"Class", "Data", "Member", "Text"}));
    struct {
        const char* table;
        const std::vector<std::string>& columns;
        const char* key;
    } tables[] = {
        {"Class", kClassColumns, "(\"cid\")"},
        {"Data", kDataColumns, "(\"cid\",\"iid\")"},
        {"Member", kMemberColumns, "(\"cid\",\"iid\")"},
        {"Text", kTextColumns, "(\"cid\",\"iid\")"},
    };
    for (const auto& t : tables) {
        std::string name = t.table;
        EXPECT_EQ(Query(File(), "SELECT name, type, pk FROM pragma_table_info('" + name + "')"), t.columns) << name;
        // One index, the primary key, named "Primary" in the schema; it is
        // unique (the Class table's is its row id). The Class table has one
        // more, no constraint, on the name by which classes are found.
        std::string sql = Query(File(), "SELECT sql FROM sqlite_schema WHERE name='" + name + "'").at(0);
        EXPECT_NE(sql.find(std::string("CONSTRAINT \"Primary\" PRIMARY KEY ") + t.key), std::string::npos) << sql;
        EXPECT_EQ(Query(File(), "SELECT name FROM sqlite_schema WHERE type='index' AND tbl_name='" + name +
                                    "' AND sql IS NOT NULL"),
            name == "Class" ? std::vector<std::string>{"ClassName"} : std::vector<std::string>{})
            << name;
        if (name == "Class") {
            EXPECT_EQ(Query(File(), "SELECT \"unique\" FROM pragma_index_list('Class') WHERE name='ClassName'"),
                (std::vector<std::string>{"0"}));
        }
        std::string values = name == "Class" ? "(cid) VALUES (7)" : "(cid, iid) VALUES (7, 1)";
        EXPECT_EQ(RawExec(File(), "INSERT INTO \"" + name + "\" " + values), SQLITE_OK) << name;
        EXPECT_EQ(RawExec(File(), "INSERT INTO \"" + name + "\" " + values), SQLITE_CONSTRAINT) << name;
    }
}

// The binding list of a table: every column, in column order, one field
// after the other from the start of the record, a Long column 4 bytes, a
// Text column of size n n + 1 bytes.
template <class Table, class Record> void CheckBindings(int boundColumns, std::size_t boundBytes)
{
    std::uint32_t offset = 0;
    int i = 0;
    for (const DAORSETBINDING& b : Table::aBindings) {
        const TZorvaneDaoTable::CreateFieldDef& column = Table::CreateFieldDefs[i];
        EXPECT_EQ(b.index, i);
        EXPECT_EQ(b.offset, offset) << column.name;
        if (column.type == dbLong) {
            EXPECT_EQ(b.type, dbBindI4) << column.name;
            EXPECT_EQ(b.size, 4u) << column.name;
        } else {
            EXPECT_EQ(b.type, dbBindLPSTRING) << column.name;
            EXPECT_EQ(b.size, static_cast<std::uint32_t>(column.size + 1)) << column.name;
        }
        offset += b.size;
        ++i;
    }
    EXPECT_EQ(i, boundColumns);
    EXPECT_EQ(offset, boundBytes);
    EXPECT_LE(boundBytes, sizeof(Record));
}

TEST(SchemaBindings, RecordsAreTheRowsByteForByte)
{
    CheckBindings<TZorvaneDaoClassTable, TClassRecord>(36, sizeof(TClassRecord));
    CheckBindings<TZorvaneDaoDataTable, TDataRecord>(10, sizeof(TDataRecord));
    CheckBindings<TZorvaneDaoMemberTable, TMemberRecord>(15, sizeof(TMemberRecord));
    // The Memo column is not bound; the record's last word belongs to no column.
    CheckBindings<TZorvaneDaoTextTable, TTextRecord>(3, 12);
}

TEST_F(SchemaTest, TextColumnsHoldTheBytesTheyWereGiven)
{
    // 63 bytes that are 21 three-byte characters fill the name column
    // exactly; an empty text is no value at all.
    std::string euros;
    for (int i = 0; i < 21; ++i)
        euros += "\xE2\x82\xAC";
    TClassRecord* r = db->GetClassRecord();
    r->SetDefaults(1, nullptr, "tester");
    std::strcpy(r->szName, euros.c_str());
    r->Keywords("");
    Add(db->GetClassTable());
    db->Close();
    EXPECT_EQ(Query(File(), "SELECT length(CAST(szName AS BLOB)), typeof(szKeywords) FROM Class"),
        (std::vector<std::string>{"63|null"}));
    EXPECT_EQ(Query(File(), "SELECT szName FROM Class"), (std::vector<std::string>{euros}));
}

}  // namespace
