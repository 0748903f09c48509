// The class hierarchy of the web: the relation built from the stream and
// "Charts.dat", the chart pages row by row, what an update rewrites, and the
// stops for corrupt relations, cancels and tiles that cannot be written.
//
// Every test generates a small web in a scratch folder. The footer template
// and the navigation image of the site are fixtures of these tests.
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/newengine.h"
#include "docgen/classhierarchy.h"
#include "docgen/htmloptions.h"
#include "kernel/profile.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "support/kernel/esp_failure.h"
#include "support/kernel/gif_reader.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

namespace fs = std::filesystem;

// A class as the stream gives it. The order of the bases matters: the first becomes the parent,
// the others are further bases. Only pointers are held, so the names must outlive the definition.
struct ClassDef {
    const char* name;
    std::vector<const char*> bases;
};

// The family of the chart tests: A, B (base A), C (base B); C has the
// subclasses E and F, and F a second base D.
const std::vector<ClassDef> kFamily = {
    {"A", {}}, {"B", {"A"}}, {"C", {"B"}}, {"D", {}}, {"E", {"C"}}, {"F", {"C", "D"}}};

// $(_ImageDir) must have become ../../Images/ in a finished page. Rows also uses the opening tag
// of this paragraph to find the end of a chart.
const char kFooter[] = "<P ID=\"Footer\"> $(_ImageDir)footer.gif </P>\n";

// A test asks Hierarchy for an object in replace mode (0) or update mode (1), feeds it classes
// with Add and lets Run write pages, tiles and "Charts.dat" below `web`. Generate does all three
// steps; tests that need a dialog, a limit or a failure take them one by one.
class ClassHierarchyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        engine = std::make_unique<TNewEngine>(&sys.System(), nullptr);
        const std::string path = sys.At("footer.tpl");
        WriteText(path, kFooter);
        // Enters the template under the very name that options.footerTemplate selects below; the
        // two strings have to stay the same.
        ASSERT_TRUE(
            sys.System().GetUserProfile(0)->WriteString("Templates", "Web Page Footer (Standard)", path.c_str()));
        // Comes after the entry is written, so that a template list cached earlier cannot hide it.
        sys.System().UnloadTemplateCache();
        options.webDirectory = web.c_str();
        options.footerTemplate = "Web Page Footer (Standard)";
        // The tile width checked in EveryTileAndLinkOfTheChartPagesIsFound rests on this size.
        options.nodeSize = THTMLOptions::NodeSmall;
    }

    std::unique_ptr<TClassHierarchy> Hierarchy(int update, TStatusDialog* dialog = nullptr)
    {
        // The hierarchy is given the address of the fixture's one options object, so a second call
        // changes the object that an earlier hierarchy was given as well.
        options.updateWeb = update;
        return std::make_unique<TClassHierarchy>(&sys.System(), engine.get(), &options, dialog, 0);
    }

    static void Add(TClassHierarchy& h, const std::vector<ClassDef>& classes)
    {
        for (const ClassDef& c : classes) {
            // A class without bases still passes a list, an empty one.
            TArgv bases;
            for (const char* base : c.bases)
                bases.Add(base);
            h.AddClass(c.name, &bases);
        }
    }

    int Run(TClassHierarchy& h) { return h.GenerateHierarchicalTrees(objects.c_str(), images.c_str()); }

    // A whole generation over `classes`; the hierarchy for a look at its model.
    std::unique_ptr<TClassHierarchy> Generate(const std::vector<ClassDef>& classes, int update, int expected = 1)
    {
        auto h = Hierarchy(update);
        Add(*h, classes);
        // Not fatal, so the caller gets the hierarchy after a failed run too and can look at its
        // model.
        EXPECT_EQ(Run(*h), expected) << EspFailure(*h);
        return h;
    }

    std::string Page(const std::string& relative) { return ReadText(objects + "/" + relative); }

    // Declared before the engine, which is given its system, and so destroyed after it. The paths
    // below are each built from the one before, which fixes their order too.
    TSystemFixture sys{"zrvn-hierarchy"};
    std::unique_ptr<TNewEngine> engine;
    THTMLOptions options;
    const std::string web = sys.At("web");
    const std::string objects = web + "/Objects";
    const std::string images = web + "/Images";
};

// ---- reading the pages

// The rows of a chart page, each a list of tiles "image|alternative
// text|target".
std::vector<std::vector<std::string>> Rows(const std::string& page)
{
    // The chart lies between the end of the heading and the two breaks before the footer. Where
    // the last row ends in a break of its own, three stand in a line and the match begins at the
    // second, so the row keeps its own.
    const std::size_t start = page.find(" </H1>\n");
    const std::size_t end = page.find("<BR><BR>\n<P ID=\"Footer\">");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    std::vector<std::vector<std::string>> rows;
    if (start == std::string::npos || end == std::string::npos)
        return rows;
    std::string body = page.substr(start + 7, end - start - 7);
    // Two forms of a tile: groups 1 to 3 are target, image and alternative text of a linked one,
    // groups 4 and 5 image and text of a plain one. The line feed inside the tag is part of the
    // page's format.
    static const std::regex tile(
        "<A \nHREF=\"([^\"]*)\" TARGET=\"ClassWindow\"><IMG BORDER=0 SRC=\"([^\"]*)\" ALT=\"([^\"]*)\"></A>|"
        "<IMG \nBORDER=0 SRC=\"([^\"]*)\" ALT=\"([^\"]*)\">");
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t br = body.find("<BR>", pos);
        // The last piece may have no break behind it and then runs to the end of the body.
        const std::string row = body.substr(pos, br == std::string::npos ? std::string::npos : br - pos);
        std::vector<std::string> tiles;
        for (std::sregex_iterator it(row.begin(), row.end(), tile), last; it != last; ++it) {
            const std::smatch& m = *it;
            // Group 1 takes part only in the linked form. A plain tile ends in "|" with nothing
            // after it, as Fill expects.
            tiles.push_back(
                m[1].matched ? m[2].str() + "|" + m[3].str() + "|" + m[1].str() : m[4].str() + "|" + m[5].str() + "|");
        }
        // A piece that holds no tile, such as a lone line feed, is no row.
        if (!tiles.empty())
            rows.push_back(tiles);
        pos = br == std::string::npos ? body.size() : br + 4;
    }
    return rows;
}

