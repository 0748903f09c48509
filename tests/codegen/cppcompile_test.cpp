// Generated C++ compiles and means what the repository says: in every
// combination of build tags, with comments holding any text, and with the
// declarations real class libraries use. Each class here is generated once;
// its header is then compiled with g++ once per combination of its tags
// (each defined 0 or 1) together with a probe that states what must hold in
// that combination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/childproc.h"
#include "kernel/string.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_generator_test.h"
#include "support/platform/program_run.h"

namespace {

class CppCompileTest : public TCppGeneratorTest {
protected:
    CppCompileTest() : TCppGeneratorTest("zrvn-cppcompile") {}
    void SetUp() override
    {
        TCppGeneratorTest::SetUp();
        options.GenSource = 0;
    }

    // Compiles the class's header followed by `probe` with every combination
    // of `tags` defined 0 or 1; the failures, each with its combination and
    // the header, empty when all passed.
    // `prelude` stands before the header.
    std::string CompileEveryCombination(const TClassBuilder& b, const std::vector<std::string>& tags,
        const std::string& probe, const std::string& prelude = "")
    {
        const std::string header = Path(b, GENFILE_HEADER);
        gen.WriteFile("unit.cpp", "#include \"zrvn_stub.h\"\n" + prelude + "#include \"" + header + "\"\n" + probe);
        std::string failures;
        for (unsigned mask = 0; mask < (1u << tags.size()); ++mask) {
            std::vector<std::string> args = {"-std=c++20", "-Wall", "-Werror", "-I" + gen.Work(), "-I" + CppStubDir()};
            std::string combination;
            for (size_t i = 0; i < tags.size(); ++i) {
                const std::string value = (mask >> i) & 1 ? "1" : "0";
                args.push_back("-D" + tags[i] + "=" + value);
                combination += tags[i] + "=" + value + " ";
            }
            const std::string result = CheckCppSyntax(gen.At("unit.cpp"), args);
            if (!result.empty())
                failures += combination + result + "\n";
        }
        return failures.empty() ? "" : failures + gen.ReadFile(header);
    }
};

struct Member {
    const char* name;
    ACCESS access;
    const char* tag;      // the raw tag field, "" for none
    const char* present;  // the preprocessor condition under which it exists
};

// Classes whose members alternate access and tags, so that the changes of
// section meet every way a conditional goes on: the next item has the exact
// negation of the tag before it (an #else), the same tag, no tag, another
// tag. The generator writes the members of a section in the order of their
// names.
const std::vector<std::vector<Member>> kAlternating = {
    {
        {"A1", ACCESS_PUBLIC, "0A", "A"},
        {"A2", ACCESS_PUBLIC, "", "1"},
        {"A3", ACCESS_PUBLIC, "0B", "B"},
        {"B1", ACCESS_PROTECTED, "4B", "!B"},
        {"B2", ACCESS_PROTECTED, "0A", "A"},
        {"C1", ACCESS_PRIVATE, "0A", "A"},
        {"C2", ACCESS_PRIVATE, "4A", "!A"},
    },
    {
        {"A1", ACCESS_PUBLIC, "0B", "B"},
        {"B1", ACCESS_PROTECTED, "", "1"},
        {"B2", ACCESS_PROTECTED, "0A", "A"},
        {"C1", ACCESS_PRIVATE, "0B", "B"},
    },
    {
        {"A1", ACCESS_PRIVATE, "0A", "A"},
        {"B1", ACCESS_PUBLIC, "0A", "A"},
    },
};

// A probe that checks, for every member, that it exists exactly when its
// condition holds (through a friend) and that code outside the class can
// call it exactly when it exists and is public.
std::string AccessProbe(const std::string& cls, const std::vector<Member>& members)
{
    std::string probe = "struct Probe {\n";
    for (const Member& m : members)
        probe += "    template <class T> static constexpr bool has" + std::string(m.name) + " = requires(T t) { t." +
                 m.name + "(); };\n";
    probe += "};\n";
    for (const Member& m : members) {
        const std::string name = m.name;
        const std::string exists = std::string("(") + m.present + ")";
        probe += "template <class T> concept Call" + name + " = requires(T t) { t." + name + "(); };\n";
        probe += "static_assert(Probe::has" + name + "<" + cls + "> == " + exists + ");\n";
        probe += "static_assert(Call" + name + "<" + cls + "> == (" + exists + " && " +
                 (m.access == ACCESS_PUBLIC ? "true" : "false") + "));\n";
    }
    return probe;
}

TEST_F(CppCompileTest, AccessLabelsStandOutsideConditionals)
{
    for (size_t k = 0; k < kAlternating.size(); ++k) {
        const std::string name = "TAlternating" + std::to_string(k);
        SCOPED_TRACE(name);
        TClassBuilder b(static_cast<ULONG32>(1 + k), name.c_str());
        b.Class().iidFriendList = b.List(DAT_FRIEND, {TRow("struct Probe")});
        for (const Member& m : kAlternating[k]) {
            TMemberRecord& fn = b.Function(m.name);
            fn.Access(m.access);
            fn.Define(0);
            if (*m.tag != '\0')
                fn.BuildTag(m.tag);
        }
        ASSERT_EQ(Generate(b), 0);
        EXPECT_EQ(CompileEveryCombination(b, {"A", "B"}, AccessProbe(name, kAlternating[k])), "");
    }
}

TEST_F(CppCompileTest, AnAccessLabelClosesTheConditionalOfTheFriendsBeforeIt)
{
    // A friend and the first member share the tag: the label of the member's
    // section must not stand in the friend's conditional.
    TClassBuilder b(9, "TFriendly");
    b.Class().iidFriendList = b.List(DAT_FRIEND, {TRow("struct Probe"), TRow("struct Other").Tag("0A")});
    TMemberRecord& shown = b.Function("Shown");
    shown.Public();
    shown.Define(0);
    shown.BuildTag("0A");
    TMemberRecord& always = b.Function("Always");
    always.Public();
    always.Define(0);
    ASSERT_EQ(Generate(b), 0);
    EXPECT_EQ(CompileEveryCombination(b, {"A"},
                  "struct Other;\n"
                  "template <class T> concept CallAlways = requires(T t) { t.Always(); };\n"
                  "template <class T> concept CallShown = requires(T t) { t.Shown(); };\n"
                  "static_assert(CallAlways<TFriendly>);\n"
                  "static_assert(CallShown<TFriendly> == (A != 0));\n"),
        "");
}

// ---- Comments holding any text

// Texts that could end a block comment, open one, or splice the next line
// onto a line comment.
const char* const kHostileTexts[] = {
    "ends in a backslash \\",
    "a backslash before blanks \\  ",
    "holds */ in the middle",
    "opens /* a comment",
    "ends in a trigraph ?\?/",
    "/*/",
};

// A class whose description, data item, function and parameter
// descriptions and line comments all hold `lines`; every item is followed
// by another that a spliced line would swallow.
TClassBuilder NotedClass(ULONG32 cid, const char* name, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    TClassBuilder b(cid, name);
    b.Class().iidDescription = b.Text(text);
    b.Class().iidFriendList = b.List(DAT_FRIEND, {TRow("struct Probe")});
    std::vector<TRow> data;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string name = "int $m_" + std::to_string(i);
        data.push_back(TRow(name.c_str()).Public().LineComment(lines[i].c_str()).Comment(b.Text(text)));
    }
    b.Class().iidMemberDataList = b.List(DAT_MEMBERDATA, data);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string name = "F" + std::to_string(i);
        TMemberRecord& fn = b.Function(name.c_str());
        fn.Public();
        fn.Define(0);
        fn.iidComment = b.Text(text);
        fn.iidParmList = b.List(DAT_PARAMETER, {TRow("int first").LineComment(lines[i].c_str()).Comment(b.Text(text)),
                                                   TRow("int second").LineComment(lines[i].c_str())});
    }
    return b;
}

