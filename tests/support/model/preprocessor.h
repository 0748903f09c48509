// What the real C preprocessor makes of #if conditions, for tests that check
// the build-tag expressions against it.
//
// Collect any number of expectations (a condition and the integer value it
// must have) between macro definitions, then `Run` the preprocessor once over
// all of them: it writes a file of "#if (condition) != (value)" blocks into a
// scratch folder and runs `cpp -P` on it as a child process. One run for a
// few hundred conditions keeps the tests fast.
#pragma once

#include <string>
#include <vector>

#include "support/platform/scratch.h"

class TPreprocessorCheck {
public:
    TPreprocessorCheck() : scratch("zrvn-cpp") {}

    // "#define name value" for the conditions that follow (a name defined
    // before is redefined), and "#undef name".
    void Define(const std::string& name, const std::string& value);
    void Undefine(const std::string& name);
    // `condition` must have the value `value`; `label` names it in the report.
    void Expect(const std::string& condition, long long value, const std::string& label);
    int Count() const { return static_cast<int>(checks.size()); }

    // Runs the preprocessor. True when it ran cleanly and every condition had
    // its value; otherwise `report` says which did not (with the condition),
    // or why the preprocessor failed.
    bool Run(std::string& report);

private:
    struct Check {
        std::string condition;
        long long value;
        std::string label;
    };
    TScratchDir scratch;
    std::vector<std::string> lines;  // the file, as far as known
    std::vector<Check> checks;
};
