// The option sheet base: which profile a sheet works on, when confirming
// writes the options (compared on the file's bytes), the "Save settin&gs"
// box, the caption in preferences mode, the question-mark button, radio
// tracking, and the preferences dialogs that open each sheet.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QStackedWidget>

#include "appframe/sheets/cppsheet.h"
#include "appframe/sheets/optionsheet.h"
#include "appframe/sheets/preferences.h"
#include "appframe/sheets/toolsheets.h"
#include "codegen/cppoptions.h"
#include "codegen/tooloptions.h"
#include "kernel/espoptions.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "model/vcsengine.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/wndqt.h"

namespace {

// Message options whose saves can be made to fail, and counted.
class TCountedESPOptions : public TESPOptions {
public:
    // Counts the attempt before deciding its fate, so a refused save is counted too. With failures
    // = 1 the first call reports an error on the profile and returns 0, and the second reaches
    // TESPOptions::Save.
    int Save(TProfile* profile) override
    {
        ++saves;
        if (failures > 0) {
            --failures;
            // The status has to be on the profile before 0 is returned, because the tests later
            // look for ESP_WRITE_ERROR in the scripted dialog.
            profile->Fail(ESP_WRITE_ERROR, "refused by the test");
            return 0;
        }
        return TESPOptions::Save(profile);
    }
    // Attempts, not successes: a save that fails on a read-only file still leaves this at 1.
    int saves = 0;
    int failures = 0;
};

// Gives each test a scratch system and a profile file with known contents, installed as the
// project profile. A sheet built without profile flags therefore works on that file, and its text
// can be compared with the snapshot in `original`.
class OptionSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here returns from SetUp at once. The test body is then skipped but
        // TearDown still runs, so `fixture` may be null there.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
        fixture = std::make_unique<TSheetProfile>(System(), sys.At("options.ini"));
        // A stored set of message options, the box ticked.
        TESPOptions stored;
        // Differs from the default of 0, so a test can tell loaded options from default ones, and
        // one click on the page's control 100 makes a visible change.
        stored.QuietMode = 1;
        stored.LogFile = "stored.log";
        ASSERT_TRUE(stored.Save(fixture->Get()));
        // Taken after the save, so it is the state that a test expecting no write must find again.
        original = fixture->Text();
        ASSERT_FALSE(original.empty());
        // The sheets take the project profile while one is open.
        System().SetProjectProfile(fixture->Get());
    }
    void TearDown() override
    {
        // The system must let go of the profile first. Members are destroyed in reverse order of
        // declaration, so `fixture` goes before `sys`, which would otherwise hold a pointer to a
        // destroyed profile.
        System().SetProjectProfile(nullptr);
        // Undoes the 0444 mode that the read-only test sets.
        if (fixture)
            chmod(fixture->Path().c_str(), 0644);
    }
    TSystem& System() { return sys.System(); }

    TSystemFixture sys{"zrvn-optsheet"};
    TUiAssetsModule assets;
    std::unique_ptr<TSheetProfile> fixture;
    std::string original;
};

// Names the expected profile symbolically, since the pointers themselves are known only while the
// test runs.
enum TChoice { Given, SystemProfile, Project, User };

