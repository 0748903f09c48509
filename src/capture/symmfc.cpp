// The capture symbol table's MFC part: ClassWizard region comments, the
// DECLARE_ and IMPLEMENT_ macros, message maps bound to their handler
// functions, other maps kept as class-map blocks, and interface parts.
//
// Macro names are known by their number in the C++ token table, so a
// project's dictionary may give another framework's macros the same roles
// (a wxWidgets event table is then a map that is not a message map).
#include <cstring>
#include <string>

#include "capture/captureparser.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/mapentry.h"
#include "kernel/msgdb.h"
#include "kernel/status.h"

namespace {

// Numbers of the C++ token table.
enum MFC_TOKEN : int {
    // CppTokenOf looks a macro's name up in the token table, and the switches below compare its
    // result with these values, so they must stay equal to the table's numbers.
    TokDeclareDynamic = 8,
    TokDeclareDynCreate = 9,
    TokDeclareSerial = 10,
    TokImplementDynamic = 11,
    TokImplementDynCreate = 12,
    TokImplementSerial = 13,
    TokDeclareMessageMap = 14,
    TokBeginMessageMap = 15,
    TokBeginObjectMap = 22
};

// GetDummyHandlerFn looks for this exact name before it makes a function, so a changed name would
// give classes that already hold the old one a second dummy.
const char* const kDummyHandlerName = "_OtherMessages";
const char* const kDummyHandlerDescription = "Dummy function used to create message map entries for functions\n"
                                             "that are not declared in this class.\n"
                                             "\n"
                                             "This private, static, inline function is never actually used directly.";
const char* const kCWizInMessageMap = "(unexpected ClassWizard delimiters in message map)";
// The name that marks a map entry as a ClassWizard region rather than a macro; IsCWizEntry tests
// for it.
const char* const kCWizEntryName = "t_CWIZ_CUSTOM_CODE";

// The first position (from 1) of the prototype's arguments named `a` or `b`;
// 0 when none is.
int ArgumentPosition(const TMapEntryArgv& prototype, const char* a, const char* b = nullptr)
{
    // Index 0 holds the macro's own name, so the search starts at 1 and 0 is free to mean "not
    // found". A prototype with the arguments id and memberFxn gives 1 for "id" and 2 for
    // "memberFxn".
    for (int i = 1; i < prototype.Argc(); ++i) {
        if (std::strcmp(prototype[i], a) == 0 || (b != nullptr && std::strcmp(prototype[i], b) == 0))
            return i;
    }
    return 0;
}

// The entry's argument record at `position` (from 1); null when it has none.
TGA_DataRecord* EntryArgument(TGA_DataRecord* entry, int position)
{
    // Position 1 is the head of the sublist, so the loop takes position - 1 steps. Position 0
    // would also return the head, which is why callers test for a position above 0 first.
    TGA_DataRecord* argument = entry->GetSubList();
    for (int i = 1; argument != nullptr && i < position; ++i)
        argument = argument->GetNext();
    return argument;
}

// The range without the rest of the line it begins on and the white space
// it ends with, when those are blank: the body of an interface part lies
// between its macros' lines, and kept whole it would gain a blank line
// before and after itself at every capture of the generated file.
TTextRange WithoutBlankEdges(const TTextRange& range)
{
    if (range.IsNull())
        return range;
    const char* begin = range.begin();
    const char* end = range.end();
    // The scan covers the leading white space only, and begin moves just past a newline, so the
    // indentation of the first line with text is kept: "  \n\n\tint a;\n" becomes "\tint a;". Text
    // on the opening line leaves begin where it was.
    for (const char* p = begin; p < end && SceAsciiIsSpace(static_cast<unsigned char>(*p)); ++p) {
        if (*p == '\n')
            begin = p + 1;
    }
    // The bound on begin matters for a range that is all white space: it ends up empty instead of
    // running back past its start.
    while (end > begin && SceAsciiIsSpace(static_cast<unsigned char>(end[-1])))
        --end;
    return TTextRange(begin, end);
}

// The comparison is exact and the first match in list order wins, so among overloads the one
// listed first is returned. Functions without a name are skipped.
CsrFunction* FunctionNamed(const CsrClass* cls, const char* name)
{
    for (CsrFunction* fn : cls->functions) {
        if (fn->name != nullptr && std::strcmp(fn->name, name) == 0)
            return fn;
    }
    return nullptr;
}

int IsCWizEntry(const TGA_DataRecord* entry)
{
    return std::strcmp(entry->GetName(), kCWizEntryName) == 0;
}

// Same length, same first three characters, the rest equal ignoring case.
int SameHandlerName(const char* name, const std::string& wanted)
{
    // The length test comes first, so the two comparisons after it work on names of equal length.
    // "OnLBUTTONDOWN" matches OnLButtonDown: 13 characters each, "OnL" exactly, the rest without
    // regard to case.
    if (name == nullptr || std::strlen(name) != wanted.size() || std::strncmp(name, wanted.c_str(), 3) != 0)
        return 0;
    return wanted.size() <= 3 || SceAsciiCompareNoCase(name + 3, wanted.c_str() + 3) == 0;
}

}  // namespace

