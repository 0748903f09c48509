// The classes of a class web: registration, the list pages byte for byte,
// the class list file carried from one generation to the next, and the
// placeholder pages of undocumented base classes.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "docgen/webrecords.h"
#include "kernel/status.h"
#include "model/dictionary.h"
#include "support/docgen/web_generation.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace fs = std::filesystem;

namespace {

std::string S(const String& s)
{
    return s.c_str();
}

// The last line, "<HEAD>\n", is 7 characters long, and the placeholder page test cuts exactly that
// many off the end, so a change to this line has to be matched there.
const char kHead[] = "<HTML>\n"
                     "<META NAME=\"GENERATOR\" Content=\"Zorvane\">\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<HEAD>\n";
const char kScript[] = "<SCRIPT LANGUAGE = \"JavaScript\">\n<!--\n\t\twindow.defaultStatus=\"Object List\";\n"
                       "//-->\n</SCRIPT>\n";
const char kSheet[] = "<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"StyleSheet.css\">\n";

class ClassListTest : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal in SetUp, so gtest skips the test body instead of running it
    // without a usable system.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        fs::create_directories(Web());
    }

    std::string Web(const std::string& relative = "") const
    {
        return relative.empty() ? sys.At("web") : sys.At("web/" + relative);
    }

    // Builds a new TWebGeneration over the same directory on each call, so the second of two calls
    // gets a new writer and meets the earlier classes through the files on disk. The ASSERT leaves
    // just this helper: after a failed run the calling test goes on to its own checks.
    void Generate(std::initializer_list<std::pair<const char*, int>> classes, int updateWeb)
    {
        TWebGeneration web(sys.System(), Web(), updateWeb);
        ASSERT_TRUE(web.Run(classes)) << web.writer.Status();
    }

    std::string ListFile() const { return ReadText(Web("Objects/ObjectsList.dat")); }

    TSystemFixture sys{"zrvn-classlist"};
};

TEST_F(ClassListTest, TheListPagesOfTwoClassesByteForByte)
{
    // Registered in reverse of the expected order, so the pages have to be sorted. Type 0 shows as
    // Class and 1 as Struct. "TList<1>" takes three forms: TList~1~ as folder and anchor,
    // TList&lt;&gt; as the visible text, and unchanged in the list file.
    Generate({{"TList<1>", 0}, {"CPoint", 1}}, 1);
    const std::string item1 =
        "<DD ID=\"ClassListItem\"><A NAME=\"CPoint\" HREF = \"CPoint/Main.htm\", TARGET = "
        "\"ClassWindow\"> <IMG \nBORDER=0 SRC=\"../Images/_struct0.gif\" ALT=\"Struct\">CPoint</A>\n";
    const std::string item2 =
        "<DD ID=\"ClassListItem\"><A NAME=\"TList~1~\" HREF = \"TList~1~/Main.htm\", TARGET = "
        "\"ClassWindow\"> <IMG \nBORDER=0 SRC=\"../Images/_class0.gif\" ALT=\"Class\">TList&lt;&gt;</A>\n";
    std::string breaks;
    for (int i = 0; i < 27; ++i)
        breaks += "<BR>";
    EXPECT_EQ(ReadText(Web("Objects/List.htm")), std::string(kHead) + "<TITLE>  Object List </TITLE>\n" + kScript +
                                                     kSheet + "</HEAD>\n<BODY ID=\"ClassList\">\n<NOBR>\n<DL>\n" +
                                                     item1 + item2 + breaks + "</DL>\n</NOBR>\n</BODY>\n</HTML>\n");

    const std::string home = "<A HREF = \"Home.htm\" TARGET = \"ClassWindow\"> <IMG \nBORDER=0 "
                             "SRC=\"../Images/_home0.gif\" ALT=\"Go to home page\">&nbsp;&nbsp;Home</A><BR>\n";
    const std::string charts = "<A HREF = \"../Objects/_Top-LevelCharts/_TopLevelIndex.htm\" TARGET = \"ClassWindow\"> "
                               "<IMG \nBORDER=0 SRC=\"../Images/_chart0.gif\" ALT=\"Go to top-level chart index\">"
                               "&nbsp; Top-Level Chart Index</A><BR>\n";
    const std::string about = "<A HREF = \"About.htm\" TARGET = \"ClassWindow\"> <IMG \nBORDER=0 "
                              "SRC=\"../Images/_about0.gif\" ALT=\"Go to About this Web Site\">&nbsp;&nbsp;"
                              "About this Web Site</A><BR>\n";
    // Unlike in List.htm, the line break after the title falls inside the closing tag, before its
    // ">", so the two headings can't share one constant.
    EXPECT_EQ(ReadText(Web("Objects/ListHeader.htm")),
        std::string(kHead) + "<TITLE>  Object List </TITLE\n>" + kScript + kSheet +
            "</HEAD>\n<BODY ID=\"ClassListHeader\">\n<NOBR>\n" + home + charts + about +
            "<H4 ID=\"ListHeaderObjects\">Objects: </H4>\n"
            "<HR WIDTH=\"100%\" SIZE=\"1\" COLOR=BLACK ALIGN=\"CENTER\"></NOBR>\n</BODY>\n</HTML>\n");

    EXPECT_EQ(ListFile(), "[START_OF_CLASS_LIST]\n\"CPoint\" 1\n\"TList<1>\" 0\n[END_OF_CLASS_LIST]\n");
}

