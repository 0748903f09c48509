// The capture symbol table's classes: finding a class by the file's class id
// or by name, namespace, template parameters and build tag; class
// declarations, empty ones and forward references; scopes.
#include <cstring>

#include "capture/buildtagcontext.h"
#include "capture/captureparser.h"
#include "capture/symboltable.h"
#include "kernel/fileident.h"

// ------------------------------------------------------------------ finding

CsrClass* TCaptureSymbolTable::AddClass(const char* name, const char* nameSpace, CLASSTYPE type)
{
    auto* cls = New<CsrClass>();
    cls->name = RegisterName(name);
    cls->nameSpace = RegisterName(nameSpace);
    cls->classType = type;
    // The class id, build tag and template parameters are still unset here, so a caller making a
    // real class has to fill them in, as FindClass does. The index key is built from namespace and
    // name only, so both must be set before indexing. While the index is stale nothing is added,
    // since the next ClassesNamed rebuilds it from the whole list.
    classes.Append(cls);
    if (classesIndexed)
        IndexClass(cls);
    return cls;
}

// The map's keys are string views, so they must point at registered text: a view of the local
// string would dangle on return. Classes with the same qualified name share one vector in list
// order, which is what gives "first" and "last" their meaning in FindClassByName.
void TCaptureSymbolTable::IndexClass(CsrClass* cls)
{
    const String qualified = MakeQualifiedName(cls->nameSpace, cls->name != nullptr ? cls->name : "");
    const char* key = RegisterName(qualified);
    classesByName[key != nullptr ? std::string_view(key) : std::string_view()].push_back(cls);
}

// Rebuilds the index on demand after a rename has cleared classesIndexed. The result points into
// the index, so it must not be held across a call that adds a class or triggers a rebuild.
const std::vector<CsrClass*>* TCaptureSymbolTable::ClassesNamed(std::string_view qualified)
{
    if (!classesIndexed) {
        classesByName.clear();
        for (CsrClass* cls : classes)
            IndexClass(cls);
        classesIndexed = true;
    }
    const auto found = classesByName.find(qualified);
    return found != classesByName.end() ? &found->second : nullptr;
}

CsrClass* TCaptureSymbolTable::FindClassByID(ULONG32 id)
{
    // Zero stands for "no id". Without this test, the first class without an id would match.
    if (id == 0)
        return nullptr;
    // One-entry cache for runs of lookups from the same file. A miss leaves it alone, so a class
    // given its id later is still found by the scan.
    if (classByIdCache != nullptr && classByIdCache->classId == id)
        return classByIdCache;
    for (CsrClass* cls : classes)
        if (cls->classId == id)
            return classByIdCache = cls;
    return nullptr;
}

String TCaptureSymbolTable::MakeQualifiedName(const char* ns, const char* name)
{
    if (ns == nullptr || *ns == '\0')
        return String(name);
    String qualified(ns);
    qualified += "::";
    qualified += name;
    return qualified;
}

// Walks both lists in step and needs them to end together. For a class with parameters T, U, the
// list T fails because U is left over, and the list T, U, V fails when the class runs out at V.
// Two empty lists match, so a plain class answers only to a plain item.
int TCaptureSymbolTable::MatchTemplateParms(CsrClass* cls, TGA_DataRecord* list) const
{
    const CsrTemplateParm* parm = cls->templateParms.first;
    for (const TGA_DataRecord* record = list; record != nullptr; record = record->GetNext()) {
        if (parm == nullptr || !SameText(parm->text, record->GetName()))
            return 0;
        parm = parm->next;
    }
    return parm == nullptr;
}

void TCaptureSymbolTable::AddTemplateParmList(CsrClass* cls, TGA_DataRecord* list)
{
    // A null list means the parameters now pending in the parser. Parameters are appended to those
    // the class already has, so calling this twice would double them.
    if (list == nullptr)
        list = GetTemplateParmList();
    for (TGA_DataRecord* record = list; record != nullptr; record = record->GetNext()) {
        auto* parm = New<CsrTemplateParm>();
        FillItem(parm, record);
        cls->templateParms.Append(parm);
    }
}

