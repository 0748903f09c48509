// The layer's controls, each kind made from a dialog template and driven as
// programs and users drive them: by messages and member functions, and by
// clicks, typing, keys and the wheel. Each case reads back the control's
// state and the notifications the dialog's message map received (ids and
// codes, in order); spin buttons also report through WM_NOTIFY and
// WM_VSCROLL, which the map records beside them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "platform/icon.h"
#include "ui/dialog.h"
#include "ui/listctrl.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"
#include "ui/statictext.h"
#include "ui/uiprobe.h"

namespace {

// The controls of the template, and those the tests make by code; the
// dialog's map takes every notification from IDC_FIRST to IDC_LAST.
enum : int {
    // IDC_EDIT shares the value of IDC_FIRST, so the map's ranges begin with a real control. An id
    // for a new control must stay within 100 to 199, or its notifications are not recorded; those
    // of OK and Cancel are left out that way.
    IDC_FIRST = 100,
    IDC_EDIT = IDC_FIRST,
    IDC_MULTILINE = 101,
    IDC_NUMBER = 102,
    IDC_PASSWORD = 103,
    IDC_SORTEDCOMBO = 110,
    IDC_DROPLIST = 111,
    IDC_SORTEDLIST = 120,
    IDC_MULTILIST = 121,
    IDC_EXTENDEDLIST = 122,
    IDC_PUSH = 130,
    IDC_CHECK = 131,
    IDC_THREESTATE = 132,
    IDC_ONE = 133,
    IDC_TWO = 134,
    IDC_THREE = 135,
    IDC_LABEL = 140,
    IDC_PICTURE = 141,
    IDC_PROGRESS = 150,
    IDC_BUDDY = 160,
    IDC_SPIN = 161,
    IDC_WRAPBUDDY = 162,
    IDC_WRAPSPIN = 163,
    IDC_MADEEDIT = 170,
    IDC_MADEAGAIN = 171,
    IDC_MADEBUTTON = 172,
    IDC_MADESPIN = 173,
    IDC_LAST = 199,
};

// clang-format off
const TResDialogItem kItems[] = {
    {IDC_EDIT, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 80, 12},
    {IDC_MULTILINE, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 7, 23, 80, 40},
    {IDC_NUMBER, "EDIT", RESDLG_EDITTEXT | RESDLG_NUMBER, nullptr, 7, 67, 80, 12},
    {IDC_PASSWORD, "EDIT", RESDLG_EDITTEXT | RESDLG_PASSWORD, nullptr, 7, 83, 80, 12},
    {IDC_SORTEDCOMBO, "COMBOBOX", RESDLG_DROPDOWN | RESDLG_SORT, nullptr, 95, 7, 80, 60},
    {IDC_DROPLIST, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 95, 23, 80, 60},
    {IDC_SORTEDLIST, "LISTBOX", RESDLG_LISTBOX | RESDLG_SORT, nullptr, 95, 39, 80, 40},
    {IDC_MULTILIST, "LISTBOX", RESDLG_LISTBOX | RESDLG_MULTIPLESEL, nullptr, 95, 83, 80, 40},
    {IDC_EXTENDEDLIST, "LISTBOX", RESDLG_LISTBOX | RESDLG_EXTENDEDSEL, nullptr, 95, 127, 80, 40},
    {IDC_PUSH, "BUTTON", RESDLG_PUSHBUTTON | RESDLG_NOTIFY, "&Push", 183, 7, 50, 14},
    {IDC_CHECK, "BUTTON", RESDLG_CHECKBOX, "&Check", 183, 23, 60, 10},
    {IDC_THREESTATE, "BUTTON", RESDLG_AUTO3STATE, "&Three", 183, 37, 60, 10},
    {IDC_ONE, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&One", 183, 51, 60, 10},
    {IDC_TWO, "BUTTON", RESDLG_RADIOBUTTON, "T&wo", 183, 63, 60, 10},
    {IDC_THREE, "BUTTON", RESDLG_RADIOBUTTON, "Th&ree", 183, 75, 60, 10},
    {IDC_LABEL, "STATIC", RESDLG_LTEXT, "&Label", 7, 99, 80, 8},
    {IDC_PICTURE, "STATIC", RESDLG_PICTURE, nullptr, 7, 111, 20, 20},
    {IDC_PROGRESS, "msctls_progress32", RESDLG_PROGRESS, nullptr, 7, 135, 80, 10},
    {IDC_BUDDY, "EDIT", RESDLG_EDITTEXT, nullptr, 183, 95, 60, 12},
    {IDC_SPIN, "msctls_updown32",
        RESDLG_SPIN | RESDLG_AUTOBUDDY | RESDLG_BUDDYINT | RESDLG_ARROWKEYS | RESDLG_ALIGNRIGHT,
        nullptr, 245, 95, 10, 12},
    {IDC_WRAPBUDDY, "EDIT", RESDLG_EDITTEXT, nullptr, 183, 111, 50, 12},
    {IDC_WRAPSPIN, "msctls_updown32", RESDLG_SPIN | RESDLG_AUTOBUDDY | RESDLG_BUDDYINT | RESDLG_WRAP,
        nullptr, 233, 111, 10, 12},
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 130, 175, 50, 14},
    {IDCANCEL, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 190, 175, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9301, "Controls", 0, 265, 195, kItems, std::size(kItems)};

// A notification as the dialog's map received it: WM_COMMAND's id and code.
struct TEvent {
    // The defaulted comparison lets a whole vector of events be checked at once, so an extra,
    // missing or misplaced report fails a case just as a wrong code does.
    UINT id;
    UINT code;
    bool operator==(const TEvent&) const = default;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of TEvent. The
// base is set back to decimal because std::hex would otherwise stay on the stream for what is
// printed after it.
void PrintTo(const TEvent& event, std::ostream* out)
{
    *out << "{" << event.id << ", 0x" << std::hex << event.code << std::dec << "}";
}

// A spin button's UDN_DELTAPOS, and a scroll request with its position.
struct TDelta {
    // The position is the one before the step and the delta is the step asked for. A spin at 9
    // whose up arrow is clicked gives {id, 9, 1}, whether or not the step is then carried out.
    UINT id;
    int position;
    int delta;
    bool operator==(const TDelta&) const = default;
};

void PrintTo(const TDelta& delta, std::ostream* out)
{
    *out << "{" << delta.id << ", pos " << delta.position << ", delta " << delta.delta << "}";
}

struct TScroll {
    // The request is an SB_ code from the low word of wParam; the position comes from the high
    // word and is the one after the step.
    int request;
    int position;
    bool operator==(const TScroll&) const = default;
};

void PrintTo(const TScroll& scroll, std::ostream* out)
{
    *out << "{request " << scroll.request << ", pos " << scroll.position << "}";
}

// The dialog under test: its map records what its controls report.
class TControlsDialog : public CDialog {
public:
    TControlsDialog() { InitModalIndirect(&kTemplate); }

    std::vector<TEvent> events;
    // RunCases empties only `events` between preparing and driving. These two vectors keep
    // whatever a preparation brings, so a preparation that steps a spin button would show up in
    // the case's checks.
    std::vector<TDelta> deltas;
    std::vector<TScroll> scrolls;
    // The answer to UDN_DELTAPOS (non-zero refuses the step).
    LRESULT refuse = 0;

protected:
    // A range entry passes its handler the id but not the code, so the code is a template
    // argument. The map matches bare numbers, which the classes share: in Windows LBN_SELCHANGE
    // and CBN_SELCHANGE are both 1, and BN_SETFOCUS and CBN_EDITUPDATE are both 6. One range
    // therefore serves several kinds of control, and the id tells which code was meant.
    template <UINT code> void OnControl(UINT id) { events.push_back({id, code}); }
    // The handlers of named entries get no id, so this one and the three after it write down their
    // own. Each id here must match that of its map entry.
    void OnEditMaxText() { events.push_back({IDC_EDIT, EN_MAXTEXT}); }
    void OnPushDoubleClicked() { events.push_back({IDC_PUSH, BN_DOUBLECLICKED}); }
    void OnListEndOk() { events.push_back({IDC_DROPLIST, CBN_SELENDOK}); }
    void OnListDoubleClicked() { events.push_back({IDC_SORTEDLIST, LBN_DBLCLK}); }

    LRESULT OnNotify(WPARAM, LPARAM lParam)
    {
        // The header is the first member of NMUPDOWN, so its code can be read before it is known
        // which structure came. The cast to the larger one is valid only after the check for
        // UDN_DELTAPOS.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != UDN_DELTAPOS)
            return 0;
        auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
        // The notification names its sender twice, by handle and by id, and both must lead to the
        // same control object.
        EXPECT_EQ(CWnd::FromHandle(header->hwndFrom), GetDlgItem(static_cast<int>(header->idFrom)));
        deltas.push_back({header->idFrom, change->iPos, change->iDelta});
        return refuse;
    }

    LRESULT OnVScroll(WPARAM wParam, LPARAM)
    {
        // HIWORD gives an unsigned value; the cast to 16 signed bits brings back a negative
        // position, so that 0xFFFF is read as -1 and not as 65535.
        scrolls.push_back({static_cast<int>(LOWORD(wParam)), static_cast<std::int16_t>(HIWORD(wParam))});
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// The named entries come first, so that they, not the ranges, take their
// notifications: both kinds of entry are checked.
BEGIN_MESSAGE_MAP(TControlsDialog, CDialog)
ON_EN_MAXTEXT(IDC_EDIT, OnEditMaxText)
ON_BN_DOUBLECLICKED(IDC_PUSH, OnPushDoubleClicked)
ON_CBN_SELENDOK(IDC_DROPLIST, OnListEndOk)
ON_LBN_DBLCLK(IDC_SORTEDLIST, OnListDoubleClicked)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_LAST, OnControl<BN_CLICKED>)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_FIRST, IDC_LAST, OnControl<EN_SETFOCUS>)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FIRST, IDC_LAST, OnControl<EN_KILLFOCUS>)
ON_CONTROL_RANGE(EN_CHANGE, IDC_FIRST, IDC_LAST, OnControl<EN_CHANGE>)
ON_CONTROL_RANGE(EN_UPDATE, IDC_FIRST, IDC_LAST, OnControl<EN_UPDATE>)
ON_CONTROL_RANGE(EN_MAXTEXT, IDC_FIRST, IDC_LAST, OnControl<EN_MAXTEXT>)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FIRST, IDC_LAST, OnControl<CBN_SELCHANGE>)
ON_CONTROL_RANGE(LBN_DBLCLK, IDC_FIRST, IDC_LAST, OnControl<LBN_DBLCLK>)
ON_CONTROL_RANGE(CBN_SETFOCUS, IDC_FIRST, IDC_LAST, OnControl<CBN_SETFOCUS>)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_FIRST, IDC_LAST, OnControl<CBN_KILLFOCUS>)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_FIRST, IDC_LAST, OnControl<CBN_EDITCHANGE>)
ON_CONTROL_RANGE(CBN_EDITUPDATE, IDC_FIRST, IDC_LAST, OnControl<CBN_EDITUPDATE>)
ON_CONTROL_RANGE(CBN_DROPDOWN, IDC_FIRST, IDC_LAST, OnControl<CBN_DROPDOWN>)
ON_CONTROL_RANGE(CBN_CLOSEUP, IDC_FIRST, IDC_LAST, OnControl<CBN_CLOSEUP>)
ON_CONTROL_RANGE(CBN_SELENDOK, IDC_FIRST, IDC_LAST, OnControl<CBN_SELENDOK>)
ON_CONTROL_RANGE(CBN_SELENDCANCEL, IDC_FIRST, IDC_LAST, OnControl<CBN_SELENDCANCEL>)
ON_MESSAGE(WM_NOTIFY, OnNotify)
ON_MESSAGE(WM_VSCROLL, OnVScroll)
END_MESSAGE_MAP()

