// The legacy capture tool: the capture file of a generated class against a
// reviewed golden file, the round trip through the capture engine (only the
// edited texts change), the unindenting of bodies, and the files it refuses.
//
// Set ZRVN_UPDATE_GOLDENS=1 to rewrite the golden capture file (then review
// the difference before committing it).
#include "capture/legacycapturetool.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <regex>
#include <string>
#include <vector>

#include "capture/captureengine.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classref.h"
#include "support/capture/capture_cases.h"
#include "support/capture/capture_run.h"
#include "support/capture/scripted_capture_ui.h"
#include "support/codegen/cpp_fixture_set.h"
#include "support/codegen/cpp_generator_test.h"
#include "support/codegen/cpp_harness.h"
#include "support/codegen/generator_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// ZRVN_TEST_DATA_DIR has to expand to a string literal, because the compiler joins it to the rest
// of the path. The slash at the end lets a test append a bare file name.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/capture/";

// `text` with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a `to` that contains `from`, as CR LF
    // contains LF, is not replaced again. `from` must not be empty: an empty string is found at
    // every position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The file with LF line ends turned into CR LF.
std::string WithCrLf(const std::string& text)
{
    // Expects text with bare LF ends; a line that already ended in CR LF would come out with two
    // CRs.
    return ReplaceAll(text, "\n", "\r\n");
}

// The rows without the flags of the texts: an imported description is
// running text (flag 2), which the class builder does not set.
std::string WithoutTextFlags(const std::string& dump)
{
    // The group keeps the row's key and only the number behind it is replaced: "text 7:12 flags 2"
    // becomes "text 7:12 flags -". Both sides of a comparison must go through this function, or
    // the dash itself would show up as a difference.
    static const std::regex textFlags("(\ntext [0-9]+:[0-9]+ flags )[0-9]+");
    return std::regex_replace(WithoutUpdateMarks(dump), textFlags, "$1-");
}

// The directives and text lines of a capture file, without its comments.
std::string Directives(const std::string& dx)
{
    std::string out;
    for (const std::string& line : TextLines(dx)) {
        // rfind with position 0 asks whether the line begins with a semicolon. Captured text lines
        // are written with a blank in front, so a text that itself begins with a semicolon is
        // kept.
        if (line.rfind(";", 0) != 0)
            out += line + "\n";
    }
    return out;
}

