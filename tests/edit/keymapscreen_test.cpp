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

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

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

// The composer's frame, not a box of the same title over it.
std::optional<TProbeWindow> ComposerFrame(TPerson& person)
{
    if (!person.Window("^Zorvane Class Composer$"))
        return std::nullopt;
    if (std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows())
        for (const TProbeWindow& window : *windows)
            if (window.title == "Zorvane Class Composer" && window.className != "QMessageBox")
                return window;
    return std::nullopt;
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
            "and 2976 more lines refused"},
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
        std::optional<TProbeWindow> frame = ComposerFrame(*person);
        ASSERT_TRUE(frame) << person->Why();

        const std::vector<std::string> texts = ControlTexts(*person, *frame);
        const std::string shown = Containing(texts, table + " lines refused, ");
        ASSERT_FALSE(shown.empty()) << "the status bar names the user's table";
        EXPECT_NE(shown.find(c.refused), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.more), std::string::npos) << shown;
        EXPECT_TRUE(person->Shoot(std::string("keymap_hostile_ranges_") + std::to_string(&c - cases))) << person->Why();
        // The same text comes in a box over the frame.
        std::optional<TProbeWindow> box = person->Probe().WaitModalOver(frame->xid);
        ASSERT_TRUE(box) << person->Probe().Error();
        EXPECT_FALSE(Containing(ControlTexts(*person, *box), shown).empty()) << shown;
        std::optional<TProbeControl> ok = person->Control(*box, "OK");
        ASSERT_TRUE(ok && person->Click(*ok)) << person->Why();
        // The keymap was taken: the frame keeps it as the default.
        EXPECT_NE(ReadText(settings).find("DefaultKeymap=CUA"), std::string::npos) << ReadText(settings);
        ASSERT_TRUE(person->User().Send("[Quit]"));
        EXPECT_EQ(person->User().WaitForEnd(pid), 0);
    }
}

// A user's CUAKeys.ini with two bad range lines, and the sample class open
// at start: the class window's title takes the status bar's message pane,
// so the refused lines are told in a box over the frame, which names both
// lines and why. It is told once: taking CUA again by Key > Select Keymap
// reads the table again and shows no second box.
TEST(KeymapOnScreen, RefusedLinesAreToldInABoxOverTheSampleClassOnce)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person("zrvnedit", ZRVNAPP_COMPOSER);
    const std::string table = person.User().At("config/zorvane/CUAKeys.ini");
    ASSERT_TRUE(person.Start()) << person.Why();
    const pid_t first = person.User().StartAndWait();
    ASSERT_NE(first, 0);
    ASSERT_TRUE(person.User().Send("[Quit]"));
    ASSERT_EQ(person.User().WaitForEnd(first), 0);

    WriteText(table, "[Common]\n#0..<Ctrl-L> = f\n<Ctrl-Shift-U> = Upper\n#0..<Alt-K> = f\n");
    WriteText(person.User().At("config/zorvane/ZrvnCw.ini"), "[DefaultKeymap]\nDesiredKeymap=CUA\n");
    const pid_t pid = person.User().StartAndWait();
    ASSERT_NE(pid, 0) << "zrvnedit ended or did not serve the channel";
    ASSERT_TRUE(person.Watch(pid)) << person.Why();
    std::optional<TProbeWindow> frame = ComposerFrame(person);
    ASSERT_TRUE(frame) << person.Why();
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame->xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    const std::vector<std::string> said = ControlTexts(person, *box);
    const std::string told = Containing(said, table + " lines refused, ");
    EXPECT_NE(told.find("line 2: a range ends in raw key codes (#0 to #0xFFFF), not #0..<Ctrl-L>"), std::string::npos)
        << ::testing::PrintToString(said);
    EXPECT_NE(told.find("line 4: a range ends in raw key codes (#0 to #0xFFFF), not #0..<Alt-K>"), std::string::npos)
        << ::testing::PrintToString(said);
    EXPECT_TRUE(person.Shoot("keymap_refused_lines_box")) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();

    // The sample class's window holds the message pane now; a text window
    // of its first member function's body takes the Key menu.
    std::optional<TProbeEntry> point = person.Item(*frame, "Point Class");
    ASSERT_TRUE(point && person.Click(*point)) << person.Why();
    for (const char* press : {"KP_Add", "Down", "m", "m", "KP_Add", "Down", "ctrl+f"})
        ASSERT_TRUE(person.Press(press)) << press << ": " << person.Why();
    std::optional<TProbeEntry> key = person.Item(*frame, "Key");
    ASSERT_TRUE(key && person.Click(*key)) << person.Why();
    const TProbeEntry select = ExpectMenuItem(person, "Select Keymap...");
    ASSERT_TRUE(person.Click(select)) << person.Why();
    std::optional<TProbeWindow> chooser = person.Window("^Editor$");
    ASSERT_TRUE(chooser) << person.Why();
    ASSERT_TRUE(person.Press("End") && person.Press("Return")) << person.Why();
    ASSERT_TRUE(person.User().Send(""));
    std::optional<std::vector<TProbeWindow>> after = person.Probe().Windows();
    ASSERT_TRUE(after) << person.Probe().Error();
    for (const TProbeWindow& window : *after)
        EXPECT_FALSE(window.modal) << window.title << " " << window.className;
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(pid), 0);
}

