// The sections of a class's overview page before and after its functions:
// the header file name, Overview, Template Parameters, Derived From, Data
// Items, Friends and Custom Code. Overview, Data Items and Custom Code also
// write the item pages they link to.
#include "codegen/cppoptions.h"
#include "docgen/htmloptions.h"
#include "docgen/webrecords.h"
#include "docgen/webwriter.h"
#include "kernel/outputfile.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "platform/filecache.h"

namespace {

// One custom-code block of a class and the page that shows it.
struct TCustomCodeSection {
    // A pointer to member, so the one constant table serves every class: `cls.*section.text` picks
    // the block out of the class at hand.
    TTextBlock TClassContainer::*text;
    const char* pageName;
    const char* title;
    const char* linkText;
    int THTMLOptions::*filter;  // null: shown whatever the access filters
};

// The row order is the order of the links in the section. Each pageName becomes a file name with
// ".htm" added, so it must differ from the others here, or two blocks of a class would share one
// page file.
const TCustomCodeSection kCustomCodeSections[] = {
    {&TClassContainer::customH0, "HFBI", "Custom Code In Header before Includes",
        "In header file before include statements", nullptr},
    {&TClassContainer::customH1, "HFAI", "Custom Code In Header After Includes",
        "In header file after include statements", nullptr},
    {&TClassContainer::customH2, "HFAD", "Custom Code In Header After Class Declaration",
        "In header file after class declaration", nullptr},
    {&TClassContainer::customH3, "HFAA", "Custom Code In Header After All", "In header file after all code", nullptr},
    {&TClassContainer::customPublic, "HPUB", "Custom Code In Header Public Section", "In header file in public section",
        &THTMLOptions::publicMembers},
    {&TClassContainer::customPrivate, "HPRI", "Custom Code In Header Private Section",
        "In header file in private section", &THTMLOptions::privateMembers},
    {&TClassContainer::customProtected, "HPRO", "Custom Code In Header Protected Section",
        "In header file in protected", &THTMLOptions::protectedMembers},
    {&TClassContainer::customS0, "SFBI", "Custom Code In Source Before Include", "In source file before includes",
        nullptr},
    {&TClassContainer::customS1, "SFAI", "Custom Code In Source After Includes", "In source file after include",
        nullptr},
};

int Shown(const TCustomCodeSection& section, TClassContainer& cls, const THTMLOptions& options)
{
    // The null test must come before the filter is applied, since a null member pointer may not be
    // dereferenced. A present protected block with protectedMembers at 0 is left out, while a
    // present block with a null filter is shown under any access settings.
    return Present(cls.*section.text) && (section.filter == nullptr || options.*section.filter);
}

}  // namespace

// ---- generator options shared with the implementation details

int TWebPageWriter::LoadCppOptions(const TCppOptions*& cppOptions, int& found)
{
    // Cleared first, so the caller holds null unless the call gets to its end. The two outcomes
    // without options differ: no profile returns 1 with found at 0, a failed load returns with
    // found already set.
    cppOptions = nullptr;
    TProfile* profile = system->GetUserProfile(1);
    found = profile != nullptr;
    if (!found)
        return 1;
    // The loaded options are reused only within the same nonzero run and for the same profile. A
    // run number of 0 never matches, so each such call loads afresh.
    const unsigned long run = SceReadOnceRunNumber();
    if (cppOptionsMemo == nullptr || run == 0 || run != cppOptionsRun || profile != cppOptionsProfile) {
        // Loaded into a local object and moved into the memo only on success. After a failed load
        // the former memo and its run and profile stay as a matching set, and the next call for
        // the new run tries again.
        auto loaded = std::make_unique<TCppOptions>();
        if (!loaded->Load(profile))
            return TheFailure(*profile);
        cppOptionsMemo = std::move(loaded);
        cppOptionsRun = run;
        cppOptionsProfile = profile;
    }
    // The writer keeps ownership. The pointer handed out is good only until a later call replaces
    // the memo, so callers use it at once and do not store it.
    cppOptions = cppOptionsMemo.get();
    return 1;
}

int TWebPageWriter::GeneratedFileName(
    const TClassContainer& cls, const TCppOptions& cppOptions, int kind, TPathname& out)
{
    // A temporary record carries just what the file name rules are given: the class name without
    // its template arguments and the two file names stored with the class. The kind then selects
    // the header or the source name.
    TClassRecord record{};
    record.QualifiedName(StripTemplateArguments(cls.name));
    record.PrimaryFile(cls.sourceFile);
    record.HeaderFile(cls.headerFile);
    return cppOptions.GetFileName(out, record, static_cast<GENFILETYPE>(kind), 0) ? 1 : TheFailure(out);
}

