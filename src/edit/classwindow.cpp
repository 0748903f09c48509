#include "edit/classwindow.h"

#include <algorithm>
#include <cctype>

#include "appframe/app/appmodule.h"
#include "appframe/views/inspector.h"
#include "composer/classroot.h"
#include "composer/composerids.h"
#include "composer/composerservices.h"
#include "composer/propagents.h"
#include "edit/editorframe.h"
#include "edit/textwindow.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "platform/uiids.h"
#include "platform/window.h"
#include "ui/cursor.h"

BEGIN_MESSAGE_MAP(TClassTreeWindow, TZorvaneMDITreeView)
ON_COMMAND(ID_TREE_EXPAND_ALL, OnCommandExpandAll)
ON_UPDATE_COMMAND_UI(ID_TREE_EXPAND_ALL, OnUpdateIfRoot)
ON_COMMAND(ID_TREE_EXPAND_BRANCH, OnCommandExpandBranch)
ON_UPDATE_COMMAND_UI(ID_TREE_EXPAND_BRANCH, OnUpdateIfFocus)
ON_COMMAND(ID_TREE_EXPAND, OnCommandExpandOneLevel)
ON_UPDATE_COMMAND_UI(ID_TREE_EXPAND, OnUpdateNode)
ON_COMMAND(ID_TREE_INSPECTOR_MENU, OnCommandInspectorMenu)
ON_UPDATE_COMMAND_UI(ID_TREE_INSPECTOR_MENU, OnUpdateIfFocus)
ON_COMMAND(ID_TREE_ROOT_INSPECTOR_MENU, OnCommandRootInspectorMenu)
ON_UPDATE_COMMAND_UI(ID_TREE_ROOT_INSPECTOR_MENU, OnUpdateIfRoot)
ON_COMMAND_RANGE(ID_EDIT_CUT, ID_ALIAS_SAMPLE_CODE, OnCommandNode)
ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_CUT, ID_ALIAS_SAMPLE_CODE, OnUpdateNode)
ON_COMMAND_RANGE(ID_TREE_GOTO_PARENT, ID_TREE_PREV_SIBLING, OnCommandMove)
ON_UPDATE_COMMAND_UI_RANGE(ID_TREE_GOTO_PARENT, ID_TREE_PREV_SIBLING, OnUpdateMove)
ON_MESSAGE(WM_MDIACTIVATE, OnMdiActivate)
ON_MESSAGE(NDN_SINGLECLICK, OnTreeClick)
ON_MESSAGE(NDN_DOUBLECLICK, OnTreeDoubleClick)
ON_WM_CHAR()
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
// Dragging nodes and dropping files (edit/classwindowdrag.cpp).
ON_MESSAGE(NDN_DRAGBEGIN, OnTreeDragBegin)
ON_MESSAGE(NDN_DROPFILES, OnDropFiles)
ON_MESSAGE(WM_DROPFILES, OnDropFiles)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_COMMAND_RANGE(ID_DROP_COPY, ID_DROP_CANCEL, OnCmdDropMenu)
ON_UPDATE_COMMAND_UI_RANGE(ID_DROP_COPY, ID_DROP_CANCEL, OnUpdateDropMenu)
END_MESSAGE_MAP()

namespace {

// The look of the tree beyond the composer services' fonts and buttons.
constexpr UINT kSpaceBeforeText = 3;
constexpr DWORD kLineColour = 0x808080;
// The entry of the composer's bitmap table whose size, plus a margin, each
// of the four image spaces reserves: the node image, the status image and
// two spare spaces.
constexpr int kSpaceBitmaps[] = {4, 86, 77, 77};
constexpr int kSpaceMargin = 2;
// The icon of a class window (the user-interface library's).
constexpr int kClassWindowIcon = 21;
// The key flag of a key message from the extended part of the keyboard.
constexpr UINT kExtendedKey = 0x0100;

// The text the type-ahead compares: lower-cased and, for a letter, without
// the leading characters that are not letters.
std::string TypeAheadKey(const String& label, bool letter)
{
    std::string text(label.c_str());
    std::size_t start = 0;
    if (letter)
        while (start < text.size() && !std::isalpha(static_cast<unsigned char>(text[start])))
            ++start;
    std::string key;
    for (std::size_t i = start; i < text.size(); ++i)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return key;
}

// The node of a tree row, null for none.
TAbsClassProperty* NodeOf(TreeNodeTag* item)
{
    return item != nullptr ? static_cast<TAbsClassProperty*>(item->userData) : nullptr;
}

}  // namespace

