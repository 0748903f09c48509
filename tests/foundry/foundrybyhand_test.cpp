// The program zrvnfoundry on a desktop of its own (Xvfb with openbox), used
// by hand where a question of the program decides what it does: the person
// answers the box with the mouse, and the test looks at what the repository
// (sqlite3) and the folders hold afterwards.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/xwindows.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFrame = "^Zorvane Class Foundry$";
constexpr const char* kWidget = "+Class:\"Widget\",Replace,Create\n+EndClass\n";

// Returns once every file of `names` is in `folder`: the folder's entries
// are looked at again after each file that lands there. False when the hang
// guard passes first.
bool WaitForFiles(const std::string& folder, const std::vector<std::string>& names)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        if (watch >= 0)
            ::close(watch);
        return false;
    }
    auto all = [&] {
        for (const std::string& name : names)
            if (!fs::exists(fs::path(folder) / name))
                return false;
        return true;
    };
    bool landed = all();
    while (!landed) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, TProgramUser::kLimitMs) <= 0)
            break;
        char events[4096];
        if (::read(watch, events, sizeof events) <= 0)
            break;
        landed = all();
    }
    ::close(watch);
    return landed;
}

class FoundryByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
    }

    TProgramUser& User() { return person.User(); }

    // Hands a command string to the program without waiting for it to run:
    // the program may ask the person first.
    bool Post(const std::string& text)
    {
        return platform::ChannelRequest(User().Socket(), platform::kChannelPost, text, TProgramUser::kLimitMs,
                   nullptr) == platform::TChannelResult::Ok;
    }

    // The box the window manager makes active over the frame once the
    // program asks.
    std::optional<TProbeWindow> BoxOverFrame(const TProbeWindow& frame, std::string& why)
    {
        return ActiveOver(frame.xid, why);
    }
    // The program's window that the window manager makes active after
    // `window`.
    std::optional<TProbeWindow> ActiveOver(std::uint32_t window, std::string& why)
    {
        const std::uint32_t active = windows.WaitForActiveOther(window, why);
        const std::optional<std::vector<TProbeWindow>> shown = person.Probe().Windows();
        if (active == 0 || !shown) {
            why = active == 0 ? why : person.Probe().Error();
            return std::nullopt;
        }
        for (const TProbeWindow& each : *shown)
            if (each.xid == active)
                return each;
        why = "the active window is not the program's";
        return std::nullopt;
    }
    // The warning box with `header` once it is the active window: the
    // windows made active on the way (the run's status) are passed over.
    std::optional<TProbeWindow> Warning(std::uint32_t after, const std::string& header, std::string& why)
    {
        for (int shown = 0; shown < 4; ++shown) {
            std::optional<TProbeWindow> active = ActiveOver(after, why);
            if (!active)
                return std::nullopt;
            const std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(active->xid);
            if (controls)
                for (const TProbeControl& control : *controls)
                    if (control.text == header)
                        return active;
            after = active->xid;
        }
        why = "no box with " + header + " became active";
        return std::nullopt;
    }

    std::string Stored(const std::string& name)
    {
        return Sqlite3Says(
            User().RepositoryFolder() + "/Zorvane.db", "SELECT count(*) FROM Class WHERE szName = '" + name + "'");
    }

    TProgramPerson person{"zrvnfoundry", ZRVNAPP_FOUNDRY};
    TXWindows windows;
};

