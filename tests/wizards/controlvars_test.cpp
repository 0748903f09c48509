// The wizards' control variables against the test host: value lists and the
// twelve standard types, duplicate declarations, starting values (the
// host's beats the declared one), SetVarValue's comparison and formula
// expansion, the data exchange with the controls of a dialog template
// driven with QtTest, the required-field check, and the values kept between
// runs in the key store.
#include "wizards/controlvars.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QtTest/QTest>

#include "kernel/keystore.h"
#include "support/codegen/addin_host.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "ui/dataexchange.h"
#include "ui/dialog.h"
#include "ui/qt/controlsqt.h"
#include "ui/qt/wndqt.h"

namespace {

// ---------------------------------------------------------------------------
// Types

struct TListCase {
    const char* list;
    std::vector<std::string> values;
};

TEST(ControlVarTypes, ValueListsSplitAtCommasAndTrimTheirValues)
{
    // A comma ends a value, so an empty one between commas is kept, but the text after the last
    // comma counts only if something is there. Thus "," gives one empty value, "a,,b" gives three,
    // and "" gives none.
    const TListCase cases[] = {
        {" a , b ,", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a", {"a"}},
        {"", {}},
        {",", {""}},
        {"\tx\t,y", {"x", "y"}},
        {"a, b ,c ", {"a", "b", "c"}},
    };
    for (const TListCase& c : cases) {
        // With no initial value given, the type falls back on the first value of its list, or on
        // an empty string when the list is empty.
        CZWizControlVarType type(ZWIZ_FT_ENUM, "T", nullptr, c.list);
        std::vector<std::string> values;
        for (int i = 0; i < type.GetEnumSize(); ++i)
            values.push_back(type.GetEnumValue(i));
        EXPECT_EQ(values, c.values) << '"' << c.list << '"';
        EXPECT_EQ(type.GetInitialValue(), c.values.empty() ? "" : c.values[0]) << '"' << c.list << '"';
        // An index just outside either end gives an empty string, so callers need no range check
        // of their own.
        EXPECT_EQ(type.GetEnumValue(-1), "");
        EXPECT_EQ(type.GetEnumValue(type.GetEnumSize()), "");
    }
    // A given initial value wins over the first in the list. Looking up a value's index respects
    // case, and -1 means the value is not in the list.
    CZWizControlVarType given(ZWIZ_FT_ENUM, "T", "b", "a,b");
    EXPECT_EQ(given.GetInitialValue(), "b");
    EXPECT_EQ(given.GetEnumValueIndex("b"), 1);
    EXPECT_EQ(given.GetEnumValueIndex("B"), -1);
    CZWizControlVarType text(ZWIZ_FT_STRING, "S");
    EXPECT_EQ(text.GetInitialValue(), "");
}

TEST(ControlVarTypes, TypesAndVariablesCompareByTheBytesOfTheirNames)
{
    // Only names take part in the comparison: the two types called "B" are equal although one is
    // STRING and the other TEXT. Byte order puts "B" (0x42) before "a" (0x61).
    CZWizControlVarType upper(ZWIZ_FT_STRING, "B"), lower(ZWIZ_FT_STRING, "a"), same(ZWIZ_FT_TEXT, "B");
    EXPECT_TRUE(upper < lower);
    EXPECT_TRUE(upper == same);
    EXPECT_TRUE(lower >= upper);
    EXPECT_STREQ(static_cast<const char*>(upper), "B");

    CZWizControlVars vars;
    for (const char* name : {"b", "B", "a", "_x"})
        ASSERT_EQ(vars.AddVar(name, &upper), 1);
    // The second "a" is refused although it comes with another type, because the name alone
    // identifies a variable.
    EXPECT_EQ(vars.AddVar("a", &lower), 0);
    std::vector<std::string> order;
    // The position of the walk is kept in the collection itself, so two walks over the same
    // collection cannot be nested. Running off the end leaves no current variable, which the last
    // check below relies on.
    for (CZWizControlVar* var = vars.FindFirst(); var != nullptr; var = vars.FindNext())
        order.push_back(var->GetName());
    // The order is by byte value and not by insertion: "B" is 0x42, "_" is 0x5F, "a" is 0x61 and
    // "b" is 0x62.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "_x", "a", "b"}));
    EXPECT_EQ(vars.FindCurrent(), nullptr);
}

TEST(ControlVarTypes, FlagsSetAndClearOneBitEach)
{
    // Starting with two flags shows that setting one bit and clearing another both leave the
    // third, ZWIZ_VAR_CONFIG, as it was.
    CZWizControlVar var("V", nullptr, "x", ZWIZ_VAR_PERSISTENT | ZWIZ_VAR_CONFIG);
    var.SetFormula(1);
    var.SetPersistent(0);
    EXPECT_EQ(var.GetFlags(), ZWIZ_VAR_FORMULA | ZWIZ_VAR_CONFIG);
    EXPECT_FALSE(var.IsPersistent());
    EXPECT_TRUE(var.IsFormula());
    EXPECT_TRUE(var.IsConfig());
}

// ---------------------------------------------------------------------------
// The context against the host

class ControlContextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sys.Ready()) << sys.Why(); }

    std::string Dict(const char* name)
    {
        std::string value;
        return host.LookupValue(name, value) ? value : "<none>";
    }
    std::string StorePath() const { return sys.ConfigHome() + "/zorvane/" + TUserKeyStore::kCurrentUserFile; }

    // The order of these three members matters: the host is built on the system fixture and the
    // context on the host. Destruction runs the other way, so neither pointer outlives what it
    // points to.
    TSystemFixture sys{"zrvn-controlvars"};
    TTestAddInHost host{&sys.System()};
    CZWizControlContext context{&host, nullptr};
};

