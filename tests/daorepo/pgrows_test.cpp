// The repository on a server reads no value of an answer before the answer
// fits the schema: a column another user altered to another type, a NULL in
// a key column, a column missing or a row count other than asked for is
// refused with 1033 "[DBERR=3049] ..." naming the table and the column.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "daorepo/pgdatabase.h"
#include "daorepo/pginternal.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"

namespace {

// Runs `sql` on the database of `connect`; empty, else the server's error.
std::string ServerRuns(const std::string& connect, const std::string& sql)
{
    PGconn* conn = PQconnectdb(connect.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    return error;
}

std::string Diagnostic(const ESP& status)
{
    return status.DiagMsg() != nullptr ? status.DiagMsg() : "";
}

}  // namespace

// One class with a row in each table; the open handle then meets a column
// that another user altered (or a key made NULL) in the reader named.
TEST(ServerRows, AColumnAlteredUnderTheHandleIsRefusedNamingTableAndColumn)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    enum class Reader { Data, Members, Texts, ClassLocked, IdsByName };
    const struct {
        const char* alter;
        Reader reader;
        const char* says;
    } rows[] = {
        {"ALTER TABLE \"Data\" ALTER \"iid\" TYPE integer", Reader::Data,
            "table 'Data', column 'iid' holds 4 bytes in row 1 where a bigint has 8"},
        {"ALTER TABLE \"Member\" ALTER \"cid\" TYPE integer", Reader::Members,
            "table 'Member', column 'cid' holds 4 bytes in row 1 where a bigint has 8"},
        {"ALTER TABLE \"Text\" ALTER \"dwFlags\" TYPE smallint", Reader::Texts,
            "table 'Text', column 'dwFlags' holds 2 bytes in row 1 where a bigint has 8"},
        {"ALTER TABLE \"Class\" ALTER \"cid\" TYPE integer", Reader::ClassLocked,
            "table 'Class', column 'cid' holds 4 bytes in row 1 where a bigint has 8"},
        {"ALTER TABLE \"Class\" ALTER \"cid\" TYPE integer", Reader::IdsByName,
            "table 'Class', column 'cid' holds 4 bytes in row 1 where a bigint has 8"},
        {"ALTER TABLE \"Member\" DROP CONSTRAINT \"Member_pkey\", ALTER \"iid\" DROP NOT NULL; "
         "UPDATE \"Member\" SET \"iid\"=NULL",
            Reader::Members, "table 'Member', column 'iid' is NULL in row 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alter);
        std::string why;
        const std::string connect = ZrvnMakeTestDatabase(why);
        ASSERT_FALSE(connect.empty()) << why;
        TDbAlias alias;
        alias.strName = "Team";
        alias.strDatabaseDir = connect.c_str();
        TZorvanePgDatabase db(&sys.System());
        ASSERT_TRUE(db.AttachToAlias(alias) && db.Create()) << EspFailure(db);
        ASSERT_EQ(
            ServerRuns(connect, "INSERT INTO \"Class\"(\"cid\",\"szName\") VALUES (7,'CShape');"
                                "INSERT INTO \"Data\"(\"cid\",\"iid\") VALUES (7,1);"
                                "INSERT INTO \"Member\"(\"cid\",\"iid\") VALUES (7,1);"
                                "INSERT INTO \"Text\"(\"cid\",\"iid\",\"dwFlags\",\"Text\") VALUES (7,1,0,'a text')"),
            "");
        ASSERT_TRUE(db.Open(0, 0, nullptr)) << EspFailure(db);
        ASSERT_EQ(ServerRuns(connect, row.alter), "");
        std::vector<TDataRecord> data;
        std::vector<TMemberRecord> members;
        std::vector<TClassText> texts;
        std::vector<ULONG32> ids;
        int ok = 1;
        switch (row.reader) {
        case Reader::Data:
            ok = db.LoadClassData(7, data);
            break;
        case Reader::Members:
            ok = db.LoadClassMemberRows(7, members);
            break;
        case Reader::Texts:
            ok = db.LoadClassTexts(7, texts);
            break;
        case Reader::ClassLocked:
            ok = db.LoadClassLocked(7);
            break;
        case Reader::IdsByName:
            ok = db.FindClassIdsByName("CShape", ids);
            break;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(db.Status(), ESP_DATABASE_ERROR);
        EXPECT_EQ(Diagnostic(db), std::string("[DBERR=3049] The repository is damaged: ") + row.says);
        db.ClearError();
        // A class refused under its lock leaves no class row's lock held.
        EXPECT_EQ(ZrvnServerSays(
                      connect, "SELECT count(*) FROM pg_locks WHERE locktype='advisory' AND database=(SELECT oid FROM "
                               "pg_database WHERE datname=current_database()) AND classid::int8=" +
                                   std::to_string(kClassRowTag)),
            "0");
    }
}

namespace {

// An answer made here, as the server would send it: `columns` of the given
// types, each row a value per column (nullptr: NULL).
struct TMadeAnswer {
    TMadeAnswer(const std::vector<const char*>& names, const std::vector<std::vector<const std::string*>>& rows)
    {
        PGresult* made = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
        std::vector<PGresAttDesc> attrs(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            attrs[i] = PGresAttDesc{};
            attrs[i].name = const_cast<char*>(names[i]);
            attrs[i].format = 1;
            attrs[i].typlen = -1;
        }
        PQsetResultAttrs(made, static_cast<int>(attrs.size()), attrs.data());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                PQsetvalue(made, static_cast<int>(r), static_cast<int>(c),
                    rows[r][c] ? const_cast<char*>(rows[r][c]->data()) : nullptr,
                    rows[r][c] ? static_cast<int>(rows[r][c]->size()) : -1);
        result = std::make_unique<TZorvanePgDatabase::TResult>(made);
    }
    std::unique_ptr<TZorvanePgDatabase::TResult> result;
};

}  // namespace

// The shapes the readers ask for, over answers made without a server: every
// value of a wrong length, a NULL in each column that may not be NULL, a
// missing column and an answer of other than one row where one is asked
// for are refused, each with the table and the column named.
TEST(ServerRows, AnAnswerThatDoesNotFitIsRefusedWithWhatDoesNot)
{
    const std::string eight("\0\0\0\0\0\0\0\7", 8), four("\0\0\0\7", 4), name("CShape");
    const TPgColumn shape[] = {{"cid", true, false}, {"szName", false, true}, {"dwFlags", true, true}};
    const struct {
        const char* what;
        std::vector<std::vector<const std::string*>> rows;
        int columns;
        int rowsAsked;
        const char* says;
    } cases[] = {
        {"fits", {{&eight, &name, &eight}, {&eight, nullptr, nullptr}}, 3, -1, nullptr},
        {"a bigint of 4 bytes", {{&eight, &name, &eight}, {&eight, &name, &four}}, 3, -1,
            "table 'Class', column 'dwFlags' holds 4 bytes in row 2 where a bigint has 8"},
        {"a bigint of 6 bytes in the key", {{&name, &name, &eight}}, 3, -1,
            "table 'Class', column 'cid' holds 6 bytes in row 1 where a bigint has 8"},
        {"NULL in every column", {{nullptr, nullptr, nullptr}}, 3, -1, "table 'Class', column 'cid' is NULL in row 1"},
        {"a column missing", {{&eight, &name}}, 2, -1, "table 'Class', no column 'dwFlags' in the answer"},
        {"no row where one is asked for", {}, 3, 1, "table 'Class', an answer of 0 rows where 1 was asked for"},
        {"two rows where one is asked for", {{&eight, &name, &eight}, {&eight, &name, &eight}}, 3, 1,
            "table 'Class', an answer of 2 rows where 1 was asked for"},
    };
    const std::vector<const char*> names = {"cid", "szName", "dwFlags"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMadeAnswer answer(std::vector<const char*>(names.begin(), names.begin() + c.columns), c.rows);
        ESP status;
        const int fits = FitsColumns(status, *answer.result, "Class", shape, std::size(shape), c.rowsAsked);
        EXPECT_EQ(fits, c.says ? 0 : 1);
        EXPECT_EQ(status.Status(), c.says ? ESP_DATABASE_ERROR : 0);
        EXPECT_EQ(Diagnostic(status), c.says ? std::string("[DBERR=3049] The repository is damaged: ") + c.says : "");
    }
}
