// The chart pages of the class hierarchy and the rows they are made of.
//
// A chart is a run of rows, each a run of tiles ended by a line break. A row
// at level L has L - 1 filler tiles, then (for L > 0) a connector, then the
// class's box, then its further bases. Every page lies two directories below
// the web: connectors are "../../Images/...", a class's files
// "../<directory>/...".
#include <string>

#include "docgen/classhierarchy.h"
#include "docgen/htmloptions.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "model/dictionary.h"

namespace {

const char kImages[] = "../../Images/";
const char kTopLevelDir[] = "_Top-LevelCharts";
const char kIndexName[] = "_TopLevelIndex";
const char kNavigationImage[] = "_topchart1.gif";

String Connector(int n)
{
    String image(kImages);
    image << "Connector" << n << ".gif";
    return image;
}

// A file of a class's directory, as a page of another class's directory
// reaches it.
String ClassFile(const String& className, const char* file)
{
    return "../" + THTMLGenerator::FileSafeName(className) + "/" + file;
}

String ChartText(const String& className)
{
    return "Go to " + THTMLGenerator::EscapedDisplayName(className) + " hierarchy chart";
}

String OverviewText(const String& className)
{
    return "Go to " + THTMLGenerator::EscapedDisplayName(className) + " overview";
}

String Filler(int n)
{
    return THTMLGenerator::ImageLink(Connector(n), "", "");
}

String ChartLink(int connector, const String& className)
{
    return THTMLGenerator::ImageLink(Connector(connector), ChartText(className), ClassFile(className, "Hierarchy.htm"));
}

String Box(const char* tile, const String& className)
{
    return THTMLGenerator::ImageLink(
        ClassFile(className, tile), OverviewText(className), ClassFile(className, "Main.htm"));
}

String Navigation(const char* text, const String& target)
{
    return THTMLGenerator::ImageLink(String(kImages) + kNavigationImage, text, target) + " &nbsp;";
}

String HeadingOf(const String& className)
{
    return THTMLGenerator::EscapedDisplayName(className) + " Hierarchy Chart";
}

const char kIndexText[] =
    "From this page you can quickly jump to any of the top-level hierarchy charts. This gives you a way to "
    "identify all of the distinct object families that are documented in the web.";

const char kTechTip[] =
    "<OL TYPE=1 START=\"1\">\n<LI>Run Windows Explorer.\n<LI>Locate the folder that was named as the web site "
    "directory when the web was generated. <BR>(This directory contains the default start page for your "
    "browser.)\n<LI>Locate the folder named Objects/_Top-Level Charts beneath the web site folder.\n<LI>Select all "
    "of the files in the _Top-Level Charts folder and right click.\n<LI>Choose the Print command from the pop-up "
    "menu.\n</OL>\n";

}  // namespace

// ---- rows

String TClassHierarchy::CreateSuperTree(const String& className, std::ostream* out)
{
    const BaseClassNode* node = Find(className);
    if (node == nullptr)
        return String();
    // The primary ancestry, from the class's first base up to the top of its
    // family. The relation was checked to hold no cycle.
    std::vector<String> ancestry;
    for (const BaseClassNode* n = node; n->parent != &root && n->parent != nullptr; n = n->parent)
        ancestry.push_back(n->superClasses[0]);
    for (std::size_t i = ancestry.size(); i-- > 0;) {
        const String primaryBase = i + 1 < ancestry.size() ? ancestry[i + 1] : String();
        *out << CreateSuperTreeString(ancestry[i], primaryBase);
        ++rowDepth;
    }
    return ancestry.empty() ? String() : ancestry.front();
}

// Rows are collected in a std::string: a row of many further bases is long,
// and a String grows by a fixed step.
String TClassHierarchy::CreateSuperTreeString(const String& className, const String& primaryBase)
{
    std::string row;
    for (int k = 1; k < rowDepth; ++k)
        row += Filler(0).c_str();
    if (rowDepth > 0)
        row += ChartLink(3, className).c_str();
    row += Box("Class0.gif", className).c_str();
    row += CreateOtherSuperString(className, primaryBase).c_str();
    return row.c_str();
}

String TClassHierarchy::CreateOtherSuperString(const String& className, const String& exclude) const
{
    const BaseClassNode* node = Find(className);
    if (node == nullptr || node->superClasses.Argc() < 2)
        return LineBreak();
    std::string tiles;
    int arrow = 4;
    for (int i = 0; i < node->superClasses.Argc(); ++i) {
        const String base = node->superClasses[i];
        if (base == exclude)
            continue;
        tiles += ChartLink(arrow, base).c_str();
        tiles += Box("Class2.gif", base).c_str();
        arrow = 5;
    }
    tiles += "<BR>";
    return tiles.c_str();
}

void TClassHierarchy::CreateSubTree(
    const String& className, const String& parentName, int level, int subject, int last, std::ostream* out)
{
    const BaseClassNode* node = Find(className);
    if (node == nullptr)
        return;
    CreateSubLine(className, parentName, level, subject, last, out);
    if (!last)
        lineOpen[level] = 1;  // a sibling follows: the line of this level goes on
    const int count = node->subClasses.Argc();
    for (int i = 0; i < count; ++i)
        CreateSubTree(node->subClasses[i], className, level + 1, 0, i == count - 1 ? 1 : 0, out);
    lineOpen[level] = 0;
}

void TClassHierarchy::CreateSubLine(
    const String& className, const String& parentName, int level, int subject, int last, std::ostream* out)
{
    for (int k = 1; k < level; ++k)
        *out << Filler(lineOpen[k] ? 1 : 0);
    if (level > 0)
        *out << ChartLink(!subject && !last ? 2 : 3, parentName);
    *out << Box(subject ? "Class1.gif" : "Class0.gif", className) << CreateOtherSuperString(className, parentName);
}