struct TStandardType {
    const char* name;
    int fundamental;
    std::vector<std::string> values;
    const char* initial;
};

TEST_F(ControlContextTest, TheTwelveStandardTypesCarryTheirListsAndInitialValues)
{
    // ACCESS and ACCESS_PRIV, BOOL and BOOL_1, and NY and NY_YES share their lists and differ only
    // in the initial value, so a variable's starting choice is picked through its type.
    const TStandardType want[] = {
        {"STRING", ZWIZ_FT_STRING, {}, ""},
        {"TEXT", ZWIZ_FT_TEXT, {}, ""},
        {"ACCESS", ZWIZ_FT_ENUM, {"Public", "Protected", "Private"}, "Public"},
        {"ACCESS_PRIV", ZWIZ_FT_ENUM, {"Public", "Protected", "Private"}, "Private"},
        {"BOOL", ZWIZ_FT_ENUM, {"0", "1"}, "0"},
        {"BOOL_1", ZWIZ_FT_ENUM, {"0", "1"}, "1"},
        {"CLSTYPE", ZWIZ_FT_ENUM, {"Class", "Struct", "Union", "FnGroup"}, "Class"},
        {"FNTYPE", ZWIZ_FT_ENUM, {"Normal", "Virtual", "PureVirtual", "Static"}, "Normal"},
        {"FNTYPE_S", ZWIZ_FT_ENUM, {"Normal", "Static"}, "Normal"},
        {"FNTYPE_V", ZWIZ_FT_ENUM, {"Normal", "Virtual", "PureVirtual"}, "Normal"},
        {"NY", ZWIZ_FT_ENUM, {"No", "Yes"}, "No"},
        {"NY_YES", ZWIZ_FT_ENUM, {"No", "Yes"}, "Yes"},
    };
    CZWizControlVarTypes& types = context.GetControlVarTypes();
    EXPECT_EQ(types.GetCount(), 12);
    for (const TStandardType& w : want) {
        const CZWizControlVarType* type = types.Find(w.name);
        ASSERT_NE(type, nullptr) << w.name;
        EXPECT_EQ(type->GetFundamentalType(), w.fundamental) << w.name;
        std::vector<std::string> values;
        for (int i = 0; i < type->GetEnumSize(); ++i)
            values.push_back(type->GetEnumValue(i));
        EXPECT_EQ(values, w.values) << w.name;
        EXPECT_EQ(type->GetInitialValue(), w.initial) << w.name;
    }
    EXPECT_EQ(types.Find("string"), nullptr);
    // A context made without a host starts with no types at all, not even the standard ones.
    CZWizControlContext bare;
    EXPECT_EQ(bare.GetControlVarTypes().GetCount(), 0);
}

