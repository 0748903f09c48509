#include "appframe/frame/toolbar.h"

#include <QEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "appframe/frame/mdiframe.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "ui/qt/controlbarsqt.h"
#include "ui/qt/frameqt.h"

int TZorvaneToolBar::barStyle = TZorvaneToolBar::StyleUndecided;

namespace {

Qt::ToolBarArea AreaOf(unsigned dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_TOP:
        return Qt::TopToolBarArea;
    default:
        return Qt::NoToolBarArea;
    }
}

// Swallows the tool-tip requests of a bar's buttons while its tips are off.
class TToolTipFilter : public QObject {
public:
    TToolTipFilter(QObject* parent, const TZorvaneToolBar* bar) : QObject(parent), bar(bar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::ToolTip && !bar->HasToolTips();
    }

private:
    const TZorvaneToolBar* bar;
};

}  // namespace

int TZorvaneToolBar::Init(TZorvaneMDIFrame* owner, int barId)
{
    if (owner == nullptr || !Create(owner))
        return 0;
    if (!LoadToolBar(static_cast<UINT>(barId))) {
        DestroyWindow();
        return 0;
    }
    frame = owner;
    id = barId;
    if (barStyle == StyleUndecided)
        AutoDetectType();
    flat = barStyle == StyleFlat;
    QToolBar* bar = AfxToolBarOf(this);
    bar->setObjectName(QString("ToolBar%1").arg(barId));
    auto* tipFilter = new TToolTipFilter(bar, this);
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        button->setAutoRaise(flat != 0);
        button->installEventFilter(tipFilter);
    }
    SetWindowText(GetName().c_str());
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    EnableToolTips(1);
    return 1;
}

// Qt draws flat bars everywhere, so only the setting decides.
void TZorvaneToolBar::AutoDetectType()
{
    TProfile* profile = frame ? frame->GetUserProfile(1) : nullptr;
    LONG32 wanted = 1;
    if (profile != nullptr)
        profile->GetNumber("Options", "FlatToolBars", wanted, 1);
    barStyle = wanted == 0 ? StylePlain : StyleFlat;
}

String TZorvaneToolBar::GetName() const
{
    if (id == 0)
        return String();
    TSystem* system = frame ? frame->GetSystem() : nullptr;
    String text = system ? system->UIStringOr(id, "") : String();
    int lineFeed = text.Index('\n');
    if (lineFeed < 0)
        return text;
    return String(text.c_str() + lineFeed + 1);
}

void TZorvaneToolBar::Show(int show)
{
    if (QToolBar* bar = AfxToolBarOf(this)) {
        bar->setVisible(show != 0);
        bar->update();
    }
}

void TZorvaneToolBar::Dock(unsigned dockBarId, const QRect* rect)
{
    QToolBar* bar = AfxToolBarOf(this);
    QMainWindow* window = frame ? AfxMainWindowOf(frame) : nullptr;
    if (bar == nullptr || window == nullptr)
        return;
    Qt::ToolBarArea area = AreaOf(dockBarId);
    if (area == Qt::NoToolBarArea)
        area = window->toolBarArea(bar);
    // A bar placed at a rectangle goes in front of the bar that lies there.
    QToolBar* before = nullptr;
    if (rect != nullptr)
        for (QToolBar* other : window->findChildren<QToolBar*>())
            if (other != bar && window->toolBarArea(other) == area && other->geometry().contains(rect->topLeft()))
                before = other;
    if (before != nullptr)
        window->insertToolBar(before, bar);
    else
        window->addToolBar(area, bar);
    bar->show();
}

void TZorvaneToolBar::DockNextTo(TZorvaneToolBar& other)
{
    QMainWindow* window = frame ? AfxMainWindowOf(frame) : nullptr;
    if (window == nullptr || AfxToolBarOf(&other) == nullptr)
        return;
    QRect rect = AfxToolBarOf(&other)->geometry();
    unsigned dockBar = 0;
    switch (window->toolBarArea(AfxToolBarOf(&other))) {
    case Qt::TopToolBarArea:
        dockBar = AFX_IDW_DOCKBAR_TOP;
        rect.translate(1, 0);
        break;
    case Qt::BottomToolBarArea:
        dockBar = AFX_IDW_DOCKBAR_BOTTOM;
        rect.translate(1, 0);
        break;
    case Qt::LeftToolBarArea:
        dockBar = AFX_IDW_DOCKBAR_LEFT;
        rect.translate(0, 1);
        break;
    case Qt::RightToolBarArea:
        dockBar = AFX_IDW_DOCKBAR_RIGHT;
        rect.translate(0, 1);
        break;
    default:
        break;
    }
    Dock(dockBar, &rect);
}

void TZorvaneToolBar::EnableToolTips(int on)
{
    toolTips = on ? 1 : 0;
}
