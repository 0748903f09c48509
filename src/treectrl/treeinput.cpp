// Mouse and keyboard input of the tree control: presses change focus and
// selection, a held press on a selected row may begin a drag (a state of the
// press handling, ended by a move past the drag distance, the time-out, a
// release or Esc), a drag with the button held selects a range, and keys move
// the focus. Every event ends in the owner's notification.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "treectrl/treewidget.h"
#include "treectrl/treewindow.h"
#include "ui/frame.h"
#include "ui/qt/wndqt.h"


// Fills the notification record and pushHit from the point. Below the last row both keep their old
// values, because the hit test needs an existing row.
void TTreeCtrl::HitTestAt(int x, int y)
{
    if (layout.RowAt(y) >= 0)
        pushHit = layout.HitTest(x, y, notif, HitContext());
}

// --- push buttons ---

bool TTreeCtrl::OverTrackedButton(int x, int y)
{
    // The row is compared first, which also keeps the hit test away from a point without a row.
    if (layout.RowAt(y) != pushRow)
        return false;
    // A separate record, so probing during moves does not overwrite the one meant for the owner. A
    // micro leaves `space` at -1, which matches a pushSpace of -1.
    SelectNotifTag probe;
    return layout.HitTest(x, y, probe, HitContext()) && probe.space == pushSpace;
}

// Moves of a held press on a push button: drawn pressed while over it.
void TTreeCtrl::TrackPushButton(int x, int y)
{
    bool over = OverTrackedButton(x, y);
    // Repaints on a change alone, not on every move over the button.
    if (over != pushDrawnPressed) {
        pushDrawnPressed = over;
        InvalidateRow(pushRow);
    }
}

// A release ends the tracking; over the button it is a single click that
// says the button was pushed, elsewhere nothing.
void TTreeCtrl::ReleasePushButton(int x, int y)
{
    // Asked before the tracking fields are reset, since the answer depends on pushRow and
    // pushSpace.
    bool over = OverTrackedButton(x, y);
    pushTracking = pushDrawnPressed = false;
    InvalidateRow(pushRow);
    pushRow = pushSpace = -1;
    if (over) {
        HitTestAt(x, y);
        // Added after the hit test, which writes the flags anew.
        notif.flags |= NOTIF_PUSHBUTTON;
        Notify(0);
    }
    pendingClick = 0;
}

// The focus row pressed where it is cut by the bottom edge scrolls up by a
// row, so the double click that follows must be taken a row higher.
void TTreeCtrl::FixPartlyShownRow(int y)
{
    // With a row height of 20 and a client height of 110, a focus row at 100 ends at 120 and is
    // cut. A press at 105 then gives fixY 85, the same spot in the row after the scroll.
    if (rows.focus < 0 || layout.RowTop(rows.focus) + m.rowHeight <= m.clientHeight || deferredClick)
        return;
    int before = rows.top;
    SetTop(rows.top + 1);
    // If the list could not scroll, the row did not move and the position needs no correction.
    if (rows.top == before)
        return;
    doubleClickFix = true;
    fixY = std::max(0, y - m.rowHeight);
    pressY = lastMoveY = fixY;
}

// --- press ---