TClassTreeWindow::TClassTreeWindow(TEditorFrame* frame, const char* reference)
    : TZorvaneMDITreeView(frame), frame(frame), reference(reference ? reference : "")
{
    iconId = kClassWindowIcon;
    acceleratorId = IDA_COMPOSER_TREE;
}

TClassTreeWindow::~TClassTreeWindow()
{
    // The root releases the class's lock or puts it on hold.
    delete root;
}

TComposerServices* TClassTreeWindow::GetServices()
{
    return frame != nullptr ? &frame->GetServices() : nullptr;
}

TZorvaneDatabase* TClassTreeWindow::GetDatabase()
{
    return frame != nullptr ? frame->GetDatabase(1) : nullptr;
}

// ------------------------------------------------------------ creation

int TClassTreeWindow::AfterCreate()
{
    if (!TZorvaneMDITreeView::AfterCreate())
        return 0;
    if (SetUpAndLoad()) {
        // The tree control takes the files dropped on its rows and tells this
        // window (NDN_DROPFILES) with the point in its own coordinates; a
        // read-only tree takes none, and a drop there reaches the frame.
        tree.DragAcceptFiles(!readOnly);
        return 1;
    }
    if (!failure.Error() && root != nullptr && root->Error())
        failure.TheFailure(*root);
    if (failure.Error() && failure.Status() != ESP_CANCELED)
        ShowStatus(failure);
    return 0;
}

int TClassTreeWindow::SetUpAndLoad()
{
    TClassRef ref;
    if (!ref.Parse(reference.c_str()))
        return failure.Fail(ESP_CLASS_REF_SYNTAX, reference.c_str());
    if (ref.cid == 0 && ref.strClassName.IsNull())
        ref.strClassName = "Class?";
    readOnly = reference.c_str()[0] == '-' && ref.cid != 0;
    reference = String();
    SetUpTree();
    TZorvaneDatabase* database = GetDatabase();
    if (database == nullptr)
        return 0;
    TSystem* system = GetSystem();
    root = new TClassRootPropNode(this, database, ref.cid, ref.strClassName.c_str(), &readOnly,
        system != nullptr ? system->GetCurrentUser() : nullptr);
    if (!root->Load())
        return 0;
    root->ShowNode(1, 0);
    root->SelectNode();
    RefreshTitle();
    if (ref.cid == 0) {
        // A new class: its properties first; a Cancel closes the window.
        const std::string name(ref.strClassName.c_str());
        if (name.empty() || name.find('?') != std::string::npos)
            if (!root->DoEdit())
                return 0;
        RefreshTitle();
        AddToRecentList();
        return 1;
    }
    if (readOnly)
        ExpandBranch(root, 0);
    switch (GetServices()->Options().TreeExpansion) {
    case TClassComposerOptions::ExpandFirstLevel:
        ExpandOneLevel(root);
        break;
    case TClassComposerOptions::ExpandAll:
        ExpandBranch(root, 1);
        break;
    default:
        break;
    }
    if (root->Error())
        return 0;
    AddToRecentList();
    return 1;
}

void TClassTreeWindow::AddToRecentList()
{
    TClassRef ref;
    TZorvaneApp* app = GetApp();
    if (app == nullptr || !GetClassRef(ref))
        return;
    String text;
    ref.Unparse(text, '@', 1);
    app->AddToRecentFileList(text.c_str());
}

