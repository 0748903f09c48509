// The standard wizards' configuration page used by hand: the program
// zrvnedit on a desktop of its own (Xvfb with openbox), with real clicks and
// keys (XTest) where its probe says things are. A new user opens the Wizard
// Gallery from the View menu on the sample class, picks the property wizard
// on the Members tab, asks for the advanced configuration and on its page
// clicks a variable, types over its value, clicks another and comes back:
// the variable clicked is the one shown and the one typed, the wizard's
// later pages follow it, and Finish keeps it in the user's key store and
// gives the class the method under that name. The Comparison Operators and
// Prototype wizards run the same way from the gallery to Finish on a class
// Shape that the user made with two data members: the tree shows the new
// members over Shape, the repository stores them so after Save, their bodies
// work on Shape's data members, and the code that Tools, Generate Code...
// writes passes g++ -Wall -Wextra -Werror.
//
// The test skips, with the reason, when Xvfb, xdotool, scrot or openbox is
// missing; a failing test leaves a picture of the screen in build/tests/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kernel/inifile.h"
#include "platform/spawn.h"
#include "platform/uiids.h"
#include "support/appframe/person.h"
#include "support/codegen/cpp_compile.h"
#include "support/platform/cut_texts.h"
#include "support/platform/dao/daotools.h"
#include "support/platform/dialogwalk.h"
#include "support/platform/file_text.h"
#include "support/platform/xdesktop.h"
#include "support/platform/xwindows.h"
#include "ui/msgbox.h"
#include "wizards/stdwiz/stdwizres.h"

