#include "ui/frame.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include "ui/controlbars.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/modalloop.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

// Hands the key presses of one frame's window to its accelerators before the
// focus widget sees them. A child of the frame's window, it goes with it.
//
// A key of the tables is the program's before it is one of the toolkit's
// shortcuts (the Close of an MDI window's system menu has Ctrl+F4 and
// Ctrl+W): its shortcut override is accepted, so that it comes as a key
// press, as an accelerator comes before everything on Windows.
class TAcceleratorFilter : public QObject {
public:
    TAcceleratorFilter(QWidget* window, CFrameWnd* frame) : QObject(window), frame(frame)
    {
        AfxInstallAppEventFilter(this);
    }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if ((!shortcut && event->type() != QEvent::KeyPress) || !receiver->isWidgetType())
            return false;
        // The frame lets go of its window before the window goes.
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget->window() != parent() || AfxWndOfWidget(widget->window()) != frame)
            return false;
        // While a modal window runs, the frame is disabled under it, as a
        // Windows dialog disables its owner's top-level window: keys that
        // reach the frame before the window manager has moved the focus to
        // the modal window run none of its accelerators.
        if (!widget->isEnabled() || AfxModalWindowRunning())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers();
        QString text = key->text();
        char character = text.size() == 1 && text.at(0).unicode() < 0x80 ? static_cast<char>(text.at(0).unicode()) : 0;
        const UINT virtualKey = VirtualKeyOf(key);
        const bool ctrl = modifiers & Qt::ControlModifier;
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool alt = modifiers & Qt::AltModifier;
        if (!shortcut)
            return frame->TranslateAccelerator(virtualKey, character, ctrl, shift, alt);
        if (frame->AcceleratorCommand(virtualKey, character, ctrl, shift, alt) == 0)
            return false;
        key->accept();
        return true;
    }

private:
    CFrameWnd* frame;
};

constexpr const char* kWindowListProperty = "zrvnWindowList";

// Sends WM_MDIACTIVATE when the area's current child changes: first to the
// child that was current, then to the new one. The area also reports a
// change when the program's window loses or gets the activation; the current
// child stays the same then, and nothing is sent. The last child is kept by
// handle: it may be gone by the time the next one becomes current.
void TellActivation(QMdiArea* area)
{
    auto last = std::make_shared<HWND>(nullptr);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [area, last](QMdiSubWindow*) {
        QMdiSubWindow* sub = area->currentSubWindow();
        auto* child = sub != nullptr ? dynamic_cast<CMDIChildWnd*>(AfxWndOfWidget(sub)) : nullptr;
        // A child being destroyed has let go of its window already; the area
        // names the next one in a moment.
        if (sub != nullptr && (child == nullptr || AfxSubWindowOf(child) != sub))
            return;
        HWND current = child != nullptr ? child->m_hWnd : nullptr;
        HWND previous = *last;
        if (current == previous)
            return;
        *last = current;
        const auto from = reinterpret_cast<WPARAM>(previous);
        const auto to = reinterpret_cast<LPARAM>(current);
        if (previous != nullptr && platform::IsWindow(previous))
            platform::SendMessage(previous, WM_MDIACTIVATE, from, to);
        if (current != nullptr)
            platform::SendMessage(current, WM_MDIACTIVATE, from, to);
    });
}

