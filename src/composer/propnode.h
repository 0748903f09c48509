// TAbsClassProperty: the base of the class composer's property nodes.
//
// An open class is a tree of property nodes (the class root, categories and
// leaves). A node owns its children: deleting a node removes its row from
// the tree control, unlinks it from its parent (which counts one changed
// child less unless the node was unchanged), tells the parent and deletes
// the children. The class root owns the whole tree; a branch copied into the
// node clipboard (composer/scrapheap.h) is owned by its slot. No other
// pointer owns a node: the tree control's rows only refer to their nodes,
// and a row the control deletes by itself merely lets go of its node
// (`TClassTreeHost::OnTreeNodeDeleted`).
//
// Each node knows its own status (composer/composerids.h, `NODESTATUS`) and
// how many children differ from the repository (`changedChildren`); its
// effective status is its own, except that an unchanged node with changed
// children reports changed. A change travels up at once (status
// propagation), so every ancestor's count, status image and text stay right.
//
// A node draws only while it has a row (`treeItem`): rows exist while the
// node is shown under an open parent in a tree that has a window; a root
// made as a copy has none. Operations answer non-zero for success and 0 for
// failure, with the reason in the node's `ESP`; a child's or agent's failure
// moves into the node with `TheFailure`.
//
// The class is spread over several sources:
//   propnode.cpp         structure, status bookkeeping, insertion, walks
//   propnodedisplay.cpp  rows, texts, images, inspector menus
//   propnodecmds.cpp     Can/Do of the tree commands, define, delete, copy,
//                        paste, open/close, edit, reload, confirmations
//   propnodesave.cpp     the save of a branch through the update protocol
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "appframe/views/inspector.h"
#include "composer/composerids.h"
#include "kernel/esp.h"
#include "kernel/parsersupport.h"
#include "kernel/string.h"

class CNodeCtrl;
class TAbsUpdateEngine;
struct TClassRecord;
class TClassTreeHost;
class TComposerServices;
class TDatabaseUser;
struct TDataRecord;
struct TMemberRecord;
class TNodePropertyDialog;
class TPropNodeAgent;
class TRelativeStringBuffer;
struct TSaveJournal;
class TSystem;
struct TreeNodeTag;

class TAbsClassProperty : public TInspectableObject, public TRingTreeNode, public virtual ESP {
public:
    // Flag bits of `flags`.
    enum : unsigned {
        FLAG_SHOWING = 1u << 16,   // items are being shown, or a paste replaces the node
        FLAG_DEFINING = 1u << 17,  // the node is being defined
    };
    // Label styles: what `GetText` shows.
    enum { LABEL_TYPE = 0, LABEL_VALUE = 1, LABEL_TYPE_AND_VALUE = 2 };

    // `closedImage` -1 takes `openImage`.
    TAbsClassProperty(int typeId, int openImage, int closedImage = -1);
    ~TAbsClassProperty() override;
    TAbsClassProperty(const TAbsClassProperty&) = delete;
    TAbsClassProperty& operator=(const TAbsClassProperty&) = delete;

    // --- the inspector menu ---
    CWnd* GetInspectorOwner() override;
    // Adds the items of menus `GetInspectorMenuId(0..2)` with separators
    // between the groups; an item is enabled when `Can` allows its command.
    int InitInspectorMenu(TInspectorMenu* menu) override;
    // Sends the item's command to the class tree window.
    void InspectorCommand(TInspectorMenuItem* item) override;

