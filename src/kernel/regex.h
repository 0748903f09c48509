// TRegEx, the suite's own pattern language and matcher.
//
// The everyday form is the file-name wildcard: `*` stands for any string, `?`
// for any character, every other character for itself. On top of that an
// expression may use grouping `( )`, alternation `|`, the complement `~`,
// character sets `[a-z]` / `[~0-9]`, counted repetition `[#n-m]`, the end of
// the text `&`, variables that capture `[:name]` and re-match `[=name]`, and
// the case directives `[@case]` / `[@nocase]`. A backquote escapes the next
// character. Expressions are case-insensitive unless told otherwise.
//
// `Compile` builds a tree of match nodes once; `Match` runs it against a text
// from its first character, by backtracking: the expression must match a
// prefix of the text, or the whole text when `whole` is set.
//
// Failures (through the ESP base): ESP_REGEX_SYNTAX "Regular expression syntax
// error" from `Compile`, with the expression as diagnostic text and "Near
// column N" as location; ESP_REGEX_NO_MATCH "No match for regular expression"
// from `Match`.
//
// Patterns are typed by users, so nothing here recurses without limit: the
// tree is matched, reset, searched, shown and destroyed with explicit stacks,
// parentheses nest at most `kMaxNesting` deep, and one `Match` gives up (as a
// failed match, with a diagnostic text) after `GetStepLimit()` node steps.
//
// One thread uses a `TRegEx` at a time; the matching state lives in the nodes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "kernel/esp.h"
#include "kernel/string.h"

class TRegEx;
class TRegExAssign;
class TRegExNode;

// The state of one running match: the text position shared by the nodes and
// the explicit stack of node activations.
class TRegExRun {
public:
    const char* position = nullptr;
    // The answer of the node that returned last (1 match, 0 no match).
    int result = 0;
    // The child that a node asks to run (set by a node step that answers kCall).
    TRegExNode* callee = nullptr;

    // Runs `node` once (its first match, or its next one when it has been
    // tried since its last reset). Answers 1 or 0; 0 as well when the step
    // budget ran out, with `exhausted` set.
    int Run(TRegExNode* node, const char*& pos, std::uint64_t& stepsLeft);
    int exhausted = 0;

private:
    std::vector<TRegExNode*> stack;
};

// The abstract match node.
class TRegExNode {
public:
    // What a node step answers: no match, match, or "run `callee` first".
    enum { kNoMatch = 0, kMatch = 1, kCall = 2 };

    explicit TRegExNode(TRegEx* owner) : owner(owner) {}
    TRegExNode(const TRegExNode&) = delete;
    TRegExNode& operator=(const TRegExNode&) = delete;
    virtual ~TRegExNode() = default;

    // Writes this node and its subtree, one line per node, starting at `level`.
    virtual void Display(std::ostream& out, int level);
    // The captured text of the assignment `name` in this subtree (see TRegEx).
    virtual int FindVariable(const char* name, char* buffer, unsigned short size);
    // The node's first match at `position` after a reset, its next one on
    // every further call; position is advanced past the match, or put back
    // where the attempt started when there is none.
    virtual int Match(const char*& position);
    virtual const char* KindName() const = 0;
    // Makes this node and its subtree start afresh.
    virtual void Reset();
    virtual String Text() const { return String(); }

    // Children, for the walks over the tree (none, one or two).
    virtual int ChildCount() const { return 0; }
    virtual TRegExNode* Child(int) const { return nullptr; }
    // Hands a child over to the caller (used to destroy deep trees without recursion).
    virtual TRegExNode* ReleaseChild(int) { return nullptr; }

    // One step of the node's match under `run`; `step` says where the node
    // resumes (0 at the start of a call, afterwards as the node left it).
    virtual int Step(TRegExRun& run) = 0;

    // Destroys a tree without recursion.
    static void DestroyTree(TRegExNode* root);

    const char* GetState() const { return state; }
    TRegEx* GetOwner() const { return owner; }

protected:
    friend class TRegExRun;
    // This node's own part of `Reset`.
    virtual void ResetOwn() { state = nullptr; }
    int CaseSensitive() const;
    // The root of the owner's compiled tree, or null.
    TRegExNode* OwnerRoot() const;

    const char* state = nullptr;
    TRegEx* owner;
    int step = 0;
};