TEST_F(ControlContextTest, DuplicatesAndUnknownTypesAreRefused)
{
    // AddTypes works through the array in order and stops at the first refusal without undoing
    // earlier entries: COLOUR stays, ACCESS is refused as a duplicate, and LATER is never reached.
    const TYPEINFO types[] = {{ZWIZ_FT_ENUM, "COLOUR", nullptr, "Red,Green"},
        {ZWIZ_FT_STRING, "ACCESS", nullptr, nullptr}, {ZWIZ_FT_STRING, "LATER", nullptr, nullptr}};
    EXPECT_EQ(context.AddTypes(types, 3), 0);
    EXPECT_NE(context.GetControlVarTypes().Find("COLOUR"), nullptr);
    EXPECT_EQ(context.GetControlVarTypes().Find("LATER"), nullptr);

    // A null type name stands for STRING. The unknown type makes the whole call return 0, yet
    // Name, declared before it, stays.
    const VARINFO vars[] = {{nullptr, "Name", "Shape", 0}, {"NOSUCHTYPE", "Other", nullptr, 0}};
    EXPECT_EQ(context.AddVars(vars, 2), 0);
    EXPECT_EQ(context.GetVarType("Name"), context.GetControlVarTypes().Find("STRING"));
    EXPECT_EQ(context.GetVarType("Other"), nullptr);
    // A refused second declaration must not touch the value either: the host still holds "Shape"
    // and not "again".
    EXPECT_EQ(context.AddVar("STRING", "Name", "again"), 0);
    EXPECT_EQ(Dict("Name"), "Shape");
}

TEST_F(ControlContextTest, TheHostsValueBeatsTheDeclaredInitialValue)
{
    // The host gets its value before the variable is declared, because the declaration is the
    // moment when the starting value is settled. Access has no value in the host, so its type's
    // initial "Public" is written there.
    host.AddValue("Name", "FromHost");
    const VARINFO vars[] = {{nullptr, "Name", "Declared", 0}, {"ACCESS", "Access", nullptr, 0}};
    ASSERT_EQ(context.AddVars(vars, 2), 1);
    EXPECT_EQ(Dict("Name"), "FromHost");
    EXPECT_EQ(Dict("Access"), "Public");
}

TEST_F(ControlContextTest, AnEqualValueIsNotWrittenAgain)
{
    ASSERT_EQ(context.AddVar(nullptr, "Name", "Shape"), 1);
    // Declaring the variable puts its starting value in the host, so the count is taken afterwards
    // and only the writes of SetVarValue show up in it.
    int writes = host.addValueCount;
    // A result of 0 here means that nothing had to be written, so callers can't take it for a
    // failure.
    EXPECT_EQ(context.SetVarValue("Name", "Shape", 1), 0);
    EXPECT_EQ(host.addValueCount, writes);
    EXPECT_EQ(context.SetVarValue("Name", "Circle", 1), 1);
    EXPECT_EQ(host.addValueCount, writes + 1);
    EXPECT_EQ(Dict("Name"), "Circle");
    // A null value is stored as an empty string; the variable stays known to the host.
    EXPECT_EQ(context.SetVarValue("Name", nullptr, 0), 1);
    EXPECT_EQ(Dict("Name"), "");
}

