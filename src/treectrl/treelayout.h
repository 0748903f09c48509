// Where everything of a tree control's row lies: node start, micro-bitmap
// slot, bitmap spaces, text, highlight extent and tree-line columns; the hit
// test that turns a client point into the notification record; the
// inspector position of the focus node; and the scrolling limits.
//
// The layout works on pixel metrics and on the text widths stored in the
// nodes; those widths come from a `TTextMeasure`, which the widget answers
// with its fonts and the tests with fixed widths. No window is needed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "treectrl/treerows.h"

// Measures texts for the layout. `font` is 0 for the control's font, else a
// 1-based font id; `focusFont` asks for the focus font instead.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    // Width of the text in pixels (the widest line of a text with line feeds,
    // with tabs expanded).
    virtual int TextWidth(const char* text, int length, int font, bool focusFont) = 0;
};

struct TBitmapSpace {
    int width = 0;
    int height = 0;
    int centre = 0;
    int end = 0;  // total width of the spaces up to and including this one
};

struct TTreeMetrics {
    int unit = 8;         // pixels per horizontal scroll step
    int indent = 16;      // pixels per level
    int textHeight = 16;  // control font height plus external leading
    int rowHeight = 18;   // every row
    int textOffset = 1;   // vertical offset of single-line text
    int spaceBefore = 0;  // between bitmaps and text
    int spaceAfter = 8;   // after the text, still highlighted
    TBitmapSpace spaces[4];
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int contentWidth = 0;
    int hpos = 0;  // horizontal position in units
    DWORD style = 0;
    bool showLines = true;
    bool hilightTextOnly = false;
    bool focusFont = false;  // a focus font is in use
};

// What a hit test needs besides the rows: the keys held now and the tables
// that give bitmap ids and push-button kinds.
struct THitContext {
    bool shift = false;
    bool ctrl = false;
    bool addMode = false;
    bool ownerDraw = false;
    const std::vector<BitmapDefTag>* bitmaps = nullptr;
    const std::vector<MicroDefTag>* micros = nullptr;
    const ColumnDefTag* rootColumns = nullptr;
};

class TTreeLayout {
public:
    TTreeLayout(const TTreeRows& rows, TTreeMetrics& metrics) : rows(rows), m(metrics) {}

    // Sets the node's normal and focus-font text widths.
    static void Measure(TreeNodeTag& node, TTextMeasure& measure, bool focusFont);

    bool RootsIndented() const { return (m.style & (NDS_ROOTLINES | NDS_ROOTLINES2)) != 0; }
    int FirstLineLevel() const;
    int NodeStart(int level) const;
    // Width of the bitmap spaces up to the node's last used one.
    int SpacesWidth(const TreeNodeTag& node) const;
    int TextStart(const TreeNodeTag& node, int level) const;
    // The node's text width on `row` (the focus font on the focus row).
    int TextWidth(const TreeNodeTag& node, int row) const;
    // Highlighted extent [left, right) of the row.
    std::pair<int, int> RowExtent(int row) const;
    int LineX(int level) const;
    int RowTop(int row) const { return (row - rows.top) * m.rowHeight; }
    // Width the node's row needs, for the content width.
    int RowWidth(const TreeNodeTag& node, int level) const;
    // Recomputes the content width from every node and notes the widest.
    void RecomputeContentWidth(TTreeRows& mutableRows);
    // Grows the content width for one node's row.
    void GrowContentWidth(TTreeRows& mutableRows, TreeNodeTag& node);

    // Hit test of a client point in a row (the caller checks that there is
    // one under y): fills the record. True when the point is on a push button
    // the user may press (its flag is set only when it is released over it).
    bool HitTest(int x, int y, SelectNotifTag& record, const THitContext& context) const;
    // The row under a client y, or -1 below the last row.
    int RowAt(int y) const;
    // The inspector position of the focus row, found by hit tests; 0 when
    // there is none. `show` scrolls a row into view.
    int InspectorPos(POINT& point, const std::function<void(int)>& show) const;

    // Scrolling limits.
    int FullRows() const;
    int TopMaximum() const;
    int HorizontalMaximum() const;
    int PageRows() const;
    // The top index that shows the row (and as many of its descendants as
    // fit without hiding the row).
    int TopToShow(int row) const;
    // Rows touched by an update rectangle from `top` to `bottom` pixels.
    std::pair<int, int> RowsToPaint(int updateTop, int updateBottom) const;

private:
    const TTreeRows& rows;
    TTreeMetrics& m;
};
