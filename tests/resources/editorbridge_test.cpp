// The editor bridge as the system object loads it: it describes itself, opens
// nothing without a host, and hands every file to the host that registers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/status.h"
#include "kernel/subsystem.h"
#include "kernel/system.h"
#include "platform/uiids.h"
#include "resources/editorbridge/editorbridge.h"
#include "support/kernel/system_fixture.h"

namespace {

// Holds what RecordFiles saw and what it should answer. Each test keeps one on its stack and
// passes its address as the data pointer of the host record, so it must outlive the edit calls
// made while that host is registered.
struct THostLog {
    // One inner vector for each call of the callback, in call order; the strings are copies, so
    // the caller's path array may go away.
    std::vector<std::vector<std::string>> calls;
    TZorvaneContext* context = nullptr;
    // Comes back through the bridge: 1 makes EditFile return 1, 0 makes it fail with
    // ESP_SUBSYSTEM_DENIED.
    int answer = 1;
};

// Reads the paths by count and does not look for a terminating null, so a wrong count from the
// bridge would show up in the log.
int RecordFiles(void* data, TZorvaneContext* context, const char* const* paths, int count)
{
    auto* log = static_cast<THostLog*>(data);
    log->calls.emplace_back(paths, paths + count);
    log->context = context;
    return log->answer;
}

// Loads the bridge through the system object for each test. The editor pointer is borrowed from
// sys and is not freed here.
class EditorBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp early and gtest skips the test body but still runs
        // TearDown, which is why setHost may be null there.
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        editor = sys.System().GetEditorSubSystem(1);
        ASSERT_NE(editor, nullptr) << sys.System().Status();
        ASSERT_TRUE(editor->GetProcAddr("EdSetHost", setHost));
    }
    void TearDown() override
    {
        // The registered hosts point to logs on the test body's stack, which are gone by now, so
        // the bridge must let go of them before the next test.
        if (setHost != nullptr)
            setHost(nullptr);
    }
    // Asks the bridge how many files it takes at once. The value follows the registered host: 3
    // for a host that gives 3, the default when there is none.
    LONG32 Limit()
    {
        _EDINFO info{};
        // The size must be set before the call; a record of another size is refused, as the first
        // test shows with 8.
        info.size = sizeof info;
        EXPECT_EQ(editor->GetEdInfo(&info), 1);
        return info.maxMultiFiles;
    }

    TSystemFixture sys{"zrvn-edbridge"};
    TEditorSubSystem* editor = nullptr;
    EDSETHOSTPROC setHost = nullptr;
    TZorvaneContext context{nullptr};
};

TEST_F(EditorBridge, WithoutAHostNothingOpens)
{
    EXPECT_EQ(Limit(), EDBRIDGE_DEFAULT_MAX_MULTI_FILES);
    EXPECT_EQ(editor->EditFile(&context, "a.h", 0), 0);
    // The refusal leaves both a status and the name of the entry that denied it.
    EXPECT_EQ(editor->Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(editor->DiagMsg(), "EdEditFile");
    editor->ClearError();
    // The list carries no count; the null pointer ends it.
    const char* paths[] = {"a.h", nullptr};
    EXPECT_EQ(editor->EditMultiFile(&context, paths), 0);

    _EDINFO wrongSize{};
    wrongSize.size = 8;
    EXPECT_EQ(editor->GetEdInfo(&wrongSize), 0);
}

TEST_F(EditorBridge, AHostReceivesTheFiles)
{
    THostLog log;
    // In order: the record's size, the most files taken at once, the data pointer handed back to
    // the callback, and the callback.
    TEdHost host{sizeof(TEdHost), 3, &log, RecordFiles};
    ASSERT_EQ(setHost(&host), 1);
    EXPECT_EQ(Limit(), 3);

    // Exactly the limit of 3, since the closing null does not count as a file.
    const char* three[] = {"a.cpp", "a.h", "b.cpp", nullptr};
    EXPECT_EQ(editor->EditMultiFile(&context, three), 1);
    EXPECT_EQ(editor->EditFile(&context, "b.h", 0), 1);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], (std::vector<std::string>{"a.cpp", "a.h", "b.cpp"}));
    EXPECT_EQ(log.calls[1], (std::vector<std::string>{"b.h"}));
    EXPECT_EQ(log.context, &context);

    // More than the host takes at once: nothing is opened.
    const char* four[] = {"1", "2", "3", "4", nullptr};
    EXPECT_EQ(editor->EditMultiFile(&context, four), 0);
    // The list of four is refused whole: the host is not called with the first three.
    EXPECT_EQ(log.calls.size(), 2u);

    // The host's own refusal is the entry's failure.
    log.answer = 0;
    editor->ClearError();
    EXPECT_EQ(editor->EditFile(&context, "c.h", 0), 0);
    EXPECT_EQ(editor->Status(), ESP_SUBSYSTEM_DENIED);
}

