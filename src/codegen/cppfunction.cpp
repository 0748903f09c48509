/*
 * Writes one function at a time, as a declaration or a definition. GenFunction looks up the form
 * word for the pass, asks FunctionBelongsHere whether the current file takes the function, then
 * writes heading, keywords, name and rest in that order under the function's build tag. The rest
 * is the parameters, the exception list, a constructor's initializers and the body. The
 * initializer entries are collected before the parameters are written, because they decide where
 * the ':' goes. A writing step that can fail returns 0, and GenFunction stops there.
 */
#include "codegen/cppfunction.h"

#include <cstring>
#include <string>
#include <vector>

#include "codegen/cppforms.h"
#include "codegen/taggedlist.h"
#include "kernel/ascii.h"
#include "kernel/status.h"
#include "kernel/system.h"

namespace {

bool BeginsWithStar(const char* text)
{
    return text[0] == '*';
}

// What follows the parameters: `close` the parenthesis with a member's
// "const", `tail` the "=0" of a pure declaration, the ':' before an
// initializer list and the ';' of a declaration.
void FunctionCloseTexts(const TMemberRecord& fn, int definition, int initializers, String& close, String& tail)
{
    // `close` is assigned but `tail` is only appended to, so the caller must pass `tail` empty.
    close = ")";
    if (!fn.Global()) {
        // C++ allows no const on a static member function, so the flag is ignored for one.
        if (fn.Const() && !fn.IsStatic())
            close << " const";
        if (!definition && fn.IsPureVirtual())
            tail << "=0";
        if (initializers)
            tail << ':';
    }
    if (!definition)
        tail << ';';
}

// The return type of a template class's member defined outside the class:
// there the class's bare name ("TIter&") is no type, so each use of it as a
// word without template arguments becomes the class's template id
// ("TIter<T>&").
String WithTemplateId(const String& type, const String& name, const String& templateId)
{
    const std::string text(type.c_str());
    const std::string word(name.c_str());
    std::string out;
    // `from` is the end of the text copied so far. A match that is passed over leaves it alone, so
    // that text goes out unchanged with the next piece.
    std::size_t from = 0;
    // With the name TIter and the id TIter<T>, "const TIter&" becomes "const TIter<T>&", while
    // "TIterList", "Other::TIter" and "TIter<int>" stay as they are.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool starts = at == 0 || !SceAsciiIsIdentChar(static_cast<unsigned char>(text[at - 1]));
        // Blanks are skipped so that "TIter <int>" also counts as having its arguments.
        const std::size_t next = text.find_first_not_of(' ', end);
        const bool ends = end == text.size() || !SceAsciiIsIdentChar(static_cast<unsigned char>(text[end]));
        const bool qualified = at >= 2 && text.compare(at - 2, 2, "::") == 0;
        if (!starts || !ends || qualified || (next != std::string::npos && text[next] == '<'))
            continue;
        out += text.substr(from, at - from) + templateId.c_str();
        from = end;
    }
    out += text.substr(from);
    return String(out.c_str());
}