class TRegExLeafNode : public TRegExNode {
public:
    using TRegExNode::TRegExNode;
};

class TRegExUnaryNode : public TRegExNode {
public:
    TRegExUnaryNode(TRegEx* owner, TRegExNode* child) : TRegExNode(owner), child(child) {}
    ~TRegExUnaryNode() override;
    int ChildCount() const override { return 1; }
    TRegExNode* Child(int) const override { return child; }
    TRegExNode* ReleaseChild(int) override;

protected:
    TRegExNode* child;
};

class TRegExBinaryNode : public TRegExNode {
public:
    TRegExBinaryNode(TRegEx* owner, TRegExNode* left, TRegExNode* right) : TRegExNode(owner), left(left), right(right)
    {}
    ~TRegExBinaryNode() override;
    int ChildCount() const override { return 2; }
    TRegExNode* Child(int i) const override { return i == 0 ? left : right; }
    TRegExNode* ReleaseChild(int i) override;

protected:
    TRegExNode* left;
    TRegExNode* right;
};

// A literal run of characters.
class TRegExConstant : public TRegExLeafNode {
public:
    TRegExConstant(TRegEx* owner, const char* text) : TRegExLeafNode(owner), text(text) {}
    const char* KindName() const override { return "Constant"; }
    String Text() const override;
    int Step(TRegExRun& run) override;

private:
    String text;
};

// `?`: any one character.
class TRegExAnyChar : public TRegExLeafNode {
public:
    using TRegExLeafNode::TRegExLeafNode;
    const char* KindName() const override { return "Any Character"; }
    int Step(TRegExRun& run) override;
};

// `[...]`: one character out of a set of 256 bits (the zero byte is never a member).
class TRegExCharSet : public TRegExLeafNode {
public:
    explicit TRegExCharSet(TRegEx* owner);
    const char* KindName() const override { return "Char Set"; }
    String Text() const override;
    int Step(TRegExRun& run) override;

    void Add(unsigned char c);
    // Adds c, and its other case when the owner is case-insensitive.
    void AddFolded(unsigned char c);
    int Contains(unsigned char c) const { return (members[c / 8] & (1u << (c % 8))) != 0; }
    // Turns the set into its complement.
    void Complement();

private:
    unsigned char members[32];
};

// `&`: the end of the text (matches without advancing).
class TRegExEnd : public TRegExLeafNode {
public:
    using TRegExLeafNode::TRegExLeafNode;
    const char* KindName() const override { return "End of String"; }
    int Step(TRegExRun& run) override;
};

// `[=name]`: the text that the assignment `name` captured.
class TRegExReference : public TRegExLeafNode {
public:
    TRegExReference(TRegEx* owner, const char* name) : TRegExLeafNode(owner), name(name) {}
    const char* KindName() const override { return "Variable Reference"; }
    String Text() const override { return name; }
    int Step(TRegExRun& run) override;

private:
    String name;
    // The assignments of that name in tree order; the first one tried is used.
    std::vector<TRegExAssign*> assigns;
    int resolved = 0;
};

// `~x`: the texts at whose positions x does not match.
class TRegExNot : public TRegExUnaryNode {
public:
    using TRegExUnaryNode::TRegExUnaryNode;
    const char* KindName() const override { return "NOT"; }
    int Step(TRegExRun& run) override;
};

// `*` and `x[#min-max]`: the fewest repetitions first, one more on each retry.
class TRegExCounted : public TRegExUnaryNode {
public:
    TRegExCounted(TRegEx* owner, TRegExNode* child, unsigned short minimum, unsigned short maximum)
        : TRegExUnaryNode(owner, child), minimum(minimum), maximum(maximum)
    {}
    const char* KindName() const override { return "Counted"; }
    String Text() const override;
    int Step(TRegExRun& run) override;

protected:
    void ResetOwn() override;

private:
    unsigned short count = 0;
    unsigned short minimum;
    unsigned short maximum;
};

// `x[:name]`: x, remembering the text it matched under `name`.
class TRegExAssign : public TRegExUnaryNode {
public:
    TRegExAssign(TRegEx* owner, const char* name, TRegExNode* child) : TRegExUnaryNode(owner, child), name(name) {}
    // The name keeps the original spelling of the kind.
    const char* KindName() const override { return "Variable Assignent"; }
    String Text() const override { return name; }
    int Step(TRegExRun& run) override;

