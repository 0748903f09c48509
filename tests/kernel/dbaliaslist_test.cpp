// The alias list of the private and the shared profile over real INI files,
// and the write probe of a profile.
#include "kernel/dbaliaslist.h"

#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kernel/dbaliasname.h"
#include "kernel/status.h"
#include "support/platform/file_size_limit.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

TDbAlias Alias(const char* name, const char* db, const char* vcs = "", const char* comment = "")
{
    TDbAlias a;
    a.strName = name;
    a.strDatabaseDir = db;
    a.strVcsDir = vcs;
    a.strComment = comment;
    return a;
}

// The value of alias key `name` in the file, or "<none>".
std::string Stored(const std::string& file, const char* name)
{
    // Opens the file anew on each call, so the answer comes from what is stored and not from what
    // a list holds in memory. The default text tells a missing key from an empty value.
    TIniFile ini(file.c_str());
    char value[256];
    ini.GetString(TDbAlias::GetAliasSection(), name, value, sizeof value, "<none>");
    return value;
}

// Comparing the whole vector checks the order of the aliases and their private or shared mark at
// once.
std::vector<std::string> DisplayNames(const TDbAliasList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.DisplayName(i).c_str());
    return names;
}

// Gives each test a private and a shared profile with two aliases each. `Main` and `main` differ
// only in letter case and lie in different files, which the tests for searching, deleting and
// renaming build on.
class DbAliasListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        WriteText(privateFile, "[Database Alias]\nMain=/p/main\nLocal=/p/local,work,\"a note\"\n");
        // The section before the aliases shows that only keys of the alias section are listed: `X`
        // must not appear.
        WriteText(sharedFile, "[Other]\nX=1\n[Database Alias]\nTeam=/s/team\nmain=/s/main\n");
    }

    // Must stay the first member, since the initialisers of both file names call it.
    TScratchDir scratch{"zrvn_dbaliaslist"};
    std::string privateFile = scratch.At("user/Zorvane.ini");
    std::string sharedFile = scratch.At("sys/zrvnsys.ini");
};

TEST_F(DbAliasListTest, PrivateAliasesComeFirstWithAStar)
{
    // One index runs over both profiles: 0 and 1 are private, 2 and 3 shared. Tests below that use
    // this fixture's files count on these positions.
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Main", "*Local", "Team", "main"}));
    EXPECT_TRUE(list.IsPrivateWritable());
    EXPECT_TRUE(list.IsSharedWritable());
    // The indexes on either side of the range, -1 and 4, must answer false to every question.
    // IsWritable equals IsValid here only because both profiles can be written.
    struct Row {
        int index;
        bool valid, shared;
    } rows[] = {
        {-1, false, false}, {0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {4, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(list.IsValid(r.index), r.valid);
        EXPECT_EQ(list.IsShared(r.index), r.shared);
        EXPECT_EQ(list.IsWritable(r.index), r.valid);
    }
    TDbAlias alias;
    ASSERT_TRUE(list.Get(1, alias));
    // The star belongs to the display name alone; the alias itself keeps its plain name.
    EXPECT_STREQ(alias.strName, "Local");
    EXPECT_STREQ(alias.strDatabaseDir, "/p/local");
    EXPECT_STREQ(alias.strVcsDir, "work");
    EXPECT_STREQ(alias.strComment, "a note");
    EXPECT_FALSE(list.Get(4, alias));
    EXPECT_STREQ(list.DisplayName(4), "");
}

TEST_F(DbAliasListTest, FindNameIgnoresCaseFindDisplayNameDoesNot)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    // The search begins at `start` and runs on through the shared aliases. From 0, `MAIN` finds
    // the private alias at 0; from 1, `main` passes it by and finds the shared one at 3. A
    // negative start counts as 0, and one past the end finds nothing.
    struct Row {
        const char* name;
        int start;
        int want;
    } byName[] = {{"MAIN", 0, 0}, {"main", 1, 3}, {"team", 0, 2}, {"main", 4, -1}, {"none", 0, -1}, {"Main", -3, 0}};
    for (const Row& r : byName) {
        SCOPED_TRACE(std::string(r.name) + " from " + std::to_string(r.start));
        EXPECT_EQ(list.FindName(r.name, r.start), r.want);
    }
    // The star is part of the text compared, so `Main` finds nothing although `*Main` does. This
    // keeps the private `*Main` and the shared `main` apart.
    struct Shown {
        const char* text;
        int want;
    } byDisplay[] = {{"*Main", 0}, {"Main", -1}, {"*main", -1}, {"main", 3}, {"Team", 2}, {"team", -1}, {"", -1}};
    for (const Shown& r : byDisplay) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(list.FindDisplayName(r.text), r.want);
    }
}

