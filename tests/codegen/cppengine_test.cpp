// The C++ generator: the files of the fixture class against reviewed golden
// files, the identification line read back, and the file cycle's treatment
// of what is already at the output path.
//
// Set ZRVN_UPDATE_GOLDENS=1 to write the golden files from the generator's
// output instead of comparing (then review the difference before committing).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/cppengine.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/system.h"
#include "model/buildtagdb.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/itemrecords.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/generator_fixture.h"
#include "support/codegen/shape_class.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

namespace {

// 2001-09-09 01:46:40 UTC: stamp 3b9aca00.
constexpr LONG32 kNow = 1000000000;
// The macro must expand to a string literal, because it is joined to "/codegen/" by literal
// concatenation. The folder holds the golden files and also legal.tpl, which SetUp registers as a
// template.
const std::string kGoldenDir = ZRVN_TEST_DATA_DIR "/codegen/";

// A test sets options, clock and database rows first and then calls Run, which reads them all at
// that moment. The fixture is built anew for each test, so these changes do not reach the next
// one.
class CppEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT returns from SetUp, and gtest then skips the test body, so no test runs
        // on a fixture that is not ready.
        ASSERT_TRUE(gen.Ready()) << gen.Why();
        // A tag database without data files: the fixture's tags need none.
        TBuildTagDatabase::SetInstance(new TBuildTagDatabase(&gen.System()), 1);
        // Only registers the template under a name. A test gets the legal text by setting
        // options.LegalTemplate to "Test Legal".
        ASSERT_TRUE(gen.SetUserSetting("Templates", "Test Legal", (kGoldenDir + "legal.tpl").c_str()));
        cls = shape::AddShapeClass(gen.Db(), TGeneratorFixture::kClassTime);
        ASSERT_NE(cls.cid, 0u);
        // The list refers to the class by its entry text and does not hold cls. A test that
        // changes cls must therefore store it with UpdateClass before Run, or the engine works
        // from the old record.
        list.Add(shape::kListEntry);
        options.LegalTemplate = "";
        options.CreateOutputDir = Yes;
    }
    // Each call builds a new engine, so nothing an engine remembers about files written in one run
    // carries over to the next. Gives 1 when the run succeeds and 0 when it is stopped or a class
    // fails.
    int Run()
    {
        TCppEngine engine(&gen.Db(), &options, nullptr, 0);
        // The lambda captures the fixture, not a value, so the engine sees whatever the test last
        // assigned to now.
        engine.SetClock([this] { return now; });
        const int result = engine.Run(&list);
        // Copied out because the engine is gone once Run returns. Tests read this member for the
        // reason of a 0.
        status = engine.Status();
        return result;
    }
    // Compares a generated file with its golden file.
    void ExpectGolden(const std::string& file, const std::string& golden)
    {
        const std::string text = gen.ReadFile(file);
        // Returns before GoldenText gets the text, so a run that updates the golden files cannot
        // store an empty one. The return leaves only this helper; the calling test goes on to its
        // next file.
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text, GoldenText(kGoldenDir + golden, text)) << file << " differs from " << golden;
    }

    // Declared first, so the time zone is set before the other members are constructed and is the
    // last to be undone.
    TEnvOverride tz{"TZ", "UTC"};
    TGeneratorFixture gen{"zrvn-cppengine"};
    TCppOptions options;
    TClassRefList list;
    TClassRecord cls;
    LONG32 now = kNow;
    int status = 0;
};

// Every part the golden files cover has to be switched on here; without GenFracture there would be
// no third file to compare.
TEST_F(CppEngineTest, TheFixtureClassMatchesItsGoldenFiles)
{
    options.LegalTemplate = "Test Legal";
    options.Namespace = "acme";
    options.DefineClassSymbols = 1;
    options.GenFracture = 1;
    // The message is evaluated only after the comparison has failed, so the status it shows is the
    // one this run stored.
    ASSERT_EQ(Run(), 1) << status;
    ExpectGolden(shape::kHeader, "shape.h.golden");
    ExpectGolden(shape::kSource, "shape.cpp.golden");
    ExpectGolden(shape::kFracture, "shape_fracture.cpp.golden");
}

