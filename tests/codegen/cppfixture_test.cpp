// The fixture set generated whole: its headers and sources compile with g++
// (C++14, all warnings as errors), Universal Ctags finds every member of the
// generated headers with its access and kind, and a second generation gives
// the same bytes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/cppengine.h"
#include "kernel/childproc.h"
#include "kernel/pathname.h"
#include "model/buildtagdb.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/program_run.h"

namespace {

// Drives the C++ generator over one shared set of class records and judges its output from
// outside, by compiling it, tagging it and comparing it. SetUp stores the set in the fixture's
// database and keeps the records in classes, the list that every test passes to RunCppGenerator.
// Path then asks the current options where a class's file went, so options must not change between
// a generation and the lookups that follow it. One test hands those files to g++, one reads the
// headers back through Tags, and one compares two Files snapshots.
class CppFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an unready
        // fixture or a half-stored set.
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
        for (TClassBuilder& b : set) {
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            // Copied after Store, so the generator is handed the record as it stands once stored.
            classes.push_back(b.Class());
        }
    }
    std::string Path(const TClassRecord& cls, GENFILETYPE kind)
    {
        TPathname file;
        // ASSERT macros need a void function, so a failed lookup comes back as a name that stands
        // out in the failing check's output.
        if (!options.GetFileName(file, cls, kind, 0))
            return "<no name>";
        return file.Path();
    }
    // Every file of the set: path and bytes.
    std::map<std::string, std::string> Files()
    {
        std::map<std::string, std::string> files;
        for (const TClassRecord& cls : classes) {
            // Keyed by path, so comparing two of these maps catches a renamed or missing file as
            // well as changed bytes.
            for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE})
                files[Path(cls, kind)] = gen.ReadFile(Path(cls, kind));
        }
        return files;
    }

    TGeneratorFixture gen{"zrvn-cppfixture"};
    TCppOptions options;
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    std::vector<TClassRecord> classes;
};

TEST_F(CppFixtureTest, EveryFileCompiles)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "every comment" : "no comments, symbols, tabs off");
        if (variant == 1) {
            // Replaces the whole object, so the settings made in SetUp are gone too and the two
            // symbols below must be set after it.
            options = PlainCppOptions();
            options.DefineClassSymbols = 1;
            options.InheritedTypedef = 1;
        }
        ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
        for (const TClassRecord& cls : classes) {
            SCOPED_TRACE(static_cast<const char*>(cls.ClassName()));
            const std::string header = Path(cls, GENFILE_HEADER);
            // The header is included twice on purpose: without a working include guard, the second
            // copy would redefine its types and fail to compile. With nothing else included by the
            // unit, the header must also stand on its own beside the stub.
            gen.WriteFile("unit.cpp", "#include \"" + header + "\"\n#include \"" + header + "\"\n");
            // Each unit is compiled with ZRVN_TRACE undefined and defined, so code under either
            // branch of a condition on it gets checked.
            for (const char* trace : {"-UZRVN_TRACE", "-DZRVN_TRACE=1"}) {
                const std::vector<std::string> args = {"-std=c++14", "-Wall", "-Werror", trace, "-include",
                    "zrvn_stub.h", "-I" + CppStubDir(), "-I" + gen.Work()};
                // An empty string is the pass; otherwise the checker's text and the generated file
                // are both printed.
                EXPECT_EQ(CheckCppSyntax(gen.At("unit.cpp"), args), "") << gen.ReadFile(header);
                EXPECT_EQ(CheckCppSyntax(gen.At(Path(cls, GENFILE_SOURCE)), args), "")
                    << gen.ReadFile(Path(cls, GENFILE_SOURCE));
            }
        }
    }
}

