// The program zrvnedit on a desktop of its own (Xvfb with openbox), used by
// the keys its menus show: the person reads the key beside an item in the
// menu (with the mouse, through the probe) and presses that key, and what
// the item does happens: its dialog opens above the frame with the focus
// and Escape closes it again (support/platform/dialogwalk.h), the tree
// opens, closes and moves as the Tree menu says, Ctrl+F4 closes the class
// and Alt+F4 ends the program. A new user's first start shows the sample
// class; one start serves every key. Every key of every menu is pressed
// offscreen in tests/ui/menukeys_test.cpp; this is the sample a person
// tries, in the program.
//
// The Open Classes dialog opened by its key lists a repository of 1,700
// classes named as a large class library names them ("wxAboutDialogInfo",
// "wxAcceleratorEntry", ...): each name is drawn whole, however long.
//
// Left out: the keys that start other programs (F9, F10), open the help in
// the browser (Quick Doc), or change the class (Cut, Paste, Del, Ins are
// the clipboard's and the tree commands' tests).
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"

namespace {

const std::vector<std::string> kCategories = {
    "General Information", "Member Data Items", "Constructors", "Member Functions"};

// The classes a large library has, by name: a few by their own names, the
// others its families' names with the parts they share.
const char kLibraryNames[] =
    "create temp table named(name text);"
    "insert into named values ('wxAboutDialogInfo'), ('wxAcceleratorEntry'), ('wxAcceleratorTable'),"
    " ('wxActivateEvent'), ('wxActiveXContainer'), ('wxAffineMatrix2D'), ('wxAnimationCtrl'),"
    " ('wxAppConsole'), ('wxArchiveInputStream'), ('wxArtProvider'), ('wxAuiDefaultToolBarArt'),"
    " ('wxAuiMDIChildFrame'), ('wxAuiNotebookEvent'), ('wxAuiTabContainerButton'),"
    " ('wxRichTextStyleOrganiserDialog'), ('wxPropertyGridPopulator');"
    "create temp table family(part text); create temp table kind(part text);"
    "insert into family values ('wxAui'), ('wxGrid'), ('wxRichText'), ('wxStyledText'), ('wxPropertyGrid'),"
    " ('wxDataView'), ('wxHtml'), ('wxXml'), ('wxWebView'), ('wxRibbon'), ('wxTreeList'), ('wxMedia'),"
    " ('wxPrint'), ('wxFileSystem'), ('wxTextCtrl'), ('wxListCtrl'), ('wxToolBar'), ('wxStatusBar'),"
    " ('wxSocket'), ('wxProcess'), ('wxRegion'), ('wxGraphics'), ('wxPersistent'), ('wxPreferences'),"
    " ('wxNotification'), ('wxHeaderCtrl'), ('wxCommandLink'), ('wxCollapsiblePane'), ('wxBitmapCombo'),"
    " ('wxSpinCtrl'), ('wxSearchCtrl'), ('wxInfoBar'), ('wxBannerWindow'), ('wxActivityIndicator'),"
    " ('wxAddRemove'), ('wxTimePicker'), ('wxDatePicker'), ('wxFontPicker'), ('wxColourPicker'),"
    " ('wxDirPicker');"
    "insert into kind values ('Event'), ('Ctrl'), ('Renderer'), ('Editor'), ('Manager'), ('Item'), ('Attr'),"
    " ('Buffer'), ('Style'), ('Handler'), ('Provider'), ('Factory'), ('Iterator'), ('Validator'),"
    " ('Window'), ('Dialog'), ('Panel'), ('Model'), ('Column'), ('Cell'), ('Table'), ('Helper'),"
    " ('Listener'), ('Notifier'), ('Printout'), ('Data'), ('Base'), ('Impl'), ('Art'), ('Info'),"
    " ('Entry'), ('Stream'), ('Reader'), ('Writer'), ('Parser'), ('Node'), ('Document'), ('Page'),"
    " ('Book'), ('Bar'), ('Button'), ('Image');"
    "insert into named select family.part || kind.part from family, kind;";
// The sample class and the library's classes.
constexpr int kLibraryClassCount = 1 + 16 + 40 * 42;

// Makes a class of every name of the temporary table `named`, each a copy of
// the sample class, and answers how many classes the repository then has.
const char kCopiesOfTheSample[] = "create temp table copies as select Class.*, named.rowid as k, named.name as newName"
                                  " from Class, named where Class.szName = 'Point';"
                                  "update copies set cid = (select max(cid) from Class) + k, szName = newName;"
                                  "alter table copies drop column k; alter table copies drop column newName;"
                                  "insert into Class select * from copies;"
                                  "select count(*) from Class;";

// The wx 3.2 headers where they are installed.
const char kWxHeaders[] = "/usr/include/wx-3.2/wx";

// The names of the classes the headers under `folder` define ("class
// WXDLLIMPEXP_CORE wxAboutDialogInfo", "class wxAnyButton : public ..."),
// not those they only declare.
std::set<std::string> ClassesDefinedUnder(const std::string& folder)
{
    static const std::regex definition(R"(^\s*class\s+(?:WXDLLIMPEXP_\w+\s+)?(wx\w+)\s*(?::.*|\{.*)?$)");
    std::set<std::string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (!file.is_regular_file() || file.path().extension() != ".h")
            continue;
        std::ifstream in(file.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, match, definition))
                names.insert(match[1]);
    }
    return names;
}

