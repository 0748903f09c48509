// The font of a window (`CWnd::SetFont`, `CWnd::GetFont` of ui/wnd.h).
//
// The widget keeps the font it shows; `GetFont` answers it in a `CFont` that
// lives in a small object owned by the widget, so the pointer stays good as
// long as the window does and every call answers the same object.
#include <QObject>
#include <QWidget>

#include "ui/gdiobjects.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"

namespace {

// The `CFont` that `GetFont` answers for one widget.
class TFontKeeper : public QObject {
public:
    explicit TFontKeeper(QWidget* widget) : QObject(widget) {}
    CFont font;
};

TFontKeeper* KeeperOf(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (auto* keeper = dynamic_cast<TFontKeeper*>(child))
            return keeper;
    return new TFontKeeper(widget);
}

}  // namespace

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr || font == nullptr)
        return;
    widget->setFont(QFontOf(*font));
    if (redraw)
        widget->update();
}

CFont* CWnd::GetFont() const
{
    QWidget* widget = AfxWidgetOf(this);
    if (widget == nullptr)
        return nullptr;
    TFontKeeper* keeper = KeeperOf(widget);
    TGdiAccess::SetData(keeper->font, widget->font());
    return &keeper->font;
}
