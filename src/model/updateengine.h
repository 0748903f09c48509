// The repository update engine: the receiver of the update protocol that
// writes what it receives into the repository.
//
// Every road by which classes reach the repository goes through
// `TUpdateEngine`: the DX reader drives it for an import, the class composer's
// save drives it with the edited class, and the turnover and version-control
// engines derive from it and call its class-level operations directly.
//
// It works on one class at a time. `Class` finds the class's row (by id, or
// by qualified name), locks it, or creates it; the operations that follow
// change the class row in memory and write member, data and text rows as they
// arrive; `EndClass` stores the class row, releases its lock and notifies the
// owner's window (message 1125, `ZRVN_NOTIFY_CLASS_STORED`: wParam the
// current action, 3 for a class ignored or deleted; lParam the class id). A
// class is treated under an exist action (Replace, Update, Delete, Ignore,
// Error) and a no-exist action (Create, Ignore, Error); each member function
// and data item carries its own pair.
//
// Storing a class is one repository transaction, begun after every question
// to the user about the class (1117, 1118, 1202, lock warnings) and before
// its first write, and committed by `EndClass` before anything else is shown.
// A class that does not reach `EndClass` (the update ends inside it, the
// producer stops at a failure or a cancel, the engine is destroyed) is rolled
// back: it stays exactly as it was, or absent when it was new, and the class
// reference list forgets what the class did to it. `EndOfUpdate` inside a
// class therefore stores nothing and fails with 1108. An import (a producer
// that calls `BeginOfUpdate`) into a repository that no other handle has
// open stores a run of classes in one outer transaction, each class in a
// nested one that a failure rolls back alone (see the batch below): other
// users, once they open the repository, see the run at once.
//
// Only class rows are locked, from `Class` to the end of the class. Finding a
// class by name reads the rows without locking them and locks only the one it
// takes; choosing a new class id reads the last row without locking it, so a
// class that another user holds keeps no other class from being imported.
// A class that `Class` does not find is looked for again (by its id, else by
// its name) once its store holds the repository's write lock, before it is
// made: when another user has made it since the look-up, it is taken as an
// existing class under the exist action given, so that two users importing
// one class make it once.
//
// Lists of data rows hang off the class row, member rows and data rows as
// chains (`iidNext`); a list operation rebuilds its list from the stream
// (the first row call of a list in its scope empties it), appending with a
// kept tail. Rows are never left unreachable from their class: a row goes
// with everything that hangs off it.
//
// Derived engines that enter a class themselves (`ProcessOldClass`,
// `CreateNewClass`) end it on every path with `EndClass` (stored) or
// `EndOfUpdate` (rolled back); entering the next class rolls back one left
// open.
//
// The repository (not owned) outlives the engine. The engine runs on the
// user-interface thread of its program; warnings are asked through the
// repository's system object (`TSystem::WarningMsg`), so without a message
// dialog every warning counts as declined. Failures are recorded in the
// engine's one status (ESP is a virtual base shared with the protocol and the
// repository access) and end the operation with 0.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/clock.h"
#include "kernel/pathname.h"
#include "kernel/statusdlg.h"
#include "kernel/types.h"
#include "kernel/vectors.h"
#include "model/dbuser.h"
#include "model/updateprotocol.h"

// The next-id fields of a class row hold this once every item id is taken.
inline constexpr ULONG32 kNoMoreIds = 0xFFFFFFFFu;

class TClassRefList;
class TListUpdateTool;
class TTextBlock;
class TZorvaneDatabaseTable;

class TUpdateEngine : public virtual TAbsUpdateEngine, public virtual TDatabaseUser, public virtual TNotifier {
public:
    explicit TUpdateEngine(TZorvaneDatabase* database);
    // A class still open is rolled back and its row released.
    ~TUpdateEngine() override;
    TUpdateEngine(const TUpdateEngine&) = delete;
    TUpdateEngine& operator=(const TUpdateEngine&) = delete;

