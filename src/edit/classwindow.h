// The class composer's class tree window: one open class shown as a tree of
// property nodes in an MDI child of the composer's frame.
//
// `TClassTreeWindow` is made with the class reference it opens ("Point@1",
// "-Point@1" read-only, "@0" a new class). `CreateChild` sets the tree
// control up from the frame's composer services, loads the class root
// (`TClassRootPropNode`, which takes the class's edit lock or falls back to
// read-only) and shows it; a load that fails or is cancelled closes the
// window again, and the frame never sees it. Deleting the window deletes the
// root, which releases the lock or puts it on hold (`SetKeepLock`). The
// title is the root's text, with " (r/o)" for a read-only class and " *"
// while it has unsaved changes.
//
// Input: the node commands (ID_EDIT_CUT to ID_ALIAS_SAMPLE_CODE) run on the
// focused node (the tree control's focus item, else the root) when it
// answers `Can`; a push-button hit, Space
// or a double click toggles a node open or closed (or opens its properties);
// a typed character selects the next sibling whose label starts with it
// (type-ahead); a right click selects the node under the mouse and opens its
// inspector menu at the click, Ctrl runs Properties, Shift ID_ALIAS_CODE and
// Ctrl+Shift ID_ALIAS_DESCRIPTION; the menu key and Ctrl+I open the focused node's menu,
// Ctrl+Shift+I the root's.
#pragma once

#include <vector>

#include "appframe/views/listview.h"
#include "composer/treehost.h"
#include "edit/inclasscycle.h"
#include "kernel/esp.h"
#include "kernel/string.h"
#include "platform/dropfiles.h"

class TAbsClassProperty;
class TClassRef;
class TClassRootPropNode;
class TEditorFrame;
class TTextPropNodeWindow;
class TZorvaneDatabase;

class TClassTreeWindow : public TZorvaneMDITreeView, public TClassTreeHost {
public:
    enum { WindowType = 10 };
    // The ids of the two expander buttons and the bold font in the tree.
    enum { IdClosedExpander = 610, IdOpenExpander = 611 };
    // What the title of a read-only class window adds to the class's text.
    static constexpr const char* kReadOnlyTitleMark = " (r/o)";

    TClassTreeWindow(TEditorFrame* frame, const char* reference);
    ~TClassTreeWindow() override;

    // --- the tree host ---
    CNodeCtrl* GetNodeCtrl() override { return &tree; }
    CWnd* GetCommandWindow() override { return this; }
    TComposerServices* GetServices() override;
    int IsReadOnly() override { return readOnly; }
    void BeginTreeUpdate() override { TZorvaneMDITreeView::BeginTreeUpdate(); }
    void EndTreeUpdate() override { TZorvaneMDITreeView::EndTreeUpdate(); }
    // A text window of the class for the node (edit/textwindow.h), shown
    // maximised when this window is, inside a fifth of the frame's client
    // area on every side.
    int OpenTextWindow(TTextPropNode& node, TTextWindowLink*& window) override;
    // Closes each text window whose node, or an ancestor of it, is emptied
    // or marked for deletion.
    void CheckTextWindows() override;
    // The open text windows of the class, the most recently used first; a
    // closing one is forgotten.
    const std::vector<TTextPropNodeWindow*>& GetTextWindows() const { return textWindows; }
    void ForgetTextWindow(TTextPropNodeWindow* window);
    // A text window was activated: it goes to the front of the order, unless
    // Next or Previous in Class activated it (the walk keeps the order).
    void TextWindowToFront(TTextPropNodeWindow* window);
    // Next (`next` 1) or Previous in Class from the active window (null: this
    // tree window): activates the next window of the walk through the tree
    // window and the text windows; 0 when the class has no text window.
    int StepInClass(TTextPropNodeWindow* active, int next);

    // --- the framework child ---
    // "+Name@id" or "-Name@id" (read-only); empty for a class without an id.
    String GetRestoreName() override;
    int GetType() override { return WindowType; }
    // The root's label, then the modified mark.
    void RefreshTitle() override;
    // The text windows opened on new texts and left untouched close first
    // (their empty texts go with them); then the framework's question.
    int CanClose() override;
    // Saves the branch of the root when the window has changes.
    int Save() override;
    int SaveAs() override { return 0; }

    // --- the class ---
    TClassRootPropNode* GetRoot() const { return root; }
    // The tree control's focus node, else the root.
    TAbsClassProperty* GetFocusedNode();
    // The id and name of the class, the mark its writability; 0 without root.
    int GetClassRef(TClassRef& reference);
    unsigned long GetClassId();
    TZorvaneDatabase* GetDatabase();
    TEditorFrame* GetFrame() const { return frame; }
    // Close and Keep Lock: whether deleting the window puts the lock on hold.
    int GetKeepLock() const { return keepLock; }
    void SetKeepLock(int on);
    // Undo/Reload of the root when it can; otherwise 1.
    int Reload();
    int CanReload();

