// The program zrvnafg as a real process: while its wizard is open, another
// program finds it by its application id 2 and as any program of the suite.
// Used by hand on a desktop of its own (Xvfb with openbox): the person types
// two file names and a deep output folder, and chooses a template for each
// file, seeing which file each choice is for; Finish writes the files and
// opens them in the class composer, which the wizard starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/uiids.h"
#include "support/appframe/person.h"
#include "support/appframe/program_found.h"
#include "support/codegen/cpp_compile.h"
#include "support/platform/file_text.h"

namespace {

TEST(AFGProgram, OthersFindTheWizardByItsIdAndAsAnyProgram)
{
    programfound::ExpectFoundByItsIdAndAsAnyProgram("zrvnafg", ZRVNAPP_AFG);
}

class AFGByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
        std::optional<TProbeWindow> found = person.Window("^Auxiliary File Generator$");
        ASSERT_TRUE(found) << person.Why();
        wizard = *found;
    }

    void Click(int id)
    {
        std::optional<TProbeControl> control = person.Control(wizard, id);
        ASSERT_TRUE(control && person.Click(*control)) << id << ": " << person.Why();
    }
    // Clicks the row `text` of the list that the combo box `id` drops when
    // its arrow is clicked.
    void Choose(int id, const std::string& text)
    {
        std::optional<TProbeControl> combo = person.Control(wizard, id);
        ASSERT_TRUE(combo) << person.Why();
        const TProbeRect arrow{combo->rect.x + combo->rect.width - 8, combo->rect.y, 6, combo->rect.height};
        ASSERT_TRUE(person.Click(arrow)) << person.Why();
        const std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        ASSERT_TRUE(windows) << person.Probe().Error();
        for (const TProbeWindow& window : *windows) {
            if (!window.popup)
                continue;
            for (const TProbeEntry& row : person.Entries(window, "view"))
                if (row.text == text) {
                    ASSERT_TRUE(person.Click(row)) << person.Why();
                    return;
                }
        }
        FAIL() << "no dropped list shows \"" << text << "\"";
    }
    // The lines the label `id` shows.
    std::vector<std::string> Shown(int id)
    {
        std::vector<std::string> lines;
        for (const TProbeEntry& entry : person.Entries(wizard, "drawn"))
            if (entry.ownerId == id)
                lines.push_back(entry.text);
        return lines;
    }
    // What the page shows of the file whose template is being chosen, and
    // the control's whole text.
    std::string ShownFile()
    {
        const std::vector<std::string> lines = Shown(120);
        return lines.size() == 1 ? lines[0] : "<not one line>";
    }
    std::string FileText()
    {
        std::optional<TProbeControl> control = person.Control(wizard, 120);
        return control ? control->text : "<none>";
    }

    void TearDown() override
    {
        // The class composer that Finish started ends with the test.
        if (composerStarted) {
            std::string why;
            EXPECT_TRUE(EndProgramAt(ComposerSocket(), why)) << why;
        }
    }

    std::string ComposerSocket()
    {
        const std::string own = person.User().Socket();
        return platform::ChannelSocketPath(own.substr(0, own.rfind('/')), ZRVNAPP_COMPOSER);
    }

    TProgramPerson person{"zrvnafg", ZRVNAPP_AFG};
    TProbeWindow wizard;
    bool composerStarted = false;
};

