// A new user's first start of zrvnedit on a desktop of its own (Xvfb with
// openbox), watched through the program's probe: whatever a killed first
// start left (an alias without its folder or file, an empty file, a file
// without tables, a temporary of the creation), the next start shows the
// sample class Point with no message box, and the repository holds it once
// with no temporary beside it; a data folder whose repository path is far
// longer than the 260 characters of the Windows heritage holds the
// repository where the alias says, and the next start reopens the class.
//
// The tests skip, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/appframe/first_start.h"
#include "support/appframe/person.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"

namespace {

const char kStandardAlias[] = "Standard Zorvane Database";

// The folder that the standard alias of the user's profile names, read
// from the file's text as another program would, not through the kernel
// under test.
std::string AliasFolder(const std::string& profile)
{
    const std::string key = std::string(kStandardAlias) + "=";
    for (const std::string& line : TextLines(ReadText(profile)))
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(
                key.size(), line.find(',') == std::string::npos ? std::string::npos : line.find(',') - key.size());
    return "(no alias)";
}

class FirstStartByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.User().Ready());
    }

    // The standard alias as a first start writes it, active, at the folder
    // of the user's data folder.
    void DefineStandardAlias()
    {
        const std::string profile = person.User().ConfigFile();
        WriteText(profile, ReadText(profile) + "[Database Alias]\n" + kStandardAlias + "=" +
                               person.User().RepositoryFolder() + "\n[Options]\nActiveAlias=" + kStandardAlias + "\n");
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
};

// What a first start killed at some moment leaves in the data folder, the
// alias already written.
struct TLeftState {
    const char* name;
    // Makes the state in the repository's folder (made when `folder`).
    bool folder;
    std::vector<std::pair<std::string, std::string>> files;  // name and bytes
    const char* sql;                                         // run on Zorvane.db with sqlite3 after the files, when set
};

void PrintTo(const TLeftState& state, std::ostream* out)
{
    *out << state.name;
}

const TLeftState kLeftStates[] = {
    {"AliasWithoutFolder", false, {}, nullptr},
    {"AliasWithAnEmptyFolder", true, {}, nullptr},
    {"AnEmptyFile", true, {{"Zorvane.db", ""}}, nullptr},
    {"AnEmptyFileWithItsLockFile", true, {{"Zorvane.db", ""}, {"Zorvane.db.locks", ""}}, nullptr},
    {"AFileWithoutTables", true, {}, "pragma user_version = 1"},
    {"AnEmptyTemporary", true, {{"4d2a0001._$$", ""}, {"4d2a0001._$$.locks", ""}}, nullptr},
    {"ATemporaryWithItsJournal", true, {{"4d2a0002._$$", ""}, {"4d2a0002._$$-journal", std::string(512, '\0')}},
        nullptr},
};

class FirstStartLeftBehind : public FirstStartByHand, public ::testing::WithParamInterface<TLeftState> {};

TEST_P(FirstStartLeftBehind, TheNextStartMakesTheRepositoryWithTheSampleAndShowsIt)
{
    const TLeftState& state = GetParam();
    const std::string folder = person.User().RepositoryFolder();
    DefineStandardAlias();
    if (state.folder)
        std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : state.files)
        WriteText(folder + "/" + name, bytes);
    if (state.sql != nullptr) {
        Sqlite3Says(folder + "/Zorvane.db", state.sql);
        ASSERT_GT(std::filesystem::file_size(folder + "/Zorvane.db"), 0u) << state.sql;
    }

    ExpectTheSampleShown(person, false);
    ExpectOnePoint(folder);
    EXPECT_EQ(AliasFolder(person.User().ConfigFile()), folder);
    QuitProgram(person);
    // And once more: nothing more is made.
    ExpectTheSampleShown(person, true);
    ExpectOnePoint(folder);
    QuitProgram(person);
}

INSTANTIATE_TEST_SUITE_P(States, FirstStartLeftBehind, ::testing::ValuesIn(kLeftStates),
    [](const ::testing::TestParamInfo<TLeftState>& info) { return std::string(info.param.name); });

TEST_F(FirstStartByHand, ADataFolderOf300CharactersHoldsTheRepositoryWhereTheAliasSays)
{
    // 300 characters of data folder, in components of a length a file
    // system allows; the repository's path passes 320.
    std::string data = person.User().At("data");
    for (int part = 0; data.size() < 300; ++part)
        data += "/" + std::string(std::min<std::size_t>(60, 300 - data.size() - 1), static_cast<char>('a' + part));
    ASSERT_EQ(data.size(), 300u);
    std::filesystem::create_directories(data);
    TEnvOverride dataHome("XDG_DATA_HOME", data);
    const std::string folder = data + "/zorvane/db";

    ExpectTheSampleShown(person, false);
    EXPECT_EQ(AliasFolder(person.User().ConfigFile()), folder);
    ExpectOnePoint(folder);
    QuitProgram(person);

    ExpectTheSampleShown(person, true);
    EXPECT_EQ(Sqlite3Says(folder + "/Zorvane.db", "select dwFlags & 3 from Class where szName = 'Point'"), "1")
        << "the class is reopened";
    ExpectOnePoint(folder);
    QuitProgram(person);
}

}  // namespace
