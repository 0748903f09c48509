// The wizard sheet and its pages over the test host: navigation that skips
// pages whose condition is false and validates first, Back on the first page
// ending with ID_WIZBACK, the button row after start-up, the gradient
// progress bar's place and pixels, idioms, and the column of pictures.
#include "wizards/wizsheet.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/restables.h"
#include "platform/uiids.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/image_colours.h"
#include "support/qt/recording_window.h"
#include "ui/combobox.h"
#include "ui/controls.h"
#include "ui/dataexchange.h"
#include "ui/msgbox.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/wndclass.h"
#include "wizards/gradientprogress.h"

namespace {

enum { PageA = 9411, PageB = 9412, PageC = 9413 };
// Pages A, B and C all have a control with the id IdName, an edit on A and C but a static text on
// B. The navigation steps can therefore blank the name through whichever of A and C is active.
enum { IdName = 100, IdShowB = 101, IdFirst = 110, IdSecond = 111, IdThird = 112, IdIdiom = 120 };
enum { PictureTall = 9601, PictureWide = 9602, PictureSmall = 9603 };

// clang-format off
const TResDialogItem kPageAItems[] = {
    {IdName, "EDIT", RESDLG_EDITTEXT, nullptr, 24, 7, 150, 12},
    {IdShowB, "BUTTON", RESDLG_CHECKBOX, "Show &B", 24, 25, 150, 10},
    {IdFirst, "BUTTON", RESDLG_CHECKBOX, "&First", 24, 40, 60, 10},
    {IdSecond, "BUTTON", RESDLG_CHECKBOX, "&Second", 24, 52, 60, 10},
    {IdThird, "BUTTON", RESDLG_CHECKBOX, "&Third", 24, 64, 60, 10},
    {IdIdiom, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 100, 40, 100, 60},
};
const TResDialogItem kPageBItems[] = {
    {IdName, "STATIC", RESDLG_LTEXT, "Page B", 24, 7, 150, 10},
};
const TResDialogItem kPageCItems[] = {
    {IdName, "EDIT", RESDLG_EDITTEXT, nullptr, 24, 7, 150, 12},
};
// clang-format on
const TResDialog kDialogs[] = {
    {PageA, "A", RESDLG_CHILD, 220, 90, kPageAItems, std::size(kPageAItems)},
    {PageB, "B", RESDLG_CHILD, 220, 90, kPageBItems, std::size(kPageBItems)},
    {PageC, "C", RESDLG_CHILD, 220, 90, kPageCItems, std::size(kPageCItems)},
    {0, nullptr, 0, 0, 0, nullptr, 0},
};

// The pictures: stripes of three colours, so that a picture for review
// shows them.
const std::uint32_t kStripes[] = {0x4060A0, 0xE0C040, 0xF0F0F0};
// Pixels are colour indexes, one byte each, with rows packed and no padding. The array is filled
// at compile time, so the bitmap table can point straight into it.
template <int Width, int Height> struct TStripes {
    std::uint8_t bits[Width * Height];
    constexpr TStripes() : bits()
    {
        // i / Width is the row, and each colour lasts three rows. At width 10, pixel 65 lies in
        // row 6, so 6 / 3 = 2 gives the third colour, and row 9 starts again at index 0.
        for (int i = 0; i < Width * Height; ++i)
            bits[i] = static_cast<std::uint8_t>((i / Width / 3) % 3);
    }
};
constexpr TStripes<10, 20> kTallBits;
constexpr TStripes<16, 8> kWideBits;
constexpr TStripes<12, 5> kSmallBits;
// The widths and heights here are the source of the rectangles expected in the picture tests, so a
// changed size changes those numbers too. The row with id 0 ends the table.
const TResBitmap kBitmaps[] = {
    {PictureTall, 10, 20, 8, 3, kStripes, kTallBits.bits},
    {PictureWide, 16, 8, 8, 3, kStripes, kWideBits.bits},
    {PictureSmall, 12, 5, 8, 3, kStripes, kSmallBits.bits},
    {0, 0, 0, 0, 0, nullptr, nullptr},
};

// The idioms of page A over its three check boxes.
const IDIOM_CTRL kPlain[] = {{IdFirst, IDIOM_CLEAR}, {IdSecond, IDIOM_CLEAR}, {IdThird, IDIOM_ANY}, {0, 0}};
const IDIOM_CTRL kVirtual[] = {{IdFirst, IDIOM_TICKED}, {IdSecond, IDIOM_ANY}, {IdThird, IDIOM_CLEAR}, {0, 0}};
const IDIOM_CTRL kAll[] = {{IdFirst, IDIOM_TICKED}, {IdSecond, IDIOM_TICKED}, {IdThird, IDIOM_TICKED}, {0, 0}};
// At most one idiom fits a given set of boxes: Plain needs the first clear, Virtual needs it
// ticked with the third clear, and All needs the third ticked. Their order therefore does not
// decide a match. An entry that overlapped another would change that.
const IDIOM_DESC kIdioms[] = {{"Plain", kPlain}, {"Virtual", kVirtual}, {"All", kAll}, {nullptr, nullptr}};

class TPage : public CZWizPropertyPage {
public:
    TPage(CZWizPropertySheet* sheet, UINT id) : CZWizPropertyPage(sheet, id) {}

