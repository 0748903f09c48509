// The tree control's pixels, offscreen: tree lines in their columns and
// colours by level, no level-0 line for a single root, one outline around
// adjacent selected rows of an unfocused control, dotted lines, grayed text
// thinned where no gray colour stands out, line colours as the display shows
// them; owner-drawn bitmap spaces drawn through a device context; and a picture of a tree with bitmaps and columns written to
// build/tests/treectrl.png.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "support/qt/recording_window.h"
#include "treectrl/nodectrlapi.h"
#include "treectrl/treewindow.h"
#include "ui/dc.h"
#include "ui/qt/wndqt.h"
#include "ui/wndclass.h"

namespace {

// Draws tree controls offscreen and compares single pixels of the grabbed picture with expected
// colours. The fixture makes a control with known colours and a 20-pixel indentation, the helpers
// insert nodes through library blocks, and each test then grabs the viewport and reads it. Probe
// positions are computed: y from the row height the control reports, x from the indentation.
// Setters therefore have to run before the grab that is meant to show them, and a grabbed image
// does not follow later changes.
constexpr COLORREF kWhite = 0xFFFFFF;
// A QRgb is 0xAARRGGBB while a COLORREF is 0x00BBGGRR, so the red pixel 0xFFFF0000 corresponds to
// the COLORREF 0x0000FF. Grabbed pixels are opaque, hence the leading FF here and in the white
// 0xFFFFFFFF of the checks.
constexpr QRgb kRed = 0xFFFF0000, kBlack = 0xFF000000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Inserts one node of `text` through `insert(definitions)`, in a block the
// library allocated (the insert calls take no other); the new node.
template <class Insert> TreeNodeTag* InsertOne(HWND tree, const char* text, Insert insert)
{
    TreeNodeDefTag* def = NDC_NodeDefAlloc(tree, 1);
    EXPECT_NE(def, nullptr);
    if (def == nullptr)
        return nullptr;
    // The length leaves out the terminator: "Root" is passed as 4.
    EXPECT_EQ(NDC_NodeDefSetText(tree, def, 0, static_cast<int>(std::char_traits<char>::length(text)), text, 0), 0);
    // A failed insertion is reported but does not leave the helper, so the block is freed in that
    // case too.
    EXPECT_EQ(insert(def), 0);
    // The insertion writes the new node into the definition, which lives in the block, so it is
    // read before the block is freed.
    TreeNodeTag* node = def->node;
    NDC_NodeDefFree(tree, def);
    return node;
}

// A null parent adds a root; otherwise the node becomes the parent's last child.
TreeNodeTag* Add(HWND tree, TreeNodeTag* parent, const char* text)
{
    return InsertOne(tree, text, [&](TreeNodeDefTag* def) { return NDT_AddChildren(tree, parent, 1, def); });
}

class Paint : public ::testing::Test {
protected:
    TRecordingWindow parent{400, 300};

    // Sets each colour the pixel checks rely on, so that the result does not depend on the
    // system's colours, then shows the parent and takes the focus away.
    HWND Make(DWORD style, int width = 240, int height = 200)
    {
        HWND tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, width, height, style, 0, 5);
        EXPECT_NE(tree, nullptr);
        NDC_SetWindowColor(tree, kWhite);
        NDC_SetTextColor(tree, 0x000000);
        // Green has the same value in both byte orders, so this is the kGreen that the outline
        // checks look for.
        NDC_SetHilightColor(tree, 0x00FF00);
        // With 20 pixels a level, the line of column k runs in the column's middle, at x = 10 + 20
        // * k.
        NDT_SetLevelIndentation(tree, 20);
        AfxWidgetOf(&parent)->show();
        // Pending events of the show are handled first, so that a focus they bring is cleared
        // below and does not arrive afterwards.
        QCoreApplication::processEvents();
        // The pictures are of an unfocused control unless a test gives it the focus.
        AfxWidgetOf(TTreeCtrl::From(tree))->clearFocus();
        return tree;
    }
    // Only the viewport is drawn into the image, so with nothing scrolled row r begins at y = r *
    // row height.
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
        // The three lines stand at x 10, 30 and 50. A1a is followed by A1b, A1 by A2 and A by B,
        // so all three run through the row's full height, down to its last pixel.
        int x = 10 + 20 * k;
        EXPECT_EQ(image.pixel(x, top + 1), colours[k]) << "level " << k;
        EXPECT_EQ(image.pixel(x, top + rh - 1), colours[k]) << "level " << k;
        EXPECT_EQ(image.pixel(x - 1, top + 1), 0xFFFFFFFFu) << "one pixel wide";
        EXPECT_EQ(image.pixel(x + 1, top + 1), 0xFFFFFFFFu) << "one pixel wide";
    }
    // x 55 lies between the level-2 line at 50 and the row's content, which begins at 60.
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
    // The second and the last pixel row of row 0, then the same two of row 1.
    for (int y : {1, rh - 1, rh + 1, 2 * rh - 1})
        EXPECT_EQ(image.pixel(10, y), 0xFFFFFFFFu) << "y " << y;
    // x 15 is right of the column's middle at 10, so it meets the horizontal stub and not the
    // missing vertical line.
    EXPECT_EQ(image.pixel(15, rh / 2), kRed) << "the root keeps its stub";
    EXPECT_EQ(image.pixel(30, rh + 1), kBlack) << "the child's own line";
}