void TClassTreeWindow::SetUpTree()
{
    TComposerServices* services = GetServices();
    services->PrepareTree(tree);
    tree.SetXSpaceBeforeText(kSpaceBeforeText);
    tree.SetLineColor(kLineColour);
    for (int space = 0; space < 4; ++space) {
        int width = 0;
        int height = 0;
        services->Bitmaps().GetBitmapSize(kSpaceBitmaps[space], width, height);
        tree.SetBitmapSpace(space, width + kSpaceMargin, height + kSpaceMargin, 1);
    }
    InstallDeleteCallback();
}

void TClassTreeWindow::BeforeDestroy()
{
    ForgetDragWindow(this);
    CloseInspectorMenus();
    // The text windows go first: each stores its buffer into its node while
    // the nodes are still there.
    while (!textWindows.empty())
        textWindows.back()->Close();
    if (frame != nullptr) {
        frame->ForgetClassWindow(this);
        // The message pane shows the active class window's title: none now,
        // until the next class window is activated.
        if (active)
            frame->DisplayMessage("");
    }
    active = 0;
    TZorvaneMDITreeView::BeforeDestroy();
}

// ------------------------------------------------------------ text windows

int TClassTreeWindow::OpenTextWindow(TTextPropNode& node, TTextWindowLink*& window)
{
    window = nullptr;
    const int maximised = IsZoomed();
    auto* text = new TTextPropNodeWindow(this, &node);
    textWindows.insert(textWindows.begin(), text);
    if (!text->CreateChild()) {
        ForgetTextWindow(text);
        return node.Error() ? 0 : node.Fail(ESP_INTERNAL_ERROR, nullptr, "TTextPropNode::DoEdit");
    }
    if (frame != nullptr) {
        CRect area;
        frame->GetClientRect(&area);
        if (maximised) {
            const int dx = area.Width() / 5, dy = area.Height() / 5;
            text->MoveWindow(area.left + dx, area.top + dy, area.Width() - 2 * dx, area.Height() - 2 * dy, FALSE);
            text->ShowWindow(SW_SHOWMAXIMIZED);
        } else {
            // Beside the tree, which stays in sight at the left.
            text->SetAppWindowInfo(nullptr);
            text->MoveWindow(area.Width() / 3, area.Height() / 8, area.Width() * 3 / 5, area.Height() * 3 / 4, TRUE);
        }
    }
    window = text;
    text->RegisterCallbacks(1);
    return 1;
}

void TClassTreeWindow::ForgetTextWindow(TTextPropNodeWindow* window)
{
    std::erase(textWindows, window);
}

void TClassTreeWindow::TextWindowToFront(TTextPropNodeWindow* window)
{
    if (window == steppedTo) {
        steppedTo = nullptr;
        return;
    }
    auto at = std::find(textWindows.begin(), textWindows.end(), window);
    if (at != textWindows.end())
        std::rotate(textWindows.begin(), at, at + 1);
}

int TClassTreeWindow::StepInClass(TTextPropNodeWindow* active, int next)
{
    steppedTo = nullptr;
    const std::vector<const void*> order(textWindows.begin(), textWindows.end());
    const TInClassCycle::TStep step = inClassCycle.Step(order, active, next != 0);
    if (!step.moves)
        return 0;
    if (step.toFront != nullptr)
        TextWindowToFront(static_cast<TTextPropNodeWindow*>(const_cast<void*>(step.toFront)));
    if (step.window == nullptr) {
        ActivateFrame(-1);
        return 1;
    }
    auto* target = static_cast<TTextPropNodeWindow*>(const_cast<void*>(step.window));
    steppedTo = target;
    target->ActivateFrame(-1);
    return 1;
}

