// The pages of every option sheet over a fixture profile that holds every
// item of every options class: confirmed without a change, each sheet
// writes the file back byte for byte; a table of control -> INI key shows
// each control changing exactly its item; and the pages' own rules.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>

#include "appframe/sheets/cppsheet.h"
#include "appframe/sheets/docsheets.h"
#include "appframe/sheets/toolsheets.h"
#include "codegen/cppoptions.h"
#include "codegen/helpconfig.h"
#include "codegen/tooloptions.h"
#include "docgen/htmloptions.h"
#include "docgen/rtfoptions.h"
#include "kernel/espoptions.h"
#include "kernel/system.h"
#include "model/dxwriter.h"
#include "model/turnover.h"
#include "model/vcsengine.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/combobox.h"
#include "ui/dialog.h"

namespace {

// Options with a value other than the default in every field a page shows.
void FillCpp(TCppOptions& o)
{
    o.GenSource = 0;
    o.GenFracture = 1;
    o.MarkReadOnly = 1;
    o.ModifiedOnly = 1;
    o.OutOfLineInlines = 1;
    // The value already has the form the page's cleaning produces. A name with outer colons or
    // inner blanks would be rewritten on OK, and the byte-for-byte test would fail.
    o.Namespace = "a_b";
    o.OverwriteModified = Yes;
    o.CreateOutputDir = No;
    o.FractureDir = "frac";
    // The extensions are character arrays inside the options object, so strcpy is used here where
    // the string fields take a plain assignment. A longer text must still fit the array with its
    // terminating zero.
    strcpy(o.HeaderExt, ".hxx");
    strcpy(o.SourceExt, ".cxx");
    o.UnixFormat = 1;
    o.LowerCaseFileNames = 1;
    o.ClassHeaderStyle = COND_MICROSOFT;
    o.ClassHeaderPathFormat = PATHFMT_FILE_NAME;
    o.ClassHeaderSystemDelims = 1;
    o.StdInclude = "stdafx.h";
    o.StdIncludeStyle = COND_NONE;
    o.StdIncludeSystemDelims = 1;
    o.DefaultIncludeStyle = COND_BORLAND;
    // The two delimiters are the reverse of the usual C habit of quotes for own headers and angle
    // brackets for system ones, so a page that mixes them up or falls back to the habit shows in
    // the file.
    o.NormalDelims = INCDELIM_ANGLE;
    o.SystemDelims = INCDELIM_QUOTES;
    // The header flags run 0, 1, 0, 1 and the source flags 1, 0, 1, 0, while the fracture flags
    // are 1 for the first four kinds only. The three columns of boxes thus differ, and a page that
    // reads one column into another does not write the same file.
    for (int i = 0; i < CMT_COUNT; ++i) {
        o.HeaderComments[i] = i % 2;
        o.SourceComments[i] = (i + 1) % 2;
        o.FractureComments[i] = i < 4;
    }
    o.LegalTemplate = "legal.txt";
    o.CStyleComments = 1;
    strcpy(o.DefaultCallType, "__stdcall");
    o.DefaultClassModifier = "EXPORT";
    o.DividerWidth = 70;
    o.IndentSize = 2;
    o.LineCommentColumn = 40;
    o.TabSize = 8;
    o.ClassDefMacro = 1;
    o.UseTabs = 1;
    o.DefineClassSymbols = 1;
    o.UseLineDrawingChars = 1;
    o.VoidParmList = 1;
    o.GenMemCheck = 1;
    o.MemCheckTemplate = "memcheck.tpl";
}

void FillRtf(TRTFOptions& o)
{
    o.outputName = "manual";
    o.overwriteExisting = Yes;
    o.createOutputDir = No;
    // The printed target ticks the word processor box.
    o.onlineTarget = 0;
    o.invokeWordProcessor = 1;
    o.genRTF = 0;
    o.compileHelp = 0;
    o.invokeWinHelp = 1;
    o.preambleFile = "pre.txt";
    o.aboutDocTemplate = "about.rtf";
    o.helpProjectTemplate = "x.hpj";
    o.helpCompiler = "hc %s";
    o.wordProcessor = "wp %s";
    // Neighbouring filters differ, so a box bound to the filter beside its own changes the saved
    // value.
    for (int i = 0; i < TRTFOptions::FilterCount; ++i)
        o.filters[i] = i % 2;
    // Each element gets its own size: element 0 has 11 points, element 1 has 12. A font stored
    // under the wrong element is therefore visible. The page offers 6 to 20 and then only even
    // sizes, so an index of 10 would give 21, which is not in its list.
    for (int i = 0; i < TRTFOptions::ElementCount; ++i) {
        o.fonts[i].FaceName = "Fixture Face";
        o.fonts[i].Family = "roman";
        o.fonts[i].PointSize = 11 + i;
        o.fonts[i].Color = 0x123456;
    }
    o.contentsTitle = "Title";
    o.contentsContext = "ctx";
    o.contentsKeywords = "a;b";
    o.contentsBrowse = "seq";
}

void FillHtml(THTMLOptions& o)
{
    o.webDirectory = "/srv/web";
    o.startPage = "index.html";
    o.updateWeb = 0;
    o.invokeBrowser = 1;
    o.publicMembers = 0;
    o.historyComments = 0;
    o.styleSheetTemplate = "s.css";
    o.homePageTemplate = "h.htm";
    o.footerTemplate = "f.htm";
    o.aboutTemplate = "a.htm";
    o.frameSetTemplate = "fr.htm";
    o.missingClassTemplate = "m.htm";
    o.nodeSize = THTMLOptions::NodeSmall;
}

// One sheet of the suite over a fresh options object.
struct TSheetKind {
    const char* name;
    // Hands over a new object that the caller owns; Confirm puts it in a unique_ptr.
    std::function<TAbsOptions*()> options;
    // The second argument must be an object made by the same kind's options function, since it is
    // cast to that type without a check. The sheet returned belongs to the caller.
    std::function<TAbsOptionsPropertySheet*(TSystem*, TAbsOptions*)> sheet;
};

// Ties an options class to its sheet class and hides both behind the base types, so one loop can
// run sheets of unrelated types. Neither lambda captures anything, so a kind can be copied and
// kept freely.
template <class O, class S> TSheetKind Kind(const char* name)
{
    return {name, [] { return new O; },
        [](TSystem* system, TAbsOptions* options) {
            return new S(nullptr, system, static_cast<O*>(options), OPTF_LOAD);
        }};
}

// The position in this list is the sheet number in the control table: 0 is the code generator, 4
// capture, 14 class foundry. A kind inserted in the middle shifts the ones after it, and the table
// rows must be renumbered with it; one added at the end disturbs nothing.
std::vector<TSheetKind> AllSheets()
{
    return {
        Kind<TCppOptions, TCppOptionsPropertySheet>("code generator"),
        Kind<TRTFOptions, TRTFOptionsPropertySheet>("documentation"),
        Kind<THTMLOptions, THTMLOptionsPropertySheet>("web"),
        Kind<THelpConfigOptions, TCustomHelpOptionsPropertySheet>("custom help"),
        Kind<TCaptureOptions, TCaptureOptionsPropertySheet>("capture"),
        Kind<TEditorOptions, TEditorOptionsPropertySheet>("source editor"),
        Kind<TESPOptions, TESPOptionsPropertySheet>("messages"),
        Kind<TExportOptions, TExportOptionsPropertySheet>("export"),
        Kind<TFileListOptions, TFileListOptionsPropertySheet>("file list"),
        Kind<TTurnoverOptions, TTurnoverOptionsPropertySheet>("turnover"),
        Kind<TCheckInOptions, TCheckInOptionsPropertySheet>("check-in"),
        Kind<TCheckOutOptions, TCheckOutOptionsPropertySheet>("check-out"),
        Kind<TDestroyOptions, TDestroyOptionsPropertySheet>("destroy"),
        Kind<TClassComposerOptions, TClassComposerOptionsPropertySheet>("class composer"),
        Kind<TClassFoundryOptions, TClassFoundryOptionsPropertySheet>("class foundry"),
    };
}

// Gives each test a system, the UI resources and a freshly written profile installed as the
// project profile. Sheets opened with OPTF_LOAD start from that profile, and the tests compare the
// file afterwards with the text kept in original.
class OptionPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are fatal checks because the lines below use the system at once: the profile is
        // built from it.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        fixture = std::make_unique<TSheetProfile>(System(), sys.At("fixture.ini"));
        WriteFixture();
        // The reference text is taken from the file after saving, not written out by hand, so the
        // tests compare against whatever layout Save itself produces.
        original = fixture->Text();
        System().SetProjectProfile(fixture->Get());
    }
    // gtest calls this before the members are destroyed, so the system lets go of the profile
    // while the fixture object that owns it still exists.
    void TearDown() override { System().SetProjectProfile(nullptr); }
    TSystem& System() { return sys.System(); }

    // Fills one options object per group and saves them all into the same profile. Fields not
    // assigned here are saved with the value their constructor gave them.
    void WriteFixture()
    {
        TProfile* p = fixture->Get();
        TCppOptions cpp;
        FillCpp(cpp);
        TRTFOptions rtf;
        FillRtf(rtf);
        THTMLOptions html;
        FillHtml(html);
        THelpConfigOptions help;
        // Two entries rather than one, so that the order of the list also has to survive the round
        // trip.
        help.AddHelpfile("Library", "lib.hlp");
        help.AddHelpfile("Tools", "tools.hlp");
        TCaptureOptions capture;
        capture.CaptureFile = "cap.dx";
        capture.OverwriteExisting = Yes;
        capture.CreateOutputDir = No;
        capture.ModifiedOnly = 0;
        TEditorOptions editor;
        editor.SourceFiles = 0;
        editor.WarnMissing = 0;
        TESPOptions esp;
        esp.QuietMode = 1;
        esp.LogToFile = 1;
        esp.LogFile = "msgs.log";
        // The level functions are assigned to, so they return references into the object and these
        // lines set the stored levels.
        esp.InteractiveErrorLevel() = ERRORLEVEL_CONTINUE;
        esp.InteractiveWarningLevel() = WARNINGLEVEL_CONFIRM;
        esp.InteractiveInfoLevel() = INFOLEVEL_LOG;
        TExportOptions exporter;
        exporter.OutputFile = "out.dx";
        exporter.IncludeOwner = 0;
        exporter.ExistAction = EXIST_UPDATE;
        exporter.NoExistAction = NOEXIST_ERROR;
        exporter.Overwrite = No;
        TFileListOptions list;
        list.OutputFile = "files.fl";
        list.PathFormat = PATHFMT_AS_GIVEN;
        list.IncludeDxFiles = 1;
        list.OverwriteOutput = Yes;
        TTurnoverOptions turnover;
        turnover.TargetStage = STAGE_TEST;
        turnover.VerifyVersionOnPromotion = 1;
        // One object serves check-in and check-out alike: the rows for both sheets in the control
        // table name section 17 and TVCSOptions keys. That is why comment fields and revision
        // fields are filled together.
        TCheckInOptions vcs;
        vcs.CheckInComment = TVCSOptions::CommentShort;
        vcs.ShortComment = "fixed";
        vcs.CommentFile = "note.txt";
        vcs.CheckOutRevision = TVCSOptions::RevisionByLabel;
        vcs.RevisionNumber = "1.2";
        vcs.VersionLabel = "REL1";
        vcs.CustomRevision = "-r1";
        vcs.ModsKeyword = "^{Mods: }";
        TClassComposerOptions composer;
        composer.TreeExpansion = TClassComposerOptions::ExpandAll;
        composer.BypassCommandOptions = 1;
        composer.SaveDesktop = 0;
        TClassFoundryOptions foundry;
        foundry.RestoreSelections = 1;
        foundry.BypassCommandOptions = 1;
        // The element type is spelled out because the addresses have thirteen different types,
        // from which a braced list could not deduce a common one. A new options class has to be
        // added here as well, or its items never reach the fixture.
        for (TAbsOptions* options : std::initializer_list<TAbsOptions*>{&cpp, &rtf, &html, &help, &capture, &editor,
                 &esp, &exporter, &list, &turnover, &vcs, &composer, &foundry})
            ASSERT_TRUE(options->Save(p));
    }

    // Runs `kind` over the fixture; `inside` acts on the sheet, then OK.
    void Confirm(const TSheetKind& kind, std::function<void(TAbsOptionsPropertySheet&)> inside)
    {
        // The options are declared before the sheet that works on them, so they are destroyed
        // after it.
        std::unique_ptr<TAbsOptions> options(kind.options());
        std::unique_ptr<TAbsOptionsPropertySheet> sheet(kind.sheet(&System(), options.get()));
        // All pages are visited before the caller's action, so OK has to exchange the data of
        // every page and not only of the one being changed. That is what lets the tests notice a
        // page that disturbs items it should leave alone.
        int result = RunSheet(*sheet, [&inside](TAbsOptionsPropertySheet& s) {
            VisitAllPages(s);
            // A fatal assertion within the action returns from the action alone, so OK is still
            // pressed and the modal run ends.
            inside(s);
            PressOK(s);
        });
        EXPECT_EQ(result, IDOK);
    }

    // Translates an item number into the key name used in the INI file. The buffer starts empty,
    // so an item for which nothing is written comes back as an empty string, which the table test
    // rejects.
    std::string KeyName(int item)
    {
        char name[128] = "";
        fixture->Get()->GetMap()->MapKey(item, name, sizeof name);
        return name;
    }

    // Members are destroyed in reverse order, so the profile goes before the system it was built
    // with. Keep the system first.
    TSystemFixture sys{"zrvn-optpages"};
    TUiAssetsModule assets;
    std::unique_ptr<TSheetProfile> fixture;
    std::string original;
};