TEST_F(Paint, AdjacentSelectedRowsOfAnUnfocusedControlShareOneOutline)
{
    HWND tree = Make(NDS_MULTISEL | NDS_NOLINES);
    // Rows 0 and 3 stay unselected, so the outline around rows 1 and 2 has a plain neighbour on
    // both sides.
    for (const char* text : {"First", "Second", "Second", "Fourth"})
        Add(tree, nullptr, text);
    NDC_SelectItem(tree, 1, 1);
    NDC_SelectItem(tree, 2, 1);
    // The outline belongs to the unfocused look; with the focus the pixels below would mean
    // something else.
    ASSERT_FALSE(TTreeCtrl::From(tree)->hasFocus);
    int rh = NDC_GetItemNodeHeight(tree);
    QImage image = Grab(tree);
    int top1 = rh, top2 = 2 * rh;
    EXPECT_EQ(image.pixel(0, top1 + rh / 2), kGreen) << "left edge of the first";
    EXPECT_EQ(image.pixel(0, top2 + rh / 2), kGreen) << "left edge of the second";
    // x 3 is clear of the left edge at x 0, so a green pixel here can only come from a horizontal
    // edge.
    EXPECT_EQ(image.pixel(3, top1), kGreen) << "top of the group";
    EXPECT_EQ(image.pixel(3, top2 + rh - 1), kGreen) << "bottom of the group";
    // The last pixel row of row 1 and the first of row 2: separate outlines would colour both.
    EXPECT_EQ(image.pixel(3, top2 - 1), 0xFFFFFFFFu) << "no line between the two rows";
    EXPECT_EQ(image.pixel(3, top2), 0xFFFFFFFFu) << "no line between the two rows";
    EXPECT_EQ(image.pixel(3, top1 - 1), 0xFFFFFFFFu) << "the row above is plain";
}

TEST_F(Paint, DottedLinesShowEveryOtherPixelOnAnEvenRowHeight)
{
    // Without NDS_ROOTLINES there is no column for level 0, so the level-1 line moves from x 30 to
    // x 10.
    HWND tree = Make(NDS_DOTTEDLINES);
    TreeNodeTag* root = Add(tree, nullptr, "Root");
    Add(tree, root, "One");
    Add(tree, root, "Two");
    int rh = NDC_GetItemNodeHeight(tree);
    // With an even height the tops of rows 1 and 2 are both even, and the dots can alternate
    // across the row boundary without two equal pixels meeting.
    EXPECT_EQ(rh % 2, 0);
    QImage image = Grab(tree);
    // The level-1 line runs at x 10 through row 1 and down to the middle of
    // row 2, the last child.
    int dark = 0;
    // Each turn also reads y + 1, so the loop ends one early and stays above the stub in the
    // middle of row 2. For a height of 16, y runs from 16 to 38 and the last pixel read is at 39.
    for (int y = rh; y < 2 * rh + rh / 2 - 1; ++y) {
        bool here = image.pixel(10, y) == kBlack;
        bool below = image.pixel(10, y + 1) == kBlack;
        // Neighbours must differ in being black, and the next check allows no colour but black and
        // white, which together force strict alternation.
        EXPECT_NE(here, below) << "y " << y;
        EXPECT_TRUE(here || image.pixel(10, y) == 0xFFFFFFFFu) << "y " << y;
        dark += here ? 1 : 0;
    }
    // About one and a half rows are walked, half of them dark: for a height of 16, 11 or 12 of 23
    // pixels, above the 8 required.
    EXPECT_GT(dark, rh / 2);
}

