// Build tags: the process-wide database and the loading of the tag data files
// named by the profiles.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/buildtagexpr.h"
#include "support/kernel/scripted_dialog.h"
#include "support/kernel/system_fixture.h"
#include "support/model/preprocessor.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

int deleted = 0;
class TCountedDatabase : public TBuildTagDatabase {
public:
    TCountedDatabase() : TBuildTagDatabase(nullptr) {}
    ~TCountedDatabase() override { ++deleted; }
};

TEST(BuildTagDatabase, SetInstanceDeletesOnlyAnOwnedInstance)
{
    TBuildTagDatabase::SetInstance(nullptr, 0);
    deleted = 0;
    auto* owned = new TCountedDatabase;
    TBuildTagDatabase::SetInstance(owned, 1);
    EXPECT_EQ(TBuildTagDatabase::GetInstance(), owned);
    TCountedDatabase borrowed;
    TBuildTagDatabase::SetInstance(&borrowed, 0);
    EXPECT_EQ(deleted, 1);
    TBuildTagDatabase::SetInstance(nullptr, 0);
    EXPECT_EQ(deleted, 1);  // the borrowed one is left alone

    TBuildTagDatabase* made = TBuildTagDatabase::GetSafeInstance(nullptr, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TBuildTagDatabase::GetSafeInstance(nullptr, 1), made);
    EXPECT_EQ(made->GetNumBuildTags(), 0);
    TBuildTagDatabase::SetInstance(nullptr, 0);
}

// Tag data files named by the user profile of a system over the build tree.
class BuildTagFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        system = &sys.System();
        dialog = &sys.Dialog();
        // The common directory is the test's own, holding no ZrvnTags.dat:
        // the one the build ships would add its tags to every test's.
        std::filesystem::create_directory(sys.At("common"));
        sys.OverrideSystemSettings("[System]\nCommonDir=" + sys.At("common") + "\n");
        TBuildTagDatabase::SetInstance(nullptr, 0);
    }
    std::string File(const char* name, const std::string& text)
    {
        std::ofstream(sys.At(name)) << text;
        return sys.At(name);
    }
    void Name(int n, const std::string& file)
    {
        std::string key = "BuildTagData" + std::to_string(n);
        ASSERT_TRUE(system->GetUserProfile(0)->WriteString("Options", key.c_str(), file.c_str()));
    }

    TSystemFixture sys{"zrvn-buildtags"};
    TSystem* system = nullptr;
    TScriptedDialog* dialog = nullptr;
};

TEST_F(BuildTagFiles, DefinitionsFromFilesInOrderFirstOneStays)
{
    Name(0, File("first.dat", "; Zorvane Build Tag Data File\n\n  WIN = defined(_WIN32)  \nCMP=VERSION == 3\n"));
    Name(1, File("second.dat", "WIN=defined(OTHER)\nUNIX=defined(__unix__)\r\n"));
    Name(2, "missing.dat");

    TBuildTagDatabase* db = TBuildTagDatabase::GetSafeInstance(system, 1);
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->Lookup("WIN"), "defined(_WIN32)");
    EXPECT_STREQ(db->Lookup("CMP"), "VERSION == 3");  // split at the first "="
    EXPECT_STREQ(db->Lookup("UNIX"), "defined(__unix__)");
    EXPECT_EQ(db->Lookup("win"), nullptr);
    EXPECT_EQ(db->GetNumBuildTags(), 3);

    // The missing file and the absent ZrvnTags.dat were shown as information.
    ASSERT_EQ(dialog->Count(), 2);
    EXPECT_EQ(dialog->Messages()[0].kind, TScriptedDialog::Info);
    EXPECT_EQ(dialog->Messages()[0].status, ESP_FILE_NOT_FOUND);
    EXPECT_EQ(dialog->Messages()[0].diagnostic, "missing.dat");
    EXPECT_EQ(dialog->Messages()[1].kind, TScriptedDialog::Info);
    EXPECT_NE(dialog->Messages()[1].diagnostic.find("ZrvnTags.dat"), std::string::npos);
}

