// The capture symbol table's functions and data items: declarations merged
// with their definitions, overloads, and the declarators that are refused,
// mended or kept as custom code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture/capture_harness.h"

namespace {

// Feeds function and data declarators to the symbol table, mostly a header's declaration first and
// then the definition from a source file, and checks that both end up in one item. The fixture
// gives each test a fresh harness. Names qualified with a class lead to the member, and parameter
// types, const and build tag decide which overload is meant. What does not fit is dropped, mended,
// kept as a separate item or written as custom code, mostly with a logged message. Bodies and
// initializers are ranges found in the open file, so Open must be given their text.
class CaptureItems : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }

    // A function declarator with a pure specifier: `pure` is found in the
    // open file.
    void PureFunction(const char* name, const char* pure, const std::string& body = "")
    {
        // Goes to the table directly, since the pure specifier is passed as a text range of its
        // own.
        h.Table().AddFunction(name, h.Parms({}), "", "void", "", "", h.Find(pure), h.Find(body), nullptr, nullptr);
        h.EndDeclaration();
    }

    TCaptureHarness h;
};

TEST_F(CaptureItems, ADefinitionTakesTheDeclarationsDefaultValue)
{
    ASSERT_TRUE(h.Open("foo.h", "class CFoo {\npublic:\n    void Draw(CDC* pDC = NULL);\n};\n"));
    h.ClassBody(CLASSTYPE_CLASS, "CFoo", [&] {
        h.Parser().SetAccess(ACCESS_PUBLIC);
        h.Function("Draw", h.Parms({"CDC* pDC = NULL"}), "void");
    });
    h.Finish();
    ASSERT_TRUE(h.Open("foo.cpp", "void CFoo::Draw(CDC* pDC)\n{\n    pDC->Line();\n}\n"));
    // The parameter types agree, so this completes the declared Draw. The definition may not
    // repeat the default, so NULL is carried over from the declaration and written as "pDC=NULL".
    h.Function("CFoo::Draw", h.Parms({"CDC* pDC"}), "void", "\n    pDC->Line();\n");
    h.Finish();
    EXPECT_EQ(h.Text(), "header foo.h id=0\n"
                        "source foo.cpp id=0\n"
                        "class CFoo class id=0 header=foo.h source=- declared\n"
                        "  function void Draw(CDC* pDC=NULL) declared defined public normal in=foo.cpp\n"
                        "    body\n"
                        "      | pDC->Line();\n");
    EXPECT_TRUE(h.Log().empty());
}

TEST_F(CaptureItems, ADeclarationAfterTheDefinitionAddsItsDefaultToo)
{
    ASSERT_TRUE(h.Open("foo.cpp", "void CFoo::Size(int cx)\n{\n}\n"));
    // X-style order turned round: the body is there first and the declaration comes later, but the
    // result must be one function with both marks.
    h.Function("CFoo::Size", h.Parms({"int cx"}), "void", "\n");
    // A second, global declaration of the member, without body.
    h.Function("CFoo::Size", h.Parms({"int cx = 10"}), "void");
    h.Finish();
    // The default 10 moved into the parameter of the definition, so the order of the two makes no
    // difference.
    EXPECT_NE(h.Text().find("  function void Size(int cx=10) declared defined"), std::string::npos) << h.Text();
}

struct ReconcileCase {
    // The parameter that lends its name or default value.
    const char* donor;
    // The parameter that is kept and completed.
    const char* base;
    const char* expected;
};

TEST_F(CaptureItems, ReconcilingParameters)
{
    const ReconcileCase cases[] = {
        {"CDC* pDC = NULL", "CDC* pDC", "CDC* pDC=NULL"},
        {"int x", "int x", "int x"},
        {"int  x", "int x", "int x"},  // equal names and no default: kept
        {"int count", "int", "int /* count */"},
        {"int count = 3", "int", "int /* count */=3"},
        {"int count=3", "int n", "int n=3"},
        {"int a", "int b", "int b"},
    };
    ASSERT_TRUE(h.Open("a.cpp", ""));
    for (const ReconcileCase& c : cases) {
        CsrParameter parameter{};
        // The parameter starts out with the base's text, and the call below replaces it in place.
        parameter.text = h.Table().RegisterName(c.base);
        h.Table().ReconcileParms(&parameter, c.donor, c.base);
        EXPECT_STREQ(parameter.text, c.expected) << c.donor << " onto " << c.base;
    }
}

TEST_F(CaptureItems, OverloadsAreToldApartByParameterTypes)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Two overloads that differ in type (f), two that differ in the parameter name alone (g),
        // and two that differ in const (h).
        h.Function("f", h.Parms({"int"}), "void");
        h.Function("f", h.Parms({"long"}), "void");
        h.Function("g", h.Parms({"int a"}), "void");
        h.Function("g", h.Parms({"int b"}), "void");
        h.Function("h", h.Parms({}), "int", "", "const");
        h.Function("h", h.Parms({}), "int");
    });
    h.Finish();
    ASSERT_TRUE(h.Open("x.cpp", "{}\n"));
    // Matches f(long) by its type and brings the name n along; f(int) stays a mere declaration.
    h.Function("X::f", h.Parms({"long n"}), "void", "{}");
    // Both declarations of g take an int, so the types cannot tell which is meant. Neither is
    // completed; the definition is added as a third g at the end, with a warning.
    h.Function("X::g", h.Parms({"int c"}), "void", "{}");
    // The const picks the first h and leaves the other one without a body.
    h.Function("X::h", h.Parms({}), "int", "{}", "const");
    h.Finish();
    EXPECT_EQ(h.Text(), "header x.h id=0\n"
                        "source x.cpp id=0\n"
                        "class X class id=0 header=x.h source=- declared\n"
                        "  function void f(int) declared private normal\n"
                        "  function void f(long n) declared defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void g(int a) declared private normal\n"
                        "  function void g(int b) declared private normal\n"
                        "  function int h() const declared defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function int h() declared private normal\n"
                        "  function void g(int c) defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n");
    const std::vector<std::string> expected = {"Warning 3041: x.cpp: X::g(int c)"};
    EXPECT_EQ(h.Entries(), expected);
}

TEST_F(CaptureItems, DeclaratorsInAClassBodyAreNeverMerged)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Inside a class body each declarator is a new member, so equal ones stay two functions.
        h.Function("k", h.Parms({"int"}), "void");
        h.Function("k", h.Parms({"int"}), "void");
    });
    EXPECT_EQ(h.Table().GetClassList().first->functions.Count(), 2);
}

TEST_F(CaptureItems, TheBuildTagTakesPartInTheMatch)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    TBuildTagContext* context = h.Parser().Contexts().Open("WIN32");
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Set again before each function, as the id counts for the next declarator.
        h.Parser().SetDeclaratorBuildTagContextID(context->GetId());
        h.Function("t", h.Parms({}), "void");
        h.Parser().SetDeclaratorBuildTagContextID(context->GetId());
        h.Function("u", h.Parms({}), "void");
    });
    h.Parser().Contexts().Close();
    h.Finish();
    ASSERT_TRUE(h.Open("x.cpp", "{}\n"));
    // Without a context only an untagged function matches.
    h.Function("X::u", h.Parms({}), "void", "{}");
    // A new context with the same text as in the header. The match goes by the tag text, so t gets
    // its body although the context was opened anew.
    context = h.Parser().Contexts().Open("WIN32");
    h.Parser().SetDeclaratorBuildTagContextID(context->GetId());
    h.Function("X::t", h.Parms({}), "void", "{}");
    h.Parser().Contexts().Close();
    h.Finish();
    // X::u came without a tag and does not match the tagged u, so the class ends up with two
    // functions of that name.
    EXPECT_EQ(h.Text(), "header x.h id=0\n"
                        "source x.cpp id=0\n"
                        "class X class id=0 tag=WIN32 header=x.h source=- declared\n"
                        "  function void t() tag=WIN32 declared defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n"
                        "  function void u() tag=WIN32 declared private normal\n"
                        "  function void u() defined private normal in=x.cpp\n"
                        "    body\n"
                        "      | {}\n");
}

TEST_F(CaptureItems, PureSpecifiers)
{
    // The text is no real declaration; it merely holds the words the specifiers are looked up in.
    ASSERT_TRUE(h.Open("x.h", "PURE 1 0 = 0\n"));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Not marked virtual, so it is made pure but with a warning.
        PureFunction("a", "PURE");
        // A specifier other than 0 or PURE is reported and dropped, and the function stays normal.
        PureFunction("b", "1");
        // Marked virtual and given 0, so c is pure without a message.
        h.Parser().SetVirtual(1);
        PureFunction("c", "0");
    });
    h.Finish();
    ASSERT_TRUE(h.Open("x.cpp", "= 0 {}\n"));
    // A pure specifier together with a body, on a definition outside the class, is reported with
    // the specifier's text.
    PureFunction("X::d", "0", "{}");
    h.Finish();
    const std::string text = h.Text();
    EXPECT_NE(text.find("function void a() declared private pure\n"), std::string::npos) << text;
    EXPECT_NE(text.find("function void b() declared private normal\n"), std::string::npos) << text;
    EXPECT_NE(text.find("function void c() declared private pure\n"), std::string::npos) << text;
    const std::vector<std::string> expected = {
        "Warning 3011: x.h: a",
        "Warning 3012: x.h: 1",
        "Warning 3029: x.cpp: 0",
    };
    EXPECT_EQ(h.Entries(), expected);
}

TEST_F(CaptureItems, ConstructorsDestructorsAndVoidParameterLists)
{
    ASSERT_TRUE(h.Open("x.cpp", "{}\n"));
    // The name equals the class name, so the text shows "*" for a constructor; "~" below stands
    // for a destructor.
    h.Function("X::X", h.Parms({}), "", "{}");
    // A destructor has no parameters, so the int is dropped and the text shows "~()".
    h.Function("X::~X", h.Parms({"int"}), "", "{}");
    // A list of just "void" means no parameters and is stored as an empty one.
    h.Function("X::Run", h.Parms({"void"}), "int", "{}");
    // No template parameter list is in force, so "X<T>" stays the class name and makes a second
    // class. The name X without the arguments is still seen as its constructor.
    h.Function("X<T>::X", h.Parms({"const X& other"}), "", "{}");
    h.Finish();
    const std::string text = h.Text();
    EXPECT_NE(text.find("  function *() defined private normal in=x.cpp\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  function ~() defined private normal in=x.cpp\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  function int Run() defined private normal in=x.cpp\n"), std::string::npos) << text;
    EXPECT_NE(text.find("class X<T> class"), std::string::npos) << text;
    EXPECT_NE(text.find("  function *(const X& other) defined"), std::string::npos) << text;
    const std::vector<std::string> expected = {"Error 3025: x.cpp: "};
    EXPECT_EQ(h.Entries(), expected);
}

TEST_F(CaptureItems, RefusedAndIgnoredParts)
{
    ASSERT_TRUE(h.Open("x.cpp", "{ one(); } { two(); }\n"));
    // The volatile is reported and left out; the function itself is kept.
    h.Function("X::Get", h.Parms({}), "int", "", "volatile");
    // Set is no constructor, so its member initializer is refused with a warning, but its body is
    // taken.
    h.Table().AddFunction(
        "X::Set", h.Parms({}), "", "void", "", "", TTextRange(), h.Find("{ one(); }"), h.List({"m_a"}), nullptr);
    // The function already has a body. The second one is refused, and its text goes to the log so
    // that it is not lost.
    h.Function("X::Set", h.Parms({}), "void", "{ two(); }");
    h.Finish();
    const std::string text = h.Text();
    EXPECT_NE(text.find("  function int Get() declared private normal\n"), std::string::npos) << text;
    const std::vector<std::string> expected = {
        "Warning 3009: x.cpp: volatile",
        "Warning 3013: x.cpp: Set",
        "Warning 3043: x.cpp: ",
        " { two(); }",
    };
    EXPECT_EQ(h.Log(), expected);
}

TEST_F(CaptureItems, AConstructorKeepsItsInitializersAndExceptions)
{
    ASSERT_TRUE(h.Open("x.cpp", "{}\n"));
    TGA_DataRecord* initializers = h.List({"TBase", "m_n"});
    // The sublist hangs on the first record, TBase, so a and b become its arguments and m_n has
    // none.
    initializers->AttachSubList(h.List({"a", "b"}));
    // The empty range means that there is no pure specifier.
    h.Table().AddFunction("X::X", h.Parms({"int a", "int b"}), "", "", "", "", TTextRange(), h.Find("{}"), initializers,
        h.List({"std::bad_alloc"}));
    h.Finish();
    EXPECT_EQ(h.Text(), "source x.cpp id=0\n"
                        "class X class id=0 header=- source=-\n"
                        "  function *(int a, int b) defined private normal in=x.cpp\n"
                        "    initializer TBase\n"
                        "      argument a\n"
                        "      argument b\n"
                        "    initializer m_n\n"
                        "    throws std::bad_alloc\n"
                        "    body\n"
                        "      | {}\n");
}

TEST_F(CaptureItems, FriendsAndPointersToFunctions)
{
    ASSERT_TRUE(h.Open("x.h", "{ return 1; }\n"));
    // A friend makes sense only inside a class, so this one gives the error checked at the end.
    h.Parser().SetFriend(1);
    h.Function("g", h.Parms({"int"}), "void");
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        h.Parser().SetFriend(1);
        h.Function("g", h.Parms({"int"}), "void");
        h.Parser().SetFriend(1);
        // A friend with a body gives two entries: the friend declaration, and a global inline
        // function that holds the body.
        h.Function("inl", h.Parms({}), "int", "{ return 1; }");
        h.Function("pfn", h.Parms({"int", "char*"}), "void", "", "");
        // The "(*$)" makes this a pointer to a function, so it has to become a data item written
        // as "void (*handler)(int)" and not a function.
        h.Table().AddFunction(
            "handler", h.Parms({"int"}), "void", "(*$)", "", "", TTextRange(), TTextRange(), nullptr, nullptr);
        h.EndDeclaration();
    });
    h.Finish();
    const std::string text = h.Text();
    EXPECT_NE(text.find("  friend void g(int)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  friend int inl()\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  function int inl() declared defined inline private normal global\n"), std::string::npos)
        << text;
    // The splitter finds the pointer's name, so the declaration needs no marker.
    EXPECT_NE(text.find("  data void (*handler)(int) declared private\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("function void handler"), std::string::npos) << text;
    const std::vector<std::string> expected = {"Error 3010: x.h: "};
    EXPECT_EQ(h.Entries(), expected);
}

TEST_F(CaptureItems, DataDeclarationsMergeWithTheirDefinitions)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        h.Parser().SetStatic(1);
        h.Data("s_count", "int");
        h.Parser().SetAccess(ACCESS_PROTECTED);
        // The $ marks the place of the name, so "char" with "$[32]" is written as "char
        // m_name[32]".
        h.Data("m_name", "char", "$[32]");
    });
    h.Finish();
    ASSERT_TRUE(h.Open("x.cpp", "0 1\n"));
    // Completes the declaration from the header, which keeps its private access and its static
    // mark.
    h.Data("X::s_count", "int", "", "0");
    // The item already has an initializer, so this one is refused with a warning and the 0 stays.
    h.Data("X::s_count", "int", "", "1");
    h.Finish();
    EXPECT_EQ(h.Text(), "header x.h id=0\n"
                        "source x.cpp id=0\n"
                        "class X class id=0 header=x.h source=- declared\n"
                        "  data int s_count declared defined private static in=x.cpp\n"
                        "    initializer\n"
                        "      | 0\n"
                        "  data char m_name[32] declared protected\n");
    const std::vector<std::string> expected = {"Warning 3042: x.cpp: "};
    EXPECT_EQ(h.Entries(), expected);
}

