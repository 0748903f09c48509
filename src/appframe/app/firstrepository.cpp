#include "appframe/app/firstrepository.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "appframe/app/toolbox.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/string.h"
#include "kernel/system.h"
#include "model/database.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

namespace {

// The lock of the first start's work, in the per-user data folder.
constexpr char kFirstStartLock[] = "FirstStart.lock";
// How long a start waits for another one's first start before it goes on
// without the lock (that one is stuck, in a box nobody answers, say).
constexpr auto kLockWait = std::chrono::seconds(60);
constexpr auto kLockPoll = std::chrono::milliseconds(20);

// Held by the one start that does the first start's work, from the alias to
// the sample stored: another program of the suite started at the same
// moment (the composer and the foundry share the first start) waits for it
// and then finds the work done, instead of making a second repository or a
// second sample. The kernel releases the lock of a start that was killed.
class TFirstStartLock {
public:
    TFirstStartLock()
    {
        TPathname dir;
        if (!SceGetUserDataDir(dir, 1) || !dir.AddFile(kFirstStartLock))
            return;
        fd = ::open(dir.Path(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0)
            return;
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kLockPoll);
    }
    ~TFirstStartLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    TFirstStartLock(const TFirstStartLock&) = delete;
    TFirstStartLock& operator=(const TFirstStartLock&) = delete;

private:
    int fd = -1;
};

// The database folder of the standard alias in the per-user data folder.
int StandardDatabaseDir(TPathname& dir)
{
    if (!SceGetUserDataDir(dir, 0))
        return 0;
    dir.AddFile("db");
    return 1;
}

bool HasActiveAlias(TProfile& user)
{
    char name[256] = "";
    user.GetString(TSystem::ItemActiveAlias, name, sizeof name, "");
    return name[0] != '\0';
}

bool SampleStored(TProfile& user)
{
    char value[16] = "";
    user.GetString(kFirstStartSection, kSampleStoredKey, value, sizeof value, "");
    return value[0] != '\0';
}

// Whether the active alias is the one a first start defines: the standard
// alias at its folder in the per-user data folder. Another alias of that
// name (a team's, a test's) is the user's own business.
bool StandardAliasActive(TSystem& system)
{
    TDbAlias alias;
    TPathname dir;
    const String standard = system.UIStringOr(TStandardToolbox::IdsStandardAlias, "Standard Zorvane Database");
    const bool active = system.GetActiveDatabase(alias) && StandardDatabaseDir(dir) &&
                        std::string(alias.strName.c_str()) == standard.c_str() &&
                        std::string(TPathname(alias.strDatabaseDir.c_str()).Path()) == dir.Path();
    system.ClearError();
    return active;
}

// The toolbox's repository object attached to the active alias, not opened;
// null when it cannot be attached (opening it later reports why).
TZorvaneDatabase* AttachedRepository(TSystem& system, TStandardToolbox& toolbox)
{
    TDbAlias alias;
    TZorvaneDatabase* database = toolbox.GetDatabase(0);
    if (database == nullptr || database->IsOpen())
        return database;
    if (!system.GetActiveDatabase(alias) || !database->AttachToAlias(alias)) {
        system.ClearError();
        database->ClearError();
        return nullptr;
    }
    return database;
}

// 1 when the open repository holds a class, 0 when it holds none, -1 on a
// failure (in `failure`).
int HoldsAnyClass(TZorvaneDatabase& database, ESP& failure)
{
    TZorvaneDatabaseTable* table = database.GetClassTable();
    if (table->MoveFirst())
        return 1;
    const int end = table->Status() == ESP_END_OF_TABLE;
    if (!end)
        failure.TheFailure(*table);
    table->ClearError();
    return end ? 0 : -1;
}

// Whether the open repository holds the sample class. The edit lock that
// the window of a killed start kept on it is this user's own: it is put on
// hold, as an exit puts it, so that the sample opens again without a
// question about a lock held elsewhere.
bool HoldsSample(TSystem& system, TZorvaneDatabase& database)
{
    std::vector<ULONG32> ids;
    const bool found = database.FindClassIdsByName(kSampleClassName, ids) && !ids.empty();
    database.ClearError();
    if (!found)
        return false;
    const String user = system.GetCurrentUser();
    system.ClearError();
    TUpdateEngine receiver(&database);
    // Only a lock for editing that this user holds; a class not locked, or
    // locked by another, stays as it is.
    receiver.SetLockStatusFlags(2, 0);
    if (user.Len() > 0 && receiver.Class(ids.front(), EXIST_UPDATE, NOEXIST_ERROR, nullptr) &&
        receiver.LockStatus(LOCK_HOLD) && receiver.LockOwner(user.c_str()))
        receiver.EndClass(nullptr);
    receiver.EndOfUpdate();
    receiver.ClearError();
    database.ClearError();
    return true;
}

}  // namespace

