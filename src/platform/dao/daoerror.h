// Errors of the DAO-like layer over SQLite.
//
// Every operation of the layer that fails throws a `CdbException`: the
// layer's own error number (the Jet engine's numbers for the conditions
// callers rely on, such as 3021 "no current record") or SQLite's extended
// result code, with a description in the engine's words. Both kinds of number
// fit 16 bits and never collide: an SQLite extended code always has its
// primary code (at most 101) in the low byte, the layer's own numbers never do.
// Callers catch the exception at their boundary and turn it into a status.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The layer's own error numbers.
enum DAO_ERROR : int {
    DAOERR_INVALID_ARGUMENT = 3001,
    DAOERR_TABLE_EXISTS = 3010,
    DAOERR_UPDATE_WITHOUT_EDIT = 3020,
    DAOERR_NO_CURRENT_RECORD = 3021,
    DAOERR_DUPLICATE_KEY = 3022,
    DAOERR_FILE_NOT_FOUND = 3024,
    DAOERR_NO_TRANSACTION = 3034,
    DAOERR_DISK_ERROR = 3043,
    DAOERR_DATABASE_DAMAGED = 3049,
    DAOERR_INVALID_PATH = 3044,
    DAOERR_FILE_IN_USE = 3045,
    DAOERR_FILE_OPEN_EXCLUSIVELY = 3051,
    DAOERR_NO_SUCH_TABLE = 3078,
    DAOERR_FIELD_TOO_SMALL = 3163,
    DAOERR_RECORD_DELETED = 3167,
    DAOERR_DATABASE_EXISTS = 3204,
    DAOERR_NOT_SUPPORTED = 3251,
    DAOERR_RECORD_LOCKED = 3260,
    DAOERR_ITEM_NOT_FOUND = 3265,
    DAOERR_OBJECT_CLOSED = 3420,
    DAOERR_TYPE_CONVERSION = 3421
};

class CdbException : public std::exception {
public:
    CdbException(std::int32_t resultCode, std::string description)
        : resultCode(resultCode), description(std::move(description))
    {}

    // The error number in the low 16 bits.
    std::int32_t ResultCode() const { return resultCode; }
    int Code() const { return static_cast<int>(resultCode & 0xFFFF); }
    const char* Description() const { return description.c_str(); }
    const char* what() const noexcept override { return description.c_str(); }

private:
    std::int32_t resultCode;
    std::string description;
};

namespace dao {

// Throws the layer's error `code` with its description; `subject` (a file,
// table, field or index name) is named in it where the error has one.
[[noreturn]] void Throw(int code, const std::string& subject = std::string());

}  // namespace dao
