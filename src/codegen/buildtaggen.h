// Conditional output: the #if, #else and #endif lines round generated code.
//
// The C++ generator announces where the code of a tagged item begins
// (`Begin`, with the formatted condition of its tag) and ends (`End`), and
// calls `Synchronize` before it writes a line of code. `TBuildTagGenerator`
// keeps a stack of scopes, one per open condition, and writes their lines
// lazily, only when code follows:
//   - "#if " + condition when a scope gets its first code, unless an
//     enclosing open scope has the same condition already (redundant: it
//     writes nothing at all);
//   - "#endif  // " + condition after its code, but not between two items
//     with the same condition, which simply share one block;
//   - an item whose condition is the exact negation of the item just ended
//     turns that block into "#if A ... #else  // !A ... #endif  // !A";
//   - a scope that never received code writes nothing.
// Lines go to the stream of the output tabber followed by its `Newline`; with
// no tabber nothing is written, but the scopes change exactly as if it were.
//
// The stack and the tabber are process-wide and unlocked: one generated file
// at a time, on the user-interface thread. When a file is closed the
// generator synchronises, sets the tabber to null and calls `PopAll`.
#pragma once

#include "model/buildtagexpr.h"

class TStreamTabber;

class TBuildTagGenerator : public TBuildTagExpr {
public:
    // The scope's state word.
    enum { StateInverted = 0x1000, StateSynched = 0x100, StateCoded = 0x10, StatePopped = 0x1 };

    // Where the lines go from now on (null: nowhere).
    static void SetOutputTabber(TStreamTabber* tabber) { m_pOutputTabber = tabber; }
    static TStreamTabber* GetOutputTabber() { return m_pOutputTabber; }

    // A tagged item starts; `condition` is the formatted expression of its tag.
    static void Begin(const char* condition);
    // The innermost tagged item that has not ended ends.
    static void End();
    // Writes every line that is due.
    static void Synchronize();
    // Writes the "#endif" (or "#else" without code) of every ended scope and
    // discards it, so that no item that begins later continues or inverts
    // its block: what stands between its lines then never spans a line that
    // the caller writes next (an access label).
    static void CloseEnded();
    // Discards every scope without writing anything.
    static void PopAll();

    // The innermost and the outermost scope (null when there is none), and
    // the scope that encloses this one.
    static const TBuildTagGenerator* GetTop() { return m_pTop; }
    static const TBuildTagGenerator* GetOuter() { return m_pOuter; }
    const TBuildTagGenerator* Next() const { return next; }
    // The four flags as a state word.
    int GetState() const;
    int IsCoded() const { return coded; }
    int IsPopped() const { return popped; }
    int IsSynched() const { return synched; }
    int IsInverted() const { return inverted; }

private:
    explicit TBuildTagGenerator(const char* condition);
    TBuildTagGenerator(const TBuildTagGenerator&) = delete;
    TBuildTagGenerator& operator=(const TBuildTagGenerator&) = delete;
    ~TBuildTagGenerator() override;

    // Writes the line that the state asks for, then marks the scope synched.
    void GenCode();
    void WriteLine(const char* prefix);
    // An enclosing scope that is still open has the same condition.
    int IsRedundant() const;
    // GenCode of a popped scope before the scopes below it, of any other after.
    static void Visit(TBuildTagGenerator* scope);
    static void DeleteTop() { delete m_pTop; }

    int coded = 0;
    int popped = 0;
    int synched = 0;
    int inverted = 0;
    TBuildTagGenerator* next = nullptr;

    static TBuildTagGenerator* m_pTop;
    static TBuildTagGenerator* m_pOuter;
    static TStreamTabber* m_pOutputTabber;
};