TEST_F(BuildTagFiles, BadLineStopsItsFileWithLocation)
{
    std::string bad = File("bad.dat", "A=1\n=\nB=2\n");
    Name(0, bad);
    Name(1, File("good.dat", "C=3\n"));
    TBuildTagDatabase* db = TBuildTagDatabase::GetSafeInstance(system, 1);
    EXPECT_STREQ(db->Lookup("A"), "1");
    EXPECT_EQ(db->Lookup("B"), nullptr);
    EXPECT_STREQ(db->Lookup("C"), "3");
    ASSERT_GE(dialog->Count(), 1);
    EXPECT_EQ(dialog->Messages()[0].status, ESP_BAD_TAG_DATA);
    EXPECT_EQ(dialog->Messages()[0].diagnostic, "=");
    EXPECT_NE(dialog->Messages()[0].location.find(bad + "(2)"), std::string::npos) << dialog->Messages()[0].location;

    // Without reporting, loading stops at the failing file.
    TBuildTagDatabase strict(system);
    EXPECT_EQ(strict.LoadBuildTagData(0), 0);
    EXPECT_EQ(strict.Status(), ESP_BAD_TAG_DATA);
    EXPECT_EQ(strict.Lookup("C"), nullptr);
}

TEST(BuildTagDatabase, EverySystemObjectDropsTheInstanceWhenItEnds)
{
    auto* database = new TBuildTagDatabase(nullptr);
    {
        TSystemFixture sys;
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        TBuildTagDatabase::SetInstance(database, 1);
        EXPECT_EQ(TBuildTagDatabase::GetInstance(), database);
    }
    EXPECT_EQ(TBuildTagDatabase::GetInstance(), nullptr);
}

// A database whose dialogs are scripted, as a program's would be.
class TScriptedTagDatabase : public TBuildTagDatabase {
public:
    explicit TScriptedTagDatabase(TSystem* system = nullptr) : TBuildTagDatabase(system) {}
    using TBuildTagDatabase::GetDefaultTagName;

    int UICreateNewBuildTag(String& name, const char* expression, const char* file) override
    {
        calls.push_back(std::string("create ") + expression);
        if (!createAnswer)
            return Fail(ESP_CANCELED);
        name = createName.c_str();
        return TBuildTagDatabase::UICreateNewBuildTag(name, expression, file);
    }
    int UISelectBuildTag(String& name, const char* names, const char*) override
    {
        calls.push_back(std::string("select ") + names);
        if (selectName.empty())
            return Fail(ESP_CANCELED);
        name = selectName.c_str();
        return 1;
    }
    int UISelectTagFile(String& file) override
    {
        calls.push_back("file");
        if (tagFile.empty())
            return Fail(ESP_CANCELED);
        file = tagFile.c_str();
        return 1;
    }

    int createAnswer = 1;
    std::string createName;
    std::string selectName;
    std::string tagFile;
    std::vector<std::string> calls;
};

class BuildTagCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        db.tagFile = file;
    }
    // Creates the tag without a user; the expected style and text, then the
    // condition that formatting gives back.
    void Check(const char* condition, char style, const char* text, const char* formatted)
    {
        TBuildTag tag;
        ASSERT_TRUE(db.CreateBuildTag(tag, condition, file.c_str(), 1)) << condition << ": " << db.Status();
        EXPECT_EQ(tag.GetStyle(), style) << condition;
        EXPECT_STREQ(tag.GetValue(), text) << condition;
        String expression;
        ASSERT_TRUE(db.Format(tag, expression, 1)) << condition;
        EXPECT_STREQ(expression, formatted) << condition;
    }

    TScratchDir dir{"zrvn-tags"};
    std::string file = dir.At("tags.dat");
    TScriptedTagDatabase db;
};

