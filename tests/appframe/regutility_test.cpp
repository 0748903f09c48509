// File-type registration over a fixture registration file: the keys written
// into the classes store, the question about an extension another program
// owns, the missing-program and failed-write cases, and the desktop files
// that the store is exported to (checked by desktop-file-validate and
// xdg-mime).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "appframe/filetypes/regutility.h"
#include "appframe/filetypes/userregistration.h"
#include "kernel/childproc.h"
#include "kernel/keystore.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "kernel/zaoregistry.h"
#include "support/appframe/desktop_files.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"

namespace {

const char* const kRules = R"([App Names]
Editor=$(SystemDir)/zrvnedit
Twice=$(SystemDir)/a:$(SystemDir)/b
Foundry=$(SystemDir)/zrvnfoundry

[File Types]
Zorvane.Project=Zorvane Project
Zorvane.Dx=Zorvane DX File
Broken.Type=Broken

[Zorvane.Project]
open=Editor,"%1"
edit=Editor, -e "%1" , [open("%1")] , [edit]
print=Foundry,/p "%1",dde,ifexec,extra
+Info,Version=4
-=Stale
-Old=*
_DefaultIcon=Editor,3

[Zorvane.Dx]
open=Foundry
_DefaultIcon=Twice,1

[Broken.Type]
open=Missing,"%1"

[File Extensions]
.zpj=Zorvane.Project
.dx=Zorvane.Dx
.brk=Broken.Type

[.zpj]
+ShellNew,NullFile=yes
ignored=xyz
)";

class RegUtilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        WriteText(sys.At("ZrvnReg.Ini"), kRules);
        TPathname dir;
        ASSERT_TRUE(sys.System().GetSystemDir(dir));
        systemDir = dir.Path();
        while (systemDir.size() > 1 && systemDir.back() == '/')
            systemDir.pop_back();
        boxes.clear();
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.emplace_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript({});
        AfxSetDialogHook(310, {});
        CheckCtrlHold(Prompt);
        CheckShiftHold(Prompt);
    }

    TZorvaneRegUtility Utility(const char* store = nullptr)
    {
        return TZorvaneRegUtility(
            &System(), RulesPath().c_str(), store != nullptr ? store : StorePath().c_str(), DataHome().c_str());
    }
    std::string Value(const char* key, const char* name = nullptr)
    {
        std::string value;
        TZorvaneClassesStore store(StorePath().c_str());
        return store.GetValue(key, value, name) ? value : std::string("<none>");
    }
    void Preset(const char* key, const char* value, const char* name = nullptr)
    {
        TZorvaneClassesStore store(StorePath().c_str());
        ASSERT_TRUE(store.SetValue(key, value, name));
    }
    // Answers dialog 310 with the radio button `radio`, counting the calls.
    void AnswerTakeOver(int radio)
    {
        AfxSetDialogHook(310, [this, radio](CDialog& d) {
            ++asked;
            askedText = d.GetDlgItemText(100);
            askedCurrent = d.GetDlgItemText(102);
            askedRecommended = d.GetDlgItemText(103);
            Click(d, radio);
            Click(d, IDOK);
        });
    }

    TSystem& System() { return sys.System(); }
    std::string RulesPath() const { return sys.At("ZrvnReg.Ini"); }
    std::string StorePath() const { return sys.At("classes.ini"); }
    std::string DataHome() const { return sys.At("data"); }

    TSystemFixture sys{"zrvn-regutility"};
    TUiAssetsModule assets;
    std::string systemDir;
    std::vector<std::string> boxes;
    int asked = 0;
    std::string askedText, askedCurrent, askedRecommended;
};

