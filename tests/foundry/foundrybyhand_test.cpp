// The program zrvnfoundry on a desktop of its own (Xvfb with openbox), used
// by hand where a question of the program decides what it does: the person
// answers the box with the mouse, and the test looks at what the repository
// (sqlite3) and the folders hold afterwards. One test imports into the
// team's repository on a server (skipped without a server for the tests).
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/dbalias.h"
#include "kernel/inifile.h"
#include "platform/channel.h"
#include "support/appframe/person.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/scratch_archive.h"
#include "support/platform/cut_texts.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"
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

    // Starts the program on `project` and finds its frame, with the window
    // manager watched.
    std::optional<TProbeWindow> StartWith(const std::string& project, std::string& why)
    {
        std::optional<TProbeWindow> frame;
        if (!person.StartProgram({project}) || !(frame = person.Window(kFrame))) {
            why = person.Why();
            return std::nullopt;
        }
        if (!windows.Open(why))
            return std::nullopt;
        return frame;
    }

    // Starts the program on a new project "<stem>.zpj" of the user's folder
    // and imports into it a DX file "<stem>.dx" of empty classes named
    // `names`, in that order.
    std::optional<TProbeWindow> StartWithClasses(
        const std::string& stem, const std::vector<const char*>& names, std::string& why)
    {
        const std::string project = User().At(stem + ".zpj");
        WriteText(project, EmptyProjectText(User().RepositoryFolder()));
        const std::string dx = User().At(stem + ".dx");
        std::string classes;
        for (const char* name : names)
            classes += std::string("+Class:\"") + name + "\",Replace,Create\n+EndClass\n";
        WriteText(dx, classes);
        std::optional<TProbeWindow> frame = StartWith(project, why);
        if (frame && !User().Send("[Import(\"" + dx + "\")]")) {
            why = "the import of " + dx + " was not taken";
            return std::nullopt;
        }
        return frame;
    }

    // Hands a command string to the program without waiting for it to run:
    // the program may ask the person first.
    bool Post(const std::string& text)
    {
        return platform::ChannelRequest(User().Socket(), platform::kChannelPost, text, TProgramUser::kLimitMs,
                   nullptr) == platform::TChannelResult::Ok;
    }

    // The box the program asks with next, holding a control with `header`:
    // the top of its modal windows once it is drawn and is not `before` (the
    // sheet or the box answered last). A run lets events through while it
    // works, so the person's answer is handled before the next question
    // comes up: the probe hands the box over as it appears.
    std::optional<TProbeWindow> Warning(std::uint32_t before, const std::string& header, std::string& why)
    {
        std::optional<TProbeWindow> box = person.Probe().WaitModalOver(before);
        if (!box)
            why = person.Probe().Error();
        else if (!person.Control(*box, header)) {
            why = "the box asks no " + header + ": " + person.Why();
            return std::nullopt;
        }
        return box;
    }

    // The sheet titled `title` answered OK, and the box with `header` that
    // the run it starts asks or tells with first.
    std::optional<TProbeWindow> BoxAfterSheet(const std::string& title, const std::string& header, std::string& why)
    {
        std::optional<TProbeWindow> sheet = person.Window(title);
        std::optional<TProbeControl> ok;
        if (!sheet || !(ok = person.Control(*sheet, "OK")) || !person.Click(*ok)) {
            why = "no " + title + " to answer: " + person.Why();
            return std::nullopt;
        }
        return Warning(sheet->xid, header, why);
    }

    // Real classes, made from the wx headers by Universal Ctags: the DX
    // file, the last class of each header, the classes and the questions
    // about a shared header that a run over all of them asks. The first
    // ZRVN_WX_CLASSES classes of the corpus (80 unless set; 0 for all).
    struct TWxCorpus {
        std::string dx;
        std::map<std::string, std::string> lastOf;
        int count = 0;
        int questions = 0;
    };
    std::optional<TWxCorpus> MakeWxCorpus(std::string& skip)
    {
        const fs::path wx = "/usr/include/wx-3.2/wx";
        if (!fs::is_directory(wx)) {
            skip = "the wx 3.2 headers are not installed";
            return std::nullopt;
        }
        const char* wanted = std::getenv("ZRVN_WX_CLASSES");
        const std::string classes = wanted != nullptr && *wanted != '\0' ? wanted : "80";
        TWxCorpus corpus;
        corpus.dx = User().At("wx.dx");
        std::vector<std::string> make = {ZRVN_CTAGS2DX, "-o", corpus.dx};
        if (classes != "0")
            make.insert(make.end(), {"--max-classes", classes});
        make.push_back(wx.string());
        const TProgramResult made = RunProgram(ZRVN_PYTHON3_PROGRAM, make);
        if (made.exitCode != 0) {
            skip = "no DX from the wx headers (Universal Ctags is needed): " + made.errors;
            return std::nullopt;
        }
        std::string current;
        for (const std::string& line : TextLines(ReadText(corpus.dx))) {
            if (line.rfind("+Class:\"", 0) == 0) {
                current = line.substr(8, line.find('"', 8) - 8);
                ++corpus.count;
            }
            if (line.rfind("+HeaderFile:\"", 0) == 0) {
                const std::string header = line.substr(13, line.find('"', 13) - 13);
                corpus.questions += corpus.lastOf.count(header) != 0;
                corpus.lastOf[header] = current;
            }
        }
        return corpus;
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
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(own, why);
    ASSERT_TRUE(frame) << why;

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
        std::optional<TProbeWindow> box = FindDialog(person, windows, *frame, kFrame, why);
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
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(own, why);
    ASSERT_TRUE(frame) << why;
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
        // A click on a selected row's name would begin editing the name
        // once the double-click time has passed, and take the keys: the
        // rows the last run left selected are selected again by keys alone.
        std::optional<TProbeEntry> left = person.Item(*frame, "Left");
        ASSERT_TRUE(left) << person.Why();
        if (!left->selected)
            ASSERT_TRUE(person.Click(*left)) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+a")) << person.Why();
        ASSERT_TRUE(person.Press("ctrl+g")) << person.Why();
        std::optional<TProbeWindow> box = BoxAfterSheet("^Code Generator$", "Warning #1510", why);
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

// The class filter's patterns are the suite's own expressions, whose
// everyday form is the file-name wildcard: the dialog says so beside
// "Regular expressions", whole, and a person who ticks it and types "A*"
// selects the classes whose names begin with an A.
TEST_F(FoundryByHand, TheClassFilterSaysItsPatternsAreWildcardsAndSelectsWhatAStarMatches)
{
    std::string why;
    std::optional<TProbeWindow> frame = StartWithClasses("filter", {"Alpha", "Apple", "Beta"}, why);
    ASSERT_TRUE(frame) << why;
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"Project", "Class Selection", "Filtered Select..."}, why)) << why;
    std::optional<TProbeWindow> dialog = person.Window("^Class Filters$");
    ASSERT_TRUE(dialog) << person.Why();
    EXPECT_TRUE(person.Control(*dialog, "(* and ? wildcards)")) << person.Why();
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), *dialog), std::vector<std::string>{});
    EXPECT_TRUE(person.Shoot("foundry_class_filter")) << person.Why();
    std::optional<TProbeControl> expressions = person.Control(*dialog, "Regular &expressions");
    ASSERT_TRUE(expressions) << person.Why();
    if (expressions->checked != 1) {
        ASSERT_TRUE(person.Click(*expressions)) << person.Why();
    }
    expressions = person.Control(*dialog, "Regular &expressions");
    ASSERT_TRUE(expressions && expressions->checked == 1) << person.Why();
    std::optional<TProbeControl> name = person.Control(*dialog, 100);
    ASSERT_TRUE(name && person.Click(*name) && person.Type("A*")) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*dialog, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    const std::pair<const char*, bool> rows[] = {{"Alpha", true}, {"Apple", true}, {"Beta", false}};
    for (const auto& [row, selected] : rows) {
        std::optional<TProbeEntry> entry = person.Item(*frame, row);
        ASSERT_TRUE(entry) << person.Why();
        EXPECT_EQ(entry->selected, selected) << row;
    }
}

