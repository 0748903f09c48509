// When the controls tell their dialog what the user changed: once the change
// is made. Each row makes a dialog with one control of every kind, moves one
// control by a real click or key, and lets the dialog's handler read that
// control through the layer the moment each notification comes, as the
// programs' handlers do (GetCurSel, GetCaretIndex, GetSelItems, GetItemState,
// GetWindowText, GetCheck, GetPos). A row holds when the action gave exactly
// the notifications it should and every read saw the state the action left.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "treectrl/nodectrlapi.h"
#include "treectrl/treewindow.h"
#include "ui/dialog.h"
#include "ui/listctrl.h"
#include "ui/qt/ctrlwidget.h"
#include "ui/qt/listctrlqt.h"
#include "ui/qt/wndqt.h"

namespace {

// The message map takes control reports for the whole span IDC_FIRST to IDC_LAST, so a new control
// needs an id from 100 to 199 for its reports to be noted. IDOK lies outside the span, and a click
// on OK leaves no note.
enum : int {
    IDC_FIRST = 100,
    IDC_LIST = IDC_FIRST,
    IDC_EXTENDED = 101,
    IDC_DROPLIST = 102,
    IDC_DROPDOWN = 103,
    IDC_REPORT = 104,
    IDC_TREE = 105,
    IDC_EDIT = 106,
    IDC_CHECK = 107,
    IDC_ONE = 108,
    IDC_TWO = 109,
    IDC_BUDDY = 110,
    IDC_SPIN = 111,
    IDC_LAST = 199,
};

// clang-format off
const TResDialogItem kItems[] = {
    {IDC_LIST, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 7, 70, 60},
    {IDC_EXTENDED, "LISTBOX", RESDLG_LISTBOX | RESDLG_EXTENDEDSEL, nullptr, 84, 7, 70, 60},
    {IDC_DROPLIST, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 161, 7, 70, 80},
    {IDC_DROPDOWN, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 161, 27, 70, 80},
    {IDC_REPORT, "SysListView32", RESDLG_LISTVIEW, nullptr, 7, 75, 110, 70},
    {IDC_TREE, "ZorvaneTreeCtrl32", 0, nullptr, 124, 75, 110, 70},
    {IDC_EDIT, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 152, 70, 12},
    {IDC_CHECK, "BUTTON", RESDLG_CHECKBOX, "&Check", 84, 152, 60, 10},
    {IDC_ONE, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&One", 151, 152, 40, 10},
    {IDC_TWO, "BUTTON", RESDLG_RADIOBUTTON, "T&wo", 151, 164, 40, 10},
    {IDC_BUDDY, "EDIT", RESDLG_EDITTEXT | RESDLG_GROUP, nullptr, 7, 170, 50, 12},
    {IDC_SPIN, "msctls_updown32", RESDLG_SPIN | RESDLG_AUTOBUDDY | RESDLG_BUDDYINT | RESDLG_ARROWKEYS,
        nullptr, 57, 170, 10, 12},
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 190, 180, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9311, "Order", 0, 245, 200, kItems, std::size(kItems)};

// The rows expect positions in this array: "gamma" is 2, "delta" is 3. The order is not
// alphabetical, so a list that sorted its entries would fail them, and the initials differ so that
// a typed G can mean one entry.
const char* const kEntries[] = {"alpha", "beta", "gamma", "delta"};

// The dialog under test: its handlers note each notification with what the
// row's reader sees of the control at that moment.
class TOrderDialog : public CDialog {
public:
    // One notification as it came. `seen` is text made at that moment, so later changes to the
    // control cannot alter what a note says.
    struct TNote {
        UINT id;
        UINT code;
        std::string seen;
    };

    // May be empty: notes are then kept with an empty `seen`. The table test sets it after Fill,
    // the modal test swaps in a reader that runs a second dialog.
    std::function<std::string(TOrderDialog&)> read;
    std::vector<TNote> notes;

    // Gives null when the control is missing or of another class. The readers and Fill use the
    // result unchecked, so id and class must agree with kItems.
    template <class Control> Control* Item(int id) { return dynamic_cast<Control*>(GetDlgItem(id)); }
    HWND Tree() { return GetDlgItem(IDC_TREE)->m_hWnd; }

protected:
    // A range handler is handed just the control's id, so the code is a template argument and each
    // map entry names its own instance.
    template <UINT code> void OnControl(UINT id) { Note(id, code); }
    LRESULT OnNotify(WPARAM, LPARAM lParam)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGED)
            Note(header->idFrom, header->code);
        return 0;
    }
    // The handler reads nothing from the message's parameters; with a single tree in the template,
    // the id can be fixed here.
    LRESULT OnTreeClick(WPARAM, LPARAM)
    {
        Note(IDC_TREE, NDN_SINGLECLICK);
        return 0;
    }
    // WM_VSCROLL stands in as the code, since a scroll message has no notification code. Other
    // scroll codes, such as SB_ENDSCROLL, are passed over, so that one step of the spin button
    // counts once.
    LRESULT OnVScroll(WPARAM wParam, LPARAM)
    {
        if (LOWORD(wParam) == SB_THUMBPOSITION)
            Note(IDC_SPIN, WM_VSCROLL);
        return 0;
    }

private:
    // The reader runs while the argument is being built, before the note is appended. A report
    // that arrives during the reader therefore lands in `notes` ahead of the one that started it.
    void Note(UINT id, UINT code) { notes.push_back({id, code, read ? read(*this) : std::string()}); }

