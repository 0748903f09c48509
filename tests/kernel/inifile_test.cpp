#include "kernel/inifile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/profileapi.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> Entries(const TArgv& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Argc(); ++i)
        out.emplace_back(list[i]);
    return out;
}

// A private folder for each test; the per-user folder is pointed into it.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    void TearDown() override { ASSERT_TRUE(scratch.Remove()); }

    std::string Path(const char* name) const { return dir + "/" + name; }

    std::string Get(TIniFile& ini, const char* section, const char* key, const char* def = nullptr, int size = 256)
    {
        std::vector<char> buf(static_cast<size_t>(size) + 1, '#');
        int n = ini.GetString(section, key, buf.data(), size, def);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
        return std::string(buf.data());
    }

    // Two files, the child reading what it lacks from the parent.
    struct TChain {
        TChain(const std::string& parentPath, const std::string& childPath)
            : parent(parentPath.c_str()), child(childPath.c_str())
        {
            child.DefIniFile(&parent);
        }
        TIniFile parent;
        TIniFile child;
    };
    // Writes both files in the folder and chains them.
    TChain Chain(
        const char* parentName, const std::string& parentText, const char* childName, const std::string& childText)
    {
        WriteAll(Path(parentName), parentText);
        WriteAll(Path(childName), childText);
        return TChain(Path(parentName), Path(childName));
    }

    TScratchDir scratch{"zrvn_inifile"};
    const std::string& dir = scratch.Path();
    TEnvOverride xdg{"XDG_CONFIG_HOME", scratch.At("config")};
};

// ---------------------------------------------------------------------------
// Reading and the parent chain

TEST_F(IniFileTest, ParentChainFallsBackOnlyForMissingKeys)
{
    WriteAll(Path("defaults.ini"), "[Options]\nColour=blue\nWidth=80\nEmpty=from defaults\nShape=square\n");
    WriteAll(Path("system.ini"), "[options]\nshape=round\n");
    WriteAll(Path("user.ini"), "[Options]\nEmpty=\nColour = red \n");

    TIniFile defaults(Path("defaults.ini").c_str());
    TIniFile system(Path("system.ini").c_str());
    TIniFile user(Path("user.ini").c_str());
    system.DefIniFile(&defaults);
    user.DefIniFile(&system);
    EXPECT_EQ(user.DefIniFile(), &system);

    EXPECT_EQ(Get(user, "Options", "Colour"), "red");      // this file
    EXPECT_EQ(Get(user, "Options", "Empty", "dflt"), "");  // present but empty hides the parent
    EXPECT_EQ(Get(user, "Options", "Shape"), "round");     // from the parent
    EXPECT_EQ(Get(user, "OPTIONS", "WIDTH"), "80");        // from the grandparent
    EXPECT_EQ(Get(user, "Options", "Missing", "dflt"), "dflt");
    EXPECT_EQ(Get(user, "Options", "Missing"), "");
    EXPECT_EQ(Get(user, "NoSection", "Colour", "d"), "d");

    // Without the chain the file answers alone.
    user.DefIniFile(nullptr);
    EXPECT_EQ(Get(user, "Options", "Shape", "none"), "none");

    // A chain that loops back on itself ends instead of hanging.
    defaults.DefIniFile(&system);
    EXPECT_EQ(Get(system, "Options", "Missing", "dflt"), "dflt");
    TArgv keys;
    EXPECT_EQ(system.GetSectionKeywords("Options", &keys), 1);
    EXPECT_EQ(Entries(keys), (std::vector<std::string>{"shape", "Colour", "Width", "Empty"}));
}

TEST_F(IniFileTest, StoredValueEqualToTheOldSentinelIsNotMissing)
{
    // A value that happens to spell the text once used as the "missing"
    // marker of parent reads is an ordinary value: presence is asked for
    // directly, so the parent must not be consulted.
    auto [parent, child] = Chain("parent.ini", "[S]\nK=parent value\n", "child.ini", "[S]\nK=Zorvane-Magic-NULL\n");
    EXPECT_EQ(Get(child, "S", "K"), "Zorvane-Magic-NULL");
    EXPECT_EQ(Get(child, "S", "K", nullptr, 5), "Zorv");

    // Also as a default text it is just a default.
    EXPECT_EQ(Get(child, "S", "Other", "Zorvane-Magic-NULL"), "Zorvane-Magic-NULL");
}

