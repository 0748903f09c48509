// GDI objects and their Qt side: records made Qt images and fonts, pens and
// brushes made Qt pens and brushes, the stock objects.
#include "ui/gdiobjects.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <cstring>

#include "ui/qt/gdiqt.h"

namespace {

// The dash patterns of styled pens, on and off in pixels.
const QList<qreal> kDashPattern = {18, 6};
// Qt counts a dash pattern in pen widths, not in pixels. The two agree here because CreatePen
// leaves PS_DASH and PS_DOT only on pens one pixel wide.
const QList<qreal> kDotPattern = {3, 3};

// The fill is needed because a new QImage holds whatever was in its memory.
std::shared_ptr<TBitmapData> NewBitmap(int width, int height)
{
    auto data = std::make_shared<TBitmapData>();
    data->image = QImage(width, height, QImage::Format_RGB32);
    data->image.fill(Qt::black);
    return data;
}

}  // namespace

// A ratio of 1 rules out the double-density pixels, so the result has one image pixel for each
// bitmap pixel.
QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex)
{
    return ImageFromBitmap(bitmap, transparentIndex, 1);
}

// Picks the best source the record has: argb2x if the screen is denser than 1 and the array is
// complete, else argb, else the colour table. A 16 x 16 bitmap has 256 pixels, so argb2x counts
// only with exactly 1024 entries; without them a ratio of 2 still gets the plain picture.
QImage ImageFromBitmap(const TBitmap& bitmap, int transparentIndex, qreal ratio)
{
    std::size_t pixels = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    bool dense = ratio > 1 && bitmap.argb2x.size() == 4 * pixels;
    if (dense || bitmap.argb.size() == pixels) {
        int scale = dense ? 2 : 1;
        const std::uint32_t* argb = dense ? bitmap.argb2x.data() : bitmap.argb.data();
        QImage picture(bitmap.width * scale, bitmap.height * scale, QImage::Format_ARGB32);
        std::memcpy(picture.bits(), argb, pixels * scale * scale * sizeof(std::uint32_t));
        int background = platform::BackgroundIndex(bitmap);
        // With no transparent index asked for, the picture's alpha is blended onto the bitmap's
        // background colour, which leaves an opaque image. An index outside the colour table skips
        // the blend and keeps the alpha.
        if (transparentIndex == -1 && background >= 0 && static_cast<std::size_t>(background) < bitmap.colours.size()) {
            QImage ground(picture.size(), QImage::Format_ARGB32);
            ground.fill(QColor::fromRgb(0xFF000000u | bitmap.colours[static_cast<std::size_t>(background)]));
            QPainter paint(&ground);
            paint.drawImage(0, 0, picture);
            paint.end();
            picture = ground;
        }
        // Set only after the blend: drawImage would paint a picture of ratio 2 at half its size
        // onto the ground. With the ratio, a 32 x 32 picture takes up 16 x 16 units when drawn.
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            std::size_t index = bitmap.indexes[static_cast<std::size_t>(y) * bitmap.width + x];
            QRgb pixel = qRgb(0, 0, 0);
            // The transparent index is tested before the colour table, so it wins even where the
            // table has a colour for it. An index past the end of the table stays opaque black.
            if (static_cast<int>(index) == transparentIndex)
                pixel = qRgba(0, 0, 0, 0);
            else if (index < bitmap.colours.size())
                pixel = 0xFF000000u | bitmap.colours[index];
            image.setPixel(x, y, pixel);
        }
    return image;
}

// Starts from Qt's default font, so an empty face name or a height of 0 keeps the default for that
// property.
QFont FontFromRecord(const TFont& font)
{
    QFont result;
    if (!font.faceName.empty())
        result.setFamily(QString::fromStdString(font.faceName));
    if (font.height > 0)
        result.setPixelSize(font.height);
    // The weight goes over unscaled: FW_BOLD is 700 in the record and in QFont alike.
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

// The result is in the records' order 0x00RRGGBB, not a COLORREF, and alpha is dropped. Red 255,
// green 128, blue 0 gives 0x00FF8000 here, while RefFromQColor gives 0x000080FF.
std::uint32_t ColourRef(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) << 16 | static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue());
}

