// The capture scanner: input, start conditions, results, and the rules of
// INITIAL (keywords, names, the dictionary, directives and marker comments).
#include "capture/scanner.h"

#include <algorithm>
#include <cstring>

#include "capture/capturedict.h"
#include "capture/scanutil.h"
#include "kernel/status.h"

namespace {

// One entry of the word tables that Find searches. A token must not be 0, since Find returns 0 for
// a word it does not know.
struct Keyword {
    const char* word;
    int token;
};

// Words that are their own token wherever INITIAL reads them.
const Keyword kKeywords[] = {{"auto", TK_AUTO}, {"char", TK_CHAR}, {"const", TK_CONST}, {"double", TK_DOUBLE},
    {"enum", TK_ENUM}, {"extern", TK_EXTERN}, {"float", TK_FLOAT}, {"int", TK_INT}, {"mutable", TK_MUTABLE},
    {"namespace", TK_NAMESPACE}, {"private", TK_PRIVATE}, {"protected", TK_PROTECTED}, {"public", TK_PUBLIC},
    {"register", TK_REGISTER}, {"throw", TK_THROW}, {"typedef", TK_TYPEDEF}, {"void", TK_VOID},
    {"volatile", TK_VOLATILE}, {"short", TK_SHORT}, {"long", TK_LONG}, {"_CLASSDEF", TK_CLASSDEF},
    {"_STRUCTDEF", TK_STRUCTDEF}, {"_UNIONDEF", TK_UNIONDEF}, {"ZRVN_BEGIN_NAMESPACE", TK_BEGIN_NAMESPACE},
    {"ZRVN_END_NAMESPACE", TK_END_NAMESPACE}};

// Words that set a member flag of the parse instead of being returned.
const Keyword kFlagWords[] = {{"explicit", TK_EXPLICIT}, {"friend", TK_FRIEND}, {"inline", TK_INLINE},
    {"static", TK_STATIC}, {"virtual", TK_VIRTUAL}};

// Kept apart from the other keywords because ScanClassKey must first decide whether such a word
// begins a nested class.
const Keyword kClassKeys[] = {{"class", TK_CLASS}, {"struct", TK_STRUCT}, {"union", TK_UNION}};

// Directive words, whole words only: "#include_next" is no "#include".
const Keyword kDirectives[] = {{"include", TK_POUND_INCLUDE}, {"define", TK_POUND_DEFINE}, {"error", TK_POUND_ERROR},
    {"import", TK_POUND_IMPORT}, {"line", TK_POUND_LINE}, {"pragma", TK_POUND_PRAGMA}, {"undef", TK_POUND_UNDEF},
    {"include_next", TK_POUND_ERROR}, {"warning", TK_POUND_ERROR}, {"ident", TK_POUND_ERROR}, {"if", TK_POUND_IF},
    {"ifdef", TK_POUND_IFDEF}, {"ifndef", TK_POUND_IFNDEF}, {"elif", TK_POUND_ELIF}, {"else", TK_POUND_ELSE},
    {"endif", TK_POUND_ENDIF}};

// The first character is compared before the whole word, so that most
// entries are passed over without a string comparison.
template <size_t N> int Find(const Keyword (&table)[N], const std::string& word)
{
    // An empty word is allowed, as for a '#' alone on its line: its first character reads as '\0',
    // which no entry begins with, and the result is 0.
    for (const Keyword& entry : table)
        if (entry.word[0] == word[0] && word == entry.word)
            return entry.token;
    return 0;
}

// Characters that are returned as tokens with their own code. A search with strchr would also
// match the terminating '\0', so callers exclude that character first.
const char* const kSingleCharacters = "\"&()*,:;<=>[]{}~";

// Indexed by the value of the start condition, so the order of the names must follow the SC_
// values. A new condition needs its name at the same place.
const char* const kConditionNames[] = {"INITIAL", "ARRAY_BOUNDS", "CAST_OPERATOR", "CUSTOM_CODE_COMMENT", "DEFINE",
    "EXTRACT_BRACE_BLOCK", "EXTRACT_BUILD_TAG", "EXTRACT_COMMENT", "EXTRACT_COMMENTS_ONLY", "EXTRACT_DELIMITED_NAME",
    "EXTRACT_INITIALIZER", "EXTRACT_MACRO", "EXTRACT_PARMS", "EXTRACT_TO_DELIM", "IGNORE_COMMENT", "NESTED_CLASS",
    "OPERATOR", "PREPROCESSOR_STMT", "STMT_MACRO", "TEMPLATE_TYPE"};

}  // namespace

const char* CaptureStartConditionName(int condition)
{
    const int count = static_cast<int>(sizeof kConditionNames / sizeof kConditionNames[0]);
    return condition >= 0 && condition < count ? kConditionNames[condition] : nullptr;
}

TCaptureScanner::TCaptureScanner(TCaptureScannerOwner& owner, int bufferSize)
    : owner(owner), bufferSize(bufferSize > 0 ? bufferSize : DefaultBufferSize)
{
    // Sets up the whole state, so a new scanner acts like one at an empty text until real input is
    // given.
    SetInput(nullptr, 0);
}

