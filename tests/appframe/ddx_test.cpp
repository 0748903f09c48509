// Data exchange of the suite's types: validators as a table (what passes,
// what fails with which status, where the focus goes), enumerations in combo
// boxes, history combo boxes, radio groups of enumerations and bounded
// buffers.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QtTest/QTest>

#include "appframe/dialogs/ddx.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/vectors.h"
#include "support/kernel/system_fixture.h"
#include "ui/dialog.h"
#include "ui/qt/wndqt.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 100, 12},
    {101, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 23, 100, 12},
    {102, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 7, 39, 100, 12},
    {103, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&One", 7, 55, 100, 10},
    {104, "BUTTON", RESDLG_RADIOBUTTON, "&Two", 7, 67, 100, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "T&hree", 7, 79, 100, 10},
    {106, "EDIT", RESDLG_EDITTEXT, nullptr, 120, 7, 100, 12},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 110, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 110, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9201, "Exchange", 0, 230, 130, kItems, std::size(kItems)};

// A dialog whose exchange the test supplies.
class TExchangeDialog : public CDialog {
public:
    // Binds kTemplate for modal use, while the tests here open the dialog modeless by passing the
    // same template to CreateIndirect.
    explicit TExchangeDialog(TSystem* system) : system(system) { InitModalIndirect(&kTemplate); }
    // Set by a test before UpdateData and replaced freely between calls. The lambdas capture the
    // test's locals by reference, so an exchange must not run once those locals are gone.
    std::function<void(TDataExchange&)> exchange;

protected:
    // Serves both directions: UpdateData(FALSE) loads the controls from the variables,
    // UpdateData(TRUE) saves them back. An empty exchange is skipped, because calling an empty
    // std::function would throw and a dialog may well exchange data while it is being created,
    // before a test has supplied anything.
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Lives for one exchange only, so whatever it carries from one DDX call to the next ends
        // with this UpdateData.
        TDataExchange dx(pDX, system);
        if (exchange)
            exchange(dx);
    }

private:
    TSystem* system;
};

// Each test gets a fresh system and an already created dialog, so a test only has to install its
// exchange and call UpdateData in the direction it wants to check.
class DataExchangeTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests may use the system
    // and the controls without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    }
    TSystem& System() { return sys.System(); }
    // Null when the control is missing or is no combo box; the tests dereference the result
    // directly and therefore pass only 101 or 102.
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(AfxWidgetOf(dialog.GetDlgItem(id))); }

    // Must stay declared before the dialog, whose initializer takes the address of this system.
    // Destruction runs the other way round, so the dialog goes while its system still exists.
    TSystemFixture sys{"zrvn-ddx"};
    TExchangeDialog dialog{&sys.System()};
};

// One validator on the text of edit 100.
struct TValidation {
    const char* name;
    // The validators receive no control id. The control that gets the focus on failure has to come
    // from the exchange that ran just before them.
    void (*validate)(TDataExchange&, const char*);
    const char* text;
    int status;  // 0: passes
};