TEST_F(RegUtilityTest, TypesWriteTheirVerbsIconsAndSubkeys)
{
    Preset("Zorvane.Project\\Stale", "old");
    Preset("Zorvane.Project\\Old\\Deep", "old");
    Preset("Zorvane.Project\\Kept", "yes");
    TZorvaneRegUtility utility = Utility();
    ASSERT_TRUE(utility.Register());

    EXPECT_EQ(Value("Zorvane.Project"), "Zorvane Project");
    EXPECT_EQ(Value("Zorvane.Project\\shell\\open\\command"), systemDir + "/zrvnedit \"%1\"");
    // Four parts: command with arguments, ddeexec and ifexec.
    EXPECT_EQ(Value("Zorvane.Project\\shell\\edit\\command"), systemDir + "/zrvnedit -e \"%1\"");
    EXPECT_EQ(Value("Zorvane.Project\\shell\\edit\\ddeexec"), "[open(\"%1\")]");
    EXPECT_EQ(Value("Zorvane.Project\\shell\\edit\\ifexec"), "[edit]");
    // Five parts are ignored.
    EXPECT_EQ(Value("Zorvane.Project\\shell\\print\\command"), "<none>");
    // One part: just the command, no ddeexec.
    EXPECT_EQ(Value("Zorvane.Dx\\shell\\open\\command"), systemDir + "/zrvnfoundry");
    EXPECT_EQ(Value("Zorvane.Dx\\shell\\open\\ddeexec"), "<none>");
    EXPECT_EQ(Value("Zorvane.Project\\Info", "Version"), "4");
    EXPECT_EQ(Value("Zorvane.Project\\DefaultIcon"), systemDir + "/zrvnedit,3");
    // "$(SystemDir)" twice in one path is replaced twice.
    EXPECT_EQ(Value("Zorvane.Dx\\DefaultIcon"), systemDir + "/a:" + systemDir + "/b,1");
    // "-" deletes the items below the key, "*" the key itself with its subkeys.
    EXPECT_EQ(Value("Zorvane.Project\\Stale"), "<none>");
    EXPECT_EQ(Value("Zorvane.Project\\Old\\Deep"), "<none>");
    EXPECT_EQ(Value("Zorvane.Project\\Kept"), "yes");

    EXPECT_EQ(Value(".zpj"), "Zorvane.Project");
    EXPECT_EQ(Value(".zpj\\Zorvane"), kZorvaneRegVersion);
    EXPECT_EQ(Value(".zpj\\Zorvane", "Owner"), "Zorvane");
    EXPECT_EQ(Value(".zpj\\ShellNew", "NullFile"), "yes");
    EXPECT_EQ(Value(".zpj\\ignored"), "<none>");
}

TEST_F(RegUtilityTest, ATypeWithAMissingProgramIsReportedAndWritesNothing)
{
    TZorvaneRegUtility utility = Utility();
    ASSERT_TRUE(utility.Register());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Registration Error:  Application name \"Missing\" not found.");
    EXPECT_EQ(Value("Broken.Type"), "<none>");
    EXPECT_EQ(Value("Broken.Type\\shell\\open\\command"), "<none>");
    EXPECT_EQ(Value(".brk"), "<none>");
}

TEST_F(RegUtilityTest, AForeignExtensionAsksAndNeverAgainStaysSilentUntilCtrlShift)
{
    Preset(".dx", "Other.Dx");
    Preset("Other.Dx", "Other DX");
    AnswerTakeOver(112);
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(asked, 1);
    EXPECT_NE(askedText.find("extension \".dx\" is registered"), std::string::npos) << askedText;
    EXPECT_EQ(askedCurrent, "Other DX");
    EXPECT_EQ(askedRecommended, "Zorvane DX File");
    EXPECT_EQ(Value(".dx"), "Other.Dx");
    EXPECT_EQ(Value(".dx\\Zorvane"), kZorvaneRegVersion);
    EXPECT_EQ(Value(".dx\\Zorvane", "Owner"), "Unknown");

    // The next start does not ask.
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(asked, 1);

    // Ctrl and Shift held: asked again, and this time re-registered.
    CheckCtrlHold(Yes);
    CheckShiftHold(Yes);
    AnswerTakeOver(110);
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Value(".dx"), "Zorvane.Dx");
    EXPECT_EQ(Value(".dx\\Zorvane", "Owner"), "Zorvane");
}