namespace {

const char kComposer[] = "^Zorvane Class Composer$";
const char kGallery[] = "^Zorvane Wizard Gallery$";
// The New Class sheet's name field, the member data sheet's Declaration
// field, and OK.
constexpr int kClassNameField = 100;
constexpr int kDeclarationField = 198;
// The member data sheet's Public.
constexpr int kPublicButton = 103;
// The gallery page's description of the focused wizard.
constexpr int kGalleryDescription = 112;
// Where the wizard keeps its persistent variables in the user's key store.
const char kWizardKey[] = "Software\\Zorvane\\AddIns\\ZrvnWiz.zwz\\Wizards\\Property (Get/Set)";

class WizardByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        ASSERT_TRUE(person.StartProgram()) << person.Why();
    }

    // The wizard's sheet, shown as its loop waits: the shown dialog that is
    // neither the gallery nor the composer (it is named by its wizard).
    std::optional<TProbeWindow> Wizard()
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.className == "QDialog" && window.title != "Zorvane Wizard Gallery" &&
                    window.title != "Zorvane Class Composer")
                    return window;
        return std::nullopt;
    }
    // The wizard's sheet that comes over the gallery once OK was pressed
    // there, waited for until it is shown where the program says.
    std::optional<TProbeWindow> WizardOver(const TProbeWindow& gallery)
    {
        std::optional<TProbeWindow> sheet = person.Probe().WaitModalOver(gallery.xid);
        EXPECT_TRUE(sheet) << person.Probe().Error();
        return sheet;
    }
    bool Click(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        return control && person.Click(*control);
    }
    // Clicks the field and types `text` over what it holds.
    bool TypeOver(const TProbeWindow& window, int id, const std::string& text)
    {
        return Click(window, id) && person.Press("ctrl+a") && person.Type(text);
    }
    // Types each text over its field of the wizard's first page, then goes
    // on with Next until Finish is enabled, and Finish.
    void Finish(const TProbeWindow& wizard, const std::vector<std::pair<int, std::string>>& typed)
    {
        for (const auto& [id, text] : typed)
            ASSERT_TRUE(TypeOver(wizard, id, text)) << person.Why();
        for (int page = 0; page < 10 && Wizard(); ++page) {
            std::optional<TProbeControl> done = person.Control(wizard, ID_WIZFINISH);
            if (done && done->enabled)
                ASSERT_TRUE(person.Click(*done)) << person.Why();
            else
                ASSERT_TRUE(Click(wizard, ID_WIZNEXT)) << person.Why();
        }
        ASSERT_FALSE(Wizard()) << "Finish ended the wizard";
    }
    bool ClickEntry(const TProbeWindow& window, int owner, const std::string& text)
    {
        std::optional<std::vector<TProbeEntry>> entries = person.Probe().Items(window.xid, std::to_string(owner));
        if (!entries) {
            ADD_FAILURE() << person.Probe().Error();
            return false;
        }
        for (const TProbeEntry& entry : *entries)
            if (entry.text == text && entry.shown)
                return person.Click(entry);
        ADD_FAILURE() << "no entry \"" << text << "\" shown in control " << owner;
        return false;
    }
    std::string TextOf(const TProbeWindow& window, int id)
    {
        std::optional<TProbeControl> control = person.Control(window, id);
        EXPECT_TRUE(control) << person.Why();
        return control ? control->text : "(none)";
    }
    // Clicks Next until the wizard's Finish can be clicked, then Finish.
    void NextToFinish(const TProbeWindow& wizard)
    {
        for (int page = 0; page < 16; ++page) {
            std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(wizard.xid);
            ASSERT_TRUE(controls) << person.Probe().Error();
            const bool finish = std::any_of(controls->begin(), controls->end(),
                [](const TProbeControl& control) { return control.id == ID_WIZFINISH && control.enabled; });
            if (finish) {
                ASSERT_TRUE(Click(wizard, ID_WIZFINISH)) << person.Why();
                return;
            }
            ASSERT_TRUE(Click(wizard, ID_WIZNEXT)) << person.Why();
        }
        FAIL() << "no Finish";
    }
    std::string Stored(const char* name)
    {
        char value[256];
        TIniFile(person.User().At("config/zorvane/ZrvnUser.ini").c_str())
            .GetString(kWizardKey, name, value, sizeof value, "<none>");
        return value;
    }

    // From the View menu's Wizard Gallery, the wizard `name` on the tab
    // `tab`, OK: its sheet.
    // A new class Shape holding `double m_width` and `int m_sides`, made as
    // a user makes it (File New Class from a second start, then New Member
    // Data from the class's menu) and saved; its window in front.
    void MakeShape(const TProbeWindow& frame)
    {
        const pid_t second = person.User().Start({"[New]"});
        ASSERT_NE(second, 0);
        EXPECT_EQ(platform::WaitProcess(second), 0) << "the second start hands its command over and ends";
        std::optional<TProbeWindow> sheet = person.Window("^New Class$");
        ASSERT_TRUE(sheet) << person.Why();
        ASSERT_TRUE(TypeOver(*sheet, kClassNameField, "Shape") && Click(*sheet, IDOK)) << person.Why();
        ASSERT_TRUE(person.User().Send(""));
        ASSERT_NO_FATAL_FAILURE(AddShapesMembers(frame, false));
    }
    // Shape's `double m_width` and `int m_sides`, made from the class's own
    // menu (a class without Member Data Items has no other), public when
    // asked, and saved.
    void AddShapesMembers(const TProbeWindow& frame, bool publicMembers)
    {
        std::optional<TProbeEntry> root = person.Item(frame, "Shape Class");
        ASSERT_TRUE(root && person.Click(*root) && person.Press("KP_Add")) << person.Why();
        for (const char* declaration : {"double m_width", "int m_sides"}) {
            std::optional<TProbeEntry> data = person.Item(frame, "Shape Class");
            ASSERT_TRUE(data && person.RightClick(*data)) << person.Why();
            std::optional<TProbeEntry> item = person.MenuItem("Member Data Item...");
            ASSERT_TRUE(item && person.Click(*item)) << person.Why();
            std::optional<TProbeWindow> member = person.Window("Member Data");
            ASSERT_TRUE(member) << person.Why();
            ASSERT_TRUE(Click(*member, kDeclarationField) && person.Type(declaration)) << person.Why();
            if (publicMembers) {
                ASSERT_TRUE(Click(*member, kPublicButton)) << person.Why();
            }
            ASSERT_TRUE(Click(*member, IDOK)) << person.Why();
        }
        EXPECT_EQ(Under(frame, "Member Data Items"), (std::vector<std::string>{"double m_width", "int m_sides"}));
        ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
        ASSERT_EQ(Says("SELECT COUNT(*) FROM Class WHERE szName='Shape';"), "1");
        shapeId = Says("SELECT cid FROM Class WHERE szName='Shape';");
    }

    // The composer's frame, Shape made, and the sheet of the wizard `name`
    // on the gallery's tab `tab`.
    void StartOnShape(const std::string& tab, const std::string& name, std::optional<TProbeWindow>& frame,
        std::optional<TProbeWindow>& wizard)
    {
        frame = person.Window(kComposer);
        ASSERT_TRUE(frame) << person.Why();
        ASSERT_NO_FATAL_FAILURE(MakeShape(*frame));
        wizard = StartWizard(*frame, tab, name);
        ASSERT_TRUE(wizard);
    }

    // View, Wizard Gallery.
    void ChooseGallery(const TProbeWindow& frame)
    {
        std::optional<TProbeEntry> view = person.Item(frame, "View");
        EXPECT_TRUE(view && person.Click(*view)) << person.Why();
        std::optional<TProbeEntry> gallery = person.MenuItem("Wizard Gallery");
        EXPECT_TRUE(gallery && person.Click(*gallery)) << person.Why();
    }
    std::optional<TProbeWindow> StartWizard(const TProbeWindow& frame, const std::string& tab, const std::string& name)
    {
        ChooseGallery(frame);
        std::optional<TProbeWindow> sheet = person.Window(kGallery);
        EXPECT_TRUE(sheet) << person.Why();
        if (!sheet)
            return std::nullopt;
        std::optional<TProbeEntry> page = person.Item(*sheet, tab);
        EXPECT_TRUE(page && person.Click(*page)) << person.Why();
        std::optional<TProbeEntry> wizard = person.Item(*sheet, name);
        EXPECT_TRUE(wizard && person.Click(*wizard) && Click(*sheet, IDOK)) << person.Why();
        std::optional<TProbeWindow> found = WizardOver(*sheet);
        EXPECT_TRUE(found) << "no wizard sheet";
        // A person sees the sheet whole, named by the wizard: no edge of the
        // gallery is left on the screen meanwhile, and the sheet is not
        // placed by it.
        EXPECT_FALSE(GalleryOnScreen(*sheet)) << "the gallery is still on the screen while its wizard runs";
        if (found) {
            EXPECT_EQ(found->title, name);
            EXPECT_TRUE(found->rect.x >= 0 && found->rect.y >= 0 &&
                        found->rect.x + found->rect.width <= TXDesktop::kWidth &&
                        found->rect.y + found->rect.height <= TXDesktop::kHeight)
                << found->rect.x << "," << found->rect.y << " " << found->rect.width << "x" << found->rect.height;
        }
        return found;
    }
    // The box over the frame (a message of the frame's title), if one shows.
    std::optional<TProbeWindow> Box(const TProbeWindow& frame)
    {
        std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
        EXPECT_TRUE(windows) << person.Probe().Error();
        if (windows)
            for (const TProbeWindow& window : *windows)
                if (window.xid != frame.xid && window.title == frame.title)
                    return window;
        return std::nullopt;
    }
    // True while any of the gallery `sheet`, or of its frame, is on the screen.
    bool GalleryOnScreen(const TProbeWindow& sheet)
    {
        TXWindows x;
        std::string why;
        EXPECT_TRUE(x.Open(why)) << why;
        return x.OnScreen(sheet.xid);
    }
    // The rows one level below the row `parent` of the frame's tree, opened.
    std::vector<std::string> Under(const TProbeWindow& frame, const std::string& parent)
    {
        std::optional<TProbeEntry> row = person.Item(frame, parent);
        EXPECT_TRUE(row && person.Click(*row) && person.Press("KP_Add")) << person.Why();
        const std::vector<TProbeEntry> rows = person.Entries(frame, "drawn");
        auto at =
            std::find_if(rows.begin(), rows.end(), [&](const TProbeEntry& entry) { return entry.text == parent; });
        std::vector<std::string> texts;
        for (auto next = at == rows.end() ? at : at + 1; next != rows.end() && next->level > at->level; ++next)
            if (next->level == at->level + 1)
                texts.push_back(next->text);
        return texts;
    }
    // A '*' where a class name belongs: alone, before '&' or '(', or after
    // "const", "new", '(' or ','.
    static bool HasPlaceholder(const std::string& text)
    {
        static const std::regex placeholder(R"((^|[(,]|\bconst|\bnew)\s*\*\s*([&(]|$))");
        return std::regex_search(text, placeholder);
    }
    std::string Says(const std::string& sql)
    {
        return Sqlite3Says(person.User().RepositoryFolder() + "/Zorvane.db", sql);
    }
    // Tools, Generate Code..., OK on its options: Shape's generated header
    // and source, wherever the program wrote them.
    std::vector<std::filesystem::path> GenerateShape(const TProbeWindow& frame)
    {
        std::string why;
        EXPECT_TRUE(ChooseMenuItem(person, frame, {"Tools", "Generate Code..."}, why)) << why;
        std::optional<TProbeWindow> options = person.Window("^Code Generator$");
        EXPECT_TRUE(options && Click(*options, IDOK)) << person.Why();
        // What the generator asks on the way (a virtual function in a class
        // without a virtual destructor) is answered with its default, Yes. A
        // click returns once the program has done what it started or waits
        // on a question, so the run is over when no question is shown.
        for (;;) {
            std::optional<std::vector<TProbeWindow>> windows = person.Probe().Windows();
            EXPECT_TRUE(windows) << person.Probe().Error();
            if (!windows || std::none_of(windows->begin(), windows->end(), [&](const TProbeWindow& window) {
                    return window.xid != frame.xid && window.title == frame.title;
                }))
                break;
            std::optional<TProbeWindow> box = person.Probe().WaitModalOver(frame.xid);
            EXPECT_TRUE(box) << person.Probe().Error();
            if (!box)
                break;
            questions.push_back(box->title);
            std::optional<TProbeControl> yes = person.Control(*box, "&Yes");
            if (!yes)
                yes = person.Control(*box, "OK");
            EXPECT_TRUE(yes && person.Click(*yes)) << person.Why();
            if (!yes)
                break;
        }
        EXPECT_TRUE(person.User().Send(""));
        std::error_code error;
        const std::filesystem::path started =
            std::filesystem::read_symlink("/proc/" + std::to_string(person.Pid()) + "/cwd", error);
        std::set<std::filesystem::path> found;
        for (const std::filesystem::path& root : {std::filesystem::path(person.User().At("")), started})
            for (std::filesystem::recursive_directory_iterator at(root, error), end; !error && at != end;
                 at.increment(error))
                if (IsShapeFile(at->path()))
                    found.insert(std::filesystem::weakly_canonical(at->path()));
        return {found.begin(), found.end()};
    }
    static bool IsShapeFile(const std::filesystem::path& path)
    {
        std::string stem = path.stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
        return stem == "shape" && (path.extension() == ".h" || path.extension() == ".cpp");
    }
    // g++ -fsyntax-only -Wall -Wextra -Werror on each file; "" when all pass. Their
    // texts in `texts`, white space left out.
    static std::string Compile(const std::vector<std::filesystem::path>& files, std::string& texts)
    {
        std::string errors;
        for (const std::filesystem::path& file : files) {
            texts += WithoutBlanks(ReadText(file.string()));
            const std::string result =
                CheckCppSyntax(file.string(), {"-std=c++17", "-Wall", "-Wextra", "-Werror", "-include", "zrvn_stub.h",
                                                  "-I" + CppStubDir(), "-I" + file.parent_path().string()});
            if (!result.empty())
                errors += file.string() + ": " + result + "\n" + ReadText(file.string());
        }
        return errors;
    }
    // Ctrl+S, then Shape's header and source generated by the menu and
    // compiled beside the person's own header of TEngine, the type Owned
    // Object owns: "" when both pass, with their texts in `texts`.
    std::string SaveAndCompileShape(const TProbeWindow& frame, std::string& texts)
    {
        if (!person.Press("ctrl+s"))
            return person.Why();
        const std::vector<std::filesystem::path> files = GenerateShape(frame);
        if (files.size() != 2u)
            return std::to_string(files.size()) + " files generated";
        WriteText((files[0].parent_path() / "TEngine.h").string(),
            "#pragma once\nstruct TEngine {\n    int power = 0;\n};\n");
        return Compile(files, texts);
    }

    TProgramPerson person{"zrvnedit", ZRVNAPP_COMPOSER};
    // The titles of the boxes the generator showed.
    std::vector<std::string> questions;
    std::string shapeId;
};