// The pixels a row's text inks on the white window: some, and never two side
// by side when the text is thinned.
struct TInk {
    // Counts each pixel that is not pure white, whatever its shade.
    int dark = 0;
    // Counts inked pixels whose right neighbour is inked too, so a run of three adds 2.
    int sideBySide = 0;
};

TInk InkOf(const QImage& image, int top, int height, int left)
{
    TInk ink;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < image.width() - 1; ++x) {
            if (image.pixel(x, y) == 0xFFFFFFFFu)
                continue;
            ++ink.dark;
            // The loop stops one column before the image's edge, which keeps x + 1 inside it.
            if (image.pixel(x + 1, y) != 0xFFFFFFFFu)
                ++ink.sideBySide;
        }
    return ink;
}

TEST_F(Paint, GrayedTextIsThinnedWhenTheGrayColourDoesNotStandOut)
{
    // Without lines, the text is the only ink in a row.
    HWND tree = Make(NDS_NOLINES);
    Add(tree, nullptr, "MMMM plain");
    TreeNodeTag* grayed = Add(tree, nullptr, "MMMM grayed");
    NDC_GrayNodeText(tree, grayed, 1);
    int rh = NDC_GetItemNodeHeight(tree);

    NDC_SetGrayTextColor(tree, 0x404040);
    QImage image = Grab(tree);
    TInk solid = InkOf(image, rh, rh, 0);
    // Solid strokes of the letters are wider than a pixel or run horizontally, so neighbours must
    // occur.
    EXPECT_GT(solid.sideBySide, 0) << "a gray that stands out: the text in it";

    NDC_SetGrayTextColor(tree, kWhite);  // the window's colour
    image = Grab(tree);
    TInk thinned = InkOf(image, rh, rh, 0);
    // Guards the next check, which a row with no text at all would pass as well.
    EXPECT_GT(thinned.dark, 10);
    EXPECT_EQ(thinned.sideBySide, 0);
    EXPECT_GT(InkOf(image, 0, rh, 0).sideBySide, 0) << "the plain row keeps its text";
}

TEST_F(Paint, ASystemColourChangeIsTakenAfresh)
{
    // Made without the fixture's helper, which would set a text colour: here the text colours have
    // to come from the system.
    HWND tree = NDT_CreateTree(nullptr, parent.m_hWnd, 0, 0, 240, 200, NDS_NOLINES, 0, 5);
    NDC_SetWindowColor(tree, kWhite);
    AfxWidgetOf(&parent)->show();
    TreeNodeTag* grayed = Add(tree, nullptr, "MMMM grayed");
    NDC_GrayNodeText(tree, grayed, 1);
    int rh = NDC_GetItemNodeHeight(tree);
    EXPECT_GT(InkOf(Grab(tree), 0, rh, 0).sideBySide, 0);

    // The system's gray text becomes its text colour: no gray stands out.
    auto previous = platform::SetSysColorHook([](int index) -> std::uint32_t {
        // Gray text and window text both become black, everything else white.
        return index == COLOR_GRAYTEXT || index == COLOR_WINDOWTEXT ? 0x000000 : 0xFFFFFF;
    });
    // The message is what makes the control take the system's colours again after the hook has
    // changed them.
    platform::SendMessage(tree, WM_SYSCOLORCHANGE, 0, 0);
    TInk thinned = InkOf(Grab(tree), 0, rh, 0);
    // The previous hook is put back before the checks, so that later tests do not run with these
    // colours.
    platform::SetSysColorHook(previous);
    EXPECT_GT(thinned.dark, 10);
    EXPECT_EQ(thinned.sideBySide, 0);
}

TEST_F(Paint, AFlatListDrawsNoLinesAndALineInTheWindowColourStaysVisible)
{
    // Root lines are asked for in the style, and again by NDT_ShowLines below; the flat list has
    // to ignore both.
    HWND list = NDL_CreateList(nullptr, parent.m_hWnd, 0, 0, 240, 200, NDS_FLATLIST | NDS_ROOTLINES, 0, 6);
    NDC_SetWindowColor(list, kWhite);
    NDT_SetLevelIndentation(list, 20);
    for (const char* text : {"One", "Two", "Three"}) {
        ASSERT_NE(InsertOne(list, text, [&](TreeNodeDefTag* def) { return NDL_AddListItems(list, 1, def); }), nullptr);
    }
    NDT_ShowLines(list, 1);
    AfxWidgetOf(&parent)->show();
    int rh = NDC_GetItemNodeHeight(list);
    QImage image = Grab(list);
    for (int y = 0; y < 3 * rh; ++y)
        EXPECT_EQ(image.pixel(10, y), 0xFFFFFFFFu) << "y " << y;

    HWND tree = Make(NDS_ROOTLINES);
    Add(tree, nullptr, "A");
    Add(tree, nullptr, "B");
    NDT_SetLineColor(tree, 0, kWhite);
    // Just below the middle of row 0, where the level-0 line leaves A on its way down to B.
    EXPECT_EQ(Grab(tree).pixel(10, rh / 2 + 1), kBlack) << "white on a white window is drawn black";
    // Window and line get the same colour again, this time not white, so the line has to switch to
    // white to be seen.
    NDC_SetWindowColor(tree, 0x000080);
    NDT_SetLineColor(tree, 0, 0x000080);
    EXPECT_EQ(Grab(tree).pixel(10, rh / 2 + 1), 0xFFFFFFFFu) << "on any other window, white";
}

