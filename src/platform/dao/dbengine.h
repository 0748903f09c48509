// The engine and workspace of the DAO-like layer over SQLite: database files
// are created, opened, copied and deleted here.
//
// A database is one SQLite file in write-ahead-log mode, so that readers and
// one writer of other processes go on side by side and a process killed in
// the middle of a write leaves the last committed state. Beside it lie its
// side files, made and removed by the layer: "<file>-wal" and "<file>-shm"
// (SQLite's log and its index) and "<file>.locks" (the row locks and the open
// mark, platform/dao/rowlocks.h).
//
// - `CreateDatabase` makes a new file and never touches an existing one
//   (3204); `OpenDatabase` opens an existing file and never makes one (3024).
// - `CreateDatabaseAside` makes a new file under a temporary name beside the
//   one it is for, and `PublishDatabase` gives it that name once it is
//   complete and closed, never replacing a file (3204): a creation that dies
//   half-way leaves nothing under the name, only its temporary file.
// - `CopyDatabase` copies a consistent snapshot of the committed state, also
//   while other handles or processes write, into a new file beside the target
//   that then replaces it at once; a target that is open is refused (3045).
// - `DeleteDatabase` removes the file and every side file, and refuses a
//   database that any handle of any process has open (3045).
// - `RemoveAbandoned` removes what creations and copies beside a database
//   left when they died half-way: their temporary files and side files;
//   `RemoveEmpty` a database file that holds no table.
//
// Every failure throws `CdbException`. The engine keeps no state but the
// databases it opened, for `Idle`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/database.h"

enum DAO_ENGINE_TYPE : int { dbUseJet = 2 };
enum DAO_IDLE : int { dbFreeLocks = 1 };

class CdbDBEngine;

class CdbWorkspace {
public:
    explicit CdbWorkspace(CdbDBEngine* engine) : engine(engine) {}

    // Makes an empty database file (none may exist) and answers it open.
    // `locale` is the collating order and code page of a Jet file; here text
    // is bytes and keys are numbers, so it has no effect.
    CdbDatabase CreateDatabase(const char* name, const char* locale, int options = -1);
    // Makes an empty database file under a new temporary name in the folder
    // of `name` (`temp` gets it), with the permissions a new file gets, and
    // answers it open. The caller fills it, closes it and publishes it, or
    // deletes it (`DeleteDatabase`).
    CdbDatabase CreateDatabaseAside(const char* name, const char* locale, std::string& temp);
    // Gives the closed database `temp` the name `name` unless a file has it
    // (3204), in one step, and removes the side files of `temp`; refuses a
    // `temp` that a handle still has open (3045).
    void PublishDatabase(const char* temp, const char* name);
    // Opens an existing file, shared or exclusive (3051 while another has it
    // exclusively, or has it open at all for an exclusive open), read-write
    // or read-only. `connect` is accepted as DAO has it.
    CdbDatabase OpenDatabase(
        const char* name, bool exclusive = false, bool readOnly = false, const char* connect = nullptr);
    void CopyDatabase(const char* source, const char* target);
    // A missing file is no failure.
    void DeleteDatabase(const char* name);
    // Removes, in the folder of the database `name`, the temporary files of
    // creations and copies that died before they were complete (a name
    // ending in "._$$") with their side files, and the side files left of
    // such a file that is gone. A temporary file that a handle of any
    // process has open, or that SQLite holds locked, stays; so does the
    // database itself. Never fails: what cannot be removed stays.
    void RemoveAbandoned(const char* name);
    // Removes the database `name` itself, with its side files, when it holds
    // no table at all (an empty file, or a database whose schema is empty:
    // what a creation that died in place could leave) and no handle of any
    // process has it open. True when it was removed. Never fails: a file
    // that cannot be read as a database, or that holds a table, stays.
    bool RemoveEmpty(const char* name);

private:
    // Opens the new, empty file `name` as a database; a failure removes it.
    CdbDatabase OpenNew(const std::string& name);

    CdbDBEngine* engine;
};

class CdbDBEngine {
public:
    // The arguments are DAO's (private or shared engine, started, INI path,
    // default user and password, engine type); SQLite needs none of them.
    CdbDBEngine(bool privateEngine = false, bool start = true, const char* iniPath = nullptr,
        const char* defaultUser = nullptr, const char* password = nullptr, int type = dbUseJet);
    CdbDBEngine(const CdbDBEngine&) = delete;
    CdbDBEngine& operator=(const CdbDBEngine&) = delete;

    // Workspace 0, the only one (3265 for another index).
    CdbWorkspace& GetWorkspace(int index = 0);
    // Ends the statements still running on the open databases, so that no
    // read transaction stays open, and frees their caches.
    void Idle(int action = dbFreeLocks);

    // How many seconds a database file must have been left alone before the
    // damage check of an open leaves a note that spares later opens the
    // check (2). A test sets a negative count: every file counts as left
    // alone, and the note is left at once.
    static void SetSettleSeconds(int seconds);

private:
    friend class CdbWorkspace;
    void Register(const std::shared_ptr<dao::Connection>& connection);

    CdbWorkspace workspace;
    std::vector<std::weak_ptr<dao::Connection>> connections;
};
