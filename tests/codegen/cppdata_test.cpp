// Data items: member, static member and global data with their prefixes,
// the scope of a static member's definition and the three initializers.
#include <gtest/gtest.h>

#include <string>

#include "kernel/status.h"
#include "support/codegen/cpp_generator_test.h"

namespace {

class CppDataTest : public TCppGeneratorTest {
protected:
    CppDataTest() : TCppGeneratorTest("zrvn-cppdata") {}
};

TEST_F(CppDataTest, GlobalDataPrefixes)
{
    TClassBuilder b(1, "TGlobals");
    b.Class().iidGlobalDataList = b.List(DAT_MEMBERDATA,
        {TRow("int $g_count").LineComment("shapes"), TRow("long $g_c").ExternC(), TRow("EXTERN long $g_x"),
            TRow("Extern int $g_y"), TRow("const char* $g_name = \"shape\""), TRow("int $g_local").Static()});
    options.HeaderComments[CMT_LINE_COMMENTS] = 1;
    options.LineCommentColumn = 24;
    options.GenFracture = 1;
    ASSERT_EQ(Generate(b), 0);
    const std::string header = File(b, GENFILE_HEADER);
    EXPECT_HAS(header, "EXTERN int g_count;     // shapes\n");
    EXPECT_HAS(header, "EXTERN_C long g_c;\n");
    // A text that begins with "extern " in any case gets no prefix.
    EXPECT_HAS(header, "\nEXTERN long g_x;\n");
    EXPECT_HAS(header, "\nExtern int g_y;\n");
    // An initialized global is written whole in the header only.
    EXPECT_HAS(header, "\nconst char* g_name = \"shape\";\n");
    EXPECT_LACKS(header, "g_local");

    const std::string source = File(b, GENFILE_SOURCE);
    EXPECT_HAS(source, "\nint g_count;\n");
    EXPECT_HAS(source, "\nlong g_c;\n");
    EXPECT_HAS(source, "\nstatic int g_local;\n");
    EXPECT_LACKS(source, "g_name");
    // Every global has its fracture file; the initialized one stays empty.
    EXPECT_LACKS(File(b, GENFILE_DATAFRACTURE, 104), "g_name");
    EXPECT_HAS(File(b, GENFILE_DATAFRACTURE, 100), "\nint g_count;\n");
}

TEST_F(CppDataTest, StaticMembersGetTheirValueInTheDefinition)
{
    TClassBuilder b(2, "geo::TCounter");
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $s_count = 5").Public().Static(),
                                   TRow("char $s_name[8] = \"x\"").Private().Static(), TRow("int $m_n").Private()});
    ASSERT_EQ(Generate(b), 0);
    const std::string header = File(b, GENFILE_HEADER);
    EXPECT_HAS(header, "    static int s_count;\n");
    EXPECT_HAS(header, "    static char s_name[8];\n");
    const std::string source = File(b, GENFILE_SOURCE);
    EXPECT_HAS(source, "\nint TCounter::s_count = 5;\n");
    EXPECT_HAS(source, "\nchar TCounter::s_name[8] = \"x\";\n");
    EXPECT_LACKS(source, "m_n");
}

TEST_F(CppDataTest, TextBlockInitializer)
{
    TClassBuilder b(3, "TTables");
    const ULONG32 block = b.Text("1, 2,\n3\n");
    b.Class().iidGlobalDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $s_table[]").Static().Extra(block).LineComment("primes")});
    options.SourceComments[CMT_LINE_COMMENTS] = 1;
    options.LineCommentColumn = 24;
    ASSERT_EQ(Generate(b), 0);
    EXPECT_HAS(File(b, GENFILE_SOURCE), "\nstatic int s_table[] =  // primes\n{\n    1, 2,\n    3\n};\n");
}

TEST_F(CppDataTest, MultipleInitializationsWarn)
{
    TClassBuilder b(4, "TInit");
    const ULONG32 args = b.List(DAT_PARAMETER, {TRow("7")});
    const ULONG32 block = b.Text("1\n");
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $s_value = 5").Public().Static().Args(args),
                                   TRow("int $s_other[1]").Public().Static().Args(args).Extra(block)});
    ASSERT_TRUE(b.Store(gen.Db()));

    // Stop: the source fails with the warning's status.
    EXPECT_EQ(RunCppGenerator(gen, options, {b.Class()}), ESP_MULTIPLE_INITIALIZATIONS);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "int s_value = 5");
    EXPECT_EQ(gen.Dialog().Last().location, "TInit");
    EXPECT_EQ(File(b, GENFILE_SOURCE), "");

    // Go on: the initial value of the text wins; else the argument list
    // wins over the text block.
    gen.Dialog().Answer(1);
    gen.Dialog().Answer(1);
    EXPECT_EQ(RunCppGenerator(gen, options, {b.Class()}), 0);
    const std::string source = File(b, GENFILE_SOURCE);
    EXPECT_HAS(source, "\nint TInit::s_value = 5;\n");
    EXPECT_HAS(source, "\nint TInit::s_other[1](\n    7);\n");
}

// A non-static member has no definition outside its class, so a static
// initializer given to it cannot be written: the generator says so, naming
// the member, once per member; Yes goes on without it. Initializer
// parameters of such a member are the constructors' and say nothing.
TEST_F(CppDataTest, AStaticInitializerOfANonStaticMemberWarnsNamingIt)
{
    TClassBuilder b(5, "TShape");
    const ULONG32 args = b.List(DAT_PARAMETER, {TRow("7")});
    const ULONG32 block = b.Text("1, 2\n");
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA,
        {TRow("int $m_table[2]").Private().Extra(block), TRow("int $m_sides").Private().Args(args),
            TRow("int $m_other[2]").Private().Extra(block), TRow("int $s_made").Private().Static().Extra(block)});
    ASSERT_TRUE(b.Store(gen.Db()));

    EXPECT_EQ(RunCppGenerator(gen, options, {b.Class()}), ESP_INITIALIZER_OF_NON_STATIC);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_INITIALIZER_OF_NON_STATIC);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "int m_table[2]");
    EXPECT_EQ(gen.Dialog().Last().location, "TShape");

    gen.Dialog().Clear();
    gen.Dialog().Answer(1);
    gen.Dialog().Answer(1);
    EXPECT_EQ(RunCppGenerator(gen, options, {b.Class()}), 0);
    ASSERT_EQ(gen.Dialog().Count(), 2);
    EXPECT_EQ(gen.Dialog().Messages()[0].diagnostic, "int m_table[2]");
    EXPECT_EQ(gen.Dialog().Messages()[1].diagnostic, "int m_other[2]");
    EXPECT_HAS(File(b, GENFILE_HEADER), "    int m_table[2];\n");
    EXPECT_HAS(File(b, GENFILE_SOURCE), "int TShape::s_made =");
}

TEST_F(CppDataTest, FunctionGroupsHaveNoMemberData)
{
    TClassBuilder b(5, "Utils");
    b.Class().ClassType(CLASSTYPE_FNGROUP);
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $m_n").Public(), TRow("int $s_n = 1").Public().Static()});
    b.Class().iidGlobalDataList = b.List(DAT_MEMBERDATA, {TRow("int $g_n")});
    ASSERT_EQ(Generate(b), 0);
    const std::string both = File(b, GENFILE_HEADER) + File(b, GENFILE_SOURCE);
    EXPECT_LACKS(both, "m_n");
    EXPECT_LACKS(both, "s_n");
    EXPECT_HAS(both, "EXTERN int g_n;");
}

}  // namespace