    DECLARE_MESSAGE_MAP()
};

// LBN_SELCHANGE and CBN_SELCHANGE share their code, as CBN_EDITCHANGE and
// BN_DOUBLECLICKED do: the rows tell them apart by the control's id.
BEGIN_MESSAGE_MAP(TOrderDialog, CDialog)
ON_CONTROL_RANGE(LBN_SELCHANGE, IDC_FIRST, IDC_LAST, OnControl<LBN_SELCHANGE>)
ON_CONTROL_RANGE(EN_CHANGE, IDC_FIRST, IDC_LAST, OnControl<EN_CHANGE>)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_FIRST, IDC_LAST, OnControl<CBN_EDITCHANGE>)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_LAST, OnControl<BN_CLICKED>)
ON_MESSAGE(WM_NOTIFY, OnNotify)
ON_MESSAGE(NDN_SINGLECLICK, OnTreeClick)
ON_MESSAGE(WM_VSCROLL, OnVScroll)
END_MESSAGE_MAP()

QWidget* Widget(TOrderDialog& d, int id)
{
    // The rows act on this Qt widget with mouse and key events; calls on the layer's control would
    // change it without the user's path being run.
    return AfxWidgetOf(d.GetDlgItem(id));
}

// --- what a handler reads ---

std::string ListBoxSeen(TOrderDialog& d)
{
    // Selection and caret are read apart because they can differ: after the selected entry is
    // deleted this gives "sel -1 caret 1".
    CListBox* list = d.Item<CListBox>(IDC_LIST);
    return "sel " + std::to_string(list->GetCurSel()) + " caret " + std::to_string(list->GetCaretIndex());
}

std::string ExtendedSeen(TOrderDialog& d)
{
    CListBox* list = d.Item<CListBox>(IDC_EXTENDED);
    // Room for 8 is more than the four entries need. GetSelItems returns how many it wrote, and
    // the resize cuts the unused -1 values away; entries 0 and 3 selected with the caret on 3 read
    // "sel 0 3 caret 3".
    std::vector<int> items(8, -1);
    items.resize(static_cast<std::size_t>(list->GetSelItems(8, items.data())));
    std::string seen = "sel";
    for (int item : items)
        seen += " " + std::to_string(item);
    return seen + " caret " + std::to_string(list->GetCaretIndex());
}

// The returned reader holds its own copy of `id`, so it can live in the static table. Reading
// index and text together catches a report sent between the two changes, which would show as "sel
// 1 text alpha" instead of "sel 1 text beta".
std::function<std::string(TOrderDialog&)> ComboSeen(int id)
{
    return [id](TOrderDialog& d) {
        CComboBox* combo = d.Item<CComboBox>(id);
        return "sel " + std::to_string(combo->GetCurSel()) + " text " + combo->GetWindowText();
    };
}