TEST_F(WizardByHand, TheVariableClickedIsTheOneShownTypedAndKept)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    std::optional<TProbeEntry> view = person.Item(*frame, "View");
    ASSERT_TRUE(view && person.Click(*view)) << person.Why();
    std::optional<TProbeEntry> gallery = person.MenuItem("Wizard Gallery");
    ASSERT_TRUE(gallery && person.Click(*gallery)) << person.Why();

    std::optional<TProbeWindow> sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_EQ(person.Texts(*sheet, "tab"), (std::vector<std::string>{"Objects", "Members", "Patterns"}));
    std::optional<TProbeEntry> members = person.Item(*sheet, "Members");
    ASSERT_TRUE(members && person.Click(*members)) << person.Why();
    std::optional<TProbeEntry> property = person.Item(*sheet, "Property (Get/Set)");
    ASSERT_TRUE(property) << person.Why();
    ASSERT_TRUE(person.Click(*property) && Click(*sheet, IDOK)) << person.Why();

    // While the wizard runs nothing of the gallery is on the screen; Back
    // on the wizard's first page brings it back where it was, in front,
    // on the tab it was left on.
    std::optional<TProbeWindow> wizard = WizardOver(*sheet);
    ASSERT_TRUE(wizard) << "no wizard sheet";
    EXPECT_FALSE(GalleryOnScreen(*sheet)) << "the gallery is still on the screen while its wizard runs";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_gallery_away_xcb")) << person.Why();
    ASSERT_TRUE(Click(*wizard, ID_WIZBACK)) << person.Why();
    std::optional<TProbeWindow> back = person.Window(kGallery);
    ASSERT_TRUE(back) << person.Why();
    EXPECT_FALSE(Wizard()) << "Back ended the wizard";
    EXPECT_TRUE(GalleryOnScreen(*back));
    EXPECT_EQ(back->rect.x, sheet->rect.x);
    EXPECT_EQ(back->rect.y, sheet->rect.y);
    std::string why;
    EXPECT_TRUE(WaitForActiveWindow(back->xid, why)) << "the gallery is the active window again: " << why;
    property = person.Item(*back, "Property (Get/Set)");
    ASSERT_TRUE(property) << "the Members tab is still the one shown: " << person.Why();
    ASSERT_TRUE(person.Click(*property) && Click(*back, IDOK)) << person.Why();

    // The wizard's first page: the property's name, type and prefix, and
    // the advanced configuration asked for.
    wizard = WizardOver(*back);
    ASSERT_TRUE(wizard) << "no wizard sheet";
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_NAME) && person.Type("Count")) << person.Why();
    ASSERT_TRUE(TypeOver(*wizard, IDC_STDWIZ_TYPE, "long")) << person.Why();
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_PREFIX) && person.Type("l")) << person.Why();
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_FCONFIG)) << person.Why();
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT)) << person.Why();

    // The configuration page: no variable is selected at first.
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "");
    std::vector<std::string> variables = person.Texts(*wizard, "view");
    EXPECT_NE(std::find(variables.begin(), variables.end(), "Gen To Do"), variables.end());
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Default Get Method"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "Get$(Name)");
    ASSERT_TRUE(TypeOver(*wizard, IDC_STDWIZ_CONFIG_VALUE, "Fetch$(Name)")) << person.Why();
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Gen To Do"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "1") << "the variable clicked last is shown";
    ASSERT_TRUE(ClickEntry(*wizard, IDC_STDWIZ_CONFIG_LIST, "Default Get Method"));
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_CONFIG_VALUE), "Fetch$(Name)") << "what was typed is that variable's";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_config_xcb")) << person.Why();

    // The data member's page, then the get method's, named as typed.
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT) && Click(*wizard, ID_WIZNEXT)) << person.Why();
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_NAME), "FetchCount");
    ASSERT_TRUE(Click(*wizard, ID_WIZFINISH)) << person.Why();
    EXPECT_FALSE(Wizard()) << "Finish ended the wizard";
    EXPECT_EQ(Stored("_GetMethod"), "Fetch$(Name)");
    EXPECT_EQ(Stored("GenToDo"), "1");
    EXPECT_EQ(Stored("Name"), "Count");

    // The class shows the new data member, and its member functions the get
    // method under the name typed.
    std::vector<std::string> rows = person.Texts(*frame, "drawn");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "long m_lCount"), rows.end());
    std::optional<TProbeEntry> functions = person.Item(*frame, "Member Functions");
    ASSERT_TRUE(functions && person.Click(*functions) && person.Press("KP_Add")) << person.Why();
    rows = person.Texts(*frame, "drawn");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "FetchCount() -- [Const]"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "SetCount(long lCount_)"), rows.end());
}

