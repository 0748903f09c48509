// The About box and the version information sheet: the sheet's tabs for a
// mask in their fixed order, the values of a page against readelf's reading
// of the same file, the cut of a long value, the About box's lines and its
// "Sys Info..." sheet, and its chime played through an outside player.
#include "appframe/dialogs/aboutdialog.h"

#include <sys/stat.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>

#include <gtest/gtest.h>

#include "kernel/pathname.h"
#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/restables.h"
#include "platform/spawn.h"
#include "support/appframe/sheet_driver.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"
#include "support/qt/ui_assets.h"
#include "ui/statictext.h"

namespace {

using Names = std::vector<std::string>;

// The version strings of a file as readelf dumps its version section: each
// key is followed by its value.
std::map<std::string, std::string> ReadelfStrings(const std::string& file)
{
    // Without readelf on the PATH the map comes back empty, and the caller asserts that it is not,
    // so a missing tool fails the test instead of comparing nothing.
    std::string readelf;
    if (!platform::FindProgramOnPath("readelf", readelf))
        return {};
    TProgramResult run = RunProgram(readelf, {"-p", ".zrvn_version", file});
    std::map<std::string, std::string> values;
    std::istringstream lines(run.output);
    std::string line, previous;
    while (std::getline(lines, line)) {
        // The first closing bracket ends the offset that readelf prints before each string, so
        // brackets inside a value stay in the text. Heading lines without brackets are skipped.
        std::size_t close = line.find(']');
        if (line.find('[') == std::string::npos || close == std::string::npos)
            continue;
        std::string text = line.substr(close + 1);
        text.erase(0, text.find_first_not_of(' '));
        // The pairing slides by one string, so the strings FileVersion, 1.0, Comments give
        // FileVersion -> 1.0 and also 1.0 -> Comments. The extra pairs do no harm to lookups by
        // key name, and emplace keeps the first value if a key turns up twice.
        if (!previous.empty())
            values.emplace(previous, text);
        previous = text;
    }
    return values;
}

// Turns a label of the page's list into the key of the version section, for example "Company Name"
// into "CompanyName".
std::string NoBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Shared ground for the tests that open the dialogs. They drive them through hooks by dialog
// number, 105 for the About box and 107 for the version sheet, which run while DoModal is on the
// stack.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        ASSERT_NE(assets.Module(), nullptr);
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference, so they must be gone before
        // another test opens the same dialogs.
        AfxSetDialogHook(105, {});
        AfxSetDialogHook(107, {});
    }
    // Reads the captions from the pages of a sheet that was only constructed, so the tab choice
    // can be checked without running it.
    Names Captions(CPropertySheet& sheet)
    {
        Names captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions.push_back(sheet.GetPage(i)->GetCaption());
        return captions;
    }

    TSystemFixture sys;
    TUiAssetsModule assets;
};

TEST_F(AboutTest, TheMaskChoosesTheTabsInTheirFixedOrder)
{
    // The tab order is not the bit order: 0x018 holds 0x010 for Resources and 0x008 for VCS, yet
    // Resources comes first. 503 is 0x3FF less 8 and 512, which drops VCS and Database.
    struct Case {
        int mask;
        Names captions;
    } cases[] = {
        {0, {}},
        {0x3FF, {"Application", "Editor", "User Name", "Resources", "VCS", "Messages", "Profile Map", "System",
                    "Services", "Database"}},
        {503, {"Application", "Editor", "User Name", "Resources", "Messages", "Profile Map", "System", "Services"}},
        {0x018, {"Resources", "VCS"}},
    };
    for (const Case& c : cases) {
        TVersionInfoPropertySheet sheet(nullptr, &sys.System(), c.mask);
        EXPECT_EQ(Captions(sheet), c.captions) << c.mask;
    }
    // With only these two tabs the Database page has index 1, whatever its place in the full
    // sheet. Its file is expected in the system directory.
    TVersionInfoPropertySheet sheet(nullptr, &sys.System(), VERTAB_SYSTEM | VERTAB_DATABASE);
    TPathname dir;
    ASSERT_TRUE(sys.System().GetSystemDir(dir));
    auto* page = dynamic_cast<TVersionInfoPage*>(sheet.GetPage(1));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(dir.AddFile("libZrvnDao.so"));
    EXPECT_STREQ(page->GetFileName().c_str(), dir.Path());
}

