// The editor kit in this process: functions called by name, the menu map,
// key maps and the key queue, windows over files, colouring and the status
// displays.
#include "editkit/kit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// A command of the kit's range that no line of the menu file maps.
constexpr int kUnmappedKitCommand = static_cast<int>(ID_KIT_MENU_FIRST) + 4;

// Each test works on the one TEditKit of the process, so whatever a test sets would still be there
// for the next. Cleanup therefore runs both before and after the test body. The window is made
// current because calls such as LibFunctionExec name no window and act on the current one.
class EditKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.Path().empty());
        kit.Cleanup();
        // The menu file that the suite ships.
        kit.SysSetMapName("cwright.mnu", "ZrvnCw.mnu");
        // LoadMenu answers 1 when a file was found and accepted. A fatal failure here makes the
        // test framework skip the test body, so no test runs on a missing menu map.
        ASSERT_EQ(kit.LoadMenu({ZRVN_SYSTEM_DIR}), 1);
        kit.SelectKeymap("CUA");
        window = std::make_unique<TKitWindow>();
        kit.SetCurrent(window.get());
    }
    void TearDown() override
    {
        // The window goes before Cleanup because its destruction reaches the kit, which stops
        // answering it as the current window.
        window.reset();
        kit.Cleanup();
    }
    // Records the arguments of the test function "Probe".
    void RegisterProbe(std::vector<TKitArg::Kind> kinds)
    {
        // The callback keeps a pointer to this fixture, so it may only be called while the test
        // runs. The kinds are the declaration that the kit checks a call against, and the 1 is
        // what LibFunctionExec hands back to the caller.
        kit.RegisterFunction("Probe", std::move(kinds), [this](TKitWindow*, const std::vector<TKitArg>& args) {
            probed.push_back(args);
            return 1;
        });
    }
    void Select(int fromLine, int fromIndex, int toLine, int toIndex)
    {
        // Lines and indexes count from 0 and the end is not included: (0, 0, 0, 8) over "int
        // main;" selects the eight characters "int main" and leaves the semicolon.
        KitEditorOf(window.get())->setSelection(fromLine, fromIndex, toLine, toIndex);
    }

    TScratchDir scratch{"zrvn-kit"};
    TEditKit& kit = TEditKit::Instance();
    std::unique_ptr<TKitWindow> window;
    std::vector<std::vector<TKitArg>> probed;
};

TEST_F(EditKit, FunctionsRunOnlyWithTheirDeclaredArguments)
{
    RegisterProbe({TKitArg::Number, TKitArg::Text});
    EXPECT_EQ(kit.LibFunctionExec("Probe(1, \"a\")"), 1);
    // Each text breaks the declaration (Number, Text) or the call syntax in its own way: no
    // arguments, one too few, kinds swapped, one too many, no closing parenthesis, text without
    // quotes, and a name that is not registered.
    const char* const refused[] = {"Probe", "Probe(1)", "Probe(\"a\", 1)", "Probe(1, \"a\", 2)", "Probe(1, \"a\"",
        "Probe(1, a)", "NoSuchFunction(1, \"a\")"};
    for (const char* text : refused)
        EXPECT_EQ(kit.LibFunctionExec(text), 0) << text;
    // LibFunctionExecArgs takes the bare name. With parentheses it is refused, although the
    // arguments passed beside it fit the declaration.
    EXPECT_EQ(kit.LibFunctionExecArgs("Probe()", {TKitArg::Num(1), TKitArg::Str("a")}), 0);
    // Only the first call was recorded, so the refused ones were stopped before the function ran
    // and did not just answer 0 afterwards.
    ASSERT_EQ(probed.size(), 1u);
    EXPECT_EQ(probed[0], (std::vector<TKitArg>{TKitArg::Num(1), TKitArg::Str("a")}));
}

TEST_F(EditKit, ATextArgumentReachesTheFunctionWhole)
{
    RegisterProbe({TKitArg::Text});
    // The value holds a quote, a closing parenthesis and the start of another call. If the
    // arguments were joined into a call text and parsed again, the string would end after x and
    // Undo would be called.
    const std::string value = "x\"), Undo(\"";
    EXPECT_EQ(kit.LibFunctionExecArgs("Probe", {TKitArg::Str(value)}), 1);
    ASSERT_EQ(probed.size(), 1u);
    EXPECT_EQ(probed[0][0].text, value);
}

