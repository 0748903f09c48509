// The class declaration: head, bases, typedef, friends, access sections,
// the _CLASSDEF macro, template lines and the class scope.
#include <gtest/gtest.h>

#include <string>

#include "support/codegen/cpp_generator_test.h"

namespace {

class CppBodyTest : public TCppGeneratorTest {
protected:
    CppBodyTest() : TCppGeneratorTest("zrvn-cppbody") {}
    void SetUp() override
    {
        TCppGeneratorTest::SetUp();
        options.GenSource = 0;
    }

    // Stores the class, generates its header and answers what stands
    // between the include guard's lines.
    std::string Declaration(TClassBuilder& b)
    {
        if (!b.Store(gen.Db()))
            return "<not stored>";
        if (const int status = Regenerate(b); status != 0)
            return "<status " + std::to_string(status) + ">";
        const std::string path = Path(b, GENFILE_HEADER);
        if (path == "<no name>")
            return "<no file name>";
        const std::string header = gen.ReadFile(path);
        const size_t define = header.find("#define ");
        const size_t begin = header.find('\n', define) + 1;
        const size_t end = header.rfind("#endif  // ");
        if (define == std::string::npos || end == std::string::npos || end <= begin)
            return header;
        return header.substr(begin, end - begin);
    }
};

TEST_F(CppBodyTest, EmptyClassAndFunctionGroup)
{
    TClassBuilder empty(1, "TEmpty");
    EXPECT_EQ(Declaration(empty), "class TEmpty\n{\n};\n");

    TClassBuilder group(2, "Helpers");
    group.Class().ClassType(CLASSTYPE_FNGROUP);
    group.Function("member").Public();
    group.Global("Helper").iidCode = group.Text("return;\n");
    const std::string text = Declaration(group);
    EXPECT_EQ(text.find("Helpers\n{"), std::string::npos) << text;
    EXPECT_EQ(text.find("member"), std::string::npos) << text;
    EXPECT_NE(text.find("void Helper();\n"), std::string::npos) << text;
}

// A tagged base after the last untagged one carries its separator inside
// its conditional, so the list is whole with the tag on or off.
TEST_F(CppBodyTest, BasesFriendsTypedefAndModifier)
{
    options.InheritedTypedef = 1;
    options.DefaultClassModifier = "  EXPORT ";
    TClassBuilder b(3, "geo::TView");
    b.Class().iidBaseList = b.List(
        DAT_BASECLASS, {TRow("TWindow").Public().LineComment("the frame"), TRow("TObserver").Protected().VirtualBase(),
                           TRow("TPrintable").Private().Tag("0PRINTING")});
    b.Class().iidFriendList = b.List(DAT_FRIEND, {TRow("class TDoc"), TRow("class TPrinter").Tag("0PRINTING")});
    options.HeaderComments[CMT_LINE_COMMENTS] = 1;
    options.LineCommentColumn = 24;
    EXPECT_EQ(Declaration(b), "ZRVN_BEGIN_NAMESPACE(geo)\n"
                              "class EXPORT TView:\n"
                              "    public TWindow,     // the frame\n"
                              "    virtual protected TObserver\n"
                              "#if PRINTING\n"
                              "    , private TPrintable\n"
                              "#endif  // PRINTING\n"
                              "{\n"
                              "    typedef TWindow _Inherited;\n"
                              "    friend class TDoc;\n"
                              "#if PRINTING\n"
                              "    friend class TPrinter;\n"
                              "#endif  // PRINTING\n"
                              "};\n"
                              "ZRVN_END_NAMESPACE()\n");

    // The class's own modifier wins; an empty one leaves one blank.
    TClassBuilder own(4, "TOwn");
    own.Class().Modifier("API");
    EXPECT_EQ(Declaration(own).substr(0, 15), "class API TOwn\n");
    options.DefaultClassModifier = "";
    TClassBuilder plain(5, "TPlain");
    EXPECT_EQ(Declaration(plain).substr(0, 13), "class TPlain\n");
}

TEST_F(CppBodyTest, AccessSectionsAndDefaults)
{
    TClassBuilder b(6, "TSections");
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $m_private").Private(), TRow("int $m_public").Public()});
    b.Class().iidCustomProtected = b.Text("enum { kLimit = 3 };\n");
    b.Function("Run").Public();
    b.Function("Hidden").Protected();
    TMemberRecord& undeclared = b.Function("Undeclared");
    undeclared.Public();
    undeclared.Declare(0);
    // Sections in the order public, protected, private; in each the custom
    // code, then data, then functions.
    EXPECT_EQ(Declaration(b), "class TSections\n{\n\n"
                              "  public:\n    int m_public;\n    void Run();\n\n"
                              "  protected:\n    enum { kLimit = 3 };\n    void Hidden();\n\n"
                              "  private:\n    int m_private;\n};\n");

    // A struct labels even its default section; a class all private too.
    TClassBuilder s(7, "TPoint");
    s.Class().ClassType(CLASSTYPE_STRUCT);
    s.Class().iidMemberDataList = s.List(DAT_MEMBERDATA, {TRow("int $x").Public()});
    EXPECT_EQ(Declaration(s), "struct TPoint\n{\n\n  public:\n    int x;\n};\n");
    TClassBuilder u(8, "TBits");
    u.Class().ClassType(CLASSTYPE_UNION);
    u.Class().iidMemberDataList = u.List(DAT_MEMBERDATA, {TRow("long $l").Private(), TRow("char $c[4]").Private()});
    EXPECT_EQ(Declaration(u), "union TBits\n{\n\n  private:\n    long l;\n    char c[4];\n};\n");
}

TEST_F(CppBodyTest, ClassDefMacroAndTemplates)
{
    options.ClassDefMacro = 1;
    TClassBuilder s(9, "TPair");
    s.Class().ClassType(CLASSTYPE_STRUCT);
    EXPECT_EQ(Declaration(s), "_STRUCTDEF(TPair)\nstruct TPair\n{\n};\n");

    // A template class gets no macro; its functions are defined after the
    // class with the template line and the scope of both parameters.
    TClassBuilder t(10, "TMap");
    t.Class().iidTemplateParmList = t.List(DAT_PARAMETER, {TRow("class K"), TRow("class V = int")});
    t.Function("Size", "int").Public();
    const std::string text = Declaration(t);
    EXPECT_EQ(text.find("_CLASSDEF"), std::string::npos) << text;
    EXPECT_NE(text.find("template<\n    class K,\n    class V = int>\nclass TMap\n{"), std::string::npos) << text;
    // Defaults of template parameters come only once, on the class.
    EXPECT_NE(text.find("template<\n    class K,\n    class V>\nint TMap<K, V>::Size()\n{"), std::string::npos) << text;
}

TEST_F(CppBodyTest, TemplateParametersAreDescribedOnceOnTheClass)
{
    options.HeaderComments[CMT_DATA_DESCRIPTIONS] = 1;
    TClassBuilder t(13, "TBox");
    t.Class().iidTemplateParmList = t.List(DAT_PARAMETER, {TRow("class T").Comment(t.Text("The boxed type.\n"))});
    t.Function("Get", "T").Public();
    const std::string text = Declaration(t);
    EXPECT_NE(text.find("template<\n    // The boxed type.\n    class T>\nclass TBox\n"), std::string::npos) << text;
    EXPECT_NE(text.find("template<\n    class T>\nT TBox<T>::Get()\n"), std::string::npos) << text;
}

TEST_F(CppBodyTest, BlankLinesBeforeLabelsAndItems)
{
    options.HeaderComments[CMT_BLANK_LINES] = 1;
    options.HeaderComments[CMT_STRUCTURING] = 1;
    TClassBuilder b(11, "TItem");
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("int $m_n").Public()});
    const std::string text = Declaration(b);
    // An empty line, the label, another empty line before the item's key.
    EXPECT_NE(text.find("{\n\n  public:\n\n    //:=100\n\n    int m_n;\n"), std::string::npos) << text;
}

TEST_F(CppBodyTest, ScopeOfATemplateClass)
{
    TClassBuilder b(12, "ns::TList");
    b.Class().iidTemplateParmList = b.List(DAT_PARAMETER, {TRow("class T"), TRow("int N = 4")});
    ASSERT_TRUE(b.Store(gen.Db()));
    TCppHarness h(gen, options);
    ASSERT_TRUE(h.Open(nullptr, GENFILE_HEADER, 12)) << h.Why();
    EXPECT_STREQ(h.Engine().ScopePrefix(), "TList<T, N>::");
}

}  // namespace