std::string ComboTextSeen(TOrderDialog& d)
{
    return d.GetDlgItemText(IDC_DROPDOWN);
}

// A search from -1 starts at the first row and gives -1 if none has the flag. With the count
// beside it the selection is pinned down: "selected 2 of 1" means row 2 and no other.
std::string ReportSeen(TOrderDialog& d)
{
    CListCtrl* list = d.Item<CListCtrl>(IDC_REPORT);
    return "selected " + std::to_string(list->GetNextItem(-1, LVNI_SELECTED)) + " of " +
           std::to_string(list->GetSelectedCount()) + " focused " + std::to_string(list->GetNextItem(-1, LVNI_FOCUSED));
}

std::string TreeSeen(TOrderDialog& d)
{
    return "focus " + std::to_string(NDC_GetFocusItem(d.Tree())) + " selected " +
           std::to_string(NDC_GetFirstSelectedItem(d.Tree())) + " of " +
           std::to_string(NDC_GetSelectionCount(d.Tree()));
}

std::string EditSeen(TOrderDialog& d)
{
    return d.GetDlgItemText(IDC_EDIT);
}

std::string CheckSeen(TOrderDialog& d)
{
    return "check " + std::to_string(d.Item<CButton>(IDC_CHECK)->GetCheck());
}

// Both buttons are read, so a report sent before the old button was cleared would show as "one 1
// two 1".
std::string RadioSeen(TOrderDialog& d)
{
    return "one " + std::to_string(d.Item<CButton>(IDC_ONE)->GetCheck()) + " two " +
           std::to_string(d.Item<CButton>(IDC_TWO)->GetCheck());
}

std::string SpinSeen(TOrderDialog& d)
{
    return "pos " + std::to_string(d.Item<CSpinButtonCtrl>(IDC_SPIN)->GetPos32());
}

// --- what the user does ---

QPoint EntryPoint(QAbstractItemView* view, int row)
{
    // The point is in the viewport's coordinates and is only good for an entry that is scrolled
    // into view.
    return view->visualRect(view->model()->index(row, 0)).center();
}

void ClickEntry(QAbstractItemView* view, int row)
{
    // Item views take their mouse events on the viewport, the widget EntryPoint's coordinates
    // belong to.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, EntryPoint(view, row));
}

// The cast is unchecked, so this is for the list boxes only; the report list's row gets its view
// from AfxTreeWidgetOf.
QAbstractItemView* ListView(TOrderDialog& d, int id)
{
    return static_cast<QAbstractItemView*>(Widget(d, id));
}

// Drops the combo box's list with a click on its arrow, moves to the entry
// and clicks it. The move matters: the toolkit takes no release in the list
// until the mouse has gone from where the list was dropped.
void ChooseInDroppedList(TOrderDialog& d, int id, int row)
{
    auto* combo = static_cast<QComboBox*>(Widget(d, id));
    // Five pixels from the right edge is on the arrow. In the combo box with an edit, a click
    // further left would land in the text and drop nothing.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, combo->height() / 2));
    QAbstractItemView* list = combo->view();
    // A failed ASSERT leaves this helper only. The row then goes on without a choice and fails on
    // its count as well.
    ASSERT_TRUE(list->isVisible()) << "the click dropped the list";
    QTest::mouseMove(list->viewport(), EntryPoint(list, row));
    ClickEntry(list, row);
}

// Gives the control the focus, as a click or Tab would, and presses `key`.
void PressKey(TOrderDialog& d, int id, Qt::Key key)
{
    QWidget* widget = Widget(d, id);
    widget->setFocus(Qt::TabFocusReason);
    // Qt gives a widget the keyboard focus only in the active window, which is why the table test
    // waits for activation before it acts.
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, key);
}

int TreeRowHeight(TOrderDialog& d)
{
    return NDC_GetItemNodeHeight(d.Tree());
}

// Mouse events for the tree go to this inner widget, and the click row measures its y from the top
// of it.
QWidget* TreeViewport(TOrderDialog& d)
{
    return TTreeCtrl::From(d.Tree())->Viewport();
}

