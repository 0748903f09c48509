// The fleet intake's capture and web runs: classes taken by name rather than
// by row, the DX file rewritten by each run, the log's labels exactly, a
// cancel that stops the loop and is logged as an error, the web run's fixed
// options, and what the end of a capture asks of the class foundry.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "capture/csrrecords.h"
#include "capture/ficaptureoptions.h"
#include "capture/symboltable.h"
#include "intake/fianalysis.h"
#include "intake/ficapturerun.h"
#include "kernel/capturelog.h"
#include "support/kernel/recording_status.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"

namespace {

// Cancels once the class line shows `cancelAt`.
class TCancelAtClass : public TRecordingStatusDialog {
public:
    // An empty cancelAt switches cancelling off, so the fixture's dialog lets a run finish unless
    // a test sets a class name. The whole class line has to equal that name; a partial match does
    // not cancel.
    int IsCanceled() const override { return !cancelAt.empty() && Text(1) == cancelAt; }
    std::string cancelAt;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class FICaptureRunTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can rely on a filled
    // table and on Named finding the three classes.
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        // The classes are declared in reverse alphabetical order, so a result in name order cannot
        // come from keeping the order of declaration.
        WriteText(sys.At("inc/shapes.h"),
            "class Zeta {\npublic:\n    int z;\n};\n\nclass Beta {\npublic:\n    int b;\n};\n\n"
            "class Alpha {\npublic:\n    int a;\n};\n");
        log.SetName(sys.At("p.log").c_str());
        std::vector<TFIAnalysis::Row> rows = {{sys.At("inc/shapes.h"), TFISourceType::Header, true}};
        // The analysis is only the means of filling the table. It ends with SetUp, while the
        // records it produced stay reachable through the table for the captures that follow.
        TFIAnalysis analysis(&sys.System(), table, log, options, nullptr, nullptr);
        TFIAnalysis::Summary summary;
        ASSERT_EQ(analysis.Run(rows, summary), 1);
        // The analysis writes to the same log, so its output is removed and Log() shows only what
        // a capture or web run wrote.
        ASSERT_TRUE(log.Delete());
        // Each record gets its position in the class list as its row number. The pointers are
        // borrowed from the table and are not freed here.
        for (CsrClass* record = table.GetClassList().first; record != nullptr; record = record->next)
            rowsOfTable.emplace_back(static_cast<int>(rowsOfTable.size()), record);
        ASSERT_EQ(rowsOfTable.size(), 3u);
        dx = TFICaptureRun::DxPathOf(sys.At("p.zcp"));
    }
    // Gives null for a name the table lacks. ClassOrder passes over such an entry, but a list
    // built by hand, such as {Named("Alpha")}, would carry the null into the run.
    CsrClass* Named(const char* name)
    {
        for (const auto& row : rowsOfTable)
            if (std::string(row.second->name) == name)
                return row.second;
        return nullptr;
    }
    // Every call makes a new run over the shared table, log and dialog, so a second call meets the
    // DX file and log of the first. The status is checked with EXPECT because a fatal assertion
    // cannot be used in a function that returns a value. It has to be 0 even after a cancel.
    int Run(TFICaptureRun::Kind kind, const std::vector<CsrClass*>& classes, TFICaptureRun::Summary& summary,
        TFICaptureOptions& with)
    {
        TFICaptureRun run(&sys.System(), table, log, &dialog);
        const int ok = run.Run(kind, dx, with, classes, summary);
        EXPECT_EQ(run.Status(), 0);
        return ok;
    }
    std::string Log() { return ReadText(sys.At("p.log")); }

    // The table and the log are given the address of this fixture's system, so it has to be
    // declared before them: members are built in this order and destroyed in reverse.
    TSystemFixture sys{"zrvn-fi-capture"};
    TCaptureSymbolTable table{&sys.System()};
    TCaptureLogfile log{&sys.System()};
    TFICaptureOptions options;
    TCancelAtClass dialog;
    std::vector<std::pair<int, CsrClass*>> rowsOfTable;
    std::string dx;
};

