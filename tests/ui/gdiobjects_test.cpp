// Pens, brushes, fonts and bitmaps, and the device context's state around
// them, on memory contexts: colour values, creation and its failures,
// selection and what it returns, bitmaps from resources and bits, raster
// operations, clipping results and saved states.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <ostream>
#include <string>

#include "platform/resmodule.h"
#include "support/platform/loaded_library.h"
#include "ui/dc.h"
#include "ui/qt/dcqt.h"

namespace {

// A memory context drawing on a bitmap of its own, filled with `fill`.
class TMemoryDC {
public:
    // The order matters: only a memory context accepts a bitmap, so CreateCompatibleDC comes
    // before SelectObject, and the fill needs the bitmap in place. The fill also leaves its colour
    // as the context's background colour, which the selection test counts on.
    TMemoryDC(int width, int height, COLORREF fill = RGB(255, 255, 255))
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        first = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    // Puts the original bitmap back before the members go. They are destroyed in reverse order, so
    // bitmap goes before dc and would otherwise still be selected.
    ~TMemoryDC() { dc.SelectObject(first); }

    CDC dc;
    CBitmap bitmap;
    // What the context held before bitmap. A test can select it early to free bitmap for another
    // context, as the clipping test does.
    CBitmap* first = nullptr;
};

// --- colours ---

struct TColourCase {
    // The same colour in its two byte orders: colorRef has red in the low byte, record has red in
    // the high one. For 0x12, 0x34, 0x56 they are 0x563412 and 0x123456.
    int red, green, blue;
    COLORREF colorRef;
    std::uint32_t record;
};

void PrintTo(const TColourCase& c, std::ostream* out)
{
    *out << "RGB(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

class ColourValues : public ::testing::TestWithParam<TColourCase> {};

// Checks each conversion in both directions, so a pair of functions that merely undo each other's
// mistake still fails against the literal values of the case.
TEST_P(ColourValues, RedIsTheLowByteOfAColorRefAndTheHighOneOfARecord)
{
    const TColourCase& c = GetParam();
    COLORREF colour = RGB(c.red, c.green, c.blue);
    EXPECT_EQ(colour, c.colorRef);
    EXPECT_EQ(GetRValue(colour), c.red);
    EXPECT_EQ(GetGValue(colour), c.green);
    EXPECT_EQ(GetBValue(colour), c.blue);
    EXPECT_EQ(RecordColour(colour), c.record);
    EXPECT_EQ(ColorRefFromRecord(c.record), colour);
    QColor qt = QColorFromRef(colour);
    EXPECT_EQ(qt, QColor(c.red, c.green, c.blue));
    EXPECT_EQ(RefFromQColor(qt), colour);
}

// Black and pure green look alike in both byte orders; the red, blue and mixed cases are the ones
// that reveal a swap.
INSTANTIATE_TEST_SUITE_P(Gdi, ColourValues,
    ::testing::Values(TColourCase{0, 0, 0, 0x000000, 0x000000}, TColourCase{255, 0, 0, 0x0000FF, 0xFF0000},
        TColourCase{0, 255, 0, 0x00FF00, 0x00FF00}, TColourCase{0, 0, 255, 0xFF0000, 0x0000FF},
        TColourCase{0x12, 0x34, 0x56, 0x563412, 0x123456}));

TEST(GdiObjects, SystemColoursAnswerAsColorRefs)
{
    // The platform's function answers in record order and the one under test as a COLORREF, so the
    // two can be compared only after conversion.
    for (int index : {COLOR_WINDOW, COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_WINDOWTEXT})
        EXPECT_EQ(GetSysColor(index), ColorRefFromRecord(platform::GetSysColor(index))) << index;
    CBrush face;
    ASSERT_TRUE(face.CreateSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(face.GetColor(), GetSysColor(COLOR_BTNFACE));
}

// --- pens and brushes ---

TEST(GdiObjects, PensKnowTheirStylesAndWidths)
{
    CPen unknown(3, 1, 0);
    EXPECT_FALSE(unknown.IsCreated()) << "PS_DASHDOT is not offered";
    CPen thin(PS_DOT, 0, RGB(1, 2, 3));
    ASSERT_TRUE(thin.IsCreated());
    EXPECT_EQ(thin.GetStyle(), PS_DOT);
    EXPECT_EQ(thin.GetWidth(), 1) << "width 0 draws one pixel wide";
    EXPECT_EQ(thin.GetColor(), RGB(1, 2, 3));
    // The style is changed without a failure: a dashed pen of width 3 is created and reports
    // PS_SOLID, so code that needs dashes has to stay at width 1.
    CPen wide(PS_DASH, 3, 0);
    EXPECT_EQ(wide.GetStyle(), PS_SOLID) << "a styled pen wider than a pixel is solid";
    EXPECT_TRUE(wide.DeleteObject());
    EXPECT_FALSE(wide.IsCreated());
    EXPECT_FALSE(wide.DeleteObject()) << "already empty";
    CPen stockCopy;
    ASSERT_TRUE(stockCopy.CreateStockObject(NULL_PEN));
    EXPECT_EQ(stockCopy.GetStyle(), PS_NULL);
    // The stock number is valid, but it names another kind of object, so the call fails.
    EXPECT_FALSE(stockCopy.CreateStockObject(WHITE_BRUSH)) << "a brush is no pen";
}

TEST(GdiObjects, StockObjectsAreSharedAndNeverDeleted)
{
    // Stock objects come back as a general object pointer; the cast gives null if the number
    // belongs to another kind of object.
    auto* nullBrush = dynamic_cast<CBrush*>(AfxGetStockObject(NULL_BRUSH));
    ASSERT_NE(nullBrush, nullptr);
    EXPECT_TRUE(nullBrush->IsNullBrush());
    EXPECT_EQ(AfxGetStockObject(HOLLOW_BRUSH), nullBrush);
    EXPECT_TRUE(nullBrush->IsStockObject());
    // Deleting a shared object has to be refused, since other users hold the same pointer:
    // NULL_BRUSH and HOLLOW_BRUSH, for instance, give one object.
    EXPECT_FALSE(nullBrush->DeleteObject());
    EXPECT_TRUE(nullBrush->IsCreated());
    auto* grey = dynamic_cast<CBrush*>(AfxGetStockObject(GRAY_BRUSH));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetColor(), RGB(128, 128, 128));
    auto* font = dynamic_cast<CFont*>(AfxGetStockObject(DEFAULT_GUI_FONT));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsCreated());
    EXPECT_FALSE(font->DeleteObject());
    // A number without a stock object gives null and not some default, so a caller with a variable
    // index has to check.
    EXPECT_EQ(AfxGetStockObject(-1), nullptr);
    EXPECT_EQ(AfxGetStockObject(9), nullptr);
}

// --- fonts ---

TEST(GdiObjects, AFontIsMadeFromItsRecordAndGivesItBack)
{
    TFont record;
    record.faceName = "DejaVu Sans";
    record.height = 20;
    record.weight = 700;
    record.italic = true;
    CFont font;
    EXPECT_FALSE(font.CreateFontIndirect(nullptr));
    ASSERT_TRUE(font.CreateFontIndirect(&record));
    TFont back;
    ASSERT_EQ(font.GetLogFont(&back), 1);
    EXPECT_EQ(back.faceName, "DejaVu Sans");
    EXPECT_EQ(back.height, 20);
    EXPECT_EQ(back.weight, 700);
    EXPECT_TRUE(back.italic);
    EXPECT_FALSE(back.underline);
    // The record's height is taken as pixels, so 20 becomes a QFont of pixel size 20.
    EXPECT_EQ(QFontOf(font).pixelSize(), 20);
    EXPECT_TRUE(font.DeleteObject());
    // A deleted font has no record to give, and the count returned drops from 1 to 0.
    EXPECT_EQ(font.GetLogFont(&back), 0);
}

TEST(GdiObjects, PointFontsScaleWithTheirSize)
{
    CFont small, large;
    // Sizes are in tenths of a point: 5 is half a point and refused, 100 is ten points.
    EXPECT_EQ(small.CreatePointFont(5, "DejaVu Sans"), 0) << "below one point";
    EXPECT_EQ(small.CreatePointFont(100, ""), 0) << "no face";
    EXPECT_FALSE(small.IsCreated());
    ASSERT_EQ(small.CreatePointFont(100, "DejaVu Sans"), 1);
    ASSERT_EQ(large.CreatePointFont(200, "DejaVu Sans"), 1);
    TFont smallRecord, largeRecord;
    ASSERT_EQ(small.GetLogFont(&smallRecord), 1);
    ASSERT_EQ(large.GetLogFont(&largeRecord), 1);
    EXPECT_GT(smallRecord.height, 0);
    // Heights are whole pixels, so doubling can be off by one. At 96 dots per inch ten points are
    // 13.33 pixels and twenty are 26.67; rounded, that is 13 and 27, not 26.
    EXPECT_NEAR(largeRecord.height, 2 * smallRecord.height, 1);

    TMemoryDC memory(10, 10);
    CFont* before = memory.dc.SelectObject(&small);
    EXPECT_NE(before, nullptr);
    CSize smallText = memory.dc.GetTextExtent("Measure");
    EXPECT_EQ(memory.dc.SelectObject(&large), &small);
    CSize largeText = memory.dc.GetTextExtent("Measure");
    // Asks for more than one and a half times the size instead of exactly double, because glyph
    // widths and line heights are rounded: a text 40 wide must grow beyond 60.
    EXPECT_GT(largeText.cx, smallText.cx * 3 / 2);
    EXPECT_GT(largeText.cy, smallText.cy * 3 / 2);
    memory.dc.SelectObject(before);
}

// --- bitmaps ---

// The 8 x 2 colour strip of the test tables, and an id they do not have.
constexpr UINT kStripBitmap = 200;
constexpr UINT kMissingBitmap = 999;

class ResourceBitmaps : public ::testing::Test {
protected:
    TLoaded tables{std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_uitables.so"};
};

TEST_F(ResourceBitmaps, LoadThroughTheResourceModuleStack)
{
    ASSERT_NE(tables.module, nullptr);
    // LoadBitmap is given only an id, so the module has to be put in place for lookups first; the
    // scope keeps it there for the rest of the test.
    TResourceModuleScope scope(tables.module);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(kMissingBitmap));
    EXPECT_FALSE(missing.IsCreated());
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(kStripBitmap));
    EXPECT_EQ(strip.GetBitmapSize(), CSize(8, 2));
    BITMAP info;
    ASSERT_TRUE(strip.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);

