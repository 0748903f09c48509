// Hand-written files of our own taken round the whole trip: captured into a
// repository, generated again, checked by g++ and captured back from the
// generated files. What the user wrote must come back: the rows of the
// second capture are those of the first, but for the fresh ids of the lists
// an import rebuilds, and the generated files compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/status.h"
#include "support/capture/roundtrip_rows.h"
#include "support/capture/source_roundtrip.h"
#include "support/codegen/cpp_generator_test.h"
#include "support/codegen/generator_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

class SourceRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(trip.Prepare()) << trip.Failure();
    }

    // Captures the files, generates their classes, checks the generated
    // files with g++, captures them back and expects the rows of the first
    // capture.
    void ExpectRoundTrip(const std::vector<TSourceFile>& files)
    {
        ASSERT_TRUE(trip.CaptureSources(files)) << trip.Failure() << trip.CaptureLog();
        const std::string first = trip.Rows();
        ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
        EXPECT_EQ(trip.SyntaxErrors(), "");
        ASSERT_EQ(trip.Recapture(), 0) << trip.Failure() << ReadText(gen.At("_capture.log"));
        const std::string second = trip.Rows();
        roundtrip::TDumpRows expected(first);
        roundtrip::AdoptFreshIds(expected, roundtrip::TDumpRows(second), roundtrip::TDumpRows(first));
        EXPECT_EQ(expected.Print(), second);
    }

    // Replaces the first `from` of the file by `to`.
    void Edit(const std::string& path, const std::string& from, const std::string& to)
    {
        std::string text = ReadText(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in\n" << text;
        WriteText(path, text.replace(at, from.size(), to));
    }

    std::string Header(const char* className)
    {
        for (const TClassRecord& cls : trip.Classes())
            if (std::string(cls.ClassName()) == className)
                return ReadText(trip.FileOf(cls, GENFILE_HEADER));
        ADD_FAILURE() << "no class " << className;
        return "";
    }

    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-sourcetrip"};
    TSourceRoundTrip trip{gen.System(), gen.Db(), gen.Work()};
};

// An enumeration kept as custom code keeps its lines: joined, its first
// line comment would swallow the rest and the "};".
TEST_F(SourceRoundTrip, AnEnumerationWithLineCommentsKeepsItsLines)
{
    ExpectRoundTrip(
        {{"colour.h", "#ifndef COLOUR_H\n#define COLOUR_H\n\n"
                      "enum Colour { Red = 1, // one\n    Green = 2, // two\n    Blue = 4 };\n\n"
                      "class Palette {\npublic:\n    enum { Size = 3 // entries\n    };\n    int entries[Size];\n};\n\n"
                      "#endif\n"}});
    EXPECT_HAS(Header("Palette"), "enum Colour { Red = 1, // one\nGreen = 2, // two\nBlue = 4 };\n");
    EXPECT_HAS(trip.Rows(), "Green = 2, // two\n");
}

// Literals keep their blanks wherever white space is compressed.
TEST_F(SourceRoundTrip, LiteralsKeepTheirBlanks)
{
    ExpectRoundTrip(
        {{"label.h", "class Label {\npublic:\n    void Show(const char* text = \"two  blanks\", char fill = ' ');\n"
                     "    void Pad(char c = '\\'', const char* quote = \"a \\\"  b\");\n};\n"},
            {"label.cpp", "#include \"label.h\"\n\nvoid Label::Show(const char* text, char fill)\n{\n}\n\n"
                          "void Label::Pad(char c, const char* quote)\n{\n}\n"}});
    const std::string rows = trip.Rows();
    EXPECT_HAS(rows, "\"two  blanks\"");
    EXPECT_HAS(rows, "\"a \\\"  b\"");
}