// Qt's check boxes and radio buttons take a click on the mark and label only, and the widget may
// be wider than those. A point near the left edge hits where the centre could miss.
QPoint ButtonPoint(QWidget* button)
{
    return QPoint(5, button->height() / 2);
}

// --- the dialog each row starts from ---

void Fill(TOrderDialog& d)
{
    // Entries go in before any selection is set further down, since a selection needs an entry to
    // fall on.
    for (int id : {IDC_LIST, IDC_EXTENDED})
        for (const char* entry : kEntries)
            d.Item<CListBox>(id)->AddString(entry);
    for (int id : {IDC_DROPLIST, IDC_DROPDOWN})
        for (const char* entry : kEntries)
            d.Item<CComboBox>(id)->AddString(entry);
    CListCtrl* report = d.Item<CListCtrl>(IDC_REPORT);
    report->InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    for (int row = 0; row < 4; ++row)
        report->InsertItem(row, kEntries[row]);
    HWND tree = d.Tree();
    NDC_SetDragStartTimeout(tree, 0x7FFFFFFF);  // no drag begins by time
    // One definition serves all four nodes: the loop rewrites its text before each add, and it is
    // freed after the last.
    TreeNodeDefTag* def = NDC_NodeDefAlloc(tree, 1);
    for (const char* entry : kEntries) {
        NDC_NodeDefSetText(tree, def, 0, static_cast<int>(std::strlen(entry)), entry, 0);
        NDT_AddChildren(tree, nullptr, 1, def);
    }
    NDC_NodeDefFree(tree, def);
    // The start position 4 lies inside 0 to 10 with room on both sides, so one step up gives 5 and
    // is not stopped by a limit.
    d.Item<CSpinButtonCtrl>(IDC_SPIN)->SetRange32(0, 10);
    d.Item<CSpinButtonCtrl>(IDC_SPIN)->SetPos32(4);
    d.CheckRadioButton(IDC_ONE, IDC_TWO, IDC_ONE);
    // The first entry of each list is the one selected before.
    d.Item<CListBox>(IDC_LIST)->SetCurSel(0);
    // This list takes multiple selection, so its entry is selected with SetSel and the caret is
    // placed by a call of its own. The Shift+click row extends from entry 0 to "sel 0 1 2", and
    // the Down row moves from 0 to 1.
    d.Item<CListBox>(IDC_EXTENDED)->SetSel(0);
    d.Item<CListBox>(IDC_EXTENDED)->SetCaretIndex(0);
    d.Item<CComboBox>(IDC_DROPLIST)->SetCurSel(0);
    d.Item<CComboBox>(IDC_DROPDOWN)->SetCurSel(0);
    // The first pair of flags is the new state, the second the mask of bits to change. Row 0 must
    // hold both, because the report rows count one report for the row that loses them and one for
    // the row that gains them.
    report->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Focus and selection are separate in the tree, and TreeSeen reads both, so both are put on
    // node 0.
    NDC_SetFocusItem(tree, 0);
    NDC_SelectItem(tree, 0, 1);
}

struct TRow {
    const char* name;
    // The control whose reports are counted, which need not be the one acted on: the radio
    // button's Down is pressed in IDC_ONE and reported by IDC_TWO, and the spin button's Up is
    // pressed in IDC_BUDDY.
    UINT id;
    UINT code;  // the notification counted
    std::function<std::string(TOrderDialog&)> read;
    // Runs on a shown, filled dialog with no notes yet. A failed ASSERT inside ends the action,
    // not the test.
    std::function<void(TOrderDialog&)> act;
    std::size_t count;  // how many the action gives
    std::string after;  // what every read sees
};