// The gallery's large icons lie across the list in cells, each label
// centred under its icon: a long name wraps onto a second line rather than
// being cut short on one, a longer one is cut short at two lines and shows
// whole while its item is focused, and a click on a label's second line
// picks that wizard, whose description the page then shows.
TEST_F(WizardByHand, TheLargeIconsWrapTheirLabelsUnderTheirIcons)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    ChooseGallery(*frame);
    std::optional<TProbeWindow> sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    std::optional<TProbeEntry> members = person.Item(*sheet, "Members");
    ASSERT_TRUE(members && person.Click(*members)) << person.Why();
    auto entry = [&](const std::string& name) {
        std::optional<TProbeEntry> found = person.Item(*sheet, name);
        EXPECT_TRUE(found) << person.Why();
        return found.value_or(TProbeEntry());
    };
    auto centre = [](const TProbeEntry& e) { return e.rect.x + e.rect.width / 2; };
    const TProbeEntry conversion = entry("Conversion (Cast) Operator");
    const TProbeEntry comparison = entry("Comparison Operators");
    const TProbeEntry property = entry("Property (Get/Set)");
    const TProbeEntry global = entry("Global Function");
    EXPECT_EQ(conversion.rect.y, comparison.rect.y) << "side by side on the first row";
    EXPECT_GT(centre(comparison), conversion.rect.x + conversion.rect.width);
    EXPECT_GT(property.rect.y, conversion.rect.y + conversion.rect.height / 2) << "the fourth on the next row";
    EXPECT_EQ(centre(property), centre(conversion)) << "under the first, centred in the same column";
    EXPECT_EQ(property.rect.y, global.rect.y);
    // Under the icons, a name of two lines reaches that much lower than one
    // of a line: the long names wrap.
    EXPECT_GT(conversion.rect.height, global.rect.height) << "the conversion operator's name wraps";
    EXPECT_EQ(conversion.rect.height, comparison.rect.height);
    EXPECT_LT(conversion.rect.width, comparison.rect.x - conversion.rect.x) << "within its own cell";
    // Both rows are shown whole: no label of the second row is cut by the
    // list's lower edge.
    std::optional<TProbeControl> list = person.Control(*sheet, 100);
    ASSERT_TRUE(list) << person.Why();
    for (const TProbeEntry& lower : {property, global, entry("Member Function")})
        EXPECT_LE(lower.rect.y + lower.rect.height, list->rect.y + list->rect.height) << lower.text << " is cut";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_large_icons_xcb")) << person.Why();

    const TProbeEntry concrete = entry("Concrete Methods & Operators");
    EXPECT_EQ(concrete.rect.height, conversion.rect.height) << "two lines at most while not focused";
    ASSERT_TRUE(person.Click(concrete)) << person.Why();
    const TProbeEntry focused = entry("Concrete Methods & Operators");
    EXPECT_TRUE(focused.current);
    EXPECT_GT(focused.rect.height, concrete.rect.height) << "the focused item shows its whole name";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_large_icons_focused_xcb")) << person.Why();

    // A click on the lowest line of the conversion operator's label, the
    // focus being on another wizard first.
    ASSERT_TRUE(person.Click(global)) << person.Why();
    EXPECT_TRUE(entry("Global Function").current);
    EXPECT_EQ(entry("Concrete Methods & Operators").rect.height, concrete.rect.height)
        << "cut short again once the focus moved on";
    TProbeRect second = conversion.rect;
    second.y += second.height - 5;
    second.height = 2;
    ASSERT_TRUE(person.Click(second)) << person.Why();
    EXPECT_TRUE(entry("Conversion (Cast) Operator").current);
    EXPECT_EQ(TextOf(*sheet, kGalleryDescription), "Adds a new conversion (cast) operator to the current class.");
    ASSERT_TRUE(Click(*sheet, IDCANCEL)) << person.Why();
}

