// A program on the editor-kit frame driven from a second process: the test
// starts tests/appframe/cwhelper.cpp, sends it "[Edit(...)]" over the channel
// and reads from its output what the frame opened. Under a virtual X server
// (Xvfb) it also types into the kit window with xdotool, saves with the
// key map's Ctrl+S, checks the saved file and takes a screenshot for a
// person to look at (build/tests/cwdemo_typed.png). Every hand-over goes
// through the helper's lines, the channel or a program's end; the X server
// tells its display number on a pipe (-displayfd) and xdotool waits for the
// window itself (--sync).
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "platform/spawn.h"
#include "support/appframe/channel_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/xdesktop.h"

namespace {

const char kHelper[] = ZRVN_TEST_BIN_DIR "/appframe_cwhelper";
const char kScreenshot[] = ZRVN_TEST_BIN_DIR "/cwdemo_typed.png";
const char kCuaScreenshot[] = ZRVN_TEST_BIN_DIR "/cwdemo_cua_typed.png";
const char kBriefScreenshot[] = ZRVN_TEST_BIN_DIR "/cwdemo_brief_typed.png";

class CwDemoTest : public ProgramChannelTest {
protected:
    CwDemoTest() : ProgramChannelTest("zrvn-cwdemo") {}

    void TearDown() override
    {
        if (helper.Running() && Send("[Quit]") == "1 0") {
            EXPECT_TRUE(ReadUntil(helper, "closed"));
        }
    }

    bool StartHelper() { return helper.StartInteractive(kHelper, {}) && ReadUntil(helper, "ready"); }

    // Sends a command string and reads the lines up to the report of the
    // active window; the result line goes back.
    std::string Send(const std::string& text) { return SendAndRead(helper, text, "window "); }

    // Changes the helper's folder to the scratch folder and opens "f.cpp"
    // there, by its relative name.
    void EditFileOfScratch(const std::string& text)
    {
        WriteText(scratch.At("f.cpp"), text);
        ASSERT_EQ(Send("[ChDir(\"" + scratch.Path() + "\")]"), "1 0");
        ASSERT_EQ(Send("[Edit(\"f.cpp\")]"), "1 0");
        ASSERT_TRUE(Saw("window 11 " + scratch.At("f.cpp")));
    }

    // Starts a virtual X server for the programs this test starts, and
    // takes the screen shot of it at the end of a test (`Shoot`).
    ::testing::AssertionResult StartVirtualServer()
    {
        std::string why;
        if (!server.Start(why, kLineLimitMs))
            return ::testing::AssertionFailure() << why;
        return ::testing::AssertionSuccess();
    }

    // Focuses the helper's frame (titled "Kit Demo...") once it is shown.
    ::testing::AssertionResult FocusFrame();
    // Names the keymap in the helper's settings file.
    void ChooseKeymap(const std::string& name)
    {
        ASSERT_EQ(::mkdir(scratch.At("config/zorvane").c_str(), 0700), 0);
        WriteText(scratch.At("config/zorvane/ZrvnCw.ini"), "[DefaultKeymap]\nDesiredKeymap=" + name + "\n");
    }