TEST_F(ControlContextTest, AFormulaReadsExpandedAndIsStoredAsItsExpansion)
{
    host.AddValue("Hungarian", "p");
    host.AddValue("Name", "Shape");
    ASSERT_EQ(context.AddVar(nullptr, "Member", "m_$(Hungarian)$(Name)", ZWIZ_VAR_FORMULA), 1);
    // The second argument asks for expansion. With it the host's values are put in, "m_" + "p" +
    // "Shape"; without it the formula text itself comes back.
    EXPECT_EQ(context.GetVarValue("Member", 1), "m_pShape");
    EXPECT_EQ(context.GetVarValue("Member", 0), "m_$(Hungarian)$(Name)");
    // The expansion of the current value compares equal: nothing written.
    int writes = host.addValueCount;
    // Both sides are expanded before they are compared, so "m_pShape" meets "m_pShape" and the
    // call returns 0.
    EXPECT_EQ(context.SetVarValue("Member", "m_$(Hungarian)$(Name)", 1), 0);
    EXPECT_EQ(host.addValueCount, writes);
    // A new formula is stored as the copy that was compared: expanded.
    EXPECT_EQ(context.SetVarValue("Member", "the$(Name)", 1), 1);
    // The stored text no longer contains $(Name), so a later change of Name can't reach Member any
    // more.
    EXPECT_EQ(Dict("Member"), "theShape");
    // Without expansion the text is stored as it is.
    EXPECT_EQ(context.SetVarValue("Member", "my$(Name)", 0), 1);
    EXPECT_EQ(Dict("Member"), "my$(Name)");
}

TEST_F(ControlContextTest, ResetVarsRestoresTheInitialValuesOfTheMaskedVariables)
{
    const VARINFO vars[] = {{nullptr, "Kept", "k", ZWIZ_VAR_PERSISTENT}, {nullptr, "Plain", "p", 0}};
    ASSERT_EQ(context.AddVars(vars, 2), 1);
    context.SetVarValue("Kept", "changed", 0);
    context.SetVarValue("Plain", "changed", 0);
    // The mask picks variables by their flags: Kept has the persistent bit and returns to "k",
    // while Plain has no flags and keeps its changed value. The mask of 0 further down does reach
    // Plain.
    context.ResetVars(ZWIZ_VAR_PERSISTENT);
    EXPECT_EQ(Dict("Kept"), "k");
    EXPECT_EQ(Dict("Plain"), "changed");
    context.ResetVars(0);
    EXPECT_EQ(Dict("Plain"), "p");
}

// ---------------------------------------------------------------------------
// Data exchange with a dialog template

enum {
    // In each radio group the buttons stand in the order of the type's value list, and their
    // captions without the ampersand spell those values. RESDLG_GROUP on the first button marks
    // where a group starts. Keep ids, captions and types in step when changing the template.
    IdCheck = 100,
    IdPublic = 101,
    IdProtected = 102,
    IdPrivate = 103,
    IdCombo = 104,
    IdName = 105,
    IdText = 106,
    IdLabel = 107,
    IdList = 108,
    IdPush = 109,
    IdFnNormal = 110,
    IdFnStatic = 111,
};

// clang-format off
const TResDialogItem kItems[] = {
    {IdCheck, "BUTTON", RESDLG_CHECKBOX, "&Inline", 7, 7, 100, 10},
    {IdPublic, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "P&ublic", 7, 21, 100, 10},
    {IdProtected, "BUTTON", RESDLG_RADIOBUTTON, "P&rotected", 7, 33, 100, 10},
    {IdPrivate, "BUTTON", RESDLG_RADIOBUTTON, "Pri&vate", 7, 45, 100, 10},
    {IdFnNormal, "BUTTON", RESDLG_RADIOBUTTON | RESDLG_GROUP, "&Normal", 7, 57, 100, 10},
    {IdFnStatic, "BUTTON", RESDLG_RADIOBUTTON, "&Static", 7, 69, 100, 10},
    {IdCombo, "COMBOBOX", RESDLG_DROPDOWNLIST, nullptr, 120, 7, 100, 60},
    {IdName, "EDIT", RESDLG_EDITTEXT, nullptr, 120, 23, 100, 12},
    {IdText, "EDIT", RESDLG_EDITTEXT | RESDLG_MULTILINE, nullptr, 120, 39, 100, 40},
    {IdLabel, "STATIC", RESDLG_LTEXT, "label", 7, 85, 100, 10},
    {IdList, "LISTBOX", RESDLG_LISTBOX, nullptr, 120, 85, 100, 30},
    {IdPush, "BUTTON", RESDLG_PUSHBUTTON, "push", 7, 100, 50, 14},
};
// clang-format on
const TResDialog kTemplate = {9301, "Variables", 0, 230, 130, kItems, std::size(kItems)};

