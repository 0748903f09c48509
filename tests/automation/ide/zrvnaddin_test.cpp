// zrvnaddin as a real process: a command on a generated file reaches the
// stand-in class composer over the channel, usage errors exit non-zero and
// send nothing, the shipped tool definitions for Qt Creator and Kate read
// back with their documented keys and the commands' texts, and installing
// them never replaces a file of the same name.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/ide/addincommandline.h"
#include "automation/ide/addinhandler.h"
#include "automation/zao_fixture.h"
#include "kernel/fileident.h"
#include "kernel/inifile.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "platform/channel.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"

namespace {

class ZrvnaddinTest : public zaotest::ZaoTest {
protected:
    // The base SetUp has to run first: it creates the scratch folders and points XDG_RUNTIME_DIR
    // and XDG_CONFIG_HOME at them before the server is registered.
    void SetUp() override
    {
        ZaoTest::SetUp();
        TUserKeyStore store;
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a child process reads it. The 77 written here is the class id that the
        // expected commands carry.
        std::ofstream(scratch.At("gen.h")) << SceFormatIdentLine("Header", 77, "TPoint", 4242, 0).c_str() << "\n";
    }

    TProgramResult AddIn(const std::vector<std::string>& args) { return RunProgram(SystemProgram("zrvnaddin"), args); }
    // Starts the stand-in composer and waits until it listens.
    bool StartComposer()
    {
        if (!composer.StartInteractive(zaotest::StandInDir() + "/standin-0", {}))
            return false;
        // The bound is a hang guard only.
        return platform::ChannelWaitForListener(platform::ChannelSocketPath(platform::ChannelFolder(), 0), -1, 120000);
    }
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        for (const std::string& line : Received())
            if (line.find(" ready ") == std::string::npos)
                commands.push_back(line);
        return commands;
    }

    TProgramRun composer;
};

