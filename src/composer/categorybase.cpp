// TCategoryBasePropNode: the rules every category shares.
#include "composer/categorybase.h"

#include "kernel/childproc.h"
#include "kernel/uistrings.h"

TCategoryBasePropNode::TCategoryBasePropNode(int typeId, int openImage, int closedImage)
    : TAbsClassProperty(typeId, openImage, closedImage)
{
    labelStyle = LABEL_TYPE;
}

int TCategoryBasePropNode::GetFont()
{
    return GetClassTreeWindow() != nullptr ? NODEFONT_BOLD : NODEFONT_NORMAL;
}

int TCategoryBasePropNode::CanPaste(TAbsClassProperty* scrap)
{
    scrap = PeekScrap(scrap);
    if (scrap == nullptr)
        return 0;
    const int type = scrap->GetTypeId();
    // A category with several kinds of leaves has childTypeId 0. The test for 0 keeps that value
    // from matching as a type, so such a category takes only its own type here.
    return (childTypeId != 0 && type == childTypeId) || type == GetTypeId();
}

int TCategoryBasePropNode::DoPaste(TAbsClassProperty* scrap)
{
    scrap = FindScrap(scrap);
    if (scrap == nullptr)
        return 0;
    // Anything not of this category's own type is pasted as a single item; a whole category is
    // either replaced or merged child by child.
    if (scrap->GetTypeId() != GetTypeId())
        return Paste(scrap, pasteMode, 1, 2);
    if (CheckShiftKey() == 1)
        return Paste(scrap, PASTE_REPLACE, 1, 1);
    return PasteChildren(scrap, pasteMode, 1, 2);
}

int TCategoryBasePropNode::ConfirmReplace()
{
    for (TAbsClassProperty* child : Children()) {
        const int own = child->GetOwnStatus();
        if (own == NODE_UNCHANGED || own == NODE_CHANGED || own == NODE_NEW)
            return TAbsClassProperty::ConfirmReplace();
    }
    // With no children, or only empty and deleted ones, nothing would be lost, so no question is
    // asked.
    return 1;
}

String TCategoryBasePropNode::GetText()
{
    String text = TAbsClassProperty::GetText();
    ShowWhileHolding();
    return text;
}

int TCategoryBasePropNode::Notify(TAbsClassProperty* sender, int code)
{
    // Only a direct child can change whether this category holds an item; notices from deeper
    // nodes are just passed on.
    if (sender == nullptr || sender->GetParent() == this)
        ShowWhileHolding();
    return TAbsClassProperty::Notify(sender, code);
}

void TCategoryBasePropNode::ShowWhileHolding()
{
    TAbsClassProperty* parent = GetParent();
    // An unfilled category cannot tell whether it holds anything, and under a closed parent no row
    // is due.
    if (!IsFilled() || parent == nullptr || !parent->IsOpen() || (GetFlags() & (FLAG_SHOWING | FLAG_DEFINING)) != 0)
        return;
    int holds = 0;
    for (TAbsClassProperty* child : Children()) {
        const int own = child->GetOwnStatus();
        holds = holds || (own != NODE_EMPTY && own != NODE_DELETED);
    }
    // Row and content already agree, for example no row and only deleted items, so there is
    // nothing to switch.
    if ((GetTreeItem() != nullptr) == (holds != 0))
        return;
    // Showing refreshes the row, which asks for this text again: the flag
    // keeps that from coming back here.
    SetFlag(FLAG_SHOWING, true);
    ShowNode(holds, 0);
    SetFlag(FLAG_SHOWING, false);
}

int TCategoryBasePropNode::Load()
{
    ResetBranch();
    int own = GetOwnStatus();
    if (own != NODE_UNCHANGED && own != NODE_NEW)
        SetStatus(NODE_UNCHANGED);
    return 1;
}

int TCategoryBasePropNode::DoDelete(int confirm)
{
    // Refusing is not an error: the status is cleared and the caller sees success with everything
    // still in place.
    if (confirm && !ConfirmAction(IDS_OKAY_TO_DELETE)) {
        ClearError();
        return 1;
    }
    ShowNode(0, 0);
    // Items not yet read have to be loaded first, or they would escape the marking below.
    FillChildren(0);
    for (TAbsClassProperty* child : Children()) {
        int own = child->GetOwnStatus();
        // A stored item stays in the tree as deleted, while a new one becomes empty and is
        // destroyed by the next loop.
        if (own == NODE_UNCHANGED || own == NODE_CHANGED)
            child->SetStatus(NODE_DELETED);
        else if (own == NODE_NEW)
            child->SetStatus(NODE_EMPTY);
    }
    for (TAbsClassProperty* child : Children())
        if (child->GetOwnStatus() == NODE_EMPTY)
            delete child;
    NoteChildStatus(0);
    return 1;
}
