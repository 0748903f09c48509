// Build-tag expressions: the conditions of build tags and of the template
// generator's %if, in the syntax of the C preprocessor's #if line.
//
// - `TBuildTagExprCompiler`: the lexer and the precedence parser that turn a
//   text into a tree (names, numbers, character and string constants,
//   `defined`, the C operators with C precedence and grouping, ?:). It only
//   tells success from failure: a text that does not compile gives no tree.
// - `TBuildTagExprNode`: one node of the tree; it owns its children.
// - `TBuildTagExpr`: one expression, its source text and (once compiled) its
//   tree; it evaluates against a `TGenDictionary`, optimises (pushes negations
//   down, drops double negations and unary plus), inverts, recognises and
//   builds the `defined(...)` forms, and formats the tree back into text.
//
// Formatting gives a text that means the same to a C preprocessor: a right
// operand of the same precedence keeps its parentheses (a-(b-c), but
// a && b && c), a sign is never written next to the same sign ("a- -b", not
// the decrement "a--b"), nor right after a number that ends in an exponent
// letter ("0xe - b", not the single malformed number "0xe-b").
//
// The optimiser keeps the value of every subexpression whose value counts.
// A name may hold a string, whose -, ~ or + is a number (its first
// character's code) and whose logical value is empty, and a step over names
// could reach -2147483648, which is a string to the result type: so the
// rules that push -, ~ or + into an operator or drop them (+x, - -x, ~~x,
// !-x, a + -b, -a && -b) apply only over constants, where it can see that the
// value stays;
// !!x becomes x only where just its truth counts (the whole condition, the
// operands of !, && and ||, the condition of ?:).
//
// Evaluation never fails: a name evaluates to its dictionary or environment
// value, else to its own text (the dictionary records 1401); && and || do not
// short-circuit. A ?: whose condition is not a number takes the second
// alternative, as a preprocessor takes an unknown name for 0. Nothing here is
// shared between threads.
#pragma once

#include <string>

#include "kernel/string.h"
#include "model/buildtagresult.h"

class TGenDictionary;

class TBuildTagExprNode {
public:
    TBuildTagExprNode(
        int code, const char* text, TBuildTagExprNode* child0 = nullptr, TBuildTagExprNode* child1 = nullptr);
    TBuildTagExprNode(const TBuildTagExprNode&) = delete;
    TBuildTagExprNode& operator=(const TBuildTagExprNode&) = delete;
    // Deletes the children.
    ~TBuildTagExprNode();

    int GetCode() const { return code; }
    void SetCode(int newCode) { code = newCode; }
    // The token text of a name, number, character or string; empty otherwise.
    const char* GetText() const { return text.c_str(); }
    TBuildTagExprNode* GetChild(int i) const { return child[i]; }
    // The number of levels of the subtree as it was built (one for a leaf);
    // rewriting the children afterwards does not change it.
    int GetHeight() const { return height; }
    void SetChild(int i, TBuildTagExprNode* node) { child[i] = node; }
    // Detaches child i and hands it to the caller.
    TBuildTagExprNode* TakeChild(int i);
    // A copy of the whole subtree.
    TBuildTagExprNode* Clone() const;

    // What the text Format(0) writes for the subtree asks of the compiler:
    // its deepest nesting as the compiler counts it (a level for each
    // parenthesis, prefix operator and ?: alternative around an atom, and
    // one for the atom), and the number of levels of the subtree as it is
    // now.
    struct Extent {
        int nesting;
        int height;
    };
    Extent Measure() const;

    TBuildTagResult Evaluate(TGenDictionary& dict) const;
    // Fully parenthesised when `fullParens` is non-zero.
    String Format(int fullParens) const;
    // One optimisation pass over the subtree at `node`; answers the node now
    // in its place and adds the rules applied to `changes`. With `truthOnly`
    // only whether the subtree's value is 0 counts (a condition), which
    // allows !!x to become x.
    static TBuildTagExprNode* OptimizePass(TBuildTagExprNode* node, int& changes, int truthOnly);

private:
    // Child i is written in parentheses.
    bool InParentheses(int i, int fullParens) const;
    String ChildText(int i, int fullParens) const;
    // The first rule that fits `node`; the node now in its place, or null
    // when no rule fits.
    static TBuildTagExprNode* ApplyRule(TBuildTagExprNode* node, int truthOnly);

