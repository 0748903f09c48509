// The database user: the mix-in through which engines, views and dialogs
// work on the repository, and the edit rights of a class.
//
// `TDatabaseUser` holds the repository (not owned) and gives typed access to
// its tables and record buffers; it loads single rows, walks a
// `TClassRefList` class by class with the class row locked (`LoadNextClass`),
// checks the lock state of the loaded class against the current user
// (`VerifyLockStatus`), and reads text items line by line or as formatted
// running text. Failures of the repository are taken over into the object's
// own ESP; warnings are asked through the repository's system object
// (`TSystem::WarningMsg`), so without a registered message dialog every
// warning counts as declined.
//
// Lock-state bits of the masks (`SetLockStatusFlags`): 1 not locked, 2
// locked for editing (locked or hold) by the current user, 4 exclusively
// locked by the current user, 8 locked for editing by another user, 16
// exclusively locked by another user. A state outside the allowed mask
// fails (1035, 1036); an allowed state in the warning mask is asked about,
// with the row lock released while the user answers. A mask of 0 turns the
// check off.
//
// `CheckClassOwnership` and `CheckClassEditRights` decide whether a user may
// open a class for editing; they report through the system object.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "kernel/types.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"

class TBuildTagDatabase;
class TClassRefList;
class TSystem;

class TDatabaseUser : public virtual ESP {
public:
    // Lock-state bits of the masks.
    enum {
        LockNone = 1,
        LockOwnEdit = 2,
        LockOwnExclusive = 4,
        LockOtherEdit = 8,
        LockOtherExclusive = 16,
    };

    ~TDatabaseUser() override = default;

    void SetDatabase(TZorvaneDatabase* database) { pDatabase = database; }
    TZorvaneDatabase* GetDatabase() const { return pDatabase; }
    TZorvaneDatabase& Database() const { return *pDatabase; }

    TZorvaneDatabaseTable* GetClassTable() const { return pDatabase->GetClassTable(); }
    TZorvaneDatabaseTable& ClassTable() const { return *GetClassTable(); }
    TZorvaneDatabaseTable* GetDataTable() const { return pDatabase->GetDataTable(); }
    TZorvaneDatabaseTable& DataTable() const { return *GetDataTable(); }
    TZorvaneDatabaseTable* GetMemberTable() const { return pDatabase->GetMemberTable(); }
    TZorvaneDatabaseTable& MemberTable() const { return *GetMemberTable(); }
    TZorvaneDatabaseTable* GetTextTable() const { return pDatabase->GetTextTable(); }
    TZorvaneDatabaseTable& TextTable() const { return *GetTextTable(); }

    TClassRecord* GetClassRecord() const { return pDatabase->GetClassRecord(); }
    TClassRecord& ClassRecord() const { return *GetClassRecord(); }
    TDataRecord* GetDataRecord() const { return pDatabase->GetDataRecord(); }
    TDataRecord& DataRecord() const { return *GetDataRecord(); }
    // The Data record buffer viewed as each kind (its kind is not checked).
    TBaseClassRecord* GetBaseClassRecord() const { return View<TBaseClassRecord>(); }
    TBaseClassRecord& BaseClassRecord() const { return *GetBaseClassRecord(); }
    TMemberDataRecord* GetMemberDataRecord() const { return View<TMemberDataRecord>(); }
    TMemberDataRecord& MemberDataRecord() const { return *GetMemberDataRecord(); }
    TIncludeFileRecord* GetIncludeFileRecord() const { return View<TIncludeFileRecord>(); }
    TIncludeFileRecord& IncludeFileRecord() const { return *GetIncludeFileRecord(); }
    TParameterRecord* GetParameterRecord() const { return View<TParameterRecord>(); }
    TParameterRecord& ParameterRecord() const { return *GetParameterRecord(); }
    TFriendRecord* GetFriendRecord() const { return View<TFriendRecord>(); }
    TFriendRecord& FriendRecord() const { return *GetFriendRecord(); }
    TAccessSpecRecord* GetAccessSpecRecord() const { return View<TAccessSpecRecord>(); }
    TAccessSpecRecord& AccessSpecRecord() const { return *GetAccessSpecRecord(); }
    TMemberRecord* GetMemberRecord() const { return pDatabase->GetMemberRecord(); }
    TMemberRecord& MemberRecord() const { return *GetMemberRecord(); }
    TTextRecord* GetTextRecord() const { return pDatabase->GetTextRecord(); }
    TTextRecord& TextRecord() const { return *GetTextRecord(); }
    TSystem* GetSystem() const { return pDatabase->GetSystem(); }
    TSystem& System() const { return *GetSystem(); }

    // The build-tag database of the process, made on first use.
    TBuildTagDatabase* GetBuildTagDatabase() const;

    void SetLockStatusFlags(int allowed, int warn)
    {
        nLockFlags = allowed;
        nLockWarnFlags = warn;
    }
    int GetLockFlags() const { return nLockFlags; }
    int GetLockWarnFlags() const { return nLockWarnFlags; }
    void SetInClassComposer(int on) { bInClassComposer = on; }
    int GetInClassComposer() const { return bInClassComposer; }

    // Reads the class row into the Class record buffer; with `lock` the row
    // is locked first (`LockRecordWait(5)`) and stays locked. A read
    // snapshot of the repository (`TZorvaneDatabase::BeginRead`) may be open
    // with no read in it yet: when the row is free it then takes its state
    // at the row's read under the lock; a row another user holds ends it
    // before the wait.
    int LoadClass(ULONG32 cid, int lock);
    // Read the row of an item into its record buffer; cid 0 stands for the
    // class in the Class record buffer.
    int LoadData(ULONG32 iid, ULONG32 cid = 0);
    int LoadFunction(ULONG32 iid, ULONG32 cid = 0);
    int LoadText(ULONG32 iid, ULONG32 cid = 0);
    // Walks a data list of the loaded class (`TZorvaneDatabase::WalkDataList`);
    // a failed walk is taken over.
    int WalkDataList(ULONG32 headId, const std::function<int(const TDataRecord&)>& visit);