// The control ids that have the focus when a dialog opens.
constexpr int kOpenClassesList = 100;

class EditKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        ASSERT_TRUE(walk.Begin("^Zorvane Class Composer$")) << walk.Why();
        frame = walk.Frame();
    }

    // The chord of the key that the item at `path` shows, read from the
    // menus as last read.
    std::string KeyOf(const std::string& path)
    {
        const auto item =
            std::find_if(seen.begin(), seen.end(), [&](const TMenuItemSeen& each) { return each.path == path; });
        if (item == seen.end()) {
            ADD_FAILURE() << "no item " << path;
            return {};
        }
        const std::string chord = ChordOfShownKey(item->shortcut);
        EXPECT_FALSE(chord.empty()) << path << " shows no key: \"" << item->shortcut << "\"";
        return chord;
    }
    bool ReadTheMenus()
    {
        std::string why;
        seen = ReadMenus(person, frame, why);
        EXPECT_FALSE(seen.empty()) << why;
        return !seen.empty();
    }
    // The rows of the class tree, in order.
    std::vector<TProbeEntry> Rows() { return person.Entries(frame, "drawn"); }
    std::vector<std::string> Texts() { return person.Texts(frame, "drawn"); }
    std::string Current()
    {
        for (const TProbeEntry& row : Rows())
            if (row.current)
                return row.text;
        return "(none)";
    }
    // The frame's class and text windows.
    std::vector<TProbeControl> ChildWindows()
    {
        std::vector<TProbeControl> children;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        if (controls)
            std::copy_if(controls->begin(), controls->end(), std::back_inserter(children),
                [](const TProbeControl& control) { return control.className == "QMdiSubWindow"; });
        return children;
    }
    std::vector<std::string> MenuTitles() { return person.Texts(frame, "menu"); }
    int OpenMenus()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        return windows ? static_cast<int>(std::count_if(
                             windows->begin(), windows->end(), [](const TProbeWindow& window) { return window.menu; }))
                       : -1;
    }
    std::string Repository() { return person.User().RepositoryFolder() + "/Zorvane.db"; }
    // Makes a class of every class the wx headers define, each a copy of the
    // sample class; the repository's count of classes then.
    int CopyTheWxClasses()
    {
        const std::set<std::string> names = ClassesDefinedUnder(kWxHeaders);
        EXPECT_TRUE(names.count("wxAboutDialogInfo"));
        std::string sql = "create temp table named(name text); insert into named values ";
        for (const std::string& name : names)
            sql += (name == *names.begin() ? "('" : ", ('") + name + "')";
        sql += ";";
        const int classes = 1 + static_cast<int>(names.size());
        EXPECT_EQ(Sqlite3Says(Repository(), sql + kCopiesOfTheSample), std::to_string(classes));
        return classes;
    }
    void Shoot(const std::string& name) { EXPECT_TRUE(person.Shoot(name)) << person.Why(); }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    TDialogWalk walk{person, "edit_keys"};
    TProbeWindow frame;
    std::vector<TMenuItemSeen> seen;
};