TEST_F(OptionPagesTest, EverySheetConfirmedWithoutAChangeWritesTheProfileBackByteForByte)
{
    for (const TSheetKind& kind : AllSheets()) {
        SCOPED_TRACE(kind.name);
        Confirm(kind, [](TAbsOptionsPropertySheet&) {});
        EXPECT_EQ(fixture->Text(), original);
        // Puts the file back even after a mismatch. The check above is not fatal, so without this
        // line one faulty sheet would make the sheets after it fail too.
        WriteText(fixture->Path(), original);
    }
}

// How a row alters its control: a click for boxes and buttons, typed text for edit fields, another
// entry for combo boxes.
enum TAction { ClickIt, TypeIt, ChooseIt };

struct TControlCase {
    int sheet;  // index in AllSheets()
    int page;
    int control;
    TAction action;
    // Section 4 starts at 2000 and section 39 at 19500, so a key has to stay below 500 or it would
    // run into the next section.
    int item;  // section * 500 + key
};

// For each row, starts from the fixture file, changes one control, confirms the sheet and compares
// the file line by line with the original. Custom help (3) and destroy (12) have no rows here.
TEST_F(OptionPagesTest, EachControlChangesExactlyItsItem)
{
    // The action must move the control away from its fixture value, or no line changes and the row
    // fails. When a fixture value is edited, check that the click, the text or the choice in its
    // row still makes a difference.
    const TControlCase cases[] = {
        {0, 0, 100, ClickIt, 4 * 500 + TCppOptions::KeyGenHeader},
        {0, 0, 108, ClickIt, 4 * 500 + TCppOptions::KeyOutOfLineInlines},
        {0, 0, 109, TypeIt, 4 * 500 + TCppOptions::KeyNamespace},
        {0, 1, 102, ClickIt, 4 * 500 + TCppOptions::KeyOverwriteModified},
        {0, 1, 105, ClickIt, 4 * 500 + TCppOptions::KeyCreateOutputDir},
        {0, 1, 107, TypeIt, 4 * 500 + TCppOptions::KeyHeaderExt},
        {0, 1, 111, ClickIt, 4 * 500 + TCppOptions::KeyLowerCaseIncludes},
        {0, 2, 100, ChooseIt, 4 * 500 + TCppOptions::KeyClassHeaderStyle},
        {0, 2, 101, ChooseIt, 4 * 500 + TCppOptions::KeyClassHeaderPathFormat},
        {0, 2, 106, ChooseIt, 4 * 500 + TCppOptions::KeyDefaultIncludeStyle},
        {0, 2, 109, ClickIt, 4 * 500 + TCppOptions::KeyNormalDelims},
        {0, 2, 108, ClickIt, 4 * 500 + TCppOptions::KeySystemDelims},
        {0, 3, 100, ClickIt, 4 * 500 + TCppOptions::KeyHeaderComments},
        {0, 3, 117, ClickIt, 4 * 500 + TCppOptions::KeySourceComments},
        {0, 3, 123, ClickIt, 4 * 500 + TCppOptions::KeyFractureComments},
        {0, 3, 140, ClickIt, 4 * 500 + TCppOptions::KeyCStyleComments},
        {0, 4, 103, TypeIt, 4 * 500 + TCppOptions::KeyIndentSize},
        {0, 4, 110, ClickIt, 4 * 500 + TCppOptions::KeyInheritedTypedef},
        {1, 0, 100, ClickIt, 8 * 500 + TRTFOptions::KeyGenRTF},
        {1, 1, 108, TypeIt, 8 * 500 + TRTFOptions::KeyHelpCompiler},
        {1, 1, 103, ClickIt, 8 * 500 + TRTFOptions::KeyOverwriteExisting},
        {1, 2, 104, ClickIt, 8 * 500 + TRTFOptions::KeyFilters},
        {1, 4, 100, TypeIt, 8 * 500 + TRTFOptions::KeyContentsTitle},
        {2, 0, 206, ClickIt, 39 * 500 + THTMLOptions::KeyInvokeBrowser},
        {2, 0, 204, ClickIt, 39 * 500 + THTMLOptions::KeyUpdateWeb},
        {2, 1, 408, ClickIt, 39 * 500 + THTMLOptions::KeyOptionsInEffect},
        {2, 2, 305, TypeIt, 39 * 500 + THTMLOptions::KeyFrameSetTemplate},
        {2, 3, 501, ClickIt, 39 * 500 + THTMLOptions::KeyNodeSize},
        {4, 1, 106, TypeIt, 25 * 500 + TCaptureOptions::KeyCaptureFile},
        {4, 1, 108, ClickIt, 25 * 500 + TCaptureOptions::KeyCreateOutputDir},
        {4, 1, 113, ClickIt, 25 * 500 + TCaptureOptions::KeyDeleteOnImport},
        {4, 0, 104, ClickIt, 25 * 500 + TCaptureOptions::KeyUpdateTimestamps},
        {5, 0, 102, ClickIt, 21 * 500 + TEditorOptions::KeySourceFiles},
        {6, 0, 100, ClickIt, 26 * 500 + TESPOptions::KeyQuietMode},
        {6, 0, 102, ChooseIt, 26 * 500 + TESPOptions::KeyWarningLevel},
        {6, 0, 106, TypeIt, 26 * 500 + TESPOptions::KeyLogFile},
        {7, 0, 111, ClickIt, 14 * 500 + TExportOptions::KeyIncludeOwner},
        {7, 0, 108, ChooseIt, 14 * 500 + TExportOptions::KeyExistAction},
        {7, 0, 102, ClickIt, 14 * 500 + TExportOptions::KeyOverwrite},
        {8, 0, 104, ClickIt, 27 * 500 + TFileListOptions::KeyIncludeSourceFiles},
        {8, 0, 102, ChooseIt, 27 * 500 + TFileListOptions::KeyPathFormat},
        {9, 0, 104, ClickIt, 16 * 500 + TTurnoverOptions::KeyTargetStage},
        {9, 0, 107, ClickIt, 16 * 500 + TTurnoverOptions::KeyVerifyVersionOnDemotion},
        {10, 0, 100, ClickIt, 17 * 500 + TVCSOptions::KeyCheckInComment},
        {10, 0, 105, TypeIt, 17 * 500 + TVCSOptions::KeyCommentFile},
        {11, 0, 103, ClickIt, 17 * 500 + TVCSOptions::KeyCheckOutRevision},
        {11, 0, 104, TypeIt, 17 * 500 + TVCSOptions::KeyRevisionNumber},
        {13, 0, 100, ClickIt, 28 * 500 + TClassComposerOptions::KeySaveDesktop},
        {13, 0, 103, ClickIt, 28 * 500 + TClassComposerOptions::KeyTreeExpansion},
        {13, 1, 123, ClickIt, 28 * 500 + TClassComposerOptions::KeyProcessAllOpenClasses},
        {14, 0, 105, ClickIt, 29 * 500 + TClassFoundryOptions::KeyRestoreSelections},
        {14, 0, 120, ClickIt, 29 * 500 + TClassFoundryOptions::KeyBypassCommandOptions},
    };
    std::vector<TSheetKind> sheets = AllSheets();
    for (const TControlCase& c : cases) {
        std::string key = KeyName(c.item);
        // The table runs in one test, so this trace is what names the failing row: sheet, control
        // and expected key.
        SCOPED_TRACE(std::string(sheets[c.sheet].name) + " control " + std::to_string(c.control) + " -> " + key);
        ASSERT_FALSE(key.empty());
        Confirm(sheets[c.sheet], [&c](TAbsOptionsPropertySheet& s) {
            // Confirm has just walked through all pages, so the page wanted must be made active
            // again before its control is looked up.
            s.SetActivePage(c.page);
            CPropertyPage& page = *s.GetActivePage();
            ASSERT_NE(page.GetDlgItem(c.control), nullptr);
            // The typed text "77" suits text and number fields alike and differs from the fixture
            // in both: the namespace goes from "a_b" to "77", the indent size from 2 to 77.
            if (c.action == ClickIt)
                Click(page, c.control);
            else if (c.action == TypeIt)
                Type(page, c.control, "77");
            else
                ChooseOther(page, c.control);
        });
        std::vector<std::string> changed = ChangedLines(original, fixture->Text());
        // Exactly one line may differ: none means the control is not connected, two or more that
        // it touches other items as well. The message tests for an empty list first because
        // changed[0] would not exist then.
        ASSERT_EQ(changed.size(), 1u) << (changed.empty() ? std::string("no change") : changed[0]);
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The "=" keeps a key from matching a longer key that begins with the same
        // letters.
        EXPECT_EQ(changed[0].rfind(key + "=", 0), 0u) << changed[0];
        // Each row must begin from the fixture, otherwise the change of this row would be counted
        // again in the next one.
        WriteText(fixture->Path(), original);
    }
}