// A new project, never saved, generates with the options' defaults, whose
// legal text is the shipped "Standard Legal" template: the person makes the
// project from the File menu, picks the class and runs Generate Code from
// the Tools menu, and both files of the class land in the folder the
// program was started in, beginning with that text.
TEST_F(FoundryByHand, ANewProjectGeneratesCodeIntoTheStartFolderWithTheStandardLegalText)
{
    const std::string dx = User().At("solo.dx");
    WriteText(dx, "+DXLevel:2\n+Class:\"Solo\",Replace,Create\n+Name:\"Solo\"\n+HeaderFile:\"solo.h\"\n"
                  "+SourceFile:\"solo.cpp\"\n+EndClass\n");
    std::string why;
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> frame = person.Window(kFrame);
    ASSERT_TRUE(frame) << person.Why();
    ASSERT_TRUE(windows.Open(why)) << why;
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"File", "New Project"}, why)) << why;
    ASSERT_TRUE(User().Send("[Import(\"" + dx + "\")]"));
    // With no folder of its own, the project works where the program was
    // started: the user's home folder here.
    const std::string out = User().At("home");
    std::optional<TProbeEntry> solo = person.Item(*frame, "Solo");
    ASSERT_TRUE(solo) << person.Why();
    if (!solo->selected)
        ASSERT_TRUE(person.Click(*solo)) << person.Why();
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"Tools", "Generate Code..."}, why)) << why;
    std::optional<TProbeWindow> sheet = person.Window("^Code Generator$");
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    ASSERT_TRUE(WaitForFiles(out, {"solo.h", "solo.cpp"})) << "no files; a box says: " << person.Why();
    for (const char* name : {"solo.h", "solo.cpp"}) {
        const std::string text = ReadText(out + "/" + name);
        EXPECT_NE(text.find("//\n// This file is generated by Zorvane, from a class of the class repository\n"
                            "// or by the file generator from its templates. Change the class or the\n"
                            "// template and generate the file again.\n//\n"),
            std::string::npos)
            << name << ":\n"
            << text;
    }
}

