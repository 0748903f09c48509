#include "ui/frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "ui/controlbars.h"
#include "ui/winapp.h"

namespace {

// Hands the key presses of one frame's window to its accelerators before the
// focus widget sees them.
class TAcceleratorFilter : public QObject {
public:
    explicit TAcceleratorFilter(CFrameWnd* frame) : frame(frame) {}
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        if (frame->GetWidget() == nullptr || widget->window() != frame->GetWidget())
            return false;
        return frame->TranslateAccelerator(static_cast<QKeyEvent*>(event));
    }

private:
    CFrameWnd* frame;
};

constexpr const char* kWindowListProperty = "zrvnWindowList";

}  // namespace

UINT VirtualKeyOf(const QKeyEvent* event)
{
    int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);  // Qt's codes are the characters, as the virtual keys are
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Asterisk:
        return (event->modifiers() & Qt::KeypadModifier) ? VK_MULTIPLY : 0;
    case Qt::Key_Plus:
        return (event->modifiers() & Qt::KeypadModifier) ? VK_ADD : 0;
    case Qt::Key_Minus:
        return (event->modifiers() & Qt::KeypadModifier) ? VK_SUBTRACT : 0;
    default:
        return 0;
    }
}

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

CFrameWnd::~CFrameWnd()
{
    if (keyFilter && qApp)
        qApp->removeEventFilter(keyFilter.get());
}

void CFrameWnd::CreateFrame(QMainWindow* window, const char* title, CWnd* parent)
{
    Attach(window, parent);
    SetWindowText(title);
    keyFilter = std::make_unique<TAcceleratorFilter>(this);
    qApp->installEventFilter(keyFilter.get());
}

