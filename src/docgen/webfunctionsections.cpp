// The function sections of a class's overview page (Constructors,
// Destructors, Functions), its Implementation Details with the message map,
// the implementation details of the item pages and their See Also section.
#include <ctime>

#include "codegen/cppoptions.h"
#include "docgen/htmloptions.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/mapentry.h"
#include "model/classrecord.h"

namespace {

// A function record without declaration and definition is not documented.
int Documented(const TFunctionContainer& fn)
{
    // One flag is enough: a function that is only declared still gets its row and page, and the
    // page then says that it is not defined.
    return fn.declare || fn.define;
}

// One access list of a function group.
struct TFunctionListRef {
    // A reference into the class; the rows live only for the one call that writes the group.
    TOwnedList<TFunctionContainer>& list;
    const char* label;
    int shown;
    // Handed on to the function page, where it replaces the class-qualified heading and the access
    // line by those of a global function.
    int global;
};

int WriteFunctionGroup(TWebPageWriter& writer, TClassContainer& cls, const char* heading,
    std::initializer_list<TFunctionListRef> lists, std::ostream& os)
{
    // Looks through all lists before writing, so a group whose lists are empty or filtered out
    // leaves no heading and still counts as success.
    int any = 0;
    for (const TFunctionListRef& ref : lists)
        any = any || (!ref.list.empty() && ref.shown);
    if (!any)
        return 1;
    os << TWebPageWriter::SectionStart(heading);
    for (const TFunctionListRef& ref : lists) {
        if (ref.list.empty() || !ref.shown)
            continue;
        os << TWebPageWriter::SubsectionStart(ref.label, ref.label);
        if (!writer.WriteFunctionList(cls, ref.list, os, ref.global))
            return 0;
        os << TWebPageWriter::SectionEnd();
    }
    os << TWebPageWriter::SectionEnd();
    return 1;
}

// A labelled entry of the implementation details with one item; empty for
// an empty text.
String DetailEntry(const char* label, const String& text)
{
    // Returning an empty string lets callers stream every entry without testing it first. A text
    // that is not empty is inserted as given, without escaping.
    if (text.IsNull())
        return String();
    return TWebPageWriter::ListStart(label, "DetailsStartList") + TWebPageWriter::ListItem(text, "DetailsListItem") +
           TWebPageWriter::ListEnd();
}

const char* SupportLevel(int mfcKind)
{
    // The caller skips kind 0, so the default covers values other than 1 to 3.
    switch (mfcKind) {
    case 1:
        return "Dynamic class information (e.g., DECLARE_DYNAMIC)";
    case 2:
        return "Dynamic class &creation (e.g., DECLARE_DYNCREATE)";
    case 3:
        return "Serialization (e.g., DECLARE_SERIAL)";
    default:
        return "Unknown";
    }
}

const char* StageName(int stage)
{
    static const char* const kStages[] = {"New", "Development", "Testing", "Production", "Old"};
    // The range is checked before the table is indexed: stage 2 gives "Testing", stage 5 or -1
    // gives "Unknown".
    return stage >= 0 && stage <= 4 ? kStages[stage] : "Unknown";
}

// The C runtime's text of a time, local time, with its own line feed.
String TimeText(LONG32 time)
{
    const std::time_t t = time;
    // ctime_r writes into the caller's buffer and needs at least 26 bytes. If it fails the result
    // is an empty string, for which DetailEntry writes nothing.
    char text[64];
    return ctime_r(&t, text) != nullptr ? String(text) : String();
}

String ClassTypeKeyTitle(int classType)
{
    TClassRecord record{};
    // Only the two low bits are passed on as the class type; a value of 6, for example, is looked
    // up as 2.
    record.ClassType(static_cast<CLASSTYPE>(classType & 3));
    return record.ClassTypeKeyTitle();
}

}  // namespace

// ---- the function sections

