// Points, sizes and rectangles in pixels, the only geometry in the layer's
// signatures: programs never see a Qt type.
//
// A rectangle holds its edges; `right` and `bottom` lie just outside it, as
// in Windows, so a rectangle from (0, 0) to (10, 5) is 10 pixels wide and
// holds the point (9, 4) but not (10, 4). Whether the numbers are client or
// screen coordinates is the calling function's to say.
#pragma once

// A point in pixels.
struct CPoint {
    int x = 0;
    int y = 0;

    CPoint() = default;
    CPoint(int x, int y) : x(x), y(y) {}
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    bool operator==(const CPoint&) const = default;
};

// A width and a height in pixels.
struct CSize {
    int cx = 0;
    int cy = 0;

    CSize() = default;
    CSize(int cx, int cy) : cx(cx), cy(cy) {}
    bool operator==(const CSize&) const = default;
};

// A rectangle by its edges; `right` and `bottom` are outside it.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    CRect() = default;
    CRect(int left, int top, int right, int bottom) : left(left), top(top), right(right), bottom(bottom) {}
    CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy)
    {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // TRUE-like when the rectangle holds no pixel.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(CPoint point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves every edge `dx` and `dy` outwards (inwards for negative values).
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // The pixels both rectangles hold; an empty rectangle at (0, 0) when none.
    bool IntersectRect(const CRect& a, const CRect& b)
    {
        CRect both(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
        *this = both.IsRectEmpty() ? CRect() : both;
        return !IsRectEmpty();
    }
    bool operator==(const CRect&) const = default;
};