// The composer of a new user with the sample class Point open, and the
// person's ways to its text windows and its menus.
class KeymapByHand : public ::testing::Test {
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

    // The body of Point's first member function in its text window, the
    // cursor on a new last line.
    void OpenFirstBody()
    {
        std::optional<TProbeEntry> point = person.Item(frame, "Point Class");
        ASSERT_TRUE(point && person.Click(*point)) << person.Why();
        for (const char* key : {"KP_Add", "Down", "m", "m", "KP_Add", "Down", "ctrl+f", "ctrl+End", "Return"})
            ASSERT_TRUE(person.Press(key)) << key << ": " << person.Why();
    }
    // Clicks `item` of the menu-bar entry `menu`; it must be enabled.
    void Choose(const std::string& menu, const std::string& item)
    {
        std::optional<TProbeEntry> entry = person.Item(frame, menu);
        ASSERT_TRUE(entry && person.Click(*entry)) << person.Why();
        const TProbeEntry found = ExpectMenuItem(person, item);
        ASSERT_TRUE(found.enabled) << item << " is enabled in a text window";
        ASSERT_TRUE(person.Click(found)) << person.Why();
    }
    // Picks the keymap `name` from Key > Select Keymap..., which lists the
    // installed modules.
    void SelectKeymap(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(Choose("Key", "Select Keymap..."));
        std::optional<TProbeWindow> chooser = person.Window("^Editor$");
        ASSERT_TRUE(chooser) << person.Why();
        EXPECT_EQ(person.Texts(*chooser, "combo"), (std::vector<std::string>{"BRIEF", "CUA"}));
        ASSERT_TRUE(person.Press(name == "BRIEF" ? "Home" : "End") && person.Press("Return")) << person.Why();
    }
    // Stores the class by File > Save; the count of stored texts that hold
    // `present` and not `absent`.
    std::string SaveAndCount(const std::string& present, const std::string& absent)
    {
        [&] { ASSERT_NO_FATAL_FAILURE(Choose("File", "Save")); }();
        EXPECT_TRUE(person.User().Send(""));
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db",
            "select count(*) from Text where instr(cast(Text as text), '" + present +
                "') > 0 and instr(cast(Text as text), '" + absent + "') = 0");
    }
    std::string Settings() { return ReadText(person.User().At("config/zorvane/ZrvnCw.ini")); }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    TProbeWindow frame;
};