// The order of a round trip: set `cpp` and `capture`, call Generate, which leaves the stored rows
// in `before`, change the generated files with Edit, call Capture, then compare the database or
// the capture file with what was expected. A failed Capture leaves its reason in `failure`.
class LegacyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // ready fixture and prepared options.
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        ASSERT_TRUE(PrepareCaptureRun(gen, cpp, capture));
        ASSERT_TRUE(gen.SetUserSetting("Capture Options", "UseFleetIntakeTool", "0"));
    }

    // Stores and generates the classes with the options `cpp`, which the
    // capture engine then reads from the user profile.
    void Generate(std::vector<TClassBuilder>& builders)
    {
        // The options are written to the profile here, so a test has to change `cpp` before it
        // calls Generate; a later change would not reach the engine through the profile.
        ASSERT_TRUE(cpp.Save(gen.System().GetUserProfile(0))) << EspFailure(*gen.System().GetUserProfile(0));
        for (TClassBuilder& b : builders) {
            ASSERT_TRUE(b.Store(gen.Db())) << b.Class().ClassName();
            // The record is copied after Store, and in the order of the builders, so classes[0]
            // belongs to builders[0]. The tests pick the file to edit by this index.
            classes.push_back(b.Class());
        }
        ASSERT_EQ(RunCppGenerator(gen, cpp, classes), 0);
        // Dumped after the generator has run, so that whatever generating does to the rows belongs
        // to the baseline and is not taken for an effect of the capture.
        before = DumpRows(gen.Db());
    }

    // Captures every generated class through the engine: its status, 0 when
    // the run succeeded.
    int Capture() { return RunCaptureEngine(gen, capture, classes, failure); }

    std::string FileOf(const TClassRecord& cls, GENFILETYPE kind) { return GeneratedFile(cpp, cls, kind); }
    // Replaces the first `from` of the class's file by `to`.
    void Edit(const TClassRecord& cls, GENFILETYPE kind, const std::string& from, const std::string& to)
    {
        const std::string path = FileOf(cls, kind);
        // An edit that finds nothing must fail here: the file would stay as generated, and the
        // test would go on to compare a capture without the change it is about.
        ASSERT_TRUE(EditGeneratedFile(gen, path, from, to)) << from << " not in\n" << gen.ReadFile(path);
    }
    // Gives the file the time it was generated at again.
    void Untouch(const std::string& path)
    {
        // Rewriting a file gives it the current time. Access and modification time both go back to
        // the fixed class time, so the file differs from the generated one in its contents alone.
        const struct utimbuf times = {TGeneratorFixture::kClassTime, TGeneratorFixture::kClassTime};
        ASSERT_EQ(utime(gen.At(path).c_str(), &times), 0) << path;
    }

    // One fixed name for every run: a second capture replaces the file of the first, so a test
    // that compares two runs has to keep the text of the first in a variable.
    std::string CaptureFile() const { return gen.At("_capture.dx"); }
    // The capture file with the run's paths and its time of writing shown
    // as "<work>" and "<now>".
    std::string StableCaptureFile() const
    {
        // The work folder is replaced in the whole text before it is split, so paths inside
        // directives are covered as well as those in comment lines.
        std::vector<std::string> lines = TextLines(ReplaceAll(ReadText(CaptureFile()), gen.Work(), "<work>"));
        std::string out;
        for (std::string& line : lines) {
            if (line.rfind("; Generated ", 0) == 0)
                line = "; Generated <now>";
            out += line + "\n";
        }
        return out;
    }

    // Members are constructed in the order they are declared and destroyed in reverse. Standing
    // first, the override is in force before the fixture is built and ends only after the fixture
    // is gone.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-legacycapture"};
    TScriptedCaptureUI ui;
    TCppOptions cpp;
    TCaptureOptions capture;
    std::vector<TClassRecord> classes;
    std::string before;
    std::string failure;  // of the last run
};

// ---------------------------------------------------------------- the capture file

// The first class of the generator's fixture set with every kind of text the
// tool captures: description and history, custom code in every section, a
// static member with an aggregate initializer.
TClassBuilder EveryText()
{
    // The element is copied out of the temporary set, so the changes below touch this builder
    // alone.
    TClassBuilder b = cppfixture::MakeSet(1)[0];
    // A reference into the builder: the ids that b.Text and b.List return are stored straight in
    // the record that Generate later stores.
    TClassRecord& c = b.Class();
    c.iidHistory = b.Text("1998-10-05 ann: first version.\n");
    c.iidCustomH0 = b.Text("// Shapes are drawn by the geometry library.\n");
    c.iidCustomH1 = b.Text("#define SHAPE_LIMIT 16\n");
    c.iidCustomH2 = b.Text("typedef TShapeBase* PShapeBase;\n");
    c.iidCustomH3 = b.Text("// The shape header ends here.\n");
    c.iidCustomS0 = b.Text("#include <cstdio>\n");
    c.iidCustomS1 = b.Text("static int shapesDrawn = 0;\n");
    c.iidCustomPrivate = b.Text("int m_private;\n");
    // The empty line in the middle is deliberate: the block has to be captured as one text with
    // its inner empty line kept.
    c.iidCustomProtected = b.Text("void Helper();\n\n// helps\n");
    c.iidCustomPublic = b.Text("enum { kSides = 0 };\n");
    const ULONG32 corners = b.Text("{0, 0},\n{1, 1}\n");
    // This list takes the place of the one the fixture set gave the class. The initializer text of
    // two lines hangs on s_corners through Extra, one line for each row of the 2 by 2 array.
    c.iidMemberDataList = b.List(DAT_MEMBERDATA,
        {TRow("int $s_count = 0").Public().Static(), TRow("int $s_corners[2][2]").Public().Static().Extra(corners),
            TRow("int $m_id").Protected()});
    return b;
}

