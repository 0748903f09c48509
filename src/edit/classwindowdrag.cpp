// The class tree window's drag and drop: a node dragged onto a node of the
// same or another open class is copied there (moved with Ctrl, replacing
// what the target holds with Shift), through the nodes' own copy, paste and
// delete; a right-button drag ends in the drop menu (110); files dropped on
// a writable class become include-file nodes.
//
// One drag at a time in the process: its state is shared by every class
// tree window. Every way a drag ends (a drop, the menu's Cancel, a menu
// dismissed without a choice, a window closed under it) clears that state,
// releases the mouse and the auto-scroller and sets both key modes back to
// asking the keyboard.
#include <cstdio>
#include <string>

#include "appframe/frame/autoscroll.h"
#include "composer/classroot.h"
#include "composer/listnodes.h"
#include "edit/classdrag.h"
#include "edit/classwindow.h"
#include "edit/editorframe.h"
#include "kernel/childproc.h"
#include "kernel/dropfiles.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "model/itemrecords.h"
#include "platform/cursor.h"
#include "platform/uiids.h"
#include "ui/cursor.h"
#include "ui/menu.h"
#include "ui/msgbox.h"

namespace {

// The drag under way, shared by all class tree windows.
struct TDragState {
    TClassTreeWindow* source = nullptr;
    TAbsClassProperty* dragged = nullptr;
    TAbsClassProperty* target = nullptr;
    TClassTreeWindow* targetWindow = nullptr;
    // The focus of the target window before the drag highlighted there.
    TAbsClassProperty* rememberedFocus = nullptr;
    CPoint dropPoint;
    int menuChoice = 0;  // a drop-menu command arrived
};

TDragState drag;

TAbsClassProperty* NodeOfItem(TreeNodeTag* item)
{
    return item != nullptr ? static_cast<TAbsClassProperty*>(item->userData) : nullptr;
}

// The class window under a screen point and the node there (null: none).
TAbsClassProperty* NodeAt(TEditorFrame* frame, CPoint screen, TClassTreeWindow** window)
{
    *window = nullptr;
    if (frame == nullptr)
        return nullptr;
    for (TClassTreeWindow* candidate : frame->GetClassWindows()) {
        CWnd* tree = candidate->TreeWindow();
        if (tree == nullptr || !candidate->IsWindowVisible())
            continue;
        CRect rect;
        tree->GetWindowRect(&rect);
        if (!rect.PtInRect(screen))
            continue;
        *window = candidate;
        CPoint client = screen;
        tree->ScreenToClient(&client);
        SelectNotifTag* hit = candidate->GetNodeCtrl()->ConvertPointToNotif(client.x, client.y);
        return hit != nullptr ? NodeOfItem(hit->node) : nullptr;
    }
    return nullptr;
}

// Collects the dropped files' paths in the suite's name order; the class
// window adds them from the last to the first.
class TClassTreeDropFilesHandler : public TAbsDropFilesHandler {
public:
    explicit TClassTreeDropFilesHandler(TClassTreeWindow& window) : window(window) {}

    int ProcessFile(String& fileName) override { return files.Add(fileName.c_str()); }
    void AfterProcessing() override
    {
        POINT point{0, 0};
        TAbsClassProperty* target = nullptr;
        if (QueryPoint(&point)) {
            if (SelectNotifTag* hit = window.GetNodeCtrl()->ConvertPointToNotif(point.x, point.y))
                target = NodeOfItem(hit->node);
        }
        for (int i = files.Argc() - 1; i >= 0; --i)
            if (!window.AddDroppedFile(target, files[i]))
                break;
    }

private:
    TClassTreeWindow& window;
    TSortedArgv files{32, -32};
};

// The root, or, when the root does not take the node itself, the first of
// its categories that does (an include file goes to Include Files); null
// when the class has no place for it.
TAbsClassProperty* RootTaker(TAbsClassProperty* root, TAbsClassProperty* node)
{
    if (root->CanPaste(node))
        return root;
    for (TAbsClassProperty* child : root->Children())
        if (child->CanPaste(node))
            return child;
    return nullptr;
}

}  // namespace

int TClassTreeWindow::IsDragging()
{
    return drag.dragged != nullptr;
}

int TClassTreeWindow::BeginDrag(TAbsClassProperty* node)
{
    if (drag.dragged != nullptr || node == nullptr || !node->CanCopy())
        return 0;
    SetCapture();
    if (TAutoScroller* scroller = TAutoScroller::GetInstance(1)) {
        scroller->SetScrollWindow(TreeWindow(), nullptr);
        scroller->BeginAutoScroll();
    }
    drag = TDragState();
    drag.source = this;
    drag.dragged = node;
    draggedNode = node;
    SetDropTarget(this, node);
    return 1;
}

