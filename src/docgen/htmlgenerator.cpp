#include "docgen/htmlgenerator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "codegen/newengine.h"
#include "kernel/ascii.h"
#include "kernel/outputfile.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "kernel/textblock.h"
#include "model/dictionary.h"
#include "platform/atomicfile.h"

namespace {

const char kPageHeaderTemplate[] = "Web Page Header (Standard)";

// The lines of a block, each without its line feed; false when the block's
// stream cannot be read.
bool ReadLines(const TTextBlock& block, std::vector<std::string>& lines)
{
    std::istream& in = block.GetInputStream();
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return !in.bad();
}

// Replaces the block's text by `lines`, each ending with a line feed.
int ReplaceLines(TTextBlock& block, const std::vector<std::string>& lines)
{
    TTextBlock replaced(block.GetMaxRAM());
    for (const std::string& line : lines)
        if (!replaced.AddLine(line.c_str()))
            return 0;
    block = replaced;
    return 1;
}

std::string EscapedLine(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    // The runs between the characters to escape go over whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '&' && c != '<' && c != '>')
            continue;
        out.append(line, from, i - from);
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        from = i + 1;
    }
    out.append(line, from, std::string::npos);
    return out;
}

// The paragraph start of `FormatParagraphs`.
std::string ParagraphStart(const String& id)
{
    return std::string("<P ID=\"") + id.c_str() + "\">\n";
}

// The number of template arguments in the text after the first "<".
int CountTemplateArguments(const char* args)
{
    int count = 1;
    int depth = 0;
    bool quoted = false;
    char previous = '\0';
    for (const char* p = args; *p != '\0'; previous = *p, ++p) {
        if (quoted) {
            // A quoted text ends at a quote that no backslash escapes; what
            // it holds counts for nothing.
            if (*p == '"' && previous != '\\')
                quoted = false;
        } else if (*p == '"') {
            quoted = true;
        } else if (*p == '<') {
            ++depth;
        } else if (*p == '>') {
            if (depth > 0)
                --depth;
        } else if (*p == ',' && depth == 0) {
            ++count;
        }
    }
    return count;
}

// Writes `text` as the inside of a double-quoted JavaScript string.
void AppendScriptString(std::string& out, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"' || c == '\'') {
            out += '\\';
            out += *p;
        } else if (c == '<') {
            out += "\\x3C";  // no "</SCRIPT" and no "<!--" inside the script
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == 0xE2 && static_cast<unsigned char>(p[1]) == 0x80 &&
                   (static_cast<unsigned char>(p[2]) == 0xA8 || static_cast<unsigned char>(p[2]) == 0xA9)) {
            // U+2028 and U+2029, line ends of JavaScript in UTF-8.
            out += static_cast<unsigned char>(p[2]) == 0xA8 ? "\\u2028" : "\\u2029";
            p += 2;
        } else {
            out += *p;
        }
    }
}

}  // namespace

THTMLGenerator::THTMLGenerator(TSystem* system, TNewEngine* templateEngine, int indentSize)
    : system(system), templateEngine(templateEngine)
{
    for (int i = 0; i < indentSize; ++i)
        indentUnit += "&nbsp;";
}

THTMLGenerator::THTMLGenerator(TSystem* system, TNewEngine* templateEngine) : THTMLGenerator(system, templateEngine, 4)
{}

THTMLGenerator::~THTMLGenerator() = default;

// ---- text blocks

int THTMLGenerator::EscapeText(TTextBlock& block)
{
    std::vector<std::string> lines;
    if (!EscapedLines(block, lines))
        return 0;
    return ReplaceLines(block, lines);
}

int THTMLGenerator::EscapedLines(const TTextBlock& block, std::vector<std::string>& lines)
{
    if (!ReadLines(block, lines))
        return 0;
    // Each as the escaped block would read back: up to a zero byte.
    for (std::string& line : lines) {
        line = EscapedLine(line);
        line.resize(std::strlen(line.c_str()));
    }
    return 1;
}

int THTMLGenerator::FormatParagraphs(TTextBlock& block, const String& id)
{
    if (!EscapeText(block))
        return 0;
    std::vector<std::string> lines;
    if (!ReadLines(block, lines))
        return 0;
    std::vector<std::string> output;
    ParagraphLines(lines, id, output);
    return ReplaceLines(block, output);
}

