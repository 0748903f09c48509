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
// its own. One test does the same on the team's repository on a server
// (skipped without a server for the tests).
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "daorepo/daodatabase.h"
#include "kernel/dbalias.h"
#include "kernel/inifile.h"
#include "support/appframe/person.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/uiprobe_client.h"
#include "support/platform/xwindows.h"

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
// The control id of the class sheet's name.
constexpr int kClassName = 100;
// The include sheet's file name.
constexpr int kIncludeNameField = 198;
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
        std::optional<std::vector<std::string>> titles = person.ChildTitles(frame);
        EXPECT_TRUE(titles) << person.Why();
        return titles.value_or(std::vector<std::string>());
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
    // The box the program shows (a question, a warning: a message box, or
    // another window with the frame's title), if one shows.
    std::optional<TProbeWindow> Box()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.className == "QMessageBox" || (window.xid != frame.xid && window.title == frame.title))
                    return window;
        return std::nullopt;
    }
    // The box that comes over `owner` (the program's top modal window),
    // once it is exposed: the window manager places a window before it
    // shows it, so its buttons are where the program says; null, failing
    // the test, when none comes. A box that takes the window of the one
    // just answered is seen so too: the key or click that answered returned
    // once the program had closed that one.
    std::optional<TProbeWindow> BoxOver(const TProbeWindow& owner)
    {
        if (std::optional<TProbeWindow> box = person.Probe().WaitModalOver(owner.xid))
            return box;
        std::string shown;
        if (std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows())
            for (const TProbeWindow& window : *windows)
                shown += " [" + window.title + " " + window.className + (window.modal ? " modal]" : "]");
        ADD_FAILURE() << "no box over " << owner.title << ":" << shown << " " << person.Probe().Error();
        return std::nullopt;
    }
    // The texts of a box's controls that say something (its text and its
    // buttons), in order.
    std::vector<std::string> BoxTexts(const TProbeWindow& box)
    {
        std::vector<std::string> texts;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            for (const TProbeControl& control : *controls)
                if (!control.text.empty())
                    texts.push_back(control.text);
        return texts;
    }
    // Clicks the button of the box with `text`.
    void Answer(const TProbeWindow& box, const std::string& text)
    {
        std::optional<TProbeControl> button = person.Control(box, text);
        ASSERT_TRUE(button) << person.Why() << " " << ::testing::PrintToString(BoxTexts(box));
        ASSERT_TRUE(person.Click(*button)) << person.Why();
    }
    // How heavy the text of a row is drawn: the mean length of the runs of
    // dark pixels along the row's pixel lines, about 1 for the strokes of
    // the normal font and 2 for the bold one. Rows compared are not
    // selected, so that their text is dark on a light ground.
    double StrokeWidth(const TProbeEntry& row)
    {
        TXWindows screen;
        std::string why;
        EXPECT_TRUE(screen.Open(why)) << why;
        const std::vector<std::uint8_t> greys = screen.Greys(row.rect.x, row.rect.y, row.rect.width, row.rect.height);
        EXPECT_FALSE(greys.empty()) << row.text;
        long runs = 0, dark = 0;
        for (int line = 0; line < row.rect.height && !greys.empty(); ++line) {
            bool inRun = false;
            for (int column = 0; column < row.rect.width; ++column) {
                const bool ink = greys[static_cast<std::size_t>(line) * row.rect.width + column] < 128;
                dark += ink;
                runs += ink && !inRun;
                inRun = ink;
            }
        }
        return runs == 0 ? 0.0 : static_cast<double>(dark) / static_cast<double>(runs);
    }
    // The sheet of Point's constructor (by Alt+Return on its row) on its
    // Build Tag page.
    void OpenTheConstructorsBuildTag(std::optional<TProbeWindow>& sheet)
    {
        ASSERT_NO_FATAL_FAILURE(OpenPoint());
        ASSERT_TRUE(person.DoubleClick(Row("Constructors"))) << person.Why();
        ASSERT_TRUE(person.Click(Row("Point() -- Constructor"))) << person.Why();
        ASSERT_TRUE(person.Press("alt+Return")) << person.Why();
        sheet = person.Window("^Constructor$");
        ASSERT_TRUE(sheet) << person.Why();
        std::optional<TProbeEntry> tab = person.Item(*sheet, "Build Tag");
        ASSERT_TRUE(tab && person.Click(*tab)) << person.Why();
    }
    // Point Class opened to its categories by a click and the plus key.
    void OpenPoint()
    {
        ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
        ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
        ASSERT_EQ(Under("Point Class"), kCategories);
    }
    // Changes the value of a string node by its sheet (Alt+Enter).
    // The row is clicked unless it is the current one: a second click on the
    // row just clicked would be a double click, which opens its sheet too.
    void EditString(const std::string& row, const std::string& title, const std::string& value)
    {
        if (Current() != row) {
            ASSERT_TRUE(person.Click(Row(row))) << person.Why();
        }
        ASSERT_TRUE(person.Press("alt+Return")) << person.Why();
        std::optional<TProbeWindow> sheet = person.Window(title);
        ASSERT_TRUE(sheet) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+a") && person.Type(value) && person.Press("Return")) << person.Why();
        ASSERT_FALSE(Shown(title)) << "Return left the sheet open";
        EXPECT_FALSE(Box()) << "no box after the sheet";
    }

    // Answers OK in the box of a failure over the frame, which names
    // `named`; no second box follows.
    void AnswerTheBoxNaming(const std::string& named)
    {
        std::optional<TProbeWindow> box = BoxOver(frame);
        ASSERT_TRUE(box) << "no box naming " << named;
        const std::vector<std::string> texts = BoxTexts(*box);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.find(named) != std::string::npos;
        })) << ::testing::PrintToString(texts);
        ASSERT_NO_FATAL_FAILURE(Answer(*box, "OK"));
        EXPECT_FALSE(Box()) << "a second box";
    }
    // The title of the active class, text or source window: the checked
    // entry of the Window menu's list, without its number.
    std::string ActiveChild()
    {
        if (!person.Click(Row("Window"))) {
            ADD_FAILURE() << person.Why();
            return "";
        }
        std::string active = "(none)";
        for (const TProbeWindow& menu : Menus())
            if (std::optional<std::vector<TProbeEntry>> items = person.Probe().Items(menu.xid))
                for (const TProbeEntry& item : *items)
                    if (item.checked && item.text.find(' ') != std::string::npos)
                        active = item.text.substr(item.text.find(' ') + 1);
        EXPECT_TRUE(person.Press("Escape")) << person.Why();
        return active;
    }
    // Activates the window titled `title` from the Window menu's list.
    void ActivateFromWindowMenu(const std::string& title)
    {
        ASSERT_TRUE(person.Click(Row("Window"))) << person.Why();
        for (const TProbeWindow& menu : Menus())
            if (std::optional<std::vector<TProbeEntry>> items = person.Probe().Items(menu.xid))
                for (const TProbeEntry& item : *items)
                    if (item.text.ends_with(" " + title)) {
                        ASSERT_TRUE(person.Click(item)) << person.Why();
                        return;
                    }
        FAIL() << "no " << title << " in the Window menu";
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

// In a function's body, typed into first, Ctrl with the menu key opens the
// smart-insert menu (the function's parameters, then the class's names) and
// the menu key alone the editor's own.
TEST_F(EditByHand, CtrlWithTheMenuKeyInABodyIsTheSmartInsertMenuAndTheKeyAloneTheEditors)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.RightClick(Row("Offset(int dx, int dy)"), kShiftHeld)) << person.Why();
    ASSERT_TRUE(person.Window("^Zorvane Class Composer$")) << person.Why();
    ASSERT_TRUE(person.Type("x") && person.Press("BackSpace")) << person.Why();

    ASSERT_TRUE(person.Press("ctrl+Menu")) << person.Why();
    std::vector<TProbeWindow> menus = Menus();
    ASSERT_EQ(menus.size(), 1u);
    std::vector<std::string> entries = person.Texts(menus.front(), "menu");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "1)  dx") << ::testing::PrintToString(entries);
    Shoot("edit_by_hand_smart_insert_menu_key_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_TRUE(Menus().empty());

    ASSERT_TRUE(person.Press("Menu")) << person.Why();
    menus = Menus();
    ASSERT_EQ(menus.size(), 1u);
    entries = person.Texts(menus.front(), "menu");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Undo"), entries.end()) << ::testing::PrintToString(entries);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                  [](const std::string& entry) { return entry.find(")  ") != std::string::npos; }),
        0)
        << ::testing::PrintToString(entries);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

