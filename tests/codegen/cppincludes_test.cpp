// The C++ generator's preprocessor output, writer by writer: include lists
// with and without guards and tags, the standard and class includes, the
// precompiled header, the MemCheck reference, #define lines, the special
// symbols and the namespaces.
#include <string>

#include <gtest/gtest.h>

#include "codegen/cppengine.h"
#include "kernel/status.h"
#include "model/buildtagdb.h"
#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"

namespace {

// Runs the engine's preprocessor writers one at a time and compares the exact text of each,
// instead of generating whole files. SetUp puts a shape class into the test's repository,
// AddInclude and AddNamed store rows chained into lists by their next ids, and Write opens a new
// harness, calls the writers and returns what they wrote. Write is not given cls, so a changed cls
// counts only once gen.UpdateClass has stored it. With the comment kinds listed here on, marker
// lines such as //:Include are part of the expected text.
const LONG32 kAllOn[CMT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};

// The tests fill this by position, so the order of the fields matters: {41, "b.h", COND_NONE, 1,
// 42, nullptr, 0} is row 41, unguarded, in angle brackets, followed by row 42, untagged and with
// delimiters. A next of 0 ends the list.
struct IncludeRow {
    ULONG32 iid;
    const char* name;
    CONDSTYLE style;
    int system;
    ULONG32 next;
    // The first character selects the form of the condition: "0WIN32" gives #if WIN32, "2UNIX"
    // gives #if defined(UNIX), and "1" looks the name up and fails if it is not defined. Null
    // means no condition.
    const char* tag;
    int bare;
};

class CppIncludes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        // The tag database is shared by the process, and this one points to the test's own system,
        // so each test must install a new one.
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        cls = shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime);
        ASSERT_NE(cls.cid, 0u);
    }
    void AddInclude(const IncludeRow& r)
    {
        // AddRecord takes no argument and stores the record that GetDataRecord hands out, so the
        // fields must be set before it. Clear removes what the previous row left there.
        auto& row = static_cast<TIncludeFileRecord&>(*gen.Db().GetDataRecord());
        row.Clear();
        row.cid = shape::kClassId;
        row.iid = r.iid;
        row.Name(r.name);
        row.Conditional(r.style);
        row.System(r.system);
        row.NoDelimiters(r.bare);
        row.BuildTag(r.tag);
        row.iidNext = r.next;
        ASSERT_TRUE(gen.Db().GetDataTable()->AddRecord()) << r.name;
    }
    void AddNamed(ULONG32 iid, DATTYPE type, const char* name, ULONG32 next)
    {
        TDataRecord& row = *gen.Db().GetDataRecord();
        row._Clear();
        row.Type(type);
        row.cid = shape::kClassId;
        row.iid = iid;
        row.Name(name);
        row.iidNext = next;
        ASSERT_TRUE(gen.Db().GetDataTable()->AddRecord()) << name;
    }
    // A new harness per call keeps one writer's output out of the next one's. A failed Open comes
    // back as text, because ASSERT macros cannot be used in a function that returns a value; the
    // comparison then fails and shows the reason.
    template <class F> std::string Write(F write, GENFILETYPE kind = GENFILE_HEADER)
    {
        TCppHarness h(gen, options);
        if (!h.Open(kAllOn, kind))
            return "<open: " + h.Why() + ">";
        write(h.Engine());
        return h.Close();
    }

    TGeneratorFixture gen{"zrvn-cppincludes"};
    TCppOptions options;
    TClassRecord cls;
};

TEST_F(CppIncludes, IncludeListsByGuardStyle)
{
    AddInclude({40, "a.h", COND_NONE, 0, 41, nullptr, 0});
    AddInclude({41, "b.h", COND_NONE, 1, 42, nullptr, 0});
    AddInclude({42, "Sub\\C.H", COND_NONE, 0, 0, nullptr, 0});
    // Unguarded includes follow each other; one blank line ends the list.
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(40); }),
        "//:Include\n#include \"a.h\"\n#include <b.h>\n#include \"Sub\\C.H\"\n\n");
    // Each option changes one thing: "Sub\C.H" gets a forward slash from one and small letters
    // from the other, giving "sub/c.h".
    options.UnixFormat = options.LowerCaseIncludes = 1;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(42); }), "//:Include\n#include \"sub/c.h\"\n\n");
    options = TCppOptions();

    // Guarded ones: a blank line before each but the first, one after each.
    AddInclude({50, "d.h", COND_DEFAULT, 0, 51, nullptr, 0});
    AddInclude({51, "e.hpp", COND_CUSTOM2, 0, 52, nullptr, 0});
    AddInclude({52, "PLAIN_MACRO", COND_BORLAND, 0, 0, nullptr, 1});
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(50); }),
        "//:Include\n"
        "#if !defined(D_INCLUDED)\n#include \"d.h\"\n#endif\n\n"
        "#if !defined(E_H)\n#include \"e.hpp\"\n#endif\n\n"
        "#include PLAIN_MACRO\n\n");
    // The default style stands for the option; with none, no guard.
    options.DefaultIncludeStyle = COND_NONE;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(50); }),
        "//:Include\n#include \"d.h\"\n\n#if !defined(E_H)\n#include \"e.hpp\"\n#endif\n\n#include PLAIN_MACRO\n\n");
}