void TClassTreeWindow::CheckTextWindows()
{
    const std::vector<TTextPropNodeWindow*> open = textWindows;
    for (TTextPropNodeWindow* window : open) {
        for (TAbsClassProperty* node = window->GetNode(); node != nullptr; node = node->GetParent()) {
            const int status = node->GetOwnStatus();
            if (status == NODE_EMPTY || status == NODE_DELETED) {
                window->Close();
                break;
            }
        }
    }
}

// ------------------------------------------------------------ the framework child

LRESULT TClassTreeWindow::OnMdiActivate(WPARAM, LPARAM activated)
{
    active = reinterpret_cast<HWND>(activated) == GetSafeHwnd();
    if (frame == nullptr)
        return 0;
    if (!active) {
        // Another class window shows its own title; any other window, or
        // none, leaves the message pane empty.
        if (dynamic_cast<TClassTreeWindow*>(CWnd::FromHandle(reinterpret_cast<HWND>(activated))) == nullptr)
            frame->DisplayMessage("");
        return 0;
    }
    frame->ClassWindowToFront(this);
    if (tree.GetSafeHwnd() != nullptr)
        tree.SetFocus();
    frame->DisplayMessage(GetWindowText().c_str());
    return 0;
}

String TClassTreeWindow::GetRestoreName()
{
    TClassRef ref;
    if (!GetClassRef(ref) || ref.cid == 0)
        return String();
    String text;
    ref.Unparse(text, '@', 1);
    return text;
}

void TClassTreeWindow::RefreshTitle()
{
    if (root != nullptr) {
        Dirty(root->GetStatus() != NODE_UNCHANGED);
        // A read-only class carries the mark of the recent-class menu, so
        // that nobody edits it believing it will be saved.
        const String readOnlyMark = readOnly ? kReadOnlyTitleMark : "";
        const String mark = IsDirty() ? " *" : "";
        SetWindowText((root->GetText() + readOnlyMark + mark).c_str());
        // The message pane follows the active window's title (its mark
        // goes with a save).
        if (active && frame != nullptr)
            frame->DisplayMessage(GetWindowText().c_str());
    }
    TZorvaneMDITreeView::RefreshTitle();
}

int TClassTreeWindow::CanClose()
{
    const std::vector<TTextPropNodeWindow*> open = textWindows;
    for (TTextPropNodeWindow* window : open)
        if (!window->IsDirty() && window->GetNode() != nullptr && window->GetNode()->GetOwnStatus() == NODE_NEW)
            window->Close();
    return TZorvaneMDITreeView::CanClose();
}

int TClassTreeWindow::Save()
{
    if (!IsDirty())
        return 1;
    // A mark the class no longer bears out (nothing of it is changed) only
    // goes: there is nothing to store, and a save that cannot run must not
    // keep the window from closing without a word.
    if (root != nullptr && root->GetStatus() == NODE_UNCHANGED) {
        RefreshTitle();
        return 1;
    }
    int result = 0;
    ExecuteNodeCommand(root, ID_TREE_SAVE_BRANCH, &result);
    return result;
}

int TClassTreeWindow::CanReload()
{
    return root != nullptr && root->Can(ID_TREE_UNDO_RELOAD);
}

int TClassTreeWindow::Reload()
{
    if (!CanReload())
        return 1;
    int result = 0;
    ExecuteNodeCommand(root, ID_TREE_UNDO_RELOAD, &result);
    return result;
}

int TClassTreeWindow::GetClassRef(TClassRef& ref)
{
    if (root == nullptr)
        return 0;
    TClassRecord* record = root->GetClassRecord(1);
    ref.cid = record->cid;
    ref.strClassName = record->QualifiedName();
    ref.bSelected = !readOnly;
    return 1;
}

unsigned long TClassTreeWindow::GetClassId()
{
    return root != nullptr ? root->GetClassRecord(1)->cid : 0;
}

void TClassTreeWindow::SetKeepLock(int on)
{
    if (root == nullptr)
        return;
    keepLock = on ? 1 : 0;
    root->SetKeepLock(keepLock);
}

