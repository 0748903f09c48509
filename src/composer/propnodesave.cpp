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
#include "composer/propnode.h"
#include "model/updateprotocol.h"
#include "ui/cursor.h"

namespace {

// The node whose own EndNodeUpdate is ending its parent: the parent must not
// delete it from under the running call (the node the save started at may be
// left empty); the save deletes it once the call has returned.
TAbsClassProperty* spared = nullptr;

}  // namespace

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
    start->SaveNode();
    TAbsClassProperty* parent = start->GetParent();
    TAbsUpdateEngine* engine = start->GetUpdateEngine();
    if (engine != nullptr)
        engine->EndOfUpdate();
    savingBranch = wasSaving;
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
            SetStatus(NODE_UNCHANGED);
        else if (status == NODE_DELETED)
            SetStatus(NODE_EMPTY);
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
    if (ok && !failed && UpdNodeEnd())
        DestroyEmptyChildren();
    if (TAbsClassProperty* parent = GetParent()) {
        TAbsClassProperty* outer = spared;
        spared = this;
        if (!parent->EndNodeUpdate(ok && !Error()))
            TheFailure(*parent);
        spared = outer;
    }
    return !Error();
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
