// The class composer's save seen from another process: a child process
// opens the class (taking its edit lock) and saves texts into it, and stops
// in the middle of the save, inside its transaction, until this process
// lets it go or kills it. Meanwhile this process reads the class as it was
// and cannot take the class row's lock; after the commit it reads the new
// class; after a kill -9 the class is as before, the file intact and the
// row's lock free. A second user (another uid) holding the class's edit
// lock makes this process open it read-only or not at all, until that user
// closes it. The processes hand over through pipes. All of it on the
// repository on SQLite and on the repository on a PostgreSQL server (which
// skips without a server for the tests); on the server the child is killed
// at each of a table of moments of its save.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "composer/classroot.h"
#include "composer/fixedcategories.h"
#include "composer/textnodes.h"
#include "daorepo/daodatabase.h"
#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/system_fixture.h"
#include "support/model/faulty_repository.h"
#include "support/model/repository_rows.h"
#include "support/platform/dao/daotools.h"

namespace {

constexpr ULONG32 kCid = 7;

// One byte each way: the child says where it is, the parent lets it on.
struct TPipe {
    int fd[2] = {-1, -1};
    TPipe() { EXPECT_EQ(pipe(fd), 0); }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() { Close(); }
    void Close()
    {
        for (int& f : fd)
            if (f >= 0) {
                close(f);
                f = -1;
            }
    }
    // A new pipe, for the next child.
    void Renew()
    {
        Close();
        EXPECT_EQ(pipe(fd), 0);
    }
    void Put(char c) { EXPECT_EQ(write(fd[1], &c, 1), 1); }
    // Each process keeps only its own ends, so that a process that dies
    // ends the other's read instead of leaving it waiting.
    void Keep(int end)
    {
        close(fd[1 - end]);
        fd[1 - end] = -1;
    }
    char Get()
    {
        char c = 0;
        return read(fd[0], &c, 1) == 1 ? c : '\0';
    }
};

enum class Kind { File, Server };

std::string KindName(const ::testing::TestParamInfo<Kind>& info)
{
    return info.param == Kind::File ? "Sqlite" : "Server";
}

// A repository of the kind of the test's parameter, with the class `kCid`
// of the current user: a file in the system fixture's folder, or a new
// database on the test server.
class ClassShare : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        if (GetParam() == Kind::Server) {
            if (std::string why = ZrvnTestServerMissing(); !why.empty())
                GTEST_SKIP() << why;
        }
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        std::string why;
        db = ZrvnTestRepository(sys.System(), GetParam() == Kind::Server, sys.Path(), alias, why);
        ASSERT_NE(db, nullptr) << why;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str()));
    }
    void TearDown() override
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (db)
            db->ForceClose();
    }

    // After a child was killed: on SQLite the file is intact; on the server
    // the child's connection is gone (the server sees its end when the
    // process dies, a moment after), so that what it held is free now.
    void ExpectTheChildGone()
    {
        if (GetParam() == Kind::File) {
            EXPECT_EQ(Sqlite3Says(sys.At("Zorvane.db"), "PRAGMA integrity_check;"), "ok");
            return;
        }
        const std::string others = "SELECT count(*) FROM pg_stat_activity WHERE datname=current_database() AND "
                                   "pid<>pg_backend_pid()";
        // This process's own connection stays.
        while (ZrvnServerSays(alias.strDatabaseDir.c_str(), others) != "1")
            sched_yield();
    }

    // The child: opens the class, says 'L' and waits; saves three texts and
    // stops before writing the second text row, says 'P' and waits; ends
    // the save and says '1' (saved) or '0'.
    void StartComposer()
    {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            toParent.Keep(1);
            toChild.Keep(0);
            _exit(RunComposer());
        }
        toParent.Keep(0);
        toChild.Keep(1);
        ASSERT_EQ(toParent.Get(), 'L');
    }
    int RunComposer()
    {
        std::unique_ptr<TZorvaneDatabase> repo = ZrvnNewRepository(&sys.System(), alias);
        TZorvaneDatabase& mine = *repo;
        if (!mine.AttachToAlias(alias) || !mine.Open(0, 0, nullptr))
            return 2;
        TFaultyDatabase faulty(mine);
        int calls = 0;
        faulty.SetHook([&](const std::string& table, const std::string& op) {
            if (table == pauseTable && op == pauseOperation && ++calls == pauseCount) {
                toParent.Put('P');
                toChild.Get();
            }
            return 1;
        });
        int readOnly = 0;
        int saved = 0;
        {
            TClassRootPropNode root(nullptr, &faulty, kCid, "CShape", &readOnly, nullptr);
            toParent.Put(root.Load() ? 'L' : 'F');
            toChild.Get();
            root.FillChildren(0);
            auto* general = dynamic_cast<TGeneralCategoryPropNode*>(root.GetFirstChild());
            TTextPropNode* nodes[] = {new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION), new THistoryPropNode,
                new TSampleCodePropNode(ITEM_CLASS_SAMPLECODE)};
            for (TTextPropNode* node : nodes)
                if (general == nullptr || !general->AddChildNode(node) || !node->SetText("new text\n"))
                    return 3;
            saved = root.SaveBranch();
        }
        toParent.Put(saved ? '1' : '0');
        mine.ForceClose();
        return 0;
    }

    // Whether this process can take the class row's edit lock now (no wait).
    bool CanLockClassRow()
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        if (!table->Seek(kCid, 0))
            return false;
        bool locked = table->LockRecord();
        table->ClearError();
        table->UnlockRecord();
        return locked;
    }
    LOCKSTATE StoredLock()
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        return db->GetClassRecord()->Lock();
    }

    TSystemFixture sys{"zrvn-share"};
    TDbAlias alias;
    std::unique_ptr<TZorvaneDatabase> db;
    TPipe toParent;
    TPipe toChild;
    pid_t child = -1;
    // Where the child's save stops: before the `pauseCount`th call of
    // `pauseOperation` on `pauseTable` (the second Text row by default).
    std::string pauseTable = "Text";
    std::string pauseOperation = "AddRecord";
    int pauseCount = 2;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ClassShare, ::testing::Values(Kind::File, Kind::Server), KindName);

