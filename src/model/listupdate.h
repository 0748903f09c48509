// The list update tool: a cursor over one list of data rows of the class
// that an update engine has open, through which a caller rewrites the list in
// place instead of rebuilding it.
//
// A list is a chain of Data rows: its head is a field of the owning row (the
// class row, a member row or a data row), each row's `iidNext` names the next
// and 0 ends it. The caller walks the list (`Next`), overwrites the row under
// the cursor (`SetRecord`), inserts new rows after the cursor (`InsertRecord`)
// and removes the row after it (`DeleteNextRecord`); the tool keeps the keys,
// the links and the head right, taking data item ids from the engine and
// deleting removed rows with everything that hangs off them. The head field
// is stored later with its owning row (`EndClass`, `EndFunction`). The class
// composer merges each edited list into the stored one this way:
//
//     TListUpdateTool tool(&engine);
//     tool.BeginListUpdate(engine.ClassRecord().iidBaseList);
//     // kept row: tool.Next(); tool.SetRecord(row);
//     // new row: tool.InsertRecord(row, 1);
//     // removed row: tool.DeleteNextRecord();
//     tool.EndListUpdate();
//
// Position flags: `AtBegin` before the first row, `AtMiddle` on a row with a
// successor, `AtEnd` on the last row; an empty list is before its first row
// and at its end. A call out of order fails with 666 and the operation's name
// as diagnostic; repository failures are taken over into the tool's status.
// After a failure the list is consistent as far as it was rewritten. The
// tool takes no locks (the engine holds the class row) and runs on its
// engine's thread.
#pragma once

#include "kernel/esp.h"
#include "kernel/types.h"
#include "model/itemrecords.h"

class TUpdateEngine;

class TListUpdateTool : public virtual ESP {
public:
    enum { AtBeginFlag = 1, AtMiddleFlag = 2, AtEndFlag = 4 };

    // The class is the engine's open class, or the repository's current
    // class when the engine is idle.
    explicit TListUpdateTool(TUpdateEngine* engine);
    ~TListUpdateTool() override = default;
    TListUpdateTool(const TListUpdateTool&) = delete;
    TListUpdateTool& operator=(const TListUpdateTool&) = delete;

    // Starts on the list whose head is `head` (kept by address): before its
    // first row.
    int BeginListUpdate(ULONG32& head);
    int EndListUpdate();

    int AtBegin() const { return (position & AtBeginFlag) != 0; }
    int AtMiddle() const { return (position & AtMiddleFlag) != 0; }
    int AtEnd() const { return (position & AtEndFlag) != 0; }
    // A row is under the cursor.
    int AtRecord() const { return position != 0 && !AtBegin(); }
    int IsEmpty() const { return position == (AtBeginFlag | AtEndFlag); }

    // Moves onto the next row.
    int Next();
    // The row under the cursor.
    int GetRecord(TDataRecord& row);
    // Writes `row` as the row under the cursor, keeping its class id, item id
    // and successor (they are set in `row`). A description, extra text or
    // parameter list that the old row named and `row` does not is deleted:
    // take the row with `GetRecord` and change it to keep them.
    int SetRecord(TDataRecord& row);
    // Inserts `row` after the cursor (at the head when before the first row),
    // with a new item id (set in `row`); with `advance` the cursor moves onto
    // it.
    int InsertRecord(TDataRecord& row, int advance);
    // Removes the row after the cursor with its texts and parameter list.
    int DeleteNextRecord();

protected:
    // Only while no list update is under way; 0 takes the engine's class.
    void SetClassId(ULONG32 cid);

private:
    // 666 with the operation's name.
    int OutOfOrder(const char* operation);
    // Writes `row` through the engine's Data table; a new row is added.
    int Store(TDataRecord& row, int isNew = 0);
    // The class whose rows are written: the tool's, else the repository's
    // current class.
    ULONG32 ClassId() const;

    TUpdateEngine* engine;
    int position = 0;
    ULONG32 cid = 0;
    ULONG32 iidCurrent = 0;
    ULONG32 iidNext = 0;
    ULONG32* head = nullptr;
    TDataRecord record;
};