// A project named on the command line by its bare name is the one in the
// folder the program was started in (the user's home folder here), not one
// of that name in the configuration folder: started so, the program lists
// the project's classes, and a save writes that file.
TEST_F(FoundryByHand, AProjectNamedRelativelyOnTheCommandLineIsFoundFromTheStartFolder)
{
    std::string why;
    std::optional<TProbeWindow> frame = StartWithClasses("home/rel", {"Alpha", "Beta"}, why);
    ASSERT_TRUE(frame) << why;
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send("[Quit]"));
    EXPECT_EQ(User().WaitForEnd(person.Pid()), 0);
    const std::string project = User().At("home/rel.zpj");
    ASSERT_NE(ReadText(project).find("Count=2"), std::string::npos) << ReadText(project);
    // Only the command line names the project at the next start: the
    // desktop and the recent projects that would reopen it are forgotten.
    {
        TIniFile profile(User().ConfigFile().c_str());
        ASSERT_TRUE(profile.WriteString("Class Foundry Desktop", nullptr, nullptr));
        ASSERT_TRUE(profile.WriteString("Recent Project Files", nullptr, nullptr));
    }
    ASSERT_EQ(ReadText(User().ConfigFile()).find(project), std::string::npos) << ReadText(User().ConfigFile());

    ASSERT_TRUE(person.StartAgain({"rel.zpj"})) << person.Why();
    frame = person.Window(kFrame);
    ASSERT_TRUE(frame) << person.Why();
    for (const char* name : {"Alpha", "Beta"})
        EXPECT_TRUE(person.Item(*frame, name)) << name << ": " << person.Why();
    // A change and Ctrl+S write the project where it lies.
    std::optional<TProbeEntry> beta = person.Item(*frame, "Beta");
    ASSERT_TRUE(beta && person.Click(*beta) && person.Press("Delete")) << person.Why();
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame->xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));
    EXPECT_NE(ReadText(project).find("Count=1"), std::string::npos) << ReadText(project);
    EXPECT_FALSE(fs::exists(User().At("config/zorvane/rel.zpj")));
}

