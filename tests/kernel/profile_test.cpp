// Profiles by item id, the profile map over a resource library, enumeration
// lists and sets, the option base, and the four-file fallback chain.
#include "kernel/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/kernel/esp_failure.h"
#include "support/platform/scratch.h"

namespace {

namespace fs = std::filesystem;

// Path of the shipped name library, used by the tests that need the real section and key names and
// not those of the small test map.
const std::string kOptnames = std::string(ZRVN_SYSTEM_DIR) + "/liboptnames.so";

// Returns the whole file as text, or an empty string when the file cannot be opened.
std::string ReadAll(const std::string& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an empty scratch directory, a map loaded from the test library and a profile on
// "p.ini". The profile is connected to the map in the constructor, so item ids work at once. The
// file itself does not exist until a test writes to it.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest()
        : map(500, 500, 500, ZRVN_TEST_MODULE_DIR "/libprofilemaptest.so", nullptr), profile(dir.At("p.ini").c_str())
    {
        profile.SetMap(&map);
    }

    // The order is needed: `dir` has to exist before `profile` takes a path from it, and `map` is
    // destroyed after the profile that points to it.
    TScratchDir dir{"zrvn-profile"};
    TProfileMapSubSystem map;
    TProfile profile;
};

// Item ids of the test map: section 2 is "Main", key 1 "Alpha".
constexpr int kMainAlpha = 2 * 500 + 1;

TEST_F(ProfileTest, MapLoadsWithoutFailureAndNamesItems)
{
    ASSERT_EQ(map.Error(), 0) << map.Status();
    char section[256], key[256];
    // An item id is section * 500 + key, so 13064 is section 26, key 64. `MapSection` and `MapKey`
    // each take the full id and pick out their part.
    EXPECT_EQ(map.MapSection(13064, section, sizeof section), 1);
    EXPECT_EQ(map.MapKey(13064, key, sizeof key), 1);
    EXPECT_STREQ(section, "ESP Options");
    EXPECT_STREQ(key, "SaveSettings");

    ASSERT_EQ(profile.WriteString(kMainAlpha, "value"), 1);
    // The file is read while the profile is still open, so a write has to reach the disk by the
    // time the call returns.
    EXPECT_NE(ReadAll(dir.At("p.ini")).find("[Main]\nAlpha=value"), std::string::npos);
    char buffer[64];
    // The result is the length of the text, here 5 for "value", and not a success flag.
    EXPECT_EQ(profile.GetString(kMainAlpha, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "value");
}

TEST_F(ProfileTest, NumbersByIdAndTheNameFormsStayAvailable)
{
    ASSERT_EQ(profile.WriteNumber(kMainAlpha, -42), 1);
    int value = 0;
    // The third argument is the default for a missing item, so 7 must not appear here.
    EXPECT_EQ(profile.GetNumber(kMainAlpha, value, 7), 1);
    EXPECT_EQ(value, -42);
    short small = 0;
    EXPECT_EQ(profile.GetNumber(kMainAlpha, small, 3), 1);
    EXPECT_EQ(small, -42);
    char buffer[16];
    // The number was stored as plain text under the mapped names, so reading by section and key
    // name gives the three characters "-42".
    EXPECT_EQ(profile.GetString("Main", "Alpha", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "-42");
}

TEST_F(ProfileTest, ItemWithoutSectionOrKeyNameFailsWithoutStatus)
{
    // Section 3 and key 7 have no names in the test map.
    const int ids[] = {3 * 500 + 1, 2 * 500 + 7, -1};
    for (int id : ids) {
        // The old content shows that a failed read clears the buffer. The default "def" is not
        // used either, because an id without names is not the same as a missing item.
        char buffer[16] = "stale";
        EXPECT_EQ(profile.GetString(id, buffer, sizeof buffer, "def"), 0) << id;
        EXPECT_STREQ(buffer, "") << id;
        EXPECT_EQ(profile.WriteString(id, "x"), 0) << id;
        EXPECT_EQ(profile.Status(), ESP_NO_ERROR) << id;
        // The refused write must not leave an empty file behind.
        EXPECT_FALSE(fs::exists(dir.At("p.ini"))) << id;
    }
    // The location names the profile's file even though no error was recorded.
    EXPECT_STREQ(profile.LocMsg(), dir.At("p.ini").c_str());
}

TEST_F(ProfileTest, WithoutMapEveryIdOperationAnswersZero)
{
    TProfile bare(dir.At("bare.ini").c_str());
    char buffer[16];
    int value = 5;
    EXPECT_EQ(bare.WriteString(kMainAlpha, "x"), 0);
    EXPECT_EQ(bare.GetString(kMainAlpha, buffer, sizeof buffer), 0);
    EXPECT_EQ(bare.GetENUMString(kMainAlpha, 0, value), 0);
    EXPECT_EQ(bare.MapEnum(0, 1, buffer, sizeof buffer), 0);
    // The failed enumeration read left the caller's variable alone.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(bare.GetMap(), nullptr);
    // `SetMap` returns the map that was set before: null the first time, and the fixture's map
    // when it is taken off again.
    EXPECT_EQ(bare.SetMap(&map), nullptr);
    EXPECT_EQ(bare.SetMap(nullptr), &map);
}

// One-value mappings, both ways, with the statuses and diagnostics.
TEST_F(ProfileTest, EnumerationMappingTable)
{
    // One row can test both directions. The value is mapped to a name unless it is -100, and the
    // name is mapped back unless it is null. A row such as "Maybe" tests only the second
    // direction.
    struct Case {
        int list;
        int value;         // value to name (-100: skip)
        const char* name;  // expected name, or the name to map back
        int nameToValue;   // expected value of name, -1 when it fails
        int status;        // status of the failing direction, 0 none
        const char* diag;
    } cases[] = {
        {0, 1, "Yes", 1, 0, nullptr}, {0, -100, "yes", 1, 0, nullptr},  // case is ignored
        {0, -100, "Maybe", -1, ESP_INVALID_PROFILE_VALUE, "Maybe"},
        {2, 1, "Only if needed", 1, 0, nullptr},  // '_' and ' ' both a blank
        {2, -100, "only IF needed", 1, 0, nullptr},
        {4, 3, nullptr, -1, ESP_INVALID_ENUM_VALUE, "nEnumIndex=4; nEnumValue=3"},
        {4, -1, nullptr, -1, ESP_INVALID_ENUM_VALUE, "nEnumIndex=4; nEnumValue=-1"},
        {9, 0, nullptr, -1, ESP_UNKNOWN_ENUM_INDEX, "9"},       // no such list
        {6, 0, nullptr, -1, ESP_BAD_ENUM_MAP_STRING, nullptr},  // list text that cannot be parsed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << " value " << c.value);
        char buffer[64] = "";
        if (c.value != -100) {
            int ok = profile.MapEnum(c.list, c.value, buffer, sizeof buffer);
            // A row with a name and a failing status describes a failure of the name direction, so
            // only rows without a status expect text here.
            if (c.name && c.status == 0) {
                EXPECT_EQ(ok, 1);
                EXPECT_STREQ(buffer, c.name);
            } else {
                EXPECT_EQ(ok, 0);
                EXPECT_EQ(profile.Status(), c.status);
                if (c.diag) {
                    EXPECT_STREQ(profile.DiagMsg(), c.diag);
                }
                EXPECT_STREQ(profile.LocMsg(), dir.At("p.ini").c_str());
                EXPECT_EQ(map.Error(), 0);  // taken over, the map is clear
                // The status stays until it is cleared, and a leftover would spoil the checks of
                // the next row.
                profile.ClearError();
            }
        }
        if (c.name) {
            // The value -7 occurs in no list, so finding it again after a failure proves that the
            // output was not written.
            int value = -7;
            int ok = profile.MapEnum(c.list, c.name, value);
            if (c.nameToValue >= 0) {
                EXPECT_EQ(ok, 1);
                EXPECT_EQ(value, c.nameToValue);
            } else {
                EXPECT_EQ(ok, 0);
                EXPECT_EQ(value, -7);
                EXPECT_EQ(profile.Status(), c.status);
                EXPECT_STREQ(profile.DiagMsg(), c.diag);
                profile.ClearError();
            }
        }
    }
}

TEST_F(ProfileTest, MapStatusCarriesTheLibraryAsLocation)
{
    char buffer[16];
    // The map is called directly here and not through a profile, so the error stays on the map and
    // its location is the library, not the INI file.
    EXPECT_EQ(map.MapEnum(4, 3, buffer, sizeof buffer), 0);
    EXPECT_EQ(map.Status(), ESP_INVALID_ENUM_VALUE);
    ASSERT_NE(map.LocMsg(), nullptr);
    EXPECT_NE(std::string(map.LocMsg()).find("libprofilemaptest.so"), std::string::npos);
}

TEST_F(ProfileTest, EnumStringsReadAndWrite)
{
    int value = 9;
    // A missing item returns 0 without a status and keeps the caller's value. A stored word that
    // the list does not know, tested below, also returns 0 but sets a status, so callers must
    // check both.
    EXPECT_EQ(profile.GetENUMString(kMainAlpha, 2, value), 0);  // missing item
    EXPECT_EQ(value, 9);
    EXPECT_EQ(profile.Status(), ESP_NO_ERROR);

    ASSERT_EQ(profile.WriteENUMString(kMainAlpha, 2, 1), 1);
    char text[64];
    // Reading by name shows that the file holds the word of the list and not the number 1.
    profile.GetString("Main", "Alpha", text, sizeof text);
    EXPECT_STREQ(text, "Only if needed");
    EXPECT_EQ(profile.GetENUMString(kMainAlpha, 2, value), 1);
    EXPECT_EQ(value, 1);

    // A value beyond the list writes nothing.
    EXPECT_EQ(profile.WriteENUMString(kMainAlpha, 2, 5), 0);
    EXPECT_EQ(profile.Status(), ESP_INVALID_ENUM_VALUE);
    profile.ClearError();
    // The value is checked against the list before anything is written, so the earlier text is
    // still there.
    profile.GetString("Main", "Alpha", text, sizeof text);
    EXPECT_STREQ(text, "Only if needed");

    // A stored word unknown to the list.
    profile.WriteString("Main", "Alpha", "Sometimes");
    EXPECT_EQ(profile.GetENUMString(kMainAlpha, 2, value), 0);
    EXPECT_EQ(profile.Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_STREQ(profile.DiagMsg(), "Sometimes");
    EXPECT_EQ(value, 1);
}

TEST_F(ProfileTest, SetsOfNamesAndNumbers)
{
    // `room` is the size offered to the call and `count` the number of values expected back. For
    // "A,B,C" with room for 2 the reading stops after 1 and 2 and still succeeds, and an empty
    // text succeeds with no values.
    struct Case {
        const char* text;
        int room;
        int ok;
        int count;
        int values[4];
        int status;
    } cases[] = {
        {"B,C", 4, 1, 2, {2, 3}, 0}, {"none", 4, 1, 1, {0}, 0},
        {"A, 7 ,\"C\"", 4, 1, 3, {1, 7, 3}, 0},  // numbers pass unchanged, quotes allowed
        {"A,B,C", 2, 1, 2, {1, 2}, 0},           // a full array ends the reading
        {"", 4, 1, 0, {}, 0}, {"A,Z", 4, 0, -1, {}, ESP_INVALID_PROFILE_VALUE},
        {"A:B", 4, 0, -1, {}, ESP_INVALID_PROFILE_VALUE},
        {"70000", 4, 0, -1, {}, ESP_INVALID_PROFILE_VALUE},  // beyond 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int values[4] = {-1, -1, -1, -1};
        // The count works both ways: it goes in as the capacity of the array and comes back as the
        // number of values stored.
        int count = c.room;
        EXPECT_EQ(profile.MapEnum(5, c.text, values, count), c.ok);
        EXPECT_EQ(profile.Status(), c.status);
        if (c.ok) {
            ASSERT_EQ(count, c.count);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(values[i], c.values[i]);
        } else if (c.status == ESP_INVALID_PROFILE_VALUE && std::strchr(c.text, 'Z') == nullptr) {
            EXPECT_STREQ(profile.DiagMsg(), c.text);  // the whole text
        }
        profile.ClearError();
    }
    int values[3] = {0, 2, 3};
    char buffer[64];
    EXPECT_EQ(profile.MapEnum(5, values, 3, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "None,B,C");
    // Room for 5 means four characters and the terminator, so "None,B,C" is cut after "None". The
    // cut is not reported, and the call still returns 1.
    EXPECT_EQ(profile.MapEnum(5, values, 3, buffer, 5), 1);  // cut, terminated
    EXPECT_STREQ(buffer, "None");
    int bad[2] = {1, 9};
    // One value outside the list makes the whole call fail, even though the first value has a
    // name.
    EXPECT_EQ(profile.MapEnum(5, bad, 2, buffer, sizeof buffer), 0);
    EXPECT_EQ(profile.Status(), ESP_INVALID_ENUM_VALUE);
}

// The smallest concrete option class: the three overrides do nothing, which leaves the helpers of
// the base class to be tested. Section 2 makes its key 1 the same item as `kMainAlpha`.
class TestOptions : public TAbsOptions {
public:
    TestOptions() { section = 2; }
    int Load(TProfile*) override { return 1; }
    void Reset() override {}
    int Save(TProfile*) override { return 1; }
};

TEST_F(ProfileTest, OptionBaseEnumSets)
{
    TestOptions options;
    EXPECT_EQ(options.saveSettings, 1);
    // `MakePI` combines the object's section with a key: 2 * 500 + 1 = 1001 here, and 26 * 500 + 5
    // = 13005 after the section is changed.
    EXPECT_EQ(options.MakePI(1), kMainAlpha);
    options.section = 26;
    EXPECT_EQ(options.MakePI(5), 13005);
    EXPECT_EQ(options.MakePI(TAbsOptions::SaveSettingsKey), 13064);
    options.section = 2;

    char text[64];
    // Flag i stands for list value i + 1, because value 0 is the name of the empty set. The flags
    // {0, 1, 1} therefore mean values 2 and 3, written as "B,C".
    int flags[3] = {0, 1, 1};
    ASSERT_EQ(options.SaveEnumSet(&profile, kMainAlpha, 5, flags, 3), 1);
    profile.GetString("Main", "Alpha", text, sizeof text);
    EXPECT_STREQ(text, "B,C");
    // The array starts with the opposite of the expected flags, so a load that only set flags and
    // never cleared them would fail.
    int loaded[3] = {1, 0, 0};
    ASSERT_EQ(options.LoadEnumSet(&profile, kMainAlpha, 5, loaded, 3), 1);
    EXPECT_EQ(loaded[0], 0);
    EXPECT_EQ(loaded[1], 1);
    EXPECT_EQ(loaded[2], 1);

    // An empty set is written as the word "None" and not left out, since a missing item would keep
    // whatever flags the caller had.
    int none[3] = {0, 0, 0};
    ASSERT_EQ(options.SaveEnumSet(&profile, kMainAlpha, 5, none, 3), 1);
    profile.GetString("Main", "Alpha", text, sizeof text);
    EXPECT_STREQ(text, "None");
    ASSERT_EQ(options.LoadEnumSet(&profile, kMainAlpha, 5, loaded, 3), 1);
    EXPECT_EQ(loaded[0] + loaded[1] + loaded[2], 0);

    // A missing item leaves the flags; a bad word fails and leaves them too.
    int kept[3] = {1, 0, 1};
    // Writing null removes the item, so the load that follows finds nothing to read and counts
    // that as success.
    profile.WriteString("Main", "Alpha", nullptr);
    EXPECT_EQ(options.LoadEnumSet(&profile, kMainAlpha, 5, kept, 3), 1);
    profile.WriteString("Main", "Alpha", "A,Q");
    // "A" is valid, but "Q" is not. The third flag would have been cleared if "A" had been applied
    // before the whole text was checked.
    EXPECT_EQ(options.LoadEnumSet(&profile, kMainAlpha, 5, kept, 3), 0);
    EXPECT_EQ(profile.Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[1], 0);
    EXPECT_EQ(kept[2], 1);

    TestOptions copy(options);
    EXPECT_EQ(copy.section, 2);
    EXPECT_EQ(copy.saveSettings, 1);
}

TEST_F(ProfileTest, LookupSectionByIndex)
{
    char buffer[64];
    EXPECT_EQ(profile.LookupSection(26, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "ESP Options");
    // A section without a name gives 0 and no status, so callers can go through the indexes
    // without clearing errors.
    EXPECT_EQ(profile.LookupSection(3, buffer, sizeof buffer), 0);
    EXPECT_EQ(profile.Status(), ESP_NO_ERROR);
    EXPECT_EQ(profile.LookupSection(600, buffer, sizeof buffer), 0);  // beyond the sections
}

// The shipped map: the names that other units rely on.
TEST(OptnamesLibrary, NamesTheSuiteSections)
{
    TProfileMapSubSystem map(500, 500, 500, kOptnames.c_str(), nullptr);
    ASSERT_EQ(map.Error(), 0) << EspFailure(map);
    // The directory does not exist, which does not matter: names come from the map, and no item is
    // read or written.
    TProfile profile("/nonexistent-dir/x.ini");
    profile.SetMap(&map);
    struct Case {
        int section;
        const char* name;
    } cases[] = {{3, "Options"}, {25, "Capture Options"}, {26, "ESP Options"}, {4, "C++ Options"},
        {24, "Open Filter"},  // the open-class filter; the INI merger keeps it by this name
        {11, "Add Filter"}, {12, "Deselect Filter"}, {13, "Select Filter"}, {36, "Fleet Intake Desktop Options"}};
    for (const Case& c : cases) {
        char buffer[256];
        EXPECT_EQ(profile.LookupSection(c.section, buffer, sizeof buffer), 1) << c.section;
        EXPECT_STREQ(buffer, c.name);
    }
    char buffer[256];
    EXPECT_EQ(profile.MapEnum(0, 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "No");
    EXPECT_EQ(profile.MapEnum(0, 1, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Yes");
    // Every options section's key 64 is the save-settings item.
    EXPECT_EQ(map.MapKey(13064, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "SaveSettings");
    // Every list the map holds parses.
    for (int list = 0; list <= 24; ++list) {
        // Value 0 has a name in each list from 0 to 24, so one lookup per list is enough to make
        // the map parse its text.
        EXPECT_EQ(profile.MapEnum(list, 0, buffer, sizeof buffer), 1) << list;
    }
    // Each list names exactly the values of its enumeration (a set list: the
    // empty set and one entry per flag), so the last value has a name and the
    // next one fails.
    struct ListCase {
        // `last` is the highest value of the list. When an enumeration gains or loses a value, the
        // list text and this table have to change with it.
        int list;
        int last;
    } lists[] = {
        {0, 1},
        {1, 2},
        {2, 1},
        {3, 6},
        {4, 2},
        {5, 8},
        {6, 8},
        {7, 5},
        {8, 3},
        {9, 4},
        {10, 2},
        {11, 4},
        {12, 3},
        {13, 3},
        {14, 2},
        {15, 3},
        {16, 2},
        {17, 1},
        {18, 2},
        {19, 3},
        {20, 3},
        {21, 2},
        {22, 3},
        {23, 2},
        {24, 3},
    };
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(profile.MapEnum(c.list, c.last, buffer, sizeof buffer), 1);
        // The value just past the end has to fail, which catches a list with one name too many.
        EXPECT_EQ(profile.MapEnum(c.list, c.last + 1, buffer, sizeof buffer), 0);
        EXPECT_EQ(profile.Status(), ESP_INVALID_ENUM_VALUE);
        profile.ClearError();
    }
    // The words of the actions are those of the DX format.
    EXPECT_EQ(profile.MapEnum(9, 4, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Error");
    EXPECT_EQ(profile.MapEnum(10, 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Create");
}

// project profile -> user profile -> zrvnsys.ini -> zrvndefs.ini
TEST(ProfileChain, LookupFallsBackAlongTheFourFiles)
{
    // The scratch directory is declared first, so it outlives the four profiles whose files lie in
    // it.
    TScratchDir dir{"zrvn-profile"};
    TProfileMapSubSystem map(500, 500, 500, kOptnames.c_str(), nullptr);
    ASSERT_EQ(map.Error(), 0);
    TProfile defaults(dir.At("zrvndefs.ini").c_str());
    TProfile system(dir.At("zrvnsys.ini").c_str());
    TProfile user(dir.At("user.ini").c_str());
    TProfile project(dir.At("project.zcp").c_str());
    for (TProfile* p : {&defaults, &system, &user, &project})
        p->SetMap(&map);
    // Each profile is given the next one to ask when it lacks an item. The profiles are declared
    // from the last fallback to the first, so each one is destroyed before the profile it refers
    // to.
    system.DefIniFile(&defaults);
    user.DefIniFile(&system);
    project.DefIniFile(&user);

    // Items of the export options (section 14): 7063 output file, 7064 save
    // settings, 7084 export by name, 7083 exist action, 7085 not-exist action.
    ASSERT_EQ(defaults.WriteString(7063, "defaults.dx"), 1);
    // Each item is stored down to a different depth of the chain, so the value that comes back
    // shows which file answered. Item 7083 is in all four files with four different words.
    ASSERT_EQ(defaults.WriteString(7064, "No"), 1);
    ASSERT_EQ(defaults.WriteString(7084, "No"), 1);
    ASSERT_EQ(defaults.WriteString(7083, "Ignore"), 1);
    ASSERT_EQ(defaults.WriteString(7085, "Error"), 1);
    ASSERT_EQ(system.WriteString(7064, "Yes"), 1);
    ASSERT_EQ(system.WriteString(7084, "Yes"), 1);
    ASSERT_EQ(system.WriteString(7083, "Update"), 1);
    ASSERT_EQ(user.WriteString(7084, "No"), 1);
    ASSERT_EQ(user.WriteString(7083, "Delete"), 1);
    ASSERT_EQ(project.WriteString(7083, "Replace"), 1);
    ASSERT_EQ(user.WriteString(7063, ""), 1);  // present but empty hides the defaults

    EXPECT_NE(ReadAll(dir.At("zrvndefs.ini")).find("[Export Options]"), std::string::npos);

    // `from` is the profile where the lookup starts. Starting further along the chain hides the
    // files before it, as the rows for 7083 show.
    struct Case {
        TProfile* from;
        int id;
        int expected;
    } cases[] = {
        {&project, 7083, 0},   // project's own value (Replace)
        {&project, 7084, 0},   // user (No)
        {&project, 7064, 1},   // zrvnsys.ini (Yes)
        {&project, 7085, 2},   // zrvndefs.ini (Error)
        {&user, 7083, 2},      // without the project: user (Delete)
        {&system, 7083, 1},    // Update
        {&defaults, 7083, 3},  // Ignore
    };
    for (const Case& c : cases) {
        int value = -1;
        // The list has to fit the item: 10 for 7085, 9 for 7083, and the No/Yes list 0 for the
        // others. The same number would stand for another word in a different list.
        EXPECT_EQ(c.from->GetENUMString(c.id, c.id == 7085 ? 10 : (c.id == 7083 ? 9 : 0), value), 1) << c.id;
        EXPECT_EQ(value, c.expected) << c.from->Path() << " " << c.id;
    }
    char text[64] = "x";
    // The empty text in the user profile ends the search there. The result is 0 characters, and
    // neither the defaults file nor "dflt" is used.
    EXPECT_EQ(project.GetString(7063, text, sizeof text, "dflt"), 0);
    EXPECT_STREQ(text, "");
    // This lookup starts behind the user profile, so the empty item is not seen and the 11
    // characters of "defaults.dx" come back.
    EXPECT_EQ(system.GetString(7063, text, sizeof text, "dflt"), 11);
    EXPECT_STREQ(text, "defaults.dx");
    EXPECT_EQ(project.GetString(7033, text, sizeof text, "dflt"), 4);  // nowhere: the default
    EXPECT_STREQ(text, "dflt");
    // Writes go to the file itself only.
    EXPECT_EQ(ReadAll(dir.At("project.zcp")).find("ExportByName"), std::string::npos);
}

}  // namespace