// Every wizard of the gallery, clicked on its tab: its description (set as
// it is clicked) and the banner are shown whole, and so is every text of
// the first wizard sheet a person opens from it.
TEST_F(WizardByHand, TheGalleryShowsEveryWizardsDescriptionWhole)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    ChooseGallery(*frame);
    std::optional<TProbeWindow> gallery = person.Window(kGallery);
    ASSERT_TRUE(gallery) << person.Why();
    int described = 0;
    for (const char* tab : {"Objects", "Members", "Patterns"}) {
        std::optional<TProbeEntry> page = person.Item(*gallery, tab);
        ASSERT_TRUE(page && person.Click(*page)) << person.Why();
        std::vector<std::string> names;
        for (const TProbeEntry& entry : person.Entries(*gallery, "view"))
            names.push_back(entry.text);
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(tab) + " > " + name);
            std::optional<TProbeEntry> wizard = person.Item(*gallery, name);
            ASSERT_TRUE(wizard && person.Click(*wizard)) << person.Why();
            described += TextOf(*gallery, kGalleryDescription).empty() ? 0 : 1;
            EXPECT_EQ(CutTextsOnScreen(person.Probe(), *gallery), std::vector<std::string>{});
        }
    }
    EXPECT_GT(described, 10) << "the wizards were described";
    EXPECT_TRUE(person.Shoot("wizard_gallery_descriptions")) << person.Why();
    ASSERT_TRUE(Click(*gallery, IDCANCEL)) << person.Why();
}

// The Conversion operator's page left with a blank return type is refused
// with a box that names the field as the page labels it.
TEST_F(WizardByHand, ABlankReturnTypeIsRefusedByTheFieldsLabel)
{
    std::optional<TProbeWindow> frame, wizard;
    ASSERT_NO_FATAL_FAILURE(StartOnShape("Members", "Conversion (Cast) Operator", frame, wizard));
    ASSERT_EQ(TextOf(*wizard, IDC_STDWIZ_RETURNTYPE), "");
    EXPECT_EQ(CutTextsOnScreen(person.Probe(), *wizard), std::vector<std::string>{});
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT)) << person.Why();
    std::optional<TProbeWindow> box = person.Probe().WaitModalOver(wizard->xid);
    ASSERT_TRUE(box) << person.Probe().Error();
    std::vector<std::string> said;
    if (std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box->xid))
        for (const TProbeControl& control : *controls)
            said.push_back(control.text);
    EXPECT_NE(std::find(said.begin(), said.end(),
                  "You left a required input field blank (\"Return type\").\n\nPlease enter a non-blank value."),
        said.end())
        << ::testing::PrintToString(said);
    std::optional<TProbeControl> ok = person.Control(*box, "OK");
    ASSERT_TRUE(ok && person.Click(*ok)) << person.Why();
    ASSERT_TRUE(Click(*wizard, IDCANCEL)) << person.Why();
}

// A dialog opened from a menu: the status line no longer shows the hint of
// the menu item last under the mouse, but what it showed before the menu.
TEST_F(WizardByHand, TheGalleryOpenedFromTheMenuLeavesNoMenuHintInTheStatusLine)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    const auto labels = [&] {
        std::vector<std::string> texts;
        if (std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame->xid))
            for (const TProbeControl& control : *controls)
                if (control.className == "QLabel")
                    texts.push_back(control.text);
        return texts;
    };
    const std::vector<std::string> before = labels();
    ChooseGallery(*frame);
    std::optional<TProbeWindow> sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_EQ(labels(), before);
    EXPECT_TRUE(person.Shoot("wizard_by_hand_gallery_status_xcb")) << person.Why();
    ASSERT_TRUE(Click(*sheet, IDCANCEL)) << person.Why();
}

// The class that an object wizard makes is the active window once the
// gallery is gone: the status line names it, not the class that was active
// before.
TEST_F(WizardByHand, TheClassAnObjectWizardMakesIsTheActiveWindow)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    std::optional<TProbeWindow> wizard = StartWizard(*frame, "Objects", "New Object");
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(Finish(*wizard, {{1012, "Circle"}}));
    ASSERT_TRUE(person.User().Send(""));
    // The message pane shows the active class's name.
    std::vector<std::string> labels;
    std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(frame->xid);
    ASSERT_TRUE(controls) << person.Probe().Error();
    for (const TProbeControl& control : *controls)
        if (control.className == "QLabel")
            labels.push_back(control.text);
    // The new class is not saved yet: its name carries the changed mark.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Circle Class *"), labels.end())
        << ::testing::PrintToString(labels);
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Point Class"), labels.end()) << ::testing::PrintToString(labels);
    EXPECT_TRUE(person.Shoot("wizard_by_hand_new_object_active_xcb")) << person.Why();
}

