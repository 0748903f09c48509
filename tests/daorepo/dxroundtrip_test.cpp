// DX files through the repository on SQLite: a file of several hundred
// classes imported (DX reader, update engine) and exported again (DX writer);
// the export imported into a fresh repository exports byte for byte the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dxsample.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"
#include "support/daorepo/repo_fixture.h"
#include "support/kernel/esp_failure.h"
#include "support/model/dx_export.h"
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