TEST_F(FICaptureRunTest, ClassesGoByNameNotByRow)
{
    // Row 0 is Zeta and row 1 is Alpha, so ordering by row would put Zeta first.
    std::vector<CsrClass*> order = TFICaptureRun::ClassOrder({{0, Named("Zeta")}, {1, Named("Alpha")}});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_STREQ(order[0]->name, "Alpha");
    EXPECT_STREQ(order[1]->name, "Zeta");
    // Unselected rows are not asked for; a row without a record is passed over.
    order = TFICaptureRun::ClassOrder({{2, Named("Beta")}, {5, nullptr}});
    ASSERT_EQ(order.size(), 1u);
    EXPECT_STREQ(order[0]->name, "Beta");
}

TEST_F(FICaptureRunTest, CaptureWritesTheDxFileInNameOrderWithTheLogLabels)
{
    TFICaptureRun::Summary summary;
    ASSERT_EQ(Run(TFICaptureRun::Capture, TFICaptureRun::ClassOrder({{0, Named("Zeta")}, {1, Named("Alpha")}}), summary,
                  options),
        1);
    EXPECT_EQ(dx, sys.At("p.dx"));
    const std::string text = ReadText(dx);
    const size_t alpha = text.find("Alpha");
    const size_t zeta = text.find("Zeta");
    ASSERT_NE(alpha, std::string::npos) << text;
    ASSERT_NE(zeta, std::string::npos) << text;
    EXPECT_LT(alpha, zeta);
    // Beta is in the table but was not passed to the run, so its absence shows that the list, not
    // the table, decides what is exported.
    EXPECT_EQ(text.find("Beta"), std::string::npos);
    EXPECT_EQ(summary.exported, 2);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.logged.errors, 0);

    const std::string logText = Log();
    EXPECT_NE(
        logText.find("\n-------- Capturing ------------------------------------------------\n"), std::string::npos)
        << logText;
    EXPECT_NE(logText.find("\nCaptured:  2 objects\n"), std::string::npos) << logText;
    EXPECT_NE(logText.find("Logged:    0 errors, "), std::string::npos) << logText;
    // The recorded text is compared in its number form; the words after << only appear when the
    // check fails.
    EXPECT_EQ(dialog.Text(0), "#3") << "Exporting";
    EXPECT_EQ(dialog.Text(-1), "#16") << "Class:";
    EXPECT_EQ(dialog.Text(-2), "#18") << "Member:";
    EXPECT_EQ(dialog.ends, dialog.begins);

    // A second capture replaces the file rather than adding to it, once the
    // user agreed to overwrite it.
    sys.Dialog().Answer(1);
    ASSERT_EQ(Run(TFICaptureRun::Capture, {Named("Alpha")}, summary, options), 1);
    const std::string again = ReadText(dx);
    // The name may occur several times in one export, so the count is compared with the first
    // file's instead of a fixed number. Appending would have raised it.
    EXPECT_EQ(Count(again, "Alpha"), Count(text, "Alpha"));
    EXPECT_EQ(again.find("Zeta"), std::string::npos) << again;
}

TEST_F(FICaptureRunTest, ACancelAfterTheFirstClassStopsTheLoopAndIsLoggedAsAnError)
{
    // In name order the run meets Alpha, Beta, Zeta. The dialog reports the cancel when the class
    // line shows Beta, which leaves Alpha as the one finished class.
    dialog.cancelAt = "Beta";
    const std::vector<CsrClass*> order =
        TFICaptureRun::ClassOrder({{0, Named("Zeta")}, {1, Named("Beta")}, {2, Named("Alpha")}});
    TFICaptureRun::Summary summary;
    // A cancelled run still returns 1, so a caller has to read summary.cancelled to tell it from a
    // complete one.
    ASSERT_EQ(Run(TFICaptureRun::Capture, order, summary, options), 1);
    EXPECT_TRUE(summary.cancelled) << Log();
    EXPECT_EQ(summary.exported, 1) << "Alpha; Beta was cancelled, and is not captured";
    EXPECT_EQ(summary.logged.errors, 1);
    const std::string text = ReadText(dx);
    EXPECT_NE(text.find("Alpha"), std::string::npos);
    EXPECT_EQ(text.find("Beta"), std::string::npos);
    EXPECT_EQ(text.find("Zeta"), std::string::npos);
    // This style does send a request when no errors are logged, so the refusal here comes from the
    // error that the cancel added.
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT;
    EXPECT_FALSE(TFICaptureRun::ImportAfter(options, summary.logged).send);
}