// The tags of a header: "scope::name" (the scope empty at file level) with
// "kind access". Ctags is told the suite's macros, as the project would.
std::multimap<std::string, std::string> Tags(const std::string& file, std::string& error)
{
    String ctags("ctags");
    if (!TChildProc::ZrvnFindFile(ctags)) {
        error = "ctags not found: scripts/setup.sh installs universal-ctags";
        return {};
    }
    // Prototypes and extern variables are kinds that ctags leaves out by default, hence +px. Line
    // numbers replace search patterns, which could hold tabs and upset the split below.
    const TProgramResult run = RunProgram(static_cast<const char*>(ctags),
        {"-f", "-", "--fields=+aKZ", "--fields=-t", "--kinds-c++=+px", "--excmd=number", "-D", "EXTERN=extern", "-D",
            "EXTERN_C=extern \"C\"", "--language-force=c++", file});
    // An empty result alone doesn't tell failure from a header without tags, so callers must look
    // at error first.
    if (run.exitCode != 0) {
        error = run.errors;
        return {};
    }
    std::multimap<std::string, std::string> tags;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        // The first four columns are name, file, line and kind; a shorter line isn't a tag. The
        // optional "key:value" fields start at index 4.
        if (fields.size() < 4)
            continue;
        std::string scope, access;
        for (size_t i = 4; i < fields.size(); ++i) {
            // The value holds the scope's kind before its name. In "scope:class:TShapeBase" the
            // search from index 6 finds the colon at 11, and the text from 12 on is "TShapeBase".
            if (fields[i].rfind("scope:", 0) == 0)
                scope = fields[i].substr(fields[i].find(':', 6) + 1);
            else if (fields[i].rfind("access:", 0) == 0)
                access = fields[i].substr(7);
        }
        // A public method becomes "TShapeBase::Area" with "prototype public", while the class
        // itself has neither scope nor access and becomes "::TShapeBase" with "class". Overloads
        // share a key, which is why this is a multimap.
        tags.emplace(scope + "::" + fields[0], fields[3] + (access.empty() ? "" : " " + access));
    }
    return tags;
}

TEST_F(CppFixtureTest, CtagsFindsTheMembersWithTheirAccessAndKind)
{
    ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    // Every class of the set needs an entry here, because at() below throws for a name it doesn't
    // find. Tags beyond those listed don't fail the test.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> expected = {
        {"TShapeBase", {{"::TShapeBase", "class"}, {"TShapeBase::s_count", "member public"},
                           {"TShapeBase::TShapeBase", "prototype public"},
                           {"TShapeBase::~TShapeBase", "prototype public"}, {"TShapeBase::Area", "prototype public"},
                           {"TShapeBase::Name", "prototype public"}, {"TShapeBase::Reset", "prototype public"},
                           {"TShapeBase::operator ==", "prototype public"}, {"TShapeBase::m_id", "member protected"},
                           {"TShapeBase::Touch", "prototype protected"}, {"TShapeBase::m_scale", "member private"},
                           {"TShapeBase::m_trace", "member private"}, {"TShapeBase::Trace", "prototype private"}}},
        {"TCircle", {{"::TCircle", "class"}, {"TCircle::TCircle", "prototype public"},
                        {"TCircle::~TCircle", "prototype public"}, {"TCircle::Area", "prototype public"},
                        {"TCircle::m_radius", "member private"}}},
        {"TPoint", {{"::TPoint", "struct"}, {"TPoint::x", "member public"}, {"TPoint::y", "member public"},
                       {"TPoint::Length2", "prototype public"}}},
        {"TValue", {{"::TValue", "union"}, {"TValue::i", "member public"}, {"TValue::f", "member public"}}},
        {"TStack", {{"::TStack", "class"}, {"TStack::s_made", "member public"}, {"TStack::TStack", "prototype public"},
                       {"TStack::Push", "prototype public"}, {"TStack::Pop", "prototype public"},
                       {"TStack::Size", "prototype public"}, {"TStack::operator []", "prototype public"},
                       {"TStack::m_items", "member private"}, {"TStack::m_top", "member private"}}},
        {"ShapeUtils", {{"::Distance", "prototype"}, {"::Report", "prototype"}, {"::Clamp", "function"},
                           {"::g_shapes", "externvar"}, {"::g_traced", "externvar"}, {"::g_limit", "variable"}}},
    };
    for (const TClassRecord& cls : classes) {
        const std::string name(cls.ClassName());
        SCOPED_TRACE(name);
        std::string error;
        const auto tags = Tags(gen.At(Path(cls, GENFILE_HEADER)), error);
        ASSERT_EQ(error, "");
        for (const auto& [key, what] : expected.at(name)) {
            bool found = false;
            // One matching tag among those with the same key is enough.
            for (auto [at, end] = tags.equal_range(key); at != end; ++at)
                found = found || at->second == what;
            EXPECT_TRUE(found) << key << " " << what << " not in\n" << gen.ReadFile(Path(cls, GENFILE_HEADER));
        }
    }
}

TEST_F(CppFixtureTest, GeneratingTwiceGivesTheSameBytes)
{
    ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    const auto first = Files();
    // Two runs that both left empty files would compare equal, so the first must be shown to have
    // written something.
    for (const auto& [path, text] : first)
        ASSERT_FALSE(text.empty()) << path;
    // Runs over the first run's output with the same options and records, so leftover files are
    // part of what is tested.
    ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    EXPECT_EQ(Files(), first);
}

}  // namespace
