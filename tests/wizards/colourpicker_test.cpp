// The colour picker and its popup: the 40 names and colours of the grid,
// the key moves as a table, the popup's place at the screen's edges, and
// the picker's reports to its parent: Escape cancels with the initial
// colour, "More..." with the colour dialog cancelled ends with it, a chosen
// colour from the dialog is taken; a colour not in the table marks no cell.
#include "wizards/colourpicker.h"

#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/restables.h"
#include "support/qt/image_colours.h"
#include "support/qt/recording_window.h"
#include "ui/commdlg.h"
#include "ui/qt/wndqt.h"
#include "ui/sysmetrics.h"
#include "ui/wndclass.h"

namespace {

TEST(ColourGrid, TheFortyNamesAndColoursAreExact)
{
    const char* const names[kColourCount] = {
        "Black",
        "Brown",
        "Dark Olive Green",
        "Dark Green",
        "Dark Teal",
        "Dark blue",
        "Indigo",
        "Dark grey",
        "Dark red",
        "Orange",
        "Dark yellow",
        "Green",
        "Teal",
        "Blue",
        "Blue-grey",
        "Grey - 40",
        "Red",
        "Light orange",
        "Lime",
        "Sea green",
        "Aqua",
        "Light blue",
        "Violet",
        "Grey - 50",
        "Pink",
        "Gold",
        "Yellow",
        "Bright green",
        "Turquoise",
        "Skyblue",
        "Plum",
        "Light grey",
        "Rose",
        "Tan",
        "Light yellow",
        "Pale green ",
        "Pale turquoise",
        "Pale blue",
        "Lavender",
        "White",
    };
    for (int i = 0; i < kColourCount; ++i)
        EXPECT_STREQ(GetColourNameOfCell(i / kColourColumns, i % kColourColumns), names[i]) << i;
    EXPECT_EQ(kColourRows, 5);
    EXPECT_EQ(GetColourOfCell(0, 1), RGB(165, 42, 0));
    EXPECT_EQ(GetColourOfCell(1, 7), RGB(102, 102, 102));
    EXPECT_EQ(GetColourOfCell(3, 5), RGB(192, 255, 255));
    EXPECT_EQ(GetColourOfCell(4, 3), RGB(152, 251, 152));
    EXPECT_EQ(GetColourOfCell(4, 7), RGB(255, 255, 255));
    EXPECT_STREQ(GetColourNameOfCell(5, 0), "");
    EXPECT_EQ(FindColourCell(RGB(0, 0, 255)), (TColourCell{1, 5}));
    EXPECT_EQ(FindColourCell(RGB(1, 2, 3)), kCustomColourCell);
}

struct TKeyCase {
    TColourCell from;
    UINT key;
    TColourCell to;
};

TEST(ColourGrid, KeysMoveTheSelection)
{
    const TKeyCase cases[] = {
        {kNoColourCell, VK_DOWN, {0, 0}},
        {kCustomColourCell, VK_DOWN, {0, 0}},
        {{0, 3}, VK_DOWN, {1, 3}},
        {{4, 3}, VK_DOWN, kCustomColourCell},
        {kNoColourCell, VK_UP, {4, 0}},
        {kCustomColourCell, VK_UP, {4, 0}},
        {{2, 6}, VK_UP, {1, 6}},
        {{0, 6}, VK_UP, kCustomColourCell},
        {kNoColourCell, VK_RIGHT, {0, 0}},
        {{2, 3}, VK_RIGHT, {2, 4}},
        {{2, 7}, VK_RIGHT, {2, 0}},
        {kNoColourCell, VK_LEFT, {4, 7}},
        {kCustomColourCell, VK_LEFT, {4, 7}},
        {{2, 0}, VK_LEFT, {2, 7}},
        {{2, 5}, VK_LEFT, {2, 4}},
        {{2, 5}, VK_SPACE, {2, 5}},
    };
    for (const TKeyCase& c : cases) {
        TColourCell to = ColourGridMove(c.from, c.key, true);
        EXPECT_EQ(to, c.to) << c.from.row << "," << c.from.col << " key " << c.key;
    }
    // Without a custom button the moves that would reach it stay.
    EXPECT_EQ(ColourGridMove({4, 3}, VK_DOWN, false), (TColourCell{4, 3}));
    EXPECT_EQ(ColourGridMove({0, 3}, VK_UP, false), (TColourCell{0, 3}));
}

struct TPlaceCase {
    CRect picker;
    CRect placed;
};

TEST(ColourGrid, APopupStaysOnTheScreen)
{
    const CRect screen(0, 0, 800, 600);
    const CSize size(150, 120);
    const TPlaceCase cases[] = {
        {CRect(100, 100, 160, 120), CRect(100, 120, 250, 240)},  // below, as it is
        {CRect(700, 100, 760, 120), CRect(650, 120, 800, 240)},  // pushed left
        {CRect(-20, 100, 40, 120), CRect(0, 120, 150, 240)},     // pushed right
        {CRect(100, 550, 160, 570), CRect(100, 430, 250, 550)},  // above the picker
        {CRect(760, 570, 790, 590), CRect(650, 450, 800, 570)},  // both
    };
    for (const TPlaceCase& c : cases)
        EXPECT_EQ(PlaceColourPopup(c.picker, size, screen), c.placed) << c.picker.left << "," << c.picker.top;
}

// A picker in a shown window that records what it is told.
class ColourPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxWidgetOf(&owner)->show();
        ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 32), &owner, kPickerId));
        picker.SetBkColour(RGB(0, 0, 255));
    }
    void TearDown() override
    {
        AfxSetColorDialogScript({});
        if (CColourPopup* popup = picker.GetPopup())
            popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    }

    // The picker's reports: message - 1000 - WM_USER, and the colour.
    std::vector<std::pair<int, COLORREF>> Reports() const
    {
        std::vector<std::pair<int, COLORREF>> out;
        for (const auto& m : owner.messages)
            if (m.message > CPN_SELCHANGE - 1 && m.message <= CPN_SELENDCANCEL) {
                EXPECT_EQ(m.lParam, kPickerId);
                out.emplace_back(static_cast<int>(m.message - WM_USER - 1000), static_cast<COLORREF>(m.wParam));
            }
        return out;
    }
    void Key(UINT key) { picker.GetPopup()->SendMessage(WM_KEYDOWN, key); }

    static constexpr int kPickerId = 33;
    TRecordingWindow owner{400, 300};
    CColourPicker picker;
};