// With the class window maximised, the body's window opens maximised over
// the frame's whole area, and the frame's title names what it edits, since
// its own title bar is gone.
TEST_F(EditByHand, AMaximisedBodyWindowFillsTheFrameAndIsNamedByItsTitle)
{
    // The child window titled `title`, as the probe sees it now.
    auto child = [&](const std::string& title) {
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            for (const TProbeControl& control : *controls)
                if (control.className == "QMdiSubWindow" && control.text == title)
                    return control.rect;
        ADD_FAILURE() << "no window " << title;
        return TProbeRect();
    };
    // A double click on its title bar maximises the class window.
    const TProbeRect normal = child("Point Class");
    ASSERT_TRUE(person.DoubleClick(TProbeRect{normal.x + normal.width / 2, normal.y + 2, 8, 8})) << person.Why();
    ASSERT_TRUE(person.Window("^Zorvane Class Composer - \\[Point Class\\]$")) << person.Why();
    const TProbeRect area = child("Point Class");

    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.RightClick(Row("Offset(int dx, int dy)"), kShiftHeld)) << person.Why();
    const std::string body = "Point::Offset(int dx, int dy)  [Function Body]";
    ASSERT_TRUE(
        person.Window("^Zorvane Class Composer - \\[Point::Offset\\(int dx, int dy\\)  \\[Function Body\\]\\]$"))
        << person.Why();
    EXPECT_EQ(child(body), area) << "maximised, without a title bar of its own, it fills the frame";
    Shoot("edit_by_hand_maximised_body_xcb");
}

// Del on a stored function asks the question alone, with OK and Cancel:
// Cancel keeps the function and shows no box after it; OK deletes it.
TEST_F(EditByHand, DeleteAsksAPlainQuestionThatCancelAnswers)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    const std::string offset = kFunctions[0];
    ASSERT_TRUE(person.Click(Row(offset))) << person.Why();
    ASSERT_TRUE(person.Press("Delete")) << person.Why();
    std::optional<TProbeWindow> box = BoxOver(frame);
    ASSERT_TRUE(box) << "no question";
    const std::vector<std::string> asked = BoxTexts(*box);
    EXPECT_EQ(asked, (std::vector<std::string>{"Okay to delete Member Function?", "OK", "Cancel"}));
    Shoot("edit_by_hand_delete_question_xcb");
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "Cancel"));
    EXPECT_FALSE(Box()) << "a second box after Cancel";
    EXPECT_EQ(Under("Member Functions"), kFunctions);
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class"}) << "nothing changed";

    ASSERT_TRUE(person.Click(Row(offset))) << person.Why();
    ASSERT_TRUE(person.Press("Delete")) << person.Why();
    box = BoxOver(frame);
    ASSERT_TRUE(box) << "no question";
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "OK"));
    EXPECT_FALSE(Box());
    EXPECT_EQ(Under("Member Functions"), (std::vector<std::string>{kFunctions[1], kFunctions[2]}));
}

