/*
 * Pure decisions for a node drag, computed from the arguments alone.
 */
#include "edit/classdrag.h"

#include "kernel/uiimages.h"
#include "platform/uiids.h"

ULONG32 ChooseDragCursor(const TDragSituation& s)
{
    // Tested before the target checks, so the dragged node shows the copy cursor even when
    // canPaste is false.
    if (s.targetIsDragged)
        return IDC_DRAG_COPY;
    if (!s.hasTarget || !s.canPaste)
        return IDC_DRAG_NODROP;
    // Ctrl without canDelete falls through to copying: with Shift also held, such a node gives
    // IDC_DRAG_COPYREPLACE.
    if (s.ctrl && s.canDelete)
        return s.shift ? IDC_DRAG_MOVEREPLACE : IDC_DRAG_MOVE;
    return s.shift ? IDC_DRAG_COPYREPLACE : IDC_DRAG_COPY;
}

TDropMenuChoice DropMenuChoice(unsigned command)
{
    switch (command) {
    case ID_DROP_COPY:
        return {true, No, No};
    case ID_DROP_MOVE:
        return {true, Yes, No};
    case ID_DROP_COPY_REPLACE:
        return {true, No, Yes};
    case ID_DROP_MOVE_REPLACE:
        return {true, Yes, Yes};
    default:
        // ID_DROP_CANCEL also lands here: drops stays false and both modes stay Prompt.
        return {};
    }
}

bool DropMenuItemEnabled(unsigned command, bool dragging, bool hasTarget, bool canDelete)
{
    switch (command) {
    case ID_DROP_COPY:
    case ID_DROP_COPY_REPLACE:
        return dragging && hasTarget;
    case ID_DROP_MOVE:
    case ID_DROP_MOVE_REPLACE:
        return dragging && hasTarget && canDelete;
    case ID_DROP_CANCEL:
        return true;
    default:
        return false;
    }
}