// Comparison Operators on Shape, with Greater than ticked as well: the
// operators compare Shape's data members, never the objects' addresses.
TEST_F(WizardByHand, ComparisonOperatorsOnShapeCompareItsMembersAndCompile)
{
    std::optional<TProbeWindow> frame, wizard;
    ASSERT_NO_FATAL_FAILURE(StartOnShape("Members", "Comparison Operators", frame, wizard));
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_OPGREATER)) << person.Why();
    EXPECT_TRUE(person.Shoot("wizard_by_hand_comparison_xcb")) << person.Why();
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT) && Click(*wizard, ID_WIZFINISH)) << person.Why();
    EXPECT_FALSE(Wizard()) << "Finish ended the wizard";

    const std::vector<std::string> operators = Under(*frame, "Operators");
    for (const char* name :
        {"operator==(const Shape& other)", "operator<(const Shape& other)", "operator>(const Shape& other)"})
        EXPECT_TRUE(std::any_of(
            operators.begin(), operators.end(), [&](const std::string& row) { return row.rfind(name, 0) == 0; }))
            << name << " in " << ::testing::PrintToString(operators);
    for (const std::string& row : operators)
        EXPECT_FALSE(HasPlaceholder(row)) << row;

    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(Says("SELECT group_concat(szReturnType || ' ' || szName, ', ') FROM (SELECT * FROM Member WHERE cid=" +
                   shapeId + " AND szName LIKE 'operator%' ORDER BY szName);"),
        "bool operator<, bool operator==, bool operator>");

    const std::vector<std::filesystem::path> files = GenerateShape(*frame);
    ASSERT_EQ(files.size(), 2u);
    std::string texts;
    EXPECT_EQ(Compile(files, texts), "");
    EXPECT_NE(texts.find("returnm_width==other.m_width&&m_sides==other.m_sides;"), std::string::npos) << texts;
    EXPECT_NE(texts.find("if(m_width<other.m_width)returntrue;if(other.m_width<m_width)returnfalse;"
                         "returnm_sides<other.m_sides;"),
        std::string::npos);
    EXPECT_NE(texts.find("if(other.m_width<m_width)returntrue;if(m_width<other.m_width)returnfalse;"
                         "returnother.m_sides<m_sides;"),
        std::string::npos);
    EXPECT_EQ(texts.find("&other;"), std::string::npos) << "no object compared by address";
}

// A new object Shape, its name typed as soon as the wizard shows, with
// comparison operators besides the concrete methods: they are made before
// Shape has data members. Then two public data members, and the Comparison
// Operators and Concrete Methods & Operators wizards run twice each. Each
// run brings members Shape has: it asks once whether the wizard's replace
// them: Yes the first time (the members then work on the data members), No
// for the second comparison run, Yes for the second concrete one. Shape
// keeps one of each member; its code compiles with -Wall -Werror, and a
// small program shows == comparing the members and the copy constructor
// copying them.
TEST_F(WizardByHand, MemberWizardsRunTwiceLeaveOneOfEachMemberThatWorksOnTheData)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    std::optional<TProbeWindow> wizard = StartWizard(*frame, "Objects", "New Object");
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(person.Type("Shape")) << person.Why();
    EXPECT_EQ(TextOf(*wizard, IDC_STDWIZ_NAME), "Shape") << "the name typed at once is taken";
    ASSERT_TRUE(Click(*wizard, IDC_STDWIZ_COMPARISONOPS)) << person.Why();
    ASSERT_NO_FATAL_FAILURE(NextToFinish(*wizard));
    EXPECT_FALSE(Box(*frame)) << "a new class has nothing to replace";
    ASSERT_NO_FATAL_FAILURE(AddShapesMembers(*frame, true));

    struct Run {
        const char* wizard;
        const char* answer;
    };
    const Run runs[] = {{"Comparison Operators", "&Yes"}, {"Concrete Methods & Operators", "&Yes"},
        {"Comparison Operators", "&No"}, {"Concrete Methods & Operators", "&Yes"}};
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.wizard) + " " + run.answer);
        wizard = StartWizard(*frame, "Members", run.wizard);
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(NextToFinish(*wizard));
        ASSERT_TRUE(Box(*frame)) << "no question about the members Shape has";
        // The question comes over the wizard's sheet, which stays while its
        // merge runs; it is clicked once the screen shows it.
        std::optional<TProbeWindow> box = person.Probe().WaitModalOver(wizard->xid);
        ASSERT_TRUE(box) << person.Probe().Error();
        if (&run == &runs[0]) {
            EXPECT_TRUE(person.Shoot("wizard_by_hand_replace_question_xcb")) << person.Why();
        }
        std::optional<TProbeControl> answer = person.Control(*box, run.answer);
        ASSERT_TRUE(answer && person.Click(*answer)) << person.Why();
        EXPECT_FALSE(Box(*frame)) << "asked once for the whole run";
        EXPECT_FALSE(Wizard()) << "Finish ended the wizard";
    }

    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(Says("SELECT group_concat(szName || ':' || n, ' ') FROM (SELECT szName, COUNT(*) AS n FROM Member "
                   "WHERE cid=" +
                   shapeId + " GROUP BY szName ORDER BY szName);"),
        "*:2 operator<:1 operator=:1 operator==:1 ~:1")
        << "a default and a copy constructor, and one of each operator and destructor";

    const std::vector<std::filesystem::path> files = GenerateShape(*frame);
    ASSERT_EQ(files.size(), 2u);
    std::string texts;
    ASSERT_EQ(Compile(files, texts), "");

    const auto header =
        std::find_if(files.begin(), files.end(), [](const auto& file) { return file.extension() == ".h"; });
    ASSERT_NE(header, files.end());
    const std::filesystem::path folder = header->parent_path();
    const std::string program = (folder / "shape_use").string();
    std::ofstream(folder / "shape_use.cpp") << "#include <cstdio>\n#include \"" << header->filename().string()
                                            << "\"\n"
                                               "int main()\n{\n"
                                               "    Shape a;\n    a.m_width = 2.5;\n    a.m_sides = 4;\n"
                                               "    Shape b(a);\n    Shape c;\n    c.m_width = 2.5;\n"
                                               "    c.m_sides = 3;\n"
                                               "    std::printf(\"%d %d %g %d\\n\", a == b, a == c, b.m_width, "
                                               "b.m_sides);\n    return 0;\n}\n";
    std::vector<std::string> build = {"-std=c++17", "-Wall", "-Werror", "-include", "zrvn_stub.h", "-I" + CppStubDir(),
        "-I" + folder.string(), (folder / "shape_use.cpp").string()};
    for (const std::filesystem::path& file : files)
        if (file.extension() == ".cpp")
            build.push_back(file.string());
    build.insert(build.end(), {"-o", program});
    const TProgramResult built = RunProgram("/usr/bin/g++", build);
    ASSERT_EQ(built.exitCode, 0) << built.errors;
    const TProgramResult ran = RunProgram(program, {});
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_EQ(ran.output, "1 0 2.5 4\n") << "a == b, a == c, and what b copied of a";
}

