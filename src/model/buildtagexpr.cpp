/*
 * Turns a condition in C preprocessor syntax into a tree, and then evaluates, simplifies, negates
 * and writes that tree back as text. The compiler reads one character and one token ahead, climbs
 * through the precedence levels and hands the finished tree to the expression object, which owns
 * it from then on. Rewriting works on the tree in place, and formatting puts back just the
 * parentheses that the grouping needs. Nesting and height limits tie the parts together: a tree is
 * measured by the depth its text would need, so that what is written can be compiled again.
 * Evaluation and the tests for defined(X) need a compiled tree, while formatting falls back to the
 * stored text.
 */
#include "model/buildtagexpr.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "kernel/ascii.h"
#include "model/dictionary.h"

using enum TBuildTagExprCompiler::Token;
using Compiler = TBuildTagExprCompiler;

// ---- Tables

const TBuildTagExprCompiler::TokenDesc TBuildTagExprCompiler::m_aTokenDesc[NUM_TOKEN_DESC] = {
    {t_name, "t_name"},
    {t_number, "t_number"},
    {t_char, "t_char"},
    {t_string, "t_string"},
    {t_defined, "t_defined"},
    {t_plus, "t_plus"},
    {t_minus, "t_minus"},
    {t_bitwise_not, "t_bitwise_not"},
    {t_logical_not, "t_logical_not"},
    {t_multiply, "t_multiply"},
    {t_divide, "t_divide"},
    {t_remainder, "t_remainder"},
    {t_add, "t_add"},
    {t_subtract, "t_subtract"},
    {t_left_shift, "t_left_shift"},
    {t_right_shift, "t_right_shift"},
    {t_less, "t_less"},
    {t_less_or_equal, "t_less_or_equal"},
    {t_greater, "t_greater"},
    {t_greater_or_equal, "t_greater_or_equal"},
    {t_equal, "t_equal"},
    {t_not_equal, "t_not_equal"},
    {t_bitwise_and, "t_bitwise_and"},
    {t_bitwise_xor, "t_bitwise_xor"},
    {t_bitwise_or, "t_bitwise_or"},
    {t_logical_and, "t_logical_and"},
    {t_logical_or, "t_logical_or"},
    {t_conditional, "t_conditional"},
    {t_lparen, "t_lparen"},
    {t_rparen, "t_rparen"},
    {t_colon, "t_colon"},
    {t_eos, "t_eos"},
    {t_error, "t_error"},
};

namespace {

// Codes that only open a string or a character constant inside the lexer.
constexpr int kOpenString = 2;
constexpr int kOpenChar = 3;

}  // namespace

// Two-character symbols come before their first character.
const TBuildTagExprCompiler::LookupEntry TBuildTagExprCompiler::m_aLookup[NUM_LOOKUP] = {
    {t_left_shift, "<<"},
    {t_right_shift, ">>"},
    {t_greater_or_equal, ">="},
    {t_less_or_equal, "<="},
    {t_equal, "=="},
    {t_not_equal, "!="},
    {kOpenChar, "L'"},
    {kOpenString, "L\""},
    {t_logical_and, "&&"},
    {t_logical_or, "||"},
    {t_add, "+"},
    {t_subtract, "-"},
    {t_bitwise_not, "~"},
    {t_logical_not, "!"},
    {t_multiply, "*"},
    {t_divide, "/"},
    {t_remainder, "%"},
    {t_less, "<"},
    {t_greater, ">"},
    {t_bitwise_and, "&"},
    {t_bitwise_xor, "^"},
    {t_bitwise_or, "|"},
    {t_conditional, "?"},
    {t_lparen, "("},
    {t_rparen, ")"},
    {kOpenChar, "'"},
    {kOpenString, "\""},
    {t_colon, ":"},
};

// Read in pairs, each code beside its partner, with -1 as the end mark. The partner is the
// negation for comparisons, the De Morgan counterpart for the and/or codes, and the opposite sign
// for t_add and t_subtract, so a caller must know which meaning applies to its code.
const int TBuildTagExprCompiler::m_aComplements[] = {
    t_less,
    t_greater_or_equal,
    t_less_or_equal,
    t_greater,
    t_equal,
    t_not_equal,
    t_bitwise_and,
    t_bitwise_or,
    t_logical_and,
    t_logical_or,
    t_left_shift,
    t_right_shift,
    t_plus,
    t_minus,
    t_add,
    t_subtract,
    -1,
};

// Searches the pairs in both directions, so each pair is listed once: t_less gives
// t_greater_or_equal and t_greater_or_equal gives t_less. A code without a partner gives -1, which
// is no token; callers pass codes they have already checked.
int TBuildTagExprCompiler::GetComplement(int code)
{
    for (int i = 0; m_aComplements[i] != -1; i += 2) {
        if (m_aComplements[i] == code)
            return m_aComplements[i + 1];
        if (m_aComplements[i + 1] == code)
            return m_aComplements[i];
    }
    return -1;
}

const char* TBuildTagExprCompiler::GetTokenName(int code)
{
    for (const TokenDesc& desc : m_aTokenDesc)
        if (desc.code == code)
            return desc.name;
    return "<unknown!>";
}

// The symbol table knows + and - just as t_add and t_subtract, because the lexer cannot tell a
// sign from an operator. The prefix codes are therefore mapped to the binary ones before the
// search, and `defined` is answered directly since it is read as a word.
const char* TBuildTagExprCompiler::GetTokenSymbol(int code)
{
    if (code == t_plus)
        code = t_add;
    else if (code == t_minus)
        code = t_subtract;
    else if (code == t_defined)
        return "defined";
    for (const LookupEntry& entry : m_aLookup)
        if (entry.code == code)
            return entry.symbol;
    return "<unknown!>";
}

// ---- TBuildTagExprNode