// ------------------------------------------------------------------ macro texts

String TCaptureSymbolTable::FormatMacro(const char* name, TGA_DataRecord* args, int always)
{
    String arguments = args != nullptr ? args->JoinNames(", ") : String();
    String text(name);
    // Stays 1 when there are no arguments or when every one has an empty name; the loop stops at
    // the first that has text. An empty list then gives "NAME()" if `always` is set and plain
    // "NAME" if not, while a and b give "NAME(a, b)".
    int empty = 1;
    for (const TGA_DataRecord* arg = args; arg != nullptr && empty; arg = arg->GetNext())
        empty = *arg->GetName() == '\0';
    if (empty && !always)
        return text;
    text << "(" << (empty ? String() : arguments) << ")";
    return text;
}

int TCaptureSymbolTable::CppTokenOf(const char* name)
{
    // A null name gives 0, which equals none of the Tok values, so it takes the default branches.
    return name != nullptr ? GetCppStringTable()->Lookup(name) : 0;
}

// ------------------------------------------------------------------ ClassWizard regions

void TCaptureSymbolTable::ClassWizardComment(const char* text)
{
    // A comment that does not parse as a region delimiter ends here, before any region state is
    // acted on.
    if (!cwizRegion.Parse(text))
        return;
    if (cwizRegion.HasArgumentList()) {
        const String& name = cwizRegion.GetClassArgument();
        CsrClass* cls = nullptr;
        // Inside a class body the region can belong to that class alone, so a different name
        // counts as no class and no wider lookup is made.
        if (currentClass != nullptr)
            cls = std::strcmp(currentClass->name != nullptr ? currentClass->name : "", name) == 0 ? currentClass
                                                                                                  : nullptr;
        else
            cls = FindClass(name, CLASSTYPE_ANY, nullptr, 1);
        if (cls == nullptr) {
            // A missing class is logged and nothing more: the region still has to be opened or
            // closed below, or the scanner's mode would no longer fit the text.
            LogInfo(ESP_NO_ASSOCIATED_CLASS, name);
            LogDetail(cwizRegion.GetText());
        } else {
            cls->usesClassWizard = 1;
        }
    }
    // Worked out before the Reset calls below, because both the code and IsMemberRegion are read
    // from the region.
    const int customCode = IsCWizCustomCodeType(cwizRegion.GetCode()) && !IsMemberRegion();
    if (cwizRegion.IsClosing()) {
        cwizRegion.Reset();
        // Any closing comment ends a custom-code region: one opened with an
        // unknown word ("//{{AFX_MSG (A)") closes with a known one, and would
        // otherwise swallow the rest of the file. Outside the mode the
        // scanner ignores the call.
        if (parser != nullptr)
            parser->EndCWizCustomCode();
    } else if (cwizRegion.IsClosedOnLine()) {
        // A region that opens and closes on one line covers nothing after it, so it is reset at
        // once and custom-code mode is not entered.
        cwizRegion.Reset();
    } else if (customCode && parser != nullptr) {
        parser->BeginCWizCustomCode();
    }
}