// The pages' own rules, each over the fixture.
TEST_F(OptionPagesTest, TheNamespaceLosesOuterBlanksAndColonsAndJoinsItsHistory)
{
    // The outer blanks and colons go and the inner blank becomes an underscore, so " ::a b:: "
    // gives "a_b".
    EXPECT_EQ(std::string(TCppGeneralPropertyPage::CleanNamespace(" ::a b:: ").c_str()), "a_b");
    TCppOptions options;
    TCppOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        // Two blanks between the words must end up as one underscore, "x_y", and this time the
        // cleaning has to happen on the way through the sheet.
        Type(*s.GetActivePage(), 109, " ::x  y:: ");
        PressOK(s);
    });
    EXPECT_EQ(std::string(options.Namespace.c_str()), "x_y");
    // The history is asked for after OK and must hold the cleaned name, not the text as typed.
    TArgv* history = System().GetHistory("_Namespace");
    ASSERT_NE(history, nullptr);
    EXPECT_GE(history->Find("x_y", 0), 0);
}

TEST_F(OptionPagesTest, TheDefaultIncludeStyleNeverOffersTheDefaultStyle)
{
    char name[64] = "";
    // The name of the style is fetched from the profile's own enum table, so the test looks for
    // the text that table gives and not for a copy kept here.
    ASSERT_TRUE(fixture->Get()->MapEnum(3, 1, name, sizeof name));
    TCppOptions options;
    TCppOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [&name](TAbsOptionsPropertySheet& s) {
        s.SetActivePage(2);
        auto* defaults = qobject_cast<QComboBox*>(ControlWidget(*s.GetActivePage(), 106));
        auto* header = qobject_cast<QComboBox*>(ControlWidget(*s.GetActivePage(), 100));
        ASSERT_NE(defaults, nullptr);
        // findText returns -1 when there is no such entry, so a negative result means the style is
        // not offered.
        EXPECT_LT(defaults->findText(QString::fromUtf8(name)), 0);
        EXPECT_GE(header->findText(QString::fromUtf8(name)), 0);
        // The counts show that only this one style is left out: a list that lacked a second entry
        // would pass the two searches above.
        EXPECT_EQ(defaults->count(), header->count() - 1);
        PressCancel(s);
    });
}

