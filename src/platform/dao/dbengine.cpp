#include "platform/dao/dbengine.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomicfile.h"
#include "platform/dao/connection.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/netfolder.h"
#include "platform/fileio.h"

namespace {

// The extension of the snapshot that a copy writes beside its target, as the
// atomic writer's temporary files have it.
constexpr const char* kTempExtension = "._$$";

// SQLite's own side files of a database.
const char* const kSqliteSideFiles[] = {"-journal", "-wal", "-shm"};

[[noreturn]] void ThrowErrno(const std::string& path, int error)
{
    if (error == ENOENT || error == ENOTDIR || error == EISDIR || error == ENAMETOOLONG)
        dao::Throw(DAOERR_INVALID_PATH, path);
    dao::Throw(DAOERR_DISK_ERROR, path + ": " + std::strerror(error));
}

void RequireName(const char* name)
{
    if (!name || !*name)
        dao::Throw(DAOERR_INVALID_PATH, "");
}

// Removes a file; a missing one counts as removed.
void Remove(const std::string& path)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        ThrowErrno(path, errno);
}

void RemoveSqliteSideFiles(const std::string& name)
{
    for (const char* suffix : kSqliteSideFiles)
        Remove(name + suffix);
}

// A file changed this many seconds before an open or less may still change
// within the grain of its time stamps, unseen by stat.
std::atomic<int> settleSeconds{2};

// What stat says of the database file and of its write-ahead log while the
// log holds frames: any write to either, and any file put in the place of
// either, changes it. Empty when it cannot be told, and when either changed
// in the last `settleSeconds`: a write in the same grain of the clock as the
// state taken would leave it as it is. (The files are not read: closing a
// descriptor of the database would drop SQLite's locks on it.)
std::string FileState(const std::string& name)
{
    const time_t settled = time(nullptr) - settleSeconds.load();
    std::string state = "checked";
    for (const std::string& path : {name, name + "-wal"}) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            if (errno != ENOENT || path == name)
                return "";
            state += " -";
            continue;
        }
        // SQLite makes an empty log at the first read and removes it at the
        // last close: it holds nothing of the database.
        if (path != name && st.st_size == 0) {
            state += " -";
            continue;
        }
        if (st.st_mtim.tv_sec >= settled || st.st_ctim.tv_sec >= settled)
            return "";
        char text[160];
        std::snprintf(text, sizeof text, " %llu:%llu:%lld:%lld.%09ld:%lld.%09ld",
            static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
        state += text;
    }
    return state;
}

// Refuses a file whose pages do not hold together (`PRAGMA quick_check`:
// the structure of every page, in one pass over the file), naming the file
// and the first fault found.
//
// The pass costs about as much as reading the whole file, at every open. So
// a check that passed leaves a note of the files' state in the open-mark
// file, and an open of files in that very state (nothing written to them or
// put in their place since) skips it. `before` is their state as the open
// began; the note is left only when the check saw them in it throughout.
void CheckDamage(dao::Connection& connection, CdbLockFile* locks, const std::string& before)
{
    if (locks != nullptr && !before.empty() && locks->ReadNote() == before)
        return;
    std::string verdict;
    try {
        dao::Statement check(connection, "PRAGMA quick_check(1)");
        verdict = check.Step() ? check.ColumnBytes(0) : std::string("no answer");
    } catch (const CdbException& e) {
        // A page too damaged for the check itself to read.
        if ((e.Code() & 0xFF) != SQLITE_CORRUPT)
            throw;
        verdict = e.Description();
    }
    for (char& c : verdict)
        if (c == '\n')
            c = ' ';
    if (verdict != "ok")
        dao::Throw(DAOERR_DATABASE_DAMAGED, "'" + connection.Name() + "' (" + verdict + ")");
    if (locks != nullptr && !before.empty() && FileState(connection.Name()) == before)
        locks->WriteNote(before);
}

