// The list control: rows and their texts in columns, columns and widths, item
// data, images and states, the view modes, sorting by item data, the
// notifications its owner gets through ON_NOTIFY (item changes, column
// clicks, texts by callback) and label editing, accepted and cancelled.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/imagelist.h"
#include "ui/listctrl.h"
#include "ui/qt/imagelistqt.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

// Both sides of the test use this id: Create gives it to the list, and every ON_NOTIFY entry of
// the owner names it. If the two differed, the handlers would not be called and the recorded
// vectors would stay empty.
constexpr UINT kListId = 100;
// A bound on waiting for the event loop, only against a hang.
constexpr int kHangGuardMs = 20000;

// The owner of the list: it takes the list's notifications by ON_NOTIFY,
// writes them down and answers the label edits as a test says.
class TListOwner : public CWnd {
public:
    // The owner needs a widget of its own, because Show() shows and activates that one. At 400 by
    // 300 it holds the fixture's list of 380 by 280 whole, so rows and headings can be clicked.
    TListOwner()
    {
        auto* widget = new QWidget;
        widget->resize(400, 300);
        AfxAttachWidget(this, widget, nullptr);
    }

    // One LVN_ITEMCHANGED as it arrived. The defaulted comparison lets a test check a whole vector
    // of them at once, and with it their number and order.
    struct TChange {
        int item;
        UINT changed;
        UINT oldState;
        UINT newState;
        bool operator==(const TChange&) const = default;
    };
    // A label notification, from the start or the end of an edit as `code` tells. The optional
    // keeps a cancelled edit, which brings no text, apart from one that ends with an empty text.
    struct TLabelNote {
        int code;
        int item;
        std::optional<std::string> text;  // none: a null text
        bool operator==(const TLabelNote&) const = default;
    };

    std::vector<TChange> changes;
    std::vector<int> columnClicks;
    std::vector<int> doubleClicks;  // the rows of NM_DBLCLK
    std::vector<TLabelNote> labels;
    // What the owner answers to LVN_BEGINLABELEDIT: 0 lets the edit start, 1 refuses it.
    LRESULT beginAnswer = 0;
    // What the owner answers to LVN_ENDLABELEDIT: 1 lets the row take the new text, 0 leaves the
    // old one.
    LRESULT endAnswer = 1;

protected:
    void OnItemChanged(NMHDR* header, LRESULT*)
    {
        // The NMHDR is the first member of NMLISTVIEW, so its address is that of the whole
        // structure. The cast holds just for the codes that the message map sends here.
        auto* info = reinterpret_cast<NMLISTVIEW*>(header);
        changes.push_back({info->iItem, info->uChanged, info->uOldState, info->uNewState});
    }
    void OnDoubleClick(NMHDR* header, LRESULT*)
    {
        // The row is -1 when the double click hit no row; it is recorded like any other.
        doubleClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    }
    void OnColumnClick(NMHDR* header, LRESULT*)
    {
        columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    }
    // Callback texts: "row <data>" for column 0, "<data>:<column>" else.
    void OnGetDispInfo(NMHDR* header, LRESULT*)
    {
        // The list passes the cell it wants in `item`: row data in lParam and the column in
        // iSubItem. With data 5, column 0 gives "row 5" and column 1 gives "5:1".
        auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        std::string text = info->item.iSubItem == 0
                               ? "row " + std::to_string(info->item.lParam)
                               : std::to_string(info->item.lParam) + ":" + std::to_string(info->item.iSubItem);
        // The text goes into the buffer the list supplies. At most cchTextMax - 1 characters are
        // written, which leaves the buffer's last place untouched; a shorter text is padded with
        // zeros.
        std::strncpy(info->item.pszText, text.c_str(), static_cast<std::size_t>(info->item.cchTextMax) - 1);
    }
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result)
    {
        Note(header);
        *result = beginAnswer;
    }
    void OnEndLabelEdit(NMHDR* header, LRESULT* result)
    {
        Note(header);
        *result = endAnswer;
    }
    DECLARE_MESSAGE_MAP()

private:
    // Shared by the begin and the end of an edit, since both send an LV_DISPINFO. The header's
    // code is stored too, so that one vector shows the order of the two.
    void Note(NMHDR* header)
    {
        auto* info = reinterpret_cast<LV_DISPINFO*>(header);
        std::optional<std::string> text;
        // A std::string must not be built from a null pointer, and a cancelled edit sends one. The
        // optional then stays empty.
        if (info->item.pszText != nullptr)
            text = info->item.pszText;
        labels.push_back({header->code, info->item.iItem, text});
    }
};

