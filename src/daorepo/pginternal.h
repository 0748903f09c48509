// What the rooms of the repository on a server share (daorepo/pgdatabase.h
// says which file holds which part): the lock tags, the parameters and
// answers of a statement, the rows a load reads ahead. Only the files of the
// server repository include it.
#pragma once

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "daorepo/pgdatabase.h"
#include "kernel/esp.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"

// Advisory lock tags: the Class rows (tag, cid) and the writers' lock.
inline constexpr std::int64_t kClassRowTag = 0x5A525643;  // "ZRVC"
inline constexpr std::int64_t kWriterTag = 0x5A525657;    // "ZRVW"
// The use of the repository: shared by every open handle, taken alone by a
// delete.
inline constexpr std::uint32_t kInUseTag = 0x5A525655;  // "ZRVU"

inline std::string Quoted(const char* identifier)
{
    return std::string("\"") + identifier + "\"";
}

// A bigint as the server sends it (8 bytes, most significant first); 0 for
// a value of another length (FitsColumns refuses such a row first).
inline std::uint32_t ReadInt8(std::string_view bytes)
{
    if (bytes.size() != 8)
        return 0;
    std::uint64_t value;
    std::memcpy(&value, bytes.data(), 8);
    if constexpr (std::endian::native == std::endian::little)
        value = __builtin_bswap64(value);
    return static_cast<std::uint32_t>(value);
}

inline TZorvanePgDatabase::TParam LongParam(std::uint32_t value)
{
    return {std::to_string(value), false, false};
}

inline TZorvanePgDatabase::TParam BytesParam(std::string bytes)
{
    TZorvanePgDatabase::TParam param{std::move(bytes), false, true};
    param.null = param.bytes.empty();
    return param;
}

struct TZorvanePgDatabase::TResult {
    explicit TResult(PGresult* result) : result(result) {}
    ~TResult() { PQclear(result); }
    TResult(const TResult&) = delete;
    TResult& operator=(const TResult&) = delete;
    int Rows() const { return PQntuples(result); }
    bool Null(int row, int column) const { return PQgetisnull(result, row, column) != 0; }
    std::string_view Bytes(int row, int column) const
    {
        return {PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column))};
    }
    std::uint32_t Long(int row, int column) const { return ReadInt8(Bytes(row, column)); }
    int Columns() const { return PQnfields(result); }
    // Rows changed by an insert, update or delete.
    int Changed() const { return std::atoi(PQcmdTuples(result)); }

    PGresult* result;
};

// A column of an answer, as a reader of it expects it: a bigint (8 bytes in
// the binary form every statement asks for) or bytes of any length; NULL
// or not (the schema's key columns are NOT NULL).
struct TPgColumn {
    const char* name;
    bool isLong;
    bool nullable;
};

// Whether `result` has at least the `count` columns, every value of every
// row fits its column and, when `rows` >= 0, it has that many rows: 1, else
// 0 with 1033 "[DBERR=3049] ..." naming table `table` and the column (or
// the rows) recorded in `failer`. A server's tables may have been altered
// by anyone with rights on the database, and an alias may name any server:
// a reader reads no value of an answer before its answer passed this.
int FitsColumns(ESP& failer, const TZorvanePgDatabase::TResult& result, const char* table, const TPgColumn* columns,
    std::size_t count, int rows = -1);

// The row numbers of the rows of class `cid` (column 0) in a result of the
// rows of one or more classes, in item-id order (the item id in column 1):
// the server sends them in the order it finds them. Of a result that passed
// FitsColumns.
std::vector<int> RowsInItemOrder(const TZorvanePgDatabase::TResult& result, ULONG32 cid);

// The row of class `cid` (column 0) in a result of Class rows, -1 when none.
// Of a result that passed FitsColumns.
int RowOfClass(const TZorvanePgDatabase::TResult& result, ULONG32 cid);

// The parameters of a statement as libpq takes them.
struct TBound {
    explicit TBound(const std::vector<TZorvanePgDatabase::TParam>& params)
        : values(params.size()), lengths(params.size()), formats(params.size())
    {
        for (std::size_t i = 0; i < params.size(); ++i) {
            values[i] = params[i].null ? nullptr : params[i].bytes.c_str();
            lengths[i] = static_cast<int>(params[i].bytes.size());
            formats[i] = params[i].binary ? 1 : 0;
        }
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

// 1033 "[DBERR=<SQLSTATE>] <the server's message>" recorded in `failer`.
int ServerFailure(ESP& failer, PGconn* conn, const PGresult* result);

struct TZorvanePgDatabase::TReadAhead {
    ULONG32 cid = 0;
    std::vector<TDataRecord> data;
    std::vector<TMemberRecord> members;
    std::vector<TClassText> texts;
    bool haveData = true, haveMembers = true, haveTexts = true;
};

struct TZorvanePgDatabase::TTakenAhead {
    // The classes, in the loop's order; whether each lock was got, and
    // whether its load took it.
    std::vector<ULONG32> cids;
    std::vector<char> got, served;
    // Releases at the head of the exchange, before the locks.
    std::size_t unlocks = 0;
    bool sent = false;
    bool answered = false;
    // This handle wrote since it was sent.
    bool stale = false;
    // The answers: the releases', the locks' (one row, a column for each
    // class), the reads' (the rows of all its classes).
    std::vector<std::shared_ptr<TResult>> results;
    ESP failure;

    // The index of class `cid` when no load took it yet, else -1.
    int Waiting(ULONG32 cid) const
    {
        for (std::size_t i = 0; i < cids.size(); ++i)
            if (cids[i] == cid && !served[i])
                return static_cast<int>(i);
        return -1;
    }
    bool AllServed() const
    {
        return std::all_of(served.begin(), served.end(), [](char s) { return s != 0; });
    }
};

struct TZorvanePgRecords {
    TClassRecord classRecord;
    TDataRecord dataRecord;
    TMemberRecord memberRecord;
    TTextRecord textRecord;
};