// Among the classes of that qualified name and the current template
// parameters: one with exactly this tag (untagged for an empty tag); unless
// `exactOnly`, else the last untagged one, else the first with another tag.
CsrClass* TCaptureSymbolTable::FindClassByName(const char* name, const char* nameSpace, const char* tag, int exactOnly)
{
    const String qualified = MakeQualifiedName(nameSpace, name != nullptr ? name : "");
    const std::vector<CsrClass*>* named = ClassesNamed(String::NullConvert(qualified));
    if (named == nullptr)
        return nullptr;
    TGA_DataRecord* templateParms = GetTemplateParmList();
    CsrClass* lastUntagged = nullptr;
    CsrClass* firstOtherTag = nullptr;
    for (CsrClass* cls : *named) {
        if (!MatchTemplateParms(cls, templateParms))
            continue;
        // An exact tag ends the search at once; the two fallbacks are only remembered. With Foo
        // untagged and Foo tagged A, asking for tag B yields the untagged Foo, or null if
        // exactOnly is set.
        if (SameText(cls->buildTag, tag))
            return cls;
        if (cls->buildTag == nullptr)
            lastUntagged = cls;
        else if (firstOtherTag == nullptr)
            firstOtherTag = cls;
    }
    if (exactOnly)
        return nullptr;
    return lastUntagged != nullptr ? lastUntagged : firstOtherTag;
}

void TCaptureSymbolTable::TakeContextTag(CsrClass* cls, TBuildTagContext* ctx, const char* tag)
{
    cls->buildTag = RegisterName(tag);
    // The id lets EndClassDecl find this context again and release it. Marking it consumed keeps
    // FindClass from applying the same condition to what follows inside the class.
    cls->tagContextId = ctx->GetId();
    ctx->SetConsumed(1);
}

// A function group made for a generated file's class becomes that class when
// its declaration turns up.
void TCaptureSymbolTable::AdoptPlaceholder(
    CsrClass* cls, const char* name, CLASSTYPE type, const char* nameSpace, TBuildTagContext* ctx, const char* tag)
{
    cls->classType = type;
    if (!SameText(cls->name, name)) {
        cls->name = RegisterName(name);
        // The class still sits in the index under its old qualified name, so the whole index is
        // marked stale and rebuilt at the next lookup by name.
        classesIndexed = false;
    }
    // A declaration outside any namespace leaves the group's existing namespace in place.
    if (*nameSpace != '\0' && !SameText(cls->nameSpace, nameSpace)) {
        cls->nameSpace = RegisterName(nameSpace);
        classesIndexed = false;
    }
    if (ctx != nullptr && *tag != '\0' && !SameText(cls->buildTag, tag))
        TakeContextTag(cls, ctx, tag);
    // A group created under a template parameter list already carries it, so the list is only
    // filled when empty.
    if (cls->templateParms.IsEmpty())
        AddTemplateParmList(cls, nullptr);
}

// Finds the class for a declaration or item and creates it if needed. A file with a class id is
// matched by that id alone; otherwise name, namespace, template parameters and tag decide. Null
// comes back only for CLASSTYPE_ANY, which looks up without creating.
CsrClass* TCaptureSymbolTable::FindClass(const char* name, CLASSTYPE type, TBuildTagContext* ctx, int commitWaiting)
{
    // The current context only helps the search. A tag is stored in a class only when the caller
    // passes ctx itself.
    TBuildTagContext* context = ctx != nullptr ? ctx : GetCurrentBuildTagContext();
    const String tag = context != nullptr && !context->IsConsumed() ? context->GetTagText() : String();
    const String nameSpace = parser != nullptr ? parser->GetNamespacePath() : String();
    const ULONG32 fileClassId = fileIdent ? fileIdent->GetClassId() : 0;

    CsrClass* found = nullptr;
    if (fileClassId != 0) {
        found = FindClassByID(fileClassId);
        if (found != nullptr) {
            // Only a real class type may convert a function group. Lookups for a group or for any
            // type return it unchanged.
            if (type != CLASSTYPE_FNGROUP && type != CLASSTYPE_ANY && found->classType == CLASSTYPE_FNGROUP)
                AdoptPlaceholder(found, name, type, nameSpace, ctx, tag);
            return found;
        }
    } else {
        // A declaration with its own condition needs an exact tag, so Foo under A and Foo under B
        // become two classes. A lookup without ctx accepts the nearest fallback.
        found = FindClassByName(name, nameSpace, tag, ctx != nullptr);
    }

    if (found == nullptr) {
        if (type == CLASSTYPE_ANY)
            return nullptr;
        found = AddClass(name, nameSpace, type);
        found->classId = fileClassId;
        if (ctx != nullptr && tag.Len())
            TakeContextTag(found, ctx, tag);
        AddTemplateParmList(found, nullptr);
        // Sent last, so the receiver sees the class with its id, tag and template parameters in
        // place.
        if (notifyMsg != 0)
            SendNotification(notifyMsg, 1, reinterpret_cast<LPARAM>(found));
    }
    if (commitWaiting)
        CommitGlobalWaitingRoomMembers(found);
    return found;
}