// A path too long for the page gives up its middle, never the file's name:
// the person can tell the two files apart while choosing their templates.
TEST_F(AFGByHand, TheTemplatePageShowsTheNameOfEachFileOfADeepFolder)
{
    const std::string folder =
        person.User().At("home") + "/projects/a-rather-long-folder-name-for-the-sources/and-one-level-more/src";
    ASSERT_NO_FATAL_FAILURE(Click(100));
    ASSERT_TRUE(person.Type("gadget.h gadget.cpp")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Click(101));
    ASSERT_TRUE(person.Press("ctrl+a") && person.Type(folder)) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));

    const char kCut[] = "\u2026";
    EXPECT_EQ(FileText(), folder + "/gadget.h");
    EXPECT_TRUE(ShownFile().ends_with(std::string(kCut) + "/gadget.h")) << ShownFile();
    EXPECT_TRUE(ShownFile().starts_with("/")) << ShownFile();
    ASSERT_NO_FATAL_FAILURE(Click(122));  // show all templates
    ASSERT_NO_FATAL_FAILURE(Choose(121, "About Doc (Standard Notice)"));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));

    EXPECT_EQ(FileText(), folder + "/gadget.cpp");
    EXPECT_TRUE(ShownFile().ends_with(std::string(kCut) + "/gadget.cpp")) << ShownFile();
    ASSERT_NO_FATAL_FAILURE(Choose(121, "Standard Legal"));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));

    std::optional<TProbeControl> summary = person.Control(wizard, 130);
    ASSERT_TRUE(summary) << person.Why();
    EXPECT_EQ(summary->text,
        folder + "/gadget.h\n  (About Doc (Standard Notice))\n\n" + folder + "/gadget.cpp\n  (Standard Legal)\n");
    const std::vector<std::string> lines = Shown(130);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_TRUE(lines[0].ends_with(std::string(kCut) + "/gadget.h")) << lines[0];
    EXPECT_EQ(lines[1], "  (About Doc (Standard Notice))");
    EXPECT_TRUE(lines[2].ends_with(std::string(kCut) + "/gadget.cpp")) << lines[2];
    EXPECT_EQ(lines[3], "  (Standard Legal)");
}

// Finish with the wizard's settings as they come: the files are written
// into the start folder and opened for editing. The wizard hosts no editor,
// so the class composer is started and shows each file in a window of its
// own.
TEST_F(AFGByHand, FinishWritesTheFilesAndOpensThemInTheClassComposer)
{
    ASSERT_NO_FATAL_FAILURE(Click(100));
    ASSERT_TRUE(person.Type("gadget.h gadget.cpp")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    ASSERT_NO_FATAL_FAILURE(Click(122));
    ASSERT_NO_FATAL_FAILURE(Choose(121, "Standard Legal"));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    ASSERT_NO_FATAL_FAILURE(Choose(121, "Standard Legal"));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    composerStarted = true;
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZFINISH));

    const std::string header = person.User().At("home/gadget.h");
    const std::string source = person.User().At("home/gadget.cpp");
    // The legal text says what made the file: no class stands behind it.
    for (const std::string& file : {header, source}) {
        EXPECT_TRUE(ReadText(file).starts_with("// This file is generated")) << file;
        EXPECT_NE(ReadText(file).find("or by the file generator from its templates."), std::string::npos)
            << ReadText(file);
    }
    std::string why;
    const pid_t composer = ProgramAt(ComposerSocket(), why);
    ASSERT_NE(composer, 0) << why;
    ASSERT_TRUE(person.Watch(composer)) << person.Why();
    std::optional<TProbeWindow> frame = person.Window("^Zorvane Class Composer$");
    ASSERT_TRUE(frame) << person.Why();
    std::optional<std::vector<std::string>> titles = person.ChildTitles(*frame);
    ASSERT_TRUE(titles) << person.Why();
    for (const std::string& file : {header, source})
        EXPECT_NE(std::find(titles->begin(), titles->end(), file), titles->end()) << file;
}

