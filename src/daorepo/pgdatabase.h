// The repository on a PostgreSQL server: `TZorvanePgDatabase`, the team's
// shared repository, a second implementation of the model's abstract
// repository beside the SQLite one, in the same library (libZrvnDao.so).
//
// Why beside the SQLite repository and not under the DAO-like layer: that
// layer is a table-type recordset over one database file, with its row
// locks in a side file beside it and a file's life (made under a temporary
// name, copied as a snapshot, deleted with its side files); a server has
// none of these. The abstract repository is what the suite sees, so the
// server form implements it directly over libpq, with the same four tables
// and columns (daorepo/schema.cpp is the one column list of both) and the
// same statuses.
//
// - An alias names the server by a libpq connection string or service name
//   in place of a database folder (daorepo/repokind.h); `GetName` is that
//   text. One repository per server database: the four tables of the
//   connection's schema. Credentials stay in libpq's own files (password
//   file, service file) or the login (peer, Kerberos); TLS as libpq's
//   settings say.
// - Long columns are `bigint` (holding 0 .. 2^32-1, so keys sort as the
//   unsigned ids do), Text and Memo columns `bytea`: texts are bytes and go
//   through untouched, whatever the server's encoding.
// - Every value is bound as a parameter; the statements are made from the
//   column list alone and prepared and planned once per connection.
// - Row edit locks are session advisory locks of the handle's connection
//   (`pg_try_advisory_lock`): held from `LockRecord` until the row is
//   written, released or left, and released by the server when the
//   connection ends or its process dies. No transaction is held for them.
//   Class rows are locked as (tag, cid); the rows of the other tables as one
//   64-bit key of table, class and item.
// - Storing a class is one transaction (`BeginTrans` .. `CommitTrans`,
//   nesting as savepoints). The outermost transaction takes the writers'
//   lock of the database (a transaction advisory lock, waited for as SQLite
//   waits for its write lock) in the exchange of its first statement, ahead
//   of it, and so does every write outside a transaction, so that no other
//   user's write lands inside a transaction; a transaction with no
//   statement sends nothing.
//   A Class row's lock released inside a transaction stays held until the
//   outermost one ends.
// - Failures: 2300, 2301, 2302 (a key that exists), 2303 (another handle's
//   lock), the text statuses 2304-2307, and 1033 "[DBERR=<SQLSTATE>] <the
//   server's message>" for anything else; 1022 `Create` over existing tables;
//   an answer that does not fit the schema (a column altered to another
//   type, a NULL key, a column missing, a row count other than asked for) is
//   refused before any of it is read, with 1033 "[DBERR=3049] The repository
//   is damaged: table '<table>', column '<column>' ...".
//
// Only the user-interface thread of the owning program calls in.
//
// Which file holds which part:
// - pgdatabase.cpp: the handle, its tables and records, open and close, the
//   look-ups by name and id, the Text table's text items handed on.
// - pgconnect.cpp: the connection and its login, statements one at a time.
// - pglocks.cpp: the writers' lock, the row edit locks, the transactions.
// - pgtable.h, pgtable.cpp: one table, its cursor and text items.
// - pgpipeline.cpp: statements sent together in pipeline mode, and the rows
//   a transaction holds back and writes so.
// - pgreadahead.cpp: a class read with its lock, the export's read-ahead.
// - pgschema.cpp: the four tables made, found, dropped.
// - pgresult.cpp: the rows of a server's answer read.
// - pginternal.h: what these files share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/string.h"
#include "model/database.h"

struct pg_conn;
class TZorvanePgTable;
struct TZorvanePgRecords;

class TZorvanePgDatabase : public TZorvaneDatabase {
public:
    explicit TZorvanePgDatabase(TSystem* system, const char* defaultUser = nullptr);
    TZorvanePgDatabase(const TZorvanePgDatabase&) = delete;
    TZorvanePgDatabase& operator=(const TZorvanePgDatabase&) = delete;
    ~TZorvanePgDatabase() override;

