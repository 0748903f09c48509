// The site pages of the web (start page, style sheet, home and about pages)
// and the copies of the system directory's site folders.
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docgen/htmloptions.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "model/dictionary.h"

namespace {

// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* YesNo(int flag)
{
    return flag ? "YES" : "NO";
}

const char* NodeSizeName(int nodeSize)
{
    switch (nodeSize) {
    case THTMLOptions::NodeMedium:
        return "Medium";
    case THTMLOptions::NodeSmall:
        return "Small";
    default:
        return "Large";
    }
}

// The names of the files of `dir` to copy (no folder, nothing hidden);
// false when it cannot be listed.
bool ListSiteFiles(const std::string& dir, std::vector<std::string>& names)
{
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr)
        return false;
    while (const dirent* e = readdir(listing)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        const std::string path = dir + "/" + e->d_name;
        if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            names.push_back(e->d_name);
    }
    closedir(listing);
    return true;
}

}  // namespace

int TWebPageWriter::OpenPage(TOutputFile& file)
{
    if (file.Error())
        return TheFailure(file);
    if (!file.Open(*system, Yes, Yes))
        return TheFailure(file);
    // A page takes the time at which it is written: nothing reads a time
    // back from the web's pages, and giving one would cost a call per page.
    file.TimeStamp(0);
    return 1;
}

int TWebPageWriter::ClosePage(TOutputFile& file)
{
    return file.Close(0) ? 1 : TheFailure(file);
}

int TWebPageWriter::ExpandInto(TOutputFile& file, const String& name, const char* imageDir)
{
    if (imageDir != nullptr)
        GetDictionary()->AddLiteral("_ImageDir", imageDir);
    if (ExpandTemplate(name, file))
        return 1;
    // The page as far as it got (with the error heading) stays.
    file.Close(0);
    return 0;
}

int TWebPageWriter::WriteTemplatePage(
    const TPathname& path, const String& templateName, const char* imageDir, const char* end)
{
    TOutputFile file(path.Path());
    if (!OpenPage(file))
        return 0;
    file.out << "<HTML>\n" << GeneratorLine();
    if (!ExpandInto(file, templateName, imageDir))
        return 0;
    file.out << end;
    return ClosePage(file);
}

int TWebPageWriter::WriteStartPage()
{
    return WriteTemplatePage(SitePath(options->startPage), options->frameSetTemplate, nullptr, "</HTML>");
}

int TWebPageWriter::WriteStyleSheet()
{
    TOutputFile file(ObjectsPath("StyleSheet.css").Path());
    if (!OpenPage(file) || !ExpandInto(file, options->styleSheetTemplate, nullptr))
        return 0;
    return ClosePage(file);
}

int TWebPageWriter::WriteHomePage()
{
    return WriteTemplatePage(ObjectsPath("Home.htm"), options->homePageTemplate, "../Images/", "</HTML>");
}

String TWebPageWriter::AboutOptionsBlock() const
{
    const struct {
        const char* label;
        const char* value;
    } rows[] = {
        {"Create hierarchy tree :  ", YesNo(options->hierarchyCharts)},
        {"Custom code :            ", YesNo(options->customCode)},
        {"Function body :          ", YesNo(options->functionBodies)},
        {"Implementation details : ", YesNo(options->implementationDetails)},
        {"Modification history :   ", YesNo(options->historyComments)},
        {"Public members :         ", YesNo(options->publicMembers)},
        {"Protected members :      ", YesNo(options->protectedMembers)},
        {"Private members :        ", YesNo(options->privateMembers)},
        {"Hierarchy image size :   ", NodeSizeName(options->nodeSize)},
    };
    String block("<H3 ID=\"OptionInEffect\">Zorvane Options in Effect:</H3><DIR>\n");
    for (const auto& row : rows)
        block << row.label << row.value << "<BR>\n";
    block << "</DIR>\n";
    return block;
}

int TWebPageWriter::WriteAboutPage()
{
    TOutputFile file(ObjectsPath("About.htm").Path());
    if (!OpenPage(file))
        return 0;
    const String navigation = ImageLink("../Images/_about1.gif", "About this web image", "") + " &nbsp;";
    file.out << PageStart("About this Web Site", "StyleSheet.css", "About", navigation, "About this Web Site", "", 1)
             << "</NOBR>\n";
    if (!ExpandInto(file, options->aboutTemplate, "../Images/"))
        return 0;
    file.out << "<BR>\n<NOBR>\n";
    if (options->optionsInEffect)
        file.out << AboutOptionsBlock();
    file.out << "<BR>\n";
    if (!ExpandInto(file, options->footerTemplate, nullptr))
        return 0;
    file.out << "</NOBR>\n</BODY>\n</HTML>";
    return ClosePage(file);
}

int TWebPageWriter::CopySiteResources()
{
    return CopySiteFolder("Images") && CopySiteFolder("Controls");
}

int TWebPageWriter::CopySiteFolder(const char* folder)
{
    TPathname source;
    if (!system->GetSystemDir(source))
        return TheFailure(*system);
    if (!source.AddFile(folder))
        return TheFailure(source);
    if (!source.Exists())
        return Fail(ESP_IO_ERROR, source.Path());
    const TPathname destination = SitePath(folder);
    if (!MakeWebFolder(destination))
        return 0;
    std::vector<std::string> names;
    if (!ListSiteFiles(source.Path(), names))
        return Fail(ESP_IO_ERROR, source.Path());
    for (const std::string& name : names) {
        TPathname from(source);
        TPathname to(destination);
        if (!from.AddFile(name.c_str()) || !to.AddFile(name.c_str()))
            return TheFailure(from.Error() ? from : to);
        // A file of the web that its owner made read-only is kept.
        if (to.Exists() && to.IsReadOnly())
            continue;
        if (!CopySiteFile(from, to))
            return 0;
    }
    return 1;
}

// The copy goes through the atomic writer (and the run's batch), so that a
// crash never leaves a torn image in the web; it gets the source's time and
// is writable. A copy that has the source's bytes already is left alone.
int TWebPageWriter::CopySiteFile(TPathname& from, TPathname& to)
{
    const std::string bytes = FileBytes(from.Path());
    if (bytes.empty() && !from.Exists())
        return Fail(ESP_CANT_OPEN_INPUT, from.Path());
    if (FileBytes(to.Path()) == bytes && to.Exists())
        return 1;
    const LONG32 time = from.ModTime();
    if (from.Error())
        return TheFailure(from);
    TAtomicFile file;
    file.SetWriteBits(TAtomicFile::kOwnerWrite);
    if (!file.Open(to.Path(), &SceTmpNameBeside) || !file.Write(bytes.data(), bytes.size()))
        return Fail(ESP_CANT_OPEN_OUTPUT, to.Path());
    if (file.Commit(time, TAtomicBatch::Current()) != TAtomicFile::kNone)
        return Fail(ESP_WRITE_ERROR, to.Path());
    return 1;
}