// The Open Classes dialog lists every class of the repository, `classes`
// of them, each drawn whole: wxAboutDialogInfo, and the longest name too.
void ExpectWholeNames(TPerson& person, const TProbeWindow& dialog, int classes)
{
    std::optional<std::vector<TProbeEntry>> entries =
        person.Probe().Items(dialog.xid, std::to_string(kOpenClassesList));
    ASSERT_TRUE(entries) << person.Probe().Error();
    ASSERT_EQ(entries->size(), static_cast<std::size_t>(classes));
    const auto about = std::find_if(
        entries->begin(), entries->end(), [](const TProbeEntry& entry) { return entry.text == "wxAboutDialogInfo"; });
    ASSERT_NE(about, entries->end());
    EXPECT_TRUE(about->shown);
    EXPECT_GE(about->rect.width, about->need) << "wxAboutDialogInfo is cut";
    const auto longest = std::max_element(
        entries->begin(), entries->end(), [](const TProbeEntry& a, const TProbeEntry& b) { return a.need < b.need; });
    EXPECT_GT(longest->need, about->need);
    for (const TProbeEntry& entry : *entries)
        if (entry.rect.width < entry.need) {
            ADD_FAILURE() << entry.text << " is cut: " << entry.rect.width << " of " << entry.need << " pixels";
            break;
        }
}

