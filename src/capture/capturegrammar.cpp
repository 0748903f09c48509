// The capture grammar's engine: tokens in, the scanner's owner, and the
// helpers of the grammar's actions.
#include "capture/capturegrammar.h"

#include <cstring>
#include <vector>

#include "capture/capturedict.h"
#include "capture/captureparser.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/capturelog.h"
#include "kernel/status.h"

// The scanner is a member that is given this object as its owner, and the parser keeps a pointer
// to the scanner. The grammar must therefore stay at its address while the parser uses it.
TCaptureGrammar::TCaptureGrammar(TCaptureParser& parser)
    : parser(parser), scanner(*this, TCaptureScanner::DefaultBufferSize)
{
    parser.SetScanner(&scanner);
}

TCaptureGrammar::~TCaptureGrammar()
{
    // Detaches only its own scanner: if another one has been set on the parser since, that one
    // stays.
    if (parser.GetScanner() == &scanner)
        parser.SetScanner(nullptr);
}

// Dereferences the parser's symbol table unchecked, so the parser must have one before any action
// runs.
TCaptureSymbolTable& TCaptureGrammar::Table()
{
    return *parser.GetCST();
}

int TCaptureGrammar::Run(const char* begin, size_t length)
{
    // Split tracking and the overflow mark start afresh with each input, so a second run does not
    // report lines of the first. Every nonzero parse result is returned as 1.
    scanner.SetInput(begin, length);
    splits.Reset();
    stackOverflow = 0;
    return CaptureGrammarParse(*this) == 0 ? 0 : 1;
}

// ------------------------------------------------------------------ engine

int TCaptureGrammar::Lex(TCaptureValue& value)
{
    const int code = scanner.NextToken();
    // The watch sees the scanner's raw code, before a negative one is turned into the end of input
    // below.
    if (TCaptureScanWatch* watch = parser.GetScanWatch())
        watch->Token(code, scanner.Value());
    // Cleared in place: the strings keep their buffers from token to token.
    value.text.clear();
    value.range = TTextRange();
    value.str.clear();
    value.access = 0;
    value.classType = 0;
    // The pointers are dropped, not deleted: the objects created in this code are handed to
    // parser.KeepPending when they are made.
    value.classSpec = nullptr;
    value.record = nullptr;
    value.parmList = nullptr;
    // Tested before the sign, so that a fatal stop reaches the parser as itself; any other
    // negative code means the end of input.
    if (code == TK_FATAL)
        return TK_FATAL;
    if (code < 0)
        return TK_END_OF_INPUT;
    const TCaptureTokenValue& token = scanner.Value();
    if (!token.text.IsNull())
        value.text = static_cast<const char*>(token.text);
    value.range = token.range;
    if (!token.str.IsNull())
        value.str = static_cast<const char*>(token.str);
    // The scanner delivers a parameter as one token with a finished record. Its name and build tag
    // are copied into an attribute object, with the tag the scanner noted rather than the one
    // current now.
    const int parameter = code == TK_FUNCTION_PARAMETER || code == TK_TEMPLATE_PARAMETER;
    if (parameter && token.record) {
        value.record = parser.KeepPending(new TGA_DataRecord(token.record->name, parser.GetCST()));
        value.record->SetLexerPos(scanner.GetLexerPos());
        value.record->SetBuildTag(token.record->buildTag);
        ClaimDescription(value.record);
    }
    return code;
}

void TCaptureGrammar::Error(const char* message)
{
    if (scanner.IsFatal())
        return;  // the scanner said why already
    // An overflow is recognised by this exact text alone; with any other wording it would be
    // reported as a syntax error.
    if (std::strcmp(message, "memory exhausted") == 0) {
        scanner.ReportError("Parser stack overflow");
        return;
    }
    // A declaration split by a conditional is seen broken only where the
    // grammar gives up, often the end of the file: the error names the
    // branch that split it.
    if (const int line = splits.SplitLine()) {
        parser.SetErrorLine(line);
        scanner.DiagnoseSyntaxError();
        String detail;
        detail << "The conditional beginning at line " << splits.IfLine() << " splits a declaration at line " << line
               << ".";
        parser.LogDetail(detail);
        return;
    }
    scanner.DiagnoseSyntaxError();
}