TBuildTagExprNode::TBuildTagExprNode(int code, const char* text, TBuildTagExprNode* child0, TBuildTagExprNode* child1)
    : code(code), height(1), text(text != nullptr ? text : ""), child{child0, child1}
{
    // A leaf has height 1 and a parent is one higher than its taller child, so a&&b has height 2
    // and !(a&&b) height 3. The value is computed here from the children given to the constructor.
    for (const TBuildTagExprNode* c : child)
        if (c != nullptr && c->height >= height)
            height = c->height + 1;
}

// A node owns its children, so deleting the root frees the whole tree. A child that must survive
// has to be detached with TakeChild first.
TBuildTagExprNode::~TBuildTagExprNode()
{
    delete child[0];
    delete child[1];
}

// Moves ownership of the child to the caller and leaves the slot null, so that deleting this node
// afterwards does not free the child too.
TBuildTagExprNode* TBuildTagExprNode::TakeChild(int i)
{
    TBuildTagExprNode* taken = child[i];
    child[i] = nullptr;
    return taken;
}

// A deep copy that shares no node with the original; the caller owns it.
TBuildTagExprNode* TBuildTagExprNode::Clone() const
{
    return new TBuildTagExprNode(
        code, text.c_str(), child[0] ? child[0]->Clone() : nullptr, child[1] ? child[1]->Clone() : nullptr);
}

namespace {

// The value of a string or character constant: without the L prefix and the
// quotes of its kind at both ends; escapes stay as written.
String ConstantValue(const std::string& token, char quote)
{
    // For L"ab" the start moves past L and the quote and the end moves before the closing quote,
    // leaving ab. For "" the first loop uses up both quotes, and the begin < end tests stop the
    // second one at an empty value.
    size_t begin = !token.empty() && token[0] == 'L' ? 1 : 0;
    size_t end = token.size();
    while (begin < end && token[begin] == quote)
        ++begin;
    while (end > begin && token[end - 1] == quote)
        --end;
    return String(token.c_str() + begin, static_cast<unsigned>(end - begin));
}

}  // namespace

namespace {

// The value of the binary operator `code` over its operands.
TBuildTagResult ApplyBinary(int code, TBuildTagResult& a, TBuildTagResult& b)
{
    // Takes operands that are already evaluated, so && and || do not short-circuit here: both
    // sides have been computed by the time the operator is applied.
    switch (code) {
    case t_multiply:
        return a * b;
    case t_divide:
        return a / b;
    case t_remainder:
        return a % b;
    case t_add:
        return a + b;
    case t_subtract:
        return a - b;
    case t_left_shift:
        return a << b;
    case t_right_shift:
        return a >> b;
    case t_less:
        return a < b;
    case t_less_or_equal:
        return a <= b;
    case t_greater:
        return a > b;
    case t_greater_or_equal:
        return a >= b;
    case t_equal:
        return a == b;
    case t_not_equal:
        return a != b;
    case t_bitwise_and:
        return a & b;
    case t_bitwise_xor:
        return a ^ b;
    case t_bitwise_or:
        return a | b;
    case t_logical_and:
        return a && b;
    case t_logical_or:
        return a || b;
    default:
        return TBuildTagResult(0);
    }
}

}  // namespace

// Works recursively from the leaves up. Leaves give their text or looked-up value, prefix
// operators and ?: are handled in the switch, and whatever is left must be a binary operator with
// two operands.
TBuildTagResult TBuildTagExprNode::Evaluate(TGenDictionary& dict) const
{
    switch (code) {
    case t_name: {
        String value;
        // A name the dictionary does not know evaluates to its own spelling as a string, not to 0.
        // A value that is found is used as it is and not compiled as a further expression.
        if (dict.Lookup(text.c_str(), value))
            return TBuildTagResult(value);
        return TBuildTagResult(String(text.c_str()));
    }
    case t_number:
        return TBuildTagResult(String(text.c_str()));
    case t_string:
        return TBuildTagResult(ConstantValue(text, '"'));
    case t_char:
        return TBuildTagResult(ConstantValue(text, '\''));
    // The operand is not evaluated: its text is the name to look up, and just the success of the
    // look-up counts, so a name defined with an empty value still gives 1.
    case t_defined: {
        String value;
        return TBuildTagResult(dict.Lookup(child[0]->GetText(), value) ? 1 : 0);
    }
    case t_plus:
        return +child[0]->Evaluate(dict);
    case t_minus:
        return -child[0]->Evaluate(dict);
    case t_bitwise_not:
        return ~child[0]->Evaluate(dict);
    case t_logical_not:
        return !child[0]->Evaluate(dict);
    case t_conditional: {
        // The alternatives hang under a t_colon node in child 1, and just the chosen one is
        // evaluated. A condition that is not a number counts as false: 1?a:b takes child 0 of the
        // colon node, while a condition that gives a string takes child 1.
        TBuildTagResult condition = child[0]->Evaluate(dict);
        bool first = condition.IsNumber() && condition.GetInt() != 0;
        return child[1]->GetChild(first ? 0 : 1)->Evaluate(dict);
    }
    default:
        break;
    }
    // Lets through binary operators alone, because the code below reads both children. Prefix
    // operators have precedence 12, and a colon has no value of its own outside its ?:.
    if (!Compiler::IsOperator(code) || Compiler::PrecedenceOf(code) >= 12 || code == t_colon)
        return TBuildTagResult(0);

    // Both operands, the right one first.
    TBuildTagResult b = child[1]->Evaluate(dict);
    TBuildTagResult a = child[0]->Evaluate(dict);
    return ApplyBinary(code, a, b);
}