TEST_F(ColourPickerTest, EscapeReportsTheInitialColourAndThePickerKeepsIt)
{
    picker.OnClicked();
    ASSERT_NE(picker.GetPopup(), nullptr);
    EXPECT_TRUE(picker.IsPopupActive());
    EXPECT_EQ(picker.GetPopup()->GetInitialCell(), (TColourCell{1, 5}));
    Key(VK_DOWN);
    EXPECT_EQ(picker.GetBkColour(), RGB(0, 0, 255));  // no tracking
    Key(VK_ESCAPE);
    EXPECT_EQ(picker.GetPopup(), nullptr);
    EXPECT_FALSE(picker.IsPopupActive());
    EXPECT_EQ(picker.GetBkColour(), RGB(0, 0, 255));
    using R = std::vector<std::pair<int, COLORREF>>;
    EXPECT_EQ(Reports(), (R{{2, RGB(0, 0, 255)}, {1, RGB(0, 0, 0)}, {3, RGB(0, 0, 255)}, {5, RGB(0, 0, 255)}}));
}

TEST_F(ColourPickerTest, EnterTakesTheCellAndTrackingAppliesEachMove)
{
    picker.SetTrackSelection(1);
    picker.OnClicked();
    Key(VK_RIGHT);  // Black
    EXPECT_EQ(picker.GetBkColour(), RGB(0, 0, 0));
    Key(VK_RIGHT);  // Brown
    Key(VK_RETURN);
    EXPECT_EQ(picker.GetBkColour(), RGB(165, 42, 0));
    using R = std::vector<std::pair<int, COLORREF>>;
    EXPECT_EQ(Reports(),
        (R{{2, RGB(0, 0, 255)}, {1, RGB(0, 0, 0)}, {1, RGB(165, 42, 0)}, {3, RGB(165, 42, 0)}, {4, RGB(165, 42, 0)}}));
}

struct TMoreCase {
    std::optional<COLORREF> dialogAnswer;
    COLORREF reported;
};