TEST_F(KeymapByHand, SelectKeymapSwitchesATextWindowToBriefAndTheNextStartKeepsIt)
{
    // A line typed while the kit's own keymap is in effect.
    ASSERT_NO_FATAL_FAILURE(OpenFirstBody());
    ASSERT_TRUE(person.Type("gone")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(SelectKeymap("BRIEF"));
    EXPECT_TRUE(person.Shoot("keymap_select_brief")) << person.Why();
    EXPECT_NE(Settings().find("DefaultKeymap=BRIEF"), std::string::npos) << Settings();

    // Brief's Ctrl+K deletes from the line's start to the cursor.
    ASSERT_TRUE(person.Press("ctrl+k") && person.Type("// by brief")) << person.Why();
    EXPECT_EQ(SaveAndCount("// by brief", "gone"), "1");

    // The next start takes the kept keymap: its builder's last word stays on
    // the status bar of a frame without an open class (the text window
    // closes first, then the class).
    ASSERT_TRUE(person.User().Send("[Close]"));
    ASSERT_TRUE(person.User().Send("[Close]"));
    ASSERT_TRUE(person.User().Send("[Quit]"));
    ASSERT_EQ(person.User().WaitForEnd(person.Pid()), 0);
    ASSERT_TRUE(person.StartAgain()) << person.Why();
    std::optional<TProbeWindow> again = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(again) << person.Why();
    const std::vector<std::string> shown = ControlTexts(person, *again);
    EXPECT_FALSE(Containing(shown, "Brief command set in effect.").empty()) << ::testing::PrintToString(shown);
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

// Select Keymap opens with the keymap in effect picked, so that OK under
// CUA keeps CUA, and the next Select Keymap opens with CUA again.
TEST_F(KeymapByHand, SelectKeymapOpensWithTheKeymapInEffectAndOkKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstBody());
    ASSERT_NO_FATAL_FAILURE(SelectKeymap("CUA"));
    ASSERT_NE(Settings().find("DefaultKeymap=CUA"), std::string::npos) << Settings();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Choose("Key", "Select Keymap..."));
        std::optional<TProbeWindow> chooser = person.Window("^Editor$");
        ASSERT_TRUE(chooser) << person.Why();
        std::vector<std::string> picked;
        const std::vector<TProbeEntry> entries = person.Entries(*chooser, "combo");
        for (const TProbeEntry& entry : entries)
            if (entry.current)
                picked.push_back(entry.text);
        EXPECT_EQ(picked, std::vector<std::string>{"CUA"});
        std::optional<TProbeControl> ok = person.Control(*chooser, "OK");
        ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
        EXPECT_NE(Settings().find("DefaultKeymap=CUA"), std::string::npos) << Settings();
        const std::vector<std::string> shown = ControlTexts(person, frame);
        EXPECT_FALSE(Containing(shown, "CUA command set in effect.").empty()) << ::testing::PrintToString(shown);
    }
}

// A settings file the user made read-only (mode 0444) is left as it was:
// Select Keymap takes Brief for the run and says in a box that the file
// could not be written.
TEST_F(KeymapByHand, SelectKeymapLeavesAReadOnlySettingsFileAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstBody());
    const std::string file = person.User().At("config/zorvane/ZrvnCw.ini");
    WriteText(file, "; mine\n[DefaultKeymap]\nDefaultKeymap=CUA\n");
    const std::string before = Settings();
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0) << file;
    ASSERT_NO_FATAL_FAILURE(SelectKeymap("BRIEF"));
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame.xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    const std::vector<std::string> said = ControlTexts(person, *box);
    EXPECT_FALSE(Containing(
        said, "Can't write " + file + ": the file is read-only. The keymap BRIEF is in effect until the program ends.")
                     .empty())
        << ::testing::PrintToString(said);
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    EXPECT_EQ(Settings(), before);
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // Brief is in effect for the run: Ctrl+K deletes to the line's start.
    ASSERT_TRUE(person.Type("gone") && person.Press("ctrl+k") && person.Type("// by brief")) << person.Why();
    EXPECT_EQ(SaveAndCount("// by brief", "gone"), "1");
}