BOOL CFrameWnd::Create(const char* title, CWnd* parent)
{
    if (GetWidget() != nullptr)
        return FALSE;
    CreateFrame(new QMainWindow(parent ? parent->GetWidget() : nullptr), title, parent);
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

QMainWindow* CFrameWnd::GetMainWindow() const
{
    return qobject_cast<QMainWindow*>(GetWidget());
}

BOOL CFrameWnd::LoadMenu(UINT id, HINSTANCE module)
{
    QMainWindow* window = GetMainWindow();
    auto loaded = std::make_unique<CMenu>();
    if (window == nullptr || !loaded->LoadMenu(id, module))
        return FALSE;
    loaded->SetOwner(this);
    QMenuBar* bar = window->menuBar();
    bar->clear();
    for (QAction* popup : loaded->GetQMenu()->actions())
        bar->addAction(popup);
    menu = std::move(loaded);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id, HINSTANCE module)
{
    accelerators = platform::FindAccelerators(module, id);
    return accelerators != nullptr;
}

CWnd* CFrameWnd::FocusTarget() const
{
    CWnd* focus = CWnd::FromWidget(QApplication::focusWidget());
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

void CFrameWnd::OnInitMenuPopup(QMenu* popup)
{
    if (m_bAutoMenuEnable)
        CMenu::UpdateItems(popup, this);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : controlBars)
        bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

BOOL CFrameWnd::TranslateAccelerator(const QKeyEvent* event)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    bool ctrl = modifiers & Qt::ControlModifier;
    bool shift = modifiers & Qt::ShiftModifier;
    bool alt = modifiers & Qt::AltModifier;
    QString text = event->text();
    char character = text.size() == 1 && text.at(0).unicode() < 0x80 ? static_cast<char>(text.at(0).unicode()) : 0;
    UINT virtualKey = VirtualKeyOf(event);
    UINT command = 0;
    if (CMDIChildWnd* child = MDIGetActive())
        command = FindAccelerator(child->GetAccelTable(), virtualKey, character, ctrl, shift, alt);
    if (command == 0)
        command = FindAccelerator(accelerators, virtualKey, character, ctrl, shift, alt);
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
    if (GetWidget() != nullptr)
        return FALSE;
    auto* window = new QMainWindow(parent ? parent->GetWidget() : nullptr);
    window->setCentralWidget(new QMdiArea(window));
    CreateFrame(window, title, parent);
    return TRUE;
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const
{
    QMainWindow* window = GetMainWindow();
    return window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const
{
    std::vector<CMDIChildWnd*> children;
    if (QMdiArea* area = GetMdiArea())
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)))
                children.push_back(child);
    return children;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    QMdiArea* area = GetMdiArea();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    if (QMdiArea* area = GetMdiArea(); area && child && child->GetSubWindow())
        area->setActiveSubWindow(child->GetSubWindow());
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::VisibleChildren(bool minimised) const
{
    std::vector<CMDIChildWnd*> children;
    for (CMDIChildWnd* child : GetChildren())
        if (QMdiSubWindow* sub = child->GetSubWindow(); sub->isVisible() && sub->isMinimized() == minimised)
            children.push_back(child);
    return children;
}

void CMDIFrameWnd::MDICascade()
{
    if (QMdiArea* area = GetMdiArea())
        area->cascadeSubWindows();
}

// Tall: one column per child, each the full height of the client area; wide:
// one row per child, each the full width. The last one takes what the
// division leaves.
void CMDIFrameWnd::Tile(bool tall)
{
    QMdiArea* area = GetMdiArea();
    std::vector<CMDIChildWnd*> children = VisibleChildren(false);
    if (area == nullptr || children.empty())
        return;
    QRect client = area->viewport()->rect();
    int n = static_cast<int>(children.size());
    int whole = tall ? client.width() : client.height();
    int step = whole / n;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = children[static_cast<std::size_t>(i)]->GetSubWindow();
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
    QMdiArea* area = GetMdiArea();
    if (area == nullptr)
        return;
    QRect client = area->viewport()->rect();
    int x = client.left();
    for (CMDIChildWnd* child : VisibleChildren(true)) {
        QMdiSubWindow* sub = child->GetSubWindow();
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
    if (index < children.size())
        MDIActivate(children[index]);
}

void CMDIFrameWnd::OnUpdateWindowActivate(CCmdUI* ui)
{
    ui->Enable(ui->m_nID - AFX_IDM_FIRST_MDICHILD < GetChildren().size());
}

void CMDIFrameWnd::OnInitMenuPopup(QMenu* popup)
{
    bool windowMenu = false;
    for (QAction* item : popup->actions())
        windowMenu = windowMenu || CMenu::ItemID(item) == ID_WINDOW_CASCADE;
    if (windowMenu)
        UpdateWindowList(popup);
    CFrameWnd::OnInitMenuPopup(popup);
}

// The window list: a separator, then "&1 title" ... for the first children,
// with ids from AFX_IDM_FIRST_MDICHILD; the active child is checked.
void CMDIFrameWnd::UpdateWindowList(QMenu* popup)
{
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
        std::string text = "&" + std::to_string(i + 1) + " " + children[i]->GetWindowText();
        QAction* item = popup->addAction(QString::fromStdString(text));
        item->setProperty(kWindowListProperty, true);
        CMenu::SetItemID(item, id);
        item->setCheckable(true);
        item->setChecked(children[i] == active);
        QObject::connect(item, &QAction::triggered, item, [this, id]() { OnCommand(MAKEWPARAM(id, 0), 0); });
    }
}

// CMDIChildWnd

BOOL CMDIChildWnd::Create(const char* title, CMDIFrameWnd* parent, QWidget* content)
{
    QMdiArea* area = parent ? parent->GetMdiArea() : nullptr;
    if (GetWidget() != nullptr || area == nullptr)
        return FALSE;
    frame = parent;
    QMdiSubWindow* sub = area->addSubWindow(content ? content : new QWidget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    Attach(sub, parent);
    SetWindowText(title);
    sub->show();
    return TRUE;
}

QMdiSubWindow* CMDIChildWnd::GetSubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(GetWidget());
}

QWidget* CMDIChildWnd::GetContent() const
{
    QMdiSubWindow* sub = GetSubWindow();
    return sub ? sub->widget() : nullptr;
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
