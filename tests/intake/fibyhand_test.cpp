// The program ZrvnFI on a desktop of its own (Xvfb with openbox), used by
// hand with the mouse and the keys:
//
//   - each of the project's three windows closed with the close box of its
//     title bar only hides; the frame's commands that reach the window
//     afterwards (Reset Analysis, a second start with a header to add, which
//     the running program takes over) find it, and the program goes on;
//   - View > Refresh in the Files window keeps each row's analysis, so that
//     Analyze again skips the files already analysed, and keeps the
//     selection;
//   - a new project asks for its name the first time it is saved (here by
//     Analyze), and writes nothing into the configuration folder;
//   - the Log window's menu, opened with the right button or the menu key,
//     reaches Message Help, Edit Source, Add to Dictionary, the headline
//     list and Copy, and Log > Print Log prints the log into a PDF file: Log
//     > Copy puts the entry on the clipboard (read with xclip), Edit Source
//     puts the kit window's caret on the entry's line, and a word added to
//     the project's dictionary is stored in the project file;
//   - Project > Find in Log takes the Log window to the focused file's
//     section past a line of a handed-over log longer than any path;
//   - on the team's server alias, a class analysed and captured by hand is
//     imported by the class foundry (running beside, on the same alias)
//     into the server's tables, and no repository file is made.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing. Nothing waits on a clock: each action returns once the program
// has handled it, and windows are waited for by their titles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fi_headers.h"
#include "kernel/dbalias.h"
#include "kernel/status.h"
#include "support/appframe/person.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"
#include "support/platform/missing_program.h"
#include "support/platform/program_run.h"

namespace {

// A header that parses cleanly, beside the one with an error in its second
// class (kBadHeader).
const char kGoodHeader[] = "// A header the capture reads.\n"
                           "class Shape {\n"
                           "public:\n"
                           "    int Area() const;\n"
                           "};\n";

// The program's boxes have its name for their title.
const char kBox[] = "^Zorvane Fleet Intake$";
const char kFrame[] = "^Zorvane Fleet Intake - p";
// The frame of a new project, before it is saved.
const char kNewProjectFrame[] = "^Zorvane Fleet Intake - Project";

class FIByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
        // The commands go without their option sheets.
        WriteText(person.User().ConfigFile(), "[Zorvane Learning Center]\nQuickTour4=1\n"
                                              "[Fleet Intake Desktop Options]\nBypassCommandOptions=Yes\n");
        WriteText(Good(), kGoodHeader);
        WriteText(Bad(), kBadHeader);
    }

    std::string Good() { return person.User().At("work/src/shape.h"); }
    std::string Bad() { return person.User().At("work/src/bad.h"); }
    std::string Project() { return person.User().At("work/p.zcp"); }

    // The project of `files`, started; the frame found.
    bool StartWith(const std::vector<std::string>& files)
    {
        std::string text = "[Intake Files]\nCount=" + std::to_string(files.size()) + "\n";
        for (std::size_t i = 0; i < files.size(); ++i)
            text += std::to_string(i) + "=+" + files[i] + "@0\n";
        WriteText(Project(), text);
        if (!person.StartProgram({Project()}))
            return false;
        return FindFrame();
    }
    bool FindFrame(const char* title = kFrame)
    {
        std::optional<TProbeWindow> found = person.Window(title);
        if (!found)
            return false;
        frame = *found;
        return true;
    }

    bool Menu(const std::vector<std::string>& path)
    {
        std::string why;
        if (ChooseMenuItem(person, frame, path, why))
            return true;
        ADD_FAILURE() << why;
        return false;
    }

    // File > Working Directory..., the folder typed over the box below
    // "Directory name:", Return; once the program has taken it.
    void ChooseWorkingFolder(const std::string& folder)
    {
        ASSERT_TRUE(Menu({"File", "Working Directory..."}));
        std::optional<TProbeWindow> dialog = person.Window("^Change Directory$");
        ASSERT_TRUE(dialog) << person.Why();
        std::optional<TProbeControl> name = person.Control(*dialog, 1280);
        ASSERT_TRUE(name && person.Click(*name)) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+a") && person.Type(folder) && person.Press("Return")) << person.Why();
        ASSERT_TRUE(person.User().Send(""));
    }

    // The project window titled `title` as the probe shows it: its frame in
    // the frame's work area, title bar included.
    std::optional<TProbeControl> ChildWindow(const std::string& title)
    {
        auto controls = person.Probe().Controls(frame.xid);
        if (!controls)
            return std::nullopt;
        for (const TProbeControl& control : *controls)
            if (control.className == "QMdiSubWindow" && control.text == title)
                return control;
        return std::nullopt;
    }

    // Types `path` into the file dialog `dialog` and accepts it.
    void NameInDialog(const TProbeWindow& dialog, const std::string& path)
    {
        ASSERT_TRUE(person.Type(path)) << person.Why();
        // While the folders of a typed path are still being read, the
        // dialog's button may say Open and go into the folder instead: the
        // person presses it again, whatever it says now, while the dialog
        // is there, once it shows the file, with the file chosen.
        const auto shown = [this](std::uint32_t xid) {
            auto windows = person.Probe().Windows();
            return windows && std::any_of(windows->begin(), windows->end(),
                                  [xid](const TProbeWindow& window) { return window.xid == xid; });
        };
        for (int press = 0; press < 5 && shown(dialog.xid); ++press) {
            std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(dialog.xid);
            ASSERT_TRUE(controls) << person.Probe().Error();
            // Each look is one request to the probe: the folder's files come
            // into the list as the dialog reads them.
            const std::string file = std::filesystem::path(path).filename().string();
            for (int look = 0; press > 0 && look < 1000; ++look)
                if (std::optional<TProbeEntry> entry = person.Item(dialog, file)) {
                    ASSERT_TRUE(person.Click(*entry)) << person.Why();
                    break;
                }
            auto accept = std::find_if(controls->begin(), controls->end(),
                [](const TProbeControl& c) { return c.className == "QPushButton" && c.text != "Cancel"; });
            ASSERT_TRUE(accept != controls->end() && person.Click(*accept)) << person.Why();
        }
        EXPECT_FALSE(shown(dialog.xid)) << "the dialog took no name";
    }

    // Returns once no window of the program but the frame shows (a run's
    // status window has gone); each look is one request to the probe.
    bool OnlyTheFrameShows()
    {
        for (int look = 0; look < 1000000; ++look) {
            std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
            if (!windows)
                return false;
            if (std::all_of(windows->begin(), windows->end(),
                    [this](const TProbeWindow& window) { return window.xid == frame.xid || window.popup; }))
                return true;
        }
        return false;
    }

    // A click on the close box at the right end of the title bar of the
    // window `title`: the title bar is the band above the window's client
    // control, and its last button is the close box.
    bool ClickCloseBox(const std::string& title)
    {
        std::optional<TProbeControl> child = ChildWindow(title);
        if (!child) {
            ADD_FAILURE() << "no window " << title << " in the frame";
            return false;
        }
        const TProbeRect& outer = child->rect;
        const int bar = TitleBarHeight(*child);
        const TProbeRect box{outer.x + outer.width - bar, outer.y + 2, bar - 4, bar - 4};
        if (!person.Click(box)) {
            ADD_FAILURE() << person.Why();
            return false;
        }
        return true;
    }

    // The height of the title bar: from the top of the window to the top of
    // the largest control inside it, the window's content.
    int TitleBarHeight(const TProbeControl& child)
    {
        int top = child.rect.y;
        long largest = 0;
        auto controls = person.Probe().Controls(frame.xid);
        for (const TProbeControl& control : controls ? *controls : std::vector<TProbeControl>{}) {
            const long area = static_cast<long>(control.rect.width) * control.rect.height;
            if (control.ref != child.ref && Inside(control.rect, child.rect) && area > largest) {
                largest = area;
                top = control.rect.y;
            }
        }
        return top - child.rect.y;
    }
    // A spot in the middle of the window's title bar.
    TProbeRect TitleBar(const TProbeControl& child)
    {
        return TProbeRect{child.rect.x + child.rect.width / 2, child.rect.y + 2, 4, TitleBarHeight(child) - 4};
    }
    static bool Inside(const TProbeRect& inner, const TProbeRect& outer)
    {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }

    // A click on the button `text` of `window`.
    void ClickButton(const TProbeWindow& window, const std::string& text)
    {
        std::optional<TProbeControl> button = person.Control(window, text);
        if (!button)
            button = person.Control(window, std::string(text).erase(0, text[0] == '&' ? 1 : 0));
        ASSERT_TRUE(button && person.Click(*button)) << person.Why();
    }

    // The first entry of an open pop-up menu whose text begins with `prefix`.
    std::optional<TProbeEntry> OpenMenuEntryStartingWith(const std::string& prefix)
    {
        auto windows = person.Probe().Windows();
        for (const TProbeWindow& window : windows ? *windows : std::vector<TProbeWindow>{}) {
            if (!window.menu)
                continue;
            auto items = person.Probe().Items(window.xid);
            for (const TProbeEntry& item : items ? *items : std::vector<TProbeEntry>{})
                if (item.text.rfind(prefix, 0) == 0)
                    return item;
        }
        return std::nullopt;
    }

    // The text on the clipboard, as xclip reads it from the program.
    static std::string Clipboard()
    {
        const TProgramResult read = RunProgram("/usr/bin/env", {"xclip", "-o", "-selection", "clipboard"});
        return read.exitCode == 0 ? read.output : "(xclip failed: " + read.errors + ")";
    }

    // Whether the window `title` shows in the frame.
    bool Shows(const std::string& title) { return ChildWindow(title).has_value(); }

    // Both headers selected in the Files window, then Project > Analyze...,
    // the box that tells of the parsing error answered.
    void AnalyzeAll(const char* first = "shape.h")
    {
        std::optional<TProbeEntry> row = person.Item(frame, first);
        ASSERT_TRUE(row && person.Click(*row) && person.Press("ctrl+a")) << person.Why();
        ASSERT_TRUE(Menu({"Project", "Analyze..."}));
        ASSERT_TRUE(person.Window(kBox)) << "no box after the analysis: " << person.Why();
        ASSERT_TRUE(person.Press("Return")) << person.Why();
    }

    TProgramPerson person{"ZrvnFI", ZRVNAPP_INTAKE};
    TProbeWindow frame;
};