TEST_F(EditorBridge, ABadHostRecordLeavesTheHostAsItWas)
{
    THostLog log;
    TEdHost host{sizeof(TEdHost), 5, &log, RecordFiles};
    ASSERT_EQ(setHost(&host), 1);
    // Each of these three records breaks one field and keeps the others valid, so each refusal has
    // a single cause.
    TEdHost noCallback{sizeof(TEdHost), 5, &log, nullptr};
    TEdHost wrongSize{4, 5, &log, RecordFiles};
    TEdHost noRoom{sizeof(TEdHost), 0, &log, RecordFiles};
    EXPECT_EQ(setHost(&noCallback), 0);
    EXPECT_EQ(setHost(&wrongSize), 0);
    EXPECT_EQ(setHost(&noRoom), 0);
    // Still the 5 of the accepted host, so a refused record neither replaces nor removes the one
    // in place.
    EXPECT_EQ(Limit(), 5);
    EXPECT_EQ(editor->EditFile(&context, "a.h", 0), 1);

    // Unlike a bad record, null is accepted and takes the host out.
    ASSERT_EQ(setHost(nullptr), 1);
    EXPECT_EQ(editor->EditFile(&context, "a.h", 0), 0);
    EXPECT_EQ(log.calls.size(), 1u);
}


// The kit's side: a kit that maps the even ids, helps with id - 10000.
struct TKitLog {
    std::vector<int> executed;
    std::vector<std::string> shown;
    void* userData = nullptr;
};
// Global because the kit's functions receive an id and no data pointer. EditorBridgeKit::SetUp
// empties it before each test.
TKitLog kitLog;

int KitExecute(int id)
{
    kitLog.executed.push_back(id);
    return 1;
}
// Stands for a kit that knows half of the commands: ID_KIT_UPPER_CASE is even and mapped,
// ID_KIT_LOWER_CASE is not.
int KitMaps(int id)
{
    return id % 2 == 0;
}
// For ID_KIT_UPPER_CASE, 10690 - 10000 gives the 690 that the test expects.
int KitHelp(int id)
{
    return id - 10000;
}
// A host's event callback: records the words it got; a context that is a
// number asks it to take the buffer (word 3 set to that number).
struct TEventLog {
    std::vector<std::pair<const void*, void*>> heard;
};
TEventLog eventLog;
// With a null context the event's result stays as the bridge set it.
void HearEvent(ZCW_EventRecord* event)
{
    eventLog.heard.emplace_back(event->argument, event->context);
    if (event->context != nullptr)
        event->result = *static_cast<int*>(event->context);
}

// Copies the text, so the log does not depend on the notification after the call, and marks the
// message as handled.
void ShowMessage(ZCW_EventNotification* notification)
{
    kitLog.shown.emplace_back(notification->text);
    kitLog.userData = notification->userData;
    notification->handled = 1;
}