TEST_F(LegacyCaptureTest, TheCaptureFileOfAGeneratedClassMatchesItsGolden)
{
    std::vector<TClassBuilder> one = {EveryText()};
    Generate(one);
    // Without the import the capture file stays on disk, where the test can read it; after an
    // import it is gone, as OnlyTheEditedTextsChange checks.
    capture.ImportIntoDatabase = 0;
    ASSERT_EQ(Capture(), 0) << failure;
    const std::string text = StableCaptureFile();
    EXPECT_EQ(text, GoldenText(kGoldenDir + "legacy_capture.dx", text));
}

TEST_F(LegacyCaptureTest, CrLfLineEndsGiveTheSameCaptureFile)
{
    std::vector<TClassBuilder> one = {EveryText()};
    Generate(one);
    capture.ImportIntoDatabase = 0;
    ASSERT_EQ(Capture(), 0) << failure;
    const std::string lf = StableCaptureFile();
    for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
        const std::string path = FileOf(classes[0], kind);
        // Only the line ends change and the file time is put back afterwards, so any difference
        // between the two capture files must come from the handling of CR.
        gen.WriteFile(path, WithCrLf(gen.ReadFile(path)));
        Untouch(path);
    }
    ASSERT_EQ(Capture(), 0) << failure;
    EXPECT_EQ(StableCaptureFile(), lf);
}

// In file mode only the files that changed are captured.
TEST_F(LegacyCaptureTest, ModifiedOnlyCapturesTheChangedFileAlone)
{
    std::vector<TClassBuilder> one = {EveryText()};
    Generate(one);
    capture.ImportIntoDatabase = 0;
    capture.ModifiedOnly = 1;
    // Only the header is edited. The source keeps the time and contents it was generated with, so
    // its name must not appear in the capture file at all.
    Edit(classes[0], GENFILE_HEADER, "The shape's area.", "The figure's area.");
    ASSERT_EQ(Capture(), 0) << failure;
    const std::string dx = ReadText(CaptureFile());
    EXPECT_HAS(dx, "; Captured file:  TShapeBase.h\n");
    EXPECT_LACKS(dx, "TShapeBase.cpp");
    EXPECT_HAS(dx, "\n+Description\n The figure's area.\n");
}

// ---------------------------------------------------------------- the round trip

struct RoundTripVariant {
    // Also used as the suffix of the test name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    bool cComments;
};

// GoogleTest finds this overload through the namespace of the type and prints the name where it
// would otherwise show the bytes of the struct.
void PrintTo(const RoundTripVariant& v, std::ostream* os)
{
    *os << v.name;
}

// LegacyCaptureTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LegacyRoundTrip : public LegacyCaptureTest, public ::testing::WithParamInterface<RoundTripVariant> {};

// Generate, edit a body, a description and a custom block, capture and
// import: the rows differ from those generated by the three texts alone.
TEST_P(LegacyRoundTrip, OnlyTheEditedTextsChange)
{
    cpp.CStyleComments = GetParam().cComments ? 1 : 0;
    std::vector<TClassBuilder> set = cppfixture::MakeSet(1);
    // Gives the second class a custom block for the edit below to change. It has to be set before
    // Generate, which stores the class and writes its header.
    set[1].Class().iidCustomProtected = set[1].Text("int m_sides;\n");
    Generate(set);
    Edit(classes[0], GENFILE_SOURCE, "return \"shape\";", "return \"figure\";");
    Edit(classes[0], GENFILE_HEADER, "The shape's area.", "The figure's area.");
    Edit(classes[1], GENFILE_HEADER, "int m_sides;", "int m_corners;");

    ASSERT_EQ(Capture(), 0) << failure;
    EXPECT_EQ(gen.Dialog().Count(), 0) << gen.Dialog().Last().text;
    // The import is on in this test, and a run that succeeds leaves no capture file behind.
    EXPECT_FALSE(TPathname(CaptureFile().c_str()).Exists());
    std::string expected = before;
    // The quote in front is the one the dump puts before a text, so the pattern matches only where
    // a text begins and not the same words further inside.
    expected = ReplaceAll(expected, "'return \"shape\";", "'return \"figure\";");
    expected = ReplaceAll(expected, "'The shape's area.", "'The figure's area.");
    expected = ReplaceAll(expected, "'int m_sides;", "'int m_corners;");
    // If none of the patterns occurred in the dump, the expected rows would equal the old ones and
    // the comparison would demand that the edits are lost.
    ASSERT_NE(expected, before);
    EXPECT_EQ(WithoutTextFlags(DumpRows(gen.Db())), WithoutTextFlags(expected));
}