// Real classes, made from the wx headers by Universal Ctags, in the headers'
// order: many of them share a header. Every row selected, Generate Code
// asks once for each class that would write a header another class of the
// run wrote; answered Yes each time, every class's files are written (a
// header each), every header holding the last of its classes. The run takes the first
// ZRVN_WX_CLASSES classes of the corpus (80 unless set; 0 for all of them).
TEST_F(FoundryByHand, GenerateCodeOverTheWxCorpusAsksForEachSharedHeader)
{
    std::string skip;
    const std::optional<TWxCorpus> corpus = MakeWxCorpus(skip);
    if (!corpus)
        GTEST_SKIP() << skip;
    const std::string& dx = corpus->dx;
    const std::map<std::string, std::string>& lastOf = corpus->lastOf;
    const int count = corpus->count;
    const int questions = corpus->questions;
    ASSERT_GT(questions, 0) << "the corpus shares no header";

    const std::string own = User().At("x.zpj");
    WriteText(own, EmptyProjectText(User().RepositoryFolder()));
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(own, why);
    ASSERT_TRUE(frame) << why;
    const std::string out = User().At("wx");
    fs::create_directories(out);
    ASSERT_TRUE(User().Send("[ChDir(\"" + out + "\")][Import(\"" + dx + "\")]"));
    std::optional<TProbeEntry> first = person.Item(*frame, lastOf.begin()->second);
    ASSERT_TRUE(first && person.Click(*first) && person.Press("ctrl+a") && person.Press("ctrl+g")) << person.Why();
    std::optional<TProbeWindow> sheet = person.Window("^Code Generator$");
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    std::uint32_t before = sheet->xid;
    for (int asked = 0; asked < questions; ++asked) {
        SCOPED_TRACE("question " + std::to_string(asked + 1) + " of " + std::to_string(questions));
        std::optional<TProbeWindow> box = Warning(before, "Warning #1510", why);
        ASSERT_TRUE(box) << why;
        std::optional<TProbeControl> yes = person.Control(*box, "&Yes");
        ASSERT_TRUE(yes && person.Click(*yes)) << person.Why();
        before = box->xid;
    }
    std::vector<std::string> headerNames;
    for (const auto& [header, last] : lastOf)
        headerNames.push_back(header);
    ASSERT_TRUE(WaitForFiles(out, headerNames));
    // A class of the corpus has a header only, and shares it with the
    // classes captured from it: the folder holds each header once.
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, headerNames);
    std::printf(
        "wx corpus: %d classes, %d questions answered, %zu headers written\n", count, questions, written.size());
    for (const auto& [header, last] : lastOf)
        EXPECT_NE(ReadText(out + "/" + header).find("\"" + last + "\""), std::string::npos)
            << header << " holds the last of its classes, " << last;
}

// In the middle of a Generate Code run over the wx corpus, the person opens
// Options... of the first question about a shared header, sets Warning
// messages to Log and logging on, and answers Yes: the run asks nothing
// more, and every further warning is in the log file as a warning.
TEST_F(FoundryByHand, WarningsSetToLogDuringARunShowNoFurtherBoxAndAreLoggedAsWarnings)
{
    std::string skip;
    const std::optional<TWxCorpus> corpus = MakeWxCorpus(skip);
    if (!corpus)
        GTEST_SKIP() << skip;
    ASSERT_GT(corpus->questions, 1) << "the corpus shares too few headers";
    const std::string own = User().At("x.zpj");
    WriteText(own, EmptyProjectText(User().RepositoryFolder()));
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(own, why);
    ASSERT_TRUE(frame) << why;
    const std::string out = User().At("wx");
    fs::create_directories(out);
    ASSERT_TRUE(User().Send("[ChDir(\"" + out + "\")][Import(\"" + corpus->dx + "\")]"));
    std::optional<TProbeEntry> first = person.Item(*frame, corpus->lastOf.begin()->second);
    ASSERT_TRUE(first && person.Click(*first) && person.Press("ctrl+a") && person.Press("ctrl+g")) << person.Why();
    std::optional<TProbeWindow> box = BoxAfterSheet("^Code Generator$", "Warning #1510", why);
    ASSERT_TRUE(box) << why;

    std::optional<TProbeControl> options = person.Control(*box, "&Options...");
    ASSERT_TRUE(options && person.Click(*options)) << person.Why();
    std::optional<TProbeWindow> sheet = person.Probe().WaitModalOver(box->xid);
    ASSERT_TRUE(sheet) << person.Probe().Error();
    std::optional<TProbeControl> warnings = person.Control(*sheet, 102);
    ASSERT_TRUE(warnings && person.Click(*warnings)) << person.Why();
    std::optional<TProbeEntry> log;
    for (const TProbeEntry& entry : person.Entries(*sheet, "combo"))
        if (entry.ownerId == 102 && entry.text == "Log")
            log = entry;
    ASSERT_TRUE(log) << "no Log among the warning levels";
    ASSERT_TRUE(person.Press(log->index < 2 ? "Up" : "Down") && person.Press("Return")) << person.Why();
    warnings = person.Control(*sheet, 102);
    ASSERT_TRUE(warnings) << person.Why();
    ASSERT_EQ(warnings->text, "Log");
    std::optional<TProbeControl> logToFile = person.Control(*sheet, 104);
    ASSERT_TRUE(logToFile) << person.Why();
    if (logToFile->checked != 1)
        ASSERT_TRUE(person.Click(*logToFile)) << person.Why();
    std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    std::optional<TProbeControl> yes = person.Control(*box, "&Yes");
    ASSERT_TRUE(yes && person.Click(*yes)) << person.Why();

    std::vector<std::string> headerNames;
    for (const auto& [header, last] : corpus->lastOf)
        headerNames.push_back(header);
    ASSERT_TRUE(WaitForFiles(out, headerNames)) << "the run stopped; a box says: " << person.Why();
    ASSERT_TRUE(User().Send(""));
    std::optional<TProbeFocus> focus = person.Probe().Focus();
    ASSERT_TRUE(focus) << person.Probe().Error();
    EXPECT_EQ(focus->modal, 0u) << "a box is still open";
    int logged = 0;
    for (const std::string& line : TextLines(ReadText(out + "/_esp.log"))) {
        EXPECT_EQ(line.find(";Error #"), std::string::npos) << line;
        logged += line.find(";Warning #1510;") != std::string::npos;
    }
    // Logging switched on in the first question's box logs that one too.
    EXPECT_EQ(logged, corpus->questions);
}

