// The fleet intake analysis: headers before sources whatever the row order,
// rows analysed before skipped with their log item and counts, a cancel in
// the header pass ending the whole analysis, a file that cannot be opened,
// and the log's closing lines exactly.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "intake/fianalysis.h"
#include "kernel/capturelog.h"
#include "kernel/status.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

using Row = TFIAnalysis::Row;

// A status dialog that reports a cancel once the file line shows `path`, and
// keeps whether each Begin allowed a cancel and whether it is open.
class TCancelAtFile : public TRecordingStatusDialog {
public:
    int IsCanceled() const override { return !cancelAt.empty() && Text(1) == cancelAt; }
    int Begin(int allowCancel) override
    {
        // Recorded before forwarding, so the vector's size is also the number of times the dialog
        // was opened: {1} means one Begin, with cancel allowed.
        allowed.push_back(allowCancel);
        return TRecordingStatusDialog::Begin(allowCancel);
    }
    std::string cancelAt;
    std::vector<int> allowed;
};

// Each test gets a fresh fixture, but all calls to Run within one test share its table, log, rows
// and dialogs. The tests that run twice depend on this.
class FIAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, and the test body is then not run.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        WriteText(sys.At("src/shape.cpp"), "#include \"shape.h\"\nint Shape::Area() const { return 0; }\n");
        WriteText(sys.At("inc/shape.h"), "class Shape {\npublic:\n    int Area() const;\n};\n");
        WriteText(sys.At("inc/other.h"), "class Other {\n};\n");
        log.SetName(sys.At("project.log").c_str());
        // The source is listed before its header on purpose, so that a header-first result can't
        // come from row order. The tests use these positions: 0 is the source, 1 its header, 2 the
        // unselected header.
        rows = {{sys.At("src/shape.cpp"), TFISourceType::Source, true},
            {sys.At("inc/shape.h"), TFISourceType::Header, true},
            {sys.At("inc/other.h"), TFISourceType::Header, false}};
    }
    // Builds a new analysis for each call, so anything a second call remembers comes from the
    // fixture, such as the statuses in rows. The dialogs' records also add up over calls.
    int Run(TFIAnalysis::Summary& summary, TFIAnalysis::GoOnQuestion goOn = nullptr)
    {
        TFIAnalysis analysis(&sys.System(), table, log, options, &dialog, goOn);
        analysis.UseSetupDialog(&setup);
        const int ok = analysis.Run(rows, summary);
        // Checked for ended runs too: a cancel or a declined question shows in summary.ended, not
        // as an error status.
        EXPECT_EQ(analysis.Status(), 0);
        return ok;
    }
    std::string Log() { return ReadText(sys.At("project.log")); }
    // Reads the log from disk again on each call and gives the offset of the first match, or npos
    // when the text is absent.
    size_t Find(const std::string& text) { return Log().find(text); }

    // Must stay ahead of table and log: members are built in declaration order, and both take the
    // address of its system.
    TSystemFixture sys{"zrvn-fi-analysis"};
    TCaptureSymbolTable table{&sys.System()};
    TCaptureLogfile log{&sys.System()};
    TFICaptureOptions options;
    TCancelAtFile dialog;
    TCancelAtFile setup;
    std::vector<Row> rows;
};

TEST_F(FIAnalysisTest, HeadersGoFirstAndOnlySelectedRowsAreParsed)
{
    TFIAnalysis::Summary summary;
    ASSERT_EQ(Run(summary), 1);
    EXPECT_EQ(summary.files, 2);
    // The unselected third row counts neither as analysed nor as skipped.
    EXPECT_EQ(summary.skipped, 0);
    EXPECT_FALSE(summary.ended);
    EXPECT_EQ(rows[0].status, TFIAnalysis::Analyzed);
    EXPECT_EQ(rows[1].status, TFIAnalysis::Analyzed);
    EXPECT_EQ(rows[2].status, TFIAnalysis::NotAnalyzed);
    const size_t header = Find("File: " + rows[1].path);
    const size_t source = Find("File: " + rows[0].path);
    ASSERT_NE(header, std::string::npos) << Log();
    ASSERT_NE(source, std::string::npos) << Log();
    EXPECT_LT(header, source);
    EXPECT_EQ(Find("File: " + rows[2].path), std::string::npos);
    EXPECT_NE(Find("\n-------- Analyzing ------------------------------------------------\n"), std::string::npos);
    // The expected line is built from the run's own line count, so the check further down that the
    // count is above zero keeps it meaningful.
    EXPECT_NE(Find(TFIAnalysis::AnalyzedLine(summary.lines, 2)), std::string::npos);
    EXPECT_GT(summary.lines, 0);
    EXPECT_EQ(Find("Skipped:"), std::string::npos);
}