TEST_F(OptionPagesTest, WithoutTheMemoryCheckerThePageSaysSoAndStillExchangesItsBox)
{
    TCppOptions options;
    TCppOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [this](TAbsOptionsPropertySheet& s) {
        s.SetActivePage(5);
        CPropertyPage& page = *s.GetActivePage();
        EXPECT_EQ(page.GetDlgItemText(100), std::string(TResString(410, &System()).c_str()));
        // A control that is absent from the page is passed over; those that exist must be
        // disabled.
        for (int id : {101, 102, 103, 104})
            if (CWnd* control = page.GetDlgItem(id)) {
                EXPECT_FALSE(control->IsWindowEnabled()) << id;
            }
        // The box is disabled, so its state is set directly. The fixture has the flag at 1, and
        // the 0 expected after OK proves that the page still exchanges a disabled box.
        page.CheckDlgButton(101, BST_UNCHECKED);
        PressOK(s);
    });
    EXPECT_EQ(options.GenMemCheck, 0);
}

TEST_F(OptionPagesTest, TheRtfTargetSetsTheWordProcessorBoxAndOneExtension)
{
    TRTFOptions options;
    TRTFOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        CPropertyPage& page = *s.GetActivePage();
        // The fixture starts on the printed target, so the first click is already a real switch.
        // The second round goes back and forth once more, which shows that the extension in the
        // label is replaced each time and not added to the one before.
        for (int round = 0; round < 2; ++round) {
            Click(page, 109);
            EXPECT_FALSE(page.IsDlgButtonChecked(104));
            EXPECT_TRUE(page.GetDlgItem(101)->IsWindowEnabled());
            EXPECT_EQ(page.GetDlgItemText(100), "Generate &rich text format file  (.rtf)");
            Click(page, 110);
            EXPECT_TRUE(page.IsDlgButtonChecked(104));
            // These are the boxes that make no sense for a printed document here; the first of
            // them was enabled again by the click on the other target.
            for (int id : {101, 102, 103})
                EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled());
            EXPECT_EQ(page.GetDlgItemText(100), "Generate &rich text format file  (.doc)");
        }
        PressCancel(s);
    });
}