TCaptureScanner::~TCaptureScanner() = default;

// Keeps the pointer and makes no copy: the text must stay in place while the scanner and the
// ranges it hands out are in use. All state from an earlier input, including a fatal failure, is
// cleared, and a null pointer counts as an empty text.
void TCaptureScanner::SetInput(const char* begin, size_t size)
{
    text = begin;
    length = begin != nullptr ? size : 0;
    pos = tokenStart = lastTokenStart = 0;
    finalNewlineSeen = eofSeen = fatal = 0;
    condition = SC_INITIAL;
    stack.clear();
    pushedBack.clear();
    pendingToken = previousToken = currentToken = 0;
    lastIdentifier.clear();
    accumulated.clear();
    hasAccMark = hasCustomMark = 0;
    pendingBuildTag = "";
    cwizToken = cwizEndReached = 0;
    lineCacheAt = 0;
    lineCacheLine = 1;
    lastLine = -1;
    value = TCaptureTokenValue();
    ClearHistory();
}

// ---- Input

const char* TCaptureScanner::Ptr(size_t at) const
{
    // The position may be one past the length, so it is cut back to keep the pointer within the
    // text or at its end.
    return text + std::min(at, length);
}

void TCaptureScanner::AdvanceToEnd()
{
    // The end of input lies one step behind the text, which leaves room for a final line end that
    // the text itself does not have. The event is recorded once for each input.
    const size_t to = length + 1;
    if (pos <= length && !finalNewlineSeen) {
        finalNewlineSeen = 1;
        Record(HistoryEvent, "<synthesized-final-newline>", LineAt(length));
    }
    pos = std::max(pos, to);
}

int TCaptureScanner::LineAt(size_t at) const
{
    // The place after the synthesized line end counts as one line below the end of the text.
    if (at > length)
        return LineAt(length) + 1;
    if (at >= lineCacheAt)
        lineCacheLine += static_cast<int>(CountLineEnds(text + lineCacheAt, text + at));
    else
        lineCacheLine -= static_cast<int>(CountLineEnds(text + at, text + lineCacheAt));
    lineCacheAt = at;
    return lineCacheLine;
}

int TCaptureScanner::GetLine() const
{
    return LineAt(tokenStart);
}

int TCaptureScanner::GetLastLine() const
{
    // Counted at the first call and then kept; SetInput marks it as unknown with -1. "a\n" has one
    // line and "a\nb" has two.
    if (lastLine < 0) {
        // An empty text has no line; a last line without its line end counts.
        lastLine = static_cast<int>(CountLineEnds(text, text + length));
        if (length > 0 && text[length - 1] != '\n')
            ++lastLine;
    }
    return lastLine;
}

const char* TCaptureScanner::GetLexerPos() const
{
    return Ptr(pos);
}

size_t TCaptureScanner::SkipBlanks(size_t at) const
{
    while (at < length && IsBlank(text[at]))
        ++at;
    return at;
}

size_t TCaptureScanner::SkipSpace(size_t at) const
{
    while (at < length && IsSpace(text[at]))
        ++at;
    return at;
}

size_t TCaptureScanner::IdentifierEnd(size_t at) const
{
    while (at < length && IsIdentifierChar(text[at]))
        ++at;
    return at;
}

// After a character or string literal that begins at `at`; a quote without
// its closing quote on the same line is a character of its own.
size_t TCaptureScanner::LiteralEnd(size_t at) const
{
    const char quote = text[at];
    for (size_t p = at + 1; p < length; ++p) {
        // The character after a backslash is passed over, so an escaped quote does not close the
        // literal and an escaped line end does not break it off.
        if (text[p] == '\\')
            ++p;
        else if (text[p] == quote)
            return p + 1;
        else if (text[p] == '\n')
            break;
    }
    return at + 1;
}

// Returns how many characters a backslash and its line end take up: 2 with "\n", 3 with "\r\n",
// and 0 when the line is not continued.
size_t TCaptureScanner::ContinuationAt(size_t at) const
{
    if (Ch(at) != '\\')
        return 0;
    if (Ch(at + 1) == '\n')
        return 2;
    return Ch(at + 1) == '\r' && Ch(at + 2) == '\n' ? 3 : 0;
}

// Pure lookahead that does not report the comments to the owner. A line comment is left at its
// line end, which the next round skips as white space. A block comment that is not closed leads to
// the end of the text.
size_t TCaptureScanner::SkipSpaceAndComments(size_t at) const
{
    for (;;) {
        at = SkipSpace(at);
        if (StartsWith(at, "/*")) {
            const char* close = FindText(text + at + 2, text + length, "*/");
            at = close != nullptr ? static_cast<size_t>(close - text) + 2 : length;
        } else if (StartsWith(at, "//")) {
            const void* newline = std::memchr(text + at, '\n', length - at);
            at = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text) : length;
        } else {
            return at;
        }
    }
}