namespace {

// `width` * `height` pixels 0xAARRGGBB, row by row from the top.
QImage ImageFromPixels(const std::uint32_t* argb, int width, int height)
{
    // A pixel of the format is one 0xAARRGGBB word: rows are copied whole.
    QImage image(width, height, QImage::Format_ARGB32);
    // Qt answers a null image when it can't allocate the size, and such an image has no rows to
    // copy into.
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), argb + static_cast<std::size_t>(y) * width,
            static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return image;
}

}  // namespace

// Too few pixels give a null image, so the copy never reads past the array; surplus pixels are
// ignored.
QImage ImageFromIcon(const TIcon& icon)
{
    if (icon.width < 1 || icon.height < 1 || icon.argb.size() < static_cast<std::size_t>(icon.width) * icon.height)
        return QImage();
    return ImageFromPixels(icon.argb.data(), icon.width, icon.height);
}

// Needs four times the icon's pixels, 1024 for a 16 x 16 icon, and makes them a 32 x 32 image of
// ratio 2 that still measures 16 x 16 when drawn.
QImage DenseImageFromIcon(const TIcon& icon)
{
    if (icon.width < 1 || icon.height < 1 ||
        icon.argb2x.size() < static_cast<std::size_t>(icon.width) * icon.height * 4)
        return QImage();
    QImage image = ImageFromPixels(icon.argb2x.data(), icon.width * 2, icon.height * 2);
    image.setDevicePixelRatio(2);
    return image;
}

// The pixels are a bare pointer without a count, so the cursor must supply width * height of them.
QImage ImageFromCursor(const TResCursor& cursor)
{
    if (cursor.argb == nullptr || cursor.width < 1 || cursor.height < 1)
        return QImage();
    return ImageFromPixels(cursor.argb, cursor.width, cursor.height);
}

