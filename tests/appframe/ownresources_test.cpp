// A program's own resource tables: this test program carries strings, icons,
// bitmaps, a cursor, an inspector resource and its version block, and finds
// them by its handle, through a null module after the current resource
// module, by a negated string id, and as the framework's application icon,
// splash picture and cursors do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <set>
#include <string>

#include "appframe/app/appmodule.h"
#include "appframe/app/splash.h"
#include "appframe/views/inspector.h"
#include "kernel/system.h"
#include "kernel/uiimages.h"
#include "kernel/uistrings.h"
#include "kernel/versioninfo.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/icon.h"
#include "platform/restables.h"
#include "platform/uiids.h"
#include "support/kernel/system_fixture.h"
#include "support/platform/loaded_library.h"
#include "support/qt/recording_window.h"
#include "support/qt/ui_assets.h"
#include "ui/cursor.h"
#include "ui/qt/gdiqt.h"
#include "ui/qt/wndqt.h"
#include "ui/splash.h"

namespace {

// --- the program's own tables -------------------------------------------------

constexpr std::uint32_t kOwnOnly = 7001;  // a string, a bitmap: only the program has it
constexpr std::uint32_t kInspector = 5;   // an inspector resource
constexpr std::uint32_t kShared = 30;     // an icon id the user-interface library has too
constexpr std::uint32_t kNowhere = 9999;  // no table has it
// Any command of the suite will do; the menu record below writes it low byte
// first.
constexpr int kCommandOfTheMenu = ID_TREE_SAVE_BRANCH;

const TResStringEntry kStrings[] = {
    {100, "The program's own string"},
    {kOwnOnly, "Only the program has this"},
    {IDS_GENERATING_DOCUMENTATION, "The program's own text of string 1"},
    {0, nullptr},
};

template <std::size_t N> constexpr std::array<std::uint32_t, N> Filled(std::uint32_t argb)
{
    std::array<std::uint32_t, N> pixels{};
    for (std::size_t i = 0; i < N; ++i)
        pixels[i] = i % 3 == 0 ? 0xFF000000u : argb;
    return pixels;
}

constexpr auto kAppIcon = Filled<4 * 4>(0xFF11AA22u);
constexpr auto kSharedIcon = Filled<4 * 4>(0xFF2233CCu);
const TResIconEntry kIcons[] = {
    {IDI_ZORVANE, 4, 4, kAppIcon.data()},
    {kShared, 4, 4, kSharedIcon.data()},
    {0, 0, 0, nullptr},
};

// 8 x 4 pixels of 4 bits, all of colour 1 or 2; each row of four bytes.
constexpr std::uint32_t kColours[16] = {0x000000, 0xAA5500, 0x0055AA};
constexpr std::uint8_t kBitsOne[16] = {
    0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
constexpr std::uint8_t kBitsTwo[16] = {
    0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22};
const TResBitmap kBitmaps[] = {
    {IDB_SPLASH_COMPOSER, 8, 4, 4, 16, kColours, kBitsOne},
    {kOwnOnly, 8, 4, 4, 16, kColours, kBitsTwo},
    {0, 0, 0, 0, 0, nullptr, nullptr},
};

constexpr auto kCursorPixels = Filled<16 * 16>(0xFFCC3399u);
const TResCursor kCursors[] = {
    {IDC_DRAG_NODROP, 16, 16, 3, 5, kCursorPixels.data()},
    {0, 0, 0, 0, 0, nullptr},
};

// A command, then the end record.
constexpr std::uint8_t kMenu[] = {1, 0, 0x28, 0x23, 0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0};
const TResUserData kUserData[] = {
    {TInspectorResource::kType, kInspector, kMenu, sizeof kMenu},
    {0, 0, nullptr, 0},
};
static_assert(kMenu[2] + 256 * kMenu[3] == kCommandOfTheMenu);

}  // namespace

ZRVN_STRING_TABLE(kStrings)
ZRVN_ICON_TABLE(kIcons)
ZRVN_CURSOR_TABLE(kCursors)
ZRVN_RESOURCE_TABLE(ZrvnBitmapTable, TResBitmap, kBitmaps)
ZRVN_RESOURCE_TABLE(ZrvnUserDataTable, TResUserData, kUserData)

// Exported as a library's entry would be; a program exports only its tables.
ZRVN_EXPORT int ZrvnOwnResourcesEntry(void)
{
    return 1;
}

namespace {

HINSTANCE Program()
{
    return platform::GetModuleHandle(nullptr);
}

// The pixels of an icon, a cursor or a bitmap of the tables above.
std::vector<std::uint32_t> Pixels(HICON icon)
{
    return icon != nullptr ? icon->argb : std::vector<std::uint32_t>();
}

std::vector<std::uint32_t> Pixels(const std::uint32_t* argb, int count)
{
    return std::vector<std::uint32_t>(argb, argb + count);
}


// The user-interface library, current for the fixture's lifetime as it is for
// a program once its system is loaded.
class OwnResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Program(), nullptr);
        ASSERT_NE(assets.Module(), nullptr);
        // The cases below count on which table has which id.
        ASSERT_NE(platform::FindString(assets.Module(), IDS_GENERATING_DOCUMENTATION), nullptr);
        ASSERT_EQ(platform::FindString(assets.Module(), kOwnOnly), nullptr);
        ASSERT_NE(platform::LoadCursor(assets.Module(), IDC_DRAG_NODROP), nullptr);
        ASSERT_NE(platform::FindBitmap(assets.Module(), IDB_SPLASH_COMPOSER), nullptr);
    }

    TUiAssetsModule assets;
};

