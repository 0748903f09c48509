/*
 * Checks how TWinHelp turns its methods into viewer calls made of a file, a command number and a
 * data word, and how the browser functions turn the same three into a page and a URL. The fixture
 * installs a recording viewer and a counting beeper and puts the old ones back after each test.
 * The browser tests call the static functions directly. The last part checks how a help context
 * object reaches its file name and its map through its help file.
 */
#include "kernel/help.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A stub that ignores messages: the help object needs a registered owner handle, not a working
// window.
class DummyWindow : public TWindowTarget {
public:
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostMessage(UINT, WPARAM, LPARAM) override { return 1; }
    void Enable(int) override {}
    int IsEnabled() const override { return 1; }
};

// The file name is copied, so it can be compared after the help object is gone. The data word is
// kept raw; where it is a pointer, the text must still exist when a test reads it.
struct Call {
    std::string file;
    unsigned command;
    std::uintptr_t data;
};

// Records every call into the help viewer instead of opening a browser.
class WinHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is registered first because a help object whose owner is not registered makes
        // no viewer call.
        window = platform::RegisterWindow(&target);
        oldViewer = TWinHelp::SetViewer([this](HWND owner, const char* file, unsigned command, std::uintptr_t data) {
            EXPECT_EQ(owner, window);
            calls.push_back({file, command, data});
            return answer;
        });
        oldBeeper = TWinHelp::SetBeeper([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The viewer and beeper are set on the class, not on one help object. Left in place, the
        // lambdas would write into a destroyed fixture.
        TWinHelp::SetViewer(oldViewer);
        TWinHelp::SetBeeper(oldBeeper);
        platform::UnregisterWindow(window);
    }

    DummyWindow target;
    HWND window = nullptr;
    std::vector<Call> calls;
    // What the recording viewer returns: 1 for success, 0 to play a failing viewer.
    int answer = 1;
    int beeps = 0;
    TWinHelp::TViewer oldViewer;
    std::function<void()> oldBeeper;
};

TEST_F(WinHelpTest, CommandsCarryFileWindowNameAndData)
{
    {
        TWinHelp help(window, "/docs/suite.html");
        // The window name travels behind the file name, after a '>', as calls[0] shows below.
        help.WindowName("proc");
        EXPECT_STREQ(help.WindowName(), "proc");
        EXPECT_EQ(help.Context(42), 1);
        // Null takes the name away again, so the next call carries the bare file name.
        help.WindowName(nullptr);
        EXPECT_EQ(help.Contents(), 1);
        EXPECT_EQ(help.Finder(), 1);
        EXPECT_EQ(help.HelpOnHelp(), 1);
        answer = 0;
        // The viewer's 0 is passed on to the caller, but the call is still recorded, as calls[4].
        EXPECT_EQ(help.PartialKey(nullptr), 0);
        answer = 1;
    }  // the destructor quits
    // Five calls from the methods and one from the destructor.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].file, "/docs/suite.html>proc");
    EXPECT_EQ(calls[0].command, TWinHelp::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 42u);
    EXPECT_EQ(calls[1].file, "/docs/suite.html");
    // In call order: Context 1, Contents 3, Finder 11, HelpOnHelp 4, PartialKey 261, and 2 for the
    // quit.
    const unsigned commands[] = {1, 3, 11, 4, 261, 2};
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].command, commands[i]);
    // For a partial key the data word is a pointer to text, and a null key arrives as an empty
    // string.
    EXPECT_STREQ(reinterpret_cast<const char*>(calls[4].data), "");
}

