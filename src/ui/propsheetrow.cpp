// A control of a sheet's own below its pages (`CPropertySheet::
// AddControlBelowPages` of ui/propsheet.h): the sheet's column holds the tabs,
// the pages and, last, the row of buttons; the control goes just above that
// row. The sheet owns the control from then on.
#include <QBoxLayout>
#include <QWidget>

#include "ui/propsheet.h"
#include "ui/qt/wndqt.h"

void CPropertySheet::AddControlBelowPages(int id, CWnd* control)
{
    QWidget* sheet = AfxWidgetOf(this);
    auto* column = sheet != nullptr ? qobject_cast<QBoxLayout*>(sheet->layout()) : nullptr;
    QWidget* widget = AfxWidgetOf(control);
    if (control == nullptr)
        return;
    AddControl(id, control);
    if (column != nullptr && widget != nullptr)
        column->insertWidget(column->count() - 1, widget);
}