// A copy of Offset pasted with Ctrl+V on Member Functions stands in sort
// order at once, is stored, and stands there again at the next start.
TEST_F(EditByHand, APastedFunctionTakesItsPlaceInSortOrder)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    const std::vector<std::string> pasted = {kFunctions[0], kFunctions[0], kFunctions[1], kFunctions[2]};
    ASSERT_TRUE(person.Click(Row(kFunctions[0]))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+c")) << person.Why();
    ASSERT_TRUE(person.Click(Row("Member Functions"))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+v")) << person.Why();
    EXPECT_FALSE(Box());
    EXPECT_EQ(Under("Member Functions"), pasted);
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(Under("Member Functions"), pasted);
    EXPECT_EQ(Says("select count(*) from Member where cid = (select cid from Class where szName = 'Point') and "
                   "szName = 'Offset'"),
        "2");
    Shoot("edit_by_hand_pasted_in_order_xcb");

    ASSERT_NO_FATAL_FAILURE(Quit());
    const pid_t again = person.User().StartAndWait();
    ASSERT_NE(again, 0);
    ASSERT_TRUE(person.Watch(again)) << person.Why();
    std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(found) << person.Why();
    frame = *found;
    ASSERT_TRUE(person.DoubleClick(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.DoubleClick(Row("Member Functions"))) << person.Why();
    EXPECT_EQ(Under("Member Functions"), pasted);
}

// The sheet of the stored class opens from Tree > Properties and from
// Alt+Enter on its root; renaming the class, whose header file name follows
// its name, warns first: Cancel keeps the sheet open and the name, OK
// renames it.
// While a class's sheet is open over its window, the frame is disabled
// under it as a Windows owner is: a click on the frame's menu opens no menu,
// and none of its commands can run inside the sheet's loop.
TEST_F(EditByHand, TheFramesMenusTakeNoClickWhileASheetIsOpen)
{
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Press("alt+Return")) << person.Why();
    ASSERT_TRUE(person.Window("^Class$")) << person.Why();
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->popup, 0u) << "a menu of the frame opened under the sheet";
    EXPECT_TRUE(Shown("Class"));
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_FALSE(Shown("Class"));
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    EXPECT_TRUE(MenuItem("New Class...").enabled);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

// The Build Tag page's Browse... opens the tag browser; its Cancel leaves
// the page as it was and shows nothing: a cancel is no failure to report.
TEST_F(EditByHand, ACancelledBuildTagBrowserLeavesThePageAndSaysNothing)
{
    std::optional<TProbeWindow> sheet;
    ASSERT_NO_FATAL_FAILURE(OpenTheConstructorsBuildTag(sheet));
    std::optional<TProbeControl> browse = person.Control(*sheet, "&Browse...");
    ASSERT_TRUE(browse && person.Click(*browse)) << person.Why();
    std::optional<TProbeWindow> browser = person.Window("^Select Build Tag$");
    ASSERT_TRUE(browser) << person.Why();
    Shoot("edit_by_hand_build_tag_browser_xcb");
    std::optional<TProbeControl> cancel = person.Control(*browser, "&Cancel");
    ASSERT_TRUE(cancel && person.Click(*cancel)) << person.Why();
    EXPECT_FALSE(Shown("Select Build Tag"));
    EXPECT_FALSE(Box()) << "a box after Cancel: "
                        << ::testing::PrintToString(Box() ? BoxTexts(*Box()) : std::vector<std::string>());
    ASSERT_TRUE(Shown("Constructor"));
    std::optional<TProbeControl> tag = person.Control(*sheet, 100);
    ASSERT_TRUE(tag) << person.Why();
    EXPECT_EQ(tag->text, "");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("Constructor"));
}