TEST_F(IniFileTest, ResultIsCutToTheBuffer)
{
    auto [parent, child] = Chain("parent.ini", "[S]\nK=abcdefgh\n", "child.ini", "[S]\nOwn=abcdefgh\n");

    EXPECT_EQ(Get(child, "S", "K", nullptr, 5), "abcd");     // found in the parent
    EXPECT_EQ(Get(child, "S", "Own", nullptr, 5), "abcd");   // found here
    EXPECT_EQ(Get(child, "S", "None", "xyz123", 4), "xyz");  // the default is cut too
    EXPECT_EQ(Get(child, "S", "K", nullptr, 1), "");
    char untouched = 'u';
    EXPECT_EQ(child.GetString("S", "K", &untouched, 0), 0);
    EXPECT_EQ(untouched, 'u');
}

TEST_F(IniFileTest, HandWrittenFilesReadLikeWindowsProfiles)
{
    std::string text = "\xEF\xBB\xBF; a comment before any section\r\n"
                       "orphan=ignored\r\n"
                       "  [  Mixed Case  ]  \r\n"
                       "\r\n"
                       "# another comment\r\n"
                       "   KeyOne   =   value with  inner  blanks   \r\n"
                       "DQ=\"  kept blanks  \"\r\n"
                       "SQ='single'\r\n"
                       "Half=\"only one\r\n"
                       "Odd='mixed\"\r\n"
                       "Twice=\"\"x\"\"\r\n"
                       "Inline=a ; not a comment\r\n"
                       "Equals=a=b=c\r\n"
                       "NoEquals\r\n"
                       "Dup=first\r\n"
                       "dup=second\r\n"
                       "[Other]\r\n"
                       "KeyOne=other section\r\n"
                       "[mixed case]\r\n"
                       "Later=from the repeated section\r\n";
    WriteAll(Path("hand.ini"), text);
    TIniFile ini(Path("hand.ini").c_str());

    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"MIXED CASE", "keyone", "value with  inner  blanks"},
        {"Mixed Case", "DQ", "  kept blanks  "},
        {"mixed case", "sq", "single"},
        {"Mixed Case", "Half", "\"only one"},
        {"Mixed Case", "Odd", "'mixed\""},
        {"Mixed Case", "Twice", "\"x\""},  // one pair only
        {"Mixed Case", "Inline", "a ; not a comment"},
        {"Mixed Case", "Equals", "a=b=c"},
        {"Mixed Case", "NoEquals", "<default>"},  // listed, but has no value
        {"Mixed Case", "Dup", "first"},
        {"Mixed Case", "Later", "from the repeated section"},
        {"Other", "KeyOne", "other section"},
        {"Mixed Case", "orphan", "<default>"},
        {"Mixed Case", "# another comment", "<default>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Get(ini, c.section, c.key, "<default>"), c.want);
    }

    TArgv keys;
    EXPECT_EQ(ini.GetSectionKeywords("mixed CASE", &keys, 1), 1);
    EXPECT_EQ(Entries(keys), (std::vector<std::string>{"KeyOne", "DQ", "SQ", "Half", "Odd", "Twice", "Inline", "Equals",
                                 "NoEquals", "Dup", "dup", "Later"}));
}

TEST_F(IniFileTest, MissingOrUnreadableFilesReadAsEmpty)
{
    TIniFile missing(Path("nope.ini").c_str());
    EXPECT_EQ(Get(missing, "S", "K", "d"), "d");
    TIniFile folder(dir.c_str());  // a directory, not a file
    EXPECT_EQ(Get(folder, "S", "K", "d"), "d");
    TArgv keys;
    EXPECT_EQ(missing.GetSectionKeywords("S", &keys), 1);
    EXPECT_EQ(keys.Argc(), 0);
    EXPECT_EQ(missing.GetSectionKeywords("S", nullptr), 0);
    EXPECT_FALSE(missing.Error());
}

TEST_F(IniFileTest, NullKeyOrSectionListsNames)
{
    WriteAll(Path("l.ini"), "[A]\nx=1\nyy=2\n[B]\n[C]\nz=3\n");
    TIniFile ini(Path("l.ini").c_str());
    char buf[64];
    int n = ini.GetString("a", nullptr, buf, sizeof buf);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(buf, 6), std::string("x\0yy\0\0", 6));
    n = ini.GetString(nullptr, nullptr, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("A\0B\0C\0\0", 7));
    // A list that does not fit ends in two NULs and counts size - 2.
    n = ini.GetString(nullptr, nullptr, buf, 4);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(buf, 4), std::string("A\0\0\0", 4));
    // An empty section gives an empty list.
    n = ini.GetString("B", nullptr, buf, sizeof buf);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '\0');
}

// ---------------------------------------------------------------------------
// Numbers

