// Dialog data exchange: the exchanges run in the order of DoDataExchange,
// a failure keeps what was exchanged before it and leaves the rest, puts the
// focus on the failing control and keeps the dialog open; and each DDX_ and
// DDV_ function both ways.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>

#include "ui/dataexchange.h"
#include "ui/dialog.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

// clang-format off
const TResDialogItem kItems[] = {
    {100, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 7, 100, 12},
    {101, "BUTTON", RESDLG_CHECKBOX, "&Flag", 7, 23, 100, 10},
    {102, "EDIT", RESDLG_EDITTEXT, nullptr, 7, 37, 100, 12},
    {103, "COMBOBOX", RESDLG_DROPDOWN, nullptr, 7, 53, 100, 12},
    {104, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&One", 7, 69, 100, 10},
    {105, "BUTTON", RESDLG_RADIOBUTTON, "&Two", 7, 81, 100, 10},
    {106, "BUTTON", RESDLG_RADIOBUTTON, "T&hree", 7, 93, 100, 10},
    {107, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 120, 7, 100, 12},
    {108, "LISTBOX", RESDLG_LISTBOX, nullptr, 120, 23, 100, 40},
    {109, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Yes", 120, 69, 100, 10},
    {110, "BUTTON", RESDLG_RADIOBUTTON, "&No", 120, 81, 100, 10},
    {1, "BUTTON", RESDLG_DEFPUSHBUTTON, "OK", 60, 110, 50, 14},
    {2, "BUTTON", RESDLG_PUSHBUTTON, "Cancel", 120, 110, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9001, "Exchange", 0, 230, 130, kItems, std::size(kItems)};

// Five exchanges; the third, a number, fails on anything else.
class TFiveDialog : public CDialog {
public:
    // Names the template for `DoModal`. Tests that need no modal loop call `CreateIndirect` with
    // the same template instead.
    TFiveDialog() { InitModalIndirect(&kTemplate); }

    // The starting values differ from what the failure test enters, so a member that was not
    // exchanged can be told from one that was.
    std::string name = "old name";
    int flag = 0;
    int count = 1;
    std::string choice = "old choice";
    // A zero-based position in the radio group that starts at 104, so 2 stands for button 106.
    int option = 2;

protected:
    // Serves both directions: `UpdateData(TRUE)` reads the controls into the members and
    // `UpdateData(FALSE)` fills the controls. The order of the lines matters, because a failure in
    // one exchange keeps the later ones from running.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 100, name);
        DDX_Check(pDX, 101, flag);
        // `count` is an int, which selects the overload that parses a number. This is the exchange
        // that can fail on what the user typed.
        DDX_Text(pDX, 102, count);
        DDX_CBString(pDX, 103, choice);
        DDX_Radio(pDX, 104, option);
    }
};

// Records the message boxes instead of showing them.
class ScriptedBoxes {
public:
    // The installed script captures `this`, so the object has to stay where it is until its
    // destructor puts the previous script back. Recorders may nest if they end in reverse order.
    ScriptedBoxes()
    {
        previous = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            texts.push_back(text);
            // Answers as if the user had pressed OK, so the code that raised the box goes on
            // without waiting.
            return IDOK;
        });
    }
    ~ScriptedBoxes() { SetMessageBoxScript(previous); }

    std::vector<std::string> texts;

private:
    TMessageBoxScript previous;
};

// The id must name an item of the template, as the result is used without a check.
QWidget* Widget(CDialog& dialog, int id)
{
    return AfxWidgetOf(dialog.GetDlgItem(id));
}

// Sets the whole text at once and sends no key events. A test that depends on single keystrokes
// uses `QTest::keyClicks` instead.
void Type(CDialog& dialog, int id, const char* text)
{
    AfxSetControlText(Widget(dialog, id), text);
}