TEST_F(EditKit, TheMenuMapRunsKitFunctions)
{
    window->SetText("int main;\nreturn x;\n");
    Select(0, 0, 0, 8);
    ASSERT_NE(kit.MapMenuCommand(ID_KIT_UPPER_CASE), nullptr);
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_UPPER_CASE), 1);
    EXPECT_EQ(window->Text(), "INT MAIN;\nreturn x;\n");
    // One Undo takes back the whole change of case, so the eight letters and blanks were changed
    // as a single undo step.
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_UNDO), 1);  // Undo
    EXPECT_EQ(window->Text(), "int main;\nreturn x;\n");

    // The selection ends at index 0 of the third line, which is empty. Comment marks only the two
    // lines that have selected text, so no "// " appears after the last line end.
    Select(0, 0, 2, 0);
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_COMMENT), 1);  // Comment
    EXPECT_EQ(window->Text(), "// int main;\n// return x;\n");

    // A command without a line in the menu file has a null call text, and running it answers 0.
    EXPECT_EQ(kit.MapMenuCommand(kUnmappedKitCommand), nullptr);
    EXPECT_EQ(kit.ExecuteMenuCommand(kUnmappedKitCommand), 0);
    EXPECT_EQ(kit.MapMenuHelp(ID_KIT_UPPER_CASE), static_cast<int>(ID_KIT_UPPER_CASE));
    EXPECT_EQ(kit.MapMenuHelp(ID_KIT_HELP_CONTENTS), 0);
}

TEST_F(EditKit, TheMenuFileIsTheMappedNameFoundFirstAlongTheFolders)
{
    std::vector<std::string> messages;
    TKitDisplays displays;
    // Only the message display is set and the others stay empty, so the kit has to work with
    // displays that nobody supplied.
    displays.message = [&messages](const char* text) { messages.emplace_back(text); };
    kit.SetDisplays(displays);
    kit.SysSetMapName("cwright.mnu", "Own.mnu");
    EXPECT_EQ(kit.MappedName("cwright.mnu"), "Own.mnu");
    // A name that was never mapped comes back unchanged.
    EXPECT_EQ(kit.MappedName("cwright.pst"), "cwright.pst");
    // The two files map different commands, which shows which one was read. The folder "none"
    // holds no file and is passed over, then "first" wins. UpperCase stays unmapped, so the second
    // file is not merged in and nothing remains of the map that SetUp loaded.
    WriteText(scratch.At("first/Own.mnu"), "10692 7 Redo\n");
    WriteText(scratch.At("second/Own.mnu"), "10690 - UpperCase\n");
    ASSERT_EQ(kit.LoadMenu({scratch.At("none"), scratch.At("first"), scratch.At("second")}), 1);
    EXPECT_STREQ(kit.MapMenuCommand(ID_KIT_SLIDE_IN), "Redo");
    EXPECT_EQ(kit.MapMenuHelp(ID_KIT_SLIDE_IN), 7);
    EXPECT_EQ(kit.MapMenuCommand(ID_KIT_UPPER_CASE), nullptr);
    EXPECT_TRUE(messages.empty());

    // A refused file maps nothing and says why; so does a missing one.
    WriteText(scratch.At("first/Own.mnu"), "10692 7 Redo\n10690 - Upper Case\n");
    // The search stops at the first file found, even when that file is refused: the good one in
    // "second" is not tried instead.
    EXPECT_EQ(kit.LoadMenu({scratch.At("first"), scratch.At("second")}), 0);
    EXPECT_EQ(kit.MapMenuCommand(ID_KIT_SLIDE_IN), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    // The offset counts from 0 within the call text: in "Upper Case" the name and the blank take
    // offsets 0 to 5, so the unexpected word starts at 6.
    EXPECT_EQ(messages[0], "Menu file " + scratch.At("first/Own.mnu") +
                               " refused, line 2: no call text (unexpected text after the call at offset 6)");
    EXPECT_EQ(kit.LoadMenu({scratch.At("none")}), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Can't find the menu file Own.mnu");

    // A name with a folder is that file.
    kit.SysSetMapName("cwright.mnu", scratch.At("second/Own.mnu").c_str());
    // The folder passed here holds the file refused above, so the answer 1 shows that the folders
    // are not searched when the mapped name has one of its own.
    ASSERT_EQ(kit.LoadMenu({scratch.At("first")}), 1);
    EXPECT_STREQ(kit.MapMenuCommand(ID_KIT_UPPER_CASE), "UpperCase");
}

TEST_F(EditKit, AReadOnlyBufferIsNotChanged)
{
    window->SetText("abc");
    window->SetBufferReadOnly(true);
    // Selecting still works in a read-only buffer. UpperCase thus has text to change, and its 0
    // comes from the read-only flag and not from an empty selection.
    Select(0, 0, 0, 3);
    EXPECT_EQ(kit.LibFunctionExec("UpperCase"), 0);
    EXPECT_EQ(kit.LibFunctionExec("Insert(\"x\")"), 0);
    EXPECT_EQ(window->Text(), "abc");
}

TEST_F(EditKit, KeymapsSelectByNameAndMapKeysToFunctions)
{
    // A name that is not registered answers 0 and leaves the keymap chosen in SetUp in force.
    EXPECT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("NoSuchMap")}), 0);
    EXPECT_EQ(kit.KeymapName(), "CUA");
    // This test registers no function called Probe. RegisterKeymap takes the binding all the same,
    // since KeyFunction only reports the text bound to a key.
    kit.RegisterKeymap("Test", {{KitKey(Qt::ControlModifier, Qt::Key_T), "Probe"}});
    EXPECT_EQ(kit.LibFunctionExecArgs("DefaultKeymap", {TKitArg::Str("Test")}), 1);
    EXPECT_EQ(kit.KeymapName(), "Test");
    EXPECT_EQ(kit.KeyFunction(KitKey(Qt::ControlModifier, Qt::Key_T)), "Probe");
    // The modifiers are part of the key, so T alone is not Ctrl+T. An unbound key answers an empty
    // text, not an error.
    EXPECT_EQ(kit.KeyFunction(KitKey(Qt::NoModifier, Qt::Key_T)), "");
}