// The icon positions a project file stores: each entry's name with its
// position, "" for an entry without one.
std::map<std::string, std::string> StoredPositions(const std::string& project)
{
    std::map<std::string, std::string> positions;
    for (const std::string& line : TextLines(ReadText(project))) {
        const std::string::size_type equals = line.find('=');
        if (equals == std::string::npos || line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        const std::string entry = line.substr(equals + 2);  // after the selection mark
        const std::string::size_type at = entry.find('@');
        const std::string::size_type semicolon = entry.find(';');
        positions[entry.substr(0, at)] = semicolon == std::string::npos ? "" : entry.substr(semicolon + 1);
    }
    return positions;
}

// A position as the file writes it, moved by (dx, dy).
std::string Moved(const std::string& position, int dx, int dy)
{
    const std::string::size_type comma = position.find(',');
    return std::to_string(std::stoi(position.substr(0, comma)) + dx) + "," +
           std::to_string(std::stoi(position.substr(comma + 1)) + dy);
}

// In the Large Icons view arranged automatically, a row the person drags
// stays in its cell, shown and stored. Not arranged, every row has a place
// of its own, and a row the person drags moves by the way the mouse went:
// saved, the project stores each row's place, and opened again it has them
// back, so that the next move and save start from there.
TEST_F(FoundryByHand, IconsMovedByHandAreStoredAndComeBackWithTheProject)
{
    std::string why;
    std::optional<TProbeWindow> frame = StartWithClasses("icons", {"Left", "Right", "Solo"}, why);
    ASSERT_TRUE(frame) << why;
    const std::string project = User().At("icons.zpj");
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Large Icons"}, why)) << why;

    // Each drag: the row, and the way the mouse goes.
    auto drag = [&](const std::string& name, int dx, int dy) {
        std::optional<TProbeEntry> row = person.Item(*frame, name);
        if (!row)
            return false;
        TProbeRect to = row->rect;
        to.x += dx;
        to.y += dy;
        return person.Drag(row->rect, to);
    };
    // Arranged automatically (as a new project's view is), a row dragged
    // away is shown in its cell again, and that cell is what is stored.
    std::optional<TProbeEntry> before = person.Item(*frame, "Left");
    ASSERT_TRUE(before) << person.Why();
    ASSERT_TRUE(drag("Left", 60, 40)) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));
    std::optional<TProbeEntry> after = person.Item(*frame, "Left");
    ASSERT_TRUE(after) << person.Why();
    EXPECT_EQ(after->rect.x, before->rect.x);
    EXPECT_EQ(after->rect.y, before->rect.y);
    EXPECT_EQ(StoredPositions(project)["Left"], "0,0") << ReadText(project);

    // Not arranged, every row has a place of its own.
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Arrange Icons", "Auto Arrange"}, why)) << why;
    ASSERT_TRUE(drag("Left", 60, 40)) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));
    std::map<std::string, std::string> first = StoredPositions(project);
    ASSERT_EQ(first.size(), 3u) << ReadText(project);
    EXPECT_NE(first["Right"], first["Solo"]) << "each row has a place of its own";
    EXPECT_EQ(first["Left"], Moved("0,0", 60, 40)) << "from the first cell: " << ReadText(project);

    // Closed and opened again: the rows are where they were left, and a
    // second move starts from there.
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"File", "Close Project"}, why)) << why;
    ASSERT_TRUE(User().Send("[Open(\"" + project + "\")]"));
    ASSERT_TRUE(drag("Solo", 30, 20)) << person.Why();
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));
    std::map<std::string, std::string> second = StoredPositions(project);
    EXPECT_EQ(second["Left"], first["Left"]) << ReadText(project);
    EXPECT_EQ(second["Right"], first["Right"]);
    EXPECT_EQ(second["Solo"], Moved(first["Solo"], 30, 20));
}

