// The C interface: drag and drop (its distances, delay and drop tracking)
// and the callbacks a program installs.
#include "treectrl/nodectrlapi.h"

#include <algorithm>

#include <QWidget>

#include "treectrl/nodectrlapi_impl.h"

using namespace treeapi;

// --- drag and drop ---

void NDC_EnableDragDrop(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window))
        c->dragEnabled = flag != 0;
}

void NDC_DragAcceptFiles(HWND window, int flag)
{
    if (TTreeCtrl* c = Control(window)) {
        c->dropFiles = flag != 0;
        // The flag is kept even when there is no viewport yet. With one, Qt has to be told as
        // well, because it delivers drag and drop events just to widgets that accept drops.
        if (QWidget* viewport = c->Viewport())
            viewport->setAcceptDrops(flag != 0);
    }
}

void NDC_SetDragDist(HWND window, int x, int y)
{
    if (TTreeCtrl* c = Control(window)) {
        c->dragDistX = x;
        c->dragDistY = y;
    }
}

void NDC_SetDragStartTimeout(HWND window, DWORD milliseconds)
{
    // Capped at the largest int, since a bigger DWORD would turn negative in the cast: 0xFFFFFFFF
    // becomes 2147483647.
    if (TTreeCtrl* c = Control(window))
        c->dragTimeout = static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF));
}

int NDC_SetNodeDropTrackingRect(HWND window, TreeNodeTag* node, int)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // A null node is valid and means "no drop target"; it is stored below as row -1.
    if (node != nullptr && !c->rows.Contains(node))
        return NDE_BADINDEX;
    // Invalidated on both sides of the change: first the row that loses the mark, then the one
    // that gains it. Moving from row 3 to row 7 repaints both; without the first call row 3 would
    // keep its mark.
    c->InvalidateRow(c->rows.dropTarget);
    c->rows.SetDropTarget(node ? node->row : -1);
    c->InvalidateRow(c->rows.dropTarget);
    return 0;
}

int NDC_SetItemDropTrackingRect(HWND window, int index, int focusLook)
{
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    // An index out of range yields a null node, so it clears the drop target and returns 0 instead
    // of failing as the other item functions do.
    return NDC_SetNodeDropTrackingRect(window, c->rows.Node(index), focusLook);
}

// --- callbacks ---

namespace {

// Stores a callback and its user value.
template <class Proc>
int SetCallBack(
    HWND window, Proc TTreeCtrl::TCallbacks::*proc, LPARAM TTreeCtrl::TCallbacks::*user, Proc callback, LPARAM value)
{
    // The two member pointers choose which pair of fields is written, so one body serves several
    // setters. Sharing the Proc type between field and callback makes the compiler refuse a
    // callback of the wrong kind. A null callback uninstalls, as users of these fields test for
    // null.
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->callbacks.*proc = callback;
    c->callbacks.*user = value;
    return 0;
}

}  // namespace

int NDC_SetNotificationCallBack(HWND window, NDC_NOTIFYPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::notify, &TTreeCtrl::TCallbacks::notifyUser, callback, user);
}

int NDC_SetDeleteNodeCallBack(HWND window, NDC_DELETEPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::remove, &TTreeCtrl::TCallbacks::removeUser, callback, user);
}

int NDC_SetHScrollPosChgCallBack(HWND window, NDC_POSPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::hscroll, &TTreeCtrl::TCallbacks::hscrollUser, callback, user);
}

int NDC_SetTopIndexChangeCallBack(HWND window, NDC_POSPROC callback, LPARAM user)
{
    return SetCallBack(window, &TTreeCtrl::TCallbacks::topIndex, &TTreeCtrl::TCallbacks::topIndexUser, callback, user);
}

int NDC_SetBitmapOwnerDrawCallBack(HWND window, NDC_OWNERDRAWPROC callback, LPARAM user)
{
    // This also changes what the node bitmap setters store: handles instead of table references.
    // Slots filled earlier are not converted, so install the callback before giving nodes their
    // bitmaps.
    return SetCallBack(
        window, &TTreeCtrl::TCallbacks::ownerDraw, &TTreeCtrl::TCallbacks::ownerDrawUser, callback, user);
}

int NDC_SetDelayNodeDefCallBack(HWND window, NDC_DELAYPROC callback, DWORD flags, LPARAM user)
{
    // Written out because this callback has a flags field besides its user value, which
    // SetCallBack does not cover.
    TTreeCtrl* c = Control(window);
    if (c == nullptr)
        return NDE_BADARG;
    c->callbacks.delay = callback;
    c->callbacks.delayFlags = flags;
    c->callbacks.delayUser = user;
    return 0;
}