    // --- tree commands (propnodecmds.cpp) ---
    virtual int Activate();
    // The activation of a leaf that has a property sheet (data items,
    // functions, string properties): the sheet first, so that a newly
    // defined leaf is edited at once and Cancel fails its definition; then
    // the base activation.
    int ActivateAfterEdit();
    // Enable test and action of a tree command: the tree commands from
    // ID_EDIT_CUT to ID_TREE_UNDO_RELOAD, the define commands and their
    // aliases (platform/uiids.h).
    virtual int Can(int command);
    virtual int CanClose();
    virtual int CanCopy();
    virtual int CanCut();
    virtual int CanDefine(int command);
    virtual int CanDelete();
    virtual int CanEdit();
    virtual int CanHelp();
    virtual int CanInsert();
    virtual int CanOpen();
    virtual int CanPaste(TAbsClassProperty* scrap);
    virtual int CanReload();
    virtual int CanSave();
    // Closes the branch and deletes the children of an unchanged node;
    // answers whether no children are loaded afterwards.
    virtual int Compact();
    virtual void CopyFrom(const TAbsClassProperty& other);
    // A new node of the same class over the same record.
    virtual TAbsClassProperty* Create() const = 0;
    virtual int Do(int command);
    virtual int DoClose();
    virtual int DoCopy();
    virtual int DoCut();
    // Without a parent: fails with the "Define command out of context: "
    // text. Else passes the command to the parent, which knows this node as
    // its define anchor during the call.
    virtual int DoDefine(int command);
    virtual int DoDelete(int confirm);
    virtual int DoEdit();
    virtual int DoHelp();
    virtual int DoInsert();
    virtual int DoOpen();
    virtual int DoPaste(TAbsClassProperty* scrap);
    virtual int DoReload(int confirm);
    // Sets `loaded`; node kinds create their children here.
    virtual int FillChildren(int show);

    // --- records, owners and appearance ---
    // Bitmap `which`: -1 the expander (a micro definition), 0 the node image,
    // 1 the status image; -1 for none.
    virtual int GetBitmap(int which);
    virtual const char* GetBuildTag() { return nullptr; }
    // The string field a string node edits (type ids 1660-1666), else null.
    virtual TRelativeStringBuffer* GetFieldBuffer() { return nullptr; }
    virtual TClassRecord* GetClassRecord(int current);
    virtual TClassTreeHost* GetClassTreeWindow();
    virtual TDataRecord* GetDataRecord(int current);
    // The repository access of the open class (the root's); null for a
    // tree without one, as a copy in the clipboard.
    virtual TDatabaseUser* GetDatabaseUser();
    virtual TMemberRecord* GetMemberRecord(int current);
    virtual int GetFont() { return NODEFONT_NORMAL; }
    virtual unsigned long GetHelpContext();
    // A new dialog the caller deletes, or null.
    virtual TNodePropertyDialog* GetPropertyDialog();
    virtual String GetText();
    // The row's text: `GetText`, then " -- [#if <condition>]" for a set
    // build tag that the build-tag database formats.
    String GetRowText();
    virtual String GetTypeName();
    virtual String GetValue() { return String(); }
    // The inspector menu of a group: 0 the properties menu, 1 the node type's
    // own, 2 the tree menu (negative ids are the program's own menus). Groups
    // 3-6 name menus 101-104 of the user-interface library that
    // `InitInspectorMenu` never reads.
    virtual int GetInspectorMenuId(int group);
    virtual int HasUniqueChildren() { return 1; }
    virtual int IsReadOnly();
    // Reads the node from its record and sets its status.
    virtual int Load() = 0;
    virtual int Notify(TAbsClassProperty* sender, int code);
    virtual void UpdateDisplay();
    virtual void UpdateImages();
    virtual void UpdateText();
    virtual int ConfirmReplace();
    virtual String GetChildSortKey(TAbsClassProperty* child);
    // The child types in display order, or null when children sort by text.
    virtual const std::vector<int>* GetChildTypes() { return nullptr; }
    virtual int GetInsertCommand();
    virtual String GetSortKey();
    virtual TAbsUpdateEngine* GetUpdateEngine();
    // Converts a copy about to be pasted here; false cancels the paste quietly.
    virtual int PrepareDrop(TAbsClassProperty*& copy, int mode, int confirm, int shiftAnswer);
    // A leaf that is its value (a string or text property): replaced, it
    // takes the copy's value whatever the Shift answer, since keeping its own
    // would replace nothing.
    virtual int IsValueLeaf() { return 0; }
    // Rewrites the alias commands (ID_ALIAS_...) to the define commands they
    // stand for: function body, description, history, parameter, sample code.
    virtual void MapCommand(int& command);
    // A category hears which child a Define command passing through it came
    // from (null when the call ends); other nodes ignore it.
    virtual void SetDefineAnchor(TAbsClassProperty*) {}
    // The node's own part of the save protocol (propnodesave.cpp).
    virtual int UpdNodeBegin() { return 1; }
    virtual int UpdNodeEnd() { return 1; }
    virtual int UpdNodeSave() { return 1; }

