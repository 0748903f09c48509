/*
 * Checks how an alias turns into text and back, where that text is stored, and which folders it
 * names. FormatProperties joins the database folder, the VCS folder and the comment with commas,
 * ParseProperties splits such text again, and Save, Load and Delete keep it in an INI file under
 * the alias name. The plain tests work on aliases in memory, while the fixture tests use files in
 * a scratch folder. The last two tests cover GetVcsDir and NamesServer, which answer from the
 * folders already set.
 */
#include "kernel/dbalias.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "kernel/inifile.h"
#include "support/platform/scratch.h"

namespace {

TDbAlias Alias(const char* name, const char* db, const char* vcs, const char* comment)
{
    TDbAlias a;
    a.strName = name;
    a.strDatabaseDir = db;
    a.strVcsDir = vcs;
    a.strComment = comment;
    return a;
}

// Reads in binary mode so that line ends are compared as stored. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class DbAliasTest : public ::testing::Test {
protected:
    // An empty path stops the test before its body runs; otherwise the file names built from it
    // would start at the root folder.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    void TearDown() override { ASSERT_TRUE(scratch.Remove()); }

    TScratchDir scratch{"zrvn_dbalias"};
    // Bound to the path inside `scratch`, so `scratch` must stay declared above it: members are
    // initialised in order of declaration.
    const std::string& dir = scratch.Path();
};

}  // namespace

TEST(DbAlias, SectionAndCopies)
{
    EXPECT_STREQ(TDbAlias::GetAliasSection(), "Database Alias");
    TDbAlias a = Alias("Main", "/srv/db", "work", "note");
    TDbAlias b(a);
    TDbAlias c;
    c = a;
    // Changing the source after both copies were made shows that neither shares its text with it.
    a.strComment = "changed";
    for (const TDbAlias* x : {&b, &c}) {
        EXPECT_STREQ(x->strName, "Main");
        EXPECT_STREQ(x->strDatabaseDir, "/srv/db");
        EXPECT_STREQ(x->strVcsDir, "work");
        EXPECT_STREQ(x->strComment, "note");
    }
}