void TClassTreeWindow::SetDropTarget(TClassTreeWindow* window, TAbsClassProperty* node)
{
    if (window != drag.targetWindow) {
        if (drag.targetWindow != nullptr && drag.rememberedFocus != nullptr)
            drag.rememberedFocus->SelectNode();
        drag.rememberedFocus = window != nullptr ? NodeOfItem(window->GetNodeCtrl()->GetFocusNode()) : nullptr;
        if (window != nullptr)
            if (TAutoScroller* scroller = TAutoScroller::GetInstance(0))
                scroller->SetScrollWindow(window->TreeWindow(), nullptr);
        drag.targetWindow = window;
    }
    drag.target = node;
    if (node != nullptr)
        node->SelectNode();
    if (node == drag.dragged) {
        if (CWnd* tree = TreeWindow())
            tree->SetFocus();
    } else {
        SetFocus();
    }
    ShowDragCursor();
}

void TClassTreeWindow::ShowDragCursor()
{
    if (drag.dragged == nullptr)
        return;
    TDragSituation situation;
    situation.targetIsDragged = drag.target == drag.dragged;
    situation.hasTarget = drag.target != nullptr;
    situation.canPaste = drag.target != nullptr && drag.target->CanPaste(drag.dragged);
    situation.canDelete = drag.dragged->CanDelete() != 0;
    situation.ctrl = CheckCtrlKey() != 0;
    situation.shift = CheckShiftKey() != 0;
    SetCursor(platform::LoadCursor(nullptr, ChooseDragCursor(situation)));
}

void TClassTreeWindow::TrackDrag(CPoint screen)
{
    if (drag.dragged == nullptr || drag.source != this)
        return;
    // Inside the window, the part below the last whole row is not the tree.
    if (CWnd* tree = TreeWindow()) {
        CPoint client = screen;
        tree->ScreenToClient(&client);
        CRect rect;
        tree->GetClientRect(&rect);
        const int rowHeight = GetNodeCtrl()->GetNodeSpace();
        if (rect.PtInRect(client) && rowHeight > 0 && client.y >= rect.Height() / rowHeight * rowHeight)
            return;
    }
    drag.dropPoint = screen;
    TClassTreeWindow* window = nullptr;
    TAbsClassProperty* node = NodeAt(frame, screen, &window);
    SetDropTarget(window, node);
}

void TClassTreeWindow::DropAt(CPoint screen)
{
    if (drag.dragged == nullptr)
        return;
    CWnd::ReleaseCapture();
    if (TAutoScroller* scroller = TAutoScroller::GetInstance(0))
        scroller->EndAutoScroll();
    TClassTreeWindow* window = nullptr;
    TAbsClassProperty* target = NodeAt(frame, screen, &window);
    TAbsClassProperty* dragged = drag.dragged;
    if (target == dragged) {
        EndDrag();
        return;
    }
    if (target == nullptr || !target->CanPaste(dragged)) {
        MessageBeep(MB_ICONWARNING);
        if (drag.source != nullptr)
            drag.source->SetDropTarget(drag.source, dragged);
        EndDrag();
        return;
    }
    SetDropTarget(window, target);
    DropOn(window, target);
    EndDrag();
}