TEST_F(OptionSheetTest, TheProfileIsChosenByFlagsProjectAndArgument)
{
    struct TCase {
        int flags;
        bool project;
        bool given;
        TChoice expected;
    };
    // The rows amount to an order of precedence: the argument if 0x08 is set and one is given,
    // then the system profile if 0x04 is set, then the project profile unless 0x40 is set, then
    // the user profile. So 0x0C with an argument yields the argument, without one the system
    // profile, and 0x48 with a project but no argument falls through to the user profile.
    const TCase cases[] = {
        {0x00, false, false, User},
        {0x00, false, true, User},
        {0x00, true, false, Project},
        {0x00, true, true, Project},
        {0x04, false, false, SystemProfile},
        {0x04, true, true, SystemProfile},
        {0x08, false, false, User},
        {0x08, false, true, Given},
        {0x08, true, false, Project},
        {0x08, true, true, Given},
        {0x0C, false, false, SystemProfile},
        {0x0C, true, true, Given},
        {0x40, false, false, User},
        {0x40, true, false, User},
        {0x40, true, true, User},
        {0x44, true, false, SystemProfile},
        {0x48, true, false, User},
        {0x48, true, true, Given},
        {0x4C, true, false, SystemProfile},
    };
    TProfile project(sys.At("project.ini").c_str());
    for (const TCase& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + (c.project ? ", project" : "") + (c.given ? ", given" : ""));
        System().SetProjectProfile(c.project ? &project : nullptr);
        TProfile* expected = c.expected == Given           ? fixture->Get()
                             : c.expected == SystemProfile ? System().GetSystemProfile()
                             : c.expected == Project       ? &project
                                                           : System().GetUserProfile();
        EXPECT_EQ(ChooseOptionsProfile(&System(), c.flags, c.given ? fixture->Get() : nullptr), expected);
        TESPOptions options;
        // OPTF_LOAD is masked out so that constructing the sheet does not read options from the
        // chosen profile.
        TESPOptionsPropertySheet sheet(nullptr, &System(), &options, c.flags & ~OPTF_LOAD);
        // The sheet was given no profile argument, so the comparison passes null. For 0x08 with
        // both a project and an argument, the function above returns the argument while the sheet
        // takes the project.
        EXPECT_EQ(sheet.GetProfile(), ChooseOptionsProfile(&System(), c.flags, nullptr));
    }
    // `project` is a local, so it must be detached before it goes out of scope.
    System().SetProjectProfile(nullptr);
}

TEST_F(OptionSheetTest, AnUntickedBoxWithoutPreferencesModeWritesNothing)
{
    TCountedESPOptions options;
    TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    // Shows that the sheet really works on the file compared below; otherwise an unchanged file
    // would prove nothing.
    ASSERT_EQ(sheet.GetProfile(), fixture->Get());
    int result = RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        // Turns the stored QuietMode of 1 into 0, so there is a change that could be written.
        Click(*s.GetActivePage(), 100);
        // The box starts ticked from the stored options, so the next click unticks it. A failing
        // ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(s.IsDlgButtonChecked(IDC_SAVE_SETTINGS));
        Click(s, IDC_SAVE_SETTINGS);
        PressOK(s);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(options.saveSettings, 0);
    // Confirming still moves the page's values into the options object; only the write to the
    // profile is held back.
    EXPECT_EQ(options.QuietMode, 0);
    // The counter complements the comparison of the file, which alone would miss a save that wrote
    // identical bytes.
    EXPECT_EQ(options.saves, 0);
    EXPECT_EQ(fixture->Text(), original);
}

TEST_F(OptionSheetTest, ATickedBoxWritesTheOptionsAndFlushes)
{
    TCountedESPOptions options;
    TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    int result = RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        Click(*s.GetActivePage(), 100);
        PressOK(s);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(options.saves, 1);
    TESPOptions reread;
    // Reads through a separate object, so the value comes from the profile and not from the
    // options the sheet edited.
    ASSERT_TRUE(reread.Load(fixture->Get()));
    EXPECT_EQ(reread.QuietMode, 0);
    // Looks at the file's text, which changes only once the profile has been flushed.
    EXPECT_NE(fixture->Text(), original);
}

TEST_F(OptionSheetTest, AProfileWithoutAPathShowsDefaultsAndADisabledUntickedBoxAndWritesNothing)
{
    TProfile pathless("");
    pathless.SetMap(System().GetUserProfile()->GetMap());
    ASSERT_EQ(pathless.Len(), 0);
    TCountedESPOptions options;
    // Set away from the default so that the 0 expected below must come from the sheet's load.
    options.QuietMode = 1;
    System().SetProjectProfile(&pathless);
    TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    // Checked before the sheet is run: the constructor has already loaded the defaults and set the
    // disabled flag.
    EXPECT_EQ(options.QuietMode, 0);
    EXPECT_EQ(options.saveSettings, 0);
    EXPECT_TRUE(sheet.Flags() & OPTF_BOX_DISABLED);
    int result = RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        QWidget* box = ControlWidget(s, IDC_SAVE_SETTINGS);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(s.IsDlgButtonChecked(IDC_SAVE_SETTINGS));
        PressOK(s);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(options.saves, 0);
    // Puts the fixture's profile back before the local `pathless` is destroyed.
    System().SetProjectProfile(fixture->Get());
}