TEST_F(FICaptureRunTest, TheWebRunUsesItsOwnOptionsAndLabels)
{
    // These six values all differ from what the web run needs, so the checks below show that
    // WebOptions replaces saved settings and does not just fill gaps.
    options.ExistAction = EXIST_ERROR;
    options.NoExistAction = NOEXIST_ERROR;
    options.PreserveClassIds = 0;
    options.Keywords = "saved";
    options.Owner = "someone";
    options.ExportSkeletons = 1;
    TFICaptureOptions web = options;
    TFICaptureRun::WebOptions(web, sys.At("sub/Widgets.zcp"));
    EXPECT_EQ(web.ExistAction, EXIST_UPDATE);
    EXPECT_EQ(web.NoExistAction, NOEXIST_CREATE);
    EXPECT_EQ(web.PreserveClassIds, 1);
    EXPECT_EQ(web.LookForClass, 1);
    EXPECT_EQ(web.HeaderNameStyle, TFICaptureOptions::NAME_CAPTURED);
    EXPECT_EQ(web.SourceNameStyle, TFICaptureOptions::NAME_CAPTURED);
    EXPECT_STREQ(web.Keywords, "");
    // The owner is the project's file name without folder and extension: sub/Widgets.zcp gives
    // Widgets.
    EXPECT_STREQ(web.Owner, "Widgets");
    EXPECT_EQ(web.ExportSkeletons, 0);

    TFICaptureRun::Summary summary;
    ASSERT_EQ(Run(TFICaptureRun::WebSite, {Named("Alpha")}, summary, web), 1);
    const std::string logText = Log();
    EXPECT_NE(
        logText.find("\n-------- Generating Web Site --------------------------------------\n"), std::string::npos)
        << logText;
    EXPECT_NE(logText.find("\nDocumented:  1 objects\n"), std::string::npos) << logText;
    // The padding follows the longer label: "Documented:" plus two spaces is 13 characters, so
    // "Logged:" takes six spaces here, against four beside "Captured:".
    EXPECT_NE(logText.find("Logged:      0 errors, "), std::string::npos) << logText;
    EXPECT_NE(ReadText(dx).find("Alpha"), std::string::npos);
}

TEST(FICaptureImportTest, WhatTheEndOfACaptureAsksOfTheFoundry)
{
    using Style = TFICaptureOptions::PROCESSINGSTYLE;
    // The first four fields are the input and the last three the expected request. Warnings alone
    // do not stop a request, as the row with 3 warnings shows, but a single error does. When
    // nothing is sent, appWizard and marked stay 0 even if deleteDx is 1.
    struct Case {
        Style style;
        int deleteDx;
        int errors;
        int warnings;
        bool send;
        int appWizard;
        int marked;
    } cases[] = {
        {TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT, 1, 0, 0, true, 1, 1},
        {TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT, 0, 0, 3, true, 1, 0},
        {TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT, 1, 0, 0, true, 0, 1},
        {TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT, 0, 0, 0, true, 0, 0},
        {TFICaptureOptions::PROCESS_DX_ONLY, 1, 0, 0, false, 0, 0},
        {TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT, 1, 1, 0, false, 0, 0},
        {TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT, 1, 2, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        TFICaptureOptions options;
        options.ProcessingStyle = c.style;
        options.DeleteDxFile = c.deleteDx;
        // The braces zero the remaining counters, so only the errors and warnings set below can
        // affect the result.
        TCaptureLogfile::LOG_STATS logged{};
        logged.errors = c.errors;
        logged.warnings = c.warnings;
        const TFICaptureRun::ImportRequest request = TFICaptureRun::ImportAfter(options, logged);
        // The checks in the loop do not stop at a failure, so the trace names the row that each
        // message belongs to.
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " delete " << c.deleteDx << " errors " << c.errors
                                          << " warnings " << c.warnings);
        EXPECT_EQ(request.send, c.send);
        EXPECT_EQ(request.appWizard, c.appWizard);
        EXPECT_EQ(request.marked, c.marked);
    }
}

}  // namespace
