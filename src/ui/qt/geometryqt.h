// The layer's points, sizes and rectangles (ui/geometry.h) as the toolkit's
// and back: the edge where they meet Qt. A rectangle's right and bottom edges
// lie outside it in both, so the widths agree.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/geometry.h"

inline QPoint ToQPoint(CPoint point)
{
    return QPoint(point.x, point.y);
}

inline CPoint ToCPoint(QPoint point)
{
    return CPoint(point.x(), point.y());
}

inline QSize ToQSize(CSize size)
{
    return QSize(size.cx, size.cy);
}

inline CSize ToCSize(QSize size)
{
    return CSize(size.width(), size.height());
}

inline QRect ToQRect(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

inline CRect ToCRect(const QRect& rect)
{
    return CRect(CPoint(rect.x(), rect.y()), CSize(rect.width(), rect.height()));
}