// The marker lines of a generated file after its identification line, with
// the class's name made "K".
std::vector<std::string> Markers(const std::string& file, const std::string& cls)
{
    std::vector<std::string> markers;
    size_t begin = file.find('\n') + 1;
    while (begin < file.size()) {
        size_t end = file.find('\n', begin);
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(begin, end - begin);
        if (line.rfind("//:", 0) == 0 || line.rfind("/*:", 0) == 0) {
            const size_t at = line.find(cls);
            markers.push_back(at == std::string::npos ? line : line.replace(at, cls.size(), "K"));
        }
        begin = end + 1;
    }
    return markers;
}

TEST_F(CppCompileTest, CommentsHoldAnyText)
{
    const std::vector<std::string> hostile(std::begin(kHostileTexts), std::end(kHostileTexts));
    const std::vector<std::string> plain(hostile.size(), "plain text");
    std::string probe = "template <class T> concept Declared = requires(T t) {\n";
    for (size_t i = 0; i < hostile.size(); ++i)
        probe += "    t.m_" + std::to_string(i) + ";\n    t.F" + std::to_string(i) + "(1, 2);\n";
    probe += "};\n";
    for (const int cStyle : {0, 1}) {
        SCOPED_TRACE(cStyle ? "block comments" : "line comments");
        options = TCppOptions();
        options.LegalTemplate = "";
        options.GenSource = 0;
        options.ModifiedOnly = 0;
        options.OverwriteModified = Yes;
        options.CStyleComments = cStyle;
        options.LineCommentColumn = 40;
        TClassBuilder reference = NotedClass(10 + 2 * cStyle, cStyle ? "TPlainC" : "TPlain", plain);
        ASSERT_EQ(Generate(reference), 0);
        const std::vector<std::string> expected = Markers(Header(reference), reference.Class().ClassName().c_str());
        TClassBuilder b = NotedClass(11 + 2 * cStyle, cStyle ? "TNotedC" : "TNoted", hostile);
        ASSERT_EQ(Generate(b), 0);
        const std::string header = Header(b);
        // Every marker of the plain class, and no other.
        EXPECT_EQ(Markers(header, b.Class().ClassName().c_str()), expected) << header;
        gen.WriteFile("unit.cpp", "#include \"zrvn_stub.h\"\n#include \"" + Path(b, GENFILE_HEADER) + "\"\n" + probe +
                                      "static_assert(Declared<" + (cStyle ? "TNotedC" : "TNoted") + ">);\n");
        EXPECT_EQ(CheckCppSyntax(gen.At("unit.cpp"),
                      {"-std=c++20", "-trigraphs", "-Wall", "-Werror", "-I" + gen.Work(), "-I" + CppStubDir()}),
            "")
            << header;
    }
}

