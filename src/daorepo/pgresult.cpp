// The repository on a server: reading the rows of a server's answer.
#include <algorithm>
#include <utility>
#include <vector>

#include "daorepo/pginternal.h"

std::vector<int> RowsInItemOrder(const TZorvanePgDatabase::TResult& result, ULONG32 cid)
{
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
    for (int row = 0; row < result.Rows(); ++row)
        if (result.Long(row, 0) == cid)
            return row;
    return -1;
}