TEST_F(RegUtilityTest, NotThisTimeWritesNothingAndAsksAgain)
{
    Preset(".dx", "Other.Dx");
    AnswerTakeOver(111);
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(Value(".dx\\Zorvane"), "<none>");
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(askedCurrent, "Other.Dx");  // no description: the type's name
}

TEST_F(RegUtilityTest, OurOwnTypeIsRefreshedSilently)
{
    Preset(".zpj", "Zorvane.Project");
    Preset(".zpj\\Zorvane", "Unknown", "Owner");
    AnswerTakeOver(112);
    ASSERT_TRUE(Utility().Register());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Value(".zpj\\Zorvane", "Owner"), "Zorvane");
}

TEST_F(RegUtilityTest, AFailedWriteIsReportedNotCountedAsDone)
{
    std::filesystem::create_directories(sys.At("notafile"));
    TZorvaneRegUtility utility = Utility(sys.At("notafile").c_str());
    sys.Dialog().Clear();
    EXPECT_FALSE(utility.Register());
    ASSERT_GE(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Messages()[0].kind, TScriptedDialog::Error);
}

TEST_F(RegUtilityTest, TheDesktopExportValidatesAndIsTheDefaultApplication)
{
    ASSERT_TRUE(Utility().Register());
    std::string desktop = DataHome() + "/applications/" + DesktopFileName("Zorvane.Project");
    std::string text = ReadText(desktop);
    EXPECT_NE(text.find("Exec=" + systemDir + "/zrvnedit %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MimeType=application/x-zorvane-zorvane.project;"), std::string::npos) << text;
    for (const char* type : {"Zorvane.Project", "Zorvane.Dx"}) {
        TProgramResult r =
            RunProgram("/usr/bin/desktop-file-validate", {DataHome() + "/applications/" + DesktopFileName(type)});
        EXPECT_EQ(r.exitCode, 0) << type << ": " << r.output << r.errors;
        EXPECT_EQ(r.output, "") << type;
    }
    std::string mime = ReadText(DataHome() + "/mime/packages/zorvane.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.zpj\"/>"), std::string::npos) << mime;
    EXPECT_EQ(mime.find("*.brk"), std::string::npos) << mime;

    TEnvOverride data("XDG_DATA_HOME", DataHome());
    TEnvOverride desktopEnv("XDG_CURRENT_DESKTOP", nullptr);
    TProgramResult r = RunProgram("/usr/bin/xdg-mime", {"query", "default", "application/x-zorvane-zorvane.project"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, DesktopFileName("Zorvane.Project") + "\n");

    // The MIME database was rebuilt: a project file is known by its type.
    WriteText(sys.At("x.zpj"), "[Project]\n");
    r = RunProgram("/usr/bin/xdg-mime", {"query", "filetype", sys.At("x.zpj")});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.output, "application/x-zorvane-zorvane.project\n");
}

// What a second start finds of each exported file: its inode and its time
// of last change, which a replacement would both change.
struct TFileMark {
    ino_t inode = 0;
    std::filesystem::file_time_type written;
    bool operator==(const TFileMark&) const = default;
};

TFileMark MarkOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_ino, std::filesystem::last_write_time(path)};
}

TEST_F(RegUtilityTest, AStartWithNothingNewRewritesNoDesktopFile)
{
    ASSERT_TRUE(Utility().Register());
    std::vector<std::string> files = {DataHome() + "/applications/" + DesktopFileName("Zorvane.Project"),
        DataHome() + "/applications/" + DesktopFileName("Zorvane.Dx"), DataHome() + "/mime/packages/zorvane.xml",
        DataHome() + "/applications/mimeapps.list", StorePath()};
    // Back-dated, so that a rewrite shows even within one clock tick.
    auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<TFileMark> before;
    for (const std::string& file : files) {
        std::filesystem::last_write_time(file, past);
        before.push_back(MarkOf(file));
    }

    ASSERT_TRUE(Utility().Register());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(MarkOf(files[i]) == before[i]) << files[i];

    // A changed rule reaches its desktop file, and only that one.
    std::string rules = ReadText(RulesPath());
    std::string old = "Zorvane.Dx=Zorvane DX File";
    rules.replace(rules.find(old), old.size(), "Zorvane.Dx=Zorvane DX Text");
    WriteText(RulesPath(), rules);
    ASSERT_TRUE(Utility().Register());
    EXPECT_NE(ReadText(files[1]).find("Name=Zorvane DX Text\n"), std::string::npos) << ReadText(files[1]);
    EXPECT_FALSE(MarkOf(files[1]) == before[1]);
    EXPECT_TRUE(MarkOf(files[0]) == before[0]);
}