// The stamp in the first line and the file's own modification time must be the same number, since
// a file is later judged unmodified by comparing the two. With now at 1000000001 both become
// 1000000002, written as 3b9aca02.
TEST_F(CppEngineTest, TheIdentificationLineReadsBack)
{
    options.GenFracture = 1;
    now = kNow + 1;  // an odd time is made even
    ASSERT_EQ(Run(), 1) << status;
    const struct {
        const char* file;
        int type;
    } files[] = {
        {shape::kHeader, TFileIdentInfo::kHeader},
        {shape::kSource, TFileIdentInfo::kSource},
        {shape::kFracture, TFileIdentInfo::kFracture},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        TFileIdentInfo ident(gen.At(f.file).c_str());
        EXPECT_EQ(ident.GetType(), f.type);
        EXPECT_EQ(ident.GetClassId(), shape::kClassId);
        EXPECT_STREQ(ident.GetClassNameA(), shape::kName);
        EXPECT_EQ(ident.GetTimestamp(), kNow + 2);
        TPathname path(gen.At(f.file).c_str());
        EXPECT_EQ(path.ModTime(), kNow + 2);
        // Time and stamp are equal here, so the difference is 0 and the file counts as the
        // generator's own work.
        EXPECT_EQ(ident.IsModified(), 0);
    }
    // The 38 characters are the complete line with its line end, which proves that nothing comes
    // before it in the file and nothing follows the stamp.
    EXPECT_EQ(gen.ReadFile(shape::kHeader).substr(0, 38), "//:Header:42, \"geo::TShape\", 3b9aca02\n");

    // In C style the line is closed at the divider column and still reads.
    options.CStyleComments = 1;
    // The first run has left a header at this path. With ModifiedOnly a file newer than its class
    // is left alone, and the check below would then see the old comment style.
    options.ModifiedOnly = 0;
    options.GenSource = options.GenFracture = 0;
    ASSERT_EQ(Run(), 1) << status;
    const std::string text = gen.ReadFile(shape::kHeader);
    // The text is 37 columns wide. The first tab goes to column 40 and the other four to 72, six
    // spaces reach 78, and the closing mark ends at 80.
    EXPECT_EQ(text.substr(0, text.find('\n')), "/*:Header:42, \"geo::TShape\", 3b9aca02\t\t\t\t\t      */");
    TFileIdentInfo ident(gen.At(shape::kHeader).c_str());
    EXPECT_EQ(ident.GetType(), TFileIdentInfo::kHeader);
    EXPECT_EQ(ident.GetTimestamp(), kNow + 2);
}

// ---- What is already at the output path

class CppOverwrite : public CppEngineTest {
protected:
    // The base must run first, as it fills the options changed here. With the source switched off
    // each run writes one file, so the recorded questions are all about the header. ModifiedOnly
    // is off so that an existing header reaches the overwrite checks instead of being skipped.
    void SetUp() override
    {
        CppEngineTest::SetUp();
        options.GenSource = 0;
        options.ModifiedOnly = 0;
        now = kNow + 100;
    }
    std::string Header() { return gen.ReadFile(shape::kHeader); }
    // A new object for every call. The time and the read-only mark set through one object must be
    // found through the next, so they have to live in the file system.
    TPathname Path() { return TPathname(gen.At(shape::kHeader).c_str()); }
    // A generated header of the class, stamped and timed kNow.
    void Generate()
    {
        // An earlier step may have left the file read-only, so the mark is taken off before the
        // deletion. The file has to be gone, or the run below could ask about it instead of simply
        // writing it.
        Path().ReadOnly(0);
        Path().Delete();
        now = kNow;
        ASSERT_EQ(Run(), 1) << status;
        // Moves the clock on so that the next run writes a different stamp, which is how
        // Regenerated tells new text from old. The dialog is cleared so that Asked lists only what
        // comes after this point.
        now = kNow + 100;
        gen.Dialog().Clear();
    }
    // Moves the file's time without touching the stamp inside it. The distance between the two is
    // what makes a file count as changed by hand.
    void Touch(LONG32 time) { ASSERT_TRUE(Path().ModTime(time)); }
    void MakeReadOnly() { ASSERT_TRUE(Path().ReadOnly(1)); }
    int IsReadOnly() { return Path().IsReadOnly(); }
    // The order is kept, because some tests check which question comes first.
    std::vector<int> Asked()
    {
        std::vector<int> statuses;
        for (const auto& m : gen.Dialog().Messages())
            statuses.push_back(m.status);
        return statuses;
    }
    // 3b9aca64 is kNow + 100, the time SetUp and Generate leave in the clock. A run made at
    // another time, such as kNow + 200, would not be recognized by this.
    static bool Regenerated(const std::string& text) { return text.find("3b9aca64") != std::string::npos; }
};

