// The abstract repository: `TZorvaneDatabase`, one repository (one database
// file) with its four tables, and `TZorvaneDatabaseTable`, one table with a
// current row and a record buffer.
//
// Everything that reads or writes the repository goes through these two
// classes (engines, views and dialogs through the `TDatabaseUser` mix-in);
// the repositories that implement them (the SQLite repository of the
// programs, the in-memory one of the tests) live above the model. Every
// operation that can fail returns 1 on success and 0 on failure with the
// reason in the object's ESP; the database's own operations that work through
// a table take the table's failure over.
//
// The contract, beyond each operation's comment:
//   - Tables and keys: Class is keyed by `cid`, Data, Member and Text by
//     (`cid`, `iid`); rows are visited in ascending key order, so a scan from
//     (cid, 0) visits a class's rows in item-id order.
//   - Each table has one record buffer (reached through the database's
//     record getters); `GetRecord` copies the current row into it, `AddRecord`
//     and `UpdateRecord` write it.
//   - Edit locks: a row is held from `LockRecord` until `UpdateRecord`,
//     `UnlockRecord`, `TxtClose`, a move or a seek of the same table. Another
//     handle's lock (another user, another connection, another process) gives
//     2303 to `LockRecord`, `UpdateRecord` and `DeleteRecord`; a handle that
//     is closed for good (or a process that dies) releases its locks.
//   - Text items: the text of a Text row is read in chunks and by lines
//     (`TxtOpen` .. `TxtClose`), and written by appending to the current row:
//     the first `TxtAppendChunk` of an edit of the row replaces its text, the
//     following ones add to it, and `UpdateRecord` writes the collected text
//     with the row (`UnlockRecord`, a move or a seek drop it). So loading a
//     text row and appending a whole new text replaces the old one, which is
//     what the update engine relies on.
//   - `TxtGetLine` delivers the last line of a text that has no line end in
//     the buffer together with the end-of-text failure (0, status 2304):
//     callers read until 0 and then use a non-empty buffer as the last line.
//   - Transactions (`BeginTrans` .. `CommitTrans` or `Rollback`, nesting):
//     a rollback puts back every row and text of the four tables as they were
//     at the matching `BeginTrans`, a commit of the outermost makes the
//     writes lasting; a commit or rollback without an open transaction
//     fails; the last `Close` rolls back a transaction left open. A row
//     lock held before a rollback is held after it; a Class row's lock
//     released inside a transaction stays held against other handles until
//     the outermost transaction ends, so that no other user takes the class
//     and reads it as it was before the uncommitted write (the rows of a
//     class are written only under its class row's lock). Other users' writes never land inside another's transaction (they
//     wait or fail). Callers never hold one while the user is asked
//     anything, since it keeps every other writer out.
//
// Statuses: 2300 no such row, 2301 end of table, 2302 duplicate key, 2303
// locking violation, 2304 end of text, 2305 no text open, 2306 bad chunk
// index, 2307 text still open, 1022 `Create` over an existing file, 100
// `AttachToAlias` while open.
//
// All calls come from the user-interface thread of the program that owns the
// database object.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"

struct TClassRecord;
struct TDataRecord;
struct TMemberRecord;
struct TTextRecord;
class TDataRecordVector;
class TDbAlias;
class TMemberRecordVector;
class TSystem;
class TZorvaneDatabase;

class TZorvaneDatabaseTable : public virtual ESP {
public:
    explicit TZorvaneDatabaseTable(TZorvaneDatabase* database) : database(database) {}
    TZorvaneDatabaseTable(const TZorvaneDatabaseTable&) = delete;
    TZorvaneDatabaseTable& operator=(const TZorvaneDatabaseTable&) = delete;
    ~TZorvaneDatabaseTable() override = default;

