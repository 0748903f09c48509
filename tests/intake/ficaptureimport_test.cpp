// A capture from the fleet intake into the repository, end to end: the
// intake's frame runs here, offscreen, and the class foundry runs as a real
// process of its own on application id 1 (foundry_helper, the foundry's
// frame as zrvnfoundry makes it, which tells its boxes and project windows)
// over its standard repository on SQLite. The capture's command string
// reaches the foundry over the channel; the foundry stores the classes and
// lists them in the project beside the DX file. A run that logs an error,
// or that the user cancels in its status dialog, sends nothing; one that
// logs only warnings imports and then says so. The classes are then
// generated back from the repository and checked with g++, and the web run
// of the same classes is opened in headless Chromium and crawled; a web run
// that logs an error makes no web.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/app/appmodule.h"
#include "appframe/dialogs/progressdialog.h"
#include "capture/ficaptureoptions.h"
#include "codegen/cppoptions.h"
#include "daorepo/daodatabase.h"
#include "docgen/htmloptions.h"
#include "intake/ficlasseswindow.h"
#include "intake/fidesktopoptions.h"
#include "intake/fifileswindow.h"
#include "intake/fimainframe.h"
#include "kernel/childproc.h"
#include "kernel/dbalias.h"
#include "kernel/pathname.h"
#include "kernel/system.h"
#include "model/classrecord.h"
#include "model/database.h"
#include "support/appframe/program_user.h"
#include "support/codegen/cpp_compile.h"
#include "support/codegen/cpp_harness.h"
#include "support/docgen/site_crawl.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"
#include "ui/qt/wndqt.h"

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

class TFITestApp : public TZorvaneApp, public TCwAppMixIn {
public:
    TFITestApp()
    {
        appId = ZRVNAPP_INTAKE;
        m_pszAppName = "Fleet Intake Test";
    }
    int CreateMainWindow() override { return 1; }
};

constexpr const char* kShapes = "class Zeta {\n"
                                "public:\n"
                                "    Zeta();\n"
                                "    int Count() const;\n"
                                "    void Resize(int width, int height);\n"
                                "private:\n"
                                "    int width;\n"
                                "    double scale;\n"
                                "};\n"
                                "\n"
                                "struct Alpha {\n"
                                "    long id;\n"
                                "    const char* Name() const;\n"
                                "    static int Total(int a, int b);\n"
                                "};\n";

class FICaptureImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.Ready());
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        {
            // The foundry has a profile of its own (the quick tour counts as
            // shown there).
            TEnvOverride config{"XDG_CONFIG_HOME", user.At("config")};
            ASSERT_TRUE(foundry.StartInteractive(ZRVN_TEST_BIN_DIR "/foundry_helper", {}));
        }
        ASSERT_TRUE(Foundry("ready")) << "the foundry did not start";

        app.UseSystem(&sys.System());
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            if (watchRepository)
                storedAtBox.push_back(Stored("Alpha") + Stored("Zeta"));
            return IDOK;
        });
        frame = new TFIMainFrame(&app);
        ASSERT_TRUE(frame->CreateFrame());
        AfxWidgetOf(frame)->resize(900, 600);
        frame->ShowWindow(SW_SHOW);
        frame->GetDesktopOptions().BypassCommandOptions = 1;

        WriteText(work.At(header), shapes);
        project = work.At("p.zcp");
        ASSERT_EQ(frame->Open(project.c_str(), nullptr), 1);
        ASSERT_EQ(frame->GetProjectPath(), project);
        TFIFilesWindow* files = frame->GetFilesWindow();
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->AddPath(work.At(header).c_str(), 0), 1);
        files->SelectAll(1);
        files->Analyze();
        classes = frame->GetClassesWindow();
        ASSERT_NE(classes, nullptr);
        ASSERT_EQ(classes->GetList().GetItemCount(), classCount) << ReadText(work.At("p.log"));
        for (int row = 0; row < classCount; ++row)
            classes->GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void TearDown() override
    {
        if (frame != nullptr && AfxWidgetOf(frame) != nullptr) {
            // The project is not saved: closing asks nothing.
            frame->GetProject().MarkClean();
            frame->CloseAll();
            delete AfxWidgetOf(frame);
        }
        QCoreApplication::processEvents();
        SetMessageBoxScript(nullptr);
        app.UseSystem(nullptr);
    }

    // Reads the foundry's lines up to `last`, keeping them in `told`.
    bool Foundry(const std::string& last)
    {
        std::string line;
        while (foundry.ReadLine(line, TProgramUser::kLimitMs)) {
            told.push_back(line);
            if (line.rfind(last, 0) == 0)
                return true;
        }
        return false;
    }
    // The lines told that begin with `prefix`, without it.
    Texts Told(const std::string& prefix) const
    {
        Texts found;
        for (const std::string& line : told)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        return found;
    }
    // Makes `web` (an existing folder, so the run asks nothing) the class
    // web's folder in the user's options, without starting a browser.
    ::testing::AssertionResult SetWebFolder(const std::string& web)
    {
        fs::create_directories(web);
        THTMLOptions html;
        TProfile* profile = frame->GetUserProfile(1);
        if (profile == nullptr || !html.Load(profile))
            return ::testing::AssertionFailure() << "no user profile to read the web options from";
        html.webDirectory = web.c_str();
        html.invokeBrowser = 0;
        if (!html.Save(profile))
            return ::testing::AssertionFailure() << "the web options were not saved";
        return ::testing::AssertionSuccess();
    }
    // The first command string the foundry receives after the capture: the
    // test's own probe when the capture sent nothing.
    std::string NextReceived()
    {
        told.clear();
        int answer = 0;
        platform::TChannelResult r = platform::ChannelRequest(
            user.Socket(), platform::kChannelSend, "[Show]", TProgramUser::kLimitMs, nullptr, &answer);
        if (r != platform::TChannelResult::Ok)
            return std::string("not sent: ") + platform::ChannelResultText(r);
        if (!Foundry("result "))
            return "nothing received";
        return Told("received ").front();
    }
    std::string Stored(const std::string& name)
    {
        return Sqlite3Says(
            user.RepositoryFolder() + "/Zorvane.db", "SELECT count(*) FROM Class WHERE szName = '" + name + "'");
    }
    // The capture's part of the log (the analysis wrote the part before).
    std::string CaptureLog()
    {
        const std::string log = ReadText(work.At("p.log"));
        const size_t capturing = log.find("\n-------- Capturing ---");
        return capturing == std::string::npos ? "" : log.substr(capturing);
    }
    // Ends the foundry with [Quit]; it saves its projects on the way.
    void QuitFoundry()
    {
        told.clear();
        ASSERT_EQ(platform::ChannelRequest(
                      user.Socket(), platform::kChannelSend, "[Quit]", TProgramUser::kLimitMs, nullptr, nullptr),
            platform::TChannelResult::Ok);
        EXPECT_TRUE(Foundry("result "));
        EXPECT_EQ(foundry.Wait().exitCode, 0);
    }

    // The header analysed (relative to the work folder), and how many
    // classes it declares (all selected).
    std::string header = "inc/shapes.h";
    std::string shapes = kShapes;
    int classCount = 2;

    TProgramUser user{"zrvn-fi-import", ZRVNAPP_FOUNDRY};
    TSystemFixture sys{"zrvn-fi-import-intake"};
    TScratchDir work{"zrvn-fi-import-work"};
    TUiAssetsModule assets;
    TFITestApp app;
    TProgramRun foundry;
    TFIMainFrame* frame = nullptr;
    TFIClassesWindow* classes = nullptr;
    std::string project;
    Texts told;
    Texts boxes;
    // With `watchRepository`, what the repository holds of Alpha and Zeta
    // ("11": both) whenever a box shows.
    bool watchRepository = false;
    Texts storedAtBox;
};

TEST_F(FICaptureImportTest, TheFoundryStoresTheCapturedClassesInTheProjectBesideTheDxFile)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT;
    options.DeleteDxFile = 1;
    ASSERT_EQ(classes->Capture(), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // The send is synchronous: the foundry has run the string by now.
    ASSERT_TRUE(Foundry("result ")) << "the foundry received nothing";
    const std::string dx = work.At("p.dx");
    EXPECT_EQ(Told("received "), (Texts{"[AppWizard(\"\x04" + dx + "\")]"}));
    EXPECT_EQ(Told("result "), (Texts{"1"}));
    EXPECT_TRUE(Told("box ").empty()) << Told("box ").front();
    EXPECT_EQ(Told("project "), (Texts{work.At("p.zpj") + "|1|Alpha,Zeta"})) << "rows sorted by name";
    EXPECT_FALSE(fs::exists(dx)) << "the mark deletes the DX file after the import";
    EXPECT_EQ(Stored("Alpha"), "1");
    EXPECT_EQ(Stored("Zeta"), "1");

    // The foundry saves its project as it ends.
    QuitFoundry();
    const std::string saved = ReadText(work.At("p.zpj"));
    EXPECT_NE(saved.find("=-Alpha@"), std::string::npos) << saved;
    EXPECT_NE(saved.find("=-Zeta@"), std::string::npos) << saved;
}