// The Key menu's Bindings changes the binding picked (an empty command
// removes it, an unknown one is refused); API Command runs a call text of
// the kit's functions; Record and Playback repeat the keys typed between,
// Playback Count as many times as asked, Playback Strings from a numbered
// string the macro was stored as;
// the options of a keymap without a module are none.
TEST_F(EditKit, TheKeyMenusCommandsBindRunRecordAndPlayBack)
{
    std::vector<std::string> shown;
    kit.SetDisplays(TKitDisplays{[&](const char* text) { shown.emplace_back(text); }, {}, {}, {}, {}});
    const TKitKey ctrlT = KitKey(Qt::ControlModifier, Qt::Key_T);
    kit.RegisterKeymap("Test", {{ctrlT, "Undo"}, {KitKey(Qt::AltModifier, Qt::Key_A), "Redo"}});
    ASSERT_EQ(kit.SelectKeymap("Test"), 1);
    std::vector<std::string> offered;
    // Takes the place of the list dialog: it answers the index of the item picked, or -1 for none.
    // The blank after "Ctrl+T" in the prefix keeps longer key names from matching.
    kit.SetChooser([&](const std::string& title, const std::vector<std::string>& items, int) {
        offered = items;
        EXPECT_EQ(title, "Bindings of Test:");
        const auto found = std::find_if(
            items.begin(), items.end(), [](const std::string& item) { return item.starts_with("Ctrl+T "); });
        return found != items.end() ? static_cast<int>(found - items.begin()) : -1;
    });
    std::vector<std::string> answers;
    // Takes the place of the prompt: it hands out the prepared answers in order and answers 0, as
    // for a prompt without an answer, once they run out.
    kit.SetPrompter([&](const std::string&, const std::vector<std::string>&, std::string& answer) {
        if (answers.empty())
            return 0;
        answer = answers.front();
        answers.erase(answers.begin());
        return 1;
    });
    // The rows build on each other. The first binds UpperCase, stored as the full call
    // "UpperCase()"; the second is refused and must leave that binding alone; the third removes
    // it.
    struct Case {
        const char* answer;
        int result;
        const char* binding;  // of Ctrl+T afterwards
        const char* message;
    } cases[] = {
        {"UpperCase", 1, "UpperCase()", "Ctrl+T runs UpperCase()."},
        {"NoSuchFunction(1)", 0, "UpperCase()", "Not a command of the editor: NoSuchFunction(1)"},
        {"", 1, "", "Ctrl+T is not assigned."},
    };
    for (const Case& c : cases) {
        answers = {c.answer};
        EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_BINDINGS), c.result) << c.answer;
        EXPECT_EQ(kit.KeyFunction(ctrlT), c.binding) << c.answer;
        EXPECT_EQ(shown.back(), c.message);
    }
    // The chooser ran before the last answer was applied, so the list still shows the binding that
    // the empty command then removed. Alt+A comes first although it was registered second, and
    // Redo shows the text it was registered with.
    EXPECT_EQ(offered, (std::vector<std::string>{"Alt+A  =  Redo", "Ctrl+T  =  UpperCase()"}));

    window->SetText("");
    answers = {"Insert(\"abc\")"};
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_API_COMMAND), 1);
    EXPECT_EQ(window->Text(), "abc");
    EXPECT_EQ(shown.back(), "Insert answered 1.");
    answers = {"Insert("};
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_API_COMMAND), 0);
    EXPECT_EQ(shown.back(), "Not a command of the editor: Insert(");

    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK), 0);
    EXPECT_EQ(shown.back(), "Nothing to play back.");
    // Record is a switch: this call starts recording, and the next one ends it and keeps the
    // macro. In between, Playback is refused.
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_RECORD), 1);
    EXPECT_EQ(shown.back(), "Recording keystrokes.");
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK), 0);
    EXPECT_EQ(shown.back(), "Can't play back while recording.");
    TKitKeyPress x;
    x.key = KitKey(Qt::NoModifier, Qt::Key_X);
    x.text = "x";
    // ProcessKey only queues the key and ProcessKeys carries it out. Typing it gives "abcx" while
    // it is being recorded, and the playback further down adds the second x.
    ASSERT_EQ(kit.ProcessKey(window.get(), x), 1);
    kit.ProcessKeys();
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_RECORD), 1);
    EXPECT_EQ(shown.back(), "Keystroke macro recorded.");
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK), 1);
    EXPECT_EQ(window->Text(), "abcxx");
    // 0 and 1001 lie just outside the range at either end, and the other two are not numbers. Each
    // is refused before anything is played, so the text is still "abcxx" when the valid count
    // follows.
    for (const char* refused : {"0", "1001", "two", ""}) {
        answers = {refused};
        EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK_COUNT), 0) << refused;
        EXPECT_EQ(shown.back(), std::string("Not a count from 1 to 1000: ") + refused);
    }
    // The macro is one key long, so three rounds add three characters to the two already there.
    answers = {"3"};
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK_COUNT), 1);
    EXPECT_EQ(window->Text(), "abcxxxxx");

    // Playback Strings: the macro stored as string 2, then played from it.
    std::vector<std::string> picks;
    // Matches the whole item text, so the wording of the list is tested along with the choice. An
    // item that is not offered answers -1.
    kit.SetChooser([&](const std::string& title, const std::vector<std::string>& items, int) {
        EXPECT_EQ(title, "Keystroke strings:");
        offered = items;
        const auto found = std::find(items.begin(), items.end(), picks.front());
        picks.erase(picks.begin());
        return found != items.end() ? static_cast<int>(found - items.begin()) : -1;
    });
    picks = {"Store the keystroke macro as string 2"};
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK_STRINGS), 1);
    EXPECT_EQ(shown.back(), "The keystroke macro is string 2.");
    EXPECT_EQ(offered.size(), 9u);
    picks = {"Play string 2 (1 key)"};
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_PLAYBACK_STRINGS), 1);
    EXPECT_EQ(window->Text(), "abcxxxxxx");
    // Once a string is stored, its Play entry comes before the Store entries. That moves the Store
    // entry for string 2 to index 2, and it now says what it would replace.
    EXPECT_EQ(offered.front(), "Play string 2 (1 key)");
    EXPECT_EQ(offered.at(2), "Store the keystroke macro as string 2 (in place of 1 key)");

    EXPECT_EQ(kit.LibFunctionExec("DlgKeymapOptions"), 0);
    EXPECT_EQ(shown.back(), "The keymap Test has no options.");
    // Both callbacks refer to local variables of this test, so they are taken out of the kit
    // before those variables end.
    kit.SetChooser({});
    kit.SetPrompter({});
}

