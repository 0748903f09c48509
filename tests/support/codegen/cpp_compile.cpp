/*
 * Runs g++ over a generated file for its syntax alone and turns the outcome into text, where an
 * empty string means success.
 */
#include "support/codegen/cpp_compile.h"

#include "kernel/childproc.h"
#include "kernel/string.h"
#include "support/platform/program_run.h"

std::string CppStubDir()
{
    return ZRVN_TEST_DATA_DIR "/codegen/stubs";
}

std::string CheckCppSyntax(const std::string& unit, const std::vector<std::string>& options)
{
    std::vector<std::string> args = {"-fsyntax-only"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(unit);
    String compiler("g++");
    // A missing compiler gives a non-empty answer, so a caller that expects "" fails instead of
    // passing unchecked.
    if (!TChildProc::ZrvnFindFile(compiler))
        return "g++ not found";
    const TProgramResult result = RunProgram(static_cast<const char*>(compiler), args);
    if (result.exitCode == 0)
        return "";
    // Both output streams are joined, so the compiler's messages show up in the assertion's text.
    return "exit " + std::to_string(result.exitCode) + ":\n" + result.output + result.errors;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t')
            squeezed += c;
    return squeezed;
}
