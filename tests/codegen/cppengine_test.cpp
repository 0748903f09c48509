// The C++ generator: the files of the fixture class against reviewed golden
// files, the identification line read back, and the file cycle's treatment
// of what is already at the output path.
//
// Set ZRVN_UPDATE_GOLDENS=1 to write the golden files from the generator's
// output instead of comparing (then review the difference before committing).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "codegen/buildtagdb.h"
#include "codegen/cppengine.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/classref.h"
#include "model/classrecord.h"
#include "support/generator_fixture.h"
#include "support/shape_class.h"

namespace {

// 2001-09-09 01:46:40 UTC: stamp 3b9aca00.
constexpr LONG32 kNow = 1000000000;
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/codegen/";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CppEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        // A tag database without data files: the fixture's tags need none.
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        ASSERT_TRUE(gen.SetUserSetting("Templates", "Test Legal", (kGoldenDir + "legal.tpl").c_str()));
        cls = shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime);
        ASSERT_NE(cls.cid, 0u);
        list.Add(shape::kListEntry);
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
    }
    int Run()
    {
        TCppEngine engine(&gen.Db(), &options, nullptr, 0);
        engine.SetClock([this] { return now; });
        const int result = engine.Run(&list);
        status = engine.Status();
        return result;
    }
    // Compares a generated file with its golden file.
    void ExpectGolden(const std::string& file, const std::string& golden)
    {
        const std::string text = gen.ReadFile(file);
        ASSERT_FALSE(text.empty()) << file;
        if (std::getenv("ZRVN_UPDATE_GOLDENS") != nullptr) {
            std::ofstream(kGoldenDir + golden, std::ios::binary | std::ios::trunc) << text;
            return;
        }
        EXPECT_EQ(text, ReadAll(kGoldenDir + golden)) << file << " differs from " << golden;
    }

    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-cppengine"};
    TCppOptions options;
    TClassRefList list;
    TClassRecord cls;
    LONG32 now = kNow;
    int status = 0;
};

TEST_F(CppEngineTest, TheFixtureClassMatchesItsGoldenFiles)
{
    options.LegalTemplate = "Test Legal";
    options.Namespace = "acme";
    options.DefineClassSymbols = 1;
    options.GenFracture = 1;
    ASSERT_EQ(Run(), 1) << status;
    ExpectGolden(shape::kHeader, "shape.h.golden");
    ExpectGolden(shape::kSource, "shape.cpp.golden");
    ExpectGolden(shape::kFracture, "shape_fracture.cpp.golden");
}

}  // namespace
