// The fleet intake option sheets offscreen over a scratch project profile:
// which pages each page set shows, the controls that follow their radio
// buttons, the Import page's project name (shown whole), the DX format box, the size
// limits and normalisation of keywords and owner, the refused indent sizes,
// and the desktop sheet's page writing the three desktop items.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "intake/fidesktopoptions.h"
#include "intake/fioptions.h"
#include "kernel/system.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/dialog_texts.h"
#include "support/qt/ui_assets.h"
#include "ui/msgbox.h"

namespace {

// Fixture that gives each test its own scratch system and project profile and catches message
// boxes in `boxes`, so a test can count refusals without a dialog waiting for an answer. Tests
// normally go through Confirm, which builds a sheet over the caller's options, lets the test act
// on it and presses OK; the stored options are then checked after the sheet has gone.
class FIOptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once; the test body is then skipped, but TearDown
        // still runs.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        // The system is handed the pointer from `project->Get()`, so the fixture has to keep
        // `project` alive until TearDown has detached it.
        project = std::make_unique<TSheetProfile>(System(), sys.At("p.zcp"));
        System().SetProjectProfile(project->Get());
        // The script captures `this` and answers IDOK to whatever is asked; TearDown has to remove
        // it before the fixture and its `boxes` are destroyed.
        SetMessageBoxScript([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript(nullptr);
        System().SetProjectProfile(nullptr);
    }
    TSystem& System() { return sys.System(); }

    // Runs the sheet of `pageSet` over `options`; `inside` acts, then OK.
    int Confirm(TFICaptureOptions& options, int pageSet, std::function<void(TFIOptionsSheet&)> inside,
        const std::string& projectPath = "")
    {
        TFIOptionsSheet sheet(nullptr, &System(), &options, pageSet, OPTF_NO_BOX);
        // The path is set before the sheet runs because the Import page's text is built from it;
        // an empty path stands for no open project.
        sheet.SetProjectPath(projectPath);
        // RunSheet passes the base sheet type, so the derived sheet is captured for `inside`. The
        // OK pressed here comes after whatever `inside` did, so a test that wants a refused OK
        // presses its own first and repairs the input before returning.
        return RunSheet(sheet, [&inside, &sheet](TAbsOptionsPropertySheet& s) {
            inside(sheet);
            PressOK(s);
        });
    }

    // The id must belong to the page passed in, since the result of GetDlgItem is used unchecked.
    static bool Enabled(const CDialog& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Declared first and therefore destroyed last: the profile in `project` is built on this
    // system.
    TSystemFixture sys{"zrvn-fi-options"};
    TUiAssetsModule assets;
    std::unique_ptr<TSheetProfile> project;
    std::vector<std::string> boxes;
};

TEST_F(FIOptionsSheetTest, EachPageSetShowsItsPagesInOrderUnderItsCaption)
{
    // The full set is the analyze pages followed by the capture pages. Page indexes in the other
    // tests rest on this order: index 3 of AllPages is template 520, which is index 0 of
    // CapturePages.
    const struct {
        int pageSet;
        std::vector<unsigned> pages;
        std::string caption;
    } rows[] = {
        {TFIOptionsSheet::AllPages, {510, 524, 523, 520, 522, 521}, "Fleet Intake"},
        {TFIOptionsSheet::AnalyzePages, {510, 524, 523}, "Analyze Options"},
        {TFIOptionsSheet::CapturePages, {520, 522, 521}, "Capture Options"},
    };
    for (const auto& row : rows) {
        TFICaptureOptions options;
        TFIOptionsSheet sheet(nullptr, &System(), &options, row.pageSet, OPTF_NO_BOX);
        std::vector<unsigned> pages;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            pages.push_back(sheet.GetPage(i)->GetTemplateId());
        EXPECT_EQ(pages, row.pages) << row.pageSet;
        // The caption is read while the sheet is running, and Cancel ends it because nothing needs
        // storing.
        RunSheet(sheet, [&row](TAbsOptionsPropertySheet& s) {
            EXPECT_EQ(AfxWidgetOf(&s)->windowTitle().toStdString(), row.caption) << row.pageSet;
            PressCancel(s);
        });
    }
}

// The name shown is the file name without folder and extension, so "work/p.zcp" gives "p"; with no
// path the word is "new". The ampersand marks the mnemonic and is part of the expected text.
TEST_F(FIOptionsSheetTest, TheImportChoiceNamesTheOpenProjectOrNew)
{
    for (const auto& [path, text] :
        std::vector<std::pair<std::string, std::string>>{{sys.At("work/p.zcp"), "&Import and add to \"p\" project"},
            {sys.At("work/Project1.zcp"), "&Import and add to \"Project1\" project"},
            {"", "&Import and add to \"new\" project"}}) {
        TFICaptureOptions options;
        std::string shown;
        std::vector<std::string> cut;
        Confirm(
            options, TFIOptionsSheet::CapturePages,
            [&](TFIOptionsSheet& s) {
                shown = s.GetActivePage()->GetDlgItemText(140);
                cut = CutTexts(*s.GetActivePage());
            },
            path);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(cut, std::vector<std::string>()) << "the page as the sheet shows it";
    }
}

// Each dependent control as its radio buttons are clicked in turn.
TEST_F(FIOptionsSheetTest, DependentControlsFollowTheirRadioButtons)
{
    // The steps share one sheet and run in order, so the last click in a radio group is what OK
    // stores. Dependent controls are seen both disabled and enabled, which a control stuck in one
    // state would fail.
    const struct {
        int page, radio;
        std::vector<int> enabled, disabled;
    } steps[] = {
        {0, 120, {}, {104, 123}},
        {0, 121, {104, 123}, {}},
        {0, 122, {}, {104, 123}},
        {3, 142, {}, {100}},
        {3, 141, {100}, {}},
        {3, 101, {}, {105, 131, 103}},
        {3, 102, {105, 131, 103}, {}},
        {4, 160, {}, {150}},
        {4, 163, {150}, {}},
        {4, 171, {}, {153}},
        {4, 173, {153}, {}},
    };
    TFICaptureOptions options;
    Confirm(options, TFIOptionsSheet::AllPages, [&steps](TFIOptionsSheet& s) {
        for (const auto& step : steps) {
            s.SetActivePage(step.page);
            CPropertyPage& page = *s.GetActivePage();
            Click(page, step.radio);
            for (int id : step.enabled)
                EXPECT_TRUE(Enabled(page, id)) << step.radio << " enables " << id;
            for (int id : step.disabled)
                EXPECT_FALSE(Enabled(page, id)) << step.radio << " disables " << id;
        }
    });
    // These follow from the last clicks: 122 for the include style, 141 for processing, 102 for
    // the class lookup, and 163 and 173 for the two name styles.
    EXPECT_EQ(options.IncludeStyle, TFICaptureOptions::INC_AS_BUILD_TAG);
    EXPECT_EQ(options.ProcessingStyle, TFICaptureOptions::PROCESS_IMPORT_TO_CURRENT);
    EXPECT_EQ(options.LookForClass, 1);
    EXPECT_EQ(options.HeaderNameStyle, TFICaptureOptions::NAME_EXPRESSION);
    EXPECT_EQ(options.SourceNameStyle, TFICaptureOptions::NAME_EXPRESSION);
}

TEST_F(FIOptionsSheetTest, ThePagesStartWithTheirControlsEnabledByTheOptions)
{
    // No radio button is clicked here, so the enabled states must come from the options when the
    // pages open. OK must then hand the same values back.
    TFICaptureOptions options;
    options.ProcessingStyle = TFICaptureOptions::PROCESS_DX_ONLY;
    options.IncludeStyle = TFICaptureOptions::INC_PREDEFINED;
    options.LookForClass = 0;
    Confirm(options, TFIOptionsSheet::AllPages, [](TFIOptionsSheet& s) {
        s.SetActivePage(0);
        EXPECT_TRUE(Enabled(*s.GetActivePage(), 104));
        s.SetActivePage(3);
        CPropertyPage& page = *s.GetActivePage();
        EXPECT_TRUE(page.IsDlgButtonChecked(142));
        EXPECT_TRUE(page.IsDlgButtonChecked(101));
        EXPECT_FALSE(Enabled(page, 100));
        EXPECT_FALSE(Enabled(page, 105));
    });
    EXPECT_EQ(options.ProcessingStyle, TFICaptureOptions::PROCESS_DX_ONLY);
    EXPECT_EQ(options.LookForClass, 0);
}

// The V2.0 box: ticked means level 0; unticked turns level 0 into the
// current level and keeps any other level.
TEST_F(FIOptionsSheetTest, TheDxFormatBoxStoresLevelZeroOrKeepsALaterLevel)
{
    const struct {
        LONG32 before;
        int tick;
        LONG32 after;
    } rows[] = {{0, 0, 32767}, {0, 1, 0}, {5, 0, 5}, {5, 1, 0}, {32767, 0, 32767}};
    for (const auto& row : rows) {
        TFICaptureOptions options;
        options.DxLevel = row.before;
        Confirm(options, TFIOptionsSheet::CapturePages, [&row](TFIOptionsSheet& s) {
            s.SetActivePage(2);
            // CheckDlgButton sets the box without sending a click, so the level has to be worked
            // out from the box's state at OK.
            s.GetActivePage()->CheckDlgButton(130, row.tick ? BST_CHECKED : BST_UNCHECKED);
        });
        EXPECT_EQ(options.DxLevel, row.after) << row.before << " ticked " << row.tick;
    }
}

TEST_F(FIOptionsSheetTest, KeywordsAndOwnerAreCutAndNormalised)
{
    // The text is 13 + 200 characters and is cut to 128 before it is split, trimmed and sorted.
    // That leaves 115 of the k's, and "zeta" survives at the end; cutting after the sort would
    // have lost it.
    const std::string keywords = "zeta; alpha ;" + std::string(200, 'k');
    TFICaptureOptions options;
    Confirm(options, TFIOptionsSheet::CapturePages, [&keywords](TFIOptionsSheet& s) {
        s.SetActivePage(2);
        Type(*s.GetActivePage(), 151, keywords.c_str());
        // The first 40 typed characters, spaces included, end at "cap". Dropping the two leading
        // and three surplus inner spaces then leaves 35.
        Type(*s.GetActivePage(), 152, "  The   Owner  of everything that is captured here");
    });
    const std::string cut = keywords.substr(0, 128);
    EXPECT_EQ(std::string(options.Keywords), "alpha;" + cut.substr(std::string("zeta; alpha ;").size()) + ";zeta");
    EXPECT_EQ(std::string(options.Owner), "The Owner of everything that is cap");
    EXPECT_LE(std::string(options.Owner).size(), 40u);
    // The history must hold the owner as normalised, not as typed.
    TArgv* history = System().GetHistory("_Owner");
    ASSERT_NE(history, nullptr);
    EXPECT_GE(history->Find(options.Owner, 0), 0);
}

TEST_F(FIOptionsSheetTest, AnIndentOrTabSizeOutsideOneTo999IsRefusedWithThePageKeptOpen)
{
    // The values lie just outside both ends of the range, for the indent size (190) and the tab
    // size (191).
    for (const auto& [id, text] :
        std::vector<std::pair<int, const char*>>{{190, "0"}, {190, "1000"}, {191, "0"}, {191, "1000"}}) {
        TFICaptureOptions options;
        boxes.clear();
        bool keptOpen = false;
        const int result = Confirm(options, TFIOptionsSheet::AnalyzePages, [&](TFIOptionsSheet& s) {
            s.SetActivePage(1);
            Type(*s.GetActivePage(), id, text);
            // This OK is refused with one box and leaves page 524 active. The valid 8 typed
            // afterwards lets Confirm's own OK succeed, hence IDOK and exactly one box.
            PressOK(s);
            keptOpen = s.GetActivePage() != nullptr && s.GetActivePage()->GetTemplateId() == 524u;
            Type(*s.GetActivePage(), id, "8");
        });
        EXPECT_EQ(result, IDOK) << id << " " << text;
        EXPECT_TRUE(keptOpen) << id << " " << text;
        EXPECT_EQ(boxes.size(), 1u) << id << " " << text;
        EXPECT_EQ(id == 190 ? options.IndentSize : options.TabSize, 8) << id;
    }
}

// All three items start in their checked state. Clicking 100 clears the save item, 121 takes over
// from 120 and turns the bypass item on, and the untouched 101 keeps the restore item at 1.
TEST_F(FIOptionsSheetTest, TheDesktopPageWritesItsThreeItemsIntoTheProfile)
{
    TFIDesktopOptions options;
    TFIDesktopOptionsSheet sheet(nullptr, &System(), &options, OPTF_NO_BOX);
    ASSERT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetPage(0)->GetTemplateId(), 502u);
    const int result = RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        EXPECT_EQ(AfxWidgetOf(&s)->windowTitle().toStdString(), "Fleet Intake Desktop Options");
        CPropertyPage& page = *s.GetActivePage();
        EXPECT_TRUE(page.IsDlgButtonChecked(100));
        EXPECT_TRUE(page.IsDlgButtonChecked(101));
        EXPECT_TRUE(page.IsDlgButtonChecked(120));
        Click(page, 100);
        Click(page, 121);
        PressOK(s);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(options.SaveDesktop, 0);
    EXPECT_EQ(options.RestoreDesktop, 1);
    EXPECT_EQ(options.BypassCommandOptions, 1);
    // A fresh object loaded from the profile shows that OK wrote the items there and did not
    // merely update `options`.
    TFIDesktopOptions read;
    ASSERT_EQ(read.Load(project->Get()), 1);
    EXPECT_EQ(read.SaveDesktop, 0);
    EXPECT_EQ(read.BypassCommandOptions, 1);
}

}  // namespace
