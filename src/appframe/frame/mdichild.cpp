#include "appframe/frame/mdichild.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "appframe/frame/mdiframe.h"
#include "kernel/espoptions.h"
#include "kernel/fmtbuf.h"
#include "kernel/history.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/window.h"
#include "ui/msgbox.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/wndqt.h"

// Turns the Qt events of a child's window into the child's protocol: the
// close box posts WM_CLOSE, moves and sizes keep the normal position, a
// context-menu request opens the child's menu.
class TChildWindowFilter : public QObject {
public:
    TChildWindowFilter(QObject* parent, TZorvaneMDIChild* child) : QObject(parent), child(child) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            if (child->destroying)
                return false;
            event->ignore();
            child->PostMessage(WM_CLOSE);
            return true;
        case QEvent::Move:
        case QEvent::Resize:
            child->NoteGeometry();
            return false;
        case QEvent::ContextMenu: {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            CPoint point{menuEvent->globalPos().x(), menuEvent->globalPos().y()};
            if (menuEvent->reason() == QContextMenuEvent::Keyboard)
                point = CPoint{-1, -1};
            child->OnContextMenu(point);
            return true;
        }
        default:
            return false;
        }
    }

private:
    TZorvaneMDIChild* child;
};

BEGIN_MESSAGE_MAP(TZorvaneMDIChild, CMDIChildWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
ON_COMMAND(ID_VIEW_REFRESH, OnCmdCommonRefresh)
ON_COMMAND(ID_HELP_ACTIVE_WINDOW, OnCmdHelpActiveChild)
END_MESSAGE_MAP()

TZorvaneMDIChild::TZorvaneMDIChild(TZorvaneMDIFrame* frame) : frame(frame) {}

TZorvaneMDIChild::~TZorvaneMDIChild() = default;

TZorvaneApp* TZorvaneMDIChild::GetApp() const
{
    return frame ? frame->GetApp() : nullptr;
}

TSystem* TZorvaneMDIChild::GetSystem() const
{
    return frame ? frame->GetSystem() : nullptr;
}

int TZorvaneMDIChild::CreateChild()
{
    if (!AfxCreateMDIChild(this, title_.c_str(), frame, content_))
        return 0;
    content_ = nullptr;
    QMdiSubWindow* sub = AfxSubWindowOf(this);
    auto* filter = new TChildWindowFilter(sub, this);
    sub->installEventFilter(filter);
    if (QWidget* content = AfxClientWidgetOf(this))
        content->installEventFilter(filter);
    NoteGeometry();
    if (AfterCreate() <= 0) {
        Destroy();
        return 0;
    }
    return 1;
}

int TZorvaneMDIChild::AfterCreate()
{
    if (acceleratorId != 0)
        LoadAccelTable(acceleratorId);
    return TRUE;
}

void TZorvaneMDIChild::NoteGeometry()
{
    QMdiSubWindow* sub = AfxSubWindowOf(this);
    if (sub != nullptr && !sub->isMinimized() && !sub->isMaximized())
        normalRect = sub->geometry();
}

void TZorvaneMDIChild::Destroy()
{
    if (destroying)
        return;
    destroying = 1;
    BeforeDestroy();
    DestroyWindow();
}

void TZorvaneMDIChild::PostNcDestroy()
{
    if (!destroying) {
        destroying = 1;
        BeforeDestroy();
    }
    CMDIChildWnd::PostNcDestroy();
}

void TZorvaneMDIChild::Close()
{
    Destroy();
}

LRESULT TZorvaneMDIChild::OnClose(WPARAM, LPARAM)
{
    if (!CanClose())
        return 0;
    BeforeClose();
    Destroy();
    return 0;
}

int TZorvaneMDIChild::CanClose()
{
    if (!modified)
        return TRUE;
    ActivateFrame(-1);
    TSystem* system = GetSystem();
    String format =
        system ? system->UIStringOr(IDS_HAS_CHANGED_SAVE_CHANGES, "{%s}%0 has changed.  Save changes?") : String();
    if (format.Length() == 0)
        format = "{%s}%0 has changed.  Save changes?";
    TFmtBuf question;
    question.Printf(format.c_str(), GetWindowDescription().c_str());
    // The box is this window's, so that it goes with it when a command served
    // inside its loop closes the window; then nothing of it may be touched.
    const HWND self = m_hWnd;
    const int answer = AfxMessageBox(question.Str(), MB_YESNOCANCEL | MB_ICONQUESTION, this);
    if (!platform::IsWindow(self))
        return FALSE;
    switch (answer) {
    case IDYES:
        return Save();
    case IDNO:
        Dirty(0);
        return TRUE;
    default:
        return FALSE;
    }
}

void TZorvaneMDIChild::Dirty(int dirty)
{
    int now = dirty ? 1 : 0;
    if (now == modified)
        return;
    modified = now;
    RefreshTitle();
}

String TZorvaneMDIChild::GetRestoreName()
{
    return String();
}

int TZorvaneMDIChild::GetSelectionStatus(int& selected, int& total)
{
    selected = -1;
    total = -1;
    return 0;
}

int TZorvaneMDIChild::GetType()
{
    return 0;
}

String TZorvaneMDIChild::GetWindowDescription()
{
    std::string text = GetWindowText();
    if (text.size() > 2 && text.back() == '*')
        text.resize(text.size() - 2);
    return String(text.c_str());
}

int TZorvaneMDIChild::HelpOnWindow()
{
    TSystem* system = GetSystem();
    return system ? system->HelpDisplay(4, GetType(), system->GetHelpfile()) : 0;
}

int TZorvaneMDIChild::IsDirty()
{
    return modified;
}

int TZorvaneMDIChild::Match(const char* name)
{
    return name == nullptr || GetWindowText() == name;
}

void TZorvaneMDIChild::Refresh()
{
    if (QWidget* widget = AfxWidgetOf(this))
        widget->repaint();
}

void TZorvaneMDIChild::RefreshTitle()
{
    std::string text = GetWindowText();
    bool marked = text.size() > 2 && text.back() == '*';
    if (marked && !modified)
        text.resize(text.size() - 2);
    else if (!marked && modified)
        text += " *";
    else
        return;
    SetWindowText(text.c_str());
}

int TZorvaneMDIChild::Save()
{
    return TRUE;
}

int TZorvaneMDIChild::SaveAs()
{
    return TRUE;
}

void TZorvaneMDIChild::ActivateFrame(int show)
{
    QMdiSubWindow* sub = AfxSubWindowOf(this);
    if (sub == nullptr)
        return;
    if (show == -1 && sub->isMinimized())
        show = SW_RESTORE;
    if (show != -1)
        ShowWindow(show);
    MDIActivate();
}

void TZorvaneMDIChild::GetAppWindowInfo(TAppWindowInfo* info) const
{
    QMdiSubWindow* sub = AfxSubWindowOf(this);
    if (info == nullptr || sub == nullptr)
        return;
    info->showState = sub->isMinimized() ? SW_SHOWMINIMIZED : sub->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    info->x = normalRect.x();
    info->y = normalRect.y();
    info->width = normalRect.width();
    info->height = normalRect.height();
}

void TZorvaneMDIChild::SetAppWindowInfo(TAppWindowInfo* info)
{
    QMdiSubWindow* sub = AfxSubWindowOf(this);
    if (sub == nullptr)
        return;
    if (info == nullptr) {
        ShowWindow(SW_SHOWNORMAL);
        return;
    }
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    sub->setGeometry(info->x, info->y, info->width, info->height);
    NoteGeometry();
    if (info->showState != -1)
        ShowWindow(info->showState);
}

void TZorvaneMDIChild::OnCmdCommonRefresh()
{
    TESPOptions* options = GetSystem() ? GetSystem()->GetESPOptions(0) : nullptr;
    if (options)
        options->BeginBatch();
    Refresh();
    if (options)
        options->EndBatch();
}

void TZorvaneMDIChild::OnCmdHelpActiveChild()
{
    HelpOnWindow();
}

void TZorvaneMDIChild::OnContextMenu(CPoint point)
{
    ContextMenu(this, point);
}

void TZorvaneMDIChild::ContextMenu(CWnd*, CPoint point)
{
    if (contextMenuId == 0)
        return;
    if (frame != nullptr)
        ActivateFrame(-1);
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(contextMenuId)))
        return;
    int selected = 0;
    int total = 0;
    int reports = GetSelectionStatus(selected, total);
    CMenu* popup = reports && selected == 0 ? menu.GetSubMenu(1) : nullptr;
    if (popup == nullptr)
        popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    if (point.x < 0 && point.y < 0) {
        QWidget* content = AfxClientWidgetOf(this) ? AfxClientWidgetOf(this) : AfxWidgetOf(this);
        QPoint screen = content->mapToGlobal(QPoint(3, 3));
        point = CPoint{screen.x(), screen.y()};
    }
    popup->TrackPopupMenu(0, point.x, point.y, this);
}

// TZorvaneMDIChildIter

namespace {

// The children of the frame's MDI client from the top of the z-order down.
std::vector<QMdiSubWindow*> ZOrder(const TZorvaneMDIFrame* frame)
{
    std::vector<QMdiSubWindow*> order;
    if (QMdiArea* area = frame ? AfxMdiAreaOf(frame) : nullptr) {
        QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::StackingOrder);
        order.assign(list.rbegin(), list.rend());
    }
    return order;
}

}  // namespace

void TZorvaneMDIChildIter::Init(const TZorvaneMDIFrame* frame)
{
    current = frame ? frame->GetZorvaneMDIChild() : nullptr;
}

TZorvaneMDIChildIter& TZorvaneMDIChildIter::operator++()
{
    if (current == nullptr)
        return *this;
    std::vector<QMdiSubWindow*> order = ZOrder(current->GetParent());
    auto at = std::find(order.begin(), order.end(), AfxSubWindowOf(current));
    current = nullptr;
    if (at == order.end())
        return *this;
    for (++at; at != order.end(); ++at)
        if ((current = TZorvaneMDIFrame::CastZorvaneMDIChild(AfxWndOfWidget(*at))) != nullptr)
            break;
    return *this;
}