// Record, Playback, Playback Count and Playback Strings of the Key menu
// repeat what was typed; an API command runs its call text; Bindings lists the keymap's
// keys; Options > Environment... opens the CUA keymap's options dialog.
TEST_F(KeymapByHand, RecordPlaybackApiCommandBindingsAndTheKeymapsOptions)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstBody());
    ASSERT_NO_FATAL_FAILURE(SelectKeymap("CUA"));

    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Record"));
    ASSERT_TRUE(person.Type("ab")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Record"));
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Playback"));
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Playback Count..."));
    ASSERT_TRUE(person.Window("^Editor$")) << person.Why();
    ASSERT_TRUE(person.Type("2") && person.Press("Return")) << person.Why();
    // Playback Strings: the macro stored as string 1, then played from it.
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Playback Strings..."));
    std::optional<TProbeWindow> strings = person.Window("^Editor$");
    ASSERT_TRUE(strings) << person.Why();
    ASSERT_EQ(person.Texts(*strings, "combo").front(), "Store the keystroke macro as string 1");
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Playback Strings..."));
    strings = person.Window("^Editor$");
    ASSERT_TRUE(strings) << person.Why();
    ASSERT_EQ(person.Texts(*strings, "combo").front(), "Play string 1 (2 keys)");
    ASSERT_TRUE(person.Press("Return")) << person.Why();

    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Editor Kit API Command..."));
    ASSERT_TRUE(person.Window("^Editor$")) << person.Why();
    ASSERT_TRUE(person.Type("Insert(\"xyz\")") && person.Press("Return")) << person.Why();

    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Bindings..."));
    std::optional<TProbeWindow> bindings = person.Window("^Editor$");
    ASSERT_TRUE(bindings) << person.Why();
    const std::vector<std::string> keys = person.Texts(*bindings, "combo");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Ctrl+Shift+U  =  Upper()"), keys.end())
        << ::testing::PrintToString(keys);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();

    ASSERT_NO_FATAL_FAILURE(Choose("Options", "Environment..."));
    std::optional<TProbeWindow> options = person.Window("^CUA Keymap Options$");
    ASSERT_TRUE(options) << person.Why();
    EXPECT_TRUE(person.Shoot("keymap_cua_options")) << person.Why();
    ASSERT_TRUE(person.Press("Escape")) << person.Why();

    EXPECT_EQ(SaveAndCount("abababababxyz", "abababababab"), "1");
}

// Key > Bindings..., a key picked: the field opens with the key's command,
// so OK on it as shown keeps the binding.
TEST_F(KeymapByHand, BindingsShowsThePickedKeysCommandAndOkKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenFirstBody());
    ASSERT_NO_FATAL_FAILURE(SelectKeymap("CUA"));
    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Bindings..."));
    std::optional<TProbeWindow> bindings = person.Window("^Editor$");
    ASSERT_TRUE(bindings) << person.Why();
    const std::vector<std::string> keys = person.Texts(*bindings, "combo");
    ASSERT_FALSE(keys.empty());
    const std::string first = keys.front();
    const std::size_t equals = first.find("  =  ");
    ASSERT_NE(equals, std::string::npos) << first;
    // Return takes the key shown first.
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    ASSERT_TRUE(person.Window("^Editor$")) << person.Why();
    // OK on the field as it opened: the status bar says what the key runs.
    ASSERT_TRUE(person.Press("Return")) << person.Why();
    const std::string command = first.substr(equals + 5);
    const std::string key = first.substr(0, equals);
    EXPECT_EQ(Containing(ControlTexts(person, frame), key + " runs"), key + " runs " + command + ".")
        << ::testing::PrintToString(ControlTexts(person, frame));

    ASSERT_NO_FATAL_FAILURE(Choose("Key", "Bindings..."));
    bindings = person.Window("^Editor$");
    ASSERT_TRUE(bindings) << person.Why();
    const std::vector<std::string> after = person.Texts(*bindings, "combo");
    EXPECT_NE(std::find(after.begin(), after.end(), first), after.end()) << ::testing::PrintToString(after);
    ASSERT_TRUE(person.Press("Escape")) << person.Why();
}

}  // namespace
