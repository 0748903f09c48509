// The program ZrvnFI on a desktop of its own (Xvfb with openbox), used by
// hand: every dialog, message box and property sheet that its menu bar
// opens, one row of the table each, chosen with the mouse, and those whose
// item shows a key once more by that key; the keys of the selection menu
// select and clear the header. Each dialog maps
// above the frame, is the active window, focuses its first field, which
// takes the text typed at once, and Escape (or the row's button) closes it
// and gives the focus back to the frame (support/platform/dialogwalk.h).
// The program starts with a project of one header whose conditional never
// ends; the person analyses it (the options, then the box that tells of the
// warning), goes to the Classes window and selects the class found there,
// so that the class commands are there. Every item of the menus that ends
// in "..." has its row, or is left out below. One start serves every row. A
// failing row leaves a picture of its screen in build/tests/.
//
// Left out: the commands that start other programs (Class Composer, Class
// Foundry, the Auxiliary File Generator), those that open the help in the
// browser (Help Topics, Search for Help On, Using Help, the Learning
// Center), and Edit Source and Edit Logfile, which open the file in an
// editor window of the frame.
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

const char kUnclosedHeader[] = "// A header whose conditional never ends.\n"
                               "#ifndef UNCLOSED_H\n"
                               "class Unclosed {\n"
                               "public:\n"
                               "    int Count() const;\n"
                               "};\n";

// The program's boxes have its name for their title.
const char kBox[] = "^Zorvane Fleet Intake$";

// The rows with the project open in the Files window.
const std::vector<TDialogRow> kFilesRows = {
    {{"File", "Open Project..."}, {{"^Open Project$", 0, "other.zcp", "Escape", "QLineEdit"}}},
    {{"File", "Save As..."}, {{"^Save Project As\\.\\.\\.$", 0, "copy.zcp", "Escape", "QLineEdit"}}},
    {{"File", "Working Directory..."}, {{"^Change Directory$", 1088, "work"}}},
    // The hub of the option sheets, and one sheet over it.
    {{"File", "Preferences..."},
        {{"^Fleet Intake Preferences$", 100, "", "click:&Desktop..."},
            {"^Preferences for Fleet Intake Desktop Options$", 100}, {"^Fleet Intake Preferences$", 100}}},
    {{"Project", "Add Files..."}, {{"^Add Files$", 0, "more.h", "Escape", "QLineEdit"}}},
    {{"Project", "Edit Project Dictionary"}, {{"^Project Dictionary$", 113, "gizmo"}}},
    {{"Help", "Custom Help..."}, {{"^Custom Help$", 100, "guide"}}},
    {{"Help", "About..."}, {{"^About$", IDCANCEL}}},
};

// The rows that ask first, with the header selected in the Files window of
// the changed project.
const std::vector<TDialogRow> kAskingRows = {
    {{"Project", "Remove Files"}, {{kBox, 0, "", "Escape", "QPushButton"}}},
    {{"File", "New Project"}, {{kBox, 0, "", "Escape", "QPushButton"}}},
    {{"File", "Close Project"}, {{kBox, 0, "", "Escape", "QPushButton"}}},
};

// The rows with the class found selected in the Classes window.
const std::vector<TDialogRow> kClassRows = {
    {{"Classes", "Capture..."}, {{"^Capture Options$", 140}}},
    {{"Classes", "Generate Web Site..."}, {{"^Web Site Generator$", 201, "web"}}},
    // It asks first.
    {{"Classes", "Reset Analysis"}, {{kBox, 0, "", "Escape", "QPushButton"}}},
};

// The analysis of the header clicked: its options confirmed, and the box
// that tells of the warning.
const std::vector<TDialogRow> kAnalyzeRow = {
    {{"Project", "Analyze..."}, {{"^Analyze Options$", 120, "", "click:OK"}, {kBox, 0, "", "Escape", "QPushButton"}}}};

// They open the help in the browser, or the file in an editor window.
const std::vector<std::string> kLeftOut = {"Help > Search for Help On...", "Project > Edit Source..."};

TEST(FIDialogs, EveryDialogOfTheMenusOpensAboveTheFrameWithTheFocusAndTakesTypedText)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"ZrvnFI", ZRVNAPP_INTAKE};
    const std::string header = person.User().At("work/src/unclosed.h");
    const std::string project = person.User().At("work/p.zcp");
    WriteText(header, kUnclosedHeader);
    WriteText(project, "[Intake Files]\nCount=1\n0=+" + header + "@0\n");
    ASSERT_TRUE(person.StartProgram({project})) << person.Why();
    TDialogWalk walk(person, "fi_dialogs");
    ASSERT_TRUE(walk.Begin("^Zorvane Fleet Intake - p$")) << walk.Why();
    const TProbeWindow& frame = walk.Frame();
    std::string why;

    std::vector<TDialogRow> all = kFilesRows;
    for (const std::vector<TDialogRow>* more : {&kAnalyzeRow, &kAskingRows, &kClassRows})
        all.insert(all.end(), more->begin(), more->end());
    ASSERT_TRUE(ExpectARowForEveryDialogItem(person, frame, all, kLeftOut));
    for (const TDialogRow& dialog : kFilesRows)
        ASSERT_TRUE(walk.Walk(dialog));
    // The same dialogs again, in by the keys their items show.
    const std::vector<TDialogRow> byKeys = RowsByTheirKeys(person, frame, kFilesRows, why);
    ASSERT_FALSE(byKeys.empty()) << why;
    for (const TDialogRow& dialog : byKeys)
        ASSERT_TRUE(walk.Walk(dialog));
    // The analysis tells of the header's warning in the log too.
    std::optional<TProbeEntry> file = person.Item(frame, "unclosed.h");
    ASSERT_TRUE(file && person.Click(*file)) << person.Why();
    ExpectTheSelectionKeysWork(person, frame, {"Project", "Select Files"}, "unclosed.h");
    ASSERT_TRUE(walk.Walk(kAnalyzeRow.front()));
    const std::string log = ReadText(person.User().At("work/p.log"));
    EXPECT_NE(log.find("\nWarning 3053: unclosed.h("), std::string::npos) << log;
    // The header selected and the project changed: removing it, a new
    // project and closing this one ask first.
    for (const TDialogRow& dialog : kAskingRows)
        ASSERT_TRUE(walk.Walk(dialog));
    for (const TDialogRow& dialog : RowsByTheirKeys(person, frame, kAskingRows, why))
        ASSERT_TRUE(walk.Walk(dialog));
    EXPECT_TRUE(person.Item(frame, "unclosed.h")) << "the cancels left the header: " << person.Why();
    ASSERT_TRUE(ChooseMenuItem(person, frame, {"Window", "2 Classes"}, why)) << why;
    std::optional<TProbeEntry> found = person.Item(frame, "Unclosed");
    ASSERT_TRUE(found && person.Click(*found)) << person.Why();
    ASSERT_TRUE(ExpectARowForEveryDialogItem(person, frame, all, kLeftOut));
    for (const TDialogRow& dialog : kClassRows)
        ASSERT_TRUE(walk.Walk(dialog));
    EXPECT_TRUE(person.Item(frame, "Unclosed")) << "the reset was not cancelled: " << person.Why();
    EXPECT_TRUE(person.Shoot("fi_dialogs_xcb")) << person.Why();

    ASSERT_TRUE(person.User().Send("[Quit]"));
}

}  // namespace
