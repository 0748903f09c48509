// The keys that the menus of the suite's programs show after a tab in an
// item's text, pressed in a frame of the layer offscreen that has loaded
// the accelerator tables the program loads while that menu is shown: the
// frame's own, and the active MDI child's for the menus of a child. Every
// key shown must make the item's command, through the same look-up and the
// same key translation as a person's key press in the program; the only
// keys that do not are named below with the reason, and each of them must
// still be missing (a key added to a table since is taken off the list).
// The menus, tables and the editor's key map are those of the build
// (libuiassets.so, CUAKeys.ini).
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include "platform/resmodule.h"
#include "platform/restables.h"
#include "platform/uiids.h"
#include "ui/frame.h"
#include "ui/qt/wndqt.h"
#include "ui/winapp.h"

namespace {

std::vector<UINT> commands;

// Takes every command and writes it down.
class RecordingFrame : public CMDIFrameWnd {
public:
    void OnAnyCommand(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingFrame, CMDIFrameWnd)
ON_COMMAND_RANGE(1, 0xFFFF, OnAnyCommand)
END_MESSAGE_MAP()

// A window of a child that has the focus: a line edit, so that a key that
// no table takes shows as typed text.
class FocusView : public CWnd {
public:
    explicit FocusView(CMDIChildWnd* child)
    {
        edit = new QLineEdit(AfxClientWidgetOf(child));
        edit->show();
        AfxAttachWidget(this, edit, child);
    }
    void PostNcDestroy() override { delete this; }

