// The message dialog: which messages are shown, in which template, with what
// header, what is logged, what the caller gets back and what status the
// message keeps, driven through the modal hook over a system of the build.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFont>
#include <QtTest/QTest>

#include "appframe/dialogs/espdialog.h"
#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"
#include "ui/statictext.h"
#include "ui/winapp.h"

namespace {

constexpr int kStatus = ESP_INVALID_INPUT;  // 1028, known to the message library
constexpr int kUnknownStatus = 987654;      // unknown to it

// What a message dialog showed, read from inside its modal loop.
struct TSeen {
    int templateId = 0;
    std::string header;
    std::string body;
    std::string caption;
    bool cancelEnabled = false;
    bool detailsVisible = false;
    HICON icon = nullptr;
    // Whether the template has the question line 105, and it is bold.
    bool hasQuestion = false;
    // Stays false when there is no question line, which lets a test compare it with hasQuestion.
    bool questionBold = false;
};

// Replaces the suite's scripted dialog by the real one, for which Answer plays the user. Options
// reach the system through the user profile, dialogs are recorded in `shown` and the log is read
// back from its file, so a test sees all three results of a message.
class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        // From here on messages go to the real dialog. TearDown undoes this and installs the
        // scripted one again.
        RegisterZorvaneESPDialog(&System());
        logPath = sys.At("esp.log");
    }
    void TearDown() override
    {
        // The hooks capture this fixture and outlive it unless they are removed.
        for (int id : {139, 140, 141})
            AfxSetDialogHook(id, {});
        TESPMessageDialog::SetOptionsSheet({});
        UnregisterZorvaneESPDialog(&System());
        System().SetESPDialog(&sys.Dialog());
    }
    TSystem& System() { return sys.System(); }

    // Writes the message options into the user profile, where the system
    // reads them before each message.
    void SetOptions(int quiet, int log, int infoLevel = INFOLEVEL_DISPLAY, int warningLevel = WARNINGLEVEL_DISPLAY)
    {
        // The two level functions return references, hence the assignments to calls. The level
        // defaults show every message, so a test that names only quiet and log gets a dialog
        // unless quiet is set.
        TESPOptions options;
        options.QuietMode = quiet;
        options.LogToFile = log;
        options.LogFile = logPath.c_str();
        options.InteractiveInfoLevel() = infoLevel;
        options.InteractiveWarningLevel() = warningLevel;
        ASSERT_EQ(options.Save(System().GetUserProfile()), 1);
    }
    // The name of a warning level in the profile's enumeration list.
    std::string LevelName(int level)
    {
        char name[64] = "";
        // The levels' names come from the same enumeration 19 that the profile uses, so no test
        // has to spell one.
        EXPECT_EQ(System().GetUserProfile()->MapEnum(19, level, name, sizeof name), 1);
        return name;
    }
    // An entry of its own for one status, kept under the status number as key: 1028 becomes
    // "1028". A null text removes the entry again.
    void SetStatusLevel(int status, const char* text)
    {
        System().GetUserProfile()->WriteString("ESP Options", std::to_string(status).c_str(), text);
    }

    // Answers every message dialog with a click on `button` and records what
    // it showed.
    void Answer(int button)
    {
        // Hooks all three templates and not just the expected one. A message that picks the wrong
        // template is then recorded with its id. Calling Answer again replaces the earlier answer.
        for (int id : {139, 140, 141}) {
            AfxSetDialogHook(id, [this, id, button](CDialog& dialog) {
                TSeen seen;
                seen.templateId = id;
                seen.header = dialog.GetDlgItemText(101);
                seen.body = dialog.GetDlgItemText(102);
                seen.caption = dialog.GetWindowText();
                seen.cancelEnabled = dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled();
                seen.detailsVisible = AfxWidgetOf(dialog.GetDlgItem(ID_HELP))->isVisibleTo(AfxWidgetOf(&dialog));
                // Leaves icon null if control 100 is no static control, which the icon test then
                // reports.
                if (auto* picture = dynamic_cast<CStatic*>(dialog.GetDlgItem(100)))
                    seen.icon = picture->GetIcon();
                if (CWnd* question = dialog.GetDlgItem(105)) {
                    seen.hasQuestion = true;
                    // At least bold, so a heavier weight from the platform's font passes too.
                    seen.questionBold = AfxWidgetOf(question)->font().weight() >= QFont::Bold;
                }
                // Recorded before any click, because the clicks may change the dialog or close it.
                shown.push_back(seen);
                // Lets a test act in the open dialog, for example press another button, before the
                // answer closes it.
                if (answerHook)
                    answerHook(dialog);
                // Qt ignores clicks on a disabled button, so a test must choose one that is
                // enabled for its kind of message, or the dialog would stay open.
                QTest::mouseClick(AfxWidgetOf(dialog.GetDlgItem(button)), Qt::LeftButton);
            });
        }
    }

    // A log that was never created gives an empty list, just like an empty file, so "not logged"
    // needs no separate check.
    std::vector<std::string> LogLines()
    {
        std::ifstream in(logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TSystemFixture sys{"zrvn-espdialog"};
    TUiAssetsModule assets;
    std::string logPath;
    std::vector<TSeen> shown;
    std::function<void(CDialog&)> answerHook;
};

enum TKind { kError, kWarning, kInfo };

// One row of the decision table: the settings in force, the message's kind and the button pressed,
// then the expected dialog, log header, return value and remaining status.
struct TCase {
    const char* name;
    TKind kind;
    int quiet;
    int log;
    int infoLevel;
    int warningLevel;
    // In quiet mode: the warning's own entry, a level, -1 for none, -2 for a
    // text that is no level.
    int entry;
    // 0 where no dialog is expected; 6 and 7 are Yes and No.
    int button;
    // Expected.
    int templateId;      // 0: not shown
    const char* header;  // of the dialog or the log line; null: not logged
    // Not checked for information messages, as InfoMsg returns nothing.
    int result;
    int finalStatus;
};

// clang-format off
const TCase kCases[] = {
    {"error shown and logged", kError, 0, 1, 2, 2, -1, IDOK, 139, "Error #1028", 0, 0},
    {"error shown, not logged", kError, 0, 0, 2, 2, -1, IDOK, 139, nullptr, 0, 0},
    {"error in quiet mode only logged", kError, 1, 1, 2, 2, -1, 0, 0, "Error #1028", 0, 0},
    {"error in quiet mode without log", kError, 1, 0, 2, 2, -1, 0, 0, nullptr, 0, 0},
    {"warning answered Yes", kWarning, 0, 1, 2, 2, -1, 6, 140, "Warning #1028", 1, 0},
    {"warning answered No", kWarning, 0, 1, 2, 2, -1, 7, 140, "Warning #1028", 0, ESP_CANCELED},
    {"warning at level Confirm is an error", kWarning, 0, 1, 2, 3, -1, 6, 140, "Error #1028", 1, 0},
    {"warning at level Log", kWarning, 0, 1, 2, 1, -1, 0, 0, "Warning #1028", 1, 0},
    {"warning at level Ignore", kWarning, 0, 1, 2, 0, -1, 0, 0, nullptr, 1, 0},
    {"quiet warning without an entry", kWarning, 1, 1, 2, 2, -1, 0, 0, "Warning #1028", 1, 0},
    {"quiet warning with entry Confirm", kWarning, 1, 1, 2, 2, 3, 0, 0, "Error #1028", 1, 0},
    {"quiet warning with entry Log", kWarning, 1, 1, 2, 3, 1, 0, 0, "Warning #1028", 1, 0},
    {"quiet warning with entry Ignore", kWarning, 1, 1, 2, 3, 0, 0, 0, nullptr, 1, 0},
    {"quiet warning with entry Display", kWarning, 1, 1, 2, 3, 2, 0, 0, "Warning #1028", 1, 0},
    {"quiet warning with an entry that is no level", kWarning, 1, 1, 2, 2, -2, 0, 0, "Warning #1028", 1, 0},
    {"quiet warning without log", kWarning, 1, 0, 2, 2, -1, 0, 0, nullptr, 1, 0},
    {"information shown", kInfo, 0, 1, 2, 2, -1, IDCANCEL, 141, "Info #1028", 0, 0},
    {"information at level Log", kInfo, 0, 1, 1, 2, -1, 0, 0, "Info #1028", 0, 0},
    {"information at level Ignore", kInfo, 0, 1, 0, 2, -1, 0, 0, nullptr, 0, 0},
    {"information in quiet mode", kInfo, 1, 1, 2, 2, -1, 0, 0, "Info #1028", 0, 0},
};
// clang-format on

TEST_F(MessageDialogTest, DecisionTable)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The log is appended to the same path by each row, so the previous line has to go before
        // the count of lines means anything.
        std::remove(logPath.c_str());
        shown.clear();
        SetOptions(c.quiet, c.log, c.infoLevel, c.warningLevel);
        // In the row with "NoSuchLevel" the text names no level, and the warning is handled as if
        // it had no entry: it is logged as a warning. The last branch clears the entry of an
        // earlier row, which the profile would otherwise keep.
        if (c.entry == -2)
            SetStatusLevel(kStatus, "NoSuchLevel");
        else if (c.entry >= 0)
            SetStatusLevel(kStatus, LevelName(c.entry).c_str());
        else
            SetStatusLevel(kStatus, nullptr);
        // Rows without a button install no answer, but the hooks of an earlier row are still
        // there, so a dialog shown against the table would be recorded in `shown`.
        if (c.button != 0)
            Answer(c.button);

        // Built anew for each row, because showing a message changes its status: 1028 is back at 0
        // afterwards, or at ESP_CANCELED when a warning was answered No.
        ESP message;
        message.Fail(kStatus, "the diagnostic", "the location");
        int result = 0;
        if (c.kind == kError)
            result = System().ErrorMsg(message);
        else if (c.kind == kWarning)
            result = System().WarningMsg(message);
        else
            System().InfoMsg(message);

        if (c.templateId == 0) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].templateId, c.templateId);
            // A null header stands for "not logged" and says nothing about the dialog, so the row
            // of an error that is shown but not logged leaves the dialog's header unchecked.
            if (c.header != nullptr) {
                EXPECT_EQ(shown[0].header, c.header);
            }
        }
        std::vector<std::string> lines = LogLines();
        if (c.header == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // The header is the middle field of a log line. Searching with both semicolons keeps a
            // header from matching inside the body.
            EXPECT_NE(lines[0].find(std::string(";") + c.header + ";"), std::string::npos) << lines[0];
        }
        if (c.kind != kInfo) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(message.Status(), c.finalStatus);
    }
}

