// The capture symbol table's functions: `AddFunction` at its steps, the
// look-up of an existing function among overloads, and the reconciling of a
// declaration's parameter with its definition's.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "capture/buildtagcontext.h"
#include "capture/captureparser.h"
#include "capture/quickcapturemap.h"
#include "capture/scanutil.h"
#include "capture/symboltable.h"
#include "codegen/parmdecl.h"
#include "kernel/ascii.h"
#include "model/declnorm.h"

namespace {

// The words that make a declaration pure virtual after "=".
bool IsPureWord(const String& text)
{
    static const char* const kWords[] = {"0", "NULL", "NUL", "NIL", "PURE", "PUREVIRTUAL", "ABSTRACT", "ZERO"};
    for (const char* word : kWords)
        if (text == word)
            return true;
    return false;
}

}  // namespace

// What one function declarator brings, prepared once.
struct TCaptureSymbolTable::TFunctionDeclarator {
    String name;
    TGA_DataRecord* parms = nullptr;
    TRegisteredText description;
    String specifiers;
    String returnType;
    String qualifier;
    String callType;
    TTextRange pure;
    TTextRange body;
    TGA_DataRecord* initializers = nullptr;
    TGA_DataRecord* exceptions = nullptr;
    int isConst = 0;
    int isDeclaration = 0;
    int hasBody = 0;
    int global = 0;
    int keywordInline = 0;
    int keywordStatic = 0;
    int keywordVirtual = 0;
    int keywordFriend = 0;
    int keywordExplicit = 0;
    String classPart;
    CsrClass* target = nullptr;
};

String TCaptureSymbolTable::PrepareText(const char* text)
{
    // Most texts come compressed already (the scanner compresses the
    // parameters) and hold no marker byte: those are taken as they are.
    if (text == nullptr || *text == '\0' || (std::strchr(text, '\x01') == nullptr && IsCompressed(text)))
        return String(text != nullptr ? text : "");
    std::string prepared(text);
    prepared.erase(std::remove(prepared.begin(), prepared.end(), '\x01'), prepared.end());
    return String(CompressWhiteSpace(prepared).c_str());
}

int TCaptureSymbolTable::CountOf(const TGA_DataRecord* records)
{
    int n = 0;
    for (; records != nullptr; records = records->GetNext())
        ++n;
    return n;
}

String TCaptureSymbolTable::FmtParmList(const TGA_DataRecord* records)
{
    String text("(");
    if (records != nullptr)
        text += records->JoinNames(", ");
    text += ")";
    return text;
}

int TCaptureSymbolTable::IsPfnType(const char* returnType)
{
    // The pattern matches the whole text from a '(' to a ')', blanks left
    // out: any other text is passed over without the pattern.
    if (returnType == nullptr)
        return 0;
    const char* first = returnType;
    while (*first == ' ' || *first == '\t')
        ++first;
    const char* last = first + std::strlen(first);
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    if (*first != '(' || last == first || last[-1] != ')')
        return 0;
    String packed(returnType != nullptr ? returnType : "");
    packed.Replace(" ", "");
    packed.Replace("\t", "");
    const int matched = pfnPattern.Match(packed, 1);
    pfnPattern.ClearError();
    return matched;
}

// ------------------------------------------------------------------ AddFunction

void TCaptureSymbolTable::AddFunction(const char* name, TGA_FnParmList* parms, const char* specifiers,
    const char* returnType, const char* qualifier, const char* callType, TTextRange pureSpecifier,
    const TTextRange& body, TGA_DataRecord* initializers, TGA_DataRecord* exceptions)
{
    ReportCodeToGuard();
    NoteItemAfterClass();
    TFunctionDeclarator d;
    d.name = PrepareText(name);
    d.specifiers = PrepareText(specifiers);
    d.returnType = PrepareText(returnType);
    d.qualifier = PrepareText(qualifier);
    d.callType = PrepareText(callType);
    d.pure = pureSpecifier;
    d.body = body;
    d.initializers = initializers;
    d.exceptions = exceptions;
    if (parms != nullptr) {
        d.parms = parms->GetFirst();
        d.description = parms->GetDescription();
        if (d.description.IsNull() && parms->GetLineComment() != nullptr)
            d.description = RegisterStringText(parms->GetLineComment());
    }
    if (IsPfnType(d.returnType)) {
        AddDataItem(d.name, d.specifiers, d.returnType + FmtParmList(d.parms), pureSpecifier, nullptr);
        return;
    }
    if (!PrepareFunction(d) || !ChooseFunctionTarget(d))
        return;
    if (d.keywordFriend) {
        AddFriend(d.returnType + " " + d.callType + " " + d.name + FmtParmList(d.parms));
        if (!d.hasBody)
            return;
    }
    if (IsZorvaneDataItemId()) {
        AddDataItem(d.name, d.returnType, d.callType, TTextRange(), d.parms);
        return;
    }
    CsrFunction* fn = FindOrAddFunction(d);
    SetFunctionAttributes(d, fn);
    ApplyPureSpecifier(d, fn);
    SetFunctionMfcType(d, fn);
    SetFunctionBody(d, fn);
    AddInitializers(d, fn);
    CsrParameter* lastParm = fn->parameters.last;
    CreateCommentProxy(lastParm ? &lastParm->lineComment : nullptr, &fn->description, CountOf(d.parms) < 2);
}