// Each row gets a dialog of its own, so rows do not build on one another and their order is free.
// The expected texts all start from Fill's state, with entry 0 selected.
const TRow kRows[] = {
    {"list box, click", IDC_LIST, LBN_SELCHANGE, ListBoxSeen,
        [](TOrderDialog& d) { ClickEntry(ListView(d, IDC_LIST), 2); }, 1, "sel 2 caret 2"},
    {"list box, Down", IDC_LIST, LBN_SELCHANGE, ListBoxSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_LIST, Qt::Key_Down); }, 1, "sel 1 caret 1"},
    {"list box, Up from the second", IDC_LIST, LBN_SELCHANGE, ListBoxSeen,
        [](TOrderDialog& d) {
            // A selection set by the program must send no report: the notes were cleared before
            // the action, so one from here would make the count 2.
            d.Item<CListBox>(IDC_LIST)->SetCurSel(1);
            PressKey(d, IDC_LIST, Qt::Key_Up);
        },
        1, "sel 0 caret 0"},
    {"list box, a typed initial", IDC_LIST, LBN_SELCHANGE, ListBoxSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_LIST, Qt::Key_G); }, 1, "sel 2 caret 2"},
    // Deleting the selected entry leaves the caret on the one after it, with
    // nothing selected: a click there moves no caret, only the selection.
    {"list box, click on the caret's entry", IDC_LIST, LBN_SELCHANGE, ListBoxSeen,
        [](TOrderDialog& d) {
            d.Item<CListBox>(IDC_LIST)->SetCurSel(1);
            // "gamma" moves up to index 1, so the click below lands on a real entry there.
            d.Item<CListBox>(IDC_LIST)->DeleteString(1);
            // Checks the starting point the row depends on. If it does not hold, the click is
            // skipped and the row fails with no report.
            ASSERT_EQ(ListBoxSeen(d), "sel -1 caret 1");
            ClickEntry(ListView(d, IDC_LIST), 1);
        },
        1, "sel 1 caret 1"},
    {"extended list box, click", IDC_EXTENDED, LBN_SELCHANGE, ExtendedSeen,
        [](TOrderDialog& d) { ClickEntry(ListView(d, IDC_EXTENDED), 2); }, 1, "sel 2 caret 2"},
    {"extended list box, Shift+click", IDC_EXTENDED, LBN_SELCHANGE, ExtendedSeen,
        [](TOrderDialog& d) {
            QAbstractItemView* list = ListView(d, IDC_EXTENDED);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, EntryPoint(list, 2));
        },
        1, "sel 0 1 2 caret 2"},
    {"extended list box, Ctrl+click", IDC_EXTENDED, LBN_SELCHANGE, ExtendedSeen,
        [](TOrderDialog& d) {
            QAbstractItemView* list = ListView(d, IDC_EXTENDED);
            // Ctrl adds entry 3 and keeps entry 0, so the two selected entries are not neighbours.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, EntryPoint(list, 3));
        },
        1, "sel 0 3 caret 3"},
    {"extended list box, Down", IDC_EXTENDED, LBN_SELCHANGE, ExtendedSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_EXTENDED, Qt::Key_Down); }, 1, "sel 1 caret 1"},
    {"drop-down list, click in the dropped list", IDC_DROPLIST, CBN_SELCHANGE, ComboSeen(IDC_DROPLIST),
        [](TOrderDialog& d) { ChooseInDroppedList(d, IDC_DROPLIST, 2); }, 1, "sel 2 text gamma"},
    {"drop-down list, Down", IDC_DROPLIST, CBN_SELCHANGE, ComboSeen(IDC_DROPLIST),
        [](TOrderDialog& d) { PressKey(d, IDC_DROPLIST, Qt::Key_Down); }, 1, "sel 1 text beta"},
    {"drop-down list, the wheel", IDC_DROPLIST, CBN_SELCHANGE, ComboSeen(IDC_DROPLIST),
        [](TOrderDialog& d) {
            QWidget* combo = Widget(d, IDC_DROPLIST);
            QPointF centre(combo->width() / 2.0, combo->height() / 2.0);
            // An angle of -120 is one notch of a usual wheel, turned towards the user, which moves
            // the list from entry 0 to entry 1.
            QWheelEvent down(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent returns after the event is handled, so the event may live on the stack and
            // the report is in before the action ends.
            QApplication::sendEvent(combo, &down);
        },
        1, "sel 1 text beta"},
    {"drop-down combo box, click in the dropped list", IDC_DROPDOWN, CBN_SELCHANGE, ComboSeen(IDC_DROPDOWN),
        [](TOrderDialog& d) { ChooseInDroppedList(d, IDC_DROPDOWN, 3); }, 1, "sel 3 text delta"},
    {"drop-down combo box, Down", IDC_DROPDOWN, CBN_SELCHANGE, ComboSeen(IDC_DROPDOWN),
        [](TOrderDialog& d) { PressKey(d, IDC_DROPDOWN, Qt::Key_Down); }, 1, "sel 1 text beta"},
    // The focus that comes by Tab selects the edit's text: the letter types over it.
    {"drop-down combo box, a typed letter", IDC_DROPDOWN, CBN_EDITCHANGE, ComboTextSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_DROPDOWN, Qt::Key_X); }, 1, "x"},
    // The row that loses the selection and the row that takes it.
    {"report list, click", IDC_REPORT, static_cast<UINT>(LVN_ITEMCHANGED), ReportSeen,
        [](TOrderDialog& d) { ClickEntry(AfxTreeWidgetOf(d.Item<CListCtrl>(IDC_REPORT)), 2); }, 2,
        "selected 2 of 1 focused 2"},
    {"report list, Down", IDC_REPORT, static_cast<UINT>(LVN_ITEMCHANGED), ReportSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_REPORT, Qt::Key_Down); }, 2, "selected 1 of 1 focused 1"},
    {"tree, click", IDC_TREE, NDN_SINGLECLICK, TreeSeen,
        [](TOrderDialog& d) {
            int height = TreeRowHeight(d);
            // The middle of the third line: with a height of 16, y is 2 * 16 + 8 = 40, inside that
            // line's 32 to 47. This holds while the tree is not scrolled.
            QTest::mouseClick(TreeViewport(d), Qt::LeftButton, {}, QPoint(10, 2 * height + height / 2));
        },
        1, "focus 2 selected 2 of 1"},
    {"tree, Down", IDC_TREE, NDN_SINGLECLICK, TreeSeen, [](TOrderDialog& d) { PressKey(d, IDC_TREE, Qt::Key_Down); }, 1,
        "focus 1 selected 1 of 1"},
    {"edit, a typed letter", IDC_EDIT, EN_CHANGE, EditSeen, [](TOrderDialog& d) { PressKey(d, IDC_EDIT, Qt::Key_X); },
        1, "x"},
    {"check box, click", IDC_CHECK, BN_CLICKED, CheckSeen,
        [](TOrderDialog& d) {
            QTest::mouseClick(Widget(d, IDC_CHECK), Qt::LeftButton, {}, ButtonPoint(Widget(d, IDC_CHECK)));
        },
        1, "check 1"},
    {"check box, Space", IDC_CHECK, BN_CLICKED, CheckSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_CHECK, Qt::Key_Space); }, 1, "check 1"},
    {"radio button, click", IDC_TWO, BN_CLICKED, RadioSeen,
        [](TOrderDialog& d) {
            QTest::mouseClick(Widget(d, IDC_TWO), Qt::LeftButton, {}, ButtonPoint(Widget(d, IDC_TWO)));
        },
        1, "one 0 two 1"},
    {"radio button, Down", IDC_TWO, BN_CLICKED, RadioSeen, [](TOrderDialog& d) { PressKey(d, IDC_ONE, Qt::Key_Down); },
        1, "one 0 two 1"},
    {"spin button, click on its arrow", IDC_SPIN, WM_VSCROLL, SpinSeen,
        [](TOrderDialog& d) {
            // The arrows are child buttons of the spin widget, told apart by arrow type. If none
            // pointed up, nothing would be clicked and the row would fail with no report.
            for (QToolButton* arrow : Widget(d, IDC_SPIN)->findChildren<QToolButton*>())
                if (arrow->arrowType() == Qt::UpArrow)
                    QTest::mouseClick(arrow, Qt::LeftButton);
        },
        1, "pos 5"},
    {"spin button, Up in its buddy", IDC_SPIN, WM_VSCROLL, SpinSeen,
        [](TOrderDialog& d) { PressKey(d, IDC_BUDDY, Qt::Key_Up); }, 1, "pos 5"},
};