TEST_F(CppOverwrite, AnUnmodifiedGeneratedFileIsReplacedSilently)
{
    Generate();
    // No refuses a file changed by hand, so a successful run shows that the file was not taken for
    // one.
    options.OverwriteModified = No;
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_TRUE(Regenerated(Header()));
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Path().ModTime(), kNow + 100);

    // Two seconds after the stamp still counts as unmodified.
    Touch(kNow + 102);
    // The run above stamped the file kNow + 100, so the touch puts it exactly two seconds later,
    // the largest difference still allowed. The clock moves on for the run that has to accept it.
    now = kNow + 200;
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_TRUE(Asked().empty());
}

// Each case starts from a fresh header stamped kNow and touched ten seconds later. Only the value
// of OverwriteModified and the answer differ, so the table shows how these two decide between
// asking, refusing and replacing.
TEST_F(CppOverwrite, AFileChangedByHandIsAskedAboutOrRefused)
{
    const struct {
        const char* what;
        NYP overwrite;
        int answer;
        int result;
        std::vector<int> asked;
        // A declined question leaves its own status behind, while No gives ESP_OUTPUT_EXISTS
        // without asking anything. After an accepted question the status is 0 again.
        int status;
        bool replaced;
    } cases[] = {
        {"prompt, declined", Prompt, 0, 0, {ESP_WILL_OVERWRITE_MODIFIED}, ESP_WILL_OVERWRITE_MODIFIED, false},
        {"prompt, accepted", Prompt, 1, 1, {ESP_WILL_OVERWRITE_MODIFIED}, 0, true},
        {"no", No, 0, 0, {}, ESP_OUTPUT_EXISTS, false},
        {"yes", Yes, 0, 1, {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Generate();
        Touch(kNow + 10);  // more than 2 seconds after the stamp
        const std::string before = Header();
        options.OverwriteModified = c.overwrite;
        if (c.overwrite == Prompt)
            gen.Dialog().Answer(c.answer);
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(Regenerated(Header()), c.replaced);
        if (!c.replaced) {
            // Refusing must leave no trace: the text and the modification time are both checked,
            // since a file rewritten with the same bytes would still get a new time.
            EXPECT_EQ(Header(), before);
            EXPECT_EQ(Path().ModTime(), kNow + 10);
        }
    }
}

TEST_F(CppOverwrite, AnOrdinaryFileCountsAsChangedByHand)
{
    gen.WriteFile(shape::kHeader, "// my own header\n");
    // The time is set earlier than kNow, so lateness cannot be the reason for the question. What
    // decides is that the file has no identification line.
    Touch(kNow - 100);
    // No answer is scripted, and the run ends as it does for a declined question.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_WILL_OVERWRITE_MODIFIED);
    EXPECT_EQ(Header(), "// my own header\n");
}

TEST_F(CppOverwrite, AFileOfAnotherClassIsAskedAboutFirst)
{
    // The line names class 7 and carries the stamp kNow, and the touch below makes the file ten
    // seconds newer. It thus fails both checks, which lets the test see their order.
    gen.WriteFile(shape::kHeader, "//:Header:7, \"other::TThing\", 3b9aca00\n");
    Touch(kNow + 10);
    gen.Dialog().Answer(0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_WILL_OVERWRITE_OTHER_CLASS);
    EXPECT_EQ(Asked(), (std::vector<int>{ESP_WILL_OVERWRITE_OTHER_CLASS}));
    // The diagnostic names the class found in the file; the location names the class being
    // generated.
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "other::TThing");
    EXPECT_EQ(gen.Dialog().Last().location, "geo::TShape");

    // Accepted: the file is changed by hand as well, so that is asked next.
    gen.Dialog().Clear();
    // One answer for each question, used in the order asked. Accepting the loss of another class's
    // file does not also accept the loss of hand changes.
    gen.Dialog().Answer(1);
    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_EQ(Asked(), (std::vector<int>{ESP_WILL_OVERWRITE_OTHER_CLASS, ESP_WILL_OVERWRITE_MODIFIED}));
    EXPECT_TRUE(Regenerated(Header()));
}

// Classes captured from one header share its file name. In one run the
// second class's write of that file is asked about, naming the file and the
// class that has it; going on writes it (the last class wins) and the run
// goes on, declining leaves the first class's file. (What a No of the
// program's own box does to the rest of the run is the program test's.)
TEST_F(CppEngineTest, AFileWrittenByAnotherClassOfTheRunIsAskedAboutAsAWarning)
{
    options.ModifiedOnly = 0;
    ASSERT_NE(gen.AddClass(7, "Left", "pair.h", "left.cpp").cid, 0u);
    ASSERT_NE(gen.AddClass(8, "Right", "pair.h", "right.cpp").cid, 0u);
    ASSERT_NE(gen.AddClass(9, "Solo", "solo.h", "solo.cpp").cid, 0u);
    const struct {
        const char* what;
        int answer;
        const char* pairOf;  // the class whose header pair.h is
        bool rightSource;    // right.cpp written
    } cases[] = {
        {"going on", 1, "Right", true},
        {"declined", 0, "Left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The files of the previous case are removed, so the question can only come from what this
        // run itself has written.
        for (const char* file : {"pair.h", "left.cpp", "right.cpp", "solo.h", "solo.cpp"})
            TPathname(gen.At(file).c_str()).Delete();
        gen.Dialog().Clear();
        gen.Dialog().Answer(c.answer);
        TClassRefList three;
        for (const char* entry : {"+Left@7", "+Right@8", "+Solo@9"})
            three.Add(entry);
        // Run always passes the fixture's one-class list, so this test builds its own engine, with
        // the same clock.
        TCppEngine engine(&gen.Db(), &options, nullptr, 0);
        engine.SetClock([this] { return now; });
        engine.Run(&three);
        ASSERT_FALSE(gen.Dialog().Messages().empty());
        const auto& asked = gen.Dialog().Messages().front();
        EXPECT_EQ(asked.kind, TScriptedDialog::Warning);
        EXPECT_EQ(asked.status, ESP_WILL_OVERWRITE_OTHER_CLASS);
        // Here the file name comes first and the class that wrote it in this run follows in
        // parentheses. A file left from before the run is reported by class name alone.
        EXPECT_EQ(asked.diagnostic, "pair.h (Left)");
        EXPECT_EQ(asked.location, "Right");
        int warnings = 0;
        for (const auto& m : gen.Dialog().Messages())
            warnings += m.kind == TScriptedDialog::Warning;
        EXPECT_EQ(warnings, 1) << "one question for the file";
        TFileIdentInfo pair(gen.At("pair.h").c_str());
        EXPECT_STREQ(pair.GetClassNameA(), c.pairOf);
        // The header comes before the source, so declining pair.h also costs the second class its
        // right.cpp, although nobody else claims that name.
        EXPECT_EQ(TPathname(gen.At("right.cpp").c_str()).Exists(), c.rightSource);
        EXPECT_TRUE(TPathname(gen.At("left.cpp").c_str()).Exists());
        if (c.answer != 0) {
            EXPECT_TRUE(TPathname(gen.At("solo.h").c_str()).Exists()) << "the run goes on after the question";
            EXPECT_TRUE(TPathname(gen.At("solo.cpp").c_str()).Exists());
        }
    }
}

// A run over many classes of one folder finds their files there as a run
// over one class does: a file written by hand that a later class would
// replace is refused (and the run, at the error level that stops, ends
// there), the classes before it written.
TEST_F(CppEngineTest, AFileByHandAmongManyNewOnesOfAFolderIsFound)
{
    options.ModifiedOnly = 0;
    // With No the hand-written file is refused without a question, so no answer has to be
    // scripted.
    options.OverwriteModified = No;
    const int count = 6;
    TClassRefList all;
    for (int n = 1; n <= count; ++n) {
        const std::string name = "C" + std::to_string(n), base = "c" + std::to_string(n);
        ASSERT_NE(
            gen.AddClass(static_cast<ULONG32>(10 + n), name.c_str(), (base + ".h").c_str(), (base + ".cpp").c_str())
                .cid,
            0u);
        // Name and class id must both match the record just added; the fifth entry is "+C5@15".
        all.Add(("+" + name + "@" + std::to_string(10 + n)).c_str());
    }
    gen.WriteFile("c5.h", "// mine\n");
    TCppEngine engine(&gen.Db(), &options, nullptr, 0);
    engine.SetClock([this] { return now; });
    EXPECT_EQ(engine.Run(&all), 0);
    EXPECT_EQ(engine.Status(), ESP_OUTPUT_EXISTS);
    EXPECT_EQ(gen.ReadFile("c5.h"), "// mine\n");
    // The header of the fifth class fails before its source is begun, and the sixth class is never
    // reached.
    for (const char* file : {"c5.cpp", "c6.h", "c6.cpp"})
        EXPECT_FALSE(TPathname(gen.At(file).c_str()).Exists()) << file;
    for (int n : {1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        const std::string base = "c" + std::to_string(n);
        EXPECT_EQ(TFileIdentInfo(gen.At(base + ".h").c_str()).GetType(), TFileIdentInfo::kHeader);
        EXPECT_EQ(TFileIdentInfo(gen.At(base + ".cpp").c_str()).GetType(), TFileIdentInfo::kSource);
    }
}

TEST_F(CppOverwrite, ModifiedOnlyLeavesNewerFilesAlone)
{
    // SetUp switched the source off. It is needed here to show that a skipped header does not hold
    // back the class's other file.
    options.GenSource = 1;
    options.ModifiedOnly = 1;
    gen.WriteFile(shape::kHeader, "// newer than the class\n");
    // The file has no identification line and would be asked about if it reached the overwrite
    // checks. Being 50 seconds newer than the class it is skipped before them, and the run still
    // counts as a success.
    Touch(TGeneratorFixture::kClassTime + 50);
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Header(), "// newer than the class\n");
    EXPECT_FALSE(gen.ReadFile(shape::kSource).empty());  // the class's other files go on
}

TEST_F(CppOverwrite, ReadOnlyFiles)
{
    // Without MarkReadOnly: asked; declined leaves the file as it was.
    Generate();
    // The header is otherwise unmodified, so the read-only mark is the only thing left to ask
    // about.
    MakeReadOnly();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_OUTPUT_READ_ONLY);
    EXPECT_EQ(Asked(), (std::vector<int>{ESP_OUTPUT_READ_ONLY}));
    EXPECT_FALSE(Regenerated(Header()));
    EXPECT_EQ(IsReadOnly(), 1);
    // Accepted: replaced, and writable.
    gen.Dialog().Clear();
    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_TRUE(Regenerated(Header()));
    EXPECT_EQ(IsReadOnly(), 0);

    // With MarkReadOnly the generator's own file is replaced silently and
    // marked again; a new file is marked too.
    options.MarkReadOnly = 1;
    // From here Generate itself leaves a read-only file, because MarkReadOnly is already set when
    // it runs.
    Generate();
    EXPECT_EQ(IsReadOnly(), 1);
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(Regenerated(Header()));
    EXPECT_EQ(IsReadOnly(), 1);
}

// Two checks follow each other: the read-only question is accepted, then No refuses the file as
// one not generated. The mark must survive that second refusal, so agreeing to the first question
// alone must not leave the file writable.
TEST_F(CppOverwrite, AReadOnlyFileThatIsNotTheClasssOwnKeepsItsProtection)
{
    options.MarkReadOnly = 1;
    options.OverwriteModified = No;
    gen.WriteFile(shape::kHeader, "// protected by its owner\n");
    MakeReadOnly();
    gen.Dialog().Answer(1);  // overwrite the read-only file: yes
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Asked(), (std::vector<int>{ESP_OUTPUT_READ_ONLY}));
    EXPECT_EQ(status, ESP_OUTPUT_EXISTS);
    EXPECT_EQ(Header(), "// protected by its owner\n");
    EXPECT_EQ(IsReadOnly(), 1);
}