// A new user's message browser lists the message-map entries of the shipped
// message data; the one chosen opens the message parameter wizard, whose
// arguments make the entry of the page.
TEST_F(EditByHand, ANewUsersMessageBrowserListsMessagesAndOpensTheParameterWizard)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.RightClick(Row("Offset(int dx, int dy)"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Message..."))) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^New Message$");
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeControl> browse = person.Control(*sheet, "&Browse Messages...");
    ASSERT_TRUE(browse && person.Click(*browse)) << person.Why();
    std::optional<TProbeWindow> browser = person.Window("^Select$");
    ASSERT_TRUE(browser) << person.Why();
    std::optional<std::vector<TProbeEntry>> messages = person.Probe().Items(browser->xid, "100");
    ASSERT_TRUE(messages) << person.Probe().Error();
    std::vector<std::string> names;
    for (const TProbeEntry& entry : *messages)
        names.push_back(entry.text);
    EXPECT_GT(names.size(), 100u);
    for (const char* name : {"ON_COMMAND", "ON_NOTIFY", "ON_WM_PAINT", "EV_COMMAND"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    Shoot("edit_by_hand_message_browser_xcb");
    // The list opens at its top; the person types the name to reach it.
    ASSERT_TRUE(person.Type("ON_COMMAND")) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*browser, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();

    std::optional<TProbeWindow> wizard = person.Window("^Message Parameter Wizard$");
    ASSERT_TRUE(wizard) << person.Why();
    EXPECT_EQ(Control(*wizard, 100).text, "ON_COMMAND(id, memberFxn)");
    EXPECT_EQ(Control(*wizard, 112).text, "*");
    ASSERT_TRUE(person.Click(Control(*wizard, 111)) && person.Type("ID_FILE_NEW")) << person.Why();
    Shoot("edit_by_hand_message_wizard_xcb");
    ASSERT_TRUE(person.Click(Control(*wizard, kOkButton))) << person.Why();
    EXPECT_FALSE(Shown("Message Parameter Wizard"));
    EXPECT_EQ(Control(*sheet, 198).text, "ON_COMMAND(ID_FILE_NEW, *)");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("New Message"));
}

// A look-up tag whose name the dictionary does not know: the page shows the
// sample without look-up and greys the look-up box, and what OK keeps is
// what the page showed, so that no refresh or save says "Build tag lookup
// failed" again and again.
TEST_F(EditByHand, ALookUpTheDictionaryCannotAnswerIsNotKeptPastThePage)
{
    std::optional<TProbeWindow> sheet;
    ASSERT_NO_FATAL_FAILURE(OpenTheConstructorsBuildTag(sheet));
    ASSERT_TRUE(person.Click(Control(*sheet, 100)) && person.Type("DEBUG")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_TRUE(Control(*sheet, 102).enabled) << "DEBUG is in the dictionary";
    ASSERT_TRUE(person.Click(Control(*sheet, 102))) << person.Why();
    EXPECT_EQ(Control(*sheet, 106).text, "#if defined(_DEBUG)");
    ASSERT_TRUE(person.Click(Control(*sheet, 100)) && person.Press("ctrl+a") && person.Type("NOSUCHTAG"))
        << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_FALSE(Control(*sheet, 102).enabled);
    EXPECT_EQ(Control(*sheet, 106).text, "#if NOSUCHTAG");
    ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
    EXPECT_FALSE(Shown("Constructor"));
    EXPECT_FALSE(Box()) << ::testing::PrintToString(Box() ? BoxTexts(*Box()) : std::vector<std::string>());
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_FALSE(Box()) << ::testing::PrintToString(Box() ? BoxTexts(*Box()) : std::vector<std::string>());
    EXPECT_EQ(Says("SELECT szBuildTag FROM Member WHERE cid=1 AND szName='*' AND szBuildTag<>'';"), "0NOSUCHTAG");
}

// A static initializer typed for a member that is not static has nowhere to
// go in the generated code: Generate Code says so, naming the member, and
// goes on when told to.
TEST_F(EditByHand, GenerateCodeNamesANonStaticMemberWhoseStaticInitializerItDrops)
{
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    ASSERT_TRUE(person.DoubleClick(Row("Member Data Items"))) << person.Why();
    ASSERT_TRUE(person.RightClick(Row("int m_x"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Static Initializer..."))) << person.Why();
    ASSERT_TRUE(person.Type("42")) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_NE(Says("SELECT iidExtra FROM Member WHERE cid=1 AND szName LIKE '%m_x';"), "0");

    ASSERT_TRUE(person.Click(Row("Tools"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Generate Code..."))) << person.Why();
    std::optional<TProbeWindow> options = person.Window("^Code Generator$");
    ASSERT_TRUE(options) << person.Why();
    ASSERT_TRUE(person.Click(Control(*options, kOkButton))) << person.Why();
    std::optional<TProbeWindow> box = BoxOver(frame);
    ASSERT_TRUE(box);
    const std::vector<std::string> texts = BoxTexts(*box);
    const auto says = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(),
            [&](const std::string& shown) { return shown.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(says("Static initializer of a non-static member data item ignored")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(says("int m_x")) << ::testing::PrintToString(texts);
    Shoot("edit_by_hand_static_initializer_warning_xcb");
    ASSERT_NO_FATAL_FAILURE(Answer(*box, person.Control(*box, "&Yes") ? "&Yes" : "OK"));
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_FALSE(Box()) << ::testing::PrintToString(Box() ? BoxTexts(*Box()) : std::vector<std::string>());
}

TEST_F(EditByHand, TheStoredClassesSheetOpensAndARenameWarns)
{
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    ASSERT_TRUE(person.DoubleClick(Row("General Information"))) << person.Why();
    ASSERT_NO_FATAL_FAILURE(EditString("Header File: point.h", "Header File", "*.h"));
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_EQ(Says("select szHeaderFile from Class where szName = 'Point'"), "*.h");

    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Click(Row("Tree"))) << person.Why();
    const TProbeEntry properties = MenuItem("Properties...");
    EXPECT_TRUE(properties.enabled);
    ASSERT_TRUE(person.Click(properties)) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Class$");
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_EQ(Control(*sheet, kClassName).text, "Point");
    Shoot("edit_by_hand_class_sheet_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("Class"));

    ASSERT_TRUE(person.Press("alt+Return")) << person.Why();
    sheet = person.Window("^Class$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kClassName))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type("Shape") && person.Press("Return")) << person.Why();
    std::optional<TProbeWindow> box = BoxOver(*sheet);
    ASSERT_TRUE(box) << "no warning";
    const std::vector<std::string> warned = BoxTexts(*box);
    EXPECT_NE(std::find(warned.begin(), warned.end(), "Warning #2006"), warned.end())
        << ::testing::PrintToString(warned);
    EXPECT_TRUE(std::any_of(warned.begin(), warned.end(), [](const std::string& text) {
        return text.find("based on the class name, which you just changed") != std::string::npos;
    })) << ::testing::PrintToString(warned);
    Shoot("edit_by_hand_rename_warning_xcb");
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "&No"));
    EXPECT_FALSE(Box()) << "a second box after No";
    EXPECT_TRUE(Shown("Class")) << "the sheet stays open";
    EXPECT_EQ(Row("Point Class").text, "Point Class");

    ASSERT_TRUE(person.Press("Return")) << person.Why();
    box = BoxOver(*sheet);
    ASSERT_TRUE(box) << "no warning";
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "&Yes"));
    EXPECT_FALSE(Box());
    EXPECT_FALSE(Shown("Class"));
    EXPECT_EQ(Row("Shape Class").text, "Shape Class");
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(Says("select group_concat(szName) from Class"), "Shape");
}

// A copy of Keywords pasted on the root, on General Information and on
// Keywords replaces the class's keywords (changed since the copy) after the
// question, which Cancel refuses; a description pasted on the description
// likewise. No paste ends in an error box, and the copy's keywords are
// stored.
TEST_F(EditByHand, SameKindCopiesPasteOnTheRootAndTheNodesThatTakeThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    ASSERT_TRUE(person.DoubleClick(Row("General Information"))) << person.Why();
    ASSERT_NO_FATAL_FAILURE(EditString("Keywords: sample geometry", "Keywords", "copied words"));
    const std::string stored = "Keywords: copied words";
    ASSERT_TRUE(person.Click(Row(stored))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+c")) << person.Why();
    struct Case {
        const char* target;
        const char* answer;
        const char* shown;
    };
    const Case cases[] = {
        {"Point Class", "OK", "Keywords: copied words"},
        {"General Information", "OK", "Keywords: copied words"},
        {"Keywords: other words", "Cancel", "Keywords: other words"},
        {"Keywords: other words", "OK", "Keywords: copied words"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.target) + " " + each.answer);
        const std::vector<std::string> before = Under("General Information");
        if (std::find(before.begin(), before.end(), stored) != before.end()) {
            ASSERT_NO_FATAL_FAILURE(EditString(stored, "Keywords", "other words"));
        }
        // A second click on the row just clicked would be a double click,
        // which opens its sheet.
        if (Current() != each.target) {
            ASSERT_TRUE(person.Click(Row(each.target))) << person.Why();
        }
        ASSERT_TRUE(person.Press("ctrl+v")) << person.Why();
        std::optional<TProbeWindow> box = BoxOver(frame);
        ASSERT_TRUE(box) << "no question";
        EXPECT_EQ(BoxTexts(*box), (std::vector<std::string>{"Okay to replace Keywords?", "OK", "Cancel"}));
        ASSERT_NO_FATAL_FAILURE(Answer(*box, each.answer));
        EXPECT_FALSE(Box()) << "a box after the question";
        const std::vector<std::string> general = Under("General Information");
        EXPECT_EQ(std::count_if(general.begin(), general.end(),
                      [](const std::string& row) { return row.rfind("Keywords", 0) == 0; }),
            1)
            << ::testing::PrintToString(general);
        EXPECT_NE(std::find(general.begin(), general.end(), each.shown), general.end())
            << ::testing::PrintToString(general);
    }
    ASSERT_TRUE(person.Click(Row("Description"))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+c")) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+v")) << person.Why();
    std::optional<TProbeWindow> box = BoxOver(frame);
    ASSERT_TRUE(box) << "no question";
    EXPECT_EQ(BoxTexts(*box), (std::vector<std::string>{"Okay to replace Description?", "OK", "Cancel"}));
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "OK"));
    EXPECT_FALSE(Box()) << "a box after the question";
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_FALSE(Box());
    EXPECT_EQ(Says("select szKeywords from Class where szName = 'Point'"), "copied words");
}

// The alias keys of each kind of node, and the right clicks with Shift, Ctrl
// and Ctrl+Shift, open what the node maps them to.
TEST_F(EditByHand, AliasKeysOpenWhatEachKindOfNodeMapsThemTo)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.DoubleClick(Row("Member Data Items"))) << person.Why();
    struct Case {
        const char* row;
        const char* key;    // a chord, or shift, ctrl, ctrl+shift for a right click
        const char* opens;  // a class window's title, or a dialog's as ^title$
    };
    const Case cases[] = {
        {"Offset(int dx, int dy)", "ctrl+f", "Point::Offset(int dx, int dy)  [Function Body]"},
        {"Offset(int dx, int dy)", "ctrl+a", "Point::Offset(int dx, int dy)  [Description]"},
        {"int m_x", "ctrl+f", "Point::int m_x  [Static Initializer]"},
        {"int m_x", "ctrl+a", "Point::int m_x  [Description]"},
        {"int m_y", "shift", "Point::int m_y  [Static Initializer]"},
        {"int m_y", "ctrl+shift", "Point::int m_y  [Description]"},
        {"int m_y", "ctrl", "^Member Data$"},
        {"General Information", "ctrl+h", "Point  [Modification History]"},
        {"Point Class", "ctrl+f", "^Custom Code$"},
        {"Point Class", "ctrl+r", "^New Template Argument$"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.row) + " " + each.key);
        const std::string key = each.key;
        if (key == "shift" || key == "ctrl" || key == "ctrl+shift") {
            const unsigned held = key == "shift" ? kShiftHeld : key == "ctrl" ? kCtrlHeld : kCtrlHeld | kShiftHeld;
            ASSERT_TRUE(person.RightClick(Row(each.row), held)) << person.Why();
        } else {
            ASSERT_TRUE(person.Click(Row(each.row))) << person.Why();
            ASSERT_TRUE(person.Press(key)) << person.Why();
        }
        EXPECT_TRUE(Menus().empty());
        EXPECT_FALSE(Box());
        if (each.opens[0] == '^') {
            std::optional<TProbeWindow> dialog = person.Window(each.opens);
            ASSERT_TRUE(dialog) << person.Why();
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        } else {
            const std::vector<std::string> windows = ChildWindows();
            EXPECT_NE(std::find(windows.begin(), windows.end(), each.opens), windows.end())
                << ::testing::PrintToString(windows);
        }
    }

    // Custom Code, made from the root's menu with its first block, asks for
    // a new block on Ctrl+F. The class is folded to its categories first,
    // so that all of them are in view.
    ASSERT_TRUE(person.Press("Home") && person.Press("minus") && person.Press("KP_Add")) << person.Why();
    EXPECT_EQ(Current(), "Point Class");
    ASSERT_TRUE(person.Press("Menu")) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Custom Code..."))) << person.Why();
    std::optional<TProbeWindow> choice = person.Window("^Custom Code$");
    ASSERT_TRUE(choice) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    EXPECT_EQ(Under("Custom Code"), std::vector<std::string>{"Custom Code in Header Before Includes"});
    ASSERT_TRUE(person.Click(Row("Custom Code"))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+f")) << person.Why();
    EXPECT_FALSE(Box());
    choice = person.Window("^Custom Code$");
    ASSERT_TRUE(choice) << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Box()) << "Cancel is no failure to show";
}

// Ctrl+F on the root asks where the custom code goes; Escape leaves the
// class as it was with the root current, so that Ctrl+F asks again.
TEST_F(EditByHand, ACancelledCustomCodeChoiceLeavesTheRootCurrent)
{
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(person.Press("ctrl+f")) << person.Why();
        ASSERT_TRUE(person.Window("^Custom Code$")) << person.Why();
        ASSERT_TRUE(person.Press("Escape")) << person.Why();
        EXPECT_FALSE(Box());
        EXPECT_EQ(Current(), "Point Class");
        EXPECT_EQ(Under("Point Class"), kCategories) << "no Custom Code left behind";
    }
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class"}) << "nothing changed";
}