// Two project windows list the same classes, the second in the other order.
// Turnover by hand from the first (every row selected, the stage chosen on
// its sheet) changes each class's stage, and each window's row of each class
// shows it, as read back from the repository: the run tells of the classes
// in the first window's order, which the second window finds going round
// its rows.
TEST_F(FoundryByHand, ATurnoverShowsTheNewStageInEveryWindowsRowOfTheClass)
{
    const std::string first = User().At("first.zpj");
    WriteText(first, EmptyProjectText(User().RepositoryFolder()));
    const std::string dx = User().At("stages.dx");
    const std::vector<std::string> names = {"Alpha", "Beta", "Gamma", "Delta"};
    std::string classes;
    for (const std::string& name : names)
        classes += "+Class:\"" + name + "\",Replace,Create\n+EndClass\n";
    WriteText(dx, classes);
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(first, why);
    ASSERT_TRUE(frame) << why;
    ASSERT_TRUE(User().Send("[Import(\"" + dx + "\")]"));
    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    ASSERT_TRUE(User().Send(""));

    // The second project: the first one's class list, turned round.
    std::vector<std::string> entries;
    std::string head;
    for (const std::string& line : TextLines(ReadText(first))) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9' && line.find('=') != std::string::npos)
            entries.push_back(line.substr(line.find('=') + 1));
        else
            head += line + "\n";
    }
    ASSERT_EQ(entries.size(), names.size()) << ReadText(first);
    std::string text = head;
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += std::to_string(i) + "=" + entries[entries.size() - 1 - i] + "\n";
    const std::string second = User().At("second.zpj");
    WriteText(second, text);
    ASSERT_TRUE(User().Send("[Open(\"" + second + "\")]"));
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"Window", "Tile Wide"}, why)) << why;

    // The stage column of each window's rows, by class name, the windows
    // from the top (tiled, the first is above).
    const auto stages = [&] {
        std::vector<std::pair<int, std::map<std::string, std::string>>> lists;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame->xid);
        for (const TProbeControl& control : controls ? *controls : std::vector<TProbeControl>{}) {
            if (control.className != "QTreeWidget")
                continue;
            std::map<std::string, std::string> shown;
            std::optional<std::vector<TProbeEntry>> rows = person.Probe().Items(frame->xid, control.ref);
            for (const TProbeEntry& row : rows ? *rows : std::vector<TProbeEntry>{})
                if (row.cells.size() > 1)
                    shown[row.cells[0]] = row.cells[1];
            lists.emplace_back(control.rect.y, shown);
        }
        std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::map<std::string, std::string>> byWindow;
        for (const auto& list : lists)
            byWindow.push_back(list.second);
        return byWindow;
    };
    std::map<std::string, std::string> all;
    for (const std::string& name : names)
        all[name] = "New";
    ASSERT_EQ(stages(), (std::vector<std::map<std::string, std::string>>{all, all}));

    std::optional<TProbeEntry> alpha = person.Item(*frame, "Alpha");
    ASSERT_TRUE(alpha && person.Click(*alpha) && person.Press("ctrl+a")) << person.Why();
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"Management", "Turnover..."}, why)) << why;
    std::optional<TProbeWindow> sheet = person.Window("^Turnover$");
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeControl> test = person.Control(*sheet, "&Test");
    std::optional<TProbeControl> ok = person.Control(*sheet, "OK");
    ASSERT_TRUE(test && person.Click(*test)) << person.Why();
    // Not the usual step from New: the sequence is not to be checked.
    std::optional<TProbeControl> sequence = person.Control(*sheet, 105);
    ASSERT_TRUE(sequence && person.Click(*sequence) && ok && person.Click(*ok)) << person.Why();
    ASSERT_TRUE(User().Send(""));
    for (const std::string& name : names)
        all[name] = "Test";
    EXPECT_EQ(stages(), (std::vector<std::map<std::string, std::string>>{all, all}));
    EXPECT_TRUE(person.Shoot("foundry_turnover_both_windows")) << person.Why();
}

