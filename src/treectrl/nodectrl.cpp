/*
 * Ties a CNodeCtrl object to a tree control window. Attaching puts a hook into the control that
 * offers its messages to the object's message map, and InitControl adds a callback that turns
 * click, drag and right-button codes into virtual calls. Hook and callback both hold a pointer to
 * the object, so the destructor removes them before it destroys the control. The other methods
 * scroll, set text, insert empty nodes and colour lines through the control's messages and C
 * functions.
 */
#include "treectrl/nodectrl.h"

#include <QApplication>
#include <cstring>

#include "treectrl/treewindow.h"
#include "ui/dialog.h"

BEGIN_MESSAGE_MAP(CNodeCtrl, CWnd)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
END_MESSAGE_MAP()

CNodeCtrl::~CNodeCtrl()
{
    // The object owns the control it is attached to, as a window object
    // owns its window; the handle is not this object's registration.
    HWND window = m_hWnd;
    // Hook and callback go first, so that destroying the control cannot send messages into an
    // object already being torn down.
    Unsubclass();
    m_hWnd = nullptr;
    if (TTreeCtrl* control = TTreeCtrl::From(window))
        control->DestroyWindow();
}

bool CNodeCtrl::Subclass(HWND window)
{
    TTreeCtrl* control = TTreeCtrl::From(window);
    // A control has one hook slot, so a second object is refused rather than displacing the first.
    if (control == nullptr || control->subclass)
        return false;
    control->subclass = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return DispatchMessage(message, wParam, lParam, result) != FALSE;
    };
    m_hWnd = window;
    return true;
}

void CNodeCtrl::Unsubclass()
{
    if (TTreeCtrl* control = TTreeCtrl::From(m_hWnd)) {
        control->subclass = nullptr;
        if (m_notifyCallback != nullptr)
            NDC_SetNotificationCallBack(m_hWnd, nullptr, 0);
    }
}

BOOL CNodeCtrl::CreateCtrl(HWND parent, int x, int y, int width, int height, DWORD style, DWORD extendedStyle, int id)
{
    HWND window = NDT_CreateTree(nullptr, parent, x, y, width, height, style, extendedStyle, id);
    if (window == nullptr)
        return FALSE;
    if (!Subclass(window)) {
        // The failed attach left m_hWnd unset, so the destructor would not find this window; it is
        // destroyed here instead.
        if (TTreeCtrl* control = TTreeCtrl::From(window))
            control->DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CNodeCtrl::SubclassDialogNodeCtrl(CDialog* dialog, int id)
{
    CWnd* item = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
    if (item == nullptr || !Subclass(item->GetSafeHwnd()))
        return 0;
    return InitControl();
}

int CNodeCtrl::InitControl()
{
    if (m_notifyCallback == nullptr) {
        m_notifyCallback = &CNodeCtrl::Dispatch;
        NDC_SetNotificationCallBack(m_hWnd, m_notifyCallback, reinterpret_cast<LPARAM>(this));
    }
    m_lastTopIndex = 0;
    return 1;
}

LRESULT CNodeCtrl::Dispatch(HWND, UINT code, WPARAM, LPARAM, LPARAM user)
{
    auto* self = reinterpret_cast<CNodeCtrl*>(user);
    switch (code) {
    case NDN_SINGLECLICK:
        return self->SingleClkNotif();
    case NDN_DOUBLECLICK:
        return self->DoubleClkNotif();
    case NDN_DRAGBEGIN:
        return self->DragDropNotif();
    case NDN_RBUTTON:
        return self->RButtonDownNotif();
    default:
        return 0;
    }
}

LRESULT CNodeCtrl::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: a low word of 0xFFFF is x = -1, not 65535, as happens on a
    // screen left of the primary one.
    POINT point{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)};
    OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
    return 0;
}

BOOL CNodeCtrl::OnMouseWheel(UINT, short delta, POINT)
{
    int lines = QApplication::wheelScrollLines();
    if (lines == 0)
        lines = 3;
    // Only the sign of `delta` counts: with a setting of 3, both 120 and 240 send three SB_LINEUP
    // messages.
    for (int i = 0; i < lines; ++i)
        platform::SendMessage(m_hWnd, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return FALSE;
}

int CNodeCtrl::ChangeNodeText(TreeNodeTag* node, const char* text)
{
    // Lengths are compared first, so memcmp stays within both texts. A null `text` skips the
    // comparison and is sent with length 0.
    if (node != nullptr && node->text != nullptr && text != nullptr &&
        std::strlen(text) == static_cast<std::size_t>(node->textLength) &&
        std::memcmp(node->text, text, static_cast<std::size_t>(node->textLength)) == 0)
        return 0;
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    return NDC_SetNodeTextEx(m_hWnd, node, length, text, 0);
}

namespace {

// Inserts one empty node through `insert(block)`, the insert calls taking
// only definitions the library allocated; the new node, or null.
template <class Insert> TreeNodeTag* InsertEmptyNode(HWND window, Insert insert)
{
    TreeNodeDefTag* def = NDC_NodeDefAlloc(window, 1);
    if (def == nullptr)
        return nullptr;
    // The new node's pointer is read out before the block that carries it is freed.
    TreeNodeTag* node = insert(def) == 0 ? def->node : nullptr;
    NDC_NodeDefFree(window, def);
    return node;
}

}  // namespace

TreeNodeTag* CNodeCtrl::CreateChildNode(TreeNodeTag* parent)
{
    return InsertEmptyNode(m_hWnd, [&](TreeNodeDefTag* def) { return AddChildren(parent, 1, def); });
}

TreeNodeTag* CNodeCtrl::CreateSiblingNode(TreeNodeTag* node, int before)
{
    return InsertEmptyNode(m_hWnd, [&](TreeNodeDefTag* def) { return Insert(node, before, 1, def); });
}

int CNodeCtrl::SetLineColor(DWORD colour)
{
    for (UINT kind = 0; kind < 3; ++kind)
        NDT_SetLineColor(m_hWnd, kind, colour);
    return 0;
}