// The top byte is ignored, so CLR_INVALID comes out as plain white; test for it before converting.
QColor QColorFromRef(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF RefFromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

COLORREF GetSysColor(int index)
{
    return ColorRefFromRecord(platform::GetSysColor(index));
}

// --- stock objects ---

CGdiObject* AfxGetStockObject(int index)
{
    // Made once and never freed: a stock object may be selected into a
    // context that outlives any static destructor order.
    static CGdiObject* const* stock = [] {
        // The trailing parentheses set every slot to null, so the unused indexes 9 to 12 and 14 to
        // 16 answer null.
        auto** objects = new CGdiObject*[DEFAULT_GUI_FONT + 1]();
        const int greys[] = {255, 192, 128, 64, 0};
        // The brush constant is also the index into the greys, which works because WHITE_BRUSH to
        // BLACK_BRUSH run from 0 to 4: GRAY_BRUSH is 2 and gets 128.
        for (int brush = WHITE_BRUSH; brush <= BLACK_BRUSH; ++brush)
            objects[brush] = new CBrush(RGB(greys[brush], greys[brush], greys[brush]));
        objects[NULL_BRUSH] = new CBrush;
        // For NULL_BRUSH this call does not look in the stock table. A lookup would enter the
        // initialisation of the static while it is still running.
        static_cast<CBrush*>(objects[NULL_BRUSH])->CreateStockObject(NULL_BRUSH);
        objects[WHITE_PEN] = new CPen(PS_SOLID, 1, RGB(255, 255, 255));
        objects[BLACK_PEN] = new CPen(PS_SOLID, 1, RGB(0, 0, 0));
        objects[NULL_PEN] = new CPen(PS_NULL, 1, RGB(0, 0, 0));
        // The stock fonts hold no data of their own: QFontOf answers the application's font for
        // them at the time of each call.
        objects[SYSTEM_FONT] = new CFont;
        objects[DEFAULT_GUI_FONT] = new CFont;
        // Marked last, once the objects are made. The mark makes DeleteObject refuse, and makes
        // the two fonts count as created although they hold no data.
        for (int i = 0; i <= DEFAULT_GUI_FONT; ++i)
            if (objects[i] != nullptr)
                objects[i]->stock = true;
        return objects;
    }();
    return index >= 0 && index <= DEFAULT_GUI_FONT ? stock[index] : nullptr;
}

namespace {

// Null for an unknown index and also for an object of another kind: StockOf<CPen>(WHITE_BRUSH) is
// null, which makes CPen::CreateStockObject fail.
template <class T> const T* StockOf(int index)
{
    return dynamic_cast<const T*>(AfxGetStockObject(index));
}

}  // namespace

// --- pens ---

BOOL CPen::CreatePen(int newStyle, int newWidth, COLORREF newColour)
{
    // Checked before anything is written, so a bad style leaves the pen as it was.
    if (newStyle != PS_SOLID && newStyle != PS_DASH && newStyle != PS_DOT && newStyle != PS_NULL)
        return FALSE;
    width = newWidth < 1 ? 1 : newWidth;
    // A dashed pen of width 3 becomes PS_SOLID, but a null pen of width 3 stays PS_NULL and draws
    // nothing.
    style = width > 1 && newStyle != PS_NULL ? PS_SOLID : newStyle;
    colour = newColour;
    created = true;
    return TRUE;
}

// Copies the values and not the stock mark, so the new pen can be deleted.
BOOL CPen::CreateStockObject(int index)
{
    const CPen* pen = StockOf<CPen>(index);
    return pen != nullptr && CreatePen(pen->style, pen->width, pen->colour);
}

BOOL CPen::DeleteObject()
{
    if (!created || stock)
        return FALSE;
    created = false;
    return TRUE;
}

// An empty pen draws as the stock black pen; the recursion ends there because that pen is created.
QPen QPenOf(const CPen& pen)
{
    if (!pen.IsCreated())
        return QPenOf(*StockOf<CPen>(BLACK_PEN));
    if (pen.GetStyle() == PS_NULL)
        return QPen(Qt::NoPen);
    QPen result(QColorFromRef(pen.GetColor()));
    result.setWidth(pen.GetWidth());
    if (pen.GetWidth() == 1) {
        // A flat cap leaves a line's last pixel out, as LineTo does.
        result.setCosmetic(true);
        result.setCapStyle(Qt::FlatCap);
        result.setJoinStyle(Qt::MiterJoin);
    } else {
        // Wider pens are not cosmetic, so their width follows the painter's scaling.
        result.setCapStyle(Qt::RoundCap);
        result.setJoinStyle(Qt::RoundJoin);
    }
    if (pen.GetStyle() == PS_DASH)
        result.setDashPattern(kDashPattern);
    else if (pen.GetStyle() == PS_DOT)
        result.setDashPattern(kDotPattern);
    return result;
}

// --- brushes ---

BOOL CBrush::CreateSolidBrush(COLORREF newColour)
{
    colour = newColour;
    // The object may have been the null brush before, and must stop being hollow now.
    hollow = false;
    created = true;
    return TRUE;
}

// Takes the colour once; a later change of the system colours does not reach the brush.
BOOL CBrush::CreateSysColorBrush(int index)
{
    return CreateSolidBrush(GetSysColor(index));
}

BOOL CBrush::CreateStockObject(int index)
{
    // The null brush is made here, not copied: the stock table makes its own
    // null brush this way.
    if (index == NULL_BRUSH) {
        // Must come before hollow is set, since CreateSolidBrush clears it.
        CreateSolidBrush(0);
        hollow = true;
        return TRUE;
    }
    const CBrush* brush = StockOf<CBrush>(index);
    return brush != nullptr && CreateSolidBrush(brush->colour);
}

BOOL CBrush::DeleteObject()
{
    if (!created || stock)
        return FALSE;
    created = false;
    // Without this an emptied null brush would still answer TRUE to IsNullBrush.
    hollow = false;
    return TRUE;
}

// An empty brush paints white, while the null brush paints nothing.
QBrush QBrushOf(const CBrush& brush)
{
    if (!brush.IsCreated())
        return QBrushOf(*StockOf<CBrush>(WHITE_BRUSH));
    if (brush.IsNullBrush())
        return QBrush(Qt::NoBrush);
    return QBrush(QColorFromRef(brush.GetColor()));
}

// --- fonts ---

CFont::CFont() = default;
// Defined here because the header only declares TFontData, and unique_ptr needs the whole type to
// delete it.
CFont::~CFont() = default;

int CFont::CreatePointFont(int pointSize10, const char* face)
{
    if (face == nullptr || *face == '\0' || pointSize10 < 10)
        return 0;
    auto made = std::make_unique<TFontData>();
    made->font = QFont(QString::fromUtf8(face));
    // Tenths of a point: 95 gives a font of 9.5 points.
    made->font.setPointSizeF(pointSize10 / 10.0);
    data = std::move(made);
    return 1;
}

BOOL CFont::CreateFontIndirect(const TFont* font)
{
    if (font == nullptr)
        return FALSE;
    data = std::make_unique<TFontData>();
    data->font = FontFromRecord(*font);
    return TRUE;
}

// The copy holds the application's font as it is now, while the stock font itself goes on
// following it.
BOOL CFont::CreateStockObject(int index)
{
    const CFont* font = StockOf<CFont>(index);
    if (font == nullptr)
        return FALSE;
    data = std::make_unique<TFontData>();
    data->font = QFontOf(*font);
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    if (data == nullptr || stock)
        return FALSE;
    data.reset();
    return TRUE;
}

int CFont::GetLogFont(TFont* record) const
{
    if (record == nullptr || !IsCreated())
        return 0;
    QFont font = QFontOf(*this);
    // A font made by CreatePointFont has a size in points and no pixel size of its own; QFontInfo
    // gives the pixel size of the font really used. The face name below is still the one asked
    // for, not the one matched.
    QFontInfo info(font);
    record->faceName = font.family().toStdString();
    record->height = info.pixelSize();
    record->weight = font.weight();
    record->italic = font.italic();
    record->underline = font.underline();
    return 1;
}

QFont QFontOf(const CFont& font)
{
    const TFontData* data = TGdiAccess::Data(font);
    return data != nullptr ? data->font : QApplication::font();
}

// --- bitmaps ---

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT id)
{
    HBITMAP record = platform::LoadBitmap(nullptr, id);
    if (record == nullptr)
        return FALSE;
    BOOL made = CreateFromRecord(*record);
    // The record belongs to this method and is released whether or not the picture was made; the
    // bitmap keeps its own pixels.
    platform::DeleteObject(record);
    return made;
}