// A dialog whose data exchange is handed in as a function, so the fixture can run its own
// context's DDX_Var calls whenever UpdateData is called.
class TVarDialog : public CDialog {
public:
    // The parameter has the member's name: in the initialiser the outer "exchange" is the member
    // and the inner one the parameter, which is moved from and must not be used in the body.
    explicit TVarDialog(std::function<void(CDataExchange*)> exchange) : exchange(std::move(exchange))
    {
        InitModalIndirect(&kTemplate);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { exchange(pDX); }

private:
    std::function<void(CDataExchange*)> exchange;
};

// Answers message boxes with OK while it lives, so that a test doesn't wait for a user, and
// records their texts and types. The destructor puts back the script that was set before. The
// script holds a pointer to this object, so the object must stay where it was built.
class ScriptedBoxes {
public:
    ScriptedBoxes()
    {
        previous = SetMessageBoxScript([this](const char* text, const char*, UINT type) {
            texts.push_back(text);
            types.push_back(type);
            return IDOK;
        });
    }
    ~ScriptedBoxes() { SetMessageBoxScript(previous); }

    std::vector<std::string> texts;
    std::vector<UINT> types;

private:
    TMessageBoxScript previous;
};

class ControlExchangeTest : public ControlContextTest {
protected:
    void SetUp() override
    {
        ControlContextTest::SetUp();
        // One variable for each kind of control in the template. They are declared before the
        // dialog is created, so any exchange from then on finds them.
        const VARINFO vars[] = {
            {"BOOL_1", "Inline", nullptr, 0},
            {"ACCESS", "Access", "Protected", 0},
            {"FNTYPE_S", "Kind", nullptr, 0},
            {"CLSTYPE", "ClassType", "Struct", 0},
            {nullptr, "Name", "Shape", 0},
            {"TEXT", "Comment", "one\ntwo\n", 0},
            {nullptr, "Label", "Caption", 0},
            {nullptr, "Push", "Pushed", 0},
        };
        ASSERT_EQ(context.AddVars(vars, static_cast<int>(std::size(vars))), 1);
        ASSERT_TRUE(dialog.CreateIndirect(&kTemplate));
    }
    // Goes from a control id to the Qt widget behind it, which QtTest needs to send real mouse and
    // key events.
    QWidget* Widget(int id) { return AfxWidgetOf(dialog.GetDlgItem(id)); }
    // Clicks a check box or radio button on its mark.
    void Click(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton, {}, QPoint(5, Widget(id)->height() / 2)); }

    void Exchange(CDataExchange* pDX)
    {
        context.DDX_Var(pDX, IdCheck, "Inline");
        // Access is bound through the middle button of its group and Kind through the first of its
        // own. The tests expect the whole group to be handled either way.
        context.DDX_Var(pDX, IdProtected, "Access");
        context.DDX_Var(pDX, IdFnNormal, "Kind");
        context.DDX_Var(pDX, IdCombo, "ClassType");
        context.DDX_Var(pDX, IdName, "Name", required);
        context.DDX_Var(pDX, IdText, "Comment");
        context.DDX_Var(pDX, IdLabel, "Label");
        // The list box is bound to Name after the edit control. The saving test still finds
        // "Circle" in Name, so this call must not overwrite what the edit control stored.
        context.DDX_Var(pDX, IdList, "Name");
        context.DDX_Var(pDX, IdPush, "Push");
        // Neither a control id missing from the template nor, on the next line, an undeclared
        // variable may make the exchange fail: UpdateData still returns true with both calls in
        // place.
        context.DDX_Var(pDX, 999, "Name");
        context.DDX_Var(pDX, IdName, "NoSuchVariable");
    }

