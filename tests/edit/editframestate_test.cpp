// The program zrvnedit on a desktop of its own (Xvfb with openbox), used by
// hand, for what its frame tells a person: the preferences hub under the
// program's name, whose desktop sheet changes how a class opens at once and
// in the next session, whose desktop check boxes keep the class windows
// from coming back, whose advanced inspector menus show a function's
// toggles, whose bypassed command options let Generate Code run without
// its dialog, and whose synchronisation option decides whether files
// edited outside are offered for capture; the active project chosen in the
// menu, named in the status bar and back at the next start; the read-only,
// stage and modified panes and the title of a class that another user
// holds or that is in production; a class that the person may not edit,
// refused with one message and no second one; the New program command of
// a second start.
// What a person sees is read through the probe, what is stored with
// sqlite3 and from the profile as Python's configparser reads it; pictures
// go to build/tests/ for a person to look at, and a failing test leaves one
// of its own.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/spawn.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"

namespace {

const std::vector<std::string> kCategories = {
    "General Information", "Member Data Items", "Constructors", "Member Functions"};
// The hub's Desktop button and Close, the sheets' OK, the member data
// sheet's Declaration field, the new class sheet's name, and the header line
// of a message box.
constexpr int kDesktopButton = 100;
constexpr int kCloseButton = 2;
constexpr int kOkButton = 1;
constexpr int kDeclarationField = 198;
// The include sheet's file name.
constexpr int kIncludeNameField = 198;
constexpr int kClassNameField = 100;
constexpr int kMessageHeader = 101;
constexpr int kMessageBody = 102;
// Point's repository row: its lock state is the low two bits of its flags
// (1 locked), its stage the three bits above them (0 New).
const char* const kPointRow = "from Class where szName = 'Point'";

class EditFrameState : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        ASSERT_NO_FATAL_FAILURE(FindFrame());
    }

    void FindFrame()
    {
        std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
        ASSERT_TRUE(found) << person.Why();
        frame = *found;
    }
    TProbeEntry Row(const std::string& text)
    {
        std::optional<TProbeEntry> row = person.Item(frame, text);
        EXPECT_TRUE(row) << person.Why();
        return row ? *row : TProbeEntry();
    }
    TProbeControl Control(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? *control : TProbeControl();
    }
    TProbeControl Control(const TProbeWindow& window, const std::string& text)
    {
        std::optional<TProbeControl> control = person.Control(window, text);
        EXPECT_TRUE(control) << person.Why();
        return control ? *control : TProbeControl();
    }
    void Choose(const std::vector<std::string>& menu)
    {
        std::string why;
        ASSERT_TRUE(ChooseMenuItem(person, frame, menu, why)) << why;
    }
    // File, Preferences..., Desktop...: on `page` (the first when empty)
    // the check box `box`, found in the state `checked`, clicked, then OK,
    // and the hub closed.
    void FlipDesktopOption(const std::string& page, const std::string& box, int checked)
    {
        ASSERT_NO_FATAL_FAILURE(Choose({"File", "Preferences..."}));
        ASSERT_TRUE(person.Click(Control(Window("^Zorvane Class Composer Preferences$"), kDesktopButton)))
            << person.Why();
        const TProbeWindow sheet = Window("^Preferences for Class Composer Desktop$");
        if (!page.empty()) {
            std::optional<TProbeEntry> tab = person.Item(sheet, page);
            ASSERT_TRUE(tab && person.Click(*tab)) << person.Why();
        }
        const TProbeControl control = Control(sheet, box);
        EXPECT_EQ(control.checked, checked) << box;
        ASSERT_TRUE(person.Click(control)) << person.Why();
        EXPECT_EQ(Control(sheet, box).checked, 1 - checked) << box;
        ASSERT_TRUE(person.Click(Control(sheet, kOkButton))) << person.Why();
        ASSERT_TRUE(person.Click(Control(Window("^Zorvane Class Composer Preferences$"), kCloseButton)))
            << person.Why();
    }
    // A second start hands the running program the New program command;
    // on the new class's sheet `name` is typed and OK clicked, or Escape
    // pressed when it is empty. It returns once the program has taken
    // every command handed to it.
    void NewClass(const std::string& name)
    {
        const pid_t second = person.User().Start({"[New]"});
        ASSERT_NE(second, 0);
        EXPECT_EQ(platform::WaitProcess(second), 0) << "the second start hands its command over and ends";
        const TProbeWindow sheet = Window("^New Class$");
        if (name.empty()) {
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        } else {
            ASSERT_TRUE(person.Click(Control(sheet, kClassNameField))) << person.Why();
            ASSERT_TRUE(person.Press("ctrl+a")) << person.Why();
            ASSERT_TRUE(person.Type(name)) << person.Why();
            ASSERT_TRUE(person.Click(Control(sheet, kOkButton))) << person.Why();
        }
        ASSERT_TRUE(person.User().Send(""));
    }
    TProbeWindow Window(const std::string& pattern)
    {
        std::optional<TProbeWindow> window = person.Window(pattern);
        EXPECT_TRUE(window) << person.Why();
        return window ? *window : TProbeWindow();
    }
    // The texts of the rows one level below the row `parent`.
    std::vector<std::string> Under(const std::string& parent)
    {
        std::vector<TProbeEntry> rows;
        std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(frame.xid);
        EXPECT_TRUE(entries) << person.Probe().Error();
        if (entries)
            std::copy_if(entries->begin(), entries->end(), std::back_inserter(rows),
                [](const TProbeEntry& entry) { return entry.kind == "drawn"; });
        auto at = std::find_if(rows.begin(), rows.end(), [&](const TProbeEntry& row) { return row.text == parent; });
        std::vector<std::string> texts;
        if (at == rows.end())
            return {"(no row " + parent + ")"};
        for (auto row = at + 1; row != rows.end() && row->level > at->level; ++row)
            if (row->level == at->level + 1)
                texts.push_back(row->text);
        return texts;
    }
    // The titles of the frame's class windows.
    std::vector<std::string> ClassWindows()
    {
        std::optional<std::vector<std::string>> titles = person.ChildTitles(frame);
        EXPECT_TRUE(titles) << person.Why();
        return titles.value_or(std::vector<std::string>());
    }
    // The panes of the status bar after the message pane, left to right:
    // the active project, the stage, the read-only and the modified
    // indicators. Without a class the stage pane is empty, and the probe
    // lists no empty label: `count` is 3 then.
    struct TPane {
        std::string text;
        bool lit = false;
    };
    std::vector<TPane> Panes(size_t count = 4)
    {
        std::vector<TProbeControl> labels;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        // The message pane starts at the frame's left edge; the others sit
        // at its right end.
        const int bottom = frame.rect.y + frame.rect.height;
        if (controls)
            std::copy_if(
                controls->begin(), controls->end(), std::back_inserter(labels), [&](const TProbeControl& control) {
                    return control.className == "QLabel" && control.rect.y > bottom - 40 &&
                           control.rect.x > frame.rect.x + frame.rect.width / 2;
                });
        std::sort(labels.begin(), labels.end(),
            [](const TProbeControl& a, const TProbeControl& b) { return a.rect.x < b.rect.x; });
        std::vector<TPane> panes;
        for (const TProbeControl& label : labels)
            panes.push_back({label.text, label.enabled});
        EXPECT_EQ(panes.size(), count) << "the status bar's panes";
        panes.resize(count);
        return panes;
    }
    // The text of the message pane, at the status bar's left end; "" for
    // an empty pane, which the probe does not list.
    std::string MessagePane()
    {
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid);
        EXPECT_TRUE(controls) << person.Probe().Error();
        const int bottom = frame.rect.y + frame.rect.height;
        if (controls)
            for (const TProbeControl& control : *controls)
                if (control.className == "QLabel" && control.rect.y > bottom - 40 &&
                    control.rect.x < frame.rect.x + frame.rect.width / 2)
                    return control.text;
        return "";
    }
    // The message boxes on the screen: the windows of the frame's title
    // other than the frame, each as its header and its text.
    std::vector<std::string> MessageBoxes()
    {
        std::vector<std::string> boxes;
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.xid != frame.xid && window.title == frame.title) {
                    std::optional<TProbeControl> header = person.Control(window, kMessageHeader);
                    std::optional<TProbeControl> body = person.Control(window, kMessageBody);
                    boxes.push_back((header ? header->text : "?") + " | " + (body ? body->text : "?"));
                }
        return boxes;
    }
    // The message box over the frame, once the window manager has placed
    // it and the screen shows it there: a place read before that is not
    // where a click reaches it.
    TProbeWindow MessageBox()
    {
        // Each look waits for the window manager to catch up first; a box
        // the program shows is framed within a few of its rounds.
        for (int look = 0; look < 50; ++look) {
            std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
            if (!windows)
                break;
            for (const TProbeWindow& window : *windows)
                if (window.xid != frame.xid && window.title == frame.title && window.exposed) {
                    const TScreenPoint at = Centre(window.rect);
                    if (person.Hands().TopLevelAt(at.x, at.y) == window.xid)
                        return window;
                }
            if (!person.Hands().SyncWindowManager(TUiProbeClient::kLimitMs))
                break;
        }
        ADD_FAILURE() << "no message box";
        return TProbeWindow();
    }
    // Python's configparser's "section|key|value" line of the profile's
    // `key` in `section`, or empty.
    std::string Profile(const std::string& section, const std::string& key)
    {
        for (const std::string& line : TextLines(ReadWithConfigParser(person.User().ConfigFile())))
            if (line.rfind(section + "|" + key + "|", 0) == 0)
                return line.substr(section.size() + key.size() + 2);
        return "(none)";
    }
    // The keys of the profile's `section`.
    std::vector<std::string> SectionKeys(const std::string& section)
    {
        std::vector<std::string> keys;
        for (const std::string& line : TextLines(ReadWithConfigParser(person.User().ConfigFile())))
            if (line.rfind(section + "|", 0) == 0)
                keys.push_back(
                    line.substr(section.size() + 1, line.find('|', section.size() + 1) - section.size() - 1));
        return keys;
    }
    // Point's and Circle's generated files anywhere in the user's folders
    // or the program's current folder.
    std::set<std::filesystem::path> GeneratedPaths()
    {
        std::error_code error;
        const std::filesystem::path started =
            std::filesystem::read_symlink("/proc/" + std::to_string(person.Pid()) + "/cwd", error);
        std::set<std::filesystem::path> found;
        auto look = [&](const std::filesystem::path& path) {
            const std::string stem = path.stem().string();
            const std::string type = path.extension().string();
            if ((stem == "point" || stem == "circle") && (type == ".h" || type == ".cpp"))
                found.insert(std::filesystem::weakly_canonical(path));
        };
        for (std::filesystem::recursive_directory_iterator at(person.User().At(""), error), end; !error && at != end;
             at.increment(error))
            look(at->path());
        // Only the current folder itself, which may be shared with others.
        if (!started.empty())
            for (std::filesystem::directory_iterator at(started, error), end; !error && at != end; at.increment(error))
                look(at->path());
        return found;
    }
    // Their names, in name order.
    std::vector<std::string> GeneratedFiles()
    {
        std::vector<std::string> names;
        for (const std::filesystem::path& path : GeneratedPaths())
            names.push_back(path.filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    void Shoot(const std::string& name) { EXPECT_TRUE(person.Shoot(name)) << person.Why(); }
    // File, Exit: the program ends with its click, so the click's handling
    // cannot be waited for; its end is.
    void ExitByMenu()
    {
        ASSERT_TRUE(person.Click(Row("File"))) << person.Why();
        std::optional<TProbeEntry> exit = person.MenuItem("Exit");
        ASSERT_TRUE(exit && person.Shows(exit->rect, exit->xid)) << person.Why();
        const TScreenPoint at = Centre(exit->rect);
        person.Hands().Click(at.x, at.y);
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    }
    void Quit()
    {
        ASSERT_TRUE(person.User().Send("[Quit]"));
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    TProbeWindow frame;
};

// File, Preferences...: the hub, its Desktop... sheet, Expand 1st level, OK,
// Close. The setting is in the profile, and the class opened next from the
// recent list shows its categories. File, Active Project..., Select
// Project...: a project typed into the file dialog is named in the status
// bar. File, Exit; the next start names the project again and reopens the
// class as the setting says.
TEST_F(EditFrameState, PreferencesAndTheActiveProjectTakeEffectAndOutliveTheSession)
{
    const std::string project = person.User().At("demo.zpj");
    WriteText(project, EmptyProjectText(person.User().RepositoryFolder()));
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(Panes()[0].text, "<None> ");
    EXPECT_EQ(Under("Point Class"), std::vector<std::string>{}) << "a class opens closed by default";

    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Preferences..."}));
    const TProbeWindow hub = Window("^Zorvane Class Composer Preferences$");
    Shoot("edit_frame_state_preferences_hub_xcb");
    ASSERT_TRUE(person.Click(Control(hub, kDesktopButton))) << person.Why();
    const TProbeWindow sheet = Window("^Preferences for Class Composer Desktop$");
    const TProbeControl firstLevel = Control(sheet, "&Expand 1st level");
    EXPECT_EQ(firstLevel.checked, 0);
    ASSERT_TRUE(person.Click(firstLevel)) << person.Why();
    EXPECT_EQ(Control(sheet, "&Expand 1st level").checked, 1);
    Shoot("edit_frame_state_preferences_desktop_xcb");
    ASSERT_TRUE(person.Click(Control(sheet, kOkButton))) << person.Why();
    ASSERT_TRUE(person.Click(Control(Window("^Zorvane Class Composer Preferences$"), kCloseButton))) << person.Why();
    EXPECT_TRUE(MessageBoxes().empty()) << ::testing::PrintToString(MessageBoxes());
    EXPECT_EQ(Profile("Class Composer Options", "TreeExpansion"), "1");

    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Point"}));
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(Under("Point Class"), kCategories) << "opened one level deep";

    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Active Project...", "Select Project..."}));
    const TProbeWindow files = Window("^Open Project$");
    ASSERT_TRUE(person.Type(project)) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    std::vector<TPane> panes = Panes();
    EXPECT_EQ(panes[0].text, "demo ");
    EXPECT_EQ(panes[1].text, "New") << "the stage named through the project's profile";
    Shoot("edit_frame_state_project_xcb");

    ASSERT_NO_FATAL_FAILURE(ExitByMenu());
    EXPECT_EQ(Profile("Class Composer Options", "LastProject"), project);

    ASSERT_TRUE(person.StartAgain()) << person.Why();
    ASSERT_NO_FATAL_FAILURE(FindFrame());
    panes = Panes();
    EXPECT_EQ(panes[0].text, "demo ");
    EXPECT_EQ(panes[1].text, "New");
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(Under("Point Class"), kCategories);
    Shoot("edit_frame_state_next_start_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// Each desktop check box of the preferences, cleared by hand with a
// project active: in the profile after OK, and at the next start no class
// window comes back, while the project does.
TEST_F(EditFrameState, ADesktopLeftUnsavedOrUnrestoredDoesNotComeBackButTheProjectDoes)
{
    struct Case {
        const char* box;
        const char* key;
        size_t saved;  // the class windows in the profile's desktop after the exit
    };
    const Case cases[] = {
        {"&Save desktop on exit", "SaveDesktop", 0},
        {"&Restore desktop on entry", "RestoreDesktop", 1},
    };
    const std::string project = person.User().At("demo.zpj");
    WriteText(project, EmptyProjectText(person.User().RepositoryFolder()));
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Active Project...", "Select Project..."}));
    Window("^Open Project$");
    ASSERT_TRUE(person.Type(project)) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.box);
        ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("", test.box, 1));
        EXPECT_EQ(Profile("Class Composer Options", test.key), "No");
        EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});

        ASSERT_NO_FATAL_FAILURE(ExitByMenu());
        EXPECT_EQ(SectionKeys("Class Composer Desktop").size(), test.saved);
        ASSERT_TRUE(person.StartAgain()) << person.Why();
        ASSERT_NO_FATAL_FAILURE(FindFrame());
        EXPECT_EQ(ClassWindows(), std::vector<std::string>{});
        EXPECT_EQ(Panes(3)[0].text, "demo ");
        Shoot(std::string("edit_frame_state_no_desktop_") + test.key + "_xcb");

        // Set again, and the class open again, for the next row.
        ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("", test.box, 0));
        EXPECT_EQ(Profile("Class Composer Options", test.key), "Yes");
        ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Point"}));
    }
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The inspector menu of a function, from a right click: its toggles
// (Virtual and the others) only once "Use advanced inspector menus" is
// checked on the Advanced page of the desktop preferences, at once and
// without a new start.
TEST_F(EditFrameState, AdvancedInspectorMenusShowTheTogglesOnceChecked)
{
    const std::string function = "X() -- [Inline, Const]";
    ASSERT_TRUE(person.DoubleClick(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.DoubleClick(Row("Member Functions"))) << person.Why();
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "plain");
        if (advanced) {
            ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "&Use advanced inspector menus", 0));
            EXPECT_EQ(Profile("Class Composer Options", "AdvancedInspectorMenus"), "Yes");
        }
        ASSERT_TRUE(person.RightClick(Row(function))) << person.Why();
        std::optional<TProbeEntry> item = person.MenuItem("Virtual");
        EXPECT_EQ(item.has_value(), advanced);
        if (advanced)
            Shoot("edit_frame_state_advanced_menu_xcb");
        ASSERT_TRUE(person.Press("Escape")) << person.Why();
    }
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// A header include's menu, with advanced inspector menus: its delimiter
// styles and its inclusion symbol styles, the current ones checked; each
// choice changes the include's row and, once saved, its stored flags (the
// style in the low four bits, system and no delimiters in bits 4 and 5).
TEST_F(EditFrameState, AHeaderIncludesMenuChangesItsDelimitersAndSymbolStyle)
{
    ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "&Use advanced inspector menus", 0));
    ASSERT_TRUE(person.RightClick(Row("Point Class"))) << person.Why();
    std::optional<TProbeEntry> define = person.MenuItem("Include File...");
    ASSERT_TRUE(define && person.Click(*define)) << person.Why();
    ASSERT_TRUE(Window("^New Include File$").xid != 0 && person.Press("Return")) << "header, the first choice";
    const TProbeWindow sheet = Window("^New Include File$");
    ASSERT_TRUE(person.Click(Control(sheet, kIncludeNameField)) && person.Type("shape.h") && person.Press("Return"))
        << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    auto stored = [&] { return Says("select dwFlags & 63 from Data where szName = 'shape.h'"); };
    EXPECT_EQ(stored(), "1") << "the sheet's inclusion symbol style, Default";

    const std::vector<std::string> styles = {"Inclusion Symbol Style: None", "Inclusion Symbol Style: Default",
        "Inclusion Symbol Style: Zorvane", "Inclusion Symbol Style: Borland", "Inclusion Symbol Style: Microsoft",
        "Inclusion Symbol Style: Custom 1", "Inclusion Symbol Style: Custom 2"};
    struct Case {
        const char* row;     // the include's row before the choice
        const char* choice;  // the menu item clicked
        const char* after;   // its row after it
        const char* flags;   // stored after Ctrl+S
    };
    const Case cases[] = {
        {"\"shape.h\"", "System", "<shape.h>", "17"},
        {"<shape.h>", "Inclusion Symbol Style: Microsoft", "<shape.h>", "20"},
        {"<shape.h>", "None", "shape.h", "36"},
        {"shape.h", "Local", "\"shape.h\"", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(person.RightClick(Row(c.row))) << person.Why();
        std::vector<std::string> delimiters, symbols, checked;
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        ASSERT_TRUE(windows) << person.Probe().Error();
        for (const TProbeWindow& window : *windows)
            if (window.menu)
                for (const TProbeEntry& entry : person.Entries(window, "menu")) {
                    if (entry.text == "Local" || entry.text == "System" || entry.text == "None")
                        delimiters.push_back(entry.text);
                    if (entry.text.rfind("Inclusion Symbol Style: ", 0) == 0)
                        symbols.push_back(entry.text);
                    if (entry.checked)
                        checked.push_back(entry.text);
                }
        EXPECT_EQ(delimiters, (std::vector<std::string>{"Local", "System", "None"}));
        EXPECT_EQ(symbols, styles);
        EXPECT_EQ(checked.size(), 2u) << ::testing::PrintToString(checked);
        if (&c == &cases[0])
            Shoot("edit_frame_state_include_menu_xcb");
        std::optional<TProbeEntry> item = person.MenuItem(c.choice);
        ASSERT_TRUE(item && person.Click(*item)) << person.Why();
        EXPECT_EQ(Row(c.after).text, c.after);
        ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
        EXPECT_EQ(stored(), c.flags);
    }
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// Tools, Generate Code... asks for its options first; once "Bypass command
// options" is checked on the Advanced page, the same menu item writes the
// class's files at once, with no dialog and no message: the active class's
// alone, or every open class's once "Process all open classes" is chosen.
TEST_F(EditFrameState, BypassedCommandOptionsGenerateWithoutTheirDialog)
{
    ASSERT_NO_FATAL_FAILURE(Choose({"Tools", "Generate Code..."}));
    Window("^Code Generator$");
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    EXPECT_EQ(GeneratedFiles(), std::vector<std::string>{}) << "cancelled";

    ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "&Bypass command options (use Shift to show options)", 0));
    EXPECT_EQ(Profile("Class Composer Options", "BypassCommandOptions"), "Yes");

    ASSERT_NO_FATAL_FAILURE(Choose({"Tools", "Generate Code..."}));
    ASSERT_TRUE(person.User().Send(""));
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    for (const TProbeWindow& window : *windows)
        EXPECT_EQ(window.xid, frame.xid) << window.title;
    EXPECT_EQ(GeneratedFiles(), (std::vector<std::string>{"point.cpp", "point.h"}));

    // A second stored class, active: the same item generates it alone,
    // until "Process all open classes" is chosen.
    for (const std::filesystem::path& path : GeneratedPaths())
        std::filesystem::remove(path);
    ASSERT_NO_FATAL_FAILURE(NewClass("Circle"));
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    // Its files named as another program of the suite would, and the class
    // opened again to read them.
    EXPECT_EQ(Says("update Class set szSourceFile = 'circle.cpp', szHeaderFile = 'circle.h' where szName = "
                   "'Circle'; select changes()"),
        "1");
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Circle"}));
    EXPECT_EQ(ClassWindows(), (std::vector<std::string>{"Point Class", "Circle Class"}));
    ASSERT_NO_FATAL_FAILURE(Choose({"Tools", "Generate Code..."}));
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_EQ(GeneratedFiles(), (std::vector<std::string>{"circle.cpp", "circle.h"}));

    ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "Process all &open classes (use Ctrl to process active)", 0));
    EXPECT_EQ(Profile("Class Composer Options", "ProcessAllOpenClasses"), "Yes");
    ASSERT_NO_FATAL_FAILURE(Choose({"Tools", "Generate Code..."}));
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_EQ(GeneratedFiles(), (std::vector<std::string>{"circle.cpp", "circle.h", "point.cpp", "point.h"}));
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
    Shoot("edit_frame_state_generated_all_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// Point's header, generated and then edited outside: a second start asking
// for Point offers Synchronize Changes; once "Automatically synchronize
// with external edits" is cleared in the preferences, the same request
// offers nothing.
TEST_F(EditFrameState, AClearedSynchronisationOptionOffersNoSynchronisation)
{
    ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "&Bypass command options (use Shift to show options)", 0));
    ASSERT_NO_FATAL_FAILURE(Choose({"Tools", "Generate Code..."}));
    ASSERT_TRUE(person.User().Send(""));
    std::optional<std::filesystem::path> header;
    for (const std::filesystem::path& path : GeneratedPaths())
        if (path.filename() == "point.h")
            header = path;
    ASSERT_TRUE(header) << ::testing::PrintToString(GeneratedFiles());
    // Edited an hour after it was written: the change is told by the file's
    // time against the one its identification line keeps.
    WriteText(header->string(), ReadText(header->string()) + "// edited outside\n");
    std::filesystem::last_write_time(*header, std::filesystem::last_write_time(*header) + std::chrono::hours(1));

    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "synchronising" : "not synchronising");
        if (!offered) {
            ASSERT_NO_FATAL_FAILURE(FlipDesktopOption("Advanced", "&Automatically synchronize with external edits", 1));
            EXPECT_EQ(Profile("Class Composer Options", "SyncExternalEdits"), "No");
        }
        const pid_t second = person.User().Start({"[Open(\"Point@1\")]"});
        ASSERT_NE(second, 0);
        EXPECT_EQ(platform::WaitProcess(second), 0);
        if (offered) {
            const TProbeWindow offer = Window("^Synchronize Changes$");
            EXPECT_TRUE(person.Item(offer, "Point")) << person.Why();
            Shoot("edit_frame_state_synchronize_xcb");
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        }
        ASSERT_TRUE(person.User().Send(""));
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        ASSERT_TRUE(windows) << person.Probe().Error();
        for (const TProbeWindow& window : *windows)
            EXPECT_EQ(window.xid, frame.xid) << window.title;
    }
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The stage pane names the stage of the class that is open, as the
// profile's stage list names it; a stage with no name there shows "???",
// and with no class open the pane is empty. A class in production opens
// read-only after warning 2000, and its title and R/O say so.
TEST_F(EditFrameState, TheStagePaneNamesTheStageOfTheOpenClass)
{
    struct Case {
        int stage;
        const char* name;
        bool readOnly;
    };
    const Case cases[] = {{1, "Development", false}, {6, "???", false}, {3, "Production", true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
        EXPECT_EQ(Panes(3)[1].text, "R/O") << "no stage pane listed";
        EXPECT_EQ(Says("update Class set dwFlags = (dwFlags & ~28) | " + std::to_string(test.stage << 2) +
                       " where szName = 'Point'; select changes()"),
            "1");
        ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Point"}));
        if (test.readOnly) {
            const TProbeWindow box = MessageBox();
            const std::vector<std::string> shown = MessageBoxes();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], "Warning #2000 | Point: Class turnover status allows read-only access only.");
            ASSERT_TRUE(person.Click(Control(box, "&Yes"))) << person.Why();
        }
        EXPECT_EQ(ClassWindows(), std::vector<std::string>{test.readOnly ? "Point Class (r/o)" : "Point Class"});
        const std::vector<TPane> panes = Panes();
        EXPECT_EQ(panes[1].text, test.name);
        EXPECT_EQ(panes[2].lit, test.readOnly) << "R/O";
    }
    Shoot("edit_frame_state_stage_xcb");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The sample class changed by hand lights Mod and marks its title; saved,