TEST_F(FICaptureImportTest, TheCurrentProjectChoiceSendsImportAndTheDxOnlyChoiceSendsNothing)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_DX_ONLY;
    ASSERT_EQ(classes->Capture(), 1);
    const std::string dx = work.At("p.dx");
    EXPECT_EQ(NextReceived(), "[Show]") << "the capture sent nothing";
    EXPECT_TRUE(fs::exists(dx)) << "the DX file stays";

    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT;
    options.DeleteDxFile = 0;
    boxes.clear();
    sys.Dialog().Answer(1);  // the DX file is replaced
    told.clear();
    ASSERT_EQ(classes->Capture(), 1);
    ASSERT_TRUE(Foundry("result "));
    EXPECT_EQ(Told("received "), (Texts{"[Import(\"" + dx + "\")]"}));
    ASSERT_EQ(Told("project ").size(), 1u) << "no project was open: an untitled one takes the rows";
    EXPECT_EQ(Told("project ")[0], "|1|Alpha,Zeta");
    EXPECT_TRUE(fs::exists(dx)) << "without the mark the DX file stays";
    EXPECT_EQ(Stored("Zeta"), "1");
}

constexpr const char* kErrorsMessage =
    "There were errors during the capture operations.\n\nSee the Log window for details.";
constexpr const char* kWarningsMessage =
    "There were warnings during the capture operations.\n\nSee the Log window for details.";

TEST_F(FICaptureImportTest, AnErrorInTheLogSuppressesTheSendAndKeepsTheDxFile)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT;
    options.DeleteDxFile = 1;
    // A header file name wider than the repository's field: each class is
    // refused and logged as an error.
    options.HeaderNameStyle = TFICaptureOptions::NAME_EXPRESSION;
    options.HeaderNameExpr = (std::string(200, 'h') + ".h").c_str();
    ASSERT_EQ(classes->Capture(), 1);
    EXPECT_EQ(boxes, (Texts{kErrorsMessage}));
    const std::string log = CaptureLog();
    EXPECT_NE(log.find("\nCaptured:  0 objects\n"), std::string::npos) << "both classes were refused\n" << log;
    EXPECT_EQ(log.find("Logged:    0 errors"), std::string::npos) << log;

    EXPECT_EQ(NextReceived(), "[Show]") << "the capture sent nothing";
    EXPECT_TRUE(fs::exists(work.At("p.dx"))) << "the DX file stays written";
    EXPECT_FALSE(fs::exists(work.At("p.zpj")));
    EXPECT_EQ(Stored("Alpha"), "0");
    EXPECT_EQ(Stored("Zeta"), "0");
}

TEST_F(FICaptureImportTest, ARunLoggingOnlyWarningsImportsAndThenShowsTheWarnings)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT;
    options.DeleteDxFile = 1;
    // A name expression that cannot be expanded: a warning per class, which
    // then has no header file name.
    options.HeaderNameStyle = TFICaptureOptions::NAME_EXPRESSION;
    options.HeaderNameExpr = "$(NoSuchVariableAnywhere).h";
    // The send is synchronous: the foundry has stored the classes by the
    // time the message shows.
    watchRepository = true;
    ASSERT_EQ(classes->Capture(), 1);
    watchRepository = false;
    EXPECT_EQ(boxes, (Texts{kWarningsMessage}));
    EXPECT_EQ(storedAtBox, (Texts{"11"})) << "imported before the message";
    const std::string log = CaptureLog();
    EXPECT_NE(log.find("Logged:    0 errors, 2 warnings"), std::string::npos) << log;

    ASSERT_TRUE(Foundry("result ")) << "the foundry received nothing";
    const std::string dx = work.At("p.dx");
    EXPECT_EQ(Told("received "), (Texts{"[AppWizard(\"\x04" + dx + "\")]"}));
    EXPECT_EQ(Told("result "), (Texts{"1"}));
    EXPECT_TRUE(Told("box ").empty()) << Told("box ").front();
    EXPECT_EQ(Told("project "), (Texts{work.At("p.zpj") + "|1|Alpha,Zeta"}));
    EXPECT_FALSE(fs::exists(dx)) << "the mark deletes the DX file after the import";
}