    // Binds the handle to the server that the alias names (100 while open;
    // 1033 for an alias that names a folder).
    int AttachToAlias(TDbAlias& alias) override;
    int Close() override;
    // Copies every row and text into the repository of `alias` (a folder or
    // a server), made there first (1022 when it exists).
    int Copy(TDbAlias& alias) override;
    int Create() override;
    // Drops the four tables; refused (1033 "[DBERR=3045] ...", as the SQLite
    // repository refuses a file in use) while this handle has the
    // repository open more than once or another handle has it open.
    int Delete() override;
    int Exists() override;
    int ForceClose() override;
    TClassRecord* GetClassRecord() override;
    TZorvaneDatabaseTable* GetClassTable() override;
    TDataRecord* GetDataRecord() override;
    TZorvaneDatabaseTable* GetDataTable() override;
    TMemberRecord* GetMemberRecord() override;
    TZorvaneDatabaseTable* GetMemberTable() override;
    const char* GetName() const override { return name; }
    TTextRecord* GetTextRecord() override;
    TZorvaneDatabaseTable* GetTextTable() override;
    int IsOpen() const override { return openCount > 0; }
    int Open(int exclusive, int readOnly, const char* connect) override;
    // By the name column, in one statement.
    int FindClassIdsByName(const char* name, std::vector<ULONG32>& ids) override;
    int FindClassNames(const std::vector<ULONG32>& ids, std::vector<std::string>& names) override;
    // The lock and the row in one exchange with the server, which brings
    // the class's Data, Member and Text rows with them: the loads of the
    // class below are served from those (each list once; a second load
    // reads it again) while this handle holds the lock and has written
    // nothing.
    int LoadClassLocked(ULONG32 cid) override;
    // Classes the loop loads soon, two at a time: their locks in one
    // statement (with the releases of `ReleaseLoadedClass` riding in it),
    // then their Class rows and each of their lists in one statement each,
    // sent in one exchange that is not waited for; its answers are read by
    // the load of the first of them (or by the handle's next statement, kept
    // for those loads). The loop names the classes after the one it loads
    // next; the two first of them that nothing was sent for go out together
    // (one alone only where the list ends), so that the server has the next
    // exchange while the handle reads the answers of this one. At most two
    // such exchanges are out, and only while no class row is held: the
    // server holds for the loop at most the class it treats, the one before
    // (its release rides with the next exchange) and the next three; what
    // the loop did not name last, what was read before this handle wrote,
    // and all that is out when a load fails are let go of.
    void ReadAheadClasses(const std::vector<ULONG32>& cids) override;
    int ReleaseLoadedClass() override;
    void SettleReadAhead() override;
    // Each in one statement (or served as said above).
    int LoadClassData(ULONG32 cid, std::vector<TDataRecord>& rows) override;
    int LoadClassMemberRows(ULONG32 cid, std::vector<TMemberRecord>& rows) override;
    int LoadClassTexts(ULONG32 cid, std::vector<TClassText>& texts) override;
    // The Class rows other connections hold now, from the server's lock table.
    int CountLockedClasses(LONG32& count) override;
    int TxtAppendChunk(const char* text) override;
    // In one insert of the new row.
    int TxtAddStream(std::istream& in) override;
    int TxtClose() override;
    LONG32 TxtGetChunkCount() override;
    const char* TxtGetChunkPtr() override;
    LONG32 TxtGetChunkSize() override;
    int TxtGetLine(char* buffer, unsigned size) override;
    int TxtLoadChunk(LONG32 index) override;
    int TxtOpen(LONG32 chunkSize) override;
    int BeginTrans() override;
    int CommitTrans() override;
    int Rollback() override;