// A tile without a link that only keeps the columns in line: 0 is blank, 1 the vertical line of a
// level that still has siblings to come.
std::string Fill(int n)
{
    return "../../Images/Connector" + std::to_string(n) + ".gif||";
}

// A connector that leads to the chart of `cls`: 2 is the tee with siblings below it, 3 the elbow
// of the last one, 4 the arrow towards a further base on the same row.
std::string Link(int n, const std::string& cls)
{
    return "../../Images/Connector" + std::to_string(n) + ".gif|Go to " + cls + " hierarchy chart|../" + cls +
           "/Hierarchy.htm";
}

// The box of a class: 0 is normal, 1 highlighted for the class whose chart it is, 2 the hexagon of
// a further base.
std::string Box(int n, const std::string& cls)
{
    return "../" + cls + "/Class" + std::to_string(n) + ".gif|Go to " + cls + " overview|../" + cls + "/Main.htm";
}

long ModTime(const std::string& path)
{
    struct stat st {};
    // A missing file gives -1, so a test that expects the aged time fails for a file that has
    // gone.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mtime) : -1;
}

// Gives every file below `dir` an old modification time.
void Age(const std::string& dir)
{
    // The tests use this time as a mark: a file that still has it was not written by the run that
    // followed. Age therefore has to be called between the two generations.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        struct utimbuf old {
            1000000000, 1000000000
        };
        ::utime(entry.path().c_str(), &old);
    }
}

// ---- the relation

TEST_F(ClassHierarchyTest, BasesAreTakenToTheirNormalFormAndTheFirstDefinitionWins)
{
    // Only the relation is looked at; nothing is generated. The second D must leave no trace, not
    // even a node for its base X.
    auto h = Hierarchy(0);
    Add(*h, {{"D", {"TList<class T>", "TMap<String, TFmt<\"a, b\", 2> >"}}, {"D", {"X"}}});
    const auto* d = h->GetPointerToClass("D");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->superClasses.Argc(), 2);
    EXPECT_STREQ(d->superClasses[0], "TList<1>");
    // Template arguments are replaced by their number. Of the three commas in this name only the
    // first separates arguments of TMap; the others stand in quotes or inside the inner brackets,
    // so the result is 2.
    EXPECT_STREQ(d->superClasses[1], "TMap<2>");
    EXPECT_EQ(d->parent, h->GetPointerToClass("TList<1>"));
    EXPECT_EQ(h->GetPointerToClass("X"), nullptr);
    for (const char* base : {"TList<1>", "TMap<2>"}) {
        const auto* node = h->GetPointerToClass(base);
        ASSERT_NE(node, nullptr) << base;
        // A class known only as a base gets a node that is not defined, hangs below the root and
        // counts as part of this run, since the stream named it.
        EXPECT_EQ(node->defined, 0) << base;
        EXPECT_EQ(node->updated, 1) << base;
        EXPECT_EQ(node->parent, h->Root()) << base;
        EXPECT_EQ(node->subClasses.Find("D", 0), 0) << base;
    }
}

TEST_F(ClassHierarchyTest, ChartDataRoundTripsWithABaseThatHoldsABlank)
{
    Generate({{"X", {"My Base", "Plain"}}, {"Plain", {}}, {"Y", {}}}, 0);
    const std::string data = Page("Charts.dat");
    // Only defined classes get a line, in the order of their names, so "My Base" appears as a base
    // alone. A base with a blank is quoted, others are written bare.
    EXPECT_EQ(data, "\"Plain\"\n\"X\"\"My Base\" Plain\n\"Y\"\n");

    // Nothing is given this time, so the relation comes from the file alone. The same bytes must
    // be written back, or each update would alter the file a little further.
    auto h = Generate({}, 1);
    const auto* x = h->GetPointerToClass("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->updated, 0);
    EXPECT_STREQ(x->superClasses[0], "My Base");
    EXPECT_EQ(Page("Charts.dat"), data);
}

TEST_F(ClassHierarchyTest, ChartDataLinesOfAnyLengthAndNamesWithQuotesReadBack)
{
    // A line longer than 4095 characters: a class of 20 bases of 210
    // characters each (every class written costs a page and three tiles).
    ClassDef wide{"Q\"\\R", {}};
    std::vector<std::string> bases;
    // Each name has 4 + 4 + 202 = 210 characters, and twenty of them make 4200, which is past 4096
    // before the separators are counted.
    for (int i = 0; i < 20; ++i)
        bases.push_back("Base" + std::to_string(1000 + i) + std::string(202, 'x'));
    // The pointers are taken once the vector is complete, as its growth could move the strings
    // that they point into.
    for (const std::string& base : bases)
        wide.bases.push_back(base.c_str());
    Generate({wide}, 0);
    const std::string data = Page("Charts.dat");
    ASSERT_GT(data.size(), 4096u);
    // The first 17 characters show the format: quote and backslash in the name are each escaped
    // with a backslash, and the first base follows the closing quote without a blank.
    EXPECT_EQ(data.substr(0, 17), "\"Q\\\"\\\\R\"Base1000x");

    auto h = Generate({}, 1);
    const auto* q = h->GetPointerToClass("Q\"\\R");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->superClasses.Argc(), 20);
    EXPECT_EQ(std::string(q->superClasses[19]), bases[19]);
    EXPECT_EQ(Page("Charts.dat"), data);
}

