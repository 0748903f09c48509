// The repository on a server: the table cursor and the Text table's text
// items.
#include "daorepo/pgtable.h"

#include <algorithm>
#include <cstring>

#include "kernel/status.h"

// Keeps a cursor over one repository table on the server, with the row locks, edits and text items
// that go with it. The constructor builds the SQL once from the table's layout; moves then fetch
// single rows into an image, and GetRecord copies the image to the shared record. An edit runs
// from LockRecord to EndEdit, which UpdateRecord, DeleteRecord and a cursor move also reach.
// Inside a transaction new rows may be held in memory and changed there before they are written.
// Text is read in chunks between TxtOpen and TxtClose, but gathered whole in memory before it is
// written.
TZorvanePgTable::TZorvanePgTable(TZorvanePgDatabase* database, Layout layoutOf)
    : TZorvaneDatabaseTable(database), db(database), layout(std::move(layoutOf))
{
    // Table 3 is the Text table, the one whose statements carry a further column beyond the bound
    // ones.
    const bool memo = layout.tableNumber == 3;
    for (int i = 0; i < layout.bound; ++i)
        columns += (i ? "," : "") + Quoted(layout.defs[layout.bindings[i].index].name);
    const std::string table = Quoted(layout.name);
    const std::string keyList = layout.keys == 1 ? "\"cid\"" : "\"cid\",\"iid\"";
    const std::string keyDesc = layout.keys == 1 ? "\"cid\" DESC" : "\"cid\" DESC,\"iid\" DESC";
    const std::string keyArgs = layout.keys == 1 ? "$1::int8" : "($1::int8,$2::int8)";
    const std::string keyTuple = layout.keys == 1 ? "\"cid\"" : "(\"cid\",\"iid\")";
    keyWhere = layout.keys == 1 ? "\"cid\"=$1::int8" : "\"cid\"=$1::int8 AND \"iid\"=$2::int8";
    const std::string select = "SELECT " + columns + " FROM " + table;
    sqlFirst = select + " ORDER BY " + keyList + " LIMIT 1";
    sqlLast = select + " ORDER BY " + keyDesc + " LIMIT 1";
    // The pair is compared as a whole, first by class and then by item: after (5,9) comes (5,10)
    // if it exists, else perhaps (6,1). The cursor therefore needs just the last key, not an open
    // server cursor, and goes on even if that row is gone.
    sqlNext = select + " WHERE " + keyTuple + ">" + keyArgs + " ORDER BY " + keyList + " LIMIT 1";
    sqlPrevious = select + " WHERE " + keyTuple + "<" + keyArgs + " ORDER BY " + keyDesc + " LIMIT 1";
    sqlKey = select + " WHERE " + keyWhere;
    sqlClassFirst = select + " WHERE \"cid\"=$1::int8 ORDER BY \"iid\" LIMIT 1";
    // In no order: the server would set up a sort for each run of a plan
    // that does not walk the key's index (AppendRows puts them in order).
    sqlClass = "SELECT " + columns + (memo ? ",\"Text\"" : "") + " FROM " + table + " WHERE \"cid\"=$1::int8";
    sqlPair =
        "SELECT " + columns + (memo ? ",\"Text\"" : "") + " FROM " + table + " WHERE \"cid\" IN ($1::int8,$2::int8)";

    // Parameter numbers follow the bindings, and RecordParams fills them in the same order; a
    // change to one needs the other.
    std::string names, values, sets;
    for (int i = 0; i < layout.bound; ++i) {
        const DAORSETBINDING& b = layout.bindings[i];
        const std::string column = Quoted(layout.defs[b.index].name);
        const std::string value = "$" + std::to_string(i + 1) + (b.type == dbBindI4 ? "::int8" : "::bytea");
        names += (i ? "," : "") + column;
        values += (i ? "," : "") + value;
        sets += (i ? "," : "") + column + "=" + value;
    }
    const std::string text = "$" + std::to_string(layout.bound + 1) + "::bytea";
    // The key of the locked row follows the values (and the text).
    auto keyAfter = [&](int first) {
        const std::string cid = "\"cid\"=$" + std::to_string(first) + "::int8";
        return layout.keys == 1 ? cid : cid + " AND \"iid\"=$" + std::to_string(first + 1) + "::int8";
    };
    // Without a text the key follows the values directly. With three bound columns the key starts
    // at $4; in the update with a text, $4 is the text and the key starts at $5.
    const std::string lockedWhere = keyAfter(layout.bound + 1);
    // Each write twice: outside a transaction it takes the writers' lock
    // for its moment; inside one the transaction holds it already.
    for (int inTransaction = 0; inTransaction < 2; ++inTransaction) {
        const std::string lock = inTransaction ? "" : std::string(TZorvanePgDatabase::WriterLockSubquery()) + " w";
        // A duplicate key changes no row instead of raising an error, which inside a transaction
        // would abort all of it. AddWith tells the duplicate by the count of changed rows.
        sqlInsert[inTransaction] = "INSERT INTO " + table + "(" + names + (memo ? ",\"Text\"" : "") + ") SELECT " +
                                   values + (memo ? "," + text : "") + (inTransaction ? "" : " FROM " + lock) +
                                   " WHERE true ON CONFLICT DO NOTHING";
        // The text, when one was appended, is the last value.
        const std::string update = "UPDATE " + table + " SET " + sets;
        const std::string from = inTransaction ? "" : " FROM " + lock;
        sqlUpdate[inTransaction] = update + from + " WHERE " + lockedWhere;
        sqlUpdateText[inTransaction] = update + ",\"Text\"=" + text + from + " WHERE " + keyAfter(layout.bound + 2);
        sqlDelete[inTransaction] =
            "DELETE FROM " + table + (inTransaction ? "" : " USING " + lock) + " WHERE " + keyWhere;
    }
    // Has no conflict clause: the rows that are held back had their keys found free first, so a
    // duplicate here is an error.
    sqlInsertHeld = "INSERT INTO " + table + "(" + names + (memo ? ",\"Text\"" : "") + ") VALUES(" + values +
                    (memo ? "," + text : "") + ")";
    // Length and first chunk come in one answer, so a short text needs no second exchange.
    sqlTextHead =
        "SELECT length(\"Text\")::int8, substring(\"Text\" from 1 for $3::int4) FROM " + table + " WHERE " + keyWhere;
    sqlTextChunk = "SELECT substring(\"Text\" from $3::int4 for $4::int4) FROM " + table + " WHERE " + keyWhere;

    // The key columns must be the first bindings: they are the ones that may not be NULL, and Move
    // reads the key from bindings 0 and 1.
    for (int i = 0; i < layout.bound; ++i)
        shape.push_back(
            {layout.defs[layout.bindings[i].index].name, layout.bindings[i].type == dbBindI4, i >= layout.keys});
    shape.push_back({"Text", false, true});

    // Keeps the image of an empty record, from which Decode starts each row. This clears the
    // shared record too.
    layout.clear();
    cleared.assign(
        static_cast<const char*>(layout.record), static_cast<const char*>(layout.record) + layout.recordSize);
}