// Sorting keeps what the person selected: two rows picked with the mouse
// (Ctrl held for the second) come first by selection, still the only ones
// selected, and go back to their places by name, selected apart from each
// other.
TEST_F(FoundryByHand, SortingBySelectionAndBackByNameKeepsTheRowsThePersonSelected)
{
    std::string why;
    std::optional<TProbeWindow> frame = StartWithClasses("sorted", {"Echo", "Alpha", "Delta", "Bravo", "Charlie"}, why);
    ASSERT_TRUE(frame) << why;

    // The rows of the project's list as shown: each name, with a "*" when
    // the row is selected.
    const auto rows = [&] {
        std::vector<std::string> shown;
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame->xid);
        for (const TProbeControl& control : controls ? *controls : std::vector<TProbeControl>{}) {
            if (control.className != "QTreeWidget")
                continue;
            std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(frame->xid, control.ref);
            for (const TProbeEntry& row : entries ? *entries : std::vector<TProbeEntry>{})
                if (!row.cells.empty())
                    shown.push_back(row.cells[0] + (row.selected ? "*" : ""));
        }
        return shown;
    };
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Arrange Icons", "By Name"}, why)) << why;
    ASSERT_TRUE(User().Send(""));
    ASSERT_EQ(rows(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta", "Echo"}));

    std::optional<TProbeEntry> alpha = person.Item(*frame, "Alpha");
    ASSERT_TRUE(alpha && person.Click(*alpha)) << person.Why();
    std::optional<TProbeEntry> delta = person.Item(*frame, "Delta");
    ASSERT_TRUE(delta && person.Click(*delta, kCtrlHeld)) << person.Why();
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Arrange Icons", "By Selection"}, why)) << why;
    ASSERT_TRUE(User().Send(""));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alpha*", "Delta*", "Bravo", "Charlie", "Echo"}));

    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"View", "Arrange Icons", "By Name"}, why)) << why;
    ASSERT_TRUE(User().Send(""));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alpha*", "Bravo", "Charlie", "Delta*", "Echo"}));
    EXPECT_TRUE(person.Shoot("foundry_sorted_by_name_selection_kept")) << person.Why();
}

// The archive already holds the file a class's first check-in would add
// (someone committed it by hand): Check In by hand is refused, and the box
// that tells so holds the archive tool's own reason beside the code, so the
// person learns why. The archive gets no commit of the run.
TEST_F(FoundryByHand, ARefusedCheckInTellsTheArchiveToolsReason)
{
    // The archive's environment, which the program inherits; the user's own
    // folders stay the program's.
    TScratchArchive archive{"zrvn-foundry-refused"};
    ASSERT_TRUE(archive.Ready()) << "git is needed (scripts/setup.sh)";
    TEnvOverride config{"XDG_CONFIG_HOME", User().At("config")};
    TEnvOverride data{"XDG_DATA_HOME", User().At("data")};
    TEnvOverride home{"HOME", User().At("home")};

    const std::string project = User().At("vcs.zpj");
    WriteText(project, EmptyProjectText(User().RepositoryFolder()) +
                           "[VCS Options]\nCheckInComment=Short comment\nShortComment=by hand\n");
    const std::string dx = User().At("widget.dx");
    WriteText(dx, kWidget);
    std::string why;
    std::optional<TProbeWindow> frame = StartWith(project, why);
    ASSERT_TRUE(frame) << why;
    ASSERT_TRUE(User().Send("[Import(\"" + dx + "\")]"));
    const std::string cid =
        Sqlite3Says(User().RepositoryFolder() + "/Zorvane.db", "SELECT cid FROM Class WHERE szName = 'Widget'");
    ASSERT_FALSE(cid.empty());
    char item[16];
    std::snprintf(item, sizeof item, "_%04x.dx", static_cast<unsigned>(std::stoul(cid)));

    // The class's archive file, committed beforehand with Git.
    const std::string repo = TScratchArchive::MakeFolder(archive.Repo("Standard Zorvane Database"));
    archive.Git({"init", "-q", "-b", "main"}, repo);
    WriteText(repo + "/" + item, "+Class:\"Widget\",Replace,Create\n+EndClass\n");
    archive.Git({"add", item}, repo);
    archive.Git({"commit", "-q", "-m", "by hand"}, repo);
    const std::string before = archive.Git({"rev-list", "--count", "HEAD"}, repo);

    std::optional<TProbeEntry> row = person.Item(*frame, "Widget");
    ASSERT_TRUE(row && person.Click(*row)) << person.Why();
    ASSERT_TRUE(ChooseMenuItem(person, *frame, {"Management", "Check In..."}, why)) << why;
    std::optional<TProbeWindow> box = BoxAfterSheet("^Check-In$", "Error #1802", why);
    ASSERT_TRUE(box) << why;
    std::optional<TProbeControl> body = person.Control(*box, 102);
    ASSERT_TRUE(body) << person.Why();
    EXPECT_NE(body->text.find("Non-zero return code from VCS"), std::string::npos) << body->text;
    EXPECT_NE(body->text.find(std::string(item) + " already exists"), std::string::npos) << body->text;
    EXPECT_TRUE(person.Shoot("foundry_by_hand_refused_check_in")) << person.Why();
    std::optional<TProbeControl> close = person.Control(*box, "OK");
    ASSERT_TRUE(close && person.Click(*close)) << person.Why();
    ASSERT_TRUE(User().Send(""));
    EXPECT_EQ(archive.Git({"rev-list", "--count", "HEAD"}, repo), before) << "the archive got no commit";
    EXPECT_EQ(archive.Git({"status", "--porcelain"}, repo), "");
}

}  // namespace