// ---- Texts

TEST_F(CppEngineTest, LastLinesWithoutALineEndAreWritten)
{
    // The expected strings run across the end of a stored text into the next generated line.
    // Without an added line end the two would be joined, and the marker after the custom code
    // would end up behind the typedef.
    ASSERT_EQ(Run(), 1) << status;
    const std::string header = gen.ReadFile(shape::kHeader);
    EXPECT_NE(header.find("// in one colour\n//\n"), std::string::npos) << header;
    EXPECT_NE(header.find("typedef TShape* PShape;\n//:End Custom\n"), std::string::npos) << header;
}

TEST_F(CppEngineTest, ATextThatCannotBeReadFailsTheClass)
{
    const struct {
        const char* what;
        // A pointer to member lets one loop break a different text reference of the record each
        // time.
        ULONG32 TClassRecord::*field;
        const char* file;
    } texts[] = {
        {"description", &TClassRecord::iidDescription, shape::kHeader},
        {"custom code", &TClassRecord::iidCustomH1, shape::kHeader},
        {"history", &TClassRecord::iidHistory, shape::kSource},
    };
    options.ModifiedOnly = 0;
    // Yes lets the old file pass the overwrite checks, so the failure can only come from the text.
    options.OverwriteModified = Yes;
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        gen.WriteFile(t.file, "old\n");
        // Works on a copy of the intact record, so the reference broken in one round is whole
        // again in the next. No text has the id 999.
        TClassRecord broken = cls;
        broken.*t.field = 999;
        ASSERT_TRUE(gen.UpdateClass(broken));
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(status, ESP_RECORD_NOT_FOUND);
        EXPECT_EQ(gen.ReadFile(t.file), "old\n");  // abandoned: the old file stays
    }
}