// Categories, "Template Arguments" among them, are drawn in the bold font,
// leaves in the normal one.
TEST_F(EditByHand, CategoriesAreDrawnBold)
{
    ASSERT_NO_FATAL_FAILURE(OpenPointsFunctions());
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+r")) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^New Template Argument$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Type("class T") && person.Press("Return")) << person.Why();
    EXPECT_FALSE(Box());
    ASSERT_TRUE(person.Click(Row(kFunctions[2]))) << person.Why();
    Shoot("edit_by_hand_fonts_xcb");
    const double leaf = StrokeWidth(Row(kFunctions[0]));
    EXPECT_GT(leaf, 0.5);
    EXPECT_LT(leaf, 1.6) << "a leaf is drawn in the normal font";
    for (const char* category : {"General Information", "Member Functions", "Constructors", "Template Arguments"})
        EXPECT_GT(StrokeWidth(Row(category)), leaf * 1.4) << category << " is drawn bold";
}


// Both of Point's data members deleted, one after the other: "Member Data
// Items" leaves the tree with the second, stays away after the save (which
// stores no member data), and comes back with a member added from the
// class's own menu.
TEST_F(EditByHand, ACategoryWithoutItemsLeavesTheTreeUntilOneIsAdded)
{
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    ASSERT_TRUE(person.DoubleClick(Row("Member Data Items"))) << person.Why();
    ASSERT_EQ(Under("Member Data Items"), (std::vector<std::string>{"int m_x", "int m_y"}));
    for (const char* member : {"int m_x", "int m_y"}) {
        SCOPED_TRACE(member);
        ASSERT_TRUE(person.Click(Row(member)) && person.Press("Delete")) << person.Why();
        std::optional<TProbeWindow> box = BoxOver(frame);
        ASSERT_TRUE(box) << "no question";
        ASSERT_NO_FATAL_FAILURE(Answer(*box, "OK"));
    }
    const std::vector<std::string> without = {"General Information", "Constructors", "Member Functions"};
    EXPECT_EQ(Under("Point Class"), without);
    Shoot("edit_by_hand_no_member_data_xcb");
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(StoredMemberData(), "");
    EXPECT_EQ(Says("select iidMemberDataList from Class where szName = 'Point'"), "0");
    EXPECT_EQ(Under("Point Class"), without);

    ASSERT_TRUE(person.RightClick(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Member Data Item..."))) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^New Member Data$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kDeclarationField)) && person.Type("int m_z")) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
    EXPECT_EQ(Under("Point Class"), kCategories);
    EXPECT_EQ(Under("Member Data Items"), std::vector<std::string>{"int m_z"});
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(StoredMemberData(), "int m_z:4");
}

// Drags files from another program (the tests' own drag source, through
// the desktop's drag protocol) with the person's mouse: a second pair of
// hands holds the source's button, since its press and release go to the
// source, not to the composer. The release waits until the window under the
// pointer has taken the drag, as a person waits for the cursor to say so.
class FileDrop {
public:
    explicit FileDrop(TPerson& person) : person(person) {}

    // Starts the source at the screen's top left corner, beside the
    // composer's frame, with `files`.
    bool Start(const std::vector<std::string>& files)
    {
        std::vector<std::string> args = {"20", "20"};
        args.insert(args.end(), files.begin(), files.end());
        std::string why;
        if (!hands.Open(why))
            return Fail(why);
        if (!source.StartInteractive(ZRVN_TEST_BIN_DIR "/test_xdndsource", args))
            return Fail("the drag source does not start");
        return Expect("shown");
    }
    // Presses on the source, moves to `to` and lets go once the window there
    // takes the drag.
    bool DropAt(const TScreenPoint& to)
    {
        hands.MoveTo(100, 50);
        hands.Press(TMouseButton::Left);
        for (int step = 1; step <= 8; ++step)
            hands.MoveTo(100 + (to.x - 100) * step / 8, 50 + (to.y - 50) * step / 8);
        if (!Expect("action 1"))
            return false;
        hands.Release(TMouseButton::Left);
        return true;
    }
    // The source's last word: whether the drop was taken.
    bool Dropped() { return Expect("dropped 1"); }
    const std::string& Why() const { return why; }

private:
    // Reads the source's lines until `line`; other actions on the way are
    // the windows the pointer crossed.
    bool Expect(const std::string& line)
    {
        std::string said;
        while (source.ReadLine(said))
            if (said == line)
                return true;
            else if (said.rfind("action ", 0) != 0)
                return Fail("the drag source said \"" + said + "\", not \"" + line + "\"");
        return Fail("the drag source ended before \"" + line + "\"");
    }
    bool Fail(const std::string& reason)
    {
        why = reason;
        return false;
    }

    TPerson& person;
    TXInput hands;
    TProgramRun source;
    std::string why;
};

// A header dragged from another program onto Point's tree opens the new
// include's sheet with the file's path; OK and Ctrl+S store the include
// row. The same drag onto the frame's background asks the frame's question
// about the file instead.
TEST_F(EditByHand, AHeaderDraggedFromAnotherProgramOntoTheTreeBecomesAnInclude)
{
    const std::string header = person.User().At("work/shape.h");
    WriteText(header, "#pragma once\n");
    ASSERT_NO_FATAL_FAILURE(OpenPoint());
    {
        FileDrop drop(person);
        ASSERT_TRUE(drop.Start({header})) << drop.Why();
        ASSERT_TRUE(drop.DropAt(Centre(Row("Member Functions").rect))) << drop.Why();
        std::optional<TProbeWindow> sheet = person.Window("^New Include File$");
        ASSERT_TRUE(sheet) << person.Why();
        EXPECT_EQ(Control(*sheet, kIncludeNameField).text, header);
        Shoot("edit_by_hand_dropped_header_xcb");
        ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
        EXPECT_TRUE(drop.Dropped()) << drop.Why();
    }
    EXPECT_FALSE(Box());
    // The new include is shown where it went, under Header Includes, as the
    // sheet's pathname formatting (the file name only) made it.
    EXPECT_EQ(Under("Include Files"), std::vector<std::string>{"Header Includes"});
    EXPECT_EQ(Under("Header Includes"), std::vector<std::string>{"\"shape.h\""});
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class *"});
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(Says("select szName from Data where szName like '%shape.h' and cid = (select cid from Class where "
                   "szName = 'Point')"),
        "shape.h");

    // The frame's background, below the class window.
    FileDrop drop(person);
    ASSERT_TRUE(drop.Start({header})) << drop.Why();
    ASSERT_TRUE(drop.DropAt({frame.rect.x + frame.rect.width - 80, frame.rect.y + frame.rect.height - 80}))
        << drop.Why();
    std::optional<TProbeWindow> box = BoxOver(frame);
    ASSERT_TRUE(box) << "no question";
    Shoot("edit_by_hand_dropped_on_the_frame_xcb");
    const std::vector<std::string> asked = BoxTexts(*box);
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const std::string& text) {
        return text.find("shape.h") != std::string::npos;
    })) << ::testing::PrintToString(asked);
    // "Would you like to open it using your program editor?" No.
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "&No"));
    EXPECT_TRUE(drop.Dropped()) << drop.Why();
    EXPECT_FALSE(Box());
    EXPECT_EQ(Says("select count(*) from Data where szName like '%shape.h'"), "1") << "the frame adds no include";
}