// ---- Tagged lists

TEST_F(CppCompileTest, TaggedListsKeepTheirCommas)
{
    options.SourceComments[CMT_LINE_COMMENTS] = options.HeaderComments[CMT_LINE_COMMENTS] = 1;
    TClassBuilder b(20, "TTagged");
    // Bases of different tags only, one tag twice.
    b.Class().iidBaseList = b.List(DAT_BASECLASS,
        {TRow("BaseA").Public().Tag("0A"), TRow("BaseB").Public().Tag("0B"), TRow("BaseA2").Public().Tag("0A")});
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("int $m_a").Public().Tag("0A").Args(b.List(DAT_PARAMETER, {TRow("1")})),
                                   TRow("int $m_b").Public().Tag("0B").Args(b.List(DAT_PARAMETER, {TRow("2")}))});
    // Tagged parameters after the last untagged one, and tagged only.
    TMemberRecord& set = b.Function("Set");
    set.Public();
    set.Define(0);
    set.iidParmList = b.List(DAT_PARAMETER,
        {TRow("int a,").LineComment("always"), TRow("int b,").Tag("0A"), TRow("int c").Tag("0B").LineComment("c")});
    TMemberRecord& only = b.Function("Only");
    only.Public();
    only.Define(0);
    only.iidParmList = b.List(DAT_PARAMETER, {TRow("int x").Tag("0A"), TRow("int y").Tag("0B")});
    // An initializer list of tagged members only.
    TMemberRecord& ctor = b.Function("*");
    ctor.Public();
    ctor.Inline(1);
    ASSERT_EQ(Generate(b), 0);
    EXPECT_LACKS(Header(b), "class TTagged:");
    const std::string prelude = "struct BaseA {};\nstruct BaseB {};\nstruct BaseA2 {};\n";
    const std::string probe = "#include <type_traits>\n"
                              "static_assert(std::is_base_of_v<BaseA, TTagged> == (A != 0));\n"
                              "static_assert(std::is_base_of_v<BaseB, TTagged> == (B != 0));\n"
                              "static_assert(std::is_base_of_v<BaseA2, TTagged> == (A != 0));\n"
                              "void Call(TTagged& t)\n{\n"
                              "#if A && B\n    t.Set(1, 2, 3);\n    t.Only(1, 2);\n"
                              "#elif A || B\n    t.Set(1, 2);\n    t.Only(1);\n"
                              "#else\n    t.Set(1);\n    t.Only();\n#endif\n"
                              "#if A\n    t.m_a = 0;\n#endif\n"
                              "#if B\n    t.m_b = 0;\n#endif\n}\n";
    EXPECT_EQ(CompileEveryCombination(b, {"A", "B"}, probe, prelude), "");
}

// ---- Declarations of real libraries