// The web site page's "..." opens the folder chooser on the directory the
// field names, and writes the folder chosen back into the field.
TEST_F(OptionPagesTest, TheWebSiteDirectoryButtonChoosesAFolderIntoItsField)
{
    TScratchDir folders("zrvn-webdir");
    std::filesystem::create_directories(folders.At("site"));
    std::string seeded;
    // The chooser is modal, so it has to be answered from a hook set before the button is clicked.
    // The hook notes the folder the dialog opened with, enters another one and presses OK.
    AfxSetDialogHook(104, [&](CDialog& d) {
        seeded = d.GetDlgItemText(1280);  // the folder name field
        d.SetDlgItemText(1280, folders.At("site").c_str());
        Click(d, IDOK);
    });
    THTMLOptions options;
    THTMLOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    std::string field;
    RunSheet(sheet, [&](TAbsOptionsPropertySheet& s) {
        CPropertyPage& page = *s.GetActivePage();
        page.SetDlgItemText(201, folders.Path().c_str());
        // The click returns only when the chooser has been closed by the hook, so the field can be
        // read straight afterwards.
        Click(page, 202);
        field = page.GetDlgItemText(201);
        PressCancel(s);
    });
    // The hook refers to local variables of this test and must be removed before they go out of
    // scope.
    AfxSetDialogHook(104, {});
    EXPECT_EQ(seeded, folders.Path());
    EXPECT_EQ(field, folders.At("site"));
}