TEST_F(EditKit, QueuedKeysRunTheirFunctionOrReachTheEditor)
{
    RegisterProbe({});
    kit.RegisterKeymap("Test", {{KitKey(Qt::ControlModifier, Qt::Key_T), "Probe"}});
    ASSERT_EQ(kit.SelectKeymap("Test"), 1);

    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QKeyEvent mapped(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, "q");
    QObject elsewhere;
    // An event is left alone, with the answer 0, when its target is not in a kit window or when it
    // is a key release. Neither may leave a key in the queue.
    EXPECT_EQ(KitProcessMessage(&elsewhere, &typed), 0);
    EXPECT_EQ(KitProcessMessage(KitEditorOf(window.get()), &released), 0);
    EXPECT_EQ(kit.KeyQPressed(), 0);

    // The answer 1 means that the event was taken, not that the key has run: the text stays empty
    // until ProcessKeys. KeyQPressed says whether keys are waiting and not how many, so it answers
    // 1 with two in the queue.
    EXPECT_EQ(KitProcessMessage(KitEditorOf(window.get()), &typed), 1);
    EXPECT_EQ(KitProcessMessage(KitEditorOf(window.get()), &mapped), 1);
    EXPECT_EQ(kit.KeyQPressed(), 1);
    EXPECT_EQ(window->Text(), "");
    // Each call handles one key, in the order they were queued: first q reaches the editor because
    // no binding covers it, then Ctrl+T runs Probe and types nothing.
    kit.ProcessKeys();
    EXPECT_EQ(window->Text(), "q");
    EXPECT_TRUE(probed.empty());
    kit.ProcessKeys();
    EXPECT_EQ(probed.size(), 1u);
    EXPECT_EQ(kit.KeyQPressed(), 0);
    EXPECT_EQ(window->Text(), "q");
}