// The root's General Information... asks which item to make with one group
// of radio buttons: one is chosen at a time, by a click or by the arrow keys.
TEST_F(EditByHand, TheGeneralInformationChoiceIsOneGroupOfRadioButtons)
{
    ASSERT_TRUE(person.RightClick(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("General Information..."))) << person.Why();
    std::optional<TProbeWindow> choice = person.Window("^General Information$");
    ASSERT_TRUE(choice) << person.Why();
    auto chosen = [&] {
        std::vector<int> ids;
        for (int id = 101; id <= 107; ++id)
            if (Control(*choice, id).checked == 1)
                ids.push_back(id);
        return ids;
    };
    for (int id = 101; id <= 107; ++id)
        EXPECT_EQ(Control(*choice, id).className, "QRadioButton") << id;
    EXPECT_EQ(chosen(), std::vector<int>{101});
    ASSERT_TRUE(person.Click(Control(*choice, 104))) << person.Why();
    EXPECT_EQ(chosen(), std::vector<int>{104});
    ASSERT_TRUE(person.Press("Down")) << person.Why();
    EXPECT_EQ(chosen(), std::vector<int>{105}) << "the arrow key moves the choice within the group";
    Shoot("edit_by_hand_general_information_choice_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_FALSE(Shown("General Information"));
    EXPECT_FALSE(Box()) << "Cancel is no failure to show";
}

// A class renamed "R&D" is listed in the Window menu under its own name, the
// ampersand shown, not taken as the next letter's mnemonic.
// Edit Source opens the class's generated header and source in front,
// with the keys in the editor, and a second Edit Source brings the same
// windows forward: two windows on one file would each save over the other.
TEST_F(EditByHand, EditSourceShowsEachSourceOnceInFrontWithTheKeys)
{
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Click(Row("Tools"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Generate Code..."))) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Code Generator$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    const auto isSource = [](const std::string& title) {
        return title.ends_with("/point.h") || title.ends_with("/point.cpp");
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("Edit Source " + std::to_string(run + 1));
        if (run == 1) {
            ASSERT_NO_FATAL_FAILURE(ActivateFromWindowMenu("Point Class"));
        }
        ASSERT_TRUE(person.Click(Row("Tools"))) << person.Why();
        ASSERT_TRUE(person.Click(MenuItem("Edit Source..."))) << person.Why();
        sheet = person.Window("^Source Editor$");
        ASSERT_TRUE(sheet) << person.Why();
        ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
        ASSERT_TRUE(person.User().Send(""));
        const std::vector<std::string> children = ChildWindows();
        EXPECT_EQ(std::count_if(children.begin(), children.end(), isSource), 2) << ::testing::PrintToString(children);
        std::optional<TProbeFocus> focus = person.Probe().Focus();
        ASSERT_TRUE(focus) << person.Probe().Error();
        EXPECT_EQ(focus->className, "QsciScintilla");
        EXPECT_TRUE(isSource(ActiveChild()));
    }
    Shoot("edit_by_hand_edit_source_xcb");
}

// A project file typed into Select Project's dialog that is not there is
// refused with a box that names it, and no project becomes the active one.
TEST_F(EditByHand, SelectProjectRefusesAProjectFileThatIsNotThere)
{
    const std::string missing = person.User().At("gone/demo.zpj");
    const auto dictionaryItem = [&] {
        EXPECT_TRUE(person.Click(Row("File"))) << person.Why();
        EXPECT_TRUE(person.Click(MenuItem("Active Project..."))) << person.Why();
        const TProbeEntry item = MenuItem("Edit Project Dictionary");
        EXPECT_TRUE(person.Press("Escape") && person.Press("Escape")) << person.Why();
        return item;
    };
    EXPECT_FALSE(dictionaryItem().enabled) << "a project is active at the start";
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Active Project..."))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Select Project..."))) << person.Why();
    std::optional<TProbeWindow> dialog = person.Window("^Open Project$");
    ASSERT_TRUE(dialog) << person.Why();
    ASSERT_TRUE(person.Type(missing) && person.Press("Return")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(AnswerTheBoxNaming(missing));
    EXPECT_FALSE(dictionaryItem().enabled) << "the missing file became the active project";
}