// The list's order is the suite's order of names (SceCompareNames): letters
// folded first, then upper case before lower case; classes of an earlier
// generation are merged into that order, and a class written again keeps
// the type it has now.
TEST_F(ClassListTest, TheListFollowsTheOrderOfNamesAcrossGenerations)
{
    // B is in both runs and goes from type 1 to 2, while b is a separate class. a_b comes before
    // ABC because letters fold to lower case: "_" (0x5F) is below "b" (0x62), though it is above
    // "B" (0x42). "~" (0x7E) is above the letters, so a~ follows abc.
    Generate({{"abc", 0}, {"B", 1}, {"a_b", 2}, {"Zed", 0}}, 1);
    Generate({{"ABC", 1}, {"b", 0}, {"a", 3}, {"a~", 0}, {"B", 2}}, 1);
    EXPECT_EQ(ListFile(), "[START_OF_CLASS_LIST]\n\"a\" 3\n\"a_b\" 2\n\"ABC\" 1\n\"abc\" 0\n\"a~\" 0\n"
                          "\"B\" 2\n\"b\" 0\n\"Zed\" 0\n[END_OF_CLASS_LIST]\n");
    const std::string list = ReadText(Web("Objects/List.htm"));
    std::string::size_type at = 0;
    // The ">" and "</A>" around a name pin it whole, so "a" can't match inside "a_b". Each search
    // starts at the previous hit, so a name that stands too early in the page is not found and
    // ends the test.
    for (const char* name : {">a</A>", ">a_b</A>", ">ABC</A>", ">abc</A>", ">a~</A>", ">B</A>", ">b</A>", ">Zed</A>"}) {
        const auto found = list.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << "\n" << list;
        at = found;
    }
}

TEST_F(ClassListTest, AnUpdateKeepsTheClassesOfEarlierGenerations)
{
    Generate({{"A", 1}, {"B", 0}}, 1);
    Generate({{"B", 2}}, 1);
    EXPECT_EQ(ListFile(), "[START_OF_CLASS_LIST]\n\"A\" 1\n\"B\" 2\n[END_OF_CLASS_LIST]\n");
    const std::string list = ReadText(Web("Objects/List.htm"));
    // A was not registered in the second run, so its link and its struct image are rebuilt from
    // the stored name and type alone.
    EXPECT_NE(list.find("HREF = \"A/Main.htm\""), std::string::npos);
    EXPECT_NE(list.find("SRC=\"../Images/_struct0.gif\" ALT=\"Struct\">A</A>"), std::string::npos) << list;
    EXPECT_NE(list.find("SRC=\"../Images/_union0.gif\" ALT=\"Union\">B</A>"), std::string::npos) << list;
}