// Steps 4 to 6: constness, return type, declaration or definition, the
// class part of the name, constructors and destructors.
int TCaptureSymbolTable::PrepareFunction(TFunctionDeclarator& d)
{
    if (parser != nullptr) {
        d.keywordInline = parser->GetInline();
        d.keywordStatic = parser->GetStatic();
        d.keywordVirtual = parser->GetVirtual();
        d.keywordFriend = parser->GetFriend();
        d.keywordExplicit = parser->GetExplicit();
    }
    if (d.qualifier == "const")
        d.isConst = 1;
    else if (d.qualifier.Len())
        LogWarning(ESP_UNKNOWN_QUALIFIER, d.qualifier);

    // The specifiers and the return type, the name markers made blanks,
    // compressed (when not compressed already).
    std::string type(static_cast<const char*>(d.specifiers));
    type += ' ';
    type += static_cast<const char*>(d.returnType);
    std::replace(type.begin(), type.end(), '$', ' ');
    d.returnType = IsCompressed(type.c_str()) ? type.c_str() : CompressWhiteSpace(type).c_str();
    const int classOpen = parser != nullptr && parser->GetClassSpecifier() != nullptr;
    // An empty body "{}" is a body: only a declarator without one is "declared
    // only".
    d.hasBody = !d.body.IsNull();
    d.isDeclaration = classOpen || !d.hasBody;
    return 1;
}

void TCaptureSymbolTable::NameConstructorAndDestructor(TFunctionDeclarator& d)
{
    // The class part before its template arguments, trimmed, compared as
    // C texts are (up to a first null character), without a copy.
    std::string_view className(String::NullConvert(d.classPart), static_cast<size_t>(d.classPart.Len()));
    className = className.substr(0, className.find('<'));
    while (!className.empty() && SceAsciiIsSpace(static_cast<unsigned char>(className.front())))
        className.remove_prefix(1);
    while (!className.empty() && SceAsciiIsSpace(static_cast<unsigned char>(className.back())))
        className.remove_suffix(1);
    className = className.substr(0, std::min(className.size(), className.find('\0')));
    const std::string_view name(String::NullConvert(d.name));
    if (name == className)
        d.name = "*";
    else if (!name.empty() && name.front() == '~' && name.substr(1) == className)
        d.name = "~";
    if (CountOf(d.parms) == 1 && strcasecmp(d.parms->GetName(), "void") == 0) {
        d.parms = nullptr;
    } else if (d.name == "~" && d.parms != nullptr) {
        LogError(ESP_DESTRUCTOR_PARAMETERS, nullptr);
        d.parms = nullptr;
    }
}

// Steps 6 and 7: the class part and the class that receives the function.
int TCaptureSymbolTable::ChooseFunctionTarget(TFunctionDeclarator& d)
{
    const int opened = NormalizeNamespace(d.name);
    d.classPart = DetermineClassNameForItem(d.name);
    d.global = d.classPart.Len() == 0;
    if (!d.global)
        NameConstructorAndDestructor(d);
    StatSetMember(d.name);
    StatSetClass(d.global ? nullptr : static_cast<const char*>(d.classPart));

    if (d.keywordFriend)
        d.target = currentClass;
    else if (d.global)
        d.target = FindClassForGlobalItems(d.keywordStatic);
    else
        d.target = FindClassForMemberItem(d.classPart);
    if (opened && parser != nullptr)
        parser->PopScope();
    if (d.keywordFriend && d.target == nullptr) {
        LogError(ESP_GLOBAL_FRIEND, nullptr);
        return 0;
    }
    return d.target != nullptr;
}