TEST_F(OptionPagesTest, ThePointSizesAreSixToTwentyThenEvenToForty)
{
    // Sizes 6 to 20 make 15 entries and the even ones from 22 to 40 another 10, so 25 are
    // expected, with 21 not among them.
    std::vector<int> expected;
    for (int size = 6; size <= 20; ++size)
        expected.push_back(size);
    for (int size = 22; size <= 40; size += 2)
        expected.push_back(size);
    EXPECT_EQ(TRTFFontsPropertyPage::PointSizes(), expected);
    TRTFOptions options;
    TRTFOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [&expected](TAbsOptionsPropertySheet& s) {
        s.SetActivePage(3);
        // The same combo box is looked at twice: as a Qt widget for the number of entries and as a
        // CComboBox for the data behind each one.
        auto* sizes = qobject_cast<QComboBox*>(ControlWidget(*s.GetActivePage(), 102));
        ASSERT_NE(sizes, nullptr);
        ASSERT_EQ(sizes->count(), static_cast<int>(expected.size()));
        // The entries' data is the combo box's item data.
        auto* combo = dynamic_cast<CComboBox*>(s.GetActivePage()->GetDlgItem(102));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < sizes->count(); ++i)
            EXPECT_EQ(static_cast<int>(combo->GetItemData(i)), expected[i]);
        PressCancel(s);
    });
}

