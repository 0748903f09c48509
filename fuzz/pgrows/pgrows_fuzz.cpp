// The rows of a server's answer, as the repository on a server reads them.
//
// Each input is an answer made without a server (PQmakeEmptyPGresult,
// PQsetvalue), read as one of the readers reads it: the rows of a class
// from the Class, Data, Member or Text table (the table's check, then the
// class's row or rows decoded), or a count of one row. Input: the reader,
// the number of columns, of rows, the class asked for; then each value: a
// byte of kind (NULL, the column's own form, bytes of a length of its own)
// and its bytes. Promises: an answer is read exactly when every column is
// there, no key is NULL, every bigint has 8 bytes and, where one row is
// asked for, there is one; a refusal is 1033 "[DBERR=3049] ..." naming the
// table and the column or the rows; what is read is of the class asked for,
// in item-id order. Points the seeds reach: an answer that fits read, and a
// value of the wrong length, a NULL key, a missing column and a row count
// other than asked for each refused.
#include <libpq-fe.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "daorepo/daotable.h"
#include "daorepo/pgdatabase.h"
#include "daorepo/pginternal.h"
#include "daorepo/pgtable.h"
#include "daorepo/textitems.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint fitRead("an answer that fits is read");
TFuzzPoint wrongLength("a value of the wrong length is refused");
TFuzzPoint nullKey("a NULL in a key column is refused");
TFuzzPoint missing("a missing column is refused");
TFuzzPoint rowCount("a row count other than asked for is refused");

// What the target knows of a column: a bigint or bytes, a key or not.
struct TColumnOf {
    bool isLong;
    bool key;
};

template <class Table> std::vector<TColumnOf> ShapeOf(int keys, bool withText)
{
    std::vector<TColumnOf> shape;
    for (std::size_t i = 0; i < std::size(Table::aBindings); ++i)
        shape.push_back({Table::aBindings[i].type == dbBindI4, static_cast<int>(i) < keys});
    if (withText)
        shape.push_back({false, false});
    return shape;
}

const char* const kTables[] = {"Class", "Data", "Member", "Text", "pg_class"};

std::vector<TColumnOf> Shape(int reader)
{
    switch (reader) {
    case 0:
        return ShapeOf<TZorvaneDaoClassTable>(1, false);
    case 1:
        return ShapeOf<TZorvaneDaoDataTable>(2, false);
    case 2:
        return ShapeOf<TZorvaneDaoMemberTable>(2, false);
    case 3:
        return ShapeOf<TZorvaneDaoTextTable>(2, true);
    default:
        return {{true, true}};
    }
}