CsrClass* TCaptureSymbolTable::FindClassForMemberItem(const char* className)
{
    // The file's own class wins over any name, and recentClass is left as it was.
    if (fileIdent)
        if (CsrClass* own = FindClassByID(fileIdent->GetClassId()))
            return own;
    recentClass = currentClass != nullptr ? currentClass : FindClass(className, CLASSTYPE_CLASS, nullptr, 1);
    return recentClass;
}

// Tries homes in order: the file's own class, the recent class if its template parameters match,
// the waiting room for static items without template parameters, and finally a catch-all group.
// That group is fetched with commitWaiting 0, so waiting items stay where they are.
CsrClass* TCaptureSymbolTable::FindClassForGlobalItems(int staticItem)
{
    if (fileIdent)
        if (CsrClass* own = FindClassByID(fileIdent->GetClassId()))
            return own;
    TGA_DataRecord* templateParms = GetTemplateParmList();
    if (recentClass != nullptr && MatchTemplateParms(recentClass, templateParms))
        return recentClass;
    if (staticItem && templateParms == nullptr)
        return GetGlobalWaitingRoom();
    return FindClass(
        templateParms != nullptr ? "Global Template Items" : "Global Items", CLASSTYPE_FNGROUP, nullptr, 0);
}

int TCaptureSymbolTable::SetAssociatedClass(const char* name, CLASSTYPE type, TBuildTagContext* ctx, int commitWaiting)
{
    // An empty name ends the association, so later global items no longer fall to the previous
    // class.
    if (name == nullptr || *name == '\0') {
        recentClass = nullptr;
        return 0;
    }
    recentClass = FindClass(name, type, ctx, commitWaiting);
    if (recentClass == nullptr) {
        LogInfo(ESP_NO_ASSOCIATED_CLASS, name);
        return 0;
    }
    // The first header seen stays with a group. Declared classes get theirs in BeginClassDecl.
    if (type == CLASSTYPE_FNGROUP && recentClass->headerFile == nullptr)
        recentClass->headerFile = currentHeader;
    return 1;
}

// ------------------------------------------------------------------ item names

String TCaptureSymbolTable::DetermineClassNameForItem(String& itemName)
{
    String className;
    TGA_ClassSpecifier* spec = parser != nullptr ? parser->GetClassSpecifier() : nullptr;
    if (spec != nullptr) {
        className = spec->FullName();
    } else if (std::strncmp(itemName, "enum ", 5) == 0) {
        return String();
    } else {
        const int separator = itemName.Index("::");
        if (separator >= 0) {
            className = itemName(0, static_cast<unsigned>(separator));
            itemName = itemName(separator + 2, static_cast<unsigned>(itemName.Len()));
            const int angle = className.Index('<');
            // Under a template parameter list the arguments are cut off, so "Foo<T>::Bar" gives
            // "Foo", the name the class is registered under.
            if (GetTemplateParmList() != nullptr && angle >= 0)
                className = className(0, static_cast<unsigned>(angle));
        }
    }
    // "Class::" repeated before the name is dropped (compared in place).
    const size_t classLength = static_cast<size_t>(className.Len());
    const auto qualified = [&](const char* name) {
        // A match of classLength characters proves the name is at least that long, so reading the
        // next character stays in bounds; the second colon is read only if the first is there.
        return std::strncmp(name, className, classLength) == 0 && name[classLength] == ':' &&
               name[classLength + 1] == ':';
    };
    while (qualified(itemName))
        itemName = itemName(static_cast<int>(classLength) + 2, static_cast<unsigned>(itemName.Len()));
    return className;
}

// Moves a leading known namespace from the name to the parser's scope. With namespaces "A" and
// "A::B" known, "A::B::C" pushes "A::B" and leaves "C". A return of 1 tells the caller that a
// scope was pushed.
int TCaptureSymbolTable::NormalizeNamespace(String& name)
{
    const char* longest = nullptr;
    int longestLength = 0;
    // A name without "::" begins with no namespace.
    const char* text = String::NullConvert(name);
    if (std::strstr(text, "::") == nullptr)
        return 0;
    for (const CsrClass* cls : classes) {
        // Comparing first characters rejects most classes before any length is measured, and drops
        // empty namespaces too.
        if (cls->nameSpace == nullptr || cls->nameSpace[0] != text[0] || cls->nameSpace[0] == '\0')
            continue;
        // The name begins with the namespace and "::" (compared in place:
        // this runs for every class at every declaration).
        const size_t length = std::strlen(cls->nameSpace);
        if (static_cast<int>(length) > longestLength && std::strncmp(name, cls->nameSpace, length) == 0 &&
            std::strncmp(static_cast<const char*>(name) + length, "::", 2) == 0) {
            longest = cls->nameSpace;
            longestLength = static_cast<int>(length);
        }
    }
    if (longest == nullptr || parser == nullptr)
        return 0;
    parser->PushNamespaceScope(longest);
    name = name(longestLength + 2, static_cast<unsigned>(name.Len()));
    return 1;
}