    using CZWizPropertyPage::SetBitmap;
    using CZWizPropertyPage::SyncIdiomControls;

    BOOL OnInitDialog() override
    {
        BOOL result = CZWizPropertyPage::OnInitDialog();
        // Only page A has the combo box; on B and C the cast gives null and nothing is added.
        // kIdiomCustom has no entry in kIdioms, so it is added by name here to be selectable when
        // no idiom fits.
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IdIdiom)))
            for (const char* name : {"Plain", "Virtual", "All", kIdiomCustom})
                combo->AddString(name);
        return result;
    }
    int SetBitmaps() override
    {
        // With no slot given, each picture takes the first free one, so the order of the vector is
        // the order from top to bottom.
        for (int id : pictures)
            SetBitmap(id);
        return 1;
    }

    // Bitmap ids for SetBitmaps. It has to be filled before the sheet runs; when it is empty the
    // page has no pictures.
    std::vector<int> pictures;

protected:
    // Ties the controls to the variables by template id. A and C share the variable Name, so a
    // name typed on one is the name of the other, while ShowB is tied on A alone.
    void DoDataExchange(CDataExchange* pDX) override
    {
        // IdName on page B is a static text, which must not be exchanged with the variable Name.
        if (GetTemplateId() == PageB)
            return;
        DDX_Var(pDX, IdName, "Name", 1);
        if (GetTemplateId() == PageA)
            DDX_Var(pDX, IdShowB, "ShowB");
    }
};

// Pages A, B (on when ShowB is 1) and C, or A alone.
class TSheet : public CZWizPropertySheet {
public:
    // Any page count below 3 gives page A alone. `start` is the index of the page shown first.
    TSheet(CZWizControlContext* controls, int pages, UINT start = 0)
        : CZWizPropertySheet(controls, "Test Wizard", nullptr, start)
    {
        RegisterPage(new TPage(this, PageA));
        if (pages < 3)
            return;
        // The condition is evaluated over the host's values, so B comes and goes with the answer
        // given on A.
        RegisterPage(new TPage(this, PageB), "ShowB == 1");
        // An empty condition leaves the page on.
        RegisterPage(new TPage(this, PageC), "");
        // A null page must add nothing; the conditions test checks this by counting three pages.
        RegisterPage(nullptr, "ignored");
    }
    // The cast holds because TPage is the only kind of page the constructor registers.
    TPage* Page(int index) const { return static_cast<TPage*>(GetPage(index)); }
};