// Another program sends a DX file whose project belongs to another
// database. The person declines the warning: nothing is imported, into no
// window, and the file stays although its deletion was asked for. Going on
// imports it into that project's window only, and then the file goes.
TEST_F(FoundryByHand, AWarnedImportIsDoneOnlyIntoTheFilesOwnProjectAndOnlyWhenTheUserGoesOn)
{
    const std::string own = User().At("x.zpj");
    WriteText(own, EmptyProjectText(User().RepositoryFolder()));
    const std::string project = User().At("Gen/Widgets.zpj");
    fs::create_directories(fs::path(project).parent_path());
    const std::string otherDatabase = "[Project View]\nCompatibleDatabase=Branch Office(/elsewhere)\n"
                                      "[Class List]\nCount=0\n";
    WriteText(project, otherDatabase);
    const std::string dx = User().At("Gen/Widgets.dx");
    WriteText(dx, kWidget);
    ASSERT_TRUE(person.StartProgram({own})) << person.Why();
    std::optional<TProbeWindow> frame = person.Window(kFrame);
    ASSERT_TRUE(frame) << person.Why();
    std::string why;
    ASSERT_TRUE(windows.Open(why)) << why;

    const struct {
        const char* answer;
        const char* stored;
        bool fileStays;
        bool listed;
    } cases[] = {
        {"&No", "0", true, false},
        {"&Yes", "1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Post("[AppWizard(\"\x04" + dx + "\")]"));
        std::optional<TProbeWindow> box = BoxOverFrame(*frame, why);
        ASSERT_TRUE(box) << why;
        EXPECT_TRUE(person.Control(*box, "Warning #1040")) << person.Why();
        EXPECT_TRUE(person.Control(*box, "Ignore warning and continue?")) << person.Why();
        std::optional<TProbeControl> button = person.Control(*box, c.answer);
        ASSERT_TRUE(button && person.Click(*button)) << person.Why();
        // Once the program has run the command, it runs the empty one.
        ASSERT_TRUE(User().Send(""));
        EXPECT_EQ(Stored("Widget"), c.stored);
        EXPECT_EQ(fs::exists(dx), c.fileStays);
        EXPECT_EQ(static_cast<bool>(person.Item(*frame, "Widget")), c.listed) << person.Why();
    }
    // The row went to the file's own project, not to the one that was
    // active: with Save All, only that project lists it.
    ASSERT_TRUE(person.Press("ctrl+shift+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));
    EXPECT_NE(ReadText(project).find("Widget"), std::string::npos) << ReadText(project);
    EXPECT_EQ(ReadText(own).find("Widget"), std::string::npos) << ReadText(own);
}

// Classes captured from one header share its file name. The person selects
// every row, runs Generate Code and answers the question about the shared
// header that the second class would write: going on writes every class's
// files (the last class of the header wins), declining skips that class and
// the run goes on with the next, Cancel ends the run.
TEST_F(FoundryByHand, GenerateCodeAsksAboutASharedHeaderAndGoesOnAsAnswered)
{
    const std::string own = User().At("x.zpj");
    WriteText(own, EmptyProjectText(User().RepositoryFolder()));
    const std::string dx = User().At("shapes.dx");
    const struct {
        const char* name;
        const char* header;
        const char* source;
    } shapes[] = {{"Left", "pair.h", "left.cpp"}, {"Right", "pair.h", "right.cpp"}, {"Solo", "solo.h", "solo.cpp"}};
    std::string classes;
    for (const auto& each : shapes)
        classes += std::string("+DXLevel:2\n+Class:\"") + each.name + "\",Replace,Create\n+Name:\"" + each.name +
                   "\"\n+HeaderFile:\"" + each.header + "\"\n+SourceFile:\"" + each.source + "\"\n+EndClass\n";
    WriteText(dx, classes);
    ASSERT_TRUE(person.StartProgram({own})) << person.Why();
    std::optional<TProbeWindow> frame = person.Window(kFrame);
    ASSERT_TRUE(frame) << person.Why();
    std::string why;
    ASSERT_TRUE(windows.Open(why)) << why;
    ASSERT_TRUE(User().Send("[Import(\"" + dx + "\")]"));
    EXPECT_EQ(Stored("Right"), "1");

    const struct {
        const char* answer;
        const char* folder;
        std::vector<std::string> written;
        const char* pairOf;  // the class whose header pair.h is
        const char* endBox;  // the box that tells the run's end, "" for none
    } cases[] = {
        {"&Yes", "yes", {"pair.h", "left.cpp", "right.cpp", "solo.h", "solo.cpp"}, "Right", ""},
        {"&No", "no", {"pair.h", "left.cpp", "solo.h", "solo.cpp"}, "Left", ""},
        // What the run wrote before stays.
        {"Cancel", "cancel", {"pair.h", "left.cpp"}, "Left", "Info #1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string out = User().At(c.folder);
        fs::create_directories(out);
        ASSERT_TRUE(User().Send("[ChDir(\"" + out + "\")]"));
        std::optional<TProbeEntry> left = person.Item(*frame, "Left");
        ASSERT_TRUE(left && person.Click(*left) && person.Press("ctrl+a")) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+g")) << person.Why();
        std::optional<TProbeWindow> sheet = person.Window("^Code Generator$");
        ASSERT_TRUE(sheet) << person.Why();
        std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
        ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
        std::optional<TProbeWindow> box = Warning(sheet->xid, "Warning #1510", why);
        ASSERT_TRUE(box) << why;
        std::optional<TProbeControl> body = person.Control(*box, 102);
        ASSERT_TRUE(body) << person.Why();
        EXPECT_NE(body->text.find("pair.h (Left)"), std::string::npos) << body->text;
        std::optional<TProbeControl> button = person.Control(*box, c.answer);
        ASSERT_TRUE(button && person.Click(*button)) << person.Why();
        if (*c.endBox != '\0') {
            std::optional<TProbeWindow> end = Warning(box->xid, c.endBox, why);
            ASSERT_TRUE(end) << why;
            std::optional<TProbeControl> close = person.Control(*end, "OK");
            ASSERT_TRUE(close && person.Click(*close)) << person.Why();
        }
        // The run writes its files together as it ends.
        ASSERT_TRUE(WaitForFiles(out, c.written));
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(out))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.written;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        EXPECT_NE(ReadText(out + "/pair.h").find("\"" + std::string(c.pairOf) + "\""), std::string::npos);
    }
}

// Real classes, made from the wx headers by Universal Ctags (a part of the
// corpus, in the headers' order): many of them share a header. Every row
// selected, Generate Code asks once for each class that would write a
// header another class of the run wrote; answered Yes each time, every
// header of the corpus is written, each holding the last of its classes.
TEST_F(FoundryByHand, GenerateCodeOverTheWxCorpusAsksForEachSharedHeader)
{
    const fs::path wx = "/usr/include/wx-3.2/wx";
    if (!fs::is_directory(wx))
        GTEST_SKIP() << "the wx 3.2 headers are not installed";
    const std::string dx = User().At("wx.dx");
    const TProgramResult made =
        RunProgram(ZRVN_PYTHON3_PROGRAM, {ZRVN_CTAGS2DX, "-o", dx, "--max-classes", "80", wx.string()});
    if (made.exitCode != 0)
        GTEST_SKIP() << "no DX from the wx headers (Universal Ctags is needed): " << made.errors;
    // Each header with its last class, and the questions to expect.
    std::map<std::string, std::string> lastOf;
    std::string current;
    int questions = 0;
    for (const std::string& line : TextLines(ReadText(dx))) {
        if (line.rfind("+Class:\"", 0) == 0)
            current = line.substr(8, line.find('"', 8) - 8);
        if (line.rfind("+HeaderFile:\"", 0) == 0) {
            const std::string header = line.substr(13, line.find('"', 13) - 13);
            questions += lastOf.count(header) != 0;
            lastOf[header] = current;
        }
    }
    ASSERT_GT(questions, 0) << "the corpus shares no header";

    const std::string own = User().At("x.zpj");
    WriteText(own, EmptyProjectText(User().RepositoryFolder()));
    ASSERT_TRUE(person.StartProgram({own})) << person.Why();
    std::optional<TProbeWindow> frame = person.Window(kFrame);
    ASSERT_TRUE(frame) << person.Why();
    std::string why;
    ASSERT_TRUE(windows.Open(why)) << why;
    const std::string out = User().At("wx");
    fs::create_directories(out);
    ASSERT_TRUE(User().Send("[ChDir(\"" + out + "\")][Import(\"" + dx + "\")]"));
    std::optional<TProbeEntry> first = person.Item(*frame, lastOf.begin()->second);
    ASSERT_TRUE(first && person.Click(*first) && person.Press("ctrl+a") && person.Press("ctrl+g")) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Code Generator$");
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    std::uint32_t after = sheet->xid;
    for (int asked = 0; asked < questions; ++asked) {
        SCOPED_TRACE("question " + std::to_string(asked + 1) + " of " + std::to_string(questions));
        std::optional<TProbeWindow> box = Warning(after, "Warning #1510", why);
        ASSERT_TRUE(box) << why;
        std::optional<TProbeControl> yes = person.Control(*box, "&Yes");
        ASSERT_TRUE(yes && person.Click(*yes)) << person.Why();
        after = box->xid;
    }
    std::vector<std::string> headers;
    for (const auto& [header, last] : lastOf)
        headers.push_back(header);
    ASSERT_TRUE(WaitForFiles(out, headers));
    int written = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        written += entry.path().extension() == ".h";
    EXPECT_EQ(written, static_cast<int>(lastOf.size()));
    for (const auto& [header, last] : lastOf)
        EXPECT_NE(ReadText(out + "/" + header).find("\"" + last + "\""), std::string::npos)
            << header << " holds the last of its classes, " << last;
}

}  // namespace
