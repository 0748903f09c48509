// zrvnbar as a real process: a URL of the class web reaches the stand-in
// class composer as exactly one command, refused URLs exit non-zero with a
// message and send nothing, ids of zero and below do nothing; and in the
// test's own process, objects that cannot be made show the failure, and so
// does a composer that fails while opening the class.
#include <string>
#include <vector>

#include "appframe/filetypes/regstore.h"
#include "automation/ide/barrequest.h"
#include "automation/zao_fixture.h"
#include "kernel/inifile.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "platform/channel.h"
#include "support/platform/program_run.h"
#include "ui/dialog.h"

namespace {

class ZrvnbarTest : public zaotest::ZaoTest {
protected:
    void SetUp() override
    {
        ZaoTest::SetUp();
        TUserKeyStore store;
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
    }

    TProgramResult Bar(const std::vector<std::string>& args) { return RunProgram(SystemProgram("zrvnbar"), args); }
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

TEST_F(ZrvnbarTest, EditClassOpensTheClassInTheComposer)
{
    ASSERT_TRUE(StartComposer());
    TProgramResult r = Bar({"zorvane:EditClass?cid=77"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 [Open(\"+@77\")]"}));
}

TEST_F(ZrvnbarTest, RefusedURLsExitNonZeroWithAMessageAndSendNothing)
{
    ASSERT_TRUE(StartComposer());
    const std::vector<std::vector<std::string>> refused = {
        {"zorvane:EditClass?cid=12abc"},
        {"zorvane:EditClass?cid=0x10"},
        {"zorvane:EditClass?cid=99999999999"},
        {"zorvane:EditClass?cid=1)][Quit][("},
        {"zorvane:Quit?cid=1"},
        {"zorvane:EditClass?cid=1&cid=2"},
        {"zorvane:EditClass?cid=%37%37"},
        {},
        {"zorvane:EditClass?cid=1", "zorvane:EditClass?cid=2"},
    };
    for (const std::vector<std::string>& args : refused) {
        TProgramResult r = Bar(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.errors.find("zrvnbar: "), std::string::npos) << r.errors;
    }
    for (const char* nothing : {"zorvane:EditClass?cid=0", "zorvane:QuickDoc?cid=-5"}) {
        TProgramResult r = Bar({nothing});
        EXPECT_EQ(r.exitCode, 0) << nothing << ": " << r.errors;
    }
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ZrvnbarTest, UnregisteredObjectsShowTheFailureAndSendNothing)
{
    TUserKeyStore store;
    ASSERT_TRUE(ZaoUnregisterServer(store));
    TBarRequest request;
    request.cid = 77;
    EXPECT_FALSE(BarRequest(request));
    // The failure, and then what to run (the clients' own test reads on).
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Failed to create ZAO object: ZrvnZAO.StandardToolbox\n\n", 0), 0u) << boxes[0];
    request.cid = 0;
    boxes.clear();
    EXPECT_TRUE(BarRequest(request));
    EXPECT_TRUE(boxes.empty());
}

// The composer ends while it opens the class, so the request breaks: the
// suite's error message tells the broken request first (its dialog, answered
// here), then zrvnbar's own box tells the user the class cannot be opened.
TEST_F(ZrvnbarTest, AClassTheComposerCannotOpenIsShown)
{
    TEnvOverride failOn{"ZRVN_STANDIN_FAIL_ON", "[Open(\"+@77\")]"};
    ASSERT_TRUE(StartComposer());
    int errors = 0;
    constexpr UINT kErrorMessageTemplate = 139;
    AfxSetDialogHook(kErrorMessageTemplate, [&](CDialog& dialog) {
        ++errors;
        dialog.EndDialog(IDOK);
    });
    TBarRequest request;
    request.verb = TBarVerb::EditClass;
    request.cid = 77;
    const bool made = BarRequest(request);
    AfxSetDialogHook(kErrorMessageTemplate, {});
    EXPECT_FALSE(made);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 [Open(\"+@77\")]"}));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Can not open class in Zorvane!"}));
}

TEST(ZrvnbarDesktopEntryTest, TheEntryIsValidAndHandsTheSchemeToZrvnbar)
{
    const std::string entry = ZRVN_SYSTEM_DIR "/zrvnbar.desktop";
    TProgramResult r = RunProgram(ZRVN_DESKTOP_FILE_VALIDATE, {entry});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    TIniFile ini(entry.c_str());
    char value[256] = {};
    ini.GetString("Desktop Entry", "Exec", value, sizeof value);
    EXPECT_STREQ(value, "zrvnbar %u");
    ini.GetString("Desktop Entry", "MimeType", value, sizeof value);
    EXPECT_STREQ(value, "x-scheme-handler/zorvane;");
    ini.GetString("Desktop Entry", "NoDisplay", value, sizeof value);
    EXPECT_STREQ(value, "true");
}

// The suite registers the scheme in its classes store as a URL protocol; the
// desktop export makes it a handler entry and its default, so that the
// desktop's own tools find zrvnbar for a zorvane: link and run it.
TEST_F(ZrvnbarTest, TheExportedSchemeHandsZorvaneLinksToZrvnbar)
{
    ASSERT_TRUE(StartComposer());
    const std::string dataHome = scratch.At("data");
    TEnvOverride data{"XDG_DATA_HOME"};
    TEnvOverride dataDirs{"XDG_DATA_DIRS"};
    TEnvOverride desktop{"XDG_CURRENT_DESKTOP"};
    data.Set(dataHome);
    dataDirs.Set(dataHome);
    desktop.Unset();
    TZorvaneClassesStore store(scratch.At("ZrvnClasses.ini").c_str());
    ASSERT_TRUE(store.SetValue("zorvane", "Zorvane class link"));
    ASSERT_TRUE(store.SetValue("zorvane", "", "URL Protocol"));
    const std::string command = "\"" + SystemProgram("zrvnbar") + "\" \"%1\"";
    ASSERT_TRUE(store.SetValue("zorvane\\shell\\open\\command", command.c_str()));
    ESP status;
    ASSERT_TRUE(ExportDesktopEntries(store, status, dataHome.c_str())) << status.Status();

    const std::string entry = dataHome + "/applications/" + DesktopFileName("zorvane");
    TProgramResult validated = RunProgram(ZRVN_DESKTOP_FILE_VALIDATE, {entry});
    EXPECT_EQ(validated.exitCode, 0) << validated.output << validated.errors;
    TIniFile ini(entry.c_str());
    char value[512] = {};
    ini.GetString("Desktop Entry", "MimeType", value, sizeof value);
    EXPECT_STREQ(value, "x-scheme-handler/zorvane;");

    TProgramResult query = RunProgram(ZRVN_XDG_MIME, {"query", "default", "x-scheme-handler/zorvane"});
    EXPECT_EQ(query.exitCode, 0) << query.errors;
    EXPECT_EQ(query.output, DesktopFileName("zorvane") + "\n");

    // xdg-open asks for a scheme's handler only on a graphical session; the
    // programs it runs draw offscreen all the same (QT_QPA_PLATFORM).
    TEnvOverride display{"DISPLAY", ":0"};
    TProgramResult opened = RunProgram(ZRVN_XDG_OPEN, {"zorvane:EditClass?cid=77"});
    EXPECT_EQ(opened.exitCode, 0) << opened.output << opened.errors;
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0 [Open(\"+@77\")]"}));
}

}  // namespace
