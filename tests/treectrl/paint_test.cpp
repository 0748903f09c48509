// The tree control's pixels, offscreen: tree lines in their columns and
// colours by level, no level-0 line for a single root, one outline around
// adjacent selected rows of an unfocused control; and a picture of a tree
// with bitmaps and columns written to build/tests/treectrl.png.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "support/qt/recording_window.h"
#include "treectrl/nodectrlapi.h"
#include "treectrl/treewindow.h"
#include "ui/wndclass.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFFFF0000, kBlack = 0xFF000000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

TreeNodeDefTag Def(const char* text)
{
    TreeNodeDefTag def{};
    def.text = const_cast<char*>(text);
    def.textLength = static_cast<int>(std::char_traits<char>::length(text));
    return def;
}

TreeNodeTag* Add(HWND tree, TreeNodeTag* parent, const char* text)
{
    TreeNodeDefTag def = Def(text);
    EXPECT_EQ(NDT_AddChildren(tree, parent, 1, &def), 0);
    return def.node;
}

class Paint : public ::testing::Test {
protected:
    TRecordingWindow parent{400, 300};

    HWND Make(DWORD style, int width = 240, int height = 200)
    {
        HWND tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, width, height, style, 0, 5);
        EXPECT_NE(tree, nullptr);
        NDC_SetWindowColor(tree, kWhite);
        NDC_SetTextColor(tree, 0x000000);
        NDC_SetHilightColor(tree, 0x00FF00);
        NDT_SetLevelIndentation(tree, 20);
        parent.GetWidget()->show();
        QCoreApplication::processEvents();
        // The pictures are of an unfocused control unless a test gives it the focus.
        TTreeCtrl::From(tree)->GetWidget()->clearFocus();
        return tree;
    }
    static QImage Grab(HWND tree) { return TTreeCtrl::From(tree)->Viewport()->grab().toImage(); }
};

TEST_F(Paint, LinesRunInTheirColumnsRedBlackBlueByLevel)
{
    HWND tree = Make(NDS_ROOTLINES);
    TreeNodeTag* a = Add(tree, nullptr, "A");
    Add(tree, nullptr, "B");
    TreeNodeTag* a1 = Add(tree, a, "A1");
    Add(tree, a, "A2");
    Add(tree, a1, "A1a");
    Add(tree, a1, "A1b");
    // Rows: A, A1, A1a, A1b, A2, B; row 2 has lines of levels 0, 1 and 2.
    ASSERT_EQ(NDC_GetNodeIndex(tree, a1), 1);
    int rh = NDC_GetItemNodeHeight(tree);
    QImage image = Grab(tree);
    int top = 2 * rh;
    const QRgb colours[] = {kRed, kBlack, kBlue};
    for (int k = 0; k < 3; ++k) {
        int x = 10 + 20 * k;
        EXPECT_EQ(image.pixel(x, top + 1), colours[k]) << "level " << k;
        EXPECT_EQ(image.pixel(x, top + rh - 1), colours[k]) << "level " << k;
        EXPECT_EQ(image.pixel(x - 1, top + 1), 0xFFFFFFFFu) << "one pixel wide";
        EXPECT_EQ(image.pixel(x + 1, top + 1), 0xFFFFFFFFu) << "one pixel wide";
    }
    EXPECT_EQ(image.pixel(55, top + rh / 2), kBlue) << "the stub of the row's own level";
    EXPECT_EQ(image.pixel(10, rh + 1), kRed) << "two roots: the level-0 line joins them";
}

TEST_F(Paint, ASingleRootHasNoLevelZeroLine)
{
    HWND tree = Make(NDS_ROOTLINES);
    TreeNodeTag* root = Add(tree, nullptr, "Root");
    Add(tree, root, "Child");
    int rh = NDC_GetItemNodeHeight(tree);
    QImage image = Grab(tree);
    for (int y : {1, rh - 1, rh + 1, 2 * rh - 1})
        EXPECT_EQ(image.pixel(10, y), 0xFFFFFFFFu) << "y " << y;
    EXPECT_EQ(image.pixel(15, rh / 2), kRed) << "the root keeps its stub";
    EXPECT_EQ(image.pixel(30, rh + 1), kBlack) << "the child's own line";
}