// One case: the window closed, then the frame command that reaches it.
struct TClosedCase {
    const char* window;
    const char* command;  // "reset" or "second start"
};

class FIClosedWindow : public FIByHand, public ::testing::WithParamInterface<TClosedCase> {};

TEST_P(FIClosedWindow, HidesAndTheFrameCommandsThatReachItGoOn)
{
    const TClosedCase& test = GetParam();
    ASSERT_TRUE(StartWith({Good()})) << person.Why();
    ASSERT_TRUE(Shows(test.window));
    ASSERT_TRUE(ClickCloseBox(test.window));
    ASSERT_TRUE(person.User().Send("")) << "the program ended after the close box";
    EXPECT_FALSE(Shows(test.window)) << test.window << " still shows";

    if (std::string(test.command) == "reset") {
        // Shift: no question, the log kept.
        ASSERT_TRUE(FindFrame()) << person.Why();
        std::string why;
        ASSERT_TRUE(ChooseMenuItem(person, frame, {"Project", "Reset Analysis"}, why) ||
                    ChooseMenuItem(person, frame, {"Classes", "Reset Analysis"}, why) ||
                    ChooseMenuItem(person, frame, {"Log", "Reset Analysis"}, why))
            << why;
        std::optional<TProbeWindow> box = person.Window(kBox);
        ASSERT_TRUE(box) << "no question: " << person.Why();
        ASSERT_NO_FATAL_FAILURE(ClickButton(*box, "&No"));
    } else {
        // A second start hands its header to the running program and ends.
        const pid_t second = person.User().Start({Bad()});
        ASSERT_NE(second, 0);
        EXPECT_EQ(platform::WaitProcess(second), 0);
    }
    ASSERT_TRUE(person.User().Send("")) << "the program ended after the command";
    ASSERT_TRUE(FindFrame()) << person.Why();
    // The window shows again by the Window menu, whole.
    const std::string show = std::string("Show ") + (std::string(test.window) == "Files"    ? "Files Window"
                                                        : std::string(test.window) == "Log" ? "Log Window"
                                                                                            : "Classes Window");
    ASSERT_TRUE(Menu({"Window", show}));
    EXPECT_TRUE(Shows(test.window));
    // The second start's header is listed in the Files window.
    if (std::string(test.command) == "second start") {
        EXPECT_TRUE(person.Item(frame, "bad.h")) << "the second start's header is not listed: " << person.Why();
    }
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

INSTANTIATE_TEST_SUITE_P(EachWindowAndCommand, FIClosedWindow,
    ::testing::Values(TClosedCase{"Files", "reset"}, TClosedCase{"Classes", "reset"}, TClosedCase{"Log", "reset"},
        TClosedCase{"Files", "second start"}, TClosedCase{"Classes", "second start"},
        TClosedCase{"Log", "second start"}),
    [](const ::testing::TestParamInfo<TClosedCase>& info) {
        std::string name = std::string(info.param.window) + "_" + info.param.command;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// The Window menu lists each of the project's windows, a hidden one too:
// chosen there, the Classes window closed with its close box shows again
// and is the active one.
TEST_F(FIByHand, AHiddenWindowChosenInTheWindowMenuShowsAgain)
{
    ASSERT_TRUE(StartWith({Good()})) << person.Why();
    ASSERT_TRUE(Shows("Classes"));
    ASSERT_TRUE(ClickCloseBox("Classes"));
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_FALSE(Shows("Classes"));
    std::optional<TProbeEntry> menu = person.Item(frame, "Window");
    ASSERT_TRUE(menu && person.Click(*menu)) << person.Why();
    // The list's entries read "<n> <title>".
    const auto listsClasses = [](const TProbeEntry& entry) {
        const std::string tail = " Classes";
        return entry.text.size() > tail.size() &&
               entry.text.compare(entry.text.size() - tail.size(), tail.size(), tail) == 0;
    };
    std::optional<TProbeEntry> listed;
    std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
    ASSERT_TRUE(windows) << person.Probe().Error();
    for (const TProbeWindow& window : *windows)
        if (window.menu)
            for (const TProbeEntry& entry : person.Entries(window, "menu"))
                if (listsClasses(entry))
                    listed = entry;
    ASSERT_TRUE(listed) << "the Window menu does not list the Classes window";
    ASSERT_TRUE(person.Click(*listed)) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_TRUE(Shows("Classes")) << "chosen in the Window menu, the Classes window stays hidden";
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A header and a class with long names: in the windows as they open, the
// Files and Classes windows show each name whole, the room beside their
// columns taken for it.
TEST_F(FIByHand, LongNamesShowWholeInTheListsAsTheyOpen)
{
    const std::string header = person.User().At("work/src/a_header_whose_name_is_longer_than_its_column.h");
    const std::string name = "AClassWhoseNameIsLongerThanTheColumnItOpensWith";
    WriteText(header, "class " + name + " {\npublic:\n    int Size() const;\n};\n");
    ASSERT_TRUE(StartWith({header})) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "a_header_whose_name_is_longer_than_its_column.h");
    ASSERT_TRUE(row) << person.Why();
    EXPECT_GE(row->rect.width, row->need) << "the file's name is cut";
    ASSERT_TRUE(person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    ASSERT_TRUE(person.User().Send(""));
    if (!Shows("Classes")) {
        ASSERT_TRUE(Menu({"Window", "Show Classes Window"}));
    }
    std::optional<TProbeEntry> cls = person.Item(frame, name);
    ASSERT_TRUE(cls) << person.Why();
    EXPECT_GE(cls->rect.width, cls->need) << "the class's name is cut";
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A new project, analysed: the analysis lists each class when it meets its
// name and learns later the file that declares it. The Classes window's
// "Declared In" column, the room at its right empty, widens to the header's
// long path; the widths are what the project stores. The text's width is
// taken as at least 4 pixels a character, less than any font of the desktop
// gives.
TEST_F(FIByHand, TheClassesListShowsTheDeclaringFileWhole)
{
    const std::string header =
        person.User().At("work/src/a_folder_whose_name_is_longer_than_the_column_of_the_classes_window/shape.h");
    WriteText(header, kGoodHeader);
    ASSERT_TRUE(person.StartProgram({header})) << person.Why();
    ASSERT_TRUE(FindFrame(kNewProjectFrame)) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    std::optional<TProbeWindow> name = person.Window("^Save Project As\\.\\.\\.$");
    ASSERT_TRUE(name) << person.Why();
    ASSERT_NO_FATAL_FAILURE(NameInDialog(*name, Project()));
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_TRUE(FindFrame()) << person.Why();
    ASSERT_TRUE(person.Item(frame, "Shape")) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s") && person.User().Send("")) << person.Why();

    // The Classes window's layout is the one of two columns.
    int declaredIn = -1;
    for (const std::string& line : TextLines(ReadText(Project())))
        if (line.rfind("ColumnWidths=", 0) == 0 && std::count(line.begin(), line.end(), ',') == 1)
            declaredIn = std::atoi(line.c_str() + line.find(',') + 1);
    EXPECT_GE(declaredIn, 4 * static_cast<int>(header.size())) << ReadText(Project());
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A saved project keeps the Files window's column widths. A file added to it
// later from a folder whose path is longer than the stored Location column
// widens that column into the empty room beside the columns; the others stay
// at least as wide as stored. The text's width is taken as at least 4 pixels
// a character, less than any font of the desktop gives.
TEST_F(FIByHand, AFileAddedToASavedProjectShowsItsLocationWhole)
{
    const std::vector<int> stored = {120, 100, 50, 130};
    const std::string deep = person.User().At("work/src/a_folder_whose_name_is_longer_than_the_stored_column");
    const std::string added = deep + "/more.h";
    WriteText(added, kGoodHeader);
    WriteText(
        Project(), "[Intake Files]\nCount=1\n0=+" + Good() + "@0\n[File List Options]\nColumnWidths=120,100,50,130\n");
    if (!person.StartProgram({Project()}) || !FindFrame())
        FAIL() << person.Why();
    std::optional<TProbeEntry> first = person.Item(frame, "shape.h");
    ASSERT_TRUE(first && person.Click(*first)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Add Files..."}));
    std::optional<TProbeWindow> dialog = person.Window("^Add Files$");
    ASSERT_TRUE(dialog) << person.Why();
    ASSERT_NO_FATAL_FAILURE(NameInDialog(*dialog, added));
    ASSERT_TRUE(person.User().Send(""));
    std::optional<TProbeEntry> row = person.Item(frame, "more.h");
    ASSERT_TRUE(row) << person.Why();
    ASSERT_EQ(row->cells.size(), stored.size());
    EXPECT_EQ(row->cells[1], deep);
    EXPECT_GE(row->rect.width, row->need) << "the added file's name is cut";

    // The widths shown are the ones saved.
    ASSERT_TRUE(person.Press("ctrl+s") && person.User().Send("")) << person.Why();
    std::vector<int> widths;
    for (const std::string& line : TextLines(ReadText(Project())))
        if (line.rfind("ColumnWidths=", 0) == 0 && std::count(line.begin(), line.end(), ',') == 3)
            for (std::size_t at = line.find('='); at != std::string::npos; at = line.find(',', at + 1))
                widths.push_back(std::atoi(line.c_str() + at + 1));
    ASSERT_EQ(widths.size(), stored.size()) << ReadText(Project());
    for (std::size_t column = 0; column < stored.size(); ++column)
        EXPECT_GE(widths[column], stored[column]) << "column " << column << " narrower than stored";
    EXPECT_GE(widths[1], 4 * static_cast<int>(deep.size())) << "the added file's Location is cut";
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// Analyze, View > Refresh, Analyze again: the second run skips both files
// (no class is declared twice), and the rows are still selected.
TEST_F(FIByHand, RefreshKeepsTheAnalysisAndTheSelection)
{
    ASSERT_TRUE(StartWith({Good(), Bad()})) << person.Why();
    ASSERT_NO_FATAL_FAILURE(AnalyzeAll());
    ASSERT_TRUE(FindFrame()) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row) && person.Press("ctrl+a")) << person.Why();
    ASSERT_TRUE(Menu({"View", "Refresh"}));
    for (const char* name : {"shape.h", "bad.h"}) {
        std::optional<TProbeEntry> kept = person.Item(frame, name);
        ASSERT_TRUE(kept) << person.Why();
        EXPECT_TRUE(kept->selected) << name << " lost its selection";
    }
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    // The files analysed with an error are skipped after the question.
    ASSERT_TRUE(person.Window(kBox)) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    const std::string log = ReadText(person.User().At("work/p.log"));
    EXPECT_EQ(log.find("already declared"), std::string::npos) << log;
    EXPECT_NE(log.find("Skipped:   2 previously analyzed files"), std::string::npos) << log;
}

// A new project is named by the user the first time it is saved: Analyze
// saves first, through the Save As dialog. Cancelled, nothing is written,
// and never into the configuration folder.
TEST_F(FIByHand, ANewProjectAsksForItsNameAndLeavesTheConfigurationFolderAlone)
{
    WriteText(Project(), "");
    std::filesystem::remove(Project());
    ASSERT_TRUE(person.StartProgram({Good()})) << person.Why();
    const std::string config = person.User().At("config/zorvane");
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(config))
        before.insert(entry.path().filename().string());
    ASSERT_TRUE(FindFrame(kNewProjectFrame)) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    std::optional<TProbeWindow> saveAs = person.Window("^Save Project As\\.\\.\\.$");
    ASSERT_TRUE(saveAs) << "no Save As dialog: " << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));

    // Settings written before the first save (a working folder chosen) do
    // not stand for a name: Analyze, here with Shift held for its options,
    // still asks for the name first, and the settings go to the name chosen.
    const std::string work = person.User().At("work");
    ASSERT_NO_FATAL_FAILURE(ChooseWorkingFolder(work));
    std::optional<TProbeEntry> menu = person.Item(frame, "Project");
    ASSERT_TRUE(menu && person.Click(*menu)) << person.Why();
    std::optional<TProbeEntry> analyze = person.MenuItem("Analyze...");
    ASSERT_TRUE(analyze && person.Click(*analyze, kShiftHeld)) << person.Why();
    saveAs = person.Window("^Save Project As\\.\\.\\.$");
    ASSERT_TRUE(saveAs) << "the settings stood for the project's name: " << person.Why();
    const std::string named = person.User().At("work/named.zcp");
    ASSERT_NO_FATAL_FAILURE(NameInDialog(*saveAs, named));
    // The project saved, the analysis's options come.
    ASSERT_TRUE(person.Window("^Analyze Options$")) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    const std::string text = ReadText(named);
    EXPECT_NE(text.find("WorkingDir=" + work + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("shape.h"), std::string::npos) << text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(person.User().At("")))
        EXPECT_EQ(entry.path().filename().string().rfind("Project", 0), std::string::npos)
            << "the made-up project file stayed: " << entry.path();
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(config))
        after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A project with words in its dictionary and options of its own, saved
// under another name with File > Save As...: the new file holds the list,
// the dictionary and the options, the old one keeps them, and the running
// project's dictionary still lists the word.
TEST_F(FIByHand, SaveAsKeepsTheProjectsDictionaryAndOptions)
{
    WriteText(Project(), "[Intake Files]\nCount=1\n0=+" + Good() +
                             "@0\n[CaptureDictionary]\n0=Gizmo,Modifier\n[Fleet Intake Options]\nTabSize=7\n");
    if (!person.StartProgram({Project()}) || !FindFrame())
        FAIL() << person.Why();
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    std::optional<TProbeWindow> saveAs = person.Window("^Save Project As\\.\\.\\.$");
    ASSERT_TRUE(saveAs) << person.Why();
    const std::string other = person.User().At("work/other.zcp");
    ASSERT_NO_FATAL_FAILURE(NameInDialog(*saveAs, other));
    ASSERT_TRUE(person.User().Send(""));
    for (const std::string& file : {other, Project()}) {
        const std::string text = ReadText(file);
        EXPECT_NE(text.find("[CaptureDictionary]\n0=Gizmo,Modifier\n"), std::string::npos) << file << ":\n" << text;
        EXPECT_NE(text.find("TabSize=7"), std::string::npos) << file << ":\n" << text;
        EXPECT_NE(text.find("shape.h"), std::string::npos) << file << ":\n" << text;
    }
    std::optional<TProbeWindow> renamed = person.Window("^Zorvane Fleet Intake - other");
    ASSERT_TRUE(renamed) << person.Why();
    frame = *renamed;
    ASSERT_TRUE(Menu({"Project", "Edit Project Dictionary"}));
    std::optional<TProbeWindow> dictionary = person.Window("^Project Dictionary$");
    ASSERT_TRUE(dictionary) << person.Why();
    std::optional<TProbeEntry> word = person.Item(*dictionary, "Gizmo");
    EXPECT_TRUE(word) << "the running project's dictionary lost its word: " << person.Why();
    ClickButton(*dictionary, "&Cancel");
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A folder handed over by a second start: the person answers the question
// about its sub-folders, then one question for each project file in it,
// Yes for the first and No for the other. The first project's files join
// the project with the folder's own; the other's do not.
TEST_F(FIByHand, AFolderWalkAsksAboutEachProjectFileInIt)
{
    const std::string tree = person.User().At("work/tree");
    WriteText(tree + "/a.h", kGoodHeader);
    WriteText(tree + "/sub/b.h", kGoodHeader);
    WriteText(tree + "/old.zcp", "[Intake Files]\nCount=1\n0=+" + Good() + "@0\n");
    WriteText(tree + "/sub/other.zcp", "[Intake Files]\nCount=1\n0=+" + Bad() + "@0\n");
    ASSERT_TRUE(StartWith({})) << person.Why();
    const pid_t second = person.User().Start({tree});
    ASSERT_NE(second, 0);
    EXPECT_EQ(platform::WaitProcess(second), 0);
    const struct {
        const char* asks;  // a text of the question
        const char* answer;
    } questions[] = {
        {"and all of its sub-directories?", "&Yes"},
        {"Zorvane project file", "&Yes"},
        {"Zorvane project file", "&No"},
    };
    std::uint32_t before = frame.xid;
    std::vector<std::string> asked;
    for (const auto& question : questions) {
        std::optional<TProbeWindow> box = person.Probe().WaitModalOver(before);
        ASSERT_TRUE(box) << person.Probe().Error();
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box->xid);
        ASSERT_TRUE(controls) << person.Probe().Error();
        std::string text;
        for (const TProbeControl& control : *controls)
            if (control.text.find(question.asks) != std::string::npos)
                text = control.text;
        ASSERT_FALSE(text.empty()) << "the question does not ask " << question.asks;
        asked.push_back(text);
        ASSERT_NO_FATAL_FAILURE(ClickButton(*box, question.answer));
        before = box->xid;
    }
    EXPECT_NE(asked[1].find(tree + "/old.zcp"), std::string::npos) << asked[1];
    EXPECT_NE(asked[2].find(tree + "/sub/other.zcp"), std::string::npos) << asked[2];
    ASSERT_TRUE(person.User().Send(""));
    for (const char* listed : {"a.h", "b.h", "shape.h"})
        EXPECT_TRUE(person.Item(frame, listed)) << listed << ": " << person.Why();
    std::optional<std::vector<TProbeEntry>> rows = person.Probe().Items(frame.xid);
    ASSERT_TRUE(rows) << person.Probe().Error();
    for (const TProbeEntry& row : *rows)
        EXPECT_NE(row.text, "bad.h") << "the project answered No added its files";
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// The working folder a person sets with File > Working Directory... is the
// project's: it is in the project file, the project works there again when
// it opens at the next start, and its web site (a web directory named
// relatively) goes there. Replacing that web site leaves no temporary file,
// nor is one there while the person is asked whether to replace it.
TEST_F(FIByHand, TheWorkingFolderIsStoredRestoredAndUsedByTheRuns)
{
    const std::string out = person.User().At("work/out");
    std::filesystem::create_directories(out);
    WriteText(
        Project(), "[Intake Files]\nCount=1\n0=+" + Good() + "@0\n[HTML Options]\nWebDirectory=site\nUpdateWeb=No\n");
    if (!person.StartProgram({Project()}) || !FindFrame())
        FAIL() << person.Why();
    ASSERT_NO_FATAL_FAILURE(ChooseWorkingFolder(out));
    EXPECT_NE(ReadText(Project()).find("WorkingDir=" + out + "\n"), std::string::npos) << ReadText(Project());
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);

    ASSERT_TRUE(person.StartAgain({Project()})) << person.Why();
    ASSERT_TRUE(FindFrame()) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_TRUE(Menu({"Window", "Tile Wide"}));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "a new web site" : "the web site replaced");
        // Shown from the Window menu, the Classes window is the active one.
        if (run == 0) {
            ASSERT_TRUE(Menu({"Window", "Show Classes Window"}));
        }
        std::optional<TProbeEntry> shape = person.Item(frame, "Shape");
        ASSERT_TRUE(shape && person.Click(*shape)) << person.Why();
        ASSERT_TRUE(Menu({"Classes", "Generate Web Site..."}));
        // The run asks once: to make the web's folder, then to replace the
        // web.
        const int asks = run == 0 ? ESP_WILL_CREATE_DIRECTORY : ESP_WILL_REPLACE_WEB_SITE;
        std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame.xid);
        ASSERT_TRUE(box) << person.Probe().Error();
        std::optional<TProbeControl> header = person.Control(*box, 101);
        ASSERT_TRUE(header) << person.Why();
        EXPECT_EQ(header->text, "Warning #" + std::to_string(asks));
        // While the question is up nothing waits beside the start page: a
        // program ended now would leave it behind.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
            EXPECT_EQ(entry.path().string().find("$$"), std::string::npos) << entry.path() << " while asked";
        ASSERT_NO_FATAL_FAILURE(ClickButton(*box, "&Yes"));
        // The run's status window goes as the run ends.
        ASSERT_TRUE(OnlyTheFrameShows()) << person.Probe().Error();
        ASSERT_TRUE(person.User().Send(""));
        EXPECT_TRUE(std::filesystem::exists(out + "/site/default.htm")) << "the web is not in the working folder";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
            EXPECT_EQ(entry.path().string().find("._$$"), std::string::npos) << entry.path();
    }
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A new project (a header handed to the program on its command line) shows
// its three windows one above the other across the frame.
TEST_F(FIByHand, ANewProjectsWindowsAreTiled)
{
    ASSERT_TRUE(person.StartProgram({Good()})) << person.Why();
    ASSERT_TRUE(FindFrame(kNewProjectFrame)) << person.Why();
    std::vector<TProbeControl> windows;
    for (const char* title : {"Files", "Classes", "Log"}) {
        std::optional<TProbeControl> window = ChildWindow(title);
        ASSERT_TRUE(window) << title << " does not show";
        windows.push_back(*window);
    }
    std::sort(windows.begin(), windows.end(),
        [](const TProbeControl& a, const TProbeControl& b) { return a.rect.y < b.rect.y; });
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(windows[i].text);
        EXPECT_EQ(windows[i].rect.x, windows[0].rect.x);
        EXPECT_EQ(windows[i].rect.width, windows[0].rect.width);
        EXPECT_NEAR(windows[i].rect.height, windows[0].rect.height, 2);
        if (i > 0) {
            EXPECT_GE(windows[i].rect.y, windows[i - 1].rect.y + windows[i - 1].rect.height - 1);
        }
    }
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A new project given a working folder (written under its made-up name)
// whose first Save As the person cancels, then closed with File > Close
// Project: the made-up project file goes with the project.
TEST_F(FIByHand, ANewProjectNeverSavedLeavesNoProjectFile)
{
    ASSERT_TRUE(person.StartProgram({Good()})) << person.Why();
    ASSERT_TRUE(FindFrame(kNewProjectFrame)) << person.Why();
    const std::string work = person.User().At("work");
    ASSERT_NO_FATAL_FAILURE(ChooseWorkingFolder(work));
    const std::string madeUp = person.User().At("home/Project1.zcp");
    ASSERT_TRUE(std::filesystem::exists(madeUp)) << "the working folder went elsewhere";
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    ASSERT_TRUE(person.Window("^Save Project As\\.\\.\\.$")) << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_TRUE(Menu({"File", "Close Project"}));
    // The project's file list is a change nobody saved: the close asks, and
    // No closes it unsaved.
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame.xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*box, "&No"));
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_FALSE(std::filesystem::exists(madeUp)) << "the made-up project file stayed";
}