TEST_F(BuildTagCreation, ShortConditionsStayInTheFieldLongOnesBecomeLookups)
{
    Check("defined(WIN32)", '2', "WIN32", "defined(WIN32)");
    Check("!defined(SYMBOL)", '6', "SYMBOL", "!defined(SYMBOL)");
    Check("!X", '4', "X", "!X");
    Check("VERSION >= 300", '0', "VERSION >= 300", "VERSION >= 300");  // 14 characters
    Check("VERSION>=3000", '1', "%Tag0", "VERSION >= 3000");           // 15 once formatted
    Check("!(VERSION >= 3000)", '0', "VERSION < 3000", "VERSION < 3000");
    Check("!defined A_VERY_LONG_SYMBOL_NAME", '7', "%Tag1", "!defined(A_VERY_LONG_SYMBOL_NAME)");
    Check("VERSION >= 3000", '1', "%Tag0", "VERSION >= 3000");  // the same definition again
    Check("not a valid expression", '1', "%Tag2", "not a valid expression");
    EXPECT_EQ(ReadText(file), "; Zorvane Build Tag Data File\n\n%Tag0=VERSION >= 3000\n%Tag1=A_VERY_LONG_SYMBOL_NAME\n"
                              "%Tag2=not a valid expression\n");
    EXPECT_STREQ(db.Lookup("%Tag1"), "A_VERY_LONG_SYMBOL_NAME");
    EXPECT_TRUE(db.calls.empty());  // no dialog without a user

    // Without look-up the name is the text; an unknown name fails.
    TBuildTag tag;
    tag.Set('1', "%Tag0");
    String expression;
    ASSERT_TRUE(db.Format(tag, expression, 0));
    EXPECT_STREQ(expression, "%Tag0");
    tag.Set('5', "NOWHERE");
    EXPECT_FALSE(db.Format(tag, expression, 1));
    EXPECT_EQ(db.Status(), ESP_TAG_LOOKUP_FAILED);
    EXPECT_STREQ(db.DiagMsg(), "NOWHERE");
}

// A negated condition at the nesting limit is stored without its '!' and
// formats back to itself: the '!' goes back on as a tree, without the
// parentheses around the text that would take it past the limit.
TEST_F(BuildTagCreation, ANegationAtTheNestingLimitFormatsBack)
{
    const std::string condition = "!" + std::string(TBuildTagExprCompiler::kMaxNesting - 2, '~') + "X";
    TBuildTag tag;
    ASSERT_TRUE(db.CreateBuildTag(tag, condition.c_str(), file.c_str(), 1)) << db.Status();
    EXPECT_TRUE(tag.IsInvert());
    String expression;
    ASSERT_TRUE(db.Format(tag, expression, 1));
    EXPECT_EQ(std::string(expression.c_str()), condition);
    EXPECT_TRUE(TBuildTagExpr(expression).Compile());
}

// A condition at the nesting limit whose tag the user then inverts formats
// to a negation that reads back, not to a text one level too deep.
TEST_F(BuildTagCreation, AConditionAtTheLimitInvertedFormatsToATextThatReadsBack)
{
    const std::string condition = std::string(TBuildTagExprCompiler::kMaxNesting - 1, '~') + "X";
    TBuildTag tag;
    ASSERT_TRUE(db.CreateBuildTag(tag, condition.c_str(), file.c_str(), 1)) << db.Status();
    EXPECT_FALSE(tag.IsInvert());
    tag.ToggleInvert();
    String expression;
    ASSERT_TRUE(db.Format(tag, expression, 1));
    EXPECT_EQ(std::string(expression.c_str()), "!" + condition);
    EXPECT_TRUE(TBuildTagExpr(expression).Compile());

    // And it is stored back as the same tag.
    TBuildTag again;
    ASSERT_TRUE(db.CreateBuildTag(again, expression, file.c_str(), 1)) << db.Status();
    EXPECT_TRUE(again.IsInvert());
    EXPECT_STREQ(again.GetValue(), tag.GetValue());
}

