// TAbsClassProperty: the tree commands. `Can` and `Do` dispatch a command id
// to one operation each; the base answers what every node kind shares and
// node kinds override what they need. Copy, cut and paste go through the
// frame's node clipboard; delete, replace and reload ask first.
#include <algorithm>

#include "composer/composerservices.h"
#include "composer/propagents.h"
#include "composer/propnode.h"
#include "composer/scrapheap.h"
#include "composer/treehost.h"
#include "kernel/childproc.h"
#include "kernel/fmtbuf.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "platform/uiids.h"
#include "ui/cursor.h"
#include "ui/msgbox.h"

namespace {

// The test is a closed id range, so it holds only while the define commands stay numbered together
// between these two. Can and Do both run MapCommand first, so an alias arrives here as the define
// command it stands for.
bool IsDefineCommand(int command)
{
    return command >= static_cast<int>(ID_DEFINE_GENERAL_INFORMATION) &&
           command <= static_cast<int>(ID_DEFINE_INITIALIZER_PARAMETER);
}

// Works on a node's own status, not the effective one, so changed children play no part. A deleted
// node stays in the tree until it is saved or reloaded, hence the checks for it throughout.
bool Gone(int status)
{
    return status == NODE_EMPTY || status == NODE_DELETED;
}

// Resolves a shift answer of 2 by the program-wide Shift mode or the key.
int ShiftAnswer(int shiftAnswer)
{
    NYP answer = shiftAnswer == 1 ? Yes : shiftAnswer == 0 ? No : Prompt;
    return CheckShiftKey(answer);
}

}  // namespace

int TAbsClassProperty::FailHere(int code, const char* location)
{
    return Fail(code, nullptr, location);
}

// Rewrites the caller's variable in place; a command that is no alias passes through untouched. A
// node kind that overrides this changes what both Can and Do see, so the two stay in step.
void TAbsClassProperty::MapCommand(int& command)
{
    switch (command) {
    case ID_ALIAS_CODE:
        command = ID_DEFINE_FUNCTION_BODY;
        break;
    case ID_ALIAS_DESCRIPTION:
        command = ID_DEFINE_DESCRIPTION;
        break;
    case ID_ALIAS_HISTORY:
        command = ID_DEFINE_HISTORY;
        break;
    case ID_ALIAS_PARAMETER:
        command = ID_DEFINE_PARAMETER;
        break;
    case ID_ALIAS_SAMPLE_CODE:
        command = ID_DEFINE_SAMPLE_CODE;
        break;
    }
}

// ------------------------------------------------------------ Can and Do

int TAbsClassProperty::Can(int command)
{
    // An empty node refuses before the command could travel to the parent, so not even commands
    // that an ancestor handles are enabled on it.
    if (status == NODE_EMPTY)
        return 0;
    // A deleted node still has two ways on: saving the deletion or reloading the record. Neither
    // id is an alias, so the test may run before MapCommand.
    if (status == NODE_DELETED && command != static_cast<int>(ID_TREE_SAVE_BRANCH) &&
        command != static_cast<int>(ID_TREE_UNDO_RELOAD))
        return 0;
    MapCommand(command);
    switch (command) {
    case ID_EDIT_CUT:
        return !IsReadOnly() && CanCut();
    case ID_EDIT_COPY:
        return CanCopy();
    case ID_EDIT_PASTE:
        return !IsReadOnly() && CanPaste(nullptr);
    case ID_TREE_PROPERTIES:
        return CanEdit();
    case ID_TREE_DELETE:
        return !IsReadOnly() && CanDelete();
    case ID_TREE_EXPAND:
    case ID_TREE_EXPAND_BRANCH:
        return CanOpen();
    case ID_TREE_COLLAPSE:
        return CanClose();
    case ID_TREE_NODE_HELP:
        return CanHelp();
    case ID_TREE_INSERT:
        return !IsReadOnly() && CanInsert();
    case ID_TREE_SAVE_BRANCH:
        return CanSave();
    case ID_TREE_UNDO_RELOAD:
        return CanReload();
    default:
        if (IsDefineCommand(command))
            return !IsReadOnly() && CanDefine(command);
        // A command unknown here climbs the tree, and each ancestor applies its own status and
        // read-only tests. At a root that does not know it either the answer is 0.
        TAbsClassProperty* parent = GetParent();
        return parent ? parent->Can(command) : 0;
    }
}

