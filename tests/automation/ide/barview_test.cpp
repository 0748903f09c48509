// zrvnbar's quick documentation window, over a real SQLite repository
// holding the sample classes: the suite's Quick Doc of a class (the
// toolbox's, which zrvnbar's StandardToolbox object runs) writes the class's
// document and, with zrvnbar's viewer set, shows it in zrvnbar's window
// instead of the word processor; the window is closed as a user closes it.
// Offscreen in the test's own process, and under a virtual X server in a
// real zrvnbar started as its desktop entry starts it. A document the reader
// refuses is told and shows nothing.
#include "automation/ide/barview.h"

#include <QImage>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/app/firstrepository.h"
#include "appframe/app/toolbox.h"
#include "appframe/filetypes/userregistration.h"
#include "kernel/docviewer.h"
#include "kernel/esp.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "platform/richtext.h"
#include "platform/spawn.h"
#include "support/appframe/person.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/platform/step_checks.h"
#include "support/platform/xdesktop.h"
#include "support/platform/xinput.h"
#include "support/platform/xwindows.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"
#include "ui/richedit.h"

namespace {

class TTestApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
};

class BarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
        previousViewer = SetDocumentViewer(BarShowDocument);
        previousScript = SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text != nullptr ? text : "");
            return IDOK;
        });
    }
    void TearDown() override
    {
        AfxSetDialogHook(kBarDocumentTemplate, {});
        SetMessageBoxScript(previousScript);
        SetDocumentViewer(previousViewer);
        app.UseSystem(nullptr);
    }
    // Closes the window as its user does, after `look` saw it.
    void CloseWindowAfter(std::function<void(CDialog&, CRichEditCtrl&)> look)
    {
        AfxSetDialogHook(kBarDocumentTemplate, [this, look](CDialog& dialog) {
            ++windows;
            auto* text = dynamic_cast<CRichEditCtrl*>(dialog.GetDlgItem(kBarDocumentText));
            if (text != nullptr)
                look(dialog, *text);
            Click(dialog, IDOK);
        });
    }
    static void Click(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // Makes "repo" the repository of the active alias, imports the sample
    // classes into it and gives Point's class id.
    std::string ImportSamples()
    {
        if (!sys.ActivateAlias("Standard Zorvane Database", sys.At("repo"), "shared"))
            return {};
        // The standard alias's repository is made when first opened,
        // unasked; an answer stands ready should a question come.
        sys.Dialog().Answer(1);
        TStandardToolbox toolbox(&app);
        TZorvaneDatabase* database = toolbox.GetDatabase(1);
        ESP failure;
        if (database == nullptr || ImportSampleClasses(sys.System(), *database, failure) != 1)
            return {};
        return Sqlite3Says(sys.At("repo") + "/Zorvane.db", "SELECT cid FROM Class WHERE szName='Point';");
    }

    // The user of a desktop's tools: the samples imported into "repo" (`cid`
    // is Point's class id), the automation registered, and the rest of the
    // user's folders the test's own for as long as it runs. A desktop starts
    // a link's handler in the user's home folder: it is the working folder.
    void BecomeLinkUser(std::string& cid)
    {
        cid = ImportSamples();
        ASSERT_FALSE(cid.empty());
        TUserKeyStore store;
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
        for (const char* folder : {"run", "data", "home"})
            ASSERT_EQ(::mkdir(sys.At(folder).c_str(), 0700), 0) << folder;
        runtime = std::make_unique<TEnvOverride>("XDG_RUNTIME_DIR", sys.At("run"));
        data = std::make_unique<TEnvOverride>("XDG_DATA_HOME", sys.At("data"));
        home = std::make_unique<TEnvOverride>("HOME", sys.At("home"));
        cwd = std::make_unique<TCwdOverride>(sys.At("home"));
    }

    TSystemFixture sys{"zrvn-barview"};
    TTestApp app;
    TDocumentViewer previousViewer;
    TMessageBoxScript previousScript;
    std::vector<std::string> boxes;
    int windows = 0;
    std::unique_ptr<TEnvOverride> runtime, data, home;
    std::unique_ptr<TCwdOverride> cwd;
};

