// Pens, brushes, fonts and bitmaps (MFC's GDI objects) and the colours they
// are made of: what a program selects into a device context (ui/dc.h).
//
// Colours. A `COLORREF` is 0x00BBGGRR, red in the low byte, as Windows writes
// it (`RGB(r, g, b)`, `GetRValue`...). The records of platform/gdi.h (bitmap
// colour tables, `platform::GetSysColor`) hold the other order, 0x00RRGGBB;
// `RecordColour` and `ColorRefFromRecord` turn one into the other, and
// `::GetSysColor` answers a system colour as a `COLORREF`.
//
// Objects. Each object is empty until a create function succeeds; creating
// again replaces what it held, `DeleteObject` empties it. A device context
// copies a pen, brush or font when it is selected, so the object may change
// or go while selected without harm to the context; a bitmap is drawn on in
// place, is selected into one memory context at a time and lives on while
// a context holds it. Fonts and bitmaps keep their Qt object behind a
// pointer; the layer reaches it through ui/qt/gdiqt.h.
//
// Stock objects (`AfxGetStockObject`, `CDC::SelectStockObject`) live as long
// as the process and are never deleted.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi.h"
#include "ui/cmdtarget.h"
#include "ui/geometry.h"

class CDC;
struct TFontData;
struct TBitmapData;
struct TGdiAccess;

using BYTE = std::uint8_t;
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF colour)
{
    return static_cast<BYTE>(colour & 0xFF);
}
constexpr BYTE GetGValue(COLORREF colour)
{
    return static_cast<BYTE>((colour >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF colour)
{
    return static_cast<BYTE>((colour >> 16) & 0xFF);
}
// The answer of a colour query that has no colour (a pixel outside the
// device or the clipping region).
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A `COLORREF` in the records' order 0x00RRGGBB, and back.
constexpr std::uint32_t RecordColour(COLORREF colour)
{
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}
constexpr COLORREF ColorRefFromRecord(std::uint32_t rgb)
{
    return RGB(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

// A system colour (COLOR_ of platform/gdi.h) as a COLORREF.
COLORREF GetSysColor(int index);

// Pen styles.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_NULL = 5,
};

// The stock objects.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
};

// What every object shares: created or empty, and deleting.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    virtual BOOL IsCreated() const = 0;
    // Empties the object; FALSE when it was empty or is a stock object.
    virtual BOOL DeleteObject() = 0;
    BOOL IsStockObject() const { return stock; }

protected:
    friend CGdiObject* AfxGetStockObject(int index);
    bool stock = false;
};

// Stock object `index`; null for an unknown index.
CGdiObject* AfxGetStockObject(int index);

// A pen: a style, a width in pixels (0 and 1 both draw one pixel wide) and a
// colour. A dashed or dotted pen wider than one pixel is made solid, as
// Windows makes it.
class CPen : public CGdiObject {
public:
    CPen() = default;
    // Empty when the style is not one of PS_.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreateStockObject(int index);
    BOOL IsCreated() const override { return created; }
    BOOL DeleteObject() override;

    int GetStyle() const { return style; }
    int GetWidth() const { return width; }
    COLORREF GetColor() const { return colour; }

private:
    bool created = false;
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

// A brush: a solid colour, or the null brush that fills nothing.
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    // A solid brush of system colour `index` as it is now.
    BOOL CreateSysColorBrush(int index);
    BOOL CreateStockObject(int index);
    BOOL IsCreated() const override { return created; }
    BOOL DeleteObject() override;

    BOOL IsNullBrush() const { return hollow; }
    COLORREF GetColor() const { return colour; }

private:
    bool created = false;
    bool hollow = false;
    COLORREF colour = 0;
};

// Font weights of a font record.
enum : int {
    FW_NORMAL = 400,
    FW_BOLD = 700,
};

// A font. A font record (platform/gdi.h) describes it: face, height in
// pixels (0 the default), weight, italic, underline. The stock fonts are the
// application's font.
class CFont : public CGdiObject {
public:
    CFont();
    ~CFont() override;

    // A font of the face `face` at `pointSize10` tenths of a point. 0, the
    // object left as it was, for an empty face name or a size below one point.
    int CreatePointFont(int pointSize10, const char* face);
    // A font as `font` describes it; FALSE for null.
    BOOL CreateFontIndirect(const TFont* font);
    BOOL CreateStockObject(int index);
    BOOL IsCreated() const override { return data != nullptr || stock; }
    BOOL DeleteObject() override;
    // The font's record, its height the pixel height it is drawn with; 0 for
    // an empty font.
    int GetLogFont(TFont* font) const;

private:
    friend struct TGdiAccess;
    std::unique_ptr<TFontData> data;
};

// The size and depth of a bitmap.
struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmBitsPixel = 0;
};

// A bitmap: a picture of 32-bit pixels without alpha that a memory device
// context draws on and other contexts copy from.
class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    // Bitmap resource `id` of the current resource module; FALSE when there
    // is none.
    BOOL LoadBitmap(UINT id);
    // The picture of a bitmap record.
    BOOL CreateFromRecord(const TBitmap& bitmap);
    // A `width` x `height` bitmap of one plane and 32 bits a pixel: `bits`
    // holds the rows from the top, each pixel a 32-bit 0x00RRGGBB (as the
    // bytes blue, green, red, unused lie in memory); null bits make it black.
    // FALSE for another format or an empty size.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // A black colour bitmap of `width` x `height` for drawing with `dc`
    // (which may be null). Unlike Windows, a memory context that still holds
    // its first one-pixel bitmap makes a colour bitmap too.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL IsCreated() const override { return data != nullptr; }
    BOOL DeleteObject() override;

    // (0, 0) for an empty bitmap.
    CSize GetBitmapSize() const;
    // FALSE for an empty bitmap.
    int GetBitmap(BITMAP* bitmap) const;

private:
    friend struct TGdiAccess;
    std::shared_ptr<TBitmapData> data;
};