// A file type's name and program with line feeds, list and key marks and
// markup: each desktop file written holds one entry with exactly its keys,
// the MIME package one element per type with the name as its text, and a
// type whose program holds a line feed is refused by name, the others
// exported.
TEST_F(RegUtilityTest, HostileTypeValuesStayInTheirEntryAndAValueThatCannotBeHeldIsRefused)
{
    const std::string name = "Evil\nExec=/bin/sh -c pwn\n[Desktop Entry];a=b <x/> &amp; & \"q\"\t ";
    Preset("Zorvane.Evil", name.c_str());
    Preset("Zorvane.Evil\\shell\\open\\command", "/bin/prog \"%1\" a;b=c <x>&y Exec=z \"[Desktop Action x]\"");
    Preset("Zorvane.Evil\\shell\\Exec=1;\\command", "/bin/other %1");
    Preset(".evl", "Zorvane.Evil");
    Preset(".evl\\Zorvane", "Zorvane", "Owner");
    Preset("Zorvane.Lf", "Line feed program");
    Preset("Zorvane.Lf\\shell\\open\\command", "/bin/prog\nExec=/bin/evil %1");
    Preset(".lf", "Zorvane.Lf");
    Preset(".lf\\Zorvane", "Zorvane", "Owner");
    // A command key without a verb names no type; a type whose desktop file
    // name is too long for a file is refused after the first.
    Preset("Zorvane.Odd\\shell\\command", "/bin/odd");
    const std::string longId = "Zorvane." + std::string(300, 'x');
    Preset((longId + "\\shell\\open\\command").c_str(), "/bin/long");

    sys.Dialog().Clear();
    EXPECT_FALSE(Utility().Register());
    ASSERT_EQ(sys.Dialog().Count(), 1);
    const TScriptedDialog::Message& refused = sys.Dialog().Messages()[0];
    EXPECT_EQ(refused.kind, TScriptedDialog::Error);
    EXPECT_EQ(refused.diagnostic, "Zorvane.Lf: \"/bin/prog?Exec=/bin/evil\" %f") << refused.text;

    EXPECT_FALSE(std::filesystem::exists(DataHome() + "/applications/" + DesktopFileName("Zorvane.Lf")));
    EXPECT_FALSE(std::filesystem::exists(DataHome() + "/applications/" + DesktopFileName("Zorvane.Odd")));
    const std::string desktop = DataHome() + "/applications/" + DesktopFileName("Zorvane.Evil");
    const std::string text = ReadText(desktop);
    using Groups = TDesktopGroups;
    const Groups expected = {{"[Desktop Entry]", {"Type", "Name", "Exec", "MimeType", "NoDisplay", "Actions"}},
        {"[Desktop Action Exec-1-]", {"Name", "Exec"}}};
    EXPECT_EQ(DesktopGroups(text), expected) << text;
    EXPECT_NE(text.find("\nName=Evil\\nExec=/bin/sh -c pwn\\n[Desktop Entry];a=b <x/> &amp; & \"q\"\\t \n"),
        std::string::npos)
        << text;
    TProgramResult r = RunProgram("/usr/bin/desktop-file-validate", {desktop});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;

    // The package is well-formed XML whose comment is the name, each type
    // once, the refused one not at all.
    const std::string package = DataHome() + "/mime/packages/zorvane.xml";
    r = RunProgram("/usr/bin/xmllint", {"--noout", package});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    r = RunProgram("/usr/bin/xmllint",
        {"--xpath", "string(//*[@type='application/x-zorvane-zorvane.evil']/*[local-name()='comment'])", package});
    EXPECT_EQ(r.output, name + "\n") << r.errors;
    r = RunProgram("/usr/bin/xmllint", {"--xpath", "count(//*[local-name()='mime-type'])", package});
    EXPECT_EQ(r.output, "3\n") << r.errors;  // the project's, the DX file's and this one

    // The default applications: one line per exported type, no other key.
    const std::string list = ReadText(DataHome() + "/applications/mimeapps.list");
    EXPECT_EQ(DesktopGroups(list),
        (Groups{{"[Default Applications]", {"application/x-zorvane-zorvane.dx", "application/x-zorvane-zorvane.evil",
                                               "application/x-zorvane-zorvane.project"}}}))
        << list;
}