    // Top row: colour indexes 0..6 and 15 of the table; bottom row 7 and 9.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* first = memory.SelectObject(&strip);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(0x80, 0, 0));
    EXPECT_EQ(memory.GetPixel(4, 0), RGB(0, 0, 0x80));
    EXPECT_EQ(memory.GetPixel(7, 0), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(0, 1), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(memory.GetPixel(7, 1), RGB(255, 0, 0));
    // Columns run from 0 to 7, so x = 8 is the first one past the right edge. CLR_INVALID keeps
    // this apart from a black pixel, which is 0.
    EXPECT_EQ(memory.GetPixel(8, 1), CLR_INVALID) << "outside the bitmap";
    memory.SelectObject(first);
}

TEST(GdiObjects, BitmapsFromBitsAreRowsFromTheTop)
{
    // Colours in record order, red in the high byte, row by row: the first two form the top row,
    // red and green, the last two the bottom row, blue and the mixed colour. A bitmap read from
    // the bottom up would show blue at (0, 0).
    const std::uint32_t bits[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateBitmap(2, 2, 1, 24, bits)) << "only 32 bits a pixel";
    EXPECT_FALSE(bitmap.CreateBitmap(0, 2, 1, 32, bits));
    EXPECT_FALSE(bitmap.CreateBitmap(2, 2, 2, 32, bits));
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, bits));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* first = memory.SelectObject(&bitmap);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(memory.GetCurrentBitmap(), &bitmap);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(memory.GetPixel(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(memory.GetPixel(1, 1), ColorRefFromRecord(0x123456));
    EXPECT_EQ(memory.SelectObject(first), &bitmap);

    CBitmap black;
    // Null bits are allowed and give a black bitmap, unlike a wrong depth, a zero width or two
    // planes, which are refused.
    ASSERT_TRUE(black.CreateBitmap(3, 1, 1, 32, nullptr));
    memory.SelectObject(&black);
    EXPECT_EQ(memory.GetPixel(2, 0), RGB(0, 0, 0));
    memory.SelectObject(first);
}

TEST(GdiObjects, ABitmapKeepsWhatAMemoryContextDrewOnIt)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 4, 4));
    {
        CDC painter;
        // A bitmap can be selected only after CreateCompatibleDC; before that the answer is null
        // and nothing is selected.
        EXPECT_EQ(painter.SelectObject(&bitmap), nullptr) << "not a memory context";
        painter.CreateCompatibleDC(nullptr);
        EXPECT_FALSE(painter.CreateCompatibleDC(nullptr)) << "already one";
        CBitmap* first = painter.SelectObject(&bitmap);
        ASSERT_NE(first, nullptr);

        CDC other;
        other.CreateCompatibleDC(nullptr);
        // The refusal lasts until painter selects its first bitmap again. Code that moves a bitmap
        // between contexts therefore has to release it in one before selecting it in the next.
        EXPECT_EQ(other.SelectObject(&bitmap), nullptr) << "a bitmap is drawn on by one context at a time";
        painter.SetPixel(1, 2, RGB(10, 20, 30));
        painter.SelectObject(first);
        EXPECT_NE(other.SelectObject(&bitmap), nullptr) << "free again";
        EXPECT_EQ(other.GetPixel(1, 2), RGB(10, 20, 30));
        EXPECT_EQ(other.GetPixel(0, 0), RGB(0, 0, 0)) << "a compatible bitmap starts black";
    }
    // The block ended with the bitmap still selected in other, so this selection succeeds only
    // because a destroyed context releases its bitmap.
    CDC last;
    last.CreateCompatibleDC(nullptr);
    EXPECT_NE(last.SelectObject(&bitmap), nullptr) << "a context that went let its bitmap go";
}