template <class Control> Control* Item(CDialog& dialog, int id)
{
    // The cast is unchecked, so the caller must name the class the template item makes.
    // TemplateItemsMakeControlsOfTheirClass proves that pairing with dynamic_cast.
    return static_cast<Control*>(dialog.GetDlgItem(id));
}

QWidget* Widget(CDialog& dialog, int id)
{
    return AfxWidgetOf(dialog.GetDlgItem(id));
}

// The point of entry `row` of a list box or of a combo box's dropped list.
QPoint RowPoint(QAbstractItemView* view, int row)
{
    // The rectangle is in the coordinates of the view's viewport, so an event at this point must
    // be sent to the viewport and not to the view. The row has to be scrolled into sight for the
    // point to hit it.
    return view->visualRect(view->model()->index(row, 0)).center();
}

QWidget* ListViewport(CDialog& dialog, int id)
{
    return static_cast<QListWidget*>(Widget(dialog, id))->viewport();
}

void ClickRow(CDialog& dialog, int id, int row, Qt::KeyboardModifiers keys = {})
{
    auto* list = static_cast<QListWidget*>(Widget(dialog, id));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, RowPoint(list, row));
}

QAbstractItemView* DroppedList(CDialog& dialog, int id)
{
    return static_cast<QComboBox*>(Widget(dialog, id))->view();
}

QToolButton* Arrow(CDialog& dialog, int id, Qt::ArrowType arrow)
{
    // The two arrows of a spin button are child tool buttons, told apart by the direction of the
    // arrow they draw. The result is null when no child has that arrow.
    for (QToolButton* button : Widget(dialog, id)->findChildren<QToolButton*>())
        if (button->arrowType() == arrow)
            return button;
    return nullptr;
}