String TWebPageWriter::EntryItems(
    const TEntryContainer& entry, const String& text, const String& id, const String& tagId) const
{
    // The text goes in as it stands, so a name that may hold angle brackets must be escaped by the
    // caller. The result is one list item, or two when there is a build tag, and the caller opens
    // and closes the list around them.
    String items = ListItem(text + Indent() + LineComment(entry.comment), id);
    if (!entry.buildTag.IsNull())
        items << ListItem(BuildTagText(entry.buildTag, ""), tagId);
    return items;
}

// ---- the sections

int TWebPageWriter::WriteHeaderFileName(TClassContainer& cls, TOutputFile& file)
{
    // With captured sources a class without a header file has no name to show, so this stops
    // before one could be derived from the options. Otherwise an empty headerFile is no obstacle
    // and the options supply the name.
    if (options->capturedSources && cls.headerFile.IsNull())
        return 1;
    const TCppOptions* cppOptions = nullptr;
    int found = 0;
    if (!LoadCppOptions(cppOptions, found))
        return 0;
    // A missing profile is not an error: the heading is left out and the page goes on.
    if (!found)
        return 1;
    TPathname header;
    if (!GeneratedFileName(cls, *cppOptions, GENFILE_HEADER, header))
        return 0;
    const String name(header.File());
    if (!name.IsNull())
        file.out << OpenTag("H2", "HeaderFileName") << "(" << Escape(name) << ")" << CloseTag("H2");
    return 1;
}

int TWebPageWriter::WriteOverview(TClassContainer& cls, std::ostream& os)
{
    // All four parts are decided before anything is written, so that a class with none of them
    // gets no empty section. History and chart also depend on their options, and a function group
    // never has a chart.
    const int description = Present(cls.description);
    const int history = Present(cls.history) && options->historyComments;
    const int sampleCode = Present(cls.sampleCode);
    const int chart = cls.classType != kFunctionGroup && options->hierarchyCharts;
    if (!description && !history && !sampleCode && !chart)
        return 1;
    os << SectionStart("Overview");
    if (description)
        WriteParagraphs(cls.description, os, "ClassDescription");
    const String dir = FileSafeName(cls.name);
    // The link and its page hang on the same flag, so the link is not written without the page
    // being attempted. A page that fails ends the whole overview with 0.
    if (history) {
        os << ClassLink(dir, "History.htm", "Modification History") << LineBreak();
        if (!WriteHistoryPage(cls))
            return 0;
    }
    if (sampleCode) {
        os << ClassLink(dir, "SampleCode.htm", "Sample Code") << LineBreak();
        if (!WriteSampleCodePage(cls))
            return 0;
    }
    // Only the link is written here; unlike the history and the sample code, the chart's page is
    // not made by this method.
    if (chart)
        os << ClassLink(dir, "Hierarchy.htm", "Hierarchy Chart");
    os << SectionEnd();
    return 1;
}

void TWebPageWriter::WriteTemplateParameters(TClassContainer& cls, std::ostream& os)
{
    if (cls.templateParms.empty())
        return;
    os << SectionStart("Template Parameters") << ListStart("", "");
    for (const auto& parm : cls.templateParms)
        os << EntryItems(*parm, parm->text, "TemplateListItem", "TemplateListBuildTagItem");
    os << ListEnd() << SectionEnd();
}

int TWebPageWriter::BaseShown(const TBaseClassContainer& base) const
{
    // Access is 2 for public, 1 for protected and 0 for private; any other value is hidden. A base
    // with access 1 is shown only if protectedMembers is on, whatever the other two say. SeeAlso
    // uses the same test, so both places list the same bases.
    return (base.access == 2 && options->publicMembers) || (base.access == 1 && options->protectedMembers) ||
           (base.access == 0 && options->privateMembers);
}