// The dispatch and event regions of a class body hold member declarations:
// read as text they would come back as custom code beside the members the
// generator declares in them, and the next generation would declare those
// members twice. Read one by one, they become members of the region's kind.
int TCaptureSymbolTable::IsMemberRegion() const
{
    // Outside a class body this gives 0 even for these two codes, so there ClassWizardComment is
    // free to treat the region as custom code.
    const int code = cwizRegion.GetCode();
    return currentClass != nullptr && cwizRegion.IsOpen() &&
           (code == TClassWizardRegion::AfxDispatch || code == TClassWizardRegion::AfxEvent);
}

// Outside a class body, a region whose first line names a known class becomes a map block of that
// class. In all other cases (inside a class, no argument list, class not found) the text goes to
// the custom code of the current state.
void TCaptureSymbolTable::AddCWizCustomCode(const TTextRange& range)
{
    ReportCodeToGuard();
    if (currentClass == nullptr && !range.IsNull()) {
        const char* lineEnd = static_cast<const char*>(std::memchr(range.begin(), '\n', range.size()));
        // A separate region object parses the first line, so that cwizRegion, which follows the
        // scanner's position, is not disturbed.
        TClassWizardRegion head;
        if (head.Parse(
                String(range.begin(), static_cast<unsigned>((lineEnd ? lineEnd : range.end()) - range.begin()))) &&
            head.HasArgumentList()) {
            if (CsrClass* cls = FindClass(head.GetClassArgument(), CLASSTYPE_ANY, nullptr, 1)) {
                AddMapBlock(cls, head.GetText(), String(range));
                return;
            }
        }
    }
    AppendCustomCode(range);
}

// Shared by the ClassWizard regions and the maps that are not message maps. The first line is
// stored apart from the whole block, and inHeader records whether a header was being captured at
// the time.
void TCaptureSymbolTable::AddMapBlock(CsrClass* cls, const char* firstLine, const char* block)
{
    auto* record = New<CsrMapBlock>();
    record->text = RegisterName(firstLine);
    record->block = RegisterDescribedCode(block);
    record->inHeader = currentHeader != nullptr;
    cls->mapBlocks.Append(record);
}

MFC_MEMBER_TYPE TCaptureSymbolTable::RegionMemberType()
{
    // No open region is the ordinary case and gives the basic kind without a warning. The warning
    // below is for a member inside a region that has no list, has two arguments or has a code not
    // listed here.
    if (!cwizRegion.IsOpen())
        return MFCMEMBER_BASIC;
    if (cwizRegion.HasArgumentList() && !cwizRegion.HasTwoArguments()) {
        switch (cwizRegion.GetCode()) {
        case TClassWizardRegion::AfxDispatch:
            return MFCMEMBER_DISPATCH;
        case TClassWizardRegion::AfxEvent:
            return MFCMEMBER_EVENT;
        case TClassWizardRegion::AfxMsg:
            return MFCMEMBER_MSGMAP;
        case TClassWizardRegion::AfxVirtual:
            return MFCMEMBER_VIRTUAL;
        default:
            break;
        }
    }
    LogWarning(ESP_UNEXPECTED_IN_WIZARD, cwizRegion.GetText());
    return MFCMEMBER_BASIC;
}

MFC_DATA_TYPE TCaptureSymbolTable::RegionDataType()
{
    if (!cwizRegion.IsOpen())
        return MFCDATA_BASIC;
    const int code = cwizRegion.GetCode();
    // The number of arguments is part of the test: AfxData and AfxDispatch count with one,
    // AfxField only with two. Any other mix is warned about and the data stays basic.
    if (cwizRegion.HasArgumentList()) {
        const int two = cwizRegion.HasTwoArguments();
        if (code == TClassWizardRegion::AfxData && !two)
            return MFCDATA_DDX;
        if (code == TClassWizardRegion::AfxDispatch && !two)
            return MFCDATA_DISPATCH;
        if (code == TClassWizardRegion::AfxField && two)
            return MFCDATA_FIELD;
    }
    LogWarning(ESP_UNEXPECTED_IN_WIZARD, cwizRegion.GetText());
    return MFCDATA_BASIC;
}