    // Read again at each exchange, so a test can switch the required check on after the dialog has
    // been created.
    int required = 0;
    // Declared last and so destroyed first: its function uses the context and "required" through
    // the fixture's pointer.
    TVarDialog dialog{[this](CDataExchange* pDX) { Exchange(pDX); }};
};

TEST_F(ControlExchangeTest, LoadingFillsEachControlByItsClass)
{
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.IsDlgButtonChecked(IdCheck), BST_CHECKED);  // BOOL_1 on the first run
    EXPECT_EQ(dialog.IsDlgButtonChecked(IdPublic), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IdProtected), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IdPrivate), BST_UNCHECKED);
    // Kind was declared without a value, so it starts with the initial value of FNTYPE_S,
    // "Normal".
    EXPECT_EQ(dialog.IsDlgButtonChecked(IdFnNormal), BST_CHECKED);
    auto* combo = qobject_cast<QComboBox*>(Widget(IdCombo));
    ASSERT_NE(combo, nullptr);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // The template gives the combo box no entries; they come from the CLSTYPE list, in its order,
    // and the variable's value selects one of them.
    EXPECT_EQ(entries, (QStringList{"Class", "Struct", "Union", "FnGroup"}));
    EXPECT_EQ(combo->currentText(), "Struct");
    EXPECT_EQ(dialog.GetDlgItemText(IdName), "Shape");
    EXPECT_EQ(dialog.GetDlgItemText(IdLabel), "Caption");
    EXPECT_EQ(dialog.GetDlgItemText(IdPush), "Pushed");
    auto* text = static_cast<CEdit*>(dialog.GetDlgItem(IdText));
    // "one\ntwo\n" ends in a line break, and the edit control counts the empty line after it as a
    // third.
    EXPECT_EQ(text->GetLineCount(), 3);
    EXPECT_EQ(text->GetLine(0), "one");
    EXPECT_EQ(text->GetLine(1), "two");
}

TEST_F(ControlExchangeTest, SavingStoresWhatTheUserChose)
{
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // Inline starts checked because BOOL_1 begins with "1", so one click unchecks it and "0" is
    // stored.
    Click(IdCheck);
    Click(IdPrivate);
    Click(IdFnStatic);
    auto* combo = qobject_cast<QComboBox*>(Widget(IdCombo));
    combo->setCurrentIndex(2);
    // The field still holds the loaded "Shape", and typed keys would be added to it, so it is
    // emptied first.
    AfxSetControlText(Widget(IdName), "");
    QTest::keyClicks(Widget(IdName), "Circle");
    // Saving tidies multi-line text: the two blank lines after "A" become one, the spaces after
    // "B" go, and the blank lines at the end shrink to a single closing line break.
    AfxSetControlText(Widget(IdText), "A\n\n\nB   \nC\n\n");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(Dict("Inline"), "0");
    EXPECT_EQ(Dict("Access"), "Private");
    EXPECT_EQ(Dict("Kind"), "Static");
    EXPECT_EQ(Dict("ClassType"), "Union");
    EXPECT_EQ(Dict("Name"), "Circle");
    EXPECT_EQ(Dict("Comment"), "A\n\nB\nC\n");
    // Labels and buttons with captions are never read back.
    EXPECT_EQ(Dict("Label"), "Caption");
    EXPECT_EQ(Dict("Push"), "Pushed");
}

