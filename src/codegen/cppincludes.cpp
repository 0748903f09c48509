/*
 * Writes the parts of a generated file that surround its functions and data: includes,
 * conditionals, #define lines, namespaces and the class symbols. GenSourcePreamble puts them in
 * their order for a source file, and GenInclude is the one path for both listed and standard
 * includes. Lists are walked by LoadData, which replaces the current row, so the next id is read
 * from a row before another is loaded. The build-tag methods and ScopePrefix also serve the
 * function code; ScopePrefix keeps its result in ScopeCache.
 */
#include "codegen/cppincludes.h"

#include <string>
#include <vector>

#include "codegen/buildtaggen.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtag.h"
#include "model/buildtagdb.h"

namespace {

// The column of a #define's value.
constexpr int kDefineValueColumn = 24;

// The components of a namespace text: the parts between ":", empty ones
// left out ("acme::geo" has two).
std::vector<std::string> NamespaceComponents(const char* text)
{
    std::vector<std::string> parts;
    std::string part;
    // The end of the text is handled like a ':' so that the last component is stored too. In
    // "acme::geo" the second ':' finds an empty part and adds nothing. A null text counts as empty
    // and gives no components.
    for (const char* p = text != nullptr ? text : "";; ++p) {
        if (*p == ':' || *p == '\0') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part += *p;
        }
    }
    return parts;
}

}  // namespace

// ---- Conditionals and #define lines

int TCppEngine::GetIncludeSymbol(CONDSTYLE style, const char* file, String& symbol)
{
    if (!IncludeSymbols.GetIncludeSymbol(style, file, Options->HeaderExt, symbol))
        return TheFailure(IncludeSymbols);
    return 1;
}

// Opens "#if !defined(symbol)", with the symbol made from the file name, and with `define` also
// defines that symbol, as an include guard does. The style COND_NONE writes nothing, so
// GenEndConditional must get the same style for the #if and #endif to pair up.
int TCppEngine::GenBeginConditional(CONDSTYLE style, const char* file, int define, int* blankOwed)
{
    if (style == COND_DEFAULT)
        style = Options->DefaultIncludeStyle;
    if (style == COND_NONE) {
        if (blankOwed != nullptr)
            *blankOwed = 1;
        return 1;
    }
    // A caller that passes `blankOwed` leaves the blank line before the #if to this method; the
    // debt is cleared once it is paid. An unconditional item sets the debt instead.
    if (blankOwed != nullptr) {
        if (*blankOwed)
            GenCondBlankLine();
        *blankOwed = 0;
    }
    String symbol;
    if (!GetIncludeSymbol(style, file, symbol))
        return 0;
    GenIfDefined(symbol, 0);
    if (define) {
        GenDefine(symbol, nullptr, 1);
        GenBlankLine();
    }
    return 1;
}

// With a null `file` the #endif is bare; otherwise the symbol is worked out again and follows it
// as a comment.
int TCppEngine::GenEndConditional(CONDSTYLE style, const char* file)
{
    if (style == COND_DEFAULT)
        style = Options->DefaultIncludeStyle;
    if (style == COND_NONE)
        return 1;
    if (file == nullptr) {
        SyncOut() << "#endif";
    } else {
        String symbol;
        if (!GetIncludeSymbol(style, file, symbol))
            return 0;
        SyncOut() << "#endif  // " << symbol;
    }
    EndLine();
    return 1;
}

int TCppEngine::GenIfDefined(const char* symbol, int positive)
{
    SyncOut() << "#if " << (positive ? "" : "!") << "defined(" << symbol << ")";
    EndLine();
    return 1;
}

// With `define` 0 it writes #undef and ignores `value`, since #undef takes none.
int TCppEngine::GenDefine(const char* symbol, const char* value, int define)
{
    SyncOut() << (define ? "#define" : "#undef") << ' ' << symbol;
    if (define && value != nullptr) {
        Tabber->TabToCol(kDefineValueColumn, 1);
        OutputFile.out << value;
    }
    EndLine();
    return 1;
}

