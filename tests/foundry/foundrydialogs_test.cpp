// The program zrvnfoundry on a desktop of its own (Xvfb with openbox), used
// by hand: every dialog, message box and property sheet that its menu bar
// opens, one row of the table each, chosen with the mouse, and those whose
// item shows a key once more by that key; the keys of the selection menu
// select and clear the class. Each dialog maps
// above the frame, is the active window, focuses its first field, which
// takes the text typed at once, and Escape (or the row's button) closes it
// and gives the focus back to the frame (support/platform/dialogwalk.h).
// The program starts with an empty project of the first start's
// repository; the person adds the sample class through Add Classes and
// selects it, so that the class commands are there. Every item of the menus
// that ends in "..." has its row, or is left out below. One start serves
// every row. A failing row leaves a picture of its screen in build/tests/.
//
// Left out: the commands that start other programs (Class Composer, Edit
// Class, the Auxiliary File Generator) and those that open the help in the
// browser (Help Topics, Search for Help On, Using Help, the Learning
// Center, Quick Doc).
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/appframe/person.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"
#include "ui/msgbox.h"

namespace {

// The rows with the sample class in the project, selected.
const std::vector<TDialogRow> kClassRows = {
    {{"File", "Open Project..."}, {{"^Open Project$", 0, "other.zpj", "Escape", "QLineEdit"}}},
    {{"File", "Save As..."}, {{"^Save Project As\\.\\.\\.$", 0, "copy.zpj", "Escape", "QLineEdit"}}},
    {{"File", "Working Directory..."}, {{"^Change Directory$", 1088, "work"}}},
    // The hub of the option sheets, and one sheet over it.
    {{"File", "Preferences..."},
        {{"^Class Foundry Preferences$", 100, "", "click:&Desktop..."},
            {"^Preferences for Class Foundry Desktop$", 100}, {"^Class Foundry Preferences$", 100}}},
    {{"Project", "Class Selection", "Filtered Deselect..."}, {{"^Class Filters$", 100, "Po.*"}}},
    {{"Project", "Generate File List..."}, {{"^File List Generator$", 100, "files.txt"}}},
    {{"Project", "Edit Project Dictionary"}, {{"^Project Dictionary$", 113, "gizmo"}}},
    // Its fields only show the class.
    {{"Project", "Class Information..."}, {{"^Class Information$", 100}}},
    {{"Tools", "Generate Code..."}, {{"^Code Generator$", 100}}},
    {{"Tools", "Generate Documentation..."}, {{"^Documentation Generator$", 109}}},
    {{"Tools", "Generate Web Site..."}, {{"^Web Site Generator$", 201, "web"}}},
    {{"Tools", "Capture Changes..."}, {{"^Capture$", 102}}},
    {{"Tools", "Edit Source..."}, {{"^Source Editor$", 101}}},
    {{"Tools", "Export..."}, {{"^Export$", 106, "point.dx"}}},
    {{"Tools", "Import..."}, {{"^Select File to Import$", 0, "point.dx", "Escape", "QLineEdit"}}},
    {{"Management", "Check In..."}, {{"^Check-In$", 101}}},
    {{"Management", "Check Out..."}, {{"^Check-Out$", 100}}},
    {{"Management", "Turnover..."}, {{"^Turnover$", 101}}},
    {{"Management", "Destroy..."}, {{"^Destroy$", 102}}},
    {{"Help", "Custom Help..."}, {{"^Custom Help$", 100, "guide"}}},
    {{"Help", "About..."}, {{"^About$", IDCANCEL}}},
};

// The rows that need a set-up of their own: the class added, then the rows
// after the class rows, the one of Filtered Select with no class selected.
const std::vector<TDialogRow> kAddRow = {
    {{"Project", "Add Classes..."}, {{"^Add Classes$", 100, "", "ctrl+a"}, {"^Add Classes$", 100, "", "click:OK"}}}};
const std::vector<TDialogRow> kLastRows = {
    // It asks first.
    {{"Project", "Remove Classes"}, {{"^Zorvane Class Foundry$", 0, "", "Escape", "QPushButton"}}},
    {{"Project", "Class Selection", "Filtered Select..."}, {{"^Class Filters$", 100, "Po.*"}}},
    // The project changed: closing it asks whether to save it first.
    {{"File", "Close Project"}, {{"^Zorvane Class Foundry$", 0, "", "Escape", "QPushButton"}}},
};

TEST(FoundryDialogs, EveryDialogOfTheMenusOpensAboveTheFrameWithTheFocusAndTakesTypedText)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvnfoundry", ZRVNAPP_FOUNDRY};
    const std::string project = person.User().At("x.zpj");
    WriteText(project, EmptyProjectText(person.User().RepositoryFolder()));
    ASSERT_TRUE(person.StartProgram({project})) << person.Why();
    TDialogWalk walk(person, "foundry_dialogs");
    ASSERT_TRUE(walk.Begin("^Zorvane Class Foundry$")) << walk.Why();
    const TProbeWindow& frame = walk.Frame();
    std::string why;