class EditorBridgeKit : public EditorBridge {
protected:
    void SetUp() override
    {
        // Must come first: the lookups below go through the editor pointer that the base class
        // sets.
        EditorBridge::SetUp();
        kitLog = TKitLog{};
        ASSERT_TRUE(editor->GetProcAddr("ZcwAttachKit", attach));
        ASSERT_TRUE(editor->GetProcAddr("ZcwInit", init));
        ASSERT_TRUE(editor->GetProcAddr("ZcwSetDisplayMessageCallback", setDisplay));
        ASSERT_TRUE(editor->GetProcAddr("ZcwDisplayMessage", displayMessage));
        ASSERT_TRUE(editor->GetProcAddr("ZcwExecuteMenuCommand", execute));
        ASSERT_TRUE(editor->GetProcAddr("ZcwMapMenuCommand", mapCommand));
        ASSERT_TRUE(editor->GetProcAddr("ZcwMapMenuHelp", mapHelp));
    }
    void TearDown() override
    {
        // Kit and display callback are taken out while the bridge is still loaded; the base class
        // then removes the host. The null checks cover a SetUp that stopped early.
        if (attach != nullptr)
            attach(nullptr);
        if (setDisplay != nullptr)
            setDisplay(nullptr);
        EditorBridge::TearDown();
    }

    ZCWATTACHKITPROC attach = nullptr;
    ZCWINITPROC init = nullptr;
    ZCWSETDISPLAYMESSAGECALLBACKPROC setDisplay = nullptr;
    ZCWDISPLAYMESSAGEPROC displayMessage = nullptr;
    ZCWMENUCOMMANDPROC execute = nullptr;
    ZCWMENUCOMMANDPROC mapCommand = nullptr;
    ZCWMENUCOMMANDPROC mapHelp = nullptr;
};

TEST_F(EditorBridgeKit, WithoutAKitNothingInitialisesOrMaps)
{
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(mapCommand(ID_KIT_PRINT), 0);
    EXPECT_EQ(execute(ID_KIT_PRINT), 0);
    // Lacks the second function, the one that maps menu commands; a kit with a gap is refused
    // whole, so init still answers 0.
    ZCW_KitEntries incomplete{sizeof(ZCW_KitEntries), KitExecute, nullptr, KitHelp, KitExecute, KitMaps};
    EXPECT_EQ(attach(&incomplete), 0);
    EXPECT_EQ(init(), 0);
}

TEST_F(EditorBridgeKit, AnAttachedKitRunsTheCommandsItMaps)
{
    ZCW_KitEntries entries{sizeof(ZCW_KitEntries), KitExecute, KitMaps, KitHelp, KitExecute, KitMaps};
    ASSERT_EQ(attach(&entries), 1);
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(mapCommand(ID_KIT_UPPER_CASE), 1);
    EXPECT_EQ(mapCommand(ID_KIT_LOWER_CASE), 0);
    EXPECT_EQ(mapHelp(ID_KIT_UPPER_CASE), 690);
    EXPECT_EQ(execute(ID_KIT_UPPER_CASE), 1);
    // The bridge asks the kit's mapping first: an unmapped command returns 0 and does not reach
    // KitExecute, as the log below confirms.
    EXPECT_EQ(execute(ID_KIT_LOWER_CASE), 0);
    EXPECT_EQ(kitLog.executed, std::vector<int>{ID_KIT_UPPER_CASE});
}

TEST_F(EditorBridgeKit, ApiCommandsRunThroughTheKitAndAreKnownOnlyWhenItMapsThem)
{
    ZCWEXECUTEAPICOMMANDPROC executeApi = nullptr;
    ZCWGETAPICOMMANDPROC getApi = nullptr;
    ASSERT_TRUE(editor->GetProcAddr("ZcwExecuteApiCommand", executeApi));
    ASSERT_TRUE(editor->GetProcAddr("ZcwGetApiCommand", getApi));
    // Filled beforehand so that the empty string expected after the successful call proves that
    // the bridge wrote to it.
    char word[4] = "xyz";
    EXPECT_EQ(getApi(ID_KIT_MARK_BRACE, word, 2), 0);
    ZCW_KitEntries entries{sizeof(ZCW_KitEntries), KitExecute, KitMaps, KitHelp, KitExecute, KitMaps};
    ASSERT_EQ(attach(&entries), 1);
    EXPECT_EQ(getApi(ID_KIT_MARK_BRACE, word, 2), 1);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(getApi(ID_KIT_JUMP_TO_BRACE, word, 2), 0);
    EXPECT_EQ(executeApi(ID_KIT_MARK_BRACE), 1);
    EXPECT_EQ(executeApi(ID_KIT_JUMP_TO_BRACE), 0);
    EXPECT_EQ(kitLog.executed, std::vector<int>{ID_KIT_MARK_BRACE});
}