TEST_F(DataExchangeTest, ValidatorsPassOrFailWithTheirStatusOnTheirControl)
{
    // Two blanks fail DDV_Required just like the empty text, while " x " passes, so blanks alone
    // count as no input. The other two validators accept an empty text, which makes them usable on
    // optional fields.
    const TValidation cases[] = {
        {"required, blanks", DDV_Required, "  ", ESP_INVALID_INPUT},
        {"required, empty", DDV_Required, "", ESP_INVALID_INPUT},
        {"required, one character", DDV_Required, " x ", 0},
        {"regular expression, empty", DDV_RegEx, "", 0},
        {"regular expression, valid", DDV_RegEx, "T*", 0},
        {"regular expression, invalid", DDV_RegEx, "(abc", ESP_REGEX_SYNTAX},
        {"time-stamp range, empty", DDV_TimestampRange, "", 0},
        {"time-stamp range, valid", DDV_TimestampRange, "12/25/98...", 0},
        {"time-stamp range, invalid", DDV_TimestampRange, "no date", ESP_INVALID_TIMESTAMP},
    };
    for (const TValidation& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous row's message, so that the counts below belong to this row alone.
        sys.Dialog().Clear();
        // Puts the focus on the other edit first. Otherwise edit 100 might hold it already, and
        // the focus check at the end would prove nothing.
        dialog.GotoDlgCtrl(dialog.GetDlgItem(106));
        // The order matters: DDX_Text reads the edit into text and makes 100 the current control,
        // then the validator judges what was just read.
        dialog.exchange = [&](TDataExchange& dx) {
            String text;
            DDX_Text(dx, 100, text);
            c.validate(dx, text);
        };
        dialog.SetDlgItemText(100, c.text);
        BOOL passed = dialog.UpdateData(TRUE);
        EXPECT_EQ(passed, c.status == 0 ? TRUE : FALSE);
        if (c.status == 0) {
            EXPECT_EQ(sys.Dialog().Count(), 0);
            continue;
        }
        // Fatal, because Last() below needs a recorded message. Exactly one also means that the
        // failure was not reported twice.
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Info);
        EXPECT_EQ(sys.Dialog().Last().status, c.status);
        EXPECT_EQ(AfxWidgetOf(&dialog)->focusWidget(), AfxWidgetOf(dialog.GetDlgItem(100)));
    }
}

TEST_F(DataExchangeTest, AnEnumerationListsItsNamesAndSelectsTheValue)
{
    TProfile* profile = System().GetUserProfile();
    // The expected names come from the profile's own enumeration 19, so the test compares the
    // combo box with its source and not with a copy of the texts.
    char names[4][64];
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(profile->MapEnum(19, i, names[i], sizeof names[i]), 1);

    // WARNINGLEVEL_LOG is expected at index 1 and WARNINGLEVEL_CONFIRM at index 3: the entries
    // stand in the order of the values, starting at 0.
    WARNINGLEVEL level = WARNINGLEVEL_LOG;
    dialog.exchange = [&](TDataExchange& dx) { DDX_CBEnum(dx, 102, level, profile); };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    QComboBox* combo = Combo(102);
    ASSERT_EQ(combo->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(combo->itemText(i).toStdString(), names[i]);
    EXPECT_EQ(combo->currentIndex(), 1);

    // The way back: index 3 chosen in the control has to arrive in level as the enumeration value.
    combo->setCurrentIndex(3);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(level, WARNINGLEVEL_CONFIRM);
}

TEST_F(DataExchangeTest, AnEnumerationValueWithoutANameLeavesNoSelection)
{
    TProfile* profile = System().GetUserProfile();
    int value = 42;
    // This overload takes a plain int and is told the enumeration, 19, and its range. 0 to 3 gives
    // four entries, and 42 lies outside them.
    dialog.exchange = [&](TDataExchange& dx) { DDX_CBEnum(dx, 102, value, profile, 19, 0, 3); };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(Combo(102)->count(), 4);
    EXPECT_EQ(Combo(102)->currentIndex(), -1);
    // Finding no name for 42 is an ordinary result and must not leave an error behind on the
    // profile.
    EXPECT_FALSE(profile->Error());

    // With no entry selected there is no value to store. Writing the index -1, or a default, would
    // destroy a value that the dialog merely could not show.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(value, 42) << "no name, no change";
}

TEST_F(DataExchangeTest, AHistoryComboShowsAValueOutsideItsHistoryAsFreeText)
{
    TArgv* history = System().GetHistory("_DdxTest");
    // "beta" is added second of three, so it stands at index 1 whichever end new entries go to.
    for (const char* entry : {"gamma", "beta", "Alpha"})
        history->Add(const_cast<char*>(entry), 1);
    struct TLoad {
        const char* value;
        int selected;
    };
    // "alpha" differs from the entry "Alpha" only in case and still gets no selection, so the
    // match is case-sensitive.
    for (TLoad load : {TLoad{"beta", 1}, TLoad{"alpha", -1}, TLoad{"delta", -1}}) {
        SCOPED_TRACE(load.value);
        String value(load.value);
        dialog.exchange = [&](TDataExchange& dx) { DDX_CBStringWithHistory(dx, 101, value, "_DdxTest", 0); };
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        // The same combo box is loaded three times. An unchanged count shows that a load neither
        // repeats the entries nor adds the value to them.
        EXPECT_EQ(Combo(101)->count(), history->Argc());
        EXPECT_EQ(Combo(101)->currentIndex(), load.selected);
        EXPECT_EQ(Combo(101)->currentText().toStdString(), load.value);
    }
}

TEST_F(DataExchangeTest, AnInvalidExpressionNeverEntersItsHistory)
{
    TArgv* history = System().GetHistory("_DdxRegEx");
    String value;
    // The order is the point. A failing DDV_RegEx leaves the exchange before DDX_UpdateHistory is
    // reached; with the last two calls swapped, "(abc" would be stored first and rejected
    // afterwards.
    dialog.exchange = [&](TDataExchange& dx) {
        DDX_CBStringWithHistory(dx, 101, value, "_DdxRegEx", 0);
        DDV_RegEx(dx, value);
        DDX_UpdateHistory(dx, value);
    };
    Combo(101)->setEditText("(abc");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(history->Find("(abc", 0), -1);

    Combo(101)->setEditText("T*");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    // Index 0: the accepted text heads the history. Find returns -1 for a text that is not there,
    // as checked above.
    EXPECT_EQ(history->Find("T*", 0), 0);
}

TEST_F(DataExchangeTest, AHistoryBufferKeepsWhatFits)
{
    char buffer[8] = "old";
    dialog.exchange = [&](TDataExchange& dx) {
        DDX_CBStringWithHistory(dx, 101, buffer, sizeof buffer, "_DdxBuffer", 1);
    };
    // Seven characters and the terminating null fill the eight bytes exactly, so this is the
    // longest text that passes.
    Combo(101)->setEditText("1234567");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(buffer, "1234567");
    Combo(101)->setEditText("12345678");
    int boxes = 0;
    // Answers the message box in place of a user and counts it. The previous script is kept and
    // put back right after the call, since this lambda refers to the local counter.
    TMessageBoxScript previous = SetMessageBoxScript([&](const char*, const char*, UINT) {
        ++boxes;
        return IDOK;
    });
    EXPECT_FALSE(dialog.UpdateData(TRUE)) << "longer than the buffer holds";
    SetMessageBoxScript(previous);
    EXPECT_EQ(boxes, 1);
    // The refused text left the buffer alone; it holds the earlier value and not the first seven
    // characters of the new one.
    EXPECT_STREQ(buffer, "1234567");
}

TEST_F(DataExchangeTest, TextIntoEightBytesKeepsSevenCharacters)
{
    char buffer[8] = "start";
    dialog.exchange = [&](TDataExchange& dx) { DDX_Text(dx, 100, buffer, sizeof buffer); };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.GetDlgItemText(100), "start");
    // Ten characters for a buffer of eight bytes. Unlike the history combo box above, DDX_Text
    // cuts the text to "0123456" and the exchange still succeeds.
    dialog.SetDlgItemText(100, "0123456789");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(buffer, "0123456");
}

