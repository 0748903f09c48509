#include "kernel/regex.h"

#include "kernel/ascii.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/textcopy.h"

namespace {


// Compares n characters of text with pattern (which has at least n), as
// strncmp does, folding ASCII letters unless caseSensitive.
int TextEquals(const char* text, const char* pattern, std::size_t n, int caseSensitive)
{
    if (caseSensitive)
        return std::strncmp(text, pattern, n) == 0;
    return SceAsciiCompareNoCaseN(text, pattern, n) == 0;
}

enum WalkAnswer { kWalkStop, kWalkOn, kWalkSkipChildren };

// The nodes a walk has still to visit, last in first out. The first few
// live in the object itself: a reset runs at every step of backtracking, and
// most patterns are small, so most walks allocate nothing.
class TWalkStack {
public:
    // Plain, so that the entries in place are not initialised at every walk.
    struct Entry {
        TRegExNode* node;
        int depth;
    };

    bool Empty() const { return count == 0; }
    void Push(TRegExNode* node, int depth)
    {
        if (count < kInline)
            near[count] = {node, depth};
        else
            far.push_back({node, depth});
        ++count;
    }
    Entry Pop()
    {
        --count;
        if (count < kInline)
            return near[count];
        const Entry top = far.back();
        far.pop_back();
        return top;
    }

private:
    static constexpr size_t kInline = 32;
    Entry near[kInline];
    std::vector<Entry> far;  // the entries after the first kInline
    size_t count = 0;
};

// Visits node and its subtree in tree order (a node, then its children left
// to right) without recursion; visit(node, level) answers a WalkAnswer.
template <typename Visit> void WalkTree(TRegExNode* root, int level, Visit visit)
{
    if (!root)
        return;
    TWalkStack pending;
    pending.Push(root, level);
    while (!pending.Empty()) {
        const auto [node, depth] = pending.Pop();
        const WalkAnswer answer = visit(node, depth);
        if (answer == kWalkStop)
            return;
        if (answer == kWalkSkipChildren)
            continue;
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            if (TRegExNode* child = node->Child(i))
                pending.Push(child, depth + 1);
    }
}

// The first assignment named `name` in root's subtree, in tree order; with
// `triedOnly`, the first one tried since the last reset. Several assignments
// may share a name (one in each alternative): a variable then stands for the
// one that the match reached.
TRegExAssign* FindAssignIn(TRegExNode* root, const char* name, int triedOnly = 0)
{
    TRegExAssign* found = nullptr;
    if (!name)
        return nullptr;
    WalkTree(root, 0, [&](TRegExNode* node, int) {
        auto* assign = dynamic_cast<TRegExAssign*>(node);
        if (assign && std::strcmp(assign->Name(), name) == 0 && (!triedOnly || assign->Start()))
            found = assign;
        return found ? kWalkStop : kWalkOn;
    });
    return found;
}

}  // namespace

// ---------------------------------------------------------------------------
// The run of a match

int TRegExRun::Run(TRegExNode* node, const char*& pos, std::uint64_t& stepsLeft)
{
    const char* const start = pos;
    position = pos;
    exhausted = 0;
    stack.clear();
    node->step = 0;
    stack.push_back(node);
    while (!stack.empty()) {
        if (stepsLeft == 0) {
            // The nodes on the stack are left half-way; the owner resets the
            // tree before its next match.
            exhausted = 1;
            stack.clear();
            pos = start;
            return 0;
        }
        --stepsLeft;
        TRegExNode* current = stack.back();
        const int answer = current->Step(*this);
        if (answer == TRegExNode::kCall) {
            callee->step = 0;
            stack.push_back(callee);
        } else {
            current->step = 0;
            stack.pop_back();
            result = answer;
        }
    }
    pos = position;
    return result;
}

// ---------------------------------------------------------------------------
// Nodes

int TRegExNode::CaseSensitive() const
{
    return owner ? owner->IsCaseSensitive() : 0;
}

TRegExNode* TRegExNode::OwnerRoot() const
{
    return owner ? owner->root : nullptr;
}

