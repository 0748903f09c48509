// The foundation library's automation clients over the registered library:
// one object per client, switching to stopped and running programs, the
// failure shown when the ProgIDs are not registered, and calls by dispatch
// id reaching the objects' methods.
#include <fstream>

#include "automation/zao_fixture.h"
#include "automation/zaoobjects.h"
#include "kernel/fileident.h"
#include "kernel/keystore.h"
#include "kernel/zaoregistry.h"
#include "wizards/zaoclients.h"

namespace {

class ZaoClientsTest : public zaotest::ZaoTest {
protected:
    void SetUp() override
    {
        ZaoTest::SetUp();
        TUserKeyStore store;
        ASSERT_TRUE(ZaoRegisterServer(store, ZRVN_SYSTEM_DIR "/libZrvnZAO.so"));
    }
};

TEST_F(ZaoClientsTest, CreatingTwiceMakesOneObject)
{
    CZrvnAppManager apps;
    EXPECT_FALSE(apps.HasZaoInterface());
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    EXPECT_TRUE(apps.HasZaoInterface());
    EXPECT_EQ(ZaoLiveObjects(), 1);
    apps.DestroyZaoInterface();
    EXPECT_FALSE(apps.HasZaoInterface());
    EXPECT_EQ(ZaoLiveObjects(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ZaoClientsTest, DestroyingAClientThatNeverCreatedDoesNothing)
{
    int starts = ZaoStartCount();
    {
        CZrvnStandardToolbox box;
        box.DestroyZaoInterface();
    }
    EXPECT_EQ(ZaoStartCount(), starts);
    EXPECT_EQ(ZaoLiveObjects(), 0);
}

TEST_F(ZaoClientsTest, SwitchToAStoppedProgramStartsItOnlyWhenAsked)
{
    CZrvnAppManager apps;
    ASSERT_EQ(apps.CreateZaoInterface(), 1);
    EXPECT_EQ(apps.SwitchToApp(4, 0), 0);
    EXPECT_EQ(apps.IsAppRunning(4), 0);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(apps.SwitchToApp(4, 1), 1);
    EXPECT_EQ(apps.IsAppRunning(4), 1);
    EXPECT_EQ(apps.SwitchToApp(4, 0), 1);
    EXPECT_EQ(apps.CloseApp(4), 1);
    std::vector<std::string> received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "4 [Quit]");
}

TEST_F(ZaoClientsTest, UnregisteredProgIdsShowTheFailureAndAnswerZero)
{
    TUserKeyStore store;
    ASSERT_TRUE(ZaoUnregisterServer(store));
    CZrvnStandardToolbox box;
    EXPECT_EQ(box.CreateZaoInterface(), 0);
    EXPECT_FALSE(box.HasZaoInterface());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Failed to create ZAO object: ZrvnZAO.StandardToolbox"}));
}

TEST_F(ZaoClientsTest, ClientsCallTheObjectsByDispatchId)
{
    const std::string generated = scratch.At("point.h");
    std::ofstream(generated) << SceFormatIdentLine("Header", 77, "TPoint", 4242, 0).c_str() << "\n";
    CZrvnFileIdentInfo info;
    ASSERT_EQ(info.CreateZaoInterface(), 1);
    EXPECT_EQ(info.Open(generated.c_str()), 1);
    EXPECT_EQ(info.GetClassId(), 77u);
    EXPECT_STREQ(info.GetClassName().c_str(), "TPoint");
    EXPECT_EQ(info.GetTimestamp(), 4242);
    EXPECT_EQ(info.GetType(), TFileIdentInfo::kHeader);
    EXPECT_EQ(info.IsInfoValid(), 1);
    EXPECT_EQ(info.IsModified(), 1);
    EXPECT_NE(info.GetModTime(), 0);

    CZrvnStandardToolbox box;
    ASSERT_EQ(box.CreateZaoInterface(), 1);
    EXPECT_EQ(box.Import("a.dx", 0, 0), 1);
    EXPECT_EQ(box.EditClass(12, 1), 1);
    EXPECT_EQ(box.SendAppDdeCommand(1, "[Quit]"), 1);
    EXPECT_EQ(box.SendAppDdeCommand(0, "[Quit]"), 1);
    std::vector<std::string> commands;
    for (const std::string& line : Received())
        if (line.find(" ready ") == std::string::npos)
            commands.push_back(line);
    EXPECT_EQ(
        commands, (std::vector<std::string>{"1 [Import(\"a.dx\")]", "0 [Open(\"-@12\")]", "1 [Quit]", "0 [Quit]"}));
}

}  // namespace