TEST(ChangeOrder, EveryControlReportsTheUsersChangeOnceAndAfterIt)
{
    for (const TRow& row : kRows) {
        SCOPED_TRACE(row.name);
        TOrderDialog dialog;
        // An ASSERT in the test body ends the whole test and leaves the later rows unrun, while
        // the EXPECTs below let the next row go on.
        ASSERT_TRUE(dialog.CreateIndirect(&kTemplate)) << dialog.GetCreateError();
        QWidget* window = AfxWidgetOf(&dialog);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Filling comes before the reader is set and the notes are cleared, so whatever the set-up
        // calls report is neither read nor counted.
        Fill(dialog);
        dialog.read = row.read;
        dialog.notes.clear();
        row.act(dialog);
        std::vector<std::string> seen;
        // Only the row's own control and code are counted; the action may make other controls
        // report too, such as an edit whose text the spin button changes.
        for (const TOrderDialog::TNote& note : dialog.notes)
            if (note.id == row.id && note.code == row.code)
                seen.push_back(note.seen);
        // One comparison checks number and timing: for a count of 2 it wants two equal texts, so a
        // missing, extra or early report each shows up in the list.
        EXPECT_EQ(seen, std::vector<std::string>(row.count, row.after))
            << "what the handler read, one per notification";
        // Reads once more after the action. If this holds while the comparison above fails, the
        // control ended up right and its reports came at the wrong time or in the wrong number.
        EXPECT_EQ(row.read(dialog), row.after) << "the state the action left";
    }
}