// Compared character by character: most calls fail on the first one.
// A marker comment with `word` at `at`: "//:" or, as the generator writes
// it in C comment style, "/*:", followed by the word.
int TCaptureScanner::MarkerAt(size_t at, const char* word) const
{
    return (StartsWith(at, "//:") || StartsWith(at, "/*:")) && StartsWith(at + 3, word);
}

// Both ends are cut to the text, and an empty or reversed span gives an empty string, so callers
// may pass positions behind the end.
std::string TCaptureScanner::Text(size_t from, size_t to) const
{
    from = std::min(from, length);
    to = std::min(to, length);
    return from < to ? std::string(text + from, to - from) : std::string();
}

TTextRange TCaptureScanner::Range(size_t from, size_t to) const
{
    from = std::min(from, length);
    // The end is kept at or behind the start, so the range cannot be reversed. The synthesized
    // line end is cut off, since it has no character in the text.
    to = std::max(from, std::min(to, length));
    return TTextRange(text + from, text + to);
}

// ---- Start conditions and the accumulator

int TCaptureScanner::Push(int newCondition, int markHere)
{
    // Overflow is fatal and nothing is saved. Callers that go on reading the text must test the
    // result; the fatal flag makes NextToken stop in any case.
    if (static_cast<int>(stack.size()) >= MaxStackDepth) {
        Fatal("Start condition stack overflow");
        return 0;
    }
    // The outer text up to here has to be in the accumulator before it is saved, because Pop does
    // not add anything read before the push.
    Flush();
    stack.push_back({condition, accumulated, accMark, hasAccMark});
    accumulated.clear();
    hasAccMark = 0;
    condition = newCondition;
    // Modes that build their result from the accumulator start it here. Those that work with
    // positions only, such as comments and directive lines, pass 0.
    if (markHere)
        SetMark(pos);
    return 1;
}

void TCaptureScanner::Pop()
{
    // Without a saved condition the scanner falls back to INITIAL and leaves the accumulator as it
    // is.
    if (stack.empty()) {
        condition = SC_INITIAL;
        return;
    }
    TSavedCondition saved = std::move(stack.back());
    stack.pop_back();
    condition = saved.condition;
    accumulated = std::move(saved.text);
    hasAccMark = saved.hasMark;
    // The outer text goes on at the current position, which leaves out whatever the inner mode has
    // read.
    accMark = hasAccMark ? pos : saved.mark;
}

// Adds the text since the mark and moves the mark up to the position. A second call at the same
// place therefore adds nothing, and callers may flush freely.
void TCaptureScanner::Flush()
{
    if (hasAccMark && pos > accMark)
        accumulated += Text(accMark, pos);
    if (hasAccMark)
        accMark = pos;
}

void TCaptureScanner::SetMark(size_t at)
{
    accMark = at;
    hasAccMark = 1;
}

// ---- Results and failures

int TCaptureScanner::Return(int code, const std::string& tokenText)
{
    value.text = tokenText.c_str();
    // Recorded with the line of tokenStart, so a mode that wants another line reported must move
    // tokenStart before it returns.
    Record(code, tokenText, LineAt(tokenStart));
    // ScanClassName needs the last two tokens, and the Extract methods need the start of the last
    // one. The end of input does not pass through here and changes neither.
    previousToken = currentToken;
    currentToken = code;
    lastTokenStart = tokenStart;
    if (code > 0)
        CodeSeen(tokenStart);
    return code;
}

// For results held in value.range, value.str or value.record. The token's text is empty, and the
// mode must fill in its value before this call.
int TCaptureScanner::ReturnExtracted(int code)
{
    return Return(code, std::string());
}

int TCaptureScanner::Fatal(const char* detail)
{
    // Only the first failure is logged. The flag then makes NextToken return TK_FATAL until
    // SetInput clears it.
    if (!fatal)
        LogError(ESP_PARSING_ERROR, detail);
    fatal = 1;
    return TK_FATAL;
}

void TCaptureScanner::LogError(int code, const char* detail)
{
    owner.Log(TCaptureScannerOwner::SevError, code, detail, LineAt(tokenStart));
}

void TCaptureScanner::CodeSeen(size_t at)
{
    // A token at the text's end (a character pushed back after the last one
    // was read) has no place in the text: the owner reads the character at
    // the place it gets, and the end is no character of the text.
    owner.CodeSeen(at < length ? text + at : nullptr);
}

// ---- The main loop

int TCaptureScanner::NextToken()
{
    if (fatal)
        return TK_FATAL;
    if (pendingToken != 0) {
        const int token = pendingToken;
        pendingToken = 0;
        // A token that ExtractUntilToken left keeps its value; `<no-brace>`
        // stands for nothing in the text.
        if (token == TK_NO_BRACE)
            value.text = "";
        // The token history is kept up for a pending token too, but lastTokenStart is left alone,
        // as is the record of events.
        previousToken = currentToken;
        currentToken = token;
        return token;
    }
    for (;;) {
        // Set anew for each round, so that white space, comments and other text without a token do
        // not become part of the next token's place.
        tokenStart = pos;
        const int result = Dispatch();
        // Some methods, such as ScanComment, cannot return a failure. The flag is therefore tested
        // before the result is used.
        if (fatal)
            return TK_FATAL;
        if (result != kContinue)
            return result;
    }
}