// Gives the child's rectangle in the parent's client coordinates, so that places in two sheets can
// be compared wherever each stands on the screen. The child must not be null.
CRect RectIn(CWnd& parent, CWnd* child)
{
    CRect rect;
    child->GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

// Each test gets its own system, host and variables. Page exchange, page conditions and the tests'
// own AddValue calls all meet in the host's values, so a test that runs several sheets has to
// reset them itself.
class WizSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // Name starts non-blank, so a page passes its check unless a test blanks the field. ShowB
        // has no default, which leaves page B off at first.
        const VARINFO vars[] = {{nullptr, "Name", "Shape", 0}, {"BOOL", "ShowB", nullptr, 0}};
        ASSERT_EQ(controls.AddVars(vars, static_cast<int>(std::size(vars))), 1);
        // A failed check reports through a message box. The script records its text and answers OK
        // at once, so no box waits for a user inside the sheet's loop.
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    // Both callbacks are global and refer to this fixture or to locals of a test, so they are
    // cleared before those objects go.
    void TearDown() override
    {
        AfxSetDialogHook(PageA, {});
        SetMessageBoxScript({});
    }

    // Runs `sheet` modally with `inside` driving it from its loop; the
    // sheet's result.
    int Run(TSheet& sheet, std::function<void(TSheet&)> inside)
    {
        // The hook is set for page A's template even when the sheet starts on another page, as in
        // the navigation case that starts on C. It captures locals by reference, so it is good
        // only while this call lasts; the next Run replaces it.
        AfxSetDialogHook(PageA, [&](CDialog&) {
            inside(sheet);
            // Without this a sheet that `inside` left open would keep DoModal from returning. It
            // is also why the cases that do not end the sheet themselves expect IDCANCEL. An
            // ASSERT that fails in `inside` leaves only that lambda, so the sheet is still closed.
            if (sheet.IsModalRunning())
                sheet.PressButton(PSBTN_CANCEL);
        });
        return static_cast<int>(sheet.DoModal());
    }

    // The button must exist, since the result of GetDlgItem is used without a check.
    static bool Enabled(TSheet& sheet, UINT id) { return sheet.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    // The active page and which of Back, Next and Finish are enabled
    // ("2:BnF": page C, Back and Finish enabled, Next not).
    static std::string State(TSheet& sheet)
    {
        return std::to_string(sheet.GetActiveIndex()) + ":" + (Enabled(sheet, ID_WIZBACK) ? "B" : "b") +
               (Enabled(sheet, ID_WIZNEXT) ? "N" : "n") + (Enabled(sheet, ID_WIZFINISH) ? "F" : "f");
    }

    TSystemFixture sys{"zrvn-wizsheet"};
    TTestAddInHost host{&sys.System()};
    CZWizControlContext controls{&host, nullptr};
    std::vector<std::string> boxes;
};

// ---------------------------------------------------------------------------
// Navigation

struct TNavCase {
    const char* what;
    bool tickShowB;
    std::vector<int> disabled;  // pages switched off before the run
    UINT start;
    const char* steps;  // N next, B back, F finish, x blank the active page's name
    // The first entry is the state before any step. After that each button press adds one if the
    // sheet is still open, and x adds none: "NxB" blocked on C gives three entries, while "xB",
    // which ends the sheet, gives one.
    std::vector<std::string> states;
    int result;
};

TEST_F(WizSheetTest, NavigationSkipsDisabledPagesAndValidatesFirst)
{
    // Back is enabled on page A, where it leaves the sheet, but not on C when A and B are both
    // switched off. Next is disabled only on C, the last page. Finish is enabled in every state
    // listed.
    const TNavCase cases[] = {
        {"next skips B, back returns to A", false, {}, 0, "NB", {"0:BNF", "2:BnF", "0:BNF"}, IDCANCEL},
        {"an answer on A turns B on", true, {}, 0, "NN", {"0:BNF", "1:BNF", "2:BnF"}, IDCANCEL},
        {"back on the first page ends without validating", false, {}, 0, "xB", {"0:BNF"}, int(ID_WIZBACK)},
        {"a blank name blocks next", false, {}, 0, "xN", {"0:BNF", "0:BNF"}, IDCANCEL},
        {"a blank name blocks finish", false, {}, 0, "xF", {"0:BNF", "0:BNF"}, IDCANCEL},
        {"a blank name blocks back on C", false, {}, 0, "NxB", {"0:BNF", "2:BnF", "2:BnF"}, IDCANCEL},
        {"no enabled page before C disables back", false, {0, 1}, 2, "", {"2:bnF"}, IDCANCEL},
        {"finish ends the sheet", false, {}, 0, "F", {"0:BNF"}, int(ID_WIZFINISH)},
    };
    for (const TNavCase& c : cases) {
        TSheet sheet(&controls, 3, c.start);
        for (int index : c.disabled)
            sheet.EnablePage(index, 0);
        std::vector<std::string> states;
        int result = Run(sheet, [&](TSheet& s) {
            // This ticks only the control. The host learns of it when Next saves page A, and only
            // then does the condition of page B hold.
            if (c.tickShowB)
                s.Page(0)->CheckDlgButton(IdShowB, 1);
            states.push_back(State(s));
            // The loop also stops once a step has ended the sheet, so no button is pressed on a
            // closed one.
            for (const char* step = c.steps; *step != '\0' && s.IsModalRunning(); ++step) {
                if (*step == 'x') {
                    AfxSetControlText(AfxWidgetOf(s.GetActivePage()->GetDlgItem(IdName)), "");
                    continue;
                }
                // Any letter other than x, N and B counts as Finish.
                s.PressButton(*step == 'N' ? PSBTN_NEXT : *step == 'B' ? PSBTN_BACK : PSBTN_FINISH);
                if (s.IsModalRunning())
                    states.push_back(State(s));
            }
        });
        EXPECT_EQ(states, c.states) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        // Back on the first page switches the required-field checks off.
        EXPECT_EQ(controls.GetEnableDDV(), c.result == int(ID_WIZBACK) ? 0 : 1) << c.what;
        // `controls` outlives the sheet of each case, so the checks are switched on again;
        // otherwise the blank-name cases after the Back case would not be blocked.
        controls.SetEnableDDV(1);
        // The answers live on in the host as well. A ShowB of 1 left by the second case would send
        // Next to page 1 in the case that blanks the name on C, which expects page 2.
        host.AddValue("Name", "Shape");
        host.AddValue("ShowB", "0");
    }
    // The texts are gathered over all cases, so this shows that at least one blocked step told the
    // user, not that each did.
    EXPECT_FALSE(boxes.empty());
}

TEST_F(WizSheetTest, ConditionsAreEvaluatedByTheHostOverTheCurrentAnswers)
{
    TSheet sheet(&controls, 3);
    // With 0 as the second argument the condition is left out and only the page's own switch
    // counts; with 1 both must allow the page. Hence 1 here and 0 on the next line, while ShowB is
    // still unset.
    EXPECT_EQ(sheet.IsPageEnabled(1, 0), 1);
    EXPECT_EQ(sheet.IsPageEnabled(1, 1), 0);
    host.AddValue("ShowB", "1");
    EXPECT_EQ(sheet.IsPageEnabled(1, 1), 1);
    // A page switched off stays off although its condition now holds.
    sheet.EnablePage(1, 0);
    EXPECT_EQ(sheet.IsPageEnabled(1, 1), 0);
    EXPECT_EQ(sheet.IsPageEnabled(2, 1), 1);
    // Index 3 is past the last page and answers 0.
    EXPECT_EQ(sheet.IsPageEnabled(3, 1), 0);
    EXPECT_EQ(sheet.GetPageCount(), 3);
}

// ---------------------------------------------------------------------------
// Buttons and the progress bar

TEST_F(WizSheetTest, TheButtonRowReadsBackNextFinishCancelWithHelpHidden)
{
    // Where Cancel and Help stand in a plain wizard sheet of the same pages.
    CRect plainCancel, plainHelp;
    {
        CPropertySheet plain("Test Wizard");
        CPropertyPage a(PageA), b(PageB), c(PageC);
        // The flags go in before DoModal builds the buttons. PSH_HASHELP gives the plain sheet a
        // Help button, whose place is needed for the comparison below.
        plain.m_psh.dwFlags |= PSH_WIZARD | PSH_NOAPPLYNOW | PSH_HASHELP;
        for (CPropertyPage* page : {&a, &b, &c})
            plain.AddPage(page);
        AfxSetDialogHook(PageA, [&](CDialog&) {
            plainCancel = RectIn(plain, plain.GetDlgItem(IDCANCEL));
            plainHelp = RectIn(plain, plain.GetDlgItem(IDHELP));
            plain.PressButton(PSBTN_CANCEL);
        });
        plain.DoModal();
    }
    TSheet sheet(&controls, 3);
    Run(sheet, [&](TSheet& s) {
        // Sorting by the left edge turns positions into reading order. Hidden buttons are left
        // out, so Help must not appear in the result.
        std::vector<std::pair<int, int>> shown;  // left edge, id
        for (int id : {int(ID_WIZBACK), int(ID_WIZNEXT), int(ID_WIZFINISH), int(IDCANCEL), int(IDHELP)}) {
            CWnd* button = s.GetDlgItem(id);
            ASSERT_NE(button, nullptr) << id;
            if (button->IsWindowVisible())
                shown.emplace_back(RectIn(s, button).left, id);
        }
        std::sort(shown.begin(), shown.end());
        std::vector<int> order;
        for (auto& [left, id] : shown)
            order.push_back(id);
        EXPECT_EQ(order, (std::vector<int>{int(ID_WIZBACK), int(ID_WIZNEXT), int(ID_WIZFINISH), IDCANCEL}));
        EXPECT_FALSE(s.GetDlgItem(IDHELP)->IsWindowEnabled());
        EXPECT_TRUE(s.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        // The row is moved one place to the right: Finish ends where the plain sheet has Cancel,
        // and Cancel ends where it has Help, which leaves no gap for the hidden button.
        EXPECT_EQ(RectIn(s, s.GetDlgItem(int(ID_WIZFINISH))).right, plainCancel.right);
        EXPECT_EQ(RectIn(s, s.GetDlgItem(IDCANCEL)).right, plainHelp.right);
    });
}

TEST_F(WizSheetTest, OnePageHasNoProgressBar)
{
    TSheet sheet(&controls, 1);
    Run(sheet, [&](TSheet& s) {
        EXPECT_EQ(s.GetDlgItem(kWizProgressId), nullptr);
        EXPECT_EQ(s.GetProgressCtrl(), nullptr);
    });
}

TEST_F(WizSheetTest, ThreePagesShowTheirPlaceOnABarLeftOfBack)
{
    // The sheet starts on page B, index 1, although ShowB is unset. The bar counts from one, so
    // the position is 2, and its upper end is 3 because pages that are off are counted too.
    TSheet sheet(&controls, 3, 1);
    Run(sheet, [&](TSheet& s) {
        CGradientProgressCtrl* bar = s.GetProgressCtrl();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(s.GetDlgItem(kWizProgressId), bar);
        int lower = -1, upper = -1;
        bar->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 3);
        EXPECT_EQ(bar->GetPos(), 2);
        // The qualified call reads the position kept by the base class, which must agree with the
        // one the gradient bar reports.
        EXPECT_EQ(bar->CProgressCtrl::GetPos(), 2);
        // These colours are the sheet's choice; a bar on its own runs from blue to red, as the
        // gradient tests below show.
        EXPECT_EQ(bar->GetStartColor(), RGB(115, 165, 214));
        EXPECT_EQ(bar->GetEndColor(), RGB(255, 99, 156));

        CRect client, back = RectIn(s, s.GetDlgItem(int(ID_WIZBACK)));
        s.GetClientRect(&client);
        // The space to the right of Cancel serves as the margin on both sides of the bar: from the
        // sheet's left edge, and between the bar and Back.
        int margin = client.right - RectIn(s, s.GetDlgItem(IDCANCEL)).right;
        CRect rect = RectIn(s, bar);
        EXPECT_EQ(rect.left, margin);
        EXPECT_EQ(rect.right, back.left - margin);
        // Half the height of Back, rounded up, and centred on it. A Back button 23 high gives a
        // bar 12 high that starts (23 - 12) / 2 = 5 below its top.
        EXPECT_EQ(rect.Height(), (back.Height() + 1) / 2);
        EXPECT_EQ(rect.top, back.top + (back.Height() - rect.Height()) / 2);
        EXPECT_TRUE(bar->IsWindowVisible());
    });
}

// ---------------------------------------------------------------------------
// Idioms

struct TIdiomCase {
    int first, second, third;
    const char* selected;
};

TEST_F(WizSheetTest, TheIdiomComboFollowsTheCheckBoxesAndSetsThem)
{
    // The rows cover seven of the eight settings of the boxes. Virtual fits with the second box
    // either way, and "Custom" stands for the settings that no idiom describes.
    const TIdiomCase matching[] = {
        {0, 0, 0, "Plain"},
        {0, 0, 1, "Plain"},  // the third box does not matter
        {1, 0, 0, "Virtual"},
        {1, 1, 0, "Virtual"},
        {1, 1, 1, "All"},
        {0, 1, 0, "Custom"},
        {1, 0, 1, "Custom"},
    };
    TSheet sheet(&controls, 1);
    Run(sheet, [&](TSheet& s) {
        TPage& page = *s.Page(0);
        auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(IdIdiom));
        ASSERT_NE(combo, nullptr);
        auto set = [&](int a, int b, int c) {
            page.CheckDlgButton(IdFirst, a);
            page.CheckDlgButton(IdSecond, b);
            page.CheckDlgButton(IdThird, c);
        };
        // Reads the boxes as three digits, first to third. Inside this lambda the name hides the
        // fixture's list of message texts.
        auto boxes = [&] {
            return std::to_string(page.IsDlgButtonChecked(IdFirst)) +
                   std::to_string(page.IsDlgButtonChecked(IdSecond)) + std::to_string(page.IsDlgButtonChecked(IdThird));
        };
        for (const TIdiomCase& c : matching) {
            set(c.first, c.second, c.third);
            // This direction goes from the boxes to the combo box; SyncIdiomControls, further
            // down, goes from the combo box to the boxes.
            page.SyncIdiomComboBox(IdIdiom, kIdioms);
            std::string text;
            combo->GetLBText(combo->GetCurSel(), text);
            EXPECT_EQ(text, c.selected) << c.first << c.second << c.third;
        }
        // Choosing an idiom sets its boxes and leaves the ones it does not
        // care about; "Custom" changes nothing.
        set(0, 1, 1);
        combo->SelectString(-1, "Virtual");
        // From 011, Virtual ticks the first box, leaves the second at 1 and clears the third,
        // which gives 110.
        page.SyncIdiomControls(IdIdiom, kIdioms);
        EXPECT_EQ(boxes(), "110");
        set(0, 1, 1);
        combo->SelectString(-1, kIdiomCustom);
        // No entry of kIdioms is called "Custom", so the boxes keep the 011 they had.
        page.SyncIdiomControls(IdIdiom, kIdioms);
        EXPECT_EQ(boxes(), "011");
        // Missing controls are ignored.
        page.SyncIdiomComboBox(999, kIdioms);
        page.SyncIdiomControls(999, kIdioms);
    });
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(WizSheetTest, PicturesStackFromTheTopInsideTheirFrame)
{
    // The sheet is never run here: slots and layout work from the bitmap table alone, before any
    // window exists.
    TSheet sheet(&controls, 1);
    TPage& page = *sheet.Page(0);
    EXPECT_EQ(page.SetBitmap(PictureTall), 1);
    EXPECT_EQ(page.SetBitmap(0, 1), 1);  // slot 1 stays empty
    EXPECT_EQ(page.SetBitmap(PictureWide, 2), 1);
    EXPECT_EQ(page.SetBitmap(PictureSmall), 1);  // the first free slot: 1
    EXPECT_EQ(page.SetBitmap(PictureSmall), 1);  // slot 3
    EXPECT_EQ(page.SetBitmap(PictureSmall), 1);  // slot 4
    EXPECT_EQ(page.SetBitmap(PictureSmall), 0);  // a sixth is refused
    EXPECT_EQ(page.SetBitmap(4242, 0), 0);       // no such bitmap
    // Naming a slot still works when all five are taken, so slot 0 can be set again.
    EXPECT_EQ(page.SetBitmap(PictureTall, 0), 1);
    page.CalcBitmapLayout();
    // The frame takes one pixel at the left and top, so the first picture starts at (1, 1). Each
    // further one starts where the last ended: 1 + 20 = 21, 21 + 5 = 26, 26 + 8 = 34.
    EXPECT_EQ(page.GetPictureRect(0), CRect(1, 1, 11, 21));
    EXPECT_EQ(page.GetPictureRect(1), CRect(1, 21, 13, 26));
    EXPECT_EQ(page.GetPictureRect(2), CRect(1, 26, 17, 34));
    EXPECT_EQ(page.GetPictureRect(3), CRect(1, 34, 13, 39));
    EXPECT_EQ(page.GetPictureRect(4), CRect(1, 39, 13, 44));
    // The widest picture ends at x 17, and one more pixel of frame makes 18. The height is the
    // bottom of the last picture, 44.
    EXPECT_EQ(page.GetPictureArea(), CRect(0, 0, 18, 44));
}

TEST_F(WizSheetTest, AnEmptySlotTakesNoRoom)
{
    TSheet sheet(&controls, 1);
    TPage& page = *sheet.Page(0);
    EXPECT_EQ(page.SetBitmap(PictureWide, 0), 1);
    EXPECT_EQ(page.SetBitmap(0, 1), 1);
    EXPECT_EQ(page.SetBitmap(PictureSmall, 2), 1);
    page.CalcBitmapLayout();
    // Slot 1 is empty, so slot 2 starts right below the first picture, at 1 + 8 = 9, and ends at 9
    // + 5 = 14.
    EXPECT_EQ(page.GetPictureRect(2), CRect(1, 9, 13, 14));
    EXPECT_EQ(page.GetPictureArea(), CRect(0, 0, 18, 14));
}

// The sheet as a user sees it, for review: a three-page wizard on its second
// page, with its pictures and the progress bar.
TEST_F(WizSheetTest, TheSecondPageIsWrittenForReview)
{
    // With ShowB at 1 before the run, Next goes from A to B instead of passing on to C.
    host.AddValue("ShowB", "1");
    TSheet sheet(&controls, 3);
    for (int i = 0; i < 3; ++i)
        sheet.Page(i)->pictures = {PictureTall, PictureWide, PictureSmall};
    QImage shot, bar;
    CRect frame;
    Run(sheet, [&](TSheet& s) {
        s.PressButton(PSBTN_NEXT);
        ASSERT_EQ(s.GetActiveIndex(), 1);
        frame = s.Page(1)->GetPictureArea();
        // Lets pending layout and paint events run first, so that the grabbed images show the new
        // page.
        QCoreApplication::processEvents();
        shot = AfxWidgetOf(&s)->window()->grab().toImage();
        bar = AfxWidgetOf(s.GetProgressCtrl())->grab().toImage();
    });
    // A failed ASSERT inside the lambda leaves only the lambda, and then no image was taken; this
    // stops the test itself.
    ASSERT_FALSE(shot.isNull());
    // The pictures are 20, 8 and 5 high: 1 + 20 + 8 + 5 = 34.
    EXPECT_EQ(frame, CRect(0, 0, 18, 34));
    EXPECT_GT(DistinctColours(bar), 20u) << "the bar shows its gradient";
    // The platform name keeps runs under different Qt platforms from overwriting each other's
    // picture.
    const QString file = QString(ZRVN_TEST_BIN_DIR) + "/wizard_sheet_" + QGuiApplication::platformName() + ".png";
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

// ---------------------------------------------------------------------------
// The gradient bar's pixels

class GradientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxWidgetOf(&owner)->show();
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kWidth, 10 + kHeight), &owner, 5));
    }
    QImage Grab() { return AfxWidgetOf(&bar)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Reads the middle row; the colour bands run from left to right, so one row is enough to check
    // them.
    COLORREF Pixel(const QImage& image, int x) { return RefFromQColor(QColor(image.pixel(x, kHeight / 2))); }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 16;
    // Declared before the bar so that it is destroyed after it: the bar is a child of this window.
    TRecordingWindow owner{300, 100};
    CGradientProgressCtrl bar;
};

