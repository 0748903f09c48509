// The program zrvnedit on a desktop of its own (Xvfb with openbox), used by
// hand: real clicks and keys (XTest) where the program's probe says its
// windows, controls, tree rows and menu items are drawn. A new user's first
// start shows the sample class Point, which each test works on as a person
// would: a member data item added by mouse only and by keyboard only and
// saved, one menu for one right click, the function windows that Shift and
// Ctrl with a right click open, and nodes dragged with the left and the
// right button, given up with Esc or from the drop menu. What the person
// sees is read through the probe, what is stored with sqlite3; pictures go
// to build/tests/ for a person to look at, and a failing test leaves one of
// its own.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"

namespace {

const std::vector<std::string> kCategories = {
    "General Information", "Member Data Items", "Constructors", "Member Functions"};
const std::vector<std::string> kFunctions = {
    "Offset(int dx, int dy)", "X() -- [Inline, Const]", "Y() -- [Inline, Const]"};
// The control ids of the member data sheet's Declaration field, its Private
// and Public buttons, and the sheets' OK.
constexpr int kDeclarationField = 198;
constexpr int kPrivateButton = 101;
constexpr int kPublicButton = 103;
constexpr int kOkButton = 1;
// The control id of a function sheet's name.
constexpr int kFunctionName = 101;
// The entries of the drop menu of a right-button drag.
const std::vector<std::string> kDropMenu = {
    "Copy Here", "Move Here", "Copy and Replace Here", "Move and Replace Here", "", "Cancel"};

class EditByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
        ASSERT_TRUE(found) << person.Why();
        frame = *found;
    }

    // The tree row, menu-bar entry or menu item of the frame with `text`.
    TProbeEntry Row(const std::string& text) { return ExpectItem(person, frame, text); }
    // The item of the open pop-up menu with `text`.
    TProbeEntry MenuItem(const std::string& text) { return ExpectMenuItem(person, text); }
    TProbeControl Control(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? *control : TProbeControl();
    }
    // The rows of the class tree, in order.
    std::vector<TProbeEntry> Rows() { return person.Entries(frame, "drawn"); }
    // The texts of the rows one level below the row `parent`.
    std::vector<std::string> Under(const std::string& parent)
    {
        const std::vector<TProbeEntry> rows = Rows();
        auto at = std::find_if(rows.begin(), rows.end(), [&](const TProbeEntry& row) { return row.text == parent; });
        std::vector<std::string> texts;
        if (at == rows.end()) {
            ADD_FAILURE() << "no row " << parent;
            return texts;
        }
        for (auto row = at + 1; row != rows.end() && row->level > at->level; ++row)
            if (row->level == at->level + 1)
                texts.push_back(row->text);
        return texts;
    }
    // The text of the row that has the tree's focus.
    std::string Current()
    {
        for (const TProbeEntry& row : Rows())
            if (row.current)
                return row.text;
        return "(none)";
    }
    std::vector<std::string> Selected()
    {
        std::vector<std::string> texts;
        for (const TProbeEntry& row : Rows())
            if (row.selected)
                texts.push_back(row.text);
        return texts;
    }
    // The pop-ups (menus and lists) on the screen.
    std::vector<TProbeWindow> Menus()
    {
        std::vector<TProbeWindow> menus;
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            std::copy_if(windows->begin(), windows->end(), std::back_inserter(menus),
                [](const TProbeWindow& window) { return window.popup || window.menu; });
        return menus;
    }
    bool Shown(const std::string& title)
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        return windows && std::any_of(windows->begin(), windows->end(),
                              [&](const TProbeWindow& window) { return window.title == title; });
    }
    // The titles of the frame's class and text windows.
    std::vector<std::string> ChildWindows()
    {
        std::vector<std::string> titles;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            for (const TProbeControl& control : *controls)
                if (control.className == "QMdiSubWindow")
                    titles.push_back(control.text);
        return titles;
    }
    // Point Class opened to its categories and its member functions, by
    // double clicks.
    void OpenPointsFunctions()
    {
        ASSERT_TRUE(person.DoubleClick(Row("Point Class"))) << person.Why();
        ASSERT_EQ(Under("Point Class"), kCategories);
        ASSERT_TRUE(person.DoubleClick(Row("Member Functions"))) << person.Why();
        ASSERT_EQ(Under("Member Functions"), kFunctions);
    }
    // A picture for a person to look at, in build/tests/.
    void Shoot(const std::string& name) { EXPECT_TRUE(person.Shoot(name)) << person.Why(); }

    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    // Point's member data items as stored, "declaration:access" in name
    // order. A row's kind is bits 12 to 15 of its flags (1 for member data),
    // the access its low three bits (1 public, 2 protected, 4 private); the
    // name has a '$' before the declared name.
    std::string StoredMemberData()
    {
        return Says("select group_concat(replace(szName, '$', '') || ':' || (dwFlags & 7), ' ') from (select * "
                    "from Data where cid = (select cid from Class where szName = 'Point') and "
                    "(dwFlags >> 12) & 15 = 1 order by szName)");
    }
    void Quit()
    {
        ASSERT_TRUE(person.User().Send("[Quit]"));
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    TProbeWindow frame;
};

