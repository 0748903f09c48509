// The class information sheet over a repository in memory: the state of
// generated files read from real files whose times `touch -d` set, the
// summary of a class, the pages of its texts, the fonts of the documentation
// options, and the frame's way to the sheet.
#include "appframe/views/classinfo.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "appframe/frame/framedialogs.h"
#include "docgen/rtfoptions.h"
#include "kernel/fileident.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/system.h"
#include "kernel/timestamp.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/model/class_builder.h"
#include "support/model/memory_repository.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/qt/ui_assets.h"
#include "ui/qt/gdiqt.h"

namespace {

// The class's last change; generated files are compared with it.
constexpr LONG32 kClassModified = 1000000000;
// Both lie 100000 seconds from the class's change, far more than the 100 seconds by which the
// tests move a file's own time.
constexpr LONG32 kLater = kClassModified + 100000;
constexpr LONG32 kEarlier = kClassModified - 100000;

class ClassInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_TRUE(db.AttachToName(sys.At("repo").c_str()) && db.Create() && db.Open(0, 0, nullptr));
    }
    // The hook refers to the sheet of the test that set it, so it must not outlast that test.
    void TearDown() override { AfxSetDialogHook(TClassInfoSummaryPage::DialogId, {}); }

    // Writes a file whose identification line carries `stamp`, then gives it
    // the modification time `modified` with touch.
    std::string Generated(const char* name, const char* kind, LONG32 stamp, LONG32 modified)
    {
        std::string path = sys.At(name);
        // The stamp in the line and the time of the file are set apart on purpose. A file time
        // after the stamp means the file was edited, and a stamp before the class's change means
        // the file is out of date.
        WriteText(path, std::string(SceFormatIdentLine(kind, 42, "TShape", stamp, 0)) + "\nclass TShape;\n");
        // Has to follow the writing, which sets the modification time to the present.
        Touch(path, modified);
        return path;
    }
    static void Touch(const std::string& path, LONG32 time)
    {
        // The "@" makes touch read the number as seconds since the epoch, so the result does not
        // depend on the time zone.
        TProgramResult r = RunProgram("/usr/bin/touch", {"-d", "@" + std::to_string(time), path});
        ASSERT_EQ(r.exitCode, 0) << r.errors;
    }
    // Runs the sheet with `inside` in its loop.
    static int Run(TClassInfoPropertySheet& sheet, std::function<void(TClassInfoPropertySheet&)> inside)
    {
        // The hook is registered for the summary page's template but works on the whole sheet.
        // `inside` is copied into it, while the sheet is only referred to and has to live until
        // DoModal returns.
        AfxSetDialogHook(TClassInfoSummaryPage::DialogId, [&sheet, inside](CDialog&) { inside(sheet); });
        return sheet.DoModal();
    }
    TClassInfoSummaryPage& Summary(TClassInfoPropertySheet& sheet)
    {
        // The cast is unchecked and relies on the summary being page 0. A sheet whose class could
        // not be read has no pages, so this must not be called for one.
        return *static_cast<TClassInfoSummaryPage*>(sheet.GetPage(0));
    }

    // The database takes the address of this fixture's system, so `sys` must be declared first: it
    // is then made before `db` and destroyed after it.
    TSystemFixture sys{"zrvn-classinfo"};
    TUiAssetsModule assets;
    TMemoryDatabase db{&sys.System()};
};

TEST(ClassInfoTexts, IdTypeAndLockTexts)
{
    // The id is shown in decimal, then after two spaces in lower-case hexadecimal without leading
    // zeros.
    EXPECT_EQ(std::string(ClassInfoIdText(42)), "42  (0x2a)");
    EXPECT_EQ(std::string(ClassInfoIdText(0xABCDEF)), "11259375  (0xabcdef)");
    const char* const locks[] = {"Not Locked", "Edit", "Exclusive", "Edit* (Hold)", "???"};
    for (int state = 0; state < 5; ++state)
        EXPECT_STREQ(ClassInfoLockText(state), locks[state]) << state;
    EXPECT_STREQ(ClassInfoLockText(-1), "???");
    const char* const types[] = {"Class", "Struct", "Union", "Function Group"};
    for (int type = 0; type < 4; ++type)
        EXPECT_STREQ(ClassInfoTypeText(type), types[type]) << type;
}