    // Runs `command` on `node` when it answers `Can`; `result` (may be null)
    // is 1 when the command succeeded. A failure other than a cancel is
    // shown; a cancel is cleared from the node.
    void ExecuteNodeCommand(TAbsClassProperty* node, int command, int* result);
    // Shows the node's inspector menu at `screen` (screen coordinates).
    virtual void ShowInspectorMenu(CPoint screen, TAbsClassProperty* node);
    // Fills the whole branch below `node` and shows it.
    void ExpandBranch(TAbsClassProperty* node, int showFocus);
    // Opens the node one level; answers whether it is open.
    int ExpandOneLevel(TAbsClassProperty* node);
    // Redraws every node; with `show` gives rows to the nodes under open ones.
    void RepaintTree(int show);
    // Selects the next sibling of the focused node in ring order whose label
    // (lower-cased; for a letter, without its leading non-letters) starts
    // with the character; answers whether one was found.
    int TypeAhead(unsigned character);
    // Toggles the node as a push-button hit, Space or a double click does.
    void ToggleNode(TAbsClassProperty* node);
    // Records the class reference, with its mark, first in the program's
    // recent-class list; a class never saved has no id and is not recorded.
    void AddToRecentList();
    // The node being dragged, null when none.
    TAbsClassProperty* GetDraggedNode() const { return draggedNode; }
    // Whether the window is the frame's active child.
    int IsActive() const { return active; }

    // --- dragging nodes and dropping files (edit/classwindowdrag.cpp) ---
    // Starts dragging `node` from this window (the tree control's drag
    // notification); 0 while another drag is under way or when the node
    // cannot be copied.
    int BeginDrag(TAbsClassProperty* node);
    // The pointer moved to `screen` (screen coordinates) during a drag.
    void TrackDrag(CPoint screen);
    // Drops the dragged node on the node under `screen`: nothing over the
    // dragged node itself, a beep where nothing may be dropped.
    void DropAt(CPoint screen);
    // The right button let go during a drag: the drop menu over a target
    // that takes the node, else the drop at once.
    void RightButtonDrop(CPoint screen);
    // Ends the drag without a drop: the state cleared, the mouse and the
    // auto-scroller let go, both key modes asking the keyboard again.
    static void EndDrag();
    // Gives the drag up (Esc, or a press cut short): the dragged node is the
    // focus of its window again, and the drag ends without a drop.
    static void CancelDrag();
    static int IsDragging();
    // A window going away ends a drag that involves it.
    static void ForgetDragWindow(TClassTreeWindow* window);
    // Adds `path` as a new include-file node (its line comment "for
    // <Class>" for a generated file) after its property dialog, pasted into
    // `target` when it takes it, else into the root; 0 when the dialog was
    // cancelled or the paste failed.
    int AddDroppedFile(TAbsClassProperty* target, const char* path);
    // Files dropped on the tree; a read-only class takes none.
    void DropFiles(HDROP drop);

protected:
    int AfterCreate() override;
    // The frame forgets the window while its windows still exist.
    void BeforeDestroy() override;
    // Closes the inspector menus still open, while the nodes they show exist.
    void CloseInspectorMenus();
    void ContextMenu(CWnd* window, CPoint point) override;

    void OnCommandExpandAll();
    void OnCommandExpandBranch();
    void OnCommandExpandOneLevel();
    void OnCommandInspectorMenu();
    void OnCommandRootInspectorMenu();
    void OnCommandNode(UINT command);
    void OnCommandMove(UINT command);
    void OnUpdateIfRoot(CCmdUI* ui);
    void OnUpdateIfFocus(CCmdUI* ui);
    void OnUpdateNode(CCmdUI* ui);
    void OnUpdateMove(CCmdUI* ui);
    // Activated: the window goes to the front of the frame's class windows,
    // its tree takes the focus and its title shows in the status bar.
    LRESULT OnMdiActivate(WPARAM, LPARAM activated);
    LRESULT OnTreeClick(WPARAM, LPARAM record);
    LRESULT OnTreeDoubleClick(WPARAM, LPARAM record);
    void OnChar(UINT character, UINT repeat, UINT flags);
    LRESULT OnCancelMode(WPARAM, LPARAM);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    // The drop menu (110) at a screen point; its choice arrives as a command.
    virtual void ShowDropMenu(CPoint screen);
    LRESULT OnTreeDragBegin(WPARAM, LPARAM record);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCmdDropMenu(UINT command);
    void OnUpdateDropMenu(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // The tree's look and the root loaded and shown; 0 with the status in
    // `failure` (none: cancelled).
    int SetUpAndLoad();
    void SetUpTree();
    // The node a move command goes to, null when none is shown.
    TAbsClassProperty* MoveTarget(UINT command);
    void ShowFocusedInspectorMenu(TAbsClassProperty* node);
    void ShowStatus(ESP& status);
    // The highlighted target of the drag and the cursor that goes with it.
    void SetDropTarget(TClassTreeWindow* window, TAbsClassProperty* node);
    void ShowDragCursor();
    // Copies the dragged node into `target` of `window`, then deletes it
    // when Ctrl counts as held (a move).
    int DropOn(TClassTreeWindow* window, TAbsClassProperty* target);

    TEditorFrame* frame;
    String reference;
    int readOnly = 0;
    TClassRootPropNode* root = nullptr;
    TAbsClassProperty* draggedNode = nullptr;
    int rightButtonDown = 0;
    int active = 0;
    int keepLock = 0;
    ESP failure;
    std::vector<TTextPropNodeWindow*> textWindows;
    // Inspector menus shown from this window whose closing message may not
    // have arrived yet; the window closes them before its nodes go.
    std::vector<HWND> inspectorMenus;
    TInClassCycle inClassCycle;
    // The text window the walk activated, whose activation keeps the order.
    const TTextPropNodeWindow* steppedTo = nullptr;
};