// Opens an existing database file.
std::shared_ptr<dao::Connection> OpenConnection(const std::string& name, bool exclusive, bool readOnly, bool created)
{
    // Before anything is made beside the file (platform/dao/netfolder.h).
    dao::RefuseNetworkFolder(name);
    struct stat st;
    if (stat(name.c_str(), &st) != 0) {
        if (errno == ENOENT)
            dao::Throw(DAOERR_FILE_NOT_FOUND, name);
        ThrowErrno(name, errno);
    }
    if (!S_ISREG(st.st_mode))
        dao::Throw(DAOERR_INVALID_PATH, name);

    // The open mark first: while it is held, no deletion or replacement can
    // take the file away between the checks and SQLite's open.
    auto locks = std::make_unique<CdbLockFile>();
    if (!locks->Open(name, true, st.st_mode & 0777)) {
        // A read-only database on a read-only medium edits nothing, so it
        // needs no row locks.
        if (!readOnly || (errno != EACCES && errno != EROFS && errno != EPERM))
            ThrowErrno(CdbLockFile::PathFor(name), errno);
        locks.reset();
    }
    if (locks) {
        if (!locks->EnterGate(false))
            ThrowErrno(CdbLockFile::PathFor(name), errno);
        bool marked = locks->TryMark(exclusive);
        locks->LeaveGate();
        if (!marked)
            dao::Throw(DAOERR_FILE_OPEN_EXCLUSIVELY, name);
    }

    // Taken under the open mark: a deletion or replacement of the file waits
    // for it to be released.
    const std::string before = FileState(name);
    sqlite3* db = nullptr;
    // A connection serves one thread (the owner's user-interface thread): no
    // mutex around every call.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    dao::ConfigureLibrary();
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if (rc == SQLITE_CANTOPEN && access(name.c_str(), F_OK) != 0)
            dao::Throw(DAOERR_FILE_NOT_FOUND, name);
        throw CdbException(rc & 0xFFFF, text);
    }
    CdbLockFile* marks = locks.get();
    auto connection = std::make_shared<dao::Connection>(db, name, std::move(locks));
    sqlite3_busy_timeout(db, dao::kBusyTimeoutMs);
    for (const char* setting : dao::kConnectionSettings)
        connection->Exec(setting);
    if (created && !readOnly)
        connection->Exec("PRAGMA journal_mode=WAL");
    // Reading the schema tells a file that is no database at once; the
    // quick check a damaged one, before a scan over it can go wrong.
    dao::Statement check(*connection, "SELECT count(*) FROM sqlite_schema");
    check.Step();
    CheckDamage(*connection, marks, before);
    return connection;
}

// A new empty file beside `target` with that mode, for the copy that
// replaces the target once it is complete.
std::string MakeTempBeside(const char* target, unsigned mode)
{
    std::string temp;
    int fd = SceCreateTempFile(SceFolderOf(target), kTempExtension, temp);
    if (fd < 0)
        ThrowErrno(target, errno);
    fchmod(fd, mode);
    close(fd);
    return temp;
}

// Removes a temporary copy and its side files, unless it is kept.
struct RemoveTemp {
    std::string path;
    bool keep = false;
    ~RemoveTemp()
    {
        if (!keep) {
            unlink(path.c_str());
            for (const char* suffix : kSqliteSideFiles)
                unlink((path + suffix).c_str());
        }
    }
};

// Copies the pages of the database `from` into the database file `temp`.
void BackupInto(const std::string& temp, sqlite3* from)
{
    sqlite3* to = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr);
    struct CloseDb {
        sqlite3*& db;
        ~CloseDb() { sqlite3_close_v2(db); }
    } closeTo{to};
    if (rc != SQLITE_OK)
        dao::ThrowSqlite(to, rc);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        dao::ThrowSqlite(to, sqlite3_errcode(to));
    // One step copies every page inside one read transaction of the source:
    // a consistent snapshot, while writers of other processes go on.
    int waited = 0;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            waited += 20;
        }
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < dao::kBusyTimeoutMs);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        dao::ThrowSqlite(to, rc);
    rc = sqlite3_close(to);
    if (rc != SQLITE_OK)
        dao::ThrowSqlite(to, rc);
    to = nullptr;
}