    // Adds the record buffer as a new row, which becomes current and is not
    // locked; a key that exists gives 2302.
    virtual int AddRecord() = 0;
    // Deletes the current row; the row that followed it becomes current (or
    // the position is past the end), which is no failure.
    virtual int DeleteRecord() = 0;
    // The class id of the record buffer.
    virtual ULONG32 GetClassId() const = 0;
    // The item id of the record buffer (the class id for the Class table).
    virtual ULONG32 GetItemId() const = 0;
    // Clears the record buffer and copies the current row into it; 2301 when
    // there is no current row.
    virtual int GetRecord() = 0;
    // "Class", "Data", "Member" or "Text".
    virtual const char* GetTableName() const = 0;
    // The position is before the first row.
    virtual int IsBof() = 0;
    // The position is after the last row.
    virtual int IsEof() = 0;
    // The current row is locked by this table.
    virtual int IsLocked() const = 0;
    // Takes the edit lock of the current row (success when held already);
    // another handle's lock gives 2303.
    virtual int LockRecord() = 0;
    // Moves in key order; 2301 on an empty table and past either end. Moves
    // do not read the row.
    virtual int MoveFirst() = 0;
    virtual int MoveLast() = 0;
    virtual int MoveNext() = 0;
    virtual int MovePrevious() = 0;
    // Positions on the row with the key; for the tables keyed by two ids
    // `iid` 0 stands for the class's first row, and the Class table ignores
    // `iid`. No such row: 2300.
    virtual int Seek(ULONG32 cid, ULONG32 iid) = 0;
    // Releases the lock without writing (success when none is held).
    virtual int UnlockRecord() = 0;
    // Writes the record buffer over the row with the buffer's key (seeking
    // and locking it first when the current row is not locked) and releases
    // the lock; no such row: 2300.
    virtual int UpdateRecord() = 0;

    // Takes the lock, waiting one second between attempts as long as the row
    // is locked by another handle (2303) and retries remain: with 5 retries a
    // lock is tried six times over about five seconds, with 0 or less once.
    // Any other failure ends at once.
    int LockRecordWait(int retries);
    // A new row (`AddRecord`) or an update; an update of a row that another
    // user deleted (2300) adds it again.
    int Store(int isNew);
    // Adds the record buffer as a new row and takes its lock as
    // `LockRecordWait(retries)` does: 2302 when the key is taken (nothing
    // added), 2303 when the wait ends (the row added all the same). The
    // default adds the row, then locks it. Inside a transaction a table may
    // hold the row back, locked, until `UpdateRecord` of it (or any other
    // use of the table) writes it once, whole: nobody else sees it before
    // the transaction ends anyway.
    virtual int AddLockedRecord(int retries);
    // The class id of the last row (the largest key); 2301 on an empty
    // table. The default moves there and reads the row (the cursor and the
    // record buffer move); a table may answer from what it knows inside a
    // transaction, moving neither.
    virtual int LastClassId(ULONG32& cid);

    TZorvaneDatabase* GetDatabase() const { return database; }
    TZorvaneDatabase* GetZorvaneDatabase() const { return database; }

    // How `LockRecordWait` waits between attempts: sleeping, unless another
    // waiter is installed (tests install a clock of their own). Returns the
    // previous waiter; an empty function restores sleeping.
    using TLockWaitSleep = std::function<void(int milliseconds)>;
    static TLockWaitSleep SetLockWaitSleep(TLockWaitSleep sleep);

private:
    TZorvaneDatabase* database;
};

// The text of one Text row, as `LoadClassTexts` reads it.
struct TClassText {
    ULONG32 iid = 0;
    std::string text;
};

class TZorvaneDatabase : public virtual ESP {
public:
    // Member functions of a class by category (`GetFnCounts`).
    struct FNCOUNTS {
        LONG32 lConstructors;
        LONG32 lDestructors;
        LONG32 lMembers;
        LONG32 lOperators;
        LONG32 lGlobals;
        LONG32 lGlobalOperators;
    };

    explicit TZorvaneDatabase(TSystem* system);
    TZorvaneDatabase(const TZorvaneDatabase&) = delete;
    TZorvaneDatabase& operator=(const TZorvaneDatabase&) = delete;
    ~TZorvaneDatabase() override;

    TSystem* GetSystem() const { return system; }

