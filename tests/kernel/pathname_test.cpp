// Tests of TPathname and the directory helpers.
#include "kernel/pathname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

// A fresh temporary directory that is also the current directory while the
// test runs; both are undone afterwards.
class PathnameTest : public ::testing::Test {
protected:
    // The fixture members have already tried to change the directory when this runs. A fatal
    // failure here makes gtest skip the test body, so no relative path is used from the wrong
    // folder.
    void SetUp() override { ASSERT_TRUE(cwd.Changed()); }
    std::string At(const std::string& rel) const { return scratch.At(rel); }
    void Write(const std::string& rel, const std::string& text) const
    {
        // The temporary stream is flushed and closed at the end of this statement, so later calls
        // see the complete file. The parent directory has to exist already, since opening a stream
        // creates none.
        std::ofstream(At(rel), std::ios::binary) << text;
    }
    static std::string Read(const std::string& file)
    {
        // A file that cannot be opened reads as an empty string, because the iterator then equals
        // the end iterator at once.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The order of these members matters. The directory is made before `cwd` and `root` use its
    // path, and members are destroyed in reverse, so `cwd` ends while the directory still exists.
    TScratchDir scratch{"zrvn_pathname"};
    TCwdOverride cwd{scratch.Path()};
    const fs::path root{scratch.Path()};
};

TEST(Pathname, NormalisingTurnsBackslashesAndTrimsBlanks)
{
    // The leading blank and tab and the two trailing blanks go, and both backslashes turn, which
    // leaves the ten characters that `Len` reports.
    TPathname p(" \t\\src\\x.cpp  ");
    EXPECT_STREQ(p, "/src/x.cpp");
    EXPECT_EQ(p.Len(), 10);

    // The second argument 0 switches normalising off for this object, so blanks and backslashes
    // are stored as given.
    TPathname raw(" \\src\\x.cpp ", 0);
    EXPECT_STREQ(raw.Path(), " \\src\\x.cpp ");
    EXPECT_EQ(raw.AutoNormalize(), 0);
    // The backslash still ends the directory part of a raw text.
    EXPECT_STREQ(raw.File(), "x.cpp ");

    // Doubled separators and dot components stay.
    TPathname dots("a//b/./../c");
    EXPECT_STREQ(dots, "a//b/./../c");
}

TEST(Pathname, LengthLimitKeepsOldText)
{
    TPathname p("/old");
    // The limit is inclusive: a text of exactly SCE_MAX_PATH characters is accepted, and one
    // character more is refused below.
    std::string longest(SCE_MAX_PATH, 'a');
    EXPECT_EQ(p.Path(longest.c_str()), 1);
    EXPECT_EQ(p.Len(), SCE_MAX_PATH);
    EXPECT_FALSE(p.Error());

    p.Path("/old");
    std::string tooLong(SCE_MAX_PATH + 1, 'a');
    EXPECT_EQ(p.Path(tooLong.c_str()), 0);
    EXPECT_EQ(p.Status(), ESP_PATH_TOO_LONG);
    // A refused text does not truncate or clear the object. It goes on holding the last path that
    // fitted.
    EXPECT_STREQ(p, "/old");

    // Appending past the limit fails in the same way.
    TPathname q(longest.c_str());
    // `q` is already full and does not end in a separator, so even one added character would cross
    // the limit. The length below shows that nothing was appended.
    EXPECT_EQ(q.AddPathSep(), 0);
    EXPECT_EQ(q.Status(), ESP_PATH_TOO_LONG);
    EXPECT_EQ(q.Len(), SCE_MAX_PATH);
}

TEST(Pathname, FileAndExtension)
{
    // The extension runs from the last dot of the file part and includes that dot. "name.tar.gz"
    // thus gives ".gz", "name." gives ".", and the dot in "/dir.x/name" does not count because it
    // stands in the directory.
    struct Case {
        const char* path;
        const char* file;
        const char* ext;
    } cases[] = {
        {"/dir/name.tar.gz", "name.tar.gz", ".gz"},
        {"/dir.x/name", "name", ""},
        {"C:name", "C:name", ""},  // no drive letters: ':' is an ordinary character
        {"name.", "name.", "."},
        {"/dir/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TPathname p(c.path);
        EXPECT_STREQ(p.File(), c.file) << c.path;
        EXPECT_STREQ(p.Ext(), c.ext) << c.path;
    }
}

TEST(Pathname, ReplacingFileAndExtension)
{
    TPathname p("/src/a.cpp");
    // Null removes the extension together with its dot, so `DefExt` below finds none and fills in
    // ".h". The second `DefExt` then changes nothing but still returns 1.
    EXPECT_EQ(p.Ext(nullptr), 1);
    EXPECT_STREQ(p, "/src/a");
    EXPECT_EQ(p.DefExt(".h"), 1);
    EXPECT_STREQ(p, "/src/a.h");
    EXPECT_EQ(p.DefExt(".x"), 1);
    EXPECT_STREQ(p, "/src/a.h");
    EXPECT_EQ(p.Ext(".dx"), 1);
    EXPECT_STREQ(p, "/src/a.dx");

    // Null cuts the file part and leaves the final separator, which is why `DefFile` can append a
    // bare name afterwards.
    EXPECT_EQ(p.File(nullptr), 1);
    EXPECT_STREQ(p, "/src/");
    EXPECT_EQ(p.DefFile("b.h"), 1);
    EXPECT_STREQ(p, "/src/b.h");
    EXPECT_EQ(p.DefFile("c.h"), 1);
    EXPECT_STREQ(p, "/src/b.h");
    // The new part is appended as given: no separator or dot is added.
    EXPECT_EQ(p.Ext("cpp"), 1);
    // The old ".h" is cut and "cpp" is joined straight to "b", so the caller has to pass the dot
    // as part of the extension.
    EXPECT_STREQ(p, "/src/bcpp");

    // A too-long part fails with the old part already cut off.
    std::string tooLong(SCE_MAX_PATH, 'x');
    TPathname q("/src/a.cpp");
    // The new name alone would just fit, but the five characters of "/src/" stay in front of it
    // and push the total over the limit.
    EXPECT_EQ(q.File(tooLong.c_str()), 0);
    EXPECT_EQ(q.Status(), ESP_PATH_TOO_LONG);
    EXPECT_STREQ(q, "/src/");
}

TEST(Pathname, AddFileAndTrimPrefix)
{
    // `AddFile` leaves exactly one separator before the name: it adds one to "/dir" and reduces
    // the two of "dir//". An empty directory gets none, as "/a.h" would turn a relative name into
    // an absolute one.
    struct Case {
        const char* dir;
        const char* result;
    } cases[] = {
        {"", "a.h"},
        {"/", "/a.h"},
        {"/dir/", "/dir/a.h"},
        {"/dir", "/dir/a.h"},
        {"dir//", "dir/a.h"},
    };
    for (const Case& c : cases) {
        TPathname p(c.dir);
        EXPECT_EQ(p.AddFile("a.h"), 1) << c.dir;
        EXPECT_STREQ(p, c.result) << c.dir;
    }

    // `TrimPrefix` takes off at most one trailing separator, so "a//" becomes "a/". A lone "/"
    // stays, because without it the root would become an empty path.
    struct Trim {
        const char* before;
        const char* after;
    } trims[] = {{"/", "/"}, {"/dir/", "/dir"}, {"/dir", "/dir"}, {"a//", "a/"}, {"", ""}};
    for (const Trim& t : trims) {
        TPathname p(t.before);
        p.TrimPrefix();
        EXPECT_STREQ(p, t.after) << t.before;
    }
}

TEST(Pathname, RelativeAndComparison)
{
    // The answer is the same for both values of the flag, and the empty path counts as relative.
    for (int flag : {0, 1}) {
        EXPECT_EQ(TPathname("/x").IsRelative(flag), 0);
        EXPECT_EQ(TPathname("x").IsRelative(flag), 1);
        EXPECT_EQ(TPathname("./x").IsRelative(flag), 1);
        EXPECT_EQ(TPathname("").IsRelative(flag), 1);
    }

    // Comparison is case-sensitive and follows the character codes: 'A' (65) sorts before 'a'
    // (97).
    TPathname upper("/A"), lower("/a");
    EXPECT_TRUE(upper != lower);
    EXPECT_TRUE(upper < lower);
    EXPECT_TRUE(lower >= upper);
    EXPECT_TRUE(TPathname("/a") == lower);
}

TEST(Pathname, CopyDropsStatusAssignmentKeepsIt)
{
    TPathname failed("/x", 0);
    // The status is set by hand, so the text stays valid and the two ways of copying can be
    // compared on the status alone.
    failed.Fail(ESP_PATH_TOO_LONG);
    TPathname copy(failed);
    // The copy constructor takes the text and the normalising setting but starts with no error.
    // Assignment, tested next, carries the error along with the text.
    EXPECT_STREQ(copy, "/x");
    EXPECT_EQ(copy.AutoNormalize(), 0);
    EXPECT_EQ(copy.Status(), ESP_NO_ERROR);

    TPathname assigned;
    assigned = failed;
    EXPECT_STREQ(assigned, "/x");
    EXPECT_EQ(assigned.Status(), ESP_PATH_TOO_LONG);
}

TEST_F(PathnameTest, FullpathResolvesInText)
{
    // "." is dropped and "b/.." cancels out, leaving "a/c", which is then put under the current
    // directory. None of these directories exists, so the result comes from the text alone.
    TPathname rel("a/./b/../c");
    ASSERT_EQ(rel.Fullpath(), 1);
    EXPECT_EQ(std::string(rel), At("a/c"));

    // The doubled separator shrinks to one and "y/.." cancels out, while the trailing separator is
    // kept.
    TPathname abs("/x//y/../z/");
    ASSERT_EQ(abs.Fullpath(), 1);
    EXPECT_STREQ(abs, "/x/z/");

    // Going up from the root stays at the root, so surplus ".." components are absorbed and cause
    // no failure.
    TPathname up("/../..");
    ASSERT_EQ(up.Fullpath(), 1);
    EXPECT_STREQ(up, "/");

    TPathname cwd;
    ASSERT_EQ(cwd.GetDir(), 1);
    EXPECT_EQ(std::string(cwd), root.string());

    // Paths with nothing to resolve stand as they are; names that only
    // begin with dots are names.
    const struct {
        // A trailing separator survives only where the text ends in one: "/a/./" becomes "/a/",
        // but "/a/." and "/a/b/.." end without it.
        const char* text;
        const char* expected;
    } resolved[] = {
        {"/", "/"},
        {"/a", "/a"},
        {"/a/b/", "/a/b/"},
        {"/.hidden/..x/.../x..", "/.hidden/..x/.../x.."},
        {"/a/.", "/a"},
        {"/a/b/..", "/a"},
        {"/a/./", "/a/"},
        {"//a", "/a"},
    };
    for (const auto& c : resolved) {
        SCOPED_TRACE(c.text);
        TPathname path(c.text);
        ASSERT_EQ(path.Fullpath(), 1);
        EXPECT_STREQ(path, c.expected);
    }
}

// Texts stored without normalising, or built from parts that were never
// normalised, are normalised before they are resolved: `\` separates `.`
// and `..` too, a rooted text is not put under the current folder, and
// blanks trimmed afterwards cannot uncover a last `.`.
TEST_F(PathnameTest, FullpathNormalisesBeforeResolving)
{
    // The joined text is "/srv/data/in/../../etc/./passwd" once its backslashes are turned. The
    // two ".." remove "in" and "data". If the backslashes were left alone, the added part would
    // count as one odd file name.
    TPathname added("/srv/data/in");
    ASSERT_EQ(added.AddFile("..\\..\\etc\\.\\passwd"), 1);
    ASSERT_EQ(added.Fullpath(), 1);
    EXPECT_STREQ(added, "/srv/etc/passwd");

    // The leading backslash already makes this raw text absolute, so the current directory must
    // not be put in front of it.
    TPathname stored("\\src\\..\\x.cpp", 0);
    EXPECT_EQ(stored.IsRelative(0), 0);
    ASSERT_EQ(stored.Fullpath(), 1);
    EXPECT_STREQ(stored, "/x.cpp");

    // Only blanks at the two ends of the whole text are trimmed. In "x/.  /./." the middle ".  "
    // is therefore an ordinary name and stays in the result, and in "a /.  /.." the ".." removes
    // that name and leaves "a ".
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {".  ", root.string()},
        {"  sub\\.\\  ", At("sub") + "/"},
        {"a\\b\\..\\c", At("a/c")},
        {"  /x//y/./  ", "/x/y/"},
        {"\t\\", "/"},
        // Blanks inside stay: a last component ".  " or "a " names that file.
        {"x/.  /./.", At("x/.  ")},
        {"a /.  /..", At("a ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each text is tried stored raw and stored normalised, since `Fullpath` has to reach the
        // same result from both.
        for (int normalise : {0, 1}) {
            TPathname raw(c.text, normalise);
            ASSERT_EQ(raw.Fullpath(), 1);
            EXPECT_EQ(std::string(raw), c.expected);
        }
    }
    TPathname dotAdded(root.string().c_str());
    // The added part leaves blanks at the very end of the path. They have to go before components
    // are resolved, or the last "." would be taken for a file name.
    dotAdded.AddFile(".  ");
    ASSERT_EQ(dotAdded.Fullpath(), 1);
    EXPECT_EQ(std::string(dotAdded), root.string());

    // IsRelative reads the text as Fullpath does.
    EXPECT_EQ(TPathname("  /x", 0).IsRelative(0), 0);
    EXPECT_EQ(TPathname("\\x", 0).IsRelative(0), 0);
    // Dropping the blank leaves "x/y", which has no leading separator, so this one is relative.
    EXPECT_EQ(TPathname(" x/y", 0).IsRelative(0), 1);
}

TEST_F(PathnameTest, SearchAlongLists)
{
    // "d1" stays without files, "f.h" exists only in "d2/sub", and "g.h" lies in both "d2" and the
    // current directory. The path that a search returns therefore shows which list element
    // matched.
    fs::create_directories(At("d1"));
    fs::create_directories(At("d2/sub"));
    Write("d2/sub/f.h", "");
    Write("d2/g.h", "");
    Write("g.h", "");

    TEnvOverride unset("ZRVN_TEST_UNSET_LIST");
    unset.Unset();
    TPathname missingVar("g.h");
    // A leading "?" names an environment variable that holds the list. With the variable unset
    // there is nothing to search, so the call fails although "g.h" is in the current directory,
    // and the name is left unchanged.
    EXPECT_EQ(missingVar.Search("?ZRVN_TEST_UNSET_LIST", 0), 0);
    EXPECT_EQ(missingVar.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_STREQ(missingVar, "g.h");

    // A relative name with a directory of its own is appended to each element.
    TPathname nested("sub/f.h");
    ASSERT_EQ(nested.Search((At("d1") + ";" + At("d2")).c_str(), 0), 1);
    EXPECT_EQ(std::string(nested), At("d2/sub/f.h"));

    // A name stored with `\` separators is searched for in its normal form.
    TPathname raw("sub\\f.h ", 0);
    // On success the object holds the path that was found, so the backslash and the trailing blank
    // of the raw name are gone as well.
    ASSERT_EQ(raw.Search((At("d1") + ";" + At("d2")).c_str(), 0), 1);
    EXPECT_EQ(std::string(raw), At("d2/sub/f.h"));
    TPathname rawAbsolute((" " + At("g.h")).c_str(), 0);
    // The list is empty, yet the call succeeds, because the text is absolute once its leading
    // blank is ignored.
    EXPECT_EQ(rawAbsolute.Search("", 0), 1);
    // An absolute name that is not there fails as any search does.
    TPathname missingAbsolute(At("d1/none.h").c_str());
    EXPECT_EQ(missingAbsolute.Search(At("d2").c_str(), 0), 0);
    EXPECT_EQ(missingAbsolute.Status(), ESP_FILE_NOT_FOUND);
    EXPECT_EQ(std::string(missingAbsolute), At("d1/none.h"));

    // A list taken from a variable, separated as PATH is.
    TEnvOverride var("ZRVN_TEST_LIST");
    // Lists passed directly in this test use ";" between elements, while this one, read from a
    // variable, uses ":".
    var.Set((At("d1") + ":" + At("d2")).c_str());
    TPathname fromVar("g.h");
    ASSERT_EQ(fromVar.Search("?ZRVN_TEST_LIST", 0), 1);
    EXPECT_EQ(std::string(fromVar), At("d2/g.h"));

    // A leading empty element is the current directory, tried first.
    TPathname here("g.h");
    // A match in the current directory keeps the bare name, with no directory put in front.
    ASSERT_EQ(here.Search((";" + At("d2")).c_str(), 0), 1);
    EXPECT_STREQ(here, "g.h");
    TPathname there("g.h");
    // "g.h" is also in the current directory, but "d2" comes before the empty element and wins.
    ASSERT_EQ(there.Search((At("d2") + ";").c_str(), 0), 1);
    EXPECT_EQ(std::string(there), At("d2/g.h"));

    // An absolute path is tested without reading the list.
    TPathname absolute(At("g.h").c_str());
    // The named variable is unset, which made the relative name fail above. An absolute path
    // succeeds because it needs no list.
    EXPECT_EQ(absolute.Search("?ZRVN_TEST_UNSET_LIST", 0), 1);
    EXPECT_FALSE(absolute.Error());
    TPathname absentAbsolute(At("none.h").c_str());
    EXPECT_EQ(absentAbsolute.Search(At("d2").c_str(), 0), 0);

    TPathname notFound("none.h");
    EXPECT_EQ(notFound.Search((At("d1") + ";" + At("d2")).c_str(), 0), 0);
    EXPECT_EQ(notFound.Status(), ESP_FILE_NOT_FOUND);
    TPathname emptyList("g.h");
    // An empty list differs from an empty element: it does not stand for the current directory, so
    // "g.h" is not found although it is there.
    EXPECT_EQ(emptyList.Search("", 0), 0);
    EXPECT_EQ(emptyList.Status(), ESP_FILE_NOT_FOUND);
    TPathname empty;
    // An empty name gets a status of its own, so callers can tell a missing argument from a file
    // that was not found.
    EXPECT_EQ(empty.Search(At("d2").c_str(), 0), 0);
    EXPECT_EQ(empty.Status(), ESP_FILENAME_REQUIRED);
}

TEST_F(PathnameTest, SearchAlongTable)
{
    fs::create_directories(At("d2"));
    Write("d2/t.h", "");
    TEnvOverride unset("ZRVN_TEST_UNSET_LIST");
    unset.Unset();
    // The table stores only the pointer from `c_str()`, so this string has to live as long as the
    // table.
    std::string d2 = At("d2");
    // Each entry is a list in its own right and may use the "?" form. The null pointer ends the
    // table, so it must not be left out.
    const char* table[] = {"?ZRVN_TEST_UNSET_LIST", d2.c_str(), nullptr};

    TPathname found("t.h");
    ASSERT_EQ(found.Search(table, 0), 1);
    EXPECT_EQ(std::string(found), At("d2/t.h"));
    // The failed first list leaves no stale status behind a success.
    EXPECT_EQ(found.Status(), ESP_NO_ERROR);

    TPathname absent("u.h");
    EXPECT_EQ(absent.Search(table, 0), 0);
    EXPECT_EQ(absent.Status(), ESP_FILE_NOT_FOUND);

    // A table that holds only its terminator fails like a search without a match.
    const char* none[] = {nullptr};
    TPathname emptyTable("t.h");
    EXPECT_EQ(emptyTable.Search(none, 0), 0);
    EXPECT_EQ(emptyTable.Status(), ESP_FILE_NOT_FOUND);
}

TEST_F(PathnameTest, RenameNeverReplaces)
{
    Write("a.txt", "first");
    Write("b.txt", "second");

    TPathname a(At("a.txt").c_str());
    // The target exists, so the call fails. The checks below confirm that both files keep their
    // contents and the object keeps its old name.
    EXPECT_EQ(a.Rename(At("b.txt").c_str()), 0);
    EXPECT_EQ(a.Status(), ESP_CANT_RENAME_FILE);
    EXPECT_EQ(std::string(a.DiagMsg()), At("a.txt") + " -> " + At("b.txt"));
    EXPECT_EQ(std::string(a), At("a.txt"));
    EXPECT_EQ(Read(At("a.txt")), "first");
    EXPECT_EQ(Read(At("b.txt")), "second");

    TPathname c(At("a.txt").c_str());
    std::string noDir = At("nodir/c.txt");
    // The missing target directory is not created. The rename fails with the same status as an
    // existing target, and the message again names both paths.
    EXPECT_EQ(c.Rename(noDir.c_str()), 0);
    EXPECT_EQ(c.Status(), ESP_CANT_RENAME_FILE);
    EXPECT_EQ(std::string(c.DiagMsg()), At("a.txt") + " -> " + noDir);

    TPathname d(At("a.txt").c_str());
    ASSERT_EQ(d.Rename(At("c.txt").c_str()), 1);
    // After a successful rename the object itself holds the new name, so later calls on it reach
    // the moved file.
    EXPECT_EQ(std::string(d), At("c.txt"));
    EXPECT_FALSE(fs::exists(At("a.txt")));
    EXPECT_EQ(Read(At("c.txt")), "first");
}

TEST_F(PathnameTest, ExistsDeleteAndAttributes)
{
    Write("f.txt", "x");
    TPathname f(At("f.txt").c_str());
    EXPECT_EQ(f.Exists(), 1);
    // An empty path does not exist. It is not read as the current directory, and a real directory
    // does count as existing.
    EXPECT_EQ(TPathname().Exists(), 0);
    EXPECT_EQ(TPathname(root.c_str()).Exists(), 1);

    EXPECT_EQ(f.IsReadOnly(), 0);
    // The argument selects the direction: 1 takes the owner's write permission away and 0 gives it
    // back.
    ASSERT_EQ(f.ReadOnly(1), 1);
    EXPECT_EQ(f.IsReadOnly(), 1);
    EXPECT_EQ(fs::status(At("f.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
    ASSERT_EQ(f.ReadOnly(0), 1);
    EXPECT_EQ(f.IsReadOnly(), 0);

    // With an argument `ModTime` sets the time and returns success, and without one it returns the
    // time itself.
    ASSERT_EQ(f.ModTime(1000000000), 1);
    EXPECT_EQ(f.ModTime(), 1000000000);

    ASSERT_EQ(f.Delete(), 1);
    EXPECT_FALSE(fs::exists(At("f.txt")));
    EXPECT_EQ(f.Delete(), 1);  // a missing file counts as deleted

    // "f.txt" was deleted above, so each operation here meets a missing file. All return 0, and
    // the status tells which operation failed. `ModTime()` also reports failure as 0, in the place
    // of a time.
    struct {
        int (*op)(TPathname&);
        int status;
    } onMissing[] = {
        {[](TPathname& p) { return p.IsReadOnly(); }, ESP_FILE_NOT_FOUND},
        {[](TPathname& p) { return p.ReadOnly(1); }, ESP_CANT_CHANGE_ATTRIBUTES},
        {[](TPathname& p) { return static_cast<int>(p.ModTime()); }, ESP_CANT_GET_TIMESTAMP},
        {[](TPathname& p) { return p.ModTime(5); }, ESP_CANT_SET_TIMESTAMP},
        {[](TPathname& p) { return p.ChangeDir(); }, ESP_CANT_CHANGE_DIRECTORY},
    };
    for (auto& c : onMissing) {
        // A new object for each case keeps the status of one operation from showing up in the
        // next.
        TPathname missing(At("f.txt").c_str());
        EXPECT_EQ(c.op(missing), 0);
        EXPECT_EQ(missing.Status(), c.status);
        EXPECT_EQ(std::string(missing.DiagMsg()), At("f.txt"));
    }

    // A directory is not deleted as a file.
    fs::create_directories(At("dir"));
    TPathname dir(At("dir").c_str());
    EXPECT_EQ(dir.Delete(), 0);
    EXPECT_EQ(dir.Status(), ESP_CANT_DELETE_FILE);
}

TEST_F(PathnameTest, CreateTmpGivesDistinctPrivateFiles)
{
    TEnvOverride tmp("TMP");
    tmp.Set(root.c_str());

    TPathname first, second;
    // A null extension selects the default "._$$", while the second call supplies its own.
    ASSERT_EQ(first.CreateTmp(nullptr, nullptr), 1);
    ASSERT_EQ(second.CreateTmp(nullptr, ".dx"), 1);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_STREQ(first.Ext(), "._$$");
    EXPECT_STREQ(second.Ext(), ".dx");
    EXPECT_EQ(fs::path(first.Path()).parent_path(), root);
    // Name: the process id in four hexadecimal digits, then the counter.
    char pid[8];
    // The remainder keeps the number within four digits and the format pads shorter ones. For
    // example, process id 70000 leaves 4464, which is written as "1170".
    std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(getpid()) % 65536u);
    EXPECT_EQ(std::string(first.File()).substr(0, 4), pid);
    for (TPathname* p : {&first, &second}) {
        struct stat st;
        ASSERT_EQ(stat(*p, &st), 0);
        // Only the owner may read and write the file. It also exists with size 0 as soon as the
        // call returns, which reserves the name.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }

    // The descriptor can be kept instead of reopening by name.
    TPathname kept;
    int fd = -1;
    // When a descriptor pointer is passed, the file stays open and the caller owns the descriptor,
    // so it has to be closed as below.
    ASSERT_EQ(kept.CreateTmp(nullptr, ".x", &fd), 1);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "abc", 3), 3);
    close(fd);
    EXPECT_EQ(Read(kept.Path()), "abc");
}

TEST_F(PathnameTest, CreateTmpDirectoryOrder)
{
    TEnvOverride tmp("TMP"), tmpdir("TMPDIR");
    fs::create_directories(At("t1"));
    fs::create_directories(At("t2"));
    fs::create_directories(At("t3"));
    tmp.Unset();
    // With TMP unset, TMPDIR decides, and it goes before the directory that the caller passes.
    tmpdir.Set(At("t2").c_str());
    TPathname p;
    ASSERT_EQ(p.CreateTmp(At("t3").c_str(), nullptr), 1);
    EXPECT_EQ(fs::path(p.Path()).parent_path(), root / "t2");

    tmpdir.Unset();
    TPathname q;
    // With both variables unset, the caller's directory is used.
    ASSERT_EQ(q.CreateTmp(At("t3").c_str(), nullptr), 1);
    EXPECT_EQ(fs::path(q.Path()).parent_path(), root / "t3");

    tmp.Set(At("missing").c_str());
    TPathname r;
    // A temporary directory that does not exist makes the call fail with a status.
    EXPECT_EQ(r.CreateTmp(nullptr, nullptr), 0);
    EXPECT_EQ(r.Status(), ESP_CANT_OPEN_OUTPUT);
}

TEST_F(PathnameTest, CreateTmpFromTwoProcesses)
{
    TEnvOverride tmp("TMP");
    tmp.Set(root.c_str());
    constexpr int kEach = 40;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Both processes create files in the same directory at the same time. Their names must differ
    // although the child starts with a copy of the parent's memory, any counter in it included.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        for (int i = 0; i < kEach; ++i) {
            TPathname p;
            // The child reports through its exit code, 1 for a failed creation and 2 for a failed
            // write. It leaves with `_exit`, so it runs neither the fixture's destructors, which
            // would act on the shared directory, nor the rest of the test run.
            if (!p.CreateTmp(nullptr, nullptr))
                _exit(1);
            std::string line = std::string(p.Path()) + "\n";
            if (write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                _exit(2);
        }
        _exit(0);
    }
    // The parent has to close its own write end. Otherwise `read` would never report the end of
    // the data after the child exits, and the loop below would hang.
    close(fds[1]);
    std::set<std::string> names;
    for (int i = 0; i < kEach; ++i) {
        TPathname p;
        ASSERT_EQ(p.CreateTmp(nullptr, nullptr), 1);
        // `insert` reports false for a name that is already in the set, so this catches a repeated
        // name within the parent.
        EXPECT_TRUE(names.insert(p.Path()).second);
    }
    std::string fromChild;
    char buf[512];
    ssize_t n;
    // One read may end in the middle of a name, so all the text is collected first and split at
    // line ends later.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        fromChild.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // The wait comes after the pipe is drained, because a child blocked on a full pipe would never
    // exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::size_t pos = 0, count = 0;
    while ((pos = fromChild.find('\n')) != std::string::npos) {
        // The child's names go into the same set as the parent's, so a clash between the processes
        // fails here.
        EXPECT_TRUE(names.insert(fromChild.substr(0, pos)).second);
        fromChild.erase(0, pos + 1);
        ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(kEach));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(2 * kEach));
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(name)) << name;
}

TEST_F(PathnameTest, RecursiveMakeDir)
{
    fs::create_directories(At("a"));
    // The result tells whether the call made the directory, not whether it exists, so 0 here does
    // not mean that the path is unusable.
    EXPECT_EQ(SceRecursiveMakeDir(At("a").c_str()), 0);  // exists already
    EXPECT_EQ(SceRecursiveMakeDir(At("a/b/c").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(At("a/b/c")));
    EXPECT_EQ(SceRecursiveMakeDir("rel/x"), 1);
    EXPECT_TRUE(fs::is_directory(At("rel/x")));
    // An empty path leaves nothing to make and counts as success.
    EXPECT_EQ(SceRecursiveMakeDir(""), 1);

    // A trailing separator or a doubled one names the same directories.
    EXPECT_EQ(SceRecursiveMakeDir(At("t/u/v/").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(At("t/u/v")));
    EXPECT_EQ(SceRecursiveMakeDir(At("w//x").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(At("w/x")));

    Write("file", "");
    // A regular file stands where a parent directory is needed, so nothing can be made below it.
    EXPECT_EQ(SceRecursiveMakeDir(At("file/sub").c_str()), 0);
}

TEST_F(PathnameTest, ChangingDirectories)
{
    fs::create_directories(At("d/e"));
    // An empty path succeeds without moving.
    EXPECT_EQ(SceChangeDir(""), 1);
    EXPECT_EQ(fs::current_path(), root);
    // "C:/none" is an ordinary relative path that does not exist here. A failed change leaves the
    // process where it was.
    EXPECT_EQ(SceChangeDir("C:/none"), 0);
    EXPECT_EQ(fs::current_path(), root);

    TPathname file(At("d/e/f.txt").c_str());
    // Only the directory part is used, so "f.txt" does not have to exist.
    ASSERT_EQ(file.ChangeFileDir(), 1);
    EXPECT_EQ(fs::current_path(), root / "d/e");
    EXPECT_FALSE(file.Error());

    TPathname dir(At("d").c_str());
    ASSERT_EQ(dir.ChangeDir(), 1);
    EXPECT_EQ(fs::current_path(), root / "d");

    EXPECT_EQ(SceGetDisk(), SCE_ROOT_DISK);
    // Setting a disk has no visible effect: the same root disk is reported before and after.
    SceSetDisk(0);
    EXPECT_EQ(SceGetDisk(), SCE_ROOT_DISK);
}

// A held working folder is read once: a relative path is made absolute
// against it even after the process moved without telling it, a move
// through `SceChangeDir` changes every hold, and once the holds end the
// current directory is read again.
TEST_F(PathnameTest, AHeldWorkingFolderIsTheOneReadWhenItWasMadeOrChangedSince)
{
    fs::create_directories(At("a"));
    fs::create_directories(At("b"));
    // Resolves a relative name through `Fullpath`, which makes visible which folder is in use at
    // that moment.
    const auto fullOf = [](const char* relative) {
        TPathname path(relative);
        EXPECT_EQ(path.Fullpath(), 1);
        return std::string(path.Path());
    };
    // Without a hold there is no held folder to return, and null says so.
    EXPECT_EQ(TWorkingFolder::Held(), nullptr);
    {
        TWorkingFolder outer;
        ASSERT_NE(TWorkingFolder::Held(), nullptr);
        EXPECT_EQ(std::string(*TWorkingFolder::Held()), root.string());
        ASSERT_EQ(::chdir(At("a").c_str()), 0);  // not through the suite: not seen
        EXPECT_EQ(fullOf("x.h"), At("x.h"));
        TPathname here;
        // `GetDir` answers from the hold as well, so it agrees with `Fullpath` even though the
        // process is really in "a".
        ASSERT_EQ(here.GetDir(), 1);
        EXPECT_EQ(std::string(here.Path()), root.string());
        {
            TWorkingFolder inner;  // made after the move: it sees it
            EXPECT_EQ(fullOf("x.h"), At("a/x.h"));
            ASSERT_EQ(SceChangeDir(At("b").c_str()), 1);
            // The folder is now "b", so ".." leads back to the scratch root.
            EXPECT_EQ(fullOf("../x.h"), At("x.h"));
            EXPECT_EQ(fullOf("x.h"), At("b/x.h"));
        }
        // The move through the suite changed the outer hold too.
        EXPECT_EQ(fullOf("x.h"), At("b/x.h"));
        // This move bypasses the hold again. It becomes visible only after the block ends, when
        // the last check resolves against "a".
        ASSERT_EQ(::chdir(At("a").c_str()), 0);
    }
    EXPECT_EQ(TWorkingFolder::Held(), nullptr);
    EXPECT_EQ(fullOf("x.h"), At("a/x.h"));
}

TEST_F(PathnameTest, UserDirectory)
{
    TEnvOverride xdg("XDG_CONFIG_HOME"), home("HOME");
    xdg.Set(At("cfg").c_str());
    TPathname dir;
    // The default is to create the directory. Its parent "cfg" did not exist either, so missing
    // parents are made too.
    ASSERT_EQ(SceGetUserDir(dir), 1);
    EXPECT_EQ(std::string(dir), At("cfg/zorvane"));
    struct stat st;
    ASSERT_EQ(stat(dir, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
    xdg.Set("relative");
    home.Set(At("home").c_str());
    TPathname fallback;
    // With 0 as second argument only the path is worked out. The last check confirms that not even
    // the home folder was created.
    ASSERT_EQ(SceGetUserDir(fallback, 0), 1);
    EXPECT_EQ(std::string(fallback), At("home/.config/zorvane"));
    EXPECT_FALSE(fs::exists(At("home")));
}

TEST_F(PathnameTest, UserDataDirectory)
{
    // XDG_CONFIG_HOME points to a folder of its own, so a mix-up of the two variables would show
    // as a "cfg" directory.
    TEnvOverride xdg("XDG_DATA_HOME"), config("XDG_CONFIG_HOME", At("cfg")), home("HOME", At("home"));
    xdg.Set(At("data").c_str());
    TPathname dir;
    ASSERT_EQ(SceGetUserDataDir(dir), 1);
    EXPECT_EQ(std::string(dir), At("data/zorvane"));
    struct stat st;
    ASSERT_EQ(stat(dir, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(At("cfg")));  // the config folder is another one

    xdg.Set("relative");
    // A relative value is passed over here too, and the path falls back to the one below HOME.
    TPathname fallback;
    ASSERT_EQ(SceGetUserDataDir(fallback, 0), 1);
    EXPECT_EQ(std::string(fallback), At("home/.local/share/zorvane"));
    EXPECT_FALSE(fs::exists(At("home")));
}

}  // namespace

namespace {

TEST(PathnameMatch, WildcardsOnFileAndDirectory)
{
    // "?" stands for exactly one character, so "a?c.h" matches "abc.h" but not "ac.h". A plain
    // mismatch returns 0 and also sets a status, so callers that expect mismatches have to allow
    // for an error on the object.
    struct Case {
        const char* path;
        const char* pattern;
        int result;
        int status;
    } cases[] = {
        {"/src/a.cpp", "*.CPP", 1, 0},  // case-insensitive
        {"/src/a.cpp", "*.h", 0, ESP_REGEX_NO_MATCH},
        {"/x/a.hpp", "*.h", 0, ESP_REGEX_NO_MATCH},  // the whole name must match
        {"/x/abc.h", "a?c.h", 1, 0},                 // no directory in the pattern: any directory
        {"/x/ac.h", "a?c.h", 0, ESP_REGEX_NO_MATCH},
        {"/src/a.h", "/src/*.h", 1, 0},
        {"/other/a.h", "/src/*.h", 0, ESP_REGEX_NO_MATCH},
        {"/deep/src/a.h", "/*/src/*.h", 1, 0},
        {"\\src\\a.h", "\\SRC\\A.H", 1, 0},  // both sides are normalised
        {"/src/a.h", "a^b", 0, 70},
    };
    for (const Case& c : cases) {
        // The path is stored raw so that the last check can tell whether `Match` normalised the
        // object itself or only what it compares.
        TPathname p(c.path, 0);
        EXPECT_EQ(p.Match(c.pattern), c.result) << c.path << " ~ " << c.pattern;
        EXPECT_EQ(p.Status(), c.status) << c.path << " ~ " << c.pattern;
        EXPECT_STREQ(p, c.path);  // the path itself is not changed
    }
}

}  // namespace