TEST_F(OwnResourcesTest, FoundByTheProgramsHandle)
{
    EXPECT_STREQ(platform::FindString(Program(), 100), "The program's own string");
    EXPECT_STREQ(platform::FindString(Program(), IDS_GENERATING_DOCUMENTATION), "The program's own text of string 1");
    EXPECT_EQ(platform::FindString(Program(), kNowhere), nullptr);

    HICON icon = platform::LoadIcon(Program(), IDI_ZORVANE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 4);
    EXPECT_EQ(Pixels(icon), Pixels(kAppIcon.data(), 16));
    platform::DestroyIcon(icon);

    HBITMAP bitmap = platform::LoadBitmap(Program(), kOwnOnly);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 8);
    EXPECT_EQ(bitmap->colours[bitmap->indexes[0]], 0x0055AAu);
    platform::DeleteObject(bitmap);

    HCURSOR cursor = platform::LoadCursor(Program(), IDC_DRAG_NODROP);
    ASSERT_EQ(cursor, &kCursors[0]);
    EXPECT_EQ(platform::LoadCursor(Program(), IDC_ARROW), nullptr) << "no standard cursor from a module";

    const TResUserData* menu = platform::FindUserData(Program(), TInspectorResource::kType, kInspector);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->size, sizeof kMenu);

    // Only the tables are exported.
    EXPECT_NE(platform::GetProcAddress(Program(), kStringTableExport), nullptr);
    EXPECT_NE(platform::GetProcAddress(Program(), kCursorTableExport), nullptr);
    EXPECT_EQ(platform::GetProcAddress(Program(), "ZrvnOwnResourcesEntry"), nullptr);
}

TEST_F(OwnResourcesTest, ItsVersionBlock)
{
    TVersionInfo info;
    ASSERT_TRUE(info.Open(Program())) << info.Status();
    ASSERT_NE(info.GetFixedVersionInfo(), nullptr);
    EXPECT_EQ(info.GetFixedVersionInfo()->dwFileType, VFT_APP);
    EXPECT_STREQ(info.GetFileVersionString(), "4.01.2.0");
    EXPECT_STREQ(info.GetString("FileDescription"), "Zorvane own-resources test program");
    EXPECT_STREQ(info.GetString("InternalName"), "appframe_ownresources_test");
    EXPECT_STREQ(info.GetString("OriginalFilename"), "appframe_ownresources_test");
    EXPECT_STREQ(info.GetString("ProductName"), "Zorvane");
}