TEST_F(ControlExchangeTest, ABlankRequiredFieldKeepsThePageAndFocusesTheControl)
{
    ScriptedBoxes boxes;
    required = 1;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    AfxSetControlText(Widget(IdName), "");
    // The failed check makes UpdateData return false, which is what keeps a page open. Exactly one
    // box is shown, although other DDX_Var calls also name the variable.
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "You left a required input field blank (for control variable \"Name\").\n\n"
                              "Please enter a non-blank value.");
    // The mask leaves just the icon bits, so the choice of buttons in the low bits is not tested
    // here.
    EXPECT_EQ(boxes.types[0] & 0xF0, MB_ICONWARNING);
    EXPECT_EQ(AfxWidgetOf(&dialog)->focusWidget(), Widget(IdName));

    // Switching validation off skips the check but not the transfer: no second box appears, and
    // the blank text is stored.
    context.SetEnableDDV(0);
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(Dict("Name"), "");
}

struct TEditCase {
    const char* text;
    const char* forEdit;
};

TEST(ControlVarText, EditTextsGetCrLfAndLinesAreJoinedAsTextVariablesKeepThem)
{
    // Each line feed becomes CR LF and carriage returns already there are dropped first, so
    // "A\r\nB\r" neither gets a doubled CR nor keeps the one at its end.
    const TEditCase cases[] = {
        {"", ""},
        {"A\nB", "A\r\nB"},
        {"A\r\nB\r", "A\r\nB"},
        {"\n\n", "\r\n\r\n"},
    };
    for (const TEditCase& c : cases) {
        // The old content shows that the function replaces the output string and does not append
        // to it, even for empty input.
        std::string out = "old";
        CZWizControlContext::FmtTextForEditCtrl(c.text, out);
        EXPECT_EQ(out, c.forEdit) << c.text;
    }
    using Lines = std::vector<std::string>;
    EXPECT_EQ(CZWizControlContext::JoinEditLines(Lines{"A", "", "", "B", "C", "", ""}), "A\n\nB\nC\n");
    // Leading blank lines are reduced to one but not removed, and trailing spaces and tabs are cut
    // off. Lines that are all blank, as in the next case, give an empty string without a line
    // break.
    EXPECT_EQ(CZWizControlContext::JoinEditLines(Lines{"", "", "A \t"}), "\nA\n");
    EXPECT_EQ(CZWizControlContext::JoinEditLines(Lines{"", "  "}), "");
}

// ---------------------------------------------------------------------------
// Values between runs

class PersistenceTest : public ControlContextTest {
protected:
    static constexpr const char* kAddIn = "ZrvnWiz.zwz";
    static constexpr const char* kWizard = "Empty Class";

    // Takes the context as a parameter so that a test can declare the same variables in a second
    // one, as a later run of the wizard would.
    void Declare(CZWizControlContext& into)
    {
        const VARINFO vars[] = {
            {"ACCESS", "Access", nullptr, ZWIZ_VAR_PERSISTENT},
            {"TEXT", "Comment", nullptr, ZWIZ_VAR_PERSISTENT},
            {nullptr, "Member", "m_$(Name)", ZWIZ_VAR_PERSISTENT | ZWIZ_VAR_FORMULA},
            {nullptr, "Scratch", "s", 0},
        };
        ASSERT_EQ(into.AddVars(vars, static_cast<int>(std::size(vars))), 1);
    }
    // The section name contains both the add-in and the wizard, so two wizards of one add-in keep
    // their values apart.
    std::string Key() const { return CZWizControlContext::FmtSubKey(kAddIn, kWizard); }
};

