// The capture grammar's engine: the LALR(1) parser generated from
// capturegrammar.y, the value its stack entries carry and the scratch state
// its actions share.
//
// `TCaptureGrammar` runs one parse of one file for a `TCaptureParser`: it
// owns the scanner of the file and serves as the scanner's owner (keyword
// flags, dictionary look-ups, logging, conditional lines), turns the
// scanner's tokens into stack values, and gives the actions the helpers they
// need to build attribute objects and call the symbol table. The attribute
// objects the actions make belong to the parser's pending chain; stack values
// only point at them. One grammar per parse, one thread.
#pragma once

#include <string>

#include "capture/conditionalsplit.h"
#include "capture/gaobjects.h"
#include "capture/scanner.h"
#include "kernel/textrange.h"

class TCaptureParser;
class TCaptureSymbolTable;

// One stack entry of the grammar. Copied on every reduction; the pointers
// borrow objects of the parser's pending chain.
struct TCaptureValue {
    TCaptureValue() = default;
    TCaptureValue(const TCaptureValue&) = default;
    // A copy: most values have one of their texts empty, which is cleared
    // without a call into the string's assignment.
    TCaptureValue& operator=(const TCaptureValue& other)
    {
        if (this == &other)
            return *this;
        CopyText(text, other.text);
        range = other.range;
        CopyText(str, other.str);
        access = other.access;
        classType = other.classType;
        classSpec = other.classSpec;
        record = other.record;
        parmList = other.parmList;
        return *this;
    }
    ~TCaptureValue() = default;

    static void CopyText(std::string& to, const std::string& from)
    {
        if (from.empty())
            to.clear();
        else
            to = from;
    }

    std::string text;  // the token's text
    TTextRange range;  // an extracted text
    std::string str;   // computed text: names, type texts, declarator patterns
    int access = 0;
    int classType = 0;
    TGA_ClassSpecifier* classSpec = nullptr;
    TGA_DataRecord* record = nullptr;
    TGA_FnParmList* parmList = nullptr;
};

class TCaptureGrammar : public TCaptureScannerOwner {
public:
    // The parser's stack holds at most this many states.
    static constexpr int StackDepth = 150;

    explicit TCaptureGrammar(TCaptureParser& parser);
    ~TCaptureGrammar() override;
    TCaptureGrammar(const TCaptureGrammar&) = delete;
    TCaptureGrammar& operator=(const TCaptureGrammar&) = delete;

    // Parses [begin, begin + length): 0 when the input was accepted, 1 after
    // a syntax error, a stack overflow or a scanner failure.
    int Run(const char* begin, size_t length);

    TCaptureParser& Parser() { return parser; }
    TCaptureSymbolTable& Table();
    TCaptureScanner& Scanner() { return scanner; }

    // ---- The engine's side
    // The next token and its value: a token code of capture/tokens.h, with
    // TK_FATAL after a scanner failure.
    int Lex(TCaptureValue& value);
    // The engine's error report: a syntax error is diagnosed from the token
    // history, "memory exhausted" is the stack overflow.
    void Error(const char* message);
    // An action that starts an extraction ran with a look-ahead token read
    // already (it would extract from the wrong place).
    void LookaheadFault();

    // ---- Scratch state of the actions
    std::string pre_qualifiers;
    std::string base_type;
    std::string post_qualifiers;
    std::string type_specifier;
    std::string name;
    std::string TmpStr1;
    std::string TmpStr2;
    TGA_FnParmList* pendingParmList = nullptr;  // the list a '(' opened
    TGA_DataRecord* pendingRecord = nullptr;    // a map or table entry being read
    TTextRange pendingRange;                    // an interface part's body
    // The comments before a map's begin macro, kept from its arguments: a
    // map kept as text begins with them.
    TCompoundTextRange heldDescription;
    // The conditional the class head being read stands in (0: none).
    int classHeadContextId = 0;
    // The conditional the base being read stands in, and its tag: taken on
    // the base's first token, before the parser's look-ahead reads past it.
    int baseContextId = 0;
    String baseTag;
    void ClearScratch();

