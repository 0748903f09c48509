// Every dialog template of the user-interface library, built offscreen: its
// caption and controls (id, class, text, in template order) against the
// reviewed list tests/data/resources/uidialogs.txt, and its layout: no two
// visible controls overlap (a group box holds what lies inside it), each
// lies inside its dialog and each text fits its control at the default font.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

struct TExpectedControl {
    int id;
    std::string className;
    bool hasText;
    std::string text;
};

struct TExpectedDialog {
    UINT id;
    bool hasCaption;
    std::string caption;
    std::vector<TExpectedControl> controls;
};

// A quoted text of the list, with \n, \" and \\ as escapes.
std::string Unquote(std::istream& in)
{
    std::string text;
    char c = 0;
    in >> std::ws;
    in.get(c);  // the opening quote
    while (in.get(c) && c != '"') {
        if (c == '\\' && in.get(c))
            c = c == 'n' ? '\n' : c;
        text += c;
    }
    return text;
}

std::vector<TExpectedDialog> ReviewedDialogs()
{
    std::ifstream in(std::string(ZRVN_TEST_DATA_DIR) + "/resources/uidialogs.txt");
    std::vector<TExpectedDialog> dialogs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        if (line.rfind("dialog ", 0) == 0) {
            TExpectedDialog dialog{};
            std::string word;
            fields >> word >> dialog.id >> std::ws;
            dialog.hasCaption = fields.peek() == '"';
            if (dialog.hasCaption)
                dialog.caption = Unquote(fields);
            dialogs.push_back(dialog);
            continue;
        }
        TExpectedControl control{};
        std::string id;
        fields >> id >> control.className >> std::ws;
        control.id = id == "-" ? -1 : std::stoi(id);
        control.hasText = fields.peek() == '"';
        if (control.hasText)
            control.text = Unquote(fields);
        dialogs.back().controls.push_back(control);
    }
    return dialogs;
}

class DialogTemplates : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(assets.Module(), nullptr); }

    TUiAssetsModule assets;
};

TEST_F(DialogTemplates, ListHas114Dialogs)
{
    EXPECT_EQ(ReviewedDialogs().size(), 114u);
    auto table =
        reinterpret_cast<const TResDialog* (*)()>(platform::GetProcAddress(assets.Module(), kDialogTableExport));
    ASSERT_NE(table, nullptr);
    int count = 0;
    for (const TResDialog* entry = table(); entry->items != nullptr; ++entry)
        ++count;
    EXPECT_EQ(count, 114);
}

TEST_F(DialogTemplates, EachDialogBuildsWithItsControlsInTemplateOrder)
{
    for (const TExpectedDialog& expected : ReviewedDialogs()) {
        SCOPED_TRACE("dialog " + std::to_string(expected.id));
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(platform::FindDialog(nullptr, expected.id))) << dialog.GetCreateError();
        const TResDialog* resource = platform::FindDialog(nullptr, expected.id);
        EXPECT_EQ(resource->caption != nullptr, expected.hasCaption);
        EXPECT_EQ(dialog.GetWindowText(), expected.caption);
        ASSERT_EQ(dialog.GetControlCount(), static_cast<int>(expected.controls.size()));
        for (int i = 0; i < dialog.GetControlCount(); ++i) {
            const TExpectedControl& control = expected.controls[i];
            const TResDialogItem* item = dialog.GetControlItem(i);
            SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(control.id) + ")");
            EXPECT_EQ(item->id, control.id);
            EXPECT_EQ(item->className, control.className);
            EXPECT_EQ(item->text != nullptr, control.hasText);
            EXPECT_EQ(AfxGetControlText(AfxWidgetOf(dialog.GetControl(i))), control.text);
            if (control.id != IDC_STATIC) {
                EXPECT_EQ(dialog.GetDlgItem(control.id), dialog.GetControl(dialog.FindControlIndex(control.id)));
            }
        }
        dialog.DestroyWindow();
    }
}

// The room a button's text leaves beside its indicator or frame.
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

// The text without its mnemonic marks.
QString Shown(const std::string& text)
{
    return QString::fromStdString(text).replace("&&", "\x01").remove('&').replace('\x01', '&');
}

void ExpectTextFits(const QWidget* widget, const std::string& text)
{
    if (text.empty())
        return;
    QFontMetrics metrics(widget->font());
    auto* label = qobject_cast<const QLabel*>(widget);
    if (label != nullptr && label->wordWrap()) {
        QRect needed = metrics.boundingRect(QRect(0, 0, widget->width(), 10000), Qt::TextWordWrap, Shown(text));
        EXPECT_LE(needed.height(), widget->height()) << text;
        EXPECT_LE(needed.width(), widget->width()) << text;
        return;
    }
    int widest = 0;
    for (const QString& line : Shown(text).split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    EXPECT_LE(widest, TextRoom(widget)) << text;
    EXPECT_LE(metrics.height() * static_cast<int>(Shown(text).count('\n') + 1), widget->height() + 2) << text;
}

bool IsGroupBox(const QWidget* widget)
{
    return qobject_cast<const QGroupBox*>(widget) != nullptr;
}

TEST_F(DialogTemplates, ControlsLieInsideTheirDialogApartAndTheirTextsFit)
{
    for (const TExpectedDialog& expected : ReviewedDialogs()) {
        SCOPED_TRACE("dialog " + std::to_string(expected.id));
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(platform::FindDialog(nullptr, expected.id)));
        QRect client = AfxWidgetOf(&dialog)->rect();
        std::vector<QWidget*> widgets;
        for (int i = 0; i < dialog.GetControlCount(); ++i) {
            QWidget* widget = AfxWidgetOf(dialog.GetControl(i));
            ASSERT_TRUE(widget->isVisible());
            EXPECT_TRUE(client.contains(widget->geometry())) << "control " << i;
            ExpectTextFits(widget, AfxGetControlText(widget));
            widgets.push_back(widget);
        }
        for (std::size_t a = 0; a < widgets.size(); ++a)
            for (std::size_t b = a + 1; b < widgets.size(); ++b) {
                QRect first = widgets[a]->geometry();
                QRect second = widgets[b]->geometry();
                if (!first.intersects(second))
                    continue;
                bool held = (IsGroupBox(widgets[a]) && first.contains(second)) ||
                            (IsGroupBox(widgets[b]) && second.contains(first));
                EXPECT_TRUE(held) << "controls " << a << " and " << b << " overlap";
            }
        dialog.DestroyWindow();
    }
}

}  // namespace
