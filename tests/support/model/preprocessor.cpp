/*
 * Turns a list of expected #if values into one C file, runs `cpp` over it and reads the marker
 * words that are left. Define, Undefine and Expect append to one ordered list, so a condition sees
 * the macros defined before it. Run writes the list, starts the child and maps each marker back to
 * its check.
 */
#include "support/model/preprocessor.h"

#include <fstream>

#include "kernel/childproc.h"

void TPreprocessorCheck::Define(const std::string& name, const std::string& value)
{
    // The #undef lets a name be given a new value without a redefinition complaint; for an unknown
    // name it does nothing.
    Undefine(name);
    lines.push_back("#define " + name + " " + value);
}

void TPreprocessorCheck::Undefine(const std::string& name)
{
    lines.push_back("#undef " + name);
}

void TPreprocessorCheck::Expect(const std::string& condition, long long value, const std::string& label)
{
    // Each failing condition leaves its index in the output.
    lines.push_back("#if (" + condition + ") != (" + std::to_string(value) + ")\nzrvn_bad " +
                    std::to_string(checks.size()) + "\n#endif");
    // Pushed after the line is built, so the first check has index 0.
    checks.push_back({condition, value, label});
}

bool TPreprocessorCheck::Run(std::string& report)
{
    report.clear();
    if (scratch.Path().empty()) {
        report = "no scratch folder";
        return false;
    }
    const std::string input = scratch.At("conditions.c");
    const std::string output = scratch.At("conditions.i");
    {
        // The inner block closes the file, and so flushes it, before the child reads it.
        std::ofstream file(input);
        for (const std::string& line : lines)
            file << line << '\n';
        file << "zrvn_done\n";
    }

    TChildProc cpp;
    std::string command = "cpp -P " + input + " -o " + output;
    cpp.CommandLine(command.c_str());
    if (!cpp.ExecWait(nullptr) || cpp.ExitCode() != 0) {
        report = "the preprocessor failed (exit code " + std::to_string(cpp.ExitCode()) +
                 "): " + String::NullConvert(cpp.DiagMsg());
        return false;
    }
    std::ifstream result(output);
    std::string word;
    bool done = false;
    bool ok = true;
    while (result >> word) {
        if (word == "zrvn_done") {
            done = true;
        } else if (word == "zrvn_bad") {
            size_t i = 0;
            result >> i;
            ok = false;
            if (i < checks.size())
                report +=
                    checks[i].label + ": " + checks[i].condition + " is not " + std::to_string(checks[i].value) + "\n";
        }
    }
    if (!done) {
        report += "the preprocessor wrote no complete output\n";
        ok = false;
    }
    return ok;
}