    TProgramRun helper;
    TXDesktop server;
};

TEST_F(CwDemoTest, EditOverTheChannelOpensTheFileInAKitWindow)
{
    TEnvOverride platformName("QT_QPA_PLATFORM", "offscreen");
    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("class F {\n};\n");
    EXPECT_TRUE(Saw("text class F {\\n};\\n"));

    // A missing file opens nothing; the kit window stays the active one.
    EXPECT_EQ(Send("[Edit(\"missing.cpp\")]").substr(0, 2), "0 ");
    EXPECT_TRUE(Saw("window 11 " + scratch.At("f.cpp")));
}

// Runs xdotool with `args` and gives back its output without the line feed;
// empty on failure.
std::string XdoTool(const std::vector<std::string>& args)
{
    std::string out;
    if (!::XdoTool(args, &out))
        return {};
    return out.empty() ? std::string("ok") : out;
}

::testing::AssertionResult CwDemoTest::FocusFrame()
{
    const std::string frame = XdoTool({"search", "--sync", "--onlyvisible", "--name", "^Kit Demo"});
    if (frame.empty())
        return ::testing::AssertionFailure() << "no frame shown";
    const std::string window = frame.substr(0, frame.find('\n'));
    if (XdoTool({"windowfocus", "--sync", window}).empty())
        return ::testing::AssertionFailure() << "the frame takes no focus";
    return ::testing::AssertionSuccess();
}

// Waits until the window that `search` names (xdotool search arguments) is
// shown and has the keyboard, which its program gives it by itself. The
// bound only guards against waiting forever.
::testing::AssertionResult WaitForFocusedWindow(const std::vector<std::string>& search)
{
    std::vector<std::string> args{"search", "--sync", "--onlyvisible"};
    args.insert(args.end(), search.begin(), search.end());
    const std::string found = XdoTool(args);
    if (found.empty())
        return ::testing::AssertionFailure() << "no such window shown";
    const std::string window = found.substr(0, found.find('\n'));
    std::string focused;
    for (int asked = 0; asked < 2000; ++asked)
        if ((focused = XdoTool({"getwindowfocus"})) == window)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << window << " never gets the keyboard (" << focused
                                         << " has it: " << XdoTool({"getwindowname", focused}) << ")";
}

void Shoot(const char* file)
{
    std::string errors;
    EXPECT_TRUE(ShootScreen(file, &errors)) << errors;
}

TEST_F(CwDemoTest, TextTypedUnderXvfbReachesTheKitWindowAndItsFile)
{
    const std::string missing = MissingDesktopProgram();
    if (!missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    ASSERT_TRUE(StartVirtualServer());

    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("");
    ASSERT_TRUE(FocusFrame());

    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "int typed = 1;"}).empty());
    ASSERT_FALSE(XdoTool({"key", "ctrl+s"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 0"));
    EXPECT_TRUE(Saw("modified 1"));
    EXPECT_EQ(ReadText(scratch.At("f.cpp")), "int typed = 1;");
    Shoot(kScreenshot);

    ASSERT_EQ(Send("[Quit]"), "1 0");
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    EXPECT_EQ(helper.Wait(120).exitCode, 0);
}

// The same frame with the CUA keymap that its settings file names: keys
// typed with xdotool go through the keymap module (a line typed, selected
// with Shift+Home, copied with Ctrl+C, pasted at its end with Ctrl+V; then
// Ctrl+C without a selection copies the whole line, which Ctrl+V pastes
// above, as only the module does; Home and more typed), and the keymap's
// Ctrl+S writes the file; the report that
// the buffer was saved says the program has taken every key before it.
TEST_F(CwDemoTest, KeysTypedUnderXvfbGoThroughTheCuaKeymap)
{
    const std::string missing = MissingDesktopProgram();
    if (!missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    ChooseKeymap("CUA");
    ASSERT_TRUE(StartVirtualServer());

    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("");
    ASSERT_TRUE(FocusFrame());

    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "hello"}).empty());
    for (const char* key : {"shift+Home", "ctrl+c", "End", "ctrl+v", "ctrl+c", "ctrl+v", "Home"})
        ASSERT_FALSE(XdoTool({"key", key}).empty()) << key;
    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "> "}).empty());
    ASSERT_FALSE(XdoTool({"key", "ctrl+s"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 0"));
    EXPECT_EQ(ReadText(scratch.At("f.cpp")), "hellohello\n> hellohello");
    Shoot(kCuaScreenshot);

    ASSERT_EQ(Send("[Quit]"), "1 0");
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    EXPECT_EQ(helper.Wait(120).exitCode, 0);
}

// The same frame with the Brief keymap: Home pressed three times goes to
// the line's start, the window's top and the buffer's top; Ctrl+Insert
// without a selection copies the line, Insert pastes it above and the
// cursor stays on the same text; Ctrl+X
// writes the modified buffers (leaving the editor is not offered), and the
// report that the buffer was saved says the program has taken every key
// before it. Then F5 asks for a search in the kit's prompt, which takes the
// keyboard by itself; the text found gets a mark typed before it, and Alt+W
// writes the buffer although the frame's menu "&Window" has the same
// mnemonic.
TEST_F(CwDemoTest, KeysTypedUnderXvfbGoThroughTheBriefKeymap)
{
    const std::string missing = MissingDesktopProgram();
    if (!missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    ChooseKeymap("BRIEF");
    ASSERT_TRUE(StartVirtualServer());

    ASSERT_TRUE(StartHelper());
    EditFileOfScratch("");
    ASSERT_TRUE(FocusFrame());

    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "one"}).empty());
    ASSERT_FALSE(XdoTool({"key", "Return"}).empty());
    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "two"}).empty());
    for (const char* key : {"Home", "Home", "Home", "ctrl+Insert", "Insert"})
        ASSERT_FALSE(XdoTool({"key", key}).empty()) << key;
    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "> "}).empty());
    ASSERT_FALSE(XdoTool({"key", "ctrl+x"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 0"));
    EXPECT_EQ(ReadText(scratch.At("f.cpp")), "one\n> one\ntwo");

    ASSERT_FALSE(XdoTool({"key", "F5"}).empty());
    ASSERT_TRUE(WaitForFocusedWindow({"--name", "^Editor$"}));
    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "tw"}).empty());
    ASSERT_FALSE(XdoTool({"key", "Return"}).empty());
    ASSERT_TRUE(WaitForFocusedWindow({"--name", "^Kit Demo"}));
    ASSERT_FALSE(XdoTool({"type", "--delay", "1", "*"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 1"));
    ASSERT_FALSE(XdoTool({"key", "alt+w"}).empty());
    ASSERT_TRUE(ReadUntil(helper, "modified 0"));
    EXPECT_EQ(ReadText(scratch.At("f.cpp")), "one\n> one\n*two");
    Shoot(kBriefScreenshot);

    ASSERT_EQ(Send("[Quit]"), "1 0");
    EXPECT_TRUE(ReadUntil(helper, "closed"));
    EXPECT_EQ(helper.Wait(120).exitCode, 0);
}

}  // namespace
