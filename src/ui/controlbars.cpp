#include "ui/controlbars.h"

#include <algorithm>
#include <iterator>

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/gdi.h"
#include "platform/restables.h"
#include "ui/frame.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/geometryqt.h"
#include "ui/qt/menuqt.h"
#include "ui/qt/wndqt.h"

namespace {

// A pane's state: a disabled pane shows no text.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusCmdUI(QLabel* pane, UINT id) : CCmdUI(id), pane(pane) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        pane->setEnabled(on != 0);
    }
    void SetText(const char* text) override { pane->setText(QString::fromUtf8(text ? text : "")); }

private:
    QLabel* pane;
};

std::string StringOf(UINT id)
{
    const char* text = platform::FindString(nullptr, id);
    return text ? text : "";
}

// The prompt and the tool tip of a command string ("prompt\ntip").
std::pair<std::string, std::string> PromptAndTip(UINT id)
{
    std::string text = StringOf(id);
    std::string::size_type newline = text.find('\n');
    if (newline == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, newline), text.substr(newline + 1)};
}

// Cuts the image strip of tool bar `bar` into one icon per button.
std::vector<QIcon> ButtonImages(const TResToolBar& bar, HINSTANCE module, int buttons)
{
    std::vector<QIcon> icons;
    HBITMAP strip = platform::LoadBitmap(module, bar.id);
    if (strip == nullptr)
        return icons;
    // Each button gets the strip's picture for a dense screen as well, when
    // the library has one; the bar shows the one its screen asks for.
    QImage image = ImageFromBitmap(*strip, platform::BackgroundIndex(*strip));
    QImage dense = ImageFromBitmap(*strip, platform::BackgroundIndex(*strip), 2);
    platform::DeleteObject(strip);
    int scale = static_cast<int>(dense.devicePixelRatio());
    for (int i = 0; i < buttons && (i + 1) * bar.width <= image.width(); ++i) {
        QIcon icon(QPixmap::fromImage(image.copy(i * bar.width, 0, bar.width, bar.height)));
        if (scale > 1) {
            QPixmap button =
                QPixmap::fromImage(dense.copy(i * bar.width * scale, 0, bar.width * scale, bar.height * scale));
            button.setDevicePixelRatio(scale);
            icon.addPixmap(button);
        }
        icons.push_back(icon);
    }
    return icons;
}

// Adds the button of `command` to `bar` with image `image` of `icons`: its
// tool tip is the command's tip, its status-bar prompt the command's prompt.
QAction* AddCommandButton(QToolBar* bar, UINT command, const std::vector<QIcon>& icons, std::size_t image)
{
    auto [prompt, tip] = PromptAndTip(command);
    QAction* button = bar->addAction(QString::fromStdString(tip.empty() ? prompt : tip));
    if (image < icons.size())
        button->setIcon(icons[image]);
    button->setToolTip(QString::fromStdString(tip));
    button->setStatusTip(QString::fromStdString(prompt));
    AfxSetItemID(button, command);
    return button;
}

// Keeps the tool tips of a bar's buttons hidden while the bar lacks
// CBRS_TOOLTIPS.
class TButtonTipFilter : public QObject {
public:
    TButtonTipFilter(QToolBar* bar, HWND handle) : QObject(bar), handle(handle) { setObjectName(kName); }

    // The filter of a bar's buttons (found by name: it has no meta-object
    // of its own).
    static QObject* Of(QToolBar* bar) { return bar->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandle(handle));
        return bar != nullptr && !(bar->GetBarStyle() & CBRS_TOOLTIPS);
    }

private:
    static constexpr const char* kName = "zrvnButtonTipFilter";
    HWND handle;
};

}  // namespace

QToolBar* AfxToolBarOf(const CWnd* bar)
{
    return qobject_cast<QToolBar*>(AfxWidgetOf(bar));
}

QAction* AfxToolBarButtonOf(const CWnd* window, UINT id)
{
    QToolBar* bar = AfxToolBarOf(window);
    if (bar == nullptr || id == ID_SEPARATOR)
        return nullptr;
    for (QAction* button : bar->actions())
        if (AfxItemID(button) == id)
            return button;
    return nullptr;
}

// CControlBar

CControlBar::~CControlBar()
{
    if (frame != nullptr && CWnd::FromHandle(frameHandle) == frame)
        frame->RemoveControlBar(this);
}

void CControlBar::AddToFrame(CFrameWnd* parent)
{
    frame = parent;
    frameHandle = parent->m_hWnd;
    parent->AddControlBar(this);
}

// CToolBar

