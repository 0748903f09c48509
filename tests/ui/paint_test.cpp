// Windows that paint themselves: an owner-drawn control made with
// CWnd::Create draws lines, shapes, text and bitmaps through CPaintDC, and
// the pixels of QWidget::grab() show exactly that. Also the order of
// WM_PAINT and WM_ERASEBKGND, the part a paint may draw on, memory contexts
// copied to the window, and client contexts drawing outside a paint.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/resmodule.h"
#include "support/platform/loaded_library.h"
#include "support/qt/recording_window.h"
#include "ui/controls.h"
#include "ui/dc.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wnd.h"
#include "ui/wndclass.h"

namespace {

// The draw cases give their coordinates for a control of this size, and several fill all of it
// through these constants. An expected pixel has to lie inside 120 x 80, since PixelOf reads it
// straight from the grabbed image.
constexpr int kWidth = 120;
constexpr int kHeight = 80;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// The control id of the owner-drawn control, and of the other windows made
// beside it.
constexpr UINT kCtrlId = 4711;
constexpr UINT kOtherId = 1;
// The 8 x 2 colour strip of the test tables (libzrvntest_uitables.so).
constexpr UINT kStripBitmap = 200;

// The owner-drawn control of the tests: its background is erased in
// `background` (or as `erase` says), then `draw` paints on the paint context.
class TPaintCtrl : public CWnd {
public:
    // kOwnFill fills the clip box and returns TRUE, kBaseClass hands the message to CWnd, and
    // kRefuse returns FALSE without drawing, so the earlier pixels stay and the paint still
    // reports fErase.
    enum TErase { kOwnFill, kBaseClass, kRefuse };

