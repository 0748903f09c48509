// TAbsClassProperty: the node's row in the tree control (made, refreshed,
// selected, removed), its texts and images, and its inspector menu.
#include <cstdlib>

#include "composer/composerservices.h"
#include "composer/propnode.h"
#include "composer/treehost.h"
#include "kernel/system.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"
#include "model/dbuser.h"
#include "treectrl/nodectrl.h"
#include "ui/cmdtarget.h"

// ------------------------------------------------------------------- texts

String TAbsClassProperty::GetText()
{
    switch (labelStyle) {
    case LABEL_TYPE:
        return GetTypeName();
    case LABEL_VALUE:
        return GetValue();
    default: {
        String text = GetTypeName();
        text += ": ";
        text += GetValue();
        return text;
    }
    }
}

// A negative type id names a string of the program's own module.
String TAbsClassProperty::GetTypeName()
{
    TComposerServices* services = GetServices();
    TSystem* system = services ? services->GetSystem() : nullptr;
    if (system == nullptr)
        return String();
    if (typeId < 0)
        return TResString(typeId, system);
    return system->UIStringOr(typeId, "");
}

unsigned long TAbsClassProperty::GetHelpContext()
{
    TComposerServices* services = GetServices();
    TSystem* system = services ? services->GetSystem() : nullptr;
    if (system == nullptr)
        return 0;
    return system->HelpMapContext(kNodeHelpMap, GetTypeId(), system->GetHelpfile());
}

// ------------------------------------------------------------------ images

int TAbsClassProperty::GetBitmap(int which)
{
    static const int kStatusImages[] = {
        STATUSIMAGE_EMPTY, STATUSIMAGE_UNCHANGED, STATUSIMAGE_CHANGED, STATUSIMAGE_NEW, STATUSIMAGE_DELETED};
    switch (which) {
    case -1:
        if (!loaded)
            FillChildren(0);
        if (GetFirstChild() == nullptr)
            return -1;
        return open ? TComposerServices::MICRO_OPEN : TComposerServices::MICRO_CLOSED;
    case 0:
        return open ? openImage : closedImage;
    case 1: {
        int effective = GetStatus(!savingBranch);
        if (effective < NODE_EMPTY || effective > NODE_DELETED)
            return -1;
        return kStatusImages[effective] - (CanSave() ? 1 : 0);
    }
    default:
        return -1;
    }
}

void TAbsClassProperty::UpdateImages()
{
    CNodeCtrl* tree = GetTree();
    TComposerServices* services = GetServices();
    if (treeItem == nullptr || tree == nullptr || services == nullptr)
        return;
    for (int which = -1; which <= 3; ++which) {
        int image = GetBitmap(which);
        if (image == -1)
            continue;
        if (which == -1)
            tree->SetMicroBitmap(treeItem, image, 0);
        else
            tree->SetBitmap(treeItem, which, services->Bitmaps().GetBitmapHandle(image));
    }
}

// A set build tag follows the label as the condition the generator writes
// for it; a tag the build-tag database cannot format is shown once per
// refresh and the label stays plain.
String TAbsClassProperty::GetRowText()
{
    String text = GetText();
    const char* tag = GetBuildTag();
    TDatabaseUser* user = TBuildTag::IsSet(tag) ? GetDatabaseUser() : nullptr;
    TBuildTagDatabase* tags = user != nullptr ? user->GetBuildTagDatabase() : nullptr;
    if (tags == nullptr)
        return text;
    String condition;
    if (!tags->Format(TBuildTag(tag), condition, 1)) {
        user->System().InfoMsg(*tags);
        tags->ClearError();
        return text;
    }
    text += " -- [#if ";
    text += condition;
    text += "]";
    return text;
}

// The children hear of a changed text or font: categories show counts and
// values of their children. The normal font is no font definition, so a row
// that was bold goes back to the control's own font.
void TAbsClassProperty::UpdateText()
{
    CNodeCtrl* tree = GetTree();
    if (treeItem == nullptr || tree == nullptr)
        return;
    String text = GetRowText();
    // A category that holds no item takes its row away as its text is read.
    if (treeItem == nullptr)
        return;
    int changed = tree->ChangeNodeText(treeItem, text.c_str()) != 0;
    int font = GetFont();
    if (font != treeItem->font - 1) {
        if (font == NODEFONT_NORMAL)
            tree->ClearNodeFont(treeItem);
        else
            tree->SetNodeFont(treeItem, font, 0);
        changed = 1;
    }
    if (changed)
        for (TAbsClassProperty* child : Children())
            child->Notify(this, NOTIFY_CHANGED);
}

void TAbsClassProperty::UpdateDisplay()
{
    if (treeItem == nullptr)
        return;
    if (status == NODE_EMPTY || status == NODE_DELETED) {
        RemoveTreeItem();
        return;
    }
    UpdateImages();
    UpdateText();
}

// -------------------------------------------------------------------- rows

void TAbsClassProperty::ShowNode(int show, int depth)
{
    unsigned held = flags & FLAG_SHOWING;
    flags |= FLAG_SHOWING;
    switch (depth) {
    case 0:
        ShowOwnItem(show);
        break;
    case 1:
        for (TAbsClassProperty* child : Children())
            child->ShowNode(show, 0);
        break;
    case 2:
        for (TAbsClassProperty* child : Children())
            child->ShowNode(show, 3);
        break;
    case 3: {
        TClassTreeHost* host = GetClassTreeWindow();
        if (host)
            host->BeginTreeUpdate();
        ShowNode(show, 0);
        if (show)
            ShowNode(show, 2);
        if (host)
            host->EndTreeUpdate();
        break;
    }
    }
    if (depth == 1 || depth == 2)
        open = IsFilled() && show;
    flags = (flags & ~FLAG_SHOWING) | held;
    UpdateDisplay();
}

