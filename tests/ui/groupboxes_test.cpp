// Group boxes of the dialog templates frame their own members. A box frames
// exactly the controls whose rectangles it encloses; the reviewed table below
// names the members of every box of the templates whose boxes once framed the
// controls listed before them. Every template is checked twice: in dialog
// units as written, and built offscreen, where no visible control may cross
// another (unless a box holds it whole) or leave its dialog. The mended
// dialogs are drawn into one picture, build/tests/groupboxes.png, for a
// person to look at.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "support/qt/ui_assets.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

namespace {

// A control named by its id, or by its text when it has none.
std::string Name(const TResDialogItem& item)
{
    if (item.id != IDC_STATIC)
        return std::to_string(item.id);
    return item.text != nullptr ? std::string("\"") + item.text + "\"" : "-";
}

// The box, named by its text ("" for none), and the names of its members.
struct TExpectedBox {
    std::string caption;
    std::set<std::string> members;
};

// The reviewed members of every group box of the mended templates.
const std::map<UINT, std::vector<TExpectedBox>>& ReviewedBoxes()
{
    static const std::map<UINT, std::vector<TExpectedBox>> boxes = {
        {117,
            {{"Special statements", {"109", "110", "107"}},
                {"Formatting", {"\"Horizontal divider &width:\"", "102", "\"&Line comment column:\"", "104",
                                   "\"&Indent size:\"", "103", "\"Editor ta&b size:\"", "105", "108", "112", "113"}}}},
        {138,
            {{"Include in generated file", {"103", "105", "104", "106"}},
                {"Overwrite output file", {"108", "109", "110"}}, {"Create output directory", {"111", "112", "113"}}}},
        {145, {{"Restore options", {"102", "103", "104"}}}},
        {147, {{"Command quick start", {"120", "121"}}}},
        {203, {{"CObject support level", {"103", "104", "105", "106"}}}},
        {204, {{"Disposition of unhandled events", {"101", "102", "103", "104"}}}},
        {206, {{"Access", {"101", "102", "103"}}}},
        {207, {{"Access", {"102", "103", "104"}}}},
        {221, {{"Access", {"103", "104", "105"}}}},
        {222, {{"Function type", {"106", "107", "108"}}, {"Access", {"103", "104", "105"}}}},
        {249, {{"Style", {"102", "103", "104"}}}},
        {300, {{"Selected alias properties",
                  {"\"Database directory:\"", "101", "\"Shared work directory:\"", "102", "\"Comment:\"", "103"}}}},
        {303, {{"Comment", {"103"}}}},
        {304, {{"Operation to perform", {"103", "104", "105", "106"}}}},
        {310, {{"Action to take", {"110", "111", "112"}}}},
        {510, {{"Conditional File Inclusion", {"120", "121", "122", "104", "123"}},
                  {"Header File Guard Logic", {"110", "111", "112", "113"}}}},
        {851, {{"Publishing options", {"204", "205", "206"}},
                  {"", {"\"Web site &directory:\"", "201", "202", "\"Default &start page:\"", "203"}}}},
        {853, {{"Node size", {"501", "502", "503"}}}},
    };
    return boxes;
}

bool IsGroupBox(const TResDialogItem& item)
{
    return (item.kind & RESDLG_KINDMASK) == RESDLG_GROUPBOX;
}

// Rectangles as the template writes them, in dialog units.
struct TUnitRect {
    int left, top, right, bottom;

    explicit TUnitRect(const TResDialogItem& item)
        : left(item.x), top(item.y), right(item.x + item.cx), bottom(item.y + item.cy)
    {}
    bool Contains(const TUnitRect& r) const
    {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    bool Intersects(const TUnitRect& r) const
    {
        return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
};

std::vector<const TResDialog*> AllDialogs(HINSTANCE module)
{
    auto table = reinterpret_cast<const TResDialog* (*)()>(platform::GetProcAddress(module, kDialogTableExport));
    std::vector<const TResDialog*> dialogs;
    for (const TResDialog* entry = table ? table() : nullptr; entry && entry->items; ++entry)
        dialogs.push_back(entry);
    return dialogs;
}

class GroupBoxes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(assets.Module(), nullptr); }