TEST_F(EditKeys, TheKeysTheMenusShowRunTheirItems)
{
    EXPECT_EQ(
        Sqlite3Says(Repository(), std::string(kLibraryNames) + kCopiesOfTheSample), std::to_string(kLibraryClassCount));
    ASSERT_TRUE(ReadTheMenus());
    ASSERT_EQ(ChildWindows().size(), 1u);

    // The Open Classes list over the library.
    ASSERT_TRUE(person.Press(KeyOf("File > Open Class..."))) << person.Why();
    std::optional<TProbeWindow> open = person.Window("^Open Classes$");
    ASSERT_TRUE(open) << person.Why();
    ExpectWholeNames(person, *open, kLibraryClassCount);
    Shoot("edit_keys_open_classes_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();

    // The tree's keys on the class.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Point Class"});
    ASSERT_TRUE(person.Press(KeyOf("Tree > Expand One Level"))) << person.Why();
    std::vector<std::string> opened = {"Point Class"};
    opened.insert(opened.end(), kCategories.begin(), kCategories.end());
    EXPECT_EQ(Texts(), opened);
    ASSERT_TRUE(person.Press(KeyOf("Tree > Collapse Branch"))) << person.Why();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Point Class"});
    ASSERT_TRUE(person.Press(KeyOf("Tree > Expand Branch"))) << person.Why();
    const std::vector<std::string> all = Texts();
    EXPECT_NE(std::find(all.begin(), all.end(), "int m_x"), all.end()) << ::testing::PrintToString(all);
    EXPECT_NE(std::find(all.begin(), all.end(), "horizontal coordinate"), all.end()) << ::testing::PrintToString(all);
    std::optional<TProbeEntry> datum = person.Item(frame, "int m_x");
    ASSERT_TRUE(datum && person.Click(*datum)) << person.Why();
    ASSERT_TRUE(person.Press(KeyOf("Tree > Next Sibling"))) << person.Why();
    EXPECT_EQ(Current(), "int m_y");
    ASSERT_TRUE(person.Press(KeyOf("Tree > Previous Sibling"))) << person.Why();
    EXPECT_EQ(Current(), "int m_x");
    ASSERT_TRUE(person.Press(KeyOf("Tree > Go to Parent"))) << person.Why();
    EXPECT_EQ(Current(), "Member Data Items");
    ASSERT_TRUE(person.Press(KeyOf("Tree > Inspector Menu"))) << person.Why();
    EXPECT_EQ(OpenMenus(), 1) << "the inspector menu of Member Data Items";
    Shoot("edit_keys_inspector_menu_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_EQ(OpenMenus(), 0);

    // The dialogs, each in by its key and out by Escape, the focus back in
    // the tree.
    // A second click on int m_x would be a double click: the keyboard goes
    // down to it.
    ASSERT_TRUE(person.Press("Down")) << person.Why();
    EXPECT_EQ(Current(), "int m_x");
    std::string why;
    const std::vector<TDialogRow> dialogs = RowsByTheirKeys(person, frame,
        {
            {{"Tree", "Properties..."}, {{"^Member Data$", 198, "long m_x"}}},
            {{"View", "Wizard Gallery"}, {{"^Zorvane Wizard Gallery$", 100}}},
            {{"Tools", "Generate Code..."}, {{"^Code Generator$", 100}}},
            {{"Tools", "Generate Documentation..."}, {{"^Documentation Generator$", 109}}},
            {{"Tools", "Edit Source..."}, {{"^Source Editor$", 101}}},
            {{"Tools", "Capture Changes..."}, {{"^Capture$", 102}}},
        },
        why);
    ASSERT_EQ(dialogs.size(), 6u) << why;
    for (const TDialogRow& row : dialogs)
        ASSERT_TRUE(walk.Walk(row));
    EXPECT_EQ(Texts(), all) << "the dialogs left the class as it was";

    // Up to the root: its own inspector menu, and the whole tree closed and
    // opened again at once.
    ASSERT_TRUE(person.Press(KeyOf("Tree > Go to Parent"))) << person.Why();
    ASSERT_TRUE(person.Press(KeyOf("Tree > Go to Parent"))) << person.Why();
    EXPECT_EQ(Current(), "Point Class");
    ASSERT_TRUE(person.Press(KeyOf("Tree > Root Inspector Menu"))) << person.Why();
    EXPECT_EQ(OpenMenus(), 1) << "the root's inspector menu";
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(person.Press(KeyOf("Tree > Collapse Branch"))) << person.Why();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Point Class"});
    ASSERT_TRUE(person.Press(KeyOf("Tree > Expand All"))) << person.Why();
    EXPECT_EQ(Texts(), all);

    // Tile Wide: the one class window takes the frame's whole client area.
    const TProbeControl before = ChildWindows().front();
    ASSERT_TRUE(person.Press(KeyOf("Window > Tile Wide"))) << person.Why();
    const TProbeControl tiled = ChildWindows().front();
    EXPECT_GT(tiled.rect.width, before.rect.width);
    EXPECT_GT(tiled.rect.height, before.rect.height);
    // Cascade makes it smaller again, and Tile Tall fills the area.
    ASSERT_TRUE(person.Press(KeyOf("Window > Cascade"))) << person.Why();
    const TProbeControl cascaded = ChildWindows().front();
    EXPECT_LT(cascaded.rect.width * cascaded.rect.height, tiled.rect.width * tiled.rect.height);
    ASSERT_TRUE(person.Press(KeyOf("Window > Tile Tall"))) << person.Why();
    EXPECT_EQ(ChildWindows().front().rect.width, tiled.rect.width);
    EXPECT_EQ(ChildWindows().front().rect.height, tiled.rect.height);

    // Ctrl+F4 closes the class: its window goes, and with it the class's
    // menus.
    ASSERT_TRUE(person.Press(KeyOf("File > Close Class"))) << person.Why();
    EXPECT_TRUE(ChildWindows().empty());
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"File", "View", "Help"}));
    Shoot("edit_keys_class_closed_xcb");

    // The frame's own keys, read again from its menus: Ctrl+O still opens
    // the list, and Alt+F4 ends the program.
    ASSERT_TRUE(ReadTheMenus());
    ASSERT_TRUE(
        walk.Walk({{"File", "Open Class..."}, {{"^Open Classes$", kOpenClassesList}}, KeyOf("File > Open Class...")}));
    const std::string exitKey = KeyOf("File > Exit");
    EXPECT_EQ(exitKey, "alt+F4");
    ASSERT_TRUE(person.Press("Shift_L")) << person.Why();
    ASSERT_TRUE(person.Hands().Keys(exitKey, &why)) << why;
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