TEST(GdiObjects, AMemoryContextWithoutABitmapDrawsNothing)
{
    CDC memory;
    EXPECT_FALSE(memory.DeleteDC());
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    // Reports failure, since there is no surface, but still moves the current position to the end
    // point. A following relative step would start from (5, 5).
    EXPECT_FALSE(memory.LineTo(5, 5));
    EXPECT_EQ(memory.GetCurrentPosition(), CPoint(5, 5)) << "the position moves all the same";
    EXPECT_EQ(memory.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(memory.IntersectClipRect(0, 0, 1, 1), RGN_ERROR);
    EXPECT_TRUE(memory.DeleteDC());
}

// --- raster operations ---

struct TRopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

// The bits of the two colours overlap in part, so the operations give different results: and gives
// RGB(0x10, 0x04, 0x56), or RGB(0xF2, 0x3F, 0xFF), xor RGB(0xE2, 0x3B, 0xA9).
constexpr COLORREF kDestination = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kSource = RGB(0xF0, 0x0F, 0xFF);

void PrintTo(const TRopCase& c, std::ostream* out)
{
    *out << c.name;
}

class RasterOperations : public ::testing::TestWithParam<TRopCase> {};

// The block covers pixels 2 to 5 in both directions. Its first and last corners are checked along
// with a neighbour just outside each, so a block that is shifted or one pixel too large fails.
TEST_P(RasterOperations, CombineSourceAndDestinationBitByBit)
{
    const TRopCase& c = GetParam();
    TMemoryDC source(4, 4, kSource);
    TMemoryDC target(8, 8, kDestination);
    // Matters only to PATCOPY, which paints with the selected brush; the other cases must come out
    // the same whatever the brush is.
    CBrush green(RGB(0, 255, 0));
    target.dc.SelectObject(&green);
    ASSERT_TRUE(target.dc.BitBlt(2, 2, 4, 4, &source.dc, 0, 0, c.rop));
    EXPECT_EQ(target.dc.GetPixel(2, 2), c.expected);
    EXPECT_EQ(target.dc.GetPixel(5, 5), c.expected);
    EXPECT_EQ(target.dc.GetPixel(1, 2), kDestination) << "outside the block";
    EXPECT_EQ(target.dc.GetPixel(6, 5), kDestination) << "outside the block";
}

// The inverted case is masked with 0xFFFFFF because ~ also sets the top byte, which no colour read
// back contains. The case names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Gdi, RasterOperations,
    ::testing::Values(TRopCase{"copy", SRCCOPY, kSource}, TRopCase{"and", SRCAND, kSource& kDestination},
        TRopCase{"or", SRCPAINT, kSource | kDestination}, TRopCase{"xor", SRCINVERT, kSource ^ kDestination},
        TRopCase{"invert", DSTINVERT, ~kDestination & 0xFFFFFF}, TRopCase{"black", BLACKNESS, RGB(0, 0, 0)},
        TRopCase{"white", WHITENESS, RGB(255, 255, 255)}, TRopCase{"brush", PATCOPY, RGB(0, 255, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiObjects, BlitsRefuseWhatTheyCannotRead)
{
    TMemoryDC target(4, 4);
    // Has neither surface nor bitmap, and serves once as a source that cannot be read and once as
    // a target that cannot be drawn on.
    CDC empty;
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 2, 2, &empty, 0, 0, SRCCOPY)) << "nothing to read";
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 2, 2, &target.dc, 0, 0, 0x00BB0226)) << "an operation not offered";
    EXPECT_TRUE(target.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS)) << "needs no source";
    EXPECT_FALSE(empty.BitBlt(0, 0, 2, 2, &target.dc, 0, 0, SRCCOPY)) << "nothing to draw on";
}

