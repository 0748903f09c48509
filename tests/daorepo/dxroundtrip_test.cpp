// DX files through the repository on SQLite: a file of several hundred
// classes imported (DX reader, update engine) and exported again (DX writer);
// the export imported into a fresh repository exports byte for byte the same,
// and so does a repository copied to a server and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "daorepo/pgdatabase.h"
#include "dxsample.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/daorepo/repo_fixture.h"
#include "support/daorepo/testserver.h"
#include "support/kernel/esp_failure.h"
#include "support/model/dx_export.h"
#include "support/model/repository_rows.h"
#include "support/platform/file_text.h"

namespace {

class DxRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.Ready()) << sys.Why();
        TZorvaneDatabaseTable::SetLockWaitSleep([](int) {});
    }
    void TearDown() override { TZorvaneDatabaseTable::SetLockWaitSleep(nullptr); }

    // A fresh repository in the folder `name` of the scratch folder.
    std::unique_ptr<TZorvaneDaoDatabase> Repository(const std::string& name)
    {
        std::string folder = sys.At(name);
        std::filesystem::create_directories(folder);
        TDbAlias alias;
        alias.strDatabaseDir = folder.c_str();
        auto db = std::make_unique<TZorvaneDaoDatabase>(&sys.System());
        EXPECT_TRUE(db->AttachToAlias(alias) && db->Create() && db->Open(0, 0, nullptr)) << db->Status();
        return db;
    }

    void Import(TZorvaneDatabase& db, const std::string& file)
    {
        TReader reader(file.c_str(), nullptr);
        ASSERT_FALSE(reader.Error()) << reader.Status();
        TUpdateEngine engine(&db);
        TImportEngine import(&sys.System(), &reader, &engine, nullptr, 0);
        ASSERT_TRUE(import.Run()) << EspFailure(import);
    }

    void Export(TZorvaneDatabase& db, const std::string& file, int& classes)
    {
        ESP failure;
        ASSERT_EQ(ExportAllClasses(db, file, classes, failure), 1) << EspFailure(failure);
    }

    TSystemFixture sys{"zrvn-roundtrip"};
};

TEST_F(DxRoundTripTest, SeveralHundredClassesExportAsTheyImport)
{
    const int count = 300;
    std::string source = sys.At("source.dx");
    std::ofstream(source, std::ios::binary) << SampleDx(count);

    auto first = Repository("first");
    Import(*first, source);
    int exported = 0;
    std::string a = sys.At("a.dx");
    Export(*first, a, exported);
    EXPECT_EQ(exported, count);

    auto second = Repository("second");
    Import(*second, a);
    std::string b = sys.At("b.dx");
    Export(*second, b, exported);
    EXPECT_EQ(exported, count);

    std::string textA = ReadText(a), textB = ReadText(b);
    ASSERT_FALSE(textA.empty());
    // Item ids are given in the order items arrive: the source file lists
    // the data items after the includes, the writer before the functions'
    // parameters, so only their ids differ.
    EXPECT_EQ(WithoutDataIds(textA), WithoutDataIds(textB));
    // A file the writer wrote imports and exports byte for byte again.
    auto third = Repository("third");
    Import(*third, b);
    std::string c = sys.At("c.dx");
    Export(*third, c, exported);
    EXPECT_TRUE(ReadText(c) == textB) << "the writer's file did not export as it was";
    // What the source gave is there, its texts byte for byte.
    EXPECT_NE(textA.find("+Class:\"Sample::C300\""), std::string::npos);
    EXPECT_NE(textA.find(" Class 7: a \"quoted\" word, \xC3\xA4 and \xE2\x82\xAC.\n"), std::string::npos);
    EXPECT_NE(textA.find(" return 4;  // \xE2\x82\xAC\n"), std::string::npos);
    EXPECT_NE(textA.find("+Parm:\"const char* $name\",\"the name\"\n"), std::string::npos);
    std::size_t functions = 0;
    for (std::size_t at = textA.find("+EndFunction"); at != std::string::npos; at = textA.find("+EndFunction", at + 1))
        ++functions;
    EXPECT_EQ(functions, static_cast<std::size_t>(count * kSampleFunctions));
}

}  // namespace

// A team moving its repository to a server and back: the configuration
// utility's copy (Copy to an alias of the other kind) takes every row and
// text, lock columns included, SQLite -> server -> SQLite. The server's
// export and the final file's are byte for byte the first file's, and so
// are the rows.
TEST_F(DxRoundTripTest, ARepositoryMovedToTheServerAndBackExportsTheSame)
{
    if (std::string why = ZrvnTestServerMissing(); !why.empty())
        GTEST_SKIP() << why;
    const int count = 120;
    std::string source = sys.At("source.dx");
    std::ofstream(source, std::ios::binary) << SampleDx(count);
    auto first = Repository("first");
    Import(*first, source);
    // One class locked for editing by another user, one on hold: the lock
    // columns travel with the rows (each export warns of them, and goes on).
    TZorvaneDatabaseTable& classes = *first->GetClassTable();
    for (ULONG32 cid : {2u, 5u}) {
        ASSERT_TRUE(classes.Seek(cid, 0) && classes.GetRecord());
        first->GetClassRecord()->Lock(cid == 2 ? LOCK_LOCKED : LOCK_HOLD);
        first->GetClassRecord()->LockOwner("ann");
        ASSERT_TRUE(classes.UpdateRecord()) << EspFailure(classes);
    }
    for (int i = 0; i < 6; ++i)
        sys.Dialog().Answer(1);
    int exported = 0;
    const std::string a = sys.At("a.dx");
    Export(*first, a, exported);
    ASSERT_EQ(exported, count);
    const std::string rows = DumpRows(*first);

    std::string why;
    TDbAlias server;
    server.strName = "Team";
    server.strDatabaseDir = ZrvnMakeTestDatabase(why).c_str();
    ASSERT_NE(server.strDatabaseDir.Len(), 0u) << why;
    ASSERT_EQ(first->Copy(server), 1) << EspFailure(*first);
    TZorvanePgDatabase team(&sys.System());
    ASSERT_TRUE(team.AttachToAlias(server) && team.Open(0, 0, nullptr)) << EspFailure(team);
    const std::string b = sys.At("b.dx");
    Export(team, b, exported);
    EXPECT_EQ(DumpRows(team), rows);

    TDbAlias back;
    back.strName = "Back";
    back.strDatabaseDir = sys.At("back").c_str();
    std::filesystem::create_directories(sys.At("back"));
    ASSERT_EQ(team.Copy(back), 1) << EspFailure(team);
    TZorvaneDaoDatabase last(&sys.System());
    ASSERT_TRUE(last.AttachToAlias(back) && last.Open(0, 0, nullptr)) << EspFailure(last);
    const std::string c = sys.At("c.dx");
    Export(last, c, exported);
    EXPECT_EQ(exported, count);
    EXPECT_EQ(DumpRows(last), rows);

    const std::string textA = ReadText(a);
    ASSERT_FALSE(textA.empty());
    EXPECT_TRUE(ReadText(b) == textA) << "the server's export differs";
    EXPECT_TRUE(ReadText(c) == textA) << "the export after the way back differs";
    team.ForceClose();
    team.Delete();
}