BOOL CToolBar::Create(CFrameWnd* frame)
{
    return CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
}

BOOL CToolBar::CreateEx(CFrameWnd* frame, DWORD ctrlStyle, DWORD style)
{
    QMainWindow* window = frame ? AfxMainWindowOf(frame) : nullptr;
    if (window == nullptr || AfxWidgetOf(this) != nullptr)
        return FALSE;
    auto* bar = new QToolBar(window);
    window->addToolBar(Qt::TopToolBarArea, bar);
    AfxAttachWidget(this, bar, frame);
    new TButtonTipFilter(bar, m_hWnd);
    buttonStyle = ctrlStyle;
    SetBarStyle(style & ~(WS_CHILD | WS_VISIBLE));
    AddToFrame(frame);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id, HINSTANCE module)
{
    const TResToolBar* resource = platform::FindToolBar(module, id);
    QToolBar* bar = AfxToolBarOf(this);
    if (resource == nullptr || bar == nullptr)
        return FALSE;
    bar->clear();
    bar->setObjectName(QString("ToolBar%1").arg(id));
    items.assign(resource->items, resource->items + resource->count);
    int buttons = static_cast<int>(std::count_if(items.begin(), items.end(), [](UINT item) { return item != 0; }));
    std::vector<QIcon> icons = ButtonImages(*resource, module, buttons);
    bar->setIconSize(QSize(resource->width, resource->height));
    auto [barPrompt, barName] = PromptAndTip(id);
    bar->setWindowTitle(QString::fromStdString(barName.empty() ? barPrompt : barName));
    std::size_t image = 0;
    for (UINT command : items) {
        if (command == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* button = AddCommandButton(bar, command, icons, image++);
        // A button's command is posted: the toolkit says it was clicked
        // inside the button's mouse or key handler, where a dialog that the
        // command opens would not have a loop of its own.
        QObject::connect(button, &QAction::triggered, button, [this, command]() {
            if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent()))
                frame->PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        });
    }
    QObject* tips = TButtonTipFilter::Of(bar);
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        button->setAutoRaise((buttonStyle & TBSTYLE_FLAT) != 0);
        if (tips != nullptr)
            button->installEventFilter(tips);
    }
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(items.size());
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? items[static_cast<std::size_t>(index)] : 0;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    QToolBar* bar = AfxToolBarOf(this);
    if (bar == nullptr)
        return;
    for (QAction* button : bar->actions())
        if (UINT id = AfxItemID(button)) {
            CActionCmdUI ui(button, id);
            ui.DoUpdate(target, disableIfNoHandler);
        }
}

// CStatusBar

struct CStatusBar::TStatusBarData {
    struct TPane {
        UINT id;
        QLabel* label;
    };
    std::vector<TPane> panes;
};

// The panes of a status bar, for the layer's own code.
class TStatusBarBridge {
public:
    static std::vector<CStatusBar::TStatusBarData::TPane>& Panes(const CStatusBar* bar) { return bar->data->panes; }
};

CStatusBar::CStatusBar() : data(std::make_unique<TStatusBarData>()) {}

CStatusBar::~CStatusBar() = default;

int CStatusBar::GetCount() const
{
    return static_cast<int>(data->panes.size());
}

namespace {

// Takes the status bar's temporary message away when a menu closes and when
// a modal window blocks the frame. The toolkit shows the prompt of the menu
// item or tool button under the mouse as one and keeps it until the mouse
// moves on, so that the last prompt stayed under the dialog that the item
// opened; a Windows frame shows its message pane again as the menu closes.
class TPromptEnd : public QObject {
public:
    TPromptEnd(QStatusBar* bar, QMainWindow* window) : QObject(bar), bar(bar), window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool menuClosed = event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched) != nullptr;
        // A modal window disables its owner, as on Windows.
        const bool blocked = (event->type() == QEvent::WindowBlocked ||
                                 (event->type() == QEvent::EnabledChange && !window->isEnabled())) &&
                             watched == window;
        // A prompt that comes while the frame is disabled (the mouse left on
        // a tool button as the dialog opened) is not shown at all.
        const bool underModal = event->type() == QEvent::StatusTip && watched == window && !window->isEnabled();
        if (menuClosed || blocked || underModal)
            bar->clearMessage();
        return underModal;
    }

private:
    QStatusBar* bar;
    QMainWindow* window;
};

}  // namespace