BEGIN_MESSAGE_MAP(TListOwner, CWnd)
ON_NOTIFY(LVN_ITEMCHANGED, kListId, OnItemChanged)
ON_NOTIFY(LVN_COLUMNCLICK, kListId, OnColumnClick)
ON_NOTIFY(NM_DBLCLK, kListId, OnDoubleClick)
ON_NOTIFY(LVN_GETDISPINFO, kListId, OnGetDispInfo)
ON_NOTIFY(LVN_BEGINLABELEDIT, kListId, OnBeginLabelEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, kListId, OnEndLabelEdit)
END_MESSAGE_MAP()

class ListCtrlTest : public ::testing::Test {
protected:
    // Each test starts with a report list of two columns, 120 and 80 wide; the width and view mode
    // tests rely on these numbers. A failed ASSERT here makes the framework skip the test's body.
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &owner, kListId));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Kind", LVCFMT_LEFT, 80);
    }

    // The rows' texts of column `column`, top to bottom.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    void AddRows(const std::vector<std::string>& names)
    {
        // The current count is the index past the last row, so each name is appended and the rows
        // keep the order of `names`.
        for (const std::string& name : names)
            list.InsertItem(list.GetItemCount(), name.c_str());
        // Forgets what the insertions may have told the owner, so a test compares just the changes
        // it makes itself afterwards.
        owner.changes.clear();
    }
    // Inserts a first row `text` showing image `image`.
    void InsertWithImage(const char* text, int image)
    {
        // The mask names the fields that count, here text and image. The const_cast is there
        // because pszText is a plain char pointer.
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = 0;
        item.pszText = const_cast<char*>(text);
        item.iImage = image;
        list.InsertItem(item);
    }
    void Show()
    {
        // Tests that send clicks or keys call this first. The rows have positions to click once
        // the window is laid out, and a label edit or F2 needs the keyboard focus, which goes to
        // an active window.
        AfxWidgetOf(&owner)->show();
        AfxWidgetOf(&owner)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(AfxWidgetOf(&owner)));
    }

    // Declared before the list, so it is destroyed after it: the list goes while its owner still
    // exists.
    TListOwner owner;
    CListCtrl list;
};

TEST_F(ListCtrlTest, RowsAreInsertedWhereAskedAndClampedToTheList)
{
    // The cases run in order on one list, each building on the rows before it: b; a b; a b d; a b
    // c d; first a b c d. Index 99 becomes 2 because two rows were there.
    struct Case {
        int at;
        const char* text;
        int index;
    } cases[] = {
        {0, "b", 0}, {0, "a", 0}, {99, "d", 2},  // past the end: appended
        {2, "c", 2}, {-5, "first", 0},           // before the start: first
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.InsertItem(c.at, c.text), c.index) << c.text;
    EXPECT_EQ(Column(0), (std::vector<std::string>{"first", "a", "b", "c", "d"}));
    EXPECT_EQ(list.GetItemCount(), 5);

    EXPECT_TRUE(list.SetItemText(1, 1, "vowel"));
    EXPECT_EQ(list.GetItemText(1, 1), "vowel");
    EXPECT_EQ(list.GetItemText(2, 1), "") << "a sub-item never set is empty";
    // Five rows have the indexes 0 to 4, so row 5 is the first that does not exist. A negative
    // column is refused in the same way.
    EXPECT_FALSE(list.SetItemText(5, 0, "none"));
    EXPECT_FALSE(list.SetItemText(0, -1, "none"));

    // Removes "b" and moves the later rows up. Four rows remain, so index 4, valid a moment ago,
    // is now refused.
    EXPECT_TRUE(list.DeleteItem(2));
    EXPECT_FALSE(list.DeleteItem(4));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"first", "a", "c", "d"}));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    // Reading a row that is not there gives an empty text, where writing to one reports FALSE.
    EXPECT_EQ(list.GetItemText(0, 0), "");
}

TEST_F(ListCtrlTest, ColumnsKeepTheirWidthsAndShiftWhenOneIsInserted)
{
    EXPECT_EQ(list.GetColumnCount(), 2);
    // "Size" goes in at 1 and pushes "Kind" to 2 with its width of 80. Index 9 is past the end, so
    // "Last" is appended as 3, and the widths read 120, 50, 80, 30.
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_LEFT, 50), 1);
    EXPECT_EQ(list.InsertColumn(9, "Last", LVCFMT_LEFT, 30), 3);
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetColumnWidth(1), 50);
    EXPECT_EQ(list.GetColumnWidth(2), 80);
    EXPECT_EQ(list.GetColumnWidth(3), 30);
    EXPECT_EQ(AfxTreeWidgetOf(&list)->headerItem()->text(2).toStdString(), "Kind");

    EXPECT_TRUE(list.SetColumnWidth(2, 99));
    EXPECT_EQ(list.GetColumnWidth(2), 99);
    EXPECT_FALSE(list.SetColumnWidth(4, 10));
    // A missing column has width 0, past the end as well as before the start.
    EXPECT_EQ(list.GetColumnWidth(4), 0);
    EXPECT_EQ(list.GetColumnWidth(-1), 0);
}