void TCaptureGrammar::LookaheadFault()
{
    parser.CountLookaheadFault();
}

// These five strings collect the pieces of one declaration; left standing, they would leak into
// the next. TmpStr1 and TmpStr2 are not touched.
void TCaptureGrammar::ClearScratch()
{
    pre_qualifiers.clear();
    base_type.clear();
    post_qualifiers.clear();
    type_specifier.clear();
    name.clear();
}

// ------------------------------------------------------------------ texts

std::string TCaptureGrammar::WordAppend(const std::string& a, const std::string& b)
{
    // An empty side adds no blank, so missing pieces leave no gaps in the joined text.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + " " + b;
}

// Brackets the text with the character 0x01 so that it can be found again after joining.
// AddFunctionDeclarator separates marked parts from the rest, and CompleteClassHead removes the
// marks.
std::string TCaptureGrammar::Marked(const std::string& text)
{
    return "\x01" + text + "\x01";
}

std::string TCaptureGrammar::RangeText(const TTextRange& range)
{
    return range.IsNull() ? std::string() : std::string(range.begin(), range.end());
}

std::string TCaptureGrammar::Compressed(const std::string& text)
{
    // CompressWhiteSpace changes its argument in place, hence the copy.
    String copy(text.c_str());
    TCaptureParser::CompressWhiteSpace(copy);
    return static_cast<const char*>(copy);
}

// ------------------------------------------------------------------ attribute objects

TGA_DataRecord* TCaptureGrammar::NewRecord(const std::string& text, int withTag)
{
    TGA_DataRecord* record = parser.KeepPending(new TGA_DataRecord(text.c_str(), parser.GetCST()));
    record->SetLexerPos(scanner.GetLexerPos());
    // The flag governs the description as well as the tag: without it neither is taken, and the
    // caller must claim the description itself, as NewIncludeRecord does.
    if (withTag) {
        const String tag = CurrentBuildTag();
        record->SetBuildTag(tag);
        ClaimDescription(record);
    }
    return record;
}

TGA_DataRecord* TCaptureGrammar::NewBaseRecord(const std::string& text, int isVirtual, ACCESS access)
{
    TGA_DataRecord* record = NewRecord(text, 1);
    record->MarkBaseClass(isVirtual, access);
    // The conditional the class stands in is the class's (or, right after a
    // header's guard, not yet known as the guard): a base takes only one
    // opened inside the class head.
    const TBuildTagContext* context = parser.Contexts().Current();
    // Id 0 stands for no conditional. If the class head was read in context 4, a base also in 4
    // loses its tag, while a base in a context 5 opened inside the head keeps it.
    if ((context != nullptr ? context->GetId() : 0) == classHeadContextId)
        record->SetBuildTag("");
    return record;
}

// Has to run before the base's name is read: it notes the conditional the base stands in, which
// NewBaseSpecifier uses once the parser has moved on.
void TCaptureGrammar::BeginBaseSpecifier()
{
    const TBuildTagContext* context = parser.Contexts().Current();
    baseContextId = context != nullptr ? context->GetId() : 0;
    baseTag = CurrentBuildTag();
}

TGA_DataRecord* TCaptureGrammar::NewBaseSpecifier(const std::string& text, ACCESS access)
{
    TGA_DataRecord* record = NewBaseRecord(text, parser.GetVirtual(), access);
    // The flag belongs to this base only; left set, it would make the next base in the list
    // virtual too.
    parser.SetVirtual(0);
    // Not the conditional current now: the parser has read past the base's
    // name, into the conditional of the next base or out of this one.
    record->SetBuildTag(baseContextId == classHeadContextId ? String() : baseTag);
    return record;
}

TGA_DataRecord* TCaptureGrammar::NewIncludeRecord(const std::string& text, int system, int noDelimiters)
{
    TGA_DataRecord* record = NewRecord(text, 0);
    record->MarkIncludeFile(system, noDelimiters);
    // Before the first module element, a description is claimed only if the table already holds
    // one.
    if (parser.GetNumModuleElements() > 0 || Table().HaveDescription())
        ClaimDescription(record);
    return record;
}

