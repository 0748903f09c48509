#include "daorepo/daoobject.h"

#include "kernel/status.h"
#include "kernel/string.h"
#include "platform/dao/daoerror.h"

int TZorvaneDaoObject::TheException(const CdbException& e)
{
    int code = e.ResultCode() & 0xFFFF;
    String diagnostic("[DBERR=");
    diagnostic << code;
    diagnostic += "] ";
    diagnostic += e.Description();
    int status = code == DAOERR_RECORD_LOCKED ? ESP_LOCKING_VIOLATION : ESP_DATABASE_ERROR;
    return Fail(status, diagnostic);
}