namespace {

// Joins two texts; a sign followed by the same sign gets a blank between, so
// that the text never holds the increment or decrement operator.
void Join(String& text, const String& next)
{
    // For a- followed by -b the last and first characters are equal signs, so the result is a- -b.
    // Different signs, as in a-+b, are joined without a blank.
    int n = text.Len();
    char last = n > 0 ? text[n - 1] : '\0';
    if ((last == '-' || last == '+') && next[0] == last)
        text += ' ';
    text += next;
}

// The text ends in a number whose last character is an exponent letter: a
// sign right after it would continue the number for a C preprocessor
// ("0xe-x" is one malformed number there).
int EndsInExponent(const String& text)
{
    int end = text.Len();
    if (end == 0 || std::strchr("eEpP", text[end - 1]) == nullptr)
        return 0;
    // Walks back over the whole word to see how it starts. 0xe starts with a digit and counts as a
    // number; a name such as value also ends in e but starts with a letter, so it needs no blank.
    int start = end;
    while (start > 0 && (SceAsciiIsIdentChar(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '.'))
        --start;
    return SceAsciiIsDigit(static_cast<unsigned char>(text[start])) || text[start] == '.';
}

}  // namespace

// Decides from the precedences alone whether child i needs parentheses to read back with the same
// grouping. Format and Measure both rely on it, so a change here changes the measured depth along
// with the text. The child must not be null.
bool TBuildTagExprNode::InParentheses(int i, int fullParens) const
{
    const TBuildTagExprNode* node = child[i];
    int precedence = Compiler::PrecedenceOf(code);
    int childPrecedence = Compiler::PrecedenceOf(node->code);
    // A weaker child needs parentheses, as in (a||b)&&c. With equal precedence the side matters:
    // a-(b-c) keeps them because the parser groups to the left, (a-b)-c loses them, and a&&(b&&c)
    // may lose them since regrouping does not change its truth.
    bool parens = childPrecedence < precedence;
    if (childPrecedence == precedence && node->code != t_colon) {
        // A right operand of a binary operator (other than a chain of the same
        // && or ||) and a ?: as the condition of a ?: would read back grouped
        // the other way.
        bool binary = precedence >= 2 && precedence <= 11;
        bool chain = node->code == code && (code == t_logical_and || code == t_logical_or);
        if ((binary && i == 1 && !chain) || (code == t_conditional && i == 0))
            parens = true;
    }
    // With full parentheses each operand that is itself an operation is enclosed. The colon node
    // is left out, because parentheses around x:y would not parse.
    if (fullParens && !Compiler::IsAtom(node->code) && node->code != t_colon)
        parens = true;
    return parens;
}

String TBuildTagExprNode::ChildText(int i, int fullParens) const
{
    if (child[i] == nullptr)
        return String();
    String inner = child[i]->Format(fullParens);
    return InParentheses(i, fullParens) ? "(" + inner + ")" : inner;
}

// Predicts, without writing any text, how deep the parser would go on reading the output of
// Format(0), together with the height of the tree. The counts mirror the nesting guards in p_Atom
// and p_Term and have to change with them.
TBuildTagExprNode::Extent TBuildTagExprNode::Measure() const
{
    Extent operand[2] = {{0, 0}, {0, 0}};
    for (int i = 0; i < 2; ++i) {
        if (child[i] != nullptr) {
            // Parentheses cost one level because p_Atom calls the parser again from inside itself.
            // In !(a&&b) the operand measures 1, its parentheses make it 2 and the ! makes it 3.
            operand[i] = child[i]->Measure();
            operand[i].nesting += InParentheses(i, 0) ? 1 : 0;
        }
    }
    const int height = 1 + std::max(operand[0].height, operand[1].height);
    // Three levels for defined(X): the prefix operator, the parentheses and the name, whose own
    // nesting is 1.
    if (code == t_defined)  // written defined(name)
        return {2 + operand[0].nesting, height};
    if ((code & 0x400) != 0)
        return {1, 1};
    if (code == t_conditional)  // the alternatives nest one level deeper
        return {std::max(operand[0].nesting, 1 + operand[1].nesting), height};
    if (Compiler::PrecedenceOf(code) == 12)  // a prefix operator
        return {1 + operand[0].nesting, height};
    // Operands of a binary operator are read one after the other, so the deeper one decides and
    // their depths do not add up. A long a&&b&&c grows in height but not in nesting.
    return {std::max(operand[0].nesting, operand[1].nesting), height};
}

// Writes the tree in infix form, recursing through ChildText, which adds parentheses where the
// grouping needs them. `defined` is tested first because its parentheses belong to its own syntax
// and do not come from the precedence rules.
String TBuildTagExprNode::Format(int fullParens) const
{
    if (code == t_defined)
        return "defined(" + (child[0] ? child[0]->Format(fullParens) : String()) + ")";
    if ((code & 0x400) != 0)
        return String(text.c_str());
    int precedence = Compiler::PrecedenceOf(code);
    if (Compiler::IsOperator(code) && precedence < 12) {
        String left = ChildText(0, fullParens);
        String right = ChildText(1, fullParens);
        // An operator with one missing operand is written as the other operand alone, so the
        // symbol never stands beside an empty side.
        if (left.Len() == 0)
            return right;
        if (right.Len() == 0)
            return left;
        String symbol = Compiler::GetTokenSymbol(code);
        // Blanks go around padded operators, and also around a sign after a number such as 0xe,
        // giving 0xe - x. Other operators are joined tightly, with Join keeping equal signs apart.
        if (Compiler::IsPadded(code) || (EndsInExponent(left) && (symbol[0] == '+' || symbol[0] == '-')))
            return left + " " + symbol + " " + right;
        Join(left, symbol);
        Join(left, right);
        return left;
    }
    if (Compiler::IsOperator(code) && precedence == 12) {
        String result = Compiler::GetTokenSymbol(code);
        Join(result, ChildText(0, fullParens));
        return result;
    }
    return "<unknown!>";
}

namespace {

// y without its unary minus, or -y.
TBuildTagExprNode* Negated(TBuildTagExprNode* node)
{
    // Removing an existing minus keeps a second one from piling up: for -b the operand b is
    // returned and the minus node deleted. The argument is used up either way and the caller owns
    // the result.
    if (node->GetCode() == t_minus) {
        TBuildTagExprNode* operand = node->TakeChild(0);
        delete node;
        return operand;
    }
    return new TBuildTagExprNode(t_minus, nullptr, node);
}

// Replaces `node` by its child i, deleting the rest of it.
TBuildTagExprNode* ReplaceByChild(TBuildTagExprNode* node, int i)
{
    TBuildTagExprNode* kept = node->TakeChild(i);
    delete node;
    return kept;
}

// Puts both operands of `binary` under a new prefix operator.
void WrapOperands(TBuildTagExprNode* binary, int prefix)
{
    // TakeChild empties the slot before SetChild fills it, so each operand has one owner
    // throughout: it moves under the new prefix node, which takes its place.
    for (int i = 0; i < 2; ++i)
        binary->SetChild(i, new TBuildTagExprNode(prefix, nullptr, binary->TakeChild(i)));
}

// A null node matches no code, so the rules can test a child that may be missing without checking
// it first.
int Is(const TBuildTagExprNode* node, std::initializer_list<int> codes)
{
    if (node == nullptr)
        return 0;
    for (int code : codes)
        if (node->GetCode() == code)
            return 1;
    return 0;
}

// -(a*b): (-a)*b, and the same for / and %; -(a+b): (-a)+(-b), and the same
// for -.
TBuildTagExprNode* PushMinusDown(TBuildTagExprNode* node)
{
    TBuildTagExprNode* operand = node->TakeChild(0);
    if (Is(operand, {t_multiply, t_divide, t_remainder})) {
        // The minus node is reused: it takes over the left operand and becomes the left child of
        // the product. For -(2*3) this gives (-2)*3, with the right operand untouched.
        node->SetChild(0, operand->TakeChild(0));
        operand->SetChild(0, node);
        return operand;
    }
    delete node;
    // For a sum both operands are negated and the operator stays: -(1-2) becomes (-1)-(-2), which
    // is 1 either way.
    operand->SetChild(0, Negated(operand->TakeChild(0)));
    operand->SetChild(1, Negated(operand->TakeChild(1)));
    return operand;
}

// ~(a|b): ~a & ~b; ~(a&b): ~a | ~b.
TBuildTagExprNode* PushNotDown(TBuildTagExprNode* node)
{
    TBuildTagExprNode* operand = ReplaceByChild(node, 0);
    // The operator has to be swapped along with wrapping the operands, as De Morgan's law demands:
    // ~(1|2) becomes ~1&~2.
    operand->SetCode(Compiler::GetComplement(operand->GetCode()));
    WrapOperands(operand, t_bitwise_not);
    return operand;
}

// No name (nor `defined`) anywhere in the subtree: its value is known now.
int IsConstant(const TBuildTagExprNode* node)
{
    if (node == nullptr)
        return 1;
    if (node->GetCode() == t_name || node->GetCode() == t_defined)
        return 0;
    return IsConstant(node->GetChild(0)) && IsConstant(node->GetChild(1));
}

// Pushing - or ~ into an operator is exact for 32-bit words, but not for
// build-tag values: a step that reaches -2147483648 (~2147483647, or a sum
// that wraps there) gives a string, and string operands work on their first
// characters; either form may meet this where the other does not (~(-1|2147483647)
// is 0, ~-1 & ~2147483647 is not). So the rule applies only where the value
// is known now and the rewritten form gives the same.
int KeepsValue(const TBuildTagExprNode* node, TBuildTagExprNode* (*rewrite)(TBuildTagExprNode*))
{
    if (!IsConstant(node))
        return 0;
    // An empty dictionary is enough, because IsConstant has ruled out all names and defined tests
    // in the subtree.
    TGenDictionary none;
    // The rewrite uses up the tree it is given, so it is tried on a clone. `node` itself stays
    // unchanged, and the caller applies the same rewrite to it after a yes.
    TBuildTagExprNode* rewritten = rewrite(node->Clone());
    const int same = std::strcmp(rewritten->Evaluate(none).GetString(), node->Evaluate(none).GetString()) == 0;
    delete rewritten;
    return same;
}

// +x: x.
TBuildTagExprNode* DropPlus(TBuildTagExprNode* node)
{
    return ReplaceByChild(node, 0);
}

// --x: x; ~~x: x.
TBuildTagExprNode* DropTwice(TBuildTagExprNode* node)
{
    // The inner call removes the outer operator and the outer call the inner one, so both nodes
    // are deleted and x alone is left.
    return ReplaceByChild(ReplaceByChild(node, 0), 0);
}

// a + -b: a - b; a - -b: a + b.
TBuildTagExprNode* TakeInSign(TBuildTagExprNode* node)
{
    node->SetCode(Compiler::GetComplement(node->GetCode()));
    node->SetChild(1, ReplaceByChild(node->TakeChild(1), 0));
    return node;
}

// !-x: !x; -a && -b: a && b (and the same for ||): each operand's sign goes.
TBuildTagExprNode* DropOperandSigns(TBuildTagExprNode* node)
{
    for (int i = 0; i < 2; ++i)
        if (Is(node->GetChild(i), {t_minus}))
            node->SetChild(i, ReplaceByChild(node->TakeChild(i), 0));
    return node;
}

// The value is always 0 or 1 (for numbers).
int IsBoolean(const TBuildTagExprNode* node)
{
    return Is(node, {t_logical_not, t_logical_and, t_logical_or, t_less, t_less_or_equal, t_greater, t_greater_or_equal,
                        t_equal, t_not_equal, t_defined});
}

// The rules of a logical not: nullptr when none applies.
TBuildTagExprNode* LogicalNotRule(TBuildTagExprNode* node, int truthOnly)
{
    // Unlike the sign rules, the comparison, double-negation and and/or rules here work on names
    // too, since they do not go through KeepsValue. This is how !(A==1) becomes A!=1.
    TBuildTagExprNode* operand = node->GetChild(0);
    if (Is(operand, {t_minus}))  // !-x: !x
        return KeepsValue(node, DropOperandSigns) ? DropOperandSigns(node) : nullptr;
    if (Is(operand, {t_equal, t_not_equal, t_less, t_less_or_equal, t_greater, t_greater_or_equal})) {
        // !(a==b): a!=b; !(a<b): a>=b
        operand = ReplaceByChild(node, 0);
        operand->SetCode(Compiler::GetComplement(operand->GetCode()));
        return operand;
    }
    // !!x: x, where only the truth of the value counts or x is 0 or 1
    // anyway; as an operand of arithmetic !!x stays.
    if (Is(operand, {t_logical_not}) && (truthOnly || IsBoolean(operand->GetChild(0))))
        return ReplaceByChild(ReplaceByChild(node, 0), 0);
    if (Is(operand, {t_logical_or, t_logical_and})) {  // !(a||b): !a && !b
        // The new ! nodes on the operands are not simplified here; OptimizePass meets them when it
        // goes down. !(!a||b) first becomes !!a&&!b, and then the visit to the left operand makes
        // it a&&!b.
        operand = ReplaceByChild(node, 0);
        operand->SetCode(Compiler::GetComplement(operand->GetCode()));
        WrapOperands(operand, t_logical_not);
        return operand;
    }
    return nullptr;
}

}  // namespace

// Tries the rules for the root of `node` alone. Null means that no rule fits and the node is
// unchanged; otherwise the result replaces `node`, which may have been deleted, so the caller must
// go on with the returned pointer.
TBuildTagExprNode* TBuildTagExprNode::ApplyRule(TBuildTagExprNode* node, int truthOnly)
{
    TBuildTagExprNode* operand = node->child[0];
    switch (node->code) {
    case t_plus:  // +x: x
        return KeepsValue(node, DropPlus) ? DropPlus(node) : nullptr;

    case t_add:  // a + -b: a - b; a - -b: a + b
    case t_subtract:
        if (!Is(node->child[1], {t_minus}))
            return nullptr;
        return KeepsValue(node, TakeInSign) ? TakeInSign(node) : nullptr;

    case t_minus:
        if (Is(operand, {t_multiply, t_divide, t_remainder, t_add, t_subtract}))
            return KeepsValue(node, PushMinusDown) ? PushMinusDown(node) : nullptr;
        if (Is(operand, {t_minus}))  // --x: x
            return KeepsValue(node, DropTwice) ? DropTwice(node) : nullptr;
        return nullptr;

    case t_bitwise_not:
        if (Is(operand, {t_bitwise_or, t_bitwise_and}))
            return KeepsValue(node, PushNotDown) ? PushNotDown(node) : nullptr;
        if (Is(operand, {t_bitwise_not}))  // ~~x: x
            return KeepsValue(node, DropTwice) ? DropTwice(node) : nullptr;
        return nullptr;

    case t_logical_not:
        return LogicalNotRule(node, truthOnly);

    case t_logical_and:  // -a && -b: a && b
    case t_logical_or:
        if (!Is(node->child[0], {t_minus}) && !Is(node->child[1], {t_minus}))
            return nullptr;
        return KeepsValue(node, DropOperandSigns) ? DropOperandSigns(node) : nullptr;

    default:
        return nullptr;
    }
}

// Works from the root down, so a negation pushed into the operands is handled again there within
// the same pass. `changes` goes up by one for each rule applied, which is how Optimize sees that a
// pass did nothing.
TBuildTagExprNode* TBuildTagExprNode::OptimizePass(TBuildTagExprNode* node, int& changes, int truthOnly)
{
    if (node == nullptr)
        return nullptr;
    // A replacement may match another rule at the same place, so the node is tried until none
    // fits. !!!a becomes !a in the first round and then stops.
    while (TBuildTagExprNode* replaced = ApplyRule(node, truthOnly)) {
        node = replaced;
        ++changes;
    }
    // The operands of !, && and || and the condition of ?: count only by
    // their truth; the alternatives of ?: count as the ?: itself does.
    int code = node->code;
    // Tells each operand whether just its truth matters. In !!a&&b the left side may become a, but
    // in !!a+1 it has to stay, because !!a is 0 or 1 while a may be 5.
    int childTruth[2] = {0, 0};
    if (code == t_logical_not || code == t_logical_and || code == t_logical_or)
        childTruth[0] = childTruth[1] = 1;
    else if (code == t_conditional)
        childTruth[0] = 1;
    if (code == t_conditional || code == t_colon)
        childTruth[1] = truthOnly;
    if (code == t_colon)
        childTruth[0] = truthOnly;
    for (int i = 0; i < 2; ++i)
        node->child[i] = OptimizePass(node->child[i], changes, childTruth[i]);
    return node;
}

// ---- TBuildTagExprCompiler

void TBuildTagExprCompiler::Reset(const char* text)
{
    expr = text;
    position = 0;
    current = '\0';
    delete tree;
    tree = nullptr;
    token = t_eos;
    tokenText = "";
    nesting = 0;
    deepest = 0;
}

// Answers 1 with the tree kept in the compiler until GetExprNodeAndReset takes it, or 0 with no
// tree. The first character and then the first token must be read before parsing, since the parser
// functions expect the current token to be loaded.
int TBuildTagExprCompiler::Compile(const char* text)
{
    Reset(text);
    ReadChar();
    Next();
    // Noted before parsing, because the tree alone cannot tell !(a&&b) from (!(a&&b)): the outer
    // parentheses of the second leave no node behind.
    const int leadingNot = token == t_logical_not;
    tree = p_Expression();
    if (tree != nullptr && !WithinLimits(leadingNot)) {
        delete tree;
        tree = nullptr;
    }
    return tree != nullptr;
}

int TBuildTagExprCompiler::WithinLimits(int leadingNot) const
{
    // A root ! that the text begins with is the one that Format writes
    // first: it and the parentheses of its operand are not counted.
    const TBuildTagExprNode* core = tree;
    // `deepest` counts the parentheses of the text as written, redundant ones too. For !(a&&b) it
    // is 3, and the room is 3 - 1 = 2, so the condition is held to the same limit as a&&b without
    // its negation.
    int room = 0;
    if (leadingNot && tree->GetCode() == t_logical_not && tree->GetChild(0) != nullptr) {
        core = tree->GetChild(0);
        room = tree->Measure().nesting - core->Measure().nesting;
    }
    return deepest - room <= kMaxNesting && core->GetHeight() <= kMaxHeight;
}

// Hands the tree to the caller. The member is cleared before Reset, which would otherwise delete
// the tree being returned.
TBuildTagExprNode* TBuildTagExprCompiler::GetExprNodeAndReset()
{
    TBuildTagExprNode* result = tree;
    tree = nullptr;
    Reset(nullptr);
    return result;
}

// `position` lies one past `current`, except at the end of the text, where it stays on the
// terminator. Further calls there keep giving '\0' and do not run past the text.
void TBuildTagExprCompiler::ReadChar()
{
    current = expr[position];
    if (current != '\0')
        ++position;
}

void TBuildTagExprCompiler::Consume()
{
    tokenText += current;
    ReadChar();
}

int TBuildTagExprCompiler::Match(const char* symbol)
{
    // The current character has been read; the rest lies from `position`.
    if (current != symbol[0])
        return 0;
    // The whole symbol is compared before anything is consumed, so a failed match leaves the lexer
    // where it was and the next symbol can be tried. The terminator differs from any symbol
    // character and so ends the comparison in time.
    for (int i = 1; symbol[i] != '\0'; ++i)
        if (expr[position + i - 1] != symbol[i])
            return 0;
    for (int i = 0; symbol[i] != '\0'; ++i)
        Consume();
    return 1;
}

// Takes the first table entry that matches, which is why the order of the table matters: with <
// before <= the text a<=b would split wrongly. This also runs before names are read, so L'x'
// becomes a character constant and not the name L.
int TBuildTagExprCompiler::MatchOperator()
{
    for (const LookupEntry& entry : m_aLookup) {
        if (!Match(entry.symbol))
            continue;
        // The two opening codes never become a token: the rest of the constant is read at once,
        // and a missing end quote or a bad escape gives t_error.
        if (entry.code == kOpenString)
            token = MatchStringTail() ? t_string : t_error;
        else if (entry.code == kOpenChar)
            token = MatchCharTail() ? t_char : t_error;
        else
            token = entry.code;
        return 1;
    }
    return 0;
}

int TBuildTagExprCompiler::MatchEscape()
{
    Consume();  // the backslash
    switch (current) {
    case '"':
    case '\'':
    case '?':
    case '\\':
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
        Consume();
        return 1;
    case 'x':
        // One or two hexadecimal digits follow \x, and at least one is required. "\x41b" is read
        // as the escape \x41 and then the plain character b.
        Consume();
        if (SceHexValue(static_cast<unsigned char>(current)) < 0)
            return 0;
        Consume();
        if (SceHexValue(static_cast<unsigned char>(current)) >= 0)
            Consume();
        return 1;
    default:
        if (!SceAsciiIsOctal(static_cast<unsigned char>(current)))
            return 0;
        for (int i = 0; i < 3 && SceAsciiIsOctal(static_cast<unsigned char>(current)); ++i)
            Consume();
        return 1;
    }
}

int TBuildTagExprCompiler::MatchLiteralChar()
{
    if (current == '\\')
        return MatchEscape();
    Consume();
    return 1;
}

int TBuildTagExprCompiler::MatchStringTail()
{
    // The opening quote has already been consumed. An escaped quote is taken by MatchEscape, so it
    // does not end the string, while reaching the end of the text is a failure.
    while (current != '"') {
        if (current == '\0' || !MatchLiteralChar())
            return 0;
    }
    Consume();
    return 1;
}

int TBuildTagExprCompiler::MatchCharTail()
{
    // Exactly one character or one escape is accepted between the quotes: 'a' and '\n' pass, while
    // '' and 'ab' fail.
    if (current == '\0' || current == '\'' || !MatchLiteralChar() || current != '\'')
        return 0;
    Consume();
    return 1;
}

// Loads the next token and its text, trying symbols, then numbers, then names. A character that
// starts none of these gives t_error, which no parser function accepts, so the compile fails.
void TBuildTagExprCompiler::Next()
{
    tokenText = "";
    while (SceAsciiIsSpace(static_cast<unsigned char>(current)))
        ReadChar();
    if (current == '\0') {
        token = t_eos;
        return;
    }
    if (MatchOperator())
        return;
    if (SceAsciiIsDigit(static_cast<unsigned char>(current)) || current == '.') {
        // A hexadecimal number takes E as a digit, not as an exponent.
        bool hex = false;
        while (SceAsciiIsAlnum(static_cast<unsigned char>(current)) || current == '.') {
            bool exponent = (current == 'e' || current == 'E') && !hex;
            Consume();
            if (exponent) {
                if (current != '+' && current != '-') {
                    token = t_error;
                    return;
                }
                Consume();
            }
            // Becomes true once the text so far is 0x, before any digit is read. In 0xe-1 the e is
            // therefore a digit and the minus ends the number, while in 1e-1 the sign is consumed
            // as part of it.
            hex = hex || (tokenText.Len() == 2 && tokenText[0] == '0' && (tokenText[1] == 'x' || tokenText[1] == 'X'));
        }
        token = t_number;
        return;
    }
    if (SceAsciiIsIdentStart(static_cast<unsigned char>(current))) {
        while (SceAsciiIsIdentChar(static_cast<unsigned char>(current)))
            Consume();
        token = tokenText == "defined" ? t_defined : t_name;
        return;
    }
    token = t_error;
}

TBuildTagExprNode* TBuildTagExprCompiler::p_Expression()
{
    TBuildTagExprNode* node = p_Expr();
    // The expression must use up the whole text: in `a b` a tree for a is built, but the token
    // left over makes the result null.
    if (node != nullptr && token != t_eos) {
        delete node;
        return nullptr;
    }
    return node;
}

namespace {

// Counts one level of recursion of the parser for as long as it lives.
struct NestingGuard {
    int& n;
    explicit NestingGuard(int& n) : n(++n) {}
    ~NestingGuard() { --n; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

}  // namespace

// Tells whether the text written for this tree would compile again. A ! at the root is left out,
// as in WithinLimits, so a condition and its negation are judged alike.
int TBuildTagExprCompiler::ReadsBack(const TBuildTagExprNode* tree)
{
    const TBuildTagExprNode* core =
        tree->GetCode() == t_logical_not && tree->GetChild(0) != nullptr ? tree->GetChild(0) : tree;
    const TBuildTagExprNode::Extent extent = core->Measure();
    return extent.nesting <= kMaxNesting && extent.height <= kMaxHeight;
}

// A chain such as a+b+c grows in height without making the parser recurse, so the nesting guard
// does not stop it; this check does, for the functions that recurse through the tree. The one
// level of excess is for a ! at the root. An oversized node is deleted and null returned.
TBuildTagExprNode* TBuildTagExprCompiler::Bounded(TBuildTagExprNode* node)
{
    if (node != nullptr && node->GetHeight() > kMaxHeight + 1) {
        delete node;
        return nullptr;
    }
    return node;
}

// Parses operators of precedence `level` and above, with operands read one level higher: 12 is an
// atom, 2 to 11 are binary operators and 1 is ?:. On failure it frees what it has built and
// returns null.
TBuildTagExprNode* TBuildTagExprCompiler::p_Term(int level)
{
    if (level >= 12)
        return p_Atom();
    TBuildTagExprNode* left = p_Term(level + 1);
    if (left == nullptr)
        return nullptr;
    if (level == 1) {
        if (token != t_conditional)
            return left;
        // 1?1:1?1:... recurses once per alternative.
        NestingGuard depth(nesting);
        // The bound is looser than kMaxNesting by the room for a leading negation. It is there to
        // stop the recursion; the exact limit is applied by WithinLimits once the tree is
        // complete.
        if (nesting > kMaxNesting + kNegationRoom) {
            delete left;
            return nullptr;
        }
        Next();
        // Both alternatives are read at level 1, so ?: groups to the right: a?b:c?d:e is
        // a?b:(c?d:e).
        TBuildTagExprNode* first = p_Term(1);
        if (first == nullptr || token != t_colon) {
            delete left;
            delete first;
            return nullptr;
        }
        Next();
        TBuildTagExprNode* second = p_Term(1);
        if (second == nullptr) {
            delete left;
            delete first;
            return nullptr;
        }
        return Bounded(new TBuildTagExprNode(
            t_conditional, nullptr, left, new TBuildTagExprNode(t_colon, nullptr, first, second)));
    }
    while (IsOperator(token) && (token & 0x100) == 0 && PrecedenceOf(token) == level) {
        int op = token;
        Next();
        TBuildTagExprNode* right = p_Term(level + 1);
        if (right == nullptr) {
            delete left;
            return nullptr;
        }
        // The tree so far becomes the left operand of the new node, which makes the operators
        // group to the left: a-b-c is (a-b)-c. Bounded deletes everything when the node is too
        // high, hence the plain return after it.
        left = Bounded(new TBuildTagExprNode(op, nullptr, left, right));
        if (left == nullptr)
            return nullptr;
    }
    return left;
}

TBuildTagExprNode* TBuildTagExprCompiler::p_Atom()
{
    NestingGuard depth(nesting);
    if (nesting > kMaxNesting + kNegationRoom)
        return nullptr;
    deepest = std::max(deepest, nesting);

    if (token == t_lparen) {
        Next();
        TBuildTagExprNode* node = p_Term(1);
        if (node == nullptr)
            return nullptr;
        if (token != t_rparen) {
            delete node;
            return nullptr;
        }
        Next();
        // No node is made for the parentheses; the shape of the tree holds the grouping, and
        // `deepest` has recorded the depth.
        return node;
    }
    if ((token & 0x400) != 0) {
        // The node must be made before Next, which clears the token text.
        TBuildTagExprNode* leaf = new TBuildTagExprNode(token, tokenText);
        Next();
        return leaf;
    }
    return p_PrefixOp();
}

// The operand is an atom and not a full term, so a prefix operator binds tighter than any binary
// one: !a==b is (!a)==b. Here + and - also get their prefix codes, since the lexer delivers them
// as t_add and t_subtract.
TBuildTagExprNode* TBuildTagExprCompiler::p_PrefixOp()
{
    int code;
    switch (token) {
    case t_bitwise_not:
    case t_logical_not:
    case t_defined:
        code = token;
        break;
    case t_add:
        code = t_plus;
        break;
    case t_subtract:
        code = t_minus;
        break;
    default:
        return nullptr;
    }
    // `defined X` is written defined(X): the parentheses count even where
    // the text has none, or the text written would nest too deep to read.
    if (code == t_defined) {
        if (nesting + 2 > kMaxNesting + kNegationRoom)
            return nullptr;
        deepest = std::max(deepest, nesting + 2);
    }
    Next();
    TBuildTagExprNode* operand = p_Atom();
    if (operand == nullptr)
        return nullptr;
    // `defined` takes a name alone, with or without parentheses; defined(1) or defined(a+b) makes
    // the compile fail.
    if (code == t_defined && operand->GetCode() != t_name) {
        delete operand;
        return nullptr;
    }
    return Bounded(new TBuildTagExprNode(code, nullptr, operand));
}

// ---- TBuildTagExpr

TBuildTagExpr::TBuildTagExpr(const TBuildTagExpr& other)
    : text(other.text), tree(other.tree ? other.tree->Clone() : nullptr), optimized(other.optimized),
      changes(other.changes)
{}

TBuildTagExpr& TBuildTagExpr::operator=(const TBuildTagExpr& other)
{
    if (this != &other) {
        // The copy is made before the old tree is deleted, so a failed allocation leaves this
        // object as it was.
        TBuildTagExprNode* copy = other.tree ? other.tree->Clone() : nullptr;
        delete tree;
        tree = copy;
        text = other.text;
        optimized = other.optimized;
        changes = other.changes;
    }
    return *this;
}

void TBuildTagExpr::Reset(const char* newText)
{
    text = newText;
    text.Trim(TrimBoth);
    delete tree;
    tree = nullptr;
    optimized = 0;
    changes = 0;
}

// Compiles once and keeps the tree; later calls answer 1 without parsing again. After a failure
// there is no tree, so the next call tries the same text again.
int TBuildTagExpr::Compile()
{
    if (tree == nullptr) {
        TBuildTagExprCompiler compiler;
        if (compiler.Compile(text))
            tree = compiler.GetExprNodeAndReset();
    }
    return tree != nullptr;
}

// Simplifies the tree once and remembers that in `optimized`, which Reset and Invert clear again.
// Answers 0 when the text does not compile.
int TBuildTagExpr::Optimize()
{
    if (!optimized) {
        if (!Compile())
            return 0;
        changes = 0;
        // A negation pushed down from the root takes room below it: near the
        // limits the condition is kept as it was when its optimised form
        // would not read back.
        const TBuildTagExprNode::Extent extent = tree->Measure();
        // The copy costs time, so it is made just for conditions within one level of a limit,
        // where pushing a ! down to the operands could make the text too deep to read back.
        TBuildTagExprNode* kept = nullptr;
        if (extent.nesting + 1 >= Compiler::kMaxNesting || extent.height + 1 >= Compiler::kMaxHeight)
            kept = tree->Clone();
        // Each pass pushes negations one level further down; 15 passes are
        // more than any condition written by hand needs.
        for (int pass = 0; pass < 15; ++pass) {
            int before = changes;
            // The root is treated as a condition, so just its truth has to be kept: !!A becomes A.
            // A change lower down can open a rule above it, as in 1 + +-2, where dropping the plus
            // lets the next pass write 1-2.
            tree = TBuildTagExprNode::OptimizePass(tree, changes, 1);  // a condition
            if (changes == before)
                break;
        }
        // Going back to the copy still counts as optimised, so the work is not repeated, and
        // `changes` is 0 because the kept tree has had no rule applied.
        if (kept != nullptr && !Compiler::ReadsBack(tree)) {
            delete tree;
            tree = kept;
            kept = nullptr;
            changes = 0;
        }
        delete kept;
        optimized = 1;
    }
    return optimized;
}

// Does not compile by itself: without a tree the answer is 0, so Compile has to have succeeded
// first.
TBuildTagResult TBuildTagExpr::Evaluate(TGenDictionary& dict) const
{
    if (tree == nullptr)
        return TBuildTagResult(0);
    return tree->Evaluate(dict);
}

String TBuildTagExpr::Format(int fullParens) const
{
    return tree != nullptr ? tree->Format(fullParens) : text;
}

// Negates the condition by taking off a ! at the root or adding one. With `optimize` the ! may
// then vanish into the operator: a==b becomes a!=b, for which IsInvert answers 0. The answer is 0
// when just the text could be negated and no tree is left.
int TBuildTagExpr::Invert(int optimize)
{
    if (!Compile()) {
        text = "!(" + text + ")";
        return 0;
    }
    if (tree->GetCode() == t_logical_not) {
        TBuildTagExprNode* operand = tree->TakeChild(0);
        delete tree;
        tree = operand;
    } else {
        auto* negation = new TBuildTagExprNode(t_logical_not, nullptr, tree);
        if (!Compiler::ReadsBack(negation)) {
            // Detaches the tree so that deleting the trial negation does not free it. Format still
            // needs it to write the text, and Reset deletes it afterwards.
            negation->TakeChild(0);
            delete negation;
            Reset("!(" + Format(0) + ")");
            return 0;
        }
        tree = negation;
    }
    // The new root may open rules that did not apply before, so the earlier optimisation no longer
    // counts.
    optimized = 0;
    if (optimize)
        Optimize();
    return 1;
}

int TBuildTagExpr::IsInvert() const
{
    return tree != nullptr && tree->GetCode() == t_logical_not;
}

namespace {

// `name` may be null when just the answer matters, and it is left unchanged when the answer is 0.
int IsDefinedName(const TBuildTagExprNode* node, String* name)
{
    if (node == nullptr || node->GetCode() != t_defined || node->GetChild(0) == nullptr ||
        node->GetChild(0)->GetCode() != t_name)
        return 0;
    if (name != nullptr)
        *name = node->GetChild(0)->GetText();
    return 1;
}

}  // namespace

int TBuildTagExpr::IsIfdef(String* name) const
{
    return IsDefinedName(tree, name);
}

// Matches !defined(X) with the ! at the root. IsInvert is tested first because it also makes sure
// that there is a tree to look into.
int TBuildTagExpr::IsIfndef(String* name) const
{
    return IsInvert() && IsDefinedName(tree->GetChild(0), name);
}

// Switches between X and defined(X), keeping a negation around it: !X becomes !defined(X) with
// `on` set, and the reverse without. Other conditions, such as X==1, keep their form and the
// answer is 0, as it is without a compiled tree.
int TBuildTagExpr::SetIfdef(int on)
{
    if (tree == nullptr)
        return 0;
    int inverted = IsInvert();
    // The ! is taken off so that the name or the defined test is at the root, where the tests
    // below look. Passing 0 keeps the optimiser from rewriting the tree in between.
    if (inverted)
        Invert(0);
    int changed = 0;
    if (on && tree->GetCode() == t_name) {
        tree = new TBuildTagExprNode(t_defined, nullptr, tree);
        changed = 1;
    } else if (!on && tree->GetCode() == t_defined) {
        TBuildTagExprNode* operand = tree->TakeChild(0);
        delete tree;
        tree = operand;
        changed = 1;
    }
    if (inverted)
        Invert(0);
    return changed;
}