TEST_F(OptionSheetTest, AReadOnlyProfileDisablesTheBoxUnlessInPreferencesMode)
{
    // The mode is changed before either sheet is built, so both meet a file that is already
    // read-only.
    ASSERT_EQ(chmod(fixture->Path().c_str(), 0444), 0);
    {
        TCountedESPOptions options;
        TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
        RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
            EXPECT_FALSE(ControlWidget(s, IDC_SAVE_SETTINGS)->isEnabled());
            EXPECT_FALSE(s.IsDlgButtonChecked(IDC_SAVE_SETTINGS));
            PressOK(s);
        });
        EXPECT_EQ(options.saves, 0);
    }
    {
        // Preferences mode saves even with the box unticked; the read-only
        // file is left as it was, and the failure says so and reopens the
        // sheet, whose Cancel ends it.
        const std::string before = fixture->Text();
        TCountedESPOptions options;
        TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD | OPTF_PREFERENCES);
        int runs = 0;
        RunSheet(sheet, [&runs](TAbsOptionsPropertySheet& s) {
            // The failed save brings the sheet up again and calls this a second time. Pressing OK
            // each time would fail and reopen without end, so the second run cancels.
            if (++runs > 1) {
                PressCancel(s);
                return;
            }
            EXPECT_TRUE(ControlWidget(s, IDC_SAVE_SETTINGS)->isEnabled());
            Click(s, IDC_SAVE_SETTINGS);
            PressOK(s);
        });
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(options.saves, 1);
        // The dialog log is shared by both blocks, so a count of one also shows that the first
        // block reported nothing.
        ASSERT_EQ(sys.Dialog().Count(), 1);
        EXPECT_EQ(sys.Dialog().Last().status, ESP_WRITE_ERROR);
        EXPECT_NE(sys.Dialog().Last().diagnostic.find("(the file is read-only)"), std::string::npos)
            << sys.Dialog().Last().diagnostic;
        EXPECT_EQ(fixture->Text(), before);
    }
}

TEST_F(OptionSheetTest, AFailedSaveIsReportedAndReopensTheSheetWhoseCancelLeavesTheFile)
{
    TCountedESPOptions options;
    // Just one refusal: a second OK would reach the real save, which is why the reopened sheet is
    // cancelled.
    options.failures = 1;
    TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    int runs = 0;
    int result = RunSheet(sheet, [&runs](TAbsOptionsPropertySheet& s) {
        if (++runs == 1) {
            Click(*s.GetActivePage(), 100);
            PressOK(s);
        } else {
            PressCancel(s);
        }
    });
    EXPECT_EQ(runs, 2);
    // The result is that of the last run, not of the OK that failed.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(options.saves, 1);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
    EXPECT_EQ(sys.Dialog().Last().status, ESP_WRITE_ERROR);
    EXPECT_EQ(fixture->Text(), original);
}

TEST_F(OptionSheetTest, TheBoxLiesBelowThePagesAcrossTheirWidthAndAboveTheButtons)
{
    TESPOptions options;
    TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        // Positions are mapped into the window's coordinates, because each widget's own position
        // is relative to its parent and the parents may differ.
        QWidget* window = AfxWidgetOf(&s);
        QWidget* box = ControlWidget(s, IDC_SAVE_SETTINGS);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(qobject_cast<QCheckBox*>(box)->text(), QStringLiteral("Save settin&gs"));
        // The parent of the active page is the area that holds the pages, and the box is aligned
        // with that.
        QWidget* pages = AfxWidgetOf(s.GetActivePage())->parentWidget();
        QRect pageArea(pages->mapTo(window, QPoint(0, 0)), pages->size());
        QRect boxArea(box->mapTo(window, QPoint(0, 0)), box->size());
        QWidget* ok = ControlWidget(s, IDOK);
        int buttonsTop = ok->mapTo(window, QPoint(0, 0)).y();
        // QRect::bottom() is top + height - 1. For pages at top 10 with height 100 it is 109, so a
        // box starting directly beneath, at 110, passes, and so does one sharing row 109.
        EXPECT_GE(boxArea.top(), pageArea.bottom());
        EXPECT_LE(boxArea.bottom(), buttonsTop);
        EXPECT_EQ(boxArea.left(), pageArea.left());
        EXPECT_EQ(boxArea.width(), pageArea.width());
        EXPECT_EQ(box->font(), ok->font());
        PressCancel(s);
    });
}