TEST_F(GradientTest, HalfWayShowsWholeBandsUpToTheFirstPastTheMiddle)
{
    bar.SetRange(0, 100);
    bar.SetPos(50);
    QImage image = Grab();
    // Pixel takes x as a position in the bar, so the image must have one pixel for each unit of
    // width. A scaled display would give a wider image.
    ASSERT_EQ(image.width(), kWidth);
    // Band k of 255 covers x from k * 200 / 255 on, coloured RGB(k, 0, 255 - k);
    // band 128 (x 100) is the first whose right edge passes 100 pixels.
    int k = 0;
    for (int x = 0; x < kWidth; ++x) {
        // Moves past every band that ends at or before x. k is kept from pixel to pixel because
        // bands only advance. With 255 bands on 200 pixels some are empty, so one step of x can
        // pass two of them.
        while ((k + 1) * kWidth / 255 <= x)
            ++k;
        COLORREF want = k <= 128 ? RGB(k, 0, 255 - k) : bar.GetBkColor();
        ASSERT_EQ(Pixel(image, x), want) << "x " << x;
    }
    // Band 0 spans x 0 to floor(200 / 255) = 0: no pixel.
    EXPECT_EQ(Pixel(image, 0), RGB(1, 0, 254));
    // Band 127 covers x 99 alone, since 127 * 200 / 255 = 99 and 128 * 200 / 255 = 100. Band 128
    // ends at 101, so x 101 is already background.
    EXPECT_EQ(Pixel(image, 99), RGB(127, 0, 128));
    EXPECT_EQ(Pixel(image, 100), RGB(128, 0, 127));
    EXPECT_EQ(Pixel(image, 101), bar.GetBkColor());
}