    // The sample class added: all of the list selected, and OK.
    ASSERT_TRUE(walk.Walk(kAddRow.front()));
    std::optional<TProbeEntry> point = person.Item(frame, "Point");
    ASSERT_TRUE(point && person.Click(*point)) << person.Why();
    ExpectTheSelectionKeysWork(person, frame, {"Project", "Class Selection"}, "Point");
    std::vector<TDialogRow> all = kAddRow;
    all.insert(all.end(), kClassRows.begin(), kClassRows.end());
    all.insert(all.end(), kLastRows.begin(), kLastRows.end());
    ASSERT_TRUE(ExpectARowForEveryDialogItem(person, frame, all, kBrowserHelpItems));
    for (const TDialogRow& dialog : kClassRows)
        ASSERT_TRUE(walk.Walk(dialog));
    // The same dialogs again, in by the keys their items show.
    const std::vector<TDialogRow> byKeys = RowsByTheirKeys(person, frame, kClassRows, why);
    ASSERT_FALSE(byKeys.empty()) << why;
    for (const TDialogRow& dialog : byKeys)
        ASSERT_TRUE(walk.Walk(dialog));

    // Remove Classes (Del) and Filtered Select (Ctrl+F), by the menu and by
    // the key.
    for (const TDialogRow& dialog : RowsByTheirKeys(person, frame, {kLastRows[0]}, why))
        ASSERT_TRUE(walk.Walk(dialog));
    ASSERT_TRUE(walk.Walk(kLastRows[0]));
    ASSERT_TRUE(ChooseMenuItem(person, frame, {"Project", "Class Selection", "None"}, why)) << why;
    ASSERT_TRUE(walk.Walk(kLastRows[1]));
    for (const TDialogRow& dialog : RowsByTheirKeys(person, frame, {kLastRows[1]}, why))
        ASSERT_TRUE(walk.Walk(dialog));
    ASSERT_TRUE(walk.Walk(kLastRows[2]));
    // Ctrl+S, read beside Save, stores the project with its class.
    EXPECT_EQ(ReadText(project).find("Count=1"), std::string::npos);
    const std::vector<TDialogRow> save = RowsByTheirKeys(person, frame, {{{"File", "Save"}, {}}}, why);
    ASSERT_EQ(save.size(), 1u) << why;
    ASSERT_TRUE(person.Press(save.front().keys)) << person.Why();
    EXPECT_NE(ReadText(project).find("[Class List]\nCount=1\n"), std::string::npos) << ReadText(project);
    EXPECT_TRUE(person.Item(frame, "Point")) << "the cancels left the class: " << person.Why();
    EXPECT_TRUE(person.Shoot("foundry_dialogs_xcb")) << person.Why();

    ASSERT_TRUE(person.User().Send("[Quit]"));
}

}  // namespace