TEST_F(OptionSheetTest, TheBoxIsAbsentWithFlag0x20AndDisabledWith0x10)
{
    struct TCase {
        int flags;
        bool exists;
        bool enabled;
    };
    // Covers the plain sheet, the sheet without a box and the sheet with a disabled box. The
    // `enabled` value of the OPTF_NO_BOX row is never read, as there is no widget to ask.
    for (const TCase& c :
        {TCase{0, true, true}, TCase{OPTF_NO_BOX, false, false}, TCase{OPTF_BOX_DISABLED, true, false}}) {
        SCOPED_TRACE(c.flags);
        TESPOptions options;
        TESPOptionsPropertySheet sheet(nullptr, &System(), &options, OPTF_LOAD | c.flags);
        RunSheet(sheet, [&c](TAbsOptionsPropertySheet& s) {
            QWidget* box = ControlWidget(s, IDC_SAVE_SETTINGS);
            EXPECT_EQ(box != nullptr, c.exists);
            if (box != nullptr) {
                EXPECT_EQ(box->isEnabled(), c.enabled);
            }
            PressCancel(s);
        });
    }
}

TEST_F(OptionSheetTest, PreferencesModePrefixesTheCaption)
{
    TESPOptions options;
    // Neither sheet has OPTF_LOAD, so both can share one options object without reading a profile.
    TESPOptionsPropertySheet plain(nullptr, &System(), &options, 0);
    TESPOptionsPropertySheet preferences(nullptr, &System(), &options, OPTF_PREFERENCES);
    for (auto* sheet : {&plain, &preferences}) {
        bool prefixed = sheet == &preferences;
        RunSheet(*sheet, [prefixed](TAbsOptionsPropertySheet& s) {
            EXPECT_EQ(AfxWidgetOf(&s)->windowTitle().toStdString(),
                prefixed ? "Preferences for Message Reporting" : "Message Reporting");
            // The help button's label is the same in both modes; only the caption changes.
            EXPECT_EQ(s.GetDlgItemText(IDHELP), "Overview");
            PressCancel(s);
        });
    }
}

TEST_F(OptionSheetTest, OnlyASheetWithAWhatsThisMapHasTheQuestionMarkButton)
{
    TESPOptions esp;
    TESPOptionsPropertySheet mapped(nullptr, &System(), &esp, 0);
    ASSERT_NE(mapped.GetPage(0), nullptr);
    RunSheet(mapped, [](TAbsOptionsPropertySheet& s) {
        // This window flag is how Qt requests the question-mark button in the title bar.
        EXPECT_TRUE(AfxWidgetOf(&s)->windowFlags() & Qt::WindowContextHelpButtonHint);
        PressCancel(s);
    });
    EXPECT_EQ(mapped.HasContextHelp(), 1);
}

TEST_F(OptionSheetTest, FocusInATrackedFieldChecksItsRadioButtonAndClearsTheGroup)
{
    TVCSOptions options;
    // Ticks radio button 100 at the start, which is none of the expected ones, so each case has to
    // move the tick.
    options.CheckInComment = TVCSOptions::CommentNone;
    TCheckInOptionsPropertySheet sheet(nullptr, &System(), &options, 0);
    RunSheet(sheet, [](TAbsOptionsPropertySheet& s) {
        CPropertyPage& page = *s.GetActivePage();
        ASSERT_TRUE(page.IsDlgButtonChecked(100));
        struct TCase {
            int field;
            int radio;
        };
        // Fields 105 and 106 both belong to radio button 103. Field 104 comes between them and
        // moves the tick to 102, so the last case cannot pass on a leftover from the first.
        for (TCase c : {TCase{105, 103}, TCase{104, 102}, TCase{106, 103}}) {
            QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
            // Delivers the event synchronously and without needing real window focus. sendEvent
            // does not take ownership, so the event can live on the stack.
            QCoreApplication::sendEvent(ControlWidget(page, c.field), &focus);
            // Checks the whole group from 100 to 103, so a radio button left ticked beside the
            // right one is caught.
            for (int radio = 100; radio <= 103; ++radio)
                EXPECT_EQ(page.IsDlgButtonChecked(radio) != 0, radio == c.radio) << c.field << " " << radio;
        }
        PressCancel(s);
    });
}

