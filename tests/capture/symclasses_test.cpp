// The capture symbol table's files and classes: finding a class by class id
// or by name, namespace, template parameters and build tag; declarations,
// includes and the texts that become custom code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture/capture_harness.h"

namespace {

// A class made before the look-up: its name, namespace, tag and template
// parameter (each may be null).
struct Existing {
    const char* name;
    const char* ns;
    // Null opens a context with empty text, and the class made under it counts as untagged in the
    // cases below.
    const char* tag;
    // Becomes the parser's template parameter list while the class is made; null means the class
    // is no template.
    const char* templ;
};

struct FindCase {
    // Shown with each failure of the case.
    const char* what;
    // The order matters twice: `expected` is an index into this list, and some fallbacks depend on
    // which class was made first.
    std::vector<Existing> existing;
    // The look-up: name, namespace, template parameter, the current
    // context's tag, whether that context is given, the class type.
    const char* name;
    // Doubles as the namespace a new class must report, where null means the class has none.
    const char* ns;
    const char* templ;
    // Opened as the parser's current context even if `giveContext` is false, so a row can test a
    // tag that FindClass is not handed directly.
    const char* contextTag;
    bool giveContext;
    // CLASSTYPE_ANY asks for an existing class of whatever kind and never makes one, so such a row
    // expects an index or -2.
    CLASSTYPE type;
    // The index of the existing class found, -1 for a new class (tagged
    // `newTag`), -2 for none.
    int expected;
    // Looked at for new classes only. A row that sets it must also set `contextTag`, because the
    // checks then use the context opened from it.
    const char* newTag;
};

// Runs one look-up in a fresh table.
void RunFindCase(const FindCase& c)
{
    // All cases fail on the same lines below, so the trace is what names the case.
    SCOPED_TRACE(c.what);
    // A harness of its own per case: classes left by an earlier case would be found by the look-up
    // and would upset the class counts.
    TCaptureHarness h;
    // ASSERT_ leaves just this function, so after a broken case the loop in EdgeCases still runs
    // the following ones.
    ASSERT_TRUE(h.Ready()) << h.Why();
    TCaptureSymbolTable& table = h.Table();
    TCaptureParser& parser = h.Parser();
    // The classes in the order of `c.existing`, so that `expected` can be used as an index here.
    std::vector<CsrClass*> made;
    for (const Existing& e : c.existing) {
        if (e.ns != nullptr)
            parser.BeginNamespaceScope(e.ns, 0);
        // Set for each class, with null too, so that the parameters of the class before do not
        // stay in force.
        parser.SetTemplateParmList(e.templ != nullptr ? h.List({e.templ}) : nullptr);
        // A given context (empty for none) makes the look-up exact, so a
        // new class is made.
        TBuildTagContext* context = parser.Contexts().Open(e.tag != nullptr ? e.tag : "");
        // CLASSTYPE_CLASS allows the look-up to make the class, which CLASSTYPE_ANY would not.
        made.push_back(table.FindClass(e.name, CLASSTYPE_CLASS, context, 0));
        ASSERT_NE(made.back(), nullptr);
        // Context and namespace are undone in the reverse order of opening, so the next class
        // starts without this one's tag and namespace.
        parser.Contexts().Close();
        if (e.ns != nullptr)
            parser.EndScope();
    }
    // Proves that each entry made a class of its own. If two entries had shared one, `made` would
    // hold the same pointer twice and an index check could pass for the wrong class.
    ASSERT_EQ(table.GetClassList().Count(), static_cast<int>(c.existing.size())) << h.Text();

    // This scope and the context below stay open, since the harness ends with the case.
    if (c.ns != nullptr)
        parser.BeginNamespaceScope(c.ns, 0);
    parser.SetTemplateParmList(c.templ != nullptr ? h.List({c.templ}) : nullptr);
    TBuildTagContext* context = c.contextTag != nullptr ? parser.Contexts().Open(c.contextTag) : nullptr;
    // With null in place of the context the look-up is loose: it prefers the current tag but may
    // settle for a class tagged otherwise. With the context it accepts the exact tag or makes a
    // new class.
    CsrClass* found = table.FindClass(c.name, c.type, c.giveContext ? context : nullptr, 0);
    // Has to come before the null check below, as null is the right result here.
    if (c.expected == -2) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    // An index means an existing class; -1 falls through to the checks of a new one.
    if (c.expected >= 0) {
        EXPECT_EQ(found, made[static_cast<size_t>(c.expected)]) << h.Text();
        return;
    }
    // One more class than before shows that the result was really made and is not one of the
    // existing ones.
    EXPECT_EQ(table.GetClassList().Count(), static_cast<int>(c.existing.size()) + 1);
    // EXPECT_STREQ takes two null pointers as equal but null and "" as different, so a null in the
    // row demands a null field, not an empty text.
    EXPECT_STREQ(found->buildTag, c.newTag);
    EXPECT_STREQ(found->nameSpace, c.ns);
    // A class that takes its tag from a context uses that context up and keeps its id.
    if (c.newTag != nullptr) {
        EXPECT_TRUE(context->IsConsumed());
        EXPECT_EQ(found->tagContextId, context->GetId());
    }
}

TEST(CaptureFindClass, EdgeCases)
{
    // Mind the column order: an Existing has the tag before the template parameter, the look-up
    // has the template parameter before the tag. Example, "the last untagged one is the fallback":
    // class 0 is X untagged, 1 is X tagged B, 2 is X in namespace N. Looking for a global X under
    // tag A with no context given, 2 drops out by its namespace and no class is tagged A, so the
    // untagged one is taken and 0 is expected.
    const FindCase cases[] = {
        {"same name in another namespace is another class", {{"X", "A", nullptr, nullptr}}, "X", "B", nullptr, nullptr,
            false, CLASSTYPE_CLASS, -1, nullptr},
        {"same name in the same namespace", {{"X", "A", nullptr, nullptr}, {"X", "B", nullptr, nullptr}}, "X", "B",
            nullptr, nullptr, false, CLASSTYPE_CLASS, 1, nullptr},
        {"a global class is not one in a namespace", {{"X", "A", nullptr, nullptr}}, "X", nullptr, nullptr, nullptr,
            false, CLASSTYPE_CLASS, -1, nullptr},
        {"with template parameters it is another class", {{"X", nullptr, nullptr, nullptr}}, "X", nullptr, "class T",
            nullptr, false, CLASSTYPE_CLASS, -1, nullptr},
        {"and without them too", {{"X", nullptr, nullptr, "class T"}}, "X", nullptr, nullptr, nullptr, false,
            CLASSTYPE_CLASS, -1, nullptr},
        {"equal template parameters match", {{"X", nullptr, nullptr, "class U"}, {"X", nullptr, nullptr, "class T"}},
            "X", nullptr, "class T", nullptr, false, CLASSTYPE_CLASS, 1, nullptr},
        {"tag without context falls back to the untagged class", {{"X", nullptr, nullptr, nullptr}}, "X", nullptr,
            nullptr, "A", false, CLASSTYPE_CLASS, 0, nullptr},
        {"tag with context: only an exact match", {{"X", nullptr, nullptr, nullptr}}, "X", nullptr, nullptr, "A", true,
            CLASSTYPE_CLASS, -1, "A"},
        {"tag with context finds the class so tagged", {{"X", nullptr, nullptr, nullptr}, {"X", nullptr, "A", nullptr}},
            "X", nullptr, nullptr, "A", true, CLASSTYPE_CLASS, 1, nullptr},
        {"exact tag before the untagged one", {{"X", nullptr, nullptr, nullptr}, {"X", nullptr, "A", nullptr}}, "X",
            nullptr, nullptr, "A", false, CLASSTYPE_CLASS, 1, nullptr},
        {"the last untagged one is the fallback",
            {{"X", nullptr, nullptr, nullptr}, {"X", nullptr, "B", nullptr}, {"X", "N", nullptr, nullptr}}, "X",
            nullptr, nullptr, "A", false, CLASSTYPE_CLASS, 0, nullptr},
        {"else the first with another tag", {{"X", nullptr, "B", nullptr}, {"X", nullptr, "C", nullptr}}, "X", nullptr,
            nullptr, "A", false, CLASSTYPE_CLASS, 0, nullptr},
        {"no tag finds the untagged class, not a tagged one",
            {{"X", nullptr, "B", nullptr}, {"X", nullptr, nullptr, nullptr}}, "X", nullptr, nullptr, nullptr, false,
            CLASSTYPE_CLASS, 1, nullptr},
        {"no tag falls back to a tagged class", {{"X", nullptr, "B", nullptr}}, "X", nullptr, nullptr, nullptr, false,
            CLASSTYPE_CLASS, 0, nullptr},
        {"any kind never creates", {{"Y", nullptr, nullptr, nullptr}}, "X", nullptr, nullptr, nullptr, false,
            CLASSTYPE_ANY, -2, nullptr},
        {"any kind finds", {{"X", nullptr, nullptr, nullptr}}, "X", nullptr, nullptr, nullptr, false, CLASSTYPE_ANY, 0,
            nullptr},
    };
    for (const FindCase& c : cases)
        RunFindCase(c);
}

TEST(CaptureFindClass, AConsumedContextGivesNoTag)
{
    TCaptureHarness h;
    ASSERT_TRUE(h.Ready()) << h.Why();
    TBuildTagContext* context = h.Parser().Contexts().Open("A");
    // Must be set before the look-up. With an open context that is not used up, the new class
    // would get tag A and the context's id, as the "only an exact match" case shows.
    context->SetConsumed(1);
    CsrClass* cls = h.Table().FindClass("X", CLASSTYPE_CLASS, context, 0);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->buildTag, nullptr);
    // An untagged class has 0 here instead of a context's id.
    EXPECT_EQ(cls->tagContextId, 0);
}