// A new user's first start on a team alias whose database has no tables
// yet asks warning 2308 before it makes them, while the program is still
// starting, with its splash up: the box is the topmost window of the
// screen, as the person's every step checks, and a click on its Yes, where
// the person sees it, makes the tables and the frame comes up.
TEST_F(FoundryByHand, AFirstStartOnANewTeamAliasAsksAboveTheSplash)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    const std::string server = ZrvnMakeTestDatabase(why);
    ASSERT_FALSE(server.empty()) << why;
    {
        TIniFile profile(User().ConfigFile().c_str());
        ASSERT_TRUE(profile.WriteString("Database Alias", "Team", server.c_str()));
        ASSERT_TRUE(profile.WriteString("Options", "ActiveAlias", "Team"));
    }
    ASSERT_TRUE(person.Start()) << person.Why();
    // Started as a person starts it: no request reaches it before its box
    // (a command handed over would end the splash).
    const pid_t started = User().Start({});
    ASSERT_NE(started, 0);
    ASSERT_TRUE(person.Watch(started)) << person.Why();
    const std::optional<TProbeWindow> box = person.Probe().WaitModalOver(0);
    ASSERT_TRUE(box) << person.Probe().Error();
    ASSERT_TRUE(person.ModalWindowWaitsOnTop()) << person.Why();
    std::optional<TProbeControl> header = person.Control(*box, 101);
    ASSERT_TRUE(header) << person.Why();
    EXPECT_EQ(header->text, "Warning #2308");
    std::optional<TProbeControl> yes = person.Control(*box, "&Yes");
    ASSERT_TRUE(yes && person.Click(*yes)) << person.Why();
    ASSERT_TRUE(person.Window(kFrame)) << person.Why();
    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM information_schema.tables WHERE table_name = 'Class'"), "1");
    ASSERT_TRUE(User().Send("[Quit]"));
    EXPECT_EQ(User().WaitForEnd(started), 0);
}

// The team's repository on a server: the user's profile makes the server
// alias the active one, and a project of that alias is open. A DX file that
// another program sends for that project is imported into the server's
// tables and listed in the project's window.
TEST_F(FoundryByHand, OnTheTeamsServerAliasASentDxFileIsImportedIntoTheServer)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string why;
    TDbAlias team;
    const std::string server = ZrvnMakeTeamRepository(team, why);
    ASSERT_FALSE(server.empty()) << why;
    {
        TIniFile profile(User().ConfigFile().c_str());
        ASSERT_TRUE(profile.WriteString("Database Alias", "Team", server.c_str()));
        ASSERT_TRUE(profile.WriteString("Options", "ActiveAlias", "Team"));
    }
    const std::string project = User().At("Gen/Widgets.zpj");
    fs::create_directories(fs::path(project).parent_path());
    WriteText(project, "[Project View]\nCompatibleDatabase=Team(" + server + ")\n[Class List]\nCount=0\n");
    const std::string dx = User().At("Gen/Widgets.dx");
    WriteText(dx, kWidget);
    std::optional<TProbeWindow> frame = StartWith(project, why);
    ASSERT_TRUE(frame) << why;

    // No question comes: the command is run before the request returns.
    ASSERT_TRUE(User().Send("[AppWizard(\"\x04" + dx + "\")]"));
    ASSERT_TRUE(User().Send(""));
    EXPECT_EQ(ZrvnServerSays(server, "SELECT count(*) FROM \"Class\" WHERE \"szName\" = 'Widget'::bytea"), "1");
    EXPECT_TRUE(person.Item(*frame, "Widget")) << person.Why();
    EXPECT_FALSE(fs::exists(dx));
    EXPECT_FALSE(fs::exists(User().RepositoryFolder() + "/Zorvane.db")) << "no file was made";
    EXPECT_TRUE(person.Shoot("foundry_by_hand_server_import_xcb")) << person.Why();
}