TEST_F(BarViewTest, TheQuickDocOfAClassIsShownInZrvnbarsWindow)
{
    const std::string cid = ImportSamples();
    ASSERT_FALSE(cid.empty());
    TStandardToolbox toolbox(&app);

    std::string shown;
    CloseWindowAfter([&](CDialog& dialog, CRichEditCtrl& text) {
        shown = text.GetPlainText();
        EXPECT_EQ(dialog.GetWindowText(), "Zorvane Quick Doc");
        QImage shot = AfxWidgetOf(&dialog)->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save(QString(ZRVN_TEST_BIN_DIR) + "/zrvnbar_quickdoc.png");
    });
    toolbox.ShowQuickDoc(std::stoul(cid));

    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(sys.Dialog().Count(), 0);
    EXPECT_NE(shown.find("Point Class Overview"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Offset"), std::string::npos) << "a member of Point: " << shown;
    EXPECT_EQ(shown.find("footnote"), std::string::npos);
}

// The documents of the quick documentation under `folder`, read back.
std::vector<std::string> QuickDocTexts(const std::string& folder)
{
    std::vector<std::string> texts;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".rtf")
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream rtf;
        rtf << in.rdbuf();
        TRichText text;
        std::string error;
        texts.push_back(RtfReadRichText(rtf.str(), text, error) ? text.PlainText() : error);
    }
    return texts;
}

// zrvnbar as a real process, started as its desktop entry starts it for a
// zorvane: link, for a user whose profile names the repository as its
// active alias: its window comes up on the display with the class's
// document, which it reads from the shared work folder, and a key closes
// it; zrvnbar then ends with 0. Nothing here waits on a clock: the window's
// appearance is looked for while the program runs (a bound on the looks
// only guards against a hang).
TEST_F(BarViewTest, ZrvnbarStartedForALinkShowsTheQuickDocUntilItIsClosed)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    std::string cid;
    ASSERT_NO_FATAL_FAILURE(BecomeLinkUser(cid));
    TXDesktop x;
    std::string why;
    ASSERT_TRUE(x.Start(why)) << why;

    TProgramRun bar;
    ASSERT_TRUE(bar.Start(SystemProgram("zrvnbar"), {"zorvane:QuickDoc?cid=" + cid}));
    constexpr int kLooks = 20000;
    std::string window;
    for (int look = 0; look < kLooks && window.empty() && bar.Running(); ++look) {
        const std::vector<std::string> shown = VisibleWindows("^Zorvane Quick Doc$");
        if (!shown.empty())
            window = shown.front();
    }
    ASSERT_FALSE(window.empty()) << "no window; zrvnbar: " << bar.Wait().errors;
    {
        // As every step of a person sees a window: on top, its program asleep.
        TXWindows screen;
        TXInput hands;
        ASSERT_TRUE(screen.Open(why) && hands.Open(why)) << why;
        ASSERT_TRUE(
            ModalWindowWaitsOnTop(screen, hands, static_cast<std::uint32_t>(std::stoul(window)), bar.Pid(), why))
            << why;
    }
    // What the window reads: the class's document, written for it where the
    // files the tools write go, not into the repository's folder.
    EXPECT_TRUE(QuickDocTexts(sys.At("repo")).empty());
    const std::vector<std::string> documents = QuickDocTexts(sys.At("home"));
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documents[0].find("Point Class Overview"), std::string::npos) << documents[0];
    EXPECT_NE(documents[0].find("Offset"), std::string::npos) << documents[0];
    std::string errors;
    EXPECT_TRUE(ShootScreen(ZRVN_TEST_BIN_DIR "/zrvnbar_quickdoc_x.png", &errors)) << errors;

    ASSERT_TRUE(XdoTool({"windowfocus", "--sync", window}));
    ASSERT_TRUE(XdoTool({"key", "--clearmodifiers", "Escape"}));
    // A hang guard only.
    const TProgramResult r = bar.Wait(600);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(VisibleWindows("^Zorvane Quick Doc$").empty());
}