// A double click as the window system delivers it: a click, then a press
// that is a double click, then its release.
void DoubleClick(QWidget* widget, QPoint point)
{
    // The press of the second click is built by hand as a MouseButtonDblClick event, so the widget
    // gets press, release, double-click press and release in that order. The first click is
    // complete in itself, which is why cases expect its own report before the one for the double
    // click.
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QMouseEvent press(
        QEvent::MouseButtonDblClick, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

void Wheel(QWidget* widget, int angle)
{
    // The angle is in eighths of a degree, and one notch of a common wheel is 120. Hence 240
    // stands for two notches in a single event. The event is sent directly to the widget, so its
    // effects are there when this returns.
    QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Lets the events queued by the input so far run, until `done` holds (the
// count is only a guard against a hang).
void ProcessUntil(const std::function<bool()>& done)
{
    // Running out of rounds is not reported here. The caller's comparison of events then fails and
    // shows which of them did not come.
    for (int round = 0; round < 1000 && !done(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void AddStrings(CComboBox* combo, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        combo->AddString(text);
}

void AddStrings(CListBox* list, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        list->AddString(text);
}

std::vector<std::string> Entries(CComboBox* combo)
{
    // The vector gets its full size first, for GetLBText fills a string that must already exist at
    // the index.
    std::vector<std::string> entries(static_cast<std::size_t>(combo->GetCount()));
    for (int i = 0; i < combo->GetCount(); ++i)
        combo->GetLBText(i, entries[static_cast<std::size_t>(i)]);
    return entries;
}

std::vector<std::string> Entries(CListBox* list)
{
    std::vector<std::string> entries(static_cast<std::size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetText(i, entries[static_cast<std::size_t>(i)]);
    return entries;
}

std::vector<int> SelectedItems(CListBox* list)
{
    // There is room for ten selected entries; the call returns how many it filled in, and the
    // vector is cut to that. The list must be of multiple or extended selection: a negative answer
    // would turn into a huge size.
    std::vector<int> items(10, -1);
    items.resize(static_cast<std::size_t>(list->GetSelItems(10, items.data())));
    return items;
}

// Whether an event tells the focus coming or going, by the codes of the
// sending control's class (the codes of the classes overlap).
bool IsFocusReport(CDialog& dialog, const TEvent& event)
{
    // The number alone cannot tell: in Windows 4 is LBN_SETFOCUS for a list box but CBN_KILLFOCUS
    // for a combo box, and 5 is LBN_KILLFOCUS but CBN_EDITCHANGE. Without the look at the class,
    // typing in a combo box could be taken for a focus report and dropped.
    CWnd* control = dialog.GetDlgItem(static_cast<int>(event.id));
    auto either = [&event](UINT set, UINT kill) { return event.code == set || event.code == kill; };
    if (dynamic_cast<CEdit*>(control) != nullptr)
        return either(EN_SETFOCUS, EN_KILLFOCUS);
    if (dynamic_cast<CComboBox*>(control) != nullptr)
        return either(CBN_SETFOCUS, CBN_KILLFOCUS);
    if (dynamic_cast<CListBox*>(control) != nullptr)
        return either(LBN_SETFOCUS, LBN_KILLFOCUS);
    // An id with no control leads to a null pointer, which fails each dynamic_cast, so its event
    // does not count as a focus report and stays in the list.
    return dynamic_cast<CButton*>(control) != nullptr && either(BN_SETFOCUS, BN_KILLFOCUS);
}

// The events but the focus reports, which clicks bring along (the focus has
// a test of its own).
std::vector<TEvent> WithoutFocus(CDialog& dialog, const std::vector<TEvent>& events)
{
    std::vector<TEvent> kept;
    for (const TEvent& event : events)
        if (!IsFocusReport(dialog, event))
            kept.push_back(event);
    return kept;
}

// A case: what prepares the dialog (its reports are not counted), what the
// case does, the notifications that follow, and the state to read back.
struct TCase {
    // `prepare` and `check` may be null and are then skipped, but `drive` is called without a test
    // and must be set. `events` leaves out focus reports, and holds the others in the order they
    // came.
    const char* name;
    std::function<void(TControlsDialog&)> prepare;
    std::function<void(TControlsDialog&)> drive;
    std::vector<TEvent> events;
    std::function<void(TControlsDialog&)> check;
};

const TCase kEditCases[] = {
    {"typing past an edit's limit keeps what fits", [](TControlsDialog& d) { Item<CEdit>(d, IDC_EDIT)->LimitText(2); },
        [](TControlsDialog& d) { QTest::keyClicks(Widget(d, IDC_EDIT), "abc"); },
        {{IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE}, {IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE},
            {IDC_EDIT, EN_MAXTEXT}},
        [](TControlsDialog& d) {
            // With a limit of 2, "a" and "b" each bring an update and a change. The "c" finds no
            // room and brings only EN_MAXTEXT, leaving the text at "ab".
            EXPECT_EQ(d.GetDlgItemText(IDC_EDIT), "ab");
            EXPECT_TRUE(Item<CEdit>(d, IDC_EDIT)->GetModify());
            EXPECT_EQ(Item<CEdit>(d, IDC_EDIT)->GetLimitText(), 2u);
        }},
    {"a replacement is cut to the limit set by message",
        [](TControlsDialog& d) {
            // The text goes in before the limit, and the selection from 1 to 2 covers just the
            // "b", which the first replacement takes out.
            d.SetDlgItemText(IDC_EDIT, "abc");
            d.SendDlgItemMessage(IDC_EDIT, EM_LIMITTEXT, 5);
            Item<CEdit>(d, IDC_EDIT)->SetSel(1, 2);
        },
        [](TControlsDialog& d) {
            // Taking out "b" leaves two characters, so "XYZ" fills the limit of 5 exactly and
            // brings no EN_MAXTEXT. The "Q" after it finds no room: it brings EN_MAXTEXT alone and
            // changes nothing.
            Item<CEdit>(d, IDC_EDIT)->ReplaceSel("XYZ");
            Item<CEdit>(d, IDC_EDIT)->ReplaceSel("Q");
        },
        {{IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE}, {IDC_EDIT, EN_MAXTEXT}},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_EDIT), "aXYZc");
            // GetSel packs the start in the low word and the end in the high word. Equal ends mean
            // a bare caret, here at 4, just behind the inserted "XYZ".
            EXPECT_EQ(Item<CEdit>(d, IDC_EDIT)->GetSel(), static_cast<DWORD>(MAKEWPARAM(4, 4)));
        }},
    {"a program's text is reported, not bounded, and not a modification",
        [](TControlsDialog& d) {
            Item<CEdit>(d, IDC_EDIT)->LimitText(3);
            // The typed letter sets the modified flag. Without it, the later check that the flag
            // is clear would hold even if SetWindowText left the flag alone.
            QTest::keyClicks(Widget(d, IDC_EDIT), "x");
        },
        [](TControlsDialog& d) { d.GetDlgItem(IDC_EDIT)->SetWindowText("longer than three"); },
        {{IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE}},
        [](TControlsDialog& d) {
            CEdit* edit = Item<CEdit>(d, IDC_EDIT);
            EXPECT_EQ(edit->GetWindowText(), "longer than three");
            EXPECT_FALSE(edit->GetModify());
            EXPECT_EQ(edit->GetSel(), 0u) << "the caret at the start";
            // The limit of 3 binds the user, though the program's text of 17 characters went past
            // it. Any letter typed now is refused.
            QTest::keyClick(AfxWidgetOf(edit), Qt::Key_Z);
            EXPECT_EQ(edit->GetWindowText(), "longer than three") << "still over the limit";
        }},
    {"a multi-line edit's text is quiet and has lines", nullptr,
        [](TControlsDialog& d) { d.SetDlgItemText(IDC_MULTILINE, "one\r\ntwo\r\nthree"); }, {},
        [](TControlsDialog& d) {
            CEdit* edit = Item<CEdit>(d, IDC_MULTILINE);
            // Each CR LF comes back as one LF, and character positions count it as one. So "one"
            // starts at 0, "two" at 4 and "three" at 8.
            EXPECT_EQ(edit->GetWindowText(), "one\ntwo\nthree");
            EXPECT_EQ(edit->GetLineCount(), 3);
            EXPECT_EQ(edit->LineIndex(2), 8);
            // The lines are numbered from 0, so 3 is one past the last and gives -1.
            EXPECT_EQ(edit->LineIndex(3), -1);
            EXPECT_EQ(edit->LineFromChar(5), 1);
            // LineLength takes the position of a character, not the number of a line: 8 lies in
            // "three", whose length is 5.
            EXPECT_EQ(edit->LineLength(8), 5);
            EXPECT_EQ(edit->GetLine(1), "two");
            char buffer[8] = "";
            // The count of 3 bounds the copy, so only "thr" of "three" arrives. The string below
            // is built with an explicit length and so does not rely on a terminating zero.
            EXPECT_EQ(edit->GetLine(2, buffer, 3), 3);
            EXPECT_EQ(std::string(buffer, 3), "thr");
            EXPECT_EQ(Item<CEdit>(d, IDC_EDIT)->GetLineCount(), 1);
        }},
    {"a multi-line edit gives back its text as it was set, no-break spaces and line separators kept", nullptr,
        [](TControlsDialog& d) {
            // The literal is split because a hex escape runs on over every hex digit after it:
            // "\xa0" followed directly by "d" would be read as one longer escape. The same goes
            // for the "e" after the line separator.
            d.SetDlgItemText(IDC_MULTILINE, "c\xc2\xa0"
                                            "d\xe2\x80\xa8"
                                            "e\r\nf\xc2\xa0");
        },
        {},
        [](TControlsDialog& d) {
            CEdit* edit = Item<CEdit>(d, IDC_MULTILINE);
            EXPECT_EQ(edit->GetWindowText(), "c\xc2\xa0"
                                             "d\xe2\x80\xa8"
                                             "e\nf\xc2\xa0");
            EXPECT_EQ(edit->GetLineCount(), 2) << "a line separator is a character of its line";
            EXPECT_EQ(edit->GetLine(1), "f\xc2\xa0");
        }},
    {"Enter breaks a multi-line edit's line", nullptr,
        [](TControlsDialog& d) {
            // Four keys are sent in all, with Enter as the third, and each brings one update and
            // one change: eight notifications. Enter must not reach the dialog, where it could
            // press the default button.
            QTest::keyClicks(Widget(d, IDC_MULTILINE), "ab");
            QTest::keyClick(Widget(d, IDC_MULTILINE), Qt::Key_Return);
            QTest::keyClicks(Widget(d, IDC_MULTILINE), "c");
        },
        {{IDC_MULTILINE, EN_UPDATE}, {IDC_MULTILINE, EN_CHANGE}, {IDC_MULTILINE, EN_UPDATE}, {IDC_MULTILINE, EN_CHANGE},
            {IDC_MULTILINE, EN_UPDATE}, {IDC_MULTILINE, EN_CHANGE}, {IDC_MULTILINE, EN_UPDATE},
            {IDC_MULTILINE, EN_CHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_MULTILINE), "ab\nc");
            EXPECT_EQ(Item<CEdit>(d, IDC_MULTILINE)->LineFromChar(), 1);
            EXPECT_TRUE(d.IsWindowVisible()) << "Enter stayed in the edit";
        }},
    {"a number edit takes digits only", nullptr,
        [](TControlsDialog& d) { QTest::keyClicks(Widget(d, IDC_NUMBER), "1a2"); },
        {{IDC_NUMBER, EN_UPDATE}, {IDC_NUMBER, EN_CHANGE}, {IDC_NUMBER, EN_UPDATE}, {IDC_NUMBER, EN_CHANGE}},
        [](TControlsDialog& d) {
            // The "a" brings no notification at all, so only the two digits are reported.
            EXPECT_EQ(d.GetDlgItemText(IDC_NUMBER), "12");
            EXPECT_NE(Item<CEdit>(d, IDC_NUMBER)->GetStyle() & ES_NUMBER, 0u);
        }},
    {"the selection by message runs from anchor to caret",
        [](TControlsDialog& d) { d.SetDlgItemText(IDC_EDIT, "hello"); },
        [](TControlsDialog& d) { d.SendDlgItemMessage(IDC_EDIT, EM_SETSEL, 4, 1); }, {},
        [](TControlsDialog& d) {
            // The message set the anchor at 4 and the caret at 1, but reading gives the smaller
            // position first: 1 and 4, both through the pointers and packed into the result.
            DWORD start = 0;
            DWORD end = 0;
            LRESULT both = d.SendDlgItemMessage(
                IDC_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 1u);
            EXPECT_EQ(end, 4u);
            EXPECT_EQ(both, static_cast<LRESULT>(MAKEWPARAM(1, 4)));
            CEdit* edit = Item<CEdit>(d, IDC_EDIT);
            // A start of -1 drops the selection and leaves the caret where it was. That it ends at
            // 1 and not at 4 shows which end of the selection was the caret.
            edit->SetSel(-1, 0);
            int first = 0;
            int last = 0;
            edit->GetSel(first, last);
            EXPECT_EQ(first, 1) << "the selection dropped at the caret";
            EXPECT_EQ(last, 1);
            // An end of -1 means the end of the text, so this selects all five characters of
            // "hello".
            edit->SetSel(0, -1);
            EXPECT_EQ(edit->GetSel(), static_cast<DWORD>(MAKEWPARAM(0, 5)));
        }},
    {"undo takes the typing back", [](TControlsDialog& d) { QTest::keyClicks(Widget(d, IDC_EDIT), "ab"); },
        [](TControlsDialog& d) { EXPECT_TRUE(Item<CEdit>(d, IDC_EDIT)->Undo()); },
        {{IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE}},
        [](TControlsDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_EDIT), ""); }},
    {"cut and paste go through the clipboard within the limit",
        [](TControlsDialog& d) {
            d.SetDlgItemText(IDC_EDIT, "abcdef");
            Item<CEdit>(d, IDC_EDIT)->SetSel(0, 3);
        },
        [](TControlsDialog& d) {
            // The cut leaves "def" and puts "abc" on the clipboard. The limit of 4 then leaves
            // room for one character, so pasting at the end adds only "a". EN_MAXTEXT comes before
            // the update and change of the part that fits.
            CEdit* edit = Item<CEdit>(d, IDC_EDIT);
            edit->Cut();
            edit->LimitText(4);
            edit->SetSel(3, 3);
            edit->Paste();
        },
        {{IDC_EDIT, EN_UPDATE}, {IDC_EDIT, EN_CHANGE}, {IDC_EDIT, EN_MAXTEXT}, {IDC_EDIT, EN_UPDATE},
            {IDC_EDIT, EN_CHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "abc");
            EXPECT_EQ(d.GetDlgItemText(IDC_EDIT), "defa");
        }},
    {"a read-only edit refuses typing", [](TControlsDialog& d) { Item<CEdit>(d, IDC_EDIT)->SetReadOnly(TRUE); },
        [](TControlsDialog& d) { QTest::keyClicks(Widget(d, IDC_EDIT), "ab"); }, {},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_EDIT), "");
            EXPECT_NE(Item<CEdit>(d, IDC_EDIT)->GetStyle() & ES_READONLY, 0u);
        }},
};