TEST_F(CppIncludes, TaggedIncludesShareTheirConditional)
{
    AddInclude({60, "a.h", COND_NONE, 0, 61, "0WIN32", 0});
    AddInclude({61, "b.h", COND_NONE, 0, 62, "0WIN32", 0});
    AddInclude({62, "c.h", COND_NONE, 0, 0, "2UNIX", 0});
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(60); }),
        "//:Include\n#if WIN32\n#include \"a.h\"\n#include \"b.h\"\n#endif  // WIN32\n"
        "#if defined(UNIX)\n#include \"c.h\"\n#endif  // defined(UNIX)\n\n");

    // A lookup tag whose name is not defined fails the list.
    AddInclude({63, "d.h", COND_NONE, 0, 0, "1NOSUCH", 0});
    // The start values differ from the results expected below, which proves that the lambda ran.
    // The status is read inside it because the engine belongs to the harness, which is gone when
    // Write returns.
    int result = -1;
    int status = 0;
    EXPECT_EQ(Write([&](TCppEngine& e) {
        result = e.GenIncludeList(63);
        status = e.Status();
    }),
        "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(status, ESP_TAG_LOOKUP_FAILED);
}

TEST_F(CppIncludes, StandardAndClassIncludes)
{
    options.StdInclude = "stdinc.h";
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdInclude(); }),
        "//:StdInc\n#if !defined(STDINC_INCLUDED)\n#include <stdinc.h>\n#endif\n\n");
    options.StdIncludeSystemDelims = 0;
    options.StdIncludeStyle = COND_NONE;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdInclude(); }), "//:StdInc\n#include \"stdinc.h\"\n\n");
    options.StdInclude = "";
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdInclude(); }), "");

    // In the source: the class's own header, never guarded, as the path
    // format says.
    EXPECT_EQ(
        Write([](TCppEngine& e) { e.GenStdInclude(); }, GENFILE_SOURCE), "//:ClassInc\n#include \"geo_TShape.h\"\n\n");
    options.ClassHeaderPathFormat = PATHFMT_FULL_PATH;
    options.ClassHeaderSystemDelims = 1;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdInclude(); }, GENFILE_SOURCE),
        "//:ClassInc\n#include <" + gen.At("geo_TShape.h") + ">\n\n");

    // Left out when the source list names the header itself.
    AddInclude({70, "inc/GEO_TSHAPE.H", COND_NONE, 0, 0, nullptr, 0});
    cls.iidSourceIncludesList = 70;
    ASSERT_TRUE(gen.UpdateClass(cls));
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdInclude(); }, GENFILE_SOURCE), "");
}

TEST_F(CppIncludes, ThePrecompiledHeaderOfMfcClasses)
{
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdAfx(); }, GENFILE_SOURCE), "");
    cls.MfcUsesStdAfx(1);
    ASSERT_TRUE(gen.UpdateClass(cls));
    // Asks for angle brackets on normal includes, to show that stdafx.h keeps its quotes
    // regardless.
    options.NormalDelims = INCDELIM_ANGLE;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdAfx(); }, GENFILE_SOURCE), "#include \"stdafx.h\"\n\n");
    AddInclude({71, "StdAfx.h", COND_NONE, 0, 0, nullptr, 0});
    cls.iidSourceIncludesList = 71;
    ASSERT_TRUE(gen.UpdateClass(cls));
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenStdAfx(); }, GENFILE_SOURCE), "");
}