// ------------------------------------------------------------------ macros

void TCaptureSymbolTable::CreateMacroCustomCode(String macro, int endsStatement)
{
    // The macro is passed by value, so the semicolon is added to this function's own copy.
    if (endsStatement)
        macro << ";";
    CreateCustomCodeProxy(macro);
}

void TCaptureSymbolTable::AddMfcDeclareMacro(const char* name, TGA_FnParmList* args, int endsStatement)
{
    ReportCodeToGuard();
    TGA_DataRecord* first = args != nullptr ? args->GetFirst() : nullptr;
    if (currentClass == nullptr) {
        LogWarning(ESP_MACRO_OUT_OF_CONTEXT, FormatMacro(name, first, 1));
        return;
    }
    // A macro known here becomes a property of the class and its text is not kept. The three kinds
    // share one field, so the last one read decides. Other macros are kept as custom code.
    switch (CppTokenOf(name)) {
    case TokDeclareDynamic:
        currentClass->mfcKind = MFC_DYNAMIC;
        break;
    case TokDeclareDynCreate:
        currentClass->mfcKind = MFC_DYNCREATE;
        break;
    case TokDeclareSerial:
        currentClass->mfcKind = MFC_SERIAL;
        break;
    case TokDeclareMessageMap:
        currentClass->hasMessageMap = 1;
        break;
    default:
        CreateMacroCustomCode(FormatMacro(name, first, 1), endsStatement);
        break;
    }
}

void TCaptureSymbolTable::AddMfcImplementMacro(const char* name, TGA_FnParmList* args, int endsStatement)
{
    ReportCodeToGuard();
    TGA_DataRecord* first = args != nullptr ? args->GetFirst() : nullptr;
    // Built before the context test because the warnings and the custom-code branch all use the
    // same text.
    const String macro = FormatMacro(name, first, 1);
    if (currentClass != nullptr) {
        LogWarning(ESP_MACRO_OUT_OF_CONTEXT, macro);
        return;
    }
    const int count = CountOf(first);
    // Done before the switch, so the class named first is associated whatever the macro turns out
    // to be, including one kept as custom code.
    if (count > 0)
        SetAssociatedClass(first->GetName(), CLASSTYPE_ANY, nullptr, 0);
    switch (CppTokenOf(name)) {
    // Nothing is stored for these two: the class's kind comes from its DECLARE_ macro in
    // AddMfcDeclareMacro.
    case TokImplementDynamic:
    case TokImplementDynCreate:
        break;
    case TokImplementSerial:
        // The count of 3 guarantees the two GetNext steps below. IMPLEMENT_SERIAL(CDoc, CObject,
        // 1) stores "1" as the schema; in a generated file the schema is left as it is.
        if (!IsZorvaneGenerated() && count == 3) {
            if (CsrClass* cls = FindClass(first->GetName(), CLASSTYPE_ANY, nullptr, 1))
                cls->schema = RegisterName(first->GetNext()->GetNext()->GetName());
            else
                LogWarning(ESP_NO_CLASS_FOR_MAPPING, macro);
        }
        break;
    default:
        CreateMacroCustomCode(macro, endsStatement);
        break;
    }
}

// ------------------------------------------------------------------ maps