// Gives each test a harness, and with it an empty symbol table. The tests open a file, make the
// calls a parser would make in source order, call Finish, and then compare the table's text and
// the logged messages. A test that looks at states or at the recent class has to do so before the
// next call changes them.
class CaptureClasses : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a ready
    // harness.
    void SetUp() override { ASSERT_TRUE(h.Ready()) << h.Why(); }
    TCaptureHarness h;
};

TEST_F(CaptureClasses, AGeneratedHeadersPlaceholderBecomesItsClass)
{
    // The first line of the text carries the id 42 and the name TGen, and opening the file is
    // enough to enter a function group for them in the class list.
    ASSERT_TRUE(h.Open("gen.h", "//:Header:42, \"TGen\", 1a2b3c4d\nclass TGen : public TBase { };\n"));
    ASSERT_EQ(h.Table().GetClassList().Count(), 1);
    const CsrClass* placeholder = h.Table().GetClassList().first;
    EXPECT_EQ(placeholder->classType, CLASSTYPE_FNGROUP);
    EXPECT_EQ(placeholder->classId, 42u);

    // The class is opened by hand here, not with ClassBody, so that the table's state can be
    // checked between the steps.
    TGA_ClassSpecifier* spec = h.Spec(CLASSTYPE_CLASS, "TGen");
    spec->SetBaseList(h.Base("TBase", ACCESS_PUBLIC));
    h.Parser().SetClassSpecifier(spec);
    // The body then fills the entry made on opening: the final text has one class, still with id
    // 42, and no group beside it.
    h.Table().BeginClassDecl(spec);
    h.Table().SetAccess(ACCESS_PUBLIC);
    EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_CLASS_PUBLIC);
    h.Table().EndClassDecl();
    EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_HEADER_AFTER_CLASS);
    h.Finish();

    EXPECT_EQ(h.Text(), "header gen.h id=42\n"
                        "class TGen class id=42 header=gen.h source=- declared\n"
                        "  base public TBase\n");
    EXPECT_TRUE(h.Log().empty());
}