// While a box asks its question or tells a failure, the tree under it
// takes no right click: no inspector menu opens there, whose commands would
// open sheets over the box that waits for its answer.
TEST_F(EditByHand, ARightClickUnderABoxOpensNoMenu)
{
    const auto rightClickOpensNothing = [&] {
        ASSERT_TRUE(person.RightClick(Row("Point Class"))) << person.Why();
        EXPECT_TRUE(Menus().empty()) << "a menu opened under the box";
        if (!Menus().empty()) {
            Shoot("edit_by_hand_right_click_under_a_box_xcb");
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        }
    };
    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Press("Delete")) << person.Why();
    std::optional<TProbeWindow> box = BoxOver(frame);
    ASSERT_TRUE(box) << "no question";
    ASSERT_NO_FATAL_FAILURE(rightClickOpensNothing());
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "Cancel"));

    // The box of a failure: a project file that is not there.
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Active Project..."))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Select Project..."))) << person.Why();
    ASSERT_TRUE(person.Window("^Open Project$")) << person.Why();
    ASSERT_TRUE(person.Type(person.User().At("gone.zpj")) && person.Press("Return")) << person.Why();
    box = BoxOver(frame);
    ASSERT_TRUE(box) << "no box for the missing file";
    ASSERT_NO_FATAL_FAILURE(rightClickOpensNothing());
    ASSERT_NO_FATAL_FAILURE(Answer(*box, "OK"));
    EXPECT_FALSE(Box()) << "a second box";
    EXPECT_EQ(person.Texts(frame, "drawn"), std::vector<std::string>{"Point Class"});
}