TEST_F(BuildTagCreation, ChoosingAmongDefinitions)
{
    ASSERT_TRUE(db.AddBuildTag("ZB", "defined(A) && defined(B)", 1));
    ASSERT_TRUE(db.AddBuildTag("ZA", "defined(A)&&defined(B)", 1));
    ASSERT_TRUE(db.AddBuildTag("NAME_TOO_LONG_FOR_A_TAG", "defined(C) || defined(D)", 1));
    String names;
    EXPECT_EQ(db.FindExprTags("defined A && defined B", names), 2);
    EXPECT_STREQ(names, "ZA;ZB");

    // Without a user the first in name order; with one, the user's choice.
    Check("defined(A)&&defined(B)", '1', "ZA", "defined(A) && defined(B)");
    db.selectName = "ZB";
    TBuildTag tag;
    ASSERT_TRUE(db.CreateBuildTag(tag, "defined(A) && defined(B)", nullptr, 0));
    EXPECT_STREQ(tag.GetValue(), "ZB");
    ASSERT_EQ(db.calls.size(), 1u);
    EXPECT_EQ(db.calls[0], "select ZA;ZB");

    // The user cancels: the tag stays as it was.
    db.selectName.clear();
    tag.Set('2', "KEEP");
    EXPECT_FALSE(db.CreateBuildTag(tag, "defined(A) && defined(B)", nullptr, 0));
    EXPECT_EQ(db.Status(), ESP_CANCELED);
    EXPECT_STREQ(tag.GetValue(), "KEEP");
    EXPECT_EQ(tag.GetStyle(), '2');

    // A name that a field cannot hold whole is never put into one: a new
    // definition is made instead, by the user's dialog and in the chosen file.
    db.ClearError();
    db.calls.clear();
    db.createName = "CD";
    ASSERT_TRUE(db.CreateBuildTag(tag, "defined(C) || defined(D)", nullptr, 0));
    EXPECT_STREQ(tag.GetValue(), "CD");
    EXPECT_EQ(tag.GetStyle(), '1');
    EXPECT_EQ(db.calls, (std::vector<std::string>{"create defined(C) || defined(D)", "file"}));
    EXPECT_EQ(ReadText(file), "; Zorvane Build Tag Data File\n\nCD=defined(C) || defined(D)\n");

    db.createAnswer = 0;
    EXPECT_FALSE(db.CreateBuildTag(tag, "defined(E) || defined(F)", nullptr, 0));
    EXPECT_EQ(db.Status(), ESP_CANCELED);
    db.ClearError();
    db.createAnswer = 1;
    db.createName = "A_NAME_OF_20_CHARS__";
    EXPECT_FALSE(db.CreateBuildTag(tag, "defined(E) || defined(F)", nullptr, 0));
    EXPECT_EQ(db.Status(), ESP_BAD_TAG_DATA);
    EXPECT_STREQ(tag.GetValue(), "CD");

    // A condition met again finds the definitions made since it was last met.
    db.ClearError();
    db.calls.clear();
    db.createName = "GH";
    ASSERT_TRUE(db.CreateBuildTag(tag, "defined(G) || defined(H)", nullptr, 0));
    ASSERT_TRUE(db.CreateBuildTag(tag, "defined(G) || defined(H)", nullptr, 0));
    EXPECT_STREQ(tag.GetValue(), "GH");
    ASSERT_TRUE(db.AddBuildTag("AGH", "defined(G)||defined(H)", 1));
    db.selectName = "AGH";
    ASSERT_TRUE(db.CreateBuildTag(tag, "defined(G) || defined(H)", nullptr, 0));
    EXPECT_STREQ(tag.GetValue(), "AGH");
    EXPECT_EQ(db.calls, (std::vector<std::string>{"create defined(G) || defined(H)", "file", "select AGH;GH"}));
}