// ------------------------------------------------------------------ declarations

void TCaptureSymbolTable::AddBaseClasses(CsrClass* cls, TGA_DataRecord* bases)
{
    for (TGA_DataRecord* record = bases; record != nullptr; record = record->GetNext()) {
        auto* base = New<CsrBaseClass>();
        FillItem(base, record);
        base->isVirtual = record->IsVirtualBase();
        base->access = record->BaseAccess();
        cls->baseClasses.Append(base);
    }
}

// The context whose expression a declared class takes: the declarator's, or
// else the innermost one that nothing consumed. A class inside a conditional
// is declared only when the condition holds, whatever else the conditional
// holds, so it carries the condition itself.
TBuildTagContext* TCaptureSymbolTable::ClassDeclContext() const
{
    if (TBuildTagContext* declarator = GetDeclaratorBuildTagContext())
        return declarator;
    TBuildTagContext* current = GetCurrentBuildTagContext();
    // With null, FindClass searches loosely and gives a new class no tag.
    return current != nullptr && !current->IsConsumed() ? current : nullptr;
}

// Gives the file's function group the tag of the nearest enclosing class conditional, unless that
// is already consumed. Nothing is done inside a class declaration.
void TCaptureSymbolTable::ClaimGroupConditional()
{
    if (currentClass != nullptr || !fileIdent)
        return;
    CsrClass* group = FindClassByID(fileIdent->GetClassId());
    if (group == nullptr || group->classType != CLASSTYPE_FNGROUP)
        return;
    TBuildTagContext* ctx = GetCurrentBuildTagContext();
    while (ctx != nullptr && !ctx->IsClassConditional())
        ctx = ctx->GetParent();
    if (ctx == nullptr || ctx->IsConsumed())
        return;
    const String tag = ctx->GetTagText();
    // The group's other file already gave it another tag: the items keep
    // this one.
    if (group->buildTag != nullptr && !SameText(group->buildTag, tag))
        return;
    // Unlike TakeContextTag, this stores no context id, so EndClassDecl has nothing to release for
    // this claim.
    group->buildTag = RegisterName(tag);
    ctx->SetConsumed(1);
}

void TCaptureSymbolTable::BeginClassDecl(TGA_ClassSpecifier* spec)
{
    ReportCodeToGuard();
    const CLASSTYPE key = spec->GetClassType();
    CsrClass* cls = FindClass(spec->FullName(), key, ClassDeclContext(), 1);
    currentClass = recentClass = cls;
    const ACCESS access = key == CLASSTYPE_CLASS ? ACCESS_PRIVATE : ACCESS_PUBLIC;
    // Pushed before the duplicate check below, because EndClassDecl pops a state for a refused
    // declaration as well. currentClass is set by then for the same reason.
    PushState(key == CLASSTYPE_CLASS ? STATE_CLASS_PRIVATE : STATE_CLASS_PUBLIC);
    if (parser != nullptr)
        parser->SetAccess(access);
    if (cls->declared) {
        LogError(ESP_CLASS_ALREADY_DECLARED, spec->FullName());
        return;
    }
    cls->declared = 1;
    cls->place = CurrentPlace();
    SetItemDescription(cls->description, spec->GetDescription());
    cls->headerFile = currentHeader;
    cls->sourceFile = currentSource;
    // The source file keeps its own list of link records, in declaration order, beside the table's
    // class list.
    if (currentSource != nullptr) {
        auto* link = New<CsrSourceClass>();
        link->cls = cls;
        currentSource->classes.Append(link);
    }
    if (firstClass == nullptr)
        firstClass = cls;
    if (spec->GetModifiers() != nullptr && *spec->GetModifiers() != '\0')
        cls->modifier = RegisterName(spec->GetModifiers());
    AddBaseClasses(cls, spec->GetBaseList());
}

