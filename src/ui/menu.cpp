#include "ui/menu.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QMenu>
#include <QPoint>

#include "platform/restables.h"
#include "ui/frame.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

constexpr const char* kCommandProperty = "zrvnCommand";

}  // namespace

// A child object of a menu's Qt menu: its destruction with the Qt menu
// tells the menu that it has none any more. It also builds the items.
class TMenuBridge : public QObject {
public:
    TMenuBridge(QMenu* qtMenu, CMenu* owner) : QObject(qtMenu), owner(owner) {}
    ~TMenuBridge() override
    {
        if (owner != nullptr)
            owner->bridge = nullptr;
    }

    static QMenu* MenuOf(const CMenu* menu)
    {
        return menu != nullptr && menu->bridge != nullptr ? static_cast<QMenu*>(menu->bridge->parent()) : nullptr;
    }

    // Makes `qtMenu` the menu of `menu`, which lets go of any other first.
    static void Bind(CMenu* menu, QMenu* qtMenu, bool owned)
    {
        Release(menu);
        menu->bridge = new TMenuBridge(qtMenu, menu);
        menu->owned = owned;
    }

    // Lets go of the menu's Qt menu, deleting it when the menu owns it.
    static BOOL Release(CMenu* menu)
    {
        QMenu* qtMenu = MenuOf(menu);
        if (qtMenu == nullptr)
            return FALSE;
        bool owned = menu->owned;
        menu->bridge->owner = nullptr;
        delete menu->bridge;
        menu->bridge = nullptr;
        menu->owned = false;
        if (owned)
            delete qtMenu;
        return owned ? TRUE : FALSE;
    }

    // Adds an item to `into` before `before` (null: at the end).
    static QAction* AddItem(CMenu* menu, QMenu* into, UINT flags, UINT id, const char* text, QAction* before = nullptr)
    {
        if (flags & MF_SEPARATOR)
            return into->insertSeparator(before);
        auto* item = new QAction(QString::fromUtf8(text ? text : ""), into);
        into->insertAction(before, item);
        AfxSetItemID(item, id);
        item->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
        if (flags & MF_CHECKED)
            AfxSetItemChecked(item, true);
        CMenu* target = menu->Root();
        QObject::connect(item, &QAction::triggered, item, [target, id]() { Choose(target, id); });
        return item;
    }

    static void Fill(CMenu* menu, QMenu* into, const TResMenuItem* items)
    {
        for (const TResMenuItem* item = items;; ++item) {
            bool last = item->flags & RESMENU_END;
            if (item->flags & RESMENU_POPUP) {
                QMenu* popup = into->addMenu(QString::fromUtf8(item->text ? item->text : ""));
                CMenu* target = menu->Root();
                QObject::connect(
                    popup, &QMenu::aboutToShow, popup, [target, into, popup]() { InitPopup(target, into, popup); });
                Fill(menu, popup, item + 1);
                item += platform::MenuLevelLength(item + 1);
            } else {
                AddItem(menu, into, (item->flags & RESMENU_SEPARATOR) ? MF_SEPARATOR : MF_STRING, item->id, item->text);
            }
            if (last)
                return;
        }
    }

    // Before a pop-up opens: a frame owner hears of it (and updates the
    // items), any other owner's route updates them.
    static void InitPopup(CMenu* root, QMenu* parent, QMenu* popup)
    {
        CWnd* window = root->owner;
        if (window == nullptr)
            return;
        auto* frame = dynamic_cast<CFrameWnd*>(window);
        if (frame == nullptr) {
            AfxUpdateMenuItems(popup, window);
            return;
        }
        CMenu shown;
        Bind(&shown, popup, false);
        shown.root = root;
        frame->OnInitMenuPopup(&shown, static_cast<UINT>(parent->actions().indexOf(popup->menuAction())), FALSE);
    }

    // The item at a position or of a command, or null.
    static QAction* ItemAt(const CMenu* menu, UINT item, UINT flags)
    {
        if (!(flags & MF_BYPOSITION))
            return AfxMenuItemOf(menu, item);
        QMenu* qtMenu = MenuOf(menu);
        if (qtMenu == nullptr || item >= static_cast<UINT>(qtMenu->actions().size()))
            return nullptr;
        return qtMenu->actions().at(static_cast<int>(item));
    }

    // An item was chosen. The toolkit says so inside the menu's own mouse or
    // key handler, with the menu just hidden; a command run there, and any
    // dialog it opens, would still sit inside that handler. A tracked menu's
    // command is sent once the tracking is over; any other menu's (the menu
    // bar's) is posted to its owner.
    static void Choose(CMenu* root, UINT id)
    {
        if (root->tracking) {
            root->chosen = id;
            return;
        }
        if (CWnd* window = root->owner)
            window->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    CMenu* owner;
};

void CActionCmdUI::Enable(BOOL on)
{
    CCmdUI::Enable(on);
    action->setEnabled(on != 0);
}

// An item shows a check mark only while it is checked: the toolkit draws an
// empty box beside every checkable item, which a Windows menu never does.
void AfxSetItemChecked(QAction* item, bool checked)
{
    item->setCheckable(checked);
    item->setChecked(checked);
}

void CActionCmdUI::SetCheck(int check)
{
    AfxSetItemChecked(action, check != 0);
}

void CActionCmdUI::SetText(const char* text)
{
    action->setText(QString::fromUtf8(text ? text : ""));
}

namespace {

// Holds a menu that is no longer shown until the event loop that was
// running when it was let go is next served (deleteLater): its items, and
// the menu they call back, outlive a command that one of them runs.
class TMenuKeeper : public QObject {
public:
    explicit TMenuKeeper(std::unique_ptr<CMenu> menu) : menu(std::move(menu)) {}

private:
    std::unique_ptr<CMenu> menu;
};

}  // namespace

void AfxDeleteMenuLater(std::unique_ptr<CMenu> menu)
{
    if (!menu)
        return;
    // Its items send nothing any more.
    menu->SetOwner(nullptr);
    (new TMenuKeeper(std::move(menu)))->deleteLater();
}

QMenu* AfxQMenuOf(const CMenu* menu)
{
    return TMenuBridge::MenuOf(menu);
}

QAction* AfxMenuItemOf(const CMenu* menu, UINT id)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(menu);
    if (qtMenu == nullptr)
        return nullptr;
    for (QAction* item : qtMenu->findChildren<QAction*>())
        if (AfxItemID(item) == id && item->menu() == nullptr)
            return item;
    return nullptr;
}