// Steps 10 to 15: the item id, an existing function outside class bodies or
// a new one, its build tag, description and parameters.
CsrFunction* TCaptureSymbolTable::FindOrAddFunction(TFunctionDeclarator& d)
{
    ULONG32 id = IsZorvaneFunctionItemId() ? GetZorvaneItemId() : 0;
    if (id == 0 && quickCaptureMap != nullptr && cwizRegion.IsOpen())
        id = quickCaptureMap->LookUpFnItemID(d.name, d.global);
    CsrFunction* fn = nullptr;
    if (currentClass == nullptr) {
        fn = FindFunctionByID(d.target, id);
        if (fn == nullptr)
            fn = FindFunction(d.target, d.name, d.parms, d.isConst, GetDeclaratorBuildTagContext());
    }
    const int existed = fn != nullptr;
    if (fn == nullptr) {
        fn = New<CsrFunction>();
        fn->itemId = id;
        d.target->functions.Append(fn);
        uncommittedFunctions.emplace_back(&d.target->functions, fn);
    }
    if (TBuildTagContext* context = GetDeclaratorBuildTagContext())
        SetItemBuildTag(fn->buildTag, context->GetTagText(), d.name);
    SetItemDescription(fn->description, d.description);
    if (fn->itemId != 0 && quickCaptureMap != nullptr)
        quickCaptureMap->UseFunctionItem(fn->itemId);
    MergeParameters(d, fn, existed);
    if (!existed)
        AddExceptions(d, fn);
    return fn;
}

void TCaptureSymbolTable::MergeParameters(TFunctionDeclarator& d, CsrFunction* fn, int existed)
{
    if (!existed) {
        for (TGA_DataRecord* record = d.parms; record != nullptr; record = record->GetNext()) {
            auto* parm = New<CsrParameter>();
            FillItem(parm, record);
            fn->parameters.Append(parm);
        }
        return;
    }
    CsrParameter* parm = fn->parameters.first;
    for (TGA_DataRecord* record = d.parms; record != nullptr && parm != nullptr;
         record = record->GetNext(), parm = parm->next) {
        SetItemLineComment(parm->lineComment, record->GetLineComment());
        SetItemDescription(parm->description, record->GetDescription());
        if (d.hasBody && !fn->defined)
            ReconcileParms(parm, parm->text, record->GetName());
        else if (fn->defined && !d.hasBody)
            ReconcileParms(parm, *record->GetName() ? record->GetName() : nullptr, parm->text);
    }
}

// Step 16: what the declarator says of the function, on new and existing
// functions alike.
void TCaptureSymbolTable::SetFunctionAttributes(TFunctionDeclarator& d, CsrFunction* fn)
{
    fn->name = RegisterName(d.name);
    if (d.keywordInline || (d.hasBody && d.isDeclaration))
        fn->isInline = 1;
    if (d.isDeclaration && d.keywordVirtual)
        fn->functionType = FN_VIRTUAL;
    if (d.keywordStatic)
        fn->functionType = FN_STATIC;
    if (d.keywordExplicit && d.name == "*")
        fn->isExplicit = 1;
    if (d.returnType.Len())
        fn->returnType = RegisterName(d.returnType);
    if (d.callType.Len())
        fn->callType = RegisterName(d.callType);
    if (d.isConst)
        fn->isConst = 1;
    if (d.global || d.keywordFriend)
        fn->global = 1;
    if (d.isDeclaration)
        fn->declared = 1;
    if (d.hasBody) {
        fn->defined = 1;
        if (fn->definingSourceFile == nullptr)
            fn->definingSourceFile = currentSource;
    }
    if (d.isDeclaration) {
        if (d.global)
            fn->access = d.keywordStatic ? ACCESS_PRIVATE : ACCESS_PUBLIC;
        else if (parser != nullptr)
            fn->access = parser->GetAccess();
    }
    if (IsExternC()) {
        if (d.global)
            fn->externC = 1;
        else
            WarnExternCOnClassMember();
    }
}

// Step 17: "= 0" and its spellings.
void TCaptureSymbolTable::ApplyPureSpecifier(TFunctionDeclarator& d, CsrFunction* fn)
{
    if (d.pure.IsNull() || d.pure.empty())
        return;
    String text(d.pure.begin(), static_cast<unsigned>(d.pure.size()));
    text.Trim(TrimBoth);
    if (!d.isDeclaration) {
        LogWarning(ESP_INITIALIZER_ON_DEFINITION, text);
        return;
    }
    String word(text);
    word.Upper();
    if (!IsPureWord(word)) {
        LogWarning(ESP_UNKNOWN_PURE_SPECIFIER, text);
        return;
    }
    if (fn->functionType != FN_VIRTUAL)
        LogWarning(ESP_PURE_NON_VIRTUAL, d.name);
    fn->functionType = FN_PUREVIRTUAL;
}

