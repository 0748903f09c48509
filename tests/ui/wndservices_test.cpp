// The window services that programs use in place of the toolkit's: a
// window's font (SetFont, GetFont), its style and its changes (ModifyStyle,
// a multi-line edit that stops wrapping), the extended style of top-level
// windows (ModifyStyleEx, SetWindowPos with wndTopMost), the top-level
// window that holds a window, the colours of a control, the installed font
// families, and the focus watch. Each case drives the service and reads the
// state back from the widget, or from the pixels the widget paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "ui/combobox.h"
#include "ui/ctlcolor.h"
#include "ui/dialog.h"
#include "ui/editctrl.h"
#include "ui/focuswatch.h"
#include "ui/fontenum.h"
#include "ui/gdiobjects.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/statictext.h"

namespace {

// These ids tie the rows of the template to the tests, which fetch the controls by them through
// GetDlgItem.
enum : int {
    IDC_TEXT = 100,
    IDC_LINE = 101,
    IDC_LABEL = 102,
    IDC_COMBO = 103,
};

// clang-format off
const TResDialogItem kItems[] = {
    {IDC_TEXT, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE | RESDLG_READONLY, nullptr, 7, 7, 120, 40},
    {IDC_LINE, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 51, 120, 12},
    {IDC_LABEL, "STATIC", RESDLG_LTEXT, "Sample", 7, 67, 120, 20},
    {IDC_COMBO, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 91, 120, 60},
};
// clang-format on
const TResDialog kTemplate = {9351, "Services", 0, 140, 120, kItems, std::size(kItems)};

// Every test gets a dialog of its own, built from the template and already on screen, so changes
// to fonts, styles or focus do not carry over from one test to the next.
class WndServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The asserts matter here: a fatal failure in SetUp keeps the test body from running, so
        // the bodies can use the controls and their widgets without checking first. Exposure is
        // awaited because later tests read painted pixels and move the focus.
        ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
        dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWidgetOf(&dialog)));
    }

    // The cast answers null when the control is absent or of another class, so a caller that needs
    // the exact class has to check the result.
    template <class Control> Control* Item(int id) { return dynamic_cast<Control*>(dialog.GetDlgItem(id)); }
    QPlainTextEdit* Text() { return qobject_cast<QPlainTextEdit*>(AfxWidgetOf(dialog.GetDlgItem(IDC_TEXT))); }

    CDialog dialog;
};

// --- fonts --------------------------------------------------------------------

TEST_F(WndServices, AWindowShowsTheFontItIsGivenAndAnswersItInAnObjectItKeeps)
{
    CFont font;
    // The size is in tenths of a point, so this is a 14 point font.
    ASSERT_TRUE(font.CreatePointFont(140, "DejaVu Serif"));
    CWnd* label = dialog.GetDlgItem(IDC_LABEL);
    label->SetFont(&font);
    // The whole QFont is compared, so every attribute has to survive the way from the CFont to the
    // widget and not just the family and the size.
    EXPECT_EQ(AfxWidgetOf(label)->font(), QFontOf(font));

    CFont* answered = label->GetFont();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(label->GetFont(), answered) << "one object per window";
    TFont given;
    TFont shown;
    ASSERT_TRUE(font.GetLogFont(&given));
    ASSERT_TRUE(answered->GetLogFont(&shown));
    EXPECT_EQ(shown.faceName, given.faceName);
    EXPECT_EQ(shown.height, given.height);

    // The font of one window given to another, as a sheet does for its box.
    CWnd* line = dialog.GetDlgItem(IDC_LINE);
    // The argument is the object that the label keeps for itself. The line must take over the
    // font's settings from it.
    line->SetFont(label->GetFont());
    EXPECT_EQ(AfxWidgetOf(line)->font(), AfxWidgetOf(label)->font());

    // A null font gives the window the application's font back; a window
    // without a widget has no font.
    line->SetFont(nullptr);
    EXPECT_EQ(AfxWidgetOf(line)->font().family(), QApplication::font().family());
    CWnd empty;
    EXPECT_EQ(empty.GetFont(), nullptr);
}

TEST_F(WndServices, TheFontObjectFollowsTheWindowsFontAndGoesWithTheWindow)
{
    CWnd* label = dialog.GetDlgItem(IDC_LABEL);
    // The pointer is kept to show that a new font is written into the same object. Code that wants
    // to restore an old font later must therefore copy its record before calling SetFont, because
    // the pointer will by then describe the new one.
    CFont* before = label->GetFont();
    CFont bigger;
    ASSERT_TRUE(bigger.CreatePointFont(300, "DejaVu Sans"));
    label->SetFont(&bigger);
    EXPECT_EQ(label->GetFont(), before);
    EXPECT_EQ(QFontOf(*label->GetFont()), QFontOf(bigger));
    dialog.DestroyWindow();
    // The CDialog object is still alive but its window is gone, so it answers null like a CWnd
    // that never had a widget. Neither label nor before is used after the window is destroyed.
    EXPECT_EQ(dialog.GetFont(), nullptr);
}