    const String& Name() const { return name; }
    // Where the captured text starts (null when untried) and its length.
    const char* Start() const { return state; }
    unsigned short Length() const { return length; }

protected:
    void ResetOwn() override;

private:
    String name;
    unsigned short length = 0;
};

// A sequence: left, then right.
class TRegExAnd : public TRegExBinaryNode {
public:
    using TRegExBinaryNode::TRegExBinaryNode;
    const char* KindName() const override { return "AND"; }
    int Step(TRegExRun& run) override;

protected:
    void ResetOwn() override;

private:
    // Where the step goes on: the first entry, or back from the right part's
    // next way, the left part's next way, or the right part's first way.
    enum { kEnter, kRightNext, kLeftNext, kRightFirst };
    int Enter(TRegExRun& run);
    int AfterRightNext(TRegExRun& run);
    int AfterLeftNext(TRegExRun& run);
    int AfterRightFirst(TRegExRun& run);
    // Asks for `node` to run, going on at `next` afterwards.
    int Call(TRegExRun& run, TRegExNode* node, int next);
    int CallLeftNext(TRegExRun& run);
    // Gives up: the position goes back to where this node began.
    int NoMatch(TRegExRun& run);

    const char* previousLeftEnd = nullptr;
    int repeats = 0;
};

// `x|y`: every way of x, then every way of y.
class TRegExOr : public TRegExBinaryNode {
public:
    using TRegExBinaryNode::TRegExBinaryNode;
    const char* KindName() const override { return "OR"; }
    int Step(TRegExRun& run) override;

protected:
    void ResetOwn() override;

private:
    int rightAlternatives = 1;
    int leftAlternatives = 1;
};

class TRegEx : public virtual ESP {
public:
    // Parentheses nest at most this deep.
    static constexpr int kMaxNesting = 200;
    // The default number of node steps one `Match` may take.
    static constexpr std::uint64_t kDefaultStepLimit = 4000000;

    TRegEx() = default;
    // Compiles `expression`; the status of the compile stays recorded.
    explicit TRegEx(const char* expression);
    TRegEx(const TRegEx&) = delete;
    TRegEx& operator=(const TRegEx&) = delete;
    ~TRegEx() override;

    // 1 when compiled (or when expression is null: nothing is compiled then),
    // 0 with status ESP_REGEX_SYNTAX on a syntax error.
    virtual int Compile(const char* expression);
    virtual void Display(std::ostream& out);
    // The text captured by the assignment `name` in the last match. A null
    // buffer asks whether it was tried; size 0 writes the needed buffer size
    // (length + 1) as an unsigned 16-bit number into buffer's first two bytes;
    // otherwise buffer is cleared and receives at most size - 1 characters.
    // 0 when nothing is compiled, no such assignment, or it was not tried.
    virtual int FindVariable(const char* name, char* buffer, unsigned short size);
    // 1 when the expression matches a prefix of text (the whole text when
    // `whole` is set); 0 with status ESP_REGEX_NO_MATCH otherwise.
    virtual int Match(const char* text, int whole);
    // Drops the compiled tree, the subject, the expression and the match position.
    virtual void Reset();

    // Compiles the stored expression again (character sets follow the current case flag).
    int Recompile();

    void CaseSensitive(int flag) { caseSensitive = flag; }
    int IsCaseSensitive() const { return caseSensitive; }
    int IsCompiled() const { return root != nullptr; }
    const String& GetExpr() const { return expression; }
    const String& GetMatch() const { return subject; }
    const char* GetMatchPos() const { return matchPosition; }

    // How many node steps one `Match` may take before it gives up.
    void SetStepLimit(std::uint64_t steps) { stepLimit = steps; }
    std::uint64_t GetStepLimit() const { return stepLimit; }

    // The assignment node `name` of the compiled tree (first in tree order), or null.
    TRegExAssign* FindAssign(const char* name) const;

private:
    friend class TRegExNode;

    TRegExNode* root = nullptr;
    int caseSensitive = 0;
    String subject;
    const char* matchPosition = nullptr;
    String expression;
    std::uint64_t stepLimit = kDefaultStepLimit;
    // Steps left to the running `Match`, and its activation stack.
    std::uint64_t stepsLeft = kDefaultStepLimit;
    TRegExRun run;
};