INSTANTIATE_TEST_SUITE_P(CommentStyles, LegacyRoundTrip,
    ::testing::Values(RoundTripVariant{"CppComments", false}, RoundTripVariant{"CComments", true}),
    [](const ::testing::TestParamInfo<RoundTripVariant>& info) { return std::string(info.param.name); });

// A ClassWizard dialog: its blocks and captions stand in the class body.
TClassBuilder ClassWizardDialog()
{
    TClassBuilder b(20, "TDlg");
    b.Class().MfcClassWiz(1);
    b.Class().MfcUsesMessageMap(1);
    b.Class().iidBaseList = b.List(DAT_BASECLASS, {TRow("CDialog").Public()});
    b.Class().iidMemberDataList =
        b.List(DAT_MEMBERDATA, {TRow("CString $m_name").Public().Mfc(MFCDATA_DDX), TRow("int $m_plain").Private()});
    b.Class().iidCustomPublic = b.Text("enum { IDD = 100 };\n");
    TMemberRecord& ddx = b.Function("DoDataExchange");
    ddx.Protected();
    ddx.Virtual();
    ddx.MfcType(MFCMEMBER_VIRTUAL);
    ddx.iidParmList = b.List(DAT_PARAMETER, {TRow("CDataExchange* pDX")});
    ddx.iidCode = b.Text("CDialog::DoDataExchange(pDX);\n");
    TMemberRecord& paint = b.Function("OnPaint");
    paint.Protected();
    paint.MfcType(MFCMEMBER_MSGMAP);
    paint.iidMessageList = b.List(DAT_PARAMETER, {TRow("ON_WM_PAINT()")});
    paint.iidComment = b.Text("Paints the dialog.\n");
    paint.iidCode = b.Text("Invalidate();\n");
    // A virtual destructor of its own keeps the generator from asking about a polymorphic class
    // without one.
    b.Function("~").Virtual();
    return b;
}

TEST_F(LegacyCaptureTest, AClassWizardClassRoundTrips)
{
    std::vector<TClassBuilder> one = {ClassWizardDialog()};
    Generate(one);
    const std::string header = gen.ReadFile(FileOf(classes[0], GENFILE_HEADER));
    // Proves that the header really holds a ClassWizard block; without it the round trip would
    // pass without having met the blocks this test is about.
    ASSERT_NE(header.find("    //:>Generated message map functions\n"), std::string::npos) << header;
    Edit(classes[0], GENFILE_SOURCE, "Invalidate();", "Invalidate(FALSE);");
    Edit(classes[0], GENFILE_SOURCE, "Paints the dialog.", "Paints the whole dialog.");
    Edit(classes[0], GENFILE_HEADER, "enum { IDD = 100 };", "enum { IDD = 101 };");

    ASSERT_EQ(Capture(), 0) << failure;
    std::string expected = before;
    expected = ReplaceAll(expected, "'Invalidate();", "'Invalidate(FALSE);");
    expected = ReplaceAll(expected, "'Paints the dialog.", "'Paints the whole dialog.");
    expected = ReplaceAll(expected, "'enum { IDD = 100 };", "'enum { IDD = 101 };");
    ASSERT_NE(expected, before);
    EXPECT_EQ(WithoutTextFlags(DumpRows(gen.Db())), WithoutTextFlags(expected));
}

// ---------------------------------------------------------------- the tool on its own