// Step 18: a declaration inside a ClassWizard region takes its MFC kind.
void TCaptureSymbolTable::SetFunctionMfcType(TFunctionDeclarator& d, CsrFunction* fn)
{
    if (!d.isDeclaration || !cwizRegion.IsOpen())
        return;
    const MFC_MEMBER_TYPE type = RegionMemberType();
    if (type != MFCMEMBER_BASIC)
        fn->mfcType = type;
}

// Step 19: a second body is refused.
void TCaptureSymbolTable::SetFunctionBody(TFunctionDeclarator& d, CsrFunction* fn)
{
    if (!d.hasBody)
        return;
    if (fn->body) {
        LogWarning(ESP_ALREADY_HAS_BODY, nullptr);
        LogDetail(d.body);
        return;
    }
    fn->body = RegisterCode(d.body, 1);
}

// Step 20: only constructors take an initializer list.
void TCaptureSymbolTable::AddInitializers(TFunctionDeclarator& d, CsrFunction* fn)
{
    if (d.initializers == nullptr)
        return;
    if (d.name != "*") {
        LogWarning(ESP_INITIALIZERS_ON_NON_CONSTRUCTOR, d.name);
        return;
    }
    for (TGA_DataRecord* record = d.initializers; record != nullptr; record = record->GetNext()) {
        auto* initializer = New<CsrInitializer>();
        FillItem(initializer, record);
        for (TGA_DataRecord* arg = record->GetSubList(); arg != nullptr; arg = arg->GetNext()) {
            auto* parm = New<CsrInitializerParm>();
            FillItem(parm, arg);
            initializer->parms.Append(parm);
        }
        fn->initializers.Append(initializer);
    }
}

void TCaptureSymbolTable::AddExceptions(TFunctionDeclarator& d, CsrFunction* fn)
{
    for (TGA_DataRecord* record = d.exceptions; record != nullptr; record = record->GetNext()) {
        auto* exception = New<CsrException>();
        FillItem(exception, record);
        fn->exceptions.Append(exception);
    }
}

// ------------------------------------------------------------------ finding

CsrFunction* TCaptureSymbolTable::FindFunctionByID(CsrClass* cls, ULONG32 id)
{
    if (id == 0)
        return nullptr;
    for (CsrFunction* fn : cls->functions)
        if (fn->itemId == id)
            return fn;
    return nullptr;
}

// How a class and item appear in a message: "X::f", "f" in a function
// group.
String TCaptureSymbolTable::ClassLabel(const CsrClass* cls, const char* name) const
{
    String className(cls->name != nullptr ? cls->name : "");
    if (cls->classType == CLASSTYPE_FNGROUP)
        return String(name);
    String item(name);
    if (item == "*")
        item = className;
    else if (item == "~")
        item = "~" + className;
    return className + "::" + item;
}

namespace {

// The model's splitter takes the last word of a declaration for its name,
// which makes "int" and "long" one type. Here a declaration of one word, or
// one whose last word is a type keyword, declares no name.
bool IsTypeKeyword(const String& word)
{
    static const char* const kKeywords[] = {"void", "char", "short", "int", "long", "float", "double", "signed",
        "unsigned", "bool", "wchar_t", "const", "volatile"};
    for (const char* keyword : kKeywords)
        if (word == keyword)
            return true;
    return false;
}

int CountWords(const char* text)
{
    int words = 0;
    for (const char* p = text; *p;) {
        if (SceAsciiIsIdentStart(*p)) {
            ++words;
            while (SceAsciiIsIdentStart(*p) || SceAsciiIsDigit(*p))
                ++p;
        } else {
            ++p;
        }
    }
    return words;
}

// A blank never names an identifier: the declaration is read without a name.
const char* const kNoName = " ";

int ReadParm(TParmDecl& decl, const char* text)
{
    const String name = GetNameFromDataDecl(text);
    const int unnamed = CountWords(text) < 2 || IsTypeKeyword(name);
    return decl.Parse(text, unnamed ? kNoName : nullptr);
}

// The type of a declaration read without a name, the name's place at its end.
String UnnamedType(const char* text)
{
    TParmDecl decl;
    decl.Parse(text, kNoName);
    return String(decl.GetType()) + " $";
}

// The type texts of two parameters compared. Under the relaxed comparison
// types of different lengths get a second look: the shorter one is read
// again without a name ("long" against "long n").
bool SameParmType(const TParmDecl& candidate, const TParmDecl& declared, bool strict)
{
    String a(candidate.GetType());
    String b(declared.GetType());
    if (a == b)
        return true;
    if (strict || a.Len() == b.Len())
        return false;
    if (a.Len() < b.Len())
        a = UnnamedType(candidate.GetInput());
    else
        b = UnnamedType(declared.GetInput());
    return a == b;
}

bool SameParmTypes(const CsrFunction* fn, const std::vector<TParmDecl>& declared, bool strict)
{
    size_t i = 0;
    for (const CsrParameter* parm : fn->parameters) {
        TParmDecl candidate;
        ReadParm(candidate, parm->text != nullptr ? parm->text : "");
        if (!SameParmType(candidate, declared[i++], strict))
            return false;
    }
    return true;
}

void RemoveMismatches(std::vector<CsrFunction*>& candidates, const std::vector<TParmDecl>& declared, bool strict)
{
    std::vector<CsrFunction*> kept;
    for (CsrFunction* fn : candidates)
        if (SameParmTypes(fn, declared, strict))
            kept.push_back(fn);
    candidates.swap(kept);
}

}  // namespace

