// Conditional directives and include-guard detection of a capture.
#include "capture/conditionals.h"

#include <cstring>

#include "capture/captureparser.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "capture/tokens.h"
#include "kernel/status.h"

void TCaptureConditionals::Reset()
{
    TCaptureSymbolTable* table = parser.GetCST();
    // Custom code of a file that ends inside a conditional still gets the
    // #endif lines of the #if lines it holds.
    if (table != nullptr)
        table->EndCustomBuildTag(parser.Contexts().Current(), 1);
    // Comes after EndCustomBuildTag, which is handed the innermost context while it is still open.
    parser.Contexts().CloseAll();
    TFICaptureOptions* options = parser.GetCaptureOptions();
    const int headerHead = table != nullptr && table->GetState() == TCaptureSymbolTable::STATE_HEADER_HEAD;
    // Without a table in the header-head state, or without options, the style is none, and
    // GuardStepAtIf then accepts no guard.
    guardStyle = headerHead && options != nullptr ? options->GuardStyle : TFICaptureOptions::GUARD_NONE;
    guardState = GUARD_NOTHING_SEEN;
    guardSymbol = "";
    guardDefine = TTextRange();
    oneShot = 0;
}

// ------------------------------------------------------------------ directives

void TCaptureConditionals::Begin(int token, const char* position, int line)
{
    parser.CloseCommentProxy();
    // An #elif opens no context of its own: it moves the innermost one to the new line. With none
    // open nothing happens here, and BranchChecks logs the error when the condition arrives.
    if (token != TK_POUND_ELIF) {
        parser.Contexts().Open("")->SetDirective(position, line);
        return;
    }
    if (TBuildTagContext* context = parser.Contexts().Current())
        context->SetDirective(position, line);
}

// Second half of a directive that Begin started, run once the condition text is complete. The
// context gets its expression first; the guard watch follows, because GuardStepAtIf asks the
// context whether that expression is an #ifndef form.
void TCaptureConditionals::Condition(int token, const char* condition)
{
    TBuildTagContext* context = parser.Contexts().Current();
    if (context != nullptr) {
        if (token == TK_POUND_ELIF) {
            // The #define of a guard candidate that ends here is written in
            // the branch it stood in, before the branch changes.
            if (guardState == GUARD_CANDIDATE_DEFINED && context == parser.Contexts().Outermost())
                GiveBackGuardDefine();
            parser.CloseCommentProxy();
            context->FoldCurrentCondition();
        }
        if (!context->EnterBranch(condition))
            parser.LogWarning(ESP_BAD_IF_EXPRESSION, condition);
        if (token == TK_POUND_IFDEF || token == TK_POUND_IFNDEF) {
            if (!context->SetIfdef(1))
                parser.LogError(ESP_BAD_IFDEF_EXPRESSION, condition);
            else {
                // Inverted before it is kept, so the condition kept for #ifndef X is the negated
                // one.
                if (token == TK_POUND_IFNDEF)
                    context->Invert(1);
                context->KeepExpressionAsCondition();
            }
        }
    }
    if (token != TK_POUND_ELIF) {
        IfStep(context);
        if (TCaptureSymbolTable* table = parser.GetCST(); table != nullptr && context != nullptr)
            table->MarkClassConditional(context, context->GetParent());
        return;
    }
    if (BranchChecks()) {
        context->SetElifSeen();
        context->SetElifWritten(0);
    }
}

int TCaptureConditionals::Else()
{
    if (!BranchChecks())
        return 0;
    // What the first branch kept (a guard's #define given back included)
    // is written before the branch changes.
    parser.CloseCommentProxy();
    TBuildTagContext* context = parser.Contexts().Current();
    context->EnterElseBranch();
    context->SetElseSeen();
    return 1;
}