void THTMLGenerator::ParagraphLines(
    const std::vector<std::string>& lines, const String& id, std::vector<std::string>& output)
{
    output.push_back("</NOBR>\n" + ParagraphStart(id));
    bool justBroken = false;
    for (const std::string& line : lines) {
        if (line.empty() || line == ".") {
            if (!justBroken)
                output.push_back("</P>\n" + ParagraphStart(id));
            justBroken = true;
        } else if (line[0] == '\t' && !justBroken) {
            output.push_back("<BR>\n" + line);
        } else {
            output.push_back(line);
            justBroken = false;
        }
    }
    output.push_back(" </P>\n<NOBR>\n");
}

void THTMLGenerator::WriteTextBlock(const TTextBlock& block, std::ostream& out)
{
    std::istream& in = block.GetInputStream();
    std::string line;
    while (in && std::getline(in, line))
        out << line << "\n";
}

void THTMLGenerator::WriteLines(const std::vector<std::string>& lines, std::ostream& out)
{
    // As the block that `ReplaceLines` makes of them reads back: each up to
    // a zero byte, with a line feed unless it ends in one.
    for (const std::string& line : lines) {
        const std::size_t length = std::strlen(line.c_str());
        out.write(line.data(), static_cast<std::streamsize>(length));
        if (length == 0 || line[length - 1] != '\n')
            out << '\n';
    }
}

void THTMLGenerator::WritePreformatted(TTextBlock& block, std::ostream& out, const String& id)
{
    if (id.IsNull())
        out << "<PRE>\n";
    else
        out << "<PRE ID=\"" << id << "\">\n";
    // The block is left escaped, and written from the lines it was given.
    std::vector<std::string> lines;
    if (EscapedLines(block, lines) && ReplaceLines(block, lines)) {
        WriteLines(lines, out);
    } else {
        EscapeText(block);
        WriteTextBlock(block, out);
    }
    out << " </PRE>";
}

void THTMLGenerator::WriteParagraphs(TTextBlock& block, std::ostream& out, const String& id)
{
    // The block is left formatted, and written from the lines it was given.
    std::vector<std::string> lines;
    std::vector<std::string> output;
    if (EscapedLines(block, lines)) {
        ParagraphLines(lines, id, output);
        if (ReplaceLines(block, output)) {
            WriteLines(output, out);
            return;
        }
    }
    FormatParagraphs(block, id);
    WriteTextBlock(block, out);
}

// ---- names of classes

String THTMLGenerator::TemplateNormalForm(const String& name)
{
    const int open = name.Index('<');
    const int close = name.Index('>');
    if (open <= 0 || close < 0 || close < open)
        return name;
    String form(name.c_str(), static_cast<unsigned>(open + 1));
    form << CountTemplateArguments(name.c_str() + open + 1) << '>';
    return form;
}

String THTMLGenerator::DisplayName(const String& name)
{
    const int open = name.Index('<');
    const int close = name.Index('>');
    if (open < 0 || close < 0 || close < open || !SceAsciiIsDigit(static_cast<unsigned char>(name.Char(open + 1))))
        return name;
    return String(name.c_str(), static_cast<unsigned>(open + 1)) + '>';
}

String THTMLGenerator::EscapedDisplayName(const String& name)
{
    return EscapeHTML(DisplayName(name));
}

String THTMLGenerator::StripTemplateArguments(const String& name)
{
    const int open = name.Index('<');
    return open < 0 ? name : String(name.c_str(), static_cast<unsigned>(open));
}

String THTMLGenerator::FileSafeName(const String& name)
{
    std::string safe(name.c_str());
    for (char& c : safe) {
        const int byte = static_cast<unsigned char>(c);
        const bool keep = c == '-' || c == '.' || c == '_' || SceAsciiIsAlpha(byte) || (c >= '1' && c <= '9');
        if (!keep)
            c = '~';
    }
    // "." and ".." would name the folder itself or its parent.
    if (safe.find_first_not_of('.') == std::string::npos)
        safe.assign(safe.size(), '~');
    return String(safe.c_str());
}

int THTMLGenerator::NamesAFolder(const String& name)
{
    // Every character of a name gives one of its file-safe name.
    return !name.IsNull();
}