TEST_F(OptionPagesTest, APendingHelpEntryIsOfferedOnCloseAndCancelKeepsTheSheet)
{
    THelpConfigOptions options;
    TCustomHelpOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    // The first answer keeps the sheet open, the second accepts the pending entry. The order
    // matters, because the sheet is closed by the second.
    std::vector<int> answers = {IDCANCEL, IDYES};
    int asked = 0;
    TMessageBoxScript previous = SetMessageBoxScript([&](const char* text, const char*, UINT) {
        EXPECT_NE(std::string(text).find("You have made changes that have not been saved."), std::string::npos);
        return answers[asked++];
    });
    int result = RunSheet(sheet, [&asked](TAbsOptionsPropertySheet& s) {
        s.SetActivePage(1);
        CPropertyPage& page = *s.GetActivePage();
        // The file and its description are only typed in and not added to the list, which leaves
        // the entry pending when OK is pressed.
        Type(page, 100, "new.hlp");
        Type(page, 101, "New");
        PressOK(s);
        // The question has been asked once and answered with Cancel, so the sheet must still be
        // running and the typed text must still be there for the second OK.
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(s.IsModalRunning());
        PressOK(s);
    });
    // The earlier script is put back before the checks, since the one set here refers to local
    // variables.
    SetMessageBoxScript(previous);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(asked, 2);
    // A fatal check, because the result is used as an index on the next line.
    ASSERT_GE(options.FindDesc("New"), 0);
    EXPECT_EQ(std::string(options.GetFile(options.FindDesc("New")).c_str()), "new.hlp");
}