// A command may delete the node (delete, cut or save of a new or deleted
// node): nothing here touches the node after the operation returns.
int TAbsClassProperty::Do(int command)
{
    MapCommand(command);
    switch (command) {
    case ID_EDIT_CUT:
        return DoCut();
    case ID_EDIT_COPY:
        return DoCopy();
    case ID_EDIT_PASTE:
        return DoPaste(nullptr);
    case ID_TREE_PROPERTIES:
        return DoEdit();
    case ID_TREE_DELETE:
        return DoDelete(1);
    case ID_TREE_EXPAND:
    case ID_TREE_EXPAND_BRANCH:
        return DoOpen();
    case ID_TREE_COLLAPSE:
        return DoClose();
    case ID_TREE_NODE_HELP:
        return DoHelp();
    case ID_TREE_INSERT:
        return DoInsert();
    case ID_TREE_SAVE_BRANCH:
        return SaveBranch();
    case ID_TREE_UNDO_RELOAD:
        return DoReload(1);
    default:
        if (IsDefineCommand(command))
            return DoDefine(command);
        TAbsClassProperty* parent = GetParent();
        if (parent == nullptr)
            return FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::Do()");
        // The parent holds the reason of its failure; TheFailure moves it here, so that at each
        // level the caller finds it in the node it called.
        if (!parent->Do(command))
            return TheFailure(*parent);
        return 1;
    }
}

int TAbsClassProperty::CanClose()
{
    return open;
}

int TAbsClassProperty::CanCopy()
{
    return !Gone(status);
}

// DoCut is a copy followed by a delete, so both have to be possible.
int TAbsClassProperty::CanCut()
{
    return CanCopy() && CanDelete();
}

// The question climbs until a node kind that overrides this answers it; a root with only the base
// version answers 0. DoDefine takes the same way up.
int TAbsClassProperty::CanDefine(int command)
{
    TAbsClassProperty* parent = GetParent();
    return parent ? parent->CanDefine(command) : 0;
}

int TAbsClassProperty::CanDelete()
{
    return !Gone(status) && !IsReadOnly();
}

int TAbsClassProperty::CanEdit()
{
    return 0;
}

int TAbsClassProperty::CanHelp()
{
    return GetHelpContext() != 0;
}

int TAbsClassProperty::CanInsert()
{
    return CanDefine(GetInsertCommand());
}

int TAbsClassProperty::CanOpen()
{
    return !open && !Gone(status);
}

int TAbsClassProperty::CanPaste(TAbsClassProperty*)
{
    return 0;
}

int TAbsClassProperty::CanReload()
{
    return 0;
}

// Uses the effective status, so a node that is itself unchanged can be saved when something below
// it differs. With an own status of unchanged and one changed child, GetStatus reports changed and
// the answer is 1.
int TAbsClassProperty::CanSave()
{
    int effective = GetStatus(0);
    return effective == NODE_CHANGED || effective == NODE_NEW || effective == NODE_DELETED;
}

// ------------------------------------------------------------------ define

int TAbsClassProperty::DoDefine(int command)
{
    TAbsClassProperty* parent = GetParent();
    if (parent != nullptr) {
        // The anchor is set for the length of this one call and cleared whether it succeeds or
        // not. When the parent passes the command on, it names itself as anchor to its own parent,
        // so each level knows the direct child the command came through.
        parent->SetDefineAnchor(this);
        int ok = parent->DoDefine(command);
        parent->SetDefineAnchor(nullptr);
        return ok ? 1 : TheFailure(*parent);
    }
    TComposerServices* services = GetServices();
    TSystem* system = services ? services->GetSystem() : nullptr;
    String text = "Define command out of context: ";
    if (system != nullptr)
        text += system->UIStringOr(command + kCommandLabelOffset, "");
    text += "(";
    text += String(command);
    text += ")";
    return FailHere(ESP_INTERNAL_ERROR, text.c_str());
}