void TCaptureSymbolTable::EndClassDecl()
{
    // With no class open there is no state to pop, so the call does nothing.
    CsrClass* cls = currentClass;
    if (cls == nullptr)
        return;
    if (cls->classType != CLASSTYPE_FNGROUP) {
        PrepareToChangeState(STATE_NONE);
        // A refused second declaration must not wipe the first one's code.
        const TRegisteredText publicCode = RegisterCustomCode(STATE_CLASS_PUBLIC, 1);
        const TRegisteredText protectedCode = RegisterCustomCode(STATE_CLASS_PROTECTED, 1);
        const TRegisteredText privateCode = RegisterCustomCode(STATE_CLASS_PRIVATE, 1);
        if (publicCode)
            cls->publicCustomCode = publicCode;
        if (protectedCode)
            cls->protectedCustomCode = protectedCode;
        if (privateCode)
            cls->privateCustomCode = privateCode;
        // The pop must come before the test below, which asks about the state surrounding the
        // class.
        PopState();
        if (GetState() == STATE_HEADER_HEAD || GetState() == STATE_HEADER_BODY) {
            SetState(STATE_HEADER_AFTER_CLASS);
            itemAfterClass = 0;
        }
    }
    // Releasing the context lets the next class in the same conditional take the condition too:
    // with Foo and Bar under one condition, Foo's end frees it for Bar. The warning is given when
    // the class ends in a different context from the one that tagged it.
    if (cls->tagContextId != 0) {
        TBuildTagContext* context = parser != nullptr ? parser->Contexts().Find(cls->tagContextId) : nullptr;
        if (context == nullptr || context != GetCurrentBuildTagContext())
            LogWarning(ESP_TAG_CROSSES_CLASS, cls->name);
        if (context != nullptr)
            context->SetConsumed(0);
        cls->tagContextId = 0;
    }
    if (notifyMsg != 0)
        SendNotification(notifyMsg, 0, 0);
    // recentClass stays set, so global items after the class can still be attached to it.
    currentClass = nullptr;
}

void TCaptureSymbolTable::AddEmptyClassDecl(TGA_ClassSpecifier* spec)
{
    ReportCodeToGuard();
    // In a generated file an empty class becomes a real entry through the usual begin and end
    // pair. Elsewhere it is kept only as custom code text, with no class object made.
    if (IsZorvaneGenerated()) {
        BeginClassDecl(spec);
        EndClassDecl();
        return;
    }
    String text;
    if (TGA_DataRecord* templateParms = GetTemplateParmList())
        text << "template< " << templateParms->JoinNames(", ") << " > ";
    text << spec->DeclarationText() << " { /* empty */ };";
    AppendCustomCode(text);
    LogInfo(ESP_EMPTY_CLASS_MOVED, text);
}

void TCaptureSymbolTable::AddForwardRef(TGA_ClassSpecifier* spec)
{
    ReportCodeToGuard();
    // No class is looked up or created, so a forward reference cannot leave an undeclared class in
    // the table.
    AppendCustomCode(spec->DeclarationText() + ";");
}

void TCaptureSymbolTable::AddClassDefMacro(CLASSTYPE type, const char* name)
{
    // The macro for the class that the file itself belongs to is not kept as custom code.
    if (fileIdent && SameText(fileIdent->GetClassNameA(), name))
        return;
    static const char* const kMacros[] = {"_CLASSDEF", "_STRUCTDEF", "_UNIONDEF"};
    // The type is used directly as the index into the table, so the entries must stay in the order
    // of the enumerators.
    if (type < CLASSTYPE_CLASS || type > CLASSTYPE_UNION)
        return;
    String text(kMacros[type]);
    text << "(" << name << ")";
    AppendCustomCode(text);
}

void TCaptureSymbolTable::AddNamespaceAlias(const char* alias, const char* target)
{
    // With alias "fs" and target "a::b" the text becomes "namespace fs = a::b;".
    String text("namespace % = $;");
    text.Replace("%", alias);
    text.Replace("$", target);
    AppendCustomCode(text);
}

// ------------------------------------------------------------------ extern "C"

int TCaptureSymbolTable::IsExternC()
{
    TCaptureScope* scope = parser != nullptr ? parser->InnermostScope() : nullptr;
    if (scope == nullptr || scope->kind != TCaptureScope::ExternC || scope->name != "C")
        return 0;
    // The query also counts a use of the scope, so asking twice about one item counts it twice.
    // Only the innermost scope is examined, and its linkage must be exactly "C".
    ++scope->useCount;
    return 1;
}

void TCaptureSymbolTable::WarnExternCOnClassMember()
{
    TCaptureScope* scope = parser != nullptr ? parser->InnermostScope() : nullptr;
    // A braced scope is left in place, since it can cover further items. An unbraced one is popped
    // after the warning, so it does not reach the next item.
    if (scope == nullptr || scope->braced)
        return;
    LogWarning(ESP_LINKAGE_ON_MEMBER, nullptr);
    parser->PopScope();
}