TEST_F(BuildTagCreation, DefinitionsNamesAndQueries)
{
    ASSERT_TRUE(db.AddBuildTag("N", "!(a < b)", 1));
    EXPECT_STREQ(db.Lookup("N"), "a >= b");
    ASSERT_TRUE(db.AddBuildTag("K", "  !(a<b) ", 0));
    EXPECT_STREQ(db.Lookup("K"), "!(a<b)");
    EXPECT_FALSE(db.AddBuildTag("M", "a <", 1));
    EXPECT_EQ(db.Status(), ESP_BAD_TAG_EXPRESSION);
    EXPECT_STREQ(db.DiagMsg(), "a <");
    EXPECT_EQ(db.Lookup("M"), nullptr);
    ASSERT_TRUE(db.AddBuildTag("N", "other", 1));  // the first definition stays
    EXPECT_STREQ(db.Lookup("N"), "a >= b");

    String names;
    EXPECT_EQ(db.FindExprTags("!(a<b)", names), 1);  // optimised before comparing
    EXPECT_STREQ(names, "N");
    EXPECT_EQ(db.FindExprTags("c", names), 0);
    EXPECT_STREQ(names, "");
    // The definition that did not stay names nothing.
    EXPECT_EQ(db.FindExprTags("other", names), 0);
    // A definition added later is found at once.
    ASSERT_TRUE(db.AddBuildTag("P", "a >= b", 0));
    EXPECT_EQ(db.FindExprTags("!(a<b)", names), 2);
    EXPECT_STREQ(names, "N;P");

    EXPECT_STREQ(db.GetDefaultTagName(nullptr), "%Tag0");
    db.AddBuildTag("%Tag0", "1", 0);
    db.AddBuildTag("%Tag1", "2", 0);
    EXPECT_STREQ(db.GetDefaultTagName(nullptr), "%Tag2");
    EXPECT_STREQ(db.GetDefaultTagName("X"), "X%Tag0");

    std::vector<std::string> seen;
    db.EnumBuildTags(
        [](const char* name, const char*, void* data) {
            auto* list = static_cast<std::vector<std::string>*>(data);
            list->push_back(name);
            return list->size() < 3 ? 1 : 0;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"%Tag0", "%Tag1", "K"}));

    String name;
    EXPECT_FALSE(db.TBuildTagDatabase::UIBrowseTags(name));
    EXPECT_EQ(db.Status(), ESP_CANCELED);
    db.ClearError();
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name, nullptr, file.c_str()));
    EXPECT_EQ(db.Status(), ESP_CANCELED);
    name = "";
    EXPECT_TRUE(db.TBuildTagDatabase::UISelectBuildTag(name, " first ; second", "x"));
    EXPECT_STREQ(name, "first");
}

