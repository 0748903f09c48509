/*
 * Runs an engine over a list of class references and checks which classes it treats, which hooks
 * it calls, what it tells the calling window and what state it leaves. The fixture sets up a
 * repository with three classes, a list that selects the first and the third, and a window that
 * records notifications. TTestEngine counts its hooks and hands each class to a function that the
 * test supplies, which can fail, ask for a cancel or start another engine. Most tests then compare
 * the answer of Run with the classes recorded, the notifications and the final status.
 */
#include "model/absengine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "support/kernel/system_fixture.h"
#include "support/model/memory_repository.h"
#include "support/model/repository_rows.h"

namespace {

// Counts the calls the engine makes. The deletion counter may be null, for tests that don't look
// at ownership.
class TStubDialog : public TStatusDialog {
public:
    explicit TStubDialog(int* deletions = nullptr) : deletions(deletions) {}
    ~TStubDialog() override
    {
        if (deletions)
            ++*deletions;
    }
    int Begin(int allowCancel) override
    {
        ++begins;
        // Stays -1 until Begin is called, so a dialog that was never begun differs from one begun
        // without a cancel button.
        cancelButton = allowCancel;
        return 1;
    }
    void End() override { ++ends; }
    void Status(const char*, int) override {}

    int begins = 0, ends = 0, cancelButton = -1;
    int* deletions;
};

// Its only purpose is to count its own deletion; the counter is required and must outlive the
// object.
class TCountedOptions : public TAbsOptions {
public:
    explicit TCountedOptions(int* deletions) : deletions(deletions) {}
    ~TCountedOptions() override { ++*deletions; }
    int Load(TProfile*) override { return 1; }
    void Reset() override {}
    int Save(TProfile*) override { return 1; }
    int* deletions;
};

// An engine whose hooks count and whose treatment of a class a test gives.
class TTestEngine : public TAbsEngine {
public:
    explicit TTestEngine(
        TZorvaneDatabase* db, TAbsOptions* options = nullptr, TStatusDialog* dialog = nullptr, short flags = 0)
        : TAbsEngine(db, options, dialog, flags)
    {}

    using TAbsEngine::bNestedRun;

    // Records the class and the state of the table lock before the supplied function runs, so a
    // class that fails is listed too. Without a function each class succeeds.
    int ProcessClass() override
    {
        processed.push_back(ClassRecord().cid);
        lockedWhileProcessed.push_back(ClassTable().IsLocked());
        return process ? process(*this) : 1;
    }
    int BeforeProcessing() override
    {
        ++before;
        return beforeResult;
    }
    int AfterProcessing() override
    {
        ++after;
        return 1;
    }
    void InitStatusDialog() override { ++init; }
    int Ready() override { return ready; }

    // Gets the engine itself, so that a test can call Fail or read the current class record.
    std::function<int(TTestEngine&)> process;
    std::vector<ULONG32> processed;
    std::vector<int> lockedWhileProcessed;
    int before = 0, after = 0, init = 0;
    int ready = 1, beforeResult = 1;
};

// The calling window: records each notification, and stops the run after
// `stopAfter` of them.
class TNotifyWindow : public TWindowTarget {
public:
    struct Sent {
        UINT message;
        WPARAM index;
        TAbsEngine::NotifyRecord record;
    };
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto* record = reinterpret_cast<TAbsEngine::NotifyRecord*>(lParam);
        // Copies the record before bContinue may be cleared, so the list holds what the engine
        // sent and not the reply.
        sent.push_back({message, wParam, *record});
        // The reply goes back through the engine's own record. With the default of -1 the count
        // never matches and the run isn't stopped.
        if (static_cast<int>(sent.size()) == stopAfter)
            record->bContinue = 0;
        return 0;
    }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }

    std::vector<Sent> sent;
    int stopAfter = -1;
};

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
        ASSERT_TRUE(AddClassRow(db, 1, "A") && AddClassRow(db, 2, "B") && AddClassRow(db, 3, "C"));
        // The sign tells whether the class is selected, the number behind the @ is its id: A and C
        // are selected, B is not.
        for (const char* entry : {"+A@1", "-B@2", "+C@3"})
            list.Add(entry);
        handle = platform::RegisterWindow(&window);
        // Replaces the pause between attempts at a lock, so no test spends time waiting.
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
    }
    void TearDown() override
    {
        // The hook is static and would outlast this fixture.
        TZorvaneDatabaseTable::SetLockWaitSleep(nullptr);
        platform::UnregisterWindow(handle);
        db.Delete();
    }

    // The error level of the message options in the user profile.
    void ErrorLevel(const char* level)
    {
        TProfile* profile = sys.System().GetUserProfile(0);
        // Goes into the user profile, so it has to be written before the run that should follow
        // it.
        ASSERT_TRUE(profile->WriteString(TESPOptions::Section * 500 + TESPOptions::KeyErrorLevel, level));
    }

    // Declared before the database, which is built with the address of its system and so must be
    // destroyed first.
    TSystemFixture sys{"zrvn-engine"};
    TMemoryDatabase db{&sys.System()};
    TClassRefList list;
    TNotifyWindow window;
    HWND handle = nullptr;
};

