// The painter of one paint of a tree control: the rows of the update region
// with their lines, bitmaps and texts, in the look of their state. One
// painter serves the whole paint; pictures of the definition tables are made
// once and kept by the control.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include "treectrl/treewindow.h"

class QPainter;

class TTreePainter {
public:
    TTreePainter(TTreeCtrl& control, QPainter& painter);
    void Paint(const QRect& update);

private:
    QColor LineColour(int level) const;
    void Lines(int row, int y);
    bool LooksSelected(int row) const;
    void Row(int row, int y);
    void Selection(int row, int y, bool selected);
    void Frame(int row, int y, int left, int right);
    const QImage& Image(const void* handle, bool icon, bool transparent);
    void Picture(const BitmapDefTag& def, bool opened, bool gray, bool hilight, const QRect& box, bool centre);
    void Contents(int row, int y, const QColor& textColour, bool selected);
    void Spaces(TreeNodeTag& node, int row, int x0, int y, bool grayed, bool selected);
    QFont NodeFont(const TreeNodeTag& node, int row) const;
    void Text(const TreeNodeTag& node, int row, int x, int y, const QColor& colour);
    void Lines(const QString& text, int x, int y, int height);
    void Columns(const TreeNodeTag& node, const ColumnDefTag& layout, const QString& text, int x, int top, int height,
        const QColor& colour);

    TTreeCtrl& c;
    QPainter& p;
};
