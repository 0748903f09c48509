// The program zrvnedit on a desktop of its own (Xvfb with openbox), started
// for a user whose own CUAKeys.ini holds hostile ranges: a range to a key
// with a modifier, to a key with every modifier, and 3,000 lists of the
// widest lawful range. The code-window frame applies the CUA keymap at
// start (the user's ZrvnCw.ini asks for it); the composer shows its frame,
// takes the keymap, and its status bar names the first refused line by its
// number and counts the rest, as a person reads it there. The user closed
// the sample class before, so no class's name takes the status bar's place.
//
// Then a person switches a function body's text window to the Brief keymap
// from the Key menu: the installed keymap modules are listed, a Brief key
// (Ctrl+K deletes to the line's start) gives its Brief result in the stored
// body, and the next start takes the Brief keymap again.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

std::string Lists(int count, const std::string& entry)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[L" + std::to_string(i) + "]\n" + entry + " = f\n";
    return text;
}

// The texts of the frame's controls, the status bar's panes among them.
std::vector<std::string> ControlTexts(TPerson& person, const TProbeWindow& frame)
{
    std::vector<std::string> texts;
    if (std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame.xid))
        for (const TProbeControl& control : *controls)
            texts.push_back(control.text);
    return texts;
}

std::string Containing(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos)
            return text;
    return {};
}

TEST(KeymapOnScreen, AUsersHostileRangesAreRefusedByLineAndTheComposerStarts)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    struct Case {
        const char* name;
        std::string table;
        std::string refused;  // the first refused line the status bar names
        std::string more;     // and what else it says
    } cases[] = {
        {"a range to Ctrl-L", "[Common]\n#0..<Ctrl-L> = f\n<Ctrl-Shift-U> = Upper\n",
            "line 2: a range ends in raw key codes (#0 to #0xFFFF), not #0..<Ctrl-L>", ""},
        {"a range to every modifier", "[Common]\n<Ctrl-Shift-U> = Upper\n#0..<Keypad-Alt-Ctrl-Shift-L> = f\n",
            "line 3: a range ends in raw key codes (#0 to #0xFFFF), not #0..<Keypad-Alt-Ctrl-Shift-L>", ""},
        {"3,000 widest ranges", Lists(3000, "#0..#0xFFFF"), "line 34: the table binds more than 1048576 keys",
            "and 2983 more lines refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto person = std::make_unique<TProgramPerson>("zrvnedit", ZRVNAPP_COMPOSER);
        const std::string table = person->User().At("config/zorvane/CUAKeys.ini");
        const std::string settings = person->User().At("config/zorvane/ZrvnCw.ini");
        // The user's first start opens the sample class, which they close:
        // the next start opens no class, whose name would take the status
        // bar's first pane.
        ASSERT_TRUE(person->Start()) << person->Why();
        const pid_t first = person->User().StartAndWait();
        ASSERT_NE(first, 0);
        ASSERT_TRUE(person->User().Send("[Close]"));
        ASSERT_TRUE(person->User().Send("[Quit]"));
        ASSERT_EQ(person->User().WaitForEnd(first), 0);

        WriteText(table, c.table);
        WriteText(settings, "[DefaultKeymap]\nDesiredKeymap=CUA\n");
        const pid_t pid = person->User().StartAndWait();
        ASSERT_NE(pid, 0) << "zrvnedit ended or did not serve the channel";
        ASSERT_TRUE(person->Watch(pid)) << person->Why();
        std::optional<TProbeWindow> frame = person->Window("^Zorvane Class Composer$");
        ASSERT_TRUE(frame) << person->Why();

        const std::vector<std::string> texts = ControlTexts(*person, *frame);
        const std::string shown = Containing(texts, table + " lines refused, ");
        ASSERT_FALSE(shown.empty()) << "the status bar names the user's table";
        EXPECT_NE(shown.find(c.refused), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.more), std::string::npos) << shown;
        EXPECT_TRUE(person->Shoot(std::string("keymap_hostile_ranges_") + std::to_string(&c - cases))) << person->Why();
        // The keymap was taken: the frame keeps it as the default.
        EXPECT_NE(ReadText(settings).find("DefaultKeymap=CUA"), std::string::npos) << ReadText(settings);
        ASSERT_TRUE(person->User().Send("[Quit]"));
        EXPECT_EQ(person->User().WaitForEnd(pid), 0);
    }
}