    // The connection's side, for the tables.
    struct TParam {
        std::string bytes;
        bool null = false;
        bool binary = false;
    };
    struct TResult;
    // Runs a statement (prepared once per connection) with its parameters;
    // null with 1033 recorded in `failer` when the server refuses it.
    std::shared_ptr<TResult> Run(ESP& failer, const std::string& sql, const std::vector<TParam>& params);
    // Runs the statements one after the other in one exchange with the
    // server (each with a snapshot of its own, as if run one by one): their
    // results in order, empty with 1033 recorded in `failer` when the server
    // refuses one.
    struct TStatement {
        const std::string* sql;
        std::vector<TParam> params;
    };
    std::vector<std::shared_ptr<TResult>> RunAll(ESP& failer, const std::vector<TStatement>& statements);
    // This handle writes: what was read ahead is no longer sure, and
    // neither is what was sent for the class the loop loads next.
    void Writing();
    // This handle writes or lets go of the class row: what was read ahead
    // for the class is no longer sure.
    void ForgetReadAhead();
    // Row edit locks of this connection (see the head of the file).
    using TLockKey = std::tuple<int, std::int64_t, std::int64_t>;
    int LockRow(ESP& failer, const TLockKey& key);
    int UnlockRow(ESP& failer, const TLockKey& key, bool holdInTransaction);
    int InTransaction() const { return txDepth > 0; }
    // Inside a transaction: whether no row of table `table` (1 Data, 2
    // Member, 3 Text) has key (cid, iid) nor will have one but by this
    // handle: an id above every id of the class in that table (read once per
    // class; the transaction's writers' lock keeps other writers out); -1
    // with the failure in `failer`. `Added` notes a row added at once.
    int KeyIsFree(ESP& failer, int table, ULONG32 cid, ULONG32 iid);
    void Added(int table, ULONG32 cid, ULONG32 iid);
    // The highest class id, when the transaction read it and nothing was
    // written since (0: no class); false when it is not known.
    bool KnowsLastClassId(ULONG32& cid) const
    {
        cid = lastClass;
        return lastClassKnown && txDepth > 0;
    }
    // Runs the statement (the insert of a Class row) inside a transaction
    // together with the question KeyIsFree asks of class `cid`, in one
    // exchange; as Run does outside one.
    std::shared_ptr<TResult> RunNotingLastIds(
        ESP& failer, const std::string& sql, const std::vector<TParam>& params, ULONG32 cid);
    // Writes the rows the tables hold back (rows added in the transaction
    // with free keys, written with the handle's next statement), in few
    // exchanges with the server; with them the statement `with` (when not
    // null), whose result goes to `withResult` (null when it failed, with
    // the failure in `failer`). 0 when a held row is not written.
    int WriteHeldRows(ESP& failer, const TStatement* with = nullptr, std::shared_ptr<TResult>* withResult = nullptr);
    bool HoldsRows() const;
    // The writers' lock of the database, as the subquery a write joins.
    static const char* WriterLockSubquery();

private:
    int Connect(ESP& failer, int readOnly);
    // COMMIT and, when it succeeded, the statements after it, in one
    // exchange: whether the COMMIT succeeded (a failure of those after it
    // is recorded in `failer` all the same).
    int CommitWith(ESP& failer, const std::vector<TStatement>& after);
    // The name of the prepared statement of `sql` (prepared on first use).
    const std::string* Prepared(ESP& failer, const std::string& sql, int params);
    // An exchange sent for classes the loop loads soon (ReadAheadClasses).
    struct TTakenAhead;
    // Sends the statements (named by `names`) in one exchange without
    // waiting; false when they could not all be sent (the answers are read
    // all the same).
    bool SendAll(const std::vector<const std::string*>& names, const std::vector<TStatement>& statements);
    // Reads every answer of the exchange sent last up to its end: `results`
    // holds those of the statements that ran, in order, up to the first
    // that did not; false with 1033 recorded in `failer` when one failed.
    bool ReceiveAll(ESP& failer, bool sent, std::vector<std::shared_ptr<TResult>>& results);
    // The names of the statements, prepared on first use; empty with the
    // failure in `failer`.
    std::vector<const std::string*> PreparedAll(ESP& failer, const std::vector<TStatement>& statements);
    // A class row's lock taken (`lock`) or let go of, as a statement.
    static TStatement LockStatement(const TLockKey& key, bool lock);
    // The statements of LoadClassLocked: the lock, then the reads.
    std::vector<TStatement> LockAndRead(ULONG32 cid);
    // The statements of a read ahead of `cids` (one or two): the releases
    // not yet sent, the locks (with the releases of class rows in their
    // statement), then the reads.
    std::vector<TStatement> LocksAndReads(const std::vector<ULONG32>& cids);
    // The statement of `locks` try-locks and `releases` releases, each of a
    // key of two halves.
    const std::string& LocksSql(std::size_t locks, std::size_t releases);
    // The answer of a try-lock in column `column`: true when the lock was got.
    static bool Got(const TResult& result, int column = 0);
    // Before any other statement goes out: the answers of the exchange sent
    // ahead read (and kept), the releases not yet sent done.
    int Quiesce() { return !takenAhead.empty() || !unlocksToSend.empty() ? QuiesceNow() : 1; }
    int QuiesceNow();
    // Reads the answers of the exchanges sent ahead, in order, up to and
    // with `upTo`.
    void ReceiveAhead(const TTakenAhead* upTo);
    // The classes taken ahead let go of (their releases sent with the next
    // exchange), but for the exchanges `keep` (none when empty) keeps.
    void LetGoOfAhead(const std::function<bool(const TTakenAhead&)>& keep = {});
    // The releases not yet sent, in one exchange, waited for.
    int SendUnlocks(ESP& failer);
    // The rows of a class read with its lock (LoadClassLocked).
    struct TReadAhead;
    TReadAhead* ReadAheadOf(ULONG32 cid);
    void Disconnect();
    // Whether the four tables are there: 1 all, 0 none, -1 some (with a
    // failure: a damaged repository).
    int TablesThere(ESP& failer);
    int ExecPlain(ESP& failer, const char* sql);
    // In pipeline mode, before the statements of an exchange: the BEGIN
    // and the writers' lock of a transaction begun and not yet sent.
    bool SendPendingBegin();
    void DropHeldRows();
    void ForgetLastIds()
    {
        lastIdsOf = 0;
        lastClassKnown = false;
    }
    // The answer of the question of KeyIsFree kept for class `cid`; 0 with
    // the failure in `failer` when it does not fit.
    int NoteLastIds(ESP& failer, const TResult& result, ULONG32 cid);
    void EndTransactions();
    int CloseTables();