// The test is the opposite of the action: defining is wrapped in "#if !defined", undefining in
// "#if defined", so a symbol that is already set keeps its value.
int TCppEngine::GenCondDefine(const char* symbol, const char* value, int define)
{
    GenCondBlankLine();
    GenIfDefined(symbol, define ? 0 : 1);
    GenDefine(symbol, value, define);
    SyncOut() << "#endif";
    EndLine();
    return 1;
}

// ---- Includes

int TCppEngine::GenInclude(const TIncludeFileRecord& row, int first, int asListEntry)
{
    if (Options->GenMemCheck && TPathname(row.szName).Match("memcheck.h")) {
        // The MemCheck block includes the file itself.
        return Warn(ESP_MEMCHECK_REFERENCE, nullptr, ClassRecord().QualifiedName());
    }
    String text = row.DelimitedName(Options->NormalDelims, Options->SystemDelims);
    Options->AdjustFileName(text, asListEntry);
    // A row without delimiters gets no conditional, whatever style it or the options have. The
    // default is resolved here as well, because `style` is tested again after the #include line.
    CONDSTYLE style = row.NoDelimiters() ? COND_NONE : row.Conditional();
    if (style == COND_DEFAULT)
        style = Options->DefaultIncludeStyle;
    // A conditional include is set off by a blank line, except for the first one, whose caller has
    // just written a directive.
    int blankOwed = !first;

    if (!BeginTag(row.szBuildTag) || !GenCommentBlock(row.iidComment, 0, 1, 0) ||
        !GenBeginConditional(style, text, 0, &blankOwed))
        return 0;
    SyncOut() << "#include " << text;
    GenLineComment(row.szLineComment);
    if (style != COND_NONE) {
        if (!GenEndConditional(style, nullptr))
            return 0;
        GenBlankLine();
    }
    return EndTag(row.szBuildTag);
}

// An empty list writes nothing, not even its directive.
int TCppEngine::GenIncludeList(ULONG32 firstItem)
{
    if (firstItem == 0)
        return 1;
    GenDirective("Include", 0);
    int first = 1;
    for (ULONG32 item = firstItem; item != 0; first = 0) {
        if (!LoadData(item))
            return 0;
        // The row is copied and its successor noted before GenInclude runs, so the walk does not
        // depend on which row is current afterwards.
        const TIncludeFileRecord row = IncludeFileRecord();
        item = row.iidNext;
        if (!GenInclude(row, first, 1))
            return 0;
    }
    return GenCondBlankLine();
}

// Rows without delimiters are passed over. False is also the result when a row fails to load; only
// Error() tells the two apart.
bool TCppEngine::HasSourceInclude(const char* name)
{
    for (ULONG32 item = ClassRecord().iidSourceIncludesList; item != 0 && !Error();) {
        if (!LoadData(item))
            return false;
        const TIncludeFileRecord& row = IncludeFileRecord();
        item = row.iidNext;
        if (!row.NoDelimiters() && TPathname(row.szName).Match(name))
            return true;
    }
    return false;
}

// Only the file part of the class header's name is looked for, without its directory. If the class
// has no header name, the answer is false.
bool TCppEngine::HasExplicitClassInc()
{
    TPathname header;
    if (!Options->GetFileName(header, ClassRecord(), GENFILE_HEADER, 0) || header.Len() == 0)
        return false;
    return HasSourceInclude(header.File());
}

// A header gets the standard include from the options; a source gets its own class header, unless
// the source include list already names it. In both cases the row is built in memory and handed to
// GenInclude.
int TCppEngine::GenStdInclude()
{
    TIncludeFileRecord row;
    if (IsHeader()) {
        if (Options->StdInclude.IsNull())
            return 1;
        GenDirective("StdInc", 0);
        row.Name(Options->StdInclude);
        row.Conditional(Options->StdIncludeStyle);
        row.System(Options->StdIncludeSystemDelims);
    } else {
        if (HasExplicitClassInc())
            return !Error();
        GenDirective("ClassInc", 0);
        TPathname header;
        if (!Options->GetFileName(header, ClassRecord(), GENFILE_HEADER, 0))
            return TheFailure(header);
        // For full paths, Fullpath() has to come first, because the row below takes Path() for
        // each format but PATHFMT_FILE_NAME.
        if (Options->ClassHeaderPathFormat == PATHFMT_FULL_PATH && !header.Fullpath())
            return TheFailure(header);
        row.Name(Options->ClassHeaderPathFormat == PATHFMT_FILE_NAME ? header.File() : header.Path());
        row.Conditional(COND_NONE);
        row.System(Options->ClassHeaderSystemDelims);
    }
    return GenInclude(row, 1, 0) && GenCondBlankLine();
}

