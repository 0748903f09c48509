// The class composer's save seen from another process: a child process
// opens the class (taking its edit lock) and saves texts into it, and stops
// in the middle of the save, inside its transaction, until this process
// lets it go or kills it. Meanwhile this process reads the class as it was
// and cannot take the class row's lock; after the commit it reads the new
// class; after a kill -9 the class is as before, the file intact and the
// row's lock free. The processes hand over through pipes.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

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

}  // namespace