// Builds the advisory lock's key. A class row uses the form of two 32-bit numbers; other rows pack
// the table number into the top 2 bits, 30 bits of the class id below it and the item id into the
// low 32. Table 1, class 5, item 7 gives 4611686039902224391. PostgreSQL keeps the two forms
// apart, so they cannot meet.
TZorvanePgDatabase::TLockKey TZorvanePgTable::LockKey(ULONG32 cid, ULONG32 iid) const
{
    if (layout.tableNumber == 0)
        return {2, kClassRowTag, static_cast<std::int32_t>(cid)};
    const std::uint64_t bits = (static_cast<std::uint64_t>(layout.tableNumber) << 62) |
                               (static_cast<std::uint64_t>(cid & 0x3FFFFFFFu) << 32) | iid;
    return {1, static_cast<std::int64_t>(bits), 0};
}

void TZorvanePgTable::Decode(const TZorvanePgDatabase::TResult& result, int row, std::vector<char>& out) const
{
    out = cleared;
    DecodeInto(result, row, out.data());
}

// A NULL column leaves its field as it was, so the caller must pass a record that is cleared
// already, as Decode does.
void TZorvanePgTable::DecodeInto(const TZorvanePgDatabase::TResult& result, int row, char* record) const
{
    for (int i = 0; i < layout.bound; ++i) {
        if (result.Null(row, i))
            continue;
        const DAORSETBINDING& b = layout.bindings[i];
        char* field = record + b.offset;
        if (b.type == dbBindI4) {
            const std::uint32_t value = result.Long(row, i);
            std::memcpy(field, &value, 4);
        } else {
            std::string_view bytes = result.Bytes(row, i);
            // The binding's size counts the terminator: a field of 32 takes at most 31 bytes, and
            // a longer value is cut.
            const std::size_t n = std::min<std::size_t>(bytes.size(), b.size - 1);
            std::memcpy(field, bytes.data(), n);
            field[n] = '\0';
        }
    }
}