// The frame's watches over the application: the key hook sees every key
// press with its kit window (or none) and may take it; the focus handler
// hears where the focus went.
TEST_F(EditKit, TheApplicationWatchesSeeKeysAndFocusWithTheirKitWindow)
{
    QWidget top;
    // The line edit and the kit's editor share one top window, so the focus can move between them
    // while that window stays active.
    auto* outside = new QLineEdit(&top);
    KitEditorOf(window.get())->setParent(&top);
    // The editor leaves `top` before it goes, on every way out: the fixture
    // owns the window.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> giveBack(
        KitEditorOf(window.get()), [](QWidget* editor) { editor->setParent(nullptr); });
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));

    std::vector<std::pair<TKitWindow*, std::string>> seen;
    int take = 0;
    // The hook's answer decides what becomes of the key: 0 lets it go on to its widget, 1 takes
    // it. Since `take` is captured by reference, the test can switch this between two keys.
    kit.SetKeyHook([&](TKitWindow* target, const TKitKeyPress& key) {
        seen.emplace_back(target, key.text);
        return take;
    });
    std::vector<TKitWindow*> focus;
    kit.SetFocusHandler([&focus](TKitWindow* now) { focus.push_back(now); });

    // QTest sends a key straight to the widget named and does not move the focus. That is why the
    // focus list below holds only the two explicit setFocus calls.
    QTest::keyClick(outside, Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(KitEditorOf(window.get()), Qt::Key_B, Qt::NoModifier);
    take = 1;
    QTest::keyClick(KitEditorOf(window.get()), Qt::Key_C, Qt::NoModifier);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<TKitWindow*>(nullptr), std::string("a")));
    EXPECT_EQ(seen[1], std::make_pair(window.get(), std::string("b")));
    EXPECT_EQ(seen[2], std::make_pair(window.get(), std::string("c")));
    EXPECT_EQ(outside->text(), "a");
    EXPECT_EQ(window->Text(), "b");  // the hook took "c"

    KitEditorOf(window.get())->setFocus();
    outside->setFocus();
    // A null window stands for a focus that went to a widget outside the kit's windows.
    EXPECT_EQ(focus, (std::vector<TKitWindow*>{window.get(), nullptr}));

    // Cleanup ends both watches.
    kit.Cleanup();
    QTest::keyClick(KitEditorOf(window.get()), Qt::Key_D, Qt::NoModifier);
    // The focus was last in the line edit, so this is a real change that a remaining handler would
    // have heard. The key D still reaches the editor: Cleanup ends the watching, not the typing.
    KitEditorOf(window.get())->setFocus();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(focus.size(), 2u);
    EXPECT_EQ(window->Text(), "bd");
}

