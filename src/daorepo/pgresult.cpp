// The repository on a server: reading the rows of a server's answer.
#include <algorithm>
#include <utility>
#include <vector>

#include "daorepo/pginternal.h"
#include "kernel/status.h"
#include "kernel/string.h"

// Checks a server's binary answer against the columns its reader expects, and finds rows in it by
// class and item. FitsColumns comes first: LoadClassLocked checks the answers this way before it
// looks for the class's row. The two finders take column 0 as the class id, and RowsInItemOrder
// takes column 1 as the item id. They return row numbers, not copies, so the result must outlive
// their use.
int FitsColumns(ESP& failer, const TZorvanePgDatabase::TResult& result, const char* table, const TPgColumn* columns,
    std::size_t count, int rows)
{
    const auto refuse = [&](const std::string& what) {
        String why("[DBERR=3049] The repository is damaged: table '");
        why += table;
        why += "', ";
        why += what.c_str();
        return failer.Fail(ESP_DATABASE_ERROR, why);
    };
    // A negative count means that the caller takes as many rows as come.
    if (rows >= 0 && result.Rows() != rows)
        return refuse(
            "an answer of " + std::to_string(result.Rows()) + " rows where " + std::to_string(rows) + " was asked for");
    // Columns are matched by position, so the first missing one is at the index equal to the
    // answer's count; extra columns at the end pass.
    if (result.Columns() < static_cast<int>(count))
        return refuse("no column '" + std::string(columns[result.Columns()].name) + "' in the answer");
    // Only the columns that can fail are looked at in each row.
    std::vector<int> checked;
    // A nullable bytea column may hold NULL or bytes of whatever length, so it has nothing to
    // check.
    for (std::size_t i = 0; i < count; ++i)
        if (columns[i].isLong || !columns[i].nullable)
            checked.push_back(static_cast<int>(i));
    const PGresult* answer = result.result;
    for (int row = 0; row < result.Rows(); ++row) {
        for (int column : checked) {
            const TPgColumn& expected = columns[column];
            const auto name = [&] { return std::string("column '") + expected.name + "'"; };
            if (PQgetisnull(answer, row, column)) {
                if (!expected.nullable)
                    return refuse(name() + " is NULL in row " + std::to_string(row + 1));
            } else if (expected.isLong && PQgetlength(answer, row, column) != 8) {
                return refuse(name() + " holds " + std::to_string(PQgetlength(answer, row, column)) + " bytes in row " +
                              std::to_string(row + 1) + " where a bigint has 8");
            }
        }
    }
    return 1;
}

std::vector<int> RowsInItemOrder(const TZorvanePgDatabase::TResult& result, ULONG32 cid)
{
    // The item id comes first in the pair, so sorting goes by item and then by row. Item ids 7, 3,
    // 5 in rows 0, 1, 2 give the rows 1, 2, 0.
    std::vector<std::pair<std::uint32_t, int>> ids;
    ids.reserve(static_cast<std::size_t>(result.Rows()));
    for (int row = 0; row < result.Rows(); ++row)
        if (result.Long(row, 0) == cid)
            ids.emplace_back(result.Long(row, 1), row);
    if (!std::is_sorted(ids.begin(), ids.end()))
        std::sort(ids.begin(), ids.end());
    std::vector<int> rows;
    rows.reserve(ids.size());
    for (const auto& id : ids)
        rows.push_back(id.second);
    return rows;
}

int RowOfClass(const TZorvanePgDatabase::TResult& result, ULONG32 cid)
{
    // The answer may hold rows of two classes, so the class's row need not be row 0.
    for (int row = 0; row < result.Rows(); ++row)
        if (result.Long(row, 0) == cid)
            return row;
    return -1;
}