// both go out. Another user takes its lock; File, 1 Point: warning 2005,
// OK, and the class shows read-only: its title says so and R/O is lit, its
// stage named beside it; with a changed new class beside it, R/O and Mod
// follow the class window made active by Window, Next Class. Once another user has made it and it is not
// theirs to give (a new class of someone else), a second start asking the
// running program to open it gets one refusal, 2001, and nothing after it;
// so does File, 1 Point (r/o).
TEST_F(EditFrameState, TheTitleAndThePanesSayReadOnlyAndModifiedAndARefusalComesOnce)
{
    std::vector<TPane> panes = Panes();
    EXPECT_EQ(panes[1].text, "New");
    EXPECT_EQ(Says("select (dwFlags >> 2) & 7 " + std::string(kPointRow)), "0") << "stored at the New stage";
    EXPECT_FALSE(panes[2].lit) << "R/O";
    EXPECT_FALSE(panes[3].lit) << "Mod";

    ASSERT_TRUE(person.Click(Row("Point Class"))) << person.Why();
    ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
    ASSERT_TRUE(person.Click(Row("Member Data Items"))) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Choose({"Tree", "Insert"}));
    const TProbeWindow sheet = Window("^New Member Data$");
    ASSERT_TRUE(person.Click(Control(sheet, kDeclarationField))) << person.Why();
    ASSERT_TRUE(person.Type("int m_z")) << person.Why();
    ASSERT_TRUE(person.Click(Control(sheet, kOkButton))) << person.Why();
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class *"});
    EXPECT_EQ(MessagePane(), "Point Class *") << "the message pane follows the active window's title";
    panes = Panes();
    EXPECT_TRUE(panes[3].lit) << "Mod";
    EXPECT_FALSE(panes[2].lit) << "R/O";
    Shoot("edit_frame_state_modified_xcb");
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
    EXPECT_EQ(MessagePane(), "Point Class") << "the mark goes from the message pane with the save";
    EXPECT_FALSE(Panes()[3].lit) << "Mod";
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    EXPECT_EQ(MessagePane(), "") << "no class window is active";
    Shoot("edit_frame_state_closed_xcb");

    // Another user's composer holds the class as its lock columns say.
    EXPECT_EQ(Says("update Class set dwFlags = (dwFlags & ~3) | 1, szLockOwner = 'pat' where szName = 'Point'; "
                   "select changes()"),
        "1");
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Point"}));
    TProbeWindow box = MessageBox();
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"Warning #2005 | Point: Using read-only access because class "
                                                       "is already locked by another user: pat"});
    Shoot("edit_frame_state_warning_2005_xcb");
    ASSERT_TRUE(person.Click(Control(box, "&Yes"))) << person.Why();
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class (r/o)"});
    panes = Panes();
    EXPECT_TRUE(panes[2].lit) << "R/O";
    EXPECT_EQ(panes[2].text, "R/O");
    EXPECT_EQ(panes[1].text, "New");
    EXPECT_FALSE(panes[3].lit) << "Mod";
    Shoot("edit_frame_state_read_only_xcb");

    // A new class beside it, changed and writable: the panes follow the
    // class window that is active, to and fro.
    ASSERT_NO_FATAL_FAILURE(NewClass("Circle"));
    for (const bool circle : {true, false, true}) {
        SCOPED_TRACE(circle ? "Circle" : "Point");
        panes = Panes();
        EXPECT_EQ(panes[2].lit, !circle) << "R/O";
        EXPECT_EQ(panes[3].lit, circle) << "Mod";
        EXPECT_EQ(panes[1].text, "New");
        EXPECT_EQ(MessagePane(), circle ? "Circle Class *" : "Point Class (r/o)");
        if (!circle)
            Shoot("edit_frame_state_read_only_again_xcb");
        ASSERT_NO_FATAL_FAILURE(Choose({"Window", "Next Class"}));
    }
    // Point is active again; Circle goes without being stored.
    ASSERT_NO_FATAL_FAILURE(Choose({"Window", "Next Class"}));
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    ASSERT_TRUE(person.Click(Control(MessageBox(), "&No"))) << person.Why();
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class (r/o)"});
    EXPECT_EQ(MessagePane(), "Point Class (r/o)") << "the class window left active";
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    EXPECT_EQ(MessagePane(), "");
    EXPECT_EQ(Says("select (dwFlags & 3) || ' ' || szLockOwner " + std::string(kPointRow)), "1 pat")
        << "a read-only window leaves the other user's lock";

    // Another user made it and owns it, and nobody holds it.
    EXPECT_EQ(Says("update Class set dwFlags = dwFlags & ~3, szLockOwner = '', szCreator = 'pat', szOwner = 'pat' "
                   "where szName = 'Point'; select changes()"),
        "1");
    const pid_t second = person.User().Start({"[Open(\"Point@1\")]"});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0) << "the second start hands its command over and ends";
    box = MessageBox();
    const std::vector<std::string> refused = MessageBoxes();
    ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
    EXPECT_EQ(refused[0].substr(0, refused[0].find(' ', 7)), "Error #2001") << refused[0];
    Shoot("edit_frame_state_refused_xcb");
    ASSERT_TRUE(person.Click(Control(box, "OK"))) << person.Why();
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{}) << "a second box after the refusal";
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{});

    // The same refusal through the recent-class menu, which keeps the
    // read-only mark of the last open: one box as well.
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "1 Point (r/o)"}));
    box = MessageBox();
    EXPECT_EQ(MessageBoxes(), refused);
    ASSERT_TRUE(person.Click(Control(box, "OK"))) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{}) << "a second box after the refusal";
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(Quit());
}