TEST_F(ClassListTest, AWebWithOnlyTheListPageIsUpdatedFromIt)
{
    // There is no ObjectsList.dat here. In the page the markers stand without brackets and the
    // names without quotes; "Late 1" follows the end marker and is not taken over. The run then
    // writes the entries out in the quoted form of the list file.
    WriteText(Web("Objects/List.htm"), "<HTML>\nSTART_OF_CLASS_LIST\nOld 2\nTMap<2> 0\nEND_OF_CLASS_LIST\n"
                                       "Late 1\n</HTML>\n");
    Generate({{"New", 3}}, 1);
    EXPECT_EQ(ListFile(), "[START_OF_CLASS_LIST]\n\"New\" 3\n\"Old\" 2\n\"TMap<2>\" 0\n[END_OF_CLASS_LIST]\n");
}

TEST_F(ClassListTest, AReplaceRunListsOnlyItsOwnClasses)
{
    Generate({{"A", 1}, {"B", 0}}, 1);
    // Queued beforehand, because Generate does not return until the run is over, so a question
    // asked during it must already have its answer.
    sys.Dialog().Answer(1);
    Generate({{"C", 0}}, 0);
    EXPECT_EQ(ListFile(), "[START_OF_CLASS_LIST]\n\"C\" 0\n[END_OF_CLASS_LIST]\n");
}

TEST_F(ClassListTest, ReplaceModeReadsNoEarlierList)
{
    WriteText(Web("Objects/ObjectsList.dat"), "[START_OF_CLASS_LIST]\nA 1\n[END_OF_CLASS_LIST]\n");
    TWebGeneration web(sys.System(), Web(), 0);
    // Run is not called here, so the test itself steps the path down to Objects before reading.
    web.writer.webPath.AddFile("Objects");
    // A result of 1 does not mean that a list was read: with updateWeb at 0 the call succeeds and
    // leaves listedClasses empty. The same writer and file give one entry once updateWeb is 1.
    EXPECT_EQ(web.writer.ReadClassListFile(), 1);
    EXPECT_TRUE(web.writer.listedClasses.empty());
    web.options.updateWeb = 1;
    EXPECT_EQ(web.writer.ReadClassListFile(), 1);
    EXPECT_EQ(web.writer.listedClasses.size(), 1u);
}

// ---- the reader of the list

TWebPageWriter::TClassTypeMap Read(const std::string& text)
{
    std::istringstream in(text);
    TWebPageWriter::TClassTypeMap classes;
    TWebPageWriter::ReadClassList(in, "[START_OF_CLASS_LIST]", "[END_OF_CLASS_LIST]", classes);
    return classes;
}

std::string Listed(const TWebPageWriter::TClassTypeMap& classes)
{
    std::string out;
    for (const auto& [name, classType] : classes)
        out += "[" + S(name) + "]=" + std::to_string(classType) + " ";
    return out;
}

