// The classes of the web: their registration, the class list pages, the
// class list file that lets a later generation update the web, and the
// placeholder page of a base class that the web does not document.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "docgen/htmloptions.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/ascii.h"
#include "kernel/literals.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "model/dictionary.h"

namespace {

const char kListFile[] = "ObjectsList.dat";
const char kListFileStart[] = "[START_OF_CLASS_LIST]";
const char kListFileEnd[] = "[END_OF_CLASS_LIST]";
// The markers of the list inside "List.htm" of webs written before the
// class list file existed.
const char kListPage[] = "List.htm";
const char kLegacyStart[] = "START_OF_CLASS_LIST";
const char kLegacyEnd[] = "END_OF_CLASS_LIST";

const char kListStyleSheet[] = "<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"StyleSheet.css\">\n";

const char* ClassTypeTitle(int classType)
{
    static const char* const kTitles[] = {"Class", "Struct", "Union", "Function Group"};
    return classType >= 0 && classType <= 3 ? kTitles[classType] : "";
}

// A quoted entry: the name in double quotes with C escapes, then blanks and
// the type digit alone.
bool ParseQuotedEntry(const std::string& line, std::string& name, int& classType)
{
    std::vector<char> buffer(line.size() + 1);
    const char* p = line.c_str();
    while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (!SceParseString(p, buffer.data(), static_cast<int>(buffer.size()), SCE_PS_ESCAPES, nullptr))
        return false;
    while (SceAsciiIsSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (p[0] < '0' || p[0] > '3')
        return false;
    classType = p[0] - '0';
    for (++p; SceAsciiIsSpace(static_cast<unsigned char>(*p));)
        ++p;
    name = buffer.data();
    return *p == '\0' && !name.empty();
}

// The entry of a class list line: a quoted name, or (in the files of
// earlier versions) the name before the trailing type digit, trimmed. False
// for a line that holds none.
bool ParseEntry(std::string line, std::string& name, int& classType)
{
    if (line.find('\0') != std::string::npos)
        return false;
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '"')
        return ParseQuotedEntry(line, name, classType);
    if (line.empty() || line.back() < '0' || line.back() > '3')
        return false;
    classType = line.back() - '0';
    line.pop_back();
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && SceAsciiIsSpace(static_cast<unsigned char>(line[begin])))
        ++begin;
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(line[end - 1])))
        --end;
    name = line.substr(begin, end - begin);
    return !name.empty();
}

// A navigation line of the list header: the link, then "<BR>\n".
String HeaderLink(
    const char* dir, const char* file, const char* image, const char* alt, const char* spacer, const char* caption)
{
    const String text = THTMLGenerator::ImageLink(image, alt, "") + spacer + caption;
    return THTMLGenerator::ClassLink(dir, file, text) + "<BR>\n";
}

}  // namespace

int TWebPageWriter::Warn(int status, const char* diagnostic)
{
    ESP warning;
    warning.Fail(status, diagnostic);
    if (system->WarningMsg(warning))
        return 1;
    return warning.Error() ? TheFailure(warning) : Fail(status, diagnostic);
}

int TWebPageWriter::RegisterClass(const String& name, int classType)
{
    if (classTypes.count(name) != 0)
        return Warn(ESP_DUPLICATE_WEB_CLASS, name);
    classTypes[name] = classType;
    return 1;
}

void TWebPageWriter::EnterWrittenClass(TClassContainer& cls)
{
    // As `WriteClassPage` leaves the writer: the class entered (its pages
    // came from one writer, so its name is new), its literals set and "_cid"
    // emptied.
    classTypes.emplace(cls.name, cls.classType);
    SetSourceLiterals(cls);
    ClearCidLiteral(cls);
    for (const auto& base : cls.bases)
        WriteMissingClassPage(base->name);
}

std::vector<String> TWebPageWriter::TakeLaterPlaceholders()
{
    placeholders = PlaceholdersNow;
    std::vector<String> names;
    names.swap(laterPlaceholders);
    return names;
}

void TWebPageWriter::SetSourceLiterals(TClassContainer& cls)
{
    const TPathname source(cls.sourceFile);
    const TPathname header(cls.headerFile);
    const bool absolute = !source.IsRelative(1) && !header.IsRelative(1);
    TGenDictionary* dictionary = GetDictionary();
    dictionary->AddLiteral("_sourcefile", absolute ? cls.sourceFile.c_str() : "");
    dictionary->AddLiteral("_headerfile", absolute ? cls.headerFile.c_str() : "");
    dictionary->AddLiteral("_objectname", cls.name);
}

namespace {

// The class anchor, onto a String or a stream.
template <class Out>
void PutClassAnchor(Out& out, const String& dir, const String& file, const String& text, const String& anchorName)
{
    out << "<A ";
    if (!anchorName.IsNull())
        out << "NAME=\"" << anchorName << "\" ";
    out << "HREF = \"" << dir << "/" << file << ".htm\", TARGET = \"ClassWindow\"> " << text << "</A>";
}

}  // namespace