TEST_F(CaptureClasses, ASecondDeclarationIsRefused)
{
    ASSERT_TRUE(h.Open("a.h", "class X { };\nclass X { };\n"));
    h.ClassBody(CLASSTYPE_CLASS, "X", [] {});
    // The kind differs from the first declaration, yet the name is already declared, so this one
    // is refused and the count stays at 1.
    h.ClassBody(CLASSTYPE_STRUCT, "X", [] {});
    h.Finish();
    // A fatal check, because indexing an empty vector on the next line would be undefined.
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0], "Error 3005: a.h: X");
    EXPECT_EQ(h.Table().GetClassList().Count(), 1);
}

TEST_F(CaptureClasses, AStructOpensPublicAndAClassPrivate)
{
    // No text is needed, as this test takes no ranges from the file.
    ASSERT_TRUE(h.Open("a.h", ""));
    h.ClassBody(CLASSTYPE_STRUCT, "S", [&] {
        EXPECT_EQ(h.Parser().GetAccess(), ACCESS_PUBLIC);
        EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_CLASS_PUBLIC);
    });
    h.ClassBody(CLASSTYPE_CLASS, "C", [&] {
        EXPECT_EQ(h.Parser().GetAccess(), ACCESS_PRIVATE);
        EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_CLASS_PRIVATE);
        // Access set on the parser reaches the table too, so the table's state changes with it.
        h.Parser().SetAccess(ACCESS_PROTECTED);
        EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_CLASS_PROTECTED);
    });
}