// --- style --------------------------------------------------------------------

TEST_F(WndServices, AMultiLineEditGivenWsHscrollKeepsItsLinesAndShowsItsBar)
{
    // Each row starts from the state the row before left, so their order matters. The edit wraps
    // only while both WS_HSCROLL and ES_AUTOHSCROLL are off: removing WS_HSCROLL alone leaves it
    // unwrapped because ES_AUTOHSCROLL is still set, and the last row shows that WS_HSCROLL by
    // itself is enough to stop the wrapping.
    struct TCase {
        const char* name;
        DWORD remove;
        DWORD add;
        BOOL changed;
        bool wraps;
        Qt::ScrollBarPolicy bar;
    };
    // One edit, changed case after case.
    const TCase cases[] = {
        {"as made", 0, 0, FALSE, true, Qt::ScrollBarAsNeeded},
        {"scrolls sideways", 0, WS_HSCROLL | ES_AUTOHSCROLL, TRUE, false, Qt::ScrollBarAlwaysOn},
        {"again: no change", 0, WS_HSCROLL, FALSE, false, Qt::ScrollBarAlwaysOn},
        {"bar gone, still sideways", WS_HSCROLL, 0, TRUE, false, Qt::ScrollBarAsNeeded},
        {"wraps again", ES_AUTOHSCROLL, 0, TRUE, true, Qt::ScrollBarAsNeeded},
        {"bar alone keeps lines", 0, WS_HSCROLL, TRUE, false, Qt::ScrollBarAlwaysOn},
    };
    auto* edit = Item<CEdit>(IDC_TEXT);
    ASSERT_NE(edit, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The return value tells whether any bit changed, which is why adding WS_HSCROLL a second
        // time answers FALSE.
        EXPECT_EQ(edit->ModifyStyle(c.remove, c.add), c.changed);
        EXPECT_EQ(Text()->lineWrapMode() != QPlainTextEdit::NoWrap, c.wraps);
        EXPECT_EQ(Text()->horizontalScrollBarPolicy(), c.bar);
        // Where a row adds or removes nothing, the mask is 0 and the check holds by itself.
        EXPECT_EQ(edit->GetStyle() & c.add, c.add);
        EXPECT_EQ(edit->GetStyle() & c.remove, 0u);
        // The rest of the style stays as it was.
        EXPECT_EQ(
            edit->GetStyle() & (ES_MULTILINE | ES_READONLY | WS_VISIBLE), ES_MULTILINE | ES_READONLY | WS_VISIBLE);
        EXPECT_TRUE(Text()->isReadOnly());
    }
    CWnd empty;
    EXPECT_FALSE(empty.ModifyStyle(0, WS_HSCROLL));
}

TEST_F(WndServices, TheContextHelpButtonComesAndGoesWithItsExtendedStyle)
{
    // This pointer is used again after each change, so the style has to be changed on the same
    // widget and not by making a new one.
    QWidget* window = AfxWidgetOf(&dialog);
    EXPECT_EQ(dialog.GetExStyle(), 0u);
    EXPECT_TRUE(dialog.ModifyStyleEx(0, WS_EX_CONTEXTHELP));
    EXPECT_EQ(dialog.GetExStyle(), WS_EX_CONTEXTHELP);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.IsWindowVisible()) << "a shown window stays shown";
    EXPECT_FALSE(dialog.ModifyStyleEx(0, WS_EX_CONTEXTHELP)) << "no change";
    // The request is refused with FALSE and leaves the topmost bit clear, so the final check for 0
    // also covers this call.
    EXPECT_FALSE(dialog.ModifyStyleEx(0, WS_EX_TOPMOST)) << "only SetWindowPos makes a window topmost";
    EXPECT_TRUE(dialog.ModifyStyleEx(WS_EX_CONTEXTHELP, 0));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.GetExStyle(), 0u);
    // A child keeps an extended style of its own, as on Windows.
    EXPECT_TRUE(dialog.GetDlgItem(IDC_LABEL)->ModifyStyleEx(0, WS_EX_CONTEXTHELP));
    // The label is no top-level window, so only the stored style is compared and no window flag.
    EXPECT_EQ(dialog.GetDlgItem(IDC_LABEL)->GetExStyle(), WS_EX_CONTEXTHELP);
}

