// String property nodes: the table of the seven kinds and their operations.
#include "composer/stringnodes.h"

#include <cstring>

#include "kernel/uistrings.h"
#include "model/classrecord.h"
#include "model/updateprotocol.h"

namespace {

using TKind = TStringPropNode::TKind;

// The last column is the engine method that `UpdNodeSave` calls to send the value. The first row
// is also what `KindOf` falls back on, so the order matters there.
const TKind kKinds[] = {
    {NODETYPE_SOURCE_FILE, FIELD_CLASS_SOURCEFILE, 54, 0, &TAbsUpdateEngine::SourceFile},
    {NODETYPE_HEADER_FILE, FIELD_CLASS_HEADERFILE, 41, 0, &TAbsUpdateEngine::HeaderFile},
    {NODETYPE_KEYWORDS, FIELD_CLASS_KEYWORDS, 56, 0, &TAbsUpdateEngine::Keywords},
    {NODETYPE_OWNER, FIELD_CLASS_OWNER, 57, 0, &TAbsUpdateEngine::Owner},
    {NODETYPE_RETURN_TYPE, FIELD_MEMBER_RETURNTYPE, 58, 0, &TAbsUpdateEngine::ReturnType},
    {NODETYPE_CALL_TYPE, FIELD_MEMBER_CALLTYPE, 59, 0, &TAbsUpdateEngine::CallType},
    {NODETYPE_LINE_COMMENT, FIELD_DATA_LINECOMMENT, 60, 1, &TAbsUpdateEngine::Comment},
};

}  // namespace

const TKind& TStringPropNode::KindOf(int typeId)
{
    for (const TKind& kind : kKinds)
        if (kind.typeId == typeId)
            return kind;
    // An unknown type id gets the source-file row, so a caller cannot tell from the result that
    // its id was not found.
    return kKinds[0];
}

TStringPropNode::TStringPropNode(const TKind& kind, int ownSave, int initialStatus)
    : TAbsClassProperty(kind.typeId, kind.image), kind(kind), ownSave(ownSave), value(this, kind.field)
{
    labelStyle = kind.valueOnlyLabel ? LABEL_VALUE : LABEL_TYPE_AND_VALUE;
    TAbsClassProperty::FillChildren(0);
    SetStatus(initialStatus);
}

// The new node has the same kind but not the value, which `CopyFrom` brings over.
TAbsClassProperty* TStringPropNode::Create() const
{
    return new TStringPropNode(kind, ownSave, NODE_NEW);
}

void TStringPropNode::CopyFrom(const TAbsClassProperty& other)
{
    TAbsClassProperty::CopyFrom(other);
    auto& from = const_cast<TAbsClassProperty&>(other);
    // A node of another class gives only its base part. The kind is not copied either: it stays as
    // constructed.
    if (auto* node = dynamic_cast<TStringPropNode*>(&from)) {
        ownSave = node->ownSave;
        value = node->value;
    }
}

int TStringPropNode::CanPaste(TAbsClassProperty* scrap)
{
    return CanPasteSameKind(scrap);
}

int TStringPropNode::DoPaste(TAbsClassProperty* scrap)
{
    return PasteSameKind(scrap);
}

int TStringPropNode::DoDelete(int confirm)
{
    if (confirm && !ConfirmAction(IDS_OKAY_TO_DELETE))
        return 0;
    value.SetString("");
    // The node outlives its row: `UpdateDisplay` takes the row away, while the node stays in the
    // branch so that a save can send the emptied value. `SaveNode` then moves it to empty, and it
    // is destroyed once the save has succeeded.
    SetStatus(NODE_DELETED);
    UpdateDisplay();
    return 1;
}

int TStringPropNode::GetBitmap(int which)
{
    // `UpdateImages` skips an image of -1, so the row gets no open/closed mark, and the base is
    // not asked to fill children for it.
    return which == -1 ? -1 : TAbsClassProperty::GetBitmap(which);
}

String TStringPropNode::GetValue()
{
    return String(value.GetString());
}

int TStringPropNode::Load()
{
    SetStatus(value.Flush() ? NODE_UNCHANGED : NODE_NEW);
    return 1;
}

void TStringPropNode::Edit(const char* text)
{
    value.SetString(text);
    NodeEdited();
}

int TStringPropNode::Notify(TAbsClassProperty* sender, int code)
{
    // A change notice without a sender that finds the text empty becomes a delete with no question
    // asked, and the base class does not hear of it.
    if (sender == nullptr && code == NOTIFY_CHANGED && *value.GetString() == '\0' && CanDelete())
        return DoDelete(0);
    if (sender == nullptr && code == NOTIFY_ADDED) {
        TClassRecord* record = GetClassRecord(0);
        // With no class record, or one whose `cid` is 0, the node counts as new; the notice still
        // goes on to the base class.
        if (record == nullptr || record->cid == 0)
            SetStatus(NODE_NEW);
    }
    return TAbsClassProperty::Notify(sender, code);
}

// The value goes into the record first, so that the class record the save
// stores holds what was sent (cut to the field's width).
int TStringPropNode::UpdNodeSave()
{
    // Returning 1 without sending counts as success, so `SaveNode` carries on and moves the status
    // as usual.
    if (!ownSave)
        return 1;
    value.Flush();
    TAbsUpdateEngine* engine = GetUpdateEngine();
    if (engine == nullptr)
        return 1;
    String text(value.GetString());
    if (!(engine->*kind.send)(text))
        return TheFailure(*engine);
    return 1;
}