// The class foundry opened a project of its own and ended, so that it is
// the newest of the foundry's recent projects. The intake, started next
// without a project, opens none, and its File menu does not offer the
// foundry's project; the project file stays as the foundry left it. The
// intake's own project, opened after, is not offered to the foundry.
TEST_F(FIByHand, TheFoundrysRecentProjectsAreNotTheIntakes)
{
    WriteText(person.User().ConfigFile(), "[Zorvane Learning Center]\nQuickTour" +
                                              std::to_string(static_cast<int>(ZRVNAPP_INTAKE)) + "=1\nQuickTour" +
                                              std::to_string(static_cast<int>(ZRVNAPP_FOUNDRY)) + "=1\n");
    const std::string classes = person.User().At("work/classes.zpj");
    WriteText(classes, EmptyProjectText(person.User().RepositoryFolder()));
    ASSERT_TRUE(person.Start()) << person.Why();
    {
        // The probe's socket is the intake's to serve.
        TEnvOverride unwatched(kProbeSocketVariable, nullptr);
        const pid_t foundry = person.User().StartOtherAndWait("zrvnfoundry", ZRVNAPP_FOUNDRY, {classes});
        ASSERT_NE(foundry, 0) << "the foundry did not start";
        const std::string socket = platform::ChannelSocketPath(person.User().At("run/zorvane"), ZRVNAPP_FOUNDRY);
        ASSERT_EQ(platform::ChannelRequest(socket, platform::kChannelPost, "[Quit]", TProgramUser::kLimitMs, nullptr),
            platform::TChannelResult::Ok);
        ASSERT_EQ(person.User().WaitForEnd(foundry), 0);
    }
    const std::string left = ReadText(classes);
    ASSERT_NE(ReadText(person.User().ConfigFile()).find(classes), std::string::npos) << "the foundry kept no list";

    ASSERT_TRUE(person.StartAgain()) << person.Why();
    ASSERT_TRUE(FindFrame("^Zorvane Fleet Intake")) << person.Why();
    EXPECT_EQ(frame.title, "Zorvane Fleet Intake") << "the intake opened a project";
    std::optional<TProbeEntry> file = person.Item(frame, "File");
    ASSERT_TRUE(file && person.Click(*file)) << person.Why();
    ASSERT_TRUE(person.MenuItem("Exit")) << person.Why();
    std::optional<TProbeEntry> offered = OpenMenuEntryStartingWith("1 ");
    EXPECT_FALSE(offered) << "the File menu offers " << offered->text;
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    EXPECT_EQ(ReadText(classes), left);

    WriteText(Project(), "[Intake Files]\nCount=1\n0=+" + Good() + "@0\n");
    ASSERT_TRUE(person.StartAgain({Project()})) << person.Why();
    ASSERT_TRUE(FindFrame()) << person.Why();
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    EXPECT_EQ(ReadText(person.User().ConfigFile()).find(Project()), std::string::npos)
        << "the foundry's list holds the intake's project";
}

