// Conditional output: which #if, #else and #endif lines a sequence of tagged
// items writes, and that the scopes change the same way without a stream.
#include "codegen/buildtaggen.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/outputfile.h"

namespace {

// A step: "B:cond" begins an item, "E" ends one, "S" synchronises, and any
// other text is a line of code (synchronised first, as the generator does).
struct SequenceCase {
    const char* name;
    std::vector<std::string> steps;
    // The complete expected text; empty when no conditional and no code is written.
    const char* output;
};

class BuildTagGeneratorTest : public ::testing::Test {
protected:
    // The generator's scopes and tabber are static and would carry over into the next test. The
    // tabber goes first: a test's own tabber is a local that has already been destroyed here, so
    // PopAll must not find it still attached.
    void TearDown() override
    {
        TBuildTagGenerator::SetOutputTabber(nullptr);
        TBuildTagGenerator::PopAll();
    }

    // Runs the steps, writing into `out` when a tabber is given; answers the
    // scope states after each step, innermost first.
    static std::vector<std::vector<int>> Run(const std::vector<std::string>& steps, TStreamTabber* tabber)
    {
        TBuildTagGenerator::PopAll();
        TBuildTagGenerator::SetOutputTabber(tabber);
        std::vector<std::vector<int>> states;
        for (const std::string& step : steps) {
            // Only the exact texts "E" and "S" are commands, so a code line in a case must not be
            // one of them or start with "B:".
            if (step.rfind("B:", 0) == 0) {
                TBuildTagGenerator::Begin(step.c_str() + 2);
            } else if (step == "E") {
                TBuildTagGenerator::End();
            } else if (step == "S") {
                TBuildTagGenerator::Synchronize();
            } else {
                // Comes before the code, so that any #if, #else or #endif still pending lands
                // ahead of the line it governs.
                TBuildTagGenerator::Synchronize();
                if (tabber != nullptr) {
                    tabber->Stream() << step;
                    tabber->Newline();
                }
            }
            // Follows the chain from the top scope outwards. The entry for a step is empty when no
            // scope is left.
            std::vector<int> stack;
            for (const TBuildTagGenerator* scope = TBuildTagGenerator::GetTop(); scope; scope = scope->Next())
                stack.push_back(scope->GetState());
            states.push_back(stack);
        }
        TBuildTagGenerator::SetOutputTabber(nullptr);
        // A case may stop inside a tag, as "different tags" does in B; that scope is dropped
        // without an #endif.
        TBuildTagGenerator::PopAll();
        return states;
    }
};

TEST_F(BuildTagGeneratorTest, Sequences)
{
    // Ending an item does not write its #endif at once, since the next item may continue the
    // block. After "B:A", "1", "E", another "B:A" goes on in the same block, "B:!A" turns it into
    // an #else, and "B:B" closes it once code follows. Most cases therefore finish with "S", which
    // writes the last #endif; those without it show what is still pending.
    const SequenceCase cases[] = {
        {"same tag twice shares one block", {"B:A", "1", "E", "B:A", "2", "E", "S"}, "#if A\n1\n2\n#endif  // A\n"},
        {"negation becomes #else", {"B:defined(X)", "1", "E", "B:!defined(X)", "2", "E", "S"},
            "#if defined(X)\n1\n#else  // !defined(X)\n2\n#endif  // !defined(X)\n"},
        {"negation of a compound", {"B:a && b", "1", "E", "B:!a || !b", "2", "E", "S"},
            "#if a && b\n1\n#else  // !a || !b\n2\n#endif  // !a || !b\n"},
        {"negation written the other way", {"B:!defined(X)", "1", "E", "B:defined(X)", "2", "E", "S"},
            "#if !defined(X)\n1\n#else  // defined(X)\n2\n#endif  // defined(X)\n"},
        {"different tags", {"B:A", "1", "E", "B:B", "2"}, "#if A\n1\n#endif  // A\n#if B\n2\n"},
        {"nested same tag is redundant", {"B:A", "B:A", "1", "E", "2", "E", "S"}, "#if A\n1\n2\n#endif  // A\n"},
        {"nested tags", {"B:A", "1", "B:B", "2", "E", "3", "E", "S"},
            "#if A\n1\n#if B\n2\n#endif  // B\n3\n#endif  // A\n"},
        {"nested tags opened together", {"B:A", "B:B", "1", "E", "E", "S"},
            "#if A\n#if B\n1\n#endif  // B\n#endif  // A\n"},
        {"a tag without code writes nothing", {"B:A", "E", "S", "1"}, "1\n"},
        {"a tag without code and no synchronisation", {"B:A", "E", "B:B", "E"}, ""},
        {"#else branch without code", {"B:A", "1", "E", "B:!A", "E", "S"}, "#if A\n1\n#endif  // !A\n"},
        {"the same tag after an #else", {"B:X", "1", "E", "B:!X", "2", "E", "B:X", "3", "E", "S"},
            "#if X\n1\n#else  // !X\n2\n#endif  // !X\n#if X\n3\n#endif  // X\n"},
        {"untagged code between", {"B:A", "1", "E", "2", "B:A", "3", "E", "S"},
            "#if A\n1\n#endif  // A\n2\n#if A\n3\n#endif  // A\n"},
        {"conditions are trimmed", {"B:  A  ", "1", "E", "B:A", "2", "E", "S"}, "#if A\n1\n2\n#endif  // A\n"},
    };
    for (const SequenceCase& c : cases) {
        std::ostringstream out;
        TStreamTabber tabber(out, 4, 0);
        // Run answers the scope states, not the text, so the two runs can be compared although the
        // second has no stream to write to.
        auto written = Run(c.steps, &tabber);
        EXPECT_EQ(out.str(), c.output) << c.name;
        auto silent = Run(c.steps, nullptr);
        EXPECT_EQ(silent, written) << c.name << ": the flags differ without a stream";
    }
}

TEST_F(BuildTagGeneratorTest, ScopeStatesRunTheirCourse)
{
    std::ostringstream out;
    TStreamTabber tabber(out, 4, 0);
    TBuildTagGenerator::SetOutputTabber(&tabber);
    using G = TBuildTagGenerator;

    G::Begin("A");
    ASSERT_NE(G::GetTop(), nullptr);
    EXPECT_EQ(G::GetTop(), G::GetOuter());
    // Begin only records the condition; the #if is written by Synchronize, which then sets
    // StateSynched and StateCoded.
    EXPECT_EQ(G::GetTop()->GetState(), 0);
    G::Synchronize();
    EXPECT_EQ(G::GetTop()->GetState(), G::StateSynched | G::StateCoded);
    G::Begin("A");  // nested, redundant
    G::Synchronize();
    // The enclosing A already covers this scope, so it writes no #if of its own and lacks
    // StateCoded. That is why its end needs no #endif either.
    EXPECT_EQ(G::GetTop()->GetState(), G::StateSynched);
    EXPECT_NE(G::GetTop(), G::GetOuter());
    G::End();
    // The ended inner scope is still on top, now marked as popped; the missing StateCoded tells it
    // from the outer one.
    EXPECT_EQ(G::GetTop()->GetState(), G::StateSynched | G::StatePopped);
    G::End();
    G::Begin("!A");  // merges into #else
    ASSERT_NE(G::GetTop(), nullptr);
    EXPECT_EQ(G::GetTop(), G::GetOuter());
    // The popped inner scope is gone and the outer one is used again with its condition inverted.
    // StateSynched is cleared because the #else is not written yet, while StateCoded stays because
    // the #if is.
    EXPECT_EQ(G::GetTop()->GetState(), G::StateInverted | G::StateCoded);
    EXPECT_STREQ(G::GetTop()->Format(), "!A");
    G::Synchronize();
    EXPECT_EQ(G::GetTop()->GetState(), G::StateInverted | G::StateSynched | G::StateCoded);
    G::End();
    // With the item ended and nothing following to continue it, this writes the #endif and removes
    // the last scope.
    G::Synchronize();
    EXPECT_EQ(G::GetTop(), nullptr);
    EXPECT_EQ(G::GetOuter(), nullptr);
    // The lines appear although no code was written, because the test synchronises inside each
    // branch itself. The redundant inner A leaves no trace.
    EXPECT_EQ(out.str(), "#if A\n#else  // !A\n#endif  // !A\n");

    // PopAll drops everything unwritten.
    out.str("");
    G::Begin("B");
    G::Begin("C");
    G::PopAll();
    // The tabber is still attached, so a scope that survived PopAll would show up in the output
    // here. B and C were never synchronised, so no #if is left without its #endif.
    G::Synchronize();
    EXPECT_EQ(G::GetTop(), nullptr);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