TEST_P(ClassShare, ASavePausedInsideItsTransactionIsInvisibleUntilItCommits)
{
    StartComposer();
    const std::string before = DumpRows(*db);
    EXPECT_EQ(StoredLock(), LOCK_LOCKED);
    toChild.Put('g');
    ASSERT_EQ(toParent.Get(), 'P');
    EXPECT_EQ(DumpRows(*db), before);
    EXPECT_FALSE(CanLockClassRow());
    toChild.Put('g');
    EXPECT_EQ(toParent.Get(), '1');
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    child = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string after = DumpRows(*db);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("new text"), std::string::npos) << after;
    EXPECT_TRUE(CanLockClassRow());
}

// The child is killed at each moment of its save in turn, before the call
// named: until the commit the class is as before, after it the new class is
// there whole; the file is intact (or the child's connection gone), and the
// row's edit lock died with the process: this process takes it at once. The
// lock column stays as the killed composer had taken it.
TEST_P(ClassShare, AComposerKilledInTheMiddleOfASaveLeavesTheOldClassOrTheNewOne)
{
    const struct {
        const char* table;
        const char* operation;
        int count;  // of the calls since the child opened the repository
        bool saved;
    } moments[] = {
        {"Database", "BeginTrans", 2, false},      // the save's transaction
        {"Text", "AddRecord", 1, false},           // its first row
        {"Database", "TxtAppendChunk", 2, false},  // the second text
        {"Text", "UpdateRecord", 3, false},        // the last text
        {"Class", "UpdateRecord", 2, false},       // the class row
        {"Database", "CommitTrans", 2, false},     // the commit
        {"Class", "UnlockRecord", 3, true},        // just after it
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(std::string(moment.table) + " " + moment.operation + " " + std::to_string(moment.count));
        pauseTable = moment.table;
        pauseOperation = moment.operation;
        pauseCount = moment.count;
        // Each child opens the class as nobody holds it, as the first did.
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->NotLocked();
        db->GetClassRecord()->LockOwner("");
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
        toParent.Renew();
        toChild.Renew();
        StartComposer();
        const std::string before = DumpRows(*db);
        toChild.Put('g');
        ASSERT_EQ(toParent.Get(), 'P');
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        child = -1;
        EXPECT_TRUE(WIFSIGNALED(status));
        ExpectTheChildGone();
        const std::string after = DumpRows(*db);
        if (moment.saved) {
            EXPECT_NE(after, before);
            std::size_t texts = 0;
            for (std::size_t at = after.find("new text"); at != std::string::npos; at = after.find("new text", at + 1))
                ++texts;
            EXPECT_EQ(texts, 3u) << after;
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_TRUE(CanLockClassRow());
        EXPECT_EQ(StoredLock(), LOCK_LOCKED);
    }
}

// A second user is a second process under another uid (the tests run as
// root): it opens the class and holds its edit lock under its own login.
// This process then sees the lock as another user's: with a read-only
// fallback it opens the class read-only after warning 2005 and writes
// nothing; without one it fails with 1035. The other user saves, and this
// process, opening the class read-only again, reads the other's text. Once
// the other user closes the class the lock is free and this process takes
// it.
class SecondUser : public ClassShare {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "another uid needs root; the lock table of classroot_test writes another user's "
                            "lock columns through the repository's table instead";
        const passwd* other = getpwnam("nobody");
        if (other == nullptr)
            GTEST_SKIP() << "no user \"nobody\" to act as the second user";
        otherUid = other->pw_uid;
        otherGid = other->pw_gid;
        ClassShare::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A class in development, which any user may edit (a new one only
        // its creator and owners).
        TZorvaneDatabaseTable* table = db->GetClassTable();
        ASSERT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        db->GetClassRecord()->Development();
        ASSERT_TRUE(table->UpdateRecord()) << EspFailure(*table);
        // The other user reaches the repository's folder and files.
        ASSERT_EQ(chmod(sys.Path().c_str(), 0777), 0);
        for (const char* name : {"Zorvane.db", "Zorvane.db-wal", "Zorvane.db-shm", "Zorvane.db.locks"})
            chmod(sys.At(name).c_str(), 0666);
    }

    // The child: becomes the other user, opens the class, says 'L' (or 'F',
    // or 'U' when it is not the other user), waits; saves a description and
    // says 'S' (or 'N'), waits; closes the class and says 'R'.
    void StartSecondUser()
    {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            toParent.Keep(1);
            toChild.Keep(0);
            _exit(RunSecondUser());
        }
        toParent.Keep(0);
        toChild.Keep(1);
    }
    int RunSecondUser()
    {
        if (setgroups(0, nullptr) != 0 || setresgid(otherGid, otherGid, otherGid) != 0 ||
            setresuid(otherUid, otherUid, otherUid) != 0 || sys.System().GetCurrentUser() != String("nobody")) {
            toParent.Put('U');
            return 2;
        }
        std::unique_ptr<TZorvaneDatabase> repo = ZrvnNewRepository(&sys.System(), alias);
        TZorvaneDatabase& mine = *repo;
        if (!mine.AttachToAlias(alias) || !mine.Open(0, 0, nullptr)) {
            std::fprintf(stderr, "second user: %s\n", EspFailure(mine).c_str());
            toParent.Put('D');
            return 2;
        }
        {
            int readOnly = 0;
            TClassRootPropNode root(nullptr, &mine, kCid, "CShape", &readOnly, nullptr);
            int loaded = root.Load();
            if (!loaded)
                std::fprintf(stderr, "second user: %s\n", EspFailure(root).c_str());
            toParent.Put(loaded && !readOnly ? 'L' : 'F');
            toChild.Get();
            // The save, seen by the first user.
            root.FillChildren(0);
            auto* general = dynamic_cast<TGeneralCategoryPropNode*>(root.GetFirstChild());
            auto* description = new TDescriptionPropNode(ITEM_CLASS_DESCRIPTION);
            const bool saved = general != nullptr && general->AddChildNode(description) &&
                               description->SetText("the second user's text\n") && root.SaveBranch();
            toParent.Put(saved ? 'S' : 'N');
            toChild.Get();
        }
        toParent.Put('R');
        mine.ForceClose();
        return 0;
    }
    TClassRecord Stored()
    {
        TZorvaneDatabaseTable* table = db->GetClassTable();
        EXPECT_TRUE(table->Seek(kCid, 0) && table->GetRecord()) << EspFailure(*table);
        return *db->GetClassRecord();
    }

    uid_t otherUid = 0;
    gid_t otherGid = 0;
};