// The kit's own prompt is a window parented to the editor: the keys typed
// into it are its own, never keys of the kit window below it.
TEST_F(EditKit, KeysTypedIntoTheKitsPromptAreThePromptsOwn)
{
    std::vector<TKitWindow*> seen;
    // The hook takes any key that comes with a kit window. If a key of the prompt were counted as
    // the editor's, it would be swallowed here and the answer would not be "tw".
    kit.SetKeyHook([&seen](TKitWindow* target, const TKitKeyPress&) {
        seen.push_back(target);
        return target != nullptr ? 1 : 0;
    });
    // MsgPrompt does not return until the prompt closes, so the typing has to be arranged
    // beforehand. The timer fires inside the prompt's own event loop, when the prompt is the
    // active modal widget.
    QTimer::singleShot(0, [] {
        QWidget* prompt = QApplication::activeModalWidget();
        ASSERT_NE(prompt, nullptr);
        auto* line = prompt->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, "tw");
        QTest::keyClick(line, Qt::Key_Return);
    });
    std::string answer;
    EXPECT_EQ(kit.MsgPrompt("Search for: ", "SEARCH", answer), 1);
    EXPECT_EQ(answer, "tw");
    // Each key reached the hook (Return once more, passed on to the dialog)
    // as a key of no kit window.
    ASSERT_GE(seen.size(), 3u);
    // Compares with a list of nulls of the same length, because Return may be seen more than once
    // and the exact count does not matter.
    EXPECT_EQ(seen, std::vector<TKitWindow*>(seen.size(), nullptr));
    EXPECT_EQ(window->Text(), "");
}

TEST_F(EditKit, TheModifiedHandlerHearsChangesUndoAndSave)
{
    const std::string path = scratch.At("m.txt");
    WriteText(path, "x\n");
    ASSERT_TRUE(window->Load(path.c_str()));
    std::vector<bool> heard;
    // The handler is set after Load, so loading is not among the calls heard. It hears changes of
    // state, not edits: "ab" gives one true, undoing back to the loaded text false, "c" true, and
    // Save false.
    window->SetModifiedHandler([&heard](bool modified) { heard.push_back(modified); });
    QTest::keyClicks(KitEditorOf(window.get()), "ab");
    KitEditorOf(window.get())->undo();
    KitEditorOf(window.get())->undo();
    EXPECT_FALSE(window->IsModified());
    QTest::keyClicks(KitEditorOf(window.get()), "c");
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    window->SetModifiedHandler(nullptr);
    QTest::keyClicks(KitEditorOf(window.get()), "d");
    EXPECT_EQ(heard.size(), 4u);
}