// ---- Comment switches over whole files

TEST_F(CppEngineTest, WithoutStructuringCommentsOnlyTheIdentAndDividersAreMarkers)
{
    options.LegalTemplate = "Test Legal";
    options.Namespace = "acme";
    options.DefineClassSymbols = 1;
    options.HeaderComments[CMT_STRUCTURING] = 0;
    options.HeaderComments[CMT_HISTORY] = 1;
    options.SourceComments[CMT_STRUCTURING] = 0;
    ASSERT_EQ(Run(), 1) << status;
    for (const char* file : {shape::kHeader, shape::kSource}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> lines = TextLines(gen.ReadFile(file));
        ASSERT_FALSE(lines.empty());
        int dividers = 0;
        // Starts at the second line because the first is the identification line, which begins
        // with the same three characters and is checked after the loop.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].compare(0, 3, "//:") != 0)
                continue;
            EXPECT_EQ(lines[i], "//:" + std::string(75, '-')) << "line " << i + 1;
            ++dividers;
        }
        // Compares pointers, not text. This works because the loop's list holds the very constant
        // it is compared with.
        EXPECT_EQ(dividers, file == shape::kHeader ? 3 : 2);
        EXPECT_EQ(lines[0].compare(0, 3, "//:"), 0);
    }
}

