// The Qt side of the platform's bitmap, icon and font records (platform/gdi.h,
// platform/icon.h) and of the layer's GDI objects (ui/gdiobjects.h): the edge
// where they become something Qt draws. For the layer's own libraries and
// tests; programs never include it.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <memory>

#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/icon.h"
#include "ui/gdiobjects.h"

// The picture of a bitmap; with `transparentIndex` not -1, pixels of that
// colour index are transparent. A colour index past the colour table is
// black. A bitmap with a full-colour picture shows that, transparent where
// its background is, or on the background's colour with `transparentIndex`
// -1.
QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex = -1);
// The same for a screen of `ratio` device pixels to a pixel: where the
// bitmap has a picture of twice its size and the ratio is above 1, that
// picture, its device pixel ratio 2 (so that it still measures the bitmap's
// size where it is drawn).
QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex, qreal ratio);
// The picture of an icon record (platform/icon.h), its alpha kept; a null
// image for a record with fewer pixels than its size.
QImage ImageFromIcon(const TIcon& icon);
// The icon's picture at twice its size, its device pixel ratio 2; a null
// image for a record without one.
QImage DenseImageFromIcon(const TIcon& icon);
// The picture of a drawn cursor; a null image for a standard cursor.
QImage ImageFromCursor(const TResCursor& cursor);
QFont FontFromRecord(const TFont& font);
// A colour in the records' order (0x00RRGGBB).
std::uint32_t ColourRef(const QColor& colour);

// A COLORREF (0x00BBGGRR) as Qt's colour, and back.
QColor QColorFromRef(COLORREF colour);
COLORREF RefFromQColor(const QColor& colour);

// What a pen, brush or font draws with. An empty pen or brush draws as the
// stock black pen or white brush; an empty font is the application's font.
QPen QPenOf(const CPen& pen);
QBrush QBrushOf(const CBrush& brush);
QFont QFontOf(const CFont& font);

// The Qt objects behind fonts and bitmaps.
struct TFontData {
    QFont font;
};
struct TBitmapData {
    QImage image;
    // Set while a memory device context draws on the bitmap.
    bool selected = false;
};

struct TGdiAccess {
    static const TFontData* Data(const CFont& font) { return font.data.get(); }
    // Makes `font` hold `qfont`, as a created font.
    static void Assign(CFont& font, const QFont& qfont) { font.data = std::make_unique<TFontData>(TFontData{qfont}); }
    // Null for an empty bitmap.
    static std::shared_ptr<TBitmapData> Data(const CBitmap& bitmap) { return bitmap.data; }
};
