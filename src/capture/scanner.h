// The capture scanner: the text of one C or C++ source file as the token
// stream of the capture grammar.
//
// It is not a compiler's lexer. It recognises declaration keywords, names and
// a few punctuation characters (returned as their own codes), and leaves the
// rest to be carried as text: on request of the grammar it switches into an
// extraction mode that returns a whole function body, initializer, parameter,
// macro call, typedef or preprocessor line as one token whose value is an
// exact range into the scanned text. Comments, conditional directives and the
// code seen go to the owner (`TCaptureScannerOwner`), which the parse driver
// implements; names that are not keywords are looked up in the owner's
// capture dictionary.
//
// The scanner never copies the text and never writes into it: the caller
// keeps the text alive while the scanner and the ranges it handed out are
// used. At the text's end it delivers one synthetic newline, then the end of
// input (code 0), so every file ends with a newline. A token longer than the
// buffer size, or a start-condition stack or push-back stack past its bound,
// logs error 3001 and makes `NextToken` answer -2 from then on.
//
// The last 100 tokens are kept with their lines and start conditions for the
// diagnosis of syntax errors (`LogTokenHistory`). One scanner per parsed file;
// one thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "capture/tokens.h"
#include "kernel/parsersupport.h"
#include "kernel/string.h"
#include "kernel/textrange.h"

// The rule sets in force. Every mode but INITIAL is entered by an operation of
// the grammar, a directive or a comment, and returns to the one before it.
enum CAPTURE_START_CONDITION : int {
    SC_INITIAL = 0,
    SC_ARRAY_BOUNDS,
    SC_CAST_OPERATOR,
    SC_CUSTOM_CODE_COMMENT,
    SC_DEFINE,
    SC_EXTRACT_BRACE_BLOCK,
    SC_EXTRACT_BUILD_TAG,
    SC_EXTRACT_COMMENT,
    SC_EXTRACT_COMMENTS_ONLY,
    SC_EXTRACT_DELIMITED_NAME,
    SC_EXTRACT_INITIALIZER,
    SC_EXTRACT_MACRO,
    SC_EXTRACT_PARMS,
    SC_EXTRACT_TO_DELIM,
    SC_IGNORE_COMMENT,
    SC_NESTED_CLASS,
    SC_OPERATOR,
    SC_PREPROCESSOR_STMT,
    SC_STMT_MACRO,
    SC_TEMPLATE_TYPE
};

// The name of a start condition ("INITIAL", "EXTRACT_PARMS", ...).
const char* CaptureStartConditionName(int condition);

// A parameter of a function or template parameter list, as the scanner cut it
// out: its text with white space compressed, and the build tag it takes from
// the conditional round it (empty for none).
struct TCaptureParmRecord {
    String name;
    String buildTag;
};

// A token's text: null until a token has set one, then the text of the
// last token, in a buffer that keeps its room from token to token.
class TCaptureTokenText {
public:
    TCaptureTokenText& operator=(const char* s)
    {
        isNull = s == nullptr;
        if (isNull)
            text.clear();
        else
            text.assign(s);
        return *this;
    }
    int IsNull() const { return isNull; }
    int Len() const { return static_cast<int>(text.size()); }
    operator const char*() const { return isNull ? nullptr : text.c_str(); }

private:
    std::string text;
    int isNull = 1;
};

// What the scanner publishes with every token. Fields keep their contents
// between tokens; each rule sets the ones it names.
struct TCaptureTokenValue {
    TCaptureTokenText text;                      // the text recorded in the token history
    TTextRange range;                            // extracted tokens: the range in the scanned text
    TStr str;                                    // computed text: operator names, bounds, template arguments, names
    std::shared_ptr<TCaptureParmRecord> record;  // a parameter; null for none
};

// A comment as it ended: its range (delimiters included; a line comment ends
// before the blanks ahead of its newline), whether it began with "//", the
// newlines inside it and the start condition it began in.
struct TCaptureComment {
    TTextRange range;
    int lineComment = 0;
    int newlines = 0;
    int startCondition = SC_INITIAL;
};