    // Runs inside OnPaint, so whatever a test captures by reference must live until its Grab
    // returns. Left empty, a paint only erases.
    std::function<void(CDC&)> draw;
    COLORREF background = kWhite;
    TErase erase = kOwnFill;
    // The messages in the order WindowProc saw them.
    std::vector<UINT> messages;
    // A copy, because the paint context is a local of OnPaint and is gone by the time a test looks
    // at it.
    PAINTSTRUCT lastPaint;
    // Kept only to be compared as addresses with each other. The context they point to ends with
    // OnPaint, so neither may be dereferenced afterwards.
    CDC* erasedOn = nullptr;
    CDC* paintedOn = nullptr;
    int paints = 0;

protected:
    // Records the message before passing it on. Erasing is started from within the handling of
    // WM_PAINT, so WM_PAINT comes first in the list although the background is drawn before the
    // contents.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT || message == WM_ERASEBKGND)
            messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnPaint()
    {
        ++paints;
        // Constructing the context sends the erase message, so m_ps.fErase already holds the
        // handler's answer when it is copied on the next line, and the background is in place
        // before `draw` runs.
        CPaintDC dc(this);
        lastPaint = dc.m_ps;
        paintedOn = &dc;
        if (draw)
            draw(dc);
    }
    BOOL OnEraseBkgnd(CDC* dc)
    {
        erasedOn = dc;
        if (erase == kBaseClass)
            return CWnd::OnEraseBkgnd(dc);
        if (erase == kRefuse)
            return FALSE;
        // The clip box limits the fill to the part being painted: the whole 120 x 80 for a full
        // grab, a smaller rectangle for a partial one.
        CRect box;
        dc->GetClipBox(&box);
        dc->FillSolidRect(box, background);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// These entries are what lead the two messages to OnPaint and OnEraseBkgnd. HandlesMessage answers
// by them too, and a window without the paint entry is drawn by Qt.
BEGIN_MESSAGE_MAP(TPaintCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A window that paints but leaves erasing to the default.
class TPlainPaintCtrl : public CWnd {
protected:
    // Creating the context is enough to have the background erased; nothing is drawn on top of it.
    void OnPaint() { CPaintDC dc(this); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TPlainPaintCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

QImage Grab(CWnd& window)
{
    // QWidget::grab renders at once, so the paint handlers have run when this returns, and the
    // tests count on one paint for each call. RGB32 leaves no alpha to disturb the exact colour
    // comparisons.
    return AfxWidgetOf(&window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// QRgb and COLORREF keep red and blue in opposite bytes, so the pixel goes through QColor instead
// of being compared raw.
COLORREF PixelOf(const QImage& image, int x, int y)
{
    return RefFromQColor(QColor(image.pixel(x, y)));
}

// The control as a child of a shown top-level window.
class PaintTest : public ::testing::Test {
protected:
    // The owner is shown first so that the WS_VISIBLE child really is visible. A failed ASSERT
    // here makes the test framework skip the test body.
    void SetUp() override
    {
        AfxWidgetOf(&owner)->show();
        ASSERT_TRUE(ctrl.Create(
            nullptr, "paint", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kWidth, 10 + kHeight), &owner, kCtrlId));
    }

    // Declared before `ctrl`, so the control is destroyed first, while its parent still exists.
    TRecordingWindow owner{200, 150};
    TPaintCtrl ctrl;
};

// --- the window ---

TEST_F(PaintTest, CreateMakesAChildWithItsIdAndRectangle)
{
    QWidget* widget = AfxWidgetOf(&ctrl);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), AfxWidgetOf(&owner));
    EXPECT_EQ(widget->geometry(), QRect(10, 10, kWidth, kHeight));
    EXPECT_EQ(AfxGetControlId(widget), static_cast<int>(kCtrlId));
    EXPECT_TRUE(ctrl.IsWindowVisible());
    EXPECT_EQ(ctrl.GetParent(), &owner);
    EXPECT_FALSE(ctrl.Create(nullptr, "again", WS_CHILD, CRect(0, 0, 5, 5), &owner, kOtherId))
        << "has a widget already";
}

TEST(PaintWindow, CreateRefusesAChildWithoutParentAndARegisteredClass)
{
    TPaintCtrl orphan;
    EXPECT_FALSE(orphan.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, kOtherId));
    EXPECT_EQ(orphan.GetSafeHwnd(), nullptr);
    // The class is registered in mixed case and asked for in lower case, and Create must still
    // return FALSE. It is unregistered afterwards so that the name is not left behind for later
    // tests.
    ASSERT_EQ(ui::RegisterWndClass("PaintTestClass", [](const TWndClassCreate&) -> CWnd* { return nullptr; }), 1);
    EXPECT_FALSE(orphan.Create("painttestclass", "", 0, CRect(0, 0, 10, 10), nullptr, 0));
    ui::UnregisterWndClass("PaintTestClass");

    TPaintCtrl popup;
    // A popup may have no parent. Its rectangle is given by corners, so 5 to 25 by 6 to 36 makes a
    // window of 20 x 30.
    ASSERT_TRUE(popup.Create(nullptr, "popup", WS_POPUP, CRect(5, 6, 25, 36), nullptr, 0));
    EXPECT_TRUE(AfxWidgetOf(&popup)->isWindow());
    EXPECT_FALSE(popup.IsWindowVisible()) << "no WS_VISIBLE";
    EXPECT_EQ(AfxWidgetOf(&popup)->size(), QSize(20, 30));
    EXPECT_TRUE(AfxWidgetOf(&popup)->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(PaintTest, APaintErasesFirstThenPaintsThroughWindowProc)
{
    ctrl.background = kGreen;
    ctrl.draw = [](CDC& dc) { dc.FillSolidRect(20, 20, 10, 10, kRed); };
    QImage shot = Grab(ctrl);
    // The whole list is compared, so this also demands that nothing was painted between SetUp and
    // the grab, and that one grab means one paint and one erase.
    const std::vector<UINT> order = {WM_PAINT, WM_ERASEBKGND};
    EXPECT_EQ(ctrl.messages, order);
    EXPECT_EQ(ctrl.erasedOn, ctrl.paintedOn) << "the handler erases on the paint context";
    EXPECT_EQ(PixelOf(shot, 5, 5), kGreen);
    EXPECT_EQ(PixelOf(shot, kWidth - 1, kHeight - 1), kGreen);
    EXPECT_EQ(PixelOf(shot, 25, 25), kRed) << "painted over the erased background";
    EXPECT_EQ(ctrl.lastPaint.rcPaint, CRect(0, 0, kWidth, kHeight));
    EXPECT_FALSE(ctrl.lastPaint.fErase);
}

// Stands for the window's background colour in the cases below.
constexpr COLORREF kWindowColour = CLR_INVALID;

// Asked of the widget's palette when the test runs, because the colour depends on the style and
// platform. That is why the case table holds a placeholder for it.
COLORREF WindowColourOf(CWnd& window)
{
    return RefFromQColor(AfxWidgetOf(&window)->palette().color(QPalette::Window));
}

struct TEraseCase {
    const char* name;
    TPaintCtrl::TErase erase;
    // TRUE means that the background still needs erasing, which is what a handler returning FALSE
    // leaves behind.
    BOOL fErase;
    COLORREF colour;  // what the background is after the paint
};

// The test framework finds PrintTo by argument type and uses it in failure messages; without it
// the case would be printed as raw bytes.
void PrintTo(const TEraseCase& c, std::ostream* out)
{
    *out << c.name;
}

class EraseTest : public PaintTest, public ::testing::WithParamInterface<TEraseCase> {};

// Paints the window red outside a paint, shows that, and paints it again:
// what the erasing left of the red is the answer.
QImage RepaintOverRed(CWnd& window, CSize size)
{
    // The first grab gives the window a picture to draw on. The second still shows the red, since
    // client drawing survives the next paint. Only the third paints over that part, so its
    // background shows what the erase handler did: yellow when filled, red when refused.
    Grab(window);
    {
        CClientDC dc(&window);
        dc.FillSolidRect(0, 0, size.cx, size.cy, kRed);
    }
    EXPECT_EQ(PixelOf(Grab(window), 0, 0), kRed);
    return Grab(window);
}

// For "refused" the handler draws nothing, so fErase stays TRUE and pixel (40, 40) keeps the red.
// For "baseClass" CWnd erases, fErase becomes FALSE and the pixel takes the palette's window
// colour.
TEST_P(EraseTest, TheBackgroundIsWhatTheHandlerMadeIt)
{
    const TEraseCase& c = GetParam();
    ctrl.erase = c.erase;
    ctrl.background = kYellow;
    QImage shot = RepaintOverRed(ctrl, CSize(kWidth, kHeight));
    EXPECT_EQ(ctrl.lastPaint.fErase, c.fErase);
    EXPECT_EQ(PixelOf(shot, 40, 40), c.colour == kWindowColour ? WindowColourOf(ctrl) : c.colour);
}

INSTANTIATE_TEST_SUITE_P(Paint, EraseTest,
    ::testing::Values(TEraseCase{"own", TPaintCtrl::kOwnFill, FALSE, kYellow},
        TEraseCase{"baseClass", TPaintCtrl::kBaseClass, FALSE, kWindowColour},
        TEraseCase{"refused", TPaintCtrl::kRefuse, TRUE, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, AWindowWithoutAnEraseHandlerGetsTheWindowColour)
{
    TPlainPaintCtrl plain;
    ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 20), &owner, kOtherId));
    // The red is laid over the full 30 x 20, so checking both (0, 0) and (29, 19) shows that the
    // default erase reached the opposite corners.
    QImage shot = RepaintOverRed(plain, CSize(30, 20));
    EXPECT_EQ(PixelOf(shot, 0, 0), WindowColourOf(plain));
    EXPECT_EQ(PixelOf(shot, 29, 19), WindowColourOf(plain));
    EXPECT_TRUE(plain.HandlesMessage(WM_PAINT));
    EXPECT_FALSE(plain.HandlesMessage(WM_ERASEBKGND));
    EXPECT_FALSE(owner.HandlesMessage(WM_PAINT)) << "a window without the entry is drawn by Qt";
}

TEST_F(PaintTest, APaintDrawsOnlyOnThePartToPaint)
{
    ctrl.draw = [](CDC& dc) { dc.FillSolidRect(0, 0, kWidth, kHeight, kRed); };
    Grab(ctrl);
    ctrl.draw = [](CDC& dc) { dc.FillSolidRect(0, 0, kWidth, kHeight, kBlue); };
    // QRect takes a width and height while CRect takes corners: x runs from 10 to 10 + 30 = 40 and
    // y from 20 to 20 + 15 = 35, the ends excluded. The last blue pixel is therefore (39, 34), and
    // everything around it keeps the red of the first paint although `draw` fills the whole
    // control.
    AfxWidgetOf(&ctrl)->grab(QRect(10, 20, 30, 15));
    EXPECT_EQ(ctrl.lastPaint.rcPaint, CRect(10, 20, 40, 35));

    // A client context reads the window's picture without painting it.
    CClientDC look(&ctrl);
    EXPECT_EQ(look.GetPixel(10, 20), kBlue);
    EXPECT_EQ(look.GetPixel(39, 34), kBlue);
    EXPECT_EQ(look.GetPixel(40, 34), kRed) << "outside the part to paint";
    EXPECT_EQ(look.GetPixel(9, 20), kRed);
    EXPECT_EQ(look.GetPixel(10, 35), kRed);
}

TEST_F(PaintTest, APaintContextOutsideAPaintDrawsNothing)
{
    // Gives the window a white picture first, so that the later GetPixel has something to read and
    // would notice any stray red.
    Grab(ctrl);
    {
        // No paint is in progress, so the part to paint is empty and the fill that follows is
        // clipped away entirely.
        CPaintDC stray(&ctrl);
        EXPECT_TRUE(stray.m_ps.rcPaint.IsRectEmpty());
        stray.FillSolidRect(0, 0, kWidth, kHeight, kRed);
    }
    CClientDC look(&ctrl);
    EXPECT_EQ(look.GetPixel(5, 5), kWhite);
}

// --- drawing, pixel by pixel ---

struct TPixel {
    int x, y;
    COLORREF colour;
};

struct TDrawCase {
    const char* name;
    std::function<void(CDC&)> draw;
    // Pixels just inside an edge are paired with pixels just outside it, so that a shape off by
    // one fails. What the case does not draw is white, the control's default background.
    std::vector<TPixel> expected;
};

void PrintTo(const TDrawCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrawTest : public PaintTest, public ::testing::WithParamInterface<TDrawCase> {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        ASSERT_NE(tables.module, nullptr);
    }
    TLoaded tables{std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_uitables.so"};
};

TEST_P(DrawTest, ThePixelsAreWhereWindowsPutsThem)
{
    // LoadBitmap in WithStrip runs during the paint, so the scope has to stay open until Grab has
    // returned.
    TResourceModuleScope scope(tables.module);
    ctrl.draw = GetParam().draw;
    QImage shot = Grab(ctrl);
    for (const TPixel& pixel : GetParam().expected)
        EXPECT_EQ(PixelOf(shot, pixel.x, pixel.y), pixel.colour) << "at (" << pixel.x << ", " << pixel.y << ")";
}

void Line(CDC& dc, int style, int width, CPoint from, CPoint to)
{
    CPen pen(style, width, kRed);
    // The pen is a local, so the old one must be selected back before this function ends;
    // otherwise the context would be left holding a destroyed pen.
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(from);
    dc.LineTo(to);
    dc.SelectObject(old);
}

// Selects a blue pen and a green brush, draws, and selects the old ones.
void Shape(CDC& dc, const std::function<void(CDC&)>& shape)
{
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kGreen);
    // The old objects are taken before `shape` runs, so putting them back is right even when
    // `shape` selects a stock pen or brush of its own.
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    shape(dc);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The strip bitmap, 8 x 2: the top row black, maroon, green,
// olive, navy, purple, teal, white; the bottom row four silver pixels, then
// four red ones.
void WithStrip(CDC& dc, const std::function<void(CDC& memory)>& use)
{
    CBitmap strip;
    // A failed ASSERT returns from this function only. Nothing is blitted then, and the case goes
    // on to its pixel checks.
    ASSERT_TRUE(strip.LoadBitmap(kStripBitmap));
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* first = memory.SelectObject(&strip);
    use(memory);
    // Takes the strip out of the memory context before either is destroyed.
    memory.SelectObject(first);
}

constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kMaroon = RGB(0x80, 0, 0);

// Rectangles and lines leave out their right and bottom ends, so a shape from 10 to 30 covers
// pixels 10 to 29. The names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
const TDrawCase kDrawCases[] = {
    {"horizontalLineLeavesOutItsEnd",
        [](CDC& dc) {
            Line(dc, PS_SOLID, 1, {10, 10}, {30, 10});
        },
        {{9, 10, kWhite}, {10, 10, kRed}, {29, 10, kRed}, {30, 10, kWhite}, {20, 9, kWhite}, {20, 11, kWhite}}},
    {"verticalLine",
        [](CDC& dc) {
            // A pen of width 0 still draws a line one pixel wide.
            Line(dc, PS_SOLID, 0, {5, 5}, {5, 25});
        },
        {{5, 5, kRed}, {5, 24, kRed}, {5, 25, kWhite}, {4, 10, kWhite}, {6, 10, kWhite}}},
    {"slantedLine",
        [](CDC& dc) {
            Line(dc, PS_SOLID, 1, {0, 0}, {10, 10});
        },
        {{0, 0, kRed}, {5, 5, kRed}, {9, 9, kRed}, {10, 10, kWhite}, {5, 6, kWhite}}},
    {"widePen",
        [](CDC& dc) {
            // Three pixels centred on y = 20 cover rows 19 to 21. Rows 18 and 22 are left
            // unchecked; 17 and 23 must be white.
            Line(dc, PS_SOLID, 3, {10, 20}, {40, 20});
        },
        {{20, 19, kRed}, {20, 20, kRed}, {20, 21, kRed}, {20, 17, kWhite}, {20, 23, kWhite}}},
    {"nullPen",
        [](CDC& dc) {
            Line(dc, PS_NULL, 1, {10, 10}, {30, 10});
        },
        {{10, 10, kWhite}, {20, 10, kWhite}}},
    {"dashesShowTheBackgroundWhenTransparent",
        [](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kYellow);
            dc.SetBkMode(TRANSPARENT);
            // A dash is 18 pixels and its gap 6: red from 0 to 17, the background from 18 to 23,
            // red again from 24. The yellow fill makes it visible that a transparent gap is left
            // alone.
            Line(dc, PS_DASH, 1, {0, 10}, {60, 10});
        },
        {{0, 10, kRed}, {17, 10, kRed}, {18, 10, kYellow}, {23, 10, kYellow}, {24, 10, kRed}}},
    {"dashGapsTakeTheBackgroundColourWhenOpaque",
        [](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kYellow);
            // SetBkMode is not called, so the context is in its opaque default and the gaps take
            // this colour. Only the line's own row is affected: (20, 11) stays yellow.
            dc.SetBkColor(kBlue);
            Line(dc, PS_DASH, 1, {0, 10}, {60, 10});
        },
        {{17, 10, kRed}, {18, 10, kBlue}, {23, 10, kBlue}, {24, 10, kRed}, {20, 11, kYellow}}},
    {"dots",
        [](CDC& dc) {
            // Dots are 3 pixels on and 3 off: red from 0 to 2, white from 3 to 5, red again at 6.
            Line(dc, PS_DOT, 1, {0, 10}, {60, 10});
        },
        {{0, 10, kRed}, {2, 10, kRed}, {3, 10, kWhite}, {5, 10, kWhite}, {6, 10, kRed}}},
    {"rectangle", [](CDC& dc) { Shape(dc, [](CDC& d) { d.Rectangle(10, 10, 30, 25); }); },
        {{10, 10, kBlue}, {29, 10, kBlue}, {10, 24, kBlue}, {29, 24, kBlue}, {11, 11, kGreen}, {28, 23, kGreen},
            {30, 17, kWhite}, {20, 25, kWhite}, {9, 17, kWhite}}},
    {"rectangleWithTheNullBrush",
        [](CDC& dc) {
            Shape(dc, [](CDC& d) {
                d.SelectStockObject(NULL_BRUSH);
                d.Rectangle(CRect(10, 10, 30, 25));
            });
        },
        {{10, 17, kBlue}, {20, 17, kWhite}, {29, 17, kBlue}}},
    {"rectangleWithTheNullPenFillsAllButItsLastColumnAndRow",
        [](CDC& dc) {
            Shape(dc, [](CDC& d) {
                // The border would have taken column 29 and row 24. Without a pen these stay
                // unpainted, so the fill ends at (28, 23).
                d.SelectStockObject(NULL_PEN);
                d.Rectangle(10, 10, 30, 25);
            });
        },
        {{10, 10, kGreen}, {28, 23, kGreen}, {29, 17, kWhite}, {20, 24, kWhite}}},
    {"ellipse", [](CDC& dc) { Shape(dc, [](CDC& d) { d.Ellipse(10, 10, 50, 40); }); },
        {{30, 25, kGreen}, {11, 11, kWhite}, {48, 38, kWhite}, {50, 25, kWhite}}},
    {"fillRect",
        [](CDC& dc) {
            CBrush brush(kBlue);
            dc.FillRect(CRect(5, 5, 15, 15), &brush);
        },
        {{5, 5, kBlue}, {14, 14, kBlue}, {15, 14, kWhite}, {14, 15, kWhite}, {4, 5, kWhite}}},
    {"frameRect",
        [](CDC& dc) {
            CBrush brush(kBlue);
            dc.FrameRect(CRect(5, 5, 15, 15), &brush);
        },
        {{5, 5, kBlue}, {14, 14, kBlue}, {14, 5, kBlue}, {10, 10, kWhite}, {15, 10, kWhite}}},
    {"draw3dRect", [](CDC& dc) { dc.Draw3dRect(CRect(10, 10, 30, 20), kRed, kBlue); },
        {{10, 10, kRed}, {28, 10, kRed}, {29, 10, kBlue}, {10, 18, kRed}, {10, 19, kBlue}, {29, 19, kBlue},
            {20, 15, kWhite}, {11, 11, kWhite}, {30, 15, kWhite}}},
    {"focusRectInverts", [](CDC& dc) { dc.DrawFocusRect(CRect(10, 10, 20, 20)); },
        {{10, 10, RGB(0, 0, 0)}, {11, 10, kWhite}, {12, 10, RGB(0, 0, 0)}, {15, 15, kWhite}}},
    {"focusRectTwiceIsGone",
        [](CDC& dc) {
            // The focus rectangle inverts every other pixel of its border, so drawing it a second
            // time inverts the same pixels back to white.
            dc.DrawFocusRect(CRect(10, 10, 20, 20));
            dc.DrawFocusRect(CRect(10, 10, 20, 20));
        },
        {{10, 10, kWhite}, {12, 10, kWhite}}},
    {"setPixel", [](CDC& dc) { EXPECT_EQ(dc.SetPixel(7, 8, kBlue), kBlue); }, {{7, 8, kBlue}, {8, 8, kWhite}}},
    {"intersectClipRect",
        [](CDC& dc) {
            dc.IntersectClipRect(10, 10, 20, 20);
            dc.FillSolidRect(0, 0, kWidth, kHeight, kRed);
        },
        {{10, 10, kRed}, {19, 19, kRed}, {9, 15, kWhite}, {20, 15, kWhite}}},
    {"excludeClipRect",
        [](CDC& dc) {
            dc.ExcludeClipRect(CRect(10, 10, 20, 20));
            dc.FillSolidRect(0, 0, kWidth, kHeight, kRed);
        },
        {{5, 5, kRed}, {10, 10, kWhite}, {19, 19, kWhite}, {20, 20, kRed}}},
    {"restoreDCLiftsTheClip",
        [](CDC& dc) {
            int saved = dc.SaveDC();
            dc.IntersectClipRect(0, 0, 10, 10);
            // Goes back to the state named by SaveDC's result; the next case uses -1, which means
            // the latest saved state.
            dc.RestoreDC(saved);
            dc.FillSolidRect(0, 0, kWidth, kHeight, kRed);
        },
        {{50, 50, kRed}, {5, 5, kRed}}},
    {"restoreDCBringsBackThePen",
        [](CDC& dc) {
            CPen red(PS_SOLID, 1, kRed);
            CPen blue(PS_SOLID, 1, kBlue);
            dc.SelectObject(&red);
            dc.SaveDC();
            dc.SelectObject(&blue);
            dc.IntersectClipRect(0, 0, 10, 10);
            // Brings back both the red pen and the full clip. Had the 10 x 10 clip stayed, nothing
            // of the line at y = 30 would show.
            dc.RestoreDC(-1);
            dc.MoveTo(0, 30);
            dc.LineTo(50, 30);
            // `red` is selected again after the restore and is about to be destroyed, so a stock
            // pen takes its place in the context.
            dc.SelectStockObject(BLACK_PEN);
        },
        {{5, 30, kRed}, {40, 30, kRed}}},
    {"memoryContextBlitted",
        [](CDC& dc) {
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&dc, 20, 10);
            CBitmap* first = memory.SelectObject(&bitmap);
            memory.FillSolidRect(0, 0, 20, 10, kGreen);
            memory.SetPixel(0, 0, kRed);
            dc.BitBlt(30, 30, 20, 10, &memory, 0, 0, SRCCOPY);
            // Copies from (15, 5), so the 5 x 5 block is exactly the lower right corner of the 20
            // x 10 bitmap. It is plain green, because the red pixel lies at the source's (0, 0).
            dc.BitBlt(0, 0, 5, 5, &memory, 15, 5, SRCCOPY);
            // `bitmap` was declared after `memory` and is destroyed before it, so it has to be
            // selected out first.
            memory.SelectObject(first);
        },
        {{30, 30, kRed}, {31, 30, kGreen}, {49, 39, kGreen}, {50, 39, kWhite}, {49, 40, kWhite}, {29, 30, kWhite},
            {0, 0, kGreen}, {4, 4, kGreen}, {5, 4, kWhite}}},
    {"bitmapWithATransparentColour",
        [](CDC& dc) {
            dc.FillSolidRect(0, 0, kWidth, kHeight, kYellow);
            // Silver is left out of the copy, so the yellow shows at x = 40 to 43 of the lower
            // row. The white pixel at (47, 40) is copied like any other colour.
            WithStrip(dc, [&](CDC& memory) { dc.TransparentBlt(40, 40, 8, 2, &memory, 0, 0, 8, 2, kSilver); });
        },
        {{40, 40, RGB(0, 0, 0)}, {41, 40, kMaroon}, {47, 40, kWhite}, {40, 41, kYellow}, {43, 41, kYellow},
            {44, 41, kRed}, {47, 41, kRed}, {48, 41, kYellow}}},
    {"bitmapStretched",
        [](CDC& dc) {
            // Twice the size in both directions, so each source pixel becomes a 2 x 2 block.
            // Source (1, 0), maroon, starts at (42, 50), and source (4, 1), red, starts at (48,
            // 52).
            WithStrip(dc, [&](CDC& memory) { dc.TransparentBlt(40, 50, 16, 4, &memory, 0, 0, 8, 2, kSilver); });
        },
        {{40, 50, RGB(0, 0, 0)}, {41, 51, RGB(0, 0, 0)}, {42, 50, kMaroon}, {40, 52, kWhite}, {48, 52, kRed},
            {55, 53, kRed}}},
    {"bitmapWithoutTransparency",
        [](CDC& dc) { WithStrip(dc, [&](CDC& memory) { dc.BitBlt(40, 40, 8, 2, &memory, 0, 0, SRCCOPY); }); },
        {{40, 41, kSilver}, {44, 41, kRed}}},
};

INSTANTIATE_TEST_SUITE_P(
    Paint, DrawTest, ::testing::ValuesIn(kDrawCases), [](const auto& info) { return std::string(info.param.name); });

// --- text ---

// Ink: pixels that are not the background.
struct TInk {
    bool inside = false;
    bool outside = false;
    bool textColour = false;
};

// Scans the whole image. Any pixel that differs from `background` counts as ink, including the
// blended edges of smoothed letters, and the box excludes its right and bottom edges as PtInRect
// does.
TInk InkOf(const QImage& shot, const CRect& box, COLORREF background, COLORREF text)
{
    TInk ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            COLORREF pixel = PixelOf(shot, x, y);
            if (pixel == background)
                continue;
            (box.PtInRect(CPoint(x, y)) ? ink.inside : ink.outside) = true;
            // Needs just one pixel of exactly the text colour, since smoothed edges are mixtures
            // of text and background.
            ink.textColour = ink.textColour || pixel == text;
        }
    return ink;
}

struct TTextCase {
    const char* name;
    // Draws and returns the box the text must stay in.
    std::function<CRect(CDC&)> draw;
    // The text goes past its box on purpose.
    bool spills = false;
};

void PrintTo(const TTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextTest : public PaintTest, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(TextTest, TextIsInkedInItsBoxOnly)
{
    CRect box;
    // Sets `box` while the paint runs, so it is valid only after Grab. Transparent mode matters
    // here: an opaque text background would be a matter of its own, tested separately below.
    ctrl.draw = [&](CDC& dc) {
        dc.SetTextColor(kRed);
        dc.SetBkMode(TRANSPARENT);
        box = GetParam().draw(dc);
    };
    QImage shot = Grab(ctrl);
    TInk ink = InkOf(shot, box, kWhite, kRed);
    EXPECT_TRUE(ink.inside);
    EXPECT_TRUE(ink.textColour) << "the text is drawn in the text colour";
    // Compared for equality, so a case marked as spilling fails if its text stays inside, just as
    // the others fail if theirs gets out.
    EXPECT_EQ(ink.outside, GetParam().spills);
}

const char* const kLong = "A text far too long for its narrow box";

const TTextCase kTextCases[] = {
    {"textOutAtItsTopLeftCorner",
        [](CDC& dc) {
            dc.TextOut(10, 10, "Hello");
            return CRect(CPoint(10, 10), dc.GetTextExtent("Hello"));
        }},
    {"textOutWithACount",
        [](CDC& dc) {
            // Only the first 5 characters may be drawn. If the count were ignored, " world" would
            // leave ink to the right of the box measured for "Hello".
            dc.TextOut(10, 10, "Hello world", 5);
            return CRect(CPoint(10, 10), dc.GetTextExtent("Hello"));
        }},
    {"centredInOneLine",
        [](CDC& dc) {
            CRect all(0, 0, kWidth, kHeight);
            dc.DrawText("Centre", all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            CSize size = dc.GetTextExtent("Centre");
            return CRect(CPoint((kWidth - size.cx) / 2, (kHeight - size.cy) / 2), size);
        }},
    {"rightAligned",
        [](CDC& dc) {
            CRect all(0, 0, kWidth, kHeight);
            dc.DrawText("Right", &all, DT_RIGHT | DT_SINGLELINE);
            CSize size = dc.GetTextExtent("Right");
            return CRect(kWidth - size.cx, 0, kWidth, size.cy);
        }},
    {"clippedToItsRectangle",
        [](CDC& dc) {
            CRect narrow(5, 5, 45, 30);
            dc.DrawText(kLong, narrow, DT_SINGLELINE);
            return narrow;
        }},
    {"endEllipsisStaysInside",
        [](CDC& dc) {
            CRect narrow(5, 5, 45, 30);
            // DT_NOCLIP switches off the clipping that would otherwise hide an overflow, so the
            // shortened text has to fit the 40 pixels by itself.
            dc.DrawText(kLong, narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
            return narrow;
        }},
    {"noClipGoesPast",
        [](CDC& dc) {
            CRect narrow(5, 5, 45, 30);
            dc.DrawText(kLong, narrow, DT_SINGLELINE | DT_NOCLIP);
            return narrow;
        },
        true},
    {"calcRectDrawsNothing",
        [](CDC& dc) {
            // Were "Measured" drawn after all, its ink would lie at the top, outside the returned
            // box. The "x" at y = 50 supplies the ink inside that the shared test asks for.
            CRect measured(0, 0, kWidth, kHeight);
            dc.DrawText("Measured", measured, DT_SINGLELINE | DT_CALCRECT);
            dc.TextOut(0, 50, "x");
            return CRect(CPoint(0, 50), dc.GetTextExtent("x"));
        }},
};

INSTANTIATE_TEST_SUITE_P(
    Paint, TextTest, ::testing::ValuesIn(kTextCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, OpaqueTextFillsItsExtentWithTheBackgroundColour)
{
    CRect box;
    ctrl.draw = [&](CDC& dc) {
        dc.SetTextColor(kRed);
        dc.SetBkColor(kYellow);
        dc.TextOut(20, 20, "Opaque");
        box = CRect(CPoint(20, 20), dc.GetTextExtent("Opaque"));
    };
    QImage shot = Grab(ctrl);
    EXPECT_EQ(PixelOf(shot, box.left, box.top), kYellow);
    EXPECT_EQ(PixelOf(shot, box.right - 1, box.bottom - 1), kYellow);
    // The pixel left of the box, the one at its exclusive right edge and the one at its exclusive
    // bottom edge must still be white, so the yellow covers the text's extent and no more.
    EXPECT_EQ(PixelOf(shot, box.left - 1, box.top), kWhite);
    EXPECT_EQ(PixelOf(shot, box.right, box.bottom - 1), kWhite);
    EXPECT_EQ(PixelOf(shot, box.left, box.bottom), kWhite);
    // Only the text colour is of use here: the white around the box differs from yellow and so
    // counts as outside ink.
    EXPECT_TRUE(InkOf(shot, box, kYellow, kRed).textColour);
}

struct TMeasureCase {
    const char* text;
    UINT format;
    const char* shown;  // the text whose extent the rectangle must have
};

void PrintTo(const TMeasureCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" format " << c.format;
}

class MeasureTest : public PaintTest, public ::testing::WithParamInterface<TMeasureCase> {};

TEST_P(MeasureTest, CalcRectAgreesWithTheTextExtent)
{
    const TMeasureCase& c = GetParam();
    ctrl.draw = [&](CDC& dc) {
        // Starts as a 1 x 1 rectangle away from the origin, so a right result must come from
        // measuring the text, with the top left corner kept in place.
        CRect rect(7, 9, 8, 10);
        int height = dc.DrawText(c.text, rect, c.format | DT_CALCRECT);
        CSize extent = dc.GetTextExtent(c.shown);
        EXPECT_EQ(rect.TopLeft(), CPoint(7, 9));
        EXPECT_EQ(rect.Width(), extent.cx);
        EXPECT_EQ(rect.Height(), extent.cy);
        EXPECT_EQ(height, extent.cy);
    };
    Grab(ctrl);
    // The expectations sit inside `draw`, so this check proves that they ran, and ran once.
    EXPECT_EQ(ctrl.paints, 1);
}

// A single & marks a prefix and takes no room, so "&File" measures like "File", while && measures
// as one & and a trailing & as nothing. With DT_NOPREFIX the & counts as an ordinary character.
INSTANTIATE_TEST_SUITE_P(Paint, MeasureTest,
    ::testing::Values(TMeasureCase{"Hello", DT_SINGLELINE, "Hello"},
        TMeasureCase{"Wide WWW text", DT_SINGLELINE | DT_CENTER, "Wide WWW text"},
        TMeasureCase{"&File", DT_SINGLELINE, "File"}, TMeasureCase{"&File", DT_SINGLELINE | DT_NOPREFIX, "&File"},
        TMeasureCase{"Save && Close", DT_LEFT, "Save & Close"}, TMeasureCase{"tail&", DT_LEFT, "tail"},
        TMeasureCase{"", DT_SINGLELINE, ""}));

TEST_F(PaintTest, CalcRectOfSeveralLinesBoundsTheWidestAndCountsTheLines)
{
    ctrl.draw = [&](CDC& dc) {
        CSize one = dc.GetTextExtent("one");
        CSize longer = dc.GetTextExtent("a longer line");
        CRect rect(0, 0, 1, 1);
        int height = dc.DrawText("one\na longer line", rect, DT_CALCRECT);
        EXPECT_EQ(rect.Width(), longer.cx);
        // Two lines must come to at least twice the height of one and less than three times it,
        // which leaves room for extra spacing between lines.
        EXPECT_GE(height, 2 * one.cy);
        EXPECT_LT(height, 3 * one.cy);

        // Wrapped at the width of its first two words.
        CSize firstTwo = dc.GetTextExtent("alpha beta");
        // The width holds "alpha beta" but not "gamma" as well, so the text wraps into two lines.
        // The initial height of 1 plays no part.
        CRect wrapped(0, 0, firstTwo.cx, 1);
        height = dc.DrawText("alpha beta gamma", wrapped, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_LE(wrapped.Width(), firstTwo.cx);
        EXPECT_GE(height, 2 * one.cy);
        EXPECT_LT(height, 3 * one.cy);
    };
    Grab(ctrl);
    EXPECT_EQ(ctrl.paints, 1);
}

// --- client contexts ---

TEST_F(PaintTest, ClientDrawingShowsAtTheNextPaintUntilThatPartIsPaintedAgain)
{
    Grab(ctrl);
    int paints = ctrl.paints;
    {
        CClientDC dc(&ctrl);
        dc.FillSolidRect(CRect(10, 10, 30, 30), kRed);
        EXPECT_EQ(dc.GetPixel(15, 15), kRed);
    }
    EXPECT_EQ(ctrl.paints, paints) << "drawing outside a paint paints nothing";
    // This grab does paint, as the count below shows, yet leaves out the part drawn by the client
    // context. The grab after it paints that part too and turns it white.
    QImage shown = Grab(ctrl);
    EXPECT_EQ(PixelOf(shown, 10, 10), kRed);
    EXPECT_EQ(PixelOf(shown, 29, 29), kRed);
    EXPECT_EQ(PixelOf(shown, 30, 30), kWhite);
    EXPECT_EQ(ctrl.paints, paints + 1) << "the rest of the window was painted";

    QImage repainted = Grab(ctrl);
    EXPECT_EQ(PixelOf(repainted, 15, 15), kWhite) << "the next paint of that part drew over it";
}

TEST_F(PaintTest, AClientContextStartsAfreshAndCanBeClipped)
{
    Grab(ctrl);
    {
        CClientDC dc(&ctrl);
        EXPECT_EQ(dc.GetCurrentPen(), AfxGetStockObject(BLACK_PEN));
        CRect box;
        EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
        EXPECT_EQ(box, CRect(0, 0, kWidth, kHeight)) << "the whole client area";
        // Leaves columns 60 to 119 open, so the full-size fill that follows first shows at x = 60.
        dc.ExcludeClipRect(0, 0, 60, kHeight);
        dc.FillSolidRect(0, 0, kWidth, kHeight, kBlue);
    }
    QImage shown = Grab(ctrl);
    EXPECT_EQ(PixelOf(shown, 59, 5), kWhite);
    EXPECT_EQ(PixelOf(shown, 60, 5), kBlue);
}

// A window that has no area yet (made with an empty rectangle, as list views
// are before their frame lays them out) still gives a client context that
// measures: a view asks it for the screen's dots per inch to size columns.
TEST(PaintWindow, AClientContextOnAWindowWithNoAreaMeasuresQuietly)
{
    TRecordingWindow owner{200, 150};
    TPaintCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(nullptr, "empty", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, kCtrlId));
    // Static because the message handler must convert to a plain function pointer and so cannot
    // capture. It is cleared since its contents would outlast a repeated run of the test.
    static std::vector<std::string> warnings;
    warnings.clear();
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.push_back(text.toStdString());
        });
    int dotsPerInch = 0;
    CSize extent;
    {
        CClientDC dc(&ctrl);
        dotsPerInch = dc.GetDeviceCaps(LOGPIXELSX);
        extent = dc.GetTextExtent("Name", 4);
        dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    }
    // Put back only after the context is destroyed, so that warnings given while it closes are
    // caught too.
    qInstallMessageHandler(previous);
    EXPECT_GT(dotsPerInch, 0);
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