TEST(KeymapOnScreen, SelectKeymapSwitchesATextWindowToBriefAndTheNextStartKeepsIt)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person("zrvnedit", ZRVNAPP_COMPOSER);
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(frame) << person.Why();
    const std::string repository = person.User().RepositoryFolder() + "/Zorvane.db";
    const std::string settings = person.User().At("config/zorvane/ZrvnCw.ini");

    // The body of Point's first member function, in its text window; a line
    // typed at its end while the CUA keymap is in effect.
    std::optional<TProbeEntry> point = person.Item(*frame, "Point Class");
    ASSERT_TRUE(point && person.Click(*point)) << person.Why();
    for (const char* key : {"KP_Add", "Down", "m", "m", "KP_Add", "Down", "ctrl+f"})
        ASSERT_TRUE(person.Press(key)) << key << ": " << person.Why();
    ASSERT_TRUE(person.Press("ctrl+End") && person.Press("Return") && person.Type("gone")) << person.Why();

    // Key > Select Keymap... lists the installed modules; BRIEF is taken.
    std::optional<TProbeEntry> keyMenu = person.Item(*frame, "Key");
    ASSERT_TRUE(keyMenu && person.Click(*keyMenu)) << person.Why();
    const TProbeEntry select = ExpectMenuItem(person, "Select Keymap...");
    ASSERT_TRUE(select.enabled) << "Select Keymap is enabled in a text window";
    ASSERT_TRUE(person.Click(select)) << person.Why();
    std::optional<TProbeWindow> chooser = person.Window("^Editor$");
    ASSERT_TRUE(chooser) << person.Why();
    EXPECT_EQ(person.Texts(*chooser, "combo"), (std::vector<std::string>{"BRIEF", "CUA"}));
    EXPECT_TRUE(person.Shoot("keymap_select_brief")) << person.Why();
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    EXPECT_NE(ReadText(settings).find("DefaultKeymap=BRIEF"), std::string::npos) << ReadText(settings);

    // Brief's Ctrl+K deletes from the line's start to the cursor; the body
    // is stored by File > Save.
    ASSERT_TRUE(person.Press("ctrl+k") && person.Type("// by brief")) << person.Why();
    std::optional<TProbeEntry> file = person.Item(*frame, "File");
    ASSERT_TRUE(file && person.Click(*file)) << person.Why();
    ASSERT_TRUE(person.Click(ExpectMenuItem(person, "Save"))) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    EXPECT_EQ(Sqlite3Says(repository, "select count(*) from Text where instr(cast(Text as text), '// by brief') > 0 "
                                      "and instr(cast(Text as text), 'gone') = 0"),
        "1");

    // The next start takes the kept keymap: its builder's last word stays on
    // the status bar of a frame without an open class.
    // The text window closes first, then the class.
    ASSERT_TRUE(person.User().Send("[Close]"));
    ASSERT_TRUE(person.User().Send("[Close]"));
    ASSERT_TRUE(person.User().Send("[Quit]"));
    ASSERT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    ASSERT_TRUE(person.StartAgain()) << person.Why();
    frame = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(frame) << person.Why();
    const std::vector<std::string> shown = ControlTexts(person, *frame);
    EXPECT_FALSE(Containing(shown, "Brief command set in effect.").empty()) << ::testing::PrintToString(shown);
    EXPECT_TRUE(person.Shoot("keymap_brief_kept")) << person.Why();
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

}  // namespace
