// The program zrvnedit on a desktop of its own (Xvfb with openbox), started
// for a user whose own CUAKeys.ini holds hostile ranges: a range to a key
// with a modifier, to a key with every modifier, and 3,000 lists of the
// widest lawful range. The code-window frame applies the CUA keymap at
// start (the user's ZrvnCw.ini asks for it); the composer shows its frame,
// takes the keymap, and its status bar names the first refused line by its
// number and counts the rest, as a person reads it there. The user closed
// the sample class before, so no class's name takes the status bar's place.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/appframe/person.h"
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

}  // namespace