void TCaptureSymbolTable::AddMfcMap(const char* beginName, TGA_DataRecord* beginArgs, TGA_DataRecord* entries,
    const char* endName, TGA_DataRecord* endArgs)
{
    ReportCodeToGuard();
    const int token = CppTokenOf(beginName);
    const String begin = FormatMacro(beginName, beginArgs, 1);
    // A message map is taken apart and its entries are hung on handler functions. Any other map is
    // written back as text from here on.
    if (token == TokBeginMessageMap) {
        if (beginArgs == nullptr) {
            LogWarning(ESP_UNEXPECTED_MACRO_FORMAT, begin);
            return;
        }
        CsrClass* cls = FindClass(beginArgs->GetName(), CLASSTYPE_ANY, nullptr, 1);
        if (cls == nullptr) {
            LogWarning(ESP_NO_CLASS_FOR_MAPPING, begin);
            return;
        }
        recentClass = cls;
        AddMessageMapEntries(cls, entries);
        return;
    }
    String block(begin);
    block << "\n";
    // The block is rebuilt from the parsed records, one tab before each macro entry, so the
    // source's own spacing is not kept. A ClassWizard region is copied from its source range with
    // no tab added.
    for (TGA_DataRecord* entry = entries; entry != nullptr; entry = entry->GetNext()) {
        if (IsCWizEntry(entry))
            block << String(entry->GetRange()) << "\n";
        else
            block << "\t" << FormatMacro(entry->GetName(), entry->GetSubList(), 1) << "\n";
    }
    block << FormatMacro(endName, endArgs, 1);
    // A map goes to a class only when it stands outside a class body and its first argument is not
    // empty. Object maps and the rest become custom code.
    if (token != TokBeginObjectMap && currentClass == nullptr && beginArgs != nullptr && *beginArgs->GetName()) {
        CsrClass* cls = FindClass(beginArgs->GetName(), CLASSTYPE_ANY, nullptr, 1);
        if (cls == nullptr) {
            LogWarning(ESP_NO_CLASS_FOR_MAPPING, beginArgs->GetName());
            LogDetail(block);
            return;
        }
        recentClass = cls;
        AddMapBlock(cls, begin, block);
        return;
    }
    CreateCustomCodeProxy(block);
}

void TCaptureSymbolTable::AddMessageMapEntries(CsrClass* cls, TGA_DataRecord* entries)
{
    // Fetched at the first entry that has no handler, so a class whose entries all find one gains
    // no dummy function.
    CsrFunction* dummy = nullptr;
    for (TGA_DataRecord* entry = entries; entry != nullptr; entry = entry->GetNext()) {
        if (IsCWizEntry(entry)) {
            LogWarning(ESP_MACRO_OUT_OF_CONTEXT, kCWizInMessageMap);
            LogDetail(entry->GetRange());
            continue;
        }
        // Must run before the entry is formatted: a match by function name changes that argument
        // to "*". With a handler OnOpen in the class, ON_COMMAND(ID_OPEN, OnOpen) is then stored
        // as "ON_COMMAND(ID_OPEN, *)".
        CsrFunction* handler = FindMessageHandlerFn(cls, entry);
        if (handler == nullptr) {
            if (dummy == nullptr)
                dummy = GetDummyHandlerFn(cls);
            handler = dummy;
        }
        auto* message = New<CsrMessage>();
        message->text = RegisterName(FormatMacro(entry->GetName(), entry->GetSubList(), 1));
        message->lineComment = RegisterName(entry->GetLineComment());
        message->buildTag = RegisterName(entry->GetBuildTag());
        message->description = entry->GetDescription();
        // Appending at once matters to the entries that follow, since FindHandlerById searches the
        // messages already held by the class's functions.
        handler->messages.Append(message);
    }
}

void TCaptureSymbolTable::AddMfcPart(const char* beginName, TGA_DataRecord* beginArgs, const TTextRange& body,
    const char* endName, TGA_DataRecord* endArgs)
{
    ReportCodeToGuard();
    AppendCustomCode(FormatMacro(beginName, beginArgs, 1).c_str());
    // The three pieces must be added in this order to read as one part. A body of nothing but
    // white space adds nothing between the macros.
    AppendCustomCode(WithoutBlankEdges(body));
    AppendCustomCode(FormatMacro(endName, endArgs, 1).c_str());
}

// ------------------------------------------------------------------ handlers