TEST_F(OwnResourcesTest, ANullModuleAsksTheResourceModuleThenTheProgram)
{
    struct Case {
        const char* what;
        bool resourceModule;  // the user-interface library is current
        std::uint32_t id;
        const char* expected;  // null: the user-interface library's text
    } cases[] = {
        {"only the program has it", true, kOwnOnly, "Only the program has this"},
        {"the resource module answers first", true, IDS_GENERATING_DOCUMENTATION, nullptr},
        {"without a resource module", false, IDS_GENERATING_DOCUMENTATION, "The program's own text of string 1"},
        {"nobody has it", true, kNowhere, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture made the library current; a null module on top of it
        // leaves no resource module.
        if (!c.resourceModule)
            platform::PushResourceModule(nullptr);
        const char* expected = c.expected != nullptr ? c.expected : platform::FindString(assets.Module(), c.id);
        const char* found = platform::FindString(nullptr, c.id);
        EXPECT_STREQ(found != nullptr ? found : "", expected);
        char text[64] = "";
        platform::LoadString(nullptr, c.id, text, sizeof text);
        EXPECT_STREQ(text, expected);
        if (!c.resourceModule)
            platform::PopResourceModule();
    }

    // The other kinds: the resource module's when it has the id, else the
    // program's.
    HICON shared = platform::LoadIcon(nullptr, kShared);
    HICON own = platform::LoadIcon(nullptr, IDI_ZORVANE);
    HICON library = platform::LoadIcon(assets.Module(), kShared);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Pixels(shared), Pixels(library));
    EXPECT_NE(Pixels(own), Pixels(kAppIcon.data(), 16)) << "the library has an icon 1 of its own";
    for (HICON icon : {shared, own, library})
        platform::DestroyIcon(icon);
    EXPECT_EQ(platform::LoadCursor(nullptr, IDC_DRAG_NODROP), platform::LoadCursor(assets.Module(), IDC_DRAG_NODROP));
    EXPECT_EQ(platform::FindBitmap(nullptr, kOwnOnly), &kBitmaps[1]);
    EXPECT_EQ(platform::FindUserData(nullptr, TInspectorResource::kType, kInspector), &kUserData[0]);
}

TEST_F(OwnResourcesTest, TheSystemOfTheProgramAndTheFrameworksLookUps)
{
    TSystemFixture sys("zrvn-ownresources");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    EXPECT_EQ(sys.System().HInstance(), Program());
    // A negated string id is the program's own string.
    EXPECT_STREQ(TResString(-100, &sys.System()), "The program's own string");
    EXPECT_STREQ(TResString(IDS_GENERATING_DOCUMENTATION, &sys.System()),
        platform::FindString(sys.System().GetUIResourceInstance(), IDS_GENERATING_DOCUMENTATION));
    TVersionInfo info;
    EXPECT_TRUE(info.Open(sys.System().HInstance()));
    EXPECT_STREQ(info.GetString("InternalName"), "appframe_ownresources_test");

    // A user resource without a module is the program's.
    TInspectorResource menu;
    ASSERT_TRUE(menu.Load(kInspector, nullptr));
    const INSPECTORITEM* item = menu.FindFirstItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), IMIT_COMMAND);
    EXPECT_EQ(item->GetCommand(), kCommandOfTheMenu);
    EXPECT_EQ(menu.FindNextItem(), nullptr);
    EXPECT_FALSE(menu.Load(kInspector, assets.Module())) << "the library has no such resource";
}

TEST_F(OwnResourcesTest, ItsCursorOverAWindowAndOverTheApplication)
{
    TRecordingWindow window;
    HCURSOR own = platform::LoadCursor(Program(), IDC_DRAG_NODROP);
    ASSERT_NE(own, nullptr);
    AfxSetCursor(&window, own);
    QCursor shown = AfxWidgetOf(&window)->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(3, 5));
    EXPECT_EQ(shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), ImageFromCursor(*own));

    // The library's cursor of the same id is another picture.
    HCURSOR library = platform::LoadCursor(assets.Module(), IDC_DRAG_NODROP);
    AfxSetCursor(&window, library);
    EXPECT_NE(AfxWidgetOf(&window)->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        ImageFromCursor(*own));

    SetCursor(own);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        ImageFromCursor(*own));
    SetCursor(nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An application object that only borrows a system.
class TIconApp : public TZorvaneApp {
public:
    int CreateMainWindow() override { return 1; }
    using TZorvaneModule::SetSplashBitmap1;
    using TZorvaneModule::SetSplashBitmap2;
};

TEST_F(OwnResourcesTest, TheApplicationIconIsTheProgramsElseTheSuites)
{
    TLoaded noIcons(std::string(ZRVN_TEST_MODULE_DIR) + "/libzrvntest_msgtexts.so");
    ASSERT_NE(noIcons.module, nullptr);
    HICON suites = platform::LoadIcon(assets.Module(), IDI_ZORVANE);
    ASSERT_NE(suites, nullptr);
    EXPECT_EQ(suites->width, 32);
    struct Case {
        const char* what;
        HINSTANCE program;
        HINSTANCE library;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"the program's own", Program(), assets.Module(), Pixels(kAppIcon.data(), 16)},
        {"a program without one gets the suite's", noIcons.module, assets.Module(), Pixels(suites)},
        {"no module", nullptr, assets.Module(), Pixels(suites)},
        {"nothing to load", noIcons.module, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = TZorvaneModule::LoadAppIcon(c.program, c.library);
        EXPECT_EQ(Pixels(icon), c.expected);
        platform::DestroyIcon(icon);
    }
    platform::DestroyIcon(suites);

    TSystemFixture sys("zrvn-appicon");
    ASSERT_TRUE(sys.Ready()) << sys.Why();
    TIconApp app;
    EXPECT_EQ(app.m_hInstance, Program());
    app.UseSystem(&sys.System());
    HICON icon = app.GetAppIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Pixels(icon), Pixels(kAppIcon.data(), 16));
    EXPECT_EQ(app.GetAppIcon(), icon) << "loaded once";
    app.UseSystem(nullptr);
}