// The saved handler runs after each write of the file, with the file
// already holding the buffer's bytes under the window's name; a write that
// fails is not heard, and an empty handler hears nothing.
TEST_F(EditKit, TheSavedHandlerHearsEachWriteOfTheFile)
{
    const std::string path = scratch.At("s.txt");
    WriteText(path, "x\n");
    ASSERT_TRUE(window->Load(path.c_str()));
    std::vector<std::string> heard;
    // Reads the file from inside the handler, which records what is on disk at that moment. If the
    // handler ran before the write, or before SaveAs took the new name, the entry would differ.
    window->SetSavedHandler(
        [this, &heard] { heard.push_back(window->FileName() + ": " + ReadText(window->FileName())); });
    window->SetText("saved\n");
    ASSERT_TRUE(window->Save());
    const std::string other = scratch.At("t.txt");
    ASSERT_TRUE(window->SaveAs(other.c_str()));
    EXPECT_FALSE(window->SaveAs(scratch.At("missing/u.txt").c_str()));
    EXPECT_FALSE(window->SaveAs(""));
    EXPECT_EQ(heard, (std::vector<std::string>{path + ": saved\n", other + ": saved\n"}));
    window->SetSavedHandler(nullptr);
    ASSERT_TRUE(window->Save());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EditKit, AWindowLoadsColoursAndSavesItsFile)
{
    const std::string path = scratch.At("f.cpp");
    // The text mixes CR LF with a lone LF and holds the byte 0xFF, which cannot occur in UTF-8.
    // Any conversion of line ends or encoding between file and buffer would change the bytes
    // compared here and after Save.
    WriteText(path, "int x;\r\n\xff\n");
    ASSERT_TRUE(window->Load(path.c_str()));
    EXPECT_EQ(window->Text(), "int x;\r\n\xff\n");
    EXPECT_FALSE(window->IsModified());
    // Loading must not be an undo step, or the first Undo after opening a file would take its text
    // away.
    EXPECT_FALSE(KitEditorOf(window.get())->isUndoAvailable());
    EXPECT_TRUE(window->IsColoured());
    // The keyword is coloured as one.
    KitEditorOf(window.get())->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    EXPECT_EQ(
        KitEditorOf(window.get())->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0UL), 5);  // QsciLexerCPP::Keyword

    KitEditorOf(window.get())->setCursorPosition(0, 0);
    ASSERT_EQ(kit.LibFunctionExec("Insert(\"long \")"), 1);
    EXPECT_TRUE(window->IsModified());
    ASSERT_TRUE(window->Save());
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(ReadText(path), "long int x;\r\n\xff\n");

    TKitWindow text;
    WriteText(scratch.At("notes.txt"), "plain");
    ASSERT_TRUE(text.Load(scratch.At("notes.txt").c_str()));
    EXPECT_FALSE(text.IsColoured());
    // A failed Load answers false and leaves the text of the window as it was.
    EXPECT_FALSE(text.Load(scratch.At("missing.cpp").c_str()));
    EXPECT_EQ(text.Text(), "plain");
}

TEST_F(EditKit, TheDisplaysFollowTheCurrentWindow)
{
    std::vector<std::string> messages;
    std::vector<int> lines, columns, readOnly;
    kit.SetDisplays(
        TKitDisplays{[&](const char* text) { messages.emplace_back(text); }, [&](int line) { lines.push_back(line); },
            [&](int column) { columns.push_back(column); }, [&](int on) { readOnly.push_back(on); }, nullptr});
    window->SetText("ab\ncd\n");
    ASSERT_EQ(kit.LibFunctionExec("GotoLine(2)"), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), 2);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.back(), 1);
    KitEditorOf(window.get())->setCursorPosition(1, 2);
    kit.UpdateDisplays(window.get());
    EXPECT_EQ(columns.back(), 3);
    const std::size_t reported = lines.size();
    kit.UpdateDisplays(window.get());
    EXPECT_EQ(lines.size(), reported);  // nothing changed, nothing shown again
    // There is no UpdateDisplays call after this one: changing the flag brings the read-only
    // display up to date by itself.
    window->SetBufferReadOnly(true);
    ASSERT_FALSE(readOnly.empty());
    EXPECT_EQ(readOnly.back(), 1);

    // The host would accept a window, so the 0 answered by Edit comes from the file that does not
    // exist.
    kit.SetWindowHost([](TKitWindow*) { return 1; });
    EXPECT_EQ(kit.LibFunctionExecArgs("Edit", {TKitArg::Str(scratch.At("none.cpp"))}), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Can't open " + scratch.At("none.cpp"), 0), 0u) << messages.back();
}