TEST_F(OptionPagesTest, PurgeDeletesTheLogFileOnlyOnYes)
{
    std::string log = sys.At("purge.log");
    // Both answers run the same steps, and the log file is written anew for each, so the second
    // round does not depend on the first.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        WriteText(log, "logged\n");
        TESPOptions options;
        TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
        std::string asked;
        TMessageBoxScript previous = SetMessageBoxScript([&](const char* text, const char*, UINT) {
            asked = text;
            return answer;
        });
        RunSheet(sheet, [&log](TAbsOptionsPropertySheet& s) {
            // The path is typed into the field and never saved, so the button has to work on what
            // the page shows at that moment.
            Type(*s.GetActivePage(), 106, log.c_str());
            Click(*s.GetActivePage(), 105);
            // The sheet is cancelled, which shows that the deletion takes effect at the click and
            // does not wait for OK.
            PressCancel(s);
        });
        SetMessageBoxScript(previous);
        EXPECT_EQ(asked, "Are you sure you want to delete the logfile \"" + log + "\"?");
        // An empty text stands for the deleted file: after No the content "logged" must still be
        // there, after Yes nothing may be left.
        EXPECT_EQ(ReadText(log).empty(), answer == IDYES);
    }
}

TEST_F(OptionPagesTest, TheSuppressBoxesShowTheNegationBothWays)
{
    TExportOptions options;
    TExportOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        CPropertyPage& page = *s.GetActivePage();
        // The fixture includes creation and stage, not the owner.
        EXPECT_FALSE(page.IsDlgButtonChecked(110));
        EXPECT_TRUE(page.IsDlgButtonChecked(111));
        EXPECT_FALSE(page.IsDlgButtonChecked(112));
        // Box 110 goes from clear to ticked, so creation turns from 1 to 0; box 111 goes from
        // ticked to clear, so the owner turns from 0 to 1. Box 112 is not touched and the stage
        // must remain 1.
        Click(page, 110);
        Click(page, 111);
        PressOK(s);
    });
    EXPECT_EQ(options.IncludeCreation, 0);
    EXPECT_EQ(options.IncludeOwner, 1);
    EXPECT_EQ(options.IncludeStage, 1);
}

TEST_F(OptionPagesTest, DeletingTheClassSetsTheOtherDeletionsOnlyWhenTicked)
{
    TDestroyOptions options;
    // No OPTF_LOAD here: the fixture sets no destroy options, and the test puts the boxes it needs
    // into a known state itself.
    TDestroyOptionsPropertySheet sheet(nullptr, &System(), &options, 0);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        CPropertyPage& page = *s.GetActivePage();
        // Box 100 is ticked beforehand so that its clearing by the next click can be seen.
        page.CheckDlgButton(100, BST_CHECKED);
        Click(page, 102);
        EXPECT_FALSE(page.IsDlgButtonChecked(100));
        EXPECT_TRUE(page.IsDlgButtonChecked(101));
        EXPECT_TRUE(page.IsDlgButtonChecked(103));
        // The boxes are set to the opposite of what ticking the class box does. The next click
        // unticks it, and had the rule run again, 100 would be cleared and 103 ticked.
        page.CheckDlgButton(100, BST_CHECKED);
        page.CheckDlgButton(103, BST_UNCHECKED);
        Click(page, 102);
        EXPECT_TRUE(page.IsDlgButtonChecked(100));
        EXPECT_TRUE(page.IsDlgButtonChecked(101));
        EXPECT_FALSE(page.IsDlgButtonChecked(103));
        PressCancel(s);
    });
}

TEST_F(OptionPagesTest, TheBulkCaptureTemplateLeavesTheCaptureKindsAlone)
{
    // Which page template the sheet uses depends on this setting, so the test is skipped where the
    // ordinary page would appear.
    if (!TCaptureOptions::UseFleetIntakeTool(&System()))
        GTEST_SKIP() << "the bulk capture program is not in use here";
    TCaptureOptions options;
    TCaptureOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    // The flags are cleared after the sheet has been built with OPTF_LOAD, so that loading at
    // construction cannot overwrite them.
    options.CaptureHeader = 0;
    options.CaptureSource = 0;
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        EXPECT_EQ(s.GetActivePage()->GetTemplateId(), 135u);
        // The template has no control 100, so the page has no box from which to read that flag. OK
        // must then leave both flags at 0 and not fill them from controls that do not exist.
        EXPECT_EQ(s.GetActivePage()->GetDlgItem(100), nullptr);
        PressOK(s);
    });
    EXPECT_EQ(options.CaptureHeader, 0);
    EXPECT_EQ(options.CaptureSource, 0);
}

}  // namespace
