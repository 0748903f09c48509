// The function and data forms: for every combination of global, inline,
// static and template class, which file receives the declaration and the
// definition of a function or data item, and with which keywords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/cppforms.h"
#include "kernel/status.h"
#include "support/codegen/cpp_generator_test.h"

namespace {

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const char* const kBody = "{\n    return;\n}\n";
const char* const kTemplateLine = "template<\n    class T>\n";

struct FunctionCase {
    int global, isInline, isStatic, isTemplate;
    // What the header and the source hold of f, in full.
    std::vector<std::string> header, source;
};

std::vector<FunctionCase> FunctionCases()
{
    const std::string body = kBody;
    const std::string tpl = kTemplateLine;
    // A member function with S = 0 is virtual, a global one extern "C": the
    // table decides whether those keywords are written.
    return {
        {0, 0, 0, 0, {"    virtual void f();\n"}, {"void K0::f()\n" + body}},
        {0, 0, 0, 1, {"    virtual void f();\n", tpl + "void K1<T>::f()\n" + body}, {}},
        {0, 0, 1, 0, {"    static void f();\n"}, {"void K2::f()\n" + body}},
        {0, 0, 1, 1, {"    static void f();\n", tpl + "void K3<T>::f()\n" + body}, {}},
        {0, 1, 0, 0, {"    inline virtual void f();\n", "inline void K4::f()\n" + body}, {}},
        {0, 1, 0, 1, {"    inline virtual void f();\n", tpl + "inline void K5<T>::f()\n" + body}, {}},
        {0, 1, 1, 0, {"    inline static void f();\n", "inline void K6::f()\n" + body}, {}},
        {0, 1, 1, 1, {"    inline static void f();\n", tpl + "inline void K7<T>::f()\n" + body}, {}},
        {1, 0, 0, 0, {"EXTERN_C void f();\n"}, {"void f()\n" + body}},
        {1, 0, 0, 1, {tpl + "void f();\n", tpl + "void f()\n" + body}, {}},
        {1, 0, 1, 0, {}, {"static void f();\n", "static void f()\n" + body}},
        {1, 0, 1, 1, {}, {"static void f();\n", "static void f()\n" + body}},
        {1, 1, 0, 0, {"inline void f()\n" + body}, {}},
        {1, 1, 0, 1, {tpl + "inline void f()\n" + body}, {}},
        // A static inline global is written with "inline" and without "static".
        {1, 1, 1, 0, {}, {"inline void f()\n" + body}},
        {1, 1, 1, 1, {}, {"inline void f()\n" + body}},
    };
}

struct DataCase {
    int global, isStatic, isTemplate;
    std::string header, source;
};

std::vector<DataCase> DataCases()
{
    return {
        {0, 0, 0, "    int x;\n", ""},
        {0, 0, 1, "    int x;\n", ""},
        {0, 1, 0, "    static int x;\n", "int D2::x(\n    7);\n"},
        // Static members of a template class get no definition.
        {0, 1, 1, "    static int x;\n", ""},
        {1, 0, 0, "EXTERN int x;\n", "int x(\n    7);\n"},
        {1, 0, 1, "EXTERN int x;\n", "int x(\n    7);\n"},
        {1, 1, 0, "", "static int x(\n    7);\n"},
        {1, 1, 1, "", "static int x(\n    7);\n"},
    };
}

class CppFormsTest : public TCppGeneratorTest {
protected:
    CppFormsTest() : TCppGeneratorTest("zrvn-cppforms") {}

    // The text between the class's closing brace and the guard's end, and
    // the class body: where the function's header lines stand.
    std::string Header(const std::string& name) { return gen.ReadFile(name + ".h"); }
    std::string Source(const std::string& name) { return gen.ReadFile(name + ".cpp"); }
};

TEST_F(CppFormsTest, EveryFunctionFormGoesWhereTheTableSays)
{
    const std::vector<FunctionCase> cases = FunctionCases();
    std::vector<TClassRecord> classes;
    int polymorphic = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const FunctionCase& c = cases[i];
        TClassBuilder b(static_cast<ULONG32>(i + 1), ("K" + std::to_string(i)).c_str());
        if (c.isTemplate)
            b.Class().iidTemplateParmList = b.List(DAT_PARAMETER, {TRow("class T")});
        TMemberRecord& f = c.global ? b.Global("f") : b.Function("f");
        f.Public();
        f.Inline(c.isInline);
        if (c.isStatic)
            f.Static();
        else if (c.global)
            f.ExternC(1);
        else
            f.Virtual(), ++polymorphic;
        f.iidCode = b.Text("return;\n");
        ASSERT_TRUE(b.Store(gen.Db()));
        classes.push_back(b.Class());
    }
    // Each class with a virtual function and no virtual destructor asks 1508.
    for (int i = 0; i < polymorphic; ++i)
        gen.Dialog().Answer(1);
    ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
    EXPECT_EQ(gen.Dialog().Count(), polymorphic);