int TWebPageWriter::WriteDerivedFrom(TClassContainer& cls, std::ostream& os)
{
    // Counts the bases written, so the section opens at the first one that passes the filter. With
    // a hidden private base followed by a public one, the heading comes with the second; with all
    // bases hidden there is none.
    int shown = 0;
    for (const auto& base : cls.bases) {
        if (!BaseShown(*base))
            continue;
        if (shown++ == 0)
            os << SectionStart("Derived From");
        if (base->isVirtual)
            os << VirtualKeyword();
        os << (base->access == 2 ? PublicKeyword() : base->access == 1 ? ProtectedKeyword() : PrivateKeyword());
        // The folder comes from the normal form of the name, while the reader sees the name as the
        // class declares it, escaped because template arguments contain angle brackets.
        os << ClassLink(FileSafeName(TemplateNormalForm(base->name)), "Main.htm", Escape(base->name)) << Indent()
           << LineComment(base->comment) << LineBreak();
        if (base->initializerParms.empty())
            continue;
        os << "<DIR>\n" << ListStart("Default Initializer Parameters", "InitializerOverrides");
        for (const auto& parm : base->initializerParms)
            os << ListItem(parm->text + Indent() + LineComment(parm->comment), "InitializerOverridesItem");
        os << ListEnd() << "</DIR>";
    }
    // Closes the section only if the loop above opened it.
    if (shown)
        os << SectionEnd();
    // Every base gets its placeholder page, shown here or not, so that the
    // hierarchy charts can link to it.
    for (const auto& base : cls.bases)
        if (!WriteMissingClassPage(base->name))
            return 0;
    return 1;
}

int TWebPageWriter::WriteDataItems(TClassContainer& cls, std::ostream& os)
{
    // The rows set the order on the page. Global items have no access of their own and follow the
    // public filter.
    const struct {
        TOwnedList<TDataContainer>& list;
        const char* label;
        int shown;
    } groups[] = {
        {cls.globalData, "Global", options->publicMembers},
        {cls.publicData, "Public", options->publicMembers},
        {cls.protectedData, "Protected", options->protectedMembers},
        {cls.privateData, "Private", options->privateMembers},
    };
    // A first pass over the groups, so that the outer section opens only when at least one
    // subsection will follow. Its test must stay the same as the one in the writing loop.
    int any = 0;
    for (const auto& group : groups)
        any = any || (!group.list.empty() && group.shown);
    if (!any)
        return 1;
    os << SectionStart("Data Items");
    for (const auto& group : groups) {
        if (group.list.empty() || !group.shown)
            continue;
        os << SubsectionStart(group.label, group.label);
        // Lists the items and writes their pages too, so an item in a filtered group has neither a
        // row nor a page.
        if (!WriteDataList(cls, group.list, os))
            return 0;
        os << SectionEnd();
    }
    os << SectionEnd();
    return 1;
}

int TWebPageWriter::WriteDataList(TClassContainer& cls, TOwnedList<TDataContainer>& list, std::ostream& os)
{
    for (const auto& data : list) {
        if (data->isStatic)
            os << StaticKeyword();
        // Type and rest surround the linked name: type "int", name "count" and rest "[4]" give
        // "int count[4];". Only the name is escaped here. ItemPageName of the same anchor names
        // the file in WriteDataPage, which keeps link and page together.
        os << data->type << " " << ClassLink("", ItemPageName(data->anchor), Escape(data->name)) << data->rest << ";"
           << Indent() << LineComment(data->comment) << LineBreak();
        if (!WriteDataPage(cls, *data, data->global))
            return 0;
    }
    return 1;
}

// Friends pass no access filter and have no pages of their own, so nothing here can fail and there
// is no result to check.
void TWebPageWriter::WriteFriends(TClassContainer& cls, TOutputFile& file)
{
    if (cls.friends.empty())
        return;
    std::ostream& os = file.out;
    os << SectionStart("Friends");
    for (const auto& entry : cls.friends) {
        os << entry->text << Indent() << LineComment(entry->comment) << LineBreak();
        if (!entry->buildTag.IsNull())
            os << Indent() << BuildTagText(entry->buildTag, "") << LineBreak();
    }
    os << SectionEnd();
}

int TWebPageWriter::WriteCustomCode(TClassContainer& cls, std::ostream& os)
{
    // This option turns off the pages as well as the links, since both are written only below.
    if (!options->customCode)
        return 1;
    int any = 0;
    for (const TCustomCodeSection& section : kCustomCodeSections)
        any = any || Shown(section, cls, *options);
    if (!any)
        return 1;
    os << SectionStart("Custom Code");
    for (const TCustomCodeSection& section : kCustomCodeSections) {
        if (!Shown(section, cls, *options))
            continue;
        // The page is written before its link, so a failure leaves no link to it.
        // WriteCustomCodePage adds ".htm" to the page name itself, and the link below must add the
        // same ending: "HPUB" becomes "HPUB.htm" in both.
        if (!WriteCustomCodePage(cls, cls.name, section.pageName, cls.*section.text, section.title))
            return 0;
        os << ClassLink("", String(section.pageName) + ".htm", section.linkText) << LineBreak();
    }
    os << SectionEnd();
    return 1;
}
