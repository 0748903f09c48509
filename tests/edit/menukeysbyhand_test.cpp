// Every key that a menu of the running composer shows beside an item,
// pressed with real keys (XTest) on a desktop of its own, must run that
// item's command. The menus and their keys are read from the program as a
// person reads them: each menu-bar entry clicked, its items (and those of
// its submenus) listed through the probe, Esc to close it; so a key added
// to a menu later is pressed too. Which command ran is the probe's
// `commands` record: the count of the commands the frames took and the
// last one's id, compared with the item's id.
//
// The menus are those of the three states of the frame: the class window of
// the sample class Point (with a member function selected, and a second
// class, Circle, open for Next Class), a text window (the function body of
// Point::Offset), and no class open. After each key the program is brought
// back to where the next key needs it: a box or sheet the command opened is
// given up with Esc, a menu it opened closed, a window it opened closed,
// the window that had the keys made active again from the Window menu. A
// key whose item is disabled must run nothing; it is pressed once more
// after the others, which may have enabled it. A program that a key starts
// (the class foundry, the auxiliary file generator) is found by its
// channel's socket and ended; the word processor and the viewer that the
// tools open are stand-ins. The keys that close the class go last in the
// class window, and the keys that end the program each end a start of
// their own.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/uiids.h"
#include "support/appframe/person.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/platform/uiprobe_client.h"