const TCase kComboCases[] = {
    {"a sorted combo box puts what it adds in the order of names, selecting nothing", nullptr,
        [](TControlsDialog& d) {
            // The entries are added out of order and in both cases. Sorting disregards case first
            // and puts the capital ahead where names are otherwise equal, which gives A, a, B, b,
            // Beta.
            AddStrings(Item<CComboBox>(d, IDC_SORTEDCOMBO), {"b", "B", "a", "Beta", "A"});
        },
        {},
        [](TControlsDialog& d) {
            CComboBox* combo = Item<CComboBox>(d, IDC_SORTEDCOMBO);
            EXPECT_EQ(Entries(combo), (std::vector<std::string>{"A", "a", "B", "b", "Beta"}));
            EXPECT_EQ(combo->GetCurSel(), CB_ERR);
            EXPECT_EQ(combo->GetWindowText(), "");
            // With "zz" in front there are six entries and "B" is at 3, where it gets the value
            // 77. Deleting entry 0 leaves 5, the number returned, and moves "B" to 2 with its
            // value. "Beta" is then at 4 with its four letters.
            EXPECT_EQ(combo->InsertString(0, "zz"), 0) << "inserting does not sort";
            EXPECT_EQ(combo->InsertString(9, "zz"), CB_ERR);
            EXPECT_EQ(combo->SetItemData(3, 77), CB_OKAY);
            EXPECT_EQ(combo->GetItemData(3), 77u);
            // The value comes back unsigned, so it is cast to int before it can be compared with
            // CB_ERR, which is negative.
            EXPECT_EQ(static_cast<int>(combo->GetItemData(9)), CB_ERR);
            EXPECT_EQ(combo->DeleteString(0), 5);
            EXPECT_EQ(combo->GetItemData(2), 77u) << "the data moves with its entry";
            EXPECT_EQ(combo->GetLBTextLen(4), 4);
            EXPECT_EQ(combo->DeleteString(7), CB_ERR);
        }},
    {"a drop-list finds from the entry after the start and wraps",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_DROPLIST), {"Alpha", "beta", "Bravo", "Gamma"});
        },
        [](TControlsDialog& d) { EXPECT_EQ(Item<CComboBox>(d, IDC_DROPLIST)->SelectString(-1, "gam"), 3); }, {},
        [](TControlsDialog& d) {
            CComboBox* combo = Item<CComboBox>(d, IDC_DROPLIST);
            // The search matches the beginning of an entry without regard to case and starts
            // behind the index given, so -1 takes in entry 0. From 1 the next match is "Bravo" at
            // 2; from 2 it passes "Gamma" and "Alpha" and gets back to "beta" at 1.
            EXPECT_EQ(combo->FindString(-1, "b"), 1);
            EXPECT_EQ(combo->FindString(1, "B"), 2);
            EXPECT_EQ(combo->FindString(2, "b"), 1) << "wraps to the first entry";
            EXPECT_EQ(combo->FindString(3, "alpha"), 0);
            EXPECT_EQ(combo->FindStringExact(-1, "BETA"), 1);
            // The exact search disregards case too but wants the whole entry, so "bet" does not
            // find "beta".
            EXPECT_EQ(combo->FindStringExact(-1, "bet"), CB_ERR);
            EXPECT_EQ(combo->FindString(-1, "z"), CB_ERR);
            EXPECT_EQ(combo->GetCurSel(), 3);
            EXPECT_EQ(combo->GetWindowText(), "Gamma");
            EXPECT_EQ(combo->SelectString(-1, "q"), CB_ERR);
            EXPECT_EQ(combo->GetCurSel(), 3) << "a failed search leaves the selection";
            // An index out of range is answered with CB_ERR and also clears the selection, unlike
            // the failed search above it. The empty text on the next line shows this.
            EXPECT_EQ(combo->SetCurSel(7), CB_ERR);
            EXPECT_EQ(combo->GetWindowText(), "");
        }},
    {"an arrow key in a closed drop-list chooses the next entry",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_DROPLIST), {"one", "two", "three"});
            // The first entry is chosen beforehand, so the Down key moves the selection from 0 to
            // 1.
            Item<CComboBox>(d, IDC_DROPLIST)->SetCurSel(0);
        },
        [](TControlsDialog& d) { QTest::keyClick(Widget(d, IDC_DROPLIST), Qt::Key_Down); },
        {{IDC_DROPLIST, CBN_SELCHANGE}},
        [](TControlsDialog& d) { EXPECT_EQ(Item<CComboBox>(d, IDC_DROPLIST)->GetCurSel(), 1); }},
    {"a click in the dropped list chooses, ends well and closes it",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_DROPLIST), {"one", "two", "three"});
        },
        [](TControlsDialog& d) {
            Item<CComboBox>(d, IDC_DROPLIST)->ShowDropDown();
            EXPECT_TRUE(Item<CComboBox>(d, IDC_DROPLIST)->GetDroppedState());
            QAbstractItemView* list = DroppedList(d, IDC_DROPLIST);
            // The click goes to the viewport of the dropped list, where RowPoint's coordinates
            // apply. Row 2 is "three", and its selection is reported before the list ends and
            // closes.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, 2));
        },
        {{IDC_DROPLIST, CBN_DROPDOWN}, {IDC_DROPLIST, CBN_SELCHANGE}, {IDC_DROPLIST, CBN_SELENDOK},
            {IDC_DROPLIST, CBN_CLOSEUP}},
        [](TControlsDialog& d) {
            // RunCases has compared the events by now. Another pass through the queue lets a late
            // duplicate come in, and the count of four would then no longer hold.
            QCoreApplication::processEvents();
            EXPECT_EQ(WithoutFocus(d, d.events).size(), 4u) << "nothing more once the input is processed";
            EXPECT_EQ(Item<CComboBox>(d, IDC_DROPLIST)->GetCurSel(), 2);
            EXPECT_FALSE(Item<CComboBox>(d, IDC_DROPLIST)->GetDroppedState());
        }},
    {"Esc closes the dropped list without a choice",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_DROPLIST), {"one", "two"});
        },
        [](TControlsDialog& d) {
            Item<CComboBox>(d, IDC_DROPLIST)->ShowDropDown();
            QTest::keyClick(DroppedList(d, IDC_DROPLIST), Qt::Key_Escape);
            // After Esc the reports may come through the event queue, so the case waits for the
            // three it expects. Focus reports are left out of the count, or they could end the
            // wait too soon.
            ProcessUntil([&d] { return WithoutFocus(d, d.events).size() >= 3; });
        },
        {{IDC_DROPLIST, CBN_DROPDOWN}, {IDC_DROPLIST, CBN_SELENDCANCEL}, {IDC_DROPLIST, CBN_CLOSEUP}},
        [](TControlsDialog& d) { EXPECT_EQ(Item<CComboBox>(d, IDC_DROPLIST)->GetCurSel(), CB_ERR); }},
    {"a program closing the list ends it without a choice at once",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_SORTEDCOMBO), {"one", "two"});
        },
        [](TControlsDialog& d) {
            Item<CComboBox>(d, IDC_SORTEDCOMBO)->ShowDropDown(TRUE);
            // Nothing is waited for after this call, so the cancel and the closing must both be
            // reported before ShowDropDown returns.
            Item<CComboBox>(d, IDC_SORTEDCOMBO)->ShowDropDown(FALSE);
        },
        {{IDC_SORTEDCOMBO, CBN_DROPDOWN}, {IDC_SORTEDCOMBO, CBN_SELENDCANCEL}, {IDC_SORTEDCOMBO, CBN_CLOSEUP}},
        [](TControlsDialog& d) { EXPECT_FALSE(Item<CComboBox>(d, IDC_SORTEDCOMBO)->GetDroppedState()); }},
    {"typing in a combo box's edit is reported, a program's text is not",
        [](TControlsDialog& d) {
            AddStrings(Item<CComboBox>(d, IDC_SORTEDCOMBO), {"abc", "abd"});
        },
        [](TControlsDialog& d) {
            // The keys go to the line edit inside the combo box. Two letters bring two pairs of
            // update and change; the text and the selection set by the program afterwards add
            // nothing to them.
            QTest::keyClicks(static_cast<QComboBox*>(Widget(d, IDC_SORTEDCOMBO))->lineEdit(), "ab");
            d.SetDlgItemText(IDC_SORTEDCOMBO, "xyz");
            Item<CComboBox>(d, IDC_SORTEDCOMBO)->SetCurSel(1);
        },
        {{IDC_SORTEDCOMBO, CBN_EDITUPDATE}, {IDC_SORTEDCOMBO, CBN_EDITCHANGE}, {IDC_SORTEDCOMBO, CBN_EDITUPDATE},
            {IDC_SORTEDCOMBO, CBN_EDITCHANGE}},
        [](TControlsDialog& d) {
            CComboBox* combo = Item<CComboBox>(d, IDC_SORTEDCOMBO);
            EXPECT_EQ(combo->GetWindowText(), "abd") << "the chosen entry shows in the edit";
            EXPECT_TRUE(combo->SetEditSel(1, 2));
            EXPECT_EQ(combo->GetEditSel(), static_cast<DWORD>(MAKEWPARAM(1, 2)));
            combo->SetCurSel(-1);
            EXPECT_EQ(combo->GetWindowText(), "") << "no entry, an empty edit";
        }},
    {"a combo box's edit takes no more than its limit",
        [](TControlsDialog& d) { Item<CComboBox>(d, IDC_SORTEDCOMBO)->LimitText(2); },
        [](TControlsDialog& d) {
            // With a limit of 2 the third letter is refused without any report, where an edit
            // control would send EN_MAXTEXT.
            QTest::keyClicks(static_cast<QComboBox*>(Widget(d, IDC_SORTEDCOMBO))->lineEdit(), "abc");
        },
        {{IDC_SORTEDCOMBO, CBN_EDITUPDATE}, {IDC_SORTEDCOMBO, CBN_EDITCHANGE}, {IDC_SORTEDCOMBO, CBN_EDITUPDATE},
            {IDC_SORTEDCOMBO, CBN_EDITCHANGE}},
        [](TControlsDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_SORTEDCOMBO), "ab"); }},
};