TGA_ClassSpecifier* TCaptureGrammar::NewClassSpecifier(const std::string& text)
{
    // The class type is provisional; CompleteClassHead sets the real one.
    auto* spec = parser.KeepPending(new TGA_ClassSpecifier(CLASSTYPE_CLASS, text.c_str(), parser.GetCST()));
    spec->SetLexerPos(scanner.GetLexerPos());
    const TBuildTagContext* context = parser.Contexts().Current();
    // Remembered for the bases that follow, whose build tags are judged against the conditional of
    // the class head.
    classHeadContextId = context != nullptr ? context->GetId() : 0;
    ClaimDescription(spec);
    return spec;
}

// Null modifiers or template arguments leave the specifier as it was, but the base list is set
// even when it is null.
TGA_ClassSpecifier* TCaptureGrammar::CompleteClassHead(TGA_ClassSpecifier* spec, int classType,
    const std::string* modifiers, const std::string* templateArgs, TGA_DataRecord* bases)
{
    spec->SetClassType(static_cast<CLASSTYPE>(classType));
    if (modifiers != nullptr) {
        std::string plain;
        // Modifiers may still carry the 0x01 marks that Marked put around them; they must not end
        // up in the stored text.
        for (char c : *modifiers)
            if (c != '\x01')
                plain += c;
        spec->SetModifiers(plain.c_str());
    }
    if (templateArgs != nullptr)
        spec->SetTemplateArgs(templateArgs->c_str());
    spec->SetBaseList(bases);
    return spec;
}

TGA_FnParmList* TCaptureGrammar::NewParmList()
{
    auto* list = parser.KeepPending(new TGA_FnParmList(nullptr, parser.GetCST()));
    list->SetLexerPos(scanner.GetLexerPos());
    ClaimDescription(list);
    return list;
}

// ------------------------------------------------------------------ actions

void TCaptureGrammar::DeclaratorBuildTagStep()
{
    parser.Conditionals().CodeSeenToggle();
    Table().ClaimGroupConditional();
    TBuildTagContext* context = parser.Contexts().Current();
    // With no current conditional, or one already consumed, the id noted earlier for the
    // declarator stays.
    if (context != nullptr && !context->IsConsumed())
        parser.SetDeclaratorBuildTagContextID(context->GetId());
}

void TCaptureGrammar::FinishModuleElement()
{
    splits.ModuleElementEnded();
    parser.FinishModuleElement();
    ClearScratch();
}

// Ends one class member: the keyword flags and text pieces must not carry over to the next one.
void TCaptureGrammar::FinishMember()
{
    parser.ResetMemberStateVariables();
    ClearScratch();
    // CodeSeen turned this off at the member's first token; turning it on again lets the next
    // member record its own start.
    Table().SetModuleElementPosEnable(1);
}

void TCaptureGrammar::AddFunctionDeclarator(const TCaptureValue& declarator, const TCaptureValue& parms,
    const TCaptureValue& cv, const TCaptureValue& exceptions, const TCaptureValue& pure, const TCaptureValue& body)
{
    // The marked parts of the specifiers after the type are the call type.
    std::string marked;
    std::string rest;
    int inside = 0;
    // Each mark switches between the two texts. If "const " is followed by a marked "WINAPI", rest
    // becomes "const " and marked becomes "WINAPI"; two marked parts A and B are joined as "A B".
    for (char c : post_qualifiers) {
        if (c == '\x01') {
            inside = !inside;
            if (inside && !marked.empty())
                marked += ' ';
            continue;
        }
        (inside ? marked : rest) += c;
    }
    // The member itself is rewritten, so the specifiers built below, and anything that reads it
    // later, no longer contain the call type.
    post_qualifiers = Compressed(rest);
    marked = Compressed(marked);
    const std::string specifiers = Compressed(pre_qualifiers + " " + base_type + " " + post_qualifiers);
    Table().AddFunction(name.c_str(), parms.parmList, specifiers.c_str(), declarator.str.c_str(), cv.str.c_str(),
        marked.c_str(), pure.range, body.range, nullptr, exceptions.record);
}

void TCaptureGrammar::AddDataDeclarator(const std::string& pattern, const TTextRange& initializer)
{
    // The three pieces give the type without the name: "static", "int" and an empty third piece
    // make "static int". What the declarator adds travels separately in the pattern.
    const std::string type = WordAppend(WordAppend(pre_qualifiers, base_type), post_qualifiers);
    Table().AddDataItem(name.c_str(), type.c_str(), pattern.c_str(), initializer, nullptr);
}