TEST(ClassListReader, ReadsTheEntriesBetweenTheMarkers)
{
    using namespace std::string_literals;
    const std::string longName(5000, 'N');
    // The type is the last digit of the line and needs no blank before it: "A11" is A1 with type
    // 1, and "Z"1 reads as well. Types 4 and 9 drop their lines, as do a missing name, an unclosed
    // quote, text after the type and a NUL in the line. Of two equal names the first stays. A
    // missing end marker is no failure, but a start marker with a blank before it is not
    // recognised.
    const struct {
        // A std::string and not a char pointer, so that the row with "\0", built with the s
        // suffix, keeps the text behind the NUL.
        std::string text;
        std::string listed;
    } cases[] = {
        {"A 0\n[START_OF_CLASS_LIST]\nB 1\n[END_OF_CLASS_LIST]\nC 2\n", "[B]=1 "},
        {"[START_OF_CLASS_LIST]\r\n  TMap<2>  3\r\n[END_OF_CLASS_LIST]\r\n", "[TMap<2>]=3 "},
        {"[START_OF_CLASS_LIST]\nNoDigit\nFour 4\n\n 1\n\t\nX9\nY 0", "[Y]=0 "},
        {"[START_OF_CLASS_LIST]\nDup 1\nDup 2\n[END_OF_CLASS_LIST]\n", "[Dup]=1 "},
        {"[START_OF_CLASS_LIST]\nA11\nB\t2\n", "[A1]=1 [B]=2 "},
        {"[START_OF_CLASS_LIST]\n" + longName + " 1\n", "[" + longName + "]=1 "},
        {"[START_OF_CLASS_LIST]\nNul\0x 1\nOk 2\n"s, "[Ok]=2 "},
        {" [START_OF_CLASS_LIST]\nA 1\n", ""},
        // Quoted names: a line feed or a digit in a name stays in it.
        {"[START_OF_CLASS_LIST]\n\"TTwo\\nGhost 1\" 0\n \"A B 3\"\t2 \n[END_OF_CLASS_LIST]\n",
            "[A B 3]=2 [TTwo\nGhost 1]=0 "},
        {"[START_OF_CLASS_LIST]\n\"Open 1\n\"X\" 9\n\"Y\" 1 z\n\"\" 1\n\"Z\"1\n", "[Z]=1 "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Listed(Read(c.text)), c.listed) << c.text.substr(0, 80);
}

TEST(ClassListReader, NamesTheLinesThatDoNotRead)
{
    std::istringstream in("\"Before\" 1\n[START_OF_CLASS_LIST]\n\"A\" 1\n\n\"open 2\nOld 0\nno type\n"
                          "\"A\\\" 2\n[END_OF_CLASS_LIST]\nafter\n");
    TWebPageWriter::TClassTypeMap classes;
    std::vector<int> unread;
    TWebPageWriter::ReadClassList(in, "[START_OF_CLASS_LIST]", "[END_OF_CLASS_LIST]", classes, &unread);
    EXPECT_EQ(Listed(classes), "[A]=1 [Old]=0 ");
    EXPECT_EQ(unread, (std::vector<int>{5, 7, 8}));
}

// ---- registration

TEST_F(ClassListTest, ADuplicateClassIsAWarning)
{
    TWebGeneration web(sys.System(), Web(), 1);
    ASSERT_EQ(web.writer.RegisterClass("A", 1), 1);
    sys.Dialog().Answer(0);
    EXPECT_EQ(web.writer.RegisterClass("A", 2), 0);
    EXPECT_EQ(web.writer.Status(), ESP_DUPLICATE_WEB_CLASS);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(sys.Dialog().Last().diagnostic, "A");
    // Clears the status left by the refused duplicate; otherwise the Error() check below would see
    // the old one.
    web.writer.ClearError();

    sys.Dialog().Answer(1);
    // Answer 1 lets the call succeed, but the entry keeps its first type, 1, and the 3 is dropped.
    EXPECT_EQ(web.writer.RegisterClass("A", 3), 1);
    EXPECT_FALSE(web.writer.Error());
    // Checked before the lookup below, because operator[] would insert a missing "A" and change
    // the size.
    EXPECT_EQ(web.writer.classTypes.size(), 1u);
    EXPECT_EQ(web.writer.classTypes["A"], 1);
}

TEST_F(ClassListTest, SourceLiteralsOnlyForAbsolutePaths)
{
    TWebGeneration web(sys.System(), Web(), 1);
    TClassContainer cls;
    cls.name = "CPoint";
    const struct {
        const char* header;
        const char* source;
        const char* expected;
    } cases[] = {
        {"/src/point.h", "/src/point.cpp", "/src/point.h|/src/point.cpp|CPoint"},
        {"point.h", "/src/point.cpp", "||CPoint"},
        {"/src/point.h", "", "||CPoint"},
    };
    TGenDictionary* dictionary = web.writer.GetDictionary();
    // The rows share one dictionary and one class, so the second row also shows that the paths of
    // the first are blanked. One relative or empty path blanks both literals; the name is set
    // regardless.
    for (const auto& c : cases) {
        cls.headerFile = c.header;
        cls.sourceFile = c.source;
        web.writer.SetSourceLiterals(cls);
        String text;
        ASSERT_TRUE(dictionary->Expand("$(_headerfile)|$(_sourcefile)|$(_objectname)", text));
        EXPECT_EQ(S(text), c.expected);
    }
}

TEST(ClassAnchor, WithAndWithoutAName)
{
    // The last argument becomes the NAME attribute; when it is empty, the attribute is left out
    // altogether.
    EXPECT_EQ(S(TWebPageWriter::ClassAnchor("TList~1~", "Main", "TList&lt;&gt;", "TList~1~")),
        "<A NAME=\"TList~1~\" HREF = \"TList~1~/Main.htm\", TARGET = \"ClassWindow\"> TList&lt;&gt;</A>");
    EXPECT_EQ(S(TWebPageWriter::ClassAnchor("CPoint", "Main", "CPoint", "")),
        "<A HREF = \"CPoint/Main.htm\", TARGET = \"ClassWindow\"> CPoint</A>");
}

// ---- placeholder pages

TEST_F(ClassListTest, AMissingClassPageIsWrittenOnceAndNeverOverAPage)
{
    TWebGeneration web(sys.System(), Web(), 1);
    web.writer.webPath.AddFile("Objects");
    ASSERT_EQ(web.writer.WriteMissingClassPage("TList<int>"), 1) << web.writer.Status();
    const std::string page = ReadText(Web("Objects/TList~1~/Main.htm"));
    // sizeof counts the closing NUL, hence the 1; the 7 drops "<HEAD>\n". rfind with position 0
    // can match just at the start, which makes this a prefix test.
    EXPECT_EQ(page.rfind(std::string(kHead, sizeof kHead - 1 - 7), 0), 0u) << page;
    EXPECT_NE(page.find("TList&lt;int&gt;"), std::string::npos) << page;
    EXPECT_EQ(page.find("TList<int>"), std::string::npos) << page;
    // Two steps up, where List.htm needs one, because this page lies in a folder of its own below
    // Objects.
    EXPECT_NE(page.find("SRC=\"../../Images/_class1.gif\""), std::string::npos) << page;
    // The 15 characters are the expected ending itself, so the page must end without a line feed.
    EXPECT_EQ(page.substr(page.size() - 15), "</BODY>\n</HTML>");

    // TList<T> maps to the same folder as TList<int>, TList~1~, so the second call meets this
    // text. It still returns 1 and leaves the page alone.
    WriteText(Web("Objects/TList~1~/Main.htm"), "the class's own page");
    ASSERT_EQ(web.writer.WriteMissingClassPage("TList<T>"), 1);
    EXPECT_EQ(ReadText(Web("Objects/TList~1~/Main.htm")), "the class's own page");

    // A name that looks like a reference stays as it is.
    ASSERT_EQ(web.writer.WriteMissingClassPage("A$(_ImageDir)&"), 1);
    // The characters "$", "(", ")" and "&" each become "~" in the folder name; in the page the
    // reference stays unexpanded and just "&" is escaped.
    const std::string odd = ReadText(Web("Objects/A~~_ImageDir~~/Main.htm"));
    EXPECT_NE(odd.find("A$(_ImageDir)&amp;"), std::string::npos) << odd;
}

// ---- a class list file that cannot be committed

class FileSizeLimit {
public:
    // Lowers the soft limit alone: the hard limit stays, so the destructor may raise the soft one
    // again without privileges. The limit holds for the whole process, so keep the object's scope
    // tight.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // an error that the writer can report.
        oldHandler = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved{};
    sighandler_t oldHandler;
};

TEST_F(ClassListTest, AListFileThatCannotBeClosedIsAWarningAndTheOldOneStays)
{
    const std::string old = "[START_OF_CLASS_LIST]\nOld 1\n[END_OF_CLASS_LIST]\n";
    WriteText(Web("Objects/ObjectsList.dat"), old);
    // Answer 1 carries on past the warning and 0 cancels; the old file must survive both.
    for (int answer : {1, 0}) {
        TWebGeneration web(sys.System(), Web(), 1);
        web.writer.webPath.AddFile("Objects");
        // The 40 entries alone take 470 bytes, 10 of 11 and 30 of 12, well over the limit of 200.
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(web.writer.RegisterClass(("Class" + std::to_string(i)).c_str(), 0), 1);
        // Empties the record, so that the count below covers this write and not the previous pass.
        sys.Dialog().Clear();
        sys.Dialog().Answer(answer);
        int result = 0;
        {
            // The inner block lifts the limit before the checks, which may themselves write
            // output.
            FileSizeLimit limit(200);
            result = web.writer.WriteClassListFile();
        }
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Warning);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_WRITE_ERROR);
        EXPECT_EQ(result, answer);
        // The dialog records ESP_WRITE_ERROR in both passes, but the writer ends with status 0
        // after going on and ESP_CANCELED after cancelling.
        EXPECT_EQ(web.writer.Status(), answer ? 0 : ESP_CANCELED);
        EXPECT_EQ(ListFile(), old);
    }
}

}  // namespace
