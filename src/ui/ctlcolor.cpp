// The colours of a control (ui/ctlcolor.h), kept in its widget's palette.
#include "ui/ctlcolor.h"

#include <QPalette>
#include <QWidget>

#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"

void AfxSetCtlColors(CWnd* control, COLORREF text, COLORREF background)
{
    QWidget* widget = AfxWidgetOf(control);
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    // A label draws with the window roles, an edit with the text roles.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, QColorFromRef(text));
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, QColorFromRef(background));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