// Whether another member of the list has the name of member `i`.
bool SharesItsName(const TDataRecordVector& entries, int bases, int i)
{
    // The search starts at `bases`, so a base class of the same name does not count.
    for (int j = bases; j < entries.GetSize(); ++j) {
        if (j != i && std::strcmp(entries[j].szName, entries[i].szName) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Returns 1 also when this file or pass does not take the function; 0 means an error or a cancel.
int TCppEngine::GenFunction(TMemberRecord& fn, int definition, int indent)
{
    const TClassRecord cls = ClassRecord();
    const int global = fn.Global();
    const int form = CppForm::FunctionForm(global, fn.Inline(), fn.IsStatic(), cls.IsTemplate(), definition);
    // The form word was looked up with the caller's pass and stays as it is. A global inline
    // function has 0x206 for the declaration pass, so `definition` becomes 1 here and the later
    // steps write a body instead of a ';'. Its word for the definition pass is 0, so
    // FunctionBelongsHere turns it away then and the function is written once.
    if (!definition && (form & CppForm::DefnInDecl))
        definition = 1;
    if (!FunctionBelongsHere(fn, cls, form, definition))
        return 1;

    StatStatus(static_cast<const char*>(fn.GetDesc()), 3);
    if (IsCanceled())
        return 0;
    const int handler = IsClassWizClass() && !definition && fn.MfcType() != MFCMEMBER_BASIC;

    // The tag opens ahead of the heading so that the comment falls under the same condition as the
    // function.
    if (!BeginTag(fn.szBuildTag))
        return 0;
    ForceSection();
    if (!handler && !GenFunctionHeading(fn, cls, form, indent))
        return 0;
    if (form & CppForm::Template)
        GenTemplateParmList(definition);

    GenIndent(indent);
    GenFunctionKeywords(fn, form);
    if (!GenFunctionName(fn, cls, form, definition))
        return 0;
    if (!GenFunctionRest(fn, definition, indent, handler))
        return 0;
    EndTag(fn.szBuildTag);
    return !Error();
}

// Decides without writing anything. `definition` is the value GenFunction has already adjusted, so
// a function written whole in the declaration pass is tested with Define(), not Declare().
int TCppEngine::FunctionBelongsHere(const TMemberRecord& fn, const TClassRecord& cls, int form, int definition) const
{
    const int global = fn.Global();
    if (IsHeader() ? !(form & CppForm::Header) : !(form & CppForm::Source))
        return 0;
    // A pure virtual member is defined only if it has body text, that is, if iidCode is not 0. C++
    // permits such a body, but only outside the class.
    if (definition ? !fn.Define() || (!global && fn.IsPureVirtual() && fn.iidCode == 0) : !fn.Declare())
        return 0;
    if (!global && cls.IsFunctionGroup())
        return 0;
    return 1;
}

int TCppEngine::GenFunctionHeading(const TMemberRecord& fn, const TClassRecord& cls, int form, int indent)
{
    // The key is ':' and the row's id, so a function with iid 57 gets ":57" whatever its name is.
    String key(":");
    key << static_cast<unsigned long>(fn.iid);
    String title;
    if (fn.CatIsNormal() || fn.CatIsOperator())
        title << fn.GetName(cls.ClassName()) << "()";
    else
        title = fn.GetDesc();
    if (fn.Declare() && !fn.Define())
        title << " - declared but not defined";
    return GenItemComment(
        key, title, Switch(CMT_FUNCTION_DESCRIPTIONS), (form & CppForm::NoDescription) ? 0 : fn.iidComment, indent);
}

// Besides writing keywords, this sets the engine's class flags bPolymorphic, bAbstract and
// bVirtualDtor. They are set only with the Virtual form bit, which the table gives to member
// declarations alone, so they reflect the virtual functions declared so far.
void TCppEngine::GenFunctionKeywords(const TMemberRecord& fn, int form)
{
    std::ostream& out = OutputFile.out;
    if (form & CppForm::Inline)
        out << "inline ";
    if (form & CppForm::Static)
        out << "static ";
    if ((form & CppForm::Extern) && fn.ExternC())
        out << "EXTERN_C ";
    if (form & CppForm::Virtual) {
        if (fn.IsVirtual() || fn.IsPureVirtual()) {
            out << "virtual ";
            bPolymorphic = 1;
            if (fn.IsPureVirtual())
                bAbstract = 1;
            if (fn.CatIsDestructor())
                bVirtualDtor = 1;
        }
        if (fn.Explicit() && fn.CatIsConstructor())
            out << "explicit ";
    }
}

int TCppEngine::GenFunctionName(const TMemberRecord& fn, const TClassRecord& cls, int form, int definition)
{
    const int global = fn.Global();
    std::ostream& out = OutputFile.out;
    String returnType = fn.GetReturnType(!global && !definition && cls.MfcUsesMessageMap() ? 3 : 1);
    if (!global && (form & CppForm::Scope) && cls.IsTemplate()) {
        String templateId = ScopePrefix();
        if (Error())
            return 0;
        // ScopePrefix gives "TIter<T>::"; without its last two characters it is the template id.
        // Members of a function group, whose prefix is empty, were turned away by
        // FunctionBelongsHere.
        templateId.Delete(-2, 2);
        returnType = WithTemplateId(returnType, cls.ClassName(), templateId);
    }
    out << returnType;
    // An inline function gets no call type at all; for the others the function's own one goes
    // before the default from the options.
    if (!fn.Inline()) {
        const char* callType =
            fn.szCallType[0] != '\0' ? fn.szCallType : static_cast<const char*>(Options->DefaultCallType);
        if (*callType != '\0')
            out << callType << ' ';
    }
    if (form & CppForm::Scope) {
        const String scope = ScopePrefix();
        if (Error())
            return 0;
        out << scope;
    }
    out << fn.GetName(cls.ClassName());
    return 1;
}

// Writes everything after the name. The initializer entries stay empty except for the definition
// of a constructor.
int TCppEngine::GenFunctionRest(TMemberRecord& fn, int definition, int indent, int handler)
{
    TDataRecordVector entries;
    if (definition && fn.CatIsConstructor() && !BuildInitializerList(entries, fn))
        return 0;
    // The ':' follows the parameters when an entry is always there; else
    // the entries write it in their conditionals.
    std::vector<const char*> tags;
    for (int i = 0; i < entries.GetSize(); ++i)
        tags.push_back(entries[i].szBuildTag);
    const int initializers = ListLeaderOnHead(tags);

    String close;
    String tail;
    FunctionCloseTexts(fn, definition, initializers, close, tail);
    const int exceptions = fn.iidExceptionList != 0;
    // `tail` must come last, so an exception list moves it behind its own parenthesis. A pure
    // const member without a list closes with ") const=0;". With a list the parameters close with
    // ") const" and the list with ")=0;".
    String parmClose(close);
    if (!exceptions)
        parmClose << tail;
    if (!GenParmList("(", fn.iidParmList, indent + 1, definition ? 0 : 1, parmClose, nullptr, 0, handler, 1))
        return 0;
    String exceptionTail(")");
    exceptionTail << tail;
    if (!GenExceptionList(fn, indent + 1, exceptionTail))
        return 0;
    if (entries.GetSize() > 0 && !GenInitializerList(entries))
        return 0;
    if (definition && !GenFunctionBody(fn.iidCode))
        return 0;
    return 1;
}

// A function without body text still gets a block, with a blank line in it.
int TCppEngine::GenFunctionBody(ULONG32 codeTextId)
{
    GenBeginBlock();
    if (codeTextId != 0) {
        if (!GenTextBlock(codeTextId, 1))
            return 0;
    } else {
        GenBlankLine();
    }
    return GenEndBlock(0);
}

// Without a list nothing is written, not even `tail`: GenFunctionRest has then already put it
// after the parameters. A bad list is reported by a warning, and it is still written if Warn lets
// generation go on.
int TCppEngine::GenExceptionList(TMemberRecord& fn, int indent, const char* tail)
{
    if (fn.iidExceptionList == 0)
        return 1;
    // A list in none form holds the one row "*none" (or another "*" text):
    // a "*" row anywhere else makes the list bad.
    if (!LoadData(fn.iidExceptionList))
        return 0;
    const bool noneForm = BeginsWithStar(DataRecord().szName);
    bool bad = noneForm && DataRecord().iidNext != 0;
    for (ULONG32 item = DataRecord().iidNext; item != 0 && !bad;) {
        if (!LoadData(item))
            return 0;
        bad = BeginsWithStar(DataRecord().szName);
        item = DataRecord().iidNext;
    }
    if (bad && !Warn(ESP_BAD_EXCEPTION_LIST, fn.GetDesc(), ClassRecord().QualifiedName()))
        return 0;

    if (noneForm) {
        // The none form opens no "throw(", so the ')' at the start of `tail` must go: ")=0;"
        // becomes "=0;".
        const char* rest = tail != nullptr && *tail == ')' ? tail + 1 : tail;
        return GenParmList(nullptr, fn.iidExceptionList, indent, 1, rest, nullptr, 1, 0, 1);
    }
    GenIndent(indent);
    return GenParmList("throw(", fn.iidExceptionList, indent + 1, 1, tail, nullptr, 0, 0, 1);
}

// Fills `entries` with the bases, then the data members, and lets the constructor's overrides
// replace their arguments. Indexes below `bases` are base classes, and the code relies on that
// boundary until the entries without arguments are removed at the end.
int TCppEngine::BuildInitializerList(TDataRecordVector& entries, TMemberRecord& ctor)
{
    const TClassRecord cls = ClassRecord();
    entries.Flush(TObjectOwner::DeleteIfOwner);
    if (!Database().LoadDataList(0, cls.iidBaseList, entries, 0))
        return TheFailure(Database());
    const int bases = entries.GetSize();
    if (!Database().LoadDataList(0, cls.iidMemberDataList, entries, 0))
        return TheFailure(Database());
    // Overrides and SharesItsName compare szName, so the members must have their GetName() form
    // before the matching starts.
    for (int i = bases; i < entries.GetSize(); ++i)
        entries[i].Name(entries.GetMemberDataRecord(i).GetName());

    TDataRecordVector overrides;
    if (!Database().LoadDataList(0, ctor.iidInitializerOverrideList, overrides, 0))
        return TheFailure(Database());
    // An override serves one entry: the first match takes it and it is deleted, so those left
    // after the loop matched nothing.
    for (int i = 0; i < entries.GetSize() && overrides.GetSize() > 0; ++i) {
        TDataRecord& entry = entries[i];
        String indexed("_Base");
        indexed << i;
        for (int k = 0; k < overrides.GetSize(); ++k) {
            const TDataRecord& candidate = overrides[k];
            const char* name = candidate.szName;
            // With class symbols on, "_Base" or "_Base0" means the first base and "_Base1" the
            // second, as GenSpecialSymbols defines them. The entry then takes the symbol as its
            // name, so the symbol is what the list shows.
            const bool symbol = Options->DefineClassSymbols && i < bases &&
                                ((i == 0 && std::strcmp(name, "_Base") == 0) || indexed == name);
            if (!symbol && std::strcmp(name, entry.szName) != 0)
                continue;
            if (symbol)
                entry.Name(name);
            // A member declared once per branch of a conditional (one type
            // under WIN32, another else) is initialized by one entry that
            // holds in every branch: it stands under the initializer's own
            // tag, not under the tag of the first member of that name.
            if (!symbol && i >= bases && SharesItsName(entries, bases, i))
                entry.BuildTag(candidate.szBuildTag);
            // An override with no arguments (iidParmList 0) also replaces the entry's own, and the
            // entry is then removed below. The candidate is read before the Delete, which may
            // destroy it.
            entry.iidParmList = candidate.iidParmList;
            overrides.Delete(k, TObjectOwner::DeleteIfOwner);
            break;
        }
    }
    for (int k = 0; k < overrides.GetSize(); ++k) {
        if (!Warn(ESP_UNUSED_INITIALIZER_OVERRIDE, overrides[k].szName, cls.QualifiedName()))
            return 0;
    }
    // Going backwards keeps the lower indexes in place while entries are deleted, so `i >= bases`
    // still tells members from bases. Static members cannot stand in an initializer list.
    for (int i = entries.GetSize() - 1; i >= 0; --i) {
        if (entries[i].iidParmList == 0 || (i >= bases && entries.GetMemberDataRecord(i).Static()))
            entries.Delete(i, TObjectOwner::DeleteIfOwner);
    }
    return 1;
}

// Writes the entries grouped under titles. C++ initializes bases and members in the order of their
// declaration, whatever the order of this list, so the grouping changes only the layout.
int TCppEngine::GenInitializerList(TDataRecordVector& entries)
{
    // Bases first, then the members by access: public, protected, private.
    static const char* const titles[] = {"Base class initialization", "Public data initialization",
        "Protected data initialization", "Private data initialization"};
    auto group = [&entries](int i) {
        if (entries[i].IsBaseClass())
            return 0;
        switch (entries.GetMemberDataRecord(i).Access()) {
        case ACCESS_PUBLIC:
            return 1;
        case ACCESS_PROTECTED:
            return 2;
        default:
            return 3;
        }
    };
    // `order` holds indexes into `entries`, sorted by group and keeping the list order within each
    // group.
    std::vector<int> order;
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < entries.GetSize(); ++i) {
            if (group(i) == g)
                order.push_back(i);
        }
    }
    // An entry of a tagged base or member stands in the tag's conditional,
    // with separators that stay valid whether it is there or not.
    std::vector<const char*> tags;
    for (int i : order)
        tags.push_back(entries[i].szBuildTag);
    // The separators are planned for the written order, so `separators[k]` belongs to
    // `entries[order[k]]`, not to `entries[k]`.
    const std::vector<TListSeparator> separators = PlanListSeparators(tags);
    for (size_t k = 0; k < order.size() && !Error(); ++k) {
        const TDataRecord& entry = entries[order[k]];
        const int g = group(order[k]);
        // The title is written before the entry's tag opens, so it stays in the text when the
        // condition excludes that entry.
        if (k == 0 || group(order[k - 1]) != g) {
            GenBlankLine();
            GenSectionCommentLine(titles[g], 1);
        }
        if (!BeginTag(entry.szBuildTag))
            return 0;
        String prefix = GenListSeparator(separators[k], tags, ":", 1);
        if (Error())
            return 0;
        prefix << entry.szName << '(';
        GenIndent(1);
        GenParmList(prefix, entry.iidParmList, 2, 1, separators[k].after ? ")," : ")", entry.szLineComment, 0, 0, 1);
        EndTag(entry.szBuildTag);
    }
    return !Error();
}
