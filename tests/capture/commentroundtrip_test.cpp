// The round trip of comments: the fixture set generated with the default
// options (structuring comments on) and captured back gives every function
// and data item the id of its marker, and every description, line comment
// and history comes back to the item it was generated for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/tokens.h"
#include "codegen/cppengine.h"
#include "kernel/pathname.h"
#include "model/buildtagdb.h"
#include "support/capture/capture_harness.h"
#include "support/capture/symtable_text.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// The macro has to expand to a string literal, since it is joined to "/capture/" by literal
// concatenation.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/capture/";

// TCircle of the set with a text of every kind: class description and
// history, a data item's description and line comment, a function's
// description and its parameters' line comments.
void AddTexts(TClassBuilder& circle)
{
    // The texts end in a newline and the captured ones do not: "A circle.\n\nIts centre is its
    // origin.\n" is expected back without its last "\n", with the blank line inside kept.
    circle.Class().iidDescription = circle.Text("A circle.\n\nIts centre is its origin.\n");
    circle.Class().iidHistory = circle.Text("rev 2: radius kept\nrev 1: created\n");
    circle.Class().iidMemberDataList = circle.List(DAT_MEMBERDATA,
        {TRow("double $m_radius").Private().LineComment("in metres").Comment(circle.Text("The radius.\n")),
            TRow("int $m_rings").Private().Comment(circle.Text("How many rings\nare drawn.\n"))});
    TMemberRecord& scale = circle.Function("Scale", "void");
    scale.Access(ACCESS_PUBLIC);
    scale.iidComment = circle.Text("Scales the circle.\n");
    scale.iidParmList = circle.List(
        DAT_PARAMETER, {TRow("double factor").LineComment("above zero"), TRow("int rings").LineComment("kept")});
    scale.iidCode = circle.Text("m_radius *= factor;\nm_rings = rings;\n");
}

class CommentRoundTrip : public ::testing::Test {
protected:
    // Does the whole round trip before each test: fill and store the classes, generate, parse the
    // generated files. The tests only read h and dump.
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(h.Ready()) << h.Why();
        // Both words must be in the dictionary before the first Parse below, which reads them as
        // these tokens.
        h.Dictionary().Add("EXTERN", TK_EXTERN);
        h.Dictionary().Add("EXTERN_C", TK_EXTERN_C);
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
        options.OverwriteModified = Yes;
        // The texts have to be added before Store, and the record is copied into classes after it,
        // so the generator works from records that already hold the ids of their texts.
        for (TClassBuilder& b : set) {
            if (std::string(b.Class().ClassName()) == "TCircle")
                AddTexts(b);
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            classes.push_back(b.Class());
        }
        ASSERT_EQ(RunCppGenerator(gen, options, classes), 0);
        // All files go into the one symbol table of h, the header of a class before its source, so
        // a single dump shows every class.
        for (const TClassRecord& cls : classes) {
            for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
                TPathname file;
                ASSERT_TRUE(options.GetFileName(file, cls, kind, 0));
                // Only the file part names the parsed text. The dump thus has keys such as "header
                // TCircle.h", without the output directory, while ReadFile still gets the full
                // path.
                const std::string name = TPathname(file.Path()).File();
                ASSERT_EQ(h.Parse(name, gen.ReadFile(file.Path())), 1) << name << "\n" << h.Text();
            }
        }
        dump = h.Text();
    }

    // Members are built in this order, so the time zone is set before gen exists and is restored
    // only after gen is gone.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-commentroundtrip"};
    TCaptureHarness h;
    TCppOptions options;
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    std::vector<TClassRecord> classes;
    std::string dump;
};

TEST_F(CommentRoundTrip, EveryFunctionAndDataItemKeepsItsId)
{
    // An id of 0 means that no marker reached the item. The count keeps the test from passing on
    // an empty table, where neither loop would check anything.
    int items = 0;
    for (const CsrClass* cls : h.Table().GetClassList()) {
        for (const CsrFunction* fn : cls->functions) {
            EXPECT_NE(fn->itemId, 0u) << cls->name << "::" << fn->name;
            ++items;
        }
        for (const CsrData* item : cls->dataItems) {
            EXPECT_NE(item->itemId, 0u) << cls->name << "::" << item->declaration;
            ++items;
        }
    }
    EXPECT_GT(items, 30);
    // The ids are the repository's: the reviewed table names them.
    EXPECT_EQ(dump, GoldenText(kGoldenDir + "comment_roundtrip.txt", dump));
}

TEST_F(CommentRoundTrip, TextsComeBackToTheirItems)
{
    EXPECT_EQ(ItemText(dump, "header TCircle.h"), "A circle.\n\nIts centre is its origin.");
    EXPECT_EQ(ItemText(dump, "source TCircle.cpp", "history"), "rev 2: radius kept\nrev 1: created");
    EXPECT_EQ(ItemText(dump, "header TShapeBase.h"), "The base of every shape.");
    EXPECT_EQ(ItemText(dump, "data double m_radius //in metres"), "The radius.");
    EXPECT_EQ(ItemText(dump, "data int m_rings"), "How many rings\nare drawn.");
    EXPECT_EQ(ItemText(dump, "function void Scale("), "Scales the circle.");
    EXPECT_NE(dump.find("parameter double factor //above zero"), std::string::npos) << dump;
    EXPECT_NE(dump.find("parameter int rings //kept"), std::string::npos) << dump;
    // Two functions are dumped as Area() const, so the id has to be part of the key: 113 has a
    // text, 111 in the next test has none.
    EXPECT_EQ(ItemText(dump, "function double Area() const id=113"), "The shape's area.");
    EXPECT_NE(dump.find("data int x //across"), std::string::npos) << dump;
}

TEST_F(CommentRoundTrip, NoItemTakesItsNeighboursComment)
{
    // Only the items that have texts have them.
    for (const char* item : {"function double Area() const id=111", "function ~() id=110", "data int y",
             "function *(int id, double radius=1.0)", "function void Reset()", "data int m_id"})
        EXPECT_EQ(ItemText(dump, item), "<none>") << item << "\n" << dump;
    // TCircle's two texts part ways: the description comes back from the header and the history
    // from the source, and neither file may show the other's.
    EXPECT_EQ(ItemText(dump, "source TCircle.cpp"), "<none>");
    EXPECT_EQ(ItemText(dump, "header TCircle.h", "history"), "<none>");
    EXPECT_TRUE(h.Entries().empty()) << h.Text();
}

}  // namespace