// A working folder typed into Working Directory's dialog that is not there
// is refused with a box that names it, and the settings keep no such folder.
TEST_F(EditByHand, WorkingDirectoryRefusesAFolderThatIsNotThere)
{
    const std::string missing = person.User().At("gone-folder");
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Working Directory..."))) << person.Why();
    std::optional<TProbeWindow> dialog = person.Window("^Change Directory$");
    ASSERT_TRUE(dialog) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type(missing) && person.Press("Return")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(AnswerTheBoxNaming(missing));
    ASSERT_NO_FATAL_FAILURE(Quit());
    for (const char* file : {"Zorvane.ini", "ZrvnUser.ini"}) {
        const std::string settings = ReadText(person.User().At(std::string("config/zorvane/") + file));
        EXPECT_EQ(settings.find("gone-folder"), std::string::npos) << file << ":\n" << settings;
    }
}

// A folder chosen in Working Directory's dialog is the one the dialog shows
// when it opens again, not the folder it showed before.
TEST_F(EditByHand, WorkingDirectoryOpensAtTheFolderChosenLast)
{
    const std::string chosen = person.User().At("chosen-folder");
    std::filesystem::create_directories(chosen);
    auto openDialog = [&] {
        std::optional<TProbeWindow> dialog;
        if (!person.Click(Row("File")) || !person.Click(MenuItem("Working Directory...")))
            return dialog;
        dialog = person.Window("^Change Directory$");
        return dialog;
    };
    std::optional<TProbeWindow> dialog = openDialog();
    ASSERT_TRUE(dialog) << person.Why();
    ASSERT_NE(Control(*dialog, 1088).text, chosen) << "the dialog already shows the folder to choose";
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type(chosen) && person.Press("Return")) << person.Why();
    ASSERT_FALSE(Shown("Change Directory")) << "Return left the dialog open";
    EXPECT_FALSE(Box()) << "a box for a folder that is there";

    dialog = openDialog();
    ASSERT_TRUE(dialog) << person.Why();
    EXPECT_EQ(Control(*dialog, 1088).text, chosen);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_FALSE(Shown("Change Directory")) << "Escape left the dialog open";
    ASSERT_NO_FATAL_FAILURE(Quit());
    std::string settings;
    for (const char* file : {"Zorvane.ini", "ZrvnUser.ini"})
        settings += ReadText(person.User().At(std::string("config/zorvane/") + file));
    EXPECT_NE(settings.find("WorkingDir=" + chosen + "\n"), std::string::npos) << settings;
}

TEST_F(EditByHand, TheWindowMenuShowsAClassNamesAmpersand)
{
    ASSERT_TRUE(person.Click(Row("Point Class")) && person.Press("alt+Return")) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Class$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kClassName))) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type("R&D") && person.Press("Return")) << person.Why();
    EXPECT_FALSE(Box()) << "the file names are Point's own, not derived from its name";
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(ChildWindows(), std::vector<std::string>{"R&D Class"});

    ASSERT_TRUE(person.Click(Row("Window"))) << person.Why();
    std::vector<std::string> items;
    for (const TProbeWindow& menu : Menus())
        for (const std::string& text : person.Texts(menu, "menu"))
            if (text.rfind("1 ", 0) == 0)
                items.push_back(text);
    EXPECT_EQ(items, std::vector<std::string>{"1 R&D Class"});
    Shoot("edit_by_hand_window_menu_ampersand_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

}  // namespace

// The team's repository on a server: after a new user's first start, the
// standard repository's classes are copied to the team's server database
// (the configuration utility's copy), and the user's profile makes the
// server alias the active one. The composer started again shows the classes
// of the server; a member data item added by mouse and saved is stored
// there, and the file is left as it was.
TEST_F(EditByHand, OnTheTeamsServerAliasAMemberDataItemIsSavedOnTheServer)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(Quit());
    std::string why;
    TDbAlias team;
    team.strName = "Team";
    team.strDatabaseDir = ZrvnMakeTestDatabase(why).c_str();
    ASSERT_NE(team.strDatabaseDir.Len(), 0u) << why;
    {
        TDbAlias standard;
        standard.strDatabaseDir = person.User().RepositoryFolder().c_str();
        TZorvaneDaoDatabase file(nullptr);
        ASSERT_TRUE(file.AttachToAlias(standard) && file.Copy(team)) << EspFailure(file);
        TIniFile profile(person.User().ConfigFile().c_str());
        ASSERT_TRUE(profile.WriteString("Database Alias", "Team", team.strDatabaseDir));
        ASSERT_TRUE(profile.WriteString("Options", "ActiveAlias", "Team"));
    }
    const std::string fileBefore = StoredMemberData();
    const std::string server(team.strDatabaseDir);
    auto onServer = [&] {
        return ZrvnServerSays(server,
            "SELECT string_agg(replace(convert_from(d.\"szName\", 'UTF8'), '$', '') || ':' || (d.\"dwFlags\" & 7), "
            "' ' ORDER BY d.\"szName\") FROM \"Data\" d JOIN \"Class\" c ON c.cid = d.cid WHERE c.\"szName\" = "
            "'Point'::bytea AND (d.\"dwFlags\" >> 12) & 15 = 1");
    };
    ASSERT_EQ(onServer(), "int m_x:4 int m_y:4");

    ASSERT_TRUE(person.StartAgain()) << person.Why();
    std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(found) << person.Why();
    frame = *found;
    ASSERT_TRUE(person.DoubleClick(Row("Point Class"))) << person.Why();
    ASSERT_EQ(Under("Point Class"), kCategories);
    ASSERT_TRUE(person.RightClick(Row("Member Data Items"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("New Member Data..."))) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^New Member Data$");
    ASSERT_TRUE(sheet) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kDeclarationField))) << person.Why();
    ASSERT_TRUE(person.Type("int m_team")) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kPublicButton))) << person.Why();
    ASSERT_TRUE(person.Click(Control(*sheet, kOkButton))) << person.Why();
    EXPECT_EQ(Under("Member Data Items"), (std::vector<std::string>{"int m_x", "int m_y", "int m_team"}));
    ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
    ASSERT_TRUE(person.Click(MenuItem("Save"))) << person.Why();
    EXPECT_EQ(onServer(), "int m_team:1 int m_x:4 int m_y:4");
    EXPECT_EQ(StoredMemberData(), fileBefore);
    Shoot("edit_by_hand_saved_on_the_server_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}