TEST(RadioTracking, AMissingControlIsNotTracked)
{
    CWndWithRadioTracking tracking;
    CDialog dialog;
    // The dialog has no controls with these numbers, so tracking must be refused and the tracker
    // must stay idle.
    EXPECT_EQ(tracking.StartTracking(100, 101, &dialog), 0);
    EXPECT_EQ(tracking.IsTracking(), 0);
}

// --- the preferences dialogs ------------------------------------------------------

class PreferencesTest : public OptionSheetTest {
protected:
    void SetUp() override
    {
        OptionSheetTest::SetUp();
        // Without a project profile, sheets opened from the hub fall through to the user profile,
        // or to the system profile when 0x04 is set.
        System().SetProjectProfile(nullptr);
    }
    // Runs the hub; `inside` acts on it from its loop, then it closes.
    void RunHub(TCommonPreferencesDialog& hub, std::function<void(TCommonPreferencesDialog&)> inside)
    {
        // The hook must be in place before DoModal, which blocks until the hub closes. EndDialog
        // runs after `inside` even if an ASSERT there returned early, so the hub does not stay
        // open.
        AfxSetDialogHook(hub.GetTemplateId(), [&hub, inside](CDialog&) {
            inside(hub);
            hub.EndDialog(IDCANCEL);
        });
        hub.DoModal();
        // The hook holds a reference to `hub`, so it must not outlast this call.
        AfxSetDialogHook(hub.GetTemplateId(), {});
    }
};

TEST_F(PreferencesTest, TheOptionFlagsFollowBox112)
{
    TClassComposerOptions desktop;
    TEditorPreferencesDialog hub(nullptr, &System(), &desktop);
    RunHub(hub, [](TCommonPreferencesDialog& h) {
        EXPECT_FALSE(h.GetDlgItemCheck(112));
        EXPECT_EQ(h.OptionFlags(), 3);
        // The box is disabled when the system profile is read-only, so the second half runs only
        // where it can be clicked. Ticking adds 0x04, the bit that selects the system profile: 3
        // becomes 7.
        if (h.GetDlgItem(112)->IsWindowEnabled()) {
            Click(h, 112);
            EXPECT_EQ(h.OptionFlags(), 7);
        }
    });
}

TEST_F(PreferencesTest, Box112IsDisabledOverAReadOnlySystemProfile)
{
    // The system profile points at a read-only copy while the hub opens, so
    // that the build's own file is never touched.
    TProfile* system = System().GetSystemProfile();
    ASSERT_NE(system, nullptr);
    // Copies only the path part of the profile, which is enough to point it back afterwards.
    TPathname saved(*system);
    std::string copy = sys.At("zrvnsys.ini");
    WriteText(copy, ReadText(system->ProfilePath().c_str()));
    // The copy has to be written before write permission is taken away.
    ASSERT_EQ(chmod(copy.c_str(), 0444), 0);
    // Assigning through the base class replaces the path alone and leaves the rest of the profile
    // object as it is.
    static_cast<TPathname&>(*system) = TPathname(copy.c_str());
    TClassComposerOptions desktop;
    TEditorPreferencesDialog hub(nullptr, &System(), &desktop);
    RunHub(hub, [](TCommonPreferencesDialog& h) { EXPECT_FALSE(h.GetDlgItem(112)->IsWindowEnabled()); });
    // Restored before any other use of the system profile, so nothing keeps pointing at the
    // scratch copy.
    static_cast<TPathname&>(*system) = saved;
    chmod(copy.c_str(), 0644);
}