// One call runs one step of the current mode. A mode that was left without a token returns
// kContinue, and the loop in NextToken dispatches again under the restored condition.
// SC_EXTRACT_COMMENT has no case, because ScanComment pushes and pops it within a single call.
int TCaptureScanner::Dispatch()
{
    switch (condition) {
    case SC_ARRAY_BOUNDS:
        return ScanArrayBounds();
    case SC_CAST_OPERATOR:
        return ScanCastOperator();
    case SC_CUSTOM_CODE_COMMENT:
        return ScanIgnoreComment(1);
    case SC_DEFINE:
        return ScanDefine();
    case SC_EXTRACT_BRACE_BLOCK:
        return ScanBraceBlock();
    case SC_EXTRACT_BUILD_TAG:
        return ScanBuildTag();
    case SC_EXTRACT_COMMENTS_ONLY:
        return ScanCommentsOnly();
    case SC_EXTRACT_DELIMITED_NAME:
        return ScanDelimitedName();
    case SC_EXTRACT_INITIALIZER:
        return ScanInitializer();
    case SC_EXTRACT_MACRO:
        return ScanMacro();
    case SC_EXTRACT_PARMS:
        return ScanParms();
    case SC_EXTRACT_TO_DELIM:
        return ScanToDelimiter();
    case SC_IGNORE_COMMENT:
        return ScanIgnoreComment(0);
    case SC_NESTED_CLASS:
        return ScanNestedClass();
    case SC_OPERATOR:
        return ScanOperator();
    case SC_PREPROCESSOR_STMT:
        return ScanPreprocessorStmt();
    case SC_STMT_MACRO:
        return ScanStmtMacro();
    case SC_TEMPLATE_TYPE:
        return ScanTemplateType();
    default:
        return ScanInitial();
    }
}

// ---- INITIAL

int TCaptureScanner::ScanInitial()
{
    // Pushed-back characters come before the text, the newest first. One that is not a
    // single-character token is dropped.
    if (!pushedBack.empty()) {
        const char c = pushedBack.back();
        pushedBack.pop_back();
        if (c != '\0' && std::strchr(kSingleCharacters, c) != nullptr)
            return Return(static_cast<unsigned char>(c), std::string(1, c));
        return kContinue;
    }
    const int c = Ch(pos);
    if (c < 0) {
        if (!eofSeen) {
            eofSeen = 1;
            Record(HistoryEvent, "<eof>", LineAt(pos));
        }
        // Not sent through Return, so asking again at the end gives the same answer without
        // changing the token history.
        return TK_END_OF_INPUT;
    }
    // A run of white space is passed over at once, up to the blanks that
    // begin a directive's line (the directive's text starts with them).
    if (pos < length && IsSpace(text[pos])) {
        size_t at = pos;
        // In "  \n  #if" the first two blanks and the line end are passed, but the blanks before
        // '#' are not. The next round then starts a directive whose text includes them.
        while (at < length && IsSpace(text[at])) {
            if (!IsBlank(text[at])) {
                ++at;
                continue;
            }
            const size_t end = SkipBlanks(at);
            if (Ch(end) == '#')
                break;
            at = end;
        }
        if (at > pos) {
            Advance(at);
            return kContinue;
        }
    }
    if (IsBlank(static_cast<char>(c)) && Ch(SkipBlanks(pos)) == '#')
        return ScanDirective();
    if (c == '#')
        return ScanDirective();
    // Must precede the test for ordinary comments, because a marker begins with the same two
    // characters. The empty word accepts any marker.
    if (MarkerAt(pos, ""))
        return ScanMarkerComment();
    if (StartsWith(pos, "/*") || StartsWith(pos, "//")) {
        ScanComment();
        return kContinue;
    }
    // Tested before the single characters, or the qualifier would come out as two ':' tokens.
    if (StartsWith(pos, "::")) {
        Advance(pos + 2);
        return Return(TK_QUALIFIER, "::");
    }
    if (c != '\0' && std::strchr(kSingleCharacters, c) != nullptr) {
        Advance(pos + 1);
        return Return(c, std::string(1, static_cast<char>(c)));
    }
    if (pos < length && IsIdentifierStart(text[pos]))
        return ScanWord(IdentifierEnd(pos));
    // Any other character, such as a digit or '+', is passed over in INITIAL without a token.
    Advance(pos + 1);
    return kContinue;
}

