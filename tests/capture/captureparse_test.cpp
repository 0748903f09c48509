// The capture parser over whole files: the generator's own headers and
// sources read back into the symbol table (compared with reviewed dumps),
// the declaration forms one by one, and the failures of a file that cannot
// be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture/tokens.h"
#include "codegen/cppengine.h"
#include "kernel/pathname.h"
#include "model/buildtagdb.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"
#include "support/platform/scratch.h"

namespace {

const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/capture/";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares with the reviewed file, or rewrites it under ZRVN_UPDATE_GOLDENS.
void ExpectGolden(const std::string& text, const std::string& golden)
{
    if (std::getenv("ZRVN_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(kGoldenDir + golden, std::ios::binary | std::ios::trunc) << text;
        return;
    }
    EXPECT_EQ(text, ReadAll(kGoldenDir + golden)) << "differs from " << golden;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// ------------------------------------------------------------------ generated files

class GeneratedFilesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(h.Ready()) << h.Why();
        // The generator's linkage macros, as a project's dictionary names them.
        h.Dictionary().Add("EXTERN", TK_EXTERN);
        h.Dictionary().Add("EXTERN_C", TK_EXTERN_C);
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        options = PlainCppOptions();
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
        if (GetParam()) {
            options.SetNamespace("geo");
            options.SetUseNamespaceMacro(1);
        }
        for (TClassBuilder& b : set) {
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            classes.push_back(b.Class());
        }
        classes.push_back(shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime));
        ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    }
    std::string Path(const TClassRecord& cls, GENFILETYPE kind)
    {
        TPathname file;
        if (!options.GetFileName(file, cls, kind, 0))
            return "<no name>";
        return file.Path();
    }

    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-captureparse"};
    TCaptureHarness h;
    TCppOptions options;
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    std::vector<TClassRecord> classes;
};

TEST_P(GeneratedFilesTest, HeadersAndSourcesParseIntoTheReviewedTable)
{
    for (const TClassRecord& cls : classes) {
        for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
            const std::string path = Path(cls, kind);
            const std::string name = TPathname(path.c_str()).File();
            EXPECT_EQ(h.Parse(name, gen.ReadFile(path)), 1) << name << "\n" << Joined(h.Log());
        }
    }
    EXPECT_EQ(h.Parser().GetLookaheadFaults(), 0);
    ExpectGolden(SymbolTableText(h.Table()), GetParam() ? "generated_namespace.txt" : "generated_plain.txt");
}

INSTANTIATE_TEST_SUITE_P(NamespaceMacro, GeneratedFilesTest, ::testing::Bool());

}  // namespace