String TWebPageWriter::ClassAnchor(const String& dir, const String& file, const String& text, const String& anchorName)
{
    String anchor;
    PutClassAnchor(anchor, dir, file, text, anchorName);
    return anchor;
}

// ---- reading the list of an earlier generation

void TWebPageWriter::ReadClassList(std::istream& in, const char* startMarker, const char* endMarker,
    TClassTypeMap& classes, std::vector<int>* unreadLines)
{
    std::string line;
    bool started = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!started) {
            started = line == startMarker;
            continue;
        }
        if (line == endMarker)
            break;
        std::string name;
        int classType = 0;
        if (ParseEntry(line, name, classType))
            classes.emplace(String(name.c_str()), classType);
        else if (unreadLines != nullptr && line.find_first_not_of(" \t") != std::string::npos)
            unreadLines->push_back(number);
    }
}

int TWebPageWriter::ReadClassListFile()
{
    if (!options->updateWeb)
        return 1;
    TPathname list = ObjectsPath(kListFile);
    const char* start = kListFileStart;
    const char* end = kListFileEnd;
    if (!list.Exists()) {
        list = ObjectsPath(kListPage);
        start = kLegacyStart;
        end = kLegacyEnd;
        if (!list.Exists())
            return 1;
    }
    // A list that is there but cannot be read would drop the classes of
    // earlier generations from the web's list.
    std::ifstream in(list.Path(), std::ios::binary);
    if (!in)
        return Fail(ESP_IO_ERROR, list.Path());
    std::vector<int> unread;
    ReadClassList(in, start, end, listedClasses, &unread);
    if (in.bad())
        return Fail(ESP_IO_ERROR, list.Path());
    for (int line : unread)
        ReportUnreadLine(list.Path(), line, "not a class name followed by its class type");
    if (listedNeedPages)
        LookForListedPages(list.Path());
    return 1;
}

void TWebPageWriter::TPageLook::Look(size_t first)
{
    // Whether the page is there, without its state: a little cheaper than
    // a stat for each of thousands of pages.
    for (size_t i = first; i < pages.size(); i += lookers)
        found[i] = ::faccessat(objects, pages[i].c_str(), F_OK, AT_EACCESS) == 0;
}

void TWebPageWriter::TPageLook::Start()
{
    if (objects < 0)
        return;
    lookers = std::clamp<size_t>(pages.size() / kPagesPerLooker, 1, kMostPageLookers);
    // A thread that cannot be made ends the making; the shares left are
    // looked at by `Finish`.
    try {
        for (size_t t = 0; t < lookers; ++t)
            threads.push_back(SceStartThread([this, t] { Look(t); }));
    } catch (const std::system_error&) {}
}

void TWebPageWriter::TPageLook::Finish()
{
    if (finished)
        return;
    finished = true;
    for (TJobThread& thread : threads)
        thread.Join();
    if (objects >= 0)
        for (size_t t = threads.size(); t < lookers; ++t)
            Look(t);
    threads.clear();
}

TWebPageWriter::TPageLook::~TPageLook()
{
    Finish();
    if (objects >= 0)
        ::close(objects);
}

