// Runs of the capture engine for the tests of the capture tools: classes
// generated in a generator fixture (support/codegen/generator_fixture.h),
// their generated files edited by hand, and captured back by their rows.
#pragma once

#include <string>
#include <vector>

#include "codegen/cppoptions.h"

class TCaptureOptions;
class TGeneratorFixture;
class TSystem;
class TZorvaneDatabase;
struct TClassRecord;

// Readies the fixture for generating and capturing: a fresh build-tag
// database over its system; `cpp` generating every class into the fixture's
// folder over modified files; `capture` writing "_capture.dx" over an
// existing one, every file taken; and a build-tag data file of the test, so
// that tags an import makes never reach the system directory's. False when a
// setting cannot be written.
bool PrepareCaptureRun(TGeneratorFixture& gen, TCppOptions& cpp, TCaptureOptions& capture);
// The same over any system, with the build-tag data file `tags`.
bool PrepareCaptureRun(TSystem& system, const std::string& tags, TCppOptions& cpp, TCaptureOptions& capture);
// Captures the classes through the capture engine over the fixture's
// repository with `options`: the engine's status, 0 when the run succeeded;
// `failure` receives the engine's failure as text.
int RunCaptureEngine(
    TGeneratorFixture& gen, TCaptureOptions& options, const std::vector<TClassRecord>& classes, std::string& failure);
// The same over any repository.
int RunCaptureEngine(
    TZorvaneDatabase& db, TCaptureOptions& options, const std::vector<TClassRecord>& classes, std::string& failure);
// The name of the class's generated file of `kind` under the C++ options.
std::string GeneratedFile(const TCppOptions& cpp, const TClassRecord& cls, GENFILETYPE kind);
// Replaces the first `from` of the fixture's file `path` by `to`; false, and
// the file unchanged, when `from` is not in it.
bool EditGeneratedFile(TGeneratorFixture& gen, const std::string& path, const std::string& from, const std::string& to);