    QLineEdit* edit;
};

// A menu of a program and the tables that are loaded while it is shown.
struct TMenuTables {
    const char* program;
    UINT menu;
    bool popup;  // a context or drop menu that shows no keys
    UINT frameTable;
    UINT childTable;  // 0: the menu of the frame without children
    // The keys shown that none of the tables holds, each for the reason in
    // `why`.
    std::set<std::string> notInTables;
    const char* why;
};

// The editor's key map binds the key in the text windows: the item only
// names it (API Assistance is the key map's keyword search).
const char kEditorKey[] = "Alt+F1";

const std::vector<TMenuTables> kMenus = {
    {"zrvnfoundry", IDM_FOUNDRY, false, IDA_FOUNDRY, 0, {}, ""},
    {"zrvnfoundry", IDM_FOUNDRY_PROJECT, false, IDA_FOUNDRY, IDA_FOUNDRY_PROJECT, {}, ""},
    {"zrvnfoundry", IDM_FOUNDRY_POPUP, true, IDA_FOUNDRY, IDA_FOUNDRY_PROJECT, {}, ""},
    {"zrvnedit", IDM_COMPOSER, false, IDA_COMPOSER, 0, {}, ""},
    {"zrvnedit", IDM_COMPOSER_TREE, false, IDA_COMPOSER, IDA_COMPOSER_TREE, {}, ""},
    {"zrvnedit", IDM_COMPOSER_TEXT, false, IDA_COMPOSER, IDA_COMPOSER_TEXT, {kEditorKey},
        "the editor's key map binds it"},
    // With an Emacs-like key map the text windows leave Ctrl+N and Ctrl+P
    // to the key map.
    {"zrvnedit", IDM_COMPOSER_TEXT, false, IDA_COMPOSER, IDA_COMPOSER_OTHER, {kEditorKey, "Ctrl+N", "Ctrl+P"},
        "the editor's key map binds it"},
    {"zrvnedit", IDM_DROP_POPUP, true, IDA_COMPOSER, IDA_COMPOSER_TREE, {}, ""},
    {"ZrvnFI", IDM_INTAKE, false, IDA_INTAKE, 0, {}, ""},
    {"ZrvnFI", IDM_INTAKE_FILES, false, IDA_INTAKE, IDA_INTAKE_FILES, {}, ""},
    {"ZrvnFI", IDM_INTAKE_CLASSES, false, IDA_INTAKE, IDA_INTAKE_CLASSES, {}, ""},
    {"ZrvnFI", IDM_INTAKE_LOG, false, IDA_INTAKE, IDA_INTAKE_LOG, {}, ""},
    {"ZrvnFI", IDM_INTAKE_FILES_POPUP, true, IDA_INTAKE, IDA_INTAKE_FILES, {}, ""},
    {"ZrvnFI", IDM_INTAKE_CLASSES_POPUP, true, IDA_INTAKE, IDA_INTAKE_CLASSES, {}, ""},
    // The Log window's context menu names the keys of its commands.
    {"ZrvnFI", IDM_INTAKE_LOG_POPUP, false, IDA_INTAKE, IDA_INTAKE_LOG, {}, ""},
};

// The composer's tool keys make commands of their own, which set the Ctrl
// key mode to "never held" and then run the item's command, so that Ctrl
// held for the key does not also mean "every open class".
UINT ItemCommandOf(UINT keyCommand)
{
    if (keyCommand >= ID_COMPOSER_KEY_GENERATE_CODE && keyCommand <= ID_COMPOSER_KEY_CAPTURE)
        return ID_COMPOSER_GENERATE_CODE + (keyCommand - ID_COMPOSER_KEY_GENERATE_CODE);
    return keyCommand;
}

// An item of a menu that shows a key.
struct TShownKey {
    std::string path;  // "&File > &Close Class"
    UINT command;
    std::string key;  // the text after the tab
};

void CollectShownKeys(const TResMenuItem*& item, const std::string& path, std::vector<TShownKey>& out)
{
    for (;; ++item) {
        const bool last = item->flags & RESMENU_END;
        const std::string text = item->text != nullptr ? item->text : "";
        const std::string here = path.empty() ? text : path + " > " + text;
        if (item->flags & RESMENU_POPUP) {
            ++item;
            CollectShownKeys(item, here, out);
        } else if (const std::size_t tab = text.find('\t'); tab != std::string::npos) {
            out.push_back({here.substr(0, here.size() - (text.size() - tab)), item->id, text.substr(tab + 1)});
        }
        if (last)
            return;
    }
}

// The letter an item's text underlines ('&' before it; "&&" is an ampersand),
// lower case; 0 for none.
char MnemonicOf(const std::string& text)
{
    for (std::size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size(); at = text.find('&', at + 2))
        if (text[at + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
    return 0;
}

// The items of each level of a menu that share their mnemonic, one line per
// letter: "<path>: &<letter> in "<text>", "<text>"" (texts without their keys).
// The first level of a menu whose pop-ups open one at a time (a context
// menu's) is never shown as one and is left out (`shown` false).
void CollectSharedMnemonics(const TResMenuItem*& item, const std::string& path, bool shown, std::set<std::string>& out)
{
    std::map<char, std::vector<std::string>> byLetter;
    for (;; ++item) {
        const bool last = item->flags & RESMENU_END;
        std::string text = item->text != nullptr ? item->text : "";
        text = text.substr(0, text.find('\t'));
        if (const char letter = MnemonicOf(text); letter != 0)
            byLetter[letter].push_back(text);
        if (item->flags & RESMENU_POPUP) {
            ++item;
            CollectSharedMnemonics(item, path + " > " + text, true, out);
        }
        if (last)
            break;
    }
    for (const auto& [letter, texts] : byLetter) {
        if (texts.size() < 2 || !shown)
            continue;
        std::string line = path + ": &" + std::string(1, static_cast<char>(std::toupper(letter))) + " in";
        for (std::size_t i = 0; i < texts.size(); ++i)
            line += (i == 0 ? " \"" : ", \"") + texts[i] + "\"";
        out.insert(line);
    }
}

// The key press a person makes for a key text: the combination that the
// text names, the operators + - * on the keypad (as "Ctrl+*" must be), with
// the character they type.
struct TPress {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

std::optional<TPress> PressOf(const std::string& keyText)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keyText), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    TPress press;
    press.key = sequence[0].key();
    press.modifiers = sequence[0].keyboardModifiers();
    switch (press.key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
        press.modifiers |= Qt::KeypadModifier;
        press.text = QChar(static_cast<char16_t>(press.key));
        break;
    default:
        break;
    }
    return press;
}

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets = platform::LoadLibrary((std::string(ZRVN_SYSTEM_DIR) + "/libuiassets.so").c_str());
        ASSERT_NE(assets, nullptr);
        previous = platform::SetResourceModule(assets);
    }
    void TearDown() override
    {
        platform::SetResourceModule(previous);
        platform::FreeLibrary(assets);
    }