int TCaptureScanner::ScanWord(size_t end)
{
    if (end - pos > static_cast<size_t>(bufferSize))
        return Fatal("Token buffer overflow!");
    const std::string word = Text(pos, end);
    // These two go before the test for '<', since "template <" and "operator<" are not names of
    // templates.
    if (word == "template" || word == "operator")
        return ScanContextKeyword(word, end);
    // A name before '<' is a name (a template's), whatever a dictionary says.
    const size_t next = SkipBlanks(end);
    if (Ch(next) == '<') {
        // Blanks before the '<' are part of the token's text and of lastIdentifier; the '<' itself
        // is read next.
        lastIdentifier = Text(pos, next);
        Advance(next);
        return Return(TK_IDENTIFIER, lastIdentifier);
    }
    // What these words mean depends on the text after them. They must be caught before the keyword
    // table, which knows "extern", "short" and "long" as plain tokens.
    if (word == "extern" || word == "short" || word == "long" || word == "signed" || word == "unsigned")
        return ScanContextKeyword(word, end);
    if (const int token = Find(kClassKeys, word))
        return ScanClassKey(token, end);
    if (const int token = Find(kKeywords, word)) {
        Advance(end);
        return Return(token, word);
    }
    if (const int token = Find(kFlagWords, word))
        return ScanFlagWord(token, end);
    return ScanDictionaryWord(word, end);
}

int TCaptureScanner::ScanFlagWord(int token, size_t end)
{
    owner.SetKeywordFlag(token);
    // No token is returned for a flag word, so Return cannot report the code to the owner and it
    // has to be done here.
    CodeSeen(pos);
    Advance(end);
    return kContinue;
}

int TCaptureScanner::ScanContextKeyword(const std::string& word, size_t end)
{
    const size_t next = SkipBlanks(end);
    if (word == "operator")
        return ScanOperatorStart(end);
    if (word == "template") {
        // With a parameter list the token takes in the blanks up to the '<', which is left for the
        // grammar.
        const size_t to = Ch(next) == '<' ? next : end;
        Advance(to);
        return Return(TK_TEMPLATE, Text(tokenStart, to));
    }
    if (word == "extern" && StartsWith(next, "\"C\"")) {
        Advance(next + 3);
        return Return(TK_EXTERN_C, Text(tokenStart, pos));
    }
    if ((word == "short" || word == "long") && StartsWith(next, "signed")) {
        // "short signed" gives a modifier for the first word only. The position stops at "signed",
        // which is read as the next token.
        Advance(next);
        return Return(TK_MODIFIER, Text(tokenStart, next));
    }
    if (word == "signed" || word == "unsigned") {
        const int isSigned = word == "signed";
        // Line ends may stand between the sign and its type. For "unsigned long" the result is
        // TK_UNSIGNED and "long" stays unread. For "unsigned x" int is implied, which is logged,
        // and the token is TK_UNSIGNED_INT.
        const size_t type = SkipSpace(end);
        for (const char* follower : {"int", "short", "long", "char"}) {
            if (StartsWith(type, follower)) {
                Advance(type);
                return Return(isSigned ? TK_SIGNED : TK_UNSIGNED, Text(tokenStart, type));
            }
        }
        owner.Log(TCaptureScannerOwner::SevInfo, ESP_IMPLIED_INT, "", LineAt(tokenStart));
        Advance(end);
        return Return(isSigned ? TK_SIGNED_INT : TK_UNSIGNED_INT, word);
    }
    Advance(end);
    // Only "extern", "short" and "long" get here, and the keyword table has all three, so the code
    // is not 0.
    return Return(Find(kKeywords, word), word);
}

int TCaptureScanner::ScanClassKey(int token, size_t end)
{
    const std::string word = Text(pos, end);
    // Outside a class declaration the class key is an ordinary token and the grammar reads the
    // class itself. Inside one, the whole nested class becomes a single token.
    if (owner.CurrentClassName() != nullptr && StartsNestedClass(end)) {
        CodeSeen(pos);
        customMark = pos;
        hasCustomMark = 1;
        depth = 0;
        Advance(end);
        // Set directly and not pushed, so ScanNestedClass leaves with LeaveMode(0). Using Pop
        // there would take a condition saved by someone else.
        condition = SC_NESTED_CLASS;
        return ScanNestedClass();
    }
    Advance(end);
    return Return(token, word);
}

// A class key inside a class declaration starts a nested class when, in the
// raw input after it, the first of '{', ';' and '(' outside angle brackets
// is '{'. Checking for '(' keeps a function returning a pointer to a class
// ("virtual class C* f() {...}") from swallowing the rest of the class.
int TCaptureScanner::StartsNestedClass(size_t at) const
{
    int angles = 0;
    // Comments are jumped over at each step, so a brace or semicolon inside one cannot decide the
    // answer. For " A : B<int> {" the result is 1, for " A;" it is 0.
    for (at = SkipSpaceAndComments(at); at < length; at = SkipSpaceAndComments(at + 1)) {
        const char c = text[at];
        if (c == '<')
            ++angles;
        else if (c == '>' && angles > 0)
            --angles;
        else if (angles == 0 && (c == '{' || c == ';' || c == '('))
            return c == '{';
    }
    return 0;
}