TEST_F(CaptureClasses, ClassBodyCustomCodeGoesToItsAccess)
{
    ASSERT_TRUE(h.Open("a.h", "class X {\n    int a;\n    void b();\n};\n"));
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] {
        // Find gives a range of the open file, so the wanted text has to be in what was passed to
        // Open. No access was set yet, so this line falls under the private access that a class
        // starts with.
        h.Table().AppendCustomCode(h.Find("    int a;"));
        h.Parser().SetAccess(ACCESS_PUBLIC);
        h.Table().AppendCustomCode(h.Find("    void b();"));
    });
    h.Finish();
    // The text lists public before private although the private line was captured first, and the
    // lines lose their indentation.
    EXPECT_EQ(h.Text(), "header a.h id=0\n"
                        "class X class id=0 header=a.h source=- declared\n"
                        "  public custom\n"
                        "    | void b();\n"
                        "  private custom\n"
                        "    | int a;\n");
}

TEST_F(CaptureClasses, ItemNamesSplitIntoClassAndItem)
{
    struct Case {
        const char* item;
        bool inTemplate;
        const char* cls;
        const char* rest;
    };
    // The split is at the first "::", so "Outer::Inner::f" gives "Outer" and "Inner::f". A leading
    // "::" gives no class, and a class name repeated in front of the item is taken once: "X::X::g"
    // gives "X" and "g". "X<T>::f" loses its arguments only under a template parameter list;
    // without one "X<T>" is itself the class name.
    const Case cases[] = {
        {"Outer::Inner::f", false, "Outer", "Inner::f"},
        {"enum E", false, "", "enum E"},
        {"f", false, "", "f"},
        {"::f", false, "", "f"},
        {"X<T>::f", true, "X", "f"},
        {"X<T>::f", false, "X<T>", "f"},
        {"X::X::g", false, "X", "g"},
    };
    for (const Case& c : cases) {
        h.Parser().SetTemplateParmList(c.inTemplate ? h.List({"class T"}) : nullptr);
        // A copy for each case, because the call returns the class name and cuts it off the string
        // it is given.
        String item(c.item);
        EXPECT_EQ(std::string(h.Table().DetermineClassNameForItem(item)), c.cls) << c.item;
        EXPECT_EQ(std::string(item), c.rest) << c.item;
    }
    TGA_ClassSpecifier* spec = h.Spec(CLASSTYPE_CLASS, "Y");
    // With no template parameter list, the arguments belong to the class's own name, so the result
    // is "Y<int>" and not "Y".
    spec->SetTemplateArgs("<int>");
    h.Parser().SetTemplateParmList(nullptr);
    h.Parser().SetClassSpecifier(spec);
    String item("Y<int>::h");
    EXPECT_EQ(std::string(h.Table().DetermineClassNameForItem(item)), "Y<int>");
    EXPECT_EQ(std::string(item), "h");
}