TEST_F(DbAliasListTest, AddAppendsToItsOwnListAndFile)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    // Add returns the index in the joined list. The new private alias follows the two private ones
    // at 2 and moves the shared ones to 3 and 4, so the shared alias added next lands at 5.
    EXPECT_EQ(list.Add(Alias("Mine", "/p/mine"), false), 2);
    EXPECT_EQ(list.Add(Alias("Ours", "/s/ours", "", "shared one"), true), 5);
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Main", "*Local", "*Mine", "Team", "main", "Ours"}));
    EXPECT_EQ(Stored(privateFile, "Mine"), "/p/mine");
    EXPECT_EQ(Stored(sharedFile, "Ours"), "/s/ours,,\"shared one\"");
    EXPECT_EQ(Stored(privateFile, "Ours"), "<none>");

    // A second model reads the same aliases back from the files.
    TDbAliasList again(privateFile.c_str(), sharedFile.c_str());
    EXPECT_EQ(DisplayNames(again), DisplayNames(list));
}

TEST_F(DbAliasListTest, DeleteRemovesTheKeyOfItsFileOnly)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    ASSERT_TRUE(list.Delete(0));  // private "Main"; the shared "main" stays
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Local", "Team", "main"}));
    EXPECT_EQ(Stored(privateFile, "Main"), "<none>");
    EXPECT_EQ(Stored(sharedFile, "main"), "/s/main");
    // Three aliases are left, so 3 is now just past the end; the call must fail and leave the
    // count alone.
    EXPECT_FALSE(list.Delete(3));
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(DbAliasListTest, ModifyWritesTheEditedAliasBeforeRemovingTheOldKey)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    // Renamed: the edited alias goes to the end of its profile's list.
    EXPECT_EQ(list.Modify(0, Alias("Renamed", "/p/renamed", "w")), 1);
    // Modify returns the new index. With `Main` gone, `Local` moves to 0 and the renamed alias
    // follows it at 1, still ahead of the shared ones.
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Local", "*Renamed", "Team", "main"}));
    EXPECT_EQ(Stored(privateFile, "Main"), "<none>");
    EXPECT_EQ(Stored(privateFile, "Renamed"), "/p/renamed,w");

    // Only the letter case changed: the one key is rewritten, not removed.
    EXPECT_EQ(list.Modify(2, Alias("TEAM", "/s/team2")), 3);
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Local", "*Renamed", "main", "TEAM"}));
    // Keys are found whatever their letter case, so `team` reads the key saved as `TEAM`. For the
    // same reason, removing the old key `Team` after the write would delete the alias just saved.
    EXPECT_EQ(Stored(sharedFile, "team"), "/s/team2");
    TDbAliasList again(privateFile.c_str(), sharedFile.c_str());
    // Reading the files again shows that the two changes neither lost an alias nor left one twice.
    EXPECT_EQ(again.Count(), 4);
}