// The same capture over a header of three classes.
class FICaptureImportThreeTest : public FICaptureImportTest {
protected:
    FICaptureImportThreeTest()
    {
        shapes += "\nclass Beta {\npublic:\n    int size;\n    void Grow(int by);\n};\n";
        classCount = 3;
    }
};

// The capture's status dialog open on the class `name`, or null.
TZorvaneStatusDialog* ExportDialogAt(const std::string& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<TZorvaneStatusDialog*>(AfxWndOfWidget(widget));
        if (dialog != nullptr && widget->isVisible() && dialog->GetWindowText() == "Exporting" &&
            dialog->GetDlgItemText(101) == name)
            return dialog;
    }
    return nullptr;
}

TEST_F(FICaptureImportThreeTest, CancelAfterTheFirstClassSendsNothingAndKeepsTheFirstClassInTheDxFile)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT;
    options.DeleteDxFile = 1;
    // The export lets window messages through when it asks about a cancel:
    // the watcher finds the dialog on the second class, Beta (the classes
    // go by name), and clicks Cancel there.
    QTimer watcher;
    bool clicked = false;
    QObject::connect(&watcher, &QTimer::timeout, [&]() {
        TZorvaneStatusDialog* dialog = ExportDialogAt("Beta");
        if (dialog == nullptr || clicked)
            return;
        clicked = true;
        QTest::mouseClick(AfxWidgetOf(dialog->GetDlgItem(IDCANCEL)), Qt::LeftButton);
    });
    watcher.start(0);
    const int captured = classes->Capture();
    watcher.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(captured, 0) << "a cancelled capture";
    EXPECT_EQ(boxes, (Texts{kErrorsMessage})) << "the cancel is logged as an error";
    const std::string log = CaptureLog();
    EXPECT_NE(log.find("\nCaptured:  1 objects\n"), std::string::npos) << "Alpha; Beta was cancelled\n" << log;
    EXPECT_NE(log.find("Logged:    1 errors"), std::string::npos) << log;

    EXPECT_EQ(NextReceived(), "[Show]") << "the capture sent nothing";
    const std::string dx = ReadText(work.At("p.dx"));
    EXPECT_NE(dx.find("\"Alpha\""), std::string::npos) << "the DX file stays written with the first class\n" << dx;
    EXPECT_EQ(dx.find("Beta"), std::string::npos) << dx;
    EXPECT_EQ(dx.find("Zeta"), std::string::npos) << "the rest is not exported\n" << dx;
    EXPECT_EQ(Stored("Alpha"), "0");
}

TEST_F(FICaptureImportTest, TheStoredClassesGeneratedBackPassTheCompiler)
{
    TFICaptureOptions& options = frame->GetCaptureOptions();
    options.ProcessingStyle = TFICaptureOptions::PROCESS_IMPORT_TO_STAR_PROJECT;
    // Both classes come from one header: generated back, each gets files
    // named after itself.
    options.HeaderNameStyle = TFICaptureOptions::NAME_FROM_CLASS;
    options.SourceNameStyle = TFICaptureOptions::NAME_FROM_CLASS;
    ASSERT_EQ(classes->Capture(), 1);
    ASSERT_TRUE(Foundry("result "));
    QuitFoundry();

    TDbAlias alias;
    alias.strName = "Standard Zorvane Database";
    alias.strDatabaseDir = user.RepositoryFolder().c_str();
    TZorvaneDaoDatabase db(&sys.System());
    ASSERT_TRUE(db.AttachToAlias(alias) && db.Open(0, 0, nullptr)) << db.Status();
    std::vector<TClassRecord> captured;
    TZorvaneDatabaseTable& table = *db.GetClassTable();
    for (int ok = table.MoveFirst(); ok && table.GetRecord(); ok = table.MoveNext()) {
        const std::string name = db.GetClassRecord()->QualifiedName().c_str();
        if (name == "Alpha" || name == "Zeta")
            captured.push_back(*db.GetClassRecord());
    }
    table.ClearError();
    ASSERT_EQ(captured.size(), 2u);

    const std::string out = work.At("generated");
    fs::create_directories(out);
    TCwdOverride here(out);
    ASSERT_TRUE(here.Changed());
    TCppOptions cpp = PlainCppOptions();
    std::string why;
    ASSERT_EQ(RunCppGenerator(db, cpp, captured, &why), 0) << why;
    const std::vector<std::string> args = {
        "-std=c++17", "-Wall", "-include", "zrvn_stub.h", "-DASSERT(x)=((void)(x))", "-I" + CppStubDir(), "-I" + out};
    for (const TClassRecord& cls : captured) {
        SCOPED_TRACE(cls.QualifiedName().c_str());
        for (GENFILETYPE kind : {GENFILE_HEADER, GENFILE_SOURCE}) {
            TPathname file;
            ASSERT_TRUE(cpp.GetFileName(file, cls, kind, 0));
            std::string path = file.Path();
            if (path[0] != '/')
                path = out + "/" + path;
            ASSERT_TRUE(fs::exists(path)) << path;
            if (kind == GENFILE_SOURCE) {
                EXPECT_EQ(CheckCppSyntax(path, args), "") << ReadText(path);
            }
        }
    }
    db.ForceClose();
}

