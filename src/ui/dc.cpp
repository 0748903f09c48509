// Device contexts over QPainter: the state and its saving, object selection,
// lines, shapes, text, blits and clipping. The paint and client contexts of
// windows are in wndpaint.cpp.
#include "ui/dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/qt/dcqt.h"

namespace {

// The bitmap a memory context holds before a program selects one: it draws
// nothing on it.
CBitmap* FirstBitmap()
{
    // Made on first use and never deleted, so its address stays valid as long as the program runs;
    // `SelectObject` compares with it to tell this placeholder from a program's own bitmap.
    static CBitmap* const bitmap = [] {
        auto* made = new CBitmap;
        made->CreateCompatibleBitmap(nullptr, 1, 1);
        return made;
    }();
    return bitmap;
}

// The font a context draws with: hinted to whole pixels and without
// antialiasing, as Windows draws text. Each pixel of a text is then the text
// colour or left alone, so that a picture drawn with text and copied with a
// transparent colour keeps no fringe of the colour it was drawn on, and the
// widths of texts add up to the widths of their lines.
QFont DrawingFont(const CFont& font)
{
    QFont drawing = QFontOf(font);
    drawing.setHintingPreference(QFont::PreferFullHinting);
    drawing.setStyleStrategy(QFont::NoAntialias);
    return drawing;
}

template <class T> T* Stock(int index)
{
    return dynamic_cast<T*>(AfxGetStockObject(index));
}

QString TextOf(const char* text, int count)
{
    if (text == nullptr)
        return QString();
    // `count` is in bytes of UTF-8, not in characters; a negative one means the text runs up to
    // its terminating null.
    return QString::fromUtf8(text, count < 0 ? static_cast<int>(std::strlen(text)) : count);
}

QRect QRectOf(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

CRect CRectOf(const QRect& rect)
{
    // `QRect::right()` would be one too small, as it names the last column: left 10 and width 5
    // must give right 15, not 14.
    return CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

// The rectangle between two corners given in either order.
QRect Between(int left, int top, int right, int bottom)
{
    // The corners (30, 5) and (10, 25) give left 10, top 5 and a size of 20 by 20.
    return QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

int KindOf(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The text as DrawText shows it when '&' marks mnemonics: "&&" is one '&',
// any other '&' is left out.
QString WithoutPrefixes(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // At an '&' the index steps on and the next character is kept whatever it is, so "A&&B &C"
        // becomes "A&B C"; a single '&' at the end is dropped.
        if (text[i] == u'&' && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

int QtTextFlags(UINT format)
{
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical alignment counts only together with `DT_SINGLELINE`; any other text starts at the
    // top of its rectangle.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    return flags;
}

QPainter::CompositionMode ModeOf(DWORD rop)
{
    switch (rop) {
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    // `SRCCOPY` ends up here. So would an unknown code, which is why `StretchBlt` asks `KnownRop`
    // first.
    default:
        return QPainter::CompositionMode_Source;
    }
}

}  // namespace

// --- the data of a context ---

TDCData::TDCData()
{
    // The state holds each object twice: the pointer, to hand back when another one is selected,
    // and its Qt form, to draw with. Whoever changes one must change the other.
    state.pen = Stock<CPen>(BLACK_PEN);
    state.brush = Stock<CBrush>(WHITE_BRUSH);
    state.font = Stock<CFont>(SYSTEM_FONT);
    state.qpen = QPenOf(*state.pen);
    state.qbrush = QBrushOf(*state.brush);
    state.qfont = DrawingFont(*state.font);
}

TDCData::~TDCData()
{
    End();
}

void TDCData::BeginOnImage(QImage* target, std::optional<QRegion> newLimit)
{
    // `End` also clears `limit`, so the new limit can be stored only after it.
    End();
    // A window with no area yet has an empty picture: nothing can be drawn,
    // and a painter would only complain about the device.
    if (target->isNull())
        return;
    ownPainter = std::make_unique<QPainter>();
    // Qt refuses a second active painter on one image; the context is then left without a painter
    // and its drawing functions report failure.
    if (!ownPainter->begin(target)) {
        ownPainter.reset();
        return;
    }
    painter = ownPainter.get();
    image = target;
    area = target->rect();
    limit = std::move(newLimit);
    // A new painter starts with Qt's default pen, brush and font, so the selected ones have to be
    // handed to it.
    Apply();
}

void TDCData::BeginOver(QPainter& over, const QRect& overArea)
{
    End();
    painter = &over;
    // Null when the painter draws on something other than a `QImage`; drawing still works then,
    // but `GetPixel` and blits from this context fail.
    image = dynamic_cast<QImage*>(over.device());
    area = overArea;
    // `Apply` replaces the painter's clip, so the one set by the Qt code is kept as a limit that
    // the program's own clip cannot widen.
    if (over.hasClipping())
        limit = over.clipRegion();
    Apply();
}

void TDCData::End()
{
    // Only a painter made by `BeginOnImage` is ended; one passed to `BeginOver` belongs to its
    // caller. `state` is left alone, so pen, colours and clip carry over to the next target.
    if (ownPainter)
        ownPainter->end();
    ownPainter.reset();
    painter = nullptr;
    image = nullptr;
    limit.reset();
}

QRegion TDCData::Reach() const
{
    // With an area 100 wide, a limit from 0 to 50 and a program clip from 40 to 80, drawing
    // reaches columns 40 to 49.
    QRegion reach(area);
    if (limit)
        reach &= *limit;
    if (state.clip)
        reach &= *state.clip;
    return reach;
}

void TDCData::Apply()
{
    if (painter == nullptr)
        return;
    painter->setPen(state.qpen);
    painter->setBrush(state.qbrush);
    painter->setFont(state.qfont);
    // `WithPen` switches to opaque for a single stroke; between strokes the painter stays
    // transparent.
    painter->setBackgroundMode(Qt::TransparentMode);
    if (limit || state.clip)
        painter->setClipRegion(Reach());
    else
        painter->setClipping(false);
}

void TDCData::Touch(const QRect& drawn)
{
    // Cut to the area but not to the clip, so `touched` may cover more than the pixels that
    // changed.
    if (tracking)
        touched += drawn & area;
}

// --- contexts ---

CDC::CDC() : d(std::make_unique<TDCData>()) {}

CDC::~CDC()
{
    // Gives up the selected bitmap too, so that another context can select it.
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // The argument is ignored. A context that already draws somewhere, or is a memory context
    // already, is refused. No painter is opened here: drawing fails until `SelectObject` brings in
    // a bitmap.
    if (d->painter != nullptr || d->memory)
        return FALSE;
    d->memory = true;
    // The first `SelectObject` returns this placeholder, and selecting it again at the end
    // releases the program's bitmap.
    d->bitmapObject = FirstBitmap();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // Read before the next lines clear what it is made of.
    bool had = d->painter != nullptr || d->memory;
    // The painter has to end before the bitmap is let go, since `d->bitmap` may hold the last
    // reference to the image being painted.
    d->End();
    if (d->bitmap)
        d->bitmap->selected = false;
    d->bitmap.reset();
    d->bitmapObject = nullptr;
    d->memory = false;
    return had;
}

// --- selection ---

CPen* CDC::SelectObject(CPen* pen)
{
    // A null or uncreated pen leaves the selection unchanged. The context does not own the pen; it
    // draws with the Qt form made at this moment, so the pen is converted again only when it is
    // selected again.
    if (pen == nullptr || !pen->IsCreated())
        return nullptr;
    CPen* previous = d->state.pen;
    d->state.pen = pen;
    d->state.qpen = QPenOf(*pen);
    if (d->painter)
        d->painter->setPen(d->state.qpen);
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (brush == nullptr || !brush->IsCreated())
        return nullptr;
    CBrush* previous = d->state.brush;
    d->state.brush = brush;
    d->state.qbrush = QBrushOf(*brush);
    if (d->painter)
        d->painter->setBrush(d->state.qbrush);
    return previous;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (font == nullptr || !font->IsCreated())
        return nullptr;
    CFont* previous = d->state.font;
    d->state.font = font;
    // Goes through `DrawingFont`, so measuring and drawing use the same hinting and no
    // antialiasing.
    d->state.qfont = DrawingFont(*font);
    if (d->painter)
        d->painter->setFont(d->state.qfont);
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // This local reference keeps the image alive when the bitmap already selected is selected
    // again and `d->bitmap` is reset below.
    std::shared_ptr<TBitmapData> data = bitmap ? TGdiAccess::Data(*bitmap) : nullptr;
    if (!d->memory || data == nullptr)
        return nullptr;
    // A bitmap can be in one context at a time; selecting it again in the context that holds it is
    // allowed.
    if (data->selected && data != d->bitmap)
        return nullptr;
    CBitmap* previous = d->bitmapObject;
    d->End();
    if (d->bitmap)
        d->bitmap->selected = false;
    d->bitmap.reset();
    d->bitmapObject = bitmap;
    // For the placeholder no painter is opened, so putting it back ends drawing and leaves the
    // former bitmap free.
    if (bitmap != FirstBitmap()) {
        d->bitmap = data;
        data->selected = true;
        d->BeginOnImage(&data->image, std::nullopt);
    }
    return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    // The object's real class picks the overload; a null object fails every cast and gives null.
    if (auto* pen = dynamic_cast<CPen*>(object))
        return SelectObject(pen);
    if (auto* brush = dynamic_cast<CBrush*>(object))
        return SelectObject(brush);
    if (auto* font = dynamic_cast<CFont*>(object))
        return SelectObject(font);
    if (auto* bitmap = dynamic_cast<CBitmap*>(object))
        return SelectObject(bitmap);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* stock = AfxGetStockObject(index);
    return stock ? SelectObject(stock) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    return d->state.pen;
}

CBrush* CDC::GetCurrentBrush() const
{
    return d->state.brush;
}

CFont* CDC::GetCurrentFont() const
{
    return d->state.font;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return d->bitmapObject;
}

// --- colours and modes ---

COLORREF CDC::SetTextColor(COLORREF colour)
{
    // The painter is not told: `TextOut` and `DrawText` set this colour for their own call and
    // then put the selected pen back.
    return std::exchange(d->state.text, colour);
}

COLORREF CDC::GetTextColor() const
{
    return d->state.text;
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return std::exchange(d->state.background, colour);
}

COLORREF CDC::GetBkColor() const
{
    return d->state.background;
}

int CDC::SetBkMode(int mode)
{
    // 0 reports a mode that is neither of the two; the current one then stays.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(d->state.backgroundMode, mode);
}

int CDC::GetBkMode() const
{
    return d->state.backgroundMode;
}

// --- lines and shapes ---

namespace {

// Runs `stroke` with the painter set for the pen: the gaps of a dashed or
// dotted line get the background colour in OPAQUE mode.
template <class Stroke> void WithPen(TDCData& d, Stroke stroke)
{
    if (d.state.backgroundMode == OPAQUE) {
        d.painter->setBackgroundMode(Qt::OpaqueMode);
        d.painter->setBackground(QColorFromRef(d.state.background));
    }
    stroke(*d.painter);
    // Left opaque, Qt would paint its own background behind text, which `TextOut` and `DrawText`
    // fill themselves.
    d.painter->setBackgroundMode(Qt::TransparentMode);
}

// The area a stroke of the pen around `shape` may cover.
QRect StrokeBounds(const TDCData& d, const QRect& shape)
{
    // Half the pen lies on either side of the line, and one more pixel covers rounding: width 1
    // gives 1, width 5 gives 3.
    int reach = d.state.qpen.width() / 2 + 1;
    return shape.adjusted(-reach, -reach, reach, reach);
}

}  // namespace

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(d->state.position, CPoint(x, y));
}

CPoint CDC::GetCurrentPosition() const
{
    return d->state.position;
}

BOOL CDC::LineTo(int x, int y)
{
    // The position moves even when nothing can be drawn, so a chain of calls goes on from the
    // right point.
    CPoint from = std::exchange(d->state.position, CPoint(x, y));
    if (d->painter == nullptr)
        return FALSE;
    if (d->state.qpen.style() == Qt::NoPen)
        return TRUE;
    QLine line(from.x, from.y, x, y);
    WithPen(*d, [&](QPainter& painter) { painter.drawLine(line); });
    // The end may lie left of or above the start, which would give a rectangle of negative size,
    // hence `normalized`.
    d->Touch(StrokeBounds(*d, QRect(line.p1(), line.p2()).normalized()));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (d->painter == nullptr)
        return FALSE;
    QRect shape = Between(left, top, right, bottom);
    // Nothing is left of so thin a shape once its last column and row are taken off; that counts
    // as success.
    if (shape.width() < 2 || shape.height() < 2)
        return TRUE;
    // The brush fills all but the last column and row; a one-pixel outline
    // of the same rectangle runs through the first and last ones.
    QRect inner(shape.left(), shape.top(), shape.width() - 1, shape.height() - 1);
    // For corners (0, 0) and (10, 6) `inner` is 9 by 5: the fill covers columns 0 to 8, and a
    // one-pixel outline runs through columns 0 and 9 and rows 0 and 5.
    d->painter->fillRect(inner, d->state.qbrush);
    if (d->state.qpen.style() != Qt::NoPen)
        WithPen(*d, [&](QPainter& painter) {
            // The inside is filled already, so `drawRect` must only stroke. The brush is put back
            // afterwards because `Ellipse` relies on the painter holding the selected one.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(inner);
            painter.setBrush(d->state.qbrush);
        });
    d->Touch(StrokeBounds(*d, shape));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (d->painter == nullptr)
        return FALSE;
    QRect shape = Between(left, top, right, bottom);
    if (shape.width() < 2 || shape.height() < 2)
        return TRUE;
    WithPen(*d, [&](QPainter& painter) {
        // One less in each direction, as in `Rectangle`, because the outline adds a pixel on the
        // right and at the bottom.
        painter.drawEllipse(QRect(shape.left(), shape.top(), shape.width() - 1, shape.height() - 1));
    });
    d->Touch(StrokeBounds(*d, shape));
    return TRUE;
}

// --- areas ---

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    if (d->painter == nullptr || brush == nullptr || !brush->IsCreated())
        return;
    d->painter->fillRect(QRectOf(rect), QBrushOf(*brush));
    d->Touch(QRectOf(rect));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    // The colour stays the background colour after the call, even without a painter, so later
    // opaque text and the gaps of dashed lines use it.
    d->state.background = colour;
    if (d->painter == nullptr)
        return;
    d->painter->fillRect(QRectOf(rect), QColorFromRef(colour));
    d->Touch(QRectOf(rect));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    FillSolidRect(CRect(x, y, x + cx, y + cy), colour);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    if (rect.IsRectEmpty())
        return;
    // Four strips one pixel thick; right and bottom are exclusive, so the last column is right - 1
    // and the last row bottom - 1.
    FillRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), brush);
    FillRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), brush);
    FillRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), brush);
    FillRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), brush);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect.left, rect.top, rect.Width(), rect.Height(), topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The light strips stop one pixel short, which leaves the top-right and bottom-left corners to
    // `bottomRight`. At 10 by 6 the top strip covers columns 0 to 8 and the right one all of
    // column 9. The background colour ends up as `bottomRight`.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(const CRect& rect)
{
    if (d->painter == nullptr || rect.IsRectEmpty())
        return;
    // Every other pixel of the frame, counted from the top-left corner.
    auto dot = [&](int x, int y) {
        if ((x - rect.left + y - rect.top) % 2 == 0)
            d->painter->fillRect(x, y, 1, 1, Qt::black);
    };
    d->painter->save();
    // Inverts what is there, so drawing the same rectangle a second time removes it.
    d->painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int x = rect.left; x < rect.right; ++x) {
        dot(x, rect.top);
        // In a rectangle one row high the top and bottom rows are the same, and a second dot would
        // undo the first; the test on the right edge does this for a single column.
        if (rect.bottom - 1 > rect.top)
            dot(x, rect.bottom - 1);
    }
    // The corners belong to the rows above, so the columns start and stop one pixel inside to keep
    // from inverting them twice.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        dot(rect.left, y);
        if (rect.right - 1 > rect.left)
            dot(rect.right - 1, y);
    }
    d->painter->restore();
    d->Touch(QRectOf(rect));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (d->painter == nullptr)
        return CLR_INVALID;
    d->painter->fillRect(QRect(x, y, 1, 1), QColorFromRef(colour));
    d->Touch(QRect(x, y, 1, 1));
    // The colour asked for, even when the clip kept the pixel from being set.
    return colour;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Reading needs a picture in memory and a point inside the clip; otherwise the answer is
    // `CLR_INVALID`.
    if (d->image == nullptr || !d->Reach().contains(QPoint(x, y)))
        return CLR_INVALID;
    return RefFromQColor(QColor(d->image->pixel(x, y)));
}