void TAbsClassProperty::ShowOwnItem(int show)
{
    if (!show || status == NODE_EMPTY) {
        RemoveTreeItem();
        return;
    }
    TAbsClassProperty* parent = GetParent();
    if (treeItem == nullptr && (parent == nullptr || parent->treeItem != nullptr))
        CreateTreeItem();
}

// The row goes after the nearest earlier sibling that has one; walking back
// past the first sibling wraps to the last, and a row found there is one
// after this node, so the new row goes before it.
void TAbsClassProperty::CreateTreeItem()
{
    CNodeCtrl* tree = GetTree();
    if (tree == nullptr)
        return;
    TAbsClassProperty* parent = GetParent();
    TreeNodeTag* item = nullptr;
    if (parent != nullptr) {
        // After the nearest shown sibling before this node; when none stands
        // before it, before the nearest shown one after it, so that the rows
        // keep the children's order.
        TRingTreeNode* first = parent->Child();
        for (TRingTreeNode* s = this; item == nullptr && s != first;) {
            s = s->PrevTree();
            if (auto* sibling = static_cast<TAbsClassProperty*>(s); sibling->treeItem != nullptr)
                item = tree->CreateSiblingNode(sibling->treeItem, 0);
        }
        for (TRingTreeNode* s = NextTree(); item == nullptr && s != first && s != this; s = s->NextTree())
            if (auto* sibling = static_cast<TAbsClassProperty*>(s); sibling->treeItem != nullptr)
                item = tree->CreateSiblingNode(sibling->treeItem, 1);
    }
    if (item == nullptr)
        item = tree->CreateChildNode(parent ? parent->treeItem : nullptr);
    if (item == nullptr)
        return;
    treeItem = item;
    tree->SetUserData(item, 0, this);
    open = 0;
}

// The control deletes the rows below with the row; each of their nodes lets
// go of its row through the delete-node callback.
void TAbsClassProperty::RemoveTreeItem()
{
    if (treeItem == nullptr)
        return;
    CNodeCtrl* tree = GetTree();
    if (tree != nullptr) {
        MoveFocusAway();
        tree->Delete(treeItem);
    }
    treeItem = nullptr;
    open = 0;
}

void TAbsClassProperty::MoveFocusAway()
{
    CNodeCtrl* tree = GetTree();
    if (tree->GetFocusNode() != treeItem)
        return;
    TreeNodeTag* next = tree->GetNextSibling(treeItem);
    if (next == nullptr)
        next = tree->GetPreviousSibling(treeItem);
    if (next == nullptr)
        next = tree->GetParentNode(treeItem);
    if (next != nullptr)
        tree->SetFocusNode(next);
}

void TAbsClassProperty::ForgetTreeItem()
{
    treeItem = nullptr;
    open = 0;
}

void TAbsClassProperty::SelectNode()
{
    CNodeCtrl* tree = GetTree();
    if (tree == nullptr || treeItem == nullptr)
        return;
    TreeNodeTag* focus = tree->GetFocusNode();
    if (focus != nullptr && focus != treeItem)
        tree->Select(focus, 0);
    tree->SetFocusNode(treeItem);
    tree->Select(treeItem, 1);
}

// ---------------------------------------------------------- inspector menus

CWnd* TAbsClassProperty::GetInspectorOwner()
{
    TClassTreeHost* host = GetClassTreeWindow();
    return host ? host->GetCommandWindow() : nullptr;
}

int TAbsClassProperty::GetInspectorMenuId(int group)
{
    switch (group) {
    case 0:
        return -NODEMENU_PROPERTIES;
    case 1:
        return -GetTypeId();
    case 2:
        return -NODEMENU_TREE;
    case 3:
    case 4:
    case 5:
    case 6:
        return 98 + group;  // menus 101-104 of the user-interface library
    default:
        return 0;
    }
}

// Menus of the program's own module have negative ids.
int TAbsClassProperty::InitInspectorMenu(TInspectorMenu* menu)
{
    int items = 0;
    for (int group = 0; group <= 2; ++group) {
        int id = GetInspectorMenuId(group);
        if (id >= 0)
            continue;
        TInspectorResource resource;
        if (!resource.Load(-id, nullptr))
            continue;
        const INSPECTORITEM* item = resource.FindFirstItem();
        if (item != nullptr && items > 0)
            menu->AddSeparator();
        for (; item != nullptr; item = resource.FindNextItem()) {
            if (item->GetType() == IMIT_SEPARATOR) {
                menu->AddSeparator();
                continue;
            }
            TInspectorMenuItem entry(item->GetType(), item->GetCommand(), item->GetLabel(), 0, item->GetFormat(), 0);
            menu->AddItem(entry, item->IsEnabled() && Can(item->GetCommand()));
            ++items;
        }
    }
    if (IsReadOnly())
        menu->SetEnableMasks(0, 0);
    return items;
}

void TAbsClassProperty::InspectorCommand(TInspectorMenuItem* item)
{
    if (CWnd* window = GetInspectorOwner())
        window->SendMessage(WM_COMMAND, static_cast<WPARAM>(item->GetCommand()), 0);
}

// --------------------------------------------------------------- tree host

void TClassTreeHost::InstallDeleteCallback()
{
    if (CNodeCtrl* tree = GetNodeCtrl())
        NDC_SetDeleteNodeCallBack(tree->m_hWnd, OnTreeNodeDeleted, reinterpret_cast<LPARAM>(this));
}

void TClassTreeHost::OnTreeNodeDeleted(HWND, TreeNodeTag* item, LPARAM)
{
    if (item != nullptr && item->userData != nullptr)
        static_cast<TAbsClassProperty*>(item->userData)->ForgetTreeItem();
}