// A header and a source of one name, typed as "util.h .cpp": each file is
// offered the C++ template made for its kind and only that, Finish writes
// them, and they compile as they are. All templates, once shown, are listed
// by name, and the list takes no typed text: a letter picks the template
// that begins with it.
TEST_F(AFGByHand, AHeaderAndASourceMadeFromTheirCppTemplatesCompile)
{
    // The templates the page lists for the current file.
    const auto offered = [&] {
        std::vector<std::string> names;
        for (const TProbeEntry& entry : person.Entries(wizard, "combo"))
            if (entry.ownerId == 121)
                names.push_back(entry.text);
        return names;
    };
    const auto chosen = [&] {
        std::optional<TProbeControl> combo = person.Control(wizard, 121);
        return combo ? combo->text : person.Why();
    };
    const auto next = [&] {
        std::optional<TProbeControl> button = person.Control(wizard, ID_WIZNEXT);
        return button && button->enabled;
    };
    ASSERT_NO_FATAL_FAILURE(Click(100));
    ASSERT_TRUE(person.Type("util.h .cpp")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));

    EXPECT_TRUE(FileText().ends_with("/util.h")) << FileText();
    EXPECT_EQ(offered(), std::vector<std::string>{"C++ Header File"});
    EXPECT_EQ(chosen(), "C++ Header File");
    EXPECT_TRUE(next());
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    EXPECT_TRUE(FileText().ends_with("/util.cpp")) << FileText();
    EXPECT_EQ(offered(), std::vector<std::string>{"C++ Source File"});
    EXPECT_EQ(chosen(), "C++ Source File");

    ASSERT_NO_FATAL_FAILURE(Click(122));
    const std::vector<std::string> all = offered();
    EXPECT_GT(all.size(), 10U);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    })) << ::testing::PrintToString(all);
    EXPECT_EQ(chosen(), "C++ Source File");
    ASSERT_TRUE(person.Press("alt+t") && person.Type("Z")) << person.Why();
    EXPECT_EQ(chosen(), "Zorvane Help Project (Testing)");
    ASSERT_NO_FATAL_FAILURE(Choose(121, "C++ Source File"));
    ASSERT_NO_FATAL_FAILURE(Click(122));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));

    std::optional<TProbeControl> summary = person.Control(wizard, 130);
    ASSERT_TRUE(summary) << person.Why();
    EXPECT_NE(summary->text.find("util.h\n  (C++ Header File)"), std::string::npos) << summary->text;
    EXPECT_NE(summary->text.find("util.cpp\n  (C++ Source File)"), std::string::npos) << summary->text;
    composerStarted = true;
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZFINISH));

    const std::string header = person.User().At("home/util.h");
    const std::string source = person.User().At("home/util.cpp");
    EXPECT_NE(ReadText(header).find("#ifndef UTIL_INCLUDED"), std::string::npos) << ReadText(header);
    EXPECT_NE(ReadText(source).find("#include \"util.h\""), std::string::npos) << ReadText(source);
    for (const std::string& file : {header, source})
        EXPECT_EQ(
            CheckCppSyntax(file, {"-std=c++17", "-Wall", "-Wextra", "-Werror", "-I" + person.User().At("home")}), "")
            << ReadText(file);
    // The composer that Finish started to edit them is there to be ended.
    std::string why;
    EXPECT_NE(ProgramAt(ComposerSocket(), why), 0) << why;
}

// A folder where a file is to be made: Finish refuses it at once, naming
// it, and asks nothing about overwriting a file; the folder and what it
// holds stay, and the wizard stays on its last page.
TEST_F(AFGByHand, AFolderOfTheFilesNameIsRefusedWithoutAQuestion)
{
    const std::string folder = person.User().At("home/notes.h");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
    WriteText(folder + "/kept.txt", "kept\n");
    ASSERT_NO_FATAL_FAILURE(Click(100));
    ASSERT_TRUE(person.Type("notes.h")) << person.Why();
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    ASSERT_EQ(FileText(), folder);
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZNEXT));
    ASSERT_NO_FATAL_FAILURE(Click(ID_WIZFINISH));

    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(wizard.xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box->xid);
    ASSERT_TRUE(controls) << person.Probe().Error();
    std::string texts;
    for (const TProbeControl& control : *controls)
        texts += control.text + "\n";
    EXPECT_EQ(texts.find("overwrite"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Error #23"), std::string::npos) << texts;
    EXPECT_NE(texts.find(folder + " is a folder"), std::string::npos) << texts;
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();

    // Still the last page, with Finish to try again.
    ASSERT_TRUE(person.Control(wizard, 130)) << person.Why();
    EXPECT_EQ(ReadText(folder + "/kept.txt"), "kept\n");
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_directory(folder, error)) << folder;
    EXPECT_EQ(std::distance(
                  std::filesystem::directory_iterator(person.User().At("home")), std::filesystem::directory_iterator()),
        1)
        << "no temporary file was left beside the folder";
}

}  // namespace
