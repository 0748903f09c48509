// The items of a class in the RTF documentation tool: the data and function
// lists of a class topic, the data and function topics, their context
// strings, browse sequence and declarations.
#include <cstdio>
#include <string>

#include "docgen/rtfengine.h"
#include "kernel/fmtbuf.h"
#include "kernel/status.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"

namespace {

// The kinds by which lists are grouped and topics titled.
enum ItemKind { KindGlobal = 0, KindPublic = 1, KindProtected = 2, KindPrivate = 3, KindCount = 4 };
// Indexed by ItemKind, so the order must match the enumeration: KindOf's result picks the word for
// a subheading or a topic title directly.
const char* const kKindWords[KindCount] = {"Global", "Public", "Protected", "Private"};

// The global flag is tested before the access, so a global item is grouped under "Global" whatever
// access it carries. The default branch takes private access and also any value that is neither
// public nor protected.
ItemKind KindOf(ACCESS access, int global)
{
    if (global)
        return KindGlobal;
    switch (access) {
    case ACCESS_PUBLIC:
        return KindPublic;
    case ACCESS_PROTECTED:
        return KindProtected;
    default:
        return KindPrivate;
    }
}

// Forces a line break in running text (control code 4).
constexpr char kLineBreakCode = 4;

// The indent of the data and function lists.
constexpr int kListIndent = 2160;
// Relative to the indent: the first line starts at 2160 - 1800 = 360 twips, while wrapped lines of
// the same entry start at 2160. The tab stop at 1800 sets off a short type from the name.
constexpr int kListFirstLine = -1800;
constexpr int kListTab = 1800;

}  // namespace

// The same string serves as the '#' footnote of the function's topic and as the link target in
// GenFunctionList, so both must be formed here or the links lead nowhere. With cid 12 and iid 34
// it is class_12_fn_34; the "_fn_" and "_data_" parts keep functions and data with equal ids
// apart.
void TRTFEngine::FmtContext(const TMemberRecord& member, TFmtBuf& out)
{
    out << "class_" << ClassRecord().cid << "_fn_" << member.iid;
}

void TRTFEngine::FmtContext(const TDataRecord& item, TFmtBuf& out)
{
    out << "class_" << ClassRecord().cid << "_data_" << item.iid;
}

// A member of a class-like record gets the qualified class name, anything else the namespace
// alone. With no namespace the result is empty, without a stray "::", so callers can put it before
// a name unconditionally.
String TRTFEngine::ScopePrefix(int global)
{
    const TClassRecord& cls = ClassRecord();
    String prefix;
    if (!global && IsClassLike()) {
        prefix = cls.QualifiedName();
        prefix += "::";
    } else if (!cls.Namespace().IsNull()) {
        prefix = cls.Namespace();
        prefix += "::";
    }
    return prefix;
}

// Mode 3 is asked for only when a non-global member belongs to a class-like record that uses an
// MFC message map. FmtFunction appends the result without adding a blank, so any separator has to
// come with the text; GenFunctionList trims it before testing for an empty type.
String TRTFEngine::FmtReturnType(const TMemberRecord& member)
{
    const int messageHandler = IsClassLike() && !member.Global() && ClassRecord().MfcUsesMessageMap();
    return member.GetReturnType(messageHandler ? 3 : 1);
}

// The line comment follows the semicolon after a tab character, which EmitWrappedText later turns
// into an RTF tab.
void TRTFEngine::FmtData(const TMemberDataRecord& item, TFmtBuf& out, int noComment)
{
    if (item.Static())
        out << "static ";
    out << item.GetDecl() << ";";
    if (!noComment && item.szLineComment[0] != '\0')
        out << "\t// " << item.szLineComment;
}

// The short form is the name with its parameters on one line, used for lists and topic titles. The
// long form adds specifiers, return type, scope and semicolon and puts each parameter on its own
// line. A result of 0 means that the parameter list could not be loaded; `out` then already holds
// the beginning of the declaration.
int TRTFEngine::FmtFunction(const TMemberRecord& member, TFmtBuf& out, int shortForm)
{
    const int classLike = IsClassLike();
    if (!shortForm) {
        if (member.Inline())
            out << "inline ";
        if (classLike && (member.IsVirtual() || member.IsPureVirtual()))
            out << "virtual ";
        if (member.IsStatic())
            out << "static ";
        if (member.Explicit() && member.CatIsConstructor())
            out << "explicit ";
        out << FmtReturnType(member);
        if (member.szCallType[0] != '\0')
            out << member.szCallType << " ";
        out << ScopePrefix(member.Global());
    }
    out << member.GetName(ClassRecord().ClassName().c_str()) << "(";
    // The ending is prepared first because it must come after the last parameter but before that
    // parameter's line comment; otherwise the parenthesis would become part of the comment. A
    // const function may thus end in "int n) const;", a tab and "// the count".
    std::string closing = ")";
    if (classLike && member.Const())
        closing += " const";
    if (classLike && member.IsPureVirtual())
        closing += "=0";
    if (!shortForm)
        closing += ";";

    TDataRecordVector parameters;
    if (!Database().LoadDataList(0, member.iidParmList, parameters, 0))
        return RepositoryFailure();
    // Without parameters the loop below does not run, so the ending has to be written here.
    if (parameters.GetSize() == 0)
        out << closing;
    for (int k = 0; k < parameters.GetSize(); ++k) {
        const TMemberDataRecord& parameter = parameters.GetMemberDataRecord(k);
        // Each parameter starts with the break code and a tab, which also ends the line comment of
        // the parameter before it. EmitTextChar turns the two characters into the line and tab
        // statements.
        if (!shortForm)
            out << kLineBreakCode << '\t';
        out << parameter.GetDecl();
        if (k + 1 < parameters.GetSize())
            out << (shortForm ? ", " : ",");
        else
            out << closing;
        if (!shortForm && parameter.szLineComment[0] != '\0')
            out << "\t// " << parameter.szLineComment;
    }
    return 1;
}