BOOL CBitmap::CreateFromRecord(const TBitmap& bitmap)
{
    if (bitmap.width < 1 || bitmap.height < 1)
        return FALSE;
    auto made = std::make_shared<TBitmapData>();
    // The conversion gives the pixels the same format as those of NewBitmap, without alpha.
    made->image = ImageFromBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
    data = std::move(made);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 1 || height < 1 || planes != 1 || bitsPerPixel != 32)
        return FALSE;
    auto made = NewBitmap(width, height);
    if (bits != nullptr)
        for (int y = 0; y < height; ++y)
            std::memcpy(made->image.scanLine(y), static_cast<const std::uint32_t*>(bits) + std::size_t(y) * width,
                std::size_t(width) * sizeof(std::uint32_t));
    data = std::move(made);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    if (width < 1 || height < 1)
        return FALSE;
    data = NewBitmap(width, height);
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if (data == nullptr || stock)
        return FALSE;
    // Gives up only this object's share; the pixels last while another shared pointer holds them.
    data.reset();
    return TRUE;
}

CSize CBitmap::GetBitmapSize() const
{
    return data ? CSize(data->image.width(), data->image.height()) : CSize();
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    if (bitmap == nullptr || data == nullptr)
        return 0;
    bitmap->bmWidth = data->image.width();
    bitmap->bmHeight = data->image.height();
    // A constant, because each create function stores its image as Format_RGB32.
    bitmap->bmBitsPixel = 32;
    return 1;
}