TEST_F(EditKit, EditOpensAFileInAWindowTheHostShows)
{
    WriteText(scratch.At("g.h"), "struct G;\n");
    std::vector<TKitWindow*> shown;
    kit.SetWindowHost([&](TKitWindow* w) {
        shown.push_back(w);
        return 1;
    });
    ASSERT_EQ(kit.LibFunctionExecArgs("Edit", {TKitArg::Str(scratch.At("g.h"))}), 1);
    ASSERT_EQ(shown.size(), 1u);
    // A host that answers 1 has taken the window over, so the test now owns it and has to delete
    // it.
    std::unique_ptr<TKitWindow> opened(shown[0]);
    EXPECT_EQ(opened->Text(), "struct G;\n");
    EXPECT_EQ(kit.WinQHCurrent(), opened.get());
    opened.reset();
    // The window is gone by now, and its old pointer is only compared, not followed. The kit must
    // not go on answering a deleted window as the current one.
    EXPECT_NE(kit.WinQHCurrent(), shown[0]);

    kit.SetWindowHost([](TKitWindow*) { return 0; });
    // When the host refuses the window, Edit answers 0 and the window made for the file does not
    // stay in the kit's list.
    const std::size_t before = kit.Windows().size();
    EXPECT_EQ(kit.LibFunctionExecArgs("Edit", {TKitArg::Str(scratch.At("g.h"))}), 0);
    EXPECT_EQ(kit.Windows().size(), before);
}

TEST_F(EditKit, HelpGoesToTheHostsHandlerWithAWinHelpCommand)
{
    std::vector<std::pair<int, int>> asked;
    // Without a handler there is nobody to show help, so the call answers 0.
    EXPECT_EQ(kit.LibFunctionExec("CWHelp(0, 3)"), 0);
    kit.SetHelpHandler([&](int context, int command) {
        asked.emplace_back(context, command);
        return 1;
    });
    EXPECT_EQ(kit.ExecuteMenuCommand(ID_KIT_HELP_CONTENTS), 1);
    EXPECT_EQ(kit.LibFunctionExec("CWHelp(17, 1)"), 1);
    // A command that the kit does not pass on is refused before the handler is asked: the list
    // below has no entry (17, 2).
    EXPECT_EQ(kit.LibFunctionExec("CWHelp(17, 2)"), 0);
    EXPECT_EQ(kit.LibFunctionExec("CWhelp"), 1) << "the keymaps' F1";
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 3}, {17, 1}, {0, 3}}));
}

}  // namespace

namespace {

// The functions that the keymap tables name for the view: the cursor's line
// goes to the window's top, bottom or middle, the window scrolls by lines,
// typing toggles between insert and overwrite, and the case of the
// selection changes.
TEST_F(EditKit, TheTablesViewFunctionsMoveTheViewNotTheCursor)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    window->SetText(text);
    TKitEditor* editor = KitEditorOf(window.get());
    editor->resize(400, 300);
    editor->show();
    // The number of rows depends on the font, so it is read from the editor and the expected
    // positions are worked out from it.
    const int rows = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    ASSERT_GT(rows, 2);
    editor->setCursorPosition(100, 2);
    struct Row {
        const char* call;
        int firstVisible;
    } rowsOfCases[] = {
        {"ToTop", 100},
        {"ToBottom", 100 - (rows - 1)},
        {"CenterLine", 100 - rows / 2},
        {"WinScrollV(3)", 100 - rows / 2 + 3},
        {"WinScrollV(-5)", 100 - rows / 2 - 2},
    };
    for (const Row& row : rowsOfCases) {
        ASSERT_EQ(kit.LibFunctionExec(row.call), 1) << row.call;
        EXPECT_EQ(editor->firstVisibleLine(), row.firstVisible) << row.call;
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        EXPECT_EQ(std::make_pair(line, index), std::make_pair(100, 2)) << row.call;
    }
    const bool overwrite = editor->overwriteMode();
    ASSERT_EQ(kit.LibFunctionExec("InsertMode"), 1);
    EXPECT_NE(editor->overwriteMode(), overwrite);
    window->SetText("abc def");
    Select(0, 0, 0, 3);
    ASSERT_EQ(kit.LibFunctionExec("Upper"), 1);
    EXPECT_EQ(window->Text(), "ABC def");
    // Nothing is selected again between the two calls, so the selection has to survive the change
    // of case.
    ASSERT_EQ(kit.LibFunctionExec("Lower"), 1);
    EXPECT_EQ(window->Text(), "abc def");
}

}  // namespace