namespace {

// `word` stands in `text` at its start or after a character that is not a
// letter or digit.
int HoldsWord(const std::string& text, const char* word)
{
    // The search words end in a blank, which bounds them on the right. A rejected hit does not end
    // the search: in "subclass class X" the hit at 3 follows a letter and is passed over, the one
    // at 9 counts.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if (at == 0 || !SceAsciiIsAlnum(static_cast<unsigned char>(text[at - 1])))
            return 1;
    return 0;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Handles a declaration without a declarator, where the word taken for the type is really the
// name. With pre_qualifiers "static" and base_type "count", the item is count, its type "static"
// and its pattern "int", and the implied int is logged.
void TCaptureGrammar::AddImpliedIntDeclaration(const TTextRange& initializer)
{
    // A name means that a declarator was read after all; the state is only traced and no item is
    // added.
    if (!name.empty()) {
        TraceUnexpectedDeclarator();
        return;
    }
    const std::string itemName = Trimmed(base_type);
    const std::string type = Trimmed(pre_qualifiers);
    // The search for "::" starts at 1, so a leading one alone does not count: "A::B" is qualified,
    // "::B" is not.
    const int enumOrQualified =
        type.empty() && (itemName.compare(0, 4, "enum") == 0 || itemName.find("::", 1) != std::string::npos);
    const int classType = HoldsWord(type, "class ") || HoldsWord(type, "struct ") || HoldsWord(type, "union ");
    // Enums, qualified names, class types and friends are complete as they stand, so they get
    // neither an int nor the log entry.
    const int plain = enumOrQualified || classType || parser.GetFriend();
    if (!plain)
        parser.LogInfo(ESP_IMPLIED_INT, nullptr);
    Table().AddDataItem(itemName.c_str(), type.c_str(), plain ? "" : "int", initializer, nullptr);
}

void TCaptureGrammar::TraceUnexpectedDeclarator()
{
    TCaptureLogfile* log = parser.GetLogfile();
    if (log == nullptr)
        return;
    log->TraceDivider();
    log->TraceItem("CustomCodeType", CaptureTokenName(TK_UNKNOWN));
    log->TraceItem("CustomCode", base_type.c_str());
    log->TraceMsg("************ DUMP STUFF");
    log->TraceItem("GetInline()", parser.GetInline());
    log->TraceItem("GetVirtual()", parser.GetVirtual());
    log->TraceItem("pre_qualifiers", pre_qualifiers.c_str());
    log->TraceItem("base_type", base_type.c_str());
    log->TraceItem("post_qualifiers", post_qualifiers.c_str());
    log->TraceItem("type_specifier", type_specifier.c_str());
    log->TraceItem("name", name.c_str());
    log->TraceItem("TmpStr1", TmpStr1.c_str());
    log->TraceItem("TmpStr2", TmpStr2.c_str());
    log->TraceMsg("***********************");
}

void TCaptureGrammar::AddSpecialFunction(const std::string& fnName, const TCaptureValue& parms,
    const std::string& callType, const TTextRange& pure, const TTextRange& body, TGA_DataRecord* initializers,
    TGA_DataRecord* exceptions, const char* qualifier)
{
    // Such a function has no specifiers and no declarator pattern, so both are passed as null. The
    // qualifier goes where AddFunctionDeclarator passes the cv text, and an empty call type
    // becomes null.
    Table().AddFunction(fnName.c_str(), parms.parmList, nullptr, nullptr, qualifier,
        callType.empty() ? nullptr : callType.c_str(), pure, body, initializers, exceptions);
}

// ------------------------------------------------------------------ the scanner's owner

void TCaptureGrammar::SetKeywordFlag(int token)
{
    // Flags are only raised here, and other tokens are ignored. Lowering them is left to whoever
    // finishes the construct, as NewBaseSpecifier does for virtual.
    switch (token) {
    case TK_EXPLICIT:
        parser.SetExplicit(1);
        break;
    case TK_FRIEND:
        parser.SetFriend(1);
        break;
    case TK_INLINE:
        parser.SetInline(1);
        break;
    case TK_STATIC:
        parser.SetStatic(1);
        break;
    case TK_VIRTUAL:
        parser.SetVirtual(1);
        break;
    default:
        break;
    }
}

const char* TCaptureGrammar::CurrentClassName()
{
    TGA_ClassSpecifier* spec = parser.GetClassSpecifier();
    return spec != nullptr ? spec->GetName() : nullptr;
}

int TCaptureGrammar::LookupWord(const char* word)
{
    TAbsCaptureDict* dictionary = parser.GetDictionary();
    // Without a dictionary every word yields 0.
    return dictionary != nullptr ? dictionary->Lookup(word) : 0;
}

void TCaptureGrammar::Log(int severity, int code, const char* text, int)
{
    switch (severity) {
    case SevError:
        parser.LogError(code, text);
        break;
    case SevWarning:
        parser.LogWarning(code, text);
        break;
    // Any severity other than error or warning is logged as information.
    default:
        parser.LogInfo(code, text);
        break;
    }
}

void TCaptureGrammar::LogDetail(const char* text)
{
    parser.LogDetail(text);
}

int TCaptureGrammar::TracingEnabled()
{
    TCaptureLogfile* log = parser.GetLogfile();
    return log != nullptr && log->IsTraceEnabled();
}

int TCaptureGrammar::IsGeneratedFile()
{
    return Table().IsZorvaneGenerated();
}

void TCaptureGrammar::BeginConditional(int token, const char* position, int line)
{
    // An #elif continues an open conditional, so split tracking sees a change of branch instead of
    // a new level. The parser's conditionals get both cases through Begin and tell them apart by
    // the token.
    if (token == TK_POUND_ELIF)
        splits.BranchChange(line, DeclarationOpen());
    else
        splits.Begin(line, scanner.GetStartCondition(), DeclarationOpen());
    parser.Conditionals().Begin(token, position, line);
}

void TCaptureGrammar::ConditionalExpression(int token, const char* condition)
{
    parser.Conditionals().Condition(token, condition);
}

int TCaptureGrammar::ElseOrEndif(int token)
{
    if (token == TK_POUND_ENDIF) {
        splits.End(scanner.GetStartCondition(), DeclarationOpen());
    } else {
        // The scanner has just recorded the #else with its line.
        const std::vector<TCaptureScanner::THistoryEntry> history = scanner.History();
        // The history can be empty, and then has no last entry to read, so the scanner's current
        // line stands in.
        splits.BranchChange(history.empty() ? scanner.GetLine() : history.back().line, DeclarationOpen());
    }
    return token == TK_POUND_ENDIF ? parser.Conditionals().Endif() : parser.Conditionals().Else();
}

// Relies on the directive tokens lying together between TK_POUND_DEFINE and TK_POUND_UNDEF. A
// directive token numbered outside that range would count as code and make a declaration look open
// at the next conditional.
int TCaptureGrammar::DeclarationOpen() const
{
    // The history starts afresh with every member and module element;
    // directive lines are no part of a declaration.
    for (const TCaptureScanner::THistoryEntry& entry : scanner.History())
        if (entry.code > 0 && (entry.code < TK_POUND_DEFINE || entry.code > TK_POUND_UNDEF))
            return 1;
    return 0;
}

String TCaptureGrammar::CurrentBuildTag()
{
    return parser.Conditionals().CurrentBuildTag();
}

void TCaptureGrammar::CodeSeen(const char* token)
{
    TCaptureSymbolTable& table = Table();
    // The tracker is told of every call, even when the position is not wanted or the token is
    // null.
    table.GetHistoryTracker().CodeSeen();
    // The first code of a module element marks where the element begins.
    if (!table.GetModuleElementPosEnable() || token == nullptr)
        return;
    const auto c = static_cast<unsigned char>(*token);
    // Only a letter, a tilde or a hash sign can mark the beginning. Anything else, such as a stray
    // semicolon, leaves marking enabled, so the next token is tried.
    if (SceAsciiIsAlpha(c) || c == '~' || c == '#') {
        table.SetModuleElementPos(token);
        // Keeps later tokens of the same element from moving its recorded start.
        table.SetModuleElementPosEnable(0);
    }
}