TEST_F(FIAnalysisTest, TheSetUpDialogHasNoCancelAndTheAnalysisDialogNamesItsLines)
{
    TFIAnalysis::Summary summary;
    ASSERT_EQ(Run(summary), 1);
    EXPECT_EQ(setup.allowed, std::vector<int>{0});
    EXPECT_EQ(setup.ends, 1);
    EXPECT_EQ(setup.Text(0), "Setting up for Analysis...");
    EXPECT_EQ(setup.Text(-1), "Loading:");
    EXPECT_EQ(setup.Text(1), "Capture Dictionary");

    EXPECT_EQ(dialog.allowed, std::vector<int>{1});
    EXPECT_EQ(dialog.ends, 1);
    EXPECT_EQ(dialog.IsOpen(), 0) << "closed before the log's closing lines";
    EXPECT_EQ(dialog.Text(0), "#12") << "Analyzing";
    EXPECT_EQ(dialog.Text(-1), "#17") << "File:";
    EXPECT_EQ(dialog.Text(-2), "#16") << "Class:";
    EXPECT_EQ(dialog.Text(-3), "#18") << "Member:";
    // Headers first on the file line; the parser names the class it is at.
    EXPECT_EQ(dialog.Texts(1), (std::vector<std::string>{rows[1].path, rows[0].path}));
    const std::vector<std::string> classes = dialog.Texts(2);
    EXPECT_NE(std::find(classes.begin(), classes.end(), "Shape"), classes.end()) << ::testing::PrintToString(classes);
}

TEST_F(FIAnalysisTest, ASecondRunSkipsEveryRowWithOneItemEach)
{
    TFIAnalysis::Summary first;
    ASSERT_EQ(Run(first), 1);
    // Removes the first run's log so that only the second run's items are counted; the rows keep
    // their Analyzed status.
    ASSERT_TRUE(log.Delete());
    TFIAnalysis::Summary second;
    ASSERT_EQ(Run(second), 1);
    EXPECT_EQ(second.files, 0);
    EXPECT_EQ(second.skipped, 2);
    const std::string text = Log();
    size_t items = 0;
    for (size_t at = text.find("3055"); at != std::string::npos; at = text.find("3055", at + 1))
        ++items;
    EXPECT_EQ(items, 2u) << text;
    EXPECT_NE(text.find("Skipping analysis... (file already analyzed)"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAnalyzed:  0 lines of code in 0 files\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSkipped:   2 previously analyzed files\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLogged:    0 errors, 0 warnings, 2 informational messages\n"), std::string::npos) << text;
}

TEST_F(FIAnalysisTest, ACancelInTheHeaderPassEndsTheAnalysis)
{
    // The header is shown first, so the cancel comes before the source's turn.
    dialog.cancelAt = rows[1].path;
    TFIAnalysis::Summary summary;
    ASSERT_EQ(Run(summary), 1);
    EXPECT_TRUE(summary.ended);
    EXPECT_EQ(rows[1].status, TFIAnalysis::AnalyzedWithErrors);
    // No source is parsed after a cancel among the headers.
    EXPECT_EQ(rows[0].status, TFIAnalysis::NotAnalyzed);
    EXPECT_EQ(Find("File: " + rows[0].path), std::string::npos) << Log();
    EXPECT_NE(Find("\nAnalyzed:  "), std::string::npos);
}

TEST_F(FIAnalysisTest, AFileThatCannotBeOpenedAsksAndADeclineEndsTheAnalysis)
{
    rows[1].path = sys.At("inc/gone.h");
    std::vector<std::string> asked;
    const auto decline = [&asked](ESP& failure) {
        EXPECT_EQ(failure.Status(), ESP_CANT_OPEN_INPUT);
        // DiagMsg may be null, and a std::string must not be built from a null pointer.
        asked.push_back(failure.DiagMsg() ? failure.DiagMsg() : "");
        return false;
    };
    TFIAnalysis::Summary summary;
    ASSERT_EQ(Run(summary, decline), 1);
    EXPECT_EQ(asked, std::vector<std::string>{sys.At("inc/gone.h")});
    EXPECT_TRUE(summary.ended);
    EXPECT_EQ(rows[0].status, TFIAnalysis::NotAnalyzed);

    // Going on parses the source.
    ASSERT_TRUE(log.Delete());
    TFIAnalysis::Summary again;
    // The missing header is still selected, so the question comes up again. The source was left
    // NotAnalyzed by the declined run, so it is parsed now instead of skipped.
    ASSERT_EQ(Run(again, [](ESP&) { return true; }), 1);
    EXPECT_FALSE(again.ended);
    EXPECT_EQ(rows[0].status, TFIAnalysis::Analyzed);
}

}  // namespace