namespace {

// An item of a menu that shows a key.
struct TShownKey {
    std::string path;  // "File > Open Class..."
    std::string key;   // as shown, "Ctrl+O"
    unsigned id = 0;
    bool enabled = false;
};

// The composer's tool keys make commands of their own, which set the Ctrl
// key mode to "never held" and then run the item's command.
unsigned ItemCommandOf(unsigned keyCommand)
{
    if (keyCommand >= ID_COMPOSER_KEY_GENERATE_CODE && keyCommand <= ID_COMPOSER_KEY_CAPTURE)
        return ID_COMPOSER_GENERATE_CODE + (keyCommand - ID_COMPOSER_KEY_GENERATE_CODE);
    return keyCommand;
}

// The chord xdotool names for a key as a menu shows it: "Ctrl+Shift+F4" is
// "ctrl+shift+F4"; + - * are the keypad's.
std::string ChordOf(const std::string& shown)
{
    std::string key = shown;
    std::string modifiers;
    if (const std::size_t plus = shown.rfind('+'); plus != std::string::npos && plus + 1 < shown.size()) {
        key = shown.substr(plus + 1);
        modifiers = shown.substr(0, plus + 1);
    } else if (shown.size() > 1 && plus == shown.size() - 1) {
        key = "+";
        modifiers = shown.substr(0, shown.size() - 1);
    }
    std::string chord;
    for (std::size_t start = 0; start < modifiers.size();) {
        const std::size_t end = modifiers.find('+', start);
        const std::string name = modifiers.substr(start, end - start);
        chord += name == "Ctrl" ? "ctrl+" : name == "Shift" ? "shift+" : name == "Alt" ? "alt+" : name + "+";
        start = end + 1;
    }
    const std::pair<const char*, const char*> names[] = {{"Enter", "Return"}, {"Ins", "Insert"}, {"Del", "Delete"},
        {"+", "KP_Add"}, {"-", "KP_Subtract"}, {"*", "KP_Multiply"}, {"Esc", "Escape"}, {"PgUp", "Prior"},
        {"PgDown", "Next"}, {"Space", "space"}, {"Backspace", "BackSpace"}};
    for (const auto& [from, to] : names)
        if (key == from)
            return chord + to;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        key[0] = static_cast<char>(key[0] - 'A' + 'a');
    return chord + key;
}

class MenuKeysByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        // The viewer of the web sites and the word processor of the
        // documents the tools open: stand-ins that note what they were given.
        for (const char* program : {"xdg-open", "soffice"}) {
            WriteText(viewer.At(program), "#!/bin/sh\necho \"$*\" >> \"" + viewer.At("opened") + "\"\n");
            ASSERT_EQ(::chmod(viewer.At(program).c_str(), 0755), 0);
        }
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
        ASSERT_TRUE(found) << person.Why();
        frame = *found;
    }

    std::vector<TProbeWindow> Windows()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        return windows.value_or(std::vector<TProbeWindow>());
    }
    std::vector<TProbeWindow> OpenMenus()
    {
        std::vector<TProbeWindow> menus;
        for (const TProbeWindow& window : Windows())
            if (window.menu)
                menus.push_back(window);
        return menus;
    }
    std::vector<std::string> Children()
    {
        std::optional<std::vector<std::string>> titles = person.ChildTitles(frame);
        EXPECT_TRUE(titles) << person.Why();
        return titles.value_or(std::vector<std::string>());
    }
    TProbeCommands Commands()
    {
        std::optional<TProbeCommands> commands = person.Probe().Commands();
        EXPECT_TRUE(commands) << person.Probe().Error();
        return commands.value_or(TProbeCommands());
    }

    // Closes the open menus with Esc, one level a key.
    void CloseMenus()
    {
        for (int level = 0; level < 8 && !OpenMenus().empty(); ++level)
            ASSERT_TRUE(person.Press("Escape")) << person.Why();
        ASSERT_TRUE(OpenMenus().empty()) << "a menu stays open";
    }

    // The items with a key of the open menu `menu` and of its submenus,
    // each opened by a click on its entry.
    void ReadMenu(const TProbeWindow& menu, const std::string& path, std::vector<TShownKey>& keys)
    {
        std::optional<std::vector<TProbeEntry>> items = person.Probe().Items(menu.xid);
        ASSERT_TRUE(items) << person.Probe().Error();
        for (const TProbeEntry& item : *items) {
            if (item.separator)
                continue;
            const std::string here = path + " > " + item.text;
            if (item.submenu && item.enabled) {
                std::set<std::uint32_t> open;
                for (const TProbeWindow& window : OpenMenus())
                    open.insert(window.xid);
                ASSERT_TRUE(person.Click(item)) << person.Why();
                std::optional<TProbeWindow> sub;
                for (const TProbeWindow& window : OpenMenus())
                    if (!open.count(window.xid))
                        sub = window;
                ASSERT_TRUE(sub) << "the submenu " << here << " did not open";
                ASSERT_NO_FATAL_FAILURE(ReadMenu(*sub, here, keys));
            } else if (!item.shortcut.empty()) {
                EXPECT_NE(item.id, 0u) << here << " has no command";
                keys.push_back({here, item.shortcut, item.id, item.enabled});
            }
        }
    }

    // The keys the menus of the frame show now, as a person opens them.
    std::vector<TShownKey> ShownKeys()
    {
        std::vector<TShownKey> keys;
        std::vector<TProbeEntry> bar;
        for (const TProbeEntry& entry : person.Entries(frame, "menu"))
            if (entry.submenu && entry.shown)
                bar.push_back(entry);
        EXPECT_FALSE(bar.empty()) << "no menu bar " << person.Why();
        for (const TProbeEntry& entry : bar) {
            SCOPED_TRACE(entry.text);
            EXPECT_TRUE(person.Click(entry)) << person.Why();
            const std::vector<TProbeWindow> menus = OpenMenus();
            EXPECT_EQ(menus.size(), 1u) << entry.text << " opened no menu";
            if (menus.size() == 1)
                ReadMenu(menus.front(), entry.text, keys);
            CloseMenus();
        }
        return keys;
    }

    // The item of the menus with the command `id`, as a person finds it now.
    std::optional<TShownKey> ItemNow(unsigned id)
    {
        for (const TShownKey& key : ShownKeys())
            if (key.id == id)
                return key;
        return std::nullopt;
    }

    // Gives up, with Esc, the boxes and menus over the frame and the windows
    // that came since `before` (the program's top-level windows then).
    void GiveUpWhatCame(const std::set<std::uint32_t>& before)
    {
        for (int round = 0; round < 12; ++round) {
            std::optional<TProbeWindow> other;
            for (const TProbeWindow& window : Windows())
                if (window.xid != frame.xid && (window.menu || window.modal || !before.count(window.xid)))
                    other = window;
            if (!other)
                return;
            std::cout << "    gives up \"" << other->title << "\" " << other->className
                      << (other->modal     ? " modal\n"
                             : other->menu ? " menu\n"
                                           : "\n");
            // A box is answered once it shows; Esc gives up a box, a sheet
            // and a menu alike.
            if (other->modal)
                ASSERT_TRUE(person.Probe().WaitModalOver(frame.xid)) << person.Probe().Error();
            ASSERT_TRUE(person.Press("Escape")) << other->title << ": " << person.Why();
        }
        ADD_FAILURE() << "the windows that came stay open";
    }

    // Presses the key of `key` and checks that it ran the item's command, or
    // that the item is disabled both before and after, and brings the
    // program back with `home`.
    template <typename THome> void PressAndCheck(const TShownKey& key, THome home, bool& hasRun)
    {
        hasRun = false;
        SCOPED_TRACE(key.path + " \"" + key.key + "\" (" + ChordOf(key.key) + ")");
        std::set<std::uint32_t> before;
        for (const TProbeWindow& window : Windows())
            before.insert(window.xid);
        const std::vector<std::string> children = Children();
        const TProbeCommands was = Commands();
        ASSERT_TRUE(person.Press(ChordOf(key.key))) << person.Why();
        const TProbeCommands now = Commands();
        if (now.count == was.count) {
            std::optional<TShownKey> item = ItemNow(key.id);
            ASSERT_TRUE(item) << "the item went";
            EXPECT_FALSE(item->enabled) << "the key ran no command, the item is enabled";
            std::cout << "  " << key.path << " (" << key.key << "): disabled\n";
            ASSERT_NO_FATAL_FAILURE(home());
            return;
        }
        EXPECT_EQ(now.count, was.count + 1) << "one key, one command";
        EXPECT_EQ(ItemCommandOf(now.id), key.id) << "the command ran is not the item's";
        EXPECT_EQ(now.xid, frame.xid) << "the frame took the command";
        ++ran;
        hasRun = true;
        std::cout << "  " << key.path << " (" << key.key << "): ran " << now.id << "\n";
        if (key.id == ID_RUN_FOUNDRY || key.id == ID_RUN_AFG) {
            const std::string folder = person.User().Socket().substr(0, person.User().Socket().rfind('/'));
            std::string why;
            EXPECT_TRUE(EndProgramAt(
                platform::ChannelSocketPath(folder, key.id == ID_RUN_FOUNDRY ? ZRVNAPP_FOUNDRY : ZRVNAPP_AFG), why))
                << why;
        }
        ASSERT_NO_FATAL_FAILURE(GiveUpWhatCame(before));
        // The windows of the class a key opened.
        for (int round = 0; round < 8 && Children().size() > children.size(); ++round)
            ASSERT_NO_FATAL_FAILURE(CloseActiveChild());
        EXPECT_EQ(Children().size(), children.size()) << "a window of the class went";
        ASSERT_NO_FATAL_FAILURE(home());
    }

    // Presses the keys of `keys` but those that close the class or end the
    // program; the keys whose item was disabled are pressed once more after
    // the others, which may have enabled it (a change enables Save).
    template <typename THome> void PressAll(const std::vector<TShownKey>& keys, THome home)
    {
        std::vector<TShownKey> again;
        for (const TShownKey& key : keys) {
            if (Closes(key.id) || Ends(key.id))
                continue;
            bool hasRun = false;
            ASSERT_NO_FATAL_FAILURE(PressAndCheck(key, home, hasRun));
            if (!hasRun)
                again.push_back(key);
        }
        for (const TShownKey& key : again) {
            bool hasRun = false;
            ASSERT_NO_FATAL_FAILURE(PressAndCheck(key, home, hasRun));
            disabled += hasRun ? 0 : 1;
        }
    }

    // Closes the active window of a class with Ctrl+F4, not saving.
    void CloseActiveChild()
    {
        ASSERT_TRUE(person.Press("ctrl+F4")) << person.Why();
        ASSERT_NO_FATAL_FAILURE(AnswerNoToABox());
    }
    // Answers No to the question the program asks, if it asks one.
    void AnswerNoToABox()
    {
        for (const TProbeWindow& window : Windows()) {
            if (!window.modal || window.xid == frame.xid)
                continue;
            std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame.xid);
            ASSERT_TRUE(box) << person.Probe().Error();
            std::optional<TProbeControl> no = person.Control(*box, "&No");
            ASSERT_TRUE(no) << person.Why();
            ASSERT_TRUE(person.Click(*no)) << person.Why();
            return;
        }
    }

    // The tree row with `text`, if the class tree shows one.
    std::optional<TProbeEntry> Row(const std::string& text)
    {
        for (const TProbeEntry& row : person.Entries(frame, "drawn"))
            if (row.text == text)
                return row;
        return std::nullopt;
    }
    // Point's class window with Point::Offset selected, its rows opened
    // first when they are not shown.
    void SelectOffset()
    {
        // The keys before may have scrolled the tree or opened all of it:
        // from its root the rows are walked down, Point and its functions
        // opened where they are closed, until Offset is the current row,
        // which the tree shows whole.
        auto currentRow = [this]() {
            std::optional<TProbeEntry> current;
            for (const TProbeEntry& row : person.Entries(frame, "drawn"))
                if (row.current)
                    current = row;
            return current;
        };
        std::optional<TProbeEntry> current = currentRow();
        if (!current || current->text != kOffset) {
            // The keys go to the tree: a row of it is clicked first when a
            // text window has the focus.
            std::optional<TProbeFocus> focus = person.Probe().Focus();
            ASSERT_TRUE(focus) << person.Probe().Error();
            if (focus->className == "QsciScintilla") {
                const std::vector<TProbeEntry> rows = person.Entries(frame, "drawn");
                ASSERT_FALSE(rows.empty()) << "the tree shows no row";
                ASSERT_TRUE(person.Click(current ? *current : rows.front())) << person.Why();
            }
            ASSERT_TRUE(person.Press("Home")) << person.Why();
        }
        for (int step = 0; step < 200; ++step) {
            current = currentRow();
            ASSERT_TRUE(current) << "no current row";
            if (current->text == kOffset)
                break;
            const bool parent = current->text == "Point Class" || current->text == "Member Functions";
            if (parent && !current->expanded)
                ASSERT_TRUE(person.DoubleClick(*current)) << person.Why();
            else
                ASSERT_TRUE(person.Press("Down")) << person.Why();
        }
        std::optional<TProbeEntry> offset = Row(kOffset);
        ASSERT_TRUE(offset) << "no row " << kOffset;
        // A second click on the row would come as a double click.
        std::optional<TProbeFocus> focus = person.Probe().Focus();
        ASSERT_TRUE(focus) << person.Probe().Error();
        if (offset->current && focus->className != "QsciScintilla")
            return;
        ASSERT_TRUE(person.Click(*offset)) << person.Why();
    }
    // The item of the open menus whose text holds `text`.
    std::optional<TProbeEntry> MenuItemWith(const std::string& text)
    {
        for (const TProbeWindow& menu : OpenMenus())
            if (std::optional<std::vector<TProbeEntry>> items = person.Probe().Items(menu.xid))
                for (const TProbeEntry& item : *items)
                    if (item.text.find(text) != std::string::npos)
                        return item;
        return std::nullopt;
    }
    // Makes the window of the class whose title starts with `title` the
    // active one, from the Window menu's list.
    void Activate(const std::string& title)
    {
        std::optional<TProbeEntry> menu = person.Item(frame, "Window");
        ASSERT_TRUE(menu && person.Click(*menu)) << person.Why();
        std::optional<TProbeEntry> entry = MenuItemWith(title);
        ASSERT_TRUE(entry) << "no " << title << " in the Window menu";
        ASSERT_TRUE(person.Click(*entry)) << person.Why();
    }
    // A second class, Circle, made from the Wizard Gallery's empty class,
    // so that Next Class and Previous Class have a class to go to.
    void MakeCircle()
    {
        const std::size_t windows = Children().size();
        std::optional<TProbeEntry> file = person.Item(frame, "File");
        ASSERT_TRUE(file && person.Click(*file)) << person.Why();
        std::optional<TProbeEntry> item = MenuItemWith("New Class...");
        ASSERT_TRUE(item && person.Click(*item)) << person.Why();
        std::optional<TProbeWindow> gallery = person.Window("^Zorvane Wizard Gallery$");
        ASSERT_TRUE(gallery) << person.Why();
        std::optional<TProbeEntry> empty = person.Item(*gallery, "Empty Class");
        ASSERT_TRUE(empty && person.DoubleClick(*empty)) << person.Why();
        std::optional<TProbeWindow> sheet = person.Window("^New Class$");
        ASSERT_TRUE(sheet) << person.Why();
        std::optional<TProbeControl> name = person.Control(*sheet, kClassName);
        ASSERT_TRUE(name && person.Click(*name)) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+a") && person.Type("Circle")) << person.Why();
        std::optional<TProbeControl> ok = person.Control(*sheet, kOkButton);
        ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
        ASSERT_EQ(Children().size(), windows + 1) << ::testing::PrintToString(Children());
    }
    // Reopens Point from the File menu's list of recent classes.
    void ReopenPoint()
    {
        std::optional<TProbeEntry> file = person.Item(frame, "File");
        ASSERT_TRUE(file) << person.Why();
        ASSERT_TRUE(person.Click(*file)) << person.Why();
        std::optional<TProbeEntry> recent = MenuItemWith("Point");
        ASSERT_TRUE(recent) << "no recent class Point";
        ASSERT_TRUE(person.Click(*recent)) << person.Why();
        ASSERT_FALSE(Children().empty()) << "Point did not open";
    }
    // Presses a key that closes the class and checks that it ran the item's
    // command and that no window of a class is left.
    void PressClosingKey(const TShownKey& key)
    {
        SCOPED_TRACE(key.path + " \"" + key.key + "\"");
        const TProbeCommands was = Commands();
        ASSERT_TRUE(person.Press(ChordOf(key.key))) << person.Why();
        ASSERT_NO_FATAL_FAILURE(AnswerNoToABox());
        const TProbeCommands now = Commands();
        EXPECT_EQ(now.count, was.count + 1);
        EXPECT_EQ(now.id, key.id);
        EXPECT_TRUE(Children().empty()) << ::testing::PrintToString(Children());
        ++ran;
    }
    // Presses a key that ends the program and waits for its end.
    void PressEndingKey(const TShownKey& key)
    {
        SCOPED_TRACE(key.path + " \"" + key.key + "\"");
        ASSERT_TRUE(key.enabled);
        std::string why;
        ASSERT_TRUE(person.Hands().Keys(ChordOf(key.key), &why)) << why;
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0) << "the program ended so";
        ++ran;
    }

    static bool Closes(unsigned id) { return id == ID_FILE_CLOSE_CLASS || id == ID_FILE_CLOSE_KEEP_LOCK; }
    static bool Ends(unsigned id) { return id == ID_APP_EXIT || id == ID_APP_EXIT_RELEASE_LOCKS; }
    static std::optional<TShownKey> KeyOf(const std::vector<TShownKey>& keys, unsigned id)
    {
        for (const TShownKey& key : keys)
            if (key.id == id)
                return key;
        return std::nullopt;
    }

    static constexpr const char* kOffset = "Offset(int dx, int dy)";
    // The control ids of the class sheet's name and of a sheet's OK.
    static constexpr int kClassName = 100;
    static constexpr int kOkButton = 1;
    // The title of the body's text window, which its entry in the Window
    // menu shows.
    static constexpr const char* kBody = "Point::Offset(int dx, int dy)  [Function Body]";
    TScratchDir viewer{"zrvn-viewer"};
    TEnvOverride path{"PATH", viewer.Path() + ":" + std::getenv("PATH")};
    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    TProbeWindow frame;
    int ran = 0;
    int disabled = 0;
};