TEST_F(EditorBridgeKit, EventsReachTheRegisteredCallbackWithArgumentAndContext)
{
    ZCWSETEVENTCALLBACKPROC setChange = nullptr, setSave = nullptr, setMacro = nullptr;
    ZCWBUFEVENTPROC changed = nullptr, prepare = nullptr;
    ZCWEXECMACROPROC macro = nullptr;
    ASSERT_TRUE(editor->GetProcAddr("ZcwSetBufChangeCallback", setChange));
    ASSERT_TRUE(editor->GetProcAddr("ZcwSetPrepareToSaveCallback", setSave));
    ASSERT_TRUE(editor->GetProcAddr("ZcwSetZrvnExecMacroCallback", setMacro));
    ASSERT_TRUE(editor->GetProcAddr("ZcwBufChanged", changed));
    ASSERT_TRUE(editor->GetProcAddr("ZcwPrepareToSave", prepare));
    ASSERT_TRUE(editor->GetProcAddr("ZcwExecMacro", macro));
    eventLog = TEventLog{};
    int window = 0;
    EXPECT_EQ(changed(&window), 0);
    EXPECT_EQ(prepare(&window), 0);
    EXPECT_EQ(macro("SmartInsert"), 0);

    // The addresses serve as contexts and the values as answers: HearEvent copies the number into
    // the event's result.
    int takes = 1, declines = 0;
    ZCW_EventRegistrationInfo saveInfo{HearEvent, &takes};
    ZCW_EventRegistrationInfo changeInfo{HearEvent, &declines};
    ZCW_EventRegistrationInfo noCallback{nullptr, &takes};
    ASSERT_EQ(setSave(&saveInfo), 1);
    ASSERT_EQ(setChange(&changeInfo), 1);
    ASSERT_EQ(setMacro(&changeInfo), 1);
    // Refused for want of a callback; the macro callback set just before stays, as the macro call
    // below is still heard.
    EXPECT_EQ(setMacro(&noCallback), 0);
    EXPECT_EQ(prepare(&window), 1);
    // Returns 1 although the callback wrote 0: for a buffer change it counts that someone heard
    // it, while for a save the callback's answer decides.
    EXPECT_EQ(changed(&window), 1);
    EXPECT_EQ(macro("SmartInsert:x"), 1);
    ASSERT_EQ(eventLog.heard.size(), 3u);
    EXPECT_EQ(eventLog.heard[0], std::make_pair(static_cast<const void*>(&window), static_cast<void*>(&takes)));
    EXPECT_EQ(eventLog.heard[1].second, &declines);
    EXPECT_STREQ(static_cast<const char*>(eventLog.heard[2].first), "SmartInsert:x");

    // A host that declines leaves the kit to write its file.
    ZCW_EventRegistrationInfo declining{HearEvent, &declines};
    ASSERT_EQ(setSave(&declining), 1);
    EXPECT_EQ(prepare(&window), 0);
    ASSERT_EQ(setSave(nullptr), 1);
    ASSERT_EQ(setChange(nullptr), 1);
    ASSERT_EQ(setMacro(nullptr), 1);
    EXPECT_EQ(prepare(&window), 0);
    // Three events from the first round and the declined save; the last prepare had no callback
    // left to hear it.
    EXPECT_EQ(eventLog.heard.size(), 4u);
}

TEST_F(EditorBridgeKit, MessagesReachTheRegisteredCallback)
{
    EXPECT_EQ(displayMessage("before"), 0);
    int frame = 0;
    ZCW_DisplayMessageRegistration registration{sizeof registration, ShowMessage, &frame};
    ASSERT_EQ(setDisplay(&registration), 1);
    EXPECT_EQ(displayMessage("Line 3"), 1);
    EXPECT_EQ(kitLog.shown, std::vector<std::string>{"Line 3"});
    // The pointer given at registration comes back unchanged with the message.
    EXPECT_EQ(kitLog.userData, &frame);
    ASSERT_EQ(setDisplay(nullptr), 1);
    EXPECT_EQ(displayMessage("after"), 0);
    EXPECT_EQ(kitLog.shown.size(), 1u);
}

}  // namespace
