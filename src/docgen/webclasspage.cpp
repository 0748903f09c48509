// The frame that every page of a class folder shares, and the overview page
// "Main.htm" of a class.
#include <string>

#include "docgen/htmloptions.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "model/dictionary.h"

namespace {

// Pages of a class folder reach the web's images from two levels down.
const char kClassImageDir[] = "../../Images/";

const char* BodyId(int pageKind)
{
    static const char* const kIds[] = {
        "Class", "DataFile", "FunctionFile", "CustomCodeFile", "HistoryFile", "SampleCode"};
    return pageKind >= 0 && pageKind <= 5 ? kIds[pageKind] : "";
}

// The links before the heading of a class folder's page: the same for every
// page of a class type, so made once for each (and thread).
String NavigationOf(int classType)
{
    String navigation;
    if (classType != 3)
        navigation << TWebPageWriter::ImageLink(
                          String(kClassImageDir) + "_chart1.gif", "Go to hierarchy chart", "Hierarchy.htm")
                   << " &nbsp;";
    navigation << TWebPageWriter::ImageLink(
                      String(kClassImageDir) + TWebPageWriter::ClassImageName(classType, 1), "Object Image", "")
               << " &nbsp;";
    return navigation;
}

const String& Navigation(int classType)
{
    static thread_local const String kKnown[] = {NavigationOf(0), NavigationOf(1), NavigationOf(2), NavigationOf(3)};
    if (classType >= 0 && classType <= 3)
        return kKnown[classType];
    static thread_local String other;
    other = NavigationOf(classType);
    return other;
}

String Decimal(ULONG32 id)
{
    String text;
    text << static_cast<unsigned long>(id);
    return text;
}

}  // namespace

// ---- the frame

int TWebPageWriter::ClassFolderPath(const TClassContainer& cls, const String& fileName, TPathname& path)
{
    path = cls.pageDir;
    return path.AddFile(fileName) ? 1 : TheFailure(path);
}

int TWebPageWriter::OpenClassFolderPage(TOutputFile& file, int makeFolder)
{
    if (makeFolder)
        return OpenPage(file);
    if (file.Error())
        return TheFailure(file);
    if (!file.Open(*system, No, Yes))
        return TheFailure(file);
    file.TimeStamp(0);  // as `OpenPage` says
    return 1;
}

std::string TWebPageWriter::ClassFolderPageStart(
    const TClassContainer& cls, int pageKind, const String& heading, const String& title) const
{
    return PageStartText(heading, "StyleSheet.css", BodyId(pageKind), Navigation(cls.classType), title, "", 0);
}

int TWebPageWriter::WriteClassPageHeader(TOutputFile& file, const TClassContainer& cls, int pageKind, ULONG32 itemId)
{
    if (WritePageHeader(file, pageKind, Decimal(cls.classId), Decimal(itemId)))
        return 1;
    // The page keeps the error heading the user was shown.
    file.Close(0);
    return 0;
}

int TWebPageWriter::FinishClassFolderPage(TOutputFile& file, TClassContainer& cls, int clearCid)
{
    if (!ExpandInto(file, options->footerTemplate, kClassImageDir))
        return 0;
    if (clearCid)
        ClearCidLiteral(cls);
    file.out << PageEnd();
    return ClosePage(file);
}

int TWebPageWriter::DiscardPage(TOutputFile& file)
{
    file.Close(1);
    return 0;
}

void TWebPageWriter::ClearCidLiteral(TClassContainer& /*cls*/)
{
    GetDictionary()->AddLiteral("_cid", "");
}

// ---- the overview page

int TWebPageWriter::WriteClassPage(TClassContainer& cls)
{
    if (!RegisterClass(cls.name, cls.classType))
        return 0;
    SetSourceLiterals(cls);
    cls.pageDir = webPath;
    if (!cls.pageDir.AddFile(FileSafeName(cls.name)))
        return TheFailure(cls.pageDir);
    if (!MakeWebFolder(cls.pageDir))
        return 0;
    TPathname path;
    if (!ClassFolderPath(cls, "Main.htm", path))
        return 0;
    TOutputFile file(path.Path());
    if (!OpenClassFolderPage(file, 1))
        return 0;
    file.out << ClassFolderPageStart(cls, PageClass, EscapedDisplayName(cls.name), DisplayName(cls.name));
    if (!WriteClassPageHeader(file, cls, PageClass, 0))
        return 0;
    // A page that stops half-way would replace a good page of an earlier
    // generation with a torso; the earlier page stays instead.
    if (!WriteClassSections(cls, file))
        return DiscardPage(file);
    return FinishClassFolderPage(file, cls, 1);
}

int TWebPageWriter::WriteClassSections(TClassContainer& cls, TOutputFile& file)
{
    std::ostream& os = file.out;
    if (!WriteHeaderFileName(cls, file) || !WriteOverview(cls, os))
        return 0;
    WriteTemplateParameters(cls, os);
    if (!WriteDerivedFrom(cls, os) || !WriteDataItems(cls, os) || !WriteFunctions(cls, os))
        return 0;
    WriteFriends(cls, file);
    if (!WriteCustomCode(cls, os))
        return 0;
    return !options->implementationDetails || WriteImplementationDetails(cls, os);
}
