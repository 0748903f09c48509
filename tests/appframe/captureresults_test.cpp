// The code analysis results (dialog 137): the counts written into the
// template's texts, the non-zero counts in bold, "&View Log..." opening the
// log through the toolbox (a failure shown), the buttons' answers, and the
// capture library's results reaching the dialog through the installed
// capture UI.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFont>
#include <QWidget>

#include "appframe/app/appmodule.h"
#include "appframe/app/toolbox.h"
#include "appframe/dialogs/captureresults.h"
#include "kernel/status.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"

namespace {

class TTestApp : public TZorvaneApp {
public:
    // Answers 1 without making a window, so the tests get an application object but no frame.
    int CreateMainWindow() override { return 1; }
};

// A toolbox that records the files it is asked to edit, failing when told.
class TEditingToolbox : public TStandardToolbox {
public:
    using TStandardToolbox::TStandardToolbox;
    // The file is recorded before `fail` is looked at, so a call that fails appears in `edited`
    // too.
    int Edit(const char* file) override
    {
        edited.emplace_back(file);
        return fail ? Fail(ESP_FILE_NOT_FOUND, file) : 1;
    }
    std::vector<std::string> edited;
    int fail = 0;
};

class CaptureResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        app.UseSystem(&sys.System());
    }
    void TearDown() override
    {
        // Hooks are kept by template number outside the fixture, and the tests' lambdas capture
        // locals by reference. An empty hook takes them out before a later test could run one.
        AfxSetDialogHook(137, {});
        app.UseSystem(nullptr);
    }
    static bool Bold(const CDialog& d, int id) { return ControlWidget(d, id)->font().weight() >= QFont::Bold; }

    TSystemFixture sys{"zrvn-captureresults"};
    TUiAssetsModule assets;
    TTestApp app;
};

TEST_F(CaptureResultsTest, CountsFillTheTextsAndTheNonZeroOnesAreBold)
{
    TEditingToolbox toolbox(&app);
    // The numbers are lines, files, errors, warnings and informational messages, in that order:
    // 1200, 14, 2, 0 and 5.
    TCaptureAnalysisResultsDialog dialog(nullptr, &toolbox, 1200, 14, 2, 0, 5, "/tmp/capture.log");
    std::vector<std::string> texts;
    std::vector<bool> bold;
    // The hook runs inside DoModal, while the controls exist. It has to end the dialog itself, or
    // DoModal would not come back.
    AfxSetDialogHook(137, [&](CDialog& d) {
        for (int id = 114; id <= 118; ++id)
            texts.push_back(d.GetDlgItemText(id));
        for (int id = 115; id <= 117; ++id)
            bold.push_back(Bold(d, id));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Analyzed 1200 lines of code in 14 files.  There were:", "2 serious errors;",
            "0 warnings; and", "5 informational messages.", "Details have been logged to:\n   /tmp/capture.log"}));
    // Controls 115 to 117 hold the counts 2, 0 and 5, so only the middle one stays in the normal
    // weight.
    EXPECT_EQ(bold, (std::vector<bool>{true, false, true}));
}

TEST_F(CaptureResultsTest, ViewLogOpensTheLogAndShowsAFailure)
{
    TEditingToolbox toolbox(&app);
    TCaptureAnalysisResultsDialog dialog(nullptr, &toolbox, 1, 1, 0, 0, 0, "/tmp/capture.log");
    // The first click succeeds and the second fails. The dialog outlives both, since the click on
    // OK still gives the answer, and the single message counted below belongs to the second click.
    AfxSetDialogHook(137, [&](CDialog& d) {
        Click(d, 119);
        toolbox.fail = 1;
        Click(d, 119);
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(toolbox.edited, (std::vector<std::string>{"/tmp/capture.log", "/tmp/capture.log"}));
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Messages()[0].kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Messages()[0].status, ESP_FILE_NOT_FOUND);
}

TEST_F(CaptureResultsTest, TheCaptureUIShowsTheResultsAndPassesTheAnswer)
{
    TCaptureUIWithDialogs ui;
    TCaptureResults results;
    results.lines = 30;
    results.files = 2;
    results.warnings = 1;
    results.logPath = "run.log";
    std::string shown;
    for (int button : {IDOK, IDCANCEL}) {
        // Set anew in each round, because the lambda refers to the loop's `button`, which ends
        // with the round.
        AfxSetDialogHook(137, [&](CDialog& d) {
            shown = d.GetDlgItemText(114) + "|" + d.GetDlgItemText(116);
            Click(d, button);
        });
        EXPECT_EQ(ui.ShowResults(results), button == IDOK ? TCaptureUI::AnswerOk : TCaptureUI::AnswerCancel);
        EXPECT_EQ(shown, "Analyzed 30 lines of code in 2 files.  There were:|1 warnings; and");
    }
}

TEST(CaptureResultsFormat, EachConversionTakesTheNextValue)
{
    struct TCase {
        const char* format;
        std::vector<std::string> values;
        const char* text;
    };
    // A "%%" becomes one percent sign and takes no value. A conversion left without a value stays
    // as written, as does a lone "%" at the end. "%x" is copied and takes nothing, so the 3 goes
    // to the "%d" after it.
    for (const TCase& c : {TCase{"%d of %d", {"1", "2"}, "1 of 2"}, TCase{"100%% %s", {"x"}, "100% x"},
             TCase{"%d and %d", {"7"}, "7 and %d"}, TCase{"50%", {"1"}, "50%"}, TCase{"%x %d", {"3"}, "%x 3"}}) {
        EXPECT_EQ(TCaptureAnalysisResultsDialog::FormatText(c.format, c.values), c.text) << c.format;
    }
}

}  // namespace