// Source and target overlap by one pixel's shift. The reds 0, 10, 20, 30, 40, 50 must become 0, 0,
// 10, 20, 30, 50; copying pixel by pixel from the left would spread the first 0 over the whole
// block.
TEST(GdiObjects, ABlitWithinOneBitmapReadsTheBlockBeforeWritingIt)
{
    TMemoryDC memory(6, 1);
    for (int x = 0; x < 6; ++x)
        memory.dc.SetPixel(x, 0, RGB(x * 10, 0, 0));
    ASSERT_TRUE(memory.dc.BitBlt(1, 0, 4, 1, &memory.dc, 0, 0, SRCCOPY));
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(memory.dc.GetPixel(x, 0), RGB((x - 1) * 10, 0, 0)) << x;
}

// --- selection and state ---

TEST(GdiObjects, SelectionReturnsWhatWasSelectedBefore)
{
    TMemoryDC memory(4, 4);
    CDC& dc = memory.dc;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen empty;
    CPen* stockPen = dc.GetCurrentPen();
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(stockPen, AfxGetStockObject(BLACK_PEN)) << "a context starts with the stock objects";
    EXPECT_EQ(dc.GetCurrentBrush(), AfxGetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.GetCurrentFont(), AfxGetStockObject(SYSTEM_FONT));
    // The refusal leaves the selection alone, which the next line shows by still getting the stock
    // pen back.
    EXPECT_EQ(dc.SelectObject(&empty), nullptr) << "an empty pen is not selected";
    EXPECT_EQ(dc.SelectObject(&red), stockPen);
    EXPECT_EQ(dc.SelectStockObject(NULL_PEN), &red);
    EXPECT_EQ(dc.GetCurrentPen(), AfxGetStockObject(NULL_PEN));
    EXPECT_EQ(dc.SelectStockObject(99), nullptr);
    // Selecting through the base type must still replace the pen and return the previous one, so
    // the choice depends on the object's real kind and not on the pointer's type.
    CGdiObject* generic = &red;
    EXPECT_EQ(dc.SelectObject(generic), AfxGetStockObject(NULL_PEN));
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), AfxGetStockObject(WHITE_BRUSH));

    EXPECT_EQ(dc.SetTextColor(RGB(1, 1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetBkColor(RGB(2, 2, 2)), RGB(255, 255, 255) /* TMemoryDC's fill set it */);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    // An unknown mode answers 0 and changes nothing, as the TRANSPARENT read afterwards shows.
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(3, 3, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(3, 3, 3)) << "FillSolidRect leaves its colour as the background colour";
    EXPECT_EQ(dc.MoveTo(2, 3), CPoint(0, 0));
    EXPECT_EQ(dc.MoveTo(CPoint(1, 1)), CPoint(2, 3));
}

TEST(GdiObjects, APenDeletedWhileSelectedStillDraws)
{
    TMemoryDC memory(4, 1);
    auto pen = std::make_unique<CPen>(PS_SOLID, 1, RGB(0, 0, 255));
    memory.dc.SelectObject(pen.get());
    // The pen object is gone while the context still has it selected, so drawing must not depend
    // on the object being alive.
    pen.reset();
    memory.dc.MoveTo(0, 0);
    memory.dc.LineTo(4, 0);
    // Pixel 3 is the last one drawn: a line stops short of its end point, here x = 4, which is
    // also the first column outside the bitmap.
    EXPECT_EQ(memory.dc.GetPixel(3, 0), RGB(0, 0, 255));
    memory.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiObjects, RestoreDCBringsBackASavedLevelAndForgetsTheLaterOnes)
{
    TMemoryDC memory(20, 20);
    CDC& dc = memory.dc;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&red);
    dc.SetTextColor(RGB(9, 9, 9));
    // Level 1 holds the red pen, text colour 9, 9, 9, an opaque background, position (0, 0) and no
    // clipping. All of these are changed below, so that each can be seen to return.
    int first = dc.SaveDC();
    EXPECT_EQ(first, 1);
    dc.SelectObject(&blue);
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(7, 7);
    dc.IntersectClipRect(0, 0, 5, 5);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(dc.SaveDC(), 3);

    // With three levels saved, 1 to 3 and -1 to -3 are valid. Zero and numbers beyond the depth
    // are refused without touching the state.
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(4));
    EXPECT_FALSE(dc.RestoreDC(-4));
    // A negative number counts back from the newest level, so -1 restores level 3 and removes it,
    // leaving two.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    // Goes straight to level 1, past level 2. Both are used up by this, so neither 2 nor -1 can be
    // restored afterwards.
    ASSERT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20)) << "the clipping region is gone";
    EXPECT_FALSE(dc.RestoreDC(2)) << "the later levels were forgotten";
    EXPECT_FALSE(dc.RestoreDC(-1));
}