// ------------------------------------------------------------ nodes

TAbsClassProperty* TClassTreeWindow::GetFocusedNode()
{
    TAbsClassProperty* node = tree.GetSafeHwnd() != nullptr ? NodeOf(tree.GetFocusNode()) : nullptr;
    return node != nullptr ? node : root;
}

void TClassTreeWindow::ExecuteNodeCommand(TAbsClassProperty* node, int command, int* result)
{
    if (result != nullptr)
        *result = 0;
    if (node == nullptr || !node->Can(command))
        return;
    if (node->Do(command)) {
        if (result != nullptr)
            *result = 1;
        if (command == ID_TREE_SAVE_BRANCH)
            AddToRecentList();
    } else if (node->Status() == ESP_CANCELED) {
        // Nothing was done: the focus is where the command was given, also
        // when a node the command made for its dialog went with the cancel.
        node->ClearError();
        if (node->GetTreeItem() != nullptr)
            node->SelectNode();
    } else if (node->Error()) {
        ShowStatus(*node);
    }
    RefreshTitle();
}

void TClassTreeWindow::ShowStatus(ESP& status)
{
    if (TSystem* system = GetSystem())
        system->ErrorMsg(status);
}

void TClassTreeWindow::ExpandBranch(TAbsClassProperty* node, int showFocus)
{
    if (node == nullptr)
        return;
    CWaitCursor wait;
    BeginTreeUpdate();
    TExpandAgent agent;
    if (!node->Walk(agent, 0))
        ShowStatus(node->Error() ? static_cast<ESP&>(*node) : static_cast<ESP&>(agent));
    node->ShowNode(1, 3);
    EndTreeUpdate();
    if (showFocus)
        tree.ShowFocus();
}

int TClassTreeWindow::ExpandOneLevel(TAbsClassProperty* node)
{
    if (node == nullptr || !node->CanOpen())
        return node != nullptr && node->IsOpen();
    CWaitCursor wait;
    node->DoOpen();
    tree.ShowFocus();
    return node->IsOpen();
}

void TClassTreeWindow::RepaintTree(int show)
{
    if (root == nullptr)
        return;
    TPaintAgent agent(show);
    root->Walk(agent, 0);
}

void TClassTreeWindow::ToggleNode(TAbsClassProperty* node)
{
    if (node == nullptr)
        return;
    bool done = false;
    if (node->GetBitmap(-1) != -1) {
        if (node->CanClose()) {
            node->DoClose();
            done = true;
        } else if (node->CanOpen()) {
            CWaitCursor wait;
            node->DoOpen();
            tree.ShowFocus();
            done = true;
        }
    }
    if (!done && node->CanEdit())
        ExecuteNodeCommand(node, ID_TREE_PROPERTIES, nullptr);
    if (node->Error())
        ShowStatus(*node);
}

int TClassTreeWindow::TypeAhead(unsigned character)
{
    TAbsClassProperty* focus = GetFocusedNode();
    TAbsClassProperty* parent = focus != nullptr ? focus->GetParent() : nullptr;
    if (parent == nullptr)
        return 0;
    const bool letter = std::isalpha(static_cast<int>(character & 0xFF)) != 0;
    const char typed = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
    // The siblings in ring order, starting after the focused node.
    for (TAbsClassProperty* sibling = focus->GetNextSibling();; sibling = sibling->GetNextSibling()) {
        if (sibling == nullptr)
            sibling = parent->GetFirstChild();
        if (sibling == focus)
            return 0;
        if (sibling->GetTreeItem() == nullptr)
            continue;
        const std::string key = TypeAheadKey(sibling->GetText(), letter);
        if (!key.empty() && key[0] == typed) {
            sibling->SelectNode();
            tree.ShowFocus();
            return 1;
        }
    }
}

// ------------------------------------------------------------ inspector menus

