/*
 * Runs the life of one MDI document window and walks over its siblings in z-order. CreateChild
 * builds the window and then lets AfterCreate refuse it. WM_CLOSE passes through CanClose,
 * BeforeClose and Destroy, while Close enters at Destroy. Destroy, OnDestroy and PostNcDestroy
 * share the destroying flag, so whichever comes first runs BeforeDestroy and the others skip it.
 * The modified mark lives in the title text itself, so code that reads the title has to allow for
 * it.
 */
#include "appframe/frame/mdichild.h"

#include <map>
#include <vector>

#include "appframe/frame/mdiframe.h"
#include "kernel/espoptions.h"
#include "kernel/fmtbuf.h"
#include "kernel/history.h"
#include "kernel/system.h"
#include "kernel/uistrings.h"
#include "platform/icon.h"
#include "platform/window.h"
#include "ui/msgbox.h"

BEGIN_MESSAGE_MAP(TZorvaneMDIChild, CMDIChildWnd)
ON_MESSAGE(WM_CLOSE, OnClose)
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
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
    if (!Create(title_.c_str(), frame, content_))
        return 0;
    // Dropped only once Create has succeeded; after a failure the pointer stays set, and another
    // CreateChild would pass the same content.
    content_ = nullptr;
    // A refusal goes through Destroy, so a BeforeDestroy override must cope with an AfterCreate
    // that stopped halfway.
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
    if (iconId != 0) {
        // Each kind of window's icon is loaded once and kept for the process.
        static std::map<int, HICON> loaded;
        // The null entry goes in before the load, so an icon that fails to load stays null and is
        // not tried again.
        auto [at, added] = loaded.emplace(iconId, nullptr);
        if (added)
            at->second = platform::LoadIcon(nullptr, static_cast<std::uint32_t>(iconId));
        if (at->second != nullptr)
            SetIcon(at->second, TRUE);
    }
    return TRUE;
}

void TZorvaneMDIChild::Destroy()
{
    if (destroying)
        return;
    // Set before the two calls: a nested Destroy from BeforeDestroy then returns at once, and the
    // WM_DESTROY sent by DestroyWindow does not run BeforeDestroy again.
    destroying = 1;
    BeforeDestroy();
    DestroyWindow();
}

// While the child's windows still exist, however the window goes.
void TZorvaneMDIChild::OnDestroy()
{
    if (!destroying) {
        destroying = 1;
        BeforeDestroy();
    }
}

// A widget deleted outright skips WM_DESTROY: then at least now.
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
    // When the frame exits, CanClose can run three times for a child: from the frame's CanClose,
    // from CloseAll and from OnClose. The flag limits the question to the first; a refusal is not
    // remembered.
    if (closeAgreed)
        return TRUE;
    const int agreed = AskToClose();
    // Within one close of the frame's windows a window that agreed is not
    // asked again when it is closed (the frame asks every window first).
    if (agreed && frame != nullptr && frame->IsClosing())
        closeAgreed = 1;
    return agreed;
}

int TZorvaneMDIChild::AskToClose()
{
    if (!IsDirty())
        return TRUE;
    ActivateFrame(-1);
    TSystem* system = GetSystem();
    String format =
        system ? system->UIStringOr(IDS_HAS_CHANGED_SAVE_CHANGES, "{%s}%0 has changed.  Save changes?") : String();
    // Also covers a null system, which leaves the format empty.
    if (format.Length() == 0)
        format = "{%s}%0 has changed.  Save changes?";
    TFmtBuf question;
    question.Printf(format.c_str(), GetWindowDescription().c_str());
    // The box is this window's, so that it goes with it when a command served
    // inside its loop closes the window; then nothing of it may be touched.
    const HWND self = m_hWnd;
    const int answer = AfxMessageBox(question.Str(), MB_YESNOCANCEL | MB_ICONQUESTION, this);
    // FALSE also keeps the callers off the object: CanClose tests the answer before it reads
    // frame, and OnClose returns at once.
    if (!platform::IsWindow(self))
        return FALSE;
    switch (answer) {
    case IDYES:
        // A save that fails has said why; the window stays.
        return Save() ? TRUE : FALSE;
    case IDNO:
        Dirty(0);
        return TRUE;
    default:
        return FALSE;
    }
}

void TZorvaneMDIChild::Dirty(int dirty)
{
    // Reduced to 0 or 1 so that Dirty(5) after Dirty(1) counts as no change and leaves the title
    // alone.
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
    // "Order *" has 7 bytes and is cut to the 5 of "Order"; the size test guarantees that at least
    // one character remains.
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
    RedrawWindow();
}