TEST_F(ColourPickerTest, MoreOpensTheColourDialogFromTheInitialColour)
{
    const TMoreCase cases[] = {{std::nullopt, RGB(0, 0, 255)}, {RGB(1, 2, 3), RGB(1, 2, 3)}};
    for (const TMoreCase& c : cases) {
        owner.messages.clear();
        picker.SetBkColour(RGB(0, 0, 255));
        COLORREF asked = 0;
        AfxSetColorDialogScript([&](COLORREF initial) {
            asked = initial;
            return c.dialogAnswer;
        });
        picker.OnClicked();
        Key(VK_DOWN);  // the first cell
        Key(VK_UP);    // from the first row to "More..."
        EXPECT_TRUE(picker.GetPopup()->GetCurrentCell().IsCustom());
        Key(VK_RETURN);
        EXPECT_EQ(asked, RGB(0, 0, 255));
        ASSERT_FALSE(Reports().empty());
        EXPECT_EQ(Reports().back(), std::make_pair(4, c.reported));
        EXPECT_EQ(picker.GetBkColour(), c.reported);
    }
}

struct TReleaseCase {
    CPoint at;   // where the button is released, in the popup
    int ending;  // 4: ended with a colour, 5: cancelled
    COLORREF colour;
};

// The popup holds the mouse: moving over a cell selects it, a release inside
// ends with that cell's colour, outside cancels with the initial colour.
TEST_F(ColourPickerTest, TheMouseSelectsACellAndAReleaseOutsideCancels)
{
    const TReleaseCase cases[] = {{CPoint(-5, -5), 5, RGB(0, 0, 255)}, {CPoint(0, 0), 4, RGB(255, 0, 0)}};
    for (const TReleaseCase& c : cases) {
        owner.messages.clear();
        picker.SetBkColour(RGB(0, 0, 255));
        picker.OnClicked();
        CColourPopup* popup = picker.GetPopup();
        CPoint red = popup->GetCellRect({2, 0}).CenterPoint();
        popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(red.x, red.y));
        popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(red.x + 1, red.y));  // the same cell: no report
        EXPECT_EQ(popup->GetCurrentCell(), (TColourCell{2, 0}));
        CPoint at = c.at == CPoint(0, 0) ? red : c.at;
        popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        using R = std::vector<std::pair<int, COLORREF>>;
        EXPECT_EQ(Reports(), (R{{2, RGB(0, 0, 255)}, {1, RGB(255, 0, 0)}, {3, c.colour}, {c.ending, c.colour}}));
        EXPECT_EQ(picker.GetPopup(), nullptr);
    }
}

TEST_F(ColourPickerTest, AColourNotInTheTableMarksNoCell)
{
    picker.SetBkColour(RGB(1, 2, 3));
    picker.OnClicked();
    EXPECT_TRUE(picker.GetPopup()->GetInitialCell().IsCustom());
    EXPECT_TRUE(picker.GetPopup()->GetCurrentCell().IsNone());
}

TEST_F(ColourPickerTest, APopupOpenedAtTheScreensCornerStaysOnTheScreen)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(width, 200);
    // The picker's right end and bottom at the screen's.
    CRect button, window;
    picker.GetWindowRect(&button);
    owner.GetWindowRect(&window);
    owner.SetWindowPos(nullptr, window.left + width - button.right, window.top + height - button.bottom, 0, 0,
        SWP_NOSIZE | SWP_NOZORDER);
    picker.GetWindowRect(&button);
    ASSERT_EQ(button.right, width);
    ASSERT_EQ(button.bottom, height);
    picker.OnClicked();
    CRect rect;
    picker.GetPopup()->GetWindowRect(&rect);
    EXPECT_EQ(rect.right, width);
    EXPECT_EQ(rect.bottom, button.top);  // above the picker
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
}

// The popup as a user sees it, for review, open below its picker with the
// initial colour's cell marked and another current.
TEST_F(ColourPickerTest, TheOpenPopupIsWrittenForReview)
{
    picker.OnClicked();
    Key(VK_DOWN);
    Key(VK_RIGHT);
    QCoreApplication::processEvents();
    QImage shot = AfxWidgetOf(picker.GetPopup())->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(DistinctColours(shot), static_cast<std::size_t>(kColourCount));
    const QString file = QString(ZRVN_TEST_BIN_DIR) + "/colour_popup_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

TEST(ColourPickerClass, TemplatesMakeThePickerByItsClassName)
{
    TRecordingWindow owner;
    TWndClassCreate create;
    create.parent = owner.GetSafeHwnd();
    create.width = 60;
    create.height = 20;
    create.style = kWndClassChildVisible;
    create.id = 8;
    HWND made = ui::CreateWindowOfClass(kColourPickerClass, create);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CColourPicker*>(CWnd::FromHandle(made)), nullptr);
}

}  // namespace