    // The commands that pressing `press` makes in a frame that loaded the
    // tables of `menu`, and whether the key reached the focus window.
    std::vector<UINT> Press(const TMenuTables& menu, const TPress& press, bool& typed)
    {
        auto* frame = new RecordingFrame;
        EXPECT_TRUE(frame->Create("Menu keys"));
        EXPECT_TRUE(frame->LoadAccelTable(menu.frameTable));
        AfxWidgetOf(frame)->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        QLineEdit* focus = nullptr;
        if (menu.childTable != 0) {
            auto* child = new CMDIChildWnd;
            EXPECT_TRUE(child->Create("Child", frame));
            EXPECT_TRUE(child->LoadAccelTable(menu.childTable));
            frame->MDIActivate(child);
            focus = (new FocusView(child))->edit;
        } else {
            focus = new QLineEdit(AfxClientWidgetOf(frame));
            focus->show();
        }
        QApplication::setActiveWindow(AfxWidgetOf(frame));
        focus->setFocus();
        commands.clear();
        QTest::sendKeyEvent(QTest::Press, focus, press.key, press.text, press.modifiers);
        QTest::sendKeyEvent(QTest::Release, focus, press.key, press.text, press.modifiers);
        typed = !focus->text().isEmpty();
        delete frame;
        return commands;
    }

    HINSTANCE assets = nullptr;
    HINSTANCE previous = nullptr;
    CWinApp app;
};

TEST_F(MenuKeys, EveryKeyAMenuShowsMakesItsItemsCommand)
{
    for (const TMenuTables& menu : kMenus) {
        SCOPED_TRACE(std::string(menu.program) + ", menu " + std::to_string(menu.menu) + ", tables " +
                     std::to_string(menu.frameTable) + " and " + std::to_string(menu.childTable));
        const TResMenu* resource = platform::FindMenu(assets, menu.menu);
        ASSERT_NE(resource, nullptr);
        std::vector<TShownKey> keys;
        const TResMenuItem* item = resource->items;
        CollectShownKeys(item, "", keys);
        std::set<std::string> missing;
        for (const TShownKey& key : keys) {
            SCOPED_TRACE(key.path + " \"" + key.key + "\"");
            const std::optional<TPress> press = PressOf(key.key);
            ASSERT_TRUE(press) << "no key of the keyboard";
            bool typed = false;
            const std::vector<UINT> made = Press(menu, *press, typed);
            if (made.empty()) {
                missing.insert(key.key);
                continue;
            }
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(ItemCommandOf(made.front()), key.command);
            EXPECT_FALSE(typed) << "the table took the key: the focus window must not see it";
        }
        EXPECT_EQ(missing, menu.notInTables) << menu.why;
        EXPECT_EQ(keys.empty(), menu.popup) << "a menu bar shows keys, a context menu none";
    }
}

// Every menu of the library has its row above, so that a menu added later
// is checked too.
TEST_F(MenuKeys, EveryMenuOfTheLibraryHasItsTables)
{
    using TMenuTableExport = const TResMenu* (*)();
    auto table = reinterpret_cast<TMenuTableExport>(platform::GetProcAddress(assets, kMenuTableExport));
    ASSERT_NE(table, nullptr);
    std::set<UINT> listed;
    for (const TMenuTables& menu : kMenus)
        listed.insert(menu.menu);
    std::set<UINT> published;
    for (const TResMenu* menu = table(); menu->items != nullptr; ++menu)
        published.insert(menu->id);
    EXPECT_EQ(published, listed);
}

// Where two items of one menu share their mnemonic, the texts stay as they
// are and the read-me's known differences list the clash, in the form this
// test writes.
TEST_F(MenuKeys, SharedMnemonicsAreListedAsKnownDifferences)
{
    std::ifstream in(std::string(ZRVN_TEST_DATA_DIR) + "/../../README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    std::set<std::string> unlisted;
    for (const TMenuTables& menu : kMenus) {
        const TResMenu* resource = platform::FindMenu(assets, menu.menu);
        ASSERT_NE(resource, nullptr);
        const TResMenuItem* item = resource->items;
        std::set<std::string> shared;
        CollectSharedMnemonics(
            item, std::string(menu.program) + " menu " + std::to_string(menu.menu), !menu.popup, shared);
        for (const std::string& line : shared)
            if (readme.find("- " + line + "\n") == std::string::npos)
                unlisted.insert(line);
    }
    EXPECT_EQ(unlisted, std::set<std::string>()) << "list each under the read-me's known differences";
}

// The keys left to the editor's key map are bound in the key map the
// composer's text windows start with.
TEST(MenuKeysOfTheEditor, AreBoundInItsKeyMap)
{
    std::ifstream keymap(std::string(ZRVN_SYSTEM_DIR) + "/CUAKeys.ini");
    ASSERT_TRUE(keymap);
    bool bound = false;
    for (std::string line; std::getline(keymap, line);)
        bound = bound || line.rfind("<Alt-F1> =", 0) == 0;
    EXPECT_TRUE(bound) << kEditorKey;
}

}  // namespace