TEST_F(PersistenceTest, SavedVariablesComeBackInAFreshContext)
{
    EXPECT_EQ(Key(), "Software\\Zorvane\\AddIns\\ZrvnWiz.zwz\\Wizards\\Empty Class");
    host.AddValue("Name", "Shape");
    Declare(context);
    context.SetVarValue("Access", "Private", 0);
    context.SetVarValue("Comment", "one\n\ntwo\n", 0);
    context.SetVarValue("Scratch", "changed", 0);
    ASSERT_EQ(context.SaveVars(kAddIn, kWizard), 1);

    // The new host uses the same system fixture and thus the same store, but it has no value for
    // Name. "m_Shape" can therefore come only from the saved text, not from expanding the formula
    // again.
    TTestAddInHost fresh(&sys.System());
    CZWizControlContext again(&fresh, nullptr);
    Declare(again);
    ASSERT_EQ(again.LoadVars(kAddIn, kWizard), 1);
    EXPECT_EQ(again.GetVarValue("Access", 0), "Private");
    EXPECT_EQ(again.GetVarValue("Comment", 0), "one\n\ntwo\n");
    // A formula is saved as read, expanded.
    EXPECT_EQ(again.GetVarValue("Member", 0), "m_Shape");
    // Scratch lacks the persistent flag, so its changed value is not saved and the declared one is
    // back.
    EXPECT_EQ(again.GetVarValue("Scratch", 0), "s");

    std::string section = Key();
    // Three entries are expected, and Scratch is not among them. A value with line breaks is
    // written quoted with \x0a escapes, so it stays on one line of the file; plain values are
    // written bare.
    EXPECT_EQ(ReadWithConfigParser(StorePath()), section + "|Access|Private\n" + section +
                                                     "|Comment|str:\"one\\x0a\\x0atwo\\x0a\"\n" + section +
                                                     "|Member|m_Shape\n");
}

TEST_F(PersistenceTest, NonStringAndOverlongValuesAreIgnored)
{
    TUserKeyStore store;
    // The values go straight into the store, because SaveVars would not produce a number. One of
    // the wrong kind is passed over, and Access keeps its starting value.
    ASSERT_EQ(store.SetNumber(Key().c_str(), 2, "Access"), 1);
    // These two lines sit on either side of the length limit: 8192 characters are ignored, 8191
    // are still loaded in full.
    ASSERT_EQ(store.SetValue(Key().c_str(), std::string(8192, 'x').c_str(), "Comment"), 1);
    ASSERT_EQ(store.SetValue(Key().c_str(), std::string(8191, 'y').c_str(), "Member"), 1);
    Declare(context);
    // Skipped values don't count as a failure, so the result is still 1.
    ASSERT_EQ(context.LoadVars(kAddIn, kWizard), 1);
    EXPECT_EQ(context.GetVarValue("Access", 0), "Public");
    EXPECT_EQ(context.GetVarValue("Comment", 0), "");
    EXPECT_EQ(context.GetVarValue("Member", 0), std::string(8191, 'y'));
}

TEST_F(PersistenceTest, NothingSavedLeavesTheStartingValues)
{
    Declare(context);
    // A section that doesn't exist yet, as on a first run, is a success too.
    EXPECT_EQ(context.LoadVars(kAddIn, kWizard), 1);
    EXPECT_EQ(context.GetVarValue("Access", 0), "Public");
}

TEST_F(PersistenceTest, AReadOnlyStoreFailsTheSaveAfterTryingEveryVariable)
{
    Declare(context);
    // The first save creates the store file, so there is one to make read-only.
    ASSERT_EQ(context.SaveVars(kAddIn, kWizard), 1);
    ASSERT_EQ(::chmod(StorePath().c_str(), 0444), 0);
    std::string before = ReadText(StorePath());
    // Declaring and saving have already looked values up in the host, so the record is cleared to
    // show the second save alone.
    host.lookups.clear();
    EXPECT_EQ(context.SaveVars(kAddIn, kWizard), 0);
    // All three persistent variables are looked up although the writes fail, so SaveVars goes on
    // after a failure and reports it only in its result.
    EXPECT_EQ(host.lookups, (std::vector<std::string>{"Access", "Comment", "Member"}));
    EXPECT_EQ(ReadText(StorePath()), before);
}

}  // namespace