TEST(PaintColours, TheNearestColourOfADisplay)
{
    struct TCase {
        COLORREF colour;
        int depth;
        COLORREF nearest;
    };
    // The 16-bit case keeps 5, 6 and 5 bits: 0x80 becomes 16 of 31, widened to 0x84, and in green
    // 32 of 63, widened to 0x82. At 15 bits green has 5 bits too, giving 0x84 throughout. Full and
    // zero channels survive at each depth, and 24 and 32 bits change nothing.
    const TCase cases[] = {
        {0x808080, 32, 0x808080},
        {0x123456, 24, 0x123456},
        {0x808080, 16, 0x848284},
        {0x808080, 15, 0x848484},
        {0xFFFFFF, 16, 0xFFFFFF},
        {0x0000FF, 15, 0x0000FF},
        {0x000000, 16, 0x000000},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TTreeCtrl::NearestColour(c.colour, c.depth), c.nearest)
            << std::hex << c.colour << " at " << std::dec << c.depth;
}

TEST_F(Paint, ALineColourSetIsTheOneDrawn)
{
    HWND tree = Make(NDS_ROOTLINES);
    TreeNodeTag* a = Add(tree, nullptr, "A");
    Add(tree, nullptr, "B");
    Add(tree, a, "A1");
    ASSERT_EQ(NDT_SetLineColor(tree, 1, 0x00FF00), 0);
    // Index 7 returns 0 like a valid one, so the status alone does not tell whether a colour was
    // taken.
    ASSERT_EQ(NDT_SetLineColor(tree, 7, 0x00FFFF), 0) << "no such kind: ignored";
    int rh = NDC_GetItemNodeHeight(tree);
    QImage image = Grab(tree);
    EXPECT_EQ(image.pixel(30, rh + 1), kGreen) << "level 1";
    EXPECT_EQ(image.pixel(10, rh + 1), kRed) << "level 0 keeps its colour";
}

// An owner-draw callback that fills each space with the colour its value
// names and stops the row after the space `stopAfter` (-1: never).
struct TOwnerDrawRecord {
    int stopAfter = -1;
    std::vector<std::pair<int, int>> drawn;  // (space, value)
    // Stays true once a single call has been given a memory context.
    bool memoryGiven = false;
};

// `user` carries the address of the test's record. A nonzero result ends the row, so the space
// that returns it has itself been recorded and filled already.
int FillSpace(
    HWND, CDC* dc, CDC* memory, TreeNodeTag*, int space, const TreeRectTag* rect, int value, int, int, LPARAM user)
{
    auto* record = reinterpret_cast<TOwnerDrawRecord*>(user);
    record->drawn.emplace_back(space, value);
    record->memoryGiven = record->memoryGiven || memory != nullptr;
    dc->FillSolidRect(CRect(rect->left, rect->top, rect->right, rect->bottom), static_cast<COLORREF>(value));
    // With stopAfter 0, space 0 is painted and returns 1, and space 1 is not asked for.
    return space == record->stopAfter ? 1 : 0;
}