// Member Function, Owned Object and then Concrete Methods & Operators, each
// from the gallery by hand on the one class Shape: the code that Generate
// Code writes compiles with -Wall -Wextra -Werror. The stub marks its
// parameter, the owned type's header is included, the getter checks with
// the standard assert, and the copy makes a new owned object.
TEST_F(WizardByHand, MemberFunctionOwnedObjectAndConcreteMethodsOnOneShapeCompile)
{
    std::optional<TProbeWindow> frame, wizard;
    ASSERT_NO_FATAL_FAILURE(StartOnShape("Members", "Member Function", frame, wizard));
    ASSERT_NO_FATAL_FAILURE(Finish(*wizard, {{1012, "Resize"}, {1011, "void"}, {1072, "int sides"}}));
    wizard = StartWizard(*frame, "Patterns", "Owned Object");
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(Finish(*wizard, {{1010, "TEngine"}}));
    wizard = StartWizard(*frame, "Members", "Concrete Methods & Operators");
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(Finish(*wizard, {}));
    std::string texts;
    EXPECT_EQ(SaveAndCompileShape(*frame, texts), "");
    for (const char* text :
        {"(void)sides;", "#include\"TEngine.h\"", "#include<cassert>", "assert(m_pEngine!=nullptr);",
            "m_pEngine=other.m_pEngine?std::make_unique<TEngine>(*other.m_pEngine):nullptr;"})
        EXPECT_NE(texts.find(text), std::string::npos) << text << "\n" << texts;
}

// Every wizard of the gallery that adds to a class, once each and in turn on
// one Shape (Owned Object before Concrete Methods & Operators, whose copy
// then copies what is owned): the header and source written for Shape pass
// g++ -Wall -Wextra -Werror, and hold what each wizard added.
TEST_F(WizardByHand, EveryWizardThatAddsToAClassInTurnOnOneShapeGivesCodeThatCompiles)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    ASSERT_NO_FATAL_FAILURE(MakeShape(*frame));
    struct Run {
        const char* tab;
        const char* wizard;
        std::vector<std::pair<int, std::string>> typed;
        const char* added;  // in the generated texts, without white space
    };
    const Run runs[] = {
        {"Members", "Member Function", {{1012, "Resize"}, {1011, "void"}, {1072, "int sides"}},
            "voidResize(intsides);"},
        {"Members", "Global Function", {{1012, "Area"}, {1011, "double"}, {1072, "double w, double h"}},
            "doubleArea(doublew,doubleh);"},
        {"Members", "Conversion (Cast) Operator", {{1011, "long"}}, "operatorlong()const;"},
        {"Members", "Property (Get/Set)", {{1012, "Count"}, {1010, "long"}, {1016, "l"}}, "longm_lCount;"},
        {"Members", "Comparison Operators", {}, "booloperator==(constShape&other)const;"},
        {"Patterns", "Owned Object", {{1010, "TEngine"}}, "std::unique_ptr<TEngine>m_pEngine;"},
        {"Members", "Concrete Methods & Operators", {}, "Shape&operator=(constShape&other);"},
        {"Patterns", "Prototype", {}, "virtualShape&Clone()const;"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.wizard);
        std::optional<TProbeWindow> wizard = StartWizard(*frame, run.tab, run.wizard);
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(Finish(*wizard, run.typed));
        ASSERT_FALSE(Box(*frame)) << "no wizard here adds what Shape has";
    }
    std::string texts;
    EXPECT_EQ(SaveAndCompileShape(*frame, texts), "");
    for (const Run& run : runs)
        EXPECT_NE(texts.find(run.added), std::string::npos) << run.wizard << "\n" << texts;
}

// Prototype on Shape: Clone returns a Shape, made by Shape's copy
// constructor.
TEST_F(WizardByHand, PrototypeOnShapeClonesAShapeAndCompiles)
{
    std::optional<TProbeWindow> frame, wizard;
    ASSERT_NO_FATAL_FAILURE(StartOnShape("Patterns", "Prototype", frame, wizard));
    ASSERT_TRUE(Click(*wizard, ID_WIZNEXT) && Click(*wizard, ID_WIZFINISH)) << person.Why();
    EXPECT_FALSE(Wizard()) << "Finish ended the wizard";

    const std::vector<std::string> functions = Under(*frame, "Member Functions");
    EXPECT_TRUE(std::any_of(functions.begin(), functions.end(), [](const std::string& row) {
        return row.rfind("Clone()", 0) == 0;
    })) << ::testing::PrintToString(functions);
    for (const std::string& row : functions)
        EXPECT_FALSE(HasPlaceholder(row)) << row;

    ASSERT_TRUE(person.Press("ctrl+s")) << person.Why();
    EXPECT_EQ(Says("SELECT szReturnType FROM Member WHERE cid=" + shapeId + " AND szName='Clone';"), "Shape&");

    const std::vector<std::filesystem::path> files = GenerateShape(*frame);
    ASSERT_EQ(files.size(), 2u);
    std::string texts;
    EXPECT_EQ(Compile(files, texts), "");
    EXPECT_NE(texts.find("virtualShape&Clone()const;"), std::string::npos) << texts;
    EXPECT_NE(texts.find("return*newShape(*this);"), std::string::npos) << texts;
}