TEST_F(CaptureClasses, DeclarationsThatBecomeCustomCode)
{
    ASSERT_TRUE(h.Open("a.h", ""));
    TCaptureSymbolTable& table = h.Table();
    TGA_ClassSpecifier* empty = h.Spec(CLASSTYPE_STRUCT, "E");
    empty->SetModifiers("AFX_EXT_CLASS");
    table.AddEmptyClassDecl(empty);
    // The parameters are written in front of the next declaration, joined by commas.
    h.Parser().SetTemplateParmList(h.List({"class T", "int N"}));
    table.AddEmptyClassDecl(h.Spec(CLASSTYPE_CLASS, "Arr"));
    // Cleared so that the union below comes out without a template prefix.
    h.Parser().SetTemplateParmList(nullptr);
    table.AddForwardRef(h.Spec(CLASSTYPE_UNION, "U"));
    table.AddClassDefMacro(CLASSTYPE_CLASS, "TFoo");
    // The macro for a function group leaves no line; just the one for TFoo appears in the text.
    table.AddClassDefMacro(CLASSTYPE_FNGROUP, "TBar");
    table.AddNamespaceAlias("fs", "std::filesystem");
    h.Finish();
    EXPECT_EQ(h.Text(), "header a.h id=0\n"
                        "  custom 0\n"
                        "    | struct AFX_EXT_CLASS E { /* empty */ };\n"
                        "    | template< class T, int N > class Arr { /* empty */ };\n"
                        "    | union U;\n"
                        "    | _CLASSDEF(TFoo)\n"
                        "    | namespace fs = std::filesystem;\n");
    // The two empty classes are reported with the line they became, while the forward reference,
    // the macros and the alias go in without a message.
    const std::vector<std::string> expected = {
        "Info 3008: a.h: struct AFX_EXT_CLASS E { /* empty */ };",
        "Info 3008: a.h: template< class T, int N > class Arr { /* empty */ };",
    };
    EXPECT_EQ(h.Log(), expected);
}

TEST_F(CaptureClasses, InAGeneratedFileAnEmptyClassIsAClassAndItsOwnMacroIsIgnored)
{
    // The first line ties the file to TGen with id 7. That is why the empty declaration below
    // becomes a real class with this id, where the test above gets custom code from one.
    ASSERT_TRUE(h.Open("gen.h", "//:Header:7, \"TGen\", 1a2b3c4d\n"));
    h.Table().AddEmptyClassDecl(h.Spec(CLASSTYPE_CLASS, "TGen"));
    // Names the class this file belongs to, so no _CLASSDEF line is captured for it.
    h.Table().AddClassDefMacro(CLASSTYPE_CLASS, "TGen");
    h.Finish();
    EXPECT_EQ(h.Text(), "header gen.h id=7\n"
                        "class TGen class id=7 header=gen.h source=- declared\n");
}