const TCase kListCases[] = {
    {"a sorted list box: SetCurSel is quiet, a click and a double click are reported",
        [](TControlsDialog& d) {
            AddStrings(Item<CListBox>(d, IDC_SORTEDLIST), {"pear", "Apple", "fig"});
        },
        [](TControlsDialog& d) {
            // Sorted, the entries are "Apple", "fig", "pear". Choosing "fig" from the program
            // reports nothing, and the click on "pear" brings the one LBN_SELCHANGE. The click
            // that opens the double click lands on the entry already selected, so only LBN_DBLCLK
            // follows.
            Item<CListBox>(d, IDC_SORTEDLIST)->SetCurSel(1);
            ClickRow(d, IDC_SORTEDLIST, 2);
            DoubleClick(
                ListViewport(d, IDC_SORTEDLIST), RowPoint(static_cast<QListWidget*>(Widget(d, IDC_SORTEDLIST)), 2));
        },
        {{IDC_SORTEDLIST, LBN_SELCHANGE}, {IDC_SORTEDLIST, LBN_DBLCLK}},
        [](TControlsDialog& d) {
            CListBox* list = Item<CListBox>(d, IDC_SORTEDLIST);
            EXPECT_EQ(Entries(list), (std::vector<std::string>{"Apple", "fig", "pear"}));
            EXPECT_EQ(list->GetCurSel(), 2);
            // SetSel and GetSelCount are for lists that allow several selections; a list with a
            // single selection answers both with LB_ERR.
            EXPECT_EQ(list->SetSel(0), LB_ERR) << "one selection only";
            EXPECT_EQ(list->GetSelCount(), LB_ERR);
            EXPECT_EQ(list->SelectString(-1, "F"), 1);
            EXPECT_EQ(list->GetCurSel(), 1);
            // DeleteString returns the number of entries left, here 2. The entry removed was the
            // selected one, and its neighbour does not take the selection over.
            EXPECT_EQ(list->DeleteString(1), 2);
            EXPECT_EQ(list->GetCurSel(), LB_ERR) << "the selected entry went";
        }},
    {"SetSel and SelItemRange select several entries",
        [](TControlsDialog& d) {
            AddStrings(Item<CListBox>(d, IDC_MULTILIST), {"a", "b", "c", "d", "e"});
        },
        [](TControlsDialog& d) {
            CListBox* list = Item<CListBox>(d, IDC_MULTILIST);
            // SetSel without a second argument selects. Entries 0 and 2 are chosen one by one,
            // then 3 and 4 as a range, and 3 is taken out again, which leaves 0, 2 and 4.
            EXPECT_EQ(list->SetSel(0), LB_OKAY);
            list->SetSel(2);
            list->SelItemRange(TRUE, 3, 4);
            list->SetSel(3, FALSE);
        },
        {},
        [](TControlsDialog& d) {
            CListBox* list = Item<CListBox>(d, IDC_MULTILIST);
            EXPECT_EQ(list->GetSelCount(), 3);
            EXPECT_EQ(SelectedItems(list), (std::vector<int>{0, 2, 4}));
            EXPECT_GT(list->GetSel(2), 0);
            EXPECT_EQ(list->GetSel(3), 0);
            EXPECT_EQ(list->GetSel(9), LB_ERR);
            EXPECT_EQ(list->SetCurSel(1), LB_ERR) << "several selections";
            EXPECT_EQ(list->SetSel(9), LB_ERR);
            // The index -1 addresses all entries at once, so this single call empties the
            // selection, while 9 above is simply out of range.
            list->SetSel(-1, FALSE);
            EXPECT_EQ(list->GetSelCount(), 0);
        }},
    {"a click toggles one entry of a multiple-selection list",
        [](TControlsDialog& d) {
            AddStrings(Item<CListBox>(d, IDC_MULTILIST), {"a", "b", "c", "d"});
            // Entry 1 starts out selected, so the first click clears it and the second selects
            // entry 3. Both directions of the toggle are thus covered, each with its own
            // LBN_SELCHANGE.
            Item<CListBox>(d, IDC_MULTILIST)->SetSel(1);
        },
        [](TControlsDialog& d) {
            ClickRow(d, IDC_MULTILIST, 1);
            ClickRow(d, IDC_MULTILIST, 3);
        },
        {{IDC_MULTILIST, LBN_SELCHANGE}, {IDC_MULTILIST, LBN_SELCHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(SelectedItems(Item<CListBox>(d, IDC_MULTILIST)), std::vector<int>{3});
            EXPECT_EQ(Item<CListBox>(d, IDC_MULTILIST)->GetCaretIndex(), 3);
        }},
    {"Shift extends an extended selection",
        [](TControlsDialog& d) {
            AddStrings(Item<CListBox>(d, IDC_EXTENDEDLIST), {"a", "b", "c", "d"});
        },
        [](TControlsDialog& d) {
            ClickRow(d, IDC_EXTENDEDLIST, 0);
            // The plain click on row 0 sets the anchor, and the click with Shift selects from
            // there to row 2. It adds two entries but is reported once.
            ClickRow(d, IDC_EXTENDEDLIST, 2, Qt::ShiftModifier);
        },
        {{IDC_EXTENDEDLIST, LBN_SELCHANGE}, {IDC_EXTENDEDLIST, LBN_SELCHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(SelectedItems(Item<CListBox>(d, IDC_EXTENDEDLIST)), (std::vector<int>{0, 1, 2}));
        }},
    {"the top entry and an entry's rectangle",
        [](TControlsDialog& d) {
            // Thirty entries are more than the control can show, so that entry 10 can be scrolled
            // to the top.
            for (int i = 0; i < 30; ++i)
                Item<CListBox>(d, IDC_MULTILIST)->AddString(("entry " + std::to_string(100 + i)).c_str());
        },
        [](TControlsDialog& d) { EXPECT_EQ(Item<CListBox>(d, IDC_MULTILIST)->SetTopIndex(10), LB_OKAY); }, {},
        [](TControlsDialog& d) {
            CListBox* list = Item<CListBox>(d, IDC_MULTILIST);
            EXPECT_EQ(list->GetTopIndex(), 10);
            CRect top;
            CRect next;
            EXPECT_EQ(list->GetItemRect(10, &top), LB_OKAY);
            EXPECT_EQ(list->GetItemRect(11, &next), LB_OKAY);
            // An entry's rectangle is measured from the top of the visible area, so the top entry
            // begins at 0, and the next one starts where it ends.
            EXPECT_EQ(top.top, 0);
            EXPECT_EQ(next.top, top.bottom);
            // Valid indexes run from 0 to 29, so 30 is the first that is refused.
            EXPECT_EQ(list->SetTopIndex(30), LB_ERR);
        }},
};

const TCase kButtonCases[] = {
    {"a click checks a check box; BM_SETCHECK is quiet", nullptr,
        [](TControlsDialog& d) {
            // The point is five pixels from the left edge, on the box itself. The middle of the
            // widget could lie beyond the short caption, where a click need not count.
            QTest::mouseClick(Widget(d, IDC_CHECK), Qt::LeftButton, {}, QPoint(5, Widget(d, IDC_CHECK)->height() / 2));
        },
        {{IDC_CHECK, BN_CLICKED}},
        [](TControlsDialog& d) {
            EXPECT_EQ(Item<CButton>(d, IDC_CHECK)->GetCheck(), static_cast<int>(BST_CHECKED));
            d.SendDlgItemMessage(IDC_CHECK, BM_SETCHECK, BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), BST_UNCHECKED);
            // One event in all, after both the click and the message, shows that BM_SETCHECK added
            // none.
            EXPECT_EQ(WithoutFocus(d, d.events).size(), 1u);
        }},
    {"a three-state box cycles checked, indeterminate, cleared", nullptr,
        [](TControlsDialog& d) {
            // The three clicks bring the box back to cleared, which alone would not show the
            // order. The check therefore clicks twice more, outside the compared events, and reads
            // checked and then indeterminate.
            for (int i = 0; i < 3; ++i)
                Item<CButton>(d, IDC_THREESTATE)->Click();
        },
        {{IDC_THREESTATE, BN_CLICKED}, {IDC_THREESTATE, BN_CLICKED}, {IDC_THREESTATE, BN_CLICKED}},
        [](TControlsDialog& d) {
            CButton* box = Item<CButton>(d, IDC_THREESTATE);
            EXPECT_EQ(box->GetCheck(), static_cast<int>(BST_UNCHECKED));
            box->Click();
            EXPECT_EQ(box->GetCheck(), static_cast<int>(BST_CHECKED));
            box->Click();
            EXPECT_EQ(box->GetCheck(), static_cast<int>(BST_INDETERMINATE));
        }},
    {"an automatic radio button clears its whole group",
        [](TControlsDialog& d) {
            // Two buttons of one group are set at once, a state that clicks would not give. The
            // click on the third must clear both, not just one button that was checked before.
            d.CheckDlgButton(IDC_ONE, BST_CHECKED);
            d.CheckDlgButton(IDC_TWO, BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_ONE), BST_CHECKED) << "BM_SETCHECK sets one button";
        },
        [](TControlsDialog& d) {
            QTest::mouseClick(Widget(d, IDC_THREE), Qt::LeftButton, {}, QPoint(5, Widget(d, IDC_THREE)->height() / 2));
        },
        {{IDC_THREE, BN_CLICKED}},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_ONE), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_TWO), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_THREE), BST_CHECKED);
        }},
    {"BM_CLICK clicks; the state shows a button held down", nullptr,
        [](TControlsDialog& d) { d.SendDlgItemMessage(IDC_CHECK, BM_CLICK); }, {{IDC_CHECK, BN_CLICKED}},
        [](TControlsDialog& d) {
            CButton* box = Item<CButton>(d, IDC_CHECK);
            EXPECT_EQ(box->GetState(), BST_CHECKED);
            // SetState shows the button as held down without clicking it: BST_PUSHED joins the
            // state, and the check mark stays as it was.
            box->SetState(TRUE);
            EXPECT_EQ(box->GetState(), BST_CHECKED | BST_PUSHED);
        }},
    {"a double click on a button with BS_NOTIFY is one click and a double click", nullptr,
        [](TControlsDialog& d) { DoubleClick(Widget(d, IDC_PUSH), Widget(d, IDC_PUSH)->rect().center()); },
        {{IDC_PUSH, BN_CLICKED}, {IDC_PUSH, BN_DOUBLECLICKED}},
        [](TControlsDialog& d) { EXPECT_EQ(Item<CButton>(d, IDC_PUSH)->GetState() & BST_PUSHED, 0u); }},
    {"a button's type changes within its family only", nullptr,
        [](TControlsDialog& d) { Item<CButton>(d, IDC_PUSH)->SetButtonStyle(BS_DEFPUSHBUTTON); }, {},
        [](TControlsDialog& d) {
            CButton* push = Item<CButton>(d, IDC_PUSH);
            EXPECT_EQ(push->GetButtonStyle(), BS_DEFPUSHBUTTON);
            // A push button can become a default push button but not a check box. The call is
            // ignored, and the type set before it remains.
            push->SetButtonStyle(BS_AUTOCHECKBOX);
            EXPECT_EQ(push->GetButtonStyle(), BS_DEFPUSHBUTTON);
            EXPECT_NE(push->GetStyle() & BS_NOTIFY, 0u) << "the other bits stay";
        }},
};

