// Row edit locks between processes and between handles, and the open mark.
//
// SQLite locks whole files, and only for the length of a transaction; a row
// held for editing while a user works on a class must neither block the
// database nor be a write transaction. So row locks live beside the database,
// in a side file "<database>.locks": each lock is an open-file-description
// lock (Linux `F_OFD_SETLK`) on one byte of it. Its contents hold only the
// note of the last damage check that passed (see `ReadNote`).
//
// - A lock belongs to the open description of the side file, that is to one
//   open database handle: two handles of one process conflict like two
//   processes do, and the kernel drops every lock when its handle is closed
//   or its process dies (also by SIGKILL). Nothing has to be cleaned up.
// - The side file is opened close-on-exec, so a started program does not keep
//   the locks alive. A child made by fork alone shares the description, and
//   with it the locks, until it exits or execs.
// - The byte of a row is a hash of the table name and the row's key into
//   2^62 offsets (bytes 0 and 1 excluded). Two rows that share a byte
//   conflict spuriously; a real conflict is never missed.
// - Byte 0 is the open mark: every open handle holds it shared (exclusive for
//   an exclusive open). Deleting or replacing the file takes it exclusively,
//   so that no open database is ever removed under its users.
// - Byte 1 is the gate: an open holds it shared until it has its mark, a
//   deletion or replacement exclusively while it works. So an open waits for
//   a deletion in progress (a moment), and a deletion for the opens in
//   progress, and then finds the file in use or gone.
//
// Locks are tried, never waited for: a conflict answers false at once, and
// the caller reports it (waiting is the callers' business).
#pragma once

#include <cstdint>
#include <string>

class CdbLockFile {
public:
    CdbLockFile() = default;
    CdbLockFile(const CdbLockFile&) = delete;
    CdbLockFile& operator=(const CdbLockFile&) = delete;
    ~CdbLockFile() { Close(); }

    // "<database>.locks".
    static std::string PathFor(const std::string& database);

    // Opens the side file of `database` (creating it when `create` is set and
    // it is missing, with the permissions `mode` of the database file, as
    // SQLite makes its own side files, so that whoever may write the database
    // may lock its rows). False with errno set when it cannot be opened.
    bool Open(const std::string& database, bool create, unsigned mode = 0644);
    bool IsOpen() const { return fd >= 0; }
    // Closes the file: every lock of this handle is released.
    void Close();

    // Takes the open mark, shared or exclusive, without waiting; false on a
    // conflicting mark.
    bool TryMark(bool exclusive);
    // True when another handle holds the open mark (it asks, taking
    // nothing); also when the question cannot be answered.
    bool OthersMarked() const;
    // Passes the gate, shared (an open) or exclusive (a deletion or
    // replacement), waiting for the other kind; and leaves it again.
    bool EnterGate(bool exclusive);
    void LeaveGate();

    // A short text kept in the file's contents, apart from the locks (they
    // take bytes of the file, not what it holds): the note of the last damage
    // check that passed. Empty when there is none or it cannot be read.
    std::string ReadNote() const;
    // Replaces the note; at most kNoteSize bytes. False when it cannot be
    // written; the note is then whatever a reader makes of the file.
    bool WriteNote(const std::string& note);
    static constexpr std::size_t kNoteSize = 512;

    // The byte of a row.
    static std::int64_t RowOffset(const std::string& table, std::uint32_t key1, std::uint32_t key2);
    // False when another handle holds the byte.
    bool TryLock(std::int64_t offset);
    // True when another handle holds the byte (it asks, taking nothing); also
    // when the question cannot be answered.
    bool OthersHold(std::int64_t offset) const;
    void Unlock(std::int64_t offset);

private:
    bool SetLock(std::int64_t offset, short type, bool wait);
    bool OthersHoldByte(std::int64_t offset) const;

    int fd = -1;
};