int TWebPageWriter::WriteFunctions(TClassContainer& cls, std::ostream& os)
{
    const int publicShown = options->publicMembers;
    const int protectedShown = options->protectedMembers;
    const int privateShown = options->privateMembers;
    // The groups are joined by &&, so they appear in this order and the first failure keeps the
    // later ones from being written. Global functions follow the public filter, and theirs is the
    // only row with the global flag set.
    return WriteFunctionGroup(*this, cls, "Constructors",
               {{cls.publicConstructors, "Public", publicShown, 0},
                   {cls.protectedConstructors, "Protected", protectedShown, 0},
                   {cls.privateConstructors, "Private", privateShown, 0}},
               os) &&
           WriteFunctionGroup(*this, cls, "Destructors",
               {{cls.publicDestructors, "Public", publicShown, 0},
                   {cls.protectedDestructors, "Protected", protectedShown, 0},
                   {cls.privateDestructors, "Private", privateShown, 0}},
               os) &&
           WriteFunctionGroup(*this, cls, "Functions",
               {{cls.globalFunctions, "Global", publicShown, 1}, {cls.publicFunctions, "Public", publicShown, 0},
                   {cls.protectedFunctions, "Protected", protectedShown, 0},
                   {cls.privateFunctions, "Private", privateShown, 0}},
               os);
}

int TWebPageWriter::WriteFunctionList(
    TClassContainer& cls, TOwnedList<TFunctionContainer>& list, std::ostream& os, int global)
{
    os << ListStart("", "FunctionListStart");
    for (const auto& fn : list) {
        // An undocumented function gets neither a row nor a page. The message map applies the same
        // test, so it does not link to a page that was skipped here.
        if (!Documented(*fn))
            continue;
        String line;
        if (!fn->messages.empty())
            line << AfxMsgKeyword();
        if (fn->isInline)
            line << InlineKeyword();
        // 1 is virtual, 2 pure virtual and 3 static; any other value adds no keyword. The row
        // shows no "=0" after the parameters, which the declaration on the function's own page
        // does.
        if (fn->fnType == 2)
            line << PureVirtualKeyword();
        else if (fn->fnType == 1)
            line << VirtualKeyword();
        else if (fn->fnType == 3)
            line << StaticKeyword();
        line << fn->returnType << " " << ClassLink("", ItemPageName(fn->anchor), Escape(fn->name)) << "(";
        // The separator goes before each parameter but the first, so "int a" and "char b" give
        // "int a, char b" and an empty list gives "()". The texts are not escaped again, because
        // the containers keep them escaped.
        for (size_t i = 0; i < fn->parms.size(); ++i)
            line << (i > 0 ? ", " : "") << fn->parms[i]->text;
        line << ")";
        if (fn->isConst)
            line << ConstKeyword();
        os << ListItem(line, "FunctionListItem");
        // Written along with the row, so every row in the list has its page unless the whole run
        // of this list stops with 0.
        if (!WriteFunctionPage(cls, *fn, global))
            return 0;
    }
    os << ListEnd();
    return 1;
}

// ---- the class's implementation details

int TWebPageWriter::WriteFileNames(TClassContainer& cls, std::ostream& os, int& found)
{
    const TCppOptions* cppOptions = nullptr;
    // LoadCppOptions sets found before it can fail. Found at 1 here therefore means a failed load
    // and gives 0, while found at 0 means there is no profile, which is no error and gives 1.
    if (!LoadCppOptions(cppOptions, found) || !found)
        return found ? 0 : 1;
    TPathname header;
    TPathname source;
    // Both names are worked out before the list opens, so a failure writes nothing of it.
    if (!GeneratedFileName(cls, *cppOptions, GENFILE_HEADER, header) ||
        !GeneratedFileName(cls, *cppOptions, GENFILE_SOURCE, source))
        return 0;
    if (*header.Path() == '\0' && *source.Path() == '\0')
        return 1;
    os << ListStart(options->capturedSources ? "File(s)" : "Generated File(s)", "DetailsStartList");
    // A class without a source file, such as one living wholly in its header, gets no source row.
    // The header row is left out only for captured sources without a header file, since otherwise
    // the name comes from the options.
    if (!cls.sourceFile.IsNull())
        os << ListItem(Escape(source.Path()), "");
    if (!options->capturedSources || !cls.headerFile.IsNull())
        os << ListItem(Escape(header.Path()), "");
    os << ListEnd();
    return 1;
}

