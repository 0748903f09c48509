// The editor kit as keymap modules call it: exports found by their
// prototype and called with any arguments, key maps made by handle whose
// keys run call texts, events, buffer data per window, and the edits of the
// kit's settings file.
#include "editkit/kitapi.h"

#include <QKeyEvent>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editkit/kit.h"
#include "editkit/kitwindow.h"
#include "editkit/qt/kitqt.h"
#include "editkit/qt/kitwindowqt.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

// The tests share the one TEditKit of the process, so Cleanup runs on both sides of each. No menu
// file is loaded and no keymap selected: a test makes the exports and key maps it needs and
// presses keys through the kit's own queue.
class KitApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.Cleanup();
        window = std::make_unique<TKitWindow>();
        kit.SetCurrent(window.get());
    }
    void TearDown() override
    {
        window.reset();
        kit.Cleanup();
    }
    // Exports "Probe" with the prototype given; it records its arguments and
    // the argument count, and answers 7.
    void ExportProbe(const char* prototype)
    {
        ASSERT_EQ(kit.LibExport(prototype,
                      [this](const std::vector<TKitArg>& args) {
                          probed.push_back(args);
                          // The count is valid only while an export runs, so it has to be read
                          // here and not after the call.
                          counts.push_back(kit.ArgCount());
                          // 7 is neither of the kit's usual answers 0 and 1, so a test can tell
                          // the export's own result from a plain success or refusal.
                          return 7;
                      }),
            1);
    }
    void Press(TKitKey key, const std::string& text = {})
    {
        TKitKeyPress press;
        press.key = key;
        press.text = text;
        ASSERT_EQ(kit.ProcessKey(window.get(), press), 1);
        kit.ProcessKeys();
    }

    TEditKit& kit = TEditKit::Instance();
    std::unique_ptr<TKitWindow> window;
    std::vector<std::vector<TKitArg>> probed;
    std::vector<int> counts;
};

TEST_F(KitApiTest, ExportsAreNamedByTheirPrototype)
{
    struct Case {
        const char* prototype;
        const char* name;
    } cases[] = {
        {"int Probe long", "Probe"}, {"DWORD Probe DWORD int", "Probe"}, {"Probe", "Probe"}, {"Probe LPSTR", "Probe"}};
    for (const Case& c : cases) {
        // The cases export the same name, so the kit is emptied between them. Otherwise a name
        // left from the row before could hide a prototype that was not understood.
        kit.Cleanup();
        ExportProbe(c.prototype);
        EXPECT_TRUE(kit.HasFunction(c.name)) << c.prototype;
    }
    // The name is the word of the prototype that is not a type, wherever it stands. With a type
    // alone, or a word that starts with a digit, there is no name to export.
    EXPECT_EQ(kit.LibExport("int", [](const std::vector<TKitArg>&) { return 0; }), 0) << "a type is no name";
    EXPECT_EQ(kit.LibExport("2bad", [](const std::vector<TKitArg>&) { return 0; }), 0);
}

TEST_F(KitApiTest, AnExportTakesAnyArgumentsAndAnswersItsResult)
{
    ExportProbe("int Probe long");
    // The prototype declares one long, yet the export runs with no arguments and with a number and
    // a text. Unlike functions added with RegisterFunction, exports are not checked against their
    // declaration.
    EXPECT_EQ(kit.LibFunctionExec("Probe"), 7);
    EXPECT_EQ(kit.LibFunctionExecArgs("Probe", {TKitArg::Num(3), TKitArg::Str("x")}), 7);
    ASSERT_EQ(probed.size(), 2u);
    EXPECT_TRUE(probed[0].empty());
    EXPECT_EQ(probed[1], (std::vector<TKitArg>{TKitArg::Num(3), TKitArg::Str("x")}));
    EXPECT_EQ(counts, (std::vector<int>{0, 2}));
    EXPECT_EQ(kit.ArgCount(), 0) << "the count is the running export's only";
}