int TCaptureScanner::ScanDictionaryWord(const std::string& word, size_t end)
{
    int kind = owner.LookupWord(word.c_str());
    // An answer that is no dictionary kind (a word added with an unknown kind
    // name) is an unknown word, never a token code of its own.
    if (kind != 0 && TAbsCaptureDict::CnvToken(kind) == nullptr)
        kind = 0;
    // Built-in words were handled before, so a dictionary cannot redefine them. Macros that may
    // have arguments leave the switch by break and are read by ScanMacro. The other kinds return
    // directly.
    switch (kind) {
    case 0:
        return ScanClassName(word, end);
    case TK_CLASS:
    case TK_STRUCT:
    case TK_UNION:
        return ScanClassKey(kind, end);
    case TK_MACRO_USAGE:
    case TK_IDENTIFIER_MACRO:
    case TK_MODIFIER_MACRO:
        // Called before the position moves, so that the mark lies at the macro's name and the
        // range includes it.
        StartMacro(kind, pos);
        break;
    case TK_TYPE_MACRO:
        StartMacro(TK_TYPE, pos);
        break;
    case TK_IGNORE_MACRO:
        StartMacro(0, pos);
        break;
    case TK_STMT_MACRO:
        customMark = pos;
        hasCustomMark = 1;
        depth = 0;
        Advance(end);
        condition = SC_STMT_MACRO;
        return ScanStmtMacro();
    case TK_TYPE:
        value.range = Range(pos, end);
        Advance(end);
        return Return(TK_TYPE, word);
    case TK_IGNORE:
        // An ignored word gives no token but still counts as code for the owner.
        CodeSeen(pos);
        Advance(end);
        return kContinue;
    case TK_EXPLICIT:
    case TK_FRIEND:
    case TK_INLINE:
    case TK_STATIC:
    case TK_VIRTUAL:
        return ScanFlagWord(kind, end);
    default:
        Advance(end);
        return Return(kind, word);
    }
    Advance(end);
    return ScanMacro();
}

// The class-name tests of a word that nothing else claims: the qualified
// constructor or destructor of a definition outside its class, or the
// class's own name inside its declaration.
int TCaptureScanner::ScanClassName(const std::string& word, size_t end)
{
    const char* className = owner.CurrentClassName();
    int isClassName = 0;
    int token = TK_CLASS_NAME;
    if (className == nullptr) {
        // In "A::A" the word equals the last identifier and follows the qualifier. In "A::~A" the
        // qualifier is one token further back, with '~' between them.
        isClassName = word == lastIdentifier &&
                      (currentToken == TK_QUALIFIER || (previousToken == TK_QUALIFIER && currentToken == '~'));
    } else if (word == className) {
        token = TK_CLASS_NAME_INSIDE;
        // The class's own name is special only as "A(", "A::A" or "A::~A". In "A* next" it stays
        // an identifier, used as a type.
        const size_t next = SkipBlanks(end);
        if (Ch(next) == '(') {
            isClassName = 1;
        } else if (StartsWith(next, "::")) {
            const size_t after = SkipBlanks(next + 2);
            isClassName = Ch(after) == '~' || Text(after, IdentifierEnd(after)) == word;
        }
    }
    Advance(end);
    if (isClassName) {
        // Cleared so that a later word cannot match the name just used up. Any other word becomes
        // the identifier to compare with next.
        lastIdentifier.clear();
        return Return(token, word);
    }
    lastIdentifier = word;
    return Return(TK_IDENTIFIER, word);
}

// ---- Operators

int TCaptureScanner::ScanOperatorStart(size_t end)
{
    const size_t name = SkipBlanks(end);
    Advance(name);
    // A known operator symbol after the keyword selects SC_OPERATOR. Everything else is taken for
    // the type of a conversion operator.
    if (OperatorNameLength(text + std::min(name, length), length - std::min(name, length)) > 0) {
        condition = SC_OPERATOR;
        return ScanOperator();
    }
    condition = SC_CAST_OPERATOR;
    return ScanCastOperator();
}

int TCaptureScanner::ScanOperator()
{
    // Set first, so that both ways out of this method leave the scanner in INITIAL.
    condition = SC_INITIAL;
    tokenStart = pos;
    const size_t n = OperatorNameLength(Ptr(pos), length - std::min(pos, length));
    if (n == 0)
        return kContinue;
    const std::string name = Text(pos, pos + n);
    Advance(pos + n);
    // The token's text is only the symbol, while value.str has the full name with exactly one
    // blank, however the source was spaced.
    value.str = ("operator " + name).c_str();
    return Return(TK_OPERATOR, name);
}