void AfxUpdateMenuItems(QMenu* popup, CCmdTarget* route)
{
    for (QAction* item : popup->actions()) {
        UINT id = AfxItemID(item);
        if (id == 0 || item->isSeparator() || item->menu() != nullptr)
            continue;
        CActionCmdUI ui(item, id);
        ui.DoUpdate(route, TRUE);
    }
}

UINT AfxItemID(const QAction* item)
{
    QVariant value = item ? item->property(kCommandProperty) : QVariant();
    return value.isValid() ? value.toUInt() : 0;
}

void AfxSetItemID(QAction* item, UINT id)
{
    item->setProperty(kCommandProperty, id);
}

CMenu::~CMenu()
{
    DestroyMenu();
    TMenuBridge::Release(this);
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

BOOL CMenu::LoadMenu(UINT id, HINSTANCE module)
{
    const TResMenu* resource = platform::FindMenu(module, id);
    if (resource == nullptr || bridge != nullptr)
        return FALSE;
    auto* qtMenu = new QMenu;
    TMenuBridge::Bind(this, qtMenu, true);
    TMenuBridge::Fill(this, qtMenu, resource->items);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (bridge != nullptr)
        return FALSE;
    TMenuBridge::Bind(this, new QMenu, true);
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (qtMenu == nullptr)
        return FALSE;
    TMenuBridge::AddItem(this, qtMenu, flags, id, text);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT id, const char* text)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (qtMenu == nullptr)
        return FALSE;
    QAction* before = TMenuBridge::ItemAt(this, position, flags);
    TMenuBridge::AddItem(this, qtMenu, flags & ~MF_BYPOSITION, id, text, before);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    QAction* item = TMenuBridge::ItemAt(this, position, flags);
    if (item == nullptr)
        return FALSE;
    delete item;
    return TRUE;
}

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const
{
    QAction* action = TMenuBridge::ItemAt(this, item, flags);
    text = action != nullptr ? action->text().toStdString() : std::string();
    return static_cast<int>(text.size());
}

BOOL CMenu::DestroyMenu()
{
    subMenus.clear();
    if (!owned)
        return FALSE;
    return TMenuBridge::Release(this);
}

int CMenu::GetMenuItemCount() const
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    return qtMenu ? static_cast<int>(qtMenu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (!qtMenu || position < 0 || position >= qtMenu->actions().size())
        return 0xFFFFFFFF;
    QAction* item = qtMenu->actions().at(position);
    return item->menu() != nullptr ? 0xFFFFFFFF : AfxItemID(item);
}

CMenu* CMenu::AppendPopupMenu(const char* text)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (qtMenu == nullptr)
        return nullptr;
    QMenu* popup = qtMenu->addMenu(QString::fromUtf8(text ? text : ""));
    auto sub = std::make_unique<CMenu>();
    TMenuBridge::Bind(sub.get(), popup, false);
    sub->root = Root();
    subMenus.push_back(std::move(sub));
    return subMenus.back().get();
}

CMenu* CMenu::GetSubMenu(int position)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (!qtMenu || position < 0 || position >= qtMenu->actions().size())
        return nullptr;
    QMenu* popup = qtMenu->actions().at(position)->menu();
    if (popup == nullptr)
        return nullptr;
    for (const auto& sub : subMenus)
        if (AfxQMenuOf(sub.get()) == popup)
            return sub.get();
    auto sub = std::make_unique<CMenu>();
    TMenuBridge::Bind(sub.get(), popup, false);
    sub->root = Root();
    subMenus.push_back(std::move(sub));
    return subMenus.back().get();
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    QAction* action = TMenuBridge::ItemAt(this, item, flags);
    if (action == nullptr)
        return 0xFFFFFFFF;
    UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    QAction* action = TMenuBridge::ItemAt(this, item, flags);
    if (action == nullptr)
        return 0xFFFFFFFF;
    UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    AfxSetItemChecked(action, (flags & MF_CHECKED) != 0);
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* window)
{
    QMenu* qtMenu = TMenuBridge::MenuOf(this);
    if (!qtMenu || window == nullptr)
        return FALSE;
    SetOwner(window);
    AfxCancelMouseModes();
    AfxUpdateMenuItems(qtMenu, window);
    // The chosen command reaches the owner after the menu has closed and let
    // the mouse go, and before this returns, so that the caller sees its
    // effect; by handle, since the menu's loop serves other requests that
    // may destroy the owner.
    HWND handle = window->GetSafeHwnd();
    CMenu* root = Root();
    bool outer = std::exchange(root->tracking, true);
    root->chosen = 0;
    qtMenu->exec(QPoint(x, y));
    root->tracking = outer;
    UINT id = std::exchange(root->chosen, 0);
    if (id != 0)
        if (CWnd* owner = CWnd::FromHandle(handle))
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return TRUE;
}