TEST_F(CaptureClasses, IncludesAreCapturedExceptTheSkippedOnes)
{
    ASSERT_TRUE(h.Open("a.cpp", "int x;\n"));
    TCaptureSymbolTable& table = h.Table();
    // In the head of a source file this include is not listed but marks the file as using a
    // precompiled header. Letter case does not matter, and the file stays in its head state.
    table.AddIncludeFile(h.Record("StdAfx.h"));
    EXPECT_EQ(table.GetState(), TCaptureSymbolTable::STATE_SOURCE_HEAD);
    // Skipped as well, in spite of the folder and the letter case; it is missing from the expected
    // text.
    table.AddIncludeFile(h.Record("sub/MemCheck.H"));
    TGA_DataRecord* system = h.Record("vector", "the standard one");
    system->MarkIncludeFile(1, 0);
    // The first include that is kept ends the head of the file.
    table.AddIncludeFile(system);
    EXPECT_EQ(table.GetState(), TCaptureSymbolTable::STATE_SOURCE_BODY);
    // Past the head the same name is an ordinary include and is listed.
    table.AddIncludeFile(h.Record("stdafx.h"));
    h.Finish();

    ASSERT_TRUE(h.Open("b.cpp", "int x;\n"));
    // Custom code ends the head too, so b.cpp gets no precompiled-header mark and its stdafx.h is
    // kept as an include.
    table.AppendCustomCode(h.Find("int x;"));
    table.AddIncludeFile(h.Record("stdafx.h"));
    h.Finish();

    EXPECT_EQ(h.Text(), "source a.cpp id=0 precompiled-header\n"
                        "  include \"vector\" style=0 //the standard one system\n"
                        "  include \"stdafx.h\" style=0\n"
                        "source b.cpp id=0\n"
                        "  include \"stdafx.h\" style=0\n"
                        "  custom 0\n"
                        "    | int x;\n");
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0], "Info 3051: a.cpp: ");
}

TEST_F(CaptureClasses, AnIncludeInAClassBodyIsMovedOutAndTakesTheContextsTag)
{
    // The class takes the conditional it is declared in; the include moved
    // out of its body keeps that tag.
    ASSERT_TRUE(h.Open("a.h", ""));
    h.Parser().Contexts().Open("defined(WIN32)");
    // An include cannot stay among the members, so it is listed under the header in front of the
    // class, and a warning names it.
    h.ClassBody(CLASSTYPE_CLASS, "X", [&] { h.Table().AddIncludeFile(h.Record("inner.h")); });
    h.Finish();
    EXPECT_EQ(h.Text(), "header a.h id=0\n"
                        "  include \"inner.h\" style=0 tag=defined(WIN32)\n"
                        "class X class id=0 tag=defined(WIN32) header=a.h source=- declared\n");
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0], "Warning 3031: a.h: inner.h");
}

TEST_F(CaptureClasses, AGuardSymbolOfAStyleIsUsedUpByTheInclude)
{
    // style 2 of "foo.h" is FOO_INCLUDED; the guard's parent gives the tag.
    ASSERT_TRUE(h.Open("a.h", ""));
    h.Parser().Contexts().Open("DEBUG");
    TBuildTagContext* guard = h.Parser().Contexts().Open("!defined(FOO_INCLUDED)");
    // The symbol of the innermost condition fits foo.h, so the condition counts as an include
    // guard: it turns into style 2 and is used up, and the tag comes from DEBUG around it.
    h.Table().AddIncludeFile(h.Record("foo.h"));
    EXPECT_TRUE(guard->IsConsumed());
    // OTHER_SYMBOL is no guard of bar.h, so the condition stays a real one and becomes the tag,
    // with style 0.
    h.Parser().Contexts().Open("!defined(OTHER_SYMBOL)");
    h.Table().AddIncludeFile(h.Record("bar.h"));
    h.Finish();
    EXPECT_EQ(h.Text(), "header a.h id=0\n"
                        "  include \"foo.h\" style=2 tag=DEBUG\n"
                        "  include \"bar.h\" style=0 tag=!defined(OTHER_SYMBOL)\n");
}

TEST_F(CaptureClasses, ABuildTagContextEndingInsideTheClassIsReported)
{
    ASSERT_TRUE(h.Open("a.h", ""));
    TBuildTagContext* context = h.Parser().Contexts().Open("A");
    // Makes X ahead of its declaration, so that it takes tag A and uses up the context.
    CsrClass* tagged = h.Table().FindClass("X", CLASSTYPE_CLASS, context, 0);
    EXPECT_TRUE(context->IsConsumed());
    // The declaration finds the class made above and adds no second X.
    h.Table().BeginClassDecl(h.Spec(CLASSTYPE_CLASS, "X"));
    ASSERT_EQ(h.Table().GetCurrentClass(), tagged);
    EXPECT_STREQ(tagged->buildTag, "A");
    // The context in force at the end of the class is now B, not the A that tagged it.
    // EndClassDecl warns about this and releases A, which the last check shows.
    h.Parser().Contexts().Open("B");
    h.Table().EndClassDecl();
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0], "Warning 3048: a.h: X");
    EXPECT_FALSE(context->IsConsumed());
}

