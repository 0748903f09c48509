// The rules of dragging a node between class tree windows, apart from the
// windows: the cursor that tells what a drop would do, and the drop menu's
// commands (menu 110) with the key modes each one sets.
//
// Cursor: copy (101) over the dragged node itself; no drop (100) without a
// target or over one that cannot take the node; else, with Ctrl held and a
// node that may be deleted, move (103) or move and replace (104, Shift);
// otherwise copy (101) or copy and replace (102, Shift).
#pragma once

#include "kernel/nyp.h"
#include "kernel/types.h"

// What the pointer over a candidate target shows.
struct TDragSituation {
    bool targetIsDragged = false;
    bool hasTarget = false;
    bool canPaste = false;   // the target answers CanPaste(dragged node)
    bool canDelete = false;  // the dragged node answers CanDelete
    bool ctrl = false;
    bool shift = false;
};

ULONG32 ChooseDragCursor(const TDragSituation& situation);

// A drop-menu command: whether it drops, and the Ctrl and Shift modes it
// sets first (Ctrl: a move, Shift: a replace).
struct TDropMenuChoice {
    bool drops = false;
    NYP ctrl = Prompt;
    NYP shift = Prompt;
};

TDropMenuChoice DropMenuChoice(unsigned command);
// Whether a drop-menu item is offered: Copy and Copy and Replace while a
// drag is under way and a target lies under the drop point, the Move items
// also only for a node that may be deleted, Cancel always.
bool DropMenuItemEnabled(unsigned command, bool dragging, bool hasTarget, bool canDelete);