// A handler that runs a modal dialog from a report: the dialog's own
// controls report inside its loop, and the control that raised the report
// is left as the click made it.
const TResDialogItem kModalItems[] = {
    {IDC_LIST, "LISTBOX", RESDLG_LISTBOX, nullptr, 7, 7, 70, 60},
    {IDOK, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 7, 72, 50, 14},
};
// The hook in the test below is set by this id, so it must differ from kTemplate's for the outer
// dialog to stay out of it.
const TResDialog kModalTemplate = {9312, "Modal", 0, 90, 95, kModalItems, std::size(kModalItems)};

// The outer click calls the reader, the reader runs the modal dialog to its end, and only then
// does the click return. All the checks come after that.
TEST(ChangeOrder, AHandlerMayRunAModalDialogWhoseControlsReportInItsLoop)
{
    TOrderDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate)) << dialog.GetCreateError();
    AfxWidgetOf(&dialog)->show();
    Fill(dialog);
    std::vector<std::string> innerSeen;
    int result = 0;
    dialog.read = [&](TOrderDialog& d) {
        // Taken before the modal dialog starts, so the note holds the state at the time of the
        // report and not the one after the loop.
        std::string outer = ListBoxSeen(d);
        TOrderDialog modal;
        modal.InitModalIndirect(&kModalTemplate, &d);
        AfxSetDialogHook(kModalTemplate.id, [&innerSeen](CDialog& running) {
            auto& inner = static_cast<TOrderDialog&>(running);
            // Fill cannot be used here: it reaches for controls that this template, with its list
            // box and OK button, does not have.
            for (const char* entry : kEntries)
                inner.Item<CListBox>(IDC_LIST)->AddString(entry);
            inner.read = ListBoxSeen;
            ClickEntry(ListView(inner, IDC_LIST), 3);
            // The inner report is already noted when the click returns, so the notes can be copied
            // before the dialog ends.
            for (const TOrderDialog::TNote& note : inner.notes)
                innerSeen.push_back(note.seen);
            // Ends the loop from within; without it DoModal would go on waiting for a user.
            inner.EndDialog(IDOK);
        });
        result = static_cast<int>(modal.DoModal());
        // The hook refers to a local of this test, so it is taken out as soon as the dialog has
        // run.
        AfxSetDialogHook(kModalTemplate.id, {});
        return outer;
    };
    ClickEntry(ListView(dialog, IDC_LIST), 2);
    EXPECT_EQ(result, IDOK);
    // Exactly one entry also shows that the outer reader ran once, since each run would add
    // another.
    EXPECT_EQ(innerSeen, std::vector<std::string>{"sel 3 caret 3"}) << "reported while its loop ran";
    std::vector<std::string> outerSeen;
    for (const TOrderDialog::TNote& note : dialog.notes)
        if (note.id == IDC_LIST && note.code == LBN_SELCHANGE)
            outerSeen.push_back(note.seen);
    EXPECT_EQ(outerSeen, std::vector<std::string>{"sel 2 caret 2"});
    // The reader refers to locals declared after `dialog`, which are destroyed before it. Dropping
    // it keeps a late report from using them or starting the modal dialog again.
    dialog.read = nullptr;
    EXPECT_EQ(ListBoxSeen(dialog), "sel 2 caret 2");
}