// --- text ---

namespace {

QFontMetrics MetricsOf(const TDCData& d)
{
    // Without a painter the selected font is measured by itself, so a program can lay out text
    // before it has anything to draw on.
    return d.painter ? d.painter->fontMetrics() : QFontMetrics(d.state.qfont);
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    if (d->painter == nullptr || text == nullptr)
        return FALSE;
    QString shown = TextOf(text, count);
    QFontMetrics metrics = MetricsOf(*d);
    QRect box(x, y, metrics.horizontalAdvance(shown), metrics.height());
    // Filled before the text is drawn, or it would cover the letters.
    if (d->state.backgroundMode == OPAQUE)
        d->painter->fillRect(box, QColorFromRef(d->state.background));
    // The caller gives the top of the text while Qt draws from the baseline: with y 10 and an
    // ascent of 12 the baseline is at 22.
    QPoint baseline(x, y + metrics.ascent());
    d->painter->setPen(QColorFromRef(d->state.text));
    d->painter->drawText(baseline, shown);
    d->painter->setPen(d->state.qpen);
    // Letters can reach beyond their advance width, as slanted ones do, so the bounds of the
    // glyphs are joined to the box.
    d->Touch(box | metrics.boundingRect(shown).translated(baseline));
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    return TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
}

int CDC::DrawText(const std::string& text, CRect* rect, UINT format)
{
    return DrawText(text.c_str(), static_cast<int>(text.size()), rect, format);
}

namespace {

// The size DrawText gives a text: on one line the width of the text as shown
// (as GetTextExtent measures it), on several the bounds of Qt's layout.
QSize TextSize(const QFontMetrics& metrics, const QString& text, const QRect& box, UINT format, int flags)
{
    // Without wrapping and without a line break in it, a text is one line even when
    // `DT_SINGLELINE` is not given.
    bool oneLine = (format & DT_SINGLELINE) || (!(format & DT_WORDBREAK) && !text.contains(u'\n'));
    if (oneLine) {
        QString shown = (format & DT_NOPREFIX) ? text : WithoutPrefixes(text);
        return QSize(metrics.horizontalAdvance(shown), metrics.height());
    }
    // Without `DT_WORDBREAK` the width is so large that only the line breaks in the text start new
    // lines.
    int width = (format & DT_WORDBREAK) ? box.width() : 0x3FFFFFFF;
    // Only the size is wanted, and centring or right-aligning in so wide a box would move the
    // bounds far away, so alignment is taken out.
    int layout = flags & ~static_cast<int>(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    return metrics.boundingRect(QRect(box.left(), box.top(), width, 0x3FFFFFFF), layout, text).size();
}

}  // namespace

int CDC::DrawText(const char* text, int count, CRect* rect, UINT format)
{
    if (text == nullptr || rect == nullptr)
        return 0;
    QString shown = TextOf(text, count);
    QFontMetrics metrics = MetricsOf(*d);
    QRect box = QRectOf(*rect);
    int flags = QtTextFlags(format);
    // Measures without drawing, so it works without a painter. Left and top stay: at left 10, a
    // text 80 wide sets right to 90.
    if (format & DT_CALCRECT) {
        QSize size = TextSize(metrics, shown, box, format, flags);
        rect->right = rect->left + size.width();
        rect->bottom = rect->top + size.height();
        return size.height();
    }
    if (d->painter == nullptr)
        return 0;
    // The mnemonic flag makes the shortening leave '&' out of the width, as the measurement before
    // it does.
    if ((format & DT_END_ELLIPSIS) && TextSize(metrics, shown, box, format, flags).width() > box.width())
        shown = metrics.elidedText(shown, Qt::ElideRight, box.width(), flags & Qt::TextShowMnemonic);
    QRect drawn = d->painter->boundingRect(box, flags, shown);
    // Qt cuts the text to the box unless told otherwise, so background and returned height are cut
    // alike: text 40 high in a box of 30 returns 30, where `DT_CALCRECT` returns 40.
    if (!(format & DT_NOCLIP))
        drawn &= box;
    if (d->state.backgroundMode == OPAQUE)
        d->painter->fillRect(drawn, QColorFromRef(d->state.background));
    d->painter->setPen(QColorFromRef(d->state.text));
    d->painter->drawText(box, flags, shown);
    d->painter->setPen(d->state.qpen);
    d->Touch(drawn);
    return drawn.height();
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    QFontMetrics metrics = MetricsOf(*d);
    // An '&' is measured as a character like any other; only `DrawText` treats it as a prefix.
    return CSize(metrics.horizontalAdvance(TextOf(text, count)), metrics.height());
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    return GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (metrics == nullptr)
        return FALSE;
    QFontMetrics font = MetricsOf(*d);
    metrics->tmHeight = font.height();
    metrics->tmAscent = font.ascent();
    metrics->tmDescent = font.descent();
    // What the line height has beyond the font's pixel size: height 16 and size 13 give 3, and it
    // never goes below 0.
    metrics->tmInternalLeading = std::max(0, font.height() - QFontInfo(d->state.qfont).pixelSize());
    metrics->tmExternalLeading = std::max(0, font.leading());
    metrics->tmAveCharWidth = font.averageCharWidth();
    metrics->tmMaxCharWidth = font.maxWidth();
    return TRUE;
}

// --- blits ---

namespace {

// Raster operations that need no source: they fill with a colour or the brush.
bool FillsWithoutSource(DWORD rop)
{
    return rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY;
}

bool KnownRop(DWORD rop)
{
    return FillsWithoutSource(rop) || rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT;
}

void FillByRop(TDCData& d, const QRect& target, DWORD rop)
{
    // Saved and restored so that the composition mode does not reach later drawing.
    d.painter->save();
    if (rop == DSTINVERT) {
        d.painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        // The colour has no effect here, since the operation inverts the target whatever the
        // source is.
        d.painter->fillRect(target, Qt::black);
    } else {
        d.painter->setCompositionMode(QPainter::CompositionMode_Source);
        QBrush fill = rop == PATCOPY ? d.state.qbrush : QBrush(rop == BLACKNESS ? Qt::black : Qt::white);
        d.painter->fillRect(target, fill);
    }
    d.painter->restore();
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
    int sourceHeight, DWORD rop)
{
    if (d->painter == nullptr || !KnownRop(rop) || width <= 0 || height <= 0)
        return FALSE;
    QRect target(x, y, width, height);
    // These operations ignore `source`, which may therefore be null.
    if (FillsWithoutSource(rop)) {
        FillByRop(*d, target, rop);
    } else {
        if (source == nullptr || source->d->image == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
            return FALSE;
        // A copy of the block: the source may be this context's own target.
        QImage block = source->d->image->copy(xSource, ySource, sourceWidth, sourceHeight);
        // When the sizes differ, `drawImage` scales the block to the target.
        d->painter->save();
        d->painter->setCompositionMode(ModeOf(rop));
        d->painter->drawImage(target, block);
        d->painter->restore();
    }
    d->Touch(target);
    return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
    int sourceHeight, UINT transparent)
{
    if (d->painter == nullptr || source == nullptr || source->d->image == nullptr || width <= 0 || height <= 0 ||
        sourceWidth <= 0 || sourceHeight <= 0)
        return FALSE;
    // In this format a pixel is one `QRgb` with its own alpha, which the loop needs to compare
    // colours and blank them out.
    QImage block =
        source->d->image->copy(xSource, ySource, sourceWidth, sourceHeight).convertToFormat(QImage::Format_ARGB32);
    // A COLORREF keeps red in its low byte and a `QRgb` in its third, so red 0x0000FF becomes
    // 0xFF0000 here. Alpha is masked off on both sides, so only the colour decides.
    QRgb leftOut = QColorFromRef(transparent).rgb() & RGB_MASK;
    for (int row = 0; row < block.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(block.scanLine(row));
        for (int column = 0; column < block.width(); ++column)
            if ((pixels[column] & RGB_MASK) == leftOut)
                pixels[column] = 0;
    }
    QRect target(x, y, width, height);
    d->painter->save();
    // The blanked pixels have alpha 0 and leave the target as it is; the plain source mode would
    // write them over it.
    d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    d->painter->drawImage(target, block);
    d->painter->restore();
    d->Touch(target);
    return TRUE;
}

// --- clipping ---

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (d->painter == nullptr)
        return RGN_ERROR;
    // Without a clip so far, the whole area is the start. After (10, 10, 50, 50) a second call
    // with (30, 0, 80, 80) leaves columns 30 to 49 and rows 10 to 49.
    QRegion clip = d->state.clip.value_or(QRegion(d->area));
    d->state.clip = clip & QRegion(QRectOf(CRect(left, top, right, bottom)));
    d->Apply();
    // Describes the program's clip alone; `GetClipBox` also takes in the limit set with the
    // target.
    return KindOf(*d->state.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    if (d->painter == nullptr)
        return RGN_ERROR;
    QRegion clip = d->state.clip.value_or(QRegion(d->area));
    // A hole in the middle leaves several rectangles, a `COMPLEXREGION`; cutting off a whole side
    // leaves one, a `SIMPLEREGION`.
    d->state.clip = clip - QRegion(QRectOf(CRect(left, top, right, bottom)));
    d->Apply();
    return KindOf(*d->state.clip);
}

int CDC::GetClipBox(CRect* rect) const
{
    if (rect == nullptr || d->painter == nullptr)
        return RGN_ERROR;
    // A clip of several rectangles is reported by the box around them, so parts of that box may
    // not be drawable.
    QRegion reach = d->Reach();
    *rect = reach.isEmpty() ? CRect() : CRectOf(reach.boundingRect());
    return KindOf(reach);
}

BOOL CDC::RectVisible(const CRect& rect) const
{
    return d->painter != nullptr && d->Reach().intersects(QRectOf(rect));
}

// --- saving ---

int CDC::SaveDC()
{
    // Copies pen, brush, font, colours, position and clip. The selected bitmap is kept outside
    // `state`, so `RestoreDC` does not bring it back.
    d->saved.push_back(d->state);
    return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    int count = static_cast<int>(d->saved.size());
    // Negative values count from the latest: with three saved, -1 means level 3 and -3 means level
    // 1. Positive values are what `SaveDC` returned.
    int level = saved < 0 ? count + 1 + saved : saved;
    if (saved == 0 || level < 1 || level > count)
        return FALSE;
    d->state = d->saved[static_cast<std::size_t>(level - 1)];
    // The restored level is dropped together with the later ones: restoring level 2 of 3 leaves
    // one.
    d->saved.resize(static_cast<std::size_t>(level - 1));
    d->Apply();
    return TRUE;
}

// --- a context over a painter that Qt code holds ---

CPainterDC::CPainterDC(QPainter& over, const QRect& area) : painter(over)
{
    // Saved before `BeginOver` changes pen, brush, font and clip, so that the destructor can
    // return the painter as it came. The painter must outlive this object.
    painter.save();
    d->BeginOver(painter, area);
}

CPainterDC::~CPainterDC()
{
    // Lets go of the painter without ending it, so that the Qt code can go on drawing.
    d->End();
    painter.restore();
}