    // --- state ---
    // The effective status; with `fromAncestors`, 3 under a new ancestor.
    int GetStatus(int fromAncestors = 0);
    int GetOwnStatus() const { return status; }
    void SetStatus(int newStatus);
    // Adds `delta` to the count of changed children, or recounts for 0 (a
    // recount takes every linked child into the count).
    void NoteChildStatus(int delta);
    int GetChangedChildren() const { return changedChildren; }
    int GetTypeId() const { return typeId < 0 ? -typeId : typeId; }
    int IsFilled() const { return loaded; }
    int IsOpen() const { return open; }
    int IsUpdating() const { return updateDepth > 0; }
    int IsPositional() const { return positional; }
    TreeNodeTag* GetTreeItem() const { return treeItem; }
    unsigned GetFlags() const { return flags; }
    void SetAppearance(int newTypeId, int newOpenImage, int newClosedImage, int refresh);

    TAbsClassProperty* GetParent() const { return static_cast<TAbsClassProperty*>(Parent()); }
    TAbsClassProperty* GetFirstChild() const { return static_cast<TAbsClassProperty*>(Child()); }
    // The next sibling; null after the last.
    TAbsClassProperty* GetNextSibling() const;
    std::vector<TAbsClassProperty*> Children() const;
    // Detaches this node with its branch from its parent, taking it out of
    // the parent's count of changed children. It hides the ring tree's own
    // `UnlinkTree`, which knows nothing of the count.
    TAbsClassProperty* UnlinkTree();

    // --- insertion (propnode.cpp) ---
    // Inserts `child` (sorted unless positional with a place given), loading
    // a child of status 0 first; a failed load answers false and, with
    // `deleteOnFailure`, deletes the child.
    int InsertChildNode(TAbsClassProperty* child, TAbsClassProperty* before, int autoLoad, int deleteOnFailure);
    int AddChildNode(TAbsClassProperty* child) { return InsertChildNode(child, nullptr, 1, 1); }
    int AddFirstChildNode(TAbsClassProperty* child);
    // Into this node's parent, after this node.
    int AddSiblingNode(TAbsClassProperty* child);
    void Resort(int refresh);
    int Walk(TPropNodeAgent& agent, int postOrder);

    // --- rows (propnodedisplay.cpp) ---
    // depth 0 this node, 1 the children, 2 the branch below, 3 this node and
    // the branch below.
    void ShowNode(int show, int depth);
    void SelectNode();
    // Called by the tree host when the control deleted the node's row.
    void ForgetTreeItem();

    // --- commands that node kinds share (propnodecmds.cpp, propnodesave.cpp) ---
    static int DefineNode(TAbsClassProperty* parent, TAbsClassProperty* node, int deleteOnFailure);
    int Paste(TAbsClassProperty* scrap, int mode, int confirm, int shiftAnswer);
    int PasteChildren(TAbsClassProperty* scrap, int mode, int confirm, int shiftAnswer);
    int SaveBranch();
    int SaveNode();
    int BeginNodeUpdate();
    int EndNodeUpdate(int ok);
    // Asks question `stringId` (1801-1803) about this node; Cancel fails
    // with 1024. Nodes of status 0, 3 and 4 are not asked about.
    int ConfirmAction(int stringId);
    void NodeEdited();
    int ShowAndDefine(TAbsClassProperty* node, int command);
    int ShowAndEdit(TAbsClassProperty* node);

    // While one lives, the sort keys that sorted insertions build are kept on
    // the children and not built again: for filling a node from its records,
    // when no child's label changes between two insertions. A key means
    // building a label, which halving asks for many times over.
    class TSortKeyMemo {
    public:
        TSortKeyMemo();
        ~TSortKeyMemo();
        TSortKeyMemo(const TSortKeyMemo&) = delete;
        TSortKeyMemo& operator=(const TSortKeyMemo&) = delete;
    };