TEST_F(ClassHierarchyTest, AClassWhoseFirstBaseChangedMovesToItsNewParent)
{
    Generate({{"P", {}}, {"Q", {}}, {"X", {"P"}}}, 0);
    // The file still says that X is below P. The definition of the stream has to win, and P must
    // lose X again rather than keep it as a subclass.
    auto h = Generate({{"X", {"Q"}}}, 1);
    const auto* x = h->GetPointerToClass("X");
    EXPECT_EQ(x->parent, h->GetPointerToClass("Q"));
    EXPECT_EQ(h->GetPointerToClass("P")->subClasses.Argc(), 0);
    EXPECT_EQ(Page("Charts.dat"), "\"P\"\n\"Q\"\n\"X\"Q\n");
    // P is left without a subclass and so drops out of the top-level charts, although it still
    // exists and has no base.
    EXPECT_EQ(h->TopLevelClasses().Argc(), 1);
    EXPECT_STREQ(h->TopLevelClasses()[0], "Q");
}

// ---- chart pages

TEST_F(ClassHierarchyTest, TheChartOfAClassShowsItsAncestryAndItsSubclasses)
{
    // C is at level 2, so one blank tile stands before its connector and two before those of its
    // subclasses. E has the tee because F follows; F has the elbow and carries its second base D
    // at the end of the same row.
    Generate(kFamily, 0);
    const std::vector<std::vector<std::string>> expected = {
        {Box(0, "A")},
        {Link(3, "B"), Box(0, "B")},
        {Fill(0), Link(3, "B"), Box(1, "C")},
        {Fill(0), Fill(0), Link(2, "C"), Box(0, "E")},
        {Fill(0), Fill(0), Link(3, "C"), Box(0, "F"), Link(4, "D"), Box(2, "D")},
    };
    const std::string page = Page("C/Hierarchy.htm");
    // The connector in front of B leads to B's chart here, whereas the top-level chart of the same
    // family links it to A. Both lists are exact, so the difference has to be kept.
    EXPECT_EQ(Rows(page), expected);
    // A row without further bases ends with a line feed, one with them not.
    EXPECT_NE(page.find("ALT=\"Go to E overview\"></A><BR>\n"), std::string::npos);
    // The first break ends the row of F, and the two after it separate the chart from the footer.
    EXPECT_NE(page.find("ALT=\"Go to D overview\"></A><BR><BR><BR>\n"), std::string::npos);
    EXPECT_NE(page.find("<A \nHREF=\"../_Top-LevelCharts/_TopLevelIndex.htm\" TARGET=\"ClassWindow\"><IMG BORDER=0 "
                        "SRC=\"../../Images/_topchart1.gif\" ALT=\"Go to top-level chart index\"></A> &nbsp;C "
                        "Hierarchy Chart </H1>"),
        std::string::npos);
    EXPECT_NE(page.find("<BODY ID=\"Hierarchy\">"), std::string::npos);
    EXPECT_NE(page.find("HREF=\"../StyleSheet.css\""), std::string::npos);
    EXPECT_NE(page.find("<P ID=\"Footer\"> ../../Images/footer.gif </P>\n<BR><BR>\n</NOBR>\n</BODY>\n</HTML>"),
        std::string::npos);
}

TEST_F(ClassHierarchyTest, AClassBelowTwoBasesIsDrawnInTheChartOfEach)
{
    // F has C as its parent but is listed below D as well. In D's chart the roles change: D is the
    // highlighted box above, and C becomes the further base drawn as a hexagon.
    Generate(kFamily, 0);
    const std::vector<std::vector<std::string>> expected = {
        {Box(1, "D")},
        {Link(3, "D"), Box(0, "F"), Link(4, "C"), Box(2, "C")},
    };
    EXPECT_EQ(Rows(Page("D/Hierarchy.htm")), expected);
}

TEST_F(ClassHierarchyTest, TheTopLevelChartShowsTheWholeFamily)
{
    auto h = Generate(kFamily, 0);
    const std::vector<std::vector<std::string>> expected = {
        {Box(1, "A")},
        {Link(3, "A"), Box(0, "B")},
        {Fill(0), Link(3, "B"), Box(0, "C")},
        {Fill(0), Fill(0), Link(2, "C"), Box(0, "E")},
        {Fill(0), Fill(0), Link(3, "C"), Box(0, "F"), Link(4, "D"), Box(2, "D")},
    };
    const std::string page = Page("_Top-LevelCharts/A.htm");
    EXPECT_EQ(Rows(page), expected);
    // The index lies in the same folder as this page, so the link has no directory, unlike the one
    // in a class's own chart.
    EXPECT_NE(page.find("HREF=\"_TopLevelIndex.htm\""), std::string::npos);
    EXPECT_NE(page.find("<BR><BR>\n<P ID=\"Footer\"> ../../Images/footer.gif </P>\n</NOBR>\n</BODY>\n</HTML>"),
        std::string::npos);
    // D counts as top level because F is below it, even though F's parent is C. E has a base and
    // no subclass and gets no such chart.
    ASSERT_EQ(h->TopLevelClasses().Argc(), 2);
    EXPECT_STREQ(h->TopLevelClasses()[0], "A");
    EXPECT_STREQ(h->TopLevelClasses()[1], "D");
    EXPECT_FALSE(fs::exists(objects + "/_Top-LevelCharts/E.htm"));
}