    // Binds the object to the alias's database file (the alias's database
    // folder and the file name of profile item 8); 100 while open.
    virtual int AttachToAlias(TDbAlias& alias) = 0;
    // Undoes one `Open`; the last closes the tables and the file. Closing a
    // closed database succeeds.
    virtual int Close() = 0;
    // Copies the database file to the file of another alias.
    virtual int Copy(TDbAlias& alias) = 0;
    // Creates the file with its four empty tables and leaves it closed; 1022
    // with the file name when it exists; a half-made file is removed again.
    virtual int Create() = 0;
    // Closes the database and deletes its file.
    virtual int Delete() = 0;
    // 1 when the database is open or its file exists.
    virtual int Exists() = 0;
    // Closes at once whatever the open count.
    virtual int ForceClose() = 0;
    virtual TClassRecord* GetClassRecord() = 0;
    virtual TZorvaneDatabaseTable* GetClassTable() = 0;
    virtual TDataRecord* GetDataRecord() = 0;
    virtual TZorvaneDatabaseTable* GetDataTable() = 0;
    // Counts the class's Member rows by category, a normal function or
    // operator counting as global when its global bit is set; all 0 for cid 0
    // or a class without members.
    virtual int GetFnCounts(ULONG32 cid, FNCOUNTS* counts);
    virtual TMemberRecord* GetMemberRecord() = 0;
    virtual TZorvaneDatabaseTable* GetMemberTable() = 0;
    // The path of the database file.
    virtual const char* GetName() const = 0;
    virtual TTextRecord* GetTextRecord() = 0;
    virtual TZorvaneDatabaseTable* GetTextTable() = 0;
    // Idle time for the storage engine.
    virtual int Idle() { return 1; }
    // Removes what a creation or copy of the attached repository left beside
    // it when it died half-way (temporary files nobody holds); the
    // repository itself stays. Nothing to do for a repository on a server.
    virtual void RemoveLeftovers() {}
    // Removes the attached repository's file when it holds no table at all
    // (an empty file, a database with an empty schema) and nobody has it
    // open, so that it can be made whole; 1 when it was removed. A file that
    // holds anything stays. Nothing to do for a repository on a server.
    virtual int RemoveEmpty() { return 0; }
    // The ids of the classes whose stored name is `name`, in class id order,
    // read without locks. The default scans the Class table (its cursor and
    // record buffer move); a repository with an index on the name looks
    // them up there.
    virtual int FindClassIdsByName(const char* name, std::vector<ULONG32>& ids);
    // The stored name of each class of `ids` in turn, read without locks; a
    // class that is not there or cannot be read is left out. The default seeks each on the Class
    // table (its cursor and record buffer move); a repository may read them
    // in one statement.
    virtual int FindClassNames(const std::vector<ULONG32>& ids, std::vector<std::string>& names);
    // 1 when other handles may use the repository now. While 0, a long run
    // of stores may hold one transaction across several classes. The
    // default answers 1.
    virtual int SharedWithOthers() { return 1; }
    // Class `cid` was made in the open transaction and had no row before
    // it: none of its Data, Member or Text rows exist yet. A repository may
    // keep that instead of looking when they are added. The default does
    // nothing.
    virtual void NoteNewClass(ULONG32 /*cid*/) {}
    // The number of classes that other users hold for editing now (their
    // edit locks), asked without taking any; the database is opened for the
    // question when it is closed, and a missing database has none. The
    // default, for a repository without row locks, answers 0.
    virtual int CountLockedClasses(LONG32& count)
    {
        count = 0;
        return 1;
    }
    // The reads until `EndRead` see one state of the repository, the one of
    // the first of them, which lets a repository serve them at less cost;
    // others may still write. A class row locked meanwhile
    // (`LoadClassLocked`) is read as the repository holds it under the lock:
    // the state moves on to it when another user has written since, so one
    // snapshot may serve many classes locked one after another. The default
    // does nothing.
    virtual int BeginRead() { return 1; }
    virtual void EndRead() {}
    // Locks the class row `cid` on the Class table and reads it into the
    // Class record buffer, as a seek, `LockRecord` and `GetRecord` of the
    // table do (the table's cursor and lock are those of that path, and
    // `UnlockRecord` of the table releases it). 2300 when the row is gone,
    // 2303 when another user holds it, no wait; after any failure no lock
    // is left. The default takes those three steps; a repository may lock
    // and read the row in one.
    virtual int LoadClassLocked(ULONG32 cid);
    // Reading ahead in a class loop, for a repository whose every exchange
    // waits for a server (the defaults do nothing more than the plain
    // steps). A loop that treats its classes one by one, holding the one it
    // treats, may name before each load (`ReadAheadClasses`) the classes it
    // will load after that one with `LoadClassLocked`, in order, up to
    // `kReadAheadClasses` of them (fewer only where its list ends): the
    // repository may then take some of those classes' locks and read them,
    // each read after the lock, while the loop treats this one; what it got
    // is used by the load of that class (a lock it could not get gives that
    // load its 2303) and let go of otherwise. `ReleaseLoadedClass` lets go
    // of the class row the loop loaded, as `UnlockRecord` of the Class table
    // does, but the repository may do it on the server with its next
    // exchange. `SettleReadAhead` lets go of all that the read ahead took and
    // of every release not yet done, and returns when the server has done
    // them: the loop calls it before the user is shown or asked anything and
    // when it ends, so that no class of it stays locked meanwhile. A loop
    // that never calls `ReadAheadClasses` may still use the other two.
    static constexpr int kReadAheadClasses = 3;
    virtual void ReadAheadClasses(const std::vector<ULONG32>& /*cids*/) {}
    virtual int ReleaseLoadedClass();
    virtual void SettleReadAhead() {}
    virtual int IsOpen() const = 0;
    // Inserts copies of the class's Member rows in name order: every row
    // (category -1) or those of one `FNCATEGORY`, at most `maxCount` (-1: no
    // limit). cid 0 is the class in the Class record buffer. A class without
    // members is no failure.
    virtual int LoadClassMembers(ULONG32 cid, TMemberRecordVector& rows, int category, int maxCount);
    // Follows a data list from its first item through `iidNext`, adding a
    // copy of each row in name order (`sorted`) or in list order. cid 0 is
    // the class in the Class record buffer; a missing row is a failure.
    virtual int LoadDataList(ULONG32 cid, ULONG32 firstIid, TDataRecordVector& rows, int sorted);
    // Follows a data list from its first item through `iidNext`, reading
    // each row into the Data record buffer and handing it to `visit`, which
    // answers 0 to stop (its failure, if any, is its own). `visit` may read
    // other rows: the next id is taken before it runs. cid 0 is the class in
    // the Class record buffer. A missing row fails; so does a chain that
    // leads back to a row it passed, which would otherwise be followed for
    // ever. Every reader of a data list walks it here.
    int WalkDataList(ULONG32 cid, ULONG32 firstIid, const std::function<int(const TDataRecord&)>& visit);
    // Copies every Data row of the class (cid 0: the class in the Class
    // record buffer) into `rows` in item-id order, so that a reader of many
    // of its lists reads the class once and walks them with the overload
    // below. The default scans the Data table (its cursor and record buffer
    // move); a repository may read them in one statement.
    virtual int LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows);
    // Copies every Member row of the class (cid 0: the class in the Class
    // record buffer) into `rows` in item-id order, as `LoadClassData` does
    // for Data rows. The default scans the Member table (its cursor and
    // record buffer move); a repository may read them in one statement.
    virtual int LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows);
    // Copies the text of every Text row of the class (cid 0: the class in
    // the Class record buffer) into `texts` in item-id order, so that a
    // reader of many of its texts reads the class once. The default scans the
    // Text table and reads each text by its chunks (the Text cursor, record
    // buffer and open text move; a zero byte in a text's last chunk ends the
    // text, as the chunk's length is not known otherwise); a repository may
    // read them in one statement. No row is locked.
    virtual int LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts);
    // `WalkDataList` over rows that `LoadClassData` read: each row visited is
    // copied into the Data record buffer; a missing row fails with 2300.
    int WalkDataList(
        const std::vector<TDataRecord>& rows, ULONG32 firstIid, const std::function<int(const TDataRecord&)>& visit);
    // Reads the Data and Member rows of class `cid` (0: the class in the
    // Class record buffer) once, with `LoadClassData` and
    // `LoadClassMemberRows`, and serves `WalkDataList` and `LoadClassMembers`
    // of that class from them until `ReleaseClassRows`: for a reader of many
    // lists of one class inside a read snapshot (`BeginRead`), where the rows
    // cannot change. Nothing may write the class's rows while they are held.
    // A served walk copies each row into the Data record buffer, as a read
    // one does; a served `LoadClassMembers` leaves the Member table's cursor
    // and record buffer where they were. 0, with nothing held, when the rows
    // cannot be read; a second hold replaces the first.
    int HoldClassRows(ULONG32 cid);
    void ReleaseClassRows();
    // `Copy`, then `Delete`.
    virtual int Move(TDbAlias& alias);
    // Opens the file and its four tables; when open already, only the open
    // count rises. A failed open leaves everything closed.
    virtual int Open(int exclusive, int readOnly, const char* connect) = 0;

    // Text items of the current Text row (see the contract above).
    // Appends to the current row's text, locking the row; 2307 while a text
    // is open for reading.
    virtual int TxtAppendChunk(const char* text) = 0;
    // Ends reading and releases the row's lock.
    virtual int TxtClose() = 0;
    // The open text's number of chunks, 0 when none is open.
    virtual LONG32 TxtGetChunkCount() = 0;
    // The chunk loaded last, null when none.
    virtual const char* TxtGetChunkPtr() = 0;
    virtual LONG32 TxtGetChunkSize() = 0;
    // The next line without its '\n', at most size - 1 characters (a longer
    // line continues at the next call); 2304 at the end (with a last line
    // that has no line end in the buffer), 2305 when no text is open.
    virtual int TxtGetLine(char* buffer, unsigned size) = 0;
    // Loads chunk `index`; 2306 outside 0 .. count - 1, 2305 when no text is open.
    virtual int TxtLoadChunk(LONG32 index) = 0;
    // Opens the current Text row for reading in chunks of `chunkSize` (0:
    // 8192; clamped to 1024 .. 65535); an open text is closed first.
    virtual int TxtOpen(LONG32 chunkSize) = 0;

    // Transactions: a class is stored in one, begun before its first write
    // and committed after its last, and rolled back on a failure or a
    // cancel, so that no class is ever stored half-written (nor left so by a
    // process that dies in the middle). They nest; a rollback undoes the
    // innermost. A Class row's lock released inside one lasts until the
    // outermost ends. Every repository implements
    // them: there is no default that would store a class in pieces.
    virtual int BeginTrans() = 0;
    virtual int CommitTrans() = 0;
    virtual int Rollback() = 0;

    // Appends a stream in pieces of at most 8191 characters until it ends or
    // gives nothing; 0 at the first failed append.
    int TxtAppendStream(std::istream& in);
    // Adds a Text row from the Text record buffer with the text read from
    // `in` in the pieces of `TxtAppendStream`, and makes it the current row:
    // what `AddRecord`, `TxtAppendStream` and `UpdateRecord` of the new row
    // store, which the default does. A repository may write it in one go.
    virtual int TxtAddStream(std::istream& in);
    // Hands `in` to `append` in the pieces of `TxtAppendStream`, each
    // zero-terminated; 0 at the first piece it refuses.
    static int ForEachTextPiece(std::istream& in, const std::function<int(const char* piece)>& append);

    // The chunk size that `TxtOpen(chunkSize)` uses.
    static LONG32 ClampChunkSize(LONG32 chunkSize);