// Builds the '+' footnote, the WinHelp browse sequence. All items of a class share the group name
// before the colon, and the number orders them within it.
int TRTFEngine::GenSequence(unsigned short sequence)
{
    if (IsCanceled())
        return 0;
    char number[8];
    // WinHelp orders browse sequences as text, hence the fixed width: 26 becomes 001a and sorts
    // after 0009. An unsigned short needs at most four digits, so the buffer suffices.
    std::snprintf(number, sizeof number, "%04x", static_cast<unsigned>(sequence));
    TFmtBuf text;
    text << "class_" << ClassRecord().cid << ":" << number;
    footnote('+', text.Str());
    return Error() ? 0 : 1;
}

void TRTFEngine::GenNameKeywords(const char* name, const char* fullName)
{
    footnote('K', name);
    // With an empty scope prefix both names are equal, and a second footnote would enter the same
    // keyword twice.
    if (std::string(name) != fullName)
        footnote('K', fullName);
}

// The group confines the bold face to the name. In a printable document there is nothing to jump
// to, so the target is ignored.
void TRTFEngine::GenBoldName(const char* name, const char* target)
{
    BeginGroup();
    b();
    if (IsOnlineTarget())
        EmitLink(name, target, 0);
    else
        EmitWrappedText(name, 1);
    EndGroup();
}

// Walks all rows once per kind, which groups them by access while keeping their stored order
// within a group. `count` is raised and not reset, so a caller can sum over several calls; an
// error is seen through Error(), not through the result.
int TRTFEngine::GenDataList(TDataRecordVector& rows, int global, int& count)
{
    li(kListIndent);
    fi(kListFirstLine);
    tx(kListTab);
    sa(0);
    sb(0);
    // Without a class-like record only the Global group is walked.
    const int kinds = IsClassLike() ? KindCount : KindGlobal + 1;
    for (int kind = KindGlobal; kind < kinds && !Error(); ++kind) {
        int first = 1;
        for (int k = 0; k < rows.GetSize() && !Error(); ++k) {
            const TMemberDataRecord& item = rows.GetMemberDataRecord(k);
            if (!AccessOk(item.Access(), global) || KindOf(item.Access(), global) != kind)
                continue;
            String type;
            String name;
            String rest;
            item.SplitDataDecl(type, name, rest);
            if (item.Static())
                type = (std::string("static ") + type.c_str()).c_str();
            rest += ";";
            // The subheading waits for the first matching item, so a kind without items leaves no
            // empty heading.
            if (first) {
                Subheading(kKindWords[kind], TRTFOptions::SectionSubheading);
                first = 0;
            }
            // EmitWrappedText ends the paragraph when given an empty text, which would tear the
            // entry apart before its tab.
            if (!type.IsNull())
                EmitWrappedText(type.c_str(), 0);
            tab();
            TFmtBuf context;
            FmtContext(item, context);
            name.Trim();
            GenBoldName(name.c_str(), context.Str());
            EmitWrappedText(rest.c_str(), 0);
            par();
            ++count;
        }
    }
    return 1;
}

// Lists the functions of one category with the layout and grouping of GenDataList. It answers 0
// when a parameter list cannot be loaded, and writes the "none" entry when no function passed the
// filters.
int TRTFEngine::GenFunctionList(TMemberRecordVector& members, FNCATEGORY category)
{
    li(kListIndent);
    fi(kListFirstLine);
    tx(kListTab);
    sa(0);
    sb(0);
    int written = 0;
    const int kinds = IsClassLike() ? KindCount : KindGlobal + 1;
    for (int kind = KindGlobal; kind < kinds; ++kind) {
        int first = 1;
        for (int k = 0; k < members.GetSize(); ++k) {
            const TMemberRecord& member = members[k];
            if (member.Category() != category || !AccessOk(member.Access(), member.Global()) ||
                KindOf(member.Access(), member.Global()) != kind)
                continue;
            TFmtBuf declaration;
            // Formatted before the subheading is written, so a failure here does not leave a
            // heading without an entry.
            if (!FmtFunction(member, declaration, 1))
                return 0;
            if (first) {
                Subheading(kKindWords[kind], TRTFOptions::SectionSubheading);
                first = 0;
            }
            String type = FmtReturnType(member);
            if (!type.Trim().IsNull())
                EmitWrappedText(type.c_str(), 1);
            tab();
            const std::string text = declaration.Str();
            // Only the part before the parenthesis becomes bold or a link: "Open(int mode)" is
            // split into "Open" and "(int mode)".
            const size_t paren = text.find('(');
            TFmtBuf context;
            FmtContext(member, context);
            GenBoldName(text.substr(0, paren).c_str(), context.Str());
            if (paren != std::string::npos)
                EmitWrappedText(text.substr(paren).c_str(), 1);
            par();
            ++written;
        }
    }
    if (written == 0)
        GenNone();
    return 1;
}