String TWebPageWriter::IncludeEntry(const char* label, const TOwnedList<TEntryContainer>& list, int stdAfx) const
{
    String entry = ListStart(label, "DetailsStartList") + IncludeTableStart();
    // Put ahead of the class's own includes, as in the source file itself: Microsoft's compiler
    // ignores what stands before the include of the precompiled header.
    if (stdAfx)
        entry << IncludeRow("stdafx.h", "for precompiled header directive");
    for (const auto& include : list) {
        // Include texts are escaped here, since a name in angle brackets would otherwise be read
        // as an HTML tag.
        entry << IncludeRow(Escape(include->text), include->comment);
        if (!include->buildTag.IsNull())
            entry << BuildTagRow(include->buildTag);
    }
    entry << TableEnd() << ListEnd();
    return entry;
}

int TWebPageWriter::WriteImplementationDetails(TClassContainer& cls, std::ostream& os)
{
    os << SectionStart("Implementation Details") << DetailEntry("Class Modifier", cls.modifier)
       << DetailEntry("Build Tag", cls.buildTag);
    int found = 0;
    if (!WriteFileNames(cls, os, found))
        return 0;
    if (!found)
        return 1;
    if (!cls.headerIncludes.empty())
        os << IncludeEntry("Header Includes", cls.headerIncludes, 0);
    // The standard row alone is reason enough for this table: a class with mfcStdAfx and no source
    // includes still shows "stdafx.h". The header table passes 0, as that row belongs to the
    // source file only.
    if (!cls.sourceIncludes.empty() || cls.mfcStdAfx)
        os << IncludeEntry("Source Includes", cls.sourceIncludes, cls.mfcStdAfx);
    if (cls.mfcMessageMap || cls.owlUsesTable) {
        // Every handler is listed; only those whose page the access filters
        // let exist are linked to it.
        const struct {
            // Handlers are sought in the ordinary member functions only, protected ones first;
            // constructors, destructors and global functions are not searched.
            TOwnedList<TFunctionContainer>& list;
            int shown;
        } lists[] = {{cls.protectedFunctions, options->protectedMembers},
            {cls.privateFunctions, options->privateMembers}, {cls.publicFunctions, options->publicMembers}};
        // Collected before the heading is written, because functions may have no messages or only
        // ones of the other framework, and then no list should appear.
        String entries;
        for (const auto& [list, shown] : lists)
            for (const auto& fn : list)
                if (Documented(*fn))
                    AppendMessageEntries(*fn, cls.mfcGiven, shown, entries);
        if (!entries.IsNull())
            os << ListStart(cls.mfcMessageMap ? "MFC Message Map" : "OWL Response Table", "DetailsStartList") << entries
               << ListEnd();
    }
    if (cls.mfcKind != 0)
        os << DetailEntry("CObject Support Level", SupportLevel(cls.mfcKind));
    // Only NoStage suppresses the entry; a stage outside the known range is still shown, as
    // "Unknown".
    if (cls.stage != TClassContainer::NoStage)
        os << DetailEntry("Turnover Stage", StageName(cls.stage));
    os << DetailEntry("Keywords", cls.keywords) << DetailEntry("Creator", cls.creator)
       << DetailEntry("Owner", cls.owner);
    // Zero stands for no time recorded. Without the test it would be printed as a date at the
    // start of 1970 or the end of 1969, depending on the time zone.
    if (cls.createTime != 0)
        os << DetailEntry("Time Created", TimeText(cls.createTime));
    if (cls.modifyTime != 0)
        os << DetailEntry("Last Modified", TimeText(cls.modifyTime));
    os << SectionEnd();
    return 1;
}

// ---- message-map entries

String TWebPageWriter::SubstituteHandler(const String& entry, const String& handler)
{
    // Works on a copy, so the stored entry keeps its placeholder. For the handler OnOpen,
    // "ON_COMMAND(ID_OPEN, *)" becomes "ON_COMMAND(ID_OPEN, OnOpen)".
    String text(entry);
    text.Replace("*", handler);
    return text;
}

