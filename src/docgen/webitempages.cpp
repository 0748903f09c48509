// The item pages of a class folder: one per documented function and data
// item, one per shown custom-code block, the modification history and the
// sample code. Each follows the frame of the class folder's pages and ends
// with See Also.
#include <string>
#include <utility>

#include "docgen/htmloptions.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"

namespace {

// "(Public)", "(Protected)" or "(Private)" in an H3 of that ID.
String AccessLineOf(const char* word)
{
    return TWebPageWriter::OpenTag("H3", word) + "(" + word + ")" + TWebPageWriter::CloseTag("H3") + "\n";
}

// Every item page has one of the three: each is made once per thread.
String AccessLine(int access)
{
    static thread_local const String kLines[] = {
        AccessLineOf("Private"), AccessLineOf("Protected"), AccessLineOf("Public")};
    return kLines[access == 2 ? 2 : access == 1 ? 1 : 0];
}

// The access line of a global item, whose H3 has the ID `id`.
String GlobalLine(const char* id, const TClassContainer& cls)
{
    return TWebPageWriter::OpenTag("H3", id) + "(Global -- Associated with " +
           TWebPageWriter::EscapedDisplayName(cls.name) + ") " + TWebPageWriter::CloseTag("H3") + "\n";
}

String QualifiedHeading(const TClassContainer& cls, const String& item)
{
    return TWebPageWriter::EscapedDisplayName(cls.name) + "::" + TWebPageWriter::Escape(item);
}

// Page titles are escaped by the page start, so they take the names as given.
String QualifiedTitle(const TClassContainer& cls, const String& item)
{
    return TWebPageWriter::DisplayName(cls.name) + "::" + item;
}

}  // namespace

String TWebPageWriter::DeclarationCode(const String& text)
{
    return "<CODE ID=\"Declaration\"> " + text + "</CODE>";
}

String TWebPageWriter::NoneText()
{
    static thread_local const String kPiece = OpenTag("EM", "None") + "None" + CloseTag("EM") + "\n";
    return kPiece;
}

int TWebPageWriter::WriteItemPage(
    TClassContainer& cls, const TItemPage& page, const std::function<void(std::ostream&)>& body)
{
    TPathname path;
    if (!ClassFolderPath(cls, page.fileName, path))
        return 0;
    TOutputFile file(path.Path());
    if (!OpenClassFolderPage(file, page.makeFolder))
        return 0;
    file.out << ClassFolderPageStart(cls, page.pageKind, page.heading, page.title) << page.beforeHeader;
    if (!WriteClassPageHeader(file, cls, page.pageKind, page.itemId))
        return 0;
    body(file.out);
    // The same for every page of the class but its history page.
    std::string& seeAlso = page.pageKind == PageHistory ? cls.historySeeAlso : cls.seeAlso;
    if (seeAlso.empty())
        seeAlso = SeeAlso(cls, page.pageKind, cls.classType == kFunctionGroup).c_str();
    file.out << seeAlso;
    return FinishClassFolderPage(file, cls, 0);
}

// ---- the function page