    int code;
    int height;
    std::string text;
    TBuildTagExprNode* child[2];
};

class TBuildTagExprCompiler {
public:
    // Token codes: bits 4-7 the precedence, 0x200 operator (and atom), 0x400
    // atom, 0x800 padded with blanks, 0x100 prefix, defined and ?:.
    enum Token : int {
        t_name = 0x6F0,
        t_number = 0x6F1,
        t_char = 0x6F2,
        t_string = 0x6F3,
        t_defined = 0x3D0,
        t_plus = 0x3C0,
        t_minus = 0x3C1,
        t_bitwise_not = 0x3C2,
        t_logical_not = 0x3C3,
        t_multiply = 0x2B0,
        t_divide = 0x2B1,
        t_remainder = 0x2B2,
        t_add = 0x2A0,
        t_subtract = 0x2A1,
        t_left_shift = 0x290,
        t_right_shift = 0x291,
        t_less = 0xA80,
        t_less_or_equal = 0xA81,
        t_greater = 0xA82,
        t_greater_or_equal = 0xA83,
        t_equal = 0x270,
        t_not_equal = 0x271,
        t_bitwise_and = 0x260,
        t_bitwise_xor = 0x250,
        t_bitwise_or = 0x240,
        t_logical_and = 0xA30,
        t_logical_or = 0xA20,
        t_conditional = 0xB10,
        t_lparen = 0x000,
        t_rparen = 0x001,
        t_colon = 0xB11,
        t_eos = 0x0FE,
        t_error = 0x0FF,
    };
    enum { NUM_TOKEN_DESC = 33, NUM_LOOKUP = 28 };
    // The one rule of the limits. Parentheses, prefix operators and ?:
    // alternatives nested deeper than kMaxNesting, or a tree higher than
    // kMaxHeight (a long chain such as 1+1+...+1 is as high as it has terms),
    // do not compile: every walk over a tree (evaluating, formatting,
    // optimising, copying, deleting) recurses once per level, and no text
    // may exhaust the stack. A negation that begins the text and spans all
    // of it (the '!' and the parentheses its operand is written in, at most
    // kNegationRoom levels and one more level of the tree) is not counted:
    // that is what inverting adds, so the negation of whatever compiles
    // compiles, and inverting it again takes it off. Parentheses around such
    // a negation count. The `defined` forms count the parentheses they are
    // written with; the optimiser keeps a condition as it was where pushing
    // a negation down would take it past the limits.
    enum { kMaxNesting = 256, kMaxHeight = 1024, kNegationRoom = 2 };
    // 1 when the text Format(0) writes for `tree` compiles again: below a
    // root negation (or the whole tree, when its root is none) it nests no
    // deeper than kMaxNesting and is no higher than kMaxHeight.
    static int ReadsBack(const TBuildTagExprNode* tree);

    TBuildTagExprCompiler() = default;
    explicit TBuildTagExprCompiler(const char* text) { Compile(text); }
    TBuildTagExprCompiler(const TBuildTagExprCompiler&) = delete;
    TBuildTagExprCompiler& operator=(const TBuildTagExprCompiler&) = delete;
    ~TBuildTagExprCompiler() { delete tree; }

    // Compiles `text`; 1 when it gave a tree.
    int Compile(const char* text);
    // Hands the tree to the caller and resets the compiler.
    TBuildTagExprNode* GetExprNodeAndReset();
    // Takes a copy of `text` and deletes a kept tree.
    void Reset(const char* text);
    const String& GetExpr() const { return expr; }
    int IsCompiled() const { return tree != nullptr; }