void TRegExNode::Display(std::ostream& out, int level)
{
    WalkTree(this, level, [&out](TRegExNode* node, int depth) {
        out << depth << ":\t";
        for (int i = 0; i < depth; ++i)
            out << '\t';
        out << node->KindName();
        const String text = node->Text();
        if (text.Len() > 0)
            out << ": " << static_cast<const char*>(text);
        out << '\n';
        return kWalkOn;
    });
}

int TRegExNode::FindVariable(const char* name, char* buffer, unsigned short size)
{
    TRegExAssign* found = FindAssignIn(this, name, 1);
    if (!found)
        return 0;
    if (!buffer)
        return 1;
    if (size == 0) {
        const unsigned short needed = static_cast<unsigned short>(found->Length() + 1);
        std::memcpy(buffer, &needed, sizeof needed);
        return 1;
    }
    std::memset(buffer, 0, size);
    SceCopyCut(buffer, static_cast<int>(size), found->Start(), found->Length());
    return 1;
}

int TRegExNode::Match(const char*& position)
{
    if (!owner) {
        std::uint64_t steps = TRegEx::kDefaultStepLimit;
        TRegExRun run;
        return run.Run(this, position, steps);
    }
    return owner->run.Run(this, position, owner->stepsLeft);
}

void TRegExNode::Reset()
{
    // A node runs only inside a call of its parent, after the parent recorded
    // its start; so a node that was not tried since its last reset has a
    // subtree that was not either, and the walk stops there. This keeps the
    // resets that backtracking does proportional to the steps it took.
    if (!state)
        return;
    WalkTree(this, 0, [](TRegExNode* node, int) {
        if (!node->state)
            return kWalkSkipChildren;
        node->ResetOwn();
        node->step = 0;
        return kWalkOn;
    });
}

void TRegExNode::DestroyTree(TRegExNode* root)
{
    std::vector<TRegExNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        TRegExNode* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->ChildCount(); ++i)
            if (TRegExNode* child = node->ReleaseChild(i))
                pending.push_back(child);
        delete node;
    }
}

TRegExUnaryNode::~TRegExUnaryNode()
{
    DestroyTree(child);
}

TRegExNode* TRegExUnaryNode::ReleaseChild(int)
{
    return std::exchange(child, nullptr);
}

TRegExBinaryNode::~TRegExBinaryNode()
{
    DestroyTree(left);
    DestroyTree(right);
}

TRegExNode* TRegExBinaryNode::ReleaseChild(int i)
{
    return std::exchange(i == 0 ? left : right, nullptr);
}

// Leaves match at most one way: a further call fails, putting the position
// back where the first call started so that the caller can try its next way
// from there.

String TRegExConstant::Text() const
{
    String quoted("\"");
    quoted << text << '"';
    return quoted;
}

int TRegExConstant::Step(TRegExRun& run)
{
    if (state) {
        run.position = state;
        return kNoMatch;
    }
    state = run.position;
    const std::size_t n = static_cast<std::size_t>(text.Len());
    if (!TextEquals(run.position, text, n, CaseSensitive()))
        return kNoMatch;
    run.position += n;
    return kMatch;
}

int TRegExAnyChar::Step(TRegExRun& run)
{
    if (state) {
        run.position = state;
        return kNoMatch;
    }
    state = run.position;
    if (*run.position == '\0')
        return kNoMatch;
    ++run.position;
    return kMatch;
}

TRegExCharSet::TRegExCharSet(TRegEx* owner) : TRegExLeafNode(owner)
{
    std::memset(members, 0, sizeof members);
}