int TAbsClassProperty::DefineNode(TAbsClassProperty* parent, TAbsClassProperty* node, int deleteOnFailure)
{
    node->flags |= FLAG_DEFINING;
    // A node that already has a parent is not inserted again. The insertion is told not to delete
    // on failure, because the flag must still be cleared and the error read from the node below.
    int ok = node->GetParent() != nullptr || parent->InsertChildNode(node, nullptr, 1, 0);
    ok = ok && node->Activate();
    node->flags &= ~FLAG_DEFINING;
    if (ok)
        return 1;
    // The reason has to move to the parent before the node is deleted, or it would be lost with
    // it. When the node holds no error, the parent keeps whatever reason it has.
    if (node->Error())
        parent->TheFailure(*node);
    if (deleteOnFailure)
        delete node;
    return 0;
}

int TAbsClassProperty::Activate()
{
    TAbsClassProperty* parent = GetParent();
    // Rows exist only under an open parent, so nothing is shown here while the parent is closed.
    if (parent != nullptr && parent->IsOpen())
        ShowNode(1, 0);
    SelectNode();
    Notify(nullptr, NOTIFY_ADDED);
    return 1;
}

int TAbsClassProperty::ActivateAfterEdit()
{
    // The qualified call bypasses virtual dispatch. An override of Activate that calls this method
    // would otherwise be entered again without end. A node without a dialog passes DoEdit with 1
    // and is simply activated.
    return DoEdit() && TAbsClassProperty::Activate();
}

int TAbsClassProperty::DoInsert()
{
    return DoDefine(GetInsertCommand());
}

int TAbsClassProperty::ShowAndDefine(TAbsClassProperty* node, int command)
{
    node->ShowNode(1, 0);
    if (!node->DoDefine(command))
        return node == this ? 0 : TheFailure(*node);
    return 1;
}

int TAbsClassProperty::ShowAndEdit(TAbsClassProperty* node)
{
    node->ShowNode(1, 0);
    if (!node->DoEdit())
        return node == this ? 0 : TheFailure(*node);
    return 1;
}

// -------------------------------------------------------- edit and confirm

TNodePropertyDialog* TAbsClassProperty::GetPropertyDialog()
{
    TComposerServices* services = GetServices();
    return services ? services->MakePropertyDialog(*this) : nullptr;
}

int TAbsClassProperty::DoEdit()
{
    std::unique_ptr<TNodePropertyDialog> dialog(GetPropertyDialog());
    // Having no dialog counts as success, since there is nothing to edit.
    if (!dialog)
        return 1;
    if (dialog->DoModal() != IDOK)
        return Fail(ESP_CANCELED);
    // OK without a change leaves an unchanged node alone, so it is not marked for saving. A node
    // of another status, such as a new one, goes on to be resorted and redrawn in any case.
    if (status == NODE_UNCHANGED && !dialog->Changed())
        return 1;
    NodeEdited();
    Notify(nullptr, NOTIFY_CHANGED);
    return 1;
}

void TAbsClassProperty::NodeEdited()
{
    // Only an unchanged node moves to changed; a new one stays new. Both branches resort, because
    // the edit may have altered the label that the sort key is built from.
    if (status == NODE_UNCHANGED) {
        Resort(0);
        SetStatus(NODE_CHANGED);
        ShowNode(1, 0);
        SelectNode();
        return;
    }
    Resort(1);
    UpdateDisplay();
}

// The question alone, over the class window, with OK and Cancel: it names
// the node's type (and may name its class); Cancel is the user's cancel.
int TAbsClassProperty::ConfirmAction(int stringId)
{
    // The own status decides here, so an unchanged node is asked about whether or not its children
    // have changed.
    if (status == NODE_EMPTY || status == NODE_NEW || status == NODE_DELETED)
        return 1;
    TComposerServices* services = GetServices();
    TSystem* system = services ? services->GetSystem() : nullptr;
    // Without a system there is nobody to ask, and the action goes ahead as if confirmed.
    if (system == nullptr)
        return 1;
    TClassRecord* record = GetClassRecord(0);
    String format = system->UIStringOr(stringId, "{%s;%s}%0?");
    String type = GetTypeName();
    TFmtBuf text;
    // The format receives the type name first and the class name second, so a translated question
    // must keep that order. The name returned by QualifiedName is only needed until Printf
    // returns, which is as long as a temporary lives.
    text.Printf(format.c_str(), type.c_str(), record ? record->QualifiedName().c_str() : "");
    String question = text.Str();
    if (AfxMessageBox(question.c_str(), MB_OKCANCEL | MB_ICONQUESTION, GetInspectorOwner()) == IDOK)
        return 1;
    // The question itself goes along as the text of the cancel, so the failure tells what was
    // refused.
    return Fail(ESP_CANCELED, question.c_str());
}