// New definitions go into any regular data file the user may write, a
// team's group-writable one too; a link, a folder or a FIFO is not written.
TEST_F(BuildTagCreation, DataFilesAreWrittenWhenTheUserMayWriteThem)
{
    String name;
    // A new file begins with the header; an existing one is appended to.
    ASSERT_TRUE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T1", "defined(T1)", file.c_str()));
    ASSERT_TRUE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T2", "defined(T2)", file.c_str()));
    EXPECT_EQ(ReadText(file), "; Zorvane Build Tag Data File\n\nT1=defined(T1)\nT2=defined(T2)\n");
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // A new file has the mode the user's umask leaves (a team's umask may
    // leave the group its write bit).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    // A relative name is found along the search path ($ZORVANE first).
    ::mkdir(dir.At("shared").c_str(), 0755);
    std::ofstream(dir.At("shared/team.dat")) << "OLD=1\n";
    TEnvOverride zorvane("ZORVANE", dir.At("shared"));
    ASSERT_TRUE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T3", "defined(T3)", "team.dat"));
    EXPECT_EQ(ReadText(dir.At("shared/team.dat")), "OLD=1\nT3=defined(T3)\n");

    // A team's file that the group may write is written too.
    ASSERT_EQ(::chmod(dir.At("shared/team.dat").c_str(), 0664), 0);
    ASSERT_TRUE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T4", "defined(T4)", "team.dat"));
    EXPECT_STREQ(db.Lookup("T4"), "defined(T4)");

    // A file the user may not write is only read (root may write any).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.At("shared/team.dat").c_str(), 0444), 0);
        EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T5", "defined(T5)", "team.dat"));
        EXPECT_EQ(db.Status(), ESP_CANT_OPEN_FILE);
        EXPECT_EQ(std::string(db.DiagMsg()), dir.At("shared/team.dat"));
        EXPECT_EQ(db.Lookup("T5"), nullptr);
        db.ClearError();
    }
    EXPECT_EQ(ReadText(dir.At("shared/team.dat")), "OLD=1\nT3=defined(T3)\nT4=defined(T4)\n");

    // A symbolic link is not followed, to a file of the user's own neither.
    ASSERT_EQ(::symlink(file.c_str(), dir.At("link.dat").c_str()), 0);
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T5", "defined(T5)", dir.At("link.dat").c_str()));
    EXPECT_EQ(db.Status(), ESP_CANT_OPEN_FILE);
    db.ClearError();

    // Not a regular file.
    ::mkfifo(dir.At("pipe.dat").c_str(), 0600);
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T6", "defined(T6)", dir.At("pipe.dat").c_str()));
    EXPECT_EQ(db.Status(), ESP_CANT_OPEN_FILE);
    db.ClearError();
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T7", "defined(T7)", dir.Path().c_str()));
    db.ClearError();
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T8", "1", dir.At("missing/tags.dat").c_str()));
    EXPECT_EQ(db.Status(), ESP_CANT_OPEN_FILE);
    db.ClearError();

    // A line that would read back as something else is not written.
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "A=B", "1", file.c_str()));
    EXPECT_EQ(db.Status(), ESP_BAD_TAG_DATA);
    db.ClearError();
    EXPECT_FALSE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T9", "1\nEVIL=1", file.c_str()));
    EXPECT_EQ(db.Status(), ESP_BAD_TAG_DATA);
    EXPECT_EQ(ReadText(file), "; Zorvane Build Tag Data File\n\nT1=defined(T1)\nT2=defined(T2)\n");

    // An empty file gets the header first.
    std::ofstream(dir.At("empty.dat")).flush();
    ASSERT_TRUE(db.TBuildTagDatabase::UICreateNewBuildTag(name = "T10", "1", dir.At("empty.dat").c_str()));
    EXPECT_EQ(ReadText(dir.At("empty.dat")), "; Zorvane Build Tag Data File\n\nT10=1\n");
}

// Whether /proc/locks shows a process waiting for a flock of the inode.
bool SomeoneWaitsForTheLock(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    const std::string tail = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(tail) != std::string::npos)
            return true;
    return false;
}

// A definition is appended under the file's lock: while another program
// holds it, the append waits, and its line comes after that program's.
TEST_F(BuildTagCreation, AppendsWaitForTheLockOfTheDataFile)
{
    std::ofstream(file) << "OLD=1\n";
    const int holder = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    struct stat info;
    ASSERT_EQ(::fstat(holder, &info), 0);

    std::atomic<bool> done{false};
    int answer = 0;
    std::thread adder([&] {
        String name = "T1";
        answer = db.TBuildTagDatabase::UICreateNewBuildTag(name, "defined(T1)", file.c_str());
        done = true;
    });
    // No deadline: the append either waits for the lock or ends.
    while (!done && !SomeoneWaitsForTheLock(info.st_ino))
        std::this_thread::yield();
    EXPECT_FALSE(done) << "the append did not wait for the lock";
    const std::string mine = "MINE=1\n";
    EXPECT_EQ(::write(holder, mine.data(), mine.size()), static_cast<ssize_t>(mine.size()));
    ::close(holder);
    adder.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ReadText(file), "OLD=1\nMINE=1\nT1=defined(T1)\n");
}