// --- clipping ---

struct TClipCase {
    // kind is the result of the last clipping call and also what GetClipBox must report. For
    // NULLREGION the inside point is not used, as no such point exists.
    const char* name;
    CRect intersect;  // empty: none
    CRect exclude;    // empty: none
    int kind;
    CRect box;
    CPoint inside;
    CPoint outside;
};

void PrintTo(const TClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipRegions : public ::testing::TestWithParam<TClipCase> {};

TEST_P(ClipRegions, BoundWhereDrawingGoes)
{
    const TClipCase& c = GetParam();
    TMemoryDC memory(40, 40);
    CDC& dc = memory.dc;
    int kind = SIMPLEREGION;
    // With both rectangles given, the exclusion is applied to the region left by the intersection,
    // and its result is the one compared.
    if (!c.intersect.IsRectEmpty())
        kind = dc.IntersectClipRect(c.intersect);
    if (!c.exclude.IsRectEmpty())
        kind = dc.ExcludeClipRect(c.exclude);
    EXPECT_EQ(kind, c.kind);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), c.kind);
    EXPECT_EQ(box, c.box);
    // Fills the whole bitmap, so the clipping alone decides which pixels turn red.
    dc.FillSolidRect(0, 0, 40, 40, RGB(255, 0, 0));
    if (c.kind != NULLREGION) {
        EXPECT_EQ(dc.GetPixel(c.inside), RGB(255, 0, 0));
        EXPECT_TRUE(dc.RectVisible(CRect(c.inside, CSize(1, 1))));
    }
    EXPECT_EQ(dc.GetPixel(c.outside), CLR_INVALID) << "reading is clipped too";
    EXPECT_FALSE(dc.RectVisible(CRect(c.outside, CSize(1, 1))));

    // A context without the clipping region sees what was drawn.
    dc.SelectObject(memory.first);
    CDC reader;
    reader.CreateCompatibleDC(nullptr);
    CBitmap* first = reader.SelectObject(&memory.bitmap);
    EXPECT_EQ(reader.GetPixel(c.outside), RGB(255, 255, 255)) << "nothing drawn outside";
    if (c.kind != NULLREGION) {
        EXPECT_EQ(reader.GetPixel(c.inside), RGB(255, 0, 0));
    }
    reader.SelectObject(first);
}