TEST_P(SecondUser, AnotherLoginsLockOpensTheClassReadOnlyOrNotAtAll)
{
    StartSecondUser();
    ASSERT_EQ(toParent.Get(), 'L');
    TClassRecord held = Stored();
    EXPECT_EQ(held.Lock(), LOCK_LOCKED);
    EXPECT_STREQ(held.szLockOwner, "nobody");
    const std::string before = DumpRows(*db);

    {
        int readOnly = 0;  // the window may fall back to read-only
        sys.Dialog().Answer(1);
        TClassRootPropNode root(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
        EXPECT_TRUE(root.Load()) << EspFailure(root);
        EXPECT_EQ(readOnly, 1);
        EXPECT_FALSE(root.HoldsLock());
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_READ_ONLY_LOCKED);
    }
    {
        TClassRootPropNode root(nullptr, db.get(), kCid, "CShape", nullptr, nullptr);
        EXPECT_FALSE(root.Load());
        EXPECT_EQ(root.Status(), ESP_CLASS_LOCKED);
        EXPECT_STREQ(root.DiagMsg(), "Lock owner=nobody");
    }
    EXPECT_EQ(DumpRows(*db), before) << "neither open wrote the row";

    // The other user saves; this one opens the class again, read-only, and
    // reads the other's text.
    toChild.Put('g');
    ASSERT_EQ(toParent.Get(), 'S');
    {
        int readOnly = 0;
        sys.Dialog().Answer(1);
        TClassRootPropNode root(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
        EXPECT_TRUE(root.Load()) << EspFailure(root);
        EXPECT_EQ(readOnly, 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_READ_ONLY_LOCKED);
        String text;
        EXPECT_TRUE(root.FormatTextItem(Stored().iidDescription, text, kCid)) << EspFailure(root);
        EXPECT_NE(std::string(text).find("the second user's text"), std::string::npos) << text;
    }

    toChild.Put('g');
    ASSERT_EQ(toParent.Get(), 'R');
    EXPECT_EQ(Stored().Lock(), LOCK_NONE);
    int readOnly = 0;
    TClassRootPropNode root(nullptr, db.get(), kCid, "CShape", &readOnly, nullptr);
    EXPECT_TRUE(root.Load()) << EspFailure(root);
    EXPECT_TRUE(root.HoldsLock());
    EXPECT_EQ(Stored().Lock(), LOCK_LOCKED);
    EXPECT_EQ(std::string(Stored().szLockOwner), std::string(sys.System().GetCurrentUser()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecondUser, ::testing::Values(Kind::File, Kind::Server), KindName);

}  // namespace
