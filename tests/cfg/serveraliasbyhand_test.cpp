// A team's alias written into the user's profile by hand, with a password in
// its connection string: each program that opens it refuses it, with the
// message the configuration utility gives for such an alias, before it
// connects (the server named does not exist, so a connection would fail
// with another message). The composer and the foundry open the active alias
// at start and go on without a repository once the box is answered; the
// configuration utility opens it for its table operations. By hand, on a
// desktop of the program's own.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cfg/aliasdialogs.h"
#include "cfg/dbconfigdlg.h"
#include "support/appframe/person.h"
#include "support/platform/file_text.h"
#include "support/platform/uiprobe_client.h"

namespace {

const char kPasswordAlias[] = "host=/nonexistent/zorvane dbname=zorvane password=secret";
const char kRefusal[] = "a password in an alias: libpq's password file (~/.pgpass) or service file carries it";

// The user's profile names the alias Team, with a password, as the active
// one.
void WriteTeamAlias(TProgramPerson& person)
{
    ASSERT_TRUE(person.User().Ready());
    const std::string profile = person.User().ConfigFile();
    WriteText(
        profile, ReadText(profile) + "[Database Alias]\nTeam=" + kPasswordAlias + "\n[Options]\nActiveAlias=Team\n");
}

// The box that shows the refusal over the modal window `owner` (0: over
// none), once it shows; its texts checked.
std::optional<TProbeWindow> Refusal(TProgramPerson& person, std::uint32_t owner)
{
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(owner);
    EXPECT_TRUE(box) << person.Probe().Error();
    if (!box)
        return std::nullopt;
    std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box->xid);
    EXPECT_TRUE(controls) << person.Probe().Error();
    std::string texts;
    for (const TProbeControl& control : controls.value_or(std::vector<TProbeControl>()))
        texts += control.text + "\n";
    EXPECT_NE(texts.find("Error #1028"), std::string::npos) << texts;
    EXPECT_NE(texts.find(kRefusal), std::string::npos) << texts;
    EXPECT_EQ(texts.find("secret"), std::string::npos) << "the box shows no password: " << texts;
    return box;
}

struct TStartCase {
    const char* program;
    ZRVNAPPID id;
    const char* frame;  // null: the program ends once the box is answered
};

class ServerAliasAtStart : public ::testing::TestWithParam<TStartCase> {};

TEST_P(ServerAliasAtStart, AnAliasWithAPasswordIsRefusedWithTheUtilitysMessage)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{GetParam().program, GetParam().id};
    ASSERT_NO_FATAL_FAILURE(WriteTeamAlias(person));
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> box = Refusal(person, 0);
    ASSERT_TRUE(box);
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok) << person.Why();
    if (GetParam().frame == nullptr) {
        // The foundry does not start without its repository.
        person.Click(*ok);
        EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
        return;
    }
    ASSERT_TRUE(person.Click(*ok)) << person.Why();
    // The composer goes on, without a repository.
    EXPECT_TRUE(person.Window(GetParam().frame)) << person.Why();
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, ServerAliasAtStart,
    ::testing::Values(TStartCase{"zrvnedit", ZRVNAPP_COMPOSER, "^Zorvane Class Composer$"},
        TStartCase{"zrvnfoundry", ZRVNAPP_FOUNDRY, nullptr}),
    [](const ::testing::TestParamInfo<TStartCase>& info) { return std::string(info.param.program); });

// The configuration utility: Team's table operations open the repository
// and are refused the same way.
TEST(ServerAliasInTheUtility, TheTablesOfAnAliasWithAPasswordAreRefused)
{
    if (const std::string missing = MissingDesktopProgram(); !missing.empty())
        GTEST_SKIP() << XProgramSkipReason(missing);
    TProgramPerson person{"zrvncfg", ZRVNAPP_CONFIG};
    ASSERT_NO_FATAL_FAILURE(WriteTeamAlias(person));
    ASSERT_TRUE(person.StartProgram()) << person.Why();
    std::optional<TProbeWindow> utility = person.Window("^Zorvane Database Configuration Utility$");
    ASSERT_TRUE(utility) << person.Why();
    std::optional<TProbeControl> databases = person.Control(*utility, TDbConfigDialog::IdDatabases);
    ASSERT_TRUE(databases && person.Click(*databases)) << person.Why();
    std::optional<TProbeWindow> list = person.Window("^Zorvane Databases$");
    ASSERT_TRUE(list) << person.Why();
    std::optional<std::vector<TProbeEntry>> entries =
        person.Probe().Items(list->xid, std::to_string(TDbAliasListDialog::IdAliases));
    ASSERT_TRUE(entries) << person.Probe().Error();
    auto team =
        std::find_if(entries->begin(), entries->end(), [](const TProbeEntry& entry) { return entry.text == "*Team"; });
    ASSERT_NE(team, entries->end());
    ASSERT_TRUE(person.Click(*team)) << person.Why();
    std::optional<TProbeControl> tables = person.Control(*list, TDbAliasListDialog::IdTables);
    ASSERT_TRUE(tables && person.Click(*tables)) << person.Why();
    std::optional<TProbeWindow> box = Refusal(person, list->xid);
    ASSERT_TRUE(box);
    EXPECT_TRUE(person.Shoot("server_alias_refused_in_the_utility_xcb")) << person.Why();
}

}  // namespace
