// TEditorUpdateEngine: the class composer's receiver of the update protocol
// (model/updateprotocol.h). Where the repository's engine writes rows, this
// one merges the directives of a DX stream into the property tree of a class
// that is open in the composer: it finds the class's window through its host,
// builds property nodes from the directives, puts them into the tree as new
// (status 3) and leaves the class changed, so that the user sees the result
// and saves it as usual. Nothing is written to the repository here. The
// composer uses it to merge what a wizard's template expanded to
// (composer/addincontext.h).
//
// How the directives take effect:
//   - `Class` opens the class: by its id (the host opens it and the active
//     window must then hold that id), "*" (the active class), "*Name" (the
//     first open class of that qualified name, the active one first), or a
//     plain name (the host opens it). Only the exist/no-exist pair
//     Update/Create is accepted. A class open read-only is refused with
//     ESP_READ_ONLY_LOCKED and nothing changes.
//   - The first list directive of a kind in its scope (base classes,
//     friends, includes, template arguments; a function's parameters,
//     exceptions, messages and initializer overrides; an item's initializer
//     parameters) replaces the list: the items the class had are marked
//     deleted, so the next save deletes their rows; the name "+" keeps the
//     list and adds nothing; an empty name only empties it. Later items
//     append.
//   - Functions are only added (`Function` with id 0; another id fails with
//     status 1); the finished function goes into the category of its kind.
//   - A finished function whose signature the class has already (name,
//     parameter types, const), or a new data item of a name it has, asks
//     once per merge whether the wizard's members replace the class's: Yes
//     marks the class's member deleted and puts the new one in its place,
//     No drops the new one, for every such member of the merge.
//   - Data items with id 0 are added; one whose id matches an item of the
//     class takes the exist action: Replace replaces the item's fields,
//     Update changes those the stream gives, Delete marks it deleted, Ignore
//     leaves it, Error fails with 1113.
//   - `EndOfUpdate` inside a class closes what is open (a function or data
//     item is still put into the tree) and fails with 1108 naming where.
// A failure is recorded in the engine's status and answered 0; what was
// merged before it stays in the tree, unsaved.
#pragma once

#include <vector>

#include "model/updateprotocol.h"

class TAbsClassProperty;
class TAbsDataPropNode;
class TClassRootPropNode;
class TFunctionBasePropNode;
class TListBasePropNode;
class TMemberDataPropNode;
struct TClassRecord;
struct TDataRecord;

// What the engine needs of the composer's frame: its open classes and how
// to open and show one.
class TEditorMergeHost {
public:
    virtual ~TEditorMergeHost() = default;
    // The root of the active class window; null when there is none.
    virtual TClassRootPropNode* GetActiveClass() = 0;
    // The roots of every open class window, the active one first.
    virtual std::vector<TClassRootPropNode*> GetOpenClasses() = 0;
    // Opens the class of a reference text (tab before the id) as the
    // frame's Open does; the root of the active window afterwards, or null.
    virtual TClassRootPropNode* OpenClass(const char* reference) = 0;
    // Whether the class's window is read-only.
    virtual int IsReadOnly(TClassRootPropNode* root) = 0;
    // Brings the class's window to the front.
    virtual void ActivateClass(TClassRootPropNode* root) = 0;
    // The class was merged into: repaint it and show `first` (the first
    // node merged, may be null) selected with its branch open.
    virtual void ShowMerged(TClassRootPropNode* root, TAbsClassProperty* first) = 0;
};

class TEditorUpdateEngine : public TAbsUpdateEngine {
public:
    explicit TEditorUpdateEngine(TEditorMergeHost* host);
    ~TEditorUpdateEngine() override;

