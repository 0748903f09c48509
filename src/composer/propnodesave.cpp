// TAbsClassProperty: the save of a branch through the update protocol of the
// open class (the root's update engine).
//
// A save replays the branch into the protocol: every node that takes part
// begins (`UpdNodeBegin`) once, after its parent, saves its own part
// (`UpdNodeSave`), saves its children in order and ends (`UpdNodeEnd`) once,
// before its parent. A node below the one saved is begun by its first child
// that begins and ended by its last (`updateDepth` counts them), so each
// level sends one Begin and one End however many of its nodes take part. The
// statuses move (2 and 3 to 1, 4 to 0) only while every step succeeds; a
// failed level sends no End and keeps its statuses, so the same branch can
// be saved again. Nodes left empty are deleted when their parent's End
// succeeded.
//
// The repository stores the class in one transaction that a failure rolls
// back whole, so the tree must not keep what the levels saved before the
// failure: `SaveBranch` keeps a journal of the statuses the save moved and
// of the levels whose empty children are due for deletion. A save that
// fails anywhere restores every status it moved (nothing was deleted yet);
// one that succeeds deletes the empty children at its end.
#include "composer/propnode.h"

#include <utility>
#include <vector>

#include "model/updateprotocol.h"
#include "ui/cursor.h"

struct TSaveJournal;

namespace {

// The node whose own EndNodeUpdate is ending its parent: the parent must not
// delete it from under the running call (the node the save started at may be
// left empty); the save deletes it once the call has returned.
TAbsClassProperty* spared = nullptr;

TSaveJournal* journal = nullptr;

}  // namespace

struct TSaveJournal {
    std::vector<std::pair<TAbsClassProperty*, int>> statuses;  // the node and its status before
    std::vector<TAbsClassProperty*> ended;                     // levels ended, deepest first
};

// A new node is saved together with its new ancestors: the save starts at
// the topmost of them.
int TAbsClassProperty::SaveBranch()
{
    TAbsClassProperty* start = this;
    while (start->GetParent() != nullptr && start->GetParent()->GetStatus(1) == NODE_NEW)
        start = start->GetParent();
    CWaitCursor wait;
    int wasSaving = savingBranch;
    savingBranch = 1;
    TSaveJournal own;
    TSaveJournal* outer = journal;
    journal = &own;
    int saved = start->SaveNode();
    journal = outer;
    TAbsClassProperty* parent = start->GetParent();
    TAbsUpdateEngine* engine = start->GetUpdateEngine();
    if (engine != nullptr)
        engine->EndOfUpdate();
    savingBranch = wasSaving;
    FinishSave(own, start, saved);
    if (start->GetOwnStatus() == NODE_EMPTY && parent != nullptr && !parent->IsUpdating()) {
        int ok = !start->Error();
        bool self = start == this;
        delete start;
        parent->NoteChildStatus(0);
        if (self)
            return ok;
    }
    if (start != this && start->Error())
        TheFailure(*start);
    return !Error();
}

int TAbsClassProperty::SaveNode()
{
    if (status == NODE_EMPTY)
        return 1;
    if (GetStatus(0) == NODE_UNCHANGED && !alwaysSave) {
        UpdateDisplay();
        return 1;
    }
    int ok = BeginNodeUpdate() && UpdNodeSave();
    if (ok)
        for (TAbsClassProperty* child : Children())
            if (!child->SaveNode()) {
                TheFailure(*child);
                ok = 0;
                break;
            }
    if (ok) {
        if (status == NODE_UNCHANGED)
            UpdateDisplay();
        else if (status == NODE_CHANGED || status == NODE_NEW)
            MoveStatus(NODE_UNCHANGED);
        else if (status == NODE_DELETED)
            MoveStatus(NODE_EMPTY);
    }
    int ended = EndNodeUpdate(ok);
    return ok && ended;
}

int TAbsClassProperty::BeginNodeUpdate()
{
    if (updateDepth++ > 0)
        return 1;
    TAbsClassProperty* parent = GetParent();
    if (parent != nullptr && !parent->BeginNodeUpdate())
        return TheFailure(*parent);
    return UpdNodeBegin();
}

int TAbsClassProperty::EndNodeUpdate(int ok)
{
    int failed = Error();
    if (--updateDepth > 0)
        return !Error();
    if (ok && !failed && UpdNodeEnd()) {
        if (journal != nullptr)
            journal->ended.push_back(this);
        else
            DestroyEmptyChildren();
    }
    if (TAbsClassProperty* parent = GetParent()) {
        TAbsClassProperty* outer = spared;
        spared = this;
        if (!parent->EndNodeUpdate(ok && !Error()))
            TheFailure(*parent);
        spared = outer;
    }
    return !Error();
}

void TAbsClassProperty::MoveStatus(int newStatus)
{
    if (journal != nullptr)
        journal->statuses.emplace_back(this, status);
    SetStatus(newStatus);
}

// A failed save puts back the statuses in the reverse order of their moves;
// a successful one deletes the empty children level by level, deepest first
// (the node the save started at is left to `SaveBranch`).
void TAbsClassProperty::FinishSave(TSaveJournal& done, TAbsClassProperty* start, int saved)
{
    if (!saved) {
        for (auto it = done.statuses.rbegin(); it != done.statuses.rend(); ++it)
            it->first->SetStatus(it->second);
        return;
    }
    TAbsClassProperty* outer = spared;
    spared = start;
    for (TAbsClassProperty* level : done.ended)
        level->DestroyEmptyChildren();
    spared = outer;
}

void TAbsClassProperty::DestroyEmptyChildren()
{
    bool any = false;
    for (TAbsClassProperty* child : Children())
        if (child->status == NODE_EMPTY && child != spared) {
            delete child;
            any = true;
        }
    if (any)
        NoteChildStatus(0);
}