TEST_F(KitApiTest, KeymapHandlesAndTheKeysTheyBind)
{
    ExportProbe("Probe");
    const int first = kit.KmapCreate("Test keys");
    ASSERT_GT(first, 0);
    EXPECT_EQ(kit.KmapQIsValidHandle(first), 1);
    EXPECT_EQ(kit.KmapQIsValidHandle(first + 1), 0);
    // 0 is no valid handle, so it can serve as "no keymap".
    EXPECT_EQ(kit.KmapQIsValidHandle(0), 0);
    ASSERT_EQ(kit.KmapSetCurrent(first), 1);
    EXPECT_EQ(kit.KeymapName(), "Test keys");
    // The text argument holds a blank and reaches the export as one argument, not as two words.
    ASSERT_EQ(kit.KmapAssign(KitKeys::Ctrl | KitKeys::Char('q'), TKitCall{"Probe", {TKitArg::Str("nv_MovUp 1")}}), 1);
    // 0x535, pressed below, lies inside this range. 0x53A is one past its end and stays unbound.
    ASSERT_EQ(kit.KmapAssignRange(KitKeys::Raw(0x530), KitKeys::Raw(0x539), "Probe"), 1);
    ASSERT_EQ(kit.KmapAssignTypeablesEx("Probe"), 1);
    // A range whose first key is above its last is refused, not turned round.
    EXPECT_EQ(kit.KmapAssignRange(KitKeys::Raw(2), KitKeys::Raw(1), "Probe"), 0);

    Press(KitKeys::Ctrl | KitKeys::Char('q'));
    Press(KitKeys::Shift | KitKeys::Char('a'), "A");
    Press(KitKeys::Raw(0x535));
    ASSERT_EQ(probed.size(), 3u);
    EXPECT_EQ(probed[0], (std::vector<TKitArg>{TKitArg::Str("nv_MovUp 1")}));
    EXPECT_TRUE(probed[1].empty());
    EXPECT_EQ(kit.KeyFunction(KitKeys::Ctrl | KitKeys::Char('a')), "") << "Ctrl types nothing";
    EXPECT_EQ(kit.KeyFunction(KitKeys::Raw(0x53A)), "");
}

TEST_F(KitApiTest, TheKeyBeingHandledTellsItsCharacter)
{
    int character = -1;
    kit.LibExport("Typed", [&](const std::vector<TKitArg>&) {
        // The character belongs to the key being handled, so it is read inside the export. Once
        // the key is done, KeyQCharacter answers 0.
        character = kit.KeyQCharacter();
        return 1;
    });
    kit.KmapSetCurrent(kit.KmapCreate("Typing"));
    kit.KmapAssignTypeablesEx("Typed");
    Press(KitKeys::Char('x'), "x");
    EXPECT_EQ(character, 'x');
    EXPECT_EQ(kit.KeyQCharacter(), 0);
}

TEST_F(KitApiTest, EventsRunTheirHandlersInOrder)
{
    std::vector<std::string> heard;
    // A handler is called with the event's number and then the value given to EventTrigger, which
    // makes the entry "First 1147 9".
    kit.LibExport("First", [&](const std::vector<TKitArg>& args) {
        heard.push_back("First " + std::to_string(args.at(0).number) + " " + std::to_string(args.at(1).number));
        return 5;
    });
    kit.LibExport("Second", [&](const std::vector<TKitArg>&) {
        heard.emplace_back("Second");
        return 0;
    });
    EXPECT_EQ(kit.EventQHandlerExists(1147), 0);
    EXPECT_EQ(kit.EventTrigger(1147, 0), 1) << "no handler lets the caller go on";
    kit.EventRegister(1147, 0, "First");
    kit.EventRegister(1147, 0, "Second");
    EXPECT_EQ(kit.EventQHandlerExists(1147), 1);
    // The handlers run in the order they were registered and the last answer counts: the 5 of
    // First gives way to the 0 of Second.
    EXPECT_EQ(kit.EventTrigger(1147, 9), 0) << "the last handler answers";
    EXPECT_EQ(heard, (std::vector<std::string>{"First 1147 9", "Second"}));
}