// A column sized to its contents is as wide as the widest row needs, over
// every row (also those far from the shown ones), and at least as wide as
// its heading when asked to; its rows then show their texts whole.
TEST_F(ListCtrlTest, AColumnSizedToItsContentsShowsEveryTextWhole)
{
    // The long name stands far down on purpose. Qt by default looks at about 1000 rows when it
    // sizes a section to its contents, so row 2500 would be missed unless the control asks for all
    // of them.
    std::vector<std::string> names(3000, "wxAny");
    names[2500] = "wxAuiDefaultToolBarArtWithAVeryLongName";
    AddRows(names);
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    const QFontMetrics metrics(tree->font());
    // Measured in the tree's own font. This is the bare text, and a cell may add margins, so the
    // width is checked as at least this much rather than equal.
    const int longest = metrics.horizontalAdvance(QString::fromStdString(names[2500]));

    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_GE(list.GetColumnWidth(0), longest);
    EXPECT_EQ(tree->header()->sectionSize(0), list.GetColumnWidth(0));
    // The cell must be as wide as its section. If the tree kept room for branch decoration, the
    // cells of the first column would be narrower by the indentation and the text could be cut.
    EXPECT_EQ(tree->visualRect(tree->model()->index(2500, 0)).width(), list.GetColumnWidth(0));
    EXPECT_LT(list.GetColumnWidth(0), longest * 2) << "no wider than the text needs";

    // A column of short texts under a long heading.
    list.InsertColumn(1, "A heading longer than every cell", LVCFMT_LEFT, 10);
    // The rows were given no text for this column, so sizing to the cells leaves it narrow. This
    // width is kept to show that the second call, which counts the heading as well, really widens
    // the column.
    ASSERT_TRUE(list.SetColumnWidth(1, LVSCW_AUTOSIZE));
    const int cells = list.GetColumnWidth(1);
    ASSERT_TRUE(list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GE(list.GetColumnWidth(1), metrics.horizontalAdvance("A heading longer than every cell"));
    EXPECT_GT(list.GetColumnWidth(1), cells);
}

// The texts the header shows, left to right: none when it is hidden.
std::vector<std::string> HeaderTexts(const CListCtrl& list)
{
    // Reads the texts from the tree's model, section by section, so a default heading of the
    // toolkit would turn up here just like a column's own.
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    std::vector<std::string> texts;
    if (tree->isHeaderHidden())
        return texts;
    for (int section = 0; section < tree->header()->count(); ++section)
        texts.push_back(tree->model()->headerData(section, Qt::Horizontal).toString().toStdString());
    return texts;
}

TEST_F(ListCtrlTest, TheHeaderShowsTheColumnsTexts)
{
    EXPECT_EQ(HeaderTexts(list), (std::vector<std::string>{"Name", "Kind"}));
    // An empty text is a heading too: the new first section must show nothing, and the other two
    // move right by one.
    list.InsertColumn(0, "", LVCFMT_LEFT, 20);
    EXPECT_EQ(HeaderTexts(list), (std::vector<std::string>{"", "Name", "Kind"}));
}

// A list without columns shows no heading of its own making ("1"), before
// and after rows and texts are given to it.
TEST(ListCtrlHeader, AListWithoutColumnsShowsNoHeading)
{
    // Does not use the fixture, because its SetUp already inserts two columns.
    TListOwner owner;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &owner, kListId));
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_EQ(HeaderTexts(list), std::vector<std::string>{});
    // Asks the model directly. HeaderTexts returns nothing for a hidden header, so a leftover "1"
    // would go unnoticed there.
    EXPECT_EQ(AfxTreeWidgetOf(&list)->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "")
        << "the toolkit's own heading of a first section";
    list.InsertItem(0, "row");
    list.SetItemText(0, 0, "again");
    EXPECT_EQ(HeaderTexts(list), std::vector<std::string>{});
    // The first real column brings the header into view, with that column's text alone.
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
    EXPECT_EQ(HeaderTexts(list), std::vector<std::string>{"Name"});
}