TEST(DataExchange, FailureKeepsEarlierValuesLeavesLaterOnesAndFocusesTheControl)
{
    ScriptedBoxes boxes;
    TFiveDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    Type(dialog, 100, "new name");
    dialog.CheckDlgButton(101, BST_CHECKED);
    Type(dialog, 102, "twelve");
    Type(dialog, 103, "new choice");
    // Saved, this would make `option` 0. That it stays 2 below shows that the fifth exchange never
    // ran.
    dialog.CheckDlgButton(104, BST_CHECKED);

    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.name, "new name");
    EXPECT_EQ(dialog.flag, 1);
    EXPECT_EQ(dialog.count, 1);
    EXPECT_EQ(dialog.choice, "old choice");
    EXPECT_EQ(dialog.option, 2);
    // A widget's `focusWidget` is the child that last asked for the focus, so this holds even when
    // the dialog is not the active window.
    EXPECT_EQ(AfxWidgetOf(&dialog)->focusWidget(), Widget(dialog, 102));
    // Comparing the whole list also proves that the failure raised one box and not several.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Enter a whole number."});
}

TEST(DataExchange, LoadingFillsEveryControl)
{
    TFiveDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    dialog.name = "Shape";
    dialog.flag = 1;
    dialog.count = -42;
    dialog.choice = "free text";
    // Position 1 is the second button of the group, so 105 is checked and 104 and 106 are not.
    dialog.option = 1;
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.GetDlgItemText(100), "Shape");
    EXPECT_EQ(dialog.IsDlgButtonChecked(101), BST_CHECKED);
    EXPECT_EQ(dialog.GetDlgItemText(102), "-42");
    // The combo box has no entries here. Its drop-down style has an edit field, which takes the
    // text all the same.
    EXPECT_EQ(dialog.GetDlgItemText(103), "free text");
    EXPECT_EQ(dialog.IsDlgButtonChecked(104), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(105), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(106), BST_UNCHECKED);
}