    TUiAssetsModule assets;
};

TEST_F(GroupBoxes, EveryBoxOfTheMendedTemplatesFramesExactlyItsMembers)
{
    for (const auto& [id, expected] : ReviewedBoxes()) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        const TResDialog* dialog = platform::FindDialog(nullptr, id);
        ASSERT_NE(dialog, nullptr);
        std::vector<TExpectedBox> found;
        for (std::uint32_t b = 0; b < dialog->count; ++b) {
            const TResDialogItem& box = dialog->items[b];
            if (!IsGroupBox(box))
                continue;
            TExpectedBox framed{box.text ? box.text : "", {}};
            for (std::uint32_t i = 0; i < dialog->count; ++i)
                if (i != b && TUnitRect(box).Contains(TUnitRect(dialog->items[i])))
                    framed.members.insert(Name(dialog->items[i]));
            found.push_back(framed);
        }
        ASSERT_EQ(found.size(), expected.size());
        for (const TExpectedBox& box : expected) {
            auto match = std::find_if(
                found.begin(), found.end(), [&](const TExpectedBox& f) { return f.caption == box.caption; });
            ASSERT_NE(match, found.end()) << box.caption;
            EXPECT_EQ(match->members, box.members) << box.caption;
        }
    }
}

// A box holds a control whole or not at all, and holds no other box, in every
// template; a control that only half lies in a box was meant for it or for
// none.
TEST_F(GroupBoxes, NoControlOfAnyTemplateLiesHalfInABox)
{
    for (const TResDialog* dialog : AllDialogs(assets.Module())) {
        SCOPED_TRACE("dialog " + std::to_string(dialog->id));
        for (std::uint32_t b = 0; b < dialog->count; ++b) {
            const TResDialogItem& box = dialog->items[b];
            if (!IsGroupBox(box))
                continue;
            for (std::uint32_t i = 0; i < dialog->count; ++i) {
                const TResDialogItem& item = dialog->items[i];
                if (i == b || !TUnitRect(box).Intersects(TUnitRect(item)))
                    continue;
                EXPECT_TRUE(TUnitRect(box).Contains(TUnitRect(item))) << Name(item) << " crosses " << Name(box);
                EXPECT_FALSE(IsGroupBox(item)) << Name(item) << " inside " << Name(box);
            }
        }
    }
}

TEST_F(GroupBoxes, BuiltDialogsKeepTheirControlsApartAndInside)
{
    for (const TResDialog* entry : AllDialogs(assets.Module())) {
        SCOPED_TRACE("dialog " + std::to_string(entry->id));
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(entry)) << dialog.GetCreateError();
        QRect client = AfxWidgetOf(&dialog)->rect();
        for (int a = 0; a < dialog.GetControlCount(); ++a) {
            const QWidget* first = AfxWidgetOf(dialog.GetControl(a));
            if (!first->isVisibleTo(AfxWidgetOf(&dialog)))
                continue;
            EXPECT_TRUE(client.contains(first->geometry())) << Name(*dialog.GetControlItem(a)) << " leaves";
            for (int b = a + 1; b < dialog.GetControlCount(); ++b) {
                const QWidget* second = AfxWidgetOf(dialog.GetControl(b));
                if (!second->isVisibleTo(AfxWidgetOf(&dialog)) || !first->geometry().intersects(second->geometry()))
                    continue;
                bool held = (IsGroupBox(*dialog.GetControlItem(a)) && first->geometry().contains(second->geometry())) ||
                            (IsGroupBox(*dialog.GetControlItem(b)) && second->geometry().contains(first->geometry()));
                EXPECT_TRUE(held) << Name(*dialog.GetControlItem(a)) << " and " << Name(*dialog.GetControlItem(b))
                                  << " overlap";
            }
        }
        dialog.DestroyWindow();
    }
}

// The mended dialogs side by side, three to a row, for review.
TEST_F(GroupBoxes, GalleryOfTheMendedDialogsIsWritten)
{
    constexpr int kColumns = 3, kCell = 480, kRow = 320;
    const int rows = (static_cast<int>(ReviewedBoxes().size()) + kColumns - 1) / kColumns;
    QImage gallery(kColumns * kCell, rows * kRow, QImage::Format_RGB32);
    gallery.fill(Qt::darkGray);
    QPainter painter(&gallery);
    int cell = 0;
    for (const auto& [id, boxes] : ReviewedBoxes()) {
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(platform::FindDialog(nullptr, id)));
        QApplication::processEvents();
        QPixmap shot = AfxWidgetOf(&dialog)->grab();
        ASSERT_FALSE(shot.isNull());
        QPoint origin((cell % kColumns) * kCell + 8, (cell / kColumns) * kRow + 24);
        painter.setPen(Qt::white);
        painter.drawText(origin - QPoint(0, 8), QString("dialog %1").arg(id));
        painter.drawPixmap(origin, shot.scaled(kCell - 16, kRow - 32, Qt::KeepAspectRatio));
        dialog.DestroyWindow();
        ++cell;
    }
    painter.end();
    EXPECT_TRUE(gallery.save(QString(ZRVN_TEST_BIN_DIR) + "/groupboxes.png"));
}

}  // namespace