    // Starts a walk over `list` (null: the list of the previous walk).
    void InitClassIteration(TClassRefList* list);
    // Loads the next class of the list with its row locked, skipping the
    // entries not marked selected when `selectedOnly` is set. The end of the
    // list answers 0 without a failure. A bad entry fails with 1029; a class
    // whose name changed is warned about (1030) and its entry rewritten with
    // the new name when the user goes on (`nUpdatedIndex` names it); an
    // entry without a name gets one silently. On every failure the class row
    // is left unlocked.
    int LoadNextClass(int selectedOnly);
    // The class ids of the entries that the `from`-th and the next calls of
    // `LoadNextClass` from now would load (1: the next), at most `count` of
    // them, in order, the list left as it is; fewer at the end of the list
    // or up to a bad entry.
    std::vector<ULONG32> PeekNextClassIds(int selectedOnly, int from, int count) const;
    // The index of the current entry, and of the entry the last load rewrote
    // (-1: none).
    int GetClassIndex() const { return nClassIndex; }
    void SetClassIndex(int index) { nClassIndex = index; }
    int GetUpdatedIndex() const { return nUpdatedIndex; }

    // Records the warning `status` with its diagnostic and location and asks
    // the user about it through the system object: 1, the failure cleared,
    // when the user goes on; 0, the failure kept, when not.
    int Warn(int status, const char* diagnostic, const char* location = nullptr);

protected:
    // Called before the user is asked anything: a user that holds a
    // transaction it may end ends it here, since it keeps every other
    // writer out while the question waits.
    virtual void BeforeQuestion() {}

public:
    // Checks the loaded class's lock state against the masks (see above).
    // While a warning is shown the row lock is released (ending a read
    // snapshot first); afterwards the row is locked and read again, and the
    // check starts over on what it holds now.
    int VerifyLockStatus();

    // The repository's text operations; failures are taken over.
    int TxtOpen(LONG32 chunkSize);
    int TxtClose();
    int TxtGetLine(char* buffer, unsigned size);
    int TxtLoadChunk(LONG32 index);
    int TxtAppendChunk(const char* text);
    int TxtAppendStream(std::istream& in);
    int TxtAddStream(std::istream& in);
    LONG32 TxtGetChunkCount() { return pDatabase->TxtGetChunkCount(); }
    const char* TxtGetChunkPtr() { return pDatabase->TxtGetChunkPtr(); }
    LONG32 TxtGetChunkSize() { return pDatabase->TxtGetChunkSize(); }

    // Reads the text item line by line into a buffer of `room` bytes (a
    // longer line comes in pieces of room - 1 characters) and hands each
    // line to `line`, also a last line without a line end; `line` answers 0
    // to stop. The text is closed after, a failure of the reading staying
    // ahead of one of the closing. 0 when a failure is recorded.
    int ReadTextLines(ULONG32 iid, ULONG32 cid, unsigned room, const std::function<int(char* line)>& line);
    // The same over a text already read whole (`LoadClassTexts`): the lines
    // come as `ReadTextLines` would hand them from the stored text.
    int TextLines(const std::string& text, unsigned room, const std::function<int(char* line)>& line);

    // The text item as documents print it, lines ended by "\r\n": a plain
    // text line by line with tabs expanded, a structured text as running
    // text with paragraphs and dot commands. Item id 0 is the empty text. A
    // declined warning about a bad dot command (1601) answers 0.
    int FormatTextItem(ULONG32 iid, String& out, ULONG32 cid = 0);

protected:
    TDatabaseUser() = default;
    TDatabaseUser(const TDatabaseUser&) = default;
    TDatabaseUser& operator=(const TDatabaseUser&) = default;

    TClassRefList* pClassList = nullptr;
    int nClassIndex = -1;
    int nUpdatedIndex = -1;
    TZorvaneDatabase* pDatabase = nullptr;
    int nLockFlags = LockNone;
    int nLockWarnFlags = 0;
    int bInClassComposer = 0;

private:
    template <class T> T* View() const { return static_cast<T*>(pDatabase->GetDataRecord()); }
    int LoadItem(TZorvaneDatabaseTable* table, ULONG32 cid, ULONG32 iid);
    // The mask bit and status of the loaded class's lock state; 0 when the
    // current user cannot be had (the failure is taken over).
    int LockStateBit(int& bit, int& status);
    // Rewrites the current entry with the loaded class's name.
    void RewriteEntry(const char* entry);
    // Leaves the class row unlocked and answers 0 (the failure stays).
    int ReleaseClassRow();
};

// Whether `user` (null: the current user) owns `cls`: with flag 1 when the
// user created it, with flag 2 when the user is one of its owners or an
// administrator; flags 0 always. A refusal is 2001 in the system object.
int CheckClassOwnership(TSystem* system, TClassRecord* cls, const char* user, unsigned short flags);
// Whether the class's stage lets `user` edit it: a new class asks
// `CheckClassOwnership`; a test class warns (2003) unless flag 0x8000 or
// `*readOnly` is set; a production or old class is read-only (2000): with a
// `readOnly` pointer the user may accept to open it read-only (`*readOnly`
// becomes 1). Reports through the system object.
int CheckClassEditRights(TSystem* system, TClassRecord* cls, int* readOnly, const char* user, unsigned short flags);