TEST_F(MessageDialogTest, TheIconIsTheStandardIconOfTheModeAndTheQuestionLineIsBold)
{
    struct Case {
        const char* name;
        TKind kind;
        int warningLevel;
        int button;
        const char* icon;
    };
    // At level Confirm the warning keeps its own template and its Yes button but takes the icon of
    // an error, as its header does in the decision table.
    const Case cases[] = {
        {"error", kError, WARNINGLEVEL_DISPLAY, IDOK, IDI_EXCLAMATION},
        {"warning", kWarning, WARNINGLEVEL_DISPLAY, 6, IDI_QUESTION},
        {"warning at level Confirm", kWarning, WARNINGLEVEL_CONFIRM, 6, IDI_EXCLAMATION},
        {"information", kInfo, WARNINGLEVEL_DISPLAY, IDCANCEL, IDI_ASTERISK},
    };
    bool anyQuestion = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        SetOptions(0, 0, INFOLEVEL_DISPLAY, c.warningLevel);
        Answer(c.button);
        ESP message;
        message.Fail(kStatus, "the diagnostic", "the location");
        if (c.kind == kError)
            System().ErrorMsg(message);
        else if (c.kind == kWarning)
            System().WarningMsg(message);
        else
            System().InfoMsg(message);
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_NE(shown[0].icon, nullptr);
        // Compares handles, which works because the standard icon of one name is expected to be
        // the same handle on each load.
        EXPECT_EQ(shown[0].icon, CWinApp::LoadStandardIcon(c.icon));
        EXPECT_EQ(shown[0].hasQuestion, shown[0].questionBold);
        anyQuestion = anyQuestion || shown[0].hasQuestion;
    }
    // Without this the comparison above would also pass if no template had a question line at all.
    EXPECT_TRUE(anyQuestion);
}