TEST_F(DataExchangeTest, ARadioEnumerationIsClampedToItsValues)
{
    struct TRadio {
        int checked;  // button id, 0 for none
        NYP expected;
    };
    for (TRadio r : {TRadio{0, No}, TRadio{103, No}, TRadio{104, Yes}, TRadio{105, Prompt}}) {
        SCOPED_TRACE(r.checked);
        // Starts at Prompt, so that a result of No or Yes must have been written by the exchange.
        NYP value = Prompt;
        // CheckRadioButton needs a button of the group. For the row with none checked, 103 is set
        // first and then cleared, which leaves all three off; that state has no index of its own
        // and is read as No.
        dialog.CheckRadioButton(103, 105, r.checked == 0 ? 103 : r.checked);
        if (r.checked == 0)
            dialog.CheckDlgButton(103, BST_UNCHECKED);
        dialog.exchange = [&](TDataExchange& dx) { DDX_Radio(dx, 103, value); };
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(value, r.expected);
    }
    // The loading direction: ACCESS_PUBLIC has to set the third button of the group.
    ACCESS access = ACCESS_PUBLIC;
    dialog.exchange = [&](TDataExchange& dx) { DDX_Radio(dx, 103, access); };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.IsDlgButtonChecked(105), BST_CHECKED);
}