std::vector<TZorvanePgDatabase::TParam> TZorvanePgTable::RecordParams() const
{
    std::vector<TZorvanePgDatabase::TParam> params;
    // Room for the values plus a text and two key parts, the most that UpdateRecord appends.
    params.reserve(layout.bound + 3);
    const char* record = static_cast<const char*>(layout.record);
    for (int i = 0; i < layout.bound; ++i) {
        const DAORSETBINDING& b = layout.bindings[i];
        if (b.type == dbBindI4) {
            std::uint32_t value;
            std::memcpy(&value, record + b.offset, 4);
            params.push_back(LongParam(value));
        } else {
            // The length stops at the field's size, so a field filled to its last byte without a
            // terminator is not read past.
            params.push_back(BytesParam(std::string(record + b.offset, ::strnlen(record + b.offset, b.size))));
        }
    }
    return params;
}

int TZorvanePgTable::Open()
{
    ++openCount;
    if (!MoveFirst()) {
        // An empty table opens as well; the cursor is then at both ends.
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

void TZorvanePgTable::Close()
{
    // Only the last of the nested opens resets the cursor.
    if (openCount == 0 || --openCount > 0)
        return;
    TxtClose();
    ClearError();
    bof = eof = true;
    onRow = cached = false;
    locked = 0;
    appending = false;
    appended.clear();
}

// Runs a statement that yields at most one row and puts the cursor on it. Moving ends an edit
// first, which releases its lock and drops any appended text. With no row, atStart tells which end
// was reached, and the old key stays.
int TZorvanePgTable::Move(const std::string& sql, const std::vector<TZorvanePgDatabase::TParam>& params, bool atStart)
{
    if (locked && !EndEdit())
        return 0;
    cached = false;
    auto result = Run(sql, params);
    if (!result || !Fits(*result, false))
        return 0;
    if (result->Rows() == 0) {
        onRow = false;
        // No first or last row means that the table is empty, so both ends hold at once.
        if (sql == sqlFirst || sql == sqlLast) {
            bof = eof = true;
        } else {
            bof = atStart;
            eof = !atStart;
        }
        return Fail(ESP_END_OF_TABLE);
    }
    Decode(*result, 0, image);
    std::memcpy(&key[0], image.data() + layout.bindings[0].offset, 4);
    if (layout.keys == 2)
        std::memcpy(&key[1], image.data() + layout.bindings[1].offset, 4);
    bof = eof = false;
    onRow = cached = true;
    return 1;
}

// From before the first row a step forward goes to the first row, and from past the last a step
// back goes to the last; a step further out fails without asking the server.
int TZorvanePgTable::Step(bool forward)
{
    if ((bof && eof) || (forward ? eof : bof))
        return Fail(ESP_END_OF_TABLE);
    if (forward && bof)
        return MoveFirst();
    if (!forward && eof)
        return MoveLast();
    // After a failed seek there is no row to go on from.
    if (!onRow && !deletedHere)
        return Fail(ESP_END_OF_TABLE);
    deletedHere = false;
    return Move(forward ? sqlNext : sqlPrevious, KeyParams(key[0], key[1]), !forward);
}

int TZorvanePgTable::MoveNext()
{
    return Step(true);
}

int TZorvanePgTable::MovePrevious()
{
    return Step(false);
}

int TZorvanePgTable::Seek(ULONG32 cid, ULONG32 iid)
{
    // Item 0 in a table with two keys asks for the class's first item, whichever its id is.
    const bool byClass = layout.keys == 2 && iid == 0;
    std::vector<TZorvanePgDatabase::TParam> params = KeyParams(cid, iid);
    // The statement for a class has one parameter, and the server refuses a surplus one.
    if (byClass)
        params.resize(1);
    deletedHere = false;
    if (Move(byClass ? sqlClassFirst : sqlKey, params, false))
        return 1;
    // Move reports a missing row as an end of the table. Here the cursor is at neither end, so
    // both flags are taken back, and with no row a following step fails.
    if (Status() == ESP_END_OF_TABLE) {
        ClearError();
        bof = eof = false;
        onRow = false;
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    return 0;
}

int TZorvanePgTable::GetRecord()
{
    // Cleared first, so that a failed read leaves an empty record and not the previous row.
    layout.clear();
    if (cached) {
        std::memcpy(layout.record, image.data(), layout.recordSize);
        return 1;
    }
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    // Reached after a lock, an insert or an update, when the image may be out of date. The cached
    // flag stays off, so another call reads from the server again.
    auto result = Run(sqlKey, KeyParams(key[0], key[1]));
    if (!result || !Fits(*result, false))
        return 0;
    // A row that another user deleted under the cursor reads as none.
    if (result->Rows() == 0)
        return Fail(ESP_END_OF_TABLE);
    Decode(*result, 0, image);
    std::memcpy(layout.record, image.data(), layout.recordSize);
    return 1;
}

int TZorvanePgTable::LockRecord()
{
    if (locked)
        return 1;
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    // A row this handle added in the open transaction is seen by no other
    // until the commit: its edit needs no lock of the server. The rows of
    // the tables other than Class are written only under their class row's
    // lock, so none is taken for them until the transaction ends.
    const bool unseen = layout.tableNumber != 0 && db->InTransaction() && addedHere.count({key[0], key[1]}) != 0;
    if (!unseen && !db->LockRow(*this, LockKey(key[0], key[1])))
        return 0;
    locked = 1;
    lockedUnseen = unseen;
    // The locked key is kept apart from the cursor's, since EndEdit must release exactly the lock
    // that was taken and UpdateRecord may change the row's own key.
    lockedKey[0] = key[0];
    lockedKey[1] = key[1];
    // The row is read again under the lock.
    cached = false;
    return 1;
}

// Ends the edit and may be called with none open. Text that was appended but not yet written by an
// update is dropped.
int TZorvanePgTable::EndEdit()
{
    appending = false;
    appended.clear();
    if (!locked)
        return 1;
    locked = 0;
    // The rows read ahead were valid under the class row's lock, so they go with it.
    if (layout.tableNumber == 0)
        db->ForgetReadAhead();
    // No server lock was taken for this row, so there is none to release.
    if (lockedUnseen) {
        lockedUnseen = false;
        return 1;
    }
    return db->UnlockRow(*this, LockKey(lockedKey[0], lockedKey[1]), layout.tableNumber == 0);
}

void TZorvanePgTable::TransactionEnded()
{
    // After a commit other users see these rows, so they no longer count as this handle's own.
    addedHere.clear();
    // An edit of a row added in the transaction goes on under a lock of
    // the server from now on; a row another took meanwhile is left.
    if (locked && lockedUnseen) {
        lockedUnseen = false;
        if (!db->LockRow(*this, LockKey(lockedKey[0], lockedKey[1]))) {
            ClearError();
            locked = 0;
        }
    }
}

int TZorvanePgTable::UnlockRecord()
{
    return EndEdit();
}

int TZorvanePgTable::AddRecord()
{
    return AddWith(nullptr);
}

int TZorvanePgTable::AddWith(const std::string* text)
{
    if (!EndEdit())
        return 0;
    db->Writing();
    std::vector<TZorvanePgDatabase::TParam> params = RecordParams();
    // The Text table's insert has one more parameter, so an add without a text still passes an
    // empty one.
    if (layout.tableNumber == 3)
        params.push_back(BytesParam(text ? *text : std::string()));
    const ULONG32 cid = GetClassId(), iid = GetItemId();
    // A positive answer lets the row be held back, 0 sends it now with the conflict check, and a
    // negative one is a failure.
    const int free =
        layout.tableNumber != 0 && db->InTransaction() ? db->KeyIsFree(*this, layout.tableNumber, cid, iid) : 0;
    if (free < 0)
        return 0;
    // The index is noted before the push, when the list's size is still the position the new row
    // will get.
    if (free) {
        // Held back until the handle's next statement: the update that
        // links it into its list mostly comes first and changes it here.
        heldAt[{cid, iid}] = held.size();
        held.push_back({std::move(params)});
    } else {
        // A new class row's lists follow it: the question their keys ask
        // goes with it.
        auto result = layout.tableNumber == 0 ? db->RunNotingLastIds(*this, sqlInsert[db->InTransaction()], params, cid)
                                              : Run(sqlInsert[db->InTransaction()], params);
        if (!result)
            return 0;
        if (result->Changed() == 0)
            return Fail(ESP_KEY_VIOLATION);
        // Noted only after the server took the row, so a refused key is not counted as added.
        if (layout.tableNumber != 0)
            db->Added(layout.tableNumber, cid, iid);
    }
    key[0] = cid;
    key[1] = iid;
    // Lets LockRecord and UpdateRecord treat the row as unseen by others until the transaction
    // ends.
    if (db->InTransaction())
        addedHere.insert({key[0], key[1]});
    bof = eof = false;
    onRow = true;
    cached = deletedHere = false;
    return 1;
}

int TZorvanePgTable::LastClassId(ULONG32& cid)
{
    // Only the Class table can answer from what the handle knows already. A known id of 0 means
    // that there is no class, which is reported as the end of the table.
    if (layout.tableNumber != 0 || !db->KnowsLastClassId(cid))
        return TZorvaneDatabaseTable::LastClassId(cid);
    return cid != 0 ? 1 : Fail(ESP_END_OF_TABLE);
}

// Writes the record to the row it names, or to the locked row when there is one. A row still held
// back is changed in memory; otherwise an unlocked row is found and locked first. Success ends the
// edit and releases the lock.
int TZorvanePgTable::UpdateRecord()
{
    const auto heldRow = heldAt.find({GetClassId(), GetItemId()});
    // With a lock on some other row the record is meant for that row, so the held one must not be
    // touched.
    if (heldRow != heldAt.end() &&
        (!locked || (lockedKey[0] == heldRow->first.first && lockedKey[1] == heldRow->first.second))) {
        // Not written yet: the held row becomes the record (and the text).
        std::vector<TZorvanePgDatabase::TParam>& params = held[heldRow->second].params;
        // Saved before the parameters are rebuilt: without newly appended text the held row must
        // keep the text it was added with.
        TZorvanePgDatabase::TParam text = layout.tableNumber == 3 ? params.back() : TZorvanePgDatabase::TParam{};
        params = RecordParams();
        if (layout.tableNumber == 3)
            params.push_back(appending ? BytesParam(appended) : std::move(text));
        key[0] = heldRow->first.first;
        key[1] = heldRow->first.second;
        bof = eof = deletedHere = cached = false;
        onRow = true;
        db->Writing();
        return EndEdit();
    }
    if (!locked) {
        const ULONG32 cid = GetClassId(), iid = GetItemId();
        if (layout.tableNumber != 0 && db->InTransaction() && addedHere.count({cid, iid}) != 0) {
            // A row this handle added in the open transaction is there for
            // it alone: the cursor goes to it without a look.
            key[0] = cid;
            key[1] = iid;
            bof = eof = deletedHere = cached = false;
            onRow = true;
            if (!LockRecord())
                return 0;
        } else if (!Seek(cid, iid) || !LockRecord()) {
            return 0;
        }
    }
    db->Writing();
    std::vector<TZorvanePgDatabase::TParam> params = RecordParams();
    const bool withText = layout.tableNumber == 3 && appending;
    // The order must match the statement: values, then the text if there is one, then the key.
    if (withText)
        params.push_back(BytesParam(appended));
    // The row is found by its locked key while the values may carry a new one, so an update can
    // change the key.
    params.push_back(LongParam(lockedKey[0]));
    if (layout.keys == 2)
        params.push_back(LongParam(lockedKey[1]));
    auto result = Run((withText ? sqlUpdateText : sqlUpdate)[db->InTransaction()], params);
    if (!result)
        return 0;
    // The row is gone. The edit ends before the failure is set, so that the caller gets this
    // reason.
    if (result->Changed() == 0) {
        EndEdit();
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    key[0] = GetClassId();
    key[1] = GetItemId();
    cached = false;
    return EndEdit();
}

int TZorvanePgTable::DeleteRecord()
{
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    // The row's lock for the moment of the deletion: a row held by another
    // is never deleted under it.
    if (!LockRecord())
        return 0;
    db->Writing();
    auto result = Run(sqlDelete[db->InTransaction()], KeyParams(key[0], key[1]));
    // The edit ends first in this test, so the lock is released even when the deletion failed.
    if (!EndEdit() || !result)
        return 0;
    onRow = cached = false;
    // The key still marks where the deleted row was, so the next row can be found from it.
    // Deleting the last row leaves the cursor past the end and still succeeds.
    deletedHere = true;
    if (!Move(sqlNext, KeyParams(key[0], key[1]), false)) {
        if (Status() != ESP_END_OF_TABLE)
            return 0;
        ClearError();
    }
    return 1;
}

// Puts the cursor on a row of an answer that was read elsewhere, with no exchange of its own. With
// lockedNow the server's lock was taken already, so only the edit's state is set, and the record
// is filled as after GetRecord.
int TZorvanePgTable::Arrive(const TZorvanePgDatabase::TResult& result, int row, bool lockedNow)
{
    deletedHere = false;
    bof = eof = false;
    if (row < 0 || row >= result.Rows()) {
        onRow = cached = false;
        return Fail(ESP_RECORD_NOT_FOUND);
    }
    Decode(result, row, image);
    std::memcpy(&key[0], image.data() + layout.bindings[0].offset, 4);
    onRow = cached = true;
    if (lockedNow) {
        locked = 1;
        lockedUnseen = false;
        lockedKey[0] = key[0];
        // Class rows have no item id, so the second part of the key is 0.
        lockedKey[1] = 0;
        std::memcpy(layout.record, image.data(), layout.recordSize);
    }
    return 1;
}

// ---- Text items

int TZorvanePgTable::TxtOpen(LONG32 size)
{
    if (textOpen && !TxtClose())
        return 0;
    size = TZorvaneDatabase::ClampChunkSize(size);
    if (!onRow)
        return Fail(ESP_END_OF_TABLE);
    std::vector<TZorvanePgDatabase::TParam> params = KeyParams(key[0], key[1]);
    params.push_back(LongParam(static_cast<std::uint32_t>(size)));
    auto result = Run(sqlTextHead, params);
    if (!result)
        return 0;
    if (result->Rows() == 0)
        return Fail(ESP_END_OF_TABLE);
    static const TPgColumn kHead[] = {{"Text", true, true}, {"Text", false, true}};
    if (!FitsColumns(*this, *result, layout.name, kHead, std::size(kHead), 1))
        return 0;
    const std::int64_t bytes = result->Null(0, 0) ? 0 : result->Long(0, 0);
    // Rounded up, so that a shorter last piece counts: 2500 bytes in chunks of 1000 give (2500 +
    // 999) / 1000 = 3. A NULL or empty text has no chunks.
    const std::int64_t count = (bytes + size - 1) / size;
    textOpen = true;
    chunkSize = size;
    chunkCount = static_cast<LONG32>(count);
    // One before the first chunk, so that TxtGetLine starts by loading chunk 0.
    currentChunk = -1;
    chunkLoaded = false;
    readPos = 0;
    firstChunk = std::string(result->Bytes(0, 1));
    haveFirst = true;
    return 1;
}

int TZorvanePgTable::TxtClose()
{
    if (textOpen) {
        readMark = 0;
        // Closing the text also ends an edit of the row; a failure to release the lock is cleared
        // and does not fail the close.
        if (locked && !EndEdit())
            ClearError();
        chunk.clear();
        chunk.shrink_to_fit();
        firstChunk.clear();
        chunkLoaded = haveFirst = false;
        textOpen = false;
    }
    return Error() ? 0 : 1;
}

int TZorvanePgTable::TxtLoadChunk(LONG32 index)
{
    if (!textOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (index < 0 || index >= chunkCount)
        return Fail(ESP_INVALID_CHUNK);
    if (index == 0 && haveFirst) {
        // The piece that TxtOpen brought is moved out and serves once; loading chunk 0 again asks
        // the server.
        chunk = std::move(firstChunk);
    } else {
        std::vector<TZorvanePgDatabase::TParam> params = KeyParams(key[0], key[1]);
        // The server counts bytes from 1: chunk 2 of size 1000 starts at byte 2001.
        params.push_back(LongParam(static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(chunkSize) + 1));
        params.push_back(LongParam(static_cast<std::uint32_t>(chunkSize)));
        auto result = Run(sqlTextChunk, params);
        if (!result)
            return 0;
        // The row was deleted after the text was opened.
        if (result->Rows() == 0)
            return Fail(ESP_END_OF_TABLE);
        static const TPgColumn kChunk[] = {{"Text", false, true}};
        if (!FitsColumns(*this, *result, layout.name, kChunk, std::size(kChunk), 1))
            return 0;
        chunk.assign(result->Bytes(0, 0));
    }
    haveFirst = false;
    chunkLoaded = true;
    currentChunk = index;
    readPos = 0;
    readMark = 1;
    return 1;
}

// Reads one line without its newline, across chunk borders if need be. A line longer than the
// buffer comes in parts: with a size of 5, "abcdef" gives "abcd" and then "ef". When the text ends
// the call returns 0 with ESP_END_OF_TEXT, yet the buffer may hold a last line that had no
// newline, so callers must look at it.
int TZorvanePgTable::TxtGetLine(char* buffer, unsigned size)
{
    if (!textOpen)
        return Fail(ESP_TEXT_NOT_OPEN);
    if (!buffer || size == 0)
        return Fail(ESP_PRECONDITION_FAILURE);
    unsigned stored = 0;
    bool more = true;
    // One byte stays free for the terminator.
    while (stored + 1 < size) {
        if (!chunkLoaded || readPos >= chunk.size()) {
            if (currentChunk + 1 >= chunkCount) {
                more = false;
                break;
            }
            if (!TxtLoadChunk(currentChunk + 1)) {
                // What was read before the failure stays in the buffer as a proper string.
                buffer[stored] = '\0';
                return 0;
            }
            continue;
        }
        // Up to the line's end or the buffer's, in one copy.
        const char* from = chunk.data() + readPos;
        const std::size_t left = chunk.size() - readPos;
        const std::size_t room = size - 1 - stored;
        const void* end = std::memchr(from, '\n', std::min(left, room));
        const std::size_t n = end ? static_cast<const char*>(end) - from : std::min(left, room);
        std::memcpy(buffer + stored, from, n);
        stored += static_cast<unsigned>(n);
        readPos += n;
        if (end) {
            // Steps over the newline, so that the next call starts at the following line.
            ++readPos;
            break;
        }
    }
    buffer[stored] = '\0';
    return more ? 1 : Fail(ESP_END_OF_TEXT);
}

// Gathers text for the locked row, taking the lock with the first piece if needed. Nothing reaches
// the server before UpdateRecord, and ending the edit another way loses the pieces.
int TZorvanePgTable::TxtAppendChunk(const char* text)
{
    if (textOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    if (!locked && !LockRecord())
        return 0;
    // The first piece starts from empty, so the gathered text replaces the old one and does not
    // extend it. A null or empty piece alone thus empties the text.
    if (!appending) {
        appending = true;
        appended.clear();
    }
    appended += text ? text : "";
    return 1;
}

int TZorvanePgTable::TxtAddStream(std::istream& in)
{
    if (textOpen)
        return Fail(ESP_TEXT_STILL_OPEN);
    std::string text;
    // The whole stream is gathered first, since the new row and its text go in one insert.
    TZorvaneDatabase::ForEachTextPiece(in, [&](const char* piece) {
        text += piece;
        return 1;
    });
    return AddWith(&text);
}