// What the scanner needs of the parse that drives it.
class TCaptureScannerOwner {
public:
    enum Severity { SevError = 0, SevWarning = 1, SevInfo = 2 };

    virtual ~TCaptureScannerOwner() = default;

    // `explicit`, `friend`, `inline`, `static` or `virtual` was read (the
    // token code of the word).
    virtual void SetKeywordFlag(int token) = 0;
    // The name of the class whose declaration is being read; null outside one.
    virtual const char* CurrentClassName() = 0;
    // The capture dictionary's kind of the word (a token code), 0 when unknown.
    virtual int LookupWord(const char* word) = 0;
    // Logs a message-library status with the scanner's current line.
    virtual void Log(int severity, int code, const char* text, int line) = 0;
    // Logs a detail line under the last message.
    virtual void LogDetail(const char* text) = 0;
    // Whether the log traces (the token history is logged only then, unless forced).
    virtual int TracingEnabled() = 0;
    // Whether the scanned file carries the generator's identification line.
    virtual int IsGeneratedFile() = 0;

    // A comment ended. Answers non-zero when it took the comment (a marker,
    // a ClassWizard line, a heading or divider to drop, a history line...);
    // otherwise the scanner applies the rules of its start condition and
    // hands what is left to `KeepComment`.
    virtual int OfferComment(const TCaptureComment& comment) = 0;
    virtual void KeepComment(const TCaptureComment& comment) = 0;

    // `#if`, `#ifdef`, `#ifndef` or `#elif` (the directive's token) begins at
    // `position` on `line`.
    virtual void BeginConditional(int token, const char* position, int line) = 0;
    // Its condition line ended, with the condition text trimmed.
    virtual void ConditionalExpression(int token, const char* condition) = 0;
    // `#else` or `#endif` (the directive's token); 0 makes the scanner answer
    // `<failure>`.
    virtual int ElseOrEndif(int token) = 0;
    // The formatted expression of the innermost conditional that gives new
    // records a build tag; empty when there is none.
    virtual String CurrentBuildTag() = 0;

    // Code was seen; `token` is where the token or word begins in the text,
    // null for a token at the text's end (a character pushed back there).
    virtual void CodeSeen(const char* token) = 0;
};

class TCaptureScanner {
public:
    // The size of the parse driver's token buffer.
    static constexpr int DefaultBufferSize = 8192;
    // Saved start conditions, far more than the modes ever nest.
    static constexpr int MaxStackDepth = 32;
    static constexpr int HistorySize = 100;
    // The code of end-of-input entries in the token history.
    static constexpr int HistoryEvent = -1;

    // One entry of the token history; an empty entry has line -1.
    struct THistoryEntry {
        int line = -1;
        int startCondition = SC_INITIAL;
        int code = 0;
        std::string text;
    };

    TCaptureScanner(TCaptureScannerOwner& owner, int bufferSize = DefaultBufferSize);
    virtual ~TCaptureScanner();
    TCaptureScanner(const TCaptureScanner&) = delete;
    TCaptureScanner& operator=(const TCaptureScanner&) = delete;

    // Starts over on the text [begin, begin + length), which the caller keeps.
    void SetInput(const char* begin, size_t length);
    // The next token code: 0 at the end of input, -2 after a fatal failure.
    int NextToken();
    const TCaptureTokenValue& Value() const { return value; }