TEST_F(MessageDialogTest, ALogLineIsTimeHeaderAndBodyWithTheTimeInFormatFive)
{
    // Quiet and logging, so the line is written without a dialog that would need an answer.
    SetOptions(1, 1);
    ESP message;
    message.Fail(kStatus, "diag", "loc");
    System().ErrorMsg(message);

    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the first two semicolons separate fields. The body may contain some itself, as in
    // "Loc=loc; Diag=diag", so it is taken as the whole rest.
    std::string::size_type first = lines[0].find(';');
    std::string::size_type second = lines[0].find(';', first + 1);
    ASSERT_NE(second, std::string::npos) << lines[0];
    std::string time = lines[0].substr(0, first);
    EXPECT_EQ(lines[0].substr(first + 1, second - first - 1), "Error #1028");

    TIntlInfo intl;
    TTimestamp parsed;
    EXPECT_EQ(parsed.Parse(time.c_str(), intl, 0), 1) << time;
    char formatted[60];
    parsed.Format(formatted, sizeof formatted, intl, 5);
    // A round trip: the text is parsed and written again in format 5, and only a time that was in
    // this format already comes out unchanged.
    EXPECT_EQ(time, formatted);

    // A second message with the same content, since ErrorMsg has reset the status of the first and
    // it would no longer print the same text.
    ESP again;
    again.Fail(kStatus, "diag", "loc");
    std::ostringstream expected;
    System().GetESPSubSystem(1)->PrintStatus(expected, again);
    EXPECT_EQ(lines[0].substr(second + 1), expected.str());
}

