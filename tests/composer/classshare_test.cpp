// The class composer's save seen from another process: a child process
// opens the class (taking its edit lock) and saves texts into it, and stops
// in the middle of the save, inside its transaction, until this process
// lets it go or kills it. Meanwhile this process reads the class as it was
// and cannot take the class row's lock; after the commit it reads the new
// class; after a kill -9 the class is as before, the file intact and the
// row's lock free. A second user (another uid) holding the class's edit
// lock makes this process open it read-only or not at all, until that user
// closes it. The processes hand over through pipes.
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
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/daorepo/repo_fixture.h"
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
    ~TPipe()
    {
        for (int f : fd)
            if (f >= 0)
                close(f);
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

class ClassShare : public TRepoFixture {
protected:
    void SetUp() override
    {
        TRepoFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string user(sys.System().GetCurrentUser());
        ASSERT_TRUE(AddClassRow(*db, kCid, "CShape", user.c_str()));
    }
    void TearDown() override
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        TRepoFixture::TearDown();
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
        TZorvaneDaoDatabase mine(&sys.System());
        if (!mine.AttachToAlias(alias) || !mine.Open(0, 0, nullptr))
            return 2;
        TFaultyDatabase faulty(mine);
        int adds = 0;
        faulty.SetHook([&](const std::string& table, const std::string& op) {
            if (table == "Text" && op == "AddRecord" && ++adds == 2) {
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

    TPipe toParent;
    TPipe toChild;
    pid_t child = -1;
};

TEST_F(ClassShare, ASavePausedInsideItsTransactionIsInvisibleUntilItCommits)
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

TEST_F(ClassShare, AComposerKilledInTheMiddleOfASaveLeavesTheClassAsBefore)
{
    StartComposer();
    const std::string before = DumpRows(*db);
    toChild.Put('g');
    ASSERT_EQ(toParent.Get(), 'P');
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    child = -1;
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(DumpRows(*db), before);
    EXPECT_EQ(Sqlite3Says(sys.At("Zorvane.db"), "PRAGMA integrity_check;"), "ok");
    // The row's edit lock died with the process; the lock column stays as
    // the killed composer had taken it.
    EXPECT_TRUE(CanLockClassRow());
    EXPECT_EQ(StoredLock(), LOCK_LOCKED);
}

// A second user is a second process under another uid (the tests run as
// root): it opens the class and holds its edit lock under its own login.
// This process then sees the lock as another user's: with a read-only
// fallback it opens the class read-only after warning 2005 and writes
// nothing; without one it fails with 1035. Once the other user closes the
// class the lock is free and this process takes it.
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
        if (HasFatalFailure())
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
    // or 'U' when it is not the other user), waits, closes it and says 'R'.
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
        TZorvaneDaoDatabase mine(&sys.System());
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

TEST_F(SecondUser, AnotherLoginsLockOpensTheClassReadOnlyOrNotAtAll)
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

}  // namespace