    // ---- Helpers of the actions
    // `a` and `b` with a blank between them when both are not empty.
    static std::string WordAppend(const std::string& a, const std::string& b);
    // The text between two code-1 characters.
    static std::string Marked(const std::string& text);
    static std::string RangeText(const TTextRange& range);
    static std::string Compressed(const std::string& text);
    // A data record named `text` in the pending chain; `withTag` gives it the
    // build tag of the innermost conditional.
    TGA_DataRecord* NewRecord(const std::string& text, int withTag);
    TGA_DataRecord* NewBaseRecord(const std::string& text, int isVirtual, ACCESS access);
    // Notes the conditional the next base of a class head stands in.
    void BeginBaseSpecifier();
    // A base of the class head, with the tag of the conditional it stands in.
    TGA_DataRecord* NewBaseSpecifier(const std::string& text, ACCESS access);
    TGA_DataRecord* NewIncludeRecord(const std::string& text, int system, int noDelimiters);
    TGA_ClassSpecifier* NewClassSpecifier(const std::string& text);
    // The head's parts set on the specifier made for its name (null: the
    // head has no such part); modifiers lose their marks.
    TGA_ClassSpecifier* CompleteClassHead(TGA_ClassSpecifier* spec, int classType, const std::string* modifiers,
        const std::string* templateArgs, TGA_DataRecord* bases);
    TGA_FnParmList* NewParmList();
    // The comments collected before the object become its description.
    void ClaimDescription(TGA_Object* object);
    // The declarator claims the innermost conditional that nothing claimed.
    void DeclaratorBuildTagStep();
    // The module element ends: the parser's state and the scratch.
    void FinishModuleElement();
    // A class member ends.
    void FinishMember();
    // The function of an `init-declarator`.
    void AddFunctionDeclarator(const TCaptureValue& declarator, const TCaptureValue& parms, const TCaptureValue& cv,
        const TCaptureValue& exceptions, const TCaptureValue& pure, const TCaptureValue& body);
    // A data item of an `init-declarator`.
    void AddDataDeclarator(const std::string& pattern, const TTextRange& initializer);
    // A declaration whose only name was read as a type.
    void AddImpliedIntDeclaration(const TTextRange& initializer);
    // Such a declaration that had a declarator after all: the scratch state
    // into the trace, nothing captured.
    void TraceUnexpectedDeclarator();
    // A function whose only texts are its name, its leading specifiers and
    // its ranges (constructors, destructors, cast operators).
    void AddSpecialFunction(const std::string& fnName, const TCaptureValue& parms, const std::string& callType,
        const TTextRange& pure, const TTextRange& body, TGA_DataRecord* initializers, TGA_DataRecord* exceptions,
        const char* qualifier = nullptr);

    // ---- TCaptureScannerOwner
    void SetKeywordFlag(int token) override;
    const char* CurrentClassName() override;
    int LookupWord(const char* word) override;
    void Log(int severity, int code, const char* text, int line) override;
    void LogDetail(const char* text) override;
    int TracingEnabled() override;
    int IsGeneratedFile() override;
    int OfferComment(const TCaptureComment& comment) override;
    void KeepComment(const TCaptureComment& comment) override;
    void BeginConditional(int token, const char* position, int line) override;
    void ConditionalExpression(int token, const char* condition) override;
    int ElseOrEndif(int token) override;
    String CurrentBuildTag() override;
    void CodeSeen(const char* token) override;

private:
    // Whether the history holds code of a declaration not yet ended.
    int DeclarationOpen() const;

    TCaptureParser& parser;
    TCaptureScanner scanner;
    TConditionalSplitWatch splits;
    int stackOverflow = 0;
};

// The generated parser (capturegrammar.y).
int CaptureGrammarParse(TCaptureGrammar& g);