namespace {

// The declaration of a function page: keywords as plain text, the
// parameters as a definition list, and the list and section ends inside the
// CODE element.
String FunctionDeclaration(const TWebPageWriter& writer, const TFunctionContainer& fn)
{
    String text;
    if (!fn.messages.empty())
        text << "afx_msg ";
    if (fn.isInline)
        text << "inline ";
    if (fn.fnType == 1 || fn.fnType == 2)
        text << "virtual ";
    else if (fn.fnType == 3)
        text << "static ";
    if (fn.isConst)
        text << "const ";
    text << fn.returnType << " " << TWebPageWriter::Escape(fn.name) << "(";
    const char* close = fn.fnType == 2 ? ")=0" : ")";
    if (fn.parms.empty()) {
        text << close << TWebPageWriter::LineBreak();
    } else {
        text << "\n" << TWebPageWriter::ListStart("", "");
        for (size_t i = 0; i < fn.parms.size(); ++i) {
            const TEntryContainer& parm = *fn.parms[i];
            const char* separator = i + 1 < fn.parms.size() ? ", " : close;
            text << writer.EntryItems(parm, parm.text + separator, "", "");
        }
        text << TWebPageWriter::ListEnd();
    }
    text << TWebPageWriter::ListEnd() << TWebPageWriter::SectionEnd();
    return text;
}

void WriteFunctionDescription(TFunctionContainer& fn, std::ostream& os)
{
    int parmDescriptions = 0;
    for (const auto& parm : fn.parms)
        parmDescriptions = parmDescriptions || Present(parm->description);
    if (!Present(fn.description) && !parmDescriptions)
        return;
    os << TWebPageWriter::SectionStart("Description");
    if (Present(fn.description))
        TWebPageWriter::WriteParagraphs(fn.description, os, "FunctionDescription");
    for (const auto& parm : fn.parms) {
        if (!parmDescriptions)
            break;
        os << TWebPageWriter::OpenTag("EM", "ParamNameForDescription") << parm->text << TWebPageWriter::CloseTag("EM")
           << TWebPageWriter::LineBreak();
        if (Present(parm->description)) {
            TWebPageWriter::WriteParagraphs(parm->description, os, "ParameterDescription");
            os << "\n";
        } else if (!parm->comment.IsNull()) {
            os << "<P ID=\"ParameterDescription\"> " << parm->comment << " </P> ";
        } else {
            os << TWebPageWriter::NoneText() << TWebPageWriter::LineBreak();
        }
    }
    os << TWebPageWriter::SectionEnd();
}

void WriteInitializerOverrides(const TWebPageWriter& writer, const TFunctionContainer& fn, std::ostream& os)
{
    if (fn.initializerOverrides.empty())
        return;
    os << TWebPageWriter::SectionStart("Initializer Override(s)");
    for (const auto& override : fn.initializerOverrides) {
        os << TWebPageWriter::OpenTag("EM", "Name") << override->text << TWebPageWriter::CloseTag("EM") << "(";
        if (override->parms.empty()) {
            os << ")" << TWebPageWriter::LineBreak();
        } else {
            os << "\n" << TWebPageWriter::ListStart("", "");
            for (size_t i = 0; i < override->parms.size(); ++i) {
                const TEntryContainer& arg = *override->parms[i];
                const char* close = i + 1 < override->parms.size() ? "" : ")";
                os << writer.EntryItems(arg, arg.text + close, "ParamListItem", "ParamListBuildTagItem");
            }
            os << TWebPageWriter::ListEnd();
        }
        os << TWebPageWriter::ListEnd();
    }
    os << TWebPageWriter::SectionEnd();
}

// A section holding a preformatted block, when the block is not empty.
void WriteCodeSection(const char* title, TTextBlock& code, std::ostream& os)
{
    if (!Present(code))
        return;
    os << TWebPageWriter::SectionStart(title);
    TWebPageWriter::WritePreformatted(code, os, "");
    os << TWebPageWriter::SectionEnd();
}

// A parameter's text as written, from the escaped form the containers keep:
// the page start escapes a title itself.
String Unescaped(const String& text)
{
    std::string out(text.c_str());
    for (const auto& [from, to] :
        {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
            out.replace(at, from.size(), to);
    return String(out.c_str());
}

// Whether another function of the class shares `fn`'s name.
bool Overloaded(const TClassContainer& cls, const TFunctionContainer& fn)
{
    for (const TOwnedList<TFunctionContainer>* list : {&cls.publicConstructors, &cls.privateConstructors,
             &cls.protectedConstructors, &cls.publicDestructors, &cls.privateDestructors, &cls.protectedDestructors,
             &cls.globalFunctions, &cls.privateFunctions, &cls.protectedFunctions, &cls.publicFunctions})
        for (const auto& other : *list)
            if (other.get() != &fn && other->name == fn.name)
                return true;
    return false;
}

}  // namespace

int TWebPageWriter::WriteFunctionPage(TClassContainer& cls, TFunctionContainer& fn, int global)
{
    // The page of an overloaded function (a copy constructor beside the
    // default one) is told from its namesakes' by its parameters, as its
    // declaration below the heading shows them; any other takes "()".
    String heading = "(", title = "(";
    if (Overloaded(cls, fn))
        for (std::size_t i = 0; i < fn.parms.size(); ++i) {
            heading << (i > 0 ? ", " : "") << fn.parms[i]->text;
            title << (i > 0 ? ", " : "") << Unescaped(fn.parms[i]->text);
        }
    heading << ")";
    title << ")";
    TItemPage page{ItemPageName(fn.anchor), PageFunction, fn.itemId, Escape(fn.name) + heading, fn.name + title, 0, ""};
    if (!global) {
        page.heading = QualifiedHeading(cls, fn.name) + heading;
        page.title = QualifiedTitle(cls, fn.name) + title;
    }
    if (!fn.declare)
        page.beforeHeader << OpenTag("H3", "NotDeclared") << "Function Not Declared" << CloseTag("H3");
    if (!fn.define)
        page.beforeHeader << OpenTag("H3", "NotDefined") << "Function Not Defined" << CloseTag("H3");
    return WriteItemPage(cls, page, [&](std::ostream& os) {
        os << (global ? GlobalLine("Global", cls) : AccessLine(fn.access));
        os << SectionStart("Declaration") << DeclarationCode(FunctionDeclaration(*this, fn));
        WriteFunctionDescription(fn, os);
        WriteCodeSection("Sample Code", fn.sampleCode, os);
        WriteInitializerOverrides(*this, fn, os);
        if (options->functionBodies)
            WriteCodeSection("Function Body", fn.code, os);
        if (options->implementationDetails)
            WriteFunctionDetails(cls, fn, os);
    });
}

// ---- the data page

int TWebPageWriter::WriteDataPage(TClassContainer& cls, TDataContainer& data, int global)
{
    TItemPage page{ItemPageName(data.anchor), PageData, data.itemId, Escape(data.name), data.name, 0, ""};
    if (!global) {
        page.heading = QualifiedHeading(cls, data.name);
        page.title = QualifiedTitle(cls, data.name);
    }
    return WriteItemPage(cls, page, [&](std::ostream& os) {
        os << (global ? GlobalLine("Public", cls) : AccessLine(data.access));
        os << SectionStart("Declaration")
           << DeclarationCode((data.isStatic ? "static " : "") + data.type + " " + Escape(data.name) + data.rest)
           << Indent() << LineComment(data.comment) << LineBreak() << SectionEnd();
        if (Present(data.description)) {
            os << SectionStart("Description");
            WriteParagraphs(data.description, os, "DataDescription");
            os << SectionEnd();
        }
        if (!data.entries.empty()) {
            os << SectionStart("Initializer Parameter(s)") << ListStart("", "");
            for (const auto& entry : data.entries)
                os << EntryItems(*entry, entry->text, "InitParamListItem", "InitParamListBuildTagItem");
            os << ListEnd() << SectionEnd();
        }
        WriteCodeSection("Static Initializer", data.staticInitializer, os);
        if (options->implementationDetails)
            WriteItemImplementationDetails(data, os);
    });
}

// ---- custom code, history and sample code

int TWebPageWriter::WriteCustomCodePage(
    TClassContainer& cls, const String& className, const String& pageName, TTextBlock& text, const String& title)
{
    const TItemPage page{pageName + ".htm", PageCustomCode, 0, Escape(className), className, 0, ""};
    return WriteItemPage(cls, page, [&](std::ostream& os) {
        os << OpenTag("H3", "CustomCodeString") << title << CloseTag("H3");
        WritePreformatted(text, os, "");
    });
}

int TWebPageWriter::WriteHistoryPage(TClassContainer& cls)
{
    const TItemPage page{"History.htm", PageHistory, 0, EscapedDisplayName(cls.name), DisplayName(cls.name), 1, ""};
    return WriteItemPage(cls, page, [&](std::ostream& os) {
        os << OpenTag("H3", "ModificationHistoryString") << "Modification History" << CloseTag("H3") << "\n";
        WritePreformatted(cls.history, os, "ClassHistory");
    });
}

int TWebPageWriter::WriteSampleCodePage(TClassContainer& cls)
{
    const TItemPage page{
        "SampleCode.htm", PageSampleCode, 0, EscapedDisplayName(cls.name), DisplayName(cls.name), 1, ""};
    return WriteItemPage(cls, page, [&](std::ostream& os) {
        os << OpenTag("H3", "SampleCodeString") << "Sample Code" << CloseTag("H3") << "\n";
        WritePreformatted(cls.sampleCode, os, "");
    });
}
