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

struct THostLog {
    std::vector<std::vector<std::string>> calls;
    TZorvaneContext* context = nullptr;
    int answer = 1;
};

int RecordFiles(void* data, TZorvaneContext* context, const char* const* paths, int count)
{
    auto* log = static_cast<THostLog*>(data);
    log->calls.emplace_back(paths, paths + count);
    log->context = context;
    return log->answer;
}

class EditorBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        editor = sys.System().GetEditorSubSystem(1);
        ASSERT_NE(editor, nullptr) << sys.System().Status();
        ASSERT_TRUE(editor->GetProcAddr("EdSetHost", setHost));
    }
    void TearDown() override
    {
        if (setHost != nullptr)
            setHost(nullptr);
    }
    LONG32 Limit()
    {
        _EDINFO info{};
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
    EXPECT_EQ(editor->Status(), ESP_SUBSYSTEM_DENIED);
    EXPECT_STREQ(editor->DiagMsg(), "EdEditFile");
    editor->ClearError();
    const char* paths[] = {"a.h", nullptr};
    EXPECT_EQ(editor->EditMultiFile(&context, paths), 0);

    _EDINFO wrongSize{};
    wrongSize.size = 8;
    EXPECT_EQ(editor->GetEdInfo(&wrongSize), 0);
}

TEST_F(EditorBridge, AHostReceivesTheFiles)
{
    THostLog log;
    TEdHost host{sizeof(TEdHost), 3, &log, RecordFiles};
    ASSERT_EQ(setHost(&host), 1);
    EXPECT_EQ(Limit(), 3);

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
    TEdHost noCallback{sizeof(TEdHost), 5, &log, nullptr};
    TEdHost wrongSize{4, 5, &log, RecordFiles};
    TEdHost noRoom{sizeof(TEdHost), 0, &log, RecordFiles};
    EXPECT_EQ(setHost(&noCallback), 0);
    EXPECT_EQ(setHost(&wrongSize), 0);
    EXPECT_EQ(setHost(&noRoom), 0);
    EXPECT_EQ(Limit(), 5);
    EXPECT_EQ(editor->EditFile(&context, "a.h", 0), 1);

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
TKitLog kitLog;

int KitExecute(int id)
{
    kitLog.executed.push_back(id);
    return 1;
}
int KitMaps(int id)
{
    return id % 2 == 0;
}
int KitHelp(int id)
{
    return id - 10000;
}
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
    ZCW_KitEntries incomplete{sizeof(ZCW_KitEntries), KitExecute, nullptr, KitHelp};
    EXPECT_EQ(attach(&incomplete), 0);
    EXPECT_EQ(init(), 0);
}

TEST_F(EditorBridgeKit, AnAttachedKitRunsTheCommandsItMaps)
{
    ZCW_KitEntries entries{sizeof(ZCW_KitEntries), KitExecute, KitMaps, KitHelp};
    ASSERT_EQ(attach(&entries), 1);
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(mapCommand(ID_KIT_UPPER_CASE), 1);
    EXPECT_EQ(mapCommand(ID_KIT_LOWER_CASE), 0);
    EXPECT_EQ(mapHelp(ID_KIT_UPPER_CASE), 690);
    EXPECT_EQ(execute(ID_KIT_UPPER_CASE), 1);
    EXPECT_EQ(execute(ID_KIT_LOWER_CASE), 0);
    EXPECT_EQ(kitLog.executed, std::vector<int>{ID_KIT_UPPER_CASE});
}

TEST_F(EditorBridgeKit, MessagesReachTheRegisteredCallback)
{
    EXPECT_EQ(displayMessage("before"), 0);
    int frame = 0;
    ZCW_DisplayMessageRegistration registration{sizeof registration, ShowMessage, &frame};
    ASSERT_EQ(setDisplay(&registration), 1);
    EXPECT_EQ(displayMessage("Line 3"), 1);
    EXPECT_EQ(kitLog.shown, std::vector<std::string>{"Line 3"});
    EXPECT_EQ(kitLog.userData, &frame);
    ASSERT_EQ(setDisplay(nullptr), 1);
    EXPECT_EQ(displayMessage("after"), 0);
    EXPECT_EQ(kitLog.shown.size(), 1u);
}

}  // namespace