TEST_F(AboutTest, ThePagesShowWhatReadelfReadsInTheSameFiles)
{
    TVersionInfoPropertySheet sheet(nullptr, &sys.System(), VERTAB_RESOURCES | VERTAB_MESSAGES);
    // An ASSERT inside the hook leaves only the lambda, so this count, checked after DoModal,
    // shows that both pages were compared to the end.
    int checked = 0;
    AfxSetDialogHook(107, [&](CDialog&) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
            auto* page = dynamic_cast<TVersionInfoPage*>(sheet.GetPage(i));
            std::map<std::string, std::string> elf = ReadelfStrings(page->GetFileName().c_str());
            ASSERT_FALSE(elf.empty()) << page->GetFileName().c_str();
            EXPECT_EQ(page->GetDlgItemText(101), elf["FileVersion"]);
            EXPECT_EQ(page->GetDlgItemText(102), elf["FileDescription"]);
            EXPECT_EQ(page->GetDlgItemText(103), elf["LegalCopyright"]);
            Names expected;
            // The names stand in the order the list must show them. Indexing the map gives an
            // empty string for an absent key, so absent and empty values are both left out.
            for (const char* name : {"Comments", "Company Name", "Internal Name", "Legal Trademarks", "Private Build",
                     "Product Name", "Product Version", "Special Build"})
                if (!elf[NoBlanks(name)].empty())
                    expected.push_back(name);
            auto* list = qobject_cast<QListWidget*>(ControlWidget(*page, 104));
            Names shown;
            for (int row = 0; row < list->count(); ++row)
                shown.push_back(list->item(row)->text().toStdString());
            EXPECT_EQ(shown, expected);
            ASSERT_NE(list->currentItem(), nullptr);
            std::string selected = list->currentItem()->text().toStdString();
            // "Company Name" is selected at the start when the file has one, otherwise the first
            // row. Field 105 must then hold the value of that selected name.
            EXPECT_EQ(selected, elf["CompanyName"].empty() ? expected.front() : "Company Name");
            EXPECT_EQ(page->GetDlgItemText(105), elf[NoBlanks(selected)]);
            ++checked;
        }
        PressCancel(sheet);
    });
    sheet.DoModal();
    EXPECT_EQ(checked, 2);
}

TEST(VersionInfoPage, ALongValueEndingInDollarIsCutAtItsFirstCarriageReturn)
{
    // The head has 24 characters. The first value has 24 + 2 + 140 + 1 = 167 and is cut to the
    // head; the second has 24 + 1 + 124 + 1 = 150 and stays whole. The third is as long as the
    // first but ends in "!", and the fourth has 161 characters but no carriage return, so neither
    // is cut.
    std::string head = "Built by the nightly job";
    std::string tail(140, 'x');
    struct Case {
        std::string value;
        std::string shown;
    } cases[] = {
        {head + "\r\n" + tail + "$", head},
        {head + "\r" + std::string(150 - head.size() - 2, 'x') + "$", head + "\r" + std::string(124, 'x') + "$"},
        {head + "\r\n" + tail + "!", head + "\r\n" + tail + "!"},
        {std::string(160, 'y') + "$", std::string(160, 'y') + "$"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TVersionInfoPage::ShownValue(c.value.c_str()).c_str(), c.shown.c_str()) << c.value.size();
}

TEST_F(AboutTest, TheAboutBoxShowsItsLinesAndOpensTheSheetWithItsMask)
{
    // Stays -1 if the sheet never opens, which no page count can equal.
    int pages = -1;
    std::string user, product;
    AfxSetDialogHook(107, [&](CDialog& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d);
        pages = sheet.GetPageCount();
        PressCancel(sheet);
    });
    // The two hooks nest: clicking 106 opens the sheet, whose hook counts the pages and cancels
    // it, and only then does the About box get its own cancel. Both must be set before DoModal.
    AfxSetDialogHook(105, [&](CDialog& d) {
        user = d.GetDlgItemText(107);
        product = d.GetDlgItemText(101);
        Click(d, 106);
        Click(d, IDCANCEL);
    });
    TAboutDialog about(nullptr, &sys.System(), VERTAB_APPLICATION | VERTAB_RESOURCES);
    EXPECT_EQ(about.GetVersionTabs(), VERTAB_APPLICATION | VERTAB_RESOURCES);
    about.DoModal();
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(user, std::string(sys.System().GetCurrentUser().c_str()));
    // The test program has no version block: its lines stay empty after a notice.
    EXPECT_EQ(product, "");
    ASSERT_GE(sys.Dialog().Count(), 1);
    EXPECT_EQ(sys.Dialog().Messages().front().status, ESP_NO_VERSION_INFO);
    // Built without a mask, the About box falls back to 503, the set without VCS and Database.
    EXPECT_EQ(TAboutDialog(nullptr, &sys.System()).GetVersionTabs(), 503);
}