TEST_F(DataExchangeTest, ABooleanPairMayBeSwapped)
{
    struct TPair {
        int swap;
        int value;
        int checked;  // the button set on loading
    };
    // Unswapped, zero sets the first button and any other value the second, so 5 sets 104.
    // Swapped, the buttons change places: 0 sets 104 and 1 sets 103.
    for (TPair p : {TPair{0, 0, 103}, TPair{0, 5, 104}, TPair{1, 0, 104}, TPair{1, 1, 103}}) {
        // Makes one number of both fields for the failure message: swap 1 with value 1 reads 11,
        // swap 0 with value 5 reads 5.
        SCOPED_TRACE(p.swap * 10 + p.value);
        int value = p.value;
        dialog.exchange = [&](TDataExchange& dx) { DDX_Radio(dx, 103, value, p.swap); };
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(dialog.IsDlgButtonChecked(p.checked), BST_CHECKED);
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        // Saving normalizes: the 5 that was loaded comes back as 1, in either button order.
        EXPECT_EQ(value, p.value != 0 ? 1 : 0);
    }
}

// A combo box that writes down, in order, the storage announced to it and
// the entries added, before the control takes them.
class TStorageCombo : public CComboBox {
public:
    std::vector<std::string> calls;

protected:
    // Takes the raw message, so the two parameters are recorded exactly as the exchange sent them.
    LRESULT OnInitStorage(WPARAM items, LPARAM bytes)
    {
        calls.push_back("storage " + std::to_string(items) + " " + std::to_string(bytes));
        // The message still has to reach the control. If OnAddString swallowed it in the same way,
        // the combo box would stay empty and the checks of count and text would fail.
        return CComboBox::DefWindowProc(CB_INITSTORAGE, items, bytes);
    }
    LRESULT OnAddString(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("add");
        return CComboBox::DefWindowProc(CB_ADDSTRING, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// Routes both messages to the recorders first. It only sees entries that go through the window's
// messages, which is why the combo box must be bound before it is filled.
BEGIN_MESSAGE_MAP(TStorageCombo, CComboBox)
ON_MESSAGE(CB_INITSTORAGE, OnInitStorage)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
END_MESSAGE_MAP()

TEST_F(DataExchangeTest, AHistoryOfMoreThanAHundredEntriesReservesStorageFirst)
{
    struct TSize {
        int entries;
        bool reserves;
    };
    // The limit lies between the two rows: 100 entries are added without notice, 101 are announced
    // first.
    for (TSize size : {TSize{100, false}, TSize{101, true}}) {
        SCOPED_TRACE(size.entries);
        TArgv history;
        for (int i = 0; i < size.entries; ++i)
            history.Add(("entry " + std::to_string(i)).c_str());
        ASSERT_EQ(history.Argc(), size.entries);
        // Declared before the dialog that binds it, so the dialog is destroyed first and does not
        // outlive the object attached to its control.
        TStorageCombo combo;
        String value("entry 7");
        TExchangeDialog bound(&System());
        ASSERT_TRUE(bound.CreateIndirect(&kTemplate));
        // DDX_Control has to come first. Bound after the history exchange, the recorder would have
        // missed the entries added by it.
        bound.exchange = [&](TDataExchange& dx) {
            DDX_Control(dx, 101, combo);
            DDX_CBStringWithHistory(dx, 101, value, &history, 0);
        };
        ASSERT_TRUE(bound.UpdateData(FALSE));
        // One call per entry plus the announcement: 100 calls for 100 entries, 102 calls for 101.
        ASSERT_EQ(combo.calls.size(), static_cast<std::size_t>(size.entries + (size.reserves ? 1 : 0)));
        if (size.reserves) {
            // 4040 is 101 times 40, so the announced size grows by 40 bytes per entry and does not
            // depend on the real length of the texts.
            EXPECT_EQ(combo.calls.front(), "storage 101 4040");
        }
        EXPECT_EQ(combo.calls.back(), "add");
        EXPECT_EQ(combo.GetCount(), size.entries);
        EXPECT_EQ(combo.GetWindowText(), "entry 7");
    }
}

}  // namespace