// Writes nothing if the source include list already has stdafx.h, so that it is not included
// twice.
int TCppEngine::GenStdAfx()
{
    if (!ClassRecord().MfcUsesStdAfx() || HasSourceInclude("stdafx.h"))
        return !Error();
    SyncOut() << "#include \"stdafx.h\"";
    EndLine();
    return GenBlankLine();
}

// ---- Special symbols and namespaces

int TCppEngine::GenSpecialSymbols(int define)
{
    // `define` 1 writes the symbols and 0 undefines them. Both walk the same base list, so the
    // names match. Bases A and B give _Base and _Base0 as A, _Base1 as B and _NumBaseClass as 2.
    const TClassRecord& cls = ClassRecord();
    if (cls.IsFunctionGroup() || !Options->DefineClassSymbols)
        return 1;
    GenCondBlankLine();
    GenDirective("Special", 0);

    String thisClass = ScopePrefix();
    if (Error())
        return 0;
    // The trailing "::" is cut off, so _ThisClass is a type name such as "TIter<T>".
    if (thisClass.Len() >= 2)
        thisClass.Delete(-2, 2);
    GenDefine("_ThisClass", define ? static_cast<const char*>(thisClass) : nullptr, define);

    int count = 0;
    for (ULONG32 item = cls.iidBaseList; item != 0; ++count) {
        if (!LoadData(item))
            return 0;
        const TBaseClassRecord base = BaseClassRecord();
        item = base.iidNext;
        const char* value = define ? base.szName : nullptr;
        if (count == 0)
            GenDefine("_Base", value, define);
        String name("_Base");
        name << count;
        GenDefine(name, value, define);
    }
    const String number(count);
    GenDefine("_NumBaseClass", define ? static_cast<const char*>(number) : nullptr, define);
    return GenBlankLine();
}

// The namespace from the options is opened first and so encloses the class's own. Each component
// gets its own line: "acme::geo" gives "namespace acme {" and "namespace geo {", or the macro
// form.
int TCppEngine::GenBeginNamespace()
{
    const int macro = Options->GetUseNamespaceMacro();
    auto open = [&](const String& text) {
        for (const std::string& part : NamespaceComponents(text)) {
            if (macro)
                SyncOut() << "ZRVN_BEGIN_NAMESPACE(" << part << ")";
            else
                SyncOut() << "namespace " << part << " {";
            EndLine();
        }
    };
    const String option = Options->GetNamespace();
    if (!option.IsNull()) {
        GenCondBlankLine();
        GenDirective("Ignore", 0);
        open(option);
        GenDirective("End Ignore", 0);
        GenBlankLine();
    }
    const String own = ClassRecord().Namespace();
    if (!own.IsNull()) {
        GenCondBlankLine();
        GenDirective("Namespace", 0);
        open(own);
        GenBlankLine();
    }
    return 1;
}

// Closes in the reverse order, the class's own namespace before the one from the options. Only the
// number of components matters, so both texts must be the same as when GenBeginNamespace ran.
int TCppEngine::GenEndNamespace()
{
    const int macro = Options->GetUseNamespaceMacro();
    auto close = [&](const String& text) {
        for (std::size_t n = NamespaceComponents(text).size(); n > 0; --n) {
            SyncOut() << (macro ? "ZRVN_END_NAMESPACE()" : "}");
            EndLine();
        }
    };
    const String own = ClassRecord().Namespace();
    if (!own.IsNull()) {
        GenCondBlankLine();
        GenDirective("End Namespace", 0);
        close(own);
        GenBlankLine();
    }
    const String option = Options->GetNamespace();
    if (!option.IsNull()) {
        GenCondBlankLine();
        GenDirective("Ignore", 0);
        close(option);
        GenDirective("End Ignore", 0);
        GenBlankLine();
    }
    return 1;
}

