// The scroll bars of `CWnd` (ui/wnd.h): a window whose widget scrolls (a
// list, a tree, an editor) has a horizontal and a vertical bar, read and
// moved in Windows' terms. The toolkit's bar runs from its minimum to its
// maximum position; Windows' range ends with the last page, so nMax is the
// toolkit's maximum plus the page less one.
#include <algorithm>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The bar of a scrolling window, or null.
QScrollBar* ScrollBarOf(const CWnd* window, int bar)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(AfxWidgetOf(window));
    if (area == nullptr)
        return nullptr;
    if (bar == SB_HORZ)
        return area->horizontalScrollBar();
    return bar == SB_VERT ? area->verticalScrollBar() : nullptr;
}

// What `GetScrollInfo` reads, for the const readers too.
BOOL ReadScrollBar(const CWnd* window, int bar, SCROLLINFO* info, UINT mask)
{
    QScrollBar* scrollBar = ScrollBarOf(window, bar);
    if (scrollBar == nullptr || info == nullptr)
        return FALSE;
    const int page = std::max(scrollBar->pageStep(), 0);
    info->fMask = mask;
    if (mask & SIF_RANGE) {
        info->nMin = scrollBar->minimum();
        info->nMax = scrollBar->maximum() + std::max(page, 1) - 1;
    }
    if (mask & SIF_PAGE)
        info->nPage = static_cast<UINT>(page);
    if (mask & SIF_POS)
        info->nPos = scrollBar->value();
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = scrollBar->sliderPosition();
    return TRUE;
}

}  // namespace

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask)
{
    return ReadScrollBar(this, bar, info, mask);
}

int CWnd::GetScrollPos(int bar) const
{
    QScrollBar* scrollBar = ScrollBarOf(this, bar);
    return scrollBar != nullptr ? scrollBar->value() : 0;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    SCROLLINFO info;
    ReadScrollBar(this, bar, &info, SIF_RANGE);
    if (minPos != nullptr)
        *minPos = info.nMin;
    if (maxPos != nullptr)
        *maxPos = info.nMax;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL)
{
    QScrollBar* scrollBar = ScrollBarOf(this, bar);
    if (scrollBar == nullptr)
        return 0;
    const int before = scrollBar->value();
    scrollBar->setValue(pos);
    return before;
}