// The reports themselves: when each goes out.
struct TReportCase {
    const char* name;
    // The owner is passed by reference so that a case can destroy the reports object from inside a
    // handler.
    std::function<void(std::unique_ptr<ui::TChangeReports>&, std::vector<std::string>&)> run;
    std::vector<std::string> log;
};

const TReportCase kReportCases[] = {
    {"outside an event, at once",
        [](auto& reports, auto& log) {
            // With no During running, Raise calls the action before it returns, so "one" comes
            // ahead of "after".
            reports->Raise(1, [&log] { log.push_back("one"); });
            log.push_back("after");
        },
        {"one", "after"}},
    {"inside one, after it and in order",
        [](auto& reports, auto& log) {
            reports->During([&] {
                // Number 2 is raised before number 1 and goes out first: waiting reports keep the
                // order they were raised in, not that of their numbers.
                reports->Raise(2, [&log] { log.push_back("two"); });
                reports->Raise(1, [&log] { log.push_back("one"); });
                log.push_back("handled");
                return true;
            });
        },
        {"handled", "two", "one"}},
    {"raised twice, once",
        [](auto& reports, auto& log) {
            reports->During([&] {
                reports->Raise(1, [&log] { log.push_back("first"); });
                // The number identifies a report. While number 1 waits, a second raise of it is
                // dropped and the first action is the one that runs.
                reports->Raise(1, [&log] { log.push_back("second"); });
                return true;
            });
        },
        {"first"}},
    {"nested, when the outer handling ends",
        [](auto& reports, auto& log) {
            reports->During([&] {
                reports->During([&] {
                    reports->Raise(1, [&log] { log.push_back("one"); });
                    return true;
                });
                // Logged ahead of "one": the end of the inner During sends nothing, and the
                // reports wait for the outermost one.
                log.push_back("inner done");
                return true;
            });
        },
        {"inner done", "one"}},
    {"raised by a report's handler, at once",
        [](auto& reports, auto& log) {
            reports->During([&] {
                reports->Raise(1, [&] {
                    // Reports going out no longer count as an event being handled, so this raise
                    // runs on the spot, even with the number of the report whose action is
                    // running. "again" is therefore logged first.
                    reports->Raise(1, [&log] { log.push_back("again"); });
                    log.push_back("one");
                });
                return true;
            });
        },
        {"again", "one"}},
    {"none after the widget went with a handler",
        [](auto& reports, auto& log) {
            reports->During([&] {
                reports->Raise(1, [&] {
                    // Destroys the object while its During is still on the stack. Report 2, still
                    // waiting, must be dropped, and During may not touch its members afterwards.
                    // The running action goes on to use its captures, so it has to outlive the
                    // object.
                    reports.reset();
                    log.push_back("one");
                });
                reports->Raise(2, [&log] { log.push_back("two"); });
                return true;
            });
        },
        {"one"}},
    {"the handling's own result",
        [](auto& reports, auto& log) {
            // During hands back what the callable returned, so a caller can pass on whether the
            // event was taken.
            log.push_back(reports->During([] { return false; }) ? "handled" : "not handled");
            log.push_back(reports->During([] { return true; }) ? "handled" : "not handled");
        },
        {"not handled", "handled"}},
};

TEST(ChangeOrder, ReportsWaitForTheEventBeingHandledAndGoOutOnceEach)
{
    for (const TReportCase& c : kReportCases) {
        SCOPED_TRACE(c.name);
        // A new object and log for each case, so nothing left waiting by one can reach the next.
        // The pointer may be null after the run, and only the log is looked at.
        auto reports = std::make_unique<ui::TChangeReports>();
        std::vector<std::string> log;
        c.run(reports, log);
        EXPECT_EQ(log, c.log);
    }
}

}  // namespace