protected:
    // The end of a scan of `table`: 1 when it ran off the end (the status is
    // cleared), else 0 with the table's failure taken over.
    int EndOfScan(TZorvaneDatabaseTable& table);
    // The database file of an alias: the alias's database folder and the
    // file name of system-profile item 8 ("Zorvane.db" when it is empty), as
    // a full path. 0, with the failure taken over, when it cannot be formed.
    int GetNameFromAlias(TDbAlias& alias, String& path);

private:
    // Reads the class's Member rows in item-id order into the Member record
    // buffer and hands each to `visit`, which answers 0 to stop. A class
    // without members is no failure; a failed read is.
    int ScanClassMembers(ULONG32 cid, const std::function<int(const TMemberRecord&)>& visit);
    // The same over the current row of any table keyed by (cid, iid): the
    // row is in the table's record buffer when `visit` runs.
    int ScanClassRows(TZorvaneDatabaseTable& table, ULONG32 cid, const std::function<int()>& visit);
    // The whole text of the current Text row, read by its chunks.
    int ReadWholeText(std::string& text);
    // Follows a chain of Data rows from `firstIid` through `iidNext`: `read`
    // puts row `iid` into the Data record buffer (0 with the failure taken
    // over when it cannot), `visit` answers 0 to stop. A chain that leads
    // back to a row it passed fails. Both walks of a data list call it with
    // their own `read`, which is called directly, not through a function
    // object (defined in database.cpp, the one place that uses it).
    template <typename Read>
    int WalkChain(ULONG32 firstIid, Read&& read, const std::function<int(const TDataRecord&)>& visit);

    struct THeldClassRows;
    // The rows that `HoldClassRows` keeps, when they are of class `cid`.
    const THeldClassRows* HeldRowsOf(ULONG32 cid) const;

    TSystem* system;
    std::unique_ptr<THeldClassRows> held;
};
