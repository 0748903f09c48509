// How a window looks beside its contents: the font of its text, its icons,
// and whether a top-level window stays above the windows of other programs
// (ui/wnd.h).
#include <QIcon>
#include <QPixmap>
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

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    HICON& slot = icons[bigIcon ? 0 : 1];
    HICON before = slot;
    slot = icon;
    // The toolkit picks the size it needs from one icon with both images.
    QIcon shown;
    for (HICON each : icons) {
        QImage image = each != nullptr ? ImageFromIcon(*each) : QImage();
        if (!image.isNull())
            shown.addPixmap(QPixmap::fromImage(image));
    }
    if (QWidget* widget = AfxWidgetOf(this))
        widget->setWindowIcon(shown);
    return before;
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return icons[bigIcon ? 0 : 1];
}

void AfxSetTopMost(QWidget* widget, bool onTop)
{
    if (widget->isWindow())
        AfxSetWindowFlag(widget, Qt::WindowStaysOnTopHint, onTop);
}