class LegacyToolTest : public LegacyCaptureTest {
protected:
    // Captures `body` (the lines after an identification line of `kind` of
    // the class "TTable" 7) with indent and tab size 4: 1 or 0, the tool's
    // status and location in `status` and `location`.
    int CaptureSource(const std::string& body, const char* kind = "Source")
    {
        const std::string text = std::string(SceFormatIdentLine(kind, 7, "TTable", 1000000000, 0)) + "\n" + body;
        const std::string path = gen.At("table.cpp");
        gen.WriteFile("table.cpp", text);
        TLegacyCaptureTool tool(&gen.System());
        // The tests call this method several times with the same output file, and each call must
        // be able to write over the last one.
        tool.OverwriteMode = Yes;
        tool.DirectoryMode = Yes;
        // An EXPECT, because ASSERT macros return without a value and this function returns int.
        EXPECT_TRUE(tool.OpenOutput(CaptureFile().c_str())) << EspFailure(tool);
        // Reads the identification from the file on disk, so the file has to be written before.
        TFileIdentInfo identification(path.c_str());
        const int captured = tool.Capture(path.c_str(), 0, &identification);
        // Status, location and count are copied into the fields while the tool still exists. The
        // location may be null, and a std::string must not be built from a null pointer.
        status = tool.Status();
        location = tool.LocMsg() != nullptr ? tool.LocMsg() : "";
        count = tool.GetNumCaptured();
        tool.CloseOutput();
        return captured;
    }

    int status = 0;
    std::string location;
    LONG32 count = 0;
};