TEST_F(IniFileTest, GetNumberParsesPrefixesAndReportsBadValues)
{
    WriteAll(Path("n.ini"), "[N]\nhex=0x1F\napples=12 apples\nword=apples\nempty=\nneg=-5\nbin=0B101\noct=0o17\n"
                            "big=70000\nminus1=-1\nquoted=\"42\"\n");
    TIniFile ini(Path("n.ini").c_str());

    struct IntCase {
        const char* key;
        LONG32 want;
    } ok[] = {{"hex", 31}, {"apples", 12}, {"empty", 9}, {"missing", 9}, {"neg", -5}, {"bin", 5}, {"oct", 15},
        {"big", 70000}, {"quoted", 42}};
    for (const IntCase& c : ok) {
        SCOPED_TRACE(c.key);
        LONG32 v = -1;
        EXPECT_EQ(ini.GetNumber("N", c.key, v, 9), 1);
        EXPECT_EQ(v, c.want);
        EXPECT_FALSE(ini.Error());
    }

    LONG32 v = 77;
    EXPECT_EQ(ini.GetNumber("N", "word", v, 9), 0);
    EXPECT_EQ(v, 77);
    EXPECT_EQ(ini.Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_STREQ(ini.DiagMsg(), "apples");
    ini.ClearError();

    short s = 3;
    EXPECT_EQ(ini.GetNumber("N", "big", s, short(0)), 0);  // beyond 16 bits
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ini.Status(), ESP_INVALID_PROFILE_VALUE);
    ini.ClearError();
    EXPECT_EQ(ini.GetNumber("N", "neg", s, short(0)), 1);
    EXPECT_EQ(s, -5);

    unsigned short us = 4;
    EXPECT_EQ(ini.GetNumber("N", "hex", us, static_cast<unsigned short>(0)), 1);
    EXPECT_EQ(us, 31);
    ULONG32 u = 8;
    EXPECT_EQ(ini.GetNumber("N", "minus1", u, 0u), 0);  // no sign for unsigned
    EXPECT_EQ(u, 8u);
    EXPECT_EQ(ini.Status(), ESP_INVALID_PROFILE_VALUE);
    EXPECT_STREQ(ini.DiagMsg(), "-1");
}