String THTMLGenerator::ClassImageName(int classType, int selected)
{
    static const char* const kStems[] = {"_class", "_struct", "_union", "_fngrp"};
    if (classType < 0 || classType > 3)
        return String();
    return String(kStems[classType]) + (selected ? "1.gif" : "0.gif");
}

// ---- mark-up

String THTMLGenerator::EscapeHTML(const String& text)
{
    // Most names hold nothing to escape: they come back as they are.
    if (std::strpbrk(text.c_str(), "&<>") == nullptr)
        return text;
    return String(EscapedLine(text.c_str()).c_str());
}

String THTMLGenerator::ImageLink(const String& image, const String& alt, const String& target)
{
    // Built in one string: a page has many of these.
    String link(target.IsNull() ? "<IMG \nBORDER=0 " : "<A \nHREF=\"");
    if (!target.IsNull())
        link << target << "\" TARGET=\"ClassWindow\"><IMG BORDER=0 ";
    link << "SRC=\"" << image << "\" ALT=\"";
    if (alt.Index('"') < 0) {
        link << alt;
    } else {
        String quotedAlt(alt);
        quotedAlt.Replace("\"", "&quot;");
        link << quotedAlt;
    }
    link << "\">";
    if (!target.IsNull())
        link << "</A>";
    return link;
}

String THTMLGenerator::StyleSheetLink(const String& sheet, int topLevel)
{
    std::string link;
    AppendStyleSheetLink(link, sheet, topLevel);
    return String(link.c_str());
}

String THTMLGenerator::PageHead(const String& title, const String& sheet, int topLevel)
{
    std::string head;
    AppendPageHead(head, title, sheet, topLevel);
    return String(head.c_str());
}

String THTMLGenerator::PageStart(const String& heading, const String& sheet, const String& bodyId,
    const String& navigation, const String& title, const String& subtitle, int topLevel) const
{
    return String(PageStartText(heading, sheet, bodyId, navigation, title, subtitle, topLevel).c_str());
}

std::string THTMLGenerator::PageStartText(const String& heading, const String& sheet, const String& bodyId,
    const String& navigation, const String& title, const String& subtitle, int topLevel) const
{
    // Built in one string: every page has one.
    std::string page;
    page.reserve(1024);
    page.append("<HTML>\n").append(GeneratorLine().c_str());
    AppendPageHead(page, title, sheet, topLevel);
    page.append("<BODY ID=\"").append(bodyId.c_str()).append("\">\n<NOBR>\n<H1> ");
    page.append(navigation.c_str()).append(heading.c_str());
    if (!subtitle.IsNull())
        page.append(indentUnit.c_str()).append("(").append(subtitle.c_str()).append(")");
    page.append(" </H1>\n");
    return page;
}

// The fixed pieces are made once per thread: a page takes many of them, and
// a copy shares the text.
String THTMLGenerator::LineBreak()
{
    static thread_local const String kPiece("<BR>\n");
    return kPiece;
}

String THTMLGenerator::PageEnd()
{
    static thread_local const String kPiece("</NOBR>\n</BODY>\n</HTML>");
    return kPiece;
}

String THTMLGenerator::TableStart()
{
    static thread_local const String kPiece("<TABLE ALIGN=\"CENTER\" BORDER=\"0\" WIDTH=\"99%\">\n");
    return kPiece;
}

String THTMLGenerator::TableEnd()
{
    static thread_local const String kPiece("</TABLE>\n</DIR>\n");
    return kPiece;
}

String THTMLGenerator::TableRow3(const String& a, const String& b, const String& c)
{
    const char cell[] = "<TD WIDTH=\"33%\" ALIGN=\"LEFT\">";
    String row("<TR>\n");
    row << cell << " " << a << "</TD>\n" << cell << b << "</TD>\n" << cell << c << "</TD>\n</TR>\n";
    return row;
}

String THTMLGenerator::ClassLink(const String& dir, const String& file, const String& text)
{
    String link("<A HREF = \"");
    if (!dir.IsNull())
        link << "../" << dir << "/";
    link << file << "\" TARGET = \"ClassWindow\"> " << text << "</A>";
    return link;
}

String THTMLGenerator::GeneratorLine()
{
    static thread_local const String kPiece(
        "<META NAME=\"GENERATOR\" Content=\"Zorvane\">\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n");
    return kPiece;
}