TEST_F(ClassHierarchyTest, TheLineOfALevelGoesOnWhileSiblingsFollow)
{
    // T follows S below R, so S has the tee and the rows of U and V, which lie in between, carry
    // the line of level 1. U has no sibling after it, so V's row has a blank at level 2.
    Generate({{"R", {}}, {"S", {"R"}}, {"T", {"R"}}, {"U", {"S"}}, {"V", {"U"}}}, 0);
    const std::vector<std::vector<std::string>> expected = {
        {Box(1, "R")},
        {Link(2, "R"), Box(0, "S")},
        {Fill(1), Link(3, "S"), Box(0, "U")},
        {Fill(1), Fill(0), Link(3, "U"), Box(0, "V")},
        {Link(3, "R"), Box(0, "T")},
    };
    EXPECT_EQ(Rows(Page("R/Hierarchy.htm")), expected);
}

TEST_F(ClassHierarchyTest, NamesAreEscapedInHeadingsAndAlternativeTexts)
{
    Generate({{"Q&\"R<", {}}, {"S", {"Q&\"R<"}}}, 0);
    // Each of the three characters &, " and < becomes one ~ in the directory name, which turns
    // Q&"R< into Q~~R~.
    const std::string own = Page("Q~~R~/Hierarchy.htm");
    EXPECT_NE(own.find("&nbsp;Q&amp;\"R&lt; Hierarchy Chart </H1>"), std::string::npos);
    EXPECT_NE(own.find("<TITLE> Q&amp;\"R&lt; </TITLE>"), std::string::npos);
    const std::string sub = Page("S/Hierarchy.htm");
    // Inside an attribute the quote has to be escaped as well, or it would end the ALT text early.
    // In the heading and the title it may stay as it is.
    EXPECT_NE(sub.find("<A \nHREF=\"../Q~~R~/Main.htm\" TARGET=\"ClassWindow\"><IMG BORDER=0 "
                       "SRC=\"../Q~~R~/Class0.gif\" ALT=\"Go to Q&amp;&quot;R&lt; overview\"></A>"),
        std::string::npos);
    EXPECT_NE(sub.find("ALT=\"Go to Q&amp;&quot;R&lt; hierarchy chart\""), std::string::npos);
    EXPECT_EQ(sub.find("\"R<"), std::string::npos);
    EXPECT_NE(Page("_Top-LevelCharts/_TopLevelIndex.htm").find("> Q&amp;\"R&lt;</A>"), std::string::npos);
}

TEST_F(ClassHierarchyTest, EveryTileAndLinkOfTheChartPagesIsFound)
{
    // What the site set-up and the class pages put beside the charts.
    WriteText(images + "/_topchart1.gif", "GIF89a");
    WriteText(objects + "/StyleSheet.css", "BODY {}");
    for (const char* dir : {"A", "B", "C", "D", "E", "F"})
        WriteText(objects + "/" + dir + "/Main.htm", "<HTML></HTML>");
    Generate(kFamily, 0);
    // Blanks around the equals sign are allowed because the index writes HREF = where the charts
    // write HREF=.
    static const std::regex reference("(?:SRC|HREF) ?= ?\"([^\"]*)\"");
    int pages = 0;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(objects)) {
        const fs::path page = entry.path();
        // The Main.htm files are the placeholders written above and refer to nothing.
        if (page.extension() != ".htm" || page.filename() == "Main.htm")
            continue;
        ++pages;
        const std::string text = ReadText(page.string());
        for (std::sregex_iterator it(text.begin(), text.end(), reference), last; it != last; ++it) {
            // References are relative, so each is resolved against the folder of the page that
            // holds it.
            const fs::path target = page.parent_path() / (*it)[1].str();
            EXPECT_TRUE(fs::exists(target)) << page << " refers to " << (*it)[1].str();
            ++checked;
        }
    }
    // Six class charts, the top-level charts of A and D, and the index.
    EXPECT_EQ(pages, 6 + 2 + 1);
    // Keeps the test from passing when the expression stops matching and no reference is looked
    // at.
    EXPECT_GT(checked, 100);
    TGifPicture tile;
    std::string why;
    EXPECT_TRUE(ReadGifFile(objects + "/F/Class2.gif", tile, why)) << why;
    // One letter takes 7 pixels in the small font; 21 are the margins and the shadow. The Small
    // row of the painter's tests agrees: 21 + 4 * 7 = 49.
    EXPECT_EQ(tile.width, 21 + 7);
}

// ---- the index

struct IndexCase {
    int families;
    std::vector<std::vector<std::string>> rows;
};