TEST_F(ListCtrlTest, ItemDataImagesAndStatesBelongToTheirRows)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
    item.iItem = 0;
    item.pszText = const_cast<char*>("alpha");
    item.lParam = 42;
    item.iImage = 3;
    // Bits 12 to 15 of the state hold the number of the state image, so 0x2000 is number 2 (2 <<
    // 12). Selection is a separate bit, and stateMask names both parts as valid.
    item.state = 0x2000 | LVIS_SELECTED;
    item.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED;
    ASSERT_EQ(list.InsertItem(item), 0);
    list.InsertItem(1, "beta");
    list.InsertItem(2, "gamma");

    EXPECT_EQ(list.GetItemData(0), 42);
    EXPECT_EQ(list.GetItemImage(0), 3);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK | LVIS_SELECTED), 0x2000u | LVIS_SELECTED);
    // The mask also filters what is read: the row is selected, yet just the state image bits come
    // back.
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), 0x2000u);
    EXPECT_TRUE(list.SetItemData(2, -7));
    EXPECT_EQ(list.GetItemData(2), -7);
    EXPECT_FALSE(list.SetItemData(3, 1));
    // A missing row has data 0, which a real row may have as well, and image -1. To tell whether a
    // row exists, go by the index or by the setter's result.
    EXPECT_EQ(list.GetItemData(3), 0);
    EXPECT_EQ(list.GetItemImage(3), -1);

    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // The search starts after the given row, so -1 includes row 0, while starting at 0 finds row
    // 2. When no later row matches, the result is -1.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetNextItem(0, LVNI_ALL), 1);
    // A state of 0 under the mask LVIS_SELECTED clears that one bit. Bits outside the mask, such
    // as the state image, are left alone.
    EXPECT_TRUE(list.SetItemState(0, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), 0x2000u) << "the other bits stay";
    EXPECT_FALSE(list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
}

// A list of `count` one-coloured pictures of 8 by 8: picture i has colour i.
std::unique_ptr<CImageList> Pictures(const std::vector<QColor>& colours)
{
    // The caller owns the image list. A list control gets just the pointer, through get(), and
    // GetImageList hands back that same pointer.
    auto images = std::make_unique<CImageList>();
    images->Create(8, 8, ILC_COLOR32 | ILC_MASK, 4, 0);
    for (const QColor& colour : colours) {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(colour);
        AfxAddImage(*images, picture);
    }
    return images;
}

TEST_F(ListCtrlTest, AStateImageShowsLeftOfTheRowsImageAndFollowsTheStateBits)
{
    auto small = Pictures({Qt::blue});
    auto states = Pictures({Qt::green, Qt::red});
    list.SetImageList(small.get(), LVSIL_SMALL);
    EXPECT_EQ(list.SetImageList(states.get(), LVSIL_STATE), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_STATE), states.get());
    InsertWithImage("alpha", 0);
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    // Fetches the icon anew at each call, since a change of state may give the row another one.
    // The width of 16 is 8 for the state image and 8 for the row's own.
    const auto shown = [tree]() { return tree->topLevelItem(0)->icon(0).pixmap(QSize(16, 8)).toImage(); };
    EXPECT_EQ(tree->iconSize(), QSize(16, 8)) << "room for the state image";

    // State image numbers count from 1: status 1 shows picture 0, green, and 2 shows picture 1,
    // red. Status 0 means none and leaves the place empty. It comes again at the end to show that
    // a drawn image also goes away.
    const struct {
        UINT status;
        QColor left;  // the state image's place
    } cases[] = {{0, Qt::transparent}, {1, Qt::green}, {2, Qt::red}, {0, Qt::transparent}};
    for (const auto& c : cases) {
        list.SetItemState(0, c.status << 12, LVIS_STATEIMAGEMASK);
        const QImage image = shown();
        ASSERT_EQ(image.size(), QSize(16, 8));
        // x = 2 lies in the left half and x = 12 in the right. For the empty place just the alpha
        // is compared, because the colour of a fully transparent pixel means nothing.
        EXPECT_EQ(image.pixelColor(2, 4).alpha(), c.left.alpha()) << c.status;
        if (c.left.alpha() != 0) {
            EXPECT_EQ(image.pixelColor(2, 4).rgb(), c.left.rgb()) << c.status;
        }
        EXPECT_EQ(image.pixelColor(12, 4).rgb(), QColor(Qt::blue).rgb()) << "the row's image after it";
    }
    // Without the state list the row shows its image alone again.
    list.SetImageList(nullptr, LVSIL_STATE);
    EXPECT_EQ(tree->iconSize(), QSize(8, 8));
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), small.get());
}

