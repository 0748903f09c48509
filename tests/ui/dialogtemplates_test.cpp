// Every dialog template of the user-interface library, built offscreen: its
// caption and controls (id, class, text, in template order) against the
// reviewed list tests/data/resources/uidialogs.txt, and its layout: no two
// visible controls overlap (a group box holds what lies inside it), each
// lies inside its dialog and each text fits its control at the default font.
// Statics that carry values for their page's code are built hidden; list
// views show no headings before their page gives them columns.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QTreeWidget>

#include "support/qt/dialog_texts.h"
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

bool IsGroupBox(const QWidget* widget)
{
    return qobject_cast<const QGroupBox*>(widget) != nullptr;
}

bool IsCarrier(const TResDialogItem& item)
{
    return std::string(item.className) == "STATIC" && (item.kind & RESDLG_CARRIER) != 0;
}

std::vector<const TResDialog*> AllTemplates(HINSTANCE module)
{
    auto table = reinterpret_cast<const TResDialog* (*)()>(platform::GetProcAddress(module, kDialogTableExport));
    std::vector<const TResDialog*> dialogs;
    for (const TResDialog* entry = table ? table() : nullptr; entry && entry->items; ++entry)
        dialogs.push_back(entry);
    return dialogs;
}

// The statics that hold values for their page's code: every history name
// (a text beginning with "_") is one, and no label the user reads is (a
// text with a mnemonic names the control after it).
TEST_F(DialogTemplates, HistoryNamesAreCarriersAndNoLabelIs)
{
    int carriers = 0;
    for (const TResDialog* dialog : AllTemplates(assets.Module()))
        for (std::uint32_t i = 0; i < dialog->count; ++i) {
            const TResDialogItem& item = dialog->items[i];
            if (std::string(item.className) != "STATIC" || item.text == nullptr)
                continue;
            SCOPED_TRACE("dialog " + std::to_string(dialog->id) + " control " + std::to_string(item.id));
            if (item.text[0] == '_') {
                EXPECT_TRUE(IsCarrier(item)) << item.text;
            }
            if (IsCarrier(item)) {
                ++carriers;
                EXPECT_NE(item.id, IDC_STATIC) << "its page finds a carrier by its id";
                EXPECT_EQ(std::string(item.text).find('&'), std::string::npos) << item.text;
            }
        }
    EXPECT_GT(carriers, 0);
}

// The carriers a new user saw on the pages, hidden once built, their texts
// still there for the page's code.
TEST_F(DialogTemplates, CarriersAreBuiltHiddenWithTheirTexts)
{
    const std::string filter = "C/C++ source|*.cpp;*.c;*.cxx|C/C++ headers|*.h;*.hpp;*.hxx|All files|*.*";
    struct Case {
        UINT dialog;
        int id;
        std::string text;
    } cases[] = {
        {207, 196, "_Class"},
        {207, 197, "_Class Comment"},
        {235, 100, "_Source File"},
        {235, 102, "F"},
        {235, 103, "Select File"},
        {235, 104, filter},
        {236, 100, "_Source File"},
        {236, 102, "F"},
        {236, 103, "Select File"},
        {237, 102, "K"},
        {241, 102, "W/W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control " + std::to_string(c.id));
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(platform::FindDialog(nullptr, c.dialog)));
        CWnd* carrier = dialog.GetDlgItem(c.id);
        ASSERT_NE(carrier, nullptr);
        EXPECT_FALSE(AfxWidgetOf(carrier)->isVisible());
        EXPECT_FALSE(carrier->GetStyle() & WS_VISIBLE);
        EXPECT_EQ(dialog.GetDlgItemText(c.id), c.text);
        dialog.DestroyWindow();
    }
}

// A list view of a template starts without columns and so without headings:
// the header shows nothing of its own making.
TEST_F(DialogTemplates, ListViewsStartWithoutHeadings)
{
    int lists = 0;
    for (const TResDialog* entry : AllTemplates(assets.Module())) {
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(entry));
        for (int i = 0; i < dialog.GetControlCount(); ++i) {
            if (std::string(dialog.GetControlItem(i)->className) != "SysListView32")
                continue;
            SCOPED_TRACE("dialog " + std::to_string(entry->id));
            ++lists;
            auto* tree = qobject_cast<QTreeWidget*>(AfxWidgetOf(dialog.GetControl(i)));
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(tree->header()->count(), 0);
            EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "")
                << "the toolkit's own heading of a first section";
        }
        dialog.DestroyWindow();
    }
    EXPECT_GT(lists, 0);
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
            EXPECT_EQ(widget->isVisible(), !IsCarrier(*dialog.GetControlItem(i))) << "control " << i;
            EXPECT_TRUE(client.contains(widget->geometry())) << "control " << i;
            widgets.push_back(widget);
        }
        EXPECT_EQ(CutTexts(dialog), std::vector<std::string>());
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

// The texts whose "*" the dialog's code replaces, with what it puts in: the
// longest of its kind a new user meets.
TEST_F(DialogTemplates, TextsWithTheirNamesPutInShowWhole)
{
    struct Case {
        UINT dialog;
        std::vector<TShownText> shown;
    } cases[] = {
        // The configuration utility's delete warning, on the standard alias.
        {305, {{100, "You have requested that the tables for the database \"Standard Zorvane Database\" be "
                     "deleted."}}},
        // The fleet intake's import options, over a project of its own.
        {520, {{140, "&Import and add to \"Project1\" project"}}},
        {310, {{100, "Zorvane has found that the file extension \".hpp\" is registered by a different "
                     "application."}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutTexts(platform::FindDialog(nullptr, c.dialog), c.shown), std::vector<std::string>());
}

}  // namespace