    int Access(ACCESS access) override;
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
    int Message(const char* name, const char* lineComment, const char* buildTag) override;
    int MFC(MFC_OPTION_TYPE option, ULONG32 value) override;
    int Modifier(const char* text) override;
    int Name(const char* text) override;
    int OWL(int usesTable, int args) override;
    int Owner(const char* user) override;
    int Parm(const char* text, const char* lineComment, const char* buildTag) override;
    int ReturnType(const char* text) override;
    int SampleCode(TTextBlock& text) override;
    int SourceFile(const char* name) override;
    int SourceInclude(const char* name, int system, int noDelimiters, CONDSTYLE style, const char* lineComment,
        const char* buildTag) override;
    int Static(int on) override;
    int StaticInitializer(TTextBlock& text) override;
    int TemplateParm(const char* text, const char* lineComment, const char* buildTag) override;

    // The class being merged into; null outside a class.
    TClassRootPropNode* GetClassRoot() const { return root; }

protected:
    void SetState(STATE newState) override;

private:
    // The kinds of list a list directive writes into; each has its cache.
    enum ListKind {
        LIST_BASES,
        LIST_FRIENDS,
        LIST_HEADER_INCLUDES,
        LIST_SOURCE_INCLUDES,
        LIST_TEMPLATE_ARGS,
        LIST_EXCEPTIONS,
        LIST_OVERRIDES,
        LIST_MESSAGES,
        LIST_PARAMETERS,
        LIST_INITIALIZER_PARMS,
        LIST_COUNT
    };

    // 1 when the directive should take effect; 0 when the current item is
    // ignored (the caller answers 1 then).
    int Active() const { return mode != 3; }
    void DeriveMode();
    TClassRecord* ClassRecord();
    // Marks the root edited after a change of the class record.
    void ClassEdited();
    // The list directive: into the list of `kind` under `parent`.
    int ListItem(ListKind kind, TAbsClassProperty* parent, const TDataRecord& row, int makeCurrent);
    TListBasePropNode* FindList(ListKind kind, TAbsClassProperty* parent);
    TListBasePropNode* MakeList(ListKind kind, TAbsClassProperty* parent);
    // The include files category, made when the class has none.
    TAbsClassProperty* IncludeParent();
    // The General Information category, made when the class has none.
    TAbsClassProperty* GeneralParent();
    // A string leaf of `typeId` under `parent` holds `text`: an existing one
    // is edited, else a new one is added. An empty text changes nothing.
    int SetStringLeaf(TAbsClassProperty* parent, int typeId, const char* text);
    // A text leaf of `typeId` under `parent` holds `text`.
    int SetTextLeaf(TAbsClassProperty* parent, int typeId, TTextBlock& text);
    int CustomCode(int typeId, TTextBlock& text);
    // Takes a node's failure over and answers 0.
    int NodeFailure(TAbsClassProperty* node);
    // The node a merge shows first: the first one this update put into the tree.
    void NoteMerged(TAbsClassProperty* node);
    // The data record that data-state directives write into.
    TDataRecord* CurrentDataRecord();
    // The category of member (or global) data under the root; null for none.
    TAbsClassProperty* DataCategory(int global, int make);
    int FinishFunction();
    int FinishData();
    // Whether the class keeps `existing`, a member that the merge brings
    // again (`what` names it); asked once per merge. Replacing marks it
    // deleted.
    int KeepsExisting(TAbsClassProperty* existing, const char* what);

    TEditorMergeHost* host;
    TClassRootPropNode* root = nullptr;
    TFunctionBasePropNode* functionNode = nullptr;
    TMemberDataPropNode* dataNode = nullptr;
    TAbsDataPropNode* existingData = nullptr;
    EXISTACTION existAction = EXIST_UPDATE;
    TAbsDataPropNode* currentItem = nullptr;
    TAbsDataPropNode* lastDataItem = nullptr;
    TListBasePropNode* lists[LIST_COUNT] = {};
    TAbsClassProperty* firstMerged = nullptr;
    int mode = 1;
    int classMode = 1;
    int itemAction = 1;
    // The answer to the question of KeepsExisting for this merge: -1 not
    // asked yet, 1 replace, 0 keep.
    int replaceMembers = -1;
};