TEST_F(Engine, EmptyListRunsTheHooksOnly)
{
    TStubDialog dialog;
    TTestEngine engine(&db, nullptr, &dialog, 0);
    engine.SetNotifyWnd(handle);
    TClassRefList empty;
    EXPECT_EQ(engine.Run(&empty), 1);
    // With no class to treat, both hooks and the dialog still run once, and no notification is
    // sent.
    EXPECT_EQ(engine.before, 1);
    EXPECT_EQ(engine.after, 1);
    EXPECT_EQ(engine.init, 1);
    EXPECT_TRUE(engine.processed.empty());
    EXPECT_TRUE(window.sent.empty());
    EXPECT_EQ(dialog.begins, 1);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_EQ(dialog.cancelButton, 1);
    EXPECT_EQ(engine.GetNumStatusLines(), 2);
}

TEST_F(Engine, SelectedClassesAreTreatedAndNotified)
{
    TTestEngine engine(&db);
    engine.SetNotifyWnd(handle);
    engine.SetNotifyData(77);
    EXPECT_EQ(engine.Run(&list), 1);
    // B is skipped because of its minus sign.
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1, 3}));
    EXPECT_EQ(engine.lockedWhileProcessed, (std::vector<int>{1, 1}));
    ASSERT_EQ(window.sent.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const TNotifyWindow::Sent& sent = window.sent[i];
        EXPECT_EQ(sent.message, ZRVN_NOTIFY_CLASS_DONE);
        // The index is the position in the list with skipped entries counted, so the two
        // notifications carry 0 and 2, for classes 1 and 3.
        EXPECT_EQ(sent.index, i * 2);
        EXPECT_EQ(sent.record.nStatus, 0);
        EXPECT_EQ(sent.record.cid, i * 2 + 1);
        EXPECT_EQ(sent.record.dwNotifyData, 77u);
        EXPECT_EQ(sent.record.bContinue, 1);
    }
    EXPECT_EQ(engine.after, 1);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
    EXPECT_EQ(sys.System().GetESPOptions(0)->IsBatchMode(), 0);

    TTestEngine all(&db);
    // Turns the selection off: the signs are ignored and B is treated too.
    all.UseSelection(0);
    EXPECT_EQ(all.Run(&list), 1);
    EXPECT_EQ(all.processed, (std::vector<ULONG32>{1, 2, 3}));
}

TEST_F(Engine, TheReceiverStopsTheRun)
{
    window.stopAfter = 1;
    TTestEngine engine(&db);
    engine.SetNotifyWnd(handle);
    // A stop by the receiver is no failure: Run answers 1 and AfterProcessing is still called,
    // unlike after an error or a cancel.
    EXPECT_EQ(engine.Run(&list), 1);
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1}));
    EXPECT_EQ(engine.after, 1);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
}