const TCase kProgressCases[] = {
    {"a progress bar's step wraps at the top and its position stays in range",
        [](TControlsDialog& d) {
            CProgressCtrl* bar = Item<CProgressCtrl>(d, IDC_PROGRESS);
            bar->SetRange32(0, 100);
            bar->SetStep(10);
            // SetPos returns the position before the call, which is 0 for a new bar. From 95 a
            // step of 10 would reach 105, past the top of 100, so the bar goes on at 5; StepIt
            // likewise returns the old 95.
            EXPECT_EQ(bar->SetPos(95), 0);
        },
        [](TControlsDialog& d) { EXPECT_EQ(Item<CProgressCtrl>(d, IDC_PROGRESS)->StepIt(), 95); }, {},
        [](TControlsDialog& d) {
            CProgressCtrl* bar = Item<CProgressCtrl>(d, IDC_PROGRESS);
            EXPECT_EQ(bar->GetPos(), 5);
            bar->SetPos(90);
            bar->StepIt();
            EXPECT_EQ(bar->GetPos(), 100) << "the top itself is no wrap";
            // The first call returns the old 100 and holds 150 at the top. Setting or offsetting a
            // position does not wrap as a step does: an offset of -300 stops at 0.
            EXPECT_EQ(bar->SetPos(150), 100);
            EXPECT_EQ(bar->GetPos(), 100);
            EXPECT_EQ(bar->OffsetPos(-300), 100);
            EXPECT_EQ(bar->GetPos(), 0);
            bar->SetRange(10, 20);
            EXPECT_EQ(bar->GetPos(), 10) << "brought into the new range";
            int lower = 0;
            int upper = 0;
            bar->GetRange(lower, upper);
            EXPECT_EQ(lower, 10);
            EXPECT_EQ(upper, 20);
            // The message packs the new limits, 0 in the low word and 50 in the high word, and
            // returns the old ones packed alike. In the next message FALSE asks for the upper
            // limit.
            EXPECT_EQ(d.SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE, 0, static_cast<LPARAM>(MAKEWPARAM(0, 50))),
                static_cast<LRESULT>(MAKEWPARAM(10, 20)));
            EXPECT_EQ(d.SendDlgItemMessage(IDC_PROGRESS, PBM_GETRANGE, FALSE, 0), 50);
            // SetStep returns the step before, 10. From 10 a step of -20 gives -10, ten below the
            // bottom, so the position becomes ten below the top: 40.
            EXPECT_EQ(bar->SetStep(-20), 10);
            bar->SetPos(10);
            bar->StepIt();
            EXPECT_EQ(bar->GetPos(), 40) << "a step below the bottom wraps from the top";
        }},
};

const TCase kSpinCases[] = {
    {"the spin's buddy follows its arrows",
        [](TControlsDialog& d) {
            CSpinButtonCtrl* spin = Item<CSpinButtonCtrl>(d, IDC_SPIN);
            // The spin button has no buddy named in the template. The automatic choice is the item
            // just before it, so the order of the two in kItems matters.
            EXPECT_EQ(spin->GetBuddy(), d.GetDlgItem(IDC_BUDDY)) << "the control before it";
            spin->SetRange32(0, 10);
            spin->SetPos32(9);
        },
        [](TControlsDialog& d) {
            // The first click goes from 9 to 10 and changes the buddy's text. The second asks for
            // one more and is held at 10, so it still sends its UDN_DELTAPOS and its scroll
            // messages but brings no further EN_UPDATE or EN_CHANGE.
            QTest::mouseClick(Arrow(d, IDC_SPIN, Qt::UpArrow), Qt::LeftButton);
            QTest::mouseClick(Arrow(d, IDC_SPIN, Qt::UpArrow), Qt::LeftButton);
        },
        {{IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_BUDDY), "10");
            EXPECT_EQ(d.deltas, (std::vector<TDelta>{{IDC_SPIN, 9, 1}, {IDC_SPIN, 10, 1}}));
            // Each click brings two scroll messages, SB_THUMBPOSITION with the new position and
            // then SB_ENDSCROLL with the same one.
            EXPECT_EQ(d.scrolls, (std::vector<TScroll>{{SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 10},
                                     {SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 10}}))
                << "the top holds without UDS_WRAP";
            EXPECT_EQ(Item<CSpinButtonCtrl>(d, IDC_SPIN)->GetPos(), 10);
        }},
    {"Down in the buddy steps down, the wheel steps up",
        [](TControlsDialog& d) {
            Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetRange32(0, 10);
            Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetPos32(5);
        },
        [](TControlsDialog& d) {
            // Down takes 5 to 4, one notch over the spin button takes it back to 5, and two
            // notches over the buddy take it to 7. The two notches arrive as a single step of 2,
            // so there are three deltas and three pairs of notifications.
            QTest::keyClick(Widget(d, IDC_BUDDY), Qt::Key_Down);
            Wheel(Widget(d, IDC_SPIN), 120);
            Wheel(Widget(d, IDC_BUDDY), 240);
        },
        {{IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE}, {IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE},
            {IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE}},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.deltas, (std::vector<TDelta>{{IDC_SPIN, 5, -1}, {IDC_SPIN, 4, 1}, {IDC_SPIN, 5, 2}}));
            EXPECT_EQ(d.GetDlgItemText(IDC_BUDDY), "7");
        }},
    {"the parent's answer refuses a step",
        [](TControlsDialog& d) {
            Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetRange32(0, 10);
            Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetPos32(3);
            // The refusal is set while preparing, so the very first step meets it. The question is
            // still asked and recorded, but position, text and scroll messages stay as if no key
            // had come.
            d.refuse = 1;
        },
        [](TControlsDialog& d) { QTest::keyClick(Widget(d, IDC_BUDDY), Qt::Key_Up); }, {},
        [](TControlsDialog& d) {
            EXPECT_EQ(d.deltas, (std::vector<TDelta>{{IDC_SPIN, 3, 1}}));
            EXPECT_TRUE(d.scrolls.empty());
            EXPECT_EQ(Item<CSpinButtonCtrl>(d, IDC_SPIN)->GetPos32(), 3);
        }},
    {"the spin starts from 100 down to 0, so up lowers the number",
        [](TControlsDialog& d) { Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetPos32(50); },
        [](TControlsDialog& d) { QTest::mouseClick(Arrow(d, IDC_SPIN, Qt::UpArrow), Qt::LeftButton); },
        {{IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE}},
        [](TControlsDialog& d) {
            int lower = 0;
            int upper = 0;
            Item<CSpinButtonCtrl>(d, IDC_SPIN)->GetRange(lower, upper);
            // No range was set, so this is the one a new spin button has, with the lower limit
            // above the upper. Up always moves towards the upper limit, here 0, which makes its
            // step -1 and takes 50 to 49.
            EXPECT_EQ(lower, 100);
            EXPECT_EQ(upper, 0);
            EXPECT_EQ(d.deltas, (std::vector<TDelta>{{IDC_SPIN, 50, -1}}));
            EXPECT_EQ(d.GetDlgItemText(IDC_BUDDY), "49");
        }},
    {"UDS_WRAP goes on from the other end",
        [](TControlsDialog& d) {
            Item<CSpinButtonCtrl>(d, IDC_WRAPSPIN)->SetRange32(0, 3);
            Item<CSpinButtonCtrl>(d, IDC_WRAPSPIN)->SetPos32(3);
        },
        [](TControlsDialog& d) {
            // Up from 3 goes past the top to 0, and Down from 0 goes past the bottom to 3.
            QTest::mouseClick(Arrow(d, IDC_WRAPSPIN, Qt::UpArrow), Qt::LeftButton);
            QTest::mouseClick(Arrow(d, IDC_WRAPSPIN, Qt::DownArrow), Qt::LeftButton);
        },
        {{IDC_WRAPBUDDY, EN_UPDATE}, {IDC_WRAPBUDDY, EN_CHANGE}, {IDC_WRAPBUDDY, EN_UPDATE},
            {IDC_WRAPBUDDY, EN_CHANGE}},
        [](TControlsDialog& d) {
            // The notification tells the plain step of 1 or -1 and not the wrapped distance, which
            // would be -3 and 3.
            EXPECT_EQ(d.deltas, (std::vector<TDelta>{{IDC_WRAPSPIN, 3, 1}, {IDC_WRAPSPIN, 0, -1}}));
            EXPECT_EQ(d.GetDlgItemText(IDC_WRAPBUDDY), "3");
            EXPECT_EQ(d.scrolls.front(), (TScroll{SB_THUMBPOSITION, 0}));
        }},
    {"the position is read back from the buddy's text",
        [](TControlsDialog& d) { Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetRange32(0, 5000); },
        [](TControlsDialog& d) { Item<CSpinButtonCtrl>(d, IDC_SPIN)->SetPos32(1500); },
        {{IDC_BUDDY, EN_UPDATE}, {IDC_BUDDY, EN_CHANGE}},
        [](TControlsDialog& d) {
            CSpinButtonCtrl* spin = Item<CSpinButtonCtrl>(d, IDC_SPIN);
            // From a thousand on the buddy's text has separators, and the reading below must
            // accept them.
            EXPECT_EQ(d.GetDlgItemText(IDC_BUDDY), "1,500");
            d.SetDlgItemText(IDC_BUDDY, "2,345");
            BOOL error = TRUE;
            EXPECT_EQ(spin->GetPos32(&error), 2345);
            EXPECT_FALSE(error);
            EXPECT_EQ(spin->GetPos(), 2345) << "no error in the high word";
            d.SetDlgItemText(IDC_BUDDY, "lots");
            // Text that is no number sets the error flag, and the position falls back on the last
            // good one, 2345. GetPos, which has no flag to fill, tells the error in its high word.
            EXPECT_EQ(spin->GetPos32(&error), 2345);
            EXPECT_TRUE(error);
            EXPECT_NE(spin->GetPos() >> 16, 0);
            // SetBase returns the old base and rewrites the buddy at once: 2345 is 0x929, shown
            // with four digits. A base of 7 is not supported and gives 0.
            EXPECT_EQ(spin->SetBase(16), 10);
            EXPECT_EQ(d.GetDlgItemText(IDC_BUDDY), "0x0929");
            EXPECT_EQ(spin->SetBase(7), 0);
        }},
};