TEST_F(Paint, AdjacentSelectedRowsOfAnUnfocusedControlShareOneOutline)
{
    HWND tree = Make(NDS_MULTISEL | NDS_NOLINES);
    for (const char* text : {"First", "Second", "Second", "Fourth"})
        Add(tree, nullptr, text);
    NDC_SelectItem(tree, 1, 1);
    NDC_SelectItem(tree, 2, 1);
    ASSERT_FALSE(TTreeCtrl::From(tree)->hasFocus);
    int rh = NDC_GetItemNodeHeight(tree);
    QImage image = Grab(tree);
    int top1 = rh, top2 = 2 * rh;
    EXPECT_EQ(image.pixel(0, top1 + rh / 2), kGreen) << "left edge of the first";
    EXPECT_EQ(image.pixel(0, top2 + rh / 2), kGreen) << "left edge of the second";
    EXPECT_EQ(image.pixel(3, top1), kGreen) << "top of the group";
    EXPECT_EQ(image.pixel(3, top2 + rh - 1), kGreen) << "bottom of the group";
    EXPECT_EQ(image.pixel(3, top2 - 1), 0xFFFFFFFFu) << "no line between the two rows";
    EXPECT_EQ(image.pixel(3, top2), 0xFFFFFFFFu) << "no line between the two rows";
    EXPECT_EQ(image.pixel(3, top1 - 1), 0xFFFFFFFFu) << "the row above is plain";
}

// A small bitmap of one colour with a white background frame.
TBitmap Square(std::uint32_t rgb)
{
    TBitmap bitmap;
    bitmap.width = bitmap.height = 12;
    bitmap.bitCount = 4;
    bitmap.colours = {0xFFFFFF, rgb};
    bitmap.indexes.assign(144, 1);
    for (int i = 0; i < 12; ++i) {
        bitmap.indexes[static_cast<std::size_t>(i)] = 0;
        bitmap.indexes[static_cast<std::size_t>(132 + i)] = 0;
    }
    return bitmap;
}

TEST_F(Paint, APictureOfATreeWithBitmapsAndColumns)
{
    HWND tree = Make(NDS_ROOTLINES | NDS_MULTISEL, 380, 240);
    TBitmap folder = Square(0xE0B040), leaf = Square(0x4080E0);
    ASSERT_EQ(NDC_BitmapDefSetBitmap(tree, -1, 1, &folder, nullptr, 1), 0);
    ASSERT_EQ(NDC_BitmapDefSetBitmap(tree, -1, 2, &leaf, nullptr, 1), 1);
    NDC_SetBitmapSpace(tree, 0, 16, 16, 1);
    NDC_SetXSpaceBeforeText(tree, 4);
    int edges[] = {120, 200};
    TreeNodeTag* classes = Add(tree, nullptr, "Classes");
    NDC_SetNodeBitmapDef(tree, classes, 0, 0, 0);
    ASSERT_EQ(NDC_SetNodeVariableColumns(tree, classes, 2, '\t', edges, 4, 0), 0);
    NDC_AlignColumnNodesRight(tree, classes, 1);
    const char* rows[] = {"TShape\t12\tbase class", "TCircle\t4\tderived", "TSquare\t6\tderived"};
    TreeNodeTag* last = nullptr;
    for (const char* text : rows) {
        last = Add(tree, classes, text);
        NDC_SetNodeBitmapDef(tree, last, 0, 1, 0);
    }
    NDC_GrayNodeText(tree, last, 1);
    TreeNodeTag* other = Add(tree, nullptr, "Functions");
    NDC_SetNodeBitmapDef(tree, other, 0, 0, 0);
    NDC_SelectNode(tree, NDT_GetFirstChild(tree, classes), 1);
    QImage image = Grab(tree);
    std::string path = std::string(ZRVN_TEST_BIN_DIR) + "/treectrl.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    int rh = NDC_GetItemNodeHeight(tree);
    // Row 1 (level 1) starts at 40; its bitmap, centred in the 16-pixel
    // space, is blue inside its white frame.
    EXPECT_EQ(image.pixel(40 + 8, rh + rh / 2), 0xFF4080E0u);
    EXPECT_EQ(image.pixel(20 + 8, rh / 2), 0xFFE0B040u);
}

}  // namespace