TEST(DbAlias, FormatProperties)
{
    // Empty parts at the end are dropped with their commas, but an empty VCS folder before a
    // comment keeps its comma, so the comment stays the third part. Inside the quotes, a quote or
    // backslash gets a backslash before it, and a control character becomes \x with two hex
    // digits: a newline, value 10, is written \x0a.
    struct Case {
        const char* db;
        const char* vcs;
        const char* comment;
        const char* want;
    } cases[] = {
        {"/srv/db", "", "", "/srv/db"},
        {"/srv/db", "work", "", "/srv/db,work"},
        {"/srv/db", "", "note", "/srv/db,,\"note\""},
        {"/srv/db", "work", "say \"hi\" in C:\\dir", "/srv/db,work,\"say \\\"hi\\\" in C:\\\\dir\""},
        {"/srv/db", "work", "two\nlines\tand\x01", "/srv/db,work,\"two\\x0alines\\x09and\\x01\""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_STREQ(Alias("A", c.db, c.vcs, c.comment).FormatProperties(), c.want);
    }
}

TEST(DbAlias, ParseProperties)
{
    // Blanks around each part are trimmed, also just inside the quotes, while those within a
    // folder name stay. A comment without quotes ends at its first blank, so `bare words` gives
    // `bare`. Hex \x41 and octal \101 are both 65, the letter A. A missing end quote or a
    // one-digit \x4 gives 0 and an empty comment, yet both folders are still set.
    struct Case {
        const char* text;
        int result;
        const char* db;
        const char* vcs;
        const char* comment;
    } cases[] = {
        {"  /srv/db  ,  work dir  ,  \"  a note \"  ", 1, "/srv/db", "work dir", "a note"},
        {"/srv/db", 1, "/srv/db", "", ""},
        {"/srv/db,,\"note\"", 1, "/srv/db", "", "note"},
        {"/srv/db,work,'single \\x41\\101'", 1, "/srv/db", "work", "single AA"},
        {"/srv/db,work,bare words", 1, "/srv/db", "work", "bare"},
        {"/srv/db,work,\"unterminated", 0, "/srv/db", "work", ""},
        {"/srv/db,work,\"bad \\x4\"", 0, "/srv/db", "work", ""},
        {"", 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with old values so that a part absent from the text must be cleared, not merely
        // left alone.
        TDbAlias a = Alias("A", "old", "old", "old");
        EXPECT_EQ(a.ParseProperties(c.text), c.result);
        EXPECT_STREQ(a.strDatabaseDir, c.db);
        EXPECT_STREQ(a.strVcsDir, c.vcs);
        EXPECT_STREQ(a.strComment, c.comment);
    }

    // A comment of 255 characters is read, one of 256 is refused.
    TDbAlias a;
    std::string ok = "/db,w,\"" + std::string(255, 'c') + "\"";
    EXPECT_EQ(a.ParseProperties(ok.c_str()), 1);
    EXPECT_EQ(a.strComment.Len(), 255);
    std::string tooLong = "/db,w,\"" + std::string(256, 'c') + "\"";
    // The alias still holds the 255 characters read before, so this also shows that a refused
    // comment empties the field.
    EXPECT_EQ(a.ParseProperties(tooLong.c_str()), 0);
    EXPECT_STREQ(a.strComment, "");
    EXPECT_STREQ(a.strDatabaseDir, "/db");
    EXPECT_STREQ(a.strVcsDir, "w");
}

TEST_F(DbAliasTest, RoundTripsThroughAnIniFile)
{
    std::string file = dir + "/aliases.ini";
    TIniFile ini(file.c_str());
    TDbAlias aliases[] = {
        Alias("Main", "/srv/db", "work", "it's \"the\" main one: C:\\old\\path, moved"),
        Alias("OnlyDb", "/data/only", "", ""),
        Alias("NoVcs", "/data/novcs", "", "\\\\server\\share"),
        Alias("Quoted", "\"/odd\"", "", "ends with a backslash \\"),
    };
    for (TDbAlias& a : aliases)
        EXPECT_EQ(a.Save(&ini), 1) << a.strName;
    EXPECT_FALSE(ini.Error());

    std::string text = ReadAll(file);
    EXPECT_NE(text.find("[Database Alias]\n"), std::string::npos) << text;
    // The comment starts with two backslashes, which are stored as four. The newlines at both ends
    // of the pattern pin the whole line.
    EXPECT_NE(text.find("\nNoVcs=/data/novcs,,\"\\\\\\\\server\\\\share\"\n"), std::string::npos) << text;

    TIniFile reader(file.c_str());
    for (const TDbAlias& a : aliases) {
        SCOPED_TRACE(static_cast<const char*>(a.strName));
        TDbAlias back;
        // Load looks the alias up by its name, so the name has to be set first.
        back.strName = a.strName;
        EXPECT_EQ(back.Load(&reader), 1);
        EXPECT_STREQ(back.strDatabaseDir, a.strDatabaseDir);
        EXPECT_STREQ(back.strVcsDir, a.strVcsDir);
        EXPECT_STREQ(back.strComment, a.strComment);
    }

    // Deleting removes the key; a missing alias loads as empty.
    EXPECT_EQ(aliases[0].Delete(&ini), 1);
    TDbAlias gone;
    gone.strName = "Main";
    // Load has to overwrite this even though the key is gone. The reader was opened before the
    // deletion and must still see it.
    gone.strDatabaseDir = "stale";
    EXPECT_EQ(gone.Load(&reader), 1);
    EXPECT_STREQ(gone.strDatabaseDir, "");
    EXPECT_EQ(ReadAll(file).find("Main="), std::string::npos);
}

TEST_F(DbAliasTest, FailedSaveIsReported)
{
    // The folder `missing` does not exist, and Save does not make it; adding through TDbAliasList
    // does.
    std::string file = dir + "/missing/aliases.ini";
    TIniFile ini(file.c_str());
    EXPECT_EQ(Alias("A", "/db", "", "").Save(&ini), 0);
    EXPECT_EQ(ini.Status(), ESP_WRITE_ERROR);
}

TEST(DbAlias, GetVcsDir)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // A relative VCS folder is joined to the database folder and an absolute one stands alone.
    // Dots are resolved, so `/db/x` with `../shared` gives `/db/shared`. A relative database
    // folder starts from the working directory, but two empty folders give an empty result, not
    // that directory.
    struct Case {
        const char* db;
        const char* vcs;
        std::string want;
    } cases[] = {
        {"/db", "work", "/db/work"},
        {"/db/", "work/sub", "/db/work/sub"},
        {"/db", "", "/db"},
        {"/db", "/elsewhere/vcs", "/elsewhere/vcs"},
        {"/db/x", "../shared", "/db/shared"},
        {"rel", "work", std::string(cwd) + "/rel/work"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.db) + " + " + c.vcs);
        EXPECT_EQ(std::string(Alias("A", c.db, c.vcs, "").GetVcsDir()), c.want);
    }
}

// A database folder names a server when it is a libpq connection string: a
// URI of its schemes or key=value settings; any path is a folder.
TEST(DbAliasServer, AServerIsNamedByAConnectionString)
{
    // Blanks before the key and around the equals sign are accepted. A slash or a blank within the
    // part before the sign makes it a path, so a folder with such a name can still be given as
    // `./service=x`.
    const struct {
        const char* dir;
        bool server;
    } rows[] = {
        {"service=zorvane-team", true},
        {"  host=db.example dbname=zorvane", true},
        {"host = db.example", true},
        {"postgresql://db.example/zorvane", true},
        {"postgres://db.example", true},
        {"/home/team/db", false},
        {"db", false},
        {"./service=x", false},
        {"my folder=x", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dir);
        TDbAlias alias;
        alias.strDatabaseDir = row.dir;
        EXPECT_EQ(alias.NamesServer(), row.server);
    }
    // A server's shared folder is the one given by its full path; a relative
    // one has no folder to lie in.
    TDbAlias team;
    team.strDatabaseDir = "service=zorvane-team";
    team.strVcsDir = "/srv/zorvane/shared";
    EXPECT_STREQ(team.GetVcsDir(), "/srv/zorvane/shared");
    team.strVcsDir = "shared";
    EXPECT_STREQ(team.GetVcsDir(), "");
}