// Makes the dialog and waits until it is the active window, so that the
// focus it then gets is reported before a case begins.
bool ShowActive(TControlsDialog& dialog)
{
    // False means that the dialog could not be made or did not become active in time. Focus
    // reports depend on the window being active, so callers assert on the result.
    if (!dialog.CreateIndirect(&kTemplate))
        return false;
    AfxWidgetOf(&dialog)->activateWindow();
    return QTest::qWaitForWindowActive(AfxWidgetOf(&dialog));
}

void RunCases(const TCase* cases, std::size_t count)
{
    // Each case gets a dialog of its own, so nothing carries over from the one before. The events
    // are cleared after preparing and compared before the check, so a check may drive the controls
    // further without disturbing the comparison. A dialog that fails to show ends the whole run,
    // for the assertion leaves the function.
    for (std::size_t i = 0; i < count; ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TControlsDialog dialog;
        ASSERT_TRUE(ShowActive(dialog));
        if (c.prepare)
            c.prepare(dialog);
        dialog.events.clear();
        c.drive(dialog);
        EXPECT_EQ(WithoutFocus(dialog, dialog.events), c.events);
        if (c.check)
            c.check(dialog);
    }
}

TEST(Controls, Edits)
{
    RunCases(kEditCases, std::size(kEditCases));
}

TEST(Controls, ComboBoxes)
{
    RunCases(kComboCases, std::size(kComboCases));
}

TEST(Controls, ListBoxes)
{
    RunCases(kListCases, std::size(kListCases));
}

TEST(Controls, Buttons)
{
    RunCases(kButtonCases, std::size(kButtonCases));
}

TEST(Controls, ProgressBars)
{
    RunCases(kProgressCases, std::size(kProgressCases));
}

TEST(Controls, SpinButtons)
{
    RunCases(kSpinCases, std::size(kSpinCases));
}

// The object of each control is one of its class, with the style its
// template item asks for.
TEST(Controls, TemplateItemsMakeControlsOfTheirClass)
{
    struct TMade {
        int id;
        std::function<bool(CWnd*)> isOfClass;
        DWORD style;  // bits that must be set
    };
    const TMade made[] = {
        {IDC_EDIT, [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MULTILINE, [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }, ES_MULTILINE | ES_WANTRETURN},
        {IDC_PASSWORD, [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }, ES_PASSWORD},
        {IDC_SORTEDCOMBO, [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; }, CBS_DROPDOWN | CBS_SORT},
        {IDC_DROPLIST, [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; }, CBS_DROPDOWNLIST},
        {IDC_SORTEDLIST, [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; }, LBS_NOTIFY | LBS_SORT},
        {IDC_EXTENDEDLIST, [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; }, LBS_EXTENDEDSEL},
        {IDC_PUSH, [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }, BS_NOTIFY},
        {IDC_ONE, [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }, BS_AUTORADIOBUTTON | WS_GROUP},
        {IDC_LABEL, [](CWnd* w) { return dynamic_cast<CStatic*>(w) != nullptr; }, SS_LEFTNOWORDWRAP},
        {IDC_PROGRESS, [](CWnd* w) { return dynamic_cast<CProgressCtrl*>(w) != nullptr; }, WS_VISIBLE},
        {IDC_SPIN, [](CWnd* w) { return dynamic_cast<CSpinButtonCtrl*>(w) != nullptr; },
            UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT},
    };
    TControlsDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate)) << dialog.GetCreateError();
    for (const TMade& m : made) {
        SCOPED_TRACE(m.id);
        CWnd* control = dialog.GetDlgItem(m.id);
        // A missing control gives a null pointer, which fails each of these dynamic casts, so the
        // test stops here before the cast below uses it.
        ASSERT_TRUE(m.isOfClass(control));
        auto* typed = static_cast<TControlWnd*>(control);
        // Only the bits named in the table must be set; others the control has besides them do not
        // fail the test.
        EXPECT_EQ(typed->GetStyle() & m.style, m.style);
        EXPECT_EQ(typed->GetDlgCtrlID(), m.id);
    }
    EXPECT_EQ(Item<CButton>(dialog, IDC_TWO)->GetStyle() & WS_GROUP, 0u) << "the group goes on";
    // The spin button sits at its buddy's right edge, and the buddy gave up
    // the room.
    QRect buddy = Widget(dialog, IDC_BUDDY)->geometry();
    QRect spin = Widget(dialog, IDC_SPIN)->geometry();
    // QRect's right() is the last column inside the rectangle, so the next widget begins one
    // further on.
    EXPECT_EQ(spin.left(), buddy.right() + 1);
    EXPECT_EQ(spin.top(), buddy.top());
    EXPECT_EQ(spin.height(), buddy.height());
}

TEST(Controls, APictureKeepsTheHandleItWasGiven)
{
    TControlsDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    const std::uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    HICON first = platform::CreateIcon(2, 2, pixels);
    HICON second = platform::CreateIcon(2, 2, pixels);
    CStatic* picture = Item<CStatic>(dialog, IDC_PICTURE);
    // SetIcon returns the handle it replaces, null for the first one. The second call must give
    // back the very handle passed in before, so that the caller can destroy it.
    EXPECT_EQ(picture->SetIcon(first), nullptr);
    EXPECT_EQ(picture->GetIcon(), first);
    EXPECT_EQ(picture->SetIcon(second), first);
    platform::DestroyIcon(first);
    EXPECT_EQ(picture->GetIcon(), second) << "the control keeps its own pixels";
    EXPECT_EQ(picture->GetBitmap(), nullptr);
    platform::DestroyIcon(second);
    // The ampersand marks the shortcut key and is not drawn as such, but reading the text gives it
    // back as the template has it.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_LABEL), "&Label");
}

// A report list and a label that shows a picture, for the tests of both.
const TResDialogItem kListItems[] = {
    {100, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 7, 120, 60},
    {101, "STATIC", RESDLG_LTEXT, nullptr, 7, 70, 60, 30},
};
const TResDialog kListTemplate = {9302, "List", 0, 140, 110, kListItems, std::size(kListItems)};

TEST(Controls, AListViewOfATemplateIsAListControlInReportMode)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kListTemplate)) << dialog.GetCreateError();
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(100));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_EQ(list->GetDlgCtrlID(), 100);
    EXPECT_EQ(list->GetParent(), &dialog);
    CRect place;
    // The window rectangle is in screen coordinates and is brought into those of the dialog before
    // it is looked at.
    list->GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    EXPECT_FALSE(place.IsRectEmpty()) << "the dialog placed it";
    EXPECT_EQ(list->InsertColumn(0, "Name", LVCFMT_LEFT, 50), 0);
    EXPECT_EQ(list->InsertItem(0, "row"), 0);
    EXPECT_EQ(list->GetItemText(0, 0), "row");
}