// A picture with one of twice its size for a dense screen: blue at 8 by 8,
// and a red and green checkerboard at 16 by 16.
HICON DensePicture()
{
    // The pixels are 0xAARRGGBB, opaque here. In the dense picture an even x + y is green and an
    // odd one red, so (0, 0) is green and (1, 0) red. Any scaling or shift by one pixel would
    // change colours.
    std::vector<std::uint32_t> plain(8 * 8, 0xFF0000FF), dense;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dense.push_back((x + y) % 2 ? 0xFFFF0000 : 0xFF00FF00);
    return platform::CreateIcon(8, 8, plain.data(), dense.data());
}

// On a screen of twice the density a row shows its picture of twice the
// size, whole, where the list has one, beside a state image of one size
// only (scaled); on a plain screen the picture of the list's size.
TEST_F(ListCtrlTest, ADenseScreenShowsTheRowsPictureOfTwiceItsSize)
{
    CImageList small;
    small.Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 0);
    HICON icon = DensePicture();
    ASSERT_EQ(small.Add(icon), 0);
    // The icon goes before the list's pictures are looked at, so the checks below depend on what
    // the image list keeps for itself.
    platform::DestroyIcon(icon);
    ASSERT_FALSE(AfxDenseImageOf(small, 0).isNull()) << "the list keeps the dense picture";
    list.SetImageList(&small, LVSIL_SMALL);
    InsertWithImage("alpha", 0);
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    // `size` is in logical units and `ratio` is the screen's density: 8 by 8 at ratio 2 comes out
    // as 16 by 16 pixels.
    const auto shown = [tree](QSize size, qreal ratio) {
        return tree->topLevelItem(0)->icon(0).pixmap(size, ratio).toImage();
    };
    QImage plain = shown(QSize(8, 8), 1);
    ASSERT_EQ(plain.size(), QSize(8, 8));
    EXPECT_EQ(plain.pixelColor(3, 3).rgb(), QColor(Qt::blue).rgb());
    QImage dense = shown(QSize(8, 8), 2);
    ASSERT_EQ(dense.size(), QSize(16, 16));
    // The sums x + y are 0, 1, 15 and 30, so green, red, red, green are expected, from both
    // corners and the middle.
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(7, 8), QPoint(15, 15)})
        EXPECT_EQ(dense.pixelColor(at).rgb(), QColor((at.x() + at.y()) % 2 ? Qt::red : Qt::green).rgb())
            << at.x() << "," << at.y() << ": each pixel of the dense picture, none blended";

    auto states = Pictures({Qt::yellow});
    list.SetImageList(states.get(), LVSIL_STATE);
    list.SetItemState(0, 1 << 12, LVIS_STATEIMAGEMASK);
    dense = shown(QSize(16, 8), 2);
    // 16 by 8 at ratio 2 makes 32 by 16 pixels. The state image takes x from 0 to 15, so x = 16 is
    // column 0 of the dense picture, green, and x = 17 is column 1, red.
    ASSERT_EQ(dense.size(), QSize(32, 16));
    EXPECT_EQ(dense.pixelColor(4, 8).rgb(), QColor(Qt::yellow).rgb()) << "the state image, scaled";
    EXPECT_EQ(dense.pixelColor(16, 0).rgb(), QColor(Qt::green).rgb()) << "then the row's dense picture";
    EXPECT_EQ(dense.pixelColor(17, 0).rgb(), QColor(Qt::red).rgb());
    // Both image lists are locals of this test and go before the fixture's list does, so they are
    // taken off it first.
    list.SetImageList(nullptr, LVSIL_STATE);
    list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListCtrlTest, ViewModesShowTheHeaderAndTheOtherColumnsInReportModeOnly)
{
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_FALSE(tree->isColumnHidden(1));
    for (DWORD mode : {LVS_ICON, LVS_SMALLICON, LVS_LIST}) {
        // The first argument takes bits out, the second puts bits in. The whole type mask has to
        // go first, because the modes are values of one field and LVS_ICON is 0, which adds
        // nothing by itself.
        list.ModifyStyle(LVS_TYPEMASK, mode);
        EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, mode);
        EXPECT_TRUE(tree->isHeaderHidden()) << mode;
        EXPECT_TRUE(tree->isColumnHidden(1)) << mode;
        EXPECT_EQ(list.GetColumnWidth(1), 80) << "a hidden column keeps its width";
    }
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_FALSE(tree->isColumnHidden(1));
    EXPECT_TRUE(list.GetStyle() & WS_VISIBLE);
}