int TAbsClassProperty::ConfirmReplace()
{
    return ConfirmAction(IDS_OKAY_TO_REPLACE);
}

// ----------------------------------------------------------- open and close

int TAbsClassProperty::DoOpen()
{
    if (treeItem == nullptr)
        ShowNode(1, 0);
    if (!open) {
        // Children are read at the first opening only; later ones reuse them as long as the node
        // counts as loaded. They are filled without being shown, then ShowNode puts up the whole
        // level at once.
        if (!loaded && !FillChildren(0))
            return 0;
        ShowNode(1, 1);
    }
    // Answers the state reached rather than plain success, so a node that did not open reports 0.
    return IsOpen();
}

int TAbsClassProperty::DoClose()
{
    if (open) {
        ShowNode(0, 2);
        UpdateDisplay();
    }
    return 1;
}

int TAbsClassProperty::DoHelp()
{
    TComposerServices* services = GetServices();
    TSystem* system = services ? services->GetSystem() : nullptr;
    if (system == nullptr)
        return 1;
    // A node type without a help topic of its own falls back to the contents page. The answer is 1
    // either way, so missing help is no error.
    if (!system->HelpDisplay(kNodeHelpMap, GetTypeId(), system->GetHelpfile()))
        system->HelpDisplayContents(nullptr);
    return 1;
}

int TAbsClassProperty::DoReload(int confirm)
{
    if (confirm && !ConfirmAction(IDS_OKAY_TO_RELOAD))
        return 0;
    // Taken before the load, which may close the branch; afterwards a branch that was open is
    // opened again.
    int wasOpen = IsOpen();
    // Load leaves an unchanged node as it is (see LoadItemRow), so the status has to move away
    // from unchanged first or nothing would be read. This also lifts a deleted node out of its
    // state.
    SetStatus(NODE_CHANGED);
    if (!Load())
        return 0;
    if (wasOpen && !IsOpen())
        DoOpen();
    return 1;
}

// ------------------------------------------------------------------- delete

int TAbsClassProperty::DoDelete(int confirm)
{
    if (confirm && !ConfirmAction(IDS_OKAY_TO_DELETE))
        return 0;
    // An empty or new node is destroyed at once. An unchanged or changed one stays in the tree
    // marked deleted, so that a save can carry the deletion out. A node already deleted answers
    // success with nothing done. After a 1, the caller must not use the node unless it knows which
    // case applied.
    switch (GetStatus(0)) {
    case NODE_EMPTY:
    case NODE_NEW:
        delete this;
        return 1;
    case NODE_UNCHANGED:
    case NODE_CHANGED:
        // The branch is closed while the node still has its old status; the status change then
        // reaches the ancestors' counts, and the notice goes out last, when the node already reads
        // as deleted.
        DoClose();
        SetStatus(NODE_DELETED);
        UpdateDisplay();
        Notify(nullptr, NOTIFY_REMOVED);
        return 1;
    default:
        return 1;
    }
}

// ------------------------------------------------------------ copy and cut

// The branch is filled to every level, copied without empty and deleted
// nodes, and the copy's string nodes take their texts along. A failure on
// the way leaves no copy and the reason in this node.
TAbsClassProperty* TAbsClassProperty::CopyBranch(TAbsClassProperty* node)
{
    // The first walk visits a node before its children, so each level is loaded before the walk
    // goes down into it. Without it the copy would lack the branches that were never opened.
    TExpandAgent expand;
    if (!node->Walk(expand, 0)) {
        if (node != this)
            TheFailure(*node);
        return nullptr;
    }
    TCopyAgent copier;
    if (!node->Walk(copier, 0)) {
        if (node != this)
            TheFailure(*node);
        return nullptr;
    }
    // TakeResult hands the copy over, and from here on this method's caller owns it. No result
    // means that the walk succeeded but copied nothing.
    TAbsClassProperty* copy = copier.TakeResult();
    if (copy == nullptr) {
        FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::Do()");
        return nullptr;
    }
    TFixupAgent fixup;
    copy->Walk(fixup, 0);
    return copy;
}