CsrFunction* TCaptureSymbolTable::FindMessageHandlerFn(CsrClass* cls, TGA_DataRecord* entry)
{
    String text;
    TMapEntryArgv prototype;
    const int known = GetMessageDatabase()->FindPrototype(entry->GetName(), &text);
    // Three ways are tried in turn: the function named in the entry, the name derived from a WM_
    // macro, and an id shared with an earlier entry. A null result sends the entry to the dummy
    // function.
    if (known && !prototype.Parse(text, 1))
        return nullptr;
    const int position = known ? ArgumentPosition(prototype, "memberFxn", "method") : 0;
    if (position > 0) {
        TGA_DataRecord* argument = EntryArgument(entry, position);
        if (argument == nullptr)
            return nullptr;
        if (CsrFunction* fn = FunctionNamed(cls, argument->GetName())) {
            // The asterisk stands for the name of the function that holds the message.
            argument->SetName("*");
            return fn;
        }
    }
    if (CsrFunction* fn = FindHandlerByWmName(cls, entry->GetName()))
        return fn;
    return known ? FindHandlerById(cls, entry, prototype) : nullptr;
}

CsrFunction* TCaptureSymbolTable::FindHandlerByWmName(CsrClass* cls, const char* entryName)
{
    std::string wanted;
    // Both prefixes have six characters, so what follows is the message's name: ON_WM_PAINT gives
    // "OnPAINT", which SameHandlerName matches with OnPaint, and EV_WM_SIZE gives "EvSIZE" for
    // EvSize.
    if (std::strncmp(entryName, "ON_WM_", 6) == 0)
        wanted = std::string("On") + (entryName + 6);
    else if (std::strncmp(entryName, "EV_WM_", 6) == 0)
        wanted = std::string("Ev") + (entryName + 6);
    else
        return nullptr;
    for (CsrFunction* fn : cls->functions) {
        if (SameHandlerName(fn->name, wanted))
            return fn;
    }
    return nullptr;
}

CsrFunction* TCaptureSymbolTable::FindHandlerById(CsrClass* cls, TGA_DataRecord* entry, const TMapEntryArgv& prototype)
{
    const int position = ArgumentPosition(prototype, "id");
    TGA_DataRecord* id = position > 0 ? EntryArgument(entry, position) : nullptr;
    if (id == nullptr)
        return nullptr;
    TMessageDatabase* database = GetMessageDatabase();
    // Finds the function that already holds a message with the same id, so the result depends on
    // the order of the map's entries. The dummy is among the functions searched once it exists.
    for (CsrFunction* fn : cls->functions) {
        for (const CsrMessage* message : fn->messages) {
            String held;
            TMapEntryArgv stored(message->text);
            TMapEntryArgv heldPrototype;
            // The stored macro's own prototype is needed because the id's position may differ from
            // one macro to another. Messages whose macro is unknown or does not parse are passed
            // over.
            if (stored.Argc() < 1 || !database->FindPrototype(stored[0], &held) || !heldPrototype.Parse(held, 1))
                continue;
            const int heldPosition = ArgumentPosition(heldPrototype, "id");
            // The stored text may have fewer arguments than its prototype, hence the null test
            // before the comparison.
            if (heldPosition > 0 && stored[heldPosition] != nullptr &&
                std::strcmp(stored[heldPosition], id->GetName()) == 0)
                return fn;
        }
    }
    return nullptr;
}

CsrFunction* TCaptureSymbolTable::GetDummyHandlerFn(CsrClass* cls)
{
    // A dummy left by an earlier map or already declared in the class is used again, so repeated
    // maps do not add duplicates.
    if (CsrFunction* existing = FunctionNamed(cls, kDummyHandlerName))
        return existing;
    auto* fn = New<CsrFunction>();
    fn->name = RegisterName(kDummyHandlerName);
    fn->returnType = RegisterName("void");
    fn->declared = 1;
    fn->defined = 1;
    fn->isInline = 1;
    fn->access = ACCESS_PRIVATE;
    fn->functionType = FN_STATIC;
    fn->description = RegisterStringText(kDummyHandlerDescription);
    cls->functions.Append(fn);
    return fn;
}