void TClassTreeWindow::ShowInspectorMenu(CPoint screen, TAbsClassProperty* node)
{
    if (node == nullptr)
        return;
    TInspectorMenu* menu =
        TInspectorMenu::CreateInstance(screen, node, GetSystem(), GetServices()->Options().AdvancedInspectorMenus);
    if (menu == nullptr)
        return;
    if (!menu->Init()) {
        menu->DestroyInstance();
        return;
    }
    // The menu deletes itself through a message it posts once it is over; it
    // points at the node until then.
    inspectorMenus.push_back(menu->GetSafeHwnd());
    menu->Go();
    // A chosen flag or choice changes the node directly, not through a
    // command of this window, so the title's mark is brought up to date here.
    RefreshTitle();
}

void TClassTreeWindow::CloseInspectorMenus()
{
    for (HWND menu : inspectorMenus)
        if (platform::IsWindow(menu))
            platform::SendMessage(menu, WM_CLOSE, 0, 0);
    inspectorMenus.clear();
}

void TClassTreeWindow::ShowFocusedInspectorMenu(TAbsClassProperty* node)
{
    POINT at{3, 3};
    CPoint point{3, 3};
    if (tree.GetSafeHwnd() != nullptr && tree.GetInspectorPos(at))
        point = CPoint{static_cast<int>(at.x), static_cast<int>(at.y)};
    if (CWnd* window = TreeWindow())
        window->ClientToScreen(&point);
    else
        ClientToScreen(&point);
    ShowInspectorMenu(point, node);
}

void TClassTreeWindow::ContextMenu(CWnd*, CPoint)
{
    PostMessage(WM_COMMAND, ID_TREE_INSPECTOR_MENU, 0);
}

// ------------------------------------------------------------ commands

void TClassTreeWindow::OnCommandExpandAll()
{
    ExpandBranch(root, 1);
}

void TClassTreeWindow::OnCommandExpandBranch()
{
    ExpandBranch(GetFocusedNode(), 1);
}

void TClassTreeWindow::OnCommandExpandOneLevel()
{
    ExpandOneLevel(GetFocusedNode());
}

void TClassTreeWindow::OnCommandInspectorMenu()
{
    ShowFocusedInspectorMenu(GetFocusedNode());
}

void TClassTreeWindow::OnCommandRootInspectorMenu()
{
    if (root == nullptr)
        return;
    root->SelectNode();
    ShowFocusedInspectorMenu(root);
}

void TClassTreeWindow::OnCommandNode(UINT command)
{
    ExecuteNodeCommand(GetFocusedNode(), static_cast<int>(command), nullptr);
}

TAbsClassProperty* TClassTreeWindow::MoveTarget(UINT command)
{
    TAbsClassProperty* focus = GetFocusedNode();
    if (focus == nullptr)
        return nullptr;
    TAbsClassProperty* target = nullptr;
    if (command == ID_TREE_GOTO_PARENT) {
        target = focus->GetParent();
    } else if (command == ID_TREE_NEXT_SIBLING) {
        target = focus->GetNextSibling();
    } else if (TAbsClassProperty* parent = focus->GetParent()) {
        for (TAbsClassProperty* child = parent->GetFirstChild(); child != nullptr && child != focus;
             child = child->GetNextSibling())
            target = child;
    }
    return target != nullptr && target != focus && target->GetTreeItem() != nullptr ? target : nullptr;
}

void TClassTreeWindow::OnCommandMove(UINT command)
{
    if (TAbsClassProperty* target = MoveTarget(command)) {
        target->SelectNode();
        tree.ShowFocus();
    }
}

void TClassTreeWindow::OnUpdateIfRoot(CCmdUI* ui)
{
    ui->Enable(root != nullptr);
}

void TClassTreeWindow::OnUpdateIfFocus(CCmdUI* ui)
{
    ui->Enable(GetFocusedNode() != nullptr);
}

