// The base through which every failure of the DAO-like layer reaches the
// repository's status protocol.
//
// `TZorvaneDaoObject::TheException` turns a `CdbException` into a failure of
// the object: status 1033 "Zorvane database subsystem error" with the
// diagnostic "[DBERR=<number>] <description>". A row lock held by another
// user or handle (the layer's 3260) is the one exception: it fails with 2303
// "*Locking violation", with the same diagnostic, because that is the status
// on which `TZorvaneDatabaseTable::LockRecordWait` waits and tries again; as
// a general database error it would make every waiting lock give up at once.
#pragma once

#include "kernel/esp.h"

class CdbException;

class TZorvaneDaoObject : public virtual ESP {
public:
    TZorvaneDaoObject() = default;
    TZorvaneDaoObject(const TZorvaneDaoObject& other) = default;
    TZorvaneDaoObject& operator=(const TZorvaneDaoObject& other) = default;

    // Records the failure; answers 0.
    int TheException(const CdbException& e);
};