    for (size_t i = 0; i < cases.size(); ++i) {
        const FunctionCase& c = cases[i];
        const std::string name = "K" + std::to_string(i);
        SCOPED_TRACE(name);
        const std::string header = Header(name);
        const std::string source = Source(name);
        std::string expected;
        for (const std::string& part : c.header) {
            EXPECT_NE(header.find(part), std::string::npos) << part << "\nnot in\n" << header;
            expected += part;
        }
        for (const std::string& part : c.source) {
            EXPECT_NE(source.find(part), std::string::npos) << part << "\nnot in\n" << source;
            expected += part;
        }
        // Nothing else of f anywhere.
        EXPECT_EQ(Count(header + source, "f()"), Count(expected, "f()")) << header << source;
        EXPECT_EQ(Count(header + source, "static"), Count(expected, "static"));
        EXPECT_EQ(Count(header + source, "inline"), Count(expected, "inline"));
    }
}

TEST_F(CppFormsTest, EveryDataFormGoesWhereTheTableSays)
{
    const std::vector<DataCase> cases = DataCases();
    std::vector<TClassRecord> classes;
    for (size_t i = 0; i < cases.size(); ++i) {
        const DataCase& c = cases[i];
        TClassBuilder b(static_cast<ULONG32>(i + 1), ("D" + std::to_string(i)).c_str());
        if (c.isTemplate)
            b.Class().iidTemplateParmList = b.List(DAT_PARAMETER, {TRow("class T")});
        TRow item("int $x");
        item.Public().Args(b.List(DAT_PARAMETER, {TRow("7")}));
        if (c.isStatic)
            item.Static();
        const ULONG32 list = b.List(DAT_MEMBERDATA, {item});
        (c.global ? b.Class().iidGlobalDataList : b.Class().iidMemberDataList) = list;
        ASSERT_TRUE(b.Store(gen.Db()));
        classes.push_back(b.Class());
    }
    ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);

    for (size_t i = 0; i < cases.size(); ++i) {
        const DataCase& c = cases[i];
        const std::string name = "D" + std::to_string(i);
        SCOPED_TRACE(name);
        const std::string header = Header(name);
        const std::string source = Source(name);
        EXPECT_NE(header.find(c.header), std::string::npos) << header;
        EXPECT_NE(source.find(c.source), std::string::npos) << source;
        EXPECT_EQ(Count(header, " x"), Count(c.header, " x")) << header;
        EXPECT_EQ(Count(source, "x("), Count(c.source, "x(")) << source;
    }
}

// The table's words themselves, for the bits no file shows (the template
// line of a global function's declaration and the description switch).
TEST(CppForm, WordsOfTheQuirks)
{
    EXPECT_EQ(CppForm::FunctionForm(1, 1, 1, 0, 0), 0x205);
    EXPECT_EQ(CppForm::FunctionForm(0, 0, 0, 1, 1), 0x4A2);
    EXPECT_EQ(CppForm::FunctionForm(1, 0, 0, 1, 0), 0x022);
    EXPECT_EQ(CppForm::FunctionForm(1, 1, 0, 0, 1), 0);
    EXPECT_EQ(CppForm::DataForm(0, 1, 1, 1), 0);
    EXPECT_EQ(CppForm::DataForm(0, 1, 0, 1), 0x181);
    // Any non-zero value counts as set.
    EXPECT_EQ(CppForm::FunctionForm(2, 4, 8, 16, 32), CppForm::FunctionForm(1, 1, 1, 1, 1));
}

}  // namespace