// A child activated while its frame is disabled under a modal window (the
// progress dialog of a run that opens windows) becomes the active one when
// the frame is enabled again: Windows activates the MDI child of a disabled
// frame at once, the toolkit refuses a disabled child. The area's own
// notice of being enabled comes after its children's.
class TDeferredActivation : public QObject {
public:
    explicit TDeferredActivation(QMdiArea* area) : QObject(area), area(area) { area->installEventFilter(this); }
    void Activate(QMdiSubWindow* sub)
    {
        pending = sub->isEnabled() ? nullptr : sub;
        if (pending.isNull())
            area->setActiveSubWindow(sub);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Queued: the modal window that ends gives the activation back to
        // the frame right after enabling it, and the child is activated
        // once the frame is the active window again.
        if (event->type() == QEvent::EnabledChange && area->isEnabled() && !pending.isNull())
            QMetaObject::invokeMethod(
                area,
                [area = area, sub = std::exchange(pending, nullptr)] {
                    if (!sub.isNull() && area->isEnabled())
                        area->setActiveSubWindow(sub);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QMdiArea* area;
    QPointer<QMdiSubWindow> pending;
};

// A frame of its own that no one placed opens as a Windows program's default
// placement does: three quarters of the work area of its screen, the first
// one centred, each next one of the process a title bar's height lower and
// further right, from the first place again once it would leave the area.
void GiveDefaultPlacement(QMainWindow* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    static int framesPlaced = 0;
    const QRect area = screen->availableGeometry();
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    const int step = std::max(1, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    const int fitting = std::max(1, std::min(area.width() - size.width(), area.height() - size.height()) / 2 / step);
    const int offset = (framesPlaced++ % fitting) * step;
    const QPoint centred(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    window->resize(size);
    window->move(centred + QPoint(offset, offset));
}

}  // namespace

UINT FindAccelerator(const TResAccelTable* table, UINT virtualKey, char character, bool ctrl, bool shift, bool alt)
{
    if (table == nullptr)
        return 0;
    for (std::uint32_t i = 0; i < table->count; ++i) {
        const TResAccel& entry = table->entries[i];
        if (entry.flags & FVIRTKEY) {
            if (virtualKey != 0 && entry.key == virtualKey && ctrl == bool(entry.flags & FCONTROL) &&
                shift == bool(entry.flags & FSHIFT) && alt == bool(entry.flags & FALT))
                return entry.command;
        } else if (character != 0 && entry.key == static_cast<unsigned char>(character) && !ctrl && !alt) {
            return entry.command;
        }
    }
    return 0;
}

// CFrameWnd

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::CreateFrame(const char* title, CWnd* parent, bool mdi)
{
    if (AfxWidgetOf(this) != nullptr)
        return FALSE;
    auto* window = new QMainWindow(AfxWidgetOf(parent));
    if (mdi) {
        auto* area = new QMdiArea(window);
        window->setCentralWidget(area);
        TellActivation(area);
        new TDeferredActivation(area);
    }
    AfxAttachWidget(this, window, parent);
    if (parent == nullptr)
        GiveDefaultPlacement(window);
    SetWindowText(title);
    new TAcceleratorFilter(window, this);
    if (parent == nullptr)
        AfxHookApplicationMessages(this, window);
    return TRUE;
}

BOOL CFrameWnd::Create(const char* title, CWnd* parent)
{
    return CreateFrame(title, parent, false);
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

QMainWindow* AfxMainWindowOf(const CFrameWnd* frame)
{
    return qobject_cast<QMainWindow*>(AfxWidgetOf(frame));
}

BOOL CFrameWnd::LoadMenu(UINT id, HINSTANCE module)
{
    QMainWindow* window = AfxMainWindowOf(this);
    auto loaded = std::make_unique<CMenu>();
    if (window == nullptr || !loaded->LoadMenu(id, module))
        return FALSE;
    loaded->SetOwner(this);
    QMenuBar* bar = window->menuBar();
    bar->clear();
    for (QAction* popup : AfxQMenuOf(loaded.get())->actions())
        bar->addAction(popup);
    // The old bar's items go later: this may be a command of one of them.
    AfxDeleteMenuLater(std::exchange(menu, std::move(loaded)));
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id, HINSTANCE module)
{
    accelerators = platform::FindAccelerators(module, id);
    return accelerators != nullptr;
}

CWnd* CFrameWnd::FocusTarget() const
{
    CWnd* focus = AfxWndOfWidget(QApplication::focusWidget());
    if (focus == nullptr || focus == this || focus == MDIGetActive())
        return nullptr;
    // Only a window of this frame, and not a frame itself (a child frame
    // other than the active one has no say).
    for (CWnd* up = focus; up != nullptr; up = up->GetParent())
        if (up == this)
            return dynamic_cast<CFrameWnd*>(focus) ? nullptr : focus;
    return nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    if (CWnd* focus = FocusTarget())
        if (focus->OnCmdMsg(id, code, extra))
            return TRUE;
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(id, code, extra))
            return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, extra);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL)
{
    if (m_bAutoMenuEnable)
        AfxUpdateMenuItems(AfxQMenuOf(popup), this);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : controlBars)
        bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

UINT CFrameWnd::AcceleratorCommand(UINT virtualKey, char character, bool ctrl, bool shift, bool alt) const
{
    UINT command = 0;
    if (CMDIChildWnd* child = MDIGetActive())
        command = FindAccelerator(child->GetAccelTable(), virtualKey, character, ctrl, shift, alt);
    if (command == 0)
        command = FindAccelerator(accelerators, virtualKey, character, ctrl, shift, alt);
    return command;
}

BOOL CFrameWnd::TranslateAccelerator(UINT virtualKey, char character, bool ctrl, bool shift, bool alt)
{
    const UINT command = AcceleratorCommand(virtualKey, character, ctrl, shift, alt);
    if (command == 0)
        return FALSE;
    OnCommand(MAKEWPARAM(command, 1), 0);
    return TRUE;
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    controlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(controlBars, bar);
}

// CMDIFrameWnd

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileTall)
ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileWide)
ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateWindowCommand)
ON_COMMAND_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + AFX_MDICHILD_LIST_MAX - 1, OnWindowActivate)
ON_UPDATE_COMMAND_UI_RANGE(
    AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + AFX_MDICHILD_LIST_MAX - 1, OnUpdateWindowActivate)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::Create(const char* title, CWnd* parent)
{
    return CreateFrame(title, parent, true);
}