TEST_F(ListCtrlTest, TheReportModeHidesTheHeaderUnderTheNoColumnHeaderStyle)
{
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    // This style hides the header alone, while the other view modes hide the further columns as
    // well.
    list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_FALSE(tree->isColumnHidden(1)) << "the columns stay";
    list.ModifyStyle(LVS_NOCOLUMNHEADER, 0);
    EXPECT_FALSE(tree->isHeaderHidden());
}

// A negative result puts `first` ahead, and 0 leaves the two as they stood. The values are
// compared rather than subtracted, since a difference of two LPARAMs may not fit an int.
int CompareDescending(LPARAM first, LPARAM second, LPARAM)
{
    return first > second ? -1 : first < second ? 1 : 0;
}

int CompareAscending(LPARAM first, LPARAM second, LPARAM)
{
    return -CompareDescending(first, second, 0);
}

TEST_F(ListCtrlTest, SortingOrdersTheRowsByItemDataAndKeepsSelectionAndFocus)
{
    AddRows({"one", "two", "three", "four"});
    // "two" and "four" share the value 3 to show that the sort is stable. Descending gives 3, 3,
    // 2, 1: two, four, three, one, and the selected and focused "one" goes from row 0 to row 3.
    const LPARAM data[] = {1, 3, 2, 3};
    for (int i = 0; i < 4; ++i)
        list.SetItemData(i, data[i]);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(list.SortItems(CompareDescending, 0));
    // Rows of equal data keep their order.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"two", "four", "three", "one"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_FALSE(list.SortItems(nullptr, 0));

    // Selected rows that the order parts keep their selection, each of them
    // alone.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Selected now are "four", "three" and "one". Ascending order places them at rows 3, 1 and 0,
    // with the unselected "two" between them at row 2, so the selection can no longer be one
    // range.
    EXPECT_TRUE(list.SortItems(CompareAscending, 0));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"one", "three", "two", "four"}));
    std::vector<int> selected;
    // The usual walk over selected rows: each hit is the start of the next search, until -1.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    EXPECT_EQ(list.GetAllItemData(), (std::vector<LPARAM>{1, 2, 3, 3}));

    // An order given whole moves the rows as named, their selection and the
    // focus with them; a list that names a row twice, leaves one out or
    // names one that is not there moves nothing.
    EXPECT_TRUE(list.ReorderItems({3, 0, 2, 1}));
    // Entry i of the order names the old row that comes to place i: old row 3, "four", comes
    // first, then 0, 2 and 1. The focused "one" is therefore at row 1.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"four", "one", "two", "three"}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    selected.clear();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    // The same indexes as before but for other rows: "four", "one" and "three" are selected, and
    // "two" at row 2 is still not.
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 3}));
    // In turn: row 0 twice, row 3 left out, row 4 past the end, and a negative row.
    for (const std::vector<int>& bad : {std::vector<int>{0, 0, 1, 2}, std::vector<int>{0, 1, 2},
             std::vector<int>{0, 1, 2, 4}, std::vector<int>{-1, 0, 1, 2}})
        EXPECT_FALSE(list.ReorderItems(bad));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"four", "one", "two", "three"}));
}

TEST_F(ListCtrlTest, SetItemChangesWhatItsMaskNamesOfAnExistingRow)
{
    AddRows({"one", "two"});
    list.SetItemData(1, 5);
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_TEXT;
    item.iItem = 1;
    item.iImage = 4;
    item.pszText = const_cast<char*>("TWO");
    item.lParam = 99;  // not in the mask: kept
    ASSERT_TRUE(list.SetItem(&item));
    EXPECT_EQ(list.GetItemImage(1), 4);
    EXPECT_EQ(list.GetItemText(1, 0), "TWO");
    EXPECT_EQ(list.GetItemData(1), 5);
    // A row that was given no image has image 0, unlike a missing row, which reports -1.
    EXPECT_EQ(list.GetItemImage(0), 0) << "another row keeps its image";

    // A sub-item takes a text but no image; param and state are the row's.
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iSubItem = 1;
    item.iImage = 7;
    item.pszText = const_cast<char*>("kind");
    item.state = LVIS_SELECTED;
    item.stateMask = LVIS_SELECTED;
    ASSERT_TRUE(list.SetItem(&item));
    EXPECT_EQ(list.GetItemImage(1), 4);
    EXPECT_EQ(list.GetItemText(1, 1), "kind");
    EXPECT_EQ(list.GetItemData(1), 99);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    using C = TListOwner::TChange;
    // The first SetItem tells the owner once, the second twice: the fields other than the state
    // come together with states of 0, then the state by itself with its old and new value.
    // SetItemData tells nothing, so no entry for it comes first.
    EXPECT_EQ(owner.changes, (std::vector<C>{{1, LVIF_TEXT | LVIF_IMAGE, 0, 0},
                                 {1, LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 0, 0}, {1, LVIF_STATE, 0, LVIS_SELECTED}}));

    item.iItem = 2;
    EXPECT_FALSE(list.SetItem(&item));
    EXPECT_FALSE(list.SetItem(nullptr));
}

