#include "model/absengine.h"

#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"

TAbsEngine::TAbsEngine(TZorvaneDatabase* database, TAbsOptions* options, TStatusDialog* statusDialog, short flags)
    : TStatusDialogUser(statusDialog, (flags & OwnsStatusDialog) ? 1 : 0), pOptions(options), nFlags(flags)
{
    SetDatabase(database);
}

TAbsEngine::~TAbsEngine()
{
    if (nFlags & OwnsOptions)
        delete pOptions;
}

int TAbsEngine::IsCanceled()
{
    if (!TStatusDialogUser::IsCanceled())
        return 0;
    if (TESPOptions* options = System().GetESPOptions(1))
        options->StopBatch();
    return 1;
}

int TAbsEngine::Run(TClassRefList* list)
{
    // Every tool keeps the class it treats locked on the Class table of the
    // program's one repository object: a locked row means a tool is running.
    if (!bNestedRun && GetClassTable()->IsLocked())
        return Fail(ESP_TOOL_RUNNING);
    if (!Ready())
        return 1;
    StatBegin(bCanCancel);
    InitStatusDialog();
    if (BeforeProcessing())
        RunClasses(list);
    StatEnd();
    return Error() ? 0 : 1;
}

int TAbsEngine::RunClasses(TClassRefList* list)
{
    TSystem& system = System();
    if (!system.LoadESPOptions()) {
        if (!system.WarningMsg(system))
            return TheFailure(system);
        system.ClearError();
    }
    TESPOptions* options = system.GetESPOptions(0);
    options->BeginBatch();
    // An engine that only reads its classes has the repository take and read
    // the classes after the next while it treats one. Before the user is shown or
    // asked anything, and when the loop ends, the repository lets go of
    // what it took ahead, so that no class of the run stays locked while a
    // message waits.
    const bool readAhead = ReadsClassInOneState() && !bNestedRun;
    TSystem::TBeforeMessage before;
    if (readAhead)
        before = system.SetBeforeMessage([this] { Database().SettleReadAhead(); });
    InitClassIteration(list);
    int classesRead = 0;
    while (!IsCanceled()) {
        // The classes after the next one are named before the next is
        // loaded, so that the repository has them in hand while the next is
        // read.
        if (readAhead) {
            Database().ReadAheadClasses(PeekNextClassIds(bUseSelection, 2, TZorvaneDatabase::kReadAheadClasses));
        }
        // Begun before the row is locked, the snapshot takes its state at the
        // class row's read, which comes after the lock.
        if (!BeginClassRead() || !LoadNextClass(bUseSelection)) {
            EndClassRead();
            break;
        }
        // A wait for the row or a question about its lock state ends the
        // snapshot (`TDatabaseUser`): it then begins again here, still under
        // the lock.
        const int ok = VerifyLockStatus() && BeginClassRead() && ProcessClass();
        // The snapshot goes on into the next classes of its batch (each
        // row's lock brings it up to date) and ends with the batch, so that
        // it never holds the repository's log back for long.
        if (++classesRead == kClassesPerRead) {
            EndClassRead();
            classesRead = 0;
        }
        if (!(readAhead ? Database().ReleaseLoadedClass() : ClassTable().UnlockRecord()))
            ClassTable().ClearError();

        if (NotifierCanNotify()) {
            NotifyRecord record{Status(), ClassRecord().cid, dwNotifyData, 1};
            SendNotification(ZRVN_NOTIFY_CLASS_DONE, static_cast<WPARAM>(static_cast<LPARAM>(nClassIndex)),
                reinterpret_cast<LPARAM>(&record));
            if (!record.bContinue)
                break;
        }
        if (!ok && !GoOnAfterFailure())
            break;
    }
    EndClassRead();
    if (readAhead) {
        Database().SettleReadAhead();
        system.SetBeforeMessage(std::move(before));
    }
    options->EndBatch();
    if (!Error())
        AfterProcessing();
    return Error() ? 0 : 1;
}

int TAbsEngine::GoOnAfterFailure()
{
    TESPOptions* options = System().GetESPOptions(0);
    // A question of the run that the user answered No skips the class, at
    // any error level; Cancel (of the question or of the status) ends it.
    if (options != nullptr && Status() == ESP_CANCELED && options->IsBatchMode() && !options->IsBatchStopped()) {
        ClearError();
        return 1;
    }
    if (options == nullptr || options->ErrorLevel() == ERRORLEVEL_STOP)
        return 0;
    if (Status() == ESP_CANCELED) {
        ClearError();
        return 1;
    }
    System().ErrorMsg(*this);
    // The user may cancel the run from the message itself.
    if (Status() == ESP_CANCELED)
        return 0;
    ClearError();
    return 1;
}

int TAbsEngine::BeginClassRead()
{
    if (!ReadsClassInOneState() || Database().BeginRead())
        return 1;
    return TheFailure(Database());
}

void TAbsEngine::EndClassRead()
{
    if (ReadsClassInOneState())
        Database().EndRead();
}