TEST_F(KitApiTest, BufferDataIsKeptPerWindow)
{
    // Twelve bytes hold three 32-bit integers, and they start as zero in each window, including
    // one created after the slot was allocated.
    const int slot = kit.BufAllocBufferData(-1, 12, 0);
    ASSERT_GE(slot, 0);
    auto* data = static_cast<std::int32_t*>(kit.BufQBufferData(slot));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0] | data[1] | data[2], 0);
    data[1] = 40;
    TKitWindow other;
    kit.SetCurrent(&other);
    EXPECT_EQ(static_cast<std::int32_t*>(kit.BufQBufferData(slot))[1], 0);
    kit.SetCurrent(window.get());
    EXPECT_EQ(static_cast<std::int32_t*>(kit.BufQBufferData(slot))[1], 40);
    // A slot that was not allocated answers null, so a caller has to check before using the
    // pointer.
    EXPECT_EQ(kit.BufQBufferData(slot + 1), nullptr);
}

TEST_F(KitApiTest, ReadOnlyBuffersRefuseEditsAndSayTheirFlag)
{
    window->SetText("abc");
    window->SetBufferReadOnly(true);
    // The mask picks out the one flag, so other flags that are set do not matter.
    EXPECT_EQ(kit.BufQSysFlags() & KIT_BUFFER_READ_ONLY, KIT_BUFFER_READ_ONLY);
    EXPECT_EQ(kit.BufInsertChar('x'), 0);
    EXPECT_EQ(kit.BufDelChar(1), 0);
    EXPECT_EQ(window->Text(), "abc");
}

TEST_F(KitApiTest, SettingsEditsAreWrittenOnCommit)
{
    TScratchDir scratch{"zrvn-kitapi"};
    const std::string file = scratch.Path() + "/cw.ini";
    WriteText(file, "[Editor]\nCUA_enable_virtual=1\nOther=2\n");
    kit.SetSettingsFile(file);
    // The order matters: the settings file is named first, then a section opened, and the edits
    // that follow belong to that section until the commit.
    ASSERT_EQ(kit.ConfigOpenSection("Editor"), 1);
    kit.ConfigDeleteKey("CUA_enable_virtual");
    kit.ConfigWriteKey("CUA_flags", "0x00001001,1");
    EXPECT_EQ(ReadText(file), "[Editor]\nCUA_enable_virtual=1\nOther=2\n") << "nothing before the commit";
    ASSERT_EQ(kit.ConfigCommit(), 1);
    // The commit changes only the keys that were edited. Other=2 was not touched and has to
    // survive the rewriting.
    const std::string text = ReadText(file);
    EXPECT_EQ(text.find("CUA_enable_virtual"), std::string::npos) << text;
    EXPECT_NE(text.find("CUA_flags=0x00001001,1"), std::string::npos) << text;
    EXPECT_NE(text.find("Other=2"), std::string::npos) << text;
    // The first commit also closed the section, so a second one has nothing open and answers 0.
    EXPECT_EQ(kit.ConfigCommit(), 0) << "a commit needs an open section";
}

TEST_F(KitApiTest, MenuTextsCaretsAndStartupKeysAreKept)
{
    kit.MenuAddKeyString(0x1108, "Ctrl+C");
    EXPECT_EQ(kit.MenuKeyString(0x1108), "Ctrl+C");
    // An empty text takes the entry back.
    kit.MenuAddKeyString(0x1108, "");
    EXPECT_EQ(kit.MenuKeyString(0x1108), "");
    kit.SysCaretHeight(2, 60);
    kit.SysCaretWidth(2, 40);
    // The pair holds the height first and then the width.
    EXPECT_EQ(kit.CaretShape(2), std::make_pair(60, 40));
    kit.StartupAssignKey(KitKeys::Alt | (KitKeys::F1 + 1), TKitCall{"ZoomWindow", {}});
    ASSERT_EQ(kit.StartupKeys().size(), 1u);
    // The call is kept as text, so one without arguments gains an empty pair of parentheses.
    EXPECT_EQ(kit.StartupKeys()[0].second, "ZoomWindow()");
}

}  // namespace