TEST_F(Paint, OwnerDrawnSpacesAreDrawnThroughADeviceContext)
{
    // Red and blue in a COLORREF's byte order (blue in the high byte).
    constexpr int kRedRef = 0x0000FF, kBlueRef = 0xFF0000;
    struct Case {
        int stopAfter;
        bool secondDrawn;
    };
    // Each case has its own control and record, so calls of one do not show up in the other.
    for (Case c : {Case{-1, true}, Case{0, false}}) {
        HWND tree = Make(NDS_NOLINES);
        TOwnerDrawRecord record{c.stopAfter, {}, false};
        ASSERT_EQ(NDC_SetBitmapOwnerDrawCallBack(tree, &FillSpace, reinterpret_cast<LPARAM>(&record)), 0);
        // Two 16-pixel spaces cover x 0 to 15 and 16 to 31; the probes at 8 and 24 are their
        // middles.
        NDC_SetBitmapSpace(tree, 0, 16, 16, 1);
        NDC_SetBitmapSpace(tree, 1, 16, 16, 1);
        Add(tree, nullptr, "Plain");
        InsertOne(tree, "Drawn", [&](TreeNodeDefTag* def) {
            // The values are plain colours here, handed on to the callback unchanged; they belong
            // to the definition and so must be set before the insertion.
            EXPECT_EQ(NDC_NodeDefSetBitmap(tree, def, 0, 0, kRedRef, 0), 0);
            EXPECT_EQ(NDC_NodeDefSetBitmap(tree, def, 0, 1, kBlueRef, 0), 0);
            return NDT_AddChildren(tree, nullptr, 1, def);
        });
        int rh = NDC_GetItemNodeHeight(tree);
        QImage image = Grab(tree);
        SCOPED_TRACE(c.stopAfter);
        EXPECT_EQ(image.pixel(8, rh + rh / 2), kRed) << "space 0 of row 1";
        EXPECT_EQ(image.pixel(24, rh + rh / 2), c.secondDrawn ? kBlue : 0xFFFFFFFFu) << "space 1 of row 1";
        EXPECT_NE(image.pixel(8, rh / 2), kRed) << "a row without values calls nothing";
        EXPECT_FALSE(record.memoryGiven);
        // Without a recorded call the loop below would check nothing and pass.
        ASSERT_FALSE(record.drawn.empty());
        for (const auto& [space, value] : record.drawn)
            EXPECT_EQ(value, space == 0 ? kRedRef : kBlueRef) << "space " << space;
        bool second =
            std::find(record.drawn.begin(), record.drawn.end(), std::make_pair(1, kBlueRef)) != record.drawn.end();
        EXPECT_EQ(second, c.secondDrawn);
    }
}

// A small bitmap of one colour with a white background frame.
TBitmap Square(std::uint32_t rgb)
{
    TBitmap bitmap;
    bitmap.width = bitmap.height = 12;
    bitmap.bitCount = 4;
    // Index 0 is white, index 1 the given colour. These are 0xRRGGBB, not a COLORREF, so 0xE0B040
    // is read back as the pixel 0xFFE0B040.
    bitmap.colours = {0xFFFFFF, rgb};
    // One entry for each of the 12 * 12 pixels, all in the given colour at first.
    bitmap.indexes.assign(144, 1);
    // Whitens the first row, entries 0 to 11, and the last, entries 132 to 143.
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
    // Index -1 adds a definition and the result is its index: 0 for the folder, 1 for the leaf,
    // the numbers given to NDC_SetNodeBitmapDef below.
    ASSERT_EQ(NDC_BitmapDefSetBitmap(tree, -1, 1, &folder, nullptr, 1), 0);
    ASSERT_EQ(NDC_BitmapDefSetBitmap(tree, -1, 2, &leaf, nullptr, 1), 1);
    NDC_SetBitmapSpace(tree, 0, 16, 16, 1);
    NDC_SetXSpaceBeforeText(tree, 4);
    int edges[] = {120, 200};
    TreeNodeTag* classes = Add(tree, nullptr, "Classes");
    NDC_SetNodeBitmapDef(tree, classes, 0, 0, 0);
    // The tab splits the children's texts, so two tabs make three columns, divided at the two
    // edges.
    ASSERT_EQ(NDC_SetNodeVariableColumns(tree, classes, 2, '\t', edges, 4, 0), 0);
    NDC_AlignColumnNodesRight(tree, classes, 1);
    const char* rows[] = {"TShape\t12\tbase class", "TCircle\t4\tderived", "TSquare\t6\tderived"};
    TreeNodeTag* last = nullptr;
    for (const char* text : rows) {
        last = Add(tree, classes, text);
        NDC_SetNodeBitmapDef(tree, last, 0, 1, 0);
    }
    // After the loop `last` is the TSquare row.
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
    // Row 0 has level 0 and starts one indentation further left, at 20. The middle of the row
    // avoids the bitmap's white first and last pixel rows.
    EXPECT_EQ(image.pixel(20 + 8, rh / 2), 0xFFE0B040u);
}

}  // namespace