    // ---- Operations of the grammar's actions
    // The body or list that follows: up to the matching '}' (included or
    // pushed back), as `multiLine` when it spans a newline, else `singleLine`.
    void ExtractBraceBlock(int multiLine, int singleLine, int startAtToken, int includeBrace);
    // Up to `delimiter` (pushed back), into `str`; `<failure>` at a newline.
    void ExtractDelimitedName(char delimiter, int token);
    // Up to ',' or ';' outside parentheses and braces, trimmed, without one
    // pair of enclosing braces.
    void ExtractInitializer(int token);
    // A macro name and its parenthesised arguments; token 0 drops them.
    void ExtractMacro(int token, int startAtToken);
    // The parameters of a list, one token (with its record) each.
    void ExtractParms(int token);
    // Up to `delimiter` outside braces, which is included or pushed back.
    void ExtractToDelimiter(int token, char delimiter, int inclusive);
    // The bound of '[' just read, into `str`.
    void BeginArrayBounds();
    // The argument list of '<' just read, into `str` with the brackets.
    void BeginTemplateType();
    // Makes the next token `<no-brace>` when the next significant character
    // is not `expected`.
    void ExpectChar(char expected);
    // Takes the next character when it is `expected`, after blanks on the
    // same line: 1 when taken. A macro call kept as text keeps the ';'
    // written after it.
    int TakeChar(char expected);
    // Reads tokens up to one equal to `token` (or the end of input); answers
    // the range from before the first to the start of the last, which is
    // returned again by the next `NextToken`.
    TTextRange ExtractUntilToken(int token);
    // Pushes a character back; it is read before the text again.
    void Unput(char c);

    // ---- Operations of the comment classification
    // Starts collecting a ClassWizard region at the comment being classified;
    // 0 when a region is open already.
    int BeginCWizCustomCode();
    // Ends it at the current position; 0 when none is being collected.
    int EndCWizCustomCode();

    // Just after the current token.
    const char* GetLexerPos() const;
    int GetLine() const;
    // The text's last line, 0 for an empty text: the end of the text and the
    // made-up final line end are counted past it, and a place told to a
    // person is never.
    int GetLastLine() const;
    int GetStartCondition() const { return condition; }
    int IsFatal() const { return fatal; }

    // The history, oldest first, without empty entries.
    std::vector<THistoryEntry> History() const;
    void ClearHistory();
    // Logs the history as detail lines, one per source line; only while the
    // log traces, unless `force`.
    void LogTokenHistory(const char* title, int force);
    // Logs a syntax error with the likely cause the history shows (3505,
    // 3506, 3508, 3500), else 3001 with the identifiers the dictionary may
    // lack; then the history.
    void DiagnoseSyntaxError();
    // Logs error 3001 with `text` at the current token's line.
    void ReportError(const char* text);

private:
    struct TSavedCondition {
        int condition;
        std::string text;
        size_t mark;
        int hasMark;
    };
    // A rule's action that returns no token: scanning goes on.
    static constexpr int kContinue = -1000;

    // Input.
    // The character at `at`: the made-up line end just past the text, -1
    // beyond it.
    int Ch(size_t at) const
    {
        if (at < length)
            return static_cast<unsigned char>(text[at]);
        return at == length ? '\n' : -1;
    }
    const char* Ptr(size_t at) const;
    void Advance(size_t to)
    {
        if (to <= length)
            pos = std::max(pos, to);
        else
            AdvanceToEnd();
    }
    // Advance past the text: the made-up line end is recorded once.
    void AdvanceToEnd();
    int AtEnd() const { return pos > length; }
    int LineAt(size_t at) const;
    size_t SkipBlanks(size_t at) const;
    size_t SkipSpace(size_t at) const;
    size_t IdentifierEnd(size_t at) const;
    size_t LiteralEnd(size_t at) const;
    // The length of a backslash and the line end after it at `at` (a
    // preprocessor line continued on the next), 0 when none is there.
    size_t ContinuationAt(size_t at) const;
    size_t SkipSpaceAndComments(size_t at) const;
    int StartsWith(size_t at, const char* prefix) const
    {
        if (at > length)
            return 0;
        for (size_t i = 0; prefix[i] != '\0'; ++i) {
            if (at + i >= length || text[at + i] != prefix[i])
                return 0;
        }
        return 1;
    }
    int MarkerAt(size_t at, const char* word) const;
    std::string Text(size_t from, size_t to) const;
    TTextRange Range(size_t from, size_t to) const;

    // Start conditions and the text accumulator.
    int Push(int newCondition, int markHere = 1);
    void Pop();
    void Flush();
    void SetMark(size_t at);