int TCaptureConditionals::Endif()
{
    TBuildTagContextChain& contexts = parser.Contexts();
    TBuildTagContext* context = contexts.Current();
    if (context == nullptr) {
        parser.LogError(ESP_ENDIF_WITHOUT_IF, nullptr);
        return 0;
    }
    // A nested #endif is reported as code and leaves the guard open. For the outermost one
    // EndGuardCandidate first settles states 0, 2 and 3; the switch handles what remains.
    if (context != contexts.Outermost()) {
        CodeSeen();
    } else if (!EndGuardCandidate()) {
        switch (guardState) {
        case GUARD_RECOGNISED:
            parser.LogWarning(ESP_GUARD_NO_DEFINE, guardSymbol);
            guardState = GUARD_CLOSED;
            break;
        case GUARD_CONFIRMED:
            guardState = GUARD_CLOSED;
            break;
        case GUARD_CLOSED:
            // The guard's own #endif set this state, so this one ends a later conditional and
            // counts as code after the guard.
            CodeSeen();
            break;
        default:
            break;
        }
    }
    if (TCaptureSymbolTable* table = parser.GetCST())
        table->EndCustomBuildTag(context, 0);
    contexts.Close();
    return 1;
}

// Answers 0 only for the two faults that end the directive, a missing #if and a repeated #else.
// Every guard outcome, a logged error included, answers 1 so that the caller goes on with the
// branch.
int TCaptureConditionals::BranchChecks()
{
    TBuildTagContextChain& contexts = parser.Contexts();
    TBuildTagContext* context = contexts.Current();
    if (context == nullptr) {
        parser.LogError(ESP_ELSE_WITHOUT_IF, nullptr);
        return 0;
    }
    if (context->IsElseSeen()) {
        parser.LogError(ESP_MULTIPLE_ELSE, nullptr);
        return 0;
    }
    if (context->IsConsumed())
        parser.LogWarning(ESP_UNEXPECTED_ELSE, nullptr);
    if (context != contexts.Outermost())
        return 1;
    if (EndGuardCandidate())
        return 1;
    switch (guardState) {
    case GUARD_RECOGNISED:
    case GUARD_CONFIRMED:
        // An include guard has a single branch, so an #else or #elif breaks one that was already
        // recognised; a mere candidate was dropped without a message above.
        parser.LogError(ESP_GUARD_UNEXPECTED_ELSE, guardSymbol);
        guardState = GUARD_BROKEN;
        break;
    case GUARD_CLOSED:
        CodeSeen();
        break;
    default:
        break;
    }
    return 1;
}

// An outermost `#else`, `#elif` or `#endif` before the guard was complete:
// the file has no guard. Answers whether the state was such a candidate.
bool TCaptureConditionals::EndGuardCandidate()
{
    switch (guardState) {
    case GUARD_NOTHING_SEEN:
        guardState = GUARD_BROKEN;
        break;
    case GUARD_CANDIDATE:
        guardState = GUARD_NO_GUARD;
        break;
    case GUARD_CANDIDATE_DEFINED:
        GiveBackGuardDefine();
        break;
    default:
        return false;
    }
    return true;
}

// The candidate was no guard after all: its `#define` is an ordinary one.
void TCaptureConditionals::GiveBackGuardDefine()
{
    guardState = GUARD_NO_GUARD;
    if (TCaptureSymbolTable* table = parser.GetCST(); table != nullptr && !guardDefine.IsNull())
        table->AddPoundDefine(guardDefine);
    guardDefine = TTextRange();
}

void TCaptureConditionals::IfStep(TBuildTagContext* context)
{
    if (context == nullptr)
        return;
    if (context != parser.Contexts().Outermost()) {
        CodeSeen();
        return;
    }
    switch (guardState) {
    case GUARD_NOTHING_SEEN:
        GuardStepAtIf(context);
        break;
    case GUARD_CANDIDATE:
        guardState = GUARD_NO_GUARD;
        break;
    case GUARD_CANDIDATE_DEFINED:
    case GUARD_CLOSED:
        CodeSeen();
        break;
    case GUARD_RECOGNISED:
    case GUARD_CONFIRMED:
        guardState = GUARD_BROKEN;
        break;
    default:
        break;
    }
}

