// The panes of `CStatusBar` (ui/controlbars.h) by id, with their style and
// width, and the extent of a text in a pane's font.
#include <QFontMetrics>
#include <QLabel>

#include "ui/controlbars.h"
#include "ui/qt/controlbarsqt.h"

// Searches from the first pane on, so of panes that share an id the leftmost index is found.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemID(i) == id)
            return i;
    return -1;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    QLabel* pane = AfxStatusPaneOf(this, index);
    // Without a pane at the index, the outputs are still set: id 0, SBPS_NORMAL, width 0.
    id = pane != nullptr ? GetItemID(index) : 0;
    // The style is read back from the label's enabled state, so no bit but SBPS_DISABLED is ever
    // reported.
    style = pane != nullptr && !pane->isEnabled() ? SBPS_DISABLED : SBPS_NORMAL;
    width = pane != nullptr ? pane->width() : 0;
}

// The id passed in is ignored.
void CStatusBar::SetPaneInfo(int index, UINT, UINT style, int width)
{
    QLabel* pane = AfxStatusPaneOf(this, index);
    if (pane == nullptr)
        return;
    pane->setEnabled(!(style & SBPS_DISABLED));
    // A width of zero or less keeps the present one.
    if (width > 0)
        pane->setFixedWidth(width);
}

CSize CStatusBar::GetPaneTextExtent(int index, const char* text) const
{
    QLabel* pane = AfxStatusPaneOf(this, index);
    if (pane == nullptr)
        return CSize();
    const QFontMetrics metrics = pane->fontMetrics();
    return CSize(metrics.horizontalAdvance(QString::fromUtf8(text != nullptr ? text : "")), metrics.height());
}