void TWebPageWriter::LookForListedPages(const char* file)
{
    pageLook = std::make_unique<TPageLook>();
    pageLook->file = file;
    pageLook->pages.reserve(listedClasses.size());
    for (const auto& entry : listedClasses)
        pageLook->pages.push_back(std::string(FileSafeName(entry.first).c_str()) + "/Main.htm");
    pageLook->found.assign(pageLook->pages.size(), 0);
    pageLook->objects = ::open(webPath.Path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    pageLook->Start();
}

void TWebPageWriter::DropListedClassesWithoutPages()
{
    if (pageLook == nullptr)
        return;
    const std::unique_ptr<TPageLook> look = std::move(pageLook);
    look->Finish();
    // One not found from the folder is looked for again by its whole path:
    // a page written by this run and pending in its batch is there too.
    size_t index = 0;
    for (auto it = listedClasses.begin(); it != listedClasses.end(); ++index) {
        if (look->found[index]) {
            ++it;
            continue;
        }
        TPathname page = ObjectsPath(FileSafeName(it->first));
        if (page.AddFile("Main.htm") && page.Exists()) {
            ++it;
            continue;
        }
        ReportLeftOut(look->file.c_str(), "the class \"" + it->first + "\", which has no pages in the web");
        it = listedClasses.erase(it);
    }
}

// ---- writing the list

void TWebPageWriter::MergeListedClasses()
{
    // A class this generation wrote keeps its own type (and stays behind in
    // `listedClasses`); the others move over whole.
    classTypes.merge(listedClasses);
}

int TWebPageWriter::WriteListHeader()
{
    TOutputFile file(ObjectsPath("ListHeader.htm").Path());
    if (!OpenPage(file))
        return 0;
    file.out << "<HTML>\n"
             << GeneratorLine() << "<HEAD>\n<TITLE>  Object List </TITLE\n>" << StatusScript("Object List")
             << kListStyleSheet << "</HEAD>\n<BODY ID=\"ClassListHeader\">\n<NOBR>\n";
    file.out << HeaderLink("", "Home.htm", "../Images/_home0.gif", "Go to home page", "&nbsp;&nbsp;", "Home")
             << HeaderLink("Objects/_Top-LevelCharts", "_TopLevelIndex.htm", "../Images/_chart0.gif",
                    "Go to top-level chart index", "&nbsp; ", "Top-Level Chart Index")
             << HeaderLink("", "About.htm", "../Images/_about0.gif", "Go to About this Web Site", "&nbsp;&nbsp;",
                    "About this Web Site");
    file.out << "<H4 ID=\"ListHeaderObjects\">Objects: </H4>\n"
             << "<HR WIDTH=\"100%\" SIZE=\"1\" COLOR=BLACK ALIGN=\"CENTER\">"
             << "</NOBR>\n</BODY>\n</HTML>\n";
    return ClosePage(file);
}

int TWebPageWriter::WriteClassList()
{
    if (!WriteListHeader())
        return 0;
    DropListedClassesWithoutPages();
    MergeListedClasses();
    TOutputFile file(ObjectsPath(kListPage).Path());
    if (!OpenPage(file))
        return 0;
    file.out << "<HTML>\n"
             << GeneratorLine() << "<HEAD>\n<TITLE>  Object List </TITLE>\n"
             << StatusScript("Object List") << kListStyleSheet << "</HEAD>\n<BODY ID=\"ClassList\">\n<NOBR>\n"
             << ListStart("", "");
    const std::vector<TClassTypeMap::const_iterator> classes = ListOrder();
    const String kMain("Main");
    // The image of a class type, made once for the thousands of entries.
    std::map<int, String> images;
    for (const auto& entry : classes) {
        const String& name = entry->first;
        const int classType = entry->second;
        auto [image, made] = images.try_emplace(classType);
        if (made)
            image->second = ImageLink("../Images/" + ClassImageName(classType, 0), ClassTypeTitle(classType), "");
        // ListItem(ClassAnchor(...), "ClassListItem"), streamed: the list
        // has thousands of items.
        const String dir = FileSafeName(name);
        file.out << "<DD ID=\"ClassListItem\">";
        PutClassAnchor(file.out, dir, kMain, image->second + EscapedDisplayName(name), dir);
        file.out << "\n";
    }
    for (int i = 0; i < 27; ++i)
        file.out << "<BR>";
    file.out << ListEnd() << "</NOBR>\n</BODY>\n</HTML>\n";
    if (!ClosePage(file))
        return 0;
    return WriteClassListFile(classes);
}

std::vector<TWebPageWriter::TClassTypeMap::const_iterator> TWebPageWriter::ListOrder() const
{
    // The order of SceCompareNames, each name folded once.
    struct TKeyed {
        std::string folded;
        TClassTypeMap::const_iterator entry;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(classTypes.size());
    for (auto it = classTypes.begin(); it != classTypes.end(); ++it)
        keyed.push_back({SceNameSortKey(it->first.c_str()), it});
    std::sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
        if (const int folded = a.folded.compare(b.folded))
            return folded < 0;
        return std::strcmp(a.entry->first.c_str(), b.entry->first.c_str()) < 0;
    });
    std::vector<TClassTypeMap::const_iterator> classes;
    classes.reserve(keyed.size());
    for (const TKeyed& k : keyed)
        classes.push_back(k.entry);
    return classes;
}

int TWebPageWriter::WriteClassListFile()
{
    return WriteClassListFile(ListOrder());
}

int TWebPageWriter::WriteClassListFile(const std::vector<TClassTypeMap::const_iterator>& classes)
{
    TOutputFile file(ObjectsPath(kListFile).Path());
    if (!OpenPage(file))
        return 0;
    file.out << kListFileStart << "\n";
    for (const auto& entry : classes)
        file.out << SceQuoteString(entry->first.c_str()) << " " << entry->second << "\n";
    file.out << kListFileEnd << "\n";
    if (file.Close(0))
        return 1;
    // The old file stays as it was; the user decides whether the web is
    // finished without an up-to-date list.
    return GoOnPast(file);
}

// ---- placeholder pages

int TWebPageWriter::WriteMissingClassPage(const String& name)
{
    if (placeholders == PlaceholdersLater)
        laterPlaceholders.push_back(name);
    if (placeholders != PlaceholdersNow)
        return 1;
    TPathname folder(webPath);
    if (!folder.AddFile(FileSafeName(TemplateNormalForm(name))))
        return TheFailure(folder);
    if (!MakeWebFolder(folder))
        return 0;
    TPathname page(folder);
    if (!page.AddFile("Main.htm"))
        return TheFailure(page);
    if (page.Exists())
        return 1;
    GetDictionary()->AddLiteral("_ThisClass", Escape(name));
    return WriteTemplatePage(page, options->missingClassTemplate, "../../Images/", "</BODY>\n</HTML>");
}