// "Dictionar&y..." opens the dictionary editor (dialog 500) over the user
// profile, or over the system profile while box 112 is ticked, under the
// caption that names it.
TEST_F(PreferencesTest, TheDictionaryButtonEditsTheUserOrTheSystemDictionary)
{
    TClassComposerOptions desktop;
    TEditorPreferencesDialog hub(nullptr, &System(), &desktop);
    for (bool systemWide : {false, true}) {
        SCOPED_TRACE(systemWide ? "system" : "user");
        std::string caption;
        // Set before the hub runs, because the click on 113 opens dialog 500 from within the hub's
        // own loop. The hook notes the caption and closes the dialog so that the loop can go on.
        AfxSetDialogHook(500, [&](CDialog& d) {
            caption = d.GetWindowText();
            d.EndDialog(IDCANCEL);
        });
        // Records whether the box was really clicked, which decides below whether the system
        // caption can be expected.
        bool ticked = false;
        RunHub(hub, [&](TCommonPreferencesDialog& h) {
            if (systemWide && h.GetDlgItem(112)->IsWindowEnabled()) {
                Click(h, 112);
                ticked = true;
            }
            Click(h, 113);
        });
        AfxSetDialogHook(500, {});
        if (systemWide && !ticked)
            continue;  // a read-only system profile: the box cannot be ticked
        EXPECT_EQ(caption, systemWide ? "System Dictionary" : "User Dictionary");
    }
}

// Each button opens its sheet (found by its first page) with the hub's
// flags; confirming writes the fresh options into the user profile.
TEST_F(PreferencesTest, EachButtonOpensItsSheetOverFreshOptionsAndWritesTheUserProfile)
{
    struct TCase {
        int button;
        UINT firstPage;
        const char* caption;
        int flags;
    };
    // The capture sheet starts with a different page depending on the tool in use. With the wrong
    // number the hook would never fire.
    const UINT capturePage = TCaptureOptions::UseFleetIntakeTool(&System()) ? 135 : 134;
    const TCase cases[] = {
        {101, 142, "Preferences for Message Reporting", 0x02},
        {102, 116, "Preferences for Code Generator", 0x03},
        {103, 111, "Preferences for Documentation Generator", 0x03},
        {104, 851, "Preferences for Web Site Generator", 0x03},
        {105, capturePage, "Preferences for Capture", 0x03},
        {106, 133, "Preferences for Source Editor", 0x03},
        {100, 145, "Preferences for Class Composer Desktop", 0x42},
    };
    TClassComposerOptions desktop;
    TEditorPreferencesDialog hub(nullptr, &System(), &desktop);
    TProfile* user = System().GetUserProfile();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        // The expectations sit inside the hook, so a button that opened nothing would pass them
        // all unnoticed; this flag catches that.
        bool opened = false;
        AfxSetDialogHook(c.firstPage, [&](CDialog& d) {
            // The hook receives the sheet itself although it is registered under the page's
            // number. The cast is unchecked and relies on each row naming the first page of an
            // option sheet.
            auto& sheet = static_cast<TAbsOptionsPropertySheet&>(d);
            opened = true;
            EXPECT_EQ(AfxWidgetOf(&d)->windowTitle().toStdString(), c.caption);
            // A sheet can set OPTF_BOX_DISABLED by itself, depending on its profile, so that bit
            // is left out of the comparison.
            EXPECT_EQ(sheet.Flags() & ~OPTF_BOX_DISABLED, c.flags);
            EXPECT_EQ(sheet.GetProfile(), user);
            // A page whose required fields are empty would refuse: cancel it.
            if (c.firstPage == 851)
                PressCancel(sheet);
            else
                PressOK(sheet);
        });
        RunHub(hub, [&c](TCommonPreferencesDialog& h) { Click(h, c.button); });
        // Removed before the next row, since the hook refers to this iteration's `opened`.
        AfxSetDialogHook(c.firstPage, {});
        EXPECT_TRUE(opened);
    }
    // The code generator's options reached the user profile.
    TCppOptions written;
    // Cleared first, so the 1 expected below must have come from the profile, where confirming the
    // sheet of button 102 put it.
    written.saveSettings = 0;
    ASSERT_TRUE(written.Load(user));
    EXPECT_EQ(written.saveSettings, 1);
    // Searches the file's text, so the section must have reached the disk and not just the profile
    // object.
    EXPECT_NE(ReadText(user->ProfilePath().c_str()).find("[C++ Options]"), std::string::npos);
}

}  // namespace