TEST_F(MessageDialogTest, ErrorMsgWithACancelShowsTheInformationDialog)
{
    SetOptions(0, 0);
    // The information dialog closes through IDCANCEL, which is the id of its OK button.
    Answer(IDCANCEL);
    ESP message;
    message.Fail(ESP_CANCELED);
    EXPECT_EQ(System().ErrorMsg(message), 0);
    ASSERT_EQ(shown.size(), 1u);
    // The status decides over the function called: a canceled operation is not shown as an error,
    // although ErrorMsg was used.
    EXPECT_EQ(shown[0].templateId, 141);
    EXPECT_EQ(shown[0].header, "Info #1024");
    EXPECT_EQ(shown[0].caption, "Zorvane");
    EXPECT_EQ(message.Status(), 0);
}

TEST_F(MessageDialogTest, CancelIsDisabledOutsideABatchForErrorsAndWarnings)
{
    SetOptions(0, 0);
    // The answer is set before each message, because every kind needs a button that is enabled in
    // its template: OK for the error, Yes (6) for the warning, IDCANCEL for the information.
    Answer(IDOK);
    ESP error;
    error.Fail(kStatus);
    System().ErrorMsg(error);
    Answer(6);
    ESP warning;
    warning.Fail(kStatus);
    System().WarningMsg(warning);
    Answer(IDCANCEL);
    ESP info;
    info.Fail(kStatus);
    System().InfoMsg(info);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].cancelEnabled);
    EXPECT_FALSE(shown[1].cancelEnabled);
    EXPECT_TRUE(shown[2].cancelEnabled) << "the information dialog's OK";
}

TEST_F(MessageDialogTest, CancelInABatchStopsTheBatchAndAnswersNo)
{
    SetOptions(0, 0);
    // The system's own options object and not a copy, so the batch begun on it is the one that the
    // message dialog sees.
    TESPOptions* options = System().GetESPOptions(1);
    options->InteractiveErrorLevel() = ERRORLEVEL_CONTINUE;
    options->BeginBatch();
    // Confirms the starting point: the batch takes over the interactive level. Without it, the
    // later change to STOP would not be attributable to the Cancel button.
    ASSERT_EQ(options->ErrorLevel(), ERRORLEVEL_CONTINUE);
    Answer(IDCANCEL);

    ESP warning;
    warning.Fail(kStatus);
    EXPECT_EQ(System().WarningMsg(warning), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].cancelEnabled);
    // The caller sees the same as after No, a result of 0 and ESP_CANCELED; what sets Cancel apart
    // is the batch's level, now at STOP.
    EXPECT_EQ(warning.Status(), ESP_CANCELED);
    EXPECT_EQ(options->ErrorLevel(), ERRORLEVEL_STOP);
    options->EndBatch();
    EXPECT_EQ(options->ErrorLevel(), ERRORLEVEL_CONTINUE) << "the interactive level is untouched";
}

TEST_F(MessageDialogTest, LoggingSwitchedOnThroughOptionsLogsThisMessage)
{
    SetOptions(0, 0);
    // Starts at a value that the sheet is not called with, so the 0 expected below also proves
    // that the sheet was opened.
    int flagsSeen = -1;
    // Stands in for the options sheet and changes the options it is handed, as a user would who
    // turns logging on and presses OK.
    TESPMessageDialog::SetOptionsSheet([&](CWnd*, TSystem*, TESPOptions* options, int flags) {
        flagsSeen = flags;
        options->LogToFile = 1;
        return IDOK;
    });
    // Button 104 opens the options. The hook runs before Answer's click on OK, so logging is
    // switched on while the message is still open, and its line must be decided on after that.
    answerHook = [](CDialog& dialog) { QTest::mouseClick(AfxWidgetOf(dialog.GetDlgItem(104)), Qt::LeftButton); };
    Answer(IDOK);
    ESP message;
    message.Fail(kStatus);
    System().ErrorMsg(message);

    EXPECT_EQ(flagsSeen, 0);
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(";Error #1028;"), std::string::npos) << lines[0];
}