int TClassTreeWindow::DropOn(TClassTreeWindow* window, TAbsClassProperty* target)
{
    TAbsClassProperty* dragged = drag.dragged;
    CWaitCursor wait;
    window->MDIActivate();
    if (CWnd* tree = window->TreeWindow())
        tree->SetFocus();
    int ok = dragged->DoCopy();
    ESP failure;
    if (!ok)
        failure.TheFailure(*dragged);
    if (ok) {
        ok = target->DoPaste(nullptr);
        if (!ok)
            failure.TheFailure(*target);
    }
    if (ok && CheckCtrlKey() && dragged->CanDelete()) {
        ok = dragged->DoDelete(0);
        if (!ok)
            failure.TheFailure(*dragged);
    }
    if (!ok && failure.Status() != ESP_CANCELED && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(failure);
    if (window != nullptr)
        window->RefreshTitle();
    if (drag.source != nullptr && drag.source != window)
        drag.source->RefreshTitle();
    return ok;
}

void TClassTreeWindow::EndDrag()
{
    if (drag.source != nullptr)
        drag.source->draggedNode = nullptr;
    const bool wasDragging = drag.dragged != nullptr;
    drag = TDragState();
    if (wasDragging) {
        CWnd::ReleaseCapture();
        SetCursor(nullptr);
    }
    TAutoScroller::DestroyInstance();
    CheckCtrlHold(Prompt);
    CheckShiftHold(Prompt);
}

void TClassTreeWindow::CancelDrag()
{
    if (drag.dragged == nullptr)
        return;
    if (drag.source != nullptr)
        drag.source->SetDropTarget(drag.source, drag.dragged);
    EndDrag();
}

void TClassTreeWindow::ForgetDragWindow(TClassTreeWindow* window)
{
    if (drag.source == window || drag.targetWindow == window)
        EndDrag();
}

void TClassTreeWindow::RightButtonDrop(CPoint screen)
{
    if (drag.dragged == nullptr)
        return;
    CWnd::ReleaseCapture();
    drag.dropPoint = screen;
    TClassTreeWindow* window = nullptr;
    TAbsClassProperty* target = NodeAt(frame, screen, &window);
    if (target == nullptr || target == drag.dragged || !target->CanPaste(drag.dragged)) {
        DropAt(screen);
        return;
    }
    drag.menuChoice = 0;
    ShowDropMenu(screen);
    // A menu closed without a choice sends no command: the drag ends here
    // all the same, so the mouse and the auto-scroller are let go.
    if (drag.dragged != nullptr && drag.menuChoice == 0)
        EndDrag();
}

void TClassTreeWindow::ShowDropMenu(CPoint screen)
{
    CMenu menu;
    if (!menu.LoadMenu(IDM_DROP_POPUP))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(0, screen.x, screen.y, this);
}

void TClassTreeWindow::OnCmdDropMenu(UINT command)
{
    drag.menuChoice = static_cast<int>(command);
    const TDropMenuChoice choice = DropMenuChoice(command);
    if (!choice.drops) {
        EndDrag();
        return;
    }
    CheckCtrlHold(choice.ctrl);
    CheckShiftHold(choice.shift);
    DropAt(drag.dropPoint);
}

void TClassTreeWindow::OnUpdateDropMenu(CCmdUI* ui)
{
    TClassTreeWindow* window = nullptr;
    const bool hasTarget = drag.dragged != nullptr && NodeAt(frame, drag.dropPoint, &window) != nullptr;
    ui->Enable(DropMenuItemEnabled(
        ui->m_nID, drag.dragged != nullptr, hasTarget, drag.dragged != nullptr && drag.dragged->CanDelete()));
}

void TClassTreeWindow::OnMouseMove(UINT, CPoint point)
{
    if (drag.dragged == nullptr || drag.source != this)
        return;
    ClientToScreen(&point);
    TrackDrag(point);
}

void TClassTreeWindow::OnLButtonUp(UINT, CPoint point)
{
    // A left release while the right button is tracked belongs to no drag.
    if (rightButtonDown || drag.dragged == nullptr || drag.source != this)
        return;
    ClientToScreen(&point);
    DropAt(point);
}

LRESULT TClassTreeWindow::OnTreeDragBegin(WPARAM, LPARAM record)
{
    const auto* notif = reinterpret_cast<const SelectNotifTag*>(record);
    if (notif != nullptr)
        BeginDrag(NodeOfItem(notif->node));
    return 0;
}

// ------------------------------------------------------------ dropped files

LRESULT TClassTreeWindow::OnDropFiles(WPARAM drop, LPARAM)
{
    DropFiles(reinterpret_cast<HDROP>(drop));
    return 0;
}

void TClassTreeWindow::DropFiles(HDROP drop)
{
    if (drop == nullptr)
        return;
    // A read-only class takes no files.
    if (readOnly || root == nullptr) {
        platform::DragFinish(drop);
        return;
    }
    SetForegroundWindow();
    MDIActivate();
    CWaitCursor wait;
    TClassTreeDropFilesHandler handler(*this);
    handler.ProcessDrop(drop, 1);
}

int TClassTreeWindow::AddDroppedFile(TAbsClassProperty* target, const char* path)
{
    if (root == nullptr || path == nullptr)
        return 0;
    auto* node = new TIncludeFilePropNode(0, nullptr);
    node->SetStatus(NODE_NEW);
    TDataRecord* record = node->GetDataRecord(1);
    TPathname full(path);
    full.Fullpath();
    std::snprintf(record->szName, sizeof record->szName, "%s", full.Path());
    TFileIdentInfo ident;
    if (ident.Open(full.Path()) && ident.IsInfoValid())
        std::snprintf(record->szLineComment, sizeof record->szLineComment, "for %s", ident.GetClassNameA().c_str());
    // A class with no place for an include (its Include Files category is
    // gone) takes none: it is not asked about, and the remaining files stop.
    TAbsClassProperty* pasting = target != nullptr && target->CanPaste(node) ? target : RootTaker(root, node);
    root->ClearError();
    if (target != nullptr)
        target->ClearError();
    if (pasting == nullptr) {
        MessageBeep(MB_ICONWARNING);
        delete node;
        return 0;
    }
    // Linked under the root only for its property dialog, which finds its
    // class through it.
    root->AddChild(node);
    const int edited = node->DoEdit();
    node->UnlinkTree();
    root->ClearError();
    if (!edited) {
        delete node;
        return 0;
    }
    pasting->SelectNode();
    const int ok = pasting->DoPaste(node);
    if (!ok && pasting->Status() != ESP_CANCELED && GetSystem() != nullptr)
        GetSystem()->ErrorMsg(*pasting);
    pasting->ClearError();
    delete node;
    RefreshTitle();
    return ok;
}