int TCppEngine::GenMemCheck()
{
    if (!Options->GenMemCheck || Options->MemCheckTemplate.IsNull())
        return 1;
    Section("MemCheck Support");
    GenDirective("MemCheck", 0);
    if (!GenTemplate(Options->MemCheckTemplate))
        return 0;
    return GenDirective("End MemCheck", 0);
}

// The chain stops at the first step that fails. GenStdAfx comes before the class's tag and custom
// code because Visual C++, when it uses a precompiled header, ignores what precedes that #include;
// an #if there would be lost and its #endif left over. The includes come before the namespace so
// that their declarations do not land inside it. The class's tag is opened here but not ended
// here.
int TCppEngine::GenSourcePreamble()
{
    const TClassRecord& cls = ClassRecord();
    return GenHeading() && GenStdAfx() && BeginTag(cls.szBuildTag) && GenCustomCode(cls.iidCustomS0, 0) &&
           GenStdInclude() && GenIncludeList(cls.iidSourceIncludesList) && GenBeginNamespace() &&
           GenSpecialSymbols(1) && GenMfcImplementations() && GenMemCheck() && GenOwlImplementations() &&
           GenCustomCode(cls.iidCustomS1, 0);
}

// ---- Build tags

int TCppEngine::IsBuildTag(const char* field)
{
    return TBuildTag::IsSet(field);
}

// An item without a tag writes nothing and succeeds, so callers need no test of their own. EndTag
// must get the same field, because it ends a block only if the field is set.
int TCppEngine::BeginTag(const char* field)
{
    if (!IsBuildTag(field))
        return 1;
    String expression;
    if (!FormatTag(field, expression))
        return 0;
    // An item that opens a new access section shares no block with the
    // item before it: the label between them must stand outside both.
    if (Protection.SyncWillOutput())
        TBuildTagGenerator::CloseEnded();
    TBuildTagGenerator::Begin(expression);
    return 1;
}

// `condition` is changed only on success.
int TCppEngine::FormatTag(const char* field, String& condition)
{
    TBuildTagDatabase* tags = GetBuildTagDatabase();
    if (tags == nullptr)
        return Fail(ESP_INTERNAL_ERROR, "no build-tag database", "FormatTag()");
    String expression(static_cast<char>(0), 200);
    if (!tags->Format(TBuildTag(field), expression, 1))
        return TheFailure(*tags);
    condition = expression;
    return 1;
}

int TCppEngine::EndTag(const char* field)
{
    if (IsBuildTag(field))
        TBuildTagGenerator::End();
    return 1;
}

// ---- Class scope

String TCppEngine::ScopePrefix()
{
    const TClassRecord& cls = ClassRecord();
    if (cls.IsFunctionGroup())
        return String();
    // The prefix is built on the first call and reused from then on. For a template class with the
    // parameters K and V it is "TMap<K, V>::", made from the parameter names alone.
    if (ScopeCache.IsNull()) {
        String scope = cls.ClassName();
        if (cls.iidTemplateParmList != 0) {
            scope << '<';
            for (ULONG32 item = cls.iidTemplateParmList; item != 0;) {
                // A failed load returns an empty string and leaves the cache unset. A function
                // group also gives an empty string, so callers check Error() to tell a failure.
                // This load replaces the current row, so a caller must already have copied what it
                // needs from it.
                if (!LoadData(item))
                    return String();
                const TMemberDataRecord parm = MemberDataRecord();
                if (item != cls.iidTemplateParmList)
                    scope << ", ";
                scope << parm.GetName();
                item = parm.iidNext;
            }
            scope << '>';
        }
        scope << "::";
        ScopeCache = scope;
    }
    return ScopeCache;
}
