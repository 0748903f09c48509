/*
 * Turns a thrown layer error into the object's recorded status, so callers test for 0 instead of
 * catching.
 */
#include "daorepo/daoobject.h"

#include "kernel/status.h"
#include "kernel/string.h"
#include "platform/dao/daoerror.h"

int TZorvaneDaoObject::TheException(const CdbException& e)
{
    // Keeps the low 16 bits: 0x800A0CBC gives 3260.
    int code = e.ResultCode() & 0xFFFF;
    String diagnostic("[DBERR=");
    diagnostic << code;
    diagnostic += "] ";
    diagnostic += e.Description();
    int status = ESP_DATABASE_ERROR;
    if (code == DAOERR_RECORD_LOCKED)
        status = ESP_LOCKING_VIOLATION;
    else if (code == DAOERR_DUPLICATE_KEY)
        status = ESP_KEY_VIOLATION;
    return Fail(status, diagnostic);
}