TEST_F(LegacyToolTest, BodiesLoseOneLevelOfIndentation)
{
    // A line is measured in columns, loses up to 4 of them and gets the one blank that marks a
    // text line. Six blanks leave 2 and come out as 3; two tabs reach column 8, leave 4 and come
    // out as 5; two blanks and a tab reach only column 4, so just the marking blank remains.
    const struct {
        const char* name;
        std::vector<std::string> body;
        std::vector<std::string> text;
    } cases[] = {
        {"one tab", {"\tx = 1;"}, {" x = 1;"}},
        {"six blanks", {"      x = 1;"}, {"   x = 1;"}},
        {"two tabs", {"\t\tx = 1;"}, {"     x = 1;"}},
        {"a tab after two blanks", {"  \tx = 1;"}, {" x = 1;"}},
        {"less than a level", {"  x = 1;"}, {" x = 1;"}},
        {"column 0", {"#if TRACE"}, {" #if TRACE"}},
        {"trailing white space", {"    x = 1;  \t"}, {" x = 1;"}},
        {"inner empty lines", {"    a();", "", "\t", "    b();"}, {" a();", " ", " ", " b();"}},
        {"outer empty lines", {"", "    a();", "    "}, {" a();"}},
        {"only empty lines", {"", ""}, {}},
        {"the longest line", {std::string(TLegacyCaptureTool::LineRoom - 1, 'x')},
            {" " + std::string(TLegacyCaptureTool::LineRoom - 1, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is the body of function 5, with both braces in column 0: an indented brace
        // does not close a body, as the next test shows.
        const std::string body = "//::5\nvoid TTable::Run()\n{\n" + JoinedLines(c.body) + "}\n";
        ASSERT_TRUE(CaptureSource(body)) << status << " " << location;
        const std::string head = "+Class:7,Update,Ignore\n+Name:\"TTable\"\n+Function:5,Update,Ignore\n+Code\n";
        const std::string tail = "+EndFunction\n+UpdateTimestamp:\"" + gen.At("table.cpp") + "\"\n+EndClass\n";
        EXPECT_EQ(Directives(ReadText(CaptureFile())), head + JoinedLines(c.text) + tail);
    }
}

TEST_F(LegacyToolTest, MisplacedMarkersFailTheFileAtTheirLine)
{
    const struct {
        const char* name;
        std::string body;
        int line;
    } cases[] = {
        {"a body without its closing brace", "//::5\nvoid Run()\n{\n    x = 1;\n  }\n", 6},
        {"a body closed by another marker", "//::5\nvoid Run()\n{\n//:Custom\n}\n", 5},
        {"an item marker without id", "//::\nvoid Run()\n", 2},
        {"an item marker with id 0", "//:=0\nint x;\n", 2},
        {"a line too long for the tool", "//:Custom\n" + std::string(TLegacyCaptureTool::LineRoom, 'x') + "\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CaptureSource(c.body));
        EXPECT_EQ(status, ESP_CAPTURE_DIRECTIVE);
        EXPECT_EQ(location, gen.At("table.cpp") + "(" + std::to_string(c.line) + ")");
        // A file that fails leaves no partial capture file behind that could be imported.
        EXPECT_FALSE(TPathname(CaptureFile().c_str()).Exists());
    }
}

TEST_F(LegacyToolTest, CustomCodeOutsideTheSectionsFails)
{
    const std::string block = "//:Custom\nint x;\n//:End Custom\n";
    const struct {
        const char* name;
        const char* kind;
        int blocks;
        int line;
    } cases[] = {
        // A fracture file stays outside the sections.
        {"in a fracture file", "Fracture", 1, 2},
        {"after the source's S1", "Source", 3, 8},
        {"after the header's H3", "Header", 5, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (int i = 0; i < c.blocks; ++i)
            body += block;
        EXPECT_FALSE(CaptureSource(body, c.kind));
        EXPECT_EQ(status, ESP_CAPTURE_DIRECTIVE);
        EXPECT_EQ(location, gen.At("table.cpp") + "(" + std::to_string(c.line) + ")");
    }
}

TEST_F(LegacyToolTest, AFileWithOnlyItsIdentificationIsAWarning)
{
    // The user goes on: nothing is written and nothing counted.
    gen.Dialog().Answer(1);
    EXPECT_TRUE(CaptureSource("int x;\n"));
    // Fatal, because the checks that follow look at the last dialog and need one to have been
    // shown.
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().kind, TScriptedDialog::Warning);
    EXPECT_EQ(gen.Dialog().Last().status, ESP_NO_STRUCTURING_COMMENTS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Directives(ReadText(CaptureFile())), "");

    // The user stops: the failure stays.
    gen.Dialog().Answer(0);
    EXPECT_FALSE(CaptureSource("int x;\n"));
    EXPECT_EQ(status, ESP_NO_STRUCTURING_COMMENTS);
    // The path stands without a line number here, since the warning is about the file as a whole.
    EXPECT_EQ(location, gen.At("table.cpp"));
}

TEST_F(LegacyToolTest, DescriptionsWithoutTextAreNotWritten)
{
    // The history and the description of function 5 hold nothing but comment signs and blanks.
    // With no text left, the function gets no directive at all, while item 6 is written with the
    // blanks around its text removed.
    ASSERT_TRUE(CaptureSource("//:History\n//\n//\n//:----\n//::5\n//:Description\n/*       */\n"
                              "void Run();\n//:=6\n//:Description\n/* The count.  */\nint count;\n"));
    EXPECT_EQ(Directives(ReadText(CaptureFile())),
        "+Class:7,Update,Ignore\n+Name:\"TTable\"\n+Data:6,Update,Ignore\n+Description\n The count.\n+EndData\n"
        "+UpdateTimestamp:\"" +
            gen.At("table.cpp") + "\"\n+EndClass\n");
}

TEST_F(LegacyToolTest, NamesAndPathsStayOnTheirLines)
{
    // A line break in the file name and a tab and a backslash in the class name would break a
    // directive or read as an escape. They must come out as \x0a, \x09 and a doubled backslash, in
    // comment lines as well as in directives.
    const std::string name = "odd\nname.cpp";
    gen.WriteFile(name, std::string(SceFormatIdentLine("Source", 7, "A\\B\tC", 1000000000, 0)) +
                            "\n//:Custom\nint x;\n//:End Custom\n");
    TLegacyCaptureTool tool(&gen.System());
    tool.OverwriteMode = Yes;
    ASSERT_TRUE(tool.OpenOutput(gen.At("cap\tture.dx").c_str()));
    TFileIdentInfo identification(gen.At(name).c_str());
    ASSERT_TRUE(tool.Capture(gen.At(name).c_str(), 0, &identification)) << EspFailure(tool);
    // The output is closed before it is read, so that everything written has reached the file.
    ASSERT_TRUE(tool.CloseOutput());
    const std::string dx = ReadText(gen.At("cap\tture.dx"));
    // rfind with position 0 gives 0 only if the capture file begins with this line.
    EXPECT_EQ(dx.rfind("; Zorvane Capture File:  " + gen.At("cap\\x09ture.dx") + "\n", 0), 0u) << dx;
    EXPECT_HAS(dx, "\n; Captured file:  " + gen.At("odd\\x0aname.cpp") + "\n");
    EXPECT_HAS(dx, "\n+Name:\"A\\\\B\\x09C\"\n");
    EXPECT_HAS(dx, "\n+UpdateTimestamp:\"" + gen.At("odd\\x0aname.cpp") + "\"\n");
}

}  // namespace