    // The list of classes to keep up to date with the classes written (not
    // owned; null: none).
    void SetClassRefList(TClassRefList* list) { pClassRefList = list; }
    TClassRefList* GetClassRefList() const { return pClassRefList; }
    // When set, replacing an unversioned class and deleting a class ask the
    // user first.
    void OverwriteWarningRequested(int on) { bOverwriteWarningRequested = on; }
    // The current user's normalised name into `buffer` (at least 40 bytes).
    int GetCurrentUser(char* buffer);
    // The clock that stamps the classes the engine creates and changes (null:
    // the C run-time clock), so that a test can make each stamp differ.
    void SetClock(TTimeSource source) { clock = source ? std::move(source) : TTimeSource(SceCurrentTime); }
    // Called when `Class` has looked for the class it was given (by id or by
    // name), found none, and is about to make it: a test holds the engine
    // there while another user acts between the look-up and the creation.
    void SetBeforeCreateHook(std::function<void()> hook) { beforeCreate = std::move(hook); }

    // The protocol.
    int Access(ACCESS access) override;
    int ArchiveStatus(int hasArchive, int versioned) override;
    int BaseClass(
        int isVirtual, const char* name, ACCESS access, const char* lineComment, const char* buildTag) override;
    int BuildTag(const char* tag) override;
    int CallType(const char* text) override;
    int Class(ULONG32 classId, EXISTACTION exist, NOEXISTACTION noExist, const char* name) override;
    int Class(const char* reference, EXISTACTION exist, NOEXISTACTION noExist) override;
    int ClassType(CLASSTYPE type) override;
    int Code(TTextBlock& text) override;
    int Comment(const char* text) override;
    int Const(int on) override;
    int CreateTime(LONG32 time) override;
    int Creator(const char* user) override;
    int CustomH0(TTextBlock& text) override;
    int CustomH1(TTextBlock& text) override;
    int CustomH2(TTextBlock& text) override;
    int CustomH3(TTextBlock& text) override;
    int CustomPrivate(TTextBlock& text) override;
    int CustomProtected(TTextBlock& text) override;
    int CustomPublic(TTextBlock& text) override;
    int CustomS0(TTextBlock& text) override;
    int CustomS1(TTextBlock& text) override;
    int Data(ULONG32 itemId, int global, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Declare(int on) override;
    int Define(int on) override;
    int Description(TTextBlock& text) override;
    int EndClass(TClassRecord* stored) override;
    int EndData(TDataRecord* stored) override;
    int EndFunction(TMemberRecord* stored) override;
    int BeginOfUpdate() override;
    int EndOfUpdate() override;
    int Exception(const char* name, const char* lineComment, const char* buildTag) override;
    int Explicit(int on) override;
    int ExternC(int on) override;
    int FnType(FNTYPE type) override;
    int Friend(const char* name, const char* lineComment, const char* buildTag) override;
    int Function(ULONG32 itemId, EXISTACTION exist, NOEXISTACTION noExist) override;
    int Global(int on) override;
    int HeaderFile(const char* name) override;
    int History(TTextBlock& text) override;
    int Include(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int InitializerOverride(const char* name, const char* lineComment, const char* buildTag) override;
    int InitializerParm(const char* text, const char* lineComment, const char* buildTag) override;
    int Inline(int on) override;
    int ItemDescription(TTextBlock& text) override;
    int Keywords(const char* text) override;
    int LockOwner(const char* user) override;
    int LockStatus(LOCKSTATE state) override;
    int Message(const char* name, const char* lineComment, const char* buildTag) override;
    int MFC(MFC_OPTION_TYPE option, ULONG32 value) override;
    int Modifier(const char* text) override;
    int ModifyTime(LONG32 time) override;
    int Name(const char* text) override;
    int OWL(int usesTable, int args) override;
    int Owner(const char* user) override;
    int Parm(const char* text, const char* lineComment, const char* buildTag) override;
    int ReturnType(const char* text) override;
    int SampleCode(TTextBlock& text) override;
    int SourceFile(const char* name) override;
    int SourceInclude(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int Stage(STAGE stage) override;
    int Static(int on) override;
    int StaticInitializer(TTextBlock& text) override;
    int TemplateParm(const char* text, const char* lineComment, const char* buildTag) override;
    int UpdateTimestamp(const char* fileName) override;

    // Stores `text` as the text item that `field` (of the current class,
    // member or data row) names, for the current state: an empty block
    // deletes the text. 1100 while idle.
    virtual int UpdateText(ULONG32& field, int structured, TTextBlock& text);

protected:
    friend class TListUpdateTool;

    // The class level, for derived engines. The class row is current and
    // locked when `ProcessOldClass` is called (as `TDatabaseUser::LoadClass`
    // with a lock leaves it).
    int ProcessOldClass(EXISTACTION exist, int touch);
    int ProcessNewClass(ULONG32 classId, const char* name, NOEXISTACTION noExist);
    int CreateNewClass(ULONG32 classId, const char* name);
    // 1 when the class name `text`, as it would be stored for the class
    // `classId`, reads back from a class reference; else a failure 1029 with
    // the name. Storing puts the class id in place of each '?', so the id
    // matters; for a class yet to be created any id tells the same (only
    // whether digits stand there counts).
    int CheckClassName(const char* text, ULONG32 classId);
    void UpdateClassRefList();
    // Deletes every Data, Member and Text row of the class.
    int DeleteAuxTableInfo(ULONG32 classId);
    int DeleteAuxTableInfo(ULONG32 classId, TZorvaneDatabaseTable& table);

    // Member functions and data items.
    int ProcessNewFunction(NOEXISTACTION noExist);
    int ProcessOldFunction(EXISTACTION exist);
    int CreateNewFunction();
    int ProcessNewDataItem(NOEXISTACTION noExist, int global);
    int ProcessOldDataItem(EXISTACTION exist, int global);
    int CreateNewDataItem(int global);

    // Lists of data rows.
    // The next free data item id of the class; 0 when none is left.
    ULONG32 NextDataID();
    // Appends a copy of `row` to the list of `head`, the last row being
    // `tail` when it is known (else 0: the list is walked).
    int AddDataRecord(const TDataRecord& row, ULONG32& head, ULONG32& tail);
    // The same for the row that `fill` (a callable taking the row) writes
    // into the Data record buffer; the ids and the link are set after it.
    template <class Fill> int AddDataRow(const Fill& fill, ULONG32& head, ULONG32& tail);
    // Puts the last row of the list from `head` (`tail` when known, else 0)
    // into the Data record buffer.
    int LoadListTail(ULONG32 head, ULONG32 tail);
    // Takes back the link of the row `last` (the list's last row before a
    // failed add) to the row in the Data record buffer.
    void Unlink(ULONG32 last);
    // Adds the first initializer parameter of a base-class or override row
    // (`owner`, as stored), the owner linked to it first.
    int AddFirstInitializerParm(const TDataRecord& parm, TDataRecord owner, ULONG32& tail);
    // Stores the Data record buffer (`TZorvaneDatabaseTable::Store`; a
    // failure stays the table's) and keeps the row as written, so that
    // linking a row after it needs no read. Every write of a Data row by the
    // engine goes through here or, for a new link alone, `StoreKeptDataRow`.
    int StoreDataRow(int isNew);
    // The row of `iid` as the engine wrote it last in this class, null when
    // it is not known (never written here, deleted, or written by a store
    // that failed).
    const TDataRecord* WrittenDataRow(ULONG32 iid) const;
    // The same row as kept, for a store that changes only its link.
    TDataRecord* WrittenDataSlot(ULONG32 iid);
    // Stores the Data record buffer, which holds `kept` (a slot of the
    // written rows) with another link only, and gives the slot that link.
    int StoreKeptDataRow(TDataRecord& kept);
    // The row of `iid` into the Data record buffer: as the engine wrote it
    // last, else read (`LoadData`). The table's cursor is not moved to it.
    int LoadDataRow(ULONG32 iid);
    // Forgets the written rows: all of them (0) or one deleted.
    void ForgetDataRows(ULONG32 iid = 0);
    // Deletes every row of the list, with what hangs off each; head 0 after.
    int DeleteDataList(ULONG32& head);
    // Unlinks the row (0: the current data row) from the list and deletes it
    // with what hangs off it; 666 when it is not in the list.
    int DeleteDataItemFromList(ULONG32& head, ULONG32 itemId);
    // Deletes the row (0: the current data row), with `withAux` also its
    // texts and parameter list.
    int DeleteDataItem(ULONG32 itemId, int withAux);
    // Deletes the texts and the parameter list of the row (0: the current
    // data row) and clears their fields in it.
    int DeleteAuxDataInfo(ULONG32 itemId);

    // Text items.
    int UpdateText(STATE state, ULONG32& field, int structured, TTextBlock& text);
    // Deletes the text that `field` names; field 0 after.
    int DeleteTextItem(ULONG32& field);
    // Makes the row appended last the current data row when `ItemDescription`
    // may describe it in this state.
    int VerifyItemDescriptionState();

    // 1 while the current class's store transaction is open.
    int IsClassStoreOpen() const { return bStoreOpen; }

    // The engine's state (item ids; 0 none).
    ULONG32 iidBaseTail = 0;             // base-class list
    ULONG32 iidBaseParmTail = 0;         // parameters of the current base-class row
    ULONG32 iidDataParmTail = 0;         // parameters of the current data item
    ULONG32 iidOverrideTail = 0;         // the function's initializer overrides
    ULONG32 iidOverrideParmTail = 0;     // parameters of the current override
    ULONG32 iidMemberDataTail = 0;       // member data
    ULONG32 iidGlobalDataTail = 0;       // global data
    ULONG32 iidHeaderIncludeTail = 0;    // header includes
    ULONG32 iidSourceIncludeTail = 0;    // source includes
    ULONG32 iidFriendTail = 0;           // friends
    ULONG32 iidParmTail = 0;             // the function's parameters
    ULONG32 iidExceptionTail = 0;        // the function's exceptions
    ULONG32 iidTemplateParmTail = 0;     // template parameters
    ULONG32 iidMessageTail = 0;          // the function's messages
    ULONG32 iidLastData = 0;             // the data row appended last
    ULONG32 iidCurrentBase = 0;          // the row that `InitializerParm` extends
    int nCurrentAction = EXIST_REPLACE;  // decides whether arriving operations apply
    int nClassAction = EXIST_REPLACE;
    int nItemAction = EXIST_REPLACE;
    TClassRefList* pClassRefList = nullptr;
    TArgv fileList;  // generated files whose time stamp `EndClass` refreshes
    int bOverwriteWarningRequested = 0;
    int bOverwriteWarning = 0;

private:
    void UpdateCurrentAction();
    // 1 when the operations now arriving are skipped.
    int Ignoring() const { return nCurrentAction == EXIST_IGNORE; }
    // Entering a class: the state and the tails of a fresh class.
    int EnterClass();
    // Deletes the help files of the class entered: they describe it as it was.
    void DeleteClassDoc(ULONG32 cid);
    // Looks the class of that id up: 1 with `found` 1 and its row locked and
    // read, 1 with `found` 0 when there is none, 0 on a failure.
    int FindClassById(ULONG32 classId, int& found);
    // `namesake`: a class other than `classId` that has the name `name`
    // (stored as a class name), else 0.
    int FindNamesake(const char* name, ULONG32 classId, ULONG32& namesake);
    // Opens the class found by id (its row locked and read), asking first
    // when `name` is not its name (and saying so when it is the name of the
    // class `namesake`).
    int TakeClassById(const char* name, ULONG32 namesake, EXISTACTION exist);
    // Begins the store of a class that a look-up did not find and looks for
    // it again (by id, else by its stored name) under the store's write
    // lock: 1 with `there` 0 and the store open for the new class, 1 with
    // `there` 1 and nothing open when another user has made it meanwhile,
    // 0 on a failure.
    // `lookedUpIn`: the batch that was open at the look-up (`OpenBatch`);
    // while it still is, nothing is looked up again.
    int ClaimNewClass(ULONG32 classId, const char* storedName, unsigned lookedUpIn, int& there);
    // Reads the class table for a class of that stored name; 1 and the row
    // locked and current when found, 1 and `found` 0 when not.
    int FindClassByName(const char* storedName, int& found);

    // The batch: after `BeginOfUpdate`, while no other handle uses the
    // repository, the stores of a run of classes share one outer
    // transaction, each class in a nested one of its own, so that a failing
    // class rolls back alone and the classes before it stay. The batch is
    // committed every kBatchClasses classes or kBatchTime, at the next class
    // once another handle has opened the repository (looked for every
    // kOthersAskedEvery), before the engine waits
    // for a row lock or asks the user anything, and at `EndOfUpdate`.
    // Storing a class outside a batch is one transaction, as before.
    int BeginBatchIfAlone();
    // The number of the batch whose transaction is open, 0 when none is.
    unsigned OpenBatch() const { return bBatchOpen ? nBatchNumber : 0; }
    int CommitBatch();
    void BeforeQuestion() override;
    // Locks the current class row, waiting for another user's lock; a batch
    // is committed before waiting, since the holder may wait for it.
    int LockClassRowWait();

    // The class store's transaction (see the header comment). A store
    // begun `forNewClass` inside an open batch is none: a failure undoes the
    // class by deleting what it wrote.
    int BeginClassStore(int forNewClass = 0);
    int CommitClassStore();
    void RollbackClassStore();
    // Deletes every row of the class `cid` made in the open store, its own
    // row too; 0 when a row could not be deleted.
    int UndoNewClass(ULONG32 cid);
    // Leaves the class: rolls back what it wrote, releases its row and goes
    // idle; answers 0 so that a failing path can return it.
    int AbandonClass();
    // Rolls back a class that a derived engine left open.
    void DropOpenClass();
    // Releases the class row, keeping the engine's status.
    void ReleaseClassRow();
    // Refreshes the identification lines of the file list.
    void RefreshTimestamps();

    // Appends a row of `type` with the name, line comment and build tag to a
    // list that the stream rebuilds, `more` (a callable taking the row)
    // setting the rest of the kind's fields, unless the operations now
    // arriving are skipped. A null name only starts the list.
    template <class More>
    int AppendNamedRow(DATTYPE type, const char* name, const char* lineComment, const char* buildTag, ULONG32& head,
        ULONG32& tail, const More& more);
    // Appends a header or source include row in the same way.
    int AppendInclude(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag, ULONG32& head, ULONG32& tail);
    // Clears the list when this is the first row call of its scope.
    int StartList(ULONG32& head, ULONG32 tail);
    // A list of base-class or initializer-override rows: `StartBaseList`
    // starts it as `StartList` does, the parameter tail of its rows going
    // back to 0 (and the row that `InitializerParm` extends with the rows it
    // could name); `AddBaseRow` appends a row and makes it the one that
    // `InitializerParm` extends.
    int StartBaseList(ULONG32& head, ULONG32& tail, ULONG32& parmTail);
    int AddBaseRow(const TDataRecord& row, ULONG32& head, ULONG32& tail);
    // Reads the row of `itemId` of the current class from `table`: 1 with
    // `found` 1 and the row current when it is there, 1 with `found` 0 when
    // it is not (or `itemId` is 0), 0 on a failure of the table.
    int FindItem(TZorvaneDatabaseTable& table, ULONG32 itemId, int& found);
    // Ends a function or data item: the row, when the current action writes
    // it or when it is new (`isNew`: not in its table yet, as a new
    // function's row, which is added once, whole, when the function ends), is
    // written by `store(isNew)` and copied from `current` to `stored` when
    // given; the class state comes back.
    template <class Row> int EndItem(const Row& current, Row* stored, int isNew, const std::function<int(int)>& store);
    // Applies `set` to the row of the function or data item that is open
    // (a setting with nothing open is dropped; in class state it fails with
    // ESP_WRONG_UPDATE_STATE).
    template <class Set> int SetItemSetting(Set set);
    // The diagnostic "class@cid::item@iid" of the item failures.
    String ItemDiagnostic(const char* itemName, ULONG32 itemId);

    TTimeSource clock = SceCurrentTime;
    std::function<void()> beforeCreate;
    int bStoreOpen = 0;
    int bStoreUndoneByDeleting = 0;  // the open store has no transaction of its own
    ULONG32 madeClassId = 0;         // the class that store made, once made
    int bFunctionRowNew = 0;         // the open function's row is not added yet
    // The Data rows of the current class the engine wrote last, as it wrote
    // them: the tails of the lists being built, which the next row of each
    // list is linked from. A few are enough (the class's lists and the open
    // function's); an older row is read again when it is needed.
    static constexpr int kWrittenRows = 8;
    std::array<TDataRecord, kWrittenRows> writtenData;
    int nWrittenRows = 0;       // slots in use
    int nNextWrittenRow = 0;    // the slot the next new row takes
    int bBatching = 0;          // `BeginOfUpdate` came
    int bBatchOpen = 0;         // the outer transaction is open
    int nBatchClasses = 0;      // classes stored in it
    unsigned nBatchNumber = 0;  // batches begun
    int bClassMade = 0;         // `ProcessOldClass` enters a class that `CreateNewClass` just made
    std::chrono::steady_clock::time_point batchStart;
    std::chrono::steady_clock::time_point othersAsked;  // when others were last looked for
    // The current user, asked once per run between `BeginOfUpdate` and
    // `EndOfUpdate` (the password file and the settings are read only once).
    std::string runUser;
    // The help file of the first class of the run, beside which the later
    // ones lie (the profile is read once): 0 not asked yet, 1 known, -1
    // none (no active alias).
    int nRunHelp = 0;
    TPathname runHelpFile;
    // The class list as it was before the class changed it.
    int bRefListSaved = 0;
    std::vector<std::string> savedRefList;
};
