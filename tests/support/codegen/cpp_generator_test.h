// The fixture of the C++ generator's tests over whole classes: a generator
// fixture (support/codegen/generator_fixture.h) with the build-tag database
// of its system, the options of a test that looks at the code alone
// (`PlainCppOptions`), and the steps every such test takes: store a class,
// generate it, read the files it got.
//
//     class CppDataTest : public TCppGeneratorTest {
//     protected:
//         CppDataTest() : TCppGeneratorTest("zrvn-cppdata") {}
//     };
//
//     TEST_F(CppDataTest, Something)
//     {
//         TClassBuilder b(1, "TShape");
//         ASSERT_EQ(Generate(b), 0);
//         EXPECT_HAS(Header(b), "class TShape");
//     }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "codegen/cppengine.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/model/class_builder.h"

// The text holds (lacks) the part; the text is shown when it does not.
#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)
#define EXPECT_LACKS(text, part) EXPECT_EQ((text).find(part), std::string::npos) << (text)

class TCppGeneratorTest : public ::testing::Test {
protected:
    // `prefix` names the scratch folder.
    explicit TCppGeneratorTest(const char* prefix = "zrvn-cppgen") : gen(prefix) {}

    void SetUp() override;

    // Stores and generates the class; the engine's status, -1 when the class
    // could not be stored.
    int Generate(TClassBuilder& b);
    // Generates the class (stored already) again; the engine's status.
    int Regenerate(const TClassBuilder& b);
    // The name of the class's file of `kind` (and item, for fracture files),
    // "<no name>" when the options form none; the file's text.
    std::string Path(const TClassBuilder& b, GENFILETYPE kind, ULONG32 item = 0);
    std::string File(const TClassBuilder& b, GENFILETYPE kind, ULONG32 item = 0);
    std::string Header(const TClassBuilder& b) { return File(b, GENFILE_HEADER); }
    std::string Source(const TClassBuilder& b) { return File(b, GENFILE_SOURCE); }

    TGeneratorFixture gen;
    TCppOptions options = PlainCppOptions();
};