TEST_F(ClassInfoTest, TheStateOfAGeneratedFileComesFromItsLineAndItsTime)
{
    struct Case {
        std::string path;
        const char* state;
        bool hasTime;
    };
    std::string plain = sys.At("plain.h");
    WriteText(plain, "// written by hand\n");
    std::string fracture = Generated("fracture.cpp", "Fracture", kLater, kLater);
    // Taking away the write permission is what should add "(read-only)" to the state.
    ASSERT_EQ(chmod(fracture.c_str(), 0444), 0);
    // "edited.cpp" has a stamp after the class's change but a file time 100 seconds past the
    // stamp, so it is only modified. "old.h" has equal times, both 100000 seconds before the
    // change, so it is only out of date. "both.h" combines the two.
    const Case cases[] = {
        {sys.At("missing.h"), "Not Generated", false},
        {plain, "Unknown", false},
        {Generated("current.h", "Header", kLater, kLater), "Current", true},
        {Generated("edited.cpp", "Source", kLater, kLater + 100), "Modified", true},
        {Generated("old.h", "Header", kEarlier, kEarlier), "Out of Date", true},
        {Generated("both.h", "Header", kEarlier, kEarlier + 100), "Modified, Out of Date", true},
        {fracture, "Fracture! (read-only)", false},
    };

    TClassBuilder cls(42, "TShape");
    cls.Class().tsModifyTime = kClassModified;
    ASSERT_TRUE(cls.Store(db));
    // The class must be stored before this, because the constructor already reads it and makes the
    // pages.
    TClassInfoPropertySheet sheet(nullptr, &db, 42);
    Run(sheet, [&](TClassInfoPropertySheet& s) {
        TClassInfoSummaryPage& page = Summary(s);
        TIntlInfo intl;
        for (const Case& c : cases) {
            TPathname file(c.path.c_str());
            ESP status;
            // All cases go through the same three controls. The fracture comes right after a file
            // with a time, so its empty time field also shows that the old text was cleared.
            ASSERT_EQ(page.SetFileInfo(status, file, 110, 111, 112, intl), 1) << c.path;
            EXPECT_EQ(page.GetDlgItemText(110), c.path);
            EXPECT_EQ(page.GetDlgItemText(111), c.state) << c.path;
            EXPECT_EQ(page.GetDlgItemText(112).empty(), !c.hasTime) << c.path;
        }
        PressOK(s);
    });
}

