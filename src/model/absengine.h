// The batch engine base: the run loop that every batch tool shares.
//
// Every batch tool (export to DX, turnover, check-in and check-out, the C++
// and documentation generators, the file list, the editor, the capture)
// derives from `TAbsEngine` and adds only its hooks. The caller fills a
// `TClassRefList` with the classes to treat and calls `Run`, which:
//   - refuses (2403) while the repository's Class table holds a locked row,
//     that is while another tool of the program is treating a class, unless
//     the engine runs nested inside another engine's run;
//   - opens the status dialog and an ESP batch of the message options;
//   - loads and locks each class of the list (`TDatabaseUser::LoadNextClass`),
//     checks its lock state (`VerifyLockStatus`), calls `ProcessClass` (with
//     the class read in one snapshot when `ReadsClassInOneState` says so),
//     releases the row, and notifies the calling window synchronously with
//     message 1124 (`ZRVN_NOTIFY_CLASS_DONE`): wParam the index of the
//     class's list entry, lParam the address of a `NotifyRecord` whose
//     `bContinue` the receiver may clear to stop the run;
//   - stops at a failing class when the error level of the message options
//     is 0 (a cancel sets it so), else shows the failure and goes on.
// A failure that ends the run stays in the engine's status for the caller.
//
// The engine shares one status between its bases: `ESP`, `TDatabaseUser`
// and `TNotifier` are virtual bases. Flags of the constructor: 1 the engine
// deletes the options object, 2 it deletes the status dialog.
#pragma once

#include "kernel/statusdlg.h"
#include "kernel/types.h"
#include "model/dbuser.h"

class TAbsOptions;
class TClassRefList;
class TZorvaneDatabase;

class TAbsEngine : public TStatusDialogUser,
                   public virtual TDatabaseUser,
                   public virtual TNotifier,
                   public virtual ESP {
public:
    // Owner flags of the constructor.
    enum { OwnsOptions = 1, OwnsStatusDialog = 2 };

    // The record sent with each notification; it lives on `Run`'s stack for
    // the duration of the synchronous send.
    struct NotifyRecord {
        LONG32 nStatus;        // the engine's status after the class, 0 when treated
        ULONG32 cid;           // the class just treated
        ULONG32 dwNotifyData;  // the value of `SetNotifyData`
        LONG32 bContinue;      // 1 when sent; the receiver clears it to stop the run
    };

    TAbsEngine(TZorvaneDatabase* database, TAbsOptions* options, TStatusDialog* statusDialog, short flags);
    ~TAbsEngine() override;

    virtual int GetNumStatusLines() { return nNumStatusLines; }
    // Treats the classes of the list; 1 when the run ended without a
    // recorded failure (also when `Ready` declined to run).
    virtual int Run(TClassRefList* list);

    void CanCancel(int on) { bCanCancel = on; }
    int CanCancel() const { return bCanCancel; }
    // Only the entries of the list marked selected are treated.
    void UseSelection(int on) { bUseSelection = on; }
    int UseSelection() const { return bUseSelection; }
    void SetNotifyData(ULONG32 data) { dwNotifyData = data; }

protected:
    // The status dialog's cancel test (1024 on a cancel); a cancel also sets
    // the error level in force to 0, so that the run stops.
    int IsCanceled() override;
    // After the class loop when no failure is recorded.
    virtual int AfterProcessing() { return 1; }
    // Before the class loop; 0 ends the run with the engine's status.
    virtual int BeforeProcessing() { return 1; }
    // After the status dialog opened.
    virtual void InitStatusDialog() {}
    // Treats the class loaded into the repository's current records (its row
    // locked); 0 with a failure recorded when it cannot.
    virtual int ProcessClass() = 0;
    // 0 when the engine cannot run; `Run` then answers 1 and does nothing.
    virtual int Ready() { return 1; }
    // 1 when every read of a class, its row's included, is to see one state
    // of the repository (`TZorvaneDatabase::BeginRead`): `Run` then reads
    // the classes in snapshots of up to `kClassesPerRead` classes each. A
    // snapshot begins before the first class row's lock, and the repository
    // begins it again at a later row's lock when another user has written
    // since, so a class is never read from a state older than its lock.
    virtual int ReadsClassInOneState() { return 0; }
    static constexpr int kClassesPerRead = 64;

    TAbsOptions* pOptions;
    int nNumStatusLines = 2;
    // Set by an engine that runs inside another engine's run, so that the
    // other's locked class does not refuse it.
    int bNestedRun = 0;
    int bUseSelection = 1;
    int bCanCancel = 1;
    short nFlags;
    ULONG32 dwNotifyData = 0;

private:
    // Steps 5 to 8 of a run: the batch and the class loop.
    int RunClasses(TClassRefList* list);
    // After a failed class: 1 to go on with the next class.
    int GoOnAfterFailure();
    // The snapshot of `ReadsClassInOneState` (nothing when the engine does
    // not ask for it): begun with no read in it yet, so that it takes its
    // state at the next read; ended whatever happened to the class.
    int BeginClassRead();
    void EndClassRead();
};

static_assert(sizeof(TAbsEngine::NotifyRecord) == 16);