    // The program-wide saving flag: while set, status images are computed
    // without ancestors.
    static int IsSavingBranch() { return savingBranch; }

protected:
    void SetFlag(unsigned bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
    // The scrap a paste works on: `scrap`, else the top of the node
    // clipboard; null for a read-only, empty or deleted node, which fails
    // the node with an internal error.
    TAbsClassProperty* FindScrap(TAbsClassProperty* scrap);
    // The same for a paste's test (CanPaste), which only asks: no scrap
    // records no failure, so a menu or tool bar asking while the clipboard
    // is empty leaves no error behind for the next save to report.
    TAbsClassProperty* PeekScrap(TAbsClassProperty* scrap);
    // The paste of a value leaf (a string or text property): a copy of its
    // own kind only, which replaces its value after the question.
    int CanPasteSameKind(TAbsClassProperty* scrap);
    int PasteSameKind(TAbsClassProperty* scrap);
    // Fails with `code` and `location` as the diagnostic's location.
    int FailHere(int code, const char* location);
    TComposerServices* GetServices();
    // The system that asks the user: the window's, else the repository's
    // (a tree without window); null for neither.
    TSystem* GetAskingSystem();
    // Closes the branch and deletes the children whatever their status, so
    // that the node can be filled again from its record.
    void ResetBranch();
    // Loads an item node's row, the steps every item kind shares: nothing to
    // read while the node is unchanged or new; an emptied node that has its
    // row becomes unchanged again; a node without a row id, repository user
    // or owning class is new. Else `read` reads row `iid` of the class `cid`
    // into the node (false on a failure that `user` holds), `haveRow` is
    // set, and the node is unchanged and takes its place among its siblings.
    int LoadItemRow(int& haveRow, ULONG32 iid, const std::function<bool(TDatabaseUser& user, ULONG32 cid)>& read);
    CNodeCtrl* GetTree();
    int labelStyle = LABEL_TYPE_AND_VALUE;
    int alwaysSave = 0;
    int positional = 0;

private:
    friend class TCopyAgent;
    void Propagate(int oldEffective);
    int CountChangedChildren();
    int LoadBeforeInsert(TAbsClassProperty* child, int deleteOnFailure);
    // With `indexPlace`, also the place in the child index where the child
    // goes, or `kNoIndexPlace` when the index is out of date or not used.
    TAbsClassProperty* SortedPlace(TAbsClassProperty* child, std::size_t* indexPlace = nullptr);
    static constexpr std::size_t kNoIndexPlace = static_cast<std::size_t>(-1);
    // `GetChildSortKey(child)`, kept on the child while a memo lives; else
    // built into `scratch`.
    const String& PlaceKey(TAbsClassProperty* child, std::optional<String>& scratch);
    // The key of a child that is not linked here yet, built into `scratch`.
    const String& NewChildKey(TAbsClassProperty* child, std::optional<String>& scratch);
    bool ChildIndexCurrent() const { return childIndexValid && childIndexVersion == ChildVersion(); }
    const std::vector<TAbsClassProperty*>& ChildIndex();
    int WalkNode(TAbsClassProperty* node, TPropNodeAgent& agent, int postOrder);
    void RemoveTreeItem();
    void MoveFocusAway();
    void CreateTreeItem();
    void ShowOwnItem(int show);
    TAbsClassProperty* CopyBranch(TAbsClassProperty* node);
    int PasteCopy(TAbsClassProperty* copy, int mode, int confirm, int shiftAnswer);
    int ReplaceWith(TAbsClassProperty* copy, int confirm, int shiftAnswer);
    int FinishInsert(TAbsClassProperty* copy);
    void DestroyEmptyChildren();
    // Sets a status that a save moved, noting the old one in the save's
    // journal (propnodesave.cpp).
    void MoveStatus(int newStatus);
    static void FinishSave(TSaveJournal& done, TAbsClassProperty* start, int saved);

    int loaded = 0;
    int open = 0;
    int openImage;
    int closedImage;
    int typeId;
    int status = NODE_EMPTY;
    // The children whose effective status is not "unchanged", kept as they
    // change, are linked or leave, so that an insertion never walks its
    // siblings. A child counts only in the parent named by its `countedIn`:
    // one linked for a moment (while it loads, or for a dialog) is not.
    int changedChildren = 0;
    TAbsClassProperty* countedIn = nullptr;
    // The children in ring order, so that a sorted insertion halves them
    // without collecting them first. Any link or unlink moves the ring's
    // child version on and leaves the index out of date; an insertion that
    // knows where its child went keeps it current.
    std::vector<TAbsClassProperty*> childIndex;
    unsigned childIndexVersion = 0;
    bool childIndexValid = false;
    String memoKey;
    unsigned memoEpoch = 0;
    const TAbsClassProperty* memoParent = nullptr;
    static unsigned sortKeyEpoch;
    static int sortKeyMemos;
    TreeNodeTag* treeItem = nullptr;
    int updateDepth = 0;
    unsigned flags = 0;
    bool dying = false;

    static int savingBranch;
};