TEST_F(GradientTest, EqualColoursAndAnEmptyRangeDrawTheirFallbacks)
{
    bar.SetStartColor(RGB(0, 128, 0));
    bar.SetEndColor(RGB(0, 128, 0));
    bar.SetBkColor(RGB(250, 250, 250));
    bar.SetRange(0, 100);
    bar.SetPos(50);
    QImage image = Grab();
    EXPECT_EQ(Pixel(image, 0), RGB(0, 128, 0));
    // With equal colours there are no bands to round up to, so the fill ends exactly at half of
    // 200: x 99 is the last filled pixel and x 100 is background.
    EXPECT_EQ(Pixel(image, 99), RGB(0, 128, 0));
    EXPECT_EQ(Pixel(image, 100), RGB(250, 250, 250));
    EXPECT_EQ(Pixel(image, 199), RGB(250, 250, 250));

    // An empty range has no share to work out, so only the background is drawn, whatever the
    // position.
    bar.SetRange(0, 0);
    bar.SetPos(5);
    image = Grab();
    EXPECT_EQ(Pixel(image, 0), RGB(250, 250, 250));
    EXPECT_EQ(Pixel(image, 199), RGB(250, 250, 250));

    bar.SetRange(10, 20);  // the position goes back to the lower bound
    EXPECT_EQ(bar.GetPos(), 10);
    image = Grab();
    // At its lower bound the bar shows the system's button face, not the background colour set
    // above.
    EXPECT_EQ(Pixel(image, 0), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(GradientTest, StepsAndPositionsAnswerTheValueBefore)
{
    bar.SetRange(0, 10);
    // The answer is the former step, 1 by default. The steps then go from 0 to 3 and from 3 to 6,
    // which is why SetPos(8) answers 6.
    EXPECT_EQ(bar.SetStep(3), 1);
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 3);
    EXPECT_EQ(bar.SetPos(8), 6);
    EXPECT_EQ(bar.GetPos(), 8);
}

TEST(GradientClass, TemplatesMakeTheBarByItsClassName)
{
    TRecordingWindow owner;
    TWndClassCreate create;
    create.parent = owner.GetSafeHwnd();
    create.width = 100;
    create.height = 10;
    create.style = kWndClassChildVisible;
    create.id = 7;
    // Makes the window from its class name alone, without naming the C++ type. The cast below then
    // proves that the object behind the handle is the gradient bar and not a plain window.
    HWND made = ui::CreateWindowOfClass(kGradientProgressClass, create);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CGradientProgressCtrl*>(CWnd::FromHandle(made)), nullptr);
}

}  // namespace

// The tables stand outside the unnamed namespace, while the arrays can stay inside it because its
// names are visible to the rest of this source file.
ZRVN_RESOURCE_TABLE(ZrvnDialogTable, TResDialog, kDialogs)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, kBitmaps)