// ---- pages

int TClassHierarchy::OpenPage(TOutputFile& page)
{
    if (!page.Open(*system, Yes, Yes))
        return TheFailure(page);
    // The page takes the time at which it is written, as the web's pages do.
    page.TimeStamp(0);
    return 1;
}

int TClassHierarchy::ClosePage(TOutputFile& page)
{
    if (!page.Close(0))
        return TheFailure(page);
    return 1;
}

int TClassHierarchy::WriteFooter(TOutputFile& page)
{
    GetDictionary()->AddLiteral("_ImageDir", kImages);
    return ExpandTemplate(options->footerTemplate.c_str(), page);
}

int TClassHierarchy::GenerateTreeFile(const TPathname& chartDir, const String& className)
{
    if (IsCanceled())
        return 0;
    // An update rewrites the charts of the families that changed alone.
    if (options->updateWeb && !IsTreeDirty(className))
        return 1;
    TPathname folder(chartDir);
    if (!folder.AddFile(FileSafeName(className).c_str()))
        return TheFailure(folder);
    TPathname path(folder);
    if (!path.AddFile("Hierarchy.htm"))
        return TheFailure(path);
    if (!MakeWebFolder(folder))
        return 0;
    StatStatus(className.c_str(), 1);
    TOutputFile page(path.Path());
    if (!OpenPage(page))
        return 0;
    const String target = String("../") + kTopLevelDir + "/" + kIndexName + ".htm";
    page.out << PageStart(HeadingOf(className), "StyleSheet.css", "Hierarchy",
        Navigation("Go to top-level chart index", target), DisplayName(className), String(), 0);
    rowDepth = 0;
    const String primaryBase = CreateSuperTree(className, &page.out);
    CreateSubTree(className, primaryBase, rowDepth, 1, 1, &page.out);
    page.out << "<BR><BR>\n";
    if (!WriteFooter(page)) {
        ClosePage(page);
        return 0;
    }
    page.out << "<BR><BR>\n" << PageEnd();
    return ClosePage(page);
}

int TClassHierarchy::GenerateTopLevelCharts(const TPathname& chartsDir)
{
    for (int i = 0; i < topLevelClasses.Argc(); ++i) {
        const String name = topLevelClasses[i];
        if (options->updateWeb && !IsTreeDirty(name))
            continue;
        TPathname path(chartsDir);
        if (!path.AddFile((FileSafeName(name) + ".htm").c_str()))
            return TheFailure(path);
        if (!WriteTopLevelChart(path, name))
            return 0;
    }
    return 1;
}

int TClassHierarchy::WriteTopLevelChart(const TPathname& path, const String& className)
{
    TOutputFile page(path.Path());
    if (!OpenPage(page))
        return 0;
    const String target = String(kIndexName) + ".htm";
    page.out << PageStart(HeadingOf(className), "StyleSheet.css", "Hierarchy",
        Navigation("Go to top-level chart index", target), className, String(), 0);
    rowDepth = 0;
    const String primaryBase = CreateSuperTree(className, &page.out);
    CreateSubTree(className, primaryBase, 0, 1, 1, &page.out);
    page.out << "<BR><BR>\n";
    if (!WriteFooter(page)) {
        ClosePage(page);
        return 0;
    }
    page.out << PageEnd();
    return ClosePage(page);
}

int TClassHierarchy::GenerateTopLevelIndex(const TPathname& indexPath)
{
    TOutputFile page(indexPath.Path());
    if (!OpenPage(page))
        return 0;
    std::ostream& out = page.out;
    out << PageStart("Top-Level Chart Index", "StyleSheet.css", "Hierarchy",
        Navigation("Top-level chart image", String()), "Top-Level Chart Index", String(), 0);
    out << "</NOBR>\n<FONT ID=\"TopChartText\">\n<P>\n" << kIndexText << "</P>\n</FONT>\n<NOBR>\n" << LineBreak();
    out << TableStart();
    WriteIndexTable(out);
    out << TableEnd();
    out << "</NOBR>\n<H5>Tech Tip:  Obtaining a Printout of All Top-Level Class Hierarchies</H5>\n"
        << "<FONT ID=\"TechTip\">\n<DIR>\n<P>\n"
        << "To obtain a printout of all top-level class hierarchies in a Zorvane-generated web site, do the "
           "following."
        << LineBreak() << kTechTip << "</P>\n</DIR>\n</FONT>\n<NOBR>\n"
        << "<BR><BR>\n";
    if (!WriteFooter(page)) {
        ClosePage(page);
        return 0;
    }
    out << "<BR><BR>\n" << PageEnd();
    return ClosePage(page);
}

// The entries in three columns filled column by column: the first columns
// take one entry more when the count does not divide by three.
void TClassHierarchy::WriteIndexTable(std::ostream& out) const
{
    const int n = topLevelClasses.Argc();
    const int q = n / 3;
    const int r = n % 3;
    auto entry = [this](int i) {
        const String name = topLevelClasses[i];
        return ClassLink(String(), FileSafeName(name) + ".htm", EscapedDisplayName(name));
    };
    int c1 = 0;
    int c2 = q + (r > 0 ? 1 : 0);
    int c3 = 2 * q + r;
    for (int row = 0; row < q; ++row)
        out << TableRow3(entry(c1++), entry(c2++), entry(c3++));
    if (r == 2)
        out << TableRow3(entry(c1), entry(c2), "&nbsp;");
    else if (r == 1)
        out << TableRow3(entry(c1), "&nbsp;", "&nbsp;");
}
