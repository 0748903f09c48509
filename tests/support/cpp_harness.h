// The C++ generator's primitives driven one by one, for tests of what a
// single writer puts into a file.
//
// The harness makes a `TCppEngine` over the repository of a generator fixture
// that holds the shape class (support/shape_class.h), loads that class as a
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
#pragma once

#include <memory>
#include <string>

#include "codegen/cppengine.h"

class TGeneratorFixture;

class TCppHarness {
public:
    TCppHarness(TGeneratorFixture& gen, TCppOptions& options);
    ~TCppHarness();
    TCppHarness(const TCppHarness&) = delete;
    TCppHarness& operator=(const TCppHarness&) = delete;

    // Loads the shape class and opens its file of `kind` (header, source)
    // with the comment switches given (null: all on).
    bool Open(const LONG32* switches = nullptr, GENFILETYPE kind = GENFILE_HEADER);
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