TEST_F(ZrvnaddinTest, CaptureOnAGeneratedFileSendsTheCommandAndExitsZero)
{
    ASSERT_TRUE(StartComposer());
    TProgramResult r = AddIn({"CaptureClass", scratch.At("gen.h"), "12"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // The whole list is compared, so a second or repeated command fails too. The row 12 given on
    // the command line does not appear in the command; only the id 77 from the file does.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 [OpenAndCapture(77)]"}));
}

struct TRefusal {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(ZrvnaddinTest, UsageErrorsExitNonZeroWithAMessageAndSendNothing)
{
    // A composer is listening although nothing should arrive; without it an empty log would prove
    // little.
    ASSERT_TRUE(StartComposer());
    const std::string gen = scratch.At("gen.h");
    const TRefusal refusals[] = {
        {{}, "usage"},
        {{"Capture", gen}, "unknown command"},
        {{"captureclass", gen}, "unknown command"},
        {{"CaptureClass", gen, "x"}, "not a number"},
        {{"CaptureClass", gen, "-3"}, "not a number"},
        {{"CaptureClass", gen, "12abc"}, "not a number"},
        {{"CaptureClass", gen, ""}, "not a number"},
        {{"CaptureClass", gen, "12", "1"}, "usage"},
        {{"CaptureClass", ""}, "empty"},
        {{"--install"}, "qtcreator or kate"},
        {{"--install", "vim"}, "qtcreator or kate"},
    };
    for (const TRefusal& refusal : refusals) {
        TProgramResult r = AddIn(refusal.args);
        EXPECT_EQ(r.exitCode, 2) << refusal.message;
        EXPECT_NE(r.errors.find(refusal.message), std::string::npos) << r.errors;
    }
    // Checked once after the loop, so a failure here does not tell which of the refusals sent
    // something.
    EXPECT_TRUE(Commands().empty());
}

// One value of an XML file, read by xmllint (which also checks that the file
// is well-formed), without the line feed xmllint ends it with.
std::string XmlValue(const std::string& file, const std::string& path)
{
    // XPath's string() gives an empty text for a node that does not exist, so a missing element
    // shows up as a failed comparison rather than as an xmllint error.
    TProgramResult r = RunProgram(ZRVN_XMLLINT_PROGRAM, {"--xpath", "string(" + path + ")", file});
    // The failure is returned as the value, so the caller's comparison fails and prints the
    // reason.
    if (r.exitCode != 0)
        return "<xmllint failed: " + r.errors + ">";
    if (!r.output.empty() && r.output.back() == '\n')
        r.output.pop_back();
    return r.output;
}

std::string IniValue(const std::string& file, const char* key)
{
    TIniFile ini(file.c_str());
    char value[512] = {};
    ini.GetString("General", key, value, sizeof value);
    return value;
}

TEST(AddInToolDefinitionsTest, QtCreatorFilesAreWellFormedWithTheCommandsTexts)
{
    // Driven by the command table, so a command added there needs a definition file for both
    // editors before these tests pass.
    for (const TAddInCommandName& entry : AddInCommands()) {
        const std::string name = entry.name;
        const std::string file = ZRVN_SYSTEM_DIR "/ExternalTools/QtCreator/Zorvane" + name + ".xml";
        SCOPED_TRACE(file);
        EXPECT_EQ(RunProgram(ZRVN_XMLLINT_PROGRAM, {"--noout", file}).exitCode, 0);
        EXPECT_EQ(XmlValue(file, "/externaltool/@id"), "Zorvane" + name);
        EXPECT_EQ(XmlValue(file, "/externaltool/displayname"), AddInCommandText(entry.command, 1));
        EXPECT_EQ(XmlValue(file, "/externaltool/description"), AddInCommandText(entry.command, 2));
        EXPECT_EQ(XmlValue(file, "/externaltool/category"), "Zorvane");
        EXPECT_EQ(XmlValue(file, "/externaltool/executable/path"), "zrvnaddin");
        EXPECT_EQ(XmlValue(file, "/externaltool/executable/arguments"),
            name + " %{CurrentDocument:FilePath} %{CurrentDocument:Row}");
    }
}

TEST(AddInToolDefinitionsTest, KateEntriesReadBackWithTheCommandsTexts)
{
    for (const TAddInCommandName& entry : AddInCommands()) {
        const std::string name = entry.name;
        const std::string file = ZRVN_SYSTEM_DIR "/ExternalTools/Kate/Zorvane" + name + ".ini";
        SCOPED_TRACE(file);
        EXPECT_EQ(IniValue(file, "name"), AddInCommandText(entry.command, 1));
        EXPECT_EQ(IniValue(file, "comment"), AddInCommandText(entry.command, 2));
        EXPECT_EQ(IniValue(file, "executable"), "zrvnaddin");
        // The quotes around the path are part of the expected value here, while the Qt Creator
        // arguments are expected without them.
        EXPECT_EQ(IniValue(file, "arguments"), name + " \"%{Document:NativeFilePath}\" %{Document:Cursor:Line}");
        EXPECT_EQ(IniValue(file, "category"), "Zorvane");
    }
}

struct TIdeCase {
    const char* option;
    const char* folder;  // below XDG_CONFIG_HOME
    const char* source;  // below the system directory
    const char* suffix;
};

TEST_F(ZrvnaddinTest, InstallCopiesTheDefinitionsAndNeverOverwrites)
{
    const TIdeCase ides[] = {
        {"qtcreator", "/QtProject/qtcreator/externaltools", "/ExternalTools/QtCreator", ".xml"},
        {"kate", "/kate/externaltools", "/ExternalTools/Kate", ".ini"},
    };
    for (const TIdeCase& ide : ides) {
        SCOPED_TRACE(ide.option);
        const std::string folder = scratch.At("config") + ide.folder;
        // Stops the test if the installer's folder differs from the one built here, since the file
        // planted below would then lie where the installer never looks. The first letter is enough
        // to tell the two options apart; a third editor would need a real mapping.
        ASSERT_EQ(AddInToolFolder(ide.option[0] == 'q' ? TAddInIde::QtCreator : TAddInIde::Kate), folder);
        std::filesystem::create_directories(folder);
        // EditClass is the definition that exists beforehand, so the loop over the freshly
        // installed names leaves it out.
        const std::string mine = folder + "/ZorvaneEditClass" + ide.suffix;
        std::ofstream(mine) << "mine\n";

        TProgramResult first = AddIn({"--install", ide.option});
        EXPECT_EQ(first.exitCode, 0) << first.errors;
        EXPECT_EQ(ReadText(mine), "mine\n");
        for (const char* name : {"ClassInfo", "QuickDoc", "CaptureClass"}) {
            const std::string shipped = ZRVN_SYSTEM_DIR + std::string(ide.source) + "/Zorvane" + name + ide.suffix;
            EXPECT_EQ(ReadText(folder + "/Zorvane" + name + ide.suffix), ReadText(shipped)) << name;
        }
        EXPECT_NE(first.output.find("kept the existing " + mine), std::string::npos) << first.output;

        // Changing a file that the first run installed shows that the second run keeps it by its
        // name, not because its content still matches the shipped one.
        std::ofstream(folder + "/ZorvaneQuickDoc" + ide.suffix) << "changed\n";
        TProgramResult second = AddIn({"--install", ide.option});
        EXPECT_EQ(second.exitCode, 0) << second.errors;
        EXPECT_EQ(second.output.find("installed"), std::string::npos) << second.output;
        EXPECT_EQ(ReadText(folder + "/ZorvaneQuickDoc" + ide.suffix), "changed\n");
    }
}

// The three command-line programs without a display (neither DISPLAY nor
// WAYLAND_DISPLAY, no platform chosen): their usage, the installation and
// every command that only asks the running suite run; a command that shows
// a window fails at once with its reason. None aborts.
TEST_F(ZrvnaddinTest, WithoutADisplayEveryCommandThatNeedsNoWindowRuns)
{
    ASSERT_TRUE(StartComposer());
    TEnvOverride display{"DISPLAY", nullptr};
    TEnvOverride wayland{"WAYLAND_DISPLAY", nullptr};
    TEnvOverride platform{"QT_QPA_PLATFORM", nullptr};
    const struct {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
        // An empty text is found in any output, so those rows check the exit code alone.
        const char* told;  // in the output or the errors
    } cases[] = {
        {"zrvnaddin", {}, 2, "usage: zrvnaddin"},
        {"zrvnaddin", {"--install", "kate"}, 0, "installed "},
        {"zrvnaddin", {"CaptureClass", scratch.At("gen.h")}, 0, ""},
        {"zrvnaddin", {"ClassInfo", scratch.At("gen.h")}, 1, "needs a display"},
        {"zrvnzao", {"StandardToolbox", "ShowClassInfo", "1"}, 2, "needs a display"},
        {"zrvnzao", {"StandardToolbox", "ShowClassInfo"}, 2, "ShowClassInfo takes 1 argument\n"},
        {"zrvnzao", {"StandardToolbox", "EditClass", "77", "0"}, 0, "1\n"},
        {"zrvnbar", {"zorvane:QuickDoc?cid=77"}, 1, "needs a display"},
        {"zrvnbar", {"zorvane:EditClass?cid=78"}, 0, ""},
    };
    for (const auto& c : cases) {
        TProgramResult r = RunProgram(SystemProgram(c.program), c.args);
        const std::string said = r.output + r.errors;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.program << " " << (c.args.empty() ? "" : c.args[0]) << ": " << said;
        EXPECT_NE(said.find(c.told), std::string::npos) << said;
    }
    // The log keeps the order of the rows: the capture from zrvnaddin, then 77 from zrvnzao, then
    // 78 from zrvnbar. Reordering the cases means reordering this list.
    EXPECT_EQ(
        Commands(), (std::vector<std::string>{"0 [OpenAndCapture(77)]", "0 [Open(\"+@77\")]", "0 [Open(\"+@78\")]"}));
}

// A refused argument is repeated escaped, never as the control characters
// it holds, and cut to a readable length with its whole length told.
TEST_F(ZrvnaddinTest, ARefusedArgumentIsEchoedEscapedAndCut)
{
    // Far longer than the 600 characters allowed below, yet under Linux's 128 KiB limit for a
    // single argument, beyond which the program could not be started at all.
    const std::string tail(70000, 'x');
    const struct {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"zrvnaddin", {"\x1b[31mEdit" + tail}},
        {"zrvnzao", {"StandardToolbox", "\x1b[31mEdit" + tail}},
        {"zrvnbar", {"zorvane:\x1b[31mEdit?cid=1" + tail}},
    };
    for (const auto& c : cases) {
        TProgramResult r = RunProgram(SystemProgram(c.program), c.args);
        EXPECT_EQ(r.exitCode, 2) << c.program;
        EXPECT_EQ(r.errors.find('\x1b'), std::string::npos) << c.program;
        EXPECT_NE(r.errors.find("\\x1b[31mEdit"), std::string::npos) << r.errors;
        // The refused argument is the last one in each row, and its full size is expected: 9 +
        // 70000 = 70009 for the first two rows, and 8 + 9 + 6 + 70000 = 70023 for the URL.
        EXPECT_NE(r.errors.find(std::to_string(c.args.back().size()) + " bytes)"), std::string::npos) << r.errors;
        EXPECT_LT(r.errors.size(), 600u) << c.program;
    }
}

}  // namespace