String THTMLGenerator::StatusScript(const String& text)
{
    std::string script;
    AppendStatusScript(script, text);
    return String(script.c_str());
}

void THTMLGenerator::AppendStatusScript(std::string& out, const String& text)
{
    out.append("<SCRIPT LANGUAGE = \"JavaScript\">\n<!--\n\t\twindow.defaultStatus=\"");
    AppendScriptString(out, DisplayName(text));
    out.append("\";\n//-->\n</SCRIPT>\n");
}

void THTMLGenerator::AppendStyleSheetLink(std::string& out, const String& sheet, int topLevel)
{
    out.append("\n<LINK REL=\"STYLESHEET\"  TYPE=\"text/css\" HREF=\"").append(topLevel ? "" : "../");
    out.append(sheet.c_str()).append("\">\n");
}

void THTMLGenerator::AppendPageHead(std::string& out, const String& title, const String& sheet, int topLevel)
{
    out.append("<HEAD>\n<TITLE> ").append(EscapedLine(title.c_str())).append(" </TITLE>\n");
    AppendStatusScript(out, title);
    AppendStyleSheetLink(out, sheet, topLevel);
    out.append("</HEAD>\n");
}

// ---- the web's folders and data files

int THTMLGenerator::MakeWebFolder(const TPathname& dir, int shared)
{
    struct stat st;
    if (lstat(dir.Path(), &st) == 0) {
        // Anything but a link stays: a file in the way fails the writes
        // into it with their own status.
        if (!S_ISLNK(st.st_mode))
            return 1;
        // A link would let the pages of the web be written wherever it
        // points; the folder takes its place.
        if (unlink(dir.Path()) != 0)
            return Fail(ESP_CANT_CREATE_DIRECTORY, dir.Path());
    }
    // In a run's batch the folder waits under a temporary name until the
    // batch puts it in place with all its pages at once.
    if (!shared && TAtomicBatch::MakeFolder(dir.Path()))
        return 1;
    if (!SceRecursiveMakeDir(dir.Path()))
        return Fail(ESP_CANT_CREATE_DIRECTORY, dir.Path());
    // A folder made just now holds none of the pages written into it: the
    // run's batch need not look for them, unless others write there too.
    if (!shared)
        TAtomicBatch::NoteMadeFolder(dir.Path());
    return 1;
}

void THTMLGenerator::ReportUnreadLine(const char* file, int line, const char* why)
{
    String what("line ");
    what << line << ": " << why;
    ReportLeftOut(file, what);
}

void THTMLGenerator::ReportLeftOut(const char* file, const String& what)
{
    // A reader run without a system (a check of the data files alone) only
    // leaves the line out.
    if (system == nullptr)
        return;
    ESP note;
    note.Fail(ESP_INVALID_INPUT, what + "; left out", file);
    system->InfoMsg(note);
}

// ---- templates

TGenDictionary* THTMLGenerator::GetDictionary() const
{
    return templateEngine->GetGenDictionary();
}

int THTMLGenerator::ExpandTemplate(const char* templateName, TOutputFile& file)
{
    if (templateEngine->AddFileVariables(file.Path()) && templateEngine->Generate(templateName, file.out))
        return 1;
    file.out << "<H2> Error occurred while expanding template " << EscapeHTML(templateName) << ".\n</BODY>\n</HTML>";
    return GoOnPast(*templateEngine);
}

int THTMLGenerator::GoOnPast(ESP& failure)
{
    if (system->GetESPDialog() == nullptr)
        return TheFailure(failure);
    const int goOn = system->WarningMsg(failure);
    // The failure is shown; what remains of it is this object's.
    failure.ClearError();
    return goOn ? 1 : Fail(ESP_CANCELED);
}

int THTMLGenerator::WritePageHeader(TOutputFile& file, int pageKind, const String& classId, const String& itemId)
{
    const bool classPage = pageKind >= 0 && pageKind <= 5;
    TGenDictionary* dictionary = GetDictionary();
    dictionary->AddLiteral("_classid", classPage ? classId.c_str() : "");
    dictionary->AddLiteral("_dataid", pageKind == 1 ? itemId.c_str() : "");
    dictionary->AddLiteral("_functionid", pageKind == 2 ? itemId.c_str() : "");
    return ExpandTemplate(kPageHeaderTemplate, file);
}