// The Log window after an analysis with an error: the right button opens
// its menu with the commands on the log's lines; on the error entry (the
// cursor put there with the keys) Log > Copy copies the entry, and Edit
// Source (the menu opened with the menu key) opens the header in a kit
// window with the caret on the entry's line; the headline list moves the
// cursor, Add to Dictionary opens the project's dictionary on the word at the
// cursor and stores it there as the person confirms; and Print Log writes the
// PDF file beside the log.
TEST_F(FIByHand, TheLogWindowsMenuReachesItsCommands)
{
    if (const std::string missing = MissingProgram({"xclip"}); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    // Without a line end after its last line, so that the kit window's last
    // line is the header's own.
    const std::string header = std::string(kBadHeader).substr(0, sizeof kBadHeader - 2);
    WriteText(Bad(), header);
    ASSERT_TRUE(StartWith({Bad()})) << person.Why();
    ASSERT_NO_FATAL_FAILURE(AnalyzeAll("bad.h"));
    ASSERT_TRUE(FindFrame()) << person.Why();
    // The windows side by side, the Log window made the active one by a
    // click on its title bar.
    ASSERT_TRUE(Menu({"Window", "Tile Wide"}));
    std::optional<TProbeControl> log = ChildWindow("Log");
    ASSERT_TRUE(log) << "the Log window does not show";
    ASSERT_TRUE(person.Click(TitleBar(*log))) << person.Why();

    // The right button in the text.
    const TProbeRect text{log->rect.x + 40, log->rect.y + TitleBarHeight(*log) + 6, 4, 4};
    ASSERT_TRUE(person.RightClick(text)) << person.Why();
    for (const char* item : {"Message Help", "Edit Source", "Add to Dictionary...", "Headlines...", "Copy"})
        EXPECT_TRUE(person.MenuItem(item)) << item << ": " << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();

    // The error entry is line 4: an empty line, the banner and the file's
    // line come first. The word "Broken"... is not on it; its message is.
    ASSERT_TRUE(person.Press("ctrl+Home") && person.Press("Down") && person.Press("Down") && person.Press("Down"))
        << person.Why();
    // Log > Copy puts the entry, selected with the keys, on the clipboard:
    // the file and the line of the fault.
    ASSERT_TRUE(person.Press("shift+End")) << person.Why();
    ASSERT_TRUE(Menu({"Log", "Copy"}));
    const std::string entry = Clipboard();
    EXPECT_EQ(entry.rfind("Error ", 0), 0u) << entry;
    const std::string::size_type place = entry.find("bad.h(");
    ASSERT_NE(place, std::string::npos) << entry;
    // The fault (an unclosed parenthesis) runs to the end of the file: the
    // capture names the file's last line.
    const std::vector<std::string> lines = TextLines(header);
    const int line = std::atoi(entry.c_str() + place + 6);
    ASSERT_EQ(line, static_cast<int>(lines.size())) << entry;
    ASSERT_TRUE(person.Press("Menu")) << person.Why();
    std::optional<TProbeEntry> edit = person.MenuItem("Edit Source");
    ASSERT_TRUE(edit && person.Click(*edit)) << person.Why();
    EXPECT_TRUE(ChildWindow(Bad())) << "no kit window for the header";
    ASSERT_TRUE(person.User().Send(""));
    // The kit window has the keys, its caret on the faulty line: the person
    // selects the line with the keys and copies it.
    ASSERT_TRUE(person.Press("Home") && person.Press("shift+End") && person.Press("ctrl+c")) << person.Why();
    EXPECT_EQ(Clipboard(), lines[static_cast<size_t>(line - 1)]) << "the caret is on line " << line;

    // Back in the Log window: the headline list takes the cursor to the
    // summary's headline, and Ctrl+D opens the project's dictionary on the
    // word there.
    ASSERT_TRUE(Menu({"Window", "Tile Wide"}));
    log = ChildWindow("Log");
    ASSERT_TRUE(log && person.Click(TitleBar(*log))) << person.Why();
    ASSERT_TRUE(Menu({"Log", "Headlines..."}));
    std::optional<TProbeEntry> summary = OpenMenuEntryStartingWith("Logged:");
    ASSERT_TRUE(summary && person.Click(*summary)) << "no summary in the headline list: " << person.Why();
    ASSERT_TRUE(person.Press("ctrl+d")) << person.Why();
    std::optional<TProbeWindow> dictionary = person.Window("^Project Dictionary$");
    ASSERT_TRUE(dictionary) << person.Why();
    std::optional<TProbeControl> name = person.Control(*dictionary, 113);
    ASSERT_TRUE(name) << person.Why();
    EXPECT_EQ(name->text, "Logged");
    // The word's kind chosen from the Type list with the keys, the word
    // added and the dictionary confirmed: the project's dictionary file
    // holds it.
    ASSERT_TRUE(person.Press("Tab") && person.Press("Down")) << person.Why();
    ClickButton(*dictionary, "&Add");
    // The list's two columns share its width, so the word and its kind show
    // whole.
    std::optional<TProbeEntry> row = person.Item(*dictionary, "Logged");
    std::optional<TProbeControl> list = person.Control(*dictionary, 100);
    ASSERT_TRUE(row && list) << person.Why();
    EXPECT_EQ(row->cells, (std::vector<std::string>{"Logged", "Modifier"}));
    EXPECT_NEAR(row->rect.width, list->rect.width / 2, 4);
    EXPECT_GE(row->rect.width, row->need);
    ClickButton(*dictionary, "&OK");
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_NE(ReadText(Project()).find("[CaptureDictionary]\n0=Logged,Modifier\n"), std::string::npos)
        << ReadText(Project());

    // Log > Print Log: the PDF file beside the log, and where it went.
    ASSERT_TRUE(FindFrame()) << person.Why();
    ASSERT_TRUE(Menu({"Log", "Print Log"}));
    std::optional<TProbeWindow> printed = person.Window(kBox);
    ASSERT_TRUE(printed) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    EXPECT_EQ(ReadText(person.User().At("work/p.pdf")).substr(0, 5), "%PDF-");
    // Printed again over that file, the program asks as a save over a file
    // does: No keeps the file as it is, Yes prints over it.
    WriteText(person.User().At("work/p.pdf"), "kept");
    for (const char* answer : {"&No", "&Yes"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(Menu({"Log", "Print Log"}));
        std::optional<TProbeWindow> asked = person.Probe().WaitModalOver(frame.xid);
        ASSERT_TRUE(asked) << person.Probe().Error();
        std::optional<TProbeControl> header = person.Control(*asked, 101);
        ASSERT_TRUE(header) << person.Why();
        EXPECT_EQ(header->text, "Warning #" + std::to_string(ESP_WILL_OVERWRITE_FILE));
        ASSERT_NO_FATAL_FAILURE(ClickButton(*asked, answer));
        if (std::string(answer) == "&Yes") {
            std::optional<TProbeWindow> told = person.Probe().WaitModalOver(asked->xid);
            ASSERT_TRUE(told) << person.Probe().Error();
            ASSERT_TRUE(person.Press("Return")) << person.Why();
        }
        ASSERT_TRUE(person.User().Send(""));
        EXPECT_EQ(
            ReadText(person.User().At("work/p.pdf")).substr(0, 5), std::string(answer) == "&Yes" ? "%PDF-" : "kept");
    }
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// A log that came with the project may hold any line: one far longer than
// a path, before the section of the file, is passed over, and the program
// goes on.
TEST_F(FIByHand, FindInLogGoesPastALogLineLongerThanAnyPath)
{
    if (const std::string missing = MissingProgram({"xclip"}); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    const std::string section = "File: " + Good();
    WriteText(person.User().At("work/p.log"),
        "File: /elsewhere/" + std::string(300000, 'x') + "/shape.hh\n" + section + "\nInfo 3055: already analyzed\n");
    ASSERT_TRUE(StartWith({Good()})) << person.Why();
    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Find in Log"}));
    ASSERT_TRUE(person.User().Send(""));
    // The caret at the start of the section's line: the line selected with
    // the keys and copied is the section's.
    ASSERT_TRUE(person.Press("shift+End")) << person.Why();
    ASSERT_TRUE(Menu({"Log", "Copy"}));
    EXPECT_EQ(Clipboard(), section);
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

// The desktop follows its options: with "save" on, closing the project
// writes the windows' placements (the Log window hidden) and the Classes
// window's view (large icons) into the project file, and opening it again
// with "restore" on shows them so; with both off nothing of the desktop is
// written.
struct TDesktopCase {
    const char* options;
    bool kept;
};

class FIDesktop : public FIByHand, public ::testing::WithParamInterface<TDesktopCase> {};

TEST_P(FIDesktop, FollowsTheDesktopOptions)
{
    const TDesktopCase& test = GetParam();
    WriteText(person.User().ConfigFile(), std::string("[Zorvane Learning Center]\nQuickTour4=1\n"
                                                      "[Fleet Intake Desktop Options]\nBypassCommandOptions=Yes\n") +
                                              test.options);
    ASSERT_TRUE(StartWith({Good()})) << person.Why();
    ASSERT_TRUE(Menu({"Window", "Hide Log Window"}));
    // The Classes window made the active one by a click on its title bar.
    std::optional<TProbeControl> classes = ChildWindow("Classes");
    ASSERT_TRUE(classes);
    ASSERT_TRUE(person.Click(TitleBar(*classes))) << person.Why();
    ASSERT_TRUE(Menu({"View", "Large Icons"}));
    // The changed view is a change of the project: kept when asked.
    ASSERT_TRUE(Menu({"File", "Close Project"}));
    std::optional<TProbeWindow> question = person.Window(kBox);
    ASSERT_TRUE(question) << person.Why();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*question, "&Yes"));
    ASSERT_TRUE(person.User().Send(""));
    const std::string stored = ReadText(Project());
    EXPECT_EQ(stored.find("[Fleet Intake Desktop]") != std::string::npos, test.kept) << stored;
    EXPECT_NE(stored.find("ViewMode"), std::string::npos) << "the Classes window's view is not saved: " << stored;

    ASSERT_TRUE(person.User().Send("[Open(\"" + Project() + "\")]"));
    ASSERT_TRUE(FindFrame()) << person.Why();
    EXPECT_EQ(Shows("Log"), !test.kept) << "the Log window's hidden placement";
    ASSERT_TRUE(person.User().Send("[Quit]"));
}

INSTANTIATE_TEST_SUITE_P(SaveAndRestore, FIDesktop,
    ::testing::Values(TDesktopCase{"", true}, TDesktopCase{"SaveDesktop=No\nRestoreDesktop=No\n", false}),
    [](const ::testing::TestParamInfo<TDesktopCase>& info) { return info.param.kept ? "On" : "Off"; });

}  // namespace

// The team's repository on a server, the whole road: the user's profile
// makes the server alias the active one; the class foundry runs beside the
// intake. The header analysed and its class captured by hand (Capture's
// default: import into a project of the DX file's own) reach the foundry,
// which stores the class in the server's tables.
TEST_F(FIByHand, OnTheTeamsServerAliasACapturedClassIsStoredOnTheServer)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    TDbAlias team;
    const std::string server = ZrvnMakeTeamRepository(team, why);
    ASSERT_FALSE(server.empty()) << why;
    WriteText(person.User().ConfigFile(), "[Zorvane Learning Center]\nQuickTour" +
                                              std::to_string(static_cast<int>(ZRVNAPP_INTAKE)) + "=1\nQuickTour" +
                                              std::to_string(static_cast<int>(ZRVNAPP_FOUNDRY)) +
                                              "=1\n[Fleet Intake Desktop Options]\nBypassCommandOptions=Yes\n"
                                              "[Database Alias]\nTeam=" +
                                              server + "\n[Options]\nActiveAlias=Team\n");
    std::string text = "[Intake Files]\nCount=1\n0=+" + Good() + "@0\n";
    WriteText(Project(), text);
    ASSERT_TRUE(person.Start()) << person.Why();
    pid_t foundry = 0;
    {
        // The probe's socket is the intake's to serve.
        TEnvOverride unwatched(kProbeSocketVariable, nullptr);
        foundry = person.User().StartOtherAndWait("zrvnfoundry", ZRVNAPP_FOUNDRY);
    }
    ASSERT_NE(foundry, 0) << "the foundry did not start";
    ASSERT_TRUE(person.StartAgain({Project()})) << person.Why();
    ASSERT_TRUE(FindFrame()) << person.Why();

    std::optional<TProbeEntry> row = person.Item(frame, "shape.h");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(Menu({"Project", "Analyze..."}));
    ASSERT_TRUE(person.User().Send(""));
    ASSERT_TRUE(Menu({"Window", "2 Classes"}));
    std::optional<TProbeEntry> shape = person.Item(frame, "Shape");
    ASSERT_TRUE(shape && person.Click(*shape)) << person.Why();
    ASSERT_TRUE(Menu({"Classes", "Capture..."}));
    ASSERT_TRUE(person.User().Send(""));

    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM \"Class\" WHERE \"szName\" = 'Shape'::bytea"), "1");
    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM \"Member\" m JOIN \"Class\" c ON m.\"cid\" = c.\"cid\" "
                                     "WHERE c.\"szName\" = 'Shape'::bytea AND m.\"szName\" = 'Area'::bytea"),
        "1");
    EXPECT_FALSE(std::filesystem::exists(person.User().RepositoryFolder() + "/Zorvane.db")) << "a file was made";
    EXPECT_TRUE(person.Shoot("fi_by_hand_server_capture")) << person.Why();
    person.User().Stop(foundry);
}