// The first conditional of the file: an `#ifndef` form may be its guard.
void TCaptureConditionals::GuardStepAtIf(TBuildTagContext* context)
{
    String symbol;
    // Anything but a compiled #ifndef form settles the file as having no guard. No later
    // conditional is tried, since IfStep comes here only in state 0.
    if (!context->IsCompiled() || !context->IsIfndef(&symbol)) {
        guardState = GUARD_NO_GUARD;
        return;
    }
    guardSymbol = symbol;
    switch (guardStyle) {
    case TFICaptureOptions::GUARD_STRUCTURE:
        // The context is not consumed yet: its build tag holds until CodeSeen confirms the guard,
        // because an #else may still show that it was an ordinary conditional.
        guardState = GUARD_CANDIDATE;
        break;
    case TFICaptureOptions::GUARD_SYMBOL: {
        TCaptureSymbolTable* table = parser.GetCST();
        const CONDSTYLE style = table != nullptr ? table->MatchCondStyle(symbol, table->GetInputFilename()) : COND_NONE;
        if (style != COND_NONE) {
            // Consumed at once, so CurrentBuildTag gives no tag for what directly follows, even
            // before the #define.
            context->SetConsumed(1);
            guardState = GUARD_RECOGNISED;
        } else {
            guardState = GUARD_NO_GUARD;
        }
        break;
    }
    case TFICaptureOptions::GUARD_POSITION:
        context->SetConsumed(1);
        guardState = GUARD_RECOGNISED;
        break;
    default:
        guardState = GUARD_NO_GUARD;
        break;
    }
}

// ------------------------------------------------------------------ code seen

void TCaptureConditionals::CodeSeen()
{
    if (oneShot) {
        oneShot = 0;
        return;
    }
    switch (guardState) {
    case GUARD_NOTHING_SEEN:
    case GUARD_CANDIDATE:
        guardState = GUARD_NO_GUARD;
        break;
    case GUARD_CANDIDATE_DEFINED:
        if (TBuildTagContext* outermost = parser.Contexts().Outermost())
            outermost->SetConsumed(1);
        guardState = GUARD_CONFIRMED;
        break;
    case GUARD_CLOSED:
        parser.LogWarning(ESP_GUARD_CODE_AFTER_ENDIF, nullptr);
        guardState = GUARD_BROKEN;
        break;
    default:
        break;
    }
}

void TCaptureConditionals::CodeSeenToggle()
{
    if (oneShot) {
        oneShot = 0;
        return;
    }
    CodeSeen();
    // Set after the call, or CodeSeen would use up the flag itself and report nothing. The next
    // report, normally the one at the module element's end, is then skipped.
    oneShot = 1;
}

int TCaptureConditionals::DefineCheck(const TTextRange& line)
{
    int newState = 0;
    if (guardState == GUARD_CANDIDATE)
        newState = GUARD_CANDIDATE_DEFINED;
    else if (guardState == GUARD_RECOGNISED)
        newState = GUARD_CONFIRMED;
    else
        return 1;
    if (DirectiveSymbol(line, "define") != guardSymbol)
        return 1;
    if (newState == GUARD_CANDIDATE_DEFINED)
        guardDefine = line;
    guardState = newState;
    // The guard's #define is not code. Without the flag, the report at its module element's end
    // would move state 3 straight to 5, and a following #else would count as a fault.
    oneShot = 1;
    return 0;
}

String TCaptureConditionals::DirectiveSymbol(const TTextRange& line, const char* directive)
{
    const String text(line);
    // For "#define SHAPE_H 1" the word is found at 1, the rest trims to "SHAPE_H 1", and the blank
    // at 7 cuts it to "SHAPE_H".
    const int at = text.Index(directive);
    if (at < 0)
        return String();
    String symbol(static_cast<const char*>(text) + at + static_cast<int>(std::strlen(directive)));
    symbol.Replace("\t", " ");
    symbol.Trim(TrimBoth);
    const int blank = symbol.Index(' ');
    if (blank >= 0)
        symbol = String(static_cast<const char*>(symbol), static_cast<unsigned>(blank));
    return symbol;
}

String TCaptureConditionals::CurrentBuildTag() const
{
    TBuildTagContext* context = parser.Contexts().Current();
    // Only the innermost context is asked, so a conditional nested in a guard still gives its own
    // tag.
    if (context == nullptr || context->IsConsumed())
        return String();
    return context->GetTagText();
}