int TAbsClassProperty::DoCopy()
{
    TComposerServices* services = GetServices();
    TScrapHeap* heap = services ? services->GetScrapHeap() : nullptr;
    if (heap == nullptr)
        return FailHere(ESP_INTERNAL_ERROR, "No scrap heap!");
    CWaitCursor wait;
    TAbsClassProperty* copy = CopyBranch(this);
    if (copy == nullptr)
        return 0;
    // The clipboard slot becomes the owner, so the copy must not be deleted or used as one's own
    // after this.
    heap->Put(copy);
    return 1;
}

int TAbsClassProperty::DoCut()
{
    // The copy is in the clipboard before the delete asks its question. If the user cancels there,
    // the node stays, the cut fails and the clipboard keeps the copy.
    if (!DoCopy())
        return 0;
    return DoDelete(1);
}

// -------------------------------------------------------------------- paste

int TAbsClassProperty::DoPaste(TAbsClassProperty*)
{
    return FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::DoPaste()");
}

int TAbsClassProperty::PrepareDrop(TAbsClassProperty*&, int, int, int)
{
    return 1;
}

TAbsClassProperty* TAbsClassProperty::PeekScrap(TAbsClassProperty* scrap)
{
    if (IsReadOnly() || Gone(status))
        return nullptr;
    if (scrap != nullptr)
        return scrap;
    TComposerServices* services = GetServices();
    TScrapHeap* heap = services ? services->GetScrapHeap() : nullptr;
    return heap ? heap->GetCurrent() : nullptr;
}

int TAbsClassProperty::CanPasteSameKind(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    // GetTypeId drops the sign, so nodes with type ids 5 and -5 count as the same kind.
    return scrap != nullptr && scrap->GetTypeId() == GetTypeId();
}

int TAbsClassProperty::PasteSameKind(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    // Does not compare the kinds itself; that is the part of CanPasteSameKind. The last argument
    // answers Yes for Shift, so the value is taken over, and the user still gets the replace
    // question.
    return scrap != nullptr && Paste(scrap, PASTE_REPLACE, 1, 1);
}

TAbsClassProperty* TAbsClassProperty::FindScrap(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::FindScrap()");
    return scrap;
}

int TAbsClassProperty::Paste(TAbsClassProperty* scrap, int mode, int confirm, int shiftAnswer)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    shiftAnswer = ShiftAnswer(shiftAnswer);
    // This combined mode is settled by the Shift answer: 1 replaces this node, anything else adds
    // the copy beside it.
    if (mode == PASTE_REPLACE_OR_SIBLING)
        mode = shiftAnswer == 1 ? PASTE_REPLACE : PASTE_SIBLING;
    CWaitCursor wait;
    // The paste works on a fresh copy and leaves the scrap untouched, so the same clipboard entry
    // can be pasted again. Until it is linked into the tree, the copy must be deleted on every way
    // out.
    TCopyAgent copier;
    if (!scrap->Walk(copier, 0))
        return TheFailure(*scrap);
    TAbsClassProperty* copy = copier.TakeResult();
    if (copy == nullptr)
        return FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::DoPaste()");
    // PrepareDrop takes the pointer by reference and may put another node in its place, so only
    // the current value of copy may be used afterwards. A refusal ends with 1, since cancelling
    // quietly is no failure.
    if (!PrepareDrop(copy, mode, confirm, shiftAnswer)) {
        delete copy;
        return 1;
    }
    if (mode == PASTE_REPLACE)
        return ReplaceWith(copy, confirm, shiftAnswer);
    if (mode == PASTE_REPLACE_CHILD) {
        DoOpen();
        // The first child of the same type that is neither empty nor deleted is replaced. With
        // children of types 5 and 7, a scrap of type 7 replaces the second, while one of type 9
        // matches none and is added as a new child.
        for (TAbsClassProperty* child : Children())
            if (child->GetTypeId() == copy->GetTypeId() && !Gone(child->status)) {
                // The child makes its own copy from the scrap, so this one is no longer needed.
                delete copy;
                if (!child->Paste(scrap, PASTE_REPLACE, confirm, shiftAnswer))
                    return TheFailure(*child);
                return 1;
            }
        mode = PASTE_CHILD;
    }
    return PasteCopy(copy, mode, confirm, shiftAnswer);
}