// CreateBuildTag then Format gives a condition with the same meaning, as the
// C preprocessor sees it, whatever the symbols are.
TEST_F(BuildTagCreation, RoundTripKeepsTheMeaning)
{
    const char* conditions[] = {"defined(A)", "!defined(A)", "defined A && !defined(B)", "!(defined(A) || defined(B))",
        "A > 2", "!(A > 2)", "A - (B - 1) > 0", "A*B == 6 || !defined(C)", "(A | B) & 4", "!(A && B)", "A ? B : 3",
        "!!A", "-(A - B) < 0", "~(A | B) != -1", "defined(SOME_RATHER_LONG_NAME)", "!defined SOME_RATHER_LONG_NAME",
        "A < 3 ? !defined(B) : defined(C)", "!(A - -B > 4 && !(C <= 1))", "A-(B-C)", "!(A/(B+1) >= 2)"};
    std::vector<std::pair<std::string, std::string>> formatted;
    for (const char* condition : conditions) {
        TBuildTag tag;
        ASSERT_TRUE(db.CreateBuildTag(tag, condition, file.c_str(), 1)) << condition;
        String expression;
        ASSERT_TRUE(db.Format(tag, expression, 1)) << condition;
        formatted.emplace_back(condition, expression.c_str());
    }

    const char* assignments[][3] = {
        {nullptr, nullptr, nullptr}, {"1", "2", nullptr}, {"3", "0", "1"}, {"5", "5", "5"}, {nullptr, "7", "0"}};
    TPreprocessorCheck cpp;
    int n = 0;
    for (const auto& values : assignments) {
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr)
                cpp.Define(names[i], values[i]);
            else
                cpp.Undefine(names[i]);
        }
        for (const auto& [condition, expression] : formatted)
            cpp.Expect("!(" + condition + ") == !(" + expression + ")", 1, "#" + std::to_string(n++));
    }
    std::string report;
    EXPECT_TRUE(cpp.Run(report)) << report;
}

// The DX reader and writer convert with the process's instance, loaded on
// first use.
TEST_F(BuildTagFiles, TheInstanceConverts)
{
    Name(0, File("conv.dat", "WIDE=defined(_WIN32) || defined(_WIN64)\n"));
    TBuildTagDatabase* converter = TBuildTagDatabase::GetSafeInstance(system, 1);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter, TBuildTagDatabase::GetInstance());
    EXPECT_EQ(TBuildTagDatabase::GetSafeInstance(system, 1), converter);

    TBuildTag tag;
    tag.Set('5', "WIDE");
    String expression;
    ASSERT_TRUE(converter->Format(tag, expression, 1));
    EXPECT_STREQ(expression, "!defined(_WIN32) && !defined(_WIN64)");
    ASSERT_TRUE(converter->CreateBuildTag(tag, "defined(_WIN32)||defined(_WIN64)", nullptr, 1));
    EXPECT_EQ(tag.GetStyle(), '1');
    EXPECT_STREQ(tag.GetValue(), "WIDE");

    // A new definition goes to the first data file, as the DX reader asks.
    ASSERT_TRUE(converter->CreateBuildTag(tag, "!(defined(_WIN32) || defined(_WIN64))", nullptr, 1));
    EXPECT_EQ(tag.GetStyle(), '1');
    EXPECT_STREQ(tag.GetValue(), "%Tag0");
    EXPECT_EQ(ReadText(sys.At("conv.dat")),
        "WIDE=defined(_WIN32) || defined(_WIN64)\n%Tag0=!defined(_WIN32) && !defined(_WIN64)\n");
    TBuildTagDatabase::SetInstance(nullptr, 0);
}

}  // namespace