// An item excluded by the access filter answers 1 with nothing written, so the caller goes on to
// the next one.
int TRTFEngine::GenData(TMemberDataRecord& item, unsigned short sequence, int global)
{
    if (!AccessOk(item.Access(), global))
        return 1;
    const String name = item.GetName();
    const std::string fullName = std::string(ScopePrefix(global).c_str()) + name.c_str();
    StatStatus(name.c_str(), 2);
    // The footnotes give WinHelp the topic's title, context string, keywords and browse position.
    // They come before any visible text because they mark the start of the topic.
    if (IsOnlineTarget()) {
        TFmtBuf context;
        FmtContext(item, context);
        footnote('$', fullName.c_str());
        footnote('#', context.Str());
        GenNameKeywords(name.c_str(), fullName.c_str());
        if (!GenSequence(sequence))
            return 0;
    }
    const std::string kind = kKindWords[KindOf(item.Access(), global)];
    Title((fullName + "\t\t(" + kind + " Data)").c_str());

    Heading("Declaration", TRTFOptions::SectionHeading);
    BeginGroup();
    Code(0);
    b();
    TFmtBuf declaration;
    FmtData(item, declaration, 0);
    EmitWrappedText(declaration.Str(), 1);
    par();
    EndGroup();
    pard();

    // Sections are written in this order and the first failure skips the rest. A text id of 0
    // makes GenTextSection write nothing, not even the heading.
    if (!GenTextSection("Description", item.iidComment) ||
        !GenBaseSection("Initializer Parameters", item.iidParmList, 0, 0))
        return 0;
    // The FunctionCode filter governs the static initializer as well as function bodies; it is off
    // after TRTFOptions::Reset.
    if (rtfOptions->Filter(TRTFOptions::FunctionCode) && !GenCode("Static Initializer", item.iidExtra, 1))
        return 0;
    EndTopic();
    return Error() ? 0 : 1;
}

// Writes a function topic in the same steps as GenData, but the declaration is formatted twice: in
// short form for the title footnote, in long form for the visible text.
int TRTFEngine::GenFunction(TMemberRecord& member, unsigned short sequence)
{
    const int global = member.Global();
    if (!AccessOk(member.Access(), global))
        return 1;
    std::string shortName = member.GetDesc().c_str();
    if (member.CatIsNormal() || member.CatIsOperator())
        shortName += "()";
    StatStatus(shortName.c_str(), 2);
    const std::string scope = ScopePrefix(global).c_str();
    const std::string name = std::string(member.GetName(ClassRecord().ClassName().c_str()).c_str()) + "()";
    const std::string fullName = scope + name;
    if (IsOnlineTarget()) {
        TFmtBuf declaration;
        if (!FmtFunction(member, declaration, 1))
            return 0;
        TFmtBuf context;
        FmtContext(member, context);
        // The title carries the parameters, so overloads can be told apart in WinHelp's lists,
        // while the keywords use the bare name with "()" and bring them together.
        footnote('$', (scope + declaration.Str()).c_str());
        footnote('#', context.Str());
        GenNameKeywords(name.c_str(), fullName.c_str());
        if (!GenSequence(sequence))
            return 0;
    }
    const std::string kind = kKindWords[KindOf(member.Access(), global)];
    Title((fullName + "\t\t(" + kind + " Function)").c_str());

    Heading("Declaration", TRTFOptions::SectionHeading);
    BeginGroup();
    Code(1);
    b();
    TFmtBuf declaration;
    if (!FmtFunction(member, declaration, 0))
        return 0;
    EmitWrappedText(declaration.Str(), 1);
    par();
    EndGroup();
    pard();

    // The messages section is left out for a global function; the other sections apply to both.
    if (!GenTextSection("Description", member.iidComment) ||
        !GenBaseSection("Exceptions", member.iidExceptionList, 1, 1) ||
        (!global && !GenBaseSection("Messages", member.iidMessageList, 0, 0)) ||
        !GenCode("Sample Code", member.iidSampleCode, 0))
        return 0;
    if (rtfOptions->Filter(TRTFOptions::FunctionCode) && !GenCode("Function Body", member.iidCode, 1))
        return 0;
    EndTopic();
    return Error() ? 0 : 1;
}