// Right and bottom edges are exclusive: clipped to 10 to 20, pixel 19 is inside and 20 is not.
// Cutting a hole leaves the box as it was and only makes the region complex. The last rectangle
// starts at 50 on a bitmap 40 wide, so nothing remains.
INSTANTIATE_TEST_SUITE_P(Gdi, ClipRegions,
    ::testing::Values(TClipCase{"intersect", CRect(10, 10, 20, 20), CRect(), SIMPLEREGION, CRect(10, 10, 20, 20),
                          CPoint(19, 19), CPoint(20, 15)},
        TClipCase{"exclude", CRect(), CRect(10, 10, 20, 20), COMPLEXREGION, CRect(0, 0, 40, 40), CPoint(20, 20),
            CPoint(15, 15)},
        TClipCase{"both", CRect(0, 0, 30, 30), CRect(10, 10, 20, 20), COMPLEXREGION, CRect(0, 0, 30, 30), CPoint(5, 5),
            CPoint(30, 30)},
        TClipCase{"disjoint", CRect(50, 50, 60, 60), CRect(), NULLREGION, CRect(), CPoint(), CPoint(5, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a context over a painter that Qt code holds ---

TEST(GdiObjects, APainterContextDrawsThroughThePainterAndGivesItBackAsItWas)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(0, 255, 0));
    // Covers x from 0 to 4, so of the line drawn below only the first five pixels may appear.
    painter.setClipRect(QRect(0, 0, 5, 10));
    {
        // The inner block ends the context's life before the painter is checked, because the
        // painter gets its own state back when the context goes.
        CPainterDC dc(painter, image.rect());
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.MoveTo(0, 0);
        dc.LineTo(10, 0);
        EXPECT_EQ(dc.GetPixel(4, 0), RGB(255, 0, 0)) << "the image can be read";
        EXPECT_EQ(dc.GetPixel(6, 0), CLR_INVALID) << "the painter's clipping bounds the context";
    }
    // Green again: the red pen selected in the context did not stay behind in the painter.
    EXPECT_EQ(painter.pen().color(), QColor(0, 255, 0));
    // Finishes painting before the image's pixels are read directly.
    painter.end();
    EXPECT_EQ(image.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 0), qRgb(255, 255, 255));
}

}  // namespace