TEST_F(WinHelpTest, NoOwnerOrAGoneOwnerCallsNothing)
{
    {
        TWinHelp none;
        EXPECT_EQ(none.Context(1), 0);
        EXPECT_STREQ(none.HelpFile(), "");
        none.HelpFile("x.html");
        EXPECT_STREQ(none.HelpFile(), "x.html");
        none.HelpFile(nullptr);
        EXPECT_STREQ(none.HelpFile(), "");
    }
    // Gives a handle that was valid once, as when the owner window closes before its help object.
    HWND gone = platform::RegisterWindow(&target);
    platform::UnregisterWindow(gone);
    {
        TWinHelp stale(gone, "x.html");
        EXPECT_EQ(stale.Contents(), 0);
    }
    // Checked after both blocks, so a quit call from either destructor would show too.
    EXPECT_TRUE(calls.empty());
}

TEST_F(WinHelpTest, F1ContextOnlyAfterARequest)
{
    TWinHelp help(window, "suite.html");
    EXPECT_EQ(help.F1Context(7), 0);
    help.F1HelpRequested();
    // Cancelling withdraws the request, so the F1Context below answers 0 and calls no viewer.
    help.F1HelpCancelled();
    EXPECT_EQ(help.F1Context(7), 0);
    EXPECT_TRUE(calls.empty());

    help.F1HelpRequested();
    EXPECT_EQ(help.F1Context(7), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data, 7u);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(help.F1Context(7), 0);  // cleared

    answer = 0;  // the viewer fails: a beep, still 1
    help.F1HelpRequested();
    // The 1 says that a request was pending, not that help was shown; the beep is the sign of the
    // failure.
    EXPECT_EQ(help.F1Context(8), 1);
    EXPECT_EQ(beeps, 1);
}

TEST(WinHelpBrowser, UrlEncodesThePathAndNamesTheContext)
{
    // The blank, # and % are encoded because in a URL they would end the path or start an escape.
    // The window name is dropped, and context 42 becomes the fragment.
    EXPECT_STREQ(TWinHelp::BrowserUrl("/docs/a b#c%.html>proc", TWinHelp::HELP_CONTEXT, 42),
        "file:///docs/a%20b%23c%25.html#context-42");
    EXPECT_STREQ(TWinHelp::BrowserUrl("/docs/suite.html", TWinHelp::HELP_CONTENTS, 0), "file:///docs/suite.html");
    // A name that looks like an option cannot reach the browser as one.
    String url = TWinHelp::BrowserUrl("-x.html", TWinHelp::HELP_FINDER, 0);
    // The relative name has been made into a file URL, so the result no longer starts with a dash.
    EXPECT_EQ(std::string(url).rfind("file:///", 0), 0u);
    // Nothing to open: answered without starting anything.
    EXPECT_EQ(TWinHelp::OpenInBrowser(nullptr, "x.html", TWinHelp::HELP_QUIT, 0), 1);
    // Quitting counts as done, while an empty file name counts as a failure.
    EXPECT_EQ(TWinHelp::OpenInBrowser(nullptr, "", TWinHelp::HELP_CONTENTS, 0), 0);
}