void TClassTreeWindow::OnUpdateNode(CCmdUI* ui)
{
    TAbsClassProperty* node = GetFocusedNode();
    ui->Enable(node != nullptr && node->Can(static_cast<int>(ui->m_nID)));
}

void TClassTreeWindow::OnUpdateMove(CCmdUI* ui)
{
    ui->Enable(MoveTarget(ui->m_nID) != nullptr);
}

// ------------------------------------------------------------ input

// A single click toggles only on the expander button, or from Space.
LRESULT TClassTreeWindow::OnTreeClick(WPARAM, LPARAM record)
{
    const auto* notif = reinterpret_cast<const SelectNotifTag*>(record);
    if (notif == nullptr)
        return 0;
    const bool space = (notif->flags & NOTIF_KEYBOARD) != 0 && notif->key == VK_SPACE;
    if ((notif->flags & NOTIF_PUSHBUTTON) != 0 || space)
        ToggleNode(NodeOf(notif->node));
    return 0;
}

LRESULT TClassTreeWindow::OnTreeDoubleClick(WPARAM, LPARAM record)
{
    if (const auto* notif = reinterpret_cast<const SelectNotifTag*>(record))
        ToggleNode(NodeOf(notif->node));
    return 0;
}

void TClassTreeWindow::OnChar(UINT character, UINT, UINT flags)
{
    // Esc gives a drag up: the dragged node is the focus again.
    constexpr UINT kEscape = 0x1B;
    if (draggedNode != nullptr && character == kEscape) {
        CancelDrag();
        return;
    }
    if (draggedNode != nullptr || (flags & kExtendedKey) != 0)
        return;
    TypeAhead(character);
}

// A menu or a modal window took a press's release away: the right button
// counts as up, and a drag it carried ends without a drop.
LRESULT TClassTreeWindow::OnCancelMode(WPARAM, LPARAM)
{
    rightButtonDown = 0;
    if (IsDragging())
        CancelDrag();
    Default();
    return 0;
}

void TClassTreeWindow::OnRButtonDown(UINT flags, CPoint point)
{
    if (rightButtonDown || (flags & (MK_LBUTTON | MK_MBUTTON)) != 0)
        return;
    rightButtonDown = 1;
    // As a left press: the node under the mouse becomes the focus.
    if (SelectNotifTag* hit = NDC_ConvertPointToNotif(tree.m_hWnd, point.x, point.y))
        if (TAbsClassProperty* node = NodeOf(hit->node))
            node->SelectNode();
    // The tree takes it as a left press, so that moving with the button
    // down starts a drag as the left button does.
    if (!IsDragging() && tree.m_hWnd != nullptr)
        platform::SendMessage(tree.m_hWnd, WM_LBUTTONDOWN, (flags & (MK_SHIFT | MK_CONTROL)) | MK_LBUTTON,
            static_cast<LPARAM>((point.x & 0xFFFF) | ((point.y & 0xFFFF) << 16)));
}

void TClassTreeWindow::OnRButtonUp(UINT flags, CPoint point)
{
    if (!rightButtonDown)
        return;
    rightButtonDown = 0;
    if (tree.m_hWnd != nullptr)
        platform::SendMessage(tree.m_hWnd, WM_RBUTTONUP, flags, 0);
    // A right-button drag ends in the drop menu, not the inspector menu.
    if (IsDragging()) {
        if (CWnd* window = TreeWindow())
            window->ClientToScreen(&point);
        RightButtonDrop(point);
        return;
    }
    TAbsClassProperty* node = GetFocusedNode();
    const bool control = (flags & MK_CONTROL) != 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (!control && !shift) {
        if (CWnd* window = TreeWindow())
            window->ClientToScreen(&point);
        ShowInspectorMenu(point, node);
        return;
    }
    const int command = control && shift ? ID_ALIAS_DESCRIPTION : control ? ID_TREE_PROPERTIES : ID_ALIAS_CODE;
    ExecuteNodeCommand(node, command, nullptr);
}
