/*
 * Turns Begin and End calls into nested preprocessor lines with a stack of scopes linked through
 * next, the innermost on top. End only marks a scope as popped; the next Begin may revive it, turn
 * it into an #else branch or close it, while Synchronize writes what is due and deletes the ended
 * scopes. GenCode picks the line to write from the scope's four flags.
 */
#include "codegen/buildtaggen.h"

#include <ostream>

#include "kernel/outputfile.h"

TBuildTagGenerator* TBuildTagGenerator::m_pTop = nullptr;
TBuildTagGenerator* TBuildTagGenerator::m_pOuter = nullptr;
TStreamTabber* TBuildTagGenerator::m_pOutputTabber = nullptr;

TBuildTagGenerator::TBuildTagGenerator(const char* condition) : TBuildTagExpr(condition), next(m_pTop)
{
    m_pTop = this;
    if (m_pOuter == nullptr)
        m_pOuter = this;
}

// Only the top scope unlinks itself, so scopes must be deleted from the top down.
TBuildTagGenerator::~TBuildTagGenerator()
{
    if (m_pTop == this) {
        m_pTop = next;
        if (m_pTop == nullptr)
            m_pOuter = nullptr;
    }
}

int TBuildTagGenerator::GetState() const
{
    return (inverted ? StateInverted : 0) | (synched ? StateSynched : 0) | (coded ? StateCoded : 0) |
           (popped ? StatePopped : 0);
}

int TBuildTagGenerator::IsRedundant() const
{
    String text = Format(0);
    for (const TBuildTagGenerator* scope = next; scope != nullptr; scope = scope->next)
        if (!scope->popped && scope->Format(0) == text)
            return 1;
    return 0;
}

void TBuildTagGenerator::WriteLine(const char* prefix)
{
    if (m_pOutputTabber != nullptr) {
        m_pOutputTabber->Stream() << prefix << Format(0).c_str();
        m_pOutputTabber->Newline();
    }
    coded = 1;
}

void TBuildTagGenerator::GenCode()
{
    switch (GetState()) {
    case 0:
        if (!IsRedundant())
            WriteLine("#if ");
        break;
    case StateInverted | StateCoded:
        WriteLine("#else  // ");
        break;
    case StateSynched | StateCoded | StatePopped:
    case StateInverted | StateCoded | StatePopped:  // an #else branch without code
    case StateInverted | StateSynched | StateCoded | StatePopped:
        WriteLine("#endif  // ");
        break;
    // A redundant scope stays uncoded, so once it has ended its state is 0x101 and no #endif is
    // written for it.
    default:
        break;
    }
    synched = 1;
}

void TBuildTagGenerator::Begin(const char* condition)
{
    TBuildTagExpr wanted(condition);
    const String text = wanted.GetExpr();
    while (m_pTop != nullptr && m_pTop->popped) {
        TBuildTagGenerator* top = m_pTop;
        // Of several ended scopes only the outermost can go on; the inner ones must be closed
        // first to keep the nesting.
        if (top->next != nullptr && top->next->popped) {
            top->GenCode();
            DeleteTop();
            continue;
        }
        if (top->Format(0) == text) {
            top->popped = 0;  // the same condition goes on
            return;
        }
        // Without a written #if there is nothing to attach an #else to, and an inverted scope
        // already stands for the #else branch of its block.
        if (!top->coded || top->inverted) {
            top->GenCode();
            DeleteTop();
            continue;
        }
        TBuildTagExpr inverse(text);
        inverse.Invert(1);
        if (top->Format(0) == inverse.Format(0)) {
            // The exact negation of the block just ended: its #else branch.
            top->Invert(1);
            // For a written block A, state 0x111 becomes 0x1010 here, and the next GenCode writes
            // "#else  // !A".
            top->inverted = 1;
            top->popped = 0;
            top->synched = 0;
            return;
        }
        top->GenCode();
        DeleteTop();
    }
    new TBuildTagGenerator(text);
}

void TBuildTagGenerator::End()
{
    for (TBuildTagGenerator* scope = m_pTop; scope != nullptr; scope = scope->next) {
        if (!scope->popped) {
            scope->popped = 1;
            return;
        }
    }
}

// Ended scopes write their #endif from the innermost outward, while open ones write their #if from
// the outermost inward, so the lines nest.
void TBuildTagGenerator::Visit(TBuildTagGenerator* scope)
{
    if (scope->popped) {
        scope->GenCode();
        if (scope->next != nullptr)
            Visit(scope->next);
    } else {
        if (scope->next != nullptr)
            Visit(scope->next);
        scope->GenCode();
    }
}

void TBuildTagGenerator::Synchronize()
{
    if (m_pTop == nullptr)
        return;
    Visit(m_pTop);
    while (m_pTop != nullptr && m_pTop->popped)
        DeleteTop();
}

void TBuildTagGenerator::CloseEnded()
{
    while (m_pTop != nullptr && m_pTop->popped) {
        m_pTop->GenCode();
        DeleteTop();
    }
}

void TBuildTagGenerator::PopAll()
{
    for (TBuildTagGenerator* scope = m_pTop; scope != nullptr; scope = scope->next)
        scope->popped = 1;
    while (m_pTop != nullptr)
        DeleteTop();
}