// A start that reopens the class the last session left open asks its
// question while the program is still starting, with its splash up: the
// class left locked by this user's session that was killed with it open
// (warning 2002), or locked by another user since (warning 2005). The box
// is the topmost window of the screen, as every step of the person checks,
// and a click on its Yes, where the person sees it, answers it: the class
// comes up.
TEST_F(EditFrameState, AQuestionAskedWhileTheProgramStartsIsAboveItsSplash)
{
    struct Case {
        const char* header;
        bool killed;            // the session before ends by SIGKILL, else by Quit
        const char* lockOwner;  // then another user holds the class
        const char* title;      // of the class window after Yes
    };
    // In this order: Yes on 2002 opens the class writable, as the next row
    // needs it.
    const Case cases[] = {
        {"Warning #2002", true, nullptr, "Point Class"},
        {"Warning #2005", false, "pat", "Point Class (r/o)"},
    };
    pid_t running = person.Pid();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.header);
        EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
        ASSERT_TRUE(person.User().Send("[Quit]"));
        EXPECT_EQ(person.User().WaitForEnd(running), 0);
        if (test.killed) {
            // A session past the first start, which holds the class it
            // reopened when it is killed.
            running = person.User().StartAndWait();
            ASSERT_NE(running, 0);
            ASSERT_TRUE(person.Watch(running)) << person.Why();
            ASSERT_NO_FATAL_FAILURE(FindFrame());
            EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Point Class"});
            ASSERT_EQ(::kill(running, SIGKILL), 0);
            person.User().WaitForEnd(running);
        }
        if (test.lockOwner != nullptr)
            EXPECT_EQ(Says(std::string("update Class set dwFlags = (dwFlags & ~3) | 1, szLockOwner = '") +
                           test.lockOwner + "' where szName = 'Point'; select changes()"),
                "1");
        // Started as a person starts it: no request reaches it before its
        // box (a command handed over would end the splash).
        running = person.User().Start({});
        ASSERT_NE(running, 0);
        ASSERT_TRUE(person.Watch(running)) << person.Why();
        const std::optional<TProbeWindow> box = person.Probe().WaitModalOver(0);
        ASSERT_TRUE(box) << person.Probe().Error();
        ASSERT_TRUE(person.ModalWindowWaitsOnTop()) << person.Why();
        EXPECT_EQ(Control(*box, kMessageHeader).text, test.header);
        ASSERT_TRUE(person.Click(Control(*box, "&Yes"))) << person.Why();
        ASSERT_NO_FATAL_FAILURE(FindFrame());
        EXPECT_EQ(ClassWindows(), std::vector<std::string>{test.title});
    }
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(running), 0);
}

// A second start with the New program command: the running program shows
// the new class's sheet. Escape there is the person's own answer: no class
// window and no message. The next New with a name typed and OK opens the
// new class's window, not stored until it is saved; Ctrl+S stores it.
TEST_F(EditFrameState, TheNewProgramCommandOpensANewClassAndACancelIsNotReported)
{
    ASSERT_NO_FATAL_FAILURE(Choose({"File", "Close Class"}));
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Escape" : "OK");
        ASSERT_NO_FATAL_FAILURE(NewClass(cancel ? "" : "Circle"));
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
        EXPECT_EQ(ClassWindows(), cancel ? std::vector<std::string>{} : std::vector<std::string>{"Circle Class *"});
    }
    Shoot("edit_frame_state_new_xcb");
    EXPECT_EQ(Says("select count(*) from Class where szName = 'Circle'"), "0") << "not stored before a save";
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(ClassWindows(), std::vector<std::string>{"Circle Class"});
    EXPECT_EQ(Says("select count(*) from Class where szName = 'Circle'"), "1");
    ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace
