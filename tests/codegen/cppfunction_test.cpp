// Functions: keywords, closing texts, exception specifications, constructor
// initializer lists, bodies, and the warnings about exception lists,
// initializer overrides and virtual destructors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/status.h"
#include "support/codegen/cpp_generator_test.h"

namespace {

// Builds small class records in memory, runs the C++ generator over them and compares fragments of
// the header and source it writes. A test sets options and fills a TClassBuilder first, then
// either calls Generate or stores the records and calls Regenerate, and afterwards reads the texts
// through Header and Source. The warning tests steer the generator through the dialog: with no
// answer queued a warning ends the run with its own status, and each Answer(1) lets one warning
// pass.
class CppFunctionTest : public TCppGeneratorTest {
protected:
    CppFunctionTest() : TCppGeneratorTest("zrvn-cppfn") {}
};

TEST_F(CppFunctionTest, ClosingTextsAndKeywords)
{
    TClassBuilder b(1, "TShape");
    TMemberRecord& draw = b.Function("Draw");
    draw.Public();
    // PureVirtual() alone is enough for both ends of the declaration: Draw does not call
    // Virtual(), yet the header must show "virtual" in front and "=0" after the const.
    draw.PureVirtual();
    draw.Const(1);
    draw.iidParmList = b.List(DAT_PARAMETER, {TRow("int scale = 1")});
    TMemberRecord& area = b.Function("Area", "double");
    area.Public();
    area.PureVirtual();
    area.Const(1);
    area.iidCode = b.Text("return 0;\n");
    TMemberRecord& count = b.Function("Count", "int");
    count.Public();
    count.Static();
    count.Const(1);  // ignored for a static member
    // A name of "*" stands for the constructor and "~" for the destructor; the generator puts in
    // the class's name, so these two come out as TShape and ~TShape, without a return type.
    TMemberRecord& ctor = b.Function("*");
    ctor.Public();
    ctor.Explicit(1);
    ctor.iidParmList = b.List(DAT_PARAMETER, {TRow("int n")});
    TMemberRecord& dtor = b.Function("~");
    dtor.Public();
    dtor.Virtual();
    TMemberRecord& later = b.Function("Later");
    later.Define(0);
    b.Global("Helper").Const(1);  // ignored for a global function
    // The call type is a fixed char array, so it is copied with a bound, and before Generate reads
    // it. It goes right before the function's name; a constructor or destructor has no return
    // type, so there it follows "explicit" or "virtual" directly.
    std::snprintf(options.DefaultCallType, sizeof options.DefaultCallType, "CALLBACK");
    ASSERT_EQ(Generate(b), 0);

    const std::string header = Header(b);
    EXPECT_HAS(header, "    virtual void CALLBACK Draw(\n        int scale = 1) const=0;\n");
    EXPECT_HAS(header, "    virtual double CALLBACK Area() const=0;\n");
    EXPECT_HAS(header, "    static int CALLBACK Count();\n");
    EXPECT_HAS(header, "    explicit CALLBACK TShape(\n        int n);\n");
    EXPECT_HAS(header, "    virtual CALLBACK ~TShape();\n");
    EXPECT_HAS(header, "    void CALLBACK Later();\n");
    EXPECT_HAS(header, "\nvoid CALLBACK Helper();\n");

    const std::string source = Source(b);
    // A pure virtual without code has no definition; with code it has one,
    // without "=0". Keywords of the declaration stay in the class.
    EXPECT_LACKS(source, "Draw(");
    EXPECT_HAS(source, "double CALLBACK TShape::Area() const\n{\n    return 0;\n}\n");
    EXPECT_HAS(source, "int CALLBACK TShape::Count()\n{\n}\n");
    EXPECT_HAS(source, "CALLBACK TShape::TShape(\n    int n)\n{\n}\n");
    EXPECT_HAS(source, "CALLBACK TShape::~TShape()\n{\n}\n");
    EXPECT_LACKS(source, "Later");
    EXPECT_HAS(source, "\nvoid CALLBACK Helper()\n{\n}\n");
    EXPECT_LACKS(source, "static");
    EXPECT_LACKS(source, "virtual");
    EXPECT_LACKS(source, "explicit");
}

TEST_F(CppFunctionTest, InlineFunctionsTakeNoCallTypeAndHandlersTakeAfxMsg)
{
    TClassBuilder b(2, "TView");
    // The handler needs both this flag and a message entry to be declared with "afx_msg": the same
    // kind of handler in a class without a message map is written as plain "void OnPaint()".
    b.Class().MfcUsesMessageMap(1);
    TMemberRecord& paint = b.Function("OnPaint");
    paint.Protected();
    paint.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
    TMemberRecord& small = b.Function("Small", "int");
    small.Public();
    small.Inline(1);
    // Gives the inline function a call type of its own, so that the expected text shows that
    // neither this one nor the default CALLBACK is written for it.
    small.CallType("__cdecl");
    std::snprintf(options.DefaultCallType, sizeof options.DefaultCallType, "CALLBACK");
    ASSERT_EQ(Generate(b), 0);
    const std::string header = Header(b);
    EXPECT_HAS(header, "    afx_msg void CALLBACK OnPaint();\n");
    EXPECT_HAS(header, "    inline int Small();\n");
    EXPECT_HAS(header, "inline int TView::Small()\n");
    // The definition takes no "afx_msg".
    EXPECT_HAS(Source(b), "void CALLBACK TView::OnPaint()\n");
}

TEST_F(CppFunctionTest, DescriptionsAndTitles)
{
    options.HeaderComments[CMT_STRUCTURING] = 1;
    options.HeaderComments[CMT_FUNCTION_DESCRIPTIONS] = 1;
    options.SourceComments[CMT_FUNCTION_DESCRIPTIONS] = 1;
    TClassBuilder b(3, "TDoc");
    // The reference is used again after another Function call and after Generate, to read the iid
    // for the expected marker, so the builder's records must not move when more are added.
    TMemberRecord& save = b.Function("Save");
    save.Public();
    save.Define(0);
    save.iidComment = b.Text("Writes the document.\n");
    // Text after the star is a title, not part of the name: this is a constructor headed "Copy",
    // with no "()" after it as in "Save()".
    b.Function("*Copy").Public();
    ASSERT_EQ(Generate(b), 0);
    const std::string header = Header(b);
    // The item key is ":" and the id, after the marker's own ":".
    EXPECT_HAS(header, "    //::" + std::to_string(save.iid) + "\n");
    EXPECT_HAS(header, "    // Save() - declared but not defined\n");
    EXPECT_HAS(header, "    //:Description\n    //\n    // Writes the document.\n    //\n");
    EXPECT_HAS(header, "    // Copy\n");
    EXPECT_HAS(Source(b), "// Copy\n");
}

TEST_F(CppFunctionTest, ExceptionSpecifications)
{
    TClassBuilder b(4, "TStore");
    TMemberRecord& read = b.Function("Read");
    read.Public();
    read.PureVirtual();
    read.Const(1);
    read.iidParmList = b.List(DAT_PARAMETER, {TRow("int n")});
    read.iidExceptionList = b.List(DAT_PARAMETER, {TRow("TIoError"), TRow("TEof")});
    TMemberRecord& close = b.Function("Close");
    close.Public();
    // A single "*none" row means that the function throws nothing and is written as an empty
    // throw(); a function without a list gets no specification at all.
    close.iidExceptionList = b.List(DAT_PARAMETER, {TRow("*none")});
    ASSERT_EQ(Generate(b), 0);
    const std::string header = Header(b);
    // The exception specification belongs between const and "=0". The declaration is indented by
    // 4, parameters and throw stand at 8 and the exception names at 12, and "=0" follows the
    // closing parenthesis directly.
    EXPECT_HAS(header,
        "    virtual void Read(\n        int n) const\n        throw(\n            TIoError,\n            TEof)=0;\n");
    EXPECT_HAS(header, "    void Close()\n        throw();\n");
    EXPECT_HAS(Source(b), "void TStore::Close()\n    throw()\n{\n");
}

TEST_F(CppFunctionTest, BadExceptionListWarns)
{
    TClassBuilder b(5, "TBad");
    TMemberRecord& f = b.Function("Run");
    f.Public();
    f.iidExceptionList = b.List(DAT_PARAMETER, {TRow("*none"), TRow("int")});
    // Storing is separate from generating here, because the same stored class is generated twice,
    // once with the warning declined and once with it accepted.
    ASSERT_TRUE(b.Store(gen.Db()));

    // Stop: the class fails with the warning's status and no header stays.
    EXPECT_EQ(Regenerate(b), ESP_BAD_EXCEPTION_LIST);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_BAD_EXCEPTION_LIST);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "Run");
    EXPECT_EQ(gen.Dialog().Last().location, "TBad");
    EXPECT_EQ(Header(b), "");

    // Go on (once for the header, once for the source): the list is
    // written in star form as it stands.
    gen.Dialog().Answer(1);
    gen.Dialog().Answer(1);
    EXPECT_EQ(Regenerate(b), 0);
    EXPECT_HAS(Header(b), "    void Run()\n        throw(),\n        int;\n");
}

TEST_F(CppFunctionTest, InitializerListsAndOverrides)
{
    // Needed for the "_Base1" override below: these symbols count bases from 0, so _Base1 is the
    // second base, TSecond. Without the option such a name matches no base and raises the unused
    // override warning.
    options.DefineClassSymbols = 1;
    TClassBuilder b(6, "TDerived");
    // A list id of 0 means no arguments. TSecond therefore has no initializer by default and gets
    // one only through the override.
    const ULONG32 noArgs = 0;
    b.Class().iidBaseList = b.List(DAT_BASECLASS,
        {TRow("TFirst").Public().Args(b.List(DAT_PARAMETER, {TRow("1")})), TRow("TSecond").Public().Args(noArgs)});
    // In "int $m_count" the "$" marks where the name starts; the initializers and the overrides
    // use the bare name, m_count. The inner List calls are arguments, so each argument list is
    // made before the row that refers to it.
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $m_count").Private().Args(b.List(DAT_PARAMETER, {TRow("0")})),
                                   TRow("int $s_total").Private().Static().Args(b.List(DAT_PARAMETER, {TRow("5")})),
                                   TRow("double $m_scale").Public(), TRow("int $m_id").Protected()});
    TMemberRecord& ctor = b.Function("*");
    ctor.Public();
    ctor.iidParmList = b.List(DAT_PARAMETER, {TRow("int id")});
    ctor.iidInitializerOverrideList =
        b.List(DAT_PARAMETER, {TRow("_Base1").Args(b.List(DAT_PARAMETER, {TRow("id"), TRow("2")})),
                                  TRow("m_id").Args(b.List(DAT_PARAMETER, {TRow("id")})).LineComment("the key")});
    // A second constructor without overrides shows that the override list belongs to one
    // constructor, while the arguments on bases and data apply to both.
    TMemberRecord& plain = b.Function("*Plain");
    plain.Public();
    ASSERT_EQ(Generate(b), 0);

    const std::string source = Source(b);
    // Bases first (the second under the override's name), then the members
    // by access; statics and members without arguments are left out.
    EXPECT_HAS(source, "TDerived::TDerived(\n    int id):\n"
                       "    // Base class initialization\n"
                       "    TFirst(\n        1),\n"
                       "    _Base1(\n        id,\n        2),\n"
                       "    // Protected data initialization\n"
                       "    m_id(\n        id),\n"
                       "    // Private data initialization\n"
                       "    m_count(\n        0)\n"
                       "{\n}\n");
    EXPECT_LACKS(source, "m_scale(");
    // Every constructor has the same initializers of the class's defaults.
    EXPECT_HAS(source, "TDerived::TDerived():\n    // Base class initialization\n    TFirst(\n        1),\n");
}

TEST_F(CppFunctionTest, ConstructorWithoutArgumentsHasNoInitializerList)
{
    TClassBuilder b(7, "TSimple");
    // Neither the base nor the member has arguments, so even the colon after the parameter list
    // must be missing.
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("TBase").Public()});
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, {TRow("int $m_n").Private()});
    b.Function("*").Public();
    ASSERT_EQ(Generate(b), 0);
    EXPECT_HAS(Source(b), "TSimple::TSimple()\n{\n}\n");
}

TEST_F(CppFunctionTest, UnusedOverridesWarnOncePerOverride)
{
    TClassBuilder b(8, "TOver");
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("TBase").Public()});
    TMemberRecord& ctor = b.Function("*");
    ctor.Public();
    // Without DefineClassSymbols "_Base" names nothing; neither does m_gone.
    ctor.iidInitializerOverrideList =
        b.List(DAT_PARAMETER, {TRow("_Base").Args(b.List(DAT_PARAMETER, {TRow("1")})),
                                  TRow("m_gone").Args(b.List(DAT_PARAMETER, {TRow("2")})),
                                  TRow("TBase").Args(b.List(DAT_PARAMETER, {TRow("3")}))});
    ASSERT_TRUE(b.Store(gen.Db()));

    // Stop at the first: the class fails with 1502.
    EXPECT_EQ(Regenerate(b), ESP_UNUSED_INITIALIZER_OVERRIDE);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "_Base");
    EXPECT_EQ(gen.Dialog().Last().location, "TOver");

    // Go on twice: the matching override is written, the others are not.
    gen.Dialog().Clear();
    gen.Dialog().Answer(1);
    gen.Dialog().Answer(1);
    EXPECT_EQ(Regenerate(b), 0);
    // Two unused overrides give two questions although both files are written: unlike the
    // exception list, the initializers are looked at for the source alone.
    ASSERT_EQ(gen.Dialog().Count(), 2);
    EXPECT_EQ(gen.Dialog().Messages()[1].diagnostic, "m_gone");
    EXPECT_HAS(Source(b), "TOver::TOver():\n    // Base class initialization\n    TBase(\n        3)\n{\n");
}

TEST_F(CppFunctionTest, PolymorphicClassWithoutVirtualDestructorWarns)
{
    TClassBuilder b(9, "TPoly");
    TMemberRecord& f = b.Function("Draw");
    f.Public();
    f.Virtual();
    b.Function("~").Public();
    ASSERT_TRUE(b.Store(gen.Db()));

    // Stop: the header is written, then the class fails; no source follows.
    EXPECT_EQ(Regenerate(b), ESP_NO_VIRTUAL_DESTRUCTOR);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "TPoly");
    EXPECT_HAS(Header(b), "virtual void Draw();");
    EXPECT_EQ(Source(b), "");

    gen.Dialog().Answer(1);
    EXPECT_EQ(Regenerate(b), 0);
    EXPECT_HAS(Source(b), "void TPoly::Draw()\n");

    // A virtual destructor silences it.
    TClassBuilder v(10, "TVirtual");
    TMemberRecord& g = v.Function("Draw");
    g.Public();
    g.Virtual();
    v.Function("~").Virtual();
    // Drops the earlier messages, so that a count of 0 proves this run was silent.
    gen.Dialog().Clear();
    EXPECT_EQ(Generate(v), 0);
    EXPECT_EQ(gen.Dialog().Count(), 0);
}

TEST_F(CppFunctionTest, BodiesKeepPreprocessorLinesAtColumnZero)
{
    TClassBuilder b(11, "TBody");
    TMemberRecord& f = b.Function("Run");
    f.Public();
    // Lines that start with "#" stay at column 0 while the others are indented by four spaces.
    // That includes the empty line after #endif, which comes out as a line of four spaces.
    f.iidCode = b.Text("#ifdef TRACE\nTrace();\n#endif\n\nreturn;\n");
    ASSERT_EQ(Generate(b), 0);
    EXPECT_HAS(Source(b), "void TBody::Run()\n{\n#ifdef TRACE\n    Trace();\n#endif\n    \n    return;\n}\n");
}

}  // namespace