TStandardAlias DefineStandardAlias(TSystem& system, ESP& failure)
{
    TProfile* user = system.GetUserProfile(0);
    if (user == nullptr) {
        failure.Fail(ESP_NO_ACTIVE_DATABASE);
        return TStandardAlias::Failed;
    }
    if (HasActiveAlias(*user))
        return TStandardAlias::AlreadyActive;
    TPathname dir;
    if (!StandardDatabaseDir(dir)) {
        failure.TheFailure(dir);
        return TStandardAlias::Failed;
    }
    TDbAlias alias;
    alias.strName = system.UIStringOr(TStandardToolbox::IdsStandardAlias, "Standard Zorvane Database");
    alias.strDatabaseDir = dir.Path();
    if (!alias.Save(user) || !user->WriteString(TSystem::ItemActiveAlias, alias.strName.c_str())) {
        failure.TheFailure(*user);
        return TStandardAlias::Failed;
    }
    return TStandardAlias::Defined;
}

int ImportSampleClasses(TSystem& system, TZorvaneDatabase& database, ESP& failure)
{
    TPathname path;
    if (!system.GetSystemDir(path))
        return failure.TheFailure(system);
    path.AddFile(kSampleClassFile);
    TReader reader(path.Path(), nullptr);
    if (reader.Error())
        return failure.TheFailure(reader);
    TUpdateEngine receiver(&database);
    TImportEngine importer(&system, &reader, &receiver, nullptr, 0);
    if (!importer.Run())
        return failure.TheFailure(importer);
    return 1;
}

int ProvideStandardRepository(TSystem& system, TStandardToolbox& toolbox, int* unfinished)
{
    if (unfinished != nullptr)
        *unfinished = 0;
    // A start of a user whose first start is over, or who works on an alias
    // of their own, asks no lock.
    if (TProfile* user = system.GetUserProfile(0);
        user != nullptr && HasActiveAlias(*user) && (SampleStored(*user) || !StandardAliasActive(system)))
        return 0;
    const TFirstStartLock lock;
    ESP failure;
    const TStandardAlias found = DefineStandardAlias(system, failure);
    if (found == TStandardAlias::Failed) {
        system.ErrorMsg(failure);
        return 0;
    }
    TProfile* user = system.GetUserProfile(0);
    if (found == TStandardAlias::AlreadyActive && (SampleStored(*user) || !StandardAliasActive(system)))
        return 0;
    // The first start, or the end of one that was killed: its temporaries,
    // and a file under the name that holds no table (an open must not make
    // one, but a file left so would stop every start), go first.
    if (TZorvaneDatabase* attached = AttachedRepository(system, toolbox)) {
        attached->RemoveLeftovers();
        attached->RemoveEmpty();
    }
    // Creates the folder and the tables when they are missing; a failure
    // has been shown, and the next start tries again.
    TZorvaneDatabase* database = toolbox.GetDatabase(1);
    if (database == nullptr)
        return 0;
    const int holds = HoldsAnyClass(*database, failure);
    if (holds < 0) {
        system.ErrorMsg(failure);
        return 0;
    }
    int stored = 0;
    if (holds == 0) {
        if (!ImportSampleClasses(system, *database, failure)) {
            system.ErrorMsg(failure);
            return 0;
        }
        stored = 1;
    } else if (found == TStandardAlias::AlreadyActive) {
        // Killed after the import, before the sample was shown.
        stored = HoldsSample(system, *database) ? 1 : 0;
    }
    if (unfinished != nullptr)
        *unfinished = 1;
    else
        MarkFirstStartOver(system);
    return stored;
}

void MarkFirstStartOver(TSystem& system)
{
    TProfile* user = system.GetUserProfile(0);
    if (user != nullptr && !user->WriteString(kFirstStartSection, kSampleStoredKey, "Yes")) {
        system.ErrorMsg(*user);
        user->ClearError();
    }
}
