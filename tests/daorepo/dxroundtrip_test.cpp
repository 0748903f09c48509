// DX files through the repository on SQLite: a file of several hundred
// classes imported (DX reader, update engine) and exported again (DX writer);
// the export imported into a fresh repository exports byte for byte the same,
// and so does a repository copied to a server and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

    // What an import left: its answer, failure and location, the messages
    // shown, and every row of the repository.
    struct Outcome {
        int ok = -1;
        int status = -1;
        std::string diagnostic, location, messages, rows;
    };

    // Imports `file` into `db`, with every directive through the general
    // parser when `general`, the class stamps from a fixed clock.
    Outcome ImportForm(TZorvaneDatabase& db, const std::string& file, bool general)
    {
        sys.Dialog().Clear();
        Outcome out;
        {
            TReader reader(file.c_str(), nullptr);
            EXPECT_FALSE(reader.Error()) << reader.Status();
            TUpdateEngine engine(&db);
            engine.SetClock([] { return LONG32(0x6b2eb64e); });
            TImportEngine import(&sys.System(), &reader, &engine, nullptr, 0);
            import.GeneralParserOnly(general ? 1 : 0);
            out.ok = import.Run();
            out.status = import.Status();
            out.diagnostic = import.DiagMsg() ? import.DiagMsg() : "";
            out.location = import.LocMsg() ? import.LocMsg() : "";
        }
        for (const TScriptedDialog::Message& m : sys.Dialog().Messages())
            out.messages += std::to_string(m.kind) + " " + std::to_string(m.status) + " " + m.diagnostic + " " +
                            m.location + " " + m.text + "\n";
        out.rows = DumpRows(db);
        return out;
    }

    // Imports `before` (when given) and then `file` into two fresh
    // repositories, the second import once as the writer's forms are read
    // straight and once through the general parser: both leave the same.
    void ExpectBothFormsAlike(const std::string& name, const std::string& file, const std::string& before = "")
    {
        auto plain = Repository(name + "-plain");
        auto general = Repository(name + "-general");
        if (!before.empty()) {
            ImportForm(*plain, before, true);
            ImportForm(*general, before, true);
        }
        const Outcome a = ImportForm(*plain, file, false);
        const Outcome b = ImportForm(*general, file, true);
        EXPECT_EQ(a.ok, b.ok) << name;
        EXPECT_EQ(a.status, b.status) << name;
        EXPECT_EQ(a.diagnostic, b.diagnostic) << name;
        EXPECT_EQ(a.location, b.location) << name;
        EXPECT_EQ(a.messages, b.messages) << name;
        EXPECT_TRUE(a.rows == b.rows) << name << ": the rows differ";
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

// The writer's forms of the lines are read without the general parser; a
// repository filled that way holds exactly what the general parser stores,
// and an import that fails or asks ends and asks the same.
struct FormCase {
    const char* name;
    std::string dx;
    const char* before;  // stored first, when given
};

const FormCase kFormCases[] = {
    {"plain class",
        "+DXLevel:2\n+Class:0,Replace,Create\n+Name:\"CShape\"\n+ClassType:Class\n+BuildTag:\"\"\n"
        "+Description\n A shape.\n  Indented.\n \n+Modifier:\"DLLEXPORT\"\n+HeaderFile:\"shape.h\"\n"
        "+SourceFile:\"\"\n+Keywords:\"\"\n+Owner:\"\"\n+Include:\"a.h\",,None\n+Include:\"b.h\",Sys,None\n"
        "+Include:\"c.h\",,None,\"why\",\"\"\n+Include:\"d.h\",No,None,\"\",\"DEBUG\"\n"
        "+BaseClass:\"CBase\",Public\n+TemplateParm:\"class T\"\n+Custom:H0\n // h0\n+Custom:Public\n int x;\n"
        "+Data:0\n+BuildTag:\"\"\n+Name:\"int m_x\"\n+Access:Private\n+Static:No\n+Comment:\"the x\"\n+EndData\n"
        "+GlobalData:0\n+Name:\"int g\"\n+EndData\n"
        "+Function:0\n+BuildTag:\"\"\n+Name:\"Area\"\n+ReturnType:\"double\"\n+CallType:\"\"\n+Access:Public\n"
        "+FnType:Virtual\n+Global:No\n+Const:Yes\n+Inline:No\n+Declare:Yes\n+Define:Yes\n+Explicit:No\n+ExternC:No\n"
        "+Description\n The area.\n+Code\n return 0;\n+Parm:\"int a\"\n+Parm:\"int b\",\"the b\"\n"
        "+Parm:\"int c\",\"\",\"\"\n+Parm:\"int d\",\"d\",\"NDEBUG\"\n+Exception:\"E*\"\n"
        "+ItemDescription\n one\n+EndFunction\n+Function:0\n+Name:\"*\"\n"
        "+InitializerOverride:\"CBase\"\n+InitializerParm:\"1\"\n+InitializerParm:\"2\",\"two\"\n+EndFunction\n+Friend:"
        "\"class CPal\"\n+EndClass\n",
        nullptr},
    {"long texts and ids",
        "+DXLevel:2\n+Class:0,Replace,Create\n+Name:\"CLong\"\n+Function:7\n+Name:\"F\"\n+ReturnType:\""
        "const std::map<std::string, std::vector<std::pair<int, std::string>>>& WXDEPRECATED_MSG(\\\"use the other "
        "one, this one is kept only for old code that still calls it and will go in a later release of the "
        "library, so please move over to the new one as soon as you can, thank you\\\")\"\n"
        "+EndFunction\n+Function:4294967295\n+Name:\"G\"\n+EndFunction\n"
        "+Data:0012\n+Name:\"int y\"\n+Comment:\"" +
            std::string(400, 'c') + "\"\n+EndData\n+EndClass\n",
        nullptr},
    {"build tags",
        "+Class:0,Replace,Create\n+Name:\"CTagged\"\n+BuildTag:\"wxUSE_X && !defined(Y)\"\n"
        "+Function:0\n+BuildTag:\"DEBUG\"\n+Name:\"F\"\n+Parm:\"int a\",\"\",\"wxUSE_A\"\n+EndFunction\n"
        "+EndClass\n",
        nullptr},
    {"odd quoting",
        "+Class:'CQuoted',Replace,Create\n+Name: \"CQuoted\" \n+Keywords:'a,b'\n"
        "+Modifier:\"tab\\there \\\"q\\\"\"\n+Owner:ann\n+Function\n+Name :\"F\" \n"
        "+ReturnType: \"int\" \n+Parm:'x'\n+Parm:\"y\" , \"z\"\n+Access: Public\n+Inline\n"
        "+EndFunction\n+EndClass\n",
        nullptr},
    {"empty lists",
        "+Class:0,Replace,Create\n+Name:\"CEmpty\"\n+Include\n+BaseClass\n+Function:0\n+Name:\"F\"\n"
        "+Parm\n+Exception\n+Description\n+Code\n+EndFunction\n+Data:0\n+Name:\"int z\"\n+EndData\n"
        "+EndClass\n",
        nullptr},
    {"crlf lines",
        "+Class:0,Replace,Create\r\n+Name:\"CCrlf\"\r\n+Description\r\n line\r\n+Function:0\r\n"
        "+Name:\"F\"\r\n+EndFunction\r\n+EndClass\r\n",
        nullptr},
    {"syntax error inside a class",
        "+Class:0,Replace,Create\n+Name:\"CFirst\"\n+EndClass\n+Class:0,Replace,Create\n+Name:\"CBroken\"\n"
        "+Function:0\n+Name:\"F\"\n+Access:Sideways\n+EndFunction\n+EndClass\n",
        nullptr},
    {"unknown directive inside a class",
        "+Class:0,Replace,Create\n+Name:\"CFirst\"\n+EndClass\n+Class:0,Replace,Create\n+Name:\"CBroken\"\n"
        "+Data:0\n+Frobnicate:\"x\"\n+EndData\n+EndClass\n",
        nullptr},
    {"text line outside a block", "+Class:0,Replace,Create\n+Name:\"CText\"\n stray\n+EndClass\n", nullptr},
    {"a class cut short", "+Class:0,Replace,Create\n+Name:\"CCut\"\n+Function:0\n+Name:\"F\"\n", nullptr},
    {"a class stored already, replaced",
        "+Class:\"CThere\",Replace,Create\n+Name:\"CThere\"\n+Function:0\n+Name:\"New\"\n+EndFunction\n+EndClass\n",
        "+Class:0,Replace,Create\n+Name:\"CThere\"\n+Function:0\n+Name:\"Old\"\n+EndFunction\n+EndClass\n"},
    {"a class stored already, updated",
        "+Class:\"CThere\",Update,Create\n+Function:1\n+Name:\"Changed\"\n+EndFunction\n+Function:0\n+Name:\"Added\"\n"
        "+EndFunction\n+EndClass\n",
        "+Class:0,Replace,Create\n+Name:\"CThere\"\n+Function:0\n+Name:\"Old\"\n+EndFunction\n+EndClass\n"},
    {"a class stored already, an error",
        "+Class:\"CThere\",Error,Create\n+Name:\"CThere\"\n+EndClass\n+Class:0,Replace,Create\n+Name:\"CAfter\"\n"
        "+EndClass\n",
        "+Class:0,Replace,Create\n+Name:\"CThere\"\n+EndClass\n"},
    {"a class stored already, ignored",
        "+Class:\"CThere\",Ignore,Create\n+Name:\"CThere\"\n+Function:0\n+Name:\"F\"\n+EndFunction\n+EndClass\n",
        "+Class:0,Replace,Create\n+Name:\"CThere\"\n+EndClass\n"},
    {"a member out of place", "+Function:0\n+Name:\"F\"\n+EndFunction\n", nullptr},
    {"a level too high", "+DXLevel:3\n+Class:0,Replace,Create\n+Name:\"CNever\"\n+EndClass\n", nullptr},
};

TEST_F(DxRoundTripTest, TheWritersFormsReadStraightStoreWhatTheGeneralParserStores)
{
    for (const FormCase& c : kFormCases) {
        const std::string file = sys.At("form.dx");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.dx;
        std::string before;
        if (c.before) {
            before = sys.At("before.dx");
            std::ofstream(before, std::ios::binary | std::ios::trunc) << c.before;
        }
        ExpectBothFormsAlike(c.name, file, before);
    }
    // Several hundred classes of the writer's own file, and that file
    // imported over what it was exported from.
    const std::string source = sys.At("sample.dx");
    std::ofstream(source, std::ios::binary) << SampleDx(200);
    auto first = Repository("sample");
    Import(*first, source);
    int exported = 0;
    const std::string written = sys.At("written.dx");
    Export(*first, written, exported);
    ExpectBothFormsAlike("sample", source);
    ExpectBothFormsAlike("written", written);
    ExpectBothFormsAlike("written over itself", written, written);
}

// The same over DX files of real header trees, when $ZRVN_DX_FILES names
// them (separated by ":"): the benchmark's corpora.
TEST_F(DxRoundTripTest, RealDxFilesReadStraightStoreWhatTheGeneralParserStores)
{
    const char* files = std::getenv("ZRVN_DX_FILES");
    if (!files || !*files)
        GTEST_SKIP() << "no $ZRVN_DX_FILES";
    std::stringstream list(files);
    int n = 0;
    for (std::string file; std::getline(list, file, ':');)
        ExpectBothFormsAlike("file" + std::to_string(++n), file);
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