TEST_F(WndServices, SetWindowPosMakesAWindowTopmostAndBackWithoutMovingIt)
{
    CRect before;
    dialog.GetWindowRect(&before);
    struct TCase {
        const CWnd* after;
        DWORD exStyle;
    };
    for (const TCase& c : {TCase{&CWnd::wndTopMost, WS_EX_TOPMOST}, TCase{&CWnd::wndTopMost, WS_EX_TOPMOST},
             TCase{&CWnd::wndNoTopMost, 0}}) {
        EXPECT_TRUE(dialog.SetWindowPos(c.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
        EXPECT_EQ(dialog.GetExStyle(), c.exStyle);
        EXPECT_EQ(static_cast<bool>(AfxWidgetOf(&dialog)->windowFlags() & Qt::WindowStaysOnTopHint), c.exStyle != 0);
        EXPECT_TRUE(dialog.IsWindowVisible());
        // A change of window flags can make Qt create the native window anew, so exposure is
        // awaited again before the rectangle is measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AfxWidgetOf(&dialog)));
        CRect now;
        dialog.GetWindowRect(&now);
        EXPECT_EQ(now.Width(), before.Width());
        EXPECT_EQ(now.Height(), before.Height());
    }
    // A hidden window is made topmost without being shown.
    dialog.ShowWindow(SW_HIDE);
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so the hidden window is not
    // squeezed to nothing.
    dialog.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(dialog.GetExStyle(), WS_EX_TOPMOST);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(WndServices, TheTopLevelParentOfAControlIsItsDialog)
{
    // A control answers the dialog above it, the dialog answers itself, and a window without a
    // widget answers null.
    EXPECT_EQ(dialog.GetDlgItem(IDC_COMBO)->GetTopLevelParent(), &dialog);
    EXPECT_EQ(dialog.GetTopLevelParent(), &dialog);
    CWnd empty;
    EXPECT_EQ(empty.GetTopLevelParent(), nullptr);
}

// --- colours ------------------------------------------------------------------

TEST_F(WndServices, AControlPaintsItsBackgroundAndTextInTheColoursItIsGiven)
{
    // A COLORREF holds red in its lowest byte, then green, then blue, the reverse of the usual web
    // notation. 0x0000FF is therefore QColor(255, 0, 0), and 0xFFFF00 is green plus blue,
    // QColor(0, 255, 255).
    const COLORREF kText = 0x0000FF;  // red
    const COLORREF kBack = 0xFFFF00;  // cyan
    // The roles differ by control because a label draws with WindowText on Window while an edit
    // draws with Text on Base. Colours set in the wrong pair would not be painted.
    struct TCase {
        int id;
        QPalette::ColorRole textRole;
        QPalette::ColorRole backRole;
    };
    for (const TCase& c :
        {TCase{IDC_LABEL, QPalette::WindowText, QPalette::Window}, TCase{IDC_TEXT, QPalette::Text, QPalette::Base}}) {
        SCOPED_TRACE(c.id);
        CWnd* control = dialog.GetDlgItem(c.id);
        AfxSetCtlColors(control, kText, kBack);
        QWidget* widget = AfxWidgetOf(control);
        EXPECT_EQ(widget->palette().color(c.textRole), QColor(255, 0, 0));
        EXPECT_EQ(widget->palette().color(c.backRole), QColor(0, 255, 255));
        // As the dialog shows them: the corner of the label, the bottom of
        // the edit's empty text area.
        QWidget* area = c.id == IDC_TEXT ? Text()->viewport() : widget;
        QWidget* window = AfxWidgetOf(&dialog);
        // The palette only says what should be drawn, so the dialog is also rendered and one pixel
        // is read.
        QImage pixels = window->grab().toImage();
        // The probe is at half the width, three pixels above the lower edge, for example (60, 17)
        // in an area of 120 x 20, which keeps it off the text. It is mapped to the dialog because
        // the picture is of the whole dialog. For the edit the area is the viewport, which leaves
        // out the frame.
        QPoint probe = area->mapTo(window, QPoint(area->width() / 2, area->height() - 3));
        EXPECT_EQ(QColor(pixels.pixel(probe)), QColor(0, 255, 255));
    }
    // A null control has to be tolerated; the call only needs to return.
    AfxSetCtlColors(nullptr, kText, kBack);
}

// --- font families ------------------------------------------------------------

struct TFamilies {
    // The enumeration carries this struct's address through its LPARAM, so the object must stay
    // alive until EnumFontFamiliesEx returns.
    std::vector<TEnumFontFamily> seen;
    std::size_t stopAfter = 0;  // 0: never
};

int NoteFamily(const TEnumFontFamily* family, LPARAM lParam)
{
    auto* families = reinterpret_cast<TFamilies*>(lParam);
    families->seen.push_back(*family);
    // The family is stored before the count is compared, so the one that stops the enumeration is
    // included. With stopAfter at 0 the two are never equal, since at least one family has been
    // stored by then.
    return families->seen.size() == families->stopAfter ? 0 : 1;
}

TEST(FontFamilies, EveryInstalledFamilyIsListedWithItsPitchUntilTheProcedureStops)
{
    const QStringList installed = QFontDatabase::families();
    TFamilies all;
    // The enumeration answers the last value of the procedure: 1 after a full run and 0 when the
    // procedure stopped it.
    EXPECT_EQ(EnumFontFamiliesEx(NoteFamily, reinterpret_cast<LPARAM>(&all)), 1);
    // The sizes must agree before the loop walks both lists by one index; it also expects them in
    // the same order.
    ASSERT_EQ(all.seen.size(), static_cast<std::size_t>(installed.size()));
    bool someFixed = false;
    for (std::size_t i = 0; i < all.seen.size(); ++i) {
        const QString& family = installed[static_cast<int>(i)];
        EXPECT_EQ(all.seen[i].faceName, family.toStdString());
        EXPECT_EQ(all.seen[i].fixedPitch != 0, QFontDatabase::isFixedPitch(family)) << all.seen[i].faceName;
        someFixed = someFixed || all.seen[i].fixedPitch;
    }
    // The test machine has DejaVu Sans Mono among its fonts.
    EXPECT_TRUE(someFixed);

    // With a single family the count would never reach 2, the procedure would not stop the run,
    // and the answer below would be 1.
    if (installed.size() < 2)
        GTEST_SKIP() << "one family only";
    TFamilies two;
    two.stopAfter = 2;
    EXPECT_EQ(EnumFontFamiliesEx(NoteFamily, reinterpret_cast<LPARAM>(&two)), 0);
    EXPECT_EQ(two.seen.size(), 2u);
}

// --- the focus watch ----------------------------------------------------------

TEST_F(WndServices, AWatchHearsOfEachFocusOfItsWindowUntilItStops)
{
    AfxWidgetOf(&dialog)->activateWindow();
    // Only the active window has the keyboard focus, so without this wait SetFocus might not reach
    // the controls and the counts would be wrong.
    ASSERT_TRUE(QTest::qWaitForWindowActive(AfxWidgetOf(&dialog)));
    struct TCase {
        int id;
    };
    for (TCase c : {TCase{IDC_LINE}, TCase{IDC_COMBO}}) {
        SCOPED_TRACE(c.id);
        CWnd* watched = dialog.GetDlgItem(c.id);
        CWnd* other = dialog.GetDlgItem(c.id == IDC_LINE ? IDC_COMBO : IDC_LINE);
        // The counter is declared before the watch, so it outlives it, and the procedure can hold
        // it by reference.
        int focused = 0;
        TFocusWatch watch;
        ASSERT_TRUE(watch.Watch(watched, [&focused] { ++focused; }));
        // The focus is first moved away, because giving it to a control that already has it is no
        // change and would not be counted.
        other->SetFocus();
        EXPECT_EQ(focused, 0);
        watched->SetFocus();
        EXPECT_EQ(focused, 1);
        EXPECT_EQ(CWnd::GetFocus(), watched);
        other->SetFocus();
        QTest::mouseClick(AfxWidgetOf(watched), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(focused, 2) << "a click that brings the focus";
        // The object that the dialog made still holds the control.
        EXPECT_EQ(CWnd::FromHandle(watched->GetSafeHwnd()), watched);
        // After Stop the same two moves that counted before must leave the count at 2.
        watch.Stop();
        other->SetFocus();
        watched->SetFocus();
        EXPECT_EQ(focused, 2);
    }
}

TEST_F(WndServices, AWatchOfNoWindowFailsAndAWindowThatGoesEndsItQuietly)
{
    TFocusWatch watch;
    int focused = 0;
    EXPECT_FALSE(watch.Watch(nullptr, [&focused] { ++focused; }));
    CWnd empty;
    // A CWnd without a widget is refused just as null is, and the watch object can still be used
    // for a real window afterwards.
    EXPECT_FALSE(watch.Watch(&empty, [&focused] { ++focused; }));
    ASSERT_TRUE(watch.Watch(dialog.GetDlgItem(IDC_LINE), [&focused] { ++focused; }));
    dialog.DestroyWindow();
    // The watched window is already gone, so Stop has to cope with having nothing left to detach
    // from. The count of 0 shows that closing the window was not reported as a focus.
    watch.Stop();
    EXPECT_EQ(focused, 0);
}

}  // namespace
