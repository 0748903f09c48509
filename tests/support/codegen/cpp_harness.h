// The C++ generator's primitives driven one by one, for tests of what a
// single writer puts into a file.
//
// The harness makes a `TCppEngine` over the repository of a generator fixture
// that holds the shape class (support/codegen/shape_class.h), loads that class as a
// run would, and opens its header file with the comment switches given; the
// test then calls the engine's writers and `Close` answers the file's text:
//
//     TCppHarness h(gen, options);
//     ASSERT_TRUE(h.Open(switches)) << h.Why();
//     h.Engine().GenBoxComment("Foo", 0);
//     EXPECT_EQ(h.Close(), "// +-------+\n...");
//
// The file's identification line is not written: the text is exactly what
// the writers wrote.
//
// `RunCppGenerator` runs the engine over whole classes, as the tool does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codegen/cppengine.h"

class TGeneratorFixture;

// The options of a test that looks at the code alone: every comment kind
// off, blanks instead of tabs, header and source generated, files replaced
// without asking.
TCppOptions PlainCppOptions();

// Runs the C++ generator over the classes (by their rows) at the harness's
// fixed time; the engine's status afterwards, 0 when the run succeeded.
int RunCppGenerator(TGeneratorFixture& gen, TCppOptions& options, const std::vector<TClassRecord>& classes);
// The same over any repository; `failure`, when given, receives the
// engine's failure with its texts ("" when it succeeded).
int RunCppGenerator(TZorvaneDatabase& db, TCppOptions& options, const std::vector<TClassRecord>& classes,
    std::string* failure = nullptr);

class TCppHarness {
public:
    TCppHarness(TGeneratorFixture& gen, TCppOptions& options);
    ~TCppHarness();
    TCppHarness(const TCppHarness&) = delete;
    TCppHarness& operator=(const TCppHarness&) = delete;

    // Loads the class (the shape class unless another is given) and opens
    // its file of `kind` (header, source) with the comment switches given
    // (null: all on).
    bool Open(const LONG32* switches = nullptr, GENFILETYPE kind = GENFILE_HEADER, ULONG32 cid = 0);
    std::string Why() const;
    // Closes the file (abandoning it when the engine holds a failure) and
    // answers the text written, empty when it was abandoned.
    std::string Close();

    TCppEngine& Engine() { return *engine; }

private:
    TGeneratorFixture& gen;
    TCppOptions& options;
    std::unique_ptr<TCppEngine> engine;
    std::string path;
};