void TZorvaneMDIChild::RefreshTitle()
{
    std::string text = GetWindowText();
    // Whether the mark is there is read from the title, so repeated calls never add a second one.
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
    if (m_hWnd == nullptr)
        return;
    // With -1, a child that is not minimised skips ShowWindow and so keeps its maximised or normal
    // state.
    if (show == -1 && IsIconic())
        show = SW_RESTORE;
    if (show != -1)
        ShowWindow(show);
    MDIActivate();
}

void TZorvaneMDIChild::GetAppWindowInfo(TAppWindowInfo* info) const
{
    WINDOWPLACEMENT placement;
    if (info == nullptr || !GetWindowPlacement(&placement))
        return;
    info->showState = static_cast<int>(placement.showCmd);
    // The normal rectangle is the one the window restores to, so a maximised or minimised child
    // still records its ordinary size.
    info->x = placement.rcNormalPosition.left;
    info->y = placement.rcNormalPosition.top;
    info->width = placement.rcNormalPosition.Width();
    info->height = placement.rcNormalPosition.Height();
}

void TZorvaneMDIChild::SetAppWindowInfo(TAppWindowInfo* info)
{
    if (m_hWnd == nullptr)
        return;
    if (info == nullptr) {
        ShowWindow(SW_SHOWNORMAL);
        return;
    }
    // Without a show command the window is only restored and moved.
    WINDOWPLACEMENT placement;
    placement.showCmd = static_cast<UINT>(info->showState != -1 ? info->showState : SW_SHOWNORMAL);
    // Position (10, 20) with size 300 by 200 gives right 310 and bottom 220.
    placement.rcNormalPosition = CRect(CPoint(info->x, info->y), CSize(info->width, info->height));
    SetWindowPlacement(&placement);
}

void TZorvaneMDIChild::OnCmdCommonRefresh()
{
    TESPOptions* options = GetSystem() ? GetSystem()->GetESPOptions(0) : nullptr;
    // The pointer is fetched once, so BeginBatch and EndBatch reach the same object around the
    // virtual Refresh.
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

void TZorvaneMDIChild::OnContextMenu(CWnd*, CPoint point)
{
    OnContextMenu(point);
}

void TZorvaneMDIChild::ContextMenu(CWnd*, CPoint point)
{
    if (contextMenuId == 0)
        return;
    if (frame != nullptr)
        ActivateFrame(-1);
    // The pop-up belongs to this menu, which therefore has to live until TrackPopupMenu returns.
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(contextMenuId)))
        return;
    int selected = 0;
    int total = 0;
    int reports = GetSelectionStatus(selected, total);
    // The second pop-up needs both a reported selection and a count of 0. A window that reports
    // none, or a resource without a second pop-up, gets the first.
    CMenu* popup = reports && selected == 0 ? menu.GetSubMenu(1) : nullptr;
    if (popup == nullptr)
        popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    // Both must be negative: (-5, 40) can be a real point on a monitor to the left and is used as
    // it is.
    if (point.x < 0 && point.y < 0) {
        point = CPoint{3, 3};
        ClientToScreen(&point);
    }
    popup->TrackPopupMenu(0, point.x, point.y, this);
}

// TZorvaneMDIChildIter

// Every child, from the topmost down: starting at the active one would
// leave out the children above it (a desktop saved without them).
void TZorvaneMDIChildIter::Init(const TZorvaneMDIFrame* frame)
{
    current = nullptr;
    const std::vector<CMDIChildWnd*> children = frame ? frame->GetChildren() : std::vector<CMDIChildWnd*>();
    if (children.empty())
        return;
    // Any child serves to reach the topmost sibling; windows that the cast answers with null are
    // passed over.
    for (CWnd* at = children.front()->GetWindow(GW_HWNDFIRST); at != nullptr && current == nullptr;
         at = at->GetWindow(GW_HWNDNEXT))
        current = TZorvaneMDIFrame::CastZorvaneMDIChild(at);
}

// The children of the frame's MDI client lie below the current one in
// z-order.
TZorvaneMDIChildIter& TZorvaneMDIChildIter::operator++()
{
    if (current == nullptr)
        return *this;
    // The step reads the live z-order from the current child, which must still exist; CloseAll,
    // which destroys children, fetches a fresh one each turn instead. If B in A, B, C is raised
    // during the walk, A comes next again; in a close round its kept agreement spares it a second
    // question.
    CWnd* next = current->GetWindow(GW_HWNDNEXT);
    current = nullptr;
    for (; next != nullptr; next = next->GetWindow(GW_HWNDNEXT))
        if ((current = TZorvaneMDIFrame::CastZorvaneMDIChild(next)) != nullptr)
            break;
    return *this;
}
