// How a window looks beside its contents: the font of its text
// (`CWnd::SetFont`, `GetFont`), topmost top-level windows (`SetWindowPos`
// with `wndTopMost` and `wndNoTopMost`, `GetExStyle`), a fixed-size window
// resized by `SetWindowPos`, the title-bar icons of `SetIcon`, and the
// standard icons of `CWinApp::LoadStandardIcon`.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "ui/gdiobjects.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"
#include "ui/wnd.h"

namespace {

// A window over a widget it owns.
class TLookWindow : public CWnd {
public:
    explicit TLookWindow(QWidget* widget, CWnd* parent = nullptr) { AfxAttachWidget(this, widget, parent); }
};

// A font's record, or an empty record for null.
TFont RecordOf(const CFont* font)
{
    TFont record;
    if (font != nullptr)
        font->GetLogFont(&record);
    return record;
}

// A top-level window with a label child, neither shown.
class WndFontTest : public ::testing::Test {
protected:
    // The two trees are built in step: the label is a Qt child of top's widget, and the CWnd over
    // it names top as its parent. The font tests need both links, since a font set on top has to
    // reach the label.
    void SetUp() override
    {
        label = new QLabel("text", AfxWidgetOf(&top));
        child = std::make_unique<TLookWindow>(label, &top);
    }