// zrvnbar's own windows for a link, its Quick Doc and the Class Information
// sheet, waited in by a person: each comes up as the topmost window of the
// screen, and while it is open the program sleeps until an event comes, as
// the person's every step checks (support/platform/program_waits.h says
// how), with no main frame around the window's loop. Escape closes the
// window and ends the program.
TEST_F(BarViewTest, ZrvnbarsWindowsForALinkAreOnTopAndWaitAsleep)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    std::string cid;
    ASSERT_NO_FATAL_FAILURE(BecomeLinkUser(cid));
    TPerson person;
    ASSERT_TRUE(person.Start()) << person.Why();

    struct Case {
        const char* verb;
        const char* title;
    };
    for (const Case& test : {Case{"QuickDoc", "^Zorvane Quick Doc$"}, Case{"ClassInfo", "^Class Information$"}}) {
        SCOPED_TRACE(test.verb);
        TProgramRun bar;
        ASSERT_TRUE(bar.Start(SystemProgram("zrvnbar"), {std::string("zorvane:") + test.verb + "?cid=" + cid}));
        ASSERT_TRUE(person.Watch(bar.Pid())) << person.Why();
        const std::optional<TProbeWindow> window = person.Window(test.title);
        ASSERT_TRUE(window) << person.Why();
        // The key ends the program: nothing is left to wait for but its end.
        ASSERT_TRUE(person.KeysReachProgram()) << person.Why();
        ASSERT_TRUE(person.Hands().Keys("Escape"));
        const TProgramResult r = bar.Wait(600);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
    }
}

