// How a window looks beside its contents: the font of its text, and whether
// a top-level window stays above the windows of other programs (ui/wnd.h).
#include <QWidget>

#include "ui/gdiobjects.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/qt/wndstyleqt.h"
#include "ui/wnd.h"

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return;
    widget->setFont(font != nullptr ? QFontOf(*font) : QFont());
    if (redraw)
        widget->update();
}

CFont* CWnd::GetFont() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    TGdiAccess::Assign(shownFont, widget->font());
    return &shownFont;
}

void AfxSetTopMost(QWidget* widget, bool onTop)
{
    if (widget->isWindow())
        AfxSetWindowFlag(widget, Qt::WindowStaysOnTopHint, onTop);
}
