// Device contexts (MFC's `CDC`): drawing lines, rectangles, text and bitmaps
// with the pens, brushes, fonts and bitmaps of ui/gdiobjects.h.
//
// Coordinates are pixels of the context's target, (0, 0) its top-left
// corner; rectangles leave out their right and bottom edges (ui/geometry.h).
// A context starts with the stock black pen, white brush and system font,
// black text on a white background in OPAQUE mode, no clipping region and the
// current position at (0, 0). `SelectObject` returns what was selected
// before, to be selected again when done; it copies a pen, brush or font
// (ui/gdiobjects.h). `SaveDC` keeps the selected pen, brush and font, the
// colours, the background mode, the current position and the clipping region;
// `RestoreDC` brings them back.
//
// Targets:
// - a memory context (`CreateCompatibleDC`) draws on the bitmap selected into
//   it; until one is, it holds a one-pixel bitmap and draws nothing;
// - `CPaintDC` is made in a WM_PAINT handler (`OnPaint`) and draws on the
//   window, clipped to the part that needs painting (`m_ps.rcPaint` bounds it);
// - `CClientDC` draws on the window outside a paint.
//
// Windows here keep their picture: a window whose message map has WM_PAINT
// holds an image of its client area that its paints and its client contexts
// draw into, and its Qt paint event copies that image to the screen. A paint
// asks the window to paint only the part Qt reports to be painted, less what
// client contexts drew since the last paint: that part is shown as it was
// drawn, as Windows leaves such drawing on the screen until the part is
// painted again. (A part that the program invalidated after a client context
// drew over it is not painted again until the next time Qt asks for it.) A
// client context on a window without WM_PAINT in its map draws on an image
// that is never shown: Qt paints such a window itself.
//
// Drawing follows the Windows rules where programs can see them: `LineTo`
// leaves out the end point; `Rectangle` and `Ellipse` fill with the brush
// and outline with the pen inside the rectangle, right and bottom edges
// excluded; `TextOut` places the top-left corner of the text at the point;
// the background mode decides whether the gaps of dashed lines and the
// background of text get the background colour; text is hinted to whole
// pixels and not antialiased, so each of its pixels is the text colour or
// left as it was. `FillSolidRect` sets the
// background colour, as MFC's does. `DrawText` understands the DT_ flags
// below; without DT_NOPREFIX a single '&' underlines the next character and
// "&&" draws one '&'; without DT_NOCLIP the text is clipped to the rectangle.
// Raster operations other than the ones listed and mapping modes are not
// offered.
//
// dc.cpp holds the drawing of every context; wndpaint.cpp the paint and
// client contexts and the pictures of windows. The Qt side (a context over a
// painter that Qt code already holds) is ui/qt/dcqt.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/gdiobjects.h"
#include "ui/geometry.h"

class CWnd;
struct TDCData;

using DWORD = std::uint32_t;

// Background modes.
enum : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// `DrawText` formats. DT_VCENTER and DT_BOTTOM need DT_SINGLELINE.
enum : UINT {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

// Raster operations of `BitBlt` and `StretchBlt`.
enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    PATCOPY = 0x00F00021,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// What a clipping function says about the clipping region it leaves.
enum : int {
    RGN_ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3,
};

// What `GetDeviceCaps` tells: the logical dots per inch across and down.
enum : int {
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};

// The measures of the selected font, in pixels.
struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

class CDC {
public:
    // A context with nothing to draw on until `CreateCompatibleDC`.
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory context (`dc` may be null); FALSE when it already
    // draws on something.
    BOOL CreateCompatibleDC(CDC* dc);
    // Ends drawing and lets the selected bitmap go; FALSE when there was
    // nothing to end.
    BOOL DeleteDC();
    BOOL IsPrinting() const { return FALSE; }
    // A measure of the device the context draws for (LOGPIXELSX,
    // LOGPIXELSY: the window's display, else the primary display's); 0 for
    // another index. In dccaps.cpp.
    int GetDeviceCaps(int index) const;

    // Selection; each returns the previous object, or null when the object is
    // empty (or, for a bitmap, not a memory context's, or drawn on by another
    // context).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // Selects stock object `index` (ui/gdiobjects.h); null for an unknown one.
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Each setter returns the previous value.
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    // TRANSPARENT or OPAQUE; 0 for another mode.
    int SetBkMode(int mode);
    int GetBkMode() const;

    // Lines and shapes with the pen and brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const CRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const CRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }

    // Areas, without the pen.
    void FillRect(const CRect& rect, CBrush* brush);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    // A one-pixel frame inside the rectangle in the brush.
    void FrameRect(const CRect& rect, CBrush* brush);
    // A one-pixel frame inside the rectangle: top and left edges in
    // `topLeft`, bottom and right edges (with the top-right and bottom-left
    // corners) in `bottomRight`.
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // A dotted frame inside the rectangle that inverts what it covers; drawn
    // twice, it is gone.
    void DrawFocusRect(const CRect& rect);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    // The colour of a pixel; CLR_INVALID outside the target or the clipping
    // region, or when the target cannot be read (a window outside a paint of
    // the layer).
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(CPoint point) const { return GetPixel(point.x, point.y); }

    // Text in the selected font and the text colour. A `count` of -1 takes
    // the text up to its terminating NUL.
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const std::string& text);
    // Draws `text` in `rect` as `format` says, or with DT_CALCRECT draws
    // nothing and sets `rect`'s right and bottom edges to bound the text
    // (wrapped at the rectangle's width with DT_WORDBREAK). Returns the
    // text's height.
    int DrawText(const char* text, int count, CRect* rect, UINT format);
    int DrawText(const std::string& text, CRect* rect, UINT format);
    int DrawText(const std::string& text, CRect& rect, UINT format) { return DrawText(text, &rect, format); }
    // The width of the text on one line and the font's height.
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const std::string& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Copies a `width` x `height` block of `source` at (xSource, ySource) to
    // (x, y) by raster operation `rop`. FALSE when this context draws on
    // nothing, or when `source` is needed and cannot be read.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    // As BitBlt, the block scaled from the source size to the target size.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
        int sourceHeight, DWORD rop);
    // Copies a block as StretchBlt with SRCCOPY, leaving out every source
    // pixel of the colour `transparent`.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
        int sourceHeight, UINT transparent);

    // Clipping. Each returns what the region it leaves is (NULLREGION,
    // SIMPLEREGION, COMPLEXREGION), RGN_ERROR when the context draws on nothing.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const CRect& rect) { return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const CRect& rect) { return ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    // The smallest rectangle around the part that drawing may reach.
    int GetClipBox(CRect* rect) const;
    BOOL RectVisible(const CRect& rect) const;

    // Saves the state and returns its level (1 for the first); 0 on failure.
    int SaveDC();
    // Restores the state of level `saved`, or with a negative value the state
    // that many saves back (-1 the latest), forgetting the later saves. FALSE
    // for a level not saved.
    BOOL RestoreDC(int saved);

protected:
    std::unique_ptr<TDCData> d;
};

// What a paint has to do: the bounds of the part to paint, and whether its
// background still needs erasing (the WM_ERASEBKGND handler returned FALSE).
struct PAINTSTRUCT {
    BOOL fErase = FALSE;
    CRect rcPaint;
};

// The context of a WM_PAINT handler. Its construction erases the background
// first (WM_ERASEBKGND, ui/wnd.h); made outside a paint, it draws nothing.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;
};

// A context on a window's client area outside a paint. What it draws shows
// at the next paint of the window.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;
};