// Renames the complete copy over the target, while no handle has the target
// open (its lock file's mark held).
void ReplaceWithCopy(const std::string& temp, const char* target, unsigned mode)
{
    CdbLockFile guard;
    if (!guard.Open(target, true, mode) || !guard.EnterGate(true))
        ThrowErrno(CdbLockFile::PathFor(target), errno);
    if (!guard.TryMark(true))
        dao::Throw(DAOERR_FILE_IN_USE, target);
    // Log files of an earlier database of that name would be replayed into
    // the copy.
    RemoveSqliteSideFiles(target);
    if (rename(temp.c_str(), target) != 0)
        ThrowErrno(target, errno);
}

// Whether a connection of some process holds a lock on the file `path`
// (SQLite's own locks, which a copy's raw connection takes while it writes).
bool SqliteHolds(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

// The temporary databases in `folder` whose file or side files are there:
// each by its path, "<folder>/<name>._$$".
std::set<std::string> TemporariesIn(const std::string& folder)
{
    std::set<std::string> found;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return found;
    const std::string prefix = folder.empty() ? std::string() : folder == "/" ? folder : folder + "/";
    const std::string ext = kTempExtension;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        for (const char* suffix : {"", "-journal", "-wal", "-shm", ".locks"}) {
            const std::string tail = ext + suffix;
            if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                found.insert(prefix + name.substr(0, name.size() - std::strlen(suffix)));
                break;
            }
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

// ---- CdbDBEngine

CdbDBEngine::CdbDBEngine(bool, bool, const char*, const char*, const char*, int) : workspace(this) {}

void CdbDBEngine::SetSettleSeconds(int seconds)
{
    settleSeconds = seconds;
}

CdbWorkspace& CdbDBEngine::GetWorkspace(int index)
{
    if (index != 0)
        dao::Throw(DAOERR_ITEM_NOT_FOUND, std::to_string(index));
    return workspace;
}

void CdbDBEngine::Idle(int)
{
    std::vector<std::weak_ptr<dao::Connection>> live;
    for (auto& weak : connections) {
        auto connection = weak.lock();
        if (!connection || !connection->IsOpen())
            continue;
        connection->ResetStatements();
        sqlite3_db_release_memory(connection->Handle());
        live.push_back(weak);
    }
    connections.swap(live);
}

void CdbDBEngine::Register(const std::shared_ptr<dao::Connection>& connection)
{
    connections.push_back(connection);
}

// ---- CdbWorkspace

CdbDatabase CdbWorkspace::CreateDatabase(const char* name, const char* /*locale*/, int)
{
    RequireName(name);
    dao::RefuseNetworkFolder(name);
    int fd = open(name, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            dao::Throw(DAOERR_DATABASE_EXISTS, name);
        ThrowErrno(name, errno);
    }
    close(fd);
    return OpenNew(name);
}

CdbDatabase CdbWorkspace::CreateDatabaseAside(const char* name, const char* /*locale*/, std::string& temp)
{
    RequireName(name);
    dao::RefuseNetworkFolder(name);
    int fd = SceCreateTempFile(SceFolderOf(name), kTempExtension, temp);
    if (fd < 0)
        ThrowErrno(name, errno);
    // Made private; it is to be the database, with a new file's permissions.
    const bool moded = fchmod(fd, static_cast<mode_t>(SceNewFileMode())) == 0;
    const int error = errno;
    close(fd);
    if (!moded) {
        unlink(temp.c_str());
        ThrowErrno(temp, error);
    }
    return OpenNew(temp);
}

CdbDatabase CdbWorkspace::OpenNew(const std::string& name)
{
    try {
        auto connection = OpenConnection(name, false, false, true);
        engine->Register(connection);
        return CdbDatabase(connection);
    } catch (const CdbException&) {
        unlink(name.c_str());
        for (const char* suffix : kSqliteSideFiles)
            unlink((name + suffix).c_str());
        unlink(CdbLockFile::PathFor(name).c_str());
        throw;
    }
}

void CdbWorkspace::PublishDatabase(const char* temp, const char* name)
{
    RequireName(temp);
    RequireName(name);
    CdbLockFile guard;
    if (guard.Open(temp, false)) {
        if (!guard.EnterGate(true))
            ThrowErrno(CdbLockFile::PathFor(temp), errno);
        if (!guard.TryMark(true))
            dao::Throw(DAOERR_FILE_IN_USE, temp);
    } else if (errno != ENOENT) {
        ThrowErrno(CdbLockFile::PathFor(temp), errno);
    }
    // Closed by its last handle, the file holds every committed page: its
    // log is gone or empty. One that still holds pages belongs to a handle
    // of another program.
    struct stat log;
    if (stat((std::string(temp) + "-wal").c_str(), &log) == 0 && log.st_size > 0)
        dao::Throw(DAOERR_FILE_IN_USE, temp);
    RemoveSqliteSideFiles(temp);
    if (!SceRenameNoReplace(temp, name)) {
        if (errno == EEXIST)
            dao::Throw(DAOERR_DATABASE_EXISTS, name);
        ThrowErrno(name, errno);
    }
    SceSyncFolder(SceFolderOf(name));
    // The lock file goes last, while its mark is still held. The database is
    // in place now: a lock file left over is only a name in the folder.
    if (guard.IsOpen())
        unlink(CdbLockFile::PathFor(temp).c_str());
}

CdbDatabase CdbWorkspace::OpenDatabase(const char* name, bool exclusive, bool readOnly, const char*)
{
    RequireName(name);
    auto connection = OpenConnection(name, exclusive, readOnly, false);
    engine->Register(connection);
    return CdbDatabase(connection);
}

void CdbWorkspace::CopyDatabase(const char* source, const char* target)
{
    RequireName(source);
    RequireName(target);
    auto from = OpenConnection(source, false, true, false);
    struct stat sourceStat, targetStat;
    if (stat(source, &sourceStat) != 0)
        ThrowErrno(source, errno);
    if (stat(target, &targetStat) == 0 && SceSameFile(targetStat, sourceStat))
        return;

    // The snapshot goes into a new file beside the target first, so that a
    // failed copy leaves the target as it was.
    RemoveTemp removeTemp{MakeTempBeside(target, sourceStat.st_mode & 0777)};
    BackupInto(removeTemp.path, from->Handle());
    ReplaceWithCopy(removeTemp.path, target, sourceStat.st_mode & 0777);
    removeTemp.keep = true;
}

void CdbWorkspace::DeleteDatabase(const char* name)
{
    RequireName(name);
    std::string path = name;
    CdbLockFile guard;
    bool exists = access(name, F_OK) == 0;
    if (guard.Open(path, exists)) {
        if (!guard.EnterGate(true))
            ThrowErrno(CdbLockFile::PathFor(path), errno);
        if (!guard.TryMark(true))
            dao::Throw(DAOERR_FILE_IN_USE, path);
    } else if (errno != ENOENT) {
        ThrowErrno(CdbLockFile::PathFor(path), errno);
    }
    Remove(path);
    RemoveSqliteSideFiles(path);
    // The lock file goes last, while its mark is still held: a handle that
    // opens it now finds the database gone.
    if (guard.IsOpen())
        Remove(CdbLockFile::PathFor(path));
}

bool CdbWorkspace::RemoveEmpty(const char* name)
{
    if (!name || !*name)
        return false;
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    try {
        if (st.st_size > 0) {
            // Exclusive: refused (3051) while any handle has it open, so no
            // reader is left with a file taken away.
            bool empty = false;
            {
                auto connection = OpenConnection(name, true, true, false);
                dao::Statement tables(*connection, "SELECT count(*) FROM sqlite_schema");
                empty = tables.Step() && tables.ColumnLong(0) == 0;
            }
            if (!empty)
                return false;
        }
        // Refused (3045) while any handle has it open.
        DeleteDatabase(name);
        return true;
    } catch (const CdbException&) {
        return false;
    }
}

void CdbWorkspace::RemoveAbandoned(const char* name)
{
    if (!name || !*name)
        return;
    for (const std::string& temp : TemporariesIn(SceFolderOf(name))) {
        // A copy's snapshot is written by a raw connection, with no lock file
        // beside it; its SQLite locks tell that it is alive.
        if (SqliteHolds(temp))
            continue;
        try {
            // Refused (3045) while any handle has it open.
            DeleteDatabase(temp.c_str());
        } catch (const CdbException&) {}
    }
}