TEST_F(CppEngineTest, CStyleCommentsCloseAtTheDividerColumn)
{
    options.CStyleComments = 1;
    // A width of 70 plus the two characters of the closing mark gives the 72 columns checked
    // below.
    options.DividerWidth = 70;
    options.DefineClassSymbols = 1;
    ASSERT_EQ(Run(), 1) << status;
    for (const char* file : {shape::kHeader, shape::kSource}) {
        SCOPED_TRACE(file);
        int comments = 0;
        for (const std::string& raw : TextLines(gen.ReadFile(file))) {
            std::string line;
            // Tabs are expanded to stops of eight, since the closing column is a matter of what is
            // seen and not of characters. At 37 characters a tab adds 3 spaces and reaches 40.
            for (char c : raw)
                line += c == '\t' ? std::string(8 - line.size() % 8, ' ') : std::string(1, c);
            const std::size_t open = line.find("/*");
            if (open == std::string::npos)
                continue;
            ++comments;
            EXPECT_EQ(line.find("//"), std::string::npos) << line;
            // Something other than blanks stands before the comment, so it follows code on its
            // line and is not padded to the column.
            if (line.find_first_not_of(' ') != open) {
                // A line comment closes right after its text.
                EXPECT_EQ(line.substr(line.size() - 3), " */") << line;
                continue;
            }
            // The length is asserted before the line is indexed from its end.
            ASSERT_GE(line.size(), 72u) << file << ": " << line;
            EXPECT_EQ(line.substr(line.size() - 2), "*/") << line;
            // Closed at the column, or one column after a text that reaches it.
            EXPECT_TRUE(line.size() == 72 || line[line.size() - 3] == ' ') << line;
        }
        // Lines without a comment are skipped, so a file with none would pass the loop untested.
        // This count rules that out.
        EXPECT_GT(comments, 10);
    }
}

// ---- Which files a class gets

