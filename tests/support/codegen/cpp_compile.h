// Syntax checks of generated C++ files with the system's g++, run as a child
// process, and the stub headers that stand in for the macros the generated
// files leave to their project (tests/data/codegen/stubs: zrvn_stub.h for
// the suite's own, mfc_stub.h and owl_stub.h for the frameworks').
#pragma once

#include <string>
#include <vector>

// The folder of the stub headers, for an -I option.
std::string CppStubDir();

// Runs "g++ -fsyntax-only" with `options` (standard, warnings, -I, -D ...)
// on `unit`. Answers "" when it passed, else "exit N:" and its messages.
std::string CheckCppSyntax(const std::string& unit, const std::vector<std::string>& options);

// The text without blanks, tabs and line feeds: what a generated file holds,
// compared whatever way the generator broke and indented its lines.
std::string WithoutBlanks(const std::string& text);