// "{}" is a body: a constructor and a destructor defined empty in the class
// are defined, so the generator defines them and the constructor keeps its
// initializers.
TEST_F(SourceRoundTrip, EmptyBodiesAreBodies)
{
    ExpectRoundTrip(
        {{"range.h", "class Range {\npublic:\n    Range(int a, int b) : lo(a), hi(b) {}\n    virtual ~Range() {}\n"
                     "    int Low() const { return lo; }\nprivate:\n    int lo;\n    int hi;\n};\n"},
            {"empty.h", "struct Empty {\n    Empty() {}\n    ~Empty() {\n    }\n    void Touch();\n};\n"},
            {"empty.cpp", "#include \"empty.h\"\n\nvoid Empty::Touch() {}\n"}});
    const std::string rows = trip.Rows();
    EXPECT_HAS(rows, "'lo' tag ''");
    EXPECT_HAS(rows, "'hi' tag ''");
    EXPECT_HAS(Header("Range"), "inline Range::Range(");
    EXPECT_HAS(Header("Range"), "inline Range::~Range()");
    const std::string empty = ReadText(gen.At("empty.cpp"));
    EXPECT_HAS(empty, "void Empty::Touch()");
}

// A conditional of the user's at the head of a generated file (right after
// the guard of a class without build tag, or at the head of its source) is
// no class conditional: it keeps its lines.
TEST_F(SourceRoundTrip, AUsersConditionalAtTheHeadOfAGeneratedFileKeepsItsLines)
{
    ASSERT_TRUE(trip.CaptureSources({{"tracer.h", "class Tracer {\npublic:\n    void Trace();\n};\n"},
        {"tracer.cpp", "#include \"tracer.h\"\n\nvoid Tracer::Trace()\n{\n}\n"}}))
        << trip.Failure();
    ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
    const TClassRecord tracer = trip.Classes().at(0);
    Edit(trip.FileOf(tracer, GENFILE_HEADER), "#define TRACER_INCLUDED\n",
        "#define TRACER_INCLUDED\n\n#ifdef _DEBUG\n#define TRACE_ON 1\n#endif\n");
    Edit(trip.FileOf(tracer, GENFILE_SOURCE), "\n//:ClassInc",
        "\n#ifdef _DEBUG\n#define TRACE_NEW 1\n#endif\n\n//:ClassInc");
    ASSERT_EQ(trip.Recapture(), 0) << trip.Failure() << ReadText(gen.At("_capture.log"));
    EXPECT_HAS(trip.Rows(), "tag '' mod");
    ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
    EXPECT_HAS(ReadText(trip.FileOf(tracer, GENFILE_HEADER)), "#if defined(_DEBUG)\n#define TRACE_ON 1\n#endif");
    EXPECT_HAS(ReadText(trip.FileOf(tracer, GENFILE_SOURCE)), "#if defined(_DEBUG)\n#define TRACE_NEW 1\n#endif");
    EXPECT_EQ(trip.SyntaxErrors(), "");
}

// The conditional the generator writes around a tagged class is still the
// class's: the class keeps its tag, and no custom code takes its lines.
TEST_F(SourceRoundTrip, AClassUnderABuildTagKeepsItsConditional)
{
    ExpectRoundTrip({{"shape.h", "#ifndef SHAPE_H\n#define SHAPE_H\n\n#if defined(USE_SHAPES)\nclass Shape {\npublic:\n"
                                 "    int Area() const;\n};\n#endif\n\n#endif\n"},
        {"shape.cpp", "#include \"shape.h\"\n\n#if defined(USE_SHAPES)\nint Shape::Area() const\n{\n"
                      "    return 0;\n}\n#endif\n"}});
    const std::string rows = trip.Rows();
    EXPECT_HAS(rows, "'Shape' tag '2USE_SHAPES'");
    EXPECT_LACKS(rows, "#if");
}

}  // namespace