int TCaptureScanner::ScanCastOperator()
{
    const size_t start = pos;
    tokenStart = pos;
    depth = 0;
    while (!AtEnd()) {
        if (pos - start > static_cast<size_t>(bufferSize))
            return Fatal("Token buffer overflow!");
        const int c = Ch(pos);
        // The type ends at the first '(' outside braces: "const char*()" gives the name "const
        // char*", and the '(' is left for the grammar.
        if (c == '(' && depth == 0) {
            condition = SC_INITIAL;
            const std::string name = Text(start, pos);
            value.str = ("operator " + name).c_str();
            return Return(TK_CAST_OPERATOR, name);
        }
        if (c == '{')
            ++depth;
        // No parameter list was found before the declaration ended. At depth 0 the text is given
        // up as custom code. A ';' inside braces does not end it, but the '}' that brings the
        // depth back to 0 does.
        if (c == ';' || c == '}') {
            if (c == '}' && depth > 0)
                --depth;
            if (depth == 0) {
                Advance(pos + 1);
                condition = SC_INITIAL;
                return Return(TK_CUSTOM_CODE, "<Cast Operator>");
            }
        }
        Advance(pos + 1);
    }
    condition = SC_INITIAL;
    return kContinue;
}

// ---- Directives and marker comments

// The directive whose '#' (after blanks) is at `at`, with the end of its
// word; 0 when the word is none of the directives.
int TCaptureScanner::DirectiveToken(size_t at, size_t& wordEnd) const
{
    const size_t hash = SkipBlanks(at);
    if (Ch(hash) != '#')
        return 0;
    // Blanks may stand on both sides of the '#', so "  # define" is found as well.
    const size_t word = SkipBlanks(hash + 1);
    wordEnd = IdentifierEnd(word);
    return Find(kDirectives, Text(word, wordEnd));
}

int TCaptureScanner::ScanDirective()
{
    size_t wordEnd = 0;
    const int token = DirectiveToken(pos, wordEnd);
    switch (token) {
    case 0:
        // Only the '#' is passed over; the rest of the line is then read as ordinary text.
        Advance(SkipBlanks(pos) + 1);
        return kContinue;
    case TK_POUND_INCLUDE:
        // Stops after the word, so the file name is still to be read by the following calls.
        Advance(wordEnd);
        return Return(token, Text(tokenStart, wordEnd));
    case TK_POUND_IF:
    case TK_POUND_IFDEF:
    case TK_POUND_IFNDEF:
    case TK_POUND_ELIF:
        return StartConditional(token, wordEnd);
    case TK_POUND_ELSE:
    case TK_POUND_ENDIF:
        return ElseOrEndif(token, wordEnd);
    default:
        break;
    }
    CodeSeen(tokenStart);
    // For the remaining directives the range covers the whole line, from the blanks before the
    // '#'. The mark is set before the position moves past the word.
    customMark = tokenStart;
    hasCustomMark = 1;
    modeToken = token;
    Advance(wordEnd);
    if (token == TK_POUND_DEFINE) {
        Push(SC_DEFINE, 0);
        return ScanDefine();
    }
    Push(SC_PREPROCESSOR_STMT, 0);
    return ScanPreprocessorStmt();
}

int TCaptureScanner::ScanMarkerComment()
{
    if (StartsWith(pos, "//:Associate with")) {
        // Only the phrase itself is consumed, and the rest of the line is scanned normally after
        // the token.
        Advance(pos + std::strlen("//:Associate with"));
        return Return(TK_ASSOCIATE_WITH, Text(tokenStart, pos));
    }
    const int ignore = MarkerAt(pos, "Ignore");
    if (!ignore && !MarkerAt(pos, "Custom")) {
        ScanComment();
        return kContinue;
    }
    Push(ignore ? SC_IGNORE_COMMENT : SC_CUSTOM_CODE_COMMENT, 0);
    // The block's text starts on the line after the marker, so the marker line is not in the
    // range.
    Advance(LineEnd(text, length, pos) + 1);
    customMark = pos;
    hasCustomMark = 1;
    return kContinue;
}

int TCaptureScanner::ScanIgnoreComment(int custom)
{
    const char* endMarker = custom ? "End Custom" : "End Ignore";
    // The text is searched character by character for the end marker. Comments, directives and
    // literals inside the block have no effect and are not reported.
    while (!AtEnd()) {
        if (!MarkerAt(pos, endMarker)) {
            Advance(pos + 1);
            continue;
        }
        tokenStart = pos;
        // Taken while the position is still at the end marker, which keeps the marker out of the
        // block.
        const TTextRange range = Range(customMark, pos);
        Advance(LineEnd(text, length, pos));
        LeaveMode(1);
        if (custom) {
            value.range = range;
            return ReturnExtracted(TK_CUSTOM_CODE_COMMENT);
        }
        // Ignored text gives no token. It is logged, with the line of the end marker, unless the
        // file is a generated one.
        if (!owner.IsGeneratedFile()) {
            owner.Log(TCaptureScannerOwner::SevInfo, ESP_IGNORING_TEXT_BLOCK, "", LineAt(tokenStart));
            owner.LogDetail(std::string(range.begin(), range.end()).c_str());
        }
        return kContinue;
    }
    return LeaveMode(1);
}

int TCaptureScanner::ScanDefine()
{
    return ScanDirectiveLine(1);
}