int TCaptureSymbolTable::FilterByParmTypes(std::vector<CsrFunction*>& candidates, TGA_DataRecord* parms)
{
    std::vector<TParmDecl> declared;
    for (const TGA_DataRecord* record = parms; record != nullptr; record = record->GetNext()) {
        declared.emplace_back();
        if (!ReadParm(declared.back(), record->GetName()))
            return 0;
    }
    RemoveMismatches(candidates, declared, false);
    if (candidates.size() > 1)
        RemoveMismatches(candidates, declared, true);
    return 1;
}

CsrFunction* TCaptureSymbolTable::FindFunction(
    CsrClass* cls, const char* name, TGA_DataRecord* parms, int isConst, TBuildTagContext* ctx)
{
    const String tag = ctx != nullptr ? ctx->GetTagText() : String();
    const int count = CountOf(parms);
    std::vector<CsrFunction*> candidates;
    // The first characters are compared before the names: a class's
    // functions are walked at every declaration outside a class body.
    const char first = name != nullptr ? name[0] : '\0';
    for (CsrFunction* fn : cls->functions) {
        if ((fn->name != nullptr ? fn->name[0] : '\0') != first || !SameText(fn->name, name) ||
            fn->isConst != isConst || fn->parameters.Count() != count)
            continue;
        const int tagMatches =
            tag.Len() == 0 ? fn->buildTag == nullptr : SameText(fn->buildTag, tag) || SameText(cls->buildTag, tag);
        if (tagMatches)
            candidates.push_back(fn);
    }
    if (!candidates.empty() && parms != nullptr)
        FilterByParmTypes(candidates, parms);
    if (candidates.size() > 1) {
        String text = ClassLabel(cls, name) + FmtParmList(parms);
        if (isConst)
            text += " const";
        LogWarning(ESP_CANT_RESOLVE_OVERLOAD, text);
        return nullptr;
    }
    return candidates.empty() ? nullptr : candidates.front();
}

// ------------------------------------------------------------------ parameters

void TCaptureSymbolTable::ReconcileParms(CsrParameter* parameter, const char* donor, const char* base)
{
    const String donorText(donor != nullptr ? donor : "");
    const String baseText(base != nullptr ? base : "");
    const int defaultAt = donorText.Index('=');
    if (donorText == baseText)
        return;
    // Equal names leave nothing to carry over but a default value.
    if (GetNameFromDataDecl(donorText) == GetNameFromDataDecl(baseText) && defaultAt < 0)
        return;
    String result(baseText);
    if (baseText.Len() && std::strncmp(donorText, baseText, static_cast<size_t>(baseText.Len())) == 0) {
        String rest = donorText(baseText.Len(), static_cast<unsigned>(donorText.Len()));
        rest.Trim(TrimLeading);
        const int restDefault = rest.Index('=');
        if (restDefault != 0 && rest.Len() != 0) {
            if (restDefault > 0)
                rest = rest(0, static_cast<unsigned>(restDefault));
            rest.Trim(TrimBoth);
            if (rest.Len())
                result << " /* " << rest << " */";
        }
    }
    if (defaultAt >= 0) {
        String value = donorText(defaultAt + 1, static_cast<unsigned>(donorText.Len()));
        value.Trim(TrimBoth);
        result << "=" << value;
    }
    if (!SameText(parameter->text, result))
        parameter->text = RegisterName(result);
}