// A script runs `zrvnzao StandardToolbox ShowQuickDoc` and reads its output
// to the end, as Python's subprocess.run(capture_output=True) does. The
// word processor that shows the document is a stand-in on PATH that holds
// whatever it got as standard output and error open until the test lets it
// go: the script still gets the end of zrvnzao's output at once, as the
// word processor runs detached, in a session of its own; the document it
// was handed lies in the working folder, and none is left in the
// repository's folder.
TEST_F(BarViewTest, AScriptThatShowsAQuickDocIsNotKeptWaitingByTheWordProcessor)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    std::string cid;
    ASSERT_NO_FATAL_FAILURE(BecomeLinkUser(cid));
    ASSERT_EQ(::mkdir(sys.At("bin").c_str(), 0700), 0);
    const std::string started = sys.At("started");
    const std::string release = sys.At("release");
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    WriteText(sys.At("bin/soffice"), "#!/bin/sh\necho \"$$ $*\" > '" + started + "'\nread line < '" + release + "'\n");
    ASSERT_EQ(::chmod(sys.At("bin/soffice").c_str(), 0700), 0);
    TEnvOverride path{"PATH", (sys.At("bin") + ":" + std::getenv("PATH")).c_str()};
    TXDesktop x;
    std::string why;
    ASSERT_TRUE(x.Start(why)) << why;
    // Lets the stand-in go however the test ends: a reader-and-writer open
    // of its pipe never blocks.
    struct TRelease {
        std::string fifo;
        ~TRelease()
        {
            const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, "go\n", 3);
                ::close(fd);
            }
        }
    } letGo{release};

    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    const std::string zao = SystemProgram("zrvnzao");
    const char* argv[] = {zao.c_str(), "StandardToolbox", "ShowQuickDoc", cid.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(
        platform::SpawnProcess(zao.c_str(), argv, nullptr, platform::TSpawnStdio{-1, output[1], output[1]}, pid), 0);
    ::close(output[1]);
    std::string said;
    bool ended = false;
    for (;;) {
        pollfd more{output[0], POLLIN, 0};
        if (::poll(&more, 1, TProgramUser::kLimitMs) != 1)
            break;
        char buffer[256];
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    EXPECT_TRUE(ended) << "the output of zrvnzao stayed open past the hang guard";
    EXPECT_EQ(platform::WaitProcess(pid), 0) << said;
    EXPECT_EQ(said, "1\n");

    // The stand-in was handed the document in the working folder, and runs
    // in a session of its own.
    const std::string line = ReadText(started);
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << "the word processor did not start: " << line;
    const std::string document = line.substr(blank + 1, line.find('\n') - blank - 1);
    EXPECT_EQ(std::filesystem::path(document).parent_path(), std::filesystem::canonical(sys.At("home")));
    const std::string stat = ReadText("/proc/" + line.substr(0, blank) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state, parent, group, session;
    fields >> state >> parent >> group >> session;
    EXPECT_NE(session, std::to_string(::getsid(0)));
    EXPECT_TRUE(QuickDocTexts(sys.At("repo")).empty());
}

TEST_F(BarViewTest, ADocumentTheReaderRefusesIsToldAndNotShown)
{
    const std::string path = sys.At("broken.rtf");
    std::ofstream(path) << "{\\rtf1 not closed";
    CloseWindowAfter([](CDialog&, CRichEditCtrl&) {});
    EXPECT_EQ(BarShowDocument(path.c_str()), 0);
    EXPECT_EQ(BarShowDocument(sys.At("missing.rtf").c_str()), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], path + ": a group is not closed");
    EXPECT_EQ(boxes[1], "Can not read " + sys.At("missing.rtf"));
}

// A new user's first start of the class composer, on a desktop of its own,
// registers what an installer would: the link handler, which the desktop's
// own tools then find, and the automation library, through which zrvnbar
// makes its object; a zorvane: link opened with xdg-open brings Point back
// into the composer after the person closed it. A bad command string sent
// to the composer answers its status at once. zrvnzao's class information
// shows its sheet on the display and ends once the person clicks OK.
TEST(SuiteLinksByHand, AFirstStartRegistersTheLinksAndTheAutomationForTheUser)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer");
    ASSERT_TRUE(frame) << person.Why();
    const std::string cid =
        Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", "SELECT cid FROM Class WHERE szName='Point';");
    ASSERT_FALSE(cid.empty() || cid.find_first_not_of("0123456789") != std::string::npos) << cid;

    TProgramResult query = RunProgram(ZRVN_XDG_MIME, {"query", "default", "x-scheme-handler/zorvane"});
    EXPECT_EQ(query.output, std::string(kZorvaneLinkEntry) + "\n") << query.errors;
    TUserKeyStore store;
    EXPECT_EQ(ZaoRegisteredLibrary(store, "ZrvnZAO.StandardToolbox"), ZRVN_SYSTEM_DIR "/libZrvnZAO.so");

    // Window > Close All, by hand: no class is open any more.
    ASSERT_TRUE(person.Click(ExpectItem(person, *frame, "Window"))) << person.Why();
    ASSERT_TRUE(person.Click(ExpectMenuItem(person, "Close All"))) << person.Why();
    std::optional<std::vector<std::string>> titles = person.ChildTitles(*frame);
    ASSERT_TRUE(titles) << person.Why();
    EXPECT_TRUE(titles->empty()) << ::testing::PrintToString(*titles);

    TProgramResult opened = RunProgram(ZRVN_XDG_OPEN, {"zorvane:EditClass?cid=" + cid});
    EXPECT_EQ(opened.exitCode, 0) << opened.output << opened.errors;
    titles = person.ChildTitles(*frame);
    ASSERT_TRUE(titles) << person.Why();
    EXPECT_EQ(*titles, std::vector<std::string>{"Point Class"});

    // "Exit" is no command of the composer's: its status comes back to the
    // caller at once, and then the composer tells its own user, who closes
    // the message by hand.
    TProgramResult bad = RunProgram(SystemProgram("zrvnzao"), {"StandardToolbox", "SendAppDdeCommand", "0", "[Exit]"});
    EXPECT_EQ(bad.exitCode, 1) << bad.errors;
    EXPECT_EQ(bad.output, "0\n");
    EXPECT_NE(bad.errors.find("Bad DDE command"), std::string::npos) << bad.errors;
    EXPECT_NE(bad.errors.find("[Exit]"), std::string::npos) << bad.errors;
    std::optional<TProbeWindow> box;
    for (int look = 0; !box && look < 1000; ++look) {
        std::optional<std::vector<TProbeWindow>> shown = person.Probe().Windows();
        ASSERT_TRUE(shown) << person.Probe().Error();
        for (const TProbeWindow& window : *shown)
            if (person.Control(window, "Error #2401"))
                box = window;
        // Each look waits for the composer to have served a request (its
        // message loop runs them); the count is a hang guard only.
        if (!box)
            ASSERT_TRUE(person.User().Send("")) << "the composer serves no more requests";
    }
    ASSERT_TRUE(box) << "no message Error #2401 in the composer";
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    EXPECT_TRUE(person.User().Send("[Show]"));
    // The person's probe watches one program at a time: the composer goes.
    person.User().Stop(person.Pid());

    TProgramRun info;
    ASSERT_TRUE(info.Start(SystemProgram("zrvnzao"), {"StandardToolbox", "ShowClassInfo", cid}));
    ASSERT_TRUE(person.Watch(info.Pid())) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Class Information$");
    ASSERT_TRUE(sheet) << person.Why();
    ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(ok) << person.Why();
    EXPECT_TRUE(person.Shoot("zrvnzao_classinfo_xcb")) << person.Why();
    // The click ends the program: nothing is left to wait for but its end.
    const TScreenPoint at = Centre(ok->hit);
    person.Hands().Click(at.x, at.y);
    const TProgramResult shown = info.Wait(600);
    EXPECT_FALSE(shown.timedOut);
    EXPECT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_EQ(shown.output, "1\n");
}

}  // namespace