TEST_F(ClassInfoTest, TheSummaryShowsTheClassAndItsChangeManagement)
{
    TClassBuilder cls(42, "geo::TShape");
    cls.Class().ClassType(CLASSTYPE_STRUCT);
    cls.Class().Development();
    // Given in this order so that the page has something to change: it shows "drawing; shapes",
    // sorted and with a space after the semicolon.
    cls.Class().Keywords("shapes;drawing");
    cls.Class().Locked();
    cls.Class().LockOwner("bob");
    cls.Class().HasArchive(1);
    // Without file names the file fields stay empty; the keywords come out
    // in their normal form.
    cls.Class().HeaderFile("");
    cls.Class().PrimaryFile("");
    ASSERT_TRUE(cls.Store(db));

    TClassInfoPropertySheet sheet(nullptr, &db, 42);
    std::vector<std::pair<int, std::string>> shown;
    Run(sheet, [&shown, this](TClassInfoPropertySheet& s) {
        TClassInfoSummaryPage& page = Summary(s);
        // Each text is kept with its control's number, so a mismatch in the comparison below tells
        // which field is wrong.
        for (int id = 100; id <= 117; ++id)
            shown.emplace_back(id, page.GetDlgItemText(id));
        PressOK(s);
    });
    TIntlInfo intl;
    char time[100];
    // The expected time is formatted here rather than written out, so the test follows the time
    // format and zone in force. Fields 105 and 106 must both show it.
    TTimestamp(1000000000).Format(time, sizeof time, intl, 0);
    char stage[100] = "";
    // The stage's name is looked up in the user profile, so the expectation follows the profile's
    // wording.
    ASSERT_TRUE(sys.System().GetUserProfile(1)->MapEnum(11, STAGE_DEVELOPMENT, stage, sizeof stage));
    const std::vector<std::pair<int, std::string>> expected = {
        {100, "geo::TShape"},
        {101, "42  (0x2a)"},
        {102, "Struct"},
        {103, "ann"},
        {104, "ann"},
        {105, time},
        {106, time},
        {107, ""},
        {108, ""},
        {109, ""},
        {110, ""},
        {111, ""},
        {112, ""},
        {113, stage},
        {114, "Modified"},
        {115, "Edit"},
        {116, "bob"},
        {117, "drawing; shapes"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(sys.Dialog().Messages().empty());
}

TEST_F(ClassInfoTest, TextPagesForTheTextsThatExistAndOneButton)
{
    TClassBuilder cls(42, "TShape");
    // Only this text and the sample code are set, so the sheet must have exactly two pages after
    // the summary. The long line is there for the wrapping check.
    cls.Class().iidDescription = cls.Text("A shape.\nA very long line that must not wrap in the page at all, ever.");
    cls.Class().iidSampleCode = cls.Text("TShape s;");
    ASSERT_TRUE(cls.Store(db));

    TClassInfoPropertySheet sheet(nullptr, &db, 42);
    std::vector<std::string> captions;
    std::string description;
    // Each flag starts as the opposite of what is expected below, so a hook that never ran could
    // not pass the test.
    bool wraps = true, scrolls = false, readOnly = false, cancelShown = true;
    Run(sheet, [&](TClassInfoPropertySheet& s) {
        for (int i = 0; i < s.GetPageCount(); ++i)
            captions.push_back(s.GetPage(i)->GetCaption());
        // Page 1 is made active before its edit control is looked up and its text read.
        s.SetActivePage(1);
        auto* edit = qobject_cast<QPlainTextEdit*>(ControlWidget(*s.GetPage(1), TClassInfoTextPage::IdText));
        ASSERT_NE(edit, nullptr);
        description = edit->toPlainText().toStdString();
        wraps = edit->lineWrapMode() != QPlainTextEdit::NoWrap;
        scrolls = edit->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        readOnly = edit->isReadOnly();
        // A Cancel button that does not exist counts as not shown, the same as a hidden one.
        cancelShown = s.GetDlgItem(IDCANCEL) != nullptr && s.GetDlgItem(IDCANCEL)->IsWindowVisible();
        PressOK(s);
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Summary", "Description", "Sample Code"}));
    // The stored text has no line feed at its end; the page adds one.
    EXPECT_EQ(description, "A shape.\nA very long line that must not wrap in the page at all, ever.\n");
    EXPECT_FALSE(wraps);
    EXPECT_TRUE(scrolls);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(cancelShown);
}

TEST_F(ClassInfoTest, AClassThatCannotBeReadGivesNoPage)
{
    // Nothing was stored, so 999 names no class. The error is reported by the constructor itself:
    // the test never runs the sheet.
    TClassInfoPropertySheet sheet(nullptr, &db, 999);
    EXPECT_EQ(sheet.GetPageCount(), 0);
    ASSERT_EQ(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Last().kind, TScriptedDialog::Error);
}

TEST_F(ClassInfoTest, FontsAreMadeOnceAndTriedAgainAfterAFailure)
{
    TClassBuilder cls(42, "TShape");
    ASSERT_TRUE(cls.Store(db));
    TProfile* profile = sys.System().GetUserProfile(1);
    TRTFOptions options;
    options.Reset();
    options.fonts[TRTFOptions::NormalText].FaceName = "";
    ASSERT_TRUE(options.Save(profile));

    TClassInfoPropertySheet sheet(nullptr, &db, 42);
    // Null is the answer for the options saved first. The sheet must not remember this failure.
    EXPECT_EQ(sheet.GetNormalFont(), nullptr);
    options.fonts[TRTFOptions::NormalText].FaceName = "DejaVu Sans";
    options.fonts[TRTFOptions::NormalText].PointSize = 12;
    options.fonts[TRTFOptions::NormalText].Color = 0x0000ff;
    ASSERT_TRUE(options.Save(profile));
    // The same call on the same sheet now succeeds, so the options are read from the profile again
    // after a failure.
    CFont* font = sheet.GetNormalFont();
    ASSERT_NE(font, nullptr);
    // Once made, the font is kept: a second call gives the same pointer, not an equal copy.
    EXPECT_EQ(sheet.GetNormalFont(), font);
    EXPECT_EQ(QFontOf(*font).pointSize(), 12);
    EXPECT_EQ(sheet.GetNormalColour(), 0x0000ffu);
    ASSERT_NE(sheet.GetCodeFont(), nullptr);
    EXPECT_EQ(sheet.GetCodeFont(), sheet.GetCodeFont());
}

TEST_F(ClassInfoTest, TheFrameShowsTheSheet)
{
    TClassBuilder cls(42, "TShape");
    ASSERT_TRUE(cls.Store(db));
    std::string name;
    AfxSetDialogHook(TClassInfoSummaryPage::DialogId, [&name](CDialog& d) {
        // The hook is set for the summary page's template, yet it is given the sheet. The cast to
        // a reference throws if it ever gets something else.
        auto& sheet = dynamic_cast<TClassInfoPropertySheet&>(d);
        name = sheet.GetPage(0)->GetDlgItemText(100);
        PressOK(sheet);
    });
    // The frame's function makes the sheet itself, so the test can reach it only through the hook
    // and cannot use `Run`.
    FrameDialogs().classInfo(nullptr, &db, 42);
    EXPECT_EQ(name, "TShape");
}

}  // namespace
