#include "ui/menu.h"

#include <QAction>
#include <QPoint>

#include "platform/restables.h"
#include "ui/frame.h"
#include "ui/wnd.h"

namespace {

constexpr const char* kCommandProperty = "zrvnCommand";

}  // namespace

void CActionCmdUI::Enable(BOOL on)
{
    CCmdUI::Enable(on);
    action->setEnabled(on != 0);
}

void CActionCmdUI::SetCheck(int check)
{
    action->setCheckable(true);
    action->setChecked(check != 0);
}

void CActionCmdUI::SetText(const char* text)
{
    action->setText(QString::fromUtf8(text ? text : ""));
}

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::Root()
{
    return root != nullptr ? root : this;
}

void CMenu::SetOwner(CWnd* window)
{
    Root()->owner = window;
}

CWnd* CMenu::GetOwner() const
{
    return root != nullptr ? root->owner : owner;
}

UINT CMenu::ItemID(const QAction* item)
{
    QVariant value = item ? item->property(kCommandProperty) : QVariant();
    return value.isValid() ? value.toUInt() : 0;
}

void CMenu::SetItemID(QAction* item, UINT id)
{
    item->setProperty(kCommandProperty, id);
}

QAction* CMenu::AddItem(QMenu* into, UINT flags, UINT id, const char* text)
{
    if (flags & MF_SEPARATOR)
        return into->addSeparator();
    QAction* item = into->addAction(QString::fromUtf8(text ? text : ""));
    SetItemID(item, id);
    item->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    CMenu* target = Root();
    QObject::connect(item, &QAction::triggered, item, [target, id]() {
        if (CWnd* window = target->owner)
            window->OnCommand(MAKEWPARAM(id, 0), 0);
    });
    return item;
}

void CMenu::Fill(QMenu* into, const TResMenuItem* items)
{
    for (const TResMenuItem* item = items;; ++item) {
        bool last = item->flags & RESMENU_END;
        if (item->flags & RESMENU_POPUP) {
            QMenu* popup = into->addMenu(QString::fromUtf8(item->text ? item->text : ""));
            CMenu* target = Root();
            QObject::connect(popup, &QMenu::aboutToShow, popup, [target, popup]() {
                if (CWnd* window = target->owner) {
                    if (auto* frame = dynamic_cast<CFrameWnd*>(window))
                        frame->OnInitMenuPopup(popup);
                    else
                        UpdateItems(popup, window);
                }
            });
            Fill(popup, item + 1);
            item += platform::MenuLevelLength(item + 1);
        } else {
            AddItem(into, (item->flags & RESMENU_SEPARATOR) ? MF_SEPARATOR : MF_STRING, item->id, item->text);
        }
        if (last)
            return;
    }
}

BOOL CMenu::LoadMenu(UINT id, HINSTANCE module)
{
    const TResMenu* resource = platform::FindMenu(module, id);
    if (resource == nullptr || menu)
        return FALSE;
    menu = new QMenu;
    owned = true;
    Fill(menu, resource->items);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (menu)
        return FALSE;
    menu = new QMenu;
    owned = true;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    if (!menu)
        return FALSE;
    AddItem(menu, flags, id, text);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    subMenus.clear();
    if (!menu || !owned)
        return FALSE;
    delete menu.data();
    owned = false;
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    return menu ? static_cast<int>(menu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    if (!menu || position < 0 || position >= menu->actions().size())
        return 0xFFFFFFFF;
    QAction* item = menu->actions().at(position);
    return item->menu() != nullptr ? 0xFFFFFFFF : ItemID(item);
}

CMenu* CMenu::GetSubMenu(int position)
{
    if (!menu || position < 0 || position >= menu->actions().size())
        return nullptr;
    QMenu* popup = menu->actions().at(position)->menu();
    if (popup == nullptr)
        return nullptr;
    for (const auto& sub : subMenus)
        if (sub->menu == popup)
            return sub.get();
    auto sub = std::make_unique<CMenu>();
    sub->menu = popup;
    sub->root = Root();
    subMenus.push_back(std::move(sub));
    return subMenus.back().get();
}

QAction* CMenu::FindItem(UINT id) const
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->findChildren<QAction*>())
        if (ItemID(item) == id && item->menu() == nullptr)
            return item;
    return nullptr;
}

QAction* CMenu::ItemAt(UINT item, UINT flags) const
{
    if (!(flags & MF_BYPOSITION))
        return FindItem(item);
    if (!menu || item >= static_cast<UINT>(menu->actions().size()))
        return nullptr;
    return menu->actions().at(static_cast<int>(item));
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    QAction* action = ItemAt(item, flags);
    if (action == nullptr)
        return 0xFFFFFFFF;
    UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    QAction* action = ItemAt(item, flags);
    if (action == nullptr)
        return 0xFFFFFFFF;
    UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    action->setCheckable(true);
    action->setChecked(flags & MF_CHECKED);
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* window)
{
    if (!menu || window == nullptr)
        return FALSE;
    SetOwner(window);
    UpdateItems(menu, window);
    menu->exec(QPoint(x, y));
    return TRUE;
}

void CMenu::UpdateItems(QMenu* popup, CCmdTarget* route)
{
    for (QAction* item : popup->actions()) {
        UINT id = ItemID(item);
        if (id == 0 || item->isSeparator() || item->menu() != nullptr)
            continue;
        CActionCmdUI ui(item, id);
        ui.DoUpdate(route, TRUE);
    }
}