TEST_F(MessageDialogTest, WithoutTheMessageLibraryTheBodyNamesLocationAndDiagnostic)
{
    SetOptions(0, 0);
    System().UnloadESPSubSystem();
    // Names a library that does not exist. The loaded one is unloaded first, so the next message
    // has to try this name and fail.
    ASSERT_EQ(System().GetUserProfile()->WriteString(TSystem::ItemESPSubSystem, "libnosuchtexts.so"), 1);

    struct TBody {
        const char* diagnostic;
        const char* location;
        const char* body;
    };
    // Each part appears only if it was given, and the separator only between two parts; with
    // neither the body is empty.
    const TBody bodies[] = {
        {"diag", "loc", "Loc=loc; Diag=diag"},
        {nullptr, "loc", "Loc=loc"},
        {"diag", nullptr, "Diag=diag"},
        {nullptr, nullptr, ""},
    };
    for (const TBody& b : bodies) {
        SCOPED_TRACE(b.body);
        shown.clear();
        Answer(IDOK);
        ESP message;
        message.Fail(kStatus, b.diagnostic, b.location);
        System().ErrorMsg(message);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].body, b.body);
        EXPECT_FALSE(shown[0].detailsVisible) << "no message library, no help";
        // The dialog falls back to plain text, and the error of the failed load must not stay on
        // the system, where later code would take it for its own.
        EXPECT_FALSE(System().Error()) << "the failed load left nothing behind";
    }
}

TEST_F(MessageDialogTest, DetailsShowsExactlyForStatusesTheMessageLibraryMaps)
{
    SetOptions(0, 0);
    THelpfile* help = System().GetESPSubSystem(1)->GetHelpfile();
    ASSERT_NE(help, nullptr);
    // States the premise before using it: the help file maps 1028 and gives 0 for the unknown
    // status. If the library's map changes, the test fails here and not at the button.
    ASSERT_GT(help->MapContext(3, kStatus), 0u);
    ASSERT_EQ(help->MapContext(3, kUnknownStatus), 0u);
    for (int status : {kStatus, kUnknownStatus}) {
        SCOPED_TRACE(status);
        shown.clear();
        Answer(IDOK);
        ESP message;
        message.Fail(status);
        System().ErrorMsg(message);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].detailsVisible, status == kStatus);
    }
}

// The input dialog: both modes, OK and Cancel.
struct TInputCase {
    const char* name;
    bool history;
    int button;
    // 1 for OK and 0 for Cancel, which is InputString's return value and not the id of the button.
    int result;
    const char* value;  // afterwards
};

TEST_F(MessageDialogTest, InputStringReturnsTheTypedValueOnOKOnly)
{
    const TInputCase cases[] = {
        {"edit, OK", false, IDOK, 1, "typed"},
        {"edit, Cancel", false, IDCANCEL, 0, "start"},
        {"history, OK", true, IDOK, 1, "typed"},
        {"history, Cancel", true, IDCANCEL, 0, "start"},
    };
    TArgv* history = System().GetHistory("_InputTest");
    // Gives the history an entry already, so the check at the end can tell the head from any other
    // place.
    history->Add(const_cast<char*>("older"), 1);
    for (const TInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string prompt;
        // Installed anew for each case, because it refers to the loop's locals. The fixture's
        // TearDown does not cover dialog 103, so the hook is removed at the end of each pass.
        AfxSetDialogHook(103, [&](CDialog& dialog) {
            prompt = dialog.GetDlgItemText(100);
            // The template holds both inputs, the edit 101 and the history combo box 102. Exactly
            // the one that fits the call may be enabled.
            int id = c.history ? 102 : 101;
            EXPECT_TRUE(dialog.GetDlgItem(id)->IsWindowEnabled());
            EXPECT_FALSE(dialog.GetDlgItem(c.history ? 101 : 102)->IsWindowEnabled());
            dialog.SetDlgItemText(id, "typed");
            QTest::mouseClick(AfxWidgetOf(dialog.GetDlgItem(c.button)), Qt::LeftButton);
        });
        // A value different from the typed one shows that Cancel leaves the caller's string as it
        // was.
        String value("start");
        EXPECT_EQ(System().InputString("The prompt", value, c.history ? "_InputTest" : nullptr), c.result);
        EXPECT_STREQ(value, c.value);
        EXPECT_EQ(prompt, "The prompt");
        AfxSetDialogHook(103, {});
    }
    EXPECT_EQ(history->Find("typed", 0), 0) << "the confirmed value heads the history";
}

}  // namespace
