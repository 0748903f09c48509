// TClassRootPropNode: the root of the property tree of one open class, and
// at once the update engine through which the tree writes the class back.
//
// What a class window needs of it:
//
//     TClassRootPropNode root(host, db, classId, name, &readOnly, nullptr);
//     if (!root.Load()) ...        // the status says why; none: cancelled
//     root.SaveBranch();           // one repository transaction
//     root.SetKeepLock(1);         // Close and Keep Lock: the lock on hold
//     // deleting the root releases the lock (state 0) or holds it (3)
//
// `Load` reads the class row with its row locked (the engine's locked read,
// so another process that is saving the class is waited for) and decides
// the edit lock by the lock columns:
//   0 free            the lock is taken: state 1, owner the current user;
//   3 own, on hold    back to 1 without a question;
//   1 own             warning 2002; OK opens it writable, Cancel nothing;
//   1 another user    with a read-only flag and not an administrator:
//                     warning 2005, OK opens it read-only (the row is not
//                     written); without the flag 1035; an administrator
//                     gets warning 2007 and OK takes the lock over;
//   2 exclusive       1036.
// A failure's diagnostic is "Lock owner=" and the owner, its location the
// class name; a Cancel answers 0 with no status. Every lock change goes
// through the engine (`BeginClassUpdate`, the lock fields, `EndClass`): the
// class's original modification time and archive flags are sent back, so
// taking or releasing a lock changes the lock columns alone.
//
// A class with id 0 is new: it loads without any repository call, has
// status 3 and a General Information category, and its first save creates
// it (`Class(0, Error, Create)`), after which the record carries the
// repository's id.
//
// The root of a read-only window never writes the lock columns, and every
// save under it is refused with 2005 before the repository is touched.
//
// The repository (not owned) outlives the root; so do the window and the
// read-only flag.
#pragma once

#include "composer/propnode.h"
#include "model/classrecord.h"
#include "model/updateengine.h"

class TClassRootPropNode : public TAbsClassProperty, public TUpdateEngine {
public:
    // `window` null: a root without window (a copy). `readOnlyFlag` (may be
    // null) is the window's: the root may set it when the user accepts to
    // open read-only. `creator` names the creator and owner of a new class
    // (null: none).
    TClassRootPropNode(TClassTreeHost* window, TZorvaneDatabase* database, ULONG32 classId, const char* name,
        int* readOnlyFlag, const char* creator);
    // Releases the lock or puts it on hold (`SetKeepLock`); a failure is
    // shown with `TSystem::ErrorMsg`, since no caller is left to see it.
    ~TClassRootPropNode() override;

    int Load() override;
    TAbsClassProperty* Create() const override;
    int FillChildren(int show) override;
    const std::vector<int>* GetChildTypes() override;
    String GetText() override;
    String GetValue() override;
    int GetBitmap(int which) override;
    const char* GetBuildTag() override { return classRecord.szBuildTag; }
    int CanReload() override { return GetStatus(0) == NODE_CHANGED; }
    // The class's own sheet (name, kind, MFC and OWL settings, build tag):
    // Properties opens it on a stored class as on a new one.
    int CanEdit() override { return 1; }
    // Ctrl+R (the parameter alias) defines a template argument.
    void MapCommand(int& command) override;
    // `current` while a save runs: the repository's record of the class.
    TClassRecord* GetClassRecord(int current) override;
    TClassTreeHost* GetClassTreeWindow() override { return window; }
    TDatabaseUser* GetDatabaseUser() override { return this; }
    TAbsUpdateEngine* GetUpdateEngine() override { return this; }
    int UpdNodeBegin() override;
    int UpdNodeSave() override;
    int UpdNodeEnd() override;

    // Define and paste at the top of the tree: each category command and
    // each scrap goes to its category, found among the children or made. A
    // function group takes no base classes, constructors, destructors,
    // member data, member functions, operators or friends.
    int CanDefine(int command) override;
    int CanPaste(TAbsClassProperty* scrap) override;
    int DoDefine(int command) override;
    int DoPaste(TAbsClassProperty* scrap) override;

    // The class directive, then the class's original modification time and
    // archive flags: how a lock change enters the class.
    int BeginClassUpdate();
    // Set by the window for Close and Keep Lock.
    void SetKeepLock(int on) { keepLock = on; }
    int HoldsLock() const { return lockHeld; }
    // Releases the lock (or holds it) now; nothing when none is held.
    int ReleaseLock();
    // A damaged list turns the whole class read-only: the lock goes back
    // (nobody can save this tree, so nobody should be kept out by it) and
    // every later save fails before it writes, so a save can never cut a
    // stored list short at the damaged row.
    void TurnReadOnly();
    const TClassRecord& Record() const { return classRecord; }

private:
    int IsReadOnlyWindow() const { return damagedReadOnly || (readOnlyFlag != nullptr && *readOnlyFlag); }
    // Reads the class row locked into `classRecord`; the row stays locked.
    int ReadLocked();
    // Steps 5 and 7 of a load over the row just read: 1 done, 0 failed or
    // cancelled, -1 read the class again.
    int PreviewLock();
    int DecideLock();
    // 1 when the current user holds the record's lock; -1 on a failure.
    int OwnLock();
    // Takes the lock through the engine (lock state 1, owner the user).
    int TakeLock();
    // Asks warning `status`; a Cancel leaves no status.
    int Ask(int status);
    // Ends a load of the class `wanted`; a failure names the lock owner, or
    // the class id when the class is not there.
    int EndLoad(int ok, ULONG32 wanted);
    void AddFunctionCategory(int typeId);
    int FillCategories(int show);
    // The category of `typeId` among the children, neither empty nor
    // deleted; with `make`, a new one is added and activated when there is
    // none (`made` tells which). Null when there is none, or the add failed.
    TAbsClassProperty* FindCategory(int typeId);
    TAbsClassProperty* MakeCategory(int typeId) const;

    TClassRecord classRecord;
    int* readOnlyFlag;
    TClassTreeHost* window;
    int lockHeld = 0;
    int keepLock = 0;
    int damagedReadOnly = 0;
};