void TTreeCtrl::OnPress(QMouseEvent* event, bool doubleClick)
{
    // Return, plus, minus and Space set keyboardBusy until the key is released or the focus is
    // lost; mouse presses in between are ignored.
    if (keyboardBusy)
        return;
    buttonDown = true;
    dragging = pressedOnSelected = false;
    pendingClick = 0;
    if (!doubleClick)
        deferredClick = false;
    int x = event->pos().x(), y = event->pos().y();
    // The second press arrives at the old mouse position, but the row has moved up by one since
    // the first.
    if (doubleClickFix && doubleClick)
        y = fixY;
    doubleClickFix = false;
    shiftNow = (event->modifiers() & Qt::ShiftModifier) != 0;
    ctrlNow = (event->modifiers() & Qt::ControlModifier) != 0;
    if (widget != nullptr && !widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    addMode = false;
    pushHit = false;
    if (!ApplyPress(x, y, doubleClick, shiftNow, ctrlNow)) {
        // Without a press position OnMove starts no range, and with pendingClick still 0 the
        // release notifies nothing.
        if (!doubleClick)
            pressX = -1;
        return;
    }
    // Remembers which click is still owed. Single clicks are reported at the release or when a
    // drag begins, not here.
    pendingClick = doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    // A double click is reported at once. pendingClick keeps the double-click value, so the
    // following release sends no single click for it.
    if (doubleClick && !pushHit) {
        Notify(1);
        buttonDown = false;
        return;
    }
    // A press without Shift starts a new range at the focus row. With Shift the anchor stays, so
    // further Shift presses extend from the same row.
    if (!shiftNow) {
        rows.anchor = rows.rangeEnd = rows.focus;
        rows.anchorSelected = rows.focus >= 0 && rows.IsSelected(rows.focus);
    }
    pressX = lastMoveX = x;
    pressY = lastMoveY = y;
    pressShift = shiftNow;
    pressCtrl = ctrlNow;
    capturing = false;
    FixPartlyShownRow(y);
    // A press on a push button ends here, so it cannot turn into a drag. Its row is the focus row,
    // which ApplyPress has just set.
    if (pushHit && !pushTracking) {
        pushTracking = pushDrawnPressed = true;
        pushRow = rows.focus;
        pushSpace = notif.space;
        InvalidateRow(pushRow);
        return;
    }
    if (!dragEnabled)
        return;
    int row = layout.RowAt(y);
    std::uint32_t state = row >= 0 ? rows.Row(row).state : 0;
    // A marked row belongs to a range not yet committed; it counts as selected if the range's
    // anchor was.
    pressedOnSelected = (state & ROW_SELECTED) != 0 || ((state & ROW_MARKED) != 0 && rows.anchorSelected);
    if (deferredClick || pressedOnSelected)
        StartDragStart();
}

// The press applied to focus and selection; false below the last row.
bool TTreeCtrl::ApplyPress(int x, int y, bool doubleClick, bool shift, bool ctrl)
{
    int row = layout.RowAt(y);
    if (row < 0)
        return false;
    bool selected = rows.IsSelected(row);
    if (selected)
        pressedOnSelected = true;
    // deferredClick puts off a plain or Ctrl press on a selected row. With rows 2, 3 and 4
    // selected, a press on 3 changes nothing, so a drag can take all three. A release without a
    // drag calls this again: the flag is cleared and 3 alone stays selected.
    if (deferredClick)
        deferredClick = false;
    else if (!doubleClick && selected && dragEnabled && !shift)
        deferredClick = true;
    HitTestAt(x, y);
    bool push = pushHit;
    // A double click outside a push button and a deferred press leave focus and selection as they
    // are; the record is all they need.
    if ((doubleClick && !push) || deferredClick) {
        HitTestAt(x, y);
        return true;
    }
    int old = rows.focus;
    rows.focus = row;
    InvalidateRow(old);
    if (rows.MultipleSelection() && shift && !ctrl) {
        // Without an anchor the range starts at the previous focus row, or at the pressed row if
        // there was none.
        if (rows.anchor < 0) {
            rows.anchor = old >= 0 ? old : row;
            rows.anchorSelected = rows.IsSelected(rows.anchor);
        }
        // Rows are just marked here; CommitRange turns the marks into the selection when the press
        // ends.
        for (int changed : rows.MarkRange(row))
            InvalidateRow(changed);
        InvalidateRow(row);
        // Repeated because the record carries the selected and multiple-selection flags, which may
        // have changed since the first hit test.
        HitTestAt(x, y);
        return true;
    }
    if (rows.MultipleSelection() && ctrl) {
        // Ctrl toggles the row and leaves the others, but a push button is used without touching
        // the selection.
        if (!push)
            SelectRow(row, !rows.IsSelected(row));
    } else if (!(rows.SelectionCount() == 1 && rows.IsSelected(row) && row == old)) {
        // The pressed row is skipped, so it is not switched off and on again. The whole step is
        // left out when it is already the one selected row and had the focus.
        for (int r = rows.FirstSelected(); r >= 0; r = rows.NextSelected(r))
            if (r != row)
                SelectRow(r, false);
        SelectRow(row, true);
    }
    InvalidateRow(row);
    HitTestAt(x, y);
    return true;
}

// --- drag start ---

void TTreeCtrl::StartDragStart()
{
    // The state can end by the timer, which needs no mouse move, or in OnMove, which checks the
    // elapsed time itself.
    inDragStart = true;
    pressTime.start();
    dragStartTimer.start(dragTimeout);
}

void TTreeCtrl::BeginDrag()
{
    if (!inDragStart)
        return;
    inDragStart = false;
    dragStartTimer.stop();
    buttonDown = false;
    dragging = true;
    // Copied because pressX is cleared before the owner is called. With pressX at -1 and no
    // capture, later moves of the same button select no range.
    const int x = pressX, y = pressY;
    pressX = -1;
    // Marks must become the selection before the owner hears of the click or the drag.
    CommitRange();
    // The click comes before the drag. A deferred press has changed no selection, so it sends no
    // click when it becomes a drag.
    if (!deferredClick && pendingClick == WM_LBUTTONDOWN)
        Notify(0);
    pendingClick = 0;
    // The record is the press's hit test again: the owner may have hit-tested
    // another point while it handled the click.
    HitTestAt(x, y);
    Notify(3);
}

void TTreeCtrl::EndDragStart(bool byRelease, int, int)
{
    inDragStart = false;
    dragStartTimer.stop();
    // Ended without a release, just the waiting stops: the button still counts as down and the
    // owed click stays pending.
    if (!byRelease)
        return;
    buttonDown = false;
    if (deferredClick && dragEnabled) {
        // Carries out the deferred press with the point and the modifier keys of the press, not
        // those of the release. No range is left to extend afterwards.
        ApplyPress(pressX, pressY, false, pressShift, pressCtrl);
        rows.rangeEnd = -1;
    } else {
        scrollTimer.stop();
        CommitRange();
    }
    if (pendingClick == WM_LBUTTONDOWN)
        Notify(0);
    else if (pendingClick == WM_LBUTTONDBLCLK)
        Notify(1);
    pendingClick = 0;
    pressX = -1;
}

void TTreeCtrl::EndRightButton()
{
    if (!inDragStart)
        return;
    // This stops the state and its timer alone. The press fields are cleared below, otherwise the
    // release would still send a click.
    EndDragStart(false, 0, 0);
    // The press was a right one: no click follows it.
    buttonDown = false;
    deferredClick = false;
    pendingClick = 0;
    pressX = -1;
}

// Drops a press in whichever state it is, without notifying the owner and without committing
// marks.
void TTreeCtrl::CancelPress()
{
    if (inDragStart)
        EndDragStart(false, 0, 0);
    if (pushTracking) {
        pushTracking = pushDrawnPressed = false;
        // The repaint needs pushRow, so it comes before the reset.
        InvalidateRow(pushRow);
        pushRow = pushSpace = -1;
    }
    scrollTimer.stop();
    buttonDown = capturing = deferredClick = false;
    pendingClick = 0;
    pressX = -1;
}

// --- move and release ---

void TTreeCtrl::OnMove(QMouseEvent* event)
{
    if (keyboardBusy)
        return;
    int x = event->pos().x(), y = event->pos().y();
    if (pushTracking) {
        TrackPushButton(x, y);
        return;
    }
    lastMoveX = x;
    lastMoveY = y;
    if (inDragStart) {
        bool outside = x < 0 || y < 0 || x >= m.clientWidth || y >= m.clientHeight;
        // Leaving the window, reaching the drag distance or exceeding the time begins the drag.
        // With dragDistX 4 and a press at 100, x 103 still waits and 104 starts it.
        if (outside || std::abs(x - pressX) >= dragDistX || std::abs(y - pressY) >= dragDistY ||
            pressTime.elapsed() > dragTimeout)
            BeginDrag();
        return;
    }
    // In a flat list a held button selects no range.
    if (flatList || (event->buttons() & Qt::LeftButton) == 0)
        return;
    // pressX is -1 when the press hit no row or has become a drag, so such a button never starts a
    // range.
    if (!capturing && pressX >= 0)
        capturing = true;
    if (!capturing)
        return;
    if (pendingClick == WM_LBUTTONDOWN) {
        shiftNow = (event->modifiers() & Qt::ShiftModifier) != 0;
        ctrlNow = (event->modifiers() & Qt::ControlModifier) != 0;
        DragSelectionStep(x, y);
    } else {
        rows.rangeEnd = -1;
    }
}

void TTreeCtrl::DragSelectionStep(int x, int y)
{
    // A negative rangeEnd means no range is open.
    if (rows.rangeEnd < 0 || rows.Count() == 0)
        return;
    bool up = false, down = false;
    bool rowsBelow = layout.TopMaximum() > rows.top;
    // Outside the window the point is moved to the nearest edge row, and scrolling is asked for if
    // rows remain that way. With row height 20, client height 100 and top 5, y 130 becomes 99,
    // which is row 4 + 5 = 9.
    if (y < 0) {
        up = rows.top > 0;
        y = 0;
    } else if (rowsBelow && y >= m.clientHeight) {
        down = true;
        y = m.clientHeight - 1;
    }
    int row = std::min(y / std::max(1, m.rowHeight) + rows.top, rows.Count() - 1);
    if (rows.MultipleSelection()) {
        for (int changed : rows.MarkRange(row))
            InvalidateRow(changed);
        InvalidateRow(rows.focus);
        rows.focus = row;
        InvalidateRow(row);
    } else {
        // In single selection the press is repeated on the row under the mouse. rangeEnd is set
        // afterwards so the next step goes on.
        ApplyPress(x, layout.RowTop(row), false, false, false);
        rows.rangeEnd = row;
    }
    // A running timer is not started again, or steady mouse moves would keep pushing the next
    // scroll away.
    if ((up || down) && !scrollTimer.isActive()) {
        scrollUp = up;
        // The period is the control's own: one row every two seconds.
        scrollTimer.start(2000);
    } else if (!up && !down && scrollTimer.isActive()) {
        scrollTimer.stop();
    }
}

void TTreeCtrl::AutoScrollTick()
{
    SetTop(rows.top + (scrollUp ? -1 : 1));
    // The y values lie outside the window on purpose: the step then extends the range to the new
    // edge row, and stops the timer once no rows remain in that direction.
    DragSelectionStep(0, scrollUp ? -1 : m.clientHeight + 2 * m.rowHeight);
}

void TTreeCtrl::CommitRange()
{
    if (rows.rangeEnd < 0)
        return;
    rows.CommitMarks();
    InvalidateAll();
}

void TTreeCtrl::OnRelease(QMouseEvent* event)
{
    // Cleared before the keyboard check, as OnKey ignores keys while the button counts as down.
    buttonDown = false;
    if (keyboardBusy) {
        pendingClick = 0;
        return;
    }
    int x = event->pos().x();
    if (inDragStart) {
        EndDragStart(true, x, event->pos().y());
        return;
    }
    pressX = -1;
    capturing = false;
    if (pushTracking) {
        ReleasePushButton(x, event->pos().y());
        return;
    }
    if (pendingClick == WM_LBUTTONDOWN) {
        scrollTimer.stop();
        CommitRange();
        // Takes the y of the focus row, not of the release, so the record names the focus row even
        // if the mouse ended elsewhere. A focus row out of view is not hit-tested.
        if (rows.focus >= rows.top && layout.RowTop(rows.focus) < m.clientHeight)
            HitTestAt(x, layout.RowTop(rows.focus));
        Notify(0);
    }
    pendingClick = 0;
}

void TTreeCtrl::OnFocus(bool in)
{
    hasFocus = in;
    addMode = false;
    pressX = -1;
    // A release of key or button may go to another window after the focus is lost; without this
    // reset the control would go on ignoring input.
    if (!in)
        keyboardBusy = buttonDown = false;
    if (rows.Count() > 0)
        InvalidateAll();
}

// --- keyboard ---

int TTreeCtrl::PageKeyRow(unsigned key, int focus)
{
    // One row less than fits. With 10 full rows, 100 rows and focus 30, page down makes row 30 the
    // top and returns 39, the last full row. Page up scrolls by 9 and returns 21.
    int page = layout.PageRows();
    int last = rows.Count() - 1;
    if (key == VK_PRIOR) {
        // With room for one full row or less, a page would not move at all, so the keys go by a
        // single row.
        if (page <= 0)
            return std::max(0, focus - 1);
        if (focus <= page)
            return 0;
        SetTop(rows.top - page);
        return focus - page;
    }
    if (page <= 0)
        return std::min(last, focus + 1);
    if (focus >= layout.TopMaximum())
        return last;
    SetTop(focus);
    return std::min(last, focus + page);
}

void TTreeCtrl::OnKey(QKeyEvent* event)
{
    unsigned key = VirtualKeyOf(event);
    // Esc has to come first: the button is still down here, and the check below would drop the
    // key.
    if (inDragStart && key == VK_ESCAPE) {
        EndDragStart(false, 0, 0);
        return;
    }
    int focus = rows.focus;
    if (focus < 0 || buttonDown)
        return;
    shiftNow = (event->modifiers() & Qt::ShiftModifier) != 0;
    ctrlNow = (event->modifiers() & Qt::ControlModifier) != 0;
    bool repeat = event->isAutoRepeat();
    TreeNodeTag* node = rows.Node(focus);
    int last = rows.Count() - 1;
    switch (key) {
    case VK_RETURN:
    case VK_ADD:
    case VK_SUBTRACT:
        keyboardBusy = true;
        deferredKey = 0;
        // Plus on an open node and minus on a closed one have nothing to do and tell the owner
        // nothing.
        if ((key == VK_ADD && (node->flags & NODE_OPENED) != 0) ||
            (key == VK_SUBTRACT && (node->flags & NODE_CLOSED) != 0))
            return;
        ShowRow(focus);
        FillKeyRecord(key, true);
        // The same code as a double click, so the owner can open or close the node in one place.
        Notify(1);
        return;
    case VK_SPACE:
        keyboardBusy = true;
        // Space toggles the row in add mode and starts a new range there; outside add mode it is
        // reported like a single click.
        if (addMode) {
            SelectRow(focus, !rows.IsSelected(focus));
            rows.anchor = rows.rangeEnd = focus;
            rows.anchorSelected = rows.IsSelected(focus);
        }
        FillKeyRecord(key, true);
        Notify(0);
        return;
    case VK_PRIOR:
    case VK_NEXT:
        KeyMove(PageKeyRow(key, focus), key, shiftNow, ctrlNow, repeat);
        return;
    case VK_HOME:
    case VK_END:
        if ((style & NDS_HOMEENDLEFT) != 0)
            SetHorizontal(0);
        KeyMove(key == VK_HOME ? 0 : last, key, shiftNow, ctrlNow, repeat);
        return;
    case VK_LEFT:
    case VK_RIGHT:
        OnHScroll(key == VK_LEFT ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return;
    case VK_UP:
    case VK_DOWN: {
        int row = std::clamp(focus + (key == VK_UP ? -1 : 1), 0, last);
        // Ctrl with an arrow jumps to the sibling, past the rows of the subtree between them, and
        // beeps if there is none. A flat list moves by one row regardless.
        if (ctrlNow && !flatList) {
            TreeNodeTag* sibling = key == VK_UP ? rows.PreviousSibling(node) : rows.NextSibling(node);
            if (sibling == nullptr) {
                QApplication::beep();
                return;
            }
            row = sibling->row;
        }
        KeyMove(row, key, shiftNow, ctrlNow, repeat);
        return;
    }
    case VK_F8:
        if (shiftNow) {
            addMode = !addMode;
            if (addMode) {
                // Entering add mode puts the anchor on the focus row, so a later range starts
                // there.
                rows.anchor = rows.rangeEnd = focus;
                rows.anchorSelected = rows.IsSelected(focus);
            }
        }
        return;
    default:
        deferredKey = 0;
        // Other keys that produce text go to the parent window, first character only.
        if (!event->text().isEmpty())
            platform::SendMessage(platform::GetParent(m_hWnd), WM_CHAR, event->text().at(0).unicode(), 0);
    }
}

void TTreeCtrl::KeyMove(int row, unsigned key, bool shift, bool, bool repeat)
{
    rows.MoveFocus(row, shift, addMode);
    // Scrolls just far enough. With 10 full rows and top 0, row 12 gives top 3, which makes it the
    // last full row.
    int full = std::max(1, layout.FullRows());
    if (row < rows.top)
        SetTop(row);
    else if (row > rows.top + full - 1)
        SetTop(row - full + 1);
    InvalidateAll();
    FillKeyRecord(key, true);
    // Unless the owner wants every repeat, the arrows and repeated keys are held back. Running
    // down ten rows with the key held gives one notification, from OnKeyUp.
    if (!notifyOnKeyRepeat && (repeat || key == VK_UP || key == VK_DOWN)) {
        deferredKey = key;
        return;
    }
    deferredKey = 0;
    Notify(0);
}

void TTreeCtrl::OnKeyUp(QKeyEvent*)
{
    keyboardBusy = false;
    if (deferredKey == 0)
        return;
    // Filled again because the record may have been used for something else since the key press.
    FillKeyRecord(deferredKey, true);
    deferredKey = 0;
    Notify(0);
}