TEST_F(DbAliasListTest, AFailedWriteKeepsTheOldAlias)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    // Taken before any attempt; a failed write must leave the file the same byte for byte, not
    // just keep the old key.
    std::string before = ReadText(privateFile);
    struct Case {
        const char* what;
        TDbAlias edited;
        bool fullDisk;
    } cases[] = {
        {"a name the file cannot hold", Alias("Bad=Name", "/p/x"), false},
        {"a disk that is full", Alias("Fresh", "/p/fresh"), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the status left by the case before, so that the write error checked below comes
        // from this case.
        list.ClearError();
        int got = 0;
        if (c.fullDisk) {
            // The limit object lives only in this block, so it covers the one call. Any rewritten
            // profile here is longer than the limit of 8, as the section line alone exceeds it.
            TFileSizeLimit full(8);
            got = list.Modify(0, c.edited);
        } else {
            got = list.Modify(0, c.edited);
        }
        EXPECT_EQ(got, -1);
        EXPECT_EQ(list.Status(), ESP_WRITE_ERROR);
        EXPECT_EQ(ReadText(privateFile), before);
        EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Main", "*Local", "Team", "main"}));
    }
    list.ClearError();
    {
        TFileSizeLimit full(8);
        EXPECT_EQ(list.Add(Alias("Fresh", "/p/fresh"), false), -1);
        // Deleting also has to rewrite the file, so it fails under the limit too, and the alias
        // must stay in the list.
        EXPECT_FALSE(list.Delete(1));
    }
    EXPECT_EQ(list.Status(), ESP_WRITE_ERROR);
    EXPECT_EQ(ReadText(privateFile), before);
    EXPECT_EQ(list.Count(), 4);
}

TEST(DbAliasListFollow, ShownIndexFollowsChanges)
{
    // `shown` is the index on display, `a` the changed alias's index before the change and `b` its
    // index after it, with -1 where there is none. A change counts as a removal at `a` followed by
    // an insertion at `b`. With 3 shown, moving 1 to 5 first gives 2, and the insertion behind it
    // leaves 2. With 6 shown, moving 0 to 3 gives 5 and then 6 again. If the shown alias itself
    // moves, the result is `b`; if it is deleted, -1.
    struct Row {
        const char* what;
        int shown, code, a, b, want;
    } rows[] = {
        {"added before", 3, TDbAliasList::ChangeAdded, -1, 2, 4},
        {"added at", 3, TDbAliasList::ChangeAdded, -1, 3, 4},
        {"added after", 3, TDbAliasList::ChangeAdded, -1, 5, 3},
        {"changed the shown one", 1, TDbAliasList::ChangeChanged, 1, 4, 4},
        {"changed one before it, moved past it", 3, TDbAliasList::ChangeChanged, 1, 5, 2},
        {"changed one after it, moved after it", 1, TDbAliasList::ChangeChanged, 2, 4, 1},
        {"changed a private one, shared shown", 6, TDbAliasList::ChangeChanged, 0, 3, 6},
        {"deleted the shown one", 2, TDbAliasList::ChangeDeleted, 2, -1, -1},
        {"deleted before", 2, TDbAliasList::ChangeDeleted, 0, -1, 1},
        {"deleted after", 2, TDbAliasList::ChangeDeleted, 3, -1, 2},
        {"none shown, added", -1, TDbAliasList::ChangeAdded, -1, 0, -1},
        {"none shown, deleted", -1, TDbAliasList::ChangeDeleted, 0, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TDbAliasList::FollowChange(r.shown, r.code, r.a, r.b), r.want);
    }
}

// ---------------------------------------------------------------------------
// IsIniWritable

struct FileState {
    std::string bytes;
    // Kept with its nanoseconds, so that a rewrite with the same bytes within the same second
    // would still show.
    struct timespec mtime;
};

// The number of names in `folder`.
unsigned CountIn(const std::string& folder)
{
    unsigned n = 0;
    // A folder that cannot be opened counts as holding nothing.
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    return n;
}

FileState StateOf(const std::string& path)
{
    // Zeroed because stat fills in nothing for a missing file; the times before and after then
    // compare equal.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {ReadText(path), st.st_mtim};
}