void TWebPageWriter::AppendMessageEntries(TFunctionContainer& fn, int mfc, int link, String& out) const
{
    for (const auto& entry : fn.messages) {
        // The entry is parsed as stored, with the placeholder still in it. A function can carry
        // entries of both frameworks, and mfc decides which kind is kept: nonzero for MFC, zero
        // for OWL.
        const TMapEntryArgv parsed(entry->text);
        if (mfc ? !parsed.IsMfc() : !parsed.IsOwl())
            continue;
        // The handler's name is stored as given; the entry text is escaped.
        String line = SubstituteHandler(entry->text, Escape(fn.name));
        // The whole entry becomes the link text. The comment is added afterwards and so stays
        // outside the link.
        if (link)
            line = ClassLink("", ItemPageName(fn.anchor), line);
        if (!entry->comment.IsNull())
            line << Indent() << LineComment(entry->comment);
        out << ListItem(line, "DetailsListItem");
        if (!entry->buildTag.IsNull())
            out << ListItem(BuildTagText(entry->buildTag, ""), "DetailsListBuildTagItem");
    }
}

// ---- implementation details of the item pages

void TWebPageWriter::WriteFunctionDetails(TClassContainer& cls, TFunctionContainer& fn, std::ostream& os) const
{
    // The entries are gathered in a string first, so the section is opened only if at least one of
    // them has content.
    String text = DetailEntry("Build Tag", fn.buildTag);
    if (cls.mfcGiven || cls.owlGiven) {
        String messages;
        // Link is 0 because this is the function's own page, and a link would only lead back to
        // it. If no entry matches, messages stays empty and DetailEntry drops the label too.
        AppendMessageEntries(fn, cls.mfcGiven, 0, messages);
        text << DetailEntry("Messages", messages);
    }
    text << DetailEntry("Call Type", fn.callType);
    if (!fn.exceptions.empty()) {
        text << ListStart("Exception", "DetailsStartList");
        for (const auto& entry : fn.exceptions) {
            String item = entry->text;
            if (!entry->comment.IsNull())
                item << Indent() << LineComment(entry->comment);
            text << ListItem(item, "DetailsListItem");
            if (!entry->buildTag.IsNull())
                text << ListItem(BuildTagText(entry->buildTag, ""), "DetailsListBuildTagItem");
        }
        text << ListEnd();
    }
    if (fn.externC == 0)
        text << DetailEntry("Linkage", "extern \"C\"");
    if (!text.IsNull())
        os << SectionStart("Implementation Details") << text << SectionEnd();
}

void TWebPageWriter::WriteItemImplementationDetails(TItemContainer& item, std::ostream& os)
{
    // The build tag is the only detail such an item has, so without one there is no section at
    // all.
    if (!item.buildTag.IsNull())
        os << SectionStart("Implementation Details") << DetailEntry("Build Tag", item.buildTag) << SectionEnd();
}

// ---- See Also

String TWebPageWriter::SeeAlso(TClassContainer& cls, int pageKind, int isFunctionGroup) const
{
    // WriteItemPage builds this text once per class and reuses it, with a separate copy for the
    // history page. It may therefore depend on the class, the options and whether the page is the
    // history, but on nothing else about the page, or the first page's text would appear on the
    // others.
    String text = SectionStart("See Also");
    text << ClassLink("", "Main.htm", ClassTypeKeyTitle(cls.classType) + " Members") << LineBreak();
    if (options->hierarchyCharts && !isFunctionGroup)
        text << ClassLink("", "Hierarchy.htm", "Hierarchy&nbsp;Chart") << LineBreak();
    // Chooses the lead-in: the label goes before the first shown base and a comma before each
    // later one, so bases A and B read "Base Class Members: A, B".
    int shown = 0;
    for (const auto& base : cls.bases) {
        if (!BaseShown(*base))
            continue;
        const String normal = TemplateNormalForm(base->name);
        text << (shown++ == 0 ? "Base&nbsp;Class&nbsp;Members:&nbsp;" : ", ")
             << ClassLink(FileSafeName(normal), "Main.htm", EscapedDisplayName(normal));
    }
    if (!cls.bases.empty())
        text << LineBreak();
    // The history page does not link to itself, which is why its text is kept apart from that of
    // the other pages.
    if (cls.history.Length() > 0 && options->historyComments && pageKind != PageHistory)
        text << ClassLink(FileSafeName(cls.name), "History.htm", "Modification&nbsp;History") << LineBreak();
    text << SectionEnd();
    return text;
}