TEST_F(FICaptureImportTest, TheWebStartPageOpensInChromium)
{
    String chromium("chromium");
    if (!TChildProc::ZrvnFindFile(chromium))
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh)";
    const std::string web = work.At("web");
    ASSERT_TRUE(SetWebFolder(web));

    ASSERT_EQ(classes->GenerateWebSite(), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(NextReceived(), "[Show]") << "a web run sends the foundry nothing";
    const std::string start = web + "/default.htm";
    std::string written;
    for (const auto& entry : fs::recursive_directory_iterator(work.Path()))
        written += entry.path().string() + "\n";
    ASSERT_TRUE(fs::exists(start)) << written << (boxes.empty() ? "" : boxes.front()) << sys.Dialog().Count()
                                   << (sys.Dialog().Count() > 0 ? sys.Dialog().Last().text : "");

    const TProgramResult r =
        RunProgram(chromium.C_Str(), {"--headless", "--no-sandbox", "--disable-gpu",
                                         "--user-data-dir=" + work.At("chromium"), "--dump-dom", "file://" + start});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.output.find("<html"), std::string::npos) << r.output;

    // From the start page every link resolves, and the captured classes'
    // pages are reached.
    TSiteCrawl crawl;
    crawl.Crawl(start);
    for (const TSiteLink& link : crawl.Broken())
        ADD_FAILURE() << link.page << ": " << link.value;
    EXPECT_TRUE(crawl.Pages().count(NormalPath(web + "/Objects/Home.htm"))) << "the start page leads to the home page";
    for (const char* page : {"/Objects/Alpha/Main.htm", "/Objects/Zeta/Main.htm", "/Objects/List.htm"})
        EXPECT_TRUE(crawl.Pages().count(NormalPath(web + page))) << page;
}

// The same classes declared in a header whose path is wider than the
// repository's file name field, which the web run keeps as captured.
class FICaptureImportLongPathTest : public FICaptureImportTest {
protected:
    FICaptureImportLongPathTest() { header = "inc/" + std::string(130, 'd') + "/shapes.h"; }
};

TEST_F(FICaptureImportLongPathTest, AnErrorInTheWebRunsLogSuppressesTheWeb)
{
    const std::string web = work.At("web");
    ASSERT_TRUE(SetWebFolder(web));

    ASSERT_EQ(classes->GenerateWebSite(), 1);
    EXPECT_EQ(boxes, (Texts{kErrorsMessage})) << "the web run speaks of capture operations too";
    const std::string log = ReadText(work.At("p.log"));
    EXPECT_NE(log.find("\nDocumented:  0 objects\n"), std::string::npos) << "both classes were refused\n" << log;
    EXPECT_EQ(log.find("Logged:      0 errors"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_empty(web)) << "no web is generated";
    EXPECT_TRUE(fs::exists(work.At("p.dx"))) << "the DX file stays written";
    EXPECT_EQ(NextReceived(), "[Show]") << "a web run sends the foundry nothing";
}

}  // namespace
