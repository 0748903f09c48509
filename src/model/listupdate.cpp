/*
 * Edits a list of Data rows chained by `iidNext`, moving a cursor that sits on or before a row.
 * `BeginListUpdate` opens the list, `Next` steps, the other calls change rows around the cursor,
 * and `EndListUpdate` closes it. Row changes are written through the engine at once, while a new
 * first row changes only the caller's head variable. The engine's single data row serves as the
 * transfer buffer, so the cursor keeps its own copy in `record`.
 */
#include "model/listupdate.h"

#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/updateengine.h"

TListUpdateTool::TListUpdateTool(TUpdateEngine* engine) : engine(engine)
{
    SetClassId(0);
}

void TListUpdateTool::SetClassId(ULONG32 classId)
{
    // The class cannot change while a list is open.
    if (position != 0)
        return;
    if (classId == 0 && engine->GetState() != TAbsUpdateEngine::StateIdle)
        classId = engine->ClassRecord().cid;
    cid = classId;
}

ULONG32 TListUpdateTool::ClassId() const
{
    // Falls back to the engine's class when none was known at construction.
    return cid != 0 ? cid : engine->ClassRecord().cid;
}

int TListUpdateTool::OutOfOrder(const char* operation)
{
    return Fail(ESP_INTERNAL_ERROR, operation);
}

int TListUpdateTool::Store(TDataRecord& row, int isNew)
{
    engine->DataRecord() = row;
    if (!engine->StoreDataRow(isNew))
        return TheFailure(engine->DataTable());
    return 1;
}

int TListUpdateTool::BeginListUpdate(ULONG32& listHead)
{
    if (position != 0)
        return OutOfOrder("TListUpdateTool::BeginListUpdate()");
    // Keeps the address, so the caller's variable must live until `EndListUpdate`.
    head = &listHead;
    record._Clear();
    iidCurrent = 0;
    iidNext = listHead;
    // An empty list is at its beginning and its end together.
    position = listHead != 0 ? AtBeginFlag : AtBeginFlag | AtEndFlag;
    return 1;
}

int TListUpdateTool::EndListUpdate()
{
    position = 0;
    head = nullptr;
    return 1;
}

int TListUpdateTool::Next()
{
    if (position == 0 || iidNext == 0)
        return OutOfOrder("TListUpdateTool::Next()");
    if (!engine->LoadData(iidNext, cid))
        return TheFailure(*engine);
    record = engine->DataRecord();
    iidCurrent = record.iid;
    iidNext = record.iidNext;
    position = iidNext != 0 ? AtMiddleFlag : AtEndFlag;
    return 1;
}

int TListUpdateTool::GetRecord(TDataRecord& row)
{
    if (!AtRecord())
        return OutOfOrder("TListUpdateTool::GetRecord()");
    row = record;
    return 1;
}

int TListUpdateTool::SetRecord(TDataRecord& row)
{
    if (!AtRecord())
        return OutOfOrder("TListUpdateTool::SetRecord()");
    // Ids and link come from the cursor, so the caller's row cannot break the chain.
    row.cid = ClassId();
    row.iid = iidCurrent;
    row.iidNext = iidNext;
    const TDataRecord old = record;
    record = row;
    if (!Store(record))
        return 0;
    // What hangs off the row and the new row no longer names goes with it,
    // so that nothing is left that no row leads to.
    ULONG32 comment = old.iidComment != row.iidComment ? old.iidComment : 0;
    ULONG32 extra = old.iidExtra != row.iidExtra ? old.iidExtra : 0;
    ULONG32 parms = old.iidParmList != row.iidParmList ? old.iidParmList : 0;
    // Runs after the store, so the stored row no longer names what is deleted. An unchanged id is
    // passed as 0.
    if (!engine->DeleteTextItem(comment) || !engine->DeleteTextItem(extra) || !engine->DeleteDataList(parms))
        return TheFailure(*engine);
    return 1;
}

int TListUpdateTool::InsertRecord(TDataRecord& row, int advance)
{
    // The new id is drawn from the engine's open class, which must therefore be the tool's.
    if (position == 0 || engine->GetState() == TAbsUpdateEngine::StateIdle || engine->ClassRecord().cid != cid)
        return OutOfOrder("TListUpdateTool::InsertRecord()");
    const ULONG32 id = engine->NextDataID();
    if (id == 0)
        return Fail(ESP_TOO_MANY_DATA, engine->ClassRecord().QualifiedName());
    row.cid = cid;
    row.iid = id;
    row.iidNext = iidNext;
    // A new row: an id taken since the class row was read fails
    // (ESP_KEY_VIOLATION) instead of overwriting that row.
    if (!Store(row, 1))
        return 0;
    if (AtBegin()) {
        *head = id;
        position = AtBeginFlag;
    } else {
        // The new row is stored before its predecessor points to it. With 5 -> 8, the cursor on 5
        // and new id 12, row 12 already leads to 8 when row 5 is linked to 12.
        record.iidNext = id;
        if (!Store(record))
            return 0;
        position = AtMiddleFlag;
    }
    iidNext = id;
    // Without `advance` the cursor stays put, so a further insert lands in front of this row.
    return advance ? Next() : 1;
}

int TListUpdateTool::DeleteNextRecord()
{
    if (position == 0 || iidNext == 0)
        return OutOfOrder("TListUpdateTool::DeleteNextRecord()");
    if (!engine->LoadData(iidNext, cid))
        return TheFailure(*engine);
    const ULONG32 victim = iidNext;
    // Read now, because `Store` below overwrites the engine's data row.
    const ULONG32 successor = engine->DataRecord().iidNext;
    if (AtBegin()) {
        *head = successor;
        if (successor == 0)
            position = AtBeginFlag | AtEndFlag;
    } else {
        record.iidNext = successor;
        if (!Store(record))
            return 0;
        if (successor == 0)
            position = AtEndFlag;
    }
    iidNext = successor;
    // Deleted last, once nothing in the chain leads to it.
    if (!engine->DeleteDataItem(victim, 1))
        return TheFailure(*engine);
    return 1;
}