// The bigint of a value of 8 bytes.
std::uint32_t LongOf(const std::string& bytes)
{
    return bytes.size() == 8 ? ReadInt8(bytes) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFuzzInput input(data, size);
    const int reader = input.Byte() % 5;
    const std::vector<TColumnOf> shape = Shape(reader);
    const int columns = input.Byte() % static_cast<int>(shape.size() + 2);
    const int rows = input.Byte() % 6;
    const ULONG32 cid = input.Byte() % 4;

    // The answer, and what the promises hold it to.
    PGresult* made = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c)
        names.push_back("c" + std::to_string(c));
    std::vector<PGresAttDesc> attrs(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        attrs[c] = PGresAttDesc{};
        attrs[c].name = names[c].data();
        attrs[c].format = 1;
        attrs[c].typlen = -1;
    }
    FUZZ_CHECK(PQsetResultAttrs(made, columns, columns ? attrs.data() : nullptr) == 1, "the columns are set");
    std::vector<std::vector<std::string>> values(static_cast<std::size_t>(rows));
    std::vector<std::vector<bool>> nulls(static_cast<std::size_t>(rows));
    bool badLength = false, badNull = false;
    for (int r = 0; r < rows && columns > 0; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int kind = input.Byte() % 3;
            const bool ours = c < static_cast<int>(shape.size());
            const bool isLong = ours && shape[c].isLong;
            std::string bytes;
            if (kind == 1 && isLong) {
                bytes.assign(7, '\0');
                bytes += static_cast<char>(input.Byte() % 4);
            } else if (kind != 0) {
                const int length = input.Byte() % (kind == 1 ? 8 : 12);
                for (int i = 0; i < length; ++i)
                    bytes += static_cast<char>(input.Byte());
            }
            values[r].push_back(bytes);
            nulls[r].push_back(kind == 0);
            if (ours && kind == 0 && shape[c].key)
                badNull = true;
            if (ours && kind != 0 && isLong && bytes.size() != 8)
                badLength = true;
            FUZZ_CHECK(PQsetvalue(made, r, c, kind == 0 ? nullptr : bytes.data(),
                           kind == 0 ? -1 : static_cast<int>(bytes.size())) == 1,
                "the value is set");
        }
    }
    const int rowsMade = columns > 0 ? rows : 0;
    const TZorvanePgDatabase::TResult result(made);
    FUZZ_CHECK(result.Rows() == rowsMade, "the answer has the rows made");
    const bool lacksColumn = columns < static_cast<int>(shape.size());
    const bool oneRowAsked = reader == 4;
    const bool fits = !lacksColumn && !badNull && !badLength && (!oneRowAsked || rowsMade == 1);

    // Read as the reader reads it.
    TZorvanePgDatabase db(nullptr);
    ESP* failer = nullptr;
    int ok = 0;
    std::vector<ULONG32> readIds, readItems;
    if (reader == 0) {
        auto* table = static_cast<TZorvanePgTable*>(db.GetClassTable());
        failer = table;
        ok = table->Fits(result, false);
        if (ok) {
            const int row = RowOfClass(result, cid);
            if (table->Arrive(result, row, true))
                readIds.push_back(db.GetClassRecord()->cid);
            else
                FUZZ_CHECK(row < 0 && table->Status() == ESP_RECORD_NOT_FOUND, "only a class not there is not found");
        }
    } else if (reader == 1 || reader == 2) {
        auto* table = static_cast<TZorvanePgTable*>(reader == 1 ? db.GetDataTable() : db.GetMemberTable());
        failer = table;
        if (reader == 1) {
            std::vector<TDataRecord> got;
            ok = table->AppendRows(result, cid, got);
            for (const TDataRecord& row : got) {
                readIds.push_back(row.cid);
                readItems.push_back(row.iid);
            }
        } else {
            std::vector<TMemberRecord> got;
            ok = table->AppendRows(result, cid, got);
            for (const TMemberRecord& row : got) {
                readIds.push_back(row.cid);
                readItems.push_back(row.iid);
            }
        }
    } else if (reader == 3) {
        auto* table = static_cast<TZorvanePgTable*>(db.GetTextTable());
        failer = table;
        std::vector<TClassText> texts;
        ok = table->AppendTexts(result, cid, texts);
        for (const TClassText& text : texts)
            readItems.push_back(text.iid);
    } else {
        static const TPgColumn kCount[] = {{"count", true, false}};
        failer = &db;
        ok = FitsColumns(db, result, kTables[4], kCount, std::size(kCount), 1);
        if (ok)
            readIds.push_back(result.Long(0, 0));
    }

    FUZZ_CHECK((ok != 0) == fits, "an answer is read exactly when it fits");
    if (!ok) {
        FUZZ_CHECK(failer->Status() == ESP_DATABASE_ERROR, "a refusal is 1033");
        const std::string says = failer->DiagMsg() ? failer->DiagMsg() : "";
        const std::string head =
            std::string("[DBERR=3049] The repository is damaged: table '") + kTables[reader] + "', ";
        FUZZ_CHECK(says.compare(0, head.size(), head) == 0, "a refusal names the table");
        const bool namesColumn = says.find("column '") != std::string::npos;
        FUZZ_CHECK(
            namesColumn || says.find(" rows where ") != std::string::npos, "a refusal names the column or the rows");
        missing.ReachIf(lacksColumn);
        rowCount.ReachIf(!lacksColumn && oneRowAsked && rowsMade != 1);
        nullKey.ReachIf(!lacksColumn && badNull && !badLength);
        wrongLength.ReachIf(!lacksColumn && badLength && !badNull);
        return 0;
    }
    fitRead.Reach();
    // What is read is of the class asked for, in item-id order, and all of it.
    std::size_t ofClass = 0;
    for (int r = 0; r < rowsMade; ++r)
        ofClass += LongOf(values[r][0]) == cid && !nulls[r][0] ? 1 : 0;
    if (reader == 0) {
        FUZZ_CHECK(readIds.size() == (ofClass > 0 ? 1u : 0u), "the class's row is found when it is there");
    } else if (reader != 4) {
        FUZZ_CHECK(readItems.size() == ofClass, "every row of the class is read");
        for (std::size_t i = 1; i < readItems.size(); ++i)
            FUZZ_CHECK(readItems[i - 1] <= readItems[i], "the rows are in item-id order");
    }
    for (ULONG32 id : readIds)
        FUZZ_CHECK(reader == 4 || id == cid, "the rows read are of the class asked for");
    return 0;
}