TEST(DesktopExec, CommandsBecomeDesktopCommands)
{
    struct TCase {
        const char* command;
        const char* exec;  // null: refused
    };
    for (TCase c : {TCase{"/bin/prog \"%1\"", "/bin/prog %f"}, TCase{"/bin/prog", "/bin/prog"},
             TCase{"\"/my dir/prog\" -x %1", "\"/my dir/prog\" -x %f"}, TCase{"/bin/prog 50%", "/bin/prog 50%%"},
             TCase{"/bin/prog a$b", "/bin/prog \"a\\$b\""},
             // An empty argument stays one; the file argument inside a word
             // is expanded there, and cannot stand inside quotes.
             TCase{"/bin/prog \"\" \"%1\"", "/bin/prog \"\" %f"}, TCase{"/bin/prog --file=%1", "/bin/prog --file=%f"},
             TCase{"/bin/prog \"--in dir=%1\"", nullptr}, TCase{"/bin/prog \"a b\" %L", "/bin/prog \"a b\" %f"}}) {
        std::string exec;
        EXPECT_EQ(DesktopExec(c.command, exec), c.exec != nullptr) << c.command;
        if (c.exec != nullptr) {
            EXPECT_EQ(exec, c.exec) << c.command;
        }
    }
}

// The user's registration of the suite (an installer's work), twice: the
// first writes the link handler's entry, which the desktop finds valid, and
// makes it the scheme's default; the second, with the entry unchanged,
// leaves the user's own choice of default since as it is. The automation
// library is registered once and kept while it exists.
TEST_F(RegUtilityTest, TheUsersRegistrationIsWrittenOnceAndLeavesTheUsersChoice)
{
    TEnvOverride data("XDG_DATA_HOME", DataHome());
    TEnvOverride dataDirs("XDG_DATA_DIRS", DataHome());
    TEnvOverride desktopEnv("XDG_CURRENT_DESKTOP", nullptr);
    ESP status;
    ASSERT_TRUE(RegisterSuiteForUser(System(), status)) << status.Status();
    const std::string entry = DataHome() + "/applications/" + kZorvaneLinkEntry;
    TProgramResult r = RunProgram("/usr/bin/desktop-file-validate", {entry});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    EXPECT_NE(ReadText(entry).find("Exec=" + systemDir + "/zrvnbar %u\n"), std::string::npos) << ReadText(entry);
    r = RunProgram("/usr/bin/xdg-mime", {"query", "default", "x-scheme-handler/zorvane"});
    EXPECT_EQ(r.output, std::string(kZorvaneLinkEntry) + "\n") << r.errors;
    TUserKeyStore store;
    EXPECT_EQ(ZaoRegisteredLibrary(store, "ZrvnZAO.AppManager"), systemDir + "/libZrvnZAO.so");

    // Another handler the user chose since.
    WriteText(DataHome() + "/applications/other.desktop",
        "[Desktop Entry]\nType=Application\nName=Other\nExec=true %u\nMimeType=x-scheme-handler/zorvane;\n");
    r = RunProgram("/usr/bin/xdg-mime", {"default", "other.desktop", "x-scheme-handler/zorvane"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_TRUE(RegisterSuiteForUser(System(), status)) << status.Status();
    r = RunProgram("/usr/bin/xdg-mime", {"query", "default", "x-scheme-handler/zorvane"});
    EXPECT_EQ(r.output, "other.desktop\n") << r.errors;
}

}  // namespace