TEST_F(Engine, AtErrorLevelStopTheFirstFailingClassEndsTheRun)
{
    TTestEngine engine(&db);
    engine.SetNotifyWnd(handle);
    // No error level is set here, so the default applies, which ends the run at the first failure.
    engine.process = [](TTestEngine& e) { return e.Fail(ESP_NO_SOURCE_NAME, "a.cpp"); };
    EXPECT_EQ(engine.Run(&list), 0);
    EXPECT_EQ(engine.Status(), ESP_NO_SOURCE_NAME);
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1}));
    EXPECT_EQ(engine.after, 0);
    // The failing class is notified too, with its status in the record; class 3 is never reached.
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].record.nStatus, ESP_NO_SOURCE_NAME);
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
}

TEST_F(Engine, AtErrorLevelContinueFailuresAreShownAndTheRunGoesOn)
{
    ErrorLevel("Continue");
    TTestEngine engine(&db);
    engine.SetNotifyWnd(handle);
    engine.process = [](TTestEngine& e) { return e.ClassRecord().cid == 1 ? e.Fail(ESP_NO_SOURCE_NAME, "a.cpp") : 1; };
    EXPECT_EQ(engine.Run(&list), 1);
    // The failure has been shown in a dialog and cleared, so it remains visible only there and in
    // the first notification.
    EXPECT_FALSE(engine.Error());
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1, 3}));
    EXPECT_EQ(engine.after, 1);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_NO_SOURCE_NAME);
    ASSERT_EQ(window.sent.size(), 2u);
    EXPECT_EQ(window.sent[0].record.nStatus, ESP_NO_SOURCE_NAME);
    EXPECT_EQ(window.sent[1].record.nStatus, 0);
}

TEST_F(Engine, CancelEndsTheRunForThisBatchOnly)
{
    ErrorLevel("Continue");
    TStubDialog dialog;
    TTestEngine engine(&db, nullptr, &dialog, 0);
    engine.process = [&](TTestEngine&) {
        // Asked for while class 1 is being treated, which itself succeeds. The run ends after that
        // class with ESP_CANCELED, even though the level is Continue.
        dialog.CancelRequested();
        return 1;
    };
    EXPECT_EQ(engine.Run(&list), 0);
    EXPECT_EQ(engine.Status(), ESP_CANCELED);
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1}));
    EXPECT_EQ(engine.after, 0);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_FALSE(db.GetClassTable()->IsLocked());
    TESPOptions* options = sys.System().GetESPOptions(0);
    // Neither batch mode nor the cancel may reach the next run: the mode is off again and the
    // level is the one from the profile.
    EXPECT_EQ(options->IsBatchMode(), 0);
    EXPECT_EQ(options->ErrorLevel(), ERRORLEVEL_CONTINUE);
}

TEST_F(Engine, ASecondToolIsRefusedWhileAClassIsTreated)
{
    TTestEngine outer(&db);
    TTestEngine inner(&db);
    TClassRefList one;
    one.Add("+C@3");
    int innerResult = -1, innerStatus = -1;
    outer.process = [&](TTestEngine&) {
        // Started from inside the outer engine's treatment of a class, the moment at which a
        // second tool is refused.
        innerResult = inner.Run(&one);
        innerStatus = inner.Status();
        return 1;
    };
    TClassRefList first;
    first.Add("+A@1");
    EXPECT_EQ(outer.Run(&first), 1);
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(innerStatus, ESP_TOOL_RUNNING);
    EXPECT_TRUE(inner.processed.empty());
    // The refusal comes before the first hook.
    EXPECT_EQ(inner.before, 0);

    // A nested engine is let in.
    inner.ClearError();
    inner.bNestedRun = 1;
    EXPECT_EQ(outer.Run(&first), 1);
    EXPECT_EQ(innerResult, 1);
    // The refused run recorded nothing, so the single entry comes from this one.
    EXPECT_EQ(inner.processed, (std::vector<ULONG32>{3}));
}