TEST_F(CppEngineTest, TheFilesOfAClassFollowItsNames)
{
    // A missing name is an error only if no other name can serve: from s_only.cpp the header
    // s_only.h is derived, but a lone header name gives no source and the run still succeeds. With
    // both switches off there is nothing to name, and that is a success too.
    const struct {
        const char* what;
        const char* header;
        const char* source;
        int genHeader, genSource;
        int result;
        int status;
        std::vector<std::string> files;
    } cases[] = {
        {"no names, header on", "", "", 1, 1, 0, ESP_NO_HEADER_OR_SOURCE_NAME, {}},
        {"no names, source only", "", "", 0, 1, 0, ESP_NO_SOURCE_NAME, {}},
        {"header name only", "h_only.h", "", 1, 1, 1, 0, {"h_only.h"}},
        {"source name only", "", "s_only.cpp", 1, 1, 1, 0, {"s_only.h", "s_only.cpp"}},
        {"nothing to generate", "x.h", "x.cpp", 0, 0, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TClassRecord named = cls;
        named.HeaderFile(c.header);
        named.PrimaryFile(c.source);
        ASSERT_TRUE(gen.UpdateClass(named));
        options.GenHeader = c.genHeader;
        options.GenSource = c.genSource;
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(status, c.status);
        for (const std::string& file : c.files)
            EXPECT_FALSE(gen.ReadFile(file).empty()) << file;
    }
    // The loop only looks for files that should exist. This covers the last case, where a named
    // header must not be written.
    EXPECT_TRUE(gen.ReadFile("x.h").empty());
}

// ---- Fracture files and the warnings about functions

class CppFunctions : public CppEngineTest {
protected:
    void AddFunction(ULONG32 iid, const char* name, std::function<void(TMemberRecord&)> set)
    {
        // The row is the table's own buffer, and AddRecord stores whatever it holds. The defaults
        // must therefore be set before the caller's changes, or they would wipe them out.
        TMemberRecord& row = *gen.Db().GetMemberRecord();
        row.SetDefaults(shape::kClassId, iid, name);
        set(row);
        ASSERT_TRUE(gen.Db().GetMemberTable()->AddRecord()) << name;
    }
    void AddMemberDatum(ULONG32 iid, const char* name, int isStatic, ULONG32 next)
    {
        auto& row = static_cast<TMemberDataRecord&>(*gen.Db().GetDataRecord());
        // The buffer still holds the previous row, so it is cleared before the fields are filled
        // in.
        row.Clear();
        row.cid = shape::kClassId;
        row.iid = iid;
        row.Name(name);
        row.Static(isStatic);
        // The data of a class form a chain: each row holds the id of the next, and 0 ends it.
        row.iidNext = next;
        ASSERT_TRUE(gen.Db().GetDataTable()->AddRecord()) << name;
    }
};

// The names are built from hexadecimal ids: class 42 is 02a and datum 31 is 001f, giving
// g02a001f.cpp, where data have a g in place of the leading 0 of functions. Datum 30, 001e, is not
// added here. The non-static datum 33, the inline function 3 and the undefined function 4 get no
// file.
TEST_F(CppFunctions, OneFractureFilePerStaticOrGlobalDatumAndOutOfLineFunction)
{
    AddMemberDatum(31, "static int $a", 1, 32);
    AddMemberDatum(32, "static int $b", 1, 33);
    AddMemberDatum(33, "int $c", 0, 0);
    // Makes datum 31 the head of the chain 31, 32, 33. The record must be stored again for the
    // engine to see it.
    cls.iidMemberDataList = 31;
    ASSERT_TRUE(gen.UpdateClass(cls));
    AddFunction(1, "Draw", [](TMemberRecord&) {});
    AddFunction(2, "Move", [](TMemberRecord&) {});
    AddFunction(3, "Area", [](TMemberRecord& f) { f.Inline(1); });
    AddFunction(4, "Hidden", [](TMemberRecord& f) { f.Define(0); });
    options.GenHeader = options.GenSource = 0;
    options.GenFracture = 1;
    ASSERT_EQ(Run(), 1) << status;
    const std::vector<std::string> expected = {
        "g02a001e.cpp", "g02a001f.cpp", "g02a0020.cpp", "002a0001.cpp", "002a0002.cpp"};
    for (const std::string& file : expected)
        EXPECT_FALSE(gen.ReadFile("geo_TShape/" + file).empty()) << file;
    for (const char* absent : {"g02a0021.cpp", "002a0003.cpp", "002a0004.cpp"})
        EXPECT_TRUE(gen.ReadFile(std::string("geo_TShape/") + absent).empty()) << absent;

    // Moved out of line, the inline function gets its file too.
    options.OutOfLineInlines = 1;
    // Without this the second run could pass over files that are newer than the class.
    options.ModifiedOnly = 0;
    ASSERT_EQ(Run(), 1) << status;
    EXPECT_FALSE(gen.ReadFile("geo_TShape/002a0003.cpp").empty());
}

// A static function is visible only in its own source file, so one placed alone in a file could
// not be called from the class's other files. That is why the generator asks first, and why a
// declined question leaves no file.
TEST_F(CppFunctions, AStaticGlobalFunctionInItsOwnFileIsAskedAbout)
{
    AddFunction(5, "helper", [](TMemberRecord& f) {
        f.Global(1);
        f.Static();
    });
    options.GenHeader = options.GenSource = 0;
    options.GenFracture = 1;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_STATIC_IN_FRACTURED_FILE);
    ASSERT_EQ(gen.Dialog().Count(), 1);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "helper");
    EXPECT_EQ(gen.Dialog().Last().location, "geo::TShape");
    EXPECT_TRUE(gen.ReadFile("geo_TShape/002a0005.cpp").empty());

    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1) << status;
    EXPECT_FALSE(gen.ReadFile("geo_TShape/002a0005.cpp").empty());
}