QMdiArea* AfxMdiAreaOf(const CMDIFrameWnd* frame)
{
    QMainWindow* window = AfxMainWindowOf(frame);
    return window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    if (QMdiArea* area = AfxMdiAreaOf(this))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<CMDIChildWnd*>(AfxWndOfWidget(sub)))
                children.push_back(child);
    return children;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    QMdiArea* area = AfxMdiAreaOf(this);
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? dynamic_cast<CMDIChildWnd*>(AfxWndOfWidget(sub)) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    QMdiArea* area = AfxMdiAreaOf(this);
    if (area == nullptr || child == nullptr || AfxSubWindowOf(child) == nullptr)
        return;
    for (QObject* each : area->children())
        if (auto* activation = dynamic_cast<TDeferredActivation*>(each)) {
            activation->Activate(AfxSubWindowOf(child));
            return;
        }
    area->setActiveSubWindow(AfxSubWindowOf(child));
}

void CMDIFrameWnd::MDINext()
{
    const std::vector<CMDIChildWnd*> children = GetChildren();
    const auto active = std::find(children.begin(), children.end(), MDIGetActive());
    const size_t from = active == children.end() ? 0 : static_cast<size_t>(active - children.begin()) + 1;
    for (size_t step = 0; step < children.size(); ++step) {
        CMDIChildWnd* child = children[(from + step) % children.size()];
        if (child != MDIGetActive() && AfxSubWindowOf(child)->isVisible()) {
            MDIActivate(child);
            return;
        }
    }
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::VisibleChildren(bool minimised) const
{
    std::vector<CMDIChildWnd*> children;
    for (CMDIChildWnd* child : GetChildren())
        if (QMdiSubWindow* sub = AfxSubWindowOf(child); sub->isVisible() && sub->isMinimized() == minimised)
            children.push_back(child);
    return children;
}

// From the client area's corner, each child a title bar further down and
// right than the one before, all of one size: the client area less one
// offset more than the last child's (a third of it at least), so that each
// shows its contents, not its least size, and a single child is still
// smaller than the area. The active child stays on top.
void CMDIFrameWnd::MDICascade()
{
    QMdiArea* area = AfxMdiAreaOf(this);
    std::vector<CMDIChildWnd*> children = VisibleChildren(false);
    if (area == nullptr || children.empty())
        return;
    const QRect client = area->viewport()->rect();
    QStyle* style = area->style();
    const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area) +
                     style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, area);
    const int offsets = step * static_cast<int>(children.size());
    const QSize size(std::max(client.width() - offsets, client.width() / 3),
        std::max(client.height() - offsets, client.height() / 3));
    QMdiSubWindow* active = area->activeSubWindow();
    for (std::size_t i = 0; i < children.size(); ++i) {
        QMdiSubWindow* sub = AfxSubWindowOf(children[i]);
        sub->showNormal();
        const int offset = step * static_cast<int>(i);
        sub->setGeometry(client.left() + offset, client.top() + offset, size.width(), size.height());
        sub->raise();
    }
    if (active != nullptr && active->isVisible())
        active->raise();
}

// Tall: one column per child, each the full height of the client area; wide:
// one row per child, each the full width. The last one takes what the
// division leaves.
void CMDIFrameWnd::Tile(bool tall)
{
    QMdiArea* area = AfxMdiAreaOf(this);
    std::vector<CMDIChildWnd*> children = VisibleChildren(false);
    if (area == nullptr || children.empty())
        return;
    QRect client = area->viewport()->rect();
    int n = static_cast<int>(children.size());
    int whole = tall ? client.width() : client.height();
    int step = whole / n;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = AfxSubWindowOf(children[static_cast<std::size_t>(i)]);
        sub->showNormal();
        int extent = i == n - 1 ? whole - step * i : step;
        if (tall)
            sub->setGeometry(client.left() + step * i, client.top(), extent, client.height());
        else
            sub->setGeometry(client.left(), client.top() + step * i, client.width(), extent);
    }
}