    // Members are destroyed in reverse order, so child goes before top. The label is therefore
    // gone before top's widget would delete it as one of its Qt children.
    TLookWindow top{new QWidget};
    QLabel* label = nullptr;
    std::unique_ptr<TLookWindow> child;
};

TEST_F(WndFontTest, AWindowAnswersTheFontItDrawsWithBeforeAnyIsSet)
{
    CFont* font = child->GetFont();
    ASSERT_NE(font, nullptr);
    TFont record = RecordOf(font);
    EXPECT_EQ(record.faceName, label->font().family().toStdString());
    // A QFont whose size was given in points answers -1 for its own pixelSize(), so the height is
    // compared with QFontInfo, which resolves the size that is really drawn.
    EXPECT_EQ(record.height, QFontInfo(label->font()).pixelSize());
    EXPECT_EQ(record.weight, FW_NORMAL);
    // Asked again, the window answers with the same object.
    EXPECT_EQ(child->GetFont(), font);
}

TEST_F(WndFontTest, ASetFontIsDrawnWithAndAnsweredAndOutlivesTheCallersObject)
{
    // One child takes the three fonts in turn, so each must replace the one before completely: the
    // third row fails if the italic of the second is still there.
    struct Case {
        const char* what;
        TFont record;
    };
    const Case cases[] = {
        {"bold", {"", 0, FW_BOLD, false, false}},
        {"italic, 20 pixels", {"", 20, FW_NORMAL, true, false}},
        {"underlined serif", {"Serif", 14, FW_NORMAL, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto font = std::make_unique<CFont>();
        ASSERT_TRUE(font->CreateFontIndirect(&c.record));
        // The expectation is read back from the created font and not taken from the row, because a
        // row may leave the face name empty or the height 0, and whatever the font object reports
        // for those is what the window must show.
        TFont expected = RecordOf(font.get());
        child->SetFont(font.get(), FALSE);
        // The caller's font is destroyed before anything is read back, so a window that only
        // remembered the pointer would fail here.
        font.reset();
        TFont shown = RecordOf(child->GetFont());
        EXPECT_EQ(shown.faceName, expected.faceName);
        EXPECT_EQ(shown.height, expected.height);
        EXPECT_EQ(shown.weight, expected.weight);
        EXPECT_EQ(shown.italic, expected.italic);
        EXPECT_EQ(shown.underline, expected.underline);
        // The record's weight is cast straight to Qt's without a table, which holds only while
        // both count on the same scale, with bold at 700 in each.
        EXPECT_EQ(label->font().weight(), static_cast<QFont::Weight>(expected.weight));
        EXPECT_EQ(label->font().italic(), expected.italic);
    }
}

TEST_F(WndFontTest, AChildWithoutAFontOfItsOwnAnswersItsParentsAndNullGoesBackToTheApplications)
{
    CFont bold;
    TFont record;
    record.weight = FW_BOLD;
    ASSERT_TRUE(bold.CreateFontIndirect(&record));
    top.SetFont(&bold);
    // The child has never been given a font, so the bold can only have come down from top.
    EXPECT_EQ(RecordOf(child->GetFont()).weight, FW_BOLD);
    top.SetFont(nullptr);
    // The application's font is the yardstick here instead of FW_NORMAL, so the test does not
    // depend on how the desktop's default font is set up.
    EXPECT_EQ(RecordOf(child->GetFont()).weight, QApplication::font().weight());
    EXPECT_EQ(RecordOf(child->GetFont()).faceName, QApplication::font().family().toStdString());
}

TEST(WndLookTest, AWindowWithoutAWidgetHasNoFontAndNoExtendedStyle)
{
    CWnd none;
    CFont font;
    // CreatePointFont counts in tenths of a point, so 100 is a 10 point font. It is a valid font,
    // which leaves the missing widget as the only reason for the null answer below.
    ASSERT_TRUE(font.CreatePointFont(100, "Sans"));
    none.SetFont(&font);
    EXPECT_EQ(none.GetFont(), nullptr);
    EXPECT_EQ(none.GetExStyle(), 0u);
    EXPECT_FALSE(none.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
}

TEST(WndLookTest, ATopLevelWindowBecomesTopmostAndBackWithoutMovingOrHiding)
{
    TLookWindow top(new QWidget);
    top.MoveWindow(CRect(50, 40, 350, 240));
    top.ShowWindow(SW_SHOW);
    // The window has to be on screen before its rectangle is taken, since the window system may
    // still place it until then and the later comparisons would measure that move instead.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWidgetOf(&top)));
    CRect before;
    top.GetWindowRect(&before);
    EXPECT_EQ(top.GetExStyle(), 0u);

    struct Step {
        const CWnd* place;
        DWORD exStyle;
    };
    // Each place is asked for twice in a row: the repeated call must still succeed and change
    // nothing.
    const Step steps[] = {
        {&CWnd::wndTopMost, WS_EX_TOPMOST},
        {&CWnd::wndTopMost, WS_EX_TOPMOST},
        {&CWnd::wndNoTopMost, 0},
        {&CWnd::wndNoTopMost, 0},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(top.SetWindowPos(step.place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
        EXPECT_EQ(top.GetExStyle(), step.exStyle);
        EXPECT_TRUE(AfxWidgetOf(&top)->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == (step.exStyle != 0));
        // Qt hides a widget when its window flags change, so a visible window has to be shown
        // again after the switch. This check and the rectangle below fail if that, or the old
        // position, is forgotten.
        EXPECT_TRUE(top.IsWindowVisible());
        CRect after;
        top.GetWindowRect(&after);
        EXPECT_EQ(after.TopLeft(), before.TopLeft());
        EXPECT_EQ(after.Size(), before.Size());
    }
}

TEST(WndLookTest, AHiddenWindowMadeTopmostStaysHiddenAndAChildNeverBecomesTopmost)
{
    TLookWindow top(new QWidget);
    ASSERT_TRUE(top.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(top.GetExStyle(), WS_EX_TOPMOST);
    EXPECT_FALSE(top.IsWindowVisible());

    // The result of the call on the child is left open; what counts is the state afterwards. The
    // widget must still be embedded in its parent and not have become a window of its own.
    TLookWindow child(new QWidget(AfxWidgetOf(&top)), &top);
    child.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(child.GetExStyle(), 0u);
    EXPECT_FALSE(AfxWidgetOf(&child)->isWindow());
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
}

TEST(WndLookTest, SetWindowPosResizesAFixedSizeWindowAndKeepsItFixed)
{
    TLookWindow fixed(new QWidget);
    // setFixedSize sets the minimum and the maximum to the same size, so a plain resize to 200 x
    // 70 would be held at 200 x 120. SetWindowPos has to move both limits along with the size.
    AfxWidgetOf(&fixed)->setFixedSize(200, 120);
    ASSERT_TRUE(fixed.SetWindowPos(nullptr, 0, 0, 200, 70, SWP_NOMOVE | SWP_NOZORDER));
    QWidget* widget = AfxWidgetOf(&fixed);
    EXPECT_EQ(widget->size(), QSize(200, 70));
    EXPECT_EQ(widget->minimumSize(), QSize(200, 70));
    EXPECT_EQ(widget->maximumSize(), QSize(200, 70));

    // A window the user may size keeps its limits.
    TLookWindow sizable(new QWidget);
    // Only a minimum is set, so minimum and maximum differ and the window does not count as fixed.
    // After growing to 300 x 200 its minimum must still be 50 x 40.
    AfxWidgetOf(&sizable)->setMinimumSize(50, 40);
    ASSERT_TRUE(sizable.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(AfxWidgetOf(&sizable)->size(), QSize(300, 200));
    EXPECT_EQ(AfxWidgetOf(&sizable)->minimumSize(), QSize(50, 40));
}

// The style's picture at the standard icon size, as the icon's pixels hold it.
QImage StylePicture(QStyle::StandardPixmap picture)
{
    // The pixmap may come back in another size than the one asked for, so it is scaled to exactly
    // 32 x 32. ARGB32 is not premultiplied, which lets pixel() be compared directly with the
    // icon's argb values.
    return QApplication::style()->standardIcon(picture).pixmap(32, 32).toImage().scaled(32, 32).convertToFormat(
        QImage::Format_ARGB32);
}

// Both icon slots of a top-level window: each answers what was set and the
// call answers the icon before; the widget shows both sizes until a slot is
// cleared, and nothing once both are.
TEST(WndLookTest, SetIconKeepsALargeAndASmallIconAndTheWindowShowsThem)
{
    std::vector<std::uint32_t> red(32 * 32, 0xffff0000u), blue(16 * 16, 0xff0000ffu);
    // Both icons are declared before the window, so they outlive it. The window answers these very
    // pointers, which means they must stay valid as long as it holds them.
    std::unique_ptr<TIcon> large(platform::CreateIcon(32, 32, red.data()));
    std::unique_ptr<TIcon> small(platform::CreateIcon(16, 16, blue.data()));
    TLookWindow top(new QWidget);
    EXPECT_EQ(top.SetIcon(large.get(), TRUE), nullptr);
    // The answer is null although the large icon is already set, because each slot has its own
    // previous icon.
    EXPECT_EQ(top.SetIcon(small.get(), FALSE), nullptr);
    EXPECT_EQ(top.GetIcon(TRUE), large.get());
    EXPECT_EQ(top.GetIcon(FALSE), small.get());
    QIcon shown = AfxWidgetOf(&top)->windowIcon();
    EXPECT_EQ(shown.availableSizes().size(), 2);
    // A red pixel shows that the 32 pixel request is served by the large icon and not by the blue
    // one scaled up.
    EXPECT_EQ(shown.pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));

    EXPECT_EQ(top.SetIcon(nullptr, TRUE), large.get());
    EXPECT_EQ(AfxWidgetOf(&top)->windowIcon().availableSizes().size(), 1);
    EXPECT_EQ(top.SetIcon(nullptr, FALSE), small.get());
    EXPECT_TRUE(AfxWidgetOf(&top)->windowIcon().availableSizes().isEmpty());
}

TEST(StandardIconTest, EachStandardNameGivesItsStylesPictureSharedUnderEveryOneOfItsNames)
{
    struct Case {
        const char* what;
        const char* name;
        const char* alias;
        QStyle::StandardPixmap picture;
    };
    const Case cases[] = {
        {"hand", IDI_HAND, IDI_ERROR, QStyle::SP_MessageBoxCritical},
        {"question", IDI_QUESTION, IDI_QUESTION, QStyle::SP_MessageBoxQuestion},
        {"exclamation", IDI_EXCLAMATION, IDI_WARNING, QStyle::SP_MessageBoxWarning},
        {"asterisk", IDI_ASTERISK, IDI_INFORMATION, QStyle::SP_MessageBoxInformation},
    };
    std::vector<HICON> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = CWinApp::LoadStandardIcon(c.name);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        // The size is asserted before the loop indexes the pixels row by row, where for example x
        // = 5, y = 2 is element 69.
        ASSERT_EQ(icon->argb.size(), 32u * 32u);
        QImage expected = StylePicture(c.picture);
        ASSERT_FALSE(expected.isNull());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(icon->argb[static_cast<std::size_t>(y * 32 + x)], expected.pixel(x, y))
                    << "at " << x << "," << y;
        // The same pointer comes back for a repeated load and for the alias, so the icon is shared
        // and a caller must not delete it. The question icon has no second name and stands as its
        // own alias.
        EXPECT_EQ(CWinApp::LoadStandardIcon(c.name), icon);
        EXPECT_EQ(CWinApp::LoadStandardIcon(c.alias), icon);
        // No earlier case may have answered this object, so the four pictures are four separate
        // icons.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), icon), 0);
        seen.push_back(icon);
    }
}

TEST(StandardIconTest, AnotherNameGivesNoIcon)
{
    EXPECT_EQ(CWinApp::LoadStandardIcon(nullptr), nullptr);
    // MAKEINTRESOURCE puts a number into a pointer, so such a name has to be told apart before
    // anything reads it as text.
    EXPECT_EQ(CWinApp::LoadStandardIcon(MAKEINTRESOURCE(32512)), nullptr);
    EXPECT_EQ(CWinApp::LoadStandardIcon(MAKEINTRESOURCE(32517)), nullptr);
    // The macro's spelling as a string is not the macro's value, so it finds nothing either.
    EXPECT_EQ(CWinApp::LoadStandardIcon("IDI_ERROR"), nullptr);
}

}  // namespace