TEST_F(CppFunctions, TwoDestructorsAreAskedAbout)
{
    AddFunction(6, "~", [](TMemberRecord&) {});
    // The second destructor has no definition to be written, yet it counts as a duplicate.
    AddFunction(7, "~", [](TMemberRecord& f) { f.Define(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(status, ESP_MULTIPLE_DESTRUCTORS);
    EXPECT_EQ(gen.Dialog().Last().diagnostic, "geo::TShape");
    // The question comes before the header is written, so declining it leaves no header behind.
    EXPECT_TRUE(gen.ReadFile(shape::kHeader).empty());
    gen.Dialog().Answer(1);
    EXPECT_EQ(Run(), 1) << status;
}

// ---- The headers compile

// Runs g++ -fsyntax-only on a unit that includes the stub of the suite's
// macros and then `header` twice; the compiler's messages, empty when it
// passed.
std::string CompileTwice(TGeneratorFixture& gen, const std::string& header, const std::vector<std::string>& defines)
{
    // Small headers at the paths a generated header may include, found through the inc folder on
    // the include path.
    gen.WriteFile("inc/geo/point.h", "#pragma once\nstruct TPoint { int x, y; };\n");
    gen.WriteFile("inc/win/gdi.h", "#pragma once\nint DrawLine(int, int);\n");
    // Including the header twice tests its guard: if the guard failed, the second copy would
    // define the class again and the compiler would report an error.
    gen.WriteFile("unit.cpp", "#include \"zrvn_stub.h\"\n#include \"" + header + "\"\n#include \"" + header + "\"\n");
    // With -Werror a warning also gives a message, so an empty result means that the compiler had
    // nothing to say. The work folder is on the path because the header is included by its
    // relative name.
    std::vector<std::string> options = {
        "-std=c++20", "-Wall", "-Werror", "-I" + gen.Work(), "-I" + gen.At("inc"), "-I" + CppStubDir()};
    for (const std::string& d : defines)
        options.push_back("-D" + d);
    return CheckCppSyntax(gen.At("unit.cpp"), options);
}

TEST_F(CppEngineTest, EveryHeaderCompilesWhenIncludedTwice)
{
    const struct {
        const char* what;
        std::function<void(TCppOptions&)> set;
    } variants[] = {
        {"defaults", [](TCppOptions&) {}},
        {"everything",
            [](TCppOptions& o) {
                o.LegalTemplate = "Test Legal";
                o.Namespace = "acme";
                o.DefineClassSymbols = 1;
                o.StdInclude = "geo/point.h";
                o.HeaderComments[CMT_HISTORY] = 1;
            }},
        {"C-style comments",
            [](TCppOptions& o) {
                o.CStyleComments = 1;
                o.DefineClassSymbols = 1;
                o.LegalTemplate = "Test Legal";
            }},
        {"plain namespaces",
            [](TCppOptions& o) {
                o.SetUseNamespaceMacro(0);
                o.Namespace = "acme::tools";
            }},
        {"no comments",
            [](TCppOptions& o) {
                for (LONG32& on : o.HeaderComments)
                    on = 0;
            }},
        {"Borland guard", [](TCppOptions& o) { o.ClassHeaderStyle = COND_BORLAND; }},
        {"Microsoft guard", [](TCppOptions& o) { o.ClassHeaderStyle = COND_MICROSOFT; }},
        {"custom guards",
            [](TCppOptions& o) {
                o.ClassHeaderStyle = COND_CUSTOM1;
                o.DefaultIncludeStyle = COND_CUSTOM2;
            }},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.what);
        // Starts each variant from the defaults, so that no setting of the previous one stays
        // behind.
        options = TCppOptions();
        options.LegalTemplate = "";
        options.GenSource = 0;
        // The previous variant's header is still at the path. These two settings make sure that it
        // is replaced and not skipped or asked about, or the compiler would check the wrong text.
        options.ModifiedOnly = 0;
        options.OverwriteModified = Yes;
        // Applied after the common settings, so a variant could also override those.
        v.set(options);
        ASSERT_EQ(Run(), 1) << status;
        EXPECT_EQ(CompileTwice(gen, shape::kHeader, {}), "");
        // The same header once more with the symbols defined, so that code which depends on them
        // is compiled in both states.
        EXPECT_EQ(CompileTwice(gen, shape::kHeader, {"USE_SHAPES", "WIN32=1"}), "");
    }
}

}  // namespace