TEST(DataExchange, OkStaysOpenUntilTheValuesPass)
{
    ScriptedBoxes boxes;
    TFiveDialog dialog;
    bool stayedOpen = false;
    // `DoModal` does not return until the dialog closes, so the clicks have to come from a hook
    // that runs inside it. The hook is registered under the template's id, 9001.
    AfxSetDialogHook(9001, [&](CDialog& running) {
        Type(running, 102, "4x");
        QTest::mouseClick(Widget(running, IDOK), Qt::LeftButton);
        // Has to be read between the two clicks, because the second one closes the dialog. It is
        // checked after `DoModal` has returned.
        stayedOpen = running.IsModalRunning() && AfxWidgetOf(&running)->isVisible();
        // Blanks around a number are accepted, so this text passes and is stored as 7.
        Type(running, 102, " 7 ");
        QTest::mouseClick(Widget(running, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The hook refers to the local `stayedOpen`, so it must not remain registered for a later
    // dialog with the same id.
    AfxSetDialogHook(9001, {});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.count, 7);
    // One box for two clicks: only "4x" was refused.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

// A dialog that runs one exchange given by the test.
class TOneDialog : public CDialog {
public:
    // The function is stored before `CreateIndirect` runs, so an exchange made during creation
    // would already find it. The variables it captures by reference must be declared before the
    // dialog, so that they outlive it.
    explicit TOneDialog(std::function<void(CDataExchange*)> exchange) : exchange(std::move(exchange))
    {
        CreateIndirect(&kTemplate);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { exchange(pDX); }

private:
    std::function<void(CDataExchange*)> exchange;
};

TEST(DataExchange, RadioMapsTheGroupBothWays)
{
    int value = 0;
    TOneDialog dialog([&](CDataExchange* pDX) { DDX_Radio(pDX, 104, value); });
    // -1 stands for no button checked; 0 to 2 are the positions of 104 to 106.
    for (int loaded : {-1, 0, 1, 2}) {
        SCOPED_TRACE(loaded);
        value = loaded;
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(dialog.IsDlgButtonChecked(104), loaded == 0 ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(dialog.IsDlgButtonChecked(105), loaded == 1 ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(dialog.IsDlgButtonChecked(106), loaded == 2 ? BST_CHECKED : BST_UNCHECKED);
        // No button has this position, so the check below passes only if saving really wrote the
        // value, -1 included.
        value = 99;
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(value, loaded);
    }
    // The group ends where the next one starts; the button of the other group
    // is not counted.
    dialog.CheckDlgButton(109, BST_CHECKED);
    value = 0;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.IsDlgButtonChecked(109), BST_CHECKED);
    // A click in the group clears the others.
    QWidget* three = Widget(dialog, 106);
    // Clicks near the left edge, where the radio button has its indicator. The middle of a wide
    // button can lie beyond its short label, where Qt ignores the click.
    QTest::mouseClick(three, Qt::LeftButton, {}, QPoint(5, three->height() / 2));
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    // 106 is at position 2, and the click has cleared 104, which the load of 0 had checked.
    EXPECT_EQ(value, 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(104), BST_UNCHECKED);
}

// Adds the entries through Qt, whichever of the two kinds of widget it is given. "Beta" comes
// before "Betamax" so that "bet" fits two entries and the test can see that the first one wins.
void FillEntries(QWidget* widget)
{
    QStringList entries = {"Alpha", "Beta", "Betamax", "Gamma"};
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->addItems(entries);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        list->addItems(entries);
}

struct TStringCase {
    int id;
    // Chooses the DDX functions ending in Exact, which want the whole entry to be equal; the
    // others accept one that begins with the text.
    bool exact;
    std::string loaded;
    std::string saved;  // what saving reads back
};

TEST(DataExchange, StringsSelectTheFirstBeginningOrOnlyAnEqualEntry)
{
    // Both ways of matching ignore case, and saving returns the entry's own spelling: "BETAMAX"
    // comes back as "Betamax". Without a match, 103 keeps the text in its edit field, while 107
    // and 108 can hold nothing but an entry and give an empty string.
    const TStringCase cases[] = {
        {103, false, "bet", "Beta"},  // drop-down: first entry beginning with the text, any case
        {103, true, "bet", "bet"},    // exact: none equal, the text stays in the edit
        {103, true, "BETAMAX", "Betamax"},
        {103, false, "zeta", "zeta"},
        {107, false, "g", "Gamma"},   // drop-list
        {107, true, "gam", ""},       // drop-list without an equal entry: no selection
        {108, false, "al", "Alpha"},  // list box
        {108, true, "alpha", "Alpha"},
        {108, true, "alp", ""},
    };
    for (const TStringCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.id) + (test.exact ? " exact " : " ") + test.loaded);
        std::string value = test.loaded;
        // 108 is the one list box among the cases; 103 and 107 are combo boxes.
        bool combo = test.id != 108;
        TOneDialog dialog([&](CDataExchange* pDX) {
            if (combo)
                (test.exact ? DDX_CBStringExact : DDX_CBString)(pDX, test.id, value);
            else
                (test.exact ? DDX_LBStringExact : DDX_LBString)(pDX, test.id, value);
        });
        // The entries must be there before the load, because that is when the text is matched
        // against them.
        FillEntries(Widget(dialog, test.id));
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        // Overwritten so that an empty result can only come from saving, and not from a value left
        // alone.
        value = "unchanged";
        ASSERT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(value, test.saved);
    }
}

TEST(DataExchange, MaxCharsLimitsTheEditAndFailsALongerValue)
{
    ScriptedBoxes boxes;
    std::string value = "abc";
    TOneDialog dialog([&](CDataExchange* pDX) {
        DDX_Text(pDX, 100, value);
        // Follows the `DDX_Text` of the same control: it checks the value just exchanged, and its
        // failure puts the focus on that control.
        DDV_MaxChars(pDX, value, 5);
    });
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    auto* edit = qobject_cast<QLineEdit*>(Widget(dialog, 100));
    // Loading also passes the limit on to the edit, so that a user cannot type more than five
    // characters.
    EXPECT_EQ(edit->maxLength(), 5);
    // Exactly five characters, which the limit still allows.
    Type(dialog, 100, "abcde");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(value, "abcde");
    // A `QLineEdit` cuts its text to its maximum length. Without raising it, the sixth character
    // would be lost and the validation would have nothing to refuse.
    edit->setMaxLength(100);
    Type(dialog, 100, "abcdef");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(value, "abcdef") << "the exchange stored it before the validation failed";
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Enter at most 5 characters."});
    EXPECT_EQ(AfxWidgetOf(&dialog)->focusWidget(), edit);
    // The text is selected, so that typing replaces the refused value.
    EXPECT_TRUE(edit->hasSelectedText());
}

TEST(DataExchange, NumbersParseWholeTextsInRange)
{
    struct TNumberCase {
        const char* text;
        bool passes;
        long long value;
    };
    // The last two cases sit at the edges of a 32-bit int: 2147483648 is one above the largest
    // value and fails, while -2147483648 is the smallest and passes. For refused texts the number
    // in the table is not used.
    const TNumberCase cases[] = {
        {"42", true, 42},
        {"  -17 ", true, -17},
        {"+3", true, 3},
        {"", false, 0},
        {"4x", false, 0},
        {"1.5", false, 0},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483648LL},
    };
    for (const TNumberCase& test : cases) {
        SCOPED_TRACE(test.text);
        ScriptedBoxes boxes;
        // No case yields 5, so finding it afterwards shows that a refused text left the variable
        // alone.
        int value = 5;
        TOneDialog dialog([&](CDataExchange* pDX) { DDX_Text(pDX, 102, value); });
        Type(dialog, 102, test.text);
        EXPECT_EQ(dialog.UpdateData(TRUE), test.passes ? TRUE : FALSE);
        EXPECT_EQ(value, test.passes ? test.value : 5);
    }
    ScriptedBoxes boxes;
    UINT positive = 1;
    double real = 0;
    TOneDialog dialog([&](CDataExchange* pDX) {
        // Exchanged before the number that fails, so its value is kept although `UpdateData`
        // returns FALSE. 2500 has an exact binary form, which allows the plain comparison below.
        DDX_Text(pDX, 100, real);
        DDX_Text(pDX, 102, positive);
    });
    Type(dialog, 100, "2.5e3");
    // For an unsigned target a minus sign is refused, not wrapped round to a huge number, so
    // `positive` stays 1.
    Type(dialog, 102, "-1");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(real, 2500.0);
    EXPECT_EQ(positive, 1u);
}

TEST(DataExchange, AMissingControlIsAFaultOfTheCode)
{
    std::string value;
    TOneDialog dialog([&](CDataExchange* pDX) {
        // Runs the exchange on saving only, so that creating the dialog cannot throw and the
        // exception comes from the call under test.
        if (pDX->m_bSaveAndValidate)
            DDX_Text(pDX, 555, value);
    });
    // The template has no item 555. Unlike a refused input, which makes `UpdateData` return FALSE,
    // this leaves it as an exception.
    EXPECT_THROW(dialog.UpdateData(TRUE), std::logic_error);
}

}  // namespace

namespace {

// A combo box whose own map takes CB_ADDSTRING before the control does.
class TRefusingCombo : public CComboBox {
public:
    std::vector<std::string> refused;

protected:
    // `lParam` must point to a null-terminated string, which is copied. The message is not handed
    // on to the base class, so the control never gets the entry.
    LRESULT OnAddString(WPARAM, LPARAM lParam)
    {
        refused.emplace_back(reinterpret_cast<const char*>(lParam));
        return CB_ERRSPACE;
    }
    DECLARE_MESSAGE_MAP()
};

// Naming `CComboBox` as the base lets messages without an entry here go on to its map; only
// CB_ADDSTRING is taken.
BEGIN_MESSAGE_MAP(TRefusingCombo, CComboBox)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
END_MESSAGE_MAP()

TEST(DataExchange, AMemberBoundWithDdxControlIsTheDialogsControl)
{
    CEdit name;
    TRefusingCombo choice;
    // Off during construction, so that the dialog first makes its own object for 100. The test
    // needs that object to compare it with the bound one.
    bool bind = false;
    TOneDialog dialog([&](CDataExchange* pDX) {
        if (!bind)
            return;
        DDX_Control(pDX, 100, name);
        DDX_Control(pDX, 107, choice);
    });
    CWnd* made = dialog.GetDlgItem(100);
    // Noted before binding, as `made` has lost its handle afterwards.
    HWND handle = made->GetSafeHwnd();
    bind = true;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.GetDlgItem(100), &name);
    EXPECT_EQ(name.GetSafeHwnd(), handle) << "the window keeps its handle";
    EXPECT_EQ(CWnd::FromHandle(handle), &name);
    EXPECT_EQ(made->GetSafeHwnd(), nullptr) << "the object made first let go";
    name.LimitText(3);
    // Sends real key events, which the limit applies to: "abc" fits and the "d" is dropped.
    QTest::keyClicks(AfxWidgetOf(&name), "abcd");
    EXPECT_EQ(dialog.GetDlgItemText(100), "abc");
    EXPECT_EQ(platform::SendMessage(handle, EM_GETLIMITTEXT, 0, 0), 3);
    // `bind` is still true, so `DDX_Control` runs again on members that are already bound and must
    // leave them as they are.
    ASSERT_TRUE(dialog.UpdateData(TRUE)) << "a bound member stays bound";
    EXPECT_EQ(dialog.GetDlgItem(100), &name);

    // Sent through the dialog by id, not by calling `choice`, to show that messages for the window
    // reach the bound member's map.
    EXPECT_EQ(dialog.SendDlgItemMessage(107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha")), CB_ERRSPACE);
    EXPECT_EQ(choice.GetCount(), 0) << "the member's map took the message first";
    EXPECT_EQ(choice.refused, std::vector<std::string>{"Alpha"});

    CEdit stray;
    bool bindStray = false;
    TOneDialog missing([&](CDataExchange* pDX) {
        if (bindStray)
            DDX_Control(pDX, 555, stray);
    });
    // Switched on only now, so that the constructor finishes and the missing control shows in
    // `UpdateData`.
    bindStray = true;
    EXPECT_THROW(missing.UpdateData(FALSE), std::logic_error);
}

TEST(DataExchange, IndexesOfComboAndListBoxes)
{
    int comboIndex = 2;
    int listIndex = -1;
    TOneDialog dialog([&](CDataExchange* pDX) {
        DDX_CBIndex(pDX, 107, comboIndex);
        DDX_LBIndex(pDX, 108, listIndex);
    });
    // The casts rely on the template, where 107 is a combo box and 108 a list box.
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(107));
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(108));
    for (const char* entry : {"Alpha", "Beta", "Gamma"}) {
        combo->AddString(entry);
        list->AddString(entry);
    }
    // Selects an entry first; otherwise the load of -1 would have nothing to clear.
    list->SetCurSel(0);
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(list->GetCurSel(), LB_ERR) << "-1 clears the selection";
    // Both selections now differ from the loaded 2 and -1, so saving has to change both variables.
    combo->SetCurSel(-1);
    list->SetCurSel(1);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(comboIndex, -1);
    EXPECT_EQ(listIndex, 1);
}

TEST(DataExchange, MinMaxIntFailsANumberOutOfRangeOnSaving)
{
    struct TRangeCase {
        const char* text;
        bool passes;
    };
    // Both bounds belong to the range: 1 and 10 pass, and their neighbours 0 and 11 fail.
    const TRangeCase cases[] = {{"1", true}, {"10", true}, {"0", false}, {"11", false}, {"-3", false}};
    for (const TRangeCase& test : cases) {
        SCOPED_TRACE(test.text);
        ScriptedBoxes boxes;
        int value = 50;
        TOneDialog dialog([&](CDataExchange* pDX) {
            DDX_Text(pDX, 102, value);
            DDV_MinMaxInt(pDX, value, 1, 10);
        });
        Type(dialog, 102, test.text);
        // Moves the focus away from 102, so that finding it there later shows that the failure put
        // it back.
        dialog.GotoDlgCtrl(dialog.GetDlgItem(100));
        EXPECT_EQ(dialog.UpdateData(TRUE), test.passes ? TRUE : FALSE);
        if (test.passes) {
            EXPECT_TRUE(boxes.texts.empty());
            continue;
        }
        // All the texts are valid whole numbers, so `DDX_Text` accepts them and the refusal comes
        // from the range check, with its own message.
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Enter a whole number between 1 and 10."});
        EXPECT_EQ(AfxWidgetOf(&dialog)->focusWidget(), Widget(dialog, 102));
    }
}

}  // namespace