int TAbsClassProperty::PasteCopy(TAbsClassProperty* copy, int mode, int, int)
{
    int ok = 0;
    switch (mode) {
    case PASTE_CHILD:
        // Opening first loads the children already on record, so that the new one takes its place
        // among them.
        DoOpen();
        // The last argument makes a failed insertion delete the copy, so nothing is left to free
        // here.
        ok = InsertChildNode(copy, nullptr, 1, 1);
        break;
    case PASTE_FIRST_CHILD:
        DoOpen();
        ok = AddFirstChildNode(copy);
        break;
    case PASTE_SIBLING:
        ok = AddSiblingNode(copy);
        break;
    default:
        delete copy;
        return FailHere(ESP_INTERNAL_ERROR, "TAbsClassProperty::DoPaste()");
    }
    if (!ok)
        return 0;
    return FinishInsert(copy);
}

int TAbsClassProperty::FinishInsert(TAbsClassProperty* copy)
{
    // The fixup runs once the copy is linked, when its nodes can reach the tree they now belong
    // to.
    TFixupAgent fixup;
    copy->Walk(fixup, 0);
    copy->ShowNode(1, 0);
    copy->SelectNode();
    return 1;
}

// This node stays and takes the copy's place: with the Shift answer (a value
// leaf always) its attributes too, and the copy's children replace those of
// the same type.
int TAbsClassProperty::ReplaceWith(TAbsClassProperty* copy, int confirm, int shiftAnswer)
{
    if (confirm && !ConfirmReplace()) {
        delete copy;
        return 0;
    }
    // Remembers whether the flag was already set, so that a replace within another operation does
    // not clear it too early for the outer one.
    unsigned held = flags & FLAG_SHOWING;
    flags |= FLAG_SHOWING;
    if (shiftAnswer == 1 || IsValueLeaf()) {
        CopyFrom(*copy);
        // Only an unchanged node becomes changed. A new node that takes the attributes stays new
        // and is merely redrawn.
        if (status == NODE_UNCHANGED)
            SetStatus(NODE_CHANGED);
        else
            UpdateDisplay();
        Resort(1);
    }
    // Confirmation is off because the user has already answered for the whole replacement. The
    // children are copied once more from here, which is why the copy can be deleted below. Failure
    // or not, the notice, the flag and the delete follow.
    int ok = PasteChildren(copy, PASTE_REPLACE_CHILD, 0, shiftAnswer);
    Notify(nullptr, NOTIFY_CHANGED);
    flags = (flags & ~FLAG_SHOWING) | held;
    delete copy;
    return ok;
}

int TAbsClassProperty::PasteChildren(TAbsClassProperty* scrap, int mode, int confirm, int shiftAnswer)
{
    shiftAnswer = ShiftAnswer(shiftAnswer);
    if (mode == PASTE_REPLACE_CHILD && shiftAnswer == 1)
        for (TAbsClassProperty* child : Children())
            if (child->CanDelete() && !child->DoDelete(confirm))
                return TheFailure(*child);
    // Where several children may share a type, matching by type would go wrong: of two pieces of
    // type 5, the second would replace the first just pasted. Such pieces are therefore all added.
    if (mode == PASTE_REPLACE_CHILD && !HasUniqueChildren())
        mode = PASTE_CHILD;
    std::vector<TAbsClassProperty*> pieces = scrap->Children();
    // In these modes each piece goes to the same spot, ahead of the ones before it. Pasting A, B,
    // C as C, B, A leaves them standing as A, B, C.
    if (mode == PASTE_FIRST_CHILD || mode == PASTE_SIBLING)
        std::reverse(pieces.begin(), pieces.end());
    for (TAbsClassProperty* piece : pieces)
        if (!Paste(piece, mode, confirm, shiftAnswer))
            return 0;
    return 1;
}