TEST_F(AboutTest, TheAboutBoxShowsTheIconItWasGivenAndWithoutAModuleNoneForAnEmptyOne)
{
    const std::uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00000000};
    HICON given = platform::CreateIcon(2, 2, pixels);
    TIcon empty;
    struct Case {
        HICON icon;
        HICON shown;
    } cases[] = {{given, given}, {&empty, nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        // Starts at a value that is neither an icon nor null, so a hook that never ran cannot pass
        // for the cases that expect null.
        HICON shown = reinterpret_cast<HICON>(-1);
        AfxSetDialogHook(105, [&](CDialog& d) {
            auto* picture = dynamic_cast<CStatic*>(d.GetDlgItem(TAboutDialog::IdIcon));
            ASSERT_NE(picture, nullptr);
            shown = picture->GetIcon();
            Click(d, IDCANCEL);
        });
        TAboutDialog about(nullptr, &sys.System(), 0, c.icon);
        about.DoModal();
        EXPECT_EQ(shown, c.shown);
    }
    // Freed only after the loop, when the dialogs that were given this icon have been destroyed.
    platform::DestroyIcon(given);
}

// --- the chime ---------------------------------------------------------------

class ChimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(assets.Module(), nullptr);
        // An empty path would leave no place for the script below. The script succeeds only when
        // called with -q and a file, so an exit code of 0 also confirms how the player was called.
        ASSERT_FALSE(players.Path().empty());
        // A player that keeps a copy of what it was given to play.
        WriteText(
            players.At("aplay"), "#!/bin/sh\n[ \"$1\" = -q ] && /bin/cp \"$2\" \"" + players.At("played.wav") + "\"\n");
        ::chmod(players.At("aplay").c_str(), 0755);
    }
    std::string Played() { return ReadText(players.At("played.wav")); }

    TUiAssetsModule assets;
    TScratchDir players{"players"};
    // Must be declared after players, whose path it takes. The scratch directory is the whole
    // PATH, so the script is the only aplay to be found there, and it has to call /bin/cp by its
    // full path.
    TEnvOverride path{"PATH", players.Path()};
};

TEST_F(ChimeTest, TheSoundPlaysThroughAnOutsidePlayer)
{
    const TResSound* chime = platform::FindSound(nullptr, "IDSND_AboutBox");
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chime->data), 4), "RIFF");
    TSoundPlayer player;
    ASSERT_EQ(player.Play(nullptr, "IDSND_AboutBox"), 1);
    // The copy is written by another process, so it may be read only after this wait.
    EXPECT_EQ(player.Wait(), 0);
    EXPECT_EQ(Played(), std::string(reinterpret_cast<const char*>(chime->data), chime->size));
    // Nothing to play, or nobody to play it: nothing happens.
    EXPECT_EQ(player.Play(nullptr, "IDSND_Missing"), 0);
    // Hides the script for the rest of the test, so the same sound that played above now finds no
    // player and Play returns 0.
    TEnvOverride nowhere("PATH", "/nonexistent");
    EXPECT_EQ(player.Play(nullptr, "IDSND_AboutBox"), 0);
    EXPECT_EQ(player.GetProcess(), 0);
}

TEST_F(ChimeTest, TheAboutBoxChimesAMomentAfterItOpens)
{
    TSystemFixture sys;
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    int code = -1;
    AfxSetDialogHook(105, [&](CDialog& d) {
        TSoundPlayer& sound = dynamic_cast<TAboutDialog&>(d).GetSoundPlayer();
        // The chime starts from the event loop, not before this hook runs, so the loop must handle
        // events until a process exists. WaitForMoreEvents sleeps between events instead of
        // spinning.
        while (sound.GetProcess() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        code = sound.Wait();
        Click(d, IDCANCEL);
    });
    TAboutDialog about(nullptr, &sys.System());
    about.DoModal();
    // This fixture has no TearDown, so the hook, which refers to a local, is removed here.
    AfxSetDialogHook(105, {});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Played().substr(0, 4), "RIFF");
}

}  // namespace