// The compiler options of wxWidgets, from its wx-config (the set-up script
// installs both).
std::vector<std::string> WxOptions()
{
    String program("wx-config");
    if (!TChildProc::ZrvnFindFile(program))
        return {};
    const TProgramResult r = RunProgram(static_cast<const char*>(program), {"--cxxflags"});
    std::vector<std::string> options;
    std::string word;
    for (char c : r.output + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty())
                options.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return options;
}

// Parameters and data members as wxWidgets 3.2 and libstdc++ write them: a
// default after template arguments holding ">=", a parameter list in
// template arguments, a function pointer with a default, a static constexpr
// member, an unmarked function-pointer member (wx/event.h's m_handler) and a
// static member whose type holds ">=".
TEST_F(CppCompileTest, DeclarationsOfRealLibraries)
{
    const std::vector<std::string> wx = WxOptions();
    ASSERT_FALSE(wx.empty()) << "wx-config gives no options";
    options.GenSource = 1;
    TClassBuilder b(30, "TReal");
    b.Class().iidHeaderIncludesList =
        b.List(DAT_INCLUDEFILE, {TRow("wx/event.h").System(), TRow("functional").System(), TRow("map").System()});
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("constexpr size_t kSize = 8").Public().Static(),
                                   TRow("void (*m_handler)(wxEvent& event)").Public().Static(),
                                   TRow("std::enable_if<(sizeof(int) >= 2), int>::type s_count = 3").Public().Static(),
                                   TRow("std::map<int, std::vector<int>> m_map").Public()});
    TMemberRecord& pick = b.Function("Pick", "int");
    pick.Public();
    pick.iidCode = b.Text("return n + static_cast<int>(text.length()) + (compare != nullptr) + f(1);\n");
    pick.iidParmList = b.List(DAT_PARAMETER,
        {TRow("typename std::enable_if<(sizeof(long) >= 4), int>::type n = 0"),
            TRow("const wxString& text = wxEmptyString"), TRow("int (*compare)(const void*, const void*) = nullptr"),
            TRow("std::function<int(int a)> f = [](int a) { return a; }")});
    ASSERT_EQ(Generate(b), 0);
    const std::string header = Header(b);
    const std::string source = Source(b);
    EXPECT_HAS(header, "static constexpr size_t kSize = 8;");
    EXPECT_LACKS(source, "kSize");
    EXPECT_HAS(source, "void (*TReal::m_handler)(wxEvent& event);");
    EXPECT_HAS(source, "TReal::s_count = 3;");

    std::vector<std::string> args = {
        "-std=c++20", "-Wall", "-Werror", "-include", "zrvn_stub.h", "-I" + gen.Work(), "-I" + CppStubDir()};
    args.insert(args.end(), wx.begin(), wx.end());
    gen.WriteFile("unit.cpp", "#include \"" + Path(b, GENFILE_HEADER) +
                                  "\"\n"
                                  "static_assert(TReal::kSize == 8);\n"
                                  "int Use(TReal& r) { return r.Pick() + r.Pick(1, \"x\"); }\n");
    EXPECT_EQ(CheckCppSyntax(gen.At("unit.cpp"), args), "") << header;
    EXPECT_EQ(CheckCppSyntax(gen.At(Path(b, GENFILE_SOURCE)), args), "") << source;
}

// An inline member of a class template, defined after the class, names its
// class in the return type with the template's arguments.
TEST_F(CppCompileTest, MembersOfAClassTemplateReturnTheirClass)
{
    TClassBuilder b(40, "TIter");
    b.Class().iidTemplateParmList = b.List(DAT_PARAMETER, {TRow("class T"), TRow("int N = 2")});
    TMemberRecord& next = b.Function("Next", "TIter&");
    next.Public();
    next.Inline(1);
    next.iidCode = b.Text("return *this;\n");
    TMemberRecord& copy = b.Function("Copy", "const TIter<T, N>");
    copy.Public();
    copy.Inline(1);
    copy.Const(1);
    copy.iidCode = b.Text("return *this;\n");
    TMemberRecord& make = b.Function("Make", "TIter");
    make.Public();
    make.Static();
    make.iidCode = b.Text("return TIter();\n");
    ASSERT_EQ(Generate(b), 0);
    const std::string header = Header(b);
    EXPECT_HAS(header, "TIter<T, N>& TIter<T, N>::Next()");
    EXPECT_HAS(header, "const TIter<T, N> TIter<T, N>::Copy() const");
    EXPECT_HAS(header, "TIter<T, N> TIter<T, N>::Make()");
    EXPECT_EQ(CompileEveryCombination(b, {}, "template class TIter<int>;\n"), "");
}

}  // namespace