// The classes of the wx headers, each a class of the repository, chosen
// from the menu with the mouse.
TEST_F(EditKeys, TheOpenClassesListShowsTheWxClassesWhole)
{
    if (!std::filesystem::is_directory(kWxHeaders))
        GTEST_SKIP() << "no wx headers at " << kWxHeaders;
    const int classes = CopyTheWxClasses();

    std::string why;
    ASSERT_TRUE(ChooseMenuItem(person, frame, {"File", "Open Class..."}, why)) << why;
    std::optional<TProbeWindow> open = person.Window("^Open Classes$");
    ASSERT_TRUE(open) << person.Why();
    ExpectWholeNames(person, *open, classes);
    Shoot("edit_keys_wx_classes_xcb");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

// The rows of the Open Classes list that are selected, in order.
std::vector<std::string> SelectedClasses(TPerson& person, const TProbeWindow& dialog)
{
    std::vector<std::string> selected;
    std::optional<std::vector<TProbeEntry>> entries =
        person.Probe().Items(dialog.xid, std::to_string(kOpenClassesList));
    EXPECT_TRUE(entries) << person.Probe().Error();
    if (entries)
        for (const TProbeEntry& entry : *entries)
            if (entry.selected)
                selected.push_back(entry.text);
    return selected;
}

// Every move of the current row moves the row a Shift move extends from:
// a name typed (its capitals typed with Shift held), Home and End. Shift+Down
// three times after the name selects the class found and the three after it,
// not the range from a match the typing passed on the way. `classes` rows are
// in the repository.
void ExpectShiftMovesFromTheRowTyped(TPerson& person, const TProbeWindow& frame, const std::string& typed, int classes)
{
    std::string why;
    ASSERT_TRUE(ChooseMenuItem(person, frame, {"File", "Open Class..."}, why)) << why;
    std::optional<TProbeWindow> open = person.Window("^Open Classes$");
    ASSERT_TRUE(open) << person.Why();
    std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(open->xid, std::to_string(kOpenClassesList));
    ASSERT_TRUE(entries) << person.Probe().Error();
    ASSERT_EQ(entries->size(), static_cast<std::size_t>(classes));
    std::vector<std::string> names;
    for (const TProbeEntry& entry : *entries)
        names.push_back(entry.text);
    // The rows from `first` on, `count` of them.
    const auto rows = [&](std::size_t first, std::size_t count) {
        return std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(first),
            names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), first + count)));
    };
    const auto countLine = [&] {
        std::optional<TProbeControl> line = person.Control(*open, 101);
        return line ? line->text : person.Why();
    };
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
        return name.size() >= typed.size() && std::equal(typed.begin(), typed.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    });
    ASSERT_NE(found, names.end()) << typed;
    const auto at = static_cast<std::size_t>(found - names.begin());

    ASSERT_TRUE(person.Type(typed)) << person.Why();
    EXPECT_EQ(SelectedClasses(person, *open), rows(at, 1));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(person.Press("shift+Down")) << person.Why();
    EXPECT_EQ(SelectedClasses(person, *open), rows(at, 4));
    EXPECT_EQ(countLine(), "4 of " + std::to_string(classes) + " items selected.");

    ASSERT_TRUE(person.Press("End")) << person.Why();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(person.Press("shift+Up")) << person.Why();
    EXPECT_EQ(SelectedClasses(person, *open), rows(names.size() - 3, 3));
    ASSERT_TRUE(person.Press("Home")) << person.Why();
    ASSERT_TRUE(person.Press("shift+Down")) << person.Why();
    EXPECT_EQ(SelectedClasses(person, *open), rows(0, 2));
    EXPECT_EQ(countLine(), "2 of " + std::to_string(classes) + " items selected.");
    EXPECT_TRUE(person.Shoot("edit_keys_open_classes_shift_xcb")) << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

TEST_F(EditKeys, ShiftExtendsTheOpenClassesSelectionFromTheRowTypedHomeOrEnd)
{
    EXPECT_EQ(
        Sqlite3Says(Repository(), std::string(kLibraryNames) + kCopiesOfTheSample), std::to_string(kLibraryClassCount));
    ExpectShiftMovesFromTheRowTyped(person, frame, "wxStyledTextC", kLibraryClassCount);
}

// The same over the classes of the wx headers, typing the start of a name
// that passes a class named by its start ("wxString", then "wxStringT").
TEST_F(EditKeys, ShiftExtendsTheWxClassesSelectionFromTheRowTyped)
{
    if (!std::filesystem::is_directory(kWxHeaders))
        GTEST_SKIP() << "no wx headers at " << kWxHeaders;
    const int classes = CopyTheWxClasses();
    ExpectShiftMovesFromTheRowTyped(person, frame, "wxStringT", classes);
}

}  // namespace