TEST_F(EditByHand, AClickOnTheSampleClassAndThePlusKeyOpenItsCategories)
{
    EXPECT_EQ(frame.className, "QMainWindow");
    EXPECT_EQ(person.Texts(frame, "drawn"), (std::vector<std::string>{"Point Class"}));

    TProbeEntry row = Row("Point Class");
    EXPECT_FALSE(row.expanded);
    ASSERT_TRUE(person.Click(row)) << person.Why();
    ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
    EXPECT_EQ(Under("Point Class"), kCategories);
    row = Row("Point Class");
    EXPECT_TRUE(row.expanded);
    EXPECT_TRUE(row.current);
    const TProbeEntry category = Row("Constructors");
    EXPECT_EQ(category.level, row.level + 1);
    EXPECT_GT(category.rect.y, row.rect.y);
    Shoot("edit_by_hand_point_class_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// Click Point Class, double-click it open, right-click Member Data Items,
// click New Member Data..., click the Declaration field, type int m_z,
// click Public, click OK; then File, Save.
TEST_F(EditByHand, ByMouseOnlyAPublicMemberDataItemIsAddedAndSaved)
{
    const std::string before = StoredMemberData();
    ASSERT_EQ(before, "int m_x:4 int m_y:4");
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.DoubleClick(Row("Point Class"))) << person.Why();
    ASSERT_EQ(Under("Point Class"), kCategories);
    ASSERT_TRUE(person.RightClick(Row("Member Data Items"))) << person.Why();
    ASSERT_EQ(Menus().size(), 1u);
    ASSERT_TRUE(person.Click(MenuItem("New Member Data..."))) << person.Why();

    std::optional<TProbeWindow> sheet = person.Window("^New Member Data$");
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_TRUE(Menus().empty());
    ASSERT_TRUE(person.Click(Control(*sheet, kDeclarationField))) << person.Why();
    ASSERT_TRUE(person.Type("int m_z")) << person.Why();
    const TProbeControl publicAccess = Control(*sheet, kPublicButton);
    EXPECT_EQ(publicAccess.text, "P&ublic");
    ASSERT_TRUE(person.Click(publicAccess)) << person.Why();
    EXPECT_EQ(Control(*sheet, kPublicButton).checked, 1);
    EXPECT_EQ(Control(*sheet, kPrivateButton).checked, 0) << "Private";
    EXPECT_EQ(Control(*sheet, kDeclarationField).text, "int m_z");
    Shoot("edit_by_hand_new_member_data_xcb");
    const TProbeControl ok = Control(*sheet, kOkButton);
    EXPECT_EQ(ok.text, "OK");
    ASSERT_TRUE(person.Click(ok)) << person.Why();

    EXPECT_FALSE(Shown("New Member Data"));
    EXPECT_EQ(Under("Member Data Items"), (std::vector<std::string>{"int m_x", "int m_y", "int m_z"}));
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class *"});
    EXPECT_EQ(StoredMemberData(), before) << "stored before the save";

    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    const TProbeEntry save = MenuItem("Save");
    EXPECT_EQ(save.shortcut, "Ctrl+S");
    EXPECT_TRUE(save.enabled);
    ASSERT_TRUE(person.Click(save)) << person.Why();
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(StoredMemberData(), "int m_x:4 int m_y:4 int m_z:1");
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class"});
    Shoot("edit_by_hand_saved_by_mouse_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The same with the keyboard only: the plus key of the keypad opens the
// class, Down moves to Member Data Items, the menu key opens its menu, Down
// and Return choose New Member Data..., the declaration is typed into the
// first field, Alt+U chooses Public, Return is OK and Ctrl+S saves.
TEST_F(EditByHand, ByKeyboardOnlyAPublicMemberDataItemIsAddedAndSaved)
{
    std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->active, frame.xid);
    EXPECT_EQ(focus->className, "QAbstractScrollArea") << "the class tree has the focus";
    EXPECT_EQ(Current(), "Point Class");
    ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
    ASSERT_EQ(Under("Point Class"), kCategories);
    ASSERT_TRUE(person.Press("Down") && person.Press("Down")) << person.Why();
    EXPECT_EQ(Current(), "Member Data Items");
    ASSERT_TRUE(person.Press("Menu")) << person.Why();
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_TRUE(MenuItem("New Member Data...").enabled);
    ASSERT_TRUE(person.Press("Down") && person.Press("Return")) << person.Why();

    std::optional<TProbeWindow> sheet = person.Window("^New Member Data$");
    ASSERT_TRUE(sheet) << person.Why();
    focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->active, sheet->xid);
    EXPECT_EQ(focus->id, kDeclarationField) << "the Declaration field has the focus at once";
    ASSERT_TRUE(person.Type("int m_z")) << person.Why();
    ASSERT_TRUE(person.Press("alt+u")) << person.Why();
    EXPECT_EQ(Control(*sheet, kPublicButton).checked, 1) << "Public";
    EXPECT_EQ(Control(*sheet, kDeclarationField).text, "int m_z");
    ASSERT_TRUE(person.Press("Return")) << person.Why();

    EXPECT_FALSE(Shown("New Member Data"));
    EXPECT_EQ(Under("Member Data Items"), (std::vector<std::string>{"int m_x", "int m_y", "int m_z"}));
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(StoredMemberData(), "int m_x:4 int m_y:4 int m_z:1");
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class"});
    Shoot("edit_by_hand_saved_by_keys_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// One right click on a node is one menu, which Escape closes; a left drag
// after it copies a function onto Member Functions, and so does a second
// one; Esc during a third gives it up.
TEST_F(EditByHand, OneRightClickIsOneMenuAndLeftDragsWorkAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.RightClick(Row("X() -- [Inline, Const]"))) << person.Why();
    const std::vector<TProbeWindow> menus = Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_FALSE(person.Texts(menus.front(), "menu").empty());
    EXPECT_EQ(Current(), "X() -- [Inline, Const]");
    Shoot("edit_by_hand_one_menu_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_TRUE(Menus().empty());

    ASSERT_TRUE(person.Drag(Row("X() -- [Inline, Const]"), Row("Member Functions"))) << person.Why();
    EXPECT_EQ(Under("Member Functions"),
        (std::vector<std::string>{kFunctions[0], kFunctions[1], kFunctions[1], kFunctions[2]}));
    ASSERT_TRUE(person.Drag(Row("Y() -- [Inline, Const]"), Row("Member Functions"))) << person.Why();
    const std::vector<std::string> copied = {kFunctions[0], kFunctions[1], kFunctions[1], kFunctions[2], kFunctions[2]};
    EXPECT_EQ(Under("Member Functions"), copied);
    EXPECT_TRUE(Menus().empty());
    Shoot("edit_by_hand_dragged_xcb");

    // Offset held, moved onto Member Functions, and Esc before the release.
    const TProbeEntry offset = Row("Offset(int dx, int dy)");
    const TProbeEntry category = Row("Member Functions");
    ASSERT_TRUE(person.Shows(offset.rect, offset.xid)) << person.Why();
    TXInput& hands = person.Hands();
    const TScreenPoint from = Centre(offset.rect);
    const TScreenPoint to = Centre(category.rect);
    hands.MoveTo(from.x, from.y);
    hands.Press(TMouseButton::Left);
    // The program counts keys and buttons, not moves, and the toolkit merges
    // the moves that queue up: a Shift pressed and let go, which drops
    // nothing, comes after each stretch of moves and tells when it was taken.
    // The first stretch begins the drag, the second reaches the target.
    hands.MoveTo(from.x + (to.x - from.x) / 3, from.y);
    ASSERT_TRUE(person.Press("Shift_L")) << person.Why();
    hands.MoveTo(to.x, to.y);
    ASSERT_TRUE(person.Press("Shift_L")) << person.Why();
    EXPECT_EQ(Current(), "Member Functions") << "the drop target shows";
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_EQ(Current(), "Offset(int dx, int dy)") << "the dragged node is the focus again";
    hands.Release(TMouseButton::Left);
    ASSERT_TRUE(person.Handled()) << person.Why();
    EXPECT_EQ(Under("Member Functions"), copied) << "nothing dropped";
    EXPECT_EQ(Current(), "Offset(int dx, int dy)");
    EXPECT_EQ(Selected(), std::vector<std::string>{"Offset(int dx, int dy)"});
}

// A right-button drag ends in the drop menu: Copy Here copies; Escape or
// Cancel drops nothing and ends the drag, so that the next left click
// selects.
TEST_F(EditByHand, ARightButtonDragShowsTheDropMenu)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.Drag(Row("X() -- [Inline, Const]"), Row("Member Functions"), TMouseButton::Right))
        << person.Why();
    const std::vector<TProbeWindow> menus = Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(person.Texts(menus.front(), "menu"), kDropMenu);
    Shoot("edit_by_hand_drop_menu_xcb");
    ASSERT_TRUE(person.Click(MenuItem("Copy Here"))) << person.Why();
    EXPECT_TRUE(Menus().empty());
    const std::vector<std::string> copied = {kFunctions[0], kFunctions[1], kFunctions[1], kFunctions[2]};
    EXPECT_EQ(Under("Member Functions"), copied);

    const std::vector<std::string> rows = person.Texts(frame, "drawn");
    for (const char* leave : {"Escape", "Cancel"}) {
        SCOPED_TRACE(leave);
        ASSERT_TRUE(person.Drag(Row("Y() -- [Inline, Const]"), Row("Member Functions"), TMouseButton::Right))
            << person.Why();
        ASSERT_EQ(Menus().size(), 1u);
        if (std::string(leave) == "Escape")
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        else
            ASSERT_TRUE(person.Click(MenuItem("Cancel"))) << person.Why();
        EXPECT_TRUE(Menus().empty());
        EXPECT_EQ(person.Texts(frame, "drawn"), rows);
        ASSERT_TRUE(person.Click(Row("Offset(int dx, int dy)"))) << person.Why();
        EXPECT_EQ(Selected(), std::vector<std::string>{"Offset(int dx, int dy)"});
        EXPECT_EQ(Current(), "Offset(int dx, int dy)");
        EXPECT_EQ(person.Texts(frame, "drawn"), rows) << "the click dropped something";
    }
}

// Ctrl with a right click opens a function's properties, Ctrl and Shift
// its description, Shift its body, each in its own window and with no menu.
TEST_F(EditByHand, RightClicksWithShiftAndCtrlOpenAFunctionsWindows)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    const std::string offset = "Offset(int dx, int dy)";
    ASSERT_TRUE(person.RightClick(Row(offset), kCtrlHeld)) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Member Function$");
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(Control(*sheet, kFunctionName).text, "Offset") << "the function's name";
    Shoot("edit_by_hand_function_properties_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("Member Function"));

    ASSERT_TRUE(person.RightClick(Row(offset), kCtrlHeld | kShiftHeld)) << person.Why();
    EXPECT_TRUE(Menus().empty());
    const std::string description = "Point::Offset(int dx, int dy)  [Description]";
    std::vector<std::string> windows = ChildWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), description), windows.end())
        << ::testing::PrintToString(windows);

    ASSERT_TRUE(person.RightClick(Row(offset), kShiftHeld)) << person.Why();
    EXPECT_TRUE(Menus().empty());
    windows = ChildWindows();
    const std::string body = "Point::Offset(int dx, int dy)  [Function Body]";
    EXPECT_NE(std::find(windows.begin(), windows.end(), body), windows.end()) << ::testing::PrintToString(windows);
    EXPECT_EQ(windows.size(), 3u) << ::testing::PrintToString(windows);
    std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->className, "QsciScintilla") << "the body's text has the focus";
    Shoot("edit_by_hand_function_windows_xcb");
}

}  // namespace
