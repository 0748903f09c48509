// A control of a sheet's own on a row below its pages
// (CPropertySheet::AddControlBelowPages): it lies below the pages, across
// their width, above the buttons; the sheet grows to hold it, finds it by
// its id and sends its notifications through its map.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

#include "support/qt/ui_assets.h"
#include "ui/button.h"
#include "ui/propsheet.h"
#include "ui/qt/wndqt.h"

namespace {

constexpr int IDC_ROW = 900;
constexpr UINT kPage = 116;

// A sheet that adds a check box of its own when asked to.
class TRowSheet : public CPropertySheet {
public:
    explicit TRowSheet(bool withRow) : CPropertySheet("Sheet"), withRow(withRow) {}

    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        if (withRow) {
            box = new CButton;
            box->Create("Row &box", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(), this, IDC_ROW);
            AddControlBelowPages(IDC_ROW, box);
        }
        return TRUE;
    }

    CButton* box = nullptr;
    int clicks = 0;

protected:
    void OnRowClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()

private:
    bool withRow;
};

BEGIN_MESSAGE_MAP(TRowSheet, CPropertySheet)
ON_BN_CLICKED(IDC_ROW, OnRowClicked)
END_MESSAGE_MAP()

// Where a widget lies in its window.
QRect AreaIn(QWidget* window, QWidget* widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

class SheetRow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(assets.Module(), nullptr); }
    void TearDown() override { AfxSetDialogHook(kPage, {}); }

    TUiAssetsModule assets;
};

TEST_F(SheetRow, TheRowLiesBetweenThePagesAndTheButtonsAcrossThePages)
{
    int heights[2] = {0, 0};
    for (bool withRow : {false, true}) {
        SCOPED_TRACE(withRow);
        CPropertyPage page(kPage);
        TRowSheet sheet(withRow);
        sheet.AddPage(&page);
        AfxSetDialogHook(kPage, [&](CDialog&) {
            QWidget* window = AfxWidgetOf(&sheet);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            heights[withRow] = window->height();
            if (withRow) {
                EXPECT_EQ(sheet.GetDlgItem(IDC_ROW), sheet.box);
                QRect pages = AreaIn(window, AfxWidgetOf(&page)->parentWidget());
                QRect row = AreaIn(window, AfxWidgetOf(sheet.box));
                int buttonsTop = AreaIn(window, AfxWidgetOf(sheet.GetDlgItem(IDOK))).top();
                EXPECT_GE(row.top(), pages.bottom());
                EXPECT_LE(row.bottom(), buttonsTop);
                EXPECT_EQ(row.left(), pages.left());
                EXPECT_EQ(row.width(), pages.width());
                EXPECT_TRUE(sheet.box->IsWindowVisible());
                sheet.CheckDlgButton(IDC_ROW, BST_UNCHECKED);
                QTest::mouseClick(AfxWidgetOf(sheet.box), Qt::LeftButton, {}, QPoint(4, row.height() / 2));
                EXPECT_EQ(sheet.clicks, 1);
                EXPECT_TRUE(sheet.IsDlgButtonChecked(IDC_ROW));
            }
            sheet.PressButton(PSBTN_CANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        sheet.RemovePage(&page);
    }
    EXPECT_GT(heights[1], heights[0]) << "the sheet grew by the row";
}

}  // namespace