    static int IsOperator(int code) { return (code & 0x200) != 0; }
    static int IsPadded(int code) { return (code & 0x800) != 0; }
    // An atom, or `defined`.
    static int IsAtom(int code) { return (code & 0x400) != 0 || code == t_defined; }
    static int PrecedenceOf(int code) { return (code >> 4) & 0xF; }
    // The other member of the code's complement pair, or -1.
    static int GetComplement(int code);
    static const char* GetTokenName(int code);
    static const char* GetTokenSymbol(int code);

private:
    struct TokenDesc {
        int code;
        const char* name;
    };
    struct LookupEntry {
        int code;
        const char* symbol;
    };
    static const TokenDesc m_aTokenDesc[NUM_TOKEN_DESC];
    static const LookupEntry m_aLookup[NUM_LOOKUP];
    static const int m_aComplements[];

    void ReadChar();
    void Consume();
    int Match(const char* symbol);
    int MatchOperator();
    int MatchStringTail();
    int MatchCharTail();
    // One character of a string or character literal, an escape or not.
    int MatchLiteralChar();
    int MatchEscape();
    void Next();

    TBuildTagExprNode* p_Expression();
    TBuildTagExprNode* p_Expr() { return p_Term(1); }
    TBuildTagExprNode* p_Term(int level);
    TBuildTagExprNode* p_PrefixOp();
    TBuildTagExprNode* p_Atom();
    // `node`, or null (the node deleted) when it is higher than a tree with a
    // root negation may be.
    static TBuildTagExprNode* Bounded(TBuildTagExprNode* node);
    // The parsed tree keeps to the limits; `leadingNot`: the text begins
    // with '!'.
    int WithinLimits(int leadingNot) const;

    String expr;
    int position = 0;
    char current = '\0';
    TBuildTagExprNode* tree = nullptr;
    int token = t_eos;
    String tokenText;
    int nesting = 0;
    // The deepest nesting of the text, as Measure counts it.
    int deepest = 0;
};

class TBuildTagExpr {
public:
    TBuildTagExpr() = default;
    explicit TBuildTagExpr(const char* text) { Reset(text); }
    // A copy has a tree of its own.
    TBuildTagExpr(const TBuildTagExpr& other);
    TBuildTagExpr& operator=(const TBuildTagExpr& other);
    virtual ~TBuildTagExpr() { delete tree; }

    // The text trimmed of white space (null: empty); no tree, not optimised.
    void Reset(const char* text);
    // Compiles when there is no tree; 1 when there is one.
    int Compile();
    // Compiles when needed and optimises once; 1 when optimised.
    int Optimize();
    // The value of the tree; the number 0 when not compiled (callers compile
    // first).
    TBuildTagResult Evaluate(TGenDictionary& dict) const;
    // The text of the tree (fully parenthesised when `fullParens` is set), or
    // the stored text when there is none.
    String Format(int fullParens = 0) const;
    // Negates the expression: a root ! is dropped, any other root is put under
    // a new !; optimised afterwards when `optimize` is set. The negation of
    // a tree always reads back (the limits leave room for it). A text that
    // does not compile becomes "!(" text ")" without a tree. 1 when the
    // negation has a tree.
    int Invert(int optimize);

    // The root is a !; `defined` over a name; ! over `defined` over a name.
    // The name is stored in `name` when given. 0 without a tree.
    int IsInvert() const;
    int IsIfdef(String* name) const;
    int IsIfndef(String* name) const;
    // Puts a root name under `defined` (on) or replaces a root `defined` by
    // its name (off), looking through a root !; 1 when the tree changed.
    int SetIfdef(int on);

    const String& GetExpr() const { return text; }
    int IsCompiled() const { return tree != nullptr; }
    int IsOptimized() const { return optimized; }
    int GetChanges() const { return changes; }

private:
    String text;
    TBuildTagExprNode* tree = nullptr;
    int optimized = 0;
    int changes = 0;
};