// Classes captured from one header all name that header: generating them
// together asks before the second class writes it over the first one's.
// With nobody to agree, the second class fails, naming the file and the
// class that has it, and the file keeps the first class's bytes.
TEST_F(SourceRoundTrip, TheSecondClassOfOneHeaderDoesNotOverwriteTheFirstsFile)
{
    ASSERT_TRUE(trip.CaptureSources({{"pair.h", "class Left {\npublic:\n    int l;\n};\n\nclass Right {\npublic:\n"
                                                "    int r;\n};\n"}}))
        << trip.Failure();
    const std::vector<TClassRecord> classes = trip.Classes();
    ASSERT_EQ(classes.size(), 2u);
    const std::string header = trip.FileOf(classes[0], GENFILE_HEADER);
    ASSERT_EQ(header, trip.FileOf(classes[1], GENFILE_HEADER));
    ASSERT_EQ(trip.Generate({classes[0]}), 0) << trip.Failure();
    const std::string firsts = ReadText(header);
    ASSERT_FALSE(firsts.empty());

    EXPECT_EQ(trip.Generate({classes[0], classes[1]}), ESP_WILL_OVERWRITE_OTHER_CLASS) << trip.Failure();
    EXPECT_HAS(trip.Failure(), "status " + std::to_string(ESP_WILL_OVERWRITE_OTHER_CLASS) + " at " +
                                   std::string(classes[1].ClassName()) + ": pair.h (" +
                                   std::string(classes[0].ClassName()) + ")");
    EXPECT_EQ(ReadText(header), firsts);
}

// A function defined in its class keeps the blanks of its defaults. The
// generator writes it as a declaration and an inline definition, and the
// capture back joins the declaration's default to the definition's
// parameter as "=" and the value; from then on the rows stay.
TEST_F(SourceRoundTrip, ADefaultIsJoinedOnceThenStays)
{
    ASSERT_TRUE(
        trip.CaptureSources({{"cursor.h", "class Cursor {\npublic:\n    void Show(int b = 1);\n"
                                          "    int Add(void* d = 0, int e=0) {\n        return e;\n    }\n};\n"}}))
        << trip.Failure();
    const std::string first = trip.Rows();
    EXPECT_HAS(first, "'void* d = 0'");
    ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
    ASSERT_EQ(trip.Recapture(), 0) << trip.Failure();
    const std::string second = trip.Rows();
    roundtrip::TDumpRows expected(first);
    roundtrip::AdoptFreshIds(expected, roundtrip::TDumpRows(second), roundtrip::TDumpRows(first));
    roundtrip::AdoptJoinedDefaults(expected, roundtrip::TDumpRows(second));
    EXPECT_EQ(expected.Print(), second);
    EXPECT_HAS(second, "'void* d=0'");
    EXPECT_HAS(second, "'int b = 1'");  // declared only: nothing to join

    ASSERT_EQ(trip.Generate(), 0) << trip.Failure();
    ASSERT_EQ(trip.Recapture(), 0) << trip.Failure();
    roundtrip::TDumpRows again(second);
    roundtrip::AdoptFreshIds(again, roundtrip::TDumpRows(trip.Rows()), roundtrip::TDumpRows(second));
    EXPECT_EQ(again.Print(), trip.Rows());
}

// A member declared once in each branch of a conditional, with one type
// under WIN32 and another else, is initialized in both branches: the
// constructor's initializer stands outside the conditional.
TEST_F(SourceRoundTrip, AMemberDeclaredInEachBranchIsInitializedInBoth)
{
    ExpectRoundTrip(
        {{"pix.h", "class Pix {\n#if defined(WIN32)\n  void *id_;\n#else\n  unsigned id_;\n#endif\npublic:\n"
                   "  explicit Pix(int D) : id_(0) {measure();}\n  void measure();\n};\n"}});
    const std::string header = Header("Pix");
    EXPECT_HAS(header, "//:>Private data initialization\n    id_(");
    EXPECT_EQ(header.find("#if defined(WIN32)\n    :"), std::string::npos);
    EXPECT_HAS(trip.Rows(), "'id_' tag ''");
}
