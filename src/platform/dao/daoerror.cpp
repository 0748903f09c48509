/*
 * Turns an error number of the layer into the exception its callers catch. Throw picks a fixed
 * sentence through Pattern, fills in the subject and throws a CdbException that carries the
 * sentence and the unchanged number. No state is kept between calls.
 */
#include "platform/dao/daoerror.h"

namespace dao {

namespace {

// The description of an error, "%" standing for the subject.
const char* Pattern(int code)
{
    // A number without a case here still throws, but with the general text of the default branch,
    // so a new error number needs its sentence added. The sentences are literals, so the returned
    // pointer stays valid.
    switch (code) {
    case DAOERR_INVALID_ARGUMENT:
        return "Invalid argument.";
    case DAOERR_TABLE_EXISTS:
        return "Table '%' already exists.";
    case DAOERR_UPDATE_WITHOUT_EDIT:
        return "Update or CancelUpdate without AddNew or Edit.";
    case DAOERR_NO_CURRENT_RECORD:
        return "No current record.";
    case DAOERR_DUPLICATE_KEY:
        return "The change was not made: it would create a duplicate key in the primary index of table '%'.";
    case DAOERR_FILE_NOT_FOUND:
        return "Could not find file '%'.";
    case DAOERR_NO_TRANSACTION:
        return "Commit or rollback without a transaction.";
    case DAOERR_DISK_ERROR:
        return "Disk error: %.";
    case DAOERR_DATABASE_DAMAGED:
        return "The database file is damaged: %.";
    case DAOERR_INVALID_PATH:
        return "'%' is not a valid path.";
    case DAOERR_FILE_IN_USE:
        return "Could not use '%'; the database is open.";
    case DAOERR_FILE_OPEN_EXCLUSIVELY:
        return "Could not open '%'; it is opened exclusively by another user.";
    case DAOERR_NO_SUCH_TABLE:
        return "Could not find the table '%'.";
    case DAOERR_FIELD_TOO_SMALL:
        return "The field '%' is too small for the data.";
    case DAOERR_RECORD_DELETED:
        return "Record is deleted.";
    case DAOERR_DATABASE_EXISTS:
        return "Database '%' already exists.";
    case DAOERR_NOT_SUPPORTED:
        return "Operation is not supported for this type of object.";
    case DAOERR_RECORD_LOCKED:
        return "Could not update; the record is locked by another user.";
    case DAOERR_ITEM_NOT_FOUND:
        return "Item '%' not found in this collection.";
    case DAOERR_OBJECT_CLOSED:
        return "Object invalid or no longer set.";
    case DAOERR_TYPE_CONVERSION:
        return "Data type conversion error in field '%'.";
    default:
        return "Database engine error.";
    }
}

}  // namespace

void Throw(int code, const std::string& subject)
{
    std::string text;
    // The subject is copied whole and not scanned again, so a percent sign inside a name stays as
    // it is. Code 3078 with subject Foo gives "Could not find the table 'Foo'."; an empty subject
    // leaves the quotes empty.
    for (const char* p = Pattern(code); *p; ++p) {
        if (*p == '%')
            text += subject;
        else
            text += *p;
    }
    throw CdbException(code, text);
}

}  // namespace dao
