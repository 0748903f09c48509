// The base through which every failure of the DAO-like layer reaches the
// repository's status protocol.
//
// `TZorvaneDaoObject::TheException` turns a `CdbException` into a failure of
// the object: status 1033 "Zorvane database subsystem error" with the
// diagnostic "[DBERR=<number>] <description>". Two errors keep their own
// repository status, with the same diagnostic, because callers act on it:
//   - a row lock held by another user or handle (the layer's 3260) fails
//     with 2303 "*Locking violation": `LockRecordWait` waits and tries again
//     on it, and as a general database error every waiting lock would give
//     up at once;
//   - a duplicate key (3022) fails with 2302 "*Record key violation": the
//     update engine searches a free class id by trying the next one on it.
#pragma once

#include "kernel/esp.h"
#include "platform/dao/daoerror.h"

class TZorvaneDaoObject : public virtual ESP {
public:
    TZorvaneDaoObject() = default;
    TZorvaneDaoObject(const TZorvaneDaoObject& other) = default;
    TZorvaneDaoObject& operator=(const TZorvaneDaoObject& other) = default;

    // Records the failure; answers 0.
    int TheException(const CdbException& e);
    // Runs `call`, a call of the layer: 1 when it returns, 0 with the failure
    // recorded when it throws.
    template <class Call> int Attempt(Call call)
    {
        try {
            call();
        } catch (const CdbException& e) {
            return TheException(e);
        }
        return 1;
    }
    // The same for a call that tidies up, after a failure too: what it
    // throws is recorded only when no failure is recorded yet.
    template <class Call> void AttemptAfter(Call call)
    {
        try {
            call();
        } catch (const CdbException& e) {
            if (!Error())
                TheException(e);
        }
    }
};