TEST_F(Engine, AnEngineThatIsNotReadyDoesNothing)
{
    TStubDialog dialog;
    TTestEngine engine(&db, nullptr, &dialog, 0);
    engine.ready = 0;
    // Not being ready is no error: the answer is 1, and neither the dialog nor a hook is reached.
    EXPECT_EQ(engine.Run(&list), 1);
    EXPECT_EQ(dialog.begins, 0);
    EXPECT_EQ(engine.before, 0);
    EXPECT_TRUE(engine.processed.empty());

    TTestEngine refusing(&db, nullptr, &dialog, 0);
    // A BeforeProcessing that answers 0 also ends the run with 1, but later: the dialog has been
    // begun and is ended again, while AfterProcessing is left out.
    refusing.beforeResult = 0;
    refusing.CanCancel(0);
    EXPECT_EQ(refusing.Run(&list), 1);
    EXPECT_TRUE(refusing.processed.empty());
    EXPECT_EQ(refusing.after, 0);
    // Both engines share the dialog, so this count of 1 belongs to the second alone.
    EXPECT_EQ(dialog.begins, 1);
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_EQ(dialog.cancelButton, 0);
}

TEST_F(Engine, LockedClassesAndBadEntriesFollowTheirRules)
{
    // Class 2 is exclusively locked by another user: refused by the lock check.
    TZorvaneDatabaseTable& classes = *db.GetClassTable();
    // The record has to be found and read before it is changed, and written back for the engine to
    // see the lock.
    ASSERT_EQ(classes.Seek(2, 0), 1);
    ASSERT_EQ(classes.GetRecord(), 1);
    db.GetClassRecord()->Exclusive();
    db.GetClassRecord()->LockOwner("zz-other-user");
    ASSERT_EQ(classes.UpdateRecord(), 1);

    TTestEngine engine(&db);
    engine.SetNotifyWnd(handle);
    // B is not selected in the list, so the locked class would be skipped otherwise.
    engine.UseSelection(0);
    engine.SetLockStatusFlags(11, 8);
    EXPECT_EQ(engine.Run(&list), 0);
    EXPECT_EQ(engine.Status(), ESP_CLASS_LOCKED_EXCLUSIVELY);
    EXPECT_EQ(engine.processed, (std::vector<ULONG32>{1}));
    // Class 2 never gets to ProcessClass, but its refusal is notified with the status.
    ASSERT_EQ(window.sent.size(), 2u);
    EXPECT_EQ(window.sent[1].record.cid, 2u);
    EXPECT_EQ(window.sent[1].record.nStatus, ESP_CLASS_LOCKED_EXCLUSIVELY);
    EXPECT_FALSE(classes.IsLocked());

    // A bad entry ends the run with its status and no notification.
    TClassRefList bad;
    bad.Add("+A@1");
    // The x behind the number breaks the syntax. The entry is read only when the run gets to it,
    // so class 1 has been treated and notified by then.
    bad.Add("+B@2x");
    bad.Add("+C@3");
    TTestEngine second(&db);
    second.SetNotifyWnd(handle);
    // The window still holds the notifications of the first run.
    window.sent.clear();
    EXPECT_EQ(second.Run(&bad), 0);
    EXPECT_EQ(second.Status(), ESP_CLASS_REF_SYNTAX);
    EXPECT_EQ(second.processed, (std::vector<ULONG32>{1}));
    EXPECT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(second.after, 0);
}

TEST_F(Engine, OwnedOptionsAndDialogAreDeletedWithTheEngine)
{
    int optionDeletions = 0, dialogDeletions = 0;
    {
        TTestEngine engine(&db, new TCountedOptions(&optionDeletions), new TStubDialog(&dialogDeletions),
            TAbsEngine::OwnsOptions | TAbsEngine::OwnsStatusDialog);
    }
    EXPECT_EQ(optionDeletions, 1);
    EXPECT_EQ(dialogDeletions, 1);

    // These two belong to the test and the flags are 0, so the engine must leave them alone. The
    // counters are compared while both still exist, before their own destructors count.
    TCountedOptions options(&optionDeletions);
    TStubDialog dialog(&dialogDeletions);
    {
        TTestEngine engine(&db, &options, &dialog, 0);
    }
    EXPECT_EQ(optionDeletions, 1);
    EXPECT_EQ(dialogDeletions, 1);
}

}  // namespace