class TopLevelIndexTest : public ClassHierarchyTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(TopLevelIndexTest, EntriesFillThreeColumnsColumnByColumn)
{
    std::vector<ClassDef> classes;
    static const char* const roots[] = {"R1", "R2", "R3", "R4", "R5"};
    static const char* const subs[] = {"S1", "S2", "S3", "S4", "S5"};
    // Each family is a root with one subclass, which is the least that gives the root a top-level
    // chart and thereby an entry.
    for (int i = 0; i < GetParam().families; ++i) {
        classes.push_back({roots[i], {}});
        classes.push_back({subs[i], {roots[i]}});
    }
    classes.push_back({"Alone", {}});  // no subclass: no top-level chart
    Generate(classes, 0);
    const std::string index = Page("_Top-LevelCharts/_TopLevelIndex.htm");
    // A cell is read either as the file name of its link without .htm or as the &nbsp; of an
    // unused place.
    static const std::regex cell("<TD WIDTH=\"33%\" ALIGN=\"LEFT\"> ?(?:<A HREF = \"([^\"]*)\\.htm\" TARGET = "
                                 "\"ClassWindow\"> [^<]*</A>|(&nbsp;))</TD>");
    std::vector<std::vector<std::string>> rows;
    std::size_t pos = 0;
    while ((pos = index.find("<TR>\n", pos)) != std::string::npos) {
        const std::size_t end = index.find("</TR>\n", pos);
        const std::string row = index.substr(pos, end - pos);
        std::vector<std::string> cells;
        for (std::sregex_iterator it(row.begin(), row.end(), cell), last; it != last; ++it)
            cells.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        rows.push_back(cells);
        // Goes on from the end of this row, so the next search finds the next one.
        pos = end;
    }
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_NE(index.find("<TITLE> Top-Level Chart Index </TITLE>"), std::string::npos);
    EXPECT_NE(index.find("<IMG \nBORDER=0 SRC=\"../../Images/_topchart1.gif\" ALT=\"Top-level chart image\"> "
                         "&nbsp;Top-Level Chart Index </H1>"),
        std::string::npos);
    EXPECT_NE(index.find("<LI>Choose the Print command from the pop-up menu.\n</OL>\n</P>\n</DIR>\n</FONT>\n<NOBR>\n"
                         "<BR><BR>\n<P ID=\"Footer\">"),
        std::string::npos);
}

// The entries run down the columns, and the left columns take what does not divide evenly: 4
// entries make columns of 2, 1 and 1, and 5 make 2, 2 and 1. Without entries there is no row.
INSTANTIATE_TEST_SUITE_P(Layouts, TopLevelIndexTest,
    ::testing::Values(IndexCase{0, {}}, IndexCase{1, {{"R1", "&nbsp;", "&nbsp;"}}},
        IndexCase{2, {{"R1", "R2", "&nbsp;"}}}, IndexCase{4, {{"R1", "R3", "R4"}, {"R2", "&nbsp;", "&nbsp;"}}},
        IndexCase{5, {{"R1", "R3", "R5"}, {"R2", "R4", "&nbsp;"}}}));

// ---- updates

TEST_F(ClassHierarchyTest, AnUpdateRewritesOnlyTheChartsItChanged)
{
    Generate(kFamily, 1);
    const std::string data = Page("Charts.dat");
    const std::string oldD = Page("D/Hierarchy.htm");
    Age(web);

    // E comes with the base it had before, so the relation and "Charts.dat" stay as they were.
    // Being part of the run is enough to have its charts drawn again.
    Generate({{"E", {"C"}}}, 1);
    // E is new; its ancestors' charts show it. F and D show nothing of it.
    for (const char* dir : {"A", "B", "C", "E"})
        EXPECT_NE(ModTime(objects + "/" + dir + "/Hierarchy.htm"), 1000000000) << dir;
    for (const char* dir : {"D", "F"})
        EXPECT_EQ(ModTime(objects + "/" + dir + "/Hierarchy.htm"), 1000000000) << dir;
    EXPECT_EQ(Page("D/Hierarchy.htm"), oldD);
    EXPECT_NE(ModTime(objects + "/_Top-LevelCharts/A.htm"), 1000000000);
    EXPECT_EQ(ModTime(objects + "/_Top-LevelCharts/D.htm"), 1000000000);
    EXPECT_NE(ModTime(objects + "/_Top-LevelCharts/_TopLevelIndex.htm"), 1000000000);
    // Only the classes of the run get new tiles; the connectors always do.
    EXPECT_NE(ModTime(objects + "/E/Class0.gif"), 1000000000);
    for (const char* dir : {"A", "B", "C", "D", "F"})
        EXPECT_EQ(ModTime(objects + "/" + dir + "/Class1.gif"), 1000000000) << dir;
    EXPECT_NE(ModTime(images + "/Connector4.gif"), 1000000000);
    EXPECT_EQ(Page("Charts.dat"), data);
}

