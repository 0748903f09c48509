// Table cases of whole captured files, and the generator's files of a class
// to capture.
//
// A `TCaptureCase` names a file, its text, the symbol table the capture
// leaves (as `SymbolTableText` writes it) and the log it writes;
// `ExpectCapture` parses the file with a harness and checks both:
//
//     class Cases : public ::testing::TestWithParam<TCaptureCase> {};
//     TEST_P(Cases, Capture) { TCaptureHarness h; ... ExpectCapture(h, GetParam()); }
//     INSTANTIATE_TEST_SUITE_P(A, Cases, ::testing::ValuesIn(kCases), CaptureCaseName);
//
// `TGeneratedFiles` runs the C++ generator over classes in a fixture of its
// own (UTC, the build-tag database over its system, plain options without
// legal text) and reads the files back.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/cppoptions.h"
#include "support/capture/capture_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/scratch.h"

struct TCaptureCase {
    const char* name;
    const char* file;
    const char* text;
    const char* dump;  // the symbol table after the parse
    const char* log;   // the log's lines, each ended by a line break
};

// The lines, each ended by a line break.
std::string JoinedLines(const std::vector<std::string>& lines);
std::string CaptureCaseName(const ::testing::TestParamInfo<TCaptureCase>& info);
// Parses the case's file with `h` (set up by the caller) and checks that it
// is read, the symbol table and the log.
void ExpectCapture(TCaptureHarness& h, const TCaptureCase& c);

class TGeneratedFiles {
public:
    explicit TGeneratedFiles(const char* prefix);
    bool Ready() const { return gen.Ready(); }
    std::string Why() const { return gen.Why(); }
    TGeneratorFixture& Gen() { return gen; }
    TCppOptions& Options() { return options; }

    // Runs the generator over the classes with the options: 0 on success.
    int Generate(const std::vector<TClassRecord>& classes);
    // The name (without folder) and the text of a generated file of `cls`;
    // false when the name cannot be made.
    bool Read(const TClassRecord& cls, GENFILETYPE kind, std::string& name, std::string& text);

private:
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen;
    TCppOptions options;
};