TEST_F(CaptureClasses, AnAssociationWithAnUnknownClassIsReported)
{
    ASSERT_TRUE(h.Open("a.h", ""));
    // CLASSTYPE_ANY cannot make a class, so an unknown name returns 0, leaves no recent class and
    // is reported.
    EXPECT_EQ(h.Table().SetAssociatedClass("Nowhere", CLASSTYPE_ANY, nullptr, 0), 0);
    EXPECT_EQ(h.Table().GetRecentClass(), nullptr);
    // A function group is made on demand and is tied to the header that is open.
    EXPECT_EQ(h.Table().SetAssociatedClass("Group", CLASSTYPE_FNGROUP, nullptr, 0), 1);
    EXPECT_EQ(h.Table().GetRecentClass()->headerFile, h.Table().GetCurrentHeaderFile());
    // An empty name just clears the recent class. It adds no message, as the single entry below
    // shows.
    EXPECT_EQ(h.Table().SetAssociatedClass("", CLASSTYPE_FNGROUP, nullptr, 0), 0);
    EXPECT_EQ(h.Table().GetRecentClass(), nullptr);
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0], "Info 3054: a.h: Nowhere");
}

TEST_F(CaptureClasses, AFileThatCannotBeLoadedIsNotOpened)
{
    // No file was written under this name. The failed call must leave no half-opened header
    // behind, neither as the current one nor in the list.
    EXPECT_EQ(h.Table().OpenFile(h.Sys().At("missing.h").c_str(), 1, 0), 0);
    EXPECT_EQ(h.Table().GetCurrentHeaderFile(), nullptr);
    EXPECT_EQ(h.Table().GetState(), TCaptureSymbolTable::STATE_NONE);
    EXPECT_EQ(h.Table().GetHeaderFileList().Count(), 0);
}

TEST_F(CaptureClasses, ResetEmptiesTheTableForANewRun)
{
    ASSERT_TRUE(h.Open("a.h", ""));
    h.ClassBody(CLASSTYPE_CLASS, "X", [] {});
    h.Finish();
    // Without this the second X below would be a repeated declaration and be refused with error
    // 3005.
    h.Table().Reset();
    EXPECT_EQ(h.Table().GetClassList().Count(), 0);
    EXPECT_EQ(h.Table().GetHeaderFileList().Count(), 0);
    ASSERT_TRUE(h.Open("a.h", ""));
    h.ClassBody(CLASSTYPE_CLASS, "X", [] {});
    // The empty log shows that nothing remembered the first X.
    EXPECT_TRUE(h.Log().empty());
    EXPECT_EQ(h.Table().GetClassList().Count(), 1);
}

TEST(CaptureSymbolTables, TwoTablesRunSideBySide)
{
    // Both harnesses are open at once and their calls alternate, so any state shared between the
    // tables would put A or B into the wrong text.
    TCaptureHarness one;
    TCaptureHarness two;
    ASSERT_TRUE(one.Ready() && two.Ready());
    ASSERT_TRUE(one.Open("a.h", ""));
    ASSERT_TRUE(two.Open("b.h", ""));
    one.ClassBody(CLASSTYPE_CLASS, "A", [] {});
    two.ClassBody(CLASSTYPE_CLASS, "B", [] {});
    one.Finish();
    two.Finish();
    EXPECT_EQ(one.Text(), "header a.h id=0\nclass A class id=0 header=a.h source=- declared\n");
    EXPECT_EQ(two.Text(), "header b.h id=0\nclass B class id=0 header=b.h source=- declared\n");
}

}  // namespace