TEST_F(ClassHierarchyTest, AClassNamedOnlyAsABaseTakesItsBasesFromTheChartData)
{
    Generate(kFamily, 1);
    // The stream names C only as the base of G. Its line in the file then defines it, which gives
    // it the parent B and marks it as not updated.
    auto h = Generate({{"G", {"C"}}}, 1);
    const auto* c = h->GetPointerToClass("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->defined, 1);
    EXPECT_EQ(c->updated, 0);
    EXPECT_EQ(c->parent, h->GetPointerToClass("B"));
    EXPECT_EQ(h->GetPointerToClass("G")->updated, 1);
    // A's tree holds the new G below C and is to be redrawn. D's tree holds only F, which came
    // from the file.
    EXPECT_EQ(h->IsTreeDirty("D"), 0);
    EXPECT_EQ(h->IsTreeDirty("A"), 1);
}

// The whole relation, a node per line: name, defined, updated, parent, bases
// and subclasses.
std::string Relation(const TClassHierarchy& h)
{
    // Compared as text with TChartModel::Text, so both have to use the same fields, blanks and
    // order of names. A node below the root shows an empty parent.
    std::string text;
    for (const auto& [name, node] : h.Nodes()) {
        text += std::string(name.c_str()) + " d" + std::to_string(node->defined) + " u" +
                std::to_string(node->updated) + " p=" + (node->parent == h.Root() ? "" : node->parent->name.c_str()) +
                " :";
        for (int i = 0; i < node->superClasses.Argc(); ++i)
            text += std::string(" ") + node->superClasses[i];
        text += " /";
        for (int i = 0; i < node->subClasses.Argc(); ++i)
            text += std::string(" ") + node->subClasses[i];
        text += "\n";
    }
    return text;
}

// The relation that an update makes of the classes given and the lines of
// "Charts.dat" after them, entered one by one: a line of a class given is
// left out, and one of a class that the web does not list is reported and
// left out; the first definition of a class wins; a base named first by a
// class given comes from this generation.
class TChartModel {
public:
    void Enter(const std::string& name, const std::vector<std::string>& bases, int updated)
    {
        // The node may exist already because an earlier class named it as a base; defining it then
        // fills that node in.
        Node& node = NodeOf(name, updated);
        // Returns before the bases are looked at, so a repeated definition creates no node for a
        // base that only it names.
        if (node.defined)
            return;
        node.defined = 1;
        // Overrides what the node got when it was first named: a class that the stream used as a
        // base and a line of the file defines ends with 0.
        node.updated = updated;
        node.parent.clear();
        for (std::size_t i = 0; i < bases.size(); ++i) {
            // `node` stays valid while this adds nodes, since a std::map does not move its
            // elements. A class that is its own base simply gets the same node again.
            Node& base = NodeOf(bases[i], updated);
            if (i == 0)
                node.parent = bases[i];
            node.bases.push_back(bases[i]);
            // A base named twice stays twice in `bases`, but the set holds the subclass once.
            base.subclasses.insert(name);
        }
    }
    bool Defines(const std::string& name) const
    {
        auto it = nodes.find(name);
        // Being named as a base is not enough; a line for such a class still has to be read.
        return it != nodes.end() && it->second.defined;
    }
    // As `Relation` shows a hierarchy.
    std::string Text() const
    {
        std::string text;
        for (const auto& [name, node] : nodes) {
            text += name + " d" + std::to_string(node.defined) + " u" + std::to_string(node.updated) +
                    " p=" + node.parent + " :";
            for (const std::string& base : node.bases)
                text += " " + base;
            text += " /";
            for (const std::string& sub : node.subclasses)
                text += " " + sub;
            text += "\n";
        }
        return text;
    }

private:
    struct Node {
        int defined = 0;
        int updated = 0;
        std::string parent;
        std::vector<std::string> bases;
        std::set<std::string> subclasses;
    };
    Node& NodeOf(const std::string& name, int updated)
    {
        auto [it, made] = nodes.try_emplace(name);
        // Only the first mention sets the mark. A later line of the file that names the class as a
        // base does not take it back.
        if (made)
            it->second.updated = updated;
        return it->second;
    }
    std::map<std::string, Node> nodes;
};

// "Charts.dat" read at the end of the stream, and read ahead on a thread of
// its own, gives that relation and those reports: random files with
// repeated classes, classes that are their own base, lines that do not read
// and classes that the web does not list, under random streams that give
// some of the file's classes again.
TEST_F(ClassHierarchyTest, ChartDataReadAtTheEndOrAheadGivesTheRelationOfItsLinesAfterTheStream)
{
    const char* const pool[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    // The seed is fixed, so a failing round comes up again in the next run. With only eight names,
    // repeats, cycles and own bases are frequent.
    std::mt19937 random(20261218);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    fs::create_directories(objects);
    for (int round = 0; round < 300; ++round) {
        std::vector<ClassDef> stream;
        for (int given = pick(4); given > 0; --given) {
            ClassDef c{pool[pick(8)], {}};
            for (int base = pick(3); base > 0; --base)
                c.bases.push_back(pool[pick(8)]);
            stream.push_back(c);
        }
        std::map<String, int> listed;
        // Leaves out about one name in five. The classes of the stream are then added in any case,
        // so only lines of the file can name a class that is not listed.
        for (const char* name : pool)
            if (pick(5) != 0)
                listed[name] = 0;
        for (const ClassDef& c : stream)
            listed[c.name] = 0;

        // The stream is entered first and with the mark 1, because its definitions take precedence
        // over the file's.
        TChartModel model;
        for (const ClassDef& c : stream)
            model.Enter(c.name, std::vector<std::string>(c.bases.begin(), c.bases.end()), 1);
        std::vector<std::string> expectedReports;
        std::string file;
        const int lines = pick(9);
        for (int number = 1; number <= lines; ++number) {
            // One line in twelve has an open quote and is reported, one in twelve is blank and
            // passed over in silence; the rest name a class. Blank lines count too, so the
            // reported numbers match the file.
            const int kind = pick(12);
            if (kind == 0) {
                file += "\"open\n";
                expectedReports.push_back(
                    "line " + std::to_string(number) + ": not a class name followed by its bases; left out");
            } else if (kind == 1) {
                file += "  \n";
            } else {
                const std::string name = pool[pick(8)];
                std::vector<std::string> bases;
                file += "\"" + name + "\"";
                for (int base = pick(4); base > 0; --base) {
                    bases.push_back(pool[pick(8)]);
                    file += " " + bases.back();
                }
                file += "\n";
                // A line for a class already defined, by the stream or by an earlier line, is
                // dropped without a report.
                if (model.Defines(name))
                    continue;
                if (listed.count(name.c_str()) == 0) {
                    expectedReports.push_back(
                        "line " + std::to_string(number) + ": a class that the web does not list; left out");
                    continue;
                }
                model.Enter(name, bases, 0);
            }
        }
        WriteText(objects + "/Charts.dat", file);

        // The same stream and file are taken twice, with the file read after the stream and with
        // the reading started before it. Relation and reports must be the same both ways.
        for (int ahead = 0; ahead < 2; ++ahead) {
            auto h = Hierarchy(1);
            h->webClasses = &listed;
            if (ahead)
                h->StartChartDataLoad(objects.c_str());
            Add(*h, stream);
            // Cleared just before the load, so a report that the reading ahead gave any earlier
            // would be missing from the comparison.
            sys.Dialog().Clear();
            h->LoadChartData(objects.c_str());
            std::vector<std::string> reports;
            for (const auto& message : sys.Dialog().Messages())
                reports.push_back(message.diagnostic);
            EXPECT_EQ(Relation(*h), model.Text()) << (ahead ? "read ahead" : "read at the end") << "\n" << file;
            EXPECT_EQ(reports, expectedReports) << (ahead ? "read ahead" : "read at the end") << "\n" << file;
        }
        // Ends after the first round that fails, whose message already prints the file, instead of
        // repeating it for up to 300 rounds.
        if (HasFailure())
            break;
    }
}

TEST_F(ClassHierarchyTest, ReplaceModeReadsNoChartData)
{
    Generate(kFamily, 0);
    // The file of the first generation is there, but mode 0 must not read it: the new file lists Z
    // alone.
    auto h = Generate({{"Z", {}}}, 0);
    EXPECT_EQ(h->GetPointerToClass("A"), nullptr);
    EXPECT_EQ(Page("Charts.dat"), "\"Z\"\n");
}

// ---- failures

struct CorruptCase {
    const char* name;
    std::string data;
    int status;
};

std::string Chain(int length)
{
    // C0 has no base and each further class is below the one before, so Chain(n) puts its last
    // class at level n - 1.
    std::string data = "\"C0\"\n";
    for (int i = 1; i < length; ++i)
        data += "\"C" + std::to_string(i) + "\"C" + std::to_string(i - 1) + "\n";
    return data;
}

// Forty layers of two classes, each class below both of the layer above:
// 2^40 paths from the top.
std::string Lattice()
{
    // Only 80 classes in 40 layers: neither their number nor the depth is large, just the number
    // of ways through them.
    std::string data = "\"L0a\"\n\"L0b\"\n";
    for (int i = 1; i < 40; ++i) {
        const std::string up = "L" + std::to_string(i - 1);
        for (const char* side : {"a", "b"})
            data += "\"L" + std::to_string(i) + side + "\"" + up + "a " + up + "b\n";
    }
    return data;
}

class CorruptChartDataTest : public ClassHierarchyTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptChartDataTest, StopsWithAStatusAndKeepsTheChartData)
{
    WriteText(objects + "/Charts.dat", GetParam().data);
    auto h = Hierarchy(1);
    // New has nothing to do with the corrupt classes, and still no page may be written for it: the
    // relation is checked before the first chart is drawn.
    Add(*h, {{"New", {}}});
    EXPECT_EQ(Run(*h), 0);
    EXPECT_EQ(h->Status(), GetParam().status) << EspFailure(*h);
    // The file must survive a failed update unchanged, since it holds the relation of the classes
    // that the stream did not give.
    EXPECT_EQ(Page("Charts.dat"), GetParam().data);
    EXPECT_FALSE(fs::exists(objects + "/New/Hierarchy.htm"));
}

// A class name of dots from the chart data names no directory of its own:
// its pages go to "~~", never to the web directory or above it.
TEST_F(ClassHierarchyTest, AClassNamedWithDotsStaysInsideObjects)
{
    WriteText(objects + "/Charts.dat", "\"..\"\n");
    auto h = Hierarchy(1);
    Add(*h, {{"New", {".."}}});
    EXPECT_EQ(Run(*h), 1) << EspFailure(*h);
    EXPECT_TRUE(fs::exists(objects + "/New/Hierarchy.htm"));
    EXPECT_FALSE(fs::exists(objects + "/Hierarchy.htm"));
    // This is where the name ".." would lead if it were used as a directory below Objects.
    EXPECT_FALSE(fs::exists(fs::path(objects).parent_path() / "Hierarchy.htm"));
}

// In CycleThroughASecondBase the parents alone form no cycle, as A's first base is X; only A's
// second base B leads back to A. The chain fails by its depth, the lattice, 40 layers deep, by its
// number of paths.
INSTANTIATE_TEST_SUITE_P(Relations, CorruptChartDataTest,
    ::testing::Values(CorruptCase{"BasesOfEachOther", "\"A\"B\n\"B\"A\n", ESP_INVALID_INPUT},
        CorruptCase{"OwnBase", "\"S\"S\n", ESP_INVALID_INPUT},
        CorruptCase{"CycleThroughASecondBase", "\"A\"X B\n\"B\"A\n\"X\"\n", ESP_INVALID_INPUT},
        CorruptCase{"ChainOf5000", Chain(5000), ESP_OVERFLOW}, CorruptCase{"Lattice", Lattice(), ESP_OVERFLOW}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(ClassHierarchyTest, AChainAsDeepAsTheLineTableIsKept)
{
    // C0 ... C4096: the last class's row is at level 4096, the deepest the
    // line table holds. Only the new, unrelated class gets a page.
    WriteText(objects + "/Charts.dat", Chain(4097));
    auto fits = Hierarchy(1);
    // Raised so that the number of tiles does not stop this chain first and the depth is the limit
    // that is tested.
    fits->tileLimit = 100000000;
    Add(*fits, {{"New", {}}});
    ASSERT_EQ(Run(*fits), 1) << EspFailure(*fits);
    EXPECT_TRUE(fs::exists(objects + "/New/Hierarchy.htm"));
    EXPECT_FALSE(fs::exists(objects + "/C0/Hierarchy.htm"));
    // The 4097 classes of the chain and New, each on a line of its own.
    EXPECT_EQ(TextLines(Page("Charts.dat")).size(), 4098u);

    auto deeper = Hierarchy(1);
    deeper->tileLimit = 100000000;
    // Works on the file that the run above has just written. End lands at level 4097, one past the
    // deepest that fits.
    Add(*deeper, {{"End", {"C4096"}}});
    EXPECT_EQ(Run(*deeper), 0);
    EXPECT_EQ(deeper->Status(), ESP_OVERFLOW);
}

TEST_F(ClassHierarchyTest, ACancelBeforeTheImagesWritesNoChartData)
{
    TRecordingStatusDialog dialog;
    // Lets the dialog cancel after as many class names as the family has, so each page is written
    // and the stop comes before the connectors.
    dialog.cancelAfter = static_cast<int>(kFamily.size());
    auto h = Hierarchy(0, &dialog);
    Add(*h, kFamily);
    EXPECT_EQ(Run(*h), 0);
    EXPECT_EQ(h->Status(), ESP_CANCELED);
    EXPECT_FALSE(fs::exists(objects + "/Charts.dat"));
    EXPECT_FALSE(fs::exists(images + "/Connector0.gif"));
    EXPECT_TRUE(fs::exists(objects + "/F/Hierarchy.htm"));
    EXPECT_EQ(dialog.Text(0), "Generating Hierarchy Chart");
    EXPECT_EQ(dialog.Text(-1), "Class:");
    // Each class is shown once, in the order of the names.
    EXPECT_EQ(dialog.Texts(1), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

TEST_F(ClassHierarchyTest, ATileThatCannotBeWrittenFailsTheGeneration)
{
    // A plain file stands where the image folder should be, so the first connector cannot be
    // written. "Charts.dat" must be missing afterwards: it may be written only once the tiles are
    // there, or it would describe an unfinished web.
    WriteText(images, "not a folder");
    auto h = Hierarchy(0);
    Add(*h, kFamily);
    EXPECT_EQ(Run(*h), 0);
    EXPECT_EQ(h->Status(), ESP_WRITE_ERROR);
    EXPECT_EQ(std::string(h->DiagMsg()), images + "/Connector0.gif");
    EXPECT_FALSE(fs::exists(objects + "/Charts.dat"));
}

TEST_F(ClassHierarchyTest, AnEmptyDirectoryIsRefused)
{
    auto h = Hierarchy(0);
    EXPECT_EQ(h->GenerateHierarchicalTrees("", images.c_str()), 0);
    EXPECT_EQ(h->Status(), ESP_CANT_CREATE_DIRECTORY);
    EXPECT_STREQ(h->DiagMsg(), "Hierarchy chart directory");
}

TEST_F(ClassHierarchyTest, AFooterThatIsDeclinedStopsTheGeneration)
{
    // Set before the hierarchy is made; the answer 0 declines to go on when the template is not
    // found.
    options.footerTemplate = "No Such Footer";
    sys.Dialog().Answer(0);
    auto h = Hierarchy(0);
    Add(*h, kFamily);
    EXPECT_EQ(Run(*h), 0);
    EXPECT_EQ(h->Status(), ESP_CANCELED);
    // A is drawn first, and its page is left behind with the message in the footer's place. The
    // stop comes before B.
    EXPECT_NE(
        Page("A/Hierarchy.htm").find("Error occurred while expanding template No Such Footer"), std::string::npos);
    EXPECT_FALSE(fs::exists(objects + "/B/Hierarchy.htm"));
}

}  // namespace

// With other processes drawing some classes' charts: the classes given to
// this process are drawn before the wait for the others, the classes left
// to it after, each as a whole generation draws it, and the others' not at
// all.
TEST_F(ClassHierarchyTest, TheClassesOfThisProcessAreDrawnBeforeTheWaitAndThoseLeftAfter)
{
    const std::string whole = sys.At("whole");
    {
        // A whole generation into a folder of its own gives the files that the divided one is
        // compared with.
        auto h = Hierarchy(0);
        Add(*h, kFamily);
        ASSERT_EQ(h->GenerateHierarchicalTrees((whole + "/Objects").c_str(), (whole + "/Images").c_str()), 1)
            << EspFailure(*h);
    }
    // Either file counts as drawn, so a class of another process must have neither its page nor
    // its tile here.
    const auto drawn = [this](const char* name) {
        return fs::exists(objects + "/" + name + "/Hierarchy.htm") || fs::exists(objects + "/" + name + "/Class0.gif");
    };
    // B and D are in neither set and stand for the classes of the other processes.
    const std::set<std::string> own = {"A", "C"}, left = {"E", "F"};
    auto h = Hierarchy(0);
    Add(*h, kFamily);
    h->drawsChartOf = [&own](const String& name) { return own.count(name.c_str()) != 0 ? 1 : 0; };
    int waits = 0;
    // The last argument is called once, between the two parts. At that point exactly A and C may
    // be drawn. It then replaces the choice of classes, so that the rest of the run draws E and F,
    // and returns 1 to go on.
    const int result = h->GenerateHierarchicalTrees(objects.c_str(), images.c_str(), [&] {
        ++waits;
        for (const ClassDef& c : kFamily)
            EXPECT_EQ(drawn(c.name), own.count(c.name) != 0) << c.name << " at the wait";
        h->drawsChartOf = [&left](const String& name) { return left.count(name.c_str()) != 0 ? 1 : 0; };
        return 1;
    });
    ASSERT_EQ(result, 1) << EspFailure(*h);
    EXPECT_EQ(waits, 1);
    for (const ClassDef& c : kFamily) {
        const bool ours = own.count(c.name) != 0 || left.count(c.name) != 0;
        EXPECT_EQ(drawn(c.name), ours) << c.name;
        if (!ours)
            continue;
        // Compared byte for byte: the pages must not show that some of the classes they link to
        // were drawn elsewhere.
        for (const char* file : {"Hierarchy.htm", "Class0.gif", "Class1.gif"})
            EXPECT_EQ(
                ReadText(objects + "/" + c.name + "/" + file), ReadText(whole + "/Objects/" + c.name + "/" + file))
                << c.name << "/" << file;
    }
}