    String name;
    int openCount = 0;
    int txDepth = 0;
    // The outermost transaction is begun, its BEGIN and writers' lock not
    // sent yet: they go at the head of the transaction's first exchange, so
    // that beginning costs no wait for the server of its own.
    bool beginPending = false;
    // The BEGIN and the writers' lock lead the exchange sent last: their
    // answers are not the statements'.
    int beginAnswers = 0;
    pg_conn* conn = nullptr;
    std::map<std::string, std::string> prepared;
    std::map<TLockKey, int> lockRefs;
    std::vector<TLockKey> heldToEnd;
    std::unique_ptr<TZorvanePgRecords> records;
    std::unique_ptr<TReadAhead> readAhead;
    std::vector<std::unique_ptr<TTakenAhead>> takenAhead;
    // The classes the loop named last (ReadAheadClasses), until the next load.
    std::vector<ULONG32> upcoming;
    std::map<std::pair<std::size_t, std::size_t>, std::string> locksSql;
    // Class row locks let go of by ReleaseLoadedClass, done on the server
    // with the next exchange.
    std::vector<TLockKey> unlocksToSend;
    bool deferUnlocks = false;
    // The highest item id of class `lastIdsOf` in the Data, Member and Text
    // tables (KeyIsFree), 0 for none.
    ULONG32 lastIdsOf = 0;
    ULONG32 lastIds[4] = {0, 0, 0, 0};
    // The highest class id, read in the transaction's first exchange (under
    // the writers' lock) and known until this handle writes.
    bool lastClassKnown = false;
    ULONG32 lastClass = 0;
    bool writingHeld = false;
    // The shared lock of the repository's use is held (while open).
    bool holdsInUse = false;
    std::unique_ptr<TZorvanePgTable> classTable;
    std::unique_ptr<TZorvanePgTable> dataTable;
    std::unique_ptr<TZorvanePgTable> memberTable;
    std::unique_ptr<TZorvanePgTable> textTable;
};