TEST_F(IniFileTest, WriteNumberRoundTrips)
{
    TIniFile ini(Path("w.ini").c_str());
    // The number reader takes magnitudes up to the positive limit, so the
    // most negative values are left out here.
    EXPECT_EQ(ini.WriteNumber("N", "short", short(-32767)), 1);
    EXPECT_EQ(ini.WriteNumber("N", "ushort", static_cast<unsigned short>(65535)), 1);
    EXPECT_EQ(ini.WriteNumber("N", "long", LONG32(-2147483647)), 1);
    EXPECT_EQ(ini.WriteNumber("N", "ulong", ULONG32(4294967295u)), 1);
    EXPECT_EQ(ReadAll(Path("w.ini")), "[N]\nshort=-32767\nushort=65535\nlong=-2147483647\nulong=4294967295\n");
    short s = 0;
    unsigned short us = 0;
    LONG32 l = 0;
    ULONG32 ul = 0;
    EXPECT_EQ(ini.GetNumber("N", "short", s, short(1)), 1);
    EXPECT_EQ(ini.GetNumber("N", "ushort", us, static_cast<unsigned short>(1)), 1);
    EXPECT_EQ(ini.GetNumber("N", "long", l, 1), 1);
    EXPECT_EQ(ini.GetNumber("N", "ulong", ul, 1u), 1);
    EXPECT_EQ(s, -32767);
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(l, -2147483647);
    EXPECT_EQ(ul, 4294967295u);
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(IniFileTest, WriteStringTrimsAndProtectsQuotes)
{
    TIniFile ini(Path("q.ini").c_str());
    struct Case {
        const char* value;
        const char* stored;  // the line in the file
        const char* read;    // what GetString gives back
    } cases[] = {
        {"'x'", "k0=\"'x'\"", "'x'"},
        {"\"dq\"", "k1=\"\"dq\"\"", "\"dq\""},
        {"  padded  ", "k2=padded", "padded"},
        {"\t 'lead", "k3=\"'lead\"", "'lead"},
        {"tail'", "k4=tail'", "tail'"},
        {"", "k5=", ""},
        {"a=b;c#d%e", "k6=a=b;c#d%e", "a=b;c#d%e"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string key = "k" + std::to_string(i++);
        EXPECT_EQ(ini.WriteString("S", key.c_str(), c.value), 1);
        EXPECT_EQ(Get(ini, "S", key.c_str(), "<missing>"), c.read) << key;
    }
    std::string file = ReadAll(Path("q.ini"));
    for (const Case& c : cases)
        EXPECT_NE(file.find(std::string("\n") + c.stored + "\n"), std::string::npos) << c.stored << "\n" << file;
}

TEST_F(IniFileTest, WritesEditInPlaceAndRemove)
{
    WriteAll(
        Path("e.ini"), "; header comment\r\n[First]\r\nA=1\r\nB=2\r\n\r\n[Second]\r\nC=3\r\n; trailing comment\r\n");
    TIniFile ini(Path("e.ini").c_str());
    EXPECT_EQ(ini.WriteString("first", "a", "one"), 1);     // keeps the stored spelling
    EXPECT_EQ(ini.WriteString("FIRST", "New", "n"), 1);     // appended to the section
    EXPECT_EQ(ini.WriteString("Second", "B", nullptr), 1);  // removing nothing is fine
    EXPECT_EQ(ini.WriteString("First", "B", nullptr), 1);
    EXPECT_EQ(ini.WriteString("Third", "D", "4"), 1);  // new section at the end
    EXPECT_EQ(ReadAll(Path("e.ini")),
        "; header comment\n[First]\nA=one\nNew=n\n\n[Second]\nC=3\n; trailing comment\n\n[Third]\nD=4\n");

    EXPECT_EQ(ini.WriteString("second", nullptr, "ignored"), 1);  // null key: the whole section
    EXPECT_EQ(ini.WriteString("Nowhere", nullptr, nullptr), 1);
    EXPECT_EQ(ReadAll(Path("e.ini")), "; header comment\n[First]\nA=one\nNew=n\n\n[Third]\nD=4\n");

    // Nothing to flush: every change is on disk already.
    EXPECT_EQ(ini.WriteString(nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(ini.Error());

    // A removal in a file that does not exist creates nothing.
    TIniFile none(Path("none.ini").c_str());
    EXPECT_EQ(none.WriteString("S", "K", nullptr), 1);
    EXPECT_EQ(none.WriteString("S", nullptr, nullptr), 1);
    EXPECT_NE(access(Path("none.ini").c_str(), F_OK), 0);
}

// A section written whole takes the place of the first section of its name
// with the keys given, in their order, values stored as WriteString stores
// them; later sections of that name go, the other lines stay, a missing
// section is added at the end, and a name or value the format cannot hold
// writes nothing. In a batch it changes the held text only.
TEST_F(IniFileTest, ASectionWrittenWholeReplacesItsLines)
{
    using TEntries = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        const char* before;
        const char* section;
        TEntries entries;
        int result;
        const char* after;
    } cases[] = {
        {"replaces the keys and comments, keeps the blank line and the next section",
            "; top\r\n[List]\r\nCount=1\r\n; note\r\n0=old\r\n\r\n[Other]\r\nx=1\r\n", "list",
            {{"Count", "2"}, {"0", " a "}, {"1", "'quoted'"}}, 1,
            "; top\n[List]\nCount=2\n0=a\n1=\"'quoted'\"\n\n[Other]\nx=1\n"},
        {"drops later sections of the name", "[L]\nk=1\n[O]\ny=2\n[l]\nk=3\n", "L", {{"k", "9"}}, 1,
            "[L]\nk=9\n[O]\ny=2\n"},
        {"adds a missing section at the end", "[O]\ny=2\n", "New", {{"a", "1"}}, 1, "[O]\ny=2\n\n[New]\na=1\n"},
        {"an empty list leaves the header", "[L]\nk=1\n", "L", {}, 1, "[L]\n"},
        {"a key with '=' writes nothing", "[L]\nk=1\n", "L", {{"a=b", "1"}}, 0, "[L]\nk=1\n"},
        {"a value with a line break writes nothing", "[L]\nk=1\n", "L", {{"a", "1\n2"}}, 0, "[L]\nk=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("w.ini"), c.before);
        TIniFile ini(Path("w.ini").c_str());
        EXPECT_EQ(ini.WriteSection(c.section, c.entries), c.result);
        EXPECT_EQ(ReadAll(Path("w.ini")), c.after);
    }

    WriteAll(Path("w.ini"), "[L]\r\nk=1\r\n");
    TIniFile ini(Path("w.ini").c_str());
    TProfileBatch batch;
    ASSERT_TRUE(batch.Begin(Path("w.ini").c_str()));
    EXPECT_EQ(ini.WriteSection("L", TEntries{{"k", "2"}, {"m", "3"}}), 1);
    EXPECT_EQ(Get(ini, "L", "m"), "3");
    EXPECT_EQ(ReadAll(Path("w.ini")), "[L]\r\nk=1\r\n");
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(ReadAll(Path("w.ini")), "[L]\nk=2\nm=3\n");
}

TEST_F(IniFileTest, DuplicateKeysCollapseOnWrite)
{
    WriteAll(Path("d.ini"), "[S]\nK=1\nk=2\n[s]\nK=3\nOther=x\n");
    TIniFile ini(Path("d.ini").c_str());
    EXPECT_EQ(ini.WriteString("S", "K", "new"), 1);
    EXPECT_EQ(ReadAll(Path("d.ini")), "[S]\nK=new\n[s]\nOther=x\n");
    EXPECT_EQ(ini.WriteString("S", nullptr, nullptr), 1);
    EXPECT_EQ(ReadAll(Path("d.ini")), "");
}

// A rewrite dropped the byte-order mark that the reader skips: a second mark
// behind it was then skipped instead, and the line it hid became a section
// that took over the keys of the section of the same name.
TEST_F(IniFileTest, RewriteKeepsTheByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    WriteAll(Path("b.ini"), bom + bom + "[A]\nk=hidden\n[a]\nk=shown\n");
    TIniFile ini(Path("b.ini").c_str());
    char value[32];
    ini.GetString("A", "k", value, sizeof value);
    EXPECT_STREQ(value, "shown");
    EXPECT_EQ(ini.WriteString("a", "new", "n"), 1);
    EXPECT_EQ(ReadAll(Path("b.ini")), bom + bom + "[A]\nk=hidden\n[a]\nk=shown\nnew=n\n");
    ini.GetString("A", "k", value, sizeof value);
    EXPECT_STREQ(value, "shown");
}

TEST_F(IniFileTest, BareNamesLiveInTheUserFolder)
{
    TIniFile ini("bare.ini");
    EXPECT_STREQ(ini.Path(), "bare.ini");
    std::string folder = dir + "/config/zorvane";
    EXPECT_EQ(std::string(ini.ProfilePath()), folder + "/bare.ini");
    EXPECT_EQ(Get(ini, "S", "K", "d"), "d");
    EXPECT_NE(access(folder.c_str(), F_OK), 0);  // reading creates nothing

    EXPECT_EQ(ini.WriteString("S", "K", "v"), 1);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadAll(folder + "/bare.ini"), "[S]\nK=v\n");
    EXPECT_EQ(Get(ini, "S", "K"), "v");

    TIniFile win;
    EXPECT_STREQ(win.Path(), "win.ini");
    EXPECT_EQ(std::string(win.ProfilePath()), folder + "/win.ini");
}

TEST_F(IniFileTest, FailedWritesAreReported)
{
    WriteAll(Path("plain"), "not a folder");
    WriteAll(Path("good.ini"), "[S]\nK=v\n");
    struct Case {
        std::string file;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {Path("plain/x.ini"), "S", "K", "v"},        // below a regular file
        {Path("missing/x.ini"), "S", "K", "v"},      // folder does not exist
        {dir, "S", "K", "v"},                        // the file is a folder
        {Path("good.ini"), "S", "K", "two\nlines"},  // the format cannot hold it
        {Path("good.ini"), "S", "K=", "v"},
        {Path("good.ini"), "S]", "K", "v"},
        {Path("good.ini"), "  ", "K", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.section + " " + c.key);
        TIniFile ini(c.file.c_str());
        EXPECT_EQ(ini.WriteString(c.section, c.key, c.value), 0);
        EXPECT_EQ(ini.Status(), ESP_WRITE_ERROR);
        EXPECT_EQ(std::string(ini.DiagMsg() ? ini.DiagMsg() : ""), c.file);
    }
    EXPECT_EQ(ReadAll(Path("good.ini")), "[S]\nK=v\n");
    EXPECT_EQ(ReadAll(Path("plain")), "not a folder");

    // A failed number or history write is a failure too.
    TIniFile bad(Path("missing/y.ini").c_str());
    EXPECT_EQ(bad.WriteNumber("S", "N", LONG32(1)), 0);
    EXPECT_EQ(bad.Status(), ESP_WRITE_ERROR);
    bad.ClearError();
    TArgv list;
    list.Add("a");
    EXPECT_EQ(bad.WriteHistory("H", list), 0);
    EXPECT_EQ(bad.Status(), ESP_WRITE_ERROR);
}

// Runs `body` in a child process whose files may not grow beyond `limit`
// bytes, so that any write of a larger file fails midway as on a full disk.
// Returns the child's exit code.
template <class F> int RunWithFileSizeLimit(rlim_t limit, F body)
{
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(IniFileTest, WriteThatRunsOutOfSpaceLeavesTheOldFile)
{
    // The file is larger than the child may write, so every rewrite fails
    // midway, as on a full disk.
    std::string old = "[S]\nK=old value\nKeep=me\n[Big]\nV=" + std::string(5000, 'y') + "\n";
    std::string file = Path("full.ini");
    WriteAll(file, old);
    int code = RunWithFileSizeLimit(4096, [&] {
        TIniFile ini(file.c_str());
        if (ini.WriteString("S", "K", "new value") != 0)
            return 1;  // the failure must be reported
        if (ini.Status() != ESP_WRITE_ERROR)
            return 2;
        // A removal that cannot be written is a failure too.
        ini.ClearError();
        if (ini.WriteString("S", "Keep", nullptr) != 0)
            return 3;
        return ini.Status() == ESP_WRITE_ERROR ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(file), old);
    // No temporary file is left behind.
    EXPECT_EQ(scratch.Files(), std::vector<std::string>{"full.ini"});
}

TEST_F(IniFileTest, WritingKeepsModeAndFollowsLinks)
{
    WriteAll(Path("real.ini"), "[S]\nK=1\n");
    ASSERT_EQ(chmod(Path("real.ini").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.ini", Path("link.ini").c_str()), 0);
    TIniFile ini(Path("link.ini").c_str());
    EXPECT_EQ(ini.WriteString("S", "K", "2"), 1);
    struct stat st;
    ASSERT_EQ(lstat(Path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadAll(Path("real.ini")), "[S]\nK=2\n");
}

// A file without a write bit is read-only, as Windows' profile writer
// takes one: every kind of write leaves it as it was and says why, through
// a link too; the folder's write bit (which a rename over the file asks
// for) does not count.
TEST_F(IniFileTest, AReadOnlyFileIsLeftAsItWasAndTheFailureSaysWhy)
{
    const std::string text = "[S]\nK=1\n";
    WriteAll(Path("locked.ini"), text);
    ASSERT_EQ(chmod(Path("locked.ini").c_str(), 0444), 0);
    ASSERT_EQ(symlink("locked.ini", Path("through.ini").c_str()), 0);
    for (const char* name : {"locked.ini", "through.ini"}) {
        SCOPED_TRACE(name);
        const std::string file = Path(name);
        TIniFile ini(file.c_str());
        EXPECT_EQ(ini.WriteString("S", "K", "2"), 0);
        EXPECT_EQ(ini.Status(), ESP_WRITE_ERROR);
        EXPECT_EQ(std::string(ini.DiagMsg() ? ini.DiagMsg() : ""), file + " (the file is read-only)");
        ini.ClearError();
        EXPECT_EQ(ini.WriteSection("S", {{"K", "3"}}), 0);
        errno = 0;
        EXPECT_EQ(ProfileWriteString("S", nullptr, nullptr, file.c_str()), 0);
        EXPECT_EQ(errno, EACCES);
        EXPECT_TRUE(ProfileIsReadOnly(file.c_str()));
        TProfileBatch batch;
        ASSERT_TRUE(batch.Begin(file.c_str()));
        EXPECT_EQ(ProfileWriteString("S", "New", "v", file.c_str()), 1);
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(ReadAll(Path("locked.ini")), text);
    }
    struct stat st;
    ASSERT_EQ(stat(Path("locked.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // One write bit of any class makes it writable again.
    ASSERT_EQ(chmod(Path("locked.ini").c_str(), 0464), 0);
    EXPECT_FALSE(ProfileIsReadOnly(Path("locked.ini").c_str()));
    TIniFile ini(Path("locked.ini").c_str());
    EXPECT_EQ(ini.WriteString("S", "K", "4"), 1);
    EXPECT_EQ(ReadAll(Path("locked.ini")), "[S]\nK=4\n");
}

TEST_F(IniFileTest, ABatchHoldsTheWritesUntilItsCommit)
{
    const std::string path = Path("held.ini");
    const std::string original = "[A]\r\nk=1\r\n";
    WriteAll(path, original);
    TIniFile ini(path.c_str());
    {
        TProfileBatch batch;
        ASSERT_TRUE(batch.Begin(path.c_str()));
        TProfileBatch second;
        EXPECT_FALSE(second.Begin(path.c_str()));
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(ini.WriteString("A", "k", "2"), 1);
        EXPECT_EQ(ini.WriteString("B", "n", "3"), 1);
        // The reads see the held text, the file stays as it was.
        EXPECT_EQ(Get(ini, "A", "k"), "2");
        std::vector<std::string> keys;
        EXPECT_TRUE(ProfileKeyNames(path.c_str(), "B", keys));
        EXPECT_EQ(keys, std::vector<std::string>{"n"});
        EXPECT_EQ(ReadAll(path), original);
    }
    // Ended without a commit: nothing was written.
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(Get(ini, "A", "k"), "1");

    TProfileBatch batch;
    ASSERT_TRUE(batch.Begin(path.c_str()));
    EXPECT_EQ(ini.WriteString("A", "k", "2"), 1);
    EXPECT_EQ(ini.WriteString("B", "n", "3"), 1);
    EXPECT_EQ(ini.WriteString("B", "m", "4"), 1);
    EXPECT_EQ(ini.WriteString("B", "n", nullptr), 1);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(ReadAll(path), "[A]\nk=2\n\n[B]\nm=4\n");

    // Writes that change nothing leave the file alone (line ends and all),
    // and a missing file is not made.
    WriteAll(path, original);
    ASSERT_TRUE(batch.Begin(path.c_str()));
    EXPECT_EQ(ini.WriteString("A", "k", "1"), 1);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(ReadAll(path), original);
    TIniFile none(Path("none.ini").c_str());
    ASSERT_TRUE(batch.Begin(Path("none.ini").c_str()));
    EXPECT_EQ(none.WriteString("S", "k", nullptr), 1);
    EXPECT_TRUE(batch.Commit());
    EXPECT_FALSE(std::ifstream(Path("none.ini")).good());

    // A file that cannot be replaced fails the commit.
    TIniFile lost(Path("missing/lost.ini").c_str());
    ASSERT_TRUE(batch.Begin(Path("missing/lost.ini").c_str()));
    EXPECT_EQ(lost.WriteString("S", "k", "v"), 1);
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::ifstream(Path("missing/lost.ini")).good());
}

// ---------------------------------------------------------------------------
// Histories and key lists

TEST_F(IniFileTest, HistoriesReplaceAndKeepStoredOrder)
{
    TIniFile ini(Path("h.ini").c_str());
    TArgv five;
    for (const char* s : {"one", "two", "three", "four", "five"})
        five.Add(s);
    EXPECT_EQ(ini.WriteHistory("Recent", five), 1);
    TArgv two;
    two.Add("'quoted'");
    two.Add("second");
    EXPECT_EQ(ini.WriteHistory("Recent", two), 1);
    EXPECT_EQ(ReadAll(Path("h.ini")), "[@Recent]\n0=\"'quoted'\"\n1=second\n");

    // A most-recently-used list keeps the stored order (its own Add would
    // put each new entry first), after what it held before.
    TMRUArgv mru;
    mru.Add("held");
    EXPECT_EQ(ini.GetHistory("recent", mru), 1);
    EXPECT_EQ(Entries(mru), (std::vector<std::string>{"held", "'quoted'", "second"}));

    // Reading stops at the first empty or missing entry.
    WriteAll(Path("h.ini"), "[@Gap]\n0=a\n1=b\n2=\n3=d\n");
    TArgv list;
    EXPECT_EQ(ini.GetHistory("Gap", list), 1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b"}));

    // A list that may not grow takes at most capacity - 1 entries.
    std::string many = "[@Many]\n";
    for (int i = 0; i < 20; ++i)
        many += std::to_string(i) + "=e" + std::to_string(i) + "\n";
    WriteAll(Path("h.ini"), many);
    TArgv fixed(10, 0);
    ASSERT_EQ(fixed.GetSize(), 10);
    EXPECT_EQ(ini.GetHistory("Many", fixed), 1);
    EXPECT_EQ(Entries(fixed), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"}));
    TArgv growing;
    EXPECT_EQ(ini.GetHistory("Many", growing), 1);
    EXPECT_EQ(growing.Argc(), 20);
}

TEST_F(IniFileTest, HistoryEntriesComeThroughTheParent)
{
    auto [parent, child] = Chain("p.ini", "[@List]\n0=p0\n1=p1\n2=p2\n", "c.ini", "[@List]\n0=c0\n");
    TArgv list;
    child.GetHistory("List", list);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"c0", "p1", "p2"}));
}

TEST_F(IniFileTest, SectionKeywordsMergeTheChain)
{
    auto [defaults, user] = Chain("defaults.ini", "[Sec]\nalpha=1\nBeta=2\n", "user.ini", "[SEC]\nAlpha=3\n");

    TArgv unique;
    EXPECT_EQ(user.GetSectionKeywords("Sec", &unique, 0), 1);
    EXPECT_EQ(Entries(unique), (std::vector<std::string>{"Alpha", "Beta"}));

    TArgv all;
    EXPECT_EQ(user.GetSectionKeywords("Sec", &all, 1), 1);
    EXPECT_EQ(Entries(all), (std::vector<std::string>{"Alpha", "alpha", "Beta"}));

    // Entries held before the call count as duplicates too, and the list's
    // own Add decides where names go.
    TSortedArgv sorted;
    sorted.Add("BETA");
    EXPECT_EQ(user.GetSectionKeywords("Sec", sorted), 1);
    EXPECT_EQ(Entries(sorted), (std::vector<std::string>{"Alpha", "BETA"}));
}

// ---------------------------------------------------------------------------
// What we write is what other INI readers read.

TEST_F(IniFileTest, ConfigParserReadsWhatWeWrite)
{
    // Start from a hand-written file with CRLF, comments and odd case, then
    // edit it: the result must still be a valid INI file for other readers.
    WriteAll(Path("cp.ini"), "; comment\r\n[Database Alias]\r\nMain = /srv/db , work\r\n\r\n[options]\r\nx=1\r\n");
    TIniFile ini(Path("cp.ini").c_str());
    ASSERT_EQ(ini.WriteString("DATABASE ALIAS", "Second", "/data/db2,,\"a \\\"quoted\\\" c:\\\\dir\""), 1);
    ASSERT_EQ(ini.WriteString("Options", "Percent", "100% sure; #1 = best"), 1);
    ASSERT_EQ(ini.WriteString("Options", "Empty", ""), 1);
    ASSERT_EQ(ini.WriteString("Options", "x", nullptr), 1);
    ASSERT_EQ(ini.WriteString("Options", "Quoted", "'x'"), 1);
    ASSERT_EQ(ini.WriteString("Options", "Utf8", "caf\xC3\xA9"), 1);
    ASSERT_EQ(ini.WriteNumber("Numbers", "Neg", LONG32(-12)), 1);
    TArgv history;
    history.Add("/path/one");
    history.Add("two words");
    ASSERT_EQ(ini.WriteHistory("Files", history), 1);

    std::string want = "Database Alias|Main|/srv/db , work\n"
                       "Database Alias|Second|/data/db2,,\"a \\\"quoted\\\" c:\\\\dir\"\n"
                       "options|Percent|100% sure; #1 = best\n"
                       "options|Empty|\n"
                       "options|Quoted|\"'x'\"\n"
                       "options|Utf8|caf\xC3\xA9\n"
                       "Numbers|Neg|-12\n"
                       "@Files|0|/path/one\n"
                       "@Files|1|two words\n";
    EXPECT_EQ(ReadWithConfigParser(Path("cp.ini")), want);
}

// ---------------------------------------------------------------------------
// The profile layer itself

TEST(ProfileApiTest, WindowsShapedCalls)
{
    TScratchDir scratch("zrvn_profile");
    ASSERT_FALSE(scratch.Path().empty());
    std::string file = scratch.At("p.ini");

    EXPECT_EQ(ProfileWriteString("S", "Q", "\"quoted\"", file.c_str()), 1);  // stored as given
    char buf[32];
    EXPECT_EQ(ProfileGetString("s", "q", "d", buf, sizeof buf, file.c_str()), 6);
    EXPECT_STREQ(buf, "quoted");
    EXPECT_EQ(ProfileGetString("s", "none", nullptr, buf, sizeof buf, file.c_str()), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(ProfileGetString("s", "q", "d", nullptr, 10, file.c_str()), 0);

    std::string value = "stale";
    EXPECT_FALSE(ProfileReadValue(file.c_str(), "S", "none", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(ProfileReadValue(file.c_str(), "S", "Q", value));
    EXPECT_EQ(value, "quoted");

    errno = 0;
    EXPECT_EQ(ProfileWriteString("S", "K", "a\rb", file.c_str()), 0);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(ProfileWriteString("S", "K", "v", nullptr), 0);
    EXPECT_EQ(ProfileWriteString(nullptr, nullptr, nullptr, nullptr), 1);

    std::vector<std::string> names;
    EXPECT_TRUE(ProfileSectionNames(file.c_str(), names));
    EXPECT_EQ(names, std::vector<std::string>{"S"});
    EXPECT_FALSE(ProfileKeyNames(file.c_str(), "T", names));
    EXPECT_TRUE(names.empty());
}

}  // namespace
