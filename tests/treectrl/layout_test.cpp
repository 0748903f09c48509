// The geometry of the tree control without a window: hit tests of the micro
// slot, the bitmap spaces, the text, the columns and the space right of the
// text with fixed metrics; the inspector position; the rows to paint; the
// top index that shows a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "treectrl/treelayout.h"

namespace {

// Every character is `perChar` pixels wide.
class TFixedMeasure : public TTextMeasure {
public:
    explicit TFixedMeasure(int perChar) : perChar(perChar) {}
    // Font and weight are ignored, which makes widths plain arithmetic: "abc" at 7 pixels per
    // character is 21 wide.
    int TextWidth(const char*, int length, int, bool) override { return length * perChar; }
    int perChar;
};

// Connects the rows to the measuring: when the rows need a node's text measured, the width comes
// from the given measure and no font or window is involved. The measure is held by reference and
// has to outlive this object.
class TMeasuringServices : public TTreeRowServices {
public:
    explicit TMeasuringServices(TTextMeasure& measure) : measure(measure) {}
    void MeasureText(TreeNodeTag& node) override { TTreeLayout::Measure(node, measure, false); }
    TTextMeasure& measure;
};

TreeNodeDefTag Def(const char* text)
{
    // Starts from all zeros, which means no bitmap and no micro. The text is borrowed, not copied,
    // so it has to live until the definition has been added.
    TreeNodeDefTag def{};
    def.text = const_cast<char*>(text);
    def.textLength = static_cast<int>(std::char_traits<char>::length(text));
    return def;
}

// The members are declared in the order they depend on each other: services refer to measure, rows
// to services, and layout to rows and m. Since layout reads m at each call, a test may change the
// metrics at any time, and SetUp can fill them after layout was made.
class Layout : public ::testing::Test {
protected:
    TFixedMeasure measure{7};
    TMeasuringServices services{measure};
    TTreeRows rows{false, &services};
    TTreeMetrics m;
    TTreeLayout layout{rows, m};
    std::vector<BitmapDefTag> bitmaps;
    std::vector<MicroDefTag> micros;

