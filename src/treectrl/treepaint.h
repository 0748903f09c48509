// The painter of one paint of a tree control: the rows of the update region
// with their lines, bitmaps and texts, in the look of their state. One
// painter serves the whole paint; pictures of the definition tables are made
// once and kept by the control.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <functional>

#include "treectrl/treewindow.h"

class QPainter;

class TTreePainter {
public:
    TTreePainter(TTreeCtrl& control, QPainter& painter);
    void Paint(const QRect& update);

    // The 8 x 8 pattern of dotted lines: every other pixel black, the others
    // in `window`.
    static QImage DotPattern(COLORREF window);
    // How grayed text is drawn when no gray colour stands out from the text
    // and the window: the text's pixels thinned to every other one, in
    // `brush`.
    static void GrayString(
        QPainter& out, const QRect& box, const QColor& brush, const std::function<void(QPainter&)>& draw);

private:
    QBrush LineBrush(int level) const;
    void Lines(int row, int y);
    bool LooksSelected(int row) const;
    void Row(int row, int y);
    void Selection(int row, int y, bool selected);
    void Frame(int row, int y, int left, int right);
    const QImage& Image(const void* handle, bool icon, bool transparent);
    // What a picture is drawn for: the node's state and the row's look.
    struct TLook {
        bool opened = false;
        bool gray = false;
        bool hilight = false;
        bool pressed = false;
    };
    void Picture(const BitmapDefTag& def, const TLook& look, const QRect& box, bool centre);
    void Contents(int row, int y, const QColor& textColour, bool selected);
    void Spaces(TreeNodeTag& node, int row, int x0, int y, bool grayed, bool selected);
    QFont NodeFont(const TreeNodeTag& node, int row) const;
    void Text(const TreeNodeTag& node, int row, int x, int y, const QColor& colour);
    void GrayedText(const TreeNodeTag& node, int row, int x, int y);
    void TextOut(
        QPainter& out, const TreeNodeTag& node, int row, int x, int y, const QColor& colour, const QColor& grayColour);
    void Lines(QPainter& out, const QString& text, int x, int y, int height);
    void Columns(QPainter& out, const TreeNodeTag& node, const ColumnDefTag& layout, const QString& text, int x,
        int top, int height, const QColor& colour, const QColor& grayColour);
    void ClearFocusFontStrip(int row, int y);

    TTreeCtrl& c;
    QPainter& p;
};