BOOL CStatusBar::Create(CFrameWnd* frame)
{
    QMainWindow* window = frame ? AfxMainWindowOf(frame) : nullptr;
    if (window == nullptr || AfxWidgetOf(this) != nullptr)
        return FALSE;
    auto* bar = new QStatusBar(window);
    new TPromptEnd(bar, window);
    window->setStatusBar(bar);
    AfxAttachWidget(this, bar, frame);
    AddToFrame(frame);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    auto* bar = qobject_cast<QStatusBar*>(AfxWidgetOf(this));
    if (bar == nullptr || ids == nullptr || count < 0)
        return FALSE;
    for (const auto& pane : data->panes)
        delete pane.label;
    data->panes.clear();
    for (int i = 0; i < count; ++i) {
        UINT id = ids[i];
        auto* label = new QLabel(QString::fromStdString(StringOf(id == ID_SEPARATOR ? AFX_IDS_IDLEMESSAGE : id)));
        if (id == ID_SEPARATOR) {
            bar->addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            bar->addPermanentWidget(label);
        }
        data->panes.push_back({id, label});
    }
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? data->panes[static_cast<std::size_t>(index)].id : 0;
}

QLabel* AfxStatusPaneOf(const CStatusBar* bar, int index)
{
    if (bar == nullptr || index < 0 || index >= bar->GetCount())
        return nullptr;
    return TStatusBarBridge::Panes(bar)[static_cast<std::size_t>(index)].label;
}

BOOL CStatusBar::SetPaneText(int index, const char* text)
{
    QLabel* pane = AfxStatusPaneOf(this, index);
    if (pane == nullptr)
        return FALSE;
    pane->setText(QString::fromUtf8(text ? text : ""));
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const
{
    QLabel* pane = AfxStatusPaneOf(this, index);
    return pane && pane->isEnabled() ? pane->text().toStdString() : std::string();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    for (const auto& pane : data->panes)
        if (pane.id != ID_SEPARATOR) {
            CStatusCmdUI ui(pane.label, pane.id);
            ui.DoUpdate(target, disableIfNoHandler);
        }
}

// CToolBarCtrl

BOOL CToolBarCtrl::Create(const CRect& rect, CWnd* parent, UINT id)
{
    if (AfxWidgetOf(this) != nullptr || parent == nullptr || AfxWidgetOf(parent) == nullptr)
        return FALSE;
    auto* bar = new QToolBar(AfxWidgetOf(parent));
    bar->setGeometry(ToQRect(rect));
    bar->setMovable(false);
    bar->setFloatable(false);
    AfxAttachWidget(this, bar, parent);
    SetDlgCtrlID(static_cast<int>(id));
    return TRUE;
}

BOOL CToolBarCtrl::LoadButtons(UINT toolBarId, HINSTANCE module)
{
    const TResToolBar* resource = platform::FindToolBar(module, toolBarId);
    QToolBar* bar = AfxToolBarOf(this);
    if (resource == nullptr || bar == nullptr)
        return FALSE;
    bar->clear();
    commands.clear();
    std::copy_if(resource->items, resource->items + resource->count, std::back_inserter(commands),
        [](UINT item) { return item != ID_SEPARATOR; });
    std::vector<QIcon> icons = ButtonImages(*resource, module, GetButtonCount());
    bar->setIconSize(QSize(resource->width, resource->height));
    auto* group = new QActionGroup(bar);
    group->setExclusive(true);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        UINT command = commands[i];
        QAction* button = AddCommandButton(bar, command, icons, i);
        button->setCheckable(true);
        group->addAction(button);
        QObject::connect(button, &QAction::triggered, button, [this, command]() {
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        });
    }
    return TRUE;
}

void CToolBarCtrl::AutoSize()
{
    if (QToolBar* bar = AfxToolBarOf(this))
        bar->resize(bar->sizeHint());
}

UINT CToolBarCtrl::GetCommand(int index) const
{
    return index >= 0 && index < GetButtonCount() ? commands[static_cast<std::size_t>(index)] : 0;
}

BOOL CToolBarCtrl::CheckButton(UINT command, BOOL check)
{
    QAction* action = AfxToolBarButtonOf(this, command);
    if (action == nullptr)
        return FALSE;
    action->setChecked(check != FALSE);
    return TRUE;
}

BOOL CToolBarCtrl::IsButtonChecked(UINT command) const
{
    QAction* action = AfxToolBarButtonOf(this, command);
    return action != nullptr && action->isChecked();
}

BOOL CToolBarCtrl::PressButton(UINT command)
{
    QAction* action = AfxToolBarButtonOf(this, command);
    if (action == nullptr || !action->isEnabled())
        return FALSE;
    action->trigger();
    return TRUE;
}