    void SetUp() override
    {
        m.indent = 16;
        m.unit = 8;
        m.rowHeight = 20;
        m.spaceBefore = 2;
        m.spaceAfter = 4;
        m.clientWidth = 400;
        m.clientHeight = 200;
        // The last number of each space is the running sum of the widths: 16 after the first, 32
        // after the second, and still 32 after the two spaces of width 0.
        m.spaces[0] = TBitmapSpace{16, 16, 0, 16};
        m.spaces[1] = TBitmapSpace{16, 16, 0, 32};
        m.spaces[2] = TBitmapSpace{0, 0, 0, 32};
        m.spaces[3] = TBitmapSpace{0, 0, 0, 32};
        BitmapDefTag plain;
        plain.id = 70;
        plain.kind = BDK_BITMAP;
        BitmapDefTag push;
        push.id = 71;
        push.kind = BDK_PUSH;
        // Nodes refer to these tables by position plus one, with 0 for none. A node's value 1 is
        // the entry with id 70, and 2 is the push button with id 71.
        bitmaps = {plain, push};
        MicroDefTag micro;
        micro.id = 90;
        micro.kind = BDK_OPENCLOSE;
        micros = {micro};
    }
    // A fresh context with no modifier keys and no columns; a test adds what it needs. It points
    // into the fixture's tables and is valid as long as they are.
    THitContext Context() const
    {
        THitContext context;
        context.bitmaps = &bitmaps;
        context.micros = &micros;
        return context;
    }
};

TEST_F(Layout, HitTestsGiveTheFlagsOfEachElement)
{
    TreeNodeDefTag root = Def("root");
    ASSERT_EQ(rows.AddChildren(nullptr, 1, &root), 0);
    TreeNodeDefTag child = Def("abc");  // 21 pixels
    child.bitmaps[0] = 1;
    child.bitmaps[1] = 2;
    child.micro = 1;
    ASSERT_EQ(rows.AddChildren(root.node, 1, &child), 0);
    // Level 1: node start 16, micro slot [0, 16), spaces [16, 32) and
    // [32, 48), text [50, 71), highlighted to 75.
    const int y = 25;
    // -1 stands for none. `definition` is the position in the table counted from 0, one less than
    // the value stored in the node, and `left` is the element's own left edge: x = 48 already hits
    // the text through the 2 pixels before it, yet `left` is 50.
    struct TCase {
        int x;
        std::uint32_t flags;
        int space, bitmapId, definition, column, left;
        bool push;
    };
    const std::uint32_t base = NOTIF_CLOSED;
    const TCase cases[] = {
        {5, base | NOTIF_INDENT | NOTIF_MICRO, -1, -1, 0, -1, 0, false},
        {20, base | NOTIF_SPACE | NOTIF_INSPACES, 0, 70, 0, -1, 16, false},
        {40, base | NOTIF_SPACE | NOTIF_INSPACES, 1, 71, 1, -1, 32, true},
        {48, base | NOTIF_TEXT, -1, -1, -1, -1, 50, false},
        {75, base | NOTIF_TEXT, -1, -1, -1, -1, 50, false},
        {76, base | NOTIF_RIGHTOFTEXT, -1, -1, -1, -1, -1, false},
    };
    for (const TCase& expected : cases) {
        SCOPED_TRACE("x " + std::to_string(expected.x));
        SelectNotifTag record;
        // The return value tells whether a push button that can be pressed was hit, which is so
        // just at x = 40 here.
        EXPECT_EQ(layout.HitTest(expected.x, y, record, Context()), expected.push);
        EXPECT_EQ(record.flags, expected.flags);
        EXPECT_EQ(record.space, expected.space);
        EXPECT_EQ(record.bitmapId, expected.bitmapId);
        EXPECT_EQ(record.definition, expected.definition);
        EXPECT_EQ(record.column, expected.column);
        EXPECT_EQ(record.elementLeft, expected.left);
        EXPECT_EQ(record.node, child.node);
    }

    child.node->flags |= NODE_GRAYED;
    rows.Select(1, true);
    // Two selected rows give NOTIF_MULTISEL; NOTIF_SELECTED is there because the row that was hit
    // is one of them.
    rows.Select(0, true);
    SelectNotifTag record;
    THitContext context = Context();
    context.shift = context.ctrl = true;
    EXPECT_FALSE(layout.HitTest(40, y, record, context)) << "a grayed node's push button cannot be pressed";
    EXPECT_EQ(record.flags, base | NOTIF_SPACE | NOTIF_INSPACES | NOTIF_NODEGRAYED | NOTIF_SELECTED | NOTIF_MULTISEL |
                                NOTIF_SHIFT | NOTIF_CTRL);
    layout.HitTest(5, 5, record, Context());
    EXPECT_EQ(record.flags & (NOTIF_OPENED | NOTIF_CLOSED), NOTIF_OPENED) << "the root has children";
}

TEST_F(Layout, ColumnsAreFoundByTheirRightEdges)
{
    // Edges count from the start of the text, here x = 2. Edge 30 therefore makes x = 32 the first
    // pixel of column 1, and edge 60 makes x = 62 the first of column 2, which has no right edge
    // of its own.
    int edges[] = {30, 60};
    rows.rootColumns = true;
    // The caller owns the definition and gives it back with FreeColumns at the end, after the last
    // hit test that uses it.
    ColumnDefTag* columns = TTreeRows::MakeColumns(2, '|', edges, 0, 0);
    TreeNodeDefTag def = Def("aaaa|bbbb|cccc");
    ASSERT_EQ(rows.AddChildren(nullptr, 1, &def), 0);
    ASSERT_NE(def.node->flags & NODE_COLUMNS, 0u);
    THitContext context = Context();
    context.rootColumns = columns;
    // Level 0 without spaces: the text starts at the space before text, 2.
    for (auto [x, column] : {std::pair{2, 0}, {31, 0}, {32, 1}, {61, 1}, {62, 2}, {90, 2}}) {
        SelectNotifTag record;
        layout.HitTest(x, 3, record, context);
        EXPECT_EQ(record.column, column) << "x " << x;
        EXPECT_NE(record.flags & NOTIF_COLUMN, 0u);
    }
    TTreeRows::FreeColumns(columns);
}

TEST_F(Layout, TheInspectorStandsFourPixelsRightOfTheText)
{
    // One pixel per character makes the 57 characters below exactly 57 pixels wide. The services
    // are exchanged before any node is added, so no width comes from the 7 pixel measure.
    TFixedMeasure onePixel(1);
    TMeasuringServices narrow(onePixel);
    rows.SetServices(&narrow);
    m.spaceBefore = m.spaceAfter = 0;
    std::string text(57, 'x');
    TreeNodeDefTag def = Def(text.c_str());
    ASSERT_EQ(rows.AddChildren(nullptr, 1, &def), 0);
    TreeNodeDefTag second = Def("y");
    ASSERT_EQ(rows.AddChildren(nullptr, 1, &second), 0);
    POINT point;
    // InspectorPos calls this to bring the focus row into view. Where it should not be needed it
    // does nothing; the last case passes one that really moves the top.
    auto noScroll = [](int) {};
    EXPECT_EQ(layout.InspectorPos(point, noScroll), 0) << "no focus node";
    rows.focus = 0;
    ASSERT_EQ(layout.InspectorPos(point, noScroll), 1);
    EXPECT_EQ(point.x, 62);
    EXPECT_EQ(point.y, 0);

    rows.focus = 1;
    rows.top = 1;
    ASSERT_EQ(layout.InspectorPos(point, noScroll), 1);
    EXPECT_EQ(point.y, 0) << "the row's top in the client area";
    m.clientWidth = 30;
    rows.focus = 0;
    // Stays -1 unless the callback runs, so the check proves that the scroll was asked for, and
    // for row 0.
    int shown = -1;
    ASSERT_EQ(layout.InspectorPos(point, [&](int row) { shown = row, rows.top = row; }), 1);
    EXPECT_EQ(shown, 0) << "a focus row above the page is shown first";
    EXPECT_EQ(point.x, 30) << "clipped to the client width";
}

TEST_F(Layout, RowsToPaintAndRowsToShow)
{
    std::vector<TreeNodeDefTag> defs(30, Def("row"));
    ASSERT_EQ(rows.AddChildren(nullptr, 30, defs.data()), 0);
    rows.top = 5;
    // 200 pixels at 20 each are ten rows, 5 to 14. The result has one row to spare on each side: 5
    // + 0 - 1 = 4 and 5 + 10 + 1 = 16. In the same way 40 to 60 gives 5 + 2 - 1 = 6 and 5 + 3 + 1
    // = 9.
    EXPECT_EQ(layout.RowsToPaint(0, 200), std::make_pair(4, 16));
    EXPECT_EQ(layout.RowsToPaint(40, 60), std::make_pair(6, 9));
    // 30 rows less the 10 that fit. A page is one row less than what fits, 9.
    EXPECT_EQ(layout.TopMaximum(), 20);
    EXPECT_EQ(layout.PageRows(), 9);
    EXPECT_EQ(layout.TopToShow(25), 20) << "not on the page: the top, at most the maximum";
    EXPECT_EQ(layout.TopToShow(2), 2);
    EXPECT_EQ(layout.TopToShow(7), 5) << "on the page without descendants";

    // Ten rows fit, so the last child, row 18, stands at the bottom when the top is 18 - 9 = 9.
    // Row 12 is then still in view, and nothing scrolls further than needed.
    std::vector<TreeNodeDefTag> kids(6, Def("kid"));
    ASSERT_EQ(rows.AddChildren(defs[12].node, 6, kids.data()), 0);
    // Row 12 is on the page (5..14); its children 13..18 run below row 14.
    EXPECT_EQ(layout.TopToShow(12), 9);
}

}  // namespace