// The class window's menus, a text window's menus, the frame's menus with
// no class open, and Exit last.
TEST_F(MenuKeysByHand, EveryKeyShownInAMenuRunsItsItemsCommand)
{
    ASSERT_FALSE(Children().empty()) << "the first start shows Point";
    ASSERT_NO_FATAL_FAILURE(MakeCircle());
    ASSERT_NO_FATAL_FAILURE(Activate("Point Class"));
    ASSERT_NO_FATAL_FAILURE(SelectOffset());
    const std::vector<TShownKey> treeKeys = ShownKeys();
    ASSERT_FALSE(treeKeys.empty());
    auto selectOffset = [this]() {
        if (Children().size() > 1)
            ASSERT_NO_FATAL_FAILURE(Activate("Point Class"));
        ASSERT_NO_FATAL_FAILURE(SelectOffset());
    };
    ASSERT_NO_FATAL_FAILURE(PressAll(treeKeys, selectOffset));
    if (Children().size() > 1) {
        ASSERT_NO_FATAL_FAILURE(Activate("Circle"));
        ASSERT_NO_FATAL_FAILURE(CloseActiveChild());
        ASSERT_NO_FATAL_FAILURE(SelectOffset());
    }
    const int treeRan = ran;

    // The function body's text window, opened by Shift and a right click.
    std::optional<TProbeEntry> offset = Row(kOffset);
    ASSERT_TRUE(offset);
    const std::size_t classWindows = Children().size();
    ASSERT_TRUE(person.RightClick(*offset, kShiftHeld)) << person.Why();
    ASSERT_EQ(Children().size(), classWindows + 1) << ::testing::PrintToString(Children());
    // The keys go to the body's text again, made the active window from the
    // Window menu's list when another one is.
    auto focusText = [this]() {
        std::optional<TProbeFocus> focus = person.Probe().Focus();
        ASSERT_TRUE(focus) << person.Probe().Error();
        if (focus->className == "QsciScintilla")
            return;
        std::optional<TProbeEntry> menu = person.Item(frame, "Window");
        ASSERT_TRUE(menu && person.Click(*menu)) << person.Why();
        std::optional<TProbeEntry> body = MenuItemWith(kBody);
        ASSERT_TRUE(body) << "no " << kBody << " in the Window menu";
        ASSERT_TRUE(person.Click(*body)) << person.Why();
        focus = person.Probe().Focus();
        ASSERT_TRUE(focus) << person.Probe().Error();
        ASSERT_EQ(focus->className, "QsciScintilla");
    };
    const std::vector<TShownKey> textKeys = ShownKeys();
    ASSERT_FALSE(textKeys.empty());
    ASSERT_NO_FATAL_FAILURE(PressAll(textKeys, focusText));
    const int textRan = ran - treeRan;
    ASSERT_NO_FATAL_FAILURE(CloseActiveChild());
    ASSERT_NO_FATAL_FAILURE(SelectOffset());

    // Close and Keep Lock, then Close Class on Point opened again.
    for (unsigned id : {ID_FILE_CLOSE_KEEP_LOCK, ID_FILE_CLOSE_CLASS}) {
        std::optional<TShownKey> key = KeyOf(treeKeys, id);
        ASSERT_TRUE(key) << "no key closes the class (" << id << ")";
        if (Children().empty())
            ASSERT_NO_FATAL_FAILURE(ReopenPoint());
        ASSERT_NO_FATAL_FAILURE(PressClosingKey(*key));
    }

    const std::vector<TShownKey> frameKeys = ShownKeys();
    ASSERT_FALSE(frameKeys.empty());
    auto nothing = []() {};
    ASSERT_NO_FATAL_FAILURE(PressAll(frameKeys, nothing));
    std::optional<TShownKey> exit = KeyOf(frameKeys, ID_APP_EXIT);
    ASSERT_TRUE(exit) << "no key ends the program";
    ASSERT_NO_FATAL_FAILURE(PressEndingKey(*exit));
    std::cout << "keys run: class window " << treeRan << ", text window " << textRan << ", no class "
              << ran - treeRan - textRan << "; items disabled " << disabled << "\n";

    // Exit and Release Locks, in a start of its own with Point open.
    ASSERT_TRUE(person.StartAgain()) << person.Why();
    std::optional<TProbeWindow> found = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(found) << person.Why();
    frame = *found;
    if (Children().empty())
        ASSERT_NO_FATAL_FAILURE(ReopenPoint());
    std::optional<TShownKey> release = KeyOf(ShownKeys(), ID_APP_EXIT_RELEASE_LOCKS);
    ASSERT_TRUE(release) << "no key ends the program releasing the locks";
    ASSERT_NO_FATAL_FAILURE(PressEndingKey(*release));
}

}  // namespace
