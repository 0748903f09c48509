// The program zrvnedit on a desktop of its own (Xvfb with openbox), used by
// hand: every dialog, message box and property sheet that its menu bar
// opens, one row of the table each, chosen with the mouse. Each dialog maps
// above the frame, is the active window, focuses its first field, which
// takes the text typed at once, and Escape (or the row's button) closes it
// and gives the focus back to the frame (support/platform/dialogwalk.h).
// A new user's first start shows the sample class, so the class commands
// are there; the tree rows pick their node first. Every item of the menus
// that ends in "..." has its row, or is left out below. One start serves
// every row. A failing row leaves a picture of its screen in build/tests/.
//
// Left out: the commands that start other programs (Class Foundry, the
// Auxiliary File Generator) and those that open the help in the browser
// (Help Topics, Search for Help On, Using Help, the Learning Center, Quick
// Doc); the text window's editor commands that end in "..." are disabled
// there (the editor's menu file maps none of them).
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

// The rows with the sample class open and its root row current.
const std::vector<TDialogRow> kClassRows = {
    // The gallery's empty class: the new class's sheet, left.
    {{"File", "New Class..."},
        {{"^Zorvane Wizard Gallery$", 100, "", "double-click:Empty Class"}, {"^New Class$", 100, "Circle"}}},
    {{"File", "Open Class..."}, {{"^Open Classes$", 100}}},
    {{"File", "Working Directory..."}, {{"^Change Directory$", 1088, "work"}}},
    // The hub of the option sheets, and one sheet over it.
    {{"File", "Preferences..."},
        {{"^Zorvane Class Composer Preferences$", 100, "", "click:&Desktop..."},
            {"^Preferences for Class Composer Desktop$", 100}, {"^Zorvane Class Composer Preferences$", 100}}},
    // The gallery's wizard of a new object: the wizard's sheet, named by
    // its wizard, takes the name typed at once, and is left.
    {{"View", "Wizard Gallery"},
        {{"^Zorvane Wizard Gallery$", 100, "", "double-click:New Object"}, {"^New Object$", 1012, "Geo"}}},
    // Its fields only show the class.
    {{"View", "Class Information..."}, {{"^Class Information$", 100}}},
    {{"Tools", "Generate Code..."}, {{"^Code Generator$", 100}}},
    {{"Tools", "Generate Documentation..."}, {{"^Documentation Generator$", 109}}},
    {{"Tools", "Generate Web Site..."}, {{"^Web Site Generator$", 201, "web"}}},
    {{"Tools", "Edit Source..."}, {{"^Source Editor$", 101}}},
    {{"Tools", "Capture Changes..."}, {{"^Capture$", 102}}},
    {{"Help", "Custom Help..."}, {{"^Custom Help$", 100, "guide"}}},
    {{"Help", "About..."}, {{"^About$", IDCANCEL}}},
};

// The tree's own sheets: a new member datum of the category clicked, and
// the properties of the member datum clicked.
const std::vector<TDialogRow> kTreeRows = {
    {{"Tree", "Insert"}, {{"^New Member Data$", 198, "int m_z"}}},
    {{"Tree", "Properties..."}, {{"^Member Data$", 198, "long m_x"}}},
};

TEST(EditDialogs, EveryDialogOfTheMenusOpensAboveTheFrameWithTheFocusAndTakesTypedText)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    const std::string project = person.User().At("demo.zpj");
    WriteText(project, EmptyProjectText(person.User().RepositoryFolder()));
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    TDialogWalk walk(person, "edit_dialogs");
    ASSERT_TRUE(walk.Begin("^Zorvane Class Composer$")) << walk.Why();
    const TProbeWindow& frame = walk.Frame();
    std::string why;
    // The project is chosen by its path typed into the file dialog; then
    // its dictionary is there to edit.
    const std::vector<TDialogRow> projectRows = {
        {{"File", "Active Project...", "Select Project..."}, {{"^Open Project$", 0, project, "Return", "QLineEdit"}}},
        {{"File", "Active Project...", "Edit Project Dictionary"}, {{"^Project Dictionary$", 113, "gizmo"}}},
    };
    std::vector<TDialogRow> all = kClassRows;
    all.insert(all.end(), projectRows.begin(), projectRows.end());
    all.insert(all.end(), kTreeRows.begin(), kTreeRows.end());
    ASSERT_TRUE(ExpectARowForEveryDialogItem(person, frame, all, kBrowserHelpItems));

    for (const TDialogRow& dialog : kClassRows)
        ASSERT_TRUE(walk.Walk(dialog));
    for (const TDialogRow& dialog : projectRows)
        ASSERT_TRUE(walk.Walk(dialog));
    std::optional<TProbeEntry> node = person.Item(frame, "Point Class");
    ASSERT_TRUE(node && person.Click(*node) && person.Press("KP_Add")) << person.Why();
    node = person.Item(frame, "Member Data Items");
    ASSERT_TRUE(node && person.Click(*node)) << person.Why();
    ASSERT_TRUE(walk.Walk(kTreeRows[0]));
    ASSERT_TRUE(person.Press("KP_Add")) << person.Why();
    node = person.Item(frame, "int m_x");
    ASSERT_TRUE(node && person.Click(*node)) << person.Why();
    ASSERT_TRUE(walk.Walk(kTreeRows[1]));
    // Cancelled, the sheets left the class as it was.
    EXPECT_EQ(person.Texts(frame, "drawn"),
        (std::vector<std::string>{"Point Class", "General Information", "Member Data Items", "int m_x", "int m_y",
            "Constructors", "Member Functions"}));
    EXPECT_TRUE(person.Shoot("edit_dialogs_xcb")) << person.Why();

    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

}  // namespace