void CMDIFrameWnd::MDITileTall()
{
    Tile(true);
}

void CMDIFrameWnd::MDITileWide()
{
    Tile(false);
}

// The minimised children in a row along the bottom, from the left.
void CMDIFrameWnd::MDIIconArrange()
{
    QMdiArea* area = AfxMdiAreaOf(this);
    if (area == nullptr)
        return;
    QRect client = area->viewport()->rect();
    int x = client.left();
    for (CMDIChildWnd* child : VisibleChildren(true)) {
        QMdiSubWindow* sub = AfxSubWindowOf(child);
        QSize size = sub->size();
        sub->move(x, client.bottom() + 1 - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::OnWindowCascade()
{
    MDICascade();
}

void CMDIFrameWnd::OnWindowTileTall()
{
    MDITileTall();
}

void CMDIFrameWnd::OnWindowTileWide()
{
    MDITileWide();
}

void CMDIFrameWnd::OnWindowArrange()
{
    MDIIconArrange();
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* ui)
{
    ui->Enable(!GetChildren().empty());
}

void CMDIFrameWnd::OnWindowActivate(UINT id)
{
    std::vector<CMDIChildWnd*> children = GetChildren();
    std::size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index >= children.size())
        return;
    // A child the program hid (closed while its project stays open) is
    // listed: choosing it shows it again.
    if (!children[index]->IsWindowVisible())
        children[index]->ShowWindow(SW_SHOW);
    MDIActivate(children[index]);
}

void CMDIFrameWnd::OnUpdateWindowActivate(CCmdUI* ui)
{
    ui->Enable(ui->m_nID - AFX_IDM_FIRST_MDICHILD < GetChildren().size());
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    bool windowMenu = false;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        windowMenu = windowMenu || popup->GetMenuItemID(i) == ID_WINDOW_CASCADE;
    if (windowMenu)
        UpdateWindowList(popup);
    CFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

// The window list: a separator, then "&1 title" ... for the first children,
// with ids from AFX_IDM_FIRST_MDICHILD; the active child is checked.
void CMDIFrameWnd::UpdateWindowList(CMenu* menu)
{
    QMenu* popup = AfxQMenuOf(menu);
    for (QAction* item : popup->actions())
        if (item->property(kWindowListProperty).isValid())
            delete item;
    std::vector<CMDIChildWnd*> children = GetChildren();
    if (children.empty() || GetMenu() == nullptr)
        return;
    popup->addSeparator()->setProperty(kWindowListProperty, true);
    CMDIChildWnd* active = MDIGetActive();
    for (std::size_t i = 0; i < children.size() && i < AFX_MDICHILD_LIST_MAX; ++i) {
        UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
        // A title's own '&' shows as itself, not as the next letter's mnemonic.
        std::string title = children[i]->GetWindowText();
        for (std::size_t at = title.find('&'); at != std::string::npos; at = title.find('&', at + 2))
            title.insert(at, 1, '&');
        std::string text = "&" + std::to_string(i + 1) + " " + title;
        QAction* item = popup->addAction(QString::fromStdString(text));
        item->setProperty(kWindowListProperty, true);
        AfxSetItemID(item, id);
        AfxSetItemChecked(item, children[i] == active);
        // Posted, as every menu's command is (menu.cpp): not inside the menu's
        // own handler.
        QObject::connect(
            item, &QAction::triggered, item, [this, id]() { PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
}

// CMDIChildWnd

namespace {

// The close box of a child whose map takes WM_CLOSE posts the message
// instead of closing, so that its handler decides, and never inside the
// toolkit's close event. A child without the entry closes and goes.
class TChildCloseFilter : public QObject {
public:
    TChildCloseFilter(QMdiSubWindow* sub, HWND child) : QObject(sub), child(child) { sub->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        CWnd* window = event->type() == QEvent::Close ? CWnd::FromHandle(child) : nullptr;
        if (window == nullptr || !window->HandlesMessage(WM_CLOSE))
            return false;
        event->ignore();
        window->PostMessage(WM_CLOSE);
        return true;
    }

private:
    HWND child;
};

}  // namespace

// The default size of a child made without a placement of its own: three
// quarters of the frame's client area, as the platform gives a child made
// with default coordinates, not the toolkit's smallest size for its
// contents. A child made before the frame is laid out (a program opening its
// windows at start-up) gets it when the client area first has a size,
// unless something (a stored placement, a tiling) has sized it meanwhile.
class TDefaultChildSize : public QObject {
public:
    static void Give(QMdiArea* area, QMdiSubWindow* sub)
    {
        if (Apply(area->viewport()->size(), sub))
            return;
        // Found by its name: the class has no meta-object of its own.
        QObject* found = area->viewport()->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        auto* waiting =
            found != nullptr ? static_cast<TDefaultChildSize*>(found) : new TDefaultChildSize(area->viewport());
        waiting->children.push_back({sub, sub->size()});
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        const QSize client = static_cast<QResizeEvent*>(event)->size();
        if (client.width() < kMinimum || client.height() < kMinimum)
            return false;
        for (const auto& [sub, made] : children)
            if (sub != nullptr && sub->size() == made)
                Apply(client, sub);
        children.clear();
        // Gone by name at once, so that a child made from now on finds none.
        setObjectName(QString());
        deleteLater();
        return false;
    }

private:
    // A client area smaller than this is one not laid out yet.
    static constexpr int kMinimum = 100;

    static constexpr const char* kName = "zrvnDefaultChildSize";

    explicit TDefaultChildSize(QWidget* viewport) : QObject(viewport)
    {
        setObjectName(kName);
        viewport->installEventFilter(this);
    }

    // The size, and a place cascaded after the children made before it (by
    // the height of a title bar each, from the corner again once a child
    // would no longer fit).
    static bool Apply(const QSize& client, QMdiSubWindow* sub)
    {
        if (client.width() < kMinimum || client.height() < kMinimum)
            return false;
        const QSize size(client.width() * 3 / 4, client.height() * 3 / 4);
        sub->resize(size);
        QMdiArea* area = sub->mdiArea();
        if (area == nullptr)
            return true;
        const int step = std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
        const int fitting =
            std::max(1, std::min(client.width() - size.width(), client.height() - size.height()) / step + 1);
        const int before = static_cast<int>(area->subWindowList(QMdiArea::CreationOrder).indexOf(sub));
        const int offset = (std::max(0, before) % fitting) * step;
        sub->move(offset, offset);
        return true;
    }

    std::vector<std::pair<QPointer<QMdiSubWindow>, QSize>> children;
};

// Makes MDI children around a widget of the toolkit.
class TFrameBridge {
public:
    // The Close of a child's system menu closes it with the desktop's close
    // keys, Ctrl+W among them on this one: an MDI child closes with Ctrl+F4
    // only, as on Windows, and Ctrl+W stays a key of the program's.
    static void KeepCloseKeyOnly(QMdiSubWindow* sub)
    {
        QMenu* menu = sub->systemMenu();
        if (menu == nullptr)
            return;
        for (QAction* item : menu->actions())
            if (!item->shortcuts().isEmpty())
                item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    }

    static BOOL CreateChild(CMDIChildWnd* child, const char* title, CMDIFrameWnd* parent, QWidget* content)
    {
        QMdiArea* area = AfxMdiAreaOf(parent);
        if (AfxWidgetOf(child) != nullptr || area == nullptr)
            return FALSE;
        child->frame = parent;
        QMdiSubWindow* sub = area->addSubWindow(content ? content : new QWidget);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        AfxAttachWidget(child, sub, parent);
        new TChildCloseFilter(sub, child->m_hWnd);
        KeepCloseKeyOnly(sub);
        child->SetWindowText(title);
        sub->show();
        TDefaultChildSize::Give(area, sub);
        return TRUE;
    }
};

BOOL AfxCreateMDIChild(CMDIChildWnd* child, const char* title, CMDIFrameWnd* frame, QWidget* content)
{
    return TFrameBridge::CreateChild(child, title, frame, content);
}

BOOL CMDIChildWnd::Create(const char* title, CMDIFrameWnd* parent, CWnd* content)
{
    QWidget* widget = AfxWidgetOf(content);
    if (content != nullptr && widget == nullptr)
        return FALSE;
    return TFrameBridge::CreateChild(this, title, parent, widget);
}

QMdiSubWindow* AfxSubWindowOf(const CMDIChildWnd* child)
{
    return qobject_cast<QMdiSubWindow*>(AfxWidgetOf(child));
}

void CMDIChildWnd::MDIActivate()
{
    if (frame != nullptr)
        frame->MDIActivate(this);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT id, int code, void* extra)
{
    return CWnd::OnCmdMsg(id, code, extra);
}