// A compiled help file opens from its HTML folder; a bare name lies in the
// system directory, where the libraries that name it lie too.
TEST(WinHelpBrowser, HelpFilesOpenFromTheirHtmlForm)
{
    const std::string sys = ZRVN_SYSTEM_DIR;
    const std::string cwd = std::filesystem::current_path().string();
    // A name ending in .hlp or without an ending stands for a folder, holding context-N.html for a
    // context and index.html for the other commands. An HTML ending, in capitals too, names the
    // page itself, and the context moves to the URL's fragment. The dot in /docs/v1.2/guide
    // belongs to a folder and is no ending.
    const struct {
        const char* file;
        unsigned command;
        std::uintptr_t data;
        std::string page;
        std::string url;
    } cases[] = {
        {"/docs/ZrvnMsg.hlp", TWinHelp::HELP_CONTEXT, 1020, "/docs/ZrvnMsg/context-1020.html",
            "file:///docs/ZrvnMsg/context-1020.html"},
        {"/docs/ZrvnMsg.hlp>proc", TWinHelp::HELP_CONTENTS, 0, "/docs/ZrvnMsg/index.html", ""},
        {"/docs/ZrvnMsg.hlp", TWinHelp::HELP_FINDER, 0, "/docs/ZrvnMsg/index.html", ""},
        {"/docs/ZrvnMsg.hlp", TWinHelp::HELP_PARTIALKEY, 0, "/docs/ZrvnMsg/index.html", ""},
        {"/docs/guide", TWinHelp::HELP_CONTEXT, 7, "/docs/guide/context-7.html", ""},
        {"/docs/v1.2/guide", TWinHelp::HELP_CONTENTS, 0, "/docs/v1.2/guide/index.html", ""},
        {"/docs/Page.HTM", TWinHelp::HELP_CONTEXT, 5, "/docs/Page.HTM", "file:///docs/Page.HTM#context-5"},
        {"ZrvnMsg.hlp", TWinHelp::HELP_CONTEXT, 3, sys + "/ZrvnMsg/context-3.html", ""},
        {"suite.html", TWinHelp::HELP_CONTENTS, 0, sys + "/suite.html", ""},
        {"docs/x.hlp", TWinHelp::HELP_CONTENTS, 0, cwd + "/docs/x/index.html", ""},
        {"", TWinHelp::HELP_CONTENTS, 0, "", ""},
        {nullptr, TWinHelp::HELP_CONTEXT, 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        EXPECT_EQ(std::string(TWinHelp::HtmlPage(c.file, c.command, c.data)), c.page);
        // An empty url means that the case states none, not that the URL must be empty.
        if (!c.url.empty()) {
            EXPECT_EQ(std::string(TWinHelp::BrowserUrl(c.file, c.command, c.data)), c.url);
        }
    }
}

// ---- Help context objects

class MapHelpfile : public THelpfile {
public:
    const char* GetHelpfileName() override { return "suite.html"; }
    // Returns the object's own array, so the test can compare pointers, and records the id it was
    // asked for.
    ULONG32* GetWhatsThisMap(ULONG32 dialogId) override
    {
        asked = dialogId;
        return dialogId == 0 ? nullptr : pairs;
    }
    ULONG32 MapContext(int, int) override { return 0; }
    ULONG32 pairs[3] = {100, 5000, 0};
    ULONG32 asked = 0;
};

// Supplies a help file and an id but leaves GetHelpfileName and GetWhatsThisMap to the base class,
// which is what the test exercises. The file is not owned and must outlive the page.
class Page : public THelpContextObject {
public:
    explicit Page(THelpfile* file, ULONG32 whatsThis = 0) : file(file), whatsThis(whatsThis) {}
    ULONG32 GetHelpContextId() override { return 12; }
    int GetHelpContextType() override { return 1; }
    THelpfile* GetHelpfile() const override { return file; }
    ULONG32 GetWhatsThisContextId() const override { return whatsThis; }

private:
    THelpfile* file;
    ULONG32 whatsThis;
};

// Leaves out the help file, so the base class answers stand.
class BarePage : public THelpContextObject {
public:
    ULONG32 GetHelpContextId() override { return 1; }
    int GetHelpContextType() override { return 0; }
};

TEST(HelpContextObjectTest, MapsThroughItsHelpfileOrAnswersNull)
{
    BarePage bare;
    EXPECT_EQ(bare.GetHelpfile(), nullptr);
    EXPECT_EQ(bare.GetHelpfileName(), nullptr);
    EXPECT_EQ(bare.GetWhatsThisMap(), nullptr);
    EXPECT_EQ(bare.GetWhatsThisContextId(), 0u);

    MapHelpfile file;
    Page page(&file, 3001);
    EXPECT_STREQ(page.GetHelpfileName(), "suite.html");
    ULONG32* map = page.GetWhatsThisMap();
    // The base class passed the page's own what's-this id on to the help file.
    EXPECT_EQ(file.asked, 3001u);
    ASSERT_EQ(map, file.pairs);
    EXPECT_EQ(map[1], 5000u);
    Page noPairs(&file, 0);
    EXPECT_EQ(noPairs.GetWhatsThisMap(), nullptr);
}

}  // namespace