TEST(Controls, APictureIsCentredUnderTheCentreImageStyle)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kListTemplate)) << dialog.GetCreateError();
    CStatic* picture = Item<CStatic>(dialog, 101);
    auto* label = qobject_cast<QLabel*>(Widget(dialog, 101));
    ASSERT_NE(label, nullptr);
    const std::uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    HICON icon = platform::CreateIcon(2, 2, pixels);
    picture->SetIcon(icon);
    EXPECT_FALSE(label->alignment() & Qt::AlignHCenter) << "a plain label keeps its place";
    // ModifyStyle is true only when a bit really changes, so removing nothing and adding nothing
    // gives false.
    EXPECT_FALSE(picture->ModifyStyle(0, 0)) << "nothing changed";
    EXPECT_TRUE(picture->ModifyStyle(0, SS_CENTERIMAGE));
    EXPECT_TRUE(picture->GetStyle() & SS_CENTERIMAGE);
    EXPECT_EQ(picture->GetStyle() & SS_TYPEMASK, SS_LEFTNOWORDWRAP) << "the other bits stay";
    // The icon is set again after the style has changed, and the label's alignment is looked at
    // only then; the first SetIcon ran under the old style.
    picture->SetIcon(icon);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(label->pixmap().isNull());
    platform::DestroyIcon(icon);
}

// A path label shows what fits of a path, giving up its head first, and
// keeps the whole path as its text.
TEST(Controls, APathLabelKeepsTheLastNameOfAPathTooLongForIt)
{
    // All widths are measured with the application's font rather than written down as pixels, so
    // the cases keep their meaning whatever font the machine has.
    const QFontMetrics metrics(QApplication::font());
    const QString path = "/home/somebody/projects/a-rather-long-folder-name/src/gadget.cpp";
    const int whole = metrics.horizontalAdvance(path);
    const int name = metrics.horizontalAdvance("/gadget.cpp");
    struct Case {
        const char* what;
        int width;
        bool whole;     // the path shown as it is
        bool lastName;  // "…/gadget.cpp" at its end
    };
    const Case cases[] = {
        {"room to spare", whole + 40, true, true},
        {"just room", whole, true, true},
        {"one pixel short", whole - 1, false, true},
        {"half", whole / 2, false, true},
        {"the name and a little", name + metrics.horizontalAdvance("/h…"), false, true},
        {"less than the name", name / 2, false, false},
    };
    for (const Case& c : cases) {
        // Whatever the case, the result must not be wider than the room given. An unshortened path
        // has no ellipsis, so the remaining checks apply only to the cut ones.
        const QString shown = AfxPathShown(metrics, path, c.width);
        SCOPED_TRACE(std::string(c.what) + ": " + shown.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_EQ(shown == path, c.whole);
        if (c.whole)
            continue;
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << "the cut is marked";
        if (c.lastName) {
            EXPECT_TRUE(shown.endsWith(QString(QChar(0x2026)) + "/gadget.cpp"));
            // What stands before the ellipsis must be the beginning of the path, and it may be
            // empty when there is room for little more than the name.
            EXPECT_TRUE(path.startsWith(shown.left(shown.indexOf(QChar(0x2026))))) << "the head is the path's own";
        } else {
            EXPECT_TRUE(shown.startsWith(QChar(0x2026)));
            // In a label too narrow for the name, the ellipsis comes first and the tail of the
            // name follows. Leaving out the first character removes the ellipsis for the
            // comparison.
            EXPECT_TRUE(path.endsWith(shown.mid(1))) << "the end of the name";
        }
    }
    // A path with no folder has nothing but its name to shorten, so in 20 pixels the ellipsis
    // stands at the front.
    EXPECT_EQ(AfxPathShown(metrics, "gadget-without-folder.cpp", 20).front(), QChar(0x2026));

    static const TResDialogItem items[] = {
        {120, "STATIC", RESDLG_LTEXT | RESDLG_PATHELLIPSIS, "<file>", 7, 7, 60, 9},
    };
    static const TResDialog dialogTemplate = {9303, "Path", 0, 80, 30, items, std::size(items)};
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate)) << dialog.GetCreateError();
    CStatic* label = Item<CStatic>(dialog, 120);
    ASSERT_NE(label, nullptr);
    // SS_NOPREFIX comes with the path style, because a path may hold an ampersand, as "R&D" does
    // below, that must be shown and not taken for a shortcut mark.
    EXPECT_EQ(label->GetStyle() & (SS_PATHELLIPSIS | SS_NOPREFIX), SS_PATHELLIPSIS | SS_NOPREFIX);
    const std::string full = "/home/somebody/R&D/a-rather-long-folder-name/src/gadget.cpp";
    label->SetWindowText(full.c_str());
    EXPECT_EQ(label->GetWindowText(), full) << "the text stays whole";
    // The widget also implements the probe's interface, through which the test reads what is
    // drawn. GetWindowText cannot show that, for it returns the whole path.
    auto* drawn = dynamic_cast<IProbeItems*>(Widget(dialog, 120));
    ASSERT_NE(drawn, nullptr);
    const std::vector<TProbeItem> shown = drawn->ProbeItems();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].text, full);
    EXPECT_TRUE(shown[0].text.ends_with("\u2026/gadget.cpp")) << shown[0].text;
    EXPECT_LE(shown[0].rect.width, Widget(dialog, 120)->width());
}

// Controls made by code report to the window given as their parent, by the
// id given, at the rectangle given, hidden without WS_VISIBLE.
TEST(Controls, ControlsMadeByCodeReportToTheirParent)
{
    TControlsDialog dialog;
    ASSERT_TRUE(ShowActive(dialog));
    dialog.events.clear();
    CEdit edit;
    // The rectangle gives edges, not a size: from 5 to 105 and from 150 to 170 makes a widget 100
    // wide and 20 high.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 150, 105, 170), &dialog, IDC_MADEEDIT));
    // The second call fails on the object, which already has its window, although the id is a new
    // one.
    EXPECT_FALSE(edit.Create(WS_CHILD, CRect(), &dialog, IDC_MADEAGAIN)) << "made once";
    EXPECT_EQ(edit.GetDlgCtrlID(), IDC_MADEEDIT);
    EXPECT_EQ(edit.GetParent(), &dialog);
    EXPECT_EQ(AfxWidgetOf(&edit)->geometry(), QRect(5, 150, 100, 20));
    EXPECT_TRUE(edit.IsWindowVisible());
    QTest::keyClicks(AfxWidgetOf(&edit), "a");
    EXPECT_EQ(WithoutFocus(dialog, dialog.events),
        (std::vector<TEvent>{{IDC_MADEEDIT, EN_UPDATE}, {IDC_MADEEDIT, EN_CHANGE}}));

    CButton hidden;
    ASSERT_TRUE(hidden.Create(
        "&Hidden", WS_CHILD | BS_AUTOCHECKBOX | WS_DISABLED, CRect(0, 0, 50, 10), &dialog, IDC_MADEBUTTON));
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowEnabled());

    CSpinButtonCtrl alone;
    ASSERT_TRUE(alone.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 20), &dialog, IDC_MADESPIN));
    EXPECT_EQ(alone.GetBuddy(), nullptr);
    // The position 7 lies within the range a new spin button has, so it is kept as it is. With no
    // buddy to read it from, both getters still return it but tell an error, GetPos by a 1 in the
    // high word.
    alone.SetPos32(7);
    EXPECT_EQ(alone.GetPos(), 7 | (1 << 16)) << "without a buddy showing it, UDM_GETPOS tells an error";
    BOOL error = FALSE;
    EXPECT_EQ(alone.GetPos32(&error), 7);
    EXPECT_TRUE(error);
    // SetBuddy returns the buddy before, and there was none.
    EXPECT_EQ(alone.SetBuddy(&edit), nullptr);
    EXPECT_EQ(alone.GetBuddy(), &edit);
}

// The focus coming and going, for each class that reports it.
TEST(Controls, TheFocusIsReported)
{
    TControlsDialog dialog;
    ASSERT_TRUE(ShowActive(dialog));
    // The focus is put on a known control before the events are cleared. The first report of the
    // test is then the loss of focus by that control, not one left from showing the dialog.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_NUMBER));
    dialog.events.clear();
    // Each move reports the loss on the old control before the gain on the new one. The check box
    // stands between the list box and the push button, so the list's loss is followed directly by
    // the push button's gain; the push button comes last and reports no loss.
    for (int id : {IDC_EDIT, IDC_SORTEDCOMBO, IDC_SORTEDLIST, IDC_CHECK, IDC_PUSH})
        dialog.GotoDlgCtrl(dialog.GetDlgItem(id));
    EXPECT_EQ(
        dialog.events, (std::vector<TEvent>{{IDC_NUMBER, EN_KILLFOCUS}, {IDC_EDIT, EN_SETFOCUS},
                           {IDC_EDIT, EN_KILLFOCUS}, {IDC_SORTEDCOMBO, CBN_SETFOCUS}, {IDC_SORTEDCOMBO, CBN_KILLFOCUS},
                           {IDC_SORTEDLIST, LBN_SETFOCUS}, {IDC_SORTEDLIST, LBN_KILLFOCUS}, {IDC_PUSH, BN_SETFOCUS}}))
        << "a check box without BS_NOTIFY tells nothing";
}

}  // namespace