    // Results and failures.
    int Return(int code, const std::string& text);
    int ReturnExtracted(int code);
    int Fatal(const char* detail);
    void LogError(int code, const char* text);
    void Record(int code, const std::string& text, int line);
    void CodeSeen(size_t at);

    // The rules of each start condition.
    int ScanInitial();
    int ScanWord(size_t end);
    int ScanKeyword(const std::string& word, size_t end);
    int ScanContextKeyword(const std::string& word, size_t end);
    int ScanDictionaryWord(const std::string& word, size_t end);
    int ScanClassKey(int token, size_t end);
    int ScanClassName(const std::string& word, size_t end);
    int ScanOperatorStart(size_t end);
    int ScanOperator();
    int ScanCastOperator();
    int ScanDirective();
    int ScanMarkerComment();
    int ScanIgnoreComment(int custom);
    int ScanDefine();
    int ScanDirectiveLine(int isDefine);
    int ScanPreprocessorStmt();
    int ScanBuildTag();
    int ScanNestedClass();
    int ScanStmtMacro();
    int ScanBraceBlock();
    int ScanDelimitedName();
    int ScanInitializer();
    int ScanMacro();
    int ScanParms();
    int ScanToDelimiter();
    int ScanArrayBounds();
    int ScanTemplateType();
    int ScanCommentsOnly();
    int Dispatch();

    // Pieces that several modes share.
    int StartsNestedClass(size_t at) const;
    int DirectiveToken(size_t at, size_t& wordEnd) const;
    int ScanParmDirective();
    void StartMacro(int token, size_t mark);
    int ScanFlagWord(int token, size_t end);
    int StartConditional(int token, size_t wordEnd);
    int ElseOrEndif(int token, size_t wordEnd);
    int EndParameter(char delimiter);
    // A comment, or with `literals` a character or string literal, at the
    // current position is read as a unit; 0 when none is there.
    int SkipCommentOrLiteral(int literals);
    // Ends the current mode (popped when it was pushed, else back to
    // INITIAL) with no token.
    int LeaveMode(int pushed);
    void ScanComment();
    void CommentByCondition(const TCaptureComment& comment);
    int ParmWordComment(const TCaptureComment& comment);

    TCaptureScannerOwner& owner;
    int bufferSize;
    TCaptureTokenValue value;

    const char* text = nullptr;
    size_t length = 0;
    size_t pos = 0;  // 0 .. length + 1; length is the synthetic newline
    size_t tokenStart = 0;
    size_t lastTokenStart = 0;  // where the last returned token began
    int finalNewlineSeen = 0;
    int eofSeen = 0;
    int fatal = 0;
    int condition = SC_INITIAL;
    std::vector<TSavedCondition> stack;
    std::vector<char> pushedBack;
    int pendingToken = 0;
    int previousToken = 0;
    int currentToken = 0;
    std::string lastIdentifier;

    std::string accumulated;  // text of the accumulating modes
    size_t accMark = 0;
    int hasAccMark = 0;
    size_t customMark = 0;  // the start of the open range; valid while hasCustomMark
    int hasCustomMark = 0;
    size_t commentStart = 0;

    // Mode state.
    int depth = 0;       // braces, brackets or angles of the current mode
    int parenDepth = 0;  // macros, initializers, parameters
    int modeToken = 0;   // the token the current extraction returns
    int includeBrace = 0;
    int multiLineToken = 0;
    int inclusive = 0;
    char delimiter = 0;
    int newlines = 0;
    int parmStart = 0;       // at the start of a parameter
    String pendingBuildTag;  // for the next parameter record
    int conditionalToken = 0;
    int cwizToken = 0;
    int cwizEndReached = 0;
    TTextRange cwizRange;
    size_t initializerStart = 0;
    int hasInitializerStart = 0;

    mutable size_t lineCacheAt = 0;  // LineAt's last answer, to count on from
    mutable int lineCacheLine = 1;
    mutable int lastLine = -1;  // GetLastLine's answer once asked, -1 before

    std::array<THistoryEntry, HistorySize> history;
    int historyNext = 0;
    int historyUsed = HistorySize;  // entries recorded since the last clear
};