int TCaptureScanner::ScanPreprocessorStmt()
{
    return ScanDirectiveLine(0);
}

// The rest of a `#define` or of another preprocessor line (a backslash
// before the line end continues either), returned as the directive's token
// with its range.
int TCaptureScanner::ScanDirectiveLine(int isDefine)
{
    while (!AtEnd()) {
        // A block comment may span lines without ending the directive, since its line ends are
        // consumed along with it.
        if (SkipCommentOrLiteral(0))
            continue;
        const int c = Ch(pos);
        if (const size_t continuation = ContinuationAt(pos); continuation != 0) {
            Advance(pos + continuation);
        } else if (c == '\n') {
            Advance(pos + 1);
            // The closing line end is already consumed and is part of the range. Continued lines
            // are included with their backslashes.
            value.range = Range(customMark, pos);
            const int token = isDefine ? TK_POUND_DEFINE : modeToken;
            LeaveMode(1);
            return ReturnExtracted(token);
        } else {
            Advance(pos + 1);
        }
    }
    return LeaveMode(1);
}

// ---- Conditionals

int TCaptureScanner::StartConditional(int token, size_t wordEnd)
{
    // The owner learns of the conditional here and gets its expression later, from ScanBuildTag,
    // once the line has been read.
    owner.BeginConditional(token, Ptr(tokenStart), LineAt(tokenStart));
    if (condition == SC_EXTRACT_PARMS) {
        Flush();
        // Text before the directive shows that the conditional begins in the middle of a
        // parameter, so its tag must not be applied to the parameter as a whole.
        if (!IsBlankText(accumulated))
            parmStart = 0;
    }
    // The directive itself belongs to no accumulated text.
    Flush();
    Advance(wordEnd);
    if (hasAccMark)
        accMark = pos;
    conditionalToken = token;
    // The accumulator now starts behind the directive's word and collects only the expression.
    if (!Push(SC_EXTRACT_BUILD_TAG))
        return TK_FATAL;
    return ScanBuildTag();
}

int TCaptureScanner::ScanBuildTag()
{
    while (!AtEnd()) {
        if (SkipCommentOrLiteral(0))
            continue;
        if (const size_t continuation = ContinuationAt(pos); continuation != 0) {
            Advance(pos + continuation);
            continue;
        }
        if (Ch(pos) != '\n') {
            Advance(pos + 1);
            continue;
        }
        // Flushed before the line end is consumed, so the expression does not contain it. Comments
        // are missing as well, because ScanComment moves the mark past them.
        Flush();
        const std::string expression = Trim(JoinContinuedLines(accumulated));
        // Must come before Pop, which puts the outer text's mark at the position: the outer text
        // then continues on the next line.
        Advance(pos + 1);
        Pop();
        owner.ConditionalExpression(conditionalToken, expression.c_str());
        Record(conditionalToken, expression, LineAt(tokenStart));
        return kContinue;
    }
    Pop();
    return kContinue;
}

int TCaptureScanner::ElseOrEndif(int token, size_t wordEnd)
{
    const size_t lineEnd = LineEnd(text, length, wordEnd);
    Record(token, Text(tokenStart, lineEnd), LineAt(tokenStart));
    Flush();
    if (condition == SC_EXTRACT_PARMS && !IsBlankText(accumulated)) {
        // Read before the owner handles the directive below, while the tag is still the one that
        // covered this text. For "int a" between #ifdef and #endif, EndParameter finds the tag
        // here when it reaches the comma.
        const String buildTag = owner.CurrentBuildTag();
        if (buildTag.Len() > 0) {
            pendingBuildTag = buildTag;
            parmStart = 0;
        }
    }
    // Whatever follows the word on the line, such as a comment, is dropped. The line end itself
    // stays and is read as white space.
    Advance(lineEnd);
    if (hasAccMark)
        accMark = pos;
    // The owner refuses a directive by returning 0, and the grammar then gets TK_FAILURE.
    if (!owner.ElseOrEndif(token))
        return ReturnExtracted(TK_FAILURE);
    return kContinue;
}

// ---- Pieces of every mode

int TCaptureScanner::SkipCommentOrLiteral(int literals)
{
    // A result of 1 means that the position has moved, so the caller must start its loop again and
    // read the character anew. With literals set to 0, the mode has to deal with quotes itself.
    if (StartsWith(pos, "/*") || StartsWith(pos, "//")) {
        ScanComment();
        return 1;
    }
    const int c = Ch(pos);
    if (literals && (c == '"' || c == '\'')) {
        Advance(LiteralEnd(pos));
        return 1;
    }
    return 0;
}

// Pass 1 for a mode entered by Push and 0 for one that set the condition directly; a wrong value
// would lose a saved condition or leave one on the stack. Returning kContinue lets a mode that hit
// the end of the text return this call's result.
int TCaptureScanner::LeaveMode(int pushed)
{
    hasCustomMark = 0;
    if (pushed)
        Pop();
    else
        condition = SC_INITIAL;
    return kContinue;
}