void TRegExCharSet::Add(unsigned char c)
{
    if (c != 0)
        members[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
}

void TRegExCharSet::AddFolded(unsigned char c)
{
    Add(c);
    if (!CaseSensitive() && SceAsciiIsAlpha(c))
        Add(static_cast<unsigned char>(SceAsciiIsUpper(c) ? SceAsciiLower(c) : SceAsciiUpper(c)));
}

void TRegExCharSet::Complement()
{
    for (unsigned char& byte : members)
        byte = static_cast<unsigned char>(~byte);
    members[0] &= static_cast<unsigned char>(~1u);  // the zero byte is never a member
}

String TRegExCharSet::Text() const
{
    String out;
    for (int c = 1; c < 256; ++c) {
        if (!Contains(static_cast<unsigned char>(c)))
            continue;
        if (c == ' ')
            out << "<Space>";
        else if (c > ' ' && c < 127)
            out << static_cast<char>(c);
        else
            out << '<' << c << '>';
    }
    return out;
}

int TRegExCharSet::Step(TRegExRun& run)
{
    if (state) {
        run.position = state;
        return kNoMatch;
    }
    state = run.position;
    const unsigned char c = static_cast<unsigned char>(*run.position);
    if (!Contains(c))
        return kNoMatch;
    ++run.position;
    return kMatch;
}

int TRegExEnd::Step(TRegExRun& run)
{
    // Every call gives the same answer; a further call finds the position
    // where the first one left it.
    if (!state)
        state = run.position;
    return *run.position == '\0' ? kMatch : kNoMatch;
}

int TRegExReference::Step(TRegExRun& run)
{
    if (state) {
        run.position = state;
        return kNoMatch;
    }
    state = run.position;
    // The tree does not change once compiled: look the assignments up once.
    if (!resolved) {
        WalkTree(OwnerRoot(), 0, [this](TRegExNode* node, int) {
            auto* found = dynamic_cast<TRegExAssign*>(node);
            if (found && std::strcmp(found->Name(), name) == 0)
                assigns.push_back(found);
            return kWalkOn;
        });
        resolved = 1;
    }
    TRegExAssign* assign = nullptr;
    for (TRegExAssign* candidate : assigns) {
        if (candidate->Start()) {
            assign = candidate;
            break;
        }
    }
    if (!assign || assign->Length() == 0)
        return kNoMatch;
    const std::size_t n = assign->Length();
    if (!TextEquals(run.position, assign->Start(), n, CaseSensitive()))
        return kNoMatch;
    run.position += n;
    return kMatch;
}

int TRegExNot::Step(TRegExRun& run)
{
    switch (step) {
    case 0:
        if (!state) {
            state = run.position;
        } else {
            if (*run.position == '\0') {
                run.position = state;
                return kNoMatch;
            }
            ++run.position;
        }
        child->Reset();
        step = 1;
        run.callee = child;
        return kCall;
    default: {
        const int childMatched = run.result;
        if (childMatched) {
            // The child moved the position; the complement ends where it started.
            child->Reset();
            run.position = state;
            return kNoMatch;
        }
        child->Reset();
        return kMatch;
    }
    }
}

String TRegExCounted::Text() const
{
    String out("Min=");
    out << minimum << ", Max=" << maximum;
    return out;
}

void TRegExCounted::ResetOwn()
{
    TRegExUnaryNode::ResetOwn();
    count = 0;
}

int TRegExCounted::Step(TRegExRun& run)
{
    switch (step) {
    case 0:
        if (!state) {
            state = run.position;
            count = 0;
            if (minimum == 0)
                return kMatch;
            step = 1;  // the required repetitions
        } else {
            if (count >= maximum) {
                run.position = state;
                return kNoMatch;
            }
            step = 2;  // one more repetition
        }
        child->Reset();
        run.callee = child;
        return kCall;
    case 1:
        if (!run.result) {
            run.position = state;
            return kNoMatch;
        }
        if (++count < minimum) {
            child->Reset();
            run.callee = child;
            return kCall;
        }
        return kMatch;
    default:
        if (!run.result) {
            run.position = state;
            return kNoMatch;
        }
        ++count;
        return kMatch;
    }
}

void TRegExAssign::ResetOwn()
{
    TRegExUnaryNode::ResetOwn();
    length = 0;
}

int TRegExAssign::Step(TRegExRun& run)
{
    if (step == 0) {
        if (!state)
            state = run.position;
        step = 1;
        run.callee = child;
        return kCall;
    }
    if (run.result)
        length = static_cast<unsigned short>(run.position - state);
    return run.result ? kMatch : kNoMatch;
}

void TRegExAnd::ResetOwn()
{
    TRegExBinaryNode::ResetOwn();
    previousLeftEnd = nullptr;
    repeats = 0;
}

// Every way of x followed by every way of y: for each way the left part
// matches, the right part is tried from where it ended, and a further call
// asks the right part for its next way before the left part's.
int TRegExAnd::Step(TRegExRun& run)
{
    switch (step) {
    case kEnter:
        return Enter(run);
    case kRightNext:
        return AfterRightNext(run);
    case kLeftNext:
        return AfterLeftNext(run);
    default:
        return AfterRightFirst(run);
    }
}

int TRegExAnd::Call(TRegExRun& run, TRegExNode* node, int next)
{
    step = next;
    run.callee = node;
    return kCall;
}

int TRegExAnd::NoMatch(TRegExRun& run)
{
    run.position = state;
    return kNoMatch;
}

// The left part's next way, remembering where it ended before.
int TRegExAnd::CallLeftNext(TRegExRun& run)
{
    previousLeftEnd = run.position;
    repeats = 0;
    return Call(run, left, kLeftNext);
}

int TRegExAnd::Enter(TRegExRun& run)
{
    if (state)
        return Call(run, right, kRightNext);  // a further call
    state = run.position;
    return CallLeftNext(run);
}

int TRegExAnd::AfterRightNext(TRegExRun& run)
{
    if (run.result)
        return kMatch;
    right->Reset();
    return CallLeftNext(run);
}

int TRegExAnd::AfterLeftNext(TRegExRun& run)
{
    if (!run.result)
        return NoMatch(run);
    return Call(run, right, kRightFirst);
}

int TRegExAnd::AfterRightFirst(TRegExRun& run)
{
    if (run.result)
        return kMatch;
    right->Reset();
    // A left part that keeps ending at the same place (an end test, an empty
    // complement) is not retried without end.
    ++repeats;
    if (run.position == previousLeftEnd) {
        if (repeats > 2)
            return NoMatch(run);
    } else {
        previousLeftEnd = run.position;
        repeats = 0;
    }
    return Call(run, left, kLeftNext);
}

void TRegExOr::ResetOwn()
{
    TRegExBinaryNode::ResetOwn();
    rightAlternatives = 1;
    leftAlternatives = 1;
}

int TRegExOr::Step(TRegExRun& run)
{
    enum { kEnter, kLeftDone, kRightDone };
    switch (step) {
    case kEnter:
        if (!state)
            state = run.position;
        break;
    case kLeftDone:
        if (run.result)
            return kMatch;
        leftAlternatives = 0;
        run.position = state;
        break;
    default:  // kRightDone
        if (run.result)
            return kMatch;
        rightAlternatives = 0;
        run.position = state;
        return kNoMatch;
    }
    if (leftAlternatives) {
        step = kLeftDone;
        run.callee = left;
        return kCall;
    }
    if (rightAlternatives) {
        step = kRightDone;
        run.callee = right;
        return kCall;
    }
    run.position = state;
    return kNoMatch;
}

// ---------------------------------------------------------------------------
// Compilation

namespace {

struct TreeDeleter {
    void operator()(TRegExNode* node) const { TRegExNode::DestroyTree(node); }
};
using NodePtr = std::unique_ptr<TRegExNode, TreeDeleter>;

}  // namespace

// Splits an expression into tokens.
class TRegExLexer {
public:
    enum {
        kOpen = 0,
        kClose = 1,
        kBar = 2,
        kEnd = 3,
        kCaret = 4,
        kAmpersand = 5,
        kTilde = 6,
        kQuestion = 7,
        kStar = 8,
        kLiteral = 9,
        kSet = 10,
        kAssign = 11,
        kReference = 12,
        kDirective = 13,
        kCounts = 14,
        kNone = 15,
        kError = 16,
    };

    TRegExLexer(TRegEx* owner, const char* text) : owner(owner), expression(text)
    {
        length = static_cast<std::size_t>(expression.Len());
        ReadChar();
    }
    virtual ~TRegExLexer() = default;

    // Reads the next token into `token` (and `text`, the counts, the pending set).
    int Lex();
    // The column that a syntax error is reported at.
    int ErrorColumn() const;

    // The pending character set, handed over to the parser.
    TRegExCharSet* TakeSet() { return pendingSet.release(); }

    int token = kNone;
    String text;
    int moreThan = 0;
    unsigned short minimum = 1;
    unsigned short maximum = 1;

private:
    void ReadChar();
    int IsSpecial() const;
    int LexBracket();
    int LexCounts();
    int LexName(int kind);
    int LexSet();
    int LexLiteral();

    TRegEx* owner;
    String expression;
    std::size_t length = 0;
    std::size_t readPos = 0;  // expression characters read so far
    char current = 0;
    int escaped = 0;
    // A backquote at the very end: it has nothing to escape.
    int danglingEscape = 0;
    std::unique_ptr<TRegExCharSet> pendingSet;
};

void TRegExLexer::ReadChar()
{
    if (token == kEnd || token == kError)
        return;
    if (readPos > length) {  // the end was read already: never beyond it
        current = 0;
        escaped = 0;
        return;
    }
    const char* s = expression;
    if (s[readPos] == '`') {
        if (s[readPos + 1] == '\0') {
            current = 0;
            escaped = 1;
            danglingEscape = 1;
            readPos += 1;
            return;
        }
        current = s[readPos + 1];
        escaped = 1;
        readPos += 2;
        return;
    }
    current = s[readPos];
    escaped = 0;
    readPos += 1;
}

int TRegExLexer::IsSpecial() const
{
    if (escaped)
        return 0;
    return std::strchr("&()*?^|~", current) != nullptr;  // the zero byte too
}

int TRegExLexer::ErrorColumn() const
{
    if (readPos == length)
        return static_cast<int>(readPos) - 1;
    if (readPos > length)
        return static_cast<int>(length);
    return static_cast<int>(readPos);
}

int TRegExLexer::Lex()
{
    if (token == kEnd || token == kError)
        return token;
    text = "";
    if (danglingEscape)
        return token = kError;
    if (!escaped) {
        switch (current) {
        case '\0':
            return token = kEnd;
        case '&':
            token = kAmpersand;
            break;
        case '(':
            token = kOpen;
            break;
        case ')':
            token = kClose;
            break;
        case '*':
            token = kStar;
            break;
        case '?':
            token = kQuestion;
            break;
        case '^':
            token = kCaret;
            break;
        case '|':
            token = kBar;
            break;
        case '~':
            token = kTilde;
            break;
        case '[':
            return LexBracket();
        default:
            return LexLiteral();
        }
        ReadChar();
        return token;
    }
    return LexLiteral();
}

int TRegExLexer::LexLiteral()
{
    token = kLiteral;
    while (!danglingEscape && (escaped || (!IsSpecial() && current != '['))) {
        text += current;
        ReadChar();
    }
    // The run ended on the character that follows it, which is read again
    // for the next token; once the end of the text was read the position
    // steps back onto it but nothing is read again.
    if (!danglingEscape && current == '\0' && readPos > length)
        readPos = length;
    return token;
}

int TRegExLexer::LexBracket()
{
    ReadChar();
    if (!escaped) {
        switch (current) {
        case '#':
            return LexCounts();
        case ':':
            return LexName(kAssign);
        case '=':
            return LexName(kReference);
        case '@':
            return LexName(kDirective);
        default:
            break;
        }
    }
    return LexSet();
}

int TRegExLexer::LexCounts()
{
    token = kCounts;
    ReadChar();
    if (!escaped && current == '>') {
        moreThan = 1;
        ReadChar();
    }
    auto readNumber = [this](unsigned short& n) {
        int any = 0;
        n = 0;
        while (SceAsciiIsDigit(current)) {
            n = static_cast<unsigned short>(n * 10 + (current - '0'));
            any = 1;
            ReadChar();
        }
        return any;
    };
    unsigned short n = 0;
    if (readNumber(n))
        minimum = maximum = n;
    if (!escaped && current == '-') {
        ReadChar();
        readNumber(n);
        maximum = n;
    }
    if (escaped || current != ']')
        return token = kError;
    ReadChar();
    return token;
}

int TRegExLexer::LexName(int kind)
{
    token = kind;
    ReadChar();
    while (escaped || current != ']') {
        if (current == '\0')
            return token = kError;
        text += current;
        ReadChar();
    }
    ReadChar();
    return token;
}

int TRegExLexer::LexSet()
{
    token = kSet;
    pendingSet = std::make_unique<TRegExCharSet>(owner);
    int complement = 0;
    if (!escaped && current == '~') {
        complement = 1;
        ReadChar();
    }
    for (;;) {
        if (current == '\0')
            return token = kError;
        if (!escaped && current == ']')
            break;
        const signed char first = static_cast<signed char>(current);
        pendingSet->AddFolded(static_cast<unsigned char>(first));
        ReadChar();
        if (escaped || current != '-')
            continue;
        ReadChar();
        if (current == '\0')
            return token = kError;
        if (!escaped && current == ']')
            break;  // a '-' before the closing bracket is dropped
        // Ranges add letters and digits only, comparing as signed 8-bit values.
        const signed char last = static_cast<signed char>(current);
        for (int c = first + 1; c <= last; ++c)
            if (SceAsciiIsAlnum(c))
                pendingSet->AddFolded(static_cast<unsigned char>(c));
        ReadChar();
    }
    ReadChar();
    if (complement)
        pendingSet->Complement();
    return token;
}

// Builds the node tree from the lexer's tokens by recursive descent; only
// parentheses recurse, and at most TRegEx::kMaxNesting deep.
class TRegExParser {
public:
    explicit TRegExParser(TRegEx* owner) : owner(owner) {}
    ~TRegExParser() { delete lexer; }

    // The compiled tree, or null on a syntax error (errorColumn is then set).
    TRegExNode* Parse(const char* text);
    int errorColumn = 0;

private:
    int Token();
    void Next() { lexer->Lex(); }
    NodePtr Error();
    NodePtr Expression();
    NodePtr Sequence();
    NodePtr Postfix();
    NodePtr Counted();
    NodePtr Unary();
    NodePtr Primary();

    TRegEx* owner;
    TRegExLexer* lexer = nullptr;
    int failed = 0;
    int nesting = 0;
};

TRegExNode* TRegExParser::Parse(const char* text)
{
    lexer = new TRegExLexer(owner, text);
    Next();
    NodePtr root = Expression();
    // A ')' without its '(' ends the top-level expression; the text after it
    // would be ignored silently, so it is reported as an error instead.
    if (root && Token() != TRegExLexer::kEnd)
        root = Error();
    if (!root)
        errorColumn = lexer->ErrorColumn();
    delete lexer;
    lexer = nullptr;
    return root.release();
}

// The current token, after applying the case directives that stand before it.
int TRegExParser::Token()
{
    if (failed)
        return TRegExLexer::kError;
    while (lexer->token == TRegExLexer::kDirective) {
        if (std::strcmp(lexer->text, "case") == 0)
            owner->CaseSensitive(1);
        else if (std::strcmp(lexer->text, "nocase") == 0)
            owner->CaseSensitive(0);
        else
            return TRegExLexer::kError;
        Next();
    }
    return lexer->token;
}

NodePtr TRegExParser::Error()
{
    failed = 1;
    return nullptr;
}

NodePtr TRegExParser::Expression()
{
    std::vector<NodePtr> alternatives;
    for (;;) {
        NodePtr sequence = Sequence();
        if (!sequence)
            return nullptr;
        alternatives.push_back(std::move(sequence));
        if (Token() != TRegExLexer::kBar)
            break;
        Next();
    }
    NodePtr result = std::move(alternatives.back());
    for (std::size_t i = alternatives.size() - 1; i-- > 0;)
        result.reset(new TRegExOr(owner, alternatives[i].release(), result.release()));
    return result;
}

NodePtr TRegExParser::Sequence()
{
    std::vector<NodePtr> factors;
    for (;;) {
        NodePtr factor = Postfix();
        if (!factor)
            return nullptr;
        factors.push_back(std::move(factor));
        const int t = Token();
        if (t == TRegExLexer::kClose || t == TRegExLexer::kBar || t == TRegExLexer::kEnd)
            break;
    }
    NodePtr result = std::move(factors.back());
    for (std::size_t i = factors.size() - 1; i-- > 0;)
        result.reset(new TRegExAnd(owner, factors[i].release(), result.release()));
    return result;
}

NodePtr TRegExParser::Postfix()
{
    NodePtr counted = Counted();
    if (!counted)
        return nullptr;
    if (Token() != TRegExLexer::kAssign)
        return counted;
    NodePtr assign(new TRegExAssign(owner, lexer->text, counted.release()));
    Next();
    return assign;
}

NodePtr TRegExParser::Counted()
{
    if (Token() == TRegExLexer::kStar) {
        Next();
        return NodePtr(new TRegExCounted(owner, new TRegExAnyChar(owner), 0, 65535));
    }
    NodePtr unary = Unary();
    if (!unary || Token() != TRegExLexer::kCounts)
        return unary;
    const unsigned short minimum = lexer->minimum;
    const unsigned short maximum = lexer->maximum;
    Next();
    if (minimum == 1 && maximum == 1)
        return unary;
    return NodePtr(new TRegExCounted(owner, unary.release(), minimum, maximum));
}

NodePtr TRegExParser::Unary()
{
    int complements = 0;
    while (Token() == TRegExLexer::kTilde) {
        ++complements;
        Next();
    }
    NodePtr node = Primary();
    while (node && complements-- > 0)
        node.reset(new TRegExNot(owner, node.release()));
    return node;
}

NodePtr TRegExParser::Primary()
{
    NodePtr node;
    switch (Token()) {
    case TRegExLexer::kOpen: {
        if (nesting >= TRegEx::kMaxNesting)
            return Error();
        Next();
        ++nesting;
        node = Expression();
        --nesting;
        if (!node)
            return nullptr;
        if (Token() != TRegExLexer::kClose)
            return Error();
        break;
    }
    case TRegExLexer::kAmpersand:
        node.reset(new TRegExEnd(owner));
        break;
    case TRegExLexer::kQuestion:
        node.reset(new TRegExAnyChar(owner));
        break;
    case TRegExLexer::kLiteral:
        node.reset(new TRegExConstant(owner, lexer->text));
        break;
    case TRegExLexer::kSet:
        node.reset(lexer->TakeSet());
        break;
    case TRegExLexer::kReference:
        node.reset(new TRegExReference(owner, lexer->text));
        break;
    default:
        return Error();
    }
    Next();
    return node;
}

// ---------------------------------------------------------------------------
// TRegEx

TRegEx::TRegEx(const char* expression)
{
    Compile(expression);
}

TRegEx::~TRegEx()
{
    Reset();
}

int TRegEx::Compile(const char* text)
{
    Reset();
    if (!text)
        return 1;
    TRegExParser parser(this);
    TRegExNode* tree = parser.Parse(text);
    if (!tree) {
        String where("Near column ");
        where << parser.errorColumn;
        return Fail(ESP_REGEX_SYNTAX, text, where);
    }
    root = tree;
    expression = text;
    return 1;
}

int TRegEx::Recompile()
{
    if (!root)
        return 1;
    const String text = expression;
    return Compile(text);
}

void TRegEx::Reset()
{
    if (!root)
        return;
    TRegExNode::DestroyTree(root);
    root = nullptr;
    subject = "";
    expression = "";
    matchPosition = nullptr;
}

void TRegEx::Display(std::ostream& out)
{
    if (root)
        root->Display(out, 0);
}

TRegExAssign* TRegEx::FindAssign(const char* name) const
{
    return FindAssignIn(root, name);
}

int TRegEx::FindVariable(const char* name, char* buffer, unsigned short size)
{
    return root ? root->FindVariable(name, buffer, size) : 0;
}

int TRegEx::Match(const char* text, int whole)
{
    subject = text ? text : "";
    matchPosition = subject;
    if (!root)
        return Fail(ESP_REGEX_NO_MATCH);
    root->Reset();
    stepsLeft = stepLimit;
    const char* position = matchPosition;
    int matched = 0;
    while (root->Match(position)) {
        if (!whole || *position == '\0') {
            matched = 1;
            break;
        }
    }
    const int exhausted = run.exhausted;
    stepsLeft = stepLimit;
    if (matched) {
        matchPosition = position;
        return 1;
    }
    if (exhausted) {
        // The pattern takes too long on this text: it counts as no match.
        return Fail(ESP_REGEX_NO_MATCH, "matching abandoned: the pattern is too complex for the text");
    }
    return Fail(ESP_REGEX_NO_MATCH);
}