TEST(IsIniWritable, AnswersFromWriteBitsAndAProbeWithoutTouchingTheFile)
{
    TScratchDir scratch("zrvn_iniwritable");
    ASSERT_FALSE(scratch.Path().empty());
    // Both the file and its folder must allow writing: a writable file in a folder of mode 0555 is
    // refused. Any write bit of the file counts, not just the owner's, so mode 0464, where only
    // the group may write, gives true. A missing file is judged by its folder.
    struct Case {
        const char* what;
        const char* folder;
        unsigned folderMode;
        unsigned fileMode;  // 0: no file
        bool want;
    } cases[] = {
        {"file without write bits", "ro-file", 0755, 0444, false},
        {"writable file in a folder without write bits", "ro-folder", 0555, 0644, false},
        {"writable file in a writable folder", "rw", 0755, 0644, true},
        {"group-writable file only", "group", 0755, 0464, true},
        {"missing file in a writable folder", "empty", 0755, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = scratch.At(c.folder);
        std::string file = folder + "/zrvnsys.ini";
        // Made writable at first, because the file has to be created inside it; the mode under
        // test is set only afterwards.
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (c.fileMode) {
            WriteText(file, "[Database Alias]\nTeam=/s/team\n");
            ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        // Taken after the modes are set and right before the call, so that any difference found
        // later comes from the probe.
        FileState before = StateOf(file);

        EXPECT_EQ(IsIniWritable(file.c_str()), c.want);

        FileState after = StateOf(file);
        EXPECT_EQ(after.bytes, before.bytes);
        EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
        EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
        // The probe leaves nothing behind in the folder.
        ::chmod(folder.c_str(), 0755);
        // The file must exist afterwards exactly when the case created it; asking about a missing
        // profile may not create one.
        EXPECT_EQ(::access(file.c_str(), F_OK) == 0, c.fileMode != 0);
        EXPECT_EQ(CountIn(folder), c.fileMode ? 1u : 0u);
    }
    // A missing folder counts as the folder it would be made in (a new
    // user's configuration folder, made with the first alias).
    EXPECT_TRUE(IsIniWritable(scratch.At("missing/zrvnsys.ini").c_str()));
    // The counterpart of the check above: the nearest folder that exists has no write bits, so the
    // missing one could not be made in it.
    const std::string locked = scratch.At("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
    EXPECT_FALSE(IsIniWritable((locked + "/missing/zrvnsys.ini").c_str()));
    ::chmod(locked.c_str(), 0755);
    EXPECT_FALSE(IsIniWritable(""));
}

TEST(IsIniWritable, TheModelTakesItsFlagsFromIt)
{
    TScratchDir scratch("zrvn_iniwritable");
    std::string privateFile = scratch.At("Zorvane.ini");
    std::string sharedFile = scratch.At("zrvnsys.ini");
    WriteText(privateFile, "[Database Alias]\nMain=/p/main\n");
    WriteText(sharedFile, "[Database Alias]\nTeam=/s/team\n");
    // The mode is set before the list is built, so the list meets a read-only private profile from
    // the start.
    ASSERT_EQ(::chmod(privateFile.c_str(), 0444), 0);
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    EXPECT_FALSE(list.IsPrivateWritable());
    EXPECT_TRUE(list.IsSharedWritable());
    // Each index answers for its own profile: 0 is the private alias in the read-only file, 1 the
    // shared one in the writable file.
    EXPECT_FALSE(list.IsWritable(0));
    EXPECT_TRUE(list.IsWritable(1));
}

}  // namespace

namespace {

TEST(IsDbAliasName, AllowsLettersOfEitherCaseDigitsAndAFewMarks)
{
    // Only the characters are judged, so the empty name passes here and is refused by
    // DbAliasNameRefusal instead. The star is not allowed, as it marks private aliases in display
    // names. The accented letter is two bytes in UTF-8, both outside the ASCII letters.
    struct Row {
        const char* name;
        bool want;
    } rows[] = {
        {"My_DB(1)@x.y-z", true},
        {"main db", true},
        {"UPPER", true},
        {"", true},
        {"a/b", false},
        {"a\\b", false},
        {"key=value", false},
        {"[x]", false},
        {"semi;colon", false},
        {"tab\there", false},
        {"caf\xc3\xa9", false},
        {"*Main", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsDbAliasName(r.name), r.want);
    }
}

// Each name the rules refuse, with the rule it breaks; the names that pass.
TEST_F(DbAliasListTest, NamesAreRefusedWithTheRuleTheyBreak)
{
    TDbAliasList list(privateFile.c_str(), sharedFile.c_str());
    // The `replacing` indexes below rest on this order: 1 is `Local` and 2 is `Team`.
    ASSERT_EQ(DisplayNames(list), (std::vector<std::string>{"*Main", "*Local", "Team", "main"}));
    // `replacing` is the index of the alias being edited, or -1 for a new one, and that alias does
    // not count as a clash: `LOCAL` is refused as new but passes when it replaces index 1. Names
    // clash whatever their letter case, also between the two profiles. Control characters appear
    // escaped in the message, so a raw escape sequence does not reach the output.
    const struct {
        const char* name;
        bool shared;
        int replacing;
        std::string rule;  // empty: the name passes
    } cases[] = {
        {"", false, -1, "An alias name is required."},
        {"x", false, -1, ""},
        {"New (1)@x.y-z_ Capital", true, -1, ""},
        {"a/b", false, -1,
            "The alias name \"a/b\" holds \"/\": an alias name holds only letters, digits, blanks and the "
            "marks _ ( ) @ . -"},
        {"a\tb", false, -1, "The alias name \"a\\tb\" holds a control character."},
        {"a\x1b[0m", true, -1, "The alias name \"a\\x1b[0m\" holds a control character."},
        {".", false, -1, "\".\" and \"..\" are no alias names."},
        {"..", true, -1, "\".\" and \"..\" are no alias names."},
        {"TEAM", false, -1,
            "The alias name \"TEAM\" is that of the shared alias \"Team\"; a private alias may not take it."},
        {"local", true, -1,
            "The alias name \"local\" is that of the private alias \"Local\"; a shared alias may not take it."},
        {"LOCAL", false, -1, "The alias name \"LOCAL\" is taken by the private alias \"Local\"."},
        {"LOCAL", false, 1, ""},
        {"Team", true, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DbAliasNameRefusal(&list, c.name, c.shared, c.replacing), c.rule) << c.name;
    }
    // The limit itself is allowed: 61 characters are refused and 60 pass.
    EXPECT_EQ(
        DbAliasNameRefusal(&list, std::string(61, 'x').c_str(), false), "An alias name has at most 60 characters.");
    EXPECT_EQ(DbAliasNameRefusal(&list, std::string(60, 'x').c_str(), false), "");
    // Without a list only the name's own rules hold.
    EXPECT_EQ(DbAliasNameRefusal(nullptr, "Team", false), "");
}

// A new user has no configuration folder yet: the private profile counts as
// writable, and the first alias makes the folder.
TEST_F(DbAliasListTest, TheFirstAliasOfANewUserMakesTheFolder)
{
    // Two folder levels are missing, so making only the last one would not be enough.
    const std::string missing = scratch.At("new/zorvane/Zorvane.ini");
    TDbAliasList list(missing.c_str(), sharedFile.c_str());
    EXPECT_TRUE(list.IsPrivateWritable());
    // The private part is empty, so the first alias gets index 0, ahead of the two shared ones.
    EXPECT_EQ(list.Add(Alias("Mine", "/d/mine"), false), 0) << list.Status();
    EXPECT_EQ(Stored(missing, "Mine"), "/d/mine");
    EXPECT_EQ(DisplayNames(list), (std::vector<std::string>{"*Mine", "Team", "main"}));
}

}  // namespace