TEST_F(CaptureItems, SpecialDeclarationsGoToCustomCode)
{
    // Long enough to be refused as the type of a data item; the declaration is written as custom
    // code and reported.
    const std::string longType(130, 'T');
    ASSERT_TRUE(h.Open("x.cpp", "__FILE__ 0x1, 0x2\n"));
    TCaptureSymbolTable& table = h.Table();
    h.Parser().SetStatic(1);
    h.Data("THIS_FILE", "char", "$[]", "__FILE__");
    h.Parser().SetStatic(1);
    // The range holds the bare values, and the braces around them are added in the custom code.
    h.Data("IID_IThing", "const IID $", "", "0x1, 0x2");
    // An enum without a variable gives no data item, so the whole declaration is kept as text.
    h.Data("enum { Red, Green }", "", "");
    // The line break has to survive: on one line, the comment would swallow "long mask".
    h.Data("mask", "unsigned // the bits\nlong", "");
    h.Data("big", longType.c_str(), "");
    // Two of the declarations were static, but as custom code they do not wait for a class.
    EXPECT_TRUE(table.IsGlobalWaitingRoomEmpty());
    h.Finish();
    EXPECT_EQ(h.Text(), "source x.cpp id=0\n"
                        "  custom 0\n"
                        "    | static char THIS_FILE[] = __FILE__;\n"
                        "    | static const IID IID_IThing =\n"
                        "    | {0x1, 0x2};\n"
                        "    | enum { Red, Green };\n"
                        "    | unsigned // the bits\n"
                        "    | long mask;\n"
                        "    | " +
                            longType + " big;\n");
    const std::vector<std::string> expected = {
        "Info 3006: x.cpp: ",
        " unsigned // the bits",
        " long mask",
        "Info 3007: x.cpp: ",
        " " + longType + " big",
    };
    EXPECT_EQ(h.Log(), expected);
}

TEST_F(CaptureItems, APendingDataItemIdKeepsADeclarationAnItem)
{
    ASSERT_TRUE(h.Open("x.h", "    int m_special;\n"));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // The id has to be set before the item it belongs to. The second argument is 1 ahead of
        // the data items here and 0 ahead of the function.
        h.Table().SetZorvaneItemId(17, 1);
        // Without the pending id this enum would become custom code, as in the test above; with
        // it, it is a data item with id 17.
        h.Table().AddDataItem("enum { A }", "", "", TTextRange(), nullptr);
        h.Table().SetZorvaneItemId(18, 1);
        // The pending id makes this call enter the source text itself as an item, semicolon
        // included, and return 1.
        EXPECT_EQ(h.Table().IsSpecialCaseDataItem(h.Find("    int m_special;")), 1);
        h.Table().SetZorvaneItemId(19, 0);
        h.Function("Run", h.Parms({}), "void");
    });
    h.Finish();
    EXPECT_EQ(h.Text(), "header x.h id=0\n"
                        "class X class id=0 header=x.h source=- declared\n"
                        "  function void Run() id=19 declared private normal\n"
                        "  data enum { A } id=17 declared private\n"
                        "  data int m_special; id=18 declared private\n");
}

TEST_F(CaptureItems, AnExternCScopeMarksGlobalsAndWarnsOnMembers)
{
    ASSERT_TRUE(h.Open("x.h", ""));
    // This scope lasts until the test ends it, so functions declared in between are marked
    // extern-C.
    h.Parser().BeginExternCScope(0);
    h.Function("c_func", h.Parms({}), "int");
    h.Parser().EndScope();
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Opened with 1, the scope is gone after the one declaration that follows, as the depth of
        // 0 shows.
        h.Parser().BeginExternCScope(1);
        // A member cannot have C linkage, so the mark is left off and a warning is logged.
        h.Function("member", h.Parms({}), "int");
        EXPECT_EQ(h.Parser().ScopeDepth(), 0);
    });
    h.Finish();
    const std::string text = h.Text();
    EXPECT_NE(text.find("  function int c_func() declared public normal global extern-C\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  function int member() declared private normal\n"), std::string::npos) << text;
    const std::vector<std::string> expected = {"Warning 3028: x.h: "};
    EXPECT_EQ(h.Entries(), expected);
}

}  // namespace