TEST_F(CppIncludes, AnExplicitMemCheckReferenceIsDroppedAfterAWarning)
{
    AddInclude({80, "a.h", COND_NONE, 0, 81, nullptr, 0});
    AddInclude({81, "MemCheck.h", COND_NONE, 0, 82, nullptr, 0});
    AddInclude({82, "b.h", COND_NONE, 0, 0, nullptr, 0});
    options.GenMemCheck = 1;
    // One answer covers the first Write; the second finds none, which counts as declining, so that
    // list fails and writes nothing.
    gen.Dialog().Answer(1);
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenIncludeList(80); }), "//:Include\n#include \"a.h\"\n#include \"b.h\"\n\n");
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_MEMCHECK_REFERENCE);
    EXPECT_EQ(gen.Dialog().Last().location, "geo::TShape");

    int result = -1;
    EXPECT_EQ(Write([&](TCppEngine& e) { result = e.GenIncludeList(80); }), "");  // declined
    EXPECT_EQ(result, 0);
}

TEST_F(CppIncludes, DefinesAndGuardedDefines)
{
    // The last argument chooses between defining (1) and undefining (0), where the value is not
    // used and may be null. Tabs bring the values to column 24: with stops every 8, "#define A"
    // has 9 characters and takes two tabs, while the long name already ends at 31 and gets a
    // single one.
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.GenDefine("A", "1", 1);
        e.GenDefine("A_SYMBOL_LONGER_THAN_24", "x", 1);
        e.GenDefine("A", "1", 0);
        e.GenCondDefine("B", "2", 1);
        e.GenCondDefine("B", nullptr, 0);
        e.GenIfDefined("C", 1);
    }),
        "#define A\t\t1\n"
        "#define A_SYMBOL_LONGER_THAN_24\tx\n"
        "#undef A\n"
        "\n#if !defined(B)\n#define B\t\t2\n#endif\n"
        "\n#if defined(B)\n#undef B\n#endif\n"
        "#if defined(C)\n");
}

TEST_F(CppIncludes, SpecialSymbolsNameTheClassAndItsBases)
{
    options.DefineClassSymbols = 1;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenSpecialSymbols(1); }),
        "\n//:Special\n#define _ThisClass\tTShape\n#define _NumBaseClass\t0\n\n");

    AddNamed(90, DAT_BASECLASS, "TFigure", 91);
    AddNamed(91, DAT_BASECLASS, "TDrawable", 0);
    // The names after "$" form the argument list, so _ThisClass becomes TShape<T, N>. _Base and
    // _Base0 both stand for the first base.
    AddNamed(92, DAT_PARAMETER, "class $T", 93);
    AddNamed(93, DAT_PARAMETER, "int $N", 0);
    cls.iidBaseList = 90;
    cls.iidTemplateParmList = 92;
    ASSERT_TRUE(gen.UpdateClass(cls));
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenSpecialSymbols(1); }), "\n//:Special\n"
                                                                    "#define _ThisClass\tTShape<T, N>\n"
                                                                    "#define _Base\t\tTFigure\n"
                                                                    "#define _Base0\t\tTFigure\n"
                                                                    "#define _Base1\t\tTDrawable\n"
                                                                    "#define _NumBaseClass\t2\n\n");
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenSpecialSymbols(0); }),
        "\n//:Special\n#undef _ThisClass\n#undef _Base\n#undef _Base0\n#undef _Base1\n#undef _NumBaseClass\n\n");

    options.DefineClassSymbols = 0;
    EXPECT_EQ(Write([](TCppEngine& e) { e.GenSpecialSymbols(1); }), "");
}

TEST_F(CppIncludes, NamespacesOpenOuterFirstAndCloseInReverse)
{
    // Namespaces from the option are put between Ignore markers, outside the class's own geo.
    // "acme::tools" opens two levels and so needs two closing braces.
    options.Namespace = "acme::tools";
    options.SetUseNamespaceMacro(0);
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.GenBeginNamespace();
        e.GenEndNamespace();
    }),
        "\n//:Ignore\nnamespace acme {\nnamespace tools {\n//:End Ignore\n\n"
        "//:Namespace\nnamespace geo {\n\n"
        "//:End Namespace\n}\n\n"
        "//:Ignore\n}\n}\n//:End Ignore\n\n");
    options.Namespace = "";
    // With the macros on, each level takes one BEGIN with its name and one END without.
    options.SetUseNamespaceMacro(1);
    cls.QualifiedName("outer::inner::TShape");
    ASSERT_TRUE(gen.UpdateClass(cls));
    EXPECT_EQ(Write([](TCppEngine& e) {
        e.GenBeginNamespace();
        e.GenEndNamespace();
    }),
        "\n//:Namespace\nZRVN_BEGIN_NAMESPACE(outer)\nZRVN_BEGIN_NAMESPACE(inner)\n\n"
        "//:End Namespace\nZRVN_END_NAMESPACE()\nZRVN_END_NAMESPACE()\n\n");
}

}  // namespace