// Add-in modules that throw from each call of the list, or hand out a null
// slot, in the new user's add-in folder (the configuration folder) beside the
// standard wizards: the gallery names the refused modules in one message,
// opens with the standard wizards, leaves the refused modules out, and the
// composer runs on.
class BadModulesByHand : public WizardByHand {
protected:
    void SetUp() override
    {
        if (const std::string missing = MissingDesktopProgram(); !missing.empty())
            GTEST_SKIP() << XProgramSkipReason(missing);
        const std::string folder = person.User().At("config/zorvane");
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        for (const char* call : kLoadCalls)
            modules.push_back(Add(folder, call));
        Add(folder, "Run");
        ASSERT_TRUE(person.StartProgram()) << person.Why();
    }
    std::string Add(const std::string& folder, const std::string& call)
    {
        const std::string target = folder + "/bad_" + call + ".zwz";
        std::filesystem::copy_file(std::string(ZRVN_TEST_MODULE_DIR) + "/bad_" + call + ".zwz", target);
        std::filesystem::permissions(target, std::filesystem::perms::owner_all);
        return target;
    }
    // Answers the box with its button `id`. A click waits for the box to be
    // where the program says; a key could come before the window manager
    // gave the new box the focus, and go to the window under it.
    void Dismiss(const TProbeWindow& box, int id) { ASSERT_TRUE(Click(box, id)) << person.Why(); }
    // All the texts the box shows.
    std::string BoxText(const TProbeWindow& box)
    {
        std::string text;
        for (const char* kind : {"view", "drawn", "menu", "combo"})
            for (const std::string& line : person.Texts(box, kind))
                text += line + "\n";
        std::optional<std::vector<TProbeControl>> controls = person.Probe().Controls(box.xid);
        if (controls)
            for (const TProbeControl& control : *controls)
                text += control.text + "\n";
        return text;
    }

    static constexpr const char* kLoadCalls[] = {"ZrvnAddInGetInterface", "ZrvnAddInReleaseInterface",
        "GetInactiveInterval", "GetNumWizards", "GetWizard", "GetName", "GetCategory", "GetImageIcon", "nullslot"};
    std::vector<std::string> modules;
};

TEST_F(BadModulesByHand, TheGalleryNamesTheBadModulesOnceAndTheComposerRunsOn)
{
    std::optional<TProbeWindow> frame = person.Window(kComposer);
    ASSERT_TRUE(frame) << person.Why();
    ASSERT_NO_FATAL_FAILURE(ChooseGallery(*frame));

    std::optional<TProbeWindow> box = Box(*frame);
    ASSERT_TRUE(box) << "the refused modules are named";
    const std::string text = BoxText(*box);
    for (const std::string& module : modules) {
        const std::size_t at = text.find(module);
        EXPECT_NE(at, std::string::npos) << module << " in\n" << text;
        EXPECT_EQ(text.find(module, at + 1), std::string::npos) << module << " once in\n" << text;
    }
    EXPECT_EQ(text.find("bad_Run.zwz"), std::string::npos) << "a module that loads is not named";
    EXPECT_TRUE(person.Shoot("wizard_by_hand_bad_modules_xcb")) << person.Why();
    // "Ignore warning and continue?" Yes.
    ASSERT_NO_FATAL_FAILURE(Dismiss(*box, IDYES));

    std::optional<TProbeWindow> sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_EQ(person.Texts(*sheet, "tab"), (std::vector<std::string>{"Objects", "Members", "Patterns"}));
    std::optional<TProbeEntry> members = person.Item(*sheet, "Members");
    ASSERT_TRUE(members && person.Click(*members)) << person.Why();
    // The module whose Run throws is refused when its wizard runs: named,
    // its wizard gone, the gallery still open.
    // Its wizard "Bad" is the last of the tab, below the standard ones: End
    // in the list goes to it.
    std::optional<TProbeEntry> first = person.Item(*sheet, "Comparison Operators");
    ASSERT_TRUE(first && person.Click(*first) && person.Press("End")) << person.Why();
    EXPECT_NE(TextOf(*sheet, kGalleryDescription).find("A wizard that fails."), std::string::npos);
    ASSERT_TRUE(Click(*sheet, IDOK)) << person.Why();
    box = Box(*frame);
    ASSERT_TRUE(box) << "the module whose Run threw is named";
    EXPECT_NE(BoxText(*box).find("bad_Run.zwz"), std::string::npos) << BoxText(*box);
    ASSERT_NO_FATAL_FAILURE(Dismiss(*box, IDOK));
    std::vector<std::string> names = person.Texts(*sheet, "view");
    EXPECT_EQ(std::find(names.begin(), names.end(), "Bad"), names.end()) << ::testing::PrintToString(names);
    EXPECT_NE(std::find(names.begin(), names.end(), "Comparison Operators"), names.end());
    ASSERT_TRUE(Click(*sheet, IDCANCEL)) << person.Why();

    // The composer runs on: its gallery opens again without a word.
    ASSERT_NO_FATAL_FAILURE(ChooseGallery(*frame));
    sheet = person.Window(kGallery);
    ASSERT_TRUE(sheet) << person.Why();
    EXPECT_FALSE(Box(*frame)) << "each module is named once";
    ASSERT_TRUE(Click(*sheet, IDCANCEL)) << person.Why();
    ASSERT_TRUE(person.User().Send("[Quit]"));
    EXPECT_EQ(person.User().WaitForEnd(person.Pid()), 0);
}

}  // namespace