TEST_F(ListCtrlTest, ChangesOfStateAndTextTellTheOwner)
{
    AddRows({"one", "two"});
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // no change: no notification
    list.SetItemText(0, 1, "x");
    list.SetItemState(1, 0, LVIS_SELECTED);
    using C = TListOwner::TChange;
    // Four calls make three notifications. A state change carries the bits before and after, so
    // selecting reads 0 to LVIS_SELECTED and clearing the reverse; a text change has 0 for both.
    EXPECT_EQ(owner.changes,
        (std::vector<C>{{1, LVIF_STATE, 0, LVIS_SELECTED}, {0, LVIF_TEXT, 0, 0}, {1, LVIF_STATE, LVIS_SELECTED, 0}}));
}

// Index -1 selects or clears every row at once, in one range of the view's
// selection, and tells the owner of each row whose state changed.
TEST_F(ListCtrlTest, EveryRowIsSelectedOrClearedAtOnceAndTheChangedOnesTellTheOwner)
{
    AddRows({"one", "two", "three"});
    // Row 1 is selected beforehand so that selecting every row changes just rows 0 and 2, which
    // are then the ones reported.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    owner.changes.clear();
    ASSERT_TRUE(list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    // Rows selected one after another could leave several ranges in the view. One range shows that
    // the whole list was selected in a single step.
    EXPECT_EQ(AfxTreeWidgetOf(&list)->selectionModel()->selection().size(), 1);
    using C = TListOwner::TChange;
    EXPECT_EQ(owner.changes, (std::vector<C>{{0, LVIF_STATE, 0, LVIS_SELECTED}, {2, LVIF_STATE, 0, LVIS_SELECTED}}));
    owner.changes.clear();
    ASSERT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(owner.changes.size(), 3u);
}

TEST_F(ListCtrlTest, TheUsersClicksOnRowsAndColumnHeadersTellTheOwner)
{
    AddRows({"one", "two"});
    Show();
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    QRect row = tree->visualItemRect(tree->topLevelItem(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_FALSE(owner.changes.empty());
    // A click may bring more than one change, so the last one is looked at, and its states bit by
    // bit, as the focus may change along with the selection.
    const TListOwner::TChange& last = owner.changes.back();
    EXPECT_EQ(last.item, 1);
    EXPECT_EQ(last.changed, LVIF_STATE);
    EXPECT_TRUE(last.newState & LVIS_SELECTED);
    EXPECT_FALSE(last.oldState & LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    QHeaderView* header = tree->header();
    // Five pixels into section 1, half way down the header: inside the heading and off the border
    // where a drag would resize the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(owner.columnClicks, (std::vector<int>{1}));
}

TEST_F(ListCtrlTest, ADoubleClickTellsTheOwnerTheRowUnderTheMouse)
{
    AddRows({"one", "two"});
    Show();
    QTreeWidget* tree = AfxTreeWidgetOf(&list);
    QRect second = tree->visualItemRect(tree->topLevelItem(1));
    struct Case {
        QPoint at;
        int row;
    };
    // The second point lies 40 pixels below the last row, on empty ground. The owner is still
    // told, once, with row -1.
    const Case cases[] = {{second.center(), 1}, {QPoint(second.center().x(), second.bottom() + 40), -1}};
    for (const Case& c : cases) {
        owner.doubleClicks.clear();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(owner.doubleClicks, (std::vector<int>{c.row})) << c.row;
    }
}

TEST_F(ListCtrlTest, CallbackTextsComeFromTheOwner)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // LPSTR_TEXTCALLBACK is a marker in place of a text: the list asks the owner through
    // LVN_GETDISPINFO when the text is wanted. The data, 5, is what the owner builds its answer
    // from.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = 5;
    ASSERT_EQ(list.InsertItem(item), 0);
    list.SetItemText(0, 1, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(list.GetItemText(0, 0), "row 5");
    EXPECT_EQ(list.GetItemText(0, 1), "5:1");
    // The marker belongs to a single cell, and an ordinary text replaces it.
    list.SetItemText(0, 1, "own");
    EXPECT_EQ(list.GetItemText(0, 1), "own");
}

// Table: how a label edit ends, by the key that closes it and the owner's
// answers, and what the row's text is then.
TEST_F(ListCtrlTest, ALabelEditAsksTheOwnerBeforeAndAfter)
{
    struct Case {
        const char* name;
        LRESULT beginAnswer;
        Qt::Key closing;
        LRESULT endAnswer;
        std::optional<std::string> ended;  // the text LVN_ENDLABELEDIT tells
        const char* kept;
    } cases[] = {
        {"accepted", 0, Qt::Key_Return, 1, "gamma", "gamma"},
        {"refused by the owner", 0, Qt::Key_Return, 0, "gamma", "beta"},
        {"cancelled", 0, Qt::Key_Escape, 1, std::nullopt, "beta"},
    };
    AddRows({"alpha", "beta"});
    Show();
    for (const Case& c : cases) {
        // The accepted case leaves "gamma" in the row, so each case puts "beta" back before it
        // starts.
        list.SetItemText(1, 0, "beta");
        owner.labels.clear();
        owner.beginAnswer = c.beginAnswer;
        owner.endAnswer = c.endAnswer;
        CWnd* edit = list.EditLabel(1);
        ASSERT_NE(edit, nullptr) << c.name;
        EXPECT_EQ(list.GetEditControl(), edit) << c.name;
        auto* line = qobject_cast<QLineEdit*>(AfxWidgetOf(edit));
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_EQ(line->text().toStdString(), "beta") << c.name;
        // With the old text selected, the typed one replaces it. Otherwise the result could be a
        // mix of both.
        line->selectAll();
        QTest::keyClicks(line, "gamma");
        QTest::keyClick(line, c.closing);
        // The view may close the edit from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return list.GetEditControl() == nullptr; }, kHangGuardMs)) << c.name;
        using N = TListOwner::TLabelNote;
        // The begin note carries the text as it was, the end note the text as typed, even when the
        // owner then refuses it. After Escape the end note still comes, but without a text.
        EXPECT_EQ(owner.labels, (std::vector<N>{{LVN_BEGINLABELEDIT, 1, "beta"}, {LVN_ENDLABELEDIT, 1, c.ended}}))
            << c.name;
        EXPECT_EQ(list.GetItemText(1, 0), c.kept) << c.name;
    }
}

TEST_F(ListCtrlTest, TheOwnerMayRefuseALabelEdit)
{
    AddRows({"alpha"});
    Show();
    owner.beginAnswer = 1;
    EXPECT_EQ(list.EditLabel(0), nullptr);
    EXPECT_EQ(list.GetEditControl(), nullptr);
    using N = TListOwner::TLabelNote;
    // The owner is asked once and no end note follows, since no edit was opened.
    EXPECT_EQ(owner.labels, (std::vector<N>{{LVN_BEGINLABELEDIT, 0, "alpha"}}));
    // A missing row is turned down before the owner is asked, so the count of notes stays at 1.
    EXPECT_EQ(list.EditLabel(3), nullptr) << "no such row";
    EXPECT_EQ(owner.labels.size(), 1u);
}

// Table: F2 on the focused row edits its label under LVS_EDITLABELS only.
TEST_F(ListCtrlTest, TheUserEditsALabelWithF2UnderTheEditLabelsStyle)
{
    struct Case {
        DWORD style;
        std::size_t notes;
    } cases[] = {{0, 0}, {LVS_EDITLABELS, 1}};
    AddRows({"alpha", "beta"});
    Show();
    for (const Case& c : cases) {
        // Takes the style out first and then adds the case's own, so each case sets it whatever
        // the one before left.
        list.ModifyStyle(LVS_EDITLABELS, c.style);
        owner.labels.clear();
        // F2 acts on the view's current row, so row 1 gets the focus as well as the selection.
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        QTreeWidget* tree = AfxTreeWidgetOf(&list);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
        // Counted while the edit is still open, so the single note is LVN_BEGINLABELEDIT; the end
        // note comes with the Escape below.
        EXPECT_EQ(owner.labels.size(), c.notes) << c.style;
        // Closes the edit where one was opened, so that neither the next case nor the end of the
        // test meets an open editor. Without the style there is none, and the wait below ends at
        // once.
        if (CWnd* edit = list.GetEditControl())
            QTest::keyClick(AfxWidgetOf(edit), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([this] { return list.GetEditControl() == nullptr; }, kHangGuardMs));
    }
}

}  // namespace