TEST_F(OwnResourcesTest, SplashPicturesAreTheProgramsElseTheResourceModules)
{
    struct Case {
        const char* what;
        int id;
        int width;  // 0: none
    } cases[] = {
        {"the program's own, though the library has one too", static_cast<int>(IDB_SPLASH_COMPOSER), 8},
        {"only the program has it", static_cast<int>(kOwnOnly), 8},
        {"only the library has it", static_cast<int>(IDB_SPLASH_COMPOSER_COLOURS), 620},
        {"nobody has it", static_cast<int>(kNowhere), 0},
        {"no picture", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = SplashLoadBitmap(c.id);
        EXPECT_EQ(bitmap != nullptr ? bitmap->width : 0, c.width);
        platform::DeleteObject(bitmap);
    }

    ASSERT_TRUE(SplashSetBitmap(static_cast<int>(kOwnOnly)));
    EXPECT_TRUE(SplashIsShown());
    ASSERT_TRUE(SplashSetBitmap(static_cast<int>(IDB_SPLASH_COMPOSER_COLOURS)));
    EXPECT_TRUE(SplashIsShown()) << "the second picture wiped in";
    EXPECT_FALSE(SplashSetBitmap(static_cast<int>(kNowhere)));
    EXPECT_FALSE(SplashIsShown()) << "a picture that cannot be loaded ends the splash";
    ASSERT_TRUE(SplashSetBitmap(static_cast<int>(kOwnOnly)));
    EXPECT_FALSE(SplashSetBitmap(0));
    EXPECT_FALSE(SplashIsShown());
}

// The splash pictures of the windowed programs come drawn in the
// user-interface library: each loads at its size and depth, holds a picture
// (more than one colour) and makes a splash window of exactly its size.
TEST_F(OwnResourcesTest, TheLibrarysSplashPicturesLoadAtTheirSizesAndShow)
{
    struct Case {
        ULONG32 id;
        int width, height, bits;
    } cases[] = {
        {IDB_SPLASH_COMPOSER, 620, 220, 4},
        {IDB_SPLASH_COMPOSER_COLOURS, 620, 460, 8},
        {IDB_SPLASH_FOUNDRY, 620, 220, 4},
        {IDB_SPLASH_FOUNDRY_COLOURS, 620, 460, 8},
        {IDB_SPLASH_INTAKE, 620, 220, 4},
        {IDB_SPLASH_INTAKE_COLOURS, 620, 460, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = platform::LoadBitmap(assets.Module(), c.id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        EXPECT_EQ(bitmap->bitCount, c.bits);
        ASSERT_EQ(bitmap->indexes.size(), static_cast<std::size_t>(c.width) * c.height);
        std::set<std::uint8_t> used(bitmap->indexes.begin(), bitmap->indexes.end());
        EXPECT_GT(used.size(), 1u) << "a drawn picture, not a plain field";

        CSplashWnd splash;
        ASSERT_TRUE(splash.ShowBitmap(*bitmap));
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "ZorvaneSplash" && widget->isVisible())
                shown = widget;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), QSize(c.width, c.height));
        platform::DeleteObject(bitmap);
    }
}

TEST(SplashChoice, TheManyColourPictureOnDisplaysOfMoreThan254Colours)
{
    struct Case {
        int colours;
        int id;
        int many;
        int expected;
    } cases[] = {
        {-1, 810, 811, 811},
        {255, 810, 811, 811},
        {256, 810, 811, 811},
        {254, 810, 811, 810},
        {20, 810, 811, 810},
        {-1, 800, 0, 800},
        {255, 800, 0, 800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashChooseBitmap(c.colours, c.id, c.many), c.expected) << c.colours << " colours";

    TIconApp app;
    EXPECT_EQ(app.GetSplashBitmap1(), 0);
    app.SetSplashBitmap1(800, 801);
    app.SetSplashBitmap2(810, 0);
    EXPECT_EQ(app.GetSplashBitmap1(), SplashChooseBitmap(AfxGetScreenColours(), 800, 801));
    EXPECT_EQ(app.GetSplashBitmap2(), 810);
}

}  // namespace
