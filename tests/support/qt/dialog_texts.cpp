/*
 * Compares the size a text needs in its control's font with the room the control leaves for it.
 * The template overload builds a dialog, puts in the replacement texts and passes it to the other
 * overload, which goes through the controls and asks Cut about each. Cut combines the helpers:
 * Shown for the text, TextRoom for the width and Wraps for the way to measure. An empty string
 * from Cut means that the text fits.
 */
#include "support/qt/dialog_texts.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "ui/dialog.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The room a control's text has beside its indicator or inside its frame.
int TextRoom(const QWidget* widget)
{
    const QStyle* style = widget->style();
    if (qobject_cast<const QCheckBox*>(widget))
        return widget->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    if (qobject_cast<const QRadioButton*>(widget))
        return widget->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    if (qobject_cast<const QPushButton*>(widget))
        return widget->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
    if (qobject_cast<const QGroupBox*>(widget))
        return widget->width() - 16;
    return widget->width();
}

// The text as shown: without its mnemonic marks.
QString Shown(const std::string& text)
{
    // The doubled mark is parked as \x01 while single marks are removed, then comes back as one
    // ampersand: "Save && &Close" becomes "Save & Close".
    return QString::fromStdString(text).replace("&&", "\x01").remove('&').replace('\x01', '&');
}

bool Wraps(const QWidget* widget, const TResDialogItem& item)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap();
    // Check boxes and radio buttons are abstract buttons too, so the template's multiline flag
    // decides for them as well.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr && (item.kind & RESDLG_MULTILINE) != 0;
}

// Empty when the text fits; else what it needs beside what it has.
std::string Cut(const QWidget* widget, const TResDialogItem& item)
{
    const QString text = Shown(AfxGetControlText(widget));
    if (text.isEmpty())
        return {};
    const QFontMetrics metrics(widget->font());
    const int room = TextRoom(widget);
    QSize needed;
    if (Wraps(widget, item)) {
        // The height of 10000 leaves the text free to grow downwards. A single word wider than the
        // room still makes the rectangle wider, and so is reported.
        needed = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text).size();
    } else {
        // The widest line sets the width and the number of lines the height: two line breaks make
        // three lines, even if one is empty.
        for (const QString& line : text.split('\n'))
            needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(line)));
        needed.setHeight(metrics.height() * static_cast<int>(text.count('\n') + 1));
    }
    // A line of text may reach a pixel or two into the control's margin.
    const int height = widget->height() + (qobject_cast<const QGroupBox*>(widget) ? metrics.height() : 2);
    // The allowance counts only in this comparison; the message gives the control's real height. A
    // label 14 pixels high passes with a text of 16, but not with one of 17.
    if (needed.width() <= room && needed.height() <= height)
        return {};
    return "needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) + ", has " +
           std::to_string(room) + "x" + std::to_string(widget->height());
}

}  // namespace

std::vector<std::string> CutTexts(const CDialog& dialog)
{
    std::vector<std::string> cut;
    const QWidget* top = AfxWidgetOf(&dialog);
    for (int i = 0; i < dialog.GetControlCount(); ++i) {
        const TResDialogItem& item = *dialog.GetControlItem(i);
        const std::string className = item.className ? item.className : "";
        const QWidget* widget = AfxWidgetOf(dialog.GetControl(i));
        // isVisibleTo asks whether the control would show if the dialog did, so a dialog that is
        // not on screen can be measured.
        if ((className != "STATIC" && className != "BUTTON") || widget == nullptr || !widget->isVisibleTo(top))
            continue;
        if (const std::string why = Cut(widget, item); !why.empty())
            cut.push_back("control " + std::to_string(item.id) + " \"" + AfxGetControlText(widget) + "\" " + why);
    }
    return cut;
}

// A line reads, for example: dialog 120: control 7 "Name" needs 80x14, has 60x20. A null template
// is reported as dialog 0.
std::vector<std::string> CutTexts(const TResDialog* dialogTemplate, const std::vector<TShownText>& shown)
{
    const std::string name = "dialog " + std::to_string(dialogTemplate ? dialogTemplate->id : 0) + ": ";
    CDialog dialog;
    if (dialogTemplate == nullptr || !dialog.CreateIndirect(dialogTemplate))
        return {name + "does not build"};
    for (const TShownText& text : shown)
        dialog.SetDlgItemText(text.id, text.text.c_str());
    std::vector<std::string> cut = CutTexts(dialog);
    for (std::string& line : cut)
        line = name + line;
    // Only now, since measuring reads the live widgets; the lines are copies and outlast them.
    dialog.DestroyWindow();
    return cut;
}
